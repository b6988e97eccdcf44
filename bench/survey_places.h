// The body survey's places as the arrival benchmarks take them: body_survey's rows (1,000
// seeds for each star count 0 to 7 and development 0, 16, 120 and 255), each with the records
// of its list, sorted by them; and the game set up as an arrival finds it (the model and text
// tables, the module table, the main object table, the clock at noon on the first day).
#pragma once
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "bench_image.h"
#include "game_bench.h"
#include "zt3_symbols.h"

namespace survey {

constexpr uint32_t kG = 0x148, kTable = 0xD148, kList = 0x80000, kName = 0x7F000, kListBytes = 3908;

struct Place {
  uint32_t s0, s1;
  int stars, development, records;
};

inline void SetUpGame(void (*start)()) {
  namespace eq = zt3_sym::equ;
  LoadBenchImage(ZT3_IMAGE);
  game_bench::Enter(start, zt3_sym::ResetModelAndTextTables.addr);
  game_bench::Enter(start, zt3_sym::InitModuleTable.addr);
  MemWriteLong(kG + eq::mainObjectAreaBase, kTable);
  MemWriteLong(kG + eq::objectAreaBase, kTable);
  MemWriteLong(kG + eq::gameClock, int(0x80000000u));
  MemWriteLong(kG + eq::gameClockDay, 0x11d5a0);
  for (int i = 0; i < 7; i++) MemWriteByte(kName + uint32_t(i), "Survey"[i]);
}

// GenerateBodies for the place: its list (mode 0) or its objects (1) at kList.
inline void Generate(void (*start)(), const Place& p, uint32_t mode) {
  Regs[0] = p.s0, Regs[1] = p.s1, Regs[2] = mode, Regs[3] = uint32_t(p.stars), Regs[4] = 0x80000000;
  Regs[5] = 0x11d5a0, Regs[6] = 0, Regs[7] = uint32_t(p.development);
  Regs[8] = kList, Regs[9] = zt3_sym::ModuleHeader0.addr, Regs[10] = kName;
  game_bench::Enter(start, zt3_sym::GenerateBodies.addr);
}

inline int Records() {
  int n = 0;
  while (n < 61 && MemReadLong(kList + 64 * uint32_t(n))) n++;
  return n;
}

// Every place of the survey, fewest records first.
inline std::vector<Place> Places(void (*start)()) {
  std::vector<Place> places;
  for (int stars = 0; stars <= 7; stars++)
    for (int development : {0, 16, 120, 255}) {
      std::mt19937 rng(uint32_t(1000 + stars * 7 + development));
      for (int i = 0; i < 1000; i++) {
        Place p{uint32_t(rng()) | 1, uint32_t(rng()), stars, development, 0};
        Generate(start, p, 0);
        p.records = Records();
        places.push_back(p);
      }
    }
  std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.records < b.records; });
  return places;
}

}  // namespace survey
