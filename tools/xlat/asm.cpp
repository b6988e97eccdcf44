// Parsing of statements and operands, layout over several passes (encoding: encode.cpp), and
// the image file.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "expr.h"
#include "isa.h"

namespace xlat {

// Gives lower-case digits with no prefix and no leading zeros, so callers put the $ or 0x in front
// themselves. Zero gives "0".
std::string Hex(uint64_t v) {
  char b[32];
  snprintf(b, sizeof b, "%llx", (unsigned long long)v);
  return b;
}

namespace {

// Numbers the registers in one range: d0-d7 are 0-7 and a0-a7 are 8-15, so a3 gives 11 and sp is
// the same as a7. Bit 3 tells an address register from a data register. r is left alone when the
// text is no register.
bool ParseReg(const std::string& t0, int& r) {
  std::string t = Lower(Trim(t0));
  if (t == "sp") {
    r = 15;
    return true;
  }
  if (t.size() == 2 && (t[0] == 'd' || t[0] == 'a') && t[1] >= '0' && t[1] <= '7') {
    r = (t[0] == 'a' ? 8 : 0) + (t[1] - '0');
    return true;
  }
  return false;
}

// "d0", "d0.w", "a1.l" as an index register.
bool ParseIndex(const std::string& t0, int& r, bool& lng) {
  std::string t = Lower(Trim(t0));
  // An index without a suffix counts as a word.
  lng = false;
  if (t.size() > 2 && t[t.size() - 2] == '.') {
    char s = t.back();
    if (s != 'w' && s != 'l') return false;
    lng = s == 'l';
    t = t.substr(0, t.size() - 2);
  }
  return ParseReg(t, r);
}

// Register list: d0-d7/a0-a6, d0-7, a0/a2.
bool ParseRegList(const std::string& t0, uint16_t& mask) {
  // Bit k of the mask stands for register k in the numbering of ParseReg, so d0-d7/a0-a6 gives
  // 0x7FFF.
  std::string t = Lower(Trim(t0));
  if (t.empty()) return false;
  mask = 0;
  size_t i = 0;
  while (i < t.size()) {
    size_t j = t.find('/', i);
    std::string part = t.substr(i, j == std::string::npos ? std::string::npos : j - i);
    size_t dash = part.find('-');
    int a, b;
    if (dash == std::string::npos) {
      if (!ParseReg(part, a)) return false;
      b = a;
    } else {
      std::string lo = part.substr(0, dash), hi = part.substr(dash + 1);
      if (!ParseReg(lo, a)) return false;
      // A bare digit after the dash takes the bank of the lower register: in a2-5, a is 10 and b
      // is 8 + 5 = 13.
      if (hi.size() == 1 && isdigit((unsigned char)hi[0]))
        b = (a & 8) + (hi[0] - '0');
      else if (!ParseReg(hi, b))
        return false;
      // Ranges must ascend. One may run across the banks: d6-a1 covers 6 to 9.
      if (b < a) return false;
    }
    for (int k = a; k <= b; k++) mask |= uint16_t(1u << k);
    if (j == std::string::npos) break;
    i = j + 1;
  }
  return true;
}

// Parses one operand's shape; expressions stay text until evaluated.
bool ParseOperand(const std::string& t0, Operand& op, std::string& err) {
  std::string t = Trim(t0);
  // The lower-case copy is for matching only. Expressions are cut from t, so that the names in
  // them keep their case.
  std::string lt = Lower(t);
  op = Operand{};
  if (t.empty()) {
    err = "empty operand";
    return false;
  }
  if (t[0] == '#') {
    op.mode = Mode::Imm;
    op.expr = Trim(t.substr(1));
    if (op.expr.empty()) {
      err = "missing immediate value";
      return false;
    }
    return true;
  }
  int r;
  // Registers are tried before expressions, so a symbol named like a register cannot be reached as
  // a plain operand.
  if (ParseReg(t, r)) {
    op.mode = r >= 8 ? Mode::An : Mode::Dn;
    op.reg = r & 7;
    return true;
  }
  if (lt == "ccr") { op.mode = Mode::CCR; return true; }
  if (lt == "sr") { op.mode = Mode::SR; return true; }
  if (lt == "usp") { op.mode = Mode::USP; return true; }
  // A slash or dash can also be arithmetic. In end-4 the part before the dash is no register, so
  // the list parse fails and the text goes on as an expression. A single register never gets here;
  // it was taken above as Dn or An.
  if ((t.find('/') != std::string::npos || t.find('-') != std::string::npos) &&
      ParseRegList(t, op.regmask) && isalpha((unsigned char)t[0])) {
    op.mode = Mode::RegList;
    return true;
  }
  // When the inside is no address register, as in -(size+2), this is a negated expression and
  // falls through to the absolute case.
  if (lt.size() > 3 && lt[0] == '-' && lt[1] == '(' && lt.back() == ')') {
    if (ParseReg(lt.substr(2, lt.size() - 3), r) && r >= 8) {
      op.mode = Mode::PD;
      op.reg = r & 7;
      return true;
    }
  }
  if (lt.size() > 3 && lt[0] == '(' && lt.substr(lt.size() - 2) == ")+") {
    if (ParseReg(lt.substr(1, lt.size() - 3), r) && r >= 8) {
      op.mode = Mode::PI;
      op.reg = r & 7;
      return true;
    }
    err = "bad post-increment operand " + t;
    return false;
  }
  // Absolute with a written size: expr.w / expr.l / (expr).w
  std::string body = t;
  int absSize = 0;
  // In table.w the suffix fixes the size at 2 and body becomes table. A register before the
  // suffix, as in d0.w, does not count as a sized absolute address.
  if (lt.size() > 2 && lt[lt.size() - 2] == '.' && (lt.back() == 'w' || lt.back() == 'l')) {
    std::string inner = t.substr(0, t.size() - 2);
    int dummy;
    bool lng;
    if (!ParseIndex(inner, dummy, lng)) {
      body = inner;
      absSize = lt.back() == 'w' ? 2 : 4;
    }
  }
  // Register-relative forms: disp(An), disp(An,Xi), (disp,An,Xi), disp(pc), (An,Xi)
  if (!absSize && t.back() == ')') {
    // Scans from the right for the bracket that matches the last one, since the displacement may
    // hold brackets of its own: (x+2)*4(a0) splits into the displacement (x+2)*4 and the inside
    // a0.
    int depth = 0;
    size_t open = std::string::npos;
    for (size_t i = t.size(); i-- > 0;) {
      if (t[i] == ')') depth++;
      if (t[i] == '(') {
        if (--depth == 0) {
          open = i;
          break;
        }
      }
    }
    if (open != std::string::npos) {
      std::string inside = t.substr(open + 1, t.size() - open - 2);
      std::string disp = Trim(t.substr(0, open));
      std::vector<std::string> parts = SplitArgs(inside);
      // (disp,An...) form: move the displacement out.
      if (parts.size() >= 2) {
        // For (8,a0,d1.w) the 8 becomes the displacement and a0, d1.w remain, the same as for
        // 8(a0,d1.w). This happens only when nothing stands before the bracket.
        int rr;
        std::string p0 = Lower(parts[0]);
        if (!ParseReg(p0, rr) && p0 != "pc" && disp.empty()) {
          disp = parts[0];
          parts.erase(parts.begin());
        }
      }
      if (!parts.empty()) {
        std::string base = Lower(parts[0]);
        int br = -1;
        bool pc = base == "pc";
        // The base must be pc or an address register. Any other text in the brackets, such as
        // (size+2), leaves the operand an absolute expression.
        if (pc || (ParseReg(base, br) && br >= 8)) {
          if (parts.size() == 1) {
            if (pc) {
              op.mode = Mode::PCD;
            } else if (disp.empty()) {
              op.mode = Mode::AI;
            } else {
              op.mode = Mode::DI;
            }
            // For pc, br is still -1 and reg comes out as 7. The mode, not reg, tells that the
            // base is pc.
            op.reg = br & 7;
            op.expr = disp.empty() ? "0" : disp;
            return true;
          }
          if (parts.size() == 2) {
            int xr;
            bool lng;
            if (!ParseIndex(parts[1], xr, lng)) {
              err = "bad index register " + parts[1];
              return false;
            }
            op.mode = pc ? Mode::PCX : Mode::IX;
            op.reg = br & 7;
            op.xreg = xr;
            op.xlong = lng;
            // instr() evaluates the expression of an indexed operand, so a missing displacement
            // must become a real 0.
            op.expr = disp.empty() ? "0" : disp;
            return true;
          }
          err = "bad operand " + t;
          return false;
        }
      }
    }
  }
  // Without a written size the operand starts as a long address; chooseAbs() may shorten it later.
  // sizeForced keeps it from touching a size the source asked for.
  op.mode = absSize == 2 ? Mode::AbsW : Mode::AbsL;
  op.sizeForced = absSize != 0;
  op.expr = Trim(body);
  if (op.expr.empty()) {
    err = "bad operand " + t;
    return false;
  }
  return true;
}

// Turns source lines into a laid-out program. parse() builds the statements once; onePass() then
// walks them again and again, since the length of an instruction can depend on addresses further
// down. When a pass changes nothing, run() makes a final one that reports the remaining faults and
// fills in the bytes, and joins those into the image.
struct Assembler {
  Program& prog;
  const AsmOptions& opt;
  Diagnostics& diags;
  std::map<std::string, Symbol> prev;  // values of the last pass
  int pass = 0;
  // Set by define(), chooseAbs() and instr() when a value or a length choice differs from the pass
  // before; it calls for another pass.
  bool changed = false;
  // Last label without a leading dot; local names are stored with it in front.
  std::string scope;
  // Address of the statement being laid out. data() moves it for a while and puts it back.
  uint32_t here = 0;

