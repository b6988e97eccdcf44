// Shared set-up for the tests of turning, steering, thrust, gravity and parent frames: the
// record fields and globals they use, calls with an object in a0 (and a1), and the number
// forms of their references (Q15 products, floors, matrices of unit columns).
#pragma once
#include <array>
#include <cmath>
#include <cstdint>

#include "objects_fixture.h"

namespace kt {

enum MotionField : uint32_t {
  renormaliseCountdown = 18,
  massMantissa = 122,
  massExponent = 124,
  pendingPitch = 134,
  pendingRoll = 136,
  pendingYaw = 138,
  frameSizeExponent = 176,
  velocityFraction = 192,
  velocityCorrection = 198,
  aiTargetSlot = 210,
  targetOffset = 214,
  steerDirection = 220,
  steerDirectionShift = 226,
  pitchTurnTerm = 228,
  rollTurnTerm = 230,
  yawTurnTerm = 232,
  frameCheckCountdown = 281,
};

enum MotionGlobal : int {
  gameTimeStepShift = 10432,
  activeTimeStepShift = 14486,
  parentUpVector = 16008,
  rayBestDistance = 16148,
  rayHitNormal = 16252,
};

constexpr double kUnit = 32513.0;  // the length of a normalised column, 2^30 / 33025
constexpr double kPi = 3.14159265358979323846;

inline int64_t Floor(double v) { return int64_t(std::floor(v)); }
// The Q15 product of two word vectors: the doubled 32-bit sum of the products, its upper word.
inline int16_t Dot15(const int16_t* a, const int16_t* b) {
  const int32_t s = int32_t(a[0]) * b[0] + int32_t(a[1]) * b[1] + int32_t(a[2]) * b[2];
  return int16_t(uint32_t(s) * 2u >> 16);
}
inline int16_t Wrap16(int64_t v) { return int16_t(uint16_t(uint64_t(v))); }
inline int32_t Wrap32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// A matrix of nine words and its columns.
struct Mat {
  std::array<int16_t, 9> m{};
  int16_t at(int r, int c) const { return m[size_t(3 * r + c)]; }
  std::array<int16_t, 3> Col(int c) const { return {at(0, c), at(1, c), at(2, c)}; }
  std::array<int, 9> Ints() const {
    std::array<int, 9> v{};
    for (size_t i = 0; i < 9; i++) v[i] = m[i];
    return v;
  }
};
// The axis matrix of unit columns.
inline Mat AxisMatrix() {
  Mat a;
  a.m = {32513, 0, 0, 0, 32513, 0, 0, 0, 32513};
  return a;
}
// A rotation from a unit quaternion (w, x, y, z), each element times `unit`, rounded.
inline Mat Orientation(double w, double x, double y, double z, double unit = kUnit) {
  const double n = std::sqrt(w * w + x * x + y * y + z * z);
  w /= n, x /= n, y /= n, z /= n;
  const double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y - w * z),     2 * (x * z + w * y),
                       2 * (x * y + w * z),     1 - 2 * (x * x + z * z), 2 * (y * z - w * x),
                       2 * (x * z - w * y),     2 * (y * z + w * x),     1 - 2 * (x * x + y * y)};
  Mat m;
  for (size_t i = 0; i < 9; i++) m.m[i] = int16_t(std::lround(r[i] * unit));
  return m;
}
// How far a matrix is from orthonormal: the largest departure of a column's length from the
// unit and of a pair's dot product from 0, each as a fraction of the unit.
inline double Departure(const Mat& a) {
  double worst = 0;
  for (int c = 0; c < 3; c++) {
    const auto v = a.Col(c);
    worst = std::max(worst, std::fabs(std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]) / kUnit - 1));
  }
  for (int c = 0; c < 3; c++) {
    const auto u = a.Col(c), v = a.Col((c + 1) % 3);
    worst = std::max(worst, std::fabs((double(u[0]) * v[0] + double(u[1]) * v[1] + double(u[2]) * v[2]) / (kUnit * kUnit)));
  }
  return worst;
}
// The angle in degrees between two vectors.
inline double AngleDeg(const double* a, const double* b) {
  const double d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  const double na = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]), nb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  return std::acos(std::max(-1.0, std::min(1.0, d / (na * nb)))) * 180 / kPi;
}

class Motion : public ObjectTable {
 protected:
  static constexpr uint32_t kHeaderOfModule1 = 20;  // ModuleTable + 8
  // Calls the routine at addr with a0, a1 and the registers as set, a4 the table.
  void Run(uint32_t addr, uint32_t a0, uint32_t a1 = 0) {
    Regs[A0] = a0;
    Regs[A1] = a1;
    Regs[A4] = kObjectArea;
    Call(addr);
  }
  static void SetMat(uint32_t r, const Mat& m) { PutMatrix(r, m.Ints()); }
  static Mat GetMat(uint32_t r) {
    Mat m;
    m.m = GetMatrix(r);
    return m;
  }
  static void Words(uint32_t a, int x, int y, int z) {
    MemWriteWord(a, x);
    MemWriteWord(a + 2, y);
    MemWriteWord(a + 4, z);
  }
  static void Longs(uint32_t a, int64_t x, int64_t y, int64_t z) {
    MemWriteLong(a, Wrap32(x));
    MemWriteLong(a + 4, Wrap32(y));
    MemWriteLong(a + 8, Wrap32(z));
  }
  static std::array<int32_t, 3> Longs3(uint32_t a) {
    return {int32_t(AbsL(a)), int32_t(AbsL(a + 4)), int32_t(AbsL(a + 8))};
  }
  static int16_t SW(uint32_t a) { return int16_t(AbsW(a)); }
  static int32_t SL(uint32_t a) { return int32_t(AbsL(a)); }
  // An object in `slot` of the main table with the axis matrix.
  uint32_t Object(int slot, int status = StatusShip) {
    const uint32_t r = Rec(slot);
    for (uint32_t i = 0; i < uint32_t(kRecordSize); i++) MemWriteByte(r + i, 0);
    Live(slot, status);
    SetMat(r, AxisMatrix());
    return r;
  }
  static constexpr int StatusShip = 0x4F, StatusBody = 0x1D;
};

}  // namespace kt
