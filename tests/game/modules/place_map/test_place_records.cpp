// The places of a cell: BuildMapPlaceRecord against the rules' reference, the predefined
// cells, what is drawn, and DrawMapMarker's reach.
#include <gtest/gtest.h>

#include "modules/place_map/place_fixture.h"

namespace place {
namespace {

constexpr uint32_t kRecord = 0xC0000;
constexpr int kRenderB = 15, kRenderBuiltIn = 16;

class PlaceRecords : public PlaceMap {
 protected:
  void SetUp() override {
    PlaceMap::SetUp();
    Stub(kRenderB);
    Stub(kRenderBuiltIn);
    for (uint32_t i = 0; i < 600; i++) MemWriteByte(kRecord + i, 0xEE);
  }
  void Build(uint32_t x, uint32_t y, bool draw, uint32_t d0 = 0, uint32_t d1 = 0, uint32_t d2 = 0) {
    SetW(eq::mapX, x);
    SetW(eq::mapY, y);
    SetW(eq::mapOptions, draw ? 0x8061 : 0x0061);
    SetL(eq::mapViewDistance, 140000);
    Regs[A3] = kRecord, Regs[A4] = 0xA4A4A4A4;
    Regs[D0] = d0, Regs[D1] = d1, Regs[D2] = d2;
    Regs[D7] = 0x77777777;
    Call(zt3_sym::BuildMapPlaceRecord.addr);
  }
  // What the build writes: the view position, the model, the cell and count, the words and
  // the entries of its places.
  static std::vector<uint8_t> Bytes() {
    std::vector<uint8_t> b;
    auto take = [&](uint32_t from, uint32_t n) {
      for (uint32_t i = from; i < from + n; i++) b.push_back(uint8_t(MemReadByte(kRecord + i)));
    };
    const uint32_t count = AbsW(kRecord + 122);
    take(20, 12), take(90, 2), take(118, 6);
    if (count) take(124, 2 * (count - 1)), take(250, 4 * count);
    return b;
  }
  static void ExpectPlaces(uint32_t x, uint32_t y, uint32_t model = 4) {
    const auto want = RefPlaces(x, y);
    const uint32_t count = AbsW(kRecord + 122);
    ASSERT_EQ(count, want.empty() ? 0u : want.size() + 1) << x << "," << y;
    if (want.empty()) return;
    EXPECT_EQ(AbsW(kRecord + 90), model) << "the places' model, or the marker drawn over it";
    EXPECT_EQ(AbsL(kRecord + 250), 0x09000000u);
    EXPECT_EQ(AbsL(kRecord + 118), x << 16 | y);
    for (size_t s = 0; s < want.size(); s++) {
      const uint32_t e = AbsL(kRecord + 254 + 4 * uint32_t(s));
      EXPECT_EQ(e >> 24, 9u) << s;
      EXPECT_EQ(int8_t(e >> 16), want[s].z) << s;
      EXPECT_EQ(int8_t(e >> 8), want[s].y) << s;
      EXPECT_EQ(int8_t(e), want[s].x) << s;
      EXPECT_EQ(AbsW(kRecord + 124 + 2 * uint32_t(s)), want[s].word) << s;
    }
  }
};

// Generated cells of every size the map has near its core, built twice with a neighbour
// between: the same record each time, and the kept registers.
TEST_F(PlaceRecords, GeneratedCellsFollowTheirHeightAndSeed) {
  int built = 0;
  for (uint32_t x = 5700; x < 6100; x += 23)
    for (uint32_t y = 5600; y < 5700; y += 31) {
      if (PredefinedIndex(x, y) >= 0) continue;
      Build(x, y, false, 1, 2, 3);
      ExpectPlaces(x, y);
      if (AbsW(kRecord + 122)) built++;
      EXPECT_EQ(AbsL(kRecord + 20), 1u);
      EXPECT_EQ(AbsL(kRecord + 28), 3u + 140000u) << "the view distance added";
      EXPECT_EQ(Regs[A3], kRecord);
      EXPECT_EQ(Regs[A4], 0xA4A4A4A4u);
      EXPECT_EQ(Regs[D7], 0x77777777u);
      const auto first = Bytes();
      Build(x + 1, y, false);
      Build(x, y, false, 1, 2, 3);
      EXPECT_EQ(Bytes(), first) << x << "," << y;
    }
  EXPECT_GT(built, 20);
}

// The height class: 1023 none, 1024 one, the grid's highest (65,279 after the factor) 63
// clamped to 62; the grid patched flat about a cell so that its height is the byte's.
TEST_F(PlaceRecords, TheHeightClassGivesTheCount) {
  const uint32_t x = 64 * 40 + 10, y = 64 * 40 + 20;  // no predefined cell there
  struct Case {
    uint8_t grid;
    uint16_t factor;
    uint32_t height, count;
  } cases[] = {{4, 65535, 1023, 0}, {5, 52429, 1024, 2}, {255, 65535, 65279, 63}, {248, 65535, 63487, 62}, {249, 65273, 63488, 63},
               {3, 65535, 767, 0}, {100, 32768, 12800, 13}};
  for (const Case& c : cases) {
    for (uint32_t i = 0; i < 128; i++) MemWriteWord(Sym("MapDetailTable") + 2 * i, c.factor);
    for (uint32_t r = 39; r < 42; r++)
      for (uint32_t k = 39; k < 42; k++) MemWriteByte(Sym("MapHeightGrid") + 128 * r + k, c.grid);
    ASSERT_EQ(RefHeight(x, y, 0), c.height);
    Build(x, y, false);
    EXPECT_EQ(AbsW(kRecord + 122), c.count) << "height " << c.height;
    ExpectPlaces(x, y);
  }
}

// Predefined cells: their tables, whatever the height; a cell listed twice takes the later
// entry; a cell with a marker and no places draws only its marker, and only while drawing.
TEST_F(PlaceRecords, PredefinedCellsTakeTheirTables) {
  for (int i = 0; i < 47; i++) {
    const uint32_t key = AbsL(Sym("PredefinedCellList") + 4 * uint32_t(i));
    const uint32_t x = key >> 16, y = key & 0xFFFF;
    requests.clear();
    Build(x, y, true);
    const uint32_t model = AbsW(Sym("PredefinedCellModels") + 2 * uint32_t(i));
    ExpectPlaces(x, y, model ? model : 4);
    EXPECT_EQ(OfService(kRenderB).size(), RefPlaces(x, y).empty() ? 0u : 1u) << i;
    EXPECT_EQ(OfService(kRenderBuiltIn).size(), model ? 1u : 0u) << i;
    if (model) EXPECT_EQ(AbsW(kRecord + 90), model);
    requests.clear();
    Build(x, y, false);
    EXPECT_TRUE(requests.empty()) << "nothing drawn while not drawing";
  }
  // Entry 3 listed again as entry 40: the higher index wins.
  const uint32_t key3 = AbsL(Sym("PredefinedCellList") + 12);
  MemWriteLong(Sym("PredefinedCellList") + 4 * 40, key3);
  Build(key3 >> 16, key3 & 0xFFFF, false);
  const uint32_t o40 = AbsW(Sym("PredefinedCellOffsets") + 80), n40 = (AbsW(Sym("PredefinedCellOffsets") + 82) - o40) / 2;
  EXPECT_EQ(AbsW(kRecord + 122), n40 ? n40 + 1 : 0);
  if (n40) EXPECT_EQ(AbsW(kRecord + 124), AbsW(Sym("PredefinedSubPlaceWords") + o40));
  // A marker with no places.
  int empty = -1;
  for (int i = 0; i < 47 && empty < 0; i++)
    if (AbsW(Sym("PredefinedCellOffsets") + 2 * uint32_t(i)) == AbsW(Sym("PredefinedCellOffsets") + 2 * uint32_t(i) + 2) &&
        AbsW(Sym("PredefinedCellModels") + 2 * uint32_t(i)))
      empty = i;
  ASSERT_GE(empty, 0) << "the content has a marker cell with no places";
  const uint32_t key = AbsL(Sym("PredefinedCellList") + 4 * uint32_t(empty));
  requests.clear();
  Build(key >> 16, key & 0xFFFF, true);
  EXPECT_EQ(AbsW(kRecord + 122), 0u);
  EXPECT_EQ(OfService(kRenderB).size(), 0u);
  ASSERT_EQ(OfService(kRenderBuiltIn).size(), 1u);
  EXPECT_EQ(OfService(kRenderBuiltIn)[0].a[6], kRecord) << "the record in a6";
}

// Drawn generated cells hand the renderer the record and its vertex list.
TEST_F(PlaceRecords, AGeneratedCellIsDrawnWithItsVertexList) {
  const uint32_t x = CellWith(5);
  Build(x, 5420, true);
  ASSERT_EQ(OfService(kRenderB).size(), 1u);
  EXPECT_EQ(OfService(kRenderB)[0].a[6], kRecord);
  EXPECT_EQ(OfService(kRenderB)[0].a[2], kRecord + 250);
  EXPECT_EQ(Regs[A3], kRecord);
}

// A marker within two cells is drawn, at the view position the matrix gives; at $20000 not.
TEST_F(PlaceRecords, MarkersReachJustUnderTwoCells) {
  for (uint32_t i = 0; i < 9; i++) MemWriteWord(kRecord + 2 * i, i % 4 == 0 ? 0x7FFF : 0);
  struct Case {
    int32_t dx, dy;
    bool drawn;
  } cases[] = {{0x1FFFF, 0x1FFFF, true}, {-0x1FFFF, -0x1FFFF, true}, {0x20000, 0, false},
               {0, -0x20000, false},     {0, 0x20000, false},       {-0x20000, 5, false}, {100, -100, true}};
  for (const Case& c : cases) {
    requests.clear();
    SetL(eq::mapX, 0x17180000), SetL(eq::mapY, 0x15240000), SetL(eq::mapViewDistance, 140000);
    SetW(eq::mapOptions, 0x61);
    Regs[D0] = 22, Regs[D3] = 0x17180000 + uint32_t(c.dx), Regs[D4] = 0x15240000 + uint32_t(c.dy), Regs[D5] = 4096;
    Regs[D7] = 321, Regs[A3] = kRecord;
    Call(zt3_sym::DrawMapMarker.addr);
    ASSERT_EQ(OfService(kRenderBuiltIn).size(), c.drawn ? 1u : 0u) << c.dx << "," << c.dy;
    if (!c.drawn) continue;
    EXPECT_EQ(AbsW(kRecord + 90), 22u);
    EXPECT_EQ(AbsW(kRecord + 122), 321u);
    EXPECT_EQ(AbsW(kRecord + 116), 0x61u);
    // The identity matrix (as Q15 32767): the height, map y and map x axes in that order.
    const auto view = [](int32_t v) { return int32_t((int64_t(v >> 2) * 32767 * 2) >> 14) ; };
    (void)view;
    EXPECT_EQ(int32_t(AbsL(kRecord + 28)) - 140000, int32_t((int64_t(int16_t((c.dx >> 2) & 0xFFFF)) * 32767 * 2) >> 14))
        << "the third axis is map x";
    EXPECT_EQ(int32_t(AbsL(kRecord + 24)), int32_t((int64_t(int16_t((c.dy >> 2) & 0xFFFF)) * 32767 * 2) >> 14));
    EXPECT_EQ(int32_t(AbsL(kRecord + 20)), int32_t((int64_t(4096 >> 2) * 32767 * 2) >> 14));
  }
}

}  // namespace
}  // namespace place
