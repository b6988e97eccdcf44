// Word vectors scaled to the unit length 2^30 / 33025 and matrices rebuilt from two of their
// columns: the normalisation against its definition (root table, scaled length, division
// with the processor's overflow rule), and the rebuilt matrices against geometry.
#include <cmath>

#include "objects_fixture.h"
#include "scratch_memory.h"

namespace kt {
namespace {

using zt3_sym::NormaliseVector16;
using zt3_sym::NormaliseVectorD3D5;
using zt3_sym::OrthonormaliseMatrix;

struct Scaled {
  uint32_t r[3];
  uint16_t s;
};
// NormaliseVectorD3D5 by its definition: d0-d2 measured, the longs d3-d5 scaled.
Scaled NormaliseRef(const int16_t v[3], const uint32_t in[3]) {
  uint32_t sum = 0;
  for (int i = 0; i < 3; i++) sum += uint32_t(int32_t(v[i]) * v[i]);
  const uint16_t len = Root32(sum);
  Scaled out{{in[0], in[1], in[2]}, uint16_t((uint32_t(len) * 33025u) >> 16)};
  if (out.s == 0) return out;
  for (uint32_t& r : out.r) {
    const int32_t dividend = int32_t(r << 16 | r >> 16) >> 2;
    const int32_t q = dividend / int16_t(out.s), rem = dividend % int16_t(out.s);
    r = q == int16_t(q) ? uint32_t(rem) << 16 | uint16_t(q) : uint32_t(dividend);
  }
  return out;
}

class Normalise : public Maths {
 protected:
  Scaled Run(const zt3_sym::Sym& entry, const int16_t v[3], const uint32_t in[3]) {
    Scribble({D0, D1, D2, D3, D4, D5});
    for (int i = 0; i < 3; i++) Regs[i] = 0x77770000u | uint16_t(v[i]), Regs[3 + i] = in[i];
    CallKeeping(entry.addr, Mask({D0, D1, D2, D3, D4, D5}));
    for (int i = 1; i < 3; i++) EXPECT_EQ(Regs[i], uint32_t(int32_t(v[i]) * v[i])) << "the squares are left";
    return {{Regs[3], Regs[4], Regs[5]}, uint16_t(Regs[0])};
  }
};

TEST_F(Normalise, ComponentsScaledByTheScaledLengthAsDefined) {
  struct Case {
    int16_t v[3];
    const char* what;
  } cases[] = {
      {{32513, 0, 0}, "a unit column"},
      {{0, -32513, 0}, "negative"},
      {{1, 0, 0}, "length 1: unchanged"},
      {{0, 0, 0}, "zero: unchanged"},
      {{2, 1, 0}, "length 2: S = 1, the division overflows"},
      {{-32768, -32768, -32768}, "the largest"},
      {{100, -200, 300}, "short"},
      {{20000, 20000, 10000}, "long"},
  };
  for (const Case& c : cases) {
    const uint32_t in[3] = {0xABCD0000u | uint16_t(c.v[0]), 0x12340000u | uint16_t(c.v[1]), uint16_t(c.v[2])};
    const Scaled want = NormaliseRef(c.v, in);
    const Scaled got = Run(NormaliseVector16, c.v, in);
    EXPECT_EQ(got.s, want.s) << c.what;
    for (int i = 0; i < 3; i++) EXPECT_EQ(got.r[i], want.r[i]) << c.what << " component " << i;
  }
  // The unit column comes back within a few units of itself, no component reaching 2^15.
  const int16_t unit[3] = {32513, 0, 0};
  const uint32_t in[3] = {32513, 0, 0};
  const Scaled u = Run(NormaliseVector16, unit, in);
  EXPECT_NEAR(int16_t(u.r[0]), 32513, 40);
  EXPECT_EQ(int16_t(u.r[1]), 0);
  EXPECT_EQ(int16_t(u.r[2]), 0);
  // Random vectors, and d3-d5 scaled by the length of d0-d2 when they differ.
  for (int n = 0; n < 3000; n++) {
    int16_t v[3];
    uint32_t in[3];
    for (int i = 0; i < 3; i++) v[i] = int16_t(int(R32() >> (17 + R32() % 15)) * (R32() & 1 ? -1 : 1)), in[i] = R32();
    for (int i = 0; i < 3; i++)
      if (n % 2) in[i] = (in[i] & 0xFFFF0000u) | uint16_t(v[i]);
    const Scaled want = NormaliseRef(v, in);
    const Scaled got = Run(n % 2 ? NormaliseVector16 : NormaliseVectorD3D5, v, in);
    ASSERT_EQ(got.s, want.s) << v[0] << " " << v[1] << " " << v[2];
    for (int i = 0; i < 3; i++) ASSERT_EQ(got.r[i], want.r[i]) << v[0] << " " << v[1] << " " << v[2] << " " << i;
  }
}

// OrthonormaliseMatrix step by step as the routine works it: the registers d3-d5 carry the
// remainders of one normalisation into the next (only their low words are set from the
// column), the cross products are Q15 terms.
std::array<int16_t, 9> OrthonormaliseRef(const std::array<int16_t, 9>& m) {
  auto column = [&](const std::array<int16_t, 9>& a, int j) {
    return std::array<int16_t, 3>{a[size_t(j)], a[size_t(3 + j)], a[size_t(6 + j)]};
  };
  auto normalise = [](const std::array<int16_t, 3>& v, const uint32_t upper[3]) {
    uint32_t in[3];
    for (int i = 0; i < 3; i++) in[i] = (upper[i] & 0xFFFF0000u) | uint16_t(v[size_t(i)]);
    return NormaliseRef(v.data(), in);
  };
  auto term = [](int a, int b, int c, int d) { return int16_t((uint32_t(a * b - c * d) * 2) >> 16); };
  // (p) x (q) into column j: p the d3-d5 words, q the d0-d2 words.
  auto cross = [&](std::array<int16_t, 9>& a, int j, const int16_t p[3], const int16_t q[3]) {
    a[size_t(j)] = term(p[1], q[2], q[1], p[2]);
    a[size_t(3 + j)] = term(p[2], q[0], q[2], p[0]);
    a[size_t(6 + j)] = term(p[0], q[1], q[0], p[1]);
  };
  std::array<int16_t, 9> a = m;
  const uint32_t clear[3] = {0, 0, 0};
  const Scaled u = normalise(column(a, 0), clear);
  const Scaled w = normalise(column(a, 2), u.r);
  for (int i = 0; i < 3; i++) a[size_t(3 * i + 2)] = int16_t(w.r[i]);
  const int16_t uw[3] = {int16_t(u.r[0]), int16_t(u.r[1]), int16_t(u.r[2])}, ww[3] = {int16_t(w.r[0]), int16_t(w.r[1]), int16_t(w.r[2])};
  cross(a, 1, ww, uw);
  const Scaled v = normalise(column(a, 1), w.r);
  for (int i = 0; i < 3; i++) a[size_t(3 * i + 1)] = int16_t(v.r[i]);
  const int16_t vw[3] = {int16_t(v.r[0]), int16_t(v.r[1]), int16_t(v.r[2])};
  cross(a, 0, vw, ww);
  return a;
}

struct Vec {
  double x, y, z;
};
Vec Column(const std::array<int16_t, 9>& m, int j) { return {double(m[size_t(j)]), double(m[size_t(3 + j)]), double(m[size_t(6 + j)])}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Len(Vec a) { return std::sqrt(Dot(a, a)); }

TEST_F(Normalise, ARebuiltMatrixIsARightHandedSetOfUnitColumnsAlongColumnTwo) {
  const uint32_t at = scratch::kWords;
  for (int n = 0; n < 400; n++) {
    // A rotation by random angles, its columns stretched by up to 4% and skewed.
    const double a = R32() * 1e-9, b = R32() * 1e-9, c = R32() * 1e-9;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), cc = std::cos(c), sc = std::sin(c);
    const double rot[9] = {cb * cc, -cb * sc, sb, sa * sb * cc + ca * sc, -sa * sb * sc + ca * cc, -sa * cb,
                           -ca * sb * cc + sa * sc, ca * sb * sc + sa * cc, ca * cb};
    std::array<int, 9> m;
    for (int j = 0; j < 3; j++) {
      const double stretch = 1.0 + (R32() % 1000) * 4e-5;
      for (int i = 0; i < 3; i++)
        m[size_t(3 * i + j)] = int(std::lround(32513 * stretch * rot[3 * i + j] / 1.05)) + Between(-400, 400);
    }
    PutMatrix(at, m);
    const std::array<int16_t, 9> before = GetMatrix(at);
    Scribble({A0});
    Regs[8] = at;
    CallKeeping(OrthonormaliseMatrix.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7}));
    const std::array<int16_t, 9> after = GetMatrix(at);
    ASSERT_EQ(after, OrthonormaliseRef(before)) << n << ": every word as the steps work it";
    const Vec c0 = Column(after, 0), c1 = Column(after, 1), c2 = Column(after, 2), old2 = Column(before, 2);
    // Column 2 keeps its direction: the angle to the old one no more than the words' rounding.
    EXPECT_LT(Len(Cross(c2, old2)) / (Len(c2) * Len(old2)), 4e-4) << n;
    EXPECT_GT(Dot(c2, old2), 0) << n;
    // Columns 2 and 1 are normalised, column 0 is their Q15 product (not normalised again).
    for (Vec col : {c1, c2}) EXPECT_NEAR(Len(col), 32513, 32513 * 2e-3) << n;
    EXPECT_NEAR(Len(c0), Len(c1) * Len(c2) / 32768, 32513 * 2e-3) << n;
    EXPECT_LT(std::fabs(Dot(c0, c1)) / (32513.0 * 32513.0), 2e-3) << n;
    EXPECT_LT(std::fabs(Dot(c1, c2)) / (32513.0 * 32513.0), 2e-3) << n;
    EXPECT_LT(std::fabs(Dot(c0, c2)) / (32513.0 * 32513.0), 2e-3) << n;
    EXPECT_GT(Dot(Cross(c0, c1), c2), 0) << "right-handed, " << n;
    // Column 1 lies at right angles to the old column 0 as well.
    EXPECT_LT(std::fabs(Dot(c1, Column(before, 0))) / (Len(c1) * Len(Column(before, 0))), 2e-3) << n;
  }
}