  Assembler(Program& p, const AsmOptions& o, Diagnostics& d) : prog(p), opt(o), diags(d) {}

  // Lines count from 1. parse() pushes exactly one statement for a source line, so statements and
  // lines stay in step.
  const SrcLine& src(const Stmt& st) { return prog.src[size_t(st.line - 1)]; }
  void err(const Stmt& st, const std::string& m) {
    const SrcLine& s = src(st);
    diags.error(s.file, s.fileLine, m);
  }

  // After the label Main, .loop becomes Main.loop, so the same local name can serve under several
  // labels.
  std::string fullName(const std::string& n) {
    if (!n.empty() && n[0] == '.') return scope + n;
    return n;
  }

  // Symbols already defined in this pass come first, then those of the last pass. References
  // backwards thus use fresh addresses, while references forwards use the old ones until the
  // layout settles.
  bool lookup(const std::string& n0, Value& out) {
    std::string n = fullName(n0);
    auto it = prog.symbols.find(n);
    if (it != prog.symbols.end()) {
      out = it->second.val;
      return true;
    }
    auto jt = prev.find(n);
    if (jt != prev.end()) {
      out = jt->second.val;
      out.known = pass > 0 && out.known;
      return true;
    }
    return false;
  }

  // True does not mean that the value is known: before the final pass an unknown value is let
  // through with v.known false, and callers must check it. Faults in the expression itself are
  // reported in pass 0 and in the final pass.
  bool eval(const Stmt& st, const std::string& e, Value& v, bool final) {
    std::string m;
    Lookup lk = [&](const std::string& n, Value& o) { return lookup(n, o); };
    if (!EvalExpr(e, lk, here, v, m)) {
      if (final || pass == 0) err(st, m);
      return false;
    }
    if (final && !v.known) {
      err(st, "undefined symbol in " + e);
      return false;
    }
    return true;
  }

