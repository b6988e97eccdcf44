/*
 * Compiles line-based text describing bodies and areas into assembler source and a text table.
 * Compile runs a Compiler over the sources in order: each line is split into tokens, handed to the
 * body or area statements, checked, and stored in a shared Content. Finish then makes the checks
 * that need the whole input, computes the curve and counts what each list holds. The writers at
 * the end turn the finished Content into text and check nothing themselves, so they rely on a
 * Compile that returned true. Order matters in the sources too: classes come before lists, and
 * parents before their children.
 */
#include "body_source.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

namespace bodyc {

// Indexed in step with kHandlerLabels: a class stores the position of its handler's name here, and
// BodiesAssembly uses the same position to pick the label. A new handler needs an entry at the
// same place in both arrays. Position 0 means no handler and is written as a plain 0.
const char* const kHandlerNames[] = {"none", "TemperatureBand", "Cold",    "Warm",
                                     "Hot",  "Massless",        "ChanceOneInFour", "ChanceOneInTwo"};
const char* const kHandlerLabels[] = {"",
                                      "TemperatureBandHandler",
                                      "ColdBodyHandler",
                                      "WarmBodyHandler",
                                      "HotBodyHandler",
                                      "MasslessBodyHandler",
                                      "ChanceConversionHandler",
                                      "ChanceConversionOnce"};

namespace {

// For a quoted string, text still includes both quote characters, so a quoted "none" never equals
// the bare word none. Code that wants the characters inside must go through Unquote.
struct Token {
  std::string text;
  bool quoted = false;
};

// A line's tokens: words and numbers split at blanks, quoted strings kept whole (quotes
// included in raw), a '#' outside quotes ending the line.
bool Tokenise(const std::string& line, std::vector<Token>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      i++;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      // There is no escape character: the next quote ends the string, so a text cannot contain
      // one. A '#' inside the quotes is kept, because the search jumps straight to the closing
      // quote.
      const size_t end = line.find('"', i + 1);
      if (end == std::string::npos) {
        error = "a string without its closing quote";
        return false;
      }
      out.push_back({line.substr(i, end - i + 1), true});
      i = end + 1;
    } else {
      size_t end = i;
      // A word also stops at a quote or '#', so neither needs a blank before it: abc"d" gives the
      // two tokens abc and "d".
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' &&
             line[end] != '#' && line[end] != '"')
        end++;
      out.push_back({line.substr(i, end - i), false});
      i = end;
    }
  }
  return true;
}

// An integer: decimal, $hex or 0xhex, '_' between digits, a leading '-'.
bool ParseInteger(const std::string& s, int64_t& v) {
  // The underscores are dropped before anything is parsed, so 1_000 and 1000 read alike and the
  // prefix tests below see only the sign, the prefix and the digits.
  std::string t;
  for (char c : s)
    if (c != '_') t += c;
  bool neg = false;
  size_t i = 0;
  if (i < t.size() && t[i] == '-') neg = true, i++;
  int base = 10;
  if (t.compare(i, 1, "$") == 0) base = 16, i++;
  else if (t.compare(i, 2, "0x") == 0 || t.compare(i, 2, "0X") == 0) base = 16, i += 2;
  // A lone '-', '$' or '0x' has no digits left here and is refused instead of reading as 0.
  if (i >= t.size()) return false;
  uint64_t x = 0;
  for (; i < t.size(); i++) {
    int d;
    const char c = t[i];
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    x = x * uint64_t(base) + uint64_t(d);
    // The bound is 36 bits, which keeps the next multiplication far from overflowing 64 bits while
    // still letting through values a little too large for a 32-bit field. 4294967296 therefore
    // parses, and the caller's range check can report it as not fitting its field.
    if (x > 0xFFFFFFFFFull) return false;
  }
  v = neg ? -int64_t(x) : int64_t(x);
  return true;
}

// The whole token must be consumed, so 1.5x fails. The isfinite test refuses the words inf and
// nan, which strtod accepts, and numbers too large for a double.
bool ParseDecimal(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end && *end == 0 && std::isfinite(v);
}

