// Draws the menu font from its text-art source: a 128 x 128 BMP (24 bits a pixel) holding a
// 16 x 16 grid of 8 x 8 glyph cells, code c in column c % 16 and row c / 16. Paper is pure
// white, which the menu takes as transparent; ink is black.
//
// Usage: fontgen <font8.txt> <output.bmp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "font8_source.h"
#include "output_set.h"

namespace {

constexpr int kCell = font8::kCell;
constexpr int kSize = 16 * kCell;

bool ink[kSize][kSize];

// The glyphs of the source, drawn into their cells of the picture.
bool Parse(const char* file) {
  static font8::Glyphs g;
  if (!font8::Parse(file, g)) return false;
  for (int code = 0; code < 256; code++)
    for (int r = 0; r < kCell; r++)
      for (int x = 0; x < kCell; x++) ink[(code / 16) * kCell + r][(code % 16) * kCell + x] = g.ink[code][r][x];
  return true;
}

void Put16(std::string& f, unsigned v) {
  f.push_back(char(v & 255));
  f.push_back(char(v >> 8 & 255));
}
void Put32(std::string& f, uint32_t v) {
  Put16(f, v & 0xffff);
  Put16(f, v >> 16);
}

std::string Bmp() {
  std::string f;
  const uint32_t rowBytes = kSize * 3;  // a multiple of 4, so no padding
  const uint32_t pixelBytes = rowBytes * kSize;
  f += "BM";
  Put32(f, 14 + 40 + pixelBytes);
  Put32(f, 0);
  Put32(f, 14 + 40);
  Put32(f, 40);
  Put32(f, kSize);
  Put32(f, kSize);
  Put16(f, 1);
  Put16(f, 24);
  Put32(f, 0);  // no compression
  Put32(f, pixelBytes);
  Put32(f, 2835);
  Put32(f, 2835);
  Put32(f, 0);
  Put32(f, 0);
  for (int y = kSize - 1; y >= 0; y--)  // bottom row first
    for (int x = 0; x < kSize; x++) {
      const char v = char(ink[y][x] ? 0 : 255);
      f += {v, v, v};
    }
  return f;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    fprintf(stderr, "Usage: fontgen <font8.txt> <output.bmp>\n");
    return 1;
  }
  if (!Parse(argv[1])) return 1;
  tools::OutputSet files("fontgen");
  files.Add(argv[2], Bmp());
  return files.Commit() ? 0 : 1;
}
