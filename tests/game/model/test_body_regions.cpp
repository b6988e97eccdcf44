// The surface regions of a body: the list read to its end (reference points, boundaries,
// caps, the padding), the cover test of a reference point, the rough coastline's random
// state carried from the object, the same coastline from frame to frame and as the body
// turns, and the node kept within the interpreter's guard line however rough the body.
#include <random>

#include "body_fixture.h"

namespace kt {
namespace {

using namespace body;
using namespace zt3_sym;

// A direction as the compiler writes it: bytes of length 127.
std::vector<uint8_t> Dir(double x, double y, double z) {
  const double l = std::sqrt(x * x + y * y + z * z);
  return {uint8_t(int8_t(std::lround(127 * x / l))), uint8_t(int8_t(std::lround(127 * y / l))),
          uint8_t(int8_t(std::lround(127 * z / l)))};
}
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// An outline region: mask, roughness byte, reference points (direction, reach), boundary
// points given by latitude and longitude (degrees; y up, longitude 0 towards -z, the eye).
std::vector<uint8_t> Region(int mask, int rough, std::vector<std::pair<double, double>> points,
                            std::vector<std::pair<double, double>> refs = {}, int reach = 20) {
  std::vector<uint8_t> b = {uint8_t(mask), uint8_t(int8_t(rough))};
  auto dir = [](double lat, double lon) {
    const double a = lat * M_PI / 180, o = lon * M_PI / 180;
    return Dir(std::cos(a) * std::sin(o), std::sin(a), -std::cos(a) * std::cos(o));
  };
  for (auto [lat, lon] : refs) b = b + dir(lat, lon) + std::vector<uint8_t>{0, uint8_t(reach)};
  for (auto [lat, lon] : points) b = b + dir(lat, lon);
  b.push_back(0);
  return b;
}

class BodyRegions : public Body {
 protected:
  // The body (radius word R at z, lit from the side) with `regions`, drawn in a fresh frame.
  std::vector<Command> Draw(const std::vector<uint8_t>& regions, uint16_t R = 0x2000, int32_t z = 0x5000,
                            std::array<int32_t, 2> xy = {0, 0}) {
    NewFrame();
    SetFW(mLightView, 32512), SetFW(mLightView + 2, 0), SetFW(mLightView + 4, 0);
    body::Stream s;
    s.radius = R;
    s.regions = regions;
    read = RunBody(s, {xy[0], xy[1], z});
    expected = uint32_t(2 * (s.Words().size() - 2) + 4);
    return Commands(BodyNode() + 2);
  }
  // The edges of one mask.
  static std::vector<Command> Masked(const std::vector<Command>& c, int mask) {
    std::vector<Command> out;
    for (const Command& k : c)
      if (k.kind == Kind(SpanEdgeCommandHandler) && k.args.back() == mask)
        out.push_back(k);
    return out;
  }
  void SetSeed(uint32_t seed) { MemWriteLong(kRecord + 118, int(seed)); }
  uint32_t read = 0, expected = 0;
};

const std::vector<std::pair<double, double>> kIsland = {{20, -30}, {25, 10}, {5, 35}, {-20, 20}, {-25, -15}, {-5, -35}};

TEST_F(BodyRegions, TheListIsReadToItsEnd) {
  // An empty list: nothing of the regions' state set, the list's end and pad read.
  std::vector<Command> c = Draw({});
  EXPECT_EQ(read, expected);
  EXPECT_NE(MemReadByte(OpRecord() + fSingleColour), 0);
  EXPECT_EQ(RW(OpRecord(), fBottomMask), 0);
  // Reference points, a boundary, a cap, another region: every byte, and even at the end.
  const std::vector<uint8_t> list =
      Region(4, 0, kIsland, {{0, 0}, {10, 10}}) + std::vector<uint8_t>{0x88, 0, 0x40, 0x81, 20} + Region(12, -3, kIsland);
  for (size_t pad : {size_t(0), size_t(1)}) {
    std::vector<uint8_t> l = list;
    if (pad) l = l + std::vector<uint8_t>{0x84, 0, 0, 0x81, 0};  // a cap of angle 0: one byte more or less of padding
    c = Draw(l);
    EXPECT_EQ(read, expected) << pad;
    EXPECT_EQ(c.back().kind, Kind(SpanDrawShortCommandHandler)) << "the node complete";
  }
  EXPECT_GT(Masked(c, 4).size(), 4u);
  EXPECT_GT(Masked(c, 12).size(), 4u);
  EXPECT_GT(Masked(c, 8).size(), 4u);
  EXPECT_EQ(RW(OpRecord(), fRoughness), 0) << "the light circles are smooth";
  EXPECT_EQ(RW(OpRecord(), fFeatureRadius), int16_t(uint32_t(RW(OpRecord(), fScaledRadius)) * 33472 * 2 >> 16));
}

TEST_F(BodyRegions, ARegionSeenWhollyInsideItsBoundaryCoversTheView) {
  // The eye low over the middle of a continent whose coast lies out of the view: its
  // reference point decides. With a reach the region covers the view (bottomMask 4, one
  // colour); without one it does not.
  const std::vector<std::pair<double, double>> big = {{60, -60}, {60, 60}, {-60, 60}, {-60, -60}};
  const int32_t z = 0x2000 + 0x30;  // just above the surface
  Draw(Region(4, 0, big, {{0, 0}}, 20), 0x2000, z);
  EXPECT_EQ(RW(OpRecord(), fBottomMask), 4);
  EXPECT_TRUE(Masked(Draw(Region(4, 0, big, {{0, 0}}, 20), 0x2000, z), 4).empty()) << "no edge of it in view";
  Draw(Region(4, 0, big, {{0, 0}}, 0), 0x2000, z);
  EXPECT_EQ(RW(OpRecord(), fBottomMask), 0) << "a reach of 0 covers only a point on the view axis";
  Draw(Region(4, 0, big, {{40, 40}}, 20), 0x2000, z);
  EXPECT_EQ(RW(OpRecord(), fBottomMask), 0) << "a reference point far from the view";
  // A small body is never tested: the reference point is read and passed over.
  Draw(Region(4, 0, big, {{0, 0}}, 127), 0x0800, 0x0830);
  EXPECT_EQ(RW(OpRecord(), fBottomMask), 0);
  EXPECT_EQ(read, expected);
}

TEST_F(BodyRegions, AnIslandInViewEndsTheSingleColourMode) {
  // Wholly inside the disc, crossing no limb: its edges are seen, and its own colour with them.
  const std::vector<Command> c = Draw(Region(4, 0, {{10, -10}, {10, 10}, {-10, 10}, {-10, -10}}));
  EXPECT_FALSE(Masked(c, 4).empty());
  EXPECT_EQ(MemReadByte(OpRecord() + fSingleColour), 0);
  EXPECT_NE(c.back().args[0], c.back().args[1]) << "the sea's slot and the land's";
}

TEST_F(BodyRegions, TheCoastlineIsTheObjectsOwn) {
  const std::vector<uint8_t> rough = Region(4, -5, kIsland);
  SetSeed(0x5EED1234);
  const std::vector<Command> a = Masked(Draw(rough), 4), b = Masked(Draw(rough), 4);
  ASSERT_GT(a.size(), 12u) << "rough: many edges";
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); i++) EXPECT_EQ(a[i].args, b[i].args) << "frame after frame the same";
  SetSeed(0x0BADF00D);
  const std::vector<Command> other = Masked(Draw(rough), 4);
  bool same = other.size() == a.size();
  for (size_t i = 0; same && i < a.size(); i++) same = other[i].args == a[i].args;
  EXPECT_FALSE(same) << "another object, another coastline";
  // Smooth: the seed does not matter.
  const std::vector<Command> s1 = Masked(Draw(Region(4, 0, kIsland)), 4);
  SetSeed(0x5EED1234);
  const std::vector<Command> s2 = Masked(Draw(Region(4, 0, kIsland)), 4);
  ASSERT_EQ(s1.size(), s2.size());
  for (size_t i = 0; i < s1.size(); i++) EXPECT_EQ(s1[i].args, s2[i].args);
}

