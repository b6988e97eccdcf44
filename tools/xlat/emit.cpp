// The emitters: one per shape of semantics.h, each writing the C++ of an operation from its
// record. Memory goes through rd/wr (machine/body.h), results and flags through the
// templates of machine/ops.h.
#include "emit.h"

#include <sstream>

#include "expr.h"
#include "semantics.h"

namespace xlat {

// Turns one parsed 68000 instruction into C++ text that acts on Regs, the flag variables and
// memory. Instructions fall into three groups: register-only address work (Inline), transfers of
// control (Control) and the rest (Body); IsInlineOp and IsBody decide which. Body looks up the
// record of the operation and hands a Code object to the emitter for its shape. Code collects the
// statements, numbers the temporaries and applies address steps. Statement order in the emitted
// text carries the semantics, since an operand's step must show in whatever is evaluated after it.
std::string RegName(int reg) {
  static const char* const kNames[16] = {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7",
                                         "A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7"};
  return kNames[reg & 15];
}

// Joins the names of the groups present in a fixed order, so equal flag sets give equal text: WX
// and WZ give WX|WZ, and no group gives WNONE.
std::string FlagNames(unsigned flags) {
  std::string s;
  for (auto [bit, name] : {std::pair{WX, "WX"}, {WNVC, "WNVC"}, {WZ, "WZ"}})
    if (flags & bit) s += (s.empty() ? "" : "|") + std::string(name);
  return s.empty() ? "WNONE" : s;
}

// Keeps the low 32 bits, so a negative displacement becomes its two's complement: -2 turns into
// 0xFFFFFFFE, and adding that to a uint32_t subtracts 2.
std::string U(uint64_t v) { return "0x" + Hex(v & 0xFFFFFFFFu) + "u"; }

// Gives the test of a condition code as C++ text. The zero flag is held inverted: nZ == 0 means
// the last result was zero. The caller must add parentheses where the text joins a larger
// expression, because several cases hold && or ||.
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
    // N and V must each be exactly 0 or 1 here; with other nonzero values the comparison with V ^
    // 1 would no longer mean that they differ.
    case 13: return "N == (V ^ 1)";
    case 14: return "nZ != 0 && N == V";
    default: return "nZ == 0 || N == (V ^ 1)";
  }
}

std::string InstructionText(const std::string& line) {
  LineParts p = SplitLine(line);
  std::string s = p.op;
  if (!p.args.empty()) s += " " + Trim(p.args);
  // Carriage returns become spaces before the trimming below, so a backslash that stood just
  // before one is still found at the end of the text.
  for (char& c : s)
    if (c == '\t' || c == '\r') c = ' ';
  // A comment that ends in a backslash would continue on the next line.
  while (!s.empty() && (s.back() == '\\' || s.back() == ' ')) s.pop_back();
  return s;
}

// Inline operations report no flags even when their record lists some: addq shares one record for
// data and address registers, but changes no flags on the latter. The kind is tested first because
// only instructions have a form to look up.
unsigned FlagsDefined(const Stmt& st) {
  if (st.kind != Kind::Instr || IsInlineOp(st)) return WNONE;
  return Record(st.form->op).defines;
}

unsigned FlagsRead(const Stmt& st) {
  if (st.kind != Kind::Instr || IsInlineOp(st)) return WNONE;
  return Record(st.form->op).reads;
}

// True for operations that only compute or move addresses, whose code is written by Inline. The
// encoding is tested before ops[1] is touched, so the second operand is looked at only for the
// quick form, which has one.
bool IsInlineOp(const Stmt& st) {
  if (st.kind != Kind::Instr) return false;
  const OpRecord& r = Record(st.form->op);
  if (r.shape == Shape::Address) return true;
  // addq/subq to an address register: all 32 bits, no flags.
  return r.assign != Assign::None && st.form->enc == Enc::QuickEa && st.ops[1].mode == Mode::An;
}

