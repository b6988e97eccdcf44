// The translator: the analysis (label set, flags per statement, routines and routes), the
// line code, the bodies, the units, and the symbols.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <algorithm>

#include "machine/names.h"
#include "xlat.h"

namespace {

using namespace m68k;

constexpr unsigned NVCZ = WNVC | WZ;

struct Out {
  xlat::Program prog;
  xlat::Diagnostics diags;
  xlat::Analysis an;
  xlat::GenOutput gen;
};

Out Translate(const std::string& text, bool allFlags = false) {
  Out o;
  o.prog.src = xlat::PreprocessText(text, "t.s", o.diags);
  xlat::AsmOptions opt;
  if (!o.diags.failed()) xlat::Assemble(o.prog, opt, o.diags);
  xlat::GenOptions g;
  g.allFlags = allFlags;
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
  // The line code has a label exactly there, and the table an entry for each.
  const std::string& m = o.gen.native.main;
  EXPECT_EQ(Count(m, ":\n  // "), want.size()) << m;
  for (uint32_t a : want) EXPECT_EQ(Count(m, "    0x" + xlat::Hex(a) + "u,\n"), 1u) << std::hex << a;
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

// The flag groups that the body of the first instruction whose text is `text` computes.
unsigned FlagsOfText(const Out& o, const std::string& text) {
  for (size_t i = 0; i < o.prog.stmts.size(); i++) {
    const xlat::Stmt& s = o.prog.stmts[i];
    if (s.kind == xlat::Kind::Instr && o.prog.src[size_t(s.line - 1)].text.find(text) != std::string::npos)
      return o.an.flags[i];
  }
  ADD_FAILURE() << "no instruction " << text;
  return ~0u;
}

// The flags a routine leaves at its rts are computed only when a return site of one of its
// callers may read them, and that only when the routine surely returns there: entered by
// calls alone and keeping its return address where the call put it.
TEST(Analysis, ExitFlagsLiveOnlyWhereACallerReadsThem) {
  struct {
    const char* what;
    const char* program;  // Sub's exit flags come from `tst.w d7`
    unsigned want;
  } cases[] = {
      {"nobody reads them",
       "Main: bsr Sub\n moveq #0,d1\n bra Main\nSub: tst.w d7\n rts\n", WNONE},
      {"one caller of two tests them",
       "Main: bsr Sub\n moveq #0,d1\n bsr Sub\n beq Main\n bra Main\nSub: tst.w d7\n rts\n", NVCZ},
      {"a caller reads Z only, past code that keeps it",
       "Main: bsr Sub\n movea.l d0,a0\n movem.l (a7)+,d0\n btst #1,d0\n bsr Sub\n bne Main\n bra Main\n"
       "Sub: tst.w d7\n rts\n", NVCZ},
      {"the caller reads them after a call of its own that passes them on",
       "Main: bsr Sub\n bsr Keep\n beq Main\n bra Main\nKeep: addq.l #1,a1\n rts\n"
       "Sub: tst.w d7\n rts\n", NVCZ},
      {"read only on one branch of the return site",
       "Main: bsr Sub\n bra .t\n.t: addq.l #1,a1\n bcs Main\n bra Main\nSub: tst.w d7\n rts\n", NVCZ},
      {"the same flags through a routine nobody reads after",
       "Main: bsr Pass\n moveq #0,d1\n bra Main\nPass: bsr Sub\n rts\nSub: tst.w d7\n rts\n", WNONE},
      {"reached through a table",
       "Main: bsr Sub\n moveq #0,d1\n bra Main\n dc.l Sub\nSub: tst.w d7\n rts\n", NVCZ},
      {"named by an operand",
       "Main: bsr Sub\n lea Sub,a0\n bra Main\nSub: tst.w d7\n rts\n", NVCZ},
      {"called only from outside the program",
       "Main: moveq #0,d1\n bra Main\nSub: tst.w d7\n rts\n", NVCZ},
      {"drops its return address",
       "Main: bsr Sub\n moveq #0,d1\n bra Main\nSub: addq.l #4,a7\n tst.w d7\n rts\n", NVCZ},
      {"its callee drops a return address",
       "Main: bsr Sub\n moveq #0,d1\n bra Main\nDrop: move.l (a7)+,a0\n rts\nSub: bsr Drop\n tst.w d7\n rts\n",
       NVCZ},
      {"entered by a tail jump",
       "Main: bsr Sub\n moveq #0,d1\n bsr Head\n beq Main\n bra Main\nHead: moveq #1,d2\n bra Sub\n"
       "Sub: tst.w d7\n rts\n", NVCZ},
      {"ends in a tail jump to a routine whose caller reads",
       "Main: bsr Sub\n moveq #0,d1\n bsr Tail\n beq Main\n bra Main\nSub: tst.w d7\n bra Tail\n"
       "Tail: rts\n", NVCZ},
      {"fallen into from the routine above it",
       "Main: bsr Sub\n moveq #0,d1\n bsr Above\n beq Main\n bra Main\nAbove: moveq #1,d2\n"
       "Sub: tst.w d7\n rts\n", NVCZ},
      {"a computed call inside it",
       "Main: bsr Sub\n moveq #0,d1\n bra Main\nSub: jsr (a0)\n tst.w d7\n rts\n", NVCZ},
  };
  for (auto& c : cases) {
    Out o = Translate(c.program);
    ASSERT_FALSE(o.diags.failed()) << c.what;
    EXPECT_EQ(FlagsOfText(o, "tst.w d7"), c.want) << c.what;
  }
}

// A routine is balanced when a walk of its stack depth over its own flow finds every rts at
// depth 0 and its return address never touched, moved out of reach or handed on.
TEST(Analysis, OnlyABalancedRoutineDropsItsExitFlags) {
  struct {
    const char* body;  // Sub's code before `tst.w d7` and its rts
    bool balanced;
  } cases[] = {
      {" movem.l d0-d2/a0,-(a7)\n movem.l (a7)+,d0-d2/a0\n", true},
      {" move.w d0,-(a7)\n move.b d1,-(a7)\n move.b (a7)+,d1\n move.w (a7)+,d0\n", true},
      {" lea -8(a7),a7\n move.l d0,4(a7)\n move.l (a7),d1\n lea 8(a7),a7\n", true},
      {" subq.l #6,a7\n move.w d0,4(a7)\n addq.l #6,a7\n", true},
      {" pea Main\n addq.l #4,a7\n", true},
      {" move.l 4(a7),d0\n", true},                             // a caller's argument
      {" tst.w d0\n beq .z\n moveq #1,d0\n.z: moveq #2,d1\n", true},
      {" moveq #3,d0\n.l: move.l d0,-(a7)\n addq.l #4,a7\n dbra d0,.l\n", true},
      {" bsr Sub\n", true},                                     // recursion
      {" move.l d0,(a7)\n", false},                             // replaces the return address
      {" move.w d0,2(a7)\n", false},
      {" move.l d0,4(a7)\n", false},                            // the caller's frame
      {" move.l (a7),d0\n", false},                             // the return address read
      {" move.l a7,a0\n", false},                               // the stack pointer escapes
      {" lea 4(a7),a0\n", false},
      {" pea (a7)\n addq.l #4,a7\n", false},
      {" movea.l a0,a7\n", false},                              // an unknown a7
      {" move.l d0,-(a7)\n", false},                            // rts at depth 4
      {" tst.w d0\n beq .z\n move.l d0,-(a7)\n.z: moveq #2,d1\n", false},  // two depths meet
      {" link a6,#-8\n unlk a6\n", false},
      {" move.l (a7)+,d0\n move.l d0,-(a7)\n", false},
      {" move.l 0(a7,d0.w),d1\n", false},
      {" jmp (a0)\n", false},
  };
  for (auto& c : cases) {
    Out o = Translate(std::string("Main: bsr Sub\n moveq #0,d1\n bra Main\nSub:") + c.body + " tst.w d7\n rts\n");
    ASSERT_FALSE(o.diags.failed()) << c.body;
    EXPECT_EQ(FlagsOfText(o, "tst.w d7"), c.balanced ? WNONE : NVCZ) << c.body;
  }
}

// An exception handler runs on the stack of the code it interrupts: one that may write into
// that code's frames leaves no return address certain, so every routine keeps its flags.
TEST(Analysis, AHandlerThatWritesIntoTheInterruptedStackKeepsEveryExitFlag) {
  const std::string program = "Main: bsr Sub\n moveq #0,d1\n lea Handler,a0\n bra Main\nSub: tst.w d7\n rts\n";
  Out safe = Translate(program + "Handler: movem.l d0,-(a7)\n movem.l (a7)+,d0\n rte\n");
  ASSERT_FALSE(safe.diags.failed());
  EXPECT_EQ(FlagsOfText(safe, "tst.w d7"), WNONE);
  Out unsafe = Translate(program + "Handler: move.l d0,8(a7)\n rte\n");
  ASSERT_FALSE(unsafe.diags.failed());
  EXPECT_EQ(FlagsOfText(unsafe, "tst.w d7"), NVCZ);
}

// Flags live into a routine's entry at a call: those it reads before it sets them.
TEST(Analysis, FlagsIntoACallAreThoseTheCalleeReads) {
  struct {
    const char* sub;
    unsigned want;  // of `cmp.l d6,d7` before `bsr Sub`
  } cases[] = {
      {"Sub: tst.w d0\n rts\n", WNONE},                 // sets them first
      {"Sub: beq .z\n.z: rts\n", NVCZ},                 // reads them
      {"Sub: btst #0,d0\n bcs .z\n.z: rts\n", WNVC},    // sets Z, reads C
      {"Sub: rts\n", WNONE},                            // the return site sets them
  };
  for (auto& c : cases) {
    Out o = Translate(std::string("Main: cmp.l d6,d7\n bsr Sub\n moveq #0,d1\n bra Main\n") + c.sub);
    ASSERT_FALSE(o.diags.failed()) << c.sub;
    EXPECT_EQ(FlagsOfText(o, "cmp.l d6,d7"), c.want) << c.sub;
  }
  // A computed call may go anywhere.
  Out o = Translate("Main: cmp.l d6,d7\n jsr (a0)\n moveq #0,d1\n bra Main\n");
  EXPECT_EQ(FlagsOfText(o, "cmp.l d6,d7"), NVCZ);
}

// Liveness inside a routine: along branches and loops, into data and host calls.
TEST(Analysis, FlagsFollowEveryPathInARoutine) {
  struct {
    const char* program;
    unsigned want;  // of `cmp.l d6,d7`
  } cases[] = {
      {"Main: cmp.l d6,d7\n bra .a\n.a: moveq #0,d0\n bra Main\n", WNONE},
      {"Main: cmp.l d6,d7\n bra .a\n.a: bne Main\n bra Main\n", NVCZ},
      {"Main: cmp.l d6,d7\n movea.l d0,a0\n dbra d0,.l\n.l: bra Main\n", NVCZ},
      {"Main: cmp.l d6,d7\n bra .b\n.a: bcs Main\n.b: btst #0,d0\n bra .a\n", WNVC},
      {"Main: cmp.l d6,d7\n hcall #31\n moveq #0,d0\n bra Main\n", NVCZ},  // the host may read them
      {"Main: cmp.l d6,d7\n bra *\n", WNONE},
      {"Main: cmp.l d6,d7\n rte\n", WNONE},  // rte restores them
      {"Main: cmp.l d6,d7\n jmp (a0)\n", NVCZ},
  };
  for (auto& c : cases) {
    Out o = Translate(c.program);
    ASSERT_FALSE(o.diags.failed()) << c.program;
    EXPECT_EQ(FlagsOfText(o, "cmp.l d6,d7"), c.want) << c.program;
  }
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
  // The lines count from the routine's first, which its place holds.
  for (int line = 1; line <= 4; line++)
    EXPECT_EQ(Count(m, "M68K_LINE(" + std::to_string(line - 1) + ");"), 1u) << line;
  EXPECT_NE(m.find("Place_t_0 = {0x1cu, 1};"), std::string::npos) << m;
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
  EXPECT_EQ(Count(o.gen.native.main, "void __F"), 2u);
}

TEST(LineCode, InlineOperationsAndControlFlowHaveNoBody) {
  Out o = Translate(
      " lea 4(a0),a1\n movea.w d0,a2\n addq.l #4,a7\n pea 2(a6)\n suba.l a1,a0\n nop\n"
      " jsr (a0)\n jmp 6(a5)\n bra *\n");
  ASSERT_FALSE(o.diags.failed());
  EXPECT_EQ(o.gen.native.bodies, 0);
  EXPECT_NE(o.gen.native.main.find("Machine_Halted();"), std::string::npos);
  EXPECT_NE(o.gen.native.main.find("M68K_JUMP((Regs[A5] + 0x6u), Routine_t_0);"), std::string::npos)
      << o.gen.native.main;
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
  const std::string& b = m;
  EXPECT_NE(m.find("uint32_t Routine_Loop(unsigned entry, unsigned depth) {"), std::string::npos) << m;
  EXPECT_NE(m.find(" L_Loop:\n  // moveq #31,d0\n  M68K_LINE(0);\n"), std::string::npos) << m;
  EXPECT_NE(m.find("  // dbra d0,Loop\n  M68K_LINE(2);\n"), std::string::npos);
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

// ------------------------------------------------------------------ routines

// The routine of the instruction on a source line, and its name.
const xlat::Routine* RoutineOfLine(const Out& o, int line) {
  for (size_t i = 0; i < o.prog.stmts.size(); i++)
    if (o.prog.stmts[i].line == line && o.an.routineOf[i] >= 0) return &o.an.routines[size_t(o.an.routineOf[i])];
  ADD_FAILURE() << "no instruction on line " << line;
  return nullptr;
}
xlat::Route RouteOfLine(const Out& o, int line) {
  for (size_t i = 0; i < o.prog.stmts.size(); i++)
    if (o.prog.stmts[i].line == line && o.prog.stmts[i].kind == xlat::Kind::Instr) return o.an.route[i];
  ADD_FAILURE() << "no instruction on line " << line;
  return xlat::Route::None;
}
std::vector<std::string> RoutineNames(const Out& o) {
  std::vector<std::string> n;
  for (const xlat::Routine& r : o.an.routines) n.push_back(r.name);
  return n;
}

// Each way of starting a routine, and each way of not starting one.
TEST(Routines, StartAtCallsTablesAndNamedCodeThatNothingFallsInto) {
  Out o = Translate(
      "Main: bsr Called\n"            // 1  the program's entry
      " lea Handler,a0\n"             // 2  names code: an entry
      " jsr Fallen\n"                 // 3
      " move.w .t(pc,d0.w),d0\n"      // 4
      " jmp .t(pc,d0.w)\n"            // 5  computed
      ".t: dc.w .h0-.t,.h1-.t\n"      // 6  label differences name .h0 and .h1
      ".h0: moveq #0,d0\n"            // 7  after data: a routine
      " bra .join\n"                  // 8  into the next routine: a tail transfer
      ".h1: moveq #1,d0\n"            // 9  after a bra: a routine
      ".join: rts\n"                  // 10 only branched to: the routine above's
      "Called: moveq #2,d1\n"         // 11 called
      " beq .skip\n"                  // 12 inside: a local branch
      " addq.l #1,d1\n"               // 13
      ".skip: moveq #3,d2\n"          // 14 only branched to
      "Fallen: addq.l #1,d2\n"        // 15 called and fallen into: an entry of Called
      " rts\n"                        // 16
      "Handler: rte\n"                // 17 named by an operand
      "Table: dc.l Far\n"             // 18 a table of addresses
      "Far: jmp Tail\n"               // 19 named by the table; a jump to Tail
      " nop\n"                        // 20 after a jump, unnamed: Far's
      "Tail: rts\n");                 // 21 jumped to, but fallen into: Far's
  ASSERT_FALSE(o.diags.failed());
  EXPECT_EQ(RoutineNames(o),
            (std::vector<std::string>{"Routine_Main", "Routine_Main_h0", "Routine_Main_h1", "Routine_Called",
                                      "Routine_Handler", "Routine_Far"}));
  EXPECT_EQ(RoutineOfLine(o, 10)->name, "Routine_Main_h1");
  EXPECT_EQ(RoutineOfLine(o, 14)->name, "Routine_Called");
  EXPECT_EQ(RoutineOfLine(o, 15)->name, "Routine_Called");
  EXPECT_EQ(RoutineOfLine(o, 21)->name, "Routine_Far");
  // Every entry of a routine is a label, its start first.
  const xlat::Routine& called = *RoutineOfLine(o, 11);
  ASSERT_GE(called.entries.size(), 3u);
  EXPECT_EQ(called.entries[0], called.start);
  EXPECT_EQ(called.entries, std::vector<uint32_t>(o.an.labels.lower_bound(called.start),
                                                  o.an.labels.lower_bound(called.limit)));
  struct {
    int line;
    xlat::Route route;
  } routes[] = {
      {1, xlat::Route::Call},  {3, xlat::Route::Call},   {5, xlat::Route::Table},
      {8, xlat::Route::Tail},  {10, xlat::Route::Return}, {12, xlat::Route::Local},
      {17, xlat::Route::ExceptionReturn}, {19, xlat::Route::Local},
  };
  for (auto& r : routes) EXPECT_EQ(int(RouteOfLine(o, r.line)), int(r.route)) << "line " << r.line;
  // The call into a label that is fallen into enters Called's function at that label.
  const std::string& m = o.gen.native.main;
  EXPECT_NE(m.find("M68K_CALL(Routine_Called, " + std::to_string(o.an.EntryIndex(3, o.prog.symbols["Fallen"].val.v))),
            std::string::npos)
      << m;
  // The fall-through into Fallen stays in the function: no transfer is written for it.
  size_t from = m.find("uint32_t Routine_Called(unsigned entry, unsigned depth) {"), fallen = m.find(" L_Fallen:");
  ASSERT_LT(from, fallen);
  EXPECT_EQ(m.substr(from, fallen - from).find("M68K_GO"), std::string::npos);
}

TEST(Routines, CallsKnowTheirReturnSites) {
  Out o = Translate(
      "A: bsr B\n"      // 1
      " tst.w d0\n"     // 2  the return site
      " jsr (a0)\n"     // 3  computed
      " bsr B\n"        // 4
      " rts\n"          // 5
      "B: moveq #1,d0\n"
      " rts\n");
  ASSERT_FALSE(o.diags.failed());
  ASSERT_EQ(o.an.calls.size(), 3u);
  const xlat::Routine& b = *RoutineOfLine(o, 6);
  EXPECT_EQ(b.callers, (std::vector<int>{0, 2}));
  ASSERT_EQ(b.returns.size(), 1u);
  EXPECT_EQ(o.prog.stmts[b.returns[0]].line, 7);
  for (const xlat::CallSite& c : o.an.calls) {
    EXPECT_EQ(o.prog.stmts[c.returnStmt].addr, c.returnAddr);
    EXPECT_EQ(c.returnAddr, o.prog.stmts[c.stmt].addr + o.prog.stmts[c.stmt].len);
  }
  EXPECT_EQ(o.prog.stmts[o.an.calls[0].returnStmt].line, 2);
  EXPECT_EQ(o.an.calls[0].callee, 1);
  EXPECT_EQ(o.an.calls[1].callee, -1);  // through the table
  EXPECT_EQ(int(o.an.route[o.an.calls[1].stmt]), int(xlat::Route::Table));
}

// A run of statements from one file is never shared by two routines' code, and the code
// of a file that nothing calls still starts its own routine.
TEST(Routines, EveryFileStartsARoutine) {
  std::string dir = std::filesystem::temp_directory_path() / ("xlat-runs-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/main.s") << "Start: moveq #1,d0\n include \"b.s\"\n rts\n";
  std::ofstream(dir + "/b.s") << " addq.l #1,d0\n";
  Out o;
  o.prog.src = xlat::Preprocess(dir + "/main.s", {}, o.diags, nullptr);
  xlat::Assemble(o.prog, xlat::AsmOptions{}, o.diags);
  xlat::GenOptions g;
  g.units = {{dir + "/b.s", "b"}};
  ASSERT_TRUE(xlat::Analyze(o.prog, false, o.an, o.diags, g.units));
  xlat::Translate(o.prog, g, o.gen, o.diags);
  std::filesystem::remove_all(dir);
  ASSERT_FALSE(o.diags.failed());
  // Unnamed code is named after its file and its place there.
  EXPECT_EQ(RoutineNames(o), (std::vector<std::string>{"Routine_Start", "Routine_b_0", "Routine_main_0"}));
  // Each falls on into the next through a transfer, at the end of its own run.
  ASSERT_EQ(o.gen.native.units.size(), 1u);
  EXPECT_NE(o.gen.native.main.find("M68K_GO(Routine_b_0, 0, at + 0x2u);"), std::string::npos)
      << o.gen.native.main;
  EXPECT_NE(o.gen.native.units[0].second.find("M68K_GO(Routine_main_0, 0, at + 0x2u);"), std::string::npos)
      << o.gen.native.units[0].second;
}

// ------------------------------------------------------------------ units

// A program of 40 source files, each instruction with its own code, each file using a table
// after the code (whose address moves with any insertion) and calling the routine of the
// file before. Returns the main file's path.
std::string WriteRoutines(const std::string& dir, int insertAt, const char* insert = " addi.l #999999,d1\n") {
  std::filesystem::create_directories(dir);
  std::ofstream main(dir + "/main.s");
  for (int r = 0; r < 40; r++) {
    std::string name = "r" + std::to_string(r) + ".s";
    main << " include \"" << name << "\"\n";
    std::ofstream f(dir + "/" + name);
    f << "Routine" << r << ":\n";
    f << " move.w Table+" << 2 * r << ",d" << r % 8 << "\n";
    f << " move.l #Table+" << 2 * r << ",Table\n";
    if (r > 0) f << " bsr Routine" << r - 1 << "\n";
    for (int i = 0; i < 200; i++) {
      f << " addi.l #" << r * 1000 + i << ",d" << i % 8 << "\n";
      if (r == insertAt && i == 100) f << insert;
    }
    f << ".loop: dbra d0,.loop\n rts\n";
  }
  main << "Table: dcb.w 40,0\n";
  return dir + "/main.s";
}

Out TranslateFile(const std::string& dir, const std::string& path) {
  Out o;
  o.prog.src = xlat::Preprocess(path, {}, o.diags, nullptr);
  xlat::AsmOptions opt;
  if (!o.diags.failed()) xlat::Assemble(o.prog, opt, o.diags);
  xlat::GenOptions g;
  for (int r = 0; r < 40; r++) g.units[dir + "/r" + std::to_string(r) + ".s"] = "r" + std::to_string(r);
  if (!o.diags.failed()) xlat::Translate(o.prog, g, o.gen, o.diags);
  return o;
}

// The units that differ between two translations.
std::vector<std::string> Differing(const Out& a, const Out& b) {
  std::vector<std::string> d;
  EXPECT_EQ(a.gen.native.units.size(), b.gen.native.units.size());
  for (size_t k = 0; k < a.gen.native.units.size() && k < b.gen.native.units.size(); k++)
    if (a.gen.native.units[k] != b.gen.native.units[k]) d.push_back(a.gen.native.units[k].first);
  return d;
}

TEST(Units, AnEditChangesItsOwnFilesUnitAndNoOther) {
  std::string dir = std::filesystem::temp_directory_path() / ("xlat-units-" + std::to_string(getpid()));
  struct {
    const char* what;
    int at;
    const char* insert;
  } edits[] = {
      {"an instruction", 17, " addi.l #999999,d1\n"},
      {"an instruction in the first file", 0, " addi.l #999999,d1\n"},
      {"a label", 17, ".new: addi.l #999999,d1\n"},
      {"a routine", 17, " rts\nRoutineNew: addi.l #999999,d1\n"},
  };
  Out a = TranslateFile(dir + "/a", WriteRoutines(dir + "/a", -1));
  ASSERT_FALSE(a.diags.failed());
  ASSERT_EQ(a.gen.native.units.size(), 40u);
  for (auto& e : edits) {
    std::string d = dir + "/" + std::to_string(&e - edits);
    Out b = TranslateFile(d, WriteRoutines(d, e.at, e.insert));
    ASSERT_FALSE(b.diags.failed()) << e.what;
    EXPECT_EQ(Differing(a, b), (std::vector<std::string>{"r" + std::to_string(e.at)})) << e.what;
    EXPECT_NE(a.gen.native.main, b.gen.native.main) << e.what;  // the places and the table
  }
  // A comment changes nothing at all.
  Out c = TranslateFile(dir + "/c", WriteRoutines(dir + "/c", 17, "; a comment\n"));
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(Differing(a, c).empty());
  EXPECT_EQ(a.gen.native.main, c.gen.native.main);
  // The table's users share one body each in their unit: the address is the body's argument.
  const std::string& r5 = a.gen.native.units[size_t(std::find_if(a.gen.native.units.begin(), a.gen.native.units.end(),
                                                                 [](auto& u) { return u.first == "r5"; }) -
                                                    a.gen.native.units.begin())]
                              .second;
  EXPECT_NE(r5.find("(Addr_Table + 0xau);"), std::string::npos) << r5.substr(0, 3000);
  EXPECT_NE(r5.find("M68K_CALL(Routine_Routine4, 0, Addr_Routine4, at + "), std::string::npos);
  EXPECT_EQ(r5.find("0x1c"), std::string::npos);  // no address of the program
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
