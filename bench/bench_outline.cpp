// The models of the renderer's second half, interpreted and drawn through the translated game
// program: the named station at docking distance (its docking face with the name and labels,
// the pods, the turret children), the Kite with its tube nacelles and teardrop flames, and a
// text of 20 characters. For each: the median time of a frame's draw (the render entry, the
// interpreter, the draw tree and the fillers into the screen) and its share of the 20 ms
// frame, the opcodes the draw ran, the nodes it made, the host span calls, and the 68000
// instructions and dispatches (from a counting build of the same program).
// Budget: the named station at docking distance within 2 ms (10% of the frame).
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench_image.h"
#include "game_bench.h"
#include "host/hostcall.h"
#include "model_scene.h"
#include "model_standin.h"
#include "tools/modelc/opcodes.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

using Start = void (*)();
Start start = bench_zt3::Start680x0;
uint64_t spanCalls;
HostCall real[HCALL_SLOTS];

constexpr uint32_t kGvb = 0x148, kRecord = 0x88000, kTable = 0x80000, kTextModel = 0x80100, kTexts = 0xA8000;

struct Scene {
  const char* name;
  uint32_t table;  // the model table
  int number;
  double yaw, pitch;
  std::array<int32_t, 3> origin;
  const char* objectName;
  int opcodes = 0, nodes = 0;
};

int CountNodes(uint32_t node) {
  if (!node) return 0;
  return 1 + CountNodes(uint32_t(MemReadLong(node + 4))) + CountNodes(uint32_t(MemReadLong(node + 8)));
}

// One frame's draw of the scene's model: the tree emptied, the model drawn by the real
// view-position entry, the colours committed and the tree drawn into the back screen.
void Frame(Scene& s) {
  using namespace zt3_sym;
  game_bench::Enter(start, ResetDrawTree.addr);
  MemWriteLong(kGvb + 14470, int(s.table));
  int16_t m[9];
  standin::TurnedMatrix(s.yaw * M_PI / 180, s.pitch * M_PI / 180, m);
  standin::WriteRecord(kRecord, m, s.origin.data(), s.number);
  for (uint32_t i = 0; i < 20; i++) MemWriteByte(kRecord + 246 + i, 0);
  for (size_t i = 0; s.objectName[i]; i++) MemWriteByte(kRecord + 246 + uint32_t(i), s.objectName[i]);
  MemWriteWord(kRecord + 114, 32);  // the phase: the beacon on
  MemWriteLong(modelOpcodeBudget.addr, 0x77777777);
  Regs[14] = kRecord;
  Regs[15] = 0xF0000 - 4;
  wrlong(Regs[15], HARNESS_SENTINEL);
  harness_entry = RenderModelAtViewPosition.addr;
  Harness_Run(start);
  s.opcodes = int(65536 - uint32_t(MemReadLong(modelOpcodeBudget.addr)));
  s.nodes = CountNodes(uint32_t(MemReadLong(drawTreeBase.addr))) - 1;
  Regs[9] = scene::kPalettePair;
  game_bench::Enter(start, CommitExtPalette.addr);
  game_bench::Enter(start, RenderDrawTree.addr);
}

// A model of one text opcode: 20 characters of the font in its colour, at its origin.
void WriteTextModel() {
  standin::Model m;
  m.entries = {{0, 0, 0, 0}};
  m.scale = 4;
  standin::WriteModel(m, kTextModel);
  MemWriteWord(kTable + 2, int(kTextModel - kTable));
  const uint32_t p = kTextModel + uint32_t(MemReadWord(kTextModel) & 0xFFFF);
  const uint16_t text[] = {uint16_t(0x0EE0 << 4 | modeldef::Number(modeldef::Opcode::ModelText)), uint16_t((1 << 4 | 5) << 8), 0,
                           0x4000, 0, 0};
  for (uint32_t i = 0; i < 6; i++) MemWriteWord(p + 2 * i, text[i]);
  const char* s = "Kestrane Halcyon 42!";
  MemWriteWord(kTexts - 2, 2);
  MemWriteWord(kTexts, 2);
  for (size_t i = 0; i <= strlen(s); i++) MemWriteByte(kTexts + 2 + uint32_t(i), s[i]);
  MemWriteLong(kGvb + 14474, int(kTexts));
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  MemWriteLong(0x30, 0xF0000);
  MemWriteLong(0x34, 0x100000);
  MemWriteLong(0x38, 0xF0000);
  memcpy(real, hcalls.data(), sizeof real);
  // Each span service counted, then done for real.
  hcalls[6] = [] { spanCalls++, real[6](); };
  hcalls[9] = [] { spanCalls++, real[9](); };
  hcalls[10] = [] { spanCalls++, real[10](); };
  hcalls[11] = [] { spanCalls++, real[11](); };
  hcalls[22] = [] { spanCalls++, real[22](); };
  const int light[3] = {12000, -22000, 20000};
  for (uint32_t i = 0; i < 3; i++) MemWriteWord(kGvb + 556 + 2 * i, light[i]);
  for (uint32_t i = 0; i < 16; i++) MemWriteByte(kGvb + 576 + i, MemReadByte(zt3_sym::LightRecordTable.addr + i));
  WriteTextModel();
  const uint32_t defaults = zt3_sym::DefaultModelTable.addr;
  std::vector<Scene> scenes = {
      {"station, docking face", defaults, scene::DefaultNumber(zt3_sym::HubModel.addr), 8, 6, {-300, -900, 18000}, "Halcyon Orbital"},
      {"station, whole", defaults, scene::DefaultNumber(zt3_sym::HubModel.addr), 125, 38, {-600, 300, 44000}, "Halcyon Orbital"},
      {"Kite, side", defaults, scene::DefaultNumber(zt3_sym::KiteModel.addr), 110, -35, {0, 0, 5000}, ""},
      {"Kite, from behind", defaults, scene::DefaultNumber(zt3_sym::KiteModel.addr), -12, 12, {0, 0, 4000}, ""},
      {"20-character text", kTable, 2, 0, 0, {-2400, 0, 9000}, ""},
  };
  printf("%-24s %9s %8s %8s %6s %6s %12s %11s\n", "workload", "median ms", "% frame", "opcodes", "nodes", "spans",
         "68000 instr", "dispatches");
  for (Scene& s : scenes) {
    spanCalls = 0;
    const game_bench::Figures f = game_bench::Measure(start, [&] { Frame(s); }, runs, 1);
    const uint64_t spans = spanCalls / uint64_t(runs + 1);
    printf("%-24s %9.3f %8.2f %8d %6d %6llu %12llu %11llu\n", s.name, f.median * 1e3, f.median / 0.020 * 100, s.opcodes,
           s.nodes, (unsigned long long)spans, (unsigned long long)f.instructions, (unsigned long long)f.dispatches);
  }
  return 0;
}
