// Turn terms: the five services against their definitions (Q15 products of columns and
// vectors, the hard turns, which terms each writes), and in a loop with the rotation the
// terms that bring an object to face a direction, or turn it away.
#include <random>

#include "motion_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

// Calls the turn-term services on an object's record in emulated memory and compares the three
// words they leave there with values worked out in C++. A case writes a matrix and an input
// vector, one overload of Terms loads the registers and runs the service, and the other reads the
// words back. SetUp gives each term a different mark, which shows the words a service leaves
// alone. Facing closes the loop: it feeds the terms to the rotation frame after frame and measures
// the angle to the target.
constexpr int kShip = 9, kOther = 10, kParent = 11;

class Turning : public Motion {
 protected:
  uint32_t ship = 0;
  void SetUp() override {
    Motion::SetUp();
    ship = Object(kShip);
    Words(ship + pitchTurnTerm, 0x1111, 0x2222, 0x3333);
  }
  std::array<int16_t, 3> Terms() const {
    return {SW(ship + pitchTurnTerm), SW(ship + rollTurnTerm), SW(ship + yawTurnTerm)};
  }
  // Calls a turn service and checks the registers it may not change.
  void Terms(const Sym& s, uint32_t changed, uint32_t a1 = 0, uint32_t d7 = 0) {
    Scribble({A0, A1, D7});
    Regs[A0] = ship;
    Regs[A1] = a1;
    Regs[D7] = d7;
    CallKeeping(s.addr, changed);
  }
  // Models the two direction services: pitch comes from column 1, yaw from column 0, and roll is
  // 0. Towards, pitch is negated; away, yaw is. With the axis matrix and d = (0, 32513, 0), column
  // 1 gives 32513 x 32513 >> 15 = 32259, so the pitch towards is -32259.
  static std::array<int16_t, 3> Direction(const Mat& m, const int16_t d[3], bool away) {
    const auto c0 = m.Col(0), c1 = m.Col(1), c2 = m.Col(2);
    int16_t pitch = Dot15(c1.data(), d), yaw = Dot15(c0.data(), d);
    if (!away) pitch = Wrap16(-pitch);
    else yaw = Wrap16(-yaw);
    const int64_t s = int64_t(c2[0]) * d[0] + int64_t(c2[1]) * d[1] + int64_t(c2[2]) * d[2];
    const bool behind = Wrap32(s) < 0;
    // Towards, a hard turn is 0x4000 with the term's sign; 0 goes positive, so a direction dead
    // behind still starts a turn. Away, the exclusive or makes a small term large: 256 >> 8 = 1
    // gives 0x3ffe, but 8000 >> 8 = 31 gives 16352.
    auto hard = [&](int16_t t) {
      return away ? int16_t((t >> 8) ^ 0x3fff) : int16_t(t < 0 ? -0x4000 : 0x4000);
    };
    // Turns are hard while the direction is on the wrong side: behind when turning towards, ahead
    // when turning away. At right angles the sum is 0, which counts as ahead.
    if (behind != away) pitch = hard(pitch), yaw = hard(yaw);
    return {pitch, 0, yaw};
  }
};

