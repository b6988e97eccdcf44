// Point lists: every form of the list's end, the list passed over ending where a drawn one
// ends, the points kept by depth and by the view, the mode given or projected, the bound on
// the points of one entry, and the entry in an open list.
#include "model_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

class Points : public ModelDraw {
 protected:
  void SetUp() override {
    ModelDraw::SetUp();
    standin::Model m;
    m.entries.assign(70, Vertex{0, 0, 0, 0});
    m.scale = 7;
    Begin(m, kIdentityQ15, {0, 0, 1000});
    for (int n = -5; n < 128; n++) PutRecord(n, {0, 0, 1000}, {10 + n, 20 + (n & 7)});
  }
  // The opcode with colour field c, size word and vertex words: the bytes it read and the
  // entry's kind word (0 for none).
  std::pair<uint32_t, uint32_t> List(int c, uint16_t size, std::vector<uint16_t> words) {
    const uint32_t before = Alloc();
    words.insert(words.begin(), size);
    const uint32_t bytes = Run(DrawPointListOp, c << 4 | 0x0009, words);
    const uint32_t kind = Alloc() == before ? 0 : before + (AbsW(openListCode.addr) ? 0 : 12);
    return {bytes, kind};
  }
  // The points of the entry at kind, up to its end word.
  static std::vector<std::pair<int, int>> PointsOf(uint32_t kind) {
    std::vector<std::pair<int, int>> p;
    for (uint32_t a = kind + 6; Word(a) >= 0; a += 4) p.push_back({Word(a), Word(a + 2)});
    return p;
  }
  static std::pair<int, int> P(int n) { return {9 + n, 19 + (n & 7)}; }  // vertex n's point less 1
  static constexpr uint16_t kDirect2 = 0x0140;  // mode 2 given directly: b0 1, b1 $40
};

TEST_F(Points, EveryFormOfTheEnd) {
  using Pts = std::vector<std::pair<int, int>>;
  struct Case {
    std::vector<uint16_t> words;
    Pts points;
    uint32_t bytes;
    const char* what;
  } cases[] = {
      {{0x7F7F}, {P(127)}, 6, "first word $7F7F: vertex 127, then the end"},
      {{0x037F}, {P(3)}, 6, "(3, $7F)"},
      {{0x0304, 0x7F7F}, {P(3), P(4)}, 8, "a later $7F7F ends before its bytes"},
      {{0x0304, 0x7F05, 0x0607}, {P(3), P(4)}, 8, "a later $7F05 too"},
      {{0x7F05, 0x0102, 0x7F00}, {P(127), P(5), P(1), P(2)}, 10, "$7F05 first: 127 and 5, on"},
      {{0x0203, 0xFF01, 0x047F}, {P(2), P(3), P(-1), P(1), P(4)}, 10, "$FF01: vertices -1 and 1"},
      {{0x0203, 0xFE01, 0x0506, 0x7FFF}, {P(2), P(3), P(-2), P(1), P(5), P(6)}, 12, "a negative word goes on"},
  };
  for (const Case& c : cases) {
    NewFrame();
    const auto [bytes, kind] = List(0x0246, kDirect2, c.words);
    EXPECT_EQ(bytes, c.bytes) << c.what;
    ASSERT_NE(kind, 0u) << c.what;
    const Pts& want = c.points;
    EXPECT_EQ(PointsOf(kind), want) << c.what;
    EXPECT_EQ(Alloc(), kind + 8 + 4 * uint32_t(want.size())) << c.what;
    EXPECT_EQ(Word(kind), Kind(PointListNodeHandler));
    EXPECT_EQ(Word(kind + 2), 2) << "the mode";
    EXPECT_EQ(SlotColour(Word(kind + 4)), 0x0246);
    EXPECT_EQ(AbsL(kind - 12), DepthKeyRef(Origin().data(), FW(mUnitExponent))) << "keyed by the origin";
  }
}

TEST_F(Points, AListPassedOverEndsWhereADrawnOneEnds) {
  const std::vector<std::vector<uint16_t>> lists = {
      {0x7F7F}, {0x037F}, {0x0304, 0x7F7F}, {0x0304, 0x7F05, 0x0607, 0x087F}, {0x7F05, 0x0102, 0x7F00},
      {0x0203, 0xFF01, 0x047F}, {0x0102, 0x7FFF, 0x037F}};
  for (const auto& words : lists) {
    SetFL(mOrigin + 8, 1000);
    const uint32_t drawn = List(0x0246, kDirect2, words).first;
    for (int32_t z : {0, -1, -100000}) {
      SetFL(mOrigin + 8, z);
      const uint32_t before = Alloc();
      const auto [bytes, kind] = List(0x0246, 0x2000, words);  // a scaled size
      EXPECT_EQ(kind, 0u);
      EXPECT_EQ(Alloc(), before) << "nothing written";
      EXPECT_EQ(bytes, drawn) << "list of " << words.size() << " words, origin z " << z;
    }
  }
}

