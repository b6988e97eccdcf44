// Random numbers and 64-bit arithmetic.
#include "maths_fixture.h"

namespace kt {
namespace {

uint32_t Ror(uint32_t v, int n) {
  return v >> n | v << (32 - n);
}
uint32_t Rol(uint32_t v, int n) {
  return v << n | v >> (32 - n);
}
uint32_t Swap(uint32_t v) {
  return v << 16 | v >> 16;
}

class Random : public Maths {
 protected:
  void SetUp() override {
    Maths::SetUp();
    InitModules();  // the start-up seed
  }
  uint32_t S0() { return L(randomState); }
  uint32_t S1() { return L(randomState + 4); }
};

TEST_F(Random, NextRandomFromTheStartUpSeed) {
  EXPECT_EQ(S0(), 0x12345678u);
  EXPECT_EQ(S1(), 0x89ABCDEFu);
  Scribble({});
  CallKeeping(Entry(4), Mask({D0, D1}));
  EXPECT_EQ(Regs[0], 0x8ACF0246u);
  EXPECT_EQ(Regs[1], 0x21373F37u);
  EXPECT_EQ(S0(), 0x336B95AFu);
  EXPECT_EQ(S1(), 0x8ACF0246u);
  EXPECT_EQ(N, 1u);
  EXPECT_NE(nZ, 0u);
  // A run of draws as defined, flags with them: N and Z of d0, X the carry of the sum.
  for (int i = 0; i < 1000; i++) {
    const uint32_t a = S0(), b = S1();
    const uint32_t t = Ror(b ^ 0x1234567F, 7), u = Swap(Ror(a, 3));
    Regs[14] = 0;  // the state is found at its address, whatever a6 holds
    Harness_Call(zt3_sym::NextRandom.addr);
    ASSERT_EQ(Regs[0], u);
    ASSERT_EQ(Regs[1], t);
    ASSERT_EQ(S0(), a + t);
    ASSERT_EQ(S1(), u);
    ASSERT_EQ(N, u >> 31);
    ASSERT_EQ(nZ == 0, u == 0);
    ASSERT_EQ(X != 0, uint64_t(a) + t > 0xFFFFFFFFu);
    ASSERT_EQ(V, 0u);
    ASSERT_EQ(C, 0u);
  }
}

TEST_F(Random, RandomBelowScalesTheNewWordByTheLimit) {
  // The new word is 0xD159; the result is the high word of limit x word, the product's low
  // word is left in d0's high word.
  struct {
    uint16_t n;
    uint16_t result;
  } cases[] = {{6, 4}, {0x8000, 0x68AC}, {0xFFFF, 0xD158}, {1, 0}, {0, 0}};
  for (const auto& c : cases) {
    SetL(randomState, 0x12345678), SetL(randomState + 4, 0x89ABCDEF);
    Scribble({D0});
    Regs[0] = 0xCAFE0000u | c.n;
    CallKeeping(Entry(5), Mask({D0}));
    EXPECT_EQ(S0(), 0xE258D159u);
    EXPECT_EQ(S1(), 0x3579BDF1u);
    const uint32_t p = uint32_t(c.n) * 0xD159u;
    EXPECT_EQ(Regs[0] & 0xFFFF, c.result) << c.n;
    EXPECT_EQ(Regs[0], Swap(p)) << c.n;
    EXPECT_EQ(nZ == 0, p == 0);
    EXPECT_EQ(N, (p >> 15) & 1);
  }
  // n = 1: the result word is 0 but the high word is not cleared, and Z is clear.
  SetL(randomState, 0x12345678), SetL(randomState + 4, 0x89ABCDEF);
  Regs[0] = 1;
  CallEntry(5);
  EXPECT_EQ(Regs[0], 0xD1590000u);
  EXPECT_NE(nZ, 0u);
  // Every result lies below its limit.
  for (int i = 0; i < 2000; i++) {
    const uint16_t n = uint16_t(R32());
    Regs[0] = n;
    CallEntry(5);
    ASSERT_TRUE(n == 0 ? (Regs[0] & 0xFFFF) == 0 : (Regs[0] & 0xFFFF) < n) << n;
  }
}

TEST_F(Random, SeededDrawsReplayAndLeaveTheStateAlone) {
  auto draws = [&](uint32_t a, uint32_t b) {
    std::vector<uint32_t> out;
    Regs[1] = a, Regs[2] = b;
    for (int i = 0; i < 50; i++) {
      const uint32_t sa = Regs[1], sb = Regs[2];
      Scribble({D1, D2});
      Regs[0] = 0x11110000u | 1000;
      CallKeeping(Entry(6), Mask({D0, D1, D2}));
      const uint32_t nb = Rol(sb, 5), na = Swap(sa + sb + nb);
      EXPECT_EQ(Regs[2], nb);
      EXPECT_EQ(Regs[1], na);
      EXPECT_EQ(Regs[0], Swap(1000u * (na & 0xFFFF)));
      EXPECT_EQ(nZ == 0, (Regs[0] & 0xFFFF) == 0);
      EXPECT_EQ(N, (Regs[0] >> 15) & 1);
      out.push_back(Regs[0] & 0xFFFF);
    }
    return out;
  };
  const auto first = draws(0x12345678, 0x89ABCDEF);
  EXPECT_EQ(first, draws(0x12345678, 0x89ABCDEF));
  EXPECT_NE(first, draws(0x12345679, 0x89ABCDEF));
  EXPECT_EQ(S0(), 0x12345678u);
  EXPECT_EQ(S1(), 0x89ABCDEFu);
}

class Arith64 : public Maths {
 protected:
  uint64_t Pair(int hi, int lo) { return uint64_t(Regs[hi]) << 32 | Regs[lo]; }
  void SetPair(int hi, int lo, uint64_t v) {
    Regs[hi] = uint32_t(v >> 32), Regs[lo] = uint32_t(v);
  }
};

TEST_F(Arith64, ProductsOfTheDifferenceAreExactModulo64Bits) {
  // Quarters of X that are zero take the short paths.
  std::vector<uint64_t> xs = {0, 1, 0xFFFF, 0x10000, 0xFFFFFFFF, 0x100000000ull,
                              0xFFFF00000000ull, 0x0000FFFF0000FFFFull, ~0ull,
                              0x8000000000000000ull};
  for (int i = 0; i < 300; i++) xs.push_back(uint64_t(R32()) << 32 | R32());
  const uint32_t ks[] = {0, 1, 8, 0xFFFF, 0x10000, 0x12345678, 0xFFFFFFFF};
  for (uint64_t x : xs)
    for (uint32_t k : ks) {
      Scribble({D2, D3, D4});
      SetPair(D3, D2, x);
      Regs[4] = k;
      CallKeeping(zt3_sym::Multiply64By32.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7}));
      ASSERT_EQ(Pair(D1, D0), x * k * 8) << std::hex << x << " " << k;
    }
  // The difference of two clocks times a rate; negative differences through their magnitude.
  for (int i = 0; i < 2000; i++) {
    const uint64_t a = uint64_t(R32()) << Between(0, 32) | R32();
    const uint64_t b = i % 3 == 0 ? a : uint64_t(R32()) << Between(0, 32) | R32();
    const uint32_t k = R32() >> Between(0, 31);
    Scribble({D0, D1, D2, D3, D4});
    SetPair(D3, D2, a);
    SetPair(D1, D0, b);
    Regs[4] = k;
    CallKeeping(Entry(94), Mask({D0, D1, D2, D3, D4, D5, D6, D7}));
    const int64_t d = int64_t(a - b);
    const uint64_t want = d < 0 ? uint64_t(0) - (uint64_t(-d) * k * 8) : uint64_t(d) * k * 8;
    ASSERT_EQ(Pair(D1, D0), want) << std::hex << a << " " << b << " " << k;
    if (a == b) ASSERT_EQ(Pair(D1, D0), 0u);
  }
}

