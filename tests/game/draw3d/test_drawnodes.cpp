// The node handlers: each kind drawn through its filler with the payload's registers, as a
// tree node and as a list entry; the lists and the two command lists; stars, shapes, point
// lists and texts; and the list prefixes right before their handlers.
#include <fstream>
#include <map>
#include <sstream>

#include "draw3d_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

class Nodes : public Tree {
 protected:
  // What `kindAndPayload` draws as the one node of a tree.
  std::vector<Span> AsNode(const std::vector<int>& kindAndPayload) {
    ResetTree();
    Node(1, kindAndPayload);
    return Render();
  }
  // What it draws as the one entry of a list, followed by a marker entry that shows the
  // loop went on by the right length.
  std::vector<Span> AsEntry(const std::vector<int>& kindAndPayload) {
    ResetTree();
    Node(1, {Kind(ListNodeHandler)});
    Append(kindAndPayload);
    Append(Dot(300, 160));
    Append({Kind(ListEndHandler)});
    std::vector<Span> s = Render();
    EXPECT_FALSE(s.empty());
    if (!s.empty()) {
      EXPECT_EQ(s.back(), S(160, 300, 0, SlotValue(8))) << "the marker after the entry";
      s.pop_back();
    }
    return s;
  }
  // What the filler at addr draws with these registers and the colour value of `slot`.
  std::vector<Span> Direct(uint32_t addr, std::vector<int> d, int slot) {
    spans.clear();
    Run(addr, d, SlotValue(slot));
    return spans;
  }
  void BothWays(const std::vector<int>& node, const std::vector<Span>& want, const char* what) {
    EXPECT_FALSE(want.empty()) << what;
    EXPECT_EQ(AsNode(node), want) << what << " as a node";
    EXPECT_EQ(AsEntry(node), want) << what << " in a list";
  }
  uint16_t EntryLength() { return uint16_t(AbsW(listEntryLength.addr)); }
  // The spans of a polygon of these edges filled directly in the colour value of `slot`.
  std::vector<Span> DirectPolygon(const std::vector<std::array<int, 4>>& edges, int slot) {
    spans.clear();
    Regs[15] = 0xF0000;
    Harness_Call(BeginPolygonEdges.addr);
    const uint32_t area = Regs[14];
    for (auto e : edges) {
      for (int i = 0; i < 4; i++) Regs[i] = uint32_t(e[size_t(i)]);
      Regs[14] = area;
      Harness_Call(AddPolygonEdge.addr);
    }
    Regs[8] = uint32_t(SlotValue(slot));
    Regs[14] = area;
    Harness_Call(FillPolygonEdges.addr);
    EXPECT_EQ(Regs[15], 0xF0000u);
    return spans;
  }
};

struct Prefix {
  zt3_sym::Sym prefix, handler;
  int length;  // 0: the handler sets it
};

TEST_F(Nodes, EachListPrefixLiesRightBeforeItsHandler) {
  const Prefix kinds[] = {
      {StarNodePrefix, StarNodeHandler, 12},       {ShapeNodePrefix, ShapeNodeHandler, 12},
      {DiscNodePrefix, DiscNodeHandler, 10},       {LineNodePrefix, LineNodeHandler, 12},
      {TriangleNodePrefix, TriangleNodeHandler, 16}, {QuadNodePrefix, QuadNodeHandler, 20},
      {BezierNodePrefix, BezierNodeHandler, 20},   {EmptyEntryPrefix, EmptyEntryHandler, 2},
      {TextNodePrefix, TextNodeHandler, 14},       {PolygonNodePrefix, PolygonNodeHandler, 0},
      {SpanListNodePrefix, SpanListNodeHandler, 0}, {PointListNodePrefix, PointListNodeHandler, 0},
  };
  for (const Prefix& k : kinds) {
    EXPECT_EQ(k.handler.addr - k.prefix.addr, 8u) << k.handler.name;
    if (k.length) {  // move.w #length,listEntryLength
      EXPECT_EQ(AbsW(k.prefix.addr), 0x33FCu) << k.prefix.name;
      EXPECT_EQ(AbsW(k.prefix.addr + 2), uint32_t(k.length)) << k.prefix.name;
      EXPECT_EQ(AbsL(k.prefix.addr + 4), listEntryLength.addr) << k.prefix.name;
    } else {
      for (uint32_t i = 0; i < 8; i += 2) EXPECT_EQ(AbsW(k.prefix.addr + i), 0x4E71u) << k.prefix.name;
    }
  }
  // ListEnd's prefix clears the length and drops two longs; the sentinel's handler sits where a
  // ListNode's prefix would (a ListNode is never a list entry).
  EXPECT_EQ(ListEndHandler.addr - ListEndPrefix.addr, 8u);
  EXPECT_EQ(AbsW(ListEndPrefix.addr), 0x4279u);
  EXPECT_EQ(AbsL(ListEndPrefix.addr + 2), listEntryLength.addr);
  EXPECT_EQ(AbsW(ListEndPrefix.addr + 6), 0x508Fu);
  EXPECT_EQ(Kind(ListNodeHandler), 0);
  EXPECT_EQ(Kind(RootSentinelHandler), -8);
  EXPECT_EQ(DrawStarWithHalo.addr, StarNodeHandler.addr);
}

