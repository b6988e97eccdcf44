// The place map's screens through the translated game program: a map-screen frame over the
// nine densest cells (slot 3: its builds and picks put in the draw tree; then the tree
// drawn: the whole frame), each pass of the map viewer, and a diagram of 61 bodies. Budgets:
// the frame's own builds within 1% of the 20 ms frame and all of it within 20%, the coarse
// pass within 1 ms, the fine within 10 ms.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench_image.h"
#include "game_bench.h"
#include "machine/body.h"
#include "placemap_bench.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

using namespace placemap_bench;
using Start = void (*)();
Start start = bench_zt3::Start680x0;

void Build(uint32_t x, uint32_t y) { placemap_bench::Build(start, x, y); }

// A map-screen frame at the middle of the dense cells, the pick asked for.
void MapFrame(bool drawn) {
  game_bench::Enter(start, zt3_sym::ResetDrawTree.addr);
  MemWriteLong(G + eq::mapX, kFullX << 16 | 0x8000);
  MemWriteLong(G + eq::mapY, kFullY << 16 | 0x8000);
  MemWriteByte(G + eq::mapRefreshFlag, 0xFF);
  MemWriteByte(G + eq::JumpDestinationSet, 0);
  Regs[12] = 0xD148;
  game_bench::Enter(start, zt3_sym::Module2Frame.addr);
  if (drawn) game_bench::Enter(start, zt3_sym::RenderDrawTree.addr);
}

void Pass(uint32_t routine, uint32_t zoom) {
  Regs[0] = 5912, Regs[1] = 5412, Regs[2] = zoom;
  MemWriteWord(G + eq::mapViewZoom, zoom);
  game_bench::Enter(start, routine);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  MemWriteLong(0x30, 0xF0000);
  MemWriteLong(0x34, 0x100000);
  MemWriteLong(0x38, 0xF0000);
  MemWriteLong(G + eq::modelTableBase, zt3_sym::DefaultModelTable.addr);
  MemWriteLong(G + eq::textTableBase, zt3_sym::DefaultTextTable.addr);
  MemWriteLong(G + eq::objectAreaBase, 0xD148);
  // The modules the pick asks (the console's page, the area records, the jump's fuel).
  const uint32_t headers[18] = {zt3_sym::ModuleHeader0.addr,  zt3_sym::ModuleHeader1.addr,  zt3_sym::ModuleHeader2.addr,
                                zt3_sym::ModuleHeader3.addr,  zt3_sym::ModuleHeader4.addr,  zt3_sym::ModuleHeader5.addr,
                                zt3_sym::ModuleHeader6.addr,  zt3_sym::ModuleHeader7.addr,  zt3_sym::ModuleHeader8.addr,
                                zt3_sym::ModuleHeader9.addr,  zt3_sym::ModuleHeader10.addr, zt3_sym::ModuleHeader11.addr,
                                zt3_sym::ModuleHeader12.addr, zt3_sym::ModuleHeader13.addr, zt3_sym::ModuleHeader14.addr,
                                zt3_sym::ModuleHeader15.addr, zt3_sym::ModuleHeader16.addr, zt3_sym::ModuleHeader17.addr};
  for (uint32_t n = 0; n < 18; n++) MemWriteLong(G + eq::ModuleTable + 8 * n, headers[n]);
  // The most places a cell has: its grid points at the top, no factor below 1.
  RaiseFullCells();
  MemWriteByte(G + eq::MapScreenMode, 0xFF);
  MemWriteWord(G + eq::mapOptions, 0x0069);
  MemWriteLong(G + eq::mapViewDistance, 140000);
  MemWriteWord(G + eq::JumpRange, 1000);
  MemWriteLong(G + eq::playerMapPosition, kFullX << 16 | 0x8000);
  MemWriteLong(G + eq::playerMapPosition + 4, kFullY << 16 | 0x8000);
  constexpr int kWidth = 40;
  game_bench::PrintHead(kWidth);
  const game_bench::Figures builds = game_bench::Measure(start, [] {
        MemWriteWord(G + eq::mapOptions, 0x0069);
        for (uint32_t dy = 0; dy < 3; dy++)
          for (uint32_t dx = 0; dx < 3; dx++) Build(kFullX - 1 + dx, kFullY - 1 + dy);
      }, runs, 200);
  game_bench::PrintRow(kWidth, "nine builds, 62 places each (own work)", builds);
  const game_bench::Figures slot = game_bench::Measure(start, [] { MapFrame(false); }, runs, 50);
  game_bench::PrintRow(kWidth, "slot 3: the frame put in the tree", slot);
  const game_bench::Figures whole = game_bench::Measure(start, [] { MapFrame(true); }, runs, 20);
  game_bench::PrintRow(kWidth, "the whole frame, the tree drawn", whole);
  // The viewer's passes at zoom 1 over the core.
  const game_bench::Figures coarse = game_bench::Measure(start, [] { Pass(zt3_sym::DrawPlaceMapCoarse.addr, 1); }, runs, 50);
  game_bench::PrintRow(kWidth, "viewer: the coarse pass", coarse);
  const game_bench::Figures medium = game_bench::Measure(start, [] { Pass(zt3_sym::DrawPlaceMapMedium.addr, 1); }, runs, 20);
  game_bench::PrintRow(kWidth, "viewer: the medium pass", medium);
  const game_bench::Figures fine = game_bench::Measure(start, [] { Pass(zt3_sym::DrawPlaceMapFine.addr, 1); }, runs, 5);
  game_bench::PrintRow(kWidth, "viewer: the fine pass", fine);
  game_bench::MeasureRow(start, kWidth, runs, "viewer: the overlay at zoom 10", [] {
    MemWriteWord(G + eq::mapViewZoom, 10);
    game_bench::Enter(start, zt3_sym::DrawPlaceMapOverlay.addr);
  });
  // A diagram of 61 bodies: a star, 15 worlds, three moons each.
  const uint32_t list = G + 17348;
  auto body = [&](int j, int parent, int cls) {
    const uint32_t r = list + 64 * uint32_t(j);
    for (uint32_t i = 0; i < 64; i++) MemWriteByte(r + i, 0);
    MemWriteLong(r, 0x40000040);
    MemWriteWord(r + 8, parent);
    MemWriteWord(r + 10, cls);
  };
  body(0, 0, 44);
  int j = 1;
  for (int planet = 0; planet < 15; planet++) {
    const int p = j;
    body(j++, 1, 20);
    for (int m = 0; m < 3; m++) body(j++, p + 1, 6);
  }
  MemWriteLong(list + 64 * 61, 0);
  game_bench::MeasureRow(start, kWidth, runs, "the body diagram, 61 bodies",
                         [] { game_bench::Enter(start, zt3_sym::DrawBodyDiagram.addr); });
  const double own = builds.median / 0.020 * 100, all = whole.median / 0.020 * 100;
  printf("budget: the frame's own builds within 1%% of the frame: %.3f%% (%s)\n", own, own <= 1 ? "met" : "NOT met");
  printf("budget: the whole frame within 20%%: %.3f%% (%s)\n", all, all <= 20 ? "met" : "NOT met");
  printf("budget: the coarse pass within 1 ms: %.3f ms (%s)\n", coarse.median * 1e3, coarse.median <= 0.001 ? "met" : "NOT met");
  printf("budget: the fine pass within 10 ms: %.3f ms (%s)\n", fine.median * 1e3, fine.median <= 0.010 ? "met" : "NOT met");
  return 0;
}
