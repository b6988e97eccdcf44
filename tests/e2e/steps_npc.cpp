// The NPC module's named steps of the scripted input (steps.h).
// "MS npcs" prints the player's state and aiState ("npcs at MS: state S ai A"), a line for
// every object of the NPC module ("npc slot S status T state A model M kind K target X") and
// the berths of each port ("port P permission Q berths B0 ... B7"); nothing before the
// player's ship exists. "MS face parked" turns the player's ship to face the first NPC ship
// parked at a port (aiState 44), "MS face slot N" to face object N. "MS aim slot N" moves the
// game's pointer onto object N where the last frame drew it, as the stick would.
#include <cmath>
#include <cstdio>
#include <string>

#include "host/input.h"
#include "host/platform.h"
#include "machine/machine.h"
#include "tests/e2e/steps.h"
#include "zt3_symbols.h"

namespace {

using e2e::kG;

uint32_t Table() { return uint32_t(MemReadLong(kG + 14466)); }
uint32_t SlotRecord(int slot) { return Table() + 116 + 286 * uint32_t(slot); }
uint32_t PlayerShip() { return uint32_t(MemReadLong(kG + 674)); }

double Position(uint32_t r, uint32_t axis) {
  return double(int64_t(uint64_t(uint32_t(MemReadLong(r + 56 + 4 * axis))) << 32 | uint32_t(MemReadLong(r + 44 + 4 * axis))));
}

void PrintNpcs(int ms) {
  const uint32_t ship = PlayerShip();
  if (!ship) return;
  printf("npcs at %d: state %d ai %d\n", ms, MemReadByte(kG + 704) & 0xFF, MemReadByte(ship + 211) & 0xFF);
  for (int slot = 114; slot > 0; slot--) {
    const int status = MemReadByte(Table() + uint32_t(slot)) & 0xFF;
    const uint32_t r = SlotRecord(slot);
    if (!status) continue;
    if (MemReadByte(r + 94) == 11)
      printf("npc slot %d status %d state %d model %d kind %d target %d\n", slot, status, MemReadByte(r + 211) & 0xFF,
             MemReadWord(r + 90) & 0xFFFF, MemReadByte(r + 236) & 0xFF, MemReadByte(r + 210) & 0xFF);
    else if (MemReadByte(r + 280) & 0x10) {
      printf("port %d permission %d berths", slot, MemReadByte(r + 159) & 0xFF);
      for (uint32_t b = 0; b < 8; b++) printf(" %d", MemReadByte(r + 166 + b) & 0xFF);
      printf("\n");
    }
  }
  fflush(stdout);
}

// The player's ship turned to face object `want` (0: the first NPC ship parked at a port,
// aiState 44). A parked ship's parent is its port, which shares the player's ship's frame: the
// way there is the port's offset plus the parked ship's less the ship's own. Any other object
// shares the ship's frame or is its parent.
void FaceObject(int want) {
  const uint32_t ship = PlayerShip();
  for (int slot = 114; ship && slot > 0; slot--) {
    const uint32_t r = SlotRecord(slot);
    if (!MemReadByte(Table() + uint32_t(slot))) continue;
    const bool parked = MemReadByte(r + 94) == 11 && (MemReadByte(r + 211) & 0xFF) == 44;
    if (want ? slot != want : !parked) continue;
    double d[3];
    for (uint32_t a = 0; a < 3; a++) {
      if (!want) d[a] = Position(SlotRecord(MemReadByte(r + 68)), a) + Position(r, a) - Position(ship, a);
      else if (MemReadByte(ship + 68) == slot) d[a] = -Position(ship, a);
      else d[a] = Position(r, a) - Position(ship, a);
    }
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& c : d) c /= len;
    // Column 2 the facing; column 0 level (up x facing), column 1 = facing x column 0.
    double x[3] = {d[2], 0, -d[0]};
    const double lx = std::sqrt(x[0] * x[0] + x[2] * x[2]);
    for (double& c : x) c /= lx;
    const double y[3] = {d[1] * x[2] - d[2] * x[1], d[2] * x[0] - d[0] * x[2], d[0] * x[1] - d[1] * x[0]};
    for (uint32_t row = 0; row < 3; row++) {
      MemWriteWord(ship + 6 * row, int(std::lround(32767 * x[row])));
      MemWriteWord(ship + 6 * row + 2, int(std::lround(32767 * y[row])));
      MemWriteWord(ship + 6 * row + 4, int(std::lround(32767 * d[row])));
    }
    printf("facing %s %d at %.0f (parents %d and %d)\n", want ? "slot" : "npc", slot, len, MemReadByte(ship + 68) & 0xFF,
           MemReadByte(r + 68) & 0xFF);
    fflush(stdout);
    return;
  }
  printf("facing: no %s\n", want ? "such object" : "parked ship");
  fflush(stdout);
}

// "slot N" as N, or -1.
int SlotArgument(const std::string& args) {
  int n = -1;
  return sscanf(args.c_str(), "slot %d", &n) == 1 && n > 0 && n <= 114 ? n : -1;
}

E2E_STEP(npcs, [](int ms, const std::string&) { PrintNpcs(ms); });

E2E_STEP(face, [](int, const std::string& args) {
  if (args == "parked")
    FaceObject(0);
  else if (const int slot = SlotArgument(args); slot > 0)
    FaceObject(slot);
  else
    fprintf(stderr, "input script: face \"%s\"?\n", args.c_str());
});

// The game's pointer onto object `slot` where the last frame drew it, as the stick would.
void AimAt(const std::string& args) {
  const int slot = SlotArgument(args);
  if (slot < 0) {
    fprintf(stderr, "input script: aim \"%s\"?\n", args.c_str());
    return;
  }
  const uint32_t r = SlotRecord(slot);
  const int x = int16_t(MemReadWord(r + 110));
  const int y = int16_t(MemReadWord(r + 112));
  printf("pointer %d %d\n", x, y);
  fflush(stdout);
  VirtualPointer.ratonx = input.pointerX = x;
  VirtualPointer.ratony = input.pointerY = y;
}

E2E_STEP(aim, [](int, const std::string& args) { AimAt(args); });

}  // namespace
