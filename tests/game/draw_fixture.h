// Shared set-up for the 2-D primitives' tests: the span host calls replaced by a recorder
// that notes each span (line, first pixel, pixel count, colour value) and flags any span
// that would leave the 320 x 200 buffer it is drawn into.
#pragma once
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "kernel_fixture.h"

namespace kt {

constexpr uint32_t kScreenA = 0xF0000, kScreenB = 0x100000;

struct Span {
  int line, x, n, colour;
  uint32_t screen;
  bool operator==(const Span& o) const {
    return line == o.line && x == o.x && n == o.n && colour == o.colour;
  }
};
inline std::ostream& operator<<(std::ostream& os, const Span& s) {
  return os << "{line " << s.line << ", x " << s.x << ", n " << s.n << ", colour " << s.colour
            << "}";
}

inline std::vector<Span> spans;
inline int outside;  // spans that would leave the buffer
inline int hostCalls;

// The buffer and chunky offset of an STLineAddress, as the host maps it.
inline void MapLine(uint32_t a3, uint32_t& screen, int64_t& offset) {
  screen = (a3 & 0x100000) ? kScreenB : kScreenA;
  offset = 2 * int64_t(a3) - int64_t(screen) - int64_t(screen);
}

inline void Record(uint32_t a3, int64_t x, int64_t n, int colour, uint32_t mask = 0xFFFF) {
  hostCalls++;
  uint32_t screen;
  int64_t off;
  MapLine(a3, screen, off);
  const int64_t line = off >= 0 ? off / 320 : -1 - (-off - 1) / 320;
  const int64_t x0 = off - 320 * line + x;
  if (line < 0 || line >= 200 || x0 < 0 || x0 + n > 320 || n < 0) {
    outside++;
    ADD_FAILURE() << "span outside the buffer: line " << line << " x " << x0 << " n " << n;
    return;
  }
  if (mask == 0xFFFF) {
    spans.push_back({int(line), int(x0), int(n), colour, screen});
    return;
  }
  for (int k = 0; k < 16; k++)  // a masked group: one span a run of set bits
    if ((mask >> (15 - k)) & 1) {
      if (!spans.empty() && spans.back().line == line && spans.back().x + spans.back().n == x0 + k &&
          spans.back().colour == colour)
        spans.back().n++;
      else
        spans.push_back({int(line), int(x0 + k), 1, colour, screen});
    }
}

inline int ArgColour() { return MemReadWord(Regs[15]) & 0xFFFF; }

class Draw : public Kernel {
 protected:
  void SetUp() override {
    Kernel::SetUp();
    spans.clear();
    outside = hostCalls = 0;
    hcalls[6] = [] { Record(Regs[11], uint16_t(Regs[4]), uint16_t(Regs[5]) / 2, ArgColour()); };
    hcalls[9] = [] { Record(Regs[11], uint16_t(Regs[4]), 1, ArgColour()); };
    hcalls[10] = [] { Record(Regs[11], 0, 16, ArgColour(), uint16_t(Regs[7])); };
    hcalls[11] = [] { Record(Regs[11], 0, 320, ArgColour()); };
    MemWriteLong(0x30, int(kScreenA));
    MemWriteLong(0x34, int(kScreenB));
    MemWriteLong(0x38, int(kScreenA));
  }
  // Calls a routine with the given data registers and a0 = colour value.
  void Run(uint32_t addr, std::vector<int> d, int colour = 0x3C) {
    for (size_t i = 0; i < 8; i++) Regs[i] = i < d.size() ? uint32_t(d[i]) : 0xDEAD0000u + i;
    Regs[8] = uint32_t(colour);
    Call(addr);
  }
  // The spans sorted by line, then x, for comparisons that do not depend on drawing order.
  static std::vector<Span> Sorted() {
    std::vector<Span> s = spans;
    std::stable_sort(s.begin(), s.end(), [](const Span& a, const Span& b) {
      return a.line != b.line ? a.line < b.line : a.x < b.x;
    });
    return s;
  }
  // Sorted, with spans that continue each other on a line joined (masked groups come one
  // group at a time).
  static std::vector<Span> Merged() {
    std::vector<Span> out;
    for (const Span& s : Sorted()) {
      if (!out.empty() && out.back().line == s.line && out.back().x + out.back().n == s.x &&
          out.back().colour == s.colour)
        out.back().n += s.n;
      else
        out.push_back(s);
    }
    return out;
  }
};

// Spans as the listed cases write them: (line, first pixel, width), width 0 one pixel.
inline Span S(int line, int x, int w, int colour = 0x3C) {
  return {line, x, w == 0 ? 1 : w, colour, 0};
}

// A 320 x 200 canvas of the recorded spans, for whole-picture comparisons.
struct Canvas {
  std::vector<uint8_t> px = std::vector<uint8_t>(320 * 200, 0);
  void Paint(const std::vector<Span>& ss, uint8_t v = 1) {
    for (const Span& s : ss)
      for (int k = 0; k < s.n; k++) px[size_t(s.line * 320 + s.x + k)] = v;
  }
  void Set(int x, int y, uint8_t v = 1) {
    if (x >= 0 && x < 320 && y >= 0 && y < 200) px[size_t(y * 320 + x)] = v;
  }
};

}  // namespace kt
