// The hit section of a model source (docs/hitdata.md): read with its model, compiled against
// the model's vertices and normals into the ModelHitScript and the ModelProbeList, checked
// (volumes, normals, conditions, probes), and linked across models (sub-model numbers,
// cycles, nesting, the worst case of a ray context).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace modelc {

struct Error;

namespace hit {

// A fault of the hit section: thrown, and reported at its line.
struct Fault {
  int line;
  std::string message;
};

// The statements as read.
struct Statement {
  int line = 0;
  std::string text;
  std::vector<std::string> toks;  // the keyword first
};
struct Source {
  bool present = false;
  int line = 0;  // of 'hit'
  std::vector<Statement> statements;
};

// One line of the section; true when it belongs to it (every line after 'hit' but 'model').
void Read(Source& s, int line, const std::string& raw, const std::vector<std::string>& toks);

// ---- The shape as the source gives it, in model units and in double precision: what the
// tests evaluate the compiled script against.
struct Plane {
  std::array<double, 3> point, normal;  // the normal out of the material, not of unit length
};
enum class Kind { Solid = 0, Hole = 1, SubModel = 2, Region = 3 };
struct Step {
  int line = 0;
  std::string name;
  Kind kind = Kind::Solid;
  int part = 0, code = 0;  // code bit 7: final
  int conditionIndex = -1, conditionBit = 0;
  bool conditionSet = false;
  std::vector<Plane> planes;
  // Sub-model: the model, the attach point, and the caller axis along each sub-model axis:
  // sub-model coordinate i = axisSign[i] * caller coordinate axisOf[i].
  std::string model;
  int subModel = -1;  // index into Compiled::models, once linked
  std::array<double, 3> attach{};
  std::array<int, 3> axisOf{0, 1, 2}, axisSign{1, 1, 1};
  int axisCode = 0;
};
struct Probe {
  int line = 0;
  int axis = 0;  // 0 x, 1 y, 2 z
  bool reversed = false;
  double distance = 0, radius = 0;
  uint16_t distanceWord = 0, axisWord = 0;
};

// A model's compiled hit data.
struct Data {
  bool present = false;
  std::vector<uint8_t> script;        // with the sub-model numbers filled in once linked
  std::vector<std::string> listing;   // one line a step, for the assembler source
  std::vector<size_t> stepAt;         // the offset of each step in the script
  std::vector<uint16_t> probeWords;   // as laid out upwards: 0, A_n, D_n, ..., A_1, D_1
  std::vector<Step> steps;
  std::vector<Probe> probes;
};

// What the hit compiler needs of its model.
struct ModelView {
  // The record number of a vertex name (NAME' its mirror); throws Fault for an unknown one.
  std::function<int(int line, const std::string& name)> record;
  // The position of a record when it is a plain vertex (its entry bytes are x, y, z).
  std::function<bool(int record, std::array<double, 3>& p)> plainPosition;
  // The drawn normals in definition order: name, anchor record, exact direction.
  struct Normal {
    std::string name;
    int anchor;
    std::array<double, 3> direction;
  };
  std::vector<Normal> normals;
  std::vector<uint8_t>* entries;  // the model's normal entries, 4 bytes each; hit planes append
};

// Compiles the section against its model; throws Fault.
Data Compile(const Source& s, const ModelView& view, std::vector<Fault>& faults);

// The sub-model steps across models: the model numbers, the tables, cycles, nesting and the
// worst case of a ray context. `names` are the models' names, `placements` their (table,
// number) lists, `files` their source files; faults go to `errors`.
struct LinkModel {
  std::string name, file;
  const std::vector<std::pair<std::string, int>>* placements;
  Data* data;
};
void Link(std::vector<LinkModel>& models, std::vector<Error>& errors);

// The semantics every interpreter shares, in the bytes: the limits of the data.
constexpr int kMaxNesting = 3;       // sub-model levels below a model's own script
constexpr int kMaxRayNodes = 198;    // nodes a ray context may allocate
constexpr int kMaxConditionIndex = 85;
constexpr int kMaxNormalEntries = 127;  // normal numbers are bytes: 2k + 3 <= 255

// The axis table's entries: the byte offsets at which x, y and z are placed.
constexpr std::array<std::array<int, 3>, 8> kAxisTable = {{
    {0, 2, 4}, {0, 4, 2}, {2, 0, 4}, {2, 4, 0}, {4, 0, 2}, {4, 2, 0}, {0, 2, 4}, {0, 4, 2},
}};

}  // namespace hit
}  // namespace modelc
