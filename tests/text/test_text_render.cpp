// The text system with the host's own rasteriser and fills: the word-wrap widths against the
// host font, and a screen of formatted texts compared with a reference picture.
//
// The reference is tests/text/ref/text_screen.bmp (8-bit, the pixel bytes are palette
// indices). KESTRANE_UPDATE_REFERENCES=1 rewrites it from the current code; look at it before
// committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "../game/text_fixture.h"
#include "host/hostcall.h"
#include "host/screen.h"
#include "host/zt3.h"

#include "host/main.h"

namespace kt {
namespace {

// The tests put arguments in the processor registers, call the game's routines and read the result
// back as bytes from two 320 x 200 buffers in its memory, one byte a pixel. The fixture routes the
// text and fill host calls to the real handlers and points the screen variables at the buffers.
// The long at 0x38 is the state the tests share: it holds the address of the buffer being drawn
// on, so a test that wants the other one writes there before calling. Texts must be loaded before
// they are drawn, and the buffer cleared before its pixels are judged.
constexpr uint32_t kBack = 0x100000;
constexpr uint32_t kFront = 0xF0000;
constexpr int kW = 320, kH = 200;

class Render : public Text {
 protected:
  void SetUp() override {
    // The base set-up goes first, so that the handlers and pointers written below are the ones
    // left standing.
    Text::SetUp();
    hcalls[1] = Call_Memset;
    hcalls[2] = Call_MemsetBlue;
    hcalls[27] = Call_DrawStrShadowed;
    hcalls[28] = Call_DrawStr;
    wrlong(0x30, kBack);
    wrlong(0x34, kFront);
    wrlong(0x38, kBack);
    logscreen2 = 0x38;  // the host reads the drawing target where the game keeps it
  }
  // The text's values d1 to d3 come last only so that they can default to 0; they still go in
  // registers 1 to 3, ahead of colour, position and wrap. A wrap of 0 is passed for texts drawn
  // without a width.
  void Draw(int entry, uint32_t id, int colour, int x, int y, int wrap, uint32_t d1 = 0,
            uint32_t d2 = 0, uint32_t d3 = 0) {
    Regs[0] = id;
    Regs[1] = d1;
    Regs[2] = d2;
    Regs[3] = d3;
    Regs[4] = uint32_t(colour);
    Regs[5] = uint32_t(x);
    Regs[6] = uint32_t(y);
    Regs[7] = uint32_t(wrap);
    CallEntry(entry);
  }
};

TEST_F(Render, WrapWidthsAreTheHostFontsAdvances) {
  const uint32_t table = zt3_sym::CharWidthTable.addr;
  for (int c = 0; c < 256; c++) {
    // The table's bytes are signed: read unsigned, the new line's negative entry would become a
    // large positive width.
    const int w = int8_t(rdbyte(table + uint32_t(c)));
    if (c >= FONT_FIRST_CODE && c < FONT_FIRST_CODE + FONT_GLYPHS)
      EXPECT_EQ(w, font_bmp[size_t(c - FONT_FIRST_CODE) * FONT_GLYPH_BYTES + FONT_ADVANCE_BYTE]) << c;
    else if (c == TEXT_NEWLINE)
      EXPECT_LT(w, 0) << "a new line restarts the count";
    else
      EXPECT_EQ(w, 0) << c << ": the host draws nothing for it";
  }
}

// What the wrap lets through, the host draws inside the width.
TEST_F(Render, WrappedTextStaysInsideItsWidth) {
  Loadable({B_("The quick brown fox jumps over the lazy dog; WIDE MMMM words, and 0123456789 "
               "figures. Pack my box with five dozen liquor jugs!")});
  for (int width : {40, 64, 97, 150}) {
    // Each width starts from a fresh set-up, which is why the text is loaded again after it.
    SetUp();
    Loadable({B_("The quick brown fox jumps over the lazy dog; WIDE MMMM words, and 0123456789 "
                 "figures. Pack my box with five dozen liquor jugs!")});
    Call(zt3_sym::ClearWholeScreen.addr);
    const int x0 = 20;
    Draw(31, 0x4000, 15, x0, 2, width);
    int lines = 0;
    for (int y = 0; y < kH; y++) {
      bool any = false;
      for (int x = 0; x < kW; x++) {
        // After the clear a zero byte is background, so every other byte is text. For width 40 it
        // must lie in columns 20 to 59.
        if (!rdbyte(kBack + uint32_t(y * kW + x))) continue;
        any = true;
        EXPECT_GE(x, x0) << width;
        EXPECT_LT(x, x0 + width) << "width " << width << " line " << y;
      }
      // Text lines are 10 rows apart from row 2, so only rows 2, 12, 22 and so on count, one for
      // each line. At least three must be found, which shows that the text did wrap.
      lines += any && (y - 2) % 10 == 0;
    }
    EXPECT_GT(lines, 2) << width;
  }
}

TEST_F(Render, ClearsFillTheViewOrTheWholeScreen) {
  // 7 is neither the blue fill's 14 nor the clear's 0, so an untouched byte can be told from a
  // filled one.
  for (uint32_t i = 0; i < 64000; i++) MemWriteByte(kBack + i, 7);
  Call(zt3_sym::FillViewAreaBlue.addr);
  EXPECT_EQ(rdbyte(kBack), 14);
  // The view is 168 rows: 168 x 320 = 53760, so 53759 is its last byte and 53760 the first of the
  // panel.
  EXPECT_EQ(rdbyte(kBack + 53759), 14);
  EXPECT_EQ(rdbyte(kBack + 53760), 7) << "the panel lines are left";
  Call(zt3_sym::ClearViewArea.addr);
  EXPECT_EQ(rdbyte(kBack + 53759), 0);
  EXPECT_EQ(rdbyte(kBack + 53760), 7);
  wrlong(0x38, kFront);
  for (uint32_t i = 0; i < 64000; i++) MemWriteByte(kFront + i, 7);
  // The stack pointer is kept to show that the call leaves it where it was.
  const uint32_t sp = Regs[15];
  Call(zt3_sym::ClearWholeScreen.addr);
  EXPECT_EQ(rdbyte(kFront + 63999), 0);
  EXPECT_EQ(rdbyte(kBack + 53760), 7) << "only the drawing target";
  EXPECT_EQ(Regs[15], sp);
}

// 8-bit BMP: header, 256-colour table, rows bottom first (320 is a multiple of 4).
const uint8_t kPalette[16][3] = {{0, 0, 0},       {255, 255, 255}, {200, 40, 40},  {40, 200, 40},
                                 {240, 200, 40},  {40, 200, 200},  {200, 40, 200}, {128, 128, 128},
                                 {64, 64, 64},    {255, 128, 0},   {0, 128, 255},  {128, 255, 128},
                                 {255, 128, 128}, {128, 0, 255},   {0, 0, 160},    {255, 255, 255}};

// Needs at least kW x kH bytes in `pixels`, top row first. The result is 1078 bytes of headers and
// colours, then 64000 of pixels.
std::vector<uint8_t> Bmp(const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> out;
  auto le = [&](uint32_t v, int n) {
    for (int i = 0; i < n; i++) out.push_back(uint8_t(v >> (8 * i)));
  };
  const uint32_t offset = 14 + 40 + 256 * 4;
  out.push_back('B');
  out.push_back('M');
  le(offset + kW * kH, 4);
  le(0, 4);
  le(offset, 4);
  le(40, 4);
  le(kW, 4);
  le(kH, 4);
  le(1, 2);
  le(8, 2);
  le(0, 4);
  le(kW * kH, 4);
  le(2835, 4);
  le(2835, 4);
  le(256, 4);
  le(0, 4);
  // The 16 colours repeat through the table, so index 17 shows like 1 while the file still holds
  // 17. Entries are stored blue, green, red and a zero.
  for (int i = 0; i < 256; i++) {
    const uint8_t* c = kPalette[i & 15];
    out.insert(out.end(), {c[2], c[1], c[0], 0});
  }
  for (int y = kH - 1; y >= 0; y--)
    out.insert(out.end(), pixels.begin() + y * kW, pixels.begin() + (y + 1) * kW);
  return out;
}

TEST_F(Render, FormattedTextsMatchTheReferencePicture) {
  // The draws below reach these texts by their place in the list, 0x4000 to 0x4003, so a new one
  // belongs at the end.
  Loadable({
      B_("Wrapped at 120 pixels: the text system breaks lines at spaces."),
      {'C', 'o', 'l', 'o', 'u', 'r', 's', ':', ' ', 1, 2, 'r', 'e', 'd', ' ', 1, 3, 'g', 'r', 'e',
       'e', 'n', ' ', 1, 4, 'y', 'e', 'l', 'l', 'o', 'w', 254, 100, 150, 'a', 't', ' ', '2', '0',
       '0', ',', '1', '5', '0', 253, 140, '|'},
      {'D', 'a', 't', 'e', ' ', 255, 0x30, 0x0D, ' ', 't', 'i', 'm', 'e', ' ', 255, 0x30, 0x11, ' ',
       'h', 'e', 'x', ' ', 255, 0x30, 0x1D},
      {'S', 'c', 'a', 'l', 'e', 'd', ' ', 255, 0x30, 0x18, ' ', 'a', 'm', 'o', 'u', 'n', 't', ' ',
       255, 0x30, 0x28, ' ', 'i', 'n', 's', 'e', 'r', 't', 'e', 'd', ' ', '"', 255, 0x00, 0x02,
       '"'},
  });
  // kBack comes last so that 0x38 is left on it for the draws that follow. The blue fill must
  // follow the clear, which would wipe it.
  for (uint32_t screen : {kFront, kBack}) {
    wrlong(0x38, screen);
    Call(zt3_sym::ClearWholeScreen.addr);
    Call(zt3_sym::FillViewAreaBlue.addr);
  }
  Draw(37, 2, 15, 5, 5, 0, 50, 3);                           // the frame-rate figure
  Draw(31, 0x4000, 4, 10, 20, 120);                           // wrapped
  Draw(37, 0x4001, 15, 150, 20, 0);                           // colour and position codes
  Draw(31, 0x4002, 1, 10, 70, 0, 1169225, 0x80000000u + 99420, 0x00C0FFEE);
  Draw(33, 0x4003, 5, 10, 90, 0, 290910, 12);                 // both screens
  Regs[0] = 12345;
  Regs[1] = 200;
  Regs[2] = 180;
  // No register is reloaded between these two calls: the second works from what the first leaves.
  Call(zt3_sym::FormatPlacedNumber.addr);
  Call(zt3_sym::DrawPlacedNumberRightAligned.addr);
  Draw(31, 0x3010, 3, 1, 169, 0, 0x80000000u);                // the console's time

  std::vector<uint8_t> pixels(size_t(kW * kH));
  for (size_t i = 0; i < pixels.size(); i++) pixels[i] = rdbyte(kBack + uint32_t(i));
  EXPECT_EQ(memcmp(m68kram + kFront + 90 * kW, m68kram + kBack + 90 * kW, 10 * kW), 0)
      << "the both-screens text is on the shown screen too";

  const std::string path = std::string(KESTRANE_SOURCE_DIR) + "/tests/text/ref/text_screen.bmp";
  const std::vector<uint8_t> bmp = Bmp(pixels);
  // Skipping after the write keeps the new picture from being compared with itself.
  if (const char* u = std::getenv("KESTRANE_UPDATE_REFERENCES"); u && *u == '1') {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()),
                                                std::streamsize(bmp.size()));
    GTEST_SKIP() << "wrote " << path;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no reference picture " << path;
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<uint8_t> ref((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Stops the test here on a size mismatch, since the loop below indexes both by the length of
  // `bmp`.
  ASSERT_EQ(ref.size(), bmp.size());
  int differ = 0;
  for (size_t i = 0; i < bmp.size(); i++) differ += ref[i] != bmp[i];
  EXPECT_EQ(differ, 0) << "bytes differ from " << path;
}

}  // namespace
}  // namespace kt
