// Flat faces: triangles and quads on the view, turned away, partly off it (the near-clipped
// polygon) and wholly off it (the outcodes); the mirrored pairs; the depth key, the colour and
// its palette slot; the entries in an open list.
#include "model_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;
using pt::Pt;

bool Front(const View& v) { return v.z >= 64; }
Pt Crossing(const View& behind, const View& front) {
  const int32_t b[3] = {behind.x, behind.y, behind.z}, f[3] = {front.x, front.y, front.z};
  return pt::RefNearPlane(b, f);
}

// The PolygonNode of an outline by the definition: the first vertex in front leads, each
// stretch behind the plane replaced by its crossings. Words from the kind word on, the slot
// last.
std::vector<int> NearClipRef(std::vector<View> v, int slot) {
  while (!Front(v[0])) std::rotate(v.begin(), v.begin() + 1, v.end());
  std::vector<int> w = {Kind(PolygonNodeHandler), Kind(EdgeCommandHandler)};
  auto put = [&](Pt p) { w.push_back(p.x), w.push_back(p.y); };
  put(ScreenOf(v[0]));
  put(Front(v[1]) ? ScreenOf(v[1]) : Crossing(v[1], v[0]));
  for (int i = 1; i < 4; i++) {
    const View& a = v[size_t(i)];
    const View& b = v[size_t((i + 1) % 4)];
    if (Front(a) && Front(b)) {
      w.push_back(Kind(EdgeToCommandHandler)), put(ScreenOf(b));
    } else if (Front(a)) {
      w.push_back(Kind(EdgeToCommandHandler)), put(Crossing(b, a));
    } else if (Front(b)) {
      w.push_back(Kind(EdgeToCommandHandler)), put(Crossing(a, b));
      w.push_back(Kind(EdgeToCommandHandler)), put(ScreenOf(b));
    }
  }
  w.push_back(Kind(FillEndCommandHandler));
  w.push_back(slot);
  return w;
}

constexpr int kColour = 0x0468;
constexpr uint16_t kShade = 0x0022;

class Faces : public ModelDraw {
 protected:
  void SetUp() override {
    ModelDraw::SetUp();
    standin::Model m;
    m.entries.assign(8, Vertex{0, 0, 0, 0});
    m.normals.resize(4);
    Begin(m);
    for (int n = 2; n < 10; n++) SetShade(n, kShade);
  }
  void Put(int n, const View& v) { PutView(n, {v.x, v.y, v.z}); }
  // The face opcode of vertices b0, b1, b2 and normal n; returns the kind word's address.
  uint32_t Face(int b0, int b1, int b2, int n = 2, const Sym& op = FaceOpcode, int word = kColour << 4) {
    const uint32_t before = Alloc();
    EXPECT_EQ(Run(op, word, {uint16_t(b0 << 8 | b1), uint16_t(b2 << 8 | n)}), 6u);
    return Alloc() == before ? 0 : before + (AbsW(openListCode.addr) ? 0 : 12);
  }
  uint32_t Quad(int b0, int b1, int b2, int b3, int n = 2, const Sym& op = QuadOpcode, int word = kColour << 4) {
    const uint32_t before = Alloc();
    EXPECT_EQ(Run(op, word, {uint16_t(b0 << 8 | b1), uint16_t(b2 << 8 | b3), uint16_t(n)}), 8u);
    return Alloc() == before ? 0 : before + (AbsW(openListCode.addr) ? 0 : 12);
  }
  std::vector<int> Point(const View& v) const {
    const Pt p = ScreenOf(v);
    return {p.x, p.y};
  }
  void ExpectKey(uint32_t kind, int vertex) const {
    EXPECT_EQ(AbsL(kind - 12), DepthKeyRef(Record(vertex).view, FW(mUnitExponent))) << "keyed by vertex " << vertex;
  }
};