TEST_F(Nodes, FixedKindsDrawThroughTheirFillers) {
  BothWays({Kind(DiscNodeHandler), 12, 100, 60, 31}, Direct(DrawDisc.addr, {100, 60, 31}, 12), "disc");
  BothWays({Kind(DiscNodeHandler), 12, -10, 60, 40}, Direct(DrawDisc.addr, {-10, 60, 40}, 12), "clipped disc");
  BothWays({Kind(LineNodeHandler), 10, 20, 300, 150, 16}, Direct(DrawLine.addr, {10, 20, 300, 150}, 16), "line");
  BothWays({Kind(TriangleNodeHandler), 10, 10, 50, 10, 30, 40, 20}, Direct(FillTriangle.addr, {10, 10, 50, 10, 30, 40}, 20),
           "triangle");
  BothWays({Kind(QuadNodeHandler), 170, 10, 200, 10, 170, 40, 200, 40, 24},
           Direct(FillQuad.addr, {170, 10, 200, 10, 170, 40, 200, 40}, 24), "quad");
  BothWays({Kind(BezierNodeHandler), 10, 150, 60, 20, 200, 160, 300, 40, 28},
           Direct(DrawBezierOutline.addr, {10, 150, 60, 20, 200, 160, 300, 40}, 28), "curve");
}

TEST_F(Nodes, ListsDrawTheirEntriesInOrderUntilTheirEnd) {
  // A list whose first entry is its end draws nothing, and the walk goes on.
  Node(5, {Kind(ListNodeHandler), Kind(ListEndHandler)});
  Node(4, Dot(30));
  EXPECT_EQ(Render(), (std::vector<Span>{S(20, 30, 0, SlotValue(8))}));
  // Empty entries are skipped; as tree nodes they and ListEnd draw nothing.
  ResetTree();
  Node(9, {Kind(EmptyEntryHandler)});
  Node(8, {Kind(ListEndHandler)});
  Node(7, {Kind(ListNodeHandler)});
  for (int x : {40, 41}) {
    Append({Kind(EmptyEntryHandler)});
    Append(Dot(x));
  }
  Append({Kind(EmptyEntryHandler)});
  Append({Kind(ListEndHandler)});
  Node(6, Dot(42));
  EXPECT_EQ(Xs(Render()), (std::vector<int>{40, 41, 42}));
  EXPECT_EQ(EntryLength(), 0u) << "ListEnd's prefix clears the length";
}

TEST_F(Nodes, APolygonEntryIsFollowedByTheNextEntry) {
  // One triangle from a move and three edges to points.
  const std::vector<int> triangle = {Kind(PolygonNodeHandler), Kind(MoveToCommandHandler), 10, 10,
                                     Kind(EdgeToCommandHandler), 50, 10, Kind(EdgeToCommandHandler), 30, 40,
                                     Kind(EdgeToCommandHandler), 10, 10, Kind(FillEndCommandHandler), 36};
  std::vector<Span> want = DirectPolygon({{10, 10, 50, 10}, {50, 10, 30, 40}, {30, 40, 10, 10}}, 36);
  const std::vector<Span> disc = Direct(DrawDisc.addr, {200, 100, 20}, 12);
  want.insert(want.end(), disc.begin(), disc.end());
  ResetTree();
  Node(1, {Kind(ListNodeHandler)});
  Append(triangle);
  Append({Kind(DiscNodeHandler), 12, 200, 100, 20});
  Append({Kind(ListEndHandler)});
  EXPECT_EQ(Render(), want);
}

