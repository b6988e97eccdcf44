// The native code: one C++ function per routine, in the file of its source file's unit (or
// in the main file), and the main file with the places of the routines, the label table and
// Start680x0.
//
// A unit's code holds no number that an edit of another file could change: the addresses in
// the routine's own run of statements are written from its place (`at + 0x12u`), the line
// numbers from its first line, and everything else by name (`Addr_Table`, `Entry_Inner`),
// with the values in the main file. So an edit compiles its own file's unit and the main
// file. Bodies are named by a hash of their code and shared inside a unit; the addresses
// they use that come from labels are their arguments, given by the line code.
#include <algorithm>
#include <map>
#include <sstream>

#include "emit.h"
#include "semantics.h"

namespace xlat {

namespace {

uint64_t Fnv1a(const std::string& s) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// An offset from `base` in C++: "base", "base + 0x12u", "base - 0x4u".
std::string Offset(const std::string& base, uint32_t d) {
  if (d == 0) return base;
  if (int32_t(d) < 0) return base + " - " + U(0u - d);
  return base + " + " + U(d);
}

// What one output file declares and holds.
struct File {
  std::set<std::string> routines;  // functions it declares
  std::set<std::string> places, addrs, entries;
  std::map<std::string, std::string> bodyNames;  // body code -> name
  std::map<std::string, std::string> bodyOwner;  // name -> code, to see a clash of hashes
  std::ostringstream bodies, code;
};

class Writer {
 public:
  Writer(const Program& prog, const Analysis& an, const GenOptions& opt, Diagnostics& diags)
      : prog_(prog), an_(an), opt_(opt), diags_(diags), emit_(diags) {
    // The C++ name of every label, unique, in the order of their names.
    std::set<std::string> used;
    for (const auto& [n, sym] : prog.symbols) {
      if (!sym.label) continue;
      std::string id = "Addr_" + Identifier(n);
      while (!used.insert(id).second) id += "_";
      addrId_[n] = id;
      if (!labelAt_.count(uint32_t(sym.val.v))) labelAt_[uint32_t(sym.val.v)] = n;
    }
  }

  void Routine(int r, File& f);
  std::string Main(File& mainFile);
  std::string UnitFile(const std::string& path, File& f);
  int Bodies() const { return bodies_; }

 private:
  const xlat::Routine& R() const { return an_.routines[size_t(cur_)]; }
  static std::string PlaceOf(const xlat::Routine& r) { return "Place_" + r.name.substr(8); }

  // An address as an expression: inside the routine's run from its place, elsewhere from the
  // label that the operand names (or the nearest label below).
  std::string Address(uint32_t v, const std::vector<std::string>& named) {
    const Segment& g = an_.segments[size_t(an_.segmentOf[R().first])];
    auto inRun = [&](uint32_t a) { return a >= g.start && a <= g.limit; };
    std::string label;
    if (!named.empty()) {
      uint32_t base = uint32_t(prog_.symbols.at(named[0]).val.v);
      if (inRun(base)) return Offset("at", v - R().start);
      label = named[0];
    } else if (inRun(v)) {
      return Offset("at", v - R().start);
    } else {
      auto it = labelAt_.upper_bound(v);
      if (it == labelAt_.begin()) return U(v);
      label = (--it)->second;
    }
    const std::string& id = addrId_.at(label);
    file_->addrs.insert(id);
    addrValue_[id] = uint32_t(prog_.symbols.at(label).val.v);
    return Offset(id, v - uint32_t(prog_.symbols.at(label).val.v));
  }
  std::string OperandAddress(const Operand& op, uint32_t v, size_t stmt) {
    return Address(v, op.expr.empty() ? std::vector<std::string>{}
                                      : LabelsNamed(prog_, op.expr, an_.scopes[stmt], prog_.stmts[stmt].addr));
  }

  // The goto label of an address in the routine.
  std::string LabelName(uint32_t a) { return gotoName_.at(a); }

  // A routine and its entry as arguments of M68K_GO and M68K_CALL.
  std::string Callee(int t, uint32_t a) {
    const xlat::Routine& r = an_.routines[size_t(t)];
    file_->routines.insert(r.name);
    int e = an_.EntryIndex(t, a);
    if (e <= 0) return r.name + ", 0";
    if (r.unit == R().unit) return r.name + ", " + std::to_string(e);
    // In another file the entry's number changes with that file: it is read by name.
    auto n = an_.labelsAt.find(a);
    std::string id = "Entry_" + (n != an_.labelsAt.end() ? addrId_.at(n->second.first).substr(5)
                                                         : r.name.substr(8) + "_" + Hex(a - r.start));
    file_->entries.insert(id);
    entryValue_[id] = unsigned(e);
    return r.name + ", " + id;
  }

