// Steering by velocity: the wanted change against a model of its steps (the relative
// velocity and the station's vector as words, the square-root approach, the exponents), the
// pacing of the obstacle ray, the arrival on the station at the faster time steps, the change
// along the facing, and the closed loop that takes a ship to a moving target's station.
#include <random>

#include "motion_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

constexpr int kShip = 2, kTarget = 3, kParent = 4;

// A 68000 word shift right by a count taken modulo 64.
int16_t AsrW(int16_t w, int n) {
  n &= 63;
  return n >= 16 ? int16_t(w < 0 ? -1 : 0) : int16_t(w >> n);
}

// The relative velocity as words: the OR of the magnitudes halved below 0x4000 (counted
// unsigned, so that -2^31 is halved like any other), or, from 0x2000 down, doubled to it.
struct VelocityWords {
  int16_t v[3];
  int sv;
};
VelocityWords WordsOf(const int32_t v[3]) {
  uint32_t m = 0;
  for (int i = 0; i < 3; i++) m |= v[i] < 0 ? uint32_t(0) - uint32_t(v[i]) : uint32_t(v[i]);
  VelocityWords out{{}, 0};
  int32_t c[3] = {v[0], v[1], v[2]};
  if (m >= 0x4000) {
    do out.sv++, m >>= 1; while (m >= 0x4000);
    for (int32_t& x : c) x = int32_t(Asr(x, out.sv));
  } else if (m != 0 && m <= 0x2000) {
    do out.sv++, m <<= 1; while (m < 0x2000);
    for (int32_t& x : c) x = Wrap32(int64_t(x) * (int64_t(1) << out.sv));
    out.sv = -out.sv;
  }
  for (int i = 0; i < 3; i++) out.v[i] = int16_t(c[i]);
  return out;
}

struct Wanted {
  int32_t correction[3], out[3];
};
// The tail: the approach along P (exponent sp, with the caller's bias) added to the relative
// velocity V (exponent sv), in the axes of the position and, turned, in the ship's own.
Wanted TailOf(const Mat& m, VelocityWords vel, const int16_t p[3], int sp, int bias) {
  int16_t P[3] = {p[0], p[1], p[2]}, V[3] = {vel.v[0], vel.v[1], vel.v[2]};
  int e = int16_t(sp + bias - 8);
  if (e >= 0) {
    const bool odd = e & 1;
    e >>= 1;
    if (odd) {
      e++;
      for (int16_t& c : P) c = int16_t(c >> 1);
    }
    const uint16_t len = Length3(P);
    const uint16_t q = uint16_t(Root32(uint32_t(len) << 16) >> 1);
    if (q) {
      for (int16_t& c : P) {
        const int32_t dividend = int32_t((uint32_t(uint16_t(c)) << 16) | (c < 0 ? 0xFFFFu : 0u)) >> 2;
        const int32_t quotient = dividend / int16_t(q);
        c = quotient == int16_t(quotient) ? int16_t(quotient) : int16_t(dividend);
      }
    }
  }
  e -= 2;
  const int d = int16_t(vel.sv - e);
  if (d >= 0) {
    for (int16_t& c : P) c = AsrW(c, d);
    e = vel.sv;
  } else {
    for (int16_t& c : V) c = AsrW(c, -d);
  }
  Wanted w{};
  int16_t S[3];
  for (int i = 0; i < 3; i++) S[i] = Wrap16(int32_t(V[i]) + P[i]);
  if (e >= 0) e = std::min(e, 12);
  for (int i = 0; i < 3; i++) w.correction[i] = e >= 0 ? Wrap32(int64_t(S[i]) << e) : S[i];
  e += 2;
  for (int i = 0; i < 3; i++) {
    const int32_t o = Dot15(m.Col(i).data(), S);
    w.out[i] = e < 0 ? int32_t(Asr(o, -e)) : Wrap32(int64_t(o) << std::min(e, 2));
  }
  return w;
}

