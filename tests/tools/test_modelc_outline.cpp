// The model compiler's statements for the renderer's second half: the words of outline
// polygons (their edge programs, lengths, key bytes and ends), curve lines, teardrops, tubes,
// the auxiliary matrix, children, texts and fonts, worked from the opcode layouts and the one
// definition of the numbers; and every refusal of their limits, at its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_source.h"
#include "opcodes.h"

namespace {

using modeldef::CommandByte;
using modeldef::EdgeCommand;
using modeldef::Number;
using modeldef::Opcode;

// The outcome of one compile, with lookups by source line so that a test can name a statement by
// where it stands in the text.
struct Result {
  bool ok;
  modelc::Compiled c;
  std::vector<modelc::Error> errors;
  // The words of the statement at source line `line` of model `name`.
  std::vector<int> Words(const std::string& name, int line) const {
    // Returns the words of the first statement found at that line, or an empty vector when the
    // model or the line has none. Tests that index the result therefore check its size first.
    for (const modelc::Model& m : c.models)
      if (m.name == name)
        for (const modelc::Statement& s : m.program)
          if (s.line == line) {
            std::vector<int> w;
            // A word that carries a symbol is shown as -1, so a test can see that it is there
            // without depending on its value.
            for (const modelc::Word& x : s.words) w.push_back(x.symbol.empty() ? x.value : -1);
            return w;
          }
    return {};
  }
  // The pointer leads into this Result and is valid while the Result lives and its models stay
  // put. An unknown name gives nullptr.
  const modelc::Model* Model(const std::string& name) const {
    for (const modelc::Model& m : c.models)
      if (m.name == name) return &m;
    return nullptr;
  }
  // Joins all the errors into one text, for tests that look for a message without fixing its line
  // and for printing on failure.
  std::string Messages() const {
    std::string s;
    for (const auto& e : errors) s += std::to_string(e.line) + ": " + e.message + "\n";
    return s;
  }
  // Line and text have to match in the same error. Other errors beside it do not matter, and `ok`
  // is not looked at.
  bool Refused(int line, const std::string& part) const {
    for (const auto& e : errors)
      if (e.line == line && e.message.find(part) != std::string::npos) return true;
    return false;
  }
};

Result Compile(const std::string& text) {
  Result r;
  r.ok = modelc::Compile({{"test.models", text}}, r.c, r.errors);
  return r;
}

// A model with a few vertices and a normal, its program after line 9.
const std::string kHead =
    "model M in default 0\n"                // 1
    "  scale 4\n"                           // 2
    "  vertex a 10 0 0\n"                   // 3  records 0, 1
    "  vertex b 0 10 0\n"                   // 4  2, 3
    "  vertex c 0 0 10\n"                   // 5  4, 5
    "  vertex d 5 5 5\n"                    // 6  6, 7
    "  normal top a b c\n"                  // 7  normal 2
    "  normal up at a 0 1 0\n"              // 8  normal 4
    "\n";                                   // 9

int Cmd(EdgeCommand c) { return CommandByte(c); }
// Puts two bytes into one word, the first one high, as the edge programs and vertex pairs are
// stored. The masks keep an argument above 255 or below 0 from spilling into the other byte.
int Pack(int hi, int lo) { return (hi & 0xFF) << 8 | (lo & 0xFF); }

TEST(ModelcOutline, APolygonsEdgeProgramItsLengthKeyAndEnd) {
  const Result r = Compile(kHead +
                           "  polygon $642 top cull\n"     // 10
                           "    start a b\n"
                           "    line c\n"
                           "    close\n"
                           "    start a curve b' c d\n"
                           "    curve a' b c\n"
                           "    close\n"
                           "    circle d 3 up\n"
                           "  endpolygon\n"
                           "  polygon $246.rel.flat always key d\n"  // 19
                           "    start a curve b c d\n"
                           "  endpolygon\n"
                           "  end\n");
  ASSERT_TRUE(r.ok) << r.Messages();
  // Operands are vertex records: a is 0, b 2, c 4, d 6, and a prime adds 1, so b' is 3 and a' is
  // 1. Commands without an operand in their second byte carry 0 there, which keeps the length
  // even.
  const std::vector<uint8_t> bytes = {uint8_t(Cmd(EdgeCommand::StartLine)), 0, 0, 2, uint8_t(Cmd(EdgeCommand::LineTo)), 4,
                                      uint8_t(Cmd(EdgeCommand::CloseContour)), 0,
                                      uint8_t(Cmd(EdgeCommand::StartCurve)), 0, 0, 3, 4, 6,
                                      uint8_t(Cmd(EdgeCommand::CurveTo)), 1, 2, 4,
                                      uint8_t(Cmd(EdgeCommand::CloseContour)), 0,
                                      uint8_t(Cmd(EdgeCommand::Circle)), 6, 3, 4,
                                      uint8_t(Cmd(EdgeCommand::End)), 0};
  // The colour stands above the four low bits of the first word. The second holds the edge
  // program's length in bytes, then $80 for cull and the normal's number: 26 bytes with cull and
  // top give $1A82.
  std::vector<int> want = {0x0642 << 4 | Number(Opcode::OutlinePolygon), int(bytes.size()) << 8 | 0x80 | 2};
  // The 26 bytes become 13 words. Stepping by two relies on the even length.
  for (size_t i = 0; i < bytes.size(); i += 2) want.push_back(bytes[i] << 8 | bytes[i + 1]);
  EXPECT_EQ(r.Words("M", 10), want);
  // The last contour left open is closed by the end; a start curve's key byte names the key.
  const std::vector<int> w = r.Words("M", 19);
  ASSERT_EQ(w.size(), 2u + 4);
  // The suffixes are single bits of the colour: .rel sets $010 and .flat sets $100, so $246
  // becomes $356.
  EXPECT_EQ(w[0], (0x0246 | 0x10 | 0x100) << 4 | Number(Opcode::OutlinePolygon));
  // Eight bytes of edge program, no cull bit, and normal 0 for `always`.
  EXPECT_EQ(w[1], 8 << 8 | 0);
  EXPECT_EQ(w[2], Pack(Cmd(EdgeCommand::StartCurve), 6)) << "key d";
  EXPECT_EQ(w[3], Pack(0, 2));
  EXPECT_EQ(w[4], Pack(4, 6));
  EXPECT_EQ(w[5], Pack(Cmd(EdgeCommand::End), 0));
}

// A program whose last operand byte equals the end command's byte still gets its end: a
// circle of that radius, a curve through the vertex of that record.
TEST(ModelcOutline, AnOperandLikeTheEndsByteStillGetsTheEnd) {
  // The byte is taken from the definition, so the test follows it if the command's number changes.
  const int end = Cmd(EdgeCommand::End);
  std::string vertices;
  // Vertex k has record 2k, so the loop has to reach end / 2 for a record to equal the end's byte.
  for (int k = 0; k <= end / 2; k++) vertices += "  vertex v" + std::to_string(k) + " " + std::to_string(k) + " 1 2\n";
  const std::string head = "model M in default 0\n  scale 4\n" + vertices + "  normal up at v0 0 1 0\n";
  const int line = 4 + end / 2 + 1;  // the first polygon's line
  const std::string last = "v" + std::to_string(end / 2);  // its record is the end's byte
  const Result r = Compile(head + "  polygon $642 up\n    circle v1 " + std::to_string(end) + " up\n  endpolygon\n" +
                           "  polygon $642 up\n    start v0 curve v1 " + last + " v2\n  endpolygon\n  end\n");
  ASSERT_TRUE(r.ok) << r.Messages();
  // Each polygon here takes three source lines, so the second starts three lines after the first.
  const std::vector<int> circle = r.Words("M", line), curve = r.Words("M", line + 3);
  ASSERT_EQ(circle.size(), 2u + 3);
  EXPECT_EQ(circle[1] >> 8, 6);
  EXPECT_EQ(circle[2], Pack(Cmd(EdgeCommand::Circle), 2));
  // The radius sits in a high byte, the place where a command would stand. The word after it must
  // still be a real end, which is why the count of three words is checked before.
  EXPECT_EQ(circle[3], Pack(end, 2));
  EXPECT_EQ(circle[4], Pack(end, 0));
  ASSERT_EQ(curve.size(), 2u + 4);
  // Here the look-alike is the second control vertex, with the end point v2 (record 4) in the low
  // byte beside it.
  EXPECT_EQ(curve[4], Pack(end, 4));
  EXPECT_EQ(curve[5], Pack(end, 0));
}

// Each body is placed inside an otherwise valid polygon, so the named refusal comes from the edge
// program alone. In the circle case `always` is refused because it stands for no entry of the
// normal table.
TEST(ModelcOutline, TheEdgeProgramsRules) {
  struct Case {
    std::string body, refusal;
  } cases[] = {
      {"    line a\n", "a contour without a start command"},
      {"    start a b\n    start c d\n", "close the contour before starting another"},
      {"    start a b\n    circle c 2 up\n", "close the contour before a circle"},
      {"    close\n", "no contour is open"},
      {"    circle c 2 always\n", "a circle's axis is a normal of the table"},
      {"    start a b\n    wiggle c\n", "an edge program holds"},
  };
  for (const Case& c : cases) {
    const Result r = Compile(kHead + "  polygon $642 top\n" + c.body + "  endpolygon\n  end\n");
    EXPECT_FALSE(r.ok) << c.body;
    EXPECT_NE(r.Messages().find(c.refusal), std::string::npos) << c.body << r.Messages();
  }
  EXPECT_FALSE(Compile(kHead + "  polygon $642 top\n    start a b\n  end\n").ok) << "no endpolygon";
  // The scale is a power of two: at scale 4 the radius is 255 x 16 = 4080, under the limit of
  // 16383. Scale 7 makes it 255 x 128 = 32640, which is refused.
  std::string big = kHead + "  polygon $642 top\n    circle c 255 up\n  endpolygon\n  end\n";
  EXPECT_TRUE(Compile(big).ok) << "255 x 16";
  big.replace(big.find("scale 4"), 7, "scale 7");
  EXPECT_TRUE(Compile(big).Refused(10, "scales past 16383")) << "255 x 128";
  // The key vertex is stored in the second byte of a start curve command, so a contour that begins
  // with a straight line has no place for it.
  EXPECT_TRUE(Compile(kHead + "  polygon $642 top key d\n    start a b\n  endpolygon\n  end\n").Refused(10, "must start with a curve"));
  EXPECT_TRUE(Compile(kHead + "  polygon $643 top\n    start a b\n  endpolygon\n  end\n").Refused(10, "blue must be even"));
  // The encoded program against the one definition: bytes outside the seven, and order.
  std::string why;
  // From here CheckEdgeProgram is called on raw bytes, which reaches faults the source statements
  // cannot spell, such as an odd command byte.
  const uint8_t end = uint8_t(Cmd(EdgeCommand::End)), line = uint8_t(Cmd(EdgeCommand::LineTo)),
                start = uint8_t(Cmd(EdgeCommand::StartLine));
  // A start, one line and the end: the smallest program here that passes. The ones below each
  // break one rule of it.
  EXPECT_TRUE(modelc::CheckEdgeProgram({start, 0, 0, 2, line, 4, end, 0}, why)) << why;
  EXPECT_FALSE(modelc::CheckEdgeProgram({14, 0, end, 0}, why));
  // `why` is shared by all the calls, so its text has to be read straight after the call it
  // belongs to.
  EXPECT_NE(why.find("none of the seven"), std::string::npos);
  EXPECT_FALSE(modelc::CheckEdgeProgram({1, 0, end, 0}, why)) << "an odd byte";
  EXPECT_FALSE(modelc::CheckEdgeProgram({line, 4, end, 0}, why));
  EXPECT_NE(why.find("without a start"), std::string::npos);
  EXPECT_FALSE(modelc::CheckEdgeProgram({start, 0, 0, 2}, why)) << "no end";
  EXPECT_FALSE(modelc::CheckEdgeProgram({end, 0, line, 4}, why)) << "the end not last";
}

TEST(ModelcOutline, CurveLinesTeardropsAndTubes) {
  const Result r = Compile(kHead +
                           "  curveline $468.rel a b c d top\n"              // 10
                           "  teardrop $ace a' b 2.5\n"                      // 11
                           "  tube $664 a 10 b 8 top\n"                      // 12
                           "  tube $664.flat a 10 b 8 top cap1 $447.flat cap2 up $222\n"  // 13
                           "  end\n");
  ASSERT_TRUE(r.ok) << r.Messages();
  // The source gives a b c d from start to end, but the words hold d and b, then c and a. Reading
  // the bytes in source order would run the curve wrongly.
  EXPECT_EQ(r.Words("M", 10), (std::vector<int>{(0x0468 | 0x10) << 4 | Number(Opcode::CurveLine), Pack(6, 2), Pack(4, 0), 2}))
      << "b0 = end, b1, b2 the controls, b3 = start";
  // The mirrored vertex a' is record 1, and the radius 2.5 is stored as 80, which is 2.5 x 32.
  EXPECT_EQ(r.Words("M", 11), (std::vector<int>{0x0ACE << 4 | Number(Opcode::Teardrop), Pack(1, 2), 80}));
  // The second vertex takes the high byte, so b comes before a, while the radii keep the source's
  // order: 10 with the axis top, then 8.
  EXPECT_EQ(r.Words("M", 12), (std::vector<int>{0x0664 << 4 | Number(Opcode::TubeShort), Pack(2, 0), 10 << 8 | 2, 8 << 8}));
  // With caps the statement grows from four words to six. Both radius words gain $80, the second
  // also holds cap 2's normal up (4), and the two cap colours follow, $447.flat as $547.
  EXPECT_EQ(r.Words("M", 13), (std::vector<int>{(0x0664 | 0x100) << 4 | Number(Opcode::Tube), Pack(2, 0), 10 << 8 | 0x80 | 2,
                                                8 << 8 | 0x80 | 4, 0x0447 | 0x100, 0x0222}));
  struct Case {
    std::string line, refusal;
  } cases[] = {
      {"  tube $664 a 10 b 8 top cap1 $444 short\n", "a short tube has no cap colours"},
      {"  tube $664 a 10 b 8 always\n", "a tube's axis is a normal of the table"},
      {"  teardrop $ace.flat a b 2\n", "never shaded"},
      {"  teardrop $ace a b 0\n", "above 0"},
      {"  curveline $468 a b c top\n", "curveline COLOUR"},
  };
  for (const Case& c : cases) EXPECT_TRUE(Compile(kHead + c.line + "  end\n").Refused(10, c.refusal)) << c.line;
  // A radius whose view units reach 32765: 128 x 2^8.
  std::string big = kHead + "  tube $664 a 127 b 8 top\n  end\n";
  // The replacement has the same length as the text it replaces, so the count of 7 fits both.
  big.replace(big.find("scale 4"), 7, "scale 8");
  EXPECT_TRUE(Compile(big).ok) << "127 x 256 = 32512";
  big.replace(big.find("a 127"), 5, "a 128");
  // One more unit of radius gives 128 x 256 = 32768, past the limit, where 127 gave 32512.
  EXPECT_TRUE(Compile(big).Refused(10, "below 32765"));
}

TEST(ModelcOutline, TheAuxiliaryMatrix) {
  const Result r = Compile(kHead +
                           "  aux permute 4 reverse y\n"            // 10
                           "  aux permute 2 reverse x z turn xy 180\n"
                           "  aux turn zx var 5\n"
                           "  aux turn 0 obj 3\n"
                           "  aux reset\n"
                           "  aux light yz\n"                       // 15
                           "  aux turn yz 0\n"
                           "  end\n");
  ASSERT_TRUE(r.ok) << r.Messages();
  const int p = Number(Opcode::PermuteAuxMatrix), a = Number(Opcode::AlignAuxMatrix);
  // The permutation starts at bit 7. The reversals have a bit each: x is 12, y is 11 and z is 10.
  // Without a turn the second word is 0.
  EXPECT_EQ(r.Words("M", 10), (std::vector<int>{4 << 7 | 1 << 11 | p, 0}));
  EXPECT_EQ(r.Words("M", 11), (std::vector<int>{2 << 7 | 1 << 12 | 1 << 10 | 2 << 5 | p, 0x0040})) << "half a turn: $0040";
  // A turn without a permutation sets bit 15. The row pair goes at bit 5, with yz 0, zx 1 and xy
  // 2. The angle word reads a variable as $C0 plus its number, here $C5.
  EXPECT_EQ(r.Words("M", 12), (std::vector<int>{0x8000 | 1 << 5 | p, 0xC5}));
  // An object's word is marked with $80 instead of $C0, so obj 3 gives $83. The pair may also be
  // written as its number.
  EXPECT_EQ(r.Words("M", 13), (std::vector<int>{0x8000 | p, 0x83}));
  // The same opcode serves reset and light: bit 15 is set for the reset and clear for the light,
  // whose pair yz is 0.
  EXPECT_EQ(r.Words("M", 14), (std::vector<int>{0x8000 | a}));
  EXPECT_EQ(r.Words("M", 15), (std::vector<int>{a}));
  EXPECT_EQ(r.Words("M", 16), (std::vector<int>{0x8000 | p, 0}));
  EXPECT_TRUE(Compile(kHead + "  aux turn 3 45\n  end\n").Refused(10, "row-pair selector 3"));
  EXPECT_TRUE(Compile(kHead + "  aux light 3\n  end\n").Refused(10, "row-pair selector 3"));
  // The entry has three bits, 7 to 9. An 8 would land in bit 10, which is the reversal of z.
  EXPECT_TRUE(Compile(kHead + "  aux permute 8\n  end\n").Refused(10, "permutation entry"));
}

// A parent and a child that uses its parent's vertices.
std::string Family(const std::string& childUses, const std::string& call) {
  return kHead + call + "  end\n"
         "model Turret in default 6\n"
         "  vertex base 0 0 0\n"
         "  vertex top 0 8 0\n"
         "  line $888 base top\n" + childUses +
         "  end\n";
}

TEST(ModelcOutline, ChildrenTheirWordsAndTheirLinkedVertices) {
  const Result r = Compile(Family("  line $888 parent1 parent3\n",
                                  "  child Turret at d orient 3 reverse y nolight link c b a\n"  // 10
                                  "  child Turret at a colour $642.rel scale -2 link b a\n"    // 11
                                  "  child Turret at a scale var 3 link b c d a\n"             // 12
                                  "  child Turret at b' link a d\n"));                          // 13
  ASSERT_TRUE(r.ok) << r.Messages();
  // SubModel is the plain form. SubModelColour has one word more, for the colour and scale, and is
  // used when the call gives either of them.
  const int sub = Number(Opcode::SubModel), col = Number(Opcode::SubModelColour);
  // Links taken B3, B1, B0, B2: B3 = the first, B1 the second, B0 the third, B2 the fourth.
  EXPECT_EQ(r.Words("M", 10), (std::vector<int>{3 << 5 | sub, 0x8000 | 1 << 14 | 1 << 12 | 3 << 8 | 6, Pack(0, 2), Pack(127, 4)}));
  // The colour is shifted down by one, so .rel shows as $08. The scale takes the top four bits,
  // where -2 is $E.
  EXPECT_EQ(r.Words("M", 11), (std::vector<int>{3 << 5 | col, 0x8000 | 0, 0x0642 >> 1 | 0x08 | 0xE << 12, Pack(127, 0), Pack(127, 2)}));
  // $0800 marks a scale read from a variable, and the variable's number 3 stands in the top bits.
  // All four links are given, so no 127 is left.
  EXPECT_EQ(r.Words("M", 12), (std::vector<int>{3 << 5 | col, 0x8000 | 0, 0x08 | 0x0800 | 3 << 12, Pack(6, 4), Pack(0, 2)}))
      << "a scale alone keeps the parent's colour (0, relative)";
  EXPECT_EQ(r.Words("M", 13), (std::vector<int>{3 << 5 | sub, 0x8000 | 3, Pack(127, 6), Pack(127, 0)}));
  // The child names parent1 and parent3, and the value is 3, so it is not the count of names used.
  EXPECT_EQ(r.Model("Turret")->parentVertices, 3);
  // A call site that links fewer vertices than the child names.
  const Result few = Compile(Family("  line $888 parent1 parent3\n", "  child Turret at a link b\n"));
  EXPECT_TRUE(few.Refused(10, "names parent3, which this call site does not supply")) << few.Messages();
  EXPECT_TRUE(Compile(Family("  line $888 parent1 parent2\n", "  child Turret at a\n")).Refused(10, "does not supply"));
  EXPECT_TRUE(Compile(Family("", "  child Nobody at a\n")).Refused(10, "no number in the default table"));
  EXPECT_TRUE(Compile(Family("", "  child Turret at a scale var 9\n")).Refused(10, "0 to 7"));
  // There are four link places, B0 to B3, so a fifth vertex has nowhere to go.
  EXPECT_TRUE(Compile(Family("", "  child Turret at a link a b c d a\n")).Refused(10, "one to four"));
}

// A child is looked up in the table current while its parent draws: the title's table for a
// model of the title, the default table otherwise; a parent in both draws it by one number.
TEST(ModelcOutline, AChildIsLookedUpInTheTableItsParentDrawsFrom) {
  const std::string ship =
      "model Ship in default 6, title 4\n  vertex a 1 2 3\n  line $222 a a'\n  end\n"
      "model Nothing in default 0, title 0\n  end\n"
      "model Ground in default 8\n  end\n";
  const Result r = Compile(ship + "model Scene in title 2\n  vertex a 0 0 40\n  child Ship at a\n  end\n");
  ASSERT_TRUE(r.ok) << r.Messages();
  // The title's 4 is halved to 2. Taking Ship from the default table would have given 3.
  EXPECT_EQ(r.Words("Scene", 11), (std::vector<int>{2 << 5 | Number(Opcode::SubModel), 0})) << "Ship is title 4";
  // Both can draw Nothing because it is 0 in either table, and the statement has room for one
  // number.
  const Result same = Compile(ship + "model Both in default 10, title 10\n  vertex a 0 0 40\n  child Nothing at a\n  end\n");
  EXPECT_TRUE(same.ok) << same.Messages();
  EXPECT_TRUE(Compile(ship + "model Both in default 10, title 10\n  vertex a 0 0 40\n  child Ship at a\n  end\n")
                  .Refused(11, "is 6 in the default table and 4 in the title's"));
  EXPECT_TRUE(Compile(ship + "model Scene in title 2\n  vertex a 0 0 40\n  child Ground at a\n  end\n")
                  .Refused(11, "no number in the title's table"));
  // The reverse case: Scene is in the title's table alone, so a parent drawing from the default
  // table cannot reach it.
  EXPECT_TRUE(Compile(ship + "model Far in default 2\n  vertex a 0 0 40\n  child Scene at a\n  end\n"
                             "model Scene in title 2\n  end\n")
                  .Refused(11, "no number in the default table"));
}

// A font: a glyph for every character 32 to 126, each a polygon and its advance.
std::string Font(const std::string& special, int specialCode = 'A') {
  // The vertices get the records o 0, t 2, w 4 and nl 6, which the font test's numbers rest on.
  std::string f =
      "model Letters in builtin 2\n"
      "  font newline nl\n"
      "  vertex o 0 0 0\n"
      "  vertex t 0 8 0\n"
      "  vertex w 6 0 0\n"
      "  vertex nl 0 -12 0\n"
      "  end\n";
  for (int c = 32; c <= 126; c++) {
    f += "  glyph " + std::to_string(c) + "\n";
    // `special` replaces the whole body of one glyph, including its advance, so it has to bring
    // its own unless the missing advance is what the test is about.
    if (c == specialCode) f += special;
    else f += "    polygon $000.rel always\n      start o t\n      line w\n    endpolygon\n  advance w\n";
  }
  return f +
         "model Empty in builtin 0\n"
         "  end\n";
}

TEST(ModelcOutline, AFontItsBlockAndItsGlyphsLimits) {
  const Result r = Compile(Font("    curveline $000.rel o t w o shade\n  advance w\n"));
  ASSERT_TRUE(r.ok) << r.Messages();
  const modelc::Model* f = r.Model("Letters");
  // One word for the newline vertex, 95 glyph starts for characters 32 to 126, and the end of the
  // last glyph.
  ASSERT_EQ(f->fontWords.size(), 97u);
  EXPECT_EQ(f->fontWords[0], 6) << "the newline vertex nl";
  // The header is 30 bytes, and the 97 words of the block take 194, so the vertices start at 224.
  EXPECT_EQ(f->header[1], 30 + 194) << "the vertices after the header and the font's block";
  // Each glyph: polygon (2 words and an edge program of 8 bytes) and the one-word end; 'A' a
  // curve line of 4 words and the end.
  int at = f->header[0] + 4;  // the font's own program: end
  for (int c = 32; c <= 126; c++) {
    // Word 0 is the newline vertex, so character 32 is at index 1. The offsets run on without
    // gaps, so a wrong size in one glyph shows in all the later ones.
    EXPECT_EQ(f->fontWords[size_t(c - 31)], at) << c;
    // An ordinary glyph is 2 x 2 + 8 + 2 = 14 bytes, and 'A' is 4 x 2 + 2 = 10.
    at += c == 'A' ? 10 : 14;
  }
  EXPECT_EQ(f->fontWords[96], at) << "the end of glyph 126";
  EXPECT_EQ(f->program.back().words.back().value, 4 << 6 | Number(Opcode::Count)) << "advance w: vertex 4 in bits 6 to 15";
  // What a glyph may not read, and what a font must have.
  struct Case {
    std::string glyph, refusal;
  } cases[] = {
      {"  let var 1 = var 2 + #1\n  advance w\n", "reads no variables"},
      {"  if var 3 end\n  advance w\n", "reads no variables"},
      {"  line $888 parent1 o\n  advance w\n", "no linked vertices"},
      {"  line $888 o t\n  face $444 o t w nope\n  advance w\n", "normals 0 to 3 only"},
      {"  polygon $000 always\n    circle o 2 always\n  endpolygon\n  advance w\n", "a glyph has no circle"},
      {"  tube $664 o 2 t 2 shade\n  advance w\n", "a glyph has no tube"},
      {"  line $888 o t\n", "runs on into it"},
  };
  for (const Case& c : cases) {
    // The text stands in for the glyph 'A' while the other glyphs stay valid. The last case leaves
    // out the advance, so its program would continue into 'B'.
    const Result bad = Compile(Font(c.glyph));
    EXPECT_FALSE(bad.ok) << c.glyph;
    EXPECT_NE(bad.Messages().find(c.refusal), std::string::npos) << c.glyph << bad.Messages();
  }
  std::string missing = Font("  advance w\n");
  // Removing the heading alone leaves the body of 90 behind glyph 89, and the missing character
  // must still be named.
  missing.erase(missing.find("  glyph 90\n"), std::string("  glyph 90\n").size());
  EXPECT_NE(Compile(missing).Messages().find("no glyph for character 90"), std::string::npos) << Compile(missing).Messages();
}

TEST(ModelcOutline, TextsAndTheirFonts) {
  // The special glyph is the same as the ordinary ones, so the font is regular throughout and the
  // statements of Sign are what is being tested.
  const std::string texts = Font("    polygon $000.rel always\n      start o t\n      line w\n    endpolygon\n  advance w\n") +
                            "model Sign in default 0\n"
                            "  vertex a 10 0 0\n"
                            "  normal front at a 0 0 -1\n"
                            "  text $ee0.rel front Letters 5 at a orient 1 reverse z StationName\n"
                            "  text $ee0 always 1 3 at a' nolight 1234\n"
                            "  end\n";
  const Result r = Compile(texts);
  ASSERT_TRUE(r.ok) << r.Messages();
  // The font's length makes the line hard to count by hand, so the loop finds the first text
  // statement, with n the line number from 1. It relies on the text ending in a newline: without
  // one, find would give npos, and adding 1 would send p back to 0.
  int line = 0;
  for (size_t p = 0, n = 1; p < texts.size(); p = texts.find('\n', p) + 1, n++)
    if (texts.compare(p, 7, "  text ") == 0 && !line) line = int(n);
  const std::vector<int> w = r.Words("Sign", line);
  EXPECT_EQ(w, (std::vector<int>{(0x0EE0 | 0x10) << 4 | Number(Opcode::ModelText), (1 << 4 | 5) << 8 | 2, 1 << 11 | 1 << 8 | 0, -1}))
      << "font 1, scale 5, normal 2; orient 1, z reversed; the text by its name";
  // The font may be given by number instead of name: 1 is Letters, builtin 2 halved. `always`
  // gives normal 0, bit 14 is nolight, a' is record 1, and a text given as a number is stored as
  // it is.
  EXPECT_EQ(r.Words("Sign", line + 1), (std::vector<int>{0x0EE0 << 4 | Number(Opcode::ModelText), (1 << 4 | 3) << 8, 1 << 14 | 1, 1234}));
  // Font 0 is Empty: an entry without glyphs.
  std::string bad = texts;
  // The first match is in Sign, because the glyphs follow `always` with a line break.
  bad.replace(bad.find("always 1 3"), 10, "always 0 3");
  EXPECT_TRUE(Compile(bad).Refused(line + 1, "is no font")) << Compile(bad).Messages();
}

}  // namespace
