// Steering into thrust and thrust into velocity: word reductions, the turn into the object's
// axes, the model's limits, and the thrust over a time span against (M t) T / 2^18 on both of
// its paths, exactly in 16.16 over many small increments, and limited by the correction the
// steering still wants.
#include <random>

#include "motion_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

constexpr int kShip = 12;

// Shared setup for the thrust tests. A test places the matrix, the thrust words in
// localSteerVector and the velocity, runs a routine through Push, then compares the change in
// Velocity with what ThrustOf computes independently.
class Thrust : public Motion {
 protected:
  uint32_t ship = 0;
  void SetUp() override {
    Motion::SetUp();
    ship = Object(kShip);
  }
  // objectVelocity and velocityFraction as 48-bit numbers of 2^-16 units.
  int64_t Velocity(int i) const {
    // The fraction is added to the long, never subtracted, so a negative velocity is its floor
    // plus a positive part: long -1 with fraction 0x8000 is -0x8000, minus half a unit.
    return int64_t(SL(ship + objectVelocity + 4 * uint32_t(i))) * 65536 + int64_t(AbsW(ship + velocityFraction + 2 * uint32_t(i)));
  }
  // Inverse of Velocity: the arithmetic shift floors and the low word takes the rest, so v = -1 is
  // stored as long -1 and fraction 0xFFFF.
  void SetVelocity(int i, int64_t v) {
    MemWriteLong(ship + objectVelocity + 4 * uint32_t(i), Wrap32(Asr(v, 16)));
    MemWriteWord(ship + velocityFraction + 2 * uint32_t(i), int(v & 0xFFFF));
  }
  void Push(const Sym& s, uint32_t span) {
    Scribble({A0, D7});
    Regs[A0] = ship;
    Regs[D7] = span;
    // The limited routine gets A2 in its mask besides the data registers; the plain one does not.
    CallKeeping(s.addr, s.addr == ApplyLimitedThrustToVelocity.addr ? Mask({D0, D1, D2, D3, D4, D5, D6, D7, A2})
                                                                      : Mask({D0, D1, D2, D3, D4, D5, D6, D7}));
  }
};

// The increment of the definition, with 16 fraction bits when T / 8 fits a word and in whole
// units (and the shift) otherwise.
struct Increment {
  // In 2^-16 units when k is -1, otherwise whole units with the shift by k already applied.
  int64_t d[3];
  int k;  // -1: 16.16
};
// With s = T / 8, the doubled sum of (M s) t is the increment times 65536, which gives T / 2^18
// overall. A span too long for a positive word has s halved until it fits, and each halving takes
// one off the final shift of 16. For T = 0x40000, s goes from 0x8000 to 0x4000 and k is 15; for
// 0xFFFFFFFF it takes 14 halvings and k is 2.
Increment ThrustOf(const Mat& m, const int16_t t[3], uint32_t span) {
  uint32_t s = span >> 3;
  int k = -1;
  if (s > 0x7fff) {
    k = 16;
    while (s > 0x7fff) s >>= 1, k--;
  }
  Increment inc{{0, 0, 0}, k};
  for (int i = 0; i < 3; i++) {
    int32_t sum = 0;
    for (int j = 0; j < 3; j++) {
      if (!t[j]) continue;
      // The Q15 product keeps its high word and so rounds down: 0x7fff times s gives s - 1, not s.
      // This must happen before the multiplication by t, or the low bits would differ.
      const int16_t p = int16_t(uint32_t(int32_t(m.at(i, j)) * int16_t(s)) * 2u >> 16);
      sum = Wrap32(int64_t(sum) + int32_t(p) * t[j]);
    }
    inc.d[i] = Wrap32(int64_t(sum) * 2);
    // The shift floors negative sums too. With 0x7fff on the diagonal, t = -48 and T = 0x40000 the
    // doubled sum is -1572768, and shifting by 15 gives -48, not -47.
    if (k >= 0) inc.d[i] = inc.d[i] >> k;
  }
  return inc;
}

