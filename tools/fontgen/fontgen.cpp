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

#include "output_set.h"

namespace {

constexpr int kCell = 8;
constexpr int kSize = 16 * kCell;

bool ink[kSize][kSize];

[[noreturn]] void Fail(const char* file, int line, const char* what) {
  fprintf(stderr, "%s:%d: %s\n", file, line, what);
  exit(1);
}

void Parse(const char* file) {
  FILE* f = fopen(file, "r");
  if (!f) {
    fprintf(stderr, "fontgen: cannot open %s\n", file);
    exit(1);
  }
  std::vector<std::string> lines;
  char buf[1024];
  while (fgets(buf, sizeof buf, f)) {
    std::string s(buf);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    lines.push_back(s);
  }
  fclose(f);

  bool drawn[256] = {};
  for (size_t i = 0; i < lines.size(); i++) {
    const std::string& s = lines[i];
    if (s.empty() || s[0] == ';') continue;
    if (s[0] != '@') Fail(file, int(i + 1), "glyph rows outside a block");
    char* end;
    const long first = strtol(s.c_str() + 1, &end, 0);
    if (end == s.c_str() + 1 || first < 0 || first > 255) Fail(file, int(i + 1), "bad code");
    if (i + kCell >= lines.size()) Fail(file, int(i + 1), "block shorter than 8 rows");
    const size_t width = lines[i + 1].size();
    if ((width + 1) % (kCell + 1) != 0) Fail(file, int(i + 2), "rows must be 8-wide glyphs");
    const int count = int((width + 1) / (kCell + 1));
    if (first + count > 256) Fail(file, int(i + 1), "block runs past code 255");
    for (int g = 0; g < count; g++) {
      if (drawn[first + g]) Fail(file, int(i + 1), "code drawn twice");
      drawn[first + g] = true;
    }
    for (int r = 0; r < kCell; r++) {
      const std::string& row = lines[i + 1 + r];
      const int at = int(i + 2 + r);
      if (row.size() != width) Fail(file, at, "rows of a block differ in length");
      for (int g = 0; g < count; g++) {
        const int code = int(first) + g;
        for (int x = 0; x < kCell; x++) {
          const char c = row[size_t(g * (kCell + 1) + x)];
          if (c != '#' && c != '.') Fail(file, at, "only '#' and '.' make a glyph");
          ink[(code / 16) * kCell + r][(code % 16) * kCell + x] = c == '#';
        }
        if (g + 1 < count && row[size_t(g * (kCell + 1) + kCell)] != ' ')
          Fail(file, at, "glyphs are one space apart");
      }
    }
    i += kCell;
  }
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
  Parse(argv[1]);
  tools::OutputSet files("fontgen");
  files.Add(argv[2], Bmp());
  return files.Commit() ? 0 : 1;
}
