// The translator: the analysis (label set, flags per statement), the dispatcher, the line
// code, the bodies and their shards, and the symbols.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "machine/names.h"
#include "xlat.h"

namespace {

using namespace m68k;

struct Out {
  xlat::Program prog;
  xlat::Diagnostics diags;
  xlat::Analysis an;
  xlat::GenOutput gen;
};

Out Translate(const std::string& text, bool allFlags = false, int shards = 1) {
  Out o;
  o.prog.src = xlat::PreprocessText(text, "t.s", o.diags);
  xlat::AsmOptions opt;
  if (!o.diags.failed()) xlat::Assemble(o.prog, opt, o.diags);
  xlat::GenOptions g;
  g.allFlags = allFlags;
  g.shards = shards;
  if (!o.diags.failed() && xlat::Analyze(o.prog, allFlags, o.an, o.diags))
    xlat::Translate(o.prog, g, o.gen, o.diags);
  return o;
}

// The flag groups that the body of the instruction on a source line computes.
unsigned FlagsOfLine(const Out& o, int line) {
  for (size_t i = 0; i < o.prog.stmts.size(); i++)
    if (o.prog.stmts[i].line == line) return o.an.flags[i];
  ADD_FAILURE() << "no statement on line " << line;
  return ~0u;
}

size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
  return n;
}

TEST(Dispatcher, BalancedTreeStaysWithinTwentyFiveComparisons) {
  for (size_t n : {1u, 2u, 3u, 4u, 5u, 100u, 1000u, 7312u, 8191u}) {
    std::vector<uint32_t> l;
    for (size_t i = 0; i < n; i++) l.push_back(0x1c + 2 * uint32_t(i) * 3);
    xlat::DispatchTree t = xlat::BuildDispatcher(l, "miss");
    EXPECT_LE(t.maxCompares, 25) << n;
    // Every label is reached from exactly one equality test, of its own address.
    std::map<std::string, int> tests;
    std::regex re(R"(== 0x([0-9a-f]+)u\) goto L([0-9a-f]+);)");
    for (auto it = std::sregex_iterator(t.code.begin(), t.code.end(), re); it != std::sregex_iterator(); ++it) {
      EXPECT_EQ((*it)[1], (*it)[2]);
      tests[(*it)[1]]++;
    }
    EXPECT_EQ(tests.size(), n);
    for (uint32_t a : l) EXPECT_EQ(tests[xlat::Hex(a)], 1) << a;
  }
}

TEST(Analysis, LabelSetHasEveryOrigin) {
  Out o = Translate(
      "Start: bsr Sub\n"           // 1c: call; return point 1e
      " moveq #1,d0\n"             // 1e
      " beq Skip\n"                // 20: branch target Skip
      " lea Code(pc),a0\n"         // 22: code address in an operand
      " moveq #2,d0\n"             // 26: plain instruction, no label
      "Skip: moveq #3,d0\n"        // 28
      " rts\n"                     // 2a
      " dc.w 0\n"                  // 2c: data after an unconditional transfer
      "After: moveq #4,d0\n"       // 2e: first instruction after it
      " moveq #5,d0\n"             // 30: no label
      "Code: nop\n"                // 32
      "Sub: rts\n"                 // 34
      "Named: nop\n"               // 36: a source label at an instruction
      "Inner: moveq #6,d0\n"       // 38
      " dbra d0,Inner\n"           // 3a: a counted loop's target
      " jmp (a0)\n"                // 3e: computed: no target, but what follows is reached
      "Tail: nop\n"                // 40: named anyway
      " nop\n");                   // 42
  ASSERT_FALSE(o.diags.failed());
  std::set<uint32_t> want = {0x1c, 0x1e, 0x28, 0x2e, 0x32, 0x34, 0x36, 0x38, 0x40};
  EXPECT_EQ(o.an.labels, want);
  // The line code has a label exactly there.
  std::set<std::string> inCode;
  std::regex re("\n L([0-9a-f]+):");
  const std::string& m = o.gen.native.main;
  for (auto it = std::sregex_iterator(m.begin(), m.end(), re); it != std::sregex_iterator(); ++it)
    inCode.insert((*it)[1]);
  EXPECT_EQ(inCode.size(), want.size());
}

