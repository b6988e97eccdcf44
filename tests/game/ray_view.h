// A ray-cast view of a model: the model's object at the origin, turned as the view asks, and
// an eye object behind the picture that casts one TraceRayFromObject a pixel through the
// translated code; each pixel painted by the hit's part code (rayHitTag) in a family of
// colours and shaded by the hit normal (rayHitNormal) against a light. Shared by the model
// preview's --rays and the reference pictures of the ray tests.
#pragma once
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "hit_slice.h"
#include "machine/body.h"
#include "zt3_symbols.h"

namespace rayview {

using CallFn = void (*)(uint32_t addr);

using slice::kGvb;
using slice::kObjectArea;
using slice::kRecordBytes;
using slice::kStack;
using slice::kViewLines;
constexpr int kEye = 1, kModel = 2;

// Black for no hit; then five families of three shades (lit, half, dark) by the part code:
// grey the hull (tags whose part code is 0 or 1 and the sphere and centre tags), then blue,
// red, green and gold for the parts after.
inline const uint16_t kPalette[16] = {0x000, 0xDDD, 0x999, 0x555, 0x8AF, 0x469, 0x235, 0xF77,
                                      0xB44, 0x622, 0x8E8, 0x4A4, 0x252, 0xFD6, 0xB92, 0x642};

struct Scene {
  double yaw = 150, pitch = 20, roll = 0;  // degrees, as the model preview turns a model
  double distance = 0;                      // model units from the eye (0: 4 radii)
  double light[3] = {0.45, -0.6, 0.66};     // the direction the light travels, view axes
  std::vector<std::pair<int, int>> words;   // the model object's modelParamWords n = value
  int step = 1;                             // a ray every step pixels across and down
};

struct Counts {
  int rays = 0, hits = 0;
  int tags[32] = {};  // hits by part code
};

using slice::NumberOf;
using slice::Record;

inline int Colour(int tag, const int16_t n[3], const double light[3]) {
  int part = tag & 31;
  if (part >= 28) part = 0;
  const int family = part <= 1 ? 0 : 1 + (part - 2) % 4;
  const double len = std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]);
  const double l = len > 0 ? -(n[0] * light[0] + n[1] * light[1] + n[2] * light[2]) / len : 0.5;
  const int shade = l > 0.55 ? 0 : l > 0.15 ? 1 : 2;
  return 1 + 3 * family + shade;
}

