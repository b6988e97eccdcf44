// A model drawn as the game draws an object: a viewer and the object in the main object table,
// the scene's light and white light record, the detail setting, the object's words and the
// frame's variables as asked, the object drawn by the real render entry (RenderObject, with
// its size classes, far disc and visibility test) into a fresh draw tree, the frame's colours
// committed, and the tree drawn by the real walk and fillers. Shared by the model preview, the
// reference pictures, the test that draws every model of the game's tables, and the benchmark,
// each with its own way of calling a game routine.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "machine/body.h"
#include "scratch_memory.h"
#include "zt3_symbols.h"

namespace scene {

using CallFn = void (*)(uint32_t addr);

constexpr uint32_t kGvb = 0x148, kObjectArea = 0xD148, kStack = scratch::kStack, kFrame = kStack - 8;
// A model of no default table is drawn from a copy under a table of its own; the frame's
// colours go into a palette pair. All of it where no draw reaches (scratch_memory.h).
constexpr uint32_t kTable = scratch::kTable, kModel = scratch::kModel, kModelBytes = scratch::kModelBytes;
constexpr uint32_t kPalettePair = scratch::kPalettes;
constexpr int kRecordBytes = 286;

// Record fields and global fields the scene sets.
enum : uint32_t {
  fWorldStamp = 19, fRelative = 44, fParent = 68, fInParent = 69, fModelNumber = 90, fDrawSizeBias = 88,
  fDrawSizeClass = 95,
  fViewStamp = 92, fOwnSlot = 93, fScreen = 110, fParamWords = 114, fName = 246,
  gFrameCounter = 538, gDetail = 540, gLight = 556, gLightRecord = 576, gObjectAreaBase = 14462,
  gMainObjectArea = 14466, gModelTableBase = 14470, gTextTableBase = 14474,
};

inline uint32_t Record(int slot) { return kObjectArea + 116 + uint32_t(kRecordBytes * slot); }

struct View {
  double yaw = 150, pitch = 20, roll = 0;  // degrees: turned about y, tilted towards the eye (seen from above), rolled
  double distance = 0;                      // model units from the eye to the origin (0: 4 radii)
  double right = 0, up = 0;                 // the origin moved across the view, in model units
  double light[3] = {0.45, -0.6, 0.66};     // the direction the light travels, in view axes
  std::vector<std::pair<int, int>> words;   // object words (modelParamWords) n = value
  std::vector<std::pair<int, int>> variables;  // byte-code variables n = value before the draw
  int detail = 0;                           // detailShift (detailShiftDouble twice it)
  std::string name;                         // the object's name (+246), which texts may show
};

// What the draw made.
struct Drawn {
  bool modelRun = false;  // the program ran (not beyond range, outside the view or a far disc)
  int opcodes = 0;        // opcodes the draw ran
  bool budgetSpent = false;
  bool bufferFull = false;
  int nodes = 0;          // nodes of the draw tree (a list counts once)
  int bufferBytes = 0;    // bytes of the draw buffer the frame used, the sentinel's included
  int colours = 0;        // extended-palette entries the frame took
  uint32_t stackAfter = 0;  // a7 after the entry: kStack when it kept it
  int screenX = 0, screenY = 0;
};

inline int Nodes(uint32_t node) {
  if (!node) return 0;
  return 1 + Nodes(uint32_t(MemReadLong(node + 4))) + Nodes(uint32_t(MemReadLong(node + 8)));
}

// The orientation of the model as object axes in world (= the viewer's) axes: column j axis j.
inline void Orientation(const View& v, int16_t m[9]) {
  const double a = v.yaw * M_PI / 180, b = -v.pitch * M_PI / 180, c = v.roll * M_PI / 180;
  const double ry[3][3] = {{std::cos(a), 0, std::sin(a)}, {0, 1, 0}, {-std::sin(a), 0, std::cos(a)}};
  const double rx[3][3] = {{1, 0, 0}, {0, std::cos(b), -std::sin(b)}, {0, std::sin(b), std::cos(b)}};
  const double rz[3][3] = {{std::cos(c), -std::sin(c), 0}, {std::sin(c), std::cos(c), 0}, {0, 0, 1}};
  double t[3][3] = {}, r[3][3] = {};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      for (int k = 0; k < 3; k++) t[i][j] += rx[i][k] * ry[k][j];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      for (int k = 0; k < 3; k++) r[i][j] += rz[i][k] * t[k][j];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) m[3 * i + j] = int16_t(std::lround(32767 * r[i][j]));
}

