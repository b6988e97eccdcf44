// Includes, macros, rept and conditional assembly: everything that changes which lines exist.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "expr.h"

namespace xlat {

void Diagnostics::error(const std::string& file, int line, const std::string& msg) {
  if (!seen_.insert(file + '\n' + std::to_string(line) + '\n' + msg).second) return;
  errors_.push_back({file, line, msg});
}

void Diagnostics::print() const {
  for (const auto& d : errors_) fprintf(stderr, "%s:%d: error: %s\n", d.file.c_str(), d.line, d.msg.c_str());
}

namespace {

struct Macro {
  std::vector<SrcLine> body;
  std::string file;
  int line = 0;
};

// Bounds of the expansion. A macro that calls itself twice, a rept in a rept or a file that
// includes itself would otherwise grow without end. The game program will be some 10^5 lines
// and a few MiB of text (its image holds at most 1.1 MB); these leave it room ten times over
// and more, and keep a run that passes them within a few hundred MiB.
constexpr long kMaxLines = 2'000'000;        // lines read, expanded or skipped
constexpr size_t kMaxBytes = size_t(64) << 20;  // text of those lines
constexpr int kMaxDepth = 64;                // includes, macro calls and repts inside each other

struct Pre {
  Diagnostics& diags;
  std::vector<std::string> incdirs;
  std::vector<std::string>* deps;
  std::vector<SrcLine> out;
  std::map<std::string, Macro> macros;
  std::map<std::string, int64_t> consts;  // equ/set values known so far, for if and rept
  int uniq = 0;
  // The work done so far, and the constructs being expanded, innermost last: a bound that
  // is passed is reported once, at the innermost construct, and ends the expansion.
  long linesSeen = 0;
  size_t bytesSeen = 0;
  bool stopped = false;
  struct Construct {
    std::string what;  // "macro name", "rept", "include \"file\""
    SrcLine at;
  };
  std::vector<Construct> open;

  explicit Pre(Diagnostics& d) : diags(d) {}

  void stop(const SrcLine& here, const std::string& why) {
    if (stopped) return;
    stopped = true;
    if (open.empty())
      diags.error(here.file, here.fileLine, "the source " + why);
    else
      diags.error(open.back().at.file, open.back().at.fileLine, open.back().what + " " + why);
  }
  // Whether `n` more bytes of text stay within the bound; else the bound is reported at the
  // construct `what` that would make them (none: the main file).
  bool room(size_t n, const std::string& what, const SrcLine& at) {
    if (n <= kMaxBytes - std::min(bytesSeen, kMaxBytes)) return true;
    if (!what.empty()) open.push_back({what, at});
    stop(at, tooMuchText());
    if (!what.empty()) open.pop_back();
    return false;
  }
  static std::string tooMuchText() {
    return "expands the program past " + std::to_string(kMaxBytes >> 20) + " MiB of text";
  }
  // Counts one line of `n` bytes; false once a bound is passed.
  bool spend(const SrcLine& ln, size_t n) {
    if (stopped) return false;
    linesSeen++;
    bytesSeen += n + 1;
    if (linesSeen > kMaxLines)
      stop(ln, "expands the program past " + std::to_string(kMaxLines) + " lines");
    else if (bytesSeen > kMaxBytes)
      stop(ln, tooMuchText());
    return !stopped;
  }

  // Symbols as far as the constants defined so far know them.
  Lookup constLookup() {
    return [this](const std::string& n, Value& o) {
      auto it = consts.find(Lower(n));
      if (it == consts.end()) return false;
      o = Value{it->second, false, true};
      return true;
    };
  }

  bool eval(const std::string& e, const SrcLine& at, int64_t& v) {
    Value val;
    std::string err;
    Lookup lk = constLookup();
    if (!EvalExpr(e, lk, 0, val, err)) {
      diags.error(at.file, at.fileLine, err);
      return false;
    }
    if (!val.known) {
      diags.error(at.file, at.fileLine, "condition or count must be a constant known here: " + e);
      return false;
    }
    v = val.v;
    return true;
  }

  static std::string Op(const LineParts& p) { return Lower(p.op); }

