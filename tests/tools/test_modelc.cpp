// The model compiler: every statement's words against words made here from the byte code's
// bit layouts (the opcode numbers from the one definition, tools/modelc/opcodes.h), the
// header's sizes and offsets, the normals, the tables, and the bytes a model lays out. The
// refusals, one bad source each, are tests/tools/modelc (modelc_check.cmake).
#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "drive_check.h"
#include "model_source.h"
#include "opcodes.h"

namespace {

using modeldef::Arith;
using modeldef::Opcode;

// Vertices a (0), b (2), c (4), d (6), their mirrors one up; normals n (2), n' (3), m (4).
const char* const kHead =
    "model T in default 0\n"
    "  vertex a 10 0 0\n"
    "  vertex b 0 10 0\n"
    "  vertex c 0 0 10\n"
    "  vertex d -10 5 3\n"
    "  normal n a b c\n"
    "  normal m at d 0 3 4\n";

bool CompileText(const std::string& text, modelc::Compiled& out, std::string& errors) {
  std::vector<modelc::Error> e;
  const bool ok = modelc::Compile({{"t.models", text}}, out, e);
  for (const modelc::Error& x : e) errors += x.file + ":" + std::to_string(x.line) + ": " + x.message + "\n";
  return ok;
}

// The words of statement `stmt` compiled as the first of the test model's program.
std::vector<uint16_t> Words(const std::string& stmt, const std::string& more = "") {
  modelc::Compiled c;
  std::string err;
  EXPECT_TRUE(CompileText(std::string(kHead) + "  " + stmt + "\n" + more + "  end\n", c, err)) << stmt << "\n" << err;
  std::vector<uint16_t> w;
  if (c.models.empty() || c.models[0].program.empty()) return w;
  for (const modelc::Word& x : c.models[0].program[0].words) w.push_back(x.value);
  return w;
}

int Num(Opcode op, bool odd = false) { return modeldef::Number(op, odd); }
// A primitive's word: the colour field (12 bits: the colour, bit 4 relative, bit 8 unshaded)
// in bits 15 to 4 over the opcode number.
uint16_t PrimWord(int rgb, bool rel, bool flat, Opcode op) {
  return uint16_t((rgb | (rel ? 0x10 : 0) | (flat ? 0x100 : 0)) << 4 | Num(op));
}
// A conditional's word: the signed word count in bits 15 to 5.
uint16_t CondWord(Opcode op, int words) { return uint16_t((words & 0x7FF) << 5 | Num(op)); }
// The arithmetic word: the destination in bits 10 to 8, the operation in 7 to 4 (so its low
// bit is the number's bit 4: the twin 16 up for odd operations).
uint16_t ArithWord(int dest, int k) { return uint16_t(dest << 8 | k << 4 | (Num(Opcode::Arithmetic, k & 1) & 15)); }
int Op(Arith a) { return modeldef::OperationNumber(a); }
// A WideOperandSpec's immediate: the value read back is the word rotated right by 7, so the
// word of the value v is v rotated left by 7.
uint16_t RotateRight7(uint16_t w) { return uint16_t(w >> 7 | w << 9); }
uint16_t Wide(int v) { return uint16_t(v << 7 | (v & 0xFFFF) >> 9); }

TEST(Modelc, EveryStatementsWordsByTheBitLayouts) {
  using W = std::vector<uint16_t>;
  struct Case {
    std::string stmt;
    W want;
  } cases[] = {
      // Primitives: colours in the word, vertices and normals in their bytes.
      {"face $642 a b c n", {PrimWord(0x642, false, false, Opcode::Face), 0 << 8 | 2, 4 << 8 | 2}},
      {"face $642.rel.flat a' b' d n'", {PrimWord(0x642, true, true, Opcode::Face), 1 << 8 | 3, 6 << 8 | 3}},
      {"mirrored face $ee0 d c b m", {PrimWord(0xEE0, false, false, Opcode::MirroredFacePair), 6 << 8 | 4, 2 << 8 | 4}},
      // A quad's corners c0 c1 c2 c3 round the edge: bytes b0 = c3, b1 = c1, b2 = c2, b3 = c0.
      {"quad $444 a b c d n", {PrimWord(0x444, false, false, Opcode::Quad), 6 << 8 | 2, 4 << 8 | 0, 2}},
      {"mirrored quad $246.flat a b c d always", {PrimWord(0x246, false, true, Opcode::MirroredQuadPair), 6 << 8 | 2, 4 << 8 | 0, 0}},
      {"line $888 a d'", {PrimWord(0x888, false, false, Opcode::Line), 7 << 8 | 0}},
      // The sphere: a WideOperandSpec immediate of 512 x the radius, then the centre and the
      // shapes flag; or a variable (b1 bits 7 and 6) or an object word (bit 7).
      {"sphere $ec6.flat c 2.5", {PrimWord(0xEC6, false, true, Opcode::Circle), Wide(512 * 5 / 2), 4 << 8}},
      {"sphere $ec6 c var 3 shapes", {PrimWord(0xEC6, false, false, Opcode::Circle), 0x00C3, 4 << 8 | 0x80}},
      {"sphere $ec6 c obj 5", {PrimWord(0xEC6, false, false, Opcode::Circle), 0x0085, 4 << 8}},
      // Point lists: the size (bit 15 a mode: 0 pixels, 2 crosses, an even diameter discs; or
      // the dots' size 128 x their diameter), then vertex bytes two a word, ended by 127.
      {"points $8ac crosses a b c", {PrimWord(0x8AC, false, false, Opcode::PointList), Wide(0x8002), 0x0002, 0x047F}},
      {"points $8ac.rel pixels a b", {PrimWord(0x8AC, true, false, Opcode::PointList), Wide(0x8000), 0x0002, 0x7F7F}},
      {"points $8ac discs 6 a", {PrimWord(0x8AC, false, false, Opcode::PointList), Wide(0x8006), 0x007F}},
      {"points $8ac dots 3 b", {PrimWord(0x8AC, false, false, Opcode::PointList), Wide(128 * 3), 0x027F}},
      // Lists: g in bits 15 to 5.
      {"list close", {uint16_t(0 << 5 | Num(Opcode::OpenListNode))}},
      {"list at c'", {uint16_t(5 << 5 | Num(Opcode::OpenListNode))}},
      {"list farthest a b c", {uint16_t((0x100 | 0) << 5 | Num(Opcode::OpenListNode)), 0x8002, 0x0004}},
      {"list nearest d a", {uint16_t((0x300 | 6) << 5 | Num(Opcode::OpenListNode)), 0x0000}},
      {"list at b bias -300", {uint16_t((0x700 | 2) << 5 | Num(Opcode::OpenListNode)), uint16_t(-300)}},
      {"list depth 900", {uint16_t(2045 << 5 | Num(Opcode::OpenListNode)), 900}},
      {"list back", {uint16_t(2046 << 5 | Num(Opcode::OpenListNode))}},
      {"list origin", {uint16_t(2047 << 5 | Num(Opcode::OpenListNode))}},
      // The label: the vertex in bits 15 to 5, then the text id.
      {"label d 1234", {uint16_t(6 << 5 | Num(Opcode::VertexLabel)), 1234}},
      // The colour opcode: W1 = the selector, the cache flag (bit 7) and the normal; with a
      // selector seven colour fields follow.
      {"colour $642 n", {PrimWord(0x642, false, false, Opcode::SelectColour), 2}},
      {"colour $642.rel m cache", {PrimWord(0x642, true, false, Opcode::SelectColour), 0x80 | 4}},
      {"colour $200.flat by var 1 $e44.flat $200 $200 $202 $200 $200 $200.rel",
       {PrimWord(0x200, false, true, Opcode::SelectColour), 0xC1 << 8, 0xE44 | 0x100, 0x200, 0x200, 0x202, 0x200, 0x200, 0x210}},
      // The sound: the sample in bits 15 to 5.
      {"sound 32", {uint16_t(32 << 5 | Num(Opcode::PlayModelSound))}},
      {"sound 0", {uint16_t(Num(Opcode::PlayModelSound))}},
      // The arithmetic: B in the high byte, A in the low (ModelOperandSpec bytes).
      {"let var 3 = var 1 + #5", {ArithWord(3, Op(Arith::Add)), 0x05 << 8 | 0xC1}},
      {"let var 0 = obj 2 - var 7", {ArithWord(0, Op(Arith::Subtract)), 0xC7 << 8 | 0x82}},
      {"let var 7 = #63 * #1*1024", {ArithWord(7, Op(Arith::Multiply)), 0x41 << 8 | 0x3F}},
      {"let var 1 = var 2 / #63*1024", {ArithWord(1, Op(Arith::Divide)), 0x7F << 8 | 0xC2}},
      {"let var 1 = var 2 shr #3", {ArithWord(1, Op(Arith::ShiftRight)), 0x03 << 8 | 0xC2}},
      {"let var 1 = var 2 shl #3", {ArithWord(1, Op(Arith::ShiftLeft)), 0x03 << 8 | 0xC2}},
      {"let var 1 = var 2 asr #3", {ArithWord(1, Op(Arith::ShiftRightSigned)), 0x03 << 8 | 0xC2}},
      {"let var 1 = var 2 max #3", {ArithWord(1, Op(Arith::Maximum)), 0x03 << 8 | 0xC2}},
      {"let var 1 = var 2 below #3", {ArithWord(1, Op(Arith::Below)), 0x03 << 8 | 0xC2}},
      {"let var 1 = var 2 atleast #3", {ArithWord(1, Op(Arith::AtLeast)), 0x03 << 8 | 0xC2}},
      {"let var 1 = var 2 atmost #3", {ArithWord(1, Op(Arith::AtMost)), 0x03 << 8 | 0xC2}},
      {"let var 1 = obj[var 2 + #4]", {ArithWord(1, Op(Arith::ObjectWord)), 0x04 << 8 | 0xC2}},
      {"let var 1 = #1*1024 * sin var 2", {ArithWord(1, Op(Arith::Sine)), 0xC2 << 8 | 0x41}},
      {"let var 1 = #1*1024 * cos var 2", {ArithWord(1, Op(Arith::Cosine)), 0xC2 << 8 | 0x41}},
      {"let var 1 = var 2 and #6", {ArithWord(1, Op(Arith::And)), 0x06 << 8 | 0xC2}},
      {"let var 5 = var 30", {ArithWord(5, Op(Arith::Copy)), 0xDE}},
      // The conditionals: the count of words from after the statement to its label (here the
      // 'end' two words on), or 0 to end; the parameters by their layouts.
      {"end", {CondWord(Opcode::SkipUnlessBitSet, 0), 0}},
      {"goto there", {CondWord(Opcode::SkipUnlessBitSet, 2), 0}},
      {"if far 600 goto there", {CondWord(Opcode::SkipIfFacingAwayOrFar, 2), 600}},
      {"if far 600 double end", {CondWord(Opcode::SkipIfFacingAwayOrFar, 0), 601}},
      {"if near 32766 goto there", {CondWord(Opcode::SkipIfFacingOrNear, 2), 32766}},
      {"if away n' goto there", {CondWord(Opcode::SkipIfFacingAwayOrFar, 2), 0x8003}},
      {"if facing always end", {CondWord(Opcode::SkipIfFacingOrNear, 0), 0x8000}},
      // The size test's long: bit 31 the sense, 30 to 16 the pixels, 15 to 8 B, 7 to 0 A.
      {"if small a d' 6 goto there", {CondWord(Opcode::SkipIfSmall, 2), 6, 7 << 8 | 0}},
      {"if large c b 32767 end", {CondWord(Opcode::SkipIfSmall, 0), 0x8000 | 32767, 2 << 8 | 4}},
      // The bit tests: k (bit + 1, 0 for the value itself) in the high byte, the operand low.
      {"if var 3 goto there", {CondWord(Opcode::SkipIfBitSet, 2), 0x00C3}},
      {"unless obj 5 goto there", {CondWord(Opcode::SkipUnlessBitSet, 2), 0x0085}},
      {"if bit 0 of obj 0 end", {CondWord(Opcode::SkipIfBitSet, 0), 1 << 8 | 0x80}},
      {"unless bit 15 of var 1 goto there", {CondWord(Opcode::SkipUnlessBitSet, 2), 16 << 8 | 0xC1}},
  };
  for (const Case& c : cases) {
    const bool target = c.stmt.find("there") != std::string::npos;
    EXPECT_EQ(Words(c.stmt, target ? "  end\nthere:\n" : ""), c.want) << c.stmt;
  }
  // Immediates read back as the layout says, their b1 bit 7 clear.
  for (int v : {1280, 0x8002, 0x8006, 0x8000, 384, 0x7FFE}) {
    EXPECT_EQ(RotateRight7(Wide(v)), v);
    EXPECT_EQ(Wide(v) & 0x80, 0) << v;
  }
  // The two twins: an odd operation takes the arithmetic's number 16 up.
  for (int k = 0; k < 16; k++) EXPECT_EQ(ArithWord(0, k) & 31, Num(Opcode::Arithmetic, k & 1)) << k;
}

TEST(Modelc, SkipsCountWordsFromAfterTheStatementForwardsAndBack) {
  modelc::Compiled c;
  std::string err;
  ASSERT_TRUE(CompileText(std::string(kHead) +
                              "top:\n"
                              "  let var 1 = var 1 + #1\n"      // 2 words
                              "  if bit 2 of var 1 goto out\n"  // 2 words
                              "  goto top\n"                    // 2 words
                              "out:\n"
                              "  line $888 a b\n"
                              "  end\n",
                          c, err))
      << err;
  const auto& p = c.models[0].program;
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[1].words[0].value, CondWord(Opcode::SkipIfBitSet, 2)) << "over the goto";
  EXPECT_EQ(p[2].words[0].value, CondWord(Opcode::SkipUnlessBitSet, -6)) << "back to the let";
}

