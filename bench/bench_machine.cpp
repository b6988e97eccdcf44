// Runs fixed 68000 workloads through the translated machine and prints, per workload,
// 68000 instructions per second, dispatches per second and the ratio of its time to the
// same work written directly in C++. The counts come from a counting build of the same
// workloads; the times from the plain build; each time is the best of several runs.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#include "bench_image.h"
#include "harness.h"
#include "machine/body.h"
#include "native.h"
#include "workloads_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace bench_plain {
void Start680x0();
}
namespace bench_count {
void Start680x0();
}

namespace {

uint32_t Call(void (*start)(), uint32_t addr, uint32_t arg) {
  memset(Regs, 0, sizeof Regs);
  Regs[0] = arg;
  Regs[15] = 0xF0000 - 4;
  wrlong(Regs[15], HARNESS_SENTINEL);
  harness_entry = addr;
  Harness_Run(start);
  return Regs[0];
}

double Seconds(const std::function<void()>& f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(t1 - t0).count();
}

volatile uint32_t sink;

void Report(const char* name, uint32_t addr, uint32_t arg, const std::function<uint32_t()>& native) {
  m68k_icount = m68k_dcount = 0;
  uint32_t counted = Call(bench_count::Start680x0, addr, arg);
  uint64_t instr = m68k_icount, disp = m68k_dcount;
  // The machine is shared: the two runs alternate, so that a slow spell of the host slows
  // both, and the best of each counts.
  uint32_t got = 0, want = 0;
  double t = 1e30, tn = 1e30;
  for (int i = 0; i < 9; i++) {
    t = std::min(t, Seconds([&] { got = Call(bench_plain::Start680x0, addr, arg); }));
    tn = std::min(tn, Seconds([&] { want = native(); sink = want; }));
  }
  printf("%-12s %8.1f M 68000 instructions/s  %8.2f M dispatches/s  %6.2fx native  (%.1f ms, %llu instructions)%s\n",
         name, instr / t / 1e6, disp / t / 1e6, t / tn, t * 1e3, (unsigned long long)instr,
         (got == want && counted == got) ? "" : "  RESULT DIFFERS");
}

}  // namespace

int main() {
  LoadBenchImage(WORKLOADS_IMAGE);
  namespace w = workloads_sym;
  Report("recursion", w::Fib.addr, 31, [] { return NativeFib(31); });
  Report("table-jumps", w::TableCalls.addr, 10000000, [] { return NativeTableCalls(10000000); });
  Report("copy", w::Copy.addr, 2000, [] {
    NativeCopy(m68kram, 2000);
    return 2000u;  // the routine leaves d0 as it was
  });
  Report("mul-div", w::MulDiv.addr, 8000000, [] { return NativeMulDiv(8000000); });
  Report("branches", w::Branches.addr, 12000000, [] { return NativeBranches(12000000); });
  return 0;
}