class Steering : public Motion {
 protected:
  uint32_t ship = 0, target = 0;
  void SetUp() override {
    Motion::SetUp();
    ship = Object(kShip);
    target = Object(kTarget);
    MemWriteByte(ship + rayCheckCountdown, 255);
  }
  // The wanted change for the ship as placed, at the normal time step.
  Wanted Model(int bias, VelocityWords* words = nullptr, Reduced* station = nullptr) {
    int32_t rv[3];
    for (int i = 0; i < 3; i++)
      rv[i] = Wrap32(int64_t(SL(target + objectVelocity + 4 * uint32_t(i))) - SL(ship + objectVelocity + 4 * uint32_t(i)));
    const VelocityWords vel = WordsOf(rv);
    const V64 off{SW(ship + targetOffset) * 1024, SW(ship + targetOffset + 2) * 1024, SW(ship + targetOffset + 4) * 1024};
    const Reduced p = Reduce(Plus(Minus(Get64(target + relativePosition), Get64(ship + relativePosition)), off));
    if (words) *words = vel;
    if (station) *station = p;
    return TailOf(GetMat(ship), vel, p.c, p.s, bias);
  }
  void Steer(const Sym& s, int bias) {
    MemWriteByte(G + frameCounter, (MemReadByte(G + frameCounter) & 0xFF) % 200 + 1);
    Scribble({A0, A1, A4, D7});
    Regs[A0] = ship;
    Regs[A1] = target;
    Regs[A4] = kObjectArea;
    Regs[D7] = 0xFFFF0000u | uint16_t(bias);
    CallKeeping(s.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A2, A3}));
  }
  void ExpectWanted(const Wanted& w, const char* what) {
    EXPECT_EQ(Longs3(ship + velocityCorrection), (std::array<int32_t, 3>{w.correction[0], w.correction[1], w.correction[2]})) << what;
    for (int i = 0; i < 3; i++) EXPECT_EQ(Ld(Regs[i]), w.out[i]) << what << " component " << i;
  }
};

TEST_F(Steering, TheCasesOfTheSteps) {
  struct Case {
    const char* what;
    V64 at;
    int32_t velocity[3];
    int bias;
    int32_t correction[3];  // when known from the case alone
    bool known;
  } cases[] = {
      {"moving with the target: the approach alone", {3000000, -200000, 777}, {0, 0, 0}, 0, {}, false},
      {"an OR of exactly 0x2000 is doubled", {0, 0, 0}, {0x2000, -0x2000, 0}, 0, {0x4000, -0x4000, 0}, true},
      {"an OR of 0x2001 is not", {0, 0, 0}, {0x2001, 0, 0}, 0, {0x2001, 0, 0}, true},
      {"near: no root, the approach P 2^(e - 2)", {5000, -3000, 0}, {0, 0, 0}, 0, {4, -3, 0}, true},
      {"far, with a bias", {int64_t(1) << 45, int64_t(3) << 43, -(int64_t(1) << 40)}, {12345, -999, 70000}, 2, {}, false},
      {"a -2^31 component is halved like any other", {0, 0, 0}, {-0x7FFFFFFF - 1, 0, 0}, 0, {-8192 * 4096, 0, 0}, true},
      {"a large negative bias", {int64_t(1) << 50, 0, 0}, {3, 4, 5}, -1, {}, false},
  };
  for (const Case& c : cases) {
    Put64(target + relativePosition, c.at);
    Longs(target + objectVelocity, c.velocity[0], c.velocity[1], c.velocity[2]);
    for (const Sym* s : {&RelativeDirectionToObjectB, &RelativeDirectionToObject}) {
      Steer(*s, c.bias);
      Reduced station{};
      const Wanted want = Model(c.bias, nullptr, &station);
      ExpectWanted(want, c.what);
      if (c.known)
        EXPECT_EQ(Longs3(ship + velocityCorrection), (std::array<int32_t, 3>{c.correction[0], c.correction[1], c.correction[2]})) << c.what;
      EXPECT_EQ(Wd(Regs[D7]), station.s) << c.what;
      EXPECT_EQ(SW(ship + steerDirectionShift), station.s);
      for (int i = 0; i < 3; i++) EXPECT_EQ(SW(ship + steerDirection + 2 * uint32_t(i)), station.c[i]);
    }
  }
}

TEST_F(Steering, RandomPlacesFollowTheSteps) {
  std::mt19937_64 gen(4);
  std::normal_distribution<double> g;
  for (int i = 0; i < 400; i++) {
    SetMat(ship, Orientation(g(gen), g(gen), g(gen), g(gen)));
    const double far = std::ldexp(1.0, int(gen() % 50) + 4), fast = std::ldexp(1.0, int(gen() % 28));
    Put64(ship + relativePosition, {int64_t(g(gen) * 1e12), int64_t(g(gen) * 1e12), int64_t(g(gen) * 1e12)});
    Put64(target + relativePosition,
          Plus(Get64(ship + relativePosition), {int64_t(g(gen) * far), int64_t(g(gen) * far), int64_t(g(gen) * far)}));
    Longs(ship + objectVelocity, int64_t(g(gen) * fast), int64_t(g(gen) * fast), int64_t(g(gen) * fast));
    Longs(target + objectVelocity, int64_t(g(gen) * fast), int64_t(g(gen) * fast), int64_t(g(gen) * fast));
    Words(ship + targetOffset, int(g(gen) * 100), int(g(gen) * 100), int(g(gen) * 100));
    const int bias = int(gen() % 5) - 1;
    Steer(i % 2 ? RelativeDirectionToObject : RelativeDirectionToObjectB, bias);
    Reduced station{};
    const Wanted want = Model(bias, nullptr, &station);
    ExpectWanted(want, "random");
    ASSERT_EQ(Wd(Regs[D7]), station.s) << i;
    if (HasFailure()) break;
  }
}

