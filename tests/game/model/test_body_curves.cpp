// Curves on the body's sphere: the projection of a surface point and its visibility codes
// (against the definition, for many points), the polyline's edges, splits, rough midpoints,
// crossing searches and its random steps, the limb crossings and the closing of a curve, and
// the circles and caps of the surface.
#include <random>

#include "body_fixture.h"

namespace kt {
namespace {

using namespace body;
using namespace zt3_sym;

// A point as the polyline keeps it.
struct Pt {
  int16_t w[6];
  int16_t code() const { return w[3]; }
  bool operator==(const Pt& o) const { return std::equal(w, w + 6, o.w); }
};

// ProjectVertexToScreen by its definition: v scaled to rho (q read unsigned), placed about
// the centre, faced, and projected with the margin box's codes.
Pt ProjectRefPoint(int16_t vx, int16_t vy, int16_t vz, int16_t rho, const int16_t M[3], const int16_t O[3]) {
  const int16_t v[3] = {vx, vy, vz};
  const uint16_t L0 = SquareRootRef(uint32_t(vx * vx) + uint32_t(vy * vy) + uint32_t(vz * vz)).root;
  if (L0 == 0) return {{vx, vy, vz, 17, vx, vy}};
  uint32_t L = L0;
  int k = 0;
  while (!(L & 0x8000)) L <<= 1, k++;
  const uint32_t q = (uint32_t(uint16_t(rho)) << 16) / L;
  int16_t s[3], p[3], P[3];
  for (int i = 0; i < 3; i++) {
    s[i] = int16_t(uint32_t(int32_t(v[i]) * int32_t(q) << k) >> 16);
    p[i] = int16_t(O[i] + s[i]);
    P[i] = int16_t(M[i] + p[i]);
  }
  const int32_t f = int32_t(uint32_t(P[0] * p[0]) + uint32_t(P[1] * p[1]) + uint32_t(P[2] * p[2]));
  int16_t code;
  if (f < 0) code = -127;
  else if (s[2] < 0) code = 39;
  else return {{s[0], s[1], s[2], 9, s[0], s[1]}};
  if (P[2] <= 0) return {{s[0], s[1], s[2], 17, s[0], s[1]}};
  const Projected pr = ProjectRef(int32_t(uint32_t(uint16_t(P[0])) << 16), int32_t(uint32_t(uint16_t(P[1])) << 16),
                                  int32_t(uint32_t(uint16_t(P[2])) << 16));
  const int16_t x = int16_t(160 + pr.x), y = int16_t(84 - pr.y);
  const bool xOut = uint16_t(x + 80) > 480, yOut = uint16_t(y + 80) > 328;
  if (xOut) code = int16_t(((code & 33) | 64) + (yOut ? 0 : 4));
  else if (yOut) code = int16_t((code & 33) | 66);
  return {{s[0], s[1], s[2], code, x, y}};
}

uint32_t Step(uint32_t g) { return g + (g << 16 | g >> 16); }

class BodyCurves : public Body {
 protected:
  void SetUp() override {
    Body::SetUp();
    Geometry(0x1000, {0, 0, 0x3000});
  }
  // The record's sphere: radius, centre, no offset.
  void Geometry(int16_t radius, std::array<int16_t, 3> centre) {
    SetRW(kRec, fScaledRadius, radius), SetRW(kRec, fCircleRadius, radius);
    for (int i = 0; i < 3; i++) SetRW(kRec, fScaledCentre + 2 * i, centre[size_t(i)]), SetRW(kRec, fCircleCentre + 2 * i, 0);
  }
  Pt Project(int16_t x, int16_t y, int16_t z) {
    Regs[0] = uint16_t(x), Regs[1] = uint16_t(y), Regs[2] = uint16_t(z);
    Regs[6] = 0x6666, Regs[7] = 0x7777, Regs[8] = 0x8888, Regs[9] = 0x9999, Regs[10] = 0xAAAA;
    CallBody(ProjectVertexToScreen);
    EXPECT_EQ(Regs[6], 0x6666u);
    EXPECT_EQ(Regs[7], 0x7777u);
    EXPECT_EQ(Regs[8], 0x8888u);
    EXPECT_EQ(Regs[9], 0x9999u);
    EXPECT_EQ(Regs[10], 0xAAAAu);
    Pt p;
    for (int i = 0; i < 6; i++) p.w[i] = Wd(Regs[uint32_t(i)]);
    return p;
  }
  void SetPoint(int field, const Pt& p) {
    for (int i = 0; i < 6; i++) SetRW(kRec, field + 2 * i, p.w[i]);
  }
  Pt GetPoint(int field) const {
    Pt p;
    for (int i = 0; i < 6; i++) p.w[i] = RW(kRec, field + 2 * i);
    return p;
  }
  // One segment from `q` to `k` (both as given), with budget b and random state g: the
  // commands written, and the checks that hold for every segment.
  std::vector<Command> Segment(const Pt& q, const Pt& k, int b, uint32_t g = 0x12345678, int mask = 8) {
    SetPoint(fPrevious, q);
    SetRW(kRec, fBudget, b);
    SetRW(kRec, fCover, -1);
    const uint32_t out = 0xC4000;
    for (int i = 0; i < 6; i++) Regs[uint32_t(i)] = uint16_t(k.w[i]);
    Regs[8] = g, Regs[9] = out, Regs[10] = uint32_t(mask);
    MemWriteWord(out, 0x7777);
    CallBody(EmitPolylineSegment);
    EXPECT_EQ(Regs[8], Step(g)) << "one random step, however deep the split went";
    EXPECT_EQ(RW(kRec, fBudget), b) << "the budget given back";
    EXPECT_EQ(Regs[10], uint32_t(mask)) << "a2 kept";
    written = Regs[9] - out;
    MemWriteWord(Regs[9], 0x7777);  // an end the decoder stops at
    std::vector<Command> c = Commands(out);
    c.pop_back();
    return c;
  }
  static int Edges(const std::vector<Command>& c) {
    int n = 0;
    for (const Command& k : c) n += k.kind == Kind(SpanEdgeCommandHandler);
    return n;
  }
  uint32_t written = 0;
};

TEST_F(BodyCurves, SurfacePointsProjectAsDefined) {
  // The definition's cases: no length; towards the viewer; away from it.
  Geometry(0x1000, {0, 0, 0x2000});
  EXPECT_EQ(Project(0, 0, 0), (Pt{{0, 0, 0, 17, 0, 0}}));
  EXPECT_EQ(Project(0, 0, -0x100), (Pt{{0, 0, -0x1000, -127, 160, 84}}));
  EXPECT_EQ(Project(0, 0, 0x100), (Pt{{0, 0, 0x1000, 9, 0, 0}}));
  // The point on the eye plane is not projected.
  Geometry(0x1000, {0, 0, 0x1000});
  EXPECT_EQ(Project(0, 0, -0x100).code(), 17);
  // The margin box: a projection at x = -80 keeps its code, at -81 it is outside (and bit 2,
  // y being inside).
  for (int want : {-80, -81, 400, 401}) {
    int16_t px = 0;
    for (int16_t x = -0x3000; x < 0x3000; x++) {
      const Projected p = ProjectRef(int32_t(x) << 16, 0, 0x2000 << 16);
      if (160 + p.x == want) {
        px = x;
        break;
      }
    }
    ASSERT_NE(px, 0) << want;
    Geometry(0x1000, {px, 0, 0x3000});  // P = M + s with s = (0, 0, -$1000) exactly
    const Pt p = Project(0, 0, -0x1000);
    EXPECT_EQ(p.w[4], want);
    EXPECT_EQ(p.code(), want == -80 || want == 400 ? -127 : 69) << want;
  }
  // Many points on many spheres, against the definition.
  std::mt19937 rng(7);
  auto r = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int codes[128] = {};
  for (int i = 0; i < 3000; i++) {
    const int16_t rho = int16_t(r(1, 0x4000));
    const int16_t M[3] = {int16_t(r(-0x3FFF, 0x3FFF)), int16_t(r(-0x3FFF, 0x3FFF)), int16_t(r(-0x1000, 0x3FFF))};
    const int16_t O[3] = {int16_t(r(-rho / 2, rho / 2)), int16_t(r(-rho / 2, rho / 2)), int16_t(r(-rho / 2, rho / 2))};
    SetRW(kRec, fCircleRadius, rho);
    for (int k = 0; k < 3; k++) SetRW(kRec, fScaledCentre + 2 * k, M[k]), SetRW(kRec, fCircleCentre + 2 * k, O[k]);
    const int16_t v[3] = {int16_t(r(-0x4000, 0x4000)), int16_t(r(-0x4000, 0x4000)), int16_t(r(-0x4000, 0x4000))};
    const Pt want = ProjectRefPoint(v[0], v[1], v[2], rho, M, O), got = Project(v[0], v[1], v[2]);
    ASSERT_EQ(got, want) << i;
    codes[want.code() & 127]++;
  }
  for (int c : {-127, 39, 9, 17, 65, 67, 69, 97, 99, 101}) EXPECT_GT(codes[c & 127], 0) << "code " << c << " met";
}

TEST_F(BodyCurves, NearVisiblePointsAreOneEdge) {
  const Pt q = Project(0, 0, -0x1000), k = Project(0x100, 0, -0x1000);
  ASSERT_EQ(q, (Pt{{0, 0, -0x1000, -127, 160, 84}}));
  ASSERT_LT(k.code(), 0);
  const int d = std::abs(q.w[4] - k.w[4]) + std::abs(q.w[5] - k.w[5]);
  ASSERT_LE(d, 40);
  std::vector<Command> c = Segment(q, k, 6);  // threshold 40
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].args, (std::vector<int>{q.w[4], q.w[5], k.w[4], k.w[5], 8}));
  EXPECT_EQ(RW(kRec, fCover), 0) << "an edge clears the cover flag";
  EXPECT_EQ(GetPoint(fPrevious), k);
  // Farther apart than the threshold of the budget: split along the sphere; at budget 0
  // written all the same.
  const Pt far = Project(0x800, 0, -0x1000);
  c = Segment(q, far, 16);
  EXPECT_GT(c.size(), 2u);
  EXPECT_EQ(c.front().args[0], q.w[4]);
  EXPECT_EQ(c.back().args[2], far.w[4]);
  for (size_t i = 1; i < c.size(); i++) EXPECT_EQ(c[i].args[0], c[i - 1].args[2]) << "a chain";
  const Pt left = Project(-0x1800, 0, -0x1000), right = Project(0x1800, 0, -0x1000);
  ASSERT_GT(std::abs(left.w[4] - right.w[4]), 160);
  c = Segment(left, right, 0);
  EXPECT_EQ(c.size(), 1u) << "at budget 0 beyond even its threshold: written, the budget spent";
}

