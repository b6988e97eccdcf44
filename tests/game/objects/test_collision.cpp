// The collision test: the pass over the parent and the siblings, the bounding, sphere and
// model tests of a pair with the Newton root of the near miss, the probes, the change of
// frame held by collisionTimer, and the responses (landing, rebound, exchange), against the
// definitions and their numeric examples.
#include <cmath>
#include <random>

#include "collision_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;
using equ::ModelCanister;
using equ::ModelExplosion;

constexpr int kObject = 40, kParent = 50, kSibling = 30;
constexpr int kShipModel = 20, kBodyModel = 22, kSmallModel = 16, kHitModel = 24, kProbeModel = 26;

// The Newton root as its steps state it (all values unsigned 32-bit, wrapping), and with the
// wrap from 2^30 mended: twice the root of S / 4.
uint32_t NewtonSteps(uint32_t s) {
  const uint32_t a = s * 2u;
  uint32_t r = (a >> 1) + 0x40000000u;
  for (;;) {
    uint32_t rem = a, q = 0;
    for (int i = 0; i < 32; i++) {
      rem <<= 1;
      uint32_t bit = 0;
      if (rem >= r) rem -= r, bit = 1;
      q = q * 2u + bit;
    }
    q >>= 1;
    r = (r + q) >> 1;
    if (int32_t(q - r) >= -32768) return r;
  }
}
uint32_t NewtonRoot(uint32_t s) { return s >= 0x40000000u ? 2u * NewtonSteps(s >> 2) : NewtonSteps(s); }

// q(v): the high long of v^2 from 16-bit halves of |v| (a signed long).
uint32_t QSquare(int32_t v) {
  const uint32_t t = v < 0 ? uint32_t(0) - uint32_t(v) : uint32_t(v);
  const uint32_t hi = t >> 16, lo = t & 0xFFFF;
  return hi * hi + ((2u * hi * lo) >> 16);
}

// The sphere test of a pair by its definition, with the radius kept within 31 bits.
struct SphereOutcome {
  enum Kind { Out, Touch, Near } kind;
  int t;
  uint32_t s, qr;
  int32_t x;
  bool stores;
  uint32_t gap;
};
SphereOutcome SphereRef(V64 p, uint32_t radiusA0, int64_t radiusA1, uint32_t radiusB0) {
  auto mag = [](int64_t v) { return uint64_t(v < 0 ? -v : v); };
  const uint64_t ax = mag(p.x), ay = mag(p.y), az = mag(p.z);
  const uint64_t h = (ax + ay + az) >> 1;
  SphereOutcome o{};
  if (!(int64_t(h - radiusA0) < 0 || int64_t(h - radiusA0 - uint64_t(radiusA1)) < 0)) return o;
  const uint32_t high = uint32_t(int32_t(int16_t(uint64_t(radiusA1) >> 32))) | uint32_t(ax >> 32) | uint32_t(ay >> 32) |
                        uint32_t(az >> 32);
  const uint32_t low = uint32_t(radiusA1) | uint32_t(ax) | uint32_t(ay) | uint32_t(az);
  int t;
  if (high == 0 && low != 0 && low < 0x80000000u) {
    int msb = 31;
    while (!(low >> msb & 1)) msb--;
    t = -(30 - msb);
  } else {
    int k = 0;
    for (uint32_t v = high; v; v >>= 1) k++;
    t = k + 1;
  }
  int64_t r = radiusA1 + int64_t(radiusB0);
  if (r < 0) r = -r;
  while (uint64_t(r) >= (uint64_t(1) << (31 + t))) t++;
  auto scaled = [&](int64_t v) { return t <= 0 ? int32_t(uint32_t(uint64_t(v)) << -t) : int32_t(Asr(v, t)); };
  const int32_t x = scaled(p.x), y = scaled(p.y), z = scaled(p.z), rs = scaled(r);
  o.t = t, o.x = x;
  o.s = QSquare(x) + QSquare(y) + QSquare(z);
  o.qr = QSquare(rs);
  if (o.s <= o.qr) return o.kind = SphereOutcome::Touch, o;
  o.kind = SphereOutcome::Near;
  const uint32_t root = NewtonRoot(o.s);
  const uint32_t g = root >= uint32_t(rs) ? root - uint32_t(rs) : 0;
  if (t >= 0) {
    o.stores = (uint64_t(g) << t) < 0x80000000u;
    o.gap = uint32_t(uint64_t(g) << t);
  } else {
    o.stores = g == 0;
    o.gap = 0;
  }
  return o;
}

