// Translation into native code: Start680x0 with its label dispatcher, the line code, and the
// instruction bodies. What each operation does to its operands and flags lives in one table
// (kOpInfo) and in the operation templates of machine/ops.h.
#include <algorithm>
#include <set>
#include <sstream>

#include "expr.h"
#include "isa.h"

namespace xlat {

namespace {

// Flag groups an operation defines and reads, for the omission rule.
struct OpInfo {
  Op op;
  unsigned defines;    // groups it always overwrites
  unsigned reads;
  const char* helper;  // template in machine/ops.h, or nullptr when written out here
  unsigned sets = 0;   // groups it may write beyond those (a divide's Z)
};

const OpInfo kOpInfo[] = {
    {Op::MOVE, G_NVC | G_Z, 0, "Logic"},   {Op::MOVEQ, G_NVC | G_Z, 0, "Logic"},
    {Op::CLR, G_NVC | G_Z, 0, "Logic"},    {Op::TST, G_NVC | G_Z, 0, "Logic"},
    {Op::NOT, G_NVC | G_Z, 0, "Logic"},    {Op::AND, G_NVC | G_Z, 0, "Logic"},
    {Op::OR, G_NVC | G_Z, 0, "Logic"},     {Op::EOR, G_NVC | G_Z, 0, "Logic"},
    {Op::EXT, G_NVC | G_Z, 0, "Logic"},    {Op::SWAP, G_NVC | G_Z, 0, "Logic"},
    {Op::ADD, G_ALL, 0, "Add"},            {Op::SUB, G_ALL, 0, "Sub"},
    {Op::NEG, G_ALL, 0, "Neg"},            {Op::CMP, G_NVC | G_Z, 0, "Cmp"},
    {Op::CMPA, G_NVC | G_Z, 0, "Cmp"},     {Op::CMPM, G_NVC | G_Z, 0, "Cmp"},
    {Op::ADDX, G_ALL, G_X | G_Z, "Addx"},  {Op::SUBX, G_ALL, G_X | G_Z, "Subx"},
    {Op::NEGX, G_ALL, G_X | G_Z, "Negx"},  {Op::MULU, G_NVC | G_Z, 0, "Mulu"},
    {Op::MULS, G_NVC | G_Z, 0, "Muls"},
    // A divide that overflows leaves Z alone, so it does not count as defining it.
    {Op::DIVU, G_NVC, 0, "Divu", G_Z},     {Op::DIVS, G_NVC, 0, "Divs", G_Z},
    {Op::ASL, G_ALL, 0, "Asl"},            {Op::ASR, G_ALL, 0, "Asr"},
    {Op::LSL, G_ALL, 0, "Lsl"},            {Op::LSR, G_ALL, 0, "Lsr"},
    {Op::ROL, G_NVC | G_Z, 0, "Rol"},      {Op::ROR, G_NVC | G_Z, 0, "Ror"},
    {Op::ROXL, G_ALL, G_X, "Roxl"},        {Op::ROXR, G_ALL, G_X, "Roxr"},
    {Op::BTST, G_Z, 0, "Btst"},            {Op::BCHG, G_Z, 0, "Btst"},
    {Op::BCLR, G_Z, 0, "Btst"},            {Op::BSET, G_Z, 0, "Btst"},
    {Op::SCC, 0, G_NVC | G_Z, nullptr},    {Op::MOVEM, 0, 0, nullptr},
    {Op::EXG, 0, 0, nullptr},              {Op::LINK, 0, 0, nullptr},
    {Op::UNLK, 0, 0, nullptr},
};

const OpInfo* Info(Op op) {
  for (const OpInfo& i : kOpInfo)
    if (i.op == op) return &i;
  return nullptr;
}

int Bits(Size s) { return s == Size::B ? 8 : s == Size::W ? 16 : 32; }

Size OpSize(const Stmt& st) { return st.size == Size::None ? st.form->def : st.size; }

std::string U(uint64_t v) { return "0x" + Hex(v & 0xFFFFFFFFu) + "u"; }

std::string Cond(int cc) {
  switch (cc) {
    case 0: return "true";
    case 1: return "false";
    case 2: return "C == 0 && nZ != 0";
    case 3: return "C != 0 || nZ == 0";
    case 4: return "C == 0";
    case 5: return "C != 0";
    case 6: return "nZ != 0";
    case 7: return "nZ == 0";
    case 8: return "V == 0";
    case 9: return "V != 0";
    case 10: return "N == 0";
    case 11: return "N != 0";
    case 12: return "N == V";
    case 13: return "N == (V ^ 1)";
    case 14: return "nZ != 0 && N == V";
    default: return "nZ == 0 || N == (V ^ 1)";
  }
}

// Writes the code of one straight-line instruction.
struct Body {
  std::ostringstream o;
  Diagnostics& diags;
  int tmp = 0;
  explicit Body(Diagnostics& d) : diags(d) {}

