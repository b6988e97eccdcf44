// The ship's state machine: the two dispatches through ShipStateHandlerTable and their stop
// for a state outside the 29, the update's bookkeeping, and the whole-second tick that ends
// the autopilot.
#include <gtest/gtest.h>

#include <string>

#include "ship_fixture.h"

namespace ship {
namespace {

class States : public ShipTest {
 protected:
  uint32_t ship = 0;
  void SetUp() override {
    ShipTest::SetUp();
    ship = MakeShip();
    Probe(12, 7);
  }
  void Slot5(uint32_t lo, uint32_t hi) {
    Regs[A0] = ship;
    Regs[D2] = lo;
    Regs[D3] = hi;
    Run(zt3_sym::ShipControlSlot5);
  }
  void Bookkeeping() {
    Regs[A0] = ship;
    Run(zt3_sym::ShipUpdateBookkeeping);
  }
  void Tick(int seconds) {
    Regs[A0] = ship;
    Regs[D1] = uint32_t(seconds);
    Run(zt3_sym::CountDownShipTimers);
  }
  std::vector<Request> Messages() { return OfModule(12); }
};

// One frame of each state through the real dispatch (out of view: nothing drawn), the state
// after it: the sequences move on when their timer is spent and not before, the arrivals
// enter their resting states, the launched states wait for the port's doors, and the flying,
// docked and resting states stay.
TEST_F(States, AFrameOfEachStateLeadsToItsNextState) {
  const uint32_t port = Object(60, 0x4D, eq::mdlOrbitalStation);
  Probe(7, 7);
  Stub(132);
  struct Case {
    int state;
    int32_t timer;     // StateTimer before the frame of 10 ticks
    int doors;         // the port's doors (high byte of its +116): 0 open
    int want;
  } cases[] = {
      {24, 5, 0, 28},   {24, 11, 0, 24},  {28, 5, 0, 32},  {28, 50, 0, 28}, {32, 5, 0, 36},  {36, 5, 0, 40},
      {40, 5, 0, 44},   {44, 5, 0, 48},   {48, 5, 0, 80},  {48, 11, 0, 48}, {52, 5, 0, 56},  {56, 5, 0, 60},
      {60, 5, 0, 64},   {64, 5, 0, 68},   {64, 11, 0, 64}, {80, 50, 0, 84}, {84, 50, 0, 96}, {92, 50, 0, 96},
      {100, 50, 0, 104}, {108, -1, 0x80, 108}, {108, -1, 0, 76}, {112, -1, 0x80, 112}, {112, -1, 0, 72},
      {0, -1, 0, 0},    {4, -1, 0, 4},    {12, -1, 0, 12}, {16, -1, 0, 16}, {20, -1, 0, 20},  {72, -1, 0, 72},
      {76, -1, 0, 76},  {96, -1, 0, 96},  {104, -1, 0, 104},
  };
  for (const Case& c : cases) {
    SetL(frameGameTicks, 10);
    SetB(ModuleTable + 24 + 6, 0x7F);
    SetL(eq::ReferenceObject, port);
    SetB(eq::ReferenceSlot, 60);
    MemWriteByte(port + eq::ShipAnimPosition, c.doors);
    SetB(eq::ShipStateByte, uint32_t(c.state));
    SetL(eq::StateTimer, uint32_t(c.timer));
    Run(zt3_sym::ShipControlTick);
    EXPECT_EQ(B(eq::ShipStateByte), uint32_t(c.want)) << "state " << c.state << ", timer " << c.timer << ", doors " << c.doors;
  }
  // The jump and the loss move nothing in slot 5.
  for (int state : {8, 88}) {
    SetB(eq::ShipStateByte, uint32_t(state));
    const V64 before = Get64(ship + relativePosition);
    requests.clear();
    Slot5(1000, 0);
    EXPECT_EQ(B(eq::ShipStateByte), uint32_t(state));
    EXPECT_EQ(Get64(ship + relativePosition), before) << state;
    EXPECT_TRUE(requests.empty()) << state;
  }
}

// The dispatch reaches the handler: state 28's timer spent moves it on (out of view, nothing
// drawn); state 88's spent ends the game.
TEST_F(States, BothSlotsDispatchByTheState) {
  SetL(frameGameTicks, 10);
  SetB(ModuleTable + 24 + 6, 0x7F);
  SetB(eq::ShipStateByte, 28);
  SetL(eq::StateTimer, 5);
  Run(zt3_sym::ShipControlTick);
  EXPECT_EQ(B(eq::ShipStateByte), 32u);
  Stub(141);
  SetB(eq::ShipStateByte, 88);
  SetL(eq::StateTimer, 5);
  Run(zt3_sym::ShipControlTick);
  ASSERT_EQ(OfService(141).size(), 1u);
  EXPECT_EQ(OfService(141)[0].d[0], 1u);
  // Slot 5 of state 80 plays the state's sound once.
  SetB(eq::ShipStateByte, 80);
  SetB(eq::PanelFlags, 0);
  Slot5(1000, 0);
  Slot5(2000, 0);
  ASSERT_EQ(Sounds().size(), 1u);
  EXPECT_EQ(Sounds()[0].d[0] & 0xFFFF, 5u);
  EXPECT_EQ(Sounds()[0].d[1] & 0xFFFF, 2u);
}

TEST_F(States, AStateOutsideTheTwentyNineStopsBothDispatches) {
  for (int state : {1, 2, 3, 110, 113, 116, 128, 255}) {
    SetB(eq::ShipStateByte, uint32_t(state));
    EXPECT_EXIT(Run(zt3_sym::ShipControlTick), ::testing::ExitedWithCode(1),
                "Game program stopped at ShipStateOutOfRange: a ship state outside the 29")
        << state;
    EXPECT_EXIT(Slot5(0, 0), ::testing::ExitedWithCode(1), "Game program stopped at ShipStateOutOfRange") << state;
  }
}

// Slot 5: the 64-bit time since the last update (with the borrow), the clock kept for the
// next, an update every frame; a4 survives the handler.
TEST_F(States, TheUpdateTakesTheElapsedTimeAndKeepsTheTable) {
  SetB(eq::ShipStateByte, 8);  // the jump: nothing to do in slot 5
  MemWriteLong(ship + creationTime, int(0xFFFFF000u));
  MemWriteLong(ship + creationTime + 4, 7);
  MemWriteWord(ship + updatePeriod, 0x0303);
  Slot5(0x00000800, 8);
  EXPECT_EQ(L(eq::ShipElapsedTime), 0x1800u);
  EXPECT_EQ(L(eq::ShipElapsedTime + 4), 0u);
  EXPECT_EQ(RecL(ship, creationTime), 0x800u);
  EXPECT_EQ(RecL(ship, creationTime + 4), 8u);
  EXPECT_EQ(RecW(ship, updatePeriod), 0u);
  EXPECT_EQ(Regs[A4], kObjectArea);
}

TEST_F(States, TheCooldownRunsDownByTheFramesTicks) {
  struct Case {
    uint32_t cooldown, ticks, want;
  } cases[] = {{1000, 300, 700}, {1000, 1000, 0}, {1000, 1001, 0}, {0xFFFF, 0x10000, 0}, {0, 5, 0}, {60000, 0xFFFF, 0}};
  for (const Case& c : cases) {
    MemWriteWord(ship + 188, int(c.cooldown));
    SetL(frameGameTicks, c.ticks);
    Bookkeeping();
    EXPECT_EQ(RecW(ship, 188), c.want) << c.cooldown << " - " << c.ticks;
  }
}

// The undercarriage moves by half the frame's ticks, down to 0 while bit 1 is set, up to
// $ffff while it is clear, never wrapping; lowered at speed, the warning once a rise of the
// warned bit, never in the autopilot.
TEST_F(States, TheUndercarriageMovesAndWarnsOnceAtSpeed) {
  struct Case {
    bool raising;
    uint32_t from, ticks, want;
  } cases[] = {{true, 1000, 600, 700}, {true, 100, 201, 0}, {true, 100, 200, 0}, {false, 0xFF00, 0x100, 0xFF80},
               {false, 0xFF00, 0x201, 0xFFFF}, {false, 0xFFFF, 0x20000, 0xFFFF}, {true, 0xFFFF, 0x20000, 0}};
  for (const Case& c : cases) {
    SetB(eq::PanelFlags, c.raising ? 2 : 0);
    MemWriteWord(ship + 116, int(c.from));
    SetL(frameGameTicks, c.ticks);
    Bookkeeping();
    EXPECT_EQ(RecW(ship, 116), c.want) << c.from << (c.raising ? " - " : " + ") << c.ticks << " / 2";
  }
  SetL(frameGameTicks, 2);
  SetB(eq::PanelFlags, 0);
  SetL(eq::ShipSpeed, 99999);
  Bookkeeping();
  EXPECT_TRUE(Messages().empty());
  SetL(eq::ShipSpeed, 100000);
  Bookkeeping();
  Bookkeeping();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].d[0] & 0xFFFF, 0x98B7u);
  EXPECT_EQ(Messages()[0].d[7], 0xFFFFFFFFu) << "no message sound";
  EXPECT_EQ(B(eq::ShipAlertBits) & 2, 2u);
  // A flight key clears the bit: the next rise warns again.
  SetB(eq::ShipAlertBits, 0);
  Bookkeeping();
  EXPECT_EQ(Messages().size(), 2u);
  // Raising: no warning.
  SetB(eq::ShipAlertBits, 0);
  SetB(eq::PanelFlags, 2);
  Bookkeeping();
  EXPECT_EQ(Messages().size(), 2u);
  // In the autopilot the AI's state moves the undercarriage and nothing is warned of.
  SetB(eq::ShipStateByte, 4);
  SetB(eq::PanelFlags, 0);
  SetB(eq::ShipAlertBits, 2);
  for (auto [ai, raised] : {std::pair{108, true}, {109, false}, {0, true}, {200, false}}) {
    MemWriteByte(ship + aiState, ai);
    Bookkeeping();
    EXPECT_EQ(B(eq::PanelFlags) & 2, raised ? 2u : 0u) << "aiState " << ai;
    EXPECT_EQ(B(eq::ShipAlertBits) & 2, 0u);
  }
  EXPECT_EQ(Messages().size(), 2u);
}

