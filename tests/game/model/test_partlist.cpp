// Object part lists and vertex labels: the window moved a part at a time, the line, circle
// and label of each part from the tables of its type, the count and part bytes the list
// refuses, the labels' depth limit and their place on the screen.
#include "model_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

// The part bytes lie at odd offsets, the second byte of each word from +124, so a step of 2 leads
// from one part to the next.
constexpr uint32_t kCount = kRecord + 122, kTypes = kRecord + 125, kOptions = kRecord + 116, kLabelLong = kRecord + 118;

// Place starts the model and turns lines and labels on in the options word, so a test that wants
// other options writes them after each call of it.
class Parts : public ModelDraw {
 protected:
  // Entry 0 the model origin, entries 1 to n the parts' places: kind 9, so that the odd
  // vertex is the foot of the even one on the plane x = 0.
  void Place(std::vector<Vertex> places) {
    standin::Model m;
    m.entries = {{9, 0, 0, 0}};
    for (const Vertex& v : places) m.entries.push_back(v);
    m.scale = 7;
    m.cacheEntries = 20;
    Begin(m, kIdentityQ15, {0, 0, 20000});
    MemWriteLong(kLabelLong, int(0x17580E24));
    MemWriteWord(kOptions, 0x0060);  // lines and labels
  }
  // The stored count is one more than the number of parts, and a part byte is twice its type with
  // bit 7 ignored. Three bytes give a count of 4 and fill +125, +127 and +129; the byte 8 is type
  // 4.
  void Parts_(std::vector<int> bytes) {
    MemWriteWord(kCount, int(bytes.size()) + 1);
    for (size_t n = 0; n < bytes.size(); n++) MemWriteByte(kTypes + 2 * uint32_t(n), bytes[n]);
  }
  // The tree nodes written from `from` on, by their kinds' lengths.
  std::vector<uint32_t> NodesFrom(uint32_t from) const {
    std::vector<uint32_t> v;
    // Each step spans a 12-byte head, with the depth key at its start, and then the node itself,
    // so 24, 22 and 26 stand for nodes of 12, 10 and 14 bytes. This holds only while no list is
    // open, as an entry in an open list has no head. An unknown kind has no known length, so it
    // ends the walk at once instead of looping on the same address.
    for (uint32_t a = from; a < Alloc();) {
      const int k = Word(a + 12);
      v.push_back(a + 12);
      if (k == Kind(LineNodeHandler) || k == Kind(StarNodeHandler) || k == Kind(ShapeNodeHandler))
        a += 24;
      else if (k == Kind(DiscNodeHandler))
        a += 22;
      else if (k == Kind(TextNodeHandler))
        a += 26;
      else
        ADD_FAILURE() << "a node of kind " << k, a = Alloc();
    }
    return v;
  }
  // Made unsigned so that the callers' shift right by 4 brings in zeros and not copies of the sign
  // bit.
  static uint16_t TableWord(const Sym& t, int type) { return uint16_t(AbsW(t.addr + 2 * uint32_t(type))); }
  static int32_t Depth(int type) { return int32_t(AbsL(PartLabelDepthTable.addr + 4 * uint32_t(type))); }
};

TEST_F(Parts, EachPartMovesTheWindowAndDrawsItsLineCircleAndLabel) {
  Place({{9, 30, -20, 10}, {9, -10, 15, -25}, {9, 5, 5, 5}});
  // Types 4, 3 and 0; the second byte is $86, whose bit 7 must not change the type.
  Parts_({2 * 4, 0x80 | 2 * 3, 2 * 0});
  const uint32_t a4 = draw.a4, data = uint32_t(FL(mVertexData)), before = Alloc();
  EXPECT_EQ(Run(ShiftVertexWindowOp, 0x8013), 2u);
  EXPECT_EQ(draw.a4, a4 + 3 * 64) << "three parts: three entries on";
  EXPECT_EQ(uint32_t(FL(mVertexData)), data + 12);
  EXPECT_EQ(FW(mVariables + 2), 0x0060) << "byte-code variable 1: the options word";
  EXPECT_EQ(FW(mVariables + 8), 3) << "partIndex: the count less one";
  const std::vector<uint32_t> nodes = NodesFrom(before);
  ASSERT_EQ(nodes.size(), 9u) << "a line, a circle and a label a part";
  const int types[3] = {4, 3, 0};
  // The nodes come in threes, part by part: part 1 has nodes 3, 4 and 5. The labels carry 0, 1 and
  // 2, while the variable is left at 3 after the last part.
  for (int n = 0; n < 3; n++) {
    const int t = types[n];
    const uint32_t line = nodes[size_t(3 * n)], circle = nodes[size_t(3 * n + 1)], label = nodes[size_t(3 * n + 2)];
    EXPECT_EQ(Word(line), Kind(LineNodeHandler)) << n;
    EXPECT_EQ(SlotColour(Word(line + 10)), (TableWord(PartLineOpcodeTable, t) >> 4) & 0x0EFF) << "unshaded";
    EXPECT_TRUE(Word(circle) == Kind(StarNodeHandler) || Word(circle) == Kind(DiscNodeHandler)) << n;
    EXPECT_EQ(SlotColour(Word(circle + 2)), (TableWord(PartCircleOpcodeTable, t) >> 4) & 0x0EFE) << "flat";
    EXPECT_EQ(Word(label), Kind(TextNodeHandler));
    EXPECT_EQ(Word(label + 2), int16_t(0x8400)) << "the place map module's text 0: the name";
    EXPECT_EQ(AbsL(label + 8), 0x17580E24u) << "the record's long +118";
    EXPECT_EQ(Word(label + 12), n) << "partIndex";
  }
}

