// The console panel's pages and their holder, its messages, the status line, the gauge bars
// and the time box: the bitmaps, texts, lines and palettes module 4 draws, recorded at the
// services, and the holder's notices at a probe's slot 8.
#include <gtest/gtest.h>

#include "panel_fixture.h"

namespace panel {
namespace {

using namespace zt3_sym;

class Pages : public PanelTest {};

// The holder goes at a new game's phase 1; the scanner is off at the program's start and
// otherwise follows the pages.
TEST_F(Pages, InitClearsTheHolderAtPhaseOneAndTheScannerAtTheStart) {
  for (int phase : {0, 1, 2, 3, 4}) {
    SetW(eq::consoleOwnerOffset, 24);
    SetB(eq::scannerActive, 0xFF);
    Regs[D0] = uint32_t((phase ? 0x0100 : 0) | phase);
    RunIt(PanelConsoleInit);
    EXPECT_EQ(W(eq::consoleOwnerOffset), phase == 1 ? 0u : 24u) << phase;
    EXPECT_EQ(B(eq::scannerActive), phase == 0 ? 0u : 0xFFu) << phase;
    EXPECT_TRUE(requests.empty());
  }
}

// A new game's passes over the real modules: module 3's start puts up the console's pages, the
// scanner's among them, before module 4's phase 1, and the scanner stays active, with nobody
// holding the middle.
TEST_F(Pages, ANewGameLeavesTheScannerRunning) {
  InitModules();
  standInServices.clear();
  hcalls[18] = [] {};
  SetL(eq::gameClock, 0x80000000);
  Regs[D0] = 0x0001;
  Call(ResetModules.addr);
  EXPECT_EQ(B(eq::scannerActive), 0xFFu);
  EXPECT_EQ(W(eq::consoleOwnerOffset), 0u);
  EXPECT_EQ(B(eq::panelPaletteFlag), 0xFFu);
  EXPECT_NE(L(eq::playerObject), 0u);
}

// Every page with every holder: nobody, the caller itself, another module (module 3 holding
// the middle while module 12 asks), and the holder's answer to the offer.
TEST_F(Pages, ShowPanelPageByHolderPageAndAnswer) {
  enum Holder { None, Caller, Other };
  constexpr int kShip = 24, kMenus = 96;
  Probe(3, 8);
  int16_t lastNotice = 0;
  bool answerZ = true;
  onRequest = [&](Request& r) {
    if (r.kind == Request::Other && r.a[0] == ProbeHeader(8)) {
      lastNotice = int16_t(r.d[0]);
      nZ = answerZ ? 0 : 1;
    }
  };
  for (Holder holder : {None, Caller, Other})
    for (int page = -1; page <= 6; page++)
      for (bool z : {true, false})
        for (uint32_t flag : {0u, 1u}) {
          const int caller = holder == Other ? kMenus : kShip;
          SetW(eq::consoleOwnerOffset, holder == None ? 0 : kShip);
          SetB(eq::scannerActive, 0x55);
          answerZ = z;
          lastNotice = 0;
          Regs[A3] = 0x12345678;
          Page(page, caller, flag);
          const std::string what = "holder " + std::to_string(holder) + " page " + std::to_string(page) +
                                   " Z " + std::to_string(z) + " flag " + std::to_string(flag);
          const bool middle = page < 2, scanner = page == 0, popUp = middle && !scanner;
          // The notice: the offer back for page 0, the loss for a pop-up, only to another holder.
          std::vector<int32_t> want;
          if (holder == Other && scanner) want = {1};
          if (holder == Other && popUp) want = {-1};
          EXPECT_EQ(Notices(), want) << what;
          // The holder afterwards.
          uint32_t owner = holder == None ? 0 : kShip;
          if (scanner) owner = 0;
          if (popUp) owner = holder == Other ? kShip : uint32_t(caller);
          EXPECT_EQ(W(eq::consoleOwnerOffset), owner) << what;
          // What is drawn: nothing when the offered holder answered Z clear.
          const bool drawsMiddle = middle && !(holder == Other && scanner && !z);
          const bool gauges = page == 2 || page >= 4, date = page == 2 || page == 3 || page >= 5;
          EXPECT_EQ(Blitted(ScannerPage.addr, 64, 168), drawsMiddle && scanner) << what;
          EXPECT_EQ(Blitted(PopUpPage.addr, 64, 168), drawsMiddle && popUp) << what;
          EXPECT_EQ(Blitted(GaugePage.addr, 256, 168), gauges) << what;
          EXPECT_EQ(Blitted(DatePage.addr, 0, 168), date) << what;
          EXPECT_EQ(Blitted(GaugeBarBackground.addr, 234, 169, false), gauges) << what;
          size_t blits = drawsMiddle ? 1 : 0;
          if (gauges) blits += 3;  // the page and the bars' background into each screen
          if (date) blits += 1;
          EXPECT_EQ(Blits().size(), blits) << what;
          // The palette of the middle's page; the scanner flag by the page drawn.
          const auto palettes = Palettes();
          if (drawsMiddle) {
            ASSERT_EQ(palettes.size(), 1u) << what;
            const uint32_t pal = scanner || flag ? ScannerPagePalette.addr : PopUpPagePalette.addr;
            EXPECT_EQ(palettes[0], PaletteAt(pal)) << what;
            EXPECT_EQ(B(eq::scannerActive), scanner ? 0xFFu : 0u) << what;
          } else {
            EXPECT_TRUE(palettes.empty()) << what;
            EXPECT_EQ(B(eq::scannerActive), 0x55u) << what;
          }
          if (middle) {
            EXPECT_EQ(B(eq::panelPageFlag), flag) << what;
          }
          // The date again after the middle's page, the time and the date with the date page.
          std::vector<uint32_t> ids;
          for (const Text& t : Texts())
            if (t.id != uint32_t(eq::txtPanelStatusLine)) ids.push_back(t.id);
          std::vector<uint32_t> wantIds;
          if (drawsMiddle) wantIds = {uint32_t(eq::fmtDateYearD1)};
          if (date) wantIds = {uint32_t(eq::fmtTimeD1), uint32_t(eq::fmtDateYearD1)};
          EXPECT_EQ(ids, wantIds) << what;
          EXPECT_EQ(Regs[A3], 0x12345678u) << what;
        }
}

TEST_F(Pages, TheTimeAndTheDateInTheirPlaces) {
  SetL(eq::gameClock, 0x12345678);
  SetL(eq::gameClockDay, 0x11d5b3);
  Page(3);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].id, uint32_t(eq::fmtTimeD1));
  EXPECT_EQ(texts[0].d1, 0x12345678u);
  EXPECT_EQ(texts[1].id, uint32_t(eq::fmtDateYearD1));
  EXPECT_EQ(texts[1].d1, 0x11d5b3u);
  for (const Text& t : texts) {
    EXPECT_EQ(t.colour, 3);
    EXPECT_EQ(t.y, 169);
    EXPECT_EQ(t.wrap, 0);
    EXPECT_TRUE(t.both);
  }
  EXPECT_EQ(texts[0].x, 1);
  EXPECT_EQ(texts[1].x, 32);
}

