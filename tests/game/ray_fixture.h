// Shared set-up for the ray tests: the ray context and its interval list read back from
// memory, the list operations called by symbol, and hand-written models with hit scripts
// (normals, points and script bytes laid out as the hit data's format has them).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "motion_fixture.h"

namespace kt {

// The ray context (a RayHitContext).
enum RayContextField : uint32_t {
  rhcOrigin = 0,
  rhcDirection = 6,
  rhcFaceTable = 12,
  rhcPointTable = 16,
  rhcScaleExponent = 20,
  rhcScaleShift = 22,
  rhcStepWord = 24,
  rhcPlacement = 26,
  rhcFreeNode = 28,
  rhcNodes = 30,
};
constexpr uint32_t kContextSize = 2430, kPoolSize = 2400, kNodeSize = 12;

struct Node {
  uint32_t at;  // pool offset
  uint16_t key, next;
  uint8_t state, tag;
  int16_t v[3];
};

// The list of the context at ctx, from its head through the end node (at most the pool's
// nodes, so a broken link ends the walk).
inline std::vector<Node> ReadList(uint32_t ctx) {
  std::vector<Node> out;
  uint32_t at = 0;
  for (int n = 0; n < 200; n++) {
    const uint32_t a = ctx + rhcNodes + at;
    Node x{at, uint16_t(AbsW(a)), uint16_t(AbsW(a + 2)), uint8_t(MemReadByte(a + 4)), uint8_t(MemReadByte(a + 5)),
           {int16_t(AbsW(a + 6)), int16_t(AbsW(a + 8)), int16_t(AbsW(a + 10))}};
    out.push_back(x);
    if (x.next == 0) break;
    at = x.next;
  }
  return out;
}
inline uint32_t FreeNode(uint32_t ctx) { return AbsW(ctx + rhcFreeNode); }
inline uint16_t Flags(const Node& n) { return uint16_t(n.state << 8 | n.tag); }

// A hand-written model: its header, vertex entries (points), normal entries (faces) and hit
// script, placed at `at` and named by model number in the fixture's table.
struct HitModel {
  int scale = 0;                              // header +10
  std::vector<std::array<int, 4>> points;     // kind, x, y, z bytes
  std::vector<std::array<int, 4>> faces;      // point number (bit 0 mirrors), nx, ny, nz
  std::vector<uint8_t> script;                // the hit script
};

// Script bytes.
inline void Solid(std::vector<uint8_t>& s, int part, std::initializer_list<int> faces) {
  s.push_back(uint8_t(part & 0x1F));
  s.push_back(0);
  for (int f : faces) s.push_back(uint8_t(f));
  s.push_back(0);
}
inline void Hole(std::vector<uint8_t>& s, int part, std::initializer_list<int> faces) {
  s.push_back(uint8_t(0x40 | (part & 0x1F)));
  s.push_back(0);
  for (int f : faces) s.push_back(uint8_t(f));
  s.push_back(0);
}
inline void Region(std::vector<uint8_t>& s, int part, std::initializer_list<int> faces) {
  s.push_back(uint8_t(0xC0 | (part & 0x1F)));
  s.push_back(0);
  for (int f : faces) s.push_back(uint8_t(f));
  s.push_back(0);
}
inline void SubModel(std::vector<uint8_t>& s, int part, int index, int code, int point) {
  s.push_back(uint8_t(0x80 | (part & 0x1F)));
  s.push_back(0);
  s.push_back(uint8_t(index >> 8));
  s.push_back(uint8_t(index));
  s.push_back(uint8_t(code));
  s.push_back(uint8_t(point));
}

// Writes the model at h (header, then points, faces and script after it) and returns its
// size. The face entry of face number 2k + 2 is faces[k].
inline uint32_t WriteHitModel(uint32_t h, const HitModel& m) {
  for (uint32_t a = h; a < h + 30; a += 2) MemWriteWord(a, 0);
  uint32_t p = h + 32;
  MemWriteWord(h + 2, int(p - h));
  for (const auto& e : m.points) {
    for (int i = 0; i < 4; i++) MemWriteByte(p + uint32_t(i), e[size_t(i)]);
    p += 4;
  }
  MemWriteWord(h + 4, int(std::max<size_t>(1, (m.points.size() + 1) / 2) * 64));
  MemWriteWord(h + 6, int(p - h));
  for (const auto& e : m.faces) {
    for (int i = 0; i < 4; i++) MemWriteByte(p + uint32_t(i), e[size_t(i)]);
    p += 4;
  }
  MemWriteWord(h + 8, int(4 + 2 * m.faces.size()));
  MemWriteWord(h + 10, m.scale);
  MemWriteWord(h + 26, int(p - h));
  for (uint8_t b : m.script) MemWriteByte(p++, b);
  MemWriteByte(p++, 0);
  return (p - h + 1) & ~1u;
}

}  // namespace kt
