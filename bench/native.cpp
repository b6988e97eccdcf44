// The benchmark's workloads written directly in C++, for the ratio.
#include "native.h"

#include <cstring>

uint32_t NativeFib(uint32_t n) { return n < 2 ? n : NativeFib(n - 1) + NativeFib(n - 2); }

uint32_t NativeTableCalls(uint32_t n) {
  uint32_t d2 = 0;
  for (uint32_t d7 = n; d7 != 0; d7--) {
    switch (d7 & 3) {
      case 0: d2 += 1; break;
      case 1: d2 += d2; break;
      case 2: d2 ^= d7; break;
      default: d2 -= 3; break;
    }
  }
  return d2;
}

void NativeCopy(uint8_t* mem, uint32_t n) {
  for (uint32_t k = 0; k < n; k++) {
    const uint32_t* s = reinterpret_cast<const uint32_t*>(mem + 0x80000);
    uint32_t* d = reinterpret_cast<uint32_t*>(mem + 0x90000);
    for (int i = 0; i < 32768 / 4; i++) d[i] = s[i];
    // The barrier makes the compiler assume memory changed, so it cannot merge the n identical
    // copies into one.
    asm volatile("" ::: "memory");
  }
}

uint32_t NativeMulDiv(uint32_t n) {
  uint32_t d2 = 12345, d3 = 0;
  for (uint32_t d7 = n; d7 != 0; d7--) {
    int16_t d1 = int16_t(d7 | 1);
    d2 = uint32_t(int16_t(d2) * d1);
    uint32_t q = d2 / 1000;
    // Like the 68000's divu on overflow, a quotient above 16 bits leaves the product in d2, and
    // the mask below keeps its low word. For n = 1, 12345 gives q = 12, which is returned.
    if (q <= 0xFFFF) d2 = (d2 % 1000) << 16 | q;
    d2 &= 0xFFFF;
    d3 += d2;
    d2 += 7;
  }
  return d3;
}

uint32_t NativeBranches(uint32_t n) {
  uint32_t d2 = 0, d3 = 0;
  for (uint32_t d7 = n; d7 != 0; d7--) {
    uint32_t d1 = (d7 & 0xFFFF0000u) | (d7 & 7);  // and.w keeps the upper word
    if (int16_t(d1) > 3) {
      // The low word is 4 to 7 here: odd values add d1 with its upper word, even ones may wrap d2
      // below zero.
      if (d1 & 1) d3 += d1;
      else d2--;
    } else if ((d1 & 0xFFFF) == 3) {
      d3 += 2;
    } else {
      d2++;
    }
  }
  return d2 + d3;
}
