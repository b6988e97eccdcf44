// One model of the language compiled (docs/models.md): its names resolved, its limits checked
// and its words made. The compiler's parts follow the language: the model as a whole and the
// operands every statement shares (model_compiler.cpp), vertices and normals (vertices.cpp),
// faces, lines and points (faces.cpp), polygons and edge programs (polygons.cpp), curves,
// teardrops and tubes (curves.cpp), control, arithmetic and sound (control.cpp), children, axes
// and 3-D text (children.cpp), and fonts (fonts.cpp).
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "language.h"

namespace modelc {

// A colour operand: $RGB with its flags (.rel: currentColour added; .flat: no face shade).
struct Colour {
  int rgb = 0;
  bool rel = false, flat = false;
};

class ModelCompiler {
 public:
  ModelCompiler(const ModelSource& m, std::vector<Error>& errors) : m_(m), errors_(errors) {}

  bool Run(Model& out);

  // What every model is compiled against: the models' numbers in the default table (where
  // children are looked up), in the built-in table (where the fonts are) and in the title's
  // table (where the title's models find their children: it is current while they draw).
  struct Context {
    std::map<std::string, int> defaultNumbers, builtinNumbers, titleNumbers;
    const std::map<std::string, uint16_t>* texts = nullptr;  // the texts' ids, when checked
  };
  void SetContext(const Context* c) { context_ = c; }

 private:
  // ---- The model as a whole (model_compiler.cpp): faults, the header, the stats record, the
  // operands every statement shares, the encoding of a statement by its family, the sizes.
  void Try(const std::function<void()>& f);
  [[noreturn]] void Fail(int line, const std::string& m);
  void Report(int line, const std::string& m);
  long long FieldInt(const std::string& f, long long def, long long lo, long long hi, bool never = false);
  void Header(Model& out);
  [[noreturn]] void StatsFail(int line, const std::string& m);
  void Stats(Model& out);
  Colour ColourOf(int line, const std::string& tok);
  void CheckColour(int line, const Colour& c, bool evenRed, bool evenGreen, bool evenBlue, const std::string& what);
  // The colour field c of a primitive's word (bits 4 to 15): the colour, bit 4 relative, bit
  // 8 unshaded.
  static int Field(const Colour& c) { return c.rgb | (c.rel ? 0x10 : 0) | (c.flat ? 0x100 : 0); }
  int Number(int line, const std::string& tok, long long lo, long long hi, const std::string& what);
  int VertexAt(size_t i, const std::string& tok, int lo = -128, int hi = 127);
  int NormalAt(size_t i, const std::string& tok, int hi);
  uint8_t SpecAt(size_t i, const std::vector<std::string>& t, size_t& at);
  void GlyphReadsNoVariable(size_t i);
  static int ParentVertex(const std::string& tok);
  int CacheEntries() const { return std::max({1, entries_, cacheEntries_}); }
  static Word W(int v) { return {uint16_t(v), ""}; }
  static uint16_t Op(Opcode o, bool odd = false) { return uint16_t(modeldef::Number(o, odd)); }
  static uint16_t WideImmediate(int v) { return uint16_t((v << 7 | v >> 9) & 0xFFFF); }
  int WideIndirect(size_t i, const std::vector<std::string>& t, size_t at);
  // The word of a text named (its id, txtNAME); unknown names refused when the texts are known.
  Word TextWord(int line, const std::string& name, bool stats = false);
  Statement Encode(size_t i);
  void Sizes(Model& out);

  // ---- Vertices and normals (vertices.cpp), and the hit section against them.
  void Names();
  int Record(int line, const std::string& tok);
  int NormalNumber(int line, const std::string& tok);
  static void AddBerth(Model& out, const VertexDef& v);
  void Vertices(Model& out);
  bool Position(int r, double p[3], int depth = 0);
  void Normals(Model& out);
  void HitData(Model& out);
  void NormalDirection(const NormalDef& d, double n[3]);

  // ---- Faces, lines and points (faces.cpp): the colour opcode, faces, quads, lines,
  // spheres, point lists, vertex labels and bodies.
  void EncodeColour(size_t i, std::vector<Word>& w);
  void EncodeFace(size_t i, std::vector<Word>& w);
  void EncodeQuad(size_t i, std::vector<Word>& w);
  void EncodeLine(size_t i, std::vector<Word>& w);
  void EncodeSphere(size_t i, std::vector<Word>& w);
  void EncodePoints(size_t i, std::vector<Word>& w);
  void EncodeLabel(size_t i, std::vector<Word>& w);
  BodyOperands CompiledBody(size_t i);
  void EncodeBody(size_t i, std::vector<Word>& w);

  // ---- Polygons and edge programs (polygons.cpp).
  void EncodePolygon(size_t i, std::vector<Word>& w);

  // ---- Curves, teardrops and tubes (curves.cpp).
  void EncodeCurveLine(size_t i, std::vector<Word>& w);
  void EncodeTeardrop(size_t i, std::vector<Word>& w);
  void EncodeTube(size_t i, std::vector<Word>& w);

  // ---- Control, arithmetic and sound (control.cpp): the program's paths and skips, the
  // arithmetic, the sound, and the lists, sub-trees and vertex window of the draw tree.
  struct State {
    int window = 0;  // entries the window has moved on
    bool lost = false;
    int subTrees = 0;
    bool operator==(const State& o) const { return window == o.window && lost == o.lost && subTrees == o.subTrees; }
  };
  void Layout();
  int Distance(size_t i);
  void EncodeGoto(size_t i, std::vector<Word>& w);
  void EncodeIf(size_t i, std::vector<Word>& w);
  void EncodeLet(size_t i, std::vector<Word>& w);
  void EncodeSound(size_t i, std::vector<Word>& w);
  void EncodeList(size_t i, std::vector<Word>& w);
  void EncodeSubTree(size_t i, std::vector<Word>& w);
  void EncodeWindow(size_t i, std::vector<Word>& w);

  // ---- Children, axes and 3-D text (children.cpp).
  int RowPair(int line, const std::string& tok);
  int AngleOperand(size_t i, const std::vector<std::string>& t, size_t& at);
  int Reversals(size_t i, const std::vector<std::string>& t, size_t& at, int first);
  void EncodeAux(size_t i, std::vector<Word>& w);
  int Placement(size_t i, const std::vector<std::string>& t, size_t& at);
  int ChildNumber(int line, const std::string& name);
  void EncodeChild(size_t i, std::vector<Word>& w);
  void EncodeText(size_t i, std::vector<Word>& w);

  // ---- Fonts (fonts.cpp): a glyph's advance and the font's block.
  void EncodeAdvance(size_t i, std::vector<Word>& w);
  void FontBlock(Model& out, int program);

  const Context* context_ = nullptr;
  int parentVertices_ = 0;
  std::vector<Model::ChildUse> children_;
  std::vector<Model::FontUse> fonts_;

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

// Across the models (children.cpp): every child's call site links the parent vertices its
// program names, and every text's font is a font of the built-in table.
void CheckChildrenAndFonts(const Compiled& c, std::vector<Error>& errors);

// Where the content puts the tables and the models (tables.cpp): each table, then the models
// it is the last table to name.
struct ContentLayout {
  std::vector<int> tableAt, modelAt;
  std::vector<std::vector<int>> after;  // the models after each table, in their order
};
ContentLayout LayOut(const Compiled& c);

}  // namespace modelc
