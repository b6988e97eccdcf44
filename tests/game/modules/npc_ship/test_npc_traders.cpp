// A trader's handlers, from its berth to a jump and back (ports.s, jumps.s), the flight's
// steps (movement.s) and the systems' upkeep (upkeep.s): each handler's edge cases as tables,
// the steering services stood in for where a handler only hands on what they give.
#include <functional>

#include "npc_fixture.h"

namespace npc {
namespace {

constexpr uint64_t kSecond = 49710, kDayUnits = uint64_t(1) << 32;
constexpr int kSteer = 120, kSteerB = 119, kClamp = 121, kTermsA = 113, kTermsFromDirection = 116,
              kFaceObject = 114, kFrame = 126, kCollision = 132, kCollisionMarked = 131, kSystems = 82,
              kSpark = 135, kFire = 133, kRemove = 78, kLimitedThrust = 122, kRotations = 112;

class Handlers : public NpcTest {
 protected:
  void SetUp() override {
    NpcTest::SetUp();
    SetClock(uint64_t(0x11D5A0) << 32 | 0x40000000);
    SetL(gameTicksPerVbl, 994);
    SetL(frameGameTicks, 994);
    SetRandom({0x0F1E2D3C, 0x4B5A6978});
    // The steering stood in for: the range class (the exponent) and a demand.
    for (int k : {kSteer, kSteerB}) Stub(k);
    onRequest = [this](Request& r) {
      if (r.Is(Request::Service, kSteer) || r.Is(Request::Service, kSteerB)) {
        Regs[D7] = uint32_t(steerExponent);
        Regs[D0] = 100, Regs[D1] = 200, Regs[D2] = 300;
      }
      if (r.Is(Request::Service, kCollisionMarked)) {
        Regs[D0] = contact;
        Regs[A1] = touched;
        SetNZ(contact, 1);
      }
      if (r.Is(Request::Service, kCollision)) Regs[A1] = touched;
      Answer(r);
      if (onMore) onMore(r);
    };
    onMore = nullptr;
    // The services a handler hands on to, stood in for so that a test sees them.
    for (int k : {kClamp, kTermsA, kTermsFromDirection, kFaceObject}) Stub(k);
    port = Port(110);
    ship = Npc(60, 0x4F, 0, eq::mdlCorvid);
    MemWriteByte(ship + aiTargetSlot, 110);
    MemWriteByte(ship + frameCheckCountdown, 10);
    touched = port;
  }
  // A per-second handler (slot 6) of the ship's state.
  void Second(int state, uint32_t seconds = 1) {
    MemWriteByte(ship + aiState, state);
    requests.clear();
    Regs[A0] = ship;
    Regs[D1] = seconds;
    Run(Header11(6));
  }
  bool Called(int service) const { return !OfService(service).empty(); }
  int StateOf() const { return int(RecB(ship, aiState)); }
  std::array<int16_t, 3> Offset() const {
    return {int16_t(RecW(ship, targetOffset)), int16_t(RecW(ship, targetOffset + 2)), int16_t(RecW(ship, targetOffset + 4))};
  }
  // The port's matrix times v: the high words of MatrixTimesVector's rows.
  std::array<int16_t, 3> Turned(int x, int y, int z) const {
    const auto m = GetMatrix(port);
    std::array<int16_t, 3> o{};
    for (int r = 0; r < 3; r++)
      o[size_t(r)] = int16_t(uint32_t(2 * (int32_t(m[size_t(3 * r)]) * x + int32_t(m[size_t(3 * r + 1)]) * y +
                                           int32_t(m[size_t(3 * r + 2)]) * z)) >> 16);
    return o;
  }
  void TurnPort() { PutMatrix(port, {0, 0, 32767, 0, 32767, 0, -32767, 0, 0}); }  // a quarter turn about y