// A default model table in memory: the game's own (DefaultModelTable), or one a test or the
// preview laid out with its models from the sources.
struct Table {
  uint32_t at = 0, end = 0;  // its first word, and the end of its words
  uint32_t texts = 0;        // the text table current with it (ids $4000 up), 0: DefaultTextTable
};
inline Table GameTable() { return {zt3_sym::DefaultModelTable.addr, zt3_sym::DefaultModelTableEnd.addr}; }
// The title's table, current while the title's scenes are drawn (their children are found there).
inline Table TitleTable() {
  return {zt3_sym::titleModelTable.addr, zt3_sym::titleModelTableEnd.addr, zt3_sym::titleTextTable.addr};
}

// The number of the model at `header` in `table` (in which its children are looked up), or -1.
inline int DefaultNumber(uint32_t header, const Table& table = GameTable()) {
  for (uint32_t n = 0; table.at + 2 * n < table.end; n++)
    if (table.at + uint32_t(MemReadWord(table.at + 2 * n) & 0xFFFF) == header) return int(2 * n);
  return -1;
}

// The scene set up for the model whose header is at `header`, without drawing: a model of the
// default table (the game's, or `table`) is drawn from it with its number, so that its
// children are found there; any other is copied with what follows it to kModel, under model
// number 2 of a table of its own.
inline void SetUp(uint32_t header, const View& v, const Table& table = GameTable()) {
  const int number = DefaultNumber(header, table);
  uint32_t drawn = header;
  if (number >= 0) {
    MemWriteLong(kGvb + gModelTableBase, int(table.at));
  } else {
    std::vector<uint8_t> bytes(kModelBytes);
    for (uint32_t i = 0; i < kModelBytes; i++) bytes[i] = uint8_t(MemReadByte(header + i));
    for (uint32_t i = 0; i < kModelBytes; i++) MemWriteByte(kModel + i, bytes[i]);
    MemWriteWord(kTable, int(kModel - kTable));
    MemWriteWord(kTable + 2, int(kModel - kTable));
    MemWriteLong(kGvb + gModelTableBase, int(kTable));
    drawn = kModel;
  }
  MemWriteLong(kGvb + gTextTableBase, int(table.texts ? table.texts : zt3_sym::DefaultTextTable.addr));
  MemWriteLong(kGvb + gObjectAreaBase, int(kObjectArea));
  MemWriteLong(kGvb + gMainObjectArea, int(kObjectArea));
  MemWriteByte(kGvb + gFrameCounter, 3);
  MemWriteWord(kGvb + gDetail, v.detail);
  MemWriteWord(kGvb + gDetail + 2, 2 * v.detail);
  MemWriteWord(kGvb + gDetail + 4, 0);
  const double l = std::sqrt(v.light[0] * v.light[0] + v.light[1] * v.light[1] + v.light[2] * v.light[2]);
  for (uint32_t i = 0; i < 3; i++) MemWriteWord(kGvb + gLight + 2 * i, int(std::lround(32512 * v.light[i] / l)));
  for (uint32_t i = 0; i < 16; i++) MemWriteByte(kGvb + gLightRecord + i, MemReadByte(zt3_sym::LightRecordTable.addr + i));
  // The viewer (slot 1) at the world's origin in its own axes, the model (slot 2) before it.
  for (int slot : {1, 2}) {
    const uint32_t r = Record(slot);
    for (uint32_t i = 0; i < uint32_t(kRecordBytes); i++) MemWriteByte(r + i, 0);
    MemWriteByte(kObjectArea + uint32_t(slot), 0x4F);
    MemWriteByte(r + fOwnSlot, slot);
    MemWriteByte(r + fWorldStamp, 3);
  }
  const uint32_t viewer = Record(1), model = Record(2);
  for (uint32_t i = 0; i < 3; i++) MemWriteWord(viewer + 8 * i, 32767);  // identity: +0, +8, +16
  int16_t m[9];
  Orientation(v, m);
  for (uint32_t i = 0; i < 9; i++) MemWriteWord(model + 2 * i, m[i]);
  MemWriteWord(model + fModelNumber, number >= 0 ? number : 2);
  for (size_t i = 0; i < 20; i++) MemWriteByte(model + fName + uint32_t(i), i < v.name.size() ? v.name[i] : 0);
  const int e = int16_t(MemReadWord(drawn + 10)), ds = int16_t(MemReadWord(drawn + 12));
  const int radius = MemReadWord(drawn + 14) & 0xFFFF;
  const double d = v.distance > 0 ? v.distance : 4.0 * (radius ? radius : 100);
  const double unit = std::ldexp(1.0, e + ds);  // world units a model unit
  const double pos[3] = {v.right * unit, v.up * unit, d * unit};
  for (uint32_t i = 0; i < 3; i++) {
    const int64_t p = int64_t(std::llround(pos[i]));
    MemWriteLong(model + fRelative + 4 * i, int32_t(uint32_t(p)));        // low longs x, y, z
    MemWriteLong(model + fRelative + 12 + 4 * i, int32_t(uint64_t(p) >> 32));  // then the high
  }
  for (auto [n, w] : v.words) MemWriteWord(model + fParamWords + 2 * uint32_t(n), w);
  for (auto [n, w] : v.variables) MemWriteWord(kFrame - 64 + 2 * uint32_t(n), w);
}

