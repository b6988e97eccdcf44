// Shared set-up for the object tests: records of the main object table by slot, 64-bit
// positions written into them and read back from registers, and the reduction of a 64-bit
// vector to words that the hierarchy and the render entries share, as a model.
#pragma once
#include <array>
#include <cstdint>
#include <ostream>
#include <functional>
#include <vector>

#include "maths_fixture.h"

namespace kt {

constexpr uint32_t kObjectArea = 0xD148;
constexpr int kRecordSize = 286, kFirstRecord = 116;

// Record fields.
enum RecordField : uint32_t {
  orientationMatrix = 0,
  worldPositionStamp = 19,
  worldPositionCache = 20,
  relativePosition = 44,
  parentSlot = 68,
  inParentFrame = 69,
  viewMatrixCache = 70,
  drawSizeBias = 88,
  modelNumber = 90,
  viewMatrixStamp = 92,
  ownSlot = 93,
  drawSizeClass = 95,
  updatePeriod = 96,
  controllerModule = 94,
  updateCountdown = 97,
  objectVelocity = 98,
  screenPosition = 110,
  modelParamWords = 114,
  vertexEntryCount = 122,
  creationTime = 126,
  localSteerVector = 140,
  modelStatWords = 146,
  stateBits = 158,
  damagedSystemBits = 162,
  driveClass = 166,
  modelStatByte = 167,
  mountEffectBytes = 168,
  shieldLevel = 180,
  shieldCapacity = 182,
  hullStrength = 184,
  decayLevel = 190,
  aiState = 211,
  steerLimitClass = 213,
  cargoCapacity = 234,
  kindByte = 236,
  spareFuelUnits = 237,
  bountyValue = 238,
  fuelLevel = 242,
  objectName = 246,
  radiusA = 266,
  radiusB = 272,
  objectFlags = 280,
  hitTimer = 282,
  effectTimer = 283,
  rayCheckCountdown = 284,
  effectFlags = 285,
};

// Global-block fields of the object code (offsets from a6).
enum ObjectGlobal : int {
  lightVectorLocal = 556,
  lightVectorView = 562,
  lightVectorWorld = 568,
  lightCountdown = 574,
  lightRecord = 576,
  hiddenObjectSlot = 608,
  serviceWearClock = 610,
  playerSlot = 670,
  shipAlertBits = 673,
  playerObject = 674,
  MoneyBalance = 734,
  HoldCapacity = 738,
  HoldUsed = 742,
  HeldItemCounts = 754,
  combatScore = 824,
  systemServiceLevel = 870,
  driveServiceLevel = 872,
  aimYawAngle = 882,
  aimPitchAngle = 884,
  playerModelStatWords = 894,
  npcModuleFlags = 10476,
  modelTableBase = 14470,
};

inline uint32_t Rec(int slot, uint32_t base = kObjectArea) {
  return base + kFirstRecord + kRecordSize * uint32_t(slot);
}

struct V64 {
  int64_t x, y, z;
  bool operator==(const V64& o) const { return x == o.x && y == o.y && z == o.z; }
};
inline std::ostream& operator<<(std::ostream& os, const V64& v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

// Six longs at a: the three low longs, then the three high longs.
inline void Put64(uint32_t a, V64 v) {
  const int64_t c[3] = {v.x, v.y, v.z};
  for (uint32_t i = 0; i < 3; i++) {
    MemWriteLong(a + 4 * i, int(uint32_t(uint64_t(c[i]))));
    MemWriteLong(a + 12 + 4 * i, int(uint32_t(uint64_t(c[i]) >> 32)));
  }
}
inline V64 Get64(uint32_t a) {
  int64_t c[3];
  for (uint32_t i = 0; i < 3; i++)
    c[i] = int64_t(uint64_t(AbsL(a + 12 + 4 * i)) << 32 | AbsL(a + 4 * i));
  return {c[0], c[1], c[2]};
}
// d3:d0, d4:d1, d5:d2.
inline V64 Regs64() {
  auto c = [](int lo) { return int64_t(uint64_t(Regs[lo + 3]) << 32 | Regs[lo]); };
  return {c(0), c(1), c(2)};
}
inline void SetRegs64(V64 v) {
  const int64_t c[3] = {v.x, v.y, v.z};
  for (int i = 0; i < 3; i++) {
    Regs[i] = uint32_t(uint64_t(c[i]));
    Regs[i + 3] = uint32_t(uint64_t(c[i]) >> 32);
  }
}

inline void PutMatrix(uint32_t a, const std::array<int, 9>& m) {
  for (uint32_t i = 0; i < 9; i++) MemWriteWord(a + 2 * i, m[i]);
}
inline std::array<int16_t, 9> GetMatrix(uint32_t a) {
  std::array<int16_t, 9> m;
  for (uint32_t i = 0; i < 9; i++) m[i] = int16_t(MemReadWord(a + 2 * i));
  return m;
}
constexpr std::array<int, 9> kIdentity = {32767, 0, 0, 0, 32767, 0, 0, 0, 32767};

// A 64-bit vector brought within 15 bits: twice the largest magnitude (a negative component
// counted as its complement) halved below 2^14 while it fits a long, else shifted until its
// high long is 0 and 17 more. Words c and the shift s: c = v >> s.
struct Reduced {
  int16_t c[3];
  int s;
};
inline Reduced Reduce(V64 v) {
  const int64_t in[3] = {v.x, v.y, v.z};
  uint64_t a = 0;
  for (int64_t c : in) a |= uint64_t(c < 0 ? ~c : c);
  const uint64_t d = a << 1;
  Reduced r{};
  if ((d >> 32) == 0) {
    uint32_t l = uint32_t(d);
    while (l >= 0x4000) l >>= 1, r.s++;
  } else {
    uint64_t h = d >> 32;
    int n = 0;
    while (h) h >>= 1, n++;
    r.s = n + 17;
  }
  for (int i = 0; i < 3; i++) r.c[i] = int16_t(Asr(in[i], r.s));
  return r;
}

// SquareRoot32 by its definition: the leading 11 bits of x (an even shift) index the table.
inline uint16_t Root32(uint32_t x) {
  using mathtables::SquareRoot;
  if (x < (1u << 18)) return uint16_t(SquareRoot(int(x >> 7)) >> 7);
  if (x < (1u << 22)) return uint16_t(SquareRoot(int(x >> 11)) >> 5);
  if (x < (1u << 26)) return uint16_t(SquareRoot(int(x >> 15)) >> 3);
  if (x < (1u << 28)) return uint16_t(SquareRoot(int(x >> 17)) >> 2);
  if (x < (1u << 30)) return uint16_t(SquareRoot(int(x >> 19)) >> 1);
  return SquareRoot(int(x >> 21));
}
// VectorLength3: the root of the sum of the signed squares.
inline uint16_t Length3(const int16_t* w) {
  return Root32(uint32_t(int32_t(w[0]) * w[0] + int32_t(w[1]) * w[1] + int32_t(w[2]) * w[2]));
}
// 2 (row . v) of a matrix of Q15 words, summed and doubled in 32 bits.
inline int32_t Row2(const int16_t* row, const int16_t* v) {
  const int64_t sum = int64_t(row[0]) * v[0] + int64_t(row[1]) * v[1] + int64_t(row[2]) * v[2];
  return int32_t(uint32_t(uint64_t(2 * sum)));
}

// The offset v turned by the parent's matrix p: reduced to words, each row's doubled sum, and
// the scale of the reduction given back, exactly in 64 bits.
inline V64 Turned(const std::array<int, 9>& p, V64 v) {
  const Reduced r = Reduce(v);
  int16_t m[9];
  for (int i = 0; i < 9; i++) m[i] = int16_t(p[size_t(i)]);
  int64_t out[3];
  for (int row = 0; row < 3; row++) {
    const int64_t t = Row2(m + 3 * row, r.c);
    out[row] = r.s <= 16 ? Asr(t, 16 - r.s) : int64_t(uint64_t(t) << (r.s - 16));
  }
  return {out[0], out[1], out[2]};
}
inline V64 Plus(V64 a, V64 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V64 Minus(V64 a, V64 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// ---- The object table's services.

// The random generator by its definition: NextRandom and RandomBelow on the two state longs.
struct Rng {
  uint32_t s0, s1;
  static uint32_t Ror(uint32_t v, int n) { return v >> n | v << (32 - n); }
  static uint32_t Rol(uint32_t v, int n) { return v << n | v >> (32 - n); }
  static uint32_t Swap(uint32_t v) { return v << 16 | v >> 16; }
  // d0, d1 of NextRandom.
  std::pair<uint32_t, uint32_t> Next() {
    const uint32_t t = Ror(s1 ^ 0x1234567F, 7), u = Swap(Ror(s0, 3));
    s0 += t;
    s1 = u;
    return {u, t};
  }
  uint16_t Below(uint16_t n) {
    const uint32_t b = Rol(s1, 5);
    s0 = Swap(s0 + s1 + b);
    s1 = b;
    return uint16_t((uint32_t(n) * (s0 & 0xFFFF)) >> 16);
  }
};

// A model of the fixture table: header words by their names, and its stats record.
struct Stats {
  int upperZ = 3000, side = -2000, statByte = 0x0102, hullRating = 100, capacity = 40, drive = 0, score = 0;
  std::array<int, 8> mounts{};  // forward, rear, aimed A, aimed B: (along z, along y) each
};
struct Model {
  int scaleExponent = 0, depthShift = 0, boundRadius = 100, hideSizeClass = 0x7FFF, farAppearance = 0;
  int discSizeClass = 0x7FFF, radiusMantissaA = 0, radiusMantissaB = 0;
  int hitScript = -1;  // the first byte of a hit script, -1 none
  bool hasStats = false;
  Stats stats;
};

// A call that reached PlaySoundEffect (host call 18): a sound, or a probe module's slot.
struct Heard {
  bool sample;
  int slot;         // the module slot (from the jsr's displacement), -1 for a sound
  uint32_t header;  // the address register the jsr went through
  uint32_t d[8], a[7];
  uint32_t ret;
};
inline std::vector<Heard> heard;

class ObjectTable : public Maths {
 protected:
  static constexpr uint32_t kModelTable = 0x80000;
  static constexpr int kSvcPlaySoundEffect = 6 * 63;
  void SetUp() override {
    Maths::SetUp();
    SetL(objectAreaBase, kObjectArea);
    SetL(mainObjectAreaBase, kObjectArea);
    SetL(modelTableBase, kModelTable);
    SetB(frameCounter, 5);
    for (int n = 0; n < 18; n++) SetModule(n, Quiet(), 0);
    modelAt = kModelTable + 0x200;
    heard.clear();
    hcalls[18] = [] {
      Heard h{};
      h.ret = AbsL(Regs[15]);
      const uint32_t op = AbsW(h.ret - 4), disp = AbsW(h.ret - 2);
      for (int i = 0; i < 8; i++) h.d[i] = Regs[i];
      for (int i = 0; i < 7; i++) h.a[i] = Regs[8 + i];
      h.header = (op & 0xFFF8) == 0x4EA8 ? Regs[8 + (op & 7)] : 0;
      h.sample = (op & 0xFFF8) == 0x4EA8 && disp == kSvcPlaySoundEffect && (op & 7) == 5;
      h.slot = h.sample ? -1 : int(disp - 4) / 4;
      heard.push_back(h);
      if (onHeard) onHeard(heard.back());
    };
    onHeard = nullptr;
  }
  // A module header whose slots 0 to 11 are plain returns.
  static uint32_t Quiet() { return zt3_sym::QuietModuleHeader.addr; }

  // The model of number `number` (an even byte offset) in the fixture table.
  uint32_t AddModel(int number, const Model& m) {
    const uint32_t h = modelAt;
    for (uint32_t a = h; a < h + 96; a += 2) MemWriteWord(a, 0);
    MemWriteWord(kModelTable + uint32_t(number), int(h - kModelTable));
    MemWriteWord(h + 0, 90);  // mhProgramOffset: a zero word
    MemWriteWord(h + 2, 92);  // mhVertexTableOffset
    MemWriteWord(h + 4, 64);  // mhVertexBufferBytes
    MemWriteWord(h + 6, 92);  // mhNormalTableOffset
    MemWriteWord(h + 8, 4);   // mhShadeCacheBytes
    MemWriteWord(h + 10, m.scaleExponent);
    MemWriteWord(h + 12, m.depthShift);
    MemWriteWord(h + 14, m.boundRadius);
    MemWriteWord(h + 16, m.hideSizeClass);
    MemWriteWord(h + 18, m.farAppearance);
    MemWriteWord(h + 20, m.discSizeClass);
    MemWriteWord(h + 22, m.radiusMantissaA);
    MemWriteWord(h + 24, m.radiusMantissaB);
    if (m.hitScript >= 0) {
      MemWriteWord(h + 26, 30);  // mhHitTestOffset
      MemWriteByte(h + 30, m.hitScript);
    }
    if (m.hasStats) {
      MemWriteWord(h + 28, 32);  // mhStatsOffset: the record at +32
      const uint32_t r = h + 32;
      const Stats& s = m.stats;
      const int words[12] = {s.upperZ, s.side, s.statByte, s.hullRating, s.capacity, 0, 0, 0, 0, 0, s.drive, s.score};
      for (uint32_t i = 0; i < 12; i++) MemWriteWord(r + 2 * i, words[i]);
      for (uint32_t i = 0; i < 8; i++) MemWriteWord(r + 32 + 2 * i, s.mounts[i]);
    }
    modelAt += 0x100;
    return h;
  }
  // Slot `slot` live with `status` and a record that knows its slot.
  void Live(int slot, int status, uint32_t base = kObjectArea) {
    MemWriteByte(base + uint32_t(slot), status);
    MemWriteByte(Rec(slot, base) + ownSlot, slot);
  }
  static int Status(int slot, uint32_t base = kObjectArea) { return MemReadByte(base + uint32_t(slot)) & 0xFF; }
  static uint32_t RecB(uint32_t r, int f) { return uint32_t(MemReadByte(r + uint32_t(f))) & 0xFF; }
  static uint32_t RecW(uint32_t r, int f) { return AbsW(r + uint32_t(f)); }
  static uint32_t RecL(uint32_t r, int f) { return AbsL(r + uint32_t(f)); }
  Rng State() const { return {L(randomState), L(randomState + 4)}; }
  void SetState(Rng r) {
    SetL(randomState, r.s0);
    SetL(randomState + 4, r.s1);
  }
  // The slot calls heard, in order, of slot k.
  static std::vector<Heard> SlotCalls(int k) {
    std::vector<Heard> v;
    for (const Heard& h : heard)
      if (!h.sample && h.slot == k) v.push_back(h);
    return v;
  }
  static std::vector<std::pair<int, int>> Samples() {
    std::vector<std::pair<int, int>> v;
    for (const Heard& h : heard)
      if (h.sample) v.push_back({int(h.d[0] & 0xFFFF), int(h.d[1] & 0xFFFF)});
    return v;
  }
  inline static std::function<void(const Heard&)> onHeard;
  uint32_t modelAt = 0;
};

}  // namespace kt
