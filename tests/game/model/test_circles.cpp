// Circles and spheres: the circle opcode's depth test, its far and near paths against their
// definitions, and ClipCircleToView's culling, colours, kinds by size and light, the two-tone
// sphere's points, the sub-pixel shapes and the entry as a list entry.
#include "model_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

int KindOf(const Sym& handler) { return Kind(handler); }

// The near path of the circle opcode by its definition: the centre (x1, y1) and diameter of the
// projected outline from high words normalised to bit 30. Not drawn when the sphere reaches
// the eye plane, W is 0, q does not fit a word, or the diameter word is negative.
struct Near {
  bool drawn;
  int16_t x, y, d;
  bool negative;  // not drawn for a diameter word below 0
};
Near NearRef(int32_t X, int32_t Y, int32_t Z, uint32_t D) {
  uint32_t r = D >> 1;
  if (Z <= int32_t(r)) return {false, 0, 0, 0, false};
  auto mag = [](int32_t v) { return v < 0 ? 0u - uint32_t(v) : uint32_t(v); };
  uint32_t m = r | mag(X) | mag(Y) | uint32_t(Z);
  int c = 0;
  while (m < 0x40000000u) m <<= 1, c++;
  const uint32_t xs = uint32_t(X) << c, ys = uint32_t(Y) << c, zs = uint32_t(Z) << c, rs = r << c;
  const int16_t xh = int16_t(xs >> 16), yh = int16_t(ys >> 16), zh = int16_t(zs >> 16), rh = int16_t(rs >> 16);
  const uint32_t t = uint32_t(2 * zh * zh - 2 * rh * rh);
  const uint16_t w = uint16_t(t >> 16);
  if (w == 0) return {false, 0, 0, 0, false};
  const uint32_t q = uint32_t(int32_t(zs) >> 8) / w;
  if (q > 0xFFFF) return {false, 0, 0, 0, false};
  const int16_t x1 = int16_t(uint32_t(2 * xh * int16_t(q)) >> 16), y1 = int16_t(uint32_t(2 * yh * int16_t(q)) >> 16);
  const uint32_t d2 = uint32_t(int32_t(rs) >> 5);
  const uint16_t q2 = d2 / w > 0xFFFF ? uint16_t(d2) : uint16_t(d2 / w);
  const uint32_t u = (uint32_t(2 * xh * xh) + uint32_t(2 * yh * yh) + t) >> 1;
  const int16_t h = int16_t(SquareRootRef(u).root >> 1);
  const int16_t d = int16_t(uint32_t(int16_t(q2) * h) >> 16);
  if (d < 0) return {false, 0, 0, d, true};
  return {true, int16_t(x1 + 160), int16_t(84 - y1), d, false};
}

// The quotient word of a signed division, held at $7FFF or -$8000 when it does not fit.
int16_t HeldDiv(int32_t n, int16_t d) {
  const int32_t q = n / d;
  if (q > 0x7FFF || q < -0x8000) return n < 0 ? int16_t(-0x8000) : int16_t(0x7FFF);
  return int16_t(q);
}
int16_t High(int64_t v) { return int16_t(uint32_t(uint64_t(v)) >> 16); }