TEST_F(BodyRegions, ABodyTurnedALittleKeepsItsCoastline) {
  // The displacements follow the model's axes and the object's state, not the view: a turn
  // of half a degree moves every point of the coast by about a pixel, while another seed
  // makes another coast.
  const std::vector<uint8_t> rough = Region(4, -7, kIsland);
  auto coast = [&](double yaw, uint32_t seed) {
    int16_t m[9];
    standin::TurnedMatrix(yaw * M_PI / 180, 0, m);
    for (int i = 0; i < 9; i++) SetFW(mMatrix + 2 * i, m[i]);
    SetSeed(seed);
    std::vector<std::pair<int, int>> pts;
    for (const Command& k : Masked(Draw(rough), 4))
      if (k.kind == Kind(SpanEdgeCommandHandler)) pts.push_back({k.args[0], k.args[1]});
    return pts;
  };
  // The mean distance from each point of one coast to the nearest point of the other.
  auto apart = [](const std::vector<std::pair<int, int>>& a, const std::vector<std::pair<int, int>>& b) {
    double sum = 0;
    for (auto [x, y] : a) {
      double best = 1e9;
      for (auto [u, v] : b) best = std::min(best, std::hypot(double(x - u), double(y - v)));
      sum += best;
    }
    return sum / double(a.size());
  };
  const auto base = coast(0, 0x5EED1234), turned = coast(0.5, 0x5EED1234), other = coast(0, 0x13572468);
  ASSERT_GT(base.size(), 12u);
  EXPECT_LT(apart(base, turned), 2.5);
  EXPECT_GT(apart(base, other), 2 * apart(base, turned) + 3);
  for (int i = 0; i < 9; i++) SetFW(mMatrix + 2 * i, kIdentityQ15[i]);
}

