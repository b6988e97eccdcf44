// What the model compiler works on (docs/models.md): a source as the reader leaves it, a model
// at a time, before its names are resolved, its limits checked and its words made; with the
// renderer's limits and the tables of the language that the reader and the compiler share.
#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "body_source.h"
#include "hit_section.h"
#include "model_source.h"
#include "opcodes.h"

namespace modelc {

using namespace modeldef;

// ---- The limits the renderer's data keep (docs/model.md, docs/drawtree.md, docs/objects.md).
inline constexpr int kMaxScaleExponent = 23;       // the rotation shift 23 - e
inline constexpr int kMaxRadiusExponent = 55;      // +10 + +12: the radii kept to 48 bits
inline constexpr int kMaxMantissa = 0x7FFF;        // +14, +22, +24
inline constexpr int kMaxPoints = 4096;            // one point-list entry
inline constexpr int kMaxSubTrees = 3;             // sub-trees open at once
inline constexpr int kMaxSample = 32;              // the sound effects 0 to 32
inline constexpr int kVariables = 32;              // byte-code variables inside the frame
inline constexpr int kWritableVariables = 8;       // the arithmetic opcode writes 0 to 7
inline constexpr int kObjectWords = 64;            // modelParamWords an operand byte reaches
inline constexpr int kStatsWords = 24;             // the stats record, +0 to +46
inline constexpr int kMaxDriveClass = 14;          // DriveSpaceTable
inline constexpr int kNever = 0x7FFF;              // a size class never reached
inline constexpr int kFontBlockWords = 97;         // a font's newline word and 96 glyph offsets

inline std::string Hex(unsigned v, int digits = 4) {
  char b[16];
  snprintf(b, sizeof b, "$%0*x", digits, v);
  return b;
}

// A fault unwinds the statement being read or compiled; it has been reported with its file
// and line, and a model with one is not written.
struct Failure {};

// ---- Tokens and numbers (reader.cpp).

// A line's tokens: blanks separate them; '=', '[', ']' and ',' stand alone; '#' followed by a
// blank (or first on a line, or last) starts a comment, so '#5' is an operand.
std::vector<std::string> Tokenise(const std::string& line);
bool ParseInt(const std::string& s, long long& v);
bool ParseReal(const std::string& s, double& v);
// A name of the language: a letter or '_', then letters, digits and '_'.
bool ValidName(const std::string& s);
// A ModelOperandSpec from t[i] on: #n (0 to 63), #n*1024 or a multiple of 1024 up to 64512,
// var n (0 to 31), obj n (0 to 63); i moved past it. False with the reason.
bool OperandSpecAt(const std::vector<std::string>& t, size_t& i, uint8_t& b, std::string& why);
// A glyph's character: 'A' or its code; -1 for neither.
int GlyphCodeOf(const std::string& tok);
// The commands of a polygon's edge program: the statement's tokens after each ';'.
std::vector<std::vector<std::string>> EdgeSegments(const std::vector<std::string>& toks);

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
inline constexpr VKindInfo kVKinds[] = {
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
inline const VKindInfo& InfoOf(VKind k) { return kVKinds[int(k)]; }

struct VertexDef {
  std::string name;
  int line = 0;
  VKind kind = VKind::Plain;
  int x = 0, y = 0, z = 0;            // plain, foot and radial entries
  std::vector<std::string> operands;  // vertex names, in the rule's order
  int shift = 0;                      // jitter
  uint8_t spec = 0;                   // lerp's ModelOperandSpec
};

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

struct Stmt {
  int line = 0;
  std::string text;
  SKind kind = SKind::End;
  std::vector<std::string> toks;  // the statement's tokens after its keyword(s)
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
  std::vector<std::pair<std::string, int>> placements;
  std::string about;  // what the model is, in words, for the table of the models
  int aboutLine = 0;
  std::map<std::string, std::pair<int, std::vector<std::string>>> fields;  // header: line, values
  std::map<std::string, std::pair<int, std::vector<std::string>>> stats;
  std::string statsFile;  // where the stats were given, when a row of the stats table gave them
  std::vector<VertexDef> vertices;
  std::vector<NormalDef> normals;
  std::vector<Stmt> program;
  std::map<std::string, std::pair<int, int>> labels;  // name: statement index, line
  hit::Source hit;                                     // the statements after 'hit'
  int fontLine = 0;     // a font: the line of its 'font' statement
  std::string newline;  // and its newline vertex
};

// ---- Tables of the language.

struct TableName {
  const char* name;
  const char* label;
};
// The title's table comes first in the content: the game's models it shows too lie after the
// default table's words, the first of the models there, so the title reaches them and the
// default table's reach does not grow.
inline constexpr TableName kTables[] = {
    {"title", "titleModelTable"}, {"default", "DefaultModelTable"}, {"builtin", "BuiltInModelTable"}};

struct StatField {
  const char* name;
  int offset;  // bytes into the record
  int words;
};
inline constexpr StatField kStatFields[] = {
    {"upperZLimit", 0, 1},   {"sideLimit", 2, 1},   {"statByte", 4, 1},      {"hullRating", 6, 1},
    {"capacity", 8, 1},      {"price", 10, 1},      {"pageScale", 12, 1},    {"targetLine", 14, 1},
    {"crew", 16, 1},         {"mountCount", 18, 1}, {"drive", 20, 1},        {"score", 22, 1},
    {"frontEye", 24, 2},     {"rearEye", 28, 2},    {"forwardMount", 32, 2}, {"rearMount", 36, 2},
    {"aimedMountA", 40, 2},  {"aimedMountB", 44, 2},
};

// ---- The stats table: one row a model, its columns named by the table's head.

struct StatsRow {
  std::string file, model;
  int line = 0;
  std::vector<std::pair<std::string, std::vector<std::string>>> fields;  // as 'stat FIELD VALUE...'
};

// Reads one source: its models, and the rows of the stats table it holds. A fault goes to
// errors with its file and line, and the statement that holds it is left out.
void Read(const Source& s, std::vector<ModelSource>& models, std::vector<Error>& errors, std::vector<StatsRow>& rows);

}  // namespace modelc
