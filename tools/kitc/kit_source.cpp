/*
 * Turns the text of a picture kit into assembly source: its lines become sets of placed bitmaps,
 * and each set becomes bitmap records with offset tables between them. CompileKit reads the text
 * once and tracks the open set, the open table and the tables seen so far; a new table or set, or
 * the end of the text, closes what is open and checks that it is complete. LayOut runs only after
 * that, as it needs full tables. The first fault stops the work with a message that names a line.
 */
#include "kit_source.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace kit {
namespace {

// At most six characters, the sign included, so the value stays within an int. v may be changed
// even on a false return: 12x leaves 12 in it.
bool Number(const std::string& word, int& v) {
  if (word.empty() || word.size() > 6) return false;
  size_t k = word[0] == '-' ? 1 : 0;
  if (k == word.size()) return false;
  v = 0;
  for (; k < word.size(); k++) {
    if (word[k] < '0' || word[k] > '9') return false;
    v = v * 10 + (word[k] - '0');
  }
  if (word[0] == '-') v = -v;
  return true;
}

// These words become parts of assembler labels, and an art's name also a file name. The rule keeps
// @ and the comma out of the names, which LayOut's keys use as separators.
bool Name(const std::string& word) {
  if (word.empty() || !(isalpha(uint8_t(word[0])) || word[0] == '_')) return false;
  for (char c : word)
    if (!(isalnum(uint8_t(c)) || c == '_')) return false;
  return true;
}

struct Record {
  const Part* part;
  int bytes;
};

// One set laid out round its base: half of its records before the tables, half after, so
// that every offset stays inside a signed word as long as the set is under 64 KB.
bool LayOut(Set& set, std::ostringstream& out, std::string& error,
            const std::vector<std::pair<const Part*, int>>& lines) {
  std::vector<Part*> all;
  for (auto& table : set.parts)
    for (Part& p : table) all.push_back(&p);
  for (Part& p : set.overlays) all.push_back(&p);

  // One record for each art at each place.
  std::map<std::string, Part*> first;
  std::map<std::string, int> uses;
  std::vector<Part*> records;
  for (Part* p : all) {
    // A record holds its position, so only the same art at the same place can share one; the later
    // part just takes over the label.
    const std::string key = p->art + "@" + std::to_string(p->x) + "," + std::to_string(p->y);
    auto it = first.find(key);
    if (it != first.end()) {
      p->label = it->second->label;
      continue;
    }
    // The first record of an art has no number: in set S, art door gives S_door, then S_door_1 at
    // another place.
    const int n = uses[p->art]++;
    p->label = set.label + "_" + p->art + (n ? "_" + std::to_string(n) : "");
    first[key] = p;
    records.push_back(p);
  }
  // Must agree with what emit places: two position words, then the bitmap file, counted as 4 bytes
  // and 8 for each 16 pixels of a row. A 32 x 10 bitmap gives 4 + 4 + 8 * 2 * 10 = 168.
  auto size = [](const Part* p) { return 4 + 4 + 8 * (p->width / 16) * p->height; };
  int total = 0;
  for (const Part* p : records) total += size(p);
  // Records go before the tables while their sum is at most half the total. With four of 100
  // bytes, 2 * 200 passes against 400 but 2 * 300 does not, so split is 2.
  size_t split = 0;
  for (int before = 0; split < records.size() && 2 * (before + size(records[split])) <= total; split++)
    before += size(records[split]);

  const int tableBytes = 2 * kPartsPerTable * kPartTables + 2 * kOverlays;
  std::map<std::string, int> addr;  // from the set's first record
  int at = 0;
  for (size_t k = 0; k < records.size(); k++) {
    // This walk must keep the order of the output below, or the range check would test the wrong
    // offsets.
    if (k == split) at += tableBytes;
    addr[records[k]->label] = at;
    at += size(records[k]);
  }
  int before = 0;
  for (size_t k = 0; k < split; k++) before += size(records[k]);
  // The base is where displacement 0 falls, not the start of the tables. With a lowest
  // displacement of -64 and 200 bytes of records before, it is 264, and the first record's offset
  // is -264.
  const int base = before - *std::min_element(kTableDisplacement, kTableDisplacement + kPartTables);
  for (Part* p : all) {
    p->offset = addr[p->label] - base;
    if (p->offset < -32768 || p->offset > 32767) {
      int line = 0;
      for (auto& l : lines)
        if (l.first == p) line = l.second;
      error = "line " + std::to_string(line) + ": part " + p->art + " lies " + std::to_string(p->offset) +
              " bytes from the base of " + set.label + ", beyond a signed word";
      return false;
    }
  }

  auto emit = [&](const Part* p) {
    out << p->label << ":\n        dc.w    " << p->x << "," << p->y << "\n        incbin  \"bitmaps/"
        << p->art << ".bin\"\n";
  };
  out << "\n; Part set " << set.label << ": " << records.size() << " records round its base.\n";
  for (size_t k = 0; k < split; k++) emit(records[k]);
  // The tables in the order of their displacements, which tile the block without a gap (the
  // overlay table's index 0 is the last entry of the table before it).
  int order[kPartTables];
  for (int t = 0; t < kPartTables; t++) order[t] = t;
  // Sorting indices instead of tables keeps t as the number that finds the set's parts.
  std::sort(order, order + kPartTables,
            [](int a, int b) { return kTableDisplacement[a] < kTableDisplacement[b]; });
  out << set.label << "Tables:\n";
  for (int t : order) {
    // The set's own label goes here, and the words of all the tables are differences from it.
    if (kTableDisplacement[t] == 0) out << set.label << ":\n";
    out << "        dc.w    ";
    for (int i = 0; i < kPartsPerTable; i++)
      out << (i ? "," : "") << set.parts[t][i].label << "-" << set.label;
    out << "      ; part " << t + 1 << " at " << kTableDisplacement[t] << "\n";
  }
  out << "        dc.w    ";
  for (int i = 0; i < kOverlays; i++) out << (i ? "," : "") << set.overlays[i].label << "-" << set.label;
  out << "      ; the overlays 2, 4 and 6 at " << kOverlayDisplacement << "\n";
  for (size_t k = split; k < records.size(); k++) emit(records[k]);
  return true;
}

}  // namespace