TEST(Analysis, FlagsFollowTheNextInstruction) {
  struct {
    const char* a;
    const char* b;
    unsigned want;
  } cases[] = {
      {"tst.w d0", "cmp.l d1,d2", WNONE},           // everything overwritten
      {"tst.w d0", "beq *", WNVC | WZ},             // a branch reads
      {"tst.w d0", "movem.l d0,-(a7)", WNVC | WZ},  // defines nothing
      {"tst.w d0", "movea.l d0,a0", WNVC | WZ},     // inline: no flags, but the next may read
      {"tst.w d0", "addq.l #4,a7", WNVC | WZ},      // addq to an address register sets none
      {"tst.w d0", "addq.l #4,d7", WNONE},          // to a data register it sets them all
      {"tst.w d0", "nop", WNVC | WZ},
      {"tst.w d0", "btst #1,d1", WNVC},             // bit test defines only Z
      {"tst.w d0", "addx.l d1,d2", WZ},             // addx reads Z
      {"add.l d0,d1", "addx.l d2,d3", WX | WZ},     // X always; Z for addx
      {"add.l d0,d1", "move.l d1,d2", WX},          // X always
      {"tst.w d0", "divu d1,d2", WZ},               // an overflowing divide keeps Z
      {"tst.w d0", "seq d1", WNVC | WZ},            // scc reads
      {"tst.w d0", "rts", WNVC | WZ},
      {"movem.l (a7)+,d0-d1", "tst.w d0", WNONE},   // defines nothing itself
  };
  for (auto& c : cases) {
    Out o = Translate(std::string(" ") + c.a + "\n " + c.b + "\n rts\n");
    ASSERT_FALSE(o.diags.failed()) << c.a << " / " << c.b;
    EXPECT_EQ(FlagsOfLine(o, 1), c.want) << c.a << " / " << c.b;
  }
  // Data after an instruction: it computes everything it defines.
  Out o = Translate(" tst.w d0\n dc.w 0\n");
  EXPECT_EQ(FlagsOfLine(o, 1), WNVC | WZ);
}

TEST(Analysis, AllFlagsBuildComputesEverything) {
  Out o = Translate(" tst.w d0\n cmp.l d1,d2\n add.l d0,d1\n divs d0,d1\n rts\n", true);
  ASSERT_FALSE(o.diags.failed());
  EXPECT_EQ(FlagsOfLine(o, 1), WNVC | WZ);
  EXPECT_EQ(FlagsOfLine(o, 2), WNVC | WZ);
  EXPECT_EQ(FlagsOfLine(o, 3), WALL);
  EXPECT_EQ(FlagsOfLine(o, 4), WNVC | WZ);  // N, V, C always; Z when it does not overflow
}

TEST(Analysis, TransfersToNonInstructionsAreErrors) {
  Out o = Translate(" bra Data\nData: dc.w 0\n");
  ASSERT_TRUE(o.diags.failed());
  EXPECT_NE(o.diags.errors()[0].msg.find("not the address of an instruction"), std::string::npos);
  EXPECT_EQ(o.diags.errors()[0].line, 1);
}

TEST(LineCode, EveryLineStoresItsNumberAndCallsItsBody) {
  Out o = Translate(" moveq #1,d0\n add.l d0,d1\n move.w (a0)+,2(a1)\n rts\n");
  ASSERT_FALSE(o.diags.failed());
  const std::string& m = o.gen.native.main;
  for (int line = 1; line <= 4; line++)
    EXPECT_EQ(Count(m, "M68K_LINE(" + std::to_string(line) + ");"), 1u) << line;
  std::regex call("\n  (__F[0-9a-f]+)\\(\\);");
  std::set<std::string> called;
  for (auto it = std::sregex_iterator(m.begin(), m.end(), call); it != std::sregex_iterator(); ++it)
    called.insert((*it)[1]);
  EXPECT_EQ(called.size(), 3u);
  for (const std::string& b : called) EXPECT_EQ(Count(m, "\n  " + b + "();"), 1u) << b;
  EXPECT_EQ(o.gen.native.bodies, 3);
}

