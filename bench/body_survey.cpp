// The survey of the body generator's content: GenerateBodies (the translated game program,
// with the game's module table) writes the lists of 10,000 seeds for each star count 0 to 7
// and development 0, 16, 120 and 255, and for each pair the survey prints what a place has
// on average: records, bodies (stars and pairs' centres left out), stars, bodies with a
// generated name and ports, the share of places with a port, and the largest list; then how
// often a list reaches its limits. docs/bodies.md quotes its figures; the class table and the
// curve are tuned with it.
//   body_survey [SEEDS]
//   body_survey show STARS D INDEX: the list of that row's seed number INDEX, record by record.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "bench_image.h"
#include "game_bench.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

namespace eq = zt3_sym::equ;
using Start = void (*)();
Start start = bench_zt3::Start680x0;

constexpr uint32_t G = 0x148, kList = 0x80000, kName = 0x7F000;

void Call(uint32_t addr) { game_bench::Enter(start, addr); }

struct Tally {
  long records = 0, bodies = 0, stars = 0, named = 0, ports = 0, withPort = 0, full = 0, capped = 0;
  int most = 0;
};

}  // namespace

// The list the row (stars, development) gives its seed number `index`.
void Show(int stars, int development, int index) {
  std::mt19937 rng(uint32_t(1000 + stars * 7 + development));
  uint32_t s0 = 0, s1 = 0;
  for (int i = 0; i <= index; i++) s0 = uint32_t(rng()) | 1, s1 = uint32_t(rng());
  Regs[0] = s0, Regs[1] = s1, Regs[2] = 0, Regs[3] = uint32_t(stars), Regs[6] = 0, Regs[7] = uint32_t(development);
  Regs[8] = kList, Regs[9] = zt3_sym::ModuleHeader0.addr, Regs[10] = kName;
  Call(zt3_sym::GenerateBodies.addr);
  std::printf("seed %08X %08X, %d stars, development %d\n", s0, s1, stars, development);
  std::printf("%3s %6s %5s %5s %14s %8s %6s %8s  %s\n", "n", "parent", "class", "model", "mass", "radius", "kelvin", "seed",
              "name");
  for (int n = 0; n < 61; n++) {
    const uint32_t r = kList + 64 * uint32_t(n);
    if (!MemReadLong(r)) break;
    std::string nm;
    for (uint32_t i = 34; i < 58 && MemReadByte(r + i); i++) nm += char(MemReadByte(r + i));
    const double mass = std::ldexp(MemReadWord(r) & 0xFFFF, int16_t(MemReadWord(r + 2)) - 78);
    const double radius = std::ldexp(MemReadWord(r + 14) & 0xFFFF, int16_t(MemReadWord(r + 16)) - 40);
    std::printf("%3d %6d %5d %5d %14.0f %8.3g %6d %08X  %s%s\n", n + 1, MemReadWord(r + 8), MemReadWord(r + 10),
                MemReadWord(r + 12), mass, radius, int16_t(MemReadWord(r + 32)), uint32_t(MemReadLong(r + 4)), nm.c_str(),
                (MemReadByte(r + 59) & 0x80) ? " (generated)" : "");
  }
}

int main(int argc, char** argv) {
  LoadBenchImage(ZT3_IMAGE);
  if (argc == 5 && std::string(argv[1]) == "show") {
    Call(zt3_sym::ResetModelAndTextTables.addr);
    Call(zt3_sym::InitModuleTable.addr);
    for (int i = 0; i < 7; i++) MemWriteByte(kName + uint32_t(i), "Survey"[i]);
    Show(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]));
    return 0;
  }
  const int seeds = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
  Call(zt3_sym::ResetModelAndTextTables.addr);
  Call(zt3_sym::InitModuleTable.addr);
  const char* name = "Survey";
  for (int i = 0; name[i] || i == 0; i++) MemWriteByte(kName + uint32_t(i), name[i]);
  MemWriteByte(kName + 6, 0);
  std::printf("%d seeds a row; per place on average:\n", seeds);
  std::printf("%5s %4s %8s %8s %7s %7s %7s %9s %8s\n", "stars", "D", "records", "bodies", "stars", "named",
              "ports", "% a port", "largest");
  long full = 0, capped = 0, lists = 0;
  for (int stars = 0; stars <= 7; stars++)
    for (int development : {0, 16, 120, 255}) {
      std::mt19937 rng(uint32_t(1000 + stars * 7 + development));
      Tally t;
      for (int i = 0; i < seeds; i++) {
        Regs[0] = uint32_t(rng()) | 1;
        Regs[1] = uint32_t(rng());
        Regs[2] = 0;
        Regs[3] = uint32_t(stars);
        Regs[6] = 0;
        Regs[7] = uint32_t(development);
        Regs[8] = kList;
        Regs[9] = zt3_sym::ModuleHeader0.addr;
        Regs[10] = kName;
        Call(zt3_sym::GenerateBodies.addr);
        int n = 0, ports = 0;
        for (;; n++) {
          const uint32_t r = kList + 64 * uint32_t(n);
          if (n >= 61 || !MemReadLong(r)) break;
          const int cls = MemReadWord(r + 10);
          if (MemReadByte(r + 59) & 0x80) t.named++;
          if (cls >= 64) {
            ports++;
            continue;
          }
          if (cls == 0) continue;  // a pair's centre
          // A star: a mass from 17,000,000 (the pair: mantissa / 32,768 x 2^(exponent - 63)).
          const double mass = std::ldexp(MemReadWord(r) & 0xFFFF, int16_t(MemReadWord(r + 2)) - 78);
          if (mass >= 17e6) t.stars++;
          else t.bodies++;
        }
        t.records += n;
        t.ports += ports;
        t.withPort += ports > 0;
        t.most = std::max(t.most, n);
        if (n >= 61) t.full++;
        if ((MemReadByte(G + eq::templateCount) & 0xFF) >= 18) t.capped++;
      }
      full += t.full, capped += t.capped, lists += seeds;
      std::printf("%5d %4d %8.2f %8.2f %7.2f %7.2f %7.2f %9.1f %8d\n", stars, development, double(t.records) / seeds,
                  double(t.bodies) / seeds, double(t.stars) / seeds, double(t.named) / seeds,
                  double(t.ports) / seeds, 100.0 * double(t.withPort) / seeds, t.most);
    }
  std::printf("lists that filled all 61 records: %ld of %ld; that reached 18 template bodies: %ld\n", full, lists,
              capped);
  return 0;
}
