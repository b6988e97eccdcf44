// Turning by pending angles: the step table, the shift-and-add steps with their length
// correction against a model of their definition, the wear and the rebuild, and the long
// runs: the matrix stays within 1% of orthonormal, a quarter turn ends within the steps'
// error of 90 degrees, and the cost tables cover the drift one step makes.
#include <random>

#include "motion_fixture.h"

namespace kt {
namespace {

using zt3_sym::ApplyObjectRotations;
using zt3_sym::OrthonormaliseMatrix;
using zt3_sym::SelectRotationShift;

constexpr int kSlot = 7;

// The step table: the shift and step for a turn m, from the definition atan(2^-n) as stored.
std::pair<int, int> ShiftFor(int m) {
  const int steps[8] = {2555, 1297, 651, 326, 163, 82, 41, 20};
  for (int n = 2; n <= 8; n++)
    if (m >= steps[n - 2]) return {n, steps[n - 2]};
  return {9, 20};
}

// The costs of the axis (0 pitch, 1 roll, 2 yaw) and sense (0 not negative, 1 negative).
int Cost(int axis, int sense, int n) {
  const uint32_t tables[6] = {zt3_sym::PitchCostsUp.addr, zt3_sym::PitchCostsDown.addr, zt3_sym::RollCostsUp.addr,
                              zt3_sym::RollCostsDown.addr, zt3_sym::YawCostsUp.addr,   zt3_sym::YawCostsDown.addr};
  return MemReadByte(tables[2 * axis + sense] + uint32_t(n) - 2) & 0xFF;
}

struct Turning {
  Mat m;
  int16_t pending[3];  // pitch, roll, yaw
  int countdown;
};
constexpr int kPairs[3][2] = {{1, 2}, {0, 1}, {2, 0}};  // the columns P, Q of pitch, roll, yaw

// One call by the definition, for a countdown that does not run out: the model's limit and
// the terms, then one step per axis.
Turning Model(Turning t, int model, bool addTerms, uint32_t factor, uint32_t limit, const int16_t terms[3]) {
  if (model >= 58) limit >>= 1;
  if (model >= 70) limit >>= 1;
  if (addTerms) {
    const int f = factor >= 0x7fff ? 0x7fff : int16_t(factor);
    for (int i = 0; i < 3; i++) t.pending[i] = Wrap16(t.pending[i] + Floor(double(terms[i]) * f / 65536));
  }
  const int lim = limit >= 0x7fff ? 0x7fff : int16_t(limit);
  for (int axis = 0; axis < 3; axis++) {
    const int a = t.pending[axis];
    int m = a >= 0 ? a : Wrap16(-a);
    if (m > lim) m = lim;
    if (m < 15) continue;
    const auto [n, s] = ShiftFor(m);
    t.pending[axis] = Wrap16(a >= 0 ? a - s : a + s);
    const int p = kPairs[axis][0], q = kPairs[axis][1];
    for (int r = 0; r < 3; r++) {
      int P = t.m.at(r, p), Q = t.m.at(r, q);
      if (n <= 5) {
        P = Wrap16(P - (P >> (2 * n + 1)));
        Q = Wrap16(Q - (Q >> (2 * n + 1)));
      }
      const int P2 = a >= 0 ? P + (Q >> n) : P - (Q >> n);
      const int Q2 = a >= 0 ? Q - (P >> n) : Q + (P >> n);
      t.m.m[size_t(3 * r + p)] = Wrap16(P2);
      t.m.m[size_t(3 * r + q)] = Wrap16(Q2);
    }
    t.countdown -= Cost(axis, a < 0, n);
  }
  return t;
}

class Rotation : public Motion {
 protected:
  uint32_t r = 0;
  void SetUp() override {
    Motion::SetUp();
    r = Object(kSlot);
  }
  void Put(const Turning& t, int model = 0) {
    SetMat(r, t.m);
    MemWriteWord(r + pendingPitch, t.pending[0]);
    MemWriteWord(r + pendingRoll, t.pending[1]);
    MemWriteWord(r + pendingYaw, t.pending[2]);
    MemWriteByte(r + renormaliseCountdown, t.countdown);
    MemWriteWord(r + modelNumber, model);
  }
  Turning Got() {
    return {GetMat(r), {SW(r + pendingPitch), SW(r + pendingRoll), SW(r + pendingYaw)}, int(RecB(r, renormaliseCountdown))};
  }
  void Turn(bool addTerms, uint32_t factor, uint32_t limit) {
    Scribble({D5, D6, D7, A0});
    Regs[D5] = addTerms ? 0xABCD0001u : 0xABCD0000u;
    Regs[D6] = factor;
    Regs[D7] = limit;
    Regs[A0] = r;
    CallKeeping(ApplyObjectRotations.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7}));
  }
  void Terms(int pitch, int roll, int yaw) { Words(r + pitchTurnTerm, pitch, roll, yaw); }
};