// What remains after inline operations and control transfers; Body accepts only these and reports
// an error for the Address and Control shapes.
bool IsBody(const Stmt& st) {
  if (st.kind != Kind::Instr) return false;
  return !IsInlineOp(st) && Record(st.form->op).shape != Shape::Control;
}

namespace {

int Bits(Size s) { return s == Size::B ? 8 : s == Size::W ? 16 : 32; }

// A statement written without a size suffix takes the default size of its instruction form.
Size OpSize(const Stmt& st) { return st.size == Size::None ? st.form->def : st.size; }

std::string Reg(int reg) { return "Regs[" + RegName(reg) + "]"; }
std::string A(int n) { return Reg(8 + n); }
std::string D(int n) { return Reg(n); }

const char* Rd(int bits) { return bits == 8 ? "rd8" : bits == 16 ? "rd16" : "rd32"; }
const char* Wr(int bits) { return bits == 8 ? "wr8" : bits == 16 ? "wr16" : "wr32"; }
std::string M(int bits) { return bits == 8 ? "0xFFu" : bits == 16 ? "0xFFFFu" : "0xFFFFFFFFu"; }

// Template arguments: size and flag groups, or the flag groups alone.
std::string Tmpl(int bits, unsigned flags) {
  return "<" + std::to_string(bits) + ", " + FlagNames(flags) + ">";
}
std::string Tmpl(unsigned flags) { return "<" + FlagNames(flags) + ">"; }

// A word index is sign-extended before it is added: 0xFFFE becomes 0xFFFFFFFE and moves the
// address back by 2. A long index is used whole.
std::string Index(const Operand& op) {
  std::string r = Reg(op.xreg);
  return op.xlong ? r : "uint32_t(int32_t(int16_t(" + r + ")))";
}

// Bytes an (An)+ or -(An) moves: a byte on a7 still keeps the stack even.
int Step(const Operand& op, int bytes) { return (bytes == 1 && op.reg == 7) ? 2 : bytes; }

// The code of one statement: C++ statements, temporaries t0, t1, ... With `args`, the
// addresses that labels give (which move when code is inserted before them) become the
// parameters k0, k1, ... of the body and their values go to args, so that the body's code
// stays the same.
struct Code {
  std::ostringstream o;
  Diagnostics& diags;
  // Null when addresses are to stand in the text itself. The entries point at operands of the
  // statement, so the statement must outlive them.
  std::vector<BodyArg>* args;
  // Consulted only when args is null; it gives the text for an address that should not be a plain
  // number.
  const Emitter::AddressWriter* place;
  // Next temporary number. It only grows within one Code, so names never clash inside one
  // instruction's text.
  int tmp = 0;
  Code(Diagnostics& d, std::vector<BodyArg>* a = nullptr, const Emitter::AddressWriter* p = nullptr)
      : diags(d), args(a), place(p) {}

  std::string var() { return "t" + std::to_string(tmp++); }

  // A constant of an operand: a parameter when it is an address from a label (or an
  // expression of the routine's place in the line code).
  std::string Const(const Operand& op, uint64_t v) {
    // PC-relative modes count as addresses even without a relocation, as their value depends on
    // where the routine lies.
    bool address = op.val.reloc || op.mode == Mode::PCD || op.mode == Mode::PCX;
    if (!address) return U(v);
    if (args) {
      // The parameter number is the position in args: the first address pushed to an empty vector
      // is k0, the next k1. The caller must pass the values in that same order.
      args->push_back({uint32_t(v), &op});
      return "k" + std::to_string(args->size() - 1);
    }
    // Both tests are needed: the pointer may be set while the writer it points to is empty, and
    // then the number is written as a literal.
    if (place && *place) return "(" + (*place)(op, uint32_t(v)) + ")";
    return U(v);
  }

