// Extended-palette slots, their commit into the picture palette or the host's extended
// palette, and the span handlers with their table.
#include "draw_fixture.h"

namespace kt {
namespace {

// The list is a length word, then entries of four bytes, each a colour word and a slot word. The
// length counts the bytes of entries in use, so it is also the next slot to give out: entry i gets
// slot 4 * i, and a length of 4 means that only entry 0, black, is present.
constexpr uint32_t kList = 0x40;

class Palette : public Draw {
 protected:
  void SetUp() override {
    Draw::SetUp();
    ResetList();
  }
  // As the draw tree's reset leaves the list.
  void ResetList() {
    MemWriteWord(kList, 4);
    MemWriteLong(kList + 2, 0);
  }
  uint32_t Slot(int colour) { return MemReadByte(zt3_sym::ColourSlotTable.addr + uint32_t(colour)) & 0xFF; }
  // The colour goes in through d6 and comes back in its high word, with the slot in the low word,
  // so the result is masked to 16 bits.
  int Alloc(int colour) {
    Regs[6] = uint32_t(colour);
    Call(zt3_sym::AllocExtPaletteSlot.addr);
    return int(Regs[6] & 0xFFFF);
  }
  uint32_t ListLen() { return AbsW(kList); }
  uint32_t EntryColour(int i) { return AbsW(kList + 2 + 4u * uint32_t(i)); }
  uint32_t EntrySlot(int i) { return AbsW(kList + 4 + 4u * uint32_t(i)); }
};

TEST_F(Palette, TheImageGivesTheGreyItsFixedSlotAndNothingElse) {
  int others = 0;
  for (int c = 0; c < 0x1000; c++)
    if (c != 0xAAA && Slot(c) != 0) others++;
  EXPECT_EQ(others, 0);
  EXPECT_EQ(Slot(0xAAA), 252u);
  EXPECT_EQ(Alloc(0xAAA), 252);
  EXPECT_EQ(ListLen(), 4u);
}

TEST_F(Palette, AColourTakesOneEntryAFrame) {
  EXPECT_EQ(Alloc(0x123), 4);
  EXPECT_EQ(Regs[6] >> 16, 0x123u) << "the colour in the high word";
  EXPECT_EQ(EntryColour(1), 0x123u);
  EXPECT_EQ(EntrySlot(1), 4u);
  EXPECT_EQ(ListLen(), 8u);
  EXPECT_EQ(Slot(0x123), 4u);
  EXPECT_EQ(Regs[13], zt3_sym::ColourSlotTable.addr);
  // 0x55 is a marker no allocation would write here; if the second request rewrote entry 1, the
  // slot would read 4 again.
  MemWriteWord(kList + 4 + 4, 0x55);  // a second request leaves the list alone
  EXPECT_EQ(Alloc(0x123), 4);
  EXPECT_EQ(ListLen(), 8u);
  EXPECT_EQ(EntrySlot(1), 0x55u);
  EXPECT_EQ(Alloc(0xF00), 8);
  EXPECT_EQ(EntrySlot(2), 8u);
}

TEST_F(Palette, AFullListGivesBlackButKnownColoursKeepTheirSlots) {
  EXPECT_EQ(Alloc(0x321), 4);
  // Slots run up to 244, entry 61. At length 248 a new colour gets slot 0 and leaves no byte in
  // the table, while a colour that already has a byte is answered from it without looking at the
  // length.
  MemWriteWord(kList, 248);
  EXPECT_EQ(Alloc(0x456), 0);
  EXPECT_EQ(Slot(0x456), 0u);
  EXPECT_EQ(ListLen(), 248u);
  EXPECT_EQ(Alloc(0x321), 4);
  // Black with a byte of its own still resolves to entry 0.
  ResetList();
  MemWriteByte(zt3_sym::ColourSlotTable.addr, 8);
  EXPECT_EQ(Alloc(0), 0);
  EXPECT_EQ(ListLen(), 4u);
}

TEST_F(Palette, ColourWordsAboveTwelveBitsStayInsideTheTable) {
  // The table has one byte for each 12-bit colour, 0x1000 in all. Unmasked, 0xF123 would index
  // past its end, and 0x7123 does so without the sign bit set, so the bytes behind the table are
  // compared before and after.
  const uint32_t after = zt3_sym::ColourSlotTable.addr + 0x1000;
  std::vector<uint8_t> before(m68kram + after, m68kram + after + 0x1000);
  EXPECT_EQ(Alloc(0xF123), 4);
  EXPECT_EQ(Slot(0x123), 4u);
  EXPECT_EQ(Alloc(0x7123), 4);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), m68kram + after));
  // A stray colour word in the list is cleared modulo $1000 too.
  MemWriteWord(kList + 2 + 4, 0xF123);
  MemWriteWord(kList, 12);
  Regs[9] = G + pendingPalettes;
  Call(zt3_sym::CommitExtPalette.addr);
  EXPECT_EQ(Slot(0x123), 0u);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), m68kram + after));
}