TEST_F(Thrust, WordsAndTheObjectsAxes) {
  struct Case {
    int32_t in[3];
    int s;
  } cases[] = {
      {{0x3fff, -0x3fff, 0}, 0}, {{0, 0, 0x4000}, 1}, {{-0x4000, 0, 0}, 1}, {{0, 0, -0x7FFFFFFF - 1}, 0},
      {{0x7FFFFFFF, 5, -6}, 17}, {{1000, 70000, -3}, 3},
  };
  // Indices 0, 4 and 8 are the diagonal. 0x7fff is just under one in Q15, so the turn nearly
  // copies the vector and its rounding shows.
  Mat m = AxisMatrix();
  for (int i = 0; i < 9; i += 4) m.m[size_t(i)] = 0x7fff;
  SetMat(ship, m);
  for (const Case& c : cases) {
    Scribble({A0, D3, D4, D5});
    Regs[A0] = ship;
    for (int i = 0; i < 3; i++) Regs[D3 + i] = uint32_t(c.in[i]);
    CallKeeping(NormaliseVector32To16.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7}));
    EXPECT_EQ(Regs[D7], uint32_t(c.s)) << c.in[0] << " " << c.in[1] << " " << c.in[2];
    for (int i = 0; i < 3; i++) {
      // One shift serves all three components, set by the largest: 70000 needs 3 to fall below
      // 0x4000, which takes 1000 to 125 and -3 to -1. For -2^31 the expected shift is 0, so the
      // register keeps the full long while the turn sees its low word, 0.
      const int32_t w = int32_t(Asr(c.in[i], c.s));
      EXPECT_EQ(Ld(Regs[D3 + i]), w);
      EXPECT_EQ(Ld(Regs[D0 + i]), Floor(double(int16_t(w)) * 32767 / 32768)) << "0x7fff on the diagonal floors";
    }
  }
  // On that diagonal 0x1000 becomes 0x0fff, 1 becomes 0, -1 and -0x4000 stay.
  for (auto [in, out] : {std::pair{0x1000, 0x0fff}, {1, 0}, {-1, -1}, {-0x4000, -0x4000}}) {
    Regs[A0] = ship;
    Regs[D3] = uint32_t(in), Regs[D4] = 0, Regs[D5] = 0;
    Call(RotateIntoObjectAxes.addr);
    EXPECT_EQ(Ld(Regs[D0]), out) << in;
  }
  // A turned object: the vector's components along its columns.
  std::mt19937 gen(2);
  std::normal_distribution<double> g;
  for (int i = 0; i < 50; i++) {
    const Mat r = Orientation(g(gen), g(gen), g(gen), g(gen));
    SetMat(ship, r);
    const int16_t v[3] = {int16_t(g(gen) * 5000), int16_t(g(gen) * 5000), int16_t(g(gen) * 5000)};
    Regs[A0] = ship;
    // Junk in the high words shows that the turn depends on the low words alone.
    for (int k = 0; k < 3; k++) Regs[D3 + k] = 0xABCD0000u | uint16_t(v[k]);
    Call(RotateIntoObjectAxes.addr);
    for (int k = 0; k < 3; k++) EXPECT_EQ(Ld(Regs[D0 + k]), Dot15(r.Col(k).data(), v));
    EXPECT_EQ(Regs[A0], ship);
  }
}

// The six limit words are pairs of maximum and minimum: x 0x1000 and -0x800, y 300 and 0, z 3000
// and -2000. The comparison covers the whole long but replaces just the low word: 0x00010000
// exceeds 0x1000 though its low word is 0, and comes out as 0x00011000.
TEST_F(Thrust, TheModelsLimits) {
  Words(ship + modelStatWords, 0x1000, -0x800, 300);
  Words(ship + modelStatWords + 6, 0, 3000, -2000);
  struct Case {
    uint32_t in[3], out[3];
    int16_t stored[3];
  } cases[] = {
      {{0x12345, 0x10, 0x2000}, {0x11000, 0x10, 3000}, {0x1000, 0x10, 3000}},
      {{0xFFFFFFFFu, 0xFFFFFFFFu, 0x80000000u}, {0xFFFFFFFFu, 0xFFFF0000u, 0x8000F830u}, {-1, 0, -2000}},
      {{0x1000, 300, 3000}, {0x1000, 300, 3000}, {0x1000, 300, 3000}},
      {{0xFFFFF800u, 301, 0xFFFFF82Fu}, {0xFFFFF800u, 300, 0xFFFFF830u}, {-0x800, 300, -2000}},
      {{0x00010000u, 0, 0}, {0x00011000u, 0, 0}, {0x1000, 0, 0}},
  };
  for (const Case& c : cases) {
    Regs[A0] = ship;
    for (int i = 0; i < 3; i++) Regs[i] = c.in[i];
    Call(ClampToObjectRange.addr);
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(Regs[i], c.out[i]) << std::hex << c.in[i];
      EXPECT_EQ(SW(ship + localSteerVector + 2 * uint32_t(i)), c.stored[i]);
    }
    EXPECT_EQ(Ld(Regs[D3]), 3000) << "the z limits";
    EXPECT_EQ(Ld(Regs[D4]), -2000);
  }
}

