// Model sources compiled as the build compiles them and laid out in memory as the image lays
// out its content (the tables, then the models), where no draw reaches (scratch_memory.h): a
// source seen among the game's own sources, its models in the place of the game's models of
// their names, so that its children, fonts and stats are the game's. Shared by the model
// preview and the tests that draw a source's models through the real game code.
#pragma once
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "machine/body.h"
#include "model_scene.h"
#include "model_source.h"
#include "scratch_memory.h"

namespace content {

inline bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// The paths of a list with '|' between them (the build's list of the game's model sources).
inline std::vector<std::string> Paths(const std::string& list) {
  std::vector<std::string> v;
  for (size_t at = 0; at <= list.size();) {
    const size_t bar = std::min(list.find('|', at), list.size());
    if (bar > at) v.push_back(list.substr(at, bar - at));
    at = bar + 1;
  }
  return v;
}

struct Laid {
  modelc::Compiled compiled;
  modelc::ContentBytes bytes;
  std::map<std::string, uint16_t> texts;  // the game's texts' ids by name
  std::vector<modelc::Error> errors;      // the sources' faults
  std::string error;                      // or what else went wrong
};

// `over` (a path, or empty) compiled over the game's sources `gameList` ('|' between the paths)
// with the texts' ids of `textIds` (the text compiler's ids.s), and laid out. False with the
// faults in out.errors or the reason in out.error.
inline bool CompileOver(const std::string& gameList, const std::string& textIds, const std::string& over, Laid& out) {
  modelc::Input in;
  for (const std::string& path : Paths(gameList)) {
    std::string text;
    if (!ReadText(path, text)) return out.error = "cannot read " + path, false;
    in.sources.push_back({path, text});
  }
  if (!over.empty()) {
    std::string text;
    if (!ReadText(over, text)) return out.error = "cannot read " + over, false;
    in.over.push_back({over, text});
  }
  std::string ids;
  if (!ReadText(textIds, ids)) return out.error = "cannot read " + textIds, false;
  out.texts = modelc::TextIds(ids);
  in.texts = &out.texts;
  if (!modelc::Compile(in, out.compiled, out.errors)) return false;
  auto symbol = [&](const std::string& s, uint16_t& v) {
    auto it = out.texts.find(s);
    return it != out.texts.end() && (v = it->second, true);
  };
  if (!modelc::LayOutContent(out.compiled, symbol, out.bytes, out.error)) return false;
  if (out.bytes.bytes.size() > scratch::kContentBytes) return out.error = "the content does not fit its place", false;
  return true;
}

// The content written into memory at scratch::kContent.
inline void Put(const Laid& l) {
  for (size_t i = 0; i < l.bytes.bytes.size(); i++) MemWriteByte(scratch::kContent + uint32_t(i), l.bytes.bytes[i]);
}

// The header of model `name` in memory once Put, or 0.
inline uint32_t Header(const Laid& l, const std::string& name) {
  for (size_t k = 0; k < l.compiled.models.size(); k++)
    if (l.compiled.models[k].name == name) return scratch::kContent + uint32_t(l.bytes.modelAt[k]);
  return 0;
}

// The content's table `name` ("default", "title") in memory once Put (none when the sources
// name no model of it), with the image's text table that is current with it.
inline scene::Table TableNamed(const Laid& l, const std::string& name) {
  for (size_t k = 0; k < l.compiled.tables.size(); k++)
    if (l.compiled.tables[k].name == name) {
      const uint32_t at = scratch::kContent + uint32_t(l.bytes.tableAt[k]);
      return {at, at + 2 * uint32_t(l.compiled.tables[k].entries.size()),
              name == "title" ? zt3_sym::titleTextTable.addr : 0u};
    }
  return {};
}
inline scene::Table DefaultTable(const Laid& l) { return TableNamed(l, "default"); }

}  // namespace content