TEST_F(Steering, TheObstacleRayIsPacedByTheTimeStep) {
  Put64(target + relativePosition, {100000, 0, 0});
  // At the normal step each call takes 1: sixteen calls run the countdown from 16 to 0.
  MemWriteByte(ship + rayCheckCountdown, 16);
  for (int i = 0; i < 16; i++) Steer(RelativeDirectionToObject, 0);
  EXPECT_EQ(RecB(ship, rayCheckCountdown), 0u);
  // Entry 119 never looks.
  Steer(RelativeDirectionToObjectB, 0);
  EXPECT_EQ(RecB(ship, rayCheckCountdown), 0u);
  // At the step of shift 3 each call takes 4.
  SetW(activeTimeStepShift, 3);
  MemWriteByte(ship + rayCheckCountdown, 9);
  Steer(RelativeDirectionToObject, 0);
  Steer(RelativeDirectionToObject, 0);
  EXPECT_EQ(RecB(ship, rayCheckCountdown), 1u);
  // The call that borrows casts the ray; with nothing in its way the countdown starts again
  // from 16 times the step (the ray's own tests are in test_rays.cpp).
  Steer(RelativeDirectionToObject, 0);
  EXPECT_EQ(RecB(ship, rayCheckCountdown), 64u);
}

TEST_F(Steering, TheFasterStepsClearTheCountdownsAndPutTheShipOnItsStation) {
  // n = sp - max(sv, 2) - g - g / 4: from 8 down the countdowns are cleared, below 2 the
  // ship is put on its station; the velocities are equal (sv = 0) and the station 2^k away.
  struct Case {
    int g, k;
    bool cleared, arrives;
  } cases[] = {
      {0, 17, false, false},  // the normal step: never
      {3, 26, false, false},  // n = 14 - 2 - 3 = 9
      {3, 20, true, false},   // 3
      {3, 19, true, false},   // 2
      {3, 18, true, true},    // 1
      {12, 26, true, true},   // 14 - 2 - 12 - 3 = -3
  };
  for (const Case& c : cases) {
    Put64(ship + relativePosition, {-1024, 500, 0});
    Put64(target + relativePosition, {int64_t(1) << c.k, 500, 0});
    Longs(ship + objectVelocity, 5, 6, 7);
    Longs(target + objectVelocity, 5, 6, 7);
    Words(ship + targetOffset, 1, 0, 0);
    MemWriteByte(ship + frameCheckCountdown, 9);
    MemWriteWord(target + updatePeriod, 0x0505);
    SetW(gameTimeStepShift, uint32_t(c.g));
    Reduced station{};
    const Wanted want = Model(0, nullptr, &station);
    Steer(RelativeDirectionToObjectB, 0);
    const std::string what = "g " + std::to_string(c.g) + ", 2^" + std::to_string(c.k);
    EXPECT_EQ(RecB(ship, frameCheckCountdown), c.cleared ? 0u : 9u) << what;
    EXPECT_EQ(RecW(target, updatePeriod), c.arrives ? 0u : c.cleared ? 0x0500u : 0x0505u) << what;
    if (c.arrives) {
      EXPECT_EQ(Regs[D7], 0u) << what;
      EXPECT_EQ(Get64(ship + relativePosition), (V64{(int64_t(1) << c.k) + 1024, 500, 0})) << what;
    } else {
      EXPECT_EQ(Wd(Regs[D7]), station.s) << what;
      ExpectWanted(want, what.c_str());
      EXPECT_EQ(Get64(ship + relativePosition), (V64{-1024, 500, 0})) << what;
    }
  }
}

