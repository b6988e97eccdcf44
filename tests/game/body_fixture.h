// Shared set-up for the body primitive's tests: the mantissa-exponent numbers as their
// definitions state them (value = m x 2^(e - 15) for a WordFloat, M x 2^(e - 31) for a
// LongFloat), the body's geometry worked from them, a body's operand stream written from its
// layout, the opcode run as the interpreter runs it, its work record read back, and the
// commands of its span-list node decoded.
#pragma once
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model_fixture.h"
#include "tools/modelc/opcodes.h"

namespace kt {
namespace body {

struct WF {
  int16_t m = 0, e = 0;
  bool operator==(const WF& o) const { return m == o.m && e == o.e; }
};
struct LF {
  int32_t m = 0;
  int16_t e = 0;
  bool operator==(const LF& o) const { return m == o.m && e == o.e; }
};
inline std::ostream& operator<<(std::ostream& s, const WF& a) { return s << "(" << a.m << ", " << a.e << ")"; }
inline std::ostream& operator<<(std::ostream& s, const LF& a) { return s << "(" << a.m << ", " << a.e << ")"; }

inline long double Value(WF a) { return std::ldexp(static_cast<long double>(a.m), a.e - 15); }
inline long double Value(LF a) { return std::ldexp(static_cast<long double>(a.m), a.e - 31); }

// The 68000's register shifts: the count modulo 64; a count past the width leaves the sign.
inline int16_t AsrW(int16_t v, int n) {
  n &= 63;
  return n >= 16 ? int16_t(v < 0 ? -1 : 0) : int16_t(v >> n);
}
inline int32_t AsrL(int32_t v, int n) {
  n &= 63;
  return n >= 32 ? (v < 0 ? -1 : 0) : v >> n;
}
inline uint32_t LsrL(uint32_t v, int n) {
  n &= 63;
  return n >= 32 ? 0 : v >> n;
}
inline bool Normal32(int32_t m) { return ((uint32_t(m) >> 31) & 1) != ((uint32_t(m) >> 30) & 1); }
inline bool Normal16(int16_t m) { return ((uint16_t(m) >> 15) & 1) != ((uint16_t(m) >> 14) & 1); }

// ---- The operations, each as its definition states it.

inline WF ToWordFloat(int32_t x) {
  if (x == 0) return {0, -7};
  uint32_t v = uint32_t(x);
  int n = 0;
  while (!Normal32(int32_t(v))) v <<= 1, n++;
  return {int16_t(v >> 16), int16_t(31 - n)};
}

inline WF NormaliseWordMantissa(uint16_t r, int16_t s) {
  if (r == 0) return {0, s};
  int p = 14;
  while (!((r >> p) & 1)) p--;
  return {int16_t(r << (14 - p)), int16_t(s - 14 + p)};
}

inline LF SquareToLongFloat(WF a) {
  int64_t p = 2 * int64_t(a.m) * a.m;
  int16_t e = int16_t(2 * a.e);
  if (p == 0) return {0, e};
  if (p == int64_t(1) << 31) return {0x40000000, int16_t(e + 1)};
  while (p < int64_t(1) << 30) p <<= 1, e--;
  return {int32_t(p), e};
}

inline LF AddLongFloat(LF a, LF b) {
  if (b.e > a.e) std::swap(a, b);
  const int64_t s = int64_t(a.m) + AsrL(b.m, a.e - b.e);
  if (s > INT32_MAX || s < INT32_MIN) return {int32_t(s >> 1), int16_t(a.e + 1)};
  if (s == 0) return {0, a.e};
  int32_t m = int32_t(s);
  int16_t e = a.e;
  while (!Normal32(m)) m = int32_t(uint32_t(m) << 1), e--;
  return {m, e};
}
inline LF SubtractLongFloat(LF a, LF b) { return AddLongFloat(a, {int32_t(0u - uint32_t(b.m)), b.e}); }

inline WF AddWordFloat(WF a, WF b) {
  if (b.e > a.e) std::swap(a, b);
  const int32_t s = int32_t(a.m) + AsrW(b.m, a.e - b.e);
  if (s > INT16_MAX || s < INT16_MIN) return {int16_t(s >> 1), int16_t(a.e + 1)};
  if (s == 0) return {0, a.e};
  int16_t m = int16_t(s), e = a.e;
  while (!Normal16(m)) m = int16_t(uint16_t(m) << 1), e--;
  return {m, e};
}
inline WF SubtractWordFloat(WF a, WF b) { return AddWordFloat(a, {int16_t(-b.m), b.e}); }

inline WF MultiplyWordFloat(WF a, WF b) { return {Q15(a.m, b.m), int16_t(a.e + b.e)}; }

inline WF DivideWordFloat(WF a, WF b) {
  int32_t q = a.m;
  int16_t k = a.e;
  if (b.m != 0) q = int32_t(a.m) * 16384 / b.m, k = int16_t(a.e - b.e);
  int16_t w = int16_t(q);
  if (w > -0x4000 && w < 0x4000) w = int16_t(w * 2), k--;
  return {w, int16_t(k + 1)};
}

inline int16_t WordFloatToFixed(WF a, int p) {
  const int16_t s = int16_t(-(a.e + p));
  if (a.m == 0) return 0;
  if (s < 0) return a.m > 0 ? int16_t(0x7FFF) : int16_t(-0x8000);
  return AsrW(a.m, s);
}

// FloatSquareRoot and FloatSquareRootWord as their routines state them (docs/maths.md).
inline WF FloatSquareRoot(LF a) {
  uint32_t x = uint32_t(a.m) << 1;
  int16_t e = int16_t(a.e >> 1);
  if (a.e & 1) x >>= 1, e++;
  uint16_t r = uint16_t(SquareRootRef(x).root >> 1);
  if (r == 0) return {0, e};
  do e--, r = uint16_t(r << 1);
  while (!(r & 0x8000));
  return {int16_t(r >> 1), int16_t(e + 1)};
}
inline WF FloatSquareRootWord(WF a) {
  uint16_t m = uint16_t(a.m << 1);
  int16_t e = int16_t(a.e >> 1);
  if (a.e & 1) m = uint16_t(m >> 1), e++;
  return {int16_t(SquareRootRef(uint32_t(m) << 16).root >> 1), e};
}

// ---- The body's geometry from the centre (x, y, z), the radius word R and drawExponent.

struct Geometry {
  bool drawn = false;
  WF centre[3], radius, rho, depthTerm, tangent;
  LF depthSq, radiusSq;
  int16_t cosine = 0, sine = 0, arcDepth = 0, nearness = 0;
  int k = INT_MIN;  // the first pass's exponent difference (INT_MIN: the eye on or inside)
  int16_t scaledRadius = 0, scaledCentre[3] = {}, scaleShift = 0;
};

inline Geometry GeometryRef(int32_t x, int32_t y, int32_t z, uint16_t R, int exponent) {
  Geometry g;
  if (R & 0x8000) return g;
  const WF r0 = NormaliseWordMantissa(R, int16_t(exponent + 7));
  // The shift that brings |z|, |x|, |y| below $4000, as magnitudes.
  int s = 0;
  for (int32_t c : {z, x, y}) {
    const uint32_t a = c < 0 ? 0u - uint32_t(c) : uint32_t(c);
    while ((a >> s) >= 0x4000) s++;
  }
  int32_t sc[3] = {AsrL(x, s), AsrL(y, s), AsrL(z, s)};
  int shift = 31 + s - r0.e;
  uint32_t sr = uint32_t(AsrL(int32_t(uint32_t(uint16_t(r0.m)) << 16), shift));
  if (sr == 0) return g;
  // Halved with the centre while above $4000.
  auto fit = [&] {
    while (sr > 0x4000) sr >>= 1, shift++, sc[0] = AsrW(int16_t(sc[0]), 1), sc[1] = AsrW(int16_t(sc[1]), 1), sc[2] = AsrW(int16_t(sc[2]), 1);
  };
  fit();
  if (-int16_t(sr) >= int16_t(sc[2])) return g;
  g.drawn = true;
  g.arcDepth = 42;
  g.centre[0] = ToWordFloat(x), g.centre[1] = ToWordFloat(y), g.centre[2] = ToWordFloat(z);
  g.radius = r0;
  const LF x2 = SquareToLongFloat(g.centre[0]), y2 = SquareToLongFloat(g.centre[1]);
  g.depthSq = SquareToLongFloat(g.centre[2]);
  g.radiusSq = SquareToLongFloat(r0);
  const LF p2 = AddLongFloat(x2, y2);
  LF d = SubtractLongFloat(g.depthSq, g.radiusSq);
  LF h2 = AddLongFloat(p2, d);
  bool near = h2.m <= 0;
  if (!near) {
    const int k = g.radiusSq.e - h2.e;
    g.k = k;
    g.nearness = int16_t(k);
    if (k >= 7) g.arcDepth = 10;
    near = k >= 8;
  }
  if (near) {
    g.nearness = 16, g.arcDepth = 5;
    const LF c2 = AddLongFloat(h2, g.radiusSq);
    g.radiusSq = {int32_t(uint32_t(c2.m) - (uint32_t(c2.m) >> 12)), c2.e};
    const WF nr = FloatSquareRoot(g.radiusSq);
    // The new radius in the scale of the centre: the shift and the change of exponent.
    sr = LsrL(uint32_t(uint16_t(nr.m)) << 16, shift + g.radius.e - nr.e);
    g.radius = nr;
    fit();
    d = SubtractLongFloat(g.depthSq, g.radiusSq);
    h2 = AddLongFloat(p2, d);
  }
  g.depthTerm = {int16_t(uint32_t(d.m) >> 16), d.e};
  g.tangent = FloatSquareRoot(h2);
  g.rho = FloatSquareRoot(p2);
  g.cosine = 0x7FFF, g.sine = 0;
  if (g.rho.m != 0) {
    g.cosine = WordFloatToFixed(DivideWordFloat(g.centre[0], g.rho), 0);
    g.sine = WordFloatToFixed(DivideWordFloat(g.centre[1], g.rho), 0);
  }
  g.scaledRadius = int16_t(sr), g.scaleShift = int16_t(shift);
  for (int i = 0; i < 3; i++) g.scaledCentre[i] = int16_t(sc[i]);
  return g;
}

// The outline's extremes u- and u+ in pixels, and the choice between the ellipse and the arc.
struct Outline {
  int16_t near = 0, far = 0;
  int32_t sum = 0;
  enum Way { OffView, Arc1536, ArcKept, Ellipse } way = Ellipse;
  int16_t h = 0;
};
inline Outline OutlineRef(const Geometry& g) {
  Outline o;
  const WF a = MultiplyWordFloat(g.rho, g.centre[2]), b = MultiplyWordFloat(g.radius, g.tangent);
  o.near = WordFloatToFixed(DivideWordFloat(SubtractWordFloat(a, b), g.depthTerm), -7);
  if (o.near >= 178) return o.way = Outline::OffView, o;
  o.far = WordFloatToFixed(DivideWordFloat(AddWordFloat(a, b), g.depthTerm), -7);
  o.sum = int32_t(o.near) + o.far;
  if (g.depthTerm.m <= 0 || o.sum >= 1536) o.way = Outline::Arc1536;
  else if (o.sum >= 409) o.way = Outline::ArcKept;
  if (o.way != Outline::Ellipse) return o;
  WF q = DivideWordFloat(g.radius, FloatSquareRootWord(g.depthTerm));
  q = {Q15(q.m, 0x5555), int16_t(q.e + 1)};
  o.h = WordFloatToFixed(q, -7);
  return o;
}

// ---- The node's commands, decoded from the kind and command words.

struct Command {
  int kind = 0;  // the command word
  std::vector<int> args;
};

inline std::vector<Command> Commands(uint32_t at) {
  using namespace zt3_sym;
  std::vector<Command> out;
  for (int guard = 0; guard < 20000; guard++) {
    const int w = int16_t(AbsW(at));
    Command c{w, {}};
    int n = -1;
    if (w == Kind(SpanBezierCommandHandler)) n = 9;
    else if (w == Kind(SpanEdgeCommandHandler)) n = 5;
    else if (w == Kind(SpanToggleCommandHandler)) n = 2;
    else if (w == Kind(SpanDrawShortCommandHandler)) n = 8;
    else if (w == Kind(SpanDrawCommandHandler)) n = 16;
    if (n < 0) {
      out.push_back(c);
      return out;  // not a body command: the caller sees it
    }
    for (int i = 0; i < n; i++) c.args.push_back(int16_t(AbsW(at + 2 + 2 * uint32_t(i))));
    out.push_back(c);
    at += 2 + 2 * uint32_t(n);
    if (w == Kind(SpanDrawShortCommandHandler) || w == Kind(SpanDrawCommandHandler)) return out;
  }
  return out;
}

// ---- A body's operand stream, written from its layout.

struct Stream {
  uint16_t radius = 0x4000;
  int centre = 0;
  uint16_t flags = 0;  // bits 12 to 15 of W0
  std::vector<uint16_t> group = {0x123, 0x234, 0x345, 0x456};
  std::vector<uint16_t> second = {0x321, 0x432, 0x543, 0x654};
  int selector = -1;  // with bit 12: the selector byte
  std::vector<std::vector<uint16_t>> variants;
  std::vector<uint16_t> halo = {0};  // F, then the bands and their 0
  std::vector<uint8_t> regions;      // the region list without its end
  // The words after the opcode word.
  std::vector<uint16_t> Words() const {
    std::vector<uint16_t> w = {radius, uint16_t(centre & 0xFF)};
    w.push_back(uint16_t(flags | group[0]));
    w.insert(w.end(), group.begin() + 1, group.end());
    if (flags & 0x1000) {
      w.push_back(uint16_t(selector & 0xFF));
      for (int k = 0; k < 7; k++) {
        const std::vector<uint16_t> g = k < int(variants.size()) ? variants[size_t(k)] : std::vector<uint16_t>{0, 0, 0, 0};
        w.insert(w.end(), g.begin(), g.end());
      }
    } else if (!(flags & 0x4000)) {
      w.insert(w.end(), second.begin(), second.end());
    }
    w.insert(w.end(), halo.begin(), halo.end());
    std::vector<uint8_t> b = regions;
    b.push_back(0);
    if (b.size() & 1) b.push_back(0);
    for (size_t k = 0; k < b.size(); k += 2) w.push_back(uint16_t(b[k] << 8 | b[k + 1]));
    return w;
  }
  uint16_t OpcodeWord(int n) const { return uint16_t(n << 5 | modeldef::Number(modeldef::Opcode::SphereBody)); }
};

// SphereBodyContext offsets.
enum Field : int {
  fMaskColours = 0, fSkip = 32, fOutlineOpen = 34, fCentreX = 36, fCentreY = 40, fCentreZ = 44, fRadius = 48,
  fRho = 52, fCurveStart = 56, fDepthTerm = 60, fTangent = 64, fArcEndOffset = 68, fArcEndDistance = 70, fArcInnerOffset = 72,
  fArcInnerDistance = 74, fCos = 76, fSin = 78, fDepthSq = 80, fRadiusSq = 88, fArcDepth = 96, fNearPoint = 98,
  fNearControl = 102, fFarControl = 106, fFarPoint = 110, fApex = 114, fArcMiddle = 118, fScaledRadius = 120,
  fScaledCentre = 122, fCircleRadius = 128, fFeatureRadius = 130, fCircleCentre = 132, fCircleAxes = 138,
  fPrevious = 148, fFirst = 160, fBudget = 172, fRoughness = 174, fLeftRow = 176, fLeftDir = 178,
  fLeftCount = 180, fRightRow = 182, fRightDir = 184, fRightCount = 186, fCover = 188, fFlags = 190,
  fScaleShift = 192, fResume = 194, fBelowX = 198, fLightCircles = 200, fBandScale = 202, fShadeWord = 204,
  fNearness = 206, fSky = 208, fSingleColour = 210, fBottomMask = 212, kRecordSize = 214
};

}  // namespace body

class Body : public ModelDraw {
 protected:
  // A record for the helpers called on their own: past the second screen, so that the draw
  // buffer lies below its guard line as it does below the opcode's record.
  static constexpr uint32_t kRec = 0x10FD00;
  void SetUp() override {
    ModelDraw::SetUp();
    bodyModel = {};
    bodyModel.entries = {{0, 0, 0, 0}};
    bodyModel.scale = 8;  // a radius word R is R view units
    Begin(bodyModel);
    for (uint32_t i = 0; i < body::kRecordSize; i++) MemWriteByte(kRec + i, 0);
  }
  // The record the opcode had, left on the stack below its return.
  uint32_t OpRecord() const { return draw.cache - 8 - body::kRecordSize; }
  // The opcode run over `s` with its centre (vertex 0) at `centre` in view space. Returns the
  // bytes it read after its word.
  uint32_t RunBody(const body::Stream& s, std::array<int32_t, 3> centre, int n = -1) {
    PutView(0, centre);
    const std::vector<uint16_t> w = s.Words();
    const int words = n >= 0 ? n : int(w.size()) - 2;
    return Run(zt3_sym::DrawSphereBodyOp, s.OpcodeWord(words), w) - 2;
  }
  // A helper called with a3 = `rec`, a6 the frame, a4 the vertex cache.
  void CallBody(const zt3_sym::Sym& s, uint32_t rec = kRec) {
    Regs[11] = rec;
    Call6(s);
  }
  static int16_t RW(uint32_t rec, int off) { return int16_t(AbsW(rec + uint32_t(off))); }
  static void SetRW(uint32_t rec, int off, int v) { MemWriteWord(rec + uint32_t(off), v); }
  static body::WF RF(uint32_t rec, int off) { return {RW(rec, off), RW(rec, off + 2)}; }
  static body::LF RL(uint32_t rec, int off) { return {int32_t(AbsL(rec + uint32_t(off))), RW(rec, off + 6)}; }
  // The last node the opcode opened: its commands from the word after SpanListNode.
  uint32_t BodyNode() const { return uint32_t(FL(mOutlineNode)); }
  static constexpr int mOutlineNode = -190;
  standin::Model bodyModel;
};

}  // namespace kt
