// The ship types of the game's image (DefaultModelTable 20 to 78), each drawn as the game
// draws an object (tests/game/model_scene.h: RenderObject, the interpreter, its handlers):
// at docking distance (2.5 radii, the whole ship on the screen) and far off (64 radii, a
// few pixels: the few faces of its small drawing), the opcodes, the nodes, the draw's time
// and, apart, the time the tree's walk and fillers take. Then a busy scene in one tree: ten
// ships at the distances of a port's approach and the effects of a fight (an explosion, a
// shield, two flashes, a mount flash, a canister), interpreted and drawn; and the busiest
// scene the modules make, the same before a port at docking distance with a planet and a
// star, against the 4 ms (20% of the frame) it may take.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench_image.h"
#include "game_bench.h"
#include "host/hostcall.h"
#include "machine/body.h"
#include "model_scene.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

using Start = void (*)();
Start start = bench_zt3::Start680x0;

void Call(uint32_t addr) {
  Regs[15] -= 4;
  wrlong(Regs[15], HARNESS_SENTINEL);
  harness_entry = addr;
  Harness_Run(start);
}

uint32_t Header(int model) {
  const uint32_t table = zt3_sym::DefaultModelTable.addr;
  return table + (MemReadWord(table + uint32_t(model)) & 0xFFFF);
}

std::string NameOf(uint32_t header) {
  for (const zt3_sym::Sym& s : zt3_sym::all) {
    const std::string n = s.name;
    if (s.addr == header && n.size() > 5 && n.compare(n.size() - 5, 5, "Model") == 0) return n.substr(0, n.size() - 5);
  }
  return "?";
}

// One ship drawn (the tree reset each time), and the walk of its tree apart.
struct Result {
  scene::Drawn d;
  game_bench::Figures f;
  double nodes = 0;
};
Result Measure(uint32_t header, const scene::View& v, int runs) {
  Result r;
  r.d = scene::Draw(header, v, Call);
  auto draw = [] { scene::Redraw(Call); };
  r.f = game_bench::Measure(start, draw, runs, 20);
  auto both = [&] {
    draw();
    scene::Show(Call);
  };
  r.nodes = std::max(0.0, game_bench::Measure(start, both, runs, 20).median - r.f.median);
  return r;
}

// The busy scene: objects of the image's table in slots 2 up before the viewer in slot 1,
// each at a distance (radii of its own), across the view by fractions of that distance, and
// turned, drawn into one tree.
struct Placed {
  int model;
  double radii, yaw, pitch, right, up;
  std::vector<std::pair<int, int>> words;
};

void SetUpScene(const std::vector<Placed>& objects) {
  // The viewer and the light as scene::SetUp makes them, with the game's own model table.
  scene::View first;
  scene::SetUp(Header(objects[0].model), first);
  MemWriteLong(scene::kGvb + scene::gModelTableBase, int(zt3_sym::DefaultModelTable.addr));
  for (size_t k = 0; k < objects.size(); k++) {
    const Placed& p = objects[k];
    const int slot = int(k) + 2;
    const uint32_t r = scene::Record(slot);
    for (uint32_t i = 0; i < uint32_t(scene::kRecordBytes); i++) MemWriteByte(r + i, 0);
    MemWriteByte(scene::kObjectArea + uint32_t(slot), 0x4F);
    MemWriteByte(r + scene::fOwnSlot, slot);
    MemWriteByte(r + scene::fWorldStamp, 3);
    scene::View v;
    v.yaw = p.yaw, v.pitch = p.pitch;
    int16_t m[9];
    scene::Orientation(v, m);
    for (uint32_t i = 0; i < 9; i++) MemWriteWord(r + 2 * i, m[i]);
    MemWriteWord(r + scene::fModelNumber, p.model);
    const uint32_t h = Header(p.model);
    const double unit = std::ldexp(1.0, int16_t(MemReadWord(h + 10)) + int16_t(MemReadWord(h + 12)));
    const double d = p.radii * (MemReadWord(h + 14) & 0xFFFF) * unit;
    const double pos[3] = {p.right * d, p.up * d, d};
    for (uint32_t i = 0; i < 3; i++) {
      const int64_t q = int64_t(std::llround(pos[i]));
      MemWriteLong(r + scene::fRelative + 4 * i, int32_t(uint32_t(q)));
      MemWriteLong(r + scene::fRelative + 12 + 4 * i, int32_t(uint64_t(q) >> 32));
    }
    MemWriteWord(r + scene::fParamWords, 0x1234);
    for (auto [n, w] : p.words) MemWriteWord(r + scene::fParamWords + 2 * uint32_t(n), w);
  }
}

