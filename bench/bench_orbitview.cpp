// The orbit view through the translated game program, for the survey's largest place (the most
// records of body_survey's seeds), made the live place after the docked start: each opening
// (the place view generated from module 2's destination, the live view copied from the live
// table), a view frame (module 5's frame and overlay: keys, camera, the scene, the rings and
// markers, the clock line and the names), the same frame with the aids hidden, the scene
// alone (RenderAllObjects from the view's camera), and the whole frame with the draw tree
// drawn by the real host's spans. Printed: the median of several runs, its share of the 20 ms
// frame, the 68000 instructions and dispatches, and module 5's own work beyond the renders
// (the frame with the aids hidden less the scene alone).
//   bench_orbitview [RUNS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "bench_image.h"
#include "game_bench.h"
#include "host/hostcall.h"
#include "machine/body.h"
#include "ship_bench.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

namespace eq = zt3_sym::equ;
using ship_bench::G, ship_bench::kTable, ship_bench::Call, ship_bench::start;
constexpr uint32_t kList = 0x80000, kName = 0x7F000;

void StandIn() { Call_ServiceNotWritten(); }
uint32_t clockLow = 0x80000000u;

struct Place {
  uint32_t s0, s1;
  int stars, development, records;
};

int Records() {
  int n = 0;
  while (n < 61 && MemReadLong(kList + 64 * uint32_t(n))) n++;
  return n;
}

// The largest of body_survey's seeds, 1,000 a row.
Place Largest() {
  Place best{0, 0, 0, 0, -1};
  for (int stars = 0; stars <= 7; stars++)
    for (int development : {0, 16, 120, 255}) {
      std::mt19937 rng(uint32_t(1000 + stars * 7 + development));
      for (int i = 0; i < 1000; i++) {
        Place p{uint32_t(rng()) | 1, uint32_t(rng()), stars, development, 0};
        Regs[0] = p.s0, Regs[1] = p.s1, Regs[2] = 0, Regs[3] = uint32_t(stars), Regs[6] = 0;
        Regs[7] = uint32_t(development), Regs[8] = kList, Regs[9] = zt3_sym::ModuleHeader0.addr, Regs[10] = kName;
        Call(zt3_sym::GenerateBodies.addr);
        p.records = Records();
        if (p.records >= best.records) best = p;  // the last of the most, as the survey sorts them
      }
    }
  return best;
}

