// The options page through the translated game program: the docked start with module 10's
// first start (the option defaults), the page opened by the hot key, then the page drawn
// (every switch picture, the three texts, the flip) and a switch's code taken (the stars
// complemented, the click, the detail level, the page drawn again). Printed: the median time
// of several runs, its share of the 20 ms frame, and the 68000 instructions and dispatches.
// Budget: each within 10% of the frame (once a key, not every frame).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bench_image.h"
#include "game_bench.h"
#include "host/hostcall.h"
#include "machine/body.h"
#include "ship_bench.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

namespace eq = zt3_sym::equ;

using ship_bench::G, ship_bench::Call, ship_bench::start;

// Host call 33 of a stop: none of the page's services is one; a stop ends the benchmark.
void StandIn() { Call_ServiceNotWritten(); }

uint32_t clockLow = 0x80000000u;

void Draw() { Call(zt3_sym::DrawOptionsPage.addr); }
void SwitchCode() {
  MemWriteByte(G + eq::pendingKey, 0x86);
  MemWriteByte(G + eq::keyQueueState, 0xFF);
  Call(zt3_sym::HandleOptionsMenuKeys.addr);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  ship_bench::StartAtStation(Call, StandIn, clockLow);
  Regs[0] = 0;
  Call(zt3_sym::OptionsMenuStart.addr);
  for (int press = 0; press < 2; press++) {  // time stopped, then the page
    Regs[0] = 'p';
    Regs[1] = 80;
    Call(zt3_sym::OpenOptionsMenu.addr);
  }
  if (MemReadByte(G + eq::optionsPageState) != 1) {
    fprintf(stderr, "the options page did not open\n");
    return 1;
  }
  game_bench::PrintHead(46);
  auto row = [&](const char* name, const std::function<void()>& run) {
    return game_bench::MeasureRow(start, 46, runs, name, run);
  };
  const game_bench::Figures draw = row("the options page drawn", Draw);
  const game_bench::Figures code = row("a switch's code, the page drawn again", SwitchCode);
  if (MemReadByte(G + eq::keyQueueState)) {
    fprintf(stderr, "the switch's code was not taken\n");
    return 1;
  }
  for (const auto& [name, f] : {std::pair{"the page drawn", draw}, std::pair{"a switch's code", code}}) {
    const double share = f.median / 0.020 * 100;
    printf("budget: %s within 10%% of the frame: %s (%.3f%%)\n", name, share < 10.0 ? "met" : "NOT MET", share);
  }
  return 0;
}