// The model drawn into a fresh tree by RenderObject (the viewer in a3), as in a frame of the
// game; the tree is left for Show.
inline Drawn Draw(uint32_t header, const View& v, CallFn call, const Table& table = GameTable()) {
  using namespace zt3_sym;
  Regs[14] = kGvb;
  Regs[15] = kStack;
  call(ResetDrawTree.addr);
  SetUp(header, v, table);
  Drawn d;
  MemWriteLong(modelOpcodeBudget.addr, 0x77777777);  // a draw that runs the program sets it
  Regs[11] = Record(1);
  Regs[14] = Record(2);
  Regs[15] = kStack;
  call(RenderObject.addr);
  d.stackAfter = Regs[15];
  const uint32_t budget = uint32_t(MemReadLong(modelOpcodeBudget.addr));
  d.modelRun = budget != 0x77777777;
  d.opcodes = d.modelRun ? int(65536 - budget) : 0;
  d.budgetSpent = d.modelRun && budget == 0;
  d.bufferFull = MemReadByte(drawBufferFullFlag.addr) != 0;
  const uint32_t base = uint32_t(MemReadLong(drawTreeBase.addr));
  d.nodes = Nodes(base) - 1;
  d.bufferBytes = int(uint32_t(MemReadLong(drawNodeAllocPtr.addr)) - base);
  d.colours = (int(MemReadWord(0x40) & 0xFFFF) - 4) / 4;
  d.screenX = int16_t(MemReadWord(Record(2) + fScreen)), d.screenY = int16_t(MemReadWord(Record(2) + fScreen + 2));
  return d;
}

// The scene Draw set up drawn again into a fresh tree: only the tree reset and the render
// entry run, as a frame does (the benchmarks' repeated draws).
inline void Redraw(CallFn call) {
  using namespace zt3_sym;
  Regs[14] = kGvb;
  Regs[15] = kStack;
  call(ResetDrawTree.addr);
  Regs[11] = Record(1);
  Regs[14] = Record(2);
  Regs[15] = kStack;
  call(RenderObject.addr);
}

// The frame's colours committed and the tree drawn into the screen at a7's kStack.
inline void Show(CallFn call) {
  using namespace zt3_sym;
  Regs[9] = kPalettePair;
  Regs[13] = ServiceJumpTable.addr;
  Regs[14] = kGvb;
  Regs[15] = kStack;
  call(CommitExtPalette.addr);
  Regs[15] = kStack;
  call(RenderDrawTree.addr);
}

}  // namespace scene