  uint32_t ship = 0, port = 0, touched = 0;
  int steerExponent = 20, contact = 0;
  std::function<void(Request&)> onMore;
};

// ---- The ports.

// 132 waits while the clock has not passed its time (at it, too); past it the ship asks leave
// (112) in the same tick: granted, it is updated every frame again (79) and launching (120);
// refused, it asks again at its next tick.
TEST_F(Handlers, DockedUntilPastItsTimeThenAsksLeave) {
  struct Case {
    const char* what;
    int64_t deadline;  // from the clock
    bool grant;
    int state, status;
  } cases[] = {
      {"its time still ahead", 1, true, 132, 2},
      {"its time now", 0, true, 132, 2},
      {"past it, granted", -1, true, 120, 0x4F},
      {"past it, refused", -1, false, 112, 2},
  };
  for (const Case& c : cases) {
    MemWriteByte(kObjectArea + 60, 2);
    SetTime64(ship + creationTime, Clock() + uint64_t(c.deadline));
    answers.grant = c.grant;
    Second(132);
    EXPECT_EQ(StateOf(), c.state) << c.what;
    EXPECT_EQ(Status(60), c.status) << c.what;
    EXPECT_EQ(Calls(7, 5).size(), c.deadline < 0 ? 1u : 0u) << c.what;
    if (c.deadline < 0) {
      EXPECT_EQ(Calls(7, 5)[0].d[0] & 0xFF, 60u) << "the ship asks";
      EXPECT_EQ(Calls(7, 5)[0].a[1], port);
      EXPECT_EQ(Time64(ship + creationTime), Clock());
    }
  }
  answers.grant = true;
  Second(112);
  EXPECT_EQ(StateOf(), 120) << "asked again and granted";
}

// 120 waits for the port open (254) or free (0); then the departure point: for a port with
// objectFlags bit 5 its matrix times (5,000, 15,000, r), r the first random long's low 12
// bits; for any other (0, 0, 5,000 + its low 9 bits). At rest, flying out (28) in the tick.
TEST_F(Handlers, LaunchingWaitsForTheDoorsThenTheDeparturePoint) {
  for (int state : {255, 3, 2, 1}) {
    MemWriteByte(port + portPermission, state);
    Second(120);
    EXPECT_EQ(StateOf(), 120) << "the port " << state;
  }
  struct Case {
    int permission, flags;
  } cases[] = {{254, 0}, {0, 0}, {254, 0x20}};
  for (const Case& c : cases) {
    MemWriteByte(port + portPermission, c.permission);
    MemWriteByte(port + objectFlags, 0x10 | c.flags);
    if (c.flags) TurnPort();
    MemWriteLong(ship + objectVelocity, 5);
    Rng r = State();
    const uint32_t first = r.Next().first;
    Second(120);
    EXPECT_EQ(StateOf(), 28);
    if (c.flags)
      EXPECT_EQ(Offset(), Turned(5000, 15000, int(first & 0xFFF)));
    else
      EXPECT_EQ(Offset(), (std::array<int16_t, 3>{0, 0, int16_t(5000 + (first & 0x1FF))}));
    EXPECT_EQ(RecL(ship, objectVelocity), 0u) << "at rest";
    EXPECT_TRUE(Called(kSteer)) << "flying out in the tick";
  }
}

// 28 steers to its departure point while the range class (the exponent plus the ship's
// steering class) is above 6; at it the berth goes back (function 2) and the next leg: by
// jump without a port to go to, to another port (0), or to dock at its own (128).
TEST_F(Handlers, FlyingOutThenTheNextLeg) {
  struct Case {
    const char* what;
    int exponent, steerClass, portId;
    int state;
  } cases[] = {
      {"far", 7, 0, 0, 28},
      {"near, but an agile ship's class adds 2", 5, 2, 0, 28},
      {"at the point, no port: leaves by jump", 6, 0, 0, 104},
      {"at the point, another port", 6, 0, 95, 0},
      {"at the point, its own port", 6, 0, 110, 128},
  };
  Port(95);
  for (const Case& c : cases) {
    steerExponent = c.exponent;
    MemWriteByte(ship + steerLimitClass, c.steerClass);
    MemWriteByte(ship + aiPortId, c.portId);
    MemWriteByte(ship + aiTargetSlot, 110);
    Second(28);
    EXPECT_EQ(StateOf(), c.state) << c.what;
    ASSERT_GE(OfService(kSteer).size(), 1u);
    EXPECT_EQ(int16_t(OfService(kSteer)[0].d[7]), c.steerClass) << "the bias";
    const bool near = c.state != 28;
    EXPECT_EQ(Calls(7, 2).size(), near ? 1u : 0u) << c.what;
    EXPECT_EQ(Called(kTermsA), !near) << c.what;
    EXPECT_EQ(Called(kClamp), !near || c.state == 0) << c.what;
  }
}

// 32: the target is aiPortId, with its approach point: none for an object without bit 4,
// along z for a port, out along its second axis (turned) for one with bit 5; then 0 in the
// same tick, which steers while the class is above 5 and at the point takes the next leg.
TEST_F(Handlers, BoundForAPortAndItsApproachPoint) {
  struct Case {
    int flags;
    bool turned;
    std::array<int16_t, 3> offset;
  } cases[] = {{0x00, false, {0, 0, 0}}, {0x10, false, {0, 0, 4000}}, {0x30, true, {}}};
  for (const Case& c : cases) {
    MemWriteByte(port + objectFlags, c.flags);
    TurnPort();
    MemWriteByte(ship + aiPortId, 110);
    MemWriteByte(ship + aiTargetSlot, 33);
    steerExponent = 9;
    Second(32);
    EXPECT_EQ(StateOf(), 0);
    EXPECT_EQ(RecB(ship, aiTargetSlot), 110u);
    EXPECT_EQ(Offset(), c.turned ? Turned(0, 6000, 0) : c.offset);
    EXPECT_TRUE(Called(kTermsFromDirection));
    EXPECT_EQ(Regs[A1], port) << "the target in a1, as module 3 reads it";
  }
  steerExponent = 5;
  MemWriteByte(port + objectFlags, 0x10);
  Second(0);
  EXPECT_EQ(StateOf(), 128) << "at its port: docking asked for and granted";
  EXPECT_EQ(Regs[A1], port);
}

// Docking asked for: only of an object with bit 4; refused, the state stays (asked again at
// the next tick); granted, the bay's offset / 1,024 as the station (arithmetic shifts), the
// clearance's sound (26, channel 2) and 128.
TEST_F(Handlers, DockingAskedForAndTheBay) {
  answers.bayOffset = {-5000, 3072, 7168};
  MemWriteByte(ship + aiPortId, 110);
  steerExponent = 5;
  MemWriteByte(port + objectFlags, 0x00);
  Second(0);
  EXPECT_TRUE(Calls(7, 6).empty()) << "no bit 4: nothing asked";
  EXPECT_EQ(StateOf(), 0);
  MemWriteByte(port + objectFlags, 0x10);
  answers.grant = false;
  Second(0);
  EXPECT_EQ(Calls(7, 6).size(), 1u);
  EXPECT_EQ(Calls(7, 6)[0].a[0], ship) << "the ship asks";
  EXPECT_EQ(StateOf(), 0) << "refused";
  EXPECT_TRUE(Sounds().empty());
  answers.grant = true;
  Second(0);
  EXPECT_EQ(StateOf(), 128);
  EXPECT_EQ(Offset(), (std::array<int16_t, 3>{-5, 3, 7}));
  ASSERT_EQ(Sounds().size(), 1u);
  EXPECT_EQ(Sounds()[0].d[0] & 0xFFFF, 26u);
  EXPECT_EQ(Sounds()[0].d[1] & 0xFFFF, 2u);
}

// 128: into the bay while the class (the exponent less 1) is above 0, and at the normal step
// also when it is not (the contact docks the ship); at a faster step the ship docks at once:
// the port holds the bay (3) for its holder (116), its axes the port's (bit 5) or straight
// ($7f00), and the collision test settles it; a ship that is not the holder asks again.
TEST_F(Handlers, LiningUpWithTheBayAndTheFastStepsSnap) {
  struct Case {
    const char* what;
    int exponent;
    bool fast, holder, bit5;
    int state;
  } cases[] = {
      {"far", 2, true, true, false, 128},
      {"close, at the normal step", 1, false, true, false, 128},
      {"close, at a faster step", 1, true, true, false, 116},
      {"close, fast, bit 5: the port's axes", 0, true, true, true, 116},
      {"close, fast, not the holder: asked again", 1, true, false, false, 128},
  };
  Stub(kCollision);
  for (const Case& c : cases) {
    SetL(gameTicksPerVbl, c.fast ? 9942000 : 994);
    steerExponent = c.exponent;
    answers.holder = c.holder;
    MemWriteByte(port + objectFlags, c.bit5 ? 0x30 : 0x10);
    PutMatrix(port, {0, 0, 32767, 0, 32767, 0, -32767, 0, 0});
    PutMatrix(ship, {30000, 100, 0, -100, 30000, 0, 0, 0, 30000});
    Second(128);
    EXPECT_EQ(StateOf(), c.state) << c.what;
    ASSERT_EQ(OfService(kSteerB).size(), 1u);
    EXPECT_EQ(int16_t(OfService(kSteerB)[0].d[7]), -1) << "the bias";
    const bool snapped = c.fast && c.exponent <= 1;
    EXPECT_EQ(Called(kFaceObject), !snapped) << c.what;
    EXPECT_EQ(Called(kCollision), snapped) << c.what;
    if (snapped) {
      EXPECT_EQ(Calls(7, 3).size(), 1u);
      if (c.bit5)
        EXPECT_EQ(GetMatrix(ship), GetMatrix(port));
      else
        EXPECT_EQ(GetMatrix(ship), (std::array<int16_t, 9>{0x7F00, 0, 0, 0, 0x7F00, 0, 0, 0, 0x7F00}));
      if (!c.holder) EXPECT_EQ(Calls(7, 6).size(), 1u) << "docking asked for again";
    }
    EXPECT_EQ(Regs[A1], port) << c.what;
  }
}

// 116 waits while the bay is held (3); then the port cleared (function 4), the ship docked
// (132) in the scene at a port with bit 6 (78) or out of it (2), no port to go to, leaving 2
// days and a random part of a third later.
TEST_F(Handlers, DockingUntilTheBayShuts) {
  MemWriteByte(port + portPermission, 3);
  Second(116);
  EXPECT_EQ(StateOf(), 116);
  EXPECT_TRUE(Calls(7, 4).empty());
  for (int flags : {0x10, 0x50}) {
    MemWriteByte(port + portPermission, 2);
    MemWriteByte(port + objectFlags, flags);
    MemWriteByte(ship + aiPortId, 110);
    Rng r = State();
    const uint32_t part = r.Next().first;
    Second(116);
    EXPECT_EQ(StateOf(), 132);
    EXPECT_EQ(Calls(7, 4).size(), 1u);
    EXPECT_EQ(Status(60), flags & 0x40 ? 0x4E : 2);
    EXPECT_EQ(RecB(ship, aiPortId), 0u);
    EXPECT_EQ(Time64(ship + creationTime), Clock() + 2 * kDayUnits + part);
  }
}

// A target slot that now holds a ship, or holds nothing, is no port: nothing is asked of
// module 7 (a ship's stateBits and mounts, where a port's permission fields lie, keep their
// bytes), and the request counts as refused.
TEST_F(Handlers, APortsSlotHoldingAShipIsNotAsked) {
  const uint32_t other = Npc(110, 0x4F, 0, eq::mdlWren);  // the port's slot taken by a ship
  MemWriteLong(other + stateBits, 0x12345678);
  MemWriteLong(other + weaponMounts, 0x9ABCDEF0);
  SetTime64(ship + creationTime, Clock() - 1);
  Second(132);
  EXPECT_TRUE(OfModule(7).empty());
  EXPECT_EQ(StateOf(), 112) << "refused";
  EXPECT_EQ(RecL(other, stateBits), 0x12345678u);
  EXPECT_EQ(RecL(other, weaponMounts), 0x9ABCDEF0u);
  Port(110);
  MemWriteByte(kObjectArea + 110, 0);  // a free slot whose record is a port's
  Second(112);
  EXPECT_TRUE(OfModule(7).empty());
  EXPECT_EQ(StateOf(), 112);
  MemWriteByte(kObjectArea + 110, 0x4D);
  Second(112);
  EXPECT_EQ(Calls(7, 5).size(), 1u) << "a live port is asked";
}

// ---- Jumps.

// 60 waits for its start (the clock at or past creationTime); then in transit (64): the jump
// cloud (186, its model kept), ticked and drawn (10), no thrust, its deadline its jumpDuration x
// 65,536 plus the duration's high word later.
TEST_F(Handlers, JumpingInAtItsTimeAsTheCloud) {
  MemWriteByte(kObjectArea + 60, 2);
  SetTime64(ship + creationTime, Clock() + 1);
  Second(60);
  EXPECT_EQ(StateOf(), 60);
  struct Case {
    uint32_t duration;
    uint64_t added;
  } cases[] = {{10, 10 * 65536}, {65537, uint64_t(65537) * 65536 + 1}, {0x12345678, uint64_t(0x12345678) * 65536 + 0x1234}};
  for (const Case& c : cases) {
    SetTime64(ship + creationTime, Clock());
    MemWriteWord(ship + modelNumber, eq::mdlCorvid);
    MemWriteLong(ship + jumpDuration, c.duration);
    MemWriteWord(ship + localSteerVector, 300);
    MemWriteWord(ship + modelLevelWord, 0x8000);
    Second(60);
    EXPECT_EQ(StateOf(), 64);
    EXPECT_EQ(RecW(ship, modelNumber), 186u);
    EXPECT_EQ(RecW(ship, lastShotRange), uint32_t(eq::mdlCorvid));
    EXPECT_EQ(Status(60), 10);
    EXPECT_EQ(RecW(ship, drawSizeBias), 8u);
    EXPECT_EQ(RecW(ship, localSteerVector), 0u);
    EXPECT_EQ(RecW(ship, modelLevelWord), 0u);
    EXPECT_EQ(Time64(ship + creationTime), Clock() + c.added) << c.duration;
  }
}

// 64 counts down (lifetimeCounter the low long of (clock - deadline) >> 3, negative); at its
// deadline it leaves a cloud where it appears (a copy: 108, kind 254, 337 s, level 1, the
// cloud's model and the ship's kept) and reappears: updated, its model, its resumeState, off
// along z at 29,111, its jump fields cleared. With no slot for the cloud it reappears alone.
TEST_F(Handlers, OutOfTheTransitLeavingACloud) {
  MemWriteByte(kObjectArea + 60, 10);
  MemWriteWord(ship + modelNumber, 186);
  MemWriteWord(ship + lastShotRange, eq::mdlCorvid);
  SetTime64(ship + creationTime, Clock() + 8000);
  Second(64);
  EXPECT_EQ(int32_t(RecL(ship, lifetimeCounter)), -1000);
  SetTime64(ship + creationTime, Clock() + 8001);
  Second(64);
  EXPECT_EQ(int32_t(RecL(ship, lifetimeCounter)), -1001) << "-ceil(d / 8)";
  for (bool room : {true, false}) {
    for (int s = 1; s <= 114; s++)
      if (s != 60 && RecB(Rec(s), aiState) == 108) MemWriteByte(kObjectArea + uint32_t(s), 0);
    if (!room)
      for (int s = 1; s <= 114; s++)
        if (!Status(s)) Object(s, 0x4F);
    MemWriteByte(kObjectArea + 60, 10);
    MemWriteWord(ship + modelNumber, 186);
    MemWriteByte(ship + resumeState, 32);
    MemWriteLong(ship + jumpPlaceId, 0x777);
    MemWriteLong(ship + jumpDuration, 99);
    MemWriteWord(ship + jumpRange, 50);
    SetTime64(ship + creationTime, Clock());
    Second(64);
    EXPECT_EQ(StateOf(), 32);
    EXPECT_EQ(Status(60), 0x4F);
    EXPECT_EQ(RecW(ship, modelNumber), uint32_t(eq::mdlCorvid));
    EXPECT_EQ(RecW(ship, drawSizeBias), 0u);
    EXPECT_EQ(RecL(ship, objectVelocity), 0u);
    EXPECT_EQ(RecL(ship, objectVelocity + 8), 29111u);
    for (int f = 198; f < 210; f += 4) EXPECT_EQ(RecL(ship, f), 0u) << f;
    int clouds = 0;
    for (int s = 1; s <= 114; s++) {
      const uint32_t r = Rec(s);
      if (s == 60 || !Status(s) || RecB(r, aiState) != 108) continue;
      clouds++;
      EXPECT_EQ(Status(s), 10);
      EXPECT_EQ(RecB(r, kindByte), 254u);
      EXPECT_EQ(RecW(r, modelNumber), 186u);
      EXPECT_EQ(RecW(r, lastShotRange), uint32_t(eq::mdlCorvid));
      EXPECT_EQ(RecW(r, modelLevelWord), 1u);
      EXPECT_EQ(Time64(r + creationTime), Clock() + 16752270);
      EXPECT_EQ(RecL(r, jumpPlaceId), 0x777u) << "the jump fields as they were";
      EXPECT_EQ(RecB(r, ownSlot), uint32_t(s));
    }
    EXPECT_EQ(clouds, room ? 1 : 0);
  }
}

// LeaveByJumpDisplaced: 20,000,000 along x (the carry into the high long), then two runs of
// PickArrivalOrigin: a place: leaving by jump (104, level -1, +122 -1, the cloud); none (eight
// tries): a random port (32), or with none removed with notices.
TEST_F(Handlers, LeavingByJumpOrFindingAPort) {
  struct Case {
    const char* what;
    bool place;
    int ports;
    int state;  // -1 removed
  } cases[] = {{"a place", true, 1, 104}, {"no place", false, 1, 32}, {"no place, no port", false, 0, -1}};
  Stub(kRemove);
  for (const Case& c : cases) {
    answers.place = c.place;
    SetW(portRecordCount, uint32_t(c.ports));
    PortRecord(0, 110, 0x10);
    Put64(ship + relativePosition, {0xFFFFFFFF - 1000, 5, 6});
    MemWriteByte(kObjectArea + 60, 0x4F);
    Second(56);
    EXPECT_EQ(Get64(ship + relativePosition), (V64{0xFFFFFFFF - 1000 + 20000000LL, 5, 6})) << c.what;
    EXPECT_EQ(Calls(2, 1).size(), c.place ? 1u : 8u) << c.what;
    if (c.state < 0) {
      ASSERT_EQ(OfService(kRemove).size(), 1u) << c.what;
      EXPECT_EQ(OfService(kRemove)[0].a[0], ship);
      continue;
    }
    EXPECT_EQ(StateOf(), c.state) << c.what;
    if (c.state == 104) {
      EXPECT_EQ(RecW(ship, modelLevelWord), 0xFFFFu);
      EXPECT_EQ(RecW(ship, lifetimeCounter), 0xFFFFu);
      EXPECT_EQ(RecW(ship, modelNumber), 186u);
    } else {
      EXPECT_EQ(RecB(ship, aiPortId), 110u);
    }
  }
}

// 104 and 108 count down to their deadlines and are removed with notices from them (at them
// too): a departing cloud's counter the complement of the transit's, an arrival's cloud's the
// complement of the time past its deadline shifted up by 8.
TEST_F(Handlers, TheCloudsExpire) {
  Stub(kRemove);
  SetTime64(ship + creationTime, Clock() + 8000);
  Second(104);
  EXPECT_EQ(RecL(ship, lifetimeCounter), 999u);
  Second(108);
  EXPECT_EQ(RecL(ship, lifetimeCounter), uint32_t(~(uint32_t(-8000) << 8)));
  EXPECT_TRUE(OfService(kRemove).empty());
  for (int state : {104, 108}) {
    SetTime64(ship + creationTime, Clock());
    Second(state);
    ASSERT_EQ(OfService(kRemove).size(), 1u) << state;
    EXPECT_EQ(OfService(kRemove)[0].a[0], ship);
  }
}

// ---- The flight and the upkeep.

// The systems' upkeep: the seconds to StepShipSystems; the parent frame chosen again when the
// countdown runs out, or the tick is longer than it holds (256 seconds and more, the fast
// steps, too), and the count starts at 19.
TEST_F(Handlers, TheUpkeepAndTheParentsChoice) {
  struct Case {
    int countdown;
    uint32_t seconds;
    bool chosen;
    int after;
  } cases[] = {{0, 1, true, 19}, {5, 5, false, 0}, {5, 6, true, 19}, {10, 256, true, 19}, {255, 300, true, 19}, {20, 1, false, 19}};
  Stub(kFrame);
  Stub(kSystems);
  for (const Case& c : cases) {
    MemWriteByte(ship + frameCheckCountdown, c.countdown);
    steerExponent = 20;
    MemWriteByte(ship + aiPortId, 110);
    Second(0, c.seconds);
    EXPECT_EQ(Called(kFrame), c.chosen) << c.countdown << " and " << c.seconds;
    EXPECT_EQ(RecB(ship, frameCheckCountdown), uint32_t(c.after)) << c.countdown << " and " << c.seconds;
    ASSERT_EQ(OfService(kSystems).size(), 1u);
    EXPECT_EQ(OfService(kSystems)[0].d[1], c.seconds);
  }
}

// StepNpcShipCounters: the cooldown to exactly 0 (also after a frame of more than $ffff
// ticks); the level up by half the ticks in the states above 108 (to $ffff), down in those up
// to 40 (to 0), kept in between.
TEST_F(Handlers, TheCountersOfAFrame) {
  struct Case {
    uint32_t ticks;
    int cooldown, state, level;
    int cooldownAfter, levelAfter;
  } cases[] = {
      {994, 1000, 0, 1000, 6, 503},   {994, 994, 112, 0xFF00, 0, 0xFFFF}, {994, 500, 4, 200, 0, 0},
      {0x10000, 0xFFFF, 132, 0, 0, 0x8000}, {994, 0, 44, 1234, 0, 1234}, {994, 0, 108, 1234, 0, 1234},
      {994, 0, 40, 0, 0, 0},          {994, 0, 116, 0xFFFF, 0, 0xFFFF},
  };
  for (const Case& c : cases) {
    SetL(frameGameTicks, c.ticks);
    MemWriteWord(ship + weaponCooldown, c.cooldown);
    MemWriteWord(ship + modelLevelWord, c.level);
    MemWriteByte(ship + aiState, c.state);
    Regs[A0] = ship;
    Run(zt3_sym::StepNpcShipCounters);
    EXPECT_EQ(int(RecW(ship, weaponCooldown)), c.cooldownAfter) << c.state;
    EXPECT_EQ(int(RecW(ship, modelLevelWord)), c.levelAfter) << c.state;
  }
}

// MoveNpcShip's contact: a ship lining up with its bay (128) that touches a docking part
// (bits 5 and 6) docks when it holds the port (116) or asks again; any other contact, or one
// in another state, changes nothing. Sparks trail while the hull's hit timer runs.
TEST_F(Handlers, TheContactThatDocks) {
  struct Case {
    const char* what;
    int state, contact;
    bool holder;
    int after;
  } cases[] = {
      {"a docking part", 128, 0x60, true, 116},
      {"a docking part, not the holder", 128, 0x60, false, 128},
      {"a berth's area alone", 128, 0x20, true, 128},
      {"flying to its port", 0, 0x60, true, 0},
      {"nothing", 128, 0, true, 128},
  };
  Stub(kCollisionMarked);
  Stub(kSpark);
  for (const Case& c : cases) {
    contact = c.contact;
    answers.holder = c.holder;
    MemWriteByte(ship + aiState, c.state);
    MemWriteByte(ship + hitTimer, c.state == 0 ? 3 : 0);
    requests.clear();
    Regs[A0] = ship;
    Regs[D2] = 994;
    Regs[D3] = 0;
    Run(zt3_sym::MoveNpcShip);
    EXPECT_EQ(StateOf(), c.after) << c.what;
    EXPECT_EQ(Calls(7, 3).size(), c.state == 128 && c.contact == 0x60 ? 1u : 0u) << c.what;
    EXPECT_EQ(Calls(7, 6).size(), c.state == 128 && c.contact == 0x60 && !c.holder ? 1u : 0u) << c.what;
    EXPECT_EQ(OfService(kSpark).size(), c.state == 0 ? 1u : 0u) << c.what;
    EXPECT_EQ(RecB(ship, updateCountdown), 0u);
  }
}

// The missiles' flights: sparks one velocity step behind (models above 8 while their count
// runs), the strike on a hard contact, and the burst on this frame's countermeasures by
// model: 6, 14 and 16 fly on, 12 through a plain one, the rest burst. A coasting missile
// neither thrusts nor turns.
TEST_F(Handlers, TheMissilesBurstByModel) {
  struct Case {
    int model, flags;
    bool burst;
  } cases[] = {{8, 0, false},    {8, 0x04, true},  {10, 0x04, true}, {12, 0x04, false}, {12, 0x0C, true},
               {6, 0x0C, false}, {14, 0x0C, false}, {16, 0x0C, false}};
  Stub(kCollisionMarked);
  Stub(kSpark);
  Stub(kLimitedThrust);
  Stub(kRotations);
  Stub("ExplodeMissile");
  Stub("StrikeTarget");
  for (bool powered : {true, false})
    for (const Case& c : cases) {
      const uint32_t missile = Npc(70, 75, 68, c.model);
      MemWriteWord(missile + modelLevelWord, 3);
      MemWriteLong(missile + objectVelocity, uint32_t(-100));
      Put64(missile + relativePosition, {50, 0, 0});
      MemWriteByte(missile + updateCountdown, 2);
      SetB(modeFlags, c.flags);
      contact = 0;
      requests.clear();
      Regs[A0] = missile;
      Regs[D2] = 0;
      Regs[D3] = 0;
      Run(powered ? zt3_sym::UpdatePoweredProjectile : zt3_sym::UpdateCoastingProjectile);
      EXPECT_EQ(OfRoutine("ExplodeMissile").size(), c.burst ? 1u : 0u) << c.model << " " << c.flags;
      EXPECT_EQ(OfService(kSpark).size(), c.model > 8 ? 1u : 0u) << c.model;
      if (c.model > 8) EXPECT_EQ(int32_t(OfService(kSpark)[0].d[0]), 150) << "one velocity step behind";
      EXPECT_EQ(Called(kLimitedThrust), powered);
      EXPECT_EQ(Called(kRotations), powered);
      EXPECT_EQ(RecB(missile, updateCountdown), powered ? 0u : 2u);
    }
  contact = 0x80;
  SetB(modeFlags, 0);
  const uint32_t missile = Npc(70, 75, 68, 8);
  requests.clear();
  Regs[A0] = missile;
  Run(zt3_sym::UpdatePoweredProjectile);
  EXPECT_EQ(OfRoutine("StrikeTarget").size(), 1u) << "a hard contact strikes";
}

// MoveAndFireNpcShip fires the first weapon after the flight; GlideToTarget draws the object
// onto its target at 1/128 of the offset a time unit, or leaves it where it is for a target
// with objectFlags bit 6.
TEST_F(Handlers, FiringAndGliding) {
  Stub(kCollisionMarked);
  Stub(kFire);
  Regs[A0] = ship;
  Regs[D2] = 994;
  Regs[D3] = 0;
  Run(zt3_sym::MoveAndFireNpcShip);
  ASSERT_EQ(OfService(kFire).size(), 1u);
  EXPECT_EQ(OfService(kFire)[0].d[0] & 0xFF, 0u);
  const uint32_t target = Port(110);
  MemWriteByte(target + parentSlot, 0);
  MemWriteByte(ship + parentSlot, 0);
  Put64(target + relativePosition, {12800, -25600, 1280});
  Put64(ship + relativePosition, {0, 0, 0});
  MemWriteByte(target + worldPositionStamp, 0);
  MemWriteByte(ship + worldPositionStamp, 0);
  Regs[A0] = ship;
  Regs[D2] = 0;
  Regs[D3] = 0;
  Run(zt3_sym::GlideToTarget);
  EXPECT_EQ(int32_t(RecL(ship, objectVelocity)), 100);
  EXPECT_EQ(int32_t(RecL(ship, objectVelocity + 4)), -200);
  EXPECT_EQ(int32_t(RecL(ship, objectVelocity + 8)), 10);
  MemWriteByte(target + objectFlags, 0x50);
  MemWriteLong(ship + objectVelocity, 7);
  Regs[A0] = ship;
  Run(zt3_sym::GlideToTarget);
  EXPECT_EQ(RecL(ship, objectVelocity), 7u) << "a target with bit 6: the object stays";
}

}  // namespace
}  // namespace npc
