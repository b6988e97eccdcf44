// Rotation matrices from angles, vectors times a matrix or its transpose, and two axes of a
// matrix turned about each other.
#include "scratch_memory.h"
#include "maths_fixture.h"

namespace kt {
namespace {

constexpr uint32_t kMatrix = scratch::kBlock;  // free memory for the matrices under test

using Matrix = std::array<int16_t, 9>;

Matrix MatrixARef(uint16_t a, uint16_t b) {
  const int sa = SineRef(a), ca = CosineRef(a), sb = SineRef(b), cb = CosineRef(b);
  return {Q15(ca, cb), int16_t(sa), int16_t(-Q15(ca, sb)), int16_t(-Q15(sa, cb)), int16_t(ca),
          Q15(sa, sb), int16_t(sb), 0, int16_t(cb)};
}

Matrix MatrixBRef(uint16_t a, uint16_t b) {
  const int sa = SineRef(a), ca = CosineRef(a), sb = SineRef(b), cb = CosineRef(b);
  return {int16_t(-Q15(ca, sb)), Q15(ca, cb), int16_t(-sa), int16_t(cb), int16_t(sb), 0,
          Q15(sa, sb), int16_t(-Q15(sa, cb)), int16_t(-ca)};
}

class Matrices : public Maths {
 protected:
  Matrix Read(uint32_t at) {
    Matrix m;
    for (int i = 0; i < 9; i++) m[i] = int16_t(AbsW(at + 2 * i));
    return m;
  }
  void Write(uint32_t at, const Matrix& m) {
    for (int i = 0; i < 9; i++) MemWriteWord(at + 2 * i, m[i]);
  }
  Matrix Build(int entry, uint16_t a, uint16_t b) {
    Scribble({D0, D1, A1});
    Regs[0] = 0x77770000u | a, Regs[1] = 0x88880000u | b, Regs[9] = kMatrix;
    CallKeeping(Entry(entry), Mask({D0, D1, D2, D3, D4, D5}));
    return Read(kMatrix);
  }
};

const uint16_t kAngles[] = {0, 1, 15, 16, 0x1234, 0x3FFF, 0x4000, 0x7FFF,
                            0x8000, 0x9ABC, 0xC000, 0xE000, 0xFFF0, 0xFFFF};

TEST_F(Matrices, TheImageCarriesHalfATurnOfSines) {
  for (int j = 0; j < 2048; j++)
    ASSERT_EQ(int16_t(AbsW(zt3_sym::SineTable.addr + 2 * j)), mathtables::Sine(j)) << j;
  EXPECT_EQ(mathtables::Sine(1024), 0x7FFF);
  EXPECT_EQ(mathtables::Sine(0), 0);
  EXPECT_EQ(mathtables::Sine(512), 23170);
}

TEST_F(Matrices, BothMatricesHoldTheirTermsForEveryAngle) {
  for (uint16_t a : kAngles)
    for (uint16_t b : kAngles) {
      EXPECT_EQ(Build(91, a, b), MatrixARef(a, b)) << a << "," << b;
      EXPECT_EQ(Ld(Regs[0]), SineRef(a));
      EXPECT_EQ(Ld(Regs[1]), SineRef(b));
      EXPECT_EQ(Ld(Regs[2]), CosineRef(a));
      EXPECT_EQ(Ld(Regs[3]), CosineRef(b));
      EXPECT_EQ(Build(92, a, b), MatrixBRef(a, b)) << a << "," << b;
      EXPECT_EQ(Wd(Regs[0]), -SineRef(a));
      EXPECT_EQ(Ld(Regs[1]), SineRef(b));
      EXPECT_EQ(Wd(Regs[2]), -CosineRef(a));
      EXPECT_EQ(Ld(Regs[3]), CosineRef(b));
    }
  // Bit 15 negates: 0x8000 reads entry 0, 0xFFFF entry 2047, cos 0x8000 entry 1024.
  Build(91, 0x8000, 0xFFFF);
  EXPECT_EQ(Ld(Regs[0]), 0);
  EXPECT_EQ(Ld(Regs[1]), -mathtables::Sine(2047));
  EXPECT_EQ(Ld(Regs[2]), -0x7FFF);
  // A = B = 0: the corner is a product, the other two diagonal terms are table words.
  const Matrix m = Build(91, 0, 0);
  EXPECT_EQ(m[0], 32766);
  EXPECT_EQ(m[4], 32767);
  EXPECT_EQ(m[8], 32767);
}

// Independently of the table: the matrices are rotations, P(a) Q(b) and its rearrangement.
TEST_F(Matrices, TheMatricesAreRotations) {
  for (int i = 0; i < 200; i++) {
    const uint16_t a = uint16_t(R32()), b = uint16_t(R32());
    for (int entry : {91, 92}) {
      const Matrix m = Build(entry, a, b);
      double e[3][3];
      for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) e[r][c] = m[3 * r + c] / 32768.0;
      for (int r = 0; r < 3; r++)
        for (int s = 0; s < 3; s++) {
          double dot = 0;
          for (int c = 0; c < 3; c++) dot += e[r][c] * e[s][c];
          ASSERT_NEAR(dot, r == s ? 1.0 : 0.0, 0.003) << entry << " " << a << "," << b;
        }
      const double det = e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) -
                         e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
                         e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
      ASSERT_NEAR(det, 1.0, 0.005) << entry;
    }
    // The A matrix at angles a, b: column 2 is the direction (-cos a sin b, sin a sin b, cos b).
    const Matrix m = Build(91, a, b);
    const double ra = a * M_PI / 32768, rb = b * M_PI / 32768;
    ASSERT_NEAR(m[2] / 32768.0, -std::cos(ra) * std::sin(rb), 0.003);
    ASSERT_NEAR(m[5] / 32768.0, std::sin(ra) * std::sin(rb), 0.003);
    ASSERT_NEAR(m[8] / 32768.0, std::cos(rb), 0.003);
  }
}

