// The clippers to the view and the near plane, and the Bezier step set-up.
#include <random>

#include "poly_fixture.h"

namespace pt {
namespace {

class Clip : public Poly {
 protected:
  // Loads a segment for either clipper: the end to move goes in d0/d1, the other end in d2/d3. d4
  // and d5 are filled but not checked afterwards, so a routine may use them as scratch; d2, d3,
  // d6, d7 and a0 to a7 must come back as they were.
  Pt Run(uint32_t routine, Pt e, Pt other) {
    Regs[0] = uint32_t(e.x);
    Regs[1] = uint32_t(e.y);
    // A non-negative coordinate gets junk in its high word, so reading the whole long would give a
    // wrong end. A negative one is sign-extended, and the OR leaves its high word at 0xFFFF.
    Regs[2] = uint32_t(other.x) | 0xABCD0000u;  // only the low words are read
    Regs[3] = uint32_t(other.y) | 0x12340000u;
    Regs[4] = 0x44444444;
    Regs[5] = 0x55555555;
    Regs[6] = 0x66666666;
    Regs[7] = 0x77777777;
    for (int i = 8; i < 15; i++) Regs[i] = 0x1000u * uint32_t(i);
    Harness_Call(routine);
    EXPECT_EQ(Regs[2], uint32_t(other.x) | 0xABCD0000u);
    EXPECT_EQ(Regs[3], uint32_t(other.y) | 0x12340000u);
    EXPECT_EQ(Regs[6], 0x66666666u);
    EXPECT_EQ(Regs[7], 0x77777777u);
    for (int i = 8; i < 15; i++) EXPECT_EQ(Regs[i], 0x1000u * uint32_t(i));
    EXPECT_EQ(Regs[15], kStackTop);
    return {int16_t(Regs[0]), int16_t(Regs[1])};
  }
};

// Order and rounding show in the case from (-10, -10) to (400, 100): the straight line meets row 0
// at x = 27.3, but 26 is expected. That agrees with stopping first at (0, -7) on column 0, from
// where row 0 is met at 400 * 7 / 107 = 26.2.
TEST_F(Clip, LineEndsAreMovedOntoTheViewBorders) {
  struct Case {
    Pt e, other, want;
  } cases[] = {
      {{-100, 50}, {100, 50}, {0, 50}},
      {{400, 84}, {160, 84}, {319, 84}},
      {{160, -50}, {160, 100}, {160, 0}},
      {{160, 300}, {160, 100}, {160, 167}},
      {{-10, -10}, {400, 100}, {26, 0}},    // column, then row
      {{100, 168}, {100, 100}, {100, 167}},  // row 168 is outside a line
      {{500, 50}, {500, 60}, {500, 55}},     // no crossing: column kept, row half-way
      {{319, 167}, {-5000, -5000}, {319, 167}},
      {{0, 0}, {5000, 5000}, {0, 0}},
  };
  for (const Case& c : cases) {
    const Pt got = Run(zt3_sym::ClipLineToView.addr, c.e, c.other);
    EXPECT_EQ(got, c.want) << c.e << " towards " << c.other;
    // The model is held to the same literal answers, because the random test below has nothing
    // else to compare with.
    EXPECT_EQ(RefClipLine(c.e, c.other), c.want) << "model, " << c.e;
  }
}

TEST_F(Clip, AnEndInsideComesBackUntouched) {
  Regs[0] = 0xFFFF0005;  // high words are left as they were
  Regs[1] = 0x00070080;
  Regs[2] = 900;
  Regs[3] = 900;
  Regs[4] = 0x44444444;
  Regs[5] = 0x55555555;
  Harness_Call(zt3_sym::ClipLineToView.addr);
  EXPECT_EQ(Regs[0], 0xFFFF0005u);
  EXPECT_EQ(Regs[1], 0x00070080u);
  EXPECT_EQ(Regs[4], 0x44444444u);
  EXPECT_EQ(Regs[5], 0x55555555u);
  // The column and the other end are still those of the first call; only the row changes. Lines
  // stop at row 167, edges at row 168.
  Regs[1] = 168;
  Harness_Call(zt3_sym::ClipEdgeToViewHeight.addr);
  EXPECT_EQ(Regs[1], 168u) << "row 168 is inside for an edge";
  EXPECT_EQ(Regs[4], 0x44444444u);
}

TEST_F(Clip, EdgeRowsAreMovedIntoZeroTo168) {
  struct Case {
    Pt e, other, want;
  } cases[] = {
      {{100, 169}, {100, 100}, {100, 168}},
      {{100, 200}, {100, 100}, {100, 168}},
      {{100, -30}, {100, 100}, {100, 0}},
      {{-40, 300}, {200, 10}, {}},
      {{1000, -800}, {20, 150}, {}},
      {{700, 169}, {700, 300}, {}},  // no crossing: the model decides
  };
  for (Case c : cases) {
    // An empty want stands for "use the model's answer", so the model check below then compares
    // the model with itself. A true answer of (0, 0) cannot be written as a literal in this table.
    if (c.want == Pt{}) c.want = RefClipEdge(c.e, c.other);
    EXPECT_EQ(Run(zt3_sym::ClipEdgeToViewHeight.addr, c.e, c.other), c.want) << c.e;
    EXPECT_EQ(RefClipEdge(c.e, c.other), c.want) << "model, " << c.e;
  }
}

// Random segments from far outside towards points in and around the view.
TEST_F(Clip, RandomSegmentsMatchTheModelSearch) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> Far(-20000, 20000), In(-50, 360);
  for (int i = 0; i < 500; i++) {
    // Braces fix the order of the draws, x before y. The other end falls in columns -50 to 360 and
    // rows -25 to 180, so it too can lie outside the view.
    const Pt e{Far(rng), Far(rng)}, other{In(rng), In(rng) / 2};
    ASSERT_EQ(Run(zt3_sym::ClipLineToView.addr, e, other), RefClipLine(e, other)) << e << other;
    ASSERT_EQ(Run(zt3_sym::ClipEdgeToViewHeight.addr, e, other), RefClipEdge(e, other)) << e << other;
  }
}

class NearPlane : public Poly {};

// Screen points are 160 + x and 84 - y, with large offsets halved until they fit. In the case with
// 1000000000, four times that halved 19 times is 7629.39; rounding down gives 7629 for x and -7630
// for the negative y, hence 7789 and 7714.
TEST_F(NearPlane, PointsNextToTheNearPlane) {
  struct Case {
    int32_t b[3], f[3];
    Pt want;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 128}, {160, 84}},
      {{-1000, 0, 0}, {1000, 0, 128}, {228, 84}},  // x ends at 17, times 4
      {{0, 0, 63}, {0, 0, 64}, {160, 84}},          // no move at all
      {{2000, 0, 0}, {2000, 0, 100}, {4160, 84}},   // 8000 halved once
      {{1000000000, -1000000000, 0}, {1000000000, -1000000000, 100}, {7789, 7714}},
      {{0, 3000, 10}, {-400, 3000, 900}, {}},
      {{-9000, -9000, -500}, {9000, 9000, 70}, {}},
  };
  for (Case c : cases) {
    for (int i = 0; i < 3; i++) Regs[i] = uint32_t(c.b[i]), Regs[3 + i] = uint32_t(c.f[i]);
    Regs[6] = 0x66666666;
    Regs[7] = 0x77777777;
    for (int i = 8; i < 15; i++) Regs[i] = 0x1000u * uint32_t(i);
    Harness_Call(zt3_sym::ClipSegmentToNearPlane.addr);
    const Pt got{int16_t(Regs[0]), int16_t(Regs[1])};
    const Pt model = RefNearPlane(c.b, c.f);
    if (c.want == Pt{}) c.want = model;
    EXPECT_EQ(got, c.want) << c.b[0] << "," << c.b[1] << "," << c.b[2];
    EXPECT_EQ(model, c.want) << "model";
    EXPECT_EQ(Regs[6], 0x66666666u);
    EXPECT_EQ(Regs[7], 0x77777777u);
    for (int i = 8; i < 15; i++) EXPECT_EQ(Regs[i], 0x1000u * uint32_t(i));
  }
}

