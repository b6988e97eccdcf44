// Compiles the game's text sources (*.texts) into 68000 source that the game includes.
//
// Usage: textc --out DIR FILE.texts...
//
// Writes DIR/<stem>.s for every source (its records and strings, then the heads of its indexed
// tables, each after a word with the bytes of its offsets, then their texts), DIR/content.s
// (which includes every <stem>.s), DIR/ids.s (an equate txt<Name> for every text of an
// indexed table with ids, fmt<Entry> for every formatter code), DIR/formats.s
// (ValueFormatTable: one word per formatter code, the distance to the formatter's entry) and,
// when the sources hold the name table, DIR/namekinds.s (name_table.h). Every fault is
// reported as "file:line: message"; nothing is written unless all sources compile.
// docs/texts.md describes the format.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "name_table.h"
#include "output_set.h"
#include "text_source.h"

namespace fs = std::filesystem;

namespace textc {

int errors = 0;
void Error(const std::string& file, int line, const std::string& msg) {
  std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, msg.c_str());
  errors++;
}

}  // namespace textc

using namespace textc;

namespace {

// The value formatters, in code order: code 0x3000 + i is entry i. The escape {name reg}
// selects one; `entry` is the routine's label in the kernel.
struct Formatter {
  const char* name;
  const char* reg;  // "" when the formatter takes no argument
  const char* entry;
};
const Formatter kFormatters[] = {
    {"nothing", "", "FormatNothing"},
    {"str", "a2", "FormatStringA2"},
    {"str", "a3", "FormatStringA3"},
    {"dec", "a2", "FormatDecimalA2"},
    {"dec", "d1", "FormatDecimalD1"},  // 0x3004: modules print d1 with it
    {"dec", "d2", "FormatDecimalD2"},
    {"dec", "d3", "FormatDecimalD3"},
    {"dec", "a3", "FormatDecimalA3"},
    {"textid", "a2", "FormatTextA2"},
    {"textid", "a3", "FormatTextA3"},
    {"textid", "d1", "FormatTextD1"},
    {"textid", "d2", "FormatTextD2"},
    {"textid", "d3", "FormatTextD3"},
    {"dateyear", "d1", "FormatDateYearD1"},  // 0x300d: the console's date
    {"dateyear", "d2", "FormatDateYearD2"},
    {"dateyear", "d3", "FormatDateYearD3"},
    {"time", "d1", "FormatTimeD1"},  // 0x3010: the console's time of day
    {"time", "d2", "FormatTimeD2"},
    {"time", "d3", "FormatTimeD3"},
    {"dateyear", "today", "FormatDateYearToday"},
    {"date", "d1", "FormatDateD1"},
    {"date", "d2", "FormatDateD2"},
    {"date", "d3", "FormatDateD3"},
    {"wrapped", "a2", "FormatWrappedA2"},
    {"scaled", "d1", "FormatScaledD1"},
    {"scaled", "d2", "FormatScaledD2"},
    {"scaled", "d3", "FormatScaledD3"},
    {"hex", "d1", "FormatHexD1"},
    {"hex", "d2", "FormatHexD2"},
    {"hex", "d3", "FormatHexD3"},
    {"tenths", "d1", "FormatTenthsD1"},
    {"tenths", "d2", "FormatTenthsD2"},
    {"tenths", "d3", "FormatTenthsD3"},
    {"hundredths", "d1", "FormatHundredthsD1"},
    {"hundredths", "d2", "FormatHundredthsD2"},
    {"hundredths", "d3", "FormatHundredthsD3"},
    {"thousandths", "d1", "FormatThousandthsD1"},
    {"thousandths", "d2", "FormatThousandthsD2"},
    {"thousandths", "d3", "FormatThousandthsD3"},
    {"amount", "d1", "FormatAmountD1"},
    {"amount", "d2", "FormatAmountD2"},
    {"amount", "d3", "FormatAmountD3"},
};
constexpr int kFormatterCount = int(sizeof kFormatters / sizeof kFormatters[0]);
static_assert(kFormatterCount == 42);

constexpr int kMaxModule = 17;
constexpr int kPlaceMapModule = 2;  // its strings start at 1
constexpr int kMaxNamedIndex = 0x3FFF;  // the offset row stays inside the signed words

// The place map's strings that no table holds: it makes them from its registers.
struct MadeText {
  const char* name;
  int id;
};
constexpr int kPlaceMapBase = 0x8000 | kPlaceMapModule << 9;
const MadeText kMadeTexts[] = {
    {"SubPlaceName", kPlaceMapBase},            // a sub-place's name
    {"PlaceCoordinates", kPlaceMapBase + 510},  // a PlaceId's coordinates
    {"PlaceName", kPlaceMapBase + 511},         // the name of the PlaceId in d1
};

struct Where {
  std::string file;
  int line;
};

bool IsNameChar(char c, bool first) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         (!first && c >= '0' && c <= '9');
}

