// The request service (slot 7) and the groups a place starts with (slot 0, SpawnNpcShipGroups),
// with the port module, the area values, the places and the jump fuel as probes.
#include <map>

#include "npc_fixture.h"

namespace npc {
namespace {

class Requests : public NpcTest {
 protected:
  // Slot 7 with request `code` and the registers as the callers give them. Out: the ship
  // made (the highest slot of module 11 that is live), 0 for none.
  uint32_t Ask(int code) {
    Regs[D7] = uint32_t(code);
    Run(Header11(7));
    for (int s = 114; s >= 20; s--)
      if (Status(s)) return Rec(s);
    return 0;
  }
};

// Every code: what it makes, its kind asked and kept, its state, target and station, and its
// status. Codes 0, 9 and -1 make nothing.
TEST_F(Requests, TheCodesAsOneTable) {
  struct Case {
    int code;
    int asked;       // the kind module 7 is asked a type for, -1 nothing made
    int kind, state;
    bool pursuit;    // a pursuer of d1's target with a2's bountyValue, else a ship at d0-d5
  } cases[] = {
      {0, -1, 0, 0, false},   {9, -1, 0, 0, false},   {-1, -1, 0, 0, false},
      {1, 8, 8, 36, true},    {2, 4, 8, 36, true},    {3, 2, 8, 36, true},   {4, 10, 8, 36, true},
      {5, 10, 10, 44, false}, {7, 4, 4, 44, false},   {8, 2, 2, 44, false},
  };
  const V64 at{123456789, -5000, 0x123456789ALL};
  for (const Case& c : cases) {
    SetUp();
    SetRandom({0x600DF00D, 0xC0FFEE11 + uint32_t(c.code)});
    SetW(areaDevelopment, 0x80);
    SetRegs64(at);
    if (c.pursuit) Regs[D1] = 77;
    Regs[A2] = 0xBEEF1234;
    const uint32_t ship = Ask(c.code);
    const std::vector<Request> types = Calls(7, 8);
    if (c.asked < 0) {
      EXPECT_EQ(ship, 0u) << c.code;
      EXPECT_TRUE(types.empty()) << c.code;
      continue;
    }
    ASSERT_NE(ship, 0u) << c.code;
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].d[0] & 0xFFFF, uint32_t(c.asked)) << c.code;
    EXPECT_EQ(RecB(ship, kindByte), uint32_t(c.kind)) << c.code;
    EXPECT_EQ(RecB(ship, aiState), uint32_t(c.state)) << c.code;
    EXPECT_EQ(Status(int(RecB(ship, ownSlot))), 0x4F) << c.code;
    EXPECT_EQ(RecB(ship, controllerModule), uint32_t(kNpc));
    if (c.pursuit) {
      EXPECT_EQ(RecB(ship, aiTargetSlot), 77u) << c.code;
      EXPECT_EQ(RecL(ship, bountyValue), 0xBEEF1234u) << c.code;
      const int16_t x = int16_t(RecW(ship, targetOffset)), y = int16_t(RecW(ship, targetOffset + 2)),
                    z = int16_t(RecW(ship, targetOffset + 4));
      EXPECT_EQ(x, z) << "the first and third words alike";
      for (int16_t w : {x, y, z}) EXPECT_TRUE(w >= -4096 && w <= 4095) << w;
      const V64 p = Get64(ship + relativePosition);
      const double len = std::sqrt(double(p.x) * double(p.x) + double(p.y) * double(p.y) + double(p.z) * double(p.z));
      EXPECT_NEAR(len, 0x5000 * std::ldexp(1.0, 34), 0x5000 * std::ldexp(1.0, 34) * 0.01) << "far out";
    } else {
      EXPECT_EQ(Get64(ship + relativePosition), at) << c.code;
      EXPECT_EQ(Regs64(), at) << "d0-d5 as they came";
      EXPECT_EQ(Regs[A1], ship);
      EXPECT_NE(nZ, 0u) << "Z clear";
      EXPECT_EQ(RecB(ship, aiTargetSlot), B(eq::playerSlot));
      EXPECT_EQ(RecB(ship, worldPositionStamp), 0u);
      EXPECT_EQ(RecB(ship, viewMatrixStamp), 0u);
      EXPECT_EQ(int16_t(RecW(ship, targetOffset + 4)), -10);
    }
  }
}

