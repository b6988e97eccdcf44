// The model language (docs/models.md): parsed a model at a time, checked against every limit
// the renderer's data must keep, laid out and encoded with the numbers of opcodes.h.
#include "model_source.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "body_source.h"
#include "arc_fraction.h"
#include "opcodes.h"

namespace modelc {
namespace {

using namespace modeldef;

// ---- The limits the renderer's data keep (docs/model.md, docs/drawtree.md, docs/objects.md).
constexpr int kMaxScaleExponent = 23;       // the rotation shift 23 - e
constexpr int kMaxRadiusExponent = 55;      // +10 + +12: the radii kept to 48 bits
// The largest value whose top bit is clear in a 16-bit word, so it reads the same signed and
// unsigned. It also caps the radius that Sizes works out when the source gives none.
constexpr int kMaxMantissa = 0x7FFF;        // +14, +22, +24
constexpr int kMaxPoints = 4096;            // one point-list entry
constexpr int kMaxSubTrees = 3;             // sub-trees open at once
constexpr int kMaxSample = 32;              // the sound effects 0 to 32
constexpr int kVariables = 32;              // byte-code variables inside the frame
constexpr int kWritableVariables = 8;       // the arithmetic opcode writes 0 to 7
// An operand byte spends its top two bits on its form, which leaves six bits for the index: 64
// words, 0 to 63. Spec refuses obj 64 because it would spill into the form bits.
constexpr int kObjectWords = 64;            // modelParamWords an operand byte reaches
constexpr int kStatsWords = 24;             // the stats record, +0 to +46
constexpr int kMaxDriveClass = 14;          // DriveSpaceTable
// FieldInt returns this for the word "never", and Header uses it as the default of hide and disc.
// A source that writes 32767 therefore gets the same result as one that writes never, and
// ModelReport prints both as "never".
constexpr int kNever = 0x7FFF;              // a size class never reached
// One newline word, 95 glyph starts for the characters 32 to 126, and one last offset for where
// the final glyph ends: 1 + 95 + 1 = 97. FontBlock indexes by c - 31, so a change to the character
// range must change this too.
constexpr int kFontBlockWords = 97;         // a font's newline word and 96 glyph offsets

// The digit count is a minimum width padded with zeros, and a longer value is printed in full.
// Hex(0x5a, 2) gives "$5a" and Hex(0x5a) gives "$005a".
std::string Hex(unsigned v, int digits = 4) {
  char b[16];
  snprintf(b, sizeof b, "$%0*x", digits, v);
  return b;
}

// ---- Tokens: blanks separate them; '=', '[', ']' and ',' stand alone; '#' followed by a
// blank (or first on a line, or last) starts a comment, so '#5' is an operand.
std::vector<std::string> Tokenise(const std::string& line) {
  // The four lone characters split a token even without blanks round them, but '+' does not. "let
  // var 0 = obj[var 1 + #2]" gives let, var, 0, =, obj, [, var, 1, +, #2, ]; written as "1+#2" the
  // last operand would stay one token and be refused later.
  std::vector<std::string> t;
  std::string cur;
  auto flush = [&] {
    // The test for an empty token lets runs of blanks, and a blank beside a '[' or ',', pass
    // without adding empty strings. The rest of the reader relies on that: it looks at the first
    // or last character of a token without checking its length.
    if (!cur.empty()) t.push_back(cur), cur.clear();
  };
  for (size_t i = 0; i < line.size(); i++) {
    const char c = line[i];
    // A '#' can open a comment only when no token is being collected, so a '#' inside a word is
    // kept. A second '#' after it also opens one, which makes "## text" a comment. With a digit
    // behind it the '#' falls through to the last branch and starts an operand.
    if (c == '#' && cur.empty() && (i + 1 >= line.size() || line[i + 1] == ' ' || line[i + 1] == '\t' ||
                                    line[i + 1] == '#'))
      break;
    if (c == ' ' || c == '\t' || c == '\r') {
      flush();
    } else if (c == '=' || c == '[' || c == ']' || c == ',') {
      flush();
      t.push_back(std::string(1, c));
    } else {
      cur += c;
    }
  }
  flush();
  // A whole-line comment may be written without a blank, as in "#note": the first token then
  // starts with '#' and a non-digit, and the line is emptied. "#5" at the start of a line is kept
  // and is later reported as an unknown statement. The cast keeps isdigit defined for characters
  // above 127.
  if (!t.empty() && t[0][0] == '#' && t[0].size() > 1 && !isdigit(uint8_t(t[0][1]))) t.clear();
  return t;
}

// Reads decimal, "$" hex and "0x" hex, with an optional sign before the prefix: "-$10" is -16. v
// is written only when the entire token is a number, so a caller can try this first and fall back
// to reading the token as a name.
bool ParseInt(const std::string& s, long long& v) {
  if (s.empty()) return false;
  size_t i = 0;
  bool neg = false;
  if (s[0] == '-' || s[0] == '+') neg = s[0] == '-', i = 1;
  int base = 10;
  // For a lone sign i equals the length of the string. compare accepts that position and sees an
  // empty piece, so no prefix matches, and the length test below refuses the token. The same test
  // refuses a bare "$" or "0x".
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
    // The bound is tested after each digit, so r is at most 2^40 before a step and below 2^45
    // after it, and a long long cannot overflow however long the token is. Callers apply their
    // own, much narrower ranges.
    if (r > (1ll << 40)) return false;
  }
  v = neg ? -r : r;
  return true;
}

bool ParseReal(const std::string& s, double& v) {
  long long i;
  // Whole numbers go through ParseInt first, so "$10" means 16 here as well; strtod does not know
  // the '$' form.
  if (ParseInt(s, i)) {
    v = double(i);
    return true;
  }
  char* end = nullptr;
  v = strtod(s.c_str(), &end);
  // strtod must have used the whole token, and the value must be finite. The test of the first
  // character shuts out words strtod accepts, such as "inf" and "nan", which could otherwise be
  // taken for numbers. v may already have changed when this returns false.
  return !s.empty() && end && *end == 0 && std::isfinite(v) && (isdigit(uint8_t(s[0])) || s[0] == '-' || s[0] == '.');
}

// ---- Faults: each is reported with its file and line; a model with one is not written.
struct Fault {
  int line;
  std::string message;
};

// Carries nothing, because Fail has stored the message before it throws. Reader::Run catches it
// for a source line and ModelCompiler::Try for a step of the compiler, so work goes on after a
// fault and several can be reported in one run.
struct Failure {};  // unwinds the statement being read

// ---- What a model is made of before it is laid out.

enum class VKind { Plain, ScreenMid, Negate, Jitter, Foot, Midpoint, ScreenMidNear, Parallelogram, Sum, Lerp, Radial };

struct VKindInfo {
  VKind kind;
  const char* word;  // the language's name of the rule
  int entryKind;     // the entry's kind byte
  int operands;      // vertex operands
  bool both;         // both records built at once
  bool screen;       // a screen-space kind (no rotated offset)
  bool rotated;      // uses its operands' rotated offsets
};
// InfoOf indexes this array by the enum's value, so the rows must stand in the order of VKind. A
// new rule has to be put at the same position in both. The empty word of the plain kind is skipped
// when VertexLine looks for a rule.
const VKindInfo kVKinds[] = {
    {VKind::Plain, "", 0, 0, true, false, false},
    {VKind::ScreenMid, "screenmid", 3, 2, true, true, false},
    {VKind::Negate, "negate", 5, 1, true, false, true},
    {VKind::Jitter, "jitter", 7, 1, true, false, true},
    {VKind::Foot, "foot", 9, 0, true, false, false},
    {VKind::Midpoint, "midpoint", 11, 2, false, false, true},
    {VKind::ScreenMidNear, "screenmidnear", 13, 2, false, true, false},
    {VKind::Parallelogram, "parallelogram", 15, 3, false, false, true},
    {VKind::Sum, "sum", 17, 2, false, false, true},
    {VKind::Lerp, "lerp", 19, 2, false, false, true},
    {VKind::Radial, "radial", 21, 0, true, false, false},
};
const VKindInfo& InfoOf(VKind k) { return kVKinds[int(k)]; }

// Its place in ModelSource::vertices is its entry number. Entry k stands for two records: 2k for
// the name and 2k + 1 for the mirrored NAME'. Reordering the vertices of a source therefore
// renumbers the operands that use them.
struct VertexDef {
  std::string name;
  int line = 0;
  VKind kind = VKind::Plain;
  int x = 0, y = 0, z = 0;            // plain, foot and radial entries
  std::vector<std::string> operands;  // vertex names, in the rule's order
  int shift = 0;                      // jitter
  uint8_t spec = 0;                   // lerp's ModelOperandSpec
};

// An empty plane means the direction form is used; NormalDirection tests just that. In the plane
// form the first of the three vertices also serves as the anchor. Entry k gets the normal number
// 2(k + 1), because 0 and 1 belong to always and always'.
struct NormalDef {
  std::string name;
  int line = 0;
  std::vector<std::string> plane;  // three vertices: the plane through them
  std::string anchor;
  double dx = 0, dy = 0, dz = 0;  // or a direction at the anchor
};

// The language's statements of a program.
enum class SKind {
  End, Goto, If, Let, Sound, Colour, Face, Quad, MirroredFace, MirroredQuad, Line, Sphere, Points,
  List, SubTree, EndSubTree, Window, PartList, RestoreMatrix, Label, Body,
  // The renderer's second half: outline polygons (their edge programs in the statement's
  // tokens, one command a ';'), curves, tubes, the auxiliary matrix, children, texts, and a
  // font's glyphs with the one-word end that names a glyph's advance.
  Polygon, CurveLine, Teardrop, Tube, Aux, Child, Text, Glyph, Advance
};

// Filled in two stages: Reader splits the line and fixes the size, then ModelCompiler resolves
// names and makes the words. The size has to be known first, since Layout computes every
// statement's offset before a single skip is encoded.
struct Stmt {
  int line = 0;
  std::string text;
  SKind kind = SKind::End;
  // Two kinds keep more than their operands here. A condition has its keyword put back at the
  // front, so that EncodeIf can tell if from unless. A polygon holds its head and then each
  // command of its edge program behind a ";" token.
  std::vector<std::string> toks;  // the statement's tokens after its keyword(s)
  // In 16-bit words. A glyph has 0, as it only marks a start. A polygon and a body stay at 0 until
  // endpolygon or endbody sets their size.
  int words = 0;                  // its size
  std::string target;             // a skip's label; "end" ends the program when true
  bool fallsThrough = true;       // may go on to the next statement
  int windowDelta = 0;
  bool windowLost = false;  // the part list: the window then depends on the object
  int subTreeDelta = 0;
  BodyDescription body;  // a body's parts
  int glyph = -1;  // a font's glyph the statement belongs to (its character), -1 the main program
};

struct ModelSource {
  std::string name, file;
  int line = 0;
  // Table name and even byte offset, in the order of the model line. The order counts: IdsAssembly
  // takes the first pair as the model's number, and ModelReport sorts by it.
  std::vector<std::pair<std::string, int>> placements;
  std::string about;  // what the model is, in words, for the table of the models
  int aboutLine = 0;
  // The values stay as text until Header or Sizes asks for them, so a range fault can quote the
  // token and its line.
  std::map<std::string, std::pair<int, std::vector<std::string>>> fields;  // header: line, values
  std::map<std::string, std::pair<int, std::vector<std::string>>> stats;
  // Also the mark that a table row has supplied the stats: Compile refuses a second row for the
  // model when this is set. StatsFail uses it to name the file the fault is really in.
  std::string statsFile;  // where the stats were given, when a row of the stats table gave them
  std::vector<VertexDef> vertices;
  std::vector<NormalDef> normals;
  std::vector<Stmt> program;
  // The index is that of the statement after the label, so a label on the last line has the index
  // program.size(). It is accepted here, and Layout reports a skip that goes to it.
  std::map<std::string, std::pair<int, int>> labels;  // name: statement index, line
  hit::Source hit;                                     // the statements after 'hit'
  // Line numbers start at 1, so 0 means the model is no font.
  int fontLine = 0;     // a font: the line of its 'font' statement
  std::string newline;  // and its newline vertex
};

// ---- Tables of the language.

struct TableName {
  const char* name;
  const char* label;
};
// The order matters: Compile builds the tables in it, and LayOut puts a model named by both after
// the later one. The names are also compared as plain strings in Compile, ModelReport and
// CheckChildrenAndFonts, so a renamed table has to change there too.
const TableName kTables[] = {{"default", "DefaultModelTable"}, {"builtin", "BuiltInModelTable"}};

struct HeaderField {
  const char* name;
  int values;  // how many tokens follow (-1: 1 or 2)
};
const HeaderField kHeaderFields[] = {
    {"scale", 1}, {"depthshift", 1}, {"radius", 1}, {"hide", 1}, {"disc", 1}, {"far", -1},
    {"light", -1}, {"radiusA", 1}, {"radiusB", 1}, {"cache", 1},
};

struct StatField {
  const char* name;
  int offset;  // bytes into the record
  int words;
};
// Half the offset is the index into the record's words. The last field starts at byte 44 and takes
// two words, 22 and 23, which fills the 24 words of kStatsWords exactly. The drive is listed with
// one word but may be written with one or two values.
const StatField kStatFields[] = {
    {"upperZLimit", 0, 1},   {"sideLimit", 2, 1},   {"statByte", 4, 1},      {"hullRating", 6, 1},
    {"capacity", 8, 1},      {"price", 10, 1},      {"pageScale", 12, 1},    {"targetLine", 14, 1},
    {"crew", 16, 1},         {"mountCount", 18, 1}, {"drive", 20, 1},        {"score", 22, 1},
    {"frontEye", 24, 2},     {"rearEye", 28, 2},    {"forwardMount", 32, 2}, {"rearMount", 36, 2},
    {"aimedMountA", 40, 2},  {"aimedMountB", 44, 2},
};

struct ArithToken {
  const char* token;
  Arith op;
};
// The binary operators found by their token alone. Copy, the object word, sine and cosine have no
// row because EncodeLet recognises them by the shape of the statement.
const ArithToken kArithTokens[] = {
    {"+", Arith::Add},          {"-", Arith::Subtract},   {"*", Arith::Multiply},
    {"/", Arith::Divide},       {"shr", Arith::ShiftRight}, {"shl", Arith::ShiftLeft},
    {"asr", Arith::ShiftRightSigned}, {"max", Arith::Maximum}, {"below", Arith::Below},
    {"atleast", Arith::AtLeast}, {"atmost", Arith::AtMost}, {"and", Arith::And},
};

// A glyph's character: 'A' or its code; -1 for neither.
int GlyphCodeOf(const std::string& tok) {
  // The quoted form needs three characters in one token, so characters that the tokeniser splits
  // at cannot be written that way: a blank is given as 32, a comma as 44 and '=' as 61. A token
  // that is neither gives -1, below the range GlyphCode allows.
  if (tok.size() == 3 && tok[0] == '\'' && tok[2] == '\'') return uint8_t(tok[1]);
  long long v;
  return ParseInt(tok, v) ? int(v) : -1;
}

// The commands of a polygon's edge program: the statement's tokens after each ';'.
std::vector<std::vector<std::string>> EdgeSegments(const std::vector<std::string>& toks) {
  // Tokens before the first ";" are the polygon's head and are dropped, since no segment exists
  // yet to take them. "$444 N ; start A B ; line C ; close" gives {start A B}, {line C}, {close}.
  // No segment is empty, because PolygonBody puts a ";" only in front of a line that has tokens;
  // users read element 0 without a test.
  std::vector<std::vector<std::string>> v;
  for (const std::string& t : toks)
    if (t == ";") v.emplace_back();
    else if (!v.empty()) v.back().push_back(t);
  return v;
}

// ---- Reading a source.

// ---- The stats table: one row a model, its columns named by the table's head.

struct StatsRow {
  // Rows are collected apart from the models and joined in Compile once all sources have been
  // read. A row may therefore stand before its model or in another source.
  std::string file, model;
  int line = 0;
  std::vector<std::pair<std::string, std::vector<std::string>>> fields;  // as 'stat FIELD VALUE...'
};

class Reader {
 public:
  Reader(const Source& s, std::vector<ModelSource>& models, std::vector<Error>& errors, std::vector<StatsRow>& rows)
      : src_(s), models_(models), errors_(errors), rows_(rows) {}

  void Run() {
    std::istringstream in(src_.text);
    std::string raw;
    int n = 0;
    while (std::getline(in, raw)) {
      n++;
      // A line that fails is dropped and reading continues with the next one. Faults pile up in
      // the shared error list, and Compile judges the outcome by whether that list has grown.
      const std::vector<std::string> t = Tokenise(raw);
      if (t.empty()) continue;
      try {
        Line(n, raw, t);
      } catch (Failure&) {
      }
    }
    // While a body is open its lines go to BodyLine and no statement is added, so the last
    // statement of the last model is the open body and its line is the right one to report.
    if (bodyOpen_) errors_.push_back({src_.path, models_.back().program.back().line, "a body without its endbody"});
    PolygonLeftOpen();
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& m) {
    errors_.push_back({src_.path, line, m});
    throw Failure{};
  }
  ModelSource& Current(int line) {
    // The flag belongs to this source, while the vector holds the models of earlier sources too.
    // Without it a stray statement at the top of a source would be added to the last model of the
    // source before.
    if (!current_) Fail(line, "a statement outside a model (begin one with 'model NAME in TABLE NUMBER')");
    return models_.back();
  }