TEST_F(Rotation, TheStepTablePicksTheLargestStepNotAboveTheTurn) {
  for (int m : {15, 19, 20, 40, 41, 81, 82, 162, 163, 325, 326, 650, 651, 1296, 1297, 2554, 2555, 5000, 32767}) {
    Regs[D0] = 0x12345678;
    Regs[D1] = 0xFFFF0000u | uint32_t(m);
    Call(SelectRotationShift.addr);
    const auto [n, s] = ShiftFor(m);
    EXPECT_EQ(Regs[D0], uint32_t(n)) << m;
    EXPECT_EQ(Regs[D1] & 0xFFFF, uint32_t(s)) << m;
    if (s < 128) EXPECT_EQ(Regs[D1], uint32_t(s)) << "the whole long for the small steps";
    // The stored steps are atan(2^-n) in 65,536ths of a turn, within a unit.
    EXPECT_NEAR(s, std::atan(std::ldexp(1.0, -n)) * 65536 / (2 * kPi), 0.55) << n;
  }
}

TEST_F(Rotation, TheCasesOfTheDefinition) {
  const Mat axes = AxisMatrix();
  struct Case {
    const char* what;
    int16_t pending[3];
    int model;
    bool addTerms;
    uint32_t factor, limit;
    int16_t terms[3];
    int16_t wantPending[3];
    std::array<int16_t, 9> wantRows;  // all zero: the axis matrix
  } cases[] = {
      {"yaw 700: one step of shift 4 with the correction", {0, 0, 700}, 0, false, 0, 994, {},
       {0, 0, 49}, {32450, 0, 2028, 0, 32513, 0, -2028, 0, 32450}},
      {"yaw -700", {0, 0, -700}, 0, false, 0, 994, {}, {0, 0, -49}, {32450, 0, -2028, 0, 32513, 0, 2028, 0, 32450}},
      {"roll 100: shift 7 without correction", {0, 100, 0}, 0, false, 0, 994, {},
       {0, 18, 0}, {32513, -254, 0, 254, 32513, 0, 0, 0, 32513}},
      {"14 and -14 make no step", {14, -14, 0}, 0, false, 0, 994, {}, {14, -14, 0}, {}},
      {"-32768 never turns", {-32768, 0, 0}, 0, false, 0, 994, {}, {-32768, 0, 0}, {}},
      {"a limit below 15 stops turning while the terms add", {100, 0, 0}, 0, true, 994, 14, {0x4000, -0x4000, 0x100},
       {348, -249, 3}, {}},
      {"17: a step of 20 overshoots", {17, 0, 0}, 0, false, 0, 994, {}, {-3, 0, 0}, {}},
      {"5000 with limit 994: the limit picks shift 4", {0, 0, 5000}, 0, false, 0, 994, {}, {0, 0, 4349}, {}},
      {"a term of 0x4000 by 994 adds 248", {0, 0, 0}, 0, true, 994, 0, {0x4000, 0, 0}, {248, 0, 0}, {}},
      {"model 57: the whole limit", {1000, 0, 0}, 57, false, 0, 100, {}, {918, 0, 0}, {}},
      {"model 58: half", {1000, 0, 0}, 58, false, 0, 100, {}, {959, 0, 0}, {}},
      {"model 70: a quarter", {1000, 0, 0}, 70, false, 0, 100, {}, {980, 0, 0}, {}},
      {"a factor of -1 counts as 0x7fff", {0, 0, 0}, 0, true, 0xFFFFFFFFu, 0, {0x100, -0x100, 0}, {127, -128, 0}, {}},
      {"so does one above 0x7fff", {0, 0, 0}, 0, true, 0x12345, 0, {0x100, 0, 0}, {127, 0, 0}, {}},
      {"without the terms the factor is not read", {0, 0, 0}, 0, false, 0xFFFFFFFFu, 0, {0x100, 0, 0}, {0, 0, 0}, {}},
      {"a limit above 0x7fff counts as 0x7fff", {0, 0, 9000}, 0, false, 0, 0x10000, {}, {0, 0, 6445}, {}},
  };
  for (const Case& c : cases) {
    const Turning start{axes, {c.pending[0], c.pending[1], c.pending[2]}, 255};
    Put(start, c.model);
    Terms(c.terms[0], c.terms[1], c.terms[2]);
    Turn(c.addTerms, c.factor, c.limit);
    const Turning got = Got();
    for (int i = 0; i < 3; i++) EXPECT_EQ(got.pending[i], c.wantPending[i]) << c.what << " axis " << i;
    bool stepped = false;
    for (int16_t v : c.wantRows) stepped = stepped || v != 0;
    if (stepped)
      EXPECT_EQ(got.m.m, c.wantRows) << c.what;
    const Turning want = Model(start, c.model, c.addTerms, c.factor, c.limit, c.terms);
    EXPECT_EQ(got.m.m, want.m.m) << c.what;
    EXPECT_EQ(got.countdown, want.countdown) << c.what;
    if (!stepped && c.wantPending[0] == start.pending[0] && c.wantPending[1] == start.pending[1] &&
        c.wantPending[2] == start.pending[2])
      EXPECT_EQ(got.m.m, axes.m) << c.what << ": no step";
  }
}

