// The ship and trade pages' costs through the translated game program, from the docked
// start: one frame of the ship page's turning model without its render (the turn, the
// picture area blanked, the scale bar, the record built on the stack), the same frame with
// the model rendered, the trade page built with a row for each of the 31 kinds, and the
// equipment page built with all 45 records, and the port services page built with its 18
// notices. Printed: the median time of several runs, its
// share of the 20 ms frame, and the 68000 instructions and dispatches. Budgets: the frame
// without the render within 1% of the frame, each of the others within 10%.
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

void StandIn() { Call_ServiceNotWritten(); }

uint32_t clockLow = 0x80000000u;
bool skipRender = false;

// The renderer's entry answered at once while skipRender is set.
uint32_t SkipTheRender(uint32_t target) {
  const uint32_t entry = zt3_sym::ServiceJumpTable.addr + uint32_t(eq::svcRenderModelAtViewPosition);
  if (!skipRender || target != entry) return target;
  const uint32_t ret = uint32_t(MemReadLong(Regs[15]));
  Regs[15] += 4;
  return ret;
}

void ModelFrame() {
  ship_bench::NextFrame(clockLow);
  Call(zt3_sym::DrawPanelModelFrame.addr);
}
void TradePage() {
  for (uint32_t k = 0; k < 31; k++) MemWriteByte(G + eq::AreaItemFlags + k, 0);
  Regs[0] = 0;
  Regs[1] = 0x600D;
  Regs[2] = uint32_t(eq::txtTradeTitle);
  Regs[3] = 0;
  MemWriteWord(G + eq::menuPictureCountdown, 0);
  Call(zt3_sym::OpenTradePageWith.addr);
}
void EquipmentPage() {
  MemWriteWord(G + eq::areaDevelopment, 255);
  Call(zt3_sym::OpenEquipmentPage.addr);
}

void ServicesPage() {
  MemWriteWord(G + eq::menuPictureCountdown, 0);
  Call(zt3_sym::BuildPortServicesPage.addr);
}
// The docked port's record given 18 notices, a dealer, gifts and persons among them.
void PostNotices() {
  ServicesPage();
  const uint32_t record = uint32_t(MemReadLong(G + eq::menuPortRecord));
  const uint16_t codes[] = {0x9819, 0x981C, 0x9822, 0x9828, 0x9829, 0x982B};
  for (uint32_t i = 0; i < 18; i++) {
    const uint32_t e = record + 126 + 16 * i;
    MemWriteWord(e, codes[i % 6]);
    MemWriteWord(e + 2, 0x99C2);
    MemWriteWord(e + 4, 100 + i);
    MemWriteWord(e + 6, 4);
    MemWriteLong(e + 8, 0x1234 + i);
    MemWriteLong(e + 12, 0x5E5E0000 + i);
  }
  MemWriteWord(record + 414, 18);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  ship_bench::StartAtStation(Call, StandIn, clockLow);
  MemWriteByte(G + eq::ShipStateByte, 96);
  harness_dispatch_hook = SkipTheRender;
  // The ship page of the player's own model, as a row of the offers would show it.
  const uint32_t ship = uint32_t(MemReadLong(G + eq::playerObject));
  Regs[0] = MemReadWord(ship + 90) & 0xFFFF;
  Call(zt3_sym::SetUpObjectFromTypeRecord.addr);
  const char* name = "KX-417";
  for (uint32_t i = 0; i < 20; i++) MemWriteByte(G + eq::shipPageName + i, i < 6 ? name[i] : 0);
  MemWriteLong(G + eq::shipPageNameSeed, 417u * 18957u);
  game_bench::PrintHead(46);
  auto row = [&](const char* what, const std::function<void()>& run) {
    return game_bench::MeasureRow(start, 46, runs, what, run);
  };
  skipRender = true;
  const game_bench::Figures bare = row("the model page's frame without the render", ModelFrame);
  skipRender = false;
  const game_bench::Figures whole = row("the model page's whole frame", ModelFrame);
  const game_bench::Figures trade = row("the trade page built with 31 rows", TradePage);
  const game_bench::Figures equipment = row("the equipment page built with 45 rows", EquipmentPage);
  PostNotices();
  const game_bench::Figures services = row("the services page built with 18 notices", ServicesPage);
  auto budget = [](const char* what, const game_bench::Figures& f, double share) {
    const double pct = f.median / 0.020 * 100;
    printf("budget: %s within %.0f%% of the frame: %s (%.3f%%)\n", what, share, pct < share ? "met" : "NOT MET", pct);
  };
  budget("the model frame without the render", bare, 1);
  budget("the model page's whole frame", whole, 10);
  budget("the trade page", trade, 10);
  budget("the equipment page", equipment, 10);
  budget("the services page", services, 10);
  return 0;
}