bool ParseNumber(const std::string& s, long& v) {
  if (s.empty()) return false;
  int base = 10;
  size_t i = 0;
  if (s[0] == '$') {
    base = 16;
    i = 1;
  } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    i = 2;
  }
  if (i >= s.size()) return false;
  char* end = nullptr;
  v = std::strtol(s.c_str() + i, &end, base);
  return *end == 0 && s[i] != '-' && s[i] != '+';
}

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> w;
  std::istringstream in(s);
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

class Parser {
 public:
  Parser(Source& src) : src_(src) {}

  void Run() {
    std::ifstream in(src_.path);
    if (!in) {
      Error(src_.path, 0, "cannot read the file");
      return;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      n++;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      Line(line, n);
    }
  }

 private:
  void Line(const std::string& line, int n) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] == '#') return;
    if (line[i] == '"') {  // continues the text above
      if (!current_) {
        Error(src_.path, n, "a continued string with no text before it");
        return;
      }
      Strings(line, i, n, *current_);
      return;
    }
    if (i != 0) {
      Error(src_.path, n, "a text starts in column 0; continuation lines start with a string");
      return;
    }
    size_t e = 0;
    while (e < line.size() && IsNameChar(line[e], e == 0)) e++;
    const std::string word = line.substr(0, e);
    if (word == "table" || word == "records" || word == "strings") {
      Directive(word, Words(line.substr(e)), n);
      return;
    }
    if (word == "patterns") {
      Patterns(Words(line.substr(e)), n);
      return;
    }
    if (word.empty() || (e < line.size() && line[e] != ' ' && line[e] != '\t')) {
      Error(src_.path, n, "expected a text name, 'table', 'records' or 'strings'");
      return;
    }
    if (src_.tables.empty()) {
      Error(src_.path, n, "a text before any 'table', 'records' or 'strings' line");
      return;
    }
    Table& t = src_.tables.back();
    Text text;
    text.name = word;
    text.line = n;
    size_t p = line.find_first_not_of(" \t", e);
    if (p != std::string::npos && line[p] == '@') {
      size_t q = line.find_first_of(" \t", p);
      long v;
      if (t.kind != Kind::Indexed) {
        Error(src_.path, n, "an index is given only in an indexed table");
      } else if (!ParseNumber(line.substr(p + 1, q - p - 1), v) || v < nextIndex_ ||
                 v > t.maxIndex) {
        Error(src_.path, n,
              "the index must be a number from " + std::to_string(nextIndex_) + " to " +
                  std::to_string(t.maxIndex));
      } else {
        nextIndex_ = int(v);
      }
      p = q == std::string::npos ? q : line.find_first_not_of(" \t", q);
    }
    if (t.kind == Kind::Indexed) {
      if (nextIndex_ > t.maxIndex) Error(src_.path, n, "the table is full");
      text.index = nextIndex_++;
    }
    if (p == std::string::npos || line[p] != '"') {
      Error(src_.path, n, "expected the text in double quotes");
      return;
    }
    t.texts.push_back(text);
    current_ = &t.texts.back();
    Strings(line, p, n, *current_);
  }

  void Directive(const std::string& word, const std::vector<std::string>& args, int n) {
    Table t;
    t.line = n;
    current_ = nullptr;
    nextIndex_ = 0;
    long v = 0;
    if (word == "table") {
      t.kind = Kind::Indexed;
      if (args.size() == 1 && args[0] == "builtin") {
        t.label = "BuiltinTextTable";
        t.base = 0;
        t.maxIndex = 0x2FFF;
      } else if (args.size() == 1 && args[0] == "loadable") {
        t.label = "DefaultTextTable";
        t.base = 0x4000;
        t.maxIndex = 0x3FFF;
      } else if (args.size() == 2 && args[0] == "loadable" && args[1] == "title") {
        // The title's own, current only while its scene is drawn: the same ids as the default.
        t.label = "titleTextTable";
        t.base = 0x4000;
        t.maxIndex = 0x3FFF;
      } else if (args.size() == 2 && args[0] == "module" && ParseNumber(args[1], v) && v >= 0 &&
                 v <= kMaxModule) {
        t.label = "ModuleTexts" + std::to_string(v);
        t.base = 0x8000 | int(v) << 9;
        t.maxIndex = 511;
        if (v == kPlaceMapModule) {
          // String s of the place map is its table's entry s - 1: string 0 and the last two
          // are the names and coordinates it makes itself.
          t.first = 1;
          t.maxIndex = 509;
          nextIndex_ = 1;
        }
      } else if (args.size() == 2 && args[0] == "named" && IsLabel(args[1])) {
        t.label = args[1];
        t.named = true;
        t.maxIndex = kMaxNamedIndex;
      } else {
        Error(src_.path, n,
              "expected 'table builtin', 'table loadable', 'table loadable title', 'table module N' (N 0 to 17) "
              "or 'table named Label'");
        return;
      }
    } else if (word == "records") {
      t.kind = Kind::Records;
      if (args.size() != 2 || !IsLabel(args[0]) || !ParseNumber(args[1], v) || v < 1 || v > 255) {
        Error(src_.path, n, "expected 'records Label Size' (size 1 to 255)");
        return;
      }
      t.label = args[0];
      t.recordSize = int(v);
    } else {
      t.kind = Kind::Strings;
      if (!args.empty()) {
        Error(src_.path, n, "'strings' takes no arguments");
        return;
      }
    }
    src_.tables.push_back(t);
  }

  // `patterns K` in the name table: the texts from here on are the patterns of kind K.
  void Patterns(const std::vector<std::string>& args, int n) {
    if (src_.tables.empty() || !src_.tables.back().named || src_.tables.back().label != kNameTableLabel) {
      Error(src_.path, n, std::string("'patterns' belongs to the name table (table named ") +
                              kNameTableLabel + ")");
      return;
    }
    long k;
    if (args.size() != 1 || !ParseNumber(args[0], k) || k < kFirstPatternKind || k > kLastPatternKind) {
      Error(src_.path, n, "expected 'patterns K' (K " + std::to_string(kFirstPatternKind) + " to " +
                              std::to_string(kLastPatternKind) + ")");
      return;
    }
    current_ = nullptr;
    src_.tables.back().patterns.push_back({int(k), n, nextIndex_});
  }

  static bool IsLabel(const std::string& s) {
    if (s.empty()) return false;
    for (size_t i = 0; i < s.size(); i++)
      if (!IsNameChar(s[i], i == 0)) return false;
    return true;
  }

  // One or more quoted strings from position p on.
  void Strings(const std::string& line, size_t p, int n, Text& text) {
    while (p < line.size()) {
      if (line[p] == ' ' || line[p] == '\t') {
        p++;
        continue;
      }
      if (line[p] == '#') return;  // a comment after the string
      if (line[p] != '"') {
        Error(src_.path, n, "unexpected characters after the string");
        return;
      }
      p++;
      for (;;) {
        if (p >= line.size()) {
          Error(src_.path, n, "the string has no closing double quote");
          return;
        }
        const unsigned char c = static_cast<unsigned char>(line[p]);
        if (c == '"') {
          p++;
          break;
        }
        if (c == '{') {
          const size_t close = line.find('}', p);
          if (close == std::string::npos) {
            Error(src_.path, n, "an escape without its closing brace");
            return;
          }
          Escape(line.substr(p + 1, close - p - 1), n, text);
          p = close + 1;
          continue;
        }
        if (c < 32 || c > 126) {
          Error(src_.path, n, "a character outside printable ASCII: write it as {char N}");
          return;
        }
        text.bytes.push_back(c);
        p++;
      }
    }
  }

  void Escape(const std::string& body, int n, Text& text) {
    const std::vector<std::string> w = Words(body);
    auto bad = [&](const std::string& why) { Error(src_.path, n, "{" + body + "}: " + why); };
    if (w.empty()) return bad("an empty escape");
    const std::string& k = w[0];
    std::vector<long> num;
    auto numbers = [&](size_t count) {
      if (w.size() != count + 1) return false;
      num.clear();
      for (size_t i = 1; i < w.size(); i++) {
        long v;
        if (!ParseNumber(w[i], v)) return false;
        num.push_back(v);
      }
      return true;
    };
    if (k == "nl") {
      if (w.size() != 1) return bad("takes no argument");
      text.bytes.push_back(13);
    } else if (k == "colour") {
      if (!numbers(1) || num[0] < 0 || num[0] > 255) return bad("expected a palette index 0 to 255");
      text.bytes.push_back(1);
      text.bytes.push_back(uint8_t(num[0]));
    } else if (k == "x") {
      if (!numbers(1) || num[0] < 0 || num[0] > 510 || num[0] % 2)
        return bad("expected an even x from 0 to 510");
      text.bytes.push_back(253);
      text.bytes.push_back(uint8_t(num[0] / 2));
    } else if (k == "xy") {
      if (!numbers(2) || num[0] < 0 || num[0] > 510 || num[0] % 2 || num[1] < 0 || num[1] > 255)
        return bad("expected an even x from 0 to 510 and a y from 0 to 255");
      text.bytes.push_back(254);
      text.bytes.push_back(uint8_t(num[0] / 2));
      text.bytes.push_back(uint8_t(num[1]));
    } else if (k == "char") {
      if (!numbers(1) || num[0] < 2 || num[0] > 252 || num[0] == 13 || num[0] == 30 ||
          num[0] == 31)
        return bad("expected a code from 2 to 252 other than 13, 30 and 31 (use nl, x, xy)");
      text.bytes.push_back(uint8_t(num[0]));
    } else if (k == "text") {
      if (w.size() != 2 || !IsLabel(w[1])) return bad("expected the name of a text");
      text.refs.push_back({text.bytes.size(), w[1], n});
      text.bytes.insert(text.bytes.end(), {255, 0, 0});
    } else {
      const std::string reg = w.size() > 1 ? w[1] : "";
      if (w.size() > 2) return bad("too many arguments");
      bool known = false;
      std::string regs;
      for (int i = 0; i < kFormatterCount; i++) {
        if (k != kFormatters[i].name) continue;
        known = true;
        regs += std::string(regs.empty() ? "" : ", ") + (*kFormatters[i].reg ? kFormatters[i].reg : "none");
        if (reg == kFormatters[i].reg) {
          text.bytes.insert(text.bytes.end(), {255, 0x30, uint8_t(i)});
          return;
        }
      }
      if (!known) return bad("unknown escape");
      return bad("takes one of: " + regs);
    }
  }

  Source& src_;
  Text* current_ = nullptr;
  int nextIndex_ = 0;
};

}  // namespace