// The polygon commands against the same edges added and filled directly.
TEST_F(Nodes, PolygonCommandsAddEdgesAndFill) {
  std::vector<Span> want = DirectPolygon({{20, 20, 120, 30}, {120, 30, 60, 100}, {60, 100, 20, 20}}, 40);
  const std::vector<Span> second = DirectPolygon({{150, 10, 250, 10}, {250, 10, 250, 80}, {250, 80, 150, 80},
                                                  {150, 80, 150, 10}, {180, 30, 220, 30}, {220, 30, 200, 60},
                                                  {200, 60, 180, 30}},
                                                 44);
  want.insert(want.end(), second.begin(), second.end());
  const int edgeTo = Kind(EdgeToCommandHandler), nop = Kind(NopCommandHandler);
  const std::vector<int> node = {Kind(PolygonNodeHandler),
                                 Kind(EdgeCommandHandler), 20, 20, 120, 30,
                                 edgeTo, 60, 100, edgeTo, 20, 20, nop,
                                 Kind(FillRestartCommandHandler), 40,
                                 Kind(MoveToCommandHandler), 150, 10, edgeTo, 250, 10, edgeTo, 250, 80, edgeTo, 150, 80,
                                 edgeTo, 150, 10, nop, Kind(MoveToCommandHandler), 180, 30, edgeTo, 220, 30,
                                 edgeTo, 200, 60, edgeTo, 180, 30, Kind(FillEndCommandHandler), 44};
  EXPECT_EQ(AsNode(node), want);
  EXPECT_EQ(EntryLength(), 2 * node.size()) << "set in a tree node too";
  EXPECT_EQ(AsEntry(node), want);
  // A curved edge through AddBezierEdges.
  spans.clear();
  Regs[15] = 0xF0000;
  Harness_Call(BeginPolygonEdges.addr);
  const uint32_t area = Regs[14];
  const std::vector<int> curve = {100, 150, 100, 20, 300, 20, 300, 150};
  for (size_t i = 0; i < 8; i++) Regs[i] = uint32_t(curve[i]);
  Regs[14] = area;
  Harness_Call(AddBezierEdges.addr);
  for (int i = 0; i < 4; i++) Regs[i] = uint32_t(std::vector<int>{300, 150, 100, 150}[size_t(i)]);
  Regs[14] = area;
  Harness_Call(AddPolygonEdge.addr);
  Regs[8] = uint32_t(SlotValue(48));
  Regs[14] = area;
  Harness_Call(FillPolygonEdges.addr);
  Regs[15] = 0xF0000;
  const std::vector<Span> curved = spans;
  std::vector<int> withCurve = {Kind(PolygonNodeHandler), Kind(BezierEdgeCommandHandler)};
  withCurve.insert(withCurve.end(), curve.begin(), curve.end());
  for (int w : {edgeTo, 100, 150, Kind(FillEndCommandHandler), 48}) withCurve.push_back(w);
  EXPECT_EQ(AsNode(withCurve), curved);
}

