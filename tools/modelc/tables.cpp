// The model tables and their layout (docs/models.md): every source read and every model
// compiled against the numbers all of them give, the stats table's rows given to their
// models, the tables made from the numbers, the hit scripts linked across the models, and
// where the content puts the tables and the models, each table's offsets within a word.
#include <algorithm>
#include <set>

#include "model_compiler.h"

namespace modelc {

// Where the content puts the tables and the models: each table, then the models it is the
// last table to name, every model at an even byte; among those, the ones an earlier table names
// too come first, nearest that table. So a table's offsets reach only its own models and the
// shared ones: the built-in models cost the default table nothing, and the other way round.
ContentLayout LayOut(const Compiled& c) {
  ContentLayout at;
  const size_t tables = c.tables.size();
  std::vector<int> last(c.models.size(), -1), first(c.models.size(), int(tables));
  for (size_t k = 0; k < tables; k++)
    for (int e : c.tables[k].entries) last[size_t(e)] = int(k), first[size_t(e)] = std::min(first[size_t(e)], int(k));
  for (int& l : last)
    if (l < 0) l = int(tables) - 1;  // a model no table names goes last
  at.after.resize(std::max<size_t>(tables, 1));
  for (size_t k = 0; k < at.after.size(); k++) {
    for (size_t m = 0; m < c.models.size(); m++)
      if (last[m] == int(k) && first[m] < int(k)) at.after[k].push_back(int(m));
    for (size_t m = 0; m < c.models.size(); m++)
      if (last[m] == int(k) && first[m] >= int(k)) at.after[k].push_back(int(m));
  }
  at.modelAt.assign(c.models.size(), 0);
  int pos = 0;
  for (size_t k = 0; k < at.after.size(); k++) {
    if (k < tables) at.tableAt.push_back(pos), pos += 2 * int(c.tables[k].entries.size());
    for (int m : at.after[k]) at.modelAt[size_t(m)] = pos, pos += c.models[size_t(m)].size + (c.models[size_t(m)].size & 1);
  }
  return at;
}

namespace {
// The models of the `over` sources in the places of those of the same name, the others after;
// and their stats table's rows in the place of the rows for the same models.
void PutOver(std::vector<ModelSource>& models, const std::vector<Source>& sources, std::vector<Error>& errors,
             std::vector<StatsRow>& rows) {
  std::vector<ModelSource> over;
  std::vector<StatsRow> overRows;
  for (const Source& s : sources) Read(s, over, errors, overRows);
  std::set<std::string> names, placed, rowModels;
  for (const ModelSource& m : over) names.insert(m.name);
  std::vector<ModelSource> all;
  auto place = [&](const std::string& name) {
    if (!placed.insert(name).second) return;
    for (const ModelSource& m : over)
      if (m.name == name) all.push_back(m);
  };
  for (ModelSource& m : models)
    if (names.count(m.name)) place(m.name);
    else all.push_back(std::move(m));
  for (const ModelSource& m : over) place(m.name);
  models = std::move(all);
  for (const StatsRow& r : overRows) rowModels.insert(r.model);
  rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const StatsRow& r) { return rowModels.count(r.model) > 0; }),
             rows.end());
  rows.insert(rows.end(), overRows.begin(), overRows.end());
}
}  // namespace

bool Compile(const std::vector<Source>& sources, Compiled& out, std::vector<Error>& errors) {
  Input in;
  in.sources = sources;
  return Compile(in, out, errors);
}

bool Compile(const Input& in, Compiled& out, std::vector<Error>& errors) {
  const size_t before = errors.size();
  std::vector<ModelSource> models;
  std::vector<StatsRow> rows;
  // A source given again among the `over` ones is read once, as one of them.
  for (const Source& s : in.sources)
    if (std::none_of(in.over.begin(), in.over.end(), [&](const Source& o) { return o.path == s.path; }))
      Read(s, models, errors, rows);
  if (!in.over.empty()) PutOver(models, in.over, errors, rows);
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
    if (!m.statsFile.empty()) {
      errors.push_back({r.file, r.line, "the model " + r.model + " has a row of the stats table already"});
      continue;
    }
    if (!m.stats.empty()) {
      errors.push_back({r.file, r.line, "the model " + r.model + " has stat lines: its stats are given in one place"});
      continue;
    }
    m.statsFile = r.file;
    for (const auto& [field, vals] : r.fields) m.stats[field] = {r.line, vals};
  }
  out = {};
  ModelCompiler::Context context;
  context.texts = in.texts;
  for (const ModelSource& m : models)
    for (const auto& [table, number] : m.placements)
      (table == "default" ? context.defaultNumbers : table == "title" ? context.titleNumbers : context.builtinNumbers)
          .insert({m.name, number});
  for (const ModelSource& m : models) {
    Model compiled;
    ModelCompiler compiler(m, errors);
    compiler.SetContext(&context);
    if (compiler.Run(compiled)) out.models.push_back(compiled);
  }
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
    t.entries.assign(size_t(at.rbegin()->first / 2 + 1), at[0].first);
    for (const auto& [number, km] : at) t.entries[size_t(number / 2)] = km.first;
    out.tables.push_back(t);
  }
  // The sub-model steps of the hit scripts, across models.
  {
    std::vector<hit::LinkModel> link;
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

}  // namespace modelc