TEST_F(Turning, TowardsAndAwayFromADirection) {
  struct Case {
    const char* what;
    int16_t d[3];
    std::array<int16_t, 3> towards, away;  // pitch, roll, yaw
  } cases[] = {
      {"straight ahead", {0, 0, 32513}, {0, 0, 0}, {0x3fff, 0, 0x3fff}},
      {"straight behind: hard, zero terms positive", {0, 0, -32513}, {0x4000, 0, 0x4000}, {0, 0, 0}},
      {"up, at right angles, counts as ahead", {0, 32513, 0}, {-32259, 0, 0}, {32259 >> 8 ^ 0x3fff, 0, 0x3fff}},
      {"along +x", {32513, 0, 0}, {0, 0, 32259}, {0x3fff, 0, int16_t(-32259 >> 8 ^ 0x3fff)}},
  };
  for (const Case& c : cases) {
    Words(ship + steerDirection, c.d[0], c.d[1], c.d[2]);
    Terms(TurnTermsFromDirection, Mask({D0, D1, D2}));
    EXPECT_EQ(Terms(), c.towards) << c.what;
    EXPECT_EQ(Terms(), Direction(AxisMatrix(), c.d, false)) << c.what;
    Terms(TurnTermsFromDirectionB, Mask({D0, D1, D2}));
    EXPECT_EQ(Terms(), c.away) << c.what;
  }
  // Away from a direction ahead, a term t becomes (t asr 8) eor 0x3fff: the smaller, the
  // harder. Column 1 of length 16384 makes the pitch term half the direction's y.
  Mat m = AxisMatrix();
  m.m[4] = 16384;
  SetMat(ship, m);
  for (auto [t, want] : {std::pair{-256, -0x4000}, {-1, -0x4000}, {-257, -16383}, {0, 0x3fff}, {255, 0x3fff},
                         {256, 0x3ffe}, {8000, 16383 - 31}}) {
    // For t = -256 the y is -512; 16384 x -512 >> 15 gives -256 back, and its shift to -1 makes
    // -0x4000. The z of 1000 keeps the direction ahead, without which the term would stay a plain
    // product.
    Words(ship + steerDirection, 0, 2 * t, 1000);
    Terms(TurnTermsFromDirectionB, Mask({D0, D1, D2}));
    EXPECT_EQ(SW(ship + pitchTurnTerm), want) << t;
  }
  // Random orientations and directions against the definition.
  std::mt19937 gen(3);
  std::normal_distribution<double> g;
  std::uniform_int_distribution<int> w(-16384, 16383);
  for (int i = 0; i < 200; i++) {
    const Mat r = Orientation(g(gen), g(gen), g(gen), g(gen));
    SetMat(ship, r);
    const int16_t d[3] = {int16_t(w(gen)), int16_t(w(gen)), int16_t(w(gen))};
    Words(ship + steerDirection, d[0], d[1], d[2]);
    Terms(TurnTermsFromDirection, Mask({D0, D1, D2}));
    ASSERT_EQ(Terms(), Direction(r, d, false)) << i;
    Terms(TurnTermsFromDirectionB, Mask({D0, D1, D2}));
    ASSERT_EQ(Terms(), Direction(r, d, true)) << i;
  }
}

TEST_F(Turning, FromTheSteeringVectorAndLevelWithTheParent) {
  // Yaw is x >> 3 and pitch is -(y >> 2), shifted before it is negated: y = -5 gives -2 and then
  // 2, where negating first would give 1. The third word, 77, takes no part.
  for (auto [x, y, yaw, pitch] : {std::array{-1, 3, -1, 0}, {-8, -5, -1, 2}, {100, -100, 12, 25}, {-32768, 32767, -4096, -8191}}) {
    Words(ship + localSteerVector, x, y, 77);
    Terms(SteeringTermsA, Mask({D0, D1}));
    EXPECT_EQ(Terms(), (std::array<int16_t, 3>{int16_t(pitch), 0x2222, int16_t(yaw)})) << x << ", " << y;
  }
  std::mt19937 gen(5);
  std::normal_distribution<double> g;
  for (int i = 0; i < 50; i++) {
    const Mat r = Orientation(g(gen), g(gen), g(gen), g(gen));
    SetMat(ship, r);
    const int16_t up[3] = {int16_t(g(gen) * 5000), int16_t(g(gen) * 5000), int16_t(g(gen) * 5000)};
    MemWriteWord(G + parentUpVector, up[0]);
    MemWriteWord(G + parentUpVector + 2, up[1]);
    MemWriteWord(G + parentUpVector + 4, up[2]);
    Words(ship + pitchTurnTerm, 0x1111, 0x2222, 0x3333);
    Terms(RollTermFromGlobalVector, Mask({D3, D4, D5}));
    const int16_t roll = Wrap16(-(Dot15(r.Col(0).data(), up) >> 2));
    EXPECT_EQ(Terms(), (std::array<int16_t, 3>{0x1111, roll, 0x3333})) << "pitch and yaw untouched";
  }
}

