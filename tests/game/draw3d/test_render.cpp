// The render entries and their frame services: the eye and light in model axes, the sphere
// test, the vertex-cache reset, RenderObject's five outcomes with its size class, update
// period, screen position, light and matrix choices, and the view-position entries. The
// test models' programs are their headers' first two words, zeros, which end a program, so
// the frame is read from the stack after the entry returns.
#include <set>

#include "objects_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

// Frame fields (offsets from a6).
enum FrameField : int {
  fObjectRecordPtr = -212,
  fModelScaleExponent = -208,
  fLightVectorView = -198,
  fViewUnitExponent = -192,
  fMirrorFlag = -156,
  fBaseColour = -154,
  fCircleFlags = -148,
  fCircleDiameter = -146,
  fShadeColours = -104,
  fNestingDepth = -64,
  fEyeInModel = -50,
  fEyeExponent = -44,
  fLightInModel = -42,
  fModelToViewMatrix = -36,
  fSpare = -18,
  fViewOrigin = -16,
};
constexpr uint32_t kStack = 0xF0000;
constexpr uint32_t kFrame = kStack - 8;  // a6 inside an entry called with a7 = kStack
constexpr uint32_t kModelTable = 0x80000, kHeader = kModelTable + 0x100;
constexpr uint32_t kBlank = 0xEEEE;

int16_t FW(int off) { return int16_t(MemReadWord(kFrame + uint32_t(off))); }
int32_t FL(int off) { return int32_t(MemReadLong(kFrame + uint32_t(off))); }
int16_t HighOf2(int64_t sum) { return int16_t(uint32_t(uint64_t(2 * sum)) >> 16); }

// The eye and the light in model axes, by the definition.
struct EyeAndLight {
  int16_t eye[3], light[3], exponent;
};
EyeAndLight EyeModel(const int32_t origin[3], const int16_t m[9], const int16_t light[3], int e) {
  int s = 0;
  for (int i : {2, 0, 1}) {
    uint32_t a = origin[i] < 0 ? uint32_t(0) - uint32_t(origin[i]) : uint32_t(origin[i]);
    a >>= s;
    while (a >= 0x4000) a >>= 1, s++;
  }
  int16_t w[3];
  for (int i = 0; i < 3; i++) w[i] = int16_t(Asr(origin[i], s));
  EyeAndLight r{};
  r.exponent = int16_t(s);
  const int u = int16_t(s + 7 - e);
  if (u < 0) {
    r.exponent = int16_t(s - u);
    for (int16_t& v : w) v = int16_t(Asr(v, std::min(-u & 63, 16)));
  }
  for (int16_t& v : w) v = int16_t(-v);
  for (int i = 0; i < 3; i++) {
    r.eye[i] = HighOf2(int64_t(m[3 * i]) * w[0] + int64_t(m[3 * i + 1]) * w[1] + int64_t(m[3 * i + 2]) * w[2]);
    r.light[i] = HighOf2(int64_t(m[3 * i]) * light[0] + int64_t(m[3 * i + 1]) * light[1] + int64_t(m[3 * i + 2]) * light[2]);
  }
  return r;
}

