/*
 * Describes the instruction set as one table of forms and searches it. Each row ties a mnemonic to
 * the sizes and operand classes it accepts, its base opcode word, the way its fields are encoded
 * and the operation it performs. FindForm walks the rows in order and hands back the first that
 * fits, so the order of rows sharing a mnemonic is part of the meaning. Conditional mnemonics have
 * no row of their own: CondMnemonic splits them into a family, which does have one, and a
 * condition number.
 */
#include "isa.h"

#include <cstring>

namespace xlat {

// The index is the condition code itself, as CondMnemonic returns it, so the order must not
// change: "ne" is 6 and "eq" is 7.
const char* const kCondNames[16] = {"t",  "f",  "hi", "ls", "cc", "cs", "ne", "eq",
                                    "vc", "vs", "pl", "mi", "ge", "lt", "gt", "le"};

namespace {

// Sizes and operand classes are bit masks, so a row can join them with | and take one out with &
// ~.
constexpr uint8_t BWL = SZ_B | SZ_W | SZ_L;
constexpr uint8_t WL = SZ_W | SZ_L;
constexpr uint32_t IMM = M_Imm;
constexpr uint32_t DN = M_Dn;
constexpr uint32_t AN = M_An;
// With plain registers included, "movem.l d0,-(a7)" finds the register-to-memory row even though
// its operand is not written as a list.
constexpr uint32_t RL = M_RegList | M_Dn | M_An;  // a single register is a list of one

// Shift types: as 0, ls 1, rox 2, ro 3; +4 marks left.
#define SHIFT(name, t, left, OP)                                                        \
  {name, BWL, Size::W, IMM, DN, 0xE000, Enc::ShiftImm, Op::OP, (t) | ((left) << 2)},      \
  {name, BWL, Size::W, DN, DN, 0xE020, Enc::ShiftReg, Op::OP, (t) | ((left) << 2)},       \
  {name, SZ_W, Size::W, EA_MALT, 0, 0xE0C0, Enc::ShiftMem, Op::OP, (t) | ((left) << 2)}

// Where several rows share a mnemonic, the earlier one wins. "add" to an address register meets
// the ADDA row first. "add #1,(a0)" takes the immediate row, but "add #1,d0" passes it, because
// that row leaves out DN, and takes the 0xD000 row; "addi #1,d0" uses 0x0600. Rows "s", "b" and
// "db" stand for condition families, to be looked up by the name CondMnemonic gives. In the shift
// rows the last number is type plus direction: "lsl" is 1 | 1 << 2 = 5 and "asr" is 0.
const Form kForms[] = {
    {"move", BWL, Size::W, EA_ALL, EA_DALT, 0x0000, Enc::Move, Op::MOVE},
    {"move", WL, Size::W, EA_ALL, AN, 0x0040, Enc::Movea, Op::MOVEA},
    {"movea", WL, Size::W, EA_ALL, AN, 0x0040, Enc::Movea, Op::MOVEA},
    {"moveq", SZ_L, Size::L, IMM, DN, 0x7000, Enc::Moveq, Op::MOVEQ},
    {"movem", WL, Size::W, RL, EA_CALT | M_PD, 0x4880, Enc::MovemR2M, Op::MOVEM},
    {"movem", WL, Size::W, EA_CTRL | M_PI, RL, 0x4C80, Enc::MovemM2R, Op::MOVEM},
    {"lea", SZ_L, Size::L, EA_CTRL, AN, 0x41C0, Enc::Lea, Op::LEA},
    {"pea", SZ_L, Size::L, EA_CTRL, 0, 0x4840, Enc::EaCtrl, Op::PEA},
    {"clr", BWL, Size::W, EA_DALT, 0, 0x4200, Enc::Ea1, Op::CLR},
    {"neg", BWL, Size::W, EA_DALT, 0, 0x4400, Enc::Ea1, Op::NEG},
    {"negx", BWL, Size::W, EA_DALT, 0, 0x4000, Enc::Ea1, Op::NEGX},
    {"not", BWL, Size::W, EA_DALT, 0, 0x4600, Enc::Ea1, Op::NOT},
    {"tst", BWL, Size::W, EA_DALT, 0, 0x4A00, Enc::Ea1, Op::TST},
    {"ext", WL, Size::W, DN, 0, 0x4880, Enc::Ext, Op::EXT},
    {"swap", SZ_W | SZ_NONE, Size::W, DN, 0, 0x4840, Enc::Swap, Op::SWAP},
    {"exg", SZ_L | SZ_NONE, Size::L, DN | AN, DN | AN, 0xC100, Enc::Exg, Op::EXG},
    {"link", SZ_W | SZ_NONE, Size::W, AN, IMM, 0x4E50, Enc::Link, Op::LINK},
    {"unlk", SZ_NONE, Size::None, AN, 0, 0x4E58, Enc::Unlk, Op::UNLK},
    {"nop", SZ_NONE, Size::None, 0, 0, 0x4E71, Enc::Plain, Op::NOP},
    {"rts", SZ_NONE, Size::None, 0, 0, 0x4E75, Enc::Plain, Op::RTS},
    {"rte", SZ_NONE, Size::None, 0, 0, 0x4E73, Enc::Plain, Op::RTE},

    {"add", WL, Size::W, EA_ALL, AN, 0xD0C0, Enc::EaAn, Op::ADDA},
    {"add", BWL, Size::W, IMM, EA_DALT & ~DN, 0x0600, Enc::ImmEa, Op::ADD},
    {"add", BWL, Size::W, EA_ALL, DN, 0xD000, Enc::EaDn, Op::ADD},
    {"add", BWL, Size::W, DN, EA_MALT, 0xD100, Enc::DnEa, Op::ADD},
    {"adda", WL, Size::W, EA_ALL, AN, 0xD0C0, Enc::EaAn, Op::ADDA},
    {"addi", BWL, Size::W, IMM, EA_DALT, 0x0600, Enc::ImmEa, Op::ADD},
    {"addq", BWL, Size::W, IMM, EA_ALT, 0x5000, Enc::QuickEa, Op::ADD},
    {"addx", BWL, Size::W, DN, DN, 0xD100, Enc::RegX, Op::ADDX},
    {"addx", BWL, Size::W, M_PD, M_PD, 0xD108, Enc::RegX, Op::ADDX},
    {"sub", WL, Size::W, EA_ALL, AN, 0x90C0, Enc::EaAn, Op::SUBA},
    {"sub", BWL, Size::W, IMM, EA_DALT & ~DN, 0x0400, Enc::ImmEa, Op::SUB},
    {"sub", BWL, Size::W, EA_ALL, DN, 0x9000, Enc::EaDn, Op::SUB},
    {"sub", BWL, Size::W, DN, EA_MALT, 0x9100, Enc::DnEa, Op::SUB},
    {"suba", WL, Size::W, EA_ALL, AN, 0x90C0, Enc::EaAn, Op::SUBA},
    {"subi", BWL, Size::W, IMM, EA_DALT, 0x0400, Enc::ImmEa, Op::SUB},
    {"subq", BWL, Size::W, IMM, EA_ALT, 0x5100, Enc::QuickEa, Op::SUB},
    {"subx", BWL, Size::W, DN, DN, 0x9100, Enc::RegX, Op::SUBX},
    {"subx", BWL, Size::W, M_PD, M_PD, 0x9108, Enc::RegX, Op::SUBX},
    {"cmp", WL, Size::W, EA_ALL, AN, 0xB0C0, Enc::EaAn, Op::CMPA},
    {"cmp", BWL, Size::W, M_PI, M_PI, 0xB108, Enc::Cmpm, Op::CMPM},
    {"cmp", BWL, Size::W, IMM, EA_DALT & ~DN, 0x0C00, Enc::ImmEa, Op::CMP},
    {"cmp", BWL, Size::W, EA_ALL, DN, 0xB000, Enc::EaDn, Op::CMP},
    {"cmpa", WL, Size::W, EA_ALL, AN, 0xB0C0, Enc::EaAn, Op::CMPA},
    {"cmpi", BWL, Size::W, IMM, EA_DALT, 0x0C00, Enc::ImmEa, Op::CMP},
    {"cmpm", BWL, Size::W, M_PI, M_PI, 0xB108, Enc::Cmpm, Op::CMPM},
    {"and", BWL, Size::W, IMM, EA_DALT & ~DN, 0x0200, Enc::ImmEa, Op::AND},
    {"and", BWL, Size::W, EA_DATA, DN, 0xC000, Enc::EaDn, Op::AND},
    {"and", BWL, Size::W, DN, EA_MALT, 0xC100, Enc::DnEa, Op::AND},
    {"andi", BWL, Size::W, IMM, EA_DALT, 0x0200, Enc::ImmEa, Op::AND},
    {"or", BWL, Size::W, IMM, EA_DALT & ~DN, 0x0000, Enc::ImmEa, Op::OR},
    {"or", BWL, Size::W, EA_DATA, DN, 0x8000, Enc::EaDn, Op::OR},
    {"or", BWL, Size::W, DN, EA_MALT, 0x8100, Enc::DnEa, Op::OR},
    {"ori", BWL, Size::W, IMM, EA_DALT, 0x0000, Enc::ImmEa, Op::OR},
    {"eor", BWL, Size::W, IMM, EA_DALT, 0x0A00, Enc::ImmEa, Op::EOR},
    {"eor", BWL, Size::W, DN, EA_DALT, 0xB100, Enc::DnEa, Op::EOR},
    {"eori", BWL, Size::W, IMM, EA_DALT, 0x0A00, Enc::ImmEa, Op::EOR},
    {"mulu", SZ_W, Size::W, EA_DATA, DN, 0xC0C0, Enc::MulDiv, Op::MULU},
    {"muls", SZ_W, Size::W, EA_DATA, DN, 0xC1C0, Enc::MulDiv, Op::MULS},
    {"divu", SZ_W, Size::W, EA_DATA, DN, 0x80C0, Enc::MulDiv, Op::DIVU},
    {"divs", SZ_W, Size::W, EA_DATA, DN, 0x81C0, Enc::MulDiv, Op::DIVS},

    SHIFT("asr", 0, 0, ASR), SHIFT("asl", 0, 1, ASL), SHIFT("lsr", 1, 0, LSR),
    SHIFT("lsl", 1, 1, LSL), SHIFT("roxr", 2, 0, ROXR), SHIFT("roxl", 2, 1, ROXL),
    SHIFT("ror", 3, 0, ROR), SHIFT("rol", 3, 1, ROL),

    {"btst", SZ_B | SZ_L | SZ_NONE, Size::None, DN, EA_DATA, 0x0100, Enc::BitReg, Op::BTST, 0},
    {"btst", SZ_B | SZ_L | SZ_NONE, Size::None, IMM, EA_DATA & ~M_Imm, 0x0800, Enc::BitImm, Op::BTST, 0},
    {"bchg", SZ_B | SZ_L | SZ_NONE, Size::None, DN, EA_DALT, 0x0140, Enc::BitReg, Op::BCHG, 1},
    {"bchg", SZ_B | SZ_L | SZ_NONE, Size::None, IMM, EA_DALT, 0x0840, Enc::BitImm, Op::BCHG, 1},
    {"bclr", SZ_B | SZ_L | SZ_NONE, Size::None, DN, EA_DALT, 0x0180, Enc::BitReg, Op::BCLR, 2},
    {"bclr", SZ_B | SZ_L | SZ_NONE, Size::None, IMM, EA_DALT, 0x0880, Enc::BitImm, Op::BCLR, 2},
    {"bset", SZ_B | SZ_L | SZ_NONE, Size::None, DN, EA_DALT, 0x01C0, Enc::BitReg, Op::BSET, 3},
    {"bset", SZ_B | SZ_L | SZ_NONE, Size::None, IMM, EA_DALT, 0x08C0, Enc::BitImm, Op::BSET, 3},

    {"s", SZ_B | SZ_NONE, Size::B, EA_DALT, 0, 0x50C0, Enc::Scc, Op::SCC},
    {"b", SZ_B | SZ_W | SZ_NONE, Size::None, EA_ALL, 0, 0x6000, Enc::Bcc, Op::BCC},
    {"bra", SZ_B | SZ_W | SZ_NONE, Size::None, EA_ALL, 0, 0x6000, Enc::Bcc, Op::BRA},
    {"bsr", SZ_B | SZ_W | SZ_NONE, Size::None, EA_ALL, 0, 0x6100, Enc::Bcc, Op::BSR},
    {"db", SZ_W | SZ_NONE, Size::W, DN, EA_ALL, 0x50C8, Enc::Dbcc, Op::DBCC},
    {"jmp", SZ_NONE, Size::None, EA_CTRL, 0, 0x4EC0, Enc::EaCtrl, Op::JMP},
    {"jsr", SZ_NONE, Size::None, EA_CTRL, 0, 0x4E80, Enc::EaCtrl, Op::JSR},
    {"hcall", SZ_NONE, Size::None, IMM | M_AbsW | M_AbsL, 0, 0xA000, Enc::Hcall, Op::HCALL},
};

// Turns a written size into the bit tested against a row's sizes. Since .s shares the byte bit,
// FindForm must turn it away separately on forms that are not branches.
uint8_t SizeBit(Size s) {
  switch (s) {
    case Size::B: return SZ_B;
    case Size::S: return SZ_B;  // .s on a branch
    case Size::W: return SZ_W;
    case Size::L: return SZ_L;
    default: return SZ_NONE;
  }
}

}  // namespace

// Tries each family as a prefix and looks up what remains: "bne" gives "b" and 6, "dbeq" gives
// "db" and 7. A word that merely starts like a family, such as "sub" or "swap", fails because "ub"
// and "wap" are no conditions. The match is case-sensitive, so the mnemonic must be in lower case.
// Family and cc are written only on success.
bool CondMnemonic(const std::string& mn, std::string& family, int& cc) {
  static const struct {
    const char* name;
    // Second spellings: "hs" is the same condition as "cc" (4) and "lo" the same as "cs" (5). "ra"
    // gives code 1, never true, so "dbra" equals "dbf" and loops on its counter alone.
    int cc;
  } extra[] = {{"hs", 4}, {"lo", 5}, {"ra", 1}};
  const char* fams[] = {"db", "b", "s"};
  for (const char* f : fams) {
    size_t n = strlen(f);
    // A bare family name is not split, because a condition has to follow it.
    if (mn.size() <= n || mn.compare(0, n, f) != 0) continue;
    std::string c = mn.substr(n);
    for (int k = 0; k < 16; k++) {
      if (c == kCondNames[k]) {
        // bt/bf do not exist; bra and bsr are their own entries.
        if (std::string(f) == "b" && k < 2) return false;
        family = f;
        cc = k;
        return true;
      }
    }
    for (auto& e : extra) {
      if (c == e.name) {
        if (e.cc == 1 && std::string(f) != "db") return false;  // only dbra
        family = f;
        cc = e.cc;
        return true;
      }
    }
  }
  return false;
}

// Asks about the name only; a known mnemonic can still be refused by FindForm for its operands or
// size.
bool IsKnownMnemonic(const std::string& mn) {
  for (const Form& f : kForms)
    if (mn == f.mn) return true;
  std::string fam;
  int cc;
  return CondMnemonic(mn, fam, cc);
}

// The operand pointers must be valid for the first nops operands; pass null for an absent one,
// since the address register test looks at any pointer that is set. The result points into the
// static table and must not be freed. The reason in why is written only when nothing fits.
const Form* FindForm(const std::string& mn, Size size, const Operand* a, const Operand* b,
                     int nops, std::string& why) {
  bool any = false;
  for (const Form& f : kForms) {
    if (mn != f.mn) continue;
    any = true;
    // The count is compared before any mode is read, which keeps the dereferences of a and b below
    // within the operands that exist.
    int want = (f.op1 ? 1 : 0) + (f.op2 ? 1 : 0);
    if (want != nops) continue;
    if (f.op1 && !(ModeMask(a->mode) & f.op1)) continue;
    if (f.op2 && !(ModeMask(b->mode) & f.op2)) continue;
    // The size in effect: "clr (a0)" has none written and counts as a word. The row's size mask is
    // checked against the written size alone, so a default need not be marked with SZ_NONE.
    Size s = size == Size::None ? f.def : size;
    if (size == Size::None && !(f.sizes & SZ_NONE) && f.def == Size::None) continue;
    if (size != Size::None && !(f.sizes & SizeBit(size))) continue;
    // Without this, "move.s" would pass as a byte move, as both sizes share one bit.
    if (size == Size::S && f.enc != Enc::Bcc) continue;
    // Byte operations cannot take an address register.
    if (s == Size::B && f.op != Op::BCC && f.op != Op::BRA && f.op != Op::BSR &&
        ((a && a->mode == Mode::An) || (b && b->mode == Mode::An)))
      continue;
    // Bit operations: long on a data register, byte in memory.
    if (f.enc == Enc::BitReg || f.enc == Enc::BitImm) {
      // For bit operations b is the operand being changed or tested. With no size written both
      // tests pass, so "btst #1,d0" and "btst #1,(a0)" are accepted, while "btst.b #1,d0" is not.
      bool reg = b->mode == Mode::Dn;
      if (size == Size::B && reg) continue;
      if (size == Size::L && !reg) continue;
    }
    return &f;
  }
  // A name seen in at least one row means that the operands or size were at fault, not the
  // mnemonic.
  why = any ? "operands or size not allowed for " + mn : "unknown instruction " + mn;
  return nullptr;
}

}  // namespace xlat
