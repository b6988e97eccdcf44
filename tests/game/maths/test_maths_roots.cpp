// Square roots from the table, vector lengths, roots of mantissa-exponent values, and
// vectors of longs rescaled to a length.
#include "maths_fixture.h"

namespace kt {
namespace {

using mathtables::SquareRoot;

// Sqrt and FloatRoot load the data registers, call one entry and unpack the result, so each test
// can compare plain numbers. The root comes back in the low word of d0, and Sqrt also returns the
// high word so that it can be checked.
class Roots : public Maths {
 protected:
  Root Sqrt(uint32_t x) {
    Scribble({D0});
    Regs[0] = x;
    CallKeeping(Entry(0), Mask({D0}));
    return {uint16_t(Regs[0]), uint16_t(Regs[0] >> 16)};
  }
  // Out: mantissa, exponent.
  std::pair<uint16_t, int16_t> FloatRoot(uint32_t m, int16_t e, int entry) {
    // Entry 3 reads all of d0 as the mantissa, worth m * 2^(e - 31); entry 2 reads its low word as
    // the mantissa, worth m * 2^(e - 15). Both return a word mantissa r worth r * 2^(e - 15).
    Scribble({D0, D1});
    Regs[0] = m;
    Regs[1] = 0xABCD0000u | uint16_t(e);
    CallKeeping(Entry(entry), Mask({D0, D1}));
    EXPECT_EQ(Regs[1] >> 16, 0xABCDu) << "only the low word of d1";
    return {uint16_t(Regs[0]), Wd(Regs[1])};
  }
};

TEST_F(Roots, TheImageCarriesTheRootsOfTheTable) {
  for (int j = 0; j < 2048; j++)
    ASSERT_EQ(AbsW(zt3_sym::SquareRootTable.addr + 2 * j), SquareRoot(j)) << j;
  // Entry j is about 65536 * sqrt(j / 2048): entry 1024 is 65536 * 0.7071 = 46341.
  EXPECT_EQ(SquareRoot(2047), 65520);
  EXPECT_EQ(SquareRoot(1024), 46341);
}

TEST_F(Roots, EachRangeReadsItsIndexAndShift) {
  // Most values sit in pairs on either side of 2^18, 2^22, 2^26, 2^28 and 2^30, where an
  // off-by-one in a range test would pick the wrong index or shift.
  const uint32_t cases[] = {0,          1,          127,         128,        (1u << 18) - 1,
                            1u << 18,   (1u << 22) - 1, 1u << 22, (1u << 26) - 1, 1u << 26,
                            (1u << 28) - 1, 1u << 28, (1u << 30) - 1, 1u << 30, 0x80000000u,
                            0xFFFFFFFFu, 12345678,   0x3FFFF,     0x12345};
  for (uint32_t x : cases) {
    const Root want = SquareRootRef(x), got = Sqrt(x);
    EXPECT_EQ(got.root, want.root) << std::hex << x;
    EXPECT_EQ(got.high, want.high) << std::hex << x;
  }
  EXPECT_EQ(Sqrt(127).root, 0) << "entry 0";
  // Both sides of the 2^18 boundary must meet: below it 65520 >> 7 = 511, and at it entry 128
  // holds 16384, so 16384 >> 5 = 512.
  EXPECT_EQ(Sqrt((1u << 18) - 1).root, SquareRoot(2047) >> 7);
  EXPECT_EQ(Sqrt(1u << 18).root, SquareRoot(128) >> 5);
  EXPECT_EQ(Sqrt(0xFFFFFFFFu).root, SquareRoot(2047));
}

TEST_F(Roots, RootsAreCloseToTheTrueRootEverywhere) {
  for (int i = 0; i < 5000; i++) {
    // The random shift spreads the values over all magnitudes; unshifted ones would nearly all
    // land in the top ranges.
    const uint32_t x = R32() >> Between(0, 31);
    const Root got = Sqrt(x);
    ASSERT_EQ(got.root, SquareRootRef(x).root) << x;
    // Below 2^18 the low 7 bits are dropped, so 127 gives 0 where the true root is 11.3; the
    // allowance of 12 further down covers that.
    const double exact = std::sqrt(double(x));
    // At least 8 leading bits of the radicand from 2^18 up: the root is good to 2^-8 of itself.
    ASSERT_NEAR(got.root, exact, exact / 256 + (x < (1u << 18) ? 12 : 1)) << x;
  }
}

TEST_F(Roots, VectorLengthOfSignedWords) {
  struct {
    int16_t x, y, z;
  } cases[] = {{3, 4, 0}, {300, -400, 1200}, {-32768, -32768, -32768}, {0, 0, 0}, {32767, 0, 0}};
  for (const auto& c : cases) {
    Scribble({D0, D1, D2});
    Regs[0] = uint16_t(c.x), Regs[1] = 0xFFFF0000u | uint16_t(c.y), Regs[2] = uint16_t(c.z);
    CallKeeping(Entry(1), Mask({D0, D1, D2}));
    // Each square fits an int, at most 2^30, but three of them reach 3 * 2^30, past INT32_MAX, so
    // the sum is made unsigned.
    const uint32_t sum = uint32_t(c.x * c.x) + uint32_t(c.y * c.y) + uint32_t(c.z * c.z);
    EXPECT_EQ(uint16_t(Regs[0]), SquareRootRef(sum).root);
    EXPECT_EQ(Regs[1], uint32_t(c.y * c.y));
    EXPECT_EQ(Regs[2], uint32_t(c.z * c.z));
  }
  Regs[0] = Regs[1] = Regs[2] = 0x8000;
  CallEntry(1);
  EXPECT_NEAR(uint16_t(Regs[0]), 56755, 60) << "the sum 3 * 2^30 is unsigned";
}

TEST_F(Roots, FloatSquareRootNormalisesTheRoot) {
  auto r = FloatRoot(1u << 30, 0, 3);  // 0.5
  EXPECT_NEAR(r.first, 0x5A82, 2);
  EXPECT_EQ(r.second, 0);
  r = FloatRoot(1u << 30, 1, 3);  // 1.0
  EXPECT_NEAR(r.first, 0x4000, 2);
  EXPECT_EQ(r.second, 1);
  r = FloatRoot(1u << 20, 0, 3);  // 2^-11
  EXPECT_NEAR(r.first, 0x5A80, 0x10);
  EXPECT_EQ(r.second, -5);
  // The radicand 120 is below 128 and reads entry 0. A zero root has no leading bit to normalise,
  // so the exponent is simply 4 / 2.
  r = FloatRoot(60, 4, 3);  // radicand 120: entry 0, the halved exponent
  EXPECT_EQ(r.first, 0);
  EXPECT_EQ(r.second, 2);
  // Any value: r * 2^(e - 15) is the root of m * 2^(e - 31), normalised.
  for (int i = 0; i < 2000; i++) {
    // The floor of 2^20 keeps enough leading bits in the radicand for the 0.005 tolerance, and
    // R32() >> 1 keeps the mantissa below 2^31.
    const uint32_t m = std::max(1u << 20, (R32() >> 1) >> Between(0, 10));
    const int16_t e = int16_t(Between(-200, 200));
    const auto got = FloatRoot(m, e, 3);
    const double value = std::ldexp(double(m), e - 31);
    const double root = std::ldexp(double(got.first), got.second - 15);
    if (got.first == 0) continue;
    ASSERT_GE(got.first, 0x4000) << m << " " << e;
    ASSERT_LE(got.first, 0x7FFF) << m << " " << e;
    ASSERT_NEAR(root / std::sqrt(value), 1.0, 0.005) << m << " " << e;
  }
}

TEST_F(Roots, FloatSquareRootWordTakesTheHighWordBelowTheMantissa) {
  // 0x4000 * 2^(2 - 15) = 2: the root 1.414 as 0x5A82 * 2^(1 - 15).
  auto r = FloatRoot(0x4000, 2, 2);
  EXPECT_NEAR(r.first, 0x5A82, 2);
  EXPECT_EQ(r.second, 1);
  // Odd exponent: 0x4000 * 2^(3 - 15) = 4 gives 0x4000 * 2^(2 - 15) = 2.
  r = FloatRoot(0x4000, 3, 2);
  EXPECT_NEAR(r.first, 0x4000, 2);
  EXPECT_EQ(r.second, 2);
  // The high word of d0 joins the radicand below the mantissa.
  const auto plain = FloatRoot(0x0100, 0, 2);
  // The radicand grows from 0x02000000 to 0x0200FFFF, enough to reach a higher table entry.
  const auto more = FloatRoot(0xFFFF0100u, 0, 2);
  EXPECT_GT(more.first, plain.first);
  // A fourth root of 16 by two calls: the first call's high word goes into the second.
  Regs[0] = 0x4000, Regs[1] = 5;
  CallEntry(2);
  // All of d0 is kept, since its high word feeds the second call. The first call turns 16 into 4,
  // which is 0x4000 * 2^(3 - 15), so the second takes the odd-exponent path and gives 0x4000 *
  // 2^(2 - 15) = 2.
  const uint32_t between = Regs[0];
  const int16_t e = Wd(Regs[1]);
  CallEntry(2);
  const uint16_t m = uint16_t((between & 0xFFFF) * 2);
  const uint32_t radicand =
      (e & 1) ? uint32_t(m >> 1) << 16 | (between >> 16) : uint32_t(m) << 16 | (between >> 16);
  EXPECT_EQ(uint16_t(Regs[0]), SquareRootRef(radicand).root >> 1);
  EXPECT_EQ(Wd(Regs[1]), (e & 1) ? (e >> 1) + 1 : e >> 1);
  EXPECT_NEAR(std::ldexp(uint16_t(Regs[0]), Wd(Regs[1]) - 15), 2.0, 0.01);
}

// The scaling as defined, on 64-bit values: Newton's method and the restoring division.
uint32_t Divide(uint32_t dividend, uint32_t r) {
  // The dividend starts as the remainder, so the 32 steps yield fraction bits: q = dividend * 2^32
  // / r, and 1 over 4 gives 2^30. This holds only for dividend < r, with r at most 2^31 so that
  // the shift loses no bit; otherwise one subtraction a step is not enough and q is no true
  // quotient.
  uint32_t rem = dividend, q = 0;
  for (int i = 0; i < 32; i++) {
    rem <<= 1;
    q <<= 1;
    if (rem >= r) rem -= r, q |= 1;
  }
  return q;
}

void NormaliseRef(uint32_t S, int32_t v[3], uint32_t scale) {
  // The loop seeks r = sqrt(S) * 65536. The start S + 2^30 is never below that root, so r falls
  // towards it from above. With S = 0, q stays 0 and r halves down to 32768, which ends the loop
  // and leaves a nonzero divisor.
  const uint32_t D = S * 2;
  uint32_t r = (D >> 1) + 0x40000000u;
  for (;;) {
    const uint32_t q = Divide(D, r) >> 1;
    r = (r + q) >> 1;
    // The unsigned difference is read as signed: the loop ends once q is no more than 32768 below
    // r, half a unit of the root with its 16 fraction bits.
    if (int32_t(q - r) >= -32768) break;
  }
  for (int i = 0; i < 3; i++) {
    // Negating in 64 bits keeps -2^31 from overflowing; its magnitude 2^31 fits the unsigned long.
    const uint32_t a = v[i] < 0 ? uint32_t(-int64_t(v[i])) : uint32_t(v[i]);
    uint32_t q = Divide(a, r) >> 1;
    const uint32_t ah = q >> 16, al = q & 0xFFFF, dh = scale >> 16, dl = scale & 0xFFFF;
    // This is the high long of q * scale built from word products, without al * dl. The fraction
    // is cut before the doubling, so every magnitude comes out even: 3 of (3, 4, 0) at scale 10 <<
    // 16 has q = 19660, t = 196600 >> 16 = 2 and result 4, not 6.
    const uint32_t t = ah * dh + (uint32_t(al * dh + ah * dl) >> 16);
    const uint32_t out = 2 * t;
    v[i] = v[i] < 0 ? -int32_t(out) : int32_t(out);
  }
}

// Sums a * a / 2^32 from word halves, leaving out l * l and cutting each cross term. A component
// below 65536 has h = 0 and adds nothing. The root of S is thus the length / 65536, which makes
// NormaliseRef's scale the wanted length itself.
uint32_t HighSquares(const int32_t v[3]) {
  uint32_t S = 0;
  for (int i = 0; i < 3; i++) {
    const uint32_t a = v[i] < 0 ? uint32_t(-int64_t(v[i])) : uint32_t(v[i]);
    const uint32_t h = a >> 16, l = a & 0xFFFF;
    S += h * h + uint32_t((uint64_t(l) * h * 2) >> 16);
  }
  return S;
}

class Scaling : public Maths {
 protected:
  void Scale(const int32_t in[3], uint32_t length, int32_t out[3]) {
    Scribble({D3, D4, D5, D6});
    Regs[3] = uint32_t(in[0]), Regs[4] = uint32_t(in[1]), Regs[5] = uint32_t(in[2]);
    Regs[6] = length;
    CallKeeping(Entry(139), Mask({D0, D1, D2, D3, D4, D5, D7}));
    for (int i = 0; i < 3; i++) out[i] = Ld(Regs[3 + i]);
  }
};

TEST_F(Scaling, VectorsComeOutAtTheRequestedLength) {
  struct {
    int32_t v[3];
    uint32_t length;
    int32_t want[3];
  } cases[] = {
      {{3 << 20, 4 << 20, 0}, 1000, {598, 798, 0}},
      {{3 << 20, -(4 << 20), 0}, 1000, {598, -798, 0}},
      {{1000, 0, 0}, 5000, {152, 0, 0}},  // below 65536: scaled, not normalised
      {{0, 0, 0}, 1000, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    int32_t out[3];
    Scale(c.v, c.length, out);
    for (int i = 0; i < 3; i++) EXPECT_EQ(out[i], c.want[i]) << i;
  }
  // Long vectors in any direction: the length is met to a fraction of a percent.
  for (int i = 0; i < 300; i++) {
    int32_t v[3], out[3], ref[3];
    const int bits = Between(23, 29);
    for (int k = 0; k < 3; k++) v[k] = Between(-(1 << bits), 1 << bits);
    // Keeps at least one component long, so that the sum of squares is never too small for a good
    // estimate.
    if (std::abs(v[0]) < (1 << 20)) v[0] = 1 << 20;
    const uint32_t length = uint32_t(Between(100, 1 << 20));
    Scale(v, length, out);
    for (int k = 0; k < 3; k++) ref[k] = v[k];
    NormaliseRef(HighSquares(v), ref, length);
    for (int k = 0; k < 3; k++) ASSERT_EQ(out[k], ref[k]) << i << " component " << k;
    const double got = std::sqrt(double(out[0]) * out[0] + double(out[1]) * out[1] +
                                 double(out[2]) * out[2]);
    // The cut-off units weigh more on short results, hence 6 / length: at length 100 the allowance
    // is 6.2 percent.
    ASSERT_NEAR(got / length, 1.0, 0.002 + 6.0 / length) << i;
  }
  // Between 65536 and about 2^18 the estimate is coarse (for (100000, 0, 0) the square root
  // of 2 against 1.53), and the component lies outside the division's range: the result is
  // the division's, as defined.
  const int32_t coarse[3] = {100000, 0, 0};
  int32_t out[3], ref[3] = {100000, 0, 0};
  Scale(coarse, 10000, out);
  // 100000 is 1 * 65536 + 34464, so the sum is 1 + (68928 >> 16) = 2. The divisor is then about
  // 92700, below the component, which is what takes the division out of range.
  EXPECT_EQ(HighSquares(coarse), 2u);
  NormaliseRef(2, ref, 10000);
  for (int k = 0; k < 3; k++) EXPECT_EQ(out[k], ref[k]);
}

TEST_F(Scaling, NormaliseVectorTakesItsOwnSumOfSquares) {
  Scribble({D0, D3, D4, D5, D6});
  // Here S is the full sum 9 + 16, not its high part, so the length in d6 carries 16 fraction
  // bits: 10 << 16 asks for 10.
  Regs[0] = 25, Regs[3] = 3, Regs[4] = 4, Regs[5] = 0, Regs[6] = 10 << 16;
  CallKeeping(zt3_sym::NormaliseVector.addr, Mask({D0, D1, D2, D3, D4, D5, D7}));
  EXPECT_EQ(Ld(Regs[3]), 4) << "the rounding before the doubling";
  EXPECT_EQ(Ld(Regs[4]), 6);
  EXPECT_EQ(Ld(Regs[5]), 0);
  for (int i = 0; i < 200; i++) {
    // S below 2^30, the routine's range.
    int32_t v[3] = {Between(-18000, 18000), Between(-18000, 18000), Between(-18000, 18000)};
    // Three squares of 18000 make 972,000,000, under 2^30. At 2^30 the first dividend 2 * S would
    // equal the first divisor S + 2^30.
    const uint32_t S = uint32_t(int64_t(v[0]) * v[0] + int64_t(v[1]) * v[1] + int64_t(v[2]) * v[2]);
    if (S == 0) continue;
    const uint32_t scale = uint32_t(Between(1 << 16, 1 << 30));
    Scribble({D0, D3, D4, D5, D6});
    Regs[0] = S, Regs[3] = uint32_t(v[0]), Regs[4] = uint32_t(v[1]), Regs[5] = uint32_t(v[2]);
    Regs[6] = scale;
    CallKeeping(zt3_sym::NormaliseVector.addr, Mask({D0, D1, D2, D3, D4, D5, D7}));
    // The reference overwrites v, so the registers must be loaded from it beforehand.
    NormaliseRef(S, v, scale);
    for (int k = 0; k < 3; k++) ASSERT_EQ(Ld(Regs[3 + k]), v[k]) << i << " component " << k;
  }
}

}  // namespace
}  // namespace kt
