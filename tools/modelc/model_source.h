// Model sources: the game's 3-D models in a readable language (docs/models.md), compiled
// and checked against the renderer's limits into the words of their headers, vertex and
// normal tables, byte-code programs and stats records, and the model tables that name them.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "hit_section.h"

namespace modelc {

struct Source {
  std::string path, text;
};

struct Error {
  std::string file;
  int line;
  std::string message;
};

// A word of the output: a number, or an assembler symbol (a text id by its name).
struct Word {
  uint16_t value = 0;
  std::string symbol;
};

// One statement of a program as encoded, with its source line for the listing.
struct Statement {
  int line = 0;
  std::string text;
  std::vector<Word> words;
};

constexpr int kHeaderWords = 15;

struct Model {
  std::string name, file;
  int line = 0;
  std::vector<std::pair<std::string, int>> placements;  // (table, model number)
  std::string about;                                    // what it is ('about'); empty: not said
  uint16_t header[kHeaderWords] = {};
  std::vector<uint8_t> vertices;  // ModelVertexEntry, 4 bytes each
  std::vector<uint8_t> normals;   // FaceNormalEntry 1 up, 4 bytes each
  std::vector<Statement> program;
  std::vector<Word> stats;      // the ModelStatsRecord's words (a text id by its name); empty: none
  hit::Data hit;                // the hit section (docs/hitdata.md)
  // The plain vertices named berth1, berth2, ... (model units): the places of a port's berths,
  // which the ids give in world units for the ports' slot tables.
  std::vector<std::pair<int, std::array<int, 3>>> berths;
  int size = 0;                 // bytes from the header to the end of the model
  // What the other models and the tables are checked against once all are compiled: a font's
  // block (its newline word, then the offsets of the glyphs 32 to 127, the last the end of
  // glyph 126), the parent vertices its program names, the children and fonts it draws.
  std::vector<uint16_t> fontWords;
  int parentVertices = 0;  // the deepest of parent1 to parent5 named (1 to 5; 0 none)
  struct ChildUse {
    std::string name;
    int supplied, line;  // the parent vertices the call site links (1 to 5)
  };
  std::vector<ChildUse> children;
  struct FontUse {
    int entry, line;  // the entry of BuiltInModelTable a text names
  };
  std::vector<FontUse> fonts;
};

struct Table {
  std::string name, label;
  std::vector<int> entries;  // the model of each number / 2, an index into Compiled::models
};

struct Compiled {
  std::vector<Model> models;
  std::vector<Table> tables;
};

// Compiles every source together (model names and table numbers are one space). On a
// fault returns false with every fault found, each at its file and line.
bool Compile(const std::vector<Source>& sources, Compiled& out, std::vector<Error>& errors);

// What a compilation may take besides its sources.
struct Input {
  std::vector<Source> sources;
  // Sources whose models take the place of the models of the same name in `sources`, and
  // are added when no model has their name: a source seen as it will be among the game's.
  std::vector<Source> over;
  // The ids of the game's texts by their names (txtNAME), as the text compiler wrote them: a
  // text a model names and this lacks is refused at its line. Null: names are not checked.
  const std::map<std::string, uint16_t>* texts = nullptr;
};
bool Compile(const Input& in, Compiled& out, std::vector<Error>& errors);

// The ids of a text compiler's ids source ("txtNAME equ $hhhh" lines) by their names.
std::map<std::string, uint16_t> TextIds(const std::string& idsSource);

// The assembler source of the content: the tables, then the models, each model at a label
// <Name>Model.
std::string ContentAssembly(const Compiled& c);
// The equates mdl<Name> = the model's number in the first table that names it.
std::string IdsAssembly(const Compiled& c);
// A table of every model by table and number: its numbers, what it is ('about'), bytes, size
// classes and the distances and sizes at which its program leaves detail out; then the bytes
// of all and each table's reach (docs/models.md keeps it, a test holds it to the sources).
std::string ModelReport(const Compiled& c);
// The words of the renderer's tables, as macros, from the one definition of the numbers.
std::string CodeTablesAssembly();

// An encoded edge program checked against the one definition of the command bytes: every
// byte a command of the seven with its operands, every contour begun by a start command
// and closed before the next begins, the end last. False with the reason.
bool CheckEdgeProgram(const std::vector<uint8_t>& program, std::string& why);

// The bytes of one compiled model as the content lays them out from its label (header,
// font block, vertex entries, normals, program, stats record, hit data), for the tools and
// tests that put a model into memory themselves; `symbol` gives the word of a program word
// named by a symbol (a text id), false when it knows none.
using SymbolValue = std::function<bool(const std::string&, uint16_t&)>;
bool ModelBytes(const Model& m, const SymbolValue& symbol, std::vector<uint8_t>& out, std::string& error);

// The whole content in bytes as ContentAssembly lays it out from its first table: each
// table's words (a model's offset from the table), then its models. tableAt and modelAt are
// the offsets of Compiled::tables and Compiled::models in the bytes.
struct ContentBytes {
  std::vector<uint8_t> bytes;
  std::vector<int> tableAt, modelAt;
};
bool LayOutContent(const Compiled& c, const SymbolValue& symbol, ContentBytes& out, std::string& error);

// The language's numbers: whole ones (decimal, $hex or 0xhex, with a sign) and real ones.
bool ParseNumber(const std::string& s, long long& v);
bool ParseRealNumber(const std::string& s, double& v);

}  // namespace modelc
