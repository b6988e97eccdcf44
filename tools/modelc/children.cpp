// Children, axes and 3-D text (docs/outline.md): the auxiliary matrix's turns and
// permutations, the placement of a child or a text, child models by name, texts in a font of
// the built-in table; and the checks of both across the models.
#include <cmath>

#include "model_compiler.h"

namespace modelc {

// A pair of rows (for the turns): yz, zx, xy or 0 to 2, the opcode's bits 5 and 6.
int ModelCompiler::RowPair(int line, const std::string& tok) {
  if (tok == "yz") return 0;
  if (tok == "zx") return 1;
  if (tok == "xy") return 2;
  const int p = Number(line, tok, 0, 3, "a row pair");
  if (p == 3) Fail(line, "row-pair selector 3 names no pair (its second row would be read past the table)");
  return p;
}

// An angle operand: degrees (made even in units of 65536 a turn, the word turned right by 9
// bits), or var n / obj n.
int ModelCompiler::AngleOperand(size_t i, const std::vector<std::string>& t, size_t& at) {
  const int line = m_.program[i].line;
  if (at >= t.size()) Fail(line, "an angle follows: degrees, var n or obj n");
  if (t[at] == "var" || t[at] == "obj") {
    const bool var = t[at] == "var";
    if (var) GlyphReadsNoVariable(i);
    if (at + 1 >= t.size()) Fail(line, t[at] + " takes a number");
    const int n = Number(line, t[at + 1], 0, var ? kVariables - 1 : kObjectWords - 1, t[at]);
    at += 2;
    return 0x80 | (var ? 0x40 : 0) | n;
  }
  double deg;
  if (!ParseReal(t[at], deg)) Fail(line, "an angle is a number of degrees, var n or obj n: " + t[at]);
  at++;
  const int a = int(std::lround(deg * 65536.0 / 360.0 / 2) * 2) & 0xFFFF;  // even: bit 0 is the form's bit 7
  return (a >> 9 | a << 7) & 0xFFFF;
}

// reverse AXES...: the row bits from `first` (row x) down; the tokens read.
int ModelCompiler::Reversals(size_t i, const std::vector<std::string>& t, size_t& at, int first) {
  int bits = 0;
  while (at < t.size() && (t[at] == "x" || t[at] == "y" || t[at] == "z")) bits |= 1 << (first - (t[at][0] - 'x')), at++;
  if (!bits) Fail(m_.program[i].line, "reverse takes the axes x, y and z to reverse");
  return bits;
}

// aux permute ENTRY [reverse AXES] [turn PAIR ANGLE] | aux turn PAIR ANGLE | aux reset |
// aux light PAIR
void ModelCompiler::EncodeAux(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  const auto& t = s.toks;
  size_t at = 1;
  if (t[0] == "reset" && t.size() == 1) {
    w = {W(0x8000 | Op(Opcode::AlignAuxMatrix))};
  } else if (t[0] == "light" && t.size() == 2) {
    w = {W(RowPair(s.line, t[1]) << 5 | Op(Opcode::AlignAuxMatrix))};
  } else if (t[0] == "turn" && t.size() >= 3) {
    const int p = RowPair(s.line, t[1]);
    at = 2;
    const int angle = AngleOperand(i, t, at);
    if (at != t.size()) Fail(s.line, "aux turn PAIR ANGLE");
    w = {W(0x8000 | p << 5 | Op(Opcode::PermuteAuxMatrix)), W(angle)};
  } else if (t[0] == "permute" && t.size() >= 2) {
    const int e = Number(s.line, t[1], 0, 7, "a permutation entry");
    at = 2;
    int rev = 0, p = 0, angle = 0;
    while (at < t.size()) {
      if (t[at] == "reverse") at++, rev = Reversals(i, t, at, 12);
      else if (t[at] == "turn" && at + 1 < t.size()) p = RowPair(s.line, t[at + 1]), at += 2, angle = AngleOperand(i, t, at);
      else Fail(s.line, "aux permute ENTRY [reverse AXES] [turn PAIR ANGLE]: " + t[at] + " is not expected");
    }
    w = {W(e << 7 | rev | p << 5 | Op(Opcode::PermuteAuxMatrix)), W(angle)};
  } else {
    Fail(s.line, "aux permute ENTRY ..., aux turn PAIR ANGLE, aux reset or aux light PAIR");
  }
}

// The orientation of a child or a text: at V [orient E] [reverse AXES] [nolight], from `at`;
// the parameter word without bit 15.
int ModelCompiler::Placement(size_t i, const std::vector<std::string>& t, size_t& at) {
  const int line = m_.program[i].line;
  if (at + 1 >= t.size() || t[at] != "at") Fail(line, "at V: the vertex it is placed at");
  int param = VertexAt(i, t[at + 1]) & 0xFF;
  at += 2;
  while (at < t.size()) {
    if (t[at] == "orient" && at + 1 < t.size()) param |= Number(line, t[at + 1], 0, 7, "an orientation (permutation entry)") << 8, at += 2;
    else if (t[at] == "reverse") at++, param |= Reversals(i, t, at, 13);
    else if (t[at] == "nolight") param |= 1 << 14, at++;
    else break;
  }
  return param;
}

// The number of the child `name` in the table it is looked up in, the current model table:
// the title's table for a model of the title, the default table for the others. A model in
// both draws its child by one number, so the child has that number in both.
int ModelCompiler::ChildNumber(int line, const std::string& name) {
  bool title = false, other = m_.placements.empty();
  for (const auto& [table, number] : m_.placements) (table == "title" ? title : other) = true;
  int number = -1;
  for (const bool inTitle : {false, true}) {
    if (!(inTitle ? title : other)) continue;
    const char* where = inTitle ? "the title's table" : "the default table";
    const std::map<std::string, int>* numbers = context_ ? (inTitle ? &context_->titleNumbers : &context_->defaultNumbers) : nullptr;
    if (!numbers || !numbers->count(name))
      Fail(line, "the child " + name + " has no number in " + where + " (children are looked up there)");
    const int n = numbers->at(name);
    if (number >= 0 && n != number)
      Fail(line, "the child " + name + " is " + std::to_string(number) + " in the default table and " + std::to_string(n) +
                     " in the title's: a model of both draws its children by one number");
    number = n;
  }
  return number;
}

// child MODEL at V [orient E] [reverse AXES] [nolight] [colour COLOUR] [scale K | scale var
// N] [link V...]: MODEL by its name in the current model table; up to four linked vertices.
void ModelCompiler::EncodeChild(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  const auto& t = s.toks;
  if (t.empty()) Fail(s.line, "child MODEL at V ...");
  const int number = ChildNumber(s.line, t[0]);
  if (number > 4094) Fail(s.line, "a child's model number is at most 4094: " + t[0] + " is " + std::to_string(number));
  size_t at = 1;
  int param = Placement(i, t, at);
  bool colourGiven = false, scaleGiven = false;
  int cw = 0;
  std::vector<int> links;
  while (at < t.size()) {
    if (t[at] == "colour" && at + 1 < t.size()) {
      const Colour c = ColourOf(s.line, t[at + 1]);
      if (c.flat) Fail(s.line, "a child's colour is never shaded by the opcode: .flat means nothing to it");
      CheckColour(s.line, c, true, true, true, "a child's colour");
      cw |= c.rgb >> 1 | (c.rel ? 0x08 : 0), colourGiven = true, at += 2;
    } else if (t[at] == "scale" && at + 1 < t.size()) {
      scaleGiven = true;
      if (t[at + 1] == "var" && at + 2 < t.size()) {
        GlyphReadsNoVariable(i);
        cw |= 0x0800 | Number(s.line, t[at + 2], 0, 7, "the variable of a child's scale (the parent's 0 to 7)") << 12, at += 3;
      } else {
        cw |= (Number(s.line, t[at + 1], -8, 7, "a child's scale adjustment") & 15) << 12, at += 2;
      }
    } else if (t[at] == "link") {
      for (at++; at < t.size(); at++) {
        const int v = VertexAt(i, t[at]);
        if (v == 127) Fail(s.line, "vertex 127 ends a child's links: it cannot be linked");
        links.push_back(v & 0xFF);
      }
      if (links.empty() || links.size() > 4) Fail(s.line, "link takes one to four vertices (the child's parent2 to parent5)");
    } else {
      Fail(s.line, "child MODEL at V [orient E] [reverse AXES] [nolight] [colour C] [scale K] [link V...]: " + t[at] + " is not expected");
    }
  }
  if (!colourGiven && !scaleGiven) {
    w = {W((number / 2) << 5 | Op(Opcode::SubModel)), W(param | (links.empty() ? 0 : 0x8000))};
  } else {
    if (!colourGiven) cw |= 0x08;  // a scale alone: the parent's colour (0, relative)
    w = {W((number / 2) << 5 | Op(Opcode::SubModelColour)), W(param | (links.empty() ? 0 : 0x8000)), W(cw)};
  }
  if (!links.empty()) {
    // Taken in the order B3, B1, B0, B2; 127 ends the list.
    int b[4] = {127, 127, 127, 127};
    const int order[4] = {3, 1, 0, 2};
    for (size_t k = 0; k < links.size(); k++) b[order[k]] = links[k];
    w.push_back(W(b[0] << 8 | b[1])), w.push_back(W(b[2] << 8 | b[3]));
  }
  children_.push_back({t[0], 1 + int(links.size()), s.line});
}

// text COLOUR NORMAL FONT SCALE at V [orient E] [reverse AXES] [nolight] TEXT: FONT a number
// 0 to 15 or a font's name in the built-in table, SCALE the text's exponent 0 to 15.
void ModelCompiler::EncodeText(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  const auto& t = s.toks;
  const char* form = "text COLOUR NORMAL FONT SCALE at V [orient E] [reverse AXES] [nolight] TEXT";
  if (t.size() < 7) Fail(s.line, form);
  const Colour c = ColourOf(s.line, t[0]);
  CheckColour(s.line, c, true, true, true, "a text");
  const int normal = NormalAt(i, t[1], 255);
  int font;
  long long v;
  if (ParseInt(t[2], v)) {
    font = Number(s.line, t[2], 0, 15, "a font");
  } else {
    if (!context_ || !context_->builtinNumbers.count(t[2])) Fail(s.line, "unknown name: no model of the built-in table is called " + t[2]);
    font = context_->builtinNumbers.at(t[2]) / 2;
    if (font > 15) Fail(s.line, "a font is one of the built-in table's entries 0 to 15: " + t[2] + " is entry " + std::to_string(font));
  }
  const int scale = Number(s.line, t[3], 0, 15, "a text's scale exponent");
  size_t at = 4;
  const int param = Placement(i, t, at);
  if (at + 1 != t.size()) Fail(s.line, form);
  w = {W(Field(c) << 4 | Op(Opcode::ModelText)), W((font << 4 | scale) << 8 | normal), W(param)};
  if (ParseInt(t[at], v)) {
    if (v < 0 || v > 0xFFFF) Fail(s.line, "a text id is a word: " + t[at]);
    w.push_back(W(int(v)));
  } else {
    w.push_back(TextWord(s.line, t[at]));
  }
  fonts_.push_back({font, s.line});
}

// Across the models: every child's call site links the parent vertices its program names,
// and every text's font is a font of the built-in table (where the numbers name no model, the
// table's model 0 stands).
void CheckChildrenAndFonts(const Compiled& c, std::vector<Error>& errors) {
  std::map<std::string, const Model*> byName;
  std::map<int, const Model*> builtin;
  for (const Model& m : c.models) {
    byName[m.name] = &m;
    for (const auto& [table, number] : m.placements)
      if (table == "builtin") builtin[number] = &m;
  }
  for (const Model& m : c.models) {
    for (const Model::ChildUse& u : m.children) {
      const Model* child = byName.count(u.name) ? byName.at(u.name) : nullptr;
      if (child && child->parentVertices > u.supplied)
        errors.push_back({m.file, u.line, "the child " + u.name + " names parent" + std::to_string(child->parentVertices) +
                                              ", which this call site does not supply (it gives parent1 to parent" +
                                              std::to_string(u.supplied) + ")"});
    }
    for (const Model::FontUse& f : m.fonts) {
      const Model* font = builtin.count(2 * f.entry) ? builtin.at(2 * f.entry) : builtin.count(0) ? builtin.at(0) : nullptr;
      if (!font || font->fontWords.empty())
        errors.push_back({m.file, f.line, "font " + std::to_string(f.entry) + " of the built-in table is no font: " +
                                              (font ? font->name + " has no glyphs" : "the table has no model there")});
    }
  }
}
}  // namespace modelc
