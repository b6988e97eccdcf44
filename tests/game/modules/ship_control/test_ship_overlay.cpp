// The cockpit overlay (slot 4), its target indicators, the view cycle (slot 1) and the sight
// lines: the texts, strings and lines they ask for, recorded at the services.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ship_fixture.h"

namespace ship {
namespace {

// Service numbers, by what the tests read from them: the target's distance label, the object name
// labels, the overlay's numbered texts, the target squares' lines, and the lines of the gunsight
// and the marker.
constexpr int kText = 31, kString = 35, kShadowed = 37, kClipped = 40, kUnclipped = 41;

// Fixture for the overlay tests. Draw runs the overlay once and the helpers search the recorded
// requests. The members are public because the free function Expected calls Length3 through a
// reference.
class Overlay : public ShipTest {
 public:
  uint32_t ship = 0;
  void SetUp() override {
    ShipTest::SetUp();
    ship = MakeShip();
    for (int k : {kText, kString, kShadowed, kClipped, kUnclipped}) Stub(k);
    Stub("ForgetTarget");
    SetW(ModuleTable + 24 + 6, 0xFFFF);
    SetB(eq::PanelFlags, 0);
    SetB(eq::TargetSlot, 0);
    // The largest value means that no object is near, which selects the speed line without a
    // distance.
    SetL(eq::NearestObjectDistance, 0xFFFFFFFF);
  }
  void Draw() {
    requests.clear();
    Run(zt3_sym::DrawCockpitOverlay);
  }
  static std::vector<Request> Texts() { return OfService(kShadowed); }
  static bool Shown(int id) {
    for (const Request& r : Texts())
      if ((r.d[0] & 0xFFFF) == uint32_t(id)) return true;
    return false;
  }
  // A missing text is recorded as a failure and an empty request is returned, so the calling test
  // carries on and its later comparisons run on zeros.
  static Request TextOf(int id) {
    for (const Request& r : Texts())
      if ((r.d[0] & 0xFFFF) == uint32_t(id)) return r;
    ADD_FAILURE() << "text " << std::hex << id << " not shown";
    return {};
  }
  // Coordinates are compared as signed words and the two ends in the order drawn, so a line drawn
  // from the other end does not match.
  static bool HasLine(int x1, int y1, int x2, int y2, int service = kUnclipped) {
    for (const Request& r : OfService(service))
      if (int16_t(r.d[0]) == x1 && int16_t(r.d[1]) == y1 && int16_t(r.d[2]) == x2 && int16_t(r.d[3]) == y2) return true;
    return false;
  }
  // The length service's result for three word components (it is tested on its own).
  uint32_t Length3(int x, int y, int z) {
    Regs[D0] = uint32_t(x);
    Regs[D1] = uint32_t(y);
    Regs[D2] = uint32_t(z);
    Call(zt3_sym::VectorLength3.addr);
    return Regs[D0] & 0xFFFF;
  }
  void SetVelocity(int32_t x, int32_t y, int32_t z) {
    MemWriteLong(ship + objectVelocity, uint32_t(x));
    MemWriteLong(ship + objectVelocity + 4, uint32_t(y));
    MemWriteLong(ship + objectVelocity + 8, uint32_t(z));
  }
  // A target in slot 40: in the scene (drawn), on the screen at (x, y).
  uint32_t Target(int model, int x = 200, int y = 60) {
    const uint32_t t = Object(40, 0x4F, model);
    MemWriteWord(t + screenPosition, uint32_t(x));
    MemWriteWord(t + screenPosition + 2, uint32_t(y));
    MemWriteLong(t + relativePosition, 50000);
    SetB(eq::TargetSlot, 40);
    return t;
  }
};

TEST_F(Overlay, ViewsGunsightMarkerAndReadout) {
  SetVelocity(0, 0, 1000000);  // straight ahead: the marker at the view's centre
  SetW(eq::AimYaw, 0x4000);    // a quarter turn: 900.0 degrees x 10 / 4
  SetW(eq::AimPitch, 0xF000);  // -1/16 turn: shown negated, 225.0
  for (int view = 0; view <= 4; view++)
    for (int weapon = 0; weapon <= 1; weapon++) {
      SetB(eq::ViewDirection, uint32_t(view));
      // The mount belonging to the view gets the row's weapon value and the others the opposite. A
      // gunsight that looked at the wrong mount would thus appear or vanish in the wrong pass. In
      // view 4 no mount matches, and the gunsight must stay away even with a weapon on all four.
      for (int m = 0; m < 4; m++) MemWriteByte(ship + mountEffectBytes + m, m == view ? uint32_t(weapon) : 1u - uint32_t(weapon));
      Draw();
      const std::string what = "view " + std::to_string(view) + " weapon " + std::to_string(weapon);
      EXPECT_EQ(HasLine(146, 84, 155, 84), weapon && view != 4) << what << ": gunsight";
      // The marker's centre for a straight course is (160, 84), so its first line runs from 6
      // pixels left of it to 6 above it. It is drawn in the front view and in no other.
      EXPECT_EQ(HasLine(154, 84, 160, 78), view == 0) << what << ": the marker's first line";
      // The aim angles belong to views 2 and 3. They are in tenths of a degree: 0x4000 x 3600 /
      // 65536 = 900.
      EXPECT_EQ(Shown(eq::txtAimAngles), view == 2 || view == 3) << what;
      if (view == 2) {
        const Request r = TextOf(eq::txtAimAngles);
        EXPECT_EQ(int32_t(r.d[1]), 900) << "3600 / 4";
        EXPECT_EQ(int32_t(r.d[2]), 225) << "-(-3600 / 16)";
      }
      EXPECT_TRUE(Shown(eq::txtSpeedLine)) << what << ": every view";
    }
}

// The velocity's components are shifted right together until the largest is at most 0x3FFF, the
// length is taken, and the result is shifted back. -0x3FFF needs no shift and -0x4000 needs one.
TEST_F(Overlay, SpeedFromVelocity) {
  struct Case {
    int32_t x, y, z;
    int shift;
  } cases[] = {
      {0, 0, 0, 0},
      {3 << 20, 4 << 20, 0, 9},  // x 3 x 2^20 needs 8, y 4 x 2^20 one more
      {0, 0, 0x10000000, 15},
      {-0x3FFF, 0, 0, 0},
      {1000, -0x4000, 7, 1},
  };
  for (const Case& c : cases) {
    SetVelocity(c.x, c.y, c.z);
    // The expected value follows the same three steps. For 3 x 2^20 and 4 x 2^20 with 9 shifts the
    // components are 6144 and 8192, their true length is 10240, and shifting back gives 5 x 2^20.
    const uint32_t speed = Length3(c.x >> c.shift, c.y >> c.shift, c.z >> c.shift) << c.shift;
    Draw();
    EXPECT_EQ(L(eq::ShipSpeed), speed) << c.x << " " << c.y << " " << c.z;
    EXPECT_EQ(W(eq::ShipSpeedShift), uint32_t(c.shift));
    EXPECT_EQ(TextOf(eq::txtSpeedLine).d[2], speed) << "d2 the speed";
  }
  // Beyond 2^31: the three components at their largest, 17 shifts, the length
  // sqrt(3) x 0x3FFF shifted back past 31 bits.
  SetVelocity(0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF);
  Draw();
  EXPECT_EQ(W(eq::ShipSpeedShift), 17u);
  // 0x3FFF x sqrt(3) is about 28376, and 17 shifts bring it to about 3.7 thousand million, over
  // the signed 32-bit range. The stored speed is held at the largest positive value instead of
  // turning negative.
  EXPECT_EQ(L(eq::ShipSpeed), 0x7FFFFFFFu);
}

// Four texts cover two questions: is an object near, and is the throttle in manual form? Bit 0 of
// the panel flags or state 4 each select the manual form.
TEST_F(Overlay, SpeedLineTextAndName) {
  struct Case {
    // The distance is shown in thousands, cut off. 60000999 gives 60000 and is still shown;
    // 60001000 gives 60001 and is left out. 1500 shows as 1.
    uint32_t nearest;
    bool manual;
    int state;
    int id;
    uint32_t d3;
  } cases[] = {
      {0xFFFFFFFF, false, 0, eq::txtSpeedLine, 0},
      {60000999, false, 0, eq::txtSpeedLineNear, 60000},
      {60001000, false, 0, eq::txtSpeedLine, 0},
      {1500, false, 0, eq::txtSpeedLineNear, 1},
      {0xFFFFFFFF, true, 0, eq::txtSpeedLineManual, 0},
      {1500, true, 0, eq::txtSpeedLineNearManual, 1},
      {1500, false, 4, eq::txtSpeedLineNearManual, 1},
      {0xFFFFFFFF, false, 4, eq::txtSpeedLineManual, 0},
  };
  SetL(eq::ThrottleSetting, 777);
  for (const Case& c : cases) {
    SetL(eq::NearestObjectDistance, c.nearest);
    SetB(eq::PanelFlags, c.manual ? 1 : 0);
    SetB(eq::ShipStateByte, uint32_t(c.state));
    Draw();
    ASSERT_TRUE(Shown(c.id)) << c.nearest << " " << c.manual << " " << c.state;
    const Request r = TextOf(c.id);
    EXPECT_EQ(r.d[1], 777u);
    // d3 is checked for the two texts that contain the distance; in the others it has no meaning
    // to test.
    if (c.id == eq::txtSpeedLineNear || c.id == eq::txtSpeedLineNearManual) EXPECT_EQ(r.d[3], c.d3);
  }
  // a2 names the parent body, or the no-parent name.
  MemWriteByte(ship + parentSlot, 0);
  SetB(eq::PanelFlags, 0);
  SetB(eq::ShipStateByte, 0);
  SetL(eq::NearestObjectDistance, 0xFFFFFFFF);
  Draw();
  // a2 carries an address, not a copy. With parent slot 0 it points at a text beginning with '-',
  // and with a parent it is the address of the name inside that object's record.
  EXPECT_EQ(MemReadByte(TextOf(eq::txtSpeedLine).a[2]), '-');
  const uint32_t body = Object(111, 0x1D, eq::mdlGasGiant);
  MemWriteByte(body + objectName, 'K');
  MemWriteByte(body + objectName + 1, 0);
  MemWriteByte(ship + parentSlot, 111);
  SetB(eq::PanelFlags, 0);
  SetB(eq::ShipStateByte, 0);
  SetL(eq::NearestObjectDistance, 0xFFFFFFFF);
  Draw();
  EXPECT_EQ(TextOf(eq::txtSpeedLine).a[2], body + objectName);
}

// The shield line shows level x 100 / capacity, so 50 of 200 is 25. It is left out at full level
// and when the capacity is 0, where the division would fail; an empty shield with a capacity still
// shows 0.
TEST_F(Overlay, ShieldAndHullLines) {
  struct Case {
    int level, capacity;
    bool shown;
    int value;
  } cases[] = {{50, 200, true, 25}, {200, 200, false, 0}, {30, 0, false, 0}, {0, 7, true, 0}};
  for (const Case& c : cases) {
    MemWriteWord(ship + shieldLevel, uint32_t(c.level));
    MemWriteWord(ship + shieldCapacity, uint32_t(c.capacity));
    Draw();
    EXPECT_EQ(Shown(eq::txtShieldLine), c.shown) << c.level << "/" << c.capacity;
    if (c.shown) EXPECT_EQ(int32_t(TextOf(eq::txtShieldLine).d[1]), c.value);
  }
  const uint32_t strength = RecW(StatsOf(eq::mdlWren), 6);
  ASSERT_NE(strength, 0u);
  // The hull is scaled to 250, not 100: half of a strength of 40 would give 20 x 250 / 40 = 125.
  // The line needs a running hit countdown, so with 0 the same damage stays hidden.
  MemWriteWord(ship + hullStrength, strength / 2);
  SetW(eq::HitCountdown, 0);
  Draw();
  EXPECT_FALSE(Shown(eq::txtHullLine));
  SetW(eq::HitCountdown, 5);
  Draw();
  EXPECT_EQ(int32_t(TextOf(eq::txtHullLine).d[1]), int32_t(strength / 2 * 250 / strength));
}

// The read-out is on while bit 0x10 is set, and drawing it may clear that bit. The test first
// checks the numbers with everything in place, then spoils one condition at a time and expects
// both the text and the bit to be gone.
TEST_F(Overlay, TargetLinesSwitchThemselvesOff) {
  MemWriteLong(ship + stateBits, 1u << 6);
  const uint32_t t = Target(eq::mdlWren);
  const uint32_t stats = StatsOf(eq::mdlWren);
  MemWriteWord(t + shieldLevel, 30);
  MemWriteWord(t + shieldCapacity, 120);
  MemWriteWord(t + hullStrength, RecW(stats, 6));
  MemWriteByte(t + driveClass, 3);
  SetB(eq::PanelFlags, 0x10);
  Draw();
  ASSERT_TRUE(Shown(eq::txtTargetShielded));
  Request r = TextOf(eq::txtTargetShielded);
  EXPECT_EQ(int32_t(r.d[1]), 25);
  // d2 uses the same product as the shield share but shifts instead of dividing by the capacity:
  // 30 x 100 = 3000, and 3000 >> 6 = 46.
  EXPECT_EQ(int32_t(r.d[2]), 3000 >> 6);
  EXPECT_EQ(int32_t(r.d[3]), 250);
  // The rating table holds words, so drive class 3 is found at byte 6.
  EXPECT_EQ(int32_t(r.a[2]), int16_t(AbsW(zt3_sym::DriveRatingTable.addr + 6)));
  EXPECT_EQ(int32_t(r.a[3]), int16_t(RecW(stats, 14)));
  EXPECT_EQ(B(eq::PanelFlags) & 0x10, 0x10u) << "stays on";
  // No shields; a drive class past the table's fifteen rates 0.
  MemWriteWord(t + shieldCapacity, 0);
  MemWriteByte(t + driveClass, 15);
  Draw();
  r = TextOf(eq::txtTargetUnshielded);
  EXPECT_EQ(r.a[2], 0u);
  // The extra lines: bits 8 and 10, and the bounty by the clock's bit 15.
  MemWriteLong(t + stateBits, (1u << 8) | (1u << 10));
  MemWriteByte(t + kindByte, 251);
  MemWriteLong(t + bountyValue, 400);
  // Bit 15 of the clock makes the bounty line blink: clear at 0x80000000, so it shows, and set at
  // 0x80008000, so it hides.
  SetL(eq::gameClock, 0x80000000);
  Draw();
  EXPECT_TRUE(Shown(eq::txtTargetTracer));
  EXPECT_TRUE(Shown(eq::txtTargetScoop));
  EXPECT_TRUE(Shown(eq::txtTargetWanted));
  SetL(eq::gameClock, 0x80008000);
  Draw();
  EXPECT_FALSE(Shown(eq::txtTargetWanted)) << "blinks";
  MemWriteLong(t + bountyValue, 0);
  SetL(eq::gameClock, 0x80000000);
  Draw();
  EXPECT_FALSE(Shown(eq::txtTargetWanted)) << "no bounty";
  // Each failing condition leaves the bit cleared.
  struct Off {
    // Every pass first restores the analyser bit, the model and the target, and then its set
    // function breaks one of them. That way each condition is tested by itself.
    const char* what;
    std::function<void()> set;
  } offs[] = {
      {"no analyser", [&] { MemWriteLong(ship + stateBits, 0); }},
      {"no target", [&] { SetB(eq::TargetSlot, 0); }},
      {"model above 88", [&] { MemWriteWord(t + modelNumber, eq::mdlAsteroid); }},
  };
  for (const Off& o : offs) {
    MemWriteLong(ship + stateBits, 1u << 6);
    MemWriteWord(t + modelNumber, eq::mdlWren);
    SetB(eq::TargetSlot, 40);
    o.set();
    SetB(eq::PanelFlags, 0x10);
    Draw();
    EXPECT_FALSE(Shown(eq::txtTargetShielded) || Shown(eq::txtTargetUnshielded)) << o.what;
    EXPECT_EQ(B(eq::PanelFlags) & 0x10, 0u) << o.what;
  }
}

// A model whose strength (stats word +6) is 0: the lines that divide by it are left out,
// the rest stands.
TEST_F(Overlay, NoStrengthNoDivision) {
  // The ship and the target are both of this model, so one write takes away the divisor for the
  // hull line and for the target's line.
  MemWriteWord(StatsOf(eq::mdlWren) + 6, 0);
  MemWriteLong(ship + stateBits, 1u << 6);
  SetW(eq::HitCountdown, 5);
  const uint32_t t = Target(eq::mdlWren);
  MemWriteLong(t + stateBits, 1u << 8);
  SetB(eq::PanelFlags, 0x10);
  Draw();
  EXPECT_FALSE(Shown(eq::txtHullLine));
  EXPECT_FALSE(Shown(eq::txtTargetShielded) || Shown(eq::txtTargetUnshielded));
  EXPECT_TRUE(Shown(eq::txtTargetTracer));
  // Zero strength leaves out the line without switching the read-out off; the bit is cleared by a
  // missing analyser, a missing target or an unsuitable model.
  EXPECT_EQ(B(eq::PanelFlags) & 0x10, 0x10u);
}

TEST_F(Overlay, JumpTraceLineBySense) {
  const uint32_t t = Target(eq::mdlJumpTunnel);
  // The trace's record carries what the text reports: the travelling ship's model in word 186, the
  // long at 198 in d1 and the two longs of the creation time in d2 and d3. From the model the text
  // shows the strength word of its stats in a2.
  MemWriteWord(t + 186, eq::mdlWren);
  MemWriteLong(t + 198, 0x1234);
  MemWriteLong(t + creationTime, 0x5000);
  MemWriteLong(t + creationTime + 4, 77);
  MemWriteLong(ship + stateBits, 1u << 8);
  struct Case {
    // The word at +116 is read as signed and its sign picks the text: negative for an arrival,
    // positive for a departure, 0 for a still trace.
    int sense;
    int id;
  } cases[] = {{-5, eq::txtTraceArrival}, {5, eq::txtTraceDeparture}, {0, eq::txtTraceStill}};
  for (const Case& c : cases) {
    MemWriteWord(t + 116, uint32_t(c.sense));
    SetB(eq::PanelFlags, 0x40);
    Draw();
    ASSERT_TRUE(Shown(c.id)) << c.sense;
    const Request r = TextOf(c.id);
    EXPECT_EQ(r.d[1], 0x1234u);
    EXPECT_EQ(r.d[2], 0x5000u);
    EXPECT_EQ(r.d[3], 77u);
    EXPECT_EQ(int32_t(r.a[2]), int16_t(RecW(StatsOf(eq::mdlWren), 6)));
    EXPECT_EQ(B(eq::PanelFlags) & 0x40, 0x40u);
  }
  // This line depends on bit 8 of the ship's state bits, not on bit 6 as the target read-out does.
  // Without it the draw clears flag 0x40 by itself.
  MemWriteLong(ship + stateBits, 0);
  SetB(eq::PanelFlags, 0x40);
  Draw();
  EXPECT_EQ(B(eq::PanelFlags) & 0x40, 0u) << "no analyser: off";
}

// Labels for ships require that they do not move in steps and have a size class of at most 17. The
// rows with controller 1 are bodies: size class 30 does not stop their labels, but a parent closer
// than 10 on the screen does.
TEST_F(Overlay, NameLabels) {
  struct Case {
    const char* what;
    int controller, period, size, model;
    int parentDx;  // -1: no parent
    bool drawn;
  } cases[] = {
      {"a ship", 9, 0, 10, 32, -1, true},
      {"moving in steps", 9, 1, 10, 32, -1, false},
      {"size class 17", 9, 0, 17, 32, -1, true},
      {"size class 18", 9, 0, 18, 32, -1, false},
      {"a jump trace", 9, 0, 10, 186, -1, false},
      {"a body without parent", 1, 0, 30, 148, -1, true},
      {"a body 10 from its parent", 1, 0, 30, 136, 10, true},
      {"a body 9 from its parent", 1, 0, 30, 136, 9, false},
  };
  for (const Case& c : cases) {
    // The slot bytes are emptied so that the player's ship and objects of earlier rows add no
    // labels of their own to the count.
    for (int s = 0; s < 115; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
    const uint32_t o = Object(30, 0x0F, c.model);
    MemWriteByte(o + controllerModule, c.controller);
    MemWriteByte(o + updatePeriod, c.period);
    MemWriteByte(o + drawSizeClass, c.size);
    MemWriteWord(o + screenPosition, 100);
    MemWriteWord(o + screenPosition + 2, 80);
    if (c.parentDx >= 0) {
      const uint32_t p = Object(31, 0x05, eq::mdlGasGiant);  // not drawn: no label of its own
      // The distance is |dx| + |dy|. The parent is placed parentDx - 4 across and 4 down from the
      // label's point, which adds up to parentDx: 6 + 4 = 10 keeps the label and 5 + 4 = 9 drops
      // it.
      MemWriteByte(o + parentSlot, 31);
      // The label's point is (x + 3, y - 4); the parent's distance is taken from it.
      MemWriteWord(p + screenPosition, uint32_t(103 + c.parentDx - 4));
      MemWriteWord(p + screenPosition + 2, 76 + 4);
    }
    SetB(eq::PanelFlags, 0x04);
    Draw();
    const auto labels = OfService(kString);
    EXPECT_EQ(labels.size(), c.drawn ? 1u : 0u) << c.what;
    if (c.drawn && labels.size() == 1) {
      EXPECT_EQ(labels[0].a[0], o + objectName);
      // The name is drawn at x + 4, one pixel right of the point used for the parent's distance,
      // and at y - 4.
      EXPECT_EQ(int16_t(labels[0].d[1]), 104) << c.what;
      EXPECT_EQ(int16_t(labels[0].d[2]), 76);
      EXPECT_EQ(labels[0].d[0] & 0xFF, 15u);
    }
  }
  SetB(eq::PanelFlags, 0);
  Draw();
  EXPECT_TRUE(OfService(kString).empty()) << "names off";
}

// The distance to a target D straight ahead, as the relative position and the normalising
// define it: shifted until below 0x2000 (below 2^31) or 0x4000 with at least 18 shifts
// (above), rounded, measured, then doubled until bit 14 is the highest.
void Expected(Overlay& f, uint64_t d, int& mantissa, int& exponent) {
  const bool large = d >= (1ull << 31);
  int e = large ? 18 : 0;
  while ((d >> e) >= (large ? 0x4000u : 0x2000u)) e++;
  uint32_t m = f.Length3(int(e ? (d + (1ull << (e - 1))) >> e : d), 0, 0);  // rounded
  // A distance of 0 has no bit to move up, so it keeps mantissa 0; without this test the loop
  // would not end.
  if (m) {
    while (!(m & 0x4000)) m <<= 1, e--;
  }
  mantissa = int(m);
  exponent = e;
}

TEST_F(Overlay, IndicatorMantissaExponentAndValue) {
  const uint32_t t = Target(eq::mdlAsteroid);
  const uint64_t ds[] = {0, 1, 3, 0x3FFF, 0x4000, 0x123456, 50000000, 0x7FFFFFFFull, 0x10000000000ull};
  for (uint64_t d : ds) {
    // The x coordinate is split: the low long is at +0 and the high long at +12. The low longs of
    // y and z are copied from the ship, so the distance comes from x.
    MemWriteLong(t + relativePosition, uint32_t(d) + RecL(ship, relativePosition));
    MemWriteLong(t + relativePosition + 12, uint32_t(d >> 32));
    MemWriteLong(t + relativePosition + 4, RecL(ship, relativePosition + 4));
    MemWriteLong(t + relativePosition + 8, RecL(ship, relativePosition + 8));
    MemWriteLong(ship + relativePosition + 12, 0);
    Draw();
    int m, e;
    Expected(*this, d, m, e);
    EXPECT_EQ(W(eq::TargetDistanceMantissa), uint32_t(m)) << d;
    EXPECT_EQ(int16_t(W(eq::TargetDistanceExponent)), e) << d;
    const auto labels = OfService(kText);
    ASSERT_EQ(labels.size(), 1u) << d;
    // The shown value is mantissa x 53712 shifted right by 29 - exponent. For 0x4000 with exponent
    // 0 that is 880017408 >> 29 = 1. For very small distances the shift reaches 32 or more and the
    // value is 0; a distance of 1 would need 43.
    const int k = 29 - e;
    const uint64_t value = k >= 32 ? 0 : (uint64_t(m) * 53712) >> k;
    EXPECT_EQ(labels[0].d[1], uint32_t(value)) << d;
    EXPECT_EQ(labels[0].d[0] & 0xFFFF, uint32_t(eq::txtTargetDistance));
  }
  // Exponent 29 in the first unit, unshifted; 30 in the second, shifted by 23.
  for (int e : {29, 30}) {
    MemWriteLong(t + relativePosition, RecL(ship, relativePosition));
    // The mantissa 0x4000 is bit 14, so the distance is a single bit at e + 14. For 29 that is bit
    // 43, or bit 11 of the high long.
    MemWriteLong(t + relativePosition + 12, 1u << (e + 14 - 32));
    Draw();
    EXPECT_EQ(W(eq::TargetDistanceMantissa), 0x4000u);
    EXPECT_EQ(W(eq::TargetDistanceExponent), uint32_t(e));
    const auto labels = OfService(kText);
    ASSERT_EQ(labels.size(), 1u);
    // The unit changes between these exponents. At 29 the product stands as it is, 880017408. At
    // 30 the other factor is used and 987037696 >> 23 gives 117.
    EXPECT_EQ(labels[0].d[1], e == 29 ? 0x4000u * 53712 : (0x4000u * 60244) >> 23);
    EXPECT_EQ(labels[0].d[0] & 0xFFFF, uint32_t(e == 29 ? eq::txtTargetDistance : eq::txtTargetDistanceFar));
  }
}

// Labels sit at (x - 4, y - 4) while the mark is on the screen, with x up to 311 and y from 4 to
// 155. Beyond that they move to a fixed place in the nearest corner. A mark of -32768 in both axes
// means the target is behind, which has its own place.
TEST_F(Overlay, IndicatorLabelPlaces) {
  const uint32_t t = Target(eq::mdlAsteroid);
  struct Case {
    int x, y, period;
    int id, lx, ly;  // id 0: no label (blinking off)
  } cases[] = {
      {311, 155, 0, eq::txtTargetDistance, 307, 151},
      {312, 100, 0, eq::txtTargetBelowRight, 252, 128},
      {200, 156, 0, eq::txtTargetBelowRight, 252, 128},
      {100, 156, 0, eq::txtTargetBelowLeft, 4, 128},
      {100, 40, 0, eq::txtTargetDistance, 96, 36},
      {100, 4, 0, eq::txtTargetDistance, 96, 0},
      {100, 3, 0, eq::txtTargetAboveLeft, 4, 12},
      {163, 0, 0, eq::txtTargetAboveLeft, 4, 12},  // x - 4 decides
      {165, 2, 0, eq::txtTargetAboveRight, 252, 12},
      {400, 50, 0, eq::txtTargetAboveRight, 252, 12},
      {-5, 50, 0, eq::txtTargetAboveLeft, 4, 12},
      {-32768, -32768, 0, eq::txtTargetBehind, 128, 128},
      {-32768, -32768, 2, eq::txtTargetBehindStepped, 128, 118},
  };
  for (const Case& c : cases) {
    MemWriteWord(t + screenPosition, uint32_t(c.x));
    MemWriteWord(t + screenPosition + 2, uint32_t(c.y));
    MemWriteByte(t + updatePeriod, c.period);
    // Each place is drawn with clock bit 15 clear and set. A label beside its target must show
    // both times; the edge and behind labels blink and must be absent when the bit is set.
    for (uint32_t clock : {0x80000000u, 0x80008000u}) {
      SetL(eq::gameClock, clock);
      Draw();
      const auto labels = OfService(kText);
      const bool edge = c.id != eq::txtTargetDistance;
      if (edge && clock & 0x8000) {
        EXPECT_TRUE(labels.empty()) << c.x << "," << c.y << ": blinks";
        continue;
      }
      ASSERT_EQ(labels.size(), 1u) << c.x << "," << c.y;
      EXPECT_EQ(labels[0].d[0] & 0xFFFF, uint32_t(c.id)) << c.x << "," << c.y;
      EXPECT_EQ(int16_t(labels[0].d[5]), c.lx) << c.x << "," << c.y;
      EXPECT_EQ(int16_t(labels[0].d[6]), c.ly) << c.x << "," << c.y;
      EXPECT_EQ(labels[0].d[7], 0u);
      // The label's colour is taken from the bracket colour by a shift of two bits, so the two
      // change together.
      EXPECT_EQ(labels[0].d[4] & 0xFFFF, (W(eq::BracketColour) & 0xFFFF) >> 2);
    }
  }
}

TEST_F(Overlay, IndicatorSquaresByOptions) {
  int bare = -1;
  // m is a byte offset into a table of words, hence the step of 2. The model wanted has a header,
  // but its word 28, which leads to the stats, is 0.
  for (int m = 0; m < 256 && bare < 0; m += 2)
    if (AbsW(zt3_sym::DefaultModelTable.addr + uint32_t(m)) && RecW(HeaderOf(m), 28) == 0) bare = m;
  ASSERT_GE(bare, 0) << "a model without a stats record";
  struct Case {
    // The first option turns the squares on for models without stats; the second extends them to
    // the others and does nothing by itself. View 4 has none. Twelve lines are three squares of
    // four sides.
    int option, all, model, view;
    bool squares;
  } cases[] = {
      {0, 1, bare, 0, false},          {1, 0, bare, 0, true},  {1, 0, eq::mdlWren, 0, false},
      {1, 1, eq::mdlWren, 0, true},    {1, 1, bare, 4, false}, {1, 1, bare, 1, true},
  };
  for (const Case& c : cases) {
    Target(c.model, 200, 60);
    SetB(eq::TargetSquaresOption, uint32_t(c.option));
    SetB(eq::TargetSquaresAllOption, uint32_t(c.all));
    SetB(eq::ViewDirection, uint32_t(c.view));
    Draw();
    EXPECT_EQ(OfService(kClipped).size(), c.squares ? 12u : 0u) << c.option << c.all << c.model << c.view;
    EXPECT_EQ(OfService(kText).size(), 1u) << "the distance in every view";
  }
  // The three sizes: s from the mantissa's low bits, then s/2 and s/4.
  const int s = 64 + (((-int(W(eq::TargetDistanceMantissa))) & 0x7FF) >> 5);
  const auto lines = OfService(kClipped);
  ASSERT_EQ(lines.size(), 12u);
  for (int i = 0; i < 3; i++) {
    // The square's centre lies between the target and the view's centre (160, 84), weighted by k
    // and h. The weights add up to 127, and a larger square lies closer to the view's centre. The
    // target's x enters as 199, one less than its mark.
    const int h = s >> i, k = 127 - h;
    const int px = (k * 199 + h * 160) >> 7, py = (k * 60 + h * 84) >> 7;
    EXPECT_EQ(int16_t(lines[size_t(4 * i)].d[0]), px - h) << i;
    EXPECT_EQ(int16_t(lines[size_t(4 * i)].d[1]), py - h) << i;
  }
}

TEST_F(Overlay, ATargetGoneIsForgotten) {
  Target(eq::mdlAsteroid);
  // 0x07 is the 0x4F given by Target with bits 3 and 6 cleared. The object's slot is still in use,
  // so what ends the targeting is that it is no longer in the scene.
  MemWriteByte(kObjectArea + 40, 0x07);  // no longer drawn
  Draw();
  EXPECT_EQ(B(eq::TargetSlot), 0u) << "the target forgotten";
  EXPECT_TRUE(OfService(kText).empty());
  SetB(eq::TargetSlot, 0);
  SetW(eq::BracketColour, 0x1234);
  Draw();
  EXPECT_EQ(W(eq::BracketColour), 0x1234u) << "no target: left alone";
}

class ViewCycle : public Overlay {};

// The order depends on the model's stat byte. With 2 the views go 0, 1, 4. With 3, view 2 comes
// between them. With 4, view 1 leads to 2 or 3 by the sign of the aim pitch. From 4, or from a
// value out of range such as 200, the cycle returns to 0.
TEST_F(ViewCycle, FromEachView) {
  Probe(4, 7);
  struct Case {
    int from, stat;
    // With stat 3 there is just the one aimed view, so a pitch of 0 is changed to -1 to agree with
    // view 2. With stat 4 the pitch is left as it was and picks the view: -1 gives 2 and 0 gives
    // 3.
    int16_t pitch;
    int to;
    int16_t pitchAfter;
  } cases[] = {
      {0, 2, 0, 1, 0},    {1, 2, 0, 4, 0},   {1, 3, -1, 2, -1}, {1, 3, 0, 2, -1},
      {1, 4, -1, 2, -1},  {1, 4, 0, 3, 0},   {2, 4, 0, 4, 0},   {3, 4, 0, 4, 0},
      {4, 4, 0, 0, 0},    {5, 2, 0, 0, 0},   {200, 2, 0, 0, 0}, {2, 3, -1, 4, -1},
  };
  for (const Case& c : cases) {
    SetB(eq::ViewDirection, uint32_t(c.from));
    MemWriteByte(ship + modelStatByte, uint32_t(c.stat));
    SetW(eq::AimPitch, uint32_t(uint16_t(c.pitch)));
    requests.clear();
    Run(zt3_sym::CycleViewDirection);
    EXPECT_EQ(B(eq::ViewDirection), uint32_t(c.to)) << c.from << " stat " << c.stat << " pitch " << c.pitch;
    EXPECT_EQ(int16_t(W(eq::AimPitch)), c.pitchAfter) << c.from << " stat " << c.stat;
  }
}

TEST_F(ViewCycle, InactiveItTakesTheFocusBack) {
  Probe(4, 7);
  // With bit 7 clear the view is inactive, and the key then spends its effect on setting both
  // bytes back to 0xFF. The direction stays at 1, so another press is needed to change the view.
  SetB(ModuleTable + 24 + 6, 0x7F);
  SetB(eq::ViewDirection, 1);
  Run(zt3_sym::CycleViewDirection);
  EXPECT_EQ(B(eq::ViewDirection), 1u);
  EXPECT_EQ(B(ModuleTable + 24 + 6), 0xFFu);
  EXPECT_EQ(B(ModuleTable + 24 + 7), 0xFFu);
}

TEST_F(Overlay, MarkerBoundsAndSquares) {
  struct Case {
    // The centre must lie within 14 to 305 across and 14 to 153 down. The first two rows sit on
    // the limits and are drawn; the next four are one pixel outside.
    int x, y;
    bool drawn;
  } cases[] = {{14, 14, true},  {305, 153, true}, {13, 50, false}, {50, 13, false},
               {306, 50, false}, {50, 154, false}, {-32768, -32768, false}};
  for (const Case& c : cases) {
    requests.clear();
    Regs[D0] = uint32_t(c.x);
    Regs[D1] = uint32_t(c.y);
    // The stack pointer is compared after each run, including those that return early without
    // drawing.
    const uint32_t sp = Regs[15];
    Run(zt3_sym::DrawCentredMarker);
    EXPECT_EQ(Regs[15], sp);
    const auto lines = OfService(kUnclipped);
    EXPECT_EQ(lines.size(), c.drawn ? 4u : 0u) << c.x << "," << c.y;
    if (c.drawn) EXPECT_TRUE(HasLine(c.x - 6, c.y, c.x, c.y - 6)) << c.x << "," << c.y;
  }
  SetW(eq::BracketColour, 44);
  // The two ends of the size range. At 0 the centre stays at the target, but the weight of 127 /
  // 128 turns 100 into 99. At 127 the target has no weight left and the centre is 127 x 160 >> 7 =
  // 158.
  for (int s : {0, 127}) {
    requests.clear();
    Regs[D0] = 100;
    Regs[D1] = 50;
    Regs[D2] = uint32_t(s);
    Run(zt3_sym::DrawTargetSquare);
    // The routine must hand back the target's position in D0 and D1, even though it works out a
    // different centre from them.
    EXPECT_EQ(Regs[D0] & 0xFFFF, 100u);
    EXPECT_EQ(Regs[D1] & 0xFFFF, 50u);
    const int k = 127 - s, px = (k * 100 + s * 160) >> 7, py = (k * 50 + s * 84) >> 7;
    EXPECT_EQ(px, s ? 158 : 99);
    const auto lines = OfService(kClipped);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(HasLine(px - s, py - s, px + s, py - s, kClipped)) << "top";
    EXPECT_TRUE(HasLine(px + s, py - s, px + s, py + s + 1, kClipped)) << "right, a pixel longer";
    EXPECT_TRUE(HasLine(px + s, py + s, px - s, py + s, kClipped)) << "bottom";
    EXPECT_TRUE(HasLine(px - s, py + s, px - s, py - s, kClipped)) << "left";
    EXPECT_EQ(lines[0].a[0] & 0xFFFF, 44u);
  }
}

}  // namespace
}  // namespace ship
