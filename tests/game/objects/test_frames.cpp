// Into and out of a parent's axes: the steps every such turn shares (reduction to words,
// the Q15 products, the expansion back to 64 bits, the velocity at word precision) against
// their definition and against double precision, the two matrix permutations, and the world
// position an object keeps through the moves.
#include <random>

#include "motion_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

constexpr int kObject = 2, kParent = 3;

// B-transpose (or B) times v by the steps: words w = v >> e, S = the sum of the products,
// S x 2^(e - 15) floored.
V64 TurnedBy(const Mat& b, V64 v, bool transpose) {
  const Reduced r = Reduce(v);
  int64_t out[3];
  for (int j = 0; j < 3; j++) {
    int64_t s = 0;
    for (int i = 0; i < 3; i++) s += int64_t(transpose ? b.at(i, j) : b.at(j, i)) * r.c[i];
    const int64_t t = int64_t(int32_t(uint32_t(uint64_t(2 * s))));
    out[j] = r.s <= 16 ? Asr(t, 16 - r.s) : int64_t(uint64_t(t) << (r.s - 16));
  }
  return {out[0], out[1], out[2]};
}
// The exact product in double precision, the matrix read as fractions of 32768.
std::array<double, 3> Exact(const Mat& b, V64 v, bool transpose) {
  std::array<double, 3> out{};
  const double c[3] = {double(v.x), double(v.y), double(v.z)};
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++) out[size_t(j)] += (transpose ? b.at(i, j) : b.at(j, i)) / 32768.0 * c[i];
  return out;
}
// The velocity by the steps: reduced below 0x4000 (z, x, y), turned, high words shifted back.
std::array<int32_t, 3> VelocityTurned(const Mat& b, std::array<int32_t, 3> u, bool transpose) {
  int s = 0;
  for (int k : {2, 0, 1}) {
    uint32_t m = u[size_t(k)] < 0 ? uint32_t(0) - uint32_t(u[size_t(k)]) : uint32_t(u[size_t(k)]);
    m >>= s;
    while (int32_t(m) >= 0x4000) s++, m >>= 1;
  }
  int16_t w[3];
  for (int k = 0; k < 3; k++) w[k] = int16_t(Asr(u[size_t(k)], s));
  std::array<int32_t, 3> out{};
  for (int j = 0; j < 3; j++) {
    int32_t sum = 0;
    for (int i = 0; i < 3; i++) sum += int32_t(transpose ? b.at(i, j) : b.at(j, i)) * w[i];
    out[size_t(j)] = Wrap32(int64_t(int16_t(uint32_t(sum) * 2u >> 16)) << s);
  }
  return out;
}
// A' = B-transpose A, each element floored from its Q15 sum.
Mat IntoAxes(const Mat& b, const Mat& a) {
  Mat out;
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) {
      int32_t s = 0;
      for (int i = 0; i < 3; i++) s += int32_t(b.at(i, r)) * a.at(i, c);
      out.m[size_t(3 * r + c)] = int16_t(uint32_t(s) * 2u >> 16);
    }
  return out;
}

class ParentAxes : public Motion {
 protected:
  uint32_t object = 0, parent = 0;
  void SetUp() override {
    Motion::SetUp();
    object = Object(kObject);
    parent = Object(kParent, StatusBody);
    MemWriteByte(object + parentSlot, kParent);
  }
  void Into() {
    Scribble({A0, A1});
    Regs[A0] = object;
    Regs[A1] = parent;
    CallKeeping(RotateRelativePosition.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A2}));
  }
  void Back() {
    Scribble({A0, A1});
    Regs[A0] = object;
    Regs[A1] = parent;
    CallKeeping(RotateRelativePositionBack.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A2}));
  }
  static Mat Identity() {
    Mat m;
    m.m = {0x7fff, 0, 0, 0, 0x7fff, 0, 0, 0, 0x7fff};
    return m;
  }
};