TEST(Modelc, TheHeaderTakesItsSizesAndOffsetsFromTheParts) {
  modelc::Compiled c;
  std::string err;
  ASSERT_TRUE(CompileText(std::string(kHead) +
                              "  scale 5\n  depthshift 2\n  hide 11\n  disc 7\n  far $666\n  radiusA 700\n"
                              "  radiusB 32767\n  stat hullRating 40\n  stat frontEye 640 -120\n"
                              "  face $642 a b c n\n  end\n",
                          c, err))
      << err;
  const modelc::Model& m = c.models[0];
  const uint16_t* h = m.header;
  const int vertices = 30, normals = vertices + 4 * 4, program = normals + 2 * 4, stats = program + 2 * (3 + 2);
  EXPECT_EQ(h[0], program);
  EXPECT_EQ(h[1], vertices);
  EXPECT_EQ(h[2], 4 * 64) << "a pair of records a vertex entry";
  EXPECT_EQ(h[3], normals);
  EXPECT_EQ(h[4], 4 + 4 * 2) << "the head and two words a normal entry";
  EXPECT_EQ(h[5], 5);
  EXPECT_EQ(h[6], 2);
  EXPECT_EQ(h[7], int(std::ceil(std::sqrt(100.0 + 25 + 9)))) << "the farthest vertex, d";
  EXPECT_EQ(h[8], 11);
  EXPECT_EQ(h[9], 0x666);
  EXPECT_EQ(h[10], 7);
  EXPECT_EQ(h[11], 700);
  EXPECT_EQ(h[12], 32767);
  EXPECT_EQ(h[13], 0) << "no hit test yet";
  EXPECT_EQ(h[14], stats);
  EXPECT_EQ(m.size, stats + 48);
  EXPECT_EQ(m.stats[3].value, 40);
  EXPECT_EQ(m.stats[12].value, 640);
  EXPECT_EQ(m.stats[13].value, uint16_t(-120));
  // The vertex entries: a plain entry is kind 0 and its three coordinates.
  const std::vector<uint8_t> want = {0, 10, 0, 0, 0, 0, 10, 0, 0, 0, 0, 10, 0, uint8_t(-10), 5, 3};
  EXPECT_EQ(m.vertices, want);
  // The normals: the anchor vertex and the unit direction x 127; n is (C - A) x (B - A) of
  // its plane, which for a, b, c is -(1, 1, 1).
  const int k = int(std::lround(-127 / std::sqrt(3.0)));
  const std::vector<uint8_t> normalsWant = {0, uint8_t(k), uint8_t(k), uint8_t(k), 6, 0, uint8_t(std::lround(127 * 0.6)),
                                            uint8_t(std::lround(127 * 0.8))};
  EXPECT_EQ(m.normals, normalsWant);
  // The bytes laid out: the header's offsets find each part.
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(modelc::ModelBytes(m, [](const std::string&, uint16_t&) { return false; }, bytes, err)) << err;
  ASSERT_EQ(int(bytes.size()), m.size);
  EXPECT_EQ(bytes[size_t(vertices + 13)], uint8_t(-10));
  EXPECT_EQ(bytes[size_t(normals + 4)], 6);
  EXPECT_EQ(bytes[size_t(program)] << 8 | bytes[size_t(program + 1)], PrimWord(0x642, false, false, Opcode::Face));
  EXPECT_EQ(bytes[size_t(stats + 6)] << 8 | bytes[size_t(stats + 7)], 40);
}

