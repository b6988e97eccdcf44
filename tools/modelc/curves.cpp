// Curves, teardrops and tubes (docs/outline.md): stroked curve lines, teardrops, and tubes
// with their caps.
#include <cmath>

#include "model_compiler.h"

namespace modelc {

void ModelCompiler::EncodeCurveLine(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  const auto& t = s.toks;
  // curveline COLOUR START C1 C2 END NORMAL: b3 = START, b1 = C1, b2 = C2, b0 = END
  if (t.size() != 6) Fail(s.line, "curveline COLOUR START C1 C2 END NORMAL");
  const Colour c = ColourOf(s.line, t[0]);
  CheckColour(s.line, c, true, true, true, "a curve line");
  const int b3 = VertexAt(i, t[1]), b1 = VertexAt(i, t[2]), b2 = VertexAt(i, t[3]), b0 = VertexAt(i, t[4]);
  const int n = NormalAt(i, t[5], 32767);
  w = {W(Field(c) << 4 | Op(Opcode::CurveLine)), W((b0 & 0xFF) << 8 | (b1 & 0xFF)), W((b2 & 0xFF) << 8 | (b3 & 0xFF)), W(n)};
}

void ModelCompiler::EncodeTeardrop(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  const auto& t = s.toks;
  // teardrop COLOUR TAIL HEAD SIZE: the size in model units, 1/32 a step
  if (t.size() != 4) Fail(s.line, "teardrop COLOUR TAIL HEAD SIZE");
  const Colour c = ColourOf(s.line, t[0]);
  if (c.flat) Fail(s.line, "a teardrop is never shaded: .flat means nothing to it");
  CheckColour(s.line, c, true, true, true, "a teardrop");
  const int tail = VertexAt(i, t[1]), head = VertexAt(i, t[2]);
  double size;
  if (!ParseReal(t[3], size) || size <= 0) Fail(s.line, "a teardrop's size is a number of model units above 0: " + t[3]);
  const long word = std::lround(32 * size);
  if (word < 1 || word > 32767) Fail(s.line, "a teardrop's size lies from 1/32 to 1023 model units: " + t[3]);
  w = {W(Field(c) << 4 | Op(Opcode::Teardrop)), W((tail & 0xFF) << 8 | (head & 0xFF)), W(int(word))};
}

// tube COLOUR A RA B RB AXIS [cap1 COLOUR] [cap2 NORMAL COLOUR] [short]: radii in model
// units; cap 1 faces the axis normal, cap 2 its own. With a cap the long form.
void ModelCompiler::EncodeTube(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  const auto& t = s.toks;
  const char* form = "tube COLOUR A RA B RB AXIS [cap1 COLOUR] [cap2 NORMAL COLOUR] [short]";
  if (t.size() < 6) Fail(s.line, form);
  if (s.glyph >= 0) Fail(s.line, "a glyph has no tube: its axis normal reads a normal table, which a text frame lacks");
  const Colour c = ColourOf(s.line, t[0]);
  CheckColour(s.line, c, true, true, true, "a tube's side");
  const int a = VertexAt(i, t[1]), b = VertexAt(i, t[3]);
  int r[2];
  for (int k = 0; k < 2; k++) {
    r[k] = Number(s.line, t[2 + 2 * size_t(k)], 0, 255, "a tube's radius in model units");
    if ((int64_t(r[k]) << scale_) >= 32765)
      Fail(s.line, "a tube's radius of " + t[2 + 2 * size_t(k)] + " scales to " + std::to_string(int64_t(r[k]) << scale_) +
                       " view units: below 32765 (the terminator's divisor would turn negative)");
  }
  const int axis = NormalAt(i, t[5], 127);
  if (axis < 2) Fail(s.line, "a tube's axis is a normal of the table, not " + t[5]);
  bool cap1 = false, cap2 = false, shortForm = false;
  int colour1 = 0, colour2 = 0, facing2 = 0;
  auto capColour = [&](const std::string& tok) {
    const Colour k = ColourOf(s.line, tok);
    CheckColour(s.line, k, true, true, false, "a cap");
    return Field(k);
  };
  for (size_t k = 6; k < t.size(); k++) {
    if (t[k] == "cap1" && k + 1 < t.size()) cap1 = true, colour1 = capColour(t[++k]);
    else if (t[k] == "cap2" && k + 2 < t.size()) cap2 = true, facing2 = NormalAt(i, t[k + 1], 127), colour2 = capColour(t[k + 2]), k += 2;
    else if (t[k] == "short") shortForm = true;
    else Fail(s.line, std::string(form) + ": " + t[k] + " is not expected");
  }
  if (shortForm && (cap1 || cap2))
    Fail(s.line, "a short tube has no cap colours: a cap would be drawn in whatever an earlier opcode left there");
  w = {W(Field(c) << 4 | Op(cap1 || cap2 ? Opcode::Tube : Opcode::TubeShort)), W((b & 0xFF) << 8 | (a & 0xFF)),
       W(r[0] << 8 | (cap1 ? 0x80 : 0) | axis), W(r[1] << 8 | (cap2 ? 0x80 : 0) | facing2)};
  if (cap1 || cap2) w.push_back(W(colour1)), w.push_back(W(colour2));
}

}  // namespace modelc