  void Line(int n, const std::string& raw, const std::vector<std::string>& t) {
    // The order of the tests decides who owns a line. An open body comes first because its parts
    // may begin with words that are statements elsewhere; then model and stats, which need no
    // current model; then the hit section and an open polygon, which take the remaining lines
    // until they end. What is left is matched against labels, fields and statements.
    const std::string& w = t[0];
    if (bodyOpen_ && w != "model") return BodyLine(n, t);
    // A model line inside an open body ends the body with a fault, and the new model is then read
    // normally. Otherwise one missing endbody would swallow the rest of the source.
    if (bodyOpen_) {
      bodyOpen_ = false;
      errors_.push_back({src_.path, models_.back().program.back().line, "a body without its endbody"});
    }
    if (w == "model") {
      PolygonLeftOpen();
      glyph_ = -1;
      return ModelLine(n, t);
    }
    if (w == "stats") return StatsTableLine(n, t);
    ModelSource& m = Current(n);
    // The hit section: from 'hit' to the next model (docs/hitdata.md).
    if (w == "hit") {
      if (t.size() != 1) Fail(n, "hit takes nothing: its statements follow on their own lines");
      if (m.hit.present) Fail(n, "the hit section is given twice");
      m.hit.present = true, m.hit.line = n, inHit_ = true;
      return;
    }
    if (inHit_) return hit::Read(m.hit, n, raw, t);
    if (polygon_) return PolygonBody(m, n, t);
    if (w == "font") return FontLine(m, n, t);
    if (w == "about") return AboutLine(m, n, raw);
    // The label is bound to the index of the next statement: after three statements it gets index
    // 3. Two labels may share an index. 'end' is kept back because a target of that name ends the
    // program.
    if (w.back() == ':' && t.size() == 1) {
      const std::string name = w.substr(0, w.size() - 1);
      if (!ValidName(name)) Fail(n, "a label is a name: " + w);
      if (name == "end") Fail(n, "'end' is no label: it stands for the end of the program");
      if (!m.labels.insert({name, {int(m.program.size()), n}}).second) Fail(n, "the label " + name + " is defined twice");
      return;
    }
    for (const HeaderField& f : kHeaderFields)
      if (w == f.name) {
        // A positive count must match exactly; -1 allows one or two values, as for a far disc with
        // or without a style.
        const int got = int(t.size()) - 1;
        if (f.values > 0 ? got != f.values : (got < 1 || got > 2))
          Fail(n, std::string(f.name) + " takes " + (f.values > 0 ? std::to_string(f.values) : "1 or 2") +
                      " value" + (f.values == 1 ? "" : "s"));
        if (m.fields.count(w)) Fail(n, std::string(f.name) + " is given twice");
        m.fields[w] = {n, {t.begin() + 1, t.end()}};
        return;
      }
    if (w == "stat") {
      if (t.size() < 3) Fail(n, "stat FIELD VALUE...");
      const StatField* f = nullptr;
      for (const StatField& s : kStatFields)
        if (t[1] == s.name) f = &s;
      if (!f) Fail(n, "unknown name: no stats field is called " + t[1]);
      // The drive has forms of different lengths (none, builtin C, C1 C2), so its values are
      // checked as a whole in Stats and not counted here.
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

public:
  // Public and static because ModelCompiler uses it too, to decide whether a target line is a
  // text's name. Names of this form hold no quote, so a trailing ' on an operand can only mean the
  // mirror.
  static bool ValidName(const std::string& s) {
    if (s.empty() || !(isalpha(uint8_t(s[0])) || s[0] == '_')) return false;
    for (char c : s)
      if (!(isalnum(uint8_t(c)) || c == '_')) return false;
    return true;
  }

 private:
  // stats columns FIELD...: the head of the rows that follow in this source; stats MODEL
  // VALUE...: one value a column, '-' for none, a pair as A/B, a drive as builtin/C, C1/C2
  // or none.
  void StatsTableLine(int n, const std::vector<std::string>& t) {
    if (t.size() >= 2 && t[1] == "columns") {
      // A new head replaces the earlier one, so one source may hold several tables with different
      // columns. The columns belong to this reader and do not carry over to the next source.
      columns_.clear();
      for (size_t i = 2; i < t.size(); i++) {
        const StatField* f = nullptr;
        for (const StatField& s : kStatFields)
          if (t[i] == s.name) f = &s;
        if (!f) Fail(n, "unknown name: no stats field is called " + t[i]);
        if (std::count(columns_.begin(), columns_.end(), f)) Fail(n, "the stats field " + t[i] + " is a column twice");
        columns_.push_back(f);
      }
      if (columns_.empty()) Fail(n, "stats columns FIELD...");
      return;
    }
    if (t.size() < 2 || !ValidName(t[1])) Fail(n, "stats columns FIELD..., or stats MODEL VALUE...");
    if (columns_.empty()) Fail(n, "a row of the stats table before its head (stats columns FIELD...)");
    // t.size() is unsigned; the test two steps up guarantees at least two tokens, so the
    // subtraction cannot wrap round.
    if (t.size() - 2 != columns_.size())
      Fail(n, "the row has " + std::to_string(t.size() - 2) + " values for " + std::to_string(columns_.size()) + " columns");
    StatsRow row;
    row.file = src_.path, row.model = t[1], row.line = n;
    for (size_t i = 0; i < columns_.size(); i++) {
      const std::string& v = t[i + 2];
      // A '-' leaves the field out, as if no stat line had been written for it. The words of the
      // record then keep their default.
      if (v == "-") continue;
      std::vector<std::string> vals;
      // Splits at each '/', the last piece ending at the end of the token: "12/-3" gives 12 and
      // -3, "builtin/4" gives builtin and 4. A slash at the end yields an empty last piece, which
      // ParseInt refuses when the record is made.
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
    // Reached only when every cell of the row has passed, so a faulty row adds nothing.
    rows_.push_back(row);
  }

  // The model is built in a local and added once the whole line has been read. "model NAME in
  // default 0 2, builtin 4" gives the placements default 0, default 2 and builtin 4; the comma is
  // a token of its own even without a blank before it.
  void ModelLine(int n, const std::vector<std::string>& t) {
    // model NAME in TABLE NUMBER... [, TABLE NUMBER...]...
    if (t.size() < 5 || t[2] != "in") Fail(n, "model NAME in TABLE NUMBER");
    if (!ValidName(t[1])) Fail(n, "a model's name is a name: " + t[1]);
    ModelSource m;
    m.name = t[1], m.file = src_.path, m.line = n;
    for (size_t i = 3; i < t.size();) {
      bool known = false;
      for (const TableName& tn : kTables) known |= t[i] == tn.name;
      if (!known) Fail(n, "unknown name: no model table is called " + t[i]);
      const std::string table = t[i++];
      long long v;
      // Just makes sure that a table name is followed by at least one number. The loop below
      // parses the same token again with the range and evenness tests.
      if (i >= t.size() || !ParseInt(t[i], v)) Fail(n, "a model number follows the table's name");
      for (; i < t.size() && t[i] != ","; i++) {
        // Numbers are byte offsets into a table of words, so they are even; half of one is the
        // entry. 65534 is the largest even number a word holds.
        if (!ParseInt(t[i], v) || v < 0 || v > 65534 || (v & 1))
          Fail(n, "a model number is an even byte offset, 0 to 65534: " + t[i]);
        m.placements.push_back({table, int(v)});
      }
      if (i < t.size()) i++;  // the ','
    }
    models_.push_back(m);
    // Set after the push, so Current has a model to return. Leaving the hit section here is what
    // makes a hit section last until the next model.
    current_ = true;
    inHit_ = false;
  }

  // about TEXT: what the model is, the rest of the line as it stands (a comment after it
  // left out). It becomes a cell of the models' table, so it holds no '|'.
  void AboutLine(ModelSource& m, int n, const std::string& raw) {
    if (!m.about.empty()) Fail(n, "about is given twice (first at line " + std::to_string(m.aboutLine) + ")");
    // Taken from the raw line and not from the tokens, because joining tokens would lose the
    // spacing and any '=' or ',' would stand apart. The first token is known to be "about", so the
    // first match is the keyword itself.
    std::string text = raw.substr(raw.find("about") + 5);
    // A '#' counts as a comment only with a blank or an end of the text on both sides, so "#5" or
    // "C#" inside the description is kept.
    for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + 1))
      if ((at == 0 || text[at - 1] == ' ' || text[at - 1] == '\t') &&
          (at + 1 >= text.size() || text[at + 1] == ' ' || text[at + 1] == '\t')) {
        text.erase(at);
        break;
      }
    const size_t first = text.find_first_not_of(" \t\r"), last = text.find_last_not_of(" \t\r");
    // Text of nothing but blanks has no first character to keep and becomes empty, which the next
    // test reports.
    text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    if (text.empty()) Fail(n, "about TEXT: the words that say what the model is");
    if (text.find('|') != std::string::npos) Fail(n, "about's text holds no '|': it is a cell of the models' table");
    m.about = text, m.aboutLine = n;
  }

  void VertexLine(ModelSource& m, int n, const std::vector<std::string>& t) {
    if (t.size() < 3 || !ValidName(t[1])) Fail(n, "vertex NAME X Y Z, or vertex NAME = RULE ...");
    VertexDef v;
    v.name = t[1], v.line = n;
    // The argument is the index of X: 2 in "vertex A 1 2 3" and 4 in "vertex A = foot 1 2 3". The
    // coordinates must be the last tokens. Each becomes one signed byte of the vertex entry, hence
    // -128 to 127.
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
      // The plain kind has an empty word, and testing its first character keeps it from being
      // matched as a rule.
      for (const VKindInfo& k : kVKinds)
        if (*k.word && t[3] == k.word) info = &k;
      if (!info) Fail(n, "unknown name: no vertex rule is called " + t[3]);
      v.kind = info->kind;
      if (v.kind == VKind::Foot || v.kind == VKind::Radial) {
        coords(4);
      } else {
        // The lerp's operand is one token (#n) or two (var n, obj n).
        const bool twoTokenOperand = v.kind == VKind::Lerp && t.size() >= 2 && (t[t.size() - 2] == "var" || t[t.size() - 2] == "obj");
        // Counts the tokens behind the vertices, so that the total can be checked exactly. "vertex
        // M = lerp A B #5" has 4 + 2 + 1 = 7 tokens, "vertex M = lerp A B var 3" has 4 + 2 + 2 =
        // 8.
        const size_t extra = v.kind == VKind::Jitter || v.kind == VKind::Lerp ? (twoTokenOperand ? 2 : 1) : 0;
        if (t.size() != 4 + size_t(info->operands) + extra)
          Fail(n, std::string(info->word) + " takes " + std::to_string(info->operands) + " vertices" +
                      (v.kind == VKind::Jitter ? " and a shift" : v.kind == VKind::Lerp ? " and an operand" : ""));
        for (int i = 0; i < info->operands; i++) v.operands.push_back(t[4 + size_t(i)]);
        const std::string& last = t.back();
        if (v.kind == VKind::Jitter) {
          long long s;
          if (!ParseInt(last, s) || s < 0 || s > 63) Fail(n, "the jitter's shift is 0 to 63: " + last);
          v.shift = int(s);
        }
        // Passes just the last one or two tokens; OperandSpec fails if any of them is left over.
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
    // The number of tokens picks the form: five for a plane, seven for a direction at an anchor.
    if (t.size() == 5) {
      d.plane = {t[2], t[3], t[4]};
      d.anchor = t[2];
    } else if (t.size() == 7 && t[2] == "at") {
      d.anchor = t[3];
      if (!ParseReal(t[4], d.dx) || !ParseReal(t[5], d.dy) || !ParseReal(t[6], d.dz))
        Fail(n, "a normal's direction is three numbers");
      // Normals divides by the length, so a zero direction is refused here, where its line is
      // known. Three vertices on one line can give the same zero, and that is tested once their
      // positions are known.
      if (d.dx == 0 && d.dy == 0 && d.dz == 0) Fail(n, "a normal has a direction");
    } else {
      Fail(n, "normal NAME A B C, or normal NAME at V X Y Z");
    }
    m.normals.push_back(d);
  }

 public:
  // A ModelOperandSpec: #n (0 to 63), #n*1024 or a multiple of 1024 up to 64512, var n (0
  // to 31), obj n (0 to 63).
  static bool Spec(const std::vector<std::string>& t, size_t& i, uint8_t& b, std::string& why) {
    // Moves i past the operand and sets b only on success; on failure it leaves the reason in why
    // for the caller to report with its own line. Static, so that Reader and ModelCompiler encode
    // operands by one rule.
    if (i >= t.size()) return why = "an operand is missing", false;
    const std::string& s = t[i];
    if (s == "var" || s == "obj") {
      long long v;
      if (i + 1 >= t.size() || !ParseInt(t[i + 1], v)) return why = s + " takes a number", false;
      if (s == "var" && (v < 0 || v >= kVariables))
        return why = "var " + t[i + 1] + ": the program's variables are 0 to 31", false;
      if (s == "obj" && (v < 0 || v >= kObjectWords))
        return why = "obj " + t[i + 1] + ": an operand reaches the object's words 0 to 63", false;
      // The top two bits give the form and the low six the number: 00 for #n, 01 for a multiple of
      // 1024, 10 for obj and 11 for var. So #5 is $05, #3*1024 is $43, obj 2 is $82 and var 3 is
      // $c3. SpecAt recognises a variable by b >= $c0.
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
        v *= 1024;
      } else if (!ParseInt(body, v)) {
        return why = "an immediate is #n or #n*1024: " + s, false;
      }
      // The small range is tried first, so zero is encoded as $00 however it was written. #2048
      // and #2*1024 both become $42. #64 fits neither form and is refused.
      if (v >= 0 && v <= 63) b = uint8_t(v);
      else if (v > 0 && v % 1024 == 0 && v / 1024 <= 63) b = uint8_t(0x40 | (v / 1024));
      else return why = "an immediate is 0 to 63 or a multiple of 1024 up to 64512: " + s, false;
      i++;
      return true;
    }
    return why = "an operand is #n, #n*1024, var n or obj n: " + s, false;
  }
  uint8_t OperandSpec(int n, const std::vector<std::string>& t) {
    // The form for a vertex rule: one operand and nothing after it. Statements go through
    // ModelCompiler::SpecAt instead, which lets further tokens follow.
    size_t i = 0;
    uint8_t b = 0;
    std::string why;
    if (!Spec(t, i, b, why)) Fail(n, why);
    if (i != t.size()) Fail(n, "more than one operand");
    return b;
  }

 private:
  void ProgramLine(ModelSource& m, int n, const std::string& raw, const std::vector<std::string>& t) {
    Stmt s;
    s.line = n;
    // The statement's own text is kept for the listing in ModelAssembly, and ModelReport reads the
    // distances and sizes of the conditions back from it.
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
      // The end is encoded like a goto and takes the same two words; Distance returns 0 for it,
      // and that is what ends a program.
      s.kind = SKind::End, s.words = 2, s.target = "end";
    } else if (w == "goto") {
      if (s.toks.size() != 1) Fail(n, "goto LABEL");
      s.kind = SKind::Goto, s.words = 2, s.target = s.toks[0];
    } else if (w == "if" || w == "unless") {
      // if|unless CONDITION goto LABEL | end
      s.kind = SKind::If;
      // After this the keyword is token 0. "if far 500 goto L" becomes {if, far, 500, goto, L},
      // the target L is taken and the list is cut to {if, far, 500}. "if var 3 end" leaves {if,
      // var, 3} with the target "end".
      s.toks.insert(s.toks.begin(), w);
      const size_t k = s.toks.size();
      if (k >= 2 && s.toks[k - 1] == "end") {
        s.target = "end";
        s.toks.pop_back();
      } else if (k >= 3 && s.toks[k - 2] == "goto") {
        s.target = s.toks[k - 1];
        s.toks.resize(k - 2);
      } else {
        Fail(n, w + " CONDITION goto LABEL, or " + w + " CONDITION end");
      }
      // A size test carries a 32-bit operand (a flag, the pixels and two vertices) and so needs
      // one word more than the other conditions.
      s.words = s.toks.size() >= 2 && (s.toks[1] == "small" || s.toks[1] == "large") ? 3 : 2;
    } else if (w == "let") {
      s.kind = SKind::Let, s.words = 2;
    } else if (w == "sound") {
      s.kind = SKind::Sound, s.words = 1;
    } else if (w == "colour") {
      s.kind = SKind::Colour;
      // The seven extra words are the colour table that a selector picks from.
      s.words = 2 + (std::find(s.toks.begin(), s.toks.end(), "by") != s.toks.end() ? 7 : 0);
    } else if (w == "face") {
      s.kind = SKind::Face, s.words = 3;
    } else if (w == "quad") {
      s.kind = SKind::Quad, s.words = 4;
    } else if (w == "mirrored") {
      if (s.toks.empty() || (s.toks[0] != "face" && s.toks[0] != "quad")) Fail(n, "mirrored face ..., or mirrored quad ...");
      s.kind = s.toks[0] == "face" ? SKind::MirroredFace : SKind::MirroredQuad;
      s.words = s.toks[0] == "face" ? 3 : 4;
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
      const int count = int(s.toks.size()) - 1 - int(modeWords);
      if (count < 1) Fail(n, "points COLOUR MODE VERTEX...");
      if (count > kMaxPoints) Fail(n, "a point list holds at most 4096 points");
      // Two words of head, then two vertices a word. An odd count leaves the last low byte free
      // for the end mark, while an even count needs a word for it. Three points take 2 + 2 = 4
      // words, four points 2 + 2 + 1 = 5. EncodePoints must lay them out the same way.
      s.words = 2 + (count + 1) / 2 + (count % 2 == 0 ? 1 : 0);
    } else if (w == "list") {
      s.kind = SKind::List;
      s.words = 1;
      if (!s.toks.empty() && (s.toks[0] == "farthest" || s.toks[0] == "nearest")) {
        if (s.toks.size() < 3) Fail(n, "list " + s.toks[0] + " VERTEX VERTEX...");
        // The first vertex sits in the opcode word and each further one has a word of its own:
        // "list farthest A B C" has four tokens after the keyword and takes 1 + 2 = 3 words.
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
      // The count must not be negative, so the window moves forward only. The shift itself is
      // applied by Layout along the program's paths, not in the order of the source.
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
      // Its size stays 0 until endbody, when BodyWords can work it out from the parts.
      s.kind = SKind::Body;
      s.body.line = n;
      s.body.head = s.toks;
      bodyOpen_ = true;
    } else if (!SecondHalfStatement(m, n, w, s)) {
      Fail(n, "unknown name: no statement is called " + w);
    }
    // Statements for which this is false end a path; Layout follows just their target, if they
    // have one. A condition keeps it true and has a target as well, so both ways are followed.
    s.fallsThrough = s.kind != SKind::End && s.kind != SKind::Goto && s.kind != SKind::Advance;
    // A glyph statement has already changed glyph_ in SecondHalfStatement, so it counts as part of
    // its own glyph.
    s.glyph = glyph_;
    m.program.push_back(s);
    // Set after the push, because PolygonBody adds the commands to the last statement of the
    // program.
    if (s.kind == SKind::Polygon) polygon_ = true, polygonLine_ = n;
  }

  // ---- The renderer's second half: the statements' forms and sizes.

  // polygon COLOUR NORMAL [cull] [key V], then its edge program a command a line (start A B,
  // start A curve C1 C2 B, line V, curve C1 C2 V, close, circle V RADIUS NORMAL) and
  // endpolygon; curveline, teardrop, tube, aux, child, text, and a font's glyph and advance.
  bool SecondHalfStatement(ModelSource& m, int n, const std::string& w, Stmt& s) {
    // Returns false for a word it does not know, so ProgramLine can report it. The sizes come from
    // the number and presence of words alone; whether the operands are well formed is checked when
    // the statement is encoded, together with the size.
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
      // Colour and scale share one extra word, and up to four links share two. A child with a
      // colour and one link takes 2 + 1 + 2 = 5 words, one with neither takes 2.
      s.kind = SKind::Child, s.words = 2 + (has("colour") || has("scale") ? 1 : 0) + (has("link") ? 2 : 0);
    } else if (w == "text") {
      s.kind = SKind::Text, s.words = 4;
    } else if (w == "glyph") {
      if (!m.fontLine) Fail(n, "a glyph belongs to a font: give 'font newline V' first");
      if (t.size() != 1) Fail(n, "glyph CHARACTER ('A' or a code 32 to 126)");
      const int c = GlyphCode(n, t[0]);
      // Strictly rising codes also rule out a second glyph for a character. FontBlock stores where
      // each program starts and where the last one ends, so in memory the programs must follow one
      // another in character order.
      if (c <= glyph_) Fail(n, "the glyphs come in the order of their characters, 32 to 126");
      glyph_ = c;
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
    if (c < 32 || c > 126) Fail(n, "a glyph's character is 'A' or a code from 32 to 126: " + tok);
    return c;
  }
  void FontLine(ModelSource& m, int n, const std::vector<std::string>& t) {
    if (t.size() != 3 || t[1] != "newline") Fail(n, "font newline V: the model is a font, V its newline vertex");
    if (m.fontLine) Fail(n, "font is given twice");
    // Glyphs are refused until the font statement has been seen, and what precedes the first glyph
    // is the font's own program, so this statement has to come before either.
    if (!m.program.empty()) Fail(n, "font comes before the program");
    m.fontLine = n, m.newline = t[2];
  }
  // A line of an open polygon: a command of its edge program, or endpolygon.
  void PolygonBody(ModelSource& m, int n, const std::vector<std::string>& t) {
    // No statement can be added while the polygon is open, so the last one is still the polygon.
    Stmt& s = m.program.back();
    if (t[0] == "endpolygon") {
      if (t.size() != 1) Fail(n, "endpolygon takes no operands");
      polygon_ = false;
      int bytes = 0;
      bool closed = false;
      for (const auto& c : EdgeSegments(s.toks)) {
        const bool curve = std::find(c.begin(), c.end(), "curve") != c.end();
        // These are the byte counts EncodePolygon writes, and each is even so that the program
        // fills whole words. "start A B", "line C", "close" count 4 + 2 + 2 = 8 bytes, or 2 + 8 /
        // 2 = 6 words. Without the last close it is 6 bytes plus 2 for the end: the same 6 words.
        bytes += c[0] == "start" ? (curve ? 6 : 4) : c[0] == "line" || c[0] == "close" ? 2 : 4;
        closed = c[0] == "close";
      }
      if (!bytes) Fail(n, "a polygon has an edge program: at least one contour or circle");
      bytes += closed ? 0 : 2;  // the end closes the last contour (a last close becomes it)
      s.words = 2 + bytes / 2;
      return;
    }
    static const char* const kCommands[] = {"start", "line", "curve", "close", "circle"};
    if (std::find_if(std::begin(kCommands), std::end(kCommands), [&](const char* c) { return t[0] == c; }) == std::end(kCommands))
      Fail(n, "an edge program holds start, line, curve, close and circle; endpolygon ends it: " + t[0]);
    // The separator keeps the commands apart in one flat list of tokens. ';' is not split off by
    // the tokeniser, so it is put in here.
    s.toks.push_back(";");
    s.toks.insert(s.toks.end(), t.begin(), t.end());
  }
  void PolygonLeftOpen() {
    // Called at a new model and at the end of the source, the two places where a polygon can be
    // cut short. Clearing the flag first keeps the next model's lines from being read as edge
    // commands.
    if (!polygon_) return;
    polygon_ = false;
    errors_.push_back({src_.path, polygonLine_, "the polygon has no endpolygon"});
  }

  // A line of an open body: one of its parts, or the endbody that closes it.
  void BodyLine(int n, const std::vector<std::string>& t) {
    Stmt& s = models_.back().program.back();
    if (t[0] != "endbody") {
      s.body.parts.push_back({n, t});
      return;
    }
    // Cleared before the operands are checked, so a malformed endbody still closes the body and
    // does not take the following lines into it.
    bodyOpen_ = false;
    if (t.size() != 1) Fail(n, "endbody takes no operands");
    s.words = BodyWords(s.body);
  }

  const Source& src_;
  std::vector<ModelSource>& models_;
  std::vector<Error>& errors_;
  std::vector<StatsRow>& rows_;
  std::vector<const StatField*> columns_;
  // Stays true once the first model line of this source has been accepted.
  bool current_ = false;
  bool inHit_ = false;
  bool bodyOpen_ = false;
  bool polygon_ = false;  // an edge program is being read
  int polygonLine_ = 0;
  int glyph_ = -1;  // the character of the glyph being read
};

// ---- One model: its names resolved, its limits checked, its words made.

struct Colour {
  // Twelve bits, four each for red, green and blue. The two flags travel in the lowest bits of
  // green and red when the colour is packed by Field, which is why CheckColour asks for even
  // components.
  int rgb = 0;
  bool rel = false, flat = false;
};

class ModelCompiler {
 public:
  ModelCompiler(const ModelSource& m, std::vector<Error>& errors) : m_(m), errors_(errors) {}

