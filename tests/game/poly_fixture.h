// Shared set-up for the polygon, span-list, clipper and Bezier tests: the span host calls
// record every span and paint it into a shadow of the drawing screen, failing the test on
// any span that would leave the 320 x 200 buffer; small C++ models of the edge walk, the
// clippers and the Bezier differences give the expected values.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "harness.h"
#include "machine/body.h"
#include "zt3_symbols.h"

namespace pt {

constexpr uint32_t kScreen = 0x100000;  // the drawing target in these tests
constexpr uint32_t kStackTop = 0xF0000;

struct Span {
  int line, x, n, colour;
  bool operator==(const Span& o) const {
    return line == o.line && x == o.x && n == o.n && colour == o.colour;
  }
};

inline std::vector<Span> spans;
inline std::vector<uint8_t> canvas;  // 320 x 200 palette indices, 0 = untouched
inline int badSpans;

inline void Paint(uint32_t chunky, int x, int n, int colour) {
  const int64_t at = int64_t(chunky) - kScreen;
  const int line = int(at / 320);
  if (at < 0 || at % 320 != 0 || line >= 200 || x < 0 || n < 0 || x + n > 320) {
    badSpans++;
    ADD_FAILURE() << "span outside the screen: line address " << std::hex << chunky << std::dec
                  << " x " << x << " n " << n;
    return;
  }
  spans.push_back({line, x, n, colour});
  for (int i = 0; i < n; i++) canvas[size_t(line * 320 + x + i)] = uint8_t(colour);
}
// The 160-bytes-a-line form: the host's mapping, 2 a3 - S.
inline uint32_t Chunky(uint32_t st) {
  const uint32_t s = (st & 0x100000) ? 0x100000 : 0xF0000;
  return 2 * st - s;
}
inline int StackWord(int off) {
  return int16_t(MemReadWord(Regs[15] + uint32_t(off)));
}
inline int ColourOf(int value) {
  return (value >> 2) & 0xFF;
}

// The host span services as the game reaches them.
inline void InstallRecorders() {
  spans.clear();
  canvas.assign(320 * 200, 0);
  badSpans = 0;
  hcalls[6] = [] {
    Paint(Chunky(Regs[11]), Regs[4] & 0xFFFF, (Regs[5] & 0xFFFF) / 2, ColourOf(StackWord(0)));
  };
  hcalls[9] = [] { Paint(Chunky(Regs[11]), Regs[4] & 0xFFFF, 1, ColourOf(StackWord(0))); };
  hcalls[11] = [] { Paint(Chunky(Regs[11]), 0, 320, ColourOf(StackWord(0))); };
  hcalls[22] = [] {
    Paint(Regs[11], Regs[4] & 0xFFFF, Regs[5] & 0xFFFF, ColourOf(int(Regs[1])));
  };
}

class Poly : public ::testing::Test {
 protected:
  void SetUp() override {
    Harness_Reset();
    ASSERT_TRUE(Harness_Load(ZT3_IMAGE));
    for (int i = 1; i < HCALL_SLOTS; i++) hcalls[i] = [] {};
    InstallRecorders();
    MemWriteLong(0x38, int(kScreen));
  }
  static void SetPoints(std::initializer_list<int> v) {
    int i = 0;
    for (int p : v) Regs[i++] = uint32_t(p);
  }
};

// Pixels painted on one line, as a 320-character string ('.' = untouched, else 'a' + the
// colour index) so that failures show where the line differs.
inline std::string Row(const std::vector<uint8_t>& img, int line) {
  std::string s(320, '.');
  for (int x = 0; x < 320; x++) {
    const uint8_t c = img[size_t(line * 320 + x)];
    if (c) s[size_t(x)] = char('a' + c % 26);
  }
  return s;
}
inline void ExpectSameImage(const std::vector<uint8_t>& want, const std::vector<uint8_t>& got) {
  for (int y = 0; y < 200; y++)
    if (Row(want, y) != Row(got, y)) {
      ADD_FAILURE() << "line " << y << "\nwant " << Row(want, y) << "\ngot  " << Row(got, y);
      return;
    }
}

// ---- models ----

using i16 = int16_t;

// The 8.8 border search of the 2-D clippers. P is the clipped coordinate, Q the other.
// outside(P) says whether the end is still outside; fwdSign is the direction of P forward.
template <class Out>
void Search(int32_t& P, int32_t& Q, uint32_t s, int32_t t, int fwdSign, Out outside) {
  bool fwd = true;
  for (;;) {
    s >>= 1;
    t >>= 1;
    if (fwd) {
      P += fwdSign * int32_t(s);
      Q += t;
    } else {
      P -= fwdSign * int32_t(s);
      Q -= t;
    }
    if (s < 64) break;
    fwd = outside(P);
  }
}

struct Pt {
  int x, y;
  bool operator==(const Pt& o) const { return x == o.x && y == o.y; }
};
inline std::ostream& operator<<(std::ostream& o, const Pt& p) {
  return o << "(" << p.x << ", " << p.y << ")";
}

inline void RowSearch(int32_t& col, int32_t& row, Pt other, bool edge) {
  const int32_t dx = other.x - col, dy = other.y - row;
  int32_t P = row * 256 + 128, Q = col * 256 + 128;
  if (dy >= 0)
    Search(P, Q, uint32_t(dy) * 256, dx * 256, +1, [](int32_t p) { return p < 64; });
  else if (edge)
    Search(P, Q, uint32_t(-dy) * 256, dx * 256, -1, [](int32_t p) { return p > 43200; });
  else
    Search(P, Q, uint32_t(-dy) * 256, dx * 256, -1, [](int32_t p) { return p >= 42944; });
  row = P >> 8;
  col = Q >> 8;
}

inline Pt RefClipLine(Pt e, Pt other) {
  int32_t col = i16(e.x), row = i16(e.y);
  if (uint16_t(col) >= 320) {
    const int32_t dx = other.x - col, dy = other.y - row;
    int32_t P = col * 256 + 128, Q = row * 256 + 128;
    if (dx < 0)
      Search(P, Q, uint32_t(-dx) * 256, dy * 256, -1, [](int32_t p) { return p >= 81856; });
    else
      Search(P, Q, uint32_t(dx) * 256, dy * 256, +1, [](int32_t p) { return p < 64; });
    col = P >> 8;
    row = Q >> 8;
  }
  if (uint16_t(row) >= 168) RowSearch(col, row, other, false);
  return {col, row};
}

// ClipSegmentToNearPlane: the halving search from the end behind (b) towards the end in front
// (f) for the point next to z = 64, its x and y scaled by 4 when that fits a long, held within
// +-7936 along their direction, made a screen point.
inline Pt RefNearPlane(const int32_t b[3], const int32_t f[3]) {
  int64_t x = b[0], y = b[1], z = b[2];
  int32_t sx = f[0] - b[0], sy = f[1] - b[1];
  uint32_t sz = uint32_t(f[2] - b[2]);
  bool fwd = true;
  for (;;) {
    sx >>= 1, sy >>= 1, sz >>= 1;
    if (!sz) break;
    const int d = fwd ? 1 : -1;
    x += d * sx, y += d * sy, z += d * int64_t(sz);
    fwd = z <= 64;
  }
  int32_t X = int32_t(x), Y = int32_t(y);
  if (int64_t(X) * 4 == int64_t(int32_t(uint32_t(X) << 2)) && int64_t(Y) * 4 == int64_t(int32_t(uint32_t(Y) << 2)))
    X *= 4, Y *= 4;
  while (X >= 0 ? X >= 7936 : X <= -7936) X >>= 1, Y >>= 1;
  while (Y >= 0 ? Y >= 7936 : Y <= -7936) X >>= 1, Y >>= 1;
  return {int16_t(X + 160), int16_t(84 - Y)};
}

inline Pt RefClipEdge(Pt e, Pt other) {
  int32_t col = i16(e.x), row = i16(e.y);
  if (uint16_t(row) >= 169) RowSearch(col, row, other, true);
  return {col, row};
}

// The edge walk: one x a line for the lines y0 .. y1 - 1 of an edge whose ends are in
// order (y0 < y1), in 16-bit arithmetic.
inline std::vector<int> RefWalk(int x0, int y0, int x1, int y1) {
  std::vector<int> xs;
  const i16 dy = i16(y1 - y0);
  const i16 s = x1 >= x0 ? 1 : -1;
  const i16 a = i16(s > 0 ? x1 - x0 : x0 - x1);
  i16 x = i16(x0), e;
  auto half = [](i16 v) { return i16(v >> 1); };
  if (dy > a) {
    e = i16(a - half(dy));
    if (e >= 0) e = i16(e - dy), x = i16(x + s);
    for (int i = 0; i < dy; i++) {
      xs.push_back(x);
      e = i16(e + a);
      if (e >= 0) e = i16(e - dy), x = i16(x + s);
    }
  } else if (dy >= half(a)) {
    e = i16(-half(a));
    for (int i = 0; i < dy; i++) {
      do x = i16(x + s), e = i16(e + dy);
      while (e < 0);
      e = i16(e - a);
      xs.push_back(x);
    }
  } else {
    const uint16_t q = uint16_t(uint16_t(a) / uint16_t(dy));
    const i16 m = i16((q - 1) * dy);
    x = i16(x0 - s * half(i16(q)));
    e = i16(-(half(a) + half(m)));
    for (int i = 0; i < dy; i++) {
      e = i16(e + m);
      x = i16(x + s * (q - 1));
      do x = i16(x + s), e = i16(e + dy);
      while (e < 0);
      e = i16(e - a);
      xs.push_back(x);
    }
  }
  return xs;
}

// What an edge adds: its rows clipped into 0..168 (or the edge dropped), then one crossing
// a line. Returns (line, x) pairs; outX says whether an end x lay outside 0..319.
struct EdgeCrossings {
  std::vector<std::pair<int, int>> at;
  bool outX = false, dropped = false;
  int top = 0, bottom = 0;
};
inline EdgeCrossings RefEdge(int x0, int y0, int x1, int y1) {
  EdgeCrossings r;
  for (;;) {
    const bool in0 = uint16_t(y0) < 169, in1 = uint16_t(y1) < 169;
    if (in0 && in1) break;
    if (!in1) {
      if (!in0 && ((y0 ^ y1) & 0x8000) == 0) {
        r.dropped = true;
        return r;
      }
      std::swap(x0, x1), std::swap(y0, y1);
    }
    Pt p = RefClipEdge({x0, y0}, {x1, y1});
    x0 = i16(p.x);
    y0 = i16(p.y);
  }
  r.outX = uint16_t(x0) >= 320 || uint16_t(x1) >= 320;
  if (y1 < y0) std::swap(x0, x1), std::swap(y0, y1);
  r.top = y0;
  r.bottom = y1;
  if (y0 == y1) return r;
  std::vector<int> xs = RefWalk(x0, y0, x1, y1);
  for (int i = 0; i < int(xs.size()); i++) r.at.push_back({y0 + i, xs[size_t(i)]});
  return r;
}

// The forward differences of a cubic Bezier curve, in 16.16.
struct BezierRef {
  int steps;
  int32_t p[2], d1[2], d2[2], d3[2];
  int size;
};
inline BezierRef RefBezier(const int (&x)[4], const int (&y)[4]) {
  BezierRef b{};
  auto size1 = [](const int (&v)[4]) {
    i16 m = i16(i16(v[0] + v[1] + v[2] + v[3]) >> 2);
    i16 d = i16(m - v[0]);
    return i16(d < 0 ? -d : d);
  };
  b.size = uint16_t(i16(size1(x) + size1(y)));
  int k = b.size < 4 ? 2 : b.size < 30 ? 3 : b.size < 25000 ? 4 : 5;
  b.steps = 1 << k;
  const int* v[2] = {x, y};
  for (int c = 0; c < 2; c++) {
    const int* w = v[c];
    i16 a = i16(w[3] - w[0] + 3 * w[1] - 3 * w[2]);
    i16 bq = i16(3 * w[0] - 6 * w[1] + 3 * w[2]);
    i16 cl = i16(3 * w[1] - 3 * w[0]);
    int32_t ta = int32_t(uint32_t(uint16_t(a)) << 16) >> (3 * k);
    int32_t tb = int32_t(uint32_t(uint16_t(bq)) << 16) >> (2 * k);
    int32_t tc = int32_t(uint32_t(uint16_t(cl)) << 16) >> k;
    b.d1[c] = tc + tb + ta;
    b.d2[c] = 2 * tb + 6 * ta;
    b.d3[c] = 6 * ta;
    b.p[c] = int32_t(uint32_t(uint16_t(w[0])) << 16);
  }
  return b;
}
// The chords of the walk, as integer points: steps + 1 of them.
inline std::vector<Pt> RefBezierPoints(const int (&x)[4], const int (&y)[4]) {
  BezierRef b = RefBezier(x, y);
  std::vector<Pt> pts{{b.p[0] >> 16, b.p[1] >> 16}};
  for (int i = 0; i < b.steps; i++) {
    auto add = [](int32_t& v, int32_t d) { v = int32_t(uint32_t(v) + uint32_t(d)); };  // wraps
    for (int c = 0; c < 2; c++) {
      add(b.p[c], b.d1[c]);
      add(b.d1[c], b.d2[c]);
      add(b.d2[c], b.d3[c]);
    }
    pts.push_back({b.p[0] >> 16, b.p[1] >> 16});
  }
  return pts;
}

}  // namespace pt
