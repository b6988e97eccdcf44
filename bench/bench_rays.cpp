// The ray test through the translated game program: one TraceRayFromObject of a ship among 114
// live objects (20 that can be hit: the Octagon station, two Wrens, a Rock and the rubble field
// with hit data, 15 spheres; the rest drawn but out of the test), one FireObjectWeapon at the
// station end to end (the ray, the charge, the hit and its spark), and the model preview's
// ray-cast view of the station (53,760 rays). The median time of several runs, its share of
// the 20 ms frame, and the 68000 instructions and dispatches (from the counting build).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "bench_image.h"
#include "game_bench.h"
#include "host/hostcall.h"
#include "machine/body.h"
#include "ray_view.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

using Start = void (*)();
Start start = bench_zt3::Start680x0;

constexpr uint32_t G = 0x148, kTable = 0xD148;
constexpr int kPlanet = 10, kShip = 20, kStation = 21;
uint32_t Record(int slot) { return kTable + 116 + 286u * uint32_t(slot); }

int NumberOf(const char* name) {
  uint32_t h = 0;
  for (const zt3_sym::Sym& s : zt3_sym::all)
    if (std::string(s.name) == std::string(name) + "Model") h = s.addr;
  return rayview::NumberOf(h);
}

void Long(uint32_t a, int64_t v) { MemWriteLong(a, int(uint32_t(uint64_t(v)))); }
void Object(int slot, int status, int parent, int model, int64_t radius, bool hit, int64_t x, int64_t y, int64_t z) {
  const uint32_t r = game_bench::PlaceObject(slot, status, parent, model, radius, hit, x, y, z);
  MemWriteWord(r + 184, 60000);  // hullStrength
}

void Scene() {
  for (int s = 0; s < 115; s++) MemWriteByte(kTable + uint32_t(s), 0);
  Object(kPlanet, 0x1D, 0, 0, 6000000, false, 0, 0, 0);
  MemWriteByte(kTable + kPlanet, 0x19);  // a body out of the test
  Object(kShip, 0x4F, kPlanet, NumberOf("Wren"), 1500, true, 0, 0, 100000000);
  MemWriteByte(Record(kShip) + 168, 0x08);  // a pulse laser forward
  Long(Record(kShip) + 242, 0x40000000);    // fuel
  Object(kStation, 0x0D, kPlanet, NumberOf("Station"), 28000, true, 0, 0, 100000000 + 60000);
  int slot = 30;
  // The other hit data in reach of the ray's box, beside it.
  Object(slot++, 0x4F, kPlanet, NumberOf("Wren"), 1500, true, 3000, 1000, 100000000 + 20000);
  Object(slot++, 0x4F, kPlanet, NumberOf("Wren"), 1500, true, -4000, 0, 100000000 + 40000);
  Object(slot++, 0x0D, kPlanet, NumberOf("Rock"), 1200, true, 0, 5000, 100000000 + 30000);
  Object(slot++, 0x0D, kPlanet, NumberOf("Rubble"), 7680, true, 0, -30000, 100000000 + 50000);
  // 15 spheres: 5 in the box but off the line, 10 far away.
  for (int i = 0; i < 5; i++) Object(slot++, 0x4F, kPlanet, 0, 1500, false, 20000 + 3000 * i, 0, 100000000 + 10000 * i);
  for (int i = 0; i < 10; i++) Object(slot++, 0x4F, kPlanet, 0, 1500, false, 5000000 + 100000 * i, 0, 0);
  // 94 more that take no part (drawn, not hit): status without bit 2.
  while (slot < 115 && slot - 30 < 4 + 15 + 94) {
    if (slot != kShip && slot != kStation) Object(slot, 0x0B, kPlanet, 0, 1500, false, 0, 0, 100000000 + 1000 * slot);
    slot++;
  }
  for (int s = 1; s < 30; s++)
    if (s != kPlanet && s != kShip && s != kStation && !MemReadByte(kTable + uint32_t(s)))
      Object(s, 0x0B, kPlanet, 0, 1500, false, 0, 0, 100000000 + 1000 * s);
}