// Terms are due when both objects have the same parent slot, 0 included, or when the other is the
// ship's parent. It does not work the other way round: a child of the ship leaves the terms as
// they were.
TEST_F(Turning, IntoLineWithAnotherObject) {
  const uint32_t other = Object(kOther), parent = Object(kParent);
  std::mt19937 gen(6);
  std::normal_distribution<double> g;
  const Mat a = Orientation(g(gen), g(gen), g(gen), g(gen)), b = Orientation(g(gen), g(gen), g(gen), g(gen));
  auto general = [&](bool all) -> std::array<int16_t, 3> {
    const int16_t roll = Wrap16(-(Dot15(a.Col(0).data(), b.Col(1).data()) >> 1));
    if (!all) return {0x1111, roll, 0x3333};
    return {int16_t(Dot15(a.Col(1).data(), b.Col(2).data()) >> 1), roll, int16_t(Dot15(a.Col(2).data(), b.Col(0).data()) >> 1)};
  };
  const std::array<int16_t, 3> untouched{0x1111, 0x2222, 0x3333};
  struct Case {
    const char* what;
    int shipParent, otherParent, shipInFrame;
    // Only the low word counts: 0xFFFF0001 asks for all three terms, 0xFFFF0000 for roll alone.
    uint32_t d7;
    int kind;  // 0 untouched, 1 general, 2 the parent's axes as the unit axes
  } cases[] = {
      {"siblings", kParent, kParent, 0, 1, 1},
      {"siblings, roll only", kParent, kParent, 0, 0, 1},
      {"both without a parent", 0, 0, 0, 0xFFFF0001u, 1},
      {"the other is the parent", kOther, 0, 0, 1, 1},
      {"the parent, in its axes", kOther, 0, 0xFF, 1, 2},
      {"the parent, in its axes, roll only", kOther, 0, 0xFF, 0xFFFF0000u, 2},
      {"unrelated", kParent, 0, 0, 1, 0},
      {"the other is the ship's child: unrelated", 0, kShip, 0, 1, 0},
  };
  (void)parent;
  for (const Case& c : cases) {
    SetMat(ship, a);
    SetMat(other, b);
    MemWriteByte(ship + parentSlot, c.shipParent);
    MemWriteByte(other + parentSlot, c.otherParent);
    MemWriteByte(ship + inParentFrame, c.shipInFrame);
    Words(ship + pitchTurnTerm, 0x1111, 0x2222, 0x3333);
    Terms(TurnTermsToFaceObject, Mask({D3, D4, D5}), other, c.d7);
    std::array<int16_t, 3> want = untouched;
    const bool all = (c.d7 & 0xFFFF) != 0;
    if (c.kind == 1) want = general(all);
    if (c.kind == 2) {
      // Unit axes stand in for the other's columns here, so each product is a single word of the
      // ship's matrix, and b takes no part although it was written to the record.
      want[1] = Wrap16(-(a.at(1, 0) >> 1));
      if (all) want[0] = int16_t(a.at(2, 1) >> 1), want[2] = int16_t(a.at(0, 2) >> 1);
    }
    EXPECT_EQ(Terms(), want) << c.what;
  }
  // Two objects with the axis matrix: zeros; so for one facing the other way, the same way up.
  for (int flip : {0, 1}) {
    Mat m = AxisMatrix();
    // A half turn about column 1. Each term multiplies two unlike axes, so reversing columns 0 and
    // 2 leaves the products at 0; zero terms alone do not prove that two objects face the same
    // way.
    if (flip) m.m[0] = -32513, m.m[8] = -32513;
    SetMat(ship, m);
    SetMat(other, AxisMatrix());
    MemWriteByte(ship + parentSlot, 0);
    MemWriteByte(other + parentSlot, 0);
    Terms(TurnTermsToFaceObject, Mask({D3, D4, D5}), other, 1);
    EXPECT_EQ(Terms(), (std::array<int16_t, 3>{0, 0, 0})) << flip;
  }
}

