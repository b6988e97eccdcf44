// Shared set-up for the model renderer's tests: a frame made by the real view-position entry
// for a test model, the stack below it laid out as the model-draw entry lays it out (the
// stand-in of model_standin.h), opcode handlers called by symbol, and the vertex records,
// nodes and colours read back; with the definitions the expected values are worked from.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "draw3d_fixture.h"
#include "model_standin.h"
#include "poly_fixture.h"

namespace kt {

using standin::Vertex;
using standin::Normal;
using standin::Op;

constexpr uint32_t kModelTable = 0x80000, kModelHeader = 0x80100, kRecord = 0x88000;
constexpr uint32_t kByteCode = 0x8C000;
constexpr uint32_t kEntryStack = 0xF0000, kFrame = kEntryStack - 8;
constexpr int kLightVectorLocal = 556, kLightRecord = 576, kModelTableBase = 14470;
constexpr int16_t kUnit = 0x7FFF, kHalf = 0x4000;

// Frame fields (offsets from a6).
enum ModelFrameField : int {
  mNormalTable = -220,
  mVertexData = -216,
  mObjectRecord = -212,
  mScale = -208,
  mLightView = -198,
  mUnitExponent = -192,
  mBaseColour = -154,
  mStamp = -152,
  mPrimitiveColour = -150,
  mCircleFlags = -148,
  mCircleDiameter = -146,
  mAuxMatrix = -122,
  mShade = -104,
  mSharedLinks = -88,
  mVariables = -64,
  mEyeInModel = -50,
  mEyeExponent = -44,
  mLightInModel = -42,
  mMatrix = -36,
  mOrigin = -16,
};

// A VertexCacheRecord read back.
struct Rec32 {
  int16_t sx, sy;
  int32_t view[3];
  uint16_t state;
  int32_t rotated[3];
};

// The rotate pass by its definition: the entry's bytes times 256, the transposed matrix,
// each sum and each x contribution shifted right by 23 - e on its own, and the mirror the
// even offset less twice the x contributions.
struct Rotated {
  int32_t even[3], odd[3];
};
inline Rotated RotateRef(int x, int y, int z, const int16_t m[9], int e) {
  const int64_t X = int16_t(x << 8), Y = int16_t(y << 8), Z = int16_t(z << 8);
  const int s = (23 - e) & 63;
  Rotated r{};
  for (int c = 0; c < 3; c++) {
    const int32_t p = int32_t(m[c] * X);
    const int32_t full = int32_t(uint32_t(int64_t(m[6 + c]) * Z + int64_t(m[3 + c]) * Y + p));
    r.even[c] = int32_t(Asr(full, s));
    r.odd[c] = int32_t(uint32_t(r.even[c]) - 2u * uint32_t(Asr(p, s)));
  }
  return r;
}

// The screen point of a view position by the definition: behind the plane both OffView.
inline std::pair<int16_t, int16_t> ScreenRef(const int32_t v[3]) {
  if (v[2] < 64) return {int16_t(0x8002), int16_t(0x8002)};
  const Projected p = ProjectRef(v[0], v[1], v[2]);
  return {int16_t(160 + p.x), int16_t(84 - p.y)};
}

// A view position, and its screen point by the definition.
struct View {
  int32_t x, y, z;
};
inline pt::Pt ScreenOf(const View& v) {
  const int32_t a[3] = {v.x, v.y, v.z};
  const auto [x, y] = ScreenRef(a);
  return {x, y};
}

// VertexDepthKey by the definition.
inline uint32_t DepthKeyRef(const int32_t v[3], int e) {
  auto lsr = [](uint32_t x, int s) { return (s & 63) >= 32 ? 0u : x >> (s & 63); };
  if (e >= 3 && v[2] >= 0) return 0x80000000u | lsr(uint32_t(v[2]), 27 - e);
  const int s = e < 3 ? 3 - e : 27 - e;
  const uint32_t ax = v[0] < 0 ? 0u - uint32_t(v[0]) : uint32_t(v[0]);
  const uint32_t ay = v[1] < 0 ? 0u - uint32_t(v[1]) : uint32_t(v[1]);
  const uint32_t t = ((ax + ay) >> 3) + uint32_t(v[2]);
  if (int32_t(t) < 0) return 1;
  const uint32_t k = lsr(t, s);
  return k ? k : 1;
}

inline const int16_t kIdentityQ15[9] = {kUnit, 0, 0, 0, kUnit, 0, 0, 0, kUnit};

class ModelDraw : public Tree {
 protected:
  void SetUp() override {
    Tree::SetUp();
    SetL(kModelTableBase, kModelTable);
    MemWriteWord(kModelTable + 2, int(kModelHeader - kModelTable));
    SetLight({0, 0, 32512});
    for (int i = 0; i < 8; i++) SetW(kLightRecord + 2 * i, uint32_t(0x0101 * i));
  }
  static void HarnessCall(uint32_t addr) { Harness_Call(addr); }
  void SetLight(std::array<int, 3> l) {
    for (int i = 0; i < 3; i++) SetW(kLightVectorLocal + 2 * i, uint32_t(l[size_t(i)]) & 0xFFFF);
  }
  // The model written, its frame made by RenderModelAtViewPosition for the record placed with
  // `matrix` at `origin`, and the buffers below the frame as the model draw has them.
  void Begin(const standin::Model& m, const int16_t matrix[9] = kIdentityQ15, std::array<int32_t, 3> origin = {0, 0, 4096},
             uint32_t vertices = 0) {
    standin::WriteModel(m, kModelHeader);
    standin::WriteRecord(kRecord, matrix, origin.data(), 2);
    Regs[14] = kRecord;
    Regs[15] = kEntryStack;
    Harness_Call(zt3_sym::RenderModelAtViewPosition.addr);
    ASSERT_EQ(Regs[15], kEntryStack);
    ASSERT_EQ(uint32_t(FL(mObjectRecord)), kRecord) << "the entry made the frame";
    draw = standin::Prepare(kFrame, kModelHeader, HarnessCall, vertices);
  }
  // One handler called as the interpreter calls it; checks what every handler keeps.
  uint32_t Run(const zt3_sym::Sym& handler, int word, std::vector<uint16_t> operands = {}) {
    const uint32_t a4 = draw.a4;
    const uint32_t a5 = standin::Run(draw, {handler, uint16_t(word), operands}, kByteCode, HarnessCall);
    EXPECT_EQ(Regs[15], draw.cache - 4) << handler.name << " keeps the stack depth";
    EXPECT_EQ(Regs[14], kFrame) << handler.name << " keeps a6";
    if (handler.addr != zt3_sym::ShiftVertexWindowOp.addr) {
      EXPECT_EQ(draw.a4, a4) << handler.name << " keeps a4";
    }
    EXPECT_EQ(AbsL(draw.cache - 4), standin::kDummy);
    return a5 - kByteCode;  // the bytes it read, its word included
  }
  // A routine called with a0..a6 as the model renderer has them and a7 at the shade cache's
  // place for a handler (the return at (a7), the interpreter's at 4(a7)).
  void Call6(const zt3_sym::Sym& routine) {
    Regs[12] = draw.a4;
    Regs[14] = kFrame;
    Regs[15] = draw.cache - 4;
    MemWriteLong(draw.cache - 4, int(standin::kDummy));
    Harness_Call(routine.addr);
  }
  // Record n of the cache.
  uint32_t RecAddr(int n) const { return draw.a4 + uint32_t(32 * n); }
  Rec32 Record(int n) const {
    const uint32_t a = RecAddr(n);
    Rec32 r{};
    r.sx = int16_t(AbsW(a)), r.sy = int16_t(AbsW(a + 2));
    for (uint32_t i = 0; i < 3; i++) r.view[i] = int32_t(AbsL(a + 4 + 4 * i)), r.rotated[i] = int32_t(AbsL(a + 20 + 4 * i));
    r.state = uint16_t(AbsW(a + 18));
    return r;
  }
  // Record n's view position and screen point set directly, projected for this placement,
  // its rotated offset the view position less the origin.
  void PutRecord(int n, std::array<int32_t, 3> view, std::array<int, 2> screen) {
    const uint32_t a = RecAddr(n);
    const auto o = Origin();
    MemWriteWord(a, screen[0]), MemWriteWord(a + 2, screen[1]);
    for (uint32_t i = 0; i < 3; i++) {
      MemWriteLong(a + 4 + 4 * i, view[i]);
      MemWriteLong(a + 20 + 4 * i, int32_t(uint32_t(view[i]) - uint32_t(o[i])));
    }
    MemWriteWord(a + 18, 0x0100 | Stamp());
  }
  // A record placed in view space with its screen point by the definition.
  void PutView(int n, std::array<int32_t, 3> view) {
    const auto [sx, sy] = ScreenRef(view.data());
    PutRecord(n, view, {sx, sy});
  }
  int Stamp() const { return MemReadByte(kFrame + uint32_t(mStamp)) & 0xFF; }
  std::array<int32_t, 3> Origin() const { return {FL(mOrigin), FL(mOrigin + 4), FL(mOrigin + 8)}; }
  static int16_t FW(int off) { return int16_t(AbsW(kFrame + uint32_t(off))); }
  static int32_t FL(int off) { return int32_t(AbsL(kFrame + uint32_t(off))); }
  static void SetFW(int off, int v) { MemWriteWord(kFrame + uint32_t(off), v); }
  static void SetFL(int off, int32_t v) { MemWriteLong(kFrame + uint32_t(off), v); }
  uint16_t Shade(int n) const { return uint16_t(AbsW(draw.cache + 2 * uint32_t(n))); }
  void SetShade(int n, int v) { MemWriteWord(draw.cache + 2 * uint32_t(n), v); }

  // A new frame for the draw tree and the palette: the colours listed this frame freed (as
  // CommitExtPalette frees them), then ResetDrawTree.
  void NewFrame() {
    const uint32_t length = AbsW(0x40);
    for (uint32_t e = 4; e < length && e < 248; e += 4)
      MemWriteByte(zt3_sym::ColourSlotTable.addr + (AbsW(0x42 + e) & 0xFFF), 0);
    ResetTree();
  }
  // The draw buffer: its pointer, the node last inserted, a word of it.
  uint32_t Alloc() const { return Ptr(zt3_sym::drawNodeAllocPtr); }
  static int16_t Word(uint32_t a) { return int16_t(AbsW(a)); }
  // The colour word given to a slot offset this frame (the list entry's colour).
  static uint16_t SlotColour(int slot) { return uint16_t(AbsW(0x42 + uint32_t(slot))); }
  // The words of the entry from `kind` (its kind word) for `n` words.
  static std::vector<int> ReadWords(uint32_t kind, int n) {
    std::vector<int> w;
    for (int i = 0; i < n; i++) w.push_back(Word(kind + 2 * uint32_t(i)));
    return w;
  }

  standin::Draw draw;
};

}  // namespace kt