TEST(LineCode, InstructionsWithTheSameCodeShareABody) {
  Out o = Translate(" moveq #1,d0\n nop\n moveq #1,d0\n nop\n moveq #2,d0\n nop\n rts\n");
  ASSERT_FALSE(o.diags.failed());
  EXPECT_EQ(o.gen.native.bodies, 2);
  EXPECT_EQ(Count(o.gen.native.shards[0], "void __F"), 2u);
}

TEST(LineCode, InlineOperationsAndControlFlowHaveNoBody) {
  Out o = Translate(
      " lea 4(a0),a1\n movea.w d0,a2\n addq.l #4,a7\n pea 2(a6)\n suba.l a1,a0\n nop\n"
      " jsr (a0)\n jmp 6(a5)\n bra *\n");
  ASSERT_FALSE(o.diags.failed());
  EXPECT_EQ(o.gen.native.bodies, 0);
  EXPECT_NE(o.gen.native.main.find("Machine_Halted();"), std::string::npos);
  EXPECT_NE(o.gen.native.main.find("dispatchTarget = (Regs[A5] + 0x6u);"), std::string::npos);
}

// What a person reads: the source line over its code, registers and flag groups by name,
// no condition that is a constant.
TEST(LineCode, NamesRegistersFlagsAndSourceLines) {
  Out o = Translate(
      "Loop: moveq #31,d0  ; a comment stays out\n"
      " move.w d0,(a6)\n"
      " dbra d0,Loop\n"
      " st d1\n"
      " sf d2\n"
      " rts\n");
  ASSERT_FALSE(o.diags.failed());
  const std::string& m = o.gen.native.main;
  const std::string& b = o.gen.native.shards[0];
  EXPECT_NE(m.find("  // 1: moveq #31,d0\n"), std::string::npos) << m;
  EXPECT_NE(m.find("  // 3: dbra d0,Loop\n"), std::string::npos);
  EXPECT_EQ(m.find("a comment"), std::string::npos);
  EXPECT_NE(b.find("// move.w d0,(a6)\n"), std::string::npos) << b;
  EXPECT_NE(b.find("Regs[A6]"), std::string::npos);
  EXPECT_NE(b.find("m68k::Logic<16, WNVC|WZ>"), std::string::npos);
  EXPECT_NE(b.find("m68k::Logic<32, WNONE>"), std::string::npos);
  EXPECT_NE(b.find("| 0xFFu;"), std::string::npos);  // st: no condition left to test
  EXPECT_NE(b.find("| 0u;"), std::string::npos);     // sf
  for (const std::string* s : {&m, &b}) {
    EXPECT_FALSE(std::regex_search(*s, std::regex(R"(Regs\[[0-9])"))) << *s;
    EXPECT_FALSE(std::regex_search(*s, std::regex(R"(<(8|16|32), [0-9])"))) << *s;
    EXPECT_EQ(s->find("(true)"), std::string::npos);
    EXPECT_EQ(s->find("(false)"), std::string::npos);
  }
}

// A program of 40 source files over more than the shards' ranges, each instruction with its
// own code, and each file using a table after the code (whose address moves with any
// insertion). Returns the main file's path.
std::string WriteRoutines(const std::string& dir, int insertAt) {
  std::filesystem::create_directories(dir);
  std::ofstream main(dir + "/main.s");
  for (int r = 0; r < 40; r++) {
    std::string name = "r" + std::to_string(r) + ".s";
    main << " include \"" << name << "\"\n";
    std::ofstream f(dir + "/" + name);
    f << "Routine" << r << ":\n";
    f << " move.w Table+" << 2 * r << ",d" << r % 8 << "\n";
    f << " move.l #Table+" << 2 * r << ",Table\n";
    for (int i = 0; i < 200; i++) {
      f << " addi.l #" << r * 1000 + i << ",d" << i % 8 << "\n";
      if (r == insertAt && i == 100) f << " addi.l #999999,d1\n";
    }
    f << " rts\n";
  }
  main << "Table: dcb.w 40,0\n";
  return dir + "/main.s";
}

