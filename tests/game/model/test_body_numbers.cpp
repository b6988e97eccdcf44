// The body primitive's mantissa-exponent numbers: each operation on a table of cases (the
// edge cases of their definitions among them) whose results are worked from the formats,
// value = m x 2^(e - 15) or M x 2^(e - 31), and the truncation each states; then thousands of
// random operands against the definitions written out in body_fixture.h.
#include "body_fixture.h"
#include "maths_fixture.h"

namespace kt {
namespace {

using namespace body;
using zt3_sym::Sym;

// Each helper loads the operands as mantissa and exponent pairs, d0/d1 for the first and d2/d3 for
// the second, calls the routine by its address and reads the result back from d0/d1. The tests can
// then compare plain WF and LF values, first with worked cases and then with the reference
// functions of the same names.
class BodyNumbers : public Maths {
 protected:
  // WordFloat in d0/d1 (and d2/d3 for two operands); the routine may change d0-d3 only.
  WF CallW(const Sym& s, WF a, WF b = {}, uint32_t changed = Mask({D0, D1, D2, D3})) {
    Scribble({D0, D1, D2, D3});
    // The upper halves hold a nonzero pattern, so a routine that used a whole long where its
    // operand is only a word would give a wrong result. Only the low words are read back.
    Regs[0] = 0x12340000u | uint16_t(a.m), Regs[1] = 0x56780000u | uint16_t(a.e);
    Regs[2] = 0x9ABC0000u | uint16_t(b.m), Regs[3] = 0xDEF00000u | uint16_t(b.e);
    CallKeeping(s.addr, changed);
    return {Wd(Regs[0]), Wd(Regs[1])};
  }
  // A long mantissa fills its whole register, so only the exponents in d1 and d3 carry a pattern
  // in their upper halves.
  LF CallL(const Sym& s, LF a, LF b = {}) {
    Scribble({D0, D1, D2, D3});
    Regs[0] = uint32_t(a.m), Regs[1] = 0x56780000u | uint16_t(a.e);
    Regs[2] = uint32_t(b.m), Regs[3] = 0xDEF00000u | uint16_t(b.e);
    CallKeeping(s.addr, Mask({D0, D1, D2, D3}));
    return {Ld(Regs[0]), Wd(Regs[1])};
  }
  // The operand is a plain integer in d0 alone; d1 is purely a result, the exponent.
  WF ToWord(int32_t x) {
    Scribble({D0});
    Regs[0] = uint32_t(x);
    CallKeeping(zt3_sym::ToWordFloat.addr, Mask({D0, D1}));
    return {Wd(Regs[0]), Wd(Regs[1])};
  }
  LF Square(WF a) {
    Scribble({D0, D1});
    Regs[0] = 0x12340000u | uint16_t(a.m), Regs[1] = uint16_t(a.e);
    CallKeeping(zt3_sym::SquareToLongFloat.addr, Mask({D0, D1}));
    return {Ld(Regs[0]), Wd(Regs[1])};
  }
  int16_t Fixed(WF a, int p) {
    Scribble({D0, D1, D2});
    Regs[0] = uint16_t(a.m), Regs[1] = uint16_t(a.e), Regs[2] = uint16_t(p);
    // P in d2 is left out of the mask: only d0 and d1 may change.
    CallKeeping(zt3_sym::WordFloatToFixed.addr, Mask({D0, D1}));
    return Wd(Regs[0]);
  }
  // A normalised WordFloat (or now and then zero or unnormalised) with an exponent in range.
  WF RandomWord(int emin = -40, int emax = 40) {
    // About one draw in twenty is zero and one in twenty an unnormalised mantissa; the rest are
    // normalised with either sign.
    const int kind = Between(0, 19);
    int16_t m;
    if (kind == 0) m = 0;
    else if (kind == 1) m = int16_t(Between(-0x3FFF, 0x3FFF));
    else m = int16_t(Between(0, 1) ? Between(0x4000, 0x7FFF) : Between(-0x8000, -0x4001));
    return {m, int16_t(Between(emin, emax))};
  }
  // Unlike RandomWord this yields no unnormalised mantissa, only zero now and then.
  LF RandomLong(int emin = -80, int emax = 80) {
    const int kind = Between(0, 19);
    int32_t m;
    if (kind == 0) m = 0;
    else m = int32_t(Between(0, 1) ? Between(0x40000000, 0x7FFFFFFF) : Between(INT32_MIN, -0x40000001));
    return {m, int16_t(Between(emin, emax))};
  }
};

TEST_F(BodyNumbers, ToWordFloatKeepsTheHighWordOfTheNormalisedLong) {
  // x = m x 2^(e - 15) + a remainder below 2^(e - 15): the low bits are dropped (floor).
  const struct {
    int32_t x;
    WF want;
  } cases[] = {
      {0, {0, -7}},           {1, {0x4000, 1}},      {-1, {-0x8000, 0}},     {0x7FFFFFFF, {0x7FFF, 31}},
      {2, {0x4000, 2}},       {3, {0x6000, 2}},      {-2, {-0x8000, 1}},     {-3, {-0x6000, 2}},
      {0x4000, {0x4000, 15}}, {1 << 20, {0x4000, 21}}, {-(1 << 20), {-0x8000, 20}}, {INT32_MIN, {-0x8000, 31}},
      {0x12345, {0x48D1, 17}},  // 74565 = 0x48D1 x 4 + 1: the 1 is dropped
  };
  for (const auto& c : cases) EXPECT_EQ(ToWord(c.x), c.want) << c.x;
  for (int i = 0; i < 3000; i++) {
    // The random shift spreads the operands over all magnitudes; unshifted, nearly all would have
    // exponents close to 31.
    const int32_t x = int32_t(R32()) >> Between(0, 31);
    const WF got = ToWord(x);
    ASSERT_EQ(got, ToWordFloat(x)) << x;
    // Zero has no top bit to normalise, so the checks below cannot hold for it.
    if (x == 0) continue;
    ASSERT_TRUE(Normal16(got.m)) << x;
    // One unit of the mantissa's last place. The two bounds make the truncation a floor for
    // negative numbers too: -74565 has exponent 17 and a unit of 4, and must become -18642 x 4 =
    // -74568, not -74564.
    const long double unit = std::ldexp(1.0L, got.e - 15);
    ASSERT_LE(Value(got), x) << x;
    ASSERT_LT(x, Value(got) + unit) << x;
  }
}

// Each left shift takes one off the exponent: 0x0123 has its top bit at bit 8, so six shifts give
// 0x48C0 and exponent -6. Zero keeps its exponent.
TEST_F(BodyNumbers, NormaliseWordMantissaMovesTheTopBitToBit14) {
  EXPECT_EQ(CallW(zt3_sym::NormaliseWordMantissa, {1, 20}), (WF{0x4000, 6}));
  EXPECT_EQ(CallW(zt3_sym::NormaliseWordMantissa, {0x7FFF, 20}), (WF{0x7FFF, 20}));
  EXPECT_EQ(CallW(zt3_sym::NormaliseWordMantissa, {0x4000, -3}), (WF{0x4000, -3}));
  EXPECT_EQ(CallW(zt3_sym::NormaliseWordMantissa, {0, 9}), (WF{0, 9}));
  EXPECT_EQ(CallW(zt3_sym::NormaliseWordMantissa, {0x0123, 0}), (WF{0x48C0, -6}));
  for (int r = 1; r < 0x8000; r += 7) {
    const WF got = CallW(zt3_sym::NormaliseWordMantissa, {int16_t(r), 10});
    ASSERT_EQ(got, NormaliseWordMantissa(uint16_t(r), 10)) << r;
    ASSERT_EQ(Value(got), std::ldexp(static_cast<long double>(r), 10 - 15)) << "exact: R x 2^(s - 15)";
  }
}

// The mantissa is twice the square of the word, with twice the exponent, then normalised. For
// -0x8000 the doubled square would be 2^31, one too many for a signed long, so it stays at
// 0x40000000 and the exponent goes from 10 to 11.
TEST_F(BodyNumbers, SquareToLongFloatIsExact) {
  EXPECT_EQ(Square({-0x8000, 5}), (LF{0x40000000, 11})) << "(-1 x 2^5)^2 = 2^10";
  EXPECT_EQ(Square({0x4000, 0}), (LF{0x40000000, -1})) << "(1/2)^2";
  EXPECT_EQ(Square({0x7FFF, 3}), (LF{0x7FFE0002, 6}));
  EXPECT_EQ(Square({0, 7}), (LF{0, 14}));
  EXPECT_EQ(Square({-0x4001, 0}), Square({0x4001, 0}));
  for (int i = 0; i < 3000; i++) {
    const WF a = RandomWord(-100, 100);
    const LF got = Square(a);
    ASSERT_EQ(got, SquareToLongFloat(a)) << a;
    ASSERT_EQ(Value(got), Value(a) * Value(a)) << a << ": 2 m^2 fits 31 bits";
  }
}

TEST_F(BodyNumbers, AddLongFloatAlignsAddsAndNormalises) {
  const Sym& add = zt3_sym::AddLongFloat;
  EXPECT_EQ(CallL(add, {0x7FFFFFFF, 5}, {0x7FFFFFFF, 5}), (LF{0x7FFFFFFF, 6})) << "the overflow halved";
  EXPECT_EQ(CallL(add, {INT32_MIN, 5}, {INT32_MIN, 5}), (LF{INT32_MIN, 6})) << "the carry as bit 31";
  EXPECT_EQ(CallL(add, {0x40000000, 3}, {-0x40000000, 3}), (LF{0, 3})) << "x - x: 0 with the larger exponent";
  // The smaller operand is shifted right by the gap of 6, 0x40000000 to 0x01000000, before the
  // addition.
  EXPECT_EQ(CallL(add, {0x40000000, 3}, {0x40000000, 9}), (LF{0x41000000, 9}));
  EXPECT_EQ(CallL(add, {0x40000000, 9}, {0x40000000, 3}), (LF{0x41000000, 9})) << "either order";
  // Exponents 32 to 63 apart: the smaller value shifts to 0 or -1.
  for (int gap : {32, 40, 63}) {
    EXPECT_EQ(CallL(add, {0x50000000, int16_t(gap)}, {0x7FFFFFFF, 0}), (LF{0x50000000, int16_t(gap)})) << gap;
    EXPECT_EQ(CallL(add, {0x50000000, int16_t(gap)}, {-0x7FFFFFFF, 0}), (LF{0x4FFFFFFF, int16_t(gap)})) << gap;
  }
  // A gap of 64 is a count of 0: the 68000 takes the count modulo 64.
  EXPECT_EQ(CallL(add, {0x40000000, 64}, {0x40000000, 0}), (LF{0x40000000, 65}));
  // The cancellation of nearly equal values normalises the remainder.
  EXPECT_EQ(CallL(add, {0x40000001, 0}, {-0x40000000, 0}), (LF{0x40000000, -30}));
  for (int i = 0; i < 4000; i++) {
    const LF a = RandomLong(), b = RandomLong();
    const LF got = CallL(add, a, b);
    ASSERT_EQ(got, AddLongFloat(a, b)) << a << " + " << b;
    // Within one unit of the larger exponent's last place of the exact sum (the shifted
    // operand rounds down), or two after a halving.
    const int16_t big = std::max(a.e, b.e);
    // The operands can be up to 160 exponents apart, where the wrapped shift count no longer gives
    // a true sum, so only gaps below 32 are held to the exact value.
    if (std::abs(a.e - b.e) < 32)
      ASSERT_LE(std::fabs(double(Value(got) - (Value(a) + Value(b)))), std::ldexp(2.0, big - 31)) << a << " + " << b;
  }
  // The second operand is taken from the first: 8 - 2 = 6, which is 0.75 x 2^3.
  EXPECT_EQ(CallL(zt3_sym::SubtractLongFloat, {0x40000000, 4}, {0x40000000, 2}), (LF{0x60000000, 3}));
}

TEST_F(BodyNumbers, AddWordFloatIsTheSameRuleOnWords) {
  const Sym& add = zt3_sym::AddWordFloat;
  EXPECT_EQ(CallW(add, {0x7FFF, 5}, {0x7FFF, 5}), (WF{0x7FFF, 6}));
  EXPECT_EQ(CallW(add, {-0x8000, 0}, {-0x8000, 0}), (WF{-0x8000, 1}));
  EXPECT_EQ(CallW(add, {0x4000, 2}, {-0x4000, 2}), (WF{0, 2}));
  // 0x4000 - 1 is 0x3FFF, which one normalising shift turns into 0x7FFE with exponent 19.
  EXPECT_EQ(CallW(add, {0x4000, 20}, {-0x7FFF, 0}), (WF{0x3FFF << 1, 19})) << "a word shift by 20 leaves -1";
  EXPECT_EQ(CallW(add, {0x6000, 1}, {0x4000, 0}), (WF{0x4000, 2})) << "1.5 + 0.5 = 2";
  for (int i = 0; i < 4000; i++) {
    const WF a = RandomWord(), b = RandomWord();
    const WF got = CallW(add, a, b);
    ASSERT_EQ(got, AddWordFloat(a, b)) << a << " + " << b;
    if (std::abs(a.e - b.e) < 16)
      ASSERT_LE(std::fabs(double(Value(got) - (Value(a) + Value(b)))), std::ldexp(2.0, std::max(a.e, b.e) - 15));
  }
  EXPECT_EQ(CallW(zt3_sym::SubtractWordFloat, {0x4000, 4}, {0x4000, 2}), (WF{0x6000, 3}));
}

TEST_F(BodyNumbers, MultiplyWordFloatTakesTheHighWordOfTheDoubledProduct) {
  const Sym& mul = zt3_sym::MultiplyWordFloat;
  // The doubled product is 0x20000000 and its high word 0x2000; the value is still right, 4 x 8 =
  // 32 = 0.25 x 2^7.
  EXPECT_EQ(CallW(mul, {0x4000, 3}, {0x4000, 4}), (WF{0x2000, 7})) << "not normalised";
  EXPECT_EQ(CallW(mul, {0x7FFF, 0}, {0x7FFF, 0}), (WF{0x7FFE, 0}));
  EXPECT_EQ(CallW(mul, {-0x4000, 1}, {0x4001, 1}), (WF{-0x2001, 2})) << "floor, towards minus infinity";
  for (int i = 0; i < 3000; i++) {
    WF a = RandomWord(), b = RandomWord();
    // Subtracting one more maps -0x8000 to 0x7FFF, which fits a word. Two operands of -0x8000
    // would double to 2^31, past a signed long.
    if (a.m < 0 && b.m < 0) b.m = int16_t(-b.m - 1);  // one operand positive, as in every use
    const WF got = CallW(mul, a, b);
    ASSERT_EQ(got, MultiplyWordFloat(a, b)) << a << " x " << b;
    const long double exact = Value(a) * Value(b), unit = std::ldexp(1.0L, got.e - 15);
    ASSERT_LE(Value(got), exact);
    ASSERT_GT(Value(got) + unit, exact);
  }
}

TEST_F(BodyNumbers, DivideWordFloatNormalisesTheQuotient) {
  const Sym& div = zt3_sym::DivideWordFloat;
  EXPECT_EQ(CallW(div, {0x4000, 5}, {0x4000, 2}), (WF{0x4000, 4})) << "1/2 x 2^5 over 1/2 x 2^2 = 8";
  EXPECT_EQ(CallW(div, {0x7FFF, 0}, {0x4000, 0}), (WF{0x7FFF, 1}));
  EXPECT_EQ(CallW(div, {-0x8000, 0}, {0x4000, 0}), (WF{-0x8000, 1}));
  // The divisor's exponent, 7, plays no part in this result.
  EXPECT_EQ(CallW(div, {0x6000, 3}, {0, 7}), (WF{0x6000, 4})) << "a zero divisor passes the dividend, exponent + 1";
  EXPECT_EQ(CallW(div, {0x4000, 0}, {0x6000, 0}), (WF{0x5554, 0})) << "2/3, truncated: 0x2AAA doubled";
  for (int i = 0; i < 4000; i++) {
    const WF a = RandomWord();
    WF b = RandomWord();
    // A divisor mantissa of at least 0x4000 in size keeps the ratio within 2, so the quotient at
    // 2^14 fits a word. Zero is let through to exercise its own rule.
    if (b.m != 0 && !Normal16(b.m)) b.m = int16_t(b.m < 0 ? -0x4001 : 0x4000);
    const WF got = CallW(div, a, b);
    ASSERT_EQ(got, DivideWordFloat(a, b)) << a << " / " << b;
    // A zero divisor gives no quotient to compare, and a small dividend mantissa leaves fewer
    // quotient bits, whose loss normalising could enlarge past the bound below.
    if (b.m == 0 || a.m == 0 || !Normal16(a.m)) continue;
    // The quotient truncated towards zero at 2^-14 of the mantissa ratio.
    const long double exact = Value(a) / Value(b);
    ASSERT_LE(std::fabs(double(Value(got))), std::fabs(double(exact)) * (1 + 1e-12));
    // Two units of the last place are allowed because normalising doubles the loss: for 2/3 the
    // exact mantissa is 21845.33 and the result 21844.
    ASSERT_GE(std::fabs(double(Value(got))), std::fabs(double(exact)) - std::ldexp(1.0, got.e - 14));
  }
}

// The result is the value times 2^(15 + P), so the mantissa shifts right by -(e + P); when e + P
// is above 0 it saturates by sign instead.
TEST_F(BodyNumbers, WordFloatToFixedShiftsOrSaturates) {
  EXPECT_EQ(Fixed({0, 20}, 0), 0);
  EXPECT_EQ(Fixed({0x4000, 1}, 0), 0x7FFF) << "1.0 x 2^15 does not fit";
  EXPECT_EQ(Fixed({0x4000, 0}, 0), 0x4000);
  EXPECT_EQ(Fixed({-0x4000, 1}, 0), -0x8000);
  EXPECT_EQ(Fixed({0x5000, 3}, -7), 0x5000 >> 4) << "P = -7: pixels, value x 256";
  EXPECT_EQ(Fixed({-0x5001, 3}, -7), -0x501) << "floor";
  EXPECT_EQ(Fixed({0x7FFF, -30}, 0), 0) << "a count of 30";
  EXPECT_EQ(Fixed({-0x7FFF, -30}, 0), -1);
  EXPECT_EQ(Fixed({0x7FFF, -80}, 0), 0x7FFF >> (80 & 63)) << "a count of 80 is 16 modulo 64";
  for (int i = 0; i < 3000; i++) {
    const WF a = RandomWord(-30, 30);
    // With these ranges the shift count reaches 42 at most, past the word's width but short of the
    // wrap at 64.
    const int p = Between(-12, 0);
    ASSERT_EQ(Fixed(a, p), WordFloatToFixed(a, p)) << a << " P " << p;
  }
}

TEST_F(BodyNumbers, TheSquareRootsAgreeWithTheirRoutines) {
  for (int i = 0; i < 2000; i++) {
    LF a = RandomLong(-60, 60);
    // The root is given no negative operand. Negating as unsigned avoids overflow for INT32_MIN,
    // which the mask then turns into 0.
    if (a.m < 0) a.m = int32_t(0u - uint32_t(a.m)) & 0x7FFFFFFF;
    Scribble({D0, D1});
    Regs[0] = uint32_t(a.m), Regs[1] = uint16_t(a.e);
    CallKeeping(zt3_sym::FloatSquareRoot.addr, Mask({D0, D1}));
    ASSERT_EQ((WF{Wd(Regs[0]), Wd(Regs[1])}), FloatSquareRoot(a)) << a;
    WF w = RandomWord(-60, 60);
    // Zero and negative words are replaced, so the word root is tried on positive mantissas only,
    // while the long root above also meets zero.
    if (w.m <= 0) w.m = 0x4000;
    Regs[0] = uint16_t(w.m), Regs[1] = uint16_t(w.e);
    CallKeeping(zt3_sym::FloatSquareRootWord.addr, Mask({D0, D1}));
    ASSERT_EQ((WF{Wd(Regs[0]), Wd(Regs[1])}), FloatSquareRootWord(w)) << w;
  }
}

}  // namespace
}  // namespace kt
