// 68000 disassembler: instruction texts, lengths and the dump's line format.
#include "host/disasm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace {

// The expected texts hold absolute targets worked out from this address, such as $1004 for 0x6602
// (the word after the opcode, $1002, plus 2), so moving it means recomputing them.
constexpr uint32_t BASE = 0x1000;

// One decode check: the words to store, the exact text expected and the bytes consumed. A rejected
// encoding still lists its extension words, because they are what makes it invalid.
struct Case {
  std::vector<uint16_t> words;  // placed at BASE
  // A tab parts the mnemonic from its operands; an instruction without operands has no tab.
  const char* text;
  // In bytes, opcode included. A word shown as dc.w counts 2 whatever follows it, so a dump
  // carries on with the very next word.
  int length;
};

// GoogleTest finds this by argument-dependent lookup when Check calls PrintToString, so it has to
// stay in the namespace of Case. Without it a failure would not show the opcode words legibly.
void PrintTo(const Case& c, std::ostream* os) {
  *os << "{";
  // std::hex stays set on the stream, which does no harm here as only strings are written after
  // the words.
  for (uint16_t w : c.words) *os << std::hex << "0x" << w << " ";
  *os << "} -> \"" << c.text << "\"";
}

class DisasmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears $f00 to $10ff, so tests that call Put directly find zeros after their words instead
    // of leftovers from an earlier test.
    std::memset(m68kram + BASE - 0x100, 0, 0x200);
    Disasm_SetReader(nullptr, nullptr, nullptr);
  }
  // Removes the readers a test installed, so code that runs later decodes from the image again.
  void TearDown() override { Disasm_SetReader(nullptr, nullptr, nullptr); }

  // Stores each word high byte first, as the 68000 reads it, whatever the host's byte order. There
  // is no range check: addr plus two bytes per word must stay inside m68kram.
  static void Put(uint32_t addr, const std::vector<uint16_t>& words) {
    for (uint16_t w : words) {
      m68kram[addr] = uint8_t(w >> 8);
      m68kram[addr + 1] = uint8_t(w);
      addr += 2;
    }
  }
  // Decodes one instruction and returns its text, with the byte count in *length. The return value
  // is built from a C string, so it relies on Disasm_One ending the text with a zero.
  static std::string One(uint32_t addr, int* length) {
    char buf[160];
    // Filling with a visible character keeps an unwritten buffer from passing as an empty string.
    std::memset(buf, 'X', sizeof buf);
    *length = Disasm_One(addr, buf, sizeof buf);
    return buf;
  }
  // dump_code prints instead of returning text, so its stdout is captured. The capture must be
  // closed by the matching Get call before another can begin.
  static std::string Dump(uint32_t start, uint32_t length) {
    testing::internal::CaptureStdout();
    dump_code(start, length);
    return testing::internal::GetCapturedStdout();
  }
  // Runs a table through Put and One at BASE. EXPECT rather than ASSERT lets the remaining rows
  // run after a mismatch, and the printed case tells which row failed.
  static void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      // Wipes the previous row's extension words, so a row that lists fewer words than the decoder
      // might read sees zeros. The 0x20 bytes exceed the longest row, four words.
      std::memset(m68kram + BASE, 0, 0x20);
      Put(BASE, c.words);
      int n = 0;
      std::string text = One(BASE, &n);
      EXPECT_EQ(text, c.text) << testing::PrintToString(c);
      EXPECT_EQ(n, c.length) << testing::PrintToString(c);
    }
  }
};

// One row or more for each main rule. The two movem rows give the same list from 0xFFFE and 0x7FFF
// because predecrement reverses the mask. In the last btst row the bit number comes first, so the
// displacement sits at $1004 and $1004 + $34 gives $1038.
TEST_F(DisasmTest, ListedExamples) {
  Check({
      {{0x4E75}, "rts", 2},
      {{0x2040}, "movea.l\td0,a0", 2},
      {{0x51C8, 0xFFFE}, "dbra\td0,$1000", 4},
      {{0x48E7, 0xFFFE}, "movem.l\td0-7/a0-6,-(a7)", 4},
      {{0x4CDF, 0x7FFF}, "movem.l\t(a7)+,d0-7/a0-6", 4},
      {{0x103C, 0x0112}, "move.b\t???#$12,d0", 4},
      {{0x003C, 0x0112}, "ori\t#$12,ccr", 4},
      {{0x31B0, 0x0000, 0x0100}, "dc.w\t$31b0", 2},
      {{0x6100, 0xFFFE}, "bsr.w\t$1000", 4},
      {{0x61FF}, "bsr.s\t$1001", 2},
      {{0x0108}, "dc.w\t$108", 2},
      {{0x4848}, "dc.w\t$4848", 2},
      {{0x7100}, "dc.w\t$7100", 2},
      {{0x013C, 0x0012}, "btst\td0,#$12", 4},
      {{0x083A, 0x0012, 0x0034}, "btst\t#$12,$1038(pc)", 6},
      {{0x0000, 0x0012}, "ori.b\t#$12,d0", 4},
  });
}

