// The console panel through the real host drawing and display conversion, compared pixel for
// pixel with the reference pictures kept beside this file (checked by eye when they were
// made): the date page with the time and the date in their boxes, the scanner with markers of
// every colour and stalks up, down and into the view, the gauge page, the pop-up page with
// module 3's equipment panel across a second's tick, and the seven step strips. Each starts
// from the game's docked start as the title's key '1' makes it, the console's pages drawn by
// module 3's start. KESTRANE_WRITE_REFERENCE=dir writes the pictures (BMP and PNG) there
// instead of comparing; a mismatch leaves the picture drawn in the build tree.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "docked_picture.h"

namespace {

using picture::Rgb;
using namespace docked;

void Check(const std::string& name, const std::function<void()>& draw, bool consoleColoursInView = false) {
  docked::Check(name, draw, REFERENCE_DIR, DRAWN_DIR, consoleColoursInView);
}

// The time of day at s seconds.
uint32_t At(uint32_t s) { return s * 49710u; }

// A new day at 23:59:58 on the last day of a year, then a second later: the time and the
// date in their boxes, the date running on into the middle's left edge.
TEST(PanelImage, TheDateAndTheTimeInTheirBoxes) {
  Check("panel_date", [] {
    CallGame(sym::ClearViewArea.addr);
    Set(eq::gameClock, 4, At(23 * 3600 + 59 * 60 + 58));
    Set(eq::gameClockDay, 4, 0x11d5a0 + 365);  // 31-Dec-3200, the year 3200 a long one
    Regs[0] = 15;
    CallGame(sym::PanelConsoleMessage.addr);
    Set(eq::gameClock, 4, At(23 * 3600 + 59 * 60 + 59));
    Regs[0] = 1;
    CallGame(sym::PanelConsoleSeconds.addr);
  });
}

// Ships and objects about the docked Wren, each placed in the player's axes so that its
// marker stands where the scanner's scale puts it: 2^18 units a pixel across, eight times
// that a line ahead and behind, four times that a line of stalk.
struct Blip {
  int x, line, stalk;
  int bucket;  // the hull word's colour (hull / 16 in the table's runs), -1 the plain one
};
int ModelOfBucket(int bucket) {
  const uint32_t table = sym::DefaultModelTable.addr;
  for (uint32_t model = 20; model <= 78; model += 2) {
    const uint32_t header = table + AbsW(table + model);
    const uint32_t stats = AbsW(header + 28);
    if (!stats) continue;
    const uint32_t hull = AbsW(header + stats + 6);
    const int b = hull >= 300 ? -1 : hull < 48 ? 0 : hull < 96 ? 1 : hull < 160 ? 2 : hull < 224 ? 3 : 4;
    if (b == bucket) return int(model);
  }
  return -2;
}
void PlaceBlips(const std::vector<Blip>& blips) {
  const uint32_t ship = Get(eq::playerObject);
  int slot = 60;
  for (const Blip& b : blips) {
    const int model = ModelOfBucket(b.bucket);
    ASSERT_GE(model, 0) << "no ship of colour " << b.bucket;
    const double v[3] = {std::ldexp(b.x - 160.0 + 0.5, 18), std::ldexp(b.stalk * 4.0 + 2, 18),
                         std::ldexp((180.0 - b.line) * 8.0 + 4, 18)};
    const uint32_t r = 0xD148 + 116 + 286 * uint32_t(slot);
    for (uint32_t i = 0; i < 286; i++) MemWriteByte(r + i, MemReadByte(ship + i));
    MemWriteByte(r + 93, slot);
    MemWriteWord(r + 90, model);
    MemWriteByte(r + 280, 0);
    for (uint32_t i = 0; i < 3; i++) {
      double o = 0;
      for (uint32_t k = 0; k < 3; k++) o += int16_t(MemReadWord(ship + 6 * i + 2 * k)) / 32768.0 * v[k];
      int64_t p = int64_t(uint64_t(uint32_t(MemReadLong(ship + 56 + 4 * i))) << 32 | uint32_t(MemReadLong(ship + 44 + 4 * i)));
      p += int64_t(std::llround(o));
      MemWriteLong(r + 44 + 4 * i, int(uint32_t(uint64_t(p))));
      MemWriteLong(r + 56 + 4 * i, int(uint32_t(uint64_t(p) >> 32)));
    }
    MemWriteByte(0xD148 + uint32_t(slot), 0x4F);
    slot++;
  }
}

TEST(PanelImage, TheScannerWithMarkersOfEveryColour) {
  Check("panel_scanner", [] {
    PlaceBlips({{110, 175, 10, 2},    // yellow, its stalk up
                {190, 190, -8, 1},    // cyan, below the plane: its stalk down behind the grid
                {222, 172, 16, 4},    // white, its stalk on into the view
                {140, 185, 0, 0},     // pale green, in the plane
                {90, 194, 5, -1},     // the plain grey of the heaviest
                {172, 178, -4, 3}});  // light grey
    CallGame(sym::FillViewAreaBlue.addr);
    Set(eq::frameCounter, 1, 2);
    CallGame(sym::PanelConsoleFrame.addr);
  });
}

// The gauge page: the status line (manual thrust, the outside view) and the three bars.
TEST(PanelImage, TheGaugePage) {
  Check("panel_gauges", [] {
    CallGame(sym::ClearViewArea.addr);
    const uint32_t ship = Get(eq::playerObject);
    MemWriteLong(ship + 242, 0x30000000);  // a unit and a half of the class-2 drive's two
    MemWriteByte(ship + 166, 2);
    MemWriteWord(ship + 190, 0x9000);
    Set(eq::HullHeat, 2, 0x5000);
    Set(eq::PanelFlags, 1, 1);
    Set(eq::ViewDirection, 1, 4);
    CallGame(sym::DrawShipStatusIcons.addr);
  });
}

// Module 3's equipment panel in the lent area, then the clock's second and a frame: the
// mounts, the caption and the strip stay whole.
TEST(PanelImage, ThePopUpPageWithTheEquipmentPanelAcrossASecond) {
  Check("panel_popup", [] {
    CallGame(sym::ClearViewArea.addr);
    const uint32_t ship = Get(eq::playerObject);
    for (uint32_t m = 0; m < 8; m++) MemWriteByte(ship + 172 + m, m < 6 ? m + 1 : (m == 6 ? 6 : 0));
    MemWriteLong(ship + 158, (1u << 3) | (1u << 6) | (1u << 8) | (1u << 10) | (1u << 11) | (1u << 18) | 4u);
    Set(eq::SelectedMount, 1, 4);
    CallGame(sym::ShowEquipmentPanel.addr);
    std::vector<uint8_t> before(10240);
    const uint32_t back = uint32_t(MemReadLong(0x30)), shown = uint32_t(MemReadLong(0x34));
    for (uint32_t i = 0; i < 10240; i++) before[i] = uint8_t(MemReadByte(back + 53760 + i));
    Set(eq::gameClock, 4, Get(eq::gameClock) + 49710);
    Regs[0] = 1;
    CallGame(sym::PanelConsoleSeconds.addr);
    CallGame(sym::PanelConsoleFrame.addr);
    for (const uint32_t screen : {back, shown})
      for (uint32_t y = 0; y < 32; y++)
        for (uint32_t x = 80; x < 234; x++)
          ASSERT_EQ(MemReadByte(screen + 53760 + 320 * y + x), before[320 * y + x])
              << "the lent area changed at " << x << "," << 168 + y;
  });
}

// The seven step strips, one under another in the view (in the console's palette), and the
// ten-times strip in its place under the clock.
TEST(PanelImage, TheSevenStepStrips) {
  Check(
      "panel_steps",
      [] {
        CallGame(sym::ClearViewArea.addr);
        const uint32_t icons[7] = {sym::StepIconNormal.addr, sym::StepIcon10.addr,   sym::StepIcon100.addr,
                                   sym::StepIcon1000.addr,   sym::StepIcon10000.addr, sym::StepIconStopped.addr,
                                   sym::StepIconOptionsStopped.addr};
        for (int i = 0; i < 7; i++) {
          Regs[8] = icons[i];
          Regs[0] = 128;
          Regs[1] = uint32_t(20 + 18 * i);
          CallGame(sym::BlitBitmapBothBuffers.addr);
        }
        standInServices.insert(63);  // the key's click, unheard
        Set(eq::pendingKey, 1, 0xC2);
        Set(eq::keyQueueState, 1, 0xFF);
        CallGame(sym::HandleTimeStepKeys.addr);
      },
      true);
}

}  // namespace