// The loops: each frame the terms from steerDirection, then one call of the rotation at the
// normal step (994 game ticks a frame).
class Facing : public Turning {
 protected:
  double Angle(const double* d) {
    const auto f = GetMat(ship).Col(2);
    const double v[3] = {double(f[0]), double(f[1]), double(f[2])};
    return AngleDeg(v, d);
  }
  // The terms must be written before the rotation that uses them. a0 is loaded again so that the
  // second call does not depend on the first keeping it.
  void Frame(const Sym& terms) {
    Regs[A0] = ship;
    Call(terms.addr);
    Regs[A0] = ship;
    Regs[D5] = 1;
    Regs[D6] = 994;
    Regs[D7] = 994;
    Call(ApplyObjectRotations.addr);
  }
};

TEST_F(Facing, TurnsToFaceARandomDirectionWithinTwoDegrees) {
  std::mt19937 gen(8);
  std::normal_distribution<double> g;
  int slowest = 0;
  for (int trial = 0; trial < 40; trial++) {
    SetMat(ship, Orientation(g(gen), g(gen), g(gen), g(gen)));
    // The last trial's frames may have changed the countdown and the words from pendingPitch, so
    // both are reset to give each trial the same start.
    MemWriteByte(ship + renormaliseCountdown, 60);
    Words(ship + pendingPitch, 0, 0, 0);
    double d[3] = {g(gen), g(gen), g(gen)};
    const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& c : d) c = c / n * 8191;
    Words(ship + steerDirection, int(std::lround(d[0])), int(std::lround(d[1])), int(std::lround(d[2])));
    int frames = 0;
    while (Angle(d) > 2 && frames < 1000) Frame(TurnTermsFromDirection), frames++;
    ASSERT_LE(Angle(d), 2.0) << "trial " << trial << " after " << frames << " frames";
    slowest = std::max(slowest, frames);
    // It stays facing the direction.
    for (int i = 0; i < 50; i++) Frame(TurnTermsFromDirection);
    EXPECT_LE(Angle(d), 2.0) << "trial " << trial;
  }
  // Tighter than the loop's limit: a trial needing 700 frames passes its own assertion but fails
  // here.
  EXPECT_LE(slowest, 600);
}

TEST_F(Facing, TurnsAwayFromADirection) {
  std::mt19937 gen(10);
  std::normal_distribution<double> g;
  for (int trial = 0; trial < 20; trial++) {
    SetMat(ship, Orientation(g(gen), g(gen), g(gen), g(gen)));
    MemWriteByte(ship + renormaliseCountdown, 60);
    Words(ship + pendingPitch, 0, 0, 0);
    // A direction within 30 degrees of the facing.
    const auto f = GetMat(ship).Col(2);
    double d[3] = {f[0] + g(gen) * 8000, f[1] + g(gen) * 8000, f[2] + g(gen) * 8000};
    const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& c : d) c = c / n * 8191;
    if (Angle(d) > 30) continue;
    Words(ship + steerDirection, int(std::lround(d[0])), int(std::lround(d[1])), int(std::lround(d[2])));
    // Near dead ahead the plain products would be close to 0; the hard terms are what gets the
    // ship moving.
    for (int i = 0; i < 300; i++) Frame(TurnTermsFromDirectionB);
    EXPECT_GT(Angle(d), 150.0) << "trial " << trial;
  }
}

}  // namespace
}  // namespace kt