  // A name may be defined again only when both the old and the new definition come from set.
  void define(const Stmt& st, const std::string& name, Value v, bool label, bool isSet) {
    std::string n = fullName(name);
    auto it = prog.symbols.find(n);
    if (it != prog.symbols.end() && !(isSet && it->second.isSet)) {
      err(st, "symbol " + n + " defined twice");
      return;
    }
    auto jt = prev.find(n);
    // Symbols made by set are left out of the comparison. With x set to 1 and later to 2, prev
    // holds 2, so the first set would look like a change in each pass and the layout would never
    // settle.
    if (jt != prev.end() && (jt->second.val.v != v.v || jt->second.val.known != v.known) && !isSet)
      changed = true;
    Symbol s;
    s.name = n;
    s.val = v;
    s.line = st.line;
    s.label = label;
    s.isSet = isSet;
    prog.symbols[n] = s;
  }

  // A line that could not be parsed keeps its label, so that later lines that name it do
  // not report faults of their own.
  void keep(Stmt& st) {
    st.kind = Kind::Empty;
    st.ops.clear();
    st.items.clear();
    prog.stmts.push_back(st);
  }

  // Parses the lines once into statements.
  void parse() {
    prog.stmts.clear();
    for (size_t i = 0; i < prog.src.size(); i++) {
      Stmt st;
      st.line = int(i + 1);
      const SrcLine& sl = prog.src[i];
      if (sl.comment) {
        prog.stmts.push_back(st);
        continue;
      }
      LineParts p = SplitLine(sl.text);
      st.label = p.label;
      std::string op = Lower(p.op);
      std::string base = op, sz;
      size_t dot = op.find('.');
      // A dot in first place does not split the name: move.l gives move and l, but .l stays whole.
      if (dot != std::string::npos && dot > 0) {
        base = op.substr(0, dot);
        sz = op.substr(dot + 1);
      }
      st.mnem = base;
      if (op.empty()) {
        st.kind = Kind::Empty;
        prog.stmts.push_back(st);
        continue;
      }
      if (!sz.empty()) {
        st.sizeWritten = true;
        if (sz == "b") st.size = Size::B;
        else if (sz == "w") st.size = Size::W;
        else if (sz == "l") st.size = Size::L;
        else if (sz == "s") st.size = Size::S;
        else {
          diags.error(sl.file, sl.fileLine, "unknown size ." + sz);
          keep(st);
          continue;
        }
      }
      // Stored as an empty statement with the expression in items[0]. onePass() evaluates it anew
      // in each pass, as it may depend on labels that move.
      if (base == "equ" || base == "set" || base == "=") {
        if (st.label.empty()) diags.error(sl.file, sl.fileLine, base + " without a name");
        st.kind = Kind::Empty;
        st.items = {p.args};
        prog.stmts.push_back(st);
        continue;
      }
      if (base == "dc" || base == "dcb") {
        st.kind = Kind::Data;
        // Without a size, dc and dcb work in words.
        st.dataSize = st.size == Size::B ? 1 : st.size == Size::L ? 4 : 2;
        if (st.size == Size::S) diags.error(sl.file, sl.fileLine, "bad size for " + base);
        st.items = SplitArgs(p.args);
        if (base == "dcb") {
          st.kind = Kind::Space;
          if (st.items.size() != 2) {
            diags.error(sl.file, sl.fileLine, "dcb takes a count and a value");
            keep(st);
            continue;
          }
        } else if (st.items.empty()) {
          diags.error(sl.file, sl.fileLine, base + " without values");
        }
        prog.stmts.push_back(st);
        continue;
      }
      if (base == "ds") {
        st.kind = Kind::Space;
        st.dataSize = st.size == Size::B ? 1 : st.size == Size::L ? 4 : 2;
        // Same form as dcb, a count and a fill value, so ds.l 4 reserves 16 zero bytes.
        st.items = {p.args, "0"};
        prog.stmts.push_back(st);
        continue;
      }
      if (base == "even") {
        st.kind = Kind::Align;
        prog.stmts.push_back(st);
        continue;
      }
      if (base == "org") {
        st.kind = Kind::Org;
        st.items = {p.args};
        prog.stmts.push_back(st);
        continue;
      }
      if (base == "end") {
        st.kind = Kind::Empty;
        prog.stmts.push_back(st);
        continue;
      }
      if (base == "incbin") {
        st.kind = Kind::Incbin;
        std::string n = Trim(p.args);
        if (n.size() >= 2 && (n[0] == '"' || n[0] == '\'')) n = n.substr(1, n.size() - 2);
        namespace fs = std::filesystem;
        // The directory of the source file goes before the include directories, and the first
        // regular file found wins.
        std::vector<fs::path> tries{fs::path(sl.file).parent_path() / n};
        for (auto& d : opt.incdirs) tries.push_back(fs::path(d) / n);
        for (auto& t : tries)
          if (fs::is_regular_file(t)) {
            st.incbinPath = t.string();
            break;
          }
        if (st.incbinPath.empty()) {
          diags.error(sl.file, sl.fileLine, "cannot find incbin file " + n);
          keep(st);
          continue;
        }
        // The size is checked before reading, so that a file too large for the memory is not
        // loaded. When file_size fails it sets ec and ends up in the same error.
        std::error_code ec;
        if (std::filesystem::file_size(st.incbinPath, ec) > opt.memoryEnd || ec) {
          diags.error(sl.file, sl.fileLine, "incbin file " + n + " is larger than the memory");
          keep(st);
          continue;
        }
        std::ifstream f(st.incbinPath, std::ios::binary);
        st.bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        st.len = uint32_t(st.bytes.size());
        prog.stmts.push_back(st);
        continue;
      }
      // An instruction.
      std::string fam;
      int cc = 0;
      std::string mn = base;
      // Conditional mnemonics fold into one family name plus a condition number in st.cc. bra and
      // bsr keep their own names.
      if (CondMnemonic(base, fam, cc) && base != "bra" && base != "bsr") {
        mn = fam;
        st.cc = cc;
      }
      // The name as written is checked here, not the family name it was folded into.
      if (!IsKnownMnemonic(base)) {
        diags.error(sl.file, sl.fileLine, "unknown instruction or directive '" + p.op + "'");
        keep(st);
        continue;
      }
      st.kind = Kind::Instr;
      st.mnem = mn;
      std::vector<std::string> args = SplitArgs(p.args);
      bool bad = false;
      for (auto& a : args) {
        Operand o;
        std::string m;
        if (!ParseOperand(a, o, m)) {
          diags.error(sl.file, sl.fileLine, m);
          bad = true;
          break;
        }
        st.ops.push_back(o);
      }
      if (bad) {
        keep(st);
        continue;
      }
      if (st.ops.size() > 2) {
        diags.error(sl.file, sl.fileLine, "too many operands");
        keep(st);
        continue;
      }
      std::string why;
      // The form is chosen once, from the shapes of the operands, and is kept for all passes.
      // Later only an unsized absolute operand changes its mode, between AbsW and AbsL.
      st.form = FindForm(mn, st.size, st.ops.size() > 0 ? &st.ops[0] : nullptr,
                         st.ops.size() > 1 ? &st.ops[1] : nullptr, int(st.ops.size()), why);
      if (!st.form) {
        // An unsized absolute might fit as a short address; the modes match either way.
        diags.error(sl.file, sl.fileLine, why);
        keep(st);
        continue;
      }
      prog.stmts.push_back(st);
    }
  }

