// The host-call table and the drawing services, driven as the game drives them: register
// arguments with SetReg, stack arguments written at a7, the service called through its slot.
// Every call also checks that no register but the service's output and no flag changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "host/audio.h"
#include "host/gemdos.h"
#include "host/hostcall.h"
#include "host/input.h"
#include "host/misc.h"
#include "host/screen.h"
#include "host/zt3.h"
#include "machine/machine.h"

namespace {

// The stack sits below both screens, so argument writes at a7 stay clear of the bytes the drawing
// tests compare.
constexpr uint32_t kStack = 0xE0000;
// A screen is 320 * 200 = 64000 bytes (0xFA00), so screen A ends at 0xFFA00 and leaves a gap of
// 0x600 bytes before screen B. The clipping test aims a span into that gap.
constexpr uint32_t kScrA = 0xF0000;
constexpr uint32_t kScrB = 0x100000;
constexpr uint32_t kImageEnd = M68K_RAM_SIZE;

// One stack argument. The size decides both the width of the write and how far Args advances, so
// arguments lie packed in list order with no padding between a word and a long.
struct Arg {
  int size;  // 2 or 4
  uint32_t value;
};
Arg W(uint32_t v) { return {2, v}; }
Arg L(uint32_t v) { return {4, v}; }

class DrawTest : public testing::Test {
 protected:
  // Copy of the whole image taken by Snapshot. It is empty until the first snapshot, which Args
  // tests for before patching it; Changed indexes it without such a test, so a snapshot must come
  // first.
  std::vector<uint8_t> before_;

  void SetUp() override {
    memset(m68kram, 0, sizeof m68kram);
    memset(under_mouse, 0, sizeof under_mouse);
    // Junk everywhere, so that a service reading a register it should not shows.
    for (int r = 0; r < 16; r++) Regs[r] = 0xA5A50000u + 0x111u * uint32_t(r);
    // The loop has just put junk in a7 as well, so the stack pointer must be set after it. The
    // flags then get a mix of ones and zeros, so that clearing them all or setting them all would
    // show in Call.
    Regs[15] = kStack;
    N = 1, nZ = 0, C = 1, V = 1, X = 1;
    bN = 1, bnZ = 0, bC = 1, bV = 1, bX = 1;
  }

  // Writes the stack arguments at a7; they count as there before any snapshot.
  void Args(const std::vector<Arg>& args) {
    const uint32_t sp = uint32_t(GetReg(15));
    uint32_t a = sp;
    for (const Arg& x : args) {
      if (x.size == 2)
        MemWriteWord(a, int(x.value));
      else
        MemWriteLong(a, int(x.value));
      a += uint32_t(x.size);
    }
    // Copies the argument bytes into an existing snapshot, so Changed does not report them whether
    // Args ran before or after Snapshot. The second bound keeps the index inside the vector when
    // a7 is close to the end of the image.
    if (!before_.empty())
      for (uint32_t b = sp; b < a && b < M68K_RAM_SIZE; b++) before_[b] = m68kram[b];
  }

  // Calls the slot's service and checks that only the output register moved.
  static void Call(int slot, int outReg = -1) {
    // A fatal assertion leaves this function, not the test that called it, so after an empty slot
    // the caller still goes on to its own checks.
    ASSERT_NE(hcalls[slot], nullptr) << "slot " << slot;
    uint32_t regs[16];
    memcpy(regs, Regs, sizeof regs);
    const uint32_t flags[10] = {N, nZ, C, V, X, bN, bnZ, bC, bV, bX};
    hcalls[slot]();
    // The default outReg of -1 matches no register, so all sixteen are compared. That includes a7:
    // the service must leave its arguments on the stack, and several tests rely on this by calling
    // again with the same ones.
    for (int r = 0; r < 16; r++)
      if (r != outReg) {
        EXPECT_EQ(Regs[r], regs[r]) << "register " << r << ", slot " << slot;
      }
    const uint32_t after[10] = {N, nZ, C, V, X, bN, bnZ, bC, bV, bX};
    EXPECT_EQ(memcmp(flags, after, sizeof flags), 0) << "flags, slot " << slot;
  }

