// The host's text and polygon rasterisers, driven through their host-call slots as the game
// drives them (d0 colour, d1 x, d2 y, a0 string; d0..d7 points, a0 colour value), drawing into
// the screen named by the long at logscreen2. Expected pictures are stamped here from the font's
// bytes; the glyphs the font must carry exactly are checked against their published bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/hostcall.h"
#include "host/screen.h"
#include "host/zt3.h"
#include "machine/machine.h"

namespace {

// The raster tests make each picture twice: the host routine draws into emulated memory, and the
// test builds the same picture in expect_, mostly with Stamp or Row. UseScreen fills both with one
// background and copies memory into before_; Text, Triangle or Quad then loads the registers and
// goes through Call. ExpectPicture compares the screen with expect_ and the rest of memory with
// before_. Whatever a test writes into memory itself must therefore come before that copy or be
// written into before_ too.
constexpr uint32_t kScrA = 0xF0000;
constexpr uint32_t kScrB = 0x100000;
constexpr uint32_t kScreenPtr = 0x38;
constexpr uint32_t kStr = 0x3000;
constexpr uint32_t kImageEnd = M68K_RAM_SIZE;

// A glyph takes ten bytes: nine rows, leftmost pixel in bit 7, then the advance to the next
// letter. The table begins at code 32, so 'A' (65) starts at byte 330. The code is not checked for
// range.
const uint8_t* Glyph(int code) { return font_bmp.data() + (code - 32) * 10; }

// ---- Font data ---------------------------------------------------------------------------------

TEST(Font, CarriesThePublishedGlyphsAndAdvances) {
  const struct {
    int code;
    uint8_t bytes[10];
  } given[] = {
      {32, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02}},
      {48, {0xE0, 0xA0, 0xA0, 0xA0, 0xA0, 0xA0, 0xE0, 0x00, 0x00, 0x04}},
      {65, {0xF0, 0x90, 0x90, 0x90, 0xF0, 0x90, 0x90, 0x00, 0x00, 0x05}},
      {97, {0x00, 0x00, 0xE0, 0x20, 0xE0, 0xA0, 0xE0, 0x00, 0x00, 0x04}},
      {103, {0x00, 0x00, 0xE0, 0xA0, 0xA0, 0xA0, 0xE0, 0x20, 0xE0, 0x04}},
      {125, {0xFE, 0xFC, 0xF8, 0xFC, 0xFE, 0xDF, 0x8E, 0x04, 0x00, 0x07}},
      {129, {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF, 0x00, 0x09}},
  };
  for (const auto& g : given)
    EXPECT_EQ(memcmp(Glyph(g.code), g.bytes, 10), 0) << "code " << g.code;

  const int advances[113] = {
      2, 2, 4, 6, 5, 6, 4, 2, 3, 3, 6, 4, 2, 3, 2, 6,  // 32-47
      4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 2, 2, 4, 4, 4, 4,  // 48-63
      8, 5, 6, 4, 6, 5, 4, 5, 5, 4, 4, 5, 4, 6, 5, 5,  // 64-79
      5, 5, 5, 5, 3, 5, 5, 6, 6, 5, 5, 4, 6, 4, 4, 6,  // 80-95
      4, 4, 4, 3, 4, 4, 3, 4, 4, 2, 3, 5, 2, 6, 4, 4,  // 96-111
      4, 4, 3, 3, 3, 4, 4, 6, 4, 4, 5, 9, 8, 7, 8, 8,  // 112-127
      7, 9, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,  // 128-143
      4,                                               // 144
  };
  for (int c = 32; c <= 144; c++) EXPECT_EQ(Glyph(c)[9], advances[c - 32]) << "code " << c;
}