  // Unsized absolute addresses: short when the value is a known constant that fits.
  void chooseAbs(Stmt& st, int k, Operand& o) {
    if (o.sizeForced || (o.mode != Mode::AbsW && o.mode != Mode::AbsL)) return;
    // Branch and dbcc targets and the operand of an hcall keep the mode they were parsed with.
    if (st.form && (st.form->enc == Enc::Bcc || st.form->enc == Enc::Dbcc || st.form->enc == Enc::Hcall))
      return;
    int64_t v = o.val.v;
    // The processor sign-extends a short address, so the low and the high 32K can be reached:
    // $7FFF fits, but $8000 would turn into $FFFF8000. The high range is also accepted as a
    // negative number. Relocatable values stay long.
    bool fitsShort = o.val.known && !o.val.reloc && ((v <= 0x7FFF && v >= -32768) || (v >= 0xFFFF8000LL && v <= 0xFFFFFFFFLL));
    // Once long, an operand stays long in later passes, so that it cannot flip between two layouts
    // for ever. A constant defined below its use is still unknown in pass 0 and therefore keeps
    // the long form.
    if (st.absLong[k] || !fitsShort) {
      if (o.mode != Mode::AbsL) changed = true;
      o.mode = Mode::AbsL;
      st.absLong[k] = true;
    } else {
      o.mode = Mode::AbsW;
    }
  }

