/*
 * Turns the text of the hand-made places into checked records, and those records into assembly
 * tables and a table of strings. ReadPlaces splits each line into words, checks them through a
 * Reader that keeps the first error, and after the last line checks the counts and the references
 * between lines. PlacesAssembly and PlaceTexts must be given only records that ReadPlaces
 * accepted, since they look places up without testing for a miss. Both walk the cells and their
 * places in source order, so the same position in each per-place table means the same place.
 */
#include "place_source.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace placec {
namespace {

// A quoted stretch stays one word, spaces and quotes included, so `place "New Home" 1` gives three
// words and NameText can still see the quotes. A '#' starts a comment only where a word could
// start; inside quotes or within a word it is an ordinary character.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> w;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      i++;
    } else if (line[i] == '"') {
      const size_t q = line.find('"', i + 1);
      if (q == std::string::npos) {
        // An unclosed quote takes the rest of the line as one word, which NameText then refuses
        // for its missing end quote.
        w.push_back(line.substr(i));
        break;
      }
      w.push_back(line.substr(i, q - i + 1));
      i = q + 1;
    } else if (line[i] == '#') {
      break;
    } else {
      size_t e = i;
      while (e < line.size() && line[e] != ' ' && line[e] != '\t') e++;
      w.push_back(line.substr(i, e - i));
      i = e;
    }
  }
  return w;
}

// The whole word must be a number, in decimal or, after '$', in hex: "$1F" is 31 and "12x" fails.
// A lone "$" needs its own test, since the empty rest would otherwise pass as 0. A number too long
// for the type comes back as the type's limit, which the range test in Reader::Int then refuses.
bool Number(const std::string& s, long long& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  const bool hex = s[0] == '$';
  v = std::strtoll(s.c_str() + (hex ? 1 : 0), &end, hex ? 16 : 10);
  return end && !*end && (hex ? s.size() > 1 : true);
}

struct Reader {
  std::string path;
  int line = 0;
  std::string error;
  // Only the first message is kept, so a caller may add a general "expected ..." after a failed
  // check without hiding the precise one. The result is false in every case, so it can be returned
  // directly.
  bool Fail(const std::string& m) {
    if (error.empty()) error = path + ":" + std::to_string(line) + ": " + m;
    return false;
  }
  // `v` may be written even when the check fails, so it is to be used only after a true result.
  bool Int(const std::string& s, long long lo, long long hi, long long& v, const char* what) {
    if (!Number(s, v) || v < lo || v > hi)
      return Fail(std::string("expected ") + what + " from " + std::to_string(lo) + " to " + std::to_string(hi) +
                  ", not '" + s + "'");
    return true;
  }
};

// A name a player reads: letters, digits, spaces, hyphens and apostrophes, no escapes.
bool NameText(Reader& r, const std::string& quoted, std::string& out) {
  // The length test comes first: a lone quote is both front and back, and the length less 2 would
  // wrap below zero.
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
    return r.Fail("expected a name in double quotes");
  out = quoted.substr(1, quoted.size() - 2);
  if (out.empty()) return r.Fail("a name is not empty");
  // Quotes and backslashes are refused here, which is why the writers below can put names between
  // quotes unescaped. The cast matters because `isalnum` is undefined for negative characters.
  for (char c : out)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '-' && c != '\'')
      return r.Fail("a name holds letters, digits, spaces, hyphens and apostrophes only (no escapes): '" + out + "'");
  return true;
}

// The marker words of a `cell` line and the numbers PlacesAssembly writes for them in
// PredefinedCellModels.
const std::map<std::string, int> kMarkers = {{"none", 0},     {"home", 10},   {"capital", 12}, {"navy", 14},
                                             {"pirate", 16},  {"nebula", 18}, {"research", 20}};

// Weights that sum to 32, spread over the 32 entries of a table in turn.
bool Weights(Reader& r, const std::vector<std::string>& w, int lo, int hi, std::vector<int>& values) {
  // Each value is repeated as often as its weight: "0:20 1:12" gives twenty 0s, then twelve 1s.
  std::vector<int> order;
  for (size_t i = 1; i < w.size(); i++) {
    const size_t c = w[i].find(':');
    long long v, n;
    if (c == std::string::npos) return r.Fail("expected VALUE:WEIGHT, not '" + w[i] + "'");
    if (!r.Int(w[i].substr(0, c), lo, hi, v, "a value") || !r.Int(w[i].substr(c + 1), 0, 32, n, "a weight"))
      return false;
    for (long long k = 0; k < n; k++) order.push_back(int(v));
  }
  if (order.size() != 32) return r.Fail("the weights sum to " + std::to_string(order.size()) + ", not 32");
  // Interleave, so that neighbouring entries differ.
  values.assign(32, 0);
  // 13 shares no factor with 32, so each entry is filled exactly once. The first four values go to
  // entries 0, 13, 26 and 7, which breaks up the runs of equal values.
  for (int i = 0; i < 32; i++) values[size_t((i * 13) % 32)] = order[size_t(i)];
  return true;
}

}  // namespace

