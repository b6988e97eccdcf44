// The translator: the label set, the dispatcher, the line code and the flag omission.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "xlat.h"

namespace {

struct Out {
  xlat::Program prog;
  xlat::Diagnostics diags;
  xlat::GenOutput gen;
};

Out Translate(const std::string& text, bool allFlags = false) {
  Out o;
  o.prog.src = xlat::PreprocessText(text, "t.s", o.diags);
  xlat::AsmOptions opt;
  if (!o.diags.failed()) xlat::Assemble(o.prog, opt, o.diags);
  xlat::GenOptions g;
  g.allFlags = allFlags;
  if (!o.diags.failed()) xlat::Translate(o.prog, g, o.gen, o.diags);
  return o;
}

std::set<std::string> Labels(const std::string& code) {
  std::set<std::string> s;
  std::regex re("\n L([0-9a-f]+):");
  for (auto it = std::sregex_iterator(code.begin(), code.end(), re); it != std::sregex_iterator(); ++it)
    s.insert((*it)[1]);
  return s;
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

TEST(LabelSet, EveryOrigin) {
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
      " nop\n");                   // 3a
  ASSERT_FALSE(o.diags.failed());
  std::set<std::string> want = {"1c", "1e", "28", "2e", "32", "34", "36", "38"};
  EXPECT_EQ(Labels(o.gen.mainCpp), want);
}

TEST(LineCode, EveryLineStoresItsNumberAndBodiesAreNamedByTheirEnd) {
  Out o = Translate(" moveq #1,d0\n add.l d0,d1\n move.w (a0)+,2(a1)\n rts\n");
  ASSERT_FALSE(o.diags.failed());
  const std::string& m = o.gen.mainCpp;
  for (int line = 1; line <= 4; line++)
    EXPECT_NE(m.find("M68K_LINE(" + std::to_string(line) + ");"), std::string::npos) << line;
  // moveq at 1c (2 bytes), add.l at 1e (2), move.w at 20 (4): each body called once.
  for (const char* b : {"\n  __F1e();", "\n  __F20();", "\n  __F24();"}) {
    size_t at = m.find(b);
    ASSERT_NE(at, std::string::npos) << b;
    EXPECT_EQ(m.find(b, at + 1), std::string::npos) << b;
  }
  EXPECT_EQ(o.gen.bodies, 3);
}

TEST(LineCode, InlineOperationsAndControlFlowHaveNoBody) {
  Out o = Translate(
      " lea 4(a0),a1\n movea.w d0,a2\n addq.l #4,a7\n pea 2(a6)\n suba.l a1,a0\n nop\n"
      " jsr (a0)\n jmp 6(a5)\n bra *\n");
  ASSERT_FALSE(o.diags.failed());
  EXPECT_EQ(o.gen.bodies, 0);
  EXPECT_NE(o.gen.mainCpp.find("Machine_Halted();"), std::string::npos);
  EXPECT_NE(o.gen.mainCpp.find("dispatchTarget = (Regs[13] + 0x6u);"), std::string::npos);
}

// The flag groups a body computes, read off the template arguments it was given.
std::string Flags(const std::string& first, const std::string& second) {
  Out o = Translate(" " + first + "\n " + second + "\n rts\n");
  EXPECT_FALSE(o.diags.failed()) << first << " / " << second;
  std::smatch m;
  std::string body = o.gen.bodyCpp[0];
  std::regex re("<(?:8|16|32), ([0-9])>|<([0-9])>");
  if (!std::regex_search(body, m, re)) return "?";
  return m[1].matched ? m[1].str() : m[2].str();
}

TEST(FlagOmission, FollowsTheNextInstruction) {
  // 1 = X, 2 = N/V/C, 4 = Z.
  struct {
    const char* a;
    const char* b;
    const char* want;
  } cases[] = {
      {"tst.w d0", "cmp.l d1,d2", "0"},       // everything overwritten
      {"tst.w d0", "beq *", "6"},             // a branch reads
      {"tst.w d0", "movem.l d0,-(a7)", "6"},  // defines nothing
      {"tst.w d0", "movea.l d0,a0", "6"},     // inline: no flags, but the next may read
      {"tst.w d0", "btst #1,d1", "2"},        // bit test defines only Z
      {"tst.w d0", "addx.l d1,d2", "4"},      // addx reads Z
      {"add.l d0,d1", "addx.l d2,d3", "5"},   // X always; Z for addx
      {"add.l d0,d1", "move.l d1,d2", "1"},   // X always
      {"tst.w d0", "divu d1,d2", "4"},        // an overflowing divide keeps Z
      {"tst.w d0", "seq d1", "6"},            // scc reads
      {"tst.w d0", "rts", "6"},
  };
  for (auto& c : cases) EXPECT_EQ(Flags(c.a, c.b), c.want) << c.a << " / " << c.b;
}

TEST(FlagOmission, AllFlagsBuildComputesEverything) {
  Out o = Translate(" tst.w d0\n cmp.l d1,d2\n rts\n", true);
  EXPECT_NE(o.gen.bodyCpp[0].find("Logic<16, 6>"), std::string::npos);
}

TEST(Translate, TransfersToNonInstructionsAreErrors) {
  Out o = Translate(" bra Data\nData: dc.w 0\n");
  ASSERT_TRUE(o.diags.failed());
  EXPECT_NE(o.diags.errors()[0].msg.find("not the address of an instruction"), std::string::npos);
  EXPECT_EQ(o.diags.errors()[0].line, 1);
}

}  // namespace
