// What a hit gives: the normal (a sphere's from the hit distance and the origin's offset, a
// model's its surface vector turned), in the caster's axes and the outer form, the hit
// points, the reflected ray that continues a test, and the steering ray that turns a ship off
// an obstacle.
#include <cmath>

#include "ray_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;


using W3 = std::array<int16_t, 3>;

// NormaliseVector16 by its definition: the root table's length L, S = L x 33025 >> 16, each
// word x 2^14 / S (a quotient that does not fit leaves the dividend's low word).
W3 Normalised(W3 v) {
  uint32_t sum = 0;
  for (int16_t c : v) sum += uint32_t(int32_t(c) * c);
  const uint16_t s = uint16_t((uint32_t(Root32(sum)) * 33025u) >> 16);
  if (s == 0) return v;
  W3 out;
  for (int i = 0; i < 3; i++) {
    const int32_t dividend = int32_t(uint32_t(uint16_t(v[size_t(i)])) << 16) >> 2;
    const int32_t q = dividend / int16_t(s);
    out[size_t(i)] = q == int16_t(q) ? int16_t(q) : int16_t(dividend);
  }
  return out;
}
// The sphere normal's words before the normalisation: (D x direction / 2^15 + offset) / 2,
// half the hit point's offset from the centre.
W3 SphereWords(W3 d, uint32_t D, const int32_t o[3]) {
  W3 w;
  for (int i = 0; i < 3; i++) {
    const uint32_t m = uint16_t(d[size_t(i)] < 0 ? -d[size_t(i)] : d[size_t(i)]);
    uint32_t q = ((m * (D & 0xFFFF)) >> 16) + m * (D >> 16);
    if (d[size_t(i)] < 0) q = 0 - q;
    const uint32_t e = q + uint32_t(o[i] >> 1);
    w[size_t(i)] = int16_t(e >> 16);
  }
  return w;
}
W3 Turn(const Mat& m, W3 v, bool transpose) {
  W3 out;
  for (int i = 0; i < 3; i++) {
    int16_t row[3];
    for (int j = 0; j < 3; j++) row[j] = transpose ? m.at(j, i) : m.at(i, j);
    out[size_t(i)] = Dot15(row, v.data());
  }
  return out;
}

class RayResults : public Collision {
 protected:
  static W3 Words(int off) { return {int16_t(W(off)), int16_t(W(off + 2)), int16_t(W(off + 4))}; }
  static void SetWords(int off, W3 v) {
    for (int i = 0; i < 3; i++) SetW(off + 2 * i, uint16_t(v[size_t(i)]));
  }
  // The work area of a recorded hit, as the walk leaves it.
  void Hit(bool sphere, bool inFrame, int prevTag, int options) {
    SetB(rayHitFlagsG, 0x80);
    SetB(rayHitShapeG, sphere ? 0xFF : 0);
    SetB(rayHitInFrameG, inFrame ? 0xFF : 0);
    SetB(rayHitPrevTagG, prevTag);
    SetW(rayOptionsG, uint32_t(options) << 8);
  }
  void Results(uint32_t caster) {
    Scribble({});
    Regs[A0] = caster;
    Regs[A4] = kObjectArea;
    CallKeeping(RayHitResults.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A2}));
  }
};