  // Names come first since every later step resolves them. The next five steps each run even if
  // another has failed, to report as much as possible in one go. Layout needs the statement sizes,
  // Encode needs Layout's offsets and window states, and Sizes comes last because it needs the
  // lengths of all parts. False means out is incomplete and must be dropped.
  bool Run(Model& out) {
    out.name = m_.name, out.file = m_.file, out.line = m_.line, out.placements = m_.placements;
    out.about = m_.about;
    Try([&] { Names(); });
    if (failed_) return false;
    Try([&] { Header(out); });
    Try([&] { Vertices(out); });
    Try([&] { Normals(out); });
    Try([&] { HitData(out); });
    Try([&] { Stats(out); });
    if (failed_) return false;
    Layout();
    if (failed_) return false;
    // A separate Try for each statement, so a fault in one does not hide those in the next.
    for (size_t i = 0; i < m_.program.size(); i++) Try([&] { out.program.push_back(Encode(i)); });
    if (failed_) return false;
    Try([&] { Sizes(out); });
    out.parentVertices = parentVertices_, out.children = children_, out.fonts = fonts_;
    return !failed_;
  }

 private:
  void Try(const std::function<void()>& f) {
    try {
      f();
    } catch (Failure&) {
    }
  }
  [[noreturn]] void Fail(int line, const std::string& m) {
    errors_.push_back({m_.file, line, m});
    failed_ = true;
    throw Failure{};
  }
  // Unlike Fail this returns, for loops that can go on to the next item. Both set failed_, so the
  // model is not written in either case.
  void Report(int line, const std::string& m) {
    errors_.push_back({m_.file, line, m});
    failed_ = true;
  }

  // ---- Names: vertices (NAME and its mirror NAME'), normals, labels.

  void Names() {
    // The first definition of a name keeps it. A repeated one still takes up an entry, but the
    // model has failed by then.
    for (size_t k = 0; k < m_.vertices.size(); k++) {
      const VertexDef& v = m_.vertices[k];
      if (!vertexByName_.insert({v.name, int(k)}).second) Report(v.line, "the vertex " + v.name + " is defined twice");
    }
    for (size_t k = 0; k < m_.normals.size(); k++) {
      const NormalDef& d = m_.normals[k];
      // insert is not reached for "always", so that name cannot be given to a table normal;
      // NormalNumber maps it to the head's 0 and 1.
      if (d.name == "always" || !normalByName_.insert({d.name, int(k)}).second)
        Report(d.line, "the normal " + d.name + " is defined twice");
    }
  }

  // Record R = 2 x entry (+ 1 for NAME') of a vertex name; parent1 to parent5 are refused.
  int Record(int line, const std::string& tok) {
    // Rules, normals and the hit data name vertices of this model only. Statements may use parent1
    // to parent5, and VertexAt takes those before it comes here.
    if (tok.rfind("parent", 0) == 0 && tok.size() == 7 && tok[6] >= '1' && tok[6] <= '5')
      Fail(line, tok + ": a parent's vertex is an operand of a statement (of a model drawn as a child), not of a rule");
    std::string name = tok;
    int mirror = 0;
    // The third vertex of a source, C, is entry 2: C gives record 4 and C' record 5. Flipping bit
    // 0 thus turns a record into its mirror, which Vertices and Position both use.
    if (!name.empty() && name.back() == '\'') name.pop_back(), mirror = 1;
    auto it = vertexByName_.find(name);
    if (it == vertexByName_.end()) Fail(line, "unknown name: no vertex is called " + name);
    return 2 * it->second + mirror;
  }
  // Normal number of a name (NAME' its mirror); always and always' are the head's 0 and 1.
  int NormalNumber(int line, const std::string& tok) {
    std::string name = tok;
    int mirror = 0;
    // The first normal of a source is number 2 and its mirror 3, because the table's entries are
    // counted after the pair for always.
    if (!name.empty() && name.back() == '\'') name.pop_back(), mirror = 1;
    if (name == "always") return mirror;
    auto it = normalByName_.find(name);
    if (it == normalByName_.end()) Fail(line, "unknown name: no normal is called " + name);
    return 2 * (it->second + 1) + mirror;
  }

  // ---- The header.

  long long FieldInt(const std::string& f, long long def, long long lo, long long hi, bool never = false) {
    // The default is returned without a range test, so it may lie outside the range. The cache
    // field uses this: its values start at 1, and 0 means it was not given.
    auto it = m_.fields.find(f);
    if (it == m_.fields.end()) return def;
    const auto& [line, vals] = it->second;
    if (never && vals[0] == "never") return kNever;
    long long v;
    if (!ParseInt(vals[0], v)) Fail(line, f + " is a whole number: " + vals[0]);
    if (v < lo || v > hi)
      Fail(line, f + " " + vals[0] + ": from " + std::to_string(lo) + " to " + std::to_string(hi) +
                     (f == "radiusA" || f == "radiusB" ? " (a mantissa that reads the same signed or unsigned)" : ""));
    return v;
  }

  void Header(Model& out) {
    scale_ = int(FieldInt("scale", 0, 0, kMaxScaleExponent));
    depthShift_ = int(FieldInt("depthshift", 0, -64, 64));
    // Both exponents are checked as a sum because the radii are scaled by the two together. Scale
    // 10 with depthshift -20 gives -10 and is refused, though each value is within its own range.
    if (scale_ + depthShift_ > kMaxRadiusExponent || scale_ + depthShift_ < -8)
      Fail(m_.fields.count("depthshift") ? m_.fields.at("depthshift").first : m_.line,
           "scale + depthshift is the radii's exponent: -8 to 55");
    hide_ = int(FieldInt("hide", kNever, 0, kNever, true));
    disc_ = int(FieldInt("disc", kNever, 0, kNever, true));
    // Index n of the header is the word at byte offset 2n, so these are +22 and +24. Header fills
    // only the words that come from fields; Sizes adds those that depend on the finished parts.
    out.header[11] = uint16_t(FieldInt("radiusA", 0, 0, kMaxMantissa));
    out.header[12] = uint16_t(FieldInt("radiusB", 0, 0, kMaxMantissa));
    cacheEntries_ = int(FieldInt("cache", 0, 1, 511));
    // +18: the far disc's colour and style, and the light source's nibble.
    int farWord = 0;
    bool shapes = false, styleGiven = false;
    if (auto it = m_.fields.find("far"); it != m_.fields.end()) {
      const auto& [line, vals] = it->second;
      const Colour c = ColourOf(line, vals[0]);
      CheckColour(line, c, true, true, true, "the far disc");
      // The same packing as Field: $468.rel becomes $478, as the low bit of green is free to carry
      // the flag once green is known to be even.
      farWord = c.rgb | (c.rel ? 0x10 : 0) | (c.flat ? 0x100 : 0);
      if (vals.size() == 2) {
        if (vals[1] != "shapes" && vals[1] != "disc") Fail(line, "the far disc's style is shapes or disc: " + vals[1]);
        shapes = vals[1] == "shapes";
        styleGiven = true;
      }
    }
    int nibble = 0;
    if (auto it = m_.fields.find("light"); it != m_.fields.end()) {
      const auto& [line, vals] = it->second;
      long long r;
      if (vals[0] == "none" && vals.size() == 1) {
        nibble = 0;
      } else if (vals[0] == "source" && vals.size() == 2 && ParseInt(vals[1], r) && r >= 0 && r <= 7) {
        // The 8 becomes bit 15 of the word and R sits in bits 12 to 14. Light source 2 with the
        // far colour $468 gives $a468.
        nibble = 8 | int(r);
      } else {
        Fail(line, "light none, or light source R (a light record 0 to 7)");
      }
    }
    const int farLine = m_.fields.count("far") ? m_.fields.at("far").first : m_.line;
    // Bit 15 is both the light source's bit and the far disc's shapes style.
    if (styleGiven && shapes != bool(nibble & 8))
      Fail(farLine, shapes ? "a far disc drawn as shapes is the mark of a light source: give 'light source R'"
                           : "a light source's far disc is drawn as shapes (bit 15 is both)");
    out.header[9] = uint16_t(nibble << 12 | farWord);
  }

  // ---- Vertices and their entries.

  // A plain vertex named berth<N> (N from 1, no leading 0) places berth N.
  static void AddBerth(Model& out, const VertexDef& v) {
    // Accepts berth1 to berth99. "berth", "berth0", "berth05" and "berth100" are ordinary
    // vertices, without a fault. The limit of two digits also keeps stoi in range.
    const std::string digits = v.name.size() > 5 && v.name.compare(0, 5, "berth") == 0 ? v.name.substr(5) : "";
    if (digits.empty() || digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 2)
      return;
    out.berths.push_back({std::stoi(digits), {v.x, v.y, v.z}});
  }

  void Vertices(Model& out) {
    const int n = int(m_.vertices.size());
    kinds_.assign(size_t(n), VKind::Plain);
    // All kinds are gathered before any operand is looked at, so a rule may name a vertex that is
    // defined further down.
    for (int k = 0; k < n; k++) kinds_[size_t(k)] = m_.vertices[size_t(k)].kind;
    // Operands: vertex numbers relative to the window at the draw's start (no window may be
    // moved by a model with derived vertices, see Layout).
    deps_.assign(size_t(2 * n), {});
    for (int k = 0; k < n; k++) {
      const VertexDef& v = m_.vertices[size_t(k)];
      const VKindInfo& info = InfoOf(v.kind);
      // The four bytes of an entry: its kind and three values. A negative coordinate becomes its
      // two's complement byte, so -1 is $ff. For a derived vertex the last three are replaced
      // below.
      uint8_t e[4] = {uint8_t(info.entryKind), uint8_t(v.x), uint8_t(v.y), uint8_t(v.z)};
      std::vector<int> ops;
      for (const std::string& o : v.operands) ops.push_back(Record(v.line, o));
      for (int r : ops) {
        if (info.rotated && InfoOf(kinds_[size_t(r / 2)]).screen)
          Report(v.line, "the rule " + std::string(info.word) + " takes rotated vertices: " + m_.vertices[size_t(r / 2)].name +
                             " is a screen-space one");
        // Most rules hold an operand in one byte and stop at record 127, the mirror of entry 63.
        // Negate and jitter have a single operand and spread it over two bytes, so they reach
        // further.
        if (v.kind != VKind::Negate && v.kind != VKind::Jitter && r > 127)
          Report(v.line, "a vertex operand is a byte: record " + std::to_string(r) + " is too far (127 at most)");
      }
      switch (v.kind) {
        case VKind::Plain:
        case VKind::Foot:
        case VKind::Radial:
          break;
        case VKind::Negate:
        case VKind::Jitter:
          e[1] = v.kind == VKind::Jitter ? uint8_t(v.shift) : 0;
          // High byte first: record 300 is $012c and is stored as $01, $2c.
          e[2] = uint8_t(ops[0] >> 8), e[3] = uint8_t(ops[0]);
          break;
        case VKind::Parallelogram:
          e[1] = uint8_t(ops[0]), e[2] = uint8_t(ops[1]), e[3] = uint8_t(ops[2]);
          break;
        case VKind::Lerp:
          e[1] = v.spec, e[2] = uint8_t(ops[0]), e[3] = uint8_t(ops[1]);
          break;
        default:
          e[1] = 0, e[2] = uint8_t(ops[0]), e[3] = uint8_t(ops[1]);
          break;
      }
      out.vertices.insert(out.vertices.end(), e, e + 4);
      if (v.kind == VKind::Plain) AddBerth(out, v);
      // The records each record needs first: a pair built at once fetches the operands of both.
      for (int r : ops) {
        // Record 2k is built from the operands as named and 2k + 1 from their mirrors, r ^ 1.
        // Where the pair is built in one go, either record needs both. If entry 5 negates record
        // 4, records 10 and 11 each depend on 4 and 5.
        deps_[size_t(2 * k)].push_back(r);
        deps_[size_t(2 * k + 1)].push_back(r ^ 1);
        if (info.both) deps_[size_t(2 * k)].push_back(r ^ 1), deps_[size_t(2 * k + 1)].push_back(r);
      }
    }
    // No chain of operands may come back to the record being built.
    std::vector<int> state(deps_.size(), 0);
    // Depth-first search with three states: 0 not visited, 1 on the current chain, 2 finished.
    // Meeting a 1 means the chain has come back to itself, as with A = negate B and B = negate A.
    // A finished record is not walked again, so shared operands cost no extra time.
    std::function<bool(int)> visit = [&](int r) {
      state[size_t(r)] = 1;
      for (int d : deps_[size_t(r)]) {
        if (d < 0 || d >= int(deps_.size())) continue;
        if (state[size_t(d)] == 1 || (state[size_t(d)] == 0 && visit(d))) return true;
      }
      state[size_t(r)] = 2;
      return false;
    };
    for (int r = 0; r < int(deps_.size()); r++)
      if (state[size_t(r)] == 0 && visit(r)) {
        const VertexDef& v = m_.vertices[size_t(r / 2)];
        // One report is enough: the other records of the same loop would repeat it.
        Report(v.line, "the operands of " + v.name + " come back to it");
        break;
      }
    entries_ = n;
  }

  // A vertex's position in model units where the rules give one (for the radius).
  bool Position(int r, double p[3], int depth = 0) {
    // Normals calls this even when Vertices has just reported a loop of operands, and without a
    // limit the recursion would then have no end. A chain deeper than 64 counts as having no
    // position.
    if (depth > 64) return false;
    const VertexDef& v = m_.vertices[size_t(r / 2)];
    const int mirror = r & 1;
    // The mirror of a derived vertex is built from the mirrors of its operands, so the flip is
    // handed down to each of them and the plain vertices at the bottom negate x.
    auto operand = [&](int i, double q[3]) {
      const int o = Record(v.line, v.operands[size_t(i)]);
      return Position(mirror ? o ^ 1 : o, q, depth + 1);
    };
    double a[3], b[3], c[3];
    switch (v.kind) {
      case VKind::Plain:
        p[0] = mirror ? -v.x : v.x, p[1] = v.y, p[2] = v.z;
        return true;
      case VKind::Foot:
        p[0] = mirror ? 0 : v.x, p[1] = v.y, p[2] = v.z;
        return true;
      case VKind::Negate:
      case VKind::Jitter:
        if (!operand(0, a)) return false;
        // Jitter keeps its operand's position: the random offset is left out of the radius and of
        // a plane.
        for (int i = 0; i < 3; i++) p[i] = v.kind == VKind::Negate ? -a[i] : a[i];
        return true;
      case VKind::Midpoint:
      case VKind::Sum:
        if (!operand(0, a) || !operand(1, b)) return false;
        for (int i = 0; i < 3; i++) p[i] = v.kind == VKind::Sum ? a[i] + b[i] : (a[i] + b[i]) / 2;
        return true;
      case VKind::Parallelogram:
        // First operand plus second minus third. With (0,0,0), (4,0,0) and (1,2,0) the result is
        // (3,-2,0).
        if (!operand(0, c) || !operand(1, a) || !operand(2, b)) return false;
        for (int i = 0; i < 3; i++) p[i] = c[i] + a[i] - b[i];
        return true;
      case VKind::Lerp:  // somewhere from A to B: the farther end counts
        if (!operand(0, a) || !operand(1, b)) return false;
        for (int i = 0; i < 3; i++) p[i] = a[i];
        if (std::hypot(b[0], b[1], b[2]) > std::hypot(a[0], a[1], a[2]))
          for (int i = 0; i < 3; i++) p[i] = b[i];
        return true;
      // The screen-space kinds and radial end here. Sizes leaves such vertices out of the radius,
      // and a normal's plane that uses one is refused.
      default:
        return false;
    }
  }

  // ---- Normals.

  void Normals(Model& out) {
    for (const NormalDef& d : m_.normals) {
      const int anchor = Record(d.line, d.anchor);
      const VertexDef& av = m_.vertices[size_t(anchor / 2)];
      if (av.kind != VKind::Plain) Fail(d.line, "a normal's point is a plain vertex: " + av.name + " is derived");
      // The anchor's record number is one byte of the normal entry, so it stops at 255, the mirror
      // of entry 127.
      if (anchor > 255) Fail(d.line, "a normal's point is a vertex 0 to 255");
      double n[3];
      NormalDirection(d, n);
      const double l = std::hypot(n[0], n[1], n[2]);
      if (l == 0) Fail(d.line, "the plane's three vertices lie on one line");
      out.normals.push_back(uint8_t(anchor));
      // The direction is scaled to length 127 and stored as signed bytes, after the anchor: four
      // bytes an entry. (0, 3, 4) has length 5 and gives 0, 76 and 102.
      for (double c : n) out.normals.push_back(uint8_t(int8_t(std::lround(127 * c / l))));
    }
  }

  // ---- The hit section, against the vertices and normals (hit_section.cpp).

