// The parent's pull and the choice of the parent: the pull against a model of its steps and
// in double precision (towards the parent, 1/r^2 in every direction, in proportion to the
// time span and the mass), a circular orbit kept for a turn, and the frame moves, which keep
// the world position exactly and never make a body its own parent.
#include <random>

#include "motion_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

constexpr int kShip = 2, kParent = 40;

// The pull by its steps. `asWritten` keeps the exponent of the cube doubled (2e) where the
// cube of the distance needs 2e - 3j for the j doublings that bring its length to 15 bits;
// the routine takes 2e + 2 - 3j, the same along an axis below 2^31 (j = 2 there).
struct Pull {
  bool fraction;  // a 16.16 increment, else whole units
  int64_t d[3];
  bool none;
};
Pull PullOf(V64 rel, int m, int mexp, int32_t span, bool asWritten) {
  const Reduced w = Reduce(rel);
  Pull out{false, {0, 0, 0}, true};
  uint16_t l = Length3(w.c);
  if (l == 0 || m == 0) return out;
  int e = w.s, cube;
  if (asWritten) {
    do e--, l = uint16_t(l << 1); while (!(l & 0x8000));
    e++, l >>= 1;
    cube = 2 * e;
  } else {
    cube = 2 * e + 2;
    do cube -= 3, l = uint16_t(l << 1); while (!(l & 0x8000));
    cube += 3, l >>= 1;
  }
  const int16_t p1 = int16_t(uint32_t(int32_t(l) * l) * 2u >> 16);
  uint16_t p = uint16_t(uint32_t(int32_t(p1) * l) * 2u >> 16);
  do cube--, p = uint16_t(p << 1); while (!(p & 0x8000));
  cube++, p >>= 1;
  int x = int16_t(mexp - cube);
  int q = int32_t(uint32_t(uint16_t(m)) << 16) / 4 / int32_t(p);
  if (q > -0x4000 && q < 0x4000) q *= 2, x--;
  x++;
  int32_t t = span;
  if (t >= 0) {
    uint32_t u = uint32_t(t);
    while (u > 0x7fff) u >>= 1, x++;
    t = int32_t(u);
  } else {
    do t >>= 1, x++; while (t < -0x7fff);
  }
  const int16_t g = Wrap16(-Q15(q, int16_t(t)));
  int r = int16_t(-x);
  out.none = false;
  out.fraction = r >= 0;
  if (r < 0) r += 16;
  for (int i = 0; i < 3; i++) {
    const int32_t d = int32_t(w.c[i]) * g;
    out.d[i] = r >= 0 ? Asr(d, r & 63) : d;
  }
  return out;
}

class Gravity : public Motion {
 protected:
  uint32_t ship = 0, parent = 0;
  void SetUp() override {
    Motion::SetUp();
    ship = Object(kShip);
    parent = Object(kParent, StatusBody);
    MemWriteByte(ship + parentSlot, kParent);
  }
  int64_t Velocity(int i) const {
    return int64_t(SL(ship + objectVelocity + 4 * uint32_t(i))) * 65536 + int64_t(AbsW(ship + velocityFraction + 2 * uint32_t(i)));
  }
  void Mass(int m, int e) {
    MemWriteWord(parent + massMantissa, m);
    MemWriteWord(parent + massExponent, e);
  }
  // The change of velocity in units of 2^-16 that one pull over `span` makes at `rel`.
  std::array<int64_t, 3> PullAt(V64 rel, int32_t span) {
    Put64(ship + relativePosition, rel);
    Longs(ship + objectVelocity, 0, 0, 0);
    Words(ship + velocityFraction, 0, 0, 0);
    Scribble({A0, A4, D7});
    Regs[A0] = ship;
    Regs[A4] = kObjectArea;
    Regs[D7] = uint32_t(span);
    CallKeeping(ApplyParentGravity.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A1}));
    EXPECT_EQ(Regs[A1], parent);
    return {Velocity(0), Velocity(1), Velocity(2)};
  }
};