// The 41 words of the two-tone sphere at (x, y) of diameter d lit by (lx, ly, lz), slots given.
std::vector<int> TwoToneRef(int16_t x, int16_t y, int d, int16_t lx, int16_t ly, int16_t lz, int plain, int shaded) {
  const int16_t r = int16_t(uint16_t(d) >> 1);
  const int16_t l = int16_t(SquareRootRef(uint32_t(lx * lx + ly * ly)).root + 8);
  const int32_t px = int32_t(uint32_t(uint16_t(lx)) << 16 | (lx < 0 ? 0xFFFF : 0));
  const int32_t py = int32_t(uint32_t(uint16_t(-ly)) << 16 | (ly < 0 ? 0xFFFF : 0));
  const int16_t nx = HeldDiv(px >> 1, l), ny = HeldDiv(py >> 1, l);
  const int16_t vx = High(2 * int64_t(nx) * r), vy = High(2 * int64_t(ny) * r);
  const int16_t ax = int16_t(x + vy), ay = int16_t(y - vx), bx = int16_t(x - vy), by = int16_t(y + vx);
  const int16_t kx = High(4 * int64_t(vx) * -21846), ky = High(4 * int64_t(vy) * -21846);
  const int16_t tx = High(2 * int64_t(kx) * int16_t(-lz)), ty = High(2 * int64_t(ky) * int16_t(-lz));
  auto p = [](int a, int b) { return std::vector<int>{int16_t(a), int16_t(b)}; };
  std::vector<int> w = {KindOf(PolygonNodeHandler), KindOf(BezierEdgeCommandHandler)};
  auto add = [&](std::vector<int> v) { w.insert(w.end(), v.begin(), v.end()); };
  add(p(ax, ay)), add(p(ax - kx, ay - ky)), add(p(bx - kx, by - ky)), add(p(bx, by));
  w.push_back(KindOf(BezierEdgeCommandHandler));
  add(p(bx, by)), add(p(bx + tx, by + ty)), add(p(ax + tx, ay + ty)), add(p(ax, ay));
  w.push_back(KindOf(FillRestartCommandHandler)), w.push_back(plain), w.push_back(KindOf(BezierEdgeCommandHandler));
  add(p(ax, ay)), add(p(ax + kx, ay + ky)), add(p(bx + kx, by + ky)), add(p(bx, by));
  w.push_back(KindOf(BezierEdgeCommandHandler));
  add(p(bx, by)), add(p(bx + tx, by + ty)), add(p(ax + tx, ay + ty)), add(p(ax, ay));
  w.push_back(KindOf(FillEndCommandHandler)), w.push_back(shaded);
  return w;
}

class Spheres : public ModelDraw {
 protected:
  // One vertex at the origin, the model placed at `origin`, scale e.
  void Place(std::array<int32_t, 3> origin = {0, 0, 4096}, int e = 7) {
    standin::Model m;
    m.entries = {{0, 0, 0, 0}};
    m.scale = e;
    Begin(m, kIdentityQ15, origin);
    SetLightView({0, 0, 0});
  }
  void SetLightView(std::array<int, 3> l) {
    for (int i = 0; i < 3; i++) SetFW(mLightView + 2 * i, l[size_t(i)]);
  }
  // ClipCircleToView with the centre (x, y), diameter d, colour field c, circle flags, the
  // key from record 0. Returns the kind word's address of what it wrote, or 0.
  uint32_t Clip(int x, int y, int d, int c, int flags = 0) {
    SetFW(mCircleFlags, flags);
    const uint32_t before = Alloc();
    Regs[0] = uint32_t(x), Regs[1] = uint32_t(y), Regs[2] = uint32_t(d), Regs[6] = uint32_t(c);
    Regs[8] = RecAddr(0);
    Call6(ClipCircleToView);
    EXPECT_EQ(Regs[12], draw.a4) << "keeps a4";
    return Alloc() == before ? 0 : before + 12;
  }
  // The circle opcode: size S (an immediate), centre vertex 0, flag byte.
  uint32_t Circle(int field, int s, int flags = 0) {
    const uint32_t before = Alloc();
    const uint16_t size = uint16_t((s & 0xFF) << 8 | (s >> 8 & 0x7F));
    EXPECT_EQ(Run(CircleOpcode, field << 4 | 0x000E, {size, uint16_t(flags)}), 6u);
    return Alloc() == before ? 0 : before + 12;
  }
  void Key(uint32_t kind) const {
    const Rec32 r = Record(0);
    EXPECT_EQ(AbsL(kind - 12), DepthKeyRef(r.view, FW(mUnitExponent))) << "keyed by the centre";
  }
};

TEST_F(Spheres, TheCentreMustLie64Deep) {
  for (auto [z, drawn] : {std::pair{63, false}, {64, true}, {-100, false}}) {
    Place({0, 0, z});
    SetFL(mCircleDiameter, 0x1234);
    EXPECT_EQ(Circle(0x100 | 0x246, 0) != 0, drawn) << z;
    EXPECT_EQ(FL(mCircleDiameter), drawn ? 0 : 0x1234) << "circleDiameter only once it is deep enough";
    if (drawn) EXPECT_EQ(FW(mCircleFlags), 0x0000);
  }
}