// Codes 5, 7 and 8 with no slot free (from 20 up): Z set, d0-d5 as they came.
TEST_F(Requests, APositionedShipWithoutASlot) {
  for (int s = 20; s <= 114; s++) MemWriteByte(kObjectArea + uint32_t(s), 0x4F);
  SetRegs64({1, 2, 3});
  Regs[D7] = 7;
  Run(Header11(7));
  EXPECT_EQ(nZ, 0u);
  EXPECT_EQ(Regs64(), (V64{1, 2, 3}));
}

// Code 6: a contract's ship docked at the dock of slot d2 until d3/d4, kind 12 of type d1,
// named by the registration of d5, its record's status 128. A dock with objectFlags bit 5
// gives it its place, axes and parent; a plain one makes it its child in its axes; the berth's
// offset is added. In the scene (78) when what the collision test finds it touching has bit
// 6, else out of it (2). No berth, or a dock of slot 0, above 114 or free: no ship.
TEST_F(Requests, AContractsShipDockedAtItsDock) {
  struct Case {
    const char* what;
    int dock;          // the dock's slot
    bool live, bit5, berth, touchBit6;
    bool made;
  } cases[] = {
      {"a dock with bit 5", 40, true, true, true, false, true},
      {"a plain dock, touching a port with bit 6", 40, true, false, true, true, true},
      {"no berth", 40, true, false, false, false, false},
      {"slot 0", 0, false, false, true, false, false},
      {"slot 200", 200, false, false, true, false, false},
      {"a free slot", 40, false, false, true, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    Stub(132);  // TestObjectCollision: a1 = what it touches
    const uint32_t touched = Port(41, c.touchBit6 ? 0x40 : 0);
    onRequest = [this, touched](Request& r) {
      if (r.Is(Request::Service, 132)) Regs[A1] = touched;
      Answer(r);
    };
    answers.berthOffset = {100, 2000, -300};
    if (c.dock == 40) {
      const uint32_t dock = Port(40, c.bit5 ? 0x20 : 0);
      Put64(dock + relativePosition, {5000000, 6000000, -7000000});
      MemWriteByte(dock + parentSlot, 33);
      MemWriteWord(dock + 2, 1234);  // an orientation of its own
      if (!c.live) MemWriteByte(kObjectArea + 40, 0);
    }
    answers.berth = c.berth;
    SetRandom({0x11111111, 0x22222222});
    Regs[D1] = eq::mdlCorvid;
    Regs[D2] = uint32_t(c.dock);
    Regs[D3] = 0x80000000;
    Regs[D4] = 0x11D5A3;
    Regs[D5] = 18957 * 9;
    const uint32_t ship = Ask(6);
    const bool made = ship && RecB(ship, kindByte) == 12;
    EXPECT_EQ(made, c.made) << c.what;
    if (!c.made) {
      if (ship) EXPECT_NE(RecB(ship, kindByte), 12u) << c.what << ": removed again";
      if (c.dock != 40) EXPECT_TRUE(Calls(7, 8).empty() && OfModule(9).empty()) << c.what << ": not even made";
      continue;
    }
    const uint32_t dock = Rec(40);
    EXPECT_EQ(RecW(ship, modelNumber), uint32_t(eq::mdlCorvid));
    EXPECT_TRUE(Calls(7, 8).empty()) << "the type given, none drawn";
    EXPECT_EQ(RecB(ship, aiState), 132u);
    EXPECT_EQ(RecB(ship, bountyValue), 128u);
    EXPECT_EQ(RecB(ship, aiPortId), 0u);
    EXPECT_EQ(RecB(ship, aiTargetSlot), 40u);
    EXPECT_EQ(Time64(ship + creationTime), uint64_t(0x11D5A3) << 32 | 0x80000000u);
    EXPECT_EQ(RecL(ship, nameSeed), 18957u * 9);
    const std::vector<Request> names = OfModule(9);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back().d[0] & 0xFFFF, 15u) << "a registration";
    EXPECT_EQ(names.back().d[1], 18957u * 9);
    EXPECT_EQ(names.back().a[0], ship + objectName);
    EXPECT_EQ(RecB(ship, inParentFrame), 255u);
    ASSERT_EQ(Calls(7, 1).size(), 1u);
    EXPECT_EQ(Calls(7, 1)[0].a[1], dock);
    EXPECT_EQ(Calls(7, 1)[0].d[0] & 0xFF, RecB(ship, ownSlot));
    if (c.bit5) {
      EXPECT_EQ(RecB(ship, parentSlot), 33u) << "the dock's parent";
      EXPECT_EQ(GetMatrix(ship), GetMatrix(dock));
      EXPECT_EQ(Get64(ship + relativePosition), (V64{5000100, 6002000, -7000300}));
    } else {
      EXPECT_EQ(RecB(ship, parentSlot), 40u) << "the dock's child";
      EXPECT_EQ(Get64(ship + relativePosition), (V64{100, 2000, -300})) << "in its axes";
    }
    EXPECT_EQ(Status(int(RecB(ship, ownSlot))), c.touchBit6 ? 0x4E : 2) << c.what;
  }
}

