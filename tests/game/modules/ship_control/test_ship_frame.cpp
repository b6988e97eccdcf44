// The ship module's frame: the player's ship made for each start kind and placed at the start
// place, the start slot, the hold reset, the focus slot and the texts.
#include <gtest/gtest.h>

#include <string>

#include "ship_fixture.h"

namespace ship {
namespace {

class Frame : public ShipTest {
 protected:
  static constexpr uint32_t kOwnShield = 0x1234;
  // The place's five objects, each with a position and a matrix of its own.
  void Place() {
    int k = 0;
    for (int slot : {95, 96, 110, 111, 112}) {
      const uint32_t r = Object(slot, slot == 95 || slot == 110 ? 0x4D : 0x1D, 130);
      Put64(r + relativePosition, {int64_t(1000003) * (k + 1), -int64_t(77) << (20 + k), int64_t(5) << (33 + k)});
      for (uint32_t i = 0; i < 9; i++) MemWriteWord(r + 2 * i, int(100 * (slot + 1) + i));
      if (slot == 95) MemWriteByte(r + inParentFrame, 0xFF);  // the ground port in its planet's axes
      k++;
    }
  }
  // ShipControlStart for a start kind, with the place made by the test, modules 4, 7, 9
  // and 16 probes, and the collision test a recorder. Module 7's berth is bay 3 at `berth`.
  void Start(int kind, V64 berth = {1000, -2000, int64_t(3000) << 32}) {
    Place();
    for (int n : {4, 7, 9, 16}) Probe(n, 7);
    Stub(132);
    onRequest = [berth](Request& r) {
      if (r.Is(Request::Module, 7) && r.d[1] == 1) {
        SetRegs64(berth);
        Regs[D7] = 3;
      }
      // The registration, the new ship's last step: a shield of its own from here on, so that
      // what the start does to it shows.
      if (r.Is(Request::Module, 9)) MemWriteWord(r.a[0] - objectName + shieldCapacity, kOwnShield);
    };
    Regs[D0] = uint32_t(kind << 8 | 1);
    Run(zt3_sym::ShipControlStart);
  }
};

// Start kinds 0 to 5: what each gives the ship (model, seed, equipment, hold), where it is
// (slots, state, position) and what the start asked of the other modules.
TEST_F(Frame, EachStartKindMakesItsShipAndPlacesIt) {
  // penalties: savedPenaltyTotals' second and third longs; counters: ShipCountersA's second
  // and third words; shield: shieldCapacity cleared, else as the new ship had it.
  struct Case {
    int kind, model, seed, drive, forward, units, holdLess, jumpRange, fuel;
    uint32_t stateBits, reserve;
    int parent, reference, state;
    bool parked;
    uint32_t penalties, counters;
    bool shieldCleared;
  };
  const int wren = eq::mdlWren, heron = eq::mdlHeron;
  const Case cases[] = {
      {0, wren, 56871, 2, 136, 2, 16, 800, 1, 0x4024, 0x20000000, 111, 110, 96, false, 0, 0, false},
      {1, wren, 18957, 1, 161, 2, 12, 0, 0, 0x4000, 0x40000000, 96, 95, 96, false, 0, 0, true},
      {2, heron, 37914, 3, 136, 4, 31, 800, 4, 0x4, 0x40000000, 112, 112, 84, true, 700000, 500, true},
      {3, wren, 56871, 2, 136, 2, 16, 800, 1, 0x4024, 0x20000000, 111, 110, 96, false, 0, 0, false},
      {4, wren, 56871, 2, 136, 2, 16, 800, 1, 0x4024, 0x20000000, 111, 110, 96, false, 0, 0, false},
      {5, wren, 56871, 2, 136, 2, 16, 800, 1, 0x4024, 0x20000000, 111, 110, 96, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SetUp();
    const V64 berth{1000, -2000, int64_t(3000) << 32};
    for (int off : {13328, 13332, 13336}) SetL(off, 0x5A5A5A5A);
    for (int off : {818, 820, 822}) SetW(off, 0x5A5A);
    Start(c.kind, berth);
    const std::string what = "start kind " + std::to_string(c.kind);
    // The ship: the highest free slot, status 79 docked and 75 parked.
    ASSERT_EQ(B(eq::playerSlot), 114u) << what;
    const uint32_t s = Rec(114);
    ASSERT_EQ(L(eq::playerObject), s) << what;
    EXPECT_EQ(MemReadByte(kObjectArea + 114) & 0xFF, c.parked ? 75 : 79) << what;
    EXPECT_EQ(RecW(s, modelNumber), uint32_t(c.model)) << what;
    EXPECT_EQ(RecB(s, controllerModule), 3u) << what;
    EXPECT_EQ(RecB(s, kindByte), 255u) << what;
    EXPECT_EQ(RecL(s, 118), uint32_t(c.seed) * 18957u) << what;
    EXPECT_EQ(RecB(s, driveClass), uint32_t(c.drive)) << what;
    EXPECT_EQ(RecB(s, mountEffectBytes), uint32_t(c.forward)) << what;
    for (int m = 0; m < 8; m++)
      EXPECT_EQ(RecB(s, 172 + m), m < c.units ? 0x82u : 0u) << what << ", mount " << m + 1;
    EXPECT_EQ(RecL(s, stateBits), c.stateBits) << what;
    EXPECT_EQ(RecL(s, fuelLevel), c.reserve) << what;
    EXPECT_EQ(RecW(s, cargoCapacity), 0u) << what;
    EXPECT_EQ(RecW(s, shieldCapacity), c.shieldCleared ? 0u : kOwnShield) << what;
    EXPECT_EQ(L(13328), 0u) << what;
    EXPECT_EQ(L(13332), c.penalties) << what;
    EXPECT_EQ(L(13336), c.penalties) << what;
    EXPECT_EQ(W(818), 0u) << what;
    EXPECT_EQ(W(820), c.counters) << what;
    EXPECT_EQ(W(822), c.counters) << what;
    // The hold: the model's capacity less the equipment's share, the fuel held.
    const int capacity = int16_t(AbsW(StatsOf(c.model) + 8));
    EXPECT_EQ(W(eq::HoldCapacity), uint32_t(capacity - c.holdLess) & 0xFFFF) << what;
    EXPECT_EQ(W(eq::HoldUsed), uint32_t(c.fuel)) << what;
    EXPECT_EQ(W(eq::HeldItemCounts + 2 * 19), uint32_t(c.fuel)) << what;
    EXPECT_EQ(W(eq::JumpRange), uint32_t(c.jumpRange)) << what;
    // Where it is.
    EXPECT_EQ(RecB(s, parentSlot), uint32_t(c.parent)) << what;
    // Parked in the body's axes; docked in the axes its port is held in (the station out of
    // the giant's, the ground port in its planet's).
    EXPECT_EQ(RecB(s, inParentFrame), c.parked || c.reference == 95 ? 255u : 0u) << what;
    EXPECT_EQ(B(eq::ReferenceSlot), uint32_t(c.reference)) << what;
    EXPECT_EQ(L(eq::ReferenceObject), Rec(c.reference)) << what;
    EXPECT_EQ(B(eq::ShipStateByte), uint32_t(c.state)) << what;
    const uint32_t port = Rec(c.reference);
    if (c.parked) {
      // As the template puts it; the body's first berth byte names the ship.
      EXPECT_EQ(Get64(s + relativePosition), Get64(zt3_sym::PlayerShipTemplate.addr + relativePosition)) << what;
      EXPECT_EQ(L(eq::NearestObjectDistance), 0xFFFFFFFFu) << what;
      EXPECT_EQ(RecB(port, 166), 114u) << what;
      EXPECT_EQ(W(eq::DockingBay), 0u) << what << ": the bay and NoBerthToRelease";
      EXPECT_TRUE(OfModule(7).empty()) << what;
      EXPECT_TRUE(OfService(132).empty()) << what;
      EXPECT_EQ(GetMatrix(s), GetMatrix(zt3_sym::PlayerShipTemplate.addr)) << what;
    } else {
      // In the berth: the port's place and axes, and the offset the port gave.
      EXPECT_EQ(Get64(s + relativePosition), Plus(Get64(port + relativePosition), berth)) << what;
      EXPECT_EQ(GetMatrix(s), GetMatrix(port)) << what;
      EXPECT_EQ(B(eq::HomePortSlot), uint32_t(c.reference)) << what;
      EXPECT_EQ(B(eq::ProximityBits), 1u) << what;
      EXPECT_EQ(B(eq::DockingBay), 3u) << what;
      EXPECT_EQ(B(eq::NoBerthToRelease), 0u) << what;
      EXPECT_EQ(RecB(port, 167), 0u) << what << ": the port's mark is taken off again";
      const auto asked = OfModule(7);
      ASSERT_EQ(asked.size(), 1u) << what;
      EXPECT_EQ(asked[0].d[1] & 0xFFFF, 1u) << what;
      EXPECT_EQ(asked[0].d[0] & 0xFF, 114u) << what;
      EXPECT_EQ(asked[0].a[1], port) << what;
      const auto tested = OfService(132);
      ASSERT_EQ(tested.size(), 1u) << what;
      EXPECT_EQ(tested[0].a[0], s) << what;
      EXPECT_EQ(tested[0].a[4], kObjectArea) << what;
    }
    // The start: place first, then the panel page; the focus and the hooks.
    const auto arrive = OfModule(16);
    ASSERT_EQ(arrive.size(), 1u) << what;
    EXPECT_EQ(arrive[0].d[0] & 0xFFFF, 0u) << what;
    // The gauge page, the equipment panel's page closed (it was not shown), the icon row's
    // gauge page with the forward view's name.
    const auto page = OfModule(4);
    ASSERT_EQ(page.size(), 3u) << what;
    EXPECT_EQ(page[0].d[0] & 0xFFFF, 2u) << what;
    EXPECT_EQ(page[0].d[2] & 0xFFFF, 0x8600u) << what;
    EXPECT_EQ(page[1].d[0] & 0xFFFF, 0u) << what;
    EXPECT_EQ(page[2].d[0] & 0xFFFF, 4u) << what;
    EXPECT_EQ(page[2].d[2] & 0xFFFF, uint32_t(eq::txtViewForward)) << what;
    EXPECT_EQ(W(eq::GameStartWord), uint32_t(c.kind << 8 | 1)) << what;
    EXPECT_EQ(W(focusModuleOffset), 24u) << what;
    EXPECT_EQ(W(ModuleTable + 24 + 6), 0xFFFFu) << what << ": both hooks on";
    EXPECT_EQ(W(mouseMotion), 0u) << what;
    EXPECT_EQ(W(mouseMotion + 2), 512u) << what;
    EXPECT_EQ(L(eq::MoneyBalance), 1000u) << what;
  }
}

TEST_F(Frame, TheStartResetsTheViewAndTheRecordsOfAGame) {
  SetB(eq::PanelFlags, 0xFF);
  SetB(eq::ShipAlertBits, 0xFF);
  SetL(eq::PointerMotionBase, 0x12345678);
  SetL(eq::ExternalViewAngle, 0x12345678);
  SetL(eq::ExternalViewDistance, 7);
  for (int off : {840, 836, 832, 824, 13306, 13328, 13332, 13336}) SetL(off, 0x5A5A5A5A);
  SetL(828, 0x5A5A5A5A);
  SetL(eq::ThrottleSetting, 99);
  SetW(eq::HullHeat, 99);
  SetL(eq::StateTimer, 99);
  SetB(eq::TargetSlot, 9);
  SetB(eq::ViewDirection, 3);
  Start(0);
  EXPECT_EQ(B(eq::PanelFlags), 0u);
  EXPECT_EQ(B(eq::ShipAlertBits), 0u);
  EXPECT_EQ(L(eq::PointerMotionBase), 512u);
  EXPECT_EQ(W(eq::ExternalViewAngle), 0u);
  EXPECT_EQ(W(eq::ExternalViewPitch), 512u);
  EXPECT_EQ(L(eq::ExternalViewDistance), 0xFF400000u);
  for (int off : {840, 836, 832, 824, 13306, 13328, 13332, 13336}) EXPECT_EQ(L(off), 0u) << off;
  EXPECT_EQ(L(828), 0u);
  EXPECT_EQ(L(eq::ThrottleSetting), 0u);
  EXPECT_EQ(W(eq::HullHeat), 0u);
  EXPECT_EQ(L(eq::StateTimer), 0xFFFFFFFFu);
  EXPECT_EQ(B(eq::TargetSlot), 0u);
  EXPECT_EQ(B(eq::ViewDirection), 0u);
  // The new ship's service days and levels, and its registration asked of module 9.
  EXPECT_EQ(L(874), 0x11d5a0u - 1);
  EXPECT_EQ(L(878), 0x11d5a0u - 1);
  EXPECT_EQ(W(870), 500u);
  EXPECT_EQ(W(872), 500u);
  const auto name = OfModule(9);
  ASSERT_EQ(name.size(), 1u);
  EXPECT_EQ(name[0].d[0], 15u);
  EXPECT_EQ(name[0].d[1], 56871u * 18957u);
  EXPECT_EQ(name[0].a[0], Rec(114) + objectName);
}

TEST_F(Frame, OnlyPhaseOneOfTheStartActs) {
  for (int phase : {0, 2, 3, 4}) {
    SetW(eq::GameStartWord, 0x1234);
    Probe(16, 7);
    Regs[D0] = uint32_t(0x0200 | phase);
    Run(zt3_sym::ShipControlStart);
    EXPECT_EQ(W(eq::GameStartWord), 0x1234u) << phase;
    EXPECT_TRUE(OfModule(16).empty()) << phase;
  }
}

// Slot 7 clears all 31 item words and the three hold words, and takes the capacity from the
// ship's +234 (which CreatePlayerShip then clears).
TEST_F(Frame, TheHoldResetClearsThirtyOneItemsAndTakesTheCapacity) {
  const uint32_t s = Object(50, 0x4F, 32);
  SetL(eq::playerObject, s);
  MemWriteWord(s + cargoCapacity, 77);
  for (int i = 0; i < 32; i++) SetW(eq::HeldItemCounts + 2 * i, 0x1111 + i);
  for (int off : {740, 742, 744}) SetW(off, 9);
  Regs[A0] = 0xA0A0;
  Regs[A3] = 0xA3A3;
  Regs[A1] = 0xA1A1;
  Run(zt3_sym::ShipControlMain);
  for (int i = 0; i < 31; i++) EXPECT_EQ(W(eq::HeldItemCounts + 2 * i), 0u) << "item " << i;
  EXPECT_EQ(W(eq::HeldItemCounts + 62), 0x1111u + 31) << "a6+816 is no item";
  for (int off : {740, 742, 744}) EXPECT_EQ(W(off), 0u) << off;
  EXPECT_EQ(W(eq::HoldCapacity), 77u);
  EXPECT_EQ(Regs[A0], 0xA0A0u);
  EXPECT_EQ(Regs[A1], 0xA1A1u);
  EXPECT_EQ(Regs[A3], 0xA3A3u);
  // Through the ship's creation: the model's capacity reaches the hold, the record keeps 0.
  const uint32_t ship = MakeShip(eq::mdlHeron, 2);
  EXPECT_EQ(W(eq::HoldCapacity), AbsW(StatsOf(eq::mdlHeron) + 8));
  EXPECT_EQ(RecW(ship, cargoCapacity), 0u);
}

TEST_F(Frame, AShipWithNoSlotFreeStopsTheProgram) {
  for (int slot = 1; slot <= 114; slot++) MemWriteByte(kObjectArea + uint32_t(slot), 0x4F);
  hcalls[33] = Call_ServiceNotWritten;
  Regs[D1] = 32;
  Regs[D7] = 1;
  EXPECT_EXIT(Run(zt3_sym::CreateDefaultPlayerShip), ::testing::ExitedWithCode(1),
              "Game program stopped at ShipCreationHalt: no object slot for the player's ship");
}

// Slot 8: 0, the focus went (the overlay off, the view cleared next frame); positive, the
// console came back (the panel drawn, Z clear); negative, the console taken (the panel's
// flag and zones gone).
TEST_F(Frame, TheFocusSlotFollowsTheFocusAndTheConsole) {
  SetW(ModuleTable + 24 + 6, 0xFFFF);
  SetB(viewFlags, 0x80);
  Regs[D0] = 0;
  Run(zt3_sym::ShipControlSlot8);
  EXPECT_EQ(W(ModuleTable + 24 + 6), 0x7F00u);
  EXPECT_EQ(B(viewFlags), 0x81u);

  Regs[D0] = 1;
  Run(zt3_sym::ShipControlSlot8);
  EXPECT_EQ(Regs[D0], 0xFFFFFFFFu);
  EXPECT_NE(nZ, 0u) << "Z clear: the owner drew its panel";

  // The equipment panel's zones (and one of another owner) on the list.
  const uint32_t keys = zt3_sym::EquipmentPanelZoneKeys.addr;
  uint32_t at = G + clickZoneList;
  auto add = [&](int key) {
    for (int w : {0, 0, 10, 10, key}) MemWriteWord(at, w), at += 2;
  };
  add(0xF1);
  for (uint32_t i = 0; i < 15; i++) add(MemReadByte(keys + i) & 0xFF);
  add(0xF3);
  MemWriteWord(at, -1);
  SetB(eq::PanelFlags, 0xFF);
  Regs[D0] = uint32_t(-1);
  Run(zt3_sym::ShipControlSlot8);
  EXPECT_EQ(B(eq::PanelFlags), 0xF7u);
  EXPECT_EQ(W(clickZoneList + 8), 0xF1u);
  EXPECT_EQ(W(clickZoneList + 18), 0xF3u);
  EXPECT_EQ(W(clickZoneList + 20), 0xFFFFu);
}

TEST_F(Frame, TheModuleTextsAreTheSourcesTexts) {
  auto text = [&](int id) {
    Regs[D0] = uint32_t(id);
    Regs[A0] = G + eq::textDrawBuffer;
    SetModule(12, zt3_sym::ModuleHeader12.addr, 0);
    Run(zt3_sym::GetTextById);
    std::string s;
    for (uint32_t a = G + eq::textDrawBuffer; MemReadByte(a); a++) s += char(MemReadByte(a));
    return s;
  };
  EXPECT_EQ(text(0x8600), "Front");
  EXPECT_EQ(text(0x8601), "Rear");
  EXPECT_EQ(text(eq::txtAutopilotArrived), "Autopilot off: journey complete");
  EXPECT_EQ(eq::txtAutopilotArrived, 0x8637);
  EXPECT_EQ(eq::txtPortWrongBerth, 0x98A7);
  EXPECT_EQ(eq::txtPortLastWarning, 0x98A8);
  EXPECT_EQ(eq::txtNoTargetForMount, 0x98AA);
  EXPECT_EQ(eq::txtGearDownAtSpeed, 0x98B7);
  EXPECT_EQ(eq::txtFuelScooped, 0x98EF);
  EXPECT_EQ(eq::txtPaymentsOutstanding, 0x9921);
  EXPECT_EQ(text(eq::txtNoTargetForMount), "No target selected");
  Regs[D1] = 7;
  EXPECT_EQ(text(eq::txtFuelScooped), "Fuel scooped: 7 units held");
}

}  // namespace
}  // namespace ship
