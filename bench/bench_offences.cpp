// Module 15's work: Module15Main for a witnessed, told and answered offence over a full table
// of 114 objects (ports, patrol ships and others: the witness search visits them all), and one
// second of a running response (the clock tick that sends four ships from an orbital port,
// through module 7's launch places and module 11's request, then the 50 frames that count
// its reserve). Each the median time of several runs and its share of the 20 ms frame
// (budget: each within 1%), and the 68000 instructions and dispatches.
//   bench_offences [RUNS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench_image.h"
#include "game_bench.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

namespace eq = zt3_sym::equ;
using Start = void (*)();
Start start = bench_zt3::Start680x0;

constexpr uint32_t G = 0x148, kTable = 0xD148;
const uint32_t kSubs = G + eq::ModuleTable + 8 * 15 + 5, kHook = G + eq::ModuleTable + 8 * 15 + 6;

void Call(uint32_t addr) { game_bench::Enter(start, addr); }

uint32_t Record(int slot) {
  Regs[12] = kTable, Regs[0] = uint32_t(slot);
  Call(zt3_sym::ObjectAddressToA0.addr);
  return Regs[8];
}

uint32_t Make(int slot, int controller, int kind, int flags, int size) {
  MemWriteByte(kTable + uint32_t(slot), 0x4D);
  const uint32_t r = Record(slot);
  for (uint32_t i = 0; i < 286; i++) MemWriteByte(r + i, 0);
  for (uint32_t i = 0; i < 3; i++) MemWriteWord(r + 8 * i, 32767);
  MemWriteByte(r + eq::ownSlot, slot);
  MemWriteByte(r + eq::controllerModule, controller);
  MemWriteByte(r + eq::kindByte, kind);
  MemWriteByte(r + eq::objectFlags, flags);
  MemWriteByte(r + eq::drawSizeClass, size);
  MemWriteWord(r + eq::modelNumber, eq::mdlOrbitalStation);
  MemWriteWord(r + eq::PortLastBerth, 7);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  Call(zt3_sym::ResetModelAndTextTables.addr);
  Call(zt3_sym::InitModuleTable.addr);
  MemWriteLong(G + eq::mainObjectAreaBase, kTable);
  MemWriteLong(G + eq::objectAreaBase, kTable);
  Regs[12] = kTable;
  Call(zt3_sym::InitObjectSlots.addr);
  // 114 objects: every ninth a port, every fourth a patrol ship, the rest other ships; the
  // nearest port (slot 9) within any threshold, so every offence is seen.
  for (int slot = 1; slot <= 114; slot++) {
    const bool port = slot % 9 == 0, patrol = slot % 4 == 0;
    Make(slot, port ? 1 : 11, patrol ? 10 : 2, port ? 1 << 4 : 0, port ? 90 - slot / 9 : 60 + slot % 30);
  }
  const uint32_t station = Record(9);
  MemWriteByte(station + eq::drawSizeClass, 0);
  MemWriteByte(G + eq::playerSlot, 1);
  MemWriteWord(G + eq::watchLevel, 4);
  MemWriteLong(G + eq::reportingObject, 0);
  game_bench::PrintHead(48);
  const game_bench::Figures main15 = game_bench::MeasureRow(start, 48, runs, "Module15Main, event 10 over 114 objects", [] {
    MemWriteLong(G + eq::PenaltyTotal, 0);
    MemWriteWord(G + eq::menuQueueBytes, 0);
    Regs[0] = 10, Regs[9] = 0;
    Call(zt3_sym::Module15Main.addr);
  });
  const bool recorded = uint32_t(MemReadLong(G + eq::reportingObject)) == station;
  const game_bench::Figures second = game_bench::MeasureRow(start, 48, runs, "a second of the response: a tick, 50 frames", [station] {
    MemWriteLong(G + eq::reportingObject, station);
    MemWriteWord(station + eq::responseShips, 6);
    MemWriteByte(station + eq::PortPermission, 0);
    MemWriteByte(kSubs, 3);
    MemWriteByte(kHook, 0);
    Regs[0] = 1;
    Call(zt3_sym::Module15ClockTick.addr);
    MemWriteLong(G + eq::frameGameTicks, 994);
    for (int f = 0; f < 50; f++) Call(zt3_sym::Module15Frame.addr);
  });
  std::printf("%s\n", recorded ? "the offence seen by the nearest port" : "THE OFFENCE NOT SEEN");
  const auto share = [](const game_bench::Figures& f) { return f.median / 0.020 * 100; };
  std::printf("budget: each within 1%% (%s, %s)\n", share(main15) < 1 ? "met" : "MISSED", share(second) < 1 ? "met" : "MISSED");
  return 0;
}
