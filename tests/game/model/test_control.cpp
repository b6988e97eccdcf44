// The skips and the arithmetic: each conditional in both senses on its boundaries (the
// distance under every detail setting, the facing of a normal, a bit of a value, a
// projected size), and the sixteen operations on boundary operands, worked from their
// definitions (the sine from the table's definition).
#include "tools/mathgen/mathtables.h"
#include "program_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

class Control : public Program {
 protected:
  // Whether the conditional `op` with its parameter words skips: its count is 2 words, past
  // the marker of variable 6; variable 5 is marked after it either way.
  bool Skips(Opcode op, const std::vector<uint16_t>& params, std::array<int32_t, 3> origin = {0, 0, 4096},
             std::vector<std::pair<int, int>> vars = {}) {
    DrawProgram(std::vector<uint16_t>{CondWord(op, 2)} + params + Mark(6, 1) + Mark(5, 2) + End(), origin, vars);
    EXPECT_EQ(Var(5), 2) << "the program went on after the conditional";
    return Var(6) == kUnset;
  }
  void Detail(int shift, int twice) {
    SetW(540, uint32_t(shift) & 0xFFFF);
    SetW(542, uint32_t(twice) & 0xFFFF);
  }
};

constexpr Opcode kFar = Opcode::SkipIfFacingAwayOrFar, kNear = Opcode::SkipIfFacingOrNear;

TEST_F(Control, TheDistanceTestComparesTheDepthWithTheScaledDistance) {
  // p = 0: the far test skips whenever z > 0, never at 0 or behind.
  Detail(0, 0);
  for (auto [z, far] : {std::pair{1, true}, {4096, true}, {0, false}, {-1, false}, {-100000, false}}) {
    EXPECT_EQ(Skips(kFar, {0}, {0, 0, z}), far) << "z " << z;
    EXPECT_EQ(Skips(kNear, {0}, {0, 0, z}), !far) << "z " << z;
  }
  // p = 6 with detailShift 1 and a scale of 9: D = 6 x 1024.
  model.scale = 9;
  Detail(1, 2);
  EXPECT_FALSE(Skips(kFar, {6}, {0, 0, 6144}));
  EXPECT_TRUE(Skips(kFar, {6}, {0, 0, 6145}));
  EXPECT_TRUE(Skips(kNear, {6}, {0, 0, 6144}));
  EXPECT_FALSE(Skips(kNear, {6}, {0, 0, 6145}));
  // A shift that passes a long: p = $4000 by 17 would be 2^31 (a small radius, so that the
  // entry's sphere test does not pass a long either).
  model.scale = 16;
  model.radius = 100;
  EXPECT_FALSE(Skips(kFar, {0x4000}, {0, 0, 0x70000000}));
  EXPECT_TRUE(Skips(kNear, {0x4000}, {0, 0, 0x70000000}));
  EXPECT_FALSE(Skips(kFar, {0x2000}, {0, 0, 0x40000000})) << "2^30 exactly: no skip at equality";
  EXPECT_TRUE(Skips(kFar, {0x2000}, {0, 0, 0x40000001}));
  // Behind the eye the far test never skips and the near test always does.
  model.scale = 4;
  EXPECT_FALSE(Skips(kFar, {2}, {0, 0, -5}));
  EXPECT_TRUE(Skips(kNear, {2}, {0, 0, -5}));
}

TEST_F(Control, EveryDetailSettingScalesTheDistanceByItsShift) {
  // The options' four settings; an even p takes the first word, an odd p the second.
  model.scale = 8;
  const int settings[4][2] = {{1, 2}, {0, 0}, {-1, -2}, {-2, -4}};
  for (const auto& s : settings) {
    Detail(s[0], s[1]);
    for (int p : {100, 101}) {
      const int64_t d = int64_t(p) << (8 + (p & 1 ? s[1] : s[0]));
      EXPECT_FALSE(Skips(kFar, {uint16_t(p)}, {0, 0, int32_t(d)})) << s[0] << " p " << p;
      EXPECT_TRUE(Skips(kFar, {uint16_t(p)}, {0, 0, int32_t(d + 1)})) << s[0] << " p " << p;
      EXPECT_TRUE(Skips(kNear, {uint16_t(p)}, {0, 0, int32_t(d)})) << s[0] << " p " << p;
      EXPECT_FALSE(Skips(kNear, {uint16_t(p)}, {0, 0, int32_t(d + 1)})) << s[0] << " p " << p;
    }
  }
}

