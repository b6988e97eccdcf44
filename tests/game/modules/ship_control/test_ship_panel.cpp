// The status icon row, the equipment panel and the deploy key: the bitmaps, zones, texts and
// module calls they make, recorded at the services.
#include <gtest/gtest.h>

#include <string>

#include "ship_fixture.h"

namespace ship {
namespace {

constexpr int kBlit = 22, kZones = 24, kSquareZone = 25, kRemoveZone = 28, kCaption = 33;

class Panel : public ShipTest {
 protected:
  uint32_t ship = 0;
  int16_t jumpAnswer = 0;
  void SetUp() override {
    ShipTest::SetUp();
    ship = MakeShip();
    for (int k : {kBlit, kZones, kSquareZone, kRemoveZone, kCaption, kSound}) Stub(k);
    for (int n : {4, 12, 16, 17}) Probe(n, 7);
    onRequest = [this](Request& r) {
      if (r.Is(Request::Module, 16, 7)) Regs[D0] = uint32_t(uint16_t(jumpAnswer));
    };
    SetW(ModuleTable + 24 + 6, 0xFFFF);
    SetB(eq::PanelFlags, 0);
  }
  void RunIt(const zt3_sym::Sym& s) {
    requests.clear();
    Run(s);
  }
  static bool Blitted(uint32_t bitmap, int x, int y) {
    for (const Request& r : OfService(kBlit))
      if (r.a[0] == bitmap && int16_t(r.d[0]) == x && int16_t(r.d[1]) == y) return true;
    return false;
  }
  static uint32_t At(int x) {  // the last bitmap drawn at (x, 188)
    uint32_t b = 0;
    for (const Request& r : OfService(kBlit))
      if (int16_t(r.d[0]) == x && int16_t(r.d[1]) == 188) b = r.a[0];
    return b;
  }
};

TEST_F(Panel, StateIconByStateAndFlags) {
  struct Case {
    int state, flags, target, bit5, resting;
    uint32_t icon;
  } cases[] = {
      {0, 0, 0, 0, 0, zt3_sym::IconThrustSet.addr},
      {4, 0, 0, 0, 0, 0},
      {72, 0, 0, 0, 0, 0},
      {76, 0, 0, 0, 0, zt3_sym::IconThrustSet.addr},
      {0, 1, 0, 1, 0, 0},
      {0, 1, 5, 0, 0, 0},
      {0, 1, 5, 1, 0, zt3_sym::IconManualLocked.addr},
      {80, 1, 0, 0, 0, zt3_sym::IconDocking.addr},
      {88, 0, 0, 0, 0, zt3_sym::IconDocking.addr},
      {92, 0, 0, 0, 0, zt3_sym::IconDocked.addr},
      {104, 0, 0, 0, 1, zt3_sym::IconResting.addr},
      {112, 0, 0, 0, 0, zt3_sym::IconDocked.addr},
  };
  for (const Case& c : cases) {
    SetB(eq::ShipStateByte, uint32_t(c.state));
    SetB(eq::PanelFlags, uint32_t(c.flags));
    SetB(eq::TargetSlot, uint32_t(c.target));
    MemWriteLong(ship + stateBits, c.bit5 ? 1u << 5 : 0);
    SetB(eq::RestingEntryFlag, uint32_t(c.resting));
    RunIt(zt3_sym::DrawShipStatusIcons);
    const uint32_t want = c.icon ? c.icon : zt3_sym::IconRowBackground.addr;
    EXPECT_EQ(At(256), want) << "state " << c.state << " flags " << c.flags;
  }
}

TEST_F(Panel, RowFlagsViewsAndTheJumpIcon) {
  SetB(eq::PanelFlags, 0x06);
  const uint32_t views[] = {zt3_sym::IconViewFront.addr, zt3_sym::IconViewRear.addr, zt3_sym::IconViewAimed.addr,
                            zt3_sym::IconViewAimed.addr, zt3_sym::IconViewOutside.addr};
  for (int v = 0; v <= 4; v++) {
    SetB(eq::ViewDirection, uint32_t(v));
    RunIt(zt3_sym::DrawShipStatusIcons);
    EXPECT_EQ(At(0), views[v]) << v;
    const auto page = OfModule(4);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].d[0] & 0xFFFF, 4u);
    EXPECT_EQ(page[0].d[2] & 0xFFFF, uint32_t(eq::txtViewForward + v));
    EXPECT_EQ(At(304), zt3_sym::IconNames.addr);
    EXPECT_EQ(At(288), zt3_sym::IconGearUp.addr);
  }
  // The jump icon needs all four.
  struct Case {
    int set, state, far;
    int16_t answer;
    bool shown;
  } cases[] = {{1, 0, 1, 0, true}, {0, 0, 1, 0, false}, {1, 16, 1, 0, false},
               {1, 12, 1, 0, true}, {1, 0, 0, 0, false}, {1, 0, 1, -1, false}};
  SetL(eq::JumpDistance, 4321);
  for (const Case& c : cases) {
    SetB(eq::JumpDestinationSet, uint32_t(c.set));
    SetB(eq::ShipStateByte, uint32_t(c.state));
    SetB(eq::ShipAlertBits, c.far ? 0x40 : 0);
    jumpAnswer = c.answer;
    RunIt(zt3_sym::DrawShipStatusIcons);
    EXPECT_EQ(At(272) == zt3_sym::IconJumpReady.addr, c.shown) << c.set << c.state << c.far << c.answer;
    const auto asked = OfModule(16);
    if (!asked.empty()) {
      EXPECT_EQ(asked[0].d[0] & 0xFFFF, 1u);
      EXPECT_EQ(asked[0].d[1], 4321u);
      EXPECT_EQ(asked[0].a[0], ship);
    }
  }
  // Inactive: nothing, not even the console.
  SetB(ModuleTable + 24 + 6, 0x7F);
  RunIt(zt3_sym::DrawShipStatusIcons);
  EXPECT_TRUE(requests.empty());
}

