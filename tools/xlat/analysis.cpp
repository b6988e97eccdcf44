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
  auto namedCode = [&](size_t i, const std::string& expr) {
    for (const std::string& n : LabelsNamed(prog, expr, out.scopes[i], st[i].addr)) {
      uint32_t a = uint32_t(prog.symbols.at(n).val.v);
      if (at.count(a)) entries.insert(a);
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
