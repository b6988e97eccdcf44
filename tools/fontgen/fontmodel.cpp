// Writes the 3-D text's font as a model source (docs/outline.md): the menu font's glyphs of
// font8.txt traced into outline polygons, so that the game's letters look the same on its
// panels and on its stations. modelc then compiles and checks it with the other models.
//
// Usage: fontmodel <font8.txt> <output.models> <model name> <table number>
//
// A glyph's cell is centred on the glyph's origin: a pixel is 2 model units, the cell's row
// 6 sits on the base line, row 7 below it. The outline of the ink is traced along the pixel
// edges (ink to the left of every edge), straight runs joined, each closed loop a contour;
// the even-odd fill makes the holes. A polygon that a straight line could cross more than six
// times (the filler sorts at most six crossings a line) is split into narrower polygons by
// columns of pixels. The advance moves one cell on; the newline one cell and a pixel down.
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "font8_source.h"
#include "output_set.h"

namespace {

constexpr int kCell = font8::kCell;
constexpr int kMaxCrossings = 6;

struct Pt {
  int x, y;  // a pixel corner: column 0 to 8, row 0 to 8 from the top
  bool operator<(const Pt& o) const { return x != o.x ? x < o.x : y < o.y; }
  bool operator==(const Pt& o) const { return x == o.x && y == o.y; }
};

using Loop = std::vector<Pt>;

// The boundary loops of the ink in columns [c0, c1): edges along the pixel sides with the ink
// on their left (in a y-down frame that is on the right of the walk), linked corner to corner;
// where two loops meet at a corner the walk turns the sharpest way, so that loops only touch.
std::vector<Loop> Trace(const bool ink[kCell][kCell], int c0, int c1) {
  auto in = [&](int x, int y) { return x >= c0 && x < c1 && y >= 0 && y < kCell && ink[y][x]; };
  std::multimap<Pt, Pt> next;
  for (int y = 0; y < kCell; y++)
    for (int x = c0; x < c1; x++) {
      if (!in(x, y)) continue;
      if (!in(x, y - 1)) next.insert({{x, y}, {x + 1, y}});          // top, going right
      if (!in(x + 1, y)) next.insert({{x + 1, y}, {x + 1, y + 1}});  // right, going down
      if (!in(x, y + 1)) next.insert({{x + 1, y + 1}, {x, y + 1}});  // bottom, going left
      if (!in(x - 1, y)) next.insert({{x, y + 1}, {x, y}});          // left, going up
    }
  std::vector<Loop> loops;
  while (!next.empty()) {
    auto it = next.begin();
    const Pt start = it->first;
    Loop loop{start};
    Pt at = it->second, from = start;
    next.erase(it);
    while (!(at == start)) {
      loop.push_back(at);
      auto range = next.equal_range(at);
      auto pick = range.first;
      if (std::distance(range.first, range.second) > 1) {
        // Two ways on from a corner shared by two loops: turn right (towards the ink).
        const int dx = at.x - from.x, dy = at.y - from.y;
        for (auto k = range.first; k != range.second; ++k) {
          const int ex = k->second.x - at.x, ey = k->second.y - at.y;
          if (dx * ey - dy * ex > 0) pick = k;
        }
      }
      from = at;
      at = pick->second;
      next.erase(pick);
    }
    // Straight runs become one edge.
    Loop simple;
    for (size_t i = 0; i < loop.size(); i++) {
      const Pt& a = loop[(i + loop.size() - 1) % loop.size()];
      const Pt& b = loop[i];
      const Pt& c = loop[(i + 1) % loop.size()];
      if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) != 0) simple.push_back(b);
    }
    loops.push_back(simple);
  }
  return loops;
}

