// 68000 disassembler. The first word of an instruction is matched against the
// instruction patterns in turn; an instruction is printed only once all of its
// effective addresses have been checked, so an invalid word consumes itself alone.
#include "host/disasm.h"

#include <cstdarg>
#include <cstdio>

#include "machine/machine.h"

namespace {

int Disasm_ImageByte(uint32_t a) { return MemReadByte(a); }
int Disasm_ImageWord(uint32_t a) { return MemReadWord(a); }
int Disasm_ImageLong(uint32_t a) { return MemReadLong(a); }

// The decoder's reads go through these three pointers, so Disasm_SetReader can point it at bytes
// kept elsewhere. Byte and word results are masked or sign-extended by the callers, so such a
// reader may return them signed or unsigned.
int (*pfnDisasmByte)(uint32_t) = Disasm_ImageByte;
int (*pfnDisasmWord)(uint32_t) = Disasm_ImageWord;
int (*pfnDisasmLong)(uint32_t) = Disasm_ImageLong;

// Printing an operand moves this past its extension words, so operands must be read in the order
// in which their words lie in the instruction, even where the text shows them in another order.
uint32_t nDisasmPos;  // the read position: address of the next byte to decode

// Text of the instruction being decoded.
constexpr size_t DISASM_TEXT_SIZE = 128;
// There is one buffer for all callers: the next decode overwrites it, and two decodes must not
// overlap.
char szDisasmText[DISASM_TEXT_SIZE];
size_t nDisasmTextLen;

// Indexed by the condition field, bits 11-8. Entry 1 is "ra" because a DBcc that is never true is
// written dbra; decode_line5 puts in "f" for Scc.
const char* const DBcc_str[16] = {"t",  "ra", "hi", "ls", "cc", "cs", "ne", "eq",
                                  "vc", "vs", "pl", "mi", "ge", "lt", "gt", "le"};
// The first two entries are empty because decode_branch names conditions 0 and 1 itself, as bra
// and bsr.
const char* const Bcc_str[16] = {"",   "",   "hi", "ls", "cc", "cs", "ne", "eq",
                                 "vc", "vs", "pl", "mi", "ge", "lt", "gt", "le"};
// Size code 3 is no size; the decoders branch off or refuse before they would print it.
const char* const size_str[4] = {".b", ".w", ".l", ".?"};
// MOVE has its own size code in bits 13-12. This maps it to the usual 0, 1, 2: an opcode $3xxx has
// code 3, which gives 1, a word.
const int move_size[4] = {3, 0, 2, 1};
const char* const shift_str[4] = {"as", "ls", "rox", "ro"};
const char* const bit_str[4] = {"btst", "bchg", "bclr", "bset"};

// Effective-address classes, one bit per mode (modes 0-6, then 7.0-7.4).
enum {
  EA_DN = 1 << 0,
  EA_AN = 1 << 1,
  EA_IND = 1 << 2,
  EA_POST = 1 << 3,
  EA_PRE = 1 << 4,
  EA_D16 = 1 << 5,
  EA_IDX = 1 << 6,
  EA_ABSW = 1 << 7,
  EA_ABSL = 1 << 8,
  EA_PCD = 1 << 9,
  EA_PCX = 1 << 10,
  EA_IMM = 1 << 11,
};
// The sets of addresses that instructions accept. EA_DALT holds what data can be written to, so no
// address register, pc-relative or immediate form; EA_MALT drops the data registers as well.
constexpr int EA_ALL = 0xFFF;
constexpr int EA_DATA = EA_ALL & ~EA_AN;
constexpr int EA_DALT = EA_DATA & ~(EA_PCD | EA_PCX | EA_IMM);
constexpr int EA_MALT = EA_DALT & ~EA_DN;
constexpr int EA_ALT = EA_DALT | EA_AN;
constexpr int EA_CTRL = EA_IND | EA_D16 | EA_IDX | EA_ABSW | EA_ABSL | EA_PCD | EA_PCX;
// MOVEM takes -(An) only when storing and (An)+ only when loading, and pc-relative addresses only
// as a source.
constexpr int EA_MOVEM_TO = EA_IND | EA_PRE | EA_D16 | EA_IDX | EA_ABSW | EA_ABSL;
constexpr int EA_MOVEM_FROM = EA_CTRL | EA_POST;

__attribute__((format(printf, 1, 2))) void output(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  vprintf(format, ap);
  va_end(ap);
}

// Appends to the instruction text; cut at the buffer's end.
__attribute__((format(printf, 1, 2))) void emit(const char* format, ...) {
  if (nDisasmTextLen >= DISASM_TEXT_SIZE - 1) return;
  va_list ap;
  va_start(ap, format);
  int n = vsnprintf(szDisasmText + nDisasmTextLen, DISASM_TEXT_SIZE - nDisasmTextLen, format, ap);
  va_end(ap);
  // vsnprintf returns the length it wanted, not what fitted. With 120 characters present and 20
  // more wanted, the sum is 140 and must be pulled back to 127, or the next append would start
  // outside the buffer.
  if (n > 0) {
    nDisasmTextLen += size_t(n);
    if (nDisasmTextLen > DISASM_TEXT_SIZE - 1) nDisasmTextLen = DISASM_TEXT_SIZE - 1;
  }
}

int _rd_byte() {
  int v = pfnDisasmByte(nDisasmPos) & 0xFF;
  nDisasmPos += 1;
  return v;
}
// The sign extension serves displacements: $FFFE becomes -2. Callers that need the plain word mask
// it or cast it.
int _rd_short() {
  int v = int16_t(pfnDisasmWord(nDisasmPos));
  nDisasmPos += 2;
  return v;
}
int _rd_int() {
  int v = pfnDisasmLong(nDisasmPos);
  nDisasmPos += 4;
  return v;
}

// The word `off` bytes past the read position, without consuming it.
int peek_word(uint32_t off) { return pfnDisasmWord(nDisasmPos + off) & 0xFFFF; }

int ea_class(int mode, int reg) {
  if (mode < 7) return 1 << mode;
  // Mode 7 uses the register field to tell its forms apart: register 4, an immediate, gives bit
  // 11. Registers 5 to 7 are no address and give 0, which no allowed set matches.
  return reg <= 4 ? 1 << (7 + reg) : 0;
}

// Bytes of extension that an effective address takes.
uint32_t ea_len(int mode, int reg, int size) {
  // decode_move uses these lengths to look at the destination's extension word before the source
  // has been consumed.
  if (mode == 5 || mode == 6) return 2;
  if (mode != 7) return 0;
  switch (reg) {
    case 0:
    case 2:
    case 3:
      return 2;
    case 1:
      return 4;
    case 4:
      // A byte immediate still takes a whole word.
      return size == 2 ? 4 : size < 2 ? 2 : 0;
    default:
      return 0;
  }
}

// Whether an address is valid; its extension word lies `off` bytes past the read position.
int is_adrmod(int mode, int reg, uint32_t off) {
  if (mode < 6) return 1;
  // Here reg 3 means mode 7.3, which has the same index word as mode 6. Bits 10-8 must be 0: later
  // processors of the family use them for scaling and longer formats, which the 68000 lacks.
  if (mode == 6 || reg == 3) return (peek_word(off) & 0x0700) == 0;
  return reg <= 4;
}

// The instruction allows the address (class) and the address itself is valid.
int ea_ok(int mode, int reg, int allowed, uint32_t off) {
  // The class is tested first, so no word is peeked at for an address the instruction cannot take.
  return (ea_class(mode, reg) & allowed) != 0 && is_adrmod(mode, reg, off);
}

void put_imm(int size) {
  if (size == 0) {
    _rd_byte();  // the high byte of a byte immediate is not looked at
    emit("#$%x", _rd_byte());
  } else if (size == 1) {
    emit("#$%hx", uint16_t(_rd_short()));
  } else {
    emit("#$%x", unsigned(_rd_int()));
  }
}

void put_adrmod(int mode, int reg, int size) {
  switch (mode) {
    case 0:
      emit("d%d", reg);
      return;
    case 1:
      emit("a%d", reg);
      return;
    case 2:
      emit("(a%d)", reg);
      return;
    case 3:
      emit("(a%d)+", reg);
      return;
    case 4:
      emit("-(a%d)", reg);
      return;
    case 5:
      // Displacements are printed in signed decimal: $FFFC with a0 gives -4(a0).
      emit("%hd(a%d)", int16_t(_rd_short()), reg);
      return;
    case 6: {
      // The index word holds the register kind in bit 15, its number in bits 14-12, long or word
      // in bit 11 and a signed displacement in the low byte. With a0, $1804 gives 4(a0,d1.l).
      int ext = _rd_short();
      emit("%hd(a%d,", int16_t(int8_t(ext)), reg);
      emit((ext & 0x8000) ? "a%d" : "d%d", (ext >> 12) & 7);
      emit((ext & 0x0800) ? ".l)" : ".w)");
      return;
    }
    default:
      break;
  }
  switch (reg) {
    case 0:
      // Printed as the bare word: $8000 stays $8000.w, without the sign extension that the
      // processor applies to the address.
      emit("$%hx.w", uint16_t(_rd_short()));
      return;
    case 1:
      emit("$%x.l", unsigned(_rd_int()));
      return;
    case 2: {
      // The pc counts from the extension word itself, so its address is saved before the read
      // moves on. An extension word at $1002 holding $0010 gives $1012(pc).
      uint32_t at = nDisasmPos;
      emit("$%x(pc)", unsigned(at + uint32_t(_rd_short())));
      return;
    }
    case 3: {
      uint32_t at = nDisasmPos;
      int ext = _rd_short();
      emit("$%x", unsigned(at + uint32_t(int(int8_t(ext)))));
      emit((ext & 0x8000) ? "(pc,a%d" : "(pc,d%d", (ext >> 12) & 7);
      emit((ext & 0x0800) ? ".l)" : ".w)");
      return;
    }
    case 4:
      if (size == 0) {
        int v = _rd_short();
        if (v & 0xFF00) emit("???");
        emit("#$%x", v & 0xFF);
      } else if (size == 1) {
        emit("#$%hx", uint16_t(_rd_short()));
      } else if (size == 2) {
        emit("#");
        emit("$%x", unsigned(_rd_int()));
      } else {
        emit("#???");
      }
      return;
    default:
      emit("???");
      return;
  }
}

// One run of a register list, lo..hi as register indices (0-7 d, 8-15 a).
void aux_put_movem_regs(int lo, int hi) {
  if (lo == hi) {
    emit(lo < 8 ? "d%d" : "a%d", lo & 7);
  } else if (hi < 8) {
    emit("d%d-%d", lo, hi);
  } else if (lo >= 8) {
    emit("a%d-%d", lo - 8, hi - 8);
  } else {
    // A run that crosses from the data to the address registers is split at the border: 5 to 9
    // gives d5-7/a0-1, and 7 to 8 gives d7/a0.
    if (lo == 7)
      emit("d7/");
    else
      emit("d%d-7/", lo);
    if (hi == 8)
      emit("a0");
    else
      emit("a0-%d", hi - 8);
  }
}

// In the predecrement form bit k stands for register 15 - k.
void put_movem_regs(int mask, int reversed) {
  // Collects runs of set bits and prints each as a range, with slashes between them. An empty mask
  // prints nothing.
  int first = 1;
  int bit = 0;
  while (bit < 16) {
    if (!(mask & (1 << bit))) {
      bit++;
      continue;
    }
    int start = bit;
    while (bit < 16 && (mask & (1 << bit))) bit++;
    int end = bit - 1;
    if (!first) emit("/");
    first = 0;
    // Mirroring swaps the ends of a run as well: bits 0 and 1 become registers 14 and 15, printed
    // as a6-7. Runs still come in bit order, so $C003 gives a6-7/d0-1.
    if (reversed)
      aux_put_movem_regs(15 - end, 15 - start);
    else
      aux_put_movem_regs(start, end);
  }
}

// Each decoder returns 1 when it printed the instruction, 0 when the word is none.

int decode_line0(int w) {
  int mode = (w >> 3) & 7, reg = w & 7, rx = (w >> 9) & 7;
  if (w & 0x0100) {  // bit number in a register; mode 1 would be MOVEP
    int type = (w >> 6) & 3;
    // BTST only reads, so it also accepts pc-relative and immediate operands; the other three
    // write the bit back and need a writable address.
    if (mode == 1 || !ea_ok(mode, reg, type == 0 ? EA_DATA : EA_DALT, 0)) return 0;
    emit("%s\t", bit_str[type]);
    emit("d%d,", rx);
    put_adrmod(mode, reg, 0);
    return 1;
  }
  if (rx == 4) {  // bit number in the instruction
    int type = (w >> 6) & 3;
    int allowed = type == 0 ? (EA_DATA & ~EA_IMM) : EA_DALT;
    // The bit number takes the word at offset 0, so the address's own extension word is looked for
    // at offset 2.
    if ((peek_word(0) & 0xFF00) != 0 || !ea_ok(mode, reg, allowed, 2)) return 0;
    emit("%s\t", bit_str[type]);
    _rd_byte();
    emit("#$%x,", _rd_byte());
    put_adrmod(mode, reg, 0);
    return 1;
  }
  static const char* const imm_str[8] = {"ori", "andi", "subi", "addi", nullptr, "eori", "cmpi",
                                         nullptr};
  // Only rx 7 is turned away here, since 4 was dealt with above.
  if (imm_str[rx] == nullptr) return 0;
  if (rx == 0 || rx == 1 || rx == 5) {
    // The forms for ccr and sr are coded as an immediate destination, which the general check
    // below would refuse, so they must be caught first.
    if ((w & 0xFF) == 0x3C) {
      emit("%s\t#$%x,ccr", imm_str[rx], _rd_short() & 0xFF);
      return 1;
    }
    if ((w & 0xFF) == 0x7C) {
      emit("%s\t#$%hx,sr", imm_str[rx], uint16_t(_rd_short()));
      return 1;
    }
  }
  int size = (w >> 6) & 3;
  // The immediate lies before the address's extension word and takes 4 bytes for a long, otherwise
  // 2.
  if (size == 3 || !ea_ok(mode, reg, EA_DALT, size == 2 ? 4 : 2)) return 0;
  emit("%s%s\t", imm_str[rx], size_str[size]);
  put_imm(size);
  emit(",");
  put_adrmod(mode, reg, size);
  return 1;
}

int decode_move(int w) {
  int size = move_size[(w >> 12) & 3];
  int mode = (w >> 3) & 7, reg = w & 7;
  // The destination has its two fields the other way round, register above mode. $2341 has source
  // d1, destination mode 5 and register 1; with the extension word $0008 it reads move.l d1,8(a1).
  int dmode = (w >> 6) & 7, dreg = (w >> 9) & 7;
  if (size == 0 && mode == 1) return 0;
  if (!ea_ok(mode, reg, EA_ALL, 0)) return 0;
  if (dmode == 1) {
    // Address registers have no byte form, neither as destination here nor as source above.
    if (size == 0) return 0;
    emit("movea%s\t", size_str[size]);
    put_adrmod(mode, reg, size);
    emit(",a%d", dreg);
    return 1;
  }
  // The destination's extension word follows the source's, hence the offset: 4 after a long
  // immediate, 0 after a register.
  if (!ea_ok(dmode, dreg, EA_DALT, ea_len(mode, reg, size))) return 0;
  emit("move%s\t", size_str[size]);
  put_adrmod(mode, reg, size);
  emit(",");
  put_adrmod(dmode, dreg, size);
  return 1;
}

// One operand, with the sized form's address class.
int decode_one_operand(const char* name, int w, int allowed, int suffix) {
  int mode = (w >> 3) & 7, reg = w & 7, size = (w >> 6) & 3;
  if (!ea_ok(mode, reg, allowed, 0)) return 0;
  if (suffix)
    emit("%s%s\t", name, size_str[size]);
  else
    emit("%s\t", name);
  // Without a suffix the size bits are part of the opcode. The 1 passed instead has no effect on
  // the text, because size matters only for immediates and the callers without a suffix do not
  // allow those.
  put_adrmod(mode, reg, suffix ? size : 1);
  return 1;
}

int decode_line4(int w) {
  int mode = (w >> 3) & 7, reg = w & 7, rx = (w >> 9) & 7, size = (w >> 6) & 3;
  // With bit 8 set, only CHK and LEA exist in this group.
  if (w & 0x0100) {
    if (size == 2) {  // CHK.W
      if (!ea_ok(mode, reg, EA_DATA, 0)) return 0;
      emit("chk\t");
      put_adrmod(mode, reg, 1);
      emit(",d%d", rx);
      return 1;
    }
    if (size == 3) {
      if (!ea_ok(mode, reg, EA_CTRL, 0)) return 0;
      emit("lea\t");
      put_adrmod(mode, reg, 2);
      emit(",a%d", rx);
      return 1;
    }
    return 0;
  }
  // Exact words and register forms go before the wider masks below, which match some of them too.
  // $4880 is ext.w d0, but the MOVEM test also matches it and would refuse it as a data register.
  switch (w) {
    case 0x4AFC:
      emit("illegal");
      return 1;
    case 0x4E70:
      emit("reset");
      return 1;
    case 0x4E71:
      emit("nop");
      return 1;
    case 0x4E72:
      emit("stop\t");
      put_imm(1);
      return 1;
    case 0x4E73:
      emit("rte");
      return 1;
    case 0x4E75:
      emit("rts");
      return 1;
    case 0x4E76:
      emit("trapv");
      return 1;
    case 0x4E77:
      emit("rtr");
      return 1;
    default:
      break;
  }
  switch (w & 0xFFF8) {
    case 0x4840:
      emit("swap\td%d", reg);
      return 1;
    case 0x4880:
      emit("ext.w\td%d", reg);
      return 1;
    case 0x48C0:
      emit("ext.l\td%d", reg);
      return 1;
    case 0x4E50:
      emit("link\ta%d,", reg);
      put_imm(1);
      return 1;
    case 0x4E58:
      emit("unlk\ta%d", reg);
      return 1;
    case 0x4E60:
      emit("move.l\ta%d,usp", reg);
      return 1;
    case 0x4E68:
      emit("move.l\tusp,a%d", reg);
      return 1;
    default:
      break;
  }
  if ((w & 0xFFF0) == 0x4E40) {
    emit("trap\t#%d", w & 15);
    return 1;
  }
  // The mask leaves out bit 10, the direction, and bit 6, the size, so one test covers the four
  // kinds.
  if ((w & 0xFB80) == 0x4880) {  // MOVEM
    int to_mem = !(w & 0x0400);
    if (!ea_ok(mode, reg, to_mem ? EA_MOVEM_TO : EA_MOVEM_FROM, 2)) return 0;
    // The register mask is the first extension word, so it is read before the address is printed,
    // even in the load form, where the list comes last in the text.
    int mask = _rd_short() & 0xFFFF;
    emit("movem%s\t", size_str[(w & 0x40) ? 2 : 1]);
    if (to_mem) {
      put_movem_regs(mask, mode == 4);
      emit(",");
      put_adrmod(mode, reg, 1);
    } else {
      put_adrmod(mode, reg, 1);
      emit(",");
      put_movem_regs(mask, 0);
    }
    return 1;
  }
  switch (w & 0xFFC0) {
    case 0x40C0:
      if (!ea_ok(mode, reg, EA_DALT, 0)) return 0;
      emit("move.w\tsr,");
      put_adrmod(mode, reg, 1);
      return 1;
    case 0x44C0:
    case 0x46C0:
      if (!ea_ok(mode, reg, EA_DATA, 0)) return 0;
      emit("move.w\t");
      put_adrmod(mode, reg, 1);
      // Bit 9 tells the two opcodes apart: set in $46C0 for sr, clear in $44C0 for ccr.
      emit((w & 0x0200) ? ",sr" : ",ccr");
      return 1;
    case 0x4800:
      return decode_one_operand("nbcd", w, EA_DALT, 0);
    case 0x4840:
      return decode_one_operand("pea", w, EA_CTRL, 0);
    case 0x4AC0:
      return decode_one_operand("tas", w, EA_DALT, 0);
    case 0x4E80:
      return decode_one_operand("jsr", w, EA_CTRL, 0);
    case 0x4EC0:
      return decode_one_operand("jmp", w, EA_CTRL, 0);
    default:
      break;
  }
  // What is left with size 3 is no instruction here; without this, $42C0 would print as clr.? d0.
  if (size == 3) return 0;
  switch (w & 0xFF00) {
    case 0x4000:
      return decode_one_operand("negx", w, EA_DALT, 1);
    case 0x4200:
      return decode_one_operand("clr", w, EA_DALT, 1);
    case 0x4400:
      return decode_one_operand("neg", w, EA_DALT, 1);
    case 0x4600:
      return decode_one_operand("not", w, EA_DALT, 1);
    case 0x4A00:
      return decode_one_operand("tst", w, EA_DALT, 1);
    default:
      return 0;
  }
}

int decode_line5(int w) {
  int mode = (w >> 3) & 7, reg = w & 7, size = (w >> 6) & 3;
  if (size == 3) {
    int cond = (w >> 8) & 15;
    // Mode 1 would be a set on an address register, which does not exist; the code stands for DBcc
    // instead.
    if (mode == 1) {
      emit("db%s\td%d,", DBcc_str[cond], reg);
      // The displacement counts from its own word, so the address is saved before the read.
      uint32_t at = nDisasmPos;
      emit("$%x", unsigned(at + uint32_t(_rd_short())));
      return 1;
    }
    if (!ea_ok(mode, reg, EA_DALT, 0)) return 0;
    emit("s%s\t", cond == 1 ? "f" : DBcc_str[cond]);
    put_adrmod(mode, reg, 0);
    return 1;
  }
  // Address registers can be counted up or down by word or long, but not by byte.
  if (!ea_ok(mode, reg, size == 0 ? EA_DALT : EA_ALT, 0)) return 0;
  int q = (w >> 9) & 7;
  emit("%s%s\t", (w & 0x0100) ? "subq" : "addq", size_str[size]);
  // The three-bit field holds 1 to 7 as they are, and 0 stands for 8.
  emit("#%d,", q == 0 ? 8 : q);
  put_adrmod(mode, reg, size);
  return 1;
}

int decode_branch(int w) {
  int cond = (w >> 8) & 15;
  const char* name = cond == 0 ? "ra" : cond == 1 ? "sr" : Bcc_str[cond];
  int disp = int8_t(w & 0xFF);
  // A zero low byte means that a displacement word follows. A short branch counts from the address
  // after the opcode: $60FE at $1000 goes to $1002 - 2, back to itself.
  if (disp != 0) {
    emit("b%s.s\t", name);
    emit("$%x", unsigned(nDisasmPos + uint32_t(disp)));
  } else {
    emit("b%s.w\t", name);
    uint32_t at = nDisasmPos;
    emit("$%x", unsigned(at + uint32_t(_rd_short())));
  }
  return 1;
}

// OR/AND (line 8, line C) with DIVx/MULx, SBCD/ABCD and EXG.
int decode_logic(int w, int is_and) {
  int mode = (w >> 3) & 7, reg = w & 7, rx = (w >> 9) & 7, size = (w >> 6) & 3;
  const char* name = is_and ? "and" : "or";
  if (size == 3) {
    static const char* const muldiv[2][2] = {{"divu", "divs"}, {"mulu", "muls"}};
    if (!ea_ok(mode, reg, EA_DATA, 0)) return 0;
    emit("%s\t", muldiv[is_and][(w >> 8) & 1]);
    put_adrmod(mode, reg, 1);
    emit(",d%d", rx);
    return 1;
  }
  // OR and AND into a register operand are coded the other way round, so with bit 8 set modes 0
  // and 1 are free for other instructions. This test and the EXG cases must therefore come before
  // the general form.
  if ((w & 0x01F0) == 0x0100) {
    emit(is_and ? "abcd\t" : "sbcd\t");
    if (w & 8)
      emit("-(a%d),-(a%d)", reg, rx);
    else
      emit("d%d,d%d", reg, rx);
    return 1;
  }
  if (is_and) {
    switch (w & 0x01F8) {
      case 0x0140:
        emit("exg\td%d,d%d", rx, reg);
        return 1;
      case 0x0148:
        emit("exg\ta%d,a%d", rx, reg);
        return 1;
      case 0x0188:
        emit("exg\td%d,a%d", rx, reg);
        return 1;
      default:
        break;
    }
  }
  // Bit 8 gives the direction: clear reads the address into the data register, set writes the
  // result to memory.
  if (!(w & 0x0100)) {
    if (!ea_ok(mode, reg, EA_DATA, 0)) return 0;
    emit("%s%s\t", name, size_str[size]);
    put_adrmod(mode, reg, size);
    emit(",d%d", rx);
  } else {
    if (!ea_ok(mode, reg, EA_MALT, 0)) return 0;
    emit("%s%s\t", name, size_str[size]);
    emit("d%d,", rx);
    put_adrmod(mode, reg, size);
  }
  return 1;
}

// SUB/ADD (line 9, line D) with SUBA/ADDA and SUBX/ADDX.
int decode_arith(int w, int is_add) {
  int mode = (w >> 3) & 7, reg = w & 7, rx = (w >> 9) & 7, size = (w >> 6) & 3;
  const char* name = is_add ? "add" : "sub";
  if (size == 3) {
    // The size field is used up by marking the address register form, so bit 8 chooses between
    // word and long.
    int lng = (w & 0x0100) != 0;
    if (!ea_ok(mode, reg, EA_ALL, 0)) return 0;
    emit(lng ? "%sa.l\t" : "%sa.w\t", name);
    put_adrmod(mode, reg, lng ? 2 : 1);
    emit(",a%d", rx);
    return 1;
  }
  // With bit 8 set, modes 0 and 1 mean the extend form. Bit 3 then selects between data registers
  // and predecremented memory.
  if ((w & 0x0130) == 0x0100) {
    emit("%sx%s\t", name, size_str[size]);
    if (w & 8)
      emit("-(a%d),-(a%d)", reg, rx);
    else
      emit("d%d,d%d", reg, rx);
    return 1;
  }
  if (!(w & 0x0100)) {
    // An address register can be a source for word and long, but not for byte.
    if (!ea_ok(mode, reg, size == 0 ? EA_DATA : EA_ALL, 0)) return 0;
    emit("%s%s\t", name, size_str[size]);
    put_adrmod(mode, reg, size);
    emit(",d%d", rx);
  } else {
    if (!ea_ok(mode, reg, EA_MALT, 0)) return 0;
    emit("%s%s\t", name, size_str[size]);
    emit("d%d,", rx);
    put_adrmod(mode, reg, size);
  }
  return 1;
}

int decode_lineB(int w) {
  int mode = (w >> 3) & 7, reg = w & 7, rx = (w >> 9) & 7, size = (w >> 6) & 3;
  if (size == 3) {
    int lng = (w & 0x0100) != 0;
    if (!ea_ok(mode, reg, EA_ALL, 0)) return 0;
    emit("cmpa%s\t", size_str[lng ? 2 : 1]);
    put_adrmod(mode, reg, lng ? 2 : 1);
    emit(",a%d", rx);
    return 1;
  }
  if (!(w & 0x0100)) {
    if (!ea_ok(mode, reg, size == 0 ? EA_DATA : EA_ALL, 0)) return 0;
    emit("cmp%s\t", size_str[size]);
    put_adrmod(mode, reg, size);
    emit(",d%d", rx);
    return 1;
  }
  // Mode 1 in the EOR group is CMPM, so it has to be taken out before EOR is tried.
  if (mode == 1) {
    emit("cmpm%s\t(a%d)+,(a%d)+", size_str[size], reg, rx);
    return 1;
  }
  // Unlike OR and AND, EOR has no form with a data register as destination elsewhere, so this one
  // accepts data registers too.
  if (!ea_ok(mode, reg, EA_DALT, 0)) return 0;
  emit("eor%s\t", size_str[size]);
  emit("d%d,", rx);
  put_adrmod(mode, reg, size);
  return 1;
}

int decode_shift(int w) {
  int mode = (w >> 3) & 7, reg = w & 7, rx = (w >> 9) & 7, size = (w >> 6) & 3;
  char dir = (w & 0x0100) ? 'l' : 'r';
  if (size == 3) {
    // Shifts in memory work on a word, by one bit. Their kind is in bits 10-9, and bit 11 must be
    // clear.
    if ((w & 0x0800) || !ea_ok(mode, reg, EA_MALT, 0)) return 0;
    emit("%s%c.w\t", shift_str[(w >> 9) & 3], dir);
    put_adrmod(mode, reg, 1);
    return 1;
  }
  const char* type = shift_str[(w >> 3) & 3];
  // Bit 5 says that the count is in a register; otherwise the field is the count itself, with 0
  // for 8. $E588 gives lsl.l #2,d0.
  if (w & 0x0020)
    emit("%s%c%s\td%d,d%d", type, dir, size_str[size], rx, reg);
  else
    emit("%s%c%s\t#%d,d%d", type, dir, size_str[size], rx == 0 ? 8 : rx, reg);
  return 1;
}

int decode(int w) {
  switch (w >> 12) {
    case 0x0:
      return decode_line0(w);
    case 0x1:
    case 0x2:
    case 0x3:
      return decode_move(w);
    case 0x4:
      return decode_line4(w);
    case 0x5:
      return decode_line5(w);
    case 0x6:
      return decode_branch(w);
    case 0x7:
      // Bit 8 must be clear for MOVEQ. The low byte is signed: $70FF gives moveq #-1,d0.
      if (w & 0x0100) return 0;
      emit("moveq\t#%d,d%d", int(int8_t(w & 0xFF)), (w >> 9) & 7);
      return 1;
    case 0x8:
      return decode_logic(w, 0);
    case 0x9:
      return decode_arith(w, 0);
    case 0xB:
      return decode_lineB(w);
    case 0xC:
      return decode_logic(w, 1);
    case 0xD:
      return decode_arith(w, 1);
    case 0xE:
      return decode_shift(w);
    default:  // 0xAxxx and 0xFxxx
      return 0;
  }
}

// Decodes at addr into szDisasmText; returns the bytes taken and the first word.
int Disasm_Decode(uint32_t addr, int* first) {
  nDisasmTextLen = 0;
  szDisasmText[0] = '\0';
  nDisasmPos = addr;
  int w = _rd_short() & 0xFFFF;
  if (!decode(w)) {
    nDisasmTextLen = 0;
    szDisasmText[0] = '\0';
    // A refused word counts as two bytes of data, so decoding resumes at the very next word and
    // whatever follows is tried on its own.
    nDisasmPos = addr + 2;
    emit("dc.w\t$%hx", uint16_t(w));
  }
  *first = w;
  return int(nDisasmPos - addr);
}

}  // namespace