// The span-list commands against the same lists built and drawn directly.
TEST_F(Nodes, SpanListCommandsBuildAndDrawTheLists) {
  struct Edge {
    int x0, y0, x1, y1, mask;
  };
  // Masks 32 and up only with the sixteen colours: the eight-colour drawing takes those from
  // whatever its area holds.
  const std::vector<Edge> common = {{60, 20, 60, 150, 0},   {280, 150, 280, 20, 0}, {80, 40, 80, 120, 4},
                                    {200, 120, 200, 40, 4}, {120, 60, 120, 140, 8}, {240, 140, 240, 60, 8}};
  const std::vector<Edge> high = {{100, 70, 100, 100, 32}, {260, 100, 260, 70, 32}};
  const std::vector<int> curve = {150, 30, 260, 10, 260, 120, 150, 100};
  auto direct = [&](bool sixteen) {
    spans.clear();
    Regs[15] = 0xF0000;
    Harness_Call(BeginSpanLists.addr);
    const uint32_t area = Regs[14];
    std::vector<Edge> edges = common;
    if (sixteen) edges.insert(edges.end(), high.begin(), high.end());
    for (const Edge& e : edges) {
      Regs[0] = uint32_t(e.x0), Regs[1] = uint32_t(e.y0), Regs[2] = uint32_t(e.x1), Regs[3] = uint32_t(e.y1);
      Regs[8] = uint32_t(e.mask), Regs[14] = area;
      Harness_Call(AddSpanListEdge.addr);
    }
    for (size_t i = 0; i < 8; i++) Regs[i] = uint32_t(curve[i]);
    Regs[8] = 16, Regs[14] = area;
    Harness_Call(AddBezierToSpanLists.addr);
    Regs[0] = 100, Regs[1] = 16, Regs[14] = area;
    Harness_Call(ToggleMaskWord.addr);
    if (sixteen) {
      for (int i = 0; i < 8; i++) MemWriteWord(area - 16 + 2 * uint32_t(i), SlotValue(4 + 4 * i));
      Regs[15] = area - 16;
      for (int i = 0; i < 8; i++) Regs[i] = uint32_t(SlotValue(36 + 4 * i));
      Harness_Call(DrawSpanLists.addr);
    } else {
      Regs[15] = area;
      for (int i = 0; i < 8; i++) Regs[i] = uint32_t(SlotValue(4 + 4 * i));
      Harness_Call(DrawSpanListsEightColours.addr);
    }
    EXPECT_EQ(Regs[15], 0xF0000u);
    return spans;
  };
  auto listOf = [&](bool sixteen) {
    std::vector<int> node = {Kind(SpanListNodeHandler)};
    std::vector<Edge> edges = common;
    if (sixteen) edges.insert(edges.end(), high.begin(), high.end());
    for (const Edge& e : edges)
      for (int w : {Kind(SpanEdgeCommandHandler), e.x0, e.y0, e.x1, e.y1, e.mask}) node.push_back(w);
    node.push_back(Kind(SpanBezierCommandHandler));
    node.insert(node.end(), curve.begin(), curve.end());
    for (int w : {16, Kind(NopCommandHandler), Kind(SpanToggleCommandHandler), 100, 16}) node.push_back(w);
    node.push_back(Kind(sixteen ? SpanDrawCommandHandler : SpanDrawShortCommandHandler));
    for (int i = 0; i < (sixteen ? 16 : 8); i++) node.push_back(4 + 4 * i);
    return node;
  };
  const std::vector<int> eight = listOf(false), sixteen = listOf(true);
  const std::vector<Span> want8 = direct(false), want16 = direct(true);
  EXPECT_EQ(AsNode(eight), want8);
  EXPECT_EQ(EntryLength(), 2 * eight.size());
  EXPECT_EQ(AsEntry(eight), want8);
  EXPECT_EQ(AsNode(sixteen), want16);
  EXPECT_EQ(EntryLength(), 2 * sixteen.size());
  EXPECT_EQ(AsEntry(sixteen), want16);
  bool highColour = false;
  for (const Span& sp : want16) highColour = highColour || sp.colour >= SlotValue(36);
  EXPECT_TRUE(highColour) << "the colours of the masks from 32 came from the node";
}

TEST_F(Nodes, AStarIsItsHaloThenTheStarOverIt) {
  EXPECT_EQ(HaloSizeTable.addr, StarSizeTable.addr + 8) << "star 8 and 9 are halo 0 and 1";
  for (int size = 1; size <= 9; size++) {
    const int star = int8_t(MemReadByte(StarSizeTable.addr + uint32_t(size)));
    const int halo = int8_t(MemReadByte(HaloSizeTable.addr + uint32_t(size)));
    EXPECT_GT(halo, star) << "the halo shows round the star, size " << size;
    std::vector<Span> want = Direct(DrawDisc.addr, {150, 80, halo}, 20);
    const std::vector<Span> top = Direct(DrawDisc.addr, {150, 80, star}, 12);
    want.insert(want.end(), top.begin(), top.end());
    BothWays({Kind(StarNodeHandler), 12, 150, 80, size, 20}, want, "star");
  }
}

// The shapes as the source draws them: 15 rows of 15 columns, '#' inner, '+' outer.
std::map<int, std::vector<std::string>> ReadShapes() {
  std::ifstream in(std::string(KESTRANE_SOURCE_DIR) + "/game/draw3d/shapes.art");
  std::map<int, std::vector<std::string>> shapes;
  std::string line;
  int current = 0;
  bool in_shape = false;
  while (std::getline(in, line)) {
    if (line.rfind("shape ", 0) == 0) {
      current = std::stoi(line.substr(6));
      in_shape = true;
    } else if (in_shape && !line.empty() && line[0] != ';') {
      shapes[current].push_back(line);
    }
  }
  return shapes;
}