class Groups : public NpcTest {
 protected:
  void SetUp() override {
    NpcTest::SetUp();
    Stub(132);
    onRequest = [this](Request& r) {
      if (r.Is(Request::Service, 132)) Regs[A1] = Rec(110);
      Answer(r);
    };
    SetRandom({0x31415926, 0x27182818});
  }
  // n port records (slots 100 up), the first `flagged` of them orbital.
  void Ports(int n, int flagged) {
    for (int k = 0; k < n; k++) {
      Port(100 - k, k < flagged ? 0 : 0x40);
      PortRecord(k, 100 - k, k < flagged ? 0x10 : 0);
    }
    SetW(portRecordCount, uint32_t(n));
    SetW(flaggedPortCount, uint32_t(flagged));
  }
  // The module-11 objects by state after SpawnNpcShipGroups (weekly: npcModuleFlags bit 0).
  std::map<int, int> Spawn(bool weekly = false) {
    SetB(npcModuleFlags, weekly ? 1 : 0);
    Run(zt3_sym::SpawnNpcShipGroups);
    std::map<int, int> n;
    for (int s = 1; s <= 114; s++)
      if (Status(s) && RecB(Rec(s), controllerModule) == uint32_t(kNpc)) n[int(RecB(Rec(s), aiState))]++;
    return n;
  }
  void Clear() {
    for (int s = 20; s <= 114; s++)
      if (RecB(Rec(s), controllerModule) == uint32_t(kNpc)) MemWriteByte(kObjectArea + uint32_t(s), 0);
  }
};

