// Span lists with XOR masks: the work area, the sorted crossing lists, toggles, and the
// drawing by combined mask through the host's line call.
#include <random>

#include "poly_fixture.h"

namespace pt {
namespace {

constexpr int kArea = 21912;

struct MEdge {
  int x0, y0, x1, y1, mask;
};

// The picture modelled pixel by pixel: on each line the pixels from the first mask-0
// crossing up to the second, each coloured by the running toggle mask XOR the masks of the
// crossings at or left of it. Crossings beyond the 31st of a line are dropped as they come.
struct SpanListModel {
  std::vector<std::vector<std::pair<int, int>>> lists = std::vector<std::vector<std::pair<int, int>>>(168);
  int toggles[168] = {};
  int maxY = -1;
  void Add(const MEdge& e) {
    EdgeCrossings c = RefEdge(e.x0, e.y0, e.x1, e.y1);
    if (c.dropped) return;
    maxY = std::max(maxY, c.bottom);
    for (auto [y, x] : c.at) {
      auto& l = lists[size_t(y)];
      if (l.size() >= 31) continue;
      auto at = std::upper_bound(l.begin(), l.end(), x, [](int v, const std::pair<int, int>& p) { return v < p.second; });
      l.insert(at, {e.mask, x});
    }
  }
  std::vector<uint8_t> Draw(const int (&colour)[16]) const {
    std::vector<uint8_t> img(320 * 200, 0);
    const int r = maxY - 1;
    if (r < 0) return img;
    int M = r < 167 ? toggles[167] : 0;
    for (int y = r; y >= 0; y--) {
      M ^= toggles[y];
      const auto& l = lists[size_t(y)];
      int open = -1, close = -1;
      for (size_t i = 0; i < l.size(); i++)
        if (l[i].first == 0) {
          if (open < 0)
            open = int(i);
          else {
            close = int(i);
            break;
          }
        }
      if (open < 0 || close < 0) continue;
      for (int px = std::max(0, l[size_t(open)].second); px < std::min(320, l[size_t(close)].second); px++) {
        int c = M;
        for (const auto& [m, x] : l)
          if (x <= px) c ^= m;
        img[size_t(y * 320 + px)] = uint8_t(colour[(c >> 2) & 15]);
      }
    }
    return img;
  }
};

class SpanLists : public Poly {
 protected:
  uint32_t base = 0;
  SpanListModel model;
  void Begin() {
    Regs[15] = kStackTop;
    Harness_Call(zt3_sym::BeginSpanLists.addr);
    base = Regs[14];
    EXPECT_EQ(Regs[15], kStackTop - kArea);
    EXPECT_EQ(base, Regs[15]);
    EXPECT_EQ(Regs[13], HARNESS_SENTINEL) << "a5 = the return address";
  }
  void Add(const MEdge& e) {
    SetPoints({e.x0, e.y0, e.x1, e.y1});
    Regs[8] = uint32_t(e.mask);
    Regs[10] = 0xA2;
    Regs[11] = 0xA3;
    Regs[14] = base;
    Harness_Call(zt3_sym::AddSpanListEdge.addr);
    EXPECT_EQ(Regs[8], uint32_t(e.mask));
    EXPECT_EQ(Regs[10], 0xA2u);
    EXPECT_EQ(Regs[11], 0xA3u);
    EXPECT_EQ(Regs[14], base);
    model.Add(e);
  }
  void Rect(int x0, int y0, int x1, int y1, int mask) {
    Add({x0, y0, x0, y1, mask});
    Add({x1, y1, x1, y0, mask});
  }
  void Toggle(int line, int mask) {
    Regs[0] = uint32_t(line);
    Regs[1] = uint32_t(mask);
    Regs[14] = base;
    Harness_Call(zt3_sym::ToggleMaskWord.addr);
    EXPECT_EQ(Regs[9], base + 21574);
    EXPECT_EQ(Regs[0] & 0xFFFF, uint32_t(line * 2) & 0xFFFF);
    if (line >= 0 && line < 168) model.toggles[line] ^= mask;
  }
  // The sixteen colour values: eight words pushed below the area, eight in d0-d7.
  void Draw16(const int (&index)[16]) {
    Regs[15] = base - 16;
    for (int k = 0; k < 8; k++) MemWriteWord(base - 16 + 2 * uint32_t(k), index[k] * 4);
    for (int k = 0; k < 8; k++) Regs[k] = 0xFFFF0000u | uint32_t(index[8 + k] * 4);
    Regs[9] = 0x1111;
    Regs[10] = 0x2222;
    Regs[14] = 0;  // the drawing needs only the stack
    Harness_Call(zt3_sym::DrawSpanLists.addr);
    AfterDraw();
  }
  void Draw8(const int (&index)[8]) {
    Regs[15] = base;
    for (int k = 0; k < 8; k++) Regs[k] = uint32_t(index[k] * 4);
    Regs[9] = 0x1111;
    Regs[10] = 0x2222;
    Harness_Call(zt3_sym::DrawSpanListsEightColours.addr);
    AfterDraw();
  }
  void AfterDraw() {
    EXPECT_EQ(Regs[15], kStackTop) << "the area is released";
    EXPECT_EQ(Regs[8], zt3_sym::SpanHandlerTable.addr);
    EXPECT_EQ(Regs[14], HARNESS_SENTINEL);
    EXPECT_EQ(Regs[9], 0x1111u);
    EXPECT_EQ(Regs[10], 0x2222u);
  }
  int ListWord(int y, int off) { return int16_t(MemReadWord(base + 70 + 128 * uint32_t(y) + uint32_t(off))); }
};

// Palette index of each combined mask: mask 4 k draws index 16 + k.
constexpr int kColours[16] = {5, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

TEST_F(SpanLists, OpeningClearsTheListsAndTogglesAndEmptyDrawingsDrawNothing) {
  Regs[15] = kStackTop;
  for (uint32_t a = kStackTop - kArea - 64; a < kStackTop; a += 2) MemWriteWord(a, 0x7777);
  Begin();
  EXPECT_EQ(int16_t(MemReadWord(base + 0)), 168);
  EXPECT_EQ(int16_t(MemReadWord(base + 2)), -1);
  for (int y = 0; y < 168; y++) {
    ASSERT_EQ(ListWord(y, 0), 0) << y;
    ASSERT_EQ(MemReadWord(base + 21574 + 2 * uint32_t(y)), 0) << y;
  }
  EXPECT_EQ(ListWord(0, 2), 0x7777) << "entries are not cleared";
  EXPECT_EQ(MemReadWord(base - 2), 0x7777) << "nothing below the area is touched";
  Draw16(kColours);
  EXPECT_TRUE(spans.empty());
  Begin();
  Draw8({1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_TRUE(spans.empty());
}

TEST_F(SpanLists, AWindowDrawsBetweenItsMaskZeroEdges) {
  Begin();
  Rect(100, 50, 200, 60, 0);
  EXPECT_EQ(ListWord(55, 0), 8);
  EXPECT_EQ(ListWord(55, 4), 100);
  EXPECT_EQ(ListWord(55, 8), 200);
  EXPECT_EQ(int16_t(MemReadWord(base + 0)), 50);
  EXPECT_EQ(int16_t(MemReadWord(base + 2)), 60);
  Draw16(kColours);
  ExpectSameImage(model.Draw(kColours), canvas);
  ASSERT_EQ(spans.size(), 10u);
  for (const Span& s : spans) {
    EXPECT_EQ(s.x, 100);
    EXPECT_EQ(s.n, 100);
    EXPECT_EQ(s.colour, 5);
  }
  EXPECT_EQ(spans.front().line, 59) << "bottom line first";
  EXPECT_EQ(spans.back().line, 50);
}

TEST_F(SpanLists, ShapesInsideAWindowTakeTheColourOfTheirCombinedMask) {
  Begin();
  Rect(100, 50, 200, 60, 0);
  Rect(150, 55, 250, 65, 4);
  Draw16(kColours);
  ExpectSameImage(model.Draw(kColours), canvas);
  EXPECT_EQ(Row(canvas, 57).substr(100, 150),
            std::string(50, char('a' + 5)) + std::string(50, char('a' + 17)) + std::string(50, '.'));
  for (int y = 60; y < 66; y++) EXPECT_EQ(Row(canvas, y), std::string(320, '.')) << y;

  // Masks 4 and 8 overlapping inside a window: the overlap takes mask 12.
  InstallRecorders();
  model = SpanListModel();
  Begin();
  Rect(0, 10, 300, 100, 0);
  Rect(20, 20, 120, 80, 4);
  Rect(60, 40, 200, 90, 8);
  Draw16(kColours);
  ExpectSameImage(model.Draw(kColours), canvas);
  EXPECT_EQ(canvas[size_t(50 * 320 + 80)], kColours[3]) << "mask 12";
  EXPECT_EQ(canvas[size_t(50 * 320 + 30)], kColours[1]);
  EXPECT_EQ(canvas[size_t(50 * 320 + 150)], kColours[2]);
  EXPECT_EQ(canvas[size_t(50 * 320 + 250)], kColours[0]);
}

TEST_F(SpanLists, TogglesChangeTheirLineAndTheLinesAboveIt) {
  Begin();
  Rect(40, 20, 90, 40, 0);
  Toggle(30, 4);
  EXPECT_EQ(MemReadWord(base + 21574 + 60), 4);
  Draw16(kColours);
  ExpectSameImage(model.Draw(kColours), canvas);
  for (int y = 20; y <= 30; y++) EXPECT_EQ(canvas[size_t(y * 320 + 50)], kColours[1]) << y;
  for (int y = 31; y < 40; y++) EXPECT_EQ(canvas[size_t(y * 320 + 50)], kColours[0]) << y;

  // The walk starts from line 167's toggle; toggles between the shape's bottom and 167
  // are not applied.
  InstallRecorders();
  model = SpanListModel();
  Begin();
  Rect(40, 20, 90, 40, 0);
  Toggle(167, 8);
  Toggle(100, 4);
  Draw16(kColours);
  ExpectSameImage(model.Draw(kColours), canvas);
  EXPECT_EQ(canvas[size_t(25 * 320 + 50)], kColours[2]);
}

// A mask outside bits 2 to 5 selects by those bits only: it cannot reach past the sixteen
// colours into the rest of the area.
TEST_F(SpanLists, MasksSelectByTheirFourMaskBits) {
  Begin();
  Rect(10, 10, 100, 20, 0);
  Rect(30, 10, 60, 20, 0x40 | 8);
  Draw16(kColours);
  EXPECT_EQ(canvas[size_t(15 * 320 + 20)], kColours[0]);
  EXPECT_EQ(canvas[size_t(15 * 320 + 40)], kColours[2]);
  for (const Span& s : spans) EXPECT_NE(s.colour, 0);
}

TEST_F(SpanLists, TogglesOutsideTheViewWriteNothing) {
  Begin();
  // The area and what lies above it (below it is the call's own return address).
  std::vector<uint8_t> before(kArea + 256);
  for (size_t i = 0; i < before.size(); i++) before[i] = uint8_t(MemReadByte(base + uint32_t(i)));
  for (int line : {168, 169, -1, 1000, -32768, 0x8000 + 5}) Toggle(line, 60);
  for (size_t i = 0; i < before.size(); i++)
    ASSERT_EQ(uint8_t(MemReadByte(base + uint32_t(i))), before[i]) << "byte " << i;
}

TEST_F(SpanLists, WindowsAreClampedToTheColumns) {
  Begin();
  Rect(-30, 10, 50, 20, 0);
  Rect(250, 30, 400, 40, 0);
  Rect(-100, 50, -20, 60, 0);  // wholly left
  Rect(320, 70, 400, 80, 0);   // wholly right
  Draw8({9, 1, 2, 3, 4, 5, 6, 7});
  ExpectSameImage(model.Draw({9, 1, 2, 3, 4, 5, 6, 7}), canvas);
  for (const Span& s : spans) {
    EXPECT_TRUE((s.line >= 10 && s.line < 20 && s.x == 0 && s.n == 50) ||
                (s.line >= 30 && s.line < 40 && s.x == 250 && s.n == 70))
        << s.line << ": " << s.x << "+" << s.n;
  }
  EXPECT_EQ(spans.size(), 20u);
}

TEST_F(SpanLists, ALineHoldsThirtyOneEntriesInXOrder) {
  Begin();
  // Added out of order: the list keeps x order, equal x in the order added.
  Add({300, 90, 300, 110, 0});
  for (int k = 0; k < 29; k++) Add({20 + 9 * ((k * 7) % 29), 90, 20 + 9 * ((k * 7) % 29), 110, 4 * (1 + k % 15)});
  Add({10, 90, 10, 110, 0});
  EXPECT_EQ(ListWord(100, 0), 124);
  Add({5, 90, 5, 110, 0});  // a 32nd: dropped, or the window would open at 5
  EXPECT_EQ(ListWord(100, 0), 124);
  EXPECT_EQ(ListWord(100, 126), 0) << "the spare word after the entries";
  EXPECT_EQ(ListWord(101, 0), 124);
  int last = -32768;
  for (int i = 0; i < 31; i++) {
    const int x = ListWord(100, 4 + 4 * i);
    EXPECT_GE(x, last) << i;
    last = x;
  }
  EXPECT_EQ(ListWord(100, 4), 10);
  EXPECT_EQ(ListWord(100, 2), 0);
  Draw16(kColours);
  ExpectSameImage(model.Draw(kColours), canvas);
  EXPECT_EQ(Row(canvas, 100).substr(0, 10), std::string(10, '.'));
  EXPECT_NE(canvas[size_t(100 * 320 + 10)], 0);
  EXPECT_NE(canvas[size_t(100 * 320 + 299)], 0);
  EXPECT_EQ(canvas[size_t(100 * 320 + 300)], 0);

  // Equal x: the order added.
  InstallRecorders();
  model = SpanListModel();
  Begin();
  Add({60, 5, 60, 6, 8});
  Add({60, 5, 60, 6, 0});
  Add({60, 5, 60, 6, 4});
  EXPECT_EQ(ListWord(5, 2), 8);
  EXPECT_EQ(ListWord(5, 6), 0);
  EXPECT_EQ(ListWord(5, 10), 4);
}

TEST_F(SpanLists, BezierCurvesGoInAsChordsWithTheirMask) {
  Begin();
  const int x[4] = {40, 40, 280, 280}, y[4] = {20, 200, 200, 20};
  SetPoints({x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]});
  Regs[8] = 0;
  Regs[14] = base;
  Harness_Call(zt3_sym::AddBezierToSpanLists.addr);
  EXPECT_EQ(Regs[8], 0u);
  EXPECT_EQ(Regs[14], base);
  EXPECT_EQ(Regs[15], base);
  Add({280, 20, 40, 20, 0});
  const std::vector<Pt> pts = RefBezierPoints(x, y);
  for (size_t i = 0; i + 1 < pts.size(); i++) model.Add({pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, 0});
  Rect(100, 0, 160, 170, 4);  // a band across the curve's window
  Draw16(kColours);
  ExpectSameImage(model.Draw(kColours), canvas);
  EXPECT_GT(spans.size(), 200u);
}

// Random masked shapes, toggles and windows: the picture is the model's and every span
// stays on the screen.
TEST_F(SpanLists, RandomShapesMatchThePixelModel) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> X(-200, 520), Y(-60, 230), M(0, 15), N(1, 6);
  for (int round = 0; round < 40; round++) {
    InstallRecorders();
    model = SpanListModel();
    Begin();
    const int shapes = N(rng);
    for (int s = 0; s < shapes; s++) {
      const int mask = s == 0 ? 0 : 4 * M(rng);
      std::vector<Pt> pts(size_t(N(rng) + 2));
      for (Pt& p : pts) p = {X(rng), Y(rng)};
      for (size_t i = 0; i < pts.size(); i++)
        Add({pts[i].x, pts[i].y, pts[(i + 1) % pts.size()].x, pts[(i + 1) % pts.size()].y, mask});
    }
    for (int t = 0; t < 3; t++) Toggle(std::uniform_int_distribution<int>(0, 167)(rng), 4 * M(rng));
    Draw16(kColours);
    ASSERT_EQ(badSpans, 0);
    ExpectSameImage(model.Draw(kColours), canvas);
  }
}

}  // namespace
}  // namespace pt