class Pairs : public Collision {
 protected:
  uint32_t object = 0, parent = 0;
  void SetUp() override {
    Collision::SetUp();
    SetModule(3, ProbeHeader(11), Flags(0, 0x04, 0, 0));  // hears the hits and removals
    Model ship;
    ship.hasStats = true;
    ship.stats.hullRating = 1000;
    ship.scaleExponent = 4;
    ship.radiusMantissaA = 0x1000, ship.radiusMantissaB = 0x1000;
    AddModel(kShipModel, ship);
    AddModel(kSmallModel, ship);
    Model body;
    body.scaleExponent = 8;
    body.radiusMantissaA = 0x4000, body.radiusMantissaB = 0x4000;
    AddModel(kBodyModel, body);
    AddModel(ModelCanister, Model{});
    AddModel(ModelExplosion, Model{});
    object = Body(kObject, kShipModel, 256, 256, false);
    parent = Body(kParent, kBodyModel, 16384, 16384, false, StatusBody | 0x04);
    MemWriteByte(kObjectArea + kParent, 0);  // the tests that want it a parent make it one
    SetL(frameGameTicks, 994);
    SetB(frameCounter, 5);
  }
  // TestObjectCollision (entry 132) or the marked entry 131; a0 and a4-a6 kept.
  void Test(bool marked = false) {
    Scribble({A0});
    Regs[A0] = object;
    Regs[A4] = kObjectArea;
    CallKeeping(Entry(marked ? 131 : 132), Mask({D0, D1, D2, D3, D4, D5, D6, D7, A1, A2, A3}));
  }
  // TestObjectPair of the object and `partner` at the position given.
  uint32_t Pair(uint32_t partner, V64 p) {
    Scribble({A0, A1});
    Regs[A0] = object, Regs[A1] = partner, Regs[A4] = kObjectArea;
    SetRegs64(p);
    Harness_Call(TestObjectPair.addr);
    return Regs[D0] & 0xFF;
  }
  void Child(uint32_t r, int parentSlotNumber) { MemWriteByte(r + parentSlot, parentSlotNumber); }
  static int HullOf(uint32_t r) { return int(RecW(r, hullStrength)); }
  static std::vector<Heard> HitNotices() {
    std::vector<Heard> v;
    for (const Heard& h : SlotCalls(11))
      if (h.d[1] == 0xFFFFFFFFu) v.push_back(h);
    return v;
  }
};

TEST_F(Pairs, TheRootOverTheWholeRange) {
  std::vector<uint32_t> ss = {0, 1, 2, 3, 1000, 65535, 1u << 20, 0x3FFFFFFF, 0x40000000, 0x40000001, 0x7FFFFFFF,
                              0x80000000u, 0xC0000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};
  for (int i = 0; i < 3000; i++) ss.push_back(R32() >> Between(0, 31));
  for (uint32_t s : ss) {
    Regs[D0] = s;
    Scribble({D0});
    CallKeeping(NewtonSquareRoot.addr, Mask({D0, D1, D2, D6, D7}));
    const uint32_t got = Regs[D7];
    ASSERT_EQ(got, NewtonRoot(s)) << s;
    if (s < 0x40000000u) ASSERT_EQ(got, NewtonSteps(s)) << "below 2^30 the steps are kept: " << s;
    const double exact = std::sqrt(double(s) * 4294967296.0);
    ASSERT_NEAR(double(got), exact, s < 0x40000000u ? 32770.0 : 65540.0) << s;
  }
  // The unmended steps worked on wrapped values: 32768 for 2^30, where the root is 2^31.
  EXPECT_EQ(NewtonSteps(0x40000000u), 32768u);
  Regs[D0] = 0x40000000u;
  Harness_Call(NewtonSquareRoot.addr);
  EXPECT_EQ(Regs[D7], 0x80000000u);
}

TEST_F(Pairs, TheSphereTestsNumericExamples) {
  const uint32_t sibling = Body(kSibling, kSmallModel, 1000, 1000, false);
  MemWriteLong(object + radiusA, 500);
  MemWriteLong(object + radiusB, 300);
  // x = 1200: s = 20, e = -21, S = 368640000 <= q(R) = 432640000: contact (a bounce).
  SphereOutcome o = SphereRef({1200, 0, 0}, 500, 1000, 300);
  EXPECT_EQ(o.kind, SphereOutcome::Touch);
  EXPECT_EQ(o.t, -20);
  EXPECT_EQ(o.s, 368640000u);
  EXPECT_EQ(o.qr, 432640000u);
  SetL(contactFlags, 0);
  EXPECT_EQ(Pair(sibling, {1200, 0, 0}), 0x80u);
  // x = 1400: S = 501760000, a near miss whose scaled gap 104857600 is not stored.
  o = SphereRef({1400, 0, 0}, 500, 1000, 300);
  EXPECT_EQ(o.kind, SphereOutcome::Near);
  EXPECT_EQ(o.s, 501760000u);
  EXPECT_EQ(NewtonRoot(o.s) - (1300u << 20), 104857600u);
  SetL(collisionGap, 0xFFFFFFFF);
  SetB(proximityFlags, 0);
  EXPECT_EQ(Pair(sibling, {1400, 0, 0}), 0x02u);
  EXPECT_EQ(L(collisionGap), 0xFFFFFFFFu);
  // radiusA = 5 x 2^40, a0's 2^20 and 2^30: k = 11, the gap 2^28 stored; 2^24 past the
  // surface the root's tolerance shows: 16773120.
  const int64_t big = 5ll << 40;
  SetRadius(sibling, radiusA, big);
  MemWriteLong(object + radiusA, 1 << 20);
  MemWriteLong(object + radiusB, 1 << 30);
  for (auto [past, gap] : {std::pair<int64_t, uint32_t>{1 << 28, 268435456u}, {1 << 24, 16773120u}}) {
    const V64 p{big + (1 << 30) + past, 0, 0};
    o = SphereRef(p, 1 << 20, big, 1 << 30);
    EXPECT_EQ(o.t, 12);
    EXPECT_TRUE(o.stores);
    EXPECT_EQ(o.gap, gap);
    SetL(collisionGap, 0xFFFFFFFF);
    EXPECT_EQ(Pair(sibling, p) & 2, 2u);
    EXPECT_EQ(L(collisionGap), gap);
  }
}