  std::string var() { return "t" + std::to_string(tmp++); }

  static std::string A(int n) { return "Regs[" + std::to_string(8 + n) + "]"; }
  static std::string D(int n) { return "Regs[" + std::to_string(n) + "]"; }

  static std::string Index(const Operand& op) {
    std::string r = "Regs[" + std::to_string(op.xreg) + "]";
    return op.xlong ? r : "uint32_t(int32_t(int16_t(" + r + ")))";
  }

  // Bytes an (An)+ or -(An) moves: a byte on a7 still keeps the stack even.
  static int Step(const Operand& op, int bytes) { return (bytes == 1 && op.reg == 7) ? 2 : bytes; }

  // Address of a memory operand, with the step of (An)+ and -(An) applied once.
  std::string Addr(const Operand& op, int bytes) {
    std::string v = var();
    switch (op.mode) {
      case Mode::AI: o << "  uint32_t " << v << " = " << A(op.reg) << ";\n"; break;
      case Mode::PI:
        o << "  uint32_t " << v << " = " << A(op.reg) << ";\n";
        o << "  " << A(op.reg) << " += " << Step(op, bytes) << ";\n";
        break;
      case Mode::PD:
        o << "  " << A(op.reg) << " -= " << Step(op, bytes) << ";\n";
        o << "  uint32_t " << v << " = " << A(op.reg) << ";\n";
        break;
      case Mode::DI:
        o << "  uint32_t " << v << " = " << A(op.reg) << " + " << U(uint64_t(op.val.v)) << ";\n";
        break;
      case Mode::IX:
        o << "  uint32_t " << v << " = " << A(op.reg) << " + " << U(uint64_t(op.val.v)) << " + "
          << Index(op) << ";\n";
        break;
      case Mode::AbsW:
      case Mode::AbsL:
      case Mode::PCD:
        o << "  uint32_t " << v << " = " << U(uint64_t(op.mode == Mode::AbsW ? int64_t(int16_t(op.val.v)) : op.val.v)) << ";\n";
        break;
      case Mode::PCX:
        o << "  uint32_t " << v << " = " << U(uint64_t(op.val.v)) << " + " << Index(op) << ";\n";
        break;
      default:
        diags.error("", 0, "internal: no address for operand");
        break;
    }
    return v;
  }

  static const char* Rd(int bits) { return bits == 8 ? "rd8" : bits == 16 ? "rd16" : "rd32"; }
  static const char* Wr(int bits) { return bits == 8 ? "wr8" : bits == 16 ? "wr16" : "wr32"; }
  static std::string M(int bits) { return bits == 8 ? "0xFFu" : bits == 16 ? "0xFFFFu" : "0xFFFFFFFFu"; }

  bool IsMem(const Operand& op) {
    return op.mode != Mode::Dn && op.mode != Mode::An && op.mode != Mode::Imm;
  }

  // Reads an operand at a size into a new variable; `addr` receives a memory operand's address.
  std::string Read(const Operand& op, int bits, std::string* addr = nullptr) {
    std::string v = var();
    switch (op.mode) {
      case Mode::Dn:
        o << "  uint32_t " << v << " = " << D(op.reg) << (bits < 32 ? " & " + M(bits) : "") << ";\n";
        break;
      case Mode::An:
        o << "  uint32_t " << v << " = " << A(op.reg) << (bits < 32 ? " & " + M(bits) : "") << ";\n";
        break;
      case Mode::Imm:
        o << "  uint32_t " << v << " = " << U(uint64_t(op.val.v) & (bits == 8 ? 0xFF : bits == 16 ? 0xFFFF : 0xFFFFFFFF)) << ";\n";
        break;
      default: {
        std::string a = Addr(op, bits / 8);
        if (addr) *addr = a;
        o << "  uint32_t " << v << " = " << Rd(bits) << "(" << a << ");\n";
      }
    }
    return v;
  }

  void Write(const Operand& op, int bits, const std::string& addr, const std::string& val) {
    switch (op.mode) {
      case Mode::Dn:
        if (bits == 32)
          o << "  " << D(op.reg) << " = " << val << ";\n";
        else
          o << "  " << D(op.reg) << " = (" << D(op.reg) << " & ~" << M(bits) << ") | " << val << ";\n";
        break;
      case Mode::An:
        o << "  " << A(op.reg) << " = " << val << ";\n";
        break;
      default: {
        std::string a = addr.empty() ? Addr(op, bits / 8) : addr;
        o << "  " << Wr(bits) << "(" << a << ", " << val << ");\n";
      }
    }
  }

  std::string W(unsigned want) { return std::to_string(want); }

