// Faces, lines and points (docs/models.md): the colour opcode, faces and quads (and their
// mirrored pairs), lines, spheres, point lists, vertex labels, and the body opcode of planets,
// moons and stars from its description (body_source.cpp).
#include <cmath>

#include "model_compiler.h"

namespace modelc {

void ModelCompiler::EncodeColour(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  const auto& t = s.toks;
  // colour COLOUR [NORMAL] [cache] [by OPERAND C1 ... C7]
  if (t.empty()) Fail(s.line, "colour COLOUR [NORMAL] [cache] [by OPERAND C1 ... C7]");
  const Colour c = ColourOf(s.line, t.at(0));
  CheckColour(s.line, c, true, true, true, "the colour opcode");
  size_t at = 1;
  int normal = 0;
  bool cache = false;
  if (at < t.size() && t[at] != "cache" && t[at] != "by") normal = NormalAt(i, t[at++], 127);
  if (at < t.size() && t[at] == "cache") cache = true, at++;
  int selector = 0;
  std::vector<Word> table;
  if (at < t.size() && t[at] == "by") {
    at++;
    selector = SpecAt(i, t, at);
    if (selector == 0) Fail(s.line, "the selector #0 would mean no colour table");
    for (int k = 0; k < 7; k++) {
      if (at >= t.size()) Fail(s.line, "seven colours follow the selector");
      const Colour a = ColourOf(s.line, t.at(at++));
      CheckColour(s.line, a, true, true, false, "a colour of the table");
      table.push_back(W(Field(a)));
    }
  }
  if (at != t.size()) Fail(s.line, "colour COLOUR [NORMAL] [cache] [by OPERAND C1 ... C7]: " + t[at] + " is not expected");
  w = {W(Field(c) << 4 | Op(Opcode::SelectColour)), W(selector << 8 | (cache ? 0x80 : 0) | normal)};
  w.insert(w.end(), table.begin(), table.end());
}

// face COLOUR A B C NORMAL, or its mirrored pair
void ModelCompiler::EncodeFace(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  const auto& t = s.toks;
  if (t.size() != 5) Fail(s.line, "face COLOUR A B C NORMAL");
  const Colour c = ColourOf(s.line, t.at(0));
  CheckColour(s.line, c, true, true, true, "a face");
  const int a = VertexAt(i, t[1]), b = VertexAt(i, t[2]), d = VertexAt(i, t[3]);
  const int n = NormalAt(i, t[4], 255);
  const Opcode op = s.kind == SKind::Face ? Opcode::Face : Opcode::MirroredFacePair;
  w = {W(Field(c) << 4 | Op(op)), W((a & 0xFF) << 8 | (b & 0xFF)), W((d & 0xFF) << 8 | n)};
}

// quad COLOUR A B C D NORMAL, or its mirrored pair
void ModelCompiler::EncodeQuad(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  const auto& t = s.toks;
  // The corners in outline order c0 c1 c2 c3: the operands b3 = c0, b1 = c1, b2 = c2,
  // b0 = c3 (the QuadNode's outline is b3, b1, b2, b0).
  if (t.size() != 6) Fail(s.line, "quad COLOUR A B C D NORMAL (the corners in order round the edge)");
  const Colour c = ColourOf(s.line, t.at(0));
  CheckColour(s.line, c, true, true, true, "a quad");
  const int c0 = VertexAt(i, t[1]), c1 = VertexAt(i, t[2]), c2 = VertexAt(i, t[3]), c3 = VertexAt(i, t[4]);
  const int n = NormalAt(i, t[5], 255);
  const Opcode op = s.kind == SKind::Quad ? Opcode::Quad : Opcode::MirroredQuadPair;
  w = {W(Field(c) << 4 | Op(op)), W((c3 & 0xFF) << 8 | (c1 & 0xFF)), W((c2 & 0xFF) << 8 | (c0 & 0xFF)), W(n)};
}

// line COLOUR A B
void ModelCompiler::EncodeLine(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  const auto& t = s.toks;
  if (t.size() != 3) Fail(s.line, "line COLOUR A B");
  const Colour c = ColourOf(s.line, t.at(0));
  CheckColour(s.line, c, true, true, true, "a line");
  const int a = VertexAt(i, t[1]), b = VertexAt(i, t[2]);
  w = {W(Field(c) << 4 | Op(Opcode::Line)), W((b & 0xFF) << 8 | (a & 0xFF))};
}

void ModelCompiler::EncodeSphere(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  const auto& t = s.toks;
  // sphere COLOUR CENTRE RADIUS [shapes]: the radius in model units (S = 256 r), or var n / obj n
  if (t.size() < 3) Fail(s.line, "sphere COLOUR CENTRE RADIUS [shapes]");
  const Colour c = ColourOf(s.line, t.at(0));
  CheckColour(s.line, c, true, true, true, "a sphere");
  const int centre = VertexAt(i, t[1]);
  size_t at = 2;
  int wide = WideIndirect(i, t, at);
  uint16_t size;
  if (wide >= 0) {
    size = uint16_t(wide);
    at += 2;
  } else {
    double r;
    if (!ParseReal(t[at], r) || r < 0) Fail(s.line, "a sphere's radius is a number of model units: " + t[at]);
    const long S = std::lround(256 * r);
    if (S > 32767) Fail(s.line, "a sphere's radius is below 128 model units: " + t[at]);
    size = WideImmediate(int(2 * S));
    at++;
  }
  bool shapes = false;
  if (at < t.size() && t[at] == "shapes") shapes = true, at++;
  if (at != t.size()) Fail(s.line, "sphere COLOUR CENTRE RADIUS [shapes]");
  w = {W(Field(c) << 4 | Op(Opcode::Circle)), W(size), W((centre & 0xFF) << 8 | (shapes ? 0x80 : 0))};
}

void ModelCompiler::EncodePoints(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  const auto& t = s.toks;
  // points COLOUR MODE VERTEX...: MODE pixels | crosses | discs N | dots D | var n | obj n
  const Colour c = ColourOf(s.line, t[0]);
  if (c.flat) Fail(s.line, "a point list is never shaded: .flat means nothing to it");
  CheckColour(s.line, c, true, true, true, "a point list");
  size_t at = 1;
  uint16_t size;
  const std::string& m = t[at];
  int wide = WideIndirect(i, t, at);
  if (wide >= 0) {
    size = uint16_t(wide);
    at += 2;
  } else if (m == "pixels" || m == "crosses") {
    size = WideImmediate(0x8000 | (m == "pixels" ? 0 : 2));
    at++;
  } else if (m == "discs") {
    const int d = Number(s.line, t.at(at + 1), 4, 32766, "a disc's diameter in pixels");
    if (d & 1) Fail(s.line, "a disc's diameter in pixels is even here");
    size = WideImmediate(0x8000 | d);
    at += 2;
  } else if (m == "dots") {
    double r;
    if (!ParseReal(t.at(at + 1), r) || r < 0) Fail(s.line, "a dot's diameter is a number of model units");
    long S = std::lround(128 * r);
    S &= ~1L;
    if (S > 32766) Fail(s.line, "a dot's diameter is below 256 model units");
    size = WideImmediate(int(S));
    at += 2;
  } else {
    Fail(s.line, "a point list's mode is pixels, crosses, discs N, dots D, var n or obj n: " + m);
  }
  std::vector<int> v;
  for (; at < t.size(); at++) {
    const int n = VertexAt(i, t[at]);
    if (n == 127 && !v.empty()) Fail(s.line, "vertex 127 ends a point list: it may only come first");
    v.push_back(n);
  }
  w = {W(Field(c) << 4 | Op(Opcode::PointList)), W(size)};
  for (size_t k = 0; k < v.size(); k += 2) {
    const int hi = v[k] & 0xFF, lo = k + 1 < v.size() ? v[k + 1] & 0xFF : 0x7F;
    w.push_back(W(hi << 8 | lo));
  }
  if (v.size() % 2 == 0) w.push_back(W(0x7F7F));
}

// label VERTEX TEXT: a text id or a text's name
void ModelCompiler::EncodeLabel(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  const auto& t = s.toks;
  if (t.size() != 2) Fail(s.line, "label VERTEX TEXT (a text id or a text's name)");
  const int v = VertexAt(i, t[0], 0, 255);
  w = {W(v << 5 | Op(Opcode::VertexLabel))};
  long long id;
  if (ParseInt(t[1], id)) {
    if (id < 0 || id > 0xFFFF) Fail(s.line, "a text id is a word: " + t[1]);
    w.push_back(W(int(id)));
  } else {
    w.push_back(TextWord(s.line, t[1]));
  }
}

// The body opcode from its description (body_source.cpp), the centre numbered here.
BodyOperands ModelCompiler::CompiledBody(size_t i) {
  const Stmt& s = m_.program[i];
  BodyServices services;
  services.operand = [&](int, const std::vector<std::string>& t, size_t& at) { return SpecAt(i, t, at); };
  services.colour = [&](int line, const std::string& tok) {
    const Colour c = ColourOf(line, tok);
    if (c.rel || c.flat) Fail(line, "a body's colours take no flags: " + tok);
    return c.rgb;
  };
  services.fail = [&](int line, const std::string& message) { Fail(line, message); };
  BodyOperands b;
  CompileBody(s.body, services, b);
  return b;
}

void ModelCompiler::EncodeBody(size_t i, std::vector<Word>& w) {
  const BodyOperands b = CompiledBody(i);
  for (uint16_t v : b.words) w.push_back(W(v));
  w[2].value = uint16_t(VertexAt(i, b.centre) & 0xFF);
}

}  // namespace modelc
