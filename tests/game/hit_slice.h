// A slice through a model's hit data: a plane of points, each tested as a small sphere by
// the translated TestSphereAgainstModel, and painted into the 3-D view by its outcome and
// the part code of the step that decided it. Shared by the slice preview and the reference
// picture of the Octagon's slice.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "machine/body.h"
#include "zt3_symbols.h"

namespace slice {

using CallFn = void (*)(uint32_t addr);

constexpr uint32_t kGvb = 0x148, kObjectArea = 0xD148, kStack = 0xF0000 - 0x100;
constexpr int kRecordBytes = 286;
constexpr int kViewLines = 168;

// The colours: black apart (outside a solid), a dark colour a hollow (by part, 1 to 8), green
// a docking part, grey the solid itself (the script ran out), a bright colour a final
// region (by part).
inline const uint16_t kPalette[16] = {0x000, 0x014, 0x104, 0x041, 0x140, 0x401, 0x410, 0x114,
                                      0x411, 0x0C2, 0x888, 0xF80, 0xFF2, 0xF4F, 0x4FF, 0xF44};

struct Plane {
  int across = 0, up = 1;     // the axes along the picture's x and y (0 x, 1 y, 2 z)
  double at = 0;              // the third coordinate, model units
  double span = 256;          // model units across the 320 pixels
  double radius = 0.5;        // of the spheres, model units
  std::vector<std::pair<int, int>> words;  // the object's modelParamWords n = value
  int step = 1;                            // a sphere every step pixels across and down
};

struct Counts {
  int apart = 0, hollow = 0, dock = 0, solid = 0, final = 0;
};

inline uint32_t Record(int slot) { return kObjectArea + 116 + uint32_t(kRecordBytes * slot); }

// The number of the model whose header is `header` in the default table, or -1.
inline int NumberOf(uint32_t header) {
  const uint32_t table = zt3_sym::DefaultModelTable.addr;
  for (int n = 0; n < 2048; n += 2)
    if (table + (uint32_t(MemReadWord(table + uint32_t(n))) & 0xFFFF) == header) return n;
  return -1;
}

inline int Colour(int32_t result, int stepByte, int codes) {
  const int part = stepByte & 31;
  if (result > 0) return 10;
  if (result == 0) return 11 + part % 5;
  if (codes & 0x40) return 9;
  // A hollow: a hole that decided, or a berth's code handed up by a sub-model (whose step
  // byte is the caller's step and the sub-model's ORed).
  if (((stepByte >> 6) == 1 || (codes & 0x20)) && part >= 1 && part <= 8) return part;
  return 0;
}

// Paints the slice into the screen at `screen` (lines 0 to 167 of 320 bytes); returns what it
// found. The model (number `number` of the default table, `table`) is the partner at the
// origin in its own axes; the tested spheres belong to an object in its turning axes.
inline Counts Draw(int number, const Plane& p, CallFn call, uint32_t screen, uint32_t table = zt3_sym::DefaultModelTable.addr) {
  using namespace zt3_sym;
  MemWriteLong(kGvb + 14470, int(table));  // modelTableBase
  MemWriteLong(kGvb + 14462, int(kObjectArea));
  MemWriteLong(kGvb + 14466, int(kObjectArea));
  for (int slot : {1, 2}) {
    const uint32_t r = Record(slot);
    for (uint32_t i = 0; i < uint32_t(kRecordBytes); i++) MemWriteByte(r + i, 0);
    MemWriteByte(kObjectArea + uint32_t(slot), 0x4F);
    MemWriteByte(r + 93, slot);
    for (uint32_t i = 0; i < 3; i++) MemWriteWord(r + 8 * i, 0x7FFF);
  }
  const uint32_t tested = Record(1), model = Record(2);
  MemWriteWord(model + 90, number);
  MemWriteByte(model + 280, 0x80);
  MemWriteByte(tested + 68, 2);    // parentSlot
  MemWriteByte(tested + 69, 0xFF);  // inParentFrame: the points are in the model's axes
  for (auto [n, w] : p.words) MemWriteWord(model + 114 + 2 * uint32_t(n), w);
  const uint32_t header = table + (uint32_t(MemReadWord(table + uint32_t(number))) & 0xFFFF);
  const double unit = std::ldexp(1.0, int16_t(MemReadWord(header + 10)));
  Counts c;
  for (int y = 0; y < kViewLines; y += p.step)
    for (int x = 0; x < 320; x += p.step) {
      double point[3] = {0, 0, 0};
      const int third = 3 - p.across - p.up;
      point[p.across] = (x - 159.5) * p.span / 320;
      point[p.up] = (83.5 - y) * p.span / 320;
      point[third] = p.at;
      for (int i = 0; i < 3; i++) Regs[i] = uint32_t(int32_t(std::lround(point[i] * unit)));
      Regs[7] = uint32_t(std::lround(p.radius * unit));
      Regs[8] = tested, Regs[9] = model, Regs[14] = kGvb, Regs[15] = kStack;
      Regs[13] = ServiceJumpTable.addr;
      MemWriteByte(kGvb + 16016, 0);  // hitScriptCodes
      call(TestSphereAgainstModel.addr);
      const int colour = Colour(int32_t(Regs[0]), int(Regs[1] & 0xFF), MemReadByte(kGvb + 16016) & 0xFF);
      MemWriteByte(screen + uint32_t(320 * y + x), colour);
      if (colour == 0) c.apart++;
      else if (colour <= 8) c.hollow++;
      else if (colour == 9) c.dock++;
      else if (colour == 10) c.solid++;
      else c.final++;
    }
  return c;
}

}  // namespace slice