TEST_F(Faces, FacesOnTheViewAreTrianglesAndQuads) {
  const View v[4] = {{-500, 300, 2000}, {600, 200, 2500}, {100, -400, 1800}, {900, -600, 3000}};
  for (int i = 0; i < 4; i++) Put(i, v[i]);
  const uint32_t tri = Face(0, 1, 2);
  std::vector<int> want = {Kind(TriangleNodeHandler)};
  for (int i : {0, 1, 2})
    for (int c : Point(v[i])) want.push_back(c);
  EXPECT_EQ(ReadWords(tri, 7), want) << "b0, b1, b2";
  EXPECT_EQ(SlotColour(Word(tri + 14)), kColour + kShade);
  EXPECT_EQ(Alloc(), tri + 16);
  ExpectKey(tri, 0);
  const uint32_t quad = Quad(0, 1, 2, 3);
  want = {Kind(QuadNodeHandler)};
  for (int i : {3, 1, 0, 2})
    for (int c : Point(v[i])) want.push_back(c);
  EXPECT_EQ(ReadWords(quad, 9), want) << "b3, b1, b0, b2: FillQuad's strip order";
  EXPECT_EQ(Alloc(), quad + 20);
  ExpectKey(quad, 3);
  // The last point of the view, (319, 167), is on it; x 320 is off.
  PutRecord(4, {0, 0, 1000}, {319, 167});
  PutRecord(5, {0, 0, 1000}, {0, 0});
  PutRecord(6, {0, 0, 1000}, {100, 50});
  EXPECT_EQ(Word(Face(4, 5, 6)), Kind(TriangleNodeHandler));
  PutRecord(6, {0, 0, 1000}, {320, 50});
  EXPECT_EQ(Word(Face(4, 5, 6)), Kind(PolygonNodeHandler));
  PutRecord(6, {0, 0, 1000}, {100, 168});
  EXPECT_EQ(Word(Face(4, 5, 6)), Kind(PolygonNodeHandler));
}

TEST_F(Faces, AFaceTurnedAwayIsNotDrawnButItsOperandsAreRead) {
  for (int i = 0; i < 4; i++) Put(i, {100 * i, 50 * i, 1000});
  SetShade(4, 0x8000);
  EXPECT_EQ(Face(0, 1, 2, 4), 0u);
  EXPECT_EQ(Quad(0, 1, 2, 3, 4), 0u);
  SetShade(4, 0xFFFF);
  EXPECT_EQ(Face(0, 1, 2, 4), 0u) << "bit 15 set: away";
  // Normals 0 and 1 are the head: drawn from both sides with their fixed shade unless the word
  // is negative, and never computed (there is no entry for them to read).
  SetShade(0, 0x0101);
  const uint32_t k = Face(0, 1, 2, 0);
  ASSERT_NE(k, 0u);
  EXPECT_EQ(SlotColour(Word(k + 14)), kColour + 0x0101);
  MemWriteLong(uint32_t(FL(mNormalTable)) - 4, 0x00000080);  // what ComputeFaceShade would read
  SetShade(1, 0x8080);
  EXPECT_EQ(Face(0, 1, 2, 1), 0u);
  EXPECT_EQ(Shade(1), 0x8080) << "not computed";
}