// A lerp vertex takes its operand in one token or, a variable or an object word, in two:
// kind 19, the ModelOperandSpec, then the records of its two ends.
TEST(Modelc, ALerpTakesAVariableOrAnObjectWordAsWellAsAnImmediate) {
  modelc::Compiled c;
  std::string err;
  ASSERT_TRUE(CompileText(std::string(kHead) + "  vertex p = lerp a b var 3\n  vertex q = lerp c d' obj 5\n"
                                               "  vertex r = lerp a c #7\n  line $888 p q\n  line $888 r r'\n  end\n",
                          c, err))
      << err;
  const std::vector<uint8_t>& v = c.models[0].vertices;
  ASSERT_EQ(v.size(), 7u * 4);
  const std::vector<uint8_t> lerps(v.begin() + 16, v.end());
  const std::vector<uint8_t> want = {19, 0xC3, 0, 2, 19, 0x85, 4, 7, 19, 7, 0, 4};
  EXPECT_EQ(lerps, want);
}

// A row of the stats table gives its model the words that stat lines would, wherever the
// model is defined; the target line by a text's name is that text's id.
TEST(Modelc, AStatsTableRowGivesTheWordsOfStatLines) {
  const std::string model = "model S in default 0\n  vertex a 1 2 3\n  end\n";
  const std::string lines =
      "model S in default 0\n  vertex a 1 2 3\n  stat hullRating 40\n  stat capacity 12\n  stat frontEye 64 -8\n"
      "  stat drive 2 5\n  stat targetLine 7\n  end\n";
  const std::string table =
      "stats columns hullRating capacity price frontEye drive targetLine\n"
      "stats S 40 12 - 64/-8 2/5 7\n";
  std::vector<modelc::Error> e;
  modelc::Compiled byLines, byRow, byName;
  ASSERT_TRUE(modelc::Compile({{"a.models", lines}}, byLines, e));
  ASSERT_TRUE(modelc::Compile({{"table.models", table}, {"b.models", model}}, byRow, e)) << e[0].message;
  ASSERT_EQ(byRow.models[0].stats.size(), 24u);
  for (size_t i = 0; i < 24; i++) EXPECT_EQ(byRow.models[0].stats[i].value, byLines.models[0].stats[i].value) << "word " << i;
  EXPECT_EQ(byRow.models[0].stats[10].value, 5 << 8 | 2) << "the better class high, the standard low";
  ASSERT_TRUE(modelc::Compile(
      {{"b.models", model + "stats columns targetLine crew\nstats S ShipName 3\n"}}, byName, e));
  EXPECT_EQ(byName.models[0].stats[7].symbol, "txtShipName");
  EXPECT_EQ(byName.models[0].stats[8].value, 3);
  EXPECT_NE(modelc::ContentAssembly(byName).find("txtShipName"), std::string::npos);
}

