// The 2-D fillers through the translated game program: for each fixed workload the median
// time of several runs, the 68000 instructions and dispatches it takes (from a counting
// build of the same program) and its number of host span calls. The span calls are the real
// host services, each counted. Add a workload to kWorkloads to measure another primitive.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "bench_image.h"
#include "host/hostcall.h"
#include "host/main.h"
#include "harness.h"
#include "machine/body.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace bench_zt3 {
void Start680x0();
}
namespace bench_zt3_count {
void Start680x0();
}

namespace {

using Start = void (*)();
Start start = bench_zt3::Start680x0;
uint64_t spanCalls;
HostCall real[HCALL_SLOTS];

void Load(const char* path) {
  LoadBenchImage(path);
  MemWriteLong(0x30, 0xF0000);
  MemWriteLong(0x34, 0x100000);
  MemWriteLong(0x38, 0xF0000);
}

// Calls a game routine with d0..d7 and a0 set; returns when it returns.
void Call(uint32_t addr, std::initializer_list<int> d, int a0) {
  size_t i = 0;
  for (int v : d) Regs[i++] = uint32_t(v);
  Regs[8] = uint32_t(a0);
  Regs[14] = 0x148;
  Regs[15] = 0xF0000 - 4;
  wrlong(Regs[15], HARNESS_SENTINEL);
  harness_entry = addr;
  Harness_Run(start);
}

// As Call, with a7 as the last call left it: the polygon routines keep their crossing table on
// the stack between calls.
void CallOnStack(uint32_t addr) {
  Regs[15] -= 4;
  wrlong(Regs[15], HARNESS_SENTINEL);
  harness_entry = addr;
  Harness_Run(start);
}

struct Workload {
  const char* name;
  std::function<void()> run;
};

void FullScreenQuad() { Call(zt3_sym::FillQuad.addr, {0, 0, 319, 0, 0, 199, 319, 199}, 0x3C); }

// A thousand triangles of up to 12 pixels across, placed by a fixed sequence.
void SmallTriangles() {
  uint32_t s = 12345;
  auto next = [&](int n) {
    s = s * 1103515245u + 12345u;
    return int((s >> 16) % uint32_t(n));
  };
  for (int i = 0; i < 1000; i++) {
    const int x = next(300), y = next(180);
    Call(zt3_sym::FillTriangle.addr, {x, y, x + next(13), y + next(13), x + next(13), y + next(13)},
         4 * (1 + i % 15));
  }
}

// 100 points round the view's centre, the radius wobbling so that the outline is not convex:
// the table opened, 100 edges added, the fill drawn.
void Polygon100() {
  static const std::vector<std::pair<int, int>> pts = [] {
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < 100; i++) {
      const double a = 2 * M_PI * i / 100, r = 78 + 6 * std::sin(7 * a);
      v.push_back({160 + int(std::lround(1.9 * r * std::cos(a))), 84 + int(std::lround(r * std::sin(a)))});
    }
    return v;
  }();
  Regs[15] = 0xF0000;
  CallOnStack(zt3_sym::BeginPolygonEdges.addr);
  const uint32_t table = Regs[14];
  for (size_t i = 0; i < pts.size(); i++) {
    const auto [x0, y0] = pts[i];
    const auto [x1, y1] = pts[(i + 1) % pts.size()];
    Regs[0] = uint32_t(x0), Regs[1] = uint32_t(y0), Regs[2] = uint32_t(x1), Regs[3] = uint32_t(y1);
    Regs[14] = table;
    CallOnStack(zt3_sym::AddPolygonEdge.addr);
  }
  Regs[8] = 7 * 4;
  Regs[14] = table;
  CallOnStack(zt3_sym::FillPolygonEdges.addr);
}

const Workload kWorkloads[] = {
    {"full-screen quad", FullScreenQuad},
    {"1000 small triangles", SmallTriangles},
    {"100-point polygon", Polygon100},
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  Load(ZT3_IMAGE);
  memcpy(real, hcalls, sizeof real);
  // Each span service counted, then done for real.
  hcalls[6] = [] { spanCalls++, real[6](); };
  hcalls[9] = [] { spanCalls++, real[9](); };
  hcalls[10] = [] { spanCalls++, real[10](); };
  hcalls[11] = [] { spanCalls++, real[11](); };
  printf("%-22s %10s %14s %12s %10s\n", "workload", "median ms", "68000 instr", "dispatches", "span calls");
  for (const Workload& w : kWorkloads) {
    start = bench_zt3_count::Start680x0;
    m68k_icount = m68k_dcount = spanCalls = 0;
    w.run();
    const uint64_t instr = m68k_icount, disp = m68k_dcount, calls = spanCalls;
    start = bench_zt3::Start680x0;
    std::vector<double> t;
    for (int i = 0; i < runs; i++) {
      const auto t0 = std::chrono::steady_clock::now();
      w.run();
      t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(t.begin(), t.end());
    printf("%-22s %10.3f %14llu %12llu %10llu\n", w.name, t[t.size() / 2] * 1e3, (unsigned long long)instr,
           (unsigned long long)disp, (unsigned long long)calls);
  }
  return 0;
}
