// Draws the bottom-bar picture: 320 x 40 pixels, the game's name on a bevelled steel bar in the
// colours of the control panel, written as an uncompressed 24-bit BMP.
// Every colour component is a multiple of 16, as a 4-bit-a-component palette gives them.
//
// Usage: bargen <output.bmp>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "output_set.h"

namespace {

constexpr int W = 320;
constexpr int H = 40;

struct Rgb {
  uint8_t r, g, b;
};

Rgb image[H][W];

// A colour from 4-bit components, as the game writes them (0x0RGB).
constexpr Rgb St(int rgb) {
  return Rgb{uint8_t(((rgb >> 8) & 15) * 16), uint8_t(((rgb >> 4) & 15) * 16),
             uint8_t((rgb & 15) * 16)};
}

// Letters of the name, 6 x 8 cells each; '#' is set.
struct Glyph {
  char ch;
  const char* rows[8];
};

const Glyph kGlyphs[] = {
    {'K', {"##...#", "##..##", "##.##.", "####..", "####..", "##.##.", "##..##", "##...#"}},
    {'E', {"######", "##....", "##....", "#####.", "##....", "##....", "##....", "######"}},
    {'S', {".#####", "##....", "##....", ".####.", "....##", "....##", "....##", "#####."}},
    {'T', {"######", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", "..##.."}},
    {'R', {"#####.", "##..##", "##..##", "#####.", "####..", "##.##.", "##..##", "##..##"}},
    {'A', {".####.", "##..##", "##..##", "##..##", "######", "##..##", "##..##", "##..##"}},
    {'N', {"##..##", "###.##", "######", "##.###", "##..##", "##..##", "##..##", "##..##"}},
};

const Glyph* FindGlyph(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.ch == c) return &g;
  return nullptr;
}

void Put(int x, int y, Rgb c) {
  if (x >= 0 && x < W && y >= 0 && y < H) image[y][x] = c;
}

void FillRect(int x0, int y0, int w, int h, Rgb c) {
  for (int y = y0; y < y0 + h; y++)
    for (int x = x0; x < x0 + w; x++) Put(x, y, c);
}

constexpr int CELL = 3;  // screen pixels per glyph cell
constexpr int GLYPH_W = 6 * CELL, GLYPH_H = 8 * CELL, GAP = 4;

// Letter colour by row within the letter: gold at the top, amber below.
Rgb LetterColour(int row) {
  static const Rgb ramp[] = {St(0xFE8), St(0xFD6), St(0xFC4), St(0xFB3),
                             St(0xEA2), St(0xE92), St(0xD81), St(0xC71)};
  return ramp[row * 8 / GLYPH_H];
}

void DrawText(const char* text, int x0, int y0, bool shadow) {
  for (int i = 0; text[i]; i++) {
    const Glyph* g = FindGlyph(text[i]);
    if (!g) continue;
    const int gx = x0 + i * (GLYPH_W + GAP);
    for (int r = 0; r < 8; r++)
      for (int c = 0; c < 6; c++) {
        if (g->rows[r][c] != '#') continue;
        for (int dy = 0; dy < CELL; dy++)
          for (int dx = 0; dx < CELL; dx++) {
            const int y = y0 + r * CELL + dy;
            Put(gx + c * CELL + dx, y, shadow ? St(0x002) : LetterColour(r * CELL + dy));
          }
      }
  }
}

void DrawBar() {
  // Steel-blue body, light from above.
  static const Rgb body[] = {St(0x457), St(0x457), St(0x346), St(0x346), St(0x235), St(0x235)};
  for (int y = 0; y < H; y++) FillRect(0, y, W, 1, body[y * 6 / H]);
  FillRect(0, 0, W, 1, St(0xBCD));
  FillRect(0, 1, W, 1, St(0x78A));
  FillRect(0, H - 2, W, 1, St(0x113));
  FillRect(0, H - 1, W, 1, St(0x001));
  // A groove frame inside the bevel.
  FillRect(4, 3, W - 8, 1, St(0x124));
  FillRect(4, H - 4, W - 8, 1, St(0x568));
  FillRect(4, 3, 1, H - 6, St(0x124));
  FillRect(W - 5, 3, 1, H - 6, St(0x568));
  // Rivets in the four corners of the frame.
  const int rivets[4][2] = {{9, 8}, {W - 11, 8}, {9, H - 11}, {W - 11, H - 11}};
  for (const auto& p : rivets) {
    FillRect(p[0], p[1], 3, 3, St(0x68A));
    Put(p[0], p[1], St(0xBCE));
    Put(p[0] + 2, p[1] + 2, St(0x124));
  }
  // Wing stripes on either side of the name, shorter towards the bottom.
  const int textW = 8 * GLYPH_W + 7 * GAP;
  const int textX = (W - textW) / 2;
  for (int i = 0; i < 3; i++) {
    const int len = 44 - 12 * i;
    const int y = 13 + 6 * i;
    const Rgb c = i == 0 ? St(0xFC4) : (i == 1 ? St(0xE92) : St(0xC71));
    FillRect(textX - 8 - len, y, len, 2, c);
    FillRect(textX + textW + 8, y, len, 2, c);
    FillRect(textX - 8 - len + 1, y + 2, len, 1, St(0x002));
    FillRect(textX + textW + 9, y + 2, len, 1, St(0x002));
  }
  const int textY = (H - GLYPH_H) / 2;
  DrawText("KESTRANE", textX + 2, textY + 2, true);
  DrawText("KESTRANE", textX, textY, false);
}

void PutLE16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void PutLE32(uint8_t* p, uint32_t v) {
  PutLE16(p, v);
  PutLE16(p + 2, v >> 16);
}

// Uncompressed 24-bit BMP, lines from the bottom up (960 bytes each, no padding needed).
std::string Bmp() {
  constexpr uint32_t kRowBytes = W * 3, kPixelBytes = kRowBytes * H, kHeaderBytes = 14 + 40;
  static_assert(kRowBytes % 4 == 0);
  uint8_t header[kHeaderBytes] = {};
  header[0] = 'B';
  header[1] = 'M';
  PutLE32(header + 2, kHeaderBytes + kPixelBytes);
  PutLE32(header + 10, kHeaderBytes);
  PutLE32(header + 14, 40);
  PutLE32(header + 18, W);
  PutLE32(header + 22, H);
  PutLE16(header + 26, 1);
  PutLE16(header + 28, 24);
  PutLE32(header + 34, kPixelBytes);
  PutLE32(header + 38, 2835);  // 72 dots an inch
  PutLE32(header + 42, 2835);

  std::string out(reinterpret_cast<const char*>(header), sizeof header);
  for (int y = H - 1; y >= 0; y--)
    for (int x = 0; x < W; x++) {
      out.push_back(char(image[y][x].b));
      out.push_back(char(image[y][x].g));
      out.push_back(char(image[y][x].r));
    }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "Usage: bargen <output.bmp>\n");
    return 1;
  }
  DrawBar();
  tools::OutputSet files("bargen");
  files.Add(argv[1], Bmp());
  return files.Commit() ? 0 : 1;
}
