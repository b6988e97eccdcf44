// The model byte-code interpreter and the draw entries: the buffers a draw reserves and
// resets, the loop through ModelOpcodeTable, the tails that skip and end, the draw-buffer
// guard and the bound on the opcodes a draw runs, and the table itself against the one
// definition of the numbers.
#include <string>

#include "program_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

// ---- The table.

uint32_t SymbolAddress(const std::string& name) {
  for (const Sym& s : all)
    if (name == s.name) return s.addr;
  return 0;
}

TEST(OpcodeTable, EveryNumberLeadsToItsHandlerAndEveryTableToItsRoutines) {
  Harness_Reset();
  ASSERT_TRUE(Harness_Load(ZT3_IMAGE));
  auto entry = [](const Sym& table, int k) { return table.addr + uint32_t(int16_t(MemReadWord(table.addr + 2 * uint32_t(k)))); };
  for (int n = 0; n < 32; n++) {
    const modeldef::Opcode op = modeldef::kOpcodeTable[n];
    const std::string label = modeldef::EntryLabel(op);
    ASSERT_NE(SymbolAddress(label), 0u) << label;
    EXPECT_EQ(entry(ModelOpcodeTable, n), SymbolAddress(label)) << "opcode " << n << " " << label;
  }
  for (int k = 0; k < 7; k++) {
    EXPECT_EQ(entry(EdgeCommandTable, k), SymbolAddress(modeldef::kEdgeCommands[k].label)) << "command byte " << 2 * k;
    EXPECT_EQ(entry(EdgeSkipTable, k), SymbolAddress(modeldef::SkipLabel(modeldef::kEdgeCommands[k]))) << 2 * k;
  }
  for (int k = 0; k < 16; k++)
    EXPECT_EQ(entry(ModelArithmeticTable, k), SymbolAddress(modeldef::kArithmetic[k].label)) << "operation " << k;
  // The handlers the numbers name, each once; the arithmetic twins 16 apart.
  EXPECT_EQ(entry(ModelOpcodeTable, modeldef::Number(Opcode::Arithmetic)),
            entry(ModelOpcodeTable, modeldef::Number(Opcode::Arithmetic, true)));
  EXPECT_EQ(entry(ModelOpcodeTable, modeldef::Number(Opcode::Count)), ModelProgramExit.addr) << "the one-word end";
  EXPECT_EQ(entry(ModelOpcodeTable, 0), SkipUnlessBitSetOp.addr) << "two zero words end a program";
}

// ---- The draw.

TEST_F(Program, AProgramThatEndsAtOnceDrawsNothingAndReturns) {
  const uint32_t before = Alloc();
  DrawProgram(End() + Mark(6, 1) + End());
  EXPECT_EQ(Var(6), kUnset) << "nothing after the end ran";
  EXPECT_EQ(Alloc(), before);
  EXPECT_EQ(MemReadByte(drawBufferFullFlag.addr), 0);
  // A conditional whose condition holds with a count of 0 ends the program too.
  DrawProgram({CondWord(Opcode::SkipIfBitSet, 0), 0x0001u, Mark(6, 1)[0], Mark(6, 1)[1]});
  EXPECT_EQ(Var(6), kUnset);
}

TEST_F(Program, TheDrawReservesTheBuffersBelowTheFrameAndResetsThem) {
  model.cacheEntries = 6;
  // Fill the place of the buffers first: the caches and the shared records must be reset.
  for (uint32_t a = kFrame - 1200; a < kFrame - 224; a += 2) MemWriteWord(a, 0x7777);
  DrawProgram(End());
  const uint32_t a4 = kFrame - 224 - 6 * 64;
  EXPECT_EQ(uint32_t(FL(mVertexData)), kModelHeader + AbsW(kModelHeader + 2));
  EXPECT_EQ(uint32_t(FL(-4)), kModelHeader) << "the header";
  EXPECT_EQ(uint32_t(FL(mNormalTable)), kModelHeader + AbsW(kModelHeader + 6));
  for (int n = -5; n < 12; n++) EXPECT_EQ(AbsW(a4 + uint32_t(32 * n) + 18), 0u) << "record " << n;
  const uint32_t cache = CacheBase();
  EXPECT_EQ(cache, a4 - 192 - 12);
  EXPECT_EQ(AbsW(cache), AbsW(kFrame - 98)) << "word 0: shade 3";
  EXPECT_EQ(AbsW(cache + 2), AbsW(kFrame - 96)) << "word 1: shade 4";
  for (int n = 2; n < 6; n++) EXPECT_EQ(AbsW(cache + 2 * uint32_t(n)), 0x8080u) << "normal " << n;
  EXPECT_EQ(AbsW(cache + 12), 0x7777u) << "nothing past the cache";
  EXPECT_EQ(MemReadByte(kFrame + uint32_t(mStamp)), 2);
}