TEST_F(Pairs, TheSphereTestAgreesWithItsDefinition) {
  // Random positions and radii over every range of scale, the sibling tested as a sphere
  // (no damage: models of 16 and below, no velocities).
  const uint32_t sibling = Body(kSibling, kSmallModel, 1000, 1000, false);
  MemWriteWord(object + modelNumber, kSmallModel);
  for (int i = 0; i < 4000; i++) {
    const int e = Between(0, 46);
    auto coord = [&] { return int64_t(Between(-(1 << 20), 1 << 20)) << std::max(0, e - 20); };
    const V64 p{coord(), coord() / Between(1, 50), coord() / Between(1, 50)};
    const int64_t ra1 = (int64_t(R32() >> 8) << std::max(0, e - 24)) & 0x7FFFFFFFFFFFll;
    const uint32_t ra0 = R32() >> Between(0, 31), rb0 = R32() >> Between(0, 31);
    SetRadius(sibling, radiusA, ra1);
    MemWriteLong(object + radiusA, int(ra0));
    MemWriteLong(object + radiusB, int(rb0));
    const SphereOutcome o = SphereRef(p, ra0, ra1, rb0);
    SetL(contactFlags, 0);
    SetL(collisionGap, 0x12345678);
    const uint32_t got = Pair(sibling, p);
    switch (o.kind) {
      case SphereOutcome::Out:
        ASSERT_EQ(got, 0u) << i;
        break;
      case SphereOutcome::Touch:
        ASSERT_EQ(got, 0x80u) << i;
        break;
      case SphereOutcome::Near:
        ASSERT_EQ(got & 0x82, 0x02u) << i;
        ASSERT_EQ(L(collisionGap), o.stores ? o.gap : 0x12345678u) << i;
        break;
    }
  }
}

TEST_F(Pairs, ALargeRadiusIsScaledUntilItFits) {
  // a1's radius 2^30 and a0's radiusB 2^31 make R = 3 x 2^30, which the scale chosen from
  // the positions (bit 30 leads: no shift) cannot hold: it is raised by one. At 1.5 x 2^30
  // the pair touches (the unmended steps squared R as -2^30 and saw a near miss).
  const uint32_t sibling = Body(kSibling, kSmallModel, 1 << 30, 1 << 30, false);
  MemWriteWord(object + modelNumber, kSmallModel);
  MemWriteLong(object + radiusA, 1 << 30);
  MemWriteLong(object + radiusB, int(0x80000000u));
  const V64 p{(1ll << 30) + (1ll << 29), 0, 0};
  const SphereOutcome o = SphereRef(p, 1 << 30, 1 << 30, 0x80000000u);
  EXPECT_EQ(o.kind, SphereOutcome::Touch);
  EXPECT_EQ(o.t, 1);
  EXPECT_EQ(Pair(sibling, p), 0x80u);
  // 3.5 x 2^30 out: a near miss with its gap (2^29, scaled by 2^1).
  SetL(collisionGap, 0xFFFFFFFF);
  const V64 q{(7ll << 29), 0, 0};
  const SphereOutcome n = SphereRef(q, 1 << 30, 1 << 30, 0x80000000u);
  EXPECT_EQ(n.kind, SphereOutcome::Near);
  EXPECT_EQ(Pair(sibling, q) & 2, 2u);
  EXPECT_EQ(L(collisionGap), n.gap);
  EXPECT_NEAR(double(n.gap), double(1u << 29), 65536.0 * 2);
}