  // Effective address of a control operand (lea, pea, jmp, jsr).
  std::string CtrlAddr(const Operand& op) {
    switch (op.mode) {
      case Mode::AI: return A(op.reg);
      case Mode::DI: return "(" + A(op.reg) + " + " + U(uint64_t(op.val.v)) + ")";
      case Mode::IX: return "(" + A(op.reg) + " + " + U(uint64_t(op.val.v)) + " + " + Index(op) + ")";
      case Mode::AbsW: return U(uint64_t(int64_t(int16_t(op.val.v))));  // sign-extended
      case Mode::AbsL:
      case Mode::PCD: return U(uint64_t(op.val.v));
      case Mode::PCX: return "(" + U(uint64_t(op.val.v)) + " + " + Index(op) + ")";
      default: return "0u";
    }
  }

  // Source value of the address-register loads: sign-extended word or the whole long.
  std::string AddrSrc(const Operand& op, Size s) {
    bool word = s == Size::W;
    switch (op.mode) {
      case Mode::Dn:
      case Mode::An: {
        std::string r = op.mode == Mode::Dn ? D(op.reg) : A(op.reg);
        return word ? "uint32_t(int32_t(int16_t(" + r + ")))" : r;
      }
      case Mode::Imm:
        return U(word ? uint64_t(int64_t(int16_t(op.val.v))) : uint64_t(op.val.v));
      default: {
        if (op.mode == Mode::PI) {
          std::string v = var();
          o << "  uint32_t " << v << " = " << A(op.reg) << ";\n";
          o << "  " << A(op.reg) << " += " << (word ? 2 : 4) << ";\n";
          return word ? "M68K_RDWORD(" + v + ")" : "M68K_RDLONG(" + v + ")";
        }
        if (op.mode == Mode::PD) {
          o << "  " << A(op.reg) << " -= " << (word ? 2 : 4) << ";\n";
          return word ? "M68K_RDWORD(" + A(op.reg) + ")" : "M68K_RDLONG(" + A(op.reg) + ")";
        }
        std::string a = CtrlAddr(op);
        return word ? "M68K_RDWORD(" + a + ")" : "M68K_RDLONG(" + a + ")";
      }
    }
  }

  void Inline(const Stmt& st) {
    const Operand& a = st.ops[0];
    Size s = OpSize(st);
    switch (st.form->op) {
      case Op::LEA: o << "  " << A(st.ops[1].reg) << " = " << CtrlAddr(a) << ";\n"; break;
      case Op::PEA: {
        std::string v = var();
        o << "  uint32_t " << v << " = " << CtrlAddr(a) << ";\n";
        o << "  Regs[15] -= 4;\n  M68K_WRLONG(Regs[15], " << v << ");\n";
        break;
      }
      case Op::MOVEA: {
        std::string src = AddrSrc(a, s);
        std::string v = var();
        o << "  uint32_t " << v << " = " << src << ";\n";
        o << "  " << A(st.ops[1].reg) << " = " << v << ";\n";
        break;
      }
      case Op::ADDA:
      case Op::SUBA:
      case Op::ADD:
      case Op::SUB: {
        bool add = st.form->op == Op::ADDA || st.form->op == Op::ADD;
        // addq/subq to an address register work on all 32 bits whatever the size.
        std::string src = st.form->enc == Enc::QuickEa ? U(uint64_t(a.val.v)) : AddrSrc(a, s);
        std::string v = var();
        o << "  uint32_t " << v << " = " << src << ";\n";
        o << "  " << A(st.ops[1].reg) << (add ? " += " : " -= ") << v << ";\n";
        break;
      }
      default: diags.error("", 0, "internal: not an inline operation"); break;
    }
  }

