// Module 16's arrival at a place (function 0), its answer to the restart after a load (slot 2)
// and its part of the saved-game check.
#include <gtest/gtest.h>

#include "modules/jump_travel/jump_fixture.h"

namespace jump {
namespace {

class JumpArrival : public JumpTest {};

// The history moves on, also to the place the player is at; module 2's inputs go to the body
// generator twice, the list first (d2 0) and then the objects (d2 1), on one 3,908-byte list
// on the stack with the clock as the creation time.
TEST_F(JumpArrival, TheHistoryAndTheTwoBodyCalls) {
  SetL(eq::PlaceHistory, 1), SetL(eq::PlaceHistory + 4, 2), SetL(eq::PreviousPlaceId, 3);
  SetL(eq::gameClock, 0x12345678), SetL(eq::gameClockDay, 0x11D5A5);
  SetB(eq::HomePortSlot, 40);
  sizedCount = 4;
  const uint32_t sp = Regs[A7];
  Service(0);
  EXPECT_EQ(L(eq::PlaceHistory), 2u);
  EXPECT_EQ(L(eq::PlaceHistory + 4), 3u);
  EXPECT_EQ(L(eq::PreviousPlaceId), kHere);
  EXPECT_EQ(L(eq::CurrentPlaceId), kDestination);
  const auto gen = OfModule(0);
  ASSERT_EQ(gen.size(), 2u);
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(gen[i].d[2] & 0xFF, uint32_t(i));
    EXPECT_EQ(gen[i].d[0], 0x11u);
    EXPECT_EQ(gen[i].d[1], 0x22u);
    EXPECT_EQ(gen[i].d[3], 3u);
    EXPECT_EQ(gen[i].d[6], kDestination);
    EXPECT_EQ(gen[i].d[7] & 0xFF, 5u);
    EXPECT_EQ(gen[i].d[4], 0x12345678u);
    EXPECT_EQ(gen[i].d[5], 0x11D5A5u);
    EXPECT_EQ(gen[i].a[0], gen[0].a[0]);
  }
  EXPECT_LE(gen[0].a[0] + 3908, sp) << "the list lies on the stack";
  EXPECT_EQ(Regs[A7], sp) << "and is given back";
  EXPECT_EQ(W(eq::flaggedPortCount), 4u);
  EXPECT_EQ(B(eq::HomePortSlot), 0u);
  // The same place again: the history still moves on.
  requests.clear();
  Service(0);
  EXPECT_EQ(L(eq::PreviousPlaceId), kDestination);
  EXPECT_EQ(L(eq::CurrentPlaceId), kDestination);
  EXPECT_EQ(L(eq::PlaceHistory + 4), kHere);
}

// The quota of the objects module 3 adds: 0 from 12 classified bodies up, else
// t = (12 - n) x 8 taken twice by w / 65,536.
TEST_F(JumpArrival, TheNearbyQuota) {
  struct Case {
    uint32_t n, w, q;
  } cases[] = {{12, 0, 0}, {12, 0xFFFF, 0}, {200, 0xFFFF, 0}, {0, 0, 0}, {0, 0xFFFF, 94}, {11, 0x8000, 2}, {6, 0xC000, 27}};
  for (const Case& c : cases) {
    bodyN = c.n, bodyW = c.w;
    SetB(eq::NearbySpawnLimit, 77);
    Service(0);
    EXPECT_EQ(B(eq::NearbySpawnLimit), c.q) << c.n << " " << c.w;
  }
}

// Message 3 (the restart after a load) in the jump's state sets the jump's time step again;
// in any other state, or any other message, nothing changes. d0 comes back.
TEST_F(JumpArrival, TheRestartAfterALoadTakesUpTheJumpsStep) {
  struct Case {
    uint32_t state, message;
    bool set;
  } cases[] = {{8, 3, true}, {0, 3, false}, {72, 3, false}, {8, 2, false}, {8, 21, false}};
  for (const Case& c : cases) {
    SetB(eq::ShipStateByte, c.state);
    SetL(eq::gameTicksPerVbl, 994), SetW(eq::activeTimeStepShift, 0);
    Regs[D0] = c.message;
    Slot(2);
    EXPECT_EQ(Regs[D0], c.message);
    EXPECT_EQ(L(eq::gameTicksPerVbl), c.set ? kJumpStep : 994u) << c.state << " " << c.message;
    EXPECT_EQ(W(eq::activeTimeStepShift), c.set ? 18u : 0u) << c.state << " " << c.message;
  }
  EXPECT_NE(MemReadByte(zt3_sym::ModuleHeader16.addr + 1) & 2, 0) << "it hears the messages";
}

// The saved-game check: a drive class past the table, and in a jump a countdown or an arrival
// time past the longest jump, are refused with the field; the block is only read.
TEST_F(JumpArrival, TheSavedGameCheck) {
  struct Case {
    const char* what;
    uint32_t state, drive, timer;
    uint64_t ahead;
    bool behind;
    int refused;  // the field, or -1
  } cases[] = {
      {"a jump in progress", 8, 4, 458745, 30064312326ull, false, -1},
      {"not in a jump: the timers are the state's", 0, 14, 0xFFFFFFFF, 1ull << 40, false, -1},
      {"drive class 15", 0, 15, 0, 0, false, eq::playerSlot},
      {"drive class 255", 8, 255, 0, 0, false, eq::playerSlot},
      {"a countdown past the longest", 8, 4, 458746, 0, false, eq::StateTimer},
      {"an arrival past the longest", 8, 4, 100, 30064312327ull, false, eq::targetClock},
      {"an arrival days past", 8, 4, 100, 1ull << 36, false, eq::targetClock},
      {"an arrival before the clock", 8, 4, 100, 1, true, eq::targetClock},
  };
  for (const Case& c : cases) {
    SetB(eq::ShipStateByte, c.state);
    MemWriteByte(player + driveClass, c.drive);
    SetL(eq::StateTimer, c.timer);
    const uint64_t now = uint64_t(0x11D5A0) << 32 | 0xFFFFFF00u;
    const uint64_t target = c.behind ? now - c.ahead : now + c.ahead;
    SetL(eq::gameClock, uint32_t(now)), SetL(eq::gameClockDay, uint32_t(now >> 32));
    SetL(eq::targetClock, uint32_t(target)), SetL(eq::targetClockDay, uint32_t(target >> 32));
    std::vector<uint8_t> before;
    for (uint32_t i = 0; i < 14446; i++) before.push_back(uint8_t(MemReadByte(G + i)));
    Regs[A0] = G;
    Regs[A1] = kObjectArea;
    Regs[D1] = 0x1111, Regs[D2] = 0x2222, Regs[D3] = 0x3333;
    Run(zt3_sym::CheckJumpSaveState);
    EXPECT_EQ(int32_t(Regs[D0]), c.refused < 0 ? 0 : c.refused) << c.what;
    EXPECT_EQ(nZ == 0, c.refused < 0) << c.what;
    EXPECT_EQ(Regs[A0], G);
    EXPECT_EQ(Regs[A1], kObjectArea);
    EXPECT_EQ(Regs[D1], 0x1111u);
    EXPECT_EQ(Regs[D3], 0x3333u);
    bool same = true;
    for (uint32_t i = 0; i < 14446; i++) same &= before[i] == uint8_t(MemReadByte(G + i));
    EXPECT_TRUE(same) << c.what;
  }
}

}  // namespace
}  // namespace jump