TEST_F(Program, AModelWithoutNormalsHasTheHeadOnly) {
  model.normals.clear();
  for (uint32_t a = kFrame - 800; a < kFrame - 224; a += 2) MemWriteWord(a, 0x7777);
  DrawProgram(End());
  const uint32_t cache = CacheBase();
  EXPECT_EQ(AbsW(cache), AbsW(kFrame - 98));
  EXPECT_EQ(AbsW(cache + 2), AbsW(kFrame - 96));
  EXPECT_EQ(AbsW(cache + 4), 0x7777u) << "the shared records' spare bytes above the head";
}

TEST_F(Program, TheEyeIsBroughtWithinEightExponentsOfTheScale) {
  // Run the draw entry's last step by hand on a frame whose eye was set: e = 12.
  struct Case {
    int eyeExponent, wantExponent, shift;
  } cases[] = {{1, 4, 3}, {4, 4, 0}, {6, 6, 0}, {-2, 4, 6}};
  for (const Case& c : cases) {
    model.scale = 12;
    standin::WriteModel(model, kModelHeader);
    MemWriteWord(ProgramAt(), 0), MemWriteWord(ProgramAt() + 2, 0);
    SetFW(mScale, 12);
    SetFW(mEyeExponent, c.eyeExponent);
    const int16_t eye[3] = {-1000, 12345, -32768};
    for (int i = 0; i < 3; i++) SetFW(mEyeInModel + 2 * i, eye[i]);
    SetFW(mVariables, 0);
    Regs[13] = kModelHeader;
    Regs[14] = kFrame;
    Regs[15] = kFrame - 224 + 4;
    MemWriteLong(kFrame - 224, 0);
    Harness_Call(DrawModel.addr);
    EXPECT_EQ(Regs[15], kFrame - 224 + 4) << "a7 = a6 - 220 again";
    EXPECT_EQ(FW(mEyeExponent), c.wantExponent) << c.eyeExponent;
    for (int i = 0; i < 3; i++) EXPECT_EQ(FW(mEyeInModel + 2 * i), int16_t(eye[i] >> c.shift)) << c.eyeExponent;
  }
}

TEST_F(Program, TheGuardEndsAProgramWithinTheMarginOfTheStack) {
  // drawNodeAllocPtr + 23912 equal to a7 at the first pass: no opcode runs.
  const uint32_t loopA7 = CacheBase() - 4;
  SetPtr(drawNodeAllocPtr, loopA7 - 23912);
  DrawProgram(Mark(6, 1) + End());
  EXPECT_EQ(Var(6), kUnset);
  EXPECT_EQ(MemReadByte(drawBufferFullFlag.addr) & 0xFF, 0xFF);
  // One byte more room: the program runs.
  ResetTree();
  SetPtr(drawNodeAllocPtr, loopA7 - 23913);
  DrawProgram(Mark(6, 1) + End());
  EXPECT_EQ(Var(6), 1);
  EXPECT_EQ(MemReadByte(drawBufferFullFlag.addr), 0);
}

TEST_F(Program, TheGuardStopsAProgramPartWayAndKeepsWhatItDrew) {
  // A line: it fits, then the nodes come within the margin.
  const uint32_t loopA7 = CacheBase() - 4;
  SetPtr(drawNodeAllocPtr, loopA7 - 23912 - 20);
  const uint16_t line = uint16_t(0x0444 << 4 | modeldef::Number(Opcode::Line));
  DrawProgram(std::vector<uint16_t>{line, 0x0204} + Mark(6, 1) + End(), {0, 0, 4096});
  EXPECT_EQ(Var(6), kUnset);
  EXPECT_EQ(MemReadByte(drawBufferFullFlag.addr) & 0xFF, 0xFF);
  EXPECT_EQ(Alloc(), loopA7 - 23912 - 20 + 24) << "the line's node stays";
}

