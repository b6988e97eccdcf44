// Shared set-up for the tests of the fixed-point maths, random numbers and 64-bit services:
// calls by symbol with the registers set, and checks that the registers a routine may not
// change come back as they went in.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>

#include "kernel_fixture.h"
#include "tools/mathgen/mathtables.h"

namespace kt {

enum Reg : int { D0, D1, D2, D3, D4, D5, D6, D7, A0, A1, A2, A3, A4, A5, A6, A7 };

inline int16_t Wd(uint32_t r) {
  return int16_t(r & 0xFFFF);
}
inline int32_t Ld(uint32_t r) {
  return int32_t(r);
}
// Arithmetic shift right of a signed value (the 68000's asr, rounding toward minus infinity).
inline int64_t Asr(int64_t v, int n) {
  if (n >= 63) return v < 0 ? -1 : 0;
  return v >= 0 ? v >> n : -((-v - 1) >> n) - 1;
}
// The high word of twice the product of two signed words: floor(a * b / 32768).
inline int16_t Q15(int a, int b) {
  return int16_t(uint32_t(int64_t(2) * int16_t(a) * int16_t(b)) >> 16);
}
inline int16_t SineRef(uint16_t t) {
  const int16_t s = mathtables::Sine((t & 0x7FFF) >> 4);
  return (t & 0x8000) ? int16_t(-s) : s;
}
inline int16_t CosineRef(uint16_t t) {
  return SineRef(uint16_t(t + 0x4000));
}

struct Projected {
  int16_t x, y;
  uint16_t multiplier;
};

inline bool operator==(const Projected& a, const Projected& b) {
  return a.x == b.x && a.y == b.y && a.multiplier == b.multiplier;
}

inline bool FitsWord(int64_t v) {
  return v >= -0x8000 && v <= 0x7FFF;
}

// ProjectPoint as its definition states it, on 64-bit values: x', y' and the table entry.
inline Projected ProjectRef(int32_t x0, int32_t y0, int32_t z0) {
  int64_t x = x0, y = y0, z = z0;
  auto inside = [](int64_t v, int64_t depth) {
    const uint32_t u = uint32_t(v), d = uint32_t(depth);
    return d >= u || uint32_t(-depth) < u;
  };
  if (!inside(x, z)) {
    int64_t nz = -z;
    while (!FitsWord(x)) x = Asr(x, 2), y = Asr(y, 2), nz = Asr(nz, 2);
    z = -nz;
  }
  if (!inside(y, z))
    while (!FitsWord(y)) x = Asr(x, 2), y = Asr(y, 2), z = Asr(z, 2);
  int k, shift;
  bool clamp = true;
  if (z >= 0x4000) {
    while (z >= 0x8000) x = Asr(x, 1), y = Asr(y, 1), z >>= 1;
    k = int(z >> 6), shift = 21, clamp = false;
  } else if (z >= 0x1000) {
    k = int(z >> 4), shift = 19, clamp = false;
  } else if (z >= 0x400) {
    k = int(z >> 2), shift = 17;
  } else if (z >= 0x100) {
    k = int(z), shift = 15;
  } else {
    k = int(z * 4), shift = 13;
  }
  const int m = mathtables::Reciprocal(k);
  int64_t px = Asr(int64_t(int16_t(x)) * m, shift), py = Asr(int64_t(int16_t(y)) * m, shift);
  if (clamp) {
    while (px <= -7936 || px >= 7936) px = Asr(px, 1), py = Asr(py, 1);
    while (py <= -7936 || py >= 7936) px = Asr(px, 1), py = Asr(py, 1);
  }
  return {int16_t(px), int16_t(py), uint16_t(m)};
}

struct Root {
  uint16_t root, high;
};

// SquareRoot32 as defined: index j = x >> (21 - 2s), entry >> s, and the bits the range keeps
// in the high word.
inline Root SquareRootRef(uint32_t x) {
  if (x < (1u << 18)) return {uint16_t(mathtables::SquareRoot(int(x >> 7)) >> 7), 0};
  if (x < (1u << 22)) return {uint16_t(mathtables::SquareRoot(int(x >> 11)) >> 5), uint16_t((x & 0x3FF) << 6)};
  if (x < (1u << 26))
    return {uint16_t(mathtables::SquareRoot(int(x >> 15)) >> 3), uint16_t((x & 0x3FFF) << 2)};
  if (x < (1u << 28)) return {uint16_t(mathtables::SquareRoot(int(x >> 17)) >> 2), uint16_t(x)};
  if (x < (1u << 30)) return {uint16_t(mathtables::SquareRoot(int(x >> 19)) >> 1), uint16_t(x)};
  return {mathtables::SquareRoot(int(x >> 21)), uint16_t(x)};
}

class Maths : public Kernel {
 protected:
  // Calls the routine at addr and expects every register outside `changed` (a mask of Reg
  // bits, a7 always checked) to come back unchanged.
  void CallKeeping(uint32_t addr, uint32_t changed) {
    uint32_t before[16];
    for (int i = 0; i < 16; i++) before[i] = Regs[i];
    Harness_Call(addr);
    for (int i = 0; i < 16; i++) {
      if (!(changed & (1u << i))) {
        EXPECT_EQ(Regs[i], before[i]) << "register " << i << " changed";
      }
    }
  }
  // Fills the registers that the routine does not take with recognisable values.
  void Scribble(std::initializer_list<int> inputs) {
    for (int i = 0; i < 15; i++) {
      bool in = false;
      for (int r : inputs) in = in || r == i;
      if (!in) Regs[i] = 0x5A5A0000u + 0x0101u * uint32_t(i);
    }
    Regs[14] = G;
    Regs[13] = zt3_sym::ServiceJumpTable.addr;
  }
  std::mt19937 rng{12345};
  uint32_t R32() { return uint32_t(rng()); }
  int32_t Between(int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
  }
};

constexpr uint32_t Mask(std::initializer_list<int> regs) {
  uint32_t m = 0;
  for (int r : regs) m |= 1u << r;
  return m;
}

}  // namespace kt