// Messages 15 (a new day) and 3 (a restart) put up the date box with the time and the date,
// while the panel shows its palette; d0 and a0-a3 pass on to the next receiver.
TEST_F(Pages, MessagesPutUpTheDateBox) {
  for (int message : {15, 3, 16, 2, 21})
    for (bool shown : {true, false}) {
      SetB(eq::panelPaletteFlag, shown ? 0xFF : 0);
      Regs[D0] = uint32_t(message);
      for (int i = 0; i < 4; i++) Regs[A0 + i] = 0x1000u * uint32_t(i + 1);
      RunIt(PanelConsoleMessage);
      const bool drawn = shown && (message == 15 || message == 3);
      EXPECT_EQ(Blitted(PanelDateBox.addr, 0, 169), drawn) << message << shown;
      EXPECT_EQ(Blits().size(), drawn ? 1u : 0u);
      EXPECT_EQ(Texts().size(), drawn ? 2u : 0u);
      EXPECT_EQ(Regs[D0] & 0xFFFF, uint32_t(message));
      for (int i = 0; i < 4; i++) EXPECT_EQ(Regs[A0 + i], 0x1000u * uint32_t(i + 1));
    }
}

// The status line: the template with the ship's state (manual thrust first, then the state
// byte's table, else flying) in d1 and the caller's item in d2, from the caption record.
TEST_F(Pages, TheStatusLineByStateAndManualThrust) {
  struct Case {
    int state, flags;
    int text;
  } cases[] = {{4, 0, eq::txtStatusAutopilot}, {96, 0, eq::txtStatusDocked},  {84, 0, eq::txtStatusBerthed},
               {104, 0, eq::txtStatusResting}, {72, 0, eq::txtStatusLifting}, {0, 0, eq::txtStatusFlyingToo},
               {8, 0, eq::txtStatusFlyingToo}, {76, 0, eq::txtStatusFlyingToo}, {4, 1, eq::txtStatusManual},
               {96, 0xFF, eq::txtStatusManual}, {0, 0xFE, eq::txtStatusFlyingToo}};
  for (const Case& c : cases) {
    SetB(eq::ShipStateByte, uint32_t(c.state));
    SetB(eq::PanelFlags, uint32_t(c.flags));
    Page(4, 0, 0x861B);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].id, uint32_t(eq::txtPanelStatusLine));
    EXPECT_EQ(texts[0].d1 & 0xFFFF, uint32_t(c.text)) << c.state << " " << c.flags;
    EXPECT_EQ(texts[0].d2 & 0xFFFF, 0x861Bu);
    EXPECT_TRUE(texts[0].both);
    const uint32_t rec = PanelCaptionRecord.addr;
    EXPECT_EQ(texts[0].colour, Word(rec + 2));
    EXPECT_EQ(texts[0].x, Word(rec + 4));
    EXPECT_EQ(texts[0].y, Word(rec + 6));
    EXPECT_EQ(texts[0].wrap, Word(rec + 8));
  }
  EXPECT_EQ(Word(PanelCaptionRecord.addr + 6), 169);
  EXPECT_EQ(Word(PanelCaptionRecord.addr + 4), 258);
}

