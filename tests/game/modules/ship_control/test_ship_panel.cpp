// The status icon row, the equipment panel and the deploy key: the bitmaps, zones, texts and
// module calls they make, recorded at the services.
#include <gtest/gtest.h>

#include <set>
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
  static uint32_t At(int x, int y = 188) {  // the last bitmap drawn at (x, 188) on the icon row
    uint32_t b = 0;
    for (const Request& r : OfService(kBlit))
      if (int16_t(r.d[0]) == x && int16_t(r.d[1]) == y) b = r.a[0];
    return b;
  }
  static uint32_t OnStrip(int x) { return At(x); }  // in the strip's well at x, beside the row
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
  EXPECT_EQ(squares[0].d[2] & 0xFFFF, 5u);
  const uint32_t pos = zt3_sym::MountPositionTable.addr;
  EXPECT_EQ(int16_t(squares[1].d[0]), int16_t(AbsW(pos)));
  ASSERT_EQ(OfService(kZones).size(), 1u);
  EXPECT_EQ(OfService(kZones)[0].a[0], zt3_sym::EquipmentPanelZones.addr);
  // Mount 5 odd, kind 4; mount 0 even, kind 2.
  const uint32_t table = zt3_sym::EquipmentIconTable.addr;
  EXPECT_TRUE(Blitted(table + int16_t(AbsW(table + 4 * 4 + 2)), int16_t(AbsW(pos + 20)) - 8, int16_t(AbsW(pos + 22)) - 5));
  EXPECT_TRUE(Blitted(table + int16_t(AbsW(table + 2 * 4)), int16_t(AbsW(pos)) - 8, int16_t(AbsW(pos + 2)) - 5));
  EXPECT_TRUE(Blitted(zt3_sym::PanelStrip.addr, 80, 188));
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
      {1u << 3, 0, 0, 0, 112, zt3_sym::DeviceShieldA.addr},
      {(1u << 3) | (1u << 7), 0, 0, 0, 112, zt3_sym::DeviceShieldB.addr},
      {1u << 6, 0, 0, 0, 160, zt3_sym::DeviceAnalyser.addr},
      {1u << 11, 0, 0, 0, 96, zt3_sym::DeviceCapsule.addr},
      {1u << 10, 0, 0, 0, 192, zt3_sym::DeviceScoop.addr},
      {1u << 8, 0, 0, 0, 80, zt3_sym::DeviceTracer.addr},
      {1u << 18, 0, 0, 0, 176, zt3_sym::DeviceScanner.addr},
      {1u << 18, 2, 104, 0, 176, zt3_sym::DeviceUnitReady.addr},
      {1u << 18, 2, 96, 0, 176, zt3_sym::DeviceScanner.addr},
      {1u << 18, 2, 104, 0x10, 176, zt3_sym::DeviceUnitNear.addr},
  };
  for (const Case& c : cases) {
    MemWriteLong(ship + stateBits, c.bits);
    SetW(eq::UndeployedUnits, uint32_t(c.units));
    SetB(eq::ShipStateByte, uint32_t(c.state));
    SetB(eq::ShipAlertBits, uint32_t(c.alert));
    RunIt(zt3_sym::ShowEquipmentPanel);
    EXPECT_EQ(OnStrip(c.x), c.icon) << std::hex << c.bits;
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

// The outside camera's pad, with the real zone list: up (drawn, its six zones once) in the
// outside view while the equipment panel is closed; taken away (zones removed, its place
// cleared) when the view changes, under the panel while it is open, and when another module
// takes the focus, before that module adds its zones: a click on the pad's place then gives
// the console's own button there, never the camera's code that the docked pages read as
// their scroll.
class CameraPad : public Panel {
 protected:
  void SetUp() override {
    Panel::SetUp();
    for (int k : {kZones, kSquareZone, kRemoveZone}) standInServices.erase(k);
    CallEntry(27);  // the default zones, as the module's activation leaves them
    SetB(eq::ViewDirection, 4);
  }
  static std::multiset<int> Codes() {
    std::multiset<int> out;
    for (uint32_t a = G + clickZoneList; int16_t(MemReadWord(a)) >= 0; a += 10) out.insert(MemReadWord(a + 8));
    return out;
  }
  static int CameraCodes() {
    int n = 0;
    for (int c : Codes()) n += (c >= 0xE0 && c <= 0xE3) || c == '+' || c == '-';
    return n;
  }
  int ClickAt(int x, int y) {
    SetB(pendingKey, 0);
    Regs[D0] = uint32_t(x), Regs[D1] = uint32_t(y);
    Call(zt3_sym::HitTestClickZones.addr);
    return int(B(pendingKey));
  }
};

TEST_F(CameraPad, UpOnlyInTheOutsideViewWithThePanelClosed) {
  const uint32_t pad = zt3_sym::CameraPad.addr, clear = zt3_sym::CameraPadClear.addr;
  const size_t defaults = Codes().size();
  struct Step {
    const char* what;
    int view;
    const zt3_sym::Sym* run;
    int camera;        // camera codes on the list after the step
    uint32_t drawn;    // the picture drawn at (16, 188), 0 for none
  } steps[] = {
      {"the outside view", 4, &zt3_sym::DrawShipStatusIcons, 6, pad},
      {"redrawn: no second set", 4, &zt3_sym::DrawShipStatusIcons, 6, pad},
      {"the panel opened", 4, &zt3_sym::ShowEquipmentPanel, 0, 0},
      {"the row redrawn under the panel", 4, &zt3_sym::DrawShipStatusIcons, 0, 0},
      {"the panel closed", 4, &zt3_sym::HideEquipmentPanel, 6, pad},
      {"the forward view", 0, &zt3_sym::DrawShipStatusIcons, 0, clear},
      {"again: nothing to take away", 0, &zt3_sym::DrawShipStatusIcons, 0, 0},
      {"the rear view, the panel closed", 1, &zt3_sym::HideEquipmentPanel, 0, 0},
      {"the outside view again", 4, &zt3_sym::DrawShipStatusIcons, 6, pad},
      {"the ship lost: the pad goes", 4, &zt3_sym::DrawShipStatusIcons, 0, clear},
      {"back in flight", 4, &zt3_sym::DrawShipStatusIcons, 6, pad},
  };
  for (const Step& st : steps) {
    SetB(eq::ViewDirection, uint32_t(st.view));
    SetB(eq::ShipStateByte, std::string(st.what).find("lost") != std::string::npos ? 88 : 0);
    RunIt(*st.run);
    EXPECT_EQ(CameraCodes(), st.camera) << st.what;
    EXPECT_EQ(At(16), st.drawn) << st.what;
  }
  // Up, each code once, every default zone kept; each zone on the pad's picture.
  const std::multiset<int> codes = Codes();
  EXPECT_EQ(codes.size(), defaults + 6);
  for (int c : {0xE0, 0xE1, 0xE2, 0xE3, int('+'), int('-')}) EXPECT_EQ(codes.count(c), 1u) << std::hex << c;
  const int w = int(AbsW(pad)) * 16, h = int(AbsW(pad + 2));
  std::set<int> clicked;
  for (int x = 16; x < 16 + w; x++) clicked.insert(ClickAt(x, 188 + h / 2));
  EXPECT_EQ(clicked, (std::set<int>{0xE0, 0xE1, 0xE2, 0xE3, '+', '-'})) << "the pad's width holds the six";
  EXPECT_EQ(ClickAt(8, 194), 0xF1) << "the view icon's button beside it";
  EXPECT_EQ(ClickAt(16 + w, 194), 0xF5) << "the panel's key past it";
}

TEST_F(CameraPad, GoneBeforeAnotherModulesZones) {
  RunIt(zt3_sym::DrawShipStatusIcons);
  ASSERT_EQ(CameraCodes(), 6);
  EXPECT_EQ(ClickAt(20, 194), 0xE0);
  // Another module takes the focus (the docked menu): the pad's zones go, its picture too.
  Regs[D0] = 0;
  RunIt(zt3_sym::ShipControlSlot8);
  EXPECT_EQ(CameraCodes(), 0);
  EXPECT_EQ(At(16), zt3_sym::CameraPadClear.addr);
  EXPECT_EQ(ClickAt(20, 194), 0xF2) << "the console's button under the pad's place";
  // Out of view, the row's redraw puts nothing up.
  RunIt(zt3_sym::DrawShipStatusIcons);
  EXPECT_EQ(CameraCodes(), 0);
  // Another module takes the console: the zones go, its page is drawn over the place.
  SetW(ModuleTable + 24 + 6, 0xFFFF);
  RunIt(zt3_sym::DrawShipStatusIcons);
  ASSERT_EQ(CameraCodes(), 6);
  Regs[D0] = uint32_t(-1);
  RunIt(zt3_sym::ShipControlSlot8);
  EXPECT_EQ(CameraCodes(), 0);
  EXPECT_EQ(At(16), 0u);
}

}  // namespace
}  // namespace ship