  // Address of a memory operand, with the step of (An)+ and -(An) applied once.
  std::string Addr(const Operand& op, int bytes) {
    // Writes the address computation and returns the name of the variable that holds it. A second
    // call for the same operand would step the register again, so read-modify-write emitters keep
    // the name and reuse it.
    std::string v = var();
    switch (op.mode) {
      case Mode::AI: o << "  uint32_t " << v << " = " << A(op.reg) << ";\n"; break;
      case Mode::PI:
        // Post-increment takes the address before the step; pre-decrement below steps first and
        // then takes the address.
        o << "  uint32_t " << v << " = " << A(op.reg) << ";\n";
        o << "  " << A(op.reg) << " += " << Step(op, bytes) << ";\n";
        break;
      case Mode::PD:
        o << "  " << A(op.reg) << " -= " << Step(op, bytes) << ";\n";
        o << "  uint32_t " << v << " = " << A(op.reg) << ";\n";
        break;
      case Mode::DI:
        o << "  uint32_t " << v << " = " << A(op.reg) << " + " << Const(op, uint64_t(op.val.v)) << ";\n";
        break;
      case Mode::IX:
        o << "  uint32_t " << v << " = " << A(op.reg) << " + " << Const(op, uint64_t(op.val.v)) << " + "
          << Index(op) << ";\n";
        break;
      case Mode::AbsW:
      case Mode::AbsL:
      case Mode::PCD: o << "  uint32_t " << v << " = " << Const(op, Target(op)) << ";\n"; break;
      case Mode::PCX:
        o << "  uint32_t " << v << " = " << Const(op, uint64_t(op.val.v)) << " + " << Index(op) << ";\n";
        break;
      default: diags.error("", 0, "internal: no address for operand"); break;
    }
    return v;
  }

  // Reads an operand at a size into a new variable; `addr` receives a memory operand's address.
  std::string Read(const Operand& op, int bits, std::string* addr = nullptr) {
    // The value's name is taken before Addr takes one, so for a memory operand t0 is the value and
    // t1 its address. With (a0)+ as a word, the text sets t1 to A0, adds 2 to A0, then sets t0 to
    // rd16(t1).
    std::string v = var();
    switch (op.mode) {
      case Mode::Dn:
      case Mode::An: {
        std::string r = op.mode == Mode::Dn ? D(op.reg) : A(op.reg);
        o << "  uint32_t " << v << " = " << r << (bits < 32 ? " & " + M(bits) : "") << ";\n";
        break;
      }
      case Mode::Imm: {
        // Immediates are cut to the size, so byte #-1 becomes 0xFF. Without this the high bits
        // would spill into the rest of a data register when Write merges the value.
        uint64_t mask = bits == 8 ? 0xFF : bits == 16 ? 0xFFFF : 0xFFFFFFFF;
        o << "  uint32_t " << v << " = " << Const(op, uint64_t(op.val.v) & mask) << ";\n";
        break;
      }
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
        // Below 32 bits only the low part of a data register changes. The value is merged by OR
        // without a mask, so it must have no bits above the size: writing word 0x1234 over
        // 0xAAAABBBB gives 0xAAAA1234.
        if (bits == 32)
          o << "  " << D(op.reg) << " = " << val << ";\n";
        else
          o << "  " << D(op.reg) << " = (" << D(op.reg) << " & ~" << M(bits) << ") | " << val << ";\n";
        break;
      case Mode::An: o << "  " << A(op.reg) << " = " << val << ";\n"; break;
      default: {
        // An empty addr means the operand has not been addressed yet, so its step is applied here.
        // A name from Read is reused, which keeps add.w d1,(a0)+ from advancing A0 twice.
        std::string a = addr.empty() ? Addr(op, bits / 8) : addr;
        o << "  " << Wr(bits) << "(" << a << ", " << val << ");\n";
      }
    }
  }