  // The statement that goes on at address a: a goto inside the routine, else to its routine.
  std::string GoTo(uint32_t a, const std::vector<std::string>& named) {
    int t = an_.RoutineOfAddress(a);
    if (t == cur_) return "goto " + LabelName(a);
    return "M68K_GO(" + Callee(t, a) + ", " + Address(a, named) + ")";
  }

  void Line(size_t i, std::ostringstream& o);

  const Program& prog_;
  const Analysis& an_;
  const GenOptions& opt_;
  Diagnostics& diags_;
  Emitter emit_;
  std::map<std::string, std::string> addrId_;  // label -> Addr_ name
  std::map<uint32_t, std::string> labelAt_;    // the first label (by name) at each address
  std::map<std::string, uint32_t> addrValue_;   // the Addr_ names used
  std::map<std::string, unsigned> entryValue_;  // the Entry_ names used
  std::map<uint32_t, std::string> gotoName_;    // the labels of the routine being written
  int cur_ = -1;
  size_t stmt_ = 0;  // the statement being written
  File* file_ = nullptr;
  int bodies_ = 0;
};

void Writer::Line(size_t i, std::ostringstream& o) {
  const Stmt& s = prog_.stmts[i];
  std::string text = InstructionText(prog_.src[size_t(s.line - 1)].text);
  if (gotoName_.count(s.addr) && an_.labels.count(s.addr)) o << " " << LabelName(s.addr) << ":\n";
  o << "  // " << text << "\n";
  o << "  M68K_LINE(" << s.line - prog_.stmts[R().first].line << ");\n";
  if (IsInlineOp(s)) {
    std::istringstream lines(emit_.Inline(s));
    o << "  {\n";
    for (std::string l; std::getline(lines, l);) o << "  " << l << "\n";
    o << "  }\n";
    return;
  }
  if (!IsBody(s)) {
    Flow f;
    f.route = an_.route[i];
    f.self = R().name;
    Transfer tr = Record(s.form->op).transfer;
    const Operand* direct = nullptr;
    if (f.route == Route::Local || f.route == Route::Tail || f.route == Route::Call)
      direct = &s.ops[tr == Transfer::DecrementBranch ? 1 : 0];
    if (direct) {
      uint32_t t = Target(*direct);
      std::vector<std::string> named =
          direct->expr.empty() ? std::vector<std::string>{} : LabelsNamed(prog_, direct->expr, an_.scopes[i], s.addr);
      f.target = Address(t, named);
      if (f.route == Route::Call) {
        f.callee = Callee(an_.RoutineOfAddress(t), t);
      } else if (f.route == Route::Local && tr == Transfer::Jump && t == s.addr + s.len) {
        // A jump to the next instruction: nothing to write.
      } else {
        f.go = GoTo(t, named);
      }
    }
    if (tr == Transfer::Call) {
      uint32_t ret = s.addr + s.len;
      f.ret = Address(ret, {});
      f.after = GoTo(ret, {});
    }
    o << emit_.Control(s, f);
    return;
  }
  std::vector<BodyArg> args;
  std::string body = emit_.Body(s, an_.flags[i], &args);
  auto found = file_->bodyNames.find(body);
  if (found == file_->bodyNames.end()) {
    char hex[16];
    snprintf(hex, sizeof hex, "%012llx", (unsigned long long)(Fnv1a(body) & 0xFFFFFFFFFFFFull));
    std::string name = std::string("__F") + hex;
    while (file_->bodyOwner.count(name)) name += "_";  // two bodies whose hashes meet
    file_->bodyOwner[name] = body;
    found = file_->bodyNames.emplace(body, name).first;
    std::string params;
    for (size_t k = 0; k < args.size(); k++) params += (k ? ", uint32_t k" : "uint32_t k") + std::to_string(k);
    // The compiler chooses what to inline: forcing every body in is slower.
    file_->bodies << "static inline void " << name << "(" << params << ") {  // " << text << "\n"
                  << body << "}\n";
    bodies_++;
  }
  o << "  " << found->second << "(";
  for (size_t k = 0; k < args.size(); k++)
    o << (k ? ", " : "") << OperandAddress(*args[k].op, args[k].value, i);
  o << ");\n";
}

void Writer::Routine(int r, File& f) {
  cur_ = r;
  file_ = &f;
  const xlat::Routine& rt = R();
  emit_.SetAddressWriter([this](const Operand& op, uint32_t v) {
    // Only the line code writes addresses this way; the statement is the one being written.
    return OperandAddress(op, v, stmt_);
  });
  // The goto labels: named after the source label when there is one.
  gotoName_.clear();
  std::set<std::string> used;
  for (size_t i = rt.first; i < rt.end; i++) {
    const Stmt& s = prog_.stmts[i];
    if (s.kind != Kind::Instr || gotoName_.count(s.addr)) continue;
    auto n = an_.labelsAt.find(s.addr);
    std::string name = n != an_.labelsAt.end() ? "L_" + Identifier(n->second.first) : "L" + Hex(s.addr - rt.start);
    while (!used.insert(name).second) name += "_";
    gotoName_[s.addr] = name;
  }
  f.routines.insert(rt.name);
  f.places.insert(PlaceOf(rt));
  std::ostringstream o;
  o << "// " << (rt.label.empty() ? rt.name.substr(8) : rt.label) << "\n";
  o << "uint32_t " << rt.name << "(unsigned entry, unsigned depth) {\n";
  o << "  const uint32_t at = " << PlaceOf(rt) << ".addr;\n";
  o << "  const int32_t lines = " << PlaceOf(rt) << ".line;\n";
  bool jumps = false;
  for (size_t i = rt.first; i < rt.end; i++)
    jumps = jumps || (an_.route[i] == Route::Table && Record(prog_.stmts[i].form->op).transfer == Transfer::Jump);
  if (rt.entries.size() > 1 || jumps) {
    o << "  if (__builtin_expect(entry != 0, 0)) {\n  m68k_enter:\n    switch (entry) {\n";
    for (size_t e = 0; e < rt.entries.size(); e++)
      o << "      case " << e << ": goto " << LabelName(rt.entries[e]) << ";\n";
    o << "      default: __builtin_unreachable();\n    }\n  }\n";
  } else {
    o << "  (void)entry;\n";
  }
  if (!an_.labels.count(rt.start)) o << " " << LabelName(rt.start) << ":\n";
  size_t last = rt.first;
  for (size_t i = rt.first; i < rt.end; i++) {
    if (prog_.stmts[i].kind != Kind::Instr) continue;
    stmt_ = i;
    Line(i, o);
    last = i;
  }
  // Falling off the routine's end: on into the next instruction's routine, or off the end
  // of the program (no label is there).
  const Stmt& ls = prog_.stmts[last];
  if (FallsThrough(ls) && an_.route[last] != Route::Call) {
    size_t n = last + 1;
    while (n < prog_.stmts.size() && prog_.stmts[n].kind != Kind::Instr) n++;
    o << "  // On into the code that follows.\n";
    if (n < prog_.stmts.size())
      o << "  " << GoTo(prog_.stmts[n].addr, {}) << ";\n";
    else
      o << "  return " << Address(prog_.end, {}) << ";\n";
  } else {
    o << "  __builtin_unreachable();  // every way out is above\n";
  }
  o << "}\n\n";
  f.code << o.str();
}

std::string Header(const std::string& name, const std::string& what) {
  return "// Generated from " + name + ".s by xlat" + what + ". Do not edit.\n#include \"machine/body.h\"\n\n"
         "using namespace m68k;\n\n";
}

std::string Declarations(const File& f) {
  std::ostringstream o;
  o << "extern const LabelTable Labels;\n";
  for (const std::string& r : f.routines) o << "uint32_t " << r << "(unsigned entry, unsigned depth);\n";
  for (const std::string& p : f.places) o << "extern const Place " << p << ";\n";
  for (const std::string& a : f.addrs) o << "extern const uint32_t " << a << ";\n";
  for (const std::string& e : f.entries) o << "extern const unsigned " << e << ";\n";
  return o.str();
}

std::string Writer::UnitFile(const std::string& path, File& f) {
  if (f.code.str().empty()) return "// Generated from " + opt_.name + ".s by xlat: " + path + ".s has no code.\n";
  std::string nsOpen = opt_.nameSpace.empty() ? "" : "namespace " + opt_.nameSpace + " {\n\n";
  std::string nsClose = opt_.nameSpace.empty() ? "" : "}  // namespace " + opt_.nameSpace + "\n";
  return Header(opt_.name, " (the routines of " + path + ".s)") + nsOpen + Declarations(f) + "\n" +
         f.bodies.str() + "\n" + f.code.str() + nsClose;
}

std::string Writer::Main(File& m) {
  // Every label's entry in the table: its routine and the entry's number there.
  std::vector<std::pair<uint32_t, std::string>> table;
  for (uint32_t a : an_.labels) {
    int r = an_.RoutineOfAddress(a);
    if (r < 0 || an_.EntryIndex(r, a) < 0) continue;
    const xlat::Routine& rt = an_.routines[size_t(r)];
    table.push_back({a, "{" + rt.name + ", " + std::to_string(an_.EntryIndex(r, a)) + "}"});
  }
  if (table.size() >= 65535) diags_.error("", 0, "more than 65534 labels: the label table holds no more");
  for (const xlat::Routine& rt : an_.routines) m.routines.insert(rt.name);
  std::string nsOpen = opt_.nameSpace.empty() ? "" : "namespace " + opt_.nameSpace + " {\n\n";
  std::string nsClose = opt_.nameSpace.empty() ? "" : "}  // namespace " + opt_.nameSpace + "\n";
  std::ostringstream o;
  o << Header(opt_.name, "") << nsOpen;
  o << "extern const LabelTable Labels;\n";
  for (const std::string& r : m.routines) o << "uint32_t " << r << "(unsigned entry, unsigned depth);\n";
  o << "\n// Where each routine stands: its first instruction's address and line.\n";
  for (const xlat::Routine& rt : an_.routines)
    o << "extern const Place " << PlaceOf(rt) << " = {" << U(rt.start) << ", "
      << prog_.stmts[rt.first].line << "};\n";
  if (!addrValue_.empty()) o << "\n// The labels that code names from another file.\n";
  for (const auto& [id, v] : addrValue_) o << "extern const uint32_t " << id << " = " << U(v) << ";\n";
  if (!entryValue_.empty()) o << "\n// The entries that code calls from another file.\n";
  for (const auto& [id, e] : entryValue_) o << "extern const unsigned " << id << " = " << e << ";\n";
  o << "\n" << m.bodies.str() << "\n" << m.code.str();
  uint32_t span = table.empty() ? 0 : table.back().first - prog_.origin + 2;
  o << "namespace {\n\n// The label table: the labels' entries, and their addresses.\n";
  o << "const Entry kEntries[] = {\n    {nullptr, 0},\n";
  for (const auto& [a, e] : table) o << "    " << e << ",\n";
  o << "};\nconst uint32_t kAddresses[] = {\n    0,\n";
  for (const auto& [a, e] : table) o << "    " << U(a) << ",\n";
  o << "};\nuint16_t index[" << std::max<uint32_t>(1, span / 2) << "];\n\n";
  o << "bool FillIndex() {\n  for (unsigned k = 1; k < sizeof kAddresses / sizeof kAddresses[0]; k++)\n"
       "    index[(kAddresses[k] - "
    << U(prog_.origin) << ") / 2] = uint16_t(k);\n  return true;\n}\n\n}  // namespace\n\n";
  o << "extern const LabelTable Labels = {" << U(prog_.origin) << ", " << U(span) << ", index, kEntries};\n\n";
  o << "void Start680x0() {\n";
  o << "  static const bool indexed = FillIndex();\n  (void)indexed;\n";
  o << "  uint32_t target = " << U(prog_.origin) << ";\n";
  o << "#ifdef M68K_TEST_HARNESS\n";
  o << "  if (harness_entry) {\n    target = harness_entry;\n    harness_entry = 0;\n  } else\n";
  o << "#endif\n";
  o << "    Regs[A7] = 0x110000u;\n";
  o << "  for (;;) target = Run(Labels, target, 0);\n";
  o << "}\n" << nsClose;
  return o.str();
}

}  // namespace

bool WriteNative(const Program& prog, const Analysis& an, const GenOptions& opt, NativeCode& out,
                 Diagnostics& diags) {
  Writer w(prog, an, opt, diags);
  std::vector<File> files(an.units.size() + 1);
  File& main = files.back();
  for (size_t r = 0; r < an.routines.size(); r++) {
    int u = an.routines[r].unit;
    w.Routine(int(r), u < 0 ? main : files[size_t(u)]);
  }
  if (diags.failed()) return false;
  out.units.clear();
  for (size_t u = 0; u < an.units.size(); u++) out.units.push_back({an.units[u], w.UnitFile(an.units[u], files[u])});
  out.main = w.Main(main);
  out.bodies = w.Bodies();
  out.routines = int(an.routines.size());
  return !diags.failed();
}

bool Translate(const Program& prog, const GenOptions& opt, GenOutput& out, Diagnostics& diags) {
  Analysis an;
  if (!Analyze(prog, opt.allFlags, an, diags, opt.units)) return false;
  out.labels = int(an.labels.size());
  if (!WriteNative(prog, an, opt, out.native, diags)) return false;
  out.symbols = WriteSymbols(prog, opt.name);
  out.listing = WriteListing(prog, an);
  return !diags.failed();
}

}  // namespace xlat
