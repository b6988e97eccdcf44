// The even-odd polygon filler: crossing tables, fills, clipping and the table's bounds.
#include <random>

#include "poly_fixture.h"

namespace pt {
namespace {

struct Edge {
  int x0, y0, x1, y1;
};

// The fill of a set of edges, modelled: crossings per line (ten kept), the first two, four
// or six of a line paired in x order, spans clamped when an edge's x lay outside.
std::vector<uint8_t> RefFill(const std::vector<Edge>& edges, int colour) {
  std::vector<std::vector<int>> lines(168);
  bool outX = false;
  for (const Edge& e : edges) {
    EdgeCrossings c = RefEdge(e.x0, e.y0, e.x1, e.y1);
    if (c.dropped) continue;
    outX |= c.outX;
    for (auto [y, x] : c.at)
      if (lines[size_t(y)].size() < 10) lines[size_t(y)].push_back(x);
  }
  std::vector<uint8_t> img(320 * 200, 0);
  for (int y = 0; y < 168; y++) {
    std::vector<int> c = lines[size_t(y)];
    c.resize(std::min<size_t>(c.size(), 6) & ~size_t(1));
    std::sort(c.begin(), c.end());
    for (size_t i = 0; i + 1 < c.size(); i += 2) {
      int l = c[i], r = c[i + 1];
      if (outX) {
        if (l < 0) l = 0;
        if (r < 0) continue;
        if (r > 320) r = 320;
      }
      if (l >= 320) continue;
      const int n = r == l ? 1 : r - l;
      for (int x = l; x < l + n; x++) img[size_t(y * 320 + x)] = uint8_t(colour);
    }
  }
  return img;
}

class Fill : public Poly {
 protected:
  uint32_t base = 0;
  void Begin() {
    Regs[15] = kStackTop;
    Harness_Call(zt3_sym::BeginPolygonEdges.addr);
    base = Regs[14];
  }
  void Add(const Edge& e) {
    SetPoints({e.x0, e.y0, e.x1, e.y1});
    Regs[14] = base;
    Harness_Call(zt3_sym::AddPolygonEdge.addr);
  }
  void FillWith(int colourIndex) {
    Regs[8] = uint32_t(colourIndex * 4);
    Regs[14] = base;
    Harness_Call(zt3_sym::FillPolygonEdges.addr);
  }
  void Polygon(const std::vector<Pt>& pts, std::vector<Edge>* out = nullptr) {
    for (size_t i = 0; i < pts.size(); i++) {
      const Pt a = pts[i], b = pts[(i + 1) % pts.size()];
      Add({a.x, a.y, b.x, b.y});
      if (out) out->push_back({a.x, a.y, b.x, b.y});
    }
  }
  int Count(int y) { return int16_t(MemReadWord(base + 2 * uint32_t(y))); }
  int Crossing(int k, int y) { return int16_t(MemReadWord(base + 336 * uint32_t(k) + 2 * uint32_t(y))); }
  int Field(int off) { return int16_t(MemReadWord(base + uint32_t(off))); }
  // Lines painted and the columns each covers.
  std::pair<int, int> Extent(int y) {
    int lo = -1, hi = -1;
    for (int x = 0; x < 320; x++)
      if (canvas[size_t(y * 320 + x)]) {
        if (lo < 0) lo = x;
        hi = x;
      }
    return {lo, hi};
  }
};

TEST_F(Fill, OpeningAndReleasingTheTableKeepTheStackContract) {
  for (int i = 0; i < 8; i++) Regs[i] = 0x55555555;
  Regs[9] = 0x1111;
  Regs[12] = 0x4444;
  Begin();
  EXPECT_EQ(Regs[15], kStackTop - 3702) << "the table lies below the caller's stack";
  EXPECT_EQ(base, Regs[15]);
  for (int i = 0; i < 8; i++) EXPECT_EQ(Regs[i], 0u) << "d" << i;
  for (int y = 0; y < 168; y++) ASSERT_EQ(Count(y), 0) << y;
  EXPECT_EQ(Field(3696), -1);
  EXPECT_EQ(Field(3698), 168);
  EXPECT_EQ(Field(3700), -1);
  FillWith(5);
  EXPECT_TRUE(spans.empty()) << "an empty table fills nothing";
  EXPECT_EQ(Regs[15], kStackTop) << "released";
  EXPECT_EQ(Regs[8], zt3_sym::SpanHandlerTable.addr);
  EXPECT_EQ(Regs[14], HARNESS_SENTINEL) << "a6 = the return address";
  EXPECT_EQ(Regs[9], 0x1111u);
  EXPECT_EQ(Regs[12], 0x4444u);
  EXPECT_EQ(MemReadWord(zt3_sym::spanColour.addr), 20);
}

// Single edges against the worked values of each walk regime.
TEST_F(Fill, EdgesRecordOneCrossingALineInEveryRegime) {
  struct Case {
    Edge e;
    int top;
    std::vector<int> xs;
  } cases[] = {
      {{0, 0, 100, 1}, 0, {50}},                                  // very shallow
      {{0, 0, 10, 4}, 0, {1, 4, 6, 9}},                           // very shallow, several lines
      {{0, 0, 1, 10}, 0, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1}},         // steep
      {{0, 0, 7, 5}, 0, {1, 2, 4, 5, 7}},                         // shallow
      {{10, 20, 0, 21}, 20, {5}},                                 // leftwards
      {{30, 40, 30, 30}, 30, {30, 30, 30, 30, 30, 30, 30, 30, 30, 30}},  // given bottom first
      {{100, 50, 100, 51}, 50, {101}},                            // one line tall, vertical
  };
  for (const Case& c : cases) {
    Begin();
    const uint32_t a2 = 0xA2A2A2A2, a3 = 0xA3A3A3A3;
    Regs[8] = 0x12345678;
    Regs[10] = a2;
    Regs[11] = a3;
    Add(c.e);
    EXPECT_EQ(Regs[8], 0x12345678u);
    EXPECT_EQ(Regs[10], a2);
    EXPECT_EQ(Regs[11], a3);
    EXPECT_EQ(Regs[14], base);
    SCOPED_TRACE(::testing::Message() << c.e.x0 << "," << c.e.y0 << " - " << c.e.x1 << "," << c.e.y1);
    for (int y = 0; y < 168; y++) {
      const int i = y - c.top;
      const bool on = i >= 0 && i < int(c.xs.size());
      ASSERT_EQ(Count(y), on ? 336 : 0) << "line " << y;
      if (on) EXPECT_EQ(Crossing(1, y), c.xs[size_t(i)]) << "line " << y;
    }
    EXPECT_EQ(Field(3698), c.top);
    EXPECT_EQ(Field(3700), c.top + int(c.xs.size()));
    // The model agrees on these too.
    EdgeCrossings r = RefEdge(c.e.x0, c.e.y0, c.e.x1, c.e.y1);
    ASSERT_EQ(r.at.size(), c.xs.size());
    for (size_t i = 0; i < r.at.size(); i++) EXPECT_EQ(r.at[i].second, c.xs[i]);
    FillWith(1);
  }
}

// Random edges in and around the view: every crossing as the model walks it, the x flag as
// the ends say, and no crossing outside the edge's own columns (the one-line vertical edge
// aside, which records x0 + 1).
TEST_F(Fill, RandomEdgesMatchTheModelWalk) {
  std::mt19937 rng(7);
  for (int round = 0; round < 400; round++) {
    const bool wide = round % 4 == 0, extreme = round % 4 == 1;  // extreme: any word
    std::uniform_int_distribution<int> X(extreme ? -32768 : wide ? -2000 : 0, extreme ? 32767 : wide ? 2000 : 319);
    std::uniform_int_distribution<int> Y(extreme ? -32768 : wide ? -1000 : 0, extreme ? 32767 : wide ? 1000 : 168);
    const Edge e{X(rng), Y(rng), X(rng), Y(rng)};
    Begin();
    Add(e);
    const EdgeCrossings r = RefEdge(e.x0, e.y0, e.x1, e.y1);
    SCOPED_TRACE(::testing::Message() << e.x0 << "," << e.y0 << " - " << e.x1 << "," << e.y1);
    std::vector<int> want(168, INT32_MIN);
    for (auto [y, x] : r.at) want[size_t(y)] = x;
    for (int y = 0; y < 168; y++) {
      ASSERT_EQ(Count(y), want[size_t(y)] == INT32_MIN ? 0 : 336) << "line " << y;
      if (Count(y)) ASSERT_EQ(Crossing(1, y), want[size_t(y)]) << "line " << y;
    }
    EXPECT_EQ(Field(3696), r.dropped ? -1 : (r.outX ? 0 : -1));
    if (!wide && !extreme && e.y0 != e.y1) {
      const int lo = std::min(e.x0, e.x1), hi = std::max(e.x0, e.x1) + (e.x0 == e.x1);
      for (auto [y, x] : r.at) ASSERT_TRUE(x >= lo && x <= hi) << "line " << y << " x " << x;
    }
    FillWith(1);
  }
}

TEST_F(Fill, TriangleFillsFromItsTopLineToAboveItsBottomLine) {
  Begin();
  std::vector<Edge> edges;
  Polygon({{10, 10}, {50, 10}, {30, 40}}, &edges);
  EXPECT_EQ(Count(10), 672) << "the horizontal top edge adds nothing";
  FillWith(7);
  ExpectSameImage(RefFill(edges, 7), canvas);
  EXPECT_EQ(Extent(9).first, -1);
  EXPECT_GE(Extent(10).first, 10);
  EXPECT_LE(Extent(10).second, 49);
  EXPECT_GE(Extent(39).first, 29);
  EXPECT_EQ(Extent(40).first, -1) << "the bottom corner's line is not filled";
  for (const Span& s : spans) EXPECT_EQ(s.colour, 7);
  // Drawn bottom line first.
  ASSERT_FALSE(spans.empty());
  EXPECT_EQ(spans.front().line, 39);
  EXPECT_EQ(spans.back().line, 10);
}

TEST_F(Fill, EvenOddLeavesHolesAndOverlapsUnfilled) {
  // A square with a square hole, and two overlapping squares.
  Begin();
  std::vector<Edge> edges;
  Polygon({{20, 20}, {120, 20}, {120, 120}, {20, 120}}, &edges);
  Polygon({{50, 50}, {50, 90}, {90, 90}, {90, 50}}, &edges);
  FillWith(3);
  ExpectSameImage(RefFill(edges, 3), canvas);
  EXPECT_EQ(Row(canvas, 70).substr(20, 100),
            std::string(30, 'd') + std::string(40, '.') + std::string(30, 'd'));
  EXPECT_EQ(Row(canvas, 30).substr(20, 100), std::string(100, 'd'));

  InstallRecorders();
  Begin();
  edges.clear();
  Polygon({{100, 10}, {200, 10}, {200, 110}, {100, 110}}, &edges);
  Polygon({{150, 60}, {250, 60}, {250, 160}, {150, 160}}, &edges);
  FillWith(3);
  ExpectSameImage(RefFill(edges, 3), canvas);
  EXPECT_EQ(Row(canvas, 80).substr(100, 150),
            std::string(50, 'd') + std::string(50, '.') + std::string(50, 'd'));
}

TEST_F(Fill, PolygonsAreCutAtTheTopAndBottomOfTheView) {
  struct Case {
    std::vector<Pt> pts;
    int first, last;  // lines drawn
  } cases[] = {
      {{{100, 100}, {200, 100}, {200, 400}, {100, 400}}, 100, 167},
      {{{100, -80}, {200, -80}, {200, 30}, {100, 30}}, 0, 29},
      {{{100, -50}, {200, -50}, {200, 300}, {100, 300}}, 0, 167},
      {{{100, 170}, {200, 170}, {150, 400}}, -1, -1},  // wholly below
      {{{100, -70}, {200, -70}, {150, -1}}, -1, -1},   // wholly above
  };
  for (const Case& c : cases) {
    InstallRecorders();
    Begin();
    std::vector<Edge> edges;
    Polygon(c.pts, &edges);
    FillWith(2);
    ExpectSameImage(RefFill(edges, 2), canvas);
    int first = -1, last = -1;
    for (int y = 0; y < 200; y++)
      if (Extent(y).first >= 0) {
        if (first < 0) first = y;
        last = y;
      }
    EXPECT_EQ(first, c.first) << c.pts[0].y;
    EXPECT_EQ(last, c.last) << c.pts[0].y;
  }
}

TEST_F(Fill, EdgesPartlyOrWhollyOffTheColumnsAreClamped) {
  // A vertex at x = -40: the x flag falls, spans start at column 0.
  Begin();
  std::vector<Edge> edges;
  Polygon({{-40, 20}, {100, 20}, {100, 80}}, &edges);
  EXPECT_EQ(Field(3696), 0);
  FillWith(4);
  ExpectSameImage(RefFill(edges, 4), canvas);
  for (const Span& s : spans) EXPECT_GE(s.x, 0);
  EXPECT_EQ(Extent(25).first, 0);

  // Spans wholly left of 0 or from 320 on are not drawn; one crossing 320 ends at 319.
  InstallRecorders();
  Begin();
  edges.clear();
  Polygon({{-90, 10}, {-20, 10}, {-20, 40}, {-90, 40}}, &edges);
  Polygon({{330, 50}, {400, 50}, {400, 60}, {330, 60}}, &edges);
  Polygon({{300, 100}, {500, 100}, {500, 110}, {300, 110}}, &edges);
  FillWith(4);
  ExpectSameImage(RefFill(edges, 4), canvas);
  for (int y = 0; y < 100; y++) EXPECT_EQ(Extent(y).first, -1) << y;
  EXPECT_EQ(Extent(105), std::make_pair(300, 319));
}

TEST_F(Fill, ALineKeepsTenCrossingsAndFillsFromTheFirstSix) {
  // Twelve thin slivers crossing line 50: six pairs, each two edges.
  Begin();
  std::vector<Edge> edges;
  for (int k = 0; k < 6; k++) {
    const int x = 10 + 40 * k;
    Add({x, 40, x, 60});
    Add({x + 20, 60, x + 20, 40});
    edges.push_back({x, 40, x, 60});
    edges.push_back({x + 20, 60, x + 20, 40});
  }
  EXPECT_EQ(Count(50), 3360) << "ten kept, the rest dropped";
  EXPECT_EQ(Field(3696), -1) << "the words after the crossings are intact";
  EXPECT_EQ(Field(3698), 40);
  EXPECT_EQ(Field(3700), 60);
  FillWith(9);
  ExpectSameImage(RefFill(edges, 9), canvas);
  // Three spans a line: the fourth to sixth pairs are ignored.
  std::vector<Span> line50;
  for (const Span& s : spans)
    if (s.line == 50) line50.push_back(s);
  ASSERT_EQ(line50.size(), 3u);
  EXPECT_EQ(Row(canvas, 50).substr(0, 130),
            std::string(10, '.') + std::string(20, 'j') + std::string(20, '.') +
                std::string(20, 'j') + std::string(20, '.') + std::string(20, 'j') +
                std::string(20, '.'));
  EXPECT_EQ(Row(canvas, 50).substr(130), std::string(190, '.'));
}

TEST_F(Fill, AnUnclosedOutlineDrawsOnlyPairedCrossings) {
  Begin();
  Add({50, 10, 60, 50});  // one edge: one crossing a line, nothing to pair
  FillWith(1);
  EXPECT_TRUE(spans.empty());
  InstallRecorders();
  Begin();
  Add({50, 10, 50, 50});
  Add({80, 10, 80, 50});
  Add({100, 30, 100, 40});  // a third crossing on lines 30..39
  FillWith(1);
  for (const Span& s : spans) EXPECT_EQ(Row(canvas, s.line).substr(50, 60), std::string(30, 'b') + std::string(30, '.'));
  EXPECT_EQ(spans.size(), 40u);
}

// A one-line vertical edge records x0 + 1: at column 319 that is 320, and a span from 320
// to 320 would put a pixel on the next line. It is left out.
TEST_F(Fill, ASpanStartingAtColumn320IsLeftOut) {
  Begin();
  Add({319, 50, 319, 51});
  Add({319, 51, 319, 50});
  EXPECT_EQ(Crossing(1, 50), 320);
  EXPECT_EQ(Crossing(2, 50), 320);
  EXPECT_EQ(Field(3696), -1) << "both ends lay inside the columns";
  FillWith(1);
  EXPECT_TRUE(spans.empty());
}

TEST_F(Fill, HorizontalEdgesAddNothingButWidenTheRange) {
  Begin();
  Add({10, 30, 200, 30});
  Add({10, 90, 200, 90});
  for (int y = 0; y < 168; y++) ASSERT_EQ(Count(y), 0);
  EXPECT_EQ(Field(3698), 30);
  EXPECT_EQ(Field(3700), 90);
  FillWith(1);
  EXPECT_TRUE(spans.empty());
}

// Random polygons with ends far outside the view: nothing drawn leaves the buffer (the
// recorder fails the test), and the result is the model's.
TEST_F(Fill, RandomPolygonsStayInsideTheScreen) {
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> X(-700, 1000), Y(-500, 700), N(3, 9), Any(-32768, 32767);
  size_t drawn = 0;
  for (int round = 0; round < 80; round++) {
    InstallRecorders();
    std::vector<Pt> pts(size_t(N(rng)));
    for (Pt& p : pts) p = round < 60 ? Pt{X(rng), Y(rng)} : Pt{Any(rng), Any(rng)};
    Begin();
    std::vector<Edge> edges;
    Polygon(pts, &edges);
    FillWith(6);
    ASSERT_EQ(badSpans, 0);
    ExpectSameImage(RefFill(edges, 6), canvas);
    EXPECT_EQ(Regs[15], kStackTop);
    drawn += spans.size();
  }
  EXPECT_GT(drawn, 2000u) << "the polygons reach the view";
}

// Bezier edges go in as the chords of the walk.
TEST_F(Fill, BezierEdgesAddTheChordsOfTheCurve) {
  struct Case {
    int x[4], y[4];
  } cases[] = {
      {{20, 20, 200, 200}, {20, 150, 150, 20}},
      {{300, 400, -100, 10}, {5, 100, 160, 300}},  // control points off screen
      {{100, 101, 102, 102}, {100, 100, 101, 102}},
  };
  for (const Case& c : cases) {
    InstallRecorders();
    Begin();
    SetPoints({c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3], c.y[3]});
    Regs[8] = 0xAAAA;
    Regs[14] = base;
    Harness_Call(zt3_sym::AddBezierEdges.addr);
    EXPECT_EQ(Regs[8], 0xAAAAu);
    EXPECT_EQ(Regs[14], base);
    EXPECT_EQ(Regs[15], base);
    Add({c.x[3], c.y[3], c.x[0], c.y[0]});  // closed by a straight edge
    std::vector<Edge> edges;
    const std::vector<Pt> pts = RefBezierPoints(c.x, c.y);
    for (size_t i = 0; i + 1 < pts.size(); i++)
      edges.push_back({pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y});
    edges.push_back({c.x[3], c.y[3], c.x[0], c.y[0]});
    FillWith(8);
    ExpectSameImage(RefFill(edges, 8), canvas);
  }
}

}  // namespace
}  // namespace pt
