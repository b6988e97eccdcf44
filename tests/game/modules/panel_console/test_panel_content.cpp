// The console's content held to its layout (docs/panel.md): the sizes of the pictures, the
// bars' full reach inside their wells of the background that erases them, the step strips'
// keys on the kernel's panel zones, the pieces that stand for one another pixel for pixel
// (so that a box or a frame drawn over a page changes nothing but what it shows), and module
// 3's equipment panel inside the lent area.
#include <gtest/gtest.h>

#include "panel_fixture.h"

namespace panel {
namespace {

using namespace zt3_sym;

// A picture of the BlitBitmap format: width in 16-pixel groups, height, four planes.
struct Picture {
  uint32_t addr;
  int Width() const { return 16 * int(AbsW(addr)); }
  int Height() const { return int(AbsW(addr + 2)); }
  int At(int x, int y) const {
    const uint32_t groups = AbsW(addr), plane = 2 * groups * uint32_t(Height());
    const uint32_t word = addr + 4 + 2 * (uint32_t(y) * groups + uint32_t(x) / 16);
    int v = 0;
    for (uint32_t p = 0; p < 4; p++) v |= int((AbsW(word + p * plane) >> (15 - x % 16)) & 1) << p;
    return v;
  }
};

class Content : public PanelTest {};

TEST_F(Content, PictureSizes) {
  struct Case {
    uint32_t addr;
    int w, h;
  } cases[] = {{ScannerPage.addr, 192, 32}, {PopUpPage.addr, 192, 32}, {DatePage.addr, 64, 32},
               {GaugePage.addr, 64, 32},   {PanelDateBox.addr, 80, 9}, {PanelTimeBox.addr, 32, 9},
               {GaugeBarBackground.addr, 16, 19}, {ScannerPicture.addr, 160, 31},
               {StepIconStopped.addr, 64, 7}, {StepIconOptionsStopped.addr, 64, 7}, {StepIconNormal.addr, 64, 7},
               {StepIcon10.addr, 64, 7}, {StepIcon100.addr, 64, 7}, {StepIcon1000.addr, 64, 7},
               {StepIcon10000.addr, 64, 7}};
  for (const Case& c : cases) {
    EXPECT_EQ(Picture{c.addr}.Width(), c.w) << std::hex << c.addr;
    EXPECT_EQ(Picture{c.addr}.Height(), c.h) << std::hex << c.addr;
  }
  // The step icons are 228 bytes each, one after another.
  EXPECT_EQ(StepIconOptionsStopped.addr - StepIconStopped.addr, 228u);
  EXPECT_EQ(StepIcon10000.addr - StepIcon1000.addr, 228u);
}

// Each bar at its full value (and at 0) stays in its well: inside the background it is drawn
// over, on the well's dark interior, so the background erases every bar it can draw.
TEST_F(Content, TheFullBarsLieInTheirWells) {
  const Picture back{GaugeBarBackground.addr};
  for (uint32_t rec : {FuelBarRecord.addr, DecayBarRecord.addr, HullHeatBarRecord.addr}) {
    const int bx = Word(rec), by = Word(rec + 2);
    for (uint32_t value : {0u, 0xFFFFu}) {
      const int dx = int((value * AbsW(rec + 4)) >> 16), dy = int((value * AbsW(rec + 6)) >> 16);
      for (int k = 0; k < 2; k++)
        for (int t = 0; t <= 16; t++) {
          // The points of the line from the base to the end, and the column right of it.
          const int x = bx + k - (dx * t) / 16 - 234, y = by - (dy * t) / 16 - 169;
          ASSERT_GE(x, 0);
          ASSERT_LT(x, back.Width());
          ASSERT_GE(y, 0);
          ASSERT_LT(y, back.Height());
          EXPECT_EQ(back.At(x, y), 11) << "bar " << std::hex << rec << " at " << std::dec << x << "," << y;
        }
    }
  }
  // The three bars stand apart.
  EXPECT_EQ(Word(DecayBarRecord.addr) - Word(FuelBarRecord.addr), 4);
  EXPECT_EQ(Word(HullHeatBarRecord.addr) - Word(DecayBarRecord.addr), 4);
}

// The strips' five keys are the kernel's zones $c1 to $c5: each key's rim starts at its zone's
// x1 (the shadow of the key before ends at x1 - 1) and its shadow ends at x2, over the zone's
// lines.
TEST_F(Content, TheStepStripsKeysAreThePanelZones) {
  struct Zone {
    int x1, y1, x2, y2, key;
  };
  std::vector<Zone> zones;
  for (uint32_t a = DefaultClickZones.addr; Word(a) >= 0; a += 10)
    if (AbsW(a + 8) >= 0xC1 && AbsW(a + 8) <= 0xC5)
      zones.push_back({Word(a), Word(a + 2), Word(a + 4), Word(a + 6), int(AbsW(a + 8))});
  ASSERT_EQ(zones.size(), 5u);
  for (uint32_t icon : {StepIconStopped.addr, StepIconOptionsStopped.addr, StepIconNormal.addr, StepIcon10.addr,
                        StepIcon100.addr, StepIcon1000.addr, StepIcon10000.addr}) {
    const Picture p{icon};
    for (const Zone& z : zones) {
      EXPECT_EQ(z.y1, 179);
      EXPECT_EQ(z.y2, 179 + p.Height() - 1);
      EXPECT_EQ(p.At(z.x1, 0), 9) << std::hex << icon << " key " << z.key;
      for (int y = 0; y < 7; y++) EXPECT_EQ(p.At(z.x2, y), 10) << std::hex << icon << " key " << z.key;
      if (z.x1 > 0) {
        for (int y = 0; y < 7; y++) EXPECT_EQ(p.At(z.x1 - 1, y), 10) << std::hex << icon << " key " << z.key;
      }
    }
  }
  // The running steps light one key each, the one of their own zone.
  const uint32_t lit[5] = {StepIconNormal.addr, StepIcon10.addr, StepIcon100.addr, StepIcon1000.addr,
                           StepIcon10000.addr};
  for (int i = 0; i < 5; i++)
    for (int k = 0; k < 5; k++) EXPECT_EQ(Picture{lit[i]}.At(zones[size_t(k)].x1, 1) == 3, i == k) << i << k;
}

bool SameBlock(const Picture& a, int ax, int ay, const Picture& b, int bx, int by, int w, int h) {
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (a.At(ax + x, ay + y) != b.At(bx + x, by + y)) {
        ADD_FAILURE() << "differs at " << x << "," << y;
        return false;
      }
  return true;
}

// What is drawn over a page is the page's own picture there, but for what it shows.
TEST_F(Content, PiecesStandForThePagesUnderThem) {
  const Picture date{DatePage.addr}, scanPage{ScannerPage.addr}, popUp{PopUpPage.addr},
      dateBox{PanelDateBox.addr}, timeBox{PanelTimeBox.addr}, bars{GaugeBarBackground.addr},
      scanner{ScannerPicture.addr}, normal{StepIconNormal.addr}, clear{CameraPadClear.addr},
      rowWells{IconRowBackground.addr}, gauge{GaugePage.addr};
  // The date page's strip is the normal step's icon; its readout the boxes'.
  EXPECT_TRUE(SameBlock(date, 0, 11, normal, 0, 0, 64, 7));
  EXPECT_TRUE(SameBlock(date, 0, 1, dateBox, 0, 0, 64, 9));
  EXPECT_TRUE(SameBlock(date, 0, 1, timeBox, 0, 0, 32, 9));
  // The date box's end is the middle pages' left edge.
  for (const Picture* page : {&scanPage, &popUp}) {
    EXPECT_TRUE(SameBlock(*page, 0, 1, dateBox, 64, 0, 16, 9));
    EXPECT_TRUE(SameBlock(*page, 170, 1, bars, 0, 0, 16, 19));
  }
  // The scanner's page is the scanner but under the bars' background.
  EXPECT_TRUE(SameBlock(scanPage, 16, 0, scanner, 0, 0, 154, 31));
  EXPECT_TRUE(SameBlock(scanPage, 170, 20, scanner, 154, 20, 6, 11));
  // The camera pad's place cleared is the date page's there; the wells of the gauge page are
  // module 3's row background.
  EXPECT_TRUE(SameBlock(date, 16, 20, clear, 0, 0, 48, 11));
  EXPECT_TRUE(SameBlock(gauge, 0, 20, rowWells, 0, 0, 64, 11));
  // The lent area is black for its holder.
  for (int y = 1; y < 32; y++)
    for (int x = 16; x < 170; x++) ASSERT_EQ(popUp.At(x, y), 0) << x << "," << y;
}

// Module 3's equipment panel in the lent area (x 80 to 233): the mounts' icons, the caption
// over the strip, the strip and its zones; clear of the F5 button and the date's end (x 64
// to 79) and of the bars (x 234 on).
TEST_F(Content, TheEquipmentPanelInTheLentArea) {
  auto inLent = [](int x0, int y0, int x1, int y1) { return x0 >= 80 && x1 <= 233 && y0 >= 168 && y1 <= 199; };
  for (uint32_t m = 0; m < 8; m++) {
    const int cx = Word(MountPositionTable.addr + 4 * m), cy = Word(MountPositionTable.addr + 4 * m + 2);
    EXPECT_TRUE(inLent(cx - 8, cy - 5, cx + 7, cy + 5)) << "mount " << m;
    EXPECT_TRUE(inLent(cx - 5, cy - 5, cx + 5, cy + 5)) << "mount zone " << m;
  }
  const uint32_t table = EquipmentIconTable.addr;
  for (uint32_t i = 0; i < 12; i++) {
    const Picture icon{table + uint32_t(Word(table + 2 * i))};
    EXPECT_EQ(icon.Width(), 16);
    EXPECT_EQ(icon.Height(), 11);
  }
  const int cx = Word(MountCaption.addr + 4), cy = Word(MountCaption.addr + 6);
  EXPECT_TRUE(inLent(cx, cy, cx, cy + 8));
  EXPECT_LE(cy + 8, 187) << "the caption above the strip";
  EXPECT_GE(cy, 168 + 11) << "the caption under the mounts";
  const Picture strip{PanelStrip.addr};
  EXPECT_TRUE(inLent(80, 188, 80 + strip.Width() - 1, 188 + strip.Height() - 1));
  for (uint32_t a = EquipmentPanelZones.addr; Word(a) >= 0; a += 10)
    EXPECT_TRUE(inLent(Word(a), Word(a + 2), Word(a + 4), Word(a + 6))) << char(AbsW(a + 8));
}

}  // namespace
}  // namespace panel