// With the texts' ids known, a text that a model names and they lack is refused at the line
// that names it, wherever it is named (a vertex label, a 3-D text, a stat line, a row of the
// stats table), not left for the assembler to find in the content; the names they hold pass.
TEST(Modelc, ATextTheTextsLackIsRefusedAtTheLineThatNamesIt) {
  const std::map<std::string, uint16_t> texts = {{"txtKnown", 5}};
  const std::string stats = "model S in default 0\n  vertex a 1 2 3\n  end\n";
  struct Case {
    std::vector<modelc::Source> sources;
    std::string where;
    bool whole;  // the sources compile once the name is known (a text needs a font besides)
  } cases[] = {
      {{{"t.models", std::string(kHead) + "  label a Unknown\n  end\n"}}, "t.models:8", true},
      {{{"t.models", std::string(kHead) + "  text $888 n 1 0 at a Unknown\n  end\n"}}, "t.models:8", false},
      {{{"t.models", "model S in default 0\n  vertex a 1 2 3\n  stat targetLine Unknown\n  end\n"}}, "t.models:3", true},
      {{{"t.models", stats}, {"rows.models", "stats columns crew targetLine\nstats S 2 Unknown\n"}}, "rows.models:2", true},
  };
  for (const Case& c : cases) {
    modelc::Input in;
    in.sources = c.sources;
    in.texts = &texts;
    modelc::Compiled out;
    std::vector<modelc::Error> e;
    EXPECT_FALSE(modelc::Compile(in, out, e)) << c.where;
    ASSERT_EQ(e.size(), 1u) << c.where;
    EXPECT_EQ(e[0].file + ":" + std::to_string(e[0].line) + ": " + e[0].message, c.where + ": unknown name: no text is called Unknown");
    if (!c.whole) continue;
    // Unchecked without the ids; and a name they hold is its symbol.
    in.texts = nullptr;
    e.clear();
    EXPECT_TRUE(modelc::Compile(in, out, e)) << c.where;
    for (modelc::Source& src : in.sources) {
      const size_t at = src.text.find("Unknown");
      if (at != std::string::npos) src.text.replace(at, 7, "Known");
    }
    in.texts = &texts;
    EXPECT_TRUE(modelc::Compile(in, out, e)) << c.where;
    EXPECT_NE(modelc::ContentAssembly(out).find("txtKnown"), std::string::npos) << c.where;
  }
}

