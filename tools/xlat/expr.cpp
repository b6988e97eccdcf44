/*
 * Cuts source lines into fields and evaluates the expressions found in operands. SplitLine
 * separates label, operation and operand text, and SplitArgs then cuts operand text at its
 * top-level commas. EvalExpr runs a recursive-descent Parser over one expression: expr starts at
 * the loosest binding level, level climbs to primary for each operand, and apply folds each
 * operator into the left value. The parser's methods share one read position and one error text,
 * and a false return unwinds the whole parse. Beside its number, a Value carries whether it is
 * relocatable and whether its symbols were all known.
 */
#include "expr.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace xlat {

// The casts to unsigned char are needed: isspace is undefined for the negative values that bytes
// above 0x7F take where char is signed. On a blank string the first loop stops at b, so the result
// is empty.
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && isspace((unsigned char)s[a])) a++;
  while (b > a && isspace((unsigned char)s[b - 1])) b--;
  return s.substr(a, b - a);
}

std::string Lower(std::string s) {
  for (auto& c : s) c = char(tolower((unsigned char)c));
  return s;
}

// Quotes are tested before parentheses, so a comma or parenthesis inside a string neither splits
// nor changes the depth. "4(a0,d1),d2" gives "4(a0,d1)" and "d2", because the first comma is met
// at depth 1. Quotes stay in the pieces for the expression parser.
std::vector<std::string> SplitArgs(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  int depth = 0;
  char quote = 0;
  for (size_t i = 0; i < s.size(); i++) {
    char c = s[i];
    if (quote) {
      cur += c;
      if (c == quote) {
        if (i + 1 < s.size() && s[i + 1] == quote) {  // doubled quote inside a string
          cur += s[++i];
        } else {
          quote = 0;
        }
      }
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      cur += c;
    } else if (c == '(') {
      depth++;
      cur += c;
    } else if (c == ')') {
      depth--;
      cur += c;
    } else if (c == ',' && depth == 0) {
      out.push_back(Trim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  // Blank text gives no arguments at all, but once a comma has been seen the last piece counts
  // even when empty: "a," gives "a" and "".
  if (!Trim(cur).empty() || !out.empty()) out.push_back(Trim(cur));
  return out;
}

LineParts SplitLine(const std::string& raw) {
  LineParts p;
  // Remove the comment: ';' outside quotes, or a line starting with '*'.
  std::string line;
  // A doubled quote inside a string closes and reopens it at once, so a ';' further on in the
  // string is still kept without a special case here.
  char quote = 0;
  for (size_t i = 0; i < raw.size(); i++) {
    char c = raw[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      // an apostrophe right after an identifier character is not a quote (e.g. none here)
      quote = c;
    } else if (c == ';') {
      break;
    }
    line += c;
  }
  if (!line.empty() && line[0] == '*') return p;
  size_t i = 0;
  // Text in the first column is a label, with or without a colon. "loop: move.w d0,d1 ; x" gives
  // label "loop", op "move.w" and args "d0,d1"; the scan stops at the colon, so "loop:nop" splits
  // too.
  if (!line.empty() && !isspace((unsigned char)line[0])) {
    while (i < line.size() && !isspace((unsigned char)line[i]) && line[i] != ':') i++;
    p.label = line.substr(0, i);
    if (i < line.size() && line[i] == ':') {
      p.labelColon = true;
      i++;
    }
  }
  while (i < line.size() && isspace((unsigned char)line[i])) i++;
  size_t s = i;
  while (i < line.size() && !isspace((unsigned char)line[i])) i++;
  std::string op = line.substr(s, i - s);
  // An indented "name:" is a label too.
  if (p.label.empty() && !op.empty() && op.back() == ':') {
    p.label = op.substr(0, op.size() - 1);
    p.labelColon = true;
    while (i < line.size() && isspace((unsigned char)line[i])) i++;
    s = i;
    while (i < line.size() && !isspace((unsigned char)line[i])) i++;
    op = line.substr(s, i - s);
  }
  p.op = op;
  p.args = Trim(line.substr(i));
  return p;
}

namespace {

struct Parser {
  // Both the text and the lookup are held by reference, so they must outlive the parser; EvalExpr
  // keeps it on its own stack for that reason.
  const std::string& s;
  size_t pos = 0;
  const Lookup& lookup;
  int64_t here;
  std::string err;

  Parser(const std::string& t, const Lookup& l, int64_t h) : s(t), lookup(l), here(h) {}

  void ws() {
    while (pos < s.size() && isspace((unsigned char)s[pos])) pos++;
  }
  bool eat(const char* tok) {
    ws();
    size_t n = strlen(tok);
    if (s.compare(pos, n, tok) == 0) {
      pos += n;
      return true;
    }
    return false;
  }
  bool peek(const char* tok) {
    ws();
    return s.compare(pos, strlen(tok), tok) == 0;
  }
  // Returns false so that callers can write "return fail(...)". The first message is kept, as it
  // is the one nearest the cause.
  bool fail(const std::string& m) {
    if (err.empty()) err = m;
    return false;
  }

  static Value combine(const Value& a, const Value& b, int64_t v, bool reloc) {
    Value r;
    r.v = v;
    r.reloc = reloc;
    // One unknown operand makes the result unknown, and this spreads up to the final value.
    r.known = a.known && b.known;
    return r;
  }

  // A parenthesis or a unary operator nests one level deeper; each level costs stack, so
  // the depth is bounded far beyond what a program writes.
  static constexpr int kMaxNesting = 256;
  int nesting = 0;

  bool primary(Value& out) {
    ws();
    if (pos >= s.size()) return fail("missing operand in expression");
    char c = s[pos];
    // These prefixes bind tighter than any binary operator, because unary goes straight back to
    // primary: "-2+3" is (-2)+3 = 1. The level is given back before the result is tested, so the
    // count stays balanced on failure as well.
    if (c == '(' || c == '-' || c == '+' || c == '~' || c == '!') {
      if (nesting == kMaxNesting)
        return fail("expression nested deeper than " + std::to_string(kMaxNesting) + " levels");
      nesting++;
      pos++;
      bool ok = c == '(' ? expr(out) && (eat(")") || fail("missing ')' in expression")) : unary(out);
      nesting--;
      if (!ok) return false;
      if (c == '-') {
        // Negating INT64_MIN has no 64-bit result and would be undefined in C++. It is an error
        // for a known value and becomes 0 for an unknown one.
        if (out.v == INT64_MIN && out.known) return overflow();
        out.v = out.v == INT64_MIN ? 0 : -out.v;
        out.reloc = false;
      } else if (c == '~') {
        out.v = ~out.v;
        out.reloc = false;
      } else if (c == '!') {
        out.v = !out.v;
        out.reloc = false;
      }
      return true;
    }
    // '*' and '%' have two meanings, told apart by position alone: here an operand is expected, so
    // they are the address and the binary prefix, while prec reads them after an operand as
    // multiply and remainder.
    if (c == '*') {  // the current address
      pos++;
      out = Value{here, true, true};
      return true;
    }
    if (c == '$') {
      pos++;
      return number(out, 16, pos - 1);
    }
    if (c == '%') {
      pos++;
      return number(out, 2, pos - 1);
    }
    if (c == '@') {
      pos++;
      return number(out, 8, pos - 1);
    }
    if (c == '0' && pos + 1 < s.size() && (s[pos + 1] == 'x' || s[pos + 1] == 'X')) {
      pos += 2;
      return number(out, 16, pos - 2);
    }
    if (isdigit((unsigned char)c)) return number(out, 10, pos);
    if (c == '\'' || c == '"') {
      char q = c;
      pos++;
      int64_t v = 0;
      int n = 0;
      while (pos < s.size() && s[pos] != q) {
        // Characters are packed with the first one highest: 'AB' gives 0x41 << 8 | 0x42 = 0x4142.
        v = (v << 8) | (unsigned char)s[pos++];
        n++;
      }
      if (pos >= s.size()) return fail("unterminated character constant");
      pos++;
      if (n == 0 || n > 4) return fail("character constant of 1 to 4 characters expected");
      out = Value{v, false, true};
      return true;
    }
    if (isalpha((unsigned char)c) || c == '_' || c == '.') {
      size_t b = pos;
      while (pos < s.size() && (isalnum((unsigned char)s[pos]) || s[pos] == '_' || s[pos] == '.'))
        pos++;
      std::string name = s.substr(b, pos - b);
      Value v;
      if (!lookup(name, v)) {
        // An undefined symbol is not a syntax error: parsing goes on with 0, and the caller must
        // check known before using the number.
        out = Value{0, false, false};
        return true;
      }
      out = v;
      return true;
    }
    return fail(std::string("unexpected '") + c + "' in expression");
  }

  // A long text is cut in a message, which stays one readable line.
  static std::string Cut(const std::string& t) { return t.size() <= 48 ? t : t.substr(0, 45) + "..."; }
  bool overflow() { return fail("64-bit overflow in " + Cut(s)); }

  // The digits from pos in `base`; `start` is where the literal begins, with its prefix.
  bool number(Value& out, int base, size_t start) {
    size_t b = pos;
    int64_t v = 0;
    bool big = false;
    while (pos < s.size()) {
      char c = char(tolower((unsigned char)s[pos]));
      int d;
      if (c >= '0' && c <= '9')
        d = c - '0';
      else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
      else if (c == '_')
        { pos++; continue; }
      else
        break;
      // A digit too large for the base ends the loop, and the alphanumeric test below then rejects
      // the literal: "%102" stops at the 2 and is malformed, not 2 followed by something else.
      if (d >= base) break;
      // Once big is set the arithmetic is skipped, but the remaining digits are still read so that
      // the message can show the whole literal.
      big = big || __builtin_mul_overflow(v, base, &v) || __builtin_add_overflow(v, d, &v);
      pos++;
    }
    if (pos == b) return fail("malformed number");
    if (pos < s.size() && (isalnum((unsigned char)s[pos]))) return fail("malformed number");
    if (big) return fail("number does not fit in 64 bits: " + Cut(s.substr(start, pos - start)));
    out = Value{v, false, true};
    return true;
  }

  bool unary(Value& out) { return primary(out); }

  // Precedence climbing over the binary operators, C order.
  int prec(std::string& op) {
    ws();
    // Two-character operators come before their one-character prefixes; otherwise "<<" would be
    // read as "<". The operator is only looked at here, and level moves past it.
    static const char* ops[] = {"||", "&&", "<<", ">>", "<=", ">=", "==", "!=", "|", "^", "&",
                                "<",  ">",  "+",  "-",  "*",  "/",  "%"};
    for (const char* o : ops) {
      if (s.compare(pos, strlen(o), o) == 0) {
        op = o;
        if (op == "||") return 1;
        if (op == "&&") return 2;
        if (op == "|") return 3;
        if (op == "^") return 4;
        if (op == "&") return 5;
        if (op == "==" || op == "!=") return 6;
        if (op == "<" || op == ">" || op == "<=" || op == ">=") return 7;
        if (op == "<<" || op == ">>") return 8;
        if (op == "+" || op == "-") return 9;
        return 10;
      }
    }
    return 0;
  }

  // A result that does not fit in 64 bits is an error; with a symbol not yet defined the
  // operands are stand-ins, and the result is only a stand-in too.
  bool apply(const std::string& op, Value& lhs, const Value& rhs) {
    int64_t a = lhs.v, b = rhs.v;
    int64_t r = 0;
    bool reloc = false;
    bool over = false;
    // An address plus a number is still an address, and an address minus an address is a plain
    // distance. The sum of two addresses is not relocatable, nor is the result of the operators
    // further down.
    if (op == "+") {
      over = __builtin_add_overflow(a, b, &r);
      reloc = lhs.reloc != rhs.reloc;
    } else if (op == "-") {
      over = __builtin_sub_overflow(a, b, &r);
      reloc = lhs.reloc && !rhs.reloc;
    } else if (op == "*") over = __builtin_mul_overflow(a, b, &r);
    else if (op == "/" || op == "%") {
      // A zero divisor may only be the 0 that replaces an undefined symbol, so it is an error just
      // when both sides are known.
      if (b == 0) {
        if (lhs.known && rhs.known) return fail("division by zero in expression");
        r = 0;
      } else if (a == INT64_MIN && b == -1) {
        over = true;  // the quotient is 2^63; the remainder is defined through it
        r = 0;
      } else {
        r = op == "/" ? a / b : a % b;
      }
    } else if (op == "<<") r = (b < 0 || b >= 64) ? 0 : int64_t(uint64_t(a) << b);
    else if (op == ">>") r = (b < 0 || b >= 64) ? 0 : a >> b;
    else if (op == "&") r = a & b;
    else if (op == "|") r = a | b;
    else if (op == "^") r = a ^ b;
    else if (op == "&&") r = a && b;
    else if (op == "||") r = a || b;
    else if (op == "==") r = a == b;
    else if (op == "!=") r = a != b;
    else if (op == "<") r = a < b;
    else if (op == ">") r = a > b;
    else if (op == "<=") r = a <= b;
    else if (op == ">=") r = a >= b;
    // Both sides have been evaluated by now, even for && and ||, so "0 && 1/0" still fails with
    // the division error.
    if (over && lhs.known && rhs.known) return overflow();
    lhs = combine(lhs, rhs, r, reloc);
    return true;
  }

  // One precedence level a call, lowest first.
  bool level(Value& out, int L) {
    if (L > 10) return primary(out);
    if (!level(out, L + 1)) return false;
    for (;;) {
      std::string op;
      size_t save = pos;
      int p = prec(op);
      if (p != L) {
        pos = save;
        return true;
      }
      pos += op.size();
      Value rhs;
      // The right side is read one level tighter, which makes operators group to the left: in
      // "10-4-3" it takes only 4, giving 6, and the loop then takes 3, giving 3. In "1+2*3" it
      // takes all of 2*3 = 6, giving 7.
      if (!level(rhs, L + 1)) return false;
      if (!apply(op, out, rhs)) return false;
    }
  }

  bool expr(Value& out) { return level(out, 1); }
};

}  // namespace

// The whole text must be used up; anything left over is an error. On failure out may already hold
// a partial value, so only a true return makes it usable, and err is written only on failure.
bool EvalExpr(const std::string& text, const Lookup& lookup, int64_t here, Value& out,
              std::string& err) {
  Parser p(text, lookup, here);
  if (!p.expr(out)) {
    err = p.err;
    return false;
  }
  p.ws();
  if (p.pos != text.size()) {
    err = "unexpected '" + text.substr(p.pos) + "' after expression";
    return false;
  }
  return true;
}

}  // namespace xlat
