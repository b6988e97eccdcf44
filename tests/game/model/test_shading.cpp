// Face shading and colour selection: the shade cache's reset, each normal's eye and light
// tests against their definition (the boundaries of S, the eye in the face's plane, the
// mirrored normals and points), and the colour opcode's selectors, flags and destinations.
#include "model_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

// The shade words of the light record (shadeColours): word i = $0101 x i, word 3 the head.
uint16_t ShadeColour(int i) { return uint16_t(0x0101 * i); }

struct Eye {
  int16_t eye[3], exponent, light[3];
};

// ComputeFaceShade by its definition: normal n of entry (v, nx, ny, nz), the point from
// vertex entry `p` (x, y, z), scale exponent e.
uint16_t ShadeRef(int n, const Normal& nm, const Vertex& p, int e, const Eye& f) {
  int16_t N[3] = {int16_t(int8_t(nm.x) * 256), int16_t(int8_t(nm.y) * 256), int16_t(int8_t(nm.z) * 256)};
  if (n & 1) N[0] = int16_t(-N[0]);
  int8_t x = int8_t(p.x);
  if (((nm.vertex & 1) != 0) != ((n & 1) != 0)) x = int8_t(-x);
  int16_t c[3] = {x, int8_t(p.y), int8_t(p.z)};
  const int s = int16_t(e - f.exponent);
  for (int16_t& v : c) {
    if (s > 0) v = (s & 63) >= 16 ? 0 : int16_t(uint16_t(v) << (s & 63));
    if (s < 0) v = int16_t(Asr(v, (-s) & 63));
  }
  int32_t F = 0, S = 0;
  for (int i = 0; i < 3; i++) {
    F = int32_t(uint32_t(F) + uint32_t(int16_t(c[i] - f.eye[i]) * N[i]));
    S = int32_t(uint32_t(S) + uint32_t(f.light[i] * N[i]));
  }
  if (F >= 0) return 0x8000;
  if (!(S & 0x40000000)) return 0;
  return ShadeColour((S >> 27) & 7);
}

class Shading : public ModelDraw {
 protected:
  void Place(std::vector<Normal> normals, std::vector<Vertex> entries, int e = 8) {
    standin::Model m;
    m.entries = entries;
    m.normals = normals;
    m.scale = e;
    Begin(m);
  }
  void SetEye(const Eye& f) {
    for (int i = 0; i < 3; i++) {
      SetFW(mEyeInModel + 2 * i, f.eye[i]);
      SetFW(mLightInModel + 2 * i, f.light[i]);
    }
    SetFW(mEyeExponent, f.exponent);
  }
  uint16_t Compute(int n) {
    for (int i = 0; i < 12; i++) Regs[i] = 0x5A5A0000u + uint32_t(i);
    Regs[0] = uint32_t(2 * n);
    Regs[8] = draw.cache + uint32_t(2 * n);
    uint32_t before[16];
    Regs[12] = draw.a4, Regs[14] = kFrame, Regs[15] = draw.cache - 4;
    for (int i = 0; i < 16; i++) before[i] = Regs[i];
    Harness_Call(ComputeFaceShade.addr);
    for (int i : {D6, D7, A0, A2, A3, A4, A5, A6, A7}) EXPECT_EQ(Regs[i], before[i]) << "keeps register " << i;
    return Shade(n);
  }
};

TEST_F(Shading, TheResetWritesTheHeadThenMarksEveryNormalUnknown) {
  for (int size : {0, 2, 4, 6, 8, 444}) {
    standin::Model m;
    m.entries = {{0, 0, 0, 0}};
    m.normals.resize(110);  // a cache of 444 bytes below the shared records
    Begin(m);
    for (uint32_t a = draw.cache - 8; a < draw.cache + 444; a += 2) MemWriteWord(a, 0x1111);
    MemWriteWord(kModelHeader + 8, size);
    Regs[13] = kModelHeader;
    Regs[14] = kFrame;
    Regs[15] = draw.cache;
    Harness_Call(ResetNormalShadeCache.addr);
    EXPECT_EQ(Shade(0), ShadeColour(3)) << size;
    EXPECT_EQ(Shade(1), ShadeColour(4)) << size;
    const int words = size >= 6 ? size / 2 : 2;
    for (int n = 2; n < 222; n++) EXPECT_EQ(Shade(n), n < words ? 0x8080 : 0x1111) << "size " << size << " word " << n;
    EXPECT_EQ(AbsW(draw.cache - 6), 0x1111u) << "nothing below the cache (and the return)";
  }
}