// The counts by the area's bases over many draws: the inbound and parked groups below d5 (none
// for 0 and 1), the docked group below 4 x the ports and never above 25, the bounty draws below
// 4 x d3; the last draw makes nothing; d0-d7 come back as the area values.
TEST_F(Groups, TheCountsByTheAreaAndThePorts) {
  struct Case {
    int d5, ports, flagged;
    int maxInbound, maxDocked, maxParked;
  } cases[] = {{0, 2, 1, 0, 7, 0}, {1, 2, 1, 0, 7, 0}, {8, 2, 1, 7, 7, 7}, {8, 18, 9, 7, 25, 7}};
  for (const Case& c : cases) {
    SetUp();
    Ports(c.ports, c.flagged);
    answers.area = {176, 0xFFFF, 2, 2, 3, uint32_t(c.d5), 0, 0x80};
    std::map<int, int> most;
    for (int i = 0; i < 120; i++) {
      const std::map<int, int> n = Spawn();
      for (auto [s, k] : n) most[s] = std::max(most[s], k);
      Clear();
    }
    EXPECT_EQ(most[60], c.maxInbound) << "d5 " << c.d5;
    EXPECT_EQ(most[132], c.maxDocked) << "ports " << c.ports;
    EXPECT_EQ(most[44], c.maxParked) << "d5 " << c.d5;
    EXPECT_LE(most[20], 3 * 7) << "at most seven bounty draws of up to three ships";
    EXPECT_EQ(Regs[D1], 0xFFFFFFFFu) << "the area's word, sign-extended";
    EXPECT_EQ(Regs[D7], 0x80u);
    EXPECT_EQ(Regs[D5], uint32_t(c.d5));
    EXPECT_EQ(L(objectAreaBase), L(mainObjectAreaBase));
  }
}

// A place without ports: every inbound ship is removed again, the docked group is skipped,
// the parked group drawn but finding no orbital port. The weekly top-up makes inbound and
// bounty ships alone, the bounty draws below d3 itself.
TEST_F(Groups, NoPortsAndTheWeeklyTopUp) {
  answers.area = {176, 0, 0, 2, 3, 8, 0, 0};
  std::map<int, int> most;
  for (int i = 0; i < 60; i++) {
    for (auto [s, k] : Spawn()) most[s] = std::max(most[s], k);
    Clear();
  }
  EXPECT_EQ(most[60] + most[132] + most[44], 0);
  EXPECT_GT(most[20], 0);
  Ports(2, 1);
  most.clear();
  for (int i = 0; i < 60; i++) {
    for (auto [s, k] : Spawn(true)) most[s] = std::max(most[s], k);
    Clear();
  }
  EXPECT_EQ(most[132] + most[44], 0) << "weekly: no docked or parked ships";
  EXPECT_EQ(most[60], 7);
  EXPECT_LE(most[20], 3) << "a bounty draw below d3 = 2: at most one row";
}

// With 4 x ports drawn as 0 no parked ships either; a table without a free slot makes
// nothing and stops cleanly.
TEST_F(Groups, AFullTable) {
  Ports(2, 1);
  answers.area = {176, 0, 0, 2, 3, 8, 0, 0};
  for (int s = 20; s <= 114; s++)
    if (!Status(s)) MemWriteByte(kObjectArea + uint32_t(s), 0x4F);
  const std::map<int, int> n = Spawn();
  EXPECT_TRUE(n.empty());
}

// The docked and parked ships: in a berth of a random port (the docked), near an orbital one
// its parent (the parked), with their fields.
TEST_F(Groups, TheDockedAndParkedShips) {
  Ports(2, 1);
  answers.area = {176, 0, 0, 0, 3, 8, 0, 0};
  for (int i = 0; i < 30; i++) Spawn();
  int docked = 0, parked = 0;
  for (int s = 20; s <= 114; s++) {
    const uint32_t r = Rec(s);
    if (!Status(s) || RecB(r, controllerModule) != uint32_t(kNpc)) continue;
    if (RecB(r, aiState) == 132) {
      docked++;
      EXPECT_TRUE(RecB(r, aiTargetSlot) == 100 || RecB(r, aiTargetSlot) == 99);
      EXPECT_EQ(RecB(r, parentSlot), RecB(r, aiTargetSlot)) << "the port's child";
      EXPECT_EQ(RecB(r, aiPortId), 0u);
      EXPECT_EQ(RecB(r, kindByte), 1u);
      EXPECT_GT(Time64(r + creationTime), Clock());
      EXPECT_LT(Time64(r + creationTime), Clock() + (uint64_t(16) << 32));
    } else if (RecB(r, aiState) == 44) {
      parked++;
      EXPECT_EQ(RecB(r, parentSlot), 100u) << "the orbital port";
      EXPECT_EQ(RecB(r, steerLimitClass), 255u);
      EXPECT_EQ(RecB(r, kindByte), 11u);
    }
  }
  EXPECT_GT(docked, 0);
  EXPECT_GT(parked, 0);
}

