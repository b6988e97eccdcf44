// The translated game program for the benchmarks: a plain build and one that counts the
// 68000 instructions and dispatches, and a workload's figures from the two.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <vector>

#include "harness.h"
#include "machine/body.h"
#include "zt3_symbols.h"

extern uint64_t m68k_icount, m68k_dcount;

namespace bench_zt3 {
void Start680x0();
}
namespace bench_zt3_count {
void Start680x0();
}

namespace game_bench {

// Calls the game routine at addr with the registers as set and a5, a6 as the kernel keeps
// them, from the top of the stack, through `start`; returns when it returns.
inline void Enter(void (*start)(), uint32_t addr) {
  Regs[13] = zt3_sym::ServiceJumpTable.addr;
  Regs[14] = 0x148;
  Regs[15] = 0xF0000 - 4;
  wrlong(Regs[15], HARNESS_SENTINEL);
  harness_entry = addr;
  Harness_Run(start);
}

// A record of the main object table (at $D148) at `slot`, cleared: status, unturned axes, the
// position (x, y, z) in its parent's frame, parent, model, own slot, radiusA and the hit flag
// (+280 bit 7). Returns the record; a bench adds the words of its own.
inline uint32_t PlaceObject(int slot, int status, int parent, int model, int64_t radiusA, bool hit, int64_t x,
                            int64_t y, int64_t z) {
  constexpr uint32_t kTable = 0xD148;
  const uint32_t r = kTable + 116 + 286u * uint32_t(slot);
  auto longAt = [](uint32_t a, int64_t v) { MemWriteLong(a, int(uint32_t(uint64_t(v)))); };
  for (uint32_t i = 0; i < 286; i++) MemWriteByte(r + i, 0);
  MemWriteByte(kTable + uint32_t(slot), status);
  for (uint32_t i = 0; i < 3; i++) MemWriteWord(r + 8 * i, 32767);
  const int64_t c[3] = {x, y, z};
  for (uint32_t i = 0; i < 3; i++) {
    longAt(r + 44 + 4 * i, c[i]);
    longAt(r + 56 + 4 * i, c[i] >> 32);
  }
  MemWriteByte(r + 68, parent);
  MemWriteWord(r + 90, model);
  MemWriteByte(r + 93, slot);
  longAt(r + 266, radiusA);
  MemWriteWord(r + 270, int(radiusA >> 32));
  MemWriteByte(r + 280, hit ? 0x80 : 0);
  return r;
}

struct Figures {
  double median;  // seconds a run
  uint64_t instructions, dispatches;
};

// Runs `run` once through the counting build (`start` pointing at it meanwhile), then `runs`
// times `repeat` runs through the plain build; the median of the runs' times.
inline Figures Measure(void (*&start)(), const std::function<void()>& run, int runs, int repeat) {
  start = bench_zt3_count::Start680x0;
  m68k_icount = m68k_dcount = 0;
  run();
  Figures f{0, m68k_icount, m68k_dcount};
  start = bench_zt3::Start680x0;
  std::vector<double> t;
  for (int i = 0; i < runs; i++) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < repeat; k++) run();
    t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / repeat);
  }
  std::sort(t.begin(), t.end());
  f.median = t[t.size() / 2];
  return f;
}

// The table's head and one workload's row: median ms, share of the 20 ms frame, and the
// counting build's 68000 instructions and dispatches; names padded to `width`.
inline void PrintHead(int width) {
  std::printf("%-*s %10s %10s %14s %12s\n", width, "workload", "median ms", "% frame", "68000 instr", "dispatches");
}
inline void PrintRow(int width, const char* name, const Figures& f) {
  std::printf("%-*s %10.4f %10.3f %14llu %12llu\n", width, name, f.median * 1e3, f.median / 0.020 * 100,
              (unsigned long long)f.instructions, (unsigned long long)f.dispatches);
}

// A measured row: the figures of `run` (Measure, 50 runs a round) printed under a head of
// `width`, and returned.
inline Figures MeasureRow(void (*&start)(), int width, int runs, const char* name, const std::function<void()>& run) {
  const Figures f = Measure(start, run, runs, 50);
  PrintRow(width, name, f);
  return f;
}

}  // namespace game_bench