TEST_F(Thrust, ThrustOverATimeSpanOnBothPaths) {
  std::mt19937 gen(6);
  std::normal_distribution<double> g;
  std::uniform_int_distribution<int> word(-15000, 15000);  // sums within a long
  // 0x3FFFF is the last span on the 16.16 path (T / 8 = 0x7fff) and 0x40000 the first in whole
  // units.
  const uint32_t spans[] = {994, 7952, 0x3FFFF, 0x40000, 0x40007, 1000000, 0x7FFFFFF, 0xFFFFFFFFu};
  for (int trial = 0; trial < 200; trial++) {
    const Mat m = Orientation(g(gen), g(gen), g(gen), g(gen));
    SetMat(ship, m);
    const int16_t t[3] = {int16_t(trial % 5 == 0 ? 0 : word(gen)), int16_t(word(gen)), int16_t(trial % 7 == 0 ? 0 : word(gen))};
    Words(ship + localSteerVector, t[0], t[1], t[2]);
    const uint32_t span = spans[trial % 8];
    for (int i = 0; i < 3; i++) SetVelocity(i, int64_t(g(gen) * 1e12));
    int64_t before[3];
    for (int i = 0; i < 3; i++) before[i] = Velocity(i);
    const uint16_t fraction = uint16_t(AbsW(ship + velocityFraction));
    Push(ApplyThrustToVelocity, span);
    const Increment inc = ThrustOf(m, t, span);
    for (int i = 0; i < 3; i++) {
      // The reference in real numbers: M read as fractions of 32768, (M t) T / 2^18.
      double ref = 0;
      for (int j = 0; j < 3; j++) ref += m.at(i, j) / 32768.0 * t[j];
      ref *= double(span) / 262144;
      const double got = double(Velocity(i) - before[i]) / 65536;
      if (inc.k < 0) {
        EXPECT_EQ(Velocity(i) - before[i], inc.d[i]) << "16.16, trial " << trial;
        // Dropping the remainder of T / 8 and flooring each product can each cost up to the sum of
        // |t| over 32768, hence the factor 2.
        EXPECT_NEAR(got, ref, 2 * (std::abs(t[0]) + std::abs(t[1]) + std::abs(t[2])) / 32768.0 + 1e-9);
      } else {
        EXPECT_EQ(SL(ship + objectVelocity + 4 * uint32_t(i)) - Wrap32(Asr(before[i], 16)), Wrap32(inc.d[i]))
            << "whole units, trial " << trial;
        // Every halving of the span doubles the weight of a lost bit, so the tolerance grows by
        // the same power of two; the extra 2 leaves room for the final floor.
        const double halvings = 16 - inc.k;
        EXPECT_NEAR(got, ref, 2 * std::ldexp(1.0, int(halvings)) * (std::abs(t[0]) + std::abs(t[1]) + std::abs(t[2])) / 32768.0 + 2)
            << "trial " << trial;
      }
    }
    if (inc.k >= 0) EXPECT_EQ(AbsW(ship + velocityFraction), fraction) << "whole units leave the fractions";
  }
}

TEST_F(Thrust, AThousandSmallIncrementsAddUpExactly) {
  SetMat(ship, Orientation(1, 0.3, -0.2, 0.1));
  Words(ship + localSteerVector, 3, -2, 1);
  for (int i = 0; i < 3; i++) SetVelocity(i, int64_t(i) * 100000 - 50000);
  int64_t start[3];
  for (int i = 0; i < 3; i++) start[i] = Velocity(i);
  const Increment inc = ThrustOf(Orientation(1, 0.3, -0.2, 0.1), std::array<int16_t, 3>{3, -2, 1}.data(), 994);
  ASSERT_LT(inc.k, 0);
  // Since no single push reaches a whole unit, the total comes out right only if carries from the
  // fraction reach the long.
  for (int i = 0; i < 3; i++) ASSERT_LT(std::abs(inc.d[i]), 65536) << "below a unit";
  for (int n = 0; n < 1000; n++) Push(ApplyThrustToVelocity, 994);
  for (int i = 0; i < 3; i++) EXPECT_EQ(Velocity(i), start[i] + 1000 * inc.d[i]) << i;
  // No thrust adds nothing and leaves the fractions.
  Words(ship + localSteerVector, 0, 0, 0);
  Push(ApplyThrustToVelocity, 994);
  for (int i = 0; i < 3; i++) EXPECT_EQ(Velocity(i), start[i] + 1000 * inc.d[i]);
}

