// Module 16's slot 1, the jump start: its gate, a normal jump message by message, the arrival
// time, the diversions and their outcomes, the failed drive and the ship's placing.
#include <gtest/gtest.h>

#include "modules/jump_travel/jump_fixture.h"

namespace jump {
namespace {

class JumpStart : public JumpTest {
 protected:
  // The placements the start asked for: d6.w and d7.w of each PlaceObjectByAngles.
  std::vector<std::pair<int16_t, uint16_t>> Placements() const {
    std::vector<std::pair<int16_t, uint16_t>> out;
    for (const Request& c : OfService(kPlaceByAngles)) out.push_back({int16_t(c.d[6]), uint16_t(c.d[7])});
    return out;
  }
  void Start() { Slot(1); }
};

// Nothing happens unless the ship is free (state 0 or 72), a destination is picked and the
// nearest object is at least 12,000,000 away (unsigned); a distance of 0 is refused by the
// fuel check after the penalty, the distance and the destination are kept.
TEST_F(JumpStart, TheGate) {
  struct Case {
    uint32_t state, picked, nearest, distance;
    bool jumps;
  } cases[] = {
      {0, 0x80, 12000000, 1000, true},   {72, 0x80, 12000000, 1000, true}, {8, 0x80, 12000000, 1000, false},
      {4, 0x80, 12000000, 1000, false},  {0, 0, 12000000, 1000, false},    {0, 0x80, 11999999, 1000, false},
      {0, 0x80, 0, 1000, false},         {0, 0x80, 0xFFFFFFFF, 1000, true}, {0, 0x80, 12000000, 0, false},
  };
  for (const Case& c : cases) {
    SetUp();
    SetB(eq::ShipStateByte, c.state);
    SetB(eq::JumpDestinationSet, c.picked);
    SetL(eq::NearestObjectDistance, c.nearest);
    SetL(eq::JumpDistance, c.distance);
    SetW(eq::jumpDistanceWord, 0x7777);
    Start();
    const std::string what = "state " + std::to_string(c.state) + " nearest " + std::to_string(c.nearest) +
                             " distance " + std::to_string(c.distance);
    EXPECT_EQ(B(eq::ShipStateByte), c.jumps ? 8u : c.state) << what;
    EXPECT_EQ(heard.empty(), !c.jumps) << what;
    EXPECT_EQ(Sounds().empty(), !c.jumps) << what;
    EXPECT_EQ(Status(kOldObject), c.jumps ? 0u : 0x4Fu) << what;
    EXPECT_EQ(W(eq::HeldItemCounts + 2 * 19), c.jumps ? 40u - (45 * 1000 / 20001 + 1) : 40u) << what;
    const bool pastGate = c.jumps || c.distance == 0;
    EXPECT_EQ(W(eq::jumpDistanceWord), pastGate ? c.distance : 0x7777u) << what;
    EXPECT_EQ(L(eq::savedPenaltyTotals + 4), pastGate ? 777u : 200u) << what;
    heard.clear();
  }
}

// A normal jump: the fuel taken, D and the range, message 1 while the old objects are there,
// the table emptied but for the ship, sample 19, message 19 with the ship alone, the arrival,
// message 2 at the new place, then the orbit view's defaults, the countdown, the jump's time
// step and the new region's penalty.
TEST_F(JumpStart, ANormalJumpMessageByMessage) {
  SetRandom({0x1234ABCD, 0x0F0F0F0F});
  Rng r{0x1234ABCD, 0x0F0F0F0F};
  const uint16_t place = uint16_t(r.Below(8192) | 0x4000);
  r.Next();
  ASSERT_LE(r.Next().first & 0xFFFF, 0xFE00u) << "the state gives a normal jump";
  Stub(kPlaceByAngles);
  SetL(eq::gameClock, 0xFFFF8000);
  SetL(eq::gameClockDay, 100);
  MemWriteWord(player + 140, 5), MemWriteWord(player + 142, 6), MemWriteWord(player + 144, 7);
  MemWriteLong(player + objectVelocity, 999);
  MemWriteByte(player + parentSlot, 110);
  MemWriteByte(player + eq::frameCheckCountdown, 9);
  SetB(eq::TargetSlot, 12), SetB(eq::PickedObjectSlot, 13);
  SetL(eq::ThrottleSetting, 4444);
  SetB(eq::HomePortSlot, 99);
  const FuelResult want = RefFuel({45, 4, 1000, true, 2, 40, 0, 0, 60, 0});
  Start();
  ASSERT_EQ(Messages(), (std::vector<uint32_t>{1, 19, 2}));
  EXPECT_EQ(heard[0].oldObjectStatus, 0x4Fu) << "message 1 sees the old objects";
  EXPECT_EQ(heard[0].distanceWord, 1000u);
  EXPECT_EQ(heard[0].destinationId, kDestination) << "set before message 1";
  EXPECT_EQ(heard[1].oldObjectStatus, 0u) << "message 19: the ship alone";
  EXPECT_EQ(heard[1].playerStatus, 79u);
  EXPECT_EQ(heard[1].place, kHere);
  EXPECT_EQ(heard[2].place, kDestination) << "message 2 at the new place";
  EXPECT_EQ(B(eq::ShipStateByte), 8u);
  EXPECT_EQ(W(eq::HeldItemCounts + 2 * 19), want.held19);
  EXPECT_EQ(W(eq::HoldUsed), want.holdUsed);
  EXPECT_EQ(L(eq::jumpDurationFactor), want.d1);
  EXPECT_EQ(L(eq::StateTimer), want.d1);
  EXPECT_EQ(W(eq::JumpRange), want.d5);
  const auto [low, day] = RefTarget(0xFFFF8000, 100, want.d1);
  EXPECT_EQ(L(eq::targetClock), low);
  EXPECT_EQ(L(eq::targetClockDay), day);
  EXPECT_EQ(L(eq::gameTicksPerVbl), kJumpStep);
  EXPECT_EQ(W(eq::activeTimeStepShift), 18u);
  EXPECT_EQ(W(zt3_sym::equ::savedOrbitViewZoom), 0x7FFFu);
  EXPECT_EQ(W(zt3_sym::equ::savedOrbitViewZoom + 2), 51u);
  EXPECT_EQ(B(zt3_sym::equ::savedOrbitFocus), 114u);
  EXPECT_EQ(L(eq::savedPenaltyTotals + 4), 777u) << "the region left keeps its penalty";
  EXPECT_EQ(L(eq::PenaltyTotal), 300u) << "region 2's, as module 7 set it at message 2";
  EXPECT_EQ(L(eq::CurrentPlaceId), kDestination);
  EXPECT_EQ(L(eq::PreviousPlaceId), kHere);
  ASSERT_EQ(Sounds().size(), 1u);
  EXPECT_EQ(Sounds()[0].d[0] & 0xFFFF, 19u);
  EXPECT_EQ(Sounds()[0].d[1] & 0xFFFF, 2u);
  EXPECT_EQ(Placements(), (std::vector<std::pair<int16_t, uint16_t>>{{int16_t(place), 51}}));
  for (int f : {140, 142, 144}) EXPECT_EQ(RecW(player, f), 0u) << f;
  for (int i = 0; i < 3; i++) EXPECT_EQ(RecL(player, objectVelocity + 4 * i), 0u);
  EXPECT_EQ(RecB(player, parentSlot), 0u);
  EXPECT_EQ(RecB(player, eq::frameCheckCountdown), 0u);
  EXPECT_EQ(B(eq::TargetSlot), 0u);
  EXPECT_EQ(B(eq::PickedObjectSlot), 0u);
  EXPECT_EQ(L(eq::ThrottleSetting), 0u);
  EXPECT_EQ(B(eq::HomePortSlot), 0u);
  EXPECT_TRUE(Notices().empty());
}

// The same region's penalty comes back as saved; the real placement puts the ship somewhere
// new, its direction words cleared.
TEST_F(JumpStart, WithinOneRegionThePenaltyComesBackAndTheShipIsPlaced) {
  newRegion = 1;
  MemWriteLong(player + relativePosition, 0);
  Start();
  EXPECT_EQ(L(eq::PenaltyTotal), 777u);
  EXPECT_EQ(L(eq::savedPenaltyTotals + 4), 777u);
  uint32_t moved = 0;
  for (int i = 0; i < 6; i++) moved |= RecL(player, relativePosition + 4 * i);
  EXPECT_NE(moved, 0u) << "placed";
  for (int f : {138, 140, 142}) EXPECT_EQ(RecW(player, f), 0u) << f;
}

// targetClock = gameClock + D x 65,536 + D / 65,536 over the 64 bits of the clock: a carry
// into the day, and the longest jump, 30,064,312,326 units.
TEST_F(JumpStart, TheArrivalTime) {
  struct Case {
    uint32_t low, day, D;
  } cases[] = {{0xFFFF8000, 7, 7}, {0x80000000, 0x11D5A0, 458745}, {0, 0, 458745}, {0xFFFFFFFF, 0xFFFFFFF0, 65536}};
  for (const Case& c : cases) {
    SetL(eq::gameClock, c.low);
    SetL(eq::gameClockDay, c.day);
    Regs[D1] = c.D;
    Run(zt3_sym::SetTargetClock);
    const auto [low, day] = RefTarget(c.low, c.day, c.D);
    EXPECT_EQ(L(eq::targetClock), low) << c.D;
    EXPECT_EQ(L(eq::targetClockDay), day) << c.D;
  }
  SetL(eq::gameClock, 0), SetL(eq::gameClockDay, 0);
  Regs[D1] = 458745;
  Run(zt3_sym::SetTargetClock);
  EXPECT_EQ(uint64_t(L(eq::targetClockDay)) << 32 | L(eq::targetClock), 30064312326ull);
}

// The diversion: a random word above $FE00 by chance (0x98ae, even with a key held), else a
// held Alternate or Caps Lock (0x98af); $FE00 itself is a normal jump.
TEST_F(JumpStart, DiversionByChanceOrByAHeldKey) {
  const Rng normal = StateFor(0xFE00), chance = StateFor(0xFE01);
  struct Case {
    const Rng* state;
    int key;
    std::vector<uint32_t> messages, notices;
  } cases[] = {
      {&normal, 0, {1, 19, 2}, {}},
      {&chance, 0, {1, 20}, {0x98AE}},
      {&chance, 0x38, {1, 20}, {0x98AE}},
      {&normal, 0x38, {1, 20}, {0x98AF}},
      {&normal, 0x3A, {1, 20}, {0x98AF}},
  };
  for (const Case& c : cases) {
    SetUp();
    for (uint32_t i = 0; i < 16; i++) MemWriteByte(zt3_sym::JumpOutcomeTable.addr + i, 5);
    SetRandom(*c.state);
    if (c.key) SetB(eq::keyStateTable + c.key, 1);
    Start();
    EXPECT_EQ(Messages(), c.messages) << c.key;
    EXPECT_EQ(Notices(), c.notices) << c.key;
    for (const Request& n : OfModule(12)) EXPECT_EQ(n.d[7], 0xFFFFFFFFu) << "plain";
    heard.clear();
  }
  EXPECT_EQ(uint32_t(eq::txtJumpDivertedByChance), 0x98AEu);
  EXPECT_EQ(uint32_t(eq::txtJumpDivertedByKey), 0x98AFu);
  EXPECT_EQ(uint32_t(eq::txtJumpDriveFailed), 0x98B0u);
}

// Every outcome value, with the table filled by it: 0 arrives elsewhere, 1 fails the drive and
// arrives, 3 fails it and stays, every other value but 6 a notice and the time lost. None
// broadcasts 19, reloads the penalty or sets the orbit view; message 20 carries the outcome.
TEST_F(JumpStart, EveryOutcome) {
  const Rng chance = StateFor(0xFE01);
  for (uint32_t v = 0; v < 256; v++) {
    if (v == 6) continue;  // the ship lost: below
    SetUp();
    for (uint32_t i = 0; i < 16; i++) MemWriteByte(zt3_sym::JumpOutcomeTable.addr + i, v);
    SetRandom(chance);
    Start();
    const bool arrives = v == 0 || v == 1, fails = v == 1 || v == 3;
    const std::string what = "outcome " + std::to_string(v);
    const std::vector<uint32_t> messages = arrives ? std::vector<uint32_t>{1, 20, 2} : std::vector<uint32_t>{1, 20};
    EXPECT_EQ(Messages(), messages) << what;
    ASSERT_GE(heard.size(), 2u) << what;
    EXPECT_EQ(heard[1].d1, v) << what;
    EXPECT_EQ(Notices(), std::vector<uint32_t>{fails ? 0x98B0u : 0x98AEu}) << what;
    EXPECT_EQ(L(eq::CurrentPlaceId), arrives ? kDestination : kHere) << what;
    EXPECT_EQ(RecB(player, driveClass), fails ? 1u : 4u) << what;
    EXPECT_EQ(W(eq::JumpRange), fails ? 0u : RefFuel({45, 4, 1000, true, 2, 40, 0, 0, 60, 0}).d5) << what;
    EXPECT_EQ(L(eq::StateTimer), L(eq::jumpDurationFactor)) << what;
    EXPECT_EQ(L(eq::gameTicksPerVbl), kJumpStep) << what;
    EXPECT_EQ(W(eq::activeTimeStepShift), 18u) << what;
    EXPECT_EQ(L(eq::PenaltyTotal), 777u) << what;
    EXPECT_EQ(W(zt3_sym::equ::savedOrbitViewZoom), 0u) << what;
    EXPECT_EQ(B(eq::ShipStateByte), 8u) << what;
    EXPECT_EQ(Status(RecB(player, ownSlot)), 79u) << what;
    heard.clear();
  }
}

// The diverted arrival's placement: with no distance left by the map near the centre
// ($5600, 2^57); with 100, its low word x 337 as a signed mantissa (-31,836) at 2^63.
TEST_F(JumpStart, DivertedPlacement) {
  for (uint32_t distance : {0u, 100u}) {
    SetUp();
    for (uint32_t i = 0; i < 16; i++) MemWriteByte(zt3_sym::JumpOutcomeTable.addr + i, 0);
    SetRandom(StateFor(0xFE01));
    Stub(kPlaceByAngles);
    divertedDistance = distance;
    Start();
    const auto p = Placements();
    ASSERT_EQ(p.size(), 2u);
    const std::pair<int16_t, uint16_t> want = distance ? std::make_pair(int16_t(-31836), uint16_t(63))
                                                       : std::make_pair(int16_t(0x5600), uint16_t(57));
    EXPECT_EQ(p[1], want) << distance;
    heard.clear();
  }
}

// A failed drive: its space above the 4 units that stay fitted comes into the hold as item 30
// (a space below 4 adds nothing); the class becomes 1, the range 0.
TEST_F(JumpStart, FailJumpDrive) {
  for (uint16_t space : {3, 4, 9}) {
    MemWriteWord(zt3_sym::JumpDriveTable.addr + 8 * 7 + 4, space);
    MemWriteByte(player + driveClass, 7);
    SetW(eq::HeldItemCounts + 2 * 30, 2), SetW(eq::HoldUsed, 60), SetW(eq::HoldCapacity, 100);
    SetW(eq::JumpRange, 500);
    Regs[A0] = player;
    Run(zt3_sym::FailJumpDrive);
    const uint32_t s = space >= 4 ? space - 4u : 0;
    EXPECT_EQ(W(eq::HeldItemCounts + 2 * 30), 2 + s) << space;
    EXPECT_EQ(W(eq::HoldUsed), 60 + s) << space;
    EXPECT_EQ(W(eq::HoldCapacity), 100 + s) << space;
    EXPECT_EQ(RecB(player, driveClass), 1u);
    EXPECT_EQ(W(eq::JumpRange), 0u);
    EXPECT_EQ(Regs[D0] & 0xFFFF, 0x98B0u);
  }
}

// Outcome 6: the ship is removed as any object is, with module 3 hearing of it (its slot 11
// starts the loss from the jump's state); no notice, no timers.
TEST_F(JumpStart, OutcomeSixLosesTheShip) {
  for (uint32_t i = 0; i < 16; i++) MemWriteByte(zt3_sym::JumpOutcomeTable.addr + i, 6);
  SetRandom(StateFor(0xFE01));
  SetL(eq::gameTicksPerVbl, 994);
  Start();
  EXPECT_EQ(Messages(), (std::vector<uint32_t>{1, 20}));
  EXPECT_EQ(Status(RecB(player, ownSlot)), 0u) << "removed";
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(B(eq::ShipStateByte), 88u) << "module 3's loss";
  EXPECT_EQ(L(eq::CurrentPlaceId), kHere);
}

}  // namespace
}  // namespace jump
