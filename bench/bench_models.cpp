// The model interpreter through the translated game program, each draw as the game draws an
// object (tests/game/model_scene.h: RenderObject, the interpreter and its handlers):
// - nanoseconds an opcode: a program of 10,000 arithmetic opcodes (a loop of 100), less the
//   same draw of an empty program;
// - the Wren (model 32) and the escape capsule (18) at three distances: opcodes, nodes, the
//   draw's time and, apart, the time the tree's walk and fillers take to draw its nodes;
// - the budget: 40 models of 150 opcodes interpreted within 1 ms (5% of the 20 ms frame),
//   node drawing apart.
// Each figure is the median of several runs; the instructions and dispatches come from the
// counting build. The programs are model sources compiled here by modelc.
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
#include "model_source.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

using Start = void (*)();
Start start = bench_zt3::Start680x0;
constexpr uint32_t kProgramAt = 0x90000;

// A game routine called with the registers as set, a7 as it stands.
void Call(uint32_t addr) {
  Regs[15] -= 4;
  wrlong(Regs[15], HARNESS_SENTINEL);
  harness_entry = addr;
  Harness_Run(start);
}

// A model source compiled and put at kProgramAt; its header's address.
uint32_t PutModel(const std::string& text) {
  modelc::Compiled c;
  std::vector<modelc::Error> errors;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!modelc::Compile({{"bench", text}}, c, errors) ||
      !modelc::ModelBytes(c.models[0], [](const std::string&, uint16_t&) { return false; }, bytes, error)) {
    for (const modelc::Error& e : errors) fprintf(stderr, "bench:%d: %s\n", e.line, e.message.c_str());
    fprintf(stderr, "%s\n", error.c_str());
    exit(1);
  }
  for (size_t i = 0; i < bytes.size(); i++) MemWriteByte(kProgramAt + uint32_t(i), bytes[i]);
  return kProgramAt;
}

// `body` arithmetic statements run `loops` times: with the loop's count and test, 100
// opcodes a pass when the body has 98.
std::string ArithmeticProgram(int body, int loops) {
  static const char* const kOps[] = {"+ var 2", "- #3", "* var 3", "/ #7", "shr #1", "shl #2", "asr #1", "max var 2",
                                     "below #60*1024", "atleast #5", "atmost var 4", "and var 3"};
  const std::string count = loops < 64 ? "#" + std::to_string(loops) : "#10 * #" + std::to_string(loops / 10);
  std::string s = "model Bench in default 0\n  radius 100\n  let var 6 = " + count + "\n";
  s += "top:\n";
  for (int i = 0; i < body; i++) {
    const int dest = 1 + i % 5;
    if (i % 7 == 3) s += "  let var " + std::to_string(dest) + " = #1*1024 * sin var " + std::to_string(1 + (i + 2) % 5) + "\n";
    else s += "  let var " + std::to_string(dest) + " = var " + std::to_string(1 + (i + 1) % 5) + " " + kOps[i % 12] + "\n";
  }
  s += "  let var 6 = var 6 - #1\n  if var 6 goto top\n  end\n";
  return s;
}

struct Result {
  game_bench::Figures f;
  scene::Drawn d;
};

// The model at `header` drawn in `v` (the scene set up once, then only the tree reset and
// the render entry run, as a frame does).
Result MeasureDraw(uint32_t header, const scene::View& v, int repeat, int runs) {
  Result r;
  r.d = scene::Draw(header, v, Call);
  r.f = game_bench::Measure(start, [] { scene::Redraw(Call); }, runs, repeat);
  return r;
}

// The tree the last draw left, drawn by the walk and fillers (the nodes' cost, apart).
double MeasureShow(uint32_t header, const scene::View& v, int runs) {
  auto run = [&] {
    scene::Draw(header, v, Call);
    scene::Show(Call);
  };
  const double both = game_bench::Measure(start, run, runs, 20).median;
  const double draw = MeasureDraw(header, v, 20, runs).f.median;
  return std::max(0.0, both - draw);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  MemWriteLong(0x30, 0xF0000);
  MemWriteLong(0x34, 0x100000);
  MemWriteLong(0x38, 0xF0000);
  hcalls[18] = [] {};  // no model here asks for a sound, but none would play

  scene::View front;
  front.yaw = 150, front.pitch = 20, front.distance = 400;

  // ns an opcode.
  const uint32_t arith = PutModel(ArithmeticProgram(98, 100));
  const Result big = MeasureDraw(arith, front, 5, runs);
  const uint32_t empty = PutModel("model Bench in default 0\n  radius 100\n  end\n");
  const Result none = MeasureDraw(empty, front, 200, runs);
  const int ops = big.d.opcodes - none.d.opcodes;
  const double perOp = (big.f.median - none.f.median) / ops;
  printf("arithmetic program: %d opcodes, %.3f ms a draw, %.1f ns an opcode (%.1f 68000 instructions, %.2f dispatches)\n",
         big.d.opcodes, big.f.median * 1e3, perOp * 1e9, double(big.f.instructions - none.f.instructions) / ops,
         double(big.f.dispatches - none.f.dispatches) / ops);
  printf("an empty program's draw (RenderObject, the buffers, one opcode): %.2f us\n\n", none.f.median * 1e6);

  // The two models at three distances.
  printf("%-16s %9s %8s %6s %10s %10s %12s %10s\n", "model", "distance", "opcodes", "nodes", "draw us", "% frame",
         "68000 instr", "nodes us");
  struct Seen {
    const char* name;
    const zt3_sym::Sym& label;
    double distances[3];
  } models[] = {{"Wren (32)", zt3_sym::WrenModel, {200, 800, 3000}},
                {"capsule (18)", zt3_sym::EscapeCapsuleModel, {60, 300, 1500}}};
  for (const Seen& m : models)
    for (double dist : m.distances) {
      scene::View v = front;
      v.distance = dist;
      v.words = {{0, 0x1234}};
      const Result r = MeasureDraw(m.label.addr, v, 50, runs);
      const double show = MeasureShow(m.label.addr, v, runs);
      printf("%-16s %9.0f %8d %6d %10.2f %10.3f %12llu %10.2f\n", m.name, dist, r.d.opcodes, r.d.nodes, r.f.median * 1e6,
             r.f.median / 0.020 * 100, (unsigned long long)r.f.instructions, show * 1e6);
    }

  // The budget: 40 models of 150 opcodes, interpreted only.
  const uint32_t model150 = PutModel(ArithmeticProgram(148, 1));
  const Result one = MeasureDraw(model150, front, 200, runs);
  const double forty = 40 * one.f.median, fortyInterp = 40 * 150 * perOp;
  printf("\nbudget: 40 models of 150 opcodes within 1 ms (5%% of the frame)\n");
  printf("  40 draws of a %d-opcode model: %.3f ms, %.2f%% of the frame (the render entry's own work included)\n",
         one.d.opcodes, forty * 1e3, forty / 0.020 * 100);
  printf("  their 6,000 opcodes alone: %.3f ms, %.2f%% of the frame, %.0f%% of the budget\n", fortyInterp * 1e3,
         fortyInterp / 0.020 * 100, fortyInterp / 0.001 * 100);
  return 0;
}