TEST_F(Thrust, LimitedByTheCorrectionTheSteeringWants) {
  // With 0x7fff on the diagonal, T / 8 = s gives x increments of 2 (s - 1) t (16.16).
  Mat m = AxisMatrix();
  for (int i = 0; i < 9; i += 4) m.m[size_t(i)] = 0x7fff;
  // The limit acts on the whole part of the increment. For t = 96 at 0x200a8 the increment is
  // 0x300F00: 0x30 is cut to 0x10, while 0xF00 still joins the fraction 0xF800 and carries, giving
  // 50 + 16 + 1. In whole units t = 17 floors to 16 and so just meets its limit.
  struct Case {
    const char* what;
    uint32_t span;
    int16_t t;
    int32_t limit, velocity;
    uint16_t fraction;
    int32_t wantVelocity;
    bool overflow;
  } cases[] = {
      {"T below 0x200a8: no limit", 0x200a7, 96, 0, 50, 0, 50 + 48, false},
      {"from 0x200a8 limited: 0x30 to 0x10, with the fraction's carry", 0x200a8, 96, 0x10, 50, 0xF800, 50 + 0x10 + 1, false},
      {"a positive limit lets a negative increment pass", 0x200a8, -94, 0x10, 50, 0, 50 - 0x30, false},
      {"and its carry", 0x200a8, -94, 0x10, 50, 0x1000, 50 - 0x30 + 1, false},
      {"whole units: the other side of a positive limit gives 0", 0x40000, -48, 0x10, 50, 0, 50, false},
      {"whole units: a negative limit", 0x40000, -48, -0x10, 50, 0, 50 - 0x10, false},
      {"whole units: within the limit", 0x40000, -5, -0x10, 50, 0, 50 - 5, false},
      {"whole units: at the limit", 0x40000, 17, 0x10, 50, 0, 50 + 0x10, false},
      {"an overflow stores nothing", 0x200a8, 64, 0x100, 0x7ffffff0, 0, 0x7ffffff0, true},
      {"so in whole units", 0x40000, 32, 0x100, 0x7ffffff0, 0, 0x7ffffff0, true},
  };
  for (const Case& c : cases) {
    SetMat(ship, m);
    Words(ship + localSteerVector, c.t, 0, 0);
    Longs(ship + velocityCorrection, c.limit, 0, 0);
    Longs(ship + objectVelocity, c.velocity, 7, -7);
    Words(ship + velocityFraction, c.fraction, 0x8000, 0x8000);
    Push(ApplyLimitedThrustToVelocity, c.span);
    EXPECT_EQ(SL(ship + objectVelocity), c.wantVelocity) << c.what;
    EXPECT_EQ(SL(ship + objectVelocity + 4), 7) << c.what;
    EXPECT_EQ(SL(ship + objectVelocity + 8), -7) << c.what;
    EXPECT_EQ(V != 0, c.overflow) << c.what;
    // On the 16.16 path the fraction takes the low word of the unlimited increment, even where an
    // overflow leaves the long as it was.
    const Increment inc = ThrustOf(m, std::array<int16_t, 3>{c.t, 0, 0}.data(), c.span);
    if (inc.k < 0)
      EXPECT_EQ(AbsW(ship + velocityFraction), uint16_t(c.fraction + inc.d[0])) << c.what << ": the fraction is kept";
    else
      EXPECT_EQ(AbsW(ship + velocityFraction), c.fraction) << c.what;
  }
  // Unlimited below 0x200a8, as ApplyThrustToVelocity.
  std::mt19937 gen(7);
  std::normal_distribution<double> g;
  for (int i = 0; i < 50; i++) {
    const Mat r = Orientation(g(gen), g(gen), g(gen), g(gen));
    SetMat(ship, r);
    const int16_t t[3] = {int16_t(g(gen) * 5000), int16_t(g(gen) * 5000), int16_t(g(gen) * 5000)};
    Words(ship + localSteerVector, t[0], t[1], t[2]);
    // Corrections of zero would stop any limited thrust, so getting the full increment proves that
    // the limit is not applied at this span.
    Longs(ship + velocityCorrection, 0, 0, 0);
    for (int k = 0; k < 3; k++) SetVelocity(k, 0);
    Push(ApplyLimitedThrustToVelocity, 0x200a7);
    const Increment inc = ThrustOf(r, t, 0x200a7);
    for (int k = 0; k < 3; k++) EXPECT_EQ(Velocity(k), inc.d[k]);
  }
}

}  // namespace
}  // namespace kt