  void HitData(Model& out) {
    if (!m_.hit.present) return;
    // The view lends the hit section this model's names, positions and normals through callbacks,
    // so it needs no access to the compiler itself. It lives just for the call to hit::Compile.
    hit::ModelView view;
    view.record = [&](int line, const std::string& tok) {
      std::string name = tok;
      int mirror = 0;
      if (!name.empty() && name.back() == '\'') name.pop_back(), mirror = 1;
      auto it = vertexByName_.find(name);
      // The hit section's own fault type is thrown here, since hit::Compile calls this and deals
      // in hit::Fault.
      if (it == vertexByName_.end()) throw hit::Fault{line, "unknown name: no vertex is called " + name};
      return 2 * it->second + mirror;
    };
    view.plainPosition = [&](int r, std::array<double, 3>& p) {
      if (r < 0 || r / 2 >= int(m_.vertices.size())) return false;
      const VertexDef& v = m_.vertices[size_t(r / 2)];
      if (v.kind != VKind::Plain) return false;
      p = {double((r & 1) ? -v.x : v.x), double(v.y), double(v.z)};
      return true;
    };
    for (const NormalDef& d : m_.normals) {
      hit::ModelView::Normal n;
      n.name = d.name;
      // A normal at a vertex that a faulty line left out has been reported already.
      std::string anchor = d.anchor;
      if (!anchor.empty() && anchor.back() == '\'') anchor.pop_back();
      // Tested before view.record is called below, because that throws hit::Fault and Try catches
      // only Failure. An unknown anchor would otherwise escape from the compiler altogether.
      if (!vertexByName_.count(anchor)) return;
      n.anchor = view.record(d.line, d.anchor);
      double dir[3];
      NormalDirection(d, dir);
      n.direction = {dir[0], dir[1], dir[2]};
      view.normals.push_back(n);
    }
    // Points at the bytes Normals has just written, so Normals has to run before this step.
    view.entries = &out.normals;
    std::vector<hit::Fault> faults;
    out.hit = hit::Compile(m_.hit, view, faults);
    for (const hit::Fault& f : faults) Report(f.line, f.message);
  }

