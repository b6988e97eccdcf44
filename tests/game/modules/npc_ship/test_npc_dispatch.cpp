// The dispatch of module-11 objects (slots 5, 6 and 11), the contract ships' records, and the
// saved-game check.
#include <map>
#include <set>

#include "npc_fixture.h"

namespace npc {
namespace {

// What the removal handlers were handed: the object told, the object removed, its slot.
std::vector<uint32_t> toldTo, toldRemoved, toldSlot;

class Dispatch : public NpcTest {
 protected:
  // Slot `slot` of module 11 for the object `r` with d1, d2/d3 as the kernel gives them.
  void Slot(int slot, uint32_t r) {
    Regs[A0] = r;
    Run(Header11(slot));
  }
  // The handler a table word leads to.
  static uint32_t Handler(const zt3_sym::Sym& table, int state, int word) {
    return table.addr + uint32_t(int16_t(AbsW(table.addr + uint32_t(state + word))));
  }
};

// Every entry of both tables leads to a routine of module 11, and each state's entries are the
// pairing's (docs/npc.md): the traders' and the jumps' per-second handlers, MoveNpcShip for the
// states that fly, the short-lived objects' own, NoAction for the rest; the removals of
// fighters, traders and missiles, NoAction for the others and for every hit.
TEST_F(Dispatch, EveryEntryOfBothTablesIsAModuleElevenRoutine) {
  const uint32_t lo = zt3_sym::NpcShipModuleStart.addr, hi = zt3_sym::NpcShipModuleEnd.addr;
  for (int s = 0; s <= 132; s += 4)
    for (int w : {0, 2}) {
      for (const auto* t : {&zt3_sym::NpcShipStateTable, &zt3_sym::NpcShipEventStateTable}) {
        const uint32_t h = Handler(*t, s, w);
        EXPECT_TRUE(h >= lo && h < hi) << t->name << " state " << s << " word " << w;
      }
    }
  EXPECT_EQ(zt3_sym::NpcShipStateTableEnd.addr - zt3_sym::NpcShipStateTable.addr, 136u);
  EXPECT_EQ(zt3_sym::NpcShipEventStateTableEnd.addr - zt3_sym::NpcShipEventStateTable.addr, 136u);
  struct Pair {
    int state;
    const zt3_sym::Sym &second, &update;
  } pairs[] = {
      {0, zt3_sym::FlyToPort, zt3_sym::MoveNpcShip},
      {28, zt3_sym::FlyOutOfPort, zt3_sym::MoveNpcShip},
      {32, zt3_sym::HeadForPort, zt3_sym::MoveNpcShip},
      {56, zt3_sym::LeaveByJumpDisplaced, zt3_sym::MoveNpcShip},
      {60, zt3_sym::StartJumpTransit, zt3_sym::NoAction},
      {64, zt3_sym::FinishJumpTransit, zt3_sym::NoAction},
      {76, zt3_sym::CountDownToDrift, zt3_sym::DriftObject},
      {80, zt3_sym::NoAction, zt3_sym::UpdateDriftingPickup},
      {88, zt3_sym::ExpireNearbyObjectWhenFar, zt3_sym::SpinObjectFromClock},
      {92, zt3_sym::ExpireWhenFarSilently, zt3_sym::UpdateDriftingParticle},
      {96, zt3_sym::ExpireAfterRealSeconds, zt3_sym::DriftOnly},
      {100, zt3_sym::NoAction, zt3_sym::UpdateFadingParticle},
      {104, zt3_sym::ExpireDepartingCloud, zt3_sym::NoAction},
      {108, zt3_sym::ExpireJumpCloudByAge, zt3_sym::NoAction},
      {112, zt3_sym::RequestLaunchClearance, zt3_sym::NoAction},
      {116, zt3_sym::CompleteNpcDocking, zt3_sym::NoAction},
      {120, zt3_sym::AwaitPortDoorOpen, zt3_sym::StepNpcShipCounters},
      {128, zt3_sym::ApproachDockingBay, zt3_sym::MoveNpcShip},
      {132, zt3_sym::AwaitDepartureTime, zt3_sym::NoAction},
  };
  std::set<int> paired;
  for (const Pair& p : pairs) {
    EXPECT_EQ(Handler(zt3_sym::NpcShipStateTable, p.state, 0), p.second.addr) << p.state;
    EXPECT_EQ(Handler(zt3_sym::NpcShipStateTable, p.state, 2), p.update.addr) << p.state;
    paired.insert(p.state);
  }
  for (int s = 0; s <= 132; s += 4)
    if (!paired.count(s)) {
      EXPECT_EQ(Handler(zt3_sym::NpcShipStateTable, s, 0), zt3_sym::NoAction.addr) << s;
      EXPECT_EQ(Handler(zt3_sym::NpcShipStateTable, s, 2), zt3_sym::NoAction.addr) << s;
    }
  std::map<int, uint32_t> removal, hit;
  for (int st : {4, 8, 12, 16, 20, 36, 40}) removal[st] = zt3_sym::OnTargetGoneFollowItsPort.addr;
  for (int st : {0, 28, 32, 56, 116, 120, 128}) removal[st] = zt3_sym::OnTargetGoneFindPort.addr;
  for (int st : {68, 72}) removal[st] = zt3_sym::OnMissileObjectGone.addr;
  for (int st = 0; st <= 132; st += 4) {
    EXPECT_EQ(Handler(zt3_sym::NpcShipEventStateTable, st, 0), removal.count(st) ? removal[st] : zt3_sym::NoAction.addr) << st;
    EXPECT_EQ(Handler(zt3_sym::NpcShipEventStateTable, st, 2), hit.count(st) ? hit[st] : zt3_sym::NoAction.addr) << st;
  }
}

// Slot 5: the time since the last stamp as 64 bits, the borrow taken across the low long, the
// stamp the clock; slot 6: the seconds kept in npcTickSeconds. Both reach the state's handler
// (a parked ship's NoAction here).
TEST_F(Dispatch, TheElapsedTimeAndTheSeconds) {
  const uint32_t r = Npc(50, 0x4F, 44);
  SetTime64(r + creationTime, uint64_t(5) << 32 | 0xFFFFF000u);
  Regs[D2] = 0x00000800;
  Regs[D3] = 6;
  Slot(5, r);
  EXPECT_EQ(Time64(r + creationTime), uint64_t(6) << 32 | 0x800);
  EXPECT_EQ(Regs[D2], 0x1800u) << "across the low long";
  EXPECT_EQ(Regs[D3], 0u);
  EXPECT_EQ(Regs[D0], 0xFFFFF000u) << "the old stamp";
  EXPECT_EQ(Regs[D1], 5u);
  Regs[D1] = 300;
  Slot(6, r);
  EXPECT_EQ(L(npcTickSeconds), 300u);
  EXPECT_EQ(Regs[D1], 300u);
}

// An aiState outside 0 to 132 or not a multiple of 4 stops every dispatch at
// NpcStateOutOfRange.
TEST_F(Dispatch, ABadStateStops) {
  for (int state : {1, 2, 3, 130, 136, 255}) {
    const uint32_t r = Npc(50, 0x4F, state);
    EXPECT_EXIT(Slot(6, r), ::testing::ExitedWithCode(1),
                "Game program stopped at NpcStateOutOfRange: an NPC state outside the 34")
        << state;
    EXPECT_EXIT(Slot(5, r), ::testing::ExitedWithCode(1), "NpcStateOutOfRange") << state;
    Regs[D1] = uint32_t(-1);
    EXPECT_EXIT(Slot(11, r), ::testing::ExitedWithCode(1), "NpcStateOutOfRange") << state << ": a hit";
  }
}

// A removal reaches every live module-11 object through the walk, the removed one too (a0 =
// a1), with a1 the removed object and d2 its slot; an object of another module and a
// transient one are passed by. A hit goes to the hit object's own handler only when it is a
// module-11 object. (The handlers are NoAction: the walk is seen by a stand-in for the walk's
// callback's first call, ObjectAddressToA0 being in ForEachObject.)
TEST_F(Dispatch, ARemovalReachesEveryModuleElevenObject) {
  const uint32_t removed = Npc(60, 0x4F, 44);
  Npc(70, 0x4F, 132);
  Npc(80, 0x2A, 96);  // transient dust
  Object(90, 0x4F, 32);  // module 3's
  harness_dispatch_hook = [](uint32_t target) -> uint32_t {
    if (target == zt3_sym::NoAction.addr) toldTo.push_back(Regs[A0]), toldRemoved.push_back(Regs[A1]), toldSlot.push_back(Regs[D2] & 0xFFFF);
    return StandInForService(target);
  };
  toldTo.clear(), toldRemoved.clear(), toldSlot.clear();
  Regs[D0] = 60;
  Regs[D1] = 0;
  Regs[D7] = 0;
  Slot(11, removed);
  EXPECT_EQ(toldTo, (std::vector<uint32_t>{Rec(70), Rec(60)})) << "from slot 114 down, itself among them";
  for (uint32_t a : toldRemoved) EXPECT_EQ(a, removed);
  for (uint32_t d : toldSlot) EXPECT_EQ(d, 60u);
  toldTo.clear();
  Regs[D0] = 90;
  Regs[D1] = uint32_t(-1);
  Slot(11, Rec(90));
  EXPECT_TRUE(toldTo.empty()) << "a hit on another module's object";
  Regs[D0] = 60;
  Slot(11, Rec(60));  // parked: its hit handler is NoAction
  EXPECT_EQ(toldTo, std::vector<uint32_t>{Rec(60)});
  harness_dispatch_hook = StandInForService;
}

// A contract's ship (kind 12) removed by the player's ship reports its first bountyValue byte
// into the first contract keyed by its nameSeed; removed plainly (d7 = 0) or by another ship,
// or another kind, nothing changes.
TEST_F(Dispatch, AContractShipsRemovalSettlesItsContract) {
  const uint32_t ship = Npc(60, 0x4F, 132);
  MemWriteByte(ship + kindByte, 12);
  MemWriteLong(ship + nameSeed, 0x1234);
  MemWriteByte(ship + bountyValue, 64);
  SetW(ContractCount, 3);
  for (uint32_t k = 0; k < 3; k++) MemWriteLong(G + ContractList + 42 * k + 6, k == 0 ? 7 : 0x1234);
  struct Case {
    const char* what;
    int kind, cause;
    int first, second, third;
  } cases[] = {
      {"removed plainly", 12, 0, 0, 0, 0},
      {"by another ship", 12, 55, 0, 0, 0},
      {"another kind", 1, 100, 0, 0, 0},
      {"by the player's ship: the first of the two keyed by its seed", 12, 100, 0, 64, 0},
  };
  for (const Case& c : cases) {
    for (uint32_t k = 0; k < 3; k++) MemWriteByte(G + ContractList + 42 * k + 1, 0);
    MemWriteByte(ship + kindByte, c.kind);
    Regs[D0] = 60;
    Regs[D1] = 0;
    Regs[D7] = uint32_t(c.cause);
    Slot(11, ship);
    EXPECT_EQ(MemReadByte(G + ContractList + 1), c.first) << c.what;
    EXPECT_EQ(MemReadByte(G + ContractList + 42 + 1), c.second) << c.what;
    EXPECT_EQ(MemReadByte(G + ContractList + 84 + 1), c.third) << c.what;
  }
}

// The walk over the contracts stops at six, whatever ContractCount says: a record past the
// sixth keyed by the ship's seed is never written.
TEST_F(Dispatch, TheContractsWalkStopsAtSix) {
  const uint32_t ship = Npc(60, 0x4F, 132);
  MemWriteByte(ship + kindByte, 12);
  MemWriteLong(ship + nameSeed, 0x5678);
  MemWriteByte(ship + bountyValue, 64);
  SetW(ContractCount, 200);
  const uint32_t seventh = G + ContractList + 42 * 6;
  MemWriteLong(seventh + 6, 0x5678);
  Regs[D0] = 60;
  Regs[D1] = 0;
  Regs[D7] = B(eq::playerSlot);
  Slot(11, ship);
  EXPECT_EQ(MemReadByte(seventh + 1), 0) << "past the six contracts";
}

class NpcSaveCheck : public NpcTest {
 protected:
  // A canister in slot 70 in `state`, of item kind `kind`.
  static void Canister(int state, int kind) {
    const uint32_t r = Npc(70, 0x4F, state, eq::mdlCanister);
    MemWriteWord(r + 116, kind);
  }
  // The check of the live global block and main table. Out: d0 (0 when taken).
  uint32_t Check() {
    Regs[A0] = G;
    Regs[A1] = kObjectArea;
    Run(zt3_sym::CheckNpcSaveState);
    EXPECT_EQ(nZ == 0, Regs[D0] == 0) << "Z set exactly when taken";
    return Regs[D0];
  }
};

// What the check refuses, with the offset it names: the counts in the block, a module-11
// object's fields in the table (bit 31 set); other modules' objects are not its concern.
TEST_F(NpcSaveCheck, ItRefusesWhatWouldStopOrMisleadTheDispatch) {
  const uint32_t tableField = 0x80000000u;
  struct Case {
    const char* what;
    std::function<void()> set;
    uint32_t refused;
  } cases[] = {
      {"a sound game", [] {}, 0},
      {"seven contracts", [] { SetW(ContractCount, 7); }, uint32_t(ContractCount)},
      {"six contracts", [] { SetW(ContractCount, 6); }, 0},
      {"19 ports", [] { SetW(portRecordCount, 19); }, uint32_t(portRecordCount)},
      {"more flagged than ports", [] { SetW(portRecordCount, 2), SetW(flaggedPortCount, 3); }, uint32_t(flaggedPortCount)},
      {"a state of 130", [] { MemWriteByte(Rec(50) + aiState, 130); }, tableField | (116 + 286 * 50 + 211)},
      {"a state of 136", [] { MemWriteByte(Rec(50) + aiState, 136); }, tableField | (116 + 286 * 50 + 211)},
      {"a target above 114", [] { MemWriteByte(Rec(50) + aiTargetSlot, 115); }, tableField | (116 + 286 * 50 + 210)},
      {"a port above 114", [] { MemWriteByte(Rec(50) + aiPortId, 200); }, tableField | (116 + 286 * 50 + 212)},
      {"a resume state of 3 while waiting to jump in",
       [] { MemWriteByte(Rec(50) + aiState, 60), MemWriteByte(Rec(50) + resumeState, 3); },
       tableField | (116 + 286 * 50 + 204)},
      {"the same byte of a flying ship's steering", [] { MemWriteByte(Rec(50) + resumeState, 3); }, 0},
      {"another module's object", [] { MemWriteByte(Rec(50) + controllerModule, 3), MemWriteByte(Rec(50) + aiState, 3); }, 0},
      {"a free slot", [] { MemWriteByte(kObjectArea + 50, 0), MemWriteByte(Rec(50) + aiState, 3); }, 0},
      {"a canister of kind 31 adrift", [] { Canister(80, 31); }, tableField | (116 + 286 * 70 + 116)},
      {"a canister of kind 31 thrown out", [] { Canister(76, 31); }, tableField | (116 + 286 * 70 + 116)},
      {"a canister of kind 30", [] { Canister(80, 30); }, 0},
      {"another object's level word", [] { MemWriteWord(Rec(50) + 116, 0xFFFF); }, 0},
      {"more asteroids than their limit", [] { SetB(eq::NearbySpawnCount, 4), SetB(eq::NearbySpawnLimit, 3); },
       uint32_t(eq::NearbySpawnCount)},
      {"as many as their limit", [] { SetB(eq::NearbySpawnCount, 3), SetB(eq::NearbySpawnLimit, 3); }, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Npc(50, 0x4F, 0);
    Npc(60, 2, 60);
    MemWriteByte(Rec(60) + resumeState, 32);
    SetW(portRecordCount, 2);
    SetW(flaggedPortCount, 1);
    SetW(ContractCount, 2);
    c.set();
    EXPECT_EQ(Check(), c.refused) << c.what;
  }
}

}  // namespace
}  // namespace npc