// Returns the length in bytes, at least 2, so a caller can step through code. With a null buffer
// or size 0 it only measures; text that is too long is cut to fit.
int Disasm_One(uint32_t addr, char* buf, size_t bufsize) {
  int first;
  int n = Disasm_Decode(addr, &first);
  if (buf != nullptr && bufsize > 0) snprintf(buf, bufsize, "%s", szDisasmText);
  return n;
}

void dump_code(uint32_t start, uint32_t length) {
  uint32_t addr = start;
  uint64_t done = 0;  // counted apart from the address so that a wrap cannot loop forever
  // Instructions are printed whole, so the last one may reach past the given length; a length of 0
  // prints just the closing line break.
  while (done < length) {
    int first;
    int n = Disasm_Decode(addr, &first);
    output("\r\n$%x\t", unsigned(addr));
    output("($%hx)\t", uint16_t(first));
    output("%s", szDisasmText);
    addr += uint32_t(n);
    done += uint32_t(n);
  }
  output("\r\n");
}

// Each null pointer puts back the default for that width alone. The choice holds for later calls
// of both Disasm_One and dump_code.
void Disasm_SetReader(int (*rd_byte)(uint32_t), int (*rd_word)(uint32_t),
                      int (*rd_long)(uint32_t)) {
  pfnDisasmByte = rd_byte ? rd_byte : Disasm_ImageByte;
  pfnDisasmWord = rd_word ? rd_word : Disasm_ImageWord;
  pfnDisasmLong = rd_long ? rd_long : Disasm_ImageLong;
}
