// The reader of the model language (docs/models.md): a source's lines into models, their
// header fields, vertices, normals and statements (each with its size), hit sections and
// rows of the stats table; and the language's tokens and numbers.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "language.h"

namespace modelc {

// Turns the text of a model source into ModelSource records and stats rows, and holds the token,
// number and operand parsing that this rests on. Reader goes line by line: Tokenise splits the
// line, and Line sends it on by its first word and by what is still open (a body, a hit section, a
// polygon). Each statement gets its size in words here, while names of vertices and labels stay as
// text for later steps. A fault is recorded and thrown as Failure, which ends that line only, so
// one run reports faults from many lines.
std::vector<std::string> Tokenise(const std::string& line) {
  std::vector<std::string> t;
  std::string cur;
  auto flush = [&] {
    if (!cur.empty()) t.push_back(cur), cur.clear();
  };
  for (size_t i = 0; i < line.size(); i++) {
    const char c = line[i];
    // A comment's '#' must start a token and be followed by a blank, another '#' or the line's
    // end. So "#5" stays an immediate operand, and a '#' inside a token stays part of it.
    if (c == '#' && cur.empty() && (i + 1 >= line.size() || line[i + 1] == ' ' || line[i + 1] == '\t' ||
                                    line[i + 1] == '#'))
      break;
    if (c == ' ' || c == '\t' || c == '\r') {
      flush();
    } else if (c == '=' || c == '[' || c == ']' || c == ',') {
      // These four characters are tokens by themselves even without blanks around them: "a=b"
      // gives "a", "=", "b".
      flush();
      t.push_back(std::string(1, c));
    } else {
      cur += c;
    }
  }
  flush();
  // A line whose first token is '#' and then anything but a digit, such as "#note", is dropped
  // whole. Past the first token such a word is kept, and the statement has to deal with it.
  if (!t.empty() && t[0][0] == '#' && t[0].size() > 1 && !isdigit(uint8_t(t[0][1]))) t.clear();
  return t;
}

// Reads a whole number with an optional sign, then decimal, or hexadecimal after "$" or "0x":
// "-$10" gives -16. The whole string must be digits, and v is written only on success.
bool ParseInt(const std::string& s, long long& v) {
  if (s.empty()) return false;
  size_t i = 0;
  bool neg = false;
  if (s[0] == '-' || s[0] == '+') neg = s[0] == '-', i = 1;
  int base = 10;
  if (s.compare(i, 1, "$") == 0) base = 16, i += 1;
  else if (s.compare(i, 2, "0x") == 0 || s.compare(i, 2, "0X") == 0) base = 16, i += 2;
  if (i >= s.size()) return false;
  long long r = 0;
  for (; i < s.size(); i++) {
    const char c = char(tolower(uint8_t(s[i])));
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return false;
    r = r * base + d;
    // The limit is tested after each digit, so r is at most 2^40 before the next multiplication by
    // 16 and cannot overflow.
    if (r > (1ll << 40)) return false;
  }
  v = neg ? -r : r;
  return true;
}

// Whole numbers go through ParseInt first, so "$20" is accepted here too and gives 32.
bool ParseReal(const std::string& s, double& v) {
  long long i;
  if (ParseInt(s, i)) {
    v = double(i);
    return true;
  }
  char* end = nullptr;
  v = strtod(s.c_str(), &end);
  // strtod also takes leading blanks and words like "inf" and "nan"; the test of the first
  // character refuses those, and isfinite refuses "-inf" and values too large for a double. v may
  // have been written even when the result is false.
  return !s.empty() && end && *end == 0 && std::isfinite(v) && (isdigit(uint8_t(s[0])) || s[0] == '-' || s[0] == '.');
}

bool ValidName(const std::string& s) {
  if (s.empty() || !(isalpha(uint8_t(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(isalnum(uint8_t(c)) || c == '_')) return false;
  return true;
}

// Packs one operand into a byte whose top two bits give its kind: 00 an immediate, 01 a multiple
// of 1024, 10 an object word, 11 a variable. On success i moves past the one or two tokens used;
// on failure i and b stay as they were and why holds the message.
bool OperandSpecAt(const std::vector<std::string>& t, size_t& i, uint8_t& b, std::string& why) {
  if (i >= t.size()) return why = "an operand is missing", false;
  const std::string& s = t[i];
  if (s == "var" || s == "obj") {
    long long v;
    if (i + 1 >= t.size() || !ParseInt(t[i + 1], v)) return why = s + " takes a number", false;
    if (s == "var" && (v < 0 || v >= kVariables))
      return why = "var " + t[i + 1] + ": the program's variables are 0 to 31", false;
    if (s == "obj" && (v < 0 || v >= kObjectWords))
      return why = "obj " + t[i + 1] + ": an operand reaches the object's words 0 to 63", false;
    // "var 5" gives $C5 and "obj 5" gives $85. The range checks above keep the number out of the
    // kind bits.
    b = uint8_t((s == "var" ? 0xC0 : 0x80) | v);
    i += 2;
    return true;
  }
  if (s.size() > 1 && s[0] == '#') {
    std::string body = s.substr(1);
    long long v;
    const size_t star = body.find('*');
    if (star != std::string::npos) {
      long long k;
      if (!ParseInt(body.substr(0, star), v) || !ParseInt(body.substr(star + 1), k) || k != 1024)
        return why = "an immediate is #n or #n*1024: " + s, false;
      // ParseInt's limit of 2^40 leaves room for this multiplication in 64 bits.
      v *= 1024;
    } else if (!ParseInt(body, v)) {
      return why = "an immediate is #n or #n*1024: " + s, false;
    }
    // Small values are tried first, so zero has the one form $00. "#2048" and "#2*1024" both give
    // $42, while "#100" fits neither form and is refused.
    if (v >= 0 && v <= 63) b = uint8_t(v);
    else if (v > 0 && v % 1024 == 0 && v / 1024 <= 63) b = uint8_t(0x40 | (v / 1024));
    else return why = "an immediate is 0 to 63 or a multiple of 1024 up to 64512: " + s, false;
    i++;
    return true;
  }
  return why = "an operand is #n, #n*1024, var n or obj n: " + s, false;
}

// Gives the code of a quoted character ('A' is 65) or of a number, and -1 for anything else. A
// blank, a comma, '=' or a bracket cannot be quoted, since Tokenise splits there; the blank has to
// be written as 32.
int GlyphCodeOf(const std::string& tok) {
  if (tok.size() == 3 && tok[0] == '\'' && tok[2] == '\'') return uint8_t(tok[1]);
  long long v;
  return ParseInt(tok, v) ? int(v) : -1;
}

// The commands of a polygon's edge program: the statement's tokens after each ';'.
std::vector<std::vector<std::string>> EdgeSegments(const std::vector<std::string>& toks) {
  // What stands before the first ';' is the polygon's head and is dropped: "C N ; start A B ;
  // close" gives {start, A, B} and {close}.
  std::vector<std::vector<std::string>> v;
  for (const std::string& t : toks)
    if (t == ";") v.emplace_back();
    else if (!v.empty()) v.back().push_back(t);
  return v;
}

namespace {

struct HeaderField {
  const char* name;
  int values;  // how many tokens follow (-1: 1 or 2)
};
const HeaderField kHeaderFields[] = {
    {"scale", 1}, {"depthshift", 1}, {"radius", 1}, {"hide", 1}, {"disc", 1}, {"far", -1},
    {"light", -1}, {"radiusA", 1}, {"radiusB", 1}, {"cache", 1},
};

// ---- Reading a source.

class Reader {
 public:
  // Keeps references only, so the source and the three result lists must outlive the Reader. It
  // adds to the lists and never clears them.
  Reader(const Source& s, std::vector<ModelSource>& models, std::vector<Error>& errors, std::vector<StatsRow>& rows)
      : src_(s), models_(models), errors_(errors), rows_(rows) {}

  void Run() {
    std::istringstream in(src_.text);
    std::string raw;
    int n = 0;
    while (std::getline(in, raw)) {
      n++;
      const std::vector<std::string> t = Tokenise(raw);
      if (t.empty()) continue;
      // Failure carries nothing: Fail has stored the message before throwing. What a line changed
      // before it failed stays changed.
      try {
        Line(n, raw, t);
      } catch (Failure&) {
      }
    }
    // While bodyOpen_ is set the last statement of the last model is the open body, so both back()
    // calls have an element and the fault is reported at the body's own line.
    if (bodyOpen_) errors_.push_back({src_.path, models_.back().program.back().line, "a body without its endbody"});
    PolygonLeftOpen();
  }

 private:
  // It never returns, so code after a failed check can rely on that check, for example on a
  // looked-up pointer not being null.
  [[noreturn]] void Fail(int line, const std::string& m) {
    errors_.push_back({src_.path, line, m});
    throw Failure{};
  }
  // The model list may already hold models of another source, so its being non-empty proves
  // nothing; current_ tells whether this source has begun one. The reference lasts only until the
  // next model is added.
  ModelSource& Current(int line) {
    if (!current_) Fail(line, "a statement outside a model (begin one with 'model NAME in TABLE NUMBER')");
    return models_.back();
  }

  // The order of the tests is the grammar. Open constructs come before ordinary statements,
  // because their lines reuse the same words: "line" is an edge command inside a polygon and a
  // drawing statement outside it.
  void Line(int n, const std::string& raw, const std::vector<std::string>& t) {
    const std::string& w = t[0];
    // Inside a body every line but a new model is a part of it, even one that starts with "stats"
    // or "hit".
    if (bodyOpen_ && w != "model") return BodyLine(n, t);
    if (bodyOpen_) {
      bodyOpen_ = false;
      // The fault is stored without throwing, so the model line that revealed it is still read and
      // the lines after it reach the right model.
      errors_.push_back({src_.path, models_.back().program.back().line, "a body without its endbody"});
    }
    if (w == "model") {
      // Both resets come before ModelLine, which may throw; the new model must not inherit an open
      // polygon or the last glyph's character.
      PolygonLeftOpen();
      glyph_ = -1;
      return ModelLine(n, t);
    }
    // The stats table belongs to no model, so it is handled before Current and may stand ahead of
    // the first model, or between the lines of a hit section.
    if (w == "stats") return StatsTableLine(n, t);
    ModelSource& m = Current(n);
    // The hit section: from 'hit' to the next model (docs/hitdata.md).
    if (w == "hit") {
      if (t.size() != 1) Fail(n, "hit takes nothing: its statements follow on their own lines");
      if (m.hit.present) Fail(n, "the hit section is given twice");
      // inHit_ is cleared only by the next model line, so header fields and statements of a model
      // have to come before its hit section.
      m.hit.present = true, m.hit.line = n, inHit_ = true;
      return;
    }
    if (inHit_) return hit::Read(m.hit, n, raw, t);
    if (polygon_) return PolygonBody(m, n, t);
    if (w == "font") return FontLine(m, n, t);
    if (w == "about") return AboutLine(m, n, raw);
    if (w.back() == ':' && t.size() == 1) {
      const std::string name = w.substr(0, w.size() - 1);
      if (!ValidName(name)) Fail(n, "a label is a name: " + w);
      if (name == "end") Fail(n, "'end' is no label: it stands for the end of the program");
      // A label stores the index of the statement that will be added next, so several labels may
      // share a place and one after the last statement equals the program's length. On a duplicate
      // the first definition stays.
      if (!m.labels.insert({name, {int(m.program.size()), n}}).second) Fail(n, "the label " + name + " is defined twice");
      return;
    }
    for (const HeaderField& f : kHeaderFields)
      if (w == f.name) {
        const int got = int(t.size()) - 1;
        // A positive count must match exactly; -1 accepts one or two values.
        if (f.values > 0 ? got != f.values : (got < 1 || got > 2))
          Fail(n, std::string(f.name) + " takes " + (f.values > 0 ? std::to_string(f.values) : "1 or 2") +
                      " value" + (f.values == 1 ? "" : "s"));
        if (m.fields.count(w)) Fail(n, std::string(f.name) + " is given twice");
        // The values stay as text, with their line so that a later check can report it.
        m.fields[w] = {n, {t.begin() + 1, t.end()}};
        return;
      }
    if (w == "stat") {
      if (t.size() < 3) Fail(n, "stat FIELD VALUE...");
      const StatField* f = nullptr;
      for (const StatField& s : kStatFields)
        if (t[1] == s.name) f = &s;
      if (!f) Fail(n, "unknown name: no stats field is called " + t[1]);
      // The two tokens "stat FIELD" are not values. A drive is exempt because its number of values
      // depends on its form.
      if (t[1] != "drive" && int(t.size()) - 2 != f->words)
        Fail(n, "the stats field " + t[1] + " takes " + std::to_string(f->words) + " value" + (f->words == 1 ? "" : "s"));
      if (m.stats.count(t[1])) Fail(n, "the stats field " + t[1] + " is given twice");
      m.stats[t[1]] = {n, {t.begin() + 2, t.end()}};
      return;
    }
    if (w == "vertex") return VertexLine(m, n, t);
    if (w == "normal") return NormalLine(m, n, t);
    return ProgramLine(m, n, raw, t);
  }

 private:
  // stats columns FIELD...: the head of the rows that follow in this source; stats MODEL
  // VALUE...: one value a column, '-' for none, a pair as A/B, a drive as builtin/C, C1/C2
  // or none.
  void StatsTableLine(int n, const std::vector<std::string>& t) {
    if (t.size() >= 2 && t[1] == "columns") {
      // A new head replaces the old one; rows below it are matched with these columns by position.
      columns_.clear();
      for (size_t i = 2; i < t.size(); i++) {
        const StatField* f = nullptr;
        for (const StatField& s : kStatFields)
          if (t[i] == s.name) f = &s;
        if (!f) Fail(n, "unknown name: no stats field is called " + t[i]);
        // The columns are pointers into kStatFields, so equal pointers mean the same field.
        if (std::count(columns_.begin(), columns_.end(), f)) Fail(n, "the stats field " + t[i] + " is a column twice");
        columns_.push_back(f);
      }
      if (columns_.empty()) Fail(n, "stats columns FIELD...");
      return;
    }
    if (t.size() < 2 || !ValidName(t[1])) Fail(n, "stats columns FIELD..., or stats MODEL VALUE...");
    if (columns_.empty()) Fail(n, "a row of the stats table before its head (stats columns FIELD...)");
    if (t.size() - 2 != columns_.size())
      Fail(n, "the row has " + std::to_string(t.size() - 2) + " values for " + std::to_string(columns_.size()) + " columns");
    StatsRow row;
    row.file = src_.path, row.model = t[1], row.line = n;
    for (size_t i = 0; i < columns_.size(); i++) {
      const std::string& v = t[i + 2];
      // Only a lone '-' leaves the field out of the row; "-5" is a value.
      if (v == "-") continue;
      std::vector<std::string> vals;
      // Splits at each '/': "3/4" gives "3" and "4", and a value without a slash gives itself. An
      // empty piece, as after the slash in "3/", is kept as an empty string.
      for (size_t at = 0;;) {
        const size_t slash = v.find('/', at);
        vals.push_back(v.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
        if (slash == std::string::npos) break;
        at = slash + 1;
      }
      const std::string name = columns_[i]->name;
      if (name != "drive" && int(vals.size()) != columns_[i]->words)
        Fail(n, "the stats field " + name + " takes " + (columns_[i]->words == 1 ? "one value" : "a pair A/B") + ": " + v);
      row.fields.push_back({name, vals});
    }
    // Reached only when every value has passed, so a faulty row adds nothing.
    rows_.push_back(row);
  }

  void ModelLine(int n, const std::vector<std::string>& t) {
    // model NAME in TABLE NUMBER... [, TABLE NUMBER...]...
    if (t.size() < 5 || t[2] != "in") Fail(n, "model NAME in TABLE NUMBER");
    if (!ValidName(t[1])) Fail(n, "a model's name is a name: " + t[1]);
    ModelSource m;
    m.name = t[1], m.file = src_.path, m.line = n;
    // Each round takes one table and its numbers up to a comma: "T 4 6, U 10" gives the placements
    // (T, 4), (T, 6) and (U, 10).
    for (size_t i = 3; i < t.size();) {
      bool known = false;
      for (const TableName& tn : kTables) known |= t[i] == tn.name;
      if (!known) Fail(n, "unknown name: no model table is called " + t[i]);
      const std::string table = t[i++];
      long long v;
      // This requires at least one number after the table's name; the range and evenness are
      // tested in the loop below, for the first number as well.
      if (i >= t.size() || !ParseInt(t[i], v)) Fail(n, "a model number follows the table's name");
      for (; i < t.size() && t[i] != ","; i++) {
        if (!ParseInt(t[i], v) || v < 0 || v > 65534 || (v & 1))
          Fail(n, "a model number is an even byte offset, 0 to 65534: " + t[i]);
        m.placements.push_back({table, int(v)});
      }
      if (i < t.size()) i++;  // the ','
    }
    // The model is added only after its whole line has passed. Adding it can move the list's
    // elements, so no reference from Current may be kept across this call.
    models_.push_back(m);
    current_ = true;
    inHit_ = false;
  }

  // about TEXT: what the model is, the rest of the line as it stands (a comment after it
  // left out). It becomes a cell of the models' table, so it holds no '|'.
  void AboutLine(ModelSource& m, int n, const std::string& raw) {
    // An empty text is refused below, so a non-empty one is enough to show that about was given
    // before.
    if (!m.about.empty()) Fail(n, "about is given twice (first at line " + std::to_string(m.aboutLine) + ")");
    // The raw line is used because the tokens have lost the spacing. The keyword is the line's
    // first word, so the first match is the keyword and not a later use in the text.
    std::string text = raw.substr(raw.find("about") + 5);
    // A '#' starts a comment here only with a blank or the text's edge on both sides, so "#5"
    // within the words survives.
    for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + 1))
      if ((at == 0 || text[at - 1] == ' ' || text[at - 1] == '\t') &&
          (at + 1 >= text.size() || text[at + 1] == ' ' || text[at + 1] == '\t')) {
        text.erase(at);
        break;
      }
    const size_t first = text.find_first_not_of(" \t\r"), last = text.find_last_not_of(" \t\r");
    text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    if (text.empty()) Fail(n, "about TEXT: the words that say what the model is");
    if (text.find('|') != std::string::npos) Fail(n, "about's text holds no '|': it is a cell of the models' table");
    m.about = text, m.aboutLine = n;
  }

  void VertexLine(ModelSource& m, int n, const std::vector<std::string>& t) {
    if (t.size() < 3 || !ValidName(t[1])) Fail(n, "vertex NAME X Y Z, or vertex NAME = RULE ...");
    VertexDef v;
    v.name = t[1], v.line = n;
    // Reads exactly three coordinates starting at token `at`, with nothing after them; each must
    // fit a signed byte.
    auto coords = [&](size_t at) {
      if (t.size() != at + 3) Fail(n, "three coordinates follow");
      int c[3];
      for (int i = 0; i < 3; i++) {
        long long x;
        if (!ParseInt(t[at + size_t(i)], x)) Fail(n, "a coordinate is a whole number: " + t[at + size_t(i)]);
        if (x < -128 || x > 127) Fail(n, "a coordinate lies from -128 to 127: " + t[at + size_t(i)]);
        c[i] = int(x);
      }
      v.x = c[0], v.y = c[1], v.z = c[2];
    };
    if (t[2] != "=") {
      coords(2);
    } else {
      if (t.size() < 4) Fail(n, "a rule follows '='");
      const VKindInfo* info = nullptr;
      // Rules with an empty word cannot be written in a source, so they are passed over.
      for (const VKindInfo& k : kVKinds)
        if (*k.word && t[3] == k.word) info = &k;
      if (!info) Fail(n, "unknown name: no vertex rule is called " + t[3]);
      v.kind = info->kind;
      if (v.kind == VKind::Foot || v.kind == VKind::Radial) {
        coords(4);
      } else {
        // The lerp's operand is one token (#n) or two (var n, obj n).
        const bool twoTokenOperand = v.kind == VKind::Lerp && t.size() >= 2 && (t[t.size() - 2] == "var" || t[t.size() - 2] == "obj");
        // A jitter ends with one more token and a lerp with one or two. With two vertices and "var
        // 3" the line has 4 + 2 + 2 = 8 tokens, the 4 being "vertex NAME = RULE".
        const size_t extra = v.kind == VKind::Jitter || v.kind == VKind::Lerp ? (twoTokenOperand ? 2 : 1) : 0;
        if (t.size() != 4 + size_t(info->operands) + extra)
          Fail(n, std::string(info->word) + " takes " + std::to_string(info->operands) + " vertices" +
                      (v.kind == VKind::Jitter ? " and a shift" : v.kind == VKind::Lerp ? " and an operand" : ""));
        // The vertices are kept by name and not looked up here, so this step does not notice an
        // unknown one.
        for (int i = 0; i < info->operands; i++) v.operands.push_back(t[4 + size_t(i)]);
        const std::string& last = t.back();
        if (v.kind == VKind::Jitter) {
          long long s;
          if (!ParseInt(last, s) || s < 0 || s > 63) Fail(n, "the jitter's shift is 0 to 63: " + last);
          v.shift = int(s);
        }
        if (v.kind == VKind::Lerp) v.spec = OperandSpec(n, {t.end() - long(extra), t.end()});
      }
    }
    m.vertices.push_back(v);
  }

  void NormalLine(ModelSource& m, int n, const std::vector<std::string>& t) {
    // normal NAME A B C | normal NAME at V X Y Z
    if (t.size() < 2 || !ValidName(t[1])) Fail(n, "normal NAME A B C, or normal NAME at V X Y Z");
    NormalDef d;
    d.name = t[1], d.line = n;
    // The number of tokens selects the form: five for a plane through three vertices, anchored at
    // the first, and seven for a direction at a vertex.
    if (t.size() == 5) {
      d.plane = {t[2], t[3], t[4]};
      d.anchor = t[2];
    } else if (t.size() == 7 && t[2] == "at") {
      d.anchor = t[3];
      if (!ParseReal(t[4], d.dx) || !ParseReal(t[5], d.dy) || !ParseReal(t[6], d.dz))
        Fail(n, "a normal's direction is three numbers");
      // All three parts zero would give no direction; any single non-zero part is enough.
      if (d.dx == 0 && d.dy == 0 && d.dz == 0) Fail(n, "a normal has a direction");
    } else {
      Fail(n, "normal NAME A B C, or normal NAME at V X Y Z");
    }
    m.normals.push_back(d);
  }

  // The one operand of a statement's tokens t.
  uint8_t OperandSpec(int n, const std::vector<std::string>& t) {
    size_t i = 0;
    uint8_t b = 0;
    std::string why;
    if (!OperandSpecAt(t, i, b, why)) Fail(n, why);
    // OperandSpecAt stops after one operand, so leftover tokens have to be caught here.
    if (i != t.size()) Fail(n, "more than one operand");
    return b;
  }

 private:
  // Builds one statement: its kind, operands, size in words and effect on control flow. Apart from
  // the forms needed for the size, operands are kept as text unchecked. The statement is added at
  // the very end, so a line that fails leaves none behind.
  void ProgramLine(ModelSource& m, int n, const std::string& raw, const std::vector<std::string>& t) {
    Stmt s;
    s.line = n;
    size_t a = raw.find_first_not_of(" \t");
    s.text = raw.substr(a);
    const size_t hash = s.text.find(" #");
    if (hash != std::string::npos) s.text = s.text.substr(0, hash);
    while (!s.text.empty() && (s.text.back() == ' ' || s.text.back() == '\r')) s.text.pop_back();
    const std::string& w = t[0];
    s.toks.assign(t.begin() + 1, t.end());
    auto none = [&] {
      if (!s.toks.empty()) Fail(n, w + " takes no operands");
    };
    if (w == "end") {
      none();
      // "end" can serve as a target name because Line refuses it as a label.
      s.kind = SKind::End, s.words = 2, s.target = "end";
    } else if (w == "goto") {
      if (s.toks.size() != 1) Fail(n, "goto LABEL");
      s.kind = SKind::Goto, s.words = 2, s.target = s.toks[0];
    } else if (w == "if" || w == "unless") {
      // if|unless CONDITION goto LABEL | end
      s.kind = SKind::If;
      // The word itself is kept as the first operand, since "if" and "unless" share one kind and
      // differ only by it.
      s.toks.insert(s.toks.begin(), w);
      const size_t k = s.toks.size();
      if (k >= 2 && s.toks[k - 1] == "end") {
        s.target = "end";
        s.toks.pop_back();
      } else if (k >= 3 && s.toks[k - 2] == "goto") {
        s.target = s.toks[k - 1];
        // Cuts "goto LABEL" off: "if C goto L" becomes the operands "if C" with target L.
        s.toks.resize(k - 2);
      } else {
        Fail(n, w + " CONDITION goto LABEL, or " + w + " CONDITION end");
      }
      // Tested after the target is removed, so only the condition's first word counts; small and
      // large take one word more than the other conditions.
      s.words = s.toks.size() >= 2 && (s.toks[1] == "small" || s.toks[1] == "large") ? 3 : 2;
    } else if (w == "let") {
      s.kind = SKind::Let, s.words = 2;
    } else if (w == "sound") {
      s.kind = SKind::Sound, s.words = 1;
    } else if (w == "colour") {
      s.kind = SKind::Colour;
      s.words = 2 + (std::find(s.toks.begin(), s.toks.end(), "by") != s.toks.end() ? 7 : 0);
    } else if (w == "face") {
      s.kind = SKind::Face, s.words = 3;
    } else if (w == "quad") {
      s.kind = SKind::Quad, s.words = 4;
    } else if (w == "mirrored") {
      if (s.toks.empty() || (s.toks[0] != "face" && s.toks[0] != "quad")) Fail(n, "mirrored face ..., or mirrored quad ...");
      s.kind = s.toks[0] == "face" ? SKind::MirroredFace : SKind::MirroredQuad;
      s.words = s.toks[0] == "face" ? 3 : 4;
      // Dropping the shape's name leaves the operands starting at the same place as those of a
      // plain face or quad.
      s.toks.erase(s.toks.begin());
    } else if (w == "line") {
      s.kind = SKind::Line, s.words = 2;
    } else if (w == "sphere") {
      s.kind = SKind::Sphere, s.words = 3;
    } else if (w == "points") {
      s.kind = SKind::Points;
      // points COLOUR MODE... VERTICES: the size is worked out once the mode is read
      const size_t modeWords = s.toks.size() >= 2 && (s.toks[1] == "discs" || s.toks[1] == "dots" ||
                                                      s.toks[1] == "var" || s.toks[1] == "obj") ? 2 : 1;
      // One token is the colour and one or two are the mode; the rest are vertices.
      const int count = int(s.toks.size()) - 1 - int(modeWords);
      if (count < 1) Fail(n, "points COLOUR MODE VERTEX...");
      if (count > kMaxPoints) Fail(n, "a point list holds at most 4096 points");
      // This comes to 2 + count / 2 + 1 words: 3 points take 4 words, and 4 points take 5.
      s.words = 2 + (count + 1) / 2 + (count % 2 == 0 ? 1 : 0);
    } else if (w == "list") {
      s.kind = SKind::List;
      s.words = 1;
      if (!s.toks.empty() && (s.toks[0] == "farthest" || s.toks[0] == "nearest")) {
        if (s.toks.size() < 3) Fail(n, "list " + s.toks[0] + " VERTEX VERTEX...");
        // Of the tokens, the mode word and one vertex need no extra word; each further vertex adds
        // one, so two vertices give 2 words in all.
        s.words += int(s.toks.size()) - 2;
      }
      if (s.toks.size() == 4 && s.toks[0] == "at" && s.toks[2] == "bias") s.words = 2;
      if (s.toks.size() == 2 && s.toks[0] == "depth") s.words = 2;
    } else if (w == "subtree") {
      s.kind = SKind::SubTree, s.words = 1, s.subTreeDelta = 1;
    } else if (w == "endsubtree") {
      none();
      s.kind = SKind::EndSubTree, s.words = 1, s.subTreeDelta = -1;
    } else if (w == "window") {
      s.kind = SKind::Window, s.words = 1;
      long long v;
      if (s.toks.size() != 1 || !ParseInt(s.toks[0], v) || v < 0 || v > 63)
        Fail(n, "window N: the vertex entries to move on, 0 to 63");
      s.windowDelta = int(v);
    } else if (w == "partlist") {
      none();
      s.kind = SKind::PartList, s.words = 1, s.windowLost = true;
    } else if (w == "restorematrix") {
      none();
      s.kind = SKind::RestoreMatrix, s.words = 1;
    } else if (w == "label") {
      s.kind = SKind::Label, s.words = 2;
    } else if (w == "body") {
      s.kind = SKind::Body;
      s.body.line = n;
      s.body.head = s.toks;
      // From the next line on BodyLine collects the parts. The body's size is not known until
      // endbody.
      bodyOpen_ = true;
    } else if (!SecondHalfStatement(m, n, w, s)) {
      Fail(n, "unknown name: no statement is called " + w);
    }
    // Control never runs on past these three kinds; a conditional jump may, when its condition
    // does not hold.
    s.fallsThrough = s.kind != SKind::End && s.kind != SKind::Goto && s.kind != SKind::Advance;
    s.glyph = glyph_;
    m.program.push_back(s);
    // Set only once the statement is in the program, because PolygonBody takes the last statement
    // as the polygon it adds to.
    if (s.kind == SKind::Polygon) polygon_ = true, polygonLine_ = n;
  }

  // ---- The renderer's second half: the statements' forms and sizes.

  // polygon COLOUR NORMAL [cull] [key V], then its edge program a command a line (start A B,
  // start A curve C1 C2 B, line V, curve C1 C2 V, close, circle V RADIUS NORMAL) and
  // endpolygon; curveline, teardrop, tube, aux, child, text, and a font's glyph and advance.
  bool SecondHalfStatement(ModelSource& m, int n, const std::string& w, Stmt& s) {
    // Another name for s.toks, not a copy. The function returns false only for an unknown word,
    // which the caller then reports.
    const auto& t = s.toks;
    auto has = [&](const char* word) { return std::find(t.begin(), t.end(), word) != t.end(); };
    if (w == "polygon") {
      s.kind = SKind::Polygon;  // its size is known at endpolygon
    } else if (w == "curveline") {
      s.kind = SKind::CurveLine, s.words = 4;
    } else if (w == "teardrop") {
      s.kind = SKind::Teardrop, s.words = 3;
    } else if (w == "tube") {
      s.kind = SKind::Tube, s.words = has("cap1") || has("cap2") ? 6 : 4;
    } else if (w == "aux") {
      if (t.empty()) Fail(n, "aux permute ENTRY ..., aux turn PAIR ANGLE, aux reset or aux light PAIR");
      s.kind = SKind::Aux, s.words = t[0] == "reset" || t[0] == "light" ? 1 : 2;
    } else if (w == "child") {
      // A colour and a scale share one extra word, and a link adds two: a child with a colour and
      // a link takes 2 + 1 + 2 = 5 words.
      s.kind = SKind::Child, s.words = 2 + (has("colour") || has("scale") ? 1 : 0) + (has("link") ? 2 : 0);
    } else if (w == "text") {
      s.kind = SKind::Text, s.words = 4;
    } else if (w == "glyph") {
      if (!m.fontLine) Fail(n, "a glyph belongs to a font: give 'font newline V' first");
      if (t.size() != 1) Fail(n, "glyph CHARACTER ('A' or a code 32 to 126)");
      const int c = GlyphCode(n, t[0]);
      // Characters must rise strictly, so a repeated glyph is refused too. Every model starts from
      // -1, which lets any valid first character pass.
      if (c <= glyph_) Fail(n, "the glyphs come in the order of their characters, 32 to 126");
      glyph_ = c;
      // A glyph only marks a place and takes no room. It has already set glyph_, so this statement
      // carries its own character.
      s.kind = SKind::Glyph, s.words = 0;
    } else if (w == "advance") {
      if (glyph_ < 0) Fail(n, "advance ends a glyph of a font");
      s.kind = SKind::Advance, s.words = 1;
    } else {
      return false;
    }
    return true;
  }
  int GlyphCode(int n, const std::string& tok) {
    const int c = GlyphCodeOf(tok);
    // The -1 for an unreadable token falls below 32 and is refused by the same test.
    if (c < 32 || c > 126) Fail(n, "a glyph's character is 'A' or a code from 32 to 126: " + tok);
    return c;
  }
  void FontLine(ModelSource& m, int n, const std::vector<std::string>& t) {
    if (t.size() != 3 || t[1] != "newline") Fail(n, "font newline V: the model is a font, V its newline vertex");
    if (m.fontLine) Fail(n, "font is given twice");
    // Statements take their glyph as they are read, so the font has to be declared before the
    // first one.
    if (!m.program.empty()) Fail(n, "font comes before the program");
    // The line number doubles as the mark that the model is a font; lines count from 1, so it is
    // never zero.
    m.fontLine = n, m.newline = t[2];
  }
  // A line of an open polygon: a command of its edge program, or endpolygon.
  void PolygonBody(ModelSource& m, int n, const std::vector<std::string>& t) {
    Stmt& s = m.program.back();
    if (t[0] == "endpolygon") {
      if (t.size() != 1) Fail(n, "endpolygon takes no operands");
      // Cleared before the checks that can fail, so a faulty endpolygon is not reported again as a
      // missing one.
      polygon_ = false;
      int bytes = 0;
      bool closed = false;
      for (const auto& c : EdgeSegments(s.toks)) {
        const bool curve = std::find(c.begin(), c.end(), "curve") != c.end();
        // These sizes must match the bytes EncodePolygon writes, one command byte plus its
        // operands: 4 for a start with a line, 6 with a curve, 2 for line and close, 4 for curve
        // and circle. All are even, so halving them below is exact.
        bytes += c[0] == "start" ? (curve ? 6 : 4) : c[0] == "line" || c[0] == "close" ? 2 : 4;
        closed = c[0] == "close";
      }
      if (!bytes) Fail(n, "a polygon has an edge program: at least one contour or circle");
      bytes += closed ? 0 : 2;  // the end closes the last contour (a last close becomes it)
      // Two words of head come first. "start A B", "line C", "close" make 4 + 2 + 2 = 8 bytes, so
      // 6 words; a lone circle makes 4 bytes and 2 for the end, so 5 words.
      s.words = 2 + bytes / 2;
      return;
    }
    static const char* const kCommands[] = {"start", "line", "curve", "close", "circle"};
    if (std::find_if(std::begin(kCommands), std::end(kCommands), [&](const char* c) { return t[0] == c; }) == std::end(kCommands))
      Fail(n, "an edge program holds start, line, curve, close and circle; endpolygon ends it: " + t[0]);
    // The ';' marks where a command begins, for EdgeSegments to split on. The tokens carry no line
    // numbers, so faults found when the polygon is encoded are reported at its first line.
    s.toks.push_back(";");
    s.toks.insert(s.toks.end(), t.begin(), t.end());
  }
  void PolygonLeftOpen() {
    if (!polygon_) return;
    polygon_ = false;
    // Stored without throwing, since this runs before a new model line is read and again at the
    // end of the source.
    errors_.push_back({src_.path, polygonLine_, "the polygon has no endpolygon"});
  }

  // A line of an open body: one of its parts, or the endbody that closes it.
  void BodyLine(int n, const std::vector<std::string>& t) {
    Stmt& s = models_.back().program.back();
    if (t[0] != "endbody") {
      // Each part keeps its own line number, so a fault in it can be reported there.
      s.body.parts.push_back({n, t});
      return;
    }
    // The body counts as closed even if endbody has stray operands, so that mistake gives one
    // fault and not two.
    bodyOpen_ = false;
    if (t.size() != 1) Fail(n, "endbody takes no operands");
    s.words = BodyWords(s.body);
  }

  const Source& src_;
  std::vector<ModelSource>& models_;
  std::vector<Error>& errors_;
  std::vector<StatsRow>& rows_;
  // The head of the stats table in force; it carries over from model to model but not to another
  // source.
  std::vector<const StatField*> columns_;
  bool current_ = false;
  bool inHit_ = false;
  bool bodyOpen_ = false;
  bool polygon_ = false;  // an edge program is being read
  int polygonLine_ = 0;
  int glyph_ = -1;  // the character of the glyph being read
};

}  // namespace

void Read(const Source& s, std::vector<ModelSource>& models, std::vector<Error>& errors, std::vector<StatsRow>& rows) {
  // A new Reader for each source starts with no current model, no columns and nothing open, so one
  // source's state cannot reach the next.
  Reader(s, models, errors, rows).Run();
}

std::map<std::string, uint16_t> TextIds(const std::string& idsSource) {
  std::map<std::string, uint16_t> ids;
  std::istringstream in(idsSource);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name, equ, value;
    long long v;
    // A line counts only if it has the form "txtNAME equ VALUE" with blanks between and a value of
    // 16 bits; other lines are passed over without a fault, and words after the value are ignored.
    // If a name comes twice, the later value stays.
    if (words >> name >> equ >> value && equ == "equ" && name.rfind("txt", 0) == 0 && ParseInt(value, v) && v >= 0 &&
        v <= 0xFFFF)
      ids[name] = uint16_t(v);
  }
  return ids;
}

bool ParseNumber(const std::string& s, long long& v) { return ParseInt(s, v); }
bool ParseRealNumber(const std::string& s, double& v) { return ParseReal(s, v); }

}  // namespace modelc
