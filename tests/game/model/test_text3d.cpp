// Three-dimensional text, drawn by the real interpreter with a test font: each glyph a line
// from its origin up, placed by the advance and newline vertices as the definitions place
// them; the empty text, the end word without an advance, control bytes and bytes 128 to 255,
// a mirrored orientation read forward, the colour, and texts long enough to wrap the stamp
// and to fill the text buffer.
#include <algorithm>
#include <functional>
#include <string>

#include "program_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;
using pt::Pt;

// Past the built-in models and the texts after them, within a word of BuiltInModelTable.
const uint32_t kFont = (BuiltInModelTable.addr + 0xF000) & ~1u;
constexpr uint32_t kTexts = 0xA8000;  // a loadable text table
constexpr int kAdvance = 4, kNewline = 6;
// The font's vertices: 0 the origin, 2 the glyph's top, 4 the advance, 6 the newline; 8 and
// 10 the ends of 'Z', which no other glyph uses.
const Vertex kFontVertices[6] = {{0, 0, 0, 0}, {0, 0, 4, 0}, {0, 8, 0, 0}, {0, 0, -12, 0}, {0, 3, 0, 0}, {0, 3, 4, 0}};

std::vector<uint16_t> W(std::initializer_list<uint16_t> w) { return w; }

class Text3d : public Program {
 protected:
  void SetUp() override {
    Program::SetUp();
    WriteFont();
  }
  // The test font as font 0: every glyph a flat line in the text's colour from vertex 0 to
  // vertex 2, ended by the one-word end naming the advance vertex; '!' ends with a plain end
  // (no advance).
  void WriteFont() { WriteFont(kFont, 0, [](int) { return std::vector<uint16_t>{}; }); }
  // The font as font `number` at `at`, the glyphs of `own` (the words of character 32 + i
  // when it gives any) in place of the test font's.
  void WriteFont(uint32_t at0, int number, const std::function<std::vector<uint16_t>(int)>& own) {
    const uint32_t vertices = at0 + 224, program = vertices + 24;
    const int header[15] = {int(program - at0), int(vertices - at0), 6 * 64, int(vertices - at0), 4, 0, 0, 30, 0x7FFF,
                            0, 0x7FFF, 0, 0, 0, 0};
    for (uint32_t i = 0; i < 15; i++) MemWriteWord(at0 + 2 * i, header[i]);
    MemWriteWord(at0 + 30, kNewline);
    for (uint32_t k = 0; k < 6; k++) {
      const Vertex& v = kFontVertices[k];
      MemWriteByte(vertices + 4 * k, v.kind), MemWriteByte(vertices + 4 * k + 1, v.x);
      MemWriteByte(vertices + 4 * k + 2, v.y), MemWriteByte(vertices + 4 * k + 3, v.z);
    }
    uint32_t at = program;
    for (uint16_t w : End()) MemWriteWord(at, w), at += 2;
    const uint16_t ends = uint16_t(2 << 8 | 0);
    for (int i = 0; i <= 95; i++) {
      MemWriteWord(at0 + 32 + 2 * uint32_t(i), int(at - at0));
      if (i == 95) break;
      std::vector<uint16_t> words = own(i);
      if (words.empty()) {
        words = {GlyphLine(), uint16_t(i == 'Z' - 32 ? 10 << 8 | 8 : ends)};
        words = words + (i == '!' - 32 ? End() : W({AdvanceEnd()}));
      }
      for (uint16_t w : words) MemWriteWord(at, w), at += 2;
    }
    MemWriteWord(BuiltInModelTable.addr + 2 * uint32_t(number), int(at0 - BuiltInModelTable.addr));
  }
  // A glyph's flat line in the text's colour, and the end that names the advance vertex.
  static uint16_t GlyphLine() { return uint16_t(0x110 << 4 | modeldef::Number(Opcode::Line)); }
  static uint16_t AdvanceEnd() { return uint16_t(kAdvance << 6 | modeldef::Number(Opcode::Count)); }
  // Text 0x4000 of the loadable table: `s`.
  void SetText(const std::string& s) {
    MemWriteWord(kTexts - 2, 2);  // the bytes of its offsets: one text
    MemWriteWord(kTexts, 2);
    for (size_t i = 0; i < s.size(); i++) MemWriteByte(kTexts + 2 + uint32_t(i), uint8_t(s[i]));
    MemWriteByte(kTexts + 2 + uint32_t(s.size()), 0);
    MemWriteLong(0x148 + 14474, int(kTexts));
  }
  // The text opcode drawing `s` at vertex 0 of the model, scale e, with the parameter word's
  // entry and reversals, then a marker.
  void DrawText(const std::string& s, int field = 0x110, int param = 0, int e = 6, int normal = 0) {
    SetText(s);
    NewFrame();
    DrawProgram(W({uint16_t(field << 4 | modeldef::Number(Opcode::ModelText)), uint16_t(e << 8 | normal), uint16_t(param), 0x4000}) +
                Mark(6, 1) + End());
    EXPECT_EQ(Var(6), 1) << "a5 after the three words";
  }
  // The line nodes in the order they were made.
  std::vector<std::pair<Pt, Pt>> Lines(std::vector<int>* colours = nullptr) const {
    std::vector<std::pair<Pt, Pt>> v;
    for (uint32_t n : TreeNodes())
      if (Word(n + 12) == Kind(LineNodeHandler)) {
        v.push_back({{Word(n + 14), Word(n + 16)}, {Word(n + 18), Word(n + 20)}});
        if (colours) colours->push_back(SlotColour(Word(n + 22)));
      }
    return v;
  }
  // The glyphs' lines by the definitions: the text frame's matrix (the entry's rows, reversed,
  // row 0 negated back for a mirror image), the origin moved by the rotated advance and
  // newline vertices; one line for each character 32 to 126.
  std::vector<std::pair<Pt, Pt>> LinesRef(const std::string& s, int param, int e) const {
    const int entry = param >> 8 & 7;
    const uint32_t at = AxisPermutationTable.addr + 8 * uint32_t(entry);
    int16_t m[9];
    bool mirror = int16_t(AbsW(at)) < 0;
    for (int k = 0; k < 3; k++) {
      const bool neg = param >> (13 - k) & 1;
      mirror ^= neg;
      const int to = int16_t(AbsW(at + 2 + 2 * uint32_t(k))) / 2;
      for (int c = 0; c < 3; c++) m[to + c] = int16_t(neg ? -kIdentityQ15[3 * k + c] : kIdentityQ15[3 * k + c]);
    }
    if (mirror)
      for (int c = 0; c < 3; c++) m[c] = int16_t(-m[c]);
    auto rot = [&](int k) {
      const Vertex& v = kFontVertices[k];
      const Rotated r = RotateRef(v.x, v.y, v.z, m, e);
      return std::array<int32_t, 3>{r.even[0], r.even[1], r.even[2]};
    };
    const auto top = rot(1), adv = rot(2), nl = rot(3), z0 = rot(4), z1 = rot(5);
    View o{0, 0, 4096}, line = o;
    std::vector<std::pair<Pt, Pt>> v;
    for (unsigned char b : s) {
      if (b < 32 || b >= 128) {
        o = {line.x + nl[0], line.y + nl[1], line.z + nl[2]};
        line = o;
        continue;
      }
      if (b == 'Z')
        v.push_back({ScreenOf({o.x + z1[0], o.y + z1[1], o.z + z1[2]}), ScreenOf({o.x + z0[0], o.y + z0[1], o.z + z0[2]})});
      else
        v.push_back({ScreenOf({o.x + top[0], o.y + top[1], o.z + top[2]}), ScreenOf(o)});  // the line's B end first
      if (b != '!') o = {o.x + adv[0], o.y + adv[1], o.z + adv[2]};
    }
    return v;
  }
};

