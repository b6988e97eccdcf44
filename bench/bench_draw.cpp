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
#include <string>
#include <vector>

#include "bench_image.h"
#include "game_bench.h"
#include "host/hostcall.h"
#include "host/main.h"
#include "harness.h"
#include "machine/body.h"
#include "model_standin.h"
#include "zt3_symbols.h"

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

// A thousand triangles of up to ACROSS pixels across, the first corner placed within xs by ys
// pixels, by a fixed sequence.
void Triangles(int across, int xs, int ys) {
  uint32_t s = 12345;
  auto next = [&](int n) {
    s = s * 1103515245u + 12345u;
    return int((s >> 16) % uint32_t(n));
  };
  for (int i = 0; i < 1000; i++) {
    const int x = next(xs), y = next(ys);
    Call(zt3_sym::FillTriangle.addr,
         {x, y, x + next(across + 1), y + next(across + 1), x + next(across + 1), y + next(across + 1)},
         4 * (1 + i % 15));
  }
}

void SmallTriangles() { Triangles(12, 300, 180); }
// The size of a near ship's faces: spans of tens of pixels, where a fill's start-up shows.
void MidTriangles() { Triangles(40, 280, 160); }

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
    Harness_Run(start);
  }
}

// A model of 200 faces on 120 vertices, drawn through the primitive handlers as the model
// interpreter calls them: a barrel of six rings of 20 points (each ring 10 points and their
// mirrors), its five bands of 40 triangles as 90 mirrored pairs and 20 single faces, each
// with its outward normal; seen from the side, so that half its faces turn away.
standin::Model Barrel() {
  standin::Model m;
  const double kPi = 3.14159265358979;
  int coords[6][10][3];
  for (int i = 0; i < 6; i++) {
    const double r = 60 + 40 * std::sin(kPi * i / 5);
    for (int j = 0; j < 10; j++) {
      const double a = (j + 0.5) * kPi / 10;
      coords[i][j][0] = int(std::lround(r * std::sin(a)));
      coords[i][j][1] = -100 + 40 * i;
      coords[i][j][2] = int(std::lround(r * std::cos(a)));
      m.entries.push_back({0, coords[i][j][0], coords[i][j][1], coords[i][j][2]});
    }
  }
  auto vertex = [](int i, int j, int mirror) { return 2 * (10 * i + j) + mirror; };
  auto at = [&](int v, double p[3]) {
    const int* c = coords[v / 20][(v / 2) % 10];
    p[0] = (v & 1) ? -c[0] : c[0], p[1] = c[1], p[2] = c[2];
  };
  // A triangle's outward normal (away from the barrel's axis), its normal number.
  auto normal = [&](int a, int b, int c) {
    double p[3], q[3], r[3];
    at(a, p), at(b, q), at(c, r);
    const double u[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]}, w[3] = {r[0] - p[0], r[1] - p[1], r[2] - p[2]};
    double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    if (n[0] * (p[0] + q[0] + r[0]) + n[2] * (p[2] + q[2] + r[2]) < 0) n[0] = -n[0], n[1] = -n[1], n[2] = -n[2];
    const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    m.normals.push_back({a, int(std::lround(127 * n[0] / l)), int(std::lround(127 * n[1] / l)), int(std::lround(127 * n[2] / l))});
    return int(2 * m.normals.size());
  };
  auto face = [&](const zt3_sym::Sym& op, int a, int b, int c) {
    const int n = normal(a, b, c);
    m.program.push_back({op, uint16_t(0x0446 << 4), {uint16_t(a << 8 | b), uint16_t(c << 8 | n)}});
  };
  for (int i = 0; i < 5; i++) {
    for (int j = 0; j < 9; j++) {
      face(zt3_sym::DrawMirroredFacePair, vertex(i, j, 0), vertex(i, j + 1, 0), vertex(i + 1, j + 1, 0));
      face(zt3_sym::DrawMirroredFacePair, vertex(i, j, 0), vertex(i + 1, j + 1, 0), vertex(i + 1, j, 0));
    }
    for (int j : {0, 9}) {  // the strips across the mirror plane, in front and behind
      face(zt3_sym::FaceOpcode, vertex(i, j, 0), vertex(i, j, 1), vertex(i + 1, j, 1));
      face(zt3_sym::FaceOpcode, vertex(i, j, 0), vertex(i + 1, j, 1), vertex(i + 1, j, 0));
    }
  }
  m.scale = 6;
  return m;
}

