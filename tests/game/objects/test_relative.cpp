// One object as seen from another: positions as 64 bits and as words with an exponent (the
// rule of the 64-bit reductions, modelled in the fixture), the vector to a station in the
// axes a ship steers in, and velocities, an orbiting body's measured along a known orbit by
// a probe standing in for the body module.
#include <random>

#include "motion_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

constexpr int kA = 2, kB = 3, kG = 20, kP = 21, kBody = 5;

class Relative : public Motion {
 protected:
  uint32_t a = 0, b = 0;
  void SetUp() override {
    Motion::SetUp();
    a = Object(kA);
    b = Object(kB);
  }
  // The words and exponent a call left, checked against the rule for vector v.
  void ExpectWords(V64 v, const char* what) {
    const Reduced want = Reduce(v);
    EXPECT_EQ(Ld(Regs[D0]), want.c[0]) << what;
    EXPECT_EQ(Ld(Regs[D1]), want.c[1]) << what;
    EXPECT_EQ(Ld(Regs[D2]), want.c[2]) << what;
    EXPECT_EQ(Wd(Regs[D7]), want.s) << what;
  }
  void Between(const Sym& s, uint32_t from, uint32_t to, uint32_t changed) {
    Scribble({A0, A1, A4});
    Regs[A0] = from;
    Regs[A1] = to;
    Regs[A4] = kObjectArea;
    CallKeeping(s.addr, changed);
    EXPECT_EQ(Regs[A3], to) << "a3 = the target";
  }
};

TEST_F(Relative, PositionsAsWordsAndAnExponent) {
  struct Case {
    const char* what;
    V64 pa, pb;
    int16_t words[3];
    int e;
  } cases[] = {
      {"the same place", {5, -7, 1 << 20}, {5, -7, 1 << 20}, {0, 0, 0}, 0},
      {"-1: its complement is 0", {1, 0, 0}, {0, 0, 0}, {-1, 0, 0}, 0},
      {"2^31: the long path", {0, 0, 0}, {0, int64_t(1) << 31, 0}, {0, 0x2000, 0}, 18},
      {"just below 2^31: the short path", {0, 0, 0}, {0, 0, (int64_t(1) << 31) - 1}, {0, 0, 0x1fff}, 18},
      {"below 2^13: the differences themselves", {100, 200, 300}, {-4000, 4291, 300}, {-4100, 4091, 0}, 0},
  };
  for (const Case& c : cases) {
    Put64(a + relativePosition, c.pa);
    Put64(b + relativePosition, c.pb);
    Between(RelativePositionVector, a, b, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A2, A3}));
    for (int i = 0; i < 3; i++) EXPECT_EQ(Ld(Regs[i]), c.words[i]) << c.what;
    EXPECT_EQ(Wd(Regs[D7]), c.e) << c.what;
    ExpectWords(Minus(c.pb, c.pa), c.what);
    Between(RelativePosition64, a, b, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A2, A3}));
    EXPECT_EQ(Regs64(), Minus(c.pb, c.pa)) << c.what;
  }
  // Random differences of every size, and the second entry on a vector in the registers.
  std::mt19937_64 gen(1);
  for (int i = 0; i < 300; i++) {
    const int bits = int(gen() % 62) + 1;
    auto comp = [&] { return int64_t(gen() >> (64 - bits)) - (int64_t(1) << (bits - 1)); };
    const V64 v{comp(), comp(), comp()};
    Put64(a + relativePosition, {0, 0, 0});
    Put64(b + relativePosition, v);
    Between(RelativePositionVector, a, b, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A2, A3}));
    ExpectWords(v, "random");
    SetRegs64(v);
    Regs[A0] = 0x1234;
    Regs[A3] = 0x5678;
    Harness_Call(RelativeVectorToWords.addr);
    ExpectWords(v, "RelativeVectorToWords");
    EXPECT_EQ(Regs[A0], 0x5678u);
    EXPECT_EQ(Regs[A3], 0x1234u) << "a0 and a3 exchanged";
  }
}