TEST_F(RayResults, TheNormalsOfEachKindOfHit) {
  const Mat tilt = Orientation(0.9, 0.2, -0.3, 0.25), roll = Orientation(0.7, -0.1, 0.5, 0.3);
  const uint32_t parent = Object(40), caster = Object(50), hit = Object(60);
  SetMat(parent, tilt);
  SetMat(hit, roll);
  SetL(rayFrameObjectG, parent);
  SetL(rayHitObjectG, hit);
  const W3 outerDir{1000, -20000, 25000}, frameDir{-3000, 12000, 29000}, v{-9000, 20000, 15000};
  SetWords(rayOuterDirectionG, outerDir);
  SetWords(rayFrameDirectionG, frameDir);
  SetWords(rayDirectionG, {7, 7, 7});  // a sphere's normal takes the direction of its own form
  SetWords(rayHitSurfaceVectorG, v);
  const int32_t off[3] = {-300000000, 100000000, -450000000};
  for (int i = 0; i < 3; i++) SetL(raySphereOffsetG + 4 * i, uint32_t(off[i]));
  SetL(raySphereDistanceG, 0x20000000);
  const W3 mark{0x1111, 0x2222, 0x3333};
  struct Case {
    const char* what;
    bool sphere, testedInFrame, hitInFrame, casterInFrame;
    int options;
    bool writesNormal, writesOuter;
    W3 normal, outer;
  };
  const W3 sphereOuter = Normalised(SphereWords(outerDir, 0x20000000, off));
  const W3 sphereFrame = Normalised(SphereWords(frameDir, 0x20000000, off));
  const W3 own = Turn(roll, v, false);
  // The hit object in its parent's frame tested in the outer form: its composed matrix.
  const Case cases[] = {
      {"a sphere in the outer form, bit 4, the caster in its parent's frame", true, false, false, true, 0x18, true, true,
       Turn(tilt, sphereOuter, true), sphereOuter},
      {"a sphere in the outer form, bit 4, the caster outside", true, false, false, false, 0x18, true, true, sphereOuter,
       sphereOuter},
      {"a sphere in the outer form without bit 4", true, false, false, true, 0x08, false, true, {}, sphereOuter},
      {"a sphere in the frame form with bit 5", true, true, false, true, 0x28, true, true, sphereFrame,
       Turn(tilt, sphereFrame, false)},
      {"a sphere in the frame form without bit 5", true, true, false, true, 0x08, true, false, sphereFrame, {}},
      {"a model outside frames: its matrix, an outer normal", false, false, false, false, 0x18, true, true, own, own},
      {"a model in a frame tested in it: its matrix, a frame normal", false, true, true, true, 0x28, true, true, own,
       Turn(tilt, own, false)},
      {"no normal without bit 3", true, false, false, true, 0x10, false, false, {}, {}},
  };
  for (const Case& c : cases) {
    SetWords(rayHitNormalG, mark);
    SetWords(rayHitNormalOuterG, mark);
    MemWriteByte(caster + inParentFrame, c.casterInFrame ? 0xFF : 0);
    MemWriteByte(hit + inParentFrame, c.hitInFrame ? 0xFF : 0);
    Hit(c.sphere, c.testedInFrame, 31, c.options);
    Results(caster);
    EXPECT_EQ(Words(rayHitNormalG), c.writesNormal ? c.normal : mark) << c.what;
    EXPECT_EQ(Words(rayHitNormalOuterG), c.writesOuter ? c.outer : mark) << c.what;
  }
  // A model in its parent's frame tested in the outer form: the composed matrix (made here).
  MemWriteByte(hit + parentSlot, 40);
  MemWriteByte(hit + inParentFrame, 0xFF);
  MemWriteByte(caster + inParentFrame, 0);
  Regs[A0] = hit;
  Call(ComputeObjectViewMatrix.addr);
  Mat composed;
  composed.m = GetMatrix(hit + viewMatrixCache);
  Hit(false, false, 31, 0x18);
  Results(caster);
  EXPECT_EQ(Words(rayHitNormalOuterG), Turn(composed, v, false));
  EXPECT_EQ(Words(rayHitNormalG), Turn(composed, v, false));
  // The ray began inside what it hit: no normal even with bit 3, but the point.
  SetWords(rayHitNormalG, mark);
  SetWords(rayHitNormalOuterG, mark);
  Hit(true, false, 30, 0x1A);
  SetW(rayHitMantissaG, 0);
  SetW(rayHitExponentG, 0);
  for (int i = 0; i < 6; i++) SetL(rayOriginG + 4 * i, 0x100 * uint32_t(i + 1));
  for (int i = 0; i < 6; i++) SetL(rayHitPointG + 4 * i, 0xDEAD);
  Results(caster);
  EXPECT_EQ(Words(rayHitNormalG), mark);
  EXPECT_EQ(Words(rayHitNormalOuterG), mark);
  for (int i = 0; i < 6; i++) EXPECT_EQ(L(rayHitPointG + 4 * i), 0x100 * uint32_t(i + 1)) << i;
}

