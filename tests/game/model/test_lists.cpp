// List nodes and nested draw trees: closing and opening lists, every way a list is keyed,
// the entries a list collects, sub-trees pushed and popped, and the list a sub-tree closes.
#include "model_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

class Lists : public ModelDraw {
 protected:
  void SetUp() override {
    ModelDraw::SetUp();
    standin::Model m;
    m.entries.assign(8, Vertex{0, 0, 0, 0});
    m.scale = 4;
    Begin(m);
    MemWriteWord(openListCode.addr, 0);
  }
  // The list opcode of g, with the words after it: the bytes it read.
  uint32_t Open(int g, std::vector<uint16_t> words = {}) { return Run(OpenListNodeOp, g << 5 | 0x0011, words); }
  uint32_t Root() const { return Ptr(drawTreeRoot); }
  std::array<uint32_t, 3> Saved() const {
    return {AbsL(savedDrawTreeRoots.addr), AbsL(savedDrawTreeRoots.addr + 4), AbsL(savedDrawTreeRoots.addr + 8)};
  }
};

TEST_F(Lists, ClosingWritesEndWords) {
  uint32_t before = Alloc();
  EXPECT_EQ(Open(0), 2u);
  EXPECT_EQ(Alloc(), before + 2) << "no list open: one end word, no node";
  EXPECT_EQ(Word(before), Kind(ListEndHandler));
  MemWriteWord(openListCode.addr, 77);
  before = Alloc();
  Open(0);
  EXPECT_EQ(Alloc(), before + 4) << "closing: the list's end and one more";
  EXPECT_EQ(ReadWords(before, 2), (std::vector<int>{Kind(ListEndHandler), Kind(ListEndHandler)}));
  EXPECT_EQ(AbsW(openListCode.addr), 0u);
  // The labels the interpreter's table may name: a backmost list, a lone end word.
  before = Alloc();
  Call6(AppendListEnd);
  EXPECT_EQ(Alloc(), before + 2);
  Call6(OpenBackmostListNode);
  EXPECT_EQ(AbsL(before + 2), 0xFFFFFFFFu);
  EXPECT_EQ(Word(before + 2 + 12), Kind(ListNodeHandler));
  EXPECT_EQ(Alloc(), before + 2 + 14);
}

TEST_F(Lists, BackmostListsInTurnAreDrawnInTheirOrder) {
  const uint32_t first = Alloc();
  Open(2046);
  EXPECT_EQ(AbsW(openListCode.addr), 2046u);
  EXPECT_EQ(Alloc(), first + 14) << "entries follow the header";
  Open(2046);
  const uint32_t second = first + 14 + 2;
  EXPECT_EQ(Word(first + 14), Kind(ListEndHandler)) << "the first closed";
  EXPECT_EQ(AbsL(first), 0xFFFFFFFFu);
  EXPECT_EQ(AbsL(second), 0xFFFFFFFFu);
  EXPECT_EQ(AbsL(first + 4), second) << "the later one hangs left of the first: drawn after it";
}

TEST_F(Lists, AListTakesTheKeyOfAVertexOrAPoint) {
  SetFW(mUnitExponent, 0);
  PutRecord(2, {300, -400, 5000}, {0, 0});
  PutRecord(5, {-7, 8, 90000}, {0, 0});
  struct Case {
    int g;
    std::vector<uint16_t> words;
    std::array<int32_t, 3> point;
    uint32_t bytes;
  } cases[] = {
      {2, {}, {300, -400, 5000}, 2},
      {5, {}, {-7, 8, 90000}, 2},
      {2047, {}, {0, 0, 4096}, 2},                     // the model origin
      {2045, {0xFFFF}, {0, 0, -16}, 4},                // (0, 0, B): -1 x 2^4
      {2045, {0x0100}, {0, 0, 4096}, 4},
      {0x700 | 2, {0x0010}, {300, -400, 5000 + 256}, 4},  // vertex 2, its depth moved by 16 x 2^4
  };
  for (const Case& c : cases) {
    const uint32_t node = Alloc();
    EXPECT_EQ(Open(c.g, c.words), c.bytes) << c.g;
    EXPECT_EQ(AbsW(openListCode.addr), uint32_t(c.g));
    EXPECT_EQ(AbsL(node), DepthKeyRef(c.point.data(), 0)) << c.g;
    EXPECT_EQ(Word(node + 12), Kind(ListNodeHandler));
    EXPECT_EQ(Alloc(), node + 14);
    MemWriteWord(openListCode.addr, 0);
  }
}