TEST_F(Points, PointsAreKeptByTheirDepthAndTheView) {
  struct Case {
    int32_t z;
    int x, y;
    bool kept;
  } cases[] = {
      {1000, 0, 50, false},  {1000, 1, 50, true},    {1000, 319, 167, true}, {1000, 320, 50, false},
      {1000, 50, 0, false},  {1000, 50, 168, false}, {64, 50, 50, true},    {63, 50, 50, false},
      {1000, -5, 50, false}, {-400, 50, 50, false},
  };
  for (const Case& c : cases) {
    NewFrame();
    PutRecord(9, {0, 0, c.z}, {c.x, c.y});
    const auto [bytes, kind] = List(0x0246, kDirect2, {0x097F});
    ASSERT_NE(kind, 0u);
    const auto pts = PointsOf(kind);
    EXPECT_EQ(pts.size(), c.kept ? 1u : 0u) << c.x << "," << c.y << " z " << c.z;
    if (c.kept) EXPECT_EQ(pts[0], (std::pair<int, int>{c.x - 1, c.y - 1}));
    if (!c.kept) EXPECT_EQ(Alloc(), kind + 8) << "an empty entry: kind, mode, colour, end";
  }
  // A vertex not projected for this placement is projected first.
  standin::Model m;
  m.entries = {{0, 0, 0, 0}, {0, 1, 1, 0}};
  m.scale = 7;
  Begin(m, kIdentityQ15, {0, 0, 1000});
  const auto [bytes, kind] = List(0x0246, kDirect2, {0x027F});
  const Rec32 r = Record(2);
  EXPECT_EQ(r.state & 0xFF, 2);
  EXPECT_EQ(PointsOf(kind), (std::vector<std::pair<int, int>>{{r.sx - 1, r.sy - 1}}));
}

TEST_F(Points, TheModeGivenOrProjectedAtTheOriginsDepth) {
  struct Case {
    uint16_t size;
    int e;
    int32_t z;
    int mode;
  } cases[] = {
      {0x0140, 7, 1000, 2},                       // given: (b1 & $3F) x 512 + b0 x 2
      {0x057F, 7, -5, 0x3F * 512 + 5 * 2},        // given, the origin behind the eye all the same
      {0x0040, 7, 1000, 0},                       // a given mode of 0: pixels
      {0x3208, 7, 1000, (8 * 512 + 0x32 * 2) * 256 / 1000},  // scaled: S x 2^(e - 7) x 256 / z
      {0x3208, 9, 1000, (8 * 512 + 0x32 * 2) * 4 * 256 / 1000},
      {0x3208, 3, 1000, ((8 * 512 + 0x32 * 2) >> 4) * 256 / 1000},
      {0x3208, 7, 200000, (8 * 512 + 0x32 * 2 >> 3) * 256 / (200000 >> 3)},  // halved below $8000
      {0x3F3F, 20, 64, 0x7FFF},                   // larger than a word: held
  };
  for (const Case& c : cases) {
    standin::Model m;
    m.entries = {{0, 0, 0, 0}};
    m.scale = c.e;
    Begin(m, kIdentityQ15, {0, 0, c.z});
    PutRecord(0, {0, 0, 1000}, {50, 50});
    const auto [bytes, kind] = List(0x0246, c.size, {0x007F});
    ASSERT_NE(kind, 0u) << std::hex << c.size;
    EXPECT_EQ(Word(kind + 2), int16_t(c.mode)) << std::hex << c.size << " e " << c.e << " z " << c.z;
  }
  // The size from an object word (b1 bit 7) or a byte-code variable (and bit 6).
  standin::Model m;
  m.entries = {{0, 0, 0, 0}};
  m.scale = 7;
  Begin(m, kIdentityQ15, {0, 0, 1000});
  PutRecord(0, {0, 0, 1000}, {50, 50});
  MemWriteWord(kRecord + 114 + 6, 0x8005);
  SetFW(mVariables + 8, 0x8007);
  EXPECT_EQ(Word(List(0x0246, 0x0083, {0x007F}).second + 2), 5) << "object word 3";
  EXPECT_EQ(Word(List(0x0246, 0x00C4, {0x007F}).second + 2), 7) << "variable 4";
}

TEST_F(Points, TheColourField) {
  SetFW(mBaseColour, 0x0111);
  for (auto [c, want] : {std::pair{0x0246, 0x0246}, {0x0347, 0x0246}, {0x0256, 0x0246 + 0x0111}, {0x0FFF, 0x0EEE + 0x111}}) {
    NewFrame();
    EXPECT_EQ(SlotColour(Word(List(c, kDirect2, {0x007F}).second + 4)), want) << std::hex << c;
  }
}

TEST_F(Points, AtMost4096PointsAnEntry) {
  std::vector<uint16_t> words(2100, 0x0102);
  words.push_back(0x7F7F);
  const auto [bytes, kind] = List(0x0246, kDirect2, words);
  EXPECT_EQ(bytes, 4 + 2 * uint32_t(words.size())) << "the whole list is read";
  EXPECT_EQ(PointsOf(kind).size(), 4096u);
  EXPECT_EQ(Alloc(), kind + 8 + 4 * 4096);
}

TEST_F(Points, InAnOpenListTheEntryHasNoKey) {
  MemWriteWord(openListCode.addr, 9);
  const uint32_t before = Alloc();
  const auto [bytes, kind] = List(0x0246, kDirect2, {0x0304, 0x7F7F});
  EXPECT_EQ(kind, before);
  EXPECT_EQ(Alloc(), before + 16);
  MemWriteWord(openListCode.addr, 0);
}

}  // namespace
}  // namespace kt