TEST_F(RayResults, ScaleDirectionByDistanceAsDefined) {
  struct Case {
    W3 d;
    uint32_t D;
    int32_t o[3];
  } cases[] = {
      {{0, 0, 32767}, 0, {1 << 20, -(1 << 21), 1 << 22}},  // D = 0: the offset's upper words / 2
      {{0, 0, 0}, 0, {0, 0, 0}},                           // nothing at all: the words as they came
      {{-32768, 0, 0}, 0x7FFFFFFF, {0, 0, 0}},
      {{12000, -20000, 22000}, 0x01234567, {-100000000, 500000000, 3}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 3; i++) SetL(raySphereOffsetG + 4 * i, uint32_t(c.o[i]));
    SetL(raySphereDistanceG, c.D);
    Scribble({});
    for (int i = 0; i < 3; i++) Regs[i] = 0x99990000u | uint16_t(c.d[size_t(i)]);
    CallKeeping(ScaleDirectionByDistance.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7}));
    const W3 want = Normalised(SphereWords(c.d, c.D, c.o));
    EXPECT_EQ((W3{int16_t(Regs[D0]), int16_t(Regs[D1]), int16_t(Regs[D2])}), want);
    EXPECT_EQ(N, want[2] < 0 ? 1u : 0u);
  }
}

TEST_F(RayResults, HitPointsAlongTheRay) {
  const uint32_t caster = Object(50);
  struct Case {
    int mantissa, exponent;
  } cases[] = {{0x3FFF, 15}, {1000, 3}, {0x2000, 0}, {0x3FFF, 16}, {0x3FFF, 31}, {0x3FFF, 47}, {-1, 15}};
  const W3 d{-32768, 1, 32767}, od{20000, -20000, 100};
  const int64_t origin[3] = {-5, 0x7FFFFFFFll, -(int64_t(1) << 40)};
  for (const Case& c : cases) {
    SetWords(rayDirectionG, d);
    SetWords(rayOuterDirectionG, od);
    Put64(G + rayOriginG, {origin[0], origin[1], origin[2]});
    Put64(G + rayOuterOriginG, {origin[2], origin[0], origin[1]});
    SetW(rayHitMantissaG, uint16_t(c.mantissa));
    SetW(rayHitExponentG, uint16_t(c.exponent));
    Hit(false, false, 31, 0x06);
    Results(caster);
    auto along = [&](int16_t w) {
      const int64_t p = int64_t(w) * int16_t(c.mantissa);
      const int n = (15 - c.exponent) & 63;
      return n >= 32 ? (p < 0 ? -1 : 0) : Asr(p, n);
    };
    const V64 want{origin[0] + along(d[0]), origin[1] + along(d[1]), origin[2] + along(d[2])};
    EXPECT_EQ(Get64(G + rayHitPointG), want) << c.exponent;
    const V64 wantOuter{origin[2] + along(od[0]), origin[0] + along(od[1]), origin[1] + along(od[2])};
    EXPECT_EQ(Get64(G + rayHitPointOuterG), wantOuter) << c.exponent;
  }
}

// ---- The reflected ray.

class Reflected : public RayResults {
 protected:
  int16_t dir[3] = {0, 0, 32767};
  uint32_t Sphere(int slot, V64 at, int64_t r) {
    const uint32_t rec = Object(slot);
    SetMat(rec, Identity15());
    SetRadius(rec, kt::radiusA, r);
    Put64(rec + relativePosition, at);
    return rec;
  }
  void Cast(uint32_t entry, uint32_t caster, int32_t d0, uint64_t length = 0, int options = 0x1A80) {
    Scribble({});
    Regs[A0] = caster;
    Regs[A4] = kObjectArea;
    Regs[D0] = uint32_t(d0);
    Regs[D3] = uint16_t(dir[0]), Regs[D4] = uint16_t(dir[1]), Regs[D5] = uint16_t(dir[2]);
    Regs[D6] = MemReadByte(caster + ownSlot) & 0xFF;
    Regs[D7] = uint32_t(length), Regs[A3] = uint32_t(length >> 32);
    Regs[A2] = uint16_t(options);
    Regs[D1] = Regs[D2] = 0;
    CallKeeping(entry, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A1, A2, A3}));
  }
  uint64_t Best() const { return uint64_t(L(rayBestDistanceG + 4)) << 32 | L(rayBestDistanceG); }
};