TEST_F(Panel, ZonesOnOpeningOnlyAndRemovedOnHiding) {
  MemWriteByte(ship + 172 + 0, 2);
  MemWriteByte(ship + 172 + 5, 4);
  RunIt(zt3_sym::ShowEquipmentPanel);
  EXPECT_EQ(Regs[D0], 0xFFFFFFFFu);
  const auto squares = OfService(kSquareZone);
  ASSERT_EQ(squares.size(), 2u);
  EXPECT_EQ(squares[0].d[3] & 0xFFFF, 16u + 5);
  EXPECT_EQ(squares[1].d[3] & 0xFFFF, 16u + 0);
  EXPECT_EQ(squares[0].d[2] & 0xFFFF, 7u);
  const uint32_t pos = zt3_sym::MountPositionTable.addr;
  EXPECT_EQ(int16_t(squares[1].d[0]), int16_t(AbsW(pos)));
  ASSERT_EQ(OfService(kZones).size(), 1u);
  EXPECT_EQ(OfService(kZones)[0].a[0], zt3_sym::EquipmentPanelZones.addr);
  // Mount 5 odd, kind 4; mount 0 even, kind 2.
  const uint32_t table = zt3_sym::EquipmentIconTable.addr;
  EXPECT_TRUE(Blitted(table + int16_t(AbsW(table + 4 * 4 + 2)), int16_t(AbsW(pos + 20)) - 8, int16_t(AbsW(pos + 22)) - 7));
  EXPECT_TRUE(Blitted(table + int16_t(AbsW(table + 2 * 4)), int16_t(AbsW(pos)) - 8, int16_t(AbsW(pos + 2)) - 7));
  EXPECT_TRUE(Blitted(zt3_sym::PanelStrip.addr, 96, 186));
  EXPECT_EQ(B(eq::PanelFlags) & 8, 8u);
  // A refresh redraws, adds nothing.
  RunIt(zt3_sym::RefreshEquipmentPanel);
  EXPECT_FALSE(OfService(kBlit).empty());
  EXPECT_TRUE(OfService(kSquareZone).empty());
  EXPECT_TRUE(OfService(kZones).empty());
  // Hiding closes the page and removes the fifteen, last key first.
  RunIt(zt3_sym::HideEquipmentPanel);
  EXPECT_EQ(B(eq::PanelFlags) & 8, 0u);
  const auto page = OfModule(4);
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0].d[0] & 0xFFFF, 0u);
  EXPECT_EQ(page[0].d[1] & 0xFFFF, 24u);
  const auto removed = OfService(kRemoveZone);
  ASSERT_EQ(removed.size(), 15u);
  const std::string keys = "\x10\x11\x12\x13\x14\x15\x16\x17mexbr/d";
  for (size_t i = 0; i < 15; i++) EXPECT_EQ(removed[i].d[0] & 0xFF, uint32_t(uint8_t(keys[14 - i]))) << i;
  // Hidden, a refresh draws nothing.
  RunIt(zt3_sym::RefreshEquipmentPanel);
  EXPECT_TRUE(requests.empty());
}