constexpr uint32_t kBarrelHeader = 0x81000, kBarrelRecord = 0x88000, kByteCode = 0x8C000;
standin::Model barrel;
char barrelNote[160];

void HarnessStyleCall(uint32_t addr) { CallOnStack(addr); }

void SetUpBarrel() {
  barrel = Barrel();
  standin::WriteModel(barrel, kBarrelHeader);
  MemWriteWord(kModelTable + 4, int(kBarrelHeader - kModelTable));
  int16_t matrix[9];
  standin::TurnedMatrix(0.3, -0.05, matrix);  // a little turned and tilted: half the barrel in view
  const int32_t origin[3] = {0, 0, 40000};
  standin::WriteRecord(kBarrelRecord, matrix, origin, 4);
  const int light[3] = {14630, -19507, 21458};
  for (uint32_t i = 0; i < 3; i++) MemWriteWord(0x148 + 556 + 2 * uint32_t(i), light[i]);
  for (uint32_t i = 0; i < 8; i++) MemWriteWord(0x148 + 576 + 2 * i, int(0x0111 * (8 - i)) & 0x0FFF);
}

// The frame by the real view-position entry, the buffers of the model draw, every opcode.
void DrawBarrel() {
  Call(zt3_sym::ResetDrawTree.addr, {}, 0);
  Regs[14] = kBarrelRecord;
  Regs[15] = 0xF0000 - 4;
  wrlong(Regs[15], HARNESS_SENTINEL);
  harness_entry = zt3_sym::RenderModelAtViewPosition.addr;
  Harness_Run(start);
  standin::Draw d = standin::Prepare(0xF0000 - 8, kBarrelHeader, HarnessStyleCall);
  standin::RunProgram(d, barrel.program, kByteCode, HarnessStyleCall);
  // What the draw did: records rotated (state set) and projected (this stamp), faces turned
  // away (their normal's shade word), nodes linked into the tree.
  int rotated = 0, projected = 0, away = 0, faces = 0;
  for (uint32_t rec = d.a4; rec < d.a4 + 64 * barrel.entries.size(); rec += 32) {
    rotated += MemReadWord(rec + 18) != 0;
    projected += (MemReadByte(rec + 19) & 0xFF) == 2;
  }
  for (const standin::Op& op : barrel.program) {
    const int n = op.operands[1] & 0xFF;
    const bool pair = op.handler.addr == zt3_sym::DrawMirroredFacePair.addr;
    for (int k = 0; k < (pair ? 2 : 1); k++, faces++) away += (MemReadWord(d.cache + 2 * uint32_t(n ^ k)) & 0x8000) != 0;
  }
  std::vector<uint32_t> pending = {uint32_t(MemReadLong(zt3_sym::drawTreeBase.addr))};
  int nodes = -1;  // the sentinel is not one
  while (!pending.empty()) {
    const uint32_t node = pending.back();
    pending.pop_back();
    nodes++;
    for (uint32_t link : {4u, 8u})
      if (const uint32_t next = uint32_t(MemReadLong(node + link))) pending.push_back(next);
  }
  snprintf(barrelNote, sizeof barrelNote, "    %d vertices rotated, %d projected; %d of %d faces turned away; %d nodes written",
           rotated, projected, away, faces, nodes);
}

const Workload kWorkloads[] = {
    {"full-screen quad", FullScreenQuad},
    {"1000 small triangles", SmallTriangles},
    {"1000 40-pixel triangles", MidTriangles},
    {"100-point polygon", Polygon100},
    {"1000 random-key nodes", RandomKeyNodes},
    {"100 RenderObject", RenderHundredObjects},
    {"200-face model", DrawBarrel},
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
  SetUpBarrel();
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
    if (w.run == nullptr) continue;
    if (std::string(w.name) == "200-face model") puts(barrelNote);
  }
  return 0;
}
