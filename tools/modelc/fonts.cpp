// Fonts (docs/outline.md): a glyph's advance, and the font's block after its header.
#include "model_compiler.h"

namespace modelc {

// advance V: the one-word end of a glyph, V's place the next glyph's origin
void ModelCompiler::EncodeAdvance(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  const auto& t = s.toks;
  if (t.size() != 1) Fail(s.line, "advance V: the vertex whose place is the next glyph's origin");
  w = {W(VertexAt(i, t[0], 1, 1023) << 6 | Op(Opcode::Count))};
}

// A font's block after its header: the newline vertex (in the low byte), then the offset of
// each glyph's program, 32 to 126, and where the last ends.
void ModelCompiler::FontBlock(Model& out, int program) {
  out.fontWords.assign(kFontBlockWords, 0);
  if (m_.vertices.empty()) Fail(m_.fontLine, "a font has vertices: its newline vertex and the glyphs'");
  const int nl = Record(m_.fontLine, m_.newline);
  if (nl > 127) Fail(m_.fontLine, "the newline vertex is a byte: record " + std::to_string(nl) + " is too far");
  out.fontWords[0] = uint16_t(nl & 0xFF);
  std::map<int, size_t> starts;
  for (size_t k = 0; k < m_.program.size(); k++)
    if (m_.program[k].kind == SKind::Glyph) starts[GlyphCodeOf(m_.program[k].toks[0])] = k;
  for (int c = 32; c <= 126; c++) {
    if (!starts.count(c)) Fail(m_.fontLine, "the font has no glyph for character " + std::to_string(c));
    out.fontWords[size_t(c - 31)] = uint16_t(program + offsets_[starts[c]]);
  }
  out.fontWords[96] = uint16_t(program + offsets_.back());
}

}  // namespace modelc
