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

// The docked start's traffic, as the groups make it from the least forms' area values (up to
// 5 inbound and 5 parked ships and 7 bounty draws; the two ports' berths): every module-11
// object is in one of the groups' states with its group's status, and each docked ship holds
// a berth of its own at its port.
TEST_F(NpcGameLoop, TheStartsTrafficLiesInItsGroupsStates) {
  Docked();
  const std::vector<Npc> npcs = Npcs();
  std::map<int, int> count;
  for (const Npc& n : npcs) {
    count[n.state]++;
    switch (n.state) {
      case 60:
        EXPECT_EQ(n.status, 2) << n.slot << ": an inbound ship out of the scene";
        EXPECT_EQ(n.kind, 1);
        EXPECT_TRUE(n.port == 95 || n.port == 110) << n.slot;
        EXPECT_GT(Deadline(n.slot), Clock()) << n.slot;
        break;
      case 132: {
        EXPECT_EQ(n.status, n.target == 95 ? 0x4E : 2) << n.slot << ": at the ground port in the scene";
        const uint32_t port = Record(n.target);
        int held = 0;
        for (uint32_t b = 0; b < 8; b++) held += (MemReadByte(port + 166 + b) & 0xFF) == uint32_t(n.slot);
        EXPECT_EQ(held, 1) << n.slot << ": one berth of its own";
        EXPECT_GT(Deadline(n.slot), Clock()) << n.slot;
        break;
      }
      case 44:
        EXPECT_EQ(n.status, 0x4F);
        EXPECT_EQ(MemReadByte(Record(n.slot) + parentSlot), 110) << "parked at the orbital station";
        break;
      case 20:
        EXPECT_EQ(n.kind, 251);
        EXPECT_EQ(n.target, int(B(eq::playerSlot)));
        EXPECT_NE(AbsL(Record(n.slot) + 238), 0u) << "a bounty";
        break;
      default:
        ADD_FAILURE() << "slot " << n.slot << " in state " << n.state;
    }
  }
  EXPECT_LE(count[132], 12) << "no more than the berths";
  EXPECT_LE(count[60], 5);
  EXPECT_LE(count[44], 5);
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
  seen = FollowUntil(slot, -1, 5000);
  EXPECT_EQ(seen.back(), -1) << "removed";
  EXPECT_GE(Clock(), gone);
}

}  // namespace
}  // namespace kt
