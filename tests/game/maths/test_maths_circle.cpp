// Circles in view space turned into eight projected Bezier points.
#include <algorithm>

#include "maths_fixture.h"

namespace kt {
namespace {

constexpr uint32_t kArea = 0xF0000 - 104;  // the caller's a7 after reserving the area

struct Circle {
  int32_t centre[3];
  int16_t normal[3];
  int16_t radius;
};

struct Outline {
  int16_t v[3], w[3];
  bool ok;
  int written;  // outline points written, in the order the routine writes them
  int16_t points[8][2];
};

// Screen point as ProjectToScreen gives it, from the routine already tested on its own.
class Circles : public Maths {
 protected:
  std::pair<int16_t, int16_t> Screen(int32_t x, int32_t y, int32_t z) {
    Regs[0] = uint32_t(x), Regs[1] = uint32_t(y), Regs[2] = uint32_t(z);
    Harness_Call(Entry(12));
    return {Wd(Regs[0]), Wd(Regs[1])};
  }
  // The tail as defined: rim points -+ V, handles -+ W, projected in the routine's order.
  Outline Tail(const Circle& c, const int16_t v[3], const int16_t w[3]) {
    Outline o{};
    for (int i = 0; i < 3; i++) o.v[i] = v[i], o.w[i] = w[i];
    int32_t a[3], b[3];
    for (int i = 0; i < 3; i++) a[i] = c.centre[i] + v[i], b[i] = c.centre[i] - v[i];
    struct {
      const int32_t* base;
      int sign;
      int point, also;
    } order[] = {{a, 0, 4, 0}, {a, 1, 1, -1}, {a, -1, 5, -1},
                 {b, 0, 7, 3}, {b, 1, 2, -1}, {b, -1, 6, -1}};
    o.ok = true;
    for (const auto& s : order) {
      int32_t p[3];
      for (int i = 0; i < 3; i++) p[i] = s.base[i] + s.sign * w[i];
      if (p[2] < 64) {
        o.ok = false;
        return o;
      }
      const auto sp = Screen(p[0], p[1], p[2]);
      o.points[s.point][0] = sp.first, o.points[s.point][1] = sp.second;
      o.written |= 1 << s.point;
      if (s.also >= 0) {
        o.points[s.also][0] = sp.first, o.points[s.also][1] = sp.second;
        o.written |= 1 << s.also;
      }
    }
    return o;
  }
  Outline FaceOnRef(const Circle& c) {
    const int16_t v[3] = {c.radius, 0, 0};
    // 4r / 3, held inside a word for radii above 24575.
    const uint32_t h = (uint32_t(uint16_t(c.radius)) * 43690u * 2) >> 16;
    const int16_t w[3] = {0, int16_t(std::min<uint32_t>(h, 0x7FFF)), 0};
    return Tail(c, v, w);
  }
  Outline OutlineRef(const Circle& c) {
    const int nx = c.normal[0], ny = c.normal[1], nz = c.normal[2];
    const uint32_t q = uint32_t(nx * nx + ny * ny);
    if (q < 40000) return FaceOnRef(c);
    Regs[0] = q;
    Harness_Call(Entry(0));
    const int L = uint16_t(Regs[0]);
    const int16_t px = int16_t((int32_t(nx) * 65536 + (nx < 0 ? 0xFFFF : 0)) / 4 / L);
    const int16_t py = int16_t((int32_t(ny) * 65536 + (ny < 0 ? 0xFFFF : 0)) / 4 / L);
    const int16_t r2 = int16_t(2 * c.radius);
    const int16_t v[3] = {int16_t(-Q15(py, r2)), Q15(px, r2), 0};
    const int16_t h = int16_t((uint32_t(uint16_t(r2)) * 21845u * 2) >> 16);
    const int16_t w[3] = {Q15(int16_t(nx * nz / L), h), Q15(int16_t(ny * nz / L), h),
                          Q15(int16_t(-L), h)};
    return Tail(c, v, w);
  }
  Outline FromNormalRef(const Circle& c) {
    int s = 0;
    auto grow = [&](int32_t v) {
      uint32_t m = (v < 0 ? uint32_t(-int64_t(v)) : uint32_t(v)) >> s;
      while (m >= 16384) s++, m >>= 1;
    };
    grow(c.centre[2]), grow(c.centre[0]), grow(c.centre[1]);
    int16_t Q[3];
    for (int i = 0; i < 3; i++) Q[i] = int16_t(Asr(c.centre[i], s));
    const int n0 = c.normal[0], n1 = c.normal[1], n2 = c.normal[2];
    auto hi2 = [](int32_t diff) { return int16_t(uint32_t(diff * 2) >> 16); };
    const int16_t A[3] = {hi2(Q[1] * n2 - n1 * Q[2]), hi2(Q[2] * n0 - n2 * Q[0]),
                          hi2(Q[0] * n1 - n0 * Q[1])};
    const uint16_t ayLow = uint16_t(uint32_t((Q[2] * n0 - n2 * Q[0]) * 2));
    Regs[0] = uint16_t(A[0]), Regs[1] = uint16_t(A[1]), Regs[2] = uint16_t(A[2]);
    Harness_Call(Entry(1));
    if (Regs[0] == 0) return FaceOnRef(c);
    const int L = uint16_t(Regs[0]);
    const int32_t dividend = int32_t(uint32_t(uint16_t(c.radius)) << 16 | ayLow) >> 1;
    const int32_t f = dividend / L;
    if (f < -32768 || f > 32767) return FaceOnRef(c);
    const int16_t v[3] = {Q15(A[0], int16_t(f)), Q15(A[1], int16_t(f)), Q15(A[2], int16_t(f))};
    const int16_t X[3] = {hi2(n1 * v[2] - v[1] * n2), hi2(n2 * v[0] - v[2] * n0),
                          hi2(n0 * v[1] - v[0] * n1)};
    int16_t w[3];
    for (int i = 0; i < 3; i++) {
      const int held = std::clamp<int>(X[i], -24575, 24575);  // the handle stays a word
      w[i] = int16_t(uint32_t(held * -21846 * 4) >> 16);
    }
    return Tail(c, v, w);
  }
  // Calls the routine with the area reserved, filled with a pattern beforehand.
  Outline Run(int routine, const Circle& c) {
    for (uint32_t a = kArea; a < kArea + 104; a += 2) MemWriteWord(a, 0x5A5A);
    Scribble({D0, D1, D2, D3, D4, D5, D6});
    for (int i = 0; i < 3; i++) Regs[i] = uint32_t(c.centre[i]);
    for (int i = 0; i < 3; i++) Regs[3 + i] = uint32_t(int32_t(c.normal[i]));
    Regs[6] = 0xABCD0000u | uint16_t(c.radius);
    Regs[15] = kArea;
    const uint32_t addr = routine == 0 ? zt3_sym::ProjectCircleOutline.addr
                                       : zt3_sym::ProjectCircleOutlineFromNormal.addr;
    CallKeeping(addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7}));
    Outline o{};
    o.ok = Regs[0] == 1;
    EXPECT_TRUE(Regs[0] == 0 || Regs[0] == 1) << Regs[0];
    EXPECT_EQ(nZ == 0, !o.ok) << "Z tells the caller";
    for (int i = 0; i < 3; i++) {
      o.v[i] = int16_t(AbsW(kArea + 20 + 2 * i));
      o.w[i] = int16_t(AbsW(kArea + 50 + 2 * i));
      EXPECT_EQ(int32_t(AbsL(kArea + 8 + 4 * i)), c.centre[i]);
      EXPECT_EQ(int16_t(AbsW(kArea + 2 * i)), c.normal[i]);
    }
    for (int p = 0; p < 8; p++) {
      o.points[p][0] = int16_t(AbsW(kArea + 72 + 4 * p));
      o.points[p][1] = int16_t(AbsW(kArea + 74 + 4 * p));
      if (AbsL(kArea + 72 + 4 * p) != 0x5A5A5A5Au) o.written |= 1 << p;
    }
    return o;
  }
  void ExpectSame(const Outline& got, const Outline& want, const char* what) {
    EXPECT_EQ(got.ok, want.ok) << what;
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(got.v[i], want.v[i]) << what << " V " << i;
      EXPECT_EQ(got.w[i], want.w[i]) << what << " W " << i;
    }
    EXPECT_EQ(got.written, want.written) << what;
    for (int p = 0; p < 8; p++)
      if (want.written & (1 << p)) {
        EXPECT_EQ(got.points[p][0], want.points[p][0]) << what << " point " << p;
        EXPECT_EQ(got.points[p][1], want.points[p][1]) << what << " point " << p;
      }
  }
};