TEST_F(Gravity, NoPullWithoutAParentOrAMass) {
  Put64(ship + relativePosition, {1000000, 0, 0});
  Words(G + parentUpVector, 11, 22, 33);
  Mass(0, 30);
  PullAt({1000000, 0, 0}, 994);
  EXPECT_EQ(Velocity(0), 0);
  EXPECT_EQ(SW(G + parentUpVector), 11) << "a parent without mass leaves the vertical";
  MemWriteByte(ship + parentSlot, 0);
  Mass(20000, 30);
  Regs[A0] = ship;
  Regs[D7] = 0x12345678;
  Call(ApplyParentGravity.addr);
  EXPECT_EQ(Regs[D7], 0x12345678u);
  EXPECT_EQ(nZ, 0) << "Z set";
  EXPECT_EQ(Regs[D0] & 0xFF, 0u);
  EXPECT_EQ(Velocity(0), 0);
}

TEST_F(Gravity, ThePullFollowsItsSteps) {
  std::mt19937_64 gen(3);
  std::normal_distribution<double> g;
  const int32_t spans[] = {994, 7952, 1, 0x7fff, 0x8000, 0x12345678, -1, -994, -0x7FFFFFFF - 1};
  for (int i = 0; i < 400; i++) {
    const double scale = std::ldexp(1.0, int(gen() % 56) + 4);
    const V64 rel{int64_t(g(gen) * scale), int64_t(g(gen) * scale), int64_t(g(gen) * scale)};
    const int m = int(gen() % 32767) + 1, mexp = int(gen() % 60) - 10;
    const int32_t span = spans[i % 9];
    Mass(m, mexp);
    const auto got = PullAt(rel, span);
    const Pull want = PullOf(rel, m, mexp, span, false);
    ASSERT_FALSE(want.none);
    for (int k = 0; k < 3; k++) {
      const int64_t inc = want.fraction ? want.d[k] : want.d[k] * 65536;
      ASSERT_EQ(got[size_t(k)], inc) << "case " << i << " component " << k;
    }
    const Reduced w = Reduce(rel);
    for (int k = 0; k < 3; k++) ASSERT_EQ(SW(G + parentUpVector + 2 * uint32_t(k)), w.c[k]) << "the vertical";
  }
}

TEST_F(Gravity, TowardsTheParentAsOneOverTheSquareOfTheDistanceInEveryDirection) {
  // |dv| r^2 / (m 2^x T) = 2^12 (whole units), from distances of a few units to 2^60, along
  // the axes and between them.
  std::mt19937_64 gen(5);
  std::normal_distribution<double> g;
  const int m = 24000;
  const int32_t span = 7952;
  double lo = 1e9, hi = 0;
  for (int i = 0; i < 600; i++) {
    const int bits = 12 + int(gen() % 48);
    double dir[3] = {g(gen), g(gen), g(gen)};
    if (i % 4 == 0) dir[0] = 1, dir[1] = dir[2] = 0;
    if (i % 4 == 1) dir[0] = dir[2] = 1, dir[1] = 0;
    const double n = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    const double r = std::ldexp(1.0, bits) * (1 + double(gen() % 1000) / 1000);
    const V64 rel{std::llround(dir[0] / n * r), std::llround(dir[1] / n * r), std::llround(dir[2] / n * r)};
    // An exponent that keeps the increment between 2^20 and 2^40 units of 2^-16.
    const int mexp = 2 * bits - 12 - 14 - 13 + 30 - 16;
    Mass(m, mexp);
    const auto dv = PullAt(rel, span);
    const double rx = double(rel.x), ry = double(rel.y), rz = double(rel.z);
    const double len = std::sqrt(rx * rx + ry * ry + rz * rz);
    const double want = std::ldexp(double(m) * span, 12 + mexp) / (len * len);
    const double got = std::sqrt(double(dv[0]) * dv[0] + double(dv[1]) * dv[1] + double(dv[2]) * dv[2]) / 65536;
    const double ratio = got / want;
    lo = std::min(lo, ratio), hi = std::max(hi, ratio);
    EXPECT_NEAR(ratio, 1.0, 0.01) << "distance 2^" << bits << " direction " << i % 4;
    const double d[3] = {double(dv[0]), double(dv[1]), double(dv[2])}, towards[3] = {-rx, -ry, -rz};
    EXPECT_LT(AngleDeg(d, towards), 0.1) << "towards the parent";
  }
  EXPECT_LT(hi / lo, 1.01);
  // The steps as written double the pull at 45 degrees and where the distance passes 2^31.
  const V64 axis{5000000, 0, 0}, diagonal{3535534, 0, 3535534}, far{int64_t(5000000) << 10, 0, 0};
  auto size = [](const Pull& p) {
    return std::sqrt(double(p.d[0]) * p.d[0] + double(p.d[2]) * p.d[2]) * (p.fraction ? 1 : 65536);
  };
  EXPECT_NEAR(size(PullOf(diagonal, m, 10, span, true)) / size(PullOf(axis, m, 10, span, true)), 2.0, 0.01);
  EXPECT_NEAR(size(PullOf(far, m, 30, span, true)) / size(PullOf(axis, m, 10, span, true)), 2.0, 0.01);
  EXPECT_NEAR(size(PullOf(diagonal, m, 10, span, false)) / size(PullOf(axis, m, 10, span, false)), 1.0, 0.01);
  EXPECT_NEAR(size(PullOf(far, m, 30, span, false)) / size(PullOf(axis, m, 10, span, false)), 1.0, 0.01);
}

