// The line editor, the placed number, the text and line services, the model and text tables
// and the extended-palette services, with the host's text and line calls recorded.
#include "text_fixture.h"

namespace kt {
namespace {

// One text host call as it stood when made: colour from d0, x from d1, y from d2, the target read
// from $38, and the text copied out, so a later reuse of the buffer can't alter the record.
struct StringCall {
  int slot;
  uint32_t colour, x, y, target;
  Bytes text;
};
std::vector<StringCall> strings;
template <int Slot>
void RecordString() {
  strings.push_back({Slot, Regs[0], Regs[1], Regs[2], AbsL(0x38), ReadText(Regs[8])});
  Regs[1] += 1000;  // "the x after the text"
}

class Services : public Text {
 protected:
  void SetUp() override {
    Text::SetUp();
    strings.clear();
    hcalls[27] = RecordString<27>;
    hcalls[28] = RecordString<28>;
    wrlong(0x30, 0x100000);
    wrlong(0x34, 0xF0000);
    wrlong(0x38, 0x100000);
  }
};

// Keys for the line editor, handed over one at a time as the pending key while it idles.
std::vector<uint8_t> keys;
size_t nextKey;
void FeedKey() {
  MemWriteByte(G + keyQueueState, 0x80);
  // Once the keys run out this goes on handing over 13, which ends the edit, so a list without a
  // closing 13 can't leave the editor idling.
  MemWriteByte(G + pendingKey, nextKey < keys.size() ? keys[nextKey++] : 13);
}

class LineEditor : public Services {
 protected:
  void SetUp() override {
    Services::SetUp();
    hcalls[31] = FeedKey;
    nextKey = 0;
  }
  // Edits `start` in place at kScratch: d1 and d2 are the position Drawn checks, d3 the most
  // characters and d4 the erase colour it looks for. The closing 0 is written separately because
  // B_ leaves it out.
  void Edit(const std::string& start, uint16_t most, std::vector<uint8_t> k) {
    keys = std::move(k);
    nextKey = 0;
    Poke(kScratch, B_(start));
    MemWriteByte(kScratch + uint32_t(start.size()), 0);
    Regs[8] = kScratch;
    Regs[0] = 12;
    Regs[1] = 40;
    Regs[2] = 100;
    Regs[3] = most;
    Regs[4] = 3;
    strings.clear();
    CallEntry(108);
  }
  std::string Result() { return Str(ReadText(kScratch)); }
  // Folds the host calls in pairs into one entry per drawing, since the editor draws each state on
  // both screens; colour and text come from the pair's first call.
  std::vector<std::string> Drawn() {
    std::vector<std::string> out;
    for (size_t i = 0; i < strings.size(); i += 2) {
      EXPECT_EQ(strings[i].target, 0xF0000u) << "first into the shown screen";
      EXPECT_EQ(strings[i + 1].target, 0x100000u) << "then into the back screen";
      EXPECT_EQ(strings[i].x, 40u);
      EXPECT_EQ(strings[i].y, 100u);
      out.push_back((strings[i].colour == 3 ? "erase " : "") + Str(strings[i].text));
    }
    return out;
  }
};

TEST_F(LineEditor, TakesLettersUpToTheMost) {
  // The ninth letter, i, is read but refused: ten keys are consumed, yet only the empty start and
  // eight letters are drawn. d3 counts the room left, 8 - 8 = 0.
  Edit("", 8, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 13});
  EXPECT_EQ(Result(), "abcdefgh");
  EXPECT_EQ(Regs[0] & 0xFFFF, 13u);
  EXPECT_EQ(Regs[8], kScratch) << "a0 the buffer";
  EXPECT_EQ(Regs[9], kScratch + 8) << "a1 the text's 0";
  EXPECT_EQ(Regs[3] & 0xFFFF, 0u);
  EXPECT_EQ(nextKey, 10u);
  EXPECT_EQ(Drawn().size(), 9u) << "the start and each letter taken";
}

TEST_F(LineEditor, EachKindOfKey) {
  Edit("", 20,
       {8, 'Z', '0', '9', ' ', '(', ')', '-', '_', '!', '.', '{', 0xA0, 0x8B, 'z', 127, 'q', 8, 13});
  // The keys !, ., {, $A0 and $8B are refused, while z and q are each taken and then deleted, by
  // 127 and by 8. Eight characters stay, so the room is 20 - 8 = 12.
  EXPECT_EQ(Result(), "Z09 ()-_");
  EXPECT_EQ(Regs[3] & 0xFFFF, 12u) << "the room left";
  const std::vector<std::string> drawn = Drawn();
  ASSERT_GE(drawn.size(), 4u);
  EXPECT_EQ(drawn[0], "") << "the empty start; backspace on it does nothing";
  EXPECT_EQ(drawn[1], "Z");
  // 'z' is taken, delete erases the text in the erase colour and draws it shorter.
  const std::vector<std::string> tail(drawn.end() - 6, drawn.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Z09 ()-_z", "erase Z09 ()-_z", "Z09 ()-_", "Z09 ()-_q",
                                            "erase Z09 ()-_q", "Z09 ()-_"}));
}

