// The body opcode's entry, geometry and exits: the work record against the geometry worked
// from the definitions (body_fixture.h) for many bodies, the common scale and its edge
// cases, the nearness classes, the rejected bodies and where the byte code resumes, the
// choice of outline, and the mended faults (a radius word with bit 15, a coordinate of
// -2^31, the radius near the surface across a power of two).
#include <functional>
#include <random>

#include "body_fixture.h"

namespace kt {
namespace {

using namespace body;
using zt3_sym::DrawSphereBodyOp;

class BodyGeometry : public Body {
 protected:
  // The record's geometry fields against the reference.
  void ExpectGeometry(const Geometry& g, const std::string& what) {
    const uint32_t r = OpRecord();
    EXPECT_EQ(RF(r, fCentreX), g.centre[0]) << what;
    EXPECT_EQ(RF(r, fCentreY), g.centre[1]) << what;
    EXPECT_EQ(RF(r, fCentreZ), g.centre[2]) << what;
    EXPECT_EQ(RF(r, fRadius), g.radius) << what;
    EXPECT_EQ(RF(r, fRho), g.rho) << what;
    EXPECT_EQ(RF(r, fDepthTerm), g.depthTerm) << what;
    EXPECT_EQ(RF(r, fTangent), g.tangent) << what;
    EXPECT_EQ(RL(r, fDepthSq), g.depthSq) << what;
    EXPECT_EQ(RL(r, fRadiusSq), g.radiusSq) << what;
    EXPECT_EQ(RW(r, fCos), g.cosine) << what;
    EXPECT_EQ(RW(r, fSin), g.sine) << what;
    EXPECT_EQ(RW(r, fArcDepth), g.arcDepth) << what;
    EXPECT_EQ(RW(r, fNearness), g.nearness) << what;
    EXPECT_EQ(RW(r, fScaledRadius), g.scaledRadius) << what;
    EXPECT_EQ(RW(r, fScaleShift), g.scaleShift) << what;
    for (int i = 0; i < 3; i++) EXPECT_EQ(RW(r, fScaledCentre + 2 * i), g.scaledCentre[i]) << what << " centre " << i;
  }
  // A body of radius word R at (x, y, z), run; true when its node was opened.
  bool Draw(int32_t x, int32_t y, int32_t z, uint16_t R, body::Stream s = {}) {
    NewFrame();
    s.radius = R;
    const uint32_t before = Alloc();
    const uint32_t read = RunBody(s, {x, y, z});
    const bool drawn = Alloc() != before;
    if (!drawn) EXPECT_EQ(read, 4 + 2 * (s.Words().size() - 2)) << "not drawn: resumed 2N bytes after the long";
    return drawn;
  }
};

TEST_F(BodyGeometry, TheRecordHoldsTheGeometryOfItsDefinition) {
  std::mt19937 rng(99);
  auto between = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
  int drawn = 0, near = 0;
  for (int i = 0; i < 400; i++) {
    const uint16_t R = uint16_t(between(1, 0x7FFF));
    const int scale = int(between(0, 24));
    const int32_t z = int32_t(between(-(int64_t(R) << 3), 1) + (int64_t(R) << scale) / 64 * between(1, 300));
    const int32_t x = int32_t(between(-(1 << 30), 1 << 30) >> between(0, 30));
    const int32_t y = int32_t(between(-(1 << 30), 1 << 30) >> between(0, 30));
    // The radius word stands for R x 2^(scale - 8) view units: drawExponent = scale.
    SetFW(mScale, scale);
    const Geometry g = GeometryRef(x, y, z, R, scale);
    const bool opened = Draw(x, y, z, R);
    const std::string what = "body " + std::to_string(i) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                             std::to_string(z) + ") R " + std::to_string(R) + " e " + std::to_string(scale);
    if (!g.drawn) {
      EXPECT_FALSE(opened) << what;
      continue;
    }
    ExpectGeometry(g, what);
    drawn++;
    near += g.nearness == 16;
    EXPECT_EQ(opened, OutlineRef(g).way != Outline::OffView) << what;
  }
  EXPECT_GT(drawn, 150);
  EXPECT_GT(near, 10);
}

TEST_F(BodyGeometry, TheScaleIsTheLeastShiftThatBringsEachCoordinateBelow4000) {
  const struct {
    int axis;
    int32_t value;
    int s;
  } cases[] = {{2, 0x3FFF, 0}, {2, 0x4000, 1}, {2, 0x7FFF, 1}, {2, 0x8000, 2}, {0, -0x4000, 1},
               {0, -0x3FFF, 0}, {1, 0x4000, 1}, {1, -0x8001, 2}, {0, 0x1FFFFF, 7}};
  for (const auto& c : cases) {
    int32_t v[3] = {0, 0, 0x3000};
    v[c.axis] = c.value;
    Draw(v[0], v[1], v[2], 0x100);
    const uint32_t r = OpRecord();
    EXPECT_EQ(RW(r, fScaleShift), 31 + c.s - RW(r, fRadius + 2)) << c.value << " on axis " << c.axis;
    for (int i = 0; i < 3; i++) EXPECT_EQ(RW(r, fScaledCentre + 2 * i), int16_t(AsrL(v[i], c.s))) << c.value;
  }
  // -2^31 is reduced like any other coordinate (a magnitude, unsigned): the body lies where
  // it is, not at the view centre.
  const Geometry g = GeometryRef(INT32_MIN, 0, 0x40000000, 0x7000, 20);
  SetFW(mScale, 20);
  Draw(INT32_MIN, 0, 0x40000000, 0x7000);
  ASSERT_TRUE(g.drawn);
  ExpectGeometry(g, "x = -2^31");
  EXPECT_EQ(RW(OpRecord(), fScaleShift) - (31 - RW(OpRecord(), fRadius + 2)), 18) << "s = 18";
  EXPECT_EQ(RW(OpRecord(), fScaledCentre), -0x2000);
}

TEST_F(BodyGeometry, BodiesNotDrawnResumeAfterAllTheirOperands) {
  body::Stream s;
  s.regions.assign(173, 0x11);  // N = 96 words after the long
  s.regions.back() = 0;
  ASSERT_EQ(s.Words().size() - 2, 96u);
  // Radius word 0, a radius below one unit of the scale, wholly behind the eye, bit 15.
  const struct {
    uint16_t R;
    int32_t z;
    int scale;
  } cases[] = {{0, 1000, 8}, {1, 0x7FFFFFFF, 0}, {0x100, -0x100, 8}, {0x8000, 1000, 8}, {0xFFFF, 5000, 8}};
  for (const auto& c : cases) {
    NewFrame();
    SetFW(mScale, c.scale);
    s.radius = c.R;
    const uint32_t before = Alloc();
    EXPECT_EQ(RunBody(s, {0, 0, c.z}), 196u) << c.R << ": 4 + 2 x 96 bytes after the opcode word";
    EXPECT_EQ(Alloc(), before) << c.R;
  }
  // z = -r exactly in the common scale touches the eye plane from behind: nothing; -r + 1 is
  // processed.
  EXPECT_FALSE(Draw(0, 0, -0x100, 0x100));
  EXPECT_TRUE(GeometryRef(0, 0, -0xFF, 0x100, 8).drawn);
  EXPECT_TRUE(Draw(0, 0, -0xFF, 0x100)) << "the eye inside: the view filled";
}

TEST_F(BodyGeometry, TheEyeNearOrInsideIsMovedJustOutside) {
  // On the surface (H2 = 0) and inside: class 16, arc depth 5, the radius just under the
  // centre distance; k = 6, 7 and 8 by their distances.
  for (int32_t z : {0x1000, 0x0800, 0x0001}) {
    Draw(0, 0, z, 0x1000);
    const Geometry g = GeometryRef(0, 0, z, 0x1000, 8);
    ExpectGeometry(g, "z " + std::to_string(z));
    EXPECT_EQ(RW(OpRecord(), fNearness), 16);
    EXPECT_EQ(RW(OpRecord(), fArcDepth), 5);
    EXPECT_LT(Value(RF(OpRecord(), fRadius)), z) << "just under the centre distance";
    EXPECT_GT(Value(RF(OpRecord(), fRadius)), z * (1 - 1.0 / 1024)) << "r^2 = |c|^2 (1 - 2^-12)";
  }
  // k = 6 and 7 keep the eye where it is (arc depths 42 and 10); from k = 8 it is moved.
  bool seen[3] = {};
  for (int32_t z = 0x1001; z < 0x1800; z++) {
    const Geometry g = GeometryRef(0, 0, z, 0x1000, 8);
    if (g.k < 6 || g.k > 8 || seen[g.k - 6]) continue;
    seen[g.k - 6] = true;
    Draw(0, 0, z, 0x1000);
    ExpectGeometry(g, "k " + std::to_string(g.k));
    EXPECT_EQ(RW(OpRecord(), fNearness), g.k == 8 ? 16 : g.k) << g.k;
    EXPECT_EQ(RW(OpRecord(), fArcDepth), g.k == 6 ? 42 : g.k == 7 ? 10 : 5) << g.k;
    if (g.k == 8) EXPECT_LT(RF(OpRecord(), fRadius).m, 0x4000 + 0x100) << "the radius replaced";
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(BodyGeometry, TheNearRadiusKeepsTheScaleAcrossAPowerOfTwo) {
  // R = $7FE0 (just under 2^15): an eye this near the surface with a centre distance above
  // 2^15 gives the new radius an exponent one more than the old. Its scaled radius must still
  // be the radius in the scale of the centre (about the scaled centre's length), not half.
  int32_t z = 0x8000;
  while (!(GeometryRef(0, 0, z, 0x7FE0, 8).nearness == 16 && GeometryRef(0, 0, z, 0x7FE0, 8).radius.e == 16)) z++;
  ASSERT_LT(z, 0x8080);
  Draw(0, 0, z, 0x7FE0);
  const uint32_t r = OpRecord();
  EXPECT_EQ(RW(r, fNearness), 16);
  EXPECT_EQ(RW(r, fRadius + 2), 16) << "the exponent rose by one";
  const double centre = RW(r, fScaledCentre + 4), radius = RW(r, fScaledRadius);
  EXPECT_NEAR(radius / centre, 1.0, 0.01);
  ExpectGeometry(GeometryRef(0, 0, z, 0x7FE0, 8), "across 2^15");
}

TEST_F(BodyGeometry, TheCentreOnTheAxisLooksAlongX) {
  Draw(0, 0, 0x20000, 0x1000);
  EXPECT_EQ(RF(OpRecord(), fRho).m, 0);
  EXPECT_EQ(RW(OpRecord(), fCos), 0x7FFF);
  EXPECT_EQ(RW(OpRecord(), fSin), 0);
  // The outline an ellipse with its major axis along x: P- and P+ on the x axis, u- + u+ 0
  // or -1.
  const Outline o = OutlineRef(GeometryRef(0, 0, 0x20000, 0x1000, 8));
  EXPECT_EQ(o.way, Outline::Ellipse);
  EXPECT_TRUE(o.sum == 0 || o.sum == -1) << o.sum;
  EXPECT_EQ(RW(OpRecord(), fNearPoint + 2), 0);
  EXPECT_EQ(RW(OpRecord(), fFarPoint + 2), 0);
  // x = -2^20 exactly: the mantissa -$8000 and its square positive.
  Draw(-(1 << 20), 0, 1 << 24, 0x1000);
  EXPECT_EQ(RF(OpRecord(), fCentreX), (WF{-0x8000, 20}));
  EXPECT_EQ(RL(OpRecord(), fRadiusSq).m > 0, true);
}

TEST_F(BodyGeometry, TheOutlineIsChosenByHowFarOffCentreItLies) {
  // Off-centre positions found by stepping x: u- 177 draws, 178 does not; u- + u+ = 408 is an
  // ellipse, 409 and 1535 the arc with u+ kept, 1536 the arc with u+ at 1536.
  struct Want {
    const char* what;
    std::function<bool(const Outline&)> hit;
    Outline::Way way;
  };
  const std::vector<Want> wants = {
      {"u- = 177", [](const Outline& o) { return o.near == 177; }, Outline::ArcKept},
      {"u- = 178", [](const Outline& o) { return o.near == 178; }, Outline::OffView},
      {"S = 408", [](const Outline& o) { return o.way != Outline::OffView && o.sum == 408; }, Outline::Ellipse},
      {"S = 409", [](const Outline& o) { return o.way != Outline::OffView && o.sum == 409; }, Outline::ArcKept},
      {"S = 1535", [](const Outline& o) { return o.way != Outline::OffView && o.sum == 1535; }, Outline::ArcKept},
      {"S = 1536", [](const Outline& o) { return o.way != Outline::OffView && o.sum == 1536; }, Outline::Arc1536},
  };
  for (const Want& w : wants) {
    bool found = false;
    for (int32_t z = 0x880; z < 0x10000 && !found; z += z / 16) {
      for (int32_t x = 0; x < 16 * z && !found; x += 1 + z / 1024) {
        const Geometry g = GeometryRef(x, 0, z, 0x0800, 8);
        if (!g.drawn) continue;
        const Outline o = OutlineRef(g);
        if (!w.hit(o)) continue;
        found = true;
        if (w.way != Outline::ArcKept || o.near != 177) EXPECT_EQ(o.way, w.way) << w.what;
        NewFrame();
        const uint32_t before = Alloc();
        body::Stream s;
        s.radius = 0x0800;
        RunBody(s, {x, 0, z});
        if (o.way == Outline::OffView) {
          EXPECT_EQ(Alloc(), before) << w.what << ": no node";
          continue;
        }
        ExpectGeometry(g, w.what);
        const std::vector<Command> c = Commands(BodyNode() + 2);
        ASSERT_GE(c.size(), 2u);
        EXPECT_EQ(c[0].kind, Kind(zt3_sym::SpanBezierCommandHandler)) << w.what;
        if (o.way == Outline::Ellipse) {
          EXPECT_EQ(c[1].kind, Kind(zt3_sym::SpanBezierCommandHandler)) << w.what << ": the second half";
        } else {
          EXPECT_EQ(c[1].kind, Kind(zt3_sym::SpanEdgeCommandHandler)) << w.what << ": the edge to the apex";
          // The apex lies 2 R out along (1, 0): R = u+, or 1536.
          const int R = o.way == Outline::Arc1536 ? 1536 : o.far;
          EXPECT_EQ(RW(OpRecord(), fApex), int16_t(160 + Q15(RW(OpRecord(), fCos), int16_t(2 * R)))) << w.what;
        }
      }
    }
    EXPECT_TRUE(found) << w.what;
  }
  // A zero E mantissa (z = r exactly): the divisions skipped, and then the arc at 1536.
  const Geometry g = GeometryRef(0x800, 0, 0x1000, 0x1000, 8);
  EXPECT_EQ(g.depthTerm.m, 0);
  EXPECT_EQ(OutlineRef(g).way, Outline::Arc1536);
  Draw(0x800, 0, 0x1000, 0x1000);
  EXPECT_EQ(RF(OpRecord(), fDepthTerm).m, 0);
  EXPECT_EQ(RW(OpRecord(), fApex), 160 + Q15(RW(OpRecord(), fCos), 3072));
}

TEST_F(BodyGeometry, TheEllipseIsTwoCurvesThroughTheEndsOfItsAxes) {
  // A body off the view centre: the record's points and the two curves by the definition.
  const int32_t x = 0x3000, y = -0x1800, z = 0x20000;
  const Geometry g = GeometryRef(x, y, z, 0x2000, 8);
  const Outline o = OutlineRef(g);
  ASSERT_EQ(o.way, Outline::Ellipse);
  Draw(x, y, z, 0x2000);
  const uint32_t r = OpRecord();
  const int16_t c = g.cosine, s = g.sine;
  const int16_t pm[2] = {Q15(o.near, c), Q15(o.near, s)}, pp[2] = {Q15(o.far, c), Q15(o.far, s)};
  const int16_t hc = Q15(o.h, c), hs = Q15(o.h, s);
  const int16_t c1[2] = {int16_t(pm[0] - hs), int16_t(pm[1] + hc)}, c2[2] = {int16_t(pp[0] - hs), int16_t(pp[1] + hc)};
  EXPECT_EQ(RW(r, fNearPoint), pm[0]);
  EXPECT_EQ(RW(r, fNearPoint + 2), pm[1]);
  EXPECT_EQ(RW(r, fNearControl), c1[0]);
  EXPECT_EQ(RW(r, fNearControl + 2), c1[1]);
  EXPECT_EQ(RW(r, fFarControl), c2[0]);
  EXPECT_EQ(RW(r, fFarControl + 2), c2[1]);
  EXPECT_EQ(RW(r, fFarPoint), pp[0]);
  EXPECT_EQ(RW(r, fFarPoint + 2), pp[1]);
  const std::vector<Command> cmds = Commands(BodyNode() + 2);
  auto sx = [](int v) { return int16_t(160 + v); };
  auto sy = [](int v) { return int16_t(84 - v); };
  const std::vector<int> first = {sx(pm[0]), sy(pm[1]), sx(c1[0]), sy(c1[1]), sx(c2[0]), sy(c2[1]), sx(pp[0]), sy(pp[1]), 0};
  const std::vector<int> second = {sx(pp[0]), sy(pp[1]), sx(2 * pp[0] - c2[0]), sy(2 * pp[1] - c2[1]),
                                   sx(2 * pm[0] - c1[0]), sy(2 * pm[1] - c1[1]), sx(pm[0]), sy(pm[1]), 0};
  ASSERT_GE(cmds.size(), 3u);
  EXPECT_EQ(cmds[0].args, first);
  EXPECT_EQ(cmds[1].args, second);
  EXPECT_EQ(AbsW(BodyNode()), uint32_t(Kind(zt3_sym::SpanListNodeHandler)));
}

}  // namespace
}  // namespace kt
