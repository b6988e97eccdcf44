// The analysis before any code is written: which instructions get a label, and which flag
// groups each body computes.
#include <map>

#include "semantics.h"

namespace xlat {

namespace {

// The instruction that runs after statement i when it falls through; -1 when data follows.
long NextInstr(const std::vector<Stmt>& st, size_t i) {
  for (size_t j = i + 1; j < st.size(); j++) {
    if (st[j].kind == Kind::Instr) return long(j);
    if (st[j].kind != Kind::Empty && st[j].len > 0) return -1;
  }
  return -1;
}

long NextInstrSkippingData(const std::vector<Stmt>& st, size_t i) {
  for (size_t j = i + 1; j < st.size(); j++)
    if (st[j].kind == Kind::Instr) return long(j);
  return -1;
}

}  // namespace

bool Analyze(const Program& prog, bool allFlags, Analysis& out, Diagnostics& diags) {
  const auto& st = prog.stmts;
  auto where = [&](const Stmt& s) -> const SrcLine& { return prog.src[size_t(s.line - 1)]; };
  std::map<uint32_t, size_t> at;  // instruction addresses
  for (size_t i = 0; i < st.size(); i++)
    if (st[i].kind == Kind::Instr) at[st[i].addr] = i;

  // The label set: the entry, every direct target, every return point, the instruction after
  // an unconditional transfer, and every code address that a label or an operand names
  // (reached through a table or a computed jump).
  std::set<uint32_t>& labels = out.labels;
  labels.clear();
  labels.insert(prog.origin);
  bool ok = true;
  for (size_t i = 0; i < st.size(); i++) {
    const Stmt& s = st[i];
    if (s.kind != Kind::Instr) continue;
    Op op = s.form->op;
    Transfer tr = Record(op).transfer;
    auto needLabel = [&](uint32_t a, const char* what) {
      if (!at.count(a)) {
        diags.error(where(s).file, where(s).fileLine,
                    std::string(what) + " $" + Hex(a) + " is not the address of an instruction");
        ok = false;
        return;
      }
      labels.insert(a);
    };
    if (op == Op::BCC || op == Op::BRA || op == Op::BSR) needLabel(Target(s.ops[0]), "branch target");
    if (tr == Transfer::DecrementBranch) needLabel(Target(s.ops[1]), "branch target");
    if ((op == Op::JMP || op == Op::JSR) && IsDirect(s.ops[0])) needLabel(Target(s.ops[0]), "jump target");
    if (tr == Transfer::Call) {
      long n = NextInstr(st, i);
      if (n < 0 || st[size_t(n)].addr != s.addr + s.len) {
        diags.error(where(s).file, where(s).fileLine, "a call must be followed by an instruction");
        ok = false;
      } else {
        labels.insert(s.addr + s.len);
      }
    }
    if (tr == Transfer::Jump || tr == Transfer::Return || tr == Transfer::ExceptionReturn) {
      long n = NextInstrSkippingData(st, i);
      if (n >= 0) labels.insert(st[size_t(n)].addr);
    }
    for (const Operand& o : s.ops) {
      if (o.mode == Mode::AbsW || o.mode == Mode::AbsL || o.mode == Mode::PCD ||
          o.mode == Mode::PCX || o.mode == Mode::Imm) {
        if (o.mode == Mode::Imm && !o.val.reloc) continue;
        uint32_t a = Target(o);
        if (at.count(a)) labels.insert(a);
      }
    }
  }
  for (const auto& [name, sym] : prog.symbols)
    if (sym.label && at.count(uint32_t(sym.val.v))) labels.insert(uint32_t(sym.val.v));

  // The omission rule: a body leaves out a flag group that the next instruction (the only one
  // that can see it) overwrites without reading. X is always computed where defined.
  out.flags.assign(st.size(), WNONE);
  for (size_t i = 0; i < st.size(); i++) {
    if (!IsBody(st[i])) continue;
    const OpRecord& r = Record(st[i].form->op);
    unsigned want = WALL;
    long n = NextInstr(st, i);
    if (!allFlags && n >= 0) {
      unsigned defines = FlagsDefined(st[size_t(n)]), reads = FlagsRead(st[size_t(n)]);
      for (unsigned g : {unsigned(WNVC), unsigned(WZ)})
        if ((defines & g) && !(reads & g)) want &= ~g;
    }
    out.flags[i] = (want & (r.defines | r.sets)) | (r.defines & WX);
  }
  return ok;
}

}  // namespace xlat