TEST(Font, LettersAndDigitsSitOnTheirRows) {
  auto rowUsed = [](int code, int row) { return Glyph(code)[row] != 0; };
  for (int c = '0'; c <= 'Z'; c++) {
    if (c > '9' && c < 'A') continue;
    EXPECT_TRUE(rowUsed(c, 0) && rowUsed(c, 6)) << char(c);
    EXPECT_EQ(rowUsed(c, 7), c == 'Q') << char(c);
  }
  const std::string ascenders = "bdfhijklt", descenders = "gjpqy";
  for (int c = 'a'; c <= 'z'; c++) {
    EXPECT_EQ(rowUsed(c, 0), ascenders.find(char(c)) != std::string::npos) << char(c);
    EXPECT_TRUE(rowUsed(c, 2) && rowUsed(c, 6)) << char(c);
    EXPECT_EQ(rowUsed(c, 7), descenders.find(char(c)) != std::string::npos) << char(c);
  }
  // Small capitals A to F and the accented letters stay within the small letters' rows.
  for (int c = 130; c <= 144; c++) {
    EXPECT_TRUE(rowUsed(c, 2) && rowUsed(c, 6)) << c;
    EXPECT_FALSE(rowUsed(c, 7)) << c;
  }
  for (int c = 139; c <= 144; c++) EXPECT_FALSE(rowUsed(c, 0) || rowUsed(c, 1)) << c;
}

// ---- Fixture -----------------------------------------------------------------------------------

class RasterTest : public testing::Test {
 protected:
  std::vector<uint8_t> before_;
  std::vector<uint8_t> expect_;  // the expected 320 x 200 screen
  // Where ExpectPicture looks; a test may store another, unusable base at kScreenPtr and expect
  // this screen to stay untouched.
  uint32_t screen_ = kScrB;

  void SetUp() override {
    memset(m68kram, 0, sizeof m68kram);
    // Each register gets its own value (d3 holds 0xA5A50333), so one that is overwritten or
    // swapped with another shows up in Call.
    for (int r = 0; r < 16; r++) Regs[r] = 0xA5A50000u + 0x111u * uint32_t(r);
    Regs[15] = 0xE0000;
    // A zero nZ means the Z flag is set, so every flag starts set and a routine that clears one is
    // noticed.
    N = 1, nZ = 0, C = 1, V = 1, X = 1;
    bN = 1, bnZ = 0, bC = 1, bV = 1, bX = 1;
    logscreen2 = kScreenPtr;
    UseScreen(kScrB, 0x33);
  }

  // Draws into the screen at base from now on, its bytes all v.
  void UseScreen(uint32_t base, uint8_t v) {
    screen_ = base;
    MemWriteLong(kScreenPtr, int(base));
    memset(m68kram + base, v, 64000);
    expect_.assign(64000, v);
    before_.assign(m68kram, m68kram + M68K_RAM_SIZE);
  }

  // Runs one slot; outReg is the only register allowed to change, and -1 matches none, so all
  // sixteen must survive.
  static void Call(int slot, int outReg) {
    ASSERT_NE(hcalls[slot], nullptr) << "slot " << slot;
    uint32_t regs[16];
    memcpy(regs, Regs, sizeof regs);
    const uint32_t flags[10] = {N, nZ, C, V, X, bN, bnZ, bC, bV, bX};
    hcalls[slot]();
    for (int r = 0; r < 16; r++)
      if (r != outReg) {
        EXPECT_EQ(Regs[r], regs[r]) << "register " << r << ", slot " << slot;
      }
    const uint32_t after[10] = {N, nZ, C, V, X, bN, bnZ, bC, bV, bX};
    EXPECT_EQ(memcmp(flags, after, sizeof flags), 0) << "flags, slot " << slot;
  }

  // Writes the string (its end byte added) at kStr and draws it; returns d1.
  int Text(const std::vector<uint8_t>& s, int x, int y, uint32_t colour = 15, bool shadow = false) {
    const uint32_t at = kStr;
    for (size_t i = 0; i < s.size(); i++) MemWriteByte(at + uint32_t(i), s[i]);
    MemWriteByte(at + uint32_t(s.size()), 0);
    before_.assign(m68kram, m68kram + M68K_RAM_SIZE);
    // The upper three bytes hold junk: colour 15 goes in as 0x1234560F and must still draw pixels
    // of 15, so only the low byte may count.
    SetReg(0, int(0x12345600 | colour));
    SetReg(1, x);
    SetReg(2, y);
    SetReg(8, int(at));
    // Slot 27 draws with a shadow, slot 28 without; both return the end x in d1, which is exempt
    // from the check.
    Call(shadow ? 27 : 28, 1);
    return GetReg(1);
  }