TEST_F(Relative, ToTheParentNoWorldPositionsAreWorkedOut) {
  // A's parent is B, turned: the parent's position is never needed, A's offset is negated.
  const uint32_t g = Object(kG);
  MemWriteByte(a + parentSlot, kB);
  MemWriteByte(b + parentSlot, kG);
  SetMat(b, Orientation(1, 2, 3, 4));
  Put64(g + relativePosition, {int64_t(1) << 50, 3, 4});
  Put64(b + relativePosition, {1000000, -5, 77});
  const V64 off{-123456789012, 42, 7};
  Put64(a + relativePosition, off);
  for (int inFrame : {0, 0xFF}) {
    MemWriteByte(a + inParentFrame, inFrame);
    Between(RelativePosition64, a, b, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A2, A3}));
    EXPECT_EQ(Regs64(), (V64{-off.x, -off.y, -off.z})) << inFrame;
  }
  // From the parent to its child: through the world positions.
  MemWriteByte(a + inParentFrame, 0xFF);
  MemWriteByte(G + frameCounter, 6);
  Between(RelativePosition64, b, a, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A2, A3}));
  EXPECT_EQ(Regs64(), Turned(Orientation(1, 2, 3, 4).Ints(), off));
}

TEST_F(Relative, TheStationAddsTheOffsetTimes1024) {
  Put64(a + relativePosition, {10, 20, 30});
  Put64(b + relativePosition, {10, 20, 30});
  for (auto [o, want] : {std::pair{std::array{1, 0, 0}, V64{1024, 0, 0}},
                         {std::array{-1, 32767, -32768}, V64{-1024, 32767 * 1024, -32768 * 1024}}}) {
    Words(a + targetOffset, o[0], o[1], o[2]);
    Between(SteerPointVector, a, b, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A2, A3}));
    ExpectWords(want, "the station");
    // OffsetRelativePosition: P - Q plus Q's offset, as 64 bits.
    Regs[A0] = b;
    Regs[A3] = a;
    Call(OffsetRelativePosition.addr);
    EXPECT_EQ(Regs64(), want);
  }
  Words(a + targetOffset, 0, 0, 0);
  Put64(b + relativePosition, {10 - (int64_t(1) << 40), 20, 31});
  Regs[A0] = b;
  Regs[A3] = a;
  Call(OffsetRelativePosition.addr);
  EXPECT_EQ(Regs64(), (V64{-(int64_t(1) << 40), 0, 1})) << "no offset";
}

