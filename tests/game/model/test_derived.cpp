// Derived vertices: a row per kind with its operands' records set beforehand, the even and
// the odd record against the rule; operands that are derived themselves; the random jitter;
// and the screen-space kinds built again at a later placement.
#include "model_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

constexpr int kCacheEntries = 140;
constexpr int kRandom = 548;  // randomState in the global block

class Derived : public ModelDraw {
 protected:
  // Entry 0 is the entry under test; the records named by the rows are set directly.
  void Place(Vertex entry, int radiusFactor = 0, int e = 8) {
    standin::Model m;
    m.entries.assign(kCacheEntries, Vertex{0, 0, 0, 0});
    m.entries[0] = entry;
    m.cacheEntries = kCacheEntries;
    m.radiusFactor = radiusFactor;
    m.scale = e;
    Begin(m);
    // Screen-space operands 10 to 13, rotated operands 20 to 25.
    PutRecord(10, {100, 200, 3000}, {10, 20});
    PutRecord(11, {111, 222, 500}, {-3, 0});
    PutRecord(12, {300, 400, 2000}, {21, 40});
    PutRecord(13, {333, 444, 600}, {0, 7});
    PutRotated(20, {1000, -2000, 3000});
    PutRotated(21, {7, 8, 9});
    PutRotated(22, {-500, 600, 100});
    PutRotated(23, {1, 1, 1});
    PutRotated(24, {10000, 10000, 10000});
    PutRotated(25, {-1, -2, -3});
    for (uint32_t w = 0; w < 64; w += 2)
      if (w != 18 && w != 50) MemWriteWord(RecAddr(0) + w, 0x7777);
  }
  void PutRotated(int n, std::array<int32_t, 3> r) {
    for (uint32_t i = 0; i < 3; i++) MemWriteLong(RecAddr(n) + 20 + 4 * i, r[i]);
    MemWriteWord(RecAddr(n) + 18, 0xFFFF);
  }
  // ProjectVertex of vertex n (0 or 1), as a primitive calls it.
  void Project(int n) {
    Regs[8] = RecAddr(n);
    Regs[0] = uint32_t(32 * n);
    Regs[5] = AbsW(RecAddr(n) + 18);
    Call6(ProjectVertex);
  }
  std::array<int32_t, 3> Rot(int n) const {
    const Rec32 r = Record(n);
    return {r.rotated[0], r.rotated[1], r.rotated[2]};
  }
  std::array<int32_t, 3> View(int n) const {
    const Rec32 r = Record(n);
    return {r.view[0], r.view[1], r.view[2]};
  }
};

using V3 = std::array<int32_t, 3>;

TEST_F(Derived, EachKindByItsRule) {
  struct Case {
    Vertex entry;
    V3 even, odd;  // rotated offsets
    bool both;     // the kind builds both records at once
    const char* what;
  } cases[] = {
      {{11, 0, 20, 22}, {250, -700, 1550}, {4, 4, 5}, false, "midpoint"},
      {{12, 0, 20, 22}, {250, -700, 1550}, {4, 4, 5}, false, "midpoint, kind 12"},
      {{15, 24, 20, 22}, {11500, 7400, 12900}, {5, 5, 5}, false, "parallelogram U + A - B"},
      {{17, 0, 20, 22}, {500, -1400, 3100}, {8, 9, 10}, false, "sum"},
      {{18, 0x55, 20, 22}, {500, -1400, 3100}, {8, 9, 10}, false, "sum, kind 18"},
      {{5, 0, 0, 20}, {-1000, 2000, -3000}, {-7, -8, -9}, true, "negated w = 20"},
      {{6, 0, 0, 24}, {-10000, -10000, -10000}, {1, 2, 3}, true, "negated, kind 6"},
  };
  for (const Case& c : cases) {
    for (int n : {0, 1}) {
      Place(c.entry);
      Project(n);
      const V3 got = Rot(n), want = n ? c.odd : c.even;
      EXPECT_EQ(got, want) << c.what << (n ? " odd" : " even");
      const V3 view = View(n), origin = Origin();
      EXPECT_EQ(view, (V3{want[0] + origin[0], want[1] + origin[1], want[2] + origin[2]})) << c.what;
      EXPECT_EQ(Record(n).sx, ScreenRef(view.data()).first) << c.what;
      EXPECT_EQ(Record(n).state, 0x0002) << c.what;
      const Rec32 other = Record(n ^ 1);
      if (c.both)
        EXPECT_EQ(Rot(n ^ 1), n ? c.even : c.odd) << c.what << ": the partner too";
      else
        EXPECT_EQ(other.state, 0) << c.what << ": the requested record only";
    }
  }
}

