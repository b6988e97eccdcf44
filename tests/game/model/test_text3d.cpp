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
  void WriteFont() {
    const uint32_t vertices = kFont + 224, program = vertices + 24;
    const int header[15] = {int(program - kFont), int(vertices - kFont), 6 * 64, int(vertices - kFont), 4, 0, 0, 30, 0x7FFF,
                            0, 0x7FFF, 0, 0, 0, 0};
    for (uint32_t i = 0; i < 15; i++) MemWriteWord(kFont + 2 * i, header[i]);
    MemWriteWord(kFont + 30, kNewline);
    for (uint32_t k = 0; k < 6; k++) {
      const Vertex& v = kFontVertices[k];
      MemWriteByte(vertices + 4 * k, v.kind), MemWriteByte(vertices + 4 * k + 1, v.x);
      MemWriteByte(vertices + 4 * k + 2, v.y), MemWriteByte(vertices + 4 * k + 3, v.z);
    }
    uint32_t at = program;
    for (uint16_t w : End()) MemWriteWord(at, w), at += 2;
    const uint16_t line = uint16_t(0x110 << 4 | modeldef::Number(Opcode::Line)), ends = uint16_t(2 << 8 | 0);
    for (int i = 0; i <= 95; i++) {
      MemWriteWord(kFont + 32 + 2 * uint32_t(i), int(at - kFont));
      if (i == 95) break;
      MemWriteWord(at, line), MemWriteWord(at + 2, i == 'Z' - 32 ? 10 << 8 | 8 : ends), at += 4;
      if (i == '!' - 32) {
        for (uint16_t w : End()) MemWriteWord(at, w), at += 2;
      } else {
        MemWriteWord(at, kAdvance << 6 | modeldef::Number(Opcode::Count)), at += 2;
      }
    }
    MemWriteWord(BuiltInModelTable.addr, int(kFont - BuiltInModelTable.addr));
  }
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

}  // namespace
}  // namespace kt
