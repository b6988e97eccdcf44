// The native code: Start680x0 with its dispatcher and line code, and the bodies. A body is
// named by a hash of its code, so that instructions with the same code share one and a body
// keeps its name when code before it moves; the addresses it uses that come from labels are
// its arguments, given by the line code, so that moving code changes no body. Bodies are
// dealt to the shards by address range.
#include <algorithm>
#include <map>
#include <sstream>

#include "emit.h"
#include "semantics.h"

namespace xlat {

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

uint64_t Fnv1a(const std::string& s) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// The first address of each shard but the first. The instructions are cut into equal runs,
// their length rounded up to a multiple of 256, and each cut moves on to the start of the
// next source file: an edit that adds or removes a few instructions keeps every cut (and so
// every other shard) where it was, unless a cut fell on the first instructions of a file.
std::vector<uint32_t> ShardStarts(const Program& prog, int shards) {
  std::vector<uint32_t> instr, fileStarts;
  const std::string* file = nullptr;
  for (const Stmt& s : prog.stmts) {
    if (s.kind != Kind::Instr) continue;
    const std::string& f = prog.src[size_t(s.line - 1)].file;
    if (!file || f != *file) fileStarts.push_back(s.addr);
    file = &f;
    instr.push_back(s.addr);
  }
  const size_t quantum = 256;
  size_t run = (instr.size() + size_t(shards) - 1) / size_t(shards);
  run = std::max(quantum, (run + quantum - 1) / quantum * quantum);
  std::vector<uint32_t> starts;
  for (size_t k = 1; k < size_t(shards); k++) {
    uint32_t at = UINT32_MAX;
    if (k * run < instr.size()) {
      auto f = std::lower_bound(fileStarts.begin(), fileStarts.end(), instr[k * run]);
      if (f != fileStarts.end()) at = *f;
    }
    starts.push_back(at);
  }
  return starts;
}

std::string Header(const std::string& name) {
  return "// Generated from " + name + ".s by xlat. Do not edit.\n#include \"machine/body.h\"\n\n"
         "using namespace m68k;\n\n";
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

bool WriteNative(const Program& prog, const Analysis& an, const GenOptions& opt, NativeCode& out,
                 Diagnostics& diags) {
  Emitter emit(diags);
  const size_t nshards = size_t(std::max(1, opt.shards));
  std::vector<uint32_t> starts = ShardStarts(prog, int(nshards));
  std::vector<std::ostringstream> shards(nshards);
  std::ostringstream decls, code;
  std::map<std::string, std::string> names;  // body code -> name
  std::map<std::string, std::string> owner;  // name -> code, to see a clash of hashes
  for (size_t i = 0; i < prog.stmts.size(); i++) {
    const Stmt& s = prog.stmts[i];
    if (s.kind != Kind::Instr) continue;
    std::string text = InstructionText(prog.src[size_t(s.line - 1)].text);
    if (an.labels.count(s.addr)) code << " L" << Hex(s.addr) << ":\n";
    code << "  // " << s.line << ": " << text << "\n";
    code << "  M68K_LINE(" << s.line << ");\n";
    if (IsInlineOp(s)) {
      std::istringstream lines(emit.Inline(s));
      code << "  {\n";
      for (std::string l; std::getline(lines, l);) code << "  " << l << "\n";
      code << "  }\n";
      continue;
    }
    if (!IsBody(s)) {
      code << emit.Control(s);
      continue;
    }
    std::vector<uint32_t> args;
    std::string body = emit.Body(s, an.flags[i], &args);
    auto found = names.find(body);
    if (found == names.end()) {
      char hex[16];
      snprintf(hex, sizeof hex, "%012llx", (unsigned long long)(Fnv1a(body) & 0xFFFFFFFFFFFFull));
      std::string name = std::string("__F") + hex;
      while (owner.count(name)) name += "_";  // two bodies whose hashes meet
      owner[name] = body;
      found = names.emplace(body, name).first;
      std::string params;
      for (size_t k = 0; k < args.size(); k++) params += (k ? ", uint32_t k" : "uint32_t k") + std::to_string(k);
      std::string def = "void " + name + "(" + params + ") {  // " + text + "\n" + body + "}\n";
      if (opt.inlineBodies) {
        decls << "static inline " << def;  // the compiler chooses: forcing every one in is slower
      } else {
        decls << "void " << name << "(" << params << ");\n";
        size_t k = size_t(std::upper_bound(starts.begin(), starts.end(), s.addr) - starts.begin());
        shards[k] << def;
      }
    }
    code << "  " << found->second << "(";
    for (size_t k = 0; k < args.size(); k++) code << (k ? ", " : "") << U(args[k]);
    code << ");\n";
  }
  if (diags.failed()) return false;
  out.bodies = int(names.size());

  std::vector<uint32_t> sorted(an.labels.begin(), an.labels.end());
  DispatchTree tree = BuildDispatcher(sorted, "m68k_miss");
  out.maxCompares = tree.maxCompares;
  std::string nsOpen = opt.nameSpace.empty() ? "" : "namespace " + opt.nameSpace + " {\n\n";
  std::string nsClose = opt.nameSpace.empty() ? "" : "}  // namespace " + opt.nameSpace + "\n";
  std::ostringstream m;
  m << Header(opt.name) << nsOpen << decls.str() << "\n";
  m << "void Start680x0() {\n";
  m << "  uint32_t dispatchTarget;\n";
  m << "#ifdef M68K_TEST_HARNESS\n";
  m << "  if (harness_entry) {\n    dispatchTarget = harness_entry;\n    harness_entry = 0;\n"
       "    goto m68k_dispatch;\n  }\n";
  m << "#endif\n";
  m << "  Regs[A7] = 0x110000u;\n";
  m << "  dispatchTarget = " << U(prog.origin) << ";\n";
  m << " m68k_dispatch:\n  M68K_COUNT_DISPATCH();\n";
  m << "#ifdef M68K_TEST_HARNESS\n  if (__builtin_expect(harness_dispatch_hook != nullptr, 0))\n"
       "    dispatchTarget = harness_dispatch_hook(dispatchTarget);\n#endif\n";
  m << tree.code;
  m << code.str();
  m << "  // Running off the end of the program is no transfer to a label.\n";
  m << "  dispatchTarget = " << U(prog.end) << ";\n";
  m << " m68k_miss:\n";
  // The harness's way out never returns here, so the compiler keeps no register for it.
  m << "#ifdef M68K_TEST_HARNESS\n  if (dispatchTarget == HARNESS_SENTINEL) Harness_Leave();\n#endif\n";
  m << "  ReportBadJumpTarget(dispatchTarget);\n";
  m << " m68k_except:\n";
  m << "  dispatchTarget = EnterPendingExceptionCore();\n  goto m68k_dispatch;\n";
  m << "}\n" << nsClose;
  out.main = m.str();
  out.shards.clear();
  if (!opt.inlineBodies)
    for (auto& sh : shards) out.shards.push_back(Header(opt.name) + nsOpen + sh.str() + nsClose);
  return true;
}

bool Translate(const Program& prog, const GenOptions& opt, GenOutput& out, Diagnostics& diags) {
  Analysis an;
  if (!Analyze(prog, opt.allFlags, an, diags)) return false;
  out.labels = int(an.labels.size());
  if (!WriteNative(prog, an, opt, out.native, diags)) return false;
  out.symbols = WriteSymbols(prog, opt.name);
  out.listing = WriteListing(prog, an);
  return !diags.failed();
}

}  // namespace xlat