// Each line starts with \r\n, and one more \r\n ends the dump. The parentheses hold just the first
// word, without leading zeros; the extension word 0x0012 appears only through the operand, and the
// next address moves on by 4.
TEST_F(DisasmTest, DumpLineFormat) {
  Put(BASE, {0x0000, 0x0012, 0x4E75});
  EXPECT_EQ(Dump(BASE, 6), "\r\n$1000\t($0)\tori.b\t#$12,d0\r\n$1004\t($4e75)\trts\r\n");
}

// The length limits where an instruction may start, not where it ends.
TEST_F(DisasmTest, DumpPrintsLastInstructionWhole) {
  Put(BASE, {0x223C, 0x1234, 0x5678, 0x4E71});
  // Two bytes cover only the opcode, yet all six bytes of the move are decoded.
  EXPECT_EQ(Dump(BASE, 2), "\r\n$1000\t($223c)\tmove.l\t#$12345678,d1\r\n");
  // The nop starts at offset 6, below 7, so it is printed although its second byte lies past the
  // range.
  EXPECT_EQ(Dump(BASE, 7),
            "\r\n$1000\t($223c)\tmove.l\t#$12345678,d1\r\n$1006\t($4e71)\tnop\r\n");
  // With nothing to decode, the closing line break is still written.
  EXPECT_EQ(Dump(BASE, 0), "\r\n");
}

TEST_F(DisasmTest, DumpResumesAfterInvalidWord) {
  // The invalid move takes only its first word; its brief words decode next.
  Put(BASE, {0x31B0, 0x0000, 0x0100, 0xA000, 0xF123});
  // At $1002 the words 0x0000 0x0100 form an ori.b whose immediate is the low byte, 0; the high
  // byte 0x01 is dropped without a marker. It takes 4 bytes, so the next line is $1006.
  EXPECT_EQ(Dump(BASE, 10),
            "\r\n$1000\t($31b0)\tdc.w\t$31b0"
            "\r\n$1002\t($0)\tori.b\t#$0,d0"
            "\r\n$1006\t($a000)\tdc.w\t$a000"
            "\r\n$1008\t($f123)\tdc.w\t$f123\r\n");
}

// Bit 0 is d0 and bit 15 is a7. Neighbouring registers join into a range, but a range stops at d7:
// 0x0180 sets bits 7 and 8 and gives d7/a0. An empty mask leaves an empty list with the comma
// still in place.
TEST_F(DisasmTest, RegisterListNormalOrder) {
  struct {
    uint16_t mask;
    const char* list;
  } lists[] = {
      {0x0001, "d0"},        {0x0003, "d0-1"},         {0x00FF, "d0-7"},
      {0x0180, "d7/a0"},     {0x0380, "d7/a0-1"},      {0x01C0, "d6-7/a0"},
      {0xFFFF, "d0-7/a0-7"}, {0x8000, "a7"},           {0xC000, "a6-7"},
      {0x0505, "d0/d2/a0/a2"}, {0x8001, "d0/a7"},      {0x0000, ""},
  };
  for (const auto& l : lists) {
    Put(BASE, {0x48D0, l.mask});  // movem.l list,(a0)
    int n = 0;
    EXPECT_EQ(One(BASE, &n), std::string("movem.l\t") + l.list + ",(a0)") << std::hex << l.mask;
    EXPECT_EQ(n, 4);
    // Same mask in the load direction: the list moves behind the comma but keeps its bit order.
    // Both encodings are two words long, so this overwrites the store completely.
    Put(BASE, {0x4C98, l.mask});  // movem.w (a0)+,list
    EXPECT_EQ(One(BASE, &n), std::string("movem.w\t(a0)+,") + l.list) << std::hex << l.mask;
  }
}

