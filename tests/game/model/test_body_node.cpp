// The body's colours and its node: the colour table from the stream and the light record,
// the node opened at its floored depth, the colour slots, the light circles and the node's
// completion, the large body's arc, its halo bands and the body's shade and sky colour.
#include "body_fixture.h"

namespace kt {
namespace {

using namespace body;
using namespace zt3_sym;

constexpr uint16_t kPattern = 0xA5A5;
constexpr int kDetailDouble = 542, kHaloThreshold = 544, kSkyFlag = 546, kPendingColour14 = 15876 + 28;

class BodyNodes : public Body {
 protected:
  // The light record of the fixture: shade word k is $0101 k.
  static uint16_t L(int k) { return uint16_t(0x0101 * k); }
  // The record's colour word k.
  uint16_t Colour(int k) const { return uint16_t(AbsW(OpRecord() + 2 * uint32_t(k))); }
  // Fills the place of the record with a pattern, so that what the opcode leaves unwritten
  // shows.
  void Mark() {
    for (uint32_t i = 0; i < kRecordSize; i += 2) MemWriteWord(OpRecord() + i, kPattern);
  }
  // A body of scaled radius R seen from 2R away, or from $3FFF (drawn, not near).
  void DrawPlain(const body::Stream& s, uint16_t R = 0x0800) {
    NewFrame();
    Mark();
    body::Stream t = s;
    t.radius = R;
    RunBody(t, {0, 0, std::min(int32_t(R) * 2, 0x3FFF)});  // s = 0: the scaled radius is R
  }
  // The node's final command and its slot words' colours.
  std::vector<uint16_t> SlotColours() const {
    const std::vector<Command> c = Commands(BodyNode() + 2);
    std::vector<uint16_t> out;
    for (int slot : c.back().args) out.push_back(SlotColour(slot));
    return out;
  }
};

TEST_F(BodyNodes, TheColourTableTakesTheGroupsAsTheOptionsSay) {
  body::Stream s;
  s.group = {0x0123, 0x1234, 0x2345, 0x0456};  // colours 1 to 3 as read, high bits and all
  s.second = {0xE321, 0x0432, 0x0543, 0x0654};
  DrawPlain(s);
  for (int k = 0; k < 4; k++) EXPECT_EQ(Colour(k), s.group[size_t(k)]);
  for (int k = 0; k < 4; k++) EXPECT_EQ(Colour(4 + k), s.second[size_t(k)]) << "the second group as read";
  for (int k = 8; k < 16; k++) EXPECT_EQ(Colour(k), kPattern) << "without day and night +16..+30 unwritten";
  EXPECT_EQ(uint16_t(RW(OpRecord(), fFlags)), 0x0123) << "W0 itself";
  // Day and night: the day side is both groups plus L4.
  s.flags = 0x8000;
  s.group[0] = 0x0123;
  DrawPlain(s);
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(Colour(8 + k), uint16_t(s.group[size_t(k)] + L(4)));
    EXPECT_EQ(Colour(12 + k), uint16_t(s.second[size_t(k)] + L(4)));
  }
}

TEST_F(BodyNodes, TheSelectorPicksAVariantGroup) {
  body::Stream s;
  s.flags = 0x1000;
  s.group = {0x0111, 0x0112, 0x0113, 0x0114};
  // Each group's first word with high bits: only that colour 0 is masked.
  for (int g = 1; g <= 7; g++) s.variants.push_back({uint16_t(0xF000 | 0x100 * g), uint16_t(0x100 * g + 1), uint16_t(0x100 * g + 2), 0xFFFF});
  MemWriteWord(kRecord + 114 + 2 * 3, 0x1235);  // object word 3: low bits 5
  SetFW(mVariables + 2 * 4, 6);                 // variable 4
  const struct {
    int selector, group;
  } cases[] = {{0x03, 3}, {0x08, 0}, {0x45, 0}, {0x83, 5}, {0xC4, 6}, {0x00, 0}};
  for (const auto& c : cases) {
    s.selector = c.selector;
    DrawPlain(s);
    std::vector<uint16_t> want = c.group ? s.variants[size_t(c.group - 1)] : s.group;
    want[0] &= 0x0FFF;
    for (int k = 0; k < 4; k++) {
      EXPECT_EQ(Colour(k), want[size_t(k)]) << "selector " << c.selector;
      EXPECT_EQ(Colour(4 + k), want[size_t(k)]) << "the second group is the first";
    }
    EXPECT_EQ(RW(OpRecord(), fFlags), 0x1111) << "W0 stays the flags word";
  }
}

TEST_F(BodyNodes, GradedBodiesTakeBandColoursBySize) {
  body::Stream s;
  s.flags = 0xC000;
  s.group = {0x0100, 0x0200, 0x0300, 0x0400};
  auto plus = [&](int from, int shade) {
    for (int k = 0; k < 4; k++) EXPECT_EQ(Colour(from + k), uint16_t(s.group[size_t(k)] + L(shade))) << from << " + L" << shade;
  };
  // Detail 2: the size measure is the scaled radius >> 5; 1568 is 49, 1567 48.
  SetW(kDetailDouble, 2);
  DrawPlain(s, 1568);
  plus(4, 4), plus(12, 4), plus(8, 6);
  DrawPlain(s, 1567);
  plus(4, 4), plus(12, 4), plus(8, 4);
  // With the extra band, detail 0 (>> 7): 96 takes L5 and L7, 95 L4 and L6.
  SetW(kDetailDouble, 0);
  s.flags = 0xE000;
  DrawPlain(s, 96 * 128);
  plus(4, 5), plus(8, 7), plus(12, 4);
  DrawPlain(s, 96 * 128 - 1);
  plus(4, 4), plus(8, 6), plus(12, 4);
  for (int k = 0; k < 4; k++) EXPECT_EQ(Colour(k), s.group[size_t(k)]) << "the night side";
}

TEST_F(BodyNodes, TheNodeEndsWithTheSlotsOfItsColours) {
  body::Stream s;
  s.group = {0x0123, 0x0234, 0x0345, 0x0456};
  s.second = {0x0567, 0x0678, 0x0789, 0x089A};
  // Nothing on the surface: one colour, that of the bottom row's start mask (0).
  DrawPlain(s);
  std::vector<Command> c = Commands(BodyNode() + 2);
  ASSERT_EQ(c.size(), 3u) << "two curves and the draw command: no circle, no toggle";
  EXPECT_EQ(SlotColours(), std::vector<uint16_t>(8, 0x0123));
  // A cap across the limb (mask 4, 60 degrees about x): each colour its own slot.
  s.regions = {0x84, 127, 0, 0, 171};
  SetFW(mLightView, 32512), SetFW(mLightView + 4, 0);
  DrawPlain(s);
  c = Commands(BodyNode() + 2);
  EXPECT_EQ(c.back().kind, Kind(SpanDrawShortCommandHandler));
  std::vector<uint16_t> want = {0x0123, 0x0234, 0x0345, 0x0456, 0x0567, 0x0678, 0x0789, 0x089A};
  EXPECT_EQ(SlotColours(), want);
  EXPECT_EQ(Alloc(), BodyNode() + 2 + 20 + 20 + 12 * uint32_t(c.size() - 3) + 18) << "drawNodeAllocPtr just after the node";
  for (size_t k = 2; k + 1 < c.size(); k++) EXPECT_EQ(c[k].kind, Kind(SpanEdgeCommandHandler)) << "the cap's edges";
  // The same colour twice takes one slot.
  s.second[0] = 0x0123;
  DrawPlain(s);
  c = Commands(BodyNode() + 2);
  EXPECT_EQ(c.back().args[4], c.back().args[0]);
  EXPECT_EQ(AbsW(0x40), 4u + 4 * 7) << "seven colours listed";
  // A light sum past $FFF takes its low 12 bits: no slot lookup reaches past ColourSlotTable.
  s.flags = 0x8000;
  s.group = {0x0FFF, 0x0EEE, 0x0DDD, 0x0CCC};
  s.second = {0x0BBB, 0x0AAA, 0x0999, 0x0888};
  SetFW(-96, 0x0F0F);  // L4 of the frame's shade words
  DrawPlain(s);
  c = Commands(BodyNode() + 2);
  ASSERT_EQ(c.back().kind, Kind(SpanDrawCommandHandler));
  for (int k = 8; k < 16; k++) EXPECT_EQ(SlotColour(c.back().args[size_t(k)]), uint16_t(Colour(k) & 0x0FFF)) << k;
}

TEST_F(BodyNodes, ColourSlotsInSingleColourModeAndAFullList) {
  const uint32_t r = kRec;
  for (int k = 0; k < 16; k++) SetRW(r, 2 * k, 0x0100 + k);
  const uint32_t out = 0xC1000;
  auto slots = [&](int from, int to) {
    Regs[1] = uint32_t(from), Regs[2] = uint32_t(to), Regs[9] = out;
    CallBody(EmitColourSlots);
    EXPECT_EQ(Regs[9], out + uint32_t(to - from)) << "a word a colour";
    std::vector<int> w;
    for (int o = from; o < to; o += 2) w.push_back(Word(out + uint32_t(o - from)));
    return w;
  };
  // Single-colour mode with bottomMask 20: every slot the one of colour word +10 (k = 5).
  MemWriteByte(r + fSingleColour, 0xFF);
  SetRW(r, fBottomMask, 20);
  std::vector<int> w = slots(0, 16);
  for (int v : w) EXPECT_EQ(v, w[0]);
  EXPECT_EQ(SlotColour(w[0]), 0x0105);
  EXPECT_EQ(AbsW(0x40), 8u) << "one colour listed";
  // Each its own slot; colour 0 whose table byte is set is slot 0; a full list gives 0.
  MemWriteByte(r + fSingleColour, 0);
  NewFrame();
  SetRW(r, 0, 0x0000);
  MemWriteByte(ColourSlotTable.addr, 4);
  w = slots(0, 16);
  EXPECT_EQ(w[0], 0) << "black with its byte set";
  for (int k = 1; k < 8; k++) EXPECT_EQ(SlotColour(w[size_t(k)]), 0x0100 + k);
  MemWriteWord(0x40, 248);
  SetRW(r, 2, 0x0777);
  w = slots(0, 4);
  EXPECT_EQ(w[1], 0) << "the list full";
  EXPECT_EQ(AbsW(0x40), 248u);
  MemWriteByte(ColourSlotTable.addr, 0);
}

TEST_F(BodyNodes, TheNodeIsKeyedByTheFlooredDepth) {
  auto open = [&](std::array<int32_t, 3> view, int shift) {
    NewFrame();
    PutView(1, view);
    SetFW(mUnitExponent, shift);
    for (int i = 0; i < 8; i++) Regs[uint32_t(i)] = uint32_t(i * 10 - 30);
    Regs[8] = RecAddr(1);
    const uint32_t node = Alloc();
    CallBody(OpenDepthSortedNode);
    EXPECT_EQ(Regs[8], RecAddr(1)) << "a0 kept";
    EXPECT_EQ(int32_t(AbsL(RecAddr(1) + 12)), view[2]) << "the depth long restored";
    EXPECT_EQ(uint32_t(FL(mOutlineNode)), node + 12);
    EXPECT_EQ(Regs[9], node + 12 + 22) << "a1 after the first curve";
    return AbsL(node);
  };
  const uint32_t a = open({0, 0, 1000}, 0), b = open({0, 0, 40000000}, 0);
  EXPECT_EQ(a, b) << "the floor of 40,000,000";
  EXPECT_EQ(open({800, -800, 50000000}, 0), (50000000u + 200) >> 3);
  EXPECT_EQ(open({0, 0, 1 << 30}, 3), 0x80000000u | ((1u << 30) >> 24));
  // The payload: 156, 182, the points as screen coordinates, mask 0.
  const uint32_t h = uint32_t(FL(mOutlineNode));
  const std::vector<int> want = {Kind(SpanListNodeHandler), Kind(SpanBezierCommandHandler), 160 - 30, 84 + 20, 160 - 10, 84 - 0,
                                 160 + 10, 84 - 20, 160 + 30, 84 - 40, 0};
  EXPECT_EQ(ReadWords(h, 11), want);
  // In an open list: no header, no insertion, the entry at the pointer.
  NewFrame();
  MemWriteWord(openListCode.addr, 1);
  const uint32_t at = Alloc();
  Regs[8] = RecAddr(1);
  CallBody(OpenDepthSortedNode);
  EXPECT_EQ(uint32_t(FL(mOutlineNode)), at);
  EXPECT_EQ(Alloc(), at);
  EXPECT_EQ(Word(at), Kind(SpanListNodeHandler));
  MemWriteWord(openListCode.addr, 0);
  // (0, 0) is the view centre, (-160, 84) the top-left corner.
  for (int i = 0; i < 8; i++) Regs[uint32_t(i)] = i % 2 ? 84u : uint32_t(-160);
  Regs[9] = 0xC2000;
  CallBody(EmitOutlineBezier);
  EXPECT_EQ(ReadWords(0xC2002, 2), (std::vector<int>{0, 0}));
}

TEST_F(BodyNodes, TheLightCirclesAndTheStartMask) {
  body::Stream s;
  s.flags = 0x8000;
  // Lit from behind the eye: the terminator lies wholly on the hidden side, draws nothing,
  // and its area (the day side) covers the view: bottomMask 32, one colour, the day's.
  SetFW(mLightView, 0), SetFW(mLightView + 2, 0), SetFW(mLightView + 4, 32512);
  DrawPlain(s);
  std::vector<Command> c = Commands(BodyNode() + 2);
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[2].kind, Kind(SpanToggleCommandHandler));
  EXPECT_EQ(c[2].args, (std::vector<int>{167, 32}));
  EXPECT_EQ(RW(OpRecord(), fBottomMask), 32);
  EXPECT_NE(MemReadByte(OpRecord() + fSingleColour), 0);
  for (uint16_t v : SlotColours()) EXPECT_EQ(v, uint16_t(s.group[0] + L(4))) << "every slot the colour at index 8";
  // Lit from the side: the terminator crosses the disc; the mode ends.
  SetFW(mLightView, 32512), SetFW(mLightView + 4, 0);
  DrawPlain(s);
  c = Commands(BodyNode() + 2);
  int edges = 0;
  for (const Command& k : c) edges += k.kind == Kind(SpanEdgeCommandHandler);
  EXPECT_GT(edges, 8) << "the terminator's edges";
  EXPECT_EQ(MemReadByte(OpRecord() + fSingleColour), 0);
  EXPECT_EQ(c.back().kind, Kind(SpanDrawCommandHandler));
  // Graded with the extra band: the circles at r/4 (mask 32) and r/8 (48) after the
  // terminator (32); without it the one at r/4 (48); bit 13 alone changes nothing.
  auto edgesOf = [&](int mask) {
    int n = 0;
    for (const Command& k : Commands(BodyNode() + 2)) n += k.kind == Kind(SpanEdgeCommandHandler) && k.args[4] == mask;
    return n;
  };
  s.flags = 0x8000;
  DrawPlain(s, 0x3000);
  const int terminator = edgesOf(32);
  EXPECT_EQ(edgesOf(48), 0);
  s.flags = 0xA000;
  DrawPlain(s, 0x3000);
  EXPECT_EQ(edgesOf(32), terminator);
  EXPECT_EQ(edgesOf(48), 0);
  s.flags = 0xC000;
  DrawPlain(s, 0x3000);
  EXPECT_EQ(edgesOf(32), terminator);
  EXPECT_GT(edgesOf(48), 4);
  s.flags = 0xE000;
  DrawPlain(s, 0x3000);
  EXPECT_GT(edgesOf(32), terminator + 4);
  EXPECT_GT(edgesOf(48), 4);
}