TEST_F(Nodes, EveryShapeDrawsAsItsArt) {
  const auto shapes = ReadShapes();
  ASSERT_EQ(shapes.size(), 21u);
  for (const auto& [number, art] : shapes) {
    ASSERT_EQ(art.size(), 15u);
    for (bool list : {false, true}) {
      const std::vector<int> node = {Kind(ShapeNodeHandler), 12, 100, 60, number, 20};
      Canvas got;
      for (const Span& s : list ? AsEntry(node) : AsNode(node)) got.Paint({s}, s.colour == SlotValue(12) ? 2 : 1);
      Canvas want;
      for (int r = 0; r < 15; r++)
        for (int c = 0; c < 15; c++)
          if (art[size_t(r)][size_t(c)] != '.') want.Set(100 - 6 + c, 60 - 6 + r, art[size_t(r)][size_t(c)] == '#' ? 2 : 1);
      EXPECT_TRUE(got.px == want.px) << "shape " << number << (list ? " in a list" : "");
    }
  }
}

// The rows of a shape, as their half-widths: the rows drawn at (x, y) by the rule.
std::vector<Span> ShapeRows(const std::vector<std::string>& art, int x, int y, bool inner, int colour) {
  std::vector<Span> v;
  for (int r = 0; r < 15; r++) {
    const std::string& row = art[size_t(r)];
    int w = 0;
    for (int c = 0; c < 15; c++)
      if (inner ? row[size_t(c)] == '#' : (row[size_t(c)] != '.' && row.find('+') != std::string::npos)) w++;
    w = (w + 1) / 2;
    const int line = y - 6 + r;
    if (w == 0 || line < 0 || line >= 168) continue;
    int left = x + 2 - w, n = 2 * w - 1;
    if (left < 0) left = 0;
    if (left >= 320) continue;
    if (left + n >= 320) n = 319 - left;
    v.push_back({line, left, n == 0 ? 1 : n, colour, 0});
  }
  return v;
}

TEST_F(Nodes, ShapesAtTheEdgesOfTheView) {
  const auto shapes = ReadShapes();
  struct Case {
    int shape, x, y;
    const char* what;
  } cases[] = {
      {13, 2, 60, "rows reaching left of the screen start at column 0 with their width"},
      {13, -20, 60, "further left"},
      {12, 312, 80, "rows reaching past the right edge end at column 318"},
      {-7, 318, 80, "a row from column 319 is one pixel"},
      {13, 320, 60, "rows from column 320 on are left out, the others drawn"},
      {13, 325, 60, "only the middle row is left"},
      {13, 100, 2, "rows above line 0 are left out, the others in their lines"},
      {13, 100, 165, "rows below line 167 are left out"},
      {-7, 200, -8, "only the last row in the view"},
  };
  for (const Case& c : cases) {
    const auto& art = shapes.at(c.shape);
    std::vector<Span> want = ShapeRows(art, c.x, c.y, false, SlotValue(20));
    const std::vector<Span> inner = ShapeRows(art, c.x, c.y, true, SlotValue(12));
    want.insert(want.end(), inner.begin(), inner.end());
    EXPECT_EQ(AsNode({Kind(ShapeNodeHandler), 12, c.x, c.y, c.shape, 20}), want) << c.what;
  }
  // A row whose left end lies at column 320 or beyond is not drawn at all.
  for (int x : {326, 331, 400, 32000}) EXPECT_TRUE(AsNode({Kind(ShapeNodeHandler), 12, x, 60, 13, 20}).empty()) << x;
  EXPECT_EQ(AsNode({Kind(ShapeNodeHandler), 12, 325, 60, 13, 20}), (std::vector<Span>{S(61, 319, 0, SlotValue(20))}));
  EXPECT_EQ(outside, 0);
}