TEST_F(Circles, FaceOnCirclesTakeTheAxesOfTheView) {
  for (int routine : {0, 1}) {
    const Circle c = {{100, -50, 2000}, {0, 0, 32767}, 300};
    const Outline o = Run(routine, c);
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.v[0], 300);
    EXPECT_EQ(o.v[1], 0);
    EXPECT_EQ(o.w[1], 399);
    EXPECT_EQ(o.written, 0xFF);
    ExpectSame(o, FaceOnRef(c), "radius 300");
    EXPECT_EQ(AbsL(kArea + 26), uint32_t(400)) << "rim point A";
    EXPECT_EQ(AbsL(kArea + 38), uint32_t(-200)) << "rim point B";
    const Outline small = Run(routine, {{0, 0, 500}, {0, 0, 32767}, 3});
    EXPECT_EQ(small.v[0], 3);
    EXPECT_EQ(small.w[1], 3);
  }
  // Within about 0.35 degrees of the z axis: still face-on.
  const Circle tilted = {{0, 0, 1000}, {150, 130, 32766}, 100};
  ExpectSame(Run(0, tilted), FaceOnRef(tilted), "nx^2 + ny^2 below 40000");
}

TEST_F(Circles, ACircleWithAPointTooNearIsGivenUp) {
  // Face-on at z = 63: the first projection fails, nothing is written.
  for (int routine : {0, 1}) {
    const Outline o = Run(routine, {{0, 0, 63}, {0, 0, 32767}, 50});
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(Regs[0], 0u);
    EXPECT_EQ(o.written, 0);
    EXPECT_EQ(Regs[15], kArea) << "back at the area, as after a normal return";
  }
  // Edge-on near the viewer: the rim points lie in front, the handles reach behind.
  const Circle edge = {{0, 0, 120}, {32767, 0, 0}, 100};
  const Outline o = Run(0, edge);
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.written, 0x11) << "points 0 and 4 only";
  EXPECT_EQ(Regs[15], kArea);
  ExpectSame(o, OutlineRef(edge), "edge-on");
}