TEST_F(Spheres, FarSpheresTakeOneDivision) {
  // D = S x 2^(e - 7); far while D is below Z / 8. Z / 8 = D exactly is near.
  struct Case {
    int s, e;
    int32_t z;
  } cases[] = {{1000, 7, 8008}, {1000, 7, 8000}, {1000, 7, 7999}, {255, 9, 100000}, {3000, 3, 70000},
               {32767, 7, 400000}, {100, 12, 0x7FFFFF}};
  for (const Case& c : cases) {
    Place({0, 0, c.z}, c.e);
    uint32_t d = c.e >= 7 ? uint32_t(c.s) << (c.e - 7) : uint32_t(c.s) >> (7 - c.e);
    const uint32_t kind = Circle(0x100 | 0x246, c.s);
    ASSERT_NE(kind, 0u) << c.s;
    EXPECT_EQ(uint32_t(FL(mCircleDiameter)), d);
    if (uint32_t(c.z) >> 3 <= d) continue;  // the near path: below
    int32_t z = c.z;
    while (z >= 0x8000) d >>= 1, z >>= 1;
    const int want = int(int32_t(d << 8) / z);
    EXPECT_LT(want, 32);
    const bool star = want >= 1 && want <= 9;
    EXPECT_EQ(Word(kind), star ? KindOf(StarNodeHandler) : KindOf(DiscNodeHandler)) << c.s << " at " << c.z;
    EXPECT_EQ(ReadWords(kind + 4, 3), (std::vector<int>{159, 83, want})) << c.s << " at " << c.z;
    Key(kind);
  }
}

TEST_F(Spheres, NearSpheresTakeTheOutlinesCentreAndWidth) {
  struct Case {
    int32_t x, y, z;
    int s, e;
  } cases[] = {
      {0, 0, 8000, 1000, 7},         // straight ahead, z / 8 = D: near
      {0, 0, 3000, 4000, 7},         // large on the screen
      {1500, -700, 5000, 3000, 7},
      {-40000, 20000, 90000, 3000, 10},
      {0, 0, 2001, 4000, 7},         // r = 2000: just in front of the eye plane
      {0, 0, 2000, 4000, 7},         // reaching the eye plane: nothing
      {100, 0, 64, 32767, 0},
  };
  for (const Case& c : cases) {
    Place({c.x, c.y, c.z}, c.e);
    const uint32_t d = uint32_t(c.s) << (c.e - 7 > 0 ? c.e - 7 : 0) >> (c.e < 7 ? 7 - c.e : 0);
    const Near want = NearRef(c.x, c.y, c.z, d);
    const uint32_t kind = Circle(0x100 | 0x246, c.s);  // flat: a disc or a star, no sphere
    ASSERT_EQ(kind != 0, want.drawn) << c.x << "," << c.y << "," << c.z;
    if (!want.drawn) continue;
    const bool star = want.d >= 1 && want.d <= 9;
    EXPECT_EQ(Word(kind), star ? KindOf(StarNodeHandler) : KindOf(DiscNodeHandler)) << c.z;
    EXPECT_EQ(ReadWords(kind + 4, 3), (std::vector<int>{want.x - 1, want.y - 1, want.d})) << c.z;
    EXPECT_EQ(FW(mCircleFlags), 0);
  }
  // Straight ahead the diameter is 512 r / sqrt(z^2 - r^2) to the rounding of the high words.
  const Near ahead = NearRef(0, 0, 3000, 4000);
  EXPECT_EQ(ahead.x, 160);
  EXPECT_EQ(ahead.y, 84);
  EXPECT_NEAR(ahead.d, 512.0 * 2000 / std::sqrt(3000.0 * 3000 - 2000.0 * 2000), 4);
}