TEST_F(Parts, TheLinesCirclesAndLabelsOfAPartInTheirPlaces) {
  Place({{9, 40, -30, 20}});
  Parts_({2 * 5});
  const uint32_t before = Alloc();
  Run(ShiftVertexWindowOp, 0x8010);
  // Read after the run, when the window has moved on to the only part: record 0 is then its place
  // and record 1 its foot.
  const Rec32 v0 = Record(0), v1 = Record(1);
  const std::vector<uint32_t> nodes = NodesFrom(before);
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(ReadWords(nodes[0] + 2, 4), (std::vector<int>{v0.sx, v0.sy, v1.sx, v1.sy})) << "from vertex 1 to 0, 0 first";
  EXPECT_EQ(v1.view[2], v0.view[2]) << "vertex 1: the foot of vertex 0";
  EXPECT_EQ(Word(nodes[1] + 4), v0.sx - 1) << "the circle at vertex 0";
  EXPECT_EQ(Word(nodes[1] + 6), v0.sy - 1);
  EXPECT_EQ(uint32_t(FL(mCircleDiameter)), uint32_t(TableWord(PartCircleOperandTable, 5))) << "S at e = 7";
  EXPECT_EQ(ReadWords(nodes[2] + 4, 2), (std::vector<int>{v0.sx + 2, v0.sy - 4})) << "the label 2 right, 4 up";
  EXPECT_EQ(AbsL(nodes[2] - 12), DepthKeyRef(v0.view, FW(mUnitExponent)));
}

TEST_F(Parts, LinesOnlyWhenTheRecordAsksAndLabelsOnlyNearEnough) {
  Place({{9, 0, 0, 0}});
  // $FFDF leaves bit 6 set, so the circle and the label remain and make the two nodes expected.
  MemWriteWord(kOptions, 0xFFDF);  // every bit but 5
  Parts_({2 * 2});
  uint32_t before = Alloc();
  Run(ShiftVertexWindowOp, 0x8010);
  std::vector<uint32_t> nodes = NodesFrom(before);
  ASSERT_EQ(nodes.size(), 2u) << "no line";
  EXPECT_NE(Word(nodes[0]), Kind(LineNodeHandler));
  // The label's depth: vertex 0 at the origin; the limit equal draws it, one more
  // does not.
  for (auto [z, labelled] : {std::pair{Depth(2), true}, {Depth(2) + 1, false}}) {
    Place({{9, 0, 0, 0}});
    // The part lies on the model's origin, so the origin's z is exactly the depth of vertex 0. It
    // is set after Place, which puts the origin back at 20000.
    SetFL(mOrigin + 8, z);
    Parts_({2 * 2});
    MemWriteWord(kOptions, 0x0040);
    before = Alloc();
    Run(ShiftVertexWindowOp, 0x8010);
    nodes = NodesFrom(before);
    // A label is the last node of its part; without one the last node is the circle, so the vector
    // is not empty in either case.
    EXPECT_EQ(Word(nodes.back()) == Kind(TextNodeHandler), labelled) << z;
  }
  // Bit 6 clear (the map's names off): no label however near.
  Place({{9, 0, 0, 0}});
  SetFL(mOrigin + 8, Depth(2));
  Parts_({2 * 2});
  MemWriteWord(kOptions, 0xFFBF);
  before = Alloc();
  Run(ShiftVertexWindowOp, 0x8010);
  nodes = NodesFrom(before);
  EXPECT_NE(Word(nodes.back()), Kind(TextNodeHandler));
}

