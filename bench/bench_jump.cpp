// The jump module: a jump start that arrives at the largest place of the body survey's seeds
// (the fuel taken, the table emptied, message 1, 19 and 2 to the real modules, both body
// calls), and one fuel check. Each the median of several runs, its share of the 20 ms frame
// (budgets: the jump start within 25%: it happens once, and the frame it falls in may run
// long; the fuel check within 0.1%), and the 68000 instructions and dispatches.
//   bench_jump [RUNS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench_image.h"
#include "game_bench.h"
#include "survey_places.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

namespace eq = zt3_sym::equ;
using Start = void (*)();
Start start = bench_zt3::Start680x0;

constexpr uint32_t G = survey::kG, kTable = survey::kTable;
constexpr int kShipSlot = 1;

void Call(uint32_t addr) { game_bench::Enter(start, addr); }

using survey::Place;

// The game as a jump finds it: the ship free and far out, the place's destination picked.
void SetUpJump(const Place& p, uint32_t ship) {
  game_bench::PlaceObject(kShipSlot, 0x4F, 0, eq::mdlTern, 1000, false, 0, 0, 0);
  MemWriteByte(ship + eq::driveClass, 4);
  MemWriteByte(G + eq::ShipStateByte, 0);
  MemWriteLong(G + eq::NearestObjectDistance, -1);
  MemWriteByte(G + eq::JumpDestinationSet, 0x80);
  MemWriteLong(G + eq::JumpDistance, 3000);
  MemWriteLong(G + eq::destinationPlaceId, 0xA0000040);
  MemWriteLong(G + eq::destinationSeed, int(p.s0));
  MemWriteLong(G + eq::destinationSeed + 4, int(p.s1));
  MemWriteWord(G + eq::destinationWord, p.stars << 8);
  MemWriteByte(G + eq::destinationAreaByte, p.development);
  MemWriteWord(G + eq::HeldItemCounts + 2 * 19, 100);
  MemWriteWord(G + eq::HoldUsed, 100);
  MemWriteLong(G + eq::randomState, 0x1234ABCD);  // a normal jump
  MemWriteLong(G + eq::randomState + 4, 0x0F0F0F0F);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  survey::SetUpGame(start);
  const uint32_t ship = kTable + 116 + 286 * kShipSlot;
  MemWriteByte(G + eq::playerSlot, kShipSlot);
  MemWriteLong(G + eq::playerObject, int(ship));
  const Place largest = survey::Places(start).back();
  std::printf("the jump arrives at the survey's largest place: %d records (stars %d, development %d)\n",
              largest.records, largest.stars, largest.development);
  game_bench::PrintHead(40);
  const game_bench::Figures jump = game_bench::MeasureRow(start, 40, runs, "a jump start and its arrival", [&] {
    SetUpJump(largest, ship);
    Regs[11] = zt3_sym::ModuleHeader16.addr;
    Call(zt3_sym::Module16Slot1.addr);
  });
  SetUpJump(largest, ship);
  const game_bench::Figures fuel = game_bench::MeasureRow(start, 40, runs, "a fuel check (function 1)", [&] {
    Regs[0] = 1, Regs[1] = 3000, Regs[8] = ship, Regs[11] = zt3_sym::ModuleHeader16.addr;
    Call(zt3_sym::Module16Main.addr);
  });
  if (MemReadByte(G + eq::ShipStateByte) != 0 || Regs[0] != 1) std::printf("the fuel check refused\n");
  std::printf("budgets: the jump start within 25%% of the frame (%s), the fuel check within 0.1%% (%s)\n",
              jump.median / 0.020 < 0.25 ? "met" : "NOT MET", fuel.median / 0.020 < 0.001 ? "met" : "NOT MET");
  return 0;
}