  void Snapshot() { before_.assign(m68kram, m68kram + M68K_RAM_SIZE); }
  // Addresses whose byte differs from the snapshot, in order.
  std::vector<uint32_t> Changed() const {
    // Compares values, not writes: a service that stores the byte already there goes unseen. Tests
    // therefore fill the target with something other than the expected result first. Addresses
    // come out ascending, so the list can be compared directly with Range.
    std::vector<uint32_t> out;
    for (uint32_t a = 0; a < M68K_RAM_SIZE; a++)
      if (m68kram[a] != before_[a]) out.push_back(a);
    return out;
  }
  // A count of zero gives an empty list, which equals the result of Changed when nothing was
  // drawn.
  static std::vector<uint32_t> Range(uint32_t a, uint32_t n) {
    std::vector<uint32_t> v;
    for (uint32_t i = 0; i < n; i++) v.push_back(a + i);
    return v;
  }
  static void FillScreen(uint32_t base, uint8_t v) { memset(m68kram + base, v, 320 * 200); }
  static uint8_t Pix(uint32_t base, int x, int y) { return m68kram[base + 320 * y + x]; }
  // The game's address of line y, 16-pixel group g.
  static uint32_t STLine(uint32_t base, int y, int g) { return base + 160 * y + 8 * g; }
};

// ---- Table -------------------------------------------------------------------------------------

TEST(HostCallTable, ServicesSitInTheirSlotsAndUnusedSlotsAreEmpty) {
  const struct {
    int slot;
    HostCall service;
  } filled[] = {
      {0, SetExceptionHandler}, {1, Call_Memset},    {2, Call_MemsetBlue},
      {3, Call_BlitCursor},     {4, Call_RestoreUnderCursor},
      {5, Call_BlitBmp},        {6, Call_OldHLine},  {8, Call_Memcpy},
      {9, Call_PutPix},         {10, Call_BackHLine}, {11, Call_FillLine},
      {22, Call_HLine},         {27, Call_DrawStrShadowed},
      {28, Call_DrawStr},       {29, Call_DrawTriangle}, {30, Call_DrawQuad},
      {31, Call_Idle},
  };
  for (const auto& f : filled) EXPECT_EQ(hcalls[f.slot], f.service) << "slot " << f.slot;
  // These slots must hold a null pointer. A slot in neither list, such as 7 or 12, is not checked
  // by this test.
  std::vector<int> unused = {21, 80};
  for (int s = 34; s <= 59; s++) unused.push_back(s);
  for (int s = 66; s <= 77; s++) unused.push_back(s);
  for (int s : unused) EXPECT_EQ(hcalls[s], nullptr) << "slot " << s;
}

// The game program's hc<name> equates, written by the build from the host's list of slots,
// name the slots that hold those services.
TEST(HostCallTable, TheProgramsSlotNamesAgreeWithTheTable) {
  // The list is included with HOSTCALL defined to fill this map, so its names become strings and
  // the services their values. The equates read below are then checked against both the map and
  // the live table.
  std::map<std::string, HostCall> byName;
#define HOSTCALL(slot, name, service) byName[#name] = service;
#include "host/hostcall_list.h"
#undef HOSTCALL
  std::ifstream in(KESTRANE_BINARY_DIR "/game/gen/hostcalls.s");
  ASSERT_TRUE(in) << "the build writes the program's host-call equates";
  std::set<int> named;
  const std::regex equ(R"(^hc(\w+) equ (\d+)$)");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    // Lines that are not exactly "hc<name> equ <number>" are skipped, so comments and blank lines
    // in the generated source do no harm.
    if (!std::regex_match(line, m, equ)) continue;
    const int slot = std::stoi(m[2]);
    ASSERT_LT(slot, HCALL_SLOTS) << line;
    ASSERT_TRUE(byName.count(m[1])) << line;
    EXPECT_EQ(hcalls[slot], byName[m[1]]) << line;
    EXPECT_TRUE(named.insert(slot).second) << "slot named twice: " << line;
  }
  // Checks both directions: a filled slot without an equate fails, and so does an equate whose
  // slot is empty.
  for (int s = 0; s < HCALL_SLOTS; s++)
    EXPECT_EQ(hcalls[s] != nullptr, named.count(s) == 1) << "slot " << s;
}