// The fraction takes the top five bits, the stars the next three, then come the list flag in bit 7
// and the class from bit 1. Fraction 3, 2 stars, a list and class 1 make $1A82.
uint16_t Place::Word() const {
  return uint16_t((fraction << 11) | (stars << 8) | (list ? 0x80 : 0) | (cls << 1));
}
// Each offset is cut to a byte before it is widened, or the sign bits of a negative one would
// spill over its neighbours. Offsets x -1, y 2 and height 0 make $090002FF.
uint32_t Place::Entry() const {
  return 0x09000000u | uint32_t(uint8_t(dz)) << 16 | uint32_t(uint8_t(dy)) << 8 | uint8_t(dx);
}

// The records are added to `out` as the lines are read and nothing is cleared first, so `out` must
// start empty. After a false result it may hold part of the source.
bool ReadPlaces(const std::string& path, const std::string& text, Places& out, std::string& error) {
  Reader r{path};
  std::istringstream in(text);
  std::string line;
  bool haveStars = false, haveClasses = false, haveBound = false;
  bool classGiven[kClasses] = {};
  // The line of each special place, kept in step with `out.specials`: its cell may come later in
  // the source, so the check waits until the end and still needs the line to report.
  std::vector<int> specialLines;
  std::set<std::pair<int, int>> seen;
  while (std::getline(in, line) && r.error.empty()) {
    r.line++;
    const auto w = Words(line);
    if (w.empty()) continue;
    long long a, b, c;
    if (w[0] == "syllables") {
      for (size_t i = 1; i < w.size(); i++) {
        const std::string& s = w[i];
        // This break leaves only the loop over the syllables; the error it sets is what ends the
        // reading.
        if (s.empty() || s.size() > 3) { r.Fail("a syllable has one to three letters: '" + s + "'"); break; }
        for (char ch : s)
          if (ch < 'a' || ch > 'z') { r.Fail("a syllable is lower-case letters: '" + s + "'"); break; }
        out.syllables.push_back(s);
      }
    } else if (w[0] == "stars" || w[0] == "classes") {
      std::vector<int> v;
      const bool stars = w[0] == "stars";
      if (!Weights(r, w, 0, stars ? 5 : kClasses - 1, v)) break;
      for (int i = 0; i < 32; i++) {
        // These bytes have the layout of the two halves of Place::Word. 7 shares no factor with
        // 32, so the 32 high bytes carry each fraction once: 3 for entry 0, 10 for entry 1. The
        // low bytes leave the list flag clear.
        if (stars) out.high[i] = uint8_t((((i * 7 + 3) % 32) << 3) | v[size_t(i)]);
        else out.low[i] = uint8_t(v[size_t(i)] << 1);
      }
      (stars ? haveStars : haveClasses) = true;
    } else if (w[0] == "class") {
      if (w.size() != 4) { r.Fail("expected 'class N \"Name\" MASS'"); break; }
      std::string name;
      if (!r.Int(w[1], 0, kClasses - 1, a, "a class") || !NameText(r, w[2], name) ||
          !r.Int(w[3], 0, 0xFFFFFFFFll, b, "a mass"))
        break;
      if (classGiven[a]) { r.Fail("class " + w[1] + " is given twice"); break; }
      if (name.size() > 40) { r.Fail("a class name has at most 40 letters"); break; }
      classGiven[a] = true;
      out.classNames[a] = name;
      out.masses[a] = uint32_t(b);
    } else if (w[0] == "bound") {
      if (w.size() != 2 || !r.Int(w[1], 0, 0xFFFFFFFFll, a, "a mass")) { r.Fail("expected 'bound MASS'"); break; }
      // The bound sits right after the last class's mass, so the check that the masses rise covers
      // the last class as well.
      out.masses[kClasses] = uint32_t(a);
      haveBound = true;
    } else if (w[0] == "cell") {
      Cell cell;
      cell.line = r.line;
      if (w.size() != 4) { r.Fail("expected 'cell X Y MARKER'"); break; }
      if (!r.Int(w[1], 0, 8191, a, "a cell x") || !r.Int(w[2], 0, 8191, b, "a cell y")) break;
      const auto m = kMarkers.find(w[3]);
      if (m == kMarkers.end()) { r.Fail("the marker is none, home, capital, navy, pirate, nebula or research"); break; }
      // Places are found by their cell's coordinates, so two cells with the same pair would make a
      // start or special place ambiguous.
      if (!seen.insert({int(a), int(b)}).second) { r.Fail("the cell is given twice"); break; }
      cell.x = int(a), cell.y = int(b), cell.marker = m->second;
      out.cells.push_back(cell);
    } else if (w[0] == "place") {
      if (out.cells.empty()) { r.Fail("a place belongs to the cell above it"); break; }
      Place p;
      p.line = r.line;
      if (w.size() < 5 || !NameText(r, w[1], p.name)) { if (r.error.empty()) r.Fail("expected 'place \"Name\" X Y Z ...'"); break; }
      if (p.name.size() > size_t(kNameLetters)) { r.Fail("a name has at most 16 letters: '" + p.name + "'"); break; }
      // -64 to 63 is what seven signed bits hold, the width PlacesAssembly keeps when it works out
      // a start position.
      if (!r.Int(w[2], -64, 63, a, "an x offset") || !r.Int(w[3], -64, 63, b, "a y offset") ||
          !r.Int(w[4], -64, 63, c, "a height"))
        break;
      p.dx = int(a), p.dy = int(b), p.dz = int(c);
      bool haveClass = false;
      // The options may come in any order. One that lacks its value at the end of the line falls
      // through to the "unknown word" message, and the extra step past a value keeps it from being
      // read as an option.
      for (size_t i = 5; i < w.size() && r.error.empty(); i++) {
        if (w[i] == "list") {
          p.list = true;
        } else if (i + 1 < w.size() && (w[i] == "class" || w[i] == "stars" || w[i] == "fraction")) {
          if (w[i] == "class" && r.Int(w[i + 1], 0, kClasses - 1, a, "a class")) p.cls = int(a), haveClass = true;
          if (w[i] == "stars" && r.Int(w[i + 1], 0, 5, a, "a star count")) p.stars = int(a);
          if (w[i] == "fraction" && r.Int(w[i + 1], 0, 31, a, "a fraction")) p.fraction = int(a);
          i++;
        } else {
          r.Fail("unknown word '" + w[i] + "' (class N, stars N, fraction N, list)");
        }
      }
      if (!r.error.empty()) break;
      if (!haveClass) { r.Fail("a place names its class"); break; }
      Cell& cell = out.cells.back();
      if (int(cell.places.size()) == kMostPlaces) { r.Fail("a cell has at most 62 places"); break; }
      cell.places.push_back(p);
    } else if (w[0] == "start") {
      if (w.size() != 5 || !r.Int(w[1], 0, kStarts - 1, a, "a start choice")) { if (r.error.empty()) r.Fail("expected 'start N X Y SUB'"); break; }
      long long x, y, s;
      if (!r.Int(w[2], 0, 8191, x, "a cell x") || !r.Int(w[3], 0, 8191, y, "a cell y") ||
          !r.Int(w[4], 0, 61, s, "a sub-place"))
        break;
      if (out.startGiven[a]) { r.Fail("start " + w[1] + " is given twice"); break; }
      out.startGiven[a] = true;
      out.starts[a][0] = int(x), out.starts[a][1] = int(y), out.starts[a][2] = int(s);
    } else if (w[0] == "special") {
      long long x, y, s;
      if (w.size() != 4 || !r.Int(w[1], 0, 8191, x, "a cell x") || !r.Int(w[2], 0, 8191, y, "a cell y") ||
          !r.Int(w[3], 0, 61, s, "a sub-place")) { if (r.error.empty()) r.Fail("expected 'special X Y SUB'"); break; }
      // 13 bits of y, 13 of x and 6 of the sub-place fill the 32 bits exactly: x 1, y 2, sub-place
      // 3 make $00100043.
      out.specials.push_back(uint32_t(y) << 19 | uint32_t(x) << 6 | uint32_t(s));
      specialLines.push_back(r.line);
    } else {
      r.Fail("unknown line '" + w[0] + "'");
    }
  }
  // Gives null both for an unknown cell and for a sub-place beyond the cell's last. The pointer
  // leads into `out.cells`, so it is used only now that no more places are added.
  auto place = [&](int x, int y, int s) -> const Place* {
    for (const Cell& c : out.cells)
      if (c.x == x && c.y == y) return s < int(c.places.size()) ? &c.places[size_t(s)] : nullptr;
    return nullptr;
  };
  if (r.error.empty()) {
    // Faults of the source as a whole are reported at the line after the last.
    r.line++;
    int names = 0;
    for (const Cell& c : out.cells) names += int(c.places.size());
    if (int(out.cells.size()) != kCells) r.Fail("the source has " + std::to_string(out.cells.size()) + " cells, not 47");
    else if (names > kMostNames) r.Fail("the cells have " + std::to_string(names) + " named places, at most 117");
    else if (out.syllables.size() != kSyllables) r.Fail("there are " + std::to_string(out.syllables.size()) + " syllables, not 32");
    else if (!haveStars || !haveClasses) r.Fail("the 'stars' and 'classes' weights are missing");
    else if (!haveBound) r.Fail("the 'bound' of the last class is missing");
    // Each mass must be strictly below the next; for the last class the next is the bound.
    for (int k = 0; k < kClasses && r.error.empty(); k++) {
      if (!classGiven[k]) r.Fail("class " + std::to_string(k) + " is missing");
      else if (out.masses[k + 1] <= out.masses[k]) r.Fail("the classes' masses do not rise at class " + std::to_string(k));
    }
    // PlacesAssembly relies on this check: it uses the place of every start without testing that
    // one was found.
    for (int k = 0; k < kStarts && r.error.empty(); k++) {
      if (!out.startGiven[k]) { r.Fail("start " + std::to_string(k) + " is missing"); break; }
      const Place* p = place(out.starts[k][0], out.starts[k][1], out.starts[k][2]);
      if (!p) r.Fail("start " + std::to_string(k) + " is not a place of a cell of this source");
      else if (!p->list) r.Fail("start " + std::to_string(k) + " (" + p->name + ") does not have a predefined list");
    }
    for (size_t k = 0; k < out.specials.size() && r.error.empty(); k++) {
      const uint32_t id = out.specials[k];
      if (!place(int(id >> 6 & 0x1FFF), int(id >> 19), int(id & 63))) {
        // Unlike a start, a special place is reported at its own line.
        r.line = specialLines[k];
        r.Fail("the special place is not a place of a cell of this source");
      }
    }
  }
  error = r.error;
  return error.empty();
}