// SpawnWantedShips: a row of three, the copies 100,000 and 200,000 along x from the lead with
// its model and their own names and bounties (words 0 to 15); a lone ship's bounty from words
// 4 to 19. Every one of kind 251, hunting the player (20).
TEST_F(Groups, TheBountyShips) {
  std::set<uint32_t> lone, row;
  int rows = 0;
  const uint32_t table = zt3_sym::BountyTable.addr;
  Rng seeds{0xDEADBEEF, 0x0BADCAFE};
  for (int i = 0; i < 200; i++) {
    const auto [a, b] = seeds.Next();
    SetRandom({a, b});
    Run(zt3_sym::SpawnWantedShips);
    std::vector<uint32_t> made;
    for (int s = 114; s >= 20; s--)
      if (Status(s)) made.push_back(Rec(s));
    for (uint32_t r : made) {
      EXPECT_EQ(RecB(r, kindByte), 251u);
      EXPECT_EQ(RecB(r, aiState), 20u);
      EXPECT_EQ(RecB(r, aiTargetSlot), B(eq::playerSlot));
    }
    if (made.size() == 1) lone.insert(RecL(made[0], bountyValue));
    if (made.size() == 3) {
      rows++;
      const V64 lead = Get64(made[0] + relativePosition);
      EXPECT_EQ(Get64(made[1] + relativePosition), (V64{lead.x + 100000, lead.y, lead.z}));
      EXPECT_EQ(Get64(made[2] + relativePosition), (V64{lead.x + 200000, lead.y, lead.z}));
      EXPECT_EQ(RecW(made[1], modelNumber), RecW(made[0], modelNumber));
      EXPECT_EQ(RecW(made[2], modelNumber), RecW(made[0], modelNumber));
      for (uint32_t r : made) row.insert(RecL(r, bountyValue));
    }
    EXPECT_TRUE(made.size() == 0 || made.size() == 1 || made.size() == 3);
    for (uint32_t r : made) MemWriteByte(kObjectArea + RecB(r, ownSlot), 0);
  }
  EXPECT_GT(rows, 20);
  for (uint32_t v : lone) {
    bool in = false;
    for (uint32_t k = 4; k < 20; k++) in |= AbsW(table + 2 * k) == v;
    EXPECT_TRUE(in) << v;
  }
  for (uint32_t v : row) {
    bool in = false;
    for (uint32_t k = 0; k < 16; k++) in |= AbsW(table + 2 * k) == v;
    EXPECT_TRUE(in) << v;
  }
  EXPECT_GT(lone.size(), 8u);
  EXPECT_GT(row.size(), 8u);
}

// Slot 0 acts in phase 3 alone, in arrival mode; any other phase changes nothing, not even
// npcModuleFlags.
TEST_F(Groups, PopulateActsInPhaseThree) {
  Ports(2, 1);
  for (int phase : {1, 2, 4}) {
    SetB(npcModuleFlags, 0x81);
    requests.clear();
    Regs[D0] = uint32_t(phase);
    Run(Header11(0));
    EXPECT_EQ(B(npcModuleFlags), 0x81u) << phase;
    EXPECT_TRUE(requests.empty()) << phase;
  }
  SetB(npcModuleFlags, 0x81);
  Regs[D0] = 0x0203;
  Run(Header11(0));
  EXPECT_EQ(B(npcModuleFlags), 0x80u) << "arrival mode";
  EXPECT_FALSE(OfModule(6).empty());
}

}  // namespace
}  // namespace npc