// A source compiled over others (the preview's view of a source among the game's): its models
// take the places of those of their names, program, numbers and all, a model of a new name
// joins them and finds its child among them, its stats rows take the place of the rows for
// their models, and a source given again is read once, as the one over the others.
TEST(Modelc, ASourceOverOthersTakesThePlaceOfTheModelsOfItsNames) {
  const std::vector<modelc::Source> game = {
      {"game.models", "model Empty in default 0\n  end\nmodel Ship in default 2\n  vertex a 1 2 3\n  line $222 a a'\n  end\n"
                      "model Post in default 4\n  end\n"},
      {"rows.models", "stats columns crew\nstats Ship 3\nstats Post 1\n"}};
  modelc::Input in;
  in.sources = game;
  in.over = {{"mine.models", "model Ship in default 2\n  vertex a 4 5 6\n  line $444 a a'\n  end\n"
                             "model Stand in default 6\n  vertex b 0 9 0\n  child Ship at b\n  end\n"}};
  modelc::Compiled out;
  std::vector<modelc::Error> e;
  ASSERT_TRUE(modelc::Compile(in, out, e)) << (e.empty() ? "" : e[0].message);
  std::vector<std::string> names;
  for (const modelc::Model& m : out.models) names.push_back(m.name + "@" + m.file);
  EXPECT_EQ(names, (std::vector<std::string>{"Empty@game.models", "Ship@mine.models", "Post@game.models", "Stand@mine.models"}));
  EXPECT_EQ(out.models[1].vertices, (std::vector<uint8_t>{0, 4, 5, 6}));
  EXPECT_EQ(out.models[1].stats[8].value, 3) << "the game's row for the Ship still gives its stats";
  EXPECT_EQ(out.models[3].program[0].words[0].value >> 5, 1) << "the child is number 2 of the default table";
  EXPECT_EQ(out.tables[0].entries, (std::vector<int>{0, 1, 2, 3}));
  // Rows of its own for a model: in the place of the others' rows for it.
  in.over.push_back({"myrows.models", "stats columns crew\nstats Ship 9\n"});
  ASSERT_TRUE(modelc::Compile(in, out, e)) << (e.empty() ? "" : e[0].message);
  EXPECT_EQ(out.models[1].stats[8].value, 9);
  EXPECT_EQ(out.models[2].stats[8].value, 1);
  // A source of the others given over them: read once.
  in.over = {game[1]};
  EXPECT_TRUE(modelc::Compile(in, out, e)) << (e.empty() ? "" : e[0].message);
  // A new model at a number the others take is refused as the build would refuse it.
  in.over = {{"mine.models", "model Other in default 4\n  end\n"}};
  EXPECT_FALSE(modelc::Compile(in, out, e));
  ASSERT_FALSE(e.empty());
  EXPECT_EQ(e.back().message, "model number 4 of the default table is taken by Post");
}

