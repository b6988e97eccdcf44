// One model compiled: its parts in order (names, header, vertices, normals, hit data, stats,
// the program's paths, its statements, the sizes), each fault reported with its file and line;
// the header, the stats record and the operands that every statement family shares.
#include "model_compiler.h"

#include <cmath>

namespace modelc {

// Compiles in stages that build on one another: names first, since later parts look vertices up by
// name; then the header and data parts; then the layout of the program; then its words; and the
// sizes last, which need the length of each part. The data parts each get their own Try, so one
// run can report a fault in several of them, but a stage starts only when the stages before it
// left failed_ clear. When it returns false, out may be half filled and must not be used.
bool ModelCompiler::Run(Model& out) {
  out.name = m_.name, out.file = m_.file, out.line = m_.line, out.placements = m_.placements;
  out.about = m_.about;
  Try([&] { Names(); });
  if (failed_) return false;
  Try([&] { Header(out); });
  Try([&] { Vertices(out); });
  Try([&] { Normals(out); });
  // Must follow Normals: the planes of the hit section append to the model's normal entries.
  Try([&] { HitData(out); });
  Try([&] { Stats(out); });
  if (failed_) return false;
  // Called outside Try, so a Failure that left it would leave Run as well.
  Layout();
  if (failed_) return false;
  // One Try a statement: a fault costs only that statement's words, and the next ones are still
  // checked.
  for (size_t i = 0; i < m_.program.size(); i++) Try([&] { out.program.push_back(Encode(i)); });
  if (failed_) return false;
  Try([&] { Sizes(out); });
  // Taken only after the encoding, because VertexAt raises parentVertices_ as it meets the
  // operands.
  out.parentVertices = parentVertices_, out.children = children_, out.fonts = fonts_;
  return !failed_;
}

// Swallows only Failure, whose message is already in errors_; other exceptions pass through.
// Callers learn of a fault from failed_, not from a result.
void ModelCompiler::Try(const std::function<void()>& f) {
  try {
    f();
  } catch (Failure&) {
  }
}

// Records the fault before it throws, so the catch in Try has nothing left to do. It never
// returns, and callers rely on that: the code after a failed check may assume the check held.
void ModelCompiler::Fail(int line, const std::string& m) {
  errors_.push_back({m_.file, line, m});
  failed_ = true;
  throw Failure{};
}

// Records a fault as Fail does but returns, so the caller can go on and report more.
void ModelCompiler::Report(int line, const std::string& m) {
  errors_.push_back({m_.file, line, m});
  failed_ = true;
}

// ---- The header.

long long ModelCompiler::FieldInt(const std::string& f, long long def, long long lo, long long hi, bool never) {
  auto it = m_.fields.find(f);
  // The default skips the range check, so it may lie outside lo to hi: cache has the range 1 to
  // 511 and the default 0, which then means not given.
  if (it == m_.fields.end()) return def;
  const auto& [line, vals] = it->second;
  // The word is accepted only for fields that ask for it, here hide and disc; elsewhere it falls
  // through to the whole-number fault.
  if (never && vals[0] == "never") return kNever;
  long long v;
  if (!ParseInt(vals[0], v)) Fail(line, f + " is a whole number: " + vals[0]);
  if (v < lo || v > hi)
    Fail(line, f + " " + vals[0] + ": from " + std::to_string(lo) + " to " + std::to_string(hi) +
                   (f == "radiusA" || f == "radiusB" ? " (a mantissa that reads the same signed or unsigned)" : ""));
  return v;
}

void ModelCompiler::Header(Model& out) {
  scale_ = int(FieldInt("scale", 0, 0, kMaxScaleExponent));
  depthShift_ = int(FieldInt("depthshift", 0, -64, 64));
  // Each term is in range by now, but the sum has limits of its own: scale 23 with depthshift 33
  // makes 56 and is refused.
  if (scale_ + depthShift_ > kMaxRadiusExponent || scale_ + depthShift_ < -8)
    Fail(m_.fields.count("depthshift") ? m_.fields.at("depthshift").first : m_.line,
         "scale + depthshift is the radii's exponent: -8 to 55");
  hide_ = int(FieldInt("hide", kNever, 0, kNever, true));
  disc_ = int(FieldInt("disc", kNever, 0, kNever, true));
  out.header[11] = uint16_t(FieldInt("radiusA", 0, 0, kMaxMantissa));
  out.header[12] = uint16_t(FieldInt("radiusB", 0, 0, kMaxMantissa));
  // 0 stands for no cache field. CacheEntries then uses the model's own entry count, with a
  // minimum of 1.
  cacheEntries_ = int(FieldInt("cache", 0, 1, 511));
  // +18: the far disc's colour and style, and the light source's nibble.
  int farWord = 0;
  bool shapes = false, styleGiven = false;
  if (auto it = m_.fields.find("far"); it != m_.fields.end()) {
    const auto& [line, vals] = it->second;
    const Colour c = ColourOf(line, vals[0]);
    // All three components must be even, which leaves bits 8 and 4 of the colour free for the
    // flags set below.
    CheckColour(line, c, true, true, true, "the far disc");
    // $a64.rel.flat becomes $a64 | $010 | $100 = $b74.
    farWord = c.rgb | (c.rel ? 0x10 : 0) | (c.flat ? 0x100 : 0);
    if (vals.size() == 2) {
      if (vals[1] != "shapes" && vals[1] != "disc") Fail(line, "the far disc's style is shapes or disc: " + vals[1]);
      shapes = vals[1] == "shapes";
      styleGiven = true;
    }
  }
  int nibble = 0;
  if (auto it = m_.fields.find("light"); it != m_.fields.end()) {
    const auto& [line, vals] = it->second;
    long long r;
    if (vals[0] == "none" && vals.size() == 1) {
      nibble = 0;
    } else if (vals[0] == "source" && vals.size() == 2 && ParseInt(vals[1], r) && r >= 0 && r <= 7) {
      // The top bit of the nibble marks a source and the low three hold the record: source 3 gives
      // $B.
      nibble = 8 | int(r);
    } else {
      Fail(line, "light none, or light source R (a light record 0 to 7)");
    }
  }
  const int farLine = m_.fields.count("far") ? m_.fields.at("far").first : m_.line;
  // Bit 15 is both the light source's bit and the far disc's shapes style.
  if (styleGiven && shapes != bool(nibble & 8))
    Fail(farLine, shapes ? "a far disc drawn as shapes is the mark of a light source: give 'light source R'"
                         : "a light source's far disc is drawn as shapes (bit 15 is both)");
  // The light nibble fills bits 12 to 15 above the 12-bit colour: $B with $b74 makes $BB74.
  out.header[9] = uint16_t(nibble << 12 | farWord);
}

// ---- The stats record.

// A fault of the stats, at the table's row when a row gave them.
void ModelCompiler::StatsFail(int line, const std::string& m) {
  errors_.push_back({m_.statsFile.empty() ? m_.file : m_.statsFile, line, m});
  failed_ = true;
  throw Failure{};
}

void ModelCompiler::Stats(Model& out) {
  // Leaves out.stats empty, which Sizes turns into a stats offset of 0 in the header.
  if (m_.stats.empty()) return;
  out.stats.assign(kStatsWords, Word{});
  for (const auto& [name, lv] : m_.stats) {
    const auto& [line, vals] = lv;
    const StatField* f = nullptr;
    for (const StatField& s : kStatFields)
      if (name == s.name) f = &s;
    // Handled apart from the other fields because its two values share one word, index 10, which
    // is byte offset 20 in kStatFields.
    if (name == "drive") {
      // drive builtin C: a fitted drive of class C; drive C1 C2: the classes NPC ships get
      long long a, b;
      if (vals.size() == 2 && vals[0] == "builtin" && ParseInt(vals[1], a) && a >= 0 && a <= kMaxDriveClass)
        out.stats[10] = W(0x8000 | int(a));
      else if (vals.size() == 2 && ParseInt(vals[0], a) && ParseInt(vals[1], b) && a >= 0 && a <= kMaxDriveClass &&
               b >= 0 && b <= kMaxDriveClass)
        out.stats[10] = W(int(b << 8 | a));
      else if (vals.size() == 1 && vals[0] == "none")
        out.stats[10] = W(0);
      else
        StatsFail(line, "drive builtin C, drive C1 C2 or drive none, with classes 0 to 14");
      continue;
    }
    for (size_t i = 0; i < vals.size(); i++) {
      long long v;
      // The target line's word is the text that names the model's type: its id, or its name.
      if (name == "targetLine" && !ParseInt(vals[i], v) && ValidName(vals[i])) {
        out.stats[size_t(f->offset / 2) + i] = TextWord(line, vals[i], true);
        continue;
      }
      // Takes the signed and the unsigned reading of a word alike: -1 and 65535 both store $FFFF.
      if (!ParseInt(vals[i], v) || v < -32768 || v > 65535) StatsFail(line, "a stats value is a word: " + vals[i]);
      // Offsets in the table are bytes, so they are halved: the two values of frontEye, at 24, go
      // to words 12 and 13.
      out.stats[size_t(f->offset / 2) + i] = W(int(v));
    }
  }
}

// ---- Operands in their own terms.

Colour ModelCompiler::ColourOf(int line, const std::string& tok) {
  Colour c;
  std::string s = tok;
  // Flags are peeled off from the right until no dot is left, so their order is free:
  // $f00.rel.flat loses .flat, then .rel, and leaves $f00.
  for (;;) {
    const size_t dot = s.rfind('.');
    if (dot == std::string::npos) break;
    const std::string flag = s.substr(dot + 1);
    if (flag == "rel") c.rel = true;
    else if (flag == "flat") c.flat = true;
    else Fail(line, "a colour's flags are .rel and .flat: " + tok);
    s = s.substr(0, dot);
  }
  long long v;
  // The prefix is required, so a plain 123 is refused although its value would fit.
  if ((s.empty() || (s[0] != '$' && s.rfind("0x", 0) != 0)) || !ParseInt(s, v) || v < 0 || v > 0xFFF)
    Fail(line, "a colour is $RGB (0 to $fff): " + tok);
  c.rgb = int(v);
  return c;
}

// The opcode's field keeps components whose lowest bit is free only when even.
void ModelCompiler::CheckColour(int line, const Colour& c, bool evenRed, bool evenGreen, bool evenBlue, const std::string& what) {
  // Each test looks at the lowest bit of one hex digit: in $a54 the green digit 5 has bit $010
  // set. Only the first odd component, in the order red, green, blue, is named in the message.
  const char* odd = nullptr;
  if (evenRed && (c.rgb & 0x100)) odd = "red";
  else if (evenGreen && (c.rgb & 0x010)) odd = "green";
  else if (evenBlue && (c.rgb & 0x001)) odd = "blue";
  if (odd)
    Fail(line, std::string("the colour ") + Hex(unsigned(c.rgb), 3) + " cannot be held by " + what + ": its " + odd +
                   " must be even");
}

int ModelCompiler::Number(int line, const std::string& tok, long long lo, long long hi, const std::string& what) {
  long long v;
  if (!ParseInt(tok, v)) Fail(line, what + " is a whole number: " + tok);
  // Compared as long long, before the cast, so a huge number is refused rather than cut down to
  // one that fits.
  if (v < lo || v > hi) Fail(line, what + " " + tok + ": from " + std::to_string(lo) + " to " + std::to_string(hi));
  return int(v);
}

// A vertex number at the statement's window, checked against the cache.
int ModelCompiler::VertexAt(size_t i, const std::string& tok, int lo, int hi) {
  const Stmt& s = m_.program[i];
  const State& st = states_[i];
  if (st.lost) Fail(s.line, "after a part list the vertex window depends on the object: no vertex may follow");
  if (const int k = ParentVertex(tok)) {
    if (s.glyph >= 0) Fail(s.line, tok + ": a glyph's program has no linked vertices (a text frame has none)");
    // Parent numbers count back from the window's start, so they hold only while the window is at
    // 0.
    if (st.window) Fail(s.line, tok + ": the parent's vertices lie below the window's start: the window must not move");
    // Keeps the highest number used: parent2 and parent4 leave 4.
    parentVertices_ = std::max(parentVertices_, k);
    if (-k < lo) Fail(s.line, tok + " cannot be this operand, which holds " + std::to_string(lo) + " to " + std::to_string(hi));
    return -k;
  }
  const int r = Record(s.line, tok);
  // Two records share an entry, so r / 2 finds the entry's kind.
  if (st.window && InfoOf(kinds_[size_t(r / 2)]).kind != VKind::Plain)
    Fail(s.line, "derived vertices are for models whose window does not move: " + tok);
  if (r >= 2 * CacheEntries()) Fail(s.line, "the vertex " + tok + " lies outside the model's vertex cache");
  // The window counts entries and r counts records, hence the doubling: record 14 with the window
  // moved by 5 is number 4. Record 8 would be -2, which is the number of a parent vertex, so
  // negative results are refused next.
  const int n = r - 2 * st.window;
  if (n < 0) Fail(s.line, "the vertex " + tok + " lies behind the moved window");
  if (n < lo || n > hi)
    Fail(s.line, "the vertex " + tok + " is number " + std::to_string(n) + " here: this operand holds " + std::to_string(lo) +
                     " to " + std::to_string(hi));
  return n;
}

int ModelCompiler::NormalAt(size_t i, const std::string& tok, int hi) {
  const Stmt& s = m_.program[i];
  if (states_[i].window) Fail(s.line, "normals are for models whose window does not move");
  // Glyphs have their own four names, so the model's normals are not looked up and hi is not
  // applied.
  if (s.glyph >= 0) {
    // A text frame's shade cache: normals 0 and 1 shade 0, 2 and 3 (shade) the text's.
    const int n = tok == "shade" ? 2 : tok == "shade'" ? 3 : tok == "always" ? 0 : tok == "always'" ? 1 : -1;
    if (n < 0) Fail(s.line, "a glyph's program names normals 0 to 3 only (always, always', shade, shade'): " + tok);
    return n;
  }
  const int n = NormalNumber(s.line, tok);
  if (n > hi) Fail(s.line, "the normal " + tok + " is number " + std::to_string(n) + ": this operand holds 0 to " + std::to_string(hi));
  return n;
}

uint8_t ModelCompiler::SpecAt(size_t i, const std::vector<std::string>& t, size_t& at) {
  uint8_t b;
  std::string why;
  if (!OperandSpecAt(t, at, b, why)) Fail(m_.program[i].line, why);
  // Bytes from $C0 up are the var operands, which a glyph may not use.
  if (b >= 0xC0) GlyphReadsNoVariable(i);
  return b;
}

void ModelCompiler::GlyphReadsNoVariable(size_t i) {
  if (m_.program[i].glyph >= 0) Fail(m_.program[i].line, "a glyph's program reads no variables (a text frame has none)");
}

// K for parentK (1 to 5), else 0.
int ModelCompiler::ParentVertex(const std::string& tok) {
  // Exactly one digit from 1 to 5 must follow: parent3 gives 3, while parent6 and parent12 give 0
  // and VertexAt then looks them up as ordinary names.
  return tok.rfind("parent", 0) == 0 && tok.size() == 7 && tok[6] >= '1' && tok[6] <= '5' ? tok[6] - '0' : 0;
}

// A WideOperandSpec of var n or obj n, or nothing (-1) for other tokens.
int ModelCompiler::WideIndirect(size_t i, const std::vector<std::string>& t, size_t at) {
  // Since at is passed by value, a caller that gets an operand must step over its two tokens
  // itself.
  if (at >= t.size() || (t[at] != "var" && t[at] != "obj")) return -1;
  if (t[at] == "var") GlyphReadsNoVariable(i);
  const int line = m_.program[i].line;
  if (at + 1 >= t.size()) Fail(line, t[at] + " takes a number");
  const int n = Number(line, t[at + 1], 0, t[at] == "var" ? kVariables - 1 : kObjectWords - 1,
                       t[at] == "var" ? "var" : "obj");
  // var 5 is $C5 and obj 5 is $85. The limits keep the two apart: obj ends at $BF, below the first
  // var.
  return (t[at] == "var" ? 0xC0 : 0x80) | n;
}

Word ModelCompiler::TextWord(int line, const std::string& name, bool stats) {
  // The name is checked only when the context brings a list of texts; otherwise any name passes
  // here.
  if (context_ && context_->texts && !context_->texts->count("txt" + name)) {
    const std::string why = "unknown name: no text is called " + name;
    // A name from the stats may come from a row of the stats table, so its fault has to carry that
    // file.
    if (stats) StatsFail(line, why);
    Fail(line, why);
  }
  // The word carries the symbol txtNAME with a value of 0, not the text's id.
  return {0, "txt" + name};
}

// ---- Encoding.

// A statement's words, by its family.
Statement ModelCompiler::Encode(size_t i) {
  const Stmt& s = m_.program[i];
  Statement out;
  out.line = s.line, out.text = s.text;
  std::vector<Word>& w = out.words;
  switch (s.kind) {
    case SKind::End:
    case SKind::Goto:
      EncodeGoto(i, w);
      break;
    case SKind::If:
      EncodeIf(i, w);
      break;
    case SKind::Let:
      EncodeLet(i, w);
      break;
    case SKind::Sound:
      EncodeSound(i, w);
      break;
    case SKind::Colour:
      EncodeColour(i, w);
      break;
    case SKind::Face:
    case SKind::MirroredFace:
      EncodeFace(i, w);
      break;
    case SKind::Quad:
    case SKind::MirroredQuad:
      EncodeQuad(i, w);
      break;
    case SKind::Line:
      EncodeLine(i, w);
      break;
    case SKind::Sphere:
      EncodeSphere(i, w);
      break;
    case SKind::Points:
      EncodePoints(i, w);
      break;
    case SKind::Body:
      EncodeBody(i, w);
      break;
    case SKind::List:
      EncodeList(i, w);
      break;
    case SKind::SubTree:
    case SKind::EndSubTree:
      EncodeSubTree(i, w);
      break;
    case SKind::Window:
    case SKind::PartList:
    case SKind::RestoreMatrix:
      EncodeWindow(i, w);
      break;
    case SKind::Label:
      EncodeLabel(i, w);
      break;
    case SKind::Polygon:
      EncodePolygon(i, w);
      break;
    case SKind::CurveLine:
      EncodeCurveLine(i, w);
      break;
    case SKind::Teardrop:
      EncodeTeardrop(i, w);
      break;
    case SKind::Tube:
      EncodeTube(i, w);
      break;
    case SKind::Aux:
      EncodeAux(i, w);
      break;
    case SKind::Child:
      EncodeChild(i, w);
      break;
    case SKind::Text:
      EncodeText(i, w);
      break;
    case SKind::Glyph:  // a glyph's start takes no words
      break;
    case SKind::Advance:
      EncodeAdvance(i, w);
      break;
  }
  // The size was fixed before any word was made, and positions in the program rest on it; a
  // statement of another length would shift all that follows it.
  if (int(w.size()) != s.words) Fail(s.line, "the statement does not have the form its operands ask for");
  return out;
}

// ---- The header's sizes, and the parts within a signed word of it.

void ModelCompiler::Sizes(Model& out) {
  const int cache = CacheEntries();
  // A cache of 0 was not given and passes; only an explicit size can be too small.
  if (cacheEntries_ && cacheEntries_ < entries_)
    Fail(m_.fields.at("cache").first, "the cache holds fewer entries than the model has vertices");
  // The radius: given, or the farthest vertex and sphere the rules place.
  int radius;
  if (m_.fields.count("radius")) {
    radius = int(FieldInt("radius", 0, 0, kMaxMantissa));
  } else {
    double r = 0, p[3];
    // Both records of each entry are tried; those whose position cannot be told add nothing to the
    // radius.
    for (int k = 0; k < 2 * entries_; k++)
      if (Position(k, p)) r = std::max(r, std::hypot(p[0], p[1], p[2]));
    for (size_t i = 0; i < m_.program.size(); i++) {
      const Stmt& s = m_.program[i];
      double rr;
      if (s.kind == SKind::Sphere && s.toks.size() >= 3 && ParseReal(s.toks[2], rr)) {
        const int c = Record(s.line, s.toks[1]);
        // A sphere reaches its centre's distance plus its own radius: centre (3, 4, 0) with radius
        // 2.5 reaches 7.5, which is rounded up to 8 below.
        if (Position(c, p)) r = std::max(r, std::hypot(p[0], p[1], p[2]) + rr);
      }
      if (s.kind == SKind::Body) {
        const BodyOperands b = CompiledBody(i);
        // A body counts like a sphere, with its bound as the radius.
        if (Position(Record(s.line, b.centre), p)) r = std::max(r, std::hypot(p[0], p[1], p[2]) + b.bound);
      }
    }
    // Rounded up so that the radius still covers the farthest point, then held to the largest
    // mantissa.
    radius = std::min(kMaxMantissa, int(std::ceil(r)));
  }
  const int radiusLine = m_.fields.count("radius") ? m_.fields.at("radius").first : m_.line;
  // Shifted in 64 bits so that the test itself cannot overflow: at scale 23 a radius of 255 passes
  // and 256, which makes 2^31, does not.
  if ((int64_t(radius) << scale_) >= (int64_t(1) << 31))
    Fail(radiusLine, "the radius shifted by the scale passes 31 bits");
  // The far disc's diameter over its depth must fit a word: 512 r 2^e over the least depth
  // of an object of the disc's size class, about 2^(12 + class - depthshift).
  if (disc_ != kNever) {
    const double zmin = std::ldexp(1.0, 12 + disc_ - depthShift_);
    // Multiplied out instead of divided; the max keeps the depth positive when the disc is as
    // large as its distance. With class, scale and depthshift all 0, zmin is 4096: radius 2032
    // passes and 2033 is refused.
    if (512.0 * std::ldexp(double(radius), scale_) >= 32768.0 * std::max(1.0, zmin - 2 * std::ldexp(double(radius), scale_)))
      Fail(m_.fields.at("disc").first, "at this disc size class the far disc's diameter over its depth would not fit a word");
  }
  // From here on at is a byte offset from the header, moved on part by part. The order of these
  // lines is the order of the parts in memory, so the two must change together.
  int at = 2 * kHeaderWords;
  if (m_.fontLine) at += 2 * kFontBlockWords;  // the newline word and the glyph offsets
  const int vertices = at;
  at += int(out.vertices.size());
  const int normals = at;
  at += int(out.normals.size());
  const int program = at;
  at += offsets_.back();
  // 0 can mean no stats, because the header itself fills offset 0.
  const int stats = out.stats.empty() ? 0 : at;
  at += 2 * int(out.stats.size());
  // The hit data last: the probe list, then the script the header's +26 names.
  int hitScript = 0;
  if (out.hit.present) {
    // The probe list ends where the script begins, so the one script offset finds both: the probes
    // are read downwards from it, to the closing 0.
    at += 2 * int(out.hit.probeWords.size());
    hitScript = at;
    at += int(out.hit.script.size());
  }
  out.size = at;
  if (at > 32767) Fail(m_.line, "the model is " + std::to_string(at) + " bytes: its parts must lie within a signed word of its header");
  // Grows with the normals' bytes: ten entries of 4 bytes make 44.
  const int shadeBytes = 4 + int(out.normals.size());
  uint16_t* h = out.header;
  // Words 9, 11 and 12 are missing from these lines because Header has already set them.
  h[0] = uint16_t(program), h[1] = uint16_t(vertices), h[2] = uint16_t(64 * cache), h[3] = uint16_t(normals);
  h[4] = uint16_t(shadeBytes), h[5] = uint16_t(scale_), h[6] = uint16_t(depthShift_), h[7] = uint16_t(radius);
  h[8] = uint16_t(hide_), h[10] = uint16_t(disc_), h[13] = uint16_t(hitScript), h[14] = uint16_t(stats);
  if (m_.fontLine) FontBlock(out, program);
  // At 64 bytes an entry this allows 511 entries (32704 bytes). The cache field has that limit
  // already, but the model's own vertices can pass it.
  if (64 * cache > 32767) Fail(m_.line, "the vertex cache is " + std::to_string(64 * cache) + " bytes: at most 32767");
}

}  // namespace modelc