// The bars, by the formula: value x slope >> 16 from the base against the slopes, two
// columns. The fuel: the tank's upper word x its class's scale >> 8, at most full; a class
// past the table reads empty.
class Bars : public PanelTest {
 protected:
  struct Line {
    int x0, y0, x1, y1, colour;
  };
  static std::vector<Line> Lines() {
    std::vector<Line> out;
    for (const Request& r : OfService(kLine))
      out.push_back({int16_t(r.d[0]), int16_t(r.d[1]), int16_t(r.d[2]), int16_t(r.d[3]), int16_t(r.a[0])});
    return out;
  }
  static void ExpectBar(const std::vector<Line>& lines, size_t first, uint32_t record, uint32_t value, int colour,
                        const std::string& what) {
    ASSERT_GE(lines.size(), first + 2) << what;
    const int bx = Word(record), by = Word(record + 2);
    const uint32_t sx = AbsW(record + 4), sy = AbsW(record + 6);
    const int dx = int((value * sx) >> 16), dy = int((value * sy) >> 16);
    for (int k = 0; k < 2; k++) {
      const Line& l = lines[first + size_t(k)];
      EXPECT_EQ(l.x0, bx + k) << what;
      EXPECT_EQ(l.y0, by) << what;
      EXPECT_EQ(l.x1, bx - dx + k) << what;
      EXPECT_EQ(l.y1, by - dy) << what;
      EXPECT_EQ(l.colour, colour) << what;
    }
  }
  static uint32_t FuelValue(uint32_t fuel, int cls) {
    if (cls > 14) return 0;
    const uint64_t v = (uint64_t(fuel >> 16) * AbsW(fuelScaleTable.addr + 2 * uint32_t(cls))) >> 8;
    return v > 0xFFFF ? 0xFFFF : uint32_t(v);
  }
};

TEST_F(Bars, EndPointsByValue) {
  for (uint32_t v : {0u, 1u, 0x8000u, 0xFFFFu}) {
    MemWriteWord(ship + decayLevel, int(v));
    SetW(eq::HullHeat, 0xFFFF - v);
    MemWriteLong(ship + fuelLevel, 0);
    MemWriteByte(ship + driveClass, 2);
    RunIt(DrawGaugeBars);
    ASSERT_EQ(Blits().size(), 1u);
    EXPECT_TRUE(Blitted(GaugeBarBackground.addr, 234, 169, false));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    ExpectBar(lines, 0, FuelBarRecord.addr, 0, 16, "fuel");
    ExpectBar(lines, 2, DecayBarRecord.addr, v, 8, "decay " + std::to_string(v));
    ExpectBar(lines, 4, HullHeatBarRecord.addr, 0xFFFF - v, 12, "heat");
  }
  // A value of 0: a two-pixel dot at the base.
  MemWriteWord(ship + decayLevel, 0);
  RunIt(DrawGaugeBars);
  const auto lines = Lines();
  EXPECT_EQ(lines[2].y1, lines[2].y0);
  EXPECT_EQ(lines[3].x0, lines[2].x0 + 1);
}