class BezierSteps : public Poly {
 protected:
  uint32_t area = 0;
  void Setup(const int (&x)[4], const int (&y)[4]) {
    for (int i = 0; i < 4; i++) Regs[2 * i] = uint32_t(x[i]), Regs[2 * i + 1] = uint32_t(y[i]);
    for (int i = 8; i < 15; i++) Regs[i] = 0x1000u * uint32_t(i);
    // The routine fills a 50-byte area that starts at a7 itself, so a7 is lowered first. Anything
    // pushed during the call goes below the area and cannot overwrite it.
    Regs[15] = kStackTop - 50;
    area = Regs[15];
    Harness_Call(zt3_sym::SetupBezierSteps.addr);
    EXPECT_EQ(Regs[15], area);
    for (int i = 8; i < 15; i++) EXPECT_EQ(Regs[i], 0x1000u * uint32_t(i));
  }
  // Byte offsets in the area: control points 1 to 3 at 0, second differences at 12, the position
  // at 20, first differences at 28, third differences at 36, then words for steps left at 44,
  // shift at 46 and size at 48. Each long field holds x, then y.
  int32_t L(int off) { return MemReadLong(area + uint32_t(off)); }
  int W(int off) { return int16_t(MemReadWord(area + uint32_t(off))); }
};

