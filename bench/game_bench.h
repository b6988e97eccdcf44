// The translated game program for the benchmarks: a plain build and one that counts the
// 68000 instructions and dispatches, and a workload's figures from the two.
#pragma once
#include <algorithm>
#include <chrono>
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

}  // namespace game_bench