TEST_F(Gravity, AlongAnAxisBelow2To31TheStepsAsWritten) {
  std::mt19937_64 gen(7);
  for (int i = 0; i < 200; i++) {
    const int64_t r = int64_t(gen() % ((uint64_t(1) << 31) - 10000)) + 10000;
    V64 rel{0, 0, 0};
    (i % 3 == 0 ? rel.x : i % 3 == 1 ? rel.y : rel.z) = i % 2 ? r : -r;
    const int m = int(gen() % 32767) + 1, mexp = int(gen() % 40);
    Mass(m, mexp);
    const auto got = PullAt(rel, 994);
    const Pull part = PullOf(rel, m, mexp, 994, true);
    for (int k = 0; k < 3; k++) EXPECT_EQ(got[size_t(k)], part.fraction ? part.d[k] : part.d[k] * 65536) << r;
  }
}

TEST_F(Gravity, InProportionToTheSpanTheMassAndItsExponent) {
  const V64 rel{123456789, -98765432, 55555555};
  auto size = [](const std::array<int64_t, 3>& v) {
    return std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
  };
  Mass(10000, 24);
  const double base = size(PullAt(rel, 4000));
  EXPECT_GT(base, 1e6);
  EXPECT_NEAR(size(PullAt(rel, 8000)) / base, 2.0, 0.002);
  EXPECT_NEAR(size(PullAt(rel, 1000)) / base, 0.25, 0.001);
  Mass(20000, 24);
  EXPECT_NEAR(size(PullAt(rel, 4000)) / base, 2.0, 0.002);
  Mass(10000, 25);
  EXPECT_NEAR(size(PullAt(rel, 4000)) / base, 2.0, 0.002);
  Mass(10000, 21);
  EXPECT_NEAR(size(PullAt(rel, 4000)) / base, 0.125, 0.001);
}