// Accepted names are pasted into assembler labels such as mdlNAME and BodyListNAME, so only
// letters, digits and '_' may pass. The casts to uint8_t matter because isalpha and isalnum are
// undefined for negative char values.
bool IsIdentifier(const std::string& s) {
  if (s.empty() || !(std::isalpha(uint8_t(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(uint8_t(c)) || c == '_')) return false;
  return true;
}

// Needs a token that Tokenise marked as quoted, which guarantees the two quote characters; on a
// shorter string the length would wrap around.
std::string Unquote(const std::string& raw) { return raw.substr(1, raw.size() - 2); }

// Holds the state of one compilation. Statement methods return false after setting error_, and Run
// passes that message on and stops at the first one. Whatever was stored before the error stays in
// out_, so its contents mean something only after success.
class Compiler {
 public:
  Compiler(const ModelIds& models, Content& out) : models_(models), out_(out) {}

  bool Run(const std::vector<Source>& sources, std::string& error) {
    for (const Source& s : sources) {
      path_ = s.path;
      // The path's ending alone decides which statements a source may use: .areas selects
      // AreaLine, and any other ending selects BodyLine.
      const bool areas = s.path.size() >= 6 && s.path.compare(s.path.size() - 6, 6, ".areas") == 0;
      std::istringstream in(s.text);
      std::string line;
      line_ = 0;
      while (std::getline(in, line)) {
        line_++;
        std::vector<Token> t;
        std::string e;
        if (!Tokenise(line, t, e)) return Fail(e, error);
        if (t.empty()) continue;
        if (!(areas ? AreaLine(t) : BodyLine(t))) {
          error = error_;
          return false;
        }
      }
      if (!areas) out_.haveBodies = true;
      else out_.haveAreas = true;
      // A list, an area record or a continued text cannot run on into the next source; each one
      // has to open its own. The classes, kinds, lists and areas gathered so far do carry over,
      // which is why Finish runs once, after the last source.
      currentList_ = -1;
      currentArea_ = -1;
      pendingText_ = nullptr;
    }
    if (!Finish()) {
      error = error_;
      return false;
    }
    return true;
  }

 private:
  const ModelIds& models_;
  Content& out_;
  std::string path_, error_;
  int line_ = 0;
  // These are positions and not pointers, because the vectors they refer to grow and may move
  // their elements. -1 means nothing is open.
  int currentList_ = -1, currentArea_ = -1;
  // Points at a text inside an element of out_.areas, so it must be cleared before another area is
  // appended. AreaLine does so ahead of its push_back.
  std::string* pendingText_ = nullptr;
  // Extra names for class codes, filled by KindLine. ClassCode looks here after the class table.
  std::map<std::string, int> kinds_;

  bool Fail(const std::string& what, std::string& error) {
    error = path_ + ":" + std::to_string(line_) + ": " + what;
    return false;
  }
  // Returns false so that a statement can report and leave in one step with return Error(...).
  bool Error(const std::string& what) { return Fail(what, error_); }
  // For Finish, whose findings often concern an earlier line than the last one read.
  bool ErrorAt(const std::string& path, int line, const std::string& what) {
    error_ = path + ":" + std::to_string(line) + ": " + what;
    return false;
  }

  // key value pairs from token i on.
  bool Pairs(const std::vector<Token>& t, size_t i, std::map<std::string, Token>& kv) {
    // Values may be quoted or not; the caller decides which it accepts. A repeated field is an
    // error, so that one of two values is not silently lost.
    for (; i < t.size(); i += 2) {
      if (t[i].quoted) return Error("expected a field name, not a string");
      if (i + 1 >= t.size()) return Error("'" + t[i].text + "' without a value");
      if (kv.count(t[i].text)) return Error("'" + t[i].text + "' given twice");
      kv[t[i].text] = t[i + 1];
    }
    return true;
  }
  // Reads one numeric field into 64 bits and checks it against lo and hi there, so that the
  // caller's cast to a narrower type cannot cut anything off. A missing field either fails or
  // yields the fallback, which is 0 unless the caller passes another.
  bool Integer(const std::map<std::string, Token>& kv, const std::string& key, int64_t lo, int64_t hi,
               int64_t& v, bool required, int64_t fallback = 0) {
    auto it = kv.find(key);
    if (it == kv.end()) {
      if (required) return Error("'" + key + "' is missing");
      v = fallback;
      return true;
    }
    if (it->second.quoted || !ParseInteger(it->second.text, v))
      return Error("'" + key + "' needs a number, not '" + it->second.text + "'");
    if (v < lo || v > hi)
      return Error(key + " " + it->second.text + " does not fit its field (" + std::to_string(lo) + " to " +
                   std::to_string(hi) + ")");
    return true;
  }
  bool Model(const std::map<std::string, Token>& kv, std::string& model) {
    auto it = kv.find("model");
    if (it == kv.end()) return Error("'model' is missing");
    // none leaves the model empty, and the writers turn an empty model into a 0 word.
    if (it->second.text == "none") {
      model.clear();
      return true;
    }
    if (!IsIdentifier(it->second.text)) return Error("'" + it->second.text + "' is no model name");
    // With an empty model table the existence check is skipped and only the form of the name is
    // checked, so a misspelt model then passes through as an mdl symbol.
    if (!models_.empty() && !models_.count(it->second.text))
      return Error("no model is named '" + it->second.text + "'");
    model = it->second.text;
    return true;
  }
  static bool Known(const std::map<std::string, Token>& kv, const std::set<std::string>& allowed,
                    std::string& bad) {
    for (const auto& [k, v] : kv)
      if (!allowed.count(k)) {
        bad = k;
        return false;
      }
    return true;
  }
  bool OnlyKnown(const std::map<std::string, Token>& kv, const std::set<std::string>& allowed) {
    std::string bad;
    if (!Known(kv, allowed, bad)) return Error("no field '" + bad + "' here");
    return true;
  }

  // ---- The bodies' sources.
  bool BodyLine(const std::vector<Token>& t) {
    const std::string& w = t[0].text;
    if (t[0].quoted) return Error("a line starts with a statement, not a string");
    if (w == "class") return ClassLine(t);
    if (w == "kind") return KindLine(t);
    if (w == "curve") return CurveLine(t);
    if (w == "placement") return PlacementLine(t);
    if (w == "template") return TemplateLine(t);
    if (w == "list") return ListLine(t);
    if (w == "body") return BodyOfList(t);
    if (w == "end") {
      // Only a body line needs an open list. A new list statement may follow directly without an
      // end, as ListLine simply moves currentList_ to the new list.
      if (currentList_ < 0) return Error("'end' outside a list");
      currentList_ = -1;
      return true;
    }
    return Error("unknown statement '" + w + "'");
  }

  // Class lines must come in table order, since each mass bound has to exceed the one before. The
  // class is appended only after every field has passed, so the table never holds a half-read
  // entry.
  bool ClassLine(const std::vector<Token>& t) {
    if (t.size() < 2 || !IsIdentifier(t[1].text)) return Error("expected 'class NAME ...'");
    std::map<std::string, Token> kv;
    if (!Pairs(t, 2, kv)) return false;
    if (!OnlyKnown(kv, {"code", "model", "below", "children", "kelvin", "heat", "handler"})) return false;
    BodyClass c;
    c.name = t[1].text;
    c.line = line_;
    for (const BodyClass& o : out_.classes)
      if (o.name == c.name) return Error("a second class '" + c.name + "'");
    if (kinds_.count(c.name)) return Error("a second class or kind '" + c.name + "'");
    if (out_.classes.size() >= size_t(kClassCount)) return Error("more than 23 classes");
    int64_t v;
    if (!Integer(kv, "code", 0, 255, v, true)) return false;
    if (v & 1) return Error("class code " + std::to_string(v) + " is odd: the map shows the codes by twos");
    if (v < 2 || v >= kFirstPortClass)
      return Error("class code " + std::to_string(v) + " is no body's (2 to 62: 0 is a pair's centre, 64 up ports)");
    c.code = int(v);
    if (!Model(kv, c.model)) return false;
    auto below = kv.find("below");
    if (below == kv.end()) return Error("'below' is missing");
    if (below->second.text == "max") {
      // The largest 32-bit value stands for no upper bound. Because bounds must strictly rise, no
      // class can follow one with this bound, and Finish requires the last class to have it.
      c.below = 0xFFFFFFFFu;
    } else {
      if (!Integer(kv, "below", 1, 0xFFFFFFFFll, v, true)) return false;
      c.below = uint32_t(v);
    }
    if (!out_.classes.empty() && c.below <= out_.classes.back().below)
      return Error("class " + c.name + "'s mass bound does not rise above the class before it");
    if (!Integer(kv, "children", 0, 0xFFFF, v, true)) return false;
    c.childSlot = int(v);
    if (!Integer(kv, "kelvin", 0, 32767, v, true)) return false;
    c.kelvin = int(v);
    if (!Integer(kv, "heat", 0, 0xFFFFFFFFll, v, true)) return false;
    c.heat = uint32_t(v);
    auto h = kv.find("handler");
    if (h == kv.end()) return Error("'handler' is missing");
    // Stays -1 when no name matches, which tells an unknown handler from none, whose position is
    // 0.
    c.handler = -1;
    for (int i = 0; i < kHandlerCount; i++)
      if (h->second.text == kHandlerNames[i]) c.handler = i;
    if (c.handler < 0) return Error("no handler '" + h->second.text + "'");
    out_.classes.push_back(c);
    return true;
  }

  // A name for a class code no class of the table has: the handlers' kinds and the ports.
  bool KindLine(const std::vector<Token>& t) {
    int64_t v;
    if (t.size() != 4 || !IsIdentifier(t[1].text) || t[2].text != "code" || !ParseInteger(t[3].text, v) || v < 0 ||
        v > 127)
      return Error("expected 'kind NAME code N' (N 0 to 127)");
    // The call is made only for its flag: a name that already resolves to a code must not be given
    // a second meaning.
    bool known;
    ClassCode(t[1].text, known);
    if (known) return Error("a second class or kind '" + t[1].text + "'");
    kinds_[t[1].text] = int(v);
    return true;
  }

  bool CurveLine(const std::vector<Token>& t) {
    if (out_.curveLine) return Error("a second curve");
    double p;
    if (t.size() != 3 || t[1].text != "power" || !ParseDecimal(t[2].text, p))
      return Error("expected 'curve power P'");
    if (p <= 0 || p > 8) return Error("the curve's power must lie above 0 and up to 8");
    out_.curvePower = p;
    // The line number doubles as the mark that a curve was given. Lines count from 1, so 0 can
    // mean no curve, both in the test above and in Finish.
    out_.curveLine = line_;
    return true;
  }

  bool PlacementLine(const std::vector<Token>& t) {
    int64_t tilt, phase;
    if (t.size() != 3 || !ParseInteger(t[1].text, tilt) || !ParseInteger(t[2].text, phase))
      return Error("expected 'placement TILT PHASE'");
    if (tilt < 0 || tilt > 0xFFFF || phase < 0 || phase > 0xFFFF) return Error("an angle is a word (0 to 65535)");
    if (out_.placements.size() >= size_t(kPlacements)) return Error("more than 16 placements");
    out_.placements.push_back({int(tilt), int(phase)});
    return true;
  }

  // Builds the complete 64-byte image of a template at once, while a list body is kept as fields
  // until BodiesAssembly writes it. The names in labels are also the keys by which BodiesAssembly
  // fetches the records, so the two sets must agree.
  bool TemplateLine(const std::vector<Token>& t) {
    static const std::set<std::string> labels = {"TemplateBodyRecord", "SizedTemplateRecord0",
                                                 "SizedTemplateRecord1", "SizedTemplateRecord2"};
    if (t.size() < 2 || !labels.count(t[1].text))
      return Error("expected 'template TemplateBodyRecord' or 'template SizedTemplateRecord0' to 2");
    if (out_.templates.count(t[1].text)) return Error("a second " + t[1].text);
    std::map<std::string, Token> kv;
    if (!Pairs(t, 2, kv)) return false;
    if (!OnlyKnown(kv, {"class", "model", "radius", "period", "kelvin", "spin", "level", "axis", "phase", "tilt",
                        "heat", "extra"}))
      return false;
    int64_t v;
    ListBody b;
    auto cl = kv.find("class");
    if (cl == kv.end()) return Error("'class' is missing");
    bool known;
    b.code = ClassCode(cl->second.text, known);
    if (!known) return Error("no class '" + cl->second.text + "'");
    // The class may be given as a name or a number, so the range is checked on the resolved code.
    // The surface port's code, one past the top of this range, is refused as well.
    if (b.code < kFirstPortClass || b.code >= kSurfacePortClass)
      return Error("a template body is an orbital port: class 64 to 69, not " + std::to_string(b.code));
    if (!Model(kv, b.model)) return false;
    if (!Integer(kv, "radius", 0, 0xFFFFFFFFll, v, false)) return false;
    b.radius = uint32_t(v);
    if (!Integer(kv, "kelvin", 0, 32767, v, true)) return false;
    b.kelvin = int(v);
    if (!Integer(kv, "spin", 0, 3, v, true)) return false;
    b.spin = int(v);
    if (!Integer(kv, "level", 0, 127, v, true)) return false;
    b.level = int(v);
    if (!Integer(kv, "axis", 0, 0xFFFF, v, false)) return false;
    b.axis = int(v);
    if (!Integer(kv, "phase", 0, 0xFFFF, v, false)) return false;
    b.phase = int(v);
    if (!Integer(kv, "tilt", 0, 0xFFFF, v, false)) return false;
    b.tilt = int(v);
    if (!Integer(kv, "extra", 0, 0xFFFF, v, false)) return false;
    b.extra = int(v);
    if (!Integer(kv, "heat", 0, 0xFFFFFFFFll, v, false)) return false;
    uint32_t heat = uint32_t(v);
    double days = 0;
    auto p = kv.find("period");
    // The period is stored in units of 1/1350 day and has to fit 32 bits before it is made into a
    // pair, which allows about 3181457 days.
    if (p != kv.end() && (!ParseDecimal(p->second.text, days) || days < 0 || days * 1350 > 4294967295.0))
      return Error("'period' needs a number of days the period pair can hold");
    // ElementBytes lays out the fields shared with list bodies, but writes mass and radius in list
    // form, as plain longs. The steps below must come after it because they overwrite those bytes
    // and add the period and heat.
    Record r = ElementBytes(b, b.level);
    // A template is a BodyRecord image: its pairs are made here.
    uint16_t m;
    int16_t e;
    NormalisedPair(b.radius, 25, m, e);
    if (b.radius == 0) m = 0, e = 0;  // a zero radius is the long 0
    r[14] = uint8_t(m >> 8), r[15] = uint8_t(m), r[16] = uint8_t(uint16_t(e) >> 8), r[17] = uint8_t(e);
    // For a period of 1 day the value is 1350. Its top bit is bit 10, so the exponent is 10 + 1 +
    // 6 = 17 and the mantissa is 1350 x 16 = 21600.
    NormalisedPair(uint32_t(std::lround(days * 1350)), 6, m, e);
    if (days == 0) m = 0, e = 0;
    r[20] = uint8_t(m >> 8), r[21] = uint8_t(m), r[22] = uint8_t(uint16_t(e) >> 8), r[23] = uint8_t(e);
    for (int i = 0; i < 4; i++) r[24 + i] = uint8_t(heat >> (24 - 8 * i));
    r[0] = 0, r[1] = 0, r[2] = 0, r[3] = 57;  // a template's mass: (0, 57), as the routines write it
    out_.templates[t[1].text] = {r, b.model};
    return true;
  }

  bool ListLine(const std::vector<Token>& t) {
    if (t.size() < 3 || !IsIdentifier(t[1].text)) return Error("expected 'list NAME id N' or 'list NAME default'");
    // Bodies name their classes, and IsStar compares neighbouring mass bounds, so a list read
    // against a partial table could give its bodies wrong levels.
    if (out_.classes.size() != size_t(kClassCount))
      return Error("the lists name the classes: the 23 classes come first (give their source first)");
    BodyList l;
    l.name = t[1].text;
    l.line = line_;
    for (const BodyList& o : out_.lists)
      if (o.name == l.name) return Error("a second list '" + l.name + "'");
    if (t[2].text == "default" && t.size() == 3) {
      for (const BodyList& o : out_.lists)
        if (o.isDefault) return Error("a second default list");
      l.isDefault = true;
    } else {
      int64_t v;
      if (t.size() != 4 || t[2].text != "id" || !ParseInteger(t[3].text, v) || v < 0 || v > 0xFFFFFFFFll)
        return Error("expected 'list NAME id N' or 'list NAME default'");
      if (v == 0) return Error("a list's id cannot be 0: it would end the index");
      // The default list is passed over because it has no id of its own and gets no entry in the
      // index.
      for (const BodyList& o : out_.lists)
        if (!o.isDefault && o.id == uint32_t(v)) return Error("the id of list " + o.name + " used twice");
      l.id = uint32_t(v);
    }
    out_.lists.push_back(l);
    currentList_ = int(out_.lists.size()) - 1;
    return true;
  }

  // A star's class: one of the table's whose masses all lie from a star's mass up.
  bool IsStar(int code) const {
    // A class covers masses from the bound of the class before it, so that bound is its lowest
    // mass. The first class has none before it and is never a star's. Codes from kinds or plain
    // numbers that are not in the table give false.
    for (size_t i = 1; i < out_.classes.size(); i++)
      if (out_.classes[i].code == code && out_.classes[i - 1].below >= kStarMass) return true;
    return false;
  }

  // Tries the class names, then the kinds, then a plain number from 0 to 127. Failure returns 0,
  // which is also a valid code, so callers have to test ok and not the result.
  int ClassCode(const std::string& s, bool& ok) {
    ok = true;
    for (const BodyClass& c : out_.classes)
      if (c.name == s) return c.code;
    auto k = kinds_.find(s);
    if (k != kinds_.end()) return k->second;
    int64_t v;
    if (ParseInteger(s, v) && v >= 0 && v <= 127) return int(v);
    ok = false;
    return 0;
  }

  // Reads one body into the open list. Its place in the list is its identity: parents are stored
  // as positions, so bodies must never be reordered after this point.
  bool BodyOfList(const std::vector<Token>& t) {
    if (currentList_ < 0) return Error("a body outside a list");
    BodyList& l = out_.lists[size_t(currentList_)];
    if (t.size() < 2 || !t[1].quoted) return Error("expected 'body \"NAME\" ...'");
    ListBody b;
    b.name = Unquote(t[1].text);
    b.line = line_;
    if (b.name.empty()) return Error("a body needs a name");
    if (b.name.size() > size_t(kNameCharacters))
      return Error("the name \"" + b.name + "\" has " + std::to_string(b.name.size()) +
                   " characters: objectName holds 19");
    for (unsigned char c : b.name)
      if (c < 32 || c > 126 || c == '{') return Error("the name \"" + b.name + "\" holds a character no name shows");
    // Parents are looked up by name within the list, so a duplicate name would make that lookup
    // ambiguous. The same name in another list is allowed.
    for (const ListBody& o : l.bodies)
      if (o.name == b.name) return Error("a second body \"" + b.name + "\" in list " + l.name);
    if (l.bodies.size() >= size_t(kListRecords))
      return Error("list " + l.name + " has more than 61 bodies: the buffer holds 61");
    std::map<std::string, Token> kv;
    if (!Pairs(t, 2, kv)) return false;
    if (!OnlyKnown(kv, {"parent", "class", "model", "mass", "radius", "phase", "tilt", "kelvin", "seed", "spin",
                        "axis", "extra"}))
      return false;
    auto p = kv.find("parent");
    if (p != kv.end()) {
      if (!p->second.quoted) return Error("a parent is named by its name in quotes");
      const std::string pn = Unquote(p->second.text);
      // The position is stored counting from 1, so that 0 can mean no parent. Only bodies already
      // in the list are searched, and the new one is not there yet, so a body cannot be its own
      // ancestor and every parent precedes its children.
      for (size_t i = 0; i < l.bodies.size(); i++)
        if (l.bodies[i].name == pn) b.parent = int(i) + 1;
      if (!b.parent) {
        if (pn == b.name) return Error("\"" + pn + "\" cannot be its own parent");
        return Error("the parent \"" + pn + "\" does not come before its child \"" + b.name + "\"");
      }
    }
    auto c = kv.find("class");
    if (c == kv.end()) return Error("'class' is missing");
    bool ok;
    b.code = ClassCode(c->second.text, ok);
    if (!ok) return Error("no class '" + c->second.text + "'");
    if (b.code == kSurfacePortClass && !b.parent)
      return Error("\"" + b.name + "\" is a surface port (class 70) without a parent to stand on");
    if (!Model(kv, b.model)) return false;
    if (b.model.empty()) return Error("a body of a list needs a model");
    int64_t v;
    // The element holds the mass plus 1 in a long (a surface port's record holds the pair).
    if (!Integer(kv, "mass", 0, b.code == kSurfacePortClass ? 0xFFFFFFFFll : 0xFFFFFFFEll, v, true)) return false;
    b.mass = uint32_t(v);
    // The radius is compulsory only for a body that has a parent and is not a surface port;
    // otherwise it defaults to 0.
    if (!Integer(kv, "radius", 0, 0xFFFFFFFFll, v, b.parent != 0 && b.code != kSurfacePortClass)) return false;
    b.radius = uint32_t(v);
    if (!Integer(kv, "phase", 0, 0xFFFF, v, false)) return false;
    b.phase = int(v);
    if (!Integer(kv, "tilt", 0, 0xFFFF, v, false)) return false;
    b.tilt = int(v);
    if (!Integer(kv, "axis", 0, 0xFFFF, v, false)) return false;
    b.axis = int(v);
    if (!Integer(kv, "extra", 0, 0xFFFF, v, false)) return false;
    b.extra = int(v);
    if (!Integer(kv, "kelvin", 0, 32767, v, true)) return false;
    b.kelvin = int(v);
    if (!Integer(kv, "spin", 0, 3, v, false)) return false;
    b.spin = int(v);
    // A seed not given is the name's own (FNV-1a of its characters), so it stays with it.
    uint32_t h = 2166136261u;
    // The 32-bit arithmetic is meant to wrap. A body named a would get $E40C292C. Renaming a body
    // without an explicit seed changes its seed, and equal names in two lists share one.
    for (unsigned char ch : b.name) h = (h ^ ch) * 16777619u;
    if (!Integer(kv, "seed", 0, 0xFFFFFFFFll, v, false, h)) return false;
    b.seed = uint32_t(v);
    // The level: a star's satellites start again at 0, as the generator counts them.
    if (b.parent) {
      // A planet about a star gets level 0, its moon 1, and a port about that moon 2. The
      // reference points into l.bodies, so it must not be used after the push_back below.
      const ListBody& pb = l.bodies[size_t(b.parent - 1)];
      b.level = IsStar(pb.code) ? 0 : pb.level + 1;
      if (b.level > 127) return Error("\"" + b.name + "\" lies deeper than the level bits count");
    }
    l.bodies.push_back(b);
    return true;
  }

  // ---- The areas' sources.
  bool AreaLine(const std::vector<Token>& t) {
    // A line that starts with a string extends the text before it: the old closing quote and the
    // new opening quote are dropped and the rest is joined. "one " followed by "two" becomes "one
    // two"; no blank is added, so the source must supply it.
    if (t[0].quoted) {
      if (!pendingText_) return Error("a string with nothing to continue");
      *pendingText_ = pendingText_->substr(0, pendingText_->size() - 1) + t[0].text.substr(1);
      return t.size() == 1 || Error("a continued text takes one string");
    }
    // Any other statement ends the text, so a string can continue only the short, the long or the
    // string before it. Blank and comment lines between them do no harm, as Run skips them.
    pendingText_ = nullptr;
    const std::string& w = t[0].text;
    if (w == "zone" || w == "area") {
      AreaRecord a;
      a.line = line_;
      a.shortPath = path_;
      int64_t v;
      if (w == "zone") {
        if (t.size() != 2 || !ParseInteger(t[1].text, v) || v < 0 || v >= kZones)
          return Error("expected 'zone N' (0 to 6)");
        a.zone = int(v);
        // A zone has no name in the source, but the writers build its text labels from the name,
        // so one is made: zone 3 becomes Zone3.
        a.name = "Zone" + std::to_string(v);
        for (const AreaRecord& o : out_.areas)
          if (o.zone == a.zone) return Error("zone " + std::to_string(v) + " given twice");
      } else {
        if (t.size() != 4 || !IsIdentifier(t[1].text) || t[2].text != "key" || !ParseInteger(t[3].text, v) ||
            v < 0 || v > 0xFFFFFFFFll)
          return Error("expected 'area NAME key N'");
        if (v == 0) return Error("the key 0 ends the keyed table: no record can have it");
        a.name = t[1].text;
        a.key = uint32_t(v);
        for (const AreaRecord& o : out_.areas) {
          // Only keyed records are compared here, because a zone's record is found by its number
          // and not by a key.
          if (o.zone < 0 && o.key == a.key) return Error("the key of area " + o.name + " used twice");
          if (o.name == a.name) return Error("a second area " + a.name);
        }
      }
      out_.areas.push_back(a);
      currentArea_ = int(out_.areas.size()) - 1;
      return true;
    }
    if (currentArea_ < 0) return Error("a field outside a record (zone N or area NAME key N first)");
    AreaRecord& a = out_.areas[size_t(currentArea_)];
    // Flags add up over as many items lines as the source likes. This loop stops an excess at
    // once; Finish catches a shortage.
    if (w == "items") {
      for (size_t i = 1; i < t.size(); i++) {
        int flags;
        if (!ItemFlags(t[i].text, flags)) return false;
        if (a.items.size() >= size_t(kItemKinds)) return Error("more than 31 item flags");
        a.items.push_back(uint8_t(flags));
      }
      return true;
    }
    if (w == "short" || w == "long") {
      if (t.size() != 2 || !t[1].quoted) return Error("expected '" + w + " \"TEXT\"'");
      std::string& text = w == "short" ? a.shortText : a.longText;
      // The stored text includes its quotes, so even an empty string has two characters, and an
      // empty member reliably means that none was given yet.
      if (!text.empty()) return Error("a second " + w + " text");
      text = t[1].text;
      (w == "short" ? a.shortLine : a.longLine) = line_;
      pendingText_ = &text;
      return true;
    }
    std::map<std::string, Token> kv;
    // Here the whole line is pairs, with no leading statement word, so several fields may share a
    // line. A field may also return on a later line of the same record, and the later value then
    // replaces the earlier one.
    if (!Pairs(t, 0, kv)) return false;
    if (!OnlyKnown(kv, {"level", "development", "supply0", "enforcement", "supply1", "further", "type", "region",
                        "trade", "powers"}))
      return false;
    int64_t v;
    // The bounds follow the space in the written record: type has six bits and region the two
    // above them in the same byte, while the others have a byte each. A field that is not given
    // keeps the record's default.
    struct F {
      const char* key;
      int lo, hi;
      int* field;
    } fields[] = {{"level", 0, 9, &a.level},          {"development", 0, 255, &a.development},
                  {"supply0", 0, 255, &a.supply0},    {"enforcement", 0, 255, &a.enforcement},
                  {"supply1", 0, 255, &a.supply1},    {"further", 0, 255, &a.further},
                  {"type", 0, 63, &a.type},           {"region", 0, 2, &a.region},
                  {"trade", 0, 7, &a.trade}};
    for (const F& f : fields)
      if (kv.count(f.key)) {
        if (!Integer(kv, f.key, f.lo, f.hi, v, true)) return false;
        *f.field = int(v);
      }
    auto p = kv.find("powers");
    if (p != kv.end()) {
      // "powers L/H": the first power's presence and the second's, 0 to 15 each.
      const size_t slash = p->second.text.find('/');
      int64_t lo, hi;
      if (slash == std::string::npos || !ParseInteger(p->second.text.substr(0, slash), lo) ||
          !ParseInteger(p->second.text.substr(slash + 1), hi))
        return Error("expected 'powers FIRST/SECOND'");
      if (lo < 0 || lo > 15 || hi < 0 || hi > 15) return Error("a power's presence is a nibble (0 to 15)");
      a.powerFirst = int(lo), a.powerSecond = int(hi);
    }
    return true;
  }

  // An item's flags: a factor 0 to 7, then 's' (the swing turned) and 'u' (unlawful), or a
  // byte as a number.
  bool ItemFlags(const std::string& s, int& flags) {
    int64_t v;
    // A hexadecimal prefix marks a whole byte. Without one, the first digit is the factor, so a
    // plain 12 is not read as twelve but refused at its second character.
    if (s[0] == '$' || (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))) {
      if (!ParseInteger(s, v) || v < 0 || v > 255) return Error("item flags '" + s + "' are no byte");
      flags = int(v);
    } else {
      if (s[0] < '0' || s[0] > '7') return Error("an item's factor is 0 to 7, not '" + s + "'");
      // 3su becomes 3 + 8 + 128 = 139, which could equally be written $8B.
      flags = s[0] - '0';
      for (size_t i = 1; i < s.size(); i++) {
        if (s[i] == 's' && !(flags & 8)) flags |= 8;
        else if (s[i] == 'u' && !(flags & 128)) flags |= 128;
        else return Error("item flags '" + s + "': after the factor only 's' and 'u', once each");
      }
    }
    // Only the hexadecimal form can get here with these bits set, as the letters reach no further
    // than bits 3 and 7.
    if (flags & 0x70)
      return Error("item flags '" + s + "' set bits 4 to 6: only the factor (0-2), the swing (3) and unlawful (7)");
    return true;
  }

  // Makes the checks that are possible only once everything is read, and fills in what is derived
  // from the whole: the curve and the counts of each list. The body and area halves apply only if
  // a source of that sort was given, so either can be compiled alone.
  bool Finish() {
    if (out_.haveBodies) {
      if (out_.classes.size() != size_t(kClassCount))
        return ErrorAt(path_, line_, "the class table needs 23 classes, not " + std::to_string(out_.classes.size()));
      if (out_.classes.back().below != 0xFFFFFFFFu)
        return ErrorAt(path_, out_.classes.back().line, "the last class takes every mass above: 'below max'");
      if (!out_.curveLine) return ErrorAt(path_, line_, "no curve");
      out_.curve.resize(kCurveWords);
      // With a power of 1, word 127 is floor(65535 x 128 / 256) = 32767. Word 255 is 65535 for any
      // power.
      for (int k = 0; k < kCurveWords; k++)
        out_.curve[size_t(k)] = uint16_t(std::floor(65535.0 * std::pow((k + 1) / 256.0, out_.curvePower)));
      for (int k = 1; k < kCurveWords; k++)
        if (out_.curve[size_t(k)] < out_.curve[size_t(k) - 1])
          return ErrorAt(path_, out_.curveLine, "the curve falls at word " + std::to_string(k));
      if (out_.placements.size() != size_t(kPlacements))
        return ErrorAt(path_, line_, "16 placements are needed, not " + std::to_string(out_.placements.size()));
      for (const char* l : {"TemplateBodyRecord", "SizedTemplateRecord0", "SizedTemplateRecord1", "SizedTemplateRecord2"})
        if (!out_.templates.count(l)) return ErrorAt(path_, line_, std::string("no ") + l);
      // ListLine already refuses a second default, so this count is there to catch a missing one.
      int defaults = 0;
      for (BodyList& l : out_.lists) {
        defaults += l.isDefault;
        if (l.bodies.empty()) return ErrorAt(path_, l.line, "list " + l.name + " has no body");
        for (const ListBody& b : l.bodies) {
          // Each body is counted by its sort. Ports are counted apart, and code 0 is not counted
          // at all. Stars are tested before the levels so that they do not enter the level counts,
          // and bodies at level 2 or deeper show up only in classified.
          if (b.code >= kFirstPortClass) l.ports++, l.orbitalPorts += b.code != kSurfacePortClass;
          else if (b.code != 0) {
            l.classified++;
            if (IsStar(b.code)) l.stars++;
            else if (b.level == 0) l.levelZero++;
            else if (b.level == 1) l.levelOne++;
          }
        }
        if (l.ports > kMaxTemplates)
          return ErrorAt(path_, l.line, "list " + l.name + " has more than 18 ports: the port records hold 18");
      }
      if (defaults != 1) return ErrorAt(path_, line_, "one list must be the default ('list NAME default')");
    }
    if (out_.haveAreas) {
      for (const AreaRecord& a : out_.areas) {
        const std::string what = a.zone >= 0 ? "zone " + std::to_string(a.zone) : "area " + a.name;
        if (a.items.size() != size_t(kItemKinds))
          return ErrorAt(a.shortPath, a.line, what + " has " + std::to_string(a.items.size()) + " item flags, not 31");
        // The two quotes are part of the stored text, so three characters is the shortest text
        // that says anything.
        if (a.shortText.size() < 3 || a.longText.size() < 3)
          return ErrorAt(a.shortPath, a.line, what + " needs a short and a long description");
      }
      // AreaLine has refused repeated zones, so finding each number here means there is exactly
      // one record for each, which lets AreasAssembly write them as a table without gaps.
      for (int z = 0; z < kZones; z++) {
        bool found = false;
        for (const AreaRecord& a : out_.areas) found |= a.zone == z;
        if (!found) return ErrorAt(path_, line_, "no record for zone " + std::to_string(z));
      }
    }
    return true;
  }
};

// The digit count is a minimum, filled with zeros: Hex(10, 4) gives $000A. A 32-bit value needs at
// most eight digits, which the buffer holds for the widths used here.
std::string Hex(uint32_t v, int digits) {
  char b[16];
  std::snprintf(b, sizeof b, "$%0*X", digits, v);
  return b;
}

// Writes the bytes from from up to but not including to, 16 a line. An empty range writes nothing.
void Bytes(std::ostringstream& o, const Record& r, size_t from, size_t to) {
  for (size_t i = from; i < to; i += 16) {
    o << "        dc.b    ";
    for (size_t j = i; j < to && j < i + 16; j++) o << (j > i ? "," : "") << Hex(r[j], 2);
    o << "\n";
  }
}

// A record's bytes, the model word as its symbol.
void RecordLines(std::ostringstream& o, const Record& r, const std::string& model) {
  // Bytes 12 and 13 are left out and replaced by the model word, so 12 + 2 + 50 bytes keep the
  // record at 64. Writing a symbol leaves the model's number to the assembler.
  Bytes(o, r, 0, 12);
  o << "        dc.w    " << (model.empty() ? "0" : "mdl" + model) << "\n";
  Bytes(o, r, 14, 64);
}

}  // namespace