void DrawScene(size_t count) {
  Regs[14] = scene::kGvb;
  Regs[15] = scene::kStack;
  Call(zt3_sym::ResetDrawTree.addr);
  for (size_t k = 0; k < count; k++) {
    Regs[11] = scene::Record(1);
    Regs[14] = scene::Record(int(k) + 2);
    Regs[15] = scene::kStack;
    Call(zt3_sym::RenderObject.addr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
  LoadBenchImage(ZT3_IMAGE);
  MemWriteLong(0x30, 0xF0000);
  MemWriteLong(0x34, 0x100000);
  MemWriteLong(0x38, 0xF0000);
  hcalls[18] = [] {};

  printf("%-4s %-10s | %-33s | %-33s\n", "", "", "docking distance (2.5 radii)", "far (64 radii)");
  printf("%-4s %-10s | %7s %5s %8s %9s | %7s %5s %8s %9s\n", "no.", "ship", "opcodes", "nodes", "draw us", "nodes us",
         "opcodes", "nodes", "draw us", "nodes us");
  double nearMost = 0, farMost = 0;
  int opsMost = 0, farOpsMost = 0;
  for (int model = 20; model <= 78; model += 2) {
    const uint32_t h = Header(model);
    if (h == Header(0)) continue;
    const int radius = MemReadWord(h + 14) & 0xFFFF;
    scene::View v;
    v.yaw = 150, v.pitch = 20;
    v.words = {{0, 0x1234}};
    v.distance = 2.5 * radius;
    const Result n = Measure(h, v, runs);
    v.distance = 64.0 * radius;
    const Result f = Measure(h, v, runs);
    printf("%-4d %-10s | %7d %5d %8.2f %9.2f | %7d %5d %8.2f %9.2f\n", model, NameOf(h).c_str(), n.d.opcodes, n.d.nodes,
           n.f.median * 1e6, n.nodes * 1e6, f.d.opcodes, f.d.nodes, f.f.median * 1e6, f.nodes * 1e6);
    nearMost = std::max(nearMost, n.f.median + n.nodes);
    farMost = std::max(farMost, f.f.median + f.nodes);
    opsMost = std::max(opsMost, n.d.opcodes);
    farOpsMost = std::max(farOpsMost, f.d.opcodes);
  }
  printf("the most at docking distance: %d opcodes, %.3f ms drawn (%.2f%% of the frame); far: %d opcodes, %.3f ms\n\n",
         opsMost, nearMost * 1e3, nearMost / 0.020 * 100, farOpsMost, farMost * 1e3);

  // The busy scene: the approach to a port with a fight going on.
  const std::vector<Placed> scene = {
      {60, 3.0, 130, 10, -0.2, 0.1, {}},  {50, 6.0, 200, 5, 0.5, -0.2, {}},  {32, 2.5, 150, 20, 0, 0, {}},
      {36, 4.0, 60, -10, -0.6, 0.3, {}},  {40, 5.0, 300, 15, 0.7, 0.2, {}},  {22, 8.0, 90, 0, -0.8, -0.3, {}},
      {46, 6.0, 20, 30, 0.3, 0.4, {}},    {62, 7.0, 240, -5, -0.3, -0.4, {}}, {28, 12.0, 170, 25, 0.9, 0.3, {}},
      {66, 9.0, 110, 10, 0.6, -0.4, {}},
      {188, 6.0, 0, 0, 0.4, 0.3, {{0, 50}, {6, 0}, {7, 0}}},  {192, 5.0, 0, 0, -0.5, -0.2, {{33, 200}, {34, 256}}},
      {200, 8.0, 40, 30, 0.1, -0.3, {}},  {200, 8.0, 200, -30, 0.1, -0.3, {}}, {190, 20.0, 0, 0, -0.2, 0, {{4, 2}}},
      {184, 30.0, 30, 40, 0.3, -0.3, {{1, 3}}},
  };
  SetUpScene(scene);
  DrawScene(scene.size());
  const int nodes = scene::Nodes(uint32_t(MemReadLong(zt3_sym::drawTreeBase.addr))) - 1;
  const int bytes = int(uint32_t(MemReadLong(zt3_sym::drawNodeAllocPtr.addr)) - uint32_t(MemReadLong(zt3_sym::drawTreeBase.addr)));
  const game_bench::Figures draw = game_bench::Measure(start, [&] { DrawScene(scene.size()); }, runs, 10);
  const game_bench::Figures both = game_bench::Measure(start, [&] {
    DrawScene(scene.size());
    scene::Show(Call);
  }, runs, 10);
  printf("busy scene: ten ships and six effects in one tree: %d nodes, %d buffer bytes\n", nodes, bytes);
  printf("  interpreted: %.3f ms (%.2f%% of the frame), %llu 68000 instructions\n", draw.median * 1e3,
         draw.median / 0.020 * 100, (unsigned long long)draw.instructions);
  printf("  interpreted and drawn: %.3f ms, %.2f%% of the frame: %.0f%% of the 4 ms budget\n\n", both.median * 1e3,
         both.median / 0.020 * 100, both.median / 0.004 * 100);

  // The busiest scene the modules make: the same ships and effects before a port at docking
  // distance (its berth filling the view, the doors open), with an earth-like planet behind
  // them and the star of the place far off; once with the Octagon and once with the Hub. Each
  // figure is measured in five rounds of `runs` runs: the median of the rounds' medians, and
  // their spread, so that a figure taken on a busy machine shows itself.
  printf("the busiest scene: a port at docking distance, ten ships, two bodies, six effects, in one tree\n");
  printf("%-8s %5s %6s %10s | %-29s | %-29s | %s\n", "port", "nodes", "bytes", "68000 ins", "interpreted ms (spread)",
         "interpreted and drawn ms", "% of 4 ms, % of 20 ms");
  const Placed ports[] = {{106, 1.8, 90, 10, 0, 0, {{1, 0xC000}}}, {104, 1.8, 0, 10, 0, 0, {{1, 0xC000}}}};
  for (const Placed& port : ports) {
    std::vector<Placed> busiest = {port};
    busiest.insert(busiest.end(), scene.begin(), scene.end());
    busiest.push_back({134, 3.0, 200, 20, 0.45, 0.2, {{2, 0x2A5E}, {3, 0x71C3}}});
    busiest.push_back({160, 40.0, 0, 0, -0.4, 0.25, {{2, 0x2A5E}, {3, 0x71C3}}});
    SetUpScene(busiest);
    DrawScene(busiest.size());
    const uint32_t base = uint32_t(MemReadLong(zt3_sym::drawTreeBase.addr));
    const int n = scene::Nodes(base) - 1;
    const int b = int(uint32_t(MemReadLong(zt3_sym::drawNodeAllocPtr.addr)) - base);
    const bool full = MemReadByte(zt3_sym::drawBufferFullFlag.addr) != 0;
    struct Spread {
      double median, low, high;
      uint64_t instructions;
    };
    auto rounds = [&](const std::function<void()>& run) {
      std::vector<double> medians;
      uint64_t instructions = 0;
      for (int round = 0; round < 5; round++) {
        const game_bench::Figures f = game_bench::Measure(start, run, runs, 10);
        medians.push_back(f.median), instructions = f.instructions;
      }
      std::sort(medians.begin(), medians.end());
      return Spread{medians[2], medians.front(), medians.back(), instructions};
    };
    const Spread in = rounds([&] { DrawScene(busiest.size()); });
    const Spread all = rounds([&] {
      DrawScene(busiest.size());
      scene::Show(Call);
    });
    printf("%-8s %5d %6d %10llu | %7.3f (%.3f to %.3f)      | %7.3f (%.3f to %.3f)      | %.0f%%, %.1f%%%s\n",
           NameOf(Header(port.model)).c_str(), n, b, (unsigned long long)in.instructions, in.median * 1e3, in.low * 1e3,
           in.high * 1e3, all.median * 1e3, all.low * 1e3, all.high * 1e3, all.median / 0.004 * 100,
           all.median / 0.020 * 100, full ? "  (the draw buffer filled)" : "");
  }
  return 0;
}