TEST_F(LineEditor, StartingTextCountsAgainstTheMost) {
  Edit("abc", 3, {'x', 'y', 8, 'z', 'w', 13});
  EXPECT_EQ(Result(), "abz");
  EXPECT_EQ(Regs[3] & 0xFFFF, 0u);
  // Six characters against a most of 3: after the backspace only ab is left and d3 is already 0,
  // so q is refused.
  Edit("abcdef", 3, {'x', 8, 'q', 13});
  EXPECT_EQ(Result(), "ab") << "a text over the most: the first deletion leaves most - 1 characters";
  EXPECT_EQ(Regs[3] & 0xFFFF, 0u);
}

TEST_F(Services, PlacedNumberEndsThirtySixPixelsRightOfItsX) {
  Regs[0] = 42;
  Regs[1] = 100;
  Regs[2] = 50;
  Call(zt3_sym::FormatPlacedNumber.addr);
  EXPECT_EQ(B(kPlacedNumberBuffer), 50u);
  EXPECT_EQ(B(kPlacedNumberBuffer + 1), 50u);
  EXPECT_EQ(Str(ReadText(G + kPlacedNumberBuffer + 2)), "42");
  EXPECT_EQ(Regs[1], 0u);
  Call(zt3_sym::DrawPlacedNumberRightAligned.addr);
  ASSERT_EQ(strings.size(), 1u);
  // The right edge is 100 + 36 = 136 and the two digits take 8 pixels, which puts the start at
  // 128.
  EXPECT_EQ(strings[0].x, 128u);
  EXPECT_EQ(strings[0].y, 50u);
  EXPECT_EQ(strings[0].colour, 15u);
  EXPECT_EQ(Str(strings[0].text), "42");
  strings.clear();
  Call(zt3_sym::DrawPlacedNumber.addr);
  ASSERT_EQ(strings.size(), 1u);
  EXPECT_EQ(strings[0].x, 128u) << "drawn where the last right alignment put it";
}

TEST_F(Services, FormattedTextIsMadeInTheBufferAndDrawnByItsPrimitive) {
  struct {
    int entry, slot, draws;
  } cases[] = {{31, 28, 1}, {37, 27, 1}, {33, 28, 2}};
  for (const auto& c : cases) {
    SetUp();
    // The target starts on the shown screen, so for entry 33 the second draw's target and the
    // value left in $38 show that the service itself moved it to the back screen.
    wrlong(0x38, 0xF0000);
    Regs[0] = 2;
    Regs[1] = 60;
    Regs[2] = 9;
    Regs[4] = 0xFFFF000F;
    Regs[5] = 0x00000005;
    Regs[6] = 0x0000FFFB;  // y -5: sign-extended in d2
    Regs[7] = 0;
    Regs[8] = 0xA0A0A0A0;
    Regs[9] = 0xA1A1A1A1;
    CallEntry(c.entry);
    ASSERT_EQ(strings.size(), size_t(c.draws)) << c.entry;
    EXPECT_EQ(strings[0].slot, c.slot);
    EXPECT_EQ(Str(strings[0].text), "60 fps 9 col");
    EXPECT_EQ(strings[0].colour, 15u);
    EXPECT_EQ(strings[0].x, 5u);
    EXPECT_EQ(strings[0].y, 0xFFFFFFFBu);
    // The recorder adds 1000 to d1 at each draw, so 1005 after entry 33's two draws means the
    // second began again at x = 5.
    EXPECT_EQ(Regs[1], 1005u) << "d1 the x after the text";
    EXPECT_EQ(Regs[0], 15u);
    EXPECT_EQ(Regs[2], 0xFFFFFFFBu);
    EXPECT_EQ(Regs[8], 0xA0A0A0A0u);
    EXPECT_EQ(Regs[9], 0xA1A1A1A1u);
    EXPECT_EQ(Regs[4], 0xFFFF000Fu);
    if (c.draws == 2) {
      EXPECT_EQ(strings[0].target, 0xF0000u);
      EXPECT_EQ(strings[1].target, 0x100000u);
      EXPECT_EQ(AbsL(0x38), 0x100000u) << "the back screen is the target afterwards";
    }
  }
}

