// The ray through the object world: the two forms of the ray, the walk's cases of the
// hierarchy (each candidate hit at the distance its world position gives, the other
// branches never tested), the nearest hit and ties, the results (normals and hit points),
// the reflected ray, and the steering obstacle ray.
#include <cmath>
#include <random>

#include "ray_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;
using equ::rayBestDistance;


struct Vd {
  double x, y, z;
};
Vd operator+(Vd a, Vd b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vd operator-(Vd a, Vd b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vd operator*(double k, Vd a) { return {k * a.x, k * a.y, k * a.z}; }
double Dot(Vd a, Vd b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Len(Vd a) { return std::sqrt(Dot(a, a)); }
Vd Times(const Mat& m, Vd v) {  // M v, the words read as fractions of 2^15
  const double k = 1.0 / 32768;
  return {k * (m.at(0, 0) * v.x + m.at(0, 1) * v.y + m.at(0, 2) * v.z), k * (m.at(1, 0) * v.x + m.at(1, 1) * v.y + m.at(1, 2) * v.z),
          k * (m.at(2, 0) * v.x + m.at(2, 1) * v.y + m.at(2, 2) * v.z)};
}
// The solution x of (M / 2^15) x = v.
Vd Solve(const Mat& m, Vd v) {
  double a[3][4];
  for (int r = 0; r < 3; r++) {
    for (int c = 0; c < 3; c++) a[r][c] = m.at(r, c) / 32768.0;
    a[r][3] = r == 0 ? v.x : r == 1 ? v.y : v.z;
  }
  for (int c = 0; c < 3; c++) {
    int p = c;
    for (int r = c + 1; r < 3; r++)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    for (int k = 0; k < 4; k++) std::swap(a[c][k], a[p][k]);
    for (int r = 0; r < 3; r++) {
      if (r == c) continue;
      const double f = a[r][c] / a[c][c];
      for (int k = 0; k < 4; k++) a[r][k] -= f * a[c][k];
    }
  }
  return {a[0][3] / a[0][0], a[1][3] / a[1][1], a[2][3] / a[2][2]};
}

// The entry distance of the ray o + t d (d a direction of words, read as a fraction of
// 2^15, as the sphere test reads it) into the sphere at c of radius r; -1 for a miss.
double SphereEntry(Vd o, Vd d, Vd c, double r) {
  const Vd v = o - c;
  const double p = -Dot(v, d) / 32768;
  if (p <= 0) return -1;
  const double q = r * r - Dot(v, v);
  if (q > 0) return 0;
  const double h2 = p * p + q;
  if (h2 <= 0) return -1;
  return std::max(0.0, p - std::sqrt(h2));
}

struct Traced {
  bool hit;
  uint8_t flags, slot;
  uint32_t object;
  uint64_t distance;
};

class Rays : public Collision {
 protected:
  void SetUp() override {
    Collision::SetUp();
    for (int s = 0; s < 115; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
  }
  // A sphere-tested object of radius r in `slot` under `parent`, at the world position w
  // (its offset worked out through the parent's matrix when it is in the parent's frame).
  uint32_t Place(int slot, int parent, Vd w, int64_t r, bool inFrame = false, const Mat& m = Identity15()) {
    const uint32_t rec = Object(slot);
    SetMat(rec, m);
    MemWriteByte(rec + parentSlot, parent);
    MemWriteByte(rec + inParentFrame, inFrame ? 0xFF : 0);
    SetRadius(rec, kt::radiusA, r);
    Vd rel = parent ? w - World(parent) : w;
    if (inFrame) rel = Solve(GetMat(Rec(parent)), rel);
    Put64(rec + relativePosition, {std::llround(rel.x), std::llround(rel.y), std::llround(rel.z)});
    return rec;
  }
  // The world position by the game's convention: the parent's plus the offset, turned by the
  // parent's matrix for an object in the parent's frame.
  Vd World(int slot) {
    const uint32_t r = Rec(slot);
    const V64 p = Get64(r + relativePosition);
    const Vd rel{double(p.x), double(p.y), double(p.z)};
    const int parent = MemReadByte(r + parentSlot) & 0xFF;
    if (!parent) return rel;
    const Vd off = MemReadByte(r + inParentFrame) ? Times(GetMat(Rec(parent)), rel) : rel;
    return World(parent) + off;
  }
  // A direction in the axes of the caster's position that is d in world axes.
  int16_t dir[3] = {};
  void Aim(int caster, Vd d) {
    const uint32_t r = Rec(caster);
    Vd v = d;
    if (MemReadByte(r + inParentFrame)) v = Solve(GetMat(Rec(MemReadByte(r + parentSlot) & 0xFF)), d);
    const double k = 32767 / Len(v);
    dir[0] = int16_t(std::lround(v.x * k)), dir[1] = int16_t(std::lround(v.y * k)), dir[2] = int16_t(std::lround(v.z * k));
  }
  Vd WorldDirection(int caster) {
    const uint32_t r = Rec(caster);
    Vd v{double(dir[0]), double(dir[1]), double(dir[2])};
    if (MemReadByte(r + inParentFrame)) v = Times(GetMat(Rec(MemReadByte(r + parentSlot) & 0xFF)), v);
    return v;
  }
  Traced Trace(int caster, int skip, uint64_t length, int options, int32_t ox = 0, int32_t oy = 0, int32_t oz = 0) {
    Scribble({});
    Regs[A0] = Rec(caster);
    Regs[A4] = kObjectArea;
    Regs[D0] = uint32_t(ox), Regs[D1] = uint32_t(oy), Regs[D2] = uint32_t(oz);
    Regs[D3] = 0xABCD0000u | uint16_t(dir[0]);
    Regs[D4] = 0xABCD0000u | uint16_t(dir[1]);
    Regs[D5] = 0xABCD0000u | uint16_t(dir[2]);
    Regs[D6] = 0x12345600u | uint8_t(skip);
    Regs[D7] = uint32_t(length);
    Regs[A3] = uint32_t(length >> 32);
    Regs[A2] = 0x55550000u | uint16_t(options);
    CallKeeping(TraceRayFromObject.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A1, A2, A3}));
    Traced t{N != 0, uint8_t(Regs[D0]), uint8_t(Regs[D1]), Regs[A1], uint64_t(Regs[D3]) << 32 | Regs[D2]};
    EXPECT_EQ(t.hit, (t.flags & 0x80) != 0);
    EXPECT_EQ(nZ == 0, t.flags == 0);
    EXPECT_EQ(V, 0u);
    EXPECT_EQ(C, 0u);
    return t;
  }
  // The distance the world positions give for a sphere hit of `slot` from the caster (its
  // centre for a child or grandchild, else with the offset).
  double Reference(int caster, int slot, Vd offset = {0, 0, 0}) {
    const uint32_t r = Rec(slot);
    const int64_t radius = int64_t(AbsL(r + radiusA)) | int64_t(int16_t(AbsW(r + radiusA + 4))) << 32;
    return SphereEntry(World(caster) + offset, WorldDirection(caster), World(slot), double(radius));
  }
};

constexpr int kG = 30, kU = 31, kP = 40, kC = 50, kS = 51, kN = 60, kK = 70, kGK = 80, kCousin = 90, kN2 = 91;

// A hierarchy of every case: the caster C under P under G, C's sibling S and its child N (a
// nephew), C's child K and grandchild GK, G's other child U (an uncle), and two objects of
// other branches (U's child and N's child) on the ray, nearer than any: they are never tested.
// Each case puts its candidate on the ray (the ray along world +z from C) and the others off
// it; each is hit at the distance of its world position, also with the caster, the
// candidate or both in turned frames.
TEST_F(Rays, EachCaseOfTheHierarchyIsHitAtItsDistance) {
    // Turned frames of 32767-long columns, as bodies keep them.
  const Mat tilt = Orientation(0.9, 0.2, -0.3, 0.25, 32767), roll = Orientation(0.8, -0.4, 0.1, 0.3, 32767);
  struct Case {
    const char* what;
    int candidate;
    bool casterInFrame, candidateInFrame;
  } cases[] = {
      {"sibling", kS, false, false},        {"sibling in P's frame", kS, false, true},
      {"sibling, both in P's frame", kS, true, true}, {"sibling outside, the caster in P's frame", kS, true, false},
      {"parent", kP, false, false},         {"parent, the caster in its frame", kP, true, false},
      {"uncle", kU, false, false},          {"uncle in G's frame", kU, false, true},
      {"uncle, the caster in P's frame", kU, true, false},
      {"child", kK, false, false},          {"child in the caster's frame", kK, false, true},
      {"nephew", kN, false, false},         {"nephew in its parent's frame", kN, true, true},
      {"grandparent", kG, false, false},    {"grandparent, the caster in P's frame", kG, true, false},
      {"grandchild", kGK, false, false},    {"grandchild in its parent's frame", kGK, true, true},
  };
  for (const Case& c : cases) {
    for (int s = 0; s < 115; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
    // The candidate 60,000 ahead on the ray (a big one as far ahead as its radius), the others
    // beside it; the offsets that are turned stay within 10^5 (a 64-bit turn keeps about 13
    // bits of the vector it turns).
    const Vd base{1e6, -2e6, 5e5};
    auto at = [&](int slot, Vd off, double big = 0) { return base + (slot == c.candidate ? Vd{0, 0, 60000 + big} : off); };
    const bool gTurned = c.candidate == kU && c.candidateInFrame;
    Place(kG, 0, at(kG, {0, 0, -40000}, 100000), c.candidate == kG ? 100000 : 3000, false, gTurned ? roll : Identity15());
    Place(kP, kG, at(kP, {0, 0, -25000}, 100000), c.candidate == kP ? 100000 : 3000, false, c.casterInFrame ? tilt : Identity15());
    Place(kU, kG, at(kU, {80000, 0, 0}), 20000, c.candidateInFrame && c.candidate == kU);
    Place(kC, kP, base, 2000, c.casterInFrame, c.candidate == kK && c.candidateInFrame ? roll : Identity15());
    Place(kS, kP, at(kS, {-80000, 0, 0}), 20000, c.candidate == kS && c.candidateInFrame, c.candidate == kN ? roll : Identity15());
    Place(kN, kS, at(kN, {-80000, 0, 50000}), 20000, c.candidate == kN && c.candidateInFrame);
    Place(kK, kC, at(kK, {0, 80000, 0}), 20000, c.candidate == kK && c.candidateInFrame, c.candidate == kGK ? tilt : Identity15());
    Place(kGK, kK, at(kGK, {0, 80000, 50000}), 20000, c.candidate == kGK && c.candidateInFrame);
    Place(kCousin, kU, base + Vd{0, 0, 30000}, 20000);
    Place(kN2, kN, base + Vd{0, 0, 35000}, 20000);
    Aim(kC, {0, 0, 1});
    const Traced t = Trace(kC, kC, 10000000, 0x1A80);
    const double want = Reference(kC, c.candidate);
    ASSERT_TRUE(t.hit) << c.what;
    EXPECT_EQ(t.slot, c.candidate) << c.what;
    EXPECT_EQ(t.object, Rec(c.candidate)) << c.what;
    EXPECT_NEAR(double(t.distance), want, 8 + 3e-4 * std::max(want, 1e5)) << c.what;
    EXPECT_EQ(B(rayHitSlotG), uint32_t(c.candidate)) << c.what;
    // The frame form is made only when the caster is in P's frame or a candidate needs it.
    const bool frame = c.casterInFrame || (c.candidate == kS && c.candidateInFrame);
    EXPECT_EQ((B(rayFrameFormValidG) & 0x80) != 0, frame) << c.what;
  }
}

// The cases of the walk, each on a scene of its own.
TEST_F(Rays, TheCasesOfTheWalk) {
  Aim(kC, {0, 0, 1});
  // Nothing can be hit: no hit, the length back.
  Place(kC, 0, {0, 0, 0}, 2000);
  MemWriteByte(kObjectArea + kC, 0x4B);  // status 75: bit 2 clear
  Traced t = Trace(kC, 0, 0x123456789ull, 0x1A80);
  EXPECT_FALSE(t.hit);
  EXPECT_EQ(t.flags, 0);
  EXPECT_EQ(t.distance, 0x123456789ull);
  // The caster itself is its own sibling unless skipped: from inside it, a hit at 0.
  MemWriteByte(kObjectArea + kC, 0x4F);
  SetB(rayHitSlotG, 99);
  for (int skip : {0, 0xFF}) {
    t = Trace(kC, skip, 1000000, 0x1A80, 0, 0, -100);
    EXPECT_TRUE(t.hit) << skip;
    EXPECT_EQ(t.slot, kC);
    EXPECT_EQ(t.distance, 0u);
    EXPECT_EQ(B(rayHitPrevTagG), 30u);
  }
  t = Trace(kC, kC, 1000000, 0x1A80, 0, 0, -100);
  EXPECT_FALSE(t.hit);
  // A ray clears the hit's slot with its flags; only a hit writes it.
  EXPECT_EQ(B(rayHitSlotG), 0u);
  // An object whose update is still counting down is never hit.
  Place(5, 0, {0, 0, 50000}, 10000);
  MemWriteByte(Rec(5) + updateCountdown, 1);
  EXPECT_FALSE(Trace(kC, kC, 1000000, 0x1A80).hit);
  MemWriteByte(Rec(5) + updateCountdown, 0);
  t = Trace(kC, kC, 1000000, 0x1A80);
  EXPECT_TRUE(t.hit);
  EXPECT_EQ(t.slot, 5);
  // Two hits at the same distance: the higher slot's.
  Place(6, 0, {0, 0, 50000}, 10000);
  t = Trace(kC, kC, 1000000, 0x1A80);
  EXPECT_EQ(t.slot, 6);
  EXPECT_NEAR(double(t.distance), 40000, 8);
  // Beyond the length: no hit.
  EXPECT_FALSE(Trace(kC, kC, 39000, 0x1A80).hit);
  // A caster without a parent: the other top-level objects are its siblings, their
  // children its nephews, its own children and grandchildren from its centre.
  for (int s = 0; s < 115; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
  Place(kC, 0, {0, 0, 0}, 2000);
  Place(10, 0, {5e5, 0, 0}, 2000);
  Place(11, 10, {0, 0, 30000}, 5000);  // a nephew, on the ray
  t = Trace(kC, kC, 1000000, 0x1A80);
  EXPECT_EQ(t.slot, 11);
  EXPECT_NEAR(double(t.distance), 25000, 8);
  MemWriteByte(kObjectArea + 11, 0x4B);
  Place(12, kC, {0, 0, 20000}, 5000);  // a child: from the caster's centre, not its offset
  t = Trace(kC, kC, 1000000, 0x1A80, 0, 0, 10000);
  EXPECT_EQ(t.slot, 12);
  EXPECT_NEAR(double(t.distance), 15000, 8);
  Place(13, 12, {0, 0, 12000}, 5000);  // a grandchild, nearer
  MemWriteByte(kObjectArea + 12, 0x4B);
  t = Trace(kC, kC, 1000000, 0x1A80, 0, 0, 10000);
  EXPECT_EQ(t.slot, 13);
  EXPECT_NEAR(double(t.distance), 7000, 8);
  // Three levels down is out of reach.
  Place(14, 13, {0, 0, 10000}, 1000);
  MemWriteByte(kObjectArea + 13, 0x4B);
  EXPECT_FALSE(Trace(kC, kC, 1000000, 0x1A80, 0, 0, 10000).hit);
  // The parent of a parentless caster is slot 0's record, which stays zero.
  for (uint32_t a = Rec(0); a < Rec(0) + kRecordSize; a++) ASSERT_EQ(MemReadByte(a), 0);
  EXPECT_EQ(L(rayFrameObjectG), Rec(0));
}

// A ray of 2^32 or more that a box or model hit ends: the whole distance is compared and
// kept, so the hit's high long (0) comes back, and a nearer hit after it is still taken.
TEST_F(Rays, ALongRayKeepsAllOfItsBestDistance) {
  HitModel box = Box(40, 40, 40);
  box.script = {0x01, 0, 2, 3, 4, 6, 8, 10, 0, 0};
  AddHitModel(2, box);
  Place(kC, 0, {0, 0, 0}, 2000);
  for (int slot : {20, 10}) {
    const uint32_t r = Body(slot, 2, 80, 80, true);
    Put64(r + relativePosition, {0, 0, slot == 20 ? 5000 : 3000});
  }
  Aim(kC, {0, 0, 1});
  const Traced t = Trace(kC, kC, 0x100000000ull + 5, 0x1A80);
  ASSERT_TRUE(t.hit);
  EXPECT_EQ(t.slot, 10);
  EXPECT_NEAR(double(t.distance), 2960, 2);
  EXPECT_EQ(AbsL(G + rayBestDistanceG + 4), 0u);
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

using namespace zt3_sym;

// The two forms of the ray: the cases of the conversions.
TEST_F(Rays, TheCasesOfTheRayForms) {
  const uint32_t p = Object(40);
  SetL(rayFrameObjectG, p);
  auto forward = [&](const Mat& m, std::array<int16_t, 3> d, V64 o, bool back) {
    SetMat(p, m);
    const int dirIn = back ? rayOuterDirectionG : rayFrameDirectionG, originIn = back ? rayOuterOriginG : rayFrameOriginG;
    for (int i = 0; i < 3; i++) SetW(dirIn + 2 * i, uint16_t(d[size_t(i)]));
    Put64(G + uint32_t(originIn), o);
    Scribble({});
    Regs[A1] = 0x11112222;
    CallKeeping((back ? RotateRayDirectionBack : RotateRayDirection).addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A2}));
    const int dirOut = back ? rayFrameDirectionG : rayOuterDirectionG, originOut = back ? rayFrameOriginG : rayOuterOriginG;
    EXPECT_EQ(Regs64(), Get64(G + uint32_t(originOut))) << "the new origin in d0-d5 as well";
    return std::make_pair(std::array<int16_t, 3>{int16_t(W(dirOut)), int16_t(W(dirOut + 2)), int16_t(W(dirOut + 4))},
                          Get64(G + uint32_t(originOut)));
  };
  const Mat identity{{0x7FFF, 0, 0, 0, 0x7FFF, 0, 0, 0, 0x7FFF}};
  for (bool back : {false, true}) {
    // With the identity a positive word loses 1, a negative one down to -32767 stays, -32768
    // becomes -32767, 0 stays; an origin within -8192..8191 likewise, its high long the sign.
    auto r = forward(identity, {1000, -1000, -32768}, {5000, -8192, 0}, back);
    EXPECT_EQ(r.first, (std::array<int16_t, 3>{999, -1000, -32767})) << back;
    EXPECT_EQ(r.second, (V64{4999, -8192, 0})) << back;
    r = forward(identity, {0, 0, 0}, {0, 0, 0}, back);
    EXPECT_EQ(r.first, (std::array<int16_t, 3>{0, 0, 0}));
    EXPECT_EQ(r.second, (V64{0, 0, 0}));
  }
  // The matrix that exchanges x and y is its own transpose: both ways give the same.
  const Mat swap{{0, 0x7FFF, 0, 0x7FFF, 0, 0, 0, 0, 0x7FFF}};
  const auto a = forward(swap, {1234, -20000, 300}, {123456789, -987654321, 42}, false);
  const auto b = forward(swap, {1234, -20000, 300}, {123456789, -987654321, 42}, true);
  EXPECT_EQ(a.first, b.first);
  EXPECT_EQ(a.second, b.second);
  EXPECT_EQ(a.first[0], -20000) << "floor(32767 x -20000 / 32768)";
  // A candidate at its parent's centre: no offset, whatever the matrices.
  const uint32_t k = Object(41);
  MemWriteByte(k + parentSlot, 40);
  MemWriteByte(k + inParentFrame, 0xFF);
  SetMat(p, Orientation(0.3, 0.5, -0.7, 0.2));
  SetMat(k, Orientation(0.6, -0.2, 0.1, 0.7));
  Scribble({});
  Regs[A1] = k;
  Regs[A4] = kObjectArea;
  CallKeeping(NormaliseRotateVector.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A2}));
  EXPECT_EQ(Regs64(), (V64{0, 0, 0}));
  EXPECT_EQ(Regs[A2], p) << "a2 the parent whose matrix turned it";
}

// A ray off a face of the Octagon: the reflected ray leaves the hit point along the mirror
// direction and finds what lies on that path, not what lies straight on.
TEST_F(Rays, ARayReflectedOffTheStationsFaceHitsWhatLiesOnTheMirrorPath) {
  SetL(modelTableBase, DefaultModelTable.addr);
  const uint32_t station = Body(40, 106, 28160, 28160, true);
  SetMat(station, Identity15());
  Place(kC, 0, {-60000, 0, -10000}, 1000);
  // The drum's face at x = -the apothem, towards the caster: from (-60000, 0, -10000) along
  // (1, 0, 0.2), it strikes the face at an angle.
  Aim(kC, {1, 0, 0.25});
  Traced t = Trace(kC, kC, 200000, 0x1A80);
  ASSERT_TRUE(t.hit);
  ASSERT_EQ(t.slot, 40);
  const V64 hp = Get64(G + rayHitPointG);
  const int16_t n0 = int16_t(W(rayHitNormalG));
  EXPECT_LT(n0, -30000) << "the face looks along -x";
  // The mirror path: back along (-1, 0, 0.25) from the hit point; a sphere on it, and one on
  // the straight path beyond the station.
  const Vd hit{double(hp.x), double(hp.y), double(hp.z)};
  Place(50 + 1, 0, hit + 40000.0 * Vd{-1, 0, 0.25}, 6000);
  Place(50 + 2, 0, hit + 60000.0 * Vd{1, 0, 0.25}, 6000);
  Scribble({});
  Regs[A0] = Rec(kC);
  Regs[A4] = kObjectArea;
  Regs[A2] = 0x1A80;
  Regs[D0] = 0;
  CallKeeping(TraceReflectedRay.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A1, A2, A3}));
  ASSERT_TRUE(N);
  EXPECT_EQ(Regs[A1], Rec(51));
  EXPECT_NEAR(double(Regs[D2]), 40000 * std::sqrt(1 + 0.0625) - 6000, 2500);
}

}  // namespace
}  // namespace kt