TEST_F(BodyCurves, HiddenPairsAreDroppedOrSplitByTheirCodes) {
  // Both on the far side, both behind the eye: nothing.
  const Pt a = Project(0, 0, 0x100), b = Project(0x80, 0, 0x100);
  ASSERT_EQ(a.code(), 9);
  EXPECT_TRUE(Segment(a, b, 16).empty());
  EXPECT_EQ(GetPoint(fPrevious), b);
  Pt c17 = a, d17 = b;
  c17.w[3] = d17.w[3] = 17;
  EXPECT_TRUE(Segment(c17, d17, 16).empty());
  // Outside the margin box: codes 69 on one side are dropped, on both sides split; 65 only
  // when both x and y signs differ. The split points here are visible, so a split shows as
  // edges.
  // A split of such a pair reaches the visible point between them and records crossings;
  // a pair dropped records nothing.
  auto split = [&](const Pt& q, const Pt& k) {
    SetRW(kRec, fRightDir, 0), SetRW(kRec, fRightCount, 0), SetRW(kRec, fRightRow, -40);
    SetRW(kRec, fLeftDir, 0), SetRW(kRec, fLeftCount, 0), SetRW(kRec, fLeftRow, -40);
    Segment(q, k, 16);
    return RW(kRec, fRightCount) + RW(kRec, fLeftCount) > 0;
  };
  Pt left = Project(0, 0, -0x1000), right = left;
  left.w[3] = right.w[3] = 69, left.w[4] = -300, right.w[4] = 700;
  Pt left2 = left;
  left2.w[4] = -500;
  EXPECT_FALSE(split(left, left2)) << "both left of the box";
  EXPECT_TRUE(split(left, right)) << "one each side";
  Pt ul = left, lr = right;
  ul.w[3] = lr.w[3] = 65, ul.w[5] = -300, lr.w[5] = 400;
  EXPECT_TRUE(split(ul, lr)) << "x and y signs both differ";
  Pt ur = ul;
  ur.w[4] = 700;
  EXPECT_FALSE(split(ul, ur)) << "both above: the y signs agree";
}