TEST_F(Services, TheFlipShowsTheFrameRateFigure) {
  MemWriteWord(zt3_sym::frameRateFlag.addr, 0xFFFF);
  MemWriteWord(zt3_sym::frameRateFigure.addr, 25);
  MemWriteWord(0x40, 12);  // three extended colours
  Call(zt3_sym::FlipScreens.addr);
  ASSERT_EQ(strings.size(), 1u);
  EXPECT_EQ(strings[0].slot, 27) << "with a shadow";
  EXPECT_EQ(Str(strings[0].text), "25 fps 3 col");
  EXPECT_EQ(strings[0].colour, 15u);
  EXPECT_EQ(strings[0].x, 5u);
  EXPECT_EQ(strings[0].y, 5u);
}

TEST_F(Services, FormattedTextWraps) {
  Loadable({B_("ab ab ab")});
  Regs[0] = 0x4000;
  Regs[4] = 1;
  Regs[5] = 0;
  Regs[6] = 0;
  // Two words and their space need 8 + 2 + 8 = 18 pixels, more than 10, so each space becomes a
  // 13.
  Regs[7] = 10;
  CallEntry(31);
  ASSERT_EQ(strings.size(), 1u);
  EXPECT_EQ(strings[0].text, (Bytes{'a', 'b', 13, 'a', 'b', 13, 'a', 'b'}));
  EXPECT_EQ(Regs[7], 10u);
}

TEST_F(Services, PlacedStringAndColour15) {
  Poke(kScratch, {100, 50, 'H', 'i', 0});
  Regs[8] = kScratch;
  Call(zt3_sym::DrawPlacedString.addr);
  ASSERT_EQ(strings.size(), 1u);
  EXPECT_EQ(strings[0].x, 200u);
  EXPECT_EQ(strings[0].y, 50u);
  EXPECT_EQ(strings[0].colour, 15u);
  EXPECT_EQ(Str(strings[0].text), "Hi");
  EXPECT_EQ(Regs[8], kScratch + 2) << "a0 at the text";
}

TEST_F(Services, ModelAndTextTables) {
  MemWriteWord(kScratch, 0);
  MemWriteWord(kScratch + 2, 0x8010);
  Regs[8] = kScratch;
  Regs[9] = kScratch + 0x100;
  CallEntry(73);
  EXPECT_EQ(L(kModelTableBase), kScratch);
  EXPECT_EQ(L(kTextTableBase), kScratch + 0x100);
  struct {
    uint16_t model;
    uint32_t a3, d0;
    bool z;
  } cases[] = {{0, kScratch, 0, true}, {2, kScratch + 0x8010, 0x8010, false}};
  // The model number is a byte offset to a word in the table, so 2 reads $8010. That word is added
  // to the base unsigned, and N stays clear although bit 15 is set. The high word put in d0 must
  // play no part; nZ is 0 when the Z flag is set.
  for (const auto& c : cases) {
    Regs[0] = 0xFFFF0000u | c.model;
    CallEntry(140);
    EXPECT_EQ(Regs[11], c.a3) << c.model;
    EXPECT_EQ(Regs[0], c.d0) << c.model;
    EXPECT_EQ(nZ == 0, c.z) << c.model;
    EXPECT_EQ(N, 0) << c.model;
  }
  CallEntry(74);
  EXPECT_EQ(L(kModelTableBase), zt3_sym::DefaultModelTable.addr);
  EXPECT_EQ(L(kTextTableBase), zt3_sym::DefaultTextTable.addr);
  EXPECT_EQ(Str(Id(0x4000)), "") << "the default loadable table";
}

TEST_F(Services, ExtendedPaletteSlotForAColour) {
  const uint32_t table = zt3_sym::ColourSlotTable.addr;
  // $40 is the used length in bytes and the list starts at $42, so the new 4-byte entry goes to
  // offset 8 and the length grows to 12. The table byte at the colour's index remembers the slot
  // for the next request.
  MemWriteWord(0x40, 8);
  Regs[1] = 0x11111111;
  Regs[8] = 0x88888888;
  Regs[9] = 0x99999999;
  Regs[0] = 0x0ABC;
  CallEntry(43);
  EXPECT_EQ(Regs[0], 0x0ABC0008u) << "slot 8, the colour in the high word";
  EXPECT_EQ(AbsL(0x42 + 8), 0x0ABC0008u);
  EXPECT_EQ(AbsW(0x40), 12u);
  EXPECT_EQ(rdbyte(table + 0xABC), 8);
  EXPECT_EQ(Regs[1], 0x11111111u);
  EXPECT_EQ(Regs[8], 0x88888888u);
  EXPECT_EQ(Regs[9], 0x99999999u);
  Regs[0] = 0x0ABC;
  CallEntry(43);
  EXPECT_EQ(Regs[0] & 0xFFFF, 8u) << "asked again: the same slot";
  EXPECT_EQ(AbsW(0x40), 12u);
  MemWriteByte(table, 4);
  Regs[0] = 0;
  CallEntry(43);
  EXPECT_EQ(Regs[0] & 0xFFFF, 0u) << "colour 0 with its byte set";
  // At 248 nothing is added: the result is 0, and the length and the colour's table byte stay as
  // they were.
  MemWriteWord(0x40, 248);
  Regs[0] = 0x0123;
  CallEntry(43);
  EXPECT_EQ(Regs[0], 0u) << "the list is full";
  EXPECT_EQ(AbsW(0x40), 248u);
  EXPECT_EQ(rdbyte(table + 0x123), 0);
  // A colour above $fff stays inside the table.
  MemWriteWord(0x40, 16);
  // Only the low 12 bits index the table: $F456 lands on $456.
  Regs[0] = 0xF456;
  CallEntry(43);
  EXPECT_EQ(rdbyte(table + 0x456), 16);
  // The slot word after the commit is the colour value.
  MemWriteWord(0x44 + 8, 0xFFC0);
  Regs[4] = 8;
  CallEntry(44);
  // Entry 44 takes the slot in d4, reads the second word of its entry at $44 + 8 and returns it
  // sign-extended in a3.
  EXPECT_EQ(Regs[11], 0xFFFFFFC0u);
}

