// What module-11 objects do when an object is removed with notices or when they are hit
// (reactions.s): through slot 11 as the kernel calls it, the handlers by the pairing of
// their states. Module 15 is a probe, so that the offence reported is seen.
#include "npc_fixture.h"

namespace npc {
namespace {

constexpr int kRemoveService = 78, kStatus = 88;
constexpr int kShipAlertBits = 673, kOffenceSubs = 12 + 8 * 15 + 5, kOffenceHook = 12 + 8 * 15 + 6;

class Reactions : public NpcTest {
 protected:
  void SetUp() override {
    NpcTest::SetUp();
    Probe(15, 7);
    Stub(kRemoveService);
    SetClock(uint64_t(0x200) << 32 | 0x12345678);
    SetRandom({0x0F1E2D3C, 0x4B5A6978});
  }
  // Slot 11: the removal of `removed` (its slot in d0, the cause in d7).
  void Remove(uint32_t removed, int slot) {
    requests.clear();
    Regs[A0] = removed, Regs[D0] = uint32_t(slot), Regs[D1] = 0, Regs[D7] = 0;
    Run(Header11(11));
  }
  // A hit on `r` (slot `slot`) by the object of slot `by`, as slot 11 hands it to `handler`.
  void Hit(const zt3_sym::Sym& handler, uint32_t r, int slot, int by) {
    requests.clear();
    Regs[A0] = r, Regs[D0] = uint32_t(slot), Regs[D1] = 0xFFFFFFFF, Regs[D7] = uint32_t(by);
    Run(handler);
  }
  static int Offences() {
    int n = 0;
    for (const Request& c : OfModule(15)) n += (c.d[0] & 0xFFFF) == 10;
    return n;
  }
};

// A removal told to every module-11 object: only those whose target (or, for a missile, its
// launcher) it was react. A fighter hunts the removed object's port or launcher (20), or,
// with none, makes for a port; a trader makes for a port; a missile bursts at its next tick
// or forgets its launcher; module 15's ship gives up the pursuit; a docked ship and a cloud
// do nothing.
TEST_F(Reactions, ARemovalMovesOnlyThoseWhoseTargetItWas) {
  struct Case {
    const char* what;
    int state, kind;
    bool target, launcher;
    int removedsPort;
    int afterState, afterTarget, afterPort;
    uint32_t level;
  } cases[] = {
      {"a fighter: the missile's launcher", 4, 8, true, false, 77, 20, 77, 0, 0},
      {"a fighter: nothing behind it", 8, 8, true, false, 0, 32, 0, 110, 0},
      {"a hunter", 20, 251, true, false, 77, 20, 77, 0, 0},
      {"an evader", 40, 8, true, false, 77, 20, 77, 0, 0},
      {"a fighter after another", 4, 8, false, false, 77, 4, 50, 0, 0},
      {"a trader", 28, 1, true, false, 0, 32, 60, 110, 0},
      {"a trader bound elsewhere", 0, 1, false, false, 0, 0, 50, 0, 0},
      {"module 15's ship", 4, 10, true, false, 0, 32, 0, 110, 0},
      {"a missile: its target", 68, 0, true, false, 0, 68, 60, 0, 60},
      {"a missile: its launcher", 72, 0, false, true, 0, 72, 50, 0, 0},
      {"docked", 132, 1, true, false, 0, 132, 60, 0, 0},
      {"a cloud", 104, 1, true, false, 0, 104, 60, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Port(110);
    for (int i = 0; i < 18; i++) MemWriteByte(G + portRecordList + kPortRecordSize * i + 124, 0);
    SetW(portRecordCount, 1);
    MemWriteByte(G + portRecordList + 124, 110);
    const uint32_t removed = Npc(60, 0x4F, 4);
    MemWriteByte(removed + aiPortId, c.removedsPort);
    const uint32_t told = Npc(40, 0x4F, c.state);
    MemWriteByte(told + kindByte, c.kind);
    MemWriteByte(told + aiTargetSlot, c.target ? 60 : 50);
    MemWriteByte(told + aiPortId, c.launcher ? 60 : 0);
    SetB(kOffenceSubs, 0x03);
    SetB(kOffenceHook, 1);
    Remove(removed, 60);
    EXPECT_EQ(int(RecB(told, aiState)), c.afterState) << c.what;
    if (c.afterState != 32) EXPECT_EQ(int(RecB(told, aiTargetSlot)), c.afterTarget) << c.what;
    EXPECT_EQ(int(RecB(told, aiPortId)), c.afterPort) << c.what;
    EXPECT_EQ(RecW(told, modelLevelWord), c.level) << c.what;
    const bool police = c.kind == 10;
    EXPECT_EQ(B(kOffenceSubs), police ? 0x02u : 0x03u) << c.what;
    EXPECT_EQ(B(kOffenceHook), police ? 0u : 1u) << c.what;
  }
}

// A trader that loses its target in a place without ports is removed with notices, and the
// walk goes on: every ship after it in the walk still hears of the first removal.
TEST_F(Reactions, WithoutAPortALosingTraderIsRemovedAndTheWalkGoesOn) {
  SetW(portRecordCount, 0);
  const uint32_t removed = Npc(60, 0x4F, 4);
  const uint32_t high = Npc(90, 0x4F, 28), low = Npc(30, 0x4F, 28);
  for (uint32_t r : {high, low}) MemWriteByte(r + aiTargetSlot, 60);
  Remove(removed, 60);
  std::vector<uint32_t> gone;
  for (const Request& c : OfService(kRemoveService)) gone.push_back(c.a[0]);
  EXPECT_EQ(gone, (std::vector<uint32_t>{high, low})) << "both removed, the higher slot first";
}

// The hits of ships at their berths: a docked ship (OnHitLaunch) leaves at its next tick
// (112, its time now; a contract's ship marks its contract 64), a ship asking leave
// (LaunchNow) launches at once (status 79, 120); the player's first attack of a day is an
// offence, later ones and others' are not.
TEST_F(Reactions, AHitShipLeavesItsBerthAndThePlayersFirstAttackIsReported) {
  struct Case {
    const char* what;
    int state, kind, by;
    bool reportedBefore;
    int afterState;
    uint32_t tag;
    int offences;
  } cases[] = {
      {"docked, by the player", 132, 1, 100, false, 112, 0, 1},
      {"docked, the day's second", 132, 1, 100, true, 112, 0, 0},
      {"docked, by another ship", 132, 1, 55, false, 112, 0, 0},
      {"a contract's ship", 132, 12, 100, false, 112, 64, 1},
      {"asking leave", 112, 1, 100, false, 120, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    const uint32_t r = Npc(40, 2, c.state);
    MemWriteByte(r + kindByte, c.kind);
    SetTime64(r + creationTime, uint64_t(0x300) << 32);
    SetB(kShipAlertBits, c.reportedBefore ? 0x08 : 0x01);
    Hit(c.state == 132 ? zt3_sym::OnHitLaunch : zt3_sym::LaunchNow, r, 40, c.by);
    EXPECT_EQ(int(RecB(r, aiState)), c.afterState) << c.what;
    EXPECT_EQ(RecB(r, bountyValue), c.tag) << c.what;
    EXPECT_EQ(Offences(), c.offences) << c.what;
    if (c.state == 132) {
      EXPECT_EQ(Time64(r + creationTime), uint64_t(0x200) << 32 | 0x12345678) << c.what << ": it asks at its next tick";
      EXPECT_EQ(B(kShipAlertBits) & 0x08, c.by == 100 ? 0x08u : 0u) << c.what;
    }
    if (c.state == 112) EXPECT_EQ(MemReadByte(kObjectArea + 40), 0x4F) << c.what << ": updated every frame";
  }
}

// The handlers that wait for the attack states, called directly: a ship at a port gives its
// bay back and turns on the attacker (4); one in flight turns on it in place; a fighter hit
// jinks (a random yaw of the first random word / 64) and breaks away (12).
TEST_F(Reactions, RetaliationAndTheJink) {
  const uint32_t port = Port(110);
  const uint32_t r = Npc(40, 0x4F, 28);
  MemWriteByte(r + aiTargetSlot, 110);
  requests.clear();
  Regs[A0] = r, Regs[D7] = 55;
  Run(zt3_sym::OnHitRetaliate);
  ASSERT_EQ(Calls(7, 2).size(), 1u) << "the bay given back";
  EXPECT_EQ(Calls(7, 2)[0].a[1], port);
  EXPECT_EQ(Calls(7, 2)[0].d[0] & 0xFF, 40u);
  EXPECT_EQ(RecB(r, aiState), 4u);
  EXPECT_EQ(RecB(r, aiTargetSlot), 55u);
  EXPECT_EQ(Offences(), 0);
  MemWriteByte(r + aiState, 44);
  requests.clear();
  Regs[A0] = r, Regs[D7] = 100;
  Run(zt3_sym::OnHitRetaliateInPlace);
  EXPECT_TRUE(Calls(7, 2).empty());
  EXPECT_EQ(RecB(r, aiState), 4u);
  EXPECT_EQ(RecB(r, aiTargetSlot), 100u);
  EXPECT_EQ(Offences(), 1) << "the player";
  MemWriteWord(r + 136, 1000);
  Rng rng = State();
  const int16_t jink = int16_t(int16_t(rng.Next().first & 0xFFFF) >> 6);
  Regs[A0] = r;
  Run(zt3_sym::OnHitJinkAway);
  EXPECT_EQ(RecB(r, aiState), 12u);
  EXPECT_EQ(int16_t(RecW(r, 136)), int16_t(1000 + jink));
}

}  // namespace
}  // namespace npc