TEST_F(Faces, TheColourRuleAndThePaletteSlot) {
  for (int i = 0; i < 3; i++) Put(i, {100 * i, 50 * i, 1000});
  SetFW(mBaseColour, 0x0111);
  struct Case {
    int c;
    uint16_t shade, want;
  } cases[] = {
      {0x0468, 0x0022, 0x048A},
      {0x0568, 0x0022, 0x0468},          // bit 8: no shade
      {0x0478, 0x0022, 0x048A + 0x111},  // bit 4: the base colour after the mask
      {0x0EE8, 0x0222, 0x010A},          // carries, masked
      {0x0E78, 0x0FFF, ((0x0E68 + 0xFFF) & 0xFFF) + 0x111},
  };
  for (const Case& c : cases) {
    NewFrame();
    SetShade(2, c.shade);
    const uint32_t k = Face(0, 1, 2, 2, FaceOpcode, c.c << 4);
    EXPECT_EQ(SlotColour(Word(k + 14)), c.want) << std::hex << c.c;
  }
  // A sum past 12 bits is looked up by its low 12 bits; the slot table gets no byte past it.
  NewFrame();
  SetFW(mBaseColour, 0x0F00);
  SetShade(2, 0);
  const std::vector<uint8_t> after(m68kram + ColourSlotTable.addr + 0x1000, m68kram + ColourSlotTable.addr + 0x1100);
  const uint32_t k = Face(0, 1, 2, 2, FaceOpcode, 0x0F78 << 4);
  EXPECT_EQ(SlotColour(Word(k + 14)), (0x0E68 + 0x0F00) & 0xFFF) << "flags cleared, then $F00 added";
  EXPECT_TRUE(std::equal(after.begin(), after.end(), m68kram + ColourSlotTable.addr + 0x1000));
  // Colour 0 keeps slot 0 even when its table byte is not 0.
  NewFrame();
  MemWriteByte(ColourSlotTable.addr, 8);
  SetFW(mBaseColour, 0);
  const uint32_t black = Face(0, 1, 2, 2, FaceOpcode, 0x0100 << 4);
  EXPECT_EQ(Word(black + 14), 0);
  MemWriteByte(ColourSlotTable.addr, 0);
  // A full list gives slot 0 to a new colour.
  NewFrame();
  MemWriteWord(0x40, 248);
  const uint32_t full = Face(0, 1, 2, 2, FaceOpcode, 0x0468 << 4);
  EXPECT_EQ(Word(full + 14), 0);
  MemWriteWord(0x40, 4);
}

TEST_F(Faces, MirroredPairsDrawTheMirrorFirst) {
  // Vertices 2k and 2k + 1 are mirrors; the pair flips bit 0 of every number.
  const View v[6] = {{-500, 300, 2000}, {500, 300, 2000}, {-600, -200, 2500}, {600, -200, 2500}, {-100, 0, 1500}, {100, 0, 1500}};
  for (int i = 0; i < 6; i++) Put(i, v[i]);
  SetShade(3, 0x0011);
  const uint32_t before = Alloc();
  EXPECT_EQ(Run(DrawMirroredFacePair, kColour << 4, {uint16_t(0 << 8 | 2), uint16_t(4 << 8 | 2)}), 6u);
  ASSERT_EQ(Alloc(), before + 56) << "two triangles";
  EXPECT_EQ(ReadWords(before + 14, 6), (std::vector<int>{Point(v[1])[0], Point(v[1])[1], Point(v[3])[0], Point(v[3])[1],
                                                          Point(v[5])[0], Point(v[5])[1]}))
      << "the mirror first: 1, 3, 5 with normal 3";
  EXPECT_EQ(SlotColour(Word(before + 26)), kColour + 0x0011);
  EXPECT_EQ(Word(before + 28 + 14), Point(v[0])[0]) << "then the face: 0, 2, 4";
  EXPECT_EQ(SlotColour(Word(before + 28 + 26)), kColour + kShade);
  EXPECT_EQ(AbsL(before + 28), AbsL(before)) << "equal keys";
  EXPECT_EQ(AbsL(before + 4), before + 28) << "the face hangs left of its mirror: drawn after it";
  // The quads.
  const uint32_t q = Alloc();
  EXPECT_EQ(Run(DrawMirroredQuadPair, kColour << 4, {uint16_t(0 << 8 | 2), uint16_t(4 << 8 | 0), 2}), 8u);
  EXPECT_EQ(Alloc(), q + 64);
  EXPECT_EQ(Word(q + 14), Point(v[1])[0]) << "b3 of the mirror: vertex 1";
  EXPECT_EQ(Word(q + 32 + 14), Point(v[0])[0]);
  EXPECT_EQ(AbsL(draw.cache - 4), standin::kDummy) << "the interpreter's return in its place";
}