TEST_F(Gravity, ACircularOrbitKeepsItsRadiusForATurn) {
  // dv / dt = 2^12 M / r^2 a clock unit (M = m 2^x) and the position moves v / 512 a clock
  // unit, so a circle of radius r needs v = sqrt(2^21 M / r). A step of 1024 clock units, a
  // multiple of 128, which AddObjectPosition64 takes whole.
  constexpr int kStep = 1024;
  const double r = std::ldexp(1.0, 30), mass = 20480 * std::ldexp(1.0, 36);
  Mass(20480, 36);
  const double v = std::sqrt(std::ldexp(mass, 21) / r);
  const int64_t v16 = std::llround(v * 65536);
  Put64(ship + relativePosition, {int64_t(r), 0, 0});
  Longs(ship + objectVelocity, 0, 0, Asr(v16, 16));
  Words(ship + velocityFraction, 0, 0, int(v16 & 0xFFFF));
  const double period = 2 * kPi * r / (v / 512);
  const int steps = int(period / kStep) + 1;
  ASSERT_GT(steps, 1000);
  double worst = 0, angle = 0, previous = 0;
  for (int i = 0; i < steps; i++) {
    Regs[A0] = ship;
    Regs[A4] = kObjectArea;
    Regs[D7] = kStep;
    Call(ApplyParentGravity.addr);
    Regs[A0] = ship;
    Regs[D2] = kStep;
    Regs[D3] = 0;
    Call(AddObjectPosition64.addr);
    const V64 p = Get64(ship + relativePosition);
    const double x = double(p.x), y = double(p.y), z = double(p.z);
    worst = std::max(worst, std::fabs(std::sqrt(x * x + y * y + z * z) / r - 1));
    const double a = std::atan2(z, x);
    angle += std::remainder(a - previous, 2 * kPi);
    previous = a;
    EXPECT_EQ(p.y, 0);
  }
  EXPECT_LT(worst, 0.01);
  EXPECT_NEAR(angle, 2 * kPi, 0.01) << "one turn";
}

// The frames: a star, its planets and a moon, unturned, and the ship among them.
class Frames : public Motion {
 protected:
  static constexpr int kStar = 30, kPlanet = 31, kMoon = 32, kOther = 33;
  uint32_t ship = 0;
  std::vector<int> messages;
  void SetUp() override {
    Motion::SetUp();
    ship = Object(kShip);
    Body(kStar, 0, {0, 0, 0}, 20);
    Body(kPlanet, kStar, {int64_t(1) << 40, 0, 0}, 18);
    Body(kMoon, kPlanet, {0, int64_t(1) << 30, 0}, 8);
    Body(kOther, kStar, {0, 0, -(int64_t(1) << 40)}, 12);
    // Module 9 hears the messages: its slot 2 lands on the probe.
    SetModule(9, ProbeHeader(2), Flags(0, 0x02, 0, 0));
    InitMessages();
  }
  void InitMessages() {
    messages.clear();
    onHeard = [this](const Heard& h) {
      if (h.slot == 2) messages.push_back(int(h.d[0] & 0xFFFF));
    };
  }
  uint32_t Body(int slot, int parentSlotValue, V64 at, int size) {
    const uint32_t r = Object(slot, StatusBody);
    MemWriteByte(r + parentSlot, parentSlotValue);
    Put64(r + relativePosition, at);
    MemWriteWord(r + frameSizeExponent, size);
    Longs(r + objectVelocity, slot * 10, -slot, slot);
    return r;
  }
  static V64 World(uint32_t r) {
    V64 w = Get64(r + relativePosition);
    for (int p = MemReadByte(r + parentSlot) & 0xFF; p; p = MemReadByte(Rec(p) + parentSlot) & 0xFF)
      w = Plus(w, Get64(Rec(p) + relativePosition));
    return w;
  }
  static int Exponent(uint32_t from, uint32_t to) { return Reduce(Minus(World(to), World(from))).s; }
  static int Size(int slot) { return int16_t(AbsW(Rec(slot) + frameSizeExponent)); }
  // The choice by the rule: 0 none, -1 up, else the sibling's slot.
  int Choose(uint32_t x) {
    if (MemReadByte(x + inParentFrame)) return 0;
    const int p = MemReadByte(x + parentSlot) & 0xFF;
    int best = p, v = 50, grand = 0;
    if (p) {
      v = 4 * (Exponent(x, Rec(p)) - Size(p)) + 32;
      grand = MemReadByte(Rec(p) + parentSlot) & 0xFF;
      if (grand && Exponent(x, Rec(grand)) - Size(grand) + 40 <= v) return -1;
    }
    for (int k = 114; k >= 0; k--) {
      if (!(Status(k) & 0x10) || Rec(k) == x) continue;
      const int c = MemReadByte(Rec(k) + parentSlot) & 0xFF;
      if (c == p) {
        const int d = 16 * (Exponent(x, Rec(k)) - Size(k));
        if (d < v) best = k, v = d;
      } else if (c == grand) {
        if (4 * (Exponent(x, Rec(k)) - Size(k)) + 32 < v) return -1;
      }
    }
    return best == p ? 0 : best;
  }
  void Update() {
    MemWriteByte(G + frameCounter, (MemReadByte(G + frameCounter) & 0xFF) % 200 + 1);
    Scribble({A0, A4});
    Regs[A0] = ship;
    Regs[A4] = kObjectArea;
    CallKeeping(UpdateGravityFrame.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A1, A2, A3}));
  }
  void Place(int parentSlotValue, V64 at) {
    MemWriteByte(ship + parentSlot, parentSlotValue);
    Put64(ship + relativePosition, at);
    Longs(ship + objectVelocity, 7, 8, 9);
  }
};

