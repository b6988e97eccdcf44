// The map's own generator and the height grid's sampling, against references written from
// the module's rules.
#include <gtest/gtest.h>

#include "modules/place_map/place_fixture.h"

namespace place {
namespace {

using PlaceHeights = PlaceMap;

TEST_F(PlaceHeights, NextMapRandomSteps) {
  struct Case {
    uint32_t a, b, a1, b1;
  } cases[] = {
      {0x12345678, 0x87654321, 0x2B3C4D59, 0x33333333},
      {0x2B3C4D59, 0x33333333, 0xB851EB55, 0xCDF0118B},
      {1, 0, 9, 0x20},
      {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SetL(eq::mapRandomState, c.a);
    SetL(eq::mapRandomState + 4, c.b);
    Regs[D2] = 0xD2D2D2D2;
    Run(zt3_sym::NextMapRandom);
    EXPECT_EQ(L(eq::mapRandomState), c.a1);
    EXPECT_EQ(L(eq::mapRandomState + 4), c.b1);
    EXPECT_EQ(Regs[D0], c.a1);
    EXPECT_EQ(Regs[D1], c.b1);
    EXPECT_EQ(N, c.b1 >> 31);
    EXPECT_EQ(nZ != 0, c.b1 != 0);
    EXPECT_EQ(V | C, 0u);
    EXPECT_EQ(Regs[D2], 0xD2D2D2D2u);
  }
}

// GetMapHeight at the levels that differ in their factor, over points of the map, its last
// column and row (whose neighbours are the next row's and the bytes after the grid), and off
// it; SampleMapHeight takes the level from the viewer's zoom.
TEST_F(PlaceHeights, HeightsMatchTheInterpolationAndItsFactor) {
  std::vector<std::pair<uint32_t, uint32_t>> points = {
      {5912, 5412}, {5913, 5431}, {64, 64}, {6000, 5000}, {8191, 8191}, {8128, 5400}, {8150, 5401},
      {5400, 8128}, {5401, 8170}, {8190, 8130}, {0, 0}, {8192, 0}, {0, 8192}, {0xFFFF, 100}, {100, 0x8000}};
  for (uint32_t x = 5800; x < 6000; x += 37)
    for (uint32_t y = 5300; y < 5500; y += 29) points.push_back({x, y});
  // A grid with every byte used, so the last row and column read their neighbours.
  for (uint32_t i = 0; i < 128 * 128 + 129; i++)
    MemWriteByte(Sym("MapHeightGrid") + i, uint8_t((i * 37 + (i >> 7) * 11) & 0xFF));
  for (int level : {0, 1, 5, 17, 18, 40}) {
    for (auto [x, y] : points) {
      Regs[D0] = x, Regs[D1] = y, Regs[D2] = uint32_t(level);
      Regs[D4] = 0x44, Regs[D7] = 0x77, Regs[A1] = 0xA1;
      Run(zt3_sym::GetMapHeight);
      EXPECT_EQ(Regs[D0] & 0xFFFF, RefHeight(x, y, level)) << x << "," << y << " level " << level;
      EXPECT_EQ(Regs[D4], 0x44u);
      EXPECT_EQ(Regs[D7], 0x77u);
      EXPECT_EQ(Regs[A1], 0xA1u);
      if (x >= 8192 || y >= 8192) {
        EXPECT_EQ(Regs[D0], 0u);
        EXPECT_EQ(Regs[D2] & 0xFFFF, 8192u);
      }
      if (level >= 18) EXPECT_LE(Regs[D0] & 0xFFFF, 65280u);
    }
  }
  for (int zoom : {1, 2, 18, 19}) {
    SetW(eq::mapViewZoom, uint32_t(zoom));
    Regs[D0] = 5913, Regs[D1] = 5431;
    Run(zt3_sym::SampleMapHeight);
    EXPECT_EQ(Regs[D0] & 0xFFFF, RefHeight(5913, 5431, zoom - 1)) << "zoom " << zoom;
  }
}

// On a grid point the plain height is the byte times 256; the factor never raises it; level
// 17's scale word is the grid's first word.
TEST_F(PlaceHeights, GridPointsAndTheFactorsBounds) {
  const uint32_t grid = Sym("MapHeightGrid");
  EXPECT_EQ(Sym("MapDetailScaleTable") + 34, grid) << "level 17 reads the grid's first word";
  EXPECT_EQ(AbsW(grid), 0u) << "the outer ring is 0";
  for (uint32_t c = 80; c < 100; c++) {
    const uint32_t x = 64 * c, y = 64 * 84;
    Regs[D0] = x, Regs[D1] = y, Regs[D2] = 18;
    Run(zt3_sym::GetMapHeight);
    EXPECT_EQ(Regs[D0] & 0xFFFF, 256u * (MemReadByte(grid + 128 * 84 + c) & 0xFF));
    const uint32_t plain = Regs[D0] & 0xFFFF;
    for (int level : {0, 1, 17}) {
      Regs[D0] = x + 13, Regs[D1] = y + 5, Regs[D2] = uint32_t(level);
      Run(zt3_sym::GetMapHeight);
      Regs[D0] &= 0xFFFF;
      const uint32_t detailed = Regs[D0];
      Regs[D0] = x + 13, Regs[D1] = y + 5, Regs[D2] = 18;
      Run(zt3_sym::GetMapHeight);
      EXPECT_LE(detailed, Regs[D0] & 0xFFFF);
    }
    (void)plain;
  }
  // With the first word patched, level 17 follows it.
  MemWriteWord(grid, 0x8000);
  Regs[D0] = 5913, Regs[D1] = 5431, Regs[D2] = 17;
  Run(zt3_sym::GetMapHeight);
  EXPECT_EQ(Regs[D0] & 0xFFFF, RefHeight(5913, 5431, 17));
}

}  // namespace
}  // namespace place