// Here bit 0 is a7 and bit 15 is d0. Runs of set bits are listed from bit 0 upward, but each run
// is written lowest register first, data before address. So 0xC0C0 gives a0-1 (bits 6-7) before
// d0-1 (bits 14-15), while 0x01C0 is a single run, bits 6-8, and gives d7/a0-1.
TEST_F(DisasmTest, RegisterListPredecrementOrder) {
  struct {
    uint16_t mask;
    const char* list;
  } lists[] = {
      {0xC0C0, "a0-1/d0-1"},
      {0x5555, "a7/a5/a3/a1/d7/d5/d3/d1"},
      {0x0001, "a7"},
      {0x8000, "d0"},
      {0x00FF, "a0-7"},
      {0xFF00, "d0-7"},
      {0x0180, "d7/a0"},
      {0x0380, "d6-7/a0"},
      {0x01C0, "d7/a0-1"},
      {0xFFFF, "d0-7/a0-7"},
      {0xFFFE, "d0-7/a0-6"},
  };
  for (const auto& l : lists) {
    Put(BASE, {0x48A7, l.mask});  // movem.w list,-(a7)
    int n = 0;
    EXPECT_EQ(One(BASE, &n), std::string("movem.w\t") + l.list + ",-(a7)") << std::hex << l.mask;
    EXPECT_EQ(n, 4);
  }
}

// The mask comes before any address extension, so a pc-relative displacement sits at $1004: $1004
// + $10 is $1014. In the last two rows 0x0100 is rejected as a brief word but accepted as a mask,
// where it means a0.
TEST_F(DisasmTest, MovemAddressing) {
  Check({
      {{0x4890, 0x0003}, "movem.w\td0-1,(a0)", 4},
      {{0x48D8, 0x0003}, "dc.w\t$48d8", 2},  // no postincrement destination
      {{0x4CE0, 0x0003}, "dc.w\t$4ce0", 2},  // no predecrement source
      {{0x4C80, 0x0003}, "dc.w\t$4c80", 2},
      {{0x48F8, 0x0101, 0x1234}, "movem.l\td0/a0,$1234.w", 6},
      {{0x4CFA, 0x0001, 0x0010}, "movem.l\t$1014(pc),d0", 6},
      {{0x48FC, 0x0001, 0x0000}, "dc.w\t$48fc", 2},
      // The brief word follows the mask.
      {{0x48F0, 0x0001, 0x0100}, "dc.w\t$48f0", 2},
      {{0x48F0, 0x0100, 0x0000}, "movem.l\ta0,0(a0,d0.w)", 6},
  });
}

// Effective addresses as the source of move.w <ea>,d1.
TEST_F(DisasmTest, EffectiveAddressModes) {
  // Brief word: bit 15 picks a or d, bits 14-12 the register, bit 11 .l or .w, the low byte is a
  // signed displacement, and any of bits 10-8 makes it invalid. 0xA810 gives a2.l and 16.
  // Pc-relative operands print the resolved target, counted from the extension word: 0x98FC gives
  // $1002 - 4 = $ffe. Displacements print in signed decimal, absolute addresses in hex as encoded,
  // so $8000.w is not sign-extended.
  Check({
      {{0x3203}, "move.w\td3,d1", 2},
      {{0x320B}, "move.w\ta3,d1", 2},
      {{0x3213}, "move.w\t(a3),d1", 2},
      {{0x321B}, "move.w\t(a3)+,d1", 2},
      {{0x3223}, "move.w\t-(a3),d1", 2},
      {{0x322B, 0xFFFE}, "move.w\t-2(a3),d1", 4},
      {{0x322B, 0x7FFF}, "move.w\t32767(a3),d1", 4},
      {{0x322B, 0x8000}, "move.w\t-32768(a3),d1", 4},
      {{0x3233, 0x70FE}, "move.w\t-2(a3,d7.w),d1", 4},
      {{0x3233, 0xA810}, "move.w\t16(a3,a2.l),d1", 4},
      {{0x3233, 0x0080}, "move.w\t-128(a3,d0.w),d1", 4},
      {{0x3233, 0x0100}, "dc.w\t$3233", 2},
      {{0x3233, 0x0200}, "dc.w\t$3233", 2},
      {{0x3233, 0x0400}, "dc.w\t$3233", 2},
      {{0x3238, 0x8000}, "move.w\t$8000.w,d1", 4},
      {{0x3238, 0x0000}, "move.w\t$0.w,d1", 4},
      {{0x3239, 0x0012, 0x3456}, "move.w\t$123456.l,d1", 6},
      {{0x323A, 0xFFFE}, "move.w\t$1000(pc),d1", 4},
      {{0x323A, 0x0100}, "move.w\t$1102(pc),d1", 4},  // a plain displacement: no brief rule
      {{0x323B, 0x1004}, "move.w\t$1006(pc,d1.w),d1", 4},
      {{0x323B, 0x98FC}, "move.w\t$ffe(pc,a1.l),d1", 4},
      {{0x323B, 0x0200}, "dc.w\t$323b", 2},
      {{0x323C, 0xBEEF}, "move.w\t#$beef,d1", 4},
      {{0x323D}, "dc.w\t$323d", 2},
      {{0x323E}, "dc.w\t$323e", 2},
      {{0x323F}, "dc.w\t$323f", 2},
  });
}

