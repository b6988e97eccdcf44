// Text lookup: id ranges, the copy with its escapes, nesting, the bounds of a text, word wrap.
#include "text_fixture.h"

namespace kt {
namespace {

using Lookup = Text;

TEST_F(Lookup, IdRangesReachTheirTables) {
  Loadable({B_("zero"), B_("one")});
  EXPECT_EQ(Id(1), Bytes{}) << "built-in text 1 is not written: empty";
  EXPECT_EQ(Regs[8], kTextBuffer + 1);
  EXPECT_EQ(Str(Id(2, 50, 7)), "50 fps 7 col") << "built-in text 2 formats d1 and d2";
  EXPECT_EQ(Str(Id(0x4000)), "zero");
  EXPECT_EQ(Str(Id(0x4001)), "one");
  EXPECT_EQ(Regs[8], kTextBuffer + 4) << "a0 just past the 0";
  EXPECT_EQ(Str(Id(0x3004, 1234)), "1234") << "a formatter on its own";
}

// A table knows how many texts it holds: an id past them is the empty text, whether asked
// for directly, inserted by an escape inside another text, or copied by index; the word
// after the offset row is never taken for an offset.
TEST_F(Lookup, AnIdPastItsTableIsTheEmptyText) {
  const uint32_t t = kScratch;
  MemWriteWord(t - 2, 4);                                   // two texts
  MemWriteWord(t + 0, 8);
  MemWriteWord(t + 2, 12);
  MemWriteWord(t + 4, 18);                                  // would reach "XX"
  Poke(t + 8, {'a', 'b', 0});
  Poke(t + 12, {'<', 255, 0x40, 0x02, '>', 0});
  Poke(t + 18, {'X', 'X', 0});
  SetL(kTextTableBase, t);
  EXPECT_EQ(Id(0x4002), Bytes{});
  EXPECT_EQ(Regs[8], kTextBuffer + 1) << "a0 just past the 0";
  EXPECT_EQ(Id(0x7FFF), Bytes{});
  EXPECT_EQ(Str(Id(0x4001)), "<>") << "an inserted id past the table inserts nothing";
  EXPECT_EQ(Str(Id(0x4000)), "ab");
  EXPECT_EQ(Id(0x2FFF), Bytes{}) << "past the built-in texts";
  Regs[0] = 4;
  Regs[9] = t;
  Regs[8] = kTextBuffer;
  CallEntry(62);
  EXPECT_EQ(ReadText(kTextBuffer), Bytes{}) << "CopyIndexedString past the table";
}

TEST_F(Lookup, ModuleTextsEnterSlotNineWithTheDoubledIdAndTableOffset) {
  struct {
    uint32_t id;
    int module;
    uint32_t d0, d7;
  } cases[] = {
      {0x8000, 0, 0, 0},
      {0x83FF, 1, 0x07FE, 8},
      {0x9E00, 15, 0x3C00, 120},
      {0xA3FF, 17, 0x47FE, 136},
  };
  for (const auto& c : cases) {
    SetUp();
    SetModule(c.module, ProbeHeader(9), 0);
    Id(c.id);
    ASSERT_EQ(probeCalls.size(), 1u) << std::hex << c.id;
    EXPECT_EQ(probeCalls[0].d[0] & 0xFFFF, c.d0) << std::hex << c.id;
    EXPECT_EQ(probeCalls[0].d[7] & 0xFFFF, c.d7) << std::hex << c.id;
    EXPECT_EQ(probeCalls[0].a[4], ProbeHeader(9)) << "a4 = the module's header";
    EXPECT_EQ(MemReadWord(zt3_sym::textDepth.addr), 0) << "the text is closed on the slot's return";
  }
}

TEST_F(Lookup, StoredEscapesAreExpandedAsTheyAreCopied) {
  Loadable({
      {'A', 253, 40, 'B'},
      {'A', 254, 0, 5, 'B'},
      {'A', 200, 128, 252, 'B'},
      {'X', 255, 0x30, 0x10, 'Y'},
      {'<', 255, 0x40, 0x05, '>'},
      {'[', 255, 0x40, 0x03, ']'},
      {'i', 'n'},
      {'A', 'B', 255, 0x30, 0x00, 'C'},
      {255, 0x30, 0x00},
      {'x', 253, 0},
  });
  struct {
    uint32_t id;
    Bytes out;
  } cases[] = {
      {0x4000, {'A', 30, 40, 'B'}},
      {0x4001, {'A', 31, 0, 5, 'B'}},  // the 0 is an argument, not the end
      {0x4002, {'A', 200, 128, 252, 'B'}},
      {0x4003, B_("X0:00:02Y")},  // formatter $3010 with d1 = two seconds
      {0x4004, B_("<[X0:00:02Y]>")},  // three levels
      {0x4007, B_("ABC")},  // an empty insertion takes nothing from the text
      {0x4008, {}},
  };
  for (const auto& c : cases) {
    Id(c.id, 99420);
    Bytes got;
    for (size_t i = 0; i <= c.out.size(); i++) got.push_back(uint8_t(rdbyte(kTextBuffer + uint32_t(i))));
    Bytes want = c.out;
    want.push_back(0);
    EXPECT_EQ(got, want) << std::hex << c.id;
    EXPECT_EQ(Regs[8], kTextBuffer + c.out.size() + 1) << std::hex << c.id;
  }
  Id(0x4009);
  EXPECT_EQ(rdbyte(kTextBuffer + 1), 30);
  EXPECT_EQ(rdbyte(kTextBuffer + 2), 0) << "a position byte 0 is copied";
  EXPECT_EQ(rdbyte(kTextBuffer + 3), 0) << "the end";
  EXPECT_EQ(Regs[8], kTextBuffer + 4);
}

TEST_F(Lookup, CopyIndexedStringTakesATableAndAByteOffset) {
  WriteTable(kScratch, {B_("first"), B_("second")});
  Regs[0] = 2;
  Regs[9] = kScratch;
  Regs[8] = kTextBuffer;
  CallEntry(62);
  EXPECT_EQ(Str(ReadText(kTextBuffer)), "second");
  EXPECT_EQ(Regs[8], kTextBuffer + 7);
  EXPECT_EQ(Regs[9], kScratch + 4 + 6 + 7) << "a1 just past the source's 0";
}

// A text that includes itself, an overlong text, a bad formatter code and a module above 17
// each end the text where it stands: terminated, a0 just past the 0, the stack and d1-d3 as
// the caller had them, and nothing written past the bound.
TEST_F(Lookup, RunawayTextsEndTheTextNotTheProgram) {
  constexpr size_t kSome = ~size_t(0);  // runs until the bound; its length is not the point
  const std::vector<Bytes> table = {
      {'s', 'e', 'l', 'f', 255, 0x40, 0x00},
      Bytes(700, 'q'),
      {'a', 'b', 255, 0x30, 0x2A, 'c'},
      {'m', 255, 0xA4, 0x00, 'n'},
      {'t', 255, 0x40, 0x05},
      {'u', 255, 0x40, 0x04},
      {'f', 255, 0x30, 0x0A, 'g'},  // textid d1, and d1 names this text
      {255, 0x40, 0x07},            // inserts itself and writes nothing
  };
  struct {
    uint32_t id;
    size_t length;
    const char* what;
  } cases[] = {
      {0x4000, kSome, "includes itself"},
      {0x4001, kTextMaxLength - 1, "longer than the buffer"},
      {0x4002, 2, "formatter code $302A"},
      {0x302A, 0, "formatter code $302A alone"},
      {0x3FFF, 0, "formatter code $3FFF"},
      {0x4003, 1, "module 18"},
      {0xFE00, 0, "module 63"},
      {0x4004, kSome, "two texts including each other"},
      {0x4006, kSome, "a formatter that inserts its own text"},
      {0x4007, 0, "nesting without output"},
  };
  for (const auto& c : cases) {
    SetUp();
    Loadable(table);
    const uint32_t sp = Regs[15];
    const Bytes got = Id(c.id, 0x4006, 0x2222, 0x3333);
    if (c.length != kSome) EXPECT_EQ(got.size(), c.length) << c.what;
    EXPECT_LE(got.size(), size_t(kTextMaxLength - 1)) << c.what;
    EXPECT_EQ(Regs[8], kTextBuffer + got.size() + 1) << c.what;
    EXPECT_EQ(uint8_t(rdbyte(kTextBuffer + kTextMaxLength)), 0xEE) << c.what << ": written past the bound";
    EXPECT_EQ(Regs[15], sp) << c.what;
    EXPECT_EQ(Regs[1], 0x4006u) << c.what;
    EXPECT_EQ(Regs[2], 0x2222u) << c.what;
    EXPECT_EQ(Regs[3], 0x3333u) << c.what;
    EXPECT_EQ(MemReadWord(zt3_sym::textDepth.addr), 0) << c.what;
    EXPECT_EQ(Str(Id(0x3004, 77)), "77") << c.what << ": the next text starts afresh";
  }
}

TEST_F(Lookup, FullLengthTextStillFits) {
  Loadable({Bytes(kTextMaxLength - 1, 'w')});
  EXPECT_EQ(Id(0x4000).size(), size_t(kTextMaxLength - 1));
  EXPECT_EQ(Regs[8], kTextBuffer + kTextMaxLength);
}

// Letters a and b are 4 pixels wide and the space 2, as the font has them.
TEST_F(Lookup, WrapBreaksAtTheLastSpaceThatFits) {
  struct {
    const char* text;
    uint16_t width;
    Bytes out;
  } cases[] = {
      {"ab ab ab", 18, {'a', 'b', ' ', 'a', 'b', 13, 'a', 'b'}},
      {"ab ab ab", 10, {'a', 'b', 13, 'a', 'b', 13, 'a', 'b'}},
      {"ab ab ab", 100, B_("ab ab ab")},
      {"abababab ab", 10, B_("abababab ab")},  // no space before the overflow: stops
      {"ab\rab ab", 10, {'a', 'b', 13, 'a', 'b', 13, 'a', 'b'}},  // a new line restarts the count
  };
  for (const auto& c : cases) {
    SetUp();
    Loadable({B_(c.text)});
    Regs[0] = 0x4000;
    Regs[7] = 0xABCD0000u | c.width;
    Regs[8] = kTextBuffer;
    CallEntry(32);
    EXPECT_EQ(ReadText(kTextBuffer), c.out) << c.text << " at " << c.width;
    EXPECT_EQ(Regs[7], 0xABCD0000u | c.width) << "d7 kept";
    EXPECT_EQ(Regs[9], kTextBuffer) << "a1 the buffer's start";
  }
}

TEST_F(Lookup, WrapWidthZeroLeavesTheTextAndReturnsItsStart) {
  Loadable({B_("ab ab ab")});
  Regs[0] = 0x4000;
  Regs[7] = 0;
  Regs[8] = kTextBuffer;
  CallEntry(32);
  EXPECT_EQ(Str(ReadText(kTextBuffer)), "ab ab ab");
  EXPECT_EQ(Regs[8], kTextBuffer) << "a0 = the buffer's start";
}

}  // namespace
}  // namespace kt
