// The bitmap compiler: planes as the bitmap host call reads them, padding, and the errors
// a source can have.
#include <gtest/gtest.h>

#include "bitmap_source.h"

namespace {

// Each test compiles a small source text and checks either the bitmap it gives or the exact error
// message. Source writes a key for each hex digit with the digit's own value, so the art can be
// read as pixel values; `head` goes before the keys. Word reads the image as big-endian words: the
// group count, the line count, then the four planes one after another.
std::string Source(const std::string& art, const std::string& head = "") {
  std::string s = head;
  const char* digits = "0123456789abcdef";
  for (int i = 0; i < 16; i++) s += std::string("key ") + digits[i] + " " + std::to_string(i) + "\n";
  return s + "art\n" + art;
}

uint16_t Word(const PlanarBitmap& b, size_t i) { return uint16_t(b.image[2 * i] << 8 | b.image[2 * i + 1]); }

// Pixel k of the group holds value k: each plane is a known pattern of bits.
TEST(Bitmapc, PlanesHoldTheBitsOfEachPixel) {
  PlanarBitmap b;
  std::string err;
  ASSERT_TRUE(CompileBitmapSource(Source("0123456789abcdef\nfedcba9876543210\n"), b, err)) << err;
  EXPECT_EQ(b.width, 16);
  EXPECT_EQ(b.height, 2);
  ASSERT_EQ(b.image.size(), 4u + 4 * 2 * 2);
  EXPECT_EQ(Word(b, 0), 1u);  // groups
  EXPECT_EQ(Word(b, 1), 2u);  // lines
  // Plane p holds bit p of each pixel, the leftmost pixel in bit 15. Plane 0 is set for the odd
  // values, 0101... = 0x5555. The second row holds 15 - k, which flips all four bits, hence the
  // complements.
  const uint16_t up[4] = {0x5555, 0x3333, 0x0F0F, 0x00FF};
  for (int p = 0; p < 4; p++) {
    EXPECT_EQ(Word(b, 2 + 2 * size_t(p)), up[p]) << "plane " << p << " line 0";
    EXPECT_EQ(Word(b, 3 + 2 * size_t(p)), uint16_t(~up[p])) << "plane " << p << " line 1";
  }
}

TEST(Bitmapc, RowsArePaddedToWholeGroups) {
  PlanarBitmap b;
  std::string err;
  // 17 pixels need two groups of 16, so columns 17 to 31 are filled with the pad value 3.
  ASSERT_TRUE(CompileBitmapSource(Source("fffffffffffffffff\n", "pad 3\n"), b, err)) << err;
  EXPECT_EQ(b.width, 32);
  EXPECT_EQ(Word(b, 0), 2u);
  EXPECT_EQ(b.pixels[16], 15);
  EXPECT_EQ(b.pixels[17], 3);
  EXPECT_EQ(Word(b, 2), 0xFFFFu);  // plane 0, group 0
  EXPECT_EQ(Word(b, 3), 0xFFFFu);  // plane 0, group 1: 15 then the padding 3
  // With one line of two groups, plane p's group g is word 2 + 2p + g, here 7. Bit 2 is set in 15
  // but not in 3, so only the leftmost pixel shows.
  EXPECT_EQ(Word(b, 3 + 2 * 2), 0x8000u);  // plane 2, group 1: only the 15
}

TEST(Bitmapc, KeysMayNameAnyCharacterAndCommentsAreSkipped) {
  PlanarBitmap b;
  std::string err;
  // The second key is the space character itself, so the space between the two marks in the art is
  // a pixel of value 2.
  ASSERT_TRUE(CompileBitmapSource("; a comment\nkey # 15\nkey   2\n\nart\n# #\n", b, err)) << err;
  EXPECT_EQ(b.pixels[0], 15);
  EXPECT_EQ(b.pixels[1], 2);
  EXPECT_EQ(b.pixels[2], 15);
}

TEST(Bitmapc, ErrorsNameTheirLine) {
  // Lines count from 1, blank ones included. A fault seen only at the end of the source, such as
  // missing art, names the last line.
  const std::pair<std::string, std::string> cases[] = {
      {"key . 0\nart\n..\n...\n", "line 4: row of 3 pixels, the first has 2"},
      {"key . 0\nart\n.x\n", "line 3: character 'x' has no key"},
      {"key . 16\n", "line 1: expected: key C N (N 0..15)"},
      {"key . 1\nkey . 2\n", "line 2: character '.' given twice"},
      {"key . 0\n", "line 1: no art"},
      {"key . 0\nart\n", "line 2: art without rows"},
      {"key . 0\nart\n.\n\n.\n", "line 4: empty art row"},
      {"colour . 0\n", "line 1: unknown word 'colour'"},
      {"key . 0\nart\n" + std::string(321, '.') + "\n", "line 2: wider than 320 pixels"},
      {"pad x\n", "line 1: expected: pad N (N 0..15)"},
      {"key . 0\nart\n.\nend\nart\n.\n", "line 5: a second art block"},
  };
  for (const auto& [src, msg] : cases) {
    PlanarBitmap b;
    std::string err;
    EXPECT_FALSE(CompileBitmapSource(src, b, err)) << src;
    EXPECT_EQ(err, msg) << src;
  }
  std::string tall = "key . 0\nart\n";
  for (int i = 0; i < 201; i++) tall += ".\n";
  PlanarBitmap b;
  std::string err;
  EXPECT_FALSE(CompileBitmapSource(tall, b, err));
  EXPECT_EQ(err, "line 2: taller than 200 lines");
}

}  // namespace
