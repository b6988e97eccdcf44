// The collision test through the translated game program: one TestObjectCollisionMarked of
// a ship (the Wren, its centre and five probes) among 60 siblings in a planet's frame: 50
// spheres out of reach, 5 near misses, the Octagon station in reach (its hit script run for
// the centre and each probe) and 4 that do not take part. The median time of several runs,
// its share of the 20 ms frame, and the 68000 instructions and dispatches (from the
// counting build).
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "bench_image.h"
#include "game_bench.h"
#include "host/hostcall.h"
#include "machine/body.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

using Start = void (*)();
Start start = bench_zt3::Start680x0;

constexpr uint32_t G = 0x148, kTable = 0xD148;
constexpr int kPlanet = 10, kShip = 20, kStation = 21, kFirst = 30;
uint32_t Record(int slot) { return kTable + 116 + 286u * uint32_t(slot); }

uint32_t Header(const char* name) {
  for (const zt3_sym::Sym& s : zt3_sym::all)
    if (std::string(s.name) == std::string(name) + "Model") return s.addr;
  return 0;
}
int NumberOf(const char* name) {
  const uint32_t table = zt3_sym::DefaultModelTable.addr, h = Header(name);
  for (int n = 0; n < 2048; n += 2)
    if (table + (uint32_t(MemReadWord(table + uint32_t(n))) & 0xFFFF) == h) return n;
  return 0;
}

void Long(uint32_t a, int64_t v) { MemWriteLong(a, int(uint32_t(uint64_t(v)))); }
void Object(int slot, int status, int parent, int model, int64_t radiusA, int64_t radiusB, bool hit, int64_t x, int64_t y,
            int64_t z) {
  const uint32_t r = game_bench::PlaceObject(slot, status, parent, model, radiusA, hit, x, y, z);
  Long(r + 272, radiusB);
  MemWriteWord(r + 276, int(radiusB >> 32));
  MemWriteWord(r + 278, 0xFFFF);  // collisionTimer: no change of frame
}

void Scene() {
  const int64_t at = 100000000;
  Object(kPlanet, 0x1D, 0, 0, 6000000, 6000000, false, 0, 0, 0);
  Object(kShip, 0x4F, kPlanet, NumberOf("Wren"), 1500, 212, true, at, 0, 0);
  Object(kStation, 0x1D & ~0x10, kPlanet, NumberOf("Station"), 14080, 14080, true, at + 20000, 0, 0);
  MemWriteByte(kTable + kStation, 0x0D);
  int slot = kFirst;
  for (int i = 0; i < 50; i++, slot++)  // out of reach: 1,000 km and more
    Object(slot, 0x4F, kPlanet, 0, 300, 300, false, at - 1000000 - 40000 * i, 30000 * (i % 7), -20000 * (i % 5));
  for (int i = 0; i < 5; i++, slot++)  // near: 2,000 to 2,400 away, radius 1,000
    Object(slot, 0x4F, kPlanet, 0, 1000, 1000, false, at, 2000 + 100 * i, 300 * i);
  for (int i = 0; i < 4; i++, slot++)  // no part in the test: status without bit 2, or bit 4
    Object(slot, i % 2 ? 0x0B : 0x1F, kPlanet, 0, 1000, 1000, false, at, -2000, 0);
}

void Test() {
  Regs[8] = Record(kShip);
  Regs[12] = kTable;
  game_bench::Enter(start, zt3_sym::TestObjectCollisionMarked.addr);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  MemWriteLong(G + 14462, kTable);  // objectAreaBase
  MemWriteLong(G + 14466, kTable);  // mainObjectAreaBase
  MemWriteLong(G + 14470, int(zt3_sym::DefaultModelTable.addr));
  MemWriteLong(G + 14446, 994);  // frameGameTicks
  MemWriteByte(G + 538, 1);
  Scene();
  Test();
  printf("result: d0 $%02x, d1 %u, d2 %u (the last near miss's gap), a1 the %s\n", Regs[0] & 0xFF, Regs[1] & 0xFF, Regs[2],
         Regs[9] == Record(kStation) ? "station" : "last near miss");
  game_bench::PrintHead(44);
  const game_bench::Figures f = game_bench::Measure(start, Test, runs, 200);
  game_bench::PrintRow(44, "TestObjectCollisionMarked, 60 siblings", f);
  printf("%-44s %10.4f %10.3f\n", "30 such tests", 30 * f.median * 1e3, 30 * f.median / 0.020 * 100);
  printf("budget: 30 such tests within 10%% of the frame\n");
  return 0;
}