TEST_F(BodyNodes, TheArcsControlPointsAndApex) {
  const uint32_t r = kRec;
  SetRW(r, fArcEndOffset, -60), SetRW(r, fArcEndDistance, 226), SetRW(r, fArcInnerOffset, 20), SetRW(r, fArcInnerDistance, 58);
  SetRW(r, fCos, 0x7FFF), SetRW(r, fSin, 0), SetRW(r, fFarPoint, 1536);
  CallBody(ArcControlPoints);
  EXPECT_EQ(ReadWords(r + fNearPoint, 8), (std::vector<int>{225, -60, 57, -19, 57, 19, 225, 60}));
  EXPECT_EQ(ReadWords(r + fApex, 2), (std::vector<int>{3231, 84}));
  // Turned: the points rotate with (u, v).
  SetRW(r, fCos, 0), SetRW(r, fSin, 0x7FFF), SetRW(r, fFarPoint, 1536);
  CallBody(ArcControlPoints);
  EXPECT_EQ(ReadWords(r + fNearPoint, 8), (std::vector<int>{60, 225, 19, 57, -19, 57, -60, 225}));
  EXPECT_EQ(ReadWords(r + fApex, 2), (std::vector<int>{160, 84 - 3071}));
}

TEST_F(BodyNodes, HaloBandsAreScaledCopiesOfTheArc) {
  const uint32_t r = kRec, list = 0xC3000;
  const int p[8] = {225, -60, 57, -19, 57, 19, 225, 60};
  auto setUp = [&](std::vector<uint16_t> words, int e0) {
    NewFrame();
    for (int i = 0; i < 8; i++) SetRW(r, fNearPoint + 2 * i, p[i]);
    SetRW(r, fApex, 3231), SetRW(r, fApex + 2, 84), SetRW(r, fArcMiddle, e0);
    SetRW(r, fShadeWord, 0x0BAD);
    SetRW(r, fScaledCentre, 0x2000), SetRW(r, fScaledCentre + 2, 0), SetRW(r, fScaledCentre + 4, 0x2000);
    SetRW(r, fNearness, 3);
    for (size_t i = 0; i < words.size(); i++) MemWriteWord(list + 2 * uint32_t(i), words[i]);
    Regs[13] = list, Regs[8] = 0x1234;
    const uint32_t before = Alloc();
    CallBody(EmitHaloBands);
    EXPECT_EQ(Regs[8], 0x1234u) << "a0 kept";
    return std::make_pair(Regs[13] - list, Alloc() - before);
  };
  // F = 0: one word, no shade, no node.
  auto [read, made] = setUp({0, 0x4800, 0x0111, 0}, -10);
  EXPECT_EQ(read, 2u);
  EXPECT_EQ(made, 0u);
  EXPECT_EQ(uint16_t(RW(r, fShadeWord)), 0x0BAD);
  // E0 = -178: the whole list passed over, no shade.
  std::tie(read, made) = setUp({0x0123, 0x4800, 0x0111, 0x5000, 0x0222, 0}, -178);
  EXPECT_EQ(read, 12u);
  EXPECT_EQ(made, 0u);
  EXPECT_EQ(uint16_t(RW(r, fShadeWord)), 0x0BAD);
  EXPECT_EQ(RW(r, fSky), 0x0123);
  // Threshold $4C00: the band of $4800 is passed over (its colour too) and does not move the
  // curve; the band of $5000 is scaled from the arc itself.
  SetW(kHaloThreshold, 0x4C00);
  std::tie(read, made) = setUp({0x0123, 0x4800, 0x0111, 0x5000, 0x0222, 0}, -177);
  EXPECT_EQ(read, 12u);
  ASSERT_EQ(made, 12u + 62);
  const uint32_t band = Alloc() - 62;
  EXPECT_EQ(AbsL(band - 12), 0xFFFFFFFFu) << "behind everything";
  auto scaled = [](int v, int w, int f) { return int16_t(w + int16_t(uint32_t(int32_t(int16_t(v - w)) * f * 4) >> 16)); };
  std::vector<int> sp, sq;
  for (int i = 0; i < 8; i++) sp.push_back(i % 2 ? 84 - p[i] : 160 + p[i]);
  for (int i = 0; i < 8; i++) sq.push_back(scaled(sp[size_t(i)], i % 2 ? 84 : 3231, 0x5000));
  const uint16_t shade = uint16_t(RW(r, fShadeWord));
  EXPECT_NE(shade, 0x0BAD) << "the shade was chosen";
  std::vector<int> want = {Kind(PolygonNodeHandler), Kind(BezierEdgeCommandHandler)};
  want.insert(want.end(), sp.begin(), sp.end());
  want.push_back(Kind(BezierEdgeCommandHandler));
  want.insert(want.end(), sq.begin(), sq.end());
  want.insert(want.end(), {Kind(EdgeCommandHandler), sq[0], sq[1], sp[0], sp[1], Kind(EdgeCommandHandler), sp[6], sp[7], sq[6], sq[7],
                           Kind(FillEndCommandHandler)});
  EXPECT_EQ(ReadWords(band, 30), want);
  EXPECT_EQ(SlotColour(Word(band + 60)), uint16_t((0x0222 + shade) & 0x0FFF));
  // Two bands drawn: the second runs from the first's scaled curve.
  SetW(kHaloThreshold, 0);
  std::tie(read, made) = setUp({0x0123, 0x4800, 0x0111, 0x5000, 0x0222, 0}, 0);
  ASSERT_EQ(made, 2u * (12 + 62));
  const uint32_t first = Alloc() - 2 * 62 - 12, second = Alloc() - 62;
  EXPECT_EQ(ReadWords(second + 4, 8), ReadWords(first + 22, 8));
  SetW(kHaloThreshold, 0);
}