TEST_F(Control, TheFacingTestReadsTheShadeOfItsNormal) {
  // Normal 2 faces the eye, 4 looks away; 0 is the head (shade 3), always facing. Bits 14 to
  // 8 of p are not read.
  struct Case {
    uint16_t p;
    bool hidden;
  } cases[] = {{0x8002, false}, {0x8004, true}, {0xFF02, false}, {0xC004, true}, {0x8000, false}, {0x8001, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Skips(kFar, {c.p}), c.hidden) << std::hex << c.p;
    EXPECT_EQ(Skips(kNear, {c.p}), !c.hidden) << std::hex << c.p;
  }
  // The test shades the normal once: a face after it finds the word made.
  DrawProgram(std::vector<uint16_t>{CondWord(kFar, 2), 0x8002} + Mark(6, 1) + End());
  EXPECT_NE(AbsW(CacheBase() + 4), 0x8080u) << "normal 2 shaded by the test";
  EXPECT_EQ(AbsW(CacheBase() + 6), 0x8080u) << "normal 3 not asked for";
}

TEST_F(Control, TheBitTestsTakeTheValueOrOneOfItsBits) {
  const Opcode unless = Opcode::SkipUnlessBitSet, ifSet = Opcode::SkipIfBitSet;
  struct Case {
    int k, value;
    bool set;  // the value (k 0) or its bit k - 1 is set
  } cases[] = {
      {0, 0, false},      {0, 3, true},       {0, 0x8000, true},  {2, 2, true},        {2, 1, false},
      {1, 2, false},      {1, 1, true},       {16, 0x8000, true}, {16, 0x7FFF, false}, {17, 0xFFFF, false},
      {0x80, 0xFFFF, false}, {0x81, 5, true}, {0xFF, 0, false},   {5, 0, false},
  };
  for (const Case& c : cases) {
    const uint16_t param = uint16_t(c.k << 8 | 0xC3);  // variable 3
    EXPECT_EQ(Skips(unless, {param}, {0, 0, 4096}, {{3, c.value}}), !c.set) << "k " << c.k << " value " << c.value;
    EXPECT_EQ(Skips(ifSet, {param}, {0, 0, 4096}, {{3, c.value}}), c.set) << "k " << c.k << " value " << c.value;
  }
  // An immediate and an object word as the value.
  EXPECT_TRUE(Skips(unless, {0x0000}));
  EXPECT_FALSE(Skips(ifSet, {0x0000}));
  EXPECT_TRUE(Skips(ifSet, {0x0385})) << "bit 2 of object word 5 (124)";
}

TEST_F(Control, TheSizeTestMeasuresTheScreenDistanceOfTwoVertices) {
  // Vertices 0 (the origin) and 2 (10 units along x): s = |dx| + |dy| on the screen.
  const Rotated r = RotateRef(10, 0, 0, kIdentityQ15, 4);
  const int32_t at[3] = {r.even[0], r.even[1], r.even[2] + 4096}, origin[3] = {0, 0, 4096};
  const auto [x2, y2] = ScreenRef(at);
  const auto [x0, y0] = ScreenRef(origin);
  const int s = std::abs(x2 - x0) + std::abs(y2 - y0);
  ASSERT_GT(s, 2);
  auto longWords = [](bool large, int t, int b, int a) {
    const uint32_t l = (large ? 0x80000000u : 0) | uint32_t(t) << 16 | uint32_t(b & 0xFF) << 8 | uint32_t(a & 0xFF);
    return std::vector<uint16_t>{uint16_t(l >> 16), uint16_t(l)};
  };
  const Opcode op = Opcode::SkipIfSmall;
  EXPECT_TRUE(Skips(op, longWords(false, s, 2, 0))) << "s = T: small";
  EXPECT_FALSE(Skips(op, longWords(true, s, 2, 0)));
  EXPECT_FALSE(Skips(op, longWords(false, s - 1, 2, 0)));
  EXPECT_TRUE(Skips(op, longWords(true, s - 1, 2, 0))) << "s > T: large";
  EXPECT_TRUE(Skips(op, longWords(false, s, 0, 2))) << "the order of the two does not matter";
  // With a vertex behind the near plane it never skips, whatever the sense.
  for (bool large : {false, true})
    for (int t : {0, 32767}) EXPECT_FALSE(Skips(op, longWords(large, t, 2, 0), {0, 0, 40})) << large << " " << t;
}

// ---- The arithmetic.

uint16_t SineWord(uint16_t b) {
  const int16_t s = mathtables::Sine((b & 0x7FFF) >> 4);
  return uint16_t(b & 0x8000 ? -s : s);
}