  // Lays out all statements once from the origin and returns true when nothing changed. Before the
  // final pass most faults stay silent, because they may come from addresses that have not
  // settled.
  bool onePass(bool final) {
    prog.symbols.clear();
    changed = false;
    scope.clear();
    here = opt.origin;
    // Past the end of the memory nothing more is laid out: the one statement that passed it
    // is the fault, and addresses stay in range.
    bool full = false;
    const std::string memEnd = "the end of the memory at $" + Hex(opt.memoryEnd);
    for (Stmt& st : prog.stmts) {
      const SrcLine& sl = src(st);
      if (!st.label.empty()) {
        // The scope changes before the label is defined. A name given to equ or set opens a new
        // scope too, if it has no leading dot.
        if (st.label[0] != '.') scope = st.label;
        // parse() left equ and set as empty statements, so the source line tells them from a plain
        // label.
        std::string op = Lower(SplitLine(sl.text).op);
        if (op == "equ" || op == "set" || op == "=") {
          Value v;
          if (!eval(st, st.items[0], v, final)) v.known = false;
          define(st, st.label, v, false, op != "equ");
        } else {
          if (st.kind == Kind::Instr && (here & 1)) {
            // instructions are word aligned on a 68000
            if (final) err(st, "instruction at an odd address");
          }
          define(st, st.label, Value{int64_t(here), true, true}, true, false);
        }
      }
      st.addr = here;
      if (full) {
        st.len = 0;
        st.bytes.clear();
        st.relocs.clear();
        continue;
      }
      switch (st.kind) {
        case Kind::Empty: st.len = 0; break;
        // Adds one zero byte at an odd address, none at an even one.
        case Kind::Align: st.len = here & 1; st.bytes.assign(st.len, 0); break;
        case Kind::Org: {
          Value v;
          st.len = 0;
          if (eval(st, st.items[0], v, final) && v.known) {
            // org only moves forwards, and the gap is filled with zeros: from $1000, org $1100
            // adds $100 bytes. An address not yet known adds nothing in this pass.
            if (v.v < int64_t(here)) {
              if (final) err(st, "org $" + Hex(uint64_t(v.v)) + " lies below the current address $" + Hex(here));
            } else if (v.v > int64_t(opt.memoryEnd)) {
              if (final) err(st, "org $" + Hex(uint64_t(v.v)) + " lies beyond " + memEnd);
              full = true;
            } else {
              st.len = uint32_t(v.v - here);
            }
          }
          st.bytes.assign(st.len, 0);
          break;
        }
        // parse() has already set the bytes and the length.
        case Kind::Incbin: break;
        case Kind::Space: {
          Value n, fill;
          st.len = 0;
          if (eval(st, st.items[0], n, final) && n.known) {
            // The count is compared with the room divided by the unit size, as a product could
            // overflow: with 10 bytes left and longs, 2 fit and 3 do not. The min above keeps the
            // subtraction from wrapping when here is past the end.
            if (n.v < 0) {
              if (final) err(st, "count out of range");
            } else if (n.v > int64_t(opt.memoryEnd - std::min(here, opt.memoryEnd)) / st.dataSize) {
              if (final) err(st, "space of " + std::to_string(n.v) + " x " + std::to_string(st.dataSize) + " bytes passes " + memEnd);
              full = true;
            } else {
              st.len = uint32_t(n.v) * uint32_t(st.dataSize);
            }
          }
          // Layout needs only the length, so the fill value is worked out and written in the final
          // pass alone.
          if (final) {
            eval(st, st.items[1], fill, final);
            st.bytes.clear();
            for (uint32_t k = 0; k < st.len / uint32_t(st.dataSize); k++)
              for (int b = st.dataSize - 1; b >= 0; b--) st.bytes.push_back(uint8_t(fill.v >> (8 * b)));
          }
          break;
        }
        case Kind::Data: data(st, final); break;
        case Kind::Instr: instr(st, final); break;
      }
      // The sum is taken in 64 bits, so it cannot wrap past the limit. org and space that overran
      // have set full and given their own message.
      if (!full && uint64_t(here) + st.len > opt.memoryEnd) {
        if (final) err(st, "the program passes " + memEnd);
        full = true;
      }
      // The statement that overran adds no bytes, so here stays within the memory.
      if (full) {
        st.len = 0;
        st.bytes.clear();
        st.relocs.clear();
      }
      here += st.len;
    }
    prog.end = here;
    return !changed;
  }

