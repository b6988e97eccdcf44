// The map screen's view: the camera's matrix and the cells' view positions, the nine cells in
// their order, the pick of the destination and the markers.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "modules/place_map/screen_fixture.h"

namespace place {
namespace {

class ScreenView : public MapScreen {
 protected:
  // AnglesToMatrixA's matrix for the two angles, rearranged as the view uses it.
  std::array<int16_t, 9> ViewMatrix(uint16_t first, uint16_t second) {
    constexpr uint32_t kScratch = 0xA0000;
    Regs[D0] = first, Regs[D1] = second, Regs[A1] = kScratch;
    Run(zt3_sym::ServiceJumpTable.addr + 6 * 91);
    int16_t m[9];
    for (int i = 0; i < 9; i++) m[i] = int16_t(AbsW(kScratch + 2 * uint32_t(i)));
    return {m[7], m[1], m[4], m[6], m[0], m[3], m[8], m[2], m[5]};
  }
  // MatrixTransposeTimesVector of (0, vy, vx), shifted.
  static std::array<int32_t, 3> Times(const std::array<int16_t, 9>& M, int vy, int vx, int shift) {
    std::array<int32_t, 3> out{};
    for (int i = 0; i < 3; i++) out[size_t(i)] = int32_t(2 * (M[size_t(3 + i)] * vy + M[size_t(6 + i)] * vx)) >> shift;
    return out;
  }
  // A block of 3 x 3 generated cells that all have places.
  static std::pair<uint32_t, uint32_t> DenseBlock() {
    for (uint32_t y = 5500; y < 5700; y += 3)
      for (uint32_t x = 6000; x < 6300; x += 3) {
        bool ok = true;
        for (int dy = -1; dy <= 1 && ok; dy++)
          for (int dx = -1; dx <= 1 && ok; dx++)
            ok = PredefinedIndex(x + uint32_t(dx), y + uint32_t(dy)) < 0 && !RefPlaces(x + uint32_t(dx), y + uint32_t(dy)).empty();
        if (ok) return {x, y};
      }
    ADD_FAILURE() << "no dense block";
    return {0, 0};
  }
  // The map position's low words that put the pick's point at (py, px) in 1/128 cell.
  static uint32_t Low(int p) { return uint32_t((2 * p + 128) & 0xFF) << 8; }
  static int Distance(const SubPlace& s, int py, int px) {
    const int dy = std::abs(int8_t(s.y - py)), dx = std::abs(int8_t(s.x - px));
    return (dy + dx) & 255;
  }
  void PickAt(uint32_t x, uint32_t y, int py, int px) {
    SetL(eq::mapX, x << 16 | Low(px));
    SetL(eq::mapY, y << 16 | Low(py));
    SetB(eq::mapRefreshFlag, 0xFF);
    Frame();
  }
};

// The matrix the pointer's motion gives, rearranged; V0 from the fraction of the cell, and
// the nine cells in their order at V0 and the steps Vx and Vy.
TEST_F(ScreenView, NineCellsInTheirOrderAtTheirViewPositions) {
  const auto [cx, cy] = DenseBlock();
  struct Case {
    int16_t horizontal, vertical;
    uint16_t fx, fy;
  } cases[] = {{0, 0, 0x8000, 0x8000}, {5, -3, 0x1234, 0xC000}, {-200, 77, 0xFFFF, 0x0000}};
  for (const Case& c : cases) {
    renders.clear();
    MapOn(cx, cy);
    SetL(eq::mapX, cx << 16 | c.fx), SetL(eq::mapY, cy << 16 | c.fy);
    SetW(eq::mouseMotion, uint16_t(c.horizontal)), SetW(eq::mouseMotion + 2, uint16_t(c.vertical));
    Frame();
    const auto M = ViewMatrix(uint16_t(c.vertical * 128), uint16_t(c.horizontal * 128));
    const int fy = -int16_t(int16_t(c.fy - 0x8000) >> 1), fx = -int16_t(int16_t(c.fx - 0x8000) >> 1);
    const auto V0 = Times(M, int16_t(fy), int16_t(fx), 15), Vx = Times(M, 0, 0x4000, 14), Vy = Times(M, 0x4000, 0, 14);
    const auto cursor = Models(8);
    ASSERT_EQ(cursor.size(), 1u) << "option bit 0: the centre cursor";
    for (int i = 0; i < 9; i++) EXPECT_EQ(cursor[0].matrix[i], M[size_t(i)]) << "matrix word " << i;
    EXPECT_EQ(int32_t(cursor[0].x), V0[0]);
    EXPECT_EQ(int32_t(cursor[0].y), V0[1]);
    EXPECT_EQ(int32_t(cursor[0].z), V0[2] + 140000);
    const int order[9][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 9u);
    for (int k = 0; k < 9; k++) {
      const int dx = order[k][0], dy = order[k][1];
      EXPECT_EQ(cells[size_t(k)].cellKey, (cx + uint32_t(dx)) << 16 | (cy + uint32_t(dy))) << "cell " << k;
      EXPECT_EQ(int32_t(cells[size_t(k)].x), V0[0] + dx * Vx[0] + dy * Vy[0]) << "cell " << k;
      EXPECT_EQ(int32_t(cells[size_t(k)].y), V0[1] + dx * Vx[1] + dy * Vy[1]) << "cell " << k;
      EXPECT_EQ(int32_t(cells[size_t(k)].z), V0[2] + dx * Vx[2] + dy * Vy[2] + 140000) << "cell " << k;
    }
    EXPECT_EQ(L(eq::mapX), cx << 16 | c.fx) << "the cell back";
    EXPECT_EQ(L(eq::mapY), cy << 16 | c.fy);
    EXPECT_TRUE(W(eq::mapOptions) & 0x8000) << "records drawn as built";
  }
  // Option bit 0 clear: no cursor. At the map's corners the cells off the map are empty.
  for (auto [x, y] : {std::pair{0u, 0u}, {8191u, 8191u}}) {
    renders.clear();
    MapOn(x, y);
    SetW(eq::mapOptions, 96);
    Frame();
    EXPECT_TRUE(Models(8).empty());
    EXPECT_TRUE(Cells().empty()) << x;
    EXPECT_EQ(W(eq::mapX), x);
    EXPECT_EQ(W(eq::mapY), y);
  }
}

// A place at dx + dy = 31 is picked, at 32 not; the panel shows a new pick only.
TEST_F(ScreenView, PickWithinAQuarterCell) {
  const uint32_t y = 5420, x = CellWith(1, y);
  const SubPlace p = RefPlaces(x, y)[0];
  const int px31 = p.x - 31 >= -64 ? p.x - 31 : p.x + 31, px32 = p.x - 32 >= -64 ? p.x - 32 : p.x + 32;
  MapOn(x, y);
  PickAt(x, y, p.y, px31);
  ASSERT_EQ(B(eq::JumpDestinationSet) & 0x80, 0x80u) << "31: picked";
  EXPECT_EQ(L(eq::destinationPosition), PosX(x, p));
  EXPECT_EQ(L(eq::destinationPosition + 4), PosY(y, p));
  EXPECT_EQ(L(eq::destinationPosition + 8), PosZ(p));
  EXPECT_EQ(L(eq::destinationPlaceId), PlaceId(x, y, 0));
  EXPECT_EQ(OfModule(4).size(), 1u) << "the panel page opened";
  // Again with the same place nearest: nothing new.
  requests.clear();
  PickAt(x, y, p.y, p.x);
  EXPECT_TRUE(OfModule(4).empty()) << "the same place: no new selection";
  EXPECT_EQ(B(eq::JumpDestinationSet) & 0x80, 0x80u);
  // Without a refresh the destination stays, whatever is near.
  requests.clear();
  SetL(eq::mapX, x << 16 | Low(px32));
  SetB(eq::mapRefreshFlag, 0);
  Frame();
  EXPECT_EQ(B(eq::JumpDestinationSet) & 0x80, 0x80u);
  EXPECT_TRUE(OfModule(4).empty());
  // 32: nothing near, the destination dropped and the panel given up.
  PickAt(x, y, p.y, px32);
  EXPECT_EQ(B(eq::JumpDestinationSet), 0u);
  ASSERT_EQ(OfModule(4).size(), 1u);
  EXPECT_EQ(OfModule(4)[0].d[0] & 0xFFFF, 0u);
  // An empty cell drops it too.
  SetB(eq::JumpDestinationSet, 0x80);
  requests.clear();
  PickAt(20, 20, 0, 0);
  EXPECT_EQ(B(eq::JumpDestinationSet), 0u);
  EXPECT_EQ(OfModule(4).size(), 1u);
}

// Two places at the same least distance: the lower sub-place wins.
TEST_F(ScreenView, ATieGoesToTheLowerSubPlace) {
  const uint32_t y = 5420;
  for (uint32_t x = 5000; x < 6000; x++) {
    if (PredefinedIndex(x, y) >= 0) continue;
    const auto places = RefPlaces(x, y);
    if (places.size() < 2) continue;
    for (int py = -64; py < 64; py++)
      for (int px = -64; px < 64; px++) {
        int best = 32, first = -1, ties = 0;
        for (size_t s = 0; s < places.size(); s++) {
          const int d = Distance(places[s], py, px);
          if (d < best) best = d, first = int(s), ties = 0;
          else if (d == best && first >= 0) ties++;
        }
        if (first < 0 || !ties) continue;
        const SubPlace& p = places[size_t(first)];
        MapOn(x, y);
        PickAt(x, y, py, px);
        ASSERT_EQ(B(eq::JumpDestinationSet) & 0x80, 0x80u);
        EXPECT_EQ(L(eq::destinationPlaceId), PlaceId(x, y, uint32_t(first))) << x << " " << py << " " << px;
        EXPECT_EQ(L(eq::destinationPosition), PosX(x, p));
        return;
      }
  }
  ADD_FAILURE() << "no tie found";
}

// The player's marker carries the jump range's circle (range x 20, or the largest from 3200);
// the destination's the same parameter.
TEST_F(ScreenView, MarkersAndTheJumpRangeParameter) {
  for (auto [range, param] : {std::pair{3199u, 63980u}, {3200u, 0xFFFFu}, {0u, 0u}, {10u, 200u}}) {
    renders.clear();
    MapOn(20, 20);
    SetW(eq::JumpRange, range);
    SetPlayer(20 << 16 | 0x8000, 20 << 16 | 0x8000, 0);
    SetDestination(21 << 16, 20 << 16, 0);
    SetB(eq::JumpDestinationSet, 0x80);
    Frame();
    const auto player = Models(24), dest = Models(22);
    ASSERT_EQ(player.size(), 1u) << range;
    EXPECT_EQ(player[0].param, param) << range;
    EXPECT_EQ(player[0].options, W(eq::mapOptions)) << "the options for the circle";
    ASSERT_EQ(dest.size(), 1u);
    EXPECT_EQ(dest[0].param, param);
  }
  // Out of reach (two cells away), and no destination: no markers.
  renders.clear();
  MapOn(20, 20);
  SetPlayer(22 << 16 | 0x8000, 20 << 16, 0);
  SetB(eq::JumpDestinationSet, 0);
  Frame();
  EXPECT_TRUE(Models(24).empty());
  EXPECT_TRUE(Models(22).empty());
}

}  // namespace
}  // namespace place