TEST(Modelc, TheTablesNameEveryModelAndModelZeroFillsTheGaps) {
  modelc::Compiled c;
  std::string err;
  ASSERT_TRUE(CompileText("model Nothing in default 0, builtin 0 4\n  radius 0\n  end\n"
                          "model Ship in default 6 8\n  vertex a 1 2 3\n  line $222 a a'\n  end\n"
                          "model Post in builtin 2\n  end\n",
                          c, err))
      << err;
  ASSERT_EQ(c.tables.size(), 2u);
  EXPECT_EQ(c.tables[0].label, "DefaultModelTable");
  EXPECT_EQ(c.tables[0].entries, (std::vector<int>{0, 0, 0, 1, 1}));
  EXPECT_EQ(c.tables[1].label, "BuiltInModelTable");
  EXPECT_EQ(c.tables[1].entries, (std::vector<int>{0, 2, 0}));
  const std::string ids = modelc::IdsAssembly(c);
  EXPECT_NE(ids.find("mdlShip equ 6\n"), std::string::npos) << ids;
  EXPECT_NE(ids.find("mdlPost equ 2\n"), std::string::npos) << ids;
  const std::string content = modelc::ContentAssembly(c);
  EXPECT_NE(content.find("dc.w    ShipModel-DefaultModelTable ; 8"), std::string::npos);
  EXPECT_NE(content.find("dc.w    NothingModel-BuiltInModelTable ; 4"), std::string::npos);
  // Each table is followed by the models it is the last to name, a shared one first: so the
  // built-in models lie beyond the default table's reach and cost it nothing.
  std::vector<size_t> at;
  for (const char* label : {"\nDefaultModelTable:", "\nShipModel:", "\nBuiltInModelTable:", "\nNothingModel:", "\nPostModel:"})
    at.push_back(content.find(label));
  for (size_t k = 0; k < at.size(); k++) EXPECT_NE(at[k], std::string::npos) << k;
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << content;
}