int textc::FormatterIndex(const std::string& name, const std::string& reg) {
  for (int i = 0; i < kFormatterCount; i++)
    if (name == kFormatters[i].name && reg == kFormatters[i].reg) return i;
  return -1;
}

namespace {

std::string Hex4(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "$%04x", v & 0xFFFF);
  return b;
}

void Bytes(std::ostream& o, const std::vector<uint8_t>& bytes, bool terminate) {
  std::vector<uint8_t> all = bytes;
  if (terminate) all.push_back(0);
  if (all.empty()) return;
  for (size_t i = 0; i < all.size(); i += 16) {
    o << "        dc.b    ";
    for (size_t j = i; j < all.size() && j < i + 16; j++) o << (j > i ? "," : "") << int(all[j]);
    o << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  fs::path outDir;
  std::vector<Source> sources;
  for (int i = 1; i < argc; i++) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      outDir = argv[++i];
    } else {
      Source s;
      s.path = a;
      s.stem = fs::path(a).stem().string();
      sources.push_back(s);
    }
  }
  if (outDir.empty() || sources.empty()) {
    std::fprintf(stderr, "usage: textc --out DIR FILE.texts...\n");
    return 2;
  }
  std::set<std::string> stems;
  for (auto& s : sources) {
    if (!stems.insert(s.stem).second) Error(s.path, 0, "another source has the same name");
    Parser(s).Run();
  }

  // Names: one space for every text with an id, so that a text can name any other; the
  // texts of a named table take no ids, and their names are the table's own.
  std::map<std::string, Where> where;
  std::map<std::string, int> ids;
  // The texts the place map makes itself (a name from the place in d1, say): a text may
  // include them by name, and no source may take their names.
  for (const MadeText& m : kMadeTexts) {
    where[m.name] = {"the place map's own texts", 0};
    ids[m.name] = m.id;
  }
  std::map<std::string, const Text*> byName;
  std::set<std::string> labels;
  for (auto& s : sources)
    for (auto& t : s.tables) {
      if (!t.label.empty() && !labels.insert(t.label).second)
        Error(s.path, t.line, "the table " + t.label + " is defined twice");
      std::map<std::string, Where> own;
      for (auto& x : t.texts) {
        auto [it, fresh] = (t.named ? own : where).insert({x.name, {s.path, x.line}});
        if (!fresh) {
          Error(s.path, x.line,
                "the name " + x.name + " is taken (" + it->second.file +
                    (it->second.line ? ":" + std::to_string(it->second.line) : "") + ")");
          continue;
        }
        if (t.kind == Kind::Indexed && !t.named) {
          ids[x.name] = t.base + x.index;
          byName[x.name] = &x;
        }
        if (t.kind == Kind::Records && int(x.bytes.size()) > t.recordSize)
          Error(s.path, x.line, "the text is longer than the record (" + std::to_string(t.recordSize) + " bytes)");
        if (t.kind == Kind::Records && !x.refs.empty())
          Error(s.path, x.line, "a record holds no escapes that insert texts");
      }
    }
  for (auto& s : sources)
    for (auto& t : s.tables)
      for (auto& x : t.texts)
        for (const Ref& r : x.refs) {
          auto it = ids.find(r.name);
          if (it == ids.end()) {
            Error(s.path, r.line, "{text " + r.name + "}: no text of an indexed table has this name");
            continue;
          }
          x.bytes[r.at + 1] = uint8_t(it->second >> 8);
          x.bytes[r.at + 2] = uint8_t(it->second);
        }

  // A text that includes itself never ends: refuse it.
  std::map<const Text*, int> state;  // 1 on the path, 2 done
  std::vector<const Text*> path;
  auto visit = [&](auto&& self, const Text* x) -> void {
    state[x] = 1;
    path.push_back(x);
    for (const Ref& r : x->refs) {
      auto it = byName.find(r.name);
      if (it == byName.end()) continue;
      const Text* y = it->second;
      if (state[y] == 1) {
        std::string cycle;
        bool on = false;
        for (const Text* p : path) {
          if (p == y) on = true;
          if (on) cycle += p->name + " -> ";
        }
        const Where& w = where[x->name];
        Error(w.file, r.line, "the text includes itself: " + cycle + y->name);
      } else if (state[y] == 0) {
        self(self, y);
      }
    }
    path.pop_back();
    state[x] = 2;
  };
  for (auto& [name, x] : byName)
    if (state[x] == 0) visit(visit, x);

  // The name generator's table: its layout, and the longest name of every kind it makes.
  std::string nameKinds;
  for (auto& s : sources)
    for (auto& t : s.tables)
      if (t.named && t.label == kNameTableLabel) nameKinds = NameKindsSource(s, t);

  if (errors) return 1;

  std::error_code ec;
  fs::create_directories(outDir, ec);
  // All the outputs or none; a file whose contents stay the same is left alone, so that an
  // unchanged text source does not rebuild the game.
  tools::OutputSet files("textc");
  auto write = [&](const fs::path& p, const std::string& s) { files.Add(p.string(), s, true); };
  // Per source: the records and named strings first, then the heads of the indexed tables
  // (a count word, then one offset word a text), then the texts themselves. Code names only
  // what comes before the texts, so editing a text moves nothing the code refers to.
  std::ostringstream all;
  all << "; Made by textc: every compiled text source, included with the content.\n\n";
  for (auto& s : sources) {
    std::ostringstream o, bodies;
    o << "; Made by textc from " << fs::path(s.path).filename().string() << ": edit that file.\n";
    for (auto& t : s.tables) {
      if (t.kind == Kind::Indexed) continue;
      o << "\n";
      if (t.kind == Kind::Records) {
        o << t.label << ":\n";
        for (auto& x : t.texts) {
          std::vector<uint8_t> b = x.bytes;
          b.resize(size_t(t.recordSize), 0);
          o << "                                        ; " << x.name << "\n";
          Bytes(o, b, false);
        }
      } else {
        for (auto& x : t.texts) {
          o << x.name << ":\n";
          Bytes(o, x.bytes, true);
        }
      }
      o << "        even\n";
    }
    for (auto& t : s.tables) {
      if (t.kind != Kind::Indexed) continue;
      int count = 0;
      for (auto& x : t.texts) count = std::max(count, x.index + 1 - t.first);
      std::vector<const Text*> at(size_t(count), nullptr);
      for (auto& x : t.texts) at[size_t(x.index - t.first)] = &x;
      // An id past the count reads as the empty text (the word before the table).
      o << "\n        dc.w    " << 2 * count << "                      ; bytes of offsets\n";
      o << t.label << ":\n";
      const std::string none = t.label + "_none";
      for (int i = 0; i < count; i++)
        o << "        dc.w    "
          << (at[size_t(i)] ? t.label + "_t" + std::to_string(i) : none) << "-" << t.label << "\n";
      bodies << "\n";
      for (int i = 0; i < count; i++) {
        if (!at[size_t(i)]) continue;
        bodies << t.label << "_t" << i << ":                    ; " << at[size_t(i)]->name << "\n";
        Bytes(bodies, at[size_t(i)]->bytes, true);
      }
      bodies << none << ":\n        dc.b    0\n        even\n";
    }
    write(outDir / (s.stem + ".s"), o.str() + bodies.str());
    all << "        include \"texts/" << s.stem << ".s\"\n";
  }
  write(outDir / "content.s", all.str());

  std::ostringstream id;
  id << "; Made by textc: the id of every text of an indexed table.\n\n";
  for (auto& s : sources)
    for (auto& t : s.tables)
      if (t.kind == Kind::Indexed && !t.named)
        for (auto& x : t.texts)
          id << "txt" << x.name << " equ " << Hex4(ids[x.name]) << "\n";
  id << "\n; The place map's texts that it makes itself: a sub-place's name, and the coordinates\n"
        "; and the name of a PlaceId.\n";
  for (const MadeText& m : kMadeTexts) id << "txt" << m.name << " equ " << Hex4(m.id) << "\n";
  id << "\n; The formatter codes, for code that asks for a formatter on its own.\n";
  for (int i = 0; i < kFormatterCount; i++)
    id << "fmt" << (kFormatters[i].entry + 6) << " equ " << Hex4(0x3000 + i) << "\n";
  write(outDir / "ids.s", id.str());

  std::ostringstream f;
  f << "; Made by textc: formatter code 0x3000 + i runs the entry of word i.\n\n";
  f << "FormatCodeCount equ " << kFormatterCount << "\n";
  f << "ValueFormatTable:\n";
  for (int i = 0; i < kFormatterCount; i++)
    f << "        dc.w    " << kFormatters[i].entry << "-ValueFormatTable ; " << Hex4(0x3000 + i) << " {"
      << kFormatters[i].name << (*kFormatters[i].reg ? " " : "") << kFormatters[i].reg << "}\n";
  write(outDir / "formats.s", f.str());
  if (!nameKinds.empty()) write(outDir / kNameKindsFile, nameKinds);
  return files.Commit() ? 0 : 1;
}