TEST_F(DisasmTest, MoveSizesAndDestinations) {
  // 0x0100 is harmless inside an immediate and fatal as a brief word, so these rows show which
  // word is tested. In 0x21BC 0x0100 0x0000 0x1002 the first two extension words make $1000000,
  // and 0x1002 is the brief word for 2(a0,d1.w): 2 + 4 + 2 = 8 bytes.
  Check({
      {{0x123C, 0x0034}, "move.b\t#$34,d1", 4},
      {{0x223C, 0x1234, 0x5678}, "move.l\t#$12345678,d1", 6},
      {{0x223C, 0x0000, 0x0001}, "move.l\t#$1,d1", 6},
      {{0x1008}, "dc.w\t$1008", 2},  // byte move from an address register
      {{0x1040}, "dc.w\t$1040", 2},  // movea.b
      {{0x3040}, "movea.w\td0,a0", 2},
      {{0x307C, 0xFFFF}, "movea.w\t#$ffff,a0", 4},
      {{0x2C7C, 0x0000, 0x0148}, "movea.l\t#$148,a6", 6},
      {{0x3280}, "move.w\td0,(a1)", 2},
      {{0x31C0, 0x1234}, "move.w\td0,$1234.w", 4},
      {{0x23C0, 0x0011, 0x0000}, "move.l\td0,$110000.l", 6},
      {{0x35C0, 0x0000}, "dc.w\t$35c0", 2},  // pc-relative destination
      {{0x37C0, 0x0000}, "dc.w\t$37c0", 2},
      {{0x39C0, 0x0000}, "dc.w\t$39c0", 2},  // immediate destination
      // The destination's brief word comes after all of the source's extension.
      {{0x21BC, 0x0000, 0x0001, 0x0100}, "dc.w\t$21bc", 2},
      {{0x21BC, 0x0100, 0x0000, 0x1002}, "move.l\t#$1000000,2(a0,d1.w)", 8},
      {{0x3179, 0x0001, 0x0000, 0xFFFC}, "move.w\t$10000.l,-4(a0)", 8},
      {{0x31B9, 0x0001, 0x0000, 0x0000}, "move.w\t$10000.l,0(a0,d0.w)", 8},
      {{0x31B9, 0x0000, 0x0000, 0x0400}, "dc.w\t$31b9", 2},
      {{0x11BC, 0x0112, 0x0000}, "move.b\t???#$12,0(a0,d0.w)", 6},
  });
}

