// The triangle and quad fillers, against the edge rule computed here independently (16.16
// edges, half-pixel start, side decisions per band), on the listed cases, on random shapes on
// the screen, and on shapes partly or wholly off it (drawn clipped to the buffer).
#include <random>

#include "draw_fixture.h"

namespace kt {
namespace {

// ---- The reference rasteriser ----------------------------------------------------------------

struct Pt {
  int x, y;
};
struct Edge {
  int32_t X = 0, S = 0;
};

void Setup(Pt a, Pt b, Edge& e) {
  const int dx = int16_t(b.x - a.x), dy = int16_t(b.y - a.y);
  if (dy == 0) {  // no lines: a side-test value, and the corner's own x
    e.S = int32_t(uint32_t(dx) << 16 | (dx < 0 ? 0xFFFF : 0));
    e.X = int32_t(uint32_t(a.x) << 16) + 32768;
    return;
  }
  int32_t q = (dx * 256) / dy;
  if (q < -32768 || q > 32767) q = (((dx * 256) >> 2) / dy) * 4;
  e.X = int32_t(uint32_t(a.x) << 16) + 32768 - q * 128;
  e.S = q * 256;
}

struct RefFiller {
  std::vector<Span> out;  // unclipped spans, pixel counts (wider than the screen too: the
                          // filler clips those instead of dropping them)
  int line = 0;
  Edge A, B;
  bool bRight = false;
  void First() {
    bRight = B.S > A.S;
    A.X += bRight ? -32768 : 32768;
    B.X += bRight ? 32768 : -32768;
  }
  void Later(Edge& n) {
    bRight = B.X > A.X;
    const bool nRight = (&n == &B) == bRight;
    n.X += nRight ? 32768 : -32768;
  }
  void Band(int m) {
    if (int16_t(m - 1) < 0) return;
    Edge& L = bRight ? A : B;
    Edge& R = bRight ? B : A;
    for (int i = 0; i < m; i++, line++) {
      L.X += L.S;
      R.X += R.S;
      const int x = int16_t(uint32_t(L.X) >> 16);
      const int w = int16_t((int16_t(uint32_t(R.X) >> 16)) - x);
      if (w >= 0) out.push_back({line, x, w == 0 ? 1 : w, 0x3C, 0});
    }
  }
};

std::vector<Span> RefTriangle(Pt p0, Pt p1, Pt p2) {
  if (p0.y > p1.y) std::swap(p0, p1);
  if (p0.y > p2.y) std::swap(p0, p2);
  if (p1.y > p2.y) std::swap(p1, p2);
  RefFiller f;
  f.line = p0.y;
  Setup(p0, p1, f.A);
  Setup(p0, p2, f.B);
  f.First();
  f.Band(p1.y - p0.y);
  Setup(p1, p2, f.A);
  f.Later(f.A);
  f.Band(p2.y - p1.y);
  return f.out;
}

std::vector<Span> RefQuad(Pt c[4]) {
  Pt p[4] = {c[0], c[1], c[2], c[3]};
  while (p[0].y > p[1].y || p[0].y > p[2].y || p[0].y > p[3].y) {
    Pt q[4] = {p[1], p[3], p[0], p[2]};
    std::copy(q, q + 4, p);
  }
  RefFiller f;
  f.line = p[0].y;
  Setup(p[0], p[1], f.A);
  Setup(p[0], p[2], f.B);
  f.First();
  auto newA = [&](int a, int b) { Setup(p[a], p[b], f.A), f.Later(f.A); };
  auto newB = [&](int a, int b) { Setup(p[a], p[b], f.B), f.Later(f.B); };
  const int y0 = p[0].y, y1 = p[1].y, y2 = p[2].y, y3 = p[3].y;
  if (y2 <= y1 && y3 <= y1) {
    f.Band(y2 - y0), newB(2, 3), f.Band(y3 - y2), newB(3, 1), f.Band(y1 - y3);
  } else if (y2 <= y1) {
    f.Band(y2 - y0), newB(2, 3), f.Band(y1 - y2), newA(1, 3), f.Band(y3 - y1);
  } else if (y3 <= y2) {
    f.Band(y1 - y0), newA(1, 3), f.Band(y3 - y1), newA(3, 2), f.Band(y2 - y3);
  } else {
    f.Band(y1 - y0), newA(1, 3), f.Band(y2 - y1), newB(2, 3), f.Band(y3 - y2);
  }
  return f.out;
}

// What of the reference's spans lies in the buffer.
Canvas Clipped(const std::vector<Span>& ref) {
  Canvas c;
  for (const Span& s : ref)
    for (int k = 0; k < s.n; k++) c.Set(s.x + k, s.line);
  return c;
}

class Fillers : public Draw {
 protected:
  std::vector<Span> Triangle(Pt a, Pt b, Pt c, int colour = 0x3C) {
    spans.clear();
    Run(zt3_sym::FillTriangle.addr, {a.x, a.y, b.x, b.y, c.x, c.y}, colour);
    return spans;
  }
  std::vector<Span> Quad(Pt a, Pt b, Pt c, Pt d) {
    spans.clear();
    Run(zt3_sym::FillQuad.addr, {a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y});
    return spans;
  }
};

// ---- Listed cases ----------------------------------------------------------------------------

struct ShapeCase {
  const char* name;
  std::vector<Pt> corners;
  std::vector<Span> expect;
};

std::vector<Span> Column(int x0, int step, int lines) {
  std::vector<Span> v;
  for (int y = 0; y < lines; y++) v.push_back(S(y, x0 + step * y, 0));
  return v;
}

TEST_F(Fillers, TrianglesDrawTheListedSpans) {
  const ShapeCase cases[] = {
      {"flat top",
       {{0, 0}, {10, 0}, {5, 10}},
       {S(0, 0, 10), S(1, 0, 10), S(2, 1, 8), S(3, 1, 8), S(4, 2, 6), S(5, 2, 6), S(6, 3, 4),
        S(7, 3, 4), S(8, 4, 2), S(9, 4, 2)}},
      {"flat bottom",
       {{5, 0}, {0, 10}, {10, 10}},
       {S(0, 4, 2), S(1, 4, 2), S(2, 3, 4), S(3, 3, 4), S(4, 2, 6), S(5, 2, 6), S(6, 1, 8),
        S(7, 1, 8), S(8, 0, 10), S(9, 0, 10)}},
      {"right angle", {{0, 0}, {0, 4}, {4, 4}}, {S(0, 0, 1), S(1, 0, 2), S(2, 0, 3), S(3, 0, 4)}},
      {"three equal corners", {{7, 7}, {7, 7}, {7, 7}}, {}},
      {"all on one line", {{0, 5}, {50, 5}, {9, 5}}, {}},
      {"first and later bands disagree", {{0, 0}, {1, 0}, {100, 10}}, Column(6, 10, 10)},
      {"the same corners swapped", {{1, 0}, {0, 0}, {100, 10}}, Column(5, 10, 10)},
      {"two equal corners", {{0, 0}, {0, 0}, {4, 4}}, Column(0, 1, 4)},
      {"vertical line", {{5, 0}, {5, 4}, {5, 8}}, Column(5, 0, 8)},
      {"slope too steep for the first division", {{0, 0}, {300, 1}, {0, 2}}, {S(0, 0, 151), S(1, 0, 151)}},
  };
  for (const ShapeCase& c : cases) {
    EXPECT_EQ(Triangle(c.corners[0], c.corners[1], c.corners[2]), c.expect) << c.name;
    EXPECT_EQ(outside, 0) << c.name;
  }
}

TEST_F(Fillers, QuadsDrawTheListedSpans) {
  const std::vector<Span> square = {S(0, 0, 5), S(1, 0, 5), S(2, 0, 5), S(3, 0, 5)};
  const ShapeCase cases[] = {
      {"square", {{0, 0}, {4, 0}, {0, 4}, {4, 4}}, square},
      {"square from the bottom corners", {{0, 4}, {4, 4}, {0, 0}, {4, 0}}, square},
      {"diamond",
       {{4, 0}, {8, 4}, {0, 4}, {4, 8}},
       {S(0, 3, 2), S(1, 2, 4), S(2, 1, 6), S(3, 0, 8), S(4, 0, 8), S(5, 1, 6), S(6, 2, 4),
        S(7, 3, 2)}},
  };
  for (const ShapeCase& c : cases) {
    EXPECT_EQ(Quad(c.corners[0], c.corners[1], c.corners[2], c.corners[3]), c.expect) << c.name;
    EXPECT_EQ(outside, 0) << c.name;
  }
}

// Each of the four orders of the lower corners takes its own bands; the same quad rotated
// through its outline lands in every case.
TEST_F(Fillers, QuadBandsFollowTheOrderOfTheLowerCorners) {
  const Pt shapes[][4] = {
      {{100, 10}, {180, 90}, {60, 40}, {120, 120}},  // y2 <= y1, y3 > y1
      {{100, 10}, {180, 150}, {60, 40}, {120, 120}},  // y2 <= y1, y3 <= y1
      {{100, 10}, {150, 30}, {40, 90}, {110, 60}},    // y2 > y1, y3 <= y2
      {{100, 10}, {150, 30}, {40, 60}, {110, 100}},   // y2 > y1, y3 > y2
  };
  for (const auto& q : shapes) {
    Pt c[4] = {q[0], q[1], q[2], q[3]};
    for (int turn = 0; turn < 4; turn++) {
      const std::vector<Span> ref = RefQuad(c);
      EXPECT_EQ(Quad(c[0], c[1], c[2], c[3]), ref) << "turn " << turn;
      ASSERT_FALSE(ref.empty());
      EXPECT_EQ(ref.front().line, std::min({c[0].y, c[1].y, c[2].y, c[3].y}));
      EXPECT_EQ(ref.back().line, std::max({c[0].y, c[1].y, c[2].y, c[3].y}) - 1);
      Pt n[4] = {c[1], c[3], c[0], c[2]};
      std::copy(n, n + 4, c);
    }
  }
}

// Three corners on the top line: the flat edge carried into the next band is compared by its
// X, which is its corner's, not what the caller left in a register.
TEST_F(Fillers, AFlatEdgeCarriedIntoALaterBandIsItsCornersX) {
  const Pt cases[][4] = {{{10, 20}, {30, 20}, {0, 20}, {20, 40}}, {{30, 20}, {0, 20}, {10, 20}, {25, 50}}};
  for (const auto& q : cases) {
    Pt c[4] = {q[0], q[1], q[2], q[3]};
    const std::vector<Span> ref = RefQuad(c);
    ASSERT_FALSE(ref.empty());
    for (uint32_t junk : {0x00000000u, 0x7FFF0000u, 0x80000000u, 0xFFFF0000u}) {
      spans.clear();
      for (int i = 0; i < 4; i++) Regs[2 * i] = junk | uint16_t(c[i].x), Regs[2 * i + 1] = junk | uint16_t(c[i].y);
      Regs[8] = 0x3C;
      Call(zt3_sym::FillQuad.addr);
      EXPECT_EQ(spans, ref) << std::hex << junk;
    }
  }
}

TEST_F(Fillers, ColourAndRegistersAsTheCallersNeedThem) {
  Regs[9] = 0x12345678;  // a1
  Run(zt3_sym::FillTriangle.addr, {10, 10, 20, 10, 15, 20}, 0x24);
  EXPECT_EQ(Regs[9], 0x12345678u);
  EXPECT_EQ(Regs[8], zt3_sym::SpanHandlerTable.addr);
  EXPECT_EQ(AbsW(zt3_sym::spanColour.addr), 0x24u);
  ASSERT_FALSE(spans.empty());
  for (const Span& s : spans) EXPECT_EQ(s.colour, 0x24);
  Regs[9] = 0x9ABCDEF0;
  spans.clear();
  Run(zt3_sym::FillQuad.addr, {10, 10, 20, 10, 10, 20, 20, 20}, 0x28);
  EXPECT_EQ(Regs[9], 0x9ABCDEF0u);
  EXPECT_EQ(Regs[8], zt3_sym::SpanHandlerTable.addr);
  EXPECT_EQ(Regs[15], 0xF0000u);
  for (const Span& s : spans) EXPECT_EQ(s.colour, 0x28);
}

TEST_F(Fillers, DrawIntoTheDrawingScreen) {
  MemWriteLong(0x38, int(kScreenB));
  Triangle({0, 190}, {319, 199}, {0, 199});
  ASSERT_FALSE(spans.empty());
  for (const Span& s : spans) EXPECT_EQ(s.screen, kScreenB);
  EXPECT_EQ(spans.back().line, 198);
}

// ---- Random shapes ---------------------------------------------------------------------------

// Four points in convex position, in strip order (outline 0, 1, 3, 2), or false.
bool ConvexStrip(std::mt19937& rng, int lo_x, int hi_x, int lo_y, int hi_y, Pt out[4]) {
  std::uniform_int_distribution<int> X(lo_x, hi_x), Y(lo_y, hi_y);
  Pt p[4];
  for (Pt& q : p) q = {X(rng), Y(rng)};
  // Sort by angle about the centre; convex when every turn has the same sign.
  double cx = 0, cy = 0;
  for (Pt& q : p) cx += q.x / 4.0, cy += q.y / 4.0;
  std::sort(p, p + 4, [&](Pt a, Pt b) {
    return std::atan2(a.y - cy, a.x - cx) < std::atan2(b.y - cy, b.x - cx);
  });
  int sign = 0;
  for (int i = 0; i < 4; i++) {
    const Pt a = p[i], b = p[(i + 1) % 4], c = p[(i + 2) % 4];
    const long cr = long(b.x - a.x) * (c.y - b.y) - long(b.y - a.y) * (c.x - b.x);
    if (cr == 0) return false;
    const int s = cr > 0 ? 1 : -1;
    if (sign && s != sign) return false;
    sign = s;
  }
  out[0] = p[0], out[1] = p[1], out[3] = p[2], out[2] = p[3];
  return true;
}

TEST_F(Fillers, RandomShapesOnTheScreenMatchTheEdgeRule) {
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int> X(0, 319), Y(0, 199), small(0, 12);
  for (int i = 0; i < 400; i++) {
    Pt a{X(rng), Y(rng)}, b{X(rng), Y(rng)}, c{X(rng), Y(rng)};
    if (i % 2) b = {std::min(319, a.x + small(rng)), std::min(199, a.y + small(rng))},
               c = {std::min(319, a.x + small(rng)), std::min(199, a.y + small(rng))};
    ASSERT_EQ(Triangle(a, b, c), RefTriangle(a, b, c))
        << i << ": " << a.x << "," << a.y << " " << b.x << "," << b.y << " " << c.x << "," << c.y;
  }
  int quads = 0;
  while (quads < 300) {
    Pt q[4];
    if (!ConvexStrip(rng, 0, 319, 0, 199, q)) continue;
    quads++;
    ASSERT_EQ(Quad(q[0], q[1], q[2], q[3]), RefQuad(q)) << quads;
  }
  EXPECT_EQ(outside, 0);
}

// Corners off the screen: only the part on the buffer is drawn, pixel for pixel the part of
// the unclipped shape that lies there, and nothing reaches outside.
TEST_F(Fillers, ShapesOffTheScreenAreClippedToTheBuffer) {
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> X(-600, 900), Y(-500, 700);
  for (int i = 0; i < 300; i++) {
    Pt a{X(rng), Y(rng)}, b{X(rng), Y(rng)}, c{X(rng), Y(rng)};
    Canvas got;
    got.Paint(Triangle(a, b, c));
    ASSERT_EQ(outside, 0) << i;
    ASSERT_TRUE(got.px == Clipped(RefTriangle(a, b, c)).px)
        << i << ": " << a.x << "," << a.y << " " << b.x << "," << b.y << " " << c.x << "," << c.y;
  }
  int quads = 0;
  while (quads < 200) {
    Pt q[4];
    if (!ConvexStrip(rng, -600, 900, -500, 700, q)) continue;
    quads++;
    Canvas got;
    got.Paint(Quad(q[0], q[1], q[2], q[3]));
    ASSERT_EQ(outside, 0) << quads;
    ASSERT_TRUE(got.px == Clipped(RefQuad(q)).px) << quads;
  }
}

TEST_F(Fillers, ShapesWhollyOffTheBufferDrawNothing) {
  const Pt tris[][3] = {{{-50, 10}, {-1, 60}, {-30, 90}}, {{320, 10}, {400, 60}, {330, 90}},
                        {{10, -90}, {300, -1}, {100, -40}}, {{10, 200}, {300, 201}, {100, 260}}};
  for (const auto& t : tris) {
    EXPECT_TRUE(Triangle(t[0], t[1], t[2]).empty());
    EXPECT_TRUE(Quad(t[0], t[1], t[2], {t[2].x, t[2].y + 5}).empty());
  }
  EXPECT_EQ(outside, 0);
  // Just inside each side: the corner pixels are drawn.
  EXPECT_EQ(Triangle({-50, 0}, {0, 0}, {0, 1}), std::vector<Span>{S(0, 0, 0)});
  EXPECT_EQ(Triangle({319, 199}, {400, 199}, {319, 200}), std::vector<Span>{S(199, 319, 0)});
}

TEST_F(Fillers, ExtremeCornersStayInsideTheBuffer) {
  const Pt far[][3] = {
      {{-32768, -32768}, {32767, 0}, {0, 32767}},
      {{160, -32000}, {161, 32000}, {-5, 100}},
      {{-1, 0}, {320, 0}, {160, 200}},
      {{0, 199}, {319, 199}, {160, 400}},
      {{32767, 100}, {-32768, 101}, {0, 102}},
  };
  for (const auto& t : far) {
    Triangle(t[0], t[1], t[2]);
    EXPECT_EQ(outside, 0);
    Quad(t[0], t[1], t[2], {t[2].x + 1, t[2].y + 1});
    EXPECT_EQ(outside, 0);
  }
  // A triangle as wide as the screen fills whole lines with the line handler's 320 pixels.
  Triangle({-100, 0}, {500, 0}, {200, 50});
  ASSERT_FALSE(spans.empty());
  EXPECT_EQ(spans.front(), S(0, 0, 320));
}

}  // namespace
}  // namespace kt
