// A flight frame of the ship module through the translated game program, in a fixed scene:
// the start place (a gas giant, its station and moon), the player's ship flying away from
// the station, and 20 ships about it. Printed: module 3's own work of a frame (its update in
// slot 5 and its frame in slot 3 with the keys and the camera, without the collision test and
// with every object's render skipped), the collision test of the ship, and the whole frame
// headless (the kernel's frame with the render, the draw tree drawn by the real host's
// spans): the median time of several runs, its share of the 20 ms frame, and the 68000
// instructions and dispatches.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bench_image.h"
#include "game_bench.h"
#include "host/hostcall.h"
#include "machine/body.h"
#include "zt3_symbols.h"
#include "ship_bench.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

namespace eq = zt3_sym::equ;

using ship_bench::G, ship_bench::kTable, ship_bench::Call, ship_bench::start;
constexpr int kShips = 20, kFirstShip = 60;
uint32_t Record(int slot) { return kTable + 116 + 286u * uint32_t(slot); }


uint32_t clockLow = 0x80000000u;

void Scene() {
  using namespace zt3_sym;
  ship_bench::StartAtStation(Call, Call_ServiceNotWritten, clockLow);  // every service is written
  // Flying: away from the berth, the throttle on.
  const uint32_t ship = uint32_t(MemReadLong(G + eq::playerObject));
  MemWriteByte(G + eq::ShipStateByte, 0);
  MemWriteLong(G + eq::ThrottleSetting, 3000);
  MemWriteByte(kTable + uint32_t(MemReadByte(G + eq::playerSlot)), 0x4F);
  // Twenty ships about it, in the same frame, 30,000 to 400,000 away.
  for (int i = 0; i < kShips; i++) {
    const uint32_t r = Record(kFirstShip + i);
    for (uint32_t k = 0; k < 286; k++) MemWriteByte(r + k, MemReadByte(ship + k));
    MemWriteByte(r + 93, kFirstShip + i);
    MemWriteByte(r + 94, 11);
    MemWriteByte(r + 236, 0);
    const int64_t d = 30000 + 19000 * int64_t(i);
    const int64_t p[3] = {(i % 3 - 1) * d / 2, (i % 5 - 2) * d / 4, d};
    for (uint32_t k = 0; k < 3; k++) {
      const int64_t v = int64_t(int32_t(MemReadLong(ship + 44 + 4 * k))) + p[k];
      MemWriteLong(r + 44 + 4 * k, int(uint32_t(uint64_t(v))));
      MemWriteLong(r + 56 + 4 * k, int(uint32_t(uint64_t(v) >> 32)));
    }
    MemWriteByte(kTable + uint32_t(kFirstShip + i), 0x4F);
  }
}

// The clock moves on by a vertical blank's ticks a frame.
void NextFrame() { ship_bench::NextFrame(clockLow); }

void SkipRenders(bool skip) {
  for (int slot = 1; slot <= 114; slot++)
    if (MemReadByte(kTable + uint32_t(slot))) MemWriteByte(Record(slot) + 97, skip ? 1 : 0);
}

// Module 3's own frame: slot 5 of the ship and slot 3, every render skipped.
void OwnFrame() {
  NextFrame();
  SkipRenders(true);
  Call(zt3_sym::ResetDrawTree.addr);
  Regs[8] = uint32_t(MemReadLong(G + eq::playerObject));
  Regs[2] = clockLow;
  Regs[3] = 0x11d5a0;
  Call(zt3_sym::ShipControlSlot5.addr);
  Call(zt3_sym::ShipControlTick.addr);
}

void Collision() {
  Regs[8] = uint32_t(MemReadLong(G + eq::playerObject));
  Call(zt3_sym::TestObjectCollisionMarked.addr);
}

