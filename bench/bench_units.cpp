// Module 17's work: one frame of slot 5 over 10 unit objects in place (each near the resting
// ship, so each writes its report), and an arrival that makes 10 deployed units again among
// 104 other objects (each made from the ship, parented by its site's name through a walk of
// the whole table, and tested for collision). Each the median time of several runs and its
// share of the 20 ms frame (budget: each within 1%), and the 68000 instructions and
// dispatches.
//   bench_units [RUNS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_image.h"
#include "game_bench.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

namespace eq = zt3_sym::equ;
using Start = void (*)();
Start start = bench_zt3::Start680x0;

constexpr uint32_t G = 0x148, kTable = 0xD148;
constexpr uint32_t kPlace = 0x00123456;
constexpr int kUnits = 10, kOthers = 104;

void Call(uint32_t addr) { game_bench::Enter(start, addr); }

uint32_t Record(int slot) {
  Regs[12] = kTable, Regs[0] = uint32_t(slot);
  Call(zt3_sym::ObjectAddressToA0.addr);
  return Regs[8];
}

uint32_t Make(int slot, int status, int model, const std::string& name) {
  MemWriteByte(kTable + uint32_t(slot), status);
  const uint32_t r = Record(slot);
  for (uint32_t i = 0; i < 286; i++) MemWriteByte(r + i, 0);
  for (uint32_t i = 0; i < 3; i++) MemWriteWord(r + 8 * i, 32767);
  MemWriteByte(r + eq::ownSlot, slot);
  MemWriteWord(r + eq::modelNumber, model);
  MemWriteByte(r + eq::drawSizeClass, 40);
  for (size_t i = 0; i < name.size(); i++) MemWriteByte(r + eq::objectName + uint32_t(i), name[i]);
  // Far apart, so the collision tests find nothing to answer.
  MemWriteLong(r + eq::relativePosition + 56, slot * 64);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  Call(zt3_sym::ResetModelAndTextTables.addr);
  Call(zt3_sym::InitModuleTable.addr);
  MemWriteLong(G + eq::mainObjectAreaBase, kTable);
  MemWriteLong(G + eq::objectAreaBase, kTable);
  Regs[12] = kTable;
  Call(zt3_sym::InitObjectSlots.addr);
  // Slots 1 to 104: bodies named "Body n", the ship in 104 beside body 1.
  for (int slot = 1; slot < kOthers; slot++) Make(slot, 0x1D, 130, "Body " + std::to_string(slot));
  const uint32_t ship = Make(kOthers, 0x4F, 32, "");
  MemWriteByte(ship + eq::parentSlot, 1);
  MemWriteLong(G + eq::playerObject, ship);
  MemWriteByte(G + eq::playerSlot, kOthers);
  MemWriteLong(G + eq::CurrentPlaceId, kPlace);
  MemWriteByte(G + eq::ShipStateByte, 104);
  MemWriteByte(G + eq::UnitSubscriptions, 22);
  // Ten records deployed here, each at its own body.
  MemWriteWord(G + eq::DeployedUnitListCount, kUnits);
  MemWriteWord(G + eq::UnitsInHoldCount, 0);
  for (int i = 0; i < kUnits; i++) {
    const uint32_t r = G + eq::DeployedUnitList + 52 * uint32_t(i);
    for (uint32_t k = 0; k < 52; k++) MemWriteByte(r + k, 0);
    MemWriteLong(r + eq::unitPlaceId, kPlace);
    MemWriteLong(r + eq::unitSitePosition + 12, 0x100 * i);
    const std::string name = "Body " + std::to_string(1 + 10 * i);
    for (size_t k = 0; k < name.size(); k++) MemWriteByte(r + eq::unitSiteName + uint32_t(k), name[k]);
  }
  game_bench::PrintHead(52);
  const game_bench::Figures arrival = game_bench::MeasureRow(start, 52, runs, "arrival: 10 units made again among 104 objects", [] {
    for (int slot = kOthers + 1; slot <= 114; slot++) MemWriteByte(kTable + uint32_t(slot), 0);
    Regs[0] = 2;
    Regs[12] = kTable;
    Call(zt3_sym::Module17Message.addr);
  });
  int made = 0;
  for (int i = 0; i < kUnits; i++) made += (MemReadByte(G + eq::DeployedUnitList + 52 * uint32_t(i) + eq::unitObjectSlot) & 0xFF) != 0;
  // The units made, near the ship: a frame of slot 5 over each.
  for (int slot = kOthers + 1; slot <= 114; slot++) MemWriteByte(Record(slot) + eq::drawSizeClass, 3);
  MemWriteLong(G + eq::frameGameTicks, 2 * 994);
  const game_bench::Figures frame = game_bench::MeasureRow(start, 52, runs, "slot 5 over 10 unit objects, one frame", [] {
    for (int slot = 114; slot > kOthers; slot--) {
      Regs[8] = Record(slot);
      Regs[12] = kTable;
      Call(zt3_sym::Module17Slot5.addr);
    }
  });
  std::printf("%d of %d units made again\n", made, kUnits);
  const auto share = [](const game_bench::Figures& f) { return f.median / 0.020 * 100; };
  std::printf("budget: each within 1%% (%s, %s)\n", share(frame) < 1 ? "met" : "MISSED", share(arrival) < 1 ? "met" : "MISSED");
  return 0;
}
