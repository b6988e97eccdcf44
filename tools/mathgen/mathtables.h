// The definitions of the maths tables, shared by the generator and by the tests that check
// the routines reading them.
#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>

namespace mathtables {

constexpr int kSineEntries = 2048;
constexpr int kReciprocalEntries = 1024;
constexpr int kSquareRootEntries = 2048;
// Pixels per unit of x/z: the same scale as the paths that divide by z themselves (x * 256 / z).
constexpr int kProjectionScale = 256;

// sin(pi j / 2048) in Q15: entry 1024, a quarter turn, is 0x7FFF.
inline int16_t Sine(int j) {
  return int16_t(std::lround(32767.0 * std::sin(std::numbers::pi * j / 2048.0)));
}

// 32768 * P / k, rounded; 0x7FFF where that does not fit a signed word (k = 0 to 256).
inline int16_t Reciprocal(int k) {
  if (k == 0) return 0x7FFF;
  const long v = std::lround(32768.0 * kProjectionScale / k);
  return int16_t(v > 0x7FFF ? 0x7FFF : v);
}

// sqrt(j * 2^21), rounded: the leading 11 bits of a radicand give its root.
inline uint16_t SquareRoot(int j) {
  const long v = std::lround(std::sqrt(double(j) * 2097152.0));
  return uint16_t(v > 0xFFFF ? 0xFFFF : v);
}

}  // namespace mathtables