// The result of operation `op` on A and B by its definition; `object` the record's word at
// a byte offset from +114.
uint16_t ArithRef(Arith op, uint16_t a, uint16_t b, const std::function<uint16_t(int)>& object) {
  const int shift = b & 63;
  switch (op) {
    case Arith::Add: return uint16_t(a + b);
    case Arith::Subtract: return uint16_t(a - b);
    case Arith::Multiply: return uint16_t(uint32_t(a) * b);
    case Arith::Divide: return b == 0 ? 0xFFFF : uint16_t(a / b);
    case Arith::ShiftRight: return shift >= 16 ? 0 : uint16_t(a >> shift);
    case Arith::ShiftLeft: return shift >= 16 ? 0 : uint16_t(a << shift);
    case Arith::ShiftRightSigned: return uint16_t(int16_t(a) >> std::min(shift, 15));
    case Arith::Maximum: return std::max(a, b);
    case Arith::Below: return a < b ? a : uint16_t(b - 1);
    case Arith::AtLeast: return a >= b ? a : 0;
    case Arith::AtMost: return a <= b ? a : 0;
    case Arith::ObjectWord: return object(2 * int16_t(uint16_t(a + b)));
    case Arith::Sine:
    case Arith::Cosine: {
      const uint16_t s = SineWord(uint16_t(op == Arith::Sine ? b : b + 0x4000));
      return uint16_t(uint32_t(2 * int32_t(int16_t(a)) * int16_t(s)) >> 16);
    }
    case Arith::And: return a & b;
    default: return a;
  }
}

TEST_F(Control, EveryOperationOnBoundaryOperands) {
  const uint16_t values[] = {0, 1, 3, 5, 15, 16, 17, 63, 64, 0x4000, 0x7FFF, 0x8000, 0x8001, 0xFFFE, 0xFFFF};
  auto object = [](int offset) { return uint16_t(AbsW(kRecord + uint32_t(114 + offset))); };
  for (int k = 0; k < 16; k++) {
    const Arith op = Arith(k);
    for (uint16_t a : values)
      for (uint16_t b : values) {
        if (op == Arith::ObjectWord && std::abs(int16_t(uint16_t(a + b))) > 40) continue;  // within the record
        DrawProgram(Let(3, op, 0xC1, 0xC2) + End(), {0, 0, 4096}, {{1, a}, {2, b}});
        EXPECT_EQ(Var(3), ArithRef(op, a, b, object)) << modeldef::kArithmetic[k].label << " " << a << ", " << b;
      }
  }
}

TEST_F(Control, TheOperationsOfTheDefinitionsWorkedCases) {
  auto run = [&](Arith op, int a, int b) {
    DrawProgram(Let(3, op, 0xC1, 0xC2) + End(), {0, 0, 4096}, {{1, a}, {2, b}});
    return Var(3);
  };
  EXPECT_EQ(run(Arith::Below, 5, 3), 2);
  EXPECT_EQ(run(Arith::Maximum, 0xFFFF, 1), 0xFFFF);
  EXPECT_EQ(run(Arith::ShiftRightSigned, 0x8000, 20), 0xFFFF);
  EXPECT_EQ(run(Arith::ShiftRight, 0x8000, 20), 0);
  EXPECT_EQ(run(Arith::Sine, 1000, 0), 0);
  EXPECT_EQ(run(Arith::Cosine, 1000, 0), 999) << "cos 0 is 32767/32768";
  EXPECT_EQ(run(Arith::Sine, 1000, 0xC000), uint16_t(-1000)) << "three quarters of a turn";
  EXPECT_EQ(run(Arith::Divide, 1000, 0), 0xFFFF) << "a divisor of 0 gives $ffff";
  EXPECT_EQ(run(Arith::Divide, 0xFFFF, 1), 0xFFFF);
  EXPECT_EQ(run(Arith::ObjectWord, 2, 3), 124) << "the word 10 bytes on: +124";
}

TEST_F(Control, TheResultGoesToItsDestinationOnly) {
  // Destinations 0 to 7; bits 15 to 11 of the word are not read; immediates as operands.
  for (int dest = 0; dest < 8; dest++) {
    std::vector<uint16_t> words = Let(dest, Arith::Add, 0x05, 0x41);  // 5 + 1024
    words[0] |= 0xF800;
    DrawProgram(words + End());
    for (int v = 1; v < 7; v++) EXPECT_EQ(Var(v), v == dest ? 1029 : kUnset) << "dest " << dest << " var " << v;
    if (dest == 0 || dest == 7) EXPECT_EQ(Var(dest), 1029) << dest;
  }
}

}  // namespace
}  // namespace kt
