// Curve lines and teardrops: the BezierNode of a stroked curve, its shade, colour and drop at
// the near plane; the teardrop's line, disc and drop by its projected size, screen length
// and depth, with the drop's points worked from the definition.
#include <cmath>

#include "model_fixture.h"
#include "tools/modelc/opcodes.h"

namespace kt {
namespace {

using namespace zt3_sym;
using pt::Pt;

class Curves : public ModelDraw {
 protected:
  void SetUp() override {
    ModelDraw::SetUp();
    standin::Model m;
    m.entries.assign(6, Vertex{0, 0, 0, 0});
    m.normals.resize(3);
    m.scale = 5;  // a teardrop's size word counts whole view units at this scale
    Begin(m);
    SetFW(mBaseColour, 0x0111);
  }
  uint32_t Curve(int word, int b0, int b1, int b2, int b3, int n) {
    const uint32_t before = Alloc();
    EXPECT_EQ(Run(DrawCurveLineOp, word, {uint16_t(b0 << 8 | (b1 & 0xFF)), uint16_t((b2 & 0xFF) << 8 | (b3 & 0xFF)),
                                          uint16_t(n)}),
              8u);
    return Alloc() == before ? 0 : before + (AbsW(openListCode.addr) ? 0 : 12);
  }
  uint32_t Teardrop(int colour, int tail, int head, int size) {
    const uint32_t before = Alloc();
    EXPECT_EQ(Run(DrawTeardropOp, colour << 4 | modeldef::Number(modeldef::Opcode::Teardrop),
                  {uint16_t((tail & 0xFF) << 8 | (head & 0xFF)), uint16_t(size)}),
              6u);
    return Alloc() == before ? 0 : before + (AbsW(openListCode.addr) ? 0 : 12);
  }
};

const View kCurve[4] = {{-900, 300, 3000}, {-300, 900, 2800}, {400, 800, 2600}, {800, -200, 2400}};

TEST_F(Curves, ACurveLineIsOneStrokedCurveFromB3ToB0) {
  for (int i = 0; i < 4; i++) PutView(i, {kCurve[i].x, kCurve[i].y, kCurve[i].z});
  const int word = 0x0468 << 4 | modeldef::Number(modeldef::Opcode::CurveLine);
  SetShade(2, 0x0022);
  const uint32_t k = Curve(word, 3, 1, 2, 0, 2);
  std::vector<int> want = {Kind(BezierNodeHandler)};
  for (int n : {0, 1, 2, 3}) want.push_back(ScreenOf(kCurve[n]).x), want.push_back(ScreenOf(kCurve[n]).y);
  EXPECT_EQ(ReadWords(k, 9), want) << "b3, b1, b2, b0";
  EXPECT_EQ(SlotColour(Word(k + 18)), 0x048A);
  EXPECT_EQ(Alloc(), k + 20);
  EXPECT_EQ(AbsL(k - 12), DepthKeyRef(Record(0).view, FW(mUnitExponent))) << "keyed by b3";
  // A cache word already known is used as it is; a face turned away draws nothing.
  SetShade(2, 0x0101);
  EXPECT_EQ(SlotColour(Word(Curve(word, 3, 1, 2, 0, 2) + 18)), 0x0569);
  SetShade(4, 0x8000);
  EXPECT_EQ(Curve(word, 3, 1, 2, 0, 4), 0u);
  EXPECT_EQ(Shade(4), 0x8000);
  // The colour field: bit 0 cleared; bit 8 no shade and no mask; bit 4 the current colour.
  struct Case {
    int field;
    int want;
  } cases[] = {{0x0469, 0x0469 - 1 + 0x0101}, {0x0568, 0x0468}, {0x0578, 0x0468 + 0x0111}, {0x0EF8, 0x0FE9 + 0x0111}};
  for (const Case& c : cases) {
    NewFrame();
    const uint32_t kk = Curve(c.field << 4 | 12, 3, 1, 2, 0, 2);
    EXPECT_EQ(SlotColour(Word(kk + 18)), c.want & 0xFFF) << std::hex << c.field;
  }
}

TEST_F(Curves, ACurveLineWithAVertexBehindTheNearPlaneIsDropped) {
  for (int z : {64, 63}) {
    for (int which = 0; which < 4; which++) {
      NewFrame();
      for (int i = 0; i < 4; i++) PutView(i, {kCurve[i].x, kCurve[i].y, i == which ? z : kCurve[i].z});
      SetShade(2, 0);
      const uint32_t k = Curve(0x0468 << 4 | 12, 3, 1, 2, 0, 2);
      EXPECT_EQ(k != 0, z == 64) << "vertex " << which << " at " << z;
    }
  }
  // In an open list: the 20 bytes at the list's end, no node head.
  for (int i = 0; i < 4; i++) PutView(i, {kCurve[i].x, kCurve[i].y, kCurve[i].z});
  MemWriteWord(openListCode.addr, 1);
  const uint32_t before = Alloc();
  EXPECT_EQ(Curve(0x0468 << 4 | 12, 3, 1, 2, 0, 2), before);
  EXPECT_EQ(Alloc(), before + 20);
  MemWriteWord(openListCode.addr, 0);
}

// The drop by the definition: points from T round H and back, the slot last.
std::vector<int> DropRef(Pt a, Pt t, int p, int len) {
  const int dx = a.x - t.x, dy = a.y - t.y;
  const int ux = int(int64_t(dx) * 32768 / (len + 5)), uy = int(int64_t(dy) * 32768 / (len + 5));
  auto hi = [](int x, int y) { return int(std::floor(double(x) * y / 65536.0)); };
  const int k = (len + 5) / 3, R = 2 * (k + (p >> 4));
  const int hx = a.x + hi(R, ux), hy = a.y + hi(R, uy);
  const int aa = hi(p, uy), bb = hi(p, ux);
  return {Kind(PolygonNodeHandler), Kind(BezierEdgeCommandHandler), t.x, t.y, hx - aa, hy + bb, hx + aa, hy - bb, t.x, t.y,
          Kind(FillEndCommandHandler)};
}

TEST_F(Curves, TheTeardropByItsProjectedSizeAndItsScreenLength) {
  // At depth 2048 with scale 5, p = size / 8. The screen length is SquareRoot32's (the table
  // gives 0 below 128 and 19 for 400).
  struct Case {
    const char* what;
    Pt a, t;
    int size;
    bool line, disc, drop;
  } cases[] = {
      {"p = 8: a line", {150, 80}, {110, 50}, 64, true, false, false},
      {"p = 9: a drop", {150, 80}, {110, 50}, 72, false, false, true},
      {"len 0, p = 64: a disc alone", {150, 80}, {150, 80}, 512, false, true, false},
      {"len 0, p = 64, ends a pixel apart", {150, 80}, {151, 81}, 512, false, true, false},
      {"len 19, p = 512: a disc and a drop", {150, 80}, {138, 64}, 4096, false, true, true},
      {"len 39, p = 512: a drop alone", {150, 80}, {126, 48}, 4096, false, false, true},
      {"len 50, p = 64", {180, 120}, {150, 80}, 512, false, false, true},
  };
  for (const Case& c : cases) {
    NewFrame();
    PutRecord(0, {0, 0, 2048}, {c.a.x, c.a.y});
    PutRecord(1, {0, 0, 3000}, {c.t.x, c.t.y});
    const uint32_t before = Alloc();
    Teardrop(0x0ACE, 1, 0, c.size);
    const int p = c.size / 8;
    const int dx = c.a.x - c.t.x, dy = c.a.y - c.t.y;
    const int len = SquareRootRef(uint32_t(dx * dx + dy * dy)).root;
    uint32_t at = before + 12;
    if (c.line) {
      EXPECT_EQ(Word(at), Kind(LineNodeHandler)) << c.what;
      EXPECT_EQ(Alloc(), at + 12) << c.what;
      continue;
    }
    EXPECT_EQ(len < (p >> 4), c.disc) << c.what << ": the case as meant (len " << len << ")";
    if (c.disc) {
      ASSERT_EQ(Word(at), Kind(DiscNodeHandler)) << c.what;
      EXPECT_EQ(ReadWords(at + 4, 3), (std::vector<int>{(c.a.x + c.t.x) >> 1, (c.a.y + c.t.y) >> 1, p >> 2}))
          << c.what << ": at the middle, p / 4 across";
      EXPECT_EQ(SlotColour(Word(at + 2)), 0x0ACE) << c.what << ": flat";
      EXPECT_EQ(FW(mCircleFlags), 374) << c.what;
      at += 10 + 12;
    }
    if (!c.drop) {
      EXPECT_EQ(Alloc(), at - 12) << c.what << ": nothing more";
      continue;
    }
    ASSERT_EQ(Alloc(), at + 24) << c.what;
    EXPECT_EQ(ReadWords(at, 11), DropRef(c.a, c.t, p, len)) << c.what;
    EXPECT_EQ(SlotColour(Word(at + 22)), 0x0ACE) << c.what;
    EXPECT_EQ(AbsL(at - 12), DepthKeyRef(Record(0).view, FW(mUnitExponent))) << c.what << ": keyed by the head";
  }
}

TEST_F(Curves, ATeardropNeedsBothEndsBeyond512AndASizeAndFitsAWord) {
  struct Case {
    int za, zt, size;
    Pt a, t;
    bool drawn;
  } cases[] = {
      {512, 3000, 512, {150, 80}, {110, 50}, false},
      {513, 3000, 512, {150, 80}, {110, 50}, true},
      {3000, 512, 512, {150, 80}, {110, 50}, false},
      {3000, 513, 512, {150, 80}, {110, 50}, true},
      {3000, 3000, 4, {150, 80}, {110, 50}, false},                 // p = 0
      {3000, 3000, 512, {20000, 80}, {-20000, 50}, false},          // dx overflows a word
  };
  for (const Case& c : cases) {
    NewFrame();
    PutRecord(0, {0, 0, c.za}, {c.a.x, c.a.y});
    PutRecord(1, {0, 0, c.zt}, {c.t.x, c.t.y});
    EXPECT_EQ(Teardrop(0x0ACE, 1, 0, c.size) != 0, c.drawn) << c.za << " " << c.zt << " " << c.size;
  }
  // The relative colour; and in an open list the 24 bytes without a head.
  NewFrame();
  PutRecord(0, {0, 0, 2048}, {150, 80});
  PutRecord(1, {0, 0, 3000}, {110, 50});
  const uint32_t k = Teardrop(0x0ACE | 0x10, 1, 0, 72);
  EXPECT_EQ(SlotColour(Word(k + 22)), 0x0ACE + 0x0111);
  // A relative sum past 12 bits takes the slot of its low 12 bits.
  SetFW(mBaseColour, 0x0222);
  const uint32_t over = Teardrop(0x0EEE | 0x10, 1, 0, 72);
  EXPECT_EQ(SlotColour(Word(over + 22)), (0x0EEE + 0x0222) & 0xFFF);
  SetFW(mBaseColour, 0x0111);
  MemWriteWord(openListCode.addr, 1);
  const uint32_t before = Alloc();
  EXPECT_EQ(Teardrop(0x0ACE, 1, 0, 72), before);
  EXPECT_EQ(Alloc(), before + 24);
  MemWriteWord(openListCode.addr, 0);
  // A size so large that p passes a word is held at the largest (not its dividend's low word).
  NewFrame();
  PutRecord(0, {0, 0, 600}, {150, 80});
  PutRecord(1, {0, 0, 3000}, {-2000, -1500});
  SetFW(mScale, 10);  // the size word times 32
  const uint32_t big = Teardrop(0x0ACE, 1, 0, 0x7FFF);
  SetFW(mScale, 5);
  ASSERT_NE(big, 0u);
  EXPECT_EQ(Word(big), Kind(PolygonNodeHandler)) << "a drop, p = 32767";
  EXPECT_EQ(ReadWords(big, 11), DropRef({150, 80}, {-2000, -1500}, 32767, SquareRootRef(2150 * 2150 + 1580 * 1580).root));
}

}  // namespace
}  // namespace kt
