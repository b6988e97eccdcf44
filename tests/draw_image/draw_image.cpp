// Test patterns drawn by every 2-D primitive through the real host drawing services and the
// real display conversion, compared pixel for pixel with the reference pictures kept beside
// this file: the fillers, discs, lines, palette and markers in draw_pattern.bmp, the polygons,
// outlines and span lists in poly_pattern.bmp, the draw tree's nodes in tree_pattern.bmp, and a
// test model drawn by the model primitives from three viewpoints in model_*.bmp.
// KESTRANE_WRITE_REFERENCE=dir writes the pictures there instead of comparing; a mismatch
// leaves the picture drawn in the build tree for a look.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "host_picture.h"
#include "reference.h"
#include "host/configuration.h"
#include "host/hostcall.h"
#include "host/main.h"
#include "host/screen.h"
#include "machine/body.h"
#include "model_standin.h"
#include "zt3_symbols.h"


namespace {

using picture::HostCall;
using picture::kBack;
using picture::kCtrlPal;
using picture::kFront;
using picture::kMainPal;
using picture::Rgb;
constexpr uint32_t kBitmap = scratch::kBitmap;

void Game(uint32_t addr, std::initializer_list<int> d, int a0) {
  size_t i = 0;
  for (int v : d) Regs[i++] = uint32_t(v);
  Regs[8] = uint32_t(a0);
  Regs[14] = 0x148;
  Regs[13] = zt3_sym::ServiceJumpTable.addr;
  Harness_Call(addr);
  ASSERT_EQ(Regs[15], 0xF0000u);
}

int C(int index) { return 4 * index; }

void DrawPattern(const std::vector<uint8_t>& bitmap) {
  using namespace zt3_sym;
  // Triangles: flat top, flat bottom, a sliver, one pixel, one crossing the top-left corner.
  Game(FillTriangle.addr, {10, 10, 50, 10, 30, 40}, C(1));
  Game(FillTriangle.addr, {80, 10, 60, 40, 100, 40}, C(2));
  Game(FillTriangle.addr, {110, 10, 112, 10, 150, 44}, C(3));
  Game(FillTriangle.addr, {160, 20, 160, 20, 161, 21}, C(15));
  Game(FillTriangle.addr, {-30, -20, 40, -5, -10, 60}, C(4));
  // Quads: a square, a diamond, a slanted one off the right edge, each band case.
  Game(FillQuad.addr, {170, 10, 200, 10, 170, 40, 200, 40}, C(5));
  Game(FillQuad.addr, {230, 8, 255, 25, 205, 25, 230, 42}, C(6));
  Game(FillQuad.addr, {290, 5, 350, 20, 270, 40, 330, 55}, C(7));
  Game(FillQuad.addr, {20, 50, 60, 70, 5, 65, 40, 95}, C(8));
  Game(FillQuad.addr, {80, 50, 110, 55, 70, 90, 100, 80}, C(9));
  // Blobs of every size, discs of several diameters, discs cut by the view's edges.
  for (int s = 0; s <= 5; s++) Game(FillDiscInColour.addr, {130 + 8 * s, 60, s}, C(15));
  int x = 130;
  for (int d : {6, 7, 8, 13, 16, 30}) {
    Game(DrawDisc.addr, {x + d / 2, 90, d}, C(10 + (d & 3)));
    x += d + 4;
  }
  Game(DrawDisc.addr, {280, 100, 61}, C(11));
  Game(DrawDisc.addr, {3, 150, 40}, C(12));
  Game(DrawDisc.addr, {200, 160, 50}, C(13));
  // Lines: a star of every octant, and lines that cross the buffer's edges.
  for (int k = 0; k < 16; k++) {
    static const int ends[16][2] = {{40, 0},  {40, 15}, {40, 40}, {15, 40},  {0, 40},  {-15, 40},
                                    {-40, 40}, {-40, 15}, {-40, 0}, {-40, -15}, {-40, -40}, {-15, -40},
                                    {0, -40},  {15, -40}, {40, -40}, {40, -15}};
    Game(DrawLine.addr, {80, 130, 80 + ends[k][0], 130 + ends[k][1]}, C(1 + k % 15));
  }
  Game(DrawLine.addr, {-50, 100, 400, 170}, C(14));
  // The fill colour set once, then lines from a point and from a line address.
  Game(SetFillColour.addr, {}, C(12));
  Game(DrawLineInCurrentColour.addr, {130, 150, 180, 135}, int(SpanHandlerTable.addr));
  Regs[14] = kBack + 160 * 140;
  Regs[4] = 130, Regs[2] = 60, Regs[3] = 25;
  Regs[8] = SpanHandlerTable.addr;
  Harness_Call(DrawLineByDelta.addr);
  // A chunky line address for the host's plain span call.
  Regs[0] = 165;
  Harness_Call(ComputeScreenAddress.addr);
  Regs[11] = Regs[14], Regs[1] = uint32_t(C(15)), Regs[4] = 120, Regs[5] = 80;
  picture::hostTable[22]();
  Game(DrawLine.addr, {300, -20, 250, 250}, C(3));
  // Extended colours: twenty of them, committed through the host, drawn as a strip.
  MemWriteWord(0x40, 4);
  MemWriteLong(0x42, 0);
  std::vector<int> slots;
  for (int i = 0; i < 20; i++) {
    Regs[6] = uint32_t(0x100 * (i % 16) + 0x10 * (15 - i % 16) + (i * 5) % 16);
    Harness_Call(AllocExtPaletteSlot.addr);
    slots.push_back(int(Regs[6] & 0xFFFF));
  }
  Regs[9] = kMainPal;
  Game(CommitExtPalette.addr, {}, 0);
  for (int i = 0; i < 20; i++) {
    const int value = MemReadWord(0x44 + uint32_t(slots[size_t(i)])) & 0xFFFF;
    Game(FillQuad.addr, {120 + 10 * i, 112, 129 + 10 * i, 112, 120 + 10 * i, 120, 129 + 10 * i, 120}, value);
  }
  // The panel: a filled band, markers up into the view and down behind what is drawn, and the
  // emblem into both buffers.
  Game(FillQuad.addr, {0, 168, 319, 168, 0, 172, 319, 172}, C(2));
  Game(DrawStalkMarker.addr, {20, 190, 8, 0}, C(5));
  Game(DrawStalkMarker.addr, {40, 175, 20, 0}, C(6));
  Game(DrawStalkMarker.addr, {60, 175, 20, -1}, C(7));
  Game(DrawStalkMarker.addr, {80, 170, -20, 0}, C(8));
  Game(DrawStalkMarker.addr, {96, 170, -6, 0}, C(9));
  Game(DrawStalkMarker.addr, {0, 182, -10, 0}, C(10));
  Game(DrawStalkMarker.addr, {319, 176, 30, 0}, C(11));
  memcpy(m68kram + kBitmap, bitmap.data(), bitmap.size());
  Game(BlitBitmapBothBuffers.addr, {256, 180}, int(kBitmap));
}

// Polygons, outlines and span lists, all in the 3-D view (lines 0 to 167).
uint32_t workArea;
void PolygonBegin() {
  Regs[15] = 0xF0000;
  Harness_Call(zt3_sym::BeginPolygonEdges.addr);
  workArea = Regs[14];
}
void PolygonEdge(int x0, int y0, int x1, int y1) {
  Regs[0] = uint32_t(x0), Regs[1] = uint32_t(y0), Regs[2] = uint32_t(x1), Regs[3] = uint32_t(y1);
  Regs[14] = workArea;
  Harness_Call(zt3_sym::AddPolygonEdge.addr);
}
void PolygonOutline(std::initializer_list<std::pair<int, int>> pts) {
  const std::vector<std::pair<int, int>> v(pts);
  for (size_t i = 0; i < v.size(); i++)
    PolygonEdge(v[i].first, v[i].second, v[(i + 1) % v.size()].first, v[(i + 1) % v.size()].second);
}
void SetPoints(std::initializer_list<int> d) {
  size_t i = 0;
  for (int v : d) Regs[i++] = uint32_t(v);
}
void PolygonFill(int colour) {
  Regs[8] = uint32_t(colour);
  Regs[14] = workArea;
  Harness_Call(zt3_sym::FillPolygonEdges.addr);
  ASSERT_EQ(Regs[15], 0xF0000u) << "the table is released";
}
void SpanListEdge(int x0, int y0, int x1, int y1, int mask) {
  Regs[0] = uint32_t(x0), Regs[1] = uint32_t(y0), Regs[2] = uint32_t(x1), Regs[3] = uint32_t(y1);
  Regs[8] = uint32_t(mask);
  Regs[14] = workArea;
  Harness_Call(zt3_sym::AddSpanListEdge.addr);
}

void DrawPolygons(const std::vector<uint8_t>&) {
  using namespace zt3_sym;
  // A frame with a triangular hole, and a five-pointed star whose middle stays empty: the
  // even-odd rule.
  PolygonBegin();
  PolygonOutline({{10, 10}, {110, 10}, {110, 80}, {10, 80}});
  PolygonOutline({{30, 25}, {90, 30}, {50, 70}});
  PolygonFill(C(2));
  PolygonBegin();
  PolygonOutline({{170, 5}, {195, 75}, {130, 30}, {210, 30}, {145, 75}});
  PolygonFill(C(5));
  // A shape with a curved side, one partly off the left and top edges.
  PolygonBegin();
  PolygonEdge(230, 80, 230, 10);
  SetPoints({230, 10, 330, 0, 330, 90, 230, 80});
  Regs[14] = workArea;
  Harness_Call(AddBezierEdges.addr);
  PolygonFill(C(9));
  PolygonBegin();
  PolygonOutline({{-20, 90}, {40, 100}, {30, 160}, {-10, 150}});
  PolygonFill(C(11));
  // Curved outlines, one leaving the view at the bottom and coming back.
  SetPoints({60, 150, 100, 60, 200, 230, 310, 120});
  Regs[8] = uint32_t(C(15));
  Harness_Call(DrawBezierOutline.addr);
  SetPoints({45, 110, 60, 90, 80, 140, 100, 105});
  Regs[8] = uint32_t(C(3));
  Harness_Call(DrawBezierOutline.addr);
  // Span lists: inside a window (mask 0), two rectangles and a triangle with masks 4, 8 and
  // 16, coloured by the combination of the masks each pixel lies inside, and a curved shape
  // of mask 4.
  Regs[15] = 0xF0000;
  Harness_Call(BeginSpanLists.addr);
  workArea = Regs[14];
  SpanListEdge(110, 95, 110, 167, 0);
  SpanListEdge(319, 167, 319, 95, 0);
  SpanListEdge(120, 110, 120, 160, 4);
  SpanListEdge(200, 160, 200, 110, 4);
  SpanListEdge(160, 125, 160, 166, 8);
  SpanListEdge(240, 166, 240, 125, 8);
  SpanListEdge(180, 100, 140, 150, 16);
  SpanListEdge(140, 150, 230, 150, 16);
  SpanListEdge(230, 150, 180, 100, 16);
  SetPoints({260, 110, 320, 100, 320, 170, 260, 160});
  Regs[8] = 4;
  Regs[14] = workArea;
  Harness_Call(AddBezierToSpanLists.addr);
  SpanListEdge(260, 160, 260, 110, 4);
  Regs[15] = workArea;
  SetPoints({C(14), C(1), C(4), C(6), C(7), C(8), C(10), C(12)});
  Harness_Call(DrawSpanListsEightColours.addr);
  ASSERT_EQ(Regs[15], 0xF0000u) << "the area is released";
}

// The draw tree: nodes of every kind, a list and a nested tree, inserted with the game's
// InsertDrawNode and drawn by its walk, in colours given slots for the frame and committed
// through the host.
uint32_t treeAlloc;
uint32_t AbsL(uint32_t a) { return uint32_t(MemReadLong(a)); }
int Kind(const zt3_sym::Sym& handler) { return int(handler.addr) - int(zt3_sym::DrawNodeHandlers.addr); }
void TreeWords(const std::vector<int>& w) {
  for (int v : w) {
    MemWriteWord(treeAlloc, v);
    treeAlloc += 2;
  }
  MemWriteLong(zt3_sym::drawNodeAllocPtr.addr, int(treeAlloc));
}
uint32_t TreeNode(uint32_t key, const std::vector<int>& w) {
  const uint32_t node = treeAlloc;
  Regs[9] = node;
  Regs[4] = key;
  Harness_Call(zt3_sym::InsertDrawNode.addr);
  treeAlloc = node + 12;
  TreeWords(w);
  return node;
}

void DrawTree(const std::vector<uint8_t>&) {
  using namespace zt3_sym;
  Regs[14] = 0x148;
  Harness_Call(ResetDrawTree.addr);
  treeAlloc = AbsL(drawNodeAllocPtr.addr);
  // Twenty colours for the frame: the slots the emitters would find.
  static const int kColours[] = {0x005, 0x237, 0x46A, 0x8AD, 0xEEF, 0x720, 0xC40, 0xFA2, 0xFE8, 0x040,
                                 0x3A3, 0x9E6, 0x404, 0x939, 0xE7E, 0x222, 0x555, 0x888, 0xBBB, 0xF00};
  int slot[20];
  for (int i = 0; i < 20; i++) {
    Regs[6] = uint32_t(kColours[i]);
    Harness_Call(AllocExtPaletteSlot.addr);
    slot[i] = int(Regs[6] & 0xFFFF);
  }
  Regs[9] = kMainPal;
  Game(CommitExtPalette.addr, {}, 0);
  const int navy = slot[0], blue = slot[1], sky = slot[2], ice = slot[3], white = slot[4], brown = slot[5],
            orange = slot[6], gold = slot[7], cream = slot[8], green = slot[9], leaf = slot[10], lime = slot[11],
            plum = slot[12], violet = slot[13], pink = slot[14], dark = slot[15], grey = slot[16],
            silver = slot[17], pale = slot[18], red = slot[19];
  // Farthest: a sky of two polygons, the second with a curved side, and a span-list panel.
  TreeNode(0xFFFFFFFF, {Kind(PolygonNodeHandler), Kind(EdgeCommandHandler), 0, 0, 320, 0,
                        Kind(EdgeToCommandHandler), 320, 60, Kind(EdgeToCommandHandler), 0, 90,
                        Kind(EdgeToCommandHandler), 0, 0, Kind(FillRestartCommandHandler), navy,
                        Kind(MoveToCommandHandler), 0, 90, Kind(EdgeToCommandHandler), 320, 60,
                        Kind(EdgeToCommandHandler), 320, 168, Kind(EdgeToCommandHandler), 0, 168,
                        Kind(NopCommandHandler), Kind(EdgeCommandHandler), 0, 168, 0, 90,
                        Kind(FillEndCommandHandler), dark});
  TreeNode(0xF0000000, {Kind(SpanListNodeHandler), Kind(SpanEdgeCommandHandler), 230, 96, 230, 166, 0,
                        Kind(SpanEdgeCommandHandler), 316, 166, 316, 96, 0, Kind(SpanEdgeCommandHandler), 240, 104, 240, 150, 4,
                        Kind(SpanEdgeCommandHandler), 290, 150, 290, 104, 4, Kind(SpanBezierCommandHandler), 260, 120, 330, 90,
                        330, 180, 260, 160, 8, Kind(SpanEdgeCommandHandler), 260, 160, 260, 120, 8,
                        Kind(SpanToggleCommandHandler), 130, 0, Kind(SpanDrawCommandHandler), grey, sky, lime, gold, pink,
                        violet, cream, red, grey, sky, lime, gold, pink, violet, cream, red});
  // Stars of every size and the shapes, in a row each.
  for (int s = 1; s <= 9; s++) TreeNode(1000, {Kind(StarNodeHandler), cream, 12 + 16 * s, 12, s, gold});
  for (int n = -7; n <= 13; n++)
    TreeNode(900, {Kind(ShapeNodeHandler), n < 0 ? white : ice, 6 + 15 * (n + 7), 34, n, n < 0 ? sky : blue});
  // The fixed kinds.
  TreeNode(800, {Kind(DiscNodeHandler), orange, 190, 22, 30});
  TreeNode(800, {Kind(LineNodeHandler), 170, 60, 310, 8, white});
  TreeNode(700, {Kind(TriangleNodeHandler), 10, 60, 60, 52, 36, 100, green});
  TreeNode(700, {Kind(QuadNodeHandler), 70, 56, 110, 56, 60, 96, 120, 100, plum});
  TreeNode(700, {Kind(BezierNodeHandler), 130, 100, 150, 40, 200, 140, 220, 60, pink});
  // Point lists: pixels, crosses, discs.
  TreeNode(600, {Kind(PointListNodeHandler), 0, pale, 10, 110, 14, 112, 18, 110, 22, 114, 26, 110, 0x8000});
  TreeNode(600, {Kind(PointListNodeHandler), 2, lime, 40, 112, 50, 108, 60, 114, 0, 20, 0x8000});
  TreeNode(600, {Kind(PointListNodeHandler), 5, red, 80, 110, 92, 112, 104, 110, -1});
  // A text, from a loadable table.
  const char* name = "Kestrane draw tree";
  const uint32_t table = 0xD148 + 2;
  MemWriteWord(table - 2, 2);
  MemWriteWord(table, 2);
  for (size_t i = 0; name[i]; i++) MemWriteByte(table + 2 + uint32_t(i), name[i]);
  MemWriteByte(table + 2 + uint32_t(strlen(name)), 0);
  MemWriteLong(0x148 + 14474, int(table));
  TreeNode(500, {Kind(TextNodeHandler), 0x4000, 8, 156, 0, 0, 0});
  // A list: its entries share one key and are drawn in their order, each over the last.
  TreeNode(400, {Kind(ListNodeHandler)});
  TreeWords({Kind(TriangleNodeHandler), 20, 124, 80, 124, 50, 150, brown});
  TreeWords({Kind(EmptyEntryHandler)});
  TreeWords({Kind(DiscNodeHandler), orange, 50, 134, 16});
  TreeWords({Kind(PolygonNodeHandler), Kind(MoveToCommandHandler), 40, 128, Kind(EdgeToCommandHandler), 60, 128,
             Kind(EdgeToCommandHandler), 50, 144, Kind(EdgeToCommandHandler), 40, 128, Kind(FillEndCommandHandler), gold});
  TreeWords({Kind(ShapeNodeHandler), white, 48, 132, 4, gold});
  TreeWords({Kind(ListEndHandler)});
  // A nested tree between two outer discs: its discs drawn 9, 7, 5 as one unit at key 300,
  // after the disc at 350 and before the one at 250.
  TreeNode(350, {Kind(DiscNodeHandler), silver, 120, 135, 40});
  const uint32_t sub = TreeNode(300, {Kind(SubTreeNodeHandler), 0, 0, 0, 0, 0, 0, Kind(RootSentinelHandler)});
  MemWriteLong(drawTreeRoot.addr, int(sub + 14));
  TreeNode(5, {Kind(DiscNodeHandler), leaf, 150, 140, 30});
  TreeNode(9, {Kind(DiscNodeHandler), green, 135, 125, 30});
  TreeNode(7, {Kind(DiscNodeHandler), lime, 160, 128, 30});
  MemWriteLong(drawTreeRoot.addr, int(AbsL(drawTreeBase.addr)));
  TreeNode(250, {Kind(DiscNodeHandler), violet, 178, 142, 26});
  TreeNode(0, {Kind(DiscNodeHandler), red, 160, 84, 100});  // key 0: never drawn
  Regs[15] = 0xF0000;
  Harness_Call(RenderDrawTree.addr);
  ASSERT_EQ(Regs[15], 0xF0000u);
}

// ---- A test model through the model primitives: a small ship of mirrored faces and quads,
// a fin seen from both sides, an antenna and wing edges as lines, engine and radome spheres,
// wing lights as a point list, and the top with its stripe in one list (drawn in that order).

// The vertex entries: each gives a point and its mirror across x = 0.
enum CourierVertex {
  kNose = 0, kShoulderTop = 2, kShoulderLow = 4, kRearTop = 6, kRearLow = 8, kWingTip = 10, kFinTop = 12,
  kEngine = 14, kRadome = 16, kWingRoot = 18, kWingLight = 20, kSpine = 22, kFinFoot = 24, kAntenna = 26,
  kStripeFront = 28, kStripeRear = 30,
};
const standin::Vertex kCourierVertices[] = {
    {0, 0, 0, 70},     {0, 18, 10, 10},  {0, 26, -8, 0},   {0, 14, 14, -50}, {0, 22, -10, -50}, {0, 70, -6, -40},
    {0, 0, 34, -45},   {0, 10, 0, -56},  {0, 0, 16, 22},   {0, 30, -8, -20}, {0, 60, -6, -34},  {0, 0, 12, -10},
    {0, 0, 14, -50},   {0, 0, 52, -42},  {0, 5, 12, 6},    {0, 5, 15, -44},
};

struct Vec {
  double x, y, z;
};
Vec At(int v) {
  const standin::Vertex& e = kCourierVertices[v / 2];
  return {double((v & 1) ? -e.x : e.x), double(e.y), double(e.z)};
}

// A face's normal entry: its normal at unit 127, turned to the side of `out` (by default away
// from the model's middle).
standin::Normal NormalOf(int a, int b, int c, Vec out = {0, 0, 0}) {
  const Vec p = At(a), q = At(b), r = At(c);
  const Vec u{q.x - p.x, q.y - p.y, q.z - p.z}, w{r.x - p.x, r.y - p.y, r.z - p.z};
  Vec n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
  if (out.x == 0 && out.y == 0 && out.z == 0) out = {(p.x + q.x + r.x) / 3, (p.y + q.y + r.y) / 3, (p.z + q.z + r.z) / 3 + 10};
  if (n.x * out.x + n.y * out.y + n.z * out.z < 0) n = {-n.x, -n.y, -n.z};
  const double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  return {a, int(std::lround(127 * n.x / l)), int(std::lround(127 * n.y / l)), int(std::lround(127 * n.z / l))};
}

standin::Model Courier() {
  using namespace zt3_sym;
  standin::Model m;
  m.entries.assign(std::begin(kCourierVertices), std::end(kCourierVertices));
  m.scale = 4;  // a model unit is 16 view units
  // Normals 2k (and 2k + 1, their mirrors), in the order the faces use them.
  auto normal = [&m](int a, int b, int c, Vec out = {0, 0, 0}) {
    m.normals.push_back(NormalOf(a, b, c, out));
    return uint16_t(2 * m.normals.size());
  };
  auto face = [](const zt3_sym::Sym& op, int colour, int b0, int b1, int b2, int n) {
    return standin::Op{op, uint16_t(colour << 4), {uint16_t(b0 << 8 | b1), uint16_t(b2 << 8 | n)}};
  };
  auto quad = [](const zt3_sym::Sym& op, int colour, int b0, int b1, int b2, int b3, int n) {
    return standin::Op{op, uint16_t(colour << 4), {uint16_t(b0 << 8 | b1), uint16_t(b2 << 8 | b3), uint16_t(n)}};
  };
  const int hull = 0x0224 | 0x010, belly = 0x0202 | 0x010, wing = 0x0246, fin = 0x0c42 | 0x100;
  const uint16_t nTop = normal(kNose, kRadome, kShoulderTop), nSaddle = normal(kRadome, kShoulderTop, kShoulderTop + 1);
  const uint16_t nBack = normal(kShoulderTop, kRearTop, kShoulderTop + 1), nSide = normal(kNose, kShoulderTop, kShoulderLow);
  const uint16_t nFlank = normal(kShoulderTop, kRearTop, kRearLow), nBelly = normal(kNose, kShoulderLow, kShoulderLow + 1);
  const uint16_t nKeel = normal(kShoulderLow, kShoulderLow + 1, kRearLow), nRear = normal(kRearTop, kRearTop + 1, kRearLow);
  const uint16_t nWingUp = normal(kWingRoot, kWingTip, kRearLow, {0, 1, 0});
  const uint16_t nWingUnder = normal(kWingRoot, kWingTip, kRearLow, {0, -1, 0});
  m.program = {
      {SelectColourOp, uint16_t(0x0200 << 4 | 0x1000), {0x0000}},  // baseColour $0200, unshaded
      face(DrawMirroredFacePair, hull, kNose, kRadome, kShoulderTop, nTop),
      face(FaceOpcode, hull, kRadome, kShoulderTop, kShoulderTop + 1, nSaddle),
      face(DrawMirroredFacePair, hull, kNose, kShoulderTop, kShoulderLow, nSide),
      quad(DrawMirroredQuadPair, hull, kShoulderLow, kRearTop, kRearLow, kShoulderTop, nFlank),
      face(FaceOpcode, belly, kNose, kShoulderLow, kShoulderLow + 1, nBelly),
      quad(QuadOpcode, belly, kRearLow, kShoulderLow + 1, kRearLow + 1, kShoulderLow, nKeel),
      quad(QuadOpcode, 0x0222, kRearLow, kRearTop + 1, kRearLow + 1, kRearTop, nRear),
      face(DrawMirroredFacePair, wing, kWingRoot, kWingTip, kRearLow, nWingUp),
      face(DrawMirroredFacePair, wing & 0x0EEE, kWingRoot, kRearLow, kWingTip, nWingUnder),
      face(FaceOpcode, fin, kSpine, kFinTop, kFinFoot, 0),  // normal 0: both sides, a fixed shade
      // The top and its stripe in one list keyed by the spine: the stripe over the top.
      {OpenListNodeOp, uint16_t(kSpine << 5), {}},
      quad(QuadOpcode, hull, kRearTop, kShoulderTop + 1, kRearTop + 1, kShoulderTop, nBack),
      quad(QuadOpcode, 0x0e62 | 0x100, kStripeRear, kStripeFront + 1, kStripeRear + 1, kStripeFront, nBack),
      {OpenListNodeOp, 0x0000, {}},
      {LineOpcode, uint16_t((0x0aaa | 0x100) << 4), {uint16_t(kAntenna << 8 | kFinTop)}},
      {LineOpcode, uint16_t(0x0688 << 4), {uint16_t(kWingTip << 8 | kWingRoot)}},
      {LineOpcode, uint16_t(0x0688 << 4), {uint16_t((kWingTip + 1) << 8 | (kWingRoot + 1))}},
      // Engines (radius 6 units) and the radome (radius 7): S = 256 x the radius.
      {CircleOpcode, uint16_t(0x0c64 << 4), {uint16_t((1536 & 0xFF) << 8 | 1536 >> 8), uint16_t(kEngine << 8)}},
      {CircleOpcode, uint16_t(0x0c64 << 4), {uint16_t((1536 & 0xFF) << 8 | 1536 >> 8), uint16_t((kEngine + 1) << 8)}},
      {CircleOpcode, uint16_t(0x046c << 4), {uint16_t((1792 & 0xFF) << 8 | 1792 >> 8), uint16_t(kRadome << 8)}},
      // Wing lights: crosses (mode 2 given).
      {DrawPointListOp, uint16_t(0x0ee4 << 4), {0x0140, uint16_t(kWingTip << 8 | (kWingTip + 1)),
                                                  uint16_t(kWingLight << 8 | (kWingLight + 1)), 0x7F7F}},
  };
  return m;
}

// The model drawn by the render entry, the stand-in interpreter and the real draw tree, seen
// with the matrix of yaw and pitch (degrees) at `origin`.
void DrawCourier(double yaw, double pitch, std::array<int32_t, 3> origin, bool crossesNearPlane = false) {
  using namespace zt3_sym;
  constexpr uint32_t kTable = 0x80000, kHeader = 0x80100, kRecord = 0x88000, kCode = 0x8C000;
  Regs[14] = 0x148;
  Regs[15] = 0xF0000;
  Harness_Call(ResetDrawTree.addr);
  MemWriteLong(0x148 + 14470, int(kTable));
  MemWriteWord(kTable + 2, int(kHeader - kTable));
  const standin::Model m = Courier();
  standin::WriteModel(m, kHeader);
  // The light from above, left and in front, and its shades from bright to dark.
  const int light[3] = {14630, -19507, 21458};
  for (uint32_t i = 0; i < 3; i++) MemWriteWord(0x148 + 556 + 2 * i, light[i]);
  for (uint32_t i = 0; i < 8; i++) MemWriteWord(0x148 + 576 + 2 * i, int(0x0111 * (8 - i)) & 0x0FFF);
  int16_t matrix[9];
  standin::TurnedMatrix(yaw * M_PI / 180, pitch * M_PI / 180, matrix);
  standin::WriteRecord(kRecord, matrix, origin.data(), 2);
  Regs[14] = kRecord;
  Regs[15] = 0xF0000;
  Harness_Call(RenderModelAtViewPosition.addr);
  standin::Draw d = standin::Prepare(0xF0000 - 8, kHeader, Harness_Call);
  standin::RunProgram(d, m.program, kCode, Harness_Call);
  int behind = 0;
  for (uint32_t r = d.a4; r < d.a4 + 64 * m.entries.size(); r += 32)
    if ((MemReadByte(r + 19) & 0xFF) == 2 && int32_t(MemReadLong(r + 12)) < 64) behind++;  // projected, behind
  EXPECT_EQ(behind > 0, crossesNearPlane) << "vertices behind the near plane";
  Regs[9] = kMainPal;
  Regs[13] = ServiceJumpTable.addr;
  Regs[14] = 0x148;
  Regs[15] = 0xF0000;
  Harness_Call(CommitExtPalette.addr);
  Regs[15] = 0xF0000;
  Harness_Call(RenderDrawTree.addr);
  ASSERT_EQ(Regs[15], 0xF0000u);
}

void DrawModelFront(const std::vector<uint8_t>&) { DrawCourier(200, -15, {0, 100, 3000}); }
void DrawModelRear(const std::vector<uint8_t>&) { DrawCourier(35, -40, {-150, 100, 2800}); }
void DrawModelNear(const std::vector<uint8_t>&) { DrawCourier(150, -10, {700, -200, 1000}, true); }

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> v;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return v;
  int c;
  while ((c = fgetc(f)) != EOF) v.push_back(uint8_t(c));
  fclose(f);
  return v;
}

}  // namespace