class Render : public Maths {
 protected:
  void SetUp() override {
    Maths::SetUp();
    SetL(objectAreaBase, kObjectArea);
    SetL(modelTableBase, kModelTable);
    SetB(frameCounter, 3);
    MemWriteWord(kModelTable + 2, 0x100);  // model 2
    Header({0, 0, 100, 100, 0x8ABC, 100});
    for (int i = 0; i < 3; i++) {
      SetW(lightVectorLocal + 2 * i, uint32_t(1000 * (i + 1)));
      SetW(lightVectorView + 2 * i, uint32_t(-(i + 1)) & 0xFFFF);
    }
    for (int i = 0; i < 8; i++) SetW(lightRecord + 2 * i, 0x0101u * uint32_t(i + 1));
    Object(1, {0, 0, 0});
    Object(2, {0, 0, 1 << 20});
    MemWriteWord(zt3_sym::openListCode.addr, 0);
  }
  // The model's header words +10 to +20.
  void Header(std::array<int, 6> w, uint32_t at = kHeader) {
    for (uint32_t i = 0; i < 6; i++) MemWriteWord(at + 10 + 2 * i, w[i]);
    MemWriteWord(at + 4, 256);
  }
  void Object(int slot, V64 offset, int parent = 0, int inFrame = 0, const std::array<int, 9>& m = kIdentity,
              int bias = 0) {
    const uint32_t r = Rec(slot);
    Put64(r + relativePosition, offset);
    Put64(r + worldPositionCache, offset);
    MemWriteByte(r + worldPositionStamp, 3);
    MemWriteByte(r + parentSlot, parent);
    MemWriteByte(r + inParentFrame, inFrame);
    MemWriteByte(r + ownSlot, slot);
    MemWriteByte(r + viewMatrixStamp, 0);
    MemWriteWord(r + drawSizeBias, bias);
    MemWriteWord(r + modelNumber, 2);
    MemWriteByte(r + drawSizeClass, 255);
    MemWriteByte(r + updatePeriod, 99);
    MemWriteLong(r + screenPosition, 0x12345678);
    PutMatrix(r, m);
  }
  // An entry called with a6 = the record, a3 = the viewer, the frame's bytes blank first.
  void CallEntry(uint32_t entry, uint32_t record, uint32_t viewer = Rec(1), uint32_t a2 = 0) {
    for (uint32_t a = kFrame - 240; a < kFrame; a += 2) MemWriteWord(a, int(kBlank));
    Scribble({A3, A6});
    if (a2) Regs[10] = a2;
    Regs[11] = viewer;
    Regs[14] = record;
    Regs[15] = kStack;
    Harness_Call(entry);
    EXPECT_EQ(Regs[14], record) << "a6 kept";
    EXPECT_EQ(Regs[15], kStack) << "a7 kept";
  }
  void Draw(int slot = 2) { CallEntry(RenderObject.addr, Rec(slot)); }
  bool ModelDrawn() { return uint16_t(FW(fEyeExponent)) != kBlank; }
  bool DiscDrawn() { return uint16_t(FW(fCircleFlags)) != kBlank; }
  int Period(int slot = 2) { return MemReadByte(Rec(slot) + updatePeriod); }
  int SizeClass(int slot = 2) { return MemReadByte(Rec(slot) + drawSizeClass); }
  uint32_t Screen(int slot = 2) { return AbsL(Rec(slot) + screenPosition); }
};

// ---- The eye and the light.

TEST_F(Render, TheEyeAndTheLightInModelAxes) {
  struct Case {
    int32_t origin[3];
    int e;
    int16_t m[9];
  } cases[] = {
      {{0, 0, 0}, 10, {32767, 0, 0, 0, 32767, 0, 0, 0, 32767}},        // eyeExponent e - 7
      {{100, -200, 16383}, 7, {32767, 0, 0, 0, 32767, 0, 0, 0, 32767}},  // no shift at all
      {{1000, -3, 5}, 12, {32767, 0, 0, 0, 32767, 0, 0, 0, 32767}},      // e > s + 7: floored first
      {{-1000, -3, -5}, 30, {0, 32767, 0, -32767, 0, 0, 0, 0, 32767}},   // shifts of 16 and more
      {{0x7FFFFFFF, -0x40000000, 0x4000}, 0, {23170, -23170, 0, 23170, 23170, 0, 0, 0, 32767}},
      {{-0x7FFFFFFF - 1, 5, 1 << 20}, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}},    // -2^31 brought down too
      {{16384, 16383, -16384}, -5, {-32768, 0, 0, 0, -32768, 0, 0, 0, -32768}},
  };
  const int16_t light[3] = {20000, -30000, 7};
  for (const Case& c : cases) {
    for (int i = 0; i < 3; i++) MemWriteLong(kFrame + uint32_t(fViewOrigin + 4 * i), c.origin[i]);
    for (int i = 0; i < 9; i++) MemWriteWord(kFrame + uint32_t(fModelToViewMatrix + 2 * i), c.m[i]);
    for (int i = 0; i < 3; i++) MemWriteWord(kFrame + uint32_t(fLightVectorView + 2 * i), light[i]);
    MemWriteWord(kFrame + uint32_t(fModelScaleExponent), c.e);
    Scribble({A6});
    Regs[14] = kFrame;
    CallKeeping(ComputeModelEyeAndLight.addr, Mask({D0, D1, D2, D3, D4, D5, D6, A0}));
    const EyeAndLight want = EyeModel(c.origin, c.m, light, c.e);
    EXPECT_EQ(FW(fEyeExponent), want.exponent) << c.origin[0] << " e " << c.e;
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(FW(fEyeInModel + 2 * i), want.eye[i]) << c.origin[0] << " eye " << i;
      EXPECT_EQ(FW(fLightInModel + 2 * i), want.light[i]) << c.origin[0] << " light " << i;
    }
  }
  // The worked values: the origin at 0 gives no eye and e - 7; small and e <= 7 no shift.
  EXPECT_EQ(EyeModel(cases[0].origin, cases[0].m, light, 10).exponent, 3);
  EXPECT_EQ(EyeModel(cases[1].origin, cases[1].m, light, 7).exponent, 0);
  EXPECT_EQ(EyeModel(cases[2].origin, cases[2].m, light, 12).eye[0], -31) << "1000 >> 5 = 31, negated";
}

