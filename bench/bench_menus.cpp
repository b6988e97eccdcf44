// The menu module's costs through the translated game program, from the docked start: the
// flight menu's frame (four rows over the view and the more-items line, the window's timer
// running), a docked list page drawn whole by RedrawMenu (heading, ten rows with their two
// buttons, the more-items row, the status line, the default-action button, the picture area
// with its picture), and a message posted to the idle window (its face, icon and framed
// text into both screens). Printed: the median time of several runs, its share of the 20 ms
// frame, and the 68000 instructions and dispatches. Budgets: the flight menu's frame within
// 2% of the frame, the full page within 10%.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bench_image.h"
#include "game_bench.h"
#include "host/hostcall.h"
#include "machine/body.h"
#include "ship_bench.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

namespace eq = zt3_sym::equ;

using ship_bench::G, ship_bench::Call, ship_bench::start;

// Host call 33 of a stop: a stop ends the benchmark (none of these paths reaches one).
void StandIn() { Call_ServiceNotWritten(); }

uint32_t clockLow = 0x80000000u;
uint32_t port = 0;

void Items(int n) {
  MemWriteLong(G + eq::menuItemList, 0);
  MemWriteWord(G + eq::menuItemCount, 0);
  MemWriteWord(G + eq::menuTopIndex, 0);
  for (int i = 0; i < n; i++) {
    Regs[0] = uint32_t(eq::txtDockItem + (i % 3));
    Regs[1] = Regs[2] = Regs[3] = Regs[4] = Regs[5] = 0;
    Regs[8] = port;
    Call(zt3_sym::AddMenuItem.addr);
  }
}

void FlightFrame() {
  ship_bench::NextFrame(clockLow);
  MemWriteLong(G + eq::flightMenuTimer, 347970);
  MemWriteLong(G + eq::menuWindowTimer, 193869);
  Call(zt3_sym::HandleMenuNumberKeys.addr);
}
void FullPage() {
  MemWriteWord(G + eq::menuPictureCountdown, 0);
  Regs[0] = uint32_t(eq::txtDialogueHeading);
  Regs[1] = 6;
  Call(zt3_sym::RedrawMenu.addr);
}
void Message() {
  MemWriteByte(G + eq::menuFlags, 0);
  Regs[0] = uint32_t(eq::txtDockingFeePaid);
  Regs[1] = Regs[2] = 0;
  Regs[3] = 40;
  Regs[7] = 2;
  Regs[8] = port;
  Regs[10] = 0;
  Call(zt3_sym::MenuServiceEntry.addr);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  ship_bench::StartAtStation(Call, StandIn, clockLow);
  port = uint32_t(MemReadLong(G + eq::ReferenceObject));
  const char* name = "Westerhavn Crossing";
  for (uint32_t i = 0; i < 20; i++) MemWriteByte(port + 246 + i, i < 19 ? name[i] : 0);
  MemWriteByte(G + eq::ShipStateByte, 108);
  MemWriteByte(G + eq::ShipFrameHook, 0xFF);
  game_bench::PrintHead(46);
  auto row = [&](const char* what, const std::function<void()>& run) {
    return game_bench::MeasureRow(start, 46, runs, what, run);
  };
  Items(9);
  MemWriteByte(G + eq::menuFlags, 3);
  const game_bench::Figures flight = row("the flight menu's frame: four rows and more", FlightFrame);
  Items(12);
  MemWriteByte(G + eq::ShipStateByte, 96);
  const game_bench::Figures page = row("a full list page with its picture", FullPage);
  row("a message to the idle window", Message);
  printf("budget: the flight menu's frame within 2%% of the frame: %s (%.3f%%)\n",
         flight.median / 0.020 * 100 < 2.0 ? "met" : "NOT MET", flight.median / 0.020 * 100);
  printf("budget: a full page within 10%% of the frame: %s (%.3f%%)\n",
         page.median / 0.020 * 100 < 10.0 ? "met" : "NOT MET", page.median / 0.020 * 100);
  return 0;
}