  // Effective address of a control operand (lea, pea, jmp, jsr, movem).
  std::string CtrlAddr(const Operand& op) {
    // Returns text only and writes no statements, so callers may use it in the middle of a line
    // they are building. The stepping modes have no case here; AddrSrc and EmitMovem deal with
    // them on their own.
    switch (op.mode) {
      case Mode::AI: return A(op.reg);
      case Mode::DI: return "(" + A(op.reg) + " + " + Const(op, uint64_t(op.val.v)) + ")";
      case Mode::IX: return "(" + A(op.reg) + " + " + Const(op, uint64_t(op.val.v)) + " + " + Index(op) + ")";
      case Mode::AbsW:
      case Mode::AbsL:
      case Mode::PCD: return Const(op, Target(op));
      case Mode::PCX: return "(" + Const(op, uint64_t(op.val.v)) + " + " + Index(op) + ")";
      default: return "0u";
    }
  }

  // Source value of the address-register operations: a sign-extended word or the whole long.
  std::string AddrSrc(const Operand& op, Size s) {
    // This may write statements before it returns its expression, so callers fetch the text before
    // they start a line of their own.
    bool word = s == Size::W;
    switch (op.mode) {
      case Mode::Dn:
      case Mode::An: {
        std::string r = op.mode == Mode::Dn ? D(op.reg) : A(op.reg);
        return word ? "uint32_t(int32_t(int16_t(" + r + ")))" : r;
      }
      // A word immediate is extended to 32 bits: 0x8000 becomes 0xFFFF8000.
      case Mode::Imm: return Const(op, word ? uint64_t(int64_t(int16_t(op.val.v))) : uint64_t(op.val.v));
      default: {
        const char* rd = word ? "M68K_RDWORD(" : "M68K_RDLONG(";
        if (op.mode == Mode::PI) {
          // The old address is saved because the register has already moved by the time the
          // returned expression is evaluated. For pre-decrement the stepped register is itself the
          // address, so no temporary is needed.
          std::string v = var();
          o << "  uint32_t " << v << " = " << A(op.reg) << ";\n";
          o << "  " << A(op.reg) << " += " << (word ? 2 : 4) << ";\n";
          return rd + v + ")";
        }
        if (op.mode == Mode::PD) {
          o << "  " << A(op.reg) << " -= " << (word ? 2 : 4) << ";\n";
          return rd + A(op.reg) + ")";
        }
        return rd + CtrlAddr(op) + ")";
      }
    }
  }
};

// ---------------------------------------------------------------- one emitter per shape

void EmitMove(Code& c, const Stmt& st, const OpRecord& r, unsigned w) {
  // A record with a fixed width overrides the size of the statement.
  int bits = r.bits ? r.bits : Bits(OpSize(st));
  std::string v;
  switch (r.source) {
    case Source::Zero: v = "0u"; break;
    case Source::SignedByte: v = U(uint64_t(int64_t(int8_t(st.ops[0].val.v)))); break;
    case Source::Condition:
      // The condition is evaluated to 0xFF or 0, the byte that Scc stores; for the codes always
      // and never the result is written as a constant.
      v = st.cc == 0 ? "0xFFu" : st.cc == 1 ? "0u" : "((" + Cond(st.cc) + ") ? 0xFFu : 0u)";
      break;
    default: v = c.Read(st.ops[0], bits); break;
  }
  // The last operand is the destination, and also the only one when the value comes from zero or a
  // condition. Its address is computed after the source was read, so in move.w (a0)+,(a0)+ the
  // destination sees A0 already advanced by 2.
  c.Write(st.ops.back(), bits, "", v);
  // Flags are set from the saved value, not by reading the destination back. A record without a
  // helper leaves them alone.
  if (r.helper) c.o << "  m68k::" << r.helper << Tmpl(bits, w) << "(" << v << ");\n";
}

void EmitTest(Code& c, const Stmt& st, const OpRecord& r, unsigned w) {
  int bits = Bits(OpSize(st));
  std::string v = c.Read(st.ops[0], bits);
  c.o << "  m68k::" << r.helper << Tmpl(bits, w) << "(" << v << ");\n";
}

void EmitUnary(Code& c, const Stmt& st, const OpRecord& r, unsigned w) {
  int bits = r.bits ? r.bits : Bits(OpSize(st));
  std::string addr;
  std::string v = c.Read(st.ops[0], bits, &addr);
  std::string res = c.var();
  c.o << "  uint32_t " << res << " = m68k::" << r.helper << Tmpl(bits, w) << "(" << v << ");\n";
  // The address found by Read is passed on, so the operand is stepped once for both accesses.
  c.Write(st.ops[0], bits, addr, res);
}

void EmitBinary(Code& c, const Stmt& st, const OpRecord& r, unsigned w) {
  int bits = Bits(OpSize(st));
  // The source is read first, steps included, and only then the destination, so in a pair such as
  // -(a0),-(a0) the second operand starts from the moved register.
  std::string sv = c.Read(st.ops[0], bits);
  std::string addr;
  std::string dv = c.Read(st.ops[1], bits, &addr);
  std::string res = c.var();
  // The helper receives the destination first and the source second, which matters for operations
  // that are not symmetric, such as subtraction.
  c.o << "  uint32_t " << res << " = m68k::" << r.helper << Tmpl(bits, w) << "(" << dv << ", " << sv
      << ");\n";
  c.Write(st.ops[1], bits, addr, res);
}

void EmitCompare(Code& c, const Stmt& st, const OpRecord& r, unsigned w) {
  if (r.source == Source::AddressWord) {  // cmpa: a word source is sign-extended, all 32 bits
    // AddrSrc may write the step of the source operand, so it must finish before the line that
    // uses its result begins.
    std::string src = c.AddrSrc(st.ops[0], OpSize(st));
    std::string sv = c.var();
    c.o << "  uint32_t " << sv << " = " << src << ";\n";
    c.o << "  m68k::" << r.helper << Tmpl(32, w) << "(" << A(st.ops[1].reg) << ", " << sv << ");\n";
    return;
  }
  int bits = Bits(OpSize(st));
  std::string sv = c.Read(st.ops[0], bits);
  // Both operands are read with their steps, but nothing is written back; the helper only sets
  // flags.
  std::string dv = c.Read(st.ops[1], bits);
  c.o << "  m68k::" << r.helper << Tmpl(bits, w) << "(" << dv << ", " << sv << ");\n";
}

void EmitShift(Code& c, const Stmt& st, const OpRecord& r, unsigned w) {
  const Operand& a = st.ops[0];
  std::string res;
  if (st.form->enc == Enc::ShiftMem) {  // a memory word by one
    std::string addr;
    std::string v = c.Read(a, 16, &addr);
    res = c.var();
    c.o << "  uint32_t " << res << " = m68k::" << r.helper << Tmpl(16, w) << "(" << v << ", 1u);\n";
    c.Write(a, 16, addr, res);
    return;
  }
  int bits = Bits(OpSize(st));
  // A count in a register is taken modulo 64, so 65 shifts by 1. It is read inside the helper
  // call, before the result is stored, so lsl.w d0,d0 uses the old D0 both as count and as value.
  std::string n = st.form->enc == Enc::ShiftImm ? U(uint64_t(a.val.v)) : "(" + D(a.reg) + " & 63u)";
  std::string v = c.Read(st.ops[1], bits);
  res = c.var();
  c.o << "  uint32_t " << res << " = m68k::" << r.helper << Tmpl(bits, w) << "(" << v << ", " << n
      << ");\n";
  c.Write(st.ops[1], bits, "", res);
}

void EmitBit(Code& c, const Stmt& st, const OpRecord& r, unsigned w) {
  const Operand& a = st.ops[0];
  const Operand& b = st.ops[1];
  bool reg = b.mode == Mode::Dn;  // a long in a register, a byte in memory
  std::string n = st.form->enc == Enc::BitImm ? U(uint64_t(a.val.v)) : D(a.reg);
  std::string bit = c.var();
  // The bit number wraps at the operand width: 35 selects bit 3 of a register, and 10 selects bit
  // 2 of a memory byte.
  c.o << "  uint32_t " << bit << " = " << n << " & " << (reg ? "31u" : "7u") << ";\n";
  int bits = reg ? 32 : 8;
  std::string addr;
  std::string v = c.Read(b, bits, &addr);
  // A pure bit test ends here, without a store to the operand.
  if (!r.writesBack) {
    c.o << "  m68k::" << r.helper << Tmpl(w) << "(" << v << ", " << bit << ");\n";
    return;
  }
  std::string res = c.var();
  c.o << "  uint32_t " << res << " = m68k::" << r.helper << Tmpl(w) << "(" << v << ", " << bit << ");\n";
  c.Write(b, bits, addr, res);
}

void EmitMulDiv(Code& c, const Stmt& st, const OpRecord& r, unsigned w) {
  // The source word is copied to a temporary before the helper gets the destination register, so
  // using one register for both is fine. No Write follows: storing the result is left to the
  // helper.
  std::string sv = c.Read(st.ops[0], 16);
  c.o << "  m68k::" << r.helper << Tmpl(w) << "(" << D(st.ops[1].reg) << ", " << sv << ");\n";
}

void EmitAddress(Code& c, const Stmt& st, const OpRecord& r) {
  const Operand& a = st.ops[0];
  if (r.assign == Assign::Push) {  // pea
    // The address is computed before the push moves A7, so pea 4(a7) pushes the old A7 plus 4.
    std::string v = c.var();
    c.o << "  uint32_t " << v << " = " << c.CtrlAddr(a) << ";\n";
    c.o << "  " << Reg(m68k::A7) << " -= 4;\n  M68K_WRLONG(" << Reg(m68k::A7) << ", " << v << ");\n";
    return;
  }
  std::string dst = A(st.ops[1].reg);
  if (r.source == Source::Effective) {  // lea
    c.o << "  " << dst << " = " << c.CtrlAddr(a) << ";\n";
    return;
  }
  // addq/subq to an address register work on all 32 bits whatever the size.
  std::string src = r.source == Source::Operand ? U(uint64_t(a.val.v)) : c.AddrSrc(a, OpSize(st));
  // The source is completed in a temporary before the destination changes; for adda.l (a0)+,a0 the
  // step of 4 comes first, then the loaded value is added.
  std::string v = c.var();
  const char* op = r.assign == Assign::Add ? " += " : r.assign == Assign::Sub ? " -= " : " = ";
  c.o << "  uint32_t " << v << " = " << src << ";\n";
  c.o << "  " << dst << op << v << ";\n";
}

void EmitMovem(Code& c, const Stmt& st, Size s) {
  bool r2m = st.form->enc == Enc::MovemR2M;
  const Operand& regs = r2m ? st.ops[0] : st.ops[1];
  const Operand& mem = r2m ? st.ops[1] : st.ops[0];
  // Bit k of the mask stands for register k, with D0 at bit 0 and A7 at bit 15. A single register
  // parses as a plain operand and gets a mask of one bit: a2 gives 1 << 10, or 0x0400.
  uint16_t mask = regs.mode == Mode::RegList ? regs.regmask
                                             : uint16_t(1u << (regs.reg + (regs.mode == Mode::An ? 8 : 0)));
  int step = s == Size::L ? 4 : 2;
  const char* wr = step == 4 ? "wr32" : "wr16";
  if (r2m && mem.mode == Mode::PD) {
    // The address register being stored keeps its value from before the instruction.
    bool storesBase = (mask >> (8 + mem.reg)) & 1;
    c.o << "  uint32_t p = " << A(mem.reg) << ";\n";
    if (storesBase) c.o << "  const uint32_t first = p;\n";
    // Registers go from A7 down to D0 as the address falls, so D0 ends up lowest, the layout the
    // ascending loop below reads. With d0/a6 as longs and p at 0x1000, A6 goes to 0xFFC and D0 to
    // 0xFF8.
    for (int k = 15; k >= 0; k--) {
      if (!(mask & (1 << k))) continue;
      std::string val = (k == 8 + mem.reg) ? "first" : Reg(k);
      c.o << "  p -= " << step << ";\n  " << wr << "(p, " << val << ");\n";
    }
    c.o << "  " << A(mem.reg) << " = p;\n";
    return;
  }
  std::string start = mem.mode == Mode::PI ? A(mem.reg) : c.CtrlAddr(mem);
  // Addresses run in a local, so loading the base register in the middle of the list does not
  // disturb the accesses that follow.
  c.o << "  uint32_t p = " << start << ";\n";
  for (int k = 0; k < 16; k++) {
    if (!(mask & (1 << k))) continue;
    if (r2m)
      c.o << "  " << wr << "(p, " << Reg(k) << ");\n";
    else if (step == 4)
      c.o << "  " << Reg(k) << " = rd32(p);\n";
    else
      c.o << "  " << Reg(k) << " = uint32_t(int32_t(int16_t(rd16(p))));\n";
    c.o << "  p += " << step << ";\n";
  }
  // The final address is stored last and so replaces anything loaded into the base: movem.l
  // (a0)+,d0/a0 leaves A0 at its start plus 8.
  if (mem.mode == Mode::PI) c.o << "  " << A(mem.reg) << " = p;\n";
}

void EmitExg(Code& c, const Stmt& st) {
  auto reg = [](const Operand& o) { return o.mode == Mode::Dn ? D(o.reg) : A(o.reg); };
  std::string x = reg(st.ops[0]), y = reg(st.ops[1]);
  c.o << "  uint32_t t = " << x << ";\n  " << x << " = " << y << ";\n  " << y << " = t;\n";
}

void EmitLink(Code& c, const Stmt& st) {
  // link a7 pushes a7 as it was before the push.
  std::string an = A(st.ops[0].reg), sp = Reg(m68k::A7);
  // The displacement is a signed word. With A7 at 0x1000 and #-8, the old register is stored at
  // 0xFFC, the frame register becomes 0xFFC and A7 ends at 0xFF4.
  c.o << "  uint32_t v = " << an << ";\n  " << sp << " -= 4;\n  wr32(" << sp << ", v);\n  " << an
      << " = " << sp << ";\n  " << sp << " += " << U(uint64_t(int64_t(int16_t(st.ops[1].val.v))))
      << ";\n";
}

void EmitUnlk(Code& c, const Stmt& st) {
  std::string an = A(st.ops[0].reg);
  // The frame register is written last, so unlk a7 leaves A7 with the loaded value and not with p
  // + 4.
  c.o << "  uint32_t p = " << an << ";\n  uint32_t t = rd32(p);\n  " << Reg(m68k::A7)
      << " = p + 4;\n  " << an << " = t;\n";
}

}  // namespace