ModelIds ReadModelIds(const std::string& text) {
  ModelIds ids;
  std::istringstream in(text);
  std::string name, equ;
  int n;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    // Takes only lines of the form mdlNAME equ N with a decimal number and silently passes over
    // the rest. The prefix is cut off because the sources, and so the lookup in Model, use the
    // bare name.
    if (l >> name >> equ >> n && equ == "equ" && name.compare(0, 3, "mdl") == 0) ids[name.substr(3)] = n;
  }
  return ids;
}

// Splits x into a 15-bit mantissa with its top bit set and a power of two, so that x is about
// mantissa / 32768 x 2^(exponent - bias). For x = 5 the top bit is bit 2, giving mantissa 20480
// and exponent 3 + bias: 0.625 x 8 = 5. Bits below the fifteenth are cut off, not rounded.
void NormalisedPair(uint32_t x, int bias, uint16_t& mantissa, int16_t& exponent) {
  if (x == 0) {
    mantissa = 0;
    exponent = int16_t(bias - 7);
    return;
  }
  int p = 31;
  while (!(x >> p)) p--;
  mantissa = uint16_t((uint32_t(x << (31 - p))) >> 17);
  exponent = int16_t(p + 1 + bias);
}

// Lays out one body as 64 bytes, high byte first. Bytes not written stay 0, among them the place
// of the period and heat, which TemplateLine fills in for its own records.
Record ElementBytes(const ListBody& b, int levelFlags) {
  Record r(64, 0);
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; i++) r[size_t(at + i)] = uint8_t(v >> (24 - 8 * i));
  };
  auto put16 = [&](int at, int v) {
    r[size_t(at)] = uint8_t(uint32_t(v) >> 8);
    r[size_t(at + 1)] = uint8_t(v);
  };
  if (b.code == kSurfacePortClass) {
    // Copied whole into the list: a BodyRecord already, its pairs made here.
    uint16_t m;
    int16_t e;
    NormalisedPair(b.mass, 63, m, e);
    put16(0, m);
    put16(2, e);
    // A zero radius leaves both words 0 instead of taking the pair that NormalisedPair gives for
    // zero, whose exponent is not 0.
    if (b.radius) {
      NormalisedPair(b.radius, 25, m, e);
      put16(14, m);
      put16(16, e);
    }
  } else {
    // A zero long ends a list, so the first long of a record must never be 0. Adding 1 makes sure
    // of that even for mass 0, and the limit in BodyOfList keeps the sum from wrapping. A surface
    // port of mass 0 is covered by its exponent, 63 - 7 = 56.
    put32(0, b.mass + 1);
    put32(14, b.radius);
  }
  put32(4, b.seed);
  // Counts from 1 within the list, with 0 for no parent.
  put16(8, b.parent);
  put16(10, b.code);
  put16(12, 0);  // the model, written as its symbol
  put16(18, b.phase);
  put16(28, b.extra);
  put16(30, b.tilt);
  put16(32, b.kelvin);
  // At most 23 characters are copied, into bytes 34 to 56, so byte 57 stays 0 and the name is
  // always followed by a zero.
  for (size_t i = 0; i < b.name.size() && i < 23; i++) r[34 + i] = uint8_t(b.name[i]);
  r[58] = uint8_t(b.spin);
  r[59] = uint8_t(levelFlags);
  put16(62, b.axis);
  return r;
}