TEST_F(Pairs, ThePassOverThePartners) {
  // The object at the origin without a parent; one candidate at a time, 2^32 to -x, radius
  // 2^31 against the object's 2^30 and 2^30: a near miss when it is seen, at a scale whose
  // gap is stored.
  constexpr int64_t kFar = 1ll << 32;
  struct Case {
    const char* what;
    std::function<void(uint32_t)> set;
    bool seen;
  };
  const Case cases[] = {
      {"a top-level sibling that collides", [](uint32_t) {}, true},
      {"status without bit 2", [](uint32_t) { MemWriteByte(kObjectArea + kSibling, 0x0B); }, false},
      {"status bit 4 passes it over", [](uint32_t) { MemWriteByte(kObjectArea + kSibling, 0x1F); }, false},
      {"its updateCountdown runs", [](uint32_t r) { MemWriteByte(r + updateCountdown, 1); }, false},
      {"another parent", [](uint32_t r) { MemWriteByte(r + parentSlot, 7); }, false},
      {"a canister, the object no canister", [](uint32_t r) { MemWriteWord(r + modelNumber, ModelCanister); }, false},
      {"a canister met by a canister",
       [this](uint32_t r) {
         MemWriteWord(r + modelNumber, ModelCanister);
         MemWriteWord(object + modelNumber, ModelCanister);
       },
       true},
      {"a canister object meets every model", [this](uint32_t) { MemWriteWord(object + modelNumber, ModelCanister); }, true},
      {"exactly at the bounding limit (h = 2^31): out of reach",
       [](uint32_t r) {
         SetRadius(r, radiusA, 1ll << 30);
         SetRadius(r, radiusB, 1ll << 30);
       },
       false},
      {"one below the limit: within reach",
       [](uint32_t r) {
         SetRadius(r, radiusA, (1ll << 30) + 1);
         SetRadius(r, radiusB, (1ll << 30) + 1);
       },
       true},
  };
  for (const Case& c : cases) {
    for (int s = 1; s < 115; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
    object = Body(kObject, kShipModel, 1 << 30, 1 << 30, false);
    const uint32_t sibling = Body(kSibling, kSmallModel, 1ll << 31, 1ll << 31, false);
    Put64(sibling + relativePosition, {-kFar, 0, 0});
    c.set(sibling);
    const int64_t ra1 = int64_t(RecL(sibling, radiusA));
    const SphereOutcome o = SphereRef({kFar, 0, 0}, 1u << 30, ra1, 1u << 30);
    SetL(contactObject, 0x1234);
    Test();
    EXPECT_EQ(Regs[D0] & 0xFF, c.seen ? 0x02u : 0u) << c.what;
    if (c.seen) {
      ASSERT_EQ(o.kind, SphereOutcome::Near) << c.what;
      if (o.stores) EXPECT_NEAR(double(o.gap), double(kFar - ra1 - (1 << 30)), 262144.0) << c.what;
    }
    EXPECT_EQ(Regs[D2], c.seen && o.stores ? o.gap : 0xFFFFFFFFu) << c.what;
    EXPECT_EQ(Regs[D1] & 0xFF, c.seen ? uint32_t(kSibling) : 0u) << c.what;
    EXPECT_EQ(Regs[A1], c.seen ? sibling : 0x1234u) << c.what << ": a1 is contactObject as it was";
  }
  // The object itself is never its own partner, whatever its status.
  for (int s = 1; s < 115; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
  object = Body(kObject, kShipModel, 256, 256, false);
  Test();
  EXPECT_EQ(Regs[D0] & 0xFF, 0u);
  EXPECT_EQ(GetZFlag(), 1);
  EXPECT_EQ(Regs[D2], 0xFFFFFFFFu);
  EXPECT_EQ(RecW(object, collisionTimer), 0u);
}

TEST_F(Pairs, ANearMissRecordsThePartnerWhileNoneIs) {
  // Two siblings near: the first tested (the higher slot) is recorded and stays; the gap is
  // the last one's.
  object = Body(kObject, kShipModel, 1 << 30, 1 << 30, false);
  const uint32_t a = Body(60, kSmallModel, 1ll << 31, 1ll << 31, false), b = Body(kSibling, kSmallModel, 1ll << 31, 1ll << 31, false);
  Put64(a + relativePosition, {0, 1ll << 32, 0});
  Put64(b + relativePosition, {0, 0, 9ll << 29});
  Test();
  EXPECT_EQ(Regs[D1] & 0xFF, 60u);
  EXPECT_EQ(Regs[A1], a);
  EXPECT_EQ(Regs[D2], SphereRef({0, 0, -(9ll << 29)}, 1u << 30, 1ll << 31, 1u << 30).gap);
  // A sphere contact between siblings sets bit 7 and records nothing.
  object = Body(kObject, kShipModel, 256, 256, false);
  Body(60, kSmallModel, 100, 100, false);
  Put64(a + relativePosition, {0, 300, 0});
  MemWriteByte(kObjectArea + kSibling, 0);
  SetL(contactObject, 0x1234);
  Test();
  EXPECT_EQ(Regs[D0] & 0xFF, 0x80u);
  EXPECT_EQ(Regs[D1] & 0xFF, 0u);
  EXPECT_EQ(Regs[A1], 0x1234u);
  EXPECT_EQ(GetNFlag(), 1);
}

TEST_F(Pairs, SiblingsInOtherAxesMeetByTheirWorldPositions) {
  // The object in the parent's turned axes, the sibling not: the pair is measured between
  // their world positions (the object's offset turned by the parent's matrix).
  Mat turn = Orientation(3, 1, 2, 5, 32767);
  SetMat(parent, turn);
  Put64(parent + relativePosition, {5ll << 33, -(3ll << 32), 1ll << 34});
  Child(object, kParent);
  MemWriteByte(object + inParentFrame, 0xFF);
  MemWriteWord(object + collisionTimer, 0xFFFF);
  SetRadius(object, radiusA, 1ll << 30);
  SetRadius(object, radiusB, 1ll << 30);
  const uint32_t sibling = Body(kSibling, kSmallModel, 1ll << 31, 1ll << 31, false);
  Child(sibling, kParent);
  const V64 offset{3ll << 31, -(1ll << 31), 1ll << 30};
  Put64(object + relativePosition, offset);
  // The sibling 4 x 10^9 along -x from where the object's offset turns to.
  const V64 turned = Turned(turn.Ints(), offset);
  Put64(sibling + relativePosition, Minus(turned, {4000000000ll, 0, 0}));
  const V64 between{4000000000ll, 0, 0};
  const SphereOutcome o = SphereRef(between, 1u << 30, 1ll << 31, 1u << 30);
  ASSERT_EQ(o.kind, SphereOutcome::Near);
  ASSERT_TRUE(o.stores);
  Test();
  EXPECT_EQ(Regs[D0] & 0x02, 0x02u);
  EXPECT_EQ(Regs[D2], o.gap);
  EXPECT_EQ(Regs[D1] & 0xFF, uint32_t(kSibling)) << "the parent out of reach, the near miss recorded";
}

TEST_F(Pairs, TheParentsFrameFollowsBit1HeldByTheTimer) {
  // The parent's radius 16384; the object at 20000 (a near miss: bit 1), or at 60000 (out
  // of reach: h = 30000 against 256 + 16384).
  Child(object, kParent);
  struct Case {
    const char* what;
    int64_t at;
    int inFrame, timer;
    int inFrameAfter, timerAfter;
  };
  const Case cases[] = {
      {"bit 1 and timer 0: into the frame", 20000, 0, 0, 0xFF, 0xFFFF},
      {"timer 300 at 994 ticks: 0, and the frame changes in the same call", 20000, 0, 300, 0xFF, 0xFFFF},
      {"timer $ffff: $fe0e, no change", 20000, 0, 0xFFFF, 0, 0xFE0E},
      {"in the frame and still in range: no change", 20000, 0xFF, 0, 0xFF, 0},
      {"out of range: out of the frame", 60000, 0xFF, 0, 0, 0xFFFF},
      {"out of range, the timer running: it stays", 60000, 0xFF, 0x8000, 0xFF, 0x8000 - 497},
      {"out of range, out of the frame: nothing", 60000, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Put64(object + relativePosition, {c.at, 0, 0});
    MemWriteByte(object + inParentFrame, c.inFrame);
    MemWriteWord(object + collisionTimer, c.timer);
    SetMat(object, Identity15());
    Test();
    EXPECT_EQ(RecB(object, inParentFrame), uint32_t(c.inFrameAfter)) << c.what;
    EXPECT_EQ(RecW(object, collisionTimer), uint32_t(c.timerAfter)) << c.what;
    EXPECT_EQ(Regs[A1], parent) << c.what << ": the parent is contactObject";
  }
}

class Landing : public Pairs {
 protected:
  // The object arriving at the parent from direction (dx, dy, dz), 16000 out (inside the
  // parent's 16384 + 256), with velocity v and its up axis along `up`.
  void Arrive(std::array<double, 3> d, std::array<int, 3> v, std::array<double, 3> up, int word116 = 0xFFFF) {
    const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    Child(object, kParent);
    MemWriteByte(object + inParentFrame, 0);
    MemWriteWord(object + collisionTimer, 0xFFFF);
    Put64(object + relativePosition, {std::llround(16000 * d[0] / l), std::llround(16000 * d[1] / l), std::llround(16000 * d[2] / l)});
    Longs(object + objectVelocity, v[0], v[1], v[2]);
    MemWriteWord(object + modelParamWords + 2, word116);
    // A matrix whose column 1 is `up`, from the rotation that takes y to it.
    const double ul = std::sqrt(up[0] * up[0] + up[1] * up[1] + up[2] * up[2]);
    const double u[3] = {up[0] / ul, up[1] / ul, up[2] / ul};
    const double ax[3] = {u[2], 0, -u[0]};  // y x u
    const double s = std::sqrt(ax[0] * ax[0] + ax[2] * ax[2]), c = u[1];
    Mat m;
    for (int r = 0; r < 3; r++)
      for (int k = 0; k < 3; k++) {
        const double id = r == k ? 1 : 0;
        double e = id;
        if (s > 1e-9) {
          const double n[3] = {ax[0] / s, 0, ax[2] / s};
          const double K[3][3] = {{0, -n[2], n[1]}, {n[2], 0, -n[0]}, {-n[1], n[0], 0}};
          double k2 = 0;
          for (int j = 0; j < 3; j++) k2 += K[r][j] * K[j][k];
          e = id + s * K[r][k] + (1 - c) * k2;
        } else if (c < 0) {
          e = (r == 1 && k == 1) || (r == 2 && k == 2) ? -1 : id;
        }
        m.m[size_t(3 * r + k)] = int16_t(std::lround(32767 * e));
      }
    SetMat(object, m);
  }
  std::array<double, 3> Position() const {
    const V64 p = Get64(object + relativePosition);
    return {double(p.x), double(p.y), double(p.z)};
  }
};

TEST_F(Landing, TheLandingsCases) {
  struct Case {
    const char* what;
    int speed;
    std::array<double, 3> up;
    int word116;
    bool marked;
    int flags;
    bool damaged;
  };
  const Case cases[] = {
      {"600, upright within 20 degrees: settles", 600, {0.3, 1, 0}, 0xFFFF, true, 0x42, false},
      {"the same with entry 132", 600, {0.3, 1, 0}, 0xFFFF, false, 0x42, false},
      {"601: hard, damaged in damage mode", 601, {0, 1, 0}, 0xFFFF, true, 0x82, true},
      {"601 with entry 132: only set down", 601, {0, 1, 0}, 0xFFFF, false, 0x02, false},
      {"word +116 not $ffff: hard", 10, {0, 1, 0}, 0, true, 0x82, true},
      {"45 degrees off: hard", 10, {1, 1, 0}, 0xFFFF, true, 0x82, true},
      {"upside down counts as upright", 10, {0, -1, 0}, 0xFFFF, true, 0x42, false},
  };
  for (const Case& c : cases) {
    heard.clear();
    MemWriteWord(object + hullStrength, 4000);
    Arrive({0, 1, 0}, {c.speed - 100, 100, 0}, c.up, c.word116);
    SetL(contactFlags, 0);
    Test(c.marked);
    EXPECT_EQ(Regs[D0] & 0xFF, uint32_t(c.flags)) << c.what;
    EXPECT_EQ(Regs[D1] & 0xFF, uint32_t(kParent)) << c.what << ": the parent is recorded";
    EXPECT_EQ(HitNotices().size(), c.damaged ? 1u : 0u) << c.what;
    if (c.damaged) EXPECT_EQ(HitNotices()[0].d[0] & 0xFF, uint32_t(kObject)) << c.what;
    EXPECT_EQ(Longs3(object + objectVelocity), (std::array<int32_t, 3>{0, 0, 0})) << c.what;
  }
  // A model of 16 and below takes no damage; radii that differ add bit 0.
  MemWriteWord(object + modelNumber, kSmallModel);
  MemWriteLong(parent + radiusB, 20000);
  heard.clear();
  Arrive({0, 1, 0}, {700, 0, 0}, {0, 1, 0});
  Test(true);
  EXPECT_EQ(Regs[D0] & 0xFF, 0x83u);
  EXPECT_TRUE(HitNotices().empty());
}

TEST_F(Landing, ItIsSetDownAtBothRadiiAlongItsLineOrthonormal) {
  // radiusA of the parent 16384 (0x4000 at exponent 8) and radiusB of the object 256
  // (0x1000 at exponent 4): 16640 from the centre.
  std::mt19937 g(7);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int i = 0; i < 200; i++) {
    const std::array<double, 3> d{u(g), u(g), u(g)};
    const bool slow = i % 2 == 0;
    Arrive(d, {slow ? 100 : 900, 0, 0}, slow ? d : std::array<double, 3>{u(g), u(g), u(g)});
    Test(false);
    const auto p = Position();
    const double len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    EXPECT_NEAR(len, 16640, 16640 * 0.002) << i;
    const double dd[3] = {d[0], d[1], d[2]};
    EXPECT_LT(AngleDeg(p.data(), dd), 0.2) << i;
    const Mat m = GetMat(object);
    EXPECT_LT(Departure(m), 0.01) << i;
    // The up axis points out along the line of arrival, settled or not.
    const auto c1 = m.Col(1);
    const double up[3] = {double(c1[0]), double(c1[1]), double(c1[2])};
    EXPECT_LT(AngleDeg(up, dd), 1.0) << i;
    EXPECT_EQ(Regs[D0] & 0x40, slow ? 0x40u : 0u) << i;
  }
}

TEST_F(Pairs, TheBounceCases) {
  const uint32_t sibling = Body(kSibling, kShipModel, 256, 256, false);
  auto place = [&] {
    Put64(object + relativePosition, {0, 0, 0});
    Put64(sibling + relativePosition, {300, 0, 0});
  };
  // The exchange: (100, 0, 0) and (-100, 0, 0) become (-200, 0, 0) and (200, 0, 0).
  place();
  Longs(object + objectVelocity, 100, 0, 0);
  Longs(sibling + objectVelocity, -100, 0, 0);
  Test(false);
  EXPECT_EQ(Regs[D0] & 0xFF, 0x80u);
  EXPECT_EQ(Longs3(object + objectVelocity), (std::array<int32_t, 3>{-200, 0, 0}));
  EXPECT_EQ(Longs3(sibling + objectVelocity), (std::array<int32_t, 3>{200, 0, 0}));
  EXPECT_TRUE(HitNotices().empty()) << "entry 132 deals no damage";
  // A rebound off a body of module 1: (1000, -2000, 40) becomes (-250, 500, -10) and 770
  // points of damage, in either mode.
  MemWriteByte(sibling + controllerModule, 1);
  MemWriteWord(object + hullStrength, 4000);
  MemWriteWord(object + shieldLevel, 0);
  Longs(object + objectVelocity, 1000, -2000, 40);
  Test(false);
  EXPECT_EQ(Longs3(object + objectVelocity), (std::array<int32_t, 3>{-250, 500, -10}));
  EXPECT_EQ(HullOf(object), 4000 - 770);
  MemWriteByte(sibling + controllerModule, 0);
  // Damage mode, hulls 50 and 3000: each takes 100. The partner is destroyed by the first
  // hit; the second is credited to the partner's own slot, and a1 is the wreck.
  heard.clear();
  MemWriteWord(object + hullStrength, 3000);
  MemWriteWord(sibling + hullStrength, 50);
  MemWriteWord(sibling + shieldLevel, 0);
  Longs(object + objectVelocity, 100, 0, 0);
  Longs(sibling + objectVelocity, 0, 0, 0);
  Scribble({A0});
  SetB(collisionDamageMode, 0xFF);
  Regs[A0] = object, Regs[A1] = sibling, Regs[A4] = kObjectArea;
  SetRegs64({-300, 0, 0});
  Harness_Call(TestObjectPair.addr);
  EXPECT_EQ(HullOf(object), 2900);
  const std::vector<Heard> hits = HitNotices();
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].d[0] & 0xFF, uint32_t(kSibling));
  EXPECT_EQ(hits[0].d[7] & 0xFF, uint32_t(kObject));
  EXPECT_EQ(hits[1].d[0] & 0xFF, uint32_t(kObject));
  EXPECT_EQ(hits[1].d[7] & 0xFF, uint32_t(kSibling)) << "the partner, not the wreck that took its place";
  EXPECT_NE(Regs[A1], sibling);
  EXPECT_EQ(RecW(Regs[A1], modelNumber), uint32_t(ModelExplosion)) << "a1 is what the first hit left";
  // Models of 16 and below: no damage in an exchange.
  MemWriteWord(object + modelNumber, kSmallModel);
  const uint32_t other = Body(kSibling, kShipModel, 256, 256, false);
  Put64(other + relativePosition, {300, 0, 0});
  heard.clear();
  Test(true);
  EXPECT_EQ(Regs[D0] & 0xFF, 0x80u);
  EXPECT_TRUE(HitNotices().empty());
}

