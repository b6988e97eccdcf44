// The start every ship benchmark builds on: the screens told to the host, the tables, the
// object slots, the draw buffer and the palettes set up, the clock set, and the game begun by
// the ship module's start (kind 0: the Wren docked at the orbital station).
#pragma once
#include <cstdint>

#include "game_bench.h"
#include "harness.h"
#include "host/hostcall.h"
#include "zt3_symbols.h"

namespace ship_bench {

constexpr uint32_t G = 0x148, kTable = 0xD148;  // the globals; the object table

// The build a game routine runs through (game_bench::Measure switches it), and a routine
// run through it with a4 the table.
inline void (*start)() = bench_zt3::Start680x0;
inline void Call(uint32_t addr) {
  Regs[12] = kTable;
  game_bench::Enter(start, addr);
}

// call(addr) runs a game routine; a4 is the table at kTable.
inline void StartAtStation(void (*call)(uint32_t), void (*stops)(), uint32_t clockLow) {
  using namespace zt3_sym;
  namespace eq = zt3_sym::equ;
  hcalls[33] = stops;
  MemWriteLong(0x30, 0x100000);
  MemWriteLong(0x34, 0xF0000);
  MemWriteLong(0x38, 0x100000);
  MemWriteLong(0x3C, 0xF0000);
  Regs[15] = 0xF0000;
  for (uint32_t a : {0x30u, 0x34u, 0x38u, 0x3Cu}) {
    Regs[15] -= 4;
    MemWriteLong(Regs[15], int(a));
  }
  hcalls[25]();  // InformScreens: the host draws where the program says
  Regs[15] = 0xF0000;
  call(ResetModelAndTextTables.addr);
  call(InitModuleTable.addr);
  MemWriteLong(G + eq::mainObjectAreaBase, kTable);
  call(InitObjectSlots.addr);
  call(SetDrawNodeBuffer.addr);
  call(SetDefaultPalettes.addr);
  MemWriteLong(G + eq::gameClock, clockLow);
  MemWriteLong(G + eq::gameClockDay, 0x11d5a0);
  MemWriteByte(G + eq::frameCounter, 1);
  Regs[0] = 0x0001;
  call(Module2Init.addr);  // module 2 first, as ResetModules takes them: the start place
  Regs[0] = 0x0001;
  call(ShipControlStart.addr);
}

// The next frame's counter and clock: a frame of 994 ticks, game and real.
inline void NextFrame(uint32_t& clockLow) {
  namespace eq = zt3_sym::equ;
  const int f = MemReadByte(G + eq::frameCounter) & 0xFF;
  MemWriteByte(G + eq::frameCounter, f % 250 + 1);
  clockLow += 994;
  MemWriteLong(G + eq::gameClock, int(clockLow));
  MemWriteLong(G + eq::frameGameTicks, 994);
  MemWriteLong(G + eq::frameRealTicks, 994);
}

}  // namespace ship_bench