// Adds to out without clearing it, so it expects an empty Content. After false, error holds the
// message and out may be partly filled.
bool Compile(const std::vector<Source>& sources, const ModelIds& models, Content& out, std::string& error) {
  Compiler c(models, out);
  return c.Run(sources, error);
}

// Writes the body half as assembler text. It needs a Content that passed Finish with body sources:
// the curve is indexed and the templates are fetched without a check, and at() throws if one is
// absent.
std::string BodiesAssembly(const Content& c) {
  std::ostringstream o;
  o << "; Written by bodyc from the body sources (docs/bodies.md): the class table, the body\n"
       "; curve, the template records and the predefined body lists.\n\n";
  o << "BodyClassCount          equ     " << kClassCount << "\n\n";
  o << "        even\nBodyClassTable:\n";
  // Writes one field of all classes under its own label. The table is a set of parallel columns,
  // and each runs through the classes in the same order, so one index finds a class in all of
  // them.
  auto column = [&](const char* label, const char* size, auto value) {
    o << label << ":\n";
    for (const BodyClass& k : c.classes) o << "        dc." << size << "    " << value(k) << "\t; " << k.name << "\n";
  };
  column("BodyClassCodes", "w", [](const BodyClass& k) { return std::to_string(k.code); });
  column("BodyClassModels", "w", [](const BodyClass& k) { return k.model.empty() ? std::string("0") : "mdl" + k.model; });
  column("BodyClassThresholds", "l", [](const BodyClass& k) { return Hex(k.below, 8); });
  column("BodyClassChildSlots", "w", [](const BodyClass& k) { return Hex(uint32_t(k.childSlot), 4); });
  column("BodyClassTemperatures", "w", [](const BodyClass& k) { return std::to_string(k.kelvin); });
  column("BodyClassHeats", "l", [](const BodyClass& k) { return std::to_string(k.heat); });
  column("BodyClassHandlers", "w", [](const BodyClass& k) {
    // The handler is stored as a word-sized distance from a common base label, and 0 is kept for
    // no handler.
    return k.handler ? std::string(kHandlerLabels[k.handler]) + "-BodyClassHandlerBase" : std::string("0");
  });
  o << "BodyClassTableEnd:\n\n";
  o << "; BodyCurveTable[k] = floor(65535 x ((k + 1) / 256)^" << c.curvePower << ").\nBodyCurveTable:\n";
  for (int k = 0; k < kCurveWords; k += 8) {
    o << "        dc.w    ";
    for (int j = k; j < k + 8; j++) o << (j > k ? "," : "") << c.curve[size_t(j)];
    o << "\n";
  }
  o << "\nTemplatePlacementTable:\t\t\t; orbitTilt, orbitPhase\n";
  for (const auto& [tilt, phase] : c.placements) o << "        dc.w    " << tilt << "," << phase << "\n";
  for (const char* l : {"TemplateBodyRecord", "SizedTemplateRecords", "SizedTemplateRecord0", "SizedTemplateRecord1",
                        "SizedTemplateRecord2"}) {
    o << "\n" << l << ":\n";
    // This label gets no data of its own, so it marks the same address as SizedTemplateRecord0 and
    // names the three sized records as one run. The order of the loop is therefore part of the
    // result.
    if (std::string(l) == "SizedTemplateRecords") continue;
    const auto& [r, model] = c.templates.at(l);
    RecordLines(o, r, model);
  }
  o << "\n";
  for (const BodyList& l : c.lists)
    if (!l.isDefault) o << "BodyListId" << l.name << "\tequ     " << Hex(l.id, 8) << "\n";
  o << "\n; The predefined lists: (id, offset from the index) pairs, then a zero long.\n        even\nPredefinedListIndex:\n";
  // Each offset is the distance from the index itself, so the table holds no absolute addresses.
  // The zero long written after it ends the search, which is why ListLine refuses the id 0.
  for (const BodyList& l : c.lists)
    if (!l.isDefault) o << "        dc.l    " << Hex(l.id, 8) << ",BodyList" << l.name << "-PredefinedListIndex\n";
  o << "        dc.l    0\n";
  for (const BodyList& l : c.lists) {
    o << "\n; " << l.name << (l.isDefault ? " (the default)" : "") << ": " << l.bodies.size() << " bodies.\n";
    // The default list carries two labels for one address, its own name and this fixed one,
    // because it does not appear in the index.
    if (l.isDefault) o << "DefaultBodyList:\n";
    o << "BodyList" << l.name << ":\n";
    for (size_t i = 0; i < l.bodies.size(); i++) {
      const ListBody& b = l.bodies[i];
      o << "; " << i + 1 << " " << b.name << (b.parent ? ", about " + l.bodies[size_t(b.parent - 1)].name : "") << "\n";
      RecordLines(o, ElementBytes(b, b.level), b.model);
    }
    o << "        dc.l    0\t\t\t; the end: classified, stars, level 0 and 1 names; ports, orbital ports\n";
    // The counts come from Finish. Their order here must match the order named in the line above.
    o << "        dc.b    " << l.classified << "," << l.stars << "," << l.levelZero << "," << l.levelOne << "," << l.ports
      << "," << l.orbitalPorts << "\n";
  }
  o << "        even\n";
  return o.str();
}