  // The direction of a normal as the source gives it (not of unit length).
  void NormalDirection(const NormalDef& d, double n[3]) {
    if (!d.plane.empty()) {
      double p[3][3];
      for (int i = 0; i < 3; i++) {
        const int r = Record(d.line, d.plane[size_t(i)]);
        if (!Position(r, p[i])) Fail(d.line, "the plane's vertex " + d.plane[size_t(i)] + " has no fixed place in the model");
      }
      // With A (0,0,0), B (1,0,0) and C (0,1,0), u is (1,0,0) and w is (0,1,0), and the result is
      // (0,0,-1): towards the eye, as z points away from it. Swapping two of the vertices turns
      // the face round.
      const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
      const double w[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
      // A, B, C anticlockwise seen from the side the face looks to (x right, y up, z away
      // from the eye): the normal is (C - A) x (B - A).
      n[0] = w[1] * u[2] - w[2] * u[1], n[1] = w[2] * u[0] - w[0] * u[2], n[2] = w[0] * u[1] - w[1] * u[0];
    } else {
      n[0] = d.dx, n[1] = d.dy, n[2] = d.dz;
    }
  }

  // ---- The stats record.

  // A fault of the stats, at the table's row when a row gave them.
  [[noreturn]] void StatsFail(int line, const std::string& m) {
    errors_.push_back({m_.statsFile.empty() ? m_.file : m_.statsFile, line, m});
    failed_ = true;
    throw Failure{};
  }

  void Stats(Model& out) {
    // A model without stats gets no record at all, and Sizes writes 0 as its offset. With a single
    // field the full record is made, with defaults in the words not given.
    if (m_.stats.empty()) return;
    out.stats.assign(kStatsWords, Word{});
    for (const auto& [name, lv] : m_.stats) {
      const auto& [line, vals] = lv;
      const StatField* f = nullptr;
      for (const StatField& s : kStatFields)
        if (name == s.name) f = &s;
      if (name == "drive") {
        // drive builtin C: a fitted drive of class C; drive C1 C2: the classes NPC ships get
        long long a, b;
        // builtin 5 gives $8005. Classes 3 and 7 give $0703, the first in the low byte. none gives
        // 0, the same word as classes 0 and 0.
        if (vals.size() == 2 && vals[0] == "builtin" && ParseInt(vals[1], a) && a >= 0 && a <= kMaxDriveClass)
          out.stats[10] = W(0x8000 | int(a));
        else if (vals.size() == 2 && ParseInt(vals[0], a) && ParseInt(vals[1], b) && a >= 0 && a <= kMaxDriveClass &&
                 b >= 0 && b <= kMaxDriveClass)
          out.stats[10] = W(int(b << 8 | a));
        else if (vals.size() == 1 && vals[0] == "none")
          out.stats[10] = W(0);
        else
          StatsFail(line, "drive builtin C, drive C1 C2 or drive none, with classes 0 to 14");
        continue;
      }
      for (size_t i = 0; i < vals.size(); i++) {
        long long v;
        // The target line's word is the text that names the model's type: its id, or its name.
        if (name == "targetLine" && !ParseInt(vals[i], v) && Reader::ValidName(vals[i])) {
          // A number is taken as the text's id; anything else that is a valid name becomes a
          // symbol with the prefix "txt". The value is then filled in by the assembler, or by the
          // callback given to ModelBytes.
          out.stats[size_t(f->offset / 2) + i] = {0, "txt" + vals[i]};
          continue;
        }
        if (!ParseInt(vals[i], v) || v < -32768 || v > 65535) StatsFail(line, "a stats value is a word: " + vals[i]);
        // A pair fills neighbouring words: frontEye at byte 24 sets words 12 and 13. Both signed
        // and unsigned spellings are accepted, so -1 and 65535 store the same $ffff.
        out.stats[size_t(f->offset / 2) + i] = W(int(v));
      }
    }
  }

  // ---- The program's layout, paths, window and sub-trees.

  struct State {
    // What is known about a point of the program before its statement runs. VertexAt and NormalAt
    // read it to number their operands, so it has to be the same whichever path leads there.
    int window = 0;  // entries the window has moved on
    bool lost = false;
    int subTrees = 0;
    bool operator==(const State& o) const { return window == o.window && lost == o.lost && subTrees == o.subTrees; }
  };

  void Layout() {
    const auto& p = m_.program;
    // Byte offsets of the statements from the start of the program, with one extra element for its
    // total length. Sizes of 2, 1 and 3 words give 0, 4, 6 and 12. Sizes, Distance and FontBlock
    // all rely on that last element.
    offsets_.assign(p.size() + 1, 0);
    for (size_t i = 0; i < p.size(); i++) offsets_[i + 1] = offsets_[i] + 2 * p[i].words;
    if (p.empty()) return Report(m_.line, "the model has no program: give it at least 'end'");
    for (const Stmt& s : p)
      if (!s.target.empty() && s.target != "end" && !m_.labels.count(s.target))
        Report(s.line, "unknown name: no label is called " + s.target);
    // The walk below looks targets up with at(), which would throw on a label that is missing.
    if (failed_) return;
    // Every path from the start: the window and the open sub-trees the same wherever paths
    // meet, nothing run past the last statement, no sub-tree left open at an end.
    std::vector<bool> seen(p.size(), false);
    // A statement no path reaches keeps the default state and is encoded as if the window stood at
    // its start.
    states_.assign(p.size(), {});
    std::vector<size_t> work{0};
    seen[0] = true;
    if (p[0].kind == SKind::Glyph) return Report(p[0].line, "a font's own program comes before its glyphs (at least 'end')");
    // A glyph is not reached from the main program, so each one is seeded as a start of its own
    // with an unmoved window and no open sub-tree.
    for (size_t g = 1; g < p.size(); g++)  // each glyph a program of its own
      if (p[g].kind == SKind::Glyph) seen[g] = true, work.push_back(g);
    // Takes the state after one statement to the next. The glyph tests come first, as running into
    // a glyph by falling through and skipping out of one are faults even when the target exists. A
    // first visit stores the state and queues the statement; a later one only compares.
    auto reach = [&](size_t from, size_t to, const State& st, bool skip) {
      if (to < p.size() && p[to].kind == SKind::Glyph && !skip)
        return Report(p[to].line, "the program before this glyph runs on into it (end it with advance, end or goto)");
      if (to < p.size() && skip && p[to].glyph != p[from].glyph)
        return Report(p[from].line, "the skip to " + p[from].target + " leaves its glyph");
      if (to >= p.size()) {
        if (skip) return Report(p[from].line, "the skip to " + p[from].target + " leaves the program (its label is past the end)");
        return Report(p[from].line, "a path runs off the end of the program (end it with 'end' or 'goto')");
      }
      if (!seen[to]) {
        // Marked when queued and not when taken off, so a statement is queued once and a program
        // with backward skips still comes to an end.
        seen[to] = true, states_[to] = st;
        work.push_back(to);
      } else if (!(states_[to] == st)) {
        const int line = p[to].line;
        if (states_[to].subTrees != st.subTrees) Report(line, "the paths that meet here have different sub-trees open");
        else Report(line, "the paths that meet here have the vertex window in different places");
      }
    };
    // Stops at the first fault. A wrong state would spread along the path and cause reports that
    // only repeat it.
    while (!work.empty() && !failed_) {
      const size_t i = work.back();
      work.pop_back();
      const Stmt& s = p[i];
      State st = states_[i];
      // The statement's own effect is applied before either way out, so a target and the next
      // statement both start from the state after it.
      st.window += s.windowDelta;
      st.lost |= s.windowLost;
      st.subTrees += s.subTreeDelta;
      if (st.subTrees < 0) Report(s.line, "endsubtree without an open sub-tree");
      if (st.subTrees > kMaxSubTrees) Report(s.line, "more than three sub-trees open at once");
      auto exits = [&] {
        if (st.subTrees != 0) Report(s.line, "the program ends here with a sub-tree open (close it with endsubtree)");
      };
      // A condition goes through both lines: its target here and the next statement below.
      // Reaching "end" is an exit and must find no sub-tree open.
      if (!s.target.empty()) {
        if (s.target == "end") exits();
        else reach(i, size_t(m_.labels.at(s.target).first), st, true);
      }
      if (s.fallsThrough) reach(i, i + 1, st, false);
    }
  }

  // The skip's distance field: words from after the statement to its label.
  int Distance(size_t i) {
    const Stmt& s = m_.program[i];
    if (s.target == "end") return 0;
    const size_t to = size_t(m_.labels.at(s.target).first);
    // Counted from the end of the skip, in words. A 2-word goto at offset 0, then 3 words, then
    // the label at offset 10: (10 - 4) / 2 = 3. The result goes above the five opcode bits, which
    // leaves 11 signed bits, -1024 to 1023.
    const int d = (offsets_[to] - offsets_[i + 1]) / 2;
    if (d == 0) Fail(s.line, "a skip to the statement right after it would end the program instead");
    if (d < -1024 || d > 1023) Fail(s.line, "the skip to " + s.target + " is " + std::to_string(d) + " words: -1024 to 1023");
    return d;
  }

  // ---- Operands in their own terms.

  Colour ColourOf(int line, const std::string& tok) {
    Colour c;
    std::string s = tok;
    // Takes the flags off from the right, so $468.rel.flat and $468.flat.rel mean the same.
    for (;;) {
      const size_t dot = s.rfind('.');
      if (dot == std::string::npos) break;
      const std::string flag = s.substr(dot + 1);
      if (flag == "rel") c.rel = true;
      else if (flag == "flat") c.flat = true;
      else Fail(line, "a colour's flags are .rel and .flat: " + tok);
      s = s.substr(0, dot);
    }
    long long v;
    // The hex prefix is required: a bare 468 would read as decimal and give a different colour
    // without notice.
    if ((s.empty() || (s[0] != '$' && s.rfind("0x", 0) != 0)) || !ParseInt(s, v) || v < 0 || v > 0xFFF)
      Fail(line, "a colour is $RGB (0 to $fff): " + tok);
    c.rgb = int(v);
    return c;
  }
  // The opcode's field keeps components whose lowest bit is free only when even.
  void CheckColour(int line, const Colour& c, bool evenRed, bool evenGreen, bool evenBlue, const std::string& what) {
    const char* odd = nullptr;
    // Field puts .flat in the low bit of red and .rel in the low bit of green. In an opcode word
    // the colour is shifted left by 4, so the low bit of blue falls on bit 4, which belongs to the
    // opcode number. Colours stored in a word of their own keep that bit, and their callers pass
    // false for blue. $579 is refused for its red; just the first odd component is named.
    if (evenRed && (c.rgb & 0x100)) odd = "red";
    else if (evenGreen && (c.rgb & 0x010)) odd = "green";
    else if (evenBlue && (c.rgb & 0x001)) odd = "blue";
    if (odd)
      Fail(line, std::string("the colour ") + Hex(unsigned(c.rgb), 3) + " cannot be held by " + what + ": its " + odd +
                     " must be even");
  }
  // The colour field c of a primitive's word (bits 4 to 15): the colour, bit 4 relative, bit
  // 8 unshaded.
  static int Field(const Colour& c) { return c.rgb | (c.rel ? 0x10 : 0) | (c.flat ? 0x100 : 0); }

  // Hides the function of the same name in modeldef, which is why opcode numbers are written as
  // modeldef::Number further down.
  int Number(int line, const std::string& tok, long long lo, long long hi, const std::string& what) {
    long long v;
    if (!ParseInt(tok, v)) Fail(line, what + " is a whole number: " + tok);
    if (v < lo || v > hi) Fail(line, what + " " + tok + ": from " + std::to_string(lo) + " to " + std::to_string(hi));
    return int(v);
  }

  // A vertex number at the statement's window, checked against the cache.
  int VertexAt(size_t i, const std::string& tok, int lo = -128, int hi = 127) {
    const Stmt& s = m_.program[i];
    const State& st = states_[i];
    // The tests run from the widest cause to the narrowest: no window known, a parent's vertex,
    // the vertex itself, then the range of the operand. Each has its own message because the
    // remedy differs.
    if (st.lost) Fail(s.line, "after a part list the vertex window depends on the object: no vertex may follow");
    if (const int k = ParentVertex(tok)) {
      if (s.glyph >= 0) Fail(s.line, tok + ": a glyph's program has no linked vertices (a text frame has none)");
      if (st.window) Fail(s.line, tok + ": the parent's vertices lie below the window's start: the window must not move");
      // The highest parent vertex named is kept for the whole model. CheckChildrenAndFonts
      // compares it with what each call site supplies.
      parentVertices_ = std::max(parentVertices_, k);
      // parentK is the number -K, so parent1 is stored as $ff in a byte. An operand with a lower
      // bound of 0 or more, such as a label's, cannot take one.
      if (-k < lo) Fail(s.line, tok + " cannot be this operand, which holds " + std::to_string(lo) + " to " + std::to_string(hi));
      return -k;
    }
    const int r = Record(s.line, tok);
    if (st.window && InfoOf(kinds_[size_t(r / 2)]).kind != VKind::Plain)
      Fail(s.line, "derived vertices are for models whose window does not move: " + tok);
    if (r >= 2 * CacheEntries()) Fail(s.line, "the vertex " + tok + " lies outside the model's vertex cache");
    // Operands count from the window: with the window moved on by 3 entries, record 10 becomes 10
    // - 6 = 4. A vertex in front of the window would be negative and clash with the parents'
    // numbers.
    const int n = r - 2 * st.window;
    if (n < 0) Fail(s.line, "the vertex " + tok + " lies behind the moved window");
    if (n < lo || n > hi)
      Fail(s.line, "the vertex " + tok + " is number " + std::to_string(n) + " here: this operand holds " + std::to_string(lo) +
                       " to " + std::to_string(hi));
    return n;
  }
  int NormalAt(size_t i, const std::string& tok, int hi) {
    const Stmt& s = m_.program[i];
    // hi depends on the field that takes the number: 127 where bit 7 of the byte is a flag, 255
    // for a full byte.
    if (states_[i].window) Fail(s.line, "normals are for models whose window does not move");
    if (s.glyph >= 0) {
      // A text frame's shade cache: normals 0 and 1 shade 0, 2 and 3 (shade) the text's.
      const int n = tok == "shade" ? 2 : tok == "shade'" ? 3 : tok == "always" ? 0 : tok == "always'" ? 1 : -1;
      if (n < 0) Fail(s.line, "a glyph's program names normals 0 to 3 only (always, always', shade, shade'): " + tok);
      return n;
    }
    const int n = NormalNumber(s.line, tok);
    if (n > hi) Fail(s.line, "the normal " + tok + " is number " + std::to_string(n) + ": this operand holds 0 to " + std::to_string(hi));
    return n;
  }
  uint8_t SpecAt(size_t i, const std::vector<std::string>& t, size_t& at) {
    uint8_t b;
    std::string why;
    if (!Reader::Spec(t, at, b, why)) Fail(m_.program[i].line, why);
    // From $c0 up the operand is a variable.
    if (b >= 0xC0) GlyphReadsNoVariable(i);
    return b;
  }
  void GlyphReadsNoVariable(size_t i) {
    if (m_.program[i].glyph >= 0) Fail(m_.program[i].line, "a glyph's program reads no variables (a text frame has none)");
  }
  // K for parentK (1 to 5), else 0.
  static int ParentVertex(const std::string& tok) {
    return tok.rfind("parent", 0) == 0 && tok.size() == 7 && tok[6] >= '1' && tok[6] <= '5' ? tok[6] - '0' : 0;
  }

  // Never 0, so a model without vertices still gets one entry. The cache field can enlarge this,
  // for entries reached by moving the window; Sizes refuses a value below the number of vertices.
  // Each entry counts 64 bytes.
  int CacheEntries() const { return std::max({1, entries_, cacheEntries_}); }

  // ---- Encoding.

  static Word W(int v) { return {uint16_t(v), ""}; }
  static uint16_t Op(Opcode o, bool odd = false) { return uint16_t(modeldef::Number(o, odd)); }
  // Turns the word left by 7 bits, so that bit 0 of the value lands on bit 7, the mark of the var
  // and obj form. Values must therefore be even. 2 becomes $0100 and $8000 becomes $0040.
  static uint16_t WideImmediate(int v) { return uint16_t((v << 7 | v >> 9) & 0xFFFF); }
  // A WideOperandSpec of var n or obj n, or nothing (-1) for other tokens.
  int WideIndirect(size_t i, const std::vector<std::string>& t, size_t at) {
    // Does not move past the operand: a caller that gets 0 or more adds 2 to its own index.
    if (at >= t.size() || (t[at] != "var" && t[at] != "obj")) return -1;
    if (t[at] == "var") GlyphReadsNoVariable(i);
    const int line = m_.program[i].line;
    if (at + 1 >= t.size()) Fail(line, t[at] + " takes a number");
    const int n = Number(line, t[at + 1], 0, t[at] == "var" ? kVariables - 1 : kObjectWords - 1,
                         t[at] == "var" ? "var" : "obj");
    return (t[at] == "var" ? 0xC0 : 0x80) | n;
  }

  Statement Encode(size_t i) {
    // Turns one statement into its words. It uses the state and offsets Layout has stored, so it
    // cannot run before Layout has succeeded.
    const Stmt& s = m_.program[i];
    Statement out;
    out.line = s.line, out.text = s.text;
    std::vector<Word>& w = out.words;
    const auto& t = s.toks;
    auto need = [&](size_t n, const char* form) {
      if (t.size() != n) Fail(s.line, form);
    };
    auto colourOf = [&](size_t at) { return ColourOf(s.line, t.at(at)); };
    switch (s.kind) {
      case SKind::End:
      case SKind::Goto:
        // The same words as "unless #0": a constant 0 is tested as false, so the skip is taken
        // every time. With a distance of 0 it ends the program.
        w = {W(Distance(i) << 5 | Op(Opcode::SkipUnlessBitSet)), W(0)};
        break;
      case SKind::If:
        EncodeIf(i, w);
        break;
      case SKind::Let:
        EncodeLet(i, w);
        break;
      case SKind::Sound: {
        need(1, "sound SAMPLE");
        const int sample = Number(s.line, t[0], 0, 2047, "a sample");
        if (sample > kMaxSample) Fail(s.line, "the sample " + t[0] + " is no sound effect: 0 to 32");
        w = {W(sample << 5 | Op(Opcode::PlayModelSound))};
        break;
      }
      case SKind::Colour: {
        // colour COLOUR [NORMAL] [cache] [by OPERAND C1 ... C7]
        if (t.empty()) Fail(s.line, "colour COLOUR [NORMAL] [cache] [by OPERAND C1 ... C7]");
        const Colour c = colourOf(0);
        CheckColour(s.line, c, true, true, true, "the colour opcode");
        size_t at = 1;
        int normal = 0;
        bool cache = false;
        // A token after the colour that is neither cache nor by is taken as a normal. Its number
        // stops at 127 because bit 7 of the same byte holds the cache flag.
        if (at < t.size() && t[at] != "cache" && t[at] != "by") normal = NormalAt(i, t[at++], 127);
        if (at < t.size() && t[at] == "cache") cache = true, at++;
        int selector = 0;
        std::vector<Word> table;
        if (at < t.size() && t[at] == "by") {
          at++;
          selector = SpecAt(i, t, at);
          // A selector byte of 0 is what the statement carries when it has no table.
          if (selector == 0) Fail(s.line, "the selector #0 would mean no colour table");
          for (int k = 0; k < 7; k++) {
            if (at >= t.size()) Fail(s.line, "seven colours follow the selector");
            const Colour a = colourOf(at++);
            CheckColour(s.line, a, true, true, false, "a colour of the table");
            table.push_back(W(Field(a)));
          }
        }
        if (at != t.size()) Fail(s.line, "colour COLOUR [NORMAL] [cache] [by OPERAND C1 ... C7]: " + t[at] + " is not expected");
        // The second word packs the selector, the cache flag and the normal: by var 3, cache and
        // normal 2 give $c382.
        w = {W(Field(c) << 4 | Op(Opcode::SelectColour)), W(selector << 8 | (cache ? 0x80 : 0) | normal)};
        w.insert(w.end(), table.begin(), table.end());
        break;
      }
      case SKind::Face:
      case SKind::MirroredFace: {
        need(5, "face COLOUR A B C NORMAL");
        const Colour c = colourOf(0);
        CheckColour(s.line, c, true, true, true, "a face");
        const int a = VertexAt(i, t[1]), b = VertexAt(i, t[2]), d = VertexAt(i, t[3]);
        const int n = NormalAt(i, t[4], 255);
        const Opcode op = s.kind == SKind::Face ? Opcode::Face : Opcode::MirroredFacePair;
        // Vertices are cut to their low byte, so parent1 (-1) is stored as $ff. The third vertex
        // shares its word with the normal, which is why the normal may use a full byte here.
        w = {W(Field(c) << 4 | Op(op)), W((a & 0xFF) << 8 | (b & 0xFF)), W((d & 0xFF) << 8 | n)};
        break;
      }
      case SKind::Quad:
      case SKind::MirroredQuad: {
        // The corners in outline order c0 c1 c2 c3: the operands b3 = c0, b1 = c1, b2 = c2,
        // b0 = c3 (the QuadNode's outline is b3, b1, b2, b0).
        need(6, "quad COLOUR A B C D NORMAL (the corners in order round the edge)");
        const Colour c = colourOf(0);
        CheckColour(s.line, c, true, true, true, "a quad");
        const int c0 = VertexAt(i, t[1]), c1 = VertexAt(i, t[2]), c2 = VertexAt(i, t[3]), c3 = VertexAt(i, t[4]);
        const int n = NormalAt(i, t[5], 255);
        const Opcode op = s.kind == SKind::Quad ? Opcode::Quad : Opcode::MirroredQuadPair;
        // Corners numbered 0, 2, 4 and 6 in outline order give the words $0602 and $0400.
        w = {W(Field(c) << 4 | Op(op)), W((c3 & 0xFF) << 8 | (c1 & 0xFF)), W((c2 & 0xFF) << 8 | (c0 & 0xFF)), W(n)};
        break;
      }
      case SKind::Line: {
        need(3, "line COLOUR A B");
        const Colour c = colourOf(0);
        CheckColour(s.line, c, true, true, true, "a line");
        const int a = VertexAt(i, t[1]), b = VertexAt(i, t[2]);
        w = {W(Field(c) << 4 | Op(Opcode::Line)), W((b & 0xFF) << 8 | (a & 0xFF))};
        break;
      }
      case SKind::Sphere: {
        // sphere COLOUR CENTRE RADIUS [shapes]: the radius in model units (S = 256 r), or var n / obj n
        if (t.size() < 3) Fail(s.line, "sphere COLOUR CENTRE RADIUS [shapes]");
        const Colour c = colourOf(0);
        CheckColour(s.line, c, true, true, true, "a sphere");
        const int centre = VertexAt(i, t[1]);
        size_t at = 2;
        int wide = WideIndirect(i, t, at);
        uint16_t size;
        if (wide >= 0) {
          size = uint16_t(wide);
          at += 2;
        } else {
          double r;
          if (!ParseReal(t[at], r) || r < 0) Fail(s.line, "a sphere's radius is a number of model units: " + t[at]);
          const long S = std::lround(256 * r);
          if (S > 32767) Fail(s.line, "a sphere's radius is below 128 model units: " + t[at]);
          // Doubled so that the value is even, as WideImmediate needs. A radius of 1.5 gives S =
          // 384, doubled $0300, turned $8001. S up to 32767 keeps the doubled value within 16
          // bits.
          size = WideImmediate(int(2 * S));
          at++;
        }
        bool shapes = false;
        if (at < t.size() && t[at] == "shapes") shapes = true, at++;
        if (at != t.size()) Fail(s.line, "sphere COLOUR CENTRE RADIUS [shapes]");
        w = {W(Field(c) << 4 | Op(Opcode::Circle)), W(size), W((centre & 0xFF) << 8 | (shapes ? 0x80 : 0))};
        break;
      }
      case SKind::Points:
        EncodePoints(i, w);
        break;
      case SKind::Body:
        EncodeBody(i, w);
        break;
      case SKind::List:
        EncodeList(i, w);
        break;
      case SKind::SubTree: {
        need(1, "subtree VERTEX");
        const int v = VertexAt(i, t[0]);
        // The vertex byte lies in bits 5 to 12, which leaves bit 15 clear. That bit is what marks
        // endsubtree under the same opcode.
        w = {W((v & 0xFF) << 5 | Op(Opcode::SubTreeNode))};
        break;
      }
      case SKind::EndSubTree:
        w = {W(0x8000 | Op(Opcode::SubTreeNode))};
        break;
      case SKind::Window:
        // At most 63 << 5, so bits 14 and 15 stay clear. The part list sets bit 15 and the matrix
        // restore both, all three under one opcode number.
        w = {W(s.windowDelta << 5 | Op(Opcode::ShiftVertexWindow))};
        break;
      case SKind::PartList:
        w = {W(0x8000 | Op(Opcode::ShiftVertexWindow))};
        break;
      case SKind::RestoreMatrix:
        w = {W(0xC000 | Op(Opcode::ShiftVertexWindow))};
        break;
      case SKind::Polygon:
      case SKind::CurveLine:
      case SKind::Teardrop:
      case SKind::Tube:
      case SKind::Aux:
      case SKind::Child:
      case SKind::Text:
      case SKind::Glyph:
      case SKind::Advance:
        EncodeSecondHalf(i, w);
        break;
      case SKind::Label: {
        need(2, "label VERTEX TEXT (a text id or a text's name)");
        // The vertex goes into the opcode word above bit 5 and is limited to 0 to 255, so a
        // parent's vertex is refused.
        const int v = VertexAt(i, t[0], 0, 255);
        w = {W(v << 5 | Op(Opcode::VertexLabel))};
        long long id;
        if (ParseInt(t[1], id)) {
          if (id < 0 || id > 0xFFFF) Fail(s.line, "a text id is a word: " + t[1]);
          w.push_back(W(int(id)));
        } else {
          w.push_back({0, "txt" + t[1]});
        }
        break;
      }
    }
    // Skip distances and the offsets in the header were computed from the size the reader worked
    // out. If the two differed, every offset behind this statement would be wrong.
    if (int(w.size()) != s.words) Fail(s.line, "the statement does not have the form its operands ask for");
    return out;
  }

  void EncodeIf(size_t i, std::vector<Word>& w) {
    const Stmt& s = m_.program[i];
    const auto& t = s.toks;  // t[0] if|unless, then the condition
    const bool unless = t[0] == "unless";
    // Worked out first, so a faulty target is reported before the condition is read. A distance of
    // -2 fills the upper bits as $ffc0, and the opcode number goes into the five bits below.
    const int d = Distance(i) << 5;
    auto tail = [&](size_t at) {
      if (at != t.size()) Fail(s.line, "'" + t[at] + "' is not expected here");
    };
    if (t.size() < 2) Fail(s.line, "a condition follows " + t[0]);
    const std::string& c = t[1];
    if (c == "away" || c == "facing") {
      if (unless) Fail(s.line, "say 'if facing' for 'unless away', and 'if away' for 'unless facing'");
      if (t.size() != 3) Fail(s.line, "if " + c + " NORMAL");
      const int n = NormalAt(i, t[2], 255);
      const Opcode op = c == "away" ? Opcode::SkipIfFacingAwayOrFar : Opcode::SkipIfFacingOrNear;
      // Bit 15 of the second word tells a normal test from a distance test, as both share an
      // opcode. A distance stops at 32766 and leaves the bit clear.
      w = {W(d | Op(op)), W(0x8000 | n)};
      return;
    }
    if (c == "far" || c == "near") {
      if (unless) Fail(s.line, "say 'if near' for 'unless far', and 'if far' for 'unless near'");
      if (t.size() < 3 || t.size() > 4) Fail(s.line, "if " + c + " DISTANCE [double]");
      const int p = Number(s.line, t[2], 0, 32766, "a distance in model units");
      if (p & 1) Fail(s.line, "a distance is even: its bit 0 picks the detail shift (say 'double')");
      const bool dbl = t.size() == 4 && t[3] == "double";
      if (t.size() == 4 && !dbl) Fail(s.line, "if " + c + " DISTANCE [double]");
      const Opcode op = c == "far" ? Opcode::SkipIfFacingAwayOrFar : Opcode::SkipIfFacingOrNear;
      // Distances are even, so bit 0 is free for the detail shift: "far 500 double" is stored as
      // 501.
      w = {W(d | Op(op)), W(p | (dbl ? 1 : 0))};
      return;
    }
    if (c == "small" || c == "large") {
      if (unless) Fail(s.line, "say 'if large' for 'unless small', and 'if small' for 'unless large'");
      if (t.size() != 5) Fail(s.line, "if " + c + " A B PIXELS");
      const int a = VertexAt(i, t[2]), b = VertexAt(i, t[3]);
      const int px = Number(s.line, t[4], 0, 32767, "a size in pixels");
      // One 32-bit operand: bit 31 for large, the pixels in bits 16 to 30, then B and A. Large
      // with 8 pixels, A = 2 and B = 4 gives $8008 and $0402.
      const uint32_t l = (c == "large" ? 0x80000000u : 0) | uint32_t(px) << 16 | uint32_t(b & 0xFF) << 8 | uint32_t(a & 0xFF);
      w = {W(d | Op(Opcode::SkipIfSmall)), W(int(l >> 16)), W(int(l & 0xFFFF))};
      return;
    }
    // if|unless [bit K of] OPERAND
    size_t at = 1;
    int k = 0;
    if (c == "bit") {
      if (t.size() < 4 || t[3] != "of") Fail(s.line, t[0] + " bit K of OPERAND");
      const int bit = Number(s.line, t[2], 0, 15, "a bit number");
      // Stored one higher, so that 0 can mean the operand as a whole. "bit 3 of var 2" gives
      // $04c2, plain "var 2" gives $00c2.
      k = bit + 1;
      at = 4;
    }
    const uint8_t b = SpecAt(i, t, at);
    tail(at);
    const Opcode op = unless ? Opcode::SkipUnlessBitSet : Opcode::SkipIfBitSet;
    w = {W(d | Op(op)), W(k << 8 | b)};
  }

  void EncodeLet(size_t i, std::vector<Word>& w) {
    const Stmt& s = m_.program[i];
    const auto& t = s.toks;
    // let var D = A [OP B] | let var D = A * sin|cos B | let var D = obj[A + B]
    if (t.size() < 4 || t[0] != "var" || t[2] != "=") Fail(s.line, "let var D = A OPERATION B");
    const int dest = Number(s.line, t[1], 0, kVariables - 1, "a variable");
    // Checked after the general range, so that variables 8 to 31, which can be read, get a message
    // saying that they cannot be written.
    if (dest >= kWritableVariables) Fail(s.line, "var " + t[1] + " cannot be written: the arithmetic writes variables 0 to 7");
    size_t at = 3;
    // Stays Copy, with b at 0, when nothing follows the first operand: "let var 1 = var 2".
    Arith op = Arith::Copy;
    uint8_t a = 0, b = 0;
    // The '[' after obj tells a computed index from the fixed word "obj n", which SpecAt reads.
    if (t[at] == "obj" && at + 1 < t.size() && t[at + 1] == "[") {
      at += 2;
      a = SpecAt(i, t, at);
      if (at >= t.size() || t[at] != "+") Fail(s.line, "obj[A + B]");
      at++;
      b = SpecAt(i, t, at);
      if (at >= t.size() || t[at] != "]") Fail(s.line, "obj[A + B]");
      at++;
      op = Arith::ObjectWord;
    } else {
      a = SpecAt(i, t, at);
      if (at < t.size()) {
        const std::string o = t[at++];
        if (o == "*" && at < t.size() && (t[at] == "sin" || t[at] == "cos")) {
          op = t[at] == "sin" ? Arith::Sine : Arith::Cosine;
          at++;
        } else {
          bool known = false;
          for (const ArithToken& x : kArithTokens)
            if (o == x.token) op = x.op, known = true;
          if (!known) Fail(s.line, "unknown name: no operation is called " + o);
        }
        b = SpecAt(i, t, at);
        // Below $80 the operand is a constant, and six zero bits mean its value is 0 in either
        // constant form. A variable or object word is not known here and passes.
        if (op == Arith::Divide && b < 0x80 && (b & 0x3F) == 0) Fail(s.line, "a division by the constant 0");
      }
    }
    if (at != t.size()) Fail(s.line, "'" + t[at] + "' is not expected here");
    const int k = OperationNumber(op);
    // Four bits of operation number sit above the low four bits of the opcode. The lowest of them
    // falls on bit 4, which is also the top bit of the opcode number. An odd operation thus uses
    // the opcode's twin number, and the next line checks that the two definitions agree on it.
    const int word = dest << 8 | k << 4 | (modeldef::Number(Opcode::Arithmetic) & 15);
    if ((word & 31) != modeldef::Number(Opcode::Arithmetic, k & 1)) Fail(s.line, "the arithmetic's twin numbers disagree");
    // The second operand is in the high byte: "let var 1 = var 2 + #3" gives $03c2.
    w = {W(word), W(b << 8 | a)};
  }

  void EncodePoints(size_t i, std::vector<Word>& w) {
    const Stmt& s = m_.program[i];
    const auto& t = s.toks;
    // points COLOUR MODE VERTEX...: MODE pixels | crosses | discs N | dots D | var n | obj n
    const Colour c = ColourOf(s.line, t[0]);
    if (c.flat) Fail(s.line, "a point list is never shaded: .flat means nothing to it");
    CheckColour(s.line, c, true, true, true, "a point list");
    size_t at = 1;
    uint16_t size;
    const std::string& m = t[at];
    int wide = WideIndirect(i, t, at);
    if (wide >= 0) {
      size = uint16_t(wide);
      at += 2;
    } else if (m == "pixels" || m == "crosses") {
      // Bit 15 of the size means pixels. Pixels are $8000 with 0, which turns into $0040; crosses
      // are $8002, which turns into $0140. As 0 and 2 are taken, the diameters of discs start at
      // 4.
      size = WideImmediate(0x8000 | (m == "pixels" ? 0 : 2));
      at++;
    } else if (m == "discs") {
      const int d = Number(s.line, t.at(at + 1), 4, 32766, "a disc's diameter in pixels");
      if (d & 1) Fail(s.line, "a disc's diameter in pixels is even here");
      size = WideImmediate(0x8000 | d);
      at += 2;
    } else if (m == "dots") {
      double r;
      if (!ParseReal(t.at(at + 1), r) || r < 0) Fail(s.line, "a dot's diameter is a number of model units");
      long S = std::lround(128 * r);
      // Bit 0 must be clear for WideImmediate, so the size is rounded down to an even one. A
      // diameter of 0.5 gives 64. The size stays below $8000, which keeps it apart from the pixel
      // sizes.
      S &= ~1L;
      if (S > 32766) Fail(s.line, "a dot's diameter is below 256 model units");
      size = WideImmediate(int(S));
      at += 2;
    } else {
      Fail(s.line, "a point list's mode is pixels, crosses, discs N, dots D, var n or obj n: " + m);
    }
    std::vector<int> v;
    for (; at < t.size(); at++) {
      const int n = VertexAt(i, t[at]);
      if (n == 127 && !v.empty()) Fail(s.line, "vertex 127 ends a point list: it may only come first");
      v.push_back(n);
    }
    w = {W(Field(c) << 4 | Op(Opcode::PointList)), W(size)};
    // Two vertices a word, the first in the high byte, closed by 127. Vertices 2, 4 and 6 give
    // $0204 and $067f; with an even number the word $7f7f follows. The reader counted the words by
    // the same rule.
    for (size_t k = 0; k < v.size(); k += 2) {
      const int hi = v[k] & 0xFF, lo = k + 1 < v.size() ? v[k + 1] & 0xFF : 0x7F;
      w.push_back(W(hi << 8 | lo));
    }
    if (v.size() % 2 == 0) w.push_back(W(0x7F7F));
  }

  // The body opcode from its description (body_source.cpp), the centre numbered here.
  BodyOperands CompiledBody(size_t i) {
    const Stmt& s = m_.program[i];
    // The services give the body compiler this model's rules for operands, colours and faults. It
    // runs twice for a body: once for the words and once in Sizes for the bound, so it must not
    // leave anything behind in the compiler.
    BodyServices services;
    services.operand = [&](int, const std::vector<std::string>& t, size_t& at) { return SpecAt(i, t, at); };
    services.colour = [&](int line, const std::string& tok) {
      const Colour c = ColourOf(line, tok);
      if (c.rel || c.flat) Fail(line, "a body's colours take no flags: " + tok);
      return c.rgb;
    };
    services.fail = [&](int line, const std::string& message) { Fail(line, message); };
    BodyOperands b;
    CompileBody(s.body, services, b);
    return b;
  }
  void EncodeBody(size_t i, std::vector<Word>& w) {
    const BodyOperands b = CompiledBody(i);
    for (uint16_t v : b.words) w.push_back(W(v));
    // The centre comes back as a name, because its number depends on where the window stands at
    // this statement. It is put into the third word here.
    w[2].value = uint16_t(VertexAt(i, b.centre) & 0xFF);
  }

  void EncodeList(size_t i, std::vector<Word>& w) {
    const Stmt& s = m_.program[i];
    const auto& t = s.toks;
    // g fills the 11 bits above the opcode number. The forms are told apart by its value: the low
    // byte is a vertex, the bits above it choose the rule, and the top three values are used by
    // depth, back and origin.
    auto word = [&](int g) { return W(g << 5 | Op(Opcode::OpenListNode)); };
    auto bias = [&](const std::string& tok) { return W(Number(s.line, tok, -32768, 32767, "a bias in model units")); };
    const std::string form = "list close | back | origin | depth B | at V [bias B] | farthest V V... | nearest V V...";
    if (t.empty()) Fail(s.line, form);
    if (t[0] == "close" && t.size() == 1) {
      w = {word(0)};
    } else if (t[0] == "back" && t.size() == 1) {
      w = {word(2046)};
    } else if (t[0] == "origin" && t.size() == 1) {
      w = {word(2047)};
    } else if (t[0] == "depth" && t.size() == 2) {
      w = {word(2045), bias(t[1])};
    } else if (t[0] == "at" && t.size() == 2) {
      w = {word(VertexAt(i, t[1]) & 0xFF)};
    } else if (t[0] == "at" && t.size() == 4 && t[2] == "bias") {
      const int v = VertexAt(i, t[1]);
      // With a bias, g is $700 plus the vertex byte. For -3, -2 and -1 that would be $7fd, $7fe
      // and $7ff, which are 2045, 2046 and 2047: the codes of depth, back and origin.
      if (v >= -3 && v <= -1) Fail(s.line, "a list at a vertex with a bias takes vertices but -3 to -1");
      w = {word(0x700 | (v & 0xFF)), bias(t[3])};
    } else if ((t[0] == "farthest" || t[0] == "nearest") && t.size() >= 3) {
      w = {word((t[0] == "farthest" ? 0x100 : 0x300) | (VertexAt(i, t[1]) & 0xFF))};
      // Bit 15 says that another vertex follows. Farthest of 2, 4 and 6 puts $102 in the opcode
      // word, then $8004 and $0006.
      for (size_t k = 2; k < t.size(); k++) w.push_back(W((k + 1 < t.size() ? 0x8000 : 0) | (VertexAt(i, t[k]) & 0xFF)));
    } else {
      Fail(s.line, form);
    }
  }

  // ---- The header's sizes, and the parts within a signed word of it.

  void Sizes(Model& out) {
    const int cache = CacheEntries();
    // Tested on the field itself, because CacheEntries takes the larger of the two and would hide
    // a value that is too small.
    if (cacheEntries_ && cacheEntries_ < entries_)
      Fail(m_.fields.at("cache").first, "the cache holds fewer entries than the model has vertices");
    // The radius: given, or the farthest vertex and sphere the rules place.
    int radius;
    if (m_.fields.count("radius")) {
      radius = int(FieldInt("radius", 0, 0, kMaxMantissa));
    } else {
      double r = 0, p[3];
      // Runs over records, so the mirrors are measured too. Records without a fixed position add
      // nothing.
      for (int k = 0; k < 2 * entries_; k++)
        if (Position(k, p)) r = std::max(r, std::hypot(p[0], p[1], p[2]));
      for (size_t i = 0; i < m_.program.size(); i++) {
        const Stmt& s = m_.program[i];
        double rr;
        // A sphere reaches as far as its centre's distance plus its radius. A radius from a
        // variable or object word does not parse as a number and is left out.
        if (s.kind == SKind::Sphere && s.toks.size() >= 3 && ParseReal(s.toks[2], rr)) {
          const int c = Record(s.line, s.toks[1]);
          if (Position(c, p)) r = std::max(r, std::hypot(p[0], p[1], p[2]) + rr);
        }
        if (s.kind == SKind::Body) {
          const BodyOperands b = CompiledBody(i);
          if (Position(Record(s.line, b.centre), p)) r = std::max(r, std::hypot(p[0], p[1], p[2]) + b.bound);
        }
      }
      // Rounded up, so the radius still covers the farthest point, then capped to what the header
      // word holds.
      radius = std::min(kMaxMantissa, int(std::ceil(r)));
    }
    const int radiusLine = m_.fields.count("radius") ? m_.fields.at("radius").first : m_.line;
    // Computed in 64 bits so that the test itself cannot overflow. At scale 23 a radius of 100
    // gives 838,860,800 and passes, while 300 gives 2,516,582,400 and is refused.
    if ((int64_t(radius) << scale_) >= (int64_t(1) << 31))
      Fail(radiusLine, "the radius shifted by the scale passes 31 bits");
    // The far disc's diameter over its depth must fit a word: 512 r 2^e over the least depth
    // of an object of the disc's size class, about 2^(12 + class - depthshift).
    if (disc_ != kNever) {
      const double zmin = std::ldexp(1.0, 12 + disc_ - depthShift_);
      // Radius 100 at scale 0, class 0 and no depth shift: 51,200 against 32768 x (4096 - 200),
      // which fits. Radius 127 at scale 8 is 32,512 units, more than the depth leaves, so the
      // divisor falls to 1 and 16,646,144 exceeds 32,768. The max keeps a divisor of 0 or less
      // out.
      if (512.0 * std::ldexp(double(radius), scale_) >= 32768.0 * std::max(1.0, zmin - 2 * std::ldexp(double(radius), scale_)))
        Fail(m_.fields.at("disc").first, "at this disc size class the far disc's diameter over its depth would not fit a word");
    }
    // Offsets from the header, handed out in the order the parts are written. ModelAssembly and
    // ModelBytes must keep the same order. With 2 vertices, 1 normal and 6 bytes of program, the
    // vertices are at 30, the normals at 38, the program at 42, and the end is 48.
    int at = 2 * kHeaderWords;
    if (m_.fontLine) at += 2 * kFontBlockWords;  // the newline word and the glyph offsets
    const int vertices = at;
    at += int(out.vertices.size());
    const int normals = at;
    at += int(out.normals.size());
    const int program = at;
    at += offsets_.back();
    // 0 can stand for "no stats" because the header itself lies at 0. The hit script's offset uses
    // the same mark.
    const int stats = out.stats.empty() ? 0 : at;
    at += 2 * int(out.stats.size());
    // The hit data last: the probe list, then the script the header's +26 names.
    int hitScript = 0;
    if (out.hit.present) {
      at += 2 * int(out.hit.probeWords.size());
      // The header names the script and not the probe list; the probes lie right below it and are
      // read downwards.
      hitScript = at;
      at += int(out.hit.script.size());
    }
    out.size = at;
    if (at > 32767) Fail(m_.line, "the model is " + std::to_string(at) + " bytes: its parts must lie within a signed word of its header");
    // Four bytes for always and its mirror, and four more for each normal of the table. An entry
    // there is also four bytes long, so the table's size can be added as it is.
    const int shadeBytes = 4 + int(out.normals.size());
    uint16_t* h = out.header;
    // Words 9, 11 and 12 are missing here because Header has set them already.
    h[0] = uint16_t(program), h[1] = uint16_t(vertices), h[2] = uint16_t(64 * cache), h[3] = uint16_t(normals);
    h[4] = uint16_t(shadeBytes), h[5] = uint16_t(scale_), h[6] = uint16_t(depthShift_), h[7] = uint16_t(radius);
    h[8] = uint16_t(hide_), h[10] = uint16_t(disc_), h[13] = uint16_t(hitScript), h[14] = uint16_t(stats);
    // Needs the program's final offset, which is known only now.
    if (m_.fontLine) FontBlock(out, program);
    if (64 * cache > 32767) Fail(m_.line, "the vertex cache is " + std::to_string(64 * cache) + " bytes: at most 32767");
  }


  // ---- The renderer's second half: outline polygons, curves, tubes, the auxiliary matrix,
  // children, texts and a font's glyphs.

 public:
  // What every model is compiled against: the models' numbers in the default table (where
  // children are looked up) and in the built-in table (where the fonts are).
  struct Context {
    // Filled from every source model before the first one is compiled, so a child or a font may be
    // defined after the model that uses it. A model with several numbers in a table is known here
    // by the first.
    std::map<std::string, int> defaultNumbers, builtinNumbers;
  };
  void SetContext(const Context* c) { context_ = c; }

 private:
  void EncodeSecondHalf(size_t i, std::vector<Word>& w) {
    const Stmt& s = m_.program[i];
    const auto& t = s.toks;
    switch (s.kind) {
      case SKind::Polygon:
        return EncodePolygon(i, w);
      case SKind::CurveLine: {
        // curveline COLOUR START C1 C2 END NORMAL: b3 = START, b1 = C1, b2 = C2, b0 = END
        if (t.size() != 6) Fail(s.line, "curveline COLOUR START C1 C2 END NORMAL");
        const Colour c = ColourOf(s.line, t[0]);
        CheckColour(s.line, c, true, true, true, "a curve line");
        const int b3 = VertexAt(i, t[1]), b1 = VertexAt(i, t[2]), b2 = VertexAt(i, t[3]), b0 = VertexAt(i, t[4]);
        const int n = NormalAt(i, t[5], 32767);
        // The normal has a word to itself, so it may go up to 32767, while the four vertices share
        // two words.
        w = {W(Field(c) << 4 | Op(Opcode::CurveLine)), W((b0 & 0xFF) << 8 | (b1 & 0xFF)), W((b2 & 0xFF) << 8 | (b3 & 0xFF)), W(n)};
        return;
      }
      case SKind::Teardrop: {
        // teardrop COLOUR TAIL HEAD SIZE: the size in model units, 1/32 a step
        if (t.size() != 4) Fail(s.line, "teardrop COLOUR TAIL HEAD SIZE");
        const Colour c = ColourOf(s.line, t[0]);
        if (c.flat) Fail(s.line, "a teardrop is never shaded: .flat means nothing to it");
        CheckColour(s.line, c, true, true, true, "a teardrop");
        const int tail = VertexAt(i, t[1]), head = VertexAt(i, t[2]);
        double size;
        if (!ParseReal(t[3], size) || size <= 0) Fail(s.line, "a teardrop's size is a number of model units above 0: " + t[3]);
        // In steps of 1/32: a size of 2.5 is stored as 80. A size too small to make one step
        // rounds to 0 and is refused.
        const long word = std::lround(32 * size);
        if (word < 1 || word > 32767) Fail(s.line, "a teardrop's size lies from 1/32 to 1023 model units: " + t[3]);
        w = {W(Field(c) << 4 | Op(Opcode::Teardrop)), W((tail & 0xFF) << 8 | (head & 0xFF)), W(int(word))};
        return;
      }
      case SKind::Tube:
        return EncodeTube(i, w);
      case SKind::Aux:
        return EncodeAux(i, w);
      case SKind::Child:
        return EncodeChild(i, w);
      case SKind::Text:
        return EncodeText(i, w);
      case SKind::Glyph:
        w.clear();
        return;
      case SKind::Advance:
        if (t.size() != 1) Fail(s.line, "advance V: the vertex whose place is the next glyph's origin");
        // The vertex starts at bit 6 here and not at bit 5, and 1023 fills the ten bits above. The
        // lower bound of 1 rules out the first vertex as well as a parent's.
        w = {W(VertexAt(i, t[0], 1, 1023) << 6 | Op(Opcode::Count))};
        return;
      default:
        return;
    }
  }

  // polygon COLOUR NORMAL [cull] [key V] and its commands: the edge program's bytes, its
  // length, the depth key's byte (the first command's first operand) and the end.
  void EncodePolygon(size_t i, std::vector<Word>& w) {
    const Stmt& s = m_.program[i];
    // Everything before the first ";" belongs to the polygon's own line.
    std::vector<std::string> head(s.toks.begin(), std::find(s.toks.begin(), s.toks.end(), ";"));
    if (head.size() < 2) Fail(s.line, "polygon COLOUR NORMAL [cull] [key V]");
    const Colour c = ColourOf(s.line, head[0]);
    CheckColour(s.line, c, true, true, true, "an outline polygon");
    const int normal = NormalAt(i, head[1], 127);
    bool cull = false;
    std::string key;
    for (size_t k = 2; k < head.size(); k++) {
      if (head[k] == "cull") cull = true;
      else if (head[k] == "key" && k + 1 < head.size()) key = head[++k];
      else Fail(s.line, "polygon COLOUR NORMAL [cull] [key V]: " + head[k] + " is not expected");
    }
    std::vector<uint8_t> b;
    auto cmd = [&](EdgeCommand e) { b.push_back(uint8_t(CommandByte(e))); };
    auto vertex = [&](const std::string& tok) { b.push_back(uint8_t(VertexAt(i, tok))); };
    bool open = false, ended = false;  // ended: the last close wrote the end
    const auto segments = EdgeSegments(s.toks);
    for (size_t k = 0; k < segments.size(); k++) {
      const auto& g = segments[k];
      const std::string& what = g[0];
      auto form = [&](size_t n, const char* f) {
        if (g.size() != n) Fail(s.line, std::string("the edge command ") + f);
      };
      if (what == "start") {
        if (open) Fail(s.line, "close the contour before starting another (it would stay open)");
        if (g.size() == 3) {
          // The byte of 0 pads the command to an even length, like the one behind a close or an
          // end, so the program can be stored as words.
          cmd(EdgeCommand::StartLine), vertex(g[1]), b.push_back(0), vertex(g[2]);
        } else {
          form(6, "start A B, or start A curve C1 C2 B");
          if (g[2] != "curve") Fail(s.line, "start A curve C1 C2 B");
          // The start vertex is written twice. The first copy is the depth key, which "key V" may
          // replace without moving the curve's start.
          cmd(EdgeCommand::StartCurve), vertex(g[1]), vertex(g[1]), vertex(g[3]), vertex(g[4]), vertex(g[5]);
        }
        open = true;
      } else if (what == "line" || what == "curve") {
        if (!open) Fail(s.line, "a contour without a start command: " + what + " needs 'start' before it");
        if (what == "line") {
          form(2, "line V");
          cmd(EdgeCommand::LineTo), vertex(g[1]);
        } else {
          form(4, "curve C1 C2 V");
          cmd(EdgeCommand::CurveTo), vertex(g[1]), vertex(g[2]), vertex(g[3]);
        }
      } else if (what == "close") {
        form(1, "close");
        if (!open) Fail(s.line, "close: no contour is open");
        // A close in the last place becomes the end command, which closes the contour as well, so
        // no bytes are spent on both. PolygonBody counts on this when it sizes the statement.
        cmd(k + 1 == segments.size() ? EdgeCommand::End : EdgeCommand::CloseContour), b.push_back(0);
        ended = k + 1 == segments.size();
        open = false;
      } else {  // circle V RADIUS NORMAL
        form(4, "circle V RADIUS NORMAL");
        if (s.glyph >= 0) Fail(s.line, "a glyph has no circle: its axis normal reads a normal table, which a text frame lacks");
        if (open) Fail(s.line, "close the contour before a circle");
        const int r = Number(s.line, g[2], 0, 255, "a circle's radius in model units");
        if ((r << scale_) > 16383) Fail(s.line, "a circle's radius of " + g[2] + " scales past 16383 view units");
        const int n = NormalAt(i, g[3], 255);
        if (n < 2) Fail(s.line, "a circle's axis is a normal of the table, not " + g[3]);
        cmd(EdgeCommand::Circle), vertex(g[1]), b.push_back(uint8_t(r)), b.push_back(uint8_t(n));
      }
    }
    // Whether the end is written is known from the commands, not from the bytes: a circle's
    // radius or a curve's control vertex may equal the end's byte.
    if (!ended) cmd(EdgeCommand::End), b.push_back(0);
    if (!key.empty()) {
      // A line start has no separate key byte: overwriting b[1] there would move the contour's
      // first point.
      if (b[0] != CommandByte(EdgeCommand::StartCurve))
        Fail(s.line, "key V: the first contour must start with a curve (otherwise its start is the key)");
      b[1] = uint8_t(VertexAt(i, key));
    }
    if (b.size() > 255) Fail(s.line, "the edge program is " + std::to_string(b.size()) + " bytes: at most 255");
    std::string why;
    // A second check on the finished bytes, by the rules of the command table and not of the
    // source language. It guards against the two drifting apart when a command changes.
    if (!CheckEdgeProgram(b, why)) Fail(s.line, "the edge program does not keep the commands' rules: " + why);
    w = {W(Field(c) << 4 | Op(Opcode::OutlinePolygon)), W(int(b.size()) << 8 | (cull ? 0x80 : 0) | normal)};
    // The length is even, because each command above writes an even number of bytes; k + 1 stays
    // in range.
    for (size_t k = 0; k < b.size(); k += 2) w.push_back(W(b[k] << 8 | b[k + 1]));
  }

  // tube COLOUR A RA B RB AXIS [cap1 COLOUR] [cap2 NORMAL COLOUR] [short]: radii in model
  // units; cap 1 faces the axis normal, cap 2 its own. With a cap the long form.
  void EncodeTube(size_t i, std::vector<Word>& w) {
    const Stmt& s = m_.program[i];
    const auto& t = s.toks;
    const char* form = "tube COLOUR A RA B RB AXIS [cap1 COLOUR] [cap2 NORMAL COLOUR] [short]";
    if (t.size() < 6) Fail(s.line, form);
    if (s.glyph >= 0) Fail(s.line, "a glyph has no tube: its axis normal reads a normal table, which a text frame lacks");
    const Colour c = ColourOf(s.line, t[0]);
    CheckColour(s.line, c, true, true, true, "a tube's side");
    const int a = VertexAt(i, t[1]), b = VertexAt(i, t[3]);
    int r[2];
    for (int k = 0; k < 2; k++) {
      // The radii are tokens 2 and 4, each behind its end's vertex.
      r[k] = Number(s.line, t[2 + 2 * size_t(k)], 0, 255, "a tube's radius in model units");
      if ((int64_t(r[k]) << scale_) >= 32765)
        Fail(s.line, "a tube's radius of " + t[2 + 2 * size_t(k)] + " scales to " + std::to_string(int64_t(r[k]) << scale_) +
                         " view units: below 32765 (the terminator's divisor would turn negative)");
    }
    const int axis = NormalAt(i, t[5], 127);
    if (axis < 2) Fail(s.line, "a tube's axis is a normal of the table, not " + t[5]);
    bool cap1 = false, cap2 = false, shortForm = false;
    int colour1 = 0, colour2 = 0, facing2 = 0;
    auto capColour = [&](const std::string& tok) {
      const Colour k = ColourOf(s.line, tok);
      CheckColour(s.line, k, true, true, false, "a cap");
      return Field(k);
    };
    for (size_t k = 6; k < t.size(); k++) {
      // A cap whose colour or normal is missing fails the length test and falls through to the
      // report of an unexpected word.
      if (t[k] == "cap1" && k + 1 < t.size()) cap1 = true, colour1 = capColour(t[++k]);
      else if (t[k] == "cap2" && k + 2 < t.size()) cap2 = true, facing2 = NormalAt(i, t[k + 1], 127), colour2 = capColour(t[k + 2]), k += 2;
      else if (t[k] == "short") shortForm = true;
      else Fail(s.line, std::string(form) + ": " + t[k] + " is not expected");
    }
    if (shortForm && (cap1 || cap2))
      Fail(s.line, "a short tube has no cap colours: a cap would be drawn in whatever an earlier opcode left there");
    // Bit 7 beside a normal tells whether the cap is there: radius 10 at A with cap 1 and axis 2
    // gives $0a82. This is also why the axis and the second cap's normal stop at 127.
    w = {W(Field(c) << 4 | Op(cap1 || cap2 ? Opcode::Tube : Opcode::TubeShort)), W((b & 0xFF) << 8 | (a & 0xFF)),
         W(r[0] << 8 | (cap1 ? 0x80 : 0) | axis), W(r[1] << 8 | (cap2 ? 0x80 : 0) | facing2)};
    // Both colour words are written as soon as one cap is given, with 0 for the other, so the long
    // form has one fixed size.
    if (cap1 || cap2) w.push_back(W(colour1)), w.push_back(W(colour2));
  }

  // A pair of rows (for the turns): yz, zx, xy or 0 to 2, the opcode's bits 5 and 6.
  int RowPair(int line, const std::string& tok) {
    if (tok == "yz") return 0;
    if (tok == "zx") return 1;
    if (tok == "xy") return 2;
    const int p = Number(line, tok, 0, 3, "a row pair");
    if (p == 3) Fail(line, "row-pair selector 3 names no pair (its second row would be read past the table)");
    return p;
  }
  // An angle operand: degrees (made even in units of 65536 a turn, the word turned right by 9
  // bits), or var n / obj n.
  int AngleOperand(size_t i, const std::vector<std::string>& t, size_t& at) {
    const int line = m_.program[i].line;
    if (at >= t.size()) Fail(line, "an angle follows: degrees, var n or obj n");
    if (t[at] == "var" || t[at] == "obj") {
      const bool var = t[at] == "var";
      if (var) GlyphReadsNoVariable(i);
      if (at + 1 >= t.size()) Fail(line, t[at] + " takes a number");
      const int n = Number(line, t[at + 1], 0, var ? kVariables - 1 : kObjectWords - 1, t[at]);
      at += 2;
      return 0x80 | (var ? 0x40 : 0) | n;
    }
    double deg;
    if (!ParseReal(t[at], deg)) Fail(line, "an angle is a number of degrees, var n or obj n: " + t[at]);
    at++;
    // 90 degrees is $4000 and turns into $0020; -90 wraps to $c000 and turns into $0060. Halving
    // before the rounding and doubling after it makes the angle even.
    const int a = int(std::lround(deg * 65536.0 / 360.0 / 2) * 2) & 0xFFFF;  // even: bit 0 is the form's bit 7
    return (a >> 9 | a << 7) & 0xFFFF;
  }
  // reverse AXES...: the row bits from `first` (row x) down; the tokens read.
  int Reversals(size_t i, const std::vector<std::string>& t, size_t& at, int first) {
    // x takes the bit given by first, y the one below and z the one below that: with 13, "reverse
    // x z" gives $2800. Reading stops at the first token that is no axis, which is left to the
    // caller.
    int bits = 0;
    while (at < t.size() && (t[at] == "x" || t[at] == "y" || t[at] == "z")) bits |= 1 << (first - (t[at][0] - 'x')), at++;
    if (!bits) Fail(m_.program[i].line, "reverse takes the axes x, y and z to reverse");
    return bits;
  }

  // aux permute ENTRY [reverse AXES] [turn PAIR ANGLE] | aux turn PAIR ANGLE | aux reset |
  // aux light PAIR
  void EncodeAux(size_t i, std::vector<Word>& w) {
    const Stmt& s = m_.program[i];
    const auto& t = s.toks;
    size_t at = 1;
    if (t[0] == "reset" && t.size() == 1) {
      w = {W(0x8000 | Op(Opcode::AlignAuxMatrix))};
    } else if (t[0] == "light" && t.size() == 2) {
      w = {W(RowPair(s.line, t[1]) << 5 | Op(Opcode::AlignAuxMatrix))};
    } else if (t[0] == "turn" && t.size() >= 3) {
      const int p = RowPair(s.line, t[1]);
      at = 2;
      const int angle = AngleOperand(i, t, at);
      if (at != t.size()) Fail(s.line, "aux turn PAIR ANGLE");
      w = {W(0x8000 | p << 5 | Op(Opcode::PermuteAuxMatrix)), W(angle)};
    } else if (t[0] == "permute" && t.size() >= 2) {
      const int e = Number(s.line, t[1], 0, 7, "a permutation entry");
      at = 2;
      int rev = 0, p = 0, angle = 0;
      while (at < t.size()) {
        // Clauses may come in either order. The axes' first bit is 12 here and 13 in Placement, as
        // the two words are laid out differently.
        if (t[at] == "reverse") at++, rev = Reversals(i, t, at, 12);
        else if (t[at] == "turn" && at + 1 < t.size()) p = RowPair(s.line, t[at + 1]), at += 2, angle = AngleOperand(i, t, at);
        else Fail(s.line, "aux permute ENTRY [reverse AXES] [turn PAIR ANGLE]: " + t[at] + " is not expected");
      }
      // Pair in bits 5 and 6, entry in 7 to 9, reversals in 10 to 12. Bit 15 stays clear, which
      // tells this from the plain turn under the same opcode. Without a turn the angle is 0.
      w = {W(e << 7 | rev | p << 5 | Op(Opcode::PermuteAuxMatrix)), W(angle)};
    } else {
      Fail(s.line, "aux permute ENTRY ..., aux turn PAIR ANGLE, aux reset or aux light PAIR");
    }
  }

  // The orientation of a child or a text: at V [orient E] [reverse AXES] [nolight], from `at`;
  // the parameter word without bit 15.
  int Placement(size_t i, const std::vector<std::string>& t, size_t& at) {
    const int line = m_.program[i].line;
    if (at + 1 >= t.size() || t[at] != "at") Fail(line, "at V: the vertex it is placed at");
    // Vertex in the low byte, orientation in bits 8 to 10, reversals in 11 to 13 and nolight in
    // 14. Vertex 4 with orient 2 and reverse x gives $2204. An unknown word ends the loop without
    // a fault; the caller decides what may follow.
    int param = VertexAt(i, t[at + 1]) & 0xFF;
    at += 2;
    while (at < t.size()) {
      if (t[at] == "orient" && at + 1 < t.size()) param |= Number(line, t[at + 1], 0, 7, "an orientation (permutation entry)") << 8, at += 2;
      else if (t[at] == "reverse") at++, param |= Reversals(i, t, at, 13);
      else if (t[at] == "nolight") param |= 1 << 14, at++;
      else break;
    }
    return param;
  }

  // child MODEL at V [orient E] [reverse AXES] [nolight] [colour COLOUR] [scale K | scale var
  // N] [link V...]: MODEL by its name in the default table; up to four linked vertices.
  void EncodeChild(size_t i, std::vector<Word>& w) {
    const Stmt& s = m_.program[i];
    const auto& t = s.toks;
    if (t.empty()) Fail(s.line, "child MODEL at V ...");
    if (!context_ || !context_->defaultNumbers.count(t[0]))
      Fail(s.line, "the child " + t[0] + " has no number in the default table (children are looked up there)");
    const int number = context_->defaultNumbers.at(t[0]);
    // Half the number goes into the 11 bits above the opcode number, and 4094 / 2 = 2047 is the
    // most they hold.
    if (number > 4094) Fail(s.line, "a child's model number is at most 4094: " + t[0] + " is " + std::to_string(number));
    size_t at = 1;
    int param = Placement(i, t, at);
    bool colourGiven = false, scaleGiven = false;
    int cw = 0;
    std::vector<int> links;
    while (at < t.size()) {
      if (t[at] == "colour" && at + 1 < t.size()) {
        const Colour c = ColourOf(s.line, t[at + 1]);
        if (c.flat) Fail(s.line, "a child's colour is never shaded by the opcode: .flat means nothing to it");
        CheckColour(s.line, c, true, true, true, "a child's colour");
        // The colour is even in each component, so it is shifted down by one and fits 11 bits:
        // $468 becomes $234. That leaves bit 11 to say that the scale comes from a variable, and
        // bits 12 to 15 for the scale or the variable's number.
        cw |= c.rgb >> 1 | (c.rel ? 0x08 : 0), colourGiven = true, at += 2;
      } else if (t[at] == "scale" && at + 1 < t.size()) {
        scaleGiven = true;
        if (t[at + 1] == "var" && at + 2 < t.size()) {
          GlyphReadsNoVariable(i);
          cw |= 0x0800 | Number(s.line, t[at + 2], 0, 7, "the variable of a child's scale (the parent's 0 to 7)") << 12, at += 3;
        } else {
          // Four bits in two's complement: -1 is stored as 15, giving $f000.
          cw |= (Number(s.line, t[at + 1], -8, 7, "a child's scale adjustment") & 15) << 12, at += 2;
        }
      } else if (t[at] == "link") {
        // Takes every token to the end of the line, so link has to be the last clause.
        for (at++; at < t.size(); at++) {
          const int v = VertexAt(i, t[at]);
          if (v == 127) Fail(s.line, "vertex 127 ends a child's links: it cannot be linked");
          links.push_back(v & 0xFF);
        }
        if (links.empty() || links.size() > 4) Fail(s.line, "link takes one to four vertices (the child's parent2 to parent5)");
      } else {
        Fail(s.line, "child MODEL at V [orient E] [reverse AXES] [nolight] [colour C] [scale K] [link V...]: " + t[at] + " is not expected");
      }
    }
    if (!colourGiven && !scaleGiven) {
      // Bit 15 of the placement word announces the two words of links.
      w = {W((number / 2) << 5 | Op(Opcode::SubModel)), W(param | (links.empty() ? 0 : 0x8000))};
    } else {
      if (!colourGiven) cw |= 0x08;  // a scale alone: the parent's colour (0, relative)
      w = {W((number / 2) << 5 | Op(Opcode::SubModelColour)), W(param | (links.empty() ? 0 : 0x8000)), W(cw)};
    }
    if (!links.empty()) {
      // Taken in the order B3, B1, B0, B2; 127 ends the list.
      int b[4] = {127, 127, 127, 127};
      const int order[4] = {3, 1, 0, 2};
      for (size_t k = 0; k < links.size(); k++) b[order[k]] = links[k];
      // Links 2 and 4 fill B3 and B1 and give $7f04 and $7f02.
      w.push_back(W(b[0] << 8 | b[1])), w.push_back(W(b[2] << 8 | b[3]));
    }
    // The count is 1 for the vertex the child is placed at, which is its parent1, plus the links.
    // It is compared with the child's needs once all models are compiled.
    children_.push_back({t[0], 1 + int(links.size()), s.line});
  }

  // text COLOUR NORMAL FONT SCALE at V [orient E] [reverse AXES] [nolight] TEXT: FONT a number
  // 0 to 15 or a font's name in the built-in table, SCALE the text's exponent 0 to 15.
  void EncodeText(size_t i, std::vector<Word>& w) {
    const Stmt& s = m_.program[i];
    const auto& t = s.toks;
    const char* form = "text COLOUR NORMAL FONT SCALE at V [orient E] [reverse AXES] [nolight] TEXT";
    if (t.size() < 7) Fail(s.line, form);
    const Colour c = ColourOf(s.line, t[0]);
    CheckColour(s.line, c, true, true, true, "a text");
    const int normal = NormalAt(i, t[1], 255);
    int font;
    long long v;
    if (ParseInt(t[2], v)) {
      font = Number(s.line, t[2], 0, 15, "a font");
    } else {
      if (!context_ || !context_->builtinNumbers.count(t[2])) Fail(s.line, "unknown name: no model of the built-in table is called " + t[2]);
      // A model number is a byte offset, so half of it is the entry the font nibble holds.
      font = context_->builtinNumbers.at(t[2]) / 2;
      if (font > 15) Fail(s.line, "a font is one of the built-in table's entries 0 to 15: " + t[2] + " is entry " + std::to_string(font));
    }
    const int scale = Number(s.line, t[3], 0, 15, "a text's scale exponent");
    size_t at = 4;
    const int param = Placement(i, t, at);
    if (at + 1 != t.size()) Fail(s.line, form);
    // Font and scale share the high byte: font 1, scale 3 and normal 2 give $1302.
    w = {W(Field(c) << 4 | Op(Opcode::ModelText)), W((font << 4 | scale) << 8 | normal), W(param)};
    if (ParseInt(t[at], v)) {
      if (v < 0 || v > 0xFFFF) Fail(s.line, "a text id is a word: " + t[at]);
      w.push_back(W(int(v)));
    } else {
      w.push_back({0, "txt" + t[at]});
    }
    // Recorded for numbers as well as names, as neither shows here that the entry really is a
    // font.
    fonts_.push_back({font, s.line});
  }

  // A font's block after its header: the newline vertex (in the low byte), then the offset of
  // each glyph's program, 32 to 126, and where the last ends.
  void FontBlock(Model& out, int program) {
    out.fontWords.assign(kFontBlockWords, 0);
    if (m_.vertices.empty()) Fail(m_.fontLine, "a font has vertices: its newline vertex and the glyphs'");
    const int nl = Record(m_.fontLine, m_.newline);
    if (nl > 127) Fail(m_.fontLine, "the newline vertex is a byte: record " + std::to_string(nl) + " is too far");
    out.fontWords[0] = uint16_t(nl & 0xFF);
    std::map<int, size_t> starts;
    // The map gives the statement index by character; offsets_ then turns it into a place in the
    // program. Character 32 fills word 1 and 126 fills word 95, counted from the header. A font
    // must have all 95 glyphs, since a gap would leave a word without a program.
    for (size_t k = 0; k < m_.program.size(); k++)
      if (m_.program[k].kind == SKind::Glyph) starts[GlyphCodeOf(m_.program[k].toks[0])] = k;
    for (int c = 32; c <= 126; c++) {
      if (!starts.count(c)) Fail(m_.fontLine, "the font has no glyph for character " + std::to_string(c));
      out.fontWords[size_t(c - 31)] = uint16_t(program + offsets_[starts[c]]);
    }
    out.fontWords[96] = uint16_t(program + offsets_.back());
  }

  // Null until SetContext is called. Children and fonts given by name are then refused, while a
  // font given by number still works.
  const Context* context_ = nullptr;
  int parentVertices_ = 0;
  std::vector<Model::ChildUse> children_;
  std::vector<Model::FontUse> fonts_;

  // A reference: the source model must outlive the compiler.
  const ModelSource& m_;
  std::vector<Error>& errors_;
  bool failed_ = false;
  std::map<std::string, int> vertexByName_, normalByName_;
  std::vector<VKind> kinds_;
  std::vector<std::vector<int>> deps_;
  std::vector<int> offsets_;
  std::vector<State> states_;
  int entries_ = 0, cacheEntries_ = 0, scale_ = 0, depthShift_ = 0, hide_ = kNever, disc_ = kNever;
};

}  // namespace

// Across the models: every child's call site links the parent vertices its program names,
// and every text's font is a font of the built-in table (where the numbers name no model, the
// table's model 0 stands).
void CheckChildrenAndFonts(const Compiled& c, std::vector<Error>& errors) {
  // The maps hold pointers into c.models, which this function does not change. The second is keyed
  // by byte offset, so a font's entry is doubled for the lookup.
  std::map<std::string, const Model*> byName;
  std::map<int, const Model*> builtin;
  for (const Model& m : c.models) {
    byName[m.name] = &m;
    for (const auto& [table, number] : m.placements)
      if (table == "builtin") builtin[number] = &m;
  }
  for (const Model& m : c.models) {
    for (const Model::ChildUse& u : m.children) {
      const Model* child = byName.count(u.name) ? byName.at(u.name) : nullptr;
      // parentVertices is the highest number the child uses. A child that uses parent3, called
      // with one link, is supplied with 2 and is reported.
      if (child && child->parentVertices > u.supplied)
        errors.push_back({m.file, u.line, "the child " + u.name + " names parent" + std::to_string(child->parentVertices) +
                                              ", which this call site does not supply (it gives parent1 to parent" +
                                              std::to_string(u.supplied) + ")"});
    }
    for (const Model::FontUse& f : m.fonts) {
      const Model* font = builtin.count(2 * f.entry) ? builtin.at(2 * f.entry) : builtin.count(0) ? builtin.at(0) : nullptr;
      if (!font || font->fontWords.empty())
        errors.push_back({m.file, f.line, "font " + std::to_string(f.entry) + " of the built-in table is no font: " +
                                              (font ? font->name + " has no glyphs" : "the table has no model there")});
    }
  }
}

bool CheckEdgeProgram(const std::vector<uint8_t>& b, std::string& why) {
  // Walks the bytes command by command with the lengths of the command table. True only when an
  // end command closes the program exactly at its last byte; an empty program therefore has no end
  // and fails.
  bool open = false;
  for (size_t i = 0; i < b.size();) {
    const EdgeEntry* e = nullptr;
    for (const EdgeEntry& k : kEdgeCommands)
      if (CommandByte(k.command) == b[i]) e = &k;
    if (!e) return why = "byte " + std::to_string(i) + " (" + std::to_string(b[i]) + ") is none of the seven commands", false;
    // Tested before the rules of the command, so the walk does not step over the end of the array.
    if (i + 1 + size_t(e->operandBytes) > b.size()) return why = std::string(e->label) + " runs past the program", false;
    switch (e->command) {
      case EdgeCommand::StartLine:
      case EdgeCommand::StartCurve:
        if (open) return why = "a contour starts while another is open", false;
        open = true;
        break;
      case EdgeCommand::LineTo:
      case EdgeCommand::CurveTo:
        if (!open) return why = "a contour without a start command", false;
        break;
      case EdgeCommand::CloseContour:
        if (!open) return why = "a close without an open contour", false;
        open = false;
        break;
      case EdgeCommand::Circle:
        if (open) return why = "a circle while a contour is open", false;
        break;
      default:  // the end, which closes an open contour
        // The end takes two bytes, the command and its pad. Bytes behind it would not be reached
        // by a reader that stops at the end, so they count as a fault.
        if (i + 2 != b.size()) return why = "the end is not the last command", false;
        return true;
    }
    i += 1 + size_t(e->operandBytes);
  }
  return why = "the program has no end", false;
}

// Where the content puts the tables and the models: each table, then the models it is the
// last table to name, every model at an even byte; among those, the ones an earlier table names
// too come first, nearest that table. So a table's offsets reach only its own models and the
// shared ones: the built-in models cost the default table nothing, and the other way round.
namespace {
struct ContentLayout {
  // Byte positions from the start of the content. Compile checks offsets with them and
  // ContentAssembly writes in their order, so both must get them from LayOut.
  std::vector<int> tableAt, modelAt;
  std::vector<std::vector<int>> after;  // the models after each table, in their order
};
ContentLayout LayOut(const Compiled& c) {
  ContentLayout at;
  const size_t tables = c.tables.size();
  // For each model, the first and last table that names it. One in both tables has first 0 and
  // last 1: it goes after the second table, ahead of the models that are only in that one.
  std::vector<int> last(c.models.size(), -1), first(c.models.size(), int(tables));
  for (size_t k = 0; k < tables; k++)
    for (int e : c.tables[k].entries) last[size_t(e)] = int(k), first[size_t(e)] = std::min(first[size_t(e)], int(k));
  for (int& l : last)
    if (l < 0) l = int(tables) - 1;  // a model no table names goes last
  at.after.resize(std::max<size_t>(tables, 1));
  for (size_t k = 0; k < at.after.size(); k++) {
    // Two passes over the models: first those an earlier table shares, then the rest. Each pass
    // keeps the order of the sources, so the result is the same on every run.
    for (size_t m = 0; m < c.models.size(); m++)
      if (last[m] == int(k) && first[m] < int(k)) at.after[k].push_back(int(m));
    for (size_t m = 0; m < c.models.size(); m++)
      if (last[m] == int(k) && first[m] >= int(k)) at.after[k].push_back(int(m));
  }
  at.modelAt.assign(c.models.size(), 0);
  int pos = 0;
  for (size_t k = 0; k < at.after.size(); k++) {
    if (k < tables) at.tableAt.push_back(pos), pos += 2 * int(c.tables[k].entries.size());
    // An odd size is rounded up, 97 to 98, which matches the "even" that ModelAssembly writes
    // before each model.
    for (int m : at.after[k]) at.modelAt[size_t(m)] = pos, pos += c.models[size_t(m)].size + (c.models[size_t(m)].size & 1);
  }
  return at;
}
}  // namespace

bool Compile(const std::vector<Source>& sources, Compiled& out, std::vector<Error>& errors) {
  // The caller's list may already hold errors, so success is judged by whether it grows.
  const size_t before = errors.size();
  std::vector<ModelSource> models;
  std::vector<StatsRow> rows;
  for (const Source& s : sources) Reader(s, models, errors, rows).Run();
  // Pointers into models, which has stopped growing by now. The first model of a name stays in the
  // map, and a row of the stats table goes to it.
  std::map<std::string, ModelSource*> byName;
  for (ModelSource& m : models)
    if (!byName.insert({m.name, &m}).second)
      errors.push_back({m.file, m.line, "the model " + m.name + " is defined twice"});
  // The stats table's rows give their models' stats, as stat lines would.
  for (const StatsRow& r : rows) {
    auto it = byName.find(r.model);
    if (it == byName.end()) {
      errors.push_back({r.file, r.line, "unknown name: no model is called " + r.model});
      continue;
    }
    ModelSource& m = *it->second;
    // Tested before the stats themselves, because an earlier row has filled those too and the
    // other message would be misleading.
    if (!m.statsFile.empty()) {
      errors.push_back({r.file, r.line, "the model " + r.model + " has a row of the stats table already"});
      continue;
    }
    if (!m.stats.empty()) {
      errors.push_back({r.file, r.line, "the model " + r.model + " has stat lines: its stats are given in one place"});
      continue;
    }
    m.statsFile = r.file;
    // From here on the compiler sees no difference between a row and stat lines, apart from the
    // file that StatsFail names.
    for (const auto& [field, vals] : r.fields) m.stats[field] = {r.line, vals};
  }
  out = {};
  ModelCompiler::Context context;
  for (const ModelSource& m : models)
    for (const auto& [table, number] : m.placements)
      (table == "default" ? context.defaultNumbers : context.builtinNumbers).insert({m.name, number});
  for (const ModelSource& m : models) {
    Model compiled;
    ModelCompiler compiler(m, errors);
    compiler.SetContext(&context);
    if (compiler.Run(compiled)) out.models.push_back(compiled);
  }
  // The checks across models need all of them; with one left out, children and fonts would be
  // reported as missing when they only failed to compile.
  if (errors.size() != before) return false;
  CheckChildrenAndFonts(out, errors);
  if (errors.size() != before) return false;
  // The tables: every number a model names; the gaps and the ends take model 0.
  for (const TableName& tn : kTables) {
    Table t;
    t.name = tn.name, t.label = tn.label;
    std::map<int, std::pair<int, const Model*>> at;
    for (size_t k = 0; k < out.models.size(); k++)
      for (const auto& [table, number] : out.models[k].placements)
        if (table == tn.name) {
          // insert keeps the first model at a number, so the message can name it.
          auto [it, fresh] = at.insert({number, {int(k), &out.models[k]}});
          if (!fresh)
            errors.push_back({out.models[k].file, out.models[k].line,
                              "model number " + std::to_string(number) + " of the " + tn.name + " table is taken by " +
                                  it->second.second->name});
        }
    if (at.empty()) continue;
    if (!at.count(0)) {
      const Model& m = *at.begin()->second.second;
      errors.push_back({m.file, m.line, "the " + std::string(tn.name) + " table has no model 0, which stands for the numbers no model takes"});
      continue;
    }
    // Sized by the highest number and filled with model 0, then the real entries are set over it.
    // Numbers 0, 2 and 8 give five entries, of which 2 and 3 stay with model 0. The entries are
    // indexes into out.models.
    t.entries.assign(size_t(at.rbegin()->first / 2 + 1), at[0].first);
    for (const auto& [number, km] : at) t.entries[size_t(number / 2)] = km.first;
    out.tables.push_back(t);
  }
  // The sub-model steps of the hit scripts, across models.
  {
    std::vector<hit::LinkModel> link;
    // The hit linker gets pointers to the finished models, so out.models must not grow while they
    // are in use.
    for (Model& m : out.models) link.push_back({m.name, m.file, &m.placements, &m.hit});
    hit::Link(link, errors);
    if (errors.size() != before) return false;
  }
  // The content: the tables, then the models; every offset from a table is an unsigned word.
  const ContentLayout at = LayOut(out);
  for (size_t k = 0; k < out.tables.size(); k++)
    for (int e : out.tables[k].entries)
      if (at.modelAt[size_t(e)] + out.models[size_t(e)].size - at.tableAt[k] > 65535) {
        const Model& m = out.models[size_t(e)];
        errors.push_back({m.file, m.line, "the " + out.tables[k].name + " table would pass 65,535 bytes with " + m.name});
        break;
      }
  return errors.size() == before;
}

namespace {
// A table's words, by model number, and the label where they end (its models follow).
void TableAssembly(std::ostringstream& o, const Compiled& c, const Table& t) {
  o << "\n" << t.label << ":\n";
  for (size_t n = 0; n < t.entries.size(); n++)
    o << "        dc.w    " << c.models[size_t(t.entries[n])].name << "Model-" << t.label << " ; " << 2 * n << "\n";
  o << t.label << "End:\n";
}

// One model: its header, font block, vertex and normal entries, program, stats and hit data.
void ModelAssembly(std::ostringstream& o, const Model& m) {
  // Only the file's own name is printed. With no '/' in the path find_last_of gives npos, and
  // adding 1 wraps to 0, so the whole string is kept.
  o << "\n; " << m.name << " (" << m.file.substr(m.file.find_last_of('/') + 1) << ":" << m.line << ")\n";
  o << "        even\n" << m.name << "Model:\n";
  // In the order of the header words that Header and Sizes fill; a word added there needs a name
  // at the same index here.
  static const char* const kNames[kHeaderWords] = {"program", "vertices", "vertex cache bytes", "normals",
                                                   "shade cache bytes", "scale exponent", "depth shift",
                                                   "radius", "hidden from size class", "far disc",
                                                   "disc from size class", "radius mantissa A",
                                                   "radius mantissa B", "hit test", "stats"};
  for (int i = 0; i < kHeaderWords; i++)
    o << "        dc.w    " << Hex(m.header[i]) << "                   ; +" << 2 * i << " " << kNames[i] << "\n";
  if (!m.fontWords.empty()) {
    o << "        dc.w    " << Hex(m.fontWords[0]) << "                   ; +30 the newline vertex\n";
    o << "        ; the glyphs' programs, characters 32 to 126, and the end of the last\n";
    for (size_t k = 1; k < m.fontWords.size(); k += 8) {
      o << "        dc.w    ";
      for (size_t j = k; j < k + 8 && j < m.fontWords.size(); j++) o << (j > k ? "," : "") << Hex(m.fontWords[j]);
      // The code of the first character on the row: word 1 is character 32, hence k + 31.
      o << " ; " << k + 31 << "\n";
    }
  }
  auto bytes = [&](const std::vector<uint8_t>& v, const char* what) {
    if (v.empty()) return;
    o << "        ; " << what << "\n";
    // Reads four bytes at a time without a length test, which holds because vertex and normal
    // entries are both four bytes.
    for (size_t k = 0; k < v.size(); k += 4)
      o << "        dc.b    " << Hex(v[k], 2) << "," << Hex(v[k + 1], 2) << "," << Hex(v[k + 2], 2) << "," << Hex(v[k + 3], 2)
        << "     ; " << k / 4 << "\n";
  };
  bytes(m.vertices, "vertex entries");
  bytes(m.normals, "face normals");
  o << "        ; program\n";
  for (const Statement& s : m.program) {
    if (s.words.empty()) {  // a glyph's start
      o << "        ; " << s.line << ": " << s.text << "\n";
      continue;
    }
    o << "        dc.w    ";
    // A word with a symbol is written as the symbol, and its value is ignored; the assembler
    // supplies the number.
    for (size_t k = 0; k < s.words.size(); k++)
      o << (k ? "," : "") << (s.words[k].symbol.empty() ? Hex(s.words[k].value) : s.words[k].symbol);
    o << "   ; " << s.line << ": " << s.text << "\n";
  }
  if (!m.stats.empty()) {
    o << "        ; stats\n";
    for (size_t k = 0; k < m.stats.size(); k += 8) {
      o << "        dc.w    ";
      for (size_t j = k; j < k + 8 && j < m.stats.size(); j++)
        o << (j > k ? "," : "") << (m.stats[j].symbol.empty() ? Hex(m.stats[j].value) : m.stats[j].symbol);
      o << "\n";
    }
  }
  if (m.hit.present) {
    o << "        ; hit data: the probe list (read downwards from the script), then the script\n";
    o << "        dc.w    $0000                   ; the probe list's end\n";
    for (size_t k = 1; k < m.hit.probeWords.size(); k += 2) {
      // Word 0 is the list's end mark and the pairs follow. They are stored last probe first: with
      // two probes, k = 1 is probe 1 and k = 3 is probe 0.
      const hit::Probe& p = m.hit.probes[m.hit.probes.size() - 1 - (k - 1) / 2];
      o << "        dc.w    " << Hex(m.hit.probeWords[k]) << "," << Hex(m.hit.probeWords[k + 1]) << "             ; "
        << p.line << ": probe (axis word, distance)\n";
    }
    o << m.name << "HitScript:\n";
    for (size_t s = 0; s < m.hit.stepAt.size(); s++) {
      // A step ends where the next begins. The last one stops a byte short of the script's end,
      // because the closing 0 is written on a line of its own.
      const size_t end = s + 1 < m.hit.stepAt.size() ? m.hit.stepAt[s + 1] : m.hit.script.size() - 1;
      o << "        dc.b    ";
      for (size_t k = m.hit.stepAt[s]; k < end; k++) o << (k > m.hit.stepAt[s] ? "," : "") << Hex(m.hit.script[k], 2);
      o << "   ; " << m.hit.listing[s] << "\n";
    }
    o << "        dc.b    $00                     ; the script's end\n";
  }
}
}  // namespace

std::string ContentAssembly(const Compiled& c) {
  std::ostringstream o;
  o << "; Written by modelc from the model sources (game/data/models/*.models): edit those.\n";
  o << "; Each model table (unsigned offsets from it by model number), then the models it is the last to name.\n";
  // Laid out a second time by the same function that Compile used for its range check, so the
  // written order is the one that was checked.
  const ContentLayout at = LayOut(c);
  for (size_t k = 0; k < at.after.size(); k++) {
    if (k < c.tables.size()) TableAssembly(o, c, c.tables[k]);
    for (int m : at.after[k]) ModelAssembly(o, c.models[size_t(m)]);
  }
  o << "        even\n";
  return o.str();
}

std::string IdsAssembly(const Compiled& c) {
  // A model whose first number is 6 gives "equ 6". A berth vertex at (-5, 0, 2) in a model of
  // scale 3 gives -40, 0 and 16: each coordinate is multiplied by 2^3, the exponent being read
  // back from header word 5.
  std::ostringstream o;
  o << "; Written by modelc: the number of every model in the first table that names it.\n\n";
  for (const Model& m : c.models)
    if (!m.placements.empty()) o << "mdl" << m.name << " equ " << m.placements[0].second << "\n";
  // The places of the ports' berths, in world units (a model unit is 2^scale of them): the
  // slot tables are built from them, so that a table and its models cannot disagree.
  for (const Model& m : c.models)
    for (const auto& [n, v] : m.berths)
      for (int i = 0; i < 3; i++)
        o << m.name << "Berth" << n << "XYZ"[i] << " equ " << (int64_t(v[size_t(i)]) * (int64_t(1) << m.header[5])) << "\n";
  return o.str();
}

namespace {
// How far each table's farthest model ends from the table's start.
std::vector<int> TableReach(const Compiled& c) {
  const ContentLayout at = LayOut(c);
  std::vector<int> reach;
  for (size_t k = 0; k < c.tables.size(); k++) {
    int r = 0;
    // Shared models count for both tables. The numbers that fall back to model 0 repeat an entry
    // and do not change the maximum.
    for (int e : c.tables[k].entries) r = std::max(r, at.modelAt[size_t(e)] + c.models[size_t(e)].size - at.tableAt[k]);
    reach.push_back(r);
  }
  return reach;
}

// 25510 as "25,510", as the docs write numbers.
std::string Thousands(long long v) {
  const std::string digits = std::to_string(v < 0 ? -v : v);
  std::string s = v < 0 ? "-" : "";
  for (size_t k = 0; k < digits.size(); k++) {
    // A comma goes where the digits still to come are a multiple of three: in 25510, before the
    // third digit, when three remain. The sign is set apart first, so it does not count as a
    // digit.
    if (k && (digits.size() - k) % 3 == 0) s += ',';
    s += digits[k];
  }
  return s;
}
}  // namespace

std::string ModelReport(const Compiled& c) {
  std::ostringstream o;
  o << "| numbers | model | what it is | bytes | hidden / disc from size class | detail left out |\n";
  o << "|---|---|---|---|---|---|\n";
  auto cls = [](uint16_t v) { return v == kNever ? std::string("never") : std::to_string(v); };
  // By table, then number: the default table's models first, a model at its first number.
  std::vector<const Model*> order;
  for (const Model& m : c.models) order.push_back(&m);
  auto key = [](const Model* m) {
    // Models without a number sort last, behind the default table (0) and the built-in one (1).
    // The stable sort keeps such models in source order.
    if (m->placements.empty()) return std::make_pair(2, 0);
    return std::make_pair(m->placements[0].first == "default" ? 0 : 1, m->placements[0].second);
  };
  std::stable_sort(order.begin(), order.end(), [&](const Model* a, const Model* b) { return key(a) < key(b); });
  long long bytes = 0;
  for (const Model* mp : order) {
    const Model& m = *mp;
    bytes += m.size;
    std::string numbers;
    for (const auto& [table, number] : m.placements) numbers += (numbers.empty() ? "" : ", ") + table + " " + std::to_string(number);
    // The distances and sizes the program's skips test: each is where a level of detail ends.
    std::set<int> far, small;
    for (const Statement& st : m.program) {
      std::istringstream in(st.text);
      std::string w1, w2, a, b, px;
      in >> w1 >> w2;
      // Unless can be left out: EncodeIf refuses it together with far, near, small and large.
      if (w1 != "if") continue;
      if (w2 == "far" || w2 == "near") {
        in >> a;
        far.insert(std::atoi(a.c_str()));
      } else if (w2 == "small" || w2 == "large") {
        in >> a >> b >> px;
        small.insert(std::atoi(px.c_str()));
      }
    }
    std::string detail;
    for (int d : far) detail += (detail.empty() ? "" : ", ") + Thousands(d);
    if (!far.empty()) detail = "beyond " + detail + " units";
    if (!small.empty()) {
      std::string p;
      for (int v : small) p += (p.empty() ? "" : ", ") + std::to_string(v);
      // Both kinds of limit are joined with a semicolon. With a distance 4000 and a size 6 the
      // cell reads "beyond 4,000 units; under 6 px".
      detail += (detail.empty() ? "" : "; ") + std::string("under ") + p + " px";
    }
    o << "| " << (numbers.empty() ? "-" : numbers) << " | " << m.name << " | " << (m.about.empty() ? "-" : m.about) << " | "
      << Thousands(m.size) << " | " << cls(m.header[8]) << " / " << cls(m.header[10]) << " | "
      << (detail.empty() ? "-" : detail) << " |\n";
  }
  o << "\nTogether " << Thousands(bytes) << " bytes in " << c.models.size() << " models";
  const std::vector<int> reach = TableReach(c);
  for (size_t k = 0; k < c.tables.size(); k++)
    o << (k ? " and " : "; the farthest ends ") << Thousands(reach[k]) << " bytes from " << c.tables[k].label;
  o << ", of the 65,535 a table's offsets reach.\n";
  return o.str();
}

// Produces the model as bytes without an assembler. The callback supplies the values of the "txt"
// symbols. On false, error says why and out holds just the bytes made so far.
bool ModelBytes(const Model& m, const std::function<bool(const std::string&, uint16_t&)>& symbol,
                std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  // High byte first, the order in which the words of the content are stored.
  auto word = [&](uint16_t w) { out.push_back(uint8_t(w >> 8)), out.push_back(uint8_t(w)); };
  for (uint16_t h : m.header) word(h);
  for (uint16_t f : m.fontWords) word(f);  // a font's block, right after its header
  out.insert(out.end(), m.vertices.begin(), m.vertices.end());
  out.insert(out.end(), m.normals.begin(), m.normals.end());
  auto put = [&](const Word& w) {
    uint16_t v = w.value;
    if (!w.symbol.empty() && !symbol(w.symbol, v)) return error = m.name + ": no value for " + w.symbol, false;
    word(v);
    return true;
  };
  for (const Statement& s : m.program)
    for (const Word& w : s.words)
      if (!put(w)) return false;
  for (const Word& w : m.stats)
    if (!put(w)) return false;
  // A cross-check against the size that Sizes added up from the parts, on which the header's
  // offsets rest. It catches a part that is counted in one place and not written in the other.
  if (int(out.size()) != m.size) return error = m.name + ": its parts do not add up to its size", false;
  return true;
}

std::string CodeTablesAssembly() {
  // Each table becomes a macro, so the words appear where the assembly code invokes it. The rows
  // are written in index order, and the trailing comment gives the number that selects the row.
  std::ostringstream o;
  o << "; Written by modelc from tools/modelc/opcodes.h, the one definition of the byte code's\n"
       "; numbers: the words of the renderer's tables, each the distance of a routine from its\n"
       "; table. The code places each table right beside the code that indexes it.\n\n";
  o << "ModelOpcodeWords macro\n";
  for (int n = 0; n < 32; n++) {
    o << "        dc.w    " << EntryLabel(kOpcodeTable[n]) << "-ModelOpcodeTable ; " << n << "\n";
  }
  o << "        endm\n\nEdgeCommandWords macro\n";
  for (int k = 0; k < 7; k++) o << "        dc.w    " << kEdgeCommands[k].label << "-EdgeCommandTable ; " << 2 * k << "\n";
  o << "        endm\n\nEdgeSkipWords macro\n";
  for (int k = 0; k < 7; k++) o << "        dc.w    " << SkipLabel(kEdgeCommands[k]) << "-EdgeSkipTable ; " << 2 * k << "\n";
  o << "        endm\n\nModelArithmeticWords macro\n";
  for (int k = 0; k < 16; k++) o << "        dc.w    " << kArithmetic[k].label << "-ModelArithmeticTable ; " << k << "\n";
  o << "        endm\n";
  // The hit scripts' axis codes, from the table the compiler encodes them by.
  o << "\nSubModelAxisWords macro\n";
  for (size_t e = 0; e < hit::kAxisTable.size(); e++)
    o << "        dc.w    " << hit::kAxisTable[e][0] << "," << hit::kAxisTable[e][1] << "," << hit::kAxisTable[e][2] << ",0 ; " << e
      << (e >= 6 ? " (a repeat: no axis code names it)" : "") << "\n";
  o << "        endm\n";
  // ArcFractionTable (arc_fraction.h): the tube's terminator on a half outline, by cosine.
  o << "\nArcFractionWords macro\n";
  const auto arc = ArcFractionWords();
  // Eight words a row, with no test inside the row, so the number of words has to be a multiple of
  // eight.
  for (int j = 0; j < kArcFractionWords; j += 8) {
    o << "        dc.w    ";
    for (int k = j; k < j + 8; k++) o << (k > j ? "," : "") << arc[size_t(k)];
    o << " ; " << j << "\n";
  }
  o << "        endm\n";
  return o.str();
}

// The parsers above have internal linkage; these two make them available to other sources, so that
// numbers are read by the same rules.
bool ParseNumber(const std::string& s, long long& v) { return ParseInt(s, v); }
bool ParseRealNumber(const std::string& s, double& v) { return ParseReal(s, v); }

}  // namespace modelc
