// The definition of ArcFractionTable, which the build writes into the game (modelc --tables)
// and the tests read: where the tube's terminator meets the near half of an end circle.
//
// A half circle is drawn as the cubic A, A + k, B + k, B with |k| = 4/3 of the radius, and
// stepped evenly in its parameter t. Word j serves the cosines q / 32768 whose q (an unsigned
// word) has bits 9 to 15 equal to j (j = 0 to 63 for q >= 0, 64 to 127 for q < 0): it is the
// t (times 32768) at which the cubic reaches the angle phi = arccos(q / 32768) from its start,
// taken at the middle of the bucket. The cubic's speed is uneven (it runs faster near its
// middle than near its ends), so t is found on the cubic itself, not as phi / pi.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace modeldef {

constexpr int kArcFractionWords = 128;

// The angle from the start of the half at parameter t: the cubic's point is
// ((1 - 2t)(1 + 2t(1 - t)), 4t(1 - t)) in units of the radius.
inline double ArcAngleAt(double t) {
  const double s = t * (1 - t);
  return std::atan2(4 * s, (1 - 2 * t) * (1 + 2 * s));
}

// The parameter at which the half reaches angle phi (0 to pi); the angle grows with t.
inline double ArcParameterOf(double phi) {
  double lo = 0, hi = 1;
  for (int i = 0; i < 60; i++) {
    const double mid = (lo + hi) / 2;
    (ArcAngleAt(mid) < phi ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

inline std::array<uint16_t, kArcFractionWords> ArcFractionWords() {
  std::array<uint16_t, kArcFractionWords> w{};
  for (int j = 0; j < kArcFractionWords; j++) {
    const int q = 512 * j + 256 - (j >= 64 ? 65536 : 0);
    const double phi = std::acos(std::clamp(q / 32768.0, -1.0, 1.0));
    const long v = std::lround(32768 * ArcParameterOf(phi));
    w[size_t(j)] = uint16_t(std::clamp(v, 0L, 0x7FFFL));
  }
  return w;
}

}  // namespace modeldef