TEST_F(BodyCurves, CrossingsAreSearchedTowardsTheChangeOfVisibility) {
  // Visible, then behind the eye plane (code 17 has bit 4): bisected down to the budget's
  // floor, the visible pieces written, the last visible point the leaving crossing.
  // A sphere to the right, reaching behind the eye plane.
  Geometry(0x1000, {0x1000, 0, 0xC00});
  const Pt v = Project(-0xF50, 0, -0x4A0), h = Project(0, 0, -0x1000);
  ASSERT_LT(v.code(), 0);
  ASSERT_EQ(h.code(), 17);
  SetRW(kRec, fLeftRow, -40), SetRW(kRec, fLeftDir, 0), SetRW(kRec, fRightRow, -40), SetRW(kRec, fRightDir, 0);
  std::vector<Command> c = Segment(v, h, 16);
  EXPECT_GT(Edges(c), 1);
  EXPECT_EQ(GetPoint(fPrevious), h) << "the search ends behind the plane, at K";
  EXPECT_EQ(RW(kRec, fLeftDir) + RW(kRec, fRightDir), -1) << "the last visible point a leaving crossing";
  // Visible, then the far side (code 9): split while the budget lasts, no search after it.
  Geometry(0x1000, {0, 0, 0x3000});
  const Pt w = Project(0, 0, -0x1000), f = Project(0, 0x1000, 0x800);
  ASSERT_EQ(f.code(), 9);
  SetRW(kRec, fLeftDir, 0), SetRW(kRec, fRightDir, 0), SetRW(kRec, fLeftRow, -40), SetRW(kRec, fRightRow, -40);
  c = Segment(w, f, 4);
  EXPECT_LE(Edges(c), 3) << "two levels at most";
  EXPECT_EQ(RW(kRec, fLeftDir) + RW(kRec, fRightDir), -1) << "the crossing at the last visible point reached";
  // A rough curve finer than its displacement: as a spent budget.
  SetRW(kRec, fRoughness, 2 * (8 + 16 + 1));  // n = 50 - 14 >= 22 at the first split
  const Pt far = Project(0x800, 0, -0x1000);
  c = Segment(w, far, 16);
  EXPECT_EQ(c.size(), 1u) << "written at once";
  SetRW(kRec, fRoughness, 0);
}