// The clipped line is the unclipped line drawn between the clipped ends: both services are
// compared by the host calls they make, with every span host call recorded with its stack
// arguments and the line address and span registers.
struct HostCall {
  int slot;
  uint32_t args[3], d4, d5, a3;
  bool operator==(const HostCall&) const = default;
};
std::vector<HostCall> drawn;
template <int k>
void RecordDraw() {
  const uint32_t sp = Regs[15];
  drawn.push_back({k, {MemReadLong(sp), MemReadLong(sp + 4), MemReadLong(sp + 8)}, Regs[4] & 0xFFFF,
                   Regs[5] & 0xFFFF, Regs[11]});
}
struct Line {
  int x0, y0, x1, y1;
};

TEST_F(Services, LinesAreClippedIntoTheView) {
  hcalls[3] = RecordDraw<3>;
  hcalls[4] = RecordDraw<4>;
  hcalls[5] = RecordDraw<5>;
  hcalls[6] = RecordDraw<6>;
  hcalls[7] = RecordDraw<7>;
  hcalls[8] = RecordDraw<8>;
  hcalls[9] = RecordDraw<9>;
  hcalls[10] = RecordDraw<10>;
  hcalls[11] = RecordDraw<11>;
  // Coordinates are cut to 16 bits, so -1 goes in as $FFFF. The records are returned by value,
  // since the next draw clears the shared list.
  const auto draw = [&](int entry, const Line& l) {
    drawn.clear();
    Regs[0] = uint32_t(l.x0) & 0xFFFF;
    Regs[1] = uint32_t(l.y0) & 0xFFFF;
    Regs[2] = uint32_t(l.x1) & 0xFFFF;
    Regs[3] = uint32_t(l.y1) & 0xFFFF;
    Regs[8] = 60;
    Regs[12] = 0x00012344;
    CallEntry(entry);
    return drawn;
  };
  // `drawn` lists the lines that entry 41 must be given to match entry 40 on `in`. The view's last
  // column is 319 and its last row 167, so 320 is cut to 319 and 200 to 167; an empty list means
  // no host call at all. The order of the ends matters too: -50 to 400 is drawn from 319 back to
  // 0.
  struct {
    Line in;
    std::vector<Line> drawn;
  } cases[] = {
      {{-1, 10, 100, 10}, {{0, 10, 100, 10}}},
      {{400, 10, 500, 10}, {}},
      {{319, 167, 0, 0}, {{319, 167, 0, 0}}},
      {{320, 0, 0, 0}, {{319, 0, 0, 0}}},
      {{10, 10, 10, 200}, {{10, 167, 10, 10}}},  // the clipped second end first
      {{-50, 80, 400, 80}, {{319, 80, 0, 80}}},
      {{-10, -10, -5, -5}, {}},
  };
  for (const auto& c : cases) {
    std::vector<HostCall> want;
    for (const Line& l : c.drawn) {
      const std::vector<HostCall> part = draw(41, l);
      // Without this, two empty records would compare equal and the case would pass with nothing
      // drawn.
      ASSERT_FALSE(part.empty());
      want.insert(want.end(), part.begin(), part.end());
    }
    EXPECT_EQ(draw(40, c.in), want) << c.in.x0 << "," << c.in.y0;
    EXPECT_EQ(Regs[14], G) << "a6 kept";
    EXPECT_EQ(Regs[13], zt3_sym::ServiceJumpTable.addr) << "a5 kept";
    EXPECT_EQ(Regs[12], 0x00012344u) << "a4 kept";
  }
}

}  // namespace
}  // namespace kt