  // Collects the lines up to the matching end word, counting nested openers.
  bool collect(const std::vector<SrcLine>& lines, size_t& i, const char* open1, const char* open2,
               const char* close, std::vector<SrcLine>& body) {
    int nest = 1;
    const SrcLine start = lines[i];
    for (i++; i < lines.size(); i++) {
      if (!spend(lines[i], lines[i].text.size())) return false;
      LineParts p = SplitLine(lines[i].text);
      std::string op = Op(p);
      std::string lab = Lower(p.label);
      if (op == open1 || (open2 && op == open2) || lab == open1) nest++;
      if (op == close) {
        if (--nest == 0) return true;
      }
      body.push_back(lines[i]);
    }
    diags.error(start.file, start.fileLine, std::string("missing ") + close);
    return false;
  }

  // Opens one construct more, named by `what` and started at `at`; false when that nests
  // too deep. The caller closes it with open.pop_back() either way.
  bool enter(const std::string& what, const SrcLine& at) {
    open.push_back({what, at});
    if (int(open.size()) > kMaxDepth) stop(at, "nests deeper than " + std::to_string(kMaxDepth) + " levels");
    return !stopped;
  }
  // Runs `lines` as the construct `what`.
  void nest(const std::string& what, const SrcLine& at, const std::vector<SrcLine>& lines) {
    if (enter(what, at)) run(lines);
    open.pop_back();
  }

  void run(const std::vector<SrcLine>& lines) {
    // Conditional state: each level is (active, seen-true, else-seen).
    struct Cond {
      bool active, taken, inElse;
    };
    std::vector<Cond> conds;
    auto active = [&]() {
      for (auto& c : conds)
        if (!c.active) return false;
      return true;
    };
    for (size_t i = 0; i < lines.size(); i++) {
      const SrcLine& ln = lines[i];
      if (!spend(ln, ln.text.size())) return;
      LineParts p = SplitLine(ln.text);
      std::string op = Op(p);
      if (op == "if" || op == "ifne" || op == "ifeq") {
        bool on = false;
        if (active()) {
          int64_t v = 0;
          if (eval(p.args, ln, v)) on = op == "ifeq" ? v == 0 : v != 0;
        }
        conds.push_back({on, on, false});
        continue;
      }
      if (op == "else") {
        if (conds.empty() || conds.back().inElse) {
          diags.error(ln.file, ln.fileLine, "else without if");
          continue;
        }
        conds.back().inElse = true;
        conds.back().active = !conds.back().taken;
        continue;
      }
      if (op == "endif" || op == "endc") {
        if (conds.empty())
          diags.error(ln.file, ln.fileLine, "endif without if");
        else
          conds.pop_back();
        continue;
      }
      if (!active()) continue;
      if (op == "macro") {
        std::string name = Lower(!p.label.empty() ? p.label : Trim(p.args));
        Macro m;
        m.file = ln.file;
        m.line = ln.fileLine;
        if (name.empty()) diags.error(ln.file, ln.fileLine, "macro without a name");
        if (!collect(lines, i, "macro", nullptr, "endm", m.body)) return;
        if (macros.count(name)) diags.error(ln.file, ln.fileLine, "macro " + name + " defined twice");
        macros[name] = std::move(m);
        continue;
      }
      if (op == "endm" || op == "endr") {
        diags.error(ln.file, ln.fileLine, op + " without an opener");
        continue;
      }
      if (op == "rept") {
        std::vector<SrcLine> body;
        int64_t n = 0;
        bool ok = eval(p.args, ln, n);
        if (!collect(lines, i, "rept", nullptr, "endr", body)) return;
        if (!ok) continue;
        if (n < 0 || n > 100000) {
          diags.error(ln.file, ln.fileLine, "rept count out of range");
          continue;
        }
        // The lines of each round count; a round of an empty body counts as one.
        if (enter("rept", ln))
          for (int64_t k = 0; k < n && !stopped && (!body.empty() || spend(ln, 0)); k++) run(body);
        open.pop_back();
        if (stopped) return;
        continue;
      }
      if (op == "include") {
        std::string name = Trim(p.args);
        if (name.size() >= 2 && (name[0] == '"' || name[0] == '\''))
          name = name.substr(1, name.size() - 2);
        std::string found = find(name, ln.file);
        if (found.empty()) {
          diags.error(ln.file, ln.fileLine, "cannot find include file " + name);
          continue;
        }
        out.push_back({ln.text, ln.file, ln.fileLine, true});
        file(found, ln, "include " + Trim(p.args));
        if (stopped) return;
        continue;
      }
      auto mit = macros.find(op);
      if (mit != macros.end() && !op.empty()) {
        expand(mit->first, mit->second, p, ln);
        if (stopped) return;
        continue;
      }
      // Constants for later conditions.
      if (!p.label.empty() && (op == "equ" || op == "set" || op == "=")) {
        Value val;
        std::string err;
        Lookup lk = constLookup();
        if (EvalExpr(p.args, lk, 0, val, err) && val.known && !val.reloc)
          consts[Lower(p.label)] = val.v;
      }
      // Blank and comment-only lines are not kept: they would count, and adding or removing
      // one would move the line numbers of everything after it, and so the native code.
      if (p.label.empty() && op.empty() && Trim(p.args).empty()) continue;
      out.push_back(ln);
    }
    if (!conds.empty() && !lines.empty())
      diags.error(lines.back().file, lines.back().fileLine, "missing endif");
  }

