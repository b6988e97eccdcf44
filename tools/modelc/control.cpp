// Control, arithmetic and sound (docs/models.md): the program's paths (the window and the
// open sub-trees the same wherever they meet), the skips and their distances, the arithmetic,
// the sound, and the lists, sub-trees and vertex window of the draw tree.
#include <functional>

#include "model_compiler.h"

namespace modelc {
namespace {

// Lays out a model's program, checks that paths agree where they meet, and turns control,
// arithmetic, sound and draw-tree statements into words. Layout has to run first: Distance reads
// the offsets it fills and looks up the labels it has checked, and EncodeGoto and EncodeIf build
// their skips on Distance. The encoders check the tokens of statement i, then put the opcode in
// the low five bits and operands above it or in further words. They count on Fail not returning,
// since later lines index tokens unchecked.
struct ArithToken {
  const char* token;
  Arith op;
};
const ArithToken kArithTokens[] = {
    {"+", Arith::Add},          {"-", Arith::Subtract},   {"*", Arith::Multiply},
    {"/", Arith::Divide},       {"shr", Arith::ShiftRight}, {"shl", Arith::ShiftLeft},
    {"asr", Arith::ShiftRightSigned}, {"max", Arith::Maximum}, {"below", Arith::Below},
    {"atleast", Arith::AtLeast}, {"atmost", Arith::AtMost}, {"and", Arith::And},
};

}  // namespace

// ---- The program's layout, paths, window and sub-trees.

void ModelCompiler::Layout() {
  const auto& p = m_.program;
  // Byte offsets, two to a word, with one extra entry for the program's end: statements of 2, 1
  // and 3 words give 0, 4, 6, 12. Distance needs that entry when i is the last statement.
  offsets_.assign(p.size() + 1, 0);
  for (size_t i = 0; i < p.size(); i++) offsets_[i + 1] = offsets_[i] + 2 * p[i].words;
  if (p.empty()) return Report(m_.line, "the model has no program: give it at least 'end'");
  for (const Stmt& s : p)
    if (!s.target.empty() && s.target != "end" && !m_.labels.count(s.target))
      Report(s.line, "unknown name: no label is called " + s.target);
  // The walk below looks labels up with at(), which throws on an unknown name, so it must not
  // start after a fault.
  if (failed_) return;
  // Every path from the start: the window and the open sub-trees the same wherever paths
  // meet, nothing run past the last statement, no sub-tree left open at an end.
  std::vector<bool> seen(p.size(), false);
  // The state on entry to a statement, before its own changes. Statement 0 and each glyph keep the
  // default state, as nothing flows into them first.
  states_.assign(p.size(), {});
  std::vector<size_t> work{0};
  seen[0] = true;
  if (p[0].kind == SKind::Glyph) return Report(p[0].line, "a font's own program comes before its glyphs (at least 'end')");
  for (size_t g = 1; g < p.size(); g++)  // each glyph a program of its own
    if (p[g].kind == SKind::Glyph) seen[g] = true, work.push_back(g);
  // Hands the state to one successor. The first arrival fixes it and queues the statement; later
  // arrivals only compare, so a loop is walked once and the work ends.
  auto reach = [&](size_t from, size_t to, const State& st, bool skip) {
    if (to < p.size() && p[to].kind == SKind::Glyph && !skip)
      return Report(p[to].line, "the program before this glyph runs on into it (end it with advance, end or goto)");
    if (to < p.size() && skip && p[to].glyph != p[from].glyph)
      return Report(p[from].line, "the skip to " + p[from].target + " leaves its glyph");
    if (to >= p.size()) {
      if (skip) return Report(p[from].line, "the skip to " + p[from].target + " leaves the program (its label is past the end)");
      return Report(p[from].line, "a path runs off the end of the program (end it with 'end' or 'goto')");
    }
    if (!seen[to]) {
      seen[to] = true, states_[to] = st;
      work.push_back(to);
    } else if (!(states_[to] == st)) {
      const int line = p[to].line;
      if (states_[to].subTrees != st.subTrees) Report(line, "the paths that meet here have different sub-trees open");
      else Report(line, "the paths that meet here have the vertex window in different places");
    }
  };
  while (!work.empty() && !failed_) {
    const size_t i = work.back();
    work.pop_back();
    const Stmt& s = p[i];
    // A copy, so states_[i] stays the state on entry. Both ways out get the changed one: entering
    // at window 4 with a delta of 2 passes 6 to the label and to the next statement.
    State st = states_[i];
    st.window += s.windowDelta;
    // Once lost, the window stays lost along the rest of this path.
    st.lost |= s.windowLost;
    st.subTrees += s.subTreeDelta;
    if (st.subTrees < 0) Report(s.line, "endsubtree without an open sub-tree");
    if (st.subTrees > kMaxSubTrees) Report(s.line, "more than three sub-trees open at once");
    auto exits = [&] {
      if (st.subTrees != 0) Report(s.line, "the program ends here with a sub-tree open (close it with endsubtree)");
    };
    // A conditional skip has a target and also falls through, so both branches run for it.
    if (!s.target.empty()) {
      if (s.target == "end") exits();
      else reach(i, size_t(m_.labels.at(s.target).first), st, true);
    }
    if (s.fallsThrough) reach(i, i + 1, st, false);
  }
}

// The skip's distance field: words from after the statement to its label.
int ModelCompiler::Distance(size_t i) {
  const Stmt& s = m_.program[i];
  // 0 is kept for the end, which is why a real distance of 0 is refused below.
  if (s.target == "end") return 0;
  const size_t to = size_t(m_.labels.at(s.target).first);
  // Counted from the following statement: if that starts at byte 8 and the label is at 20, the
  // distance is 6; a label at 4 gives -2.
  const int d = (offsets_[to] - offsets_[i + 1]) / 2;
  if (d == 0) Fail(s.line, "a skip to the statement right after it would end the program instead");
  // The distance is shifted left by 5 into a 16-bit word, which leaves eleven signed bits.
  if (d < -1024 || d > 1023) Fail(s.line, "the skip to " + s.target + " is " + std::to_string(d) + " words: -1024 to 1023");
  return d;
}

// end, goto L: an always-true bit test, its count 0 for the end.
void ModelCompiler::EncodeGoto(size_t i, std::vector<Word>& w) {
  // The second word equals what EncodeIf builds for 'unless' with no bit named and an operand byte
  // of 0.
  w = {W(Distance(i) << 5 | Op(Opcode::SkipUnlessBitSet)), W(0)};
}

void ModelCompiler::EncodeIf(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  const auto& t = s.toks;  // t[0] if|unless, then the condition
  const bool unless = t[0] == "unless";
  const int d = Distance(i) << 5;
  auto tail = [&](size_t at) {
    if (at != t.size()) Fail(s.line, "'" + t[at] + "' is not expected here");
  };
  if (t.size() < 2) Fail(s.line, "a condition follows " + t[0]);
  const std::string& c = t[1];
  // These share their two opcodes with far and near below. Bit 15 of the second word tells them
  // apart: normal 5 gives 0x8005, while a distance stays below 0x8000.
  if (c == "away" || c == "facing") {
    if (unless) Fail(s.line, "say 'if facing' for 'unless away', and 'if away' for 'unless facing'");
    if (t.size() != 3) Fail(s.line, "if " + c + " NORMAL");
    const int n = NormalAt(i, t[2], 255);
    const Opcode op = c == "away" ? Opcode::SkipIfFacingAwayOrFar : Opcode::SkipIfFacingOrNear;
    w = {W(d | Op(op)), W(0x8000 | n)};
    return;
  }
  if (c == "far" || c == "near") {
    if (unless) Fail(s.line, "say 'if near' for 'unless far', and 'if far' for 'unless near'");
    if (t.size() < 3 || t.size() > 4) Fail(s.line, "if " + c + " DISTANCE [double]");
    // The top is 32766 so that adding the 'double' bit cannot reach bit 15: 200 double becomes
    // 201, 32766 double 32767.
    const int p = Number(s.line, t[2], 0, 32766, "a distance in model units");
    if (p & 1) Fail(s.line, "a distance is even: its bit 0 picks the detail shift (say 'double')");
    const bool dbl = t.size() == 4 && t[3] == "double";
    if (t.size() == 4 && !dbl) Fail(s.line, "if " + c + " DISTANCE [double]");
    const Opcode op = c == "far" ? Opcode::SkipIfFacingAwayOrFar : Opcode::SkipIfFacingOrNear;
    w = {W(d | Op(op)), W(p | (dbl ? 1 : 0))};
    return;
  }
  if (c == "small" || c == "large") {
    if (unless) Fail(s.line, "say 'if large' for 'unless small', and 'if small' for 'unless large'");
    if (t.size() != 5) Fail(s.line, "if " + c + " A B PIXELS");
    const int a = VertexAt(i, t[2]), b = VertexAt(i, t[3]);
    const int px = Number(s.line, t[4], 0, 32767, "a size in pixels");
    // Built as one long, then split high word first: large, vertices 1 and 2, 40 pixels is
    // 0x80280201, so 0x8028 and 0x0201. The pixels have 15 bits, which keeps bit 31 for 'large'.
    const uint32_t l = (c == "large" ? 0x80000000u : 0) | uint32_t(px) << 16 | uint32_t(b & 0xFF) << 8 | uint32_t(a & 0xFF);
    w = {W(d | Op(Opcode::SkipIfSmall)), W(int(l >> 16)), W(int(l & 0xFFFF))};
    return;
  }
  // if|unless [bit K of] OPERAND
  size_t at = 1;
  int k = 0;
  if (c == "bit") {
    if (t.size() < 4 || t[3] != "of") Fail(s.line, t[0] + " bit K of OPERAND");
    const int bit = Number(s.line, t[2], 0, 15, "a bit number");
    // Stored one up, because 0 means no bit was named: bit 3 gives a count of 4, bit 0 a count of
    // 1.
    k = bit + 1;
    at = 4;
  }
  // SpecAt moves 'at' past the operand, so tail can refuse whatever is left over.
  const uint8_t b = SpecAt(i, t, at);
  tail(at);
  const Opcode op = unless ? Opcode::SkipUnlessBitSet : Opcode::SkipIfBitSet;
  w = {W(d | Op(op)), W(k << 8 | b)};
}

void ModelCompiler::EncodeLet(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  const auto& t = s.toks;
  // let var D = A [OP B] | let var D = A * sin|cos B | let var D = obj[A + B]
  if (t.size() < 4 || t[0] != "var" || t[2] != "=") Fail(s.line, "let var D = A OPERATION B");
  const int dest = Number(s.line, t[1], 0, kVariables - 1, "a variable");
  // Checked apart from the range above, so a variable that exists but is read-only gets its own
  // message.
  if (dest >= kWritableVariables) Fail(s.line, "var " + t[1] + " cannot be written: the arithmetic writes variables 0 to 7");
  size_t at = 3;
  // Stays Copy, with b at 0, when nothing follows A.
  Arith op = Arith::Copy;
  uint8_t a = 0, b = 0;
  if (t[at] == "obj" && at + 1 < t.size() && t[at + 1] == "[") {
    at += 2;
    a = SpecAt(i, t, at);
    if (at >= t.size() || t[at] != "+") Fail(s.line, "obj[A + B]");
    at++;
    b = SpecAt(i, t, at);
    if (at >= t.size() || t[at] != "]") Fail(s.line, "obj[A + B]");
    at++;
    op = Arith::ObjectWord;
  } else {
    a = SpecAt(i, t, at);
    if (at < t.size()) {
      const std::string o = t[at++];
      // '*' before sin or cos is part of one operation, so this must be tried before the table,
      // where '*' alone is Multiply.
      if (o == "*" && at < t.size() && (t[at] == "sin" || t[at] == "cos")) {
        op = t[at] == "sin" ? Arith::Sine : Arith::Cosine;
        at++;
      } else {
        bool known = false;
        for (const ArithToken& x : kArithTokens)
          if (o == x.token) op = x.op, known = true;
        if (!known) Fail(s.line, "unknown name: no operation is called " + o);
      }
      b = SpecAt(i, t, at);
      // Only a constant can be judged here; operand bytes from 0x80 up pass.
      if (op == Arith::Divide && b < 0x80 && (b & 0x3F) == 0) Fail(s.line, "a division by the constant 0");
    }
  }
  if (at != t.size()) Fail(s.line, "'" + t[at] + "' is not expected here");
  const int k = OperationNumber(op);
  // The operation number overlaps the opcode: its lowest bit lands in bit 4, the opcode's fifth.
  // With k = 5 and variable 3 the word is 0x350 plus the opcode's low four bits, so an odd
  // operation carries the odd twin's number, which the next check confirms.
  const int word = dest << 8 | k << 4 | (modeldef::Number(Opcode::Arithmetic) & 15);
  if ((word & 31) != modeldef::Number(Opcode::Arithmetic, k & 1)) Fail(s.line, "the arithmetic's twin numbers disagree");
  w = {W(word), W(b << 8 | a)};
}

// sound SAMPLE
void ModelCompiler::EncodeSound(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  const auto& t = s.toks;
  if (t.size() != 1) Fail(s.line, "sound SAMPLE");
  // 2047 is what the eleven-bit field can hold; the narrower limit on real samples follows with
  // its own message.
  const int sample = Number(s.line, t[0], 0, 2047, "a sample");
  if (sample > kMaxSample) Fail(s.line, "the sample " + t[0] + " is no sound effect: 0 to 32");
  w = {W(sample << 5 | Op(Opcode::PlayModelSound))};
}

void ModelCompiler::EncodeList(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  const auto& t = s.toks;
  // g fills the eleven bits above the opcode.
  auto word = [&](int g) { return W(g << 5 | Op(Opcode::OpenListNode)); };
  auto bias = [&](const std::string& tok) { return W(Number(s.line, tok, -32768, 32767, "a bias in model units")); };
  const std::string form = "list close | back | origin | depth B | at V [bias B] | farthest V V... | nearest V V...";
  if (t.empty()) Fail(s.line, form);
  if (t[0] == "close" && t.size() == 1) {
    w = {word(0)};
  } else if (t[0] == "back" && t.size() == 1) {
    w = {word(2046)};
  } else if (t[0] == "origin" && t.size() == 1) {
    w = {word(2047)};
  } else if (t[0] == "depth" && t.size() == 2) {
    w = {word(2045), bias(t[1])};
  } else if (t[0] == "at" && t.size() == 2) {
    w = {word(VertexAt(i, t[1]) & 0xFF)};
  } else if (t[0] == "at" && t.size() == 4 && t[2] == "bias") {
    const int v = VertexAt(i, t[1]);
    // With 0x700 added, -3 to -1 would become 2045 to 2047, the codes of depth, back and origin.
    if (v >= -3 && v <= -1) Fail(s.line, "a list at a vertex with a bias takes vertices but -3 to -1");
    w = {word(0x700 | (v & 0xFF)), bias(t[3])};
  } else if ((t[0] == "farthest" || t[0] == "nearest") && t.size() >= 3) {
    // The first vertex shares the opcode's word and the rest take a word each, bit 15 saying
    // another follows: farthest 1 2 3 gives g = 0x101, then 0x8002 and 0x0003.
    w = {word((t[0] == "farthest" ? 0x100 : 0x300) | (VertexAt(i, t[1]) & 0xFF))};
    for (size_t k = 2; k < t.size(); k++) w.push_back(W((k + 1 < t.size() ? 0x8000 : 0) | (VertexAt(i, t[k]) & 0xFF)));
  } else {
    Fail(s.line, form);
  }
}

// subtree VERTEX, endsubtree
void ModelCompiler::EncodeSubTree(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  const auto& t = s.toks;
  if (s.kind == SKind::EndSubTree) {
    // Bit 15 marks the close. A vertex byte shifted by 5 reaches only bit 12, so an opening word
    // never has it set.
    w = {W(0x8000 | Op(Opcode::SubTreeNode))};
    return;
  }
  if (t.size() != 1) Fail(s.line, "subtree VERTEX");
  const int v = VertexAt(i, t[0]);
  w = {W((v & 0xFF) << 5 | Op(Opcode::SubTreeNode))};
}

// window N, partlist, restorematrix
void ModelCompiler::EncodeWindow(size_t i, std::vector<Word>& w) {
  const Stmt& s = m_.program[i];
  // The delta written is the one Layout adds to its window state, so the two must stay in step.
  if (s.kind == SKind::Window) w = {W(s.windowDelta << 5 | Op(Opcode::ShiftVertexWindow))};
  else if (s.kind == SKind::PartList) w = {W(0x8000 | Op(Opcode::ShiftVertexWindow))};
  else w = {W(0xC000 | Op(Opcode::ShiftVertexWindow))};
}

}  // namespace modelc
