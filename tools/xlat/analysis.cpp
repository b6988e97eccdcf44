// The analysis before any code is written: which instructions get a label, which flag groups
// each body computes, and the routines: where each starts, which labels enter it, and how
// each transfer leaves it (docs/architecture.md, "Routines").
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "expr.h"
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

bool Direct(const Stmt& s) {
  Op op = s.form->op;
  Transfer tr = Record(op).transfer;
  if (tr == Transfer::Branch || tr == Transfer::DecrementBranch) return true;
  if (op == Op::BRA || op == Op::BSR) return true;
  return (op == Op::JMP || op == Op::JSR) && IsDirect(s.ops[0]);
}

uint32_t DirectTarget(const Stmt& s) {
  return Target(Record(s.form->op).transfer == Transfer::DecrementBranch ? s.ops[1] : s.ops[0]);
}

std::string FileStem(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string f = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = f.rfind('.');
  return dot == std::string::npos || dot == 0 ? f : f.substr(0, dot);
}


constexpr unsigned kNVCZ = WNVC | WZ;

Size OpSize(const Stmt& s) { return s.size == Size::None ? s.form->def : s.size; }

// An address operation that writes a7: only by an amount the walk knows.
bool MovesStackPointer(const Stmt& s, long& d) {
  constexpr int SP = 7;
  const OpRecord& r = Record(s.form->op);
  const Operand& src = s.ops[0];
  if (r.op == Op::LEA) {
    if (src.mode == Mode::AI && src.reg == SP) return true;
    if (src.mode != Mode::DI || src.reg != SP) return false;
    d -= long(src.val.v);
  } else if (r.assign == Assign::Add || r.assign == Assign::Sub) {
    if (src.mode != Mode::Imm) return false;
    long v = OpSize(s) == Size::W && s.form->enc == Enc::EaAn ? long(int16_t(src.val.v)) : long(src.val.v);
    d += r.assign == Assign::Add ? -v : v;
  } else {
    return false;
  }
  return d >= 0;
}

// One instruction's effect on the stack depth `d` of a routine (the bytes pushed since its
// entry, the return address at d(a7)): false when it may touch the return address or the
// frames above it, or moves a7 by an amount the walk cannot know, or lets a7's value escape
// (a copy of the stack pointer could be written through).
bool StackStep(const Stmt& s, long& d) {
  const OpRecord& r = Record(s.form->op);
  constexpr int SP = 7;
  int sz = SizeBytes(OpSize(s));
  // A frame pointer aliases the stack.
  if (r.shape == Shape::Link || r.shape == Shape::Unlk) return false;
  long block = sz;  // the bytes a -(a7) or (a7)+ moves
  if (r.shape == Shape::Movem) {
    for (const Operand& o : s.ops)
      if (o.mode == Mode::RegList) {
        if (o.regmask & 0x8000) return false;
        block = sz * __builtin_popcount(o.regmask);
      }
  } else if (sz == 1) {
    block = 2;
  }
  if (IsInlineOp(s) && s.ops.back().mode == Mode::An && s.ops.back().reg == SP) return MovesStackPointer(s, d);
  for (size_t k = 0; k < s.ops.size(); k++) {
    const Operand& o = s.ops[k];
    bool last = k + 1 == s.ops.size();
    bool writes = r.shape == Shape::Movem ? s.ops[0].mode == Mode::RegList : last && r.writesBack;
    if (o.mode == Mode::An && o.reg == SP) {
      if (r.shape == Shape::Compare) continue;  // cmpa reads it, nothing escapes
      return false;
    }
    bool base = o.mode == Mode::AI || o.mode == Mode::PI || o.mode == Mode::PD || o.mode == Mode::DI ||
                o.mode == Mode::IX;
    if (o.mode == Mode::IX && o.xreg == 8 + SP) return false;
    if (!base || o.reg != SP) continue;
    if (r.shape == Shape::Address) {
      // lea/pea of a stack address hands it on.
      if (o.mode != Mode::PD) return false;
    }
    switch (o.mode) {
      case Mode::PD: d += block; break;
      case Mode::PI:
        if (d < block) return false;  // pops the return address
        d -= block;
        break;
      case Mode::AI:
      case Mode::DI: {
        long off = o.mode == Mode::DI ? long(o.val.v) : 0;
        long len = r.shape == Shape::Movem ? block : sz;
        if (off < 0) return false;
        if (off + len <= d) break;            // inside the routine's own frame
        if (!writes && off >= d + 4) break;   // reads the caller's frame
        return false;
      }
      default: return false;
    }
  }
  if (r.op == Op::PEA) d += 4;
  return true;
}

