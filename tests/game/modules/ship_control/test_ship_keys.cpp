// The flight keys code by code and F7 by state, the outside camera's steps, the pointer's
// fire and the target picking; the state timer, the resting handlers, the jump's effect;
// the escape capsule and the mount launch.
#include <gtest/gtest.h>

#include <string>

#include "views_fixture.h"

namespace ship {
namespace {

// Fixture for the flight-key tests. It builds the player's ship, turns the view on and probes the
// modules whose calls the tests read back. A test presses a code with Key, then checks the key
// queue, the recorded requests and the state bytes.
class FlightKeys : public ShipTest {
 protected:
  uint32_t ship = 0;
  void SetUp() override {
    ShipTest::SetUp();
    ship = MakeShip();
    // Module table entries are 8 bytes long, so this word is bytes 6 and 7 of entry 3. Tests that
    // want the view off write 0x7F to byte 6, which clears its bit 7 and leaves the rest set.
    SetW(ModuleTable + 24 + 6, 0xFFFF);
    for (int n : {7, 12, 15, 17}) Probe(n, 7);
    SetModule(16, ProbeHeader(1), 0);
    SetB(eq::PanelFlags, 0);
    // The camera steps come from this number: 1988 >> 4 gives an angle step of 124 and 1988 x 256
    // gives a distance step of 508928.
    SetL(frameRealTicks, 1988);
  }
  // 0xFF in the queue state marks a key as waiting. The handler takes the key by clearing that
  // byte; a key it leaves for others keeps both bytes as written here, which is what PassedOn
  // looks for.
  static void Press(int code) {
    SetB(keyQueueState, 0xFF);
    SetB(pendingKey, uint32_t(code));
  }
  // The requests are emptied before the run, so Sounds, OfService and OfModule afterwards report
  // what this one key caused.
  void Key(int code) {
    Press(code);
    requests.clear();
    Run(zt3_sym::HandleFlightKeys);
  }
  static bool PassedOn(int code) { return B(keyQueueState) == 0xFF && B(pendingKey) == uint32_t(code); }
  // The click is the sound request with both low words 0. Another sound, such as the
  // undercarriage's 26 and 2, does not count, so a key can make a noise and still fail this check.
  static bool Clicked() {
    for (const Request& r : Sounds())
      if ((r.d[0] & 0xFFFF) == 0 && (r.d[1] & 0xFFFF) == 0) return true;
    return false;
  }
};

// One row for each key, run from cleared panel flags. A taken key must empty the queue state, and
// a key passed on must leave it at 0xFF. The click is checked apart from that: F5 (0xF5) is taken
// silently, and 'r' clicks even without the view.
TEST_F(FlightKeys, EachFlightKeyCodeByCode) {
  Stub(143);
  Stub(144);
  struct Case {
    const char* what;
    int code;
    bool view;
    bool click, passed;
    int flagsAfter;  // PanelFlags from 0
  } cases[] = {
      {"the panel", 0xF5, true, false, false, 0x08},
      {"mark e", 'e', true, true, false, 0},
      {"mark b", 'b', true, true, false, 0},
      {"the escape capsule (none carried)", 'x', true, true, false, 0},
      {"launch from the mount (none chosen)", 'm', true, true, false, 0},
      {"read-out r", 'r', true, true, false, 0x10},
      {"read-out /", '/', true, true, false, 0x40},
      {"deploy", 'd', true, true, false, 0},
      {"read-out r without the view", 'r', false, true, false, 0x10},
      {"F10 without the view", 0xFA, false, false, true, 0},
      {"F10", 0xFA, true, true, false, 0x04},
      {"F9", 0xF9, true, true, false, 0x02},
      {"a camera key outside view 4", 0xE0, true, false, true, 0},
      {"'+' outside view 4", '+', true, false, true, 0},
      {"another key", 'q', true, false, true, 0},
      {"15", 15, true, false, true, 0},
      {"24", 24, true, false, true, 0},
  };
  for (const Case& c : cases) {
    // The flags start from 0 in every row; otherwise a bit set by an earlier key would spoil the
    // exact comparison with flagsAfter.
    SetB(eq::PanelFlags, 0);
    SetB(ModuleTable + 24 + 6, c.view ? 0xFF : 0x7F);
    Key(c.code);
    const std::string what = c.what;
    EXPECT_EQ(Clicked(), c.click) << what;
    EXPECT_EQ(PassedOn(c.code), c.passed) << what;
    if (!c.passed) EXPECT_EQ(B(keyQueueState), 0u) << what << ": taken";
    EXPECT_EQ(B(eq::PanelFlags), uint32_t(c.flagsAfter)) << what;
  }
  SetB(ModuleTable + 24 + 6, 0xFF);
  Key('e');
  ASSERT_EQ(OfService(143).size(), 1u);
  EXPECT_EQ(OfService(143)[0].a[0], ship);
  Key('b');
  EXPECT_EQ(OfService(144).size(), 1u);
  // F9 sounds the undercarriage and clears the speed warning; not while the ship is held.
  SetB(eq::ShipAlertBits, 2);
  Key(0xF9);
  EXPECT_EQ(B(eq::ShipAlertBits), 0u);
  bool gear = false;
  for (const Request& r : Sounds()) gear |= (r.d[0] & 0xFFFF) == 26 && (r.d[1] & 0xFFFF) == 2;
  EXPECT_TRUE(gear);
  // 132 is the value that EnterShipState96 and EnterShipState104 write to the ship. With it F9
  // leaves flag 0x02 clear, yet the key still clicks, so silence is no sign of a refusal.
  MemWriteByte(ship + aiState, 132);
  SetB(eq::PanelFlags, 0);
  Key(0xF9);
  EXPECT_EQ(B(eq::PanelFlags), 0u);
  EXPECT_TRUE(Clicked());
  // The jump keys go to module 16's slot 1 with the code, no click.
  for (int code : {0xF8, 0xC8}) {
    Key(code);
    const auto jump = Made(Request::Module, 16, 1);
    // ASSERT rather than EXPECT, because the next line reads jump[0] and must not run on an empty
    // list.
    ASSERT_EQ(jump.size(), 1u) << code;
    EXPECT_EQ(jump[0].d[0] & 0xFF, uint32_t(code));
    EXPECT_FALSE(Clicked());
  }
  // No flight input at all: the key stays.
  SetB(modeFlags, 1);
  Key('r');
  EXPECT_TRUE(PassedOn('r'));
  EXPECT_EQ(B(eq::PanelFlags), 0u);
}

TEST_F(FlightKeys, TheMountKeysPickAMountAndAgainDropIt) {
  for (uint32_t m = 0; m < 8; m++) MemWriteByte(ship + 172 + m, 2);  // a device on each: the panel keeps the choice
  // Codes 0x10 to 0x17 choose mounts 1 to 8, that is code - 15, because 0 is kept for "no mount
  // chosen". The second press of the same code brings the choice back to 0.
  for (int code = 0x10; code <= 0x17; code++) {
    SetB(eq::SelectedMount, 0);
    Key(code);
    EXPECT_EQ(B(eq::SelectedMount), uint32_t(code - 15)) << code;
    EXPECT_TRUE(Clicked());
    Key(code);
    EXPECT_EQ(B(eq::SelectedMount), 0u) << code << " again";
  }
  // With another mount already chosen the key replaces the choice instead of dropping it: 3
  // becomes 1.
  SetB(eq::SelectedMount, 3);
  Key(0x10);
  EXPECT_EQ(B(eq::SelectedMount), 1u);
}

// F7 by the ship's state.
TEST_F(FlightKeys, TheStateCommandByState) {
  struct Case {
    const char* what;
    int state, flags, target, stateBits;
    // In state 96 the two counts must be equal before the ship may leave: 1 of 2 keeps it at 96, 2
    // of 2 lets it go to 72.
    int paymentsDue, paymentEntries, resting;
    uint32_t penalty;
    int want, wantFlags;
    bool click;
    // The number of requests expected at module 15. Leaving with a penalty total of 5000 makes
    // one, and 5001 makes a second, so the limit itself is still on the lower side.
    int offences;
    // True when the first request to module 7 has 2 in the low word of d1. Of these rows that
    // holds for climbing away in state 76 straight to the autopilot.
    bool released;
  } cases[] = {
      {"docked, payments outstanding", 96, 0, 0, 0, 1, 2, 0, 0, 96, 0, false, 0, false},
      {"docked, leaving", 96, 0, 0, 0, 2, 2, 0, 0, 72, 0, true, 1, false},
      {"docked, leaving fined", 96, 0, 0, 0, 2, 2, 0, 5001, 72, 0, true, 2, false},
      {"docked, at the fine's edge", 96, 0, 0, 0, 2, 2, 0, 5000, 72, 0, true, 1, false},
      {"docked after resting", 96, 0, 0, 0, 0, 0, 1, 0, 72, 0, true, 0, false},
      {"set down", 92, 0, 0, 0, 0, 0, 0, 0, 72, 0, true, 0, false},
      {"touching", 100, 0, 0, 0, 0, 0, 0, 0, 72, 0, true, 0, false},
      {"resting", 104, 0, 0, 0, 0, 0, 0, 0, 72, 0, true, 0, false},
      {"out of a bay", 108, 0, 0, 0, 0, 0, 0, 0, 72, 0, true, 0, false},
      {"off a pad", 112, 0, 0, 0, 0, 0, 0, 0, 72, 0, true, 0, false},
      {"docking completes", 80, 0, 0, 0, 0, 0, 0, 0, 80, 0, false, 0, false},
      {"docked after the sequence", 84, 0, 0, 0, 0, 0, 0, 0, 84, 0, false, 0, false},
      {"lost", 88, 0, 0, 0, 0, 0, 0, 0, 88, 0, false, 0, false},
      {"rising", 72, 0, 0, 0, 0, 0, 0, 0, 76, 0, true, 0, false},
      {"the autopilot", 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, true, 0, false},
      {"free, thrust on", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, true, 0, false},
      {"free, thrust off", 0, 1, 0, 0x20, 0, 0, 0, 0, 0, 0, true, 0, false},
      {"thrust off, a target, no autopilot", 0, 1, 50, 0, 0, 0, 0, 0, 0, 0, true, 0, false},
      {"thrust off to the autopilot", 0, 1, 50, 0x20, 0, 0, 0, 0, 4, 0, true, 0, false},
      {"climbing away to the autopilot", 76, 1, 50, 0x20, 0, 0, 0, 0, 4, 0, true, 0, true},
      {"a docking step, thrust on", 24, 0, 0, 0, 0, 0, 0, 0, 24, 1, true, 0, false},
  };
  for (const Case& c : cases) {
    SetB(eq::ShipStateByte, uint32_t(c.state));
    SetB(eq::PanelFlags, uint32_t(c.flags));
    SetB(eq::TargetSlot, uint32_t(c.target));
    MemWriteLong(ship + stateBits, c.stateBits);
    SetW(eq::PaymentsDue, uint32_t(c.paymentsDue));
    SetW(eq::PaymentEntries, uint32_t(c.paymentEntries));
    SetB(eq::RestingEntryFlag, uint32_t(c.resting));
    SetL(eq::PenaltyTotal, c.penalty);
    // The alert bits, the ship's aiState of 99 and the throttle of 0 start at values the command
    // must change, so the later checks cannot pass on a byte that was simply left alone.
    SetB(eq::ShipAlertBits, 0x10);
    SetB(eq::NoBerthToRelease, 0);
    SetL(eq::ShipSpeed, 1234);
    SetL(eq::ThrottleSetting, 0);
    SetL(eq::ReferenceObject, Rec(110));
    MemWriteByte(ship + aiState, 99);
    // The row's penalty is written again when request 1 reaches module 15, besides the write
    // before the key. PenaltyTotal therefore holds the row's value whether it is read before or
    // after that request.
    onRequest = [&](Request& r) {
      if (r.Is(Request::Module, 15) && r.d[0] == 1) SetL(eq::PenaltyTotal, c.penalty);
    };
    Key(0xF7);
    const std::string what = c.what;
    EXPECT_EQ(B(eq::ShipStateByte), uint32_t(c.want)) << what;
    EXPECT_EQ(B(eq::PanelFlags) & 1, uint32_t(c.wantFlags)) << what;
    EXPECT_EQ(Clicked(), c.click) << what;
    EXPECT_EQ(int(OfModule(15).size()), c.offences) << what;
    if (c.offences) {
      EXPECT_EQ(OfModule(15)[0].d[0], 1u) << what;
      EXPECT_EQ(OfModule(15)[0].a[1], Rec(110)) << what;
    }
    if (c.offences == 2) EXPECT_EQ(OfModule(15)[1].d[0], 2u) << what;
    const auto port = OfModule(7);
    EXPECT_EQ(!port.empty() && (port[0].d[1] & 0xFFFF) == 2, c.released) << what;
    if (c.want == 72 && c.state != 72) {
      EXPECT_EQ(B(eq::ShipAlertBits), 0u) << what;
      EXPECT_EQ(RecB(ship, aiState), 0u) << what;
    }
    // Engaging the autopilot takes three conditions in the rows: bit 0 of the panel flags set, a
    // target, and bit 0x20 of the ship's state bits. The ship then gets aiState 32, and its byte
    // 212 takes the target's slot, here 50.
    if (c.want == 4) {
      EXPECT_EQ(RecB(ship, aiState), 32u) << what;
      EXPECT_EQ(RecB(ship, 212), 50u) << what;
    }
    // Leaving the autopilot copies the current speed into the throttle setting, so the 1234 set as
    // the speed must appear there.
    if (c.state == 4) EXPECT_EQ(L(eq::ThrottleSetting), 1234u) << what;
    // Refused departure: one message goes to module 12, with -1 in d7 and the reference object in
    // a0, and the ship stays docked.
    if (c.state == 96 && c.paymentsDue != c.paymentEntries) {
      const auto m = OfModule(12);
      ASSERT_EQ(m.size(), 1u);
      EXPECT_EQ(m[0].d[0] & 0xFFFF, 0x9921u);
      EXPECT_EQ(m[0].d[7], 0xFFFFFFFFu);
      EXPECT_EQ(m[0].a[0], Rec(110));
    }
  }
}

// The outside camera: steps by the frame's real ticks (more while held long); the distance
// never nearer than the model's radius word << (scale + 7), and '+' stops short of wrapping.
TEST_F(FlightKeys, TheOutsideCameraStepsAndItsLimits) {
  SetB(eq::ViewDirection, 4);
  const uint32_t h = HeaderOf(eq::mdlWren);
  // The distance is kept as a negative number, so the nearest position allowed is the negated
  // radius. It is worked out in 64 bits so that the shift by scale + 7 cannot overflow here.
  const int64_t nearest = -(int64_t(AbsW(h + 14)) << (int16_t(AbsW(h + 10)) + 7));
  struct Case {
    // A hold below 16 gives the plain step, so 0 and 15 both turn by 124. From 16 on the ticks are
    // multiplied by hold / 16. At 600 that is 1988 x 600 >> 4 = 74550, capped at 65535, which
    // gives 4095 for an angle and 65535 x 256 = 16776960 for the distance.
    int code, hold;
    uint32_t ticks;
    // '+' moves away by subtracting. From 0x80000100 the subtraction would wrap to a positive
    // number, so the result is pinned at 0x80000001. '-' adds: -16 + 508928 would pass the model,
    // so the nearest distance is stored instead.
    uint32_t distance;
    int dPitch, dAngle;
    int64_t wantDistance;
  } cases[] = {
      {0xE0, 0, 1988, 0xFF400000, 124, 0, int32_t(0xFF400000)},
      {0xE1, 0, 1988, 0xFF400000, -124, 0, int32_t(0xFF400000)},
      {0xE2, 15, 1988, 0xFF400000, 0, 124, int32_t(0xFF400000)},
      {0xE3, 16, 1988, 0xFF400000, 0, -((1988 * 16 >> 4) >> 4), int32_t(0xFF400000)},
      {0xE2, 600, 1988, 0xFF400000, 0, 4095, int32_t(0xFF400000)},
      {'+', 0, 1988, 0xFF400000, 0, 0, int64_t(int32_t(0xFF400000)) - 508928},
      {'+', 600, 1988, 0xFF400000, 0, 0, int64_t(int32_t(0xFF400000)) - 16776960},
      {'+', 0, 1988, 0x80000100, 0, 0, int32_t(0x80000001)},
      {'-', 0, 1988, 0xFF400000, 0, 0, int64_t(int32_t(0xFF400000)) + 508928},
      {'-', 0, 1988, uint32_t(nearest) - 100, 0, 0, nearest},
      {'-', 0, 1988, 0xFFFFFFF0, 0, 0, nearest},
      {'+', 0, 1988, 0x00001000, 0, 0, 0x1000 - 508928},
      {'+', 0, 1988, 0x00001000 + 508928, 0, 0, int32_t(0x80000001)},  // not negative: taken for a wrap
  };
  for (const Case& c : cases) {
    SetW(eq::ExternalViewPitch, 1000);
    SetW(eq::ExternalViewAngle, 2000);
    SetL(eq::ExternalViewDistance, c.distance);
    SetW(holdCount, uint32_t(c.hold));
    SetL(frameRealTicks, c.ticks);
    Key(c.code);
    // The camera keys are acted on and still left in the queue, unlike the panel keys, which are
    // taken.
    EXPECT_TRUE(PassedOn(c.code)) << c.code;
    EXPECT_EQ(int16_t(W(eq::ExternalViewPitch)), int16_t(1000 + c.dPitch)) << c.code << ", hold " << c.hold;
    EXPECT_EQ(int16_t(W(eq::ExternalViewAngle)), int16_t(2000 + c.dAngle)) << c.code << ", hold " << c.hold;
    EXPECT_EQ(int32_t(L(eq::ExternalViewDistance)), int32_t(c.wantDistance)) << c.code << " from " << c.distance;
  }
}

// Firing needs both button bits (value 3) or the fire byte at stickAxes + 5; one button alone does
// nothing. The view chooses the mount: views 0, 1 and 3 fire mounts 0, 1 and 3, and the outside
// view 4 falls back to mount 0.
TEST_F(FlightKeys, ThePointerFiresWhileBothButtonsAreHeld) {
  Stub(133);
  struct Case {
    int buttons, fireWord, view, mount;
    bool fires;
  } cases[] = {{3, 0, 0, 0, true}, {1, 0, 0, 0, false}, {2, 0, 0, 0, false}, {0, 1, 1, 1, true},
               {3, 0, 4, 0, true}, {3, 0, 3, 3, true}};
  for (const Case& c : cases) {
    SetB(mouseMotionButtons, uint32_t(c.buttons));
    SetB(stickAxes + 5, uint32_t(c.fireWord));
    SetB(eq::ViewDirection, uint32_t(c.view));
    SetL(mouseMotion, 0x00050006);
    requests.clear();
    Run(zt3_sym::HandleFlightKeys);
    const auto fired = OfService(133);
    ASSERT_EQ(fired.size(), c.fires ? 1u : 0u) << c.buttons << " " << c.fireWord;
    if (c.fires) {
      EXPECT_EQ(fired[0].d[0] & 0xFF, uint32_t(c.mount));
      EXPECT_EQ(fired[0].a[0], ship);
    }
  }
}

// A click picks the object whose mark lies within 6 (|dx| + |dy|), the first from slot 114
// down that is not the target already; nothing there drops the target.
TEST_F(FlightKeys, AClickPicksTheTarget) {
  // Both objects share the mark (100, 50), so the rows show the search order. Slot 41 is met first
  // going down, and 40 gets its turn when 41 is already the target.
  for (int slot : {40, 41}) {
    const uint32_t o = Object(slot, 0x4F, eq::mdlAsteroid);
    MemWriteWord(o + screenPosition, 100);
    MemWriteWord(o + screenPosition + 2, 50);
  }
  // The ship's own mark is put at -32768 in both axes, out of reach of every click here, so it
  // cannot be picked in place of the objects.
  MemWriteLong(ship + screenPosition, 0x80008000);
  // The reach is measured as a sum: a click at (103, 47) is 3 + 3 = 6 away and picks, while (104,
  // 47) is 4 + 3 = 7 away and drops the target.
  struct Case {
    int x, y, target;
    int want;
    bool sound;
  } cases[] = {{100, 50, 0, 41, true},  {103, 47, 0, 41, true},  {104, 47, 0, 0, false},
               {100, 50, 41, 40, true}, {100, 50, 40, 41, true}, {200, 100, 41, 0, false}};
  for (const Case& c : cases) {
    SetW(clickPosition, uint32_t(c.x));
    SetW(clickPosition + 2, uint32_t(c.y));
    SetB(eq::TargetSlot, uint32_t(c.target));
    // State 4 is set again for each row, since every click ends it, including the clicks that find
    // nothing.
    SetB(eq::ShipStateByte, 4);
    Key(0xFF);
    EXPECT_EQ(B(eq::TargetSlot), uint32_t(c.want)) << c.x << "," << c.y << " target " << c.target;
    EXPECT_EQ(!Sounds().empty(), c.sound);
    EXPECT_EQ(B(eq::ShipStateByte), 0u) << "a pick ends the autopilot";
  }
}

// ---- The state timer and the resting handlers.

TEST_F(FlightKeys, TheStateTimerSwitchesBelowZero) {
  RecordViews(*this);
  SetL(frameGameTicks, 1000);
  struct Case {
    uint32_t timer;
    bool view;
    int wantState;
    // wantR is half of the ticks left: 5000 - 1000 = 4000 gives 2000. In the frame that switches
    // states it is 0, not half of the reloaded timer.
    uint32_t wantTimer, wantR;
    bool drawn;
  } cases[] = {{0xFFFFFFFF, true, 28, 0x18000, 0, true}, {1000, true, 24, 0, 0, true},
               {999, true, 28, 0x18000, 0, true},      {5000, true, 24, 4000, 2000, true},
               {999, false, 28, 0x18000, 0, false},     {5000, false, 24, 4000, 0, false}};
  for (const Case& c : cases) {
    SetB(eq::ShipStateByte, 24);
    SetL(eq::StateTimer, c.timer);
    SetB(ModuleTable + 24 + 6, c.view ? 0xFF : 0x7F);
    requests.clear();
    drawn.clear();
    Run(zt3_sym::ExternalViewStep);
    EXPECT_EQ(B(eq::ShipStateByte), uint32_t(c.wantState)) << c.timer;
    EXPECT_EQ(L(eq::StateTimer), c.wantTimer) << c.timer;
    ASSERT_EQ(drawn.size(), c.drawn ? 1u : 0u) << c.timer;
    if (c.drawn) {
      EXPECT_EQ(drawn[0].param, c.wantR) << c.timer << ": the ticks left / 2";
      EXPECT_EQ(drawn[0].depth, 0x30000u);
      EXPECT_TRUE(TurnedBy(drawn[0].m, 0x8000));
      EXPECT_EQ(drawn[0].model, 290u);
    }
  }
}

// Adds what the resting and jump handlers need to draw: a stack, a node buffer and an empty draw
// tree, plus a module that hears messages and a station as the reference object.
class Resting : public FlightKeys {
 protected:
  void SetUp() override {
    FlightKeys::SetUp();
    // A7 is the stack pointer and has to be valid before the two routines below are called. The
    // buffer is set before the tree is reset.
    Regs[A7] = 0xF0000;
    Call(zt3_sym::SetDrawNodeBuffer.addr);
    Call(zt3_sym::ResetDrawTree.addr);
    SetModule(5, ProbeHeader(2), Flags(0, 0x02, 0, 0));  // hears the messages
    SetL(eq::ReferenceObject, Object(110, 0x4D, eq::mdlOrbitalStation));
  }
};

TEST_F(Resting, EnteringTheRestingAndDockedStates) {
  for (int entry : {104, 96}) {
    SetB(eq::PanelFlags, 1);
    SetW(eq::ExternalViewPitch, uint32_t(-5));
    MemWriteLong(ship + objectVelocity, 7);
    // The flag starts opposite to the value expected afterwards, because entering 104 sets it and
    // entering 96 clears it. A handler that left it alone would fail in both passes.
    SetB(eq::RestingEntryFlag, entry == 104 ? 0 : 1);
    requests.clear();
    Regs[A7] = 0xF0000;
    Run(entry == 104 ? zt3_sym::EnterShipState104 : zt3_sym::EnterShipState96);
    const std::string what = "state " + std::to_string(entry);
    EXPECT_EQ(B(eq::ShipStateByte), uint32_t(entry)) << what;
    const auto heard = Made(Request::Module, -1, 2);
    ASSERT_EQ(heard.size(), 1u) << what;
    EXPECT_EQ(heard[0].d[0] & 0xFFFF, entry == 104 ? 14u : 5u) << what;
    EXPECT_EQ(B(eq::RestingEntryFlag), entry == 104 ? 1u : 0u) << what;
    EXPECT_EQ(B(eq::PanelFlags) & 1, 0u) << what;
    EXPECT_EQ(RecL(ship, objectVelocity), 0u) << what;
    EXPECT_EQ(RecB(ship, aiState), 132u) << what;
    EXPECT_EQ(W(eq::ExternalViewPitch), 0u) << what;
    if (entry == 104) EXPECT_EQ(B(eq::NoBerthToRelease), 0xFFu);
    // Module 7 is called on entering the docked state 96, with 4 in d1, and not on entering 104,
    // which sets NoBerthToRelease instead.
    const auto port = OfModule(7);
    EXPECT_EQ(port.size(), entry == 96 ? 1u : 0u) << what;
    if (entry == 96) EXPECT_EQ(port[0].d[1] & 0xFFFF, 4u);
  }
  // Without the view nothing is rendered and the hidden slot is clear.
  SetB(ModuleTable + 24 + 6, 0x7F);
  SetB(eq::HiddenObjectSlot, 9);
  Run(zt3_sym::FlightKeysAndView);
  EXPECT_EQ(B(eq::HiddenObjectSlot), 0u);
}

// The jump: the timer runs down by the ticks over 65,536 until it borrows (the arrival); the
// effect's record, cleared, at (0, 0, d5) ahead (blue, the view turned to the front) or at the
// far distance less d5 in the rear view (red, its word +116 set).
TEST_F(Resting, TheJumpsEffect) {
  Probe(10, 7);
  // The step builds its 286-byte record on the stack, below 4 and 16 bytes taken first. The
  // address holds only while A7 is 0xF0000 at the start, so each pass sets A7 again.
  constexpr uint32_t kRecord = 0xF0000 - 4 - 16 - 286;
  SetL(eq::jumpDurationFactor, 900000);
  struct Case {
    int view;
    uint32_t timer, ticks;
    int wantView;
    // The high word of the ticks is what counts: 0x0F880000 >> 16 = 3976, so the timer goes from
    // 500000 to 496024. That is the depth ahead; in the rear view it is 900000 - 496024 = 403976.
    uint32_t colour, depth;
    int word;
  } cases[] = {{0, 500000, 0x0F880000, 0, 0x00E, 500000 - 0x0F88, 0},
               {3, 500000, 0x0F880000, 0, 0x00E, 500000 - 0x0F88, 0},
               {1, 500000, 0x0F880000, 1, 0xE00, 900000 - (500000 - 0x0F88), 0xFFFF}};
  for (const Case& c : cases) {
    SetB(eq::ShipStateByte, 8);
    SetB(eq::ViewDirection, uint32_t(c.view));
    SetL(eq::StateTimer, c.timer);
    SetL(frameGameTicks, c.ticks);
    // The area is filled with 0x5A beforehand, so the zeros checked later prove that the step
    // clears the record and does not rely on a clean stack.
    for (uint32_t a = kRecord; a < kRecord + 286; a++) MemWriteByte(a, 0x5A);
    Regs[A7] = 0xF0000;
    Run(zt3_sym::JumpEffectStep);
    EXPECT_EQ(L(eq::StateTimer), c.timer - (c.ticks >> 16));
    EXPECT_EQ(B(eq::ViewDirection), uint32_t(c.wantView));
    EXPECT_EQ(W(eq::colour14Value), c.colour) << c.view;
    EXPECT_EQ(RecW(kRecord, modelNumber), 186u);
    EXPECT_EQ(RecL(kRecord, 28), c.depth) << c.view;
    EXPECT_EQ(RecL(kRecord, 20) | RecL(kRecord, 24), 0u);
    EXPECT_EQ(RecW(kRecord, 116), uint32_t(c.word));
    EXPECT_EQ(RecW(kRecord, 122), 0xFFFFu);
    EXPECT_EQ(GetMatrix(kRecord), (std::array<int16_t, 9>{0x7F00, 0, 0, 0, 0x7F00, 0, 0, 0, 0x7F00}));
    EXPECT_EQ(RecB(kRecord, 200), 0u) << "the rest of the record cleared";
    EXPECT_EQ(Regs[A7], 0xF0000u);
  }
  // 3 ticks less 4 borrows, which is the arrival: state 8 becomes 0. The timer still reads 3, so
  // the negative result is not stored.
  SetL(eq::StateTimer, 3);
  SetL(frameGameTicks, 4 << 16);
  Run(zt3_sym::JumpEffectStep);
  EXPECT_EQ(B(eq::ShipStateByte), 0u) << "arrived";
  EXPECT_EQ(OfModule(10).size(), 1u) << "the time step reset";
  EXPECT_EQ(L(eq::StateTimer), 3u);
}

// ---- The capsule, the mount launch, the matrix reset.

TEST_F(FlightKeys, TheEscapeCapsuleTakesThePilot) {
  // Bit 0x800 of the state bits stands for a capsule on board. Without it the launch returns with
  // nZ at 0 and the player keeps the ship; a successful launch returns nZ non-zero.
  MemWriteLong(ship + stateBits, 0);
  Regs[A0] = ship;
  Run(zt3_sym::LaunchShipObject);
  EXPECT_EQ(nZ, 0u) << "no capsule";
  EXPECT_EQ(L(eq::playerObject), ship);
  MemWriteLong(ship + stateBits, 0x800);
  // In list order, entries 1, 4 and 7 are (0, 0, 32767) while entries 3 to 5 are (0, 0, -32767).
  // The capsule's z of 300 + 32767 therefore shows which of the two is read as the up axis;
  // reading the matrix the other way would give 300 - 32767.
  PutMatrix(ship, {32767, 0, 0, 0, 0, -32767, 0, 32767, 0});
  Put64(ship + relativePosition, {100, 200, 300});
  SetB(eq::ShipStateByte, 0);
  SetB(eq::ViewDirection, 3);
  // These locations and the two bytes of module 15's entry are filled first so that the resets
  // after the launch can be seen. Of the byte at +5 just bit 0 is cleared: 0xFF becomes 0xFE.
  for (int off : {13178, 13180, 11930}) SetW(off, 5);
  SetL(13302, 5);
  SetB(11959, 5);
  SetB(ModuleTable + 15 * 8 + 6, 1);
  SetB(ModuleTable + 15 * 8 + 5, 0xFF);
  Regs[A0] = ship;
  Run(zt3_sym::LaunchShipObject);
  EXPECT_NE(nZ, 0u);
  EXPECT_EQ(Regs[D0], 0xFFFFFFFFu);
  const uint32_t capsule = L(eq::playerObject);
  ASSERT_NE(capsule, ship);
  EXPECT_EQ(Regs[A0], capsule);
  EXPECT_EQ(RecW(capsule, modelNumber), 18u);
  EXPECT_EQ(B(eq::playerSlot), RecB(capsule, ownSlot));
  EXPECT_EQ(RecB(capsule, kindByte), 255u);
  EXPECT_EQ(RecL(capsule, stateBits), 0x4020u);
  EXPECT_EQ(RecL(capsule, fuelLevel), 0x20000000u);
  for (int off : {162, 168, 172, 176}) EXPECT_EQ(RecL(capsule, off), 0u) << off;
  EXPECT_EQ(Get64(capsule + relativePosition), (V64{100, 200, 300 + 32767})) << "out along the ship's up axis";
  // The abandoned ship stays in the world under other control: kind 1, controller module 11 and
  // aiState 80, while the capsule becomes the player's object with kind 255.
  EXPECT_EQ(RecB(ship, kindByte), 1u);
  EXPECT_EQ(RecB(ship, controllerModule), 11u);
  EXPECT_EQ(RecB(ship, aiState), 80u);
  EXPECT_EQ(B(eq::ShipStateByte), 72u);
  EXPECT_EQ(B(eq::ViewDirection), 0u);
  for (int off : {13178, 13180, 11930}) EXPECT_EQ(W(off), 0u) << off;
  EXPECT_EQ(L(13302), 0u);
  EXPECT_EQ(B(11959), 0u);
  EXPECT_EQ(B(ModuleTable + 15 * 8 + 6), 0u);
  EXPECT_EQ(B(ModuleTable + 15 * 8 + 5), 0xFEu);
  ASSERT_EQ(OfModule(17).size(), 1u);
  EXPECT_EQ(OfModule(17)[0].d[0] & 0xFFFF, 4u);
  EXPECT_EQ(W(eq::HoldCapacity), RecW(capsule, cargoCapacity)) << "the capsule's hold";
  // With every slot taken nothing changes.
  for (int s = 1; s <= 114; s++) MemWriteByte(kObjectArea + uint32_t(s), 0x4F);
  MemWriteLong(capsule + stateBits, 0x800);
  SetB(eq::ShipStateByte, 0);
  Regs[A0] = capsule;
  Run(zt3_sym::LaunchShipObject);
  EXPECT_EQ(nZ, 0u);
  EXPECT_EQ(L(eq::playerObject), capsule);
  EXPECT_EQ(B(eq::ShipStateByte), 0u);
}

// Three cases in turn: no mount chosen makes no request; a mount without a target sends message
// 0x98AA and keeps the choice; a mount with a target calls service 134 and drops the choice.
TEST_F(FlightKeys, TheMountsUnitGoesAtTheTarget) {
  Stub(134);
  SetB(eq::SelectedMount, 0);
  Run(zt3_sym::LaunchFromSelectedMount);
  EXPECT_TRUE(requests.empty());
  SetB(eq::SelectedMount, 2);
  SetB(eq::TargetSlot, 0);
  Run(zt3_sym::LaunchFromSelectedMount);
  ASSERT_EQ(OfModule(12).size(), 1u);
  EXPECT_EQ(OfModule(12)[0].d[0] & 0xFFFF, 0x98AAu);
  EXPECT_EQ(OfModule(12)[0].d[7], 0xFFFFFFFFu);
  EXPECT_EQ(B(eq::SelectedMount), 2u);
  SetB(eq::TargetSlot, 40);
  requests.clear();
  Run(zt3_sym::LaunchFromSelectedMount);
  ASSERT_EQ(OfService(134).size(), 1u);
  // The mount number goes in d0, the target's slot in d7 and the launching ship in a0.
  EXPECT_EQ(OfService(134)[0].d[0], 2u);
  EXPECT_EQ(OfService(134)[0].d[7], 40u);
  EXPECT_EQ(OfService(134)[0].a[0], ship);
  EXPECT_EQ(B(eq::SelectedMount), 0u);
}

TEST_F(FlightKeys, TheMatrixResetLeavesItsRegisters) {
  Regs[A0] = ship;
  // The high word of D2 is given a pattern to show that just its low word is overwritten, by the
  // diagonal value 0x7F00. D0, D1, D3 and D4 must come back as full zeros.
  Regs[D2] = 0x12340000;
  for (int r : {0, 1, 3, 4}) Regs[r] = 0x55;
  Run(zt3_sym::ResetOrientationMatrix);
  EXPECT_EQ(GetMatrix(ship), (std::array<int16_t, 9>{0x7F00, 0, 0, 0, 0x7F00, 0, 0, 0, 0x7F00}));
  EXPECT_EQ(Regs[D2], 0x12347F00u);
  for (int r : {0, 1, 3, 4}) EXPECT_EQ(Regs[r], 0u);
}

}  // namespace
}  // namespace ship