TEST_F(Render, TheSphereTestTakesTheBoundaryAsVisible) {
  struct Case {
    int32_t x, y, z, r;
    bool visible;
  } cases[] = {
      {0, 0, 100, 10, true},      {110, 0, 100, 10, true},    {120, 0, 100, 10, true},
      {121, 0, 100, 10, false},   {0, 65, 100, 10, true},     {0, 66, 100, 10, false},
      {-120, -65, 100, 10, true}, {0, 0, -10, 10, true},      {10, -10, -10, 10, true},
      {11, 0, -10, 10, false},    {0, 11, -10, 10, false},    {0, 0, -11, 10, false},
      {1000, 1000, -5001, 5000, false}, {3000, -2000, 50, 5000, true},
      {0, 0, -100, 0, false},     {0, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    Scribble({D0, D1, D2, D3});
    Regs[0] = uint32_t(c.x), Regs[1] = uint32_t(c.y), Regs[2] = uint32_t(c.z), Regs[3] = uint32_t(c.r);
    CallKeeping(TestSphereInFrustum.addr, Mask({D0, D1, D2}));
    EXPECT_EQ(GetZFlag(), c.visible ? 1 : 0) << c.x << "," << c.y << "," << c.z << " r " << c.r;
    if (c.visible) EXPECT_EQ(Regs[0], 0u);
    EXPECT_EQ(Regs[3], uint32_t(c.r));
  }
}

TEST_F(Render, TheModelsSphereIsItsRadiusShiftedByTheScale) {
  // Radius 3 at a depth of -40: visible only when the shifted radius reaches 40.
  for (auto [e, visible] : {std::pair{0, false}, {3, false}, {4, true}, {20, true}, {32, false}, {40, false}, {-1, false}}) {
    MemWriteWord(kHeader + 14, 3);
    for (int i = 0; i < 3; i++) MemWriteLong(kFrame + uint32_t(fViewOrigin + 4 * i), i == 2 ? -40 : 0);
    MemWriteWord(kFrame + uint32_t(fModelScaleExponent), e);
    Scribble({A5, A6});
    Regs[13] = kHeader, Regs[14] = kFrame;
    CallKeeping(TestModelVisible.addr, Mask({D0, D1, D2, D3}));
    EXPECT_EQ(GetZFlag(), visible ? 1 : 0) << "e " << e;
  }
}

TEST_F(Render, TheVertexCacheResetClearsTheStatesOfTheRecordsItSizes) {
  constexpr uint32_t cache = 0x90000;
  for (int size : {64, 128, 704, 768, 1344, 63, 0, 32, 0xFFC0}) {
    for (bool prefix : {false, true}) {
      for (uint32_t a = cache - 192; a < cache + 0x10000 + 64; a += 2) MemWriteWord(a, 0x7777);
      Scribble({A4, A5, D0});
      Regs[12] = cache;
      if (prefix) {
        Regs[0] = uint32_t(size);
      } else {
        MemWriteWord(kHeader + 4, size);
        Regs[13] = kHeader;
      }
      CallKeeping(prefix ? ResetVertexCacheWithPrefix.addr : ResetVertexCache.addr, Mask({D0, D1, A0}));
      EXPECT_EQ(Regs[1], 0u);
      const int records = 2 * (size >> 6);
      int wrong = 0;
      for (int n = -6; n < records + 2; n++) {
        for (uint32_t w = 0; w < 32; w += 2) {
          const uint32_t a = cache + uint32_t(32 * n) + w;
          const bool cleared = w == 18 && ((n >= 0 && n < records) || (prefix && n >= -5 && n < 0));
          if (AbsW(a) != (cleared ? 0u : 0x7777u)) wrong++;
        }
      }
      EXPECT_EQ(wrong, 0) << "size " << size << (prefix ? " with the prefix" : "");
    }
  }
}

// ---- RenderObject.

TEST_F(Render, RenderObjectsFiveOutcomes) {
  // The object 2^20 straight ahead: s = 8 (2^21 halved below 2^14), c = 8 with no bias.
  struct Case {
    std::array<int, 6> header;  // +10 .. +20
    V64 at;
    int period;
    bool onScreen, model, disc;
    const char* what;
  } cases[] = {
      {{0, 0, 100, 8, 0x8ABC, 100}, {0, 0, 1 << 20}, 1, false, false, false, "beyond range, k = 0"},
      {{0, 0, 100, 2, 0x8ABC, 100}, {0, 0, 1 << 20}, 64, false, false, false, "beyond range, k = 6"},
      {{0, 0, 100, 1, 0x8ABC, 100}, {0, 0, 1 << 20}, 127, false, false, false, "beyond range, k = 7"},
      {{0, 0, 100, 100, 0x8ABC, 100}, {0, 0, -(1 << 20)}, 0, false, false, false, "outside the view"},
      {{0, 0, 100, 100, 0x8ABC, 0}, {0, 0, 0}, 0, false, true, false, "behind the near plane: no disc test"},
      {{0, 0, 100, 100, 0x8ABC, 8}, {0, 0, 1 << 20}, 0, true, false, true, "a far disc at c = +20"},
      {{0, 0, 100, 100, 0x8ABC, 9}, {0, 0, 1 << 20}, 0, true, true, false, "the full model"},
  };
  for (const Case& c : cases) {
    Header(c.header);
    Object(2, c.at);
    Draw();
    const int s = Reduce(c.at).s;  // 8 for 2^20, 7 for -2^20 (its complement)
    EXPECT_EQ(SizeClass(), s) << c.what;
    EXPECT_EQ(Period(), c.period) << c.what;
    EXPECT_EQ(Screen(), c.onScreen ? (160u << 16 | 84u) : 0x80008000u) << c.what;
    EXPECT_EQ(ModelDrawn(), c.model) << c.what;
    EXPECT_EQ(DiscDrawn(), c.disc) << c.what;
  }
  // The disc: its diameter 2 r over the depth in pixels, the colour and the circle kind, as
  // ClipCircleToView draws them: bit 7 of the kind asks for a ShapeNode, at the centre less 2.
  Header({0, 0, 0x3000, 100, 0x8ABC, 8});
  Object(2, {0, 0, 1 << 20});
  const uint32_t node = AbsL(drawNodeAllocPtr.addr);
  Draw();
  ASSERT_TRUE(DiscDrawn());
  EXPECT_EQ(FL(fCircleDiameter), 2 * 0x3000);
  EXPECT_EQ(FW(fCircleFlags), 0x8A);
  // z = 2 * 32767 * 4096 >> 8, halved with the diameter until below $8000, then D * 256 / z.
  int32_t d = 2 * 0x3000, z = 2 * 32767 * 4096 >> 8;
  while (z >= 0x8000) d >>= 1, z >>= 1;
  ASSERT_EQ(AbsL(drawNodeAllocPtr.addr), node + 24) << "one small circle";
  EXPECT_EQ(int16_t(AbsW(node + 12)), int16_t(ShapeNodeHandler.addr - DrawNodeHandlers.addr));
  EXPECT_EQ(AbsW(node + 16), 158u);
  EXPECT_EQ(AbsW(node + 18), 82u);
  EXPECT_EQ(int16_t(AbsW(node + 20)), int16_t((d << 8) / z)) << "the screen diameter";
  // $ABC: bit 4 adds the base colour $111, and the light from the front shade word 0.
  EXPECT_EQ(AbsW(0x42 + AbsW(node + 14)), 0xABCu - 0x10 + 0x111 + 0x0101) << "the colour";
  EXPECT_EQ(AbsW(0x42 + AbsW(node + 22)), ((0xCBEu & 0xEEE) >> 1) + 0x222) << "the halo";
}

TEST_F(Render, TheSizeClassTakesTheBiasAndTheLargestComponent) {
  const int64_t two31 = int64_t(1) << 31;
  struct Case {
    V64 at;
    int bias;
    int s;
  } cases[] = {
      {{two31, 0, 0}, 0, 18},        // the long path with one bit of high long
      {{-two31, 0, 100}, 0, 18},     // its complement is 2^31 - 1: the short path
      {{0, 0, 0}, -5, 0},            // c = -bias
      {{int64_t(1) << 40, 7, 3}, 3, 27},
      {{-(int64_t(1) << 50), 0, 0}, 0, 36},
      {{1, -1, 8191}, 0, 0},
      {{0, 8192, 0}, 0, 1},
  };
  for (const Case& c : cases) {
    Header({0, 0, 100, 127, 0, 127});
    Object(2, c.at, 0, 0, kIdentity, c.bias);
    Draw();
    EXPECT_EQ(Reduce(c.at).s, c.s) << c.at;
    EXPECT_EQ(int8_t(SizeClass()), int8_t(c.s - c.bias)) << c.at;
  }
}

// The view-space origin, the exponents and the model-to-view matrix by the definition.
struct Placed {
  int32_t origin[3];
  int16_t scale, unit;
};
Placed PlaceModel(V64 rel, const std::array<int16_t, 9>& m, int bias, int h10, int h12) {
  const Reduced r = Reduce(rel);
  const int c = int16_t(r.s - bias);
  int t = int16_t(16 - c + h12);
  Placed p{{}, int16_t(h10), int16_t(h12)};
  if (t < 0) p.unit = int16_t(h12 - t), p.scale = int16_t(h10 + t), t = 0;
  for (int j = 0; j < 3; j++) {
    const int64_t sum = int64_t(m[size_t(j)]) * r.c[0] + int64_t(m[size_t(3 + j)]) * r.c[1] + int64_t(m[size_t(6 + j)]) * r.c[2];
    p.origin[j] = int32_t(Asr(int32_t(uint32_t(uint64_t(2 * sum))), t & 63));
  }
  return p;
}
std::array<int16_t, 9> ModelToView(const std::array<int16_t, 9>& o, const std::array<int16_t, 9>& v) {
  std::array<int16_t, 9> out;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      out[size_t(3 * i + j)] = HighOf2(int64_t(o[size_t(i)]) * v[size_t(j)] + int64_t(o[size_t(3 + i)]) * v[size_t(3 + j)] +
                                       int64_t(o[size_t(6 + i)]) * v[size_t(6 + j)]);
  return out;
}

TEST_F(Render, TheLightAndTheMatricesByTheFramesOfViewerAndObject) {
  const std::array<int, 9> mv = {31000, 0, -10000, 0, 32767, 0, 10000, 0, 31000};
  const std::array<int, 9> mo = {0, 32767, 0, -32767, 0, 0, 0, 0, 32767};
  const std::array<int, 9> mp = {0, -32767, 0, 32767, 0, 0, 0, 0, 32767};
  const std::array<int, 9> cache = {30000, 1000, -2000, -1000, 30000, 500, 2000, -500, 30000};
  auto words = [](const std::array<int, 9>& m) {
    std::array<int16_t, 9> w;
    for (size_t i = 0; i < 9; i++) w[i] = int16_t(m[i]);
    return w;
  };
  struct Case {
    int viewerFrame, objectFrame;
    bool objectIsViewersParent;
    const char* what;
  } cases[] = {
      {0, 0, false, "both in their own axes"},
      {0, 1, false, "the object in its parent's axes: its composed matrix"},
      {1, 0, true, "the viewer in the axes of the object, its parent: the viewer's matrix as it is"},
      {1, 0, false, "the viewer in its parent's axes: its composed matrix"},
      {1, 1, false, "both in their parents' axes"},
  };
  for (const Case& c : cases) {
    Header({2, 1, 100, 127, 0, 127});
    // Slot 3 is a parent of both; the viewer is slot 1, the object slot 2.
    Object(3, {0, 0, 0}, 0, 0, mp);
    const int viewerParent = c.objectIsViewersParent ? 2 : (c.viewerFrame ? 3 : 0);
    const V64 objectAt = {300000, -20000, 4000000};
    const V64 viewerAt = {1000, 2000, -3000};
    Object(2, objectAt, c.objectFrame ? 3 : 0, c.objectFrame, mo, 2);
    MemWriteByte(Rec(2) + worldPositionStamp, 0);  // worked out this frame
    Object(1, viewerAt, viewerParent, c.viewerFrame, mv);
    PutMatrix(Rec(1) + viewMatrixCache, cache);
    MemWriteByte(Rec(1) + viewMatrixStamp, 3);
    Draw();
    // The relative position: by the cheapest path for these records.
    V64 rel;
    if (c.objectIsViewersParent) {
      rel = {-viewerAt.x, -viewerAt.y, -viewerAt.z};
    } else if (c.objectFrame && !c.viewerFrame) {
      rel = Minus(Turned(mp, objectAt), viewerAt);  // world positions: the object turned by its parent at 0
    } else {
      rel = {objectAt.x - viewerAt.x, objectAt.y - viewerAt.y, objectAt.z - viewerAt.z};
    }
    const bool viaCache = c.viewerFrame && !c.objectIsViewersParent && !c.objectFrame;
    const auto m = words(viaCache ? cache : mv);
    const Placed want = PlaceModel(rel, m, 2, 2, 1);
    for (int i = 0; i < 3; i++) EXPECT_EQ(FL(fViewOrigin + 4 * i), want.origin[i]) << c.what << " origin " << i;
    EXPECT_EQ(FW(fModelScaleExponent), want.scale) << c.what;
    EXPECT_EQ(FW(fViewUnitExponent), want.unit) << c.what;
    for (int i = 0; i < 3; i++)
      EXPECT_EQ(FW(fLightVectorView + 2 * i), c.viewerFrame ? -(i + 1) : 1000 * (i + 1)) << c.what << " light";
    std::array<int16_t, 9> mtv;
    if (c.objectIsViewersParent) {
      mtv = words(mv);
    } else if (c.objectFrame && !c.viewerFrame) {
      std::array<int16_t, 9> objectComposed;  // parent x object, rows of P times M
      for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
          objectComposed[size_t(3 * i + j)] =
              HighOf2(int64_t(mp[size_t(3 * i)]) * mo[size_t(j)] + int64_t(mp[size_t(3 * i + 1)]) * mo[size_t(3 + j)] +
                      int64_t(mp[size_t(3 * i + 2)]) * mo[size_t(6 + j)]);
      EXPECT_EQ(GetMatrix(Rec(2) + viewMatrixCache), objectComposed) << "the object's composed matrix, this frame";
      mtv = ModelToView(objectComposed, words(mv));
    } else {
      mtv = ModelToView(words(mo), m);
    }
    EXPECT_EQ(GetMatrix(kFrame + uint32_t(fModelToViewMatrix)), mtv) << c.what;
    // The rest of the frame, as every full draw has it.
    EXPECT_TRUE(ModelDrawn()) << c.what;
    EXPECT_EQ(uint32_t(FL(fObjectRecordPtr)), Rec(2));
    EXPECT_EQ(FW(fMirrorFlag), 0);
    EXPECT_EQ(FW(fBaseColour), 0x0111);
    EXPECT_EQ(FW(fNestingDepth), 0);
    for (int i = 0; i < 8; i++) EXPECT_EQ(FW(fShadeColours + 2 * i), 0x0101 * (i + 1));
    int16_t mm[9], light[3];
    for (int i = 0; i < 9; i++) mm[i] = mtv[size_t(i)];
    for (int i = 0; i < 3; i++) light[i] = FW(fLightVectorView + 2 * i);
    const EyeAndLight eye = EyeModel(want.origin, mm, light, want.scale);
    EXPECT_EQ(FW(fEyeExponent), eye.exponent) << c.what;
    for (int i = 0; i < 3; i++) EXPECT_EQ(FW(fEyeInModel + 2 * i), eye.eye[i]) << c.what;
  }
}

TEST_F(Render, AFarObjectMovesItsUnitsWhenTheFineUnitCannotHoldIt) {
  // c = 27 with +12 = -3: t = 16 - 27 - 3 = -14, so the unit exponent rises by 14 and the
  // scale falls by 14, and the origin keeps the products unshifted.
  Header({5, -3, 100, 127, 0, 127});
  const V64 at = {int64_t(1) << 40, 12345, -(int64_t(1) << 38)};
  Object(2, at);
  Draw();
  EXPECT_EQ(SizeClass(), 27);
  EXPECT_EQ(FW(fViewUnitExponent), -3 + 14);
  EXPECT_EQ(FW(fModelScaleExponent), 5 - 14);
  const Placed want = PlaceModel(at, {32767, 0, 0, 0, 32767, 0, 0, 0, 32767}, 0, 5, -3);
  EXPECT_EQ(want.unit, 11);
  for (int i = 0; i < 3; i++) EXPECT_EQ(FL(fViewOrigin + 4 * i), want.origin[i]);
  EXPECT_EQ(FL(fViewOrigin), 2 * 32767 * 8192) << "not shifted";
  // t of 32 and more: the origin is all sign bits.
  Header({0, 40, 100, 127, 0, 127});
  Object(2, {-5000, 0, 70000});
  Draw();
  const Placed far = PlaceModel({-5000, 0, 70000}, {32767, 0, 0, 0, 32767, 0, 0, 0, 32767}, 0, 0, 40);
  for (int i = 0; i < 3; i++) EXPECT_EQ(FL(fViewOrigin + 4 * i), far.origin[i]);
  EXPECT_EQ(FL(fViewOrigin), -1);
}

TEST_F(Render, AListTheModelLeftOpenIsClosedOnce) {
  const uint32_t at = 0xE8000;
  for (bool open : {false, true}) {
    MemWriteLong(drawNodeAllocPtr.addr, int(at));
    MemWriteWord(openListCode.addr, open ? 0x7FE : 0);
    MemWriteWord(at, 0x5555);
    Draw();
    ASSERT_TRUE(ModelDrawn());
    EXPECT_EQ(AbsL(drawNodeAllocPtr.addr), open ? at + 2 : at);
    EXPECT_EQ(AbsW(at), open ? uint32_t(ListEndHandler.addr - DrawNodeHandlers.addr) : 0x5555u);
    EXPECT_EQ(AbsW(openListCode.addr), 0u);
  }
  // Beyond range the model is not drawn and no list is touched.
  Header({0, 0, 100, 1, 0, 100});
  MemWriteWord(openListCode.addr, 5);
  MemWriteLong(drawNodeAllocPtr.addr, int(at));
  Draw();
  EXPECT_EQ(AbsW(openListCode.addr), 5u);
  EXPECT_EQ(AbsL(drawNodeAllocPtr.addr), at);
}

// ---- The view-position entries.

class ViewPosition : public Render {
 protected:
  static constexpr uint32_t kRecord = 0x88000;
  void SetUp() override {
    Render::SetUp();
    PutMatrix(kRecord, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    MemWriteWord(kRecord + 18, 0x4242);
    MemWriteLong(kRecord + 20, 1000);
    MemWriteLong(kRecord + 24, -2000);
    MemWriteLong(kRecord + 28, 50000);
    MemWriteWord(kRecord + modelNumber, 2);
  }
};

TEST_F(ViewPosition, TheCallersMatrixAndOriginInTheFrame) {
  Header({6, 9, 100, 0, 0, 0});
  MemWriteWord(openListCode.addr, 3);
  MemWriteLong(drawNodeAllocPtr.addr, 0xE8000);
  CallEntry(RenderModelAtViewPosition.addr, kRecord);
  ASSERT_TRUE(ModelDrawn());
  EXPECT_EQ(GetMatrix(kFrame + uint32_t(fModelToViewMatrix)), (std::array<int16_t, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(uint16_t(FW(fSpare)), 0x4242);
  EXPECT_EQ(FL(fViewOrigin), 1000);
  EXPECT_EQ(FL(fViewOrigin + 4), -2000);
  EXPECT_EQ(FL(fViewOrigin + 8), 50000);
  EXPECT_EQ(FW(fModelScaleExponent), 6);
  EXPECT_EQ(FW(fViewUnitExponent), 0) << "not the header's +12";
  EXPECT_EQ(uint32_t(FL(fObjectRecordPtr)), kRecord);
  EXPECT_EQ(FW(fMirrorFlag), 0);
  EXPECT_EQ(FW(fBaseColour), 0x0111);
  EXPECT_EQ(FW(fNestingDepth), 0);
  for (int i = 0; i < 3; i++) EXPECT_EQ(FW(fLightVectorView + 2 * i), 1000 * (i + 1)) << "always the local light";
  for (int i = 0; i < 8; i++) EXPECT_EQ(FW(fShadeColours + 2 * i), 0x0101 * (i + 1));
  EXPECT_EQ(AbsW(0xE8000), uint32_t(ListEndHandler.addr - DrawNodeHandlers.addr)) << "the open list closed";
  EXPECT_EQ(AbsW(openListCode.addr), 0u);
  EXPECT_EQ(MemReadByte(kRecord + drawSizeClass), 0) << "the record is not written";
  // Outside the view: nothing, the open list left as it is.
  MemWriteLong(kRecord + 28, -50000);
  MemWriteWord(openListCode.addr, 3);
  CallEntry(RenderModelAtViewPosition.addr, kRecord);
  EXPECT_FALSE(ModelDrawn());
  EXPECT_EQ(AbsW(openListCode.addr), 3u);
}

TEST_F(ViewPosition, TheBuiltInModelsAreTheProgramsOwn) {
  // Model numbers 4, 6, 8, 22 and 24, which the program draws, name models of the table of
  // their own (not the empty model 0), each drawn at its own scale.
  const uint32_t table = BuiltInModelTable.addr;
  std::set<uint32_t> headers;
  for (uint32_t n : {4u, 6u, 8u, 22u, 24u}) {
    const uint32_t header = table + AbsW(table + n);
    EXPECT_NE(header, EmptyModel.addr) << n;
    EXPECT_TRUE(headers.insert(header).second) << n << ": a model of its own";
    EXPECT_EQ(AbsW(header + 4) % 64, 0u);
    EXPECT_GE(AbsW(header + 4), 64u);
    EXPECT_GE(AbsW(header + 8), 4u);
    MemWriteWord(kRecord + modelNumber, int(n));
    CallEntry(RenderBuiltInModelAtViewPosition.addr, kRecord);
    EXPECT_TRUE(ModelDrawn()) << n;
    EXPECT_EQ(FW(fModelScaleExponent), int(AbsW(header + 10))) << n;
  }
}

TEST_F(ViewPosition, BDrawsWithTheCallersVerticesNoMoreThanTheModelReserves) {
  // A built-in model of 256 bytes of vertex records (four entries) for the test, within a
  // table word of the table: the content there is cleared first, since the image may reach it.
  const uint32_t header = (BuiltInModelTable.addr + 0xF000) & ~1u;
  for (uint32_t a = header; a < header + 1024; a += 2) MemWriteWord(a, 0);
  MemWriteWord(BuiltInModelTable.addr + 2, int(header - BuiltInModelTable.addr));
  Header({0, 0, 100, 0, 0, 0}, header);
  MemWriteWord(kRecord + modelNumber, 2);
  // The model's cache (256 bytes) lies right below the draw's return at a6 - 224: the
  // records reset are those of the size handed on (the last one's state word lies among the
  // frame's bytes the call blanks first).
  const uint32_t cache = kFrame - 224 - 256;
  for (auto [count, size] : {std::pair{3, 192}, {4, 256}, {10, 256}, {0, 0}, {0xFFFF, 256}, {1, 64}}) {
    MemWriteWord(kRecord + vertexEntryCount, count);
    for (uint32_t r = cache; r < cache + 224; r += 32) MemWriteWord(r + 18, 0x5555);
    CallEntry(RenderModelAtViewPositionB.addr, kRecord, Rec(1), 0x8C000);
    ASSERT_TRUE(ModelDrawn());
    for (uint32_t r = cache; r < cache + 224; r += 32)
      EXPECT_EQ(MemReadWord(r + 18) & 0xFFFF, r < cache + uint32_t(size) ? 0u : 0x5555u) << "entries " << count;
    EXPECT_EQ(uint32_t(FL(-216)), 0x8C000u) << "the caller's vertex entries";
  }
}

}  // namespace
}  // namespace kt