TEST_F(Lists, TheFarthestOrTheNearestOfAVertexList) {
  SetFW(mUnitExponent, 20);
  PutRecord(1, {0, 0, 12800}, {0, 0});
  PutRecord(2, {0, 0, 115200}, {0, 0});
  PutRecord(3, {0, 0, 64000}, {0, 0});
  PutRecord(4, {0, 0, -3000}, {0, 0});
  const int32_t z[4] = {12800, 115200, 64000, -3000};
  EXPECT_EQ(DepthKeyRef(std::array<int32_t, 3>{0, 0, z[0]}.data(), 20), 0x80000064u);
  EXPECT_EQ(DepthKeyRef(std::array<int32_t, 3>{0, 0, z[1]}.data(), 20), 0x80000384u);
  EXPECT_EQ(DepthKeyRef(std::array<int32_t, 3>{0, 0, z[2]}.data(), 20), 0x800001F4u);
  struct Case {
    int g;
    std::vector<uint16_t> words;
    int vertex;
  } cases[] = {
      {0x100 | 1, {0x8002, 0x0003}, 2},            // farthest: 115200
      {0x300 | 1, {0x8002, 0x0003}, 1},            // nearest: 12800
      {0x100 | 3, {0x7F01}, 3},                    // bits 8 to 14 of a list word ignored
      {0x100 | 1, {0x8002, 0x8004, 0x0003}, 4},    // behind the eye: its key lacks bit 31, the largest signed
      {0x300 | 2, {0x8004, 0x0003}, 3},            // and the nearest passes it by
  };
  for (const Case& c : cases) {
    const uint32_t node = Alloc();
    EXPECT_EQ(Open(c.g, c.words), 2 + 2 * uint32_t(c.words.size())) << std::hex << c.g;
    EXPECT_EQ(AbsL(node), DepthKeyRef(Record(c.vertex).view, 20)) << std::hex << c.g;
    MemWriteWord(openListCode.addr, 0);
  }
}

TEST_F(Lists, AnOpenListCollectsTheEntriesAndTheEntryClosesIt) {
  PutRecord(0, {-200, 100, 1000}, {110, 59});
  PutRecord(1, {200, 100, 1000}, {210, 59});
  PutRecord(2, {0, -200, 1000}, {160, 135});
  SetShade(0, 0);
  const uint32_t node = Alloc();
  Open(2);
  Run(FaceOpcode, 0x4680, {0x0001, 0x0200});
  Run(LineOpcode, 0x2460, {0x0001});
  EXPECT_EQ(Alloc(), node + 14 + 16 + 12) << "a triangle and a line without headers";
  standin::RunProgram(draw, {}, kByteCode, HarnessCall);  // the entry's close after the model
  EXPECT_EQ(Word(node + 14 + 28), Kind(ListEndHandler));
  EXPECT_EQ(AbsW(openListCode.addr), 0u);
  const std::vector<Span> drawn = Render();
  EXPECT_FALSE(drawn.empty()) << "the list is drawn at its key";
}

TEST_F(Lists, SubTreesNestAndPop) {
  PutRecord(3, {0, 0, 5000}, {0, 0});
  const uint32_t base = Ptr(drawTreeBase);
  const auto saved0 = Saved();
  const uint32_t root0 = Root();
  const uint32_t node = Alloc();
  EXPECT_EQ(Run(SubTreeNodeOp, 3 << 5 | 0x0012), 2u);
  EXPECT_EQ(Word(node + 12), Kind(SubTreeNodeHandler));
  EXPECT_EQ(AbsL(node), DepthKeyRef(Record(3).view, FW(mUnitExponent)));
  EXPECT_EQ(ReadWords(node + 14, 7), (std::vector<int>{0, 0, 0, 0, 0, 0, Kind(RootSentinelHandler)}));
  EXPECT_EQ(Alloc(), node + 28);
  EXPECT_EQ(Root(), node + 14) << "nodes now go into the nested tree";
  EXPECT_EQ(Saved(), (std::array<uint32_t, 3>{root0, saved0[0], saved0[1]}));
  // A node drawn now hangs in the nested tree.
  PutRecord(0, {-200, 100, 1000}, {110, 59});
  PutRecord(1, {200, 100, 1000}, {210, 59});
  PutRecord(2, {0, -200, 1000}, {160, 135});
  SetShade(0, 0);
  const uint32_t tri = Alloc();
  Run(FaceOpcode, 0x4680, {0x0001, 0x0200});
  EXPECT_EQ(AbsL(node + 14 + 8), tri) << "right of the nested sentinel";
  // The pop: the roots as before, but the oldest saved root is the frame's own.
  EXPECT_EQ(Run(SubTreeNodeOp, 0x8012), 2u);
  EXPECT_EQ(Root(), root0);
  EXPECT_EQ(Saved(), (std::array<uint32_t, 3>{saved0[0], saved0[1], base}));
  // A pop with nothing pushed falls back to the frame's tree.
  Run(SubTreeNodeOp, 0x8012);
  Run(SubTreeNodeOp, 0x8012);
  Run(SubTreeNodeOp, 0x8012);
  EXPECT_EQ(Root(), base);
  EXPECT_FALSE(Render().empty()) << "the nested tree is drawn in the outer one";
}

TEST_F(Lists, ASubTreeClosesAnOpenListFirst) {
  PutRecord(3, {0, 0, 5000}, {0, 0});
  const uint32_t list = Alloc();
  Open(3);
  const uint32_t node = Alloc();
  Run(SubTreeNodeOp, 3 << 5);
  EXPECT_EQ(Word(node), Kind(ListEndHandler)) << "the list ends before the node";
  EXPECT_EQ(AbsW(openListCode.addr), 0u);
  EXPECT_EQ(Word(node + 2 + 12), Kind(SubTreeNodeHandler));
  EXPECT_EQ(Word(list + 12), Kind(ListNodeHandler));
  Run(SubTreeNodeOp, 0x8000);
  MemWriteWord(openListCode.addr, 5);
  const uint32_t pop = Alloc();
  Run(SubTreeNodeOp, 0x8000);
  EXPECT_EQ(Word(pop), Kind(ListEndHandler)) << "the pop too";
  EXPECT_EQ(AbsW(openListCode.addr), 0u);
  Render();  // a tree the walk goes through and leaves as it was
}

}  // namespace
}  // namespace kt