TEST_F(Spheres, ANearSphereBeyondTheWordRangeDrawsNothing) {
  // The eye close to the surface of a large sphere (D 200,000: S 25,000 at e = 10): the second
  // division overflows and leaves a diameter word below 0, which would index the star tables
  // from before their start.
  int found = 0;
  for (int32_t z = 100001; z < 140000 && found < 3; z++) {
    if (!NearRef(30000, 0, z, 200000).negative) continue;
    Place({30000, 0, z}, 10);
    EXPECT_EQ(Circle(0x100 | 0x246, 25000), 0u) << z;
    found++;
  }
  EXPECT_GT(found, 0) << "such spheres exist";
}

TEST_F(Spheres, CullingKeepsWhatReachesTheView) {
  Place();
  PutView(0, {0, 0, 1000});
  struct Case {
    int x, y, d;
    bool drawn;
  } cases[] = {
      {330, 84, 22, true}, {331, 84, 22, false}, {-11, 84, 22, true}, {-12, 84, 22, false},
      {160, -11, 22, false}, {160, -10, 22, true}, {160, 178, 22, true}, {160, 179, 22, false},
      {319, 167, 22, true}, {-32768, 84, 22, false},
  };
  for (const Case& c : cases) {
    const uint32_t kind = Clip(c.x, c.y, c.d, 0x100 | 0x246);
    EXPECT_EQ(kind != 0, c.drawn) << c.x << "," << c.y;
    if (kind) {
      EXPECT_EQ(Word(kind), KindOf(DiscNodeHandler));
      EXPECT_EQ(Word(kind + 4), c.x - 1);
      EXPECT_EQ(Word(kind + 6), c.y - 1);
    }
  }
}

TEST_F(Spheres, TheKindByDiameterAndLight) {
  Place();
  PutView(0, {0, 0, 1000});
  const int c = 0x0246;
  SetFW(mShade, 0x0111);  // shadeColours 0 of this frame; word 3 is $0303
  struct Case {
    int d, lz;
    int kind;  // 0 disc, 1 star, 2 sphere
    bool shaded;
  } cases[] = {
      {8, 0, 1, true},      {8, -28673, 1, false}, {8, -28672, 1, true},   {8, 32767, 1, true},
      {9, 0, 2, false},     {9, -32000, 2, false}, {9, 32000, 2, false},  {9, -32001, 1, false},
      {9, 32001, 1, true},  {10, 32001, 0, true},  {10, -32001, 0, false}, {10, 5, 2, false},
      {1, 0, 1, true},      {200, 100, 2, false},
  };
  for (const Case& k : cases) {
    NewFrame();
    SetLightView({0, 0, k.lz});
    SetFW(mPrimitiveColour, 0x7777);
    const uint32_t kind = Clip(100, 80, k.d, c);
    ASSERT_NE(kind, 0u);
    const int want = k.kind == 0 ? KindOf(DiscNodeHandler) : k.kind == 1 ? KindOf(StarNodeHandler) : KindOf(PolygonNodeHandler);
    EXPECT_EQ(Word(kind), want) << "d " << k.d << " lz " << k.lz;
    EXPECT_EQ(uint16_t(FW(mPrimitiveColour)), c) << "the plain colour kept";
    if (k.kind == 2) {
      EXPECT_EQ(SlotColour(Word(kind + 40)), c);
      EXPECT_EQ(SlotColour(Word(kind + 80)), c + 0x0303) << "the shaded half: + shadeColours 3";
      EXPECT_EQ(Alloc(), kind + 82);
    } else {
      EXPECT_EQ(SlotColour(Word(kind + 2)), k.shaded ? c + 0x0111 : c) << "d " << k.d << " lz " << k.lz;
      EXPECT_EQ(Word(kind + 4), 99);
      EXPECT_EQ(Word(kind + (k.kind ? 8 : 8)), k.d) << "the size index or diameter";
    }
    Key(kind);
  }
}