// Whether routine k keeps its stack balanced over its own flow: from every address that a
// direct call enters (depth 0), each path leaves a7 and the return address alone but for
// pushes and pops it can count, stays inside the routine (no tail transfer, no computed
// transfer), and each rts or rte is at depth 0. Calls are taken to return at the depth they
// were made at; the caller checks that its callees are balanced too.
bool WalksBalanced(const Program& prog, const Analysis& an, size_t k, const std::vector<size_t>& starts) {
  const auto& st = prog.stmts;
  const Routine& rt = an.routines[k];
  std::vector<long> depth(rt.end - rt.first, -1);
  std::vector<size_t> work;
  auto reach = [&](long i, long d) {
    if (i < long(rt.first) || i >= long(rt.end) || st[size_t(i)].kind != Kind::Instr) return false;
    long& have = depth[size_t(i) - rt.first];
    if (have == d) return true;
    if (have >= 0) return false;
    have = d;
    work.push_back(size_t(i));
    return true;
  };
  std::map<uint32_t, size_t> at;
  for (size_t i = rt.first; i < rt.end; i++)
    if (st[i].kind == Kind::Instr) at[st[i].addr] = i;
  auto local = [&](uint32_t a) -> long { auto it = at.find(a); return it == at.end() ? -1 : long(it->second); };
  for (size_t i : starts)
    if (!reach(long(i), 0)) return false;
  while (!work.empty()) {
    size_t i = work.back();
    work.pop_back();
    const Stmt& s = st[i];
    long d = depth[i - rt.first];
    Transfer tr = Record(s.form->op).transfer;
    switch (an.route[i]) {
      case Route::Table:
      case Route::Tail: return false;
      case Route::Halt: continue;
      case Route::Return:
      case Route::ExceptionReturn:
        if (d != 0) return false;
        continue;
      default: break;
    }
    if (!StackStep(s, d)) return false;
    if (tr == Transfer::Branch || tr == Transfer::Jump || tr == Transfer::DecrementBranch)
      if (!reach(local(DirectTarget(s)), d)) return false;
    if (tr != Transfer::Jump && !reach(NextInstr(st, i), d)) return false;
  }
  return true;
}