std::string Emitter::Body(const Stmt& st, unsigned flags, std::vector<BodyArg>* args) {
  // No address writer is given, so without args the addresses of labels appear as literals.
  Code c(diags_, args);
  const OpRecord& r = Record(st.form->op);
  switch (r.shape) {
    case Shape::Move: EmitMove(c, st, r, flags); break;
    case Shape::Test: EmitTest(c, st, r, flags); break;
    case Shape::Unary: EmitUnary(c, st, r, flags); break;
    case Shape::Binary: EmitBinary(c, st, r, flags); break;
    case Shape::Compare: EmitCompare(c, st, r, flags); break;
    case Shape::Shift: EmitShift(c, st, r, flags); break;
    case Shape::Bit: EmitBit(c, st, r, flags); break;
    case Shape::MulDiv: EmitMulDiv(c, st, r, flags); break;
    case Shape::Movem: EmitMovem(c, st, OpSize(st)); break;
    case Shape::Exg: EmitExg(c, st); break;
    case Shape::Link: EmitLink(c, st); break;
    case Shape::Unlk: EmitUnlk(c, st); break;
    case Shape::Address:
    case Shape::Control: diags_.error("", 0, "internal: no body for this instruction"); break;
  }
  return c.o.str();
}

std::string Emitter::Inline(const Stmt& st) {
  // Inline code takes no parameters; addresses go through the address writer when there is one.
  Code c(diags_, nullptr, &addr_);
  EmitAddress(c, st, Record(st.form->op));
  return c.o.str();
}