TEST_F(Derived, ScreenMidpointsAreOnTheScreenAndKeepTheNearerDepth) {
  // Kinds 3, 4 (both records; $04FF is still kind 4) and 13, 14 (the one asked for, with B's
  // view x and y).
  for (Vertex e : {Vertex{3, 0, 10, 12}, Vertex{4, 0xFF, 10, 12}, Vertex{13, 0, 10, 12}, Vertex{14, 9, 10, 12}}) {
    for (int n : {0, 1}) {
      Place(e);
      Project(n);
      const Rec32 r = Record(n);
      EXPECT_EQ(r.sx, n ? -2 : 15) << e.kind << ": (10 + 21) >> 1, (-3 + 0) >> 1 rounds down";
      EXPECT_EQ(r.sy, n ? 3 : 30) << e.kind;
      EXPECT_EQ(r.view[2], n ? 500 : 2000) << e.kind << ": the nearer";
      EXPECT_EQ(r.state, 0x8002) << e.kind << ": a screen-space record of this placement";
      EXPECT_EQ(r.rotated[0], 0x77777777) << "no rotated offset";
      if (e.kind >= 13) {
        EXPECT_EQ(r.view[0], n ? 333 : 300) << "B's view x";
        EXPECT_EQ(r.view[1], n ? 444 : 400);
        EXPECT_EQ(Record(n ^ 1).state, 0) << "the requested record only";
      } else {
        EXPECT_EQ(r.view[0], 0x77777777) << "kinds 3, 4 leave view x and y";
        EXPECT_EQ(Record(n ^ 1).sx, n ? 15 : -2) << "both records";
      }
    }
  }
  // $0500 is kind 5.
  Place({5, 0, 0, 20});
  Project(0);
  EXPECT_EQ(Rot(0), (V3{-1000, 2000, -3000}));
}

TEST_F(Derived, AScreenSpaceVertexIsBuiltAgainForALaterPlacement) {
  for (bool viewOnly : {false, true}) {
    Place({3, 0, 10, 12});
    Project(0);
    EXPECT_EQ(Record(0).sx, 15);
    // The next placement: the operands move on the screen.
    MemWriteByte(kFrame + uint32_t(mStamp), 3);
    PutRecord(10, {100, 200, 1000}, {50, 60});
    PutRecord(12, {300, 400, 900}, {70, 90});
    if (viewOnly) {
      Regs[0] = 0;
      Call6(GetVertexViewPos);
      EXPECT_EQ(Regs[8], RecAddr(0));
    } else {
      Project(0);
    }
    const Rec32 r = Record(0);
    EXPECT_EQ(r.sx, 60) << (viewOnly ? "GetVertexViewPos" : "ProjectVertex");
    EXPECT_EQ(r.sy, 75);
    EXPECT_EQ(r.view[2], 900);
    EXPECT_EQ(r.state, 0x8003);
  }
  // Within the same placement the record stands: GetVertexViewPos leaves it.
  PutRecord(10, {1, 1, 1}, {0, 0});
  Regs[0] = 0;
  Call6(GetVertexViewPos);
  EXPECT_EQ(Record(0).sx, 60);
}

TEST_F(Derived, InterpolationNormalisesTheDifference) {
  struct Case {
    int b;
    int32_t bx;
    int32_t want;
  } cases[] = {
      {96, 1000, 500},       // v = 32768, f = 16384
      {96, 100000, 50000},   // k = 3
      {31, 1000, 0},         // an immediate below 64: f = 15, almost at A
      {127, 40000, 39375},   // v = 64512 (63 x 1024), f = 32256, k = 2
  };
  for (const Case& c : cases) {
    Place({19, c.b, 30, 32});
    PutRotated(30, {0, 0, 0});
    PutRotated(32, {c.bx, 0, 0});
    Project(0);
    EXPECT_EQ(Rot(0), (V3{c.want, 0, 0})) << c.b << " " << c.bx;
  }
  // The worked count: 100000 halves three times below 16384; 40000 twice.
  auto k = [](int32_t d) {
    int n = 0;
    while ((d >> n) >= 16384) n++;
    return n;
  };
  EXPECT_EQ(k(100000), 3);
  EXPECT_EQ(k(40000), 2);
  EXPECT_EQ((40000 >> 2) * 32256 >> 13, 39375);
  // The factor from an object word; the odd record takes the partners but the same b.
  Place({20, 128 + 2, 30, 32});
  MemWriteWord(kRecord + 114 + 4, 0x8000);
  PutRotated(31, {-100, 0, 0});
  PutRotated(33, {300, -8000, 64});
  Project(1);
  EXPECT_EQ(Rot(1), (V3{100, -4000, 32}));
}

TEST_F(Derived, PlaneProjectionTakesTheXContributionsOnce) {
  const int16_t m[9] = {23170, 0, -23170, 5000, 32000, 1200, 23170, -3000, 23170};
  standin::Model model;
  model.entries = {{9, 40, -50, 60}};
  model.scale = 7;
  Begin(model, m);
  Project(1);
  const Rotated plain = RotateRef(40, -50, 60, m, 7);
  V3 foot;
  for (int i = 0; i < 3; i++) foot[size_t(i)] = plain.even[i] - (plain.even[i] - plain.odd[i]) / 2;
  EXPECT_EQ(Rot(0), (V3{plain.even[0], plain.even[1], plain.even[2]}));
  EXPECT_EQ(Rot(1), foot) << "the point (0, y, z) but for the separate rounding";
  const Rotated axis = RotateRef(0, -50, 60, m, 7);
  for (int i = 0; i < 3; i++) EXPECT_NEAR(foot[size_t(i)], axis.even[i], 1);
}