TEST_F(Steering, ArrivalTakesTheTargetsFrameByItsFlags) {
  struct Case {
    const char* what;
    int flags;
    int wantParent, wantFrame;
  } cases[] = {
      {"bit 4: the ship becomes its child", 1 << 4, kTarget, 0},
      {"bit 5: the ship takes its parent and frame", 1 << 5, kParent, 0xFF},
      {"neither: the ship keeps its frame", 0, kParent, 0},
  };
  Object(kParent, StatusBody);
  for (const Case& c : cases) {
    MemWriteByte(ship + parentSlot, kParent);
    MemWriteByte(ship + inParentFrame, 0);
    MemWriteByte(target + parentSlot, kParent);
    MemWriteByte(target + inParentFrame, c.flags == 1 << 5 ? 0xFF : 0);
    MemWriteByte(target + objectFlags, c.flags);
    Put64(ship + relativePosition, {100000, -5000, 300});
    Put64(target + relativePosition, {103000, -4000, 200});
    Longs(ship + objectVelocity, 5, 6, 7);
    Longs(target + objectVelocity, 80, 90, 100);
    Words(ship + targetOffset, 2, 0, -1);
    Words(ship + localSteerVector, 9, 9, 9);
    Longs(ship + velocityCorrection, 9, 9, 9);
    Words(ship + velocityFraction, 9, 9, 9);
    MemWriteWord(target + updatePeriod, 0x0303);
    MemWriteByte(ship + worldPositionStamp, 77);
    SetW(gameTimeStepShift, 7);
    Steer(RelativeDirectionToObjectB, 0);
    EXPECT_EQ(Regs[D7], 0u) << c.what;
    EXPECT_EQ(nZ, 0) << "Z set";
    for (int i = 0; i < 3; i++) EXPECT_EQ(Regs[i], 0u) << c.what;
    EXPECT_EQ(MemReadByte(ship + parentSlot) & 0xFF, c.wantParent) << c.what;
    EXPECT_EQ(MemReadByte(ship + inParentFrame) & 0xFF, c.wantFrame) << c.what;
    const V64 station{2048, 0, -1024};
    if (c.wantParent == kTarget) {
      EXPECT_EQ(Get64(ship + relativePosition), station) << c.what;
      EXPECT_EQ(Longs3(ship + objectVelocity), (std::array<int32_t, 3>{0, 0, 0})) << c.what;
    } else {
      EXPECT_EQ(Get64(ship + relativePosition), Plus(Get64(target + relativePosition), station)) << c.what;
      EXPECT_EQ(Longs3(ship + objectVelocity), (std::array<int32_t, 3>{80, 90, 100})) << c.what;
    }
    EXPECT_EQ(Longs3(ship + velocityCorrection), (std::array<int32_t, 3>{0, 0, 0}));
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(SW(ship + velocityFraction + 2 * uint32_t(i)), 0);
      EXPECT_EQ(SW(ship + localSteerVector + 2 * uint32_t(i)), 0);
    }
    EXPECT_EQ(RecW(target, updatePeriod), 0u);
    EXPECT_EQ(RecB(ship, worldPositionStamp), 0u);
  }
  // Without a station offset it steers on, returning the station's exponent.
  MemWriteByte(ship + parentSlot, kParent);
  MemWriteByte(target + inParentFrame, 0);
  Words(ship + targetOffset, 0, 0, 0);
  Put64(ship + relativePosition, {100000, -5000, 300});
  Reduced station{};
  const Wanted want = Model(0, nullptr, &station);
  Steer(RelativeDirectionToObjectB, 0);
  EXPECT_EQ(Get64(ship + relativePosition), (V64{100000, -5000, 300}));
  EXPECT_EQ(Wd(Regs[D7]), station.s);
  ExpectWanted(want, "no offset");
}

