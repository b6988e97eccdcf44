// Blobs and discs: the six blob shapes, the rows of discs of several diameters, the round
// shape of every diameter, and clipping to the view (x 0 to 319, lines 0 to 167).
#include <cmath>
#include <random>

#include "draw_fixture.h"

namespace kt {
namespace {

class Discs : public Draw {
 protected:
  std::vector<Span> Blob(int x, int y, int size) {
    spans.clear();
    Regs[8] = zt3_sym::SpanHandlerTable.addr;
    Run2(zt3_sym::PlotBlob.addr, x, y, size);
    return spans;
  }
  std::vector<Span> Disc(uint32_t entry, int x, int y, int d, int colour = 0x3C) {
    spans.clear();
    Run(entry, {x, y, d}, colour);
    return spans;
  }
  std::vector<Span> Fill(int x, int y, int d) { return Disc(zt3_sym::FillDiscInColour.addr, x, y, d); }
  // PlotBlob and FillDisc take a0 as it is: the table.
  void Run2(uint32_t addr, int x, int y, int size) {
    for (int i = 0; i < 8; i++) Regs[i] = 0xDEAD0000u + uint32_t(i);
    Regs[0] = uint32_t(x), Regs[1] = uint32_t(y), Regs[2] = uint32_t(size);
    Regs[8] = zt3_sym::SpanHandlerTable.addr;
    MemWriteWord(zt3_sym::spanColour.addr, 0x3C);
    Call(addr);
  }
};

// Rows from a list of half-widths, centred on (x, y).
std::vector<Span> Rows(int x, int y, const std::vector<int>& halves) {
  std::vector<Span> v;
  const int r = int(halves.size()) / 2;
  for (size_t j = 0; j < halves.size(); j++)
    v.push_back(S(y - r + int(j), x - halves[j], 2 * halves[j]));
  return v;
}

TEST_F(Discs, BlobsTakeTheirSixShapes) {
  struct Case {
    int size;
    std::vector<Span> expect;  // around (50, 50)
  } cases[] = {
      {-3, {S(50, 50, 0)}},
      {0, {S(50, 50, 0)}},
      {1, {S(49, 49, 2), S(50, 49, 2)}},
      {2, {S(49, 50, 0), S(50, 49, 3), S(51, 50, 0)}},
      {3, {S(49, 49, 3), S(50, 49, 3), S(51, 49, 3)}},
      {4, {S(48, 49, 2), S(49, 48, 4), S(50, 48, 4), S(51, 49, 2)}},
      {5, {S(48, 50, 0), S(49, 49, 3), S(50, 48, 5), S(51, 49, 3), S(52, 50, 0)}},
      {77, {S(48, 50, 0), S(49, 49, 3), S(50, 48, 5), S(51, 49, 3), S(52, 50, 0)}},
  };
  for (const Case& c : cases) EXPECT_EQ(Blob(50, 50, c.size), c.expect) << "size " << c.size;
}

TEST_F(Discs, BlobsOnlyInsideTheView) {
  const std::vector<Span> corner = {S(0, 2, 0), S(1, 1, 3), S(2, 0, 5), S(3, 1, 3), S(4, 2, 0)};
  EXPECT_EQ(Blob(2, 2, 5), corner);
  EXPECT_EQ(Blob(317, 165, 5).size(), 5u);
  for (auto [x, y] : {std::pair{1, 50}, {100, 166}, {318, 50}, {100, 1}, {-5, -5}, {400, 300}})
    EXPECT_TRUE(Blob(x, y, 5).empty()) << x << "," << y;
  EXPECT_EQ(outside, 0);
}

TEST_F(Discs, SmallDiscsAreBlobsAndBigOnesNothing) {
  EXPECT_EQ(Fill(100, 50, 5), Blob(100, 50, 5));
  EXPECT_EQ(Fill(100, 50, 1), Blob(100, 50, 1));
  EXPECT_EQ(Fill(100, 50, -40), std::vector<Span>{S(50, 100, 0)});
  EXPECT_TRUE(Fill(100, 50, 1008).empty());
  EXPECT_TRUE(Fill(100, 50, 0x7FFF).empty());
  EXPECT_FALSE(Fill(100, 50, 1007).empty());
}

TEST_F(Discs, RowsOfDiscsOfSeveralDiameters) {
  EXPECT_EQ(Fill(100, 50, 6), (std::vector<Span>{S(47, 99, 2), S(48, 98, 4), S(49, 97, 6),
                                                 S(50, 97, 6), S(51, 98, 4), S(52, 99, 2)}));
  const std::pair<int, std::vector<int>> table[] = {
      {6, {1, 2, 3, 3, 2, 1}},
      {7, {2, 3, 3, 3, 3, 2}},
      {8, {1, 3, 3, 4, 4, 3, 3, 1}},
      {9, {2, 3, 4, 4, 4, 4, 3, 2}},
      {10, {2, 3, 4, 5, 5, 5, 5, 4, 3, 2}},
      {12, {2, 3, 4, 5, 6, 6, 6, 6, 5, 4, 3, 2}},
      {13, {2, 4, 5, 5, 6, 6, 6, 6, 5, 5, 4, 2}},
      {16, {2, 4, 5, 6, 7, 7, 8, 8, 8, 8, 7, 7, 6, 5, 4, 2}},
  };
  for (const auto& [d, halves] : table) EXPECT_EQ(Fill(100, 50, d), Rows(100, 50, halves)) << d;
}

TEST_F(Discs, KeepWhatTheirCallersRelyOn) {
  Regs[13] = 0x13131313;  // a5
  Regs[9] = 0x09090909;
  Run(zt3_sym::FillDiscInColour.addr, {100, 80, 40}, 0x20);
  EXPECT_EQ(Regs[1], 80u);
  EXPECT_EQ(Regs[13], zt3_sym::ServiceJumpTable.addr);  // Call sets a5; kept across
  EXPECT_EQ(Regs[8], zt3_sym::SpanHandlerTable.addr);
  EXPECT_EQ(Regs[15], 0xF0000u);
  EXPECT_EQ(AbsW(zt3_sym::spanColour.addr), 0x20u);
  for (const Span& s : spans) EXPECT_EQ(s.colour, 0x20);
}

// Every diameter: 2r rows, each centred, no wider than the disc, symmetric top to bottom and
// close to the true circle away from the poles.
TEST_F(Discs, EveryDiameterIsRound) {
  for (int d = 6; d < 1008; d++) {
    const int r = d >> 1;
    // A line of the disc at a time: the centre line in the view, the table read through
    // lines clipped to 0..167, so draw with the centre at the view's top edge and at its
    // bottom edge to see both halves.
    std::vector<int> h(size_t(2 * r), -1);
    for (int y : {0, 167}) {
      for (const Span& s : Fill(160, y, d)) {
        const int j = s.line - (y - r);
        const int half = s.x == 160 ? 0 : 160 - s.x;
        if (s.x + s.n <= 320 && s.x > 0) h[size_t(j)] = half;
      }
    }
    for (int j = 0; j < 2 * r; j++) {
      const int half = h[size_t(j)];
      if (half < 0) continue;  // cut by the screen's sides
      ASSERT_LE(half, r) << d << " row " << j;
      if (h[size_t(2 * r - 1 - j)] >= 0) ASSERT_EQ(half, h[size_t(2 * r - 1 - j)]) << d << " row " << j;
      const double yc = j - r + 0.5, truth = std::sqrt(std::max(0.0, d * d / 4.0 - yc * yc));
      if (std::fabs(yc) < 0.8 * r) ASSERT_NEAR(half, truth, 1.7) << d << " row " << j;
    }
    ASSERT_EQ(outside, 0) << d;
  }
}

TEST_F(Discs, DiscsAreCutAtTheViewsEdges) {
  // Centre line 160, d = 20: lines 150..167 only.
  const std::vector<Span> low = Fill(100, 160, 20);
  ASSERT_EQ(low.size(), 18u);
  EXPECT_EQ(low.front().line, 150);
  EXPECT_EQ(low.back().line, 167);
  // Centre column 5: the rows reaching left of 0 start at 0 and keep their right end.
  const std::vector<Span> whole = Fill(100, 50, 20), left = Fill(5, 50, 20);
  ASSERT_EQ(whole.size(), left.size());
  for (size_t j = 0; j < whole.size(); j++) {
    const int x0 = whole[j].x - 95, end = x0 + whole[j].n;
    EXPECT_EQ(left[j].x, std::max(0, x0)) << j;
    EXPECT_EQ(left[j].x + left[j].n, end) << j;
  }
}

TEST_F(Discs, DrawDiscRejectsDiscsWhollyOffTheView) {
  EXPECT_TRUE(Disc(zt3_sym::DrawDisc.addr, -10, 50, 20).empty());
  std::vector<Span> edge;
  for (int y = 47; y <= 52; y++) edge.push_back(S(y, 0, 0));
  EXPECT_EQ(Disc(zt3_sym::DrawDisc.addr, -9, 50, 20), edge);
  for (auto [x, y] : {std::pair{330, 50}, {100, -10}, {100, 178}, {-32768, 80}, {32767, 80},
                      {100, -32768}, {100, 32767}})
    EXPECT_TRUE(Disc(zt3_sym::DrawDisc.addr, x, y, 20).empty()) << x << "," << y;
  EXPECT_FALSE(Disc(zt3_sym::DrawDisc.addr, 329, 50, 20).empty());
  EXPECT_FALSE(Disc(zt3_sym::DrawDisc.addr, 100, 177, 20).empty());
}

// Anywhere, any size: what is drawn is the part in the view of the same disc drawn whole.
TEST_F(Discs, DiscsAnywhereDrawOnlyTheirPartInTheView) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> X(-200, 520), Y(-150, 320), D(6, 160);
  for (int i = 0; i < 300; i++) {
    const int x = X(rng), y = Y(rng), d = D(rng), r = d / 2;
    const std::vector<Span> whole = Fill(160, 84, d);
    Canvas expect;
    for (const Span& s : whole)
      for (int k = 0; k < s.n; k++) {
        const int px = s.x + k + x - 160, py = s.line + y - 84;
        if (py < 168) expect.Set(px, py);
      }
    Canvas got;
    got.Paint(Fill(x, y, d));
    ASSERT_EQ(outside, 0) << x << "," << y << " d " << d;
    ASSERT_TRUE(got.px == expect.px) << x << "," << y << " d " << d << " r " << r;
  }
  for (auto [x, y] : {std::pair{-32768, -32768}, {32767, 32767}, {-32000, 50}, {160, 32700}}) {
    Fill(x, y, 1007);
    EXPECT_EQ(outside, 0);
  }
}

}  // namespace
}  // namespace kt