TEST_F(Text3d, AnEmptyTextOpensAndClosesTheFrameAndDrawsNothing) {
  DrawText("");
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Text3d, TheGlyphsAlongTheAdvanceAndTheEndWithoutOne) {
  for (const char* s : {"A", "ABC", "A!B", "!!x", "W i d e"}) {
    DrawText(s, 0x110, 0, 5);
    EXPECT_EQ(Lines(), LinesRef(s, 0, 5)) << s;
  }
}

TEST_F(Text3d, ControlBytesAndBytesFrom128StartNewLines) {
  for (const std::string& s : {std::string("AB\nC"), std::string("A\n\nB"), std::string("A\x01Z"), std::string("AB\x80" "C"),
                              std::string("A\xC8\xFC" "B"), std::string("\nA")}) {
    DrawText(s, 0x110, 0, 5);
    EXPECT_EQ(Lines(), LinesRef(s, 0, 5)) << "text of " << s.size() << " bytes";
  }
  // Two lines down lies twice the newline vector below the first.
  const auto two = LinesRef("A\n\nB", 0, 6);
  EXPECT_GT(two[1].first.y, two[0].first.y);
}

TEST_F(Text3d, OrientationsAndAMirrorImageReadForward) {
  for (int param : {1 << 8, 3 << 8, 4 << 8, 1 << 13, 3 << 8 | 1 << 12, 2 << 8 | 7 << 11}) {
    DrawText("ABC\nD", 0x110, param, 5);
    EXPECT_EQ(Lines(), LinesRef("ABC\nD", param, 5)) << std::hex << param;
  }
  // Entry 1 (x and y exchanged) is a mirror image: its row 0 is negated, so the text runs
  // along -y of the parent, read forward.
  const auto down = LinesRef("AB", 1 << 8, 5);
  EXPECT_GT(down[1].first.y, down[0].first.y);
}

