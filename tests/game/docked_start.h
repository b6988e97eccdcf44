// The game's docked start for the pictures drawn through the real host: the tables, the
// object slots, the draw buffer and the palettes set up, the clock set, and module 3's start
// (kind 0, docked at the station) as the title's key '1' makes it, with the collision and ray
// services not written yet stood in for (and any the picture names).
#pragma once
#include <cstdint>
#include <initializer_list>

#include "ship_fixture.h"

namespace docked_start {

using namespace ship;
namespace sym = zt3_sym;

constexpr uint32_t kG = 0x148;

inline void Set(int off, int bytes, uint32_t v) {
  if (bytes == 1) MemWriteByte(kG + uint32_t(off), int(v));
  if (bytes == 2) MemWriteWord(kG + uint32_t(off), int(v));
  if (bytes == 4) MemWriteLong(kG + uint32_t(off), int(v));
}
inline uint32_t Get(int off) { return uint32_t(MemReadLong(kG + uint32_t(off))); }

inline void CallGame(uint32_t addr) {
  Regs[14] = kG;
  Regs[13] = sym::ServiceJumpTable.addr;
  Regs[15] = 0xF0000;
  Regs[12] = 0xD148;
  Harness_Call(addr);
}

// `quiet`: further service entries that come back at once.
inline void Start(std::initializer_list<int> quiet = {}) {
  hcalls[33] = StandIn;
  harness_dispatch_hook = StandInForService;
  standInServices = {131, 132, 137};
  for (int k : quiet) standInServices.insert(k);
  onRequest = [](Request& r) {
    if (r.Is(Request::Service, 131) || r.Is(Request::Service, 132)) {
      Regs[0] = 0, Regs[1] = 0, Regs[2] = 0xFFFFFFFF, Regs[3] = 0;
      N = 0, nZ = 0;
    } else if (r.Is(Request::Service, 137)) {
      Regs[2] = Regs[7], Regs[3] = 0, Regs[0] = 0;
      N = 0, nZ = 1;
    }
  };
  CallGame(sym::ResetModelAndTextTables.addr);
  CallGame(sym::InitModuleTable.addr);
  Set(eq::mainObjectAreaBase, 4, 0xD148);
  CallGame(sym::InitObjectSlots.addr);
  CallGame(sym::SetDrawNodeBuffer.addr);
  CallGame(sym::SetDefaultPalettes.addr);
  Set(eq::gameClock, 4, 0x80000000);
  Set(eq::gameClockDay, 4, 0x11d5a0);
  Set(eq::frameCounter, 1, 1);
  Regs[0] = 0x0001;
  CallGame(sym::ShipControlStart.addr);
}

}  // namespace docked_start