TEST_F(Circles, TheOutlineLiesOnTheCircle) {
  for (int i = 0; i < 300; i++) {
    // A unit normal in any direction, a centre well in front.
    const double th = Between(0, 6283) / 1000.0, ph = Between(0, 3141) / 1000.0;
    Circle c;
    c.normal[0] = int16_t(std::lround(32767 * std::sin(ph) * std::cos(th)));
    c.normal[1] = int16_t(std::lround(32767 * std::sin(ph) * std::sin(th)));
    c.normal[2] = int16_t(std::lround(32767 * std::cos(ph)));
    c.radius = int16_t(Between(10, 16383));
    c.centre[0] = Between(-100000, 100000), c.centre[1] = Between(-100000, 100000);
    c.centre[2] = Between(3 * c.radius + 64, 400000);
    for (int routine : {0, 1}) {
      const Outline got = Run(routine, c);
      ExpectSame(got, routine == 0 ? OutlineRef(c) : FromNormalRef(c),
                 routine == 0 ? "outline" : "from normal");
      if (::testing::Test::HasFailure()) return;
      // V in the plane with length r, W across it with length 4r / 3.
      double v[3], w[3], n[3], vn = 0, wn = 0, vw = 0, vl = 0, wl = 0;
      for (int k = 0; k < 3; k++) {
        v[k] = got.v[k], w[k] = got.w[k], n[k] = c.normal[k] / 32767.0;
        vn += v[k] * n[k], wn += w[k] * n[k], vw += v[k] * w[k];
        vl += v[k] * v[k], wl += w[k] * w[k];
      }
      vl = std::sqrt(vl), wl = std::sqrt(wl);
      const bool faceOn = got.v[1] == 0 && got.v[2] == 0 && got.w[0] == 0 && got.w[2] == 0;
      if (faceOn) continue;
      ASSERT_NEAR(vl, c.radius, 0.01 * c.radius + 2) << routine;
      ASSERT_NEAR(wl, c.radius * 4.0 / 3, 0.01 * c.radius + 2) << routine;
      ASSERT_NEAR(vn / vl, 0, 0.01) << routine;
      ASSERT_NEAR(wn / wl, 0, 0.01) << routine;
      ASSERT_NEAR(vw / (vl * wl), 0, 0.01) << routine;
      if (routine == 1) {
        // Across the line of sight to the centre, too.
        double vq = 0, q = 0;
        for (int k = 0; k < 3; k++) vq += v[k] * c.centre[k], q += double(c.centre[k]) * c.centre[k];
        ASSERT_NEAR(vq / (vl * std::sqrt(q)), 0, 0.01);
      }
    }
  }
}