TEST_F(Rotation, RandomTurnsFollowTheDefinition) {
  std::mt19937 gen(4);
  for (int i = 0; i < 400; i++) {
    auto u = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    Turning t{Orientation(u(-100, 100), u(-100, 100), u(-100, 100), u(-100, 100)),
              {int16_t(u(-3000, 3000)), int16_t(u(-3000, 3000)), int16_t(u(-3000, 3000))},
              255};
    const int16_t terms[3] = {int16_t(u(-32768, 32767)), int16_t(u(-32768, 32767)), int16_t(u(-32768, 32767))};
    const int model = 2 * u(0, 40);
    const uint32_t factor = uint32_t(u(0, 40000)), limit = uint32_t(u(0, 2554));
    Put(t, model);
    Terms(terms[0], terms[1], terms[2]);
    Turn(i % 2 == 0, factor, limit);
    const Turning want = Model(t, model, i % 2 == 0, factor, limit, terms), got = Got();
    ASSERT_EQ(got.m.m, want.m.m) << i;
    ASSERT_EQ(got.countdown, want.countdown) << i;
    for (int k = 0; k < 3; k++) ASSERT_EQ(got.pending[k], want.pending[k]) << i;
  }
}

TEST_F(Rotation, WearRebuildsTheMatrixOnceTheCountdownBorrows) {
  // Shift 4 costs the same on every axis and sense; a countdown equal to it runs down to 0.
  const int cost = Cost(2, 0, 4);
  ASSERT_GT(cost, 0);
  const Turning start{AxisMatrix(), {0, 0, 700}, cost};
  Put(start);
  Turn(false, 0, 994);
  const Turning once = Got();
  EXPECT_EQ(once.countdown, 0);
  EXPECT_EQ(once.m.m, Model(start, 0, false, 0, 994, nullptr).m.m) << "no rebuild at exactly the cost";
  // The next step borrows: the stepped matrix is rebuilt and the countdown reloaded.
  MemWriteWord(r + pendingYaw, 700);
  Turn(false, 0, 994);
  const Turning twice = Got();
  EXPECT_EQ(twice.countdown, 60);
  const uint32_t scratch = Rec(20);
  SetMat(scratch, Model({once.m, {0, 0, 700}, 255}, 0, false, 0, 994, nullptr).m);
  Regs[A0] = scratch;
  Call(OrthonormaliseMatrix.addr);
  EXPECT_EQ(twice.m.m, GetMat(scratch).m);
  EXPECT_LT(Departure(twice.m), 0.0079) << "rebuilt: only column 0's known shortness is left";
}

// One rebuilt matrix of a random orientation: a rotation of unit columns, rebuilt.
Mat Rebuilt(std::mt19937& gen, uint32_t at) {
  std::normal_distribution<double> g;
  const Mat m = Orientation(g(gen), g(gen), g(gen), g(gen));
  PutMatrix(at, m.Ints());
  Regs[A0] = at;
  Harness_Call(OrthonormaliseMatrix.addr);
  Mat out;
  out.m = GetMatrix(at);
  return out;
}