TEST_F(BodyNodes, TheShadeWordAndTheSkyColour) {
  const uint32_t r = kRec;
  SetRW(r, fScaledCentre + 2, 0), SetRW(r, fScaledCentre + 4, 0);
  SetFW(mLightView, 0x7FFF), SetFW(mLightView + 2, 0), SetFW(mLightView + 4, 0);
  SetRW(r, fSky, 0x0100);
  // d = the Q15 dot of the light with the centre: the centre's x here, less one.
  const struct {
    int d, offset;
  } cases[] = {{-1024, -96}, {1023, -96}, {1024, -98}, {3071, -98}, {3072, -100}, {7167, -102}, {7168, -104},
               {16000, -104}, {-1025, -94}, {-5120, -92}, {-5121, -90}, {-16000, -90}};
  for (int k = 0; k < 8; k++) SetFW(-104 + 2 * k, 0x0010 * k);
  for (const auto& c : cases) {
    SetRW(r, fScaledCentre, c.d + (c.d >= 0 ? 1 : 0));  // the Q15 product takes one off a positive centre
    SetRW(r, fNearness, 4);
    CallBody(ShadeFaceColour);
    EXPECT_EQ(RW(r, fShadeWord), FW(c.offset)) << "d " << c.d;
  }
  // The sky colour only near (class 5 up) and lit (w below 0).
  SetW(kPendingColour14, 0x0777), SetW(kPendingColour14 + 32, 0x0777), SetW(kSkyFlag, 0);
  SetRW(r, fScaledCentre, 2001), SetRW(r, fNearness, 4);
  CallBody(ShadeFaceColour);
  EXPECT_EQ(AbsW(G + kPendingColour14), 0x0777u) << "class 4 never";
  SetRW(r, fNearness, 5);
  CallBody(ShadeFaceColour);
  EXPECT_EQ(AbsW(G + kPendingColour14), uint32_t(0x0100 + FW(-98))) << "w = -2";
  EXPECT_EQ(AbsW(G + kPendingColour14 + 32), uint32_t(0x0100 + FW(-98)));
  EXPECT_EQ(int16_t(AbsW(G + kSkyFlag)), -1);
  SetW(kSkyFlag, 0);
  SetRW(r, fScaledCentre, -3000), SetRW(r, fNearness, 16);
  CallBody(ShadeFaceColour);
  EXPECT_EQ(AbsW(G + kSkyFlag), 0u) << "unlit: no sky";
}