TEST_F(Matrices, TheDirectionIsColumnTwoOfMatrixA) {
  for (uint16_t a : kAngles)
    for (uint16_t b : kAngles) {
      const Matrix m = MatrixARef(a, b);
      Scribble({D0, D1});
      Regs[0] = a, Regs[1] = b;
      CallKeeping(Entry(93), Mask({D0, D1, D2, D3, A0}));
      EXPECT_EQ(Wd(Regs[0]), m[2]) << a << "," << b;
      EXPECT_EQ(Wd(Regs[1]), m[5]);
      EXPECT_EQ(Wd(Regs[2]), m[8]);
      EXPECT_EQ(Wd(Regs[3]), SineRef(a));
      EXPECT_EQ(Regs[8], zt3_sym::SineTable.addr) << "a0 is left at the table";
    }
}

TEST_F(Matrices, VectorsTimesTheMatrixAndItsTranspose) {
  // 0x7FFF on the diagonal: 100 comes out as 99.997 with 16 fraction bits.
  Write(kMatrix, {0x7FFF, 0, 0, 0, 0x7FFF, 0, 0, 0, 0x7FFF});
  Scribble({A0, D3, D4, D5});
  Regs[8] = kMatrix, Regs[3] = 100, Regs[4] = 0, Regs[5] = 0;
  CallKeeping(Entry(107), Mask({D0, D1, D2, D6, A0}));
  EXPECT_EQ(Regs[0], 2u * 100 * 32767);
  EXPECT_EQ(Regs[0] >> 16, 99u);
  EXPECT_EQ(Regs[8], kMatrix + 18);
  for (int i = 0; i < 300; i++) {
    Matrix m;
    for (auto& e : m) e = int16_t(R32());
    int16_t v[3] = {int16_t(Between(-8000, 8000)), int16_t(Between(-8000, 8000)),
                    int16_t(Between(-8000, 8000))};
    Write(kMatrix, m);
    for (int entry : {107, 106}) {
      Scribble({A0, D3, D4, D5});
      Regs[8] = kMatrix;
      for (int k = 0; k < 3; k++) Regs[3 + k] = 0xDEAD0000u | uint16_t(v[k]);
      CallKeeping(Entry(entry), Mask({D0, D1, D2, D6, A0}));
      for (int r = 0; r < 3; r++) {
        int64_t sum = 0;
        for (int c = 0; c < 3; c++)
          sum += int64_t(entry == 107 ? m[3 * r + c] : m[3 * c + r]) * v[c];
        ASSERT_EQ(Regs[r], uint32_t(2 * sum)) << entry << " row " << r;
      }
      ASSERT_EQ(Regs[8], kMatrix + (entry == 107 ? 18 : 6));
    }
  }
}

TEST_F(Matrices, TurningTwoAxes) {
  auto turn = [&](uint16_t t, uint32_t u, uint32_t v) {
    Scribble({D7, A0, A1});
    Regs[7] = t, Regs[8] = u, Regs[9] = v;
    CallKeeping(Entry(111), Mask({D0, D1, D2, D3, D4, D5, D6, D7, A2}));
    EXPECT_EQ(Regs[10], zt3_sym::SineTable.addr);
  };
  // t = 0 still floors every product: positive elements lose a unit.
  const Matrix before = {32767, -100, 5, -32768, 1, 0, 200, -1, 32767};
  Write(kMatrix, before);
  turn(0, kMatrix + 4, kMatrix);  // columns 2 and 0
  const Matrix after = Read(kMatrix);
  const Matrix want = {32766, -100, 4, -32767, 1, 0, 199, -1, 32766};
  EXPECT_EQ(after, want);
  // Any angle, as defined, element by element; and as a turn of the plane of the two axes.
  for (int i = 0; i < 300; i++) {
    const uint16_t t = uint16_t(R32());
    Matrix m = MatrixARef(uint16_t(R32()), uint16_t(R32()));
    Write(kMatrix, m);
    turn(t, kMatrix + 2, kMatrix + 4);  // columns 1 and 2
    const Matrix got = Read(kMatrix);
    const int s = SineRef(t), c = CosineRef(t);
    for (int r = 0; r < 3; r++) {
      const int u = m[3 * r + 1], v = m[3 * r + 2];
      ASSERT_EQ(got[3 * r + 1], int16_t(uint32_t(2 * (u * c + v * s)) >> 16)) << i;
      ASSERT_EQ(got[3 * r + 2], int16_t(uint32_t(2 * (v * c - u * s)) >> 16)) << i;
      ASSERT_EQ(got[3 * r], m[3 * r]);
      const double ang = (t & 0xFFF0) * M_PI / 32768;  // the table's step
      ASSERT_NEAR(got[3 * r + 1], u * std::cos(ang) + v * std::sin(ang), 4);
    }
  }
}

}  // namespace
}  // namespace kt
