// The assembler: encodings, directives, layout and its error reports.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "xlat.h"

namespace {

struct Result {
  xlat::Program prog;
  xlat::Diagnostics diags;
};

Result Assemble(const std::string& text, uint32_t origin = 0x1c) {
  Result r;
  r.prog.src = xlat::PreprocessText(text, "t.s", r.diags);
  xlat::AsmOptions opt;
  opt.origin = origin;
  if (!r.diags.failed()) xlat::Assemble(r.prog, opt, r.diags);
  return r;
}

std::string HexBytes(const std::vector<uint8_t>& b) {
  std::string s;
  char buf[4];
  for (uint8_t c : b) {
    snprintf(buf, sizeof buf, "%02x", c);
    s += buf;
  }
  return s;
}

std::string Errors(const Result& r) {
  std::string s;
  for (auto& d : r.diags.errors()) s += d.file + ":" + std::to_string(d.line) + ": " + d.msg + "\n";
  return s;
}

TEST(Encode, InstructionForms) {
  struct {
    const char* src;
    const char* hex;
  } cases[] = {
      {"move.w (a0),d0", "3010"},
      {"moveq #-1,d0", "70ff"},
      {"movem.l d0-d7/a0-a6,-(sp)", "48e7fffe"},
      {"movem.l (sp)+,d0-7/a0-6", "4cdf7fff"},
      {"movem.w d0,(a1)", "48910001"},
      {"link a6,#-220", "4e56ff24"},
      {"unlk a6", "4e5e"},
      {"clr.l d0", "4280"},
      {"cmp.w (a0)+,d0", "b058"},
      {"cmpm.b (a1)+,(a0)+", "b109"},
      {"eor.w d1,d2", "b342"},
      {"tst.b d0", "4a00"},
      {"addq.w #8,a0", "5048"},
      {"subq.l #8,d1", "5181"},
      {"and.w #1,d0", "c07c0001"},
      {"andi.w #3,d0", "02400003"},
      {"ori.b #$12,(a0)", "00100012"},
      {"cmpi.l #5,d0", "0c8000000005"},
      {"exg a0,d1", "c388"},
      {"exg d1,a0", "c388"},
      {"exg d0,d1", "c141"},
      {"exg a0,a1", "c149"},
      {"cmpa.l d0,a0", "b1c0"},
      {"adda.l #100,a0", "d1fc00000064"},
      {"suba.w d1,a7", "9ec1"},
      {"btst #3,d0", "08000003"},
      {"bset d1,(a0)", "03d0"},
      {"bclr #7,$100.w", "08b800070100"},
      {"lsl.w (a0)", "e3d0"},
      {"asl.w #1,d1", "e341"},
      {"lsr.l d2,d3", "e4ab"},
      {"roxl.l #3,d3", "e793"},
      {"ror.b #8,d0", "e018"},
      {"move.w $10.w,d0", "30380010"},
      {"move.w $10,d0", "30380010"},
      {"move.w $12345,d0", "303900012345"},
      {"move.w ($ffff8000).w,d0", "30388000"},
      {"lea 4(a0),a1", "43e80004"},
      {"lea (4,a0),a1", "43e80004"},
      {"move.w 2(a0,d1.w),d2", "34301002"},
      {"move.l -2(a0,a1.l),d2", "243098fe"},
      {"move.w (a0,d1),d2", "34301000"},
      {"jsr 6*31(a5)", "4ead00ba"},
      {"jmp (a0)", "4ed0"},
      {"pea 14494(a6)", "486e389e"},
      {"divu #7,d3", "86fc0007"},
      {"divs.w d1,d0", "81c1"},
      {"muls d1,d0", "c1c1"},
      {"mulu.w (a0),d1", "c2d0"},
      {"swap d0", "4840"},
      {"ext.l d1", "48c1"},
      {"ext.w d1", "4881"},
      {"neg.l d0", "4480"},
      {"not.b (a0)", "4610"},
      {"negx.l d1", "4081"},
      {"addx.l d1,d0", "d181"},
      {"subx.l -(a1),-(a0)", "9189"},
      {"seq d5", "57c5"},
      {"sgt $100.w", "5ef80100"},
      {"move.b d0,-(a7)", "1f00"},
      {"move.l #$12345678,d1", "223c12345678"},
      {"move.b #-1,d0", "103c00ff"},
      {"add.b #200,d0", "d03c00c8"},
      {"addi.b #200,d0", "060000c8"},
      {"nop", "4e71"},
      {"rts", "4e75"},
      {"rte", "4e73"},
      {"hcall 18", "a0000012"},
      {"dbf d0,*", "51c8fffe"},
      {"dbra d7,*", "51cffffe"},
      {"bra *+4", "6002"},
      {"bne.w *+4", "66000002"},
      {"bsr.s *+6", "6104"},
      {"bhs *+4", "6402"},
      {"blo *+4", "6502"},
  };
  for (auto& c : cases) {
    Result r = Assemble(std::string(" ") + c.src + "\n", 0x1000);
    ASSERT_FALSE(r.diags.failed()) << c.src << "\n" << Errors(r);
    EXPECT_EQ(HexBytes(r.prog.image), c.hex) << c.src;
  }
}

TEST(Encode, PcRelativeOperandsNameTheirTarget) {
  Result r = Assemble(" lea tab(pc),a0\n move.w tab(pc,d0.w),d1\n jmp tab(pc)\ntab: dc.w 1\n", 0x1000);
  ASSERT_FALSE(r.diags.failed()) << Errors(r);
  // tab = 0x100c; the displacements count from each extension word.
  EXPECT_EQ(HexBytes(r.prog.image), "41fa000a323b0006" "4efa0002" "0001");
}

// The machine adds a pc-relative displacement modulo 2^32: a target above $ffff8000 is a
// short step back from an instruction near address 0.
TEST(Encode, PcRelativeTargetsWrapAroundTheAddressSpace) {
  Result r = Assemble(" lea $fffff6f0(pc),a0\n move.w $fffffff0(pc,d0.w),d1\n lea -$910(pc),a0\n", 0x1c);
  ASSERT_FALSE(r.diags.failed()) << Errors(r);
  // Extension words at 0x1e, 0x22, 0x26: 0x1e - 2350 = -0x910, 0x22 - 50 = -0x10, 0x26 - 2358 = -0x910.
  EXPECT_EQ(HexBytes(r.prog.image), "41faf6d2" "323b00ce" "41faf6ca");
  for (const char* far : {" lea $ffff0000(pc),a0\n", " lea $80000000(pc),a0\n", " lea $100000000(pc),a0\n",
                          " move.w $ffffff00(pc,d0.w),d1\n"}) {
    Result e = Assemble(far, 0x1000);
    ASSERT_TRUE(e.diags.failed()) << far;
    EXPECT_NE(e.diags.errors()[0].msg.find("pc-relative"), std::string::npos) << e.diags.errors()[0].msg;
  }
}

TEST(Layout, BranchSizesAreChosenAndGrow) {
  std::string src = " bra near\n dcb.b 100,0\nnear: bra far\n dcb.b 200,0\nfar: rts\n";
  Result r = Assemble(src, 0);
  ASSERT_FALSE(r.diags.failed()) << Errors(r);
  EXPECT_EQ(r.prog.symbols["near"].val.v, 102);       // short branch
  EXPECT_EQ(r.prog.symbols["far"].val.v, 102 + 204);  // word branch
  // A short branch that the source sized keeps its two bytes on every pass, so a forward target
  // first seen out of reach still settles where it belongs.
  Result s = Assemble(" dcb.b 200,0\n beq.s n\n nop\nn: rts\n", 0);
  ASSERT_FALSE(s.diags.failed()) << Errors(s);
  EXPECT_EQ(s.prog.symbols["n"].val.v, 204);
  EXPECT_EQ(HexBytes(s.prog.image).substr(400), "67024e714e75");
  // A branch to the next instruction needs the word form.
  Result n = Assemble(" bra next\nnext: rts\n", 0);
  EXPECT_EQ(HexBytes(n.prog.image), "600000024e75");
  // An unsized bra or bsr past a word's reach becomes jmp or jsr to the address (relocated);
  // one the source sized, and a conditional branch, are refused there.
  Result f = Assemble(" bsr far\n bra far\n dcb.b 40000,0\nfar: rts\n", 0x1000);
  ASSERT_FALSE(f.diags.failed()) << Errors(f);
  EXPECT_EQ(f.prog.symbols["far"].val.v, 0x1000 + 12 + 40000);
  EXPECT_EQ(HexBytes(f.prog.image).substr(0, 24), "4eb90000ac4c" "4ef90000ac4c");
  EXPECT_EQ(f.prog.relocs, (std::vector<uint32_t>{0x1002, 0x1008}));
  for (const char* sized : {" bsr.w far\n dcb.b 40000,0\nfar: rts\n", " beq far\n dcb.b 40000,0\nfar: rts\n"}) {
    Result e = Assemble(sized, 0x1000);
    ASSERT_TRUE(e.diags.failed()) << sized;
    EXPECT_EQ(e.diags.errors()[0].msg, "branch out of range") << sized;
  }
}

TEST(Layout, ForwardReferencesSettle) {
  Result r = Assemble(" move.w Value,d0\n lea Later,a0\nValue equ $100\nLater: rts\n", 0x1000);
  ASSERT_FALSE(r.diags.failed()) << Errors(r);
  // An unsized constant known only later stays long; the label is an image address.
  EXPECT_EQ(HexBytes(r.prog.image), "303900000100" "41f90000100c" "4e75");
  EXPECT_EQ(r.prog.relocs, (std::vector<uint32_t>{0x1008}));
}

TEST(Directives, DataSpaceAlignAndOrg) {
  Result r = Assemble(
      "a: dc.b \"AB\",0\n even\n dc.w 1,-2\n dc.l b-a\n ds.w 2\n dcb.w 2,$1234\n org $40\nb: dc.b 'x'\n",
      0x20);
  ASSERT_FALSE(r.diags.failed()) << Errors(r);
  EXPECT_EQ(HexBytes(r.prog.image), "41420000" "0001fffe" "00000020" "00000000" "12341234" "000000000000000000000000" "78");
}

TEST(Directives, EquSetMacroReptIf) {
  Result r = Assemble(
      "Size equ 3\n"
      "Twice macro\n"
      " move.w #\\1,d\\2\n"
      ".x\\@: dbf d0,.x\\@\n"
      " endm\n"
      "Start: Twice 5,1\n"
      " Twice 6,2\n"
      "i set 0\n"
      " rept Size\n"
      " dc.b i\n"
      "i set i+1\n"
      " endr\n"
      " if Size>2\n"
      " dc.b $aa\n"
      " else\n"
      " dc.b $bb\n"
      " endif\n",
      0);
  ASSERT_FALSE(r.diags.failed()) << Errors(r);
  EXPECT_EQ(HexBytes(r.prog.image), "323c000551c8fffe" "343c000651c8fffe" "000102aa");
}

// Blank and comment-only lines do not count, in a file and in a macro's body, so that adding
// one moves no line number of the flattened source (nor the native code that stores them).
TEST(Directives, OnlyStatementLinesCount) {
  xlat::Diagnostics d;
  const std::string body = " nop ; the first\n";
  const auto plain = xlat::PreprocessText(body + " rts\n", "t.s", d);
  const auto commented = xlat::PreprocessText(
      "; a comment\n\n" + body + "   ; another\n\t\n rts\n", "t.s", d);
  ASSERT_FALSE(d.failed());
  ASSERT_EQ(commented.size(), plain.size());
  for (size_t i = 0; i < plain.size(); i++) EXPECT_EQ(commented[i].text, plain[i].text);
  EXPECT_EQ(commented[1].fileLine, 6) << "each line still knows where it stands in its file";
  const auto macro = xlat::PreprocessText("M macro\n ; inside\n\n nop\n endm\nL: M\n", "t.s", d);
  ASSERT_FALSE(d.failed());
  ASSERT_EQ(macro.size(), 3u) << "the call (kept as a comment), its label and one statement";
  EXPECT_TRUE(macro[0].comment);
  EXPECT_EQ(macro[2].text, " nop");
}

TEST(Directives, LocalLabelsBelongToTheirLabel) {
  Result r = Assemble("A: bra .l\n.l: rts\nB: bra .l\n.l: rts\n", 0);
  ASSERT_FALSE(r.diags.failed()) << Errors(r);
  EXPECT_EQ(r.prog.symbols["A.l"].val.v, 4);
  EXPECT_EQ(r.prog.symbols["B.l"].val.v, 10);
}

// Assembles t.s (and u.s, when given) from a directory of their own, as xlat reads them.
Result AssembleFiles(const std::string& t, const std::string& u, uint32_t origin) {
  std::string dir = testing::TempDir() + "xlat-bad-XXXXXX";
  EXPECT_NE(mkdtemp(dir.data()), nullptr);
  std::ofstream(dir + "/t.s", std::ios::binary) << t;
  if (!u.empty()) std::ofstream(dir + "/u.s", std::ios::binary) << u;
  Result r;
  r.prog.src = xlat::Preprocess(dir + "/t.s", {}, r.diags, nullptr);
  xlat::AsmOptions opt;
  opt.origin = origin;
  if (!r.diags.failed()) xlat::Assemble(r.prog, opt, r.diags);
  std::filesystem::remove_all(dir);
  return r;
}

// The bad sources: each fault is one error, at its line, saying what is wrong. The later rows
// are inputs that once crashed the tool, overflowed its stack, wrapped a value or grew its
// memory without end.
TEST(Errors, OneLinePerFaultWithFileAndLine) {
  const std::string parens = std::string(2000, '(') + "1" + std::string(2000, ')');
  struct {
    std::string src;
    int line;
    std::string msg;
    std::string u = "";        // u.s beside t.s
    std::string file = "t.s";  // where the error stands
  } cases[] = {
      {" foo d0\n", 1, "unknown instruction or directive 'foo'"},
      {" rts\n move.l d0\n", 2, "operands or size not allowed"},
      {" moveq #200,d0\n", 1, "moveq value"},
      {" bra.s far\n dcb.b 300,0\nfar: rts\n", 1, "short branch out of range"},
      {" move.w nowhere,d0\n", 1, "undefined symbol"},
      {"a: rts\na: rts\n", 2, "defined twice"},
      {" rept 2\na: rts\n endr\n", 2, "defined twice"},
      {" dc.l 0,0,0,0\n org $10\n", 2, "lies below"},
      {" dc.b 300\n", 1, "value out of range"},
      {" move.l (a0,d0.q),d1\n", 1, "bad index register"},
      {" lea (a0)+,a1\n", 1, "operands or size not allowed"},
      {" addq.l #9,d0\n", 1, "quick value"},
      {" lsl.w #9,d0\n", 1, "shift count"},
      {" rts\n rept 3\n rts\n", 2, "missing endr"},
      {" if nosuch\n endif\n", 1, "constant known here"},
      {" macro\n endm\n", 1, "macro without a name"},
      {" move.w 40000(a0),d0\n", 1, "displacement out of range"},
      {" move.w $12345.w,d0\n", 1, "absolute short address out of range"},
      {" move.l d0,d1,d2\n", 1, "too many operands"},
      {" dc.w 1+\n", 1, "missing operand"},
      {" move.b a0,d0\n", 1, "operands or size not allowed"},
      {" hcall 81\n", 1, "host-call slot"},
      // dcb without its two operands is dropped, not laid out.
      {" dcb.w 5\n rts\n", 1, "dcb takes a count and a value"},
      {" dcb.w\n", 1, "dcb takes a count and a value"},
      // Nesting that would overflow the stack.
      {" dc.w " + parens + "\n", 1, "expression nested deeper than 256 levels"},
      {" dc.w " + std::string(50000, '-') + "1\n", 1, "expression nested deeper than 256 levels"},
      // Values beyond 64 bits.
      {" dc.l (1<<63)/-1\n", 1, "64-bit overflow in (1<<63)/-1"},
      {" dc.l (1<<63)%-1\n", 1, "64-bit overflow in (1<<63)%-1"},
      {" dc.l $10000000000000001\n", 1, "number does not fit in 64 bits: $10000000000000001"},
      {" dc.l 18446744073709551617\n", 1, "number does not fit in 64 bits: 18446744073709551617"},
      {" dc.l -(-$7fffffffffffffff-1)\n", 1, "64-bit overflow"},
      {" dc.l $100000000*$100000000\n", 1, "64-bit overflow"},
      {" dc.l $7fffffffffffffff+1\n", 1, "64-bit overflow"},
      {" if (1<<63)/-1\n endif\n", 1, "64-bit overflow"},
      // Expansion without end: depth, lines and text.
      {" macro twice\n twice\n twice\n endm\n twice\n", 5, "macro twice nests deeper than 64 levels"},
      {" rept 100000\n rept 100000\n nop\n endr\n endr\n", 2, "rept expands the program past 2000000 lines"},
      {" rept 100000\n rept 100000\n endr\n endr\n", 2, "rept expands the program past 2000000 lines"},
      {" include \"t.s\"\n include \"t.s\"\n", 1, "include \"t.s\" nests deeper than 64 levels"},
      {" macro m\n include \"u.s\"\n endm\n m\n", 1, "nests deeper than 64 levels", " m\n m\n", "u.s"},
      {" macro g\n g \\1\\1\\1\\1\n endm\n g x\n", 4, "macro g expands the program past 64 MiB of text"},
      // Addresses outside the memory, never cut to 32 bits.
      {" rts\n org $ffffffff\n", 2, "org $ffffffff lies beyond the end of the memory at $110000"},
      {" rts\n org $100000010\n rts\n", 2, "org $100000010 lies beyond the end of the memory"},
      {" ds.l $7ffffff\n rts\n", 1, "space of 134217727 x 4 bytes passes the end of the memory"},
      {" rept 100000\n ds.b 60000\n endr\n", 2, "space of 60000 x 1 bytes passes the end of the memory"},
      {" ds.b $10eff0\n dc.l 1,2,3,4,5\n rts\n", 2, "the program passes the end of the memory at $110000"},
  };
  for (auto& c : cases) {
    const std::string shown = c.src.substr(0, 60);
    Result r = AssembleFiles(c.src, c.u, 0x1000);
    ASSERT_EQ(r.diags.errors().size(), 1u) << shown << "\n" << Errors(r);
    const auto& e = r.diags.errors()[0];
    EXPECT_EQ(std::filesystem::path(e.file).filename(), c.file) << shown;
    EXPECT_EQ(e.line, c.line) << shown << Errors(r);
    EXPECT_NE(e.msg.find(c.msg), std::string::npos) << shown << " gave: " << e.msg;
  }
  // Every fault is reported, not only the first.
  Result r = Assemble(" foo\n bar\n rts\n baz\n", 0);
  EXPECT_EQ(r.diags.errors().size(), 3u);
}

// The bounds leave room for a program far larger than the game: a million lines expand.
TEST(Errors, TheExpansionBoundsLeaveRoom) {
  xlat::Diagnostics d;
  std::vector<xlat::SrcLine> src =
      xlat::PreprocessText(" rept 1000\n rept 1000\n nop\n endr\n endr\n", "t.s", d);
  EXPECT_FALSE(d.failed());
  EXPECT_EQ(src.size(), 1000000u);
  Result r = Assemble(" dc.l $7fffffffffffffff-$7ffffffffffffff0, -$7fffffffffffffff-1+$7fffffffffffffff+$11\n"
                      " ds.b $110000-$1000-8\n", 0x1000);
  ASSERT_FALSE(r.diags.failed()) << Errors(r);
  EXPECT_EQ(r.prog.end, 0x110000u);
  EXPECT_EQ(r.prog.image[3], 0x0f);
  EXPECT_EQ(r.prog.image[7], 0x10);
}

TEST(Image, HeaderTextAndRelocationSteps) {
  Result q = Assemble(" rts\n rts\ns: dc.l s\n dcb.b 596,0\n dc.l s\n dc.l s\n", 0x1c);
  ASSERT_FALSE(q.diags.failed()) << Errors(q);
  std::vector<uint8_t> f = xlat::BuildImageFile(q.prog, q.diags);
  ASSERT_GE(f.size(), 28u + q.prog.image.size() + 4);
  EXPECT_EQ(f[0], 0x60);
  EXPECT_EQ(f[1], 0x1a);
  uint32_t text = uint32_t(f[2]) << 24 | f[3] << 16 | f[4] << 8 | f[5];
  EXPECT_EQ(text, q.prog.image.size());
  std::vector<uint8_t> rl(f.begin() + 28 + long(text), f.end());
  // Fix-ups at 0x20, +600, +4: the first as its offset from the text, then 600 as
  // 254 + 254 + 92, then 4, then the end byte.
  std::vector<uint8_t> want = {0, 0, 0, 4, 1, 1, 92, 4, 0};
  rl.resize(want.size());
  EXPECT_EQ(rl, want);
  // A fix-up at the very first byte of the text cannot be written: its offset 0 means none.
  Result r = Assemble("; first\nx equ 1\ns: dc.l s\n", 0x1c);
  EXPECT_TRUE(xlat::BuildImageFile(r.prog, r.diags).empty());
  ASSERT_EQ(r.diags.errors().size(), 1u);
  EXPECT_EQ(r.diags.errors()[0].file, "t.s");
  EXPECT_EQ(r.diags.errors()[0].line, 3);
}

}  // namespace

