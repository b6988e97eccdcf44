// The object table's passes through the translated game program: for each fixed workload the
// median time of several runs and its share of the 20 ms frame, and the 68000 instructions
// and dispatches it takes (from a counting build of the same program). The module slots are
// the image's own (plain returns until the modules are written); sounds are counted, not
// played.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "bench_image.h"
#include "game_bench.h"
#include "host/hostcall.h"
#include "machine/body.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

using Start = void (*)();
Start start = bench_zt3::Start680x0;
uint64_t sounds;

constexpr uint32_t G = 0x148, kTable = 0xD148, kModelTable = 0x80000;
constexpr int kViewer = 1, kShip = 50;
uint32_t Record(int slot) { return kTable + 116 + 286u * uint32_t(slot); }

// Calls a game routine with a3, a4 and a1, a5 and a6 as the kernel keeps them.
void Call(uint32_t addr, uint32_t a3 = 0, uint32_t a4 = kTable, uint32_t a1 = 0, uint32_t d0 = 0) {
  Regs[0] = d0;
  Regs[7] = 0;
  Regs[9] = a1;
  Regs[11] = a3;
  Regs[12] = a4;
  game_bench::Enter(start, addr);
}

// A model header at `at`: scale, size-scale and radius words, the size class from which it
// is beyond range, and a stats record (hull 50, capacity 8) when asked.
void Header(uint32_t at, int number, int hideSizeClass, bool stats) {
  for (uint32_t i = 0; i < 96; i += 2) MemWriteWord(at + i, 0);
  MemWriteWord(kModelTable + uint32_t(number), int(at - kModelTable));
  MemWriteWord(at + 4, 64);
  MemWriteWord(at + 8, 4);
  MemWriteWord(at + 14, 100);
  MemWriteWord(at + 16, hideSizeClass);
  MemWriteWord(at + 20, 0x7FFF);
  MemWriteWord(at + 22, 200);
  if (stats) {
    MemWriteWord(at + 28, 32);
    MemWriteWord(at + 32 + 6, 50);
    MemWriteWord(at + 32 + 8, 8);
  }
}

void Object(int slot, int status, int model, int x, int z) {
  const uint32_t r = Record(slot);
  for (uint32_t i = 0; i < 286; i++) MemWriteByte(r + i, 0);
  MemWriteByte(kTable + uint32_t(slot), status);
  for (uint32_t i = 0; i < 3; i++) MemWriteWord(r + 8 * i, 32767);  // the identity
  MemWriteLong(r + 44, x);
  MemWriteLong(r + 56, x < 0 ? -1 : 0);
  MemWriteLong(r + 52, z);
  MemWriteWord(r + 90, model);
  MemWriteByte(r + 93, slot);
  MemWriteByte(r + 94, 3);  // controlled by module 3, whose slots return
}

void SetUp() {
  MemWriteLong(0x30, 0xF0000);
  MemWriteLong(0x34, 0x100000);
  MemWriteLong(0x38, 0xF0000);
  Call(zt3_sym::InitModuleTable.addr);
  MemWriteLong(G + 14462, kTable);        // objectAreaBase
  MemWriteLong(G + 14466, kTable);        // mainObjectAreaBase
  MemWriteLong(G + 14470, kModelTable);   // modelTableBase
  MemWriteByte(G + 538, 1);               // frameCounter
  Header(kModelTable + 0x200, 2, -64, true);  // a ship: always beyond range, with stats
  Header(kModelTable + 0x300, 184, 0x7FFF, false);
  Header(kModelTable + 0x400, 188, 0x7FFF, false);
}

// 114 live objects, every one updated each frame by a module slot that returns at once.
void UpdatePass() { Call(zt3_sym::UpdateAllObjects.addr); }
void FillTable(int countdown) {
  for (int slot = 1; slot <= 114; slot++) {
    Object(slot, 0x4F, 2, (slot % 10 - 5) * 100000, 1000000 + 50000 * slot);
    MemWriteByte(Record(slot) + 97, countdown);
  }
  MemWriteByte(G + 608, kViewer);  // the view from slot 1
  MemWriteByte(Record(114) + 280, 0x08);
}
// The flight view's pass over 114 objects RenderObject finds beyond range.
void RenderPass() { Call(zt3_sym::RenderObjectsWithEffects.addr, Record(kViewer)); }

// One hit that destroys a ship of model 20 (a cargo model) with a hold: a wreck, canisters
// and the removal with notices. The table and the random state are put back first.
std::vector<uint8_t> savedStatus(115), savedShip(286);
void SaveShip() {
  for (int slot = 1; slot <= 114; slot++) MemWriteByte(kTable + uint32_t(slot), slot < 40 ? 0x4F : 0);
  Object(kShip, 0x4F, 2, 0, 5000);
  MemWriteWord(Record(kShip) + 90, 20);
  MemWriteWord(kModelTable + 20, 0x200);  // model 20 shares the ship's header
  MemWriteWord(Record(kShip) + 234, 8);
  MemWriteWord(Record(kShip) + 184, 100);
  for (uint32_t i = 0; i < 115; i++) savedStatus[i] = uint8_t(MemReadByte(kTable + i));
  for (uint32_t i = 0; i < 286; i++) savedShip[i] = uint8_t(MemReadByte(Record(kShip) + i));
}
void DestroyShip() {
  for (uint32_t i = 0; i < 115; i++) MemWriteByte(kTable + i, savedStatus[i]);
  for (uint32_t i = 0; i < 286; i++) MemWriteByte(Record(kShip) + i, savedShip[i]);
  MemWriteLong(G + 548, 0x5774784F);  // a state that makes the most cargo: 4 pieces, 4 canisters
  MemWriteLong(G + 552, 0x9ABCDEF0);
  Call(zt3_sym::ApplyObjectHit.addr, 0, kTable, Record(kShip), 1000);
}

struct Workload {
  const char* name;
  std::function<void()> prepare, run;
};

const Workload kWorkloads[] = {
    {"UpdateAllObjects, 114 live", [] { FillTable(0); }, UpdatePass},
    {"RenderObjectsWithEffects, 114 undrawn", [] { FillTable(0); }, RenderPass},
    {"  the same, 114 skipped", [] { FillTable(1); }, RenderPass},
    {"ApplyObjectHit destroying a ship", SaveShip, DestroyShip},
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  hcalls[18] = [] { sounds++; };
  SetUp();
  printf("%-38s %10s %10s %14s %12s\n", "workload", "median ms", "% frame", "68000 instr", "dispatches");
  double passes = 0;
  for (const Workload& w : kWorkloads) {
    w.prepare();
    const game_bench::Figures f = game_bench::Measure(start, w.run, runs, 100);
    const double median = f.median;
    const uint64_t instr = f.instructions, disp = f.dispatches;
    if (std::strncmp(w.name, "UpdateAllObjects", 16) == 0 || std::strncmp(w.name, "RenderObjectsWithEffects", 24) == 0)
      passes += median;
    printf("%-38s %10.4f %10.3f %14llu %12llu\n", w.name, median * 1e3, median / 0.020 * 100,
           (unsigned long long)instr, (unsigned long long)disp);
  }
  int canisters = 0;
  for (uint32_t slot = 1; slot <= 114; slot++) canisters += MemReadByte(kTable + slot) == 0x0F;
  printf("the hit leaves a wreck and %d canisters; %llu sounds\n", canisters, (unsigned long long)sounds);
  printf("the two passes' own work: %.3f%% of the frame (budget 1%%)\n", passes / 0.020 * 100);
  return 0;
}