void Slot(int k) {
  Regs[9] = zt3_sym::ModuleHeader5.addr;
  Call(zt3_sym::ModuleHeader5.addr + 4 + 4 * uint32_t(k));
}
void NextFrame() {
  ship_bench::NextFrame(clockLow);
  Call(zt3_sym::ResetDrawTree.addr);
}
void DrawTree() {
  Regs[9] = G + eq::pendingPalettes;
  Call(zt3_sym::CommitExtPalette.addr);
  Call(zt3_sym::RenderDrawTree.addr);
}
// A frame of the open view: no key, the clock as it stands, the camera a little turned.
uint32_t turn = 0;
void ViewFrame() {
  NextFrame();
  MemWriteByte(G + eq::keyQueueState, 0), MemWriteByte(G + eq::heldKey, 0);
  MemWriteWord(G + eq::mouseMotion, 256 + (turn++ & 15)), MemWriteWord(G + eq::mouseMotion + 2, 200);
  Slot(3);
  Slot(4);
}
void SceneAlone() {
  NextFrame();
  Regs[11] = G + eq::orbitViewCamera;
  Regs[12] = G + eq::viewWorldArea;
  game_bench::Enter(start, zt3_sym::RenderAllObjects.addr);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  ship_bench::StartAtStation(Call, StandIn, clockLow);
  for (int i = 0; i < 7; i++) MemWriteByte(kName + uint32_t(i), "Survey"[i]);
  const Place big = Largest();
  // The largest place made the live one (the player's ship kept in its slot), and module 2's
  // destination.
  const uint32_t player = uint32_t(MemReadLong(G + eq::playerObject));
  const int playerSlot = MemReadByte(player + 93) & 0xFF;
  for (int s = 1; s <= 114; s++)
    if (s != playerSlot) MemWriteByte(kTable + uint32_t(s), 0);
  Regs[0] = big.s0, Regs[1] = big.s1, Regs[2] = 0, Regs[3] = uint32_t(big.stars), Regs[6] = 0;
  Regs[7] = uint32_t(big.development), Regs[8] = kList, Regs[9] = zt3_sym::ModuleHeader0.addr, Regs[10] = kName;
  Call(zt3_sym::GenerateBodies.addr);
  Regs[2] = 1, Regs[4] = clockLow, Regs[5] = 0x11d5a0, Regs[8] = kList, Regs[9] = zt3_sym::ModuleHeader0.addr;
  Call(zt3_sym::GenerateBodies.addr);
  MemWriteByte(player + 68, 114);
  MemWriteLong(G + eq::destinationSeed, int(big.s0)), MemWriteLong(G + eq::destinationSeed + 4, int(big.s1));
  MemWriteByte(G + eq::destinationAreaByte, big.development), MemWriteByte(G + eq::destinationWord, big.stars);
  for (int i = 0; i < 7; i++) MemWriteByte(G + eq::destinationName + uint32_t(i), "Survey"[i]);
  MemWriteByte(G + eq::savedOrbitFocus, 114);
  MemWriteWord(G + eq::savedOrbitViewZoom, 0x7FFF), MemWriteWord(G + eq::savedOrbitViewZoom + 2, 44);
  int objects = 0;
  for (int s = 1; s <= 114; s++) objects += MemReadByte(kTable + uint32_t(s)) != 0;
  std::printf("the largest place: %d records (%d stars, development %d), %d objects in the live table\n", big.records,
              big.stars, big.development, objects);

  game_bench::PrintHead(52);
  auto row = [&](const char* name, const std::function<void()>& run) {
    return game_bench::MeasureRow(start, 52, runs, name, run);
  };
  const game_bench::Figures place = row("opening the place view (slot 7)", [] {
    NextFrame();
    Slot(7);
  });
  const game_bench::Figures live = row("opening the live view (slot 1)", [] {
    NextFrame();
    Slot(1);
  });
  MemWriteWord(G + eq::orbitViewZoom, 0x7FFF), MemWriteWord(G + eq::orbitViewZoom + 2, 44);
  MemWriteByte(G + eq::orbitViewFlags, 0x10);
  int drawn = 0;
  for (int s = 1; s <= 114; s++) drawn += (MemReadByte(G + eq::viewWorldArea + uint32_t(s)) & 8) != 0;
  std::printf("  %d drawn objects in the view\n", drawn);
  const game_bench::Figures frame = row("a view frame: rings, markers, names", ViewFrame);
  MemWriteByte(G + eq::orbitViewFlags, 0x16);
  const game_bench::Figures bare = row("a view frame, the aids hidden", ViewFrame);
  MemWriteByte(G + eq::orbitViewFlags, 0x10);
  const game_bench::Figures scene = row("the scene alone (RenderAllObjects)", SceneAlone);
  const double own = bare.median - scene.median;
  std::printf("%-52s %10.4f %10.3f %14lld\n", "module 5's own work beyond the renders", own * 1e3, own / 0.020 * 100,
              (long long)bare.instructions - (long long)scene.instructions);
  std::printf("%-52s %10.4f %10.3f %14lld\n", "the aids (rings, markers, labels, their models)",
              (frame.median - bare.median) * 1e3, (frame.median - bare.median) / 0.020 * 100,
              (long long)frame.instructions - (long long)bare.instructions);
  const game_bench::Figures whole = row("the whole frame (the tree drawn)", [] {
    ViewFrame();
    DrawTree();
  });
  std::printf("budget: module 5's own work within 3%% of the frame (%s), the whole frame within 25%% (%s), each opening "
              "within a frame (%s, %s)\n",
              own / 0.020 * 100 <= 3 ? "met" : "MISSED", whole.median / 0.020 * 100 <= 25 ? "met" : "MISSED",
              place.median <= 0.020 ? "met" : "MISSED", live.median <= 0.020 ? "met" : "MISSED");
  return 0;
}