TEST_F(Relative, TheStationInTheAxesTheShipSteersIn) {
  // G at the top, turned; P its child (in G's axes or not); ships A and B placed about them.
  const uint32_t g = Object(kG), p = Object(kP);
  const Mat mg = Orientation(3, -1, 2, 5), mp = Orientation(-2, 4, 1, 1);
  SetMat(g, mg);
  SetMat(p, mp);
  Put64(g + relativePosition, {int64_t(3) << 40, -(int64_t(5) << 38), 123456789});
  Put64(p + relativePosition, {-(int64_t(7) << 30), int64_t(9) << 31, -(int64_t(1) << 33)});
  MemWriteByte(p + parentSlot, kG);
  const V64 ra{4000000123, -2000000077, 987654321}, rb{-3000000055, 1000000999, 456};
  const std::array<int, 3> offset{3, -5, 1000};
  auto world = [&](uint32_t r) -> V64 {
    // The positions by the hierarchy's rule (the fixture's model of a turned offset).
    V64 w = Get64(r + relativePosition);
    int parent = MemReadByte(r + parentSlot) & 0xFF;
    uint32_t child = r;
    while (parent) {
      const uint32_t pr = Rec(parent);
      if (MemReadByte(child + inParentFrame)) w = Turned(GetMat(pr).Ints(), w);
      w = Plus(w, Get64(pr + relativePosition));
      child = pr;
      parent = MemReadByte(pr + parentSlot) & 0xFF;
    }
    return w;
  };
  struct Case {
    const char* what;
    int aParent, aFrame, bParent, bFrame, pFrame;
    int kind;  // 0 difference of offsets, 1 -A's offset, 2 world difference
    bool turned;
    uint32_t b;  // the target: kB or P
  };
  const Case cases[] = {
      {"siblings in world axes", kP, 0, kP, 0, 0, 0, false, kB},
      {"siblings in the parent's axes", kP, 0xFF, kP, 0xFF, 0, 0, false, kB},
      {"to the parent, in world axes", kP, 0, 0, 0, 0, 1, false, kP},
      {"to the parent, both in their parents' axes", kP, 0xFF, 0, 0, 0xFF, 1, false, kP},
      {"to the parent, the ship in its axes, the parent not", kP, 0xFF, 0, 0, 0, 1, true, kP},
      {"others, the ship in world axes", kP, 0, kG, 0xFF, 0, 2, false, kB},
      {"others, the ship in its parent's axes, the target not", kP, 0xFF, kG, 0, 0, 2, true, kB},
      {"others, both in their parents' axes", kP, 0xFF, kG, 0xFF, 0, 2, false, kB},
  };
  int frame = 10;
  for (const Case& c : cases) {
    MemWriteByte(G + frameCounter, frame++);
    MemWriteByte(a + parentSlot, c.aParent);
    MemWriteByte(a + inParentFrame, c.aFrame);
    MemWriteByte(b + parentSlot, c.bParent);
    MemWriteByte(b + inParentFrame, c.bFrame);
    MemWriteByte(p + inParentFrame, c.pFrame);
    Put64(a + relativePosition, ra);
    Put64(b + relativePosition, rb);
    Words(a + targetOffset, offset[0], offset[1], offset[2]);
    const uint32_t target = c.b == kB ? b : p;
    V64 v = c.kind == 0 ? Minus(rb, ra) : c.kind == 1 ? V64{-ra.x, -ra.y, -ra.z} : Minus(world(target), world(a));
    v = Plus(v, V64{offset[0] * 1024, offset[1] * 1024, offset[2] * 1024});
    const Reduced w = Reduce(v);
    int16_t want[3] = {w.c[0], w.c[1], w.c[2]};
    if (c.turned) {
      const Mat m = GetMat(Rec(c.aParent));
      for (int i = 0; i < 3; i++) want[i] = Dot15(m.Col(i).data(), w.c);
    }
    Between(SteerPointVector, a, target, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A2, A3}));
    for (int i = 0; i < 3; i++) EXPECT_EQ(Wd(Regs[i]), want[i]) << c.what << " component " << i;
    EXPECT_EQ(Wd(Regs[D7]), w.s) << c.what;
  }
}

TEST_F(Relative, VelocitiesBetweenObjects) {
  const uint32_t p = Object(kP);
  Longs(a + objectVelocity, 100, -200, 0x7FFFFFFF);
  Longs(b + objectVelocity, 5, 6, 7);
  Longs(p + objectVelocity, 1000, 1000, 1000);
  struct Case {
    const char* what;
    int aParent, bParent;
    uint32_t target;
    int64_t want[3];
  } cases[] = {
      {"siblings: the difference", kP, kP, 0, {5 - 100, 6 + 200, 7 - 0x7FFFFFFF}},
      {"the parent: A's velocity negated, whatever the parent's", kP, 0, 1, {-100, 200, -0x7FFFFFFF}},
      {"other parents: the target's velocity is not used", kP, kG, 0, {-100, 200, -0x7FFFFFFF}},
      {"neither has a parent: siblings", 0, 0, 0, {5 - 100, 6 + 200, 7 - 0x7FFFFFFF}},
  };
  for (const Case& c : cases) {
    MemWriteByte(a + parentSlot, c.aParent);
    MemWriteByte(b + parentSlot, c.bParent);
    Scribble({A0, A1});
    Regs[A0] = a;
    Regs[A1] = c.target ? p : b;
    CallKeeping(RelativeVelocityOfObject.addr, Mask({D0, D1, D2, D3, D4, D5, D6, A2, A3}));
    for (int i = 0; i < 3; i++) EXPECT_EQ(Ld(Regs[i]), Wrap32(c.want[i])) << c.what;
  }
}