  // Puts the glyph's rows 0..7 into the expected screen, clipped to it.
  void Stamp(int code, int x, int y, uint8_t colour) {
    // Row 8 is left out because the rasteriser does not draw it, even where the font has one.
    for (int r = 0; r < 8; r++)
      for (int k = 0; k < 8; k++)
        if ((Glyph(code)[r] << k) & 0x80) {
          // Clipping goes pixel by pixel. Later stamps overwrite earlier ones, so the calls must
          // follow the drawing order.
          const int px = x + k, py = y + r;
          if (px >= 0 && px < 320 && py >= 0 && py < 200) expect_[size_t(320 * py + px)] = colour;
        }
  }

  // The screen holds the expected picture and nothing else in memory changed.
  void ExpectPicture() {
    int wrong = 0;
    for (int i = 0; i < 64000 && wrong < 10; i++)
      if (m68kram[screen_ + uint32_t(i)] != expect_[size_t(i)]) {
        ADD_FAILURE() << "pixel " << i % 320 << "," << i / 320 << " is "
                      << int(m68kram[screen_ + uint32_t(i)]) << ", expected "
                      << int(expect_[size_t(i)]);
        wrong++;
      }
    for (uint32_t a = 0; a < M68K_RAM_SIZE; a++) {
      // Jumps over the 64000 screen bytes checked above. The bound is tested again because the
      // jump may land at the end of memory.
      if (a == screen_) a += 64000;
      if (a < M68K_RAM_SIZE && m68kram[a] != before_[a]) {
        ADD_FAILURE() << "byte outside the screen changed at " << std::hex << a;
        break;
      }
    }
  }
};

// ---- Text --------------------------------------------------------------------------------------

TEST_F(RasterTest, LettersFollowTheirAdvancesAndTheEndXComesBackInD1) {
  // A advances 5 and B 6, so the text ends at 10 + 5 + 6 = 21.
  EXPECT_EQ(Text({'A', 'B'}, 10, 20), 21);
  Stamp('A', 10, 20, 15);
  Stamp('B', 15, 20, 15);
  ExpectPicture();
  // Capital A's top row as published: four pixels from column 10.
  for (int x = 10; x < 14; x++) EXPECT_EQ(m68kram[kScrB + 320 * 20 + uint32_t(x)], 15);
}

TEST_F(RasterTest, ShadowIsDrawnFirstInIndexZeroOneRightOneDown) {
  EXPECT_EQ(Text({'A', 'B'}, 10, 20, 15, true), 21);
  Stamp('A', 11, 21, 0);
  Stamp('A', 10, 20, 15);
  Stamp('B', 16, 21, 0);
  Stamp('B', 15, 20, 15);
  ExpectPicture();
  // Where the shadow and the letter meet, the letter wins: A's column 3 over its shadow.
  EXPECT_EQ(m68kram[kScrB + 320 * 21 + 13], 15);
  // The top row of A covers columns 0 to 3, so its shadow lies on x 11 to 14. The letter's second
  // row sets only x 10 and 13, which leaves the shadow visible at 14.
  EXPECT_EQ(m68kram[kScrB + 320 * 21 + 14], 0);
}

