// The body generator's two calls, as an arrival makes them: the list (GenerateBodies with d2
// = 0) and its objects (d2 = 1, into an emptied table), for the largest place of the survey's
// seeds (most records) and its median one. Each the median time of several runs, its share of
// the 20 ms frame (budget: both calls of a place within 2 ms, 10%), and the 68000
// instructions and dispatches (from the counting build).
//   bench_bodies [RUNS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench_image.h"
#include "game_bench.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

namespace eq = zt3_sym::equ;
using Start = void (*)();
Start start = bench_zt3::Start680x0;

constexpr uint32_t G = 0x148, kTable = 0xD148, kList = 0x80000, kName = 0x7F000, kListBytes = 3908;

struct Place {
  uint32_t s0, s1;
  int stars, development, records;
};

void Call(uint32_t addr) { game_bench::Enter(start, addr); }

void Generate(const Place& p, uint32_t mode) {
  Regs[0] = p.s0, Regs[1] = p.s1, Regs[2] = mode, Regs[3] = uint32_t(p.stars), Regs[4] = 0x80000000;
  Regs[5] = 0x11d5a0, Regs[6] = 0, Regs[7] = uint32_t(p.development);
  Regs[8] = kList, Regs[9] = zt3_sym::ModuleHeader0.addr, Regs[10] = kName;
  Call(zt3_sym::GenerateBodies.addr);
}

int Records() {
  int n = 0;
  while (n < 61 && MemReadLong(kList + 64 * uint32_t(n))) n++;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  Call(zt3_sym::ResetModelAndTextTables.addr);
  Call(zt3_sym::InitModuleTable.addr);
  MemWriteLong(G + eq::mainObjectAreaBase, kTable);
  MemWriteLong(G + eq::objectAreaBase, kTable);
  MemWriteLong(G + eq::gameClock, int(0x80000000u));
  MemWriteLong(G + eq::gameClockDay, 0x11d5a0);
  for (int i = 0; i < 7; i++) MemWriteByte(kName + uint32_t(i), "Survey"[i]);
  // The survey's rows (body_survey's seeds), 1,000 places each.
  std::vector<Place> places;
  for (int stars = 0; stars <= 7; stars++)
    for (int development : {0, 16, 120, 255}) {
      std::mt19937 rng(uint32_t(1000 + stars * 7 + development));
      for (int i = 0; i < 1000; i++) {
        Place p{uint32_t(rng()) | 1, uint32_t(rng()), stars, development, 0};
        Generate(p, 0);
        p.records = Records();
        places.push_back(p);
      }
    }
  std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.records < b.records; });
  const Place largest = places.back(), median = places[places.size() / 2];
  std::printf("%zu places: the largest %d records (stars %d, development %d), the median %d (stars %d, development %d)\n",
              places.size(), largest.records, largest.stars, largest.development, median.records, median.stars,
              median.development);
  game_bench::PrintHead(40);
  uint8_t saved[kListBytes];
  for (const auto& [name, place] : {std::pair<const char*, Place>{"largest", largest}, {"median", median}}) {
    char row[64];
    std::snprintf(row, sizeof row, "the %s place's list", name);
    const game_bench::Figures list = game_bench::MeasureRow(start, 40, runs, row, [&] { Generate(place, 0); });
    Generate(place, 0);
    std::memcpy(saved, m68kram + kList, kListBytes);
    std::snprintf(row, sizeof row, "the %s place's objects", name);
    const game_bench::Figures objects = game_bench::MeasureRow(start, 40, runs, row, [&] {
      std::memcpy(m68kram + kList, saved, kListBytes);
      Regs[12] = kTable;
      Call(zt3_sym::InitObjectSlots.addr);
      Generate(place, 1);
    });
    std::printf("%-40s %10.4f %10.3f\n", "  both calls", (list.median + objects.median) * 1e3,
                (list.median + objects.median) / 0.020 * 100);
  }
  std::printf("budget: both calls of a place within 2 ms, 10%% of the frame\n");
  return 0;
}
