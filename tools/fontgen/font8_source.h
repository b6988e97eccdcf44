// The menu font's text-art source (font8.txt): "@ N" starts a block whose next 8 lines hold
// the glyphs of the codes N, N + 1, ... side by side, one space apart, '#' ink and '.'
// paper. Read by fontgen (the menu font's picture) and fontmodel (the 3-D text's font).
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace font8 {

constexpr int kCell = 8;

struct Glyphs {
  bool drawn[256] = {};
  bool ink[256][kCell][kCell] = {};  // [code][row from the top][column]
};

// Reads `file` into `g`. A fault is printed as "file:line: what" and gives false.
inline bool Parse(const char* file, Glyphs& g) {
  FILE* f = fopen(file, "r");
  if (!f) {
    fprintf(stderr, "cannot open %s\n", file);
    return false;
  }
  std::vector<std::string> lines;
  char buf[1024];
  while (fgets(buf, sizeof buf, f)) {
    std::string s(buf);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    lines.push_back(s);
  }
  fclose(f);
  auto fail = [&](size_t line, const char* what) {
    fprintf(stderr, "%s:%d: %s\n", file, int(line), what);
    return false;
  };
  for (size_t i = 0; i < lines.size(); i++) {
    const std::string& s = lines[i];
    if (s.empty() || s[0] == ';') continue;
    if (s[0] != '@') return fail(i + 1, "glyph rows outside a block");
    char* end;
    const long first = strtol(s.c_str() + 1, &end, 0);
    if (end == s.c_str() + 1 || first < 0 || first > 255) return fail(i + 1, "bad code");
    if (i + kCell >= lines.size()) return fail(i + 1, "block shorter than 8 rows");
    const size_t width = lines[i + 1].size();
    if ((width + 1) % (kCell + 1) != 0) return fail(i + 2, "rows must be 8-wide glyphs");
    const int count = int((width + 1) / (kCell + 1));
    if (first + count > 256) return fail(i + 1, "block runs past code 255");
    for (int k = 0; k < count; k++) {
      if (g.drawn[first + k]) return fail(i + 1, "code drawn twice");
      g.drawn[first + k] = true;
    }
    for (int r = 0; r < kCell; r++) {
      const std::string& row = lines[i + 1 + size_t(r)];
      const size_t at = i + 2 + size_t(r);
      if (row.size() != width) return fail(at, "rows of a block differ in length");
      for (int k = 0; k < count; k++) {
        for (int x = 0; x < kCell; x++) {
          const char c = row[size_t(k * (kCell + 1) + x)];
          if (c != '#' && c != '.') return fail(at, "only '#' and '.' make a glyph");
          g.ink[first + k][r][x] = c == '#';
        }
        if (k + 1 < count && row[size_t(k * (kCell + 1) + kCell)] != ' ') return fail(at, "glyphs are one space apart");
      }
    }
    i += kCell;
  }
  return true;
}

}  // namespace font8