TEST_F(DisasmTest, ImmediateForms) {
  // Immediates print as unsigned hex, so link shows $fff0 and not -16. The immediate comes before
  // the destination's extension: eori.b takes $ff first and then the displacement 16. The ccr and
  // sr forms reuse the immediate-destination encoding, exist for ori, andi and eori, and carry no
  // size suffix.
  Check({
      {{0x0000, 0xFF12}, "ori.b\t#$12,d0", 4},  // high byte ignored, no marker
      {{0x0250, 0x8000}, "andi.w\t#$8000,(a0)", 4},
      {{0x0483, 0x0001, 0x0000}, "subi.l\t#$10000,d3", 6},
      {{0x0640, 0x0001}, "addi.w\t#$1,d0", 4},
      {{0x0A29, 0x00FF, 0x0010}, "eori.b\t#$ff,16(a1)", 6},
      {{0x0C80, 0xFFFF, 0xFFFF}, "cmpi.l\t#$ffffffff,d0", 6},
      // The brief word lies after the long immediate.
      {{0x0CB0, 0x0000, 0x0001, 0x0100}, "dc.w\t$cb0", 2},
      {{0x0CB0, 0x0100, 0x0000, 0x0000}, "cmpi.l\t#$1000000,0(a0,d0.w)", 8},
      {{0x0C70, 0x0100, 0x0000}, "cmpi.w\t#$100,0(a0,d0.w)", 6},
      {{0x0048, 0x0001}, "dc.w\t$48", 2},   // address register destination
      {{0x0C3A, 0x0001}, "dc.w\t$c3a", 2},  // pc-relative destination
      {{0x00C0, 0x0001}, "dc.w\t$c0", 2},   // size field 3
      {{0x007C, 0x2700}, "ori\t#$2700,sr", 4},
      {{0x023C, 0x00FE}, "andi\t#$fe,ccr", 4},
      {{0x027C, 0xF8FF}, "andi\t#$f8ff,sr", 4},
      {{0x0A3C, 0x0001}, "eori\t#$1,ccr", 4},
      {{0x0A7C, 0x0700}, "eori\t#$700,sr", 4},
      {{0x043C, 0x0001}, "dc.w\t$43c", 2},  // no subi to ccr
      {{0x0C7C, 0x0001}, "dc.w\t$c7c", 2},
      {{0x4E56, 0xFFF0}, "link\ta6,#$fff0", 4},
      {{0x4E72, 0x2000}, "stop\t#$2000", 4},
  });
}

TEST_F(DisasmTest, BitInstructions) {
  // A static bit number has its own extension word ahead of the address extension, and a nonzero
  // high byte there rejects the instruction, unlike the byte immediates of ori. The number is not
  // reduced to the operand size: 0x1F stays $1f. The register form has no such word, so in 0x013B
  // the displacement sits at $1002 and gives $1004.
  Check({
      {{0x0800, 0x0105}, "dc.w\t$800", 2},  // bit number with a high byte
      {{0x08C1, 0x001F}, "bset\t#$1f,d1", 4},
      {{0x0890, 0x0003}, "bclr\t#$3,(a0)", 4},
      {{0x0868, 0x0007, 0xFFFF}, "bchg\t#$7,-1(a0)", 6},
      {{0x083C, 0x0001}, "dc.w\t$83c", 2},  // static btst on an immediate
      {{0x087A, 0x0001, 0x0000}, "dc.w\t$87a", 2},  // bchg on pc-relative
      {{0x0830, 0x0001, 0x0100}, "dc.w\t$830", 2},
      {{0x0830, 0x0001, 0x0000}, "btst\t#$1,0(a0,d0.w)", 6},
      {{0x0350}, "bchg\td1,(a0)", 2},
      {{0x0FB8, 0x0400}, "bclr\td7,$400.w", 4},
      {{0x05C0}, "bset\td2,d0", 2},
      {{0x03BC, 0x0001}, "dc.w\t$3bc", 2},  // only btst takes an immediate
      {{0x013C, 0x0112}, "btst\td0,???#$12", 4},
      {{0x013B, 0x0002}, "btst\td0,$1004(pc,d0.w)", 4},
      {{0x0148, 0x0000}, "dc.w\t$148", 2},  // movep
  });
}

TEST_F(DisasmTest, Shifts) {
  // Bits 11-9 hold the count, where 0 means 8 (0xE080), or a data register when bit 5 is set
  // (0xE22A shifts by d1). Size field 3 selects the memory form: the operation then comes from
  // bits 10-9, no count is printed, and bit 11 must be clear, which rules out 0xE8C0.
  Check({
      {{0xE348}, "lsl.w\t#1,d0", 2},
      {{0xE080}, "asr.l\t#8,d0", 2},
      {{0xE22A}, "lsr.b\td1,d2", 2},
      {{0xE19F}, "rol.l\t#8,d7", 2},
      {{0xE774}, "roxl.w\td3,d4", 2},
      {{0xE850}, "roxr.w\t#4,d0", 2},
      {{0xE1A1}, "asl.l\td0,d1", 2},
      {{0xE7D8}, "rol.w\t(a0)+", 2},
      {{0xE4E1}, "roxr.w\t-(a1)", 2},
      {{0xE0D0}, "asr.w\t(a0)", 2},
      {{0xE3F8, 0x1234}, "lsl.w\t$1234.w", 4},
      {{0xE1C0}, "dc.w\t$e1c0", 2},  // memory form on a register
      {{0xE0FA, 0x0000}, "dc.w\t$e0fa", 2},
      {{0xE8C0}, "dc.w\t$e8c0", 2},  // bit field
  });
}