int Live() {
  int n = 0;
  for (int s = 1; s < 115; s++) n += MemReadByte(kTable + uint32_t(s)) != 0;
  return n;
}
int Candidates() {
  int n = 0;
  for (int s = 1; s < 115; s++) n += (MemReadByte(kTable + uint32_t(s)) & 4) != 0;
  return n;
}

void Trace() {
  Regs[8] = Record(kShip);
  Regs[12] = kTable;
  Regs[0] = Regs[1] = Regs[2] = 0;
  Regs[3] = 0, Regs[4] = 0, Regs[5] = 32767;
  Regs[6] = kShip;
  Regs[7] = 0x7FFFFF;
  Regs[11] = 0;
  Regs[10] = 0x1A80;
  game_bench::Enter(start, zt3_sym::TraceRayFromObject.addr);
}

void Fire() {
  const uint32_t r = Record(kShip);
  MemWriteWord(r + 188, 0);  // the refire time
  MemWriteWord(r + 190, 0);  // the heat
  Long(r + 242, 0x40000000);
  MemWriteWord(Record(kStation) + 184, 60000);
  Regs[8] = r;
  Regs[12] = kTable;
  Regs[0] = 0;
  game_bench::Enter(start, zt3_sym::FireObjectWeapon.addr);
  for (int s = 1; s < 115; s++)  // the spark goes again, so that every shot makes one
    if (MemReadByte(kTable + uint32_t(s)) == 41) MemWriteByte(kTable + uint32_t(s), 0);
}

void Call(uint32_t addr) { game_bench::Enter(start, addr); }

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  MemWriteLong(G + 14462, kTable);
  MemWriteLong(G + 14466, kTable);
  MemWriteLong(G + 14470, int(zt3_sym::DefaultModelTable.addr));
  MemWriteLong(G + 14446, 994);  // frameGameTicks
  MemWriteLong(G + 14482, 994);  // gameTicksPerVbl
  MemWriteByte(G + 538, 1);
  MemWriteByte(G + 670, 99);  // the player is not the shooter
  Scene();
  Trace();
  printf("scene: %d live objects, %d that can be hit; the ray: d0 $%02x, slot %u at %u\n", Live(), Candidates(),
         Regs[0] & 0xFF, Regs[1] & 0xFF, Regs[2]);
  game_bench::PrintHead(52);
  const game_bench::Figures t = game_bench::Measure(start, Trace, runs, 200);
  game_bench::PrintRow(52, "TraceRayFromObject, 114 live objects, 20 candidates", t);
  const game_bench::Figures f = game_bench::Measure(start, Fire, runs, 100);
  game_bench::PrintRow(52, "FireObjectWeapon at the station, end to end", f);
  printf("%-52s %10.4f %10.3f\n", "8 rays a frame", 8 * t.median * 1e3, 8 * t.median / 0.020 * 100);
  // The preview's ray-cast view: rays a second.
  rayview::Scene s;
  const int number = NumberOf("Station");
  int rays = 0;
  const auto t0 = std::chrono::steady_clock::now();
  const rayview::Counts c = rayview::Draw(number, s, Call, 0xF0000);
  const double sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  rays = c.rays;
  start = bench_zt3_count::Start680x0;
  m68k_icount = m68k_dcount = 0;
  rayview::Draw(number, s, Call, 0xF0000);
  start = bench_zt3::Start680x0;
  printf("%-52s %10.0f rays a second, %llu instructions and %llu dispatches a ray\n", "the preview's view of the station",
         rays / sec, (unsigned long long)(m68k_icount / uint64_t(rays)), (unsigned long long)(m68k_dcount / uint64_t(rays)));
  printf("budget: 8 rays a frame (shots and obstacle checks) within 5%% of the frame\n");
  return 0;
}