TEST_F(Reflected, TheCasesOfTheReflectedRay) {
  const uint32_t caster = Object(50);
  // The last test's best beyond its length: at once, no hit, that best in d2/d3.
  SetL(rayLengthG, 100), SetL(rayLengthG + 4, 0);
  SetL(rayBestDistanceG, 101), SetL(rayBestDistanceG + 4, 0);
  Cast(TraceReflectedRay.addr, caster, 0);
  EXPECT_EQ(Regs[D0] & 0xFF, 0u);
  EXPECT_EQ(Regs[D2], 101u);
  EXPECT_EQ(Regs[D3], 0u);
  EXPECT_EQ(L(rayLengthG), 100u) << "no new test";
  // Equal: a test of length 0, which hits nothing even inside an object.
  Sphere(10, {0, 0, 0}, 5000);
  SetL(rayBestDistanceG, 100);
  SetWords(rayHitNormalG, {0, 0, 32767});
  Cast(TraceReflectedRay.addr, caster, 0);
  EXPECT_EQ(Regs[D0] & 0xFF, 0u);
  EXPECT_EQ(L(rayLengthG), 0u);
  // The length left: halved by d0 = 1, kept by 0 and below, d0 halvings for d0 up to 65536.
  struct Shift {
    int32_t d0;
    uint64_t left;
  } shifts[] = {{0, 0x300000007ull}, {-5, 0x300000007ull}, {1, 0x180000003ull}, {3, 0x60000000ull}, {40, 0},
                {65536, 0}, {65537, 0x180000003ull}};
  MemWriteByte(kObjectArea + 10, 0);
  for (const Shift& s : shifts) {
    SetL(rayLengthG, 0x00000107u), SetL(rayLengthG + 4, 3);
    SetL(rayBestDistanceG, 0x100), SetL(rayBestDistanceG + 4, 0);
    Cast(TraceReflectedRay.addr, caster, s.d0);
    EXPECT_EQ(uint64_t(L(rayLengthG + 4)) << 32 | L(rayLengthG), s.left) << s.d0;
  }
  // The direction: d - 2 (d . n) n; along the normal it turns back, across it stays.
  struct Turned {
    W3 d, n;
  } turns[] = {{{0, 0, 32767}, {0, 0, 32767}}, {{23170, 0, 23170}, {0, 0, 32767}}, {{0, 32767, 0}, {0, 0, 32767}},
               {{1000, -30000, 9000}, {-18000, 2000, 27000}}};
  for (size_t c = 0; c < std::size(turns); c++) {
    const Turned& t = turns[c];
    SetL(rayLengthG, 0), SetL(rayBestDistanceG, 0);
    SetWords(rayDirectionG, t.d);
    SetWords(rayHitNormalG, t.n);
    Cast(TraceReflectedRay.addr, caster, 0);
    const int16_t s = Dot15(t.d.data(), t.n.data());
    for (int i = 0; i < 3; i++) {
      const int16_t k = int16_t(uint32_t(uint64_t(int64_t(t.n[size_t(i)]) * s * 4)) >> 16);
      EXPECT_EQ(int16_t(W(rayDirectionG + 2 * i)), int16_t(t.d[size_t(i)] - k)) << i;
    }
    if (c == 0) EXPECT_NEAR(int16_t(W(rayDirectionG + 4)), -32767, 4) << "along the normal: back";
    if (c == 2) EXPECT_EQ(int16_t(W(rayDirectionG + 2)), 32767) << "across it: as it was";
  }
}

