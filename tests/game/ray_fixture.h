// Shared set-up for the ray tests: the ray context and its interval list read back from
// memory, the list operations called by symbol, and hand-written models with hit scripts
// (through the collision tests' models).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "collision_fixture.h"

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
// The ray work area's fields (a6 offsets), as the tests name them.
enum RayGlobal : int {
  rayLengthG = 16032,
  rayDirectionG = 16040,
  rayOriginG = 16046,
  rayOuterDirectionG = 16070,
  rayOuterOriginG = 16076,
  rayFrameDirectionG = 16100,
  rayFrameOriginG = 16106,
  rayHitFlagsG = 16130,
  rayHitShapeG = 16131,
  rayHitSlotG = 16133,
  rayTestInFrameG = 16136,
  rayHitInFrameG = 16137,
  rayHitTagG = 16138,
  rayHitPrevTagG = 16139,
  rayFrameObjectG = 16140,
  rayHitObjectG = 16144,
  rayBestDistanceG = 16148,
  rayHitMantissaG = 16156,
  rayHitExponentG = 16158,
  rayFrameFormValidG = 16160,
  rayOptionsG = 16162,
  RayScaledOffsetG = 16164,
  raySphereOffsetG = 16216,
  SphereHitRecordG = 16216,
  raySphereDistanceG = 16236,
  rayHitSurfaceVectorG = 16240,
  rayHitNormalOuterG = 16246,
  rayHitNormalG = 16252,
  rayHitPointOuterG = 16258,
  rayHitPointG = 16282,
  BoundingFaceNormalG = 16306,
  RayTestObjectG = 16312,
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

// Script bytes of a step: kind (kSolid, kHole, kRegion), part code, faces (the 0 is added).
inline void Step(std::vector<uint8_t>& s, uint8_t kind, int part, std::initializer_list<int> faces) {
  s.push_back(uint8_t(kind | (part & 0x1F)));
  s.push_back(0);
  for (int f : faces) s.push_back(uint8_t(f));
  s.push_back(0);
}
// A sub-model step: model index (number / 2), axis code, attach vertex.
inline void SubStep(std::vector<uint8_t>& s, int part, int index, int code, int vertex) {
  for (int b : {0x80 | (part & 0x1F), 0, index >> 8, index & 0xFF, code, vertex}) s.push_back(uint8_t(b));
}

}  // namespace kt