TEST_F(Circles, FromNormalFallsBackToFaceOn) {
  // The centre on the normal's line: the cross product has no length.
  const Circle onLine = {{0, 0, 1000}, {0, 0, 32767}, 200};
  const Outline o = Run(1, onLine);
  EXPECT_TRUE(o.ok);
  EXPECT_EQ(o.v[0], 200);
  EXPECT_EQ(o.w[1], 266);
  ExpectSame(o, FaceOnRef(onLine), "on the line");
  // A cross product far too short against the radius: the quotient does not fit a word.
  const Circle shortCross = {{3, 0, 20000}, {0, 0, 32767}, 30000};
  const Outline s = Run(1, shortCross);
  EXPECT_EQ(s.v[0], 30000);
  EXPECT_EQ(s.v[1], 0);
  ExpectSame(s, FaceOnRef(shortCross), "short cross product");
  EXPECT_EQ(s.w[1], 0x7FFF) << "4r / 3 = 40000 held inside the word, not wrapped";
  // Large radii off the axis: every handle word keeps the side 4r / 3 points to.
  for (int16_t r : {24575, 24576, 28000, 32767}) {
    const Circle big = {{50000, -30000, 200000}, {0, 23170, 23170}, r};
    const Outline o = Run(1, big);
    ExpectSame(o, FromNormalRef(big), "large radius");
    double wl = 0;
    for (int k = 0; k < 3; k++) wl += double(o.w[k]) * o.w[k];
    EXPECT_GT(std::sqrt(wl), 0.9 * std::min(4.0 * r / 3, 32767.0)) << r;
    EXPECT_LT(std::sqrt(wl), 1.01 * 4.0 * r / 3) << r;
  }
  // A centre of -2^31 in x, with z small: its size 2^31 needs the full shift of 18.
  const Circle far = {{INT32_MIN, 5, 1000}, {0, 32767, 0}, 1000};
  ExpectSame(Run(1, far), FromNormalRef(far), "far centre");
}

}  // namespace
}  // namespace kt