Out TranslateFile(const std::string& path, int shards) {
  Out o;
  o.prog.src = xlat::Preprocess(path, {}, o.diags, nullptr);
  xlat::AsmOptions opt;
  if (!o.diags.failed()) xlat::Assemble(o.prog, opt, o.diags);
  xlat::GenOptions g;
  g.shards = shards;
  if (!o.diags.failed()) xlat::Translate(o.prog, g, o.gen, o.diags);
  return o;
}

TEST(Shards, OneInsertedInstructionChangesOneShard) {
  std::string dir = std::filesystem::temp_directory_path() / ("xlat-shards-" + std::to_string(getpid()));
  Out a = TranslateFile(WriteRoutines(dir + "/a", -1), 8);
  Out b = TranslateFile(WriteRoutines(dir + "/b", 17), 8);
  std::filesystem::remove_all(dir);
  ASSERT_FALSE(a.diags.failed());
  ASSERT_FALSE(b.diags.failed());
  ASSERT_EQ(a.gen.native.shards.size(), 8u);
  ASSERT_EQ(b.gen.native.shards.size(), 8u);
  int differ = 0, used = 0;
  for (size_t k = 0; k < 8; k++) {
    differ += a.gen.native.shards[k] != b.gen.native.shards[k];
    used += a.gen.native.shards[k].find("void __F") != std::string::npos;
  }
  EXPECT_EQ(differ, 1);
  EXPECT_GT(used, 4);  // the bodies are spread, not all in one file
  // Every body is defined once over all the shards.
  std::string all;
  for (auto& s : b.gen.native.shards) all += s;
  EXPECT_EQ(int(Count(all, "\nvoid __F")), b.gen.native.bodies);
  // The table's users share one body each: the address is the body's argument.
  EXPECT_EQ(b.gen.native.bodies, 40 * 200 + 1 + 8 + 1);  // rts has no body
  EXPECT_NE(b.gen.native.main.find("(0x" + xlat::Hex(b.prog.symbols["Table"].val.v) + "u, 0x"),
            std::string::npos);
}

TEST(Symbols, TheHeaderDeclaresAndTheSourceHoldsTheValues) {
  const char* before =
      "Offset equ 44\n"
      "Minus equ -1\n"
      "Top equ $ffffffff\n"
      "Count set 1\n"
      "Count set 2\n"
      "Start: moveq #1,d0\n";
  const char* after =
      "Offset equ 44\n"
      "Minus equ -1\n"
      "Top equ $ffffffff\n"
      "Count set 1\n"
      "Count set 2\n"
      " nop\n"
      "Start: moveq #1,d0\n"
      ".loop: nop\n";
  Out a = Translate(before), b = Translate(after);
  ASSERT_FALSE(a.diags.failed());
  ASSERT_FALSE(b.diags.failed());
  const std::string& h = a.gen.symbols.header;
  const std::string& c = b.gen.symbols.source;
  EXPECT_NE(h.find("extern const Sym Start;"), std::string::npos) << h;
  EXPECT_EQ(h.find("0x1c"), std::string::npos);  // no value in the header
  EXPECT_NE(h.find("extern const int32_t Offset;"), std::string::npos);
  EXPECT_EQ(h.find("Count"), std::string::npos);  // set symbols change along the source
  EXPECT_NE(c.find("const Sym Start{\"Start\", 0x1eu, 7};"), std::string::npos) << c;
  EXPECT_NE(c.find("const Sym Start_loop{\"Start.loop\", 0x20u, 8};"), std::string::npos);
  EXPECT_NE(c.find("const int32_t Offset = 44;"), std::string::npos);
  EXPECT_NE(c.find("const int32_t Minus = -1;"), std::string::npos);
  EXPECT_NE(c.find("const int32_t Top = -1;"), std::string::npos);
  // A label that moves changes the source only; a new label changes the header.
  Out moved = Translate(std::string(before) + "");
  Out shifted = Translate(std::string(" nop\n") + before);
  EXPECT_EQ(moved.gen.symbols.header, shifted.gen.symbols.header);
  EXPECT_NE(moved.gen.symbols.source, shifted.gen.symbols.source);
}

}  // namespace
