// The name generator through the translated game program: GenerateName (module 9) for each
// kind, the median time of a name over many seeds and its share of the 20 ms frame, with the
// 68000 instructions and dispatches of one name (from the counting build); and a body list's
// worth of names, 61 of the body kinds 6 to 10 (budget 1% of the frame).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_image.h"
#include "game_bench.h"
#include "machine/body.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

using Start = void (*)();
Start start = bench_zt3::Start680x0;

constexpr uint32_t kOutput = 0x4308;  // textDrawBuffer
constexpr int kBodyListNames = 61;
uint32_t seed = 1;

void Name(uint16_t kind) {
  seed = seed * 1664525u + 1013904223u;  // a new seed every name
  Regs[0] = kind;
  Regs[1] = seed;
  Regs[8] = kOutput;
  game_bench::Enter(start, zt3_sym::GenerateName.addr);
}

// A row in microseconds: names take a fraction of a microsecond.
void Row(const char* name, const game_bench::Figures& f) {
  printf("%-28s %10.3f %10.4f %14llu %12llu\n", name, f.median * 1e6, f.median / 0.020 * 100,
         (unsigned long long)f.instructions, (unsigned long long)f.dispatches);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  printf("%-28s %10s %10s %14s %12s\n", "workload", "median us", "% frame", "68000 instr", "dispatches");
  const uint16_t kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  for (uint16_t kind : kinds) {
    const std::string label = "GenerateName kind " + std::to_string(kind);
    Row(label.c_str(), game_bench::Measure(start, [&] { Name(kind); }, runs, 2000));
  }
  const game_bench::Figures list = game_bench::Measure(
      start,
      [] {
        for (int i = 0; i < kBodyListNames; i++) Name(uint16_t(6 + i % 5));
      },
      runs, 50);
  Row("61 names of kinds 6 to 10", list);
  printf("budget: 61 names within 1%% of the frame (%s)\n", list.median / 0.020 * 100 <= 1 ? "met" : "NOT met");
  return 0;
}