// The flag groups (N/V/C and Z) live after each statement: read on some path from there
// before they are overwritten. The flow is the whole program's: a call goes on at the routine
// it calls, whose rts goes on at the return sites of its callers when the routine is provably
// entered only by direct calls and balanced (its rts then returns where a call pushed);
// every other rts, every computed transfer and whatever falls into data sees everything live.
// A host call reads every flag; rte restores them all.
std::vector<unsigned> FlagsLiveAfter(const Program& prog, const Analysis& an, const std::map<uint32_t, size_t>& at,
                                     const std::set<uint32_t>& named) {
  const auto& st = prog.stmts;
  const size_t nr = an.routines.size();
  auto stmtAt = [&](uint32_t a) -> long { auto it = at.find(a); return it == at.end() ? -1 : long(it->second); };

  // Entered only by direct calls: no address of it is named by data or an operand, no
  // transfer from elsewhere goes into it, nothing falls into it, and something calls it (a
  // routine that the program never calls is called from outside it, which may read anything).
  std::vector<bool> onlyCalled(nr, true);
  std::vector<std::vector<size_t>> callStarts(nr);
  for (size_t k = 0; k < nr; k++) {
    const Routine& rt = an.routines[k];
    if (rt.callers.empty()) onlyCalled[k] = false;
    for (auto it = named.lower_bound(rt.start); it != named.end() && *it < rt.limit; ++it) onlyCalled[k] = false;
    if (rt.first > 0) {
      for (size_t j = rt.first; j-- > 0;) {
        if (st[j].kind == Kind::Instr) {
          if (FallsThrough(st[j]) && NextInstr(st, j) == long(rt.first)) onlyCalled[k] = false;
          break;
        }
        if (st[j].kind != Kind::Empty && st[j].len > 0) break;
      }
    }
  }
  for (size_t i = 0; i < st.size(); i++) {
    if (an.route[i] == Route::Tail) {
      const Stmt& s = st[i];
      int to = Direct(s) ? an.RoutineOfAddress(DirectTarget(s)) : -1;
      if (to >= 0) onlyCalled[size_t(to)] = false;
    }
  }
  for (const CallSite& c : an.calls)
    if (c.callee >= 0) {
      long t = stmtAt(c.target);
      if (t >= 0) callStarts[size_t(c.callee)].push_back(size_t(t));
    }
  // Balanced: its own walk, and every routine it calls balanced too (a callee that writes
  // into its caller's frame could change the caller's return address).
  std::vector<bool> balanced(nr);
  for (size_t k = 0; k < nr; k++) balanced[k] = WalksBalanced(prog, an, k, callStarts[k]);
  for (bool changed = true; changed;) {
    changed = false;
    for (const CallSite& c : an.calls) {
      int from = an.routineOf[c.stmt];
      if (from < 0 || !balanced[size_t(from)]) continue;
      if (c.callee < 0 || !balanced[size_t(c.callee)]) balanced[size_t(from)] = false, changed = true;
    }
  }
  // An exception handler runs on the interrupted code's stack: one that may write into it
  // leaves no routine's return address safe.
  bool handlersSafe = true;
  for (size_t k = 0; k < nr && handlersSafe; k++) {
    const Routine& rt = an.routines[k];
    std::vector<size_t> from = callStarts[k];
    bool handler = false, callsUnbalanced = false;
    for (size_t j = rt.first; j < rt.end; j++) {
      if (st[j].kind != Kind::Instr) continue;
      if (an.route[j] == Route::ExceptionReturn) handler = true;
      if (j == rt.first || named.count(st[j].addr)) from.push_back(j);
      if (an.route[j] == Route::Call && !balanced[size_t(an.calls[size_t(an.callOf[j])].callee)]) callsUnbalanced = true;
    }
    if (handler && (callsUnbalanced || !WalksBalanced(prog, an, k, from))) handlersSafe = false;
  }
  std::vector<bool> exact(nr);
  for (size_t k = 0; k < nr; k++) exact[k] = handlersSafe && onlyCalled[k] && balanced[k];

  std::vector<unsigned> in(st.size(), kNVCZ), out(st.size(), kNVCZ);
  // Start from nothing live and grow to the least solution.
  for (size_t i = 0; i < st.size(); i++)
    if (st[i].kind == Kind::Instr) in[i] = out[i] = WNONE;
  auto inOf = [&](long j) { return j < 0 || st[size_t(j)].kind != Kind::Instr ? kNVCZ : in[size_t(j)]; };
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = st.size(); i-- > 0;) {
      const Stmt& s = st[i];
      if (s.kind != Kind::Instr) continue;
      Transfer tr = Record(s.form->op).transfer;
      unsigned o = WNONE;
      switch (an.route[i]) {
        case Route::Table: o = kNVCZ; break;
        case Route::Halt: break;
        case Route::ExceptionReturn: break;
        case Route::Return: {
          int k = an.routineOf[i];
          if (k < 0 || !exact[size_t(k)]) {
            o = kNVCZ;
            break;
          }
          for (int c : an.routines[size_t(k)].callers) o |= inOf(long(an.calls[size_t(c)].returnStmt));
          break;
        }
        case Route::Call: o = inOf(stmtAt(an.calls[size_t(an.callOf[i])].target)); break;
        default:
          if (tr == Transfer::Branch || tr == Transfer::Jump || tr == Transfer::DecrementBranch)
            o |= inOf(stmtAt(DirectTarget(s)));
          if (tr != Transfer::Jump) o |= inOf(NextInstr(st, i));
          break;
      }
      if (an.route[i] == Route::None && tr == Transfer::HostCall) o = kNVCZ;
      unsigned reads = tr == Transfer::HostCall ? kNVCZ : FlagsRead(s) & kNVCZ;
      unsigned n = reads | (o & ~(FlagsDefined(s) & kNVCZ));
      if (o != out[i] || n != in[i]) out[i] = o, in[i] = n, changed = true;
    }
  }
  return out;
}

}  // namespace

