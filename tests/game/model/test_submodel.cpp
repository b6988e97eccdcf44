// Child models, drawn by the real interpreter: a child at a vertex of its parent, placed and
// scaled by the definitions; model 0; a model drawing itself, counted by variable 0 and
// stopped by a test or by the guard; the linked vertices in their order; the colour and scale
// word; and an invisible child that still consumes its operands.
#include <algorithm>
#include <functional>

#include "program_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;
using pt::Pt;

constexpr uint32_t kChildAt = 0x84000;

std::vector<uint16_t> W(std::initializer_list<uint16_t> w) { return w; }
uint16_t Word0(Opcode op, int number) { return uint16_t((number / 2) << 5 | modeldef::Number(op)); }
// A flat line in the current colour (relative, unshaded) from A to B.
std::vector<uint16_t> Line(int a, int b) {
  return {uint16_t(0x110 << 4 | modeldef::Number(Opcode::Line)), uint16_t((b & 0xFF) << 8 | (a & 0xFF))};
}

class Children : public Program {
 protected:
  void SetUp() override {
    Program::SetUp();
    model.entries = {{0, 0, 0, 0}, {0, 30, 10, -20}, {0, -40, 25, 15}, {0, 12, -33, 8}, {0, 20, 20, 20}, {0, -50, 0, 40}};
    SetFW(mBaseColour, 0);
  }
  // A child model as table number `number`, its program `words`.
  void Child(int number, const standin::Model& m, const std::vector<uint16_t>& words) {
    standin::WriteModel(m, kChildAt);
    MemWriteWord(kModelTable + uint32_t(number), int(kChildAt - kModelTable));
    const uint32_t p = kChildAt + AbsW(kChildAt);
    for (size_t i = 0; i < words.size(); i++) MemWriteWord(p + 2 * uint32_t(i), words[i]);
  }
  // The tree's line nodes in the order they were made (their addresses), each its points and
  // colour.
  struct Drawn {
    Pt a, b;
    int colour;
  };
  std::vector<Drawn> LineNodes() const {
    std::vector<Drawn> v;
    for (uint32_t n : TreeNodes())
      if (Word(n + 12) == Kind(LineNodeHandler))
        v.push_back({{Word(n + 14), Word(n + 16)}, {Word(n + 18), Word(n + 20)}, SlotColour(Word(n + 22))});
    return v;
  }
  std::vector<std::pair<Pt, Pt>> Lines() const {
    std::vector<std::pair<Pt, Pt>> v;
    for (const Drawn& d : LineNodes()) v.push_back({d.a, d.b});
    return v;
  }
  std::vector<int> LineColours() const {
    std::vector<int> v;
    for (const Drawn& d : LineNodes()) v.push_back(d.colour);
    return v;
  }
  // A parent vertex's view position by the rotate pass, at the program's origin.
  View ParentView(int n, std::array<int32_t, 3> origin = {0, 0, 4096}) const {
    const Vertex& e = model.entries[size_t(n / 2)];
    const Rotated r = RotateRef(e.x, e.y, e.z, kIdentityQ15, model.scale);
    const int32_t* o = n & 1 ? r.odd : r.even;
    return {origin[0] + o[0], origin[1] + o[1], origin[2] + o[2]};
  }
  static bool Same(std::pair<Pt, Pt> l, Pt a, Pt b) { return (l.first == a && l.second == b) || (l.first == b && l.second == a); }
};

TEST_F(Children, ModelZeroAtAVertexPlacedAndScaledByItsHeader) {
  standin::Model c;
  c.entries = {{0, 0, 0, 0}, {0, 10, 0, 0}};
  c.scale = 3;
  c.unit = 1;
  c.radius = 40;
  Child(0, c, Line(0, 2) + End());
  DrawProgram(W({Word0(Opcode::SubModel, 0), 2}) + End());
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  const View o = ParentView(2);
  const Rotated r = RotateRef(10, 0, 0, kIdentityQ15, 3 + 1);  // +10 + +12 - the parent's depth shift
  const View tip{o.x + r.even[0], o.y + r.even[1], o.z + r.even[2]};
  EXPECT_TRUE(Same(lines[0], ScreenOf(o), ScreenOf(tip)));
}