TEST_F(Parts, ABadCountOrPartByteDrawsNothingOfIt) {
  for (int count : {1, 0, -3}) {
    Place({{9, 0, 0, 0}});
    // Written directly, since Parts_ cannot store a count below 1. A count of 1 already means no
    // parts.
    MemWriteWord(kCount, count);
    const uint32_t a4 = draw.a4, before = Alloc();
    Run(ShiftVertexWindowOp, 0x8010);
    EXPECT_EQ(draw.a4, a4) << count;
    EXPECT_EQ(Alloc(), before) << count;
  }
  // Odd bytes and bytes above 26 (bit 7 aside) move the window and draw nothing of their part.
  Place({{9, 0, 0, 0}, {9, 1, 1, 1}, {9, 2, 2, 2}, {9, 3, 3, 3}});
  // 3 is odd, 28 and 126 are above the limit, and 26 is the highest byte accepted. The refused
  // parts still count, so the last one keeps index 3 and its place in the fourth entry.
  Parts_({0x03, 28, 0x7E, 2 * 13});
  const uint32_t a4 = draw.a4, before = Alloc();
  Run(ShiftVertexWindowOp, 0x8010);
  EXPECT_EQ(draw.a4, a4 + 4 * 64);
  const std::vector<uint32_t> nodes = NodesFrom(before);
  ASSERT_EQ(nodes.size(), 3u) << "only the last part, of type 13";
  EXPECT_EQ(Word(nodes[2] + 12), 3) << "its partIndex";
}

class Labels : public ModelDraw {
 protected:
  void SetUp() override {
    ModelDraw::SetUp();
    standin::Model m;
    m.entries.assign(4, Vertex{0, 0, 0, 0});
    Begin(m);
    MemWriteLong(kLabelLong, int(0xABCD1234));
    SetFW(mVariables + 8, 77);
  }
  // Gives the address of the label's kind word, or 0 when nothing was written. The vertex number 5
  // stands in the opcode from bit 5 up. The 4 bytes, opcode and text word, are read even when the
  // label is refused, so the byte code goes on at the right place.
  uint32_t Label(int x, int y, int32_t z = 1000) {
    PutRecord(5, {10, 20, z}, {x, y});
    const uint32_t before = Alloc();
    EXPECT_EQ(Run(DrawVertexLabelOp, 5 << 5 | 0xE01E, {0x1234}), 4u) << "bits 13 to 15 ignored";
    return Alloc() == before ? 0 : before + (AbsW(openListCode.addr) ? 0 : 12);
  }
};

TEST_F(Labels, WhereALabelFitsOnTheScreen) {
  // The test falls on the label's own point, 2 right of the vertex and 4 above it: (0, 4) gives
  // (2, 0) and is drawn, (0, 3) gives y -1 and is not. (313, 163) gives (315, 159), the last place
  // to the right and below; one more either way is refused. On the left, x may be negative: -40
  // gives -38 and is drawn.
  struct Case {
    int x, y;
    bool drawn;
  } cases[] = {{0, 4, true}, {0, 3, false}, {313, 163, true}, {314, 100, false}, {100, 164, false},
               {-40, 50, true}, {0x8002, 0x8002, false}};
  for (const Case& c : cases) {
    const uint32_t k = Label(c.x, c.y);
    EXPECT_EQ(k != 0, c.drawn) << c.x << "," << c.y;
    if (!k) continue;
    // Seven words, 14 bytes: kind, text, x, y, the record's long as high and low word, and
    // partIndex. The high word is cast because words are read back signed.
    EXPECT_EQ(ReadWords(k, 7), (std::vector<int>{Kind(TextNodeHandler), 0x1234, c.x + 2, c.y - 4, int16_t(0xABCD), 0x1234, 77}));
    EXPECT_EQ(Alloc(), k + 14);
    EXPECT_EQ(AbsL(k - 12), DepthKeyRef(Record(5).view, FW(mUnitExponent)));
  }
  // With a list open the entry starts at its kind word, so it takes 14 bytes and not 26.
  MemWriteWord(openListCode.addr, 4);
  const uint32_t before = Alloc();
  EXPECT_EQ(Label(50, 50), before);
  EXPECT_EQ(Alloc(), before + 14);
  MemWriteWord(openListCode.addr, 0);
}

TEST_F(Labels, TheTextIsMadeWhenTheTreeIsDrawn) {
  // A text from a loadable table, drawn in colour 15 at the label's place.
  const uint32_t table = 0x9A000;
  // The text starts 2 bytes into the table, just after the word at its start, and the loop's fifth
  // byte is the zero that ends it.
  MemWriteWord(table - 2, 2);
  MemWriteWord(table, 2);
  for (uint32_t i = 0; i < 5; i++) MemWriteByte(table + 2 + i, "Vega"[i]);
  SetL(14474, table);
  PutRecord(5, {10, 20, 1000}, {100, 60});
  // This only stores the text's number and place; the string appears once Render walks the tree,
  // at 100 + 2 and 60 - 4.
  Run(DrawVertexLabelOp, 5 << 5, {0x4000});
  Render();
  ASSERT_EQ(strings.size(), 1u);
  EXPECT_EQ(strings[0].text, "Vega");
  EXPECT_EQ(strings[0].x, 102);
  EXPECT_EQ(strings[0].y, 56);
}

}  // namespace
}  // namespace kt
