// Module 13's composite picture through the translated game program: the background quad and
// the parts blitted by the real host services into the drawing screen, for each variant the
// pages use. The costliest are the dialogue's nine parts (the room's two and the person's
// seven) and the offer board's, whose overlay behind covers the whole picture before the
// person's seven; the penalty desk's and the counter's add an overlay in front. Printed: the
// median time of several runs, its share of the 20 ms frame, and the 68000 instructions and
// dispatches. Budget: the costliest within 5% of the frame (a picture is drawn once, when a
// page's picture comes, never every frame).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bench_image.h"
#include "game_bench.h"
#include "machine/body.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

void (*start)() = bench_zt3::Start680x0;

void Picture(uint32_t code, int flags) {
  Regs[0] = code;
  Regs[1] = uint32_t(flags);
  game_bench::Enter(start, zt3_sym::DrawCompositePicture.addr);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  for (uint32_t a : {0x30u, 0x34u, 0x38u, 0x3Cu}) MemWriteLong(a, a == 0x34 ? 0x100000 : 0xF0000);
  const uint32_t code = 0x9B5E3A6C;
  struct Row {
    const char* name;
    int flags;
  } rows[] = {{"flags 0: the room and the person, nine parts", 0},
              {"flags 54: the board behind and seven parts", 54},
              {"flags 38: the board behind and seven parts", 38},
              {"flags 58: seven parts and the grille in front", 58},
              {"flags 28: seven parts and the counter in front", 28},
              {"flags 12: seven parts and the counter in front", 12}};
  game_bench::PrintHead(50);
  double worst = 0;
  for (const Row& r : rows) {
    const game_bench::Figures f = game_bench::MeasureRow(start, 50, runs, r.name, [&] { Picture(code, r.flags); });
    worst = std::max(worst, f.median);
  }
  printf("budget: the costliest picture within 5%% of the frame: %s (%.3f%%)\n",
         worst / 0.020 * 100 < 5.0 ? "met" : "NOT MET", worst / 0.020 * 100);
  return 0;
}