// The displacement as defined: the step brought below 2^32 and to 15 bits of T / 128.
void ScaleRef(const int32_t v[3], int64_t T, int64_t out[3]) {
  bool negate = false;
  uint64_t t = uint64_t(T);
  int c = 0;
  if (T < 0) {
    negate = true;
    t = uint64_t(0) - t;
    do t >>= 1, c++;
    while (t >> 32);
  } else {
    while (t >> 32) t >>= 1, c++;
  }
  uint32_t m = uint32_t(t) >> 7;
  int s = 0;
  while (m > 0x7FFF) m >>= 1, s++;
  for (int i = 0; i < 3; i++) {
    int64_t p = Asr(int64_t(v[i]) * m, 2);
    p = int64_t(uint64_t(p) << (s + c));
    out[i] = negate ? int64_t(uint64_t(0) - uint64_t(p)) : p;
  }
}

TEST_F(Arith64, ScaleVectorByTimeStep) {
  auto scale = [&](const int32_t v[3], int64_t T, int64_t out[3]) {
    Scribble({D2, D3, D4, D5, D6});
    Regs[4] = uint32_t(v[0]), Regs[5] = uint32_t(v[1]), Regs[6] = uint32_t(v[2]);
    SetPair(D3, D2, uint64_t(T));
    CallKeeping(zt3_sym::ScaleVectorByTimeStep.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7}));
    out[0] = int64_t(Pair(D3, D0)), out[1] = int64_t(Pair(D4, D1)), out[2] = int64_t(Pair(D5, D2));
  };
  const int32_t v[3] = {1000, -123456, 0x7FFFFFFF};
  int64_t got[3];
  for (int64_t T : {0, 1, 127}) {
    scale(v, T, got);
    for (int i = 0; i < 3; i++) EXPECT_EQ(got[i], 0) << T;
  }
  scale(v, 994, got);  // one vertical blank at normal speed
  for (int i = 0; i < 3; i++) EXPECT_EQ(got[i], Asr(int64_t(v[i]) * 7, 2));
  scale(v, -994, got);  // the magnitude halved to 497 first
  for (int i = 0; i < 3; i++) EXPECT_EQ(got[i], -(Asr(int64_t(v[i]) * 3, 2) << 1));
  scale(v, int64_t(1) << 32, got);
  for (int i = 0; i < 3; i++) EXPECT_EQ(got[i], Asr(int64_t(v[i]) * 0x4000, 2) << 11);
  const int32_t extremes[3] = {INT32_MIN, -1, 1};
  scale(extremes, 0x3FFF80, got);
  for (int i = 0; i < 3; i++) EXPECT_EQ(got[i], Asr(int64_t(extremes[i]) * 0x7FFF, 2));
  // Any step: as defined, and close to v * T / 512.
  for (int i = 0; i < 2000; i++) {
    int32_t w[3];
    for (auto& c : w) c = int32_t(R32()) >> Between(0, 31);
    const int64_t T = int64_t(uint64_t(R32()) << 32 | R32()) >> Between(10, 63);
    int64_t want[3];
    ScaleRef(w, T, want);
    scale(w, T, got);
    for (int k = 0; k < 3; k++) {
      ASSERT_EQ(got[k], want[k]) << w[k] << " " << T;
      const double ideal = double(w[k]) * double(T) / 512;
      if (std::fabs(double(T)) >= 1 << 22 && std::fabs(ideal) < 1e18)
        // m keeps 15 bits (2^-14 of it), and the quarter is floored before the doublings.
        ASSERT_NEAR(double(got[k]), ideal, std::fabs(ideal) / 8192 + std::fabs(double(T)) / (1 << 21) + 4)
            << w[k] << " " << T;
    }
  }
}

}  // namespace
}  // namespace kt
