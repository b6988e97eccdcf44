// The jump module's steps of the scripted-input executable (steps.h):
//   "MS jump" prints "at MS: jump state S place C old0 H old1 H last H nearest N fuel F reserve R
//     distance D picked P range G timer T step K shift V clock L DAY target L DAY notice T
//     drive C" (ShipStateByte, CurrentPlaceId, PlaceHistory, a6+692, HeldItemCounts[19], the
//     ship's fuelLevel, JumpDistance, JumpDestinationSet, JumpRange, StateTimer,
//     gameTicksPerVbl, activeTimeStepShift, gameClock, targetClock, the text on show in the
//     menu module's window (0 none) and the ship's driveClass), then "at MS: queued T..." (the
//     texts waiting for the window);
//   "MS far" puts the player's ship far from every body, out of any parent frame;
//   "MS destination ID X Y Z DIST" picks the place ID (hex) whose bodies are a predefined
//     list, at map position X Y Z (hex 16.16) and distance DIST, as the map's pick leaves it;
//   "MS fuel N" gives the hold N units of fuel (HeldItemCounts[19], the hold used with it);
//   "MS alt down|up" holds or lets go the ST's Alternate key (0x38), as Tab is sent;
//   "MS outcome V" fills JumpOutcomeTable with V, so that a diverted jump's outcome is known.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "host/keymap.h"
#include "machine/machine.h"
#include "tests/e2e/steps.h"
#include "zt3_symbols.h"

namespace {

namespace eq = zt3_sym::equ;
using e2e::kG;

uint32_t L(int off) { return uint32_t(MemReadLong(kG + uint32_t(off))); }
uint32_t W(int off) { return uint32_t(MemReadWord(kG + uint32_t(off))) & 0xFFFF; }
uint32_t B(int off) { return uint32_t(MemReadByte(kG + uint32_t(off))) & 0xFF; }

void PrintJump(int ms) {
  const uint32_t ship = L(eq::playerObject);
  printf("at %d: jump state %u place %08X old0 %08X old1 %08X last %08X nearest %u fuel %u reserve %u distance %u"
         " picked %u range %u timer %u step %u shift %u clock %u %u target %u %u notice %u drive %u\n",
         ms, B(eq::ShipStateByte), L(eq::CurrentPlaceId), L(eq::PlaceHistory), L(eq::PlaceHistory + 4),
         L(eq::PreviousPlaceId), L(eq::NearestObjectDistance), W(eq::HeldItemCounts + 2 * 19),
         uint32_t(MemReadLong(ship + uint32_t(eq::fuelLevel))), L(eq::JumpDistance), B(eq::JumpDestinationSet),
         W(eq::JumpRange), L(eq::StateTimer), L(eq::gameTicksPerVbl), W(eq::activeTimeStepShift), L(eq::gameClock),
         L(eq::gameClockDay), L(eq::targetClock), L(eq::targetClockDay), W(eq::menuWindowRequest + 2),
         uint32_t(MemReadByte(ship + uint32_t(eq::driveClass))) & 0xFF);
  printf("at %d: queued", ms);
  for (uint32_t k = 0; k < W(eq::menuQueueBytes) / 28 && k < 4; k++) printf(" %u", W(eq::menuMessageQueue + 28 * int(k) + 2));
  printf("\n");
  fflush(stdout);
}

void PutFar() {
  const uint32_t ship = L(eq::playerObject);
  MemWriteByte(ship + uint32_t(eq::parentSlot), 0);
  MemWriteByte(ship + uint32_t(eq::inParentFrame), 0);
  for (uint32_t i = 0; i < 3; i++) {
    MemWriteLong(ship + uint32_t(eq::relativePosition) + 4 * i, 0);
    MemWriteLong(ship + uint32_t(eq::relativePosition) + 12 + 4 * i, i == 0 ? 0x4000 : 0);
  }
}

void PickDestination(const std::string& args) {
  std::istringstream in(args);
  uint32_t id = 0, x = 0, y = 0, z = 0, dist = 0;
  in >> std::hex >> id >> x >> y >> z >> std::dec >> dist;
  if (!in) {
    fprintf(stderr, "destination: ID X Y Z DIST, not \"%s\"\n", args.c_str());
    return;
  }
  MemWriteLong(kG + uint32_t(eq::destinationPlaceId), id);
  MemWriteLong(kG + uint32_t(eq::destinationPosition), x);
  MemWriteLong(kG + uint32_t(eq::destinationPosition) + 4, y);
  MemWriteLong(kG + uint32_t(eq::destinationPosition) + 8, z);
  MemWriteLong(kG + uint32_t(eq::destinationSeed), 0);  // a predefined list
  MemWriteLong(kG + uint32_t(eq::destinationSeed) + 4, 0);
  MemWriteWord(kG + uint32_t(eq::destinationWord), 0x0180);  // one star, the list bit
  MemWriteLong(kG + uint32_t(eq::JumpDistance), dist);
  MemWriteByte(kG + uint32_t(eq::JumpDestinationSet), 0x80);
}

void GiveFuel(const std::string& args) {
  const int n = atoi(args.c_str());
  const uint32_t held = W(eq::HeldItemCounts + 2 * 19);
  MemWriteWord(kG + uint32_t(eq::HeldItemCounts) + 2 * 19, uint32_t(n));
  MemWriteWord(kG + uint32_t(eq::HoldUsed), W(eq::HoldUsed) - held + uint32_t(n));
}

void Alternate(const std::string& args) {
  SDL_keysym key = {};
  key.sym = SDLK_LALT;
  if (args == "down")
    Keymap_KeyDown(&key);
  else
    Keymap_KeyUp(&key);
}

void FillOutcomes(const std::string& args) {
  const int v = atoi(args.c_str());
  for (uint32_t i = 0; i < 16; i++) MemWriteByte(zt3_sym::JumpOutcomeTable.addr + i, v);
}

}  // namespace

E2E_STEP(jump, [](int ms, const std::string&) { PrintJump(ms); });
E2E_STEP(far, [](int, const std::string&) { PutFar(); });
E2E_STEP(destination, [](int, const std::string& args) { PickDestination(args); });
E2E_STEP(fuel, [](int, const std::string& args) { GiveFuel(args); });
E2E_STEP(alt, [](int, const std::string& args) { Alternate(args); });
E2E_STEP(outcome, [](int, const std::string& args) { FillOutcomes(args); });