TEST_F(DisasmTest, BranchesAndConditions) {
  // Targets count from the opcode address plus 2, for the byte and the word form alike: 0x6080
  // gives $1002 - $80 = $f82. A zero low byte calls for a displacement word, while 0xFF is plain
  // -1 and gives an odd target. Results wrap at 32 bits and are not cut to 24: $1002 - $8000
  // prints as $ffff9002.
  Check({
      {{0x6602}, "bne.s\t$1004", 2},
      {{0x67FE}, "beq.s\t$1000", 2},
      {{0x6080}, "bra.s\t$f82", 2},
      {{0x6000, 0x0100}, "bra.w\t$1102", 4},
      {{0x6E00, 0xFF00}, "bgt.w\t$f02", 4},
      {{0x6F7E}, "ble.s\t$1080", 2},
      {{0x6200, 0x0000}, "bhi.w\t$1002", 4},
      {{0x65FF}, "bcs.s\t$1001", 2},
      {{0x57C9, 0xFFFC}, "dbeq\td1,$ffe", 4},
      {{0x50C8, 0x0002}, "dbt\td0,$1004", 4},
      {{0x5FCF, 0x8000}, "dble\td7,$ffff9002", 4},
      {{0x50C0}, "st\td0", 2},
      {{0x51C0}, "sf\td0", 2},
      {{0x57C0}, "seq\td0", 2},
      {{0x5DD0}, "slt\t(a0)", 2},
      {{0x52F8, 0x0100}, "shi\t$100.w", 4},
      {{0x56FA, 0x0000}, "dc.w\t$56fa", 2},
      {{0x56FC, 0x0000}, "dc.w\t$56fc", 2},
  });
}