  // Rebuilds the bytes and the relocations from nothing in each pass, with multi-byte values high
  // byte first.
  void data(Stmt& st, bool final) {
    st.bytes.clear();
    st.relocs.clear();
    for (const std::string& it : st.items) {
      // In single quotes three characters are one character constant, which eval() handles: 'A' is
      // a value and 'AB' a string. Double quotes mark a string at any length.
      if (st.dataSize == 1 && it.size() >= 2 && (it[0] == '"' || (it[0] == '\'' && it.size() > 3))) {
        char q = it[0];
        if (it.back() != q) {
          if (final) err(st, "unterminated string");
          continue;
        }
        for (size_t k = 1; k + 1 < it.size(); k++) {
          // A doubled quote inside a string stands for one quote: "a""b" gives the three bytes a,
          // " and b.
          if (it[k] == q && k + 2 < it.size() && it[k + 1] == q) k++;
          st.bytes.push_back(uint8_t(it[k]));
        }
        continue;
      }
      Value v;
      // Gives eval() the address of this item rather than of the statement's start; it is put back
      // after the loop.
      here = st.addr + uint32_t(st.bytes.size());
      if (!eval(st, it, v, final)) v = Value{};
      // Both signed and unsigned readings are accepted, so a byte may be -128 to 255.
      int64_t lo = st.dataSize == 1 ? -128 : st.dataSize == 2 ? -32768 : -0x80000000LL;
      int64_t hi = st.dataSize == 1 ? 255 : st.dataSize == 2 ? 65535 : 0xFFFFFFFFLL;
      if (final && (v.v < lo || v.v > hi)) err(st, "value out of range: " + it);
      // Only a long can hold a relocated address. The list records where the long stands, not its
      // value.
      if (st.dataSize == 4 && v.reloc) st.relocs.push_back(st.addr + uint32_t(st.bytes.size()));
      for (int b = st.dataSize - 1; b >= 0; b--) st.bytes.push_back(uint8_t(v.v >> (8 * b)));
    }
    here = st.addr;
    st.len = uint32_t(st.bytes.size());
  }