class Commit : public Palette {
 protected:
  int hostCalls17 = 0;
  // These are static because the hook is a lambda without captures; SetUp must therefore clear the
  // count for each test.
  static inline uint32_t listArg;
  static inline int made;
  void SetUp() override {
    Palette::SetUp();
    made = 0;
    hcalls[17] = [] {
      made++;
      listArg = AbsL(Regs[15]);
    };
    // Sixteen words of A are followed by sixteen of B. Each starts with a distinct value, 0x700 to
    // 0x71F, so a word left alone can be told from one copied or overwritten.
    for (int i = 0; i < 32; i++) MemWriteWord(P() + 2u * uint32_t(i), 0x700 + i);
  }
  static uint32_t P() { return G + pendingPalettes; }
  void Allocate(int n) {
    for (int i = 1; i <= n; i++) ASSERT_EQ(Alloc(0x100 + i), 4 * i);
  }
  void CommitWith(int limit) {
    SetW(extPaletteLimit, uint32_t(limit));
    Regs[9] = P();
    Regs[12] = 0x0C0C0C0C;
    Call(zt3_sym::CommitExtPalette.addr);
    EXPECT_EQ(Regs[9], P());
    EXPECT_EQ(Regs[12], 0x0C0C0C0Cu);
    EXPECT_EQ(Regs[13], zt3_sym::ServiceJumpTable.addr);
    EXPECT_EQ(Regs[14], G);
  }
  uint32_t A(int i) { return AbsW(P() + 2u * uint32_t(i)); }
  uint32_t B(int i) { return AbsW(P() + 32 + 2u * uint32_t(i)); }
};

// Thirteen colours bring the length to 4 + 13 * 4 = 56, which still fits a limit of 52; the
// fourteenth, in the next test, makes it 60 and sends the list to the host. The table bytes are
// freed either way, so the next frame allocates afresh.
TEST_F(Commit, ColoursThatFitGoIntoThePicturePalette) {
  Allocate(13);
  CommitWith(52);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(A(0), 0x700u);
  for (int i = 1; i <= 13; i++) EXPECT_EQ(A(i), 0x100u + uint32_t(i)) << i;
  EXPECT_EQ(A(14), 0x70Eu);
  for (int i = 0; i <= 13; i++) EXPECT_EQ(B(i), A(i)) << i;
  EXPECT_EQ(B(14), 0x71Eu);
  for (int i = 1; i <= 13; i++) EXPECT_EQ(Slot(0x100 + i), 0u) << "freed " << i;
  EXPECT_EQ(EntrySlot(13), 52u) << "drawn as palette index 13";
}

TEST_F(Commit, MoreColoursGoToTheHost) {
  Allocate(14);
  CommitWith(52);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(listArg, kList);
  EXPECT_EQ(A(1), 0x701u) << "the picture palette is left alone";
  EXPECT_EQ(B(0), 0x710u);
  for (int i = 1; i <= 14; i++) EXPECT_EQ(Slot(0x100 + i), 0u);
  EXPECT_EQ(Regs[15], 0xF0000u);
}

// The limit decides how many entries past 8 the picture palette takes and how much of A is
// copied into B; an odd limit never copies past B's last word.
TEST_F(Commit, TheLimitSetsHowMuchOfThePaletteIsUsed) {
  struct Case {
    int limit, lastEntry, lastCopied;
  } cases[] = {{52, 13, 13}, {48, 12, 12}, {44, 11, 11}, {40, 11, 10}, {200, 11, 15}};
  // The last word copied to B is limit / 4, at most 15: 40 gives 10 and 200 gives 15. Entries go
  // into A up to 13 for a limit of 52, 12 for 48 and 11 for the others.
  for (const Case& c : cases) {
    ResetList();
    for (int i = 0; i < 32; i++) MemWriteWord(P() + 2u * uint32_t(i), 0x700 + i);
    // The entries are written behind the list's back and the length stays 4, so no limit here
    // sends the list to the host, and the copy into A is seen not to depend on the length.
    for (int i = 1; i <= 15; i++) MemWriteLong(kList + 2 + 4u * uint32_t(i), (0x200 + i) << 16 | 4 * i);
    const uint32_t beyond = AbsW(P() + 64);
    CommitWith(c.limit);
    for (int i = 1; i <= 15; i++)
      EXPECT_EQ(A(i), i <= c.lastEntry ? 0x200u + uint32_t(i) : 0x700u + uint32_t(i))
          << c.limit << " word " << i;
    for (int i = 0; i < 16; i++)
      EXPECT_EQ(B(i), i <= c.lastCopied ? A(i) : 0x710u + uint32_t(i)) << c.limit << " B " << i;
    EXPECT_EQ(AbsW(P() + 64), beyond);
  }
}

