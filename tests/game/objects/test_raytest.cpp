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

namespace kt {
namespace {

using namespace zt3_sym;

// ---- The hit script.

// A box (half-sides x, y, z) with its faces inwards as well: 12 and 13 the x faces, 14 and 16
// the y faces, 18 and 20 the z faces, each facing the box's inside (a hollow's planes).
HitModel HollowBox(int x, int y, int z) {
  HitModel m = Box(x, y, z);
  for (const auto& n : std::vector<std::array<int, 4>>{{0, -127, 0, 0}, {0, 0, -127, 0}, {2, 0, 127, 0}, {0, 0, 0, -127}, {2, 0, 0, 127}})
    m.normals.push_back(n);
  return m;
}

class ScriptTest : public SphereTest {
 protected:
  // A box model (half-sides 20) with the script s as model 2, a candidate of it in slot 20.
  uint32_t Model(std::vector<uint8_t> s, int number = 2) {
    HitModel box = HollowBox(20, 20, 20);
    box.script = std::move(s);
    box.script.push_back(0);
    AddHitModel(number, box);
    return Body(20, number, 100, 100, true);
  }
  void Cast(uint32_t c, V64 v, const int16_t d[3] = kZ) { Test(c, v, d, 100000); }
  static constexpr int16_t kZ[3] = {0, 0, 32767};
};

TEST_F(ScriptTest, TheCasesOfTheScript) {
  // A script that starts with its end: no hit.
  uint32_t c = Model({});
  Cast(c, {0, 0, -100});
  EXPECT_FALSE(Recorded());
  // A solid entered behind the origin: entry 1, the head keeps its state; a region in the
  // same place stops the ray at the head itself (tag 30 before it).
  c = Model({0x05, 0, 2, 3, 4, 6, 8, 10, 0});
  Cast(c, {0, 0, -5});
  EXPECT_TRUE(Recorded());
  EXPECT_EQ(Best(), 1u);
  EXPECT_EQ(B(rayHitPrevTagG), 31u);
  c = Model({0xC6, 0, 2, 3, 4, 6, 8, 10, 0});
  Cast(c, {0, 0, -5});
  EXPECT_TRUE(Recorded());
  EXPECT_EQ(Best(), 0u);
  EXPECT_EQ(B(rayHitTagG), 0xC6u);
  EXPECT_EQ(B(rayHitPrevTagG), 30u);
  // A solid the ray leaves at its origin: nothing (the ray goes away from it).
  c = Model({0x05, 0, 2, 3, 4, 6, 8, 10, 0});
  Cast(c, {0, 0, 20});
  EXPECT_FALSE(Recorded());
  // A solid the ray misses ends the script: the region after it is not run.
  c = Model({0x05, 0, 2, 3, 4, 6, 8, 10, 0, 0xC6, 0, 2, 3, 4, 6, 8, 10, 0});
  Cast(c, {50, 0, -100});
  EXPECT_FALSE(Recorded());
  // Conditions: selector $83 runs while bit 3 of word 1 (+116) is set, $03 while it is clear.
  for (int sel : {0x83, 0x03}) {
    for (int word : {0x0008, 0x0000}) {
      c = Model({0xE7, 0, 1, uint8_t(sel), 2, 3, 4, 6, 8, 10, 0});
      MemWriteWord(c + modelParamWords + 2, word);
      Cast(c, {0, 0, -100});
      EXPECT_EQ(Recorded(), (sel == 0x83) == (word != 0)) << sel << " " << word;
    }
  }
  // A step passed over skips its operands exactly: a sub-model step 4 bytes, another up to
  // and past its 0; the region after each is run.
  c = Model({0xA1, 0, 1, 0x83, 0x00, 0x01, 0x00, 0x00, 0xC9, 0, 2, 3, 4, 6, 8, 10, 0});
  Cast(c, {0, 0, -100});
  EXPECT_TRUE(Recorded());
  EXPECT_EQ(B(rayHitTagG), 0xC9u);
  c = Model({0xE1, 0, 1, 0x83, 2, 3, 4, 0, 0xC9, 0, 2, 3, 4, 6, 8, 10, 0});
  Cast(c, {0, 0, -100});
  EXPECT_EQ(B(rayHitTagG), 0xC9u);
  // A hole whose near face the ray crosses at 1 starts at 0 (2 before it): the region in the
  // same place lies in the hole, and the ray passes.
  c = Model({0x44, 0, 12, 13, 14, 16, 18, 20, 0, 0xC7, 0, 2, 3, 4, 6, 8, 10, 0});
  Cast(c, {0, 0, -21});
  EXPECT_FALSE(Recorded());
  // A hole's far end: the node there takes the far face's normal, and a solid behind the hole
  // is hit where the hole ends.
  c = Model({0x44, 0, 12, 13, 14, 16, 18, 20, 0, 0x07, 0, 2, 3, 4, 6, 8, 10, 0});
  Cast(c, {0, 0, -100});
  EXPECT_FALSE(Recorded()) << "the solid is all hollow";
}

TEST_F(ScriptTest, SubModelsMergeTheirCavitiesAndTheirFirstBody) {
  // The sub-model (number 4): a box with a tunnel along z through its middle (|x|, |y| < 6)
  // and two regions of the whole box after it. The parent (number 2) places it in front of
  // its own box, at its vertex 4 (0, 0, -40), and stops the ray at its own box after it.
  HitModel sub = HollowBox(20, 20, 20);
  sub.vertices.push_back({6, 6, 6});
  sub.vertices.push_back({6, -6, -6});
  sub.normals.push_back({4, -127, 0, 0});  // 22, 23: x = +-6, facing in
  sub.normals.push_back({4, 0, -127, 0});  // 24: y = 6, facing down
  sub.normals.push_back({6, 0, 127, 0});   // 26: y = -6, facing up
  sub.script = {0x42, 0, 22, 23, 24, 26, 18, 20, 0, 0xC3, 0, 2, 3, 4, 6, 8, 10, 0, 0xC4, 0, 2, 3, 4, 6, 8, 10, 0, 0};
  AddHitModel(4, sub);
  for (int code : {0x00, 0x20}) {
    HitModel parent = HollowBox(20, 20, 20);
    parent.vertices.push_back({0, 0, -40});
    parent.script = {0x81, 0, 0, 2, uint8_t(code), 4, 0xC9, 0, 2, 3, 4, 6, 8, 10, 0, 0};
    AddHitModel(2, parent);
    const uint32_t c = Body(20, 2, 200, 200, true);
    // Through the tunnel the sub-model hands up a cut: the ray goes on to the parent's box.
    Cast(c, {0, 0, -100});
    ASSERT_TRUE(Recorded()) << code;
    EXPECT_EQ(B(rayHitTagG), 0xC9u) << code;
    EXPECT_NEAR(double(Best()), 80, 1) << code;
    // Beside it the sub-model's first region stops the ray at its near face, with the
    // sub-model's tag and its normal turned into the parent's axes; the second never merges.
    Cast(c, {13, 0, -100});
    EXPECT_EQ(B(rayHitTagG), 0xC3u) << code;
    EXPECT_NEAR(double(Best()), 40, 1) << code;
    EXPECT_EQ(int16_t(W(rayHitSurfaceVectorG + 4)), -127 * 256) << code;
    // Code $20 negates x: the tunnel is at the same place (it is symmetric), a face on the x
    // side comes back negated.
    Cast(c, {-100, 0, -40}, std::array<int16_t, 3>{32767, 0, 0}.data());
    EXPECT_NEAR(double(Best()), 80, 1) << code;
    EXPECT_EQ(int16_t(W(rayHitSurfaceVectorG)), -127 * 256) << code;
  }
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

using namespace zt3_sym;

// The 48 orientations: the signed permutations of the axes, as Q15 matrices.
std::vector<Mat> Orientations48() {
  static const int perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  std::vector<Mat> out;
  for (const auto& p : perms) {
    for (int signs = 0; signs < 8; signs++) {
      Mat m;
      for (int r = 0; r < 3; r++) m.m[size_t(3 * r + p[r])] = int16_t(signs >> r & 1 ? -32767 : 32767);
      out.push_back(m);
    }
  }
  return out;
}

struct RefHit {
  bool hit;
  double distance;
  int tag;
  double unit;  // a context unit in world units
};

class RandomRays : public ScriptTest {
 protected:
  std::mt19937 gen{99};
  int hits = 0;  // of the rays Agree tested, those that hit
  std::vector<std::array<double, 3>> aims;  // Agree's rays aim near these (model axes), if any
  uint32_t table = kModelTable;  // the model table the scripts' sub-models are read from
  double U(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); }
  // The reference for candidate c (its model at header h, its matrix m): the ray v (origin
  // less the candidate's position, world axes), d (words), in the model's axes and the
  // context's units as the test chooses them.
  RefHit Reference(uint32_t c, uint32_t h, const Mat& m, const double v[3], const int16_t d[3], double jitter[3]) {
    uint32_t mag = 0;
    for (int i = 0; i < 3; i++) {
      const int64_t x = std::llround(v[i]);
      mag |= uint32_t(x < 0 ? ~x : x);
    }
    int n = 0;
    for (uint32_t k = mag & 0x7FFFFFFF; k > 0x3FFF; k >>= 1) n++;
    const int exp = int16_t(AbsW(h + 10));
    const int shift = std::max(n, exp - 7);
    double o[3], dm[3];
    for (int j = 0; j < 3; j++) {
      o[j] = dm[j] = 0;
      for (int i = 0; i < 3; i++) o[j] += m.at(i, j) / 32768.0 * v[i], dm[j] += m.at(i, j) / 32768.0 * d[i];
    }
    const double len = std::sqrt(dm[0] * dm[0] + dm[1] * dm[1] + dm[2] * dm[2]);
    for (int j = 0; j < 3; j++) o[j] = std::ldexp(o[j], -shift) + jitter[j], dm[j] /= len;
    RefModelTest t;
    t.modelTable = table;
    t.paramRecord = c;
    RefList list;
    t.Run(h, list, o, dm, std::ldexp(1.0, exp - shift), 0);
    double key;
    int tag, prev;
    list.Hit(key, tag, prev);
    return {key >= 0, key >= 0 ? std::ldexp(key, shift) : 0, tag, std::ldexp(1.0, shift)};
  }
  // The reference's answer, and how far it moves when the origin is nudged by a unit and a
  // half of the context along each axis (-1 when the nudge changes hit or tag: a case the
  // fixed-point test cannot be held to).
  RefHit Stable(uint32_t c, uint32_t h, const Mat& m, const double v[3], const int16_t d[3], double& spread) {
    double zero[3] = {0, 0, 0};
    const RefHit want = Reference(c, h, m, v, d, zero);
    spread = 0;
    for (int k = 0; k < 6; k++) {
      double j[3] = {0, 0, 0};
      j[k / 2] = k % 2 ? 1.5 : -1.5;
      const RefHit w = Reference(c, h, m, v, d, j);
      if (w.hit != want.hit || w.tag != want.tag) {
        spread = -1;
        return want;
      }
      spread = std::max(spread, std::fabs(w.distance - want.distance));
    }
    return want;
  }
  // Random rays at candidate c in each orientation: the routine and the reference agree on
  // hit or miss, the distance and the tag, except where a nudge of a unit of the context
  // changes the reference's answer.
  void Agree(uint32_t c, uint32_t h, double size, int rays, int& tested, int& skipped) {
    for (const Mat& m : Orientations48()) {
      SetMat(c, m);
      for (int r = 0; r < rays; r++) {
        const double a = U(0, 2 * kPi), b = std::acos(U(-1, 1)), dist = U(2, 6) * size;
        const double v[3] = {dist * std::sin(b) * std::cos(a), dist * std::sin(b) * std::sin(a), dist * std::cos(b)};
        double aim[3], dw[3];
        for (int i = 0; i < 3; i++) aim[i] = U(-size, size);
        if (!aims.empty()) {  // a point near one of the given ones, turned with the object
          const auto& p = aims[gen() % aims.size()];
          for (int i = 0; i < 3; i++) aim[i] = U(-300, 300);
          for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) aim[i] += m.at(i, j) / 32768.0 * p[size_t(j)];
        }
        for (int i = 0; i < 3; i++) dw[i] = aim[i] - v[i];
        const double dl = std::sqrt(dw[0] * dw[0] + dw[1] * dw[1] + dw[2] * dw[2]);
        int16_t d[3];
        for (int i = 0; i < 3; i++) d[i] = int16_t(std::lround(dw[i] / dl * 32767));
        double spread;
        const RefHit want = Stable(c, h, m, v, d, spread);
        if (spread < 0) {
          skipped++;
          continue;
        }
        Test(c, {std::llround(v[0]), std::llround(v[1]), std::llround(v[2])}, d, 1000000);
        tested++;
        ASSERT_EQ(Recorded(), want.hit) << "ray " << r << " v " << v[0] << " " << v[1] << " " << v[2];
        if (!want.hit) continue;
        hits++;
        EXPECT_EQ(B(rayHitTagG), uint32_t(want.tag)) << r;
        EXPECT_NEAR(double(Best()), want.distance, 3 * want.unit + 2 * spread + want.distance * 1e-4) << r;
        if (HasFailure()) return;
      }
    }
  }
};

TEST_F(RandomRays, ConvexVolumesHolesAndRegionsAgreeWithTheirGeometryInEveryOrientation) {
  // A convex solid: a box cut by a slanted plane through its corner region, a tunnel along
  // its z axis, and a core region that stops what enters the tunnel.
  HitModel m = HollowBox(40, 30, 50);
  m.scale = 3;
  m.vertices.push_back({20, 10, 0});
  m.normals.push_back({4, 90, 90, 0});  // 22: the slant x + y = 30 (and its mirror -x + y = 30)
  m.vertices.push_back({8, 8, 8});
  m.vertices.push_back({8, -8, -8});
  m.normals.push_back({6, -127, 0, 0});  // 24, 25: the tunnel's x walls, facing in
  m.normals.push_back({6, 0, -127, 0});  // 26
  m.normals.push_back({8, 0, 127, 0});   // 28
  m.script = {0x41, 0, 24, 25, 26, 28, 18, 20, 0,                    // the tunnel (part 1)
              0xC2, 0, 24, 25, 26, 28, 0,                            // a core beyond it? (part 2)
              0x03, 0, 2, 3, 4, 6, 8, 10, 22, 23, 0, 0};            // the solid (part 3)
  const uint32_t h = AddHitModel(2, m);
  const uint32_t c = Body(20, 2, 600, 600, true);
  int tested = 0, skipped = 0;
  hits = 0;
  Agree(c, h, 50 * 8, 12, tested, skipped);
  EXPECT_GT(tested, 500);
  EXPECT_GT(hits, tested / 4);
  EXPECT_LT(skipped, tested / 10);
}

TEST_F(RandomRays, ASubModelAgreesInEachOfItsPlacements) {
  // An asymmetric wedge as the sub-model, placed by every axis code at a vertex of a parent
  // that has nothing else.
  HitModel w = Box(30, 20, 10);
  w.vertices.push_back({30, 20, -10});
  w.normals.push_back({4, 0, 90, 90});  // 12: the wedge's slant y + z = 10 at x... a cut of the top
  w.script = {0x05, 0, 2, 3, 4, 6, 8, 10, 12, 0, 0};
  w.scale = 2;
  AddHitModel(4, w);
  int tested = 0, skipped = 0;
  for (int order = 0; order < 6; order++) {
    for (int signs = 0; signs < 8; signs++) {
      const int code = order | signs << 3;
      if (!code) continue;
      HitModel p = Box(10, 10, 10);
      p.scale = 2;
      p.vertices.push_back({10, -20, 30});
      p.script = {0x81, 0, 0, 2, uint8_t(code), 4, 0};
      const uint32_t h = AddHitModel(2, p);
      const uint32_t c = Body(20, 2, 800, 800, true);
      SetMat(c, Identity15());
      for (int r = 0; r < 20; r++) {
        // The same rays as Agree's, without the object's turns.
        const double a = U(0, 2 * kPi), b = std::acos(U(-1, 1)), dist = U(2, 6) * 160;
        const double v[3] = {dist * std::sin(b) * std::cos(a), dist * std::sin(b) * std::sin(a), dist * std::cos(b)};
        double dw[3];
        for (int i = 0; i < 3; i++) dw[i] = U(-160, 160) + (i == 0 ? 40 : i == 1 ? -80 : 120) - v[i];
        const double dl = std::sqrt(dw[0] * dw[0] + dw[1] * dw[1] + dw[2] * dw[2]);
        int16_t d[3];
        for (int i = 0; i < 3; i++) d[i] = int16_t(std::lround(dw[i] / dl * 32767));
        double spread;
        const RefHit want = Stable(c, h, Identity15(), v, d, spread);
        if (spread < 0) {
          skipped++;
          continue;
        }
        tested++;
        Test(c, {std::llround(v[0]), std::llround(v[1]), std::llround(v[2])}, d, 1000000);
        ASSERT_EQ(Recorded(), want.hit) << "code " << code << " ray " << r;
        if (want.hit) EXPECT_NEAR(double(Best()), want.distance, 3 + 2 * spread + want.distance * 1e-4) << "code " << code;
        if (HasFailure()) return;
      }
    }
  }
  EXPECT_GT(tested, 700);
}

TEST_F(RandomRays, SpheresAgreeWithTheirGeometry) {
  int hits = 0;
  for (int r = 0; r < 3000; r++) {
    const int64_t radius = int64_t(std::exp(U(std::log(1000.0), std::log(1e12))));
    const uint32_t c = Candidate(radius);
    const double dist = radius * U(1.2, 40);
    const double a = U(0, 2 * kPi), b = std::acos(U(-1, 1));
    const double v[3] = {dist * std::sin(b) * std::cos(a), dist * std::sin(b) * std::sin(a), dist * std::cos(b)};
    double dw[3];
    for (int i = 0; i < 3; i++) dw[i] = U(-1.5, 1.5) * double(radius) - v[i];
    const double dl = std::sqrt(dw[0] * dw[0] + dw[1] * dw[1] + dw[2] * dw[2]);
    const double k = (r % 2 ? 32513 : 32767) / dl;  // the game's unit and Q15's
    int16_t d[3];
    for (int i = 0; i < 3; i++) d[i] = int16_t(std::lround(dw[i] * k));
    // The exact entry along the direction as it is (unit length whatever its words' length).
    double dd[3];
    for (int i = 0; i < 3; i++) dd[i] = d[i];
    const double len = std::sqrt(dd[0] * dd[0] + dd[1] * dd[1] + dd[2] * dd[2]);
    double p = 0, vv = 0;
    for (int i = 0; i < 3; i++) p -= v[i] * dd[i] / len, vv += v[i] * v[i];
    const double h2 = p * p - vv + double(radius) * double(radius);
    const bool want = p > 0 && h2 > 0;
    // Near the edge the working precision decides: rays within 1e-4 of grazing are left out.
    if (std::fabs(h2) < 2e-4 * double(radius) * double(radius)) continue;
    Test(c, {std::llround(v[0]), std::llround(v[1]), std::llround(v[2])}, d, ~0ull >> 1);
    ASSERT_EQ(Recorded(), want) << r << " radius " << radius << " dist " << dist;
    if (want) {
      hits++;
      const double t = p - std::sqrt(h2);
      EXPECT_NEAR(double(Best()), t, 4 + t * 2e-5 + double(radius) * 1e-6) << r;
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(hits, 1000);
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

using namespace zt3_sym;

// A model whose script names itself: the sub-model steps stop at the nesting limit, and the
// stack they take is bounded (the deepest use measured from a7 at the call).
TEST_F(ScriptTest, ASelfNamingModelStopsAtTheNestingLimit) {
  HitModel m = HollowBox(20, 20, 20);
  m.vertices.push_back({0, 0, 0});
  m.script = {0x81, 0, 0, 1, 0, 4, 0xC5, 0, 2, 3, 4, 6, 8, 10, 0, 0};
  AddHitModel(2, m);
  const uint32_t c = Body(20, 2, 100, 100, true);
  const uint32_t top = 0xF0000, floor = top - 0x8000;
  for (uint32_t a = floor; a < top; a += 4) MemWriteLong(a, 0x5A5AA5A5);
  Cast(c, {0, 0, -100});
  ASSERT_TRUE(Recorded());
  EXPECT_EQ(B(rayHitTagG), 0xC5u) << "the innermost copy's region, handed up";
  uint32_t deepest = top;
  for (uint32_t a = floor; a < top; a += 4)
    if (AbsL(a) != 0x5A5AA5A5) {
      deepest = a;
      break;
    }
  const uint32_t used = top - deepest;
  // Four contexts (the model and three levels of sub-models) and their bookkeeping.
  EXPECT_GT(used, 4 * kContextSize);
  EXPECT_LT(used, 4 * kContextSize + 200) << "deepest stack use " << used;
  RecordProperty("deepestStackUse", int(used));
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

using namespace zt3_sym;

// The slot table of surface port `number` and its berths.
std::vector<std::pair<uint32_t, int>> SlotTables(int number) {
  if (number == 98) return {{PortSlotsTwo.addr, 2}};
  if (number == 90 || number == 92) return {{PortSlotsFour.addr, 4}};
  return {{PortSlotsSix.addr, 6}};
}

// The game's hit data: the Octagon station, its mast, the Wren, the Rock, the rubble field
// (48 rocks, one in each orientation) and the surface ports from the model content, in the
// 48 orientations.
TEST_F(RandomRays, TheGamesModelsAgreeWithTheirVolumesInEveryOrientation) {
  table = DefaultModelTable.addr;
  SetL(modelTableBase, table);
  struct Case {
    const char* what;
    int number;
    double size;
    int rays, hits;
  } cases[] = {{"Station", 106, 16000, 6, 60}, {"StationMast", 108, 6000, 4, 3}, {"Wren", 32, 1500, 6, 20},
               {"Rock", 112, 1000, 4, 10},     {"Rubble", 110, 20000, 8, 40},
               {"GroundPort", 90, 12000, 4, 20}, {"FrontierStrip", 92, 12000, 4, 20}, {"NavyBase", 94, 12000, 4, 20},
               {"CityPort", 96, 20000, 4, 20},   {"MiningOutpost", 98, 11000, 4, 20}, {"CommercialPort", 100, 18000, 4, 20},
               // The large ships (half their length in world units).
               {"Albatross", 50, 5600, 4, 20}, {"Bastion", 54, 6300, 4, 20}, {"Caravel", 56, 4800, 4, 20},
               {"Tanker", 58, 10000, 4, 20},   {"Drover", 60, 12200, 4, 20}, {"Warden", 62, 3200, 4, 20},
               {"Reaver", 64, 5600, 4, 20},    {"Orca", 66, 11000, 4, 20},   {"Aurora", 68, 13800, 4, 20},
               {"Leviathan", 70, 22500, 4, 20}, {"Sentinel", 72, 12800, 4, 20}, {"Bulwark", 74, 19200, 4, 20},
               {"Citadel", 76, 29700, 4, 20},  {"Ark", 78, 51200, 4, 20},   {"Stingray", 46, 1800, 4, 20}};
  for (const Case& c : cases) {
    const uint32_t h = table + AbsW(table + uint32_t(c.number));
    ASSERT_NE(AbsW(h + 26), 0u) << c.what << " has hit data";
    const uint32_t cand = Body(20, c.number, int64_t(c.size * 2), int64_t(c.size * 2), true);
    int tested = 0, skipped = 0;
    hits = 0;
    aims.clear();
    if (c.number == 110)  // the rocks' places on the rubble's grid
      for (int x : {-60, -20, 20, 60})
        for (int y : {-60, -20, 20, 60})
          for (int z : {-40, 0, 40}) aims.push_back({64.0 * x, 64.0 * y, 64.0 * z});
    if (c.number >= 90 && c.number <= 100)  // a port's berths, by its slot table
      for (const auto& [table, n] : SlotTables(c.number))
        for (uint32_t s = 0; s < uint32_t(n); s++)
          aims.push_back({1024.0 * int16_t(AbsW(table + 8 * s)), 1024.0 * int16_t(AbsW(table + 8 * s + 2)),
                          1024.0 * int16_t(AbsW(table + 8 * s + 4))});
    Agree(cand, h, c.size, c.rays, tested, skipped);
    EXPECT_GT(tested, 48 * c.rays * 8 / 10) << c.what;
    EXPECT_GT(hits, c.hits) << c.what;
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace kt

#include "large_ship_hits.h"

namespace kt {
namespace {

using namespace zt3_sym;

// A ray straight down each surface port's berth, from 20,000 over its slot place, stops on
// the berth's docking part (a region: tag $C0 and the berth), 1,280 over the ground (256
// over the place); one down onto the open ground meets the ground.
TEST_F(RandomRays, ARayDownEverySurfacePortsBerthMeetsItsDockingPart) {
  table = DefaultModelTable.addr;
  SetL(modelTableBase, table);
  const int16_t down[3] = {0, -32767, 0};
  struct Port {
    int number;
    std::array<int64_t, 3> ground;  // a place over the ground between the berths
  } ports[] = {{90, {0, 20000, 3072}},    {92, {5000, 20000, 0}},     {94, {3584, 20000, 6144}},
               {96, {3584, 20000, 6144}}, {98, {3072, 20000, 3072}}, {100, {3584, 20000, 6144}}};
  for (const Port& port : ports) {
    const uint32_t cand = Body(20, port.number, 40000, 40000, true);
    Mat id;
    id.m = {32767, 0, 0, 0, 32767, 0, 0, 0, 32767};
    SetMat(cand, id);
    for (const auto& [slots, n] : SlotTables(port.number))
      for (uint32_t s = 0; s < uint32_t(n); s++) {
        int64_t at[3];
        for (uint32_t i = 0; i < 3; i++) at[i] = 1024 * int16_t(AbsW(slots + 8 * s + 2 * i));
        Test(cand, {at[0], at[1] + 20000, at[2]}, down, 1000000);
        ASSERT_TRUE(Recorded()) << port.number << " berth " << s + 1;
        EXPECT_EQ(B(rayHitTagG), 0xC0u + s + 1) << port.number << " berth " << s + 1;
        EXPECT_NEAR(double(Best()), 20000.0 - 256, 64) << port.number << " berth " << s + 1;
      }
    Test(cand, {port.ground[0], port.ground[1], port.ground[2]}, down, 1000000);
    ASSERT_TRUE(Recorded()) << port.number;
    EXPECT_NEAR(double(Best()), 20000.0, 64) << port.number;
  }
}

using namespace zt3_sym::equ;

// The orbital ports: random rays in the 48 orientations, shutters shut and open, and rays
// straight down each berth's axis.
struct OrbitalPort {
  const char* what;
  int number;
  std::vector<double> tiers;  // the middle plane (z) of each tier of four berths
};
const OrbitalPort kOrbitalPorts[] = {
    {"RelayPost", mdlRelayPost, {0}}, {"MiningStation", mdlMiningStation, {0}}, {"FarmStation", mdlFarmStation, {0}},
    {"TradeHub", mdlTradeHub, {0}},   {"Shipyard", mdlShipyard, {0}},           {"Fortress", mdlFortress, {0}},
    {"CityStation", mdlCityStation, {6656, -6656}},
};

// Each port in a fixture of its own (a fresh machine and the same random rays).
class OrbitalPortRays : public RandomRays, public ::testing::WithParamInterface<size_t> {};

TEST_P(OrbitalPortRays, AgreeWithTheirVolumesInEveryOrientation) {
  table = DefaultModelTable.addr;
  SetL(modelTableBase, table);
  const OrbitalPort& p = kOrbitalPorts[GetParam()];
  for (int word1 : {0, 0x8000}) {
    const uint32_t h = table + AbsW(table + uint32_t(p.number));
    ASSERT_NE(AbsW(h + 26), 0u) << p.what << " has hit data";
    const uint32_t cand = Body(20, p.number, 60000, 60000, true);
    MemWriteWord(cand + modelParamWords + 2, uint16_t(word1));
    int tested = 0, skipped = 0;
    hits = 0;
    // Half the rays aim into the berths' mouths.
    aims.clear();
    for (double z : p.tiers)
      for (double a : {7000.0, -7000.0}) aims.push_back({a, 0, z}), aims.push_back({0, a, z});
    Agree(cand, h, 12000, 3, tested, skipped);
    aims.clear();
    Agree(cand, h, 12000, 3, tested, skipped);
    EXPECT_GT(tested, 48 * 6 * 8 / 10) << p.what;
    EXPECT_GT(hits, 48 * 2) << p.what;
    if (HasFailure()) return;
  }
}
INSTANTIATE_TEST_SUITE_P(Ports, OrbitalPortRays, ::testing::Range(size_t(0), std::size(kOrbitalPorts)),
                         [](const ::testing::TestParamInfo<size_t>& i) { return std::string(kOrbitalPorts[i.param].what); });

TEST_F(RandomRays, ARayDownEachBerthStopsAtItsShutterOrAtItsDockingPart) {
  // From 20,000 out along the berth's axis, inwards: the shutter lies in the rim (8,960 from
  // the axis) until the animation word passes half way; open, the ray runs on into the
  // berth to its docking part (a region, which a ray takes for a body), 5,632 from the axis.
  table = DefaultModelTable.addr;
  SetL(modelTableBase, table);
  const int axes[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};  // berths 1 to 4 of a tier: +y, +x, -y, -x
  for (const OrbitalPort& p : kOrbitalPorts) {
    const uint32_t cand = Body(20, p.number, 60000, 60000, true);
    SetMat(cand, Identity15());
    int berth = 0;
    for (double z : p.tiers)
      for (const auto& ax : axes) {
        berth++;
        const int16_t d[3] = {int16_t(-32767 * ax[0]), int16_t(-32767 * ax[1]), 0};
        const V64 from{20000 * ax[0], 20000 * ax[1], std::llround(z)};
        for (int word1 : {0x7FFF, 0x8000}) {
          MemWriteWord(cand + modelParamWords + 2, uint16_t(word1));
          Test(cand, from, d, 1000000);
          ASSERT_TRUE(Recorded()) << p.what << " berth " << berth;
          const double want = 20000.0 - (word1 & 0x8000 ? 5632 : 8960);
          EXPECT_NEAR(double(Best()), want, 40) << p.what << " berth " << berth << " word " << word1;
          if (!(word1 & 0x8000)) EXPECT_EQ(B(rayHitTagG) & 31, uint32_t(berth)) << p.what << " the shutter's part";
        }
        if (HasFailure()) return;
      }
  }
}

// The large ships' hit data against where their hulls are drawn: a ray at each strikes the
// hull at the drawn surface's distance, and a ray through its bounding sphere beside the hull
// (which a sphere test would call a hit) meets nothing.
TEST_F(RandomRays, TheLargeShipsAreMetWhereTheirHullsAreDrawn) {
  table = DefaultModelTable.addr;
  SetL(modelTableBase, table);
  for (const LargeShipHit& s : kLargeShipHits) {
    const uint32_t h = table + AbsW(table + uint32_t(s.number));
    ASSERT_NE(AbsW(h + 26), 0u) << s.ship << " has hit data";
    const double unit = std::ldexp(1.0, int16_t(AbsW(h + 10)));
    const int64_t bound = std::llround(s.radius * unit);
    const uint32_t c = Body(20, s.number, bound, bound, true);
    auto ray = [&](const double o[3], int axis) {
      int16_t d[3] = {0, 0, 0};
      d[std::abs(axis) - 1] = int16_t(axis < 0 ? -32767 : 32767);
      Test(c, {std::llround(o[0] * unit), std::llround(o[1] * unit), std::llround(o[2] * unit)}, d, uint64_t(1) << 40);
    };
    ray(s.hit, s.hitAxis);
    ASSERT_TRUE(Recorded()) << s.ship;
    const double want = std::fabs(s.hit[std::abs(s.hitAxis) - 1] - s.surface) * unit;
    EXPECT_NEAR(double(Best()), want, s.tolerance * unit) << s.ship;
    // The miss passes within the bounding sphere: the hull, not the sphere, turns it away.
    const int k = std::abs(s.missAxis) - 1;
    double near2 = 0;
    for (int i = 0; i < 3; i++)
      if (i != k) near2 += s.miss[i] * s.miss[i];
    ASSERT_LT(std::sqrt(near2), s.radius) << s.ship;
    ray(s.miss, s.missAxis);
    EXPECT_FALSE(Recorded()) << s.ship << ": a ray " << s.beside << " hit at " << Best() / unit;
    // Every object a sphere (option bit 6), the same ray is a hit.
    int16_t d[3] = {0, 0, 0};
    d[k] = int16_t(s.missAxis < 0 ? -32767 : 32767);
    Test(c, {std::llround(s.miss[0] * unit), std::llround(s.miss[1] * unit), std::llround(s.miss[2] * unit)}, d,
         uint64_t(1) << 40, 0x40);
    EXPECT_TRUE(Recorded()) << s.ship << " as a sphere";
  }
}

}  // namespace
}  // namespace kt