  void instr(Stmt& st, bool final) {
    for (size_t k = 0; k < st.ops.size(); k++) {
      Operand& o = st.ops[k];
      // These modes carry no expression to evaluate.
      if (o.mode == Mode::Dn || o.mode == Mode::An || o.mode == Mode::PI || o.mode == Mode::PD ||
          o.mode == Mode::AI || o.mode == Mode::RegList || o.mode == Mode::CCR ||
          o.mode == Mode::SR || o.mode == Mode::USP) {
        o.val = Value{};
        continue;
      }
      // A failed expression counts as an unknown 0, so chooseAbs() takes the long form for it.
      if (!eval(st, o.expr, o.val, final)) o.val = Value{0, false, false};
      chooseAbs(st, int(k), o);
    }
    // Encoding runs in each pass and may pick another branch form. That can move the code that
    // follows, so another pass is needed.
    bool wasLong = st.branchLong, wasFar = st.branchFar;
    EncodeStmt(st, diags, src(st).file, src(st).fileLine, final);
    if (st.branchLong != wasLong || st.branchFar != wasFar) changed = true;
  }

  bool run() {
    parse();
    // Faults of the layout are reported too, even after parse errors.
    for (pass = 0; pass < 40; pass++) {
      bool stable = onePass(false);
      // Must follow the pass, since onePass() clears prog.symbols at its start and needs these
      // values for forward references.
      prev = prog.symbols;
      // Pass 0 has no earlier values to compare with, so its result does not prove a stable
      // layout.
      if (stable && pass > 0) break;
    }
    // Only errors added by the final pass stop the work here; earlier ones, such as those of
    // parse(), count in the last return.
    size_t before = diags.errors().size();
    onePass(true);
    if (diags.errors().size() != before) return false;
    // Collect the image.
    prog.image.clear();
    prog.relocs.clear();
    for (Stmt& st : prog.stmts) {
      if (st.kind == Kind::Empty) continue;
      // A statement with content must start where the image ends. A length that disagrees with the
      // bytes would shift all that follows, and shows up here at the next such statement.
      if (st.addr - prog.origin != prog.image.size()) {
        err(st, "internal layout error");
        return false;
      }
      prog.image.insert(prog.image.end(), st.bytes.begin(), st.bytes.end());
      prog.relocs.insert(prog.relocs.end(), st.relocs.begin(), st.relocs.end());
    }
    return !diags.failed();
  }
};

}  // namespace

bool Assemble(Program& prog, const AsmOptions& opt, Diagnostics& diags) {
  // Set before run(), which subtracts the origin when it checks the image.
  prog.origin = opt.origin;
  Assembler a(prog, opt, diags);
  return a.run();
}

// Writes a header of 2 + 4 + 20 + 2 = 28 bytes, the image and the relocation list, with numbers
// high byte first. The list takes 28 as the address of the first text byte, so it fits a program
// laid out from that origin. An empty result means that an error was reported.
std::vector<uint8_t> BuildImageFile(const Program& prog, Diagnostics& diags) {
  std::vector<uint8_t> f;
  auto w16 = [&](uint32_t v) {
    f.push_back(uint8_t(v >> 8));
    f.push_back(uint8_t(v));
  };
  auto w32 = [&](uint32_t v) {
    w16(v >> 16);
    w16(v);
  };
  uint32_t text = uint32_t(prog.image.size());
  w16(0x601A);
  w32(text);
  for (int i = 0; i < 5; i++) w32(0);  // data, bss, symbols, reserved, flags
  w16(0);                              // relocation flag: the list follows
  f.insert(f.end(), prog.image.begin(), prog.image.end());
  // Relocation list: offset of the first fix-up from the text start, then steps.
  std::vector<uint32_t> r = prog.relocs;
  // The steps are unsigned distances between neighbours, so the addresses must ascend.
  std::sort(r.begin(), r.end());
  if (r.empty()) {
    w32(0);
  } else {
    if (r[0] == 28) {
      // Its offset would read as 0, the mark of an empty list.
      std::string file;
      int line = 0;
      for (const Stmt& st : prog.stmts)
        if (std::find(st.relocs.begin(), st.relocs.end(), 28u) != st.relocs.end()) {
          file = prog.src[size_t(st.line - 1)].file;
          line = prog.src[size_t(st.line - 1)].fileLine;
          break;
        }
      diags.error(file, line, "a relocated long cannot stand at the first byte of the text");
      return {};
    }
    w32(r[0] - 28);
    for (size_t i = 1; i < r.size(); i++) {
      uint32_t d = r[i] - r[i - 1];
      // A byte of 1 means 254 further without a fix-up: a distance of 600 is written as 1, 1, 92.
      // The loop runs only above 255, so the rest is at least 2 and is not mistaken for this mark
      // or for the closing 0.
      while (d > 255) {
        f.push_back(1);
        d -= 254;
      }
      f.push_back(uint8_t(d));
    }
    f.push_back(0);
  }
  // Pads the file to an even length.
  if (f.size() & 1) f.push_back(0);
  return f;
}

}  // namespace xlat