TEST_F(BodyCurves, RoughSplitsFollowTheRandomState) {
  SetRW(kRec, fRoughness, 2 * (-4 + 17 + 1));
  const Pt q = Project(-0x600, 0, -0x1000), k = Project(0x600, 0, -0x1000);
  const std::vector<Command> smooth = [&] {
    SetRW(kRec, fRoughness, 0);
    auto c = Segment(q, k, 16);
    SetRW(kRec, fRoughness, 2 * (-4 + 17 + 1));
    return c;
  }();
  const std::vector<Command> a = Segment(q, k, 16, 0x2468ACE1), b = Segment(q, k, 16, 0x2468ACE1),
                             other = Segment(q, k, 16, 0x13579BDF);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); i++) EXPECT_EQ(a[i].args, b[i].args) << "the same state, the same coastline";
  auto differs = [](const std::vector<Command>& x, const std::vector<Command>& y) {
    if (x.size() != y.size()) return true;
    for (size_t i = 0; i < x.size(); i++)
      if (x[i].args != y[i].args) return true;
    return false;
  };
  EXPECT_TRUE(differs(a, other)) << "another state, another coastline";
  EXPECT_TRUE(differs(a, smooth)) << "displaced";
  SetRW(kRec, fRoughness, 0);
}

TEST_F(BodyCurves, BeginPolylineWritesNothingAndKeepsTheState) {
  Regs[0] = 0x100, Regs[1] = 0, Regs[2] = uint16_t(-0x1000);
  Regs[8] = 0xABCD1234, Regs[9] = 0xC4000, Regs[10] = 12;
  SetRW(kRec, fLeftRow, 5), SetRW(kRec, fLeftDir, 1), SetRW(kRec, fLeftCount, 3);
  SetRW(kRec, fRightRow, 7), SetRW(kRec, fRightDir, -1), SetRW(kRec, fRightCount, 2);
  CallBody(BeginPolyline);
  EXPECT_EQ(Regs[8], 0xABCD1234u);
  EXPECT_EQ(Regs[9], 0xC4000u);
  EXPECT_EQ(Regs[10], 12u);
  EXPECT_EQ(ReadWords(kRec + fLeftRow, 6), (std::vector<int>{-40, 0, 0, -40, 0, 0}));
  EXPECT_EQ(GetPoint(fPrevious), GetPoint(fFirst));
  EXPECT_EQ(GetPoint(fFirst), Project(0x100, 0, -0x1000));
}