  void expand(const std::string& name, const Macro& m, const LineParts& call, const SrcLine& at) {
    std::vector<std::string> args = SplitArgs(call.args);
    std::string id = "_" + std::to_string(++uniq);
    out.push_back({at.text, at.file, at.fileLine, true});
    std::vector<SrcLine> body;
    if (!call.label.empty()) body.push_back({call.label + (call.labelColon ? ":" : ""), at.file, at.fileLine});
    const std::string what = "macro " + name;
    // Arguments can grow a line at every call: the text made here is bounded as it is made.
    size_t made = 0;
    for (const SrcLine& l : m.body) {
      std::string t;
      for (size_t k = 0; k < l.text.size(); k++) {
        if (!room(made + t.size(), what, at)) return;
        char c = l.text[k];
        if (c == '\\' && k + 1 < l.text.size()) {
          char n = l.text[k + 1];
          if (n >= '1' && n <= '9') {
            size_t idx = size_t(n - '1');
            if (idx < args.size()) t += args[idx];
            k++;
            continue;
          }
          if (n == '@') {
            t += id;
            k++;
            continue;
          }
        }
        t += c;
      }
      made += t.size() + 1;
      body.push_back({t, at.file, at.fileLine});
    }
    nest(what, at, body);
  }

  std::string find(const std::string& name, const std::string& from) {
    namespace fs = std::filesystem;
    std::vector<fs::path> tries;
    if (fs::path(name).is_absolute()) tries.push_back(name);
    tries.push_back(fs::path(from).parent_path() / name);
    for (auto& d : incdirs) tries.push_back(fs::path(d) / name);
    for (auto& t : tries)
      if (fs::is_regular_file(t)) return t.string();
    return "";
  }

  // Reads and runs a file; `what` names the include that asks for it (none for the main file).
  void file(const std::string& path, const SrcLine& at, const std::string& what) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
      diags.error(at.file, at.fileLine, "cannot open " + path);
      return;
    }
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && !room(size_t(std::min<uintmax_t>(size, SIZE_MAX)), what, at)) return;
    if (deps) deps->push_back(path);
    std::vector<SrcLine> lines;
    std::string t;
    int n = 0;
    while (std::getline(f, t)) {
      if (!t.empty() && t.back() == '\r') t.pop_back();
      lines.push_back({t, path, ++n});
    }
    if (what.empty())
      run(lines);
    else
      nest(what, at, lines);
  }
};

}  // namespace

std::vector<SrcLine> Preprocess(const std::string& path, const std::vector<std::string>& incdirs,
                                Diagnostics& diags, std::vector<std::string>* deps) {
  Pre p(diags);
  p.incdirs = incdirs;
  p.deps = deps;
  p.file(path, SrcLine{"", path, 0}, "");
  return std::move(p.out);
}

std::vector<SrcLine> PreprocessText(const std::string& text, const std::string& name,
                                    Diagnostics& diags) {
  Pre p(diags);
  p.deps = nullptr;
  std::vector<SrcLine> lines;
  std::istringstream in(text);
  std::string t;
  int n = 0;
  while (std::getline(in, t)) lines.push_back({t, name, ++n});
  p.run(lines);
  return std::move(p.out);
}

}  // namespace xlat
