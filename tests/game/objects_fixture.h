// Shared set-up for the object tests: records of the main object table by slot, 64-bit
// positions written into them and read back from registers, and the reduction of a 64-bit
// vector to words that the hierarchy and the render entries share, as a model.
#pragma once
#include <array>
#include <cstdint>
#include <ostream>

#include "maths_fixture.h"

namespace kt {

constexpr uint32_t kObjectArea = 0xD148;
constexpr int kRecordSize = 286, kFirstRecord = 116;

// Record fields.
enum RecordField : uint32_t {
  orientationMatrix = 0,
  worldPositionStamp = 19,
  worldPositionCache = 20,
  relativePosition = 44,
  parentSlot = 68,
  inParentFrame = 69,
  viewMatrixCache = 70,
  drawSizeBias = 88,
  modelNumber = 90,
  viewMatrixStamp = 92,
  ownSlot = 93,
  drawSizeClass = 95,
  updatePeriod = 96,
  screenPosition = 110,
  vertexEntryCount = 122,
};

inline uint32_t Rec(int slot, uint32_t base = kObjectArea) {
  return base + kFirstRecord + kRecordSize * uint32_t(slot);
}

struct V64 {
  int64_t x, y, z;
  bool operator==(const V64& o) const { return x == o.x && y == o.y && z == o.z; }
};
inline std::ostream& operator<<(std::ostream& os, const V64& v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

// Six longs at a: the three low longs, then the three high longs.
inline void Put64(uint32_t a, V64 v) {
  const int64_t c[3] = {v.x, v.y, v.z};
  for (uint32_t i = 0; i < 3; i++) {
    MemWriteLong(a + 4 * i, int(uint32_t(uint64_t(c[i]))));
    MemWriteLong(a + 12 + 4 * i, int(uint32_t(uint64_t(c[i]) >> 32)));
  }
}
inline V64 Get64(uint32_t a) {
  int64_t c[3];
  for (uint32_t i = 0; i < 3; i++)
    c[i] = int64_t(uint64_t(AbsL(a + 12 + 4 * i)) << 32 | AbsL(a + 4 * i));
  return {c[0], c[1], c[2]};
}
// d3:d0, d4:d1, d5:d2.
inline V64 Regs64() {
  auto c = [](int lo) { return int64_t(uint64_t(Regs[lo + 3]) << 32 | Regs[lo]); };
  return {c(0), c(1), c(2)};
}
inline void SetRegs64(V64 v) {
  const int64_t c[3] = {v.x, v.y, v.z};
  for (int i = 0; i < 3; i++) {
    Regs[i] = uint32_t(uint64_t(c[i]));
    Regs[i + 3] = uint32_t(uint64_t(c[i]) >> 32);
  }
}

inline void PutMatrix(uint32_t a, const std::array<int, 9>& m) {
  for (uint32_t i = 0; i < 9; i++) MemWriteWord(a + 2 * i, m[i]);
}
inline std::array<int16_t, 9> GetMatrix(uint32_t a) {
  std::array<int16_t, 9> m;
  for (uint32_t i = 0; i < 9; i++) m[i] = int16_t(MemReadWord(a + 2 * i));
  return m;
}
constexpr std::array<int, 9> kIdentity = {32767, 0, 0, 0, 32767, 0, 0, 0, 32767};

// A 64-bit vector brought within 15 bits: twice the largest magnitude (a negative component
// counted as its complement) halved below 2^14 while it fits a long, else shifted until its
// high long is 0 and 17 more. Words c and the shift s: c = v >> s.
struct Reduced {
  int16_t c[3];
  int s;
};
inline Reduced Reduce(V64 v) {
  const int64_t in[3] = {v.x, v.y, v.z};
  uint64_t a = 0;
  for (int64_t c : in) a |= uint64_t(c < 0 ? ~c : c);
  const uint64_t d = a << 1;
  Reduced r{};
  if ((d >> 32) == 0) {
    uint32_t l = uint32_t(d);
    while (l >= 0x4000) l >>= 1, r.s++;
  } else {
    uint64_t h = d >> 32;
    int n = 0;
    while (h) h >>= 1, n++;
    r.s = n + 17;
  }
  for (int i = 0; i < 3; i++) r.c[i] = int16_t(Asr(in[i], r.s));
  return r;
}

// 2 (row . v) of a matrix of Q15 words, summed and doubled in 32 bits.
inline int32_t Row2(const int16_t* row, const int16_t* v) {
  const int64_t sum = int64_t(row[0]) * v[0] + int64_t(row[1]) * v[1] + int64_t(row[2]) * v[2];
  return int32_t(uint32_t(uint64_t(2 * sum)));
}

// The offset v turned by the parent's matrix p: reduced to words, each row's doubled sum, and
// the scale of the reduction given back, exactly in 64 bits.
inline V64 Turned(const std::array<int, 9>& p, V64 v) {
  const Reduced r = Reduce(v);
  int16_t m[9];
  for (int i = 0; i < 9; i++) m[i] = int16_t(p[size_t(i)]);
  int64_t out[3];
  for (int row = 0; row < 3; row++) {
    const int64_t t = Row2(m + 3 * row, r.c);
    out[row] = r.s <= 16 ? Asr(t, 16 - r.s) : int64_t(uint64_t(t) << (r.s - 16));
  }
  return {out[0], out[1], out[2]};
}
inline V64 Plus(V64 a, V64 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V64 Minus(V64 a, V64 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace kt
