// The ray against one candidate: a face crossing and the face-list clips against their
// definition (exactly, on random data) and their cases; the sphere test's cases; the box,
// the line and the record; the hit script's steps, conditions and sub-models; random rays at
// convex volumes and spheres against double-precision intersections in the 48 orientations;
// the nesting limit and the stack it takes.
#include <cmath>
#include <random>

#include "ray_fixture.h"
#include "ray_reference.h"

namespace kt {
namespace {

using namespace zt3_sym;

enum RayGlobal : int {
  rayOuterDirectionG = 16070,
  rayHitFlagsG = 16130,
  rayHitShapeG = 16131,
  rayTestInFrameG = 16136,
  rayHitInFrameG = 16137,
  rayHitTagG = 16138,
  rayHitPrevTagG = 16139,
  rayFrameObjectG = 16140,
  rayHitObjectG = 16144,
  rayBestDistanceG = 16148,
  rayHitMantissaG = 16156,
  rayHitExponentG = 16158,
  rayOptionsG = 16162,
  RayScaledOffsetG = 16164,
  SphereHitRecordG = 16216,
  rayHitSurfaceVectorG = 16240,
  BoundingFaceNormalG = 16306,
  RayTestObjectG = 16312,
};

constexpr uint32_t kCtx = 0xA0000, kFaces = 0xA1000, kPoints = 0xA1400, kList = 0xA1800;

// ---- ComputeRayFaceCrossing by its definition.
struct Crossing {
  int16_t t, den, n[3];
};
struct FaceCtx {
  int16_t o[3], d[3], exp, shift;
};
int16_t ScaledPoint(int16_t v, int s) {
  if (s < 0) {
    const int c = (-s) & 63;
    return c >= 16 ? int16_t(v < 0 ? -1 : 0) : int16_t(v >> c);
  }
  if (s > 0) {
    const int c = s & 63;
    return c >= 16 ? 0 : int16_t(uint16_t(uint32_t(uint16_t(v)) << c));
  }
  return v;
}
Crossing CrossingRef(const FaceCtx& c, int f) {
  const uint32_t e = kFaces + 4 * uint32_t(f >> 1) - 4;
  const uint16_t w1 = uint16_t(AbsW(e)), w2 = uint16_t(AbsW(e + 2));
  Crossing x{};
  x.n[0] = int16_t(uint16_t(w1 << 8));
  x.n[1] = int16_t(w2 & 0xFF00);
  x.n[2] = int16_t(uint16_t(w2 << 8));
  if (f & 1) x.n[0] = int16_t(uint16_t(-x.n[0]));
  const uint32_t pe = kPoints + ((uint32_t(w1) >> 7) & ~3u);
  int8_t px = int8_t(MemReadByte(pe + 1));
  if ((((w1 >> 8) & 1) != 0) != ((f & 1) != 0)) px = int8_t(uint8_t(-px));
  int16_t p[3] = {px, int8_t(MemReadByte(pe + 2)), int8_t(MemReadByte(pe + 3))};
  const int s = int16_t(c.exp - c.shift);
  int32_t num = 0, dd = 0;
  for (int i = 0; i < 3; i++) {
    const int16_t q = int16_t(uint16_t(ScaledPoint(p[i], s) - c.o[i]));
    num = int32_t(uint32_t(num) + uint32_t(int32_t(x.n[i]) * q));
    dd = int32_t(uint32_t(dd) + uint32_t(int32_t(x.n[i]) * c.d[i]));
  }
  x.den = int16_t(uint32_t(dd) * 2 >> 16);
  bool sat = x.den == 0;
  if (!sat) {
    const int64_t q = int64_t(num) / x.den;
    if (q < -32768 || q > 32767) sat = true;
    else x.t = int16_t(q);
  }
  if (sat) x.t = ((int16_t(uint32_t(num) >> 16) ^ x.den) < 0) ? int16_t(-32768) : int16_t(32767);
  return x;
}
struct ClipOut {
  int16_t a0, a1;
  int16_t n[3];
  bool stored;
  uint32_t end;
};
ClipOut ClipRef(const FaceCtx& c, uint32_t list, bool reversed) {
  ClipOut r{32767, -32768, {}, false, 0};
  uint32_t a = list;
  for (;;) {
    const int f = MemReadByte(a++) & 0xFF;
    if (!f) break;
    const Crossing x = CrossingRef(c, f);
    const bool entering = reversed ? x.den >= 0 : x.den < 0;
    bool miss = false;
    if (entering) {
      if (x.t > r.a0) miss = true;
      else if (x.t >= r.a1) {
        r.a1 = x.t;
        if (!reversed) std::copy(x.n, x.n + 3, r.n), r.stored = true;
      }
    } else {
      if (x.t < r.a1) miss = true;
      else if (x.t <= r.a0) {
        r.a0 = x.t;
        if (reversed) std::copy(x.n, x.n + 3, r.n), r.stored = true;
        if (x.t < 0) miss = true;
      }
    }
    if (miss) {
      r.a0 = -32768;
      while (MemReadByte(a++)) {}
      break;
    }
  }
  r.end = a;
  return r;
}

class RayTest : public Collision {
 protected:
  void SetUp() override {
    Collision::SetUp();
    for (int s = 0; s < 115; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
  }
  void Context(const FaceCtx& c) {
    for (uint32_t i = 0; i < 3; i++) MemWriteWord(kCtx + 2 * i, c.o[i]), MemWriteWord(kCtx + 6 + 2 * i, c.d[i]);
    MemWriteLong(kCtx + rhcFaceTable, kFaces);
    MemWriteLong(kCtx + rhcPointTable, kPoints);
    MemWriteWord(kCtx + rhcScaleExponent, c.exp);
    MemWriteWord(kCtx + rhcScaleShift, c.shift);
  }
  Crossing Crossed(int f) {
    Scribble({});
    Regs[D0] = uint32_t(f);
    Regs[A4] = kCtx;
    CallKeeping(ComputeRayFaceCrossing.addr, Mask({D0, D1, D2, D3, D4, D5, D6, A2}));
    return {int16_t(Regs[D0]), int16_t(Regs[D4]), {int16_t(Regs[D1]), int16_t(Regs[D2]), int16_t(Regs[D3])}};
  }
  ClipOut Clipped(uint32_t list, bool reversed) {
    Scribble({});
    Regs[A4] = kCtx;
    Regs[A5] = list;
    CallKeeping((reversed ? ClipRayToFaceListReversed : ClipRayToFaceList).addr,
                Mask({D0, D1, D2, D3, D4, D5, D6, A0, A1, A2, A5}));
    ClipOut r{int16_t(Regs[A0]), int16_t(Regs[A1]), {int16_t(W(BoundingFaceNormalG)), int16_t(W(BoundingFaceNormalG + 2)),
              int16_t(W(BoundingFaceNormalG + 4))}, true, Regs[A5]};
    return r;
  }
  static void Face(int k, int point, int nx, int ny, int nz) {
    const uint32_t e = kFaces + 4 * uint32_t(k);
    MemWriteByte(e, point), MemWriteByte(e + 1, nx), MemWriteByte(e + 2, ny), MemWriteByte(e + 3, nz);
  }
  static void Point(int k, int x, int y, int z) {
    const uint32_t e = kPoints + 4 * uint32_t(k);
    MemWriteByte(e, 0), MemWriteByte(e + 1, x), MemWriteByte(e + 2, y), MemWriteByte(e + 3, z);
  }
  static void List(std::initializer_list<int> faces) {
    uint32_t a = kList;
    for (int f : faces) MemWriteByte(a++, f);
    MemWriteByte(a, 0);
  }
};

TEST_F(RayTest, FaceCrossingsAndClipsFollowTheirDefinitionOnRandomData) {
  std::mt19937 gen(4);
  for (int round = 0; round < 400; round++) {
    for (int k = 0; k < 128; k++) Face(k, int(gen() % 256), int8_t(gen()), int8_t(gen()), int8_t(gen()));
    for (int k = 0; k < 128; k++) Point(k, int8_t(gen()), int8_t(gen()), int8_t(gen()));
    FaceCtx c;
    for (int i = 0; i < 3; i++) c.o[i] = int16_t(gen() % 4 ? int(gen() % 4001) - 2000 : int(int16_t(gen())));
    for (int i = 0; i < 3; i++) c.d[i] = int16_t(gen());
    c.exp = int16_t(gen() % 24);
    c.shift = int16_t(gen() % 8 ? gen() % 24 : gen() % 70);
    Context(c);
    for (int n = 0; n < 8; n++) {
      const int f = 2 + int(gen() % 254);
      const Crossing want = CrossingRef(c, f), got = Crossed(f);
      ASSERT_EQ(got.t, want.t) << round << " face " << f;
      ASSERT_EQ(got.den, want.den) << round << " face " << f;
      for (int i = 0; i < 3; i++) ASSERT_EQ(got.n[i], want.n[i]);
    }
    std::vector<int> faces;
    for (int n = 0, m = int(gen() % 7); n < m; n++) faces.push_back(2 + int(gen() % 254));
    uint32_t a = kList;
    for (int f : faces) MemWriteByte(a++, f);
    MemWriteByte(a, 0);
    MemWriteByte(a + 1, 0x77);
    for (bool reversed : {false, true}) {
      SetW(BoundingFaceNormalG, 0x1234), SetW(BoundingFaceNormalG + 2, 0x5678), SetW(BoundingFaceNormalG + 4, 0x9ABC);
      const ClipOut want = ClipRef(c, kList, reversed), got = Clipped(kList, reversed);
      ASSERT_EQ(got.a0, want.a0) << round;
      if (want.a0 != -32768) ASSERT_EQ(got.a1, want.a1) << round;
      ASSERT_EQ(got.end, want.end) << round;
      const int16_t kept[3] = {0x1234, 0x5678, int16_t(0x9ABC)};
      for (int i = 0; i < 3; i++) ASSERT_EQ(got.n[i], want.stored ? want.n[i] : kept[i]) << round;
    }
  }
}

TEST_F(RayTest, TheCasesOfTheFaceClips) {
  // A unit box of half-side 10 about the origin: faces 2 (+x), 3 (-x), 4 (+y), 6 (-y), 8 (+z), 10 (-z).
  Point(0, 10, 10, 10);
  Point(1, 10, -10, -10);
  Face(0, 0, 127, 0, 0);
  Face(1, 0, 0, 127, 0);
  Face(2, 2, 0, -127, 0);
  Face(3, 0, 0, 0, 127);
  Face(4, 2, 0, 0, -127);
  FaceCtx c{{0, 0, -50}, {0, 0, 32767}, 0, 0};
  Context(c);
  // An empty list: the widest bounds, the normal as it was.
  List({});
  SetW(BoundingFaceNormalG, 0x1111);
  ClipOut r = Clipped(kList, false);
  EXPECT_EQ(r.a0, 32767);
  EXPECT_EQ(r.a1, -32768);
  EXPECT_EQ(W(BoundingFaceNormalG), 0x1111u);
  EXPECT_EQ(r.end, kList + 1);
  // The box along z from z = -50: entry 40, exit 60, the normal of the -z face.
  List({2, 3, 4, 6, 8, 10});
  r = Clipped(kList, false);
  EXPECT_EQ(r.a1, 40);
  EXPECT_EQ(r.a0, 60);
  EXPECT_EQ(r.n[2], -127 * 256);
  // A leaving face behind the origin misses, even with no entering face seen; a5 past the 0.
  c.o[2] = 70;
  Context(c);
  List({8, 2, 0, 55});
  r = Clipped(kList, false);
  EXPECT_EQ(r.a0, -32768);
  EXPECT_EQ(r.end, kList + 3);
  // A parallel face: its parameter saturates by the sign of the numerator.
  c = {{0, 0, -50}, {0, 0, 32767}, 0, 0};
  Context(c);
  Crossing x = Crossed(2);
  EXPECT_EQ(x.den, 0);
  EXPECT_EQ(x.t, 32767) << "inside the +x face's plane: n . (p - o) > 0";
  c.o[0] = 20;
  Context(c);
  EXPECT_EQ(Crossed(2).t, -32768);
  // Face number 1 reads the four bytes before the table, as entry 0 mirrored.
  MemWriteLong(kFaces - 4, 0x00400000);
  c.o[0] = 0;
  Context(c);
  EXPECT_EQ(Crossed(1).n[0], -0x4000);
  // A quotient of -32768 is taken, one of 32768 saturates.
  // (face 12: the plane z = 127 with a normal of byte 1, so that num = 256 x 128 and den = +-1)
  Point(2, 0, 0, 127);
  Face(5, 4, 0, 0, 1);
  c = {{0, 0, -1}, {0, 0, 128}, 0, 0};
  Context(c);
  EXPECT_EQ(Crossed(12).t, 32767);
  c.d[2] = -128;
  Context(c);
  EXPECT_EQ(Crossed(12).t, -32768);
  EXPECT_EQ(Crossed(12).den, -1);
  // Two entering faces at one parameter: the later one's normal.
  c = {{-50, -50, 0}, {23170, 23170, 0}, 0, 0};
  Context(c);
  List({3, 6});
  r = Clipped(kList, false);
  EXPECT_EQ(r.n[1], -127 * 256) << "-y, the later of the two";
  // A scale difference of 16 or more: points 0 (left) or 0/-1 (right).
  c = {{0, 0, 0}, {0, 0, 32767}, 0, 16};
  Context(c);
  EXPECT_EQ(Crossed(8).t, 0);
  c.exp = 40;
  Context(c);
  EXPECT_EQ(Crossed(8).t, 0);
}

// ---- The sphere test.

class SphereTest : public RayTest {
 protected:
  uint32_t Candidate(int64_t radius) {
    const uint32_t r = Object(20);
    SetRadius(r, kt::radiusA, radius);
    return r;
  }
  void Test(uint32_t cand, V64 v, const int16_t d[3], uint64_t best, int options = 0x18) {
    SetL(rayBestDistanceG, uint32_t(best)), SetL(rayBestDistanceG + 4, uint32_t(best >> 32));
    SetB(rayHitFlagsG, 0);
    SetW(rayOptionsG, uint32_t(options) << 8);
    for (int i = 0; i < 3; i++) SetW(rayOuterDirectionG + 2 * i, uint16_t(d[i]));
    Scribble({});
    SetRegs64(v);
    Regs[A1] = cand;
    Regs[A3] = G + rayOuterDirectionG;
    Regs[A4] = kObjectArea;
    CallKeeping(TestObjectInRayBox.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A2}));
  }
  bool Recorded() const { return B(rayHitFlagsG) & 0x80; }
  uint64_t Best() const { return uint64_t(L(rayBestDistanceG + 4)) << 32 | L(rayBestDistanceG); }
};

TEST_F(SphereTest, TheCasesOfTheSphereTest) {
  const int16_t z[3] = {0, 0, 32767}, exact[3] = {0, 0, 0x7FFF};
  // Below a radius of 1000 nothing is hit, however close.
  uint32_t c = Candidate(999);
  Test(c, {0, 0, -5000}, z, 100000);
  EXPECT_FALSE(Recorded());
  // A component equal to the reach is outside; a negative one counts one short.
  c = Candidate(1000);
  Test(c, {0, 0, 9000}, z, 8000);  // behind anyway; the box first
  EXPECT_FALSE(Recorded());
  Test(c, {0, 0, -9000}, z, 8000);  // complement 8999 < 9000: in the box, and hit at 8000? no: 8000 is not below it
  EXPECT_FALSE(Recorded()) << "the hit at exactly the best distance is not taken";
  Test(c, {0, 0, -9000}, z, 8001);
  EXPECT_TRUE(Recorded());
  EXPECT_NEAR(double(Best()), 8000, 2);
  EXPECT_EQ(B(rayHitTagG), 28u);
  EXPECT_EQ(B(rayHitPrevTagG), 31u);
  EXPECT_EQ(B(rayHitShapeG), 0xFFu);
  EXPECT_EQ(L(rayHitObjectG), c);
  EXPECT_LE(W(rayHitMantissaG), 0x3FFFu);
  EXPECT_NEAR(double(W(rayHitMantissaG)) * std::ldexp(1.0, int16_t(W(rayHitExponentG))), 8000, 2);
  // The centre behind the origin: no hit, even from inside.
  Test(c, {0, 0, 500}, z, 100000);
  EXPECT_FALSE(Recorded());
  // From inside with the centre ahead: a hit at 0, tag 30, the short form 0.
  Test(c, {0, 0, -500}, z, 100000);
  EXPECT_TRUE(Recorded());
  EXPECT_EQ(Best(), 0u);
  EXPECT_EQ(B(rayHitPrevTagG), 30u);
  EXPECT_EQ(W(rayHitMantissaG), 0u);
  EXPECT_EQ(W(rayHitExponentG), 0u);
  // A ray that passes outside it (the half discriminant not positive): a miss.
  Test(c, {1001, 0, -5000}, z, 100000);
  EXPECT_FALSE(Recorded());
  // Large values: a component with bits from 32 up scales by 2 + its high part's bit length,
  // also from 2^46 on, where the high part no longer fits a word.
  for (int bits : {33, 40, 45, 46, 47, 51}) {
    const int64_t radius = int64_t(1) << (bits - 4);  // radiusA holds 48 bits
    c = Candidate(radius);
    const int64_t far = int64_t(1) << bits;
    Test(c, {0, 0, -far}, exact, ~0ull >> 2);
    ASSERT_TRUE(Recorded()) << bits;
    const double want = double(far) - double(radius);
    EXPECT_NEAR(double(Best()), want, want * 1e-6) << bits;
    EXPECT_LE(W(rayHitMantissaG), 0x3FFFu);
    // The magnitude 2^bits - 1 (a negative component's complement): its high part has
    // bits - 32 bits.
    EXPECT_EQ(int16_t(W(SphereHitRecordG + 18)), int16_t(2 + bits - 32)) << "e = 2 + the high part's bit length";
  }
  // Small values scale up to bit 29: e of 0 or below.
  c = Candidate(3000);
  Test(c, {0, 0, -10000}, z, 100000);
  EXPECT_EQ(int16_t(W(SphereHitRecordG + 18)), 13 - 29 + 0);
}

// ---- The box, the line, the record.

TEST_F(SphereTest, TheBoxTheLineAndTheRecord) {
  HitModel box = Box(20, 20, 20);
  box.script = {0x03, 0, 2, 3, 4, 6, 8, 10, 0, 0};
  AddHitModel(2, box);
  uint32_t c = Body(20, 2, 10, 10, true);
  const int16_t z[3] = {0, 0, 32767};
  // The reach (radiusA + the best distance) bounds each component; a negative counts one short.
  Test(c, {0, 0, -5}, z, 100000);
  EXPECT_TRUE(Recorded()) << "from inside the box";
  Test(c, {0, 0, -150}, z, 140);  // reach 150: -150 counts 149
  EXPECT_TRUE(Recorded());
  EXPECT_EQ(Best(), 130u);
  Test(c, {0, 0, 150}, z, 140);
  EXPECT_FALSE(Recorded());
  Test(c, {0, 0, -151}, z, 140);
  EXPECT_FALSE(Recorded());
  // The reach saturates: radiusA and best whose sum passes 2^32 do not wrap to a small reach.
  SetRadius(c, kt::radiusA, 0xFFFFFF00);
  Test(c, {0, 0, -1000}, z, 0x400);
  EXPECT_TRUE(Recorded());
  SetRadius(c, kt::radiusA, 50);
  // The line test: a ray that passes farther from the centre than radiusA.
  Test(c, {60, 0, -1000}, z, 100000);
  EXPECT_FALSE(Recorded());
  Test(c, {15, 0, -1000}, z, 100000);
  EXPECT_TRUE(Recorded());
  EXPECT_EQ(B(rayHitTagG), 3u);
  EXPECT_EQ(B(rayHitPrevTagG), 31u);
  EXPECT_EQ(B(rayHitShapeG), 0u);
  EXPECT_EQ(int16_t(W(rayHitSurfaceVectorG + 4)), -127 * 256);
  // Option bit 0: the centre's distance instead of the script, tags 29.
  Test(c, {15, 0, -1000}, z, 100000, 0x01);
  EXPECT_TRUE(Recorded());
  EXPECT_EQ(B(rayHitTagG), 29u);
  EXPECT_EQ(B(rayHitPrevTagG), 29u);
  EXPECT_EQ(Best(), uint64_t(Length3(std::array<int16_t, 3>{15, 0, -1000}.data())));
  EXPECT_EQ(int16_t(W(rayHitSurfaceVectorG + 4)), 32767);
  // Option bit 6: every object a sphere (this one's radius is below 1000: no hit).
  Test(c, {15, 0, -1000}, z, 100000, 0x40);
  EXPECT_FALSE(Recorded());
  // The record compares and keeps all 64 bits of the best distance.
  Test(c, {0, 0, -1000}, z, (uint64_t(1) << 32) + 10);
  EXPECT_TRUE(Recorded());
  EXPECT_EQ(Best(), 980u);
  // An offset of 2^31 or more on an axis goes to the sphere test.
  SetRadius(c, kt::radiusA, 0x7FFFFFFF);
  Test(c, {0, 0, -(int64_t(1) << 31) - 10}, z, 100000);
  EXPECT_TRUE(Recorded());
  EXPECT_EQ(B(rayHitShapeG), 0xFFu);
}

}  // namespace
}  // namespace kt