  void Gen(const Stmt& st, unsigned want) {
    const Form* f = st.form;
    Size s = OpSize(st);
    int bits = Bits(s);
    std::string S = std::to_string(bits);
    const Operand* a = st.ops.size() > 0 ? &st.ops[0] : nullptr;
    const Operand* b = st.ops.size() > 1 ? &st.ops[1] : nullptr;
    const OpInfo* info = Info(f->op);
    unsigned w = info ? (want & (info->defines | info->sets)) | (info->defines & G_X) : 0;
    std::string tw = "<" + S + ", " + W(w) + ">";
    std::string none;
    switch (f->op) {
      case Op::MOVE: {
        std::string v = Read(*a, bits);
        Write(*b, bits, none, v);
        o << "  m68k::Logic" << tw << "(" << v << ");\n";
        break;
      }
      case Op::MOVEQ: {
        std::string v = U(uint64_t(int64_t(int8_t(a->val.v))));
        o << "  " << D(b->reg) << " = " << v << ";\n";
        o << "  m68k::Logic<32, " << W(w) << ">(" << v << ");\n";
        break;
      }
      case Op::CLR:
        Write(*a, bits, none, "0u");
        o << "  m68k::Logic" << tw << "(0u);\n";
        break;
      case Op::TST: {
        std::string v = Read(*a, bits);
        o << "  m68k::Logic" << tw << "(" << v << ");\n";
        break;
      }
      case Op::NOT:
      case Op::NEG:
      case Op::NEGX: {
        std::string addr;
        std::string v = Read(*a, bits, &addr);
        std::string r = var();
        if (f->op == Op::NOT)
          o << "  uint32_t " << r << " = m68k::Logic" << tw << "(~" << v << " & " << M(bits) << ");\n";
        else
          o << "  uint32_t " << r << " = m68k::" << info->helper << tw << "(" << v << ");\n";
        Write(*a, bits, addr, r);
        break;
      }
      case Op::ADD:
      case Op::SUB:
      case Op::AND:
      case Op::OR:
      case Op::EOR:
      case Op::ADDX:
      case Op::SUBX: {
        std::string sv = Read(*a, bits);
        std::string addr;
        std::string dv = Read(*b, bits, &addr);
        std::string r = var();
        const char* lop = f->op == Op::AND ? " & " : f->op == Op::OR ? " | " : " ^ ";
        if (f->op == Op::AND || f->op == Op::OR || f->op == Op::EOR)
          o << "  uint32_t " << r << " = m68k::Logic" << tw << "(" << dv << lop << sv << ");\n";
        else
          o << "  uint32_t " << r << " = m68k::" << info->helper << tw << "(" << dv << ", " << sv << ");\n";
        Write(*b, bits, addr, r);
        break;
      }
      case Op::CMP:
      case Op::CMPM: {
        std::string sv = Read(*a, bits);
        std::string dv = Read(*b, bits);
        o << "  m68k::Cmp" << tw << "(" << dv << ", " << sv << ");\n";
        break;
      }
      case Op::CMPA: {
        std::string src = AddrSrc(*a, s);
        std::string sv = var();
        o << "  uint32_t " << sv << " = " << src << ";\n";
        o << "  m68k::Cmp<32, " << W(w) << ">(" << A(b->reg) << ", " << sv << ");\n";
        break;
      }
      case Op::MULU:
      case Op::MULS: {
        std::string sv = Read(*a, 16);
        o << "  " << D(b->reg) << " = m68k::" << info->helper << "<" << W(w) << ">(" << D(b->reg) << ", " << sv << ");\n";
        break;
      }
      case Op::DIVU:
      case Op::DIVS: {
        std::string sv = Read(*a, 16);
        o << "  m68k::" << info->helper << "<" << W(w) << ">(" << D(b->reg) << ", " << sv << ");\n";
        break;
      }
      case Op::EXT: {
        std::string r = var();
        if (s == Size::W) {
          o << "  uint32_t " << r << " = uint32_t(int32_t(int8_t(" << D(a->reg) << "))) & 0xFFFFu;\n";
          o << "  " << D(a->reg) << " = (" << D(a->reg) << " & 0xFFFF0000u) | " << r << ";\n";
          o << "  m68k::Logic<16, " << W(w) << ">(" << r << ");\n";
        } else {
          o << "  uint32_t " << r << " = uint32_t(int32_t(int16_t(" << D(a->reg) << ")));\n";
          o << "  " << D(a->reg) << " = " << r << ";\n";
          o << "  m68k::Logic<32, " << W(w) << ">(" << r << ");\n";
        }
        break;
      }
      case Op::SWAP:
        o << "  " << D(a->reg) << " = (" << D(a->reg) << " << 16) | (" << D(a->reg) << " >> 16);\n";
        o << "  m68k::Logic<32, " << W(w) << ">(" << D(a->reg) << ");\n";
        break;
      case Op::EXG: {
        std::string x = a->mode == Mode::Dn ? D(a->reg) : A(a->reg);
        std::string y = b->mode == Mode::Dn ? D(b->reg) : A(b->reg);
        o << "  uint32_t t = " << x << ";\n  " << x << " = " << y << ";\n  " << y << " = t;\n";
        break;
      }
      case Op::LINK:
        // link a7 pushes a7 as it was before the push.
        o << "  uint32_t v = " << A(a->reg) << ";\n  Regs[15] -= 4;\n  wr32(Regs[15], v);\n  " << A(a->reg)
          << " = Regs[15];\n  Regs[15] += " << U(uint64_t(int64_t(int16_t(b->val.v)))) << ";\n";
        break;
      case Op::UNLK:
        o << "  uint32_t p = " << A(a->reg) << ";\n  uint32_t t = rd32(p);\n  Regs[15] = p + 4;\n  "
          << A(a->reg) << " = t;\n";
        break;
      case Op::ASL:
      case Op::ASR:
      case Op::LSL:
      case Op::LSR:
      case Op::ROL:
      case Op::ROR:
      case Op::ROXL:
      case Op::ROXR: {
        if (f->enc == Enc::ShiftMem) {
          std::string addr;
          std::string v = Read(*a, 16, &addr);
          std::string r = var();
          o << "  uint32_t " << r << " = m68k::" << info->helper << "<16, " << W(w) << ">(" << v << ", 1u);\n";
          Write(*a, 16, addr, r);
        } else {
          std::string n = f->enc == Enc::ShiftImm ? U(uint64_t(a->val.v)) : "(" + D(a->reg) + " & 63u)";
          std::string v = Read(*b, bits);
          std::string r = var();
          o << "  uint32_t " << r << " = m68k::" << info->helper << tw << "(" << v << ", " << n << ");\n";
          Write(*b, bits, none, r);
        }
        break;
      }
      case Op::BTST:
      case Op::BCHG:
      case Op::BCLR:
      case Op::BSET: {
        bool reg = b->mode == Mode::Dn;
        std::string n = f->enc == Enc::BitImm ? U(uint64_t(a->val.v)) : D(a->reg);
        std::string bit = var();
        o << "  uint32_t " << bit << " = " << n << " & " << (reg ? "31u" : "7u") << ";\n";
        int sz = reg ? 32 : 8;
        std::string addr;
        std::string v = Read(*b, sz, &addr);
        o << "  m68k::Btst<" << W(w) << ">(" << v << ", " << bit << ");\n";
        if (f->op != Op::BTST) {
          const char* e = f->op == Op::BCHG ? " ^ (1u << " : f->op == Op::BCLR ? " & ~(1u << " : " | (1u << ";
          Write(*b, sz, addr, "(" + v + e + bit + "))");
        }
        break;
      }
      case Op::SCC:
        Write(*a, 8, none, "((" + Cond(st.cc) + ") ? 0xFFu : 0u)");
        break;
      case Op::MOVEM: {
        bool r2m = f->enc == Enc::MovemR2M;
        const Operand& regs = r2m ? *a : *b;
        const Operand& mem = r2m ? *b : *a;
        uint16_t mask = regs.mode == Mode::RegList ? regs.regmask
                        : uint16_t(1u << (regs.reg + (regs.mode == Mode::An ? 8 : 0)));
        int step = s == Size::L ? 4 : 2;
        std::string Rg[16];
        for (int k = 0; k < 16; k++) Rg[k] = "Regs[" + std::to_string(k) + "]";
        if (r2m && mem.mode == Mode::PD) {
          o << "  uint32_t p = " << A(mem.reg) << ";\n";
          o << "  const uint32_t first = p;\n  (void)first;\n";
          for (int k = 15; k >= 0; k--) {
            if (!(mask & (1 << k))) continue;
            // The address register being stored keeps its value from before the instruction.
            std::string val = (k == 8 + mem.reg) ? "first" : Rg[k];
            o << "  p -= " << step << ";\n  " << (step == 4 ? "wr32" : "wr16") << "(p, " << val << ");\n";
          }
          o << "  " << A(mem.reg) << " = p;\n";
        } else {
          std::string start = mem.mode == Mode::PI ? A(mem.reg) : CtrlAddr(mem);
          o << "  uint32_t p = " << start << ";\n";
          for (int k = 0; k < 16; k++) {
            if (!(mask & (1 << k))) continue;
            if (r2m)
              o << "  " << (step == 4 ? "wr32" : "wr16") << "(p, " << Rg[k] << ");\n";
            else if (step == 4)
              o << "  " << Rg[k] << " = rd32(p);\n";
            else
              o << "  " << Rg[k] << " = uint32_t(int32_t(int16_t(rd16(p))));\n";
            o << "  p += " << step << ";\n";
          }
          if (mem.mode == Mode::PI) o << "  " << A(mem.reg) << " = p;\n";
        }
        break;
      }
      default: diags.error("", 0, "internal: no body for this instruction"); break;
    }
  }
};

bool IsControl(Op op) {
  return op == Op::BCC || op == Op::BRA || op == Op::BSR || op == Op::DBCC || op == Op::JMP ||
         op == Op::JSR || op == Op::RTS || op == Op::RTE || op == Op::HCALL;
}

}  // namespace

bool IsInlineOp(const Stmt& st) {
  if (st.kind != Kind::Instr) return false;
  switch (st.form->op) {
    case Op::LEA:
    case Op::PEA:
    case Op::MOVEA:
    case Op::ADDA:
    case Op::SUBA: return true;
    case Op::ADD:
    case Op::SUB: return st.form->enc == Enc::QuickEa && st.ops[1].mode == Mode::An;
    default: return false;
  }
}

bool IsBody(const Stmt& st) {
  if (st.kind != Kind::Instr) return false;
  Op op = st.form->op;
  return !IsInlineOp(st) && !IsControl(op) && op != Op::NOP;
}

std::string StraightCode(const Stmt& st, unsigned want, Diagnostics& diags) {
  Body b(diags);
  if (IsInlineOp(st))
    b.Inline(st);
  else if (IsBody(st))
    b.Gen(st, want);
  return b.o.str();
}

namespace {

void Tree(const std::vector<uint32_t>& l, size_t lo, size_t hi, int depth, std::ostringstream& o,
          int& maxc, int& node, const std::string& miss) {
  size_t n = hi - lo;
  if (n <= 3) {
    for (size_t i = lo; i < hi; i++)
      o << "  if (dispatchTarget == " << U(l[i]) << ") goto L" << Hex(l[i]) << ";\n";
    o << "  goto " << miss << ";\n";
    maxc = std::max(maxc, depth + int(n));
    return;
  }
  size_t mid = lo + n / 2;
  int right = node++;
  o << "  if (dispatchTarget == " << U(l[mid]) << ") goto L" << Hex(l[mid]) << ";\n";
  o << "  if (dispatchTarget > " << U(l[mid]) << ") goto D" << right << ";\n";
  Tree(l, lo, mid, depth + 2, o, maxc, node, miss);
  o << " D" << right << ":\n";
  Tree(l, mid + 1, hi, depth + 2, o, maxc, node, miss);
}

bool IsKeyword(const std::string& n) {
  static const std::set<std::string> kw = {
      "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char",
      "class", "const", "continue", "default", "delete", "do", "double", "else", "enum",
      "explicit", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int",
      "long", "namespace", "new", "not", "operator", "or", "private", "protected", "public",
      "register", "return", "short", "signed", "sizeof", "static", "struct", "switch",
      "template", "this", "throw", "true", "try", "typedef", "union", "unsigned", "using",
      "virtual", "void", "volatile", "while", "xor"};
  return kw.count(n) > 0;
}

}  // namespace

DispatchTree BuildDispatcher(const std::vector<uint32_t>& labels, const std::string& miss) {
  DispatchTree t;
  std::ostringstream o;
  int node = 0;
  Tree(labels, 0, labels.size(), 0, o, t.maxCompares, node, miss);
  t.code = o.str();
  return t;
}

bool Translate(const Program& prog, const GenOptions& opt, GenOutput& out, Diagnostics& diags) {
  const auto& st = prog.stmts;
  auto where = [&](const Stmt& s) -> const SrcLine& { return prog.src[size_t(s.line - 1)]; };
  // Instruction addresses.
  std::map<uint32_t, size_t> at;
  for (size_t i = 0; i < st.size(); i++)
    if (st[i].kind == Kind::Instr) at[st[i].addr] = i;
  auto nextInstr = [&](size_t i) -> long {
    for (size_t j = i + 1; j < st.size(); j++) {
      if (st[j].kind == Kind::Instr) return long(j);
      if (st[j].kind != Kind::Empty && st[j].len > 0) return -1;  // data follows
    }
    return -1;
  };
  auto nextInstrSkippingData = [&](size_t i) -> long {
    for (size_t j = i + 1; j < st.size(); j++)
      if (st[j].kind == Kind::Instr) return long(j);
    return -1;
  };

  // The label set.
  std::set<uint32_t> labels;
  labels.insert(prog.origin);
  auto direct = [&](const Operand& o) {
    return o.mode == Mode::AbsW || o.mode == Mode::AbsL || o.mode == Mode::PCD;
  };
  auto target = [&](const Operand& o) -> uint32_t {
    return o.mode == Mode::AbsW ? uint32_t(int32_t(int16_t(o.val.v))) : uint32_t(o.val.v);
  };
  bool ok = true;
  for (size_t i = 0; i < st.size(); i++) {
    const Stmt& s = st[i];
    if (s.kind != Kind::Instr) continue;
    Op op = s.form->op;
    auto needLabel = [&](uint32_t a, const char* what) {
      if (!at.count(a)) {
        diags.error(where(s).file, where(s).fileLine,
                    std::string(what) + " $" + Hex(a) + " is not the address of an instruction");
        ok = false;
        return;
      }
      labels.insert(a);
    };
    if (op == Op::BCC || op == Op::BRA || op == Op::BSR) needLabel(target(s.ops[0]), "branch target");
    if (op == Op::DBCC) needLabel(target(s.ops[1]), "branch target");
    if ((op == Op::JMP || op == Op::JSR) && direct(s.ops[0])) needLabel(target(s.ops[0]), "jump target");
    if (op == Op::BSR || op == Op::JSR) {
      long n = nextInstr(i);
      if (n < 0 || st[size_t(n)].addr != s.addr + s.len) {
        diags.error(where(s).file, where(s).fileLine, "a call must be followed by an instruction");
        ok = false;
      } else {
        labels.insert(s.addr + s.len);
      }
    }
    if (op == Op::BRA || op == Op::JMP || op == Op::RTS || op == Op::RTE) {
      long n = nextInstrSkippingData(i);
      if (n >= 0) labels.insert(st[size_t(n)].addr);
    }
    // Code addresses named by operands.
    for (const Operand& o : s.ops) {
      if (o.mode == Mode::AbsW || o.mode == Mode::AbsL || o.mode == Mode::PCD ||
          o.mode == Mode::PCX || o.mode == Mode::Imm) {
        if (o.mode == Mode::Imm && !o.val.reloc) continue;
        uint32_t a = target(o);
        if (at.count(a)) labels.insert(a);
      }
    }
  }
  for (const auto& [name, sym] : prog.symbols)
    if (sym.label && at.count(uint32_t(sym.val.v))) labels.insert(uint32_t(sym.val.v));
  if (!ok) return false;

  std::vector<uint32_t> sorted(labels.begin(), labels.end());
  out.labels = int(sorted.size());

  // Bodies and line code.
  std::ostringstream m;
  std::vector<std::ostringstream> shards(size_t(std::max(1, opt.shards)));
  std::ostringstream decls;
  int bodies = 0;
  m << "// Generated from " << opt.name << ".s by xlat. Do not edit.\n";
  m << "#include \"machine/body.h\"\n\n";
  std::ostringstream code;
  for (size_t i = 0; i < st.size(); i++) {
    const Stmt& s = st[i];
    if (s.kind != Kind::Instr) continue;
    if (labels.count(s.addr)) code << " L" << Hex(s.addr) << ":\n";
    code << "  M68K_LINE(" << s.line << ");\n";
    Op op = s.form->op;
    uint32_t next = s.addr + s.len;
    if (IsBody(s)) {
      unsigned want = G_ALL;
      const OpInfo* info = Info(op);
      if (!opt.allFlags && info) {
        long n = nextInstr(i);
        if (n >= 0 && IsBody(st[size_t(n)])) {
          const OpInfo* ni = Info(st[size_t(n)].form->op);
          if (ni) {
            if ((ni->defines & G_NVC) && !(ni->reads & G_NVC)) want &= ~G_NVC;
            if ((ni->defines & G_Z) && !(ni->reads & G_Z)) want &= ~G_Z;
          }
        }
      }
      std::string name = "__F" + Hex(next);
      std::string body = StraightCode(s, want, diags);
      if (opt.inlineBodies) {
        decls << "static inline void " << name << "() {  // line " << s.line << "\n" << body << "}\n";
      } else {
        decls << "void " << name << "();\n";
        shards[size_t(bodies) % shards.size()] << "void " << name << "() {  // line " << s.line << "\n"
                                               << body << "}\n";
      }
      bodies++;
      code << "  " << name << "();\n";
      continue;
    }
    if (IsInlineOp(s)) {
      code << "  {\n" << StraightCode(s, 0, diags) << "  }\n";
      continue;
    }
    std::string ret = "0x" + Hex(next) + "u";
    switch (op) {
      case Op::NOP: break;
      case Op::BCC: {
        uint32_t t = target(s.ops[0]);
        code << "  if (" << Cond(s.cc) << ") M68K_TAKEN(" << U(t) << ", L" << Hex(t) << ");\n";
        break;
      }
      case Op::BRA:
      case Op::JMP: {
        if (op == Op::JMP && !direct(s.ops[0])) {
          Body b(diags);
          code << "  dispatchTarget = " << b.CtrlAddr(s.ops[0]) << ";\n  goto m68k_dispatch;\n";
          break;
        }
        uint32_t t = target(s.ops[0]);
        if (t == s.addr) {
          code << "  Machine_Halted();\n";  // a branch to itself never ends
        } else if (t != next) {
          code << "  goto L" << Hex(t) << ";\n";
        }
        break;
      }
      case Op::BSR:
      case Op::JSR: {
        if (op == Op::JSR && !direct(s.ops[0])) {
          Body b(diags);
          code << "  dispatchTarget = " << b.CtrlAddr(s.ops[0]) << ";\n";
          code << "  Regs[15] -= 4;\n  M68K_WRLONG(Regs[15], " << ret << ");\n  goto m68k_dispatch;\n";
          break;
        }
        uint32_t t = target(s.ops[0]);
        code << "  Regs[15] -= 4;\n  M68K_WRLONG(Regs[15], " << ret << ");\n  goto L" << Hex(t) << ";\n";
        break;
      }
      case Op::RTS:
        code << "  dispatchTarget = M68K_RDLONG(Regs[15]);\n  Regs[15] += 4;\n  goto m68k_dispatch;\n";
        break;
      case Op::RTE:
        code << "  dispatchTarget = ReturnFromExceptionCore();\n  goto m68k_dispatch;\n";
        break;
      case Op::DBCC: {
        uint32_t t = target(s.ops[1]);
        std::string r = "Regs[" + std::to_string(s.ops[0].reg) + "]";
        code << "  if (!(" << Cond(s.cc) << ")) {\n"
             << "    uint32_t c = (" << r << " - 1) & 0xFFFFu;\n"
             << "    " << r << " = (" << r << " & 0xFFFF0000u) | c;\n"
             << "    if (c != 0xFFFFu) goto L" << Hex(t) << ";\n  }\n";
        break;
      }
      case Op::HCALL: code << "  M68K_HCALL(" << s.ops[0].val.v << ");\n"; break;
      default: break;
    }
  }
  if (diags.failed()) return false;
  out.bodies = bodies;

  DispatchTree tree = BuildDispatcher(sorted, "m68k_miss");
  out.maxCompares = tree.maxCompares;
  std::string nsOpen = opt.nameSpace.empty() ? "" : "namespace " + opt.nameSpace + " {\n";
  std::string nsClose = opt.nameSpace.empty() ? "" : "}  // namespace " + opt.nameSpace + "\n";
  m << nsOpen << decls.str() << "\n";
  m << "void Start680x0() {\n";
  m << "  uint32_t dispatchTarget;\n";
  m << "#ifdef M68K_TEST_HARNESS\n";
  m << "  if (harness_entry) {\n    dispatchTarget = harness_entry;\n    harness_entry = 0;\n"
       "    goto m68k_dispatch;\n  }\n";
  m << "#endif\n";
  m << "  Regs[15] = 0x110000u;\n";
  m << "  dispatchTarget = " << U(prog.origin) << ";\n";
  m << " m68k_dispatch:\n  M68K_COUNT_DISPATCH();\n" << tree.code;
  m << code.str();
  m << "  // Running off the end of the program is no transfer to a label.\n";
  m << "  dispatchTarget = " << U(prog.end) << ";\n";
  m << " m68k_miss:\n";
  m << "#ifdef M68K_TEST_HARNESS\n  if (dispatchTarget == HARNESS_SENTINEL) return;\n#endif\n";
  m << "  ReportBadJumpTarget(dispatchTarget);\n";
  m << " m68k_except:\n";
  m << "  dispatchTarget = EnterPendingExceptionCore();\n  goto m68k_dispatch;\n";
  m << "}\n" << nsClose;
  out.mainCpp = m.str();
  out.bodyCpp.clear();
  for (auto& sh : shards) {
    out.bodyCpp.push_back("// Generated from " + opt.name + ".s by xlat. Do not edit.\n#include \"machine/body.h\"\n\n" +
                          nsOpen + sh.str() + nsClose);
  }

  // Symbols header: every label with its address and line.
  std::ostringstream h;
  std::string ns = opt.name + "_sym";
  h << "// Generated by xlat. Do not edit.\n#pragma once\n#include <cstdint>\n\n";
  h << "namespace " << ns << " {\n";
  h << "struct Sym {\n  const char* name;\n  uint32_t addr;\n  int line;\n};\n";
  std::vector<const Symbol*> syms;
  for (const auto& [name, sym] : prog.symbols)
    if (sym.label) syms.push_back(&sym);
  for (const Symbol* sym : syms) {
    std::string id = sym->name;
    for (char& c : id)
      if (!isalnum((unsigned char)c) && c != '_') c = '_';
    if (IsKeyword(id)) id += "_";
    h << "constexpr Sym " << id << "{\"" << sym->name << "\", " << U(uint64_t(sym->val.v)) << ", "
      << sym->line << "};\n";
  }
  h << "inline constexpr Sym all[] = {\n";
  for (const Symbol* sym : syms)
    h << "    {\"" << sym->name << "\", " << U(uint64_t(sym->val.v)) << ", " << sym->line << "},\n";
  h << "};\n";
  h << "constexpr uint32_t codeEnd = " << U(prog.end) << ";\n";
  h << "}  // namespace " << ns << "\n";
  out.symbolsH = h.str();

  // Listing: line, address, bytes, text.
  std::ostringstream l;
  for (const Stmt& s : st) {
    char buf[64];
    snprintf(buf, sizeof buf, "%6d  %06x  ", s.line, s.addr);
    l << buf;
    std::string hex;
    for (size_t k = 0; k < s.bytes.size() && k < 10; k++) {
      snprintf(buf, sizeof buf, "%02x", s.bytes[k]);
      hex += buf;
    }
    if (s.bytes.size() > 10) hex += "..";
    l << hex;
    for (size_t k = hex.size(); k < 22; k++) l << ' ';
    l << (labels.count(s.addr) && s.kind == Kind::Instr ? "* " : "  ") << where(s).text << "\n";
  }
  out.listing = l.str();
  return !diags.failed();
}

}  // namespace xlat
