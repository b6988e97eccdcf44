// The map recipe: a settled core, arms, voids and noise, summed into the height grid.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "place_source.h"

namespace placec {
namespace {

// One term of the recipe's sum, in the map's cell units. An arm keeps its width in `radius` and
// takes `a` in degrees. A void's height is stored as 0, since only its radius shapes the result.
struct Shape {
  enum Kind { Core, Arm, Void } kind;
  double x, y, radius, height;  // Arm: from (x, y), angle and length in `a`, `b`
  double a = 0, b = 0;
};

// A smooth value noise over the grid points, from a seed.
double Hash(uint32_t seed, int x, int y) {
  // The arithmetic wraps at 32 bits, so the same seed and point give the same value on every run,
  // and a negative coordinate is as good as any other. The divisor is 2^32 - 1, so both 0 and 1
  // can come out.
  uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
  h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12, h *= 0x297A2D39u, h ^= h >> 15;
  return double(h) / 4294967295.0;
}
// The four corner hashes around the point are blended with smoothstep weights: 0.5 stays 0.5, but
// 0.1 becomes 0.028. The slope is 0 at the lattice lines, so no creases show there. Flooring,
// unlike a cast, keeps the fractions within 0 to 1 for negative coordinates too.
double Noise(uint32_t seed, double x, double y) {
  const int ix = int(std::floor(x)), iy = int(std::floor(y));
  const double fx = x - ix, fy = y - iy;
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double a = Hash(seed, ix, iy), b = Hash(seed, ix + 1, iy), c = Hash(seed, ix, iy + 1),
               d = Hash(seed, ix + 1, iy + 1);
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

}  // namespace

// Two stages: every line is read and checked, then the shapes are summed at each grid point. Each
// failure comes before the first write to `out`, so a rejected recipe leaves the caller's map as
// it was.
bool ReadRecipe(const std::string& path, const std::string& text, Map& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  std::vector<Shape> shapes;
  uint32_t noiseSeed = 0, detailSeed = 0;
  double noiseAmp = 0, noiseCells = 512, detailLow = 1, detailHigh = 1, scaleTop = 0;
  bool haveDetail = false, haveScale = false;
  auto fail = [&](const std::string& m) {
    error = path + ":" + std::to_string(n) + ": " + m;
    return false;
  };
  while (std::getline(in, line)) {
    n++;
    // The comment is cut before the words are split, so a line that is all comment counts as blank
    // but still moves the line number on.
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream w(line);
    std::string word;
    if (!(w >> word)) continue;
    if (word == "core") {
      std::istringstream again(line);
      again >> word;
      double x, y, r, h;
      std::string k1, k2;
      if (!(again >> x >> y >> k1 >> r >> k2 >> h) || k1 != "radius" || k2 != "height")
        return fail("expected 'core X Y radius R height H'");
      shapes.push_back({Shape::Core, x, y, r, h});
    } else if (word == "void") {
      std::istringstream again(line);
      again >> word;
      double x, y, r;
      std::string k1;
      if (!(again >> x >> y >> k1 >> r) || k1 != "radius") return fail("expected 'void X Y radius R'");
      shapes.push_back({Shape::Void, x, y, r, 0});
    } else if (word == "arm") {
      std::istringstream again(line);
      again >> word;
      double x, y, angle, length, width, h;
      std::string k1, k2, k3, k4;
      if (!(again >> x >> y >> k1 >> angle >> k2 >> length >> k3 >> width >> k4 >> h) || k1 != "angle" ||
          k2 != "length" || k3 != "width" || k4 != "height")
        return fail("expected 'arm X Y angle DEGREES length CELLS width CELLS height H'");
      // The width goes in as the radius, so the shared range check below also demands a width
      // above 0.
      Shape s{Shape::Arm, x, y, width, h};
      s.a = angle, s.b = length;
      shapes.push_back(s);
    } else if (word == "noise") {
      std::string k1, k2, k3;
      double seed;
      if (!(w >> k1 >> seed >> k2 >> noiseAmp >> k3 >> noiseCells) || k1 != "seed" || k2 != "amplitude" ||
          k3 != "cells" || noiseCells <= 0)
        return fail("expected 'noise seed N amplitude H cells N'");
      noiseSeed = uint32_t(seed);
    } else if (word == "detail") {
      std::string k1, k2, k3;
      double seed;
      if (!(w >> k1 >> seed >> k2 >> detailLow >> k3 >> detailHigh) || k1 != "seed" || k2 != "from" ||
          k3 != "to" || detailLow < 0 || detailHigh > 1 || detailLow > detailHigh)
        return fail("expected 'detail seed N from F to F' (0 <= F <= 1)");
      detailSeed = uint32_t(seed);
      haveDetail = true;
    } else if (word == "scale") {
      std::string k1;
      if (!(w >> k1 >> scaleTop) || k1 != "from" || scaleTop < 0 || scaleTop > 1)
        return fail("expected 'scale from F' (0 <= F <= 1)");
      haveScale = true;
    } else {
      return fail("unknown recipe line '" + word + "' (core, arm, void, noise, detail, scale)");
    }
    // The whole list is tested after each line, so the shape that fails is the one just added and
    // the message carries its own line number.
    for (const Shape& s : shapes)
      if (s.x < 0 || s.x > 8191 || s.y < 0 || s.y > 8191 || s.radius <= 0 || s.height < 0 || s.height > 255)
        return fail("a shape lies on the map (0 to 8191), with a radius above 0 and a height of 0 to 255");
  }
  // What is missing from the whole recipe is reported at the line after the last.
  n++;
  if (!haveDetail || !haveScale) return fail("the recipe has no 'detail' or no 'scale' line");
  // That is 129 rows of 128 and one byte more, so the point right of and above any of the 128 by
  // 128 still has an index: 128 * 128 + 128 is the last. The loops below skip the outer rows and
  // columns, which stay 0.
  out.grid.assign(128 * 128 + 129, 0);
  for (int r = 1; r < 127; r++)
    for (int c = 1; c < 127; c++) {
      // Grid points stand 64 cells apart, so 128 of them span the 8192 cells of the map.
      const double x = 64.0 * c, y = 64.0 * r;
      double h = 0, keep = 1;
      for (const Shape& s : shapes) {
        if (s.kind == Shape::Arm) {
          // The point is projected onto the arm's axis and `t` held between its ends, which rounds
          // them off. The height falls to 40% at the far end: with height 100 and length 1000, `t`
          // = 500 gives 70 on the axis, and about 26 one width to the side.
          const double ux = std::cos(s.a * M_PI / 180), uy = std::sin(s.a * M_PI / 180);
          double t = (x - s.x) * ux + (y - s.y) * uy;
          t = t < 0 ? 0 : t > s.b ? s.b : t;
          const double d = std::hypot(x - s.x - t * ux, y - s.y - t * uy);
          h += s.height * (1 - t / s.b * 0.6) * std::exp(-d * d / (s.radius * s.radius));
        } else {
          const double d = std::hypot(x - s.x, y - s.y);
          const double f = std::exp(-d * d / (s.radius * s.radius));
          if (s.kind == Shape::Core) h += s.height * f;
          else keep *= 1 - f;
        }
      }
      // A void multiplies instead of subtracting: `keep` is 0 at its centre, wherever its line
      // stands in the recipe. The noise, spread to plus or minus its amplitude, is scaled by it
      // too, or it would speckle the voids.
      h = h * keep + noiseAmp * (Noise(noiseSeed, x / noiseCells, y / noiseCells) - 0.5) * 2 * keep;
      out.grid[size_t(128 * r + c)] = uint8_t(h < 0 ? 0 : h > 255 ? 255 : std::lround(h));
    }
  for (int i = 0; i < 128; i++)
    out.detail[i] = uint16_t(65535 * (detailLow + (detailHigh - detailLow) * Hash(detailSeed, i, 7)));
  // The words fall evenly: with a top of 0.5, level 1 gets 32767 and level 16 gets 2047. Level 17
  // would come to 0, which is what the grid's empty first two bytes read as.
  for (int l = 1; l <= 16; l++) out.scale[l - 1] = uint16_t(65535 * scaleTop * (17 - l) / 16);
  return true;
}

// The order of the last two tables matters: the grid must directly follow the scale words, because
// index 17 of MapDetailScaleTable lands on its first word.
std::string MapAssembly(const Map& m) {
  std::ostringstream o;
  o << "; Made by placec from the map recipe: the detail factors, the levels' scale words and\n"
       "; the height grid, whose first word is level 17's scale word.\n\n";
  o << "MapDetailTable:\n";
  for (int i = 0; i < 128; i++) o << (i % 8 ? "," : "        dc.w    ") << m.detail[i] << (i % 8 == 7 ? "\n" : "");
  o << "MapDetailScaleTable:\n        dc.w    0               ; level 0 reads the factor itself\n";
  for (int l = 0; l < 16; l++) o << "        dc.w    " << m.scale[l] << "\n";
  o << "MapHeightGrid:\n";
  // The 16513 bytes leave one value alone on the last line, so the end of the grid needs its own
  // newline test, and the odd count needs the `even` after it.
  for (size_t i = 0; i < m.grid.size(); i++)
    o << (i % 16 ? "," : "        dc.b    ") << int(m.grid[i]) << (i % 16 == 15 || i + 1 == m.grid.size() ? "\n" : "");
  o << "        even\n";
  return o.str();
}

// Each grid point becomes a square of `zoom` by `zoom` pixels, so `zoom` must be at least 1. The
// PNG is put together by hand with uncompressed deflate blocks, which needs no compression
// library.
std::string MapPreviewPng(const Map& m, int zoom) {
  const int w = 128 * zoom, h = 128 * zoom;
  std::string raw;
  for (int y = 0; y < h; y++) {
    // Each PNG row starts with its filter type, 0 for none.
    raw += char(0);
    for (int x = 0; x < w; x++) {
      // North up: row 127 at the top.
      const int v = m.grid[size_t(128 * (127 - y / zoom) + x / zoom)];
      const int places = v / 4;  // a cell's sub-places at the full detail, at most
      unsigned char rgb[3];
      if (!places) rgb[0] = rgb[1] = rgb[2] = uint8_t(v * 12);
      else rgb[0] = uint8_t(40 + places * 3), rgb[1] = uint8_t(60 + places * 3), rgb[2] = uint8_t(120 + places * 2);
      raw.append(reinterpret_cast<char*>(rgb), 3);
    }
  }
  auto crc = [](const std::string& s) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : s) {
      c ^= ch;
      for (int k = 0; k < 8; k++) c = c >> 1 ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
  };
  auto be = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  std::string z = "\x78\x01";
  uint32_t a = 1, b = 0;
  for (unsigned char ch : raw) a = (a + ch) % 65521, b = (b + a) % 65521;
  // A stored block's length field has 16 bits, so the pixels are cut at 65535 bytes. Each block
  // has a last-block flag, its length low byte first and that length's complement. At zoom 2 the
  // 196864 bytes take four blocks, the last of 259.
  for (size_t i = 0; i < raw.size(); i += 65535) {
    const size_t len = std::min<size_t>(65535, raw.size() - i);
    z += char(i + len == raw.size());
    z += char(len & 0xFF), z += char(len >> 8), z += char(~len & 0xFF), z += char((~len >> 8) & 0xFF);
    z += raw.substr(i, len);
  }
  z += be(b << 16 | a);
  // The length counts the data alone, while the checksum covers the type as well.
  auto chunk = [&](const std::string& type, const std::string& data) {
    return be(uint32_t(data.size())) + type + data + be(crc(type + data));
  };
  // The explicit length keeps the zero bytes, at which a plain literal would end. The first two
  // bytes mean 8 bits a channel and RGB colour.
  const std::string ihdr = be(uint32_t(w)) + be(uint32_t(h)) + std::string("\x08\x02\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
}

}  // namespace placec