// The kernel's 3-D frame: the objects' updates, the modules' frames, the tree drawn.
void WholeFrame() {
  NextFrame();
  SkipRenders(false);
  Call(zt3_sym::ResetDrawTree.addr);
  Regs[2] = clockLow;
  Regs[3] = 0x11d5a0;
  Call(zt3_sym::UpdateAllObjects.addr);
  Call(zt3_sym::TickModuleClocks.addr);
  Regs[9] = G + eq::pendingPalettes;
  Call(zt3_sym::CommitExtPalette.addr);
  Call(zt3_sym::FillViewAreaBlue.addr);
  Call(zt3_sym::RenderDrawTree.addr);
}

// The cockpit overlay over that scene: a target (the first ship) with its squares and
// distance, both read-outs on, and 30 objects on the screen named.
void OverlaySetUp() {
  const uint32_t ship = uint32_t(MemReadLong(G + eq::playerObject));
  for (int i = 0; i < 30; i++) {
    const int slot = kFirstShip + i;
    const uint32_t r = Record(slot);
    if (i >= kShips) {
      for (uint32_t b = 0; b < 286; b++) MemWriteByte(r + b, 0);
      MemWriteByte(r + 93, slot);
      MemWriteWord(r + 90, 32);
      MemWriteByte(r + 94, 9);
    }
    MemWriteByte(kTable + uint32_t(slot), 0x4F);
    MemWriteByte(r + 96, 0);
    MemWriteByte(r + 95, 10);
    MemWriteWord(r + 110, uint32_t(20 + 9 * i));
    MemWriteWord(r + 112, uint32_t(20 + 4 * i));
    const char name[] = "Kestrel Mk II";
    for (uint32_t c = 0; c < sizeof name; c++) MemWriteByte(r + 246 + c, uint8_t(name[c]));
  }
  MemWriteByte(G + eq::TargetSlot, kFirstShip);
  MemWriteByte(G + eq::ViewDirection, 0);
  MemWriteByte(G + eq::TargetSquaresOption, 1);
  MemWriteByte(G + eq::TargetSquaresAllOption, 1);
  MemWriteLong(ship + 158, (1u << 6) | (1u << 8));
  MemWriteByte(ship + 168, 1);
}
void Overlay() {
  const uint32_t r = Record(kFirstShip);
  MemWriteWord(r + 110, 200);
  MemWriteWord(r + 112, 60);
  MemWriteByte(G + eq::PanelFlags, 0x54);
  MemWriteWord(G + eq::BracketColour, 0);
  Call(zt3_sym::DrawCockpitOverlay.addr);
}
void StatusIcons() {
  MemWriteByte(G + eq::ModuleTable + 24 + 6, 0xFF);
  Call(zt3_sym::DrawShipStatusIcons.addr);
}
void EquipmentPanel() {
  const uint32_t ship = uint32_t(MemReadLong(G + eq::playerObject));
  for (uint32_t m = 0; m < 8; m++) MemWriteByte(ship + 172 + m, m % 6 + 1);
  MemWriteByte(G + eq::PanelFlags, 0x08);  // redrawn: no zones added
  MemWriteByte(G + eq::SelectedMount, 2);
  Call(zt3_sym::ShowEquipmentPanel.addr);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  Scene();
  game_bench::PrintHead(46);
  auto row = [&](const char* name, const std::function<void()>& run) {
    return game_bench::MeasureRow(start, 46, runs, name, run);
  };
  row("module 3's own frame (no collision, no render)", OwnFrame);
  row("the ship's collision test, 20 ships near", Collision);
  const game_bench::Figures whole = row("a whole flight frame, drawn", WholeFrame);
  printf("headless frame rate: %.0f frames a second\n", 1.0 / whole.median);
  OverlaySetUp();
  row("the overlay: a target, both read-outs, 30 names", Overlay);
  row("the status icon row, once", StatusIcons);
  row("the equipment panel, once (a redraw)", EquipmentPanel);
  printf("budget: module 3's own frame within 5%% of the frame, the overlay within 5%%\n");
  return 0;
}
