// The console panel's frame through the translated game program: the docked start with every
// free slot of the object table filled by an object of the player's parent about it, each
// within the scanner's range (the costliest case: a marker for each), then module
// 4's frame (the scanner with its markers and the gauge bars), the bars alone, the clock's
// second, the gauge page with its status line, and module 10's frame with a key that is not
// its own. Printed: the median time of several runs, its share of the 20 ms frame, and the
// 68000 instructions and dispatches. Budget: the console's frame within 1% of the frame.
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

using ship_bench::G, ship_bench::kTable, ship_bench::Call, ship_bench::start;
uint32_t Record(int slot) { return kTable + 116 + 286u * uint32_t(slot); }

// Host call 33 of a stop: none of the console's services is one; a stop ends the benchmark.
void StandIn() { Call_ServiceNotWritten(); }

uint32_t clockLow = 0x80000000u;

// Every free slot: a copy of the player's ship in its frame, at one of a spread of places
// from 2,000 units to some 16 million, all on the scanner.
int Scene() {
  ship_bench::StartAtStation(Call, StandIn, clockLow);
  const uint32_t ship = uint32_t(MemReadLong(G + eq::playerObject));
  const int own = MemReadByte(G + eq::playerSlot);
  int placed = 0;
  for (int slot = 1; slot <= 114; slot++) {
    if (slot == own || MemReadByte(kTable + uint32_t(slot))) continue;
    const uint32_t r = Record(slot);
    for (uint32_t k = 0; k < 286; k++) MemWriteByte(r + k, MemReadByte(ship + k));
    MemWriteByte(r + 93, slot);
    MemWriteWord(r + 90, 20 + 2 * (slot % 30));
    MemWriteByte(r + 280, 0);
    const int64_t d = int64_t(2000) << (slot % 14);
    const int64_t p[3] = {(slot % 7 - 3) * d / 3, (slot % 5 - 2) * d / 8, (slot % 9 - 4) * d / 4};
    for (uint32_t k = 0; k < 3; k++) {
      const int64_t v = int64_t(uint64_t(uint32_t(MemReadLong(ship + 56 + 4 * k))) << 32 |
                                uint32_t(MemReadLong(ship + 44 + 4 * k))) + p[k];
      MemWriteLong(r + 44 + 4 * k, int(uint32_t(uint64_t(v))));
      MemWriteLong(r + 56 + 4 * k, int(uint32_t(uint64_t(v) >> 32)));
    }
    MemWriteByte(kTable + uint32_t(slot), 0x4F);
    placed++;
  }
  MemWriteLong(ship + 242, 0x30000000);
  MemWriteWord(ship + 190, 0x6000);
  MemWriteWord(G + eq::HullHeat, 0x2000);
  return placed;
}

uint32_t markers;

void Frame() {
  ship_bench::NextFrame(clockLow);
  Call(zt3_sym::PanelConsoleFrame.addr);
}
void Bars() { Call(zt3_sym::DrawGaugeBars.addr); }
void Second() {
  Regs[0] = 1;
  Call(zt3_sym::PanelConsoleSeconds.addr);
}
void GaugePage() {
  Regs[0] = 4;
  Regs[2] = uint32_t(eq::txtViewForward);
  Call(zt3_sym::ShowPanelPage.addr);
}
void TimeStepFrame() {
  MemWriteByte(G + eq::pendingKey, 'a');
  MemWriteByte(G + eq::keyQueueState, 0xFF);
  Call(zt3_sym::HandleTimeStepKeys.addr);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  const int placed = Scene();
  if (!MemReadByte(G + eq::scannerActive)) {
    fprintf(stderr, "the scanner is not active after the start\n");
    return 1;
  }
  // The markers one frame draws: DrawStalkMarker's entry counted once.
  harness_dispatch_hook = [](uint32_t target) {
    if (target == zt3_sym::ServiceJumpTable.addr + uint32_t(eq::svcDrawStalkMarker)) markers++;
    return target;
  };
  Frame();
  harness_dispatch_hook = nullptr;
  int live = 0;
  for (int slot = 1; slot <= 114; slot++) live += MemReadByte(kTable + uint32_t(slot)) ? 1 : 0;
  printf("the scanner over %d objects (%d placed about the ship), %u markers drawn\n", live, placed, markers);
  game_bench::PrintHead(46);
  auto row = [&](const char* name, const std::function<void()>& run) {
    return game_bench::MeasureRow(start, 46, runs, name, run);
  };
  const game_bench::Figures frame = row("module 4's frame: the scanner and the bars", Frame);
  row("the gauge bars alone", Bars);
  row("the clock's second: the time box and the time", Second);
  row("the gauge page with its status line", GaugePage);
  row("module 10's frame, a key not its own", TimeStepFrame);
  printf("budget: module 4's frame within 1%% of the frame: %s (%.3f%%)\n",
         frame.median / 0.020 * 100 < 1.0 ? "met" : "NOT MET", frame.median / 0.020 * 100);
  return 0;
}