TEST_F(Panel, CaptionAndTheKindsWithoutIcons) {
  struct Case {
    int selected, device;
    int caption;
    bool icon;
  } cases[] = {{0, 3, eq::txtMountNone, true},     {2, 3, eq::txtDeviceHeavyMissile, true},
               {2, 0, eq::txtMountNone, false},    {2, 6, eq::txtDeviceUnknown, false},
               {2, 7, eq::txtDeviceUnknown, false}, {2, 0x0D, eq::txtDeviceHeavyMissile + 2, true}};
  for (const Case& c : cases) {
    for (uint32_t m = 0; m < 8; m++) MemWriteByte(ship + 172 + m, 0);
    MemWriteByte(ship + 172 + 1, uint32_t(c.device));
    SetB(eq::SelectedMount, uint32_t(c.selected));
    SetB(eq::PanelFlags, 8);
    RunIt(zt3_sym::ShowEquipmentPanel);
    const auto caption = OfService(kCaption);
    ASSERT_EQ(caption.size(), 1u);
    EXPECT_EQ(caption[0].d[1] & 0xFFFF, uint32_t(c.caption)) << c.device;
    EXPECT_EQ(caption[0].d[0] & 0xFFFF, uint32_t(eq::txtMountCaption));
    // Only the strip, and the marker while a mount is chosen, besides the mount's icon.
    const size_t others = 1 + (B(eq::SelectedMount) ? 1 : 0);
    EXPECT_EQ(OfService(kBlit).size(), others + (c.icon ? 1 : 0)) << c.device;
    if (c.device == 0) EXPECT_EQ(B(eq::SelectedMount), 0u) << "an emptied mount's choice dropped";
  }
}

TEST_F(Panel, DeviceIcons) {
  struct Case {
    uint32_t bits;
    int units, state, alert;
    int x;
    uint32_t icon;
  } cases[] = {
      {1u << 3, 0, 0, 0, 128, zt3_sym::DeviceShieldA.addr},
      {(1u << 3) | (1u << 7), 0, 0, 0, 128, zt3_sym::DeviceShieldB.addr},
      {1u << 6, 0, 0, 0, 176, zt3_sym::DeviceAnalyser.addr},
      {1u << 11, 0, 0, 0, 112, zt3_sym::DeviceCapsule.addr},
      {1u << 10, 0, 0, 0, 208, zt3_sym::DeviceScoop.addr},
      {1u << 8, 0, 0, 0, 96, zt3_sym::DeviceTracer.addr},
      {1u << 18, 0, 0, 0, 192, zt3_sym::DeviceScanner.addr},
      {1u << 18, 2, 104, 0, 192, zt3_sym::DeviceUnitReady.addr},
      {1u << 18, 2, 96, 0, 192, zt3_sym::DeviceScanner.addr},
      {1u << 18, 2, 104, 0x10, 192, zt3_sym::DeviceUnitNear.addr},
  };
  for (const Case& c : cases) {
    MemWriteLong(ship + stateBits, c.bits);
    SetW(eq::UndeployedUnits, uint32_t(c.units));
    SetB(eq::ShipStateByte, uint32_t(c.state));
    SetB(eq::ShipAlertBits, uint32_t(c.alert));
    RunIt(zt3_sym::ShowEquipmentPanel);
    EXPECT_EQ(At(c.x), c.icon) << std::hex << c.bits;
  }
}

