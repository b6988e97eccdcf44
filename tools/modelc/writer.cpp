// The writer of the content (docs/models.md): the assembly of the model tables and the models,
// the ids of the models and the places of the ports' berths, the report of every model, a
// model's bytes for the tools that put one into memory, and the renderer's tables from the
// one definition of the byte code's numbers.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>

#include "arc_fraction.h"
#include "model_compiler.h"

namespace modelc {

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
  o << "\n; " << m.name << " (" << m.file.substr(m.file.find_last_of('/') + 1) << ":" << m.line << ")\n";
  o << "        even\n" << m.name << "Model:\n";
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
      o << " ; " << k + 31 << "\n";
    }
  }
  auto bytes = [&](const std::vector<uint8_t>& v, const char* what) {
    if (v.empty()) return;
    o << "        ; " << what << "\n";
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
      const hit::Probe& p = m.hit.probes[m.hit.probes.size() - 1 - (k - 1) / 2];
      o << "        dc.w    " << Hex(m.hit.probeWords[k]) << "," << Hex(m.hit.probeWords[k + 1]) << "             ; "
        << p.line << ": probe (axis word, distance)\n";
    }
    o << m.name << "HitScript:\n";
    for (size_t s = 0; s < m.hit.stepAt.size(); s++) {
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
  const ContentLayout at = LayOut(c);
  for (size_t k = 0; k < at.after.size(); k++) {
    if (k < c.tables.size()) TableAssembly(o, c, c.tables[k]);
    for (int m : at.after[k]) ModelAssembly(o, c.models[size_t(m)]);
  }
  o << "        even\n";
  return o.str();
}

std::string IdsAssembly(const Compiled& c) {
  std::ostringstream o;
  o << "; Written by modelc: the number of every model in the first table that names it, and of\n"
       "; every model of the title's table in that table.\n\n";
  for (const Model& m : c.models)
    if (!m.placements.empty()) o << "mdl" << m.name << " equ " << m.placements[0].second << "\n";
  // The title's scene records name their models by these: a name only the title's table
  // gives, so a record cannot name a model the table lacks.
  for (const Model& m : c.models) {
    const auto title = std::find_if(m.placements.begin(), m.placements.end(), [](const auto& p) { return p.first == "title"; });
    if (title != m.placements.end()) o << "ttl" << m.name << " equ " << title->second << "\n";
  }
  // The places of the ports' berths, in world units (a model unit is 2^scale of them): the
  // slot tables are built from them, so that a table and its models cannot disagree.
  for (const Model& m : c.models)
    for (const auto& [n, v] : m.berths)
      for (int i = 0; i < 3; i++)
        o << m.name << "Berth" << n << "XYZ"[i] << " equ " << (int64_t(v[size_t(i)]) * (int64_t(1) << m.header[5])) << "\n";
  // The stats words that the content of other modules is checked against when it is built
  // (the NPC ships' fittings): a ship's hold, its mounts and its drive word.
  for (const Model& m : c.models)
    if (m.stats.size() > 10 && !m.placements.empty()) {
      o << m.name << "StatCapacity equ " << m.stats[4].value << "\n";
      o << m.name << "StatMounts equ " << m.stats[9].value << "\n";
      o << m.name << "StatDrive equ " << m.stats[10].value << "\n";
    }
  return o.str();
}

namespace {
// How far each table's farthest model ends from the table's start.
std::vector<int> TableReach(const Compiled& c) {
  const ContentLayout at = LayOut(c);
  std::vector<int> reach;
  for (size_t k = 0; k < c.tables.size(); k++) {
    int r = 0;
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
  // By table, then number: the default table's models first, then the built-in and the
  // title's, a model at its first number.
  std::vector<const Model*> order;
  for (const Model& m : c.models) order.push_back(&m);
  auto key = [](const Model* m) {
    if (m->placements.empty()) return std::make_pair(2, 0);
    const std::string& t = m->placements[0].first;
    return std::make_pair(t == "default" ? 0 : t == "builtin" ? 1 : 2, m->placements[0].second);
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

bool ModelBytes(const Model& m, const SymbolValue& symbol, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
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
  // The hit data last: the probe list (its end word first), then the script the header's
  // +26 names, ended by its 0.
  if (m.hit.present) {
    for (uint16_t w : m.hit.probeWords) word(w);
    out.insert(out.end(), m.hit.script.begin(), m.hit.script.end());
  }
  if (int(out.size()) != m.size) return error = m.name + ": its parts do not add up to its size", false;
  return true;
}

bool LayOutContent(const Compiled& c, const SymbolValue& symbol, ContentBytes& out, std::string& error) {
  const ContentLayout at = LayOut(c);
  out = {};
  out.tableAt = at.tableAt, out.modelAt = at.modelAt;
  int end = 0;
  for (size_t k = 0; k < c.tables.size(); k++) end = std::max(end, at.tableAt[k] + 2 * int(c.tables[k].entries.size()));
  for (size_t m = 0; m < c.models.size(); m++) end = std::max(end, at.modelAt[m] + c.models[m].size);
  out.bytes.assign(size_t(end + (end & 1)), 0);
  for (size_t k = 0; k < c.tables.size(); k++)
    for (size_t n = 0; n < c.tables[k].entries.size(); n++) {
      const int offset = at.modelAt[size_t(c.tables[k].entries[n])] - at.tableAt[k];
      out.bytes[size_t(at.tableAt[k]) + 2 * n] = uint8_t(offset >> 8);
      out.bytes[size_t(at.tableAt[k]) + 2 * n + 1] = uint8_t(offset);
    }
  std::vector<uint8_t> bytes;
  for (size_t m = 0; m < c.models.size(); m++) {
    if (!ModelBytes(c.models[m], symbol, bytes, error)) return false;
    std::copy(bytes.begin(), bytes.end(), out.bytes.begin() + at.modelAt[m]);
  }
  return true;
}

std::string CodeTablesAssembly() {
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
  for (int j = 0; j < kArcFractionWords; j += 8) {
    o << "        dc.w    ";
    for (int k = j; k < j + 8; k++) o << (k > j ? "," : "") << arc[size_t(k)];
    o << " ; " << j << "\n";
  }
  o << "        endm\n";
  return o.str();
}

}  // namespace modelc
