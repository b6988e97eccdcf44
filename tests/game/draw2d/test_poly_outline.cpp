// Bezier outlines: chords of the curve drawn as lines, clipped to the view.
#include <random>

#include "line_model.h"
#include "poly_fixture.h"

namespace pt {
namespace {

// A one-pixel line as the line drawer draws it.
void ModelLine(std::vector<uint8_t>& img, Pt a, Pt b, int colour) {
  for (const LineRun& r : LineRuns(a.x, a.y, b.x, b.y))
    for (int i = 0; i < r.n; i++) img[size_t(r.line * 320 + r.x + i)] = uint8_t(colour);
}

bool InView(Pt p) {
  return uint16_t(p.x) < 320 && uint16_t(p.y) < 168;
}
Pt Clamp(Pt p) {
  return {std::clamp(p.x, 0, 319), std::clamp(p.y, 0, 167)};
}

std::vector<uint8_t> ModelOutline(const int (&x)[4], const int (&y)[4], int colour) {
  std::vector<uint8_t> img(320 * 200, 0);
  const std::vector<Pt> pts = RefBezierPoints(x, y);
  for (size_t i = 0; i + 1 < pts.size(); i++) {
    const Pt a{int16_t(pts[i].x), int16_t(pts[i].y)}, b{int16_t(pts[i + 1].x), int16_t(pts[i + 1].y)};
    if (InView(a) && InView(b))
      ModelLine(img, a, b, colour);
    else if (InView(a))
      ModelLine(img, a, Clamp(RefClipLine(b, a)), colour);
    else if (InView(b))
      ModelLine(img, Clamp(RefClipLine(a, b)), b, colour);
  }
  return img;
}

// The line model against the line drawer's worked examples (line: first pixel + width).
TEST(OutlineModel, LinesDrawTheDocumentedPixels) {
  struct Case {
    Pt a, b;
    std::vector<std::array<int, 3>> runs;
  } cases[] = {
      {{0, 0}, {10, 3}, {{0, 0, 2}, {1, 2, 4}, {2, 6, 3}, {3, 9, 1}}},
      {{10, 3}, {0, 0}, {{3, 8, 2}, {2, 4, 4}, {1, 1, 3}, {0, 0, 1}}},
      {{0, 0}, {3, 10}, {{0, 0, 1}, {1, 0, 1}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}, {5, 1, 1}, {6, 2, 1}, {7, 2, 1}, {8, 2, 1}, {9, 3, 1}}},
      {{0, 0}, {4, 4}, {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1}}},
      {{0, 0}, {5, 0}, {{0, 0, 5}}},
      {{5, 0}, {0, 0}, {{0, 0, 5}}},
      {{0, 4}, {0, 0}, {{4, 0, 1}, {3, 0, 1}, {2, 0, 1}, {1, 0, 1}}},
      {{7, 7}, {7, 7}, {}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> got(320 * 200, 0), want(320 * 200, 0);
    ModelLine(got, c.a, c.b, 1);
    for (auto [y, x, n] : c.runs)
      for (int i = 0; i < n; i++) want[size_t(y * 320 + x + i)] = 1;
    ExpectSameImage(want, got);
  }
}

class Outline : public Poly {
 protected:
  void Draw(const int (&x)[4], const int (&y)[4], int colourIndex) {
    for (int i = 0; i < 4; i++) Regs[2 * i] = uint32_t(x[i]), Regs[2 * i + 1] = uint32_t(y[i]);
    Regs[8] = uint32_t(colourIndex * 4);
    Regs[9] = 0xA1A1A1A1;
    Regs[15] = kStackTop;
    Harness_Call(zt3_sym::DrawBezierOutline.addr);
    EXPECT_EQ(Regs[15], kStackTop);
    EXPECT_EQ(Regs[9], 0xA1A1A1A1u);
    EXPECT_EQ(Regs[8], zt3_sym::SpanHandlerTable.addr);
    EXPECT_EQ(MemReadWord(zt3_sym::spanColour.addr), colourIndex * 4);
  }
};

TEST_F(Outline, ACurveInsideTheViewIsAChainOfLines) {
  const int x[4] = {20, 60, 260, 300}, y[4] = {150, 10, 10, 150};
  Draw(x, y, 11);
  ExpectSameImage(ModelOutline(x, y, 11), canvas);
  EXPECT_GT(spans.size(), 30u);
  // The chords join: each line of the curve's span of rows is reached.
  for (int row = 46; row < 150; row++) {  // the curve tops out at row 45
    bool any = false;
    for (int px = 0; px < 320; px++) any |= canvas[size_t(row * 320 + px)] != 0;
    EXPECT_TRUE(any) << row;
  }
}

TEST_F(Outline, ChordsLeavingTheViewAreClippedAndThoseWhollyOutsideLeftOut) {
  const int x[4] = {50, -3000, 3000, 270}, y[4] = {100, -2000, -2500, 120};
  Draw(x, y, 12);
  ExpectSameImage(ModelOutline(x, y, 12), canvas);
  for (const Span& s : spans) EXPECT_LT(s.line, 168);
  // The curve leaves through the left or top border and comes back: both arcs reach it.
  int leftArc = 0, rightArc = 0;
  for (int px = 0; px < 320; px++)
    if (canvas[size_t(px)]) (px < 160 ? leftArc : rightArc)++;
  for (int row = 0; row < 168; row++) {
    if (canvas[size_t(row * 320)]) leftArc++;
    if (canvas[size_t(row * 320 + 319)]) rightArc++;
  }
  EXPECT_GT(leftArc, 0);
  EXPECT_GT(rightArc, 0);
}

TEST_F(Outline, RandomCurvesStayInTheView) {
  std::mt19937 rng(21);
  std::uniform_int_distribution<int> X(-900, 1200), Y(-700, 900);
  for (int round = 0; round < 80; round++) {
    InstallRecorders();
    int x[4], y[4];
    for (int i = 0; i < 4; i++) x[i] = X(rng), y[i] = Y(rng);
    Draw(x, y, 3);
    ASSERT_EQ(badSpans, 0);
    for (const Span& s : spans) ASSERT_LT(s.line, 168);
    ExpectSameImage(ModelOutline(x, y, 3), canvas);
  }
}

// The view clipper can leave an end that lay far out one pixel past the border; the outline
// brings it back onto the border. Curves whose chords meet that case are searched for with
// the model, then drawn.
TEST_F(Outline, ClippedEndsThatOvershootTheBorderAreBroughtBack) {
  std::mt19937 rng(8);
  std::uniform_int_distribution<int> In(0, 167), Far(-16000, 16000);
  int found = 0;
  for (int round = 0; round < 400000 && found < 3; round++) {
    int x[4] = {In(rng) * 319 / 167, Far(rng), Far(rng), In(rng) * 319 / 167};
    int y[4] = {In(rng), Far(rng), Far(rng), In(rng)};
    const std::vector<Pt> pts = RefBezierPoints(x, y);
    bool overshoots = false;
    for (size_t i = 0; i + 1 < pts.size(); i++) {
      const Pt a = pts[i], b = pts[i + 1];
      if (InView(a) == InView(b)) continue;
      const Pt c = InView(a) ? RefClipLine(b, a) : RefClipLine(a, b);
      overshoots |= !(c == Clamp(c));
    }
    if (!overshoots) continue;
    found++;
    InstallRecorders();
    Draw(x, y, 9);
    ASSERT_EQ(badSpans, 0);
    for (const Span& s : spans) ASSERT_LT(s.line, 168);
    ExpectSameImage(ModelOutline(x, y, 9), canvas);
  }
  EXPECT_GT(found, 0);
}

}  // namespace
}  // namespace pt