class ModelPairs : public Pairs {
 protected:
  // The partner: a box 100 x 50 x 120 half-extents at scale 0 with a final region of code
  // 2 first (the core, half the box), then the solid box with code $20 (a separated sphere
  // marks $20). Parts 3 and 4.
  void SetUp() override {
    Pairs::SetUp();
    HitModel m = Box(100, 50, 120);
    m.vertices.push_back({50, 25, 60});
    m.vertices.push_back({50, -25, -60});
    m.normals.insert(m.normals.end(), {{4, 127, 0, 0}, {4, 0, 127, 0}, {6, 0, -127, 0}, {4, 0, 0, 127}, {6, 0, 0, -127}});
    m.script = {kRegion | 3, 0x81, 12, 13, 14, 16, 18, 20, 0, kSolid | 4, 0x20, 2, 3, 4, 6, 8, 10, 0, 0};
    AddHitModel(kHitModel, m);
    // The tested ship's model: the same box with probes along +z (30 out, radius 5) and -x.
    HitModel p = Box(10, 10, 10);
    p.scale = 4;
    p.mantissaA = 0x1000, p.mantissaB = 0x1000;
    p.script = {kSolid | 1, 0, 2, 3, 4, 6, 8, 10, 0, 0};
    p.probes = {{(5 * 256) | 4, 30 * 256}, {(8 * 256) | 1, 20 * 256}};
    AddHitModel(kProbeModel, p);
  }
};