class BodyCrossings : public BodyCurves {
 protected:
  void Reset() {
    SetRW(kRec, fLeftRow, -40), SetRW(kRec, fRightRow, -40);
    for (int f : {fLeftDir, fLeftCount, fRightDir, fRightCount, fBelowX}) SetRW(kRec, f, 0);
    SetRW(kRec, fCircleCentre, 0);
  }
  // A crossing at (x, y) entering (+1) or leaving (-1); d0 the direction's x. Out: the bytes
  // written.
  uint32_t Cross(int x, int y, int dir, int dx = 0) {
    Regs[0] = uint16_t(dx), Regs[1] = uint16_t(dir), Regs[4] = uint16_t(x), Regs[5] = uint16_t(y);
    Regs[9] = 0xC5000, Regs[10] = 16;
    CallBody(RecordLimbCrossing);
    return Regs[9] - 0xC5000;
  }
  std::vector<int> Left() const { return ReadWords(kRec + fLeftRow, 3); }
  std::vector<int> Right() const { return ReadWords(kRec + fRightRow, 3); }
};

TEST_F(BodyCrossings, LeftCrossingsToggleTheRowsAboveThem) {
  Reset();
  EXPECT_EQ(Cross(-5, 0, 1), 0u) << "row 0: no row above it to toggle";
  EXPECT_EQ(Left(), (std::vector<int>{-40, 0, 0}));
  EXPECT_EQ(Cross(-5, 50, -1), 6u);
  EXPECT_EQ(ReadWords(0xC5000, 3), (std::vector<int>{Kind(SpanToggleCommandHandler), 49, 16}));
  EXPECT_EQ(Left(), (std::vector<int>{49, -1, 1}));
  EXPECT_EQ(Cross(-5, 30, 1), 6u) << "written though it is not the lowest";
  EXPECT_EQ(Left(), (std::vector<int>{49, -1, 1}));
  EXPECT_EQ(Cross(-5, 50, 1), 6u);
  EXPECT_EQ(Left(), (std::vector<int>{49, 1, 2})) << "an entering one replaces a leaving one of its row";
  Cross(-5, 50, -1);
  EXPECT_EQ(Left(), (std::vector<int>{49, 1, 2})) << "never the reverse";
  // On the view the side is that of the direction from the centre.
  Reset();
  EXPECT_EQ(Cross(100, 60, 1, -5), 6u) << "left of the centre";
  EXPECT_EQ(Cross(319, 60, 1, 5), 0u) << "x = 319 right of the centre: the right side, nothing written";
  EXPECT_EQ(Right(), (std::vector<int>{60, 1, 1}));
  SetRW(kRec, fCircleCentre, -10);
  EXPECT_EQ(Cross(200, 70, -1, 5), 6u) << "the circle's centre offset counts";
}

TEST_F(BodyCrossings, RightAndBelowKeepTheLowest) {
  Reset();
  Cross(400, 60, 1);
  Cross(400, 40, -1);
  EXPECT_EQ(Right(), (std::vector<int>{60, 1, 1}));
  Cross(400, 60, -1);
  EXPECT_EQ(Right(), (std::vector<int>{60, -1, 2})) << "a leaving one replaces an entering one";
  Cross(400, 60, 1);
  EXPECT_EQ(Right(), (std::vector<int>{60, -1, 2}));
  // Below the view: the row 168 and the leftmost x decide, whatever came before.
  EXPECT_EQ(Cross(200, 170, 1), 0u);
  EXPECT_EQ(Right(), (std::vector<int>{168, 1, 3}));
  EXPECT_EQ(RW(kRec, fBelowX), 200);
  Cross(250, 180, -1);
  EXPECT_EQ(Right(), (std::vector<int>{168, 1, 3})) << "farther right: not recorded";
  Cross(200, 190, -1);
  EXPECT_EQ(Right(), (std::vector<int>{168, -1, 4})) << "leaving replaces entering at the same x";
  Cross(120, 171, 1);
  EXPECT_EQ(Right(), (std::vector<int>{168, 1, 5}));
  EXPECT_EQ(RW(kRec, fBelowX), 120);
  Cross(300, 100, -1);
  EXPECT_EQ(Right(), (std::vector<int>{168, 1, 5})) << "on screen no longer counts";
}