TEST_F(BodyRegions, ARoughBodyNearAFullBufferStaysWithinTheGuard) {
  // The finest detail, the wildest coast, many regions and caps, and the day and night with
  // both twilight bands: drawn with only a little room left below the guard line.
  SetW(542, 2);
  std::vector<uint8_t> regions;
  for (int k = 0; k < 6; k++) {
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 12; i++) pts.push_back({40 * std::sin(i * M_PI / 6) + 5 * k - 10, 60 * std::cos(i * M_PI / 6) + 10 * k});
    regions = regions + Region(4 * (1 + k % 3), -8, pts);
  }
  for (int k = 0; k < 8; k++) regions = regions + std::vector<uint8_t>{uint8_t(0x84 + 4 * (k % 3)), uint8_t(20 * k), 40, 0x81, 30};
  auto run = [&](uint32_t room) {
    NewFrame();
    SetFW(mLightView, 23000), SetFW(mLightView + 2, 0), SetFW(mLightView + 4, 23000);
    body::Stream s;
    s.radius = 0x2000;
    s.flags = 0xE000;
    s.regions = regions;
    const uint32_t line = OpRecord() + kRecordSize + 4 - 23912;  // the interpreter's guard line
    const uint32_t start = line - room;
    MemWriteLong(drawNodeAllocPtr.addr, int(start));
    for (uint32_t a = line; a < line + 4096; a += 2) MemWriteWord(a, 0x5A5A);
    MemWriteByte(drawBufferFullFlag.addr, 0);
    RunBody(s, {0, 0, 0x3000});
    for (uint32_t a = line; a < line + 4096; a += 2) EXPECT_EQ(AbsW(a), 0x5A5Au) << "written past the guard line at " << a - line;
    EXPECT_LE(Alloc(), line);
    return std::make_pair(Alloc() - start, MemReadByte(drawBufferFullFlag.addr) != 0);
  };
  const auto [unbounded, fullThen] = run(60000);
  EXPECT_FALSE(fullThen);
  ASSERT_GT(unbounded, 2000u) << "the body needs much room";
  for (uint32_t room : {uint32_t(2000), uint32_t(400), uint32_t(120), uint32_t(98)}) {
    const auto [used, full] = run(room);
    EXPECT_TRUE(full) << room;
    EXPECT_LE(used, room) << room;
    const std::vector<Command> c = Commands(BodyNode() + 2);
    EXPECT_EQ(c.back().kind, Kind(SpanDrawCommandHandler)) << room << ": the node complete, 16 colours";
    EXPECT_EQ(BodyNode() + 2 + [&] {
      uint32_t n = 0;
      for (const Command& k : c) n += 2 + 2 * uint32_t(k.args.size());
      return n;
    }(), Alloc()) << room;
  }
  // Less than the node's outline and completion: no node at all.
  const auto [none, noneFull] = run(97);
  EXPECT_EQ(none, 0u);
  EXPECT_TRUE(noneFull) << "the body dropped for lack of room";
  SetW(542, 0);
}

}  // namespace
}  // namespace kt