// Many rows are near neighbours that differ in one field. With bit 8 set, 0x8150 is an or to
// memory, but 0x8109 is sbcd, since register modes there belong to other instructions. In the same
// way 0xB340 is eor and 0xB348 cmpm. Encodings from later processors, such as rtd, movec and
// chk.l, must come out as dc.w.
TEST_F(DisasmTest, CommonInstructions) {
  // Quick values print in decimal, unlike other immediates: moveq sign-extends its byte, so 0xFF
  // is -1, and addq reads a count of 0 as 8 (0x5048). Address registers are accepted as a source
  // for word and long arithmetic but not for bytes, hence 0x9088 against 0x9008.
  Check({
      {{0x4E71}, "nop", 2},
      {{0x4E70}, "reset", 2},
      {{0x4E73}, "rte", 2},
      {{0x4E76}, "trapv", 2},
      {{0x4E77}, "rtr", 2},
      {{0x4AFC}, "illegal", 2},
      {{0x4E74, 0x0000}, "dc.w\t$4e74", 2},  // rtd
      {{0x4E7A, 0x0000}, "dc.w\t$4e7a", 2},  // movec
      {{0x4E4F}, "trap\t#15", 2},
      {{0x4E41}, "trap\t#1", 2},
      {{0x4E5E}, "unlk\ta6", 2},
      {{0x4E60}, "move.l\ta0,usp", 2},
      {{0x4E6F}, "move.l\tusp,a7", 2},
      {{0x4840}, "swap\td0", 2},
      {{0x4881}, "ext.w\td1", 2},
      {{0x48C2}, "ext.l\td2", 2},
      {{0x4850}, "pea\t(a0)", 2},
      {{0x487A, 0x0004}, "pea\t$1006(pc)", 4},
      {{0x4E90}, "jsr\t(a0)", 2},
      {{0x4E98}, "dc.w\t$4e98", 2},
      {{0x4EBA, 0x0010}, "jsr\t$1012(pc)", 4},
      {{0x4EF9, 0x0001, 0x0000}, "jmp\t$10000.l", 6},
      {{0x4EFB, 0x0002}, "jmp\t$1004(pc,d0.w)", 4},
      {{0x41F9, 0x00FF, 0x8000}, "lea\t$ff8000.l,a0", 6},
      {{0x43FA, 0xFFFE}, "lea\t$1000(pc),a1", 4},
      {{0x41D8}, "dc.w\t$41d8", 2},
      {{0x4280}, "clr.l\td0", 2},
      {{0x4250}, "clr.w\t(a0)", 2},
      {{0x42C0}, "dc.w\t$42c0", 2},  // move from ccr
      {{0x4A40}, "tst.w\td0", 2},
      {{0x4A7C, 0x0000}, "dc.w\t$4a7c", 2},
      {{0x4A48}, "dc.w\t$4a48", 2},
      {{0x4400}, "neg.b\td0", 2},
      {{0x4448}, "dc.w\t$4448", 2},
      {{0x4680}, "not.l\td0", 2},
      {{0x4011}, "negx.b\t(a1)", 2},
      {{0x40C0}, "move.w\tsr,d0", 2},
      {{0x44FC, 0x001F}, "move.w\t#$1f,ccr", 4},
      {{0x46DF}, "move.w\t(a7)+,sr", 2},
      {{0x44C8}, "dc.w\t$44c8", 2},
      {{0x4AD0}, "tas\t(a0)", 2},
      {{0x4800}, "nbcd\td0", 2},
      {{0x4181}, "chk\td1,d0", 2},
      {{0x41BC, 0x0010}, "chk\t#$10,d0", 4},
      {{0x4101}, "dc.w\t$4101", 2},  // chk.l
      {{0x80C1}, "divu\td1,d0", 2},
      {{0x81FC, 0x0007}, "divs\t#$7,d0", 4},
      {{0xC2C0}, "mulu\td0,d1", 2},
      {{0xC3C0}, "muls\td0,d1", 2},
      {{0xC0C8}, "dc.w\t$c0c8", 2},
      {{0x7001}, "moveq\t#1,d0", 2},
      {{0x72FF}, "moveq\t#-1,d1", 2},
      {{0x7E80}, "moveq\t#-128,d7", 2},
      {{0x5280}, "addq.l\t#1,d0", 2},
      {{0x5048}, "addq.w\t#8,a0", 2},
      {{0x5388}, "subq.l\t#1,a0", 2},
      {{0x5108}, "dc.w\t$5108", 2},  // byte to an address register
      {{0x507C, 0x0000}, "dc.w\t$507c", 2},
      {{0x8041}, "or.w\td1,d0", 2},
      {{0x8048}, "dc.w\t$8048", 2},
      {{0x8150}, "or.w\td0,(a0)", 2},
      {{0xC03C, 0x00FF}, "and.b\t#$ff,d0", 4},
      {{0xC1A8, 0x0004}, "and.l\td0,4(a0)", 4},
      {{0x9088}, "sub.l\ta0,d0", 2},
      {{0x9008}, "dc.w\t$9008", 2},
      {{0x9368, 0x0002}, "sub.w\td1,2(a0)", 4},
      {{0xD07C, 0x1234}, "add.w\t#$1234,d0", 4},
      {{0xD048}, "add.w\ta0,d0", 2},
      {{0xD3C8}, "adda.l\ta0,a1", 2},
      {{0xD0FC, 0x0010}, "adda.w\t#$10,a0", 4},
      {{0x91C8}, "suba.l\ta0,a0", 2},
      {{0x93FC, 0x0001, 0x0000}, "suba.l\t#$10000,a1", 6},
      {{0xD181}, "addx.l\td1,d0", 2},
      {{0x9109}, "subx.b\t-(a1),-(a0)", 2},
      {{0xC101}, "abcd\td1,d0", 2},
      {{0x8109}, "sbcd\t-(a1),-(a0)", 2},
      {{0xB041}, "cmp.w\td1,d0", 2},
      {{0xB008}, "dc.w\t$b008", 2},
      {{0xB048}, "cmp.w\ta0,d0", 2},
      {{0xB0BA, 0x0010}, "cmp.l\t$1012(pc),d0", 4},
      {{0xB1C8}, "cmpa.l\ta0,a0", 2},
      {{0xB0FC, 0x0001}, "cmpa.w\t#$1,a0", 4},
      {{0xB308}, "cmpm.b\t(a0)+,(a1)+", 2},
      {{0xB348}, "cmpm.w\t(a0)+,(a1)+", 2},
      {{0xB340}, "eor.w\td1,d0", 2},
      {{0xB37A, 0x0000}, "dc.w\t$b37a", 2},
      {{0xC340}, "exg\td1,d0", 2},
      {{0xC348}, "exg\ta1,a0", 2},
      {{0xC388}, "exg\td1,a0", 2},
      {{0x8148}, "dc.w\t$8148", 2},  // pack
      {{0xA000}, "dc.w\t$a000", 2},
      {{0xF000}, "dc.w\t$f000", 2},
  });
}