TEST_F(Panel, DeployKeyPathsAndTheScan) {
  auto press = [&] {
    Regs[A0] = ship;
    RunIt(zt3_sym::HandleDeployKey);
  };
  SetB(eq::ShipAlertBits, 0x10);
  press();
  ASSERT_EQ(OfModule(17).size(), 1u);
  EXPECT_EQ(OfModule(17)[0].d[0] & 0xFFFF, 1u) << "collect";
  SetB(eq::ShipAlertBits, 0);
  SetW(eq::UndeployedUnits, 1);
  SetB(eq::ShipStateByte, 104);
  press();
  ASSERT_EQ(OfModule(17).size(), 1u);
  EXPECT_EQ(OfModule(17)[0].d[0] & 0xFFFF, 0u) << "deploy";
  SetB(eq::ShipStateByte, 0);
  MemWriteLong(ship + stateBits, 0);
  press();
  EXPECT_TRUE(requests.empty()) << "no scanner";
  // The scan: contract kinds 3 and 4 at this place with a target object.
  MemWriteLong(ship + stateBits, 1u << 18);
  SetL(eq::CurrentPlaceId, 0x55);
  SetW(eq::ContractCount, 0);
  press();
  EXPECT_EQ(Sounds().size(), 1u);
  EXPECT_EQ(Sounds()[0].d[0] & 0xFFFF, 16u);
  ASSERT_EQ(OfModule(12).size(), 1u);
  EXPECT_EQ(OfModule(12)[0].d[0] & 0xFFFF, uint32_t(eq::txtScanDone));
  struct Contract {
    int kind;
    uint32_t place;
    int slot, size, seen;
    bool found;
    int seenAfter;
  } contracts[] = {{3, 0x55, 40, 13, 20, true, 13}, {0x14, 0x55, 41, 10, 5, true, 5}, {3, 0x55, 42, 14, 20, false, 20},
                   {5, 0x55, 43, 1, 20, false, 20},  {4, 0x56, 44, 1, 20, false, 20},   {4, 0x55, 0, 1, 20, false, 20},
                   {3, 0x55, 45, 2, 20, false, 20}};  // the seventh lies past the list
  const uint32_t list = eq::GVB + eq::ContractList;
  for (size_t i = 0; i < 7; i++) {
    const Contract& c = contracts[i];
    const uint32_t r = list + 42 * uint32_t(i);
    for (uint32_t b = 0; b < 42; b++) MemWriteByte(r + b, 0);
    MemWriteByte(r, uint32_t(c.kind));
    MemWriteLong(r + 2, c.place);
    MemWriteByte(r + 14, uint32_t(c.slot));
    MemWriteByte(r + 15, uint32_t(c.seen));
    if (c.slot) MemWriteByte(Object(c.slot, 0x4F) + drawSizeClass, c.size);
  }
  SetW(eq::ContractCount, 7);
  press();
  for (size_t i = 0; i < 7; i++) {
    const uint32_t r = list + 42 * uint32_t(i);
    EXPECT_EQ(MemReadByte(r + 1) & 0xFF, contracts[i].found ? 0xFFu : 0u) << i;
    EXPECT_EQ(MemReadByte(r + 15) & 0xFF, uint32_t(contracts[i].seenAfter)) << i;
  }
  EXPECT_EQ(Sounds().size(), 1u);
}

}  // namespace
}  // namespace ship