// Except in the wrapping row, the sizes agree with summing, per axis, the distances from the first
// point to the other three and quartering each sum: 0, 30, 60, 90 gives (30 + 60 + 90) / 4 = 45.
// Sizes 3 and 4, and 29 and 30, sit on either side of a change in step count; steps are 2^(16 -
// shift).
TEST_F(BezierSteps, DifferencesAndStepCounts) {
  struct Case {
    int x[4], y[4];
    int size, stepsLeft, shift;
    int32_t d1[2], d2[2], d3[2];  // {0, 0, 0...} = take the model's
  } cases[] = {
      {{0, 0, 100, 100}, {0, 100, 100, 0}, 100, 15, 12, {73600, 1152000}, {134400, -153600}, {-19200, 0}},
      {{10, 11, 12, 12}, {10, 10, 11, 12}, 1, 3, 14, {}, {}, {}},
      {{0, 30, 60, 90}, {0, 0, 0, 0}, 45, 15, 12, {368640, 0}, {0, 0}, {0, 0}},
      {{0, 0, 0, 12}, {0, 0, 0, 0}, 3, 3, 14, {}, {}, {}},
      {{0, 0, 0, 16}, {0, 0, 0, 0}, 4, 7, 13, {}, {}, {}},
      {{0, 0, 0, 116}, {0, 0, 0, 0}, 29, 7, 13, {}, {}, {}},
      {{0, 0, 0, 120}, {0, 0, 0, 0}, 30, 15, 12, {}, {}, {}},
      {{0, 0, 0, 20000}, {0, 0, 0, 19996}, 9999, 15, 12, {}, {}, {}},
      {{-12000, -12000, -12000, 20000}, {0, 0, 0, 32}, 8008, 15, 12, {}, {}, {}},
      {{-20000, 10000, 10000, 10000}, {0, 0, 0, 10000}, 25000, 31, 11, {}, {}, {}},
      {{-30000, -30000, -30000, -30000}, {-4000, 30000, -4000, 30000}, 33384, 31, 11, {}, {}, {}},  // sums wrap
  };
  for (const Case& c : cases) {
    Setup(c.x, c.y);
    SCOPED_TRACE(::testing::Message() << c.x[0] << "," << c.y[0] << " .. " << c.x[3] << "," << c.y[3]);
    const BezierRef r = RefBezier(c.x, c.y);
    EXPECT_EQ(r.size, c.size) << "model";
    // W sign-extends, so a size above 32767 such as 33384 has to be turned back to unsigned.
    EXPECT_EQ(uint16_t(W(48)), c.size);
    EXPECT_EQ(W(44), c.stepsLeft);
    EXPECT_EQ(W(46), c.shift);
    EXPECT_EQ(r.steps, c.stepsLeft + 1) << "model";
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(W(2 * i * 2), c.x[i + 1]) << "saved point " << i + 1;
      EXPECT_EQ(W(2 * i * 2 + 2), c.y[i + 1]);
    }
    for (int k = 0; k < 2; k++) {
      EXPECT_EQ(L(20 + 4 * k), int32_t(uint32_t(uint16_t(k ? c.y[0] : c.x[0])) << 16));
      // Differences are in 1/65536 pixel. For x = 0, 0, 100, 100 the cubic is 300t^2 - 200t^3; at
      // t = 1/16 that is 76800 - 3200 = 73600.
      EXPECT_EQ(L(28 + 4 * k), r.d1[k]) << "first difference " << k;
      EXPECT_EQ(L(12 + 4 * k), r.d2[k]) << "second difference " << k;
      EXPECT_EQ(L(36 + 4 * k), r.d3[k]) << "third difference " << k;
      // Only d1 is tested for "not given", since a straight line with even spacing truly has zero
      // second and third differences.
      if (c.d1[0] || c.d1[1]) {
        EXPECT_EQ(r.d1[k], c.d1[k]);
        EXPECT_EQ(r.d2[k], c.d2[k]);
        EXPECT_EQ(r.d3[k], c.d3[k]);
      }
    }
  }
}