TEST_F(ParentAxes, TheCasesOfTheSteps) {
  // A zero offset and velocity stay zero, both ways.
  SetMat(parent, Orientation(1, 2, 3, 4, 32767));
  Into();
  EXPECT_EQ(Get64(object + relativePosition), (V64{0, 0, 0}));
  EXPECT_EQ(Longs3(object + objectVelocity), (std::array<int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(RecB(object, inParentFrame), 0xFFu) << "0xff, not 1";
  EXPECT_EQ(RecB(object, viewMatrixStamp), 0u);
  Back();
  EXPECT_EQ(Get64(object + relativePosition), (V64{0, 0, 0}));
  EXPECT_EQ(RecB(object, inParentFrame), 0u);
  // With 0x7fff on the parent's diagonal every step floors: 100 becomes 99, -100 stays, 1
  // becomes 0 and -1 stays; a velocity of 0x10000 (shift 3) becomes 0xfff8, 0x4000 (shift
  // 1) 0x3ffe; the object's own 0x7fff diagonal becomes 0x7ffe.
  SetMat(parent, Identity());
  SetMat(object, Identity());
  Put64(object + relativePosition, {100, -100, 1});
  Longs(object + objectVelocity, 0x10000, 0, 0);
  MemWriteByte(object + inParentFrame, 0);
  Into();
  EXPECT_EQ(Get64(object + relativePosition), (V64{99, -100, 0}));
  EXPECT_EQ(SL(object + objectVelocity), 0xfff8);
  EXPECT_EQ(GetMat(object).m, (std::array<int16_t, 9>{0x7ffe, 0, 0, 0, 0x7ffe, 0, 0, 0, 0x7ffe}));
  Put64(object + relativePosition, {-1, 0, 0});
  Longs(object + objectVelocity, 0x4000, -0x4000, 0x3fff);
  Into();
  EXPECT_EQ(Get64(object + relativePosition), (V64{-1, 0, 0}));
  EXPECT_EQ(Longs3(object + objectVelocity), (std::array<int32_t, 3>{0x3ffe, -0x4000, 0x3ffc})) << "shift 1";
  // The exponents at the seams: M of 2^31 - 1 and 2^31 both give e = 18; e = 16 expands by a
  // shift of 0, e = 17 with a high long of the sign and a low long of 2t.
  const Mat b = Orientation(3, -1, 2, 1, 32767);
  SetMat(parent, b);
  for (V64 v : {V64{(int64_t(1) << 31) - 1, 5, -7}, V64{int64_t(1) << 31, 5, -7}, V64{int64_t(1) << 28, -3, 0},
                V64{-(int64_t(1) << 29) - 5, 1, 2}, V64{4000, -8000, 8191}}) {
    Put64(object + relativePosition, v);
    MemWriteByte(object + inParentFrame, 0);
    Into();
    EXPECT_EQ(Get64(object + relativePosition), TurnedBy(b, v, true)) << v;
  }
  EXPECT_EQ(Reduce({(int64_t(1) << 31) - 1, 0, 0}).s, 18);
  EXPECT_EQ(Reduce({int64_t(1) << 31, 0, 0}).s, 18);
  EXPECT_EQ(Reduce({int64_t(1) << 28, 0, 0}).s, 16);
  EXPECT_EQ(Reduce({-(int64_t(1) << 29) - 5, 0, 0}).s, 17);
  // A component of 2^31 or more loses its low 18 bits and more.
  Put64(object + relativePosition, {(int64_t(1) << 40) + 12345, 0, 0});
  SetMat(parent, Identity());
  Into();
  EXPECT_EQ(Get64(object + relativePosition).x & ((int64_t(1) << 18) - 1), 0);
}

TEST_F(ParentAxes, TheMatrixPermutations) {
  const Mat m = Orientation(1, -2, 0.5, 3);
  SetMat(object, m);
  Scribble({A0});
  Regs[A0] = object;
  CallKeeping(TransposeObjectMatrix.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A2}));
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) EXPECT_EQ(GetMat(object).at(r, c), m.at(c, r));
  EXPECT_EQ(Regs[A2], uint32_t(int32_t(m.at(2, 2)))) << "the last word, sign-extended";
  Regs[A0] = object;
  Call(TransposeObjectMatrix.addr);
  EXPECT_EQ(GetMat(object).m, m.m) << "twice restores";
  SetMat(object, Identity());
  Scribble({A0});
  Regs[A0] = object;
  CallKeeping(AdjustObjectMatrix.addr, Mask({D0, D1, D2}));
  EXPECT_EQ(GetMat(object).m, (std::array<int16_t, 9>{-0x7fff, 0, 0, 0, 0, 0x7fff, 0, 0x7fff, 0}));
  Regs[A0] = object;
  Call(AdjustObjectMatrix.addr);
  EXPECT_EQ(GetMat(object).m, Identity().m);
  // Each row (m0, m1, m2) becomes (-m0, m2, m1).
  SetMat(object, m);
  Regs[A0] = object;
  Call(AdjustObjectMatrix.addr);
  for (int r = 0; r < 3; r++) {
    EXPECT_EQ(GetMat(object).at(r, 0), Wrap16(-m.at(r, 0)));
    EXPECT_EQ(GetMat(object).at(r, 1), m.at(r, 2));
    EXPECT_EQ(GetMat(object).at(r, 2), m.at(r, 1));
  }
}