TEST_F(Frames, TheCasesOfTheChoice) {
  // Near the moon, in the star's frame: into the planet's frame first, then the moon's.
  Place(kStar, {(int64_t(1) << 40) + 1000, (int64_t(1) << 30) + 5000, 0});
  const V64 world = World(ship);
  ASSERT_EQ(Choose(ship), kPlanet);
  Update();
  EXPECT_EQ(MemReadByte(ship + parentSlot), kPlanet);
  EXPECT_EQ(World(ship), world);
  EXPECT_EQ(Longs3(ship + objectVelocity), (std::array<int32_t, 3>{7 - 310, 8 + 31, 9 - 31})) << "less the planet's velocity";
  EXPECT_EQ(messages, std::vector<int>{11});
  ASSERT_EQ(Choose(ship), kMoon);
  Update();
  EXPECT_EQ(MemReadByte(ship + parentSlot), kMoon);
  EXPECT_EQ(World(ship), world);
  EXPECT_EQ(messages, (std::vector<int>{11, 11}));
  ASSERT_EQ(Choose(ship), 0);
  Update();
  EXPECT_EQ(MemReadByte(ship + parentSlot), kMoon) << "settled";
  EXPECT_EQ(messages.size(), 2u);
  // Far out, it climbs a level a call: to the planet, to the star.
  Put64(ship + relativePosition, {int64_t(1) << 39, int64_t(1) << 39, 0});
  const V64 far = World(ship);
  Update();
  EXPECT_EQ(MemReadByte(ship + parentSlot), kPlanet);
  EXPECT_EQ(Longs3(ship + objectVelocity), (std::array<int32_t, 3>{7 - 310, 8 + 31, 9 - 31})) << "the moon's velocity back";
  Update();
  EXPECT_EQ(MemReadByte(ship + parentSlot), kStar);
  EXPECT_EQ(World(ship), far);
  // In its parent's axes nothing moves.
  MemWriteByte(ship + inParentFrame, 0xFF);
  Put64(ship + relativePosition, {1000, 0, 0});
  Update();
  EXPECT_EQ(MemReadByte(ship + parentSlot), kStar);
  EXPECT_NE(nZ, 0) << "Z clear";
}