TEST_F(Text3d, TheTextsColour) {
  SetFW(mBaseColour, 0);
  struct Case {
    int field, normalShade, want;
  } cases[] = {
      {0x0420, 0x0303, 0x0723},             // shaded by normal 0 (shadeColours 3)
      {0x0520, 0x0303, 0x0420},             // bit 8: unshaded
      {0x0530, 0x0303, 0x0420 + 0x0111},    // and relative: the parent's current colour
  };
  for (const Case& c : cases) {
    DrawText("A", c.field);
    std::vector<int> colours;
    ASSERT_EQ(Lines(&colours).size(), 1u);
    EXPECT_EQ(colours[0], c.want) << std::hex << c.field;
  }
  // A text on a face turned away draws nothing and consumes its words.
  SetText("A");
  NewFrame();
  DrawProgram(W({uint16_t(0x110 << 4 | modeldef::Number(Opcode::ModelText)), uint16_t(6 << 8 | 4), 0, 0x4000}) + Mark(6, 1) + End());
  EXPECT_EQ(Var(6), 1);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Text3d, LongTextsEveryGlyphInItsPlace) {
  // 255 characters in lines of 15, over 253 moves of the origin: the stamp starts again.
  std::string s;
  while (s.size() < 255) s += s.size() % 16 == 15 ? '\n' : char('A' + s.size() % 25);
  DrawText(s, 0x110, 0, 2);
  EXPECT_EQ(Lines(), LinesRef(s, 0, 2));
  // A glyph whose vertices nothing else uses, drawn again 256 moves later: its records must
  // not pass for current when the stamp comes round.
  for (int later : {253, 254, 255, 256, 257}) {
    s = "Z";
    int moves = 1;
    while (moves < later) {
      if (s.size() % 24 == 23) s += '\n', moves += 2;
      else s += 'A', moves += 1;
    }
    s += "Z";
    DrawText(s, 0x110, 0, 2);
    EXPECT_EQ(Lines(), LinesRef(s, 0, 2)) << later;
  }
  // 511 characters, the longest a text can be: all of it in the buffer, every glyph drawn.
  s.clear();
  while (s.size() < 511) s += s.size() % 32 == 31 ? '\n' : char('a' + s.size() % 26);
  DrawText(s, 0x110, 0, 2);
  const auto got = Lines(), want = LinesRef(s, 0, 2);
  EXPECT_EQ(got.size(), want.size());
  EXPECT_EQ(got, want);
  // The text frame (left below the parent's stack): its pointer just past the text's 0, the
  // text whole below the font's vertex buffer.
  const uint32_t textFrame = CacheBase() - 8 - 4, fontRecords = textFrame - 220 - 6 * 64;
  const uint32_t past = AbsL(textFrame - 220), start = past - 512;
  EXPECT_LE(past, fontRecords) << "the 0 lies below the vertex buffer";
  std::string held;
  for (uint32_t a = start; a < past - 1; a++) held += char(MemReadByte(a));
  EXPECT_EQ(held, s);
  EXPECT_EQ(MemReadByte(past - 1), 0);
}

// ---- Glyphs that nest and glyphs that do not end: the depth, the guard and the budget.

class Text3dNesting : public Text3d {
 protected:
  static constexpr uint32_t kChildAt = 0x84000;
  const uint32_t kFont1 = kFont + 0x800;
  // Model 4 of the table: two vertices and the program `words`.
  void Child(const std::vector<uint16_t>& words) {
    standin::Model c;
    c.entries = {{0, 0, 0, 0}, {0, 10, 0, 0}};
    c.radius = 40;
    standin::WriteModel(c, kChildAt);
    MemWriteWord(kModelTable + 4, int(kChildAt - kModelTable));
    const uint32_t p = kChildAt + AbsW(kChildAt);
    for (size_t i = 0; i < words.size(); i++) MemWriteWord(p + 2 * uint32_t(i), words[i]);
  }
  // Font 1: the test font with `glyph` for the character `c`.
  void Font1(char c, const std::vector<uint16_t>& glyph) {
    WriteFont(kFont1, 1, [&](int i) { return i == c - 32 ? glyph : std::vector<uint16_t>{}; });
  }
  // The text opcode over `s` in font 1 at scale 5, then a marker.
  void DrawFont1(const std::string& s) {
    SetText(s);
    NewFrame();
    DrawProgram(W({uint16_t(0x110 << 4 | modeldef::Number(Opcode::ModelText)), uint16_t((1 << 4 | 5) << 8), 0, 0x4000}) +
                Mark(6, 1) + End());
  }
  static std::vector<uint16_t> SubModel4() { return {uint16_t(2 << 5 | modeldef::Number(Opcode::SubModel)), 0}; }
  // The text frame, below the parent's stack.
  uint32_t TextFrame() const { return CacheBase() - 8 - 4; }
};