std::string PlacesAssembly(const Places& p) {
  std::ostringstream o;
  // Room for the longest line formatted here, a start place's: 74 characters with a 16-letter
  // name.
  char b[96];
  o << "; Made by placec from the places source: module 2's hand-made cells, start places and\n"
       "; generation tables.\n\n";
  o << "PredefinedCells equ " << kCells << "\nStartPlaceCount equ " << kStarts << "\n";
  // Each predefined cell's place ids, named for the tests and the other modules.
  o << "\nPredefinedSubPlaceEntries:\n";
  for (const Cell& c : p.cells)
    for (const Place& s : c.places) {
      std::snprintf(b, sizeof b, "        dc.l    $%08X ; %s\n", s.Entry(), s.name.c_str());
      o << b;
    }
  o << "PredefinedSubPlaceWords:\n";
  for (const Cell& c : p.cells)
    for (const Place& s : c.places) {
      std::snprintf(b, sizeof b, "        dc.w    $%04X\n", s.Word());
      o << b;
    }
  o << "PredefinedCellList:\n";
  for (const Cell& c : p.cells) {
    // One long per cell, x in the high word and y in the low.
    std::snprintf(b, sizeof b, "        dc.l    $%08X ; (%d, %d)\n", uint32_t(c.x) << 16 | uint32_t(c.y), c.x, c.y);
    o << b;
  }
  o << "PredefinedCellModels:\n";
  for (const Cell& c : p.cells) o << "        dc.w    " << c.marker << "\n";
  o << "PredefinedCellOffsets:\n";
  // Byte offsets into PredefinedSubPlaceWords, two bytes a place. The extra one after the loop
  // marks the end, so the last cell's count can be had by subtraction too: cells of 3 and 5 places
  // give 0, 6, 16.
  int offset = 0;
  for (const Cell& c : p.cells) {
    o << "        dc.w    " << offset << "\n";
    offset += 2 * int(c.places.size());
  }
  o << "        dc.w    " << offset << "\n";
  o << "SubPlaceWordHighTable:\n";
  // Without the cast the byte would print as a character, and without the return to decimal the
  // numbers written later would come out in hex.
  for (uint8_t v : p.high) o << "        dc.b    $" << std::hex << int(v) << std::dec << "\n";
  o << "SubPlaceWordLowTable:\n";
  for (uint8_t v : p.low) o << "        dc.b    $" << std::hex << int(v) << std::dec << "\n";
  o << "NameSyllableTable:\n";
  for (const std::string& s : p.syllables) {
    o << "        dc.b    \"" << s << "\"";
    // Padding to four bytes gives entries of equal size, and with three letters at most each ends
    // in a zero.
    for (size_t k = s.size(); k < 4; k++) o << ",0";
    o << "\n";
  }
  o << "        even\n";
  // A start place: its position from its offsets, as SubPlacePosition makes it.
  o << "StartPlaceTable:\n";
  for (int k = 0; k < kStarts; k++) {
    const int x = p.starts[k][0], y = p.starts[k][1], s = p.starts[k][2];
    const Place* pl = nullptr;
    for (const Cell& c : p.cells)
      if (c.x == x && c.y == y) pl = &c.places[size_t(s)];
    // The seven-bit offset moves to bits 9 to 15 and its sign bit is flipped, so the low word
    // counts up from the cell's edge: -64 gives $0000, 0 gives the middle, $8000, and 63 gives
    // $FE00.
    const uint32_t px = uint32_t(x) << 16 | ((uint32_t(pl->dx & 0x7F) << 9) ^ 0x8000);
    const uint32_t py = uint32_t(y) << 16 | ((uint32_t(pl->dy & 0x7F) << 9) ^ 0x8000);
    // The height has no cell to count from, so it stays signed at the same scale of 512: -1 gives
    // $FFFFFE00.
    const uint32_t pz = uint32_t(int32_t(int8_t(pl->dz)) * 512);
    std::snprintf(b, sizeof b, "        dc.l    $%08X,$%08X,$%08X,%d,$%04X ; %s\n", px, py, pz, s, pl->Word(),
                  pl->name.c_str());
    o << b;
  }
  o << "BodySeedTable:\n";
  for (uint32_t m : p.masses) o << "        dc.l    " << m << "\n";
  return o.str();
}

