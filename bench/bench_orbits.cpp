// Module 1's motion of a place's bodies: UpdateAllObjects over 60 body objects (a star, 49
// bodies about it, ten orbiting ports), made by CreateBodyObjects, for a frame at the normal
// step, in which each body steps along its chord (or stays), and for a frame after a jump of
// the clock, in which every body is placed afresh. Each the median time of several runs, its
// share of the 20 ms frame (budgets: the stepped frame under 1%, the placed one under 3%),
// and the 68000 instructions and dispatches (from the counting build).
//   bench_orbits [RUNS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "bench_image.h"
#include "game_bench.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

namespace eq = zt3_sym::equ;
using Start = void (*)();
Start start = bench_zt3::Start680x0;

constexpr uint32_t G = 0x148, kTable = 0xD148, kList = 0x80000;
constexpr int kBodies = 60, kPorts = 10;

void Call(uint32_t addr) { game_bench::Enter(start, addr); }
void W(uint32_t a, uint32_t v) { MemWriteWord(a, int(v)); }

uint64_t gameTime = 0x11D5A0ull << 32 | 0x80000000u;

void UpdateAll() {
  Regs[12] = kTable;
  Regs[2] = uint32_t(gameTime), Regs[3] = uint32_t(gameTime >> 32);
  Call(zt3_sym::UpdateAllObjects.addr);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  Call(zt3_sym::ResetModelAndTextTables.addr);
  Call(zt3_sym::InitModuleTable.addr);
  MemWriteLong(G + eq::mainObjectAreaBase, kTable);
  MemWriteLong(G + eq::objectAreaBase, kTable);
  MemWriteLong(G + eq::frameGameTicks, 994);
  // The list: a star, then bodies about it at growing radii, the last ten ports; periods
  // short enough that every body moves in a frame (a turn in hours to days).
  std::mt19937 rng(60);
  for (uint32_t i = 0; i < 64 * (kBodies + 1); i++) MemWriteByte(kList + i, 0);
  for (int n = 0; n < kBodies; n++) {
    const uint32_t r = kList + 64 * uint32_t(n);
    const bool port = n >= kBodies - kPorts;
    W(r + 0, 0x4000), W(r + 2, n ? 56 : 90);
    MemWriteLong(r + 4, int(rng()));
    W(r + 8, n ? 1 : 0), W(r + 10, n ? (port ? 64 : 20) : 44);
    W(r + 12, uint32_t(n ? (port ? eq::mdlOrbitalStation : eq::mdlRockyPlanet) : eq::mdlStarYellow));
    W(r + 14, 0x4000 + uint32_t(rng() % 0x4000)), W(r + 16, 30 + uint32_t(n % 24));
    W(r + 18, rng() & 0xFFFF), W(r + 20, 0x4000 + uint32_t(rng() % 0x4000)), W(r + 22, uint32_t(n % 4));
    W(r + 30, rng() & 0xFFFF), MemWriteByte(r + 58, n % 4), W(r + 62, rng() & 0xFFFF);
  }
  Regs[12] = kTable;
  Call(zt3_sym::InitObjectSlots.addr);
  Regs[0] = 0, Regs[1] = 0, Regs[2] = 1, Regs[3] = 0, Regs[4] = uint32_t(gameTime), Regs[5] = uint32_t(gameTime >> 32);
  Regs[6] = 0, Regs[7] = 0, Regs[8] = kList, Regs[9] = zt3_sym::ModuleHeader0.addr, Regs[10] = kList;
  Call(zt3_sym::GenerateBodies.addr);
  int made = 0, ports = 0;
  for (int slot = 1; slot <= 114; slot++) {
    const int status = MemReadByte(kTable + uint32_t(slot)) & 0xFF;
    made += status != 0, ports += status == 31;
  }
  std::printf("%d body objects, %d of them ports\n", made, ports);
  // Their ports' doors shutting, so the ramp runs too.
  for (int slot = 1; slot <= 114; slot++)
    if ((MemReadByte(kTable + uint32_t(slot)) & 0xFF) == 31) {
      Regs[12] = kTable, Regs[0] = uint32_t(slot);
      Call(zt3_sym::ObjectAddressToA0.addr);
      MemWriteByte(Regs[8] + eq::PortPermission, 1);
    }
  game_bench::PrintHead(44);
  const game_bench::Figures stepped = game_bench::MeasureRow(start, 44, runs, "a frame of chord steps", [] {
    gameTime += 994;
    UpdateAll();
  });
  const game_bench::Figures placed = game_bench::MeasureRow(start, 44, runs, "a frame of full placements", [] {
    gameTime += 0x12345678ABull;  // past many sides of every orbit
    UpdateAll();
  });
  std::printf("budget: the stepped frame under 1%% (%s), the placed one under 3%% (%s)\n",
              stepped.median / 0.020 * 100 < 1 ? "met" : "MISSED", placed.median / 0.020 * 100 < 3 ? "met" : "MISSED");
  return 0;
}
