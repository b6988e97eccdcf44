// The NPC module in the game loop run headless from the title (game_loop_fixture.h), at the
// normal step and at 10,000 times: the traffic a new game starts with, a docked ship that
// leaves on time and jumps out, and an inbound ship that arrives as a jump cloud, flies to
// its port, docks and lies docked for 2 to 3 days. Between frames the tests set only what
// another module would: module 14's request for a contract's ship (code 6), module 10's
// time step.
#include <algorithm>
#include <map>

#include "game_loop_fixture.h"

namespace kt {
namespace {

constexpr int kNpc = 11;
constexpr uint32_t kFastTicks = 9942000, kFastShift = 12;  // 10,000 times (module 10's step)
constexpr uint32_t kDay = 0;                              // gameClock's high long: days

struct Npc {
  int slot, status, state, model, kind, target, port;
};

class NpcGameLoop : public GameLoopRuns {
 protected:
  static uint32_t Record(int slot) { return Rec(slot, L(mainObjectAreaBase)); }
  static int Status(int slot) { return MemReadByte(L(mainObjectAreaBase) + uint32_t(slot)) & 0xFF; }
  // Every live module-11 object, highest slot first.
  static std::vector<Npc> Npcs() {
    std::vector<Npc> out;
    for (int s = 114; s > 0; s--) {
      const uint32_t r = Record(s);
      if (!Status(s) || MemReadByte(r + controllerModule) != kNpc) continue;
      out.push_back({s, Status(s), int(MemReadByte(r + aiState) & 0xFF), int(AbsW(r + modelNumber)),
                     int(MemReadByte(r + kindByte) & 0xFF), int(MemReadByte(r + 210) & 0xFF),
                     int(MemReadByte(r + 212) & 0xFF)});
    }
    return out;
  }
  static uint64_t Clock() { return uint64_t(L(gameClock + 4)) << 32 | L(gameClock); }
  static uint64_t Deadline(int slot) {
    const uint32_t r = Record(slot);
    return uint64_t(AbsL(r + creationTime + 4)) << 32 | AbsL(r + creationTime);
  }
  static void SetDeadline(int slot, uint64_t t) {
    MemWriteLong(Record(slot) + creationTime, int(uint32_t(t)));
    MemWriteLong(Record(slot) + creationTime + 4, int(uint32_t(t >> 32)));
  }
  // The player holding 10,000 times: every message of module 12 (the day's berth fee in port
  // among them) brings the normal step back, and the player picks the fast one again.
  bool keepFast = false;
  // Module 10's step: the normal one or 10,000 times.
  static void Step(bool fast) {
    SetL(gameTicksPerVbl, fast ? kFastTicks : 994);
    SetW(eq::gameTimeStepShift, fast ? kFastShift : 0);
    SetW(eq::activeTimeStepShift, fast ? kFastShift : 0);
  }
  // Module 14's request for a contract's ship (slot 7, code 6): a Corvid docked at the station
  // (slot 110) until `leaves`, its registration from `seed`. Out: its slot, 0 for none.
  int ContractShip(uint64_t leaves, uint32_t seed) {
    std::vector<int> before;
    for (const Npc& n : Npcs()) before.push_back(n.slot);
    Regs[14] = G;
    Regs[13] = zt3_sym::ServiceJumpTable.addr;
    Regs[15] = L(savedStackLevel);
    Regs[D7] = 6;
    Regs[D1] = eq::mdlCorvid;
    Regs[D2] = 110;
    Regs[D3] = uint32_t(leaves);
    Regs[D4] = uint32_t(leaves >> 32);
    Regs[D5] = seed;
    Harness_Call(zt3_sym::ModuleHeader11.addr + 4 + 4 * 7);
    for (const Npc& n : Npcs())
      if (std::find(before.begin(), before.end(), n.slot) == before.end()) return n.slot;
    return 0;
  }
  // Frames until the object of `slot` is in `state` (or gone when state is -1), at most
  // `limit`; the states it went through, in order.
  std::vector<int> FollowUntil(int slot, int state, int limit) {
    std::vector<int> seen;
    for (int i = 0; i < limit; i++) {
      if (keepFast) Step(true);
      const bool live = Status(slot) && MemReadByte(Record(slot) + controllerModule) == kNpc;
      const int s = live ? int(MemReadByte(Record(slot) + aiState) & 0xFF) : -1;
      if (seen.empty() || seen.back() != s) seen.push_back(s);
      if (s == state) break;
      Frame();
      if (stop != Stop::Game) break;
    }
    return seen;
  }
};

// The docked start's traffic at the home system, as the groups make it from its area record
// (module 6: fewer inbound and parked ships than its traffic base) and its ports (module 0's
// objects): every module-11 object is in one of the groups' states with its group's status,
// each docked ship holds a berth of its own at its port, each parked one has an orbital port
// for its parent.
TEST_F(NpcGameLoop, TheStartsTrafficLiesInItsGroupsStates) {
  Docked();
  auto flags = [](int slot) { return MemReadByte(Record(slot) + objectFlags) & 0xFF; };
  auto isPort = [&](int slot) { return slot > 0 && slot <= 114 && Status(slot) && (flags(slot) & 0x10); };
  int berths = 0;
  for (int s = 1; s <= 114; s++)
    if (isPort(s)) berths += int(AbsW(Record(s) + eq::PortLastBerth)) + 1;
  Regs[D0] = 0, Regs[D1] = L(eq::CurrentPlaceId);
  Harness_Call(zt3_sym::LookupAreaRecord.addr);
  const int traffic = int(Regs[D5]);
  ASSERT_GT(traffic, 1) << "the home system has traffic";
  const std::vector<Npc> npcs = Npcs();
  std::map<int, int> count;
  for (const Npc& n : npcs) {
    count[n.state]++;
    switch (n.state) {
      case 60:
        EXPECT_EQ(n.status, 2) << n.slot << ": an inbound ship out of the scene";
        EXPECT_EQ(n.kind, 1);
        EXPECT_TRUE(isPort(n.port)) << n.slot << " bound for " << n.port;
        EXPECT_GT(Deadline(n.slot), Clock()) << n.slot;
        break;
      case 132: {
        ASSERT_TRUE(isPort(n.target)) << n.slot;
        // In the scene (78) when what its berth touches is a surface port's, else out of it.
        if (flags(n.target) & 0x40)
          EXPECT_TRUE(n.status == 0x4E || n.status == 2) << n.slot << " at " << n.target;
        else
          EXPECT_EQ(n.status, 2) << n.slot << " at " << n.target;
        const uint32_t port = Record(n.target);
        int held = 0;
        for (uint32_t b = 0; b < 8; b++) held += (MemReadByte(port + 166 + b) & 0xFF) == uint32_t(n.slot);
        EXPECT_EQ(held, 1) << n.slot << ": one berth of its own";
        EXPECT_GT(Deadline(n.slot), Clock()) << n.slot;
        break;
      }
      case 44: {
        EXPECT_EQ(n.status, 0x4F);
        const int parent = int(MemReadByte(Record(n.slot) + parentSlot));
        EXPECT_TRUE(isPort(parent) && !(flags(parent) & 0x40)) << n.slot << ": parked at an orbital port, not " << parent;
        break;
      }
      case 20:
        EXPECT_EQ(n.kind, 251);
        EXPECT_EQ(n.target, int(B(eq::playerSlot)));
        EXPECT_NE(AbsL(Record(n.slot) + 238), 0u) << "a bounty";
        break;
      default:
        ADD_FAILURE() << "slot " << n.slot << " in state " << n.state;
    }
  }
  EXPECT_GT(count[132], 0) << "ships docked at the start";
  EXPECT_LE(count[132], berths) << "no more than the berths";
  EXPECT_LT(count[60], traffic);
  EXPECT_LT(count[44], traffic);
}

// At the normal step: a contract's ship docked at the station until five seconds from now
// waits until the first tick past its time, asks leave (112), launches (120) once granted
// and flies out (28) once the doors have opened (254), gives its berth back at its departure
// point and leaves by jump (104, the cloud, its own model kept); at 10,000 times it is removed
// when its jump's time is over.
TEST_F(NpcGameLoop, ADockedShipLeavesOnTimeAndJumpsOut) {
  Docked();
  const uint64_t leaves = Clock() + 5 * 49710;
  const int slot = ContractShip(leaves, 18957 * 7);
  ASSERT_NE(slot, 0);
  ASSERT_EQ(MemReadByte(Record(slot) + aiState) & 0xFF, 132u);
  std::vector<int> seen = FollowUntil(slot, 120, 400);
  EXPECT_EQ(seen, (std::vector<int>{132, 120})) << "leave asked for and granted in the tick";
  EXPECT_GT(Clock(), leaves) << "not before its time";
  EXPECT_LE(Clock(), leaves + 2 * 49710) << "at the first tick past it";
  seen = FollowUntil(slot, 28, 400);
  EXPECT_EQ(seen.back(), 28);
  EXPECT_EQ(Status(slot), 0x4F) << "updated every frame again";
  const uint32_t port = Record(110);
  EXPECT_EQ(MemReadByte(port + 160) & 0xFF, uint32_t(slot)) << "the permission its own";
  seen = FollowUntil(slot, 104, 20000);
  ASSERT_EQ(seen.back(), 104) << "left by jump: " << ::testing::PrintToString(seen);
  for (uint32_t b = 0; b < 8; b++) EXPECT_NE(MemReadByte(port + 166 + b) & 0xFF, uint32_t(slot)) << "its berth given back";
  EXPECT_EQ(AbsW(Record(slot) + modelNumber), 186u);
  EXPECT_EQ(AbsW(Record(slot) + 186), uint32_t(eq::mdlCorvid));
  EXPECT_EQ(Status(slot), 10);
  const uint64_t gone = Deadline(slot);
  Step(true);
  keepFast = true;  // a jump of the days module 2's distances give
  seen = FollowUntil(slot, -1, 5000);
  EXPECT_EQ(seen.back(), -1) << "removed";
  EXPECT_GE(Clock(), gone);
}

class NpcFastTraffic : public NpcGameLoop {
 protected:
  // The docked ship of the start that leaves first among those docked at `near` (the
  // station: updated every frame) or else at the other ports.
  int FirstToLeave(bool near) {
    int slot = 0;
    for (const Npc& n : Npcs())
      if (n.state == 132 && (n.target == 110) == near && (!slot || Deadline(n.slot) < Deadline(slot))) slot = n.slot;
    return slot;
  }
};

// At 10,000 times (200 seconds a frame): the docked ship of the start at the station that
// leaves first asks leave at the first tick past its time; the station, updated every frame,
// opens its doors within the permission's 3,600 s, so it flies out, leaves by jump and is
// removed when its jump's time is over.
TEST_F(NpcFastTraffic, AtTenThousandTimesADockedShipAtTheStationLeavesAndJumpsOut) {
  Docked();
  int slot = FirstToLeave(true);
  // The start's draws (the ports' notices among them) may dock none there: one as module 14's
  // contracts dock them.
  if (!slot) slot = ContractShip(Clock() + 5 * 49710, 18957 * 7);
  ASSERT_NE(slot, 0) << "no docked ship at the station";
  const uint64_t leaves = Deadline(slot);
  Step(true);
  keepFast = true;
  std::vector<int> seen = FollowUntil(slot, 120, 20000);
  ASSERT_EQ(seen, (std::vector<int>{132, 120}));
  EXPECT_GT(Clock(), leaves);
  EXPECT_LE(Clock(), leaves + 2 * 200 * 49710) << "at the first tick past its time";
  seen = FollowUntil(slot, 104, 2000);
  ASSERT_EQ(seen.back(), 104) << "flown out (at once, at the fast step) and left: " << ::testing::PrintToString(seen);
  for (uint32_t b = 0; b < 8; b++) EXPECT_NE(MemReadByte(Record(110) + 166 + b) & 0xFF, uint32_t(slot)) << "its berth given back";
  seen = FollowUntil(slot, -1, 5000);  // a jump of the days module 2's distances give
  EXPECT_EQ(seen.back(), -1) << "removed";
}

// At 10,000 times at a port far from the player, which the object pass updates once in many
// frames: the permission's 3,600 s (18 frames) run out before the port's next update moves its
// doors, so the permission lapses (released, no holder, the berth freed) while the ship waits
// in 120, the doors never reported open; the port's next update turns released into free, and
// only then the ship flies out.
TEST_F(NpcFastTraffic, AtTenThousandTimesAFarPortsPermissionLapsesBeforeItsDoorsOpen) {
  Docked();
  const int slot = FirstToLeave(false);
  ASSERT_NE(slot, 0) << "no docked ship at the other ports at the start";
  const int port = int(MemReadByte(Record(slot) + 210));
  Step(true);
  keepFast = true;
  ASSERT_EQ(FollowUntil(slot, 120, 20000).back(), 120);
  std::vector<int> states;  // the port's permission while the ship waits
  bool freed = false;
  int frames = 0;
  for (; frames < 400 && Status(slot) && (MemReadByte(Record(slot) + aiState) & 0xFF) == 120; frames++) {
    const int state = MemReadByte(Record(port) + 159) & 0xFF;
    if (states.empty() || states.back() != state) states.push_back(state);
    if (state == 1) {
      EXPECT_EQ(MemReadByte(Record(port) + 160) & 0xFF, 0u) << "no holder";
      bool held = false;
      for (uint32_t b = 0; b < 8; b++) held |= (MemReadByte(Record(port) + 166 + b) & 0xFF) == uint32_t(slot);
      freed |= !held;
    }
    Step(true);
    Frame();
  }
  EXPECT_EQ(states, (std::vector<int>{255, 1})) << "granted, then lapsed; never open (254)";
  EXPECT_TRUE(freed) << "the lapse freed its berth";
  EXPECT_GT(frames, 18) << "past the permission's 3,600 s";
  ASSERT_TRUE(Status(slot)) << "still there";
  EXPECT_NE(MemReadByte(Record(slot) + aiState) & 0xFF, 120u) << "flown out once the port was free";
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

class NpcArrivals : public NpcGameLoop {
 protected:
  static constexpr uint32_t kTraderWidth = 4096;  // radiusB: a light ship's, not a carrier's 9,000
  bool fastFromTheBay = false;  // the normal step until the ship lines up with its bay
  // The inbound ship (60) of the start that jumps in first; with `small`, the first of those
  // no wider than a trader (a test that sends it to the station wants a ship of the
  // station's own traffic, not a carrier bound for another port).
  int FirstInbound(bool small = false) {
    for (int tries = 0; tries < 16; tries++) {
      int best = 0;
      for (const Npc& n : Npcs())
        if (n.state == 60 && (!small || AbsL(Record(n.slot) + radiusB) <= kTraderWidth) &&
            (!best || Deadline(n.slot) < Deadline(best)))
          best = n.slot;
      if (best) return best;
      // The start's own draws gave none (they hang on every random draw before them): one
      // more as the start makes them.
      Regs[14] = G;
      Regs[13] = zt3_sym::ServiceJumpTable.addr;
      Regs[15] = L(savedStackLevel);
      SetL(eq::objectAreaBase, L(mainObjectAreaBase));
      Harness_Call(zt3_sym::SpawnInboundShip.addr);
    }
    return 0;
  }
  // A module-11 jump cloud (108, kind 254) that a ship of `model` left, or 0.
  int CloudOf(int model) {
    for (const Npc& n : Npcs())
      if (n.state == 108 && n.kind == 254 && int(AbsW(Record(n.slot) + 186)) == model) return n.slot;
    return 0;
  }
  // From its start (jumping in, 60) to lying docked (132): the states seen, the cloud (64),
  // the ship's reappearance leaving a cloud of its own behind (108), its port.
  void ArriveAndDock(int slot, int limit) {
    const int model = int(AbsW(Record(slot) + modelNumber)), port = int(MemReadByte(Record(slot) + 212));
    std::vector<int> seen = FollowUntil(slot, 64, limit);
    ASSERT_EQ(seen, (std::vector<int>{60, 64}));
    EXPECT_GE(Clock(), Deadline(slot) - (uint64_t(AbsL(Record(slot) + 206)) << 16)) << "not before its time";
    EXPECT_EQ(AbsW(Record(slot) + modelNumber), 186u) << "shown as the jump cloud";
    EXPECT_EQ(AbsW(Record(slot) + 186), uint32_t(model)) << "its own model kept";
    EXPECT_EQ(Status(slot), 10);
    seen = FollowUntil(slot, 32, limit);
    ASSERT_EQ(seen, (std::vector<int>{64, 32})) << "out of the transit, its resumeState";
    for (uint32_t i = 198; i < 210; i += 4) EXPECT_EQ(AbsL(Record(slot) + i), 0u) << "no jump fields left";
    EXPECT_EQ(AbsL(Record(slot) + objectVelocity), 0u);
    EXPECT_EQ(AbsL(Record(slot) + objectVelocity + 8), 29111u) << "off along z";
    // Checked in the tick it appears: at 10,000 times the cloud's 337 s are under two frames.
    EXPECT_NE(CloudOf(model), 0) << "a cloud where it appeared";
    seen = FollowUntil(slot, 0, limit);
    ASSERT_EQ(seen, (std::vector<int>{32, 0})) << "to its port";
    EXPECT_EQ(AbsW(Record(slot) + modelNumber), uint32_t(model));
    EXPECT_EQ(Status(slot), 0x4F);
    EXPECT_EQ(MemReadByte(Record(slot) + 210), port) << "its port its target";
    if (fastFromTheBay) {
      seen = FollowUntil(slot, 128, limit);
      ASSERT_EQ(seen.back(), 128) << "cleared to dock: " << ::testing::PrintToString(seen);
      Step(true);
    }
    seen = FollowUntil(slot, 132, limit);
    ASSERT_EQ(seen.back(), 132) << ::testing::PrintToString(seen);
    EXPECT_EQ(seen[0], fastFromTheBay ? 128 : 0);
    EXPECT_NE(std::find(seen.begin(), seen.end(), 128), seen.end()) << "cleared to dock";
    EXPECT_EQ(Status(slot), port == 95 ? 0x4E : 2);
    const uint64_t lies = Deadline(slot) - Clock(), day = uint64_t(1) << 32;
    EXPECT_GE(lies, 2 * day - 200 * 49710) << "2 to 3 days";
    EXPECT_LE(lies, 3 * day);
    int held = 0;
    for (uint32_t b = 0; b < 8; b++) held += (MemReadByte(Record(port) + 166 + b) & 0xFF) == uint32_t(slot);
    EXPECT_EQ(held, 1) << "in a berth of its port";
    EXPECT_EQ(MemReadByte(Record(port) + 159), 0) << "the port free again";
  }
};

// At 10,000 times (200 seconds a frame): the first inbound ship of the start waits for its
// time far out, jumps in as the cloud, reappears, flies to its port and docks there (at once,
// when it is close, at the fast step), to lie docked for 2 to 3 days.
TEST_F(NpcArrivals, AtTenThousandTimesAnInboundShipArrivesFliesInAndDocks) {
  Docked();
  const int slot = FirstInbound();
  ASSERT_NE(slot, 0) << "no inbound ship at the start";
  Step(true);
  keepFast = true;
  ArriveAndDock(slot, 8000);
}

// At the normal step: an inbound ship bound for the station as the jump brings one in near the
// player (5,000,000 units from the station, away from the giant, as message 2 places a cloud near the
// player's arrival), its time now and its transit short: it jumps in as the cloud at its time,
// reappears at its arrival speed leaving a cloud behind, flies to its port and is cleared to
// dock; from there at 10,000 times (a ship still at its arrival speed would cross the station
// in one such frame) it docks at once and lies docked.
TEST_F(NpcArrivals, AtTheNormalStepAnInboundShipArrivesThenDocksAtTenThousandTimes) {
  Docked();
  const int slot = FirstInbound(true);
  ASSERT_NE(slot, 0) << "no inbound ship at the start";
  const uint32_t r = Record(slot);
  MemWriteByte(r + 212, 110);  // bound for the station
  Put64(r + relativePosition, Plus(Get64(Record(110) + relativePosition), {0, 0, -5000000}));
  MemWriteByte(r + parentSlot, MemReadByte(Record(110) + parentSlot));
  SetDeadline(slot, Clock() + 49710);
  MemWriteLong(r + 206, 10);  // 10 x 65,536 clock units: 13 seconds
  fastFromTheBay = true;
  ArriveAndDock(slot, 20000);
}
}  // namespace
}  // namespace kt
