// Lines: the listed cases, random lines against the run rule computed here, lines partly or
// wholly off the buffer (drawn clipped), and the entry that starts from a line address.
#include <random>

#include "draw_fixture.h"
#include "line_model.h"

namespace kt {
namespace {

// The run rule, as spans in the colour the tests draw with.
std::vector<Span> RefLine(int x0, int y0, int x1, int y1) {
  std::vector<Span> out;
  for (const LineRun& r : LineRuns(x0, y0, x1, y1)) out.push_back({r.line, r.x, r.n, 0x3C, 0});
  return out;
}

class Lines : public Draw {
 protected:
  std::vector<Span> Line(int x0, int y0, int x1, int y1, int colour = 0x3C) {
    spans.clear();
    Run(zt3_sym::DrawLine.addr, {x0, y0, x1, y1}, colour);
    return spans;
  }
};

std::vector<Span> Pixels(std::initializer_list<std::pair<int, int>> xy) {
  std::vector<Span> v;
  for (auto [x, y] : xy) v.push_back(S(y, x, 0));
  return v;
}

TEST_F(Lines, DrawTheListedSpans) {
  struct Case {
    int x0, y0, x1, y1;
    std::vector<Span> expect;
  } cases[] = {
      {0, 0, 10, 3, {S(0, 0, 2), S(1, 2, 4), S(2, 6, 3), S(3, 9, 1)}},
      {10, 3, 0, 0, {S(3, 8, 2), S(2, 4, 4), S(1, 1, 3), S(0, 0, 1)}},
      {0, 0, 3, 10, Pixels({{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}, {2, 7}, {2, 8}, {3, 9}})},
      {0, 0, 4, 4, Pixels({{0, 0}, {1, 1}, {2, 2}, {3, 3}})},
      {0, 0, 5, 0, {S(0, 0, 5)}},
      {5, 0, 0, 0, {S(0, 0, 5)}},
      {0, 4, 0, 0, Pixels({{0, 4}, {0, 3}, {0, 2}, {0, 1}})},
      {7, 7, 7, 7, {}},
      {0, 199, 319, 199, {S(199, 0, 319)}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Line(c.x0, c.y0, c.x1, c.y1), c.expect) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
}

TEST_F(Lines, RandomLinesFollowTheRunRule) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> X(0, 319), Y(0, 199), near(-20, 20);
  for (int i = 0; i < 1000; i++) {
    int x0 = X(rng), y0 = Y(rng), x1 = X(rng), y1 = Y(rng);
    if (i % 2) x1 = std::clamp(x0 + near(rng), 0, 319), y1 = std::clamp(y0 + near(rng), 0, 199);
    ASSERT_EQ(Line(x0, y0, x1, y1), RefLine(x0, y0, x1, y1)) << x0 << "," << y0 << " " << x1 << "," << y1;
  }
}

TEST_F(Lines, KeepTheRegistersTheirCallersKeep) {
  Regs[9] = 0x01234567;
  for (int i = 0; i < 8; i++) Regs[i] = 0x11111111u * uint32_t(i);
  Regs[0] = 3, Regs[1] = 4, Regs[2] = 100, Regs[3] = 50;
  Regs[8] = 0x30;
  Call(zt3_sym::DrawLine.addr);
  EXPECT_EQ(Regs[1], 4u);
  EXPECT_EQ(Regs[6], 0x66666666u);
  EXPECT_EQ(Regs[7], 0x77777777u);
  EXPECT_EQ(Regs[9], 0x01234567u);
  EXPECT_EQ(Regs[8], zt3_sym::SpanHandlerTable.addr);
  EXPECT_EQ(Regs[15], 0xF0000u);
  EXPECT_EQ(AbsW(zt3_sym::spanColour.addr), 0x30u);
}

// Ends anywhere: exactly the pixels of the unclipped line that lie in the buffer.
TEST_F(Lines, LinesOffTheBufferDrawOnlyTheirPartOnIt) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> X(-700, 1000), Y(-600, 800);
  for (int i = 0; i < 500; i++) {
    const int x0 = X(rng), y0 = Y(rng), x1 = X(rng), y1 = Y(rng);
    Canvas expect, got;
    for (const Span& s : RefLine(x0, y0, x1, y1))
      for (int k = 0; k < s.n; k++) expect.Set(s.x + k, s.line);
    got.Paint(Line(x0, y0, x1, y1));
    ASSERT_EQ(outside, 0) << x0 << "," << y0 << " " << x1 << "," << y1;
    ASSERT_TRUE(got.px == expect.px) << x0 << "," << y0 << " " << x1 << "," << y1;
  }
  for (auto [a, b] : {std::pair{-32768, 32767}, {32767, -32768}, {0, 32767}}) {
    Line(a, a, b, b);
    Line(a, 100, b, 101);
    Line(160, a, 161, b);
    EXPECT_EQ(outside, 0);
  }
}

// From a line address: the same spans as from the point, on either screen, also for a start
// line off the buffer.
TEST_F(Lines, DrawLineByDeltaStartsFromALineAddress) {
  for (uint32_t screen : {kScreenA, kScreenB}) {
    MemWriteLong(0x38, int(screen));
    for (auto [x0, y0, x1, y1] : {std::tuple{10, 20, 200, 90}, {300, 150, 5, 2}, {50, -40, 90, 60},
                                  {100, 250, 140, 150}}) {
      const std::vector<Span> direct = Line(x0, y0, x1, y1);
      // Both entries leave a6 on the end's line, where a chain of lines goes on.
      EXPECT_EQ(Regs[14], uint32_t(int32_t(screen) + 160 * y1)) << x0 << "," << y0;
      spans.clear();
      Regs[14] = uint32_t(int32_t(screen) + 160 * y0);
      Regs[4] = uint32_t(x0), Regs[2] = uint32_t(x1 - x0), Regs[3] = uint32_t(y1 - y0);
      Regs[8] = zt3_sym::SpanHandlerTable.addr;
      Harness_Call(zt3_sym::DrawLineByDelta.addr);
      EXPECT_EQ(spans, direct) << x0 << "," << y0;
      EXPECT_EQ(Regs[14], uint32_t(int32_t(screen) + 160 * y1)) << x0 << "," << y0;
      for (const Span& s : spans) EXPECT_EQ(s.screen, screen);
    }
  }
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace kt