TEST_F(Derived, RadiusVerticesAreTheEntrysDirectionRescaledToTheHeadersLength) {
  Place({21, 0, 0, 0});
  Project(0);
  EXPECT_EQ(Rot(0), (V3{0, 0, 0})) << "+22 = 0: length 0";
  EXPECT_EQ(Rot(1), (V3{0, 0, 0}));
  // A short direction (every component below 65536) is scaled by L / 32768, not normalised:
  // each component becomes twice (|c| x 65536 x L) >> 32, with its sign.
  Place({100, 30, -40, 0}, 300, 8);
  Project(1);
  const int32_t l = 300 * 0x7F00 >> 15;
  const Rotated dir = RotateRef(30, -40, 0, kIdentityQ15, 8);
  V3 want;
  for (int i = 0; i < 3; i++) {
    const int64_t c = dir.even[i], q = (c < 0 ? -c : c) * l >> 16;
    want[size_t(i)] = int32_t(c < 0 ? -2 * q : 2 * q);
  }
  EXPECT_EQ(Rot(0), want);
  EXPECT_EQ(Rot(1), (V3{-want[0], -want[1], -want[2]})) << "the odd record the negation";
  // A long one (from 2^20) comes out at the length to a fraction of a per cent.
  Place({100, 30, -40, 0}, 300, 16);
  Project(0);
  const double r = double(300 * 0x7F00 >> 7);
  const V3 a = Rot(0);
  const double len = std::sqrt(double(a[0]) * a[0] + double(a[1]) * a[1] + double(a[2]) * a[2]);
  EXPECT_NEAR(len, r, r * 0.002);
  EXPECT_NEAR(double(a[0]) / len, 0.6, 0.001) << "along (30, -40, 0)";
  EXPECT_NEAR(double(a[1]) / len, -0.8, 0.001);
}

TEST_F(Derived, JitterAddsThreeValuesOfTheProgramsRandomState) {
  for (int s : {0, 64, 40, 5}) {
    Place({7, s, 0, 20});
    uint32_t r0 = 0x12345678, r1 = 0x9ABCDEF1;
    SetL(kRandom, r0);
    SetL(kRandom + 4, r1);
    int32_t v[3];
    for (int32_t& x : v) {
      const uint32_t t = r0;
      r0 = r0 + r1;
      r1 = (t << 16) | (t >> 16);
      x = int32_t(Asr(int32_t(r1), s & 63));
    }
    Project(1);
    EXPECT_EQ(Rot(0), (V3{1000 + v[0], -2000 + v[1], 3000 + v[2]})) << "s " << s;
    EXPECT_EQ(Rot(1), (V3{7 + v[2], 8 + v[0], 9 + v[1]})) << "s " << s << ": r3, r1, r2 for the odd";
    EXPECT_EQ(L(kRandom), r0);
    EXPECT_EQ(L(kRandom + 4), r1);
    if (s == 40)
      for (int32_t x : v) EXPECT_TRUE(x == 0 || x == -1);
    // Its second use finds the pair built: no new values.
    Project(0);
    EXPECT_EQ(L(kRandom), r0) << "jittered once a draw";
  }
}

TEST_F(Derived, ADerivedOperandIsBuiltFirstInTheSamePass) {
  // Vertex 0: the midpoint of vertex 2 (the sum of 20 and 22) and vertex 4 (minus 24).
  standin::Model m;
  m.entries.assign(kCacheEntries, Vertex{0, 0, 0, 0});
  m.entries[0] = {11, 0, 2, 4};
  m.entries[1] = {17, 0, 20, 22};
  m.entries[2] = {5, 0, 0, 24};
  m.cacheEntries = kCacheEntries;
  m.scale = 8;
  Begin(m);
  PutRotated(20, {1000, -2000, 3000});
  PutRotated(22, {-500, 600, 100});
  PutRotated(24, {10000, 10000, 10000});
  Project(0);
  EXPECT_EQ(Rot(2), (V3{500, -1400, 3100}));
  EXPECT_EQ(Rot(4), (V3{-10000, -10000, -10000}));
  EXPECT_EQ(Rot(0), (V3{(500 - 10000) >> 1, (-1400 - 10000) >> 1, (3100 - 10000) >> 1}));
  EXPECT_EQ(Record(0).state, 0x0002);
  EXPECT_EQ(Record(2).state, 0xFFFF) << "operands: rotated only";
}

TEST_F(Derived, ARecordThatNamesItselfTakesItselfAsItStands) {
  // A sum of itself and vertex 22: its state is set before the operands are fetched.
  Place({17, 0, 0, 22});
  MemWriteLong(RecAddr(0) + 20, 5), MemWriteLong(RecAddr(0) + 24, 6), MemWriteLong(RecAddr(0) + 28, 7);
  Project(0);
  EXPECT_EQ(Rot(0), (V3{5 - 500, 6 + 600, 7 + 100}));
}

}  // namespace
}  // namespace kt