// The picture against the reference of that name in this folder.
void CompareWithReference(const std::vector<picture::Rgb>& got, const std::string& name) {
  picture::CheckReference(got, name, REFERENCE_DIR, DRAWN_DIR);
}

namespace {

// Draws a pattern with the real host services and display conversion and compares the picture
// with the reference of that name.
void CheckPicture(void (*draw)(const std::vector<uint8_t>&), const std::string& name) {
  uint16_t palette[16];
  for (int i = 0; i < 16; i++) palette[i] = uint16_t((i == 0) ? 0x000 : 0x100 * (i % 16) + 0x10 * ((i * 7) % 16) + (15 - i));
  palette[15] = 0xFFF;
  const std::vector<uint8_t> bitmap = ReadFile(TEST_EMBLEM);
  ASSERT_FALSE(bitmap.empty()) << TEST_EMBLEM;
  std::vector<Rgb> got;
  std::string error;
  ASSERT_TRUE(picture::DrawThroughHost(ZT3_IMAGE, palette, [&] { draw(bitmap); }, got, error)) << error;
  // The emblem went into the front buffer too.
  EXPECT_EQ(memcmp(m68kram + kBack + 320 * 180 + 256, m68kram + kFront + 320 * 180 + 256, 48), 0);

  picture::CheckReference(got, name, REFERENCE_DIR, DRAWN_DIR);
}

TEST(DrawImage, EveryPrimitiveThroughTheHostMatchesTheReference) {
  CheckPicture(DrawPattern, "draw_pattern");
}

TEST(DrawImage, PolygonsOutlinesAndSpanListsMatchTheReference) {
  CheckPicture(DrawPolygons, "poly_pattern");
}

TEST(DrawImage, TheDrawTreeOfEveryKindMatchesTheReference) {
  CheckPicture(DrawTree, "tree_pattern");
}

TEST(DrawImage, ATestModelFromThreeViewpointsMatchesTheReferences) {
  CheckPicture(DrawModelFront, "model_front");
  CheckPicture(DrawModelRear, "model_rear");
  CheckPicture(DrawModelNear, "model_near");
}

}  // namespace