TEST_F(Steering, AlongTheFacingAtASpeed) {
  std::mt19937_64 gen(8);
  std::normal_distribution<double> g;
  for (int i = 0; i < 200; i++) {
    const Mat m = Orientation(g(gen), g(gen), g(gen), g(gen));
    SetMat(ship, m);
    const int32_t speed = i == 0 ? 0 : int32_t(g(gen) * std::ldexp(1.0, int(gen() % 30)));
    const int32_t v[3] = {int32_t(g(gen) * 1e6), int32_t(g(gen) * 1e5), int32_t(g(gen) * 1e4)};
    Longs(ship + objectVelocity, v[0], v[1], v[2]);
    for (int sign : {1, -1}) {
      Scribble({A0, D6});
      Regs[A0] = ship;
      Regs[D6] = uint32_t(sign * speed);
      CallKeeping(PointAlongObjectAxis.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7}));
      // The facing's Q15 product with the speed, in two halves of the speed's magnitude,
      // less the velocity.
      const uint32_t mag = speed < 0 ? uint32_t(0) - uint32_t(speed) : uint32_t(speed);
      int32_t want[3];
      for (int k = 0; k < 3; k++) {
        const uint32_t a = uint32_t(std::abs(int(m.at(k, 2))));
        uint32_t t = ((a * (mag & 0xFFFF)) >> 16) + a * (mag >> 16);
        t *= 2;
        if (m.at(k, 2) < 0) t = 0 - t;
        if (sign * speed < 0) t = 0 - t;
        want[k] = Wrap32(int64_t(int32_t(t)) - v[k]);
      }
      EXPECT_EQ(Longs3(ship + velocityCorrection), (std::array<int32_t, 3>{want[0], want[1], want[2]})) << i << " " << sign;
      if (speed == 0) EXPECT_EQ(want[0], -v[0]) << "no speed: the velocity negated";
      // In the ship's axes, reduced and shifted back by min(s + 2, 4).
      int s = 0;
      for (int k : {2, 0, 1}) {
        uint32_t mag = want[k] < 0 ? uint32_t(0) - uint32_t(want[k]) : uint32_t(want[k]);
        mag >>= s;
        while (int32_t(mag) >= 0x4000) s++, mag >>= 1;
      }
      int16_t r[3];
      for (int k = 0; k < 3; k++) r[k] = int16_t(Asr(want[k], s));
      for (int k = 0; k < 3; k++)
        EXPECT_EQ(Ld(Regs[k]), Wrap32(int64_t(Dot15(m.Col(k).data(), r)) << std::min(s + 2, 4))) << i;
    }
  }
}

// The closed loop: each frame the ship steers by entry 119, its command is clamped to the
// model's limits and thrust into its velocity, and both objects move.
class Approach : public Steering {
 protected:
  void Frame(uint32_t span, int bias) {
    Steer(RelativeDirectionToObjectB, bias);
    const uint32_t arrived = Regs[D7] & 0xFFFF;
    Regs[A0] = ship;
    Call(ClampToObjectRange.addr);
    Regs[A0] = ship;
    Regs[D7] = span;
    Call(ApplyLimitedThrustToVelocity.addr);
    for (uint32_t r : {ship, target}) {
      Regs[A0] = r;
      Regs[D2] = span;
      Regs[D3] = 0;
      Call(AddObjectPosition64.addr);
    }
    last = arrived;
  }
  double Distance() {
    const V64 d = Minus(Plus(Get64(target + relativePosition), {0, 2048, 0}), Get64(ship + relativePosition));
    return std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
  }
  double RelativeSpeed() {
    double s = 0;
    for (uint32_t i = 0; i < 3; i++) {
      const double d = double(SL(target + objectVelocity + 4 * i)) - SL(ship + objectVelocity + 4 * i);
      s += d * d;
    }
    return std::sqrt(s);
  }
  void Start() {
    Put64(ship + relativePosition, {0, 0, 0});
    Put64(target + relativePosition, {6000000, -2000000, 4000000});
    Longs(target + objectVelocity, 2000, 0, -1500);
    Words(ship + targetOffset, 0, 2, 0);
    Words(ship + modelStatWords, 4000, -4000, 4000);
    Words(ship + modelStatWords + 6, -4000, 4000, -4000);
    SetMat(ship, Orientation(1, 0.2, -0.3, 0.1));
    last = 0xFFFF;
  }
  uint32_t last = 0xFFFF;
};

TEST_F(Approach, ReachesAMovingTargetsStationAndArrivesOnItAtAFasterStep) {
  Start();
  const double start = Distance();
  int frames = 0;
  while (frames < 6000 && !(Distance() < 2000 && RelativeSpeed() < 20)) Frame(994, 3), frames++;
  EXPECT_LT(Distance(), 2000) << "after " << frames << " frames, from " << start;
  EXPECT_LT(RelativeSpeed(), 20);
  // It stays there.
  for (int i = 0; i < 200; i++) Frame(994, 3);
  EXPECT_LT(Distance(), 2000);
  // At the step of shift 3 it is put on the station, with the target's velocity.
  Start();
  SetW(gameTimeStepShift, 3);
  frames = 0;
  while (frames < 3000 && last != 0) Frame(994 * 8, 3), frames++;
  ASSERT_EQ(last, 0u) << "arrived";
  EXPECT_EQ(Longs3(ship + objectVelocity), Longs3(target + objectVelocity));
  // The frame's moves came after the arrival: both moved alike by the same velocity.
  EXPECT_LT(Distance(), 2);
}

}  // namespace
}  // namespace kt