TEST_F(Children, AModelDrawingItselfCountsVariableZeroUp) {
  // Each level: end when var 0 reaches 3 (var 5 = var 0 if it is 3 or more), a line, itself.
  const std::vector<uint16_t> self = Let(5, Arith::AtLeast, 0xC0, 3) + std::vector<uint16_t>{CondWord(Opcode::SkipIfBitSet, 0), 0x00C5} +
                                     Line(0, 2) + std::vector<uint16_t>{Word0(Opcode::SubModel, 2), 0} + End();
  DrawProgram(self);
  EXPECT_EQ(Lines().size(), 3u) << "levels 0, 1 and 2";
  EXPECT_EQ(MemReadByte(drawBufferFullFlag.addr), 0);
  // Without the test it nests until the guard ends it; the stack comes back (DrawProgram
  // checks the entry's a7).
  NewFrame();
  DrawProgram(Line(0, 2) + std::vector<uint16_t>{Word0(Opcode::SubModel, 2), 0} + End());
  EXPECT_EQ(uint8_t(MemReadByte(drawBufferFullFlag.addr)), 0xFF);
  EXPECT_GT(Lines().size(), 20u);
}

TEST_F(Children, TheLinkedVerticesInTheirOrder) {
  standin::Model c;
  c.entries = {{0, 0, 0, 0}};
  c.radius = 100;
  struct Case {
    int b[4];
    std::vector<std::pair<int, int>> lines;  // child lines between linked vertices
    std::vector<std::pair<int, int>> want;   // the parent vertices they join
  } cases[] = {
      {{127, 127, 127, 5}, {{-1, -2}}, {{2, 5}}},
      {{1, 2, 3, 4}, {{-1, -2}, {-1, -3}, {-1, -4}, {-1, -5}}, {{2, 4}, {2, 2}, {2, 1}, {2, 3}}},
      {{7, 127, 9, 10}, {{-1, -2}}, {{2, 10}}},  // B1 = 127 ends the list after B3
      {{7, 8, 127, 10}, {{-2, -3}}, {{10, 8}}},
  };
  for (const Case& k : cases) {
    std::vector<uint16_t> program;
    for (auto [a, b] : k.lines) program = program + Line(a, b);
    Child(4, c, program + End());
    NewFrame();
    DrawProgram(W({Word0(Opcode::SubModel, 4), 0x8002, uint16_t(k.b[0] << 8 | k.b[1]), uint16_t(k.b[2] << 8 | k.b[3])}) + Mark(6, 1) + End());
    EXPECT_EQ(Var(6), 1) << "a5 after the long";
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), k.want.size()) << k.b[0] << k.b[1] << k.b[2] << k.b[3];
    for (size_t i = 0; i < lines.size(); i++)
      EXPECT_TRUE(Same(lines[i], ScreenOf(ParentView(k.want[i].first)), ScreenOf(ParentView(k.want[i].second))))
          << "line " << i << " of " << k.b[0] << " " << k.b[1] << " " << k.b[2] << " " << k.b[3];
  }
}