// The kit is filled as lines are read, so after a false return it may hold part of the text;
// assembly is changed only on success.
bool CompileKit(const std::string& text, const ArtLoader& load, Kit& kit, std::string& assembly,
                std::string& error) {
  kit = Kit{};
  int lineNo = 0, areaLine = 0;
  Set* set = nullptr;
  int table = -1;  // 0..8 a part table, kPartTables the overlays, -1 none
  int tableLine = 0, count = 0;
  bool seen[kPartTables + 1] = {};
  std::vector<std::pair<const Part*, int>> lines;
  auto fail = [&](int at, const std::string& what) {
    error = "line " + std::to_string(at) + ": " + what;
    return false;
  };
  // A short table is reported at the line that opened it; one with too many parts has already
  // failed at the extra part.
  auto closeTable = [&]() {
    if (table < 0) return true;
    const int want = table == kPartTables ? kOverlays : kPartsPerTable;
    if (count != want)
      return fail(tableLine, (table == kPartTables ? std::string("the overlay table") : "table " + std::to_string(table + 1)) +
                                 " has " + std::to_string(count) + " parts, it takes " + std::to_string(want));
    table = -1;
    return true;
  };
  // A missing table shows only when its set ends, so the message names the line reached by then.
  auto closeSet = [&]() {
    if (!closeTable()) return false;
    if (!set) return true;
    for (int t = 0; t <= kPartTables; t++)
      if (!seen[t])
        return fail(lineNo, "set " + set->label + " has no " +
                                (t == kPartTables ? std::string("overlay table") : "table " + std::to_string(t + 1)));
    return true;
  };

  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    lineNo++;
    const size_t semi = line.find(';');
    if (semi != std::string::npos) line.erase(semi);
    std::istringstream words(line);
    std::string cmd, extra;
    if (!(words >> cmd)) continue;
    if (cmd == "area") {
      std::string w[4];
      int v[4];
      for (int k = 0; k < 4; k++)
        if (!(words >> w[k]) || !Number(w[k], v[k])) return fail(lineNo, "expected: area X1 Y1 X2 Y2");
      if (words >> extra) return fail(lineNo, "expected: area X1 Y1 X2 Y2");
      if (areaLine) return fail(lineNo, "a second area");
      if (set) return fail(lineNo, "the area comes before the sets");
      // Both corners belong to the area: 0 0 319 199 is the whole screen, and equal corners give
      // one pixel.
      if (v[0] < 0 || v[1] < 0 || v[2] < v[0] || v[3] < v[1] || v[2] > 319 || v[3] > 199)
        return fail(lineNo, "the area is not a rectangle of the screen");
      kit.x1 = v[0], kit.y1 = v[1], kit.x2 = v[2], kit.y2 = v[3];
      areaLine = lineNo;
    } else if (cmd == "set") {
      std::string label;
      if (!(words >> label) || !Name(label) || (words >> extra)) return fail(lineNo, "expected: set LABEL");
      if (!areaLine) return fail(lineNo, "a set before the area");
      if (!closeSet()) return false;
      for (const Set& s : kit.sets)
        if (s.label == label) return fail(lineNo, "set " + label + " given twice");
      kit.sets.emplace_back();
      set = &kit.sets.back();
      set->label = label;
      std::fill(seen, seen + kPartTables + 1, false);
    } else if (cmd == "table" || cmd == "overlay") {
      int t = kPartTables;
      if (cmd == "table") {
        std::string n;
        if (!(words >> n) || !Number(n, t) || t < 1 || t > kPartTables) return fail(lineNo, "expected: table N (N 1..9)");
        // Tables count from 0 inside, so table 1 is index 0; an overlay keeps the index
        // kPartTables.
        t--;
      }
      if (words >> extra) return fail(lineNo, "nothing may follow " + cmd + (cmd == "table" ? " N" : ""));
      if (!set) return fail(lineNo, "a table outside a set");
      // The previous table is checked before its count and line are overwritten.
      if (!closeTable()) return false;
      if (seen[t]) return fail(lineNo, (t == kPartTables ? std::string("the overlay table") : "table " + std::to_string(t + 1)) + " given twice");
      seen[t] = true;
      table = t;
      tableLine = lineNo;
      count = 0;
    } else if (cmd == "part") {
      std::string art, xs, ys;
      int x, y;
      if (!(words >> art >> xs >> ys) || !Name(art) || !Number(xs, x) || !Number(ys, y) || (words >> extra))
        return fail(lineNo, "expected: part NAME X Y");
      if (table < 0) return fail(lineNo, "a part outside a table");
      const int want = table == kPartTables ? kOverlays : kPartsPerTable;
      // Checked before the part is stored, as count is the index into the table.
      if (count == want) return fail(lineNo, "more than " + std::to_string(want) + " parts in the table");
      PlanarBitmap bmp;
      std::string why;
      if (!load(art, bmp, why)) return fail(lineNo, "part " + art + ": " + why);
      Part& p = table == kPartTables ? set->overlays[count] : set->parts[table][count];
      p.art = art, p.x = x, p.y = y, p.width = bmp.width, p.height = bmp.height;
      // The far edges are inclusive: a bitmap 16 wide at x 304 ends at 304 + 16 - 1 = 319.
      if (x < kit.x1 || y < kit.y1 || x + bmp.width - 1 > kit.x2 || y + bmp.height - 1 > kit.y2)
        return fail(lineNo, "part " + art + " (" + std::to_string(bmp.width) + " x " + std::to_string(bmp.height) +
                                " at " + std::to_string(x) + ", " + std::to_string(y) + ") passes the picture area");
      lines.push_back({&p, lineNo});
      count++;
    } else {
      return fail(lineNo, "unknown word '" + cmd + "'");
    }
  }
  // No later line closes the last set, so it is checked here. Without a set this passes, and the
  // next test reports it.
  if (!closeSet()) return false;
  if (kit.sets.empty()) return fail(lineNo, "no part set");

  std::ostringstream out;
  out << "; The part sets of the composite pictures, made by kitc from the picture kit.\n";
  for (Set& s : kit.sets)
    if (!LayOut(s, out, error, lines)) return false;
  assembly = out.str();
  return true;
}

}  // namespace kit