TEST_F(ParentAxes, RandomVectorsTurnAsDefinedAndWithinTheDroppedBitsOfTheExactTurn) {
  // Exactly S x 2^(e - 15), floored below e = 15; against the exact product within 3 x 2^e
  // (the low e bits dropped from three components, each times an element of at most 1) and
  // the floor.
  std::mt19937_64 gen(21);
  std::normal_distribution<double> g;
  for (int i = 0; i < 500; i++) {
    const Mat b = Orientation(g(gen), g(gen), g(gen), g(gen), i % 2 ? 32767 : kUnit);
    const Mat a = Orientation(g(gen), g(gen), g(gen), g(gen));
    SetMat(parent, b);
    SetMat(object, a);
    const double scale = std::ldexp(1.0, int(gen() % 60) + 1);
    const V64 v{int64_t(g(gen) * scale), int64_t(g(gen) * scale), int64_t(g(gen) * scale)};
    const std::array<int32_t, 3> u{int32_t(g(gen) * 1e8), int32_t(g(gen) * 1e6), int32_t(g(gen) * 1e3)};
    for (bool into : {true, false}) {
      Put64(object + relativePosition, v);
      Longs(object + objectVelocity, u[0], u[1], u[2]);
      SetMat(object, a);
      MemWriteByte(object + inParentFrame, into ? 0 : 0xFF);
      MemWriteByte(G + frameCounter, 1 + i % 200);
      if (into) Into();
      else Back();
      const V64 got = Get64(object + relativePosition);
      ASSERT_EQ(got, TurnedBy(b, v, into)) << i << (into ? " into" : " back");
      const auto exact = Exact(b, v, into);
      const double bound = 3 * std::ldexp(1.0, Reduce(v).s) + 1;
      EXPECT_NEAR(double(got.x), exact[0], bound);
      EXPECT_NEAR(double(got.y), exact[1], bound);
      EXPECT_NEAR(double(got.z), exact[2], bound);
      ASSERT_EQ(Longs3(object + objectVelocity), VelocityTurned(b, u, into)) << i;
      if (into) {
        ASSERT_EQ(GetMat(object).m, IntoAxes(b, a).m) << i;
      } else {
        // Out of the parent's axes the orientation is the composed one.
        Mat composed;
        for (int r = 0; r < 3; r++)
          for (int c = 0; c < 3; c++) {
            int32_t s = 0;
            for (int k = 0; k < 3; k++) s += int32_t(b.at(r, k)) * a.at(k, c);
            composed.m[size_t(3 * r + c)] = int16_t(uint32_t(s) * 2u >> 16);
          }
        ASSERT_EQ(GetMat(object).m, composed.m) << i;
      }
    }
  }
}

TEST_F(ParentAxes, TheBackMoveCopiesThisFramesComposedMatrix) {
  SetMat(parent, Orientation(1, 1, 0, 0, 32767));
  SetMat(object, Orientation(1, 0, 1, 0));
  MemWriteByte(object + inParentFrame, 0xFF);
  MemWriteByte(G + frameCounter, 9);
  Back();
  const Mat first = GetMat(object);
  EXPECT_EQ(RecB(object, viewMatrixStamp), 9u);
  MemWriteByte(object + inParentFrame, 0xFF);
  Back();
  EXPECT_EQ(GetMat(object).m, first.m) << "the same cache, not the product again";
}

TEST_F(ParentAxes, TheWorldPositionKeptThroughTheMoves) {
  // A parent with columns of 32767, as the body placement makes them: the world position in
  // its axes (turned back by GetObjectWorldPosition) and after the move back out lie within
  // the dropped bits of each turn, and the shrinking of a turn there and back by (32767 /
  // 32768)^2, of the world position before.
  std::mt19937_64 gen(23);
  std::normal_distribution<double> g;
  Put64(parent + relativePosition, {int64_t(1) << 50, -(int64_t(3) << 45), 777});
  for (int i = 0; i < 300; i++) {
    const Mat b = Orientation(g(gen), g(gen), g(gen), g(gen), 32767);
    SetMat(parent, b);
    const double scale = std::ldexp(1.0, int(gen() % 58) + 1);
    const V64 v{int64_t(g(gen) * scale), int64_t(g(gen) * scale), int64_t(g(gen) * scale)};
    Put64(object + relativePosition, v);
    MemWriteByte(object + inParentFrame, 0);
    const V64 before = Plus(Get64(parent + relativePosition), v);
    double len = 0;
    for (int64_t c : {v.x, v.y, v.z}) len = std::max(len, std::fabs(double(c)));
    const double shrink = len * std::sqrt(3.0) * (1 - std::pow(32767.0 / 32768, 2));
    // The second turn's exponent may be one more: a turned component can be larger.
    const double bound = (3 + 6) * std::ldexp(1.0, Reduce(v).s) + 2 + shrink + 2;
    Into();
    MemWriteByte(object + worldPositionStamp, 0);
    Regs[A0] = object;
    Call(GetObjectWorldPosition.addr);
    const V64 inAxes = Regs64();
    Back();
    const V64 after = Plus(Get64(parent + relativePosition), Get64(object + relativePosition));
    for (const V64& w : {inAxes, after}) {
      EXPECT_NEAR(double(w.x - before.x), 0, bound) << i;
      EXPECT_NEAR(double(w.y - before.y), 0, bound) << i;
      EXPECT_NEAR(double(w.z - before.z), 0, bound) << i;
    }
  }
}

}  // namespace
}  // namespace kt
