// Shared set-up for the text system's tests: calls that produce a text into a buffer and read
// it back, and scratch text tables written into the object area.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "kernel_fixture.h"

namespace kt {

constexpr uint32_t kTextBuffer = 0x4308;  // textDrawBuffer, +16832
constexpr uint32_t kScratch = 0xD148 + 2;  // in the object area, free in these tests
constexpr int kTextMaxLength = 512;
constexpr int kModelTableBase = 14470;      // global block fields of the text system
constexpr int kTextTableBase = 14474;
constexpr int kPlacedNumberBuffer = 15798;  // x / 2, y, then the text

using Bytes = std::vector<uint8_t>;

inline Bytes B_(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Bytes from game memory up to, not including, the first 0 (at most n).
inline Bytes ReadText(uint32_t at, size_t n = 2000) {
  Bytes out;
  for (size_t i = 0; i < n; i++) {
    const uint8_t c = rdbyte(at + uint32_t(i));
    if (!c) break;
    out.push_back(c);
  }
  return out;
}

inline std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

inline void Poke(uint32_t at, const Bytes& b) {
  for (size_t i = 0; i < b.size(); i++) MemWriteByte(at + uint32_t(i), b[i]);
}

// A text table at `at`: the word before it with the bytes of its offset row, the row, then
// each string with its 0.
inline void WriteTable(uint32_t at, const std::vector<Bytes>& strings) {
  uint32_t pos = uint32_t(2 * strings.size());
  MemWriteWord(at - 2, int(pos));
  for (size_t i = 0; i < strings.size(); i++) {
    MemWriteWord(at + uint32_t(2 * i), int(pos));
    Poke(at + pos, strings[i]);
    MemWriteByte(at + pos + uint32_t(strings[i].size()), 0);
    pos += uint32_t(strings[i].size() + 1);
  }
}

class Text : public Kernel {
 protected:
  void SetUp() override {
    Kernel::SetUp();
    // Every byte of the buffer and beyond starts as a marker, so stray writes show.
    for (uint32_t i = 0; i < 1200; i++) MemWriteByte(kTextBuffer + i, 0xEE);
  }
  // Text id d0 into the buffer with the formatter values d1..d3, a2, a3.
  Bytes Id(uint32_t id, uint32_t d1 = 0, uint32_t d2 = 0, uint32_t d3 = 0, uint32_t a2 = 0,
           uint32_t a3 = 0) {
    Regs[0] = id;
    Regs[1] = d1;
    Regs[2] = d2;
    Regs[3] = d3;
    Regs[10] = a2;
    Regs[11] = a3;
    Regs[8] = kTextBuffer;
    CallEntry(30);
    return ReadText(kTextBuffer);
  }
  // The loadable table replaced by these strings (ids $4000 up).
  void Loadable(const std::vector<Bytes>& strings) {
    WriteTable(kScratch, strings);
    SetL(kTextTableBase, kScratch);
  }
};

}  // namespace kt