TEST_F(DrawTest, ExceptionHandlerUsesLowFiveBitsOfD0AndWholeA0) {
  exception_handlers[1] = 0;
  // 33 is binary 100001, and its low five bits give 1, so the handler lands in entry 1. The
  // address in a0 must arrive with its bits above 16 intact.
  SetReg(0, 33);
  SetReg(8, 0x00036250);
  Call(0);
  EXPECT_EQ(exception_handlers[1].load(), 0x36250u);
  exception_handlers[1] = 0;
}

// ---- Memory ------------------------------------------------------------------------------------

TEST_F(DrawTest, MemsetFillsExactlyTheCountWithZeroOrFourteen) {
  for (int slot : {1, 2}) {
    SCOPED_TRACE(slot);
    // The filler 0x77 differs from both 0 and 14, so each byte the service writes counts as
    // changed. The count is pushed before the address: 0x100 bytes from 0x5010 end at 0x510f.
    memset(m68kram + 0x5000, 0x77, 0x200);
    Snapshot();
    Args({L(0x100), L(0x5010)});
    Call(slot);
    EXPECT_EQ(Changed(), Range(0x5010, 0x100));
    EXPECT_EQ(m68kram[0x5010], slot == 1 ? 0 : 14);
    EXPECT_EQ(m68kram[0x510f], slot == 1 ? 0 : 14);
  }
  // The whole back screen, as the game clears it.
  FillScreen(kScrB, 3);
  Args({L(64000), L(kScrB)});
  Call(1);
  EXPECT_EQ(m68kram[kScrB], 0);
  EXPECT_EQ(m68kram[kScrB + 63999], 0);
}

TEST_F(DrawTest, MemcpyCopiesTheCountAndNothingMore) {
  // Values run from 1 to 251 and are never zero, so every copied byte differs from the cleared
  // destination. The period of 251 does not divide the line length, so a copy shifted by whole
  // lines would not compare equal.
  for (uint32_t i = 0; i < 64000; i++) m68kram[kScrA + i] = uint8_t(i % 251 + 1);
  Snapshot();
  Args({L(kScrB), L(kScrA), L(64000)});
  Call(8);
  EXPECT_EQ(Changed(), Range(kScrB, 64000));
  EXPECT_EQ(memcmp(m68kram + kScrA, m68kram + kScrB, 64000), 0);
}

