// The body primitive through the translated game program: each of the game's first four
// bodies far off (its ellipse), from low orbit (the arc, the halo) and just above its surface,
// at each of the four detail settings, drawn as a frame draws it (model_scene.h: the render
// entry, the interpreter and the body opcode), then its nodes drawn. Printed: the draw's
// median time and share of the 20 ms frame (the span drawing apart, in its own columns), its
// 68000 instructions (from the counting build), the body node's edges, and the host span
// calls of the drawing. The budgets: the earth-like world from low orbit at the finest
// detail within 1 ms (5% of the frame), a far ellipse within 0.05 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_image.h"
#include "game_bench.h"
#include "host/hostcall.h"
#include "model_scene.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

using Start = void (*)();
Start start = bench_zt3::Start680x0;
uint64_t spanCalls;
HostCall real[HCALL_SLOTS];

void CallGame(uint32_t addr) {
  Regs[15] -= 4;
  wrlong(Regs[15], HARNESS_SENTINEL);
  harness_entry = addr;
  Harness_Run(start);
}

uint32_t ModelHeader(const std::string& name) {
  for (const zt3_sym::Sym& s : zt3_sym::all)
    if (s.name == name + "Model" && s.addr >= zt3_sym::ContentStart.addr) return s.addr;
  return 0;
}

// The edge commands of the body's span-list node (the tree's one SpanListNode).
int BodyEdges() {
  using namespace zt3_sym;
  const int list = int(SpanListNodeHandler.addr - DrawNodeHandlers.addr), edge = int(SpanEdgeCommandHandler.addr - DrawNodeHandlers.addr);
  std::vector<uint32_t> pending = {uint32_t(MemReadLong(drawTreeBase.addr))};
  while (!pending.empty()) {
    const uint32_t node = pending.back();
    pending.pop_back();
    if (int16_t(MemReadWord(node + 12)) == list) {
      int edges = 0;
      for (uint32_t at = node + 14;;) {
        const int w = int16_t(MemReadWord(at));
        const int n = w == edge ? 5 : w == int(SpanBezierCommandHandler.addr - DrawNodeHandlers.addr) ? 9
                      : w == int(SpanToggleCommandHandler.addr - DrawNodeHandlers.addr) ? 2 : -1;
        if (n < 0) return edges;
        edges += w == edge;
        at += 2 + 2 * uint32_t(n);
      }
    }
    for (uint32_t link : {4u, 8u})
      if (const uint32_t next = uint32_t(MemReadLong(node + link))) pending.push_back(next);
  }
  return 0;
}

struct Body {
  const char* model;
  double radius;  // model units
};
struct Place {
  const char* name;
  double distance, right, up;  // in radii
};