TEST_F(Shading, EachNormalIsTestedAgainstTheEyeAndTheLightByTheDefinition) {
  // Entry 1 (normals 2, 3): facing +z from the point of vertex 0; entry 2 (4, 5): the same
  // from vertex 3 (a mirrored point); entry 3 (6, 7): slanted, from x -128.
  const std::vector<Normal> normals = {{0, 0, 0, 127}, {3, 40, -30, 100}, {4, -128, 64, 64}};
  const std::vector<Vertex> entries = {{0, 10, 20, 30}, {0, -50, 7, -9}, {0, -128, 100, 1}};
  struct Case {
    int n, e;
    Eye f;
  } cases[] = {
      {2, 8, {{0, 0, 10000}, 0, {0, 0, -32512}}},  // lit straight on: word 0
      {2, 8, {{0, 0, 10000}, 0, {0, 0, 32512}}},   // lit from behind: 0
      {2, 8, {{0, 0, 7000}, 0, {0, 0, -32512}}},   // the eye behind the point (z 7680)
      {3, 8, {{0, 0, 100}, 0, {12000, 0, -20000}}},
      {4, 8, {{-30, 900, 2000}, 2, {-20000, 10000, -18000}}},
      {5, 8, {{-30, 900, 2000}, 2, {-20000, 10000, -18000}}},
      {6, 8, {{3000, -2000, 500}, 4, {30000, -5000, 6000}}},
      {7, 8, {{3000, -2000, 500}, 4, {30000, -5000, 6000}}},  // x -128 mirrored stays -128
      {4, 0, {{-4, 1, 2}, 3, {-20000, 10000, -18000}}},       // s negative: the point halved
      {6, 13, {{100, -100, 100}, 5, {-30000, 0, -100}}},      // s = 8: the largest shift
      {2, 30, {{0, 0, 1}, 0, {0, 0, -32512}}},                // s above 15: the point 0
  };
  for (const Case& c : cases) {
    Place(normals, entries, c.e);
    SetEye(c.f);
    const Normal& nm = normals[size_t(c.n / 2 - 1)];
    const Vertex& p = entries[size_t(nm.vertex / 2)];
    EXPECT_EQ(Compute(c.n), ShadeRef(c.n, nm, p, c.e, c.f)) << "normal " << c.n << " e " << c.e;
  }
  // The worked values: the eye in front of a face lit straight on gets word 0, from behind 0.
  EXPECT_EQ(ShadeRef(2, normals[0], entries[0], 8, cases[0].f), ShadeColour(0));
  EXPECT_EQ(ShadeRef(2, normals[0], entries[0], 8, cases[1].f), 0);
  EXPECT_EQ(ShadeRef(2, normals[0], entries[0], 8, cases[2].f), 0x8000);
}

TEST_F(Shading, TheBoundariesOfTheLightProductAndOfTheEyeTest) {
  // Normal (64, 64, 0) x 256 from the origin: S = 16384 (lx + ly).
  struct Case {
    int16_t lx, ly;
    uint16_t want;
  } cases[] = {
      {-32768, -32768, ShadeColour(0)},  // S = -2^30 exactly: word 0
      {-1, 0, ShadeColour(7)},           // the least negative S: word 7
      {0, 0, 0},                         // S = 0: no increment
      {-16384, -16384, ShadeColour(4)},  // -2^29: half way
      {32767, 32767, 0},                 // with the light: none
  };
  for (const Case& c : cases) {
    Place({{0, 64, 64, 0}}, {{0, 0, 0, 0}});
    SetEye({{100, 100, 0}, 0, {c.lx, c.ly, 0}});
    EXPECT_EQ(Compute(2), c.want) << c.lx;
  }
  // The eye in the face's plane (the product 0) counts as turned away.
  Place({{0, 0, 0, 127}}, {{0, 0, 0, 0}});
  SetEye({{5, 6, 0}, 0, {0, 0, -32512}});
  EXPECT_EQ(Compute(2), 0x8000);
  SetEye({{5, 6, 1}, 0, {0, 0, -32512}});
  EXPECT_EQ(Compute(2), ShadeColour(0));
}

class Colours : public ModelDraw {
 protected:
  void SetUp() override {
    ModelDraw::SetUp();
    standin::Model m;
    m.entries = {{0, 0, 0, 0}};
    m.normals = {{0, 0, 0, 127}};
    Begin(m);
    SetFW(mEyeInModel + 4, 100);        // normal 2 faces the eye,
    SetFW(mLightInModel + 4, -32512);   // lit straight on: word 0 ... $0000
    SetFW(mBaseColour, 0x0111);
  }
  // The colour opcode of colour K (bits 5 to 15 as the word has them, flags included).
  static int Word(int k) { return (k << 4) | 0x0003; }
};