std::string AreasAssembly(const Content& c) {
  std::ostringstream o;
  o << "; Written by bodyc from the area sources (docs/bodies.md): the seven zone records, then the\n"
       "; keyed records ended by a zero key. 48 bytes a record.\n\n        even\nAreaZoneRecords:\n";
  // The pieces add up to 48 bytes: 4 for the key, 8 for the fields, 31 item flags, 1 for the
  // powers and 4 for the text words. The powers byte also brings the odd number of flags back to
  // an even address for those words.
  auto record = [&](const AreaRecord& a) {
    o << "; " << (a.zone >= 0 ? "zone " + std::to_string(a.zone) : a.name) << "\n";
    o << "        dc.l    " << Hex(a.key, 8) << "\n";
    // Type and region share a byte: type 5 with region 2 is written as 5 + 128 = 133. The powers
    // below are packed the same way by nibbles, so 3 and 5 become 3 + 80 = 83.
    o << "        dc.b    " << a.level << "," << a.development << "," << a.supply0 << "," << a.enforcement << ","
      << a.supply1 << "," << a.further << "," << (a.type | a.region << 6) << "," << a.trade << "\n";
    Record items(a.items.begin(), a.items.end());
    Bytes(o, items, 0, items.size());
    o << "        dc.b    " << (a.powerFirst | a.powerSecond << 4) << "\n";
    o << "        dc.w    txtArea" << a.name << "Short,txtArea" << a.name << "Long\n";
  };
  // Zones are written by number whatever their order in the sources, so the record of zone N lies
  // 48 x N bytes in. The keyed records below carry their key and keep the source order.
  for (int z = 0; z < kZones; z++)
    for (const AreaRecord& a : c.areas)
      if (a.zone == z) record(a);
  o << "AreaKeyedRecords:\n";
  for (const AreaRecord& a : c.areas)
    if (a.zone < 0) record(a);
  o << "        dc.l    0\t\t\t; the end of the keyed table\n";
  return o.str();
}

// Writes the descriptions under names that match the labels in AreasAssembly without their txt
// prefix, so a change to the naming has to be made in both. The texts go out as stored, with their
// quotes.
std::string AreaTexts(const Content& c) {
  std::ostringstream o;
  o << "# Written by bodyc from the area sources: the areas' descriptions, module 6's texts.\n\ntable module 6\n";
  for (int pass = 0; pass < 2; pass++)
    for (const AreaRecord& a : c.areas) {
      // The first pass takes the zones and the second the keyed records, each in source order.
      if ((a.zone >= 0) != (pass == 0)) continue;
      o << "# " << a.shortPath << ":" << a.shortLine << "\n";
      o << "Area" << a.name << "Short " << a.shortText << "\n";
      o << "Area" << a.name << "Long " << a.longText << "\n";
    }
  return o.str();
}

}  // namespace bodyc