TEST_F(Children, TheColourAndScaleWord) {
  standin::Model c;
  c.entries = {{0, 0, 0, 0}, {0, 10, 0, 0}};
  c.scale = 5;
  c.radius = 40;
  Child(4, c, Line(0, 2) + End());
  struct Case {
    uint16_t w;
    int base, colour, scale;  // the parent's base colour, the child's colour and exponent
    int var3 = 0;
  } cases[] = {
      {0x0008, 0x0246, 0x0246, 5},      // colour 0, relative: the parent's
      {0x0007, 0x0246, 0x000E, 5},
      {0x0700, 0x0246, 0x0E00, 5},
      {0x0777 | 0x0008, 0x0222, 0x0EEE + 0x0222, 5},  // the sum passes 12 bits: its low 12
      {0x8000, 0, 0, 5 - 8},            // the adjustment -8
      {0x2000, 0, 0, 5 + 2},
      {0x3800, 0, 0, 5 + 1, 1},         // bit 11: the adjustment from variable 3
  };
  // Each case with the parent's base colour set by the colour opcode first (unshaded).
  for (const Case& k : cases) {
    NewFrame();
    const uint16_t colourWord = uint16_t((k.base | 0x100) << 4 | modeldef::Number(Opcode::SelectColour));
    DrawProgram(W({colourWord, 0, Word0(Opcode::SubModelColour, 4), 2, k.w}) + End(), {0, 0, 4096}, {{3, k.var3}});
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u) << std::hex << k.w;
    EXPECT_EQ(LineColours()[0], k.colour & 0xFFF) << std::hex << k.w;
    const View o = ParentView(2);
    const Rotated r = RotateRef(10, 0, 0, kIdentityQ15, k.scale);
    EXPECT_TRUE(Same(lines[0], ScreenOf(o), ScreenOf({o.x + r.even[0], o.y + r.even[1], o.z + r.even[2]}))) << std::hex << k.w;
  }
  // The plain opcode keeps the parent's colour and scale.
  NewFrame();
  DrawProgram(W({uint16_t((0x0642 | 0x100) << 4 | modeldef::Number(Opcode::SelectColour)), 0, Word0(Opcode::SubModel, 4), 2}) + End());
  EXPECT_EQ(LineColours(), std::vector<int>{0x0642});
}

TEST_F(Children, AnInvisibleChildConsumesItsOperands) {
  standin::Model c;
  c.entries = {{0, 0, 0, 0}, {0, 10, 0, 0}};
  c.radius = 4;
  Child(4, c, Line(0, 2) + End());
  for (bool linked : {false, true}) {
    NewFrame();
    std::vector<uint16_t> p = {Word0(Opcode::SubModel, 4), uint16_t(linked ? 0x8002 : 2)};
    if (linked) p = p + std::vector<uint16_t>{0x7F7F, 0x7F05};
    DrawProgram(p + Mark(6, 1) + End(), {-90000, 0, 2000});
    EXPECT_EQ(Var(6), 1) << linked;
    EXPECT_TRUE(Lines().empty()) << linked;
  }
}

TEST_F(Children, AChildOfDepthZeroDoesNotStartTheOpcodeBudgetAgain) {
  // Variable 0 set to -1, then rounds of "variable 1 += 1", a visible child that draws
  // nothing, and a skip back while bit 15 of variable 1 is clear: each child has variable 0
  // = 0. The render entry's 65,536 opcodes hold for the whole draw: the set, 16,383 rounds of
  // four (the child's end one of them), and an add, the child and its end.
  standin::Model c;
  c.entries = {{0, 0, 0, 0}};
  c.radius = 40;
  Child(4, c, End());
  DrawProgram(Let(0, Arith::Subtract, 0, 1) + Let(1, Arith::Add, 0xC1, 0x01) + W({Word0(Opcode::SubModel, 4), 2}) +
                  W({CondWord(Opcode::SkipUnlessBitSet, -6), 16 << 8 | 0xC1}) + Mark(6, 1) + End(),
              {0, 0, 4096}, {{1, 0}});
  EXPECT_EQ(Var(1), 16384) << "the rounds run";
  EXPECT_EQ(Var(6), kUnset) << "the program ended by the budget";
  EXPECT_EQ(uint32_t(MemReadLong(modelOpcodeBudget.addr)), 0u);
  EXPECT_EQ(MemReadByte(drawBufferFullFlag.addr), 0);
}

}  // namespace
}  // namespace kt