// Freeing follows the list's length but copying does not: the stale entry 1 still reaches A, while
// its byte in the slot table stays.
TEST_F(Commit, AnEmptyListStillCopiesAndClearsNothing) {
  MemWriteLong(kList + 2 + 4, 0x1230004);  // entry 1 left from an earlier frame
  MemWriteByte(zt3_sym::ColourSlotTable.addr + 0x123, 4);
  CommitWith(52);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(Slot(0x123), 4u);
  EXPECT_EQ(A(1), 0x123u);
  for (int i = 0; i <= 13; i++) EXPECT_EQ(B(i), A(i));
}

// ---- Span handlers -----------------------------------------------------------------------

int16_t TableWord(int i) { return int16_t(MemReadWord(zt3_sym::SpanHandlerTable.addr + 2u * uint32_t(i))); }
// Table words are signed offsets from the table's own address; the sign extension lets a handler
// lie before the table.
uint32_t Handler(int i) { return zt3_sym::SpanHandlerTable.addr + uint32_t(int32_t(TableWord(i))); }

TEST_F(Draw, SpanTableEntriesLeadToHandlersThatDrawTheirWidth) {
  const uint32_t run = zt3_sym::SpanFillRun.addr, pixel = zt3_sym::SpanPlotPixel.addr,
                 line = zt3_sym::SpanFillWholeLine.addr, back = zt3_sym::SpanFillBackground16.addr;
  EXPECT_EQ(Handler(0), pixel);
  EXPECT_EQ(Handler(321), back);
  for (int i = 1; i <= 320; i++) {
    const uint32_t h = Handler(i);
    ASSERT_TRUE(h == run || (i == 1 && h == pixel) || (i == 320 && h == line)) << i;
  }
  // Through the table, each width draws that many pixels and keeps every register.
  MemWriteWord(zt3_sym::spanColour.addr, 0x2C);
  for (int i : {0, 1, 2, 5, 100, 319}) {
    spans.clear();
    // Every register gets a different value, so one that is changed or swapped shows up in the
    // comparison.
    for (int r = 0; r < 15; r++) Regs[r] = 0x01010101u * uint32_t(r + 3);
    Regs[11] = kScreenA + 160 * 7;  // a3: line 7
    // Width 319 starts at column 1 to end exactly at the right edge, 1 + 319 = 320.
    Regs[4] = i == 319 ? 1 : 10;
    Regs[5] = i == 0 ? 0x7777 : uint32_t(2 * i);  // entry 0 ignores d5
    uint32_t saved[15];
    std::copy(Regs, Regs + 15, saved);
    Harness_Call(Handler(i));
    EXPECT_TRUE(std::equal(saved, saved + 15, Regs)) << i;
    EXPECT_EQ(spans, std::vector<Span>{S(7, int(Regs[4]), i, 0x2C)}) << i;
  }
  spans.clear();
  Regs[11] = kScreenB + 160 * 199;
  Regs[4] = 0;
  Harness_Call(Handler(320));
  EXPECT_EQ(spans, std::vector<Span>{S(199, 0, 320, 0x2C)});
  EXPECT_EQ(spans[0].screen, kScreenB);
  spans.clear();
  // A line is 160 bytes and a group of 16 pixels is 8, so group 2 starts at column 32. Bit 15 of
  // the mask in d7 is the leftmost pixel: 0x8001 marks columns 32 and 47.
  Regs[11] = kScreenA + 160 * 3 + 8 * 2;  // group 2 of line 3
  Regs[7] = 0x8001;
  Harness_Call(Handler(321));
  EXPECT_EQ(spans, (std::vector<Span>{S(3, 32, 1, 0x2C), S(3, 47, 1, 0x2C)}));
  EXPECT_EQ(Regs[15], 0xF0000u);
}

TEST_F(Draw, SetFillColourSetsTheColourAndTheTable) {
  // Only the low word of a0 is the colour; the 0x1234 above it must not reach spanColour. The same
  // register returns the table's address, ready for the span calls.
  Regs[8] = 0x1234003C;
  Call(zt3_sym::SetFillColour.addr);
  EXPECT_EQ(AbsW(zt3_sym::spanColour.addr), 0x3Cu);
  EXPECT_EQ(Regs[8], zt3_sym::SpanHandlerTable.addr);
  // The service entries reach it and the do-nothing return.
  Regs[8] = 0x24;
  CallEntry(47);
  EXPECT_EQ(AbsW(zt3_sym::spanColour.addr), 0x24u);
  CallEntry(46);
  EXPECT_EQ(Regs[15], 0xF0000u);
}

}  // namespace
}  // namespace kt