TEST_F(DisasmTest, OneCutsTextToBuffer) {
  Put(BASE, {0x48E7, 0xFFFE});
  // Exactly seven characters and the closing zero, so the cut falls just before the tab.
  char buf[8];
  EXPECT_EQ(Disasm_One(BASE, buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "movem.l");
  // A caller can pass no buffer at all to learn just the length, which does not depend on how much
  // text fits.
  EXPECT_EQ(Disasm_One(BASE, nullptr, 0), 4);
}

// Code decoded outside the image, through a caller's reader.
uint8_t g_far[16];
// The bsr and jsr expectations and the operand bytes in ReaderBeyondImage repeat this address, so
// they must change together.
constexpr uint32_t FAR_BASE = 0x81f1e8;
// The subtraction is unsigned, so one comparison covers both ends: an address below FAR_BASE wraps
// to a huge value and reads as 0. Bytes come back sign-extended, 0xFF as -1.
int FarByte(uint32_t a) {
  return a - FAR_BASE < sizeof g_far ? int8_t(g_far[a - FAR_BASE]) : 0;
}
// The masks strip the sign extension of FarByte before the halves are joined; otherwise a low byte
// of 0x80 or more would overwrite the high one. The result is signed again: 0xFF34 returns -204.
int FarWord(uint32_t a) { return int16_t((FarByte(a) & 0xFF) << 8 | (FarByte(a + 1) & 0xFF)); }
// Works on uint32_t so the shift never moves a negative number. For the jsr operand, 0x0081 and
// 0xF1E8 (returned as -3608, masked back) join to 0x81F1E8.
int FarLong(uint32_t a) {
  return int((uint32_t(FarWord(a)) & 0xFFFF) << 16 | (uint32_t(FarWord(a + 2)) & 0xFFFF));
}

TEST_F(DisasmTest, ReaderBeyondImage) {
  const uint8_t code[] = {0x61, 0x00, 0xFF, 0xFE,               // bsr.w to itself
                          0x4E, 0xB9, 0x00, 0x81, 0xF1, 0xE8,   // jsr $81f1e8.l
                          0x00, 0x00, 0xFF, 0x34};              // ori.b #$34,d0
  // The code fills 14 of the 16 bytes; clearing first leaves the remaining two at zero.
  std::memset(g_far, 0, sizeof g_far);
  std::memcpy(g_far, code, sizeof code);
  // From here both Disasm_One and dump_code fetch through these functions, so nothing needs to be
  // stored in m68kram.
  Disasm_SetReader(FarByte, FarWord, FarLong);
  int n = 0;
  EXPECT_EQ(One(FAR_BASE, &n), "bsr.w\t$81f1e8");
  EXPECT_EQ(n, 4);
  // The length 14 is the sum of the three instructions, 4 + 6 + 4. The last one shows that the
  // sign-extended word 0xFF34 still prints as $34.
  EXPECT_EQ(Dump(FAR_BASE, 14),
            "\r\n$81f1e8\t($6100)\tbsr.w\t$81f1e8"
            "\r\n$81f1ec\t($4eb9)\tjsr\t$81f1e8.l"
            "\r\n$81f1f2\t($0)\tori.b\t#$34,d0\r\n");

  // Null pointers go back to the image, which reads nothing out there.
  Disasm_SetReader(nullptr, nullptr, nullptr);
  // Opcode and immediate both read as zero, which is a valid ori.b rather than dc.w.
  EXPECT_EQ(One(FAR_BASE, &n), "ori.b\t#$0,d0");
  Put(BASE, {0x4E75});
  EXPECT_EQ(One(BASE, &n), "rts");
}

// The opcode fills the last two bytes and its long address lies wholly outside. SetUp clears only
// the area around BASE, so this test has to zero that last word itself before it ends.
TEST_F(DisasmTest, EndOfImage) {
  // Extension words past the image read as zero; nothing outside it is touched.
  Put(M68K_RAM_SIZE - 2, {0x4EF9});
  int n = 0;
  EXPECT_EQ(One(M68K_RAM_SIZE - 2, &n), "jmp\t$0.l");
  // The length counts the address words even though they lie past the end.
  EXPECT_EQ(n, 6);
  Put(M68K_RAM_SIZE - 2, {0x0000});
}

}  // namespace