TEST_F(Bars, FuelByClassClampedAndPastTheTable) {
  struct Case {
    uint32_t fuel;
    int cls;
  } cases[] = {{0x20000000, 0}, {0x20000000, 1}, {0x20000000, 2},  {0x10000000, 2}, {0x40000000, 2},
               {0x60000000, 2}, {0xFFFFFFFF, 1}, {0x20000000, 14}, {0xC0000000, 14}, {0x20000000, 15},
               {0xFFFFFFFF, 200}, {0x0000FFFF, 3}};
  for (const Case& c : cases) {
    MemWriteLong(ship + fuelLevel, int(c.fuel));
    MemWriteByte(ship + driveClass, c.cls);
    RunIt(DrawGaugeBars);
    const std::string what = std::to_string(c.fuel) + " class " + std::to_string(c.cls);
    ExpectBar(Lines(), 0, FuelBarRecord.addr, FuelValue(c.fuel, c.cls), 16, what);
  }
  // A full tank of its class fills the bar: over the limit, not wrapped to empty.
  MemWriteLong(ship + fuelLevel, int(0xFFFFFFFFu));
  MemWriteByte(ship + driveClass, 1);
  RunIt(DrawGaugeBars);
  EXPECT_EQ(Lines()[0].y1, 186 - 15);
  // Each class's full tank (the units of docs/panel.md) gives a full bar.
  const int units[15] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 2, 3, 4, 5, 6};
  for (int cls = 0; cls < 15; cls++) {
    const uint32_t full = uint32_t(units[cls]) * 0x20000000u;
    EXPECT_GE(FuelValue(full, cls), 0xFF00u) << cls;
    EXPECT_LE((uint64_t(full >> 16) * AbsW(fuelScaleTable.addr + 2 * uint32_t(cls))) >> 8, 0xFFFFu) << cls;
  }
}

// The gauge page draws the bars into both screens, the back one last, and leaves the
// drawing on the back screen.
TEST_F(Bars, BothScreensTheBackLast) {
  Page(4, 0, 0x8600);
  std::vector<int> order;
  for (const Request& r : requests)
    if (r.kind == Request::Service && (r.number == kToFront || r.number == kToBack || r.number == kBlit ||
                                       r.number == kLine))
      order.push_back(r.number);
  const std::vector<int> want = {kToFront, kBlit, kLine, kLine, kLine, kLine, kLine, kLine,
                                 kToBack,  kBlit, kLine, kLine, kLine, kLine, kLine, kLine};
  EXPECT_EQ(order, want);
}

// The clock's second: the time box and the time into both screens, or into the drawing
// screen alone at two game seconds a vertical blank in the view that flips every frame.
TEST_F(Pages, TheSecondsTimeBoxByStepAndView) {
  struct Case {
    uint32_t step;
    bool view, shown, both;
  } cases[] = {{994, true, true, true},    {99419, true, true, true},  {99420, true, true, false},
               {9942000, true, true, false}, {99420, false, true, true}, {0xF880000, false, true, true},
               {99420, true, false, false}, {994, false, false, false}};
  for (const Case& c : cases) {
    SetL(eq::gameTicksPerVbl, c.step);
    SetB(eq::viewFlags, c.view ? 0x80 : 0);
    SetB(eq::panelPaletteFlag, c.shown ? 0xFF : 0);
    SetL(eq::gameClock, 0x40000000);
    Regs[D0] = 1;
    RunIt(PanelConsoleSeconds);
    const std::string what = std::to_string(c.step) + (c.view ? " view" : " page");
    if (!c.shown) {
      EXPECT_TRUE(requests.empty()) << what;
      continue;
    }
    EXPECT_TRUE(Blitted(PanelTimeBox.addr, 0, 169, c.both)) << what;
    EXPECT_EQ(Blits().size(), 1u) << what;
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u) << what;
    EXPECT_EQ(texts[0].id, uint32_t(eq::fmtTimeD1));
    EXPECT_EQ(texts[0].d1, 0x40000000u);
    EXPECT_EQ(texts[0].both, c.both) << what;
    EXPECT_EQ(texts[0].x, 1);
    EXPECT_EQ(texts[0].y, 169);
  }
}

// The frame: nothing while the panel has no palette; the scanner only while its page is up;
// the bars always; the panel copied to the shown screen on a page that does not flip.
TEST_F(Pages, TheFrameByPanelScannerAndView) {
  Stub(kUnget);
  MemWriteLong(ship + stateBits, 4);
  for (bool shown : {true, false})
    for (bool scanner : {true, false})
      for (bool view : {true, false}) {
        SetB(eq::panelPaletteFlag, shown ? 0xFF : 0);
        SetB(eq::scannerActive, scanner ? 0xFF : 0);
        SetB(eq::viewFlags, view ? 0xFF : 0x01);
        RunIt(PanelConsoleFrame);
        if (!shown) {
          EXPECT_TRUE(requests.empty());
          continue;
        }
        EXPECT_EQ(Blitted(ScannerPicture.addr, 80, 168, false), scanner);
        EXPECT_TRUE(Blitted(GaugeBarBackground.addr, 234, 169, false));
        EXPECT_EQ(OfService(kCopyPanel).size(), view ? 0u : 1u);
        if (!view) {
          EXPECT_EQ(requests.back().number, kCopyPanel) << "the copy comes last";
        }
      }
}

}  // namespace
}  // namespace panel