double Median(std::vector<double> t) {
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  MemWriteLong(0x30, 0xF0000), MemWriteLong(0x34, 0x100000), MemWriteLong(0x38, 0xF0000);
  memcpy(real, hcalls.data(), sizeof real);
  hcalls[6] = [] { spanCalls++, real[6](); };
  hcalls[9] = [] { spanCalls++, real[9](); };
  hcalls[10] = [] { spanCalls++, real[10](); };
  hcalls[11] = [] { spanCalls++, real[11](); };
  hcalls[22] = [] { spanCalls++, real[22](); };
  const Body bodies[] = {{"StarYellow", 80},       {"GasGiantBanded", 122},  {"MoonRocky", 100},     {"WorldEarthlike", 100},
                         {"MoonFrozen", 95},       {"MoonCratered", 125},    {"RockyPlanet", 92},    {"WorldDesert", 104},
                         {"GreyMoon", 92},         {"WorldSettled", 98},     {"WorldTemperate", 90}, {"WorldOcean", 106},
                         {"WorldIce", 68.5},       {"GasGiant", 58.5},       {"GasGiantIce", 94},    {"BrownDwarf", 70},
                         {"StarRedDwarf", 48},     {"StarRedOrange", 64},    {"StarOrange", 60},     {"StarYellowWhite", 96},
                         {"StarWhite", 104},       {"StarBlueWhite", 112},   {"StarBlueGiant", 127}, {"StarOrangeGiant", 127},
                         {"StarRedGiant", 127},    {"StarWhiteDwarf", 64}};
  const Place places[] = {{"far", 30, 0.5, 0.3}, {"low orbit", 0.5, 1.0, -0.2}, {"at the surface", 0.09, 0, -1.0}};
  const int thresholds[4] = {0x4200, 0x4100, 0x4030, 0};
  printf("%-16s %-15s %6s %10s %8s %12s %7s %10s %8s %10s\n", "body", "seen", "detail", "draw ms", "% frame",
         "68000 instr", "edges", "spans ms", "% frame", "span calls");
  double orbitEarthFinest = 0, farWorst = 0, orbitWorst = 0;
  std::string orbitWorstBody;
  for (const Body& b : bodies) {
    const uint32_t header = ModelHeader(b.model);
    if (!header) {
      fprintf(stderr, "no model %s\n", b.model);
      return 1;
    }
    for (const Place& p : places)
      for (int detail = 1; detail >= -2; detail--) {
        scene::View v;
        v.distance = p.distance * b.radius, v.right = p.right * b.radius, v.up = p.up * b.radius;
        v.yaw = 270, v.pitch = 10, v.detail = detail;
        v.light[0] = 0.3, v.light[1] = 0.9, v.light[2] = 0.3;
        v.words = {{2, 0x2A5E}, {3, 0x71C3}};
        // As a frame draws the object: the scene and the detail setting's three words, then
        // each time a fresh tree and the render entry.
        scene::SetUp(header, v);
        MemWriteWord(scene::kGvb + 544, thresholds[detail + 2]);
        auto draw = [&] {
          Regs[14] = scene::kGvb;
          Regs[15] = scene::kStack;
          CallGame(zt3_sym::ResetDrawTree.addr);
          Regs[11] = scene::Record(1);
          Regs[14] = scene::Record(2);
          Regs[15] = scene::kStack;
          CallGame(zt3_sym::RenderObject.addr);
        };
        start = bench_zt3_count::Start680x0;
        m68k_icount = 0;
        draw();
        const uint64_t instr = m68k_icount;
        const bool full = MemReadByte(zt3_sym::drawBufferFullFlag.addr) != 0;
        const int edges = BodyEdges();
        spanCalls = 0;
        scene::Show(CallGame);
        const uint64_t calls = spanCalls;
        start = bench_zt3::Start680x0;
        std::vector<double> td, ts;
        for (int i = 0; i < runs; i++) {
          auto t0 = std::chrono::steady_clock::now();
          draw();
          auto t1 = std::chrono::steady_clock::now();
          scene::Show(CallGame);
          auto t2 = std::chrono::steady_clock::now();
          td.push_back(std::chrono::duration<double>(t1 - t0).count());
          ts.push_back(std::chrono::duration<double>(t2 - t1).count());
        }
        const double md = Median(td), ms = Median(ts);
        printf("%-16s %-15s %6d %10.4f %8.2f %12llu %7d %10.4f %8.2f %10llu%s\n", b.model, p.name, detail, md * 1e3,
               md / 0.020 * 100, (unsigned long long)instr, edges, ms * 1e3, ms / 0.020 * 100, (unsigned long long)calls,
               full ? "  (buffer full)" : "");
        if (std::string(b.model) == "WorldEarthlike" && std::string(p.name) == "low orbit" && detail == 1) orbitEarthFinest = md;
        if (std::string(p.name) == "far") farWorst = std::max(farWorst, md);
        if (std::string(p.name) == "low orbit" && detail == 1 && md > orbitWorst) orbitWorst = md, orbitWorstBody = b.model;
      }
  }
  printf("\nbudgets: the earth-like world from low orbit, finest detail: %.4f ms of 1 ms (%.2f%% of the frame)\n",
         orbitEarthFinest * 1e3, orbitEarthFinest / 0.020 * 100);
  printf("         the slowest body from low orbit, finest detail (%s): %.4f ms of 1 ms (%.2f%% of the frame)\n",
         orbitWorstBody.c_str(), orbitWorst * 1e3, orbitWorst / 0.020 * 100);
  printf("         the slowest far ellipse: %.4f ms of 0.05 ms\n", farWorst * 1e3);
  return 0;
}