TEST_F(BodyNodes, ABodyOffTheViewStillColoursTheSkyWhenNearAndLit) {
  // The eye just outside a body to its side, looking away: its outline lies wholly off the
  // view, it is near (class 5 up) and lit from behind the eye.
  int32_t at[3] = {};
  for (int32_t x = 0x400; x < 0x1400 && !at[0]; x += 8)
    for (int32_t z = -0xF00; z < 0 && !at[0]; z += 16) {
      const Geometry g = GeometryRef(x, 0, z, 0x1000, 8);
      if (g.drawn && g.nearness >= 5 && g.nearness != 16 && OutlineRef(g).way == Outline::OffView) at[0] = x, at[2] = z;
    }
  ASSERT_NE(at[0], 0);
  const double l = std::hypot(double(at[0]), double(at[2]));
  SetFW(mLightView, int(32000 * at[0] / l)), SetFW(mLightView + 2, 0), SetFW(mLightView + 4, int(32000 * at[2] / l));
  for (uint16_t sky : {uint16_t(0x0123), uint16_t(0)}) {
    NewFrame();
    SetW(kPendingColour14, 0x0777), SetW(kPendingColour14 + 32, 0x0777), SetW(kSkyFlag, 0);
    body::Stream s;
    s.radius = 0x1000;
    s.halo = sky ? std::vector<uint16_t>{sky, 0x4100, 0x0222, 0} : std::vector<uint16_t>{0};
    const uint32_t before = Alloc();
    EXPECT_EQ(RunBody(s, {at[0], 0, at[2]}), 4 + 2 * uint32_t(s.Words().size() - 2)) << "resumed 2N on";
    EXPECT_EQ(Alloc(), before) << "no node";
    if (sky) {
      const uint16_t shade = uint16_t(RW(OpRecord(), fShadeWord));
      EXPECT_TRUE(shade == L(0) || shade == L(1) || shade == L(2) || shade == L(3)) << "a lit shade word";
      EXPECT_EQ(AbsW(G + kPendingColour14), uint32_t(0x0123 + shade));
      EXPECT_EQ(AbsW(G + kPendingColour14 + 32), uint32_t(0x0123 + shade));
      EXPECT_EQ(int16_t(AbsW(G + kSkyFlag)), -1);
    } else {
      EXPECT_EQ(AbsW(G + kPendingColour14), 0x0777u) << "a sky colour of 0: nothing";
      EXPECT_EQ(AbsW(G + kSkyFlag), 0u);
    }
  }
}

