// The drawing routines through the translated game program: for each fixed workload the
// median time of several runs and its share of the 20 ms frame, the 68000 instructions and
// dispatches it takes (from a counting build of the same program) and its number of host
// span calls. The span calls are the real host services, each counted. Add a workload to
// kWorkloads to measure another primitive.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "bench_image.h"
#include "game_bench.h"
#include "host/hostcall.h"
#include "host/main.h"
#include "machine/body.h"
#include "zt3_symbols.h"

uint32_t harness_entry;
uint64_t m68k_icount, m68k_dcount;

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
  start();
}

// As Call, with a7 as the last call left it: the polygon routines keep their crossing table on
// the stack between calls.
void CallOnStack(uint32_t addr) {
  Regs[15] -= 4;
  wrlong(Regs[15], HARNESS_SENTINEL);
  harness_entry = addr;
  start();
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

// A thousand nodes of a kind that draws nothing, with keys from a fixed sequence, inserted
// into an emptied tree and walked.
void RandomKeyNodes() {
  using namespace zt3_sym;
  Call(ResetDrawTree.addr, {}, 0);
  const int empty = int(EmptyEntryHandler.addr) - int(DrawNodeHandlers.addr);
  uint32_t s = 987654321, node = uint32_t(MemReadLong(drawNodeAllocPtr.addr));
  for (int i = 0; i < 1000; i++) {
    s = s * 1103515245u + 12345u;
    Regs[9] = node;
    Regs[4] = s;
    CallOnStack(InsertDrawNode.addr);
    MemWriteWord(node + 12, empty);
    node += 14;
  }
  MemWriteLong(drawNodeAllocPtr.addr, int(node));
  Call(RenderDrawTree.addr, {}, 0);
}

// A hundred objects round a viewer drawn by RenderObject up to the model draw: placed in
// front at several distances and sides, a third of them in their parent's turned axes.
constexpr uint32_t kModelTable = 0x80000, kObjects = 0xD148 + 116;
uint32_t Record(int slot) { return kObjects + 286u * uint32_t(slot); }
void SetUpObjects() {
  MemWriteLong(0x148 + 14462, 0xD148);       // objectAreaBase
  MemWriteLong(0x148 + 14470, kModelTable);  // modelTableBase
  MemWriteWord(kModelTable, 0x10);
  const int header[] = {0, 0, 256, 0, 4, 2, 0, 200, 40, 0x8ABC, 30};
  for (int i = 0; i < 11; i++) MemWriteWord(kModelTable + 0x10 + 2 * uint32_t(i), header[i]);
  const int16_t turned[9] = {23170, 0, -23170, 0, 32767, 0, 23170, 0, 23170};
  const int16_t identity[9] = {32767, 0, 0, 0, 32767, 0, 0, 0, 32767};
  for (int slot = 1; slot <= 101; slot++) {
    const uint32_t r = Record(slot);
    for (uint32_t i = 0; i < 286; i++) MemWriteByte(r + i, 0);
    for (uint32_t i = 0; i < 9; i++) MemWriteWord(r + 2 * i, slot == 1 ? identity[i] : turned[i]);
    MemWriteByte(r + 93, slot);
    if (slot == 1) continue;
    const int k = slot - 2;
    const int32_t at[3] = {(k % 10 - 5) * 8000, (k / 10 - 5) * 4000, 100000 + 60000 * k};
    for (uint32_t i = 0; i < 3; i++) {
      MemWriteLong(r + 44 + 4 * i, at[i]);
      MemWriteLong(r + 56 + 4 * i, at[i] < 0 ? -1 : 0);
    }
    if (k % 3 == 0) {
      MemWriteByte(r + 68, 1);  // the viewer's child, in its axes
      MemWriteByte(r + 69, 1);
    }
  }
}
void RenderHundredObjects() {
  Call(zt3_sym::ResetDrawTree.addr, {}, 0);
  MemWriteByte(0x148 + 538, uint8_t(MemReadByte(0x148 + 538) + 1) | 1);  // a new frame
  for (int slot = 2; slot <= 101; slot++) {
    Regs[11] = Record(1);
    Regs[14] = Record(slot);
    Regs[15] = 0xF0000 - 4;
    wrlong(Regs[15], HARNESS_SENTINEL);
    harness_entry = zt3_sym::RenderObject.addr;
    start();
  }
}

const Workload kWorkloads[] = {
    {"full-screen quad", FullScreenQuad},
    {"1000 small triangles", SmallTriangles},
    {"100-point polygon", Polygon100},
    {"1000 random-key nodes", RandomKeyNodes},
    {"100 RenderObject", RenderHundredObjects},
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  Load(ZT3_IMAGE);
  memcpy(real, hcalls.data(), sizeof real);
  // Each span service counted, then done for real.
  hcalls[6] = [] { spanCalls++, real[6](); };
  hcalls[9] = [] { spanCalls++, real[9](); };
  hcalls[10] = [] { spanCalls++, real[10](); };
  hcalls[11] = [] { spanCalls++, real[11](); };
  SetUpObjects();
  printf("%-22s %10s %10s %14s %12s %10s\n", "workload", "median ms", "% frame", "68000 instr", "dispatches",
         "span calls");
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
    const double median = t[t.size() / 2];
    printf("%-22s %10.3f %10.2f %14llu %12llu %10llu\n", w.name, median * 1e3, median / 0.020 * 100,
           (unsigned long long)instr, (unsigned long long)disp, (unsigned long long)calls);
  }
  return 0;
}
