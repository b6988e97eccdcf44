// Polygons and edge programs (docs/outline.md): an outline polygon's head and its edge
// program of command bytes, checked against the one definition of the commands.
#include "model_compiler.h"

namespace modelc {

// polygon COLOUR NORMAL [cull] [key V] and its commands: the edge program's bytes, its
// length, the depth key's byte (the first command's first operand) and the end.
void ModelCompiler::EncodePolygon(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  std::vector<std::string> head(s.toks.begin(), std::find(s.toks.begin(), s.toks.end(), ";"));
  if (head.size() < 2) Fail(s.line, "polygon COLOUR NORMAL [cull] [key V]");
  const Colour c = ColourOf(s.line, head[0]);
  CheckColour(s.line, c, true, true, true, "an outline polygon");
  const int normal = NormalAt(i, head[1], 127);
  bool cull = false;
  std::string key;
  for (size_t k = 2; k < head.size(); k++) {
    if (head[k] == "cull") cull = true;
    else if (head[k] == "key" && k + 1 < head.size()) key = head[++k];
    else Fail(s.line, "polygon COLOUR NORMAL [cull] [key V]: " + head[k] + " is not expected");
  }
  std::vector<uint8_t> b;
  auto cmd = [&](EdgeCommand e) { b.push_back(uint8_t(CommandByte(e))); };
  auto vertex = [&](const std::string& tok) { b.push_back(uint8_t(VertexAt(i, tok))); };
  bool open = false, ended = false;  // ended: the last close wrote the end
  const auto segments = EdgeSegments(s.toks);
  for (size_t k = 0; k < segments.size(); k++) {
    const auto& g = segments[k];
    const std::string& what = g[0];
    auto form = [&](size_t n, const char* f) {
      if (g.size() != n) Fail(s.line, std::string("the edge command ") + f);
    };
    if (what == "start") {
      if (open) Fail(s.line, "close the contour before starting another (it would stay open)");
      if (g.size() == 3) {
        cmd(EdgeCommand::StartLine), vertex(g[1]), b.push_back(0), vertex(g[2]);
      } else {
        form(6, "start A B, or start A curve C1 C2 B");
        if (g[2] != "curve") Fail(s.line, "start A curve C1 C2 B");
        cmd(EdgeCommand::StartCurve), vertex(g[1]), vertex(g[1]), vertex(g[3]), vertex(g[4]), vertex(g[5]);
      }
      open = true;
    } else if (what == "line" || what == "curve") {
      if (!open) Fail(s.line, "a contour without a start command: " + what + " needs 'start' before it");
      if (what == "line") {
        form(2, "line V");
        cmd(EdgeCommand::LineTo), vertex(g[1]);
      } else {
        form(4, "curve C1 C2 V");
        cmd(EdgeCommand::CurveTo), vertex(g[1]), vertex(g[2]), vertex(g[3]);
      }
    } else if (what == "close") {
      form(1, "close");
      if (!open) Fail(s.line, "close: no contour is open");
      cmd(k + 1 == segments.size() ? EdgeCommand::End : EdgeCommand::CloseContour), b.push_back(0);
      ended = k + 1 == segments.size();
      open = false;
    } else {  // circle V RADIUS NORMAL
      form(4, "circle V RADIUS NORMAL");
      if (s.glyph >= 0) Fail(s.line, "a glyph has no circle: its axis normal reads a normal table, which a text frame lacks");
      if (open) Fail(s.line, "close the contour before a circle");
      const int r = Number(s.line, g[2], 0, 255, "a circle's radius in model units");
      if ((r << scale_) > 16383) Fail(s.line, "a circle's radius of " + g[2] + " scales past 16383 view units");
      const int n = NormalAt(i, g[3], 255);
      if (n < 2) Fail(s.line, "a circle's axis is a normal of the table, not " + g[3]);
      cmd(EdgeCommand::Circle), vertex(g[1]), b.push_back(uint8_t(r)), b.push_back(uint8_t(n));
    }
  }
  // Whether the end is written is known from the commands, not from the bytes: a circle's
  // radius or a curve's control vertex may equal the end's byte.
  if (!ended) cmd(EdgeCommand::End), b.push_back(0);
  if (!key.empty()) {
    if (b[0] != CommandByte(EdgeCommand::StartCurve))
      Fail(s.line, "key V: the first contour must start with a curve (otherwise its start is the key)");
    b[1] = uint8_t(VertexAt(i, key));
  }
  if (b.size() > 255) Fail(s.line, "the edge program is " + std::to_string(b.size()) + " bytes: at most 255");
  std::string why;
  if (!CheckEdgeProgram(b, why)) Fail(s.line, "the edge program does not keep the commands' rules: " + why);
  w = {W(Field(c) << 4 | Op(Opcode::OutlinePolygon)), W(int(b.size()) << 8 | (cull ? 0x80 : 0) | normal)};
  for (size_t k = 0; k < b.size(); k += 2) w.push_back(W(b[k] << 8 | b[k + 1]));
}

// ---- The edge program's rules, over its bytes.

bool CheckEdgeProgram(const std::vector<uint8_t>& b, std::string& why) {
  bool open = false;
  for (size_t i = 0; i < b.size();) {
    const EdgeEntry* e = nullptr;
    for (const EdgeEntry& k : kEdgeCommands)
      if (CommandByte(k.command) == b[i]) e = &k;
    if (!e) return why = "byte " + std::to_string(i) + " (" + std::to_string(b[i]) + ") is none of the seven commands", false;
    if (i + 1 + size_t(e->operandBytes) > b.size()) return why = std::string(e->label) + " runs past the program", false;
    switch (e->command) {
      case EdgeCommand::StartLine:
      case EdgeCommand::StartCurve:
        if (open) return why = "a contour starts while another is open", false;
        open = true;
        break;
      case EdgeCommand::LineTo:
      case EdgeCommand::CurveTo:
        if (!open) return why = "a contour without a start command", false;
        break;
      case EdgeCommand::CloseContour:
        if (!open) return why = "a close without an open contour", false;
        open = false;
        break;
      case EdgeCommand::Circle:
        if (open) return why = "a circle while a contour is open", false;
        break;
      default:  // the end, which closes an open contour
        if (i + 2 != b.size()) return why = "the end is not the last command", false;
        return true;
    }
    i += 1 + size_t(e->operandBytes);
  }
  return why = "the program has no end", false;
}
}  // namespace modelc