// A body of module 1 orbits at radius R about its parent: the probe that stands in for the
// module's slot 5 places the copy it is handed where the orbit has it at the time it is given.
V64 Orbit(uint64_t t) {
  const double r = std::ldexp(1.0, 36), w = 1.4e-8;
  return {std::llround(r * std::cos(w * double(t))), 0, std::llround(r * std::sin(w * double(t)))};
}

TEST_F(Relative, AnOrbitingBodysVelocityAlongItsOrbit) {
  const uint32_t body = Object(kBody, StatusBody);
  MemWriteByte(body + controllerModule, 1);
  const uint64_t t0 = 0x1234567890ull;
  MemWriteLong(body + creationTime, int(uint32_t(t0)));
  MemWriteLong(body + creationTime + 4, int(uint32_t(t0 >> 32)));
  Put64(body + relativePosition, Orbit(t0));
  MemWriteLong(body + objectName, 0x4D4F4F4E);
  Longs(body + objectVelocity, 111, 222, 333);
  SetModule(1, ProbeHeader(5), 0);
  std::vector<uint8_t> before(286);
  for (uint32_t i = 0; i < 286; i++) before[i] = uint8_t(MemReadByte(body + i));
  int probes = 0;
  onHeard = [&](const Heard& h) {
    ASSERT_EQ(h.slot, 5);
    const uint32_t copy = h.a[0];
    EXPECT_NE(copy, body);
    EXPECT_EQ(AbsL(copy + objectName), 0x4D4F4F4Eu) << "a copy of the body";
    const uint64_t t = uint64_t(h.d[3]) << 32 | h.d[2];
    EXPECT_EQ(t, t0 + 0x82c00);
    Put64(copy + relativePosition, Orbit(t));
    MemWriteLong(copy + creationTime, int(h.d[2]));
    probes++;
  };
  Scribble({A1});
  Regs[A1] = body;
  CallKeeping(GetObjectVelocity.addr, Mask({D0, D1, D2, D3, D4, D5, D6, A2, A3}));
  EXPECT_EQ(probes, 1);
  const V64 o = Orbit(t0), n = Orbit(t0 + 0x82c00);
  const int64_t want[3] = {Wrap32(n.x - o.x) >> 10, Wrap32(n.y - o.y) >> 10, Wrap32(n.z - o.z) >> 10};
  for (int i = 0; i < 3; i++) EXPECT_EQ(Ld(Regs[i]), want[i]) << i;
  EXPECT_GT(std::abs(want[0]) + std::abs(want[2]), 100000) << "a real motion";
  for (uint32_t i = 0; i < 286; i++) ASSERT_EQ(uint8_t(MemReadByte(body + i)), before[i]) << "byte " << i;
  // A body that does not orbit stands still; an object of another module has its velocity.
  MemWriteByte(body + objectFlags, 1 << 5);
  Regs[A1] = body;
  Call(GetObjectVelocity.addr);
  EXPECT_EQ(probes, 1);
  for (int i = 0; i < 3; i++) EXPECT_EQ(Regs[i], 0u);
  MemWriteByte(body + objectFlags, 0);
  MemWriteByte(body + controllerModule, 2);
  Regs[A1] = body;
  Call(GetObjectVelocity.addr);
  EXPECT_EQ(Regs[D0], 111u);
  EXPECT_EQ(Regs[D2], 333u);
  // A ship beside the orbiting body sees its velocity less its own.
  MemWriteByte(body + controllerModule, 1);
  Longs(a + objectVelocity, 10, 20, 30);
  Regs[A0] = a;
  Regs[A1] = body;
  Call(RelativeVelocityOfObject.addr);
  EXPECT_EQ(probes, 2);
  EXPECT_EQ(Ld(Regs[D0]), want[0] - 10);
  EXPECT_EQ(Ld(Regs[D2]), want[2] - 30);
}