TEST_F(Spheres, TheFlatFlagAndTheRelativeFlag) {
  Place();
  PutView(0, {0, 0, 1000});
  SetLightView({0, 0, 0});
  SetFW(mShade, 0x0111);
  SetFW(mPrimitiveColour, 0x7777);
  const uint32_t flat = Clip(100, 80, 20, 0x0100 | 0x0247);
  EXPECT_EQ(Word(flat), KindOf(DiscNodeHandler)) << "never a sphere";
  EXPECT_EQ(SlotColour(Word(flat + 2)), 0x0246) << "bits 0 and 8 dropped, no shade";
  EXPECT_EQ(uint16_t(FW(mPrimitiveColour)), 0x7777u) << "primitiveColour not written";
  SetFW(mBaseColour, 0x0222);
  const uint32_t rel = Clip(100, 80, 20, 0x0100 | 0x0256);
  EXPECT_EQ(SlotColour(Word(rel + 2)), 0x0246 + 0x0222) << "bit 4: the base colour added";
}

TEST_F(Spheres, SmallCirclesHaloesAndShapes) {
  Place();
  PutView(0, {0, 0, 1000});
  for (auto [c, halo] : {std::pair{0x0EEE, 0x0999}, {0x0000, 0x0222}, {0x0332, 0x0333}, {0x0E0E, 0x0929}}) {
    NewFrame();
    const uint32_t star = Clip(50, 60, 5, 0x0100 | c);
    ASSERT_NE(star, 0u);
    EXPECT_EQ(Word(star), KindOf(StarNodeHandler));
    EXPECT_EQ(ReadWords(star + 4, 3), (std::vector<int>{49, 59, 5}));
    EXPECT_EQ(SlotColour(Word(star + 10)), halo) << std::hex << c;
  }
  const uint32_t shape = Clip(50, 60, 5, 0x0100 | 0x0EEE, 0x80);
  EXPECT_EQ(Word(shape), KindOf(ShapeNodeHandler));
  EXPECT_EQ(ReadWords(shape + 4, 3), (std::vector<int>{48, 58, 5})) << "a shape one pixel further";
  // On the edges: a star at x 0 (x - 1 off the view) is dropped, a disc there drawn at -1.
  EXPECT_EQ(Clip(0, 60, 5, 0x100), 0u);
  EXPECT_EQ(Clip(60, 0, 5, 0x100), 0u);
  EXPECT_NE(Clip(320, 60, 5, 0x100), 0u) << "at 319";
  EXPECT_EQ(Clip(321, 60, 5, 0x100), 0u);
  EXPECT_NE(Clip(319, 167, 5, 0x100), 0u);
  const uint32_t disc = Clip(0, 60, 12, 0x100);
  EXPECT_EQ(Word(disc + 4), -1);
}

TEST_F(Spheres, DiameterZeroIsADotOrASubPixelShape) {
  // q = 65536 D / viewZ (D and viewZ >> 8 halved below $8000), the shape of entry q >> 3.
  struct Case {
    int32_t z, d;
    int index;  // -1: the disc of diameter 0
  } cases[] = {
      {100000, 0, -1},           // q = 0
      {100000, 100, 65536 * 100 / 100000 >> 3},
      {256000, 500, 256 * 500 / 1000 >> 3},
      {256000, 1000, 31},        // q = 256: one past the table, its last entry
      {1 << 24, 2000, (2000 >> 1) * 256 / 32768 >> 3},
      {255, 0, -1},              // viewZ below 256 with D = 0: the dot
      {255, 1, 31},              // and with D: the largest, no division by zero
      {1000, 1 << 20, 31},       // q far beyond the table: its last entry
      {70000, 60000, 31},        // a quotient that does not fit: the largest
  };
  for (const Case& c : cases) {
    Place();
    PutView(0, {0, 0, c.z});
    SetFL(mCircleDiameter, c.d);
    const uint32_t plain = Clip(100, 50, 0, 0x100 | 0x0246, 0x00);
    EXPECT_EQ(Word(plain), KindOf(DiscNodeHandler)) << "bit 7 clear: the dot";
    EXPECT_EQ(ReadWords(plain + 4, 3), (std::vector<int>{99, 49, 0}));
    const uint32_t sub = Clip(100, 50, 0, 0x100 | 0x0246, 0x80);
    if (c.index < 0) {
      EXPECT_EQ(Word(sub), KindOf(DiscNodeHandler)) << c.z;
      EXPECT_EQ(ReadWords(sub + 4, 3), (std::vector<int>{99, 49, 0}));
    } else {
      ASSERT_LT(c.index, 32);
      EXPECT_EQ(Word(sub), KindOf(ShapeNodeHandler)) << c.z << " " << c.d;
      EXPECT_EQ(ReadWords(sub + 4, 3),
                (std::vector<int>{98, 48, int8_t(MemReadByte(SubPixelSizeTable.addr + uint32_t(c.index)))}))
          << c.z << " " << c.d;
    }
  }
}