// Slot 6: the hit countdown and the heat (128 a second, the product in 16 bits) run down;
// outside the autopilot the ship's systems tick.
TEST_F(States, TheSecondsRunTheTimersDown) {
  struct Case {
    int seconds;
    uint32_t hit, heat, wantHit, wantHeat;
  } cases[] = {{1, 30, 1000, 29, 872}, {3, 2, 1000, 0, 616}, {8, 30, 1000, 22, 0}, {512, 600, 1000, 88, 1000},
               {1, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SetW(eq::HitCountdown, c.hit);
    SetW(eq::HullHeat, c.heat);
    SetL(eq::serviceWearClock, 100000000);
    MemWriteByte(ship + hitTimer, 10);
    Tick(c.seconds);
    EXPECT_EQ(W(eq::HitCountdown), c.wantHit) << c.seconds;
    EXPECT_EQ(W(eq::HullHeat), c.wantHeat) << c.seconds;
    EXPECT_EQ(L(eq::serviceWearClock), 100000000u - uint32_t(c.seconds)) << "the wear charged";
    if (c.seconds < 10) EXPECT_EQ(RecB(ship, hitTimer), 10u - uint32_t(c.seconds)) << "the systems ticked";
  }
}

// In the autopilot the NPC module's AI flies the ship; its arrival at a port or back near
// the parent ends the state.
TEST_F(States, TheAutopilotEndsAtItsPortOrNearTheParent) {
  const uint32_t port = Object(60, 0x4D, eq::mdlOrbitalStation);
  SetModule(11, ProbeHeader(6), 0);
  Stub(132);
  struct Case {
    const char* what;
    int ai, portFlags, target, shift;
    int wantState;
    bool reference, collision, message;
  } cases[] = {
      {"at a set-down port", 116, 0x40, 0, 0, 92, true, true, false},
      {"at a pad port", 116, 0x20, 0, 0, 16, true, false, false},
      {"at a bay port", 116, 0x00, 0, 0, 20, true, false, false},
      {"flying to an arrival target", 0, 0x10, 111, 10, 4, false, false, false},
      {"flying elsewhere", 0, 0, 50, 10, 4, false, false, false},
      {"back near the parent", 0, 0, 111, 23, 0, false, false, true},
      {"not yet near the parent", 0, 0, 111, 24, 4, false, false, false},
  };
  for (const Case& c : cases) {
    SetB(eq::ShipStateByte, 4);
    SetB(eq::ReferenceSlot, 0);
    SetL(eq::ReferenceObject, 0);
    SetB(eq::PanelFlags, 0xFF);
    SetL(eq::ThrottleSetting, 77);
    SetL(eq::NearestObjectDistance, 5);
    MemWriteByte(port + objectFlags, c.portFlags);
    MemWriteByte(ship + parentSlot, 111);
    requests.clear();
    onRequest = [&](Request& r) {
      if (r.Is(Request::Module, 11, 6)) {
        MemWriteByte(ship + aiState, c.ai);
        MemWriteByte(ship + 210, c.target);
        MemWriteWord(ship + 226, c.shift);
        Regs[A1] = port;
      }
    };
    Tick(2);
    const std::string what = c.what;
    const auto ai = Made(Request::Module, 11, 6);
    ASSERT_EQ(ai.size(), 1u) << what;
    EXPECT_EQ(ai[0].a[0], ship) << what;
    EXPECT_EQ(ai[0].d[1], 2u) << what;
    EXPECT_EQ(B(eq::ShipStateByte), uint32_t(c.wantState)) << what;
    EXPECT_EQ(L(eq::ReferenceObject), c.reference ? port : 0u) << what;
    EXPECT_EQ(B(eq::ReferenceSlot), c.reference ? 60u : 0u) << what;
    EXPECT_EQ(OfService(132).size(), c.collision ? 1u : 0u) << what;
    EXPECT_EQ(Messages().size(), c.message ? 1u : 0u) << what;
    if (c.message) {
      EXPECT_EQ(Messages()[0].d[0] & 0xFFFF, 0x8637u);
      EXPECT_EQ(L(eq::ThrottleSetting), 0u);
    }
    EXPECT_EQ(B(eq::PanelFlags) & 4, c.reference && c.wantState != 92 ? 0u : 4u) << what << ": the labels";
    EXPECT_EQ(L(eq::NearestObjectDistance), c.wantState == 16 ? 0u : 5u) << what;
  }
}

}  // namespace
}  // namespace ship
