// kit_sheet OUTPUT.png: the contact sheet of module 13's kit, every part of both sets
// as the image holds it: a row for each table (parts 1 to 9, then the overlays 2, 4 and 6),
// its parts by index left to right, in the menu page's palette with entry 0's four colours
// (docs/pictures.md). The build target composite_sheet writes build/composite_sheet.png.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"
#include "host_picture.h"
#include "zt3_symbols.h"

namespace {

namespace sym = zt3_sym;
using picture::Rgb;

int Word(uint32_t a) { return int16_t(MemReadWord(a)); }

struct Sheet {
  int w, h;
  std::vector<Rgb> px;
  Rgb palette[16];
  void Part(uint32_t record, int at_x, int at_y) {
    const uint32_t bmp = record + 4, groups = uint32_t(Word(bmp)), lines = uint32_t(Word(bmp + 2));
    const uint32_t plane = 2 * groups * lines;
    for (uint32_t y = 0; y < lines; y++)
      for (uint32_t x = 0; x < 16 * groups; x++) {
        const uint32_t word = bmp + 4 + 2 * (y * groups + x / 16);
        int v = 0;
        for (uint32_t p = 0; p < 4; p++) v |= ((MemReadWord(word + p * plane) >> (15 - x % 16)) & 1) << p;
        const int sx = at_x + int(x), sy = at_y + int(y);
        if (sx < w && sy < h) px[size_t(sy * w + sx)] = palette[v];
      }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: kit_sheet OUTPUT.png\n");
    return 2;
  }
  Harness_Reset();
  if (!Harness_Load(ZT3_IMAGE)) {
    fprintf(stderr, "kit_sheet: cannot load %s\n", ZT3_IMAGE);
    return 1;
  }
  Sheet s;
  for (int i = 0; i < 16; i++) {
    int c = MemReadWord(sym::MenuPalettePair.addr + 2 * uint32_t(i));
    if (i >= 1 && i <= 4) c = MemReadWord(sym::PicturePalettes.addr + 2 * uint32_t(i - 1));
    s.palette[i] = {uint8_t(((c >> 8) & 15) * 17), uint8_t(((c >> 4) & 15) * 17), uint8_t((c & 15) * 17)};
  }
  const int tables[10] = {64, -64, 48, -32, -16, 0, 16, 32, -48, 78};
  const int gap = 4, cell = 112 + gap;
  // Each row as tall as its tallest part.
  auto rowHeight = [&](uint32_t base, int t) {
    int h = 0;
    for (int i = 0; i < 8; i++) {
      if (t == 9 && (i < 1 || i > 3)) continue;
      const uint32_t rec = base + uint32_t(Word(base + uint32_t(t == 9 ? 78 + 2 * i : tables[t] + 2 * i)));
      h = std::max(h, Word(rec + 6));
    }
    return h;
  };
  const uint32_t bases[2] = {sym::PictureSet0.addr, sym::PictureSet1.addr};
  s.w = gap + 8 * cell;
  s.h = gap;
  for (uint32_t b : bases) {
    for (int t = 0; t < 10; t++) s.h += rowHeight(b, t) + gap;
    s.h += 3 * gap;
  }
  s.px.assign(size_t(s.w * s.h), Rgb{0x11, 0x22, 0x44});
  int y = gap;
  for (uint32_t b : bases) {
    for (int t = 0; t < 10; t++) {
      for (int i = 0; i < 8; i++) {
        if (t == 9 && (i < 1 || i > 3)) continue;
        const int index = t == 9 ? 2 * i : 2 * i;
        const uint32_t rec = b + uint32_t(Word(b + uint32_t(tables[t] + index)));
        s.Part(rec, gap + (t == 9 ? i - 1 : i) * cell, y);
      }
      y += rowHeight(b, t) + gap;
    }
    y += 3 * gap;
  }
  if (!picture::WritePng(argv[1], s.px, s.w, s.h)) {
    fprintf(stderr, "kit_sheet: cannot write %s\n", argv[1]);
    return 1;
  }
  printf("kit_sheet: %s, %d x %d\n", argv[1], s.w, s.h);
  return 0;
}