TEST_F(Colours, TheOpcodesOwnColourWithItsShadeAndFlags) {
  struct Case {
    int k, w0;
    uint16_t shade2, base, cache0;  // the shade word of normal 2, and what is expected
  } cases[] = {
      {0x0246, 2, 0x0123, 0x0369, ShadeColour(3)},                // shaded: K + shade
      {0x0246 | 0x100, 2, 0x0123, 0x0246, ShadeColour(3)},        // unshaded
      {0x0246 | 0x010, 2, 0x0123, 0x0369 + 0x111, ShadeColour(3)},// relative after the mask
      {0x0ECE, 2, 0x0222, uint16_t((0x0ECE + 0x222) & 0xFFF), ShadeColour(3)},  // carries, masked
      {0x0246, 2, 0x8000, 0x0246, ShadeColour(3)},                // turned away: K & $FFF
      {0x0246 | 0x010, 2, 0x8000, 0x0246 + 0x111, ShadeColour(3)},
      {0x0246, 0x82, 0x0123, 0x0111, 0x0369},                     // destination: cache word 0
  };
  for (const Case& c : cases) {
    SetShade(2, c.shade2);
    SetShade(0, ShadeColour(3));
    SetFW(mBaseColour, 0x0111);
    EXPECT_EQ(Run(SelectColourOp, Word(c.k), {uint16_t(c.w0)}), 4u) << "selector 0: no table";
    EXPECT_EQ(uint16_t(FW(mBaseColour)), c.base) << std::hex << c.k;
    EXPECT_EQ(Shade(0), c.cache0) << std::hex << c.k;
  }
  // Bit 0 of K (the opcode number's bit 4) is not colour.
  SetShade(2, 0);
  Run(SelectColourOp, Word(0x0247), {2});
  EXPECT_EQ(FW(mBaseColour), 0x0246);
}

// The colour rule on K (bit 4 relative, bit 8 unshaded) by its definition.
uint16_t FinishRef(uint16_t k, uint16_t shade, uint16_t base) {
  uint16_t c = uint16_t(k & ~0x110);
  if (!(k & 0x100)) c = uint16_t((c + shade) & 0xFFF);
  if (k & 0x010) c = uint16_t(c + base);
  return c;
}

TEST_F(Colours, SelectorsPickAnAlternativeWord) {
  const std::vector<uint16_t> table = {2, 0x1AAA, 0x2BBB, 0xF1C0, 0x0DD0, 0x0EE0, 0x0FF0, 0x0110};
  struct Case {
    int selector, t;
  } cases[] = {
      {0x41, 0},  // a scaled immediate: (1 x 1024) & 7 = 0, the opcode's own colour
      {0x02, 2},  // relative and unshaded: no mask, the high bits kept
      {0x85, 3},  // object word 5 = 11: W3, unshaded
      {0xC2, 4},  // byte-code variable 2 = 4
      {0x07, 7},
      {0x01, 1},
  };
  MemWriteWord(kRecord + 114 + 10, 11);
  SetFW(mVariables + 4, 4);
  for (const Case& c : cases) {
    SetShade(2, 0x0123);
    SetFW(mBaseColour, 0x0111);
    std::vector<uint16_t> ops = table;
    ops[0] = uint16_t(c.selector << 8 | 2);
    EXPECT_EQ(Run(SelectColourOp, Word(0x0246), ops), 18u) << "a table: 16 bytes of operands";
    const uint16_t k = c.t ? table[size_t(c.t)] : 0x0246;
    EXPECT_EQ(uint16_t(FW(mBaseColour)), FinishRef(k, 0x0123, 0x0111)) << std::hex << c.selector;
  }
  EXPECT_EQ(FinishRef(0x2BBB, 0x123, 0x111), 0x2BBC);
  EXPECT_EQ(FinishRef(0xF1C0, 0x123, 0x111), 0xF0C0);
}

TEST_F(Colours, TheShadeWordIsLookedUpAlsoWhenUnshadedButNeverForTheHead) {
  SetShade(2, 0x8080);
  Run(SelectColourOp, Word(0x0246 | 0x100), {2});
  EXPECT_EQ(Shade(2), ShadeColour(0)) << "computed, though not added";
  EXPECT_EQ(FW(mBaseColour), 0x0246);
  // A head word that reads $8080 is taken as it is: ComputeFaceShade would read before the
  // normal table.
  SetShade(0, 0x8080);
  Run(SelectColourOp, Word(0x0246), {0});
  EXPECT_EQ(Shade(0), 0x8080);
  EXPECT_EQ(uint16_t(FW(mBaseColour)), (0x0246 + 0x8080) & 0xFFF);
  // After a stored colour in word 0, normal 0 adds that colour.
  Run(SelectColourOp, Word(0x0200), {0x80 | 2});
  EXPECT_EQ(Shade(0), 0x0200 + ShadeColour(0));
  Run(SelectColourOp, Word(0x0004), {0});
  EXPECT_EQ(uint16_t(FW(mBaseColour)), 0x0004 + 0x0200 + ShadeColour(0));
}

}  // namespace
}  // namespace kt