std::string Identifier(const std::string& label) {
  std::string id = label;
  for (char& c : id)
    if (!isalnum((unsigned char)c) && c != '_') c = '_';
  return id;
}

bool FallsThrough(const Stmt& s) {
  if (s.kind != Kind::Instr) return false;
  Transfer tr = Record(s.form->op).transfer;
  return tr != Transfer::Jump && tr != Transfer::Return && tr != Transfer::ExceptionReturn;
}

std::vector<std::string> LabelsNamed(const Program& prog, const std::string& expr, const std::string& scope,
                                     uint32_t here) {
  std::vector<std::string> names;
  Lookup lk = [&](const std::string& n, Value& v) {
    std::string full = !n.empty() && n[0] == '.' ? scope + n : n;
    auto it = prog.symbols.find(full);
    if (it == prog.symbols.end()) return false;
    v = it->second.val;
    if (it->second.label) names.push_back(full);
    return true;
  };
  Value v;
  std::string err;
  EvalExpr(expr, lk, here, v, err);
  return names;
}

int Analysis::RoutineOfAddress(uint32_t a) const {
  auto it = routineAt.upper_bound(a);
  if (it == routineAt.begin()) return -1;
  --it;
  return a < routines[size_t(it->second)].limit ? it->second : -1;
}

int Analysis::EntryIndex(int r, uint32_t a) const {
  const std::vector<uint32_t>& e = routines[size_t(r)].entries;
  if (!e.empty() && e[0] == a) return 0;
  auto it = std::lower_bound(e.begin() + 1, e.end(), a);
  return it != e.end() && *it == a ? int(it - e.begin()) : -1;
}