// The title's table comes first: after its words the models only it names; the game's models
// it shows too come first after the default table's words, within both tables' reach. Each
// model of the title's table has its number there as a ttl equate, which the scene records name.
TEST(Modelc, TheTitlesTableComesFirstAndReachesTheModelsItShares) {
  modelc::Compiled c;
  std::string err;
  ASSERT_TRUE(CompileText("model Nothing in default 0, builtin 0\n  radius 0\n  end\n"
                          "model Own in default 2\n  end\n"
                          "model Ship in default 6, title 4\n  vertex a 1 2 3\n  line $222 a a'\n  end\n"
                          "model Blank in title 0\n  end\n"
                          "model Scene in title 2\n  vertex a 0 0 40\n  child Ship at a\n  end\n",
                          c, err))
      << err;
  ASSERT_EQ(c.tables.size(), 3u);
  EXPECT_EQ(c.tables[0].label, "titleModelTable");
  EXPECT_EQ(c.tables[0].entries, (std::vector<int>{3, 4, 2}));
  EXPECT_EQ(c.tables[1].label, "DefaultModelTable");
  const std::string content = modelc::ContentAssembly(c);
  std::vector<size_t> at;
  for (const char* label : {"\ntitleModelTable:", "\nBlankModel:", "\nSceneModel:", "\nDefaultModelTable:", "\nShipModel:",
                            "\nOwnModel:", "\nBuiltInModelTable:", "\nNothingModel:"})
    at.push_back(content.find(label));
  for (size_t k = 0; k < at.size(); k++) EXPECT_NE(at[k], std::string::npos) << k;
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << content;
  const std::string ids = modelc::IdsAssembly(c);
  EXPECT_NE(ids.find("mdlShip equ 6\n"), std::string::npos) << ids;
  for (const char* want : {"ttlShip equ 4\n", "ttlScene equ 2\n", "ttlBlank equ 0\n"})
    EXPECT_NE(ids.find(want), std::string::npos) << want << ids;
  EXPECT_EQ(ids.find("ttlOwn"), std::string::npos) << "only the title's table's models";
  EXPECT_NE(modelc::ModelReport(c).find("| default 6, title 4 | Ship |"), std::string::npos);
}

// The report is the table docs/models.md keeps: a row a model, by table and number whatever
// the order of the sources, with the words of its 'about' line as they stand (a comment after
// them left out), its bytes, size classes and the distances and sizes its skips test; then
// how far each table's farthest model ends from the table.
TEST(Modelc, TheReportIsATableOfEveryModelByTableAndNumber) {
  modelc::Compiled c;
  std::string err;
  ASSERT_TRUE(CompileText("model Post in builtin 2\n  about a post [of] the map, lit = 2   # not this\n  end\n"
                          "model Nothing in default 0, builtin 0\n  radius 0\n  end\n"
                          "model Ship in default 6 8\n  about a ship\n  hide 9\n  disc 5\n"
                          "  vertex a 1 2 3\n  if far 1200 goto x\n  if small a a' 16 goto x\n"
                          "  line $222 a a'\nx:\n  end\n",
                          c, err))
      << err;
  ASSERT_EQ(c.models.size(), 3u);
  const int post = c.models[0].size, nothing = c.models[1].size, ship = c.models[2].size;
  const std::string report = modelc::ModelReport(c);
  const std::string rows =
      "| numbers | model | what it is | bytes | hidden / disc from size class | detail left out |\n"
      "|---|---|---|---|---|---|\n"
      "| default 0, builtin 0 | Nothing | - | " + std::to_string(nothing) + " | never / never | - |\n"
      "| default 6, default 8 | Ship | a ship | " + std::to_string(ship) + " | 9 / 5 | beyond 1,200 units; under 16 px |\n"
      "| builtin 2 | Post | a post [of] the map, lit = 2 | " + std::to_string(post) + " | never / never | - |\n";
  ASSERT_EQ(report.substr(0, rows.size()), rows);
  // The content: the default table's 5 words and the model only it names (Ship), then the
  // built-in table's 2 words and its models, the one both name (Nothing) first; each model from
  // an even byte.
  auto even = [](int n) { return n + (n & 1); };
  const int defaultEnd = 10 + even(ship) + 4 + nothing, builtinEnd = 4 + even(nothing) + post;
  EXPECT_EQ(report.substr(rows.size()),
            "\nTogether " + std::to_string(post + ship + nothing) + " bytes in 3 models; the farthest ends " +
                std::to_string(defaultEnd) + " bytes from DefaultModelTable and " + std::to_string(builtinEnd) +
                " bytes from BuiltInModelTable, of the 65,535 a table's offsets reach.\n");
}