TEST_F(BodyNodes, ABodyWithoutRoomForItsNodeLeavesNoBandAndSetsTheFlag) {
  // A large body near enough for the arc, with three halo bands and with none: drawn with
  // less and less room below the interpreter's guard line. A band is drawn only with room for
  // the body's node after it, so no band stands without its body; whatever is dropped sets
  // drawBufferFullFlag.
  SetW(kHaloThreshold, 0);
  auto run = [&](const std::vector<uint16_t>& halo, uint32_t room) {
    NewFrame();
    const uint32_t line = OpRecord() + kRecordSize + 4 - 23912, start = line - room;
    MemWriteLong(drawNodeAllocPtr.addr, int(start));
    MemWriteByte(drawBufferFullFlag.addr, 0);
    body::Stream s;
    s.radius = 0x1000;
    s.halo = halo;
    RunBody(s, {0x800, 0, 0x1000});
    int bands = 0;
    uint32_t at = start;
    while (at < Alloc() && Word(at + 12) == Kind(PolygonNodeHandler)) bands++, at += 12 + 62;
    const bool body = at < Alloc() && Word(at + 12) == Kind(SpanListNodeHandler);
    return std::make_tuple(bands, body, MemReadByte(drawBufferFullFlag.addr) != 0);
  };
  for (const std::vector<uint16_t>& halo : {std::vector<uint16_t>{0x0123, 0x4800, 0x0111, 0x5000, 0x0222, 0x5800, 0x0333, 0},
                                            std::vector<uint16_t>{0}}) {
    const int all = halo.size() > 1 ? 3 : 0;
    const auto [allBands, drawn, full] = run(halo, 60000);
    ASSERT_EQ(allBands, all) << "the arc's path";
    ASSERT_TRUE(drawn);
    EXPECT_FALSE(full);
    int seen[4] = {}, bodies = 0;
    for (uint32_t room = 0; room < 500; room += 2) {
      const auto [bands, body, dropped] = run(halo, room);
      EXPECT_TRUE(body || bands == 0) << room << ": " << bands << " bands without the body";
      EXPECT_EQ(dropped, bands < all || !body) << room << " bytes of room, " << bands << " bands";
      seen[bands]++, bodies += body;
    }
    for (int n = 0; n <= all; n++) EXPECT_GT(seen[n], 0) << n << " bands at some room";
    EXPECT_GT(bodies, 0);
    EXPECT_LT(bodies, 250) << "some room too little for the body";
  }
}

}  // namespace
}  // namespace kt