// The most edges of the loops that one straight line crosses, over lines of every direction
// (in steps of a degree) and place (in steps of 1/16 of a pixel, off the corners).
int MostCrossings(const std::vector<Loop>& loops) {
  int most = 0;
  for (int deg = 0; deg < 180; deg++) {
    const double a = (deg + 0.37) * M_PI / 180, c = std::cos(a), s = std::sin(a);
    for (double d = -12; d < 12; d += 1.0 / 16) {
      int n = 0;
      for (const Loop& l : loops)
        for (size_t i = 0; i < l.size(); i++) {
          const Pt& p = l[i];
          const Pt& q = l[(i + 1) % l.size()];
          const double u = p.x * -s + p.y * c - d, v = q.x * -s + q.y * c - d;
          n += (u < 0) != (v < 0);
        }
      most = std::max(most, n);
    }
  }
  return most;
}

// The polygons of a glyph: its ink whole, or split into runs of columns.
std::vector<std::vector<Loop>> Polygons(const bool ink[kCell][kCell]) {
  std::vector<std::vector<Loop>> parts;
  int c0 = 0;
  while (c0 < kCell) {
    int c1 = kCell;
    while (c1 > c0 + 1 && MostCrossings(Trace(ink, c0, c1)) > kMaxCrossings) c1--;
    std::vector<Loop> loops = Trace(ink, c0, c1);
    if (!loops.empty()) parts.push_back(loops);
    c0 = c1;
  }
  return parts;
}

// The vertex name of a corner: g<i><j> for x = 2(col - 4) = 2i (i 0 to 4), the mirror g<i><j>'
// for x = -2i; y = 2 (7 - row), j = row from the bottom corner (row 8 is j 0).
std::string Name(const Pt& p) {
  const int x = 2 * (p.x - 4);
  std::string n = "g" + std::to_string(std::abs(x) / 2) + std::to_string(kCell - p.y);
  return x < 0 ? n + "'" : n;
}

std::string Source(const font8::Glyphs& g, const std::string& name, int number) {
  std::ostringstream o;
  o << "# Written by fontmodel from tools/fontgen/font8.txt (the menu font): edit that.\n"
    << "# The 3-D text's font: the menu font's glyphs traced into outline polygons, each in\n"
    << "# the text's colour. A pixel is 2 model units; the origin is the middle of the cell's\n"
    << "# base line.\n"
    << "model " << name << " in builtin " << number << "\n"
    << "  about the 3-D text's font: the menu font's glyphs 32 to 126 as outline polygons\n"
    << "  font newline down\n";
  for (int i = 0; i <= 4; i++)
    for (int j = 0; j <= kCell; j++) o << "  vertex g" << i << j << " " << 2 * i << " " << 2 * (j - 1) << " 0\n";
  o << "  vertex next " << 2 * kCell << " 0 0\n"
    << "  vertex down 0 " << -2 * (kCell + 1) << " 0\n"
    << "  end\n";
  for (int c = 32; c <= 126; c++) {
    o << "  glyph " << c << "\n";
    for (const auto& loops : Polygons(g.ink[c])) {
      o << "    polygon $000.rel always\n";
      for (const Loop& l : loops) {
        o << "      start " << Name(l[0]) << " " << Name(l[1]) << "\n";
        for (size_t i = 2; i < l.size(); i++) o << "      line " << Name(l[i]) << "\n";
        o << "      close\n";
      }
      o << "    endpolygon\n";
    }
    o << "  advance next\n";
  }
  return o.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "Usage: fontmodel <font8.txt> <output.models> <model name> <table number>\n");
    return 2;
  }
  static font8::Glyphs g;
  if (!font8::Parse(argv[1], g)) return 1;
  for (int c = 32; c <= 126; c++)
    if (!g.drawn[c]) {
      fprintf(stderr, "%s: the 3-D font needs a glyph for every code 32 to 126; %d has none\n", argv[1], c);
      return 1;
    }
  tools::OutputSet files("fontmodel");
  files.Add(argv[2], Source(g, argv[3], atoi(argv[4])), true);
  return files.Commit() ? 0 : 1;
}