TEST_F(ModelPairs, ModelTestsRecordAndBounce) {
  const uint32_t box = Body(kSibling, kHitModel, 1000, 1000, true);
  MemWriteWord(object + modelNumber, kSmallModel);
  MemWriteLong(object + radiusB, 10);
  auto at = [&](int64_t x, int64_t y, int64_t z) {
    Put64(object + relativePosition, {x, y, z});
    Longs(object + objectVelocity, 0, 0, 0);
    Longs(box + objectVelocity, 0, 0, 0);
    Test(false);
  };
  // Apart from the box: codes $20 recorded without a response; part 4.
  at(300, 0, 0);
  EXPECT_EQ(Regs[D0] & 0xFF, 0x20u);
  EXPECT_EQ(Regs[D1] & 0xFF, uint32_t(kSibling));
  EXPECT_EQ(Regs[D3] & 0xFFFF, 4u);
  EXPECT_EQ(Regs[A1], box);
  // Inside the box, outside the core: the script runs out, bit 7 and a bounce, part 0.
  at(80, 0, 0);
  EXPECT_EQ(Regs[D0] & 0xFF, 0x80u);
  EXPECT_EQ(Regs[D3] & 0xFFFF, 0u);
  // In the core: the final region, codes $81, part 3.
  at(0, 0, 0);
  EXPECT_EQ(Regs[D0] & 0xFF, 0x81u);
  EXPECT_EQ(Regs[D3] & 0xFFFF, 3u);
  // Two boxes: the lower slot is recorded last and returned; its codes overwrite the other's.
  const uint32_t low = Body(10, kHitModel, 1000, 1000, true);
  Put64(low + relativePosition, {-400, 0, 0});
  at(80, 0, 0);
  EXPECT_EQ(Regs[D1] & 0xFF, 10u);
  EXPECT_EQ(Regs[D0] & 0xFF, 0x20u) << "the bounce's bit 7 lost to the later record";
  EXPECT_EQ(Regs[A1], low);
}