TEST_F(BodyCrossings, ClosingSettlesTheAreaAndTheColourMode) {
  // The curve's points both on the far side, so that closing writes nothing itself.
  const Pt far = Project(0, 0, 0x100);
  auto close = [&](int light) {
    SetPoint(fFirst, far), SetPoint(fPrevious, far);
    SetRW(kRec, fLightCircles, light);
    Regs[8] = 0x11112222, Regs[9] = 0xC5000, Regs[10] = 16;
    CallBody(ClosePolyline);
    EXPECT_EQ(Regs[8], Step(0x11112222)) << "one step";
  };
  auto state = [&] { return std::make_pair(int(RW(kRec, fBottomMask)), int(uint8_t(MemReadByte(kRec + fSingleColour)))); };
  const struct {
    int leftDir, leftCount, rightDir, rightCount, light, cover;
    int toggles, single;
  } cases[] = {
      {1, 1, 0, 0, 0, 0, 0, 0},     // left entering: the mode ends
      {-1, 1, 0, 0, 0, 0, 1, 0},    // left leaving, odd count: the corner inside
      {-1, 2, 0, 0, 0, 0, 0, 0},    // even count: outside
      {-1, 2, 0, 0, -1, 0, 1, 0},   // a light circle: inside whatever the count
      {1, 2, -1, 1, 0, 0, 0, 0},    // the left record wins over the right
      {0, 0, -1, 1, 0, 0, 0, 0},    // right leaving
      {0, 0, 1, 1, 0, 0, 1, 0},     // right entering, odd
      {0, 0, 1, 2, 0, 0, 0, 0},     // even
      {0, 0, 1, 2, -1, 0, 1, 0},    // a light circle
      {0, 0, 0, 0, 0, -1, 1, 0xFF}, // no crossing, covering: toggled, the mode kept
      {0, 0, 0, 0, 0, 0, 0, 0xFF},  // neither
  };
  for (const auto& c : cases) {
    SetRW(kRec, fLeftDir, c.leftDir), SetRW(kRec, fLeftCount, c.leftCount);
    SetRW(kRec, fRightDir, c.rightDir), SetRW(kRec, fRightCount, c.rightCount);
    SetRW(kRec, fCover, c.cover), SetRW(kRec, fBottomMask, 4);
    MemWriteByte(kRec + fSingleColour, 0xFF);
    MemWriteLong(kRec + fCurveStart, 0xC5000);
    close(c.light);
    EXPECT_EQ(state(), std::make_pair(c.toggles ? 4 ^ 16 : 4, c.single))
        << c.leftDir << " " << c.leftCount << " " << c.rightDir << " " << c.rightCount << " light " << c.light;
  }
  // A curve that wrote edges but crossed nothing is seen: the single-colour mode ends (else
  // the region would take its surroundings' colour and vanish).
  SetRW(kRec, fLeftDir, 0), SetRW(kRec, fRightDir, 0), SetRW(kRec, fCover, 0);
  MemWriteByte(kRec + fSingleColour, 0xFF);
  MemWriteLong(kRec + fCurveStart, 0xC5000 - 12);
  close(0);
  EXPECT_EQ(uint8_t(MemReadByte(kRec + fSingleColour)), 0);
}

// ---- Circles and caps, through the opcode's region list.

class BodyCaps : public Body {
 protected:
  // A body of radius word R at (0, 0, z) lit from the side, with the region list `regions`.
  std::vector<Command> Draw(std::vector<uint8_t> regions, uint16_t R = 0x2000, int32_t z = 0x5000, uint16_t flags = 0) {
    NewFrame();
    SetFW(mLightView, 32512), SetFW(mLightView + 2, 0), SetFW(mLightView + 4, 0);
    body::Stream s;
    s.radius = R;
    s.flags = flags;
    s.regions = regions;
    read = RunBody(s, {0, 0, z});
    std::vector<Command> c = Commands(BodyNode() + 2);
    return std::vector<Command>(c.begin() + 2, c.end() - 1);  // between the outline and the draw
  }
  uint32_t read = 0;
};

