// Shared set-up for the collision and contact tests: the result block and the fields they
// use, models with hit data written into the fixture's model table, and the contact test as
// its definition states it (the plane test, the point's scale and axes, the script's steps),
// evaluated on the same bytes in C++.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "motion_fixture.h"

namespace kt {

enum CollisionGlobal : int {
  contactFlags = 16014,
  proximityFlags = 16015,
  hitScriptCodes = 16016,
  contactSlot = 16017,
  landingDamagePending = 16018,
  collisionDamageMode = 16019,
  contactPartCode = 16020,
  probeScaleExponent = 16022,
  contactObject = 16024,
  collisionGap = 16028,
};
enum CollisionField : uint32_t { collisionTimer = 278 };

// A model with hit data: vertex entries (kind 0), normal entries (vertex, nx, ny, nz), the
// script and the probes (axis word, distance word) in list order.
struct HitModel {
  int scale = 0, depthShift = 0, mantissaA = 0, mantissaB = 0;
  std::vector<std::array<int, 3>> vertices;
  std::vector<std::array<int, 4>> normals;
  std::vector<uint8_t> script;  // empty: no hit data (+26 = 0)
  std::vector<std::pair<int, int>> probes;
};

// The step bytes of a script.
enum StepKind : uint8_t { kSolid = 0x00, kHole = 0x40, kSubModel = 0x80, kRegion = 0xC0, kCondition = 0x20 };

// A box of half-extents (x, y, z) about the origin: vertex entries (x, y, z) and (x, -y, -z)
// with their mirrors, and the six outward normals: numbers 2 +x, 3 -x, 4 +y, 6 -y, 8 +z, 10 -z.
inline HitModel Box(int x, int y, int z) {
  HitModel m;
  m.vertices = {{x, y, z}, {x, -y, -z}};
  m.normals = {{0, 127, 0, 0}, {0, 0, 127, 0}, {2, 0, -127, 0}, {0, 0, 0, 127}, {2, 0, 0, -127}};
  return m;
}
inline const std::vector<uint8_t> kBoxFaces = {2, 3, 4, 6, 8, 10, 0};

inline int16_t Wrap16i(int64_t v) { return int16_t(uint16_t(uint64_t(v))); }
inline int16_t ShiftWord(int16_t v, int k) {  // left by k (k > 0) or right arithmetically (k < 0), counts mod 64
  if (k > 0) {
    const int c = k & 63;
    return c >= 16 ? 0 : Wrap16i(int64_t(v) << c);
  }
  if (k < 0) {
    const int c = (-k) & 63;
    return c >= 16 ? int16_t(v < 0 ? -1 : 0) : int16_t(v >> c);
  }
  return v;
}

// The contact context as the definition builds it.
struct ContactCtx {
  int16_t p[3];
  uint32_t normals, vertices;
  int16_t mse, pe;
  int depth;
};

// TestModelFacePlane by its definition: the separation s of the point from plane i.
inline int32_t SeparationRef(const ContactCtx& c, int i) {
  const uint32_t e = c.normals + 4 * uint32_t(i >> 1) - 4;
  int v = MemReadByte(e) & 0xFF;
  int16_t n[3] = {int16_t(int8_t(MemReadByte(e + 1)) * 256), int16_t(int8_t(MemReadByte(e + 2)) * 256),
                  int16_t(int8_t(MemReadByte(e + 3)) * 256)};
  if (i & 1) n[0] = Wrap16i(-int64_t(n[0])), v ^= 1;
  const uint32_t ve = c.vertices + 4 * uint32_t(v >> 1);
  int8_t qx = int8_t(MemReadByte(ve + 1));
  if (v & 1) qx = int8_t(-qx);
  int16_t q[3] = {qx, int8_t(MemReadByte(ve + 2)), int8_t(MemReadByte(ve + 3))};
  const int k = int16_t(c.mse - c.pe);
  int64_t sum = 0;
  for (int j = 0; j < 3; j++) sum += int64_t(n[j]) * Wrap16i(int64_t(ShiftWord(q[j], k)) - c.p[j]);
  return Wrap32(-2 * int64_t(int32_t(uint32_t(uint64_t(sum)))));
}

// The axis table as docs/hitdata.md gives it: the offsets at which x, y and z are placed.
constexpr int kAxisOrder[8][3] = {{0, 2, 4}, {0, 4, 2}, {2, 0, 4}, {2, 4, 0}, {4, 0, 2}, {4, 2, 0}, {0, 2, 4}, {0, 4, 2}};

// The contact test by its definition, on the bytes in memory: the script runner, sub-models
// included (at most three levels), the codes gathered in `codes`.
struct ContactRef {
  uint32_t modelTable = 0, partner = 0;
  int codes = 0;
  struct Out {
    int result, stepByte;
  };
  uint32_t Header(int number) const { return modelTable + (MemReadWord(modelTable + uint32_t(number)) & 0xFFFF); }
  static uint32_t Script(uint32_t h) { return h + uint32_t(int16_t(MemReadWord(h + 26))); }
  Out Run(const ContactCtx& c, uint32_t a5, int32_t d7) {
    for (;;) {
      const int s = MemReadByte(a5++) & 0xFF;
      if (s == 0) return {1, 0};
      const int k = MemReadByte(a5++) & 0xFF;
      int stepByte = s;
      if (s & 0x20) {
        const int i = MemReadByte(a5++) & 0xFF, b = MemReadByte(a5++) & 0xFF;
        const uint32_t word = MemReadWord(partner + 114 + 2 * uint32_t(i)) & 0xFFFF;
        const int bit = (b & 31) < 16 ? int(word >> (b & 31)) & 1 : 0;
        if (bit != (b >> 7)) {
          if ((s >> 6) == 2) a5 += 4;
          else
            while (MemReadByte(a5++) & 0xFF) {
            }
          continue;
        }
      }
      const int kind = s >> 6;
      bool mark = false, separated = false;
      if (kind == 2) {
        const int m = (MemReadByte(a5) & 0xFF) << 8 | (MemReadByte(a5 + 1) & 0xFF);
        const int x = MemReadByte(a5 + 2) & 0xFF, v = MemReadByte(a5 + 3) & 0xFF;
        a5 += 4;
        const Out o = Sub(c, 2 * m, x, v, d7);
        stepByte |= o.stepByte;
        separated = o.result < 0, mark = o.result == 0;
      } else {
        std::vector<bool> front;
        for (int n; (n = MemReadByte(a5++) & 0xFF) != 0;) front.push_back(SeparationRef(c, n) > d7);
        // Every listed plane is tested up to the one that decides; the others are passed over.
        bool any = false, all = true;
        for (bool f : front) any = any || f, all = all && f;
        if (kind == 0) separated = any;
        if (kind == 1) separated = all;
        if (kind == 3) mark = !any;
      }
      if (separated) {
        codes |= k & 0x7F;
        return {-1, stepByte};
      }
      if (mark) {
        codes |= k;
        if (k & 0x80) return {0, stepByte};
      }
    }
  }
  Out Sub(const ContactCtx& c, int number, int x, int v, int32_t d7) {
    if (c.depth >= 3) return {1, 0};
    const uint32_t h = Header(number);
    ContactCtx s{};
    s.normals = h + uint32_t(int16_t(MemReadWord(h + 6)));
    s.vertices = h + uint32_t(int16_t(MemReadWord(h + 2)));
    s.mse = int16_t(MemReadWord(h + 10));
    s.pe = c.pe;
    s.depth = c.depth + 1;
    const uint32_t ve = c.vertices + 4 * uint32_t(v >> 1);
    int8_t ax = int8_t(MemReadByte(ve + 1));
    if (v & 1) ax = int8_t(-ax);
    const int16_t a[3] = {ax, int8_t(MemReadByte(ve + 2)), int8_t(MemReadByte(ve + 3))};
    int16_t p[3];
    for (int j = 0; j < 3; j++) p[j] = Wrap16i(int64_t(c.p[j]) - ShiftWord(a[j], int16_t(c.mse - c.pe)));
    if (x == 0) {
      for (int j = 0; j < 3; j++) s.p[j] = p[j];
    } else {
      for (int j = 0; j < 3; j++)
        if (x & (0x20 >> j)) p[j] = Wrap16i(-int64_t(p[j]));
      for (int j = 0; j < 3; j++) s.p[kAxisOrder[x & 7][j] / 2] = p[j];
    }
    return Run(s, Script(h), d7);
  }
  // TestSphereAgainstModel: the point scaled and turned into a1's axes, the radius scaled.
  Out Sphere(uint32_t a0, uint32_t a1, int32_t x, int32_t y, int32_t z, uint32_t radius, ContactCtx* seen = nullptr) {
    partner = a1;
    const uint32_t h = Header(int(MemReadWord(a1 + 90) & 0xFFFF));
    ContactCtx c{};
    c.normals = h + uint32_t(int16_t(MemReadWord(h + 6)));
    c.vertices = h + uint32_t(int16_t(MemReadWord(h + 2)));
    c.mse = int16_t(MemReadWord(h + 10));
    int n = 0;
    for (int32_t v : {z, x, y}) {
      const uint32_t m = v < 0 ? uint32_t(0) - uint32_t(v) : uint32_t(v);
      while ((m >> n) >= 0x4000) n++;
    }
    int16_t w[3] = {int16_t(Asr(x, n)), int16_t(Asr(y, n)), int16_t(Asr(z, n))};
    int pe = n;
    if (n + 7 - c.mse < 0) {
      for (int16_t& v : w) v = ShiftWord(v, -(c.mse - 7 - n));
      pe = c.mse - 7;
    }
    uint32_t r;
    for (;;) {
      const uint64_t sr = pe >= 16 ? uint64_t(radius) >> (pe - 16) : uint64_t(radius) << (16 - pe);
      if (sr < (1ull << 31)) {
        r = uint32_t(sr);
        break;
      }
      pe++;
      for (int16_t& v : w) v = int16_t(v >> 1);
    }
    c.pe = int16_t(pe);
    const bool same = MemReadByte(a0 + 69) != 0 && MemReadByte(a0 + 68) == MemReadByte(a1 + 93);
    for (int j = 0; j < 3; j++) {
      if (same) {
        c.p[j] = w[j];
        continue;
      }
      int32_t t = 0;
      for (int i = 0; i < 3; i++) t += int32_t(int16_t(MemReadWord(a1 + 6 * uint32_t(i) + 2 * uint32_t(j)))) * w[i];
      c.p[j] = int16_t(uint32_t(t) * 2u >> 16);
    }
    if (seen) *seen = c;
    return Run(c, Script(h), int32_t(r));
  }
};

class Collision : public Motion {
 protected:
  static constexpr uint32_t kContext = 0x9F000;  // a context the plane tests read
  void SetUp() override {
    Motion::SetUp();
    Regs[5] = zt3_sym::ServiceJumpTable.addr;
    Regs[13] = zt3_sym::ServiceJumpTable.addr;
  }
  // The model of number `number` in the fixture table; returns its header.
  uint32_t AddHitModel(int number, const HitModel& m) {
    const uint32_t h = modelAt;
    uint32_t at = h + 30;
    const uint32_t vertices = at;
    for (const auto& v : m.vertices) {
      MemWriteByte(at, 0);
      for (uint32_t i = 0; i < 3; i++) MemWriteByte(at + 1 + i, v[i]);
      at += 4;
    }
    const uint32_t normals = at;
    for (const auto& n : m.normals) {
      for (uint32_t i = 0; i < 4; i++) MemWriteByte(at + i, n[i]);
      at += 4;
    }
    const uint32_t program = at;
    MemWriteWord(at, 0);
    at += 2;
    uint32_t script = 0;
    if (!m.script.empty()) {
      MemWriteWord(at, 0);
      at += 2;
      for (size_t k = m.probes.size(); k-- > 0;) {
        MemWriteWord(at, m.probes[k].first);
        MemWriteWord(at + 2, m.probes[k].second);
        at += 4;
      }
      script = at;
      for (uint8_t b : m.script) MemWriteByte(at++, b);
    }
    MemWriteWord(kModelTable + uint32_t(number), int(h - kModelTable));
    const int words[15] = {int(program - h), int(vertices - h), 64 * std::max<int>(1, int(m.vertices.size())), int(normals - h),
                           4 + 4 * int(m.normals.size()), m.scale, m.depthShift, 100, 0x7FFF, 0, 0x7FFF,
                           m.mantissaA, m.mantissaB, script ? int(script - h) : 0, 0};
    for (uint32_t i = 0; i < 15; i++) MemWriteWord(h + 2 * i, words[i]);
    modelAt = (at + 0x101) & ~0xFFu;
    return h;
  }
  // An object of model `number` in `slot`, radii as given (48-bit values), axis matrix 0x7fff.
  uint32_t Body(int slot, int number, int64_t radiusA, int64_t radiusB, bool hitScript, int status = StatusShip) {
    const uint32_t r = Object(slot, status);
    SetMat(r, Identity15());
    MemWriteWord(r + modelNumber, number);
    SetRadius(r, kt::radiusA, radiusA);
    SetRadius(r, kt::radiusB, radiusB);
    MemWriteByte(r + objectFlags, hitScript ? 0x80 : 0);
    return r;
  }
  static void SetRadius(uint32_t r, uint32_t field, int64_t v) {
    MemWriteLong(r + field, Wrap32(v));
    MemWriteWord(r + field + 4, int(uint64_t(v) >> 32));
  }
  static Mat Identity15() {
    Mat m;
    m.m = {0x7fff, 0, 0, 0, 0x7fff, 0, 0, 0, 0x7fff};
    return m;
  }
  // A context at kContext for the plane test.
  void Context(const ContactCtx& c) {
    for (uint32_t i = 0; i < 3; i++) MemWriteWord(kContext + 2 * i, c.p[i]);
    MemWriteLong(kContext + 6, int(c.normals));
    MemWriteLong(kContext + 10, int(c.vertices));
    MemWriteWord(kContext + 14, c.mse);
    MemWriteWord(kContext + 16, c.pe);
    MemWriteByte(kContext + 20, c.depth);
  }
  static ContactCtx ContextOf(uint32_t header, const int16_t p[3], int pe) {
    ContactCtx c{};
    for (int i = 0; i < 3; i++) c.p[i] = p[i];
    c.normals = header + uint32_t(int16_t(MemReadWord(header + 6)));
    c.vertices = header + uint32_t(int16_t(MemReadWord(header + 2)));
    c.mse = int16_t(MemReadWord(header + 10));
    c.pe = int16_t(pe);
    return c;
  }
};

}  // namespace kt