TEST_F(Frames, TiesAndTheTopLevel) {
  // Without a parent and with every body far (weights of 50 and more), nothing moves.
  Place(0, {int64_t(1) << 60, 0, 0});
  Update();
  EXPECT_EQ(MemReadByte(ship + parentSlot), 0);
  EXPECT_EQ(Regs[D0] & 0xFFFF, 0u);
  EXPECT_EQ(Regs[D3] & 0xFFFF, 0u);
  EXPECT_EQ(Regs[D2] & 0xFFFF, 50u);
  // A grandparent's weight equal to the parent's wins; a sibling's equal one does not.
  Place(kPlanet, {int64_t(1) << 36, 0, 0});
  const int ep = Exponent(ship, Rec(kPlanet)), es = Exponent(ship, Rec(kStar));
  MemWriteWord(Rec(kStar) + frameSizeExponent, es + 40 - (4 * (ep - Size(kPlanet)) + 32));
  ASSERT_EQ(Choose(ship), -1);
  Update();
  EXPECT_EQ(MemReadByte(ship + parentSlot), kStar) << "a tie goes up";
  Place(kPlanet, {int64_t(1) << 36, 0, 0});
  MemWriteWord(Rec(kStar) + frameSizeExponent, -100);  // the star too far to win
  MemWriteWord(Rec(kPlanet) + frameSizeExponent, ep - 4);
  const int v = 48;
  MemWriteWord(Rec(kMoon) + frameSizeExponent, Exponent(ship, Rec(kMoon)) - v / 16);
  ASSERT_EQ(Choose(ship), 0);
  Update();
  EXPECT_EQ(MemReadByte(ship + parentSlot), kPlanet) << "a tie across stays";
  EXPECT_EQ(Regs[D2] & 0xFFFF, uint32_t(v));
  EXPECT_EQ(Regs[D0] & 0xFFFF, uint32_t(kPlanet));
  // With a parent at the top, every top-level body is a rival of the parent; the winner takes
  // the object up to the top, its position and velocity made absolute.
  Body(kStar, 0, {0, 0, 0}, 20);
  Body(kPlanet, 0, {int64_t(1) << 40, 0, 0}, 12);
  MemWriteWord(Rec(kMoon) + frameSizeExponent, 8);
  Body(kOther, 0, {(int64_t(1) << 40) + (int64_t(1) << 20), 0, 0}, 12);
  Place(kPlanet, {(int64_t(1) << 20) - 1000, 0, 0});
  const V64 world = World(ship);
  ASSERT_EQ(Choose(ship), -1);
  Update();
  EXPECT_EQ(MemReadByte(ship + parentSlot), 0);
  EXPECT_EQ(Get64(ship + relativePosition), world);
  EXPECT_EQ(Longs3(ship + objectVelocity), (std::array<int32_t, 3>{7 + 310, 8 - 31, 9 + 31}));
}

TEST_F(Frames, ABodyIsNeverItsOwnParent) {
  // A body meets itself at no distance: 16 (0 - size) beats any other weight.
  const uint32_t moon = Rec(kMoon);
  for (int parent : {0, kPlanet}) {
    MemWriteByte(moon + parentSlot, parent);
    Regs[A0] = moon;
    Regs[A4] = kObjectArea;
    MemWriteByte(G + frameCounter, 50 + parent);
    Call(UpdateGravityFrame.addr);
    EXPECT_NE(MemReadByte(moon + parentSlot), kMoon) << parent;
  }
}

TEST_F(Frames, RandomPlacesFollowTheRuleAndKeepTheWorldPosition) {
  std::mt19937_64 gen(12);
  std::normal_distribution<double> g;
  const int parents[] = {0, kStar, kPlanet, kMoon, kOther};
  for (int i = 0; i < 300; i++) {
    MemWriteWord(Rec(kStar) + frameSizeExponent, int(gen() % 30));
    MemWriteWord(Rec(kPlanet) + frameSizeExponent, int(gen() % 30));
    MemWriteWord(Rec(kMoon) + frameSizeExponent, int(gen() % 30));
    MemWriteWord(Rec(kOther) + frameSizeExponent, int(gen() % 30));
    const double scale = std::ldexp(1.0, int(gen() % 44) + 10);
    Place(parents[gen() % 5], {int64_t(g(gen) * scale), int64_t(g(gen) * scale), int64_t(g(gen) * scale)});
    const V64 world = World(ship);
    const int want = Choose(ship), before = MemReadByte(ship + parentSlot) & 0xFF;
    messages.clear();
    Update();
    const int after = MemReadByte(ship + parentSlot) & 0xFF;
    if (want == 0) EXPECT_EQ(after, before) << i;
    else if (want == -1) EXPECT_EQ(after, MemReadByte(Rec(before) + parentSlot) & 0xFF) << i;
    else EXPECT_EQ(after, want) << i;
    EXPECT_EQ(World(ship), world) << i;
    EXPECT_EQ(messages.size(), want ? 1u : 0u) << i;
  }
}

}  // namespace
}  // namespace kt