// Casts the view into the screen at `screen` (lines 0 to 167 of 320 bytes). The eye looks
// along +z (its matrix the identity); the model (number `number` of the default table) is
// turned by roll, then pitch towards the eye, then yaw about its y axis. `table` is the
// default model table it is looked up in.
inline Counts Draw(int number, const Scene& s, CallFn call, uint32_t screen, uint32_t table = zt3_sym::DefaultModelTable.addr) {
  using namespace zt3_sym;
  MemWriteLong(kGvb + 14470, int(table));  // modelTableBase
  MemWriteLong(kGvb + 14462, int(kObjectArea));
  MemWriteLong(kGvb + 14466, int(kObjectArea));
  MemWriteByte(kGvb + 538, 1);  // frameCounter
  for (int slot = 0; slot < 115; slot++) MemWriteByte(kObjectArea + uint32_t(slot), 0);
  for (int slot : {kEye, kModel}) {
    const uint32_t r = Record(slot);
    for (uint32_t i = 0; i < uint32_t(kRecordBytes); i++) MemWriteByte(r + i, 0);
    MemWriteByte(kObjectArea + uint32_t(slot), 0x4F);
    MemWriteByte(r + 93, slot);
  }
  const uint32_t eye = Record(kEye), model = Record(kModel);
  for (uint32_t i = 0; i < 3; i++) MemWriteWord(eye + 8 * i, 0x7FFF);
  const uint32_t header = table + (uint32_t(MemReadWord(table + uint32_t(number))) & 0xFFFF);
  const int scale = int16_t(MemReadWord(header + 10));
  const double unit = std::ldexp(1.0, scale);
  // The model's matrix: columns its axes in the eye's; rows at +0, +6, +12.
  const double k = 3.14159265358979323846 / 180;
  const double cy = std::cos(s.yaw * k), sy = std::sin(s.yaw * k), cp = std::cos(s.pitch * k), sp = std::sin(s.pitch * k);
  const double cr = std::cos(s.roll * k), sr = std::sin(s.roll * k);
  const double ry[3][3] = {{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}};
  const double rx[3][3] = {{1, 0, 0}, {0, cp, -sp}, {0, sp, cp}};
  const double rz[3][3] = {{cr, -sr, 0}, {sr, cr, 0}, {0, 0, 1}};
  double m[3][3], t[3][3];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      t[i][j] = 0;
      for (int q = 0; q < 3; q++) t[i][j] += rx[i][q] * ry[q][j];
    }
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      m[i][j] = 0;
      for (int q = 0; q < 3; q++) m[i][j] += rz[i][q] * t[q][j];
    }
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) MemWriteWord(model + uint32_t(6 * i + 2 * j), int(std::lround(m[i][j] * 32767)));
  MemWriteWord(model + 90, number);
  const bool script = MemReadWord(header + 26) != 0;
  MemWriteByte(model + 280, script ? 0x80 : 0);
  for (auto [n, w] : s.words) MemWriteWord(model + 114 + 2 * uint32_t(n), w);
  const double radius = std::max(1, int(int16_t(MemReadWord(header + 14))));
  const double distance = (s.distance > 0 ? s.distance : 4 * radius) * unit;
  // radiusA: the header's (mantissa x 2^(scale + depth shift - 8)), at least the reach of
  // the bounding radius, so that the box test passes every ray that can meet the model.
  const double rA = std::max(double(MemReadWord(header + 22) & 0xFFFF) * std::ldexp(1.0, scale + int16_t(MemReadWord(header + 12)) - 8),
                             radius * unit * 1.8);
  MemWriteLong(model + 266, int(std::llround(rA)));
  const int64_t z = -std::llround(distance);
  MemWriteLong(eye + 44 + 8, int(uint32_t(uint64_t(z))));
  MemWriteLong(eye + 44 + 20, int(uint32_t(uint64_t(z) >> 32)));
  const double focal = 256;  // the view's projection: 256 pixels a unit at depth 1
  Counts c;
  for (int y = 0; y < kViewLines; y += s.step)
    for (int x = 0; x < 320; x += s.step) {
      double d[3] = {x - 159.5, 83.5 - y, focal};
      const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      for (int i = 0; i < 3; i++) Regs[3 + i] = uint32_t(uint16_t(int16_t(std::lround(d[i] / l * 32767))));
      Regs[0] = Regs[1] = Regs[2] = 0;
      Regs[6] = kEye;
      Regs[7] = uint32_t(std::llround(distance * 3));
      Regs[11] = 0;      // a3: the length's high long
      Regs[10] = 0x1880;  // a2: the normal, in the eye's axes
      Regs[8] = eye, Regs[12] = kObjectArea, Regs[14] = kGvb, Regs[15] = kStack;
      Regs[13] = ServiceJumpTable.addr;
      call(TraceRayFromObject.addr);
      c.rays++;
      int colour = 0;
      if (Regs[0] & 0x80) {
        const int tag = MemReadByte(kGvb + 16138) & 0xFF;
        const int16_t n[3] = {int16_t(MemReadWord(kGvb + 16252)), int16_t(MemReadWord(kGvb + 16254)),
                              int16_t(MemReadWord(kGvb + 16256))};
        const bool inside = (MemReadByte(kGvb + 16139) & 0xFF) == 30;
        const int16_t none[3] = {0, 0, 0};
        colour = Colour(tag, inside ? none : n, s.light);
        c.hits++;
        c.tags[tag & 31]++;
      }
      MemWriteByte(screen + uint32_t(320 * y + x), colour);
    }
  return c;
}

}  // namespace rayview
