// The place map through the translated game program: BuildMapPlaceRecord for a generated cell
// of 62 places and for a hand-made cell, one height sample, the nine builds of a map-screen
// frame (budget 0.5% of the 20 ms frame), and message 20's longest walk, every sub-place of a
// 62-place cell with none within reach (budget 2 ms, 10% of the frame).
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench_image.h"
#include "game_bench.h"
#include "machine/body.h"
#include "placemap_bench.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

using namespace placemap_bench;
using Start = void (*)();
Start start = bench_zt3::Start680x0;

void Build(uint32_t x, uint32_t y) { placemap_bench::Build(start, x, y); }

void Row(const char* name, const game_bench::Figures& f) {
  printf("%-34s %10.3f %10.4f %14llu %12llu\n", name, f.median * 1e6, f.median / 0.020 * 100,
         (unsigned long long)f.instructions, (unsigned long long)f.dispatches);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  // The most places a cell has: its grid points at the top, no factor below 1.
  RaiseFullCells();
  MemWriteWord(G + eq::mapOptions, 0x0061);
  MemWriteLong(G + eq::mapViewDistance, 140000);
  Build(kFullX, kFullY);
  const uint32_t count = uint32_t(MemReadWord(kRecord + 122)) & 0xFFFF;
  printf("%-34s %10s %10s %14s %12s\n", "workload", "median us", "% frame", "68000 instr", "dispatches");
  Row("BuildMapPlaceRecord, 62 places", game_bench::Measure(start, [] { Build(kFullX, kFullY); }, runs, 2000));
  Row("BuildMapPlaceRecord, hand-made", game_bench::Measure(start, [] { Build(5912, 5412); }, runs, 2000));
  Row("GetMapHeight, level 0", game_bench::Measure(start, [] {
        Regs[0] = 5913, Regs[1] = 5431, Regs[2] = 0;
        game_bench::Enter(start, zt3_sym::GetMapHeight.addr);
      }, runs, 5000));
  const game_bench::Figures nine = game_bench::Measure(start, [] {
        for (uint32_t dy = 0; dy < 3; dy++)
          for (uint32_t dx = 0; dx < 3; dx++) Build(kFullX - 1 + dx, kFullY - 1 + dy);
      }, runs, 300);
  Row("nine builds (a map-screen frame)", nine);
  // Message 20 in the 62-place cell from a position far above it: none within 80.
  const game_bench::Figures walk = game_bench::Measure(start, [] {
        MemWriteLong(G + eq::CurrentPlaceId, kFullY << 19 | kFullX << 6);
        MemWriteLong(G + eq::playerMapPosition, kFullX << 16);
        MemWriteLong(G + eq::playerMapPosition + 4, kFullY << 16);
        MemWriteLong(G + eq::playerMapPosition + 8, 0x7FFF0000);
        MemWriteLong(G + eq::randomState, 0x12345678);
        MemWriteLong(G + eq::randomState + 4, 0x9ABCDEF0);
        Regs[0] = 20, Regs[1] = 1;
        game_bench::Enter(start, zt3_sym::Module2Message.addr);
      }, runs, 30);
  Row("message 20, the longest walk", walk);
  printf("places in the full cell: %u\n", count ? count - 1 : 0);
  printf("budget: nine builds within 0.5%% of the frame (%s)\n", nine.median / 0.020 * 100 <= 0.5 ? "met" : "NOT met");
  printf("budget: message 20 within 2 ms (%s)\n", walk.median <= 0.002 ? "met" : "NOT met");
  return 0;
}