TEST_F(Text3dNesting, AGlyphsChildRunsTwoLevelsBelowTheParent) {
  // The child draws its line only at variable 0 = 2 (bit 1 set, bit 0 clear). The stack below
  // the frame is filled first: a text frame that left its variable 0 unset would hand its
  // children $7778.
  Child(W({CondWord(Opcode::SkipUnlessBitSet, 4), 2 << 8 | 0xC0, CondWord(Opcode::SkipIfBitSet, 2), 1 << 8 | 0xC0,
           uint16_t(0x110 << 4 | modeldef::Number(Opcode::Line)), 2 << 8 | 0}) +
        End());
  Font1('N', SubModel4() + W({AdvanceEnd()}));
  for (uint32_t a = kFrame - 4000; a < kFrame - 224; a += 2) MemWriteWord(a, 0x7777);
  DrawFont1("NAN");
  EXPECT_EQ(Var(6), 1);
  EXPECT_EQ(Lines().size(), 3u) << "the glyph A's line and the line of each N's child";
  EXPECT_EQ(FW(mVariables), 0) << "the parent's depth";
  EXPECT_EQ(int16_t(AbsW(TextFrame() - 64)), 1) << "the glyphs' depth";
}

TEST_F(Text3dNesting, TheOpcodeBudgetIsSharedByTheGlyphsAndTheirChildren) {
  // The glyph L sets variable 0 to -1 and loops over a child that draws nothing, counting
  // in variable 1 until its bit 15: 32,768 rounds of four opcodes. A child of depth 0 does
  // not start the budget again: the draw's 65,536 opcodes end it part-way, and the rest of
  // the text and of the parent's program is dropped.
  Child(End());
  Font1('L', Let(0, Arith::Subtract, 0, 1) + Let(1, Arith::Copy, 0) + Let(1, Arith::Add, 0xC1, 0x01) + SubModel4() +
                 W({CondWord(Opcode::SkipUnlessBitSet, -6), 16 << 8 | 0xC1, GlyphLine(), 2 << 8 | 0, AdvanceEnd()}));
  DrawFont1("ALA");
  // 65,536 = the text opcode, A's line and end, L's two lets, 16,382 rounds, and an add, the
  // child and its end.
  EXPECT_EQ(AbsW(TextFrame() - 62), 16383u) << "the rounds L ran";
  EXPECT_EQ(Lines().size(), 1u) << "the first A only";
  EXPECT_EQ(Var(6), kUnset) << "the parent's marker not reached";
  EXPECT_EQ(uint32_t(MemReadLong(modelOpcodeBudget.addr)), 0u);
  EXPECT_EQ(MemReadByte(drawBufferFullFlag.addr), 0) << "the buffer has room";
  // A glyph's run and its children take from the same budget as well.
  Child(Let(1, Arith::Copy, 0) + Let(1, Arith::Add, 0xC1, 0x01) + W({CondWord(Opcode::SkipUnlessBitSet, -4), 16 << 8 | 0xC1}) +
        End());
  Font1('L', SubModel4() + W({GlyphLine(), 2 << 8 | 0, AdvanceEnd()}));
  DrawFont1("ALA");
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Var(6), kUnset);
}

TEST_F(Text3dNesting, TheGuardStopsATextPartWay) {
  // Less and less room for the glyphs' lines: the text keeps the glyphs that fitted, in their
  // places, and drops the rest with drawBufferFullFlag set.
  const std::string s = "ABCDEFGH";
  const auto all = LinesRef(s, 0, 5);
  int partial = 0;
  for (uint32_t extra = 0; extra < 1600; extra += 8) {
    SetText(s);
    NewFrame();
    SetPtr(drawNodeAllocPtr, CacheBase() - 4 - 23913 - extra);  // the parent's first opcode runs
    DrawProgram(W({uint16_t(0x110 << 4 | modeldef::Number(Opcode::ModelText)), uint16_t(5 << 8), 0, 0x4000}) + End());
    const auto got = Lines();
    ASSERT_LE(got.size(), all.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin())) << extra;
    if (got.size() < all.size()) EXPECT_NE(MemReadByte(drawBufferFullFlag.addr), 0) << extra;
    partial += !got.empty() && got.size() < all.size();
  }
  EXPECT_GT(partial, 0) << "some room that holds part of the text";
}

}  // namespace
}  // namespace kt