TEST_F(ModelPairs, ProbesTestTheShipsPoints) {
  const uint32_t box = Body(kSibling, kHitModel, 1000, 1000, true);
  object = Body(kObject, kProbeModel, 256, 100, true);
  // The centre 130 + 5 above the box's +x face, apart; the probe along -x (20 model units
  // at scale 4: 320, radius 8 x 16 = 128) reaches into it.
  Put64(object + relativePosition, {100 + 135 + 320 - 100, 0, 0});
  SetMat(object, Identity15());
  Test(false);
  EXPECT_EQ(Regs[D0] & 0xFF, 0xA1u) << "the centre's $20, then the probe in the core: $81";
  EXPECT_EQ(Regs[D3] & 0xFFFF, 3u);
  EXPECT_EQ(L(probeScaleExponent) >> 16, 4u);
  // Turned half a turn about y, the same probe points along +x: apart.
  Mat half;
  half.m = {-0x7fff, 0, 0, 0, 0x7fff, 0, 0, 0, -0x7fff};
  SetMat(object, half);
  Test(false);
  EXPECT_EQ(Regs[D0] & 0xFF, 0x20u);
  // The first probe (+z, 30 x 16 = 480 out, radius 80) reaching the box from below its -z
  // face, short of the core: the script runs out.
  SetMat(object, Identity15());
  Put64(object + relativePosition, {0, 0, -(120 + 480 + 60)});
  Test(false);
  EXPECT_EQ(Regs[D0] & 0xFF, 0xA0u);
  // Without objectFlags bit 7 the probes are not read.
  MemWriteByte(object + objectFlags, 0);
  Test(false);
  EXPECT_EQ(Regs[D0] & 0xFF, 0x20u);
  (void)box;
}

TEST_F(ModelPairs, AParentsScriptGivesBit1) {
  // The parent tested through its script: its code bit 1 takes the object into its frame.
  HitModel m = Box(100, 50, 120);
  m.script = {kSolid | 4, 0x02, 2, 3, 4, 6, 8, 10, 0, 0};
  AddHitModel(kHitModel, m);
  MemWriteByte(parent + objectFlags, 0x80);
  MemWriteWord(parent + modelNumber, kHitModel);
  Child(object, kParent);
  MemWriteLong(object + radiusB, 10);
  Put64(object + relativePosition, {300, 0, 0});
  Test(false);
  EXPECT_EQ(Regs[D0] & 0xFF, 0x02u);
  EXPECT_EQ(RecB(object, inParentFrame), 0xFFu);
  EXPECT_EQ(RecW(object, collisionTimer), 0xFFFFu);
}

}  // namespace
}  // namespace kt