TEST_F(Program, ARunEndsAfterItsBoundOfOpcodes) {
  // "variable 1 += 1", "variable 2 += 1" and a skip back: an endless loop of three opcodes.
  // 65,536 = 3 x 21,845 + 1: the last opcode run is the first addition.
  DrawProgram(Let(1, Arith::Add, 0xC1, 0x01) + Let(2, Arith::Add, 0xC2, 0x01) +
                  std::vector<uint16_t>{CondWord(Opcode::SkipUnlessBitSet, -6), 0},
              {0, 0, 4096}, {{1, 0}, {2, 0}});
  EXPECT_EQ(Var(1), 21846) << "65,536 opcodes";
  EXPECT_EQ(Var(2), 21845);
  EXPECT_EQ(uint32_t(MemReadLong(modelOpcodeBudget.addr)), 0u);
  EXPECT_EQ(MemReadByte(drawBufferFullFlag.addr), 0) << "the buffer has room: the flag stays";
  // The next draw has its own bound.
  DrawProgram(Mark(6, 7) + End());
  EXPECT_EQ(Var(6), 7);
  EXPECT_EQ(uint32_t(MemReadLong(modelOpcodeBudget.addr)), 65536u - 2);
}

TEST_F(Program, ASkipBackRunsTheOpcodeAgainAndTheTailsMoveByTheirCounts) {
  // A count of -2 words on a 4-byte opcode runs it again: a loop counted in variable 1.
  const std::vector<uint16_t> loop = Let(1, Arith::Add, 0xC1, 0x01) +
                                     std::vector<uint16_t>{CondWord(Opcode::SkipIfBitSet, 2), uint16_t(3 << 8 | 0xC1)} +
                                     std::vector<uint16_t>{CondWord(Opcode::SkipUnlessBitSet, -6), 0} + End();
  DrawProgram(loop, {0, 0, 4096}, {{1, 0}});
  EXPECT_EQ(Var(1), 4) << "until bit 2 of variable 1 is set";
  // SkipByteCodeBytes: a5 moves by the high byte of d7.
  Regs[7] = 0x0A33;
  Regs[13] = 0x8C000;
  MemWriteLong(0xEFF00, 0);
  Regs[15] = 0xEFF00;
  Harness_Call(SkipByteCodeBytes.addr);
  EXPECT_EQ(Regs[13], 0x8C00Au);
}

TEST_F(Program, AfterTheDrawEveryRecordUsedCarriesStampTwo) {
  const uint16_t line = uint16_t(0x0444 << 4 | modeldef::Number(Opcode::Line));
  DrawProgram({line, 0x0204, line, 0x0306, End()[0], End()[1]});
  const uint32_t a4 = kFrame - 224 - 4 * 64;
  for (int n : {2, 3, 4, 6}) EXPECT_EQ(MemReadByte(a4 + uint32_t(32 * n) + 19), 2) << "record " << n;
  EXPECT_EQ(MemReadByte(kFrame + uint32_t(mStamp)), 2);
}

TEST_F(Program, OperandBytesGiveImmediatesScaledImmediatesVariablesAndObjectWords) {
  // variable 2 = the operand: 0x45 is 5 x 1024, 0x05 is 5, 0xC5 variable 5, 0x85 the object's
  // word at +124.
  struct Case {
    int spec, want;
  } cases[] = {{0x45, 5120}, {0x05, 5}, {0xC5, 0x1234}, {0x85, 124}, {0x7F, 63 * 1024}, {0x3F, 63},
               {0xDF, int(kModelHeader & 0xFFFF)}};  // variable 31: the header pointer's low word
  for (const Case& c : cases) {
    DrawProgram(Let(2, Arith::Copy, c.spec) + End(), {0, 0, 4096}, {{5, 0x1234}});
    EXPECT_EQ(Var(2), uint16_t(c.want)) << std::hex << c.spec;
  }
}

}  // namespace
}  // namespace kt