// Where no coefficient wraps the walk passes the curve's points at t = i / n exactly and
// ends on the last control point.
TEST_F(BezierSteps, TheWalkFollowsTheCurveAndEndsOnTheLastPoint) {
  {
    const int x[4] = {0, 0, 100, 100}, y[4] = {0, 100, 100, 0};
    const std::vector<Pt> pts = RefBezierPoints(x, y);
    EXPECT_EQ(pts[8], (Pt{50, 75}));
    EXPECT_EQ(pts.back(), (Pt{100, 0}));
  }
  {
    const int x[4] = {10, 11, 12, 12}, y[4] = {10, 10, 11, 12};
    // Fractions are dropped: at t = 1/4 the curve is at (10.73, 10.17), listed as (10, 10). The
    // start point is included, so four steps give five points.
    EXPECT_EQ(RefBezierPoints(x, y), (std::vector<Pt>{{10, 10}, {10, 10}, {11, 10}, {11, 11}, {12, 12}}));
  }
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> C(-2000, 2000);
  for (int round = 0; round < 100; round++) {
    int x[4], y[4];
    for (int i = 0; i < 4; i++) x[i] = C(rng), y[i] = C(rng);
    Setup(x, y);
    // The walk starts from what the routine stored, not from the model, so errors in any field
    // show up as a wrong point.
    BezierRef b{};
    b.steps = W(44) + 1;
    for (int k = 0; k < 2; k++)
      b.p[k] = L(20 + 4 * k), b.d1[k] = L(28 + 4 * k), b.d2[k] = L(12 + 4 * k), b.d3[k] = L(36 + 4 * k);
    for (int i = 1; i <= b.steps; i++) {
      // Each value must take the old value of the next: position first, then d1, then d2. Updating
      // d2 or d1 earlier would shift the whole curve.
      for (int k = 0; k < 2; k++) b.p[k] += b.d1[k], b.d1[k] += b.d2[k], b.d2[k] += b.d3[k];
      const double t = double(i) / b.steps, u = 1 - t;
      for (int k = 0; k < 2; k++) {
        const int* v = k ? y : x;
        const double want = u * u * u * v[0] + 3 * u * u * t * v[1] + 3 * u * t * t * v[2] + t * t * t * v[3];
        // Exact equality of doubles holds because the step count is a power of two, so t, u and
        // their products with these small coordinates need no rounding.
        ASSERT_EQ(double(b.p[k]) / 65536.0, want) << "step " << i << " axis " << k;
      }
    }
    EXPECT_EQ(b.p[0], x[3] * 65536);
    EXPECT_EQ(b.p[1], y[3] * 65536);
  }
}

}  // namespace
}  // namespace pt