TEST_F(Rotation, TheCostsCoverTheDriftOfOneStepOfEachShift) {
  // Measure what one step of each shift does to a column's length or to the angle between
  // two columns, on orientations of exact unit columns, and hold the tables to the rule: a
  // rebuilt matrix keeps 1% less column 0's shortness for the steps, the steps before the
  // borrow cost at most 60 and the last one at most the worst step.
  std::mt19937 gen(9);
  std::normal_distribution<double> g;
  double shortColumn = 0;
  for (int i = 0; i < 200; i++) shortColumn = std::max(shortColumn, Departure(Rebuilt(gen, Rec(20))));
  EXPECT_LT(shortColumn, 0.0079);
  double drift[3][2][10] = {};
  for (int i = 0; i < 300; i++) {
    const Mat m = Orientation(g(gen), g(gen), g(gen), g(gen));
    for (int axis = 0; axis < 3; axis++)
      for (int sense = 0; sense < 2; sense++)
        for (int n = 2; n <= 9; n++) {
          const int steps[8] = {2555, 1297, 651, 326, 163, 82, 41, 20};
          Turning t{m, {0, 0, 0}, 255};
          t.pending[axis] = int16_t(sense ? -steps[n - 2] : steps[n - 2]);
          Put(t);
          Turn(false, 0, 0x7fff);
          const Mat after = Got().m;
          // The change of each length and dot product, not of the worst alone.
          double d = 0;
          for (int c = 0; c < 3; c++) {
            auto len = [](const Mat& a, int k) {
              const auto v = a.Col(k);
              return std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]) / kUnit;
            };
            auto dot = [](const Mat& a, int k) {
              const auto u = a.Col(k), v = a.Col((k + 1) % 3);
              return (double(u[0]) * v[0] + double(u[1]) * v[1] + double(u[2]) * v[2]) / (kUnit * kUnit);
            };
            d = std::max(d, std::fabs(len(after, c) - len(m, c)));
            d = std::max(d, std::fabs(dot(after, c) - dot(m, c)));
          }
          double& w = drift[axis][sense][n];
          w = std::max(w, d);
        }
  }
  double worst = 0;
  for (auto& a : drift)
    for (auto& s : a)
      for (int n = 2; n <= 9; n++) worst = std::max(worst, s[n]);
  const double perUnit = (0.01 - shortColumn - worst) / 60;
  ASSERT_GT(perUnit, 0);
  for (int axis = 0; axis < 3; axis++)
    for (int sense = 0; sense < 2; sense++)
      for (int n = 2; n <= 9; n++)
        EXPECT_GE(Cost(axis, sense, n), drift[axis][sense][n] / perUnit)
            << "axis " << axis << " sense " << sense << " shift " << n << " drift " << drift[axis][sense][n];
}

TEST_F(Rotation, FiftyThousandMixedStepsKeepTheMatrixWithinOnePercentOfOrthonormal) {
  std::mt19937 gen(11);
  auto u = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
  Put({AxisMatrix(), {0, 0, 0}, 0});
  // The faster time steps give large limits and the large steps; most frames are normal.
  const uint32_t limits[6] = {994, 994, 994, 994, 7952, 32767};
  double worst = 0;
  int rebuilds = 0, previous = 0, large = 0;
  for (int i = 0; i < 50000; i++) {
    if (i % 40 == 0) Terms(u(-0x4000, 0x4000), u(-0x4000, 0x4000), u(-0x4000, 0x4000));
    const uint32_t limit = limits[u(0, 5)];
    large += limit > 2555;
    Turn(true, limit, limit);
    const int countdown = int(RecB(r, renormaliseCountdown));
    rebuilds += countdown == 60 && previous != 60;
    previous = countdown;
    if (rebuilds > 0) worst = std::max(worst, Departure(GetMat(r)));
    if (worst >= 0.01) {
      ADD_FAILURE() << "step " << i << ": " << worst;
      break;
    }
  }
  EXPECT_LT(worst, 0.01);
  EXPECT_GT(rebuilds, 100);
  EXPECT_GT(large, 5000);
}

TEST_F(Rotation, APendingQuarterTurnEndsWithinTheStepErrorOfNinetyDegrees) {
  // A step of shift n turns by atan(2^-n) as far as the matrix is orthonormal: its error is
  // the stored step's rounding and the step times the matrix's departure (a rebuilt column 0
  // is 0.78% short, and yaw turns column 2 towards it).
  for (int sense : {1, -1}) {
    Put({AxisMatrix(), {0, 0, int16_t(sense * 0x4000)}, 60});
    double stepError = 0;
    int calls = 0;
    while (std::abs(SW(r + pendingYaw)) >= 15 && calls < 100) {
      const int m = std::min(std::abs(int(SW(r + pendingYaw))), 994);
      const auto [n, s] = ShiftFor(m);
      stepError += std::fabs(s - std::atan(std::ldexp(1.0, -n)) * 65536 / (2 * kPi)) + s * Departure(GetMat(r));
      Turn(false, 0, 994);
      calls++;
    }
    EXPECT_LE(calls, 30) << "a quarter turn at the normal step limit";
    const auto facing = GetMat(r).Col(2);  // turned towards (sense) column 0
    const double turned = std::atan2(double(facing[0]), double(facing[2])) * 65536 / (2 * kPi);
    const double left = SW(r + pendingYaw);
    EXPECT_LT(std::fabs(left), 15);
    EXPECT_NEAR(turned, sense * 16384.0, std::fabs(left) + stepError + 2) << "sense " << sense;
    EXPECT_LT(stepError, 16384 * 0.01) << "within 1% of the turn";
  }
}

}  // namespace
}  // namespace kt