namespace {

// Mangled source never crashes the tool: each run ends with a result or with errors.
TEST(Robustness, MangledSourceGivesErrorsNotCrashes) {
  const std::string base =
      "Start: move.l #$1234,d0\n lea Table(pc),a0\n move.w 2(a0,d0.w),d1\n"
      " bsr Sub\n dbf d0,Start\n rts\nSub: movem.l d0-d7/a0-a6,-(a7)\n"
      " jsr 6*31(a5)\n movem.l (a7)+,d0-7/a0-6\n rts\nTable: dc.w Sub-Table,2\n"
      " dc.b \"text\",0\n even\nV equ 3\n rept V\n nop\n endr\n if V>1\n nop\n endif\n";
  const char junk[] = "()+-*/#$%,.;:'\"\\ad0x7(";
  uint32_t seed = 1;
  auto rnd = [&](uint32_t n) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 8) % n;
  };
  int failed = 0;
  for (int i = 0; i < 3000; i++) {
    std::string s = base;
    for (int k = 0, n = 1 + int(rnd(4)); k < n; k++) {
      size_t at = rnd(uint32_t(s.size()));
      switch (rnd(3)) {
        case 0: s.erase(at, 1 + rnd(3)); break;
        case 1: s.insert(at, 1, junk[rnd(sizeof junk - 1)]); break;
        default: s.insert(at, s.substr(rnd(uint32_t(s.size())), rnd(12))); break;
      }
    }
    Result r = Assemble(s, 0x1c);
    if (!r.diags.failed()) {
      xlat::GenOutput g;
      xlat::GenOptions opt;
      xlat::Translate(r.prog, opt, g, r.diags);
    }
    failed += r.diags.failed();
    for (const auto& e : r.diags.errors()) EXPECT_GT(e.line, 0) << e.msg;
  }
  EXPECT_GT(failed, 1000);  // most mangled sources are refused
}

}  // namespace
