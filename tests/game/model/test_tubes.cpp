// Tubes: the stepper that cuts a curve and finishes it later, the table of the terminator's
// place on a half outline, and the tube's node, flat or cut at the terminator, with its caps,
// worked here from the definitions (the end circles taken from the circle routine the tube is
// built on, the halves stepped by the forward-difference model of the poly tests).
#include <cmath>

#include "model_fixture.h"
#include "tools/modelc/arc_fraction.h"
#include "tools/modelc/opcodes.h"

namespace kt {
namespace {

using namespace zt3_sym;
using pt::Pt;

constexpr uint32_t kArea = 0x90000;  // a stepping area or a circle's area, in tests

// ---- StepCurveEdge.

class Stepper : public ModelDraw {
 protected:
  void SetUp() override {
    ModelDraw::SetUp();
    standin::Model m;
    m.entries.assign(2, Vertex{0, 0, 0, 0});
    Begin(m);
  }
  // The area of the curve from the model of the set-up, its counter at N - 1.
  pt::BezierRef Area(const int (&x)[4], const int (&y)[4]) {
    const pt::BezierRef b = pt::RefBezier(x, y);
    MemWriteLong(kArea + 12, b.d2[0]), MemWriteLong(kArea + 16, b.d2[1]);
    MemWriteLong(kArea + 20, b.p[0]), MemWriteLong(kArea + 24, b.p[1]);
    MemWriteLong(kArea + 28, b.d1[0]), MemWriteLong(kArea + 32, b.d1[1]);
    MemWriteLong(kArea + 36, b.d3[0]), MemWriteLong(kArea + 40, b.d3[1]);
    MemWriteWord(kArea + 44, b.steps - 1);
    return b;
  }
  // One call with cut count c writing at `at`; returns the points written.
  std::vector<Pt> Step(int c, uint32_t at) {
    Regs[10] = at;
    Regs[13] = uint32_t(c);
    Regs[15] = kArea;
    Harness_Call(StepCurveEdge.addr);
    EXPECT_EQ(Regs[15], kArea);
    std::vector<Pt> pts;
    for (uint32_t a = at; a < Regs[10]; a += 6) {
      EXPECT_EQ(Word(a), Kind(EdgeToCommandHandler));
      pts.push_back({Word(a + 2), Word(a + 4)});
    }
    return pts;
  }
  // The registers after a call stored back into the area (d0 at +12 ... d7 at +40).
  void StoreBack() {
    for (uint32_t i = 0; i < 8; i++) MemWriteLong(kArea + 12 + 4 * i, int(Regs[i]));
  }
};

TEST_F(Stepper, TheFourCasesOfACutCurve) {
  // N = 4 (a small curve), c = 0: four points in one call, none in a second.
  const int sx[4] = {100, 101, 102, 101}, sy[4] = {50, 51, 50, 49};
  pt::BezierRef b = Area(sx, sy);
  ASSERT_EQ(b.steps, 4);
  std::vector<Pt> all = pt::RefBezierPoints(sx, sy);
  std::vector<Pt> got = Step(0, 0xA0000);
  EXPECT_EQ(got, std::vector<Pt>(all.begin() + 1, all.end()));
  EXPECT_EQ(Word(kArea + 44), -1);
  // A counter of -1 takes no step and changes no register.
  for (int i = 0; i < 8; i++) Regs[i] = 0x1111 * uint32_t(i + 1);
  EXPECT_TRUE(Step(0, 0xA0000).empty());
  for (int i = 0; i < 8; i++) EXPECT_EQ(Regs[i], 0x1111 * uint32_t(i + 1)) << "d" << i;
  EXPECT_EQ(Regs[10], 0xA0000u);
  // N = 16, c = 5: 11 points, the counter at 4; then the 5 others, the same as a walk uncut.
  const int lx[4] = {20, 60, 180, 240}, ly[4] = {150, 20, 30, 140};
  b = Area(lx, ly);
  ASSERT_EQ(b.steps, 16);
  all = pt::RefBezierPoints(lx, ly);
  const std::vector<Pt> first = Step(5, 0xA0000);
  EXPECT_EQ(first.size(), 11u);
  EXPECT_EQ(Word(kArea + 44), 4);
  StoreBack();
  const std::vector<Pt> rest = Step(0, 0xA1000);
  std::vector<Pt> both = first;
  both.insert(both.end(), rest.begin(), rest.end());
  EXPECT_EQ(both, std::vector<Pt>(all.begin() + 1, all.end())) << "point for point";
  EXPECT_EQ(Word(kArea + 44), -1);
  EXPECT_EQ(int32_t(Regs[2]) >> 16, all.back().x) << "d2, d3: the current point";
  // c = N - 1: one point.
  Area(lx, ly);
  EXPECT_EQ(Step(15, 0xA0000).size(), 1u);
  EXPECT_EQ(Word(kArea + 44), 14);
}

// ---- ArcFractionTable.

TEST(ArcFraction, TheTableIsItsDefinition) {
  Harness_Reset();
  ASSERT_TRUE(Harness_Load(ZT3_IMAGE));
  const auto w = modeldef::ArcFractionWords();
  for (int j = 0; j < modeldef::kArcFractionWords; j++)
    EXPECT_EQ(AbsW(ArcFractionTable.addr + 2 * uint32_t(j)), w[size_t(j)]) << j;
  // The definition itself: the cubic half reaches the bucket's angle at the word's t; its
  // ends and middle where a half circle has them; later buckets (smaller cosines, larger
  // angles) further along.
  for (int j = 0; j < 128; j++) {
    const int q = 512 * j + 256 - (j >= 64 ? 65536 : 0);
    const double phi = std::acos(q / 32768.0), t = w[size_t(j)] / 32768.0;
    EXPECT_NEAR(modeldef::ArcAngleAt(t), phi, 2e-4) << j;
  }
  EXPECT_LT(w[63], 1200) << "cos near 1: near the start";
  EXPECT_GT(w[64], 31500) << "cos near -1: near the end";
  EXPECT_NEAR(w[0], 16384, 300) << "cos 0: the middle";
  for (int j = 1; j < 64; j++) EXPECT_LT(w[size_t(j)], w[size_t(j - 1)]) << j;
  for (int j = 65; j < 128; j++) EXPECT_LT(w[size_t(j)], w[size_t(j - 1)]) << j;
}

// ---- The tube.

int16_t Hi2(int32_t sum) { return int16_t(uint32_t(2 * int64_t(sum)) >> 16); }

struct Circle {
  Pt pts[8];        // near half A, A + k, B + k, B; far half A, A - k, B - k, B
  int16_t r1[3];    // the radius vector
  int16_t R;        // as passed
  bool ok;
};

struct TubeCase {
  View v1, v2;
  int r1, r2;              // radius bytes
  int16_t nv[3];           // the axis in view axes
  int16_t light[3];        // viewLightDirection
  int field;               // the side's colour field (bit 8 flat, bit 4 relative)
  bool cap1 = false, cap2 = false;
  int capNormal2 = 6;
  int capColour1 = 0, capColour2 = 0;
  bool shortForm = false;
};

class Tubes : public ModelDraw {
 protected:
  void SetUp() override {
    ModelDraw::SetUp();
    standin::Model m;
    m.entries.assign(3, Vertex{0, 0, 0, 0});
    // Normal 2: the axis along x; 4 and 6 the caps' facing normals.
    m.normals = {{0, 127, 0, 0}, {0, 0, 0, -127}, {0, 0, 0, 127}};
    m.scale = 4;
    Begin(m);
    SetFW(mBaseColour, 0x0111);
  }
  // The circle routine the tube is built on, run apart with the same inputs.
  Circle CircleOf(const View& c, const int16_t nv[3], int R) {
    Regs[0] = uint32_t(c.x), Regs[1] = uint32_t(c.y), Regs[2] = uint32_t(c.z);
    Regs[3] = uint32_t(nv[0]), Regs[4] = uint32_t(nv[1]), Regs[5] = uint32_t(nv[2]);
    Regs[6] = uint32_t(R);
    Regs[15] = kArea;
    Harness_Call(ProjectCircleOutlineFromNormal.addr);
    Circle k{};
    k.ok = Regs[0] != 0;
    for (int i = 0; i < 8; i++) k.pts[i] = {Word(kArea + 72 + 4 * uint32_t(i)), Word(kArea + 74 + 4 * uint32_t(i))};
    for (int i = 0; i < 3; i++) k.r1[i] = Word(kArea + 20 + 2 * uint32_t(i));
    k.R = int16_t(R);
    return k;
  }
  // The slot a colour has taken this frame (or would take next).
  static int SlotOf(int colour) {
    const int t = MemReadByte(ColourSlotTable.addr + uint32_t(colour & 0xFFF)) & 0xFF;
    return colour & 0xFFF ? t : 0;
  }
  // The node by the definition; `cut` reports the cut counts (c1, c2), -1 when flat.
  std::vector<int> TubeRef(const TubeCase& t, const Circle& a, const Circle& b, int* cuts = nullptr) {
    std::vector<int> w = {Kind(PolygonNodeHandler)};
    auto put = [&](int cmd, std::initializer_list<Pt> pts) {
      w.push_back(cmd);
      for (Pt p : pts) w.push_back(p.x), w.push_back(p.y);
    };
    int cs = t.field & 0x0EFE;
    if (cs & 0x10) cs = (cs & ~0x10) + FW(mBaseColour);
    bool flat = t.field & 0x100;
    const int16_t *n = t.nv, *L = t.light;
    const int16_t ux = Hi2(n[1] * L[2] - n[2] * L[1]), uy = Hi2(n[2] * L[0] - n[0] * L[2]),
                  uz = Hi2(n[0] * L[1] - n[1] * L[0]);
    const int len = SquareRootRef(uint32_t(ux * ux + uy * uy + uz * uz)).root;
    if (int16_t(len) < 0x1000) flat = true;
    const int d = int16_t(uint16_t(((uint32_t(uint16_t(a.R)) * uint32_t(len) * 2) >> 16) + 3));
    if (d <= 0) flat = true;
    if (cuts) cuts[0] = cuts[1] = -1;
    std::vector<int> fills;
    if (flat) {
      put(Kind(BezierEdgeCommandHandler), {a.pts[0], a.pts[1], a.pts[2], a.pts[3]});
      put(Kind(EdgeToCommandHandler), {b.pts[3]});
      put(Kind(BezierEdgeCommandHandler), {b.pts[0], b.pts[1], b.pts[2], b.pts[3]});
      put(Kind(EdgeCommandHandler), {a.pts[0], b.pts[0]});
      fills.push_back(cs);
    } else {
      const int i = (len >> 12) ^ 7;
      int side = cs, lit = cs + int(AbsW(kFrame - 104 + 2 * uint32_t(i)));
      const int32_t dot = ux * a.r1[0] + uy * a.r1[1] + uz * a.r1[2];
      int32_t q = dot / d;
      q = q > 32767 ? 32767 : q < -32768 ? -32768 : q;
      int f = 2 * modeldef::ArcFractionWords()[uint16_t(q) >> 9];
      if (2 * (L[0] * a.r1[0] + L[1] * a.r1[1] + L[2] * a.r1[2]) < 0) f = (65536 - f) & 0xFFFF, std::swap(side, lit);
      const int ax[4] = {a.pts[0].x, a.pts[1].x, a.pts[2].x, a.pts[3].x}, ay[4] = {a.pts[0].y, a.pts[1].y, a.pts[2].y, a.pts[3].y};
      const int bx[4] = {b.pts[0].x, b.pts[1].x, b.pts[2].x, b.pts[3].x}, by[4] = {b.pts[0].y, b.pts[1].y, b.pts[2].y, b.pts[3].y};
      const std::vector<Pt> p1 = pt::RefBezierPoints(ax, ay), p2 = pt::RefBezierPoints(bx, by);
      const int n1 = int(p1.size()) - 1, n2 = int(p2.size()) - 1;
      const int c1 = f >> (16 - int(std::log2(n1))), c2 = f >> (16 - int(std::log2(n2)));
      if (cuts) cuts[0] = c1, cuts[1] = c2;
      put(Kind(EdgeCommandHandler), {a.pts[0], b.pts[0]});
      for (int s = 1; s <= n2 - c2; s++) put(Kind(EdgeToCommandHandler), {p2[size_t(s)]});
      put(Kind(MoveToCommandHandler), {a.pts[0]});
      for (int s = 1; s <= n1 - c1; s++) put(Kind(EdgeToCommandHandler), {p1[size_t(s)]});
      const Pt s2 = p2[size_t(n2 - c2)], s1 = p1[size_t(n1 - c1)];
      put(Kind(EdgeToCommandHandler), {s2});
      w.push_back(Kind(FillRestartCommandHandler)), w.push_back(-1);  // the slot, filled in below
      fills.push_back(side);
      put(Kind(EdgeCommandHandler), {s2, s1});
      for (int s = n1 - c1 + 1; s <= n1; s++) put(Kind(EdgeToCommandHandler), {p1[size_t(s)]});
      put(Kind(EdgeToCommandHandler), {b.pts[3]});
      put(Kind(MoveToCommandHandler), {s2});
      for (int s = n2 - c2 + 1; s <= n2; s++) put(Kind(EdgeToCommandHandler), {p2[size_t(s)]});
      fills.push_back(lit);
    }
    w.push_back(Kind(FillEndCommandHandler)), w.push_back(-1);
    auto cap = [&](bool on, int normal, int colour, const Circle& c) {
      if (!on) return;
      const int16_t shade = int16_t(Shade(normal));
      if (shade < 0) return;
      int k = colour & ~0x110;
      if (!(colour & 0x100)) k = (k + shade) & 0xFFF;
      if (colour & 0x10) k += FW(mBaseColour);
      w[w.size() - 2] = Kind(FillRestartCommandHandler);
      put(Kind(BezierEdgeCommandHandler), {c.pts[0], c.pts[1], c.pts[2], c.pts[3]});
      put(Kind(BezierEdgeCommandHandler), {c.pts[4], c.pts[5], c.pts[6], c.pts[7]});
      w.push_back(Kind(FillEndCommandHandler)), w.push_back(-1);
      fills.push_back(k);
    };
    cap(t.cap1, 2, t.capColour1, a);
    cap(t.cap2, t.capNormal2, t.capColour2, b);
    // The slots in the order the node asks for them.
    size_t k = 0;
    for (size_t i = 0; i < w.size(); i++)
      if (w[i] == -1) w[i] = SlotOf(fills[k++]);
    return w;
  }
  // The tube run with its operands; returns the kind word's address (0: nothing placed).
  uint32_t Tube(const TubeCase& t) {
    PutView(0, {t.v1.x, t.v1.y, t.v1.z});
    PutView(1, {t.v2.x, t.v2.y, t.v2.z});
    for (int i = 0; i < 3; i++) SetFW(mLightView + 2 * i, t.light[i]);
    const uint16_t w0 = uint16_t(1 << 8 | 0), w1 = uint16_t(t.r1 << 8 | (t.cap1 ? 0x80 : 0) | 2),
                   w2 = uint16_t(t.r2 << 8 | (t.cap2 ? 0x80 : 0) | t.capNormal2);
    const uint32_t before = Alloc();
    if (t.shortForm)
      EXPECT_EQ(Run(DrawTubeShortOp, t.field << 4 | modeldef::Number(modeldef::Opcode::TubeShort), {w0, w1, w2}), 8u);
    else
      EXPECT_EQ(Run(DrawTubeOp, t.field << 4 | modeldef::Number(modeldef::Opcode::Tube),
                    {w0, w1, w2, uint16_t(t.capColour1), uint16_t(t.capColour2)}),
                12u);
    return Alloc() == before ? 0 : before + (AbsW(openListCode.addr) ? 0 : 12);
  }
  // The tube's node against the definition.
  void Check(const TubeCase& t, const char* what, int* cuts = nullptr) {
    NewFrame();
    const uint32_t k = Tube(t);
    ASSERT_NE(k, 0u) << what;
    const Circle a = CircleOf(t.v1, t.nv, t.r1 << 4), b = CircleOf(t.v2, t.nv, t.r2 << 4);
    ASSERT_TRUE(a.ok && b.ok) << what;
    EXPECT_EQ(ReadWords(k, int(Alloc() - k) / 2), TubeRef(t, a, b, cuts)) << what;
  }
};

// The axis along view x (normal 2 through the identity), the circles across it; the eye
// sees the tube from the side.
const int16_t kAxisX[3] = {int16_t(0x7F00 * 0x7FFF >> 15), 0, 0};
TubeCase SideOn(std::array<int16_t, 3> light) {
  TubeCase t{{-1500, 100, 4000}, {1500, -100, 4200}, 40, 30, {kAxisX[0], 0, 0}, {light[0], light[1], light[2]}, 0x0468};
  return t;
}

TEST_F(Tubes, TheFlatSideByBit12AndByALightAlongTheAxis) {
  TubeCase t = SideOn({0, 19000, 26000});
  t.field = 0x0568;  // bit 8 of the field: the flat side
  Check(t, "bit 12");
  t.field = 0x0478;  // relative
  t.light[0] = 32500, t.light[1] = 900, t.light[2] = 300;
  Check(t, "the light nearly along the axis, relative colour");
  EXPECT_EQ(Word(Alloc() - 2), SlotOf(0x0468 + 0x0111));
}

TEST_F(Tubes, TheSideCutAtTheTerminator) {
  int cuts[2];
  Check(SideOn({0, -22000, 23900}), "light from above and behind", cuts);
  EXPECT_GE(cuts[0], 0);
  Check(SideOn({0, 22000, 23900}), "light from below: the other end", cuts);
  // A relative side whose lit colour passes 12 bits: its slot is that of the low 12 bits.
  TubeCase bright = SideOn({0, -22000, 23900});
  bright.field = 0x0EF0;
  Check(bright, "relative and lit past $FFF", cuts);
  // The extremes: search the lights across the axis for a cut of 0 and for the largest.
  bool zero = false, largest = false;
  for (int deg = 0; deg < 360 && !(zero && largest); deg += 3) {
    const double a = deg * M_PI / 180;
    TubeCase t = SideOn({0, int16_t(std::lround(32000 * std::sin(a))), int16_t(std::lround(32000 * std::cos(a)))});
    const Circle c1 = CircleOf(t.v1, t.nv, t.r1 << 4), c2 = CircleOf(t.v2, t.nv, t.r2 << 4);
    int cc[2];
    TubeRef(t, c1, c2, cc);
    const int n = int(pt::RefBezierPoints({c1.pts[0].x, c1.pts[1].x, c1.pts[2].x, c1.pts[3].x},
                                          {c1.pts[0].y, c1.pts[1].y, c1.pts[2].y, c1.pts[3].y})
                          .size()) - 1;
    if (cc[0] == 0 && cc[1] == 0 && !zero) {
      Check(t, "no cut: the first part covers both halves", cuts);
      zero = true;
    }
    if (cc[0] == n - 1 && !largest) {
      Check(t, "the largest cut: one step of the first half in the first part", cuts);
      largest = true;
    }
  }
  EXPECT_TRUE(zero);
  EXPECT_TRUE(largest);
}

TEST_F(Tubes, TheCapsOverTheSide) {
  TubeCase t = SideOn({0, -22000, 23900});
  t.v1 = {-200, 100, 4000}, t.v2 = {1800, -100, 5200};
  t.nv[0] = kAxisX[0];
  // Both caps facing the eye (their shades set): the side's 104 and cap 1's become -46.
  SetShade(2, 0x0011), SetShade(6, 0x0022);
  t.cap1 = t.cap2 = true;
  t.capColour1 = 0x0246, t.capColour2 = 0x0646 | 0x0100;  // the second unshaded
  Check(t, "both caps");
  // A cap facing away is left out; the other is drawn.
  SetShade(6, 0x8000);
  Check(t, "cap 2 away");
  SetShade(2, 0x8000);
  Check(t, "both away: the side only");
  // A cap's colour with bit 4: the current colour after the mask.
  SetShade(2, 0x0FFF);
  t.cap2 = false;
  t.capColour1 = 0x0E56;  // bit 4 relative: (0xE46 + 0xFFF) & 0xFFF + 0x111
  Check(t, "relative cap");
}

TEST_F(Tubes, NothingBehindTheNearPlaneOperandsConsumedAndTheKey) {
  TubeCase t = SideOn({0, -22000, 23900});
  t.v1.z = 64;
  NewFrame();
  EXPECT_EQ(Tube(t), 0u) << "a centre at 64";
  t.v1.z = 65;
  t.v1 = {-1500, 2000, 100};  // across the axis from the eye: its rim reaches behind the plane
  NewFrame();
  EXPECT_EQ(Tube(t), 0u) << "a circle with points behind";
  t.v1 = {-1500, 100, 4000};
  t.v1.z = 4000;
  t.shortForm = true;
  EXPECT_NE(Tube(t), 0u) << "the short form reads three words";
  // The key: the middle of the centres; with depth mode 3 and the middle in front, bit 31.
  t.shortForm = false;
  for (int m : {0, 3}) {
    NewFrame();
    SetFW(mUnitExponent, m);
    const uint32_t k = Tube(t);
    const int32_t mid[3] = {(t.v1.x + t.v2.x) >> 1, (t.v1.y + t.v2.y) >> 1, (t.v1.z + t.v2.z) >> 1};
    EXPECT_EQ(AbsL(k - 12), DepthKeyRef(mid, m)) << m;
    EXPECT_EQ((AbsL(k - 12) & 0x80000000u) != 0, m == 3) << "behind every key of the other form";
  }
  SetFW(mUnitExponent, 0);
  // In an open list: no head, the primitive from its 42.
  MemWriteWord(openListCode.addr, 1);
  const uint32_t before = Alloc();
  EXPECT_EQ(Tube(t), before);
  EXPECT_EQ(Word(before), Kind(PolygonNodeHandler));
  MemWriteWord(openListCode.addr, 0);
}

TEST_F(Tubes, ARadiusThatWouldMakeTheDivisorNegativeTakesTheFlatSide) {
  // 255 x 2^8 = 65280: the divisor |u| R1 + 3 (about 64000) passes a signed word.
  TubeCase t = SideOn({0, -22000, 23900});
  t.v1 = {-400000, 0, 3000000}, t.v2 = {400000, 0, 3000000};
  t.r1 = t.r2 = 255;
  SetFW(mScale, 8);
  NewFrame();
  const uint32_t k = Tube(t);
  ASSERT_NE(k, 0u);
  EXPECT_EQ(Word(k + 2), Kind(BezierEdgeCommandHandler)) << "the flat side's first command";
  const Circle a = CircleOf(t.v1, t.nv, 255 << 8), b = CircleOf(t.v2, t.nv, 255 << 8);
  EXPECT_EQ(ReadWords(k, int(Alloc() - k) / 2), TubeRef(t, a, b));
  SetFW(mScale, 4);
}

}  // namespace
}  // namespace kt