// Where the strings text reaches the class names' numbers: the start of the comment lines
// before its first string numbered from the first class name on (its length when none is).
static size_t ClassStringsSplit(const std::string& strings) {
  // `block` is where the current run of comment lines began, or `npos` outside one. A split there
  // keeps a comment with the string it introduces.
  size_t at = 0, block = std::string::npos;
  while (at < strings.size()) {
    size_t end = strings.find('\n', at);
    if (end == std::string::npos) end = strings.size();
    const std::string line = strings.substr(at, end - at);
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) {
      // A blank line ends the run, so a comment above it stays with the text before the split.
      block = std::string::npos;
    } else if (line[first] == '#') {
      if (block == std::string::npos) block = at;
    } else {
      // Only a string that states its number after " @" can mark the split; others are passed
      // over, whatever number they would get by counting.
      const size_t n = line.find(" @");
      if (n != std::string::npos && std::atoi(line.c_str() + n + 2) >= kFirstClassString)
        return block == std::string::npos ? at : block;
      block = std::string::npos;
    }
    at = end + 1;
  }
  return strings.size();
}

// The two parts of `strings` are copied unchanged around the class names, so the numbers in the
// result keep rising.
std::string PlaceTexts(const Places& p, const std::string& stringsPath, const std::string& strings) {
  std::ostringstream o;
  o << "# Made by placec: module 2's texts, the hand-made places' names (strings 1 on), the\n"
       "# strings of " << stringsPath << " below 136, the classes' names (136 on), then the\n"
       "# rest of it.\n";
  o << "table module 2\n";
  // Raised before use, so the first name is PlaceName1; the count runs on across cells.
  int k = 0;
  for (const Cell& c : p.cells)
    for (const Place& s : c.places) o << "PlaceName" << ++k << " \"" << s.name << "\"\n";
  const size_t split = ClassStringsSplit(strings);
  o << strings.substr(0, split);
  // The class names state their numbers, so they keep their place however many strings come before
  // them.
  for (int c = 0; c < kClasses; c++)
    o << "PlaceClass" << c << " @" << kFirstClassString + c << " \"" << p.classNames[c] << "\"\n";
  o << strings.substr(split);
  return o.str();
}

}  // namespace placec