// A port's berths: its plain vertices berth1, berth2, ... as equates in world units (a model
// unit 2^scale of them), for the slot tables; no other vertex, however named, gives one.
TEST(Modelc, ThePlacesOfABerthAreEquatesInWorldUnits) {
  modelc::Compiled c;
  std::string err;
  ASSERT_TRUE(CompileText("model Nothing in default 0\n  end\n"
                          "model Pad in default 2\n  scale 7\n  vertex berth1 24 8 -24\n  vertex berth12 -1 0 127\n"
                          "  vertex berth0 1 1 1\n  vertex berthing 1 1 1\n  vertex berth 1 1 1\n"
                          "  vertex berth3 = midpoint berth1 berth12\n  line $222 berth1 berth12\n  end\n",
                          c, err))
      << err;
  const std::string ids = modelc::IdsAssembly(c);
  for (const char* want : {"PadBerth1X equ 3072\n", "PadBerth1Y equ 1024\n", "PadBerth1Z equ -3072\n",
                           "PadBerth12X equ -128\n", "PadBerth12Y equ 0\n", "PadBerth12Z equ 16256\n"})
    EXPECT_NE(ids.find(want), std::string::npos) << want << ids;
  for (const char* not_ : {"PadBerth0", "PadBerth3", "PadBerthi", "PadBerthX"})
    EXPECT_EQ(ids.find(not_), std::string::npos) << not_ << "\n" << ids;
}

TEST(Modelc, TheRenderersTablesAreLabelDifferencesOfTheOneDefinition) {
  const std::string t = modelc::CodeTablesAssembly();
  for (int n = 0; n < 32; n++) {
    const std::string want = std::string(modeldef::EntryLabel(modeldef::kOpcodeTable[n])) + "-ModelOpcodeTable ; " +
                             std::to_string(n) + "\n";
    EXPECT_NE(t.find(want), std::string::npos) << want;
  }
  for (int k = 0; k < 16; k++)
    EXPECT_NE(t.find(std::string(modeldef::kArithmetic[k].label) + "-ModelArithmeticTable ; " + std::to_string(k) + "\n"),
              std::string::npos);
  EXPECT_NE(t.find("EdgeCmdEnd-EdgeCommandTable ; 12\n"), std::string::npos);
  EXPECT_NE(t.find("CancelOutlinePolygon-EdgeSkipTable ; 12\n"), std::string::npos);
}

}  // namespace

// The drive classes against the ship types: a ship whose hull a drive it carries divides into
// a range past a word, an R past 20,001 x 65,536 and a hull of 0 are refused at the model; the
// drive source's lines are read in order, and a count other than 15 refused.
TEST(ModelcDrives, EveryShipTypesDrivesKeepTheJumpWithinItsWords) {
  std::string drives = "DriveClasses macro\n";
  for (int c = 0; c < 15; c++) drives += "        Drive   \\1," + std::to_string(c) + "," + std::to_string(20000 * c) + ",1 ; class\n";
  drives += "        endm\n";
  std::vector<modelc::Error> e;
  std::vector<modelc::DriveClass> classes = modelc::ReadDriveClasses("d.s", drives, e);
  ASSERT_TRUE(e.empty()) << e[0].message;
  ASSERT_EQ(classes.size(), 15u);
  EXPECT_EQ(classes[3].space, 3u);
  EXPECT_EQ(classes[3].range, 60000u);
  auto check = [&](int hull, const std::string& drive) {
    const std::string src = "model Empty in default 0\n  radius 0\n  end\nmodel Ship in default 20\n  vertex a 1 2 3\n  stat hullRating " + std::to_string(hull) +
                            "\n  stat drive " + drive + "\n  end\n";
    modelc::Compiled c;
    std::vector<modelc::Error> errors;
    EXPECT_TRUE(modelc::Compile({{"s.models", src}}, c, errors)) << (errors.empty() ? "" : errors[0].message);
    errors.clear();
    modelc::CheckDrives(c, classes, errors);
    return errors.empty() ? std::string() : errors[0].message;
  };
  EXPECT_EQ(check(10, "builtin 14"), "") << "280,000 / 10 = 28,000";
  EXPECT_NE(check(4, "builtin 14"), "") << "70,000: past a word";
  EXPECT_NE(check(4, "2 14"), "") << "the better class counts";
  EXPECT_EQ(check(4, "2 3"), "");
  EXPECT_NE(check(0, "2 3").find("hullRating of 0"), std::string::npos);
  classes[5].range = 1310785536;
  EXPECT_NE(check(60000, "5 5").find("1,310,785,536"), std::string::npos);
  classes.pop_back();
  e.clear();
  modelc::ReadDriveClasses("d.s", "        Drive   \\1,4,x,1\n", e);
  EXPECT_EQ(e.size(), 2u) << "the line, and the count";
}
