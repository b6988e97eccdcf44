// Stalk markers and masked columns, clipped to the buffer; bitmaps into both buffers; screen
// addresses.
#include "draw_fixture.h"

namespace kt {
namespace {

class Markers : public Draw {
 protected:
  std::vector<Span> Marker(int x, int y, int h, int flag, int colour = 0x24) {
    spans.clear();
    Regs[13] = 0x55555555, Regs[14] = 0x66666666;
    for (int i = 0; i < 8; i++) Regs[i] = 0xDEAD0000u + uint32_t(i);
    Regs[0] = uint32_t(x), Regs[1] = uint32_t(y), Regs[2] = uint32_t(h), Regs[3] = uint32_t(flag);
    Regs[8] = uint32_t(colour);
    Harness_Call(zt3_sym::DrawStalkMarker.addr);
    EXPECT_EQ(Regs[13], 0x55555555u);
    EXPECT_EQ(Regs[14], 0x66666666u);
    EXPECT_EQ(Regs[8], zt3_sym::SpanHandlerTable.addr);
    EXPECT_EQ(Regs[15], 0xF0000u);
    return Merged();
  }
  // The pixels of a column of lines [from, to] at columns [x0, x1].
  static std::vector<Span> Block(int from, int to, int x0, int x1, int colour = 0x24) {
    std::vector<Span> v;
    for (int y = from; y <= to; y++) v.push_back(S(y, x0, x1 - x0 + 1, colour));
    return v;
  }
  static std::vector<Span> Join(std::vector<Span> a, const std::vector<Span>& b) {
    a.insert(a.end(), b.begin(), b.end());
    spans = a;  // joined as the recorder's spans are
    return Merged();
  }
};

TEST_F(Markers, UpwardMarkersInThePanel) {
  EXPECT_EQ(Marker(160, 180, 5, 0), Join(Block(176, 180, 159, 160), Block(174, 175, 159, 162)));
  EXPECT_EQ(Marker(160, 180, 0, 0), Block(179, 180, 159, 162));
  EXPECT_EQ(AbsW(zt3_sym::spanColour.addr), 0x24u);
}

TEST_F(Markers, UpwardMarkersEnteringTheView) {
  // Into the view the marker turns colour value 60, or ends when flagged.
  EXPECT_EQ(Marker(160, 170, 5, 0),
            Join(Join(Block(168, 170, 159, 160), Block(166, 167, 159, 160, 60)),
                 Block(164, 165, 159, 162, 60)));
  EXPECT_EQ(AbsW(zt3_sym::spanColour.addr), 60u);
  EXPECT_EQ(Marker(160, 170, 5, -1), Block(168, 170, 159, 160));
  EXPECT_EQ(Marker(160, 170, 2, 0),
            Join(Join(Block(169, 170, 159, 160), Block(168, 168, 159, 162)),
                 Block(167, 167, 159, 162, 60)));
  EXPECT_EQ(Marker(160, 170, 2, -1), Join(Block(169, 170, 159, 160), Block(168, 168, 159, 162)));
  // A base in the view never changes colour.
  EXPECT_EQ(Marker(50, 100, 3, 0), Join(Block(98, 100, 49, 50), Block(96, 97, 49, 52)));
}

TEST_F(Markers, DownwardMarkersDrawBehindThePicture) {
  EXPECT_EQ(Marker(160, 190, -3, 0), Join(Block(190, 194, 159, 160), Block(193, 194, 161, 162)));
  EXPECT_EQ(Marker(160, 190, -8, 0), Join(Block(190, 198, 159, 160), Block(198, 198, 161, 162)));
  EXPECT_EQ(Marker(160, 190, -18, 0), Block(190, 198, 159, 160));
  // Position 0 of a group: the left pixel through the group before, with mask 1.
  EXPECT_EQ(Marker(176, 190, -1, 0), Join(Block(190, 192, 175, 176), Block(191, 192, 177, 178)));
  // The host paints only where the screen is 0: every masked call goes through slot 10.
  int back = 0;
  hcalls[10] = [] { spans.push_back({0, 0, 0, 0, 0}); };
  spans.clear();
  Regs[0] = 100, Regs[1] = 180, Regs[2] = uint32_t(-2), Regs[8] = 0x24;
  Harness_Call(zt3_sym::DrawStalkMarker.addr);
  back = int(spans.size());
  EXPECT_EQ(back, 4 + 2) << "one call a line of the stalk and of the foot";
}

// Near the buffer's edges only the pixels on it are drawn.
TEST_F(Markers, MarkersAreClippedToTheBuffer) {
  EXPECT_EQ(Marker(0, 180, 2, 0), Join(Block(179, 180, 0, 0), Block(177, 178, 0, 2)));
  EXPECT_EQ(Marker(319, 180, 1, 0), Join(Block(180, 180, 318, 319), Block(178, 179, 318, 319)));
  EXPECT_EQ(Marker(100, 3, 5, 0), Join(Block(0, 3, 99, 100), std::vector<Span>{}));
  EXPECT_EQ(Marker(100, 250, 55, 0).back().line, 199);
  EXPECT_TRUE(Marker(-5, 180, 3, 0).empty());
  EXPECT_TRUE(Marker(400, 180, 3, 0).empty());
  // Downwards: a column starting above the buffer, at column 0, at 320 and beyond.
  EXPECT_TRUE(Marker(50, -3, -1, 0).empty());
  EXPECT_EQ(Marker(50, -3, -3, 0), Block(0, 1, 49, 52));
  EXPECT_EQ(Marker(0, 190, -1, 0), Join(Block(190, 192, 0, 0), Block(191, 192, 1, 2)));
  EXPECT_EQ(Marker(320, 190, -1, 0), Block(190, 192, 319, 319));
  EXPECT_EQ(Marker(318, 190, -1, 0), Join(Block(190, 192, 317, 318), Block(191, 192, 319, 319)));
  EXPECT_EQ(Marker(-1, 190, -1, 0), Block(191, 192, 0, 1)) << "only the foot";
  EXPECT_TRUE(Marker(-3, 190, -1, 0).empty());
  EXPECT_TRUE(Marker(160, 199, -4, 0).empty());
  EXPECT_TRUE(Marker(160, -300, -40, 0).empty());
  for (int x : {-32768, -16, 15, 16, 17, 303, 304, 335, 32767})
    for (int y : {-32768, -100, -1, 0, 167, 168, 199, 200, 32767})
      for (int h : {-32768, -300, -1, 0, 1, 300, 32767}) Marker(x, y, h, 0);
  EXPECT_EQ(outside, 0);
}

TEST_F(Markers, MaskedColumnKeepsItsRegisters) {
  Regs[0] = 100, Regs[1] = 150, Regs[2] = 3, Regs[5] = 0x5555;
  Regs[8] = zt3_sym::SpanHandlerTable.addr;
  Regs[10] = 0xA2A2A2A2, Regs[9] = 0xA1A1A1A1, Regs[12] = 0xA4A4A4A4, Regs[13] = 0xA5A5A5A5;
  Harness_Call(zt3_sym::DrawMaskedColumn.addr);
  EXPECT_EQ(Regs[1], 150u);
  EXPECT_EQ(Regs[5], 0x5555u);
  EXPECT_EQ(Regs[8], zt3_sym::SpanHandlerTable.addr);
  EXPECT_EQ(Regs[9], 0xA1A1A1A1u);
  EXPECT_EQ(Regs[10], 0xA2A2A2A2u);
  EXPECT_EQ(Regs[12], 0xA4A4A4A4u);
  EXPECT_EQ(Regs[13], 0xA5A5A5A5u);
  EXPECT_EQ(spans.size(), 4u);
}

TEST_F(Draw, ColumnMasksMarkEachColumnPair) {
  EXPECT_EQ(AbsW(zt3_sym::ColumnMaskTable.addr), 0x8000u);
  for (int p = 1; p < 16; p++)
    EXPECT_EQ(AbsW(zt3_sym::ColumnMaskTable.addr + 2u * uint32_t(p)), (0xC000u >> (p - 1)) & 0xFFFF) << p;
}

TEST_F(Draw, ComputeScreenAddressGivesTheChunkyLine) {
  for (auto [y, screen] : {std::pair{100, kScreenA}, {0, kScreenB}, {199, kScreenB}, {-5, kScreenA}, {511, kScreenA}}) {
    MemWriteLong(0x38, int(screen));
    Regs[0] = 0xFFFF0000u | uint32_t(y & 0xFFFF);
    CallEntry(45);
    EXPECT_EQ(Regs[14], uint32_t(int32_t(screen) + 320 * y)) << y;
    EXPECT_EQ(Regs[0], uint32_t(256 * y)) << y;
  }
  MemWriteLong(0x38, int(kScreenA));
  Regs[0] = 100;
  CallEntry(45);
  EXPECT_EQ(Regs[14], 0xF7D00u);
  EXPECT_EQ(Regs[0], 25600u);
}

// Both buffers, the pointer hidden around it, and the back screen the drawing screen after.
TEST_F(Draw, BitmapsGoIntoBothBuffers) {
  static std::vector<std::pair<uint32_t, uint32_t>> blits;  // screen, bitmap
  static std::vector<int> order;
  blits.clear(), order.clear();
  hcalls[5] = [] {
    blits.push_back({AbsL(Regs[15] + 12), AbsL(Regs[15] + 8)});
    EXPECT_EQ(AbsW(Regs[15] + 4), 30u);
    EXPECT_EQ(AbsW(Regs[15] + 6), 40u);
    order.push_back(5);
  };
  hcalls[3] = [] { order.push_back(3); };
  hcalls[4] = [] { order.push_back(4); };
  const uint32_t bmp = 0xE0000;
  MemWriteWord(bmp, 1), MemWriteWord(bmp + 2, 2);
  SetB(pointerFlags, 1);  // placed and shown
  MemWriteLong(0x38, int(kScreenB));  // drawing into the front screen before
  Regs[0] = 30, Regs[1] = 40, Regs[8] = bmp;
  CallEntry(22);
  ASSERT_EQ(blits.size(), 2u);
  EXPECT_EQ(blits[0], (std::pair{kScreenB, bmp}));
  EXPECT_EQ(blits[1], (std::pair{kScreenA, bmp}));
  EXPECT_EQ(AbsL(0x38), kScreenA);
  EXPECT_EQ(order, (std::vector<int>{4, 5, 5, 3})) << "restored under the pointer, drawn again";
  EXPECT_EQ(Regs[0], 30u);
  EXPECT_EQ(Regs[1], 40u);
  EXPECT_EQ(Regs[8], bmp);
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

// Modules reach the drawing routines through the service table, with a5 and a6 their own.
TEST_F(Draw, TheServiceEntriesLeadToTheDrawingRoutines) {
  struct Case {
    int entry;
    std::vector<int> d;
    size_t spans;
  } cases[] = {
      {20, {100, 190, 3, 0}, 5},                    // stalk marker: 3 stalk lines, 2 head lines
      {39, {100, 50, 6}, 6},                        // disc of 6: 6 rows
      {42, {10, 10, 20, 10, 10, 20, 20, 20}, 10},  // square: 10 lines
  };
  for (const Case& c : cases) {
    spans.clear();
    Run(Entry(c.entry), c.d, 0x34);
    EXPECT_EQ(Merged().size(), c.spans) << c.entry;
    for (const Span& s : spans) EXPECT_EQ(s.colour, 0x34) << c.entry;
  }
}

}  // namespace
}  // namespace kt