// A ray off a flat face: the reflected ray leaves the hit point along the mirror direction
// and finds the object on that path.
TEST_F(Reflected, ARayOffAFaceHitsWhatLiesOnItsMirrorPath) {
  HitModel wall = Box(10, 100, 100);  // a slab: its +x face at x = 10 (scale 4: 160)
  wall.scale = 4;
  wall.script = {0x01, 0, 2, 3, 4, 6, 8, 10, 0, 0};
  AddHitModel(2, wall);
  const uint32_t caster = Object(50);
  const uint32_t w = Body(20, 2, 3000, 3000, true);
  Put64(w + relativePosition, {-20000, 0, 19840});
  // From the caster at 45 degrees towards the wall's face (x = -20000 + 160).
  dir[0] = -23170, dir[1] = 0, dir[2] = 23170;
  Cast(TraceRayFromObject.addr, caster, 0, 100000, 0x1A80);
  ASSERT_TRUE(N);
  EXPECT_EQ(Regs[A1], w);
  const double x0 = -20000 + 160;
  EXPECT_NEAR(double(Regs[D2]), -x0 * std::sqrt(2.0), 30);
  EXPECT_NEAR(int16_t(W(rayHitNormalG)), 32512, 600) << "the face's normal, +x";
  // The mirror path goes on along (+x, +z): a sphere there, and one on the straight path.
  Sphere(30, {0, 0, int64_t(-2 * x0)}, 2500);
  Sphere(31, {-40000, 0, 40000}, 2500);
  Cast(TraceReflectedRay.addr, caster, 0, 0, 0x1A80);
  ASSERT_TRUE(N);
  EXPECT_EQ(Regs[A1], Rec(30));
  EXPECT_GT(int16_t(W(rayDirectionG)), 20000);
}

// ---- The steering ray.

class ObstacleRay : public Reflected {
 protected:
  uint32_t ship = 0, target = 0;
  void SetUp() override {
    Reflected::SetUp();
    ship = Object(2);
    target = Object(3);
    SetMat(ship, Identity15());
    Put64(target + relativePosition, {0, 0, 200000});
    Longs(ship + objectVelocity, 0, 0, 4000);
  }
  bool Steer() {
    SetL(rayLengthG, 0xFEEDFACE);
    Scribble({});
    Regs[A0] = ship, Regs[A1] = target, Regs[A4] = kObjectArea;
    Regs[D7] = 0;
    Call(RelativeDirectionToObject.addr);
    return L(rayLengthG) != 0xFEEDFACE;
  }
};

TEST_F(ObstacleRay, TheCountdownPacesTheRay) {
  // The first call looks (the countdown runs out at once), then every 17th at the normal step.
  MemWriteByte(ship + rayCheckCountdown, 0);
  std::vector<int> looked;
  for (int i = 0; i < 40; i++)
    if (Steer()) looked.push_back(i);
  EXPECT_EQ(looked, (std::vector<int>{0, 17, 34}));
}

TEST_F(ObstacleRay, AnObstacleBeforeTheStationTurnsTheShipOffItsSurface) {
  // The ray reaches half the speed x 2^15 (65,536,000) along the unit direction to the station.
  for (const bool before : {true, false}) {
    for (int s = 4; s < 115; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
    Sphere(40, {2000, 0, before ? 100000 : 300000}, 10000);
    MemWriteByte(ship + rayCheckCountdown, 0);
    Steer();
    const W3 steer{int16_t(AbsW(ship + steerDirection)), int16_t(AbsW(ship + steerDirection + 2)),
                   int16_t(AbsW(ship + steerDirection + 4))};
    if (before) {
      // The station's unit direction u and the hit normal n: n / 2 + u / 4, and the ray again
      // on the next call.
      const W3 n = Words(rayHitNormalG);
      const Reduced r = Reduce({0, 0, 200000});
      const W3 u = Normalised({r.c[0], r.c[1], r.c[2]});
      // The normal at the hit point: from the centre (2000, 0, 100000) to about (0, 0, 90200).
      const double lx = -2000, lz = -9800, k = 32513 / std::sqrt(lx * lx + lz * lz);
      EXPECT_NEAR(n[0], lx * k, 400);
      EXPECT_NEAR(n[2], lz * k, 400);
      EXPECT_EQ(steer[0], int16_t((n[0] >> 1) + (u[0] >> 2)));
      EXPECT_EQ(steer[1], int16_t((n[1] >> 1) + (u[1] >> 2)));
      EXPECT_EQ(steer[2], int16_t((n[2] >> 1) + (u[2] >> 2)));
      EXPECT_EQ(MemReadByte(ship + rayCheckCountdown), 0) << "looks again next call";
    } else {
      EXPECT_EQ(steer[0], 0);
      EXPECT_GT(steer[2], 0) << "towards the station";
      EXPECT_EQ(MemReadByte(ship + rayCheckCountdown) & 0xFF, 16u);
    }
  }
}

}  // namespace
}  // namespace kt
