// Saved games through the translated game program, over a full object table (every slot live,
// records of varied bytes) on the docked start: a save (the objects prepared, the image
// packed into the file buffer) and a load (the file unscrambled and checked, decoded into the
// staging copy, every owner's check, the copy taken in). The host's file transfer is not
// counted. Printed: the median time of several runs, its share of the 20 ms frame, the 68000
// instructions and dispatches. Budget: each within one 20 ms frame.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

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

void StandIn() { Call_ServiceNotWritten(); }

uint32_t clockLow = 0x80000000u;
std::vector<uint8_t> file;

void Save() {
  Call(zt3_sym::PrepareObjectsForSave.addr);
  Regs[12] = uint32_t(eq::SaveFileBuffer);  // a4 the buffer: Enter keeps it, Call would not
  game_bench::Enter(start, zt3_sym::PackSaveImage.addr);
}
void Load() {
  for (size_t i = 0; i < file.size(); i++) m68kram[uint32_t(eq::SaveFileBuffer) + i] = file[i];
  Regs[12] = uint32_t(eq::SaveFileBuffer);
  Regs[1] = uint32_t(file.size());
  game_bench::Enter(start, zt3_sym::UnpackSaveImage.addr);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  ship_bench::StartAtStation(Call, StandIn, clockLow);
  Regs[0] = 0;
  Call(zt3_sym::OptionsMenuStart.addr);
  Regs[0] = 0x0004;
  Call(zt3_sym::OptionsMenuStart.addr);  // the save's name
  MemWriteLong(G + eq::GameTimeStep, 0);
  MemWriteWord(G + eq::gameTimeStepShift, 0);
  MemWriteWord(G + eq::mapViewZoom, 1);  // the map's start, which this start does not run
  // Every free slot live: records of varied bytes, as a busy place's objects are.
  uint32_t seed = 12345;
  for (int slot = 1; slot <= 114; slot++) {
    if (MemReadByte(0xD148 + uint32_t(slot))) {
      // The bench's start makes no bodies: a parent it names that is not there is none.
      const uint32_t parent = 0xD148 + 116 + 286u * uint32_t(slot) + 68;
      // The bench's start makes no place: its ship names itself as its parent until one is made.
      const int p = MemReadByte(parent) & 0xFF;
      if (p == slot || !MemReadByte(0xD148 + uint32_t(p))) MemWriteByte(parent, 0);
      continue;
    }
    const uint32_t r = game_bench::PlaceObject(slot, 0x0F, 0, 0, 1000, false, slot * 1000, 0, 0);
    for (uint32_t i = 98; i < 280; i++) {
      seed = seed * 1103515245u + 12345u;
      if ((seed >> 16) % 3 == 0) MemWriteByte(r + i, int(seed >> 24));
    }
  }
  Save();
  file.assign(m68kram + uint32_t(eq::SaveFileBuffer), m68kram + uint32_t(eq::SaveFileBuffer) + Regs[1]);
  Load();
  if (Regs[0] == 0) {
    Regs[8] = G;
    Regs[9] = 0xD148;
    Call(zt3_sym::RunSaveChecks.addr);
    fprintf(stderr, "the packed game was refused: field %d\n", int(Regs[0]));
    return 1;
  }
  printf("a full table's file: %zu bytes (the bound %d)\n", file.size(), int(eq::SaveImageBound));
  game_bench::PrintHead(50);
  auto row = [&](const char* name, const std::function<void()>& run) {
    return game_bench::MeasureRow(start, 50, runs, name, run);
  };
  const game_bench::Figures save = row("a save: the objects prepared, the image packed", Save);
  const game_bench::Figures load = row("a load: checked, decoded, the owners' checks, in", Load);
  for (const auto& [name, f] : {std::pair{"a save", save}, std::pair{"a load", load}}) {
    const double share = f.median / 0.020 * 100;
    printf("budget: %s within one frame: %s (%.1f%%)\n", name, share < 100.0 ? "met" : "NOT MET", share);
  }
  return 0;
}