bool Analyze(const Program& prog, bool allFlags, Analysis& out, Diagnostics& diags,
             const std::map<std::string, std::string>& units) {
  const auto& st = prog.stmts;
  auto where = [&](const Stmt& s) -> const SrcLine& { return prog.src[size_t(s.line - 1)]; };
  std::map<uint32_t, size_t> at;  // instruction addresses
  for (size_t i = 0; i < st.size(); i++)
    if (st[i].kind == Kind::Instr) at[st[i].addr] = i;

  // The scope of each statement: its local labels belong to the last label without a dot.
  out.scopes.assign(st.size(), "");
  {
    std::string scope;
    for (size_t i = 0; i < st.size(); i++) {
      if (!st[i].label.empty() && st[i].label[0] != '.') scope = st[i].label;
      out.scopes[i] = scope;
    }
  }

  // The label set: the entry, every direct target, every return point, the instruction after
  // an unconditional transfer, and every code address that a label or an operand names
  // (reached through a table or a computed jump). The entries: the labels that calls and
  // jumps name, and the code labels that data and other operands name.
  std::set<uint32_t>& labels = out.labels;
  std::set<uint32_t>& entries = out.entries;
  labels.clear();
  entries.clear();
  labels.insert(prog.origin);
  if (at.count(prog.origin)) entries.insert(prog.origin);
  // The code that data and operands name: reached through tables and computed transfers.
  std::set<uint32_t> named = {prog.origin};
  auto namedCode = [&](size_t i, const std::string& expr) {
    for (const std::string& n : LabelsNamed(prog, expr, out.scopes[i], st[i].addr)) {
      uint32_t a = uint32_t(prog.symbols.at(n).val.v);
      if (at.count(a)) entries.insert(a), named.insert(a);
    }
  };
  bool ok = true;
  for (size_t i = 0; i < st.size(); i++) {
    const Stmt& s = st[i];
    if (s.kind == Kind::Data || s.kind == Kind::Space)
      for (const std::string& item : s.items) namedCode(i, item);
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
    if ((op == Op::JMP || tr == Transfer::Call) && Direct(s) && at.count(DirectTarget(s)))
      entries.insert(DirectTarget(s));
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
    if (!Direct(s))
      for (const Operand& o : s.ops)
        if (!o.expr.empty()) namedCode(i, o.expr);
  }
  // A label without a dot names a routine too: the harness and the benchmarks call routines
  // by their symbols, which the program itself may not call (yet).
  for (const auto& [name, sym] : prog.symbols)
    if (sym.label && at.count(uint32_t(sym.val.v))) {
      labels.insert(uint32_t(sym.val.v));
      if (name.find('.') == std::string::npos) entries.insert(uint32_t(sym.val.v));
    }
  if (!ok) return false;

  // Runs of statements from one file.
  out.segments.clear();
  out.segmentOf.assign(st.size(), -1);
  for (size_t i = 0; i < st.size(); i++) {
    const std::string& f = where(st[i]).file;
    if (out.segments.empty() || out.segments.back().file != f) {
      if (!out.segments.empty()) out.segments.back().end = i;
      out.segments.push_back({f, i, i, st[i].addr, st[i].addr});
    }
    out.segments.back().limit = st[i].addr + st[i].len;
    out.segmentOf[i] = int(out.segments.size() - 1);
  }
  if (!out.segments.empty()) out.segments.back().end = st.size();

  // The units, every one listed, in the order of their paths. A file is known by its
  // canonical path: the preprocessor names an include by the path where it found it.
  out.units.clear();
  std::map<std::string, int> unitOfFile;
  auto canonical = [](const std::string& f) {
    std::error_code ec;
    std::string c = std::filesystem::weakly_canonical(f, ec).string();
    return ec ? f : c;
  };
  {
    std::set<std::string> paths;
    for (const auto& [file, path] : units) paths.insert(path);
    out.units.assign(paths.begin(), paths.end());
    for (const auto& [file, path] : units)
      unitOfFile[canonical(file)] =
          int(std::lower_bound(out.units.begin(), out.units.end(), path) - out.units.begin());
  }
  std::map<std::string, int> unitOfSegmentFile;
  auto unitOf = [&](const std::string& f) {
    auto it = unitOfSegmentFile.find(f);
    if (it != unitOfSegmentFile.end()) return it->second;
    auto u = unitOfFile.find(canonical(f));
    return unitOfSegmentFile[f] = u == unitOfFile.end() ? -1 : u->second;
  };

  // The routines: a start at the program's entry, at the first instruction of each run, and
  // at each entry that no instruction falls into. Code reached only by falling through and
  // entries fallen into belong to the routine above.
  out.routines.clear();
  out.routineAt.clear();
  out.routineOf.assign(st.size(), -1);
  std::set<std::string> taken;
  // The labels at each address, with their statements.
  std::multimap<uint32_t, std::pair<std::string, size_t>>& labelsAt = out.labelsAt;
  labelsAt.clear();
  for (size_t i = 0; i < st.size(); i++) {
    if (st[i].label.empty()) continue;
    std::string full = st[i].label[0] == '.' ? out.scopes[i] + st[i].label : st[i].label;
    auto it = prog.symbols.find(full);
    if (it != prog.symbols.end() && it->second.label) labelsAt.insert({uint32_t(it->second.val.v), {full, i}});
  }
  auto nameOf = [&](size_t i) {
    const Stmt& s = st[i];
    // The first label without a dot at its address in its run, else the first local one.
    const std::string* best = nullptr;
    bool bestLocal = false;
    for (auto [it, stop] = labelsAt.equal_range(s.addr); it != stop; ++it) {
      if (out.segmentOf[it->second.second] != out.segmentOf[i]) continue;
      bool local = it->second.first.find('.') != std::string::npos;
      if (!best || (bestLocal && !local)) best = &it->second.first, bestLocal = local;
    }
    std::string label = best ? *best : "", id;
    if (best) {
      id = Identifier(label);
    } else {
      // Unnamed: after the last label above it in its run, or after its file.
      const Segment& g = out.segments[size_t(out.segmentOf[i])];
      std::string base = Identifier(FileStem(g.file));
      uint32_t from = g.start;
      for (size_t j = i; j-- > g.first;)
        if (!st[j].label.empty()) {
          std::string full = st[j].label[0] == '.' ? out.scopes[j] + st[j].label : st[j].label;
          if (!prog.symbols.count(full) || !prog.symbols.at(full).label) continue;
          base = Identifier(full);
          from = st[j].addr;
          break;
        }
      id = base + "_" + Hex(s.addr - from);
    }
    std::string name = "Routine_" + id;
    while (!taken.insert(name).second) name += "_";
    return std::make_pair(label, name);
  };
  for (size_t i = 0; i < st.size(); i++) {
    const Stmt& s = st[i];
    if (s.kind != Kind::Instr) continue;
    int seg = out.segmentOf[i];
    bool start = out.routines.empty() || out.segmentOf[out.routines.back().first] != seg;
    if (!start && (entries.count(s.addr) || s.addr == prog.origin)) {
      // Fallen into when the last statement before it that takes room is an instruction
      // that goes on to it.
      bool fallen = false;
      for (size_t j = i; j-- > out.segments[size_t(seg)].first;) {
        if (st[j].kind == Kind::Instr) {
          fallen = FallsThrough(st[j]);
          break;
        }
        if (st[j].kind != Kind::Empty && st[j].len > 0) break;
      }
      start = !fallen;
    }
    if (start) {
      Routine r;
      std::tie(r.label, r.name) = nameOf(i);
      r.first = i;
      r.start = s.addr;
      r.unit = unitOf(out.segments[size_t(seg)].file);
      out.routineAt[s.addr] = int(out.routines.size());
      out.routines.push_back(r);
    }
  }
  for (size_t k = 0; k < out.routines.size(); k++) {
    Routine& r = out.routines[k];
    const Segment& g = out.segments[size_t(out.segmentOf[r.first])];
    r.end = k + 1 < out.routines.size() ? std::min(g.end, out.routines[k + 1].first) : g.end;
    r.limit = r.end < st.size() ? st[r.end].addr : prog.end;
    // Every routine start is a label: a transfer into it may go through the table.
    labels.insert(r.start);
    for (size_t i = r.first; i < r.end; i++) out.routineOf[i] = st[i].kind == Kind::Instr ? int(k) : -1;
  }
  for (Routine& r : out.routines) {
    r.entries.push_back(r.start);
    for (auto it = labels.upper_bound(r.start); it != labels.end() && *it < r.limit; ++it)
      if (at.count(*it)) r.entries.push_back(*it);
  }

  // The route of every transfer, and the calls with their return sites.
  out.route.assign(st.size(), Route::None);
  out.callOf.assign(st.size(), -1);
  out.calls.clear();
  for (size_t i = 0; i < st.size(); i++) {
    const Stmt& s = st[i];
    if (s.kind != Kind::Instr || out.routineOf[i] < 0) continue;
    int r = out.routineOf[i];
    Transfer tr = Record(s.form->op).transfer;
    Route& route = out.route[i];
    switch (tr) {
      case Transfer::Branch:
      case Transfer::Jump:
      case Transfer::DecrementBranch:
        if (!Direct(s))
          route = Route::Table;
        else if (tr == Transfer::Jump && DirectTarget(s) == s.addr)
          route = Route::Halt;
        else
          route = out.RoutineOfAddress(DirectTarget(s)) == r ? Route::Local : Route::Tail;
        break;
      case Transfer::Call: {
        CallSite c;
        c.stmt = i;
        c.returnStmt = size_t(NextInstr(st, i));
        c.returnAddr = s.addr + s.len;
        if (Direct(s)) {
          route = Route::Call;
          c.target = DirectTarget(s);
          c.callee = out.RoutineOfAddress(c.target);
          out.routines[size_t(c.callee)].callers.push_back(int(out.calls.size()));
        } else {
          route = Route::Table;
        }
        out.callOf[i] = int(out.calls.size());
        out.calls.push_back(c);
        break;
      }
      case Transfer::Return:
        route = Route::Return;
        out.routines[size_t(r)].returns.push_back(i);
        break;
      case Transfer::ExceptionReturn: route = Route::ExceptionReturn; break;
      case Transfer::None:
      case Transfer::HostCall: break;
    }
  }

  // The flags: a body computes a group only where it is live after it (the liveness over the
  // whole program's flow, across calls and returns). X is always computed where defined.
  std::vector<unsigned> live = FlagsLiveAfter(prog, out, at, named);
  out.flags.assign(st.size(), WNONE);
  for (size_t i = 0; i < st.size(); i++) {
    if (!IsBody(st[i])) continue;
    const OpRecord& r = Record(st[i].form->op);
    unsigned want = allFlags ? WALL : live[i];
    out.flags[i] = (want & (r.defines | r.sets)) | (r.defines & WX);
  }
  return ok;
}

}  // namespace xlat