TEST_F(Nodes, PointListsDrawPixelsCrossesOrDiscs) {
  const int end = 0x8000;
  // Pixels, for every mode below 1.
  for (int mode : {0, -1, -300}) {
    const std::vector<Span> want = {S(10, 5, 0, SlotValue(16)), S(166, 318, 0, SlotValue(16)), S(0, 0, 0, SlotValue(16))};
    BothWays({Kind(PointListNodeHandler), mode, 16, 5, 10, 318, 166, 0, 0, end}, want, "pixels");
  }
  AsNode({Kind(PointListNodeHandler), 0, 16, 5, 10, 318, 166, 0, 0, end});
  EXPECT_EQ(EntryLength(), 20u) << "from the kind word to the end word";
  // Crosses: three pixels across, one above and one below; x or y 0 leaves the point out.
  const std::vector<Span> crosses = {S(50, 99, 3, SlotValue(24)), S(49, 100, 0, SlotValue(24)), S(51, 100, 0, SlotValue(24)),
                                     S(166, 317, 3, SlotValue(24)), S(165, 318, 0, SlotValue(24)),
                                     S(167, 318, 0, SlotValue(24))};
  BothWays({Kind(PointListNodeHandler), 2, 24, 100, 50, 0, 70, 80, 0, 318, 166, end}, crosses, "crosses");
  // Discs of the mode's diameter.
  for (int mode : {1, 3, 9}) {
    spans.clear();
    std::vector<Span> want = Direct(FillDiscInColour.addr, {60, 40, mode}, 28);
    const std::vector<Span> second = Direct(FillDiscInColour.addr, {250, 120, mode}, 28);
    want.insert(want.end(), second.begin(), second.end());
    BothWays({Kind(PointListNodeHandler), mode, 28, 60, 40, 250, 120, -1}, want, "discs");
  }
  // No points at all: the entry is its kind word, mode, colour and end word.
  ResetTree();
  Node(1, {Kind(PointListNodeHandler), 2, 16, end});
  EXPECT_TRUE(Render().empty());
  EXPECT_EQ(EntryLength(), 8u);
  EXPECT_EQ(AsEntry({Kind(PointListNodeHandler), 0, 16, end}), std::vector<Span>{});
  EXPECT_EQ(outside, 0);
}

TEST_F(Nodes, ATextIsLookedUpAndDrawnInColour15) {
  // Text 2 formats d1 and d2, which hold the node's x and y at the look-up.
  EXPECT_EQ(AsNode({Kind(TextNodeHandler), 2, 40, 30, 0, 0, 0}), std::vector<Span>{});
  ASSERT_EQ(strings.size(), 1u);
  EXPECT_EQ(strings[0].text, "40 fps 30 col");
  EXPECT_EQ(strings[0].x, 40);
  EXPECT_EQ(strings[0].y, 30);
  EXPECT_EQ(strings[0].colour, 15);
  // A text of 500 bytes with the value in d3 (the node's +20) at its end: the buffer holds it
  // whole and the walk goes on.
  std::vector<uint8_t> text(490, 'a');
  for (int b : {255, 0x30, 0x06}) text.push_back(uint8_t(b));  // {dec d3}
  const uint32_t table = 0xD148 + 2;
  MemWriteWord(table - 2, 2);
  MemWriteWord(table, 2);
  for (size_t i = 0; i < text.size(); i++) MemWriteByte(table + 2 + uint32_t(i), text[i]);
  MemWriteByte(table + 2 + uint32_t(text.size()), 0);
  SetL(14474, table);  // textTableBase: ids $4000 up
  strings.clear();
  ResetTree();
  Node(2, {Kind(TextNodeHandler), 0x4000, 8, 150, 123, -1, -1});
  Node(1, Dot(60));
  EXPECT_EQ(Xs(Render()), std::vector<int>{60});
  ASSERT_EQ(strings.size(), 1u);
  EXPECT_EQ(strings[0].text, std::string(490, 'a') + "123");
  EXPECT_EQ(AsEntry({Kind(TextNodeHandler), 0x4000, 8, 150, 7, 0, 0}), std::vector<Span>{});
  EXPECT_EQ(strings.back().text, std::string(490, 'a') + "7");
}

TEST_F(Nodes, TheGreyMapsToColourValue60) {
  Call(ResetDrawTree.addr);  // the slot words as the reset leaves them
  EXPECT_EQ(AsNode({Kind(DiscNodeHandler), 252, 100, 60, 0}), (std::vector<Span>{S(60, 100, 0, 60)}));
}

}  // namespace
}  // namespace kt
