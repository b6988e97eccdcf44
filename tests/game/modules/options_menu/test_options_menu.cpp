// Module 10's options menu: the start-up over every start word and phase, the page's codes
// as one table (the switch before and after, the action, the click, the detail level and the
// redraw), the colour choice, traffic with transient objects, numbered saves, the music
// tracks, the keys handed back, the page keys with a page open and not, the detail level, the
// hot key's cycle, the focus loss, a speed key on the page, the page's drawing and the quit
// question.
#include <gtest/gtest.h>

#include <cstring>

#include "scratch_memory.h"
#include "options_fixture.h"
#include "scratch_memory.h"

namespace options {
namespace {

using namespace zt3_sym;

using Options = OptionsTest;

std::string Text(int off) { return StringAt(G + uint32_t(off)); }
void SetText(int off, const char* s) {
  for (uint32_t i = 0; i == 0 || s[i - 1]; i++) SetB(off + int(i), uint32_t(uint8_t(s[i])));
}

// Every start word the kernel gives: InitModuleTable's 0 and ResetModules' kinds 0, 1, 2, 5
// and 4 (the title's keys 1 to 5) in their phases 1 to 4, with and without a game remembered.
TEST_F(Options, StartUpOverEveryStartWordAndPhase) {
  std::vector<uint32_t> words = {0x0000};
  for (uint32_t kind : {0x00u, 0x01u, 0x02u, 0x05u, 0x04u})
    for (uint32_t phase = 1; phase <= 4; phase++) words.push_back(kind << 8 | phase);
  for (uint32_t word : words)
    for (bool remembered : {false, true}) {
      SetUp();
      const std::string what = "start word " + std::to_string(word) + (remembered ? " remembered" : "");
      SetB(eq::optionsPageState, 3);
      SetSwitches(0x5A);
      SetL(eq::GameTimeStep, 9942);
      SetL(eq::gameTicksPerVbl, 9942);
      SetW(eq::gameTimeStepShift, 3);
      SetL(eq::realTimeCounter, 12345);
      SetB(eq::titleKeyMask, 0);
      SetText(eq::savedNameText, "myname");
      SetText(eq::saveSuffix, ".B17");
      SetText(eq::currentDirectory, "GAMES");
      SetText(eq::lastGameName, "LAST.A03");
      SetW(eq::lastGameKind, 0);
      SetL(eq::lastGameSize, remembered ? 30000 : 0);
      std::vector<uint8_t> before(14446 + 2500);
      for (size_t i = 0; i < before.size(); i++) before[i] = uint8_t(MemReadByte(G + uint32_t(i)));
      Regs[D0] = word;
      RunIt(OptionsMenuStart);
      EXPECT_EQ(B(eq::optionsPageState), word == 0x0404 || word == 0x0504 ? 2u : 0u) << what;
      const uint32_t phase = word & 0xFF;
      if (word == 0) {
        for (uint32_t k = 0; k < kOptionBytes; k++)
          EXPECT_EQ(B(eq::optionSettings + int(k)), uint32_t(MemReadByte(OptionDefaults.addr + k)) & 0xFF) << k;
        EXPECT_EQ(W(eq::detailThresholds), 0u);
        EXPECT_EQ(W(eq::detailThresholds + 2), 0u);
        EXPECT_EQ(W(eq::detailThresholds + 4), 0x4030u) << "the default detail level: high";
        EXPECT_EQ(L(eq::GameTimeStep), 994u);
        EXPECT_EQ(W(eq::gameTimeStepShift), 0u);
        EXPECT_EQ(L(eq::gameTicksPerVbl), 994u);
        EXPECT_EQ(W(eq::activeTimeStepShift), 0u);
        EXPECT_EQ(L(eq::realTimeCounter), 0u);
        EXPECT_EQ(B(eq::titleKeyMask), 0xFFu);
        EXPECT_EQ(L(eq::lastGameSize), 0u) << "nothing remembered at the first start";
        EXPECT_EQ(Text(eq::currentDirectory), "") << "the root";
        EXPECT_EQ(Text(eq::saveSuffix), ".A00") << "numbered saves on";
        EXPECT_EQ(Text(eq::saveNameUpper), "MYNAME");
        EXPECT_EQ(Text(eq::savedNameText), "myname") << "the name is the last phase's";
        EXPECT_EQ(int16_t(W(eq::shipActivateWord)), -1) << "no music track plays";
        EXPECT_EQ(AbsW(DefaultPalettePair.addr + 28), 2u);
        EXPECT_EQ(AbsW(DefaultPalettePair.addr + 60), 2u);
        EXPECT_EQ(AbsW(SpaceColour.addr), 2u);
        EXPECT_TRUE(requests.empty()) << what << ": nothing drawn";
        continue;
      }
      EXPECT_EQ(Switches(), std::vector<uint32_t>(kOptionBytes, 0x5A)) << what << ": the settings stay";
      EXPECT_EQ(Text(eq::saveSuffix), ".B17") << what;
      EXPECT_EQ(Text(eq::currentDirectory), "GAMES") << what;
      EXPECT_EQ(L(eq::lastGameSize), remembered ? 30000u : 0u) << what;
      if (phase != 4) {
        for (size_t i = 0; i < before.size(); i++)
          if (int(i) != eq::optionsPageState) EXPECT_EQ(MemReadByte(G + uint32_t(i)) & 0xFF, before[i]) << what << " +" << i;
        EXPECT_TRUE(requests.empty()) << what;
        continue;
      }
      EXPECT_EQ(Text(eq::savedNameText), "VOYAGE") << what;
      EXPECT_EQ(Text(eq::saveNameUpper), "VOYAGE") << what;
      const bool load = word == 0x0404 || (word == 0x0504 && !remembered);
      const bool again = word == 0x0504 && remembered;
      if (!load && !again) {
        EXPECT_TRUE(requests.empty()) << what;
        EXPECT_EQ(L(eq::GameTimeStep), 9942u) << what;
        continue;
      }
      // The file menu: game time stopped, the page opened, then the load page or the load.
      EXPECT_EQ(L(eq::GameTimeStep), 0u) << what;
      EXPECT_EQ(L(eq::gameTicksPerVbl), 0u) << what;
      EXPECT_EQ(W(eq::focusModuleOffset), 80u) << what;
      EXPECT_TRUE(Blitted(StepIconStopped.addr, 0, 179)) << what;
      EXPECT_TRUE(Blitted(OptionsPanelIcons.addr, 256, 188)) << what;
      ASSERT_EQ(OfModule(4).size(), 1u) << what;
      // The load page, or the remembered file's load tried (its name on the loading text);
      // no file opens here, so its message and then the load page follow.
      EXPECT_EQ(B(eq::optionsPageState), 2u) << what;
      EXPECT_EQ(FilePageDrawn(), 2) << what;
      bool loading = false;
      for (const Request& r : OfService(kTextShadowed))
        if ((r.d[0] & 0xFFFF) == uint32_t(eq::txtLoadingGame)) {
          loading = true;
          EXPECT_EQ(r.a[2], G + uint32_t(eq::lastGameName)) << what;
        }
      EXPECT_EQ(loading, again) << what;
    }
}

// The switch bytes all off, or all on: a page code sets its switch (a detail or colour code
// its choice, any other code complements its switch), does its action, clicks, applies the
// detail level and draws the page again.
TEST_F(Options, EveryCodeOfThePage) {
  for (const SwitchCode& sc : kSwitchCodes)
    for (uint32_t from : {0x00u, 0xFFu}) {
      SetUp();
      const std::string what = "code " + std::to_string(sc.code) + " from " + std::to_string(from);
      SetSwitches(from);
      SetW(eq::shipActivateWord, 0x8000);   // no track plays
      SetW(eq::detailThresholds + 4, 0x1234);
      Press(uint32_t(sc.code));
      RunIt(HandleOptionsMenuKeys);
      std::vector<uint32_t> want(kOptionBytes, from);
      const int k = ByteOfCode(sc.code);
      if (k < 4) {
        for (int i = 0; i < 4; i++) want[size_t(i)] = i == k ? 0xFF : 0;
      } else if (k < 6) {
        want[4] = k == 4 ? 0xFF : 0;
        want[5] = k == 5 ? 0xFF : 0;
      } else {
        want[size_t(k)] = from ^ 0xFF;
      }
      EXPECT_EQ(Switches(), want) << what;
      // The action, by the switch as it is now.
      std::vector<int> services;
      for (const Request& r : requests)
        if (r.kind == Request::Service && r.number >= 68 && r.number <= 71) services.push_back(r.number);
      // With every switch alike, the music is on whenever the first music switch goes off,
      // and off whenever a track comes on; no track plays.
      std::vector<int> expected;
      const bool nowOn = k >= 6 && want[size_t(k)] != 0;
      if (sc.code == 0x8A && !nowOn) expected = {kWarningsOff};
      if (sc.code == 0x8C) expected = {nowOn ? kMusicOn : kMusicOff};
      EXPECT_EQ(services, expected) << what;
      if ((sc.code == 0x8A || sc.code == 0xA4) && !nowOn) EXPECT_EQ(B(eq::modeFlags) & 0x40, 0u) << what;
      // The click, the detail level from the bytes as they are now, the page drawn.
      const auto sounds = Sounds();
      ASSERT_EQ(sounds.size(), 1u) << what;
      EXPECT_EQ(sounds[0].d[0] & 0xFFFF, 0u);
      EXPECT_EQ(sounds[0].d[1] & 0xFFFF, 0u);
      const int first = want[0] ? 0 : want[1] ? 1 : want[2] ? 2 : 3;
      const uint32_t halo[4] = {0x4200, 0x4100, 0x4030, 0};
      EXPECT_EQ(W(eq::detailThresholds + 4), halo[first]) << what;
      EXPECT_TRUE(Redrawn()) << what;
      EXPECT_EQ(Blits().size(), kSwitches) << what;
      EXPECT_EQ(B(eq::keyQueueState), 0u) << what << ": the key is used";
    }
}

// 0xa0 and 0xa1: the choice's word, colour 14 of both default palettes and of the space the
// ship module shows after a jump.
TEST_F(Options, TheColourChoice) {
  for (int code : {0xA1, 0xA0, 0xA1}) {
    Press(uint32_t(code));
    RunIt(HandleOptionsMenuKeys);
    const uint32_t colour = code == 0xA0 ? 2 : 5;
    EXPECT_EQ(W(eq::ColourOptions), code == 0xA0 ? 0xFF00u : 0x00FFu);
    EXPECT_EQ(AbsW(DefaultPalettePair.addr + 28), colour);
    EXPECT_EQ(AbsW(DefaultPalettePair.addr + 60), colour);
    EXPECT_EQ(AbsW(SpaceColour.addr), colour);
    EXPECT_EQ(AbsW(DefaultPalettePair.addr + 26), 0x474u) << "colour 13 stays";
  }
}

// 0x85: traffic switched off takes every transient object (status bit 5) away at once;
// switched on, nothing goes.
TEST_F(Options, TrafficOffTakesTheTransientObjects) {
  for (bool on : {true, false}) {
    SetUp();
    Object(40, 0x2F);
    Object(41, 0x0F);
    Object(42, 0x20);
    SetW(eq::objectsReusableCount, 2);
    SetB(eq::TrafficOption, on ? 0xFF : 0);
    Press(0x85);
    RunIt(HandleOptionsMenuKeys);
    EXPECT_EQ(B(eq::TrafficOption), on ? 0u : 0xFFu);
    EXPECT_EQ(MemReadByte(kObjectArea + 40) & 0xFF, on ? 0 : 0x2F);
    EXPECT_EQ(MemReadByte(kObjectArea + 42) & 0xFF, on ? 0 : 0x20);
    EXPECT_EQ(MemReadByte(kObjectArea + 41) & 0xFF, 0x0F) << "a lasting object stays";
    EXPECT_EQ(W(eq::objectsReusableCount), on ? 0u : 2u);
  }
}

// 0x9c: the suffix's first byte, the full stop or none; its letter and digits stay.
TEST_F(Options, NumberedSavesSwitchTheSuffix) {
  SetText(eq::saveSuffix, ".C42");
  SetB(eq::SaveSuffixOption, 0xFF);
  Press(0x9C);
  RunIt(HandleOptionsMenuKeys);
  EXPECT_EQ(B(eq::SaveSuffixOption), 0u);
  EXPECT_EQ(B(eq::saveSuffix), 0u);
  EXPECT_EQ(B(eq::saveSuffix + 1), uint32_t('C'));
  Press(0x9C);
  RunIt(HandleOptionsMenuKeys);
  EXPECT_EQ(B(eq::SaveSuffixOption), 0xFFu);
  EXPECT_EQ(Text(eq::saveSuffix), ".C42");
}

// The music's switches tell the music services (which do nothing in this system): 0x8b off
// while the music is off (service 69); 0x8c off (69) or on (70, d0 = -1); a track (0x91 to
// 0x94) off while it plays (a6+13880 the track playing: service 68), on while none plays and
// the music is on (70, d0 = -1).
TEST_F(Options, TheMusicSwitchesByTheTrackPlaying) {
  struct Case {
    int code;
    uint32_t from, playing, music;
    int service;
  } cases[] = {
      {0x91, 0xFF, 0, 0xFF, kMusicTrackOff},  {0x92, 0xFF, 1, 0, kMusicTrackOff},   {0x94, 0xFF, 3, 0xFF, kMusicTrackOff},
      {0x92, 0xFF, 0, 0xFF, -1},              {0x93, 0xFF, 0xFFFF, 0xFF, -1},       {0x91, 0x00, 0xFFFF, 0xFF, kMusicOn},
      {0x94, 0x00, 0x8000, 0xFF, kMusicOn},   {0x93, 0x00, 0xFFFF, 0, -1},          {0x92, 0x00, 1, 0xFF, -1},
      {0x8B, 0xFF, 0xFFFF, 0, kMusicOff},     {0x8B, 0xFF, 0xFFFF, 0xFF, -1},       {0x8B, 0x00, 0xFFFF, 0, -1},
      {0x8C, 0xFF, 0xFFFF, 0xFF, kMusicOff},  {0x8C, 0x00, 0, 0x00, kMusicOn},
  };
  for (const Case& c : cases) {
    SetUp();
    const std::string what = "code " + std::to_string(c.code) + " playing " + std::to_string(c.playing);
    const int byte = eq::optionSettings + ByteOfCode(c.code);
    SetB(eq::optionToggleByte, c.music);
    SetB(byte, c.from);
    SetW(eq::shipActivateWord, c.playing);
    Press(uint32_t(c.code));
    RunIt(HandleOptionsMenuKeys);
    EXPECT_EQ(B(byte), c.from ^ 0xFF) << what;
    std::vector<int> got;
    for (int s : {kMusicTrackOff, kMusicOff, kMusicOn, kWarningsOff})
      for (const Request& r : OfService(s)) {
        got.push_back(s);
        if (s == kMusicOn) EXPECT_EQ(r.d[0], 0xFFFFFFFFu) << what;
      }
    EXPECT_EQ(got, c.service < 0 ? std::vector<int>{} : std::vector<int>{c.service}) << what;
  }
}

// Any key that is no code of the page goes back for the next reader: no click, no redraw,
// nothing changed.
TEST_F(Options, OtherKeysAreHandedBackSilently) {
  std::vector<uint32_t> keys = {0x80, 0x8F, 0x90, 0x95, 0x99, 0x9D, 0x9F, 0xA2, 0xA3, 0xAA, 0xBF,
                                0x00 + 'a', 'p', 'y', 13, 0x1B, 0xC1, 0xC3, 0xF1, 0xF5, 0xFF, 0x10};
  for (uint32_t key : keys) {
    SetUp();
    SetSwitches(0x00);
    Press(key);
    RunIt(HandleOptionsMenuKeys);
    EXPECT_TRUE(HandedBack(key)) << key;
    EXPECT_TRUE(requests.empty()) << key;
    EXPECT_EQ(Switches(), std::vector<uint32_t>(kOptionBytes, 0)) << key;
  }
  // No key: nothing at all.
  SetUp();
  RunIt(HandleOptionsMenuKeys);
  EXPECT_TRUE(requests.empty());
}

// The page keys F7 to F9 open the file pages on every page of the menu, F10 asks before the
// game ends; the file pages take every other key; with no page open every key goes back (the
// menu's keys never act in flight).
TEST_F(Options, ThePageKeysWithAPageOpenAndNot) {
  const struct {
    uint32_t key;
    int page;
  } pageKeys[] = {{0xF7, 2}, {0xF8, 3}, {0xF9, 4}};
  for (uint32_t state = 0; state <= 4; state++) {
    for (const auto& p : pageKeys) {
      SetUp();
      SetB(eq::optionsPageState, state);
      Press(p.key);
      RunIt(HandleOptionsMenuKeys);
      if (state == 0) {
        EXPECT_TRUE(HandedBack(p.key)) << state;
        EXPECT_TRUE(requests.empty()) << state;
      } else {
        EXPECT_EQ(FilePageDrawn(), p.page) << state;
        EXPECT_EQ(B(eq::optionsPageState), uint32_t(p.page)) << state;
      }
    }
    // A key of the options page: the file pages have it.
    SetUp();
    SetB(eq::optionsPageState, state);
    Press(0x85);
    RunIt(HandleOptionsMenuKeys);
    if (state == 0) {
      EXPECT_TRUE(HandedBack(0x85));
      EXPECT_TRUE(requests.empty());
    } else if (state == 1) {
      EXPECT_TRUE(Routines().empty());
      EXPECT_TRUE(Redrawn());
    } else {
      // The file page has it: an entry's key past the list (none is listed) goes back.
      EXPECT_TRUE(HandedBack(0x85)) << state;
      EXPECT_FALSE(Redrawn()) << state;
    }
    // F10: the question, on every page; with none open, back to the queue.
    SetUp();
    SetB(eq::optionsPageState, state);
    hcalls[31] = [] {
      MemWriteWord(kFrameCountdown, 0);
      Press('n');
    };
    Press(0xFA);
    RunIt(HandleOptionsMenuKeys);
    if (state == 0) {
      EXPECT_TRUE(HandedBack(0xFA));
      EXPECT_TRUE(requests.empty());
    } else {
      EXPECT_EQ(TextIds().front(), uint32_t(eq::txtEndGameQuestion)) << state;
      EXPECT_TRUE(OfService(kTimedSequence).empty());
      EXPECT_EQ(FilePageDrawn(), state == 1 ? 0 : state == 3 || state == 4 ? int(state) : 2) << state;
    }
  }
}

// ApplyDetailLevel: the first detail byte whose bit 0 is set decides; none gives full detail.
TEST_F(Options, TheDetailLevelByTheFirstByteOn) {
  const struct {
    uint32_t bytes;
    int shift, twice;
    uint32_t halo;
  } cases[] = {{0xFF000000, -2, -4, 0x4200}, {0x00FF0000, -1, -2, 0x4100}, {0x0000FF00, 0, 0, 0x4030},
               {0x000000FF, 1, 2, 0},        {0x00000000, 1, 2, 0},        {0x00FF00FF, -1, -2, 0x4100},
               {0xFEFE0100, 0, 0, 0x4030},   {0x01000000, -2, -4, 0x4200}};
  for (const auto& c : cases) {
    SetL(eq::DetailOptions, c.bytes);
    for (int i = 0; i < 13; i++) Regs[i] = 0x01010101u * uint32_t(i + 1);
    Call(ApplyDetailLevel.addr);
    EXPECT_EQ(int16_t(W(eq::detailThresholds)), c.shift) << std::hex << c.bytes;
    EXPECT_EQ(int16_t(W(eq::detailThresholds + 2)), c.twice) << std::hex << c.bytes;
    EXPECT_EQ(W(eq::detailThresholds + 4), c.halo) << std::hex << c.bytes;
    for (int i = 0; i < 13; i++) EXPECT_EQ(Regs[i], 0x01010101u * uint32_t(i + 1)) << "register " << i;
  }
}

// The hot key with a probe module 3: running game time is stopped (the red strip); pressed
// again the page opens (the orange strip, the focus, the console's gauge page with the
// menu's item and icons, game time stopped, the page's palettes, its zones, its drawing);
// again, module 3 takes the view back and game time stays stopped.
TEST_F(Options, TheHotKeysCycle) {
  Probe(3, 1);
  SetB(eq::optionsPageState, 0);
  SetL(eq::GameTimeStep, 994);
  SetL(eq::gameTicksPerVbl, 994);
  Regs[D0] = 'p';
  RunIt(OpenOptionsMenu);
  EXPECT_EQ(L(eq::GameTimeStep), 0u);
  EXPECT_EQ(L(eq::gameTicksPerVbl), 0u);
  EXPECT_EQ(B(eq::optionsPageState), 0u) << "only stopped";
  ASSERT_EQ(Blits().size(), 1u);
  EXPECT_TRUE(Blitted(StepIconStopped.addr, 0, 179));

  SetL(eq::gameTickAccumulator, 0);
  RunIt(OpenOptionsMenu);
  EXPECT_EQ(B(eq::optionsPageState), 1u);
  EXPECT_EQ(W(eq::focusModuleOffset), 80u);
  EXPECT_TRUE(Blitted(StepIconOptionsStopped.addr, 0, 179));
  EXPECT_TRUE(Blitted(OptionsPanelIcons.addr, 256, 188));
  const auto panel = OfModule(4);
  ASSERT_EQ(panel.size(), 1u);
  EXPECT_EQ(panel[0].d[0] & 0xFFFF, 4u) << "the gauge page";
  EXPECT_EQ(panel[0].d[2] & 0xFFFF, uint32_t(eq::txtOptionsPanelItem));
  EXPECT_EQ(eq::txtOptionsPanelItem, 0x9416);
  EXPECT_EQ(L(eq::GameTimeStep), 0u);
  EXPECT_EQ(L(eq::gameTicksPerVbl), 0u);
  EXPECT_EQ(PaletteAt(G + eq::pendingPalettes), PaletteAt(OptionsPagePalettes.addr));
  EXPECT_EQ(B(eq::viewFlags), 0u) << "a page: the view is not drawn every frame";
  const auto zones = ZonesAt(OptionsPageZones.addr);
  for (const Zone& z : zones) EXPECT_TRUE(ZoneListHas(z.code)) << z.code;
  EXPECT_TRUE(ZoneListHas(0xF7)) << "the console's zones stay";
  EXPECT_TRUE(Redrawn());
  EXPECT_EQ(TextIds().size(), 3u);
  EXPECT_TRUE(OfModule(3, 1).empty());

  RunIt(OpenOptionsMenu);
  ASSERT_EQ(OfModule(3, 1).size(), 1u) << "module 3 takes the view back";
  const auto blits = Blits();
  ASSERT_EQ(blits.size(), 2u);
  EXPECT_EQ(blits[0].bitmap, StepIconOptionsStopped.addr);
  EXPECT_EQ(blits[1].bitmap, StepIconStopped.addr) << "then game time stays stopped";
  EXPECT_EQ(L(eq::gameTicksPerVbl), 0u);
  EXPECT_FALSE(Redrawn());
}

// Slot 8: the menu closed by another module's taking the focus; game time at the normal step
// with its icon, the kernel's zones and palettes.
TEST_F(Options, TheFocusLossGivesTheNormalStep) {
  Regs[A0] = OptionsPageZones.addr;
  Call(AddClickZones.addr);
  SetL(eq::GameTimeStep, 0);
  SetW(eq::gameTimeStepShift, 0);
  SetL(eq::gameTicksPerVbl, 0);
  SetB(eq::viewFlags, 0);
  Press(0x85);
  RunIt(OptionsMenuFocusLost);
  EXPECT_EQ(B(eq::optionsPageState), 0u);
  EXPECT_EQ(L(eq::GameTimeStep), 994u);
  EXPECT_EQ(L(eq::gameTicksPerVbl), 994u);
  EXPECT_EQ(W(eq::activeTimeStepShift), 0u);
  EXPECT_TRUE(Blitted(StepIconNormal.addr, 0, 179));
  EXPECT_FALSE(ZoneListHas(0x81)) << "the page's zones are gone";
  EXPECT_TRUE(ZoneListHas(0xC1));
  EXPECT_EQ(PaletteAt(G + eq::pendingPalettes), PaletteAt(DefaultPalettePair.addr));
  EXPECT_EQ(B(eq::viewFlags), 0xFFu);
  EXPECT_TRUE(HandedBack(0x85)) << "no key is read once the menu is closed";
}

// A speed key with the page open, the real module 3 taking the view back: the menu closes
// through its focus slot, which sets the normal step, and the key's step stays in force.
TEST_F(Options, ASpeedKeyOnThePageKeepsItsStep) {
  SetModule(3, ModuleHeader3.addr, MemReadLong(ModuleHeader3.addr));
  SetW(eq::focusModuleOffset, 24);
  SetB(eq::optionsPageState, 0);
  RunIt(OpenOptionsMenu);
  ASSERT_EQ(B(eq::optionsPageState), 1u);
  ASSERT_EQ(W(eq::focusModuleOffset), 80u);
  EXPECT_EQ(B(eq::ModuleTable + 24 + 6), 0x7Fu) << "module 3 heard that the view is taken";
  Press(0xC3);
  RunIt(HandleTimeStepKeys);
  EXPECT_EQ(B(eq::optionsPageState), 0u);
  EXPECT_EQ(W(eq::focusModuleOffset), 24u);
  EXPECT_EQ(L(eq::GameTimeStep), 99420u);
  EXPECT_EQ(L(eq::gameTicksPerVbl), 99420u);
  EXPECT_EQ(W(eq::activeTimeStepShift), 7u);
  EXPECT_EQ(Blits().back().bitmap, StepIcon100.addr);
  EXPECT_EQ(B(eq::viewFlags), 0xFFu) << "the view is drawn again";
}

// DrawOptionsPage: a switch picture per zone at its (x1, y1), off for 0 and on for any
// other value; the three texts where OptionsTextPlace says; the flip last.
TEST_F(Options, TheDrawingOfThePage) {
  const auto zones = ZonesAt(OptionsPageZones.addr);
  ASSERT_EQ(zones.size(), kSwitches);
  for (uint32_t value : {0x00u, 0xFFu, 0x42u}) {
    SetUp();
    SetSwitches(value);
    SetB(eq::optionSettings + 29, 0);  // past the switches: never read
    RunIt(DrawOptionsPage);
    ASSERT_TRUE(requests.front().Is(Request::Service, kFillView));
    ASSERT_TRUE(requests.back().Is(Request::Service, kFlip));
    const auto blits = Blits();
    ASSERT_EQ(blits.size(), kSwitches);
    for (uint32_t k = 0; k < kSwitches; k++) {
      EXPECT_EQ(blits[k].bitmap, value ? SwitchOnPicture.addr : SwitchOffPicture.addr) << k;
      EXPECT_EQ(blits[k].x, zones[k].x1);
      EXPECT_EQ(blits[k].y, zones[k].y1);
      EXPECT_FALSE(blits[k].both) << "into the drawing screen, shown by the flip";
    }
    const auto texts = Texts();
    ASSERT_EQ(TextIds(), (std::vector<uint32_t>{0x9400, 0x9401, 0x9402}));
    for (const Request& r : OfService(kTextShadowed)) {
      EXPECT_EQ(r.d[4], uint32_t(int16_t(AbsW(OptionsTextPlace.addr))));
      EXPECT_EQ(r.d[5], uint32_t(int16_t(AbsW(OptionsTextPlace.addr + 2))));
      EXPECT_EQ(r.d[6], uint32_t(int16_t(AbsW(OptionsTextPlace.addr + 4))));
      EXPECT_EQ(r.d[7], uint32_t(int16_t(AbsW(OptionsTextPlace.addr + 6))));
    }
  }
  // Each switch by its own byte: the mixed bytes show as they are.
  SetUp();
  for (uint32_t k = 0; k < kSwitches; k++) SetB(eq::optionSettings + int(k), k % 3 ? 0 : k);
  RunIt(DrawOptionsPage);
  const auto blits = Blits();
  for (uint32_t k = 0; k < kSwitches; k++)
    EXPECT_EQ(blits[k].bitmap, k % 3 || k == 0 ? SwitchOffPicture.addr : SwitchOnPicture.addr) << k;
  // A list whose first zone ends it: no switches, the texts all the same.
  SetUp();
  const uint32_t first = AbsW(OptionsPageZones.addr);
  MemWriteWord(OptionsPageZones.addr, -1);
  RunIt(DrawOptionsPage);
  MemWriteWord(OptionsPageZones.addr, int(first));
  EXPECT_TRUE(Blits().empty());
  EXPECT_EQ(TextIds().size(), 3u);
  EXPECT_TRUE(requests.back().Is(Request::Service, kFlip));
}

// F10 on the options page: the question over its two buttons, whose zones stand while it
// waits; 'y' ends the game (the timed sequence with d0 = 0, which does not return), 'n' or
// any other key brings the page back with its zones as they were.
TEST_F(Options, TheQuitQuestion) {
  for (uint32_t answer : {uint32_t('y'), uint32_t('n'), uint32_t('Y'), 0xF7u, 0x85u}) {
    SetUp();
    Regs[A0] = OptionsPageZones.addr;
    Call(AddClickZones.addr);
    const auto before = ZoneList();
    static int frames;
    static uint32_t key;
    static bool zonesUp;
    frames = 0, key = answer, zonesUp = false;
    hcalls[31] = [] {
      MemWriteWord(kFrameCountdown, 0);
      if (++frames == 3) {
        zonesUp = ZoneListHas('y') && ZoneListHas('n');
        Press(key);
      }
    };
    Press(0xFA);
    RunIt(HandleOptionsMenuKeys);
    const std::string what = "answer " + std::to_string(answer);
    EXPECT_GE(frames, 3) << what << ": it waits, a vertical blank a round";
    EXPECT_TRUE(zonesUp) << what;
    ASSERT_FALSE(TextIds().empty());
    EXPECT_EQ(TextIds()[0], uint32_t(eq::txtEndGameQuestion));
    EXPECT_TRUE(Blitted(QuestionButton.addr, 96, 98, false)) << what;
    EXPECT_TRUE(Blitted(QuestionButton.addr, 176, 98, false)) << what;
    const auto sequence = OfService(kTimedSequence);
    if (answer == 'y') {
      ASSERT_EQ(sequence.size(), 1u);
      EXPECT_EQ(sequence[0].d[0], 0u) << "back to the title";
    } else {
      EXPECT_TRUE(sequence.empty()) << what;
      EXPECT_EQ(TextIds().back(), 0x9402u) << what << ": the page drawn again";
      EXPECT_EQ(B(eq::optionsPageState), 1u);
      const auto after = ZoneList();
      ASSERT_EQ(after.size(), before.size()) << what;
      for (size_t i = 0; i < after.size(); i++) EXPECT_EQ(after[i].code, before[i].code) << what;
    }
    EXPECT_EQ(B(eq::keyQueueState), 0u) << what << ": the answer is used";
  }
}

// RememberGameFile and CopySaveNameUpper: copies within their fields' room, registers kept.
TEST_F(Options, TheRememberedGameAndTheNameInCapitals) {
  constexpr uint32_t kName = scratch::kBlock;
  const char* name = "MYGAME.A07";
  for (uint32_t i = 0; i <= strlen(name); i++) MemWriteByte(kName + i, name[i]);
  for (int i = 0; i < 13; i++) Regs[i] = 0x01010101u * uint32_t(i + 1);
  Regs[A0] = kName;
  Regs[D0] = 0x12340000;
  Regs[D1] = 47000;
  Call(RememberGameFile.addr);
  EXPECT_EQ(Text(eq::lastGameName), name);
  EXPECT_EQ(W(eq::lastGameKind), 0u);
  EXPECT_EQ(L(eq::lastGameSize), 47000u);
  EXPECT_EQ(Regs[A0], kName);
  EXPECT_EQ(Regs[D2], 0x03030303u);
  // A name longer than the field is cut at its room; the size beside it stays.
  for (uint32_t i = 0; i < 40; i++) MemWriteByte(kName + i, i < 39 ? 'A' + int(i % 26) : 0);
  Regs[A0] = kName, Regs[D0] = 0, Regs[D1] = 5;
  Call(RememberGameFile.addr);
  EXPECT_EQ(Text(eq::lastGameName).size(), 27u);
  EXPECT_EQ(W(eq::lastGameKind), 0u);
  EXPECT_EQ(L(eq::lastGameSize), 5u);

  const struct {
    const char* name;
    const char* upper;
  } cases[] = {{"voyage", "VOYAGE"}, {"My_Game9", "MY_GAME9"}, {"az{`@[", "AZ{`@["}, {"", ""},
               {"averylongname", "AVERYLONG"}};
  for (const auto& c : cases) {
    SetText(eq::savedNameText, c.name);
    SetW(eq::ScoopTimer, 0x5151);
    for (int i = 0; i < 13; i++) Regs[i] = 0x01010101u * uint32_t(i + 1);
    Call(CopySaveNameUpper.addr);
    EXPECT_EQ(Text(eq::saveNameUpper), c.upper);
    EXPECT_EQ(W(eq::ScoopTimer), 0x5151u) << c.name << ": the field after the room stays";
    for (int i = 0; i < 13; i++) EXPECT_EQ(Regs[i], 0x01010101u * uint32_t(i + 1)) << "register " << i;
  }
}

}  // namespace
}  // namespace options