TEST_F(Spheres, TheTwoToneSphereByItsDefinition) {
  Place();
  PutView(0, {0, 0, 1000});
  SetFW(mShade + 6, 0x0123);
  struct Case {
    int x, y, d;
    int16_t lx, ly, lz;
  } cases[] = {
      {160, 84, 40, 32512, 0, 0},        // from the left
      {100, 60, 60, -20000, 15000, 12000},
      {10, 150, 300, 0, -32512, -3000},
      {200, 20, 9, 1, 0, 0},
      {150, 90, 100, 0, 0, 0},           // light along z: all points at the centre
      {80, 80, 50, 32767, 32767, 0},     // longer than the bound across the view: held
      {150, 90, 120, -32760, 0, 31000},
  };
  for (const Case& c : cases) {
    NewFrame();
    SetLightView({c.lx, c.ly, c.lz});
    const uint32_t kind = Clip(c.x, c.y, c.d, 0x0246);
    ASSERT_NE(kind, 0u);
    const std::vector<int> want = TwoToneRef(int16_t(c.x), int16_t(c.y), c.d, c.lx, c.ly, c.lz, Word(kind + 40), Word(kind + 80));
    EXPECT_EQ(ReadWords(kind, 41), want) << c.x << "," << c.y << " d " << c.d;
    EXPECT_EQ(SlotColour(Word(kind + 40)), 0x0246);
    EXPECT_EQ(SlotColour(Word(kind + 80)), 0x0246 + 0x0123);
  }
  // From the left: A straight above the centre and B below at nearly the radius, the first
  // half (plain) bulging right, the second left, the terminator straight.
  ResetTree();
  SetLightView({32512, 0, 0});
  const uint32_t k = Clip(160, 84, 40, 0x0246);
  const std::vector<int> w = ReadWords(k, 41);
  EXPECT_EQ(w[2], 160);
  EXPECT_NEAR(w[3], 84 - 20, 1) << "A above";
  EXPECT_EQ(w[8], 160);
  EXPECT_NEAR(w[9], 84 + 20, 1) << "B below";
  EXPECT_GT(w[4], 160 + 20) << "the plain half's handles to the right";
  EXPECT_LT(w[24], 160 - 20) << "the shaded half's to the left";
  EXPECT_EQ(w[13], w[11]) << "the terminator: t = 0";
  EXPECT_EQ(w[15], w[17]);
}

TEST_F(Spheres, InAnOpenListTheEntriesHaveNoKey) {
  Place();
  PutView(0, {0, 0, 1000});
  for (bool list : {false, true}) {
    for (auto [d, lz, bytes] : {std::tuple{20, 0, 82}, {5, 0, 12}, {20, 32767, 10}}) {
      MemWriteWord(openListCode.addr, list ? 7 : 0);
      SetLightView({0, 0, lz});
      const uint32_t before = Alloc();
      Regs[0] = 100, Regs[1] = 80, Regs[2] = uint32_t(d), Regs[6] = 0x0246, Regs[8] = RecAddr(0);
      SetFW(mCircleFlags, 0);
      Call6(ClipCircleToView);
      EXPECT_EQ(Alloc() - before, uint32_t(list ? bytes : bytes + 12)) << "d " << d << (list ? " in a list" : "");
    }
  }
  MemWriteWord(openListCode.addr, 0);
}

}  // namespace
}  // namespace kt
