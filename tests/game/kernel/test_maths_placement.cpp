// Moving and placing objects in their 64-bit positions.
#include "maths_fixture.h"

namespace kt {
namespace {

constexpr uint32_t kObject = 0xD148;  // slot 0 of the object area

struct Position {
  int64_t p[3];
  bool operator==(const Position& o) const {
    return p[0] == o.p[0] && p[1] == o.p[1] && p[2] == o.p[2];
  }
};

void PrintTo(const Position& v, std::ostream* os) {
  *os << "(" << v.p[0] << ", " << v.p[1] << ", " << v.p[2] << ")";
}

class Placement : public Maths {
 protected:
  Position Read() {
    Position v;
    for (int i = 0; i < 3; i++)
      v.p[i] = int64_t(uint64_t(AbsL(kObject + 56 + 4 * i)) << 32 | AbsL(kObject + 44 + 4 * i));
    return v;
  }
  void Write(const Position& v) {
    for (int i = 0; i < 3; i++) {
      MemWriteLong(kObject + 44 + 4 * i, int(uint32_t(v.p[i])));
      MemWriteLong(kObject + 56 + 4 * i, int(uint32_t(uint64_t(v.p[i]) >> 32)));
    }
  }
  // The registers the routines return: d0..d2 low longs, d3..d5 high longs, as stored.
  void ExpectRegistersHold(const Position& v) {
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(Regs[i], uint32_t(v.p[i])) << i;
      EXPECT_EQ(Regs[3 + i], uint32_t(uint64_t(v.p[i]) >> 32)) << i;
    }
  }
  void Velocity(int32_t x, int32_t y, int32_t z) {
    MemWriteLong(kObject + 98, x), MemWriteLong(kObject + 102, y), MemWriteLong(kObject + 106, z);
  }
  void Move(int64_t T) {
    Scribble({A0, D2, D3});
    Regs[8] = kObject;
    Regs[3] = uint32_t(uint64_t(T) >> 32), Regs[2] = uint32_t(T);
    CallKeeping(Entry(95), Mask({D0, D1, D2, D3, D4, D5, D6, D7}));
  }
  void Offset(int32_t x, int32_t y, int32_t z) {
    Scribble({A1, D0, D1, D2});
    Regs[9] = kObject;
    Regs[0] = uint32_t(x), Regs[1] = uint32_t(y), Regs[2] = uint32_t(z);
    CallKeeping(Entry(98), Mask({D0, D1, D2, D3, D4, D5, D6, D7}));
  }
  void Place(uint16_t a, uint32_t b, uint16_t s, int16_t e) {
    Scribble({A1, D0, D1, D6, D7});
    Regs[9] = kObject;
    Regs[0] = 0x12340000u | a, Regs[1] = b, Regs[6] = 0x56780000u | s, Regs[7] = uint16_t(e);
    CallKeeping(Entry(96), Mask({D0, D1, D2, D3, D4, D5, D7}));
  }
  void Advance(uint16_t g) {
    Scribble({A0, D1});
    Regs[8] = kObject;
    Regs[1] = 0x99990000u | g;
    CallKeeping(Entry(97), Mask({D0, D1, D2, D3, D4, D5, D6, D7}));
  }
  int16_t Step(int i) { return int16_t(AbsW(kObject + 138 + 2 * i)); }
};

TEST_F(Placement, MovingByVelocityCarriesIntoTheHighLongs) {
  const Position start = {{0x00000001FFFFFFFFll, -1, 0x7FFFFFFF00000000ll}};
  // No velocity, or a step below 128 ticks: nothing moves.
  Write(start);
  Velocity(0, 0, 0);
  Move(1 << 20);
  EXPECT_EQ(Read(), start);
  Velocity(1000, -1000, 77);
  Move(127);
  EXPECT_EQ(Read(), start);
  ExpectRegistersHold(start);
  // 994 ticks move (v * 7) >> 2: 1 for a velocity of 1, across the low long; -2 for -1.
  Velocity(1, -1, 1);
  Move(994);
  const Position moved = {{0x0000000200000000ll, -3, 0x7FFFFFFF00000001ll}};
  EXPECT_EQ(Read(), moved);
  ExpectRegistersHold(moved);
  // Large moves both ways, against the displacement as its definition gives it.
  for (int i = 0; i < 500; i++) {
    Position p;
    for (auto& c : p.p) c = int64_t(uint64_t(R32()) << 32 | R32()) >> Between(0, 40);
    const int32_t v[3] = {int32_t(R32()) >> Between(0, 31), int32_t(R32()) >> Between(0, 31),
                          int32_t(R32()) >> Between(0, 31)};
    const int64_t T = int64_t(uint64_t(R32()) << 32 | R32()) >> Between(20, 63);
    Write(p);
    Velocity(v[0], v[1], v[2]);
    Move(T);
    // The displacement itself comes from ScaleVectorByTimeStep, checked on its own.
    Scribble({D2, D3, D4, D5, D6});
    Regs[4] = uint32_t(v[0]), Regs[5] = uint32_t(v[1]), Regs[6] = uint32_t(v[2]);
    Regs[3] = uint32_t(uint64_t(T) >> 32), Regs[2] = uint32_t(T);
    const Position after = Read();
    Harness_Call(zt3_sym::ScaleVectorByTimeStep.addr);
    const int64_t d[3] = {int64_t(uint64_t(Regs[3]) << 32 | Regs[0]),
                          int64_t(uint64_t(Regs[4]) << 32 | Regs[1]),
                          int64_t(uint64_t(Regs[5]) << 32 | Regs[2])};
    for (int k = 0; k < 3; k++) ASSERT_EQ(after.p[k], int64_t(uint64_t(p.p[k]) + uint64_t(d[k])));
  }
}

TEST_F(Placement, OffsetsAreSignExtended) {
  Write({{0, 0, 0}});
  Offset(-1, 1, INT32_MIN);
  const Position want = {{-1, 1, INT32_MIN}};
  EXPECT_EQ(Read(), want);
  EXPECT_EQ(AbsL(kObject + 44), 0xFFFFFFFFu);
  EXPECT_EQ(AbsL(kObject + 56), 0xFFFFFFFFu);
  ExpectRegistersHold(want);
  Write({{0xFFFFFFFFll, 0x100000000ll, -1}});
  Offset(1, -1, 1);
  EXPECT_EQ(Read(), (Position{{0x100000000ll, 0xFFFFFFFFll, 0}}));
}

// The placement as defined: u1 and u2 from the angles, interpolated by the fraction, scaled.
struct Placed {
  int16_t step[3];
  Position at;
};

Placed PlaceRef(uint16_t a, uint32_t b, uint16_t s, int16_t e) {
  const uint16_t bc = uint16_t((b >> 16) & 0xFFF0), f = uint16_t(b >> 4);
  auto dir = [&](uint16_t angle, int16_t u[3]) {
    u[0] = int16_t(-Q15(CosineRef(a), SineRef(angle)));
    u[1] = Q15(SineRef(a), SineRef(angle));
    u[2] = CosineRef(angle);
  };
  int16_t u1[3], u2[3];
  dir(bc, u1);
  dir(uint16_t(bc + 16), u2);
  Placed out;
  const int16_t t = int16_t((uint32_t(s) * f) >> 16);
  for (int i = 0; i < 3; i++) {
    out.step[i] = int16_t(u2[i] - u1[i]);
    const int32_t P = int32_t(uint32_t(int32_t(u1[i]) * int16_t(s)) +
                              uint32_t(int32_t(out.step[i]) * t));
    int64_t v = int64_t(uint64_t(uint32_t(P)) << 32);
    if (int16_t(e - 61) > 0) {
      const int n = (e - 62) & 63;
      v = n >= 32 ? 0 : int64_t(uint64_t(uint32_t(P) << n) << 32);
    } else {
      v = Asr(v, 62 - e);
    }
    out.at.p[i] = v;
  }
  return out;
}

TEST_F(Placement, PlacingFromAnglesAndRadius) {
  struct {
    uint16_t a;
    uint32_t b;
    uint16_t s;
    int16_t e;
  } cases[] = {
      {0x1000, 0x20000000, 0x6000, 40},  // f = 0: the first direction exactly
      {0x1000, 0x20000000, 0x6000, 62},  // shifted left by 0: P in the high longs
      {0x1000, 0x20000000, 0x6000, 61},  // shifted right by one
      {0x1000, 0x20000000, 0x6000, 63},
      {0x1000, 0x20000000, 0x6000, 93},  // the register shift: 31
      {0x1000, 0x20000000, 0x6000, 94},  // 32 and above give 0
      {0xC000, 0x0000FFFF, 0x7FFF, 30},  // Bc = 0, f = 0x0FFF
      {0xC000, 0x00100000, 0x7FFF, 30},  // Bc = 16, f = 0
      {0xC000, 0x000F0000, 0x7FFF, 30},  // Bc = 0, f = 0xF000
      {0x8000, 0xFFF8ABCD, 0xFFFF, 10},  // Bc + 16 wraps
      {0x4321, 0x87654321, 0x4000, -5},
  };
  for (const auto& c : cases) {
    Place(c.a, c.b, c.s, c.e);
    const Placed want = PlaceRef(c.a, c.b, c.s, c.e);
    EXPECT_EQ(Read(), want.at) << c.a << " " << c.b << " " << c.e;
    ExpectRegistersHold(want.at);
    for (int i = 0; i < 3; i++) EXPECT_EQ(Step(i), want.step[i]) << i;
    EXPECT_EQ(Regs[6], 0x56780000u | c.s) << "d6 kept";
  }
  // f = 0: the direction at B times s * 2^(e - 30), whatever the step.
  Place(0x1000, 0x20000000, 0x6000, 40);
  const Position at = Read();
  Regs[0] = 0x1000, Regs[1] = 0x2000;
  CallEntry(93);
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(at.p[i], int64_t(Wd(Regs[i])) * 0x6000 * (int64_t(1) << 10)) << i;
  // Random placements as defined, and on the sphere of their radius.
  for (int i = 0; i < 500; i++) {
    const uint16_t a = uint16_t(R32()), s = uint16_t(0x4000 + (R32() & 0x3FFF));
    const uint32_t b = R32();
    const int16_t e = int16_t(Between(20, 70));
    Place(a, b, s, e);
    const Placed want = PlaceRef(a, b, s, e);
    ASSERT_EQ(Read(), want.at) << a << " " << b << " " << e;
    if (e <= 62) {
      double r2 = 0;
      for (int k = 0; k < 3; k++) r2 += double(want.at.p[k]) * double(want.at.p[k]);
      ASSERT_NEAR(std::sqrt(r2) / std::ldexp(s, e - 15), 1.0, 0.003) << a << " " << b;
    }
  }
}

TEST_F(Placement, AdvancingAlongTheStoredStep) {
  for (int i = 0; i < 500; i++) {
    const uint16_t a = uint16_t(R32()), s = uint16_t(R32());
    const int16_t e = int16_t(Between(0, 66));
    const uint16_t g = i == 0 ? 0 : uint16_t(R32());
    Place(a, R32(), s, e);
    MemWriteWord(kObject + 134, s), MemWriteWord(kObject + 136, e);
    const Position before = Read();
    Advance(g);
    const Position after = Read();
    const int16_t t = int16_t((uint32_t(g) * s) >> 16);
    for (int k = 0; k < 3; k++) {
      const int64_t high = int64_t(uint64_t(uint32_t(int32_t(Step(k)) * t)) << 32);
      // Below 62 halved 62 - e times; from 62 doubled e - 62 times, as the placement scales.
      const int64_t d = e < 62 ? Asr(high, 62 - e)
                               : int64_t(uint64_t(uint32_t(int32_t(Step(k)) * t) << (e - 62)) << 32);
      ASSERT_EQ(after.p[k], int64_t(uint64_t(before.p[k]) + uint64_t(d)))
          << "e " << e << " g " << g << " component " << k;
    }
    if (g == 0) ASSERT_EQ(after, before);
  }
  // Advancing by g moves the object as placing it with the fraction g higher would, but for
  // the rounding of t (a unit of t moves the step's 50-odd units, times 2^(e - 30)).
  Place(0x2000, 0x30000000, 0x7000, 40);
  MemWriteWord(kObject + 134, 0x7000), MemWriteWord(kObject + 136, 40);
  Advance(0x8000);
  const Position advanced = Read();
  Place(0x2000, 0x30080000, 0x7000, 40);  // f = 0x8000: bits 4 to 19 of B
  const Position placed = Read();
  for (int k = 0; k < 3; k++)
    EXPECT_NEAR(double(advanced.p[k]), double(placed.p[k]), std::ldexp(1.0, 17)) << k;
}

}  // namespace
}  // namespace kt
