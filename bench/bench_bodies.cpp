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
#include <vector>

#include "bench_image.h"
#include "game_bench.h"
#include "survey_places.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

using Start = void (*)();
Start start = bench_zt3::Start680x0;
using survey::kList, survey::kListBytes, survey::kTable, survey::Place;

void Generate(const Place& p, uint32_t mode) { survey::Generate(start, p, mode); }

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  survey::SetUpGame(start);
  // The survey's rows (body_survey's seeds), 1,000 places each.
  const std::vector<Place> places = survey::Places(start);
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
      game_bench::Enter(start, zt3_sym::InitObjectSlots.addr);
      Generate(place, 1);
    });
    std::printf("%-40s %10.4f %10.3f\n", "  both calls", (list.median + objects.median) * 1e3,
                (list.median + objects.median) / 0.020 * 100);
  }
  std::printf("budget: both calls of a place within 2 ms, 10%% of the frame\n");
  return 0;
}
