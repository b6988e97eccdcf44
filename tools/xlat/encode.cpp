// Encoding of one statement whose operands are evaluated: the words of the instruction and
// its extension words, as a 68000 assembler writes them.
#include "isa.h"

namespace xlat {

namespace {

// Gives the six-bit effective address field, mode in bits 3 to 5 and register in bits 0 to 2: (a1)
// gives 2 << 3 | 1 = 0x11. The last five modes share mode 7 and are told apart by the register
// bits, so o.reg is not read for them. A mode outside the list gives 0, the same bits as d0.
uint16_t EaBits(const Operand& o) {
  switch (o.mode) {
    case Mode::Dn: return uint16_t(0 << 3 | o.reg);
    case Mode::An: return uint16_t(1 << 3 | o.reg);
    case Mode::AI: return uint16_t(2 << 3 | o.reg);
    case Mode::PI: return uint16_t(3 << 3 | o.reg);
    case Mode::PD: return uint16_t(4 << 3 | o.reg);
    case Mode::DI: return uint16_t(5 << 3 | o.reg);
    case Mode::IX: return uint16_t(6 << 3 | o.reg);
    case Mode::AbsW: return 7 << 3 | 0;
    case Mode::AbsL: return 7 << 3 | 1;
    case Mode::PCD: return 7 << 3 | 2;
    case Mode::PCX: return 7 << 3 | 3;
    case Mode::Imm: return 7 << 3 | 4;
    default: return 0;
  }
}

// The usual two-bit size code. Everything that is neither B nor W counts as long, so a size must
// be settled before it gets here. Move has its own coding and doesn't use this.
int Size2(Size s) { return s == Size::B ? 0 : s == Size::W ? 1 : 2; }

// Writes into the statement's own byte and relocation lists, high byte first, and keeps the first
// range error in err. A failed write doesn't stop the caller, so err must be looked at once the
// instruction is done.
struct Words {
  std::vector<uint8_t>& out;
  std::vector<uint32_t>& relocs;
  uint32_t base;
  std::string err;
  void w16(uint32_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
  }
  void w32(uint32_t v) {
    w16(v >> 16);
    w16(v);
  }
  // The address of the next word to be written. It moves with each w16, so a relocation or a
  // pc-relative base must be taken before the word it belongs to is written.
  uint32_t here() const { return base + uint32_t(out.size()); }
  bool fits(int64_t v, int64_t lo, int64_t hi, const char* what) {
    if (v < lo || v > hi) {
      if (err.empty()) err = std::string(what) + " out of range: " + std::to_string(v);
      return false;
    }
    return true;
  }
  // The displacement from the extension word to a pc-relative target, as the machine adds
  // them: modulo 2^32, so that $fffff6f0(pc) near address 0 is a small step back.
  bool pcDisplacement(int64_t target, int64_t& d) {
    if (!fits(target, -0x80000000LL, 0xFFFFFFFFLL, "pc-relative target")) return false;
    // With here() at 0x100 and a target of 0xFFFFFFF0 the difference is 0xFFFFFEF0, which as a
    // signed value is -272 and fits a word.
    d = int32_t(uint32_t(uint64_t(target) - here()));
    return true;
  }
  // Extension words of one effective address.
  bool ext(const Operand& o, Size s) {
    int64_t v = o.val.v;
    switch (o.mode) {
      case Mode::DI:
        if (!fits(v, -32768, 32767, "displacement")) return false;
        w16(uint32_t(v));
        return true;
      case Mode::IX:
        if (!fits(v, -128, 127, "index displacement")) return false;
        // Index registers 8 to 15 are A0 to A7 and set the top bit. For -2 with a1.l the word is
        // 0x8000 | 0x1000 | 0x800 | 0xFE = 0x98FE.
        w16(uint32_t((o.xreg >= 8 ? 0x8000 : 0) | (o.xreg & 7) << 12 | (o.xlong ? 0x800 : 0) | (v & 0xFF)));
        return true;
      case Mode::AbsW:
        // The machine sign-extends the word, so it reaches 0 to 0x7FFF and 0xFFFF8000 to
        // 0xFFFFFFFF, the latter also written as -32768 to -1. This check sets the outer bounds
        // and the next one excludes the gap between them.
        if (!fits(v, -32768, 0xFFFFFFFFLL, "absolute short address")) return false;
        // A written .w takes the word as it stands ($ef84.w is $ffffef84).
        if (v >= 0x8000 && v < 0xFFFF8000LL && !(o.sizeForced && v <= 0xFFFF)) {
          err = "absolute short address out of range: $" + Hex(uint64_t(v));
          return false;
        }
        w16(uint32_t(v));
        return true;
      case Mode::AbsL:
        if (!fits(v, -0x80000000LL, 0xFFFFFFFFLL, "absolute address")) return false;
        // Records the address of the 32-bit field itself, so it must come before w32.
        if (o.val.reloc) relocs.push_back(here());
        w32(uint32_t(v));
        return true;
      case Mode::PCD: {
        int64_t d;
        if (!pcDisplacement(v, d) || !fits(d, -32768, 32767, "pc-relative displacement")) return false;
        w16(uint32_t(d));
        return true;
      }
      case Mode::PCX: {
        int64_t d;
        if (!pcDisplacement(v, d) || !fits(d, -128, 127, "pc-relative index displacement")) return false;
        w16(uint32_t((o.xreg >= 8 ? 0x8000 : 0) | (o.xreg & 7) << 12 | (o.xlong ? 0x800 : 0) | (d & 0xFF)));
        return true;
      }
      case Mode::Imm:
        if (s == Size::B) {
          if (!fits(v, -128, 255, "byte immediate")) return false;
          // A byte immediate still takes a whole word, with the value in the low byte and zero
          // above it. Signed and unsigned spellings both pass: -1 and 255 give the same word.
          w16(uint32_t(v & 0xFF));
        } else if (s == Size::W) {
          if (!fits(v, -32768, 65535, "word immediate")) return false;
          w16(uint32_t(v));
        } else {
          if (!fits(v, -0x80000000LL, 0xFFFFFFFFLL, "long immediate")) return false;
          if (o.val.reloc) relocs.push_back(here());
          w32(uint32_t(v));
        }
        return true;
      default: return true;
    }
  }
};

// Mirrors a movem mask, because the predecrement form counts from A7 at bit 0 to D0 at bit 15. D0,
// D1 and A6 are 0x4003 in the normal order and become 0xC002.
uint16_t ReverseMask(uint16_t m) {
  uint16_t r = 0;
  for (int i = 0; i < 16; i++)
    if (m & (1 << i)) r |= uint16_t(1 << (15 - i));
  return r;
}

}  // namespace

// Length of an instruction given its operand modes; bytes when `final`.
bool EncodeStmt(Stmt& st, Diagnostics& diags, const std::string& file,
                int fline, bool final) {
  const Form* f = st.form;
  Size s = st.size == Size::None ? f->def : st.size;
  st.bytes.clear();
  st.relocs.clear();
  Words e{st.bytes, st.relocs, st.addr, ""};
  // The cases below use a and b without a null check, so a statement must carry the operands its
  // form's encoding reads.
  Operand* a = st.ops.size() > 0 ? &st.ops[0] : nullptr;
  Operand* b = st.ops.size() > 1 ? &st.ops[1] : nullptr;
  uint16_t w = f->opc;
  // Before the final pass a failure returns false without a message, since values may still
  // change. Most checks in the switch also wait for `final`, so that earlier passes still get a
  // length.
  auto fail = [&](const std::string& m) {
    if (final) diags.error(file, fline, m);
    return false;
  };
  switch (f->enc) {
    case Enc::EaDn:
      w |= uint16_t(b->reg << 9 | Size2(s) << 6 | EaBits(*a));
      e.w16(w);
      e.ext(*a, s);
      break;
    case Enc::DnEa:
      w |= uint16_t(a->reg << 9 | Size2(s) << 6 | EaBits(*b));
      e.w16(w);
      e.ext(*b, s);
      break;
    case Enc::EaAn:
      w |= uint16_t(b->reg << 9 | (s == Size::L ? 0x100 : 0) | EaBits(*a));
      e.w16(w);
      e.ext(*a, s);
      break;
    case Enc::ImmEa:
      w |= uint16_t(Size2(s) << 6 | EaBits(*b));
      e.w16(w);
      // The immediate's words come before those of the destination, as the machine reads them in
      // that order.
      e.ext(*a, s);
      e.ext(*b, s);
      break;
    case Enc::QuickEa: {
      int64_t q = a->val.v;
      if (final && (q < 1 || q > 8)) return fail("quick value must be 1 to 8");
      // Three bits hold 1 to 8, with 8 stored as 0.
      w |= uint16_t((q & 7) << 9 | Size2(s) << 6 | EaBits(*b));
      e.w16(w);
      e.ext(*b, s);
      break;
    }
    case Enc::RegX:
      w |= uint16_t(b->reg << 9 | Size2(s) << 6 | a->reg);
      e.w16(w);
      break;
    case Enc::Cmpm:
      w |= uint16_t(b->reg << 9 | Size2(s) << 6 | a->reg);
      e.w16(w);
      break;
    case Enc::Ea1:
      w |= uint16_t(Size2(s) << 6 | EaBits(*a));
      e.w16(w);
      e.ext(*a, s);
      break;
    case Enc::Move:
    case Enc::Movea: {
      // Move codes its sizes as 1 for byte, 3 for word and 2 for long, and its destination field
      // has register and mode the other way round from the source. move.w d0,(a1) gives 0x3000 | 1
      // << 9 | 2 << 6 = 0x3280. Movea needs nothing extra, as an An destination yields mode 1.
      int sz = s == Size::B ? 1 : s == Size::W ? 3 : 2;
      uint16_t d = EaBits(*b);
      w = uint16_t(sz << 12 | (d & 7) << 9 | (d >> 3) << 6 | EaBits(*a));
      e.w16(w);
      e.ext(*a, s);
      e.ext(*b, s);
      break;
    }
    case Enc::Moveq: {
      int64_t v = a->val.v;
      if (final && (v < -128 || v > 127)) return fail("moveq value must be -128 to 127");
      e.w16(uint16_t(0x7000 | b->reg << 9 | (v & 0xFF)));
      break;
    }
    case Enc::MovemR2M: {
      // A single register counts as a list of one: a2 sets bit 10, 0x0400.
      uint16_t m = a->mode == Mode::RegList ? a->regmask
                   : uint16_t(1u << (a->reg + (a->mode == Mode::An ? 8 : 0)));
      if (b->mode == Mode::PD) m = ReverseMask(m);
      e.w16(uint16_t(w | (s == Size::L ? 0x40 : 0) | EaBits(*b)));
      e.w16(m);
      e.ext(*b, s);
      break;
    }
    case Enc::MovemM2R: {
      uint16_t m = b->mode == Mode::RegList ? b->regmask
                   : uint16_t(1u << (b->reg + (b->mode == Mode::An ? 8 : 0)));
      e.w16(uint16_t(w | (s == Size::L ? 0x40 : 0) | EaBits(*a)));
      // The mask goes out before the address extension, so a pc-relative source is measured from
      // four bytes past the start of the instruction, not two.
      e.w16(m);
      e.ext(*a, s);
      break;
    }
    case Enc::Lea:
      e.w16(uint16_t(w | b->reg << 9 | EaBits(*a)));
      e.ext(*a, s);
      break;
    case Enc::EaCtrl:
      e.w16(uint16_t(w | EaBits(*a)));
      e.ext(*a, s);
      break;
    case Enc::Ext:
      e.w16(uint16_t(w | (s == Size::L ? 0xC0 : 0x80) | a->reg));
      break;
    case Enc::Swap:
      e.w16(uint16_t(w | a->reg));
      break;
    case Enc::Exg: {
      const Operand* x = a;
      const Operand* y = b;
      // A mixed exchange holds the data register in the upper field whatever order the source
      // used, so the pair is turned round first.
      if (x->mode == Mode::An && y->mode == Mode::Dn) std::swap(x, y);
      if (x->mode == Mode::Dn && y->mode == Mode::Dn)
        w |= uint16_t(0x40 | x->reg << 9 | y->reg);
      else if (x->mode == Mode::An && y->mode == Mode::An)
        w |= uint16_t(0x48 | x->reg << 9 | y->reg);
      else
        w |= uint16_t(0x88 | x->reg << 9 | y->reg);
      e.w16(w);
      break;
    }
    case Enc::Link: {
      int64_t v = b->val.v;
      if (final && (v < -32768 || v > 65535)) return fail("link displacement out of range");
      e.w16(uint16_t(w | a->reg));
      e.w16(uint32_t(v));
      break;
    }
    case Enc::Unlk:
      e.w16(uint16_t(w | a->reg));
      break;
    case Enc::Plain:
      e.w16(w);
      break;
    case Enc::MulDiv:
      e.w16(uint16_t(w | b->reg << 9 | EaBits(*a)));
      // The source is a word whatever size the statement gives, so an immediate takes one
      // extension word.
      e.ext(*a, Size::W);
      break;
    case Enc::ShiftImm: {
      int64_t n = a->val.v;
      if (final && (n < 1 || n > 8)) return fail("shift count must be 1 to 8");
      // sub packs the kind of shift in its low two bits and the direction in bit 2. A sub of 5
      // with size W, count 8 and d2 gives 0xE000 | 0x100 | 0x40 | 0x08 | 2 = 0xE14A, the count 8
      // being stored as 0.
      int t = f->sub & 3, left = f->sub >> 2;
      e.w16(uint16_t(0xE000 | (n & 7) << 9 | left << 8 | Size2(s) << 6 | t << 3 | b->reg));
      break;
    }
    case Enc::ShiftReg: {
      int t = f->sub & 3, left = f->sub >> 2;
      e.w16(uint16_t(0xE020 | a->reg << 9 | left << 8 | Size2(s) << 6 | t << 3 | b->reg));
      break;
    }
    case Enc::ShiftMem: {
      int t = f->sub & 3, left = f->sub >> 2;
      // The memory form has the kind in bits 9 and 10, where the register forms keep their count,
      // and no size field.
      e.w16(uint16_t(0xE0C0 | t << 9 | left << 8 | EaBits(*a)));
      e.ext(*a, s);
      break;
    }
    case Enc::BitReg:
      e.w16(uint16_t(w | a->reg << 9 | EaBits(*b)));
      e.ext(*b, Size::B);
      break;
    case Enc::BitImm: {
      int64_t n = a->val.v;
      if (final && (n < 0 || n > 255)) return fail("bit number out of range");
      e.w16(uint16_t(w | EaBits(*b)));
      e.w16(uint32_t(n & 0xFF));
      e.ext(*b, Size::B);
      break;
    }
    case Enc::Scc:
      e.w16(uint16_t(w | st.cc << 8 | EaBits(*a)));
      e.ext(*a, Size::B);
      break;
    case Enc::Bcc: {
      // Bra and bsr take the condition codes 0 and 1, which leaves st.cc to the conditional
      // branches.
      int cc = f->op == Op::BRA ? 0 : f->op == Op::BSR ? 1 : st.cc;
      // Branches count from the word after the opcode. At 0x1000 a target of 0x1080 is 126 away
      // and fits a byte; 0x1082 is 128 away and doesn't.
      int64_t d = a->val.v - int64_t(st.addr + 2);
      bool shortForm = st.size == Size::S || st.size == Size::B ||
                       (st.size == Size::None && !st.branchLong);
      if (shortForm) {
        // Zero can't be short, because a zero byte in the opcode tells the machine that a word
        // displacement follows.
        if (d == 0 || d < -128 || d > 127) {
          // A size the source chose is judged on the last pass only: before it, forward labels
          // can still stand where the code that grows meanwhile will move them from.
          if (st.size != Size::None) {
            if (final) return fail("short branch out of range");
          } else {
            st.branchLong = true;  // grows for good; another pass follows
            shortForm = false;
          }
        }
      }
      // An unsized bra or bsr beyond a word's reach becomes jmp or jsr to its target's
      // address: the program is larger than a word's reach, and the caller need not know
      // which of its calls cross it. Conditional branches keep their reach.
      const bool farnessChosen = st.size == Size::None && (f->op == Op::BRA || f->op == Op::BSR);
      // Like branchLong, this flag is not cleared here. A branch that has grown stays grown even
      // if its target comes nearer, so repeated passes can't swing between two lengths.
      if (!shortForm && farnessChosen && !st.branchFar && (d < -32768 || d > 32767)) st.branchFar = true;
      if (!shortForm && st.branchFar) {
        e.w16(f->op == Op::BSR ? 0x4EB9 : 0x4EF9);
        // The jump holds an absolute address where the branch held a distance, so a relocatable
        // target now needs an entry.
        if (a->val.reloc) e.relocs.push_back(e.here());
        e.w32(uint32_t(a->val.v));
      } else if (shortForm) {
        e.w16(uint16_t(0x6000 | cc << 8 | (d & 0xFF)));
      } else {
        if (final && (d < -32768 || d > 32767)) return fail("branch out of range");
        e.w16(uint16_t(0x6000 | cc << 8));
        e.w16(uint32_t(d));
      }
      break;
    }
    case Enc::Dbcc: {
      // The base is the displacement word's own address, and there is no short form to choose.
      int64_t d = b->val.v - int64_t(st.addr + 2);
      if (final && (d < -32768 || d > 32767)) return fail("branch out of range");
      e.w16(uint16_t(w | st.cc << 8 | a->reg));
      e.w16(uint32_t(d));
      break;
    }
    case Enc::Hcall: {
      int64_t n = a->val.v;
      if (final && (n < 0 || n > 80)) return fail("host-call slot must be 0 to 80");
      e.w16(0xA000);
      e.w16(uint32_t(n));
      break;
    }
  }
  // Range errors from ext surface here in every pass, though they are reported only in the final
  // one. On any failure st.len keeps its earlier value, while st.bytes may hold part of an
  // instruction.
  if (!e.err.empty()) return fail(e.err);
  st.len = uint32_t(st.bytes.size());
  return true;
}

}  // namespace xlat
