// The options menu's content against its rules: the defaults (switches off or on, the two
// choices one-hot, numbered saves on with their suffix, the values the ship module's reasons
// give), the detail table, the page's zones (zone k the code of switch byte k, each shown one
// whole on the view and apart from the others, each hidden one off the screen), the labels
// beside their switches, the question's buttons, the pictures' sizes and places, and the
// module's texts.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "scratch_memory.h"
#include "options_fixture.h"
#include "scratch_memory.h"

namespace options {
namespace {

using namespace zt3_sym;

using OptionsContent = OptionsTest;

TEST_F(OptionsContent, TheDefaultsKeepTheirRules) {
  const uint32_t d = OptionDefaults.addr;
  auto at = [&](int field) { return uint32_t(MemReadByte(d + uint32_t(field - eq::optionSettings))) & 0xFF; };
  int detail = 0, colour = 0;
  for (uint32_t k = 0; k < kOptionBytes; k++) {
    const uint32_t v = uint32_t(MemReadByte(d + k)) & 0xFF;
    EXPECT_TRUE(v == 0 || v == 0xFF) << "byte " << k << " is " << v;
    if (k < 4 && v) detail++;
    if (k >= 4 && k < 6 && v) colour++;
  }
  EXPECT_EQ(detail, 1) << "one detail level";
  EXPECT_EQ(colour, 1) << "one colour";
  EXPECT_EQ(at(eq::DetailOptions + 2), 0xFFu) << "high detail";
  EXPECT_EQ(at(eq::ColourOptions), 0xFFu) << "deep blue, as the default palette's colour 14";
  EXPECT_EQ(AbsW(DefaultPalettePair.addr + 28), 2u);
  // As docs/ship.md gives the ship module's switches.
  const std::map<int, uint32_t> ship = {
      {eq::TrafficOption, 0xFF},       {eq::ViewModelOption, 0xFF},      {eq::ChaseCameraOption, 0},
      {eq::PointerXOption, 0},         {eq::PointerYInvertOption, 0},    {eq::PointerRollOption, 0},
      {eq::TargetSquaresOption, 0xFF}, {eq::TargetSquaresAllOption, 0},  {eq::AlarmOptionA, 0xFF},
      {eq::ReadoutOption, 0xFF},       {eq::rightButtonFires, 0},        {eq::AlarmOptionB, 0xFF},
      {eq::keyClickEnabled, 0},        {eq::SaveSuffixOption, 0xFF},     {eq::optionToggleByte, 0}};
  for (const auto& [field, value] : ship) EXPECT_EQ(at(field), value) << "+" << field;
  // The suffix on and numbered from 00, the name short enough for it, the root.
  EXPECT_EQ(StringAt(DefaultSaveSuffix.addr), ".A00");
  const std::string name = StringAt(DefaultSaveName.addr);
  EXPECT_GE(name.size(), 1u);
  EXPECT_LE(name.size(), 7u);
  for (char c : name) EXPECT_TRUE(c > ' ' && c < 127 && c != '.' && c != '\\' && c != ':') << name;
  EXPECT_EQ(StringAt(DefaultDirectory.addr), "");
}

TEST_F(OptionsContent, TheDetailTableIsOneHotInOrder) {
  for (uint32_t k = 0; k < 4; k++) EXPECT_EQ(AbsL(DetailLevelTable.addr + 4 * k), 0xFF000000u >> (8 * k)) << k;
}

// Zone k names switch byte k: its code is the code the switch table gives that byte (the
// choices' six by their own ranges); a shown switch lies whole on the view, apart from every
// other, its picture inside its zone; a hidden one lies right of the screen, where no click
// reaches and nothing is drawn.
TEST_F(OptionsContent, EveryZoneOnTheViewOrOffTheScreen) {
  const auto zones = ZonesAt(OptionsPageZones.addr);
  ASSERT_EQ(zones.size(), kSwitches);
  std::map<int, int> byteOfCode;
  for (uint32_t r = OptionSwitchTable.addr; MemReadByte(r); r += 6)
    byteOfCode[MemReadByte(r) & 0xFF] = int(AbsW(r + 2)) - eq::optionSettings;
  EXPECT_EQ(byteOfCode.size(), kSwitches - 6) << "every switch but the choices' has its record";
  for (uint32_t k = 0; k < kSwitches; k++) {
    const Zone& z = zones[k];
    EXPECT_EQ(z.code, kSwitchCodes[k].code) << "zone " << k;
    if (k >= 6) EXPECT_EQ(byteOfCode[z.code], int(k)) << "code " << z.code << " complements byte " << k;
    if (kSwitchCodes[k].shown) {
      EXPECT_TRUE(z.x1 >= 0 && z.x1 + 15 <= z.x2 && z.x2 <= 319) << "zone " << k;
      EXPECT_TRUE(z.y1 >= 0 && z.y1 + 8 <= z.y2 && z.y2 <= 167) << "zone " << k;
      for (uint32_t j = 0; j < k; j++)
        if (kSwitchCodes[j].shown) {
          const Zone& o = zones[j];
          EXPECT_TRUE(z.x2 < o.x1 || o.x2 < z.x1 || z.y2 < o.y1 || o.y2 < z.y1) << "zones " << j << " and " << k;
        }
    } else {
      EXPECT_GE(z.x1, 320) << "zone " << k << " must lie off the screen";
    }
  }
  for (uint32_t bitmap : {SwitchOffPicture.addr, SwitchOnPicture.addr}) {
    EXPECT_EQ(AbsW(bitmap), 1u) << "16 wide";
    EXPECT_EQ(AbsW(bitmap + 2), 9u) << "9 high";
  }
}

// The labels: each shown switch has a line of its texts starting 20 pixels right of it, a
// line below its top; nothing else is placed inside a zone.
TEST_F(OptionsContent, EveryLabelBesideItsSwitch) {
  std::vector<std::pair<int, int>> places;
  for (uint32_t id : {0x9400u, 0x9401u, 0x9402u}) {
    constexpr uint32_t kOut = scratch::kBlock;
    Regs[D0] = id;
    Regs[A0] = kOut;
    Call(GetTextById.addr);
    for (uint32_t a = kOut; MemReadByte(a); a++) {
      const uint32_t c = uint32_t(MemReadByte(a)) & 0xFF;
      if (c == 31) {  // a place, x / 2 and y, as the lookup gives it
        places.push_back({2 * (MemReadByte(a + 1) & 0xFF), MemReadByte(a + 2) & 0xFF});
        a += 2;
      } else if (c == 30 || c == 1) {  // an x alone, a colour
        a += 1;
      }
    }
  }
  const auto zones = ZonesAt(OptionsPageZones.addr);
  for (uint32_t k = 0; k < kSwitches; k++) {
    if (!kSwitchCodes[k].shown) continue;
    int found = 0;
    for (const auto& [x, y] : places) {
      if (x == zones[k].x1 + 20 && y == zones[k].y1 + 1) found++;
    }
    EXPECT_EQ(found, 1) << "zone " << k << " (code " << kSwitchCodes[k].code << ") has no label of its own";
  }
  for (const auto& [x, y] : places) {
    int inside = 0;
    for (uint32_t k = 0; k < kSwitches; k++)
      if (kSwitchCodes[k].shown && x >= zones[k].x1 && x <= zones[k].x2 && y >= zones[k].y1 && y <= zones[k].y2) inside++;
    EXPECT_LE(inside, 1) << x << "," << y;
    EXPECT_LE(y + 8, 167) << x << "," << y << ": in the view";
  }
}

// The question's buttons: 'y' and 'n', on the view, apart, each the button's picture.
TEST_F(OptionsContent, TheQuestionsButtons) {
  const auto zones = ZonesAt(QuestionZones.addr);
  ASSERT_EQ(zones.size(), 2u);
  EXPECT_EQ(zones[0].code, 'y');
  EXPECT_EQ(zones[1].code, 'n');
  EXPECT_TRUE(zones[0].x2 < zones[1].x1);
  for (const Zone& z : zones) {
    EXPECT_TRUE(z.x1 >= 0 && z.x2 <= 319 && z.y1 >= 0 && z.y2 <= 167);
    EXPECT_EQ(16 * int(AbsW(QuestionButton.addr)), z.x2 - z.x1 + 1);
    EXPECT_EQ(int(AbsW(QuestionButton.addr + 2)), z.y2 - z.y1 + 1);
  }
}

// The menu's icons stand on the console's F7 to F10 buttons, one each: the kernel's zones are
// the menu's keys there.
TEST_F(OptionsContent, TheIconsStandOnTheConsolesKeys) {
  const int w = 16 * int(AbsW(OptionsPanelIcons.addr)), h = int(AbsW(OptionsPanelIcons.addr + 2));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 11);
  int keys = 0;
  for (const Zone& z : ZonesAt(DefaultClickZones.addr)) {
    if (z.code < 0xF7 || z.code > 0xFA) continue;
    keys++;
    EXPECT_EQ(z.x1, 256 + 16 * (z.code - 0xF7));
    EXPECT_EQ(z.x2, z.x1 + 15);
    EXPECT_EQ(z.y1, 188);
    EXPECT_LE(188 + h - 1, z.y2);
  }
  EXPECT_EQ(keys, 4);
}

// Slot 9 gives the module's texts by their ids; an id past them is the empty text.
TEST_F(OptionsContent, TheModulesTexts) {
  constexpr uint32_t kOut = scratch::kBlock;
  auto text = [&](uint32_t id) {
    MemWriteByte(kOut, 'x');
    Regs[D0] = id;
    Regs[A0] = kOut;
    Call(GetTextById.addr);
    return StringAt(kOut);
  };
  EXPECT_EQ(text(0x9416), "Options menu");
  EXPECT_EQ(text(0x9400).substr(0, 2), "\x01\x0F") << "the heading in white";
  for (uint32_t id : {0x9401u, 0x9402u, 0x9417u}) EXPECT_GT(text(id).size(), 20u) << std::hex << id;
  EXPECT_EQ(text(0x9413), "") << "ids between are empty";
  EXPECT_EQ(text(0x9500 - 2), "") << "an id past the texts is empty";
  EXPECT_EQ(text(0x95FF & ~1), "");
}

}  // namespace
}  // namespace options
