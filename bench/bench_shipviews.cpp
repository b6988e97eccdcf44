// The ship module's outside views through the translated game program, at the docked start
// (the Wren in berth 1 of the orbital station): a frame of the docking sequence in state 44
// (the bay, 294, and the berth beyond it, 288) and a frame of the ship's loss in which the
// outside camera is obstructed at all three tries. Printed:
// module 3's tick of each frame, the two port models rendered alone, their difference (the
// module's own work beyond the renders), and each whole frame with the draw tree drawn by
// the real host's spans: the median of several runs, its share of the 20 ms frame, and the
// 68000 instructions and dispatches.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bench_image.h"
#include "game_bench.h"
#include "host/hostcall.h"
#include "machine/body.h"
#include "zt3_symbols.h"
#include "ship_bench.h"

extern uint32_t (*harness_dispatch_hook)(uint32_t target);
uint64_t m68k_icount, m68k_dcount;

namespace {

namespace eq = zt3_sym::equ;

using ship_bench::G, ship_bench::kTable, ship_bench::Call, ship_bench::start;


// Host call 33 of a stop: the services not written yet stop the benchmark.
void StandIn() { Call_ServiceNotWritten(); }
uint32_t clockLow = 0x80000000u;


void Scene() {
  using namespace zt3_sym;
  ship_bench::StartAtStation(Call, StandIn, clockLow);
}

void NextFrame() { ship_bench::NextFrame(clockLow); }

void DrawTree() {
  Regs[9] = G + eq::pendingPalettes;
  Call(zt3_sym::CommitExtPalette.addr);
  Call(zt3_sym::RenderDrawTree.addr);
}

// The docking sequence in state 44, its timer put back each run.
void DockingTick() {
  NextFrame();
  MemWriteByte(G + eq::ShipStateByte, 44);
  MemWriteLong(G + eq::StateTimer, 0x10000);
  Call(zt3_sym::ResetDrawTree.addr);
  Call(zt3_sym::ShipControlTick.addr);
}
void DockingWhole() {
  DockingTick();
  DrawTree();
}

// The two models alone: RenderModelAtViewPosition on records as the view makes them.
constexpr uint32_t kViewRecord = 0xE0000;
void RenderAlone(int model, uint32_t depth, uint32_t param) {
  for (uint32_t i = 0; i < 286; i++) MemWriteByte(kViewRecord + i, 0);
  for (uint32_t i = 0; i < 3; i++) MemWriteWord(kViewRecord + 8 * i, 32767);
  MemWriteWord(kViewRecord + 90, model);
  MemWriteWord(kViewRecord + 116, int(param));
  MemWriteLong(kViewRecord + 28, int(depth));
  MemWriteByte(kViewRecord + 123, 0xFF);
  MemWriteByte(kViewRecord + 246, '1');
  Regs[13] = zt3_sym::ServiceJumpTable.addr;
  Regs[14] = kViewRecord;
  Regs[15] = 0xF0000 - 4;
  wrlong(Regs[15], HARNESS_SENTINEL);
  harness_entry = zt3_sym::RenderModelAtViewPosition.addr;
  Harness_Run(start);
}
void RendersAlone() {
  NextFrame();
  Call(zt3_sym::ResetDrawTree.addr);
  RenderAlone(294, 0, 0x7FFF);
  RenderAlone(288, 190048, 0);
}

// The loss: the outside camera obstructed at every try. The camera's ray is stood in for
// (something at once in the way), so the ray test's own cost is not in the figures; nothing is
// rendered, since no try sees past the obstruction.
uint32_t Obstruct(uint32_t target) {
  if (target != zt3_sym::ServiceJumpTable.addr + 6 * 137) return target;
  Regs[2] = 0, Regs[0] = 0;
  N = 0, nZ = 0;
  const uint32_t ret = uint32_t(MemReadLong(Regs[15]));
  Regs[15] += 4;
  return ret;
}
uint16_t lossTurn = 0;
void LossTick() {
  NextFrame();
  MemWriteByte(G + eq::ShipStateByte, 88);
  MemWriteLong(G + eq::StateTimer, 200000);
  MemWriteByte(G + eq::ViewDirection, 4);
  MemWriteLong(G + eq::ExternalViewDistance, int(0xF9000000u));
  MemWriteWord(G + eq::ExternalViewAngle, 0x3000);
  Call(zt3_sym::ResetDrawTree.addr);
  harness_dispatch_hook = Obstruct;
  Call(zt3_sym::ShipControlTick.addr);
  harness_dispatch_hook = nullptr;
  lossTurn = uint16_t(MemReadWord(G + eq::ExternalViewAngle) - 0x3000 - 994 / 4);
}
void LossWhole() {
  LossTick();
  DrawTree();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  Scene();
  game_bench::PrintHead(52);
  auto row = [&](const char* name, const std::function<void()>& run) {
    return game_bench::MeasureRow(start, 52, runs, name, run);
  };
  const game_bench::Figures tick = row("docking frame (44): module 3's tick, two models", DockingTick);
  const game_bench::Figures alone = row("the two port models rendered alone", RendersAlone);
  printf("%-52s %10.4f %10.3f %14lld\n", "module 3's own work beyond the renders", (tick.median - alone.median) * 1e3,
         (tick.median - alone.median) / 0.020 * 100, (long long)tick.instructions - (long long)alone.instructions);
  row("docking frame, whole (the tree drawn)", DockingWhole);
  row("loss frame: module 3's tick", LossTick);
  printf("  the camera turned by $%04x beyond the frame's step (three obstructed tries: $9000)\n", lossTurn);
  row("loss frame, whole (the tree drawn)", LossWhole);
  printf("budget: module 3's own work within 1%% of the frame\n");
  return 0;
}