TEST_F(BodyCaps, ACapIsACircleAboutItsDirection) {
  const std::vector<Command> none = Draw({});
  // Angle byte 0: nothing drawn, the record's four bytes read all the same.
  std::vector<Command> c = Draw({0x84, 0, 0, 0x81, 0});
  EXPECT_TRUE(c.empty());
  const uint32_t plain = [&] {
    Draw({});
    return read;
  }();
  Draw({0x84, 0, 0, 0x81, 0, 0});  // the cap and a second end byte: the list ends at the first
  EXPECT_EQ(read, plain + 4) << "the cap's four bytes";
  // A cap facing the eye: its edges carry its mask.
  c = Draw({0x88, 0, 0, 0x81, 40});
  ASSERT_GT(c.size(), 8u);
  for (const Command& k : c) EXPECT_EQ(k.args.back(), 8);
  // The opposite cap too (bit 6): the same as two caps, the opposite one first.
  const std::vector<Command> both = Draw({0xC8, 0x30, 0, 0x81, 40});
  const std::vector<Command> two = Draw({0x88, uint8_t(-0x30), 0, 0x7F, 40, 0x88, 0x30, 0, 0x81, 40});
  ASSERT_EQ(both.size(), two.size());
  for (size_t i = 0; i < both.size(); i++) EXPECT_EQ(both[i].args, two[i].args) << i;
  // Mask byte -128: the cap's edges carry mask 0, the outline's (the compiler refuses it).
  c = Draw({0x80, 0, 0, 0x81, 40});
  ASSERT_FALSE(c.empty());
  EXPECT_EQ(c[0].args.back(), 0);
}

TEST_F(BodyCaps, CapsBelowARadiusOf100AreNotDrawn) {
  // r = Q15(featureRadius, sin(A x 64)): find the scaled radius that gives r = 100 and 99.
  const int A = 24;
  const int16_t s = SineRef(uint16_t(A * 64));
  for (int want : {100, 99}) {
    int R = 0;
    for (int r = 0x200; r < 0x4000 && !R; r++) {
      const int16_t fr = int16_t(uint32_t(r) * 33472 * 2 >> 16);
      if (Q15(fr, s) == want) R = r;
    }
    ASSERT_NE(R, 0) << want;
    const std::vector<Command> c = Draw({0x84, 0, 0, 0x81, uint8_t(A)}, uint16_t(R), 2 * R);
    EXPECT_EQ(RW(OpRecord(), fScaledRadius), R);
    if (want == 100) EXPECT_FALSE(c.empty()) << "r = 100 is drawn";
    else EXPECT_TRUE(c.empty()) << "r = 99 is not";
  }
}

TEST_F(BodyCurves, CapsUpTo45DegreesOnLargeBodiesTakeTheDistanceTest) {
  // A circle wholly behind the eye plane, so that only its cover flag decides: the eye on the
  // area's side of its plane (the facing test's yes), the point 512 in front of the eye far
  // from the circle's centre (the distance test's no).
  auto cover = [&](int16_t radius, int16_t r, int16_t h) {
    Geometry(radius, {0, 0, -0x3000});
    SetRW(kRec, fBottomMask, 0), SetRW(kRec, fLightCircles, 0), SetRW(kRec, fRoughness, 0);
    Regs[0] = 0, Regs[1] = 0, Regs[2] = uint16_t(-0x7FFF);
    Regs[3] = uint16_t(r), Regs[4] = uint16_t(h), Regs[7] = 0xFF84;
    Regs[8] = 0x12345678, Regs[9] = 0xC6000;
    CallBody(EmitSphereCircle);
    EXPECT_EQ(Regs[9], 0xC6000u) << "no edge";
    EXPECT_EQ(Regs[10], 4u) << "the mask";
    return RW(kRec, fBottomMask) != 0;
  };
  EXPECT_FALSE(cover(0x2000, 0x1000, 0x1000)) << "r = h: the distance test";
  EXPECT_TRUE(cover(0x2000, 0x1001, 0x1000)) << "r > h: the facing test";
  EXPECT_FALSE(cover(0x0800, 0x0400, 0x0500)) << "a small body, r below h: never";
  EXPECT_TRUE(cover(0x0800, 0x0600, 0x0500));
}

TEST_F(BodyCaps, TheTerminatorCoversTheViewWhenTheLightFacesTheCentre) {
  // Lit from behind the eye the visible face is day; lit towards the eye it is night: the
  // terminator is hidden in both, and only its cover flag decides.
  for (int lz : {32512, -32512}) {
    NewFrame();
    SetFW(mLightView, 0), SetFW(mLightView + 2, 0), SetFW(mLightView + 4, lz);
    body::Stream s;
    s.flags = 0x8000;
    RunBody(s, {0, 0, 0x5000});
    EXPECT_EQ(RW(OpRecord(), fBottomMask), lz > 0 ? 32 : 0) << lz;
  }
}

