// The place map's prints for the end-to-end runs: "MS mapscreen" prints the map screen's
// state: "mapscreen x X y Y distance D picked P destination ID mode M zoom Z passes N turn H V
// ship S" (mapX, mapY as 16.16 longs, mapViewDistance, JumpDestinationSet,
// destinationPlaceId, MapScreenMode, mapViewZoom, mapViewPassesLeft, the pointer's motion
// sums that turn the view, ShipStateByte).
#include <cstdio>

#include "machine/machine.h"
#include "tests/e2e/steps.h"
#include "zt3_symbols.h"

namespace {

void PrintMapScreen() {
  namespace eq = zt3_sym::equ;
  using e2e::kG;
  printf("mapscreen x %08X y %08X distance %u picked %u destination %08X mode %u zoom %u passes %u turn %d %d ship %u\n",
         uint32_t(MemReadLong(kG + eq::mapX)), uint32_t(MemReadLong(kG + eq::mapY)),
         uint32_t(MemReadLong(kG + eq::mapViewDistance)), MemReadByte(kG + eq::JumpDestinationSet) & 0xFF,
         uint32_t(MemReadLong(kG + eq::destinationPlaceId)), MemReadByte(kG + eq::MapScreenMode) & 0xFF,
         MemReadWord(kG + eq::mapViewZoom) & 0xFFFF, MemReadByte(kG + eq::mapViewPassesLeft) & 0xFF,
         int16_t(MemReadWord(kG + eq::mouseMotion)), int16_t(MemReadWord(kG + eq::mouseMotion + 2)),
         MemReadByte(kG + eq::ShipStateByte) & 0xFF);
  fflush(stdout);
}

E2E_STEP(mapscreen, [](int, const std::string&) { PrintMapScreen(); });

}  // namespace
