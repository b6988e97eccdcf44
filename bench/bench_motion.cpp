// Motion through the translated game program: a frame's steering step for 30 ships of the
// kind the NPC module drives (steering towards a target's station, the limits, the turn
// terms, the rotation, the limited thrust and the parent's pull), and UpdateGravityFrame for
// a ship among 20 bodies. For each the median time of several runs, its share of the 20 ms
// frame, and the 68000 instructions and dispatches (from the counting build).
#include <algorithm>
#include <cmath>
#include <cstdio>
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

constexpr uint32_t G = 0x148, kTable = 0xD148, kModelTable = 0x80000;
constexpr int kShips = 30, kFirstShip = 40, kBody = 10, kBodies = 20, kFirstBody = 60, kTraveller = 90;
uint32_t Record(int slot) { return kTable + 116 + 286u * uint32_t(slot); }

void Call(uint32_t addr, uint32_t a0, uint32_t a1 = 0, uint32_t d5 = 0, uint32_t d6 = 0, uint32_t d7 = 0) {
  Regs[5] = d5;
  Regs[6] = d6;
  Regs[7] = d7;
  Regs[8] = a0;
  Regs[9] = a1;
  Regs[12] = kTable;
  game_bench::Enter(start, addr);
}

void Long(uint32_t a, int64_t v) { MemWriteLong(a, int(uint32_t(uint64_t(v)))); }
void Position(uint32_t r, int64_t x, int64_t y, int64_t z) {
  const int64_t c[3] = {x, y, z};
  for (uint32_t i = 0; i < 3; i++) {
    Long(r + 44 + 4 * i, c[i]);
    Long(r + 56 + 4 * i, c[i] >> 32);
  }
}
void Object(int slot, int status, int parent) {
  const uint32_t r = Record(slot);
  for (uint32_t i = 0; i < 286; i++) MemWriteByte(r + i, 0);
  MemWriteByte(kTable + uint32_t(slot), status);
  const double a = slot * 0.7, b = slot * 1.3;  // a turned orientation of unit columns
  const double m[9] = {std::cos(a), -std::sin(a) * std::cos(b), std::sin(a) * std::sin(b),
                       std::sin(a), std::cos(a) * std::cos(b), -std::cos(a) * std::sin(b),
                       0,           std::sin(b),               std::cos(b)};
  for (uint32_t i = 0; i < 9; i++) MemWriteWord(r + 2 * i, int(std::lround(m[i] * 32513)));
  MemWriteByte(r + 18, 60);
  MemWriteByte(r + 68, parent);
  MemWriteByte(r + 93, slot);
  MemWriteByte(r + 94, 3);
}

void NextFrame() {
  const int f = MemReadByte(G + 538) & 0xFF;
  MemWriteByte(G + 538, f % 250 + 1);
}

// A body with a mass, and 30 ships in its frame: each steers to a station 2 km off the ship
// after it (targets 1 to 100 km away, moving), with the limits of a mid-sized ship.
void Ships() {
  Object(kBody, 0x1D, 0);
  MemWriteWord(Record(kBody) + 122, 20000);  // massMantissa
  MemWriteWord(Record(kBody) + 124, 30);     // massExponent
  for (int i = 0; i < kShips; i++) {
    const int slot = kFirstShip + i;
    Object(slot, 0x4F, kBody);
    const uint32_t r = Record(slot);
    const int64_t d = 1000000 + 3300000 * int64_t(i);
    Position(r, d * 3 + 70000000, -d, d * 2);
    for (uint32_t k = 0; k < 3; k++) Long(r + 98 + 4 * k, (i * 37 + 11 * int(k)) % 200 - 100);
    const int words[6] = {4000, -4000, 4000, -4000, 4000, -4000};
    for (uint32_t k = 0; k < 6; k++) MemWriteWord(r + 146 + 2 * k, words[k]);
    MemWriteWord(r + 214, 0);
    MemWriteWord(r + 216, 2);  // targetOffset: 2048 above
    MemWriteWord(r + 218, 0);
    MemWriteByte(r + 210, kFirstShip + (i + 1) % kShips);  // aiTargetSlot
    MemWriteWord(r + 228, 0);
  }
}
// Run after run the ships go on steering from where they are (nothing moves them).
void SteerShips() {
  NextFrame();
  for (int i = 0; i < kShips; i++) {
    const uint32_t ship = Record(kFirstShip + i), target = Record(MemReadByte(ship + 210) & 0xFF);
    Call(zt3_sym::RelativeDirectionToObjectB.addr, ship, target, 0, 0, uint32_t(i % 3));
    Call(zt3_sym::ClampToObjectRange.addr, ship);
    Call(zt3_sym::TurnTermsFromDirection.addr, ship);
    Call(zt3_sym::ApplyObjectRotations.addr, ship, 0, 1, 994, 994);
    Call(zt3_sym::ApplyLimitedThrustToVelocity.addr, ship, 0, 0, 0, 994);
    Call(zt3_sym::ApplyParentGravity.addr, ship, 0, 0, 0, 994);
  }
}

// A star with 19 planets, and a ship in the star's frame between them: the parent, and 19
// siblings measured, nothing close enough to move to.
void Bodies() {
  Object(kFirstBody, 0x1D, 0);
  MemWriteWord(Record(kFirstBody) + 176, 30);
  for (int i = 1; i < kBodies; i++) {
    Object(kFirstBody + i, 0x1D, kFirstBody);
    const int64_t d = int64_t(1) << (34 + i % 8);
    Position(Record(kFirstBody + i), d * ((i & 1) ? 1 : -1), d / 3 * ((i & 2) ? 1 : -1), d / 5);
    MemWriteWord(Record(kFirstBody + i) + 176, 10);
  }
  Object(kTraveller, 0x4F, kFirstBody);
  Position(Record(kTraveller), int64_t(1) << 30, 0, int64_t(1) << 29);
}
void GravityFrame() {
  NextFrame();
  Call(zt3_sym::UpdateGravityFrame.addr, Record(kTraveller));
}

struct Workload {
  const char* name;
  std::function<void()> prepare, run;
};

const Workload kWorkloads[] = {
    {"steering step, 30 ships", Ships, SteerShips},
    {"UpdateGravityFrame among 20 bodies", Bodies, GravityFrame},
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  MemWriteLong(G + 14462, kTable);  // objectAreaBase
  MemWriteLong(G + 14466, kTable);  // mainObjectAreaBase
  MemWriteLong(G + 14470, kModelTable);
  MemWriteByte(G + 538, 1);
  printf("%-38s %10s %10s %14s %12s\n", "workload", "median ms", "% frame", "68000 instr", "dispatches");
  for (const Workload& w : kWorkloads) {
    w.prepare();
    const game_bench::Figures f = game_bench::Measure(start, w.run, runs, 100);
    const double median = f.median;
    const uint64_t instr = f.instructions, disp = f.dispatches;
    printf("%-38s %10.4f %10.3f %14llu %12llu\n", w.name, median * 1e3, median / 0.020 * 100,
           (unsigned long long)instr, (unsigned long long)disp);
  }
  printf("budget: the 30 ships within 5%% of the frame\n");
  return 0;
}