TEST_F(BodyCaps, WideCapsSeenFromNearTheSurfaceStayOnTheirCircle) {
  // The eye 3% of the radius above the surface of a body whose scaled radius is $4000,
  // looking 30 degrees below the horizon; a cap of 80 or 89 degrees whose circle crosses the
  // ground 3 or 4 degrees ahead. On the feature sphere (1.0215 x the radius) such a circle
  // would be wider than $4000, which the polyline cannot scale to: it is held at $4000, and
  // every point of its edges lies on that circle as the definition projects it.
  const double kPi = 3.14159265358979323846, D = 0x4000 * 1.03, beta = 30 * kPi / 180;
  const double C[3] = {0, -D * std::cos(beta), D * std::sin(beta)};
  const double up[3] = {0, std::cos(beta), -std::sin(beta)}, ahead[3] = {0, std::sin(beta), std::cos(beta)};
  struct Case {
    int angleByte, groundDegrees;
  } cases[] = {{228, 3}, {228, 4}, {253, 3}, {253, 4}};  // 80.2 and 88.9 degrees
  for (const Case& k : cases) {
    const double t = k.angleByte * 64 * 2 * kPi / 65536 + k.groundDegrees * kPi / 180;
    int8_t d[3];
    for (int i = 0; i < 3; i++) d[i] = int8_t(std::lround(127 * (up[i] * std::cos(t) + ahead[i] * std::sin(t))));
    NewFrame();
    SetFW(mLightView, 32512), SetFW(mLightView + 2, 0), SetFW(mLightView + 4, 0);
    body::Stream s;
    s.regions = {0x88, uint8_t(d[0]), uint8_t(d[1]), uint8_t(d[2]), uint8_t(k.angleByte)};
    RunBody(s, {0, int32_t(std::lround(C[1])), int32_t(std::lround(C[2]))});
    const uint32_t rec = OpRecord();
    ASSERT_EQ(RW(rec, fScaledRadius), 0x4000);
    const int16_t r = Q15(RW(rec, fFeatureRadius), SineRef(uint16_t(k.angleByte * 64)));
    ASSERT_GT(r, 0x4000) << "the cap is wider than the polyline's circles";
    EXPECT_EQ(RW(rec, fCircleRadius), 0x4000);
    // The circle: about d, its centre the record's offset, radius $4000, the points placed and
    // projected in full precision.
    const double len = std::sqrt(double(d[1]) * d[1] + double(d[2]) * d[2]);
    const double u[3] = {1, 0, 0}, w[3] = {0, d[2] / len, -d[1] / len};
    std::vector<std::pair<double, double>> circle;
    for (int n = 0; n < 100000; n++) {
      const double ph = 2 * kPi * n / 100000;
      int32_t P[3];
      for (int i = 0; i < 3; i++)
        P[i] = int32_t(std::lround(65536 * (RW(rec, fScaledCentre + 2 * i) + RW(rec, fCircleCentre + 2 * i) +
                                            0x4000 * (std::cos(ph) * u[i] + std::sin(ph) * w[i]))));
      if (P[2] < 65536) continue;
      const Projected p = ProjectRef(P[0], P[1], P[2]);
      circle.push_back({160 + p.x, 84 - p.y});
    }
    int inside = 0;
    double farthest = 0;
    for (const Command& e : Commands(BodyNode() + 2)) {
      if (e.kind != Kind(SpanEdgeCommandHandler)) continue;
      for (size_t j = 0; j < 4; j += 2) {
        const int x = e.args[j], y = e.args[j + 1];
        if (x <= -80 || x >= 400 || y <= -80 || y >= 248) continue;  // at the margin box: a crossing
        double nearest = 1e9;
        for (auto [px, py] : circle) nearest = std::min(nearest, std::hypot(px - x, py - y));
        farthest = std::max(farthest, nearest);
        inside++;
      }
    }
    EXPECT_GT(inside, 12) << "cap " << k.angleByte << " ahead " << k.groundDegrees << ": the circle is in view";
    EXPECT_LE(farthest, 3) << "cap " << k.angleByte << " ahead " << k.groundDegrees << ": pixels off the circle";
  }
}

}  // namespace
}  // namespace kt