TEST_F(RasterTest, ControlCodes) {
  struct Placed {
    int code, x, y;
    uint8_t colour;
  };
  // Code 31 takes half the x and then the y, so 100, 50 puts the next letter at 200, 50; 30 takes
  // half the x alone; 1 takes a colour. Code 13 goes ten lines down and back to the x given in the
  // call, even after 30 or 31 has moved it.
  const struct {
    const char* what;
    std::vector<uint8_t> s;
    int result;
    std::vector<Placed> glyphs;
  } cases[] = {
      {"x and y", {31, 100, 50, 'X'}, 206, {{'X', 200, 50, 15}}},
      {"newline", {'A', 13, 'B'}, 11, {{'A', 5, 0, 15}, {'B', 5, 10, 15}}},
      {"colour", {1, 4, 'A', 1, 200, 'B'}, 16, {{'A', 5, 0, 4}, {'B', 10, 0, 200}}},
      {"x alone", {30, 20, 'A'}, 45, {{'A', 40, 0, 15}}},
      {"newline back to the call's x",
       {30, 50, 'A', 13, 'B'},
       11,
       {{'A', 100, 0, 15}, {'B', 5, 10, 15}}},
      {"y not doubled, newline from there",
       {31, 10, 21, 'A', 13, 'B'},
       11,
       {{'A', 20, 21, 15}, {'B', 5, 31, 15}}},
      {"ignored codes and codes past the font",
       {2, 12, 14, 29, 'A', 145, 200, 255, 'B'},
       16,
       {{'A', 5, 0, 15}, {'B', 10, 0, 15}}},
      {"space", {' ', 'A'}, 12, {{'A', 7, 0, 15}}},
      {"symbols", {129, 125}, 21, {{129, 5, 0, 15}, {125, 14, 0, 15}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UseScreen(kScrB, 0x33);
    EXPECT_EQ(Text(c.s, 5, 0), c.result);
    for (const Placed& g : c.glyphs) Stamp(g.code, g.x, g.y, g.colour);
    ExpectPicture();
  }
}

TEST_F(RasterTest, TextIsRefusedBelowLine192AndClippedAtEveryEdge) {
  struct Placed {
    int code, x, y;
    uint8_t colour;  // 0 for a shadow
  };
  // A y outside 0 to 192 or an x above 316 ends the text. When a newline or position code leads
  // too low, d1 keeps the x from before that move: A, newline, A from 5, 190 returns 10.
  const struct {
    const char* what;
    std::vector<uint8_t> s;
    int x, y;
    bool shadow;
    int result;
    // A glyph starting left of column 0 is skipped whole, though its advance counts: from x -3, A
    // draws nothing and B lands at 2. The shadow goes by its own x, so at x -1 only the shadow, at
    // 0, is drawn.
    std::vector<Placed> stamps;  // in drawing order, clipped to the screen
  } cases[] = {
      {"y 193", {'A'}, 5, 193, false, 5, {}},
      {"y negative", {'A'}, 5, -1, false, 5, {}},
      {"y 192 reaches the last line",
       {'Q', 'g'}, 5, 192, false, 14,
       {{'Q', 5, 192, 15}, {'g', 10, 192, 15}}},
      {"shadow row below the screen", {'Q'}, 5, 192, true, 10, {{'Q', 6, 193, 0}, {'Q', 5, 192, 15}}},
      {"newline below the screen", {'A', 13, 'A'}, 5, 190, false, 10, {{'A', 5, 190, 15}}},
      {"position below the screen", {31, 0, 250, 'A'}, 5, 0, false, 5, {}},
      {"start past column 316", {'A', 'B'}, 317, 20, false, 317, {}},
      {"runs off the right edge",
       {'A', 'M', 'B'}, 310, 20, true, 321,
       {{'A', 311, 21, 0}, {'A', 310, 20, 15}, {'M', 316, 21, 0}, {'M', 315, 20, 15}}},
      {"glyph at 316 cut at the edge", {'@'}, 316, 20, false, 324, {{'@', 316, 20, 15}}},
      {"left of the screen", {'A', 'B'}, -3, 20, true, 8, {{'B', 3, 21, 0}, {'B', 2, 20, 15}}},
      {"shadow only at x -1", {'A'}, -1, 20, true, 4, {{'A', 0, 21, 0}}},
      {"far left", {'A'}, -100000, 20, true, -99995, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UseScreen(kScrB, 0x33);
    EXPECT_EQ(Text(c.s, c.x, c.y, 15, c.shadow), c.result);
    for (const Placed& g : c.stamps) Stamp(g.code, g.x, g.y, g.colour);
    ExpectPicture();
  }
}

TEST_F(RasterTest, NinthRowOfADescenderNeverReachesTheScreen) {
  ASSERT_NE(Glyph('g')[8], 0);
  EXPECT_EQ(Text({'g'}, 0, 0), 4);
  Stamp('g', 0, 0, 15);
  ExpectPicture();
  EXPECT_EQ(m68kram[kScrB + 320 * 7 + 2], 15);
  for (int x = 0; x < 8; x++) EXPECT_EQ(m68kram[kScrB + 320 * 8 + uint32_t(x)], 0x33);
}

TEST_F(RasterTest, TextGoesToTheScreenNamedAtLogscreen2) {
  UseScreen(kScrB, 0x33);
  // This second call makes A the target and copies memory again, so screen B with its 0x33 fill
  // now counts as memory that must not change.
  UseScreen(kScrA, 0x44);
  EXPECT_EQ(Text({'A'}, 0, 0), 5);
  Stamp('A', 0, 0, 15);
  ExpectPicture();  // screen B, outside the target, is unchanged too
}

TEST_F(RasterTest, TextRefusesAddressesOutsideTheImage) {
  // A string address outside the image: nothing drawn, d1 left as it was.
  for (uint32_t a0 : {kImageEnd, 0xFFFFFFF0u}) {
    SetReg(1, 77);
    SetReg(8, int(a0));
    Call(28, 1);
    EXPECT_EQ(GetReg(1), 77);
  }
  // A drawing screen that does not fit in the image: nothing drawn, the layout still returned.
  MemWriteLong(kScreenPtr, int(kImageEnd - 63999));
  before_.assign(m68kram, m68kram + M68K_RAM_SIZE);
  // The pointer leaves room for 63999 bytes, one too few for a screen. d1 still moves by 5 + 6,
  // and kScrB must keep its fill.
  EXPECT_EQ(Text({'A', 'B'}, 0, 0), 11);
  ExpectPicture();
  // A string without an end byte at the very end of the image stops there.
  UseScreen(kScrA, 0x33);
  const uint32_t at = kImageEnd - 2;
  // Text would add an end byte past the image, so the string is placed by hand, and in before_ as
  // well, or ExpectPicture would report it.
  m68kram[at] = 'A';
  m68kram[at + 1] = 'B';
  before_[at] = 'A';
  before_[at + 1] = 'B';
  SetReg(0, 15);
  SetReg(1, 0);
  SetReg(2, 0);
  SetReg(8, int(at));
  Call(28, 1);
  EXPECT_EQ(GetReg(1), 11);
  Stamp('A', 0, 0, 15);
  Stamp('B', 5, 0, 15);
  ExpectPicture();
}

// ---- Polygons ----------------------------------------------------------------------------------

class PolygonTest : public RasterTest {
 protected:
  void Triangle(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t a0) {
    const int v[6] = {x1, y1, x2, y2, x3, y3};
    // The coordinate is the low word, read as signed: -20 goes in as 0x7FFFFFEC and must still
    // mean -20. The 0x7FFF above it is junk.
    for (int r = 0; r < 6; r++) SetReg(r, int(0x7FFF0000u | uint16_t(v[r])));
    SetReg(8, int(a0));
    Call(29, -1);
  }
  void Quad(const int (&v)[8], uint32_t a0) {
    // Unlike Triangle, each coordinate fills its whole 32-bit register, so no junk is added.
    for (int r = 0; r < 8; r++) SetReg(r, v[r]);
    SetReg(8, int(a0));
    Call(30, -1);
  }
  void Row(int y, int from, int to, uint8_t c) {
    for (int x = from; x <= to; x++) expect_[size_t(320 * y + x)] = c;
  }
};

TEST_F(PolygonTest, TriangleFillsEachLineBetweenItsEdges) {
  Triangle(0, 0, 10, 0, 0, 10, 12);
  for (int y = 0; y <= 10; y++) Row(y, 0, 10 - y, 3);
  ExpectPicture();
}

TEST_F(PolygonTest, AnyVertexOrderFillsTheSamePixels) {
  const int triangles[][6] = {
      {0, 0, 10, 0, 0, 10},       // flat top
      {60, 0, 55, 0, 0, 10},      // flat top, bottom point far left
      {40, 20, 30, 40, 50, 40},   // flat bottom
      {100, 10, 60, 50, 130, 90}, // three lines
      {200, 100, 201, 160, 199, 130},
  };
  const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const auto& t : triangles) {
    UseScreen(kScrB, 0);
    Triangle(t[0], t[1], t[2], t[3], t[4], t[5], 4);
    const std::vector<uint8_t> first(m68kram + kScrB, m68kram + kScrB + 64000);
    // This first picture is the reference for all six orders. Empty pictures would agree too, so
    // at least one pixel of colour 1 (4 / 4) is required.
    EXPECT_NE(std::count(first.begin(), first.end(), 1), 0);
    for (const auto& o : orders) {
      UseScreen(kScrB, 0);
      Triangle(t[2 * o[0]], t[2 * o[0] + 1], t[2 * o[1]], t[2 * o[1] + 1], t[2 * o[2]],
               t[2 * o[2] + 1], 4);
      expect_ = first;
      SCOPED_TRACE(testing::Message() << "triangle at " << t[0] << "," << t[1] << " order "
                                      << o[0] << o[1] << o[2]);
      ExpectPicture();
    }
  }
}

TEST_F(PolygonTest, ColourIsTheSignedLowWordOfA0OverFour) {
  // 0xFFF9 is -7, and -7 / 4 rounds toward zero to -1, stored as 255; rounding down would give
  // 254. 0x7FFC is 32764, a quarter of it is 0x1FFF, and only the low byte, 255, reaches the
  // screen.
  const struct {
    uint32_t a0;
    uint8_t pixel;
  } cases[] = {{12, 3}, {7, 1}, {0xABCD0010, 4}, {0xFFF9, 255}, {0x7FFC, 255}, {3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a0);
    UseScreen(kScrB, 0x33);
    Triangle(5, 5, 6, 5, 5, 6, c.a0);
    Row(5, 5, 6, c.pixel);
    Row(6, 5, 5, c.pixel);
    ExpectPicture();
  }
}

TEST_F(PolygonTest, TrianglesAreClippedToTheScreen) {
  // The slanted edge runs along x + y = 2000, far beyond the screen's last corner at 319 + 199 =
  // 518, so every pixel is covered.
  Triangle(-1000, -1000, 3000, -1000, -1000, 3000, 8);
  expect_.assign(64000, 2);
  ExpectPicture();

  UseScreen(kScrB, 0x33);
  Triangle(-100, -100, -50, -100, -100, -50, 8);  // wholly above and left
  Triangle(400, 300, 500, 300, 450, 400, 8);      // wholly below and right
  ExpectPicture();

  UseScreen(kScrB, 0x33);
  Triangle(-20, 190, 340, 190, 160, 280, 8);  // over three edges
  for (int y = 190; y < 200; y++) Row(y, 0, 319, 2);
  for (int y = 190; y < 200; y++) EXPECT_EQ(m68kram[kScrB + 320 * uint32_t(y)], 2) << y;
  ExpectPicture();
}

TEST_F(PolygonTest, QuadMovesASharedBottomEdgeUpOneLine) {
  Quad({0, 0, 10, 0, 0, 10, 10, 10}, 0x3C);
  for (int y = 0; y <= 9; y++) Row(y, 0, 10, 15);
  ExpectPicture();

  // A single lowest point keeps its line.
  UseScreen(kScrB, 0x33);
  Quad({105, 0, 100, 5, 110, 5, 105, 10}, 0x3C);
  for (int y = 0; y <= 10; y++) {
    const int half = y <= 5 ? y : 10 - y;
    Row(y, 105 - half, 105 + half, 15);
  }
  ExpectPicture();
}

TEST_F(PolygonTest, QuadTakesWholeRegistersAndFarPointsCostNothing) {
  Quad({-2000000000, -2000000000, 2000000000, -2000000000, -2000000000, 2000000000, 2000000000,
        2000000000},
       0x40);
  expect_.assign(64000, 16);
  ExpectPicture();
}

TEST_F(PolygonTest, PolygonsRefuseAScreenOutsideTheImageAndShortPointLists) {
  // Only 100 bytes remain from this base to the end of memory; both shapes must be dropped whole,
  // not cut to what fits.
  MemWriteLong(kScreenPtr, int(kImageEnd - 100));
  before_.assign(m68kram, m68kram + M68K_RAM_SIZE);
  Triangle(0, 0, 10, 0, 0, 10, 12);
  Quad({0, 0, 10, 0, 0, 10, 10, 10}, 12);
  ExpectPicture();

  UseScreen(kScrB, 0x33);
  const POLYPOINT pts[3] = {{0, 0}, {10, 0}, {0, 10}};
  // DrawPoly takes the pixel value itself, 5, not four times it. Fewer than three points draw
  // nothing, which is checked before the valid call adds its triangle.
  DrawPoly(pts, 2, 5);
  DrawPoly(pts, 0, 5);
  ExpectPicture();
  DrawPoly(pts, 3, 5);
  for (int y = 0; y <= 10; y++) Row(y, 0, 10 - y, 5);
  ExpectPicture();
}

}  // namespace