TEST_F(Normalise, ARebuiltMatrixWordByWord) {
  // A drifted turn of about 10 degrees about y: column 2 keeps its direction at unit length,
  // column 1 is w x u normalised, column 0 their product, each word from the steps.
  const uint32_t at = scratch::kWords;
  const std::array<int, 9> drifted = {32100, 150, 5600, -90, 32400, 240, -5700, -210, 32050};
  PutMatrix(at, drifted);
  const std::array<int16_t, 9> before = GetMatrix(at);
  Regs[8] = at;
  Harness_Call(OrthonormaliseMatrix.addr);
  // What the steps give, written out (the root of VectorLength3, the divisions' remainders
  // carried from one normalisation into the next, the Q15 terms).
  const std::array<int16_t, 9> want = {31785, 45, 5596, -87, 32517, 240, -5553, -251, 32029};
  EXPECT_EQ(OrthonormaliseRef(before), want);
  EXPECT_EQ(GetMatrix(at), want);
}

TEST_F(Normalise, WithoutTwoIndependentColumnsTheMatrixEndsZero) {
  const uint32_t at = scratch::kWords;
  const std::array<int, 9> cases[] = {
      {32513, 5, 0, 7, 32513, 0, -3, 9, 0},          // column 2 zero: all nine words 0
      {32513, 100, 16000, 0, 32513, 0, 0, 0, 0},     // column 0 along column 2: columns 0, 1 zero
  };
  for (const auto& m : cases) {
    PutMatrix(at, m);
    Scribble({});
    for (int r = D3; r <= D5; r++) Regs[r] = 0xFFFF0000u;  // upper words that could leak into a result
    Regs[8] = at;
    Harness_Call(OrthonormaliseMatrix.addr);
    const std::array<int16_t, 9> after = GetMatrix(at);
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(after[size_t(3 * i)], 0) << "column 0, row " << i;
      EXPECT_EQ(after[size_t(3 * i + 1)], 0) << "column 1, row " << i;
    }
    if (m[2] == 0) {
      for (int i = 0; i < 3; i++) EXPECT_EQ(after[size_t(3 * i + 2)], 0);
    } else {
      EXPECT_NEAR(after[2], 32513, 40);
    }
  }
}

}  // namespace
}  // namespace kt