TEST_F(Faces, PartlyOffTheViewTheOutlineIsClippedToTheNearPlane) {
  struct Case {
    View v[4];  // the outline b3, b1, b2, b0 of a quad (for a triangle b0, b1, b2, b2)
    bool triangle;
    int bytes;  // the tree node
    const char* what;
  } cases[] = {
      {{{-500, 0, 1000}, {5000, 0, 1000}, {5000, 3000, 1000}, {-500, 3000, 1000}}, false, 46, "all in front: 3 EdgeTo"},
      {{{-500, 0, 1000}, {5000, 0, 1000}, {200, 900, 1000}, {200, 900, 1000}}, true, 46, "triangle: the third twice"},
      {{{0, 0, -200}, {0, 100, 1000}, {100, 0, -300}, {100, 0, -300}}, true, 40, "two behind: 2 EdgeTo"},
      {{{0, 0, -200}, {-100, 100, 1000}, {100, 100, 1000}, {0, 0, -300}}, false, 46, "a0, a3 behind"},
      {{{0, 0, 800}, {-100, 100, -100}, {100, 100, 700}, {100, -100, -900}}, false, 58, "a1, a3 behind: 5 EdgeTo"},
      {{{-100, 0, 10}, {-9000, 100, 200}, {9000, 100, 300}, {50, 50, 900}}, false, 52, "a0 behind, keyed by it all the same"},
  };
  for (const Case& c : cases) {
    NewFrame();
    uint32_t kind;
    if (c.triangle) {
      for (int i = 0; i < 3; i++) Put(i, c.v[i]);
      kind = Face(0, 1, 2);
    } else {
      Put(3, c.v[0]), Put(1, c.v[1]), Put(2, c.v[2]), Put(0, c.v[3]);
      kind = Quad(0, 1, 2, 3);
    }
    ASSERT_NE(kind, 0u) << c.what;
    const std::vector<View> outline(c.v, c.v + 4);
    const std::vector<int> want = NearClipRef(outline, Word(Alloc() - 2));
    EXPECT_EQ(ReadWords(kind, int(want.size())), want) << c.what;
    EXPECT_EQ(Alloc() - kind + 12, uint32_t(c.bytes)) << c.what;
    EXPECT_EQ(SlotColour(Word(Alloc() - 2)), kColour + kShade);
    ExpectKey(kind, c.triangle ? 0 : 3);
  }
}

TEST_F(Faces, WhollyOffTheViewTheOutcodesDecide) {
  struct Case {
    View v[3];
    bool drawn;
    const char* what;
  } cases[] = {
      {{{-9000, 0, 1000}, {-8000, 100, 1000}, {-7000, 0, 1200}}, false, "all left"},
      {{{9000, 0, 1000}, {8000, 100, 1000}, {7000, 5000, 1200}}, false, "all right"},
      {{{0, 9000, 1000}, {-300, 8000, 1000}, {200, 7000, 1200}}, false, "all above"},
      {{{0, -9000, 1000}, {-300, -8000, 1000}, {200, -7000, 1200}}, false, "all below"},
      {{{-9000, 0, 1000}, {9000, 100, 1000}, {0, 9000, 1200}}, true, "around the view: the polygon"},
      {{{-9000, 0, -10}, {9000, 100, 1000}, {0, 9000, 1200}}, true, "around, one behind"},
      {{{-9000, 9000, 1000}, {9000, 9000, 1000}, {-9000, -9000, 1200}}, true, "left, right, above, below"},
  };
  for (const Case& c : cases) {
    NewFrame();
    for (int i = 0; i < 3; i++) Put(i, c.v[i]);
    const uint32_t before = Alloc();
    const uint32_t kind = Face(0, 1, 2);
    EXPECT_EQ(kind != 0, c.drawn) << c.what;
    if (kind) {
      const std::vector<int> want = NearClipRef({c.v[0], c.v[1], c.v[2], c.v[2]}, Word(Alloc() - 2));
      EXPECT_EQ(ReadWords(kind, int(want.size())), want) << c.what;
    } else {
      EXPECT_EQ(Alloc(), before);
    }
  }
}

