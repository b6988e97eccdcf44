// The cost of filling one 100-point polygon through the translated game code: the table
// opened, 100 edges added, the fill drawn through the span table into the screen. Prints
// the median time of a polygon over several runs and the number of host span calls it
// makes. Runs on the game's test build (the harness calls routines one at a time).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "harness.h"
#include "machine/body.h"
#include "zt3_symbols.h"

namespace {

constexpr uint32_t kScreen = 0x100000;
long spanCalls;

uint32_t Chunky(uint32_t st) {
  const uint32_t s = (st & 0x100000) ? 0x100000 : 0xF0000;
  return 2 * st - s;
}
// Span services as the host draws them: a byte run into the screen.
void Run(uint32_t at, uint32_t n, uint32_t colour) {
  spanCalls++;
  if (at >= kScreen && at + n <= kScreen + 64000) memset(m68kram + at, int((colour >> 2) & 0xFF), n);
}
uint32_t ColourWord() {
  return uint32_t(uint16_t(MemReadWord(Regs[15])));
}

struct P {
  int x, y;
};

// 100 points round the view's centre, the radius wobbling so that the outline is not convex.
std::vector<P> Outline() {
  std::vector<P> pts;
  for (int i = 0; i < 100; i++) {
    const double a = 2 * M_PI * i / 100, r = 78 + 6 * std::sin(7 * a);
    pts.push_back({160 + int(std::lround(1.9 * r * std::cos(a))), 84 + int(std::lround(r * std::sin(a)))});
  }
  return pts;
}

void FillOnce(const std::vector<P>& pts) {
  Regs[15] = 0xF0000;
  Harness_Call(zt3_sym::BeginPolygonEdges.addr);
  const uint32_t table = Regs[14];
  for (size_t i = 0; i < pts.size(); i++) {
    const P a = pts[i], b = pts[(i + 1) % pts.size()];
    Regs[0] = uint32_t(a.x), Regs[1] = uint32_t(a.y), Regs[2] = uint32_t(b.x), Regs[3] = uint32_t(b.y);
    Regs[14] = table;
    Harness_Call(zt3_sym::AddPolygonEdge.addr);
  }
  Regs[8] = 7 * 4;
  Regs[14] = table;
  Harness_Call(zt3_sym::FillPolygonEdges.addr);
}

}  // namespace

int main() {
  Harness_Reset();
  if (!Harness_Load(ZT3_IMAGE)) {
    fprintf(stderr, "cannot load %s\n", ZT3_IMAGE);
    return 1;
  }
  for (int i = 1; i < HCALL_SLOTS; i++) hcalls[i] = [] {};
  hcalls[6] = [] { Run(Chunky(Regs[11]) + (Regs[4] & 0xFFFF), (Regs[5] & 0xFFFF) / 2, ColourWord()); };
  hcalls[9] = [] { Run(Chunky(Regs[11]) + (Regs[4] & 0xFFFF), 1, ColourWord()); };
  hcalls[11] = [] { Run(Chunky(Regs[11]), 320, ColourWord()); };
  MemWriteLong(0x38, int(kScreen));

  const std::vector<P> pts = Outline();
  spanCalls = 0;
  FillOnce(pts);
  const long callsPerPolygon = spanCalls;

  constexpr int kRuns = 9, kPolygons = 2000;
  std::vector<double> us;
  for (int r = 0; r < kRuns; r++) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kPolygons; i++) FillOnce(pts);
    const auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / kPolygons);
  }
  std::sort(us.begin(), us.end());
  printf("100-point polygon fill: %.2f us a polygon (median of %d runs of %d; fastest %.2f)\n",
         us[kRuns / 2], kRuns, kPolygons, us.front());
  printf("host span calls a polygon: %ld\n", callsPerPolygon);
  return 0;
}