// The same through the real module 1: the body's velocity is its orbit's, in speed and
// direction within what its 4,096 chords and Q15 words allow, and the body is left as it was.
TEST_F(Relative, AnOrbitingBodysVelocityFromItsModule) {
  const uint32_t body = Object(kBody, StatusBody);
  MemWriteByte(body + controllerModule, 1);
  SetModule(1, ModuleHeader1.addr, MemReadLong(ModuleHeader1.addr));
  const int m = 0x6000, e = 30, tilt = 0x2400;  // the look-ahead's motion within the low longs
  const uint32_t rate = 0xFFFFFFFF;  // the fastest: the look-ahead passes four sides
  MemWriteWord(body + equ::orbitRadius, m);
  MemWriteWord(body + equ::orbitRadius + 2, e);
  MemWriteLong(body + equ::orbitRate, int(rate));
  MemWriteWord(body + equ::orbitTilt, tilt);
  const uint64_t t0 = 0x11D5A012345678ull;
  // Placed by its module at t0 from a clock about half a turn before.
  MemWriteLong(body + creationTime, int(uint32_t(t0 - (1ull << 28))));
  MemWriteLong(body + creationTime + 4, int(uint32_t((t0 - (1ull << 28)) >> 32)));
  MemWriteLong(body + equ::orbitAngle, 0);
  MemWriteLong(body + equ::orbitAngle + 4, int(0x9ABC0000u));
  Regs[A0] = body, Regs[D2] = uint32_t(t0), Regs[D3] = uint32_t(t0 >> 32);
  Call(ModuleHeader1.addr + 4 + 4 * 5);
  std::vector<uint8_t> before(286);
  for (uint32_t i = 0; i < 286; i++) before[i] = uint8_t(MemReadByte(body + i));
  Regs[A1] = body;
  Call(GetObjectVelocity.addr);
  for (uint32_t i = 0; i < 286; i++) ASSERT_EQ(uint8_t(MemReadByte(body + i)), before[i]) << "byte " << i;
  // The exact displacement over the look-ahead, / 1024.
  const double radius = m * std::ldexp(1.0, e - 15), a = tilt * (2 * M_PI / 65536);
  const uint64_t angle = uint64_t(AbsL(body + equ::orbitAngle + 4)) << 32 | AbsL(body + equ::orbitAngle);
  auto at = [&](uint64_t ang) {
    const double b = double(ang) * (2 * M_PI / 18446744073709551616.0);
    return std::array<double, 3>{-radius * std::cos(a) * std::sin(b), radius * std::sin(a) * std::sin(b),
                                 radius * std::cos(b)};
  };
  const auto p0 = at(angle), p1 = at(angle + 0x82c00ull * uint64_t(rate) * 8);
  const double bound = 2 * (radius * (1 - std::cos(M_PI / 4096)) + radius * 15 / 32768 + 64 * std::ldexp(1.0, e - 30)) / 1024 + 2;
  double speed = 0, want = 0;
  for (int i = 0; i < 3; i++) {
    const double v = (p1[size_t(i)] - p0[size_t(i)]) / 1024;
    EXPECT_NEAR(double(int32_t(Regs[i])), v, bound) << i;
    speed += double(int32_t(Regs[i])) * double(int32_t(Regs[i])), want += v * v;
  }
  EXPECT_GT(std::sqrt(want), 5 * bound) << "a motion well above the bound";
  EXPECT_NEAR(std::sqrt(speed), std::sqrt(want), 2 * bound);
}

}  // namespace
}  // namespace kt
