// Module 7's work: SetUpPortTables for a place of 18 ports at level 9 with 129 offer draws
// (Aurelia: the area values, each port's 31 items, 37 notice draws and ship list, the offers), RefreshPortsDaily
// for them (budget within 5%), and the two services other modules
// call most, AssignPortSlot (function 1) and RequestPortPermission (function 6), each on a
// six-berth port with its slot given back between runs. Each the median time of several
// runs and its share of the 20 ms frame (budgets: the set-up within 25%, once an arrival; a
// function call within 0.1%), and the 68000 instructions and dispatches.
//   bench_ports [RUNS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench_image.h"
#include "game_bench.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

namespace eq = zt3_sym::equ;
using Start = void (*)();
Start start = bench_zt3::Start680x0;

constexpr uint32_t G = 0x148, kTable = 0xD148;
constexpr int kPorts = 18, kShip = 10;
constexpr uint32_t kPlace = 0xA935C580;  // Aurelia: level 9, the larger presence 15

void Call(uint32_t addr) { game_bench::Enter(start, addr); }

uint32_t Record(int slot) {
  Regs[12] = kTable, Regs[0] = uint32_t(slot);
  Call(zt3_sym::ObjectAddressToA0.addr);
  return Regs[8];
}

// Module 7's slot 7 with function d1, the asker d0, the port a1 (a0 the asking ship).
void Service(int function, int asker, uint32_t port, uint32_t ship) {
  Regs[1] = uint32_t(function), Regs[0] = uint32_t(asker), Regs[9] = port, Regs[8] = ship;
  Call(zt3_sym::Module7Main.addr);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  Call(zt3_sym::ResetModelAndTextTables.addr);
  Call(zt3_sym::InitModuleTable.addr);
  MemWriteLong(G + eq::mainObjectAreaBase, kTable);
  MemWriteLong(G + eq::objectAreaBase, kTable);
  MemWriteLong(G + eq::CurrentPlaceId, kPlace);
  Regs[12] = kTable;
  Call(zt3_sym::InitObjectSlots.addr);
  // 18 ports of six berths in slots 100 down, and a ship.
  for (int k = 0; k < kPorts; k++) {
    const int slot = 100 - k;
    MemWriteByte(kTable + uint32_t(slot), 0x4D);
    const uint32_t r = Record(slot);
    for (uint32_t i = 0; i < 286; i++) MemWriteByte(r + i, 0);
    for (uint32_t i = 0; i < 3; i++) MemWriteWord(r + 8 * i, 32767);
    MemWriteByte(r + eq::ownSlot, slot);
    MemWriteByte(r + eq::controllerModule, 1);
    MemWriteByte(r + eq::objectFlags, 1 << 4 | 1 << 5 | 1 << 6);
    MemWriteWord(r + eq::modelNumber, eq::mdlNavyBase);
    MemWriteWord(r + eq::PortLastBerth, 5);
  }
  MemWriteByte(kTable + kShip, 0x4D);
  const uint32_t ship = Record(kShip);
  MemWriteByte(ship + eq::ownSlot, kShip);
  Call(zt3_sym::RebuildPortList.addr);
  std::printf("%u ports listed\n", unsigned(MemReadWord(G + eq::portCount)));
  const uint32_t port = Record(100);
  game_bench::PrintHead(44);
  const game_bench::Figures setUp = game_bench::MeasureRow(start, 44, runs, "SetUpPortTables, 18 ports", [] {
    Regs[1] = kPlace;
    Call(zt3_sym::SetUpPortTables.addr);
  });
  std::printf("level %u, %u offer draws\n", unsigned(MemReadWord(G + eq::areaLevel)),
              unsigned(MemReadWord(G + eq::offerDrawLimit)) + 1);
  const game_bench::Figures refresh = game_bench::MeasureRow(start, 44, runs, "RefreshPortsDaily, 18 ports", [] {
    Call(zt3_sym::RefreshPortsDaily.addr);
  });
  const game_bench::Figures assign = game_bench::MeasureRow(start, 44, runs, "function 1, AssignPortSlot", [port] {
    Service(1, kShip, port, 0);
    Service(2, kShip, port, 0);
  });
  const game_bench::Figures request = game_bench::MeasureRow(start, 44, runs, "function 6, RequestPortPermission", [port, ship] {
    Service(6, kShip, port, ship);
    Service(2, kShip, port, 0);
  });
  const auto share = [](const game_bench::Figures& f) { return f.median / 0.020 * 100; };
  std::printf("(the function rows hold the call and the release after it)\n");
  std::printf("budget: the set-up within 25%% (%s), a day within 5%% (%s), a function call within 0.1%% (%s, %s)\n",
              share(setUp) < 25 ? "met" : "MISSED", share(refresh) < 5 ? "met" : "MISSED",
              share(assign) < 0.1 ? "met" : "MISSED",
              share(request) < 0.1 ? "met" : "MISSED");
  return 0;
}