TEST_F(Faces, AFaceWithNoVertexInFrontLeavesTheBufferAsItWas) {
  // Every vertex behind the plane: the points are all the marker, rejected by the table.
  for (int i = 0; i < 3; i++) Put(i, {100 * i, 0, -100});
  const uint32_t before = Alloc();
  std::vector<uint8_t> buffer(m68kram + before - 64, m68kram + before + 64);
  EXPECT_EQ(Face(0, 1, 2), 0u);
  // A point on the view that belongs to no vertex in front (a screen-space vertex with a small
  // depth): the polygon could not start, and nothing is placed.
  PutRecord(0, {0, 0, 10}, {100, 100});
  EXPECT_EQ(Face(0, 1, 2), 0u);
  EXPECT_EQ(Quad(0, 1, 2, 1), 0u);
  EXPECT_EQ(Alloc(), before);
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), m68kram + before - 64));
  EXPECT_EQ(AbsL(AbsL(drawTreeRoot.addr) + 8), 0u) << "nothing linked into the tree";
}

TEST_F(Faces, InAnOpenListFacesLeaveNoKey) {
  const View v[4] = {{-500, 300, 2000}, {600, 200, 2500}, {100, -400, 1800}, {900, -600, 3000}};
  for (int i = 0; i < 4; i++) Put(i, v[i]);
  MemWriteWord(openListCode.addr, 5);
  uint32_t before = Alloc();
  EXPECT_EQ(Face(0, 1, 2), before);
  EXPECT_EQ(Alloc(), before + 16);
  before = Alloc();
  EXPECT_EQ(Quad(0, 1, 2, 3), before);
  EXPECT_EQ(Alloc(), before + 20);
  Put(0, {-9000, 300, 20});  // off the view: a polygon entry of 16 + 6 bytes an EdgeTo
  before = Alloc();
  const uint32_t poly = Face(0, 1, 2);
  EXPECT_EQ(poly, before);
  EXPECT_EQ(Word(poly), Kind(PolygonNodeHandler));
  const int edgeTos = int(Alloc() - before - 16) / 6;
  EXPECT_GE(edgeTos, 2);
  EXPECT_EQ(Alloc() - before, uint32_t(16 + 6 * edgeTos));
  MemWriteWord(openListCode.addr, 0);
}

TEST_F(Faces, TheDepthKeyByItsDefinition) {
  struct Case {
    int32_t v[3];
    int e;
  } cases[] = {
      {{100, -200, 5000}, 0},   {{100, -200, 5000}, 2},  {{100, -200, 5000}, 3},   {{100, -200, 5000}, 20},
      {{0, 0, 12800}, 20},      {{0, 0, 115200}, 20},    {{0, 0, -5}, 20},         {{0, 0, -5}, 0},
      {{-800, 0, -5}, 0},       {{0, 0, 7}, 0},          {{0x7FFFFFFF, 0x7FFFFFFF, 0}, 0},
      {{-0x7FFFFFFF - 1, 1, 1}, 1}, {{5, 5, 5}, 40},     {{5, 5, 5}, -40},         {{3000, 3000, -100}, 3},
  };
  for (const Case& c : cases) {
    const uint32_t rec = RecAddr(7);
    for (uint32_t i = 0; i < 3; i++) MemWriteLong(rec + 4 + 4 * i, c.v[i]);
    SetFW(mUnitExponent, c.e);
    Regs[8] = rec;
    Regs[5] = 0x12345678;
    Call6(VertexDepthKey);
    EXPECT_EQ(Regs[4], DepthKeyRef(c.v, c.e)) << c.v[0] << "," << c.v[1] << "," << c.v[2] << " e " << c.e;
    EXPECT_EQ(Regs[8], rec);
  }
  // The worked keys: e = 20 and z 12800 is $80000064; a point behind the eye falls to the sum.
  const int32_t a[3] = {0, 0, 12800}, b[3] = {0, 0, -5}, n[3] = {0, 0, 7};
  EXPECT_EQ(DepthKeyRef(a, 20), 0x80000064u);
  EXPECT_EQ(DepthKeyRef(b, 20), 1u) << "a negative sum";
  EXPECT_EQ(DepthKeyRef(n, 0), 1u) << "7 >> 3 is 0: 1";
}

}  // namespace
}  // namespace kt