TEST_F(DrawTest, BlockServicesRefuseRangesLeavingTheImage) {
  memset(m68kram + kImageEnd - 0x100, 0x55, 0x100);
  // The bounds are missed by as little as one byte: 0x101 bytes from 0x100 below the end. In the
  // wrapping case 0x10 + 0xFFFFFFFF comes to 0xF in 32 bits, which looks in range unless the count
  // is checked first. A refused call writes nothing at all; it is not shortened to fit.
  const struct {
    const char* what;
    int slot;
    std::vector<Arg> args;
  } cases[] = {
      {"memset past the end", 1, {L(0x101), L(kImageEnd - 0x100)}},
      {"memset start outside", 1, {L(1), L(kImageEnd)}},
      {"memset count wraps the address", 2, {L(0xFFFFFFFF), L(0x10)}},
      {"memcpy destination past the end", 8, {L(kImageEnd - 0x10), L(0x1000), L(0x11)}},
      {"memcpy source past the end", 8, {L(0x1000), L(kImageEnd - 0x10), L(0x11)}},
      {"memcpy huge count", 8, {L(0x1000), L(0x2000), L(0x80000000)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Snapshot();
    Args(c.args);
    Call(c.slot);
    EXPECT_TRUE(Changed().empty());
  }
  // Arguments that would run past the end of the image are not read as zeros and acted on.
  memset(m68kram, 0x55, 0x1000);
  // Six bytes remain above a7, enough for the first long and half of the second. If the missing
  // part read as zero, the memset would take a count of 0x10 and address 0 and clear the start of
  // memory, which the 0x55 filler would reveal.
  SetReg(15, int(kImageEnd - 6));
  MemWriteLong(kImageEnd - 6, 0x10);
  Snapshot();
  Call(1);
  Call(8);
  Call(3);
  EXPECT_TRUE(Changed().empty());
}

// ---- Spans and pixels --------------------------------------------------------------------------

TEST_F(DrawTest, ColourValueKeepsBitsTwoToNine) {
  // The pixel is bits 2 to 9 of the word, that is (value >> 2) & 0xFF. So 0x41 gives 16 with its
  // low bit dropped, and 0x400 gives 0 because its only set bit lies above the field.
  const struct {
    uint32_t value;
    uint8_t pixel;
  } cases[] = {{0x3C, 15}, {0x3FC, 255}, {0x400, 0}, {0xFFFC, 255}, {0x41, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    m68kram[kScrA] = 0x99;
    SetReg(4, 0);
    SetReg(11, int(kScrA));
    Args({W(c.value)});
    Call(9);
    EXPECT_EQ(m68kram[kScrA], c.pixel);
  }
}

TEST_F(DrawTest, STLineAddressMapsToTheChunkyLineOfEitherScreen) {
  // The offset is twice the distance from the screen's base: 1624 bytes into screen A become 3248.
  // The last group of the last line, 160 * 199 + 8 * 19 = 31992, becomes 63984, which is still
  // inside the 64000 bytes.
  const struct {
    uint32_t a3;
    uint32_t base;
    int64_t offset;
  } cases[] = {
      {kScrB + 160 * 10 + 8 * 3, kScrB, 3200 + 48},
      {kScrA + 1624, kScrA, 3248},
      {kScrA, kScrA, 0},
      {kScrB + 160 * 199 + 8 * 19, kScrB, 320 * 199 + 16 * 19},
      {kScrA + 160 * 199 + 8 * 19, kScrA, 320 * 199 + 16 * 19},
  };
  for (const auto& c : cases) {
    const SCREENPOS p = HostCall_MapSTLine(c.a3);
    EXPECT_EQ(p.base, c.base) << std::hex << c.a3;
    EXPECT_EQ(p.offset, c.offset) << std::hex << c.a3;
  }
  // The same through a pixel, with an x offset in d4 (its high word not read).
  Snapshot();
  SetReg(11, int(kScrB + 160 * 10 + 8 * 3));
  SetReg(4, 0x7FFF0005);
  Args({W(0x3C)});
  Call(9);
  EXPECT_EQ(Changed(), std::vector<uint32_t>{kScrB + 3200 + 48 + 5});
  Snapshot();
  SetReg(11, int(kScrA + 1624));
  SetReg(4, 2);
  // No new arguments are written: the colour word from the previous call is still at a7, since
  // services do not pop their stack.
  Call(9);
  EXPECT_EQ(Changed(), std::vector<uint32_t>{kScrA + 3248 + 2});
}

TEST_F(DrawTest, OldHLineDrawsHalfItsLength) {
  // The length in d5 is halved and rounded down, so 7 gives 3 pixels and 1 gives none. Only its
  // low word counts: 0xFFFF0008 draws 4. Drawing starts at group 2 plus d4, column 32 + 3.
  const struct {
    uint32_t d5;
    uint32_t pixels;
  } cases[] = {{7, 3}, {1, 0}, {0, 0}, {2, 1}, {0xFFFF0008, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d5);
    Snapshot();
    SetReg(11, int(STLine(kScrA, 4, 2)));
    SetReg(4, 3);
    SetReg(5, int(c.d5));
    Args({W(0x28)});
    Call(6);
    EXPECT_EQ(Changed(), Range(kScrA + 320 * 4 + 32 + 3, c.pixels));
    // Clears the line just drawn; the same colour over it in the next case would not count as a
    // change.
    memset(m68kram + kScrA, 0, 64000);
  }
}

TEST_F(DrawTest, BackHLinePaintsOnlyMaskedZeroBytes) {
  // Bit 15 of the mask stands for the leftmost pixel. With 0xF0F0, bytes 0 to 3 and 8 to 11 are
  // candidates, and of these the ones already holding 1 and 9 keep their value, because only zero
  // bytes are painted.
  const struct {
    uint16_t mask;
    std::vector<uint8_t> line, expect;  // 16 bytes of the group
  } cases[] = {
      {0x8001, std::vector<uint8_t>(16, 0), {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6}},
      {0x8001, std::vector<uint8_t>(16, 2), std::vector<uint8_t>(16, 2)},
      {0xF0F0,
       {0, 1, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0},
       {6, 1, 6, 6, 0, 0, 0, 0, 9, 6, 6, 6, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    const uint32_t p = kScrB + 320 * 7 + 16 * 5;
    memcpy(m68kram + p, c.line.data(), 16);
    SetReg(11, int(STLine(kScrB, 7, 5)));
    // The high word of d7 is junk on purpose; the mask is the low word alone.
    SetReg(7, 0x12340000 | c.mask);
    Args({W(6 * 4)});
    Snapshot();
    Call(10);
    EXPECT_EQ(std::vector<uint8_t>(m68kram + p, m68kram + p + 16), c.expect);
    for (uint32_t a : Changed()) EXPECT_TRUE(a >= p && a < p + 16) << a;
  }
}

TEST_F(DrawTest, FillLineIgnoresD4AndD5AndFillsTheWholeLine) {
  FillScreen(kScrA, 1);
  Snapshot();
  SetReg(11, int(STLine(kScrA, 50, 0)));
  // A start of 100 and a length of 3 would leave most of the line untouched if the service read d4
  // or d5.
  SetReg(4, 100);
  SetReg(5, 3);
  Args({W(0x3FC)});
  Call(11);
  EXPECT_EQ(Changed(), Range(kScrA + 320 * 50, 320));
  EXPECT_EQ(Pix(kScrA, 319, 50), 255);
}

TEST_F(DrawTest, HLineTakesAChunkyAddressAndAFullCount) {
  Snapshot();
  // Here a3 is a host address with 320 bytes to a line, so it is not doubled, and the colour comes
  // from d1 rather than the stack: 0x1C >> 2 = 7. The low words of d4 and d5 give start 64 and
  // length 32, and the length is not halved.
  SetReg(11, int(kScrB + 320 * 120));
  SetReg(1, 0x1C);  // index 7
  SetReg(4, 0xABCD0040);
  SetReg(5, 0xABCD0020);
  Call(22);
  EXPECT_EQ(Changed(), Range(kScrB + 320 * 120 + 64, 32));
  EXPECT_EQ(Pix(kScrB, 64, 120), 7);
  SetReg(5, 0);
  Snapshot();
  Call(22);
  EXPECT_TRUE(Changed().empty());
}

// The span fill at every length up to a whole line and every alignment: each store of the
// short path, and the overlapping last ones, stay inside the run.
TEST(FillBytes, SetsExactlyTheRunAtEveryLengthAndAlignment) {
  // The 32 consecutive offsets cover each alignment up to 32 bytes wherever the vector's storage
  // starts. The spare 32 bytes make room for the largest offset, and the guards on both sides
  // catch stores outside the run.
  constexpr size_t kGuard = 64, kMax = 2 * ST_LINE_BYTES;
  std::vector<uint8_t> buf(kGuard + 32 + kMax + kGuard);
  for (size_t offset = 0; offset < 32; offset++)
    for (size_t n = 0; n <= kMax; n++) {
      std::fill(buf.begin(), buf.end(), uint8_t(0x5A));
      HostCall_FillBytes(buf.data() + kGuard + offset, n, 0xC3);
      size_t wrong = 0;
      for (size_t i = 0; i < buf.size(); i++) {
        const bool inside = i >= kGuard + offset && i < kGuard + offset + n;
        wrong += buf[i] != (inside ? 0xC3 : 0x5A);
      }
      ASSERT_EQ(wrong, 0u) << "length " << n << " at offset " << offset;
    }
}

TEST_F(DrawTest, SpansAreClippedToTheirLineAndToTheScreen) {
  const uint32_t lineEnd = kScrB + 320 * 30 + 320;
  // The expected ranges follow from the start column. The old hline starts at 16 * 19 + 8 = 312
  // and asks for 40 / 2 = 20 pixels, of which 8 fit. The back line's extra 4 bytes in a3 double to
  // 8 pixels, so 8 of its 16 mask bits fall on the line.
  struct Case {
    const char* what;
    int slot;
    uint32_t a3, d4, d5;
    std::vector<uint32_t> expect;
  };
  const std::vector<Case> cases = {
      {"hline over the right edge", 22, kScrB + 320 * 30, 310, 20, Range(lineEnd - 10, 10)},
      {"hline starting past the edge", 22, kScrB + 320 * 30, 320, 5, {}},
      {"hline below the last line", 22, kScrB + 320 * 200, 0, 10, {}},
      {"hline in the gap after screen A", 22, kScrA + 64000, 0, 10, {}},
      {"hline below screen A", 22, 0x8000, 0, 10, {}},
      {"hline far past screen B", 22, 0x10FFF0, 0, 16, {}},
      {"old hline over the right edge", 6, STLine(kScrB, 30, 19), 8, 40, Range(lineEnd - 8, 8)},
      {"old hline with a huge x", 6, STLine(kScrB, 30, 0), 0xFFFF, 8, {}},
      {"pixel right of the line", 9, STLine(kScrB, 30, 19), 16, 0, {}},
      {"pixel on the last column", 9, STLine(kScrB, 30, 19), 15, 0, {lineEnd - 1}},
      {"back line over the right edge", 10, STLine(kScrB, 30, 19) + 4, 0, 0,
       Range(lineEnd - 8, 8)},
      {"fill line from mid-line", 11, STLine(kScrB, 30, 10), 0, 0, Range(lineEnd - 160, 160)},
      {"fill line below the screen", 11, STLine(kScrB, 200, 0), 0, 0, {}},
      {"fill line below screen A's start", 11, 0x70000, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    memset(m68kram + kScrA, 0, M68K_RAM_SIZE - kScrA);
    Snapshot();
    SetReg(11, int(c.a3));
    SetReg(4, int(c.d4));
    SetReg(5, int(c.d5));
    // One set of registers serves all the services in the table: a full mask for the back line,
    // and colour 8 both in d1 for the hline and on the stack for the others.
    SetReg(7, 0xFFFF);
    SetReg(1, 0x20);
    Args({W(0x20)});
    Call(c.slot);
    EXPECT_EQ(Changed(), c.expect);
  }
}

// ---- Pointer -----------------------------------------------------------------------------------

// The pointer as drawn: O outline (0), F fill (15), - transparent.
const char* const kPointer[16] = {
    "OO--------------", "OFO-------------", "OFFO------------", "OFFFO-----------",
    "OFFFFO----------", "OFFFFFO---------", "OFFFFO----------", "OFFFFO----------",
    "OFOFFFO---------", "OO-OFFO---------", "---OFFFO--------", "----OFFO--------",
    "----OFFFO-------", "-----OFO--------", "------O---------", "----------------",
};

uint8_t PointerOr(int i, int j, uint8_t under) {
  // Gives the pixel expected at row i, column j of the pointer; a transparent cell passes on the
  // byte that was there before.
  const char c = kPointer[i][j];
  return c == 'O' ? 0 : c == 'F' ? 15 : under;
}

TEST_F(DrawTest, CursorDrawsThePointerAndRestoresWhatWasUnder) {
  // The background runs from 40 to 89 and so contains neither 0 nor 15. A pointer pixel can then
  // not be mistaken for background, and the restore has to bring back values that vary along both
  // axes.
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++) m68kram[kScrB + 320 * y + x] = uint8_t(40 + (x + y) % 50);
  Snapshot();
  Args({L(100), L(60), L(kScrB)});
  Call(3);
  for (int i = 0; i < 16; i++)
    for (int j = 0; j < 16; j++)
      ASSERT_EQ(Pix(kScrB, 100 + j, 60 + i), PointerOr(i, j, before_[kScrB + 320 * (60 + i) + 100 + j]))
          << i << "," << j;
  for (uint32_t a : Changed()) {
    const uint32_t off = a - kScrB;
    EXPECT_TRUE(off % 320 >= 100 && off % 320 < 116 && off / 320 >= 60 && off / 320 < 76) << a;
  }
  Call(4);
  EXPECT_TRUE(Changed().empty());
}

TEST_F(DrawTest, CursorIsClippedAtEveryEdge) {
  // A negative position is clipped, not refused: at (-3, -2) columns 3 to 15 and rows 2 to 15
  // remain. At (-20, 50) and (100, 250) nothing is visible, and both the draw and the restore must
  // leave the screen as it was.
  const struct {
    int x, y;
  } cases[] = {{310, 100}, {0, 190}, {310, 190}, {-3, -2}, {-20, 50}, {100, 250}, {-5, 195}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    memset(m68kram + kScrB, 0, M68K_RAM_SIZE - kScrB);  // bytes past the screen included
    FillScreen(kScrB, 9);
    // The filler 0x42 tells entries that were saved from those left alone. The save buffer is
    // indexed by position in the pointer, 16 * i + j, even when part of the pointer is clipped.
    memset(under_mouse, 0x42, sizeof under_mouse);
    Snapshot();
    Args({L(uint32_t(c.x)), L(uint32_t(c.y)), L(kScrB)});
    Call(3);
    for (int i = 0; i < 16; i++)
      for (int j = 0; j < 16; j++) {
        const int x = c.x + j, y = c.y + i;
        const bool on = x >= 0 && x < 320 && y >= 0 && y < 200;
        if (on) {
          EXPECT_EQ(Pix(kScrB, x, y), PointerOr(i, j, 9)) << i << "," << j;
        }
        // Bytes off the screen are neither saved nor drawn.
        EXPECT_EQ(under_mouse[16 * i + j], on ? 9 : 0x42) << i << "," << j;
      }
    for (uint32_t a : Changed()) {
      const int64_t off = int64_t(a) - kScrB, x = off % 320, y = off / 320;
      // The column test also catches wrapping: a pointer at x = 310 that ran over the edge would
      // touch columns 0 to 5 of the following line.
      EXPECT_TRUE(off >= 0 && off < 64000 && x >= c.x && x < c.x + 16 && y >= c.y &&
                  y < c.y + 16)
          << a;
    }
    Call(4);
    EXPECT_TRUE(Changed().empty());
  }
}

TEST_F(DrawTest, SavedByteOf255StaysUnderThePointerOnRestore) {
  FillScreen(kScrA, 5);
  m68kram[kScrA + 320 * 10 + 20] = 255;  // under the outline at row 0, column 0
  m68kram[kScrA + 320 * 10 + 21 + 320] = 255;  // under the fill at row 1, column 1
  Args({L(20), L(10), L(kScrA)});
  Call(3);
  EXPECT_EQ(under_mouse[0], 255);
  // The restore skips a saved 255, so at those two places the outline's 0 and the fill's 15 stay
  // on the screen, while the neighbour saved as 5 comes back.
  Call(4);
  EXPECT_EQ(Pix(kScrA, 20, 10), 0);
  EXPECT_EQ(Pix(kScrA, 21, 11), 15);
  EXPECT_EQ(Pix(kScrA, 21, 10), 5);
}

TEST_F(DrawTest, CursorRefusesAScreenOutsideTheImage) {
  Snapshot();
  // The screen would end one byte past the image. The restore that follows a refused draw must
  // write nothing either.
  Args({L(0), L(0), L(kImageEnd - 64000 + 1)});
  Call(3);
  Call(4);
  EXPECT_TRUE(Changed().empty());
}

// ---- Bitmaps -----------------------------------------------------------------------------------

// A four-plane bitmap of pixel values (h rows of 16 w values) at address a.
void PutBitmap(uint32_t a, int w, int h, const std::vector<uint8_t>& pix) {
  MemWriteWord(a, w);
  MemWriteWord(a + 2, h);
  uint32_t p = a + 4;
  // Planes are stored one after another, not interleaved: the whole of plane 0, then plane 1, and
  // so on, in 4 + 8 * w * h bytes with the header. The leftmost pixel is the top bit, so a first
  // pixel of value 5 sets 0x8000 in planes 0 and 2.
  for (int plane = 0; plane < 4; plane++)
    for (int i = 0; i < h; i++)
      for (int j = 0; j < w; j++) {
        int word = 0;
        for (int k = 0; k < 16; k++)
          if ((pix[size_t(i * 16 * w + 16 * j + k)] >> plane) & 1) word |= 0x8000 >> k;
        MemWriteWord(p, word);
        p += 2;
      }
}

std::vector<uint8_t> Pattern(int w, int h) {
  std::vector<uint8_t> pix(size_t(16 * w * h));
  // With n * 5 alone the values would repeat every 16 pixels and all words of a plane would be
  // equal; the n / 7 term breaks this, so a misplaced word shows.
  for (size_t n = 0; n < pix.size(); n++) pix[n] = uint8_t((n * 5 + n / 7) % 16);
  return pix;
}

TEST_F(DrawTest, BitmapWritesEveryPixelFromItsFourPlanes) {
  const int w = 2, h = 3;
  std::vector<uint8_t> pix = Pattern(w, h);
  // A value of 0 must be written over the 0xEE background like the others, not treated as
  // transparent.
  pix[0] = 0;  // a pixel of four clear bits
  PutBitmap(0x20000, w, h, pix);
  FillScreen(kScrA, 0xEE);
  Snapshot();
  Args({W(w), W(h), W(16), W(10), L(0x20000), L(kScrA)});
  Call(5);
  std::vector<uint32_t> expect;
  for (int i = 0; i < h; i++)
    for (int k = 0; k < 32; k++) {
      const uint8_t v = pix[size_t(32 * i + k)];
      EXPECT_EQ(Pix(kScrA, 16 + k, 10 + i), v) << k << "," << i;
      // Pixel values stop at 15, so none equals the 0xEE background and the whole rectangle counts
      // as changed.
      if (v != 0xEE) expect.push_back(kScrA + 320 * (10 + i) + 16 + uint32_t(k));
    }
  EXPECT_EQ(Changed(), expect);
  EXPECT_EQ(Pix(kScrA, 16, 10), 0);
}

TEST_F(DrawTest, BitmapGuardsAndClipping) {
  // A negative x or y and a size larger than the screen refuse the whole bitmap, while one that
  // starts on the screen is clipped at the right and bottom. At x = 300 a bitmap of 32 columns
  // keeps 20; at y = 198 one of 5 rows keeps 2.
  struct Case {
    const char* what;
    int w, h, x, y;
    uint32_t bmp, screen;
    int cols, rows;  // of the bitmap that land on the screen
  };
  const Case cases[] = {
      {"x negative", 1, 1, -1, 0, 0x20000, kScrB, 0, 0},
      {"y negative", 1, 1, 0, -1, 0x20000, kScrB, 0, 0},
      {"taller than the screen", 1, 201, 0, 0, 0x20000, kScrB, 0, 0},
      {"wider than the screen", 21, 1, 0, 0, 0x20000, kScrB, 0, 0},
      {"negative width", -1, 4, 0, 0, 0x20000, kScrB, 0, 0},
      {"full width", 20, 2, 0, 5, 0x20000, kScrB, 320, 2},
      {"full screen", 20, 200, 0, 0, 0x20000, kScrB, 320, 200},
      {"over the right edge", 2, 3, 300, 40, 0x20000, kScrB, 20, 3},
      {"over the bottom edge", 1, 5, 0, 198, 0x20000, kScrB, 16, 2},
      {"over both", 3, 10, 290, 195, 0x20000, kScrB, 30, 5},
      {"planes past the image", 20, 200, 0, 0, kImageEnd - 32000, kScrA, 0, 0},
      {"screen past the image", 1, 1, 0, 0, 0x20000, kImageEnd - 63999, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    memset(m68kram + kScrA, 0xEE, M68K_RAM_SIZE - kScrA);
    // The pattern needs a positive size, so a width of -1 becomes 1 here, while the service still
    // receives the -1.
    const int w = c.w > 0 ? c.w : 1, h = c.h > 0 ? c.h : 1;
    const std::vector<uint8_t> pix = Pattern(w, h);
    // The bitmap is left out where it would not fit: with its header, the full-screen one placed
    // 32000 bytes below the end needs 32004.
    if (MemInImage(c.bmp, 4 + 8 * uint32_t(w * h))) PutBitmap(c.bmp, w, h, pix);
    Snapshot();
    Args({W(uint32_t(c.w)), W(uint32_t(c.h)), W(uint32_t(c.x)), W(uint32_t(c.y)), L(c.bmp),
          L(c.screen)});
    Call(5);
    std::vector<uint32_t> expect;
    for (int i = 0; i < c.rows; i++)
      for (int k = 0; k < c.cols; k++) {
        const uint32_t a = c.screen + 320 * uint32_t(c.y + i) + uint32_t(c.x + k);
        // The source row stays 16 * w pixels long under clipping, so the hidden columns are
        // stepped over rather than run into the following row.
        EXPECT_EQ(m68kram[a], pix[size_t(16 * w * i + k)]);
        if (pix[size_t(16 * w * i + k)] != 0xEE) expect.push_back(a);
      }
    EXPECT_EQ(Changed(), expect);
  }
}

}  // namespace