std::string Emitter::Control(const Stmt& st, const Flow& f) {
  const OpRecord& r = Record(st.form->op);
  Code c(diags_, nullptr, &addr_);
  std::ostringstream o;
  // Returns have no operand, so this may be null; it is followed only on the table routes, which
  // compute their target from the operand.
  const Operand* a = st.ops.empty() ? nullptr : &st.ops[0];
  std::string sp = Reg(m68k::A7);
  auto push = [&] { o << "  " << sp << " -= 4;\n  M68K_WRLONG(" << sp << ", " << f.ret << ");\n"; };
  switch (r.transfer) {
    case Transfer::None: break;
    case Transfer::Branch:
      // The condition is written straight into the if, so the flags it names must hold their
      // values when this line runs.
      o << "  if (" << Cond(st.cc) << ") M68K_TAKEN(" << f.target << ", " << f.go << ");\n";
      break;
    case Transfer::Jump:
      if (f.route == Route::Table)
        o << "  M68K_JUMP(" << c.CtrlAddr(*a) << ", " << f.self << ");\n";
      else if (f.route == Route::Halt)
        o << "  Machine_Halted();\n";  // a branch to itself never ends
      else if (!f.go.empty())
        o << "  " << f.go << ";\n";
      break;
    case Transfer::Call:
      if (f.route == Route::Table) {
        // The address is taken before the push: jsr 4(a7) goes where a7 pointed.
        o << "  {\n  uint32_t j_ = " << c.CtrlAddr(*a) << ";\n";
        push();
        o << "  M68K_CALL_AT(j_, " << f.ret << ", " << f.after << ");\n  }\n";
      } else {
        push();
        o << "  M68K_CALL(" << f.callee << ", " << f.target << ", " << f.ret << ", " << f.after << ");\n";
      }
      break;
    case Transfer::Return: o << "  M68K_RETURN();\n"; break;
    case Transfer::ExceptionReturn: o << "  return ReturnFromExceptionCore();\n"; break;
    case Transfer::DecrementBranch: {
      if (st.cc == 0) break;  // dbt: the condition holds, nothing is counted
      std::string cnt = D(st.ops[0].reg);
      if (st.cc == 1)  // dbra: it counts whatever the flags say
        o << "  {\n";
      else
        o << "  if (!(" << Cond(st.cc) << ")) {\n";
      // Only the low word counts, and the loop ends when it passes below zero. From 0x00050000 the
      // count becomes 0xFFFF, the register 0x0005FFFF, and no branch is taken; a start of 2
      // branches twice.
      o << "    uint32_t c = (" << cnt << " - 1) & 0xFFFFu;\n"
        << "    " << cnt << " = (" << cnt << " & 0xFFFF0000u) | c;\n"
        << "    if (c != 0xFFFFu) " << f.go << ";\n  }\n";
      break;
    }
    case Transfer::HostCall: o << "  M68K_HCALL(" << st.ops[0].val.v << ");\n"; break;
  }
  return o.str();
}

std::string StraightCode(const Stmt& st, unsigned flags, Diagnostics& diags) {
  Emitter e(diags);
  // Inline operations take no flag argument, as they set none. A control transfer or a statement
  // that is no instruction gives an empty string.
  if (IsInlineOp(st)) return e.Inline(st);
  if (IsBody(st)) return e.Body(st, flags);
  return "";
}

}  // namespace xlat
