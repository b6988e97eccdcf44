// The ships for sale, one ship's page with its turning model, and the purchase: the trade-in
// value, the page's figures and registration, the frame's record and scale bar, and what a
// purchase leaves of the old ship.
#include <gtest/gtest.h>

#include <functional>

#include "menu_fixture.h"

namespace menu {
namespace {

using namespace zt3_sym;

constexpr int kWren = 32, kMidge = 20, kSkiff = 22;

class ShipPages : public MenuTest {
 protected:
  uint32_t player = 0, record = 0;
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> saved;  // stats words a test changed
  uint32_t ranges[7] = {11, 22, 33, 44, 55, 66, 77};
  std::function<void(Request&)> extra;
  void SetUp() override {
    MenuTest::SetUp();
    StubPending();
    SetModule(3, ModuleHeader3.addr, MemReadLong(ModuleHeader3.addr));
    SetModule(9, ModuleHeader9.addr, MemReadLong(ModuleHeader9.addr));
    Probe(16, 7);
    Probe(17, 7);
    for (int32_t s : {eq::svcWaitCountdownZero, eq::svcRenderModelAtViewPosition, eq::svcAddOffsetToObjectPosition,
                      eq::svcTestObjectCollision})
      Stub(Svc(s));
    player = L(playerObject);
    MemWriteByte(player + driveClass, 2);
    MemWriteLong(player + eq::NameSeed, 5 * 18957);
    record = G + uint32_t(eq::portRecordList);
    SetW(eq::portRecordCount, 1);
    Offers({{kMidge, 7}, {kSkiff, 65535}, {kWren, 0}});
    onRequest = [this](Request& r) {
      if (r.Is(Request::Module, 7)) Regs[A1] = record;
      if (r.Is(Request::Module, 16))
        for (int i = 0; i < 7; i++) Regs[D1 + i] = ranges[i];
      if (extra) extra(r);
    };
    SetL(MoneyBalance, 0);
  }
  void TearDown() override {
    for (auto& [a, bytes] : saved)
      for (uint32_t i = 0; i < bytes.size(); i++) MemWriteByte(a + i, bytes[i]);
    MenuTest::TearDown();
  }
  void Offers(const std::vector<std::pair<int, int>>& list) {
    for (size_t i = 0; i < list.size(); i++) {
      MemWriteWord(record + 416 + 4 * uint32_t(i), uint32_t(list[i].first));
      MemWriteWord(record + 418 + 4 * uint32_t(i), uint32_t(list[i].second));
    }
    MemWriteWord(record + 472, uint32_t(list.size()));
  }
  // A word of a model's stats record changed for the test (restored after it).
  void StatWord(int model, int offset, uint32_t value) {
    const uint32_t a = StatsOf(model) + uint32_t(offset);
    saved.push_back({a, {uint8_t(MemReadByte(a)), uint8_t(MemReadByte(a + 1))}});
    MemWriteWord(a, value);
  }
  void Pick(int row, bool second) {
    Regs[D0] = uint32_t(row);
    Regs[D7] = (second ? 0x90u : 0x80u) + uint32_t(row);
    RunIt(SelectMenuItem);
  }
  static std::string Str(uint32_t a) {
    std::string s;
    for (; MemReadByte(a); a++) s += char(MemReadByte(a));
    return s;
  }
};

// The rows: the full price, the price after the trade-in (950 x the ship's value, the
// fitted drive's value in place of the standard one's; a value below 0 counts 0), the hold,
// the seed index and model, the type's name.
TEST_F(ShipPages, TheOffersAndTheTradeIn) {
  const uint32_t dv = DriveValueTable.addr;
  const auto Value = [&](int cls) { return int(AbsW(dv + 2 * uint32_t(cls))); };
  struct Case {
    const char* what;
    int drive, hull;
    int value;
  } cases[] = {
      {"the standard drive", 2, 42, 42},
      {"a better drive", 9, 42, 42 + Value(9) - Value(2)},
      {"the drive lost", 0, 42, 42 - Value(2)},
      {"a drive class above 14 counts nothing", 20, 42, 42 - Value(2)},
      {"a standard drive worth more than the hull, lost", 0, 0, 0},
  };
  ASSERT_GT(Value(2), 0);
  for (const Case& c : cases) {
    MemWriteByte(player + driveClass, c.drive);
    StatWord(kWren, 10, uint32_t(c.hull));
    RunIt(OpenShipOffersPage);
    ASSERT_EQ(Count(), 3) << c.what;
    const int midge = int(AbsW(StatsOf(kMidge) + 10));
    EXPECT_EQ(ItemL(0, 4), uint32_t(midge * 1000)) << c.what;
    EXPECT_EQ(int32_t(ItemL(0, 8)), midge * 1000 - 950 * c.value) << c.what;
    EXPECT_EQ(ItemL(0, 12), AbsW(StatsOf(kMidge) + 8)) << c.what;
    EXPECT_EQ(ItemL(0, 16), (7u << 16) | kMidge) << c.what;
    EXPECT_EQ(ItemL(0, 20) & 0xFFFF, AbsW(StatsOf(kMidge) + 14)) << c.what;
    EXPECT_EQ(ItemL(1, 16), (65535u << 16) | kSkiff);
    EXPECT_EQ(W(eq::menuPageId), 10u);
    EXPECT_EQ(L(eq::menuPortRecord), record);
  }
  // No offers: the window says so, and the page is empty.
  Offers({});
  RunIt(RefreshShipOffersPage);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Shown(), 0x98D6u);
  EXPECT_EQ(W(eq::menuPageId), 10u);
}

// The ship's page: its one row as the list's, the registration from seed index x 18957
// (unsigned), the figures (the thrusts / 54 when the quotient fits a word), the seven jump
// values, the drive's rating; a refresh draws the same page.
TEST_F(ShipPages, TheShipsPage) {
  StatWord(kMidge, 0, 540);
  StatWord(kMidge, 2, uint32_t(-270) & 0xFFFF);
  RunIt(OpenShipOffersPage);
  const std::vector<uint32_t> row = {ItemL(0), ItemL(0, 4), ItemL(0, 8), ItemL(0, 12), ItemL(0, 16), ItemL(0, 20)};
  Pick(0, true);
  ASSERT_EQ(Count(), 1);
  for (int i = 0; i < 6; i++) EXPECT_EQ(ItemL(0, 4 * i), row[size_t(i)]) << "long " << i;
  EXPECT_EQ(W(eq::menuPageId), 12u);
  EXPECT_EQ(L(eq::shipPageNameSeed), 7u * 18957);
  EXPECT_EQ(W(eq::shipPageStatWord), AbsW(StatsOf(kMidge) + 16));
  EXPECT_EQ(W(eq::panelModelNumber), uint32_t(kMidge));
  EXPECT_EQ(W(eq::shipPageDriveWord), AbsW(StatsOf(kMidge) + 20));
  const std::string name = Str(G + uint32_t(eq::shipPageName));
  ASSERT_EQ(name.size(), 6u) << name;
  EXPECT_EQ(name[2], '-');
  auto Figures = [](uint32_t id) {
    for (const Drawn& d : Drawns())
      if (d.id == id) return d;
    ADD_FAILURE() << "text " << std::hex << id << " not drawn";
    return Drawn{};
  };
  const Drawn drive = Figures(AbsW(ShipPageTextRecords.addr + 10));
  EXPECT_EQ(drive.d1, 10u);
  EXPECT_EQ(drive.d2, 5u);
  EXPECT_EQ(drive.d3, 77u);
  EXPECT_EQ(drive.a2, AbsW(ShipPageDriveTable.addr + 2 * 2)) << "the Midge's class 2";
  EXPECT_EQ(drive.a3, G + uint32_t(eq::shipPageName));
  const Drawn hull = Figures(AbsW(ShipPageTextRecords.addr));
  EXPECT_EQ(hull.d1, AbsW(StatsOf(kMidge) + 6));
  EXPECT_EQ(hull.d3, AbsW(StatsOf(kMidge) + 4) & 15);
  EXPECT_EQ(hull.a2, AbsW(StatsOf(kMidge) + 18));
  const Drawn jumps = Figures(AbsW(ShipPageTextRecords.addr + 20)), more = Figures(AbsW(ShipPageTextRecords.addr + 30));
  EXPECT_EQ((std::vector<uint32_t>{jumps.d1, jumps.d2, jumps.d3, more.d1, more.d2, more.d3}),
            (std::vector<uint32_t>{11, 22, 33, 44, 55, 66}));
  ASSERT_EQ(OfModule(16).size(), 1u);
  EXPECT_EQ(OfModule(16)[0].d[0] & 0xFFFF, 3u);
  EXPECT_EQ(OfModule(16)[0].d[1] & 0xFFFF, uint32_t(kMidge));
  // A refresh draws the same texts with the same values.
  std::vector<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>> first;
  for (const Drawn& d : Drawns()) first.push_back({d.id, d.d1, d.d2, d.d3, d.a2});
  RunIt(RefreshShipModelPage);
  std::vector<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>> again;
  for (const Drawn& d : Drawns()) again.push_back({d.id, d.d1, d.d2, d.d3, d.a2});
  EXPECT_EQ(again, first);
  EXPECT_EQ(Str(G + uint32_t(eq::shipPageName)), name);
  // A thrust whose quotient does not fit a word is shown undivided.
  StatWord(kMidge, 0, uint32_t(-5) & 0xFFFF);
  RunIt(RefreshShipModelPage);
  EXPECT_EQ(Figures(AbsW(ShipPageTextRecords.addr + 10)).d1, uint32_t(-5));
  // Seed indices 0 and 65,535.
  for (auto [index, seed] : {std::pair<uint32_t, uint32_t>{0, 0}, {65535, 1242346995u}}) {
    MemWriteLong(G + uint32_t(eq::menuItemList) + 16, (index << 16) | kMidge);
    RunIt(RefreshShipModelPage);
    EXPECT_EQ(L(eq::shipPageNameSeed), seed);
  }
}

// The frame: the angles turned by the real ticks (994: 124 and 62), the record the renderer
// gets (the view position by the size, the seed, every system bit, the mounts, the model,
// the name, the day's phase), and the scale bar of 4500 / size.
TEST_F(ShipPages, TheTurningModel) {
  struct Seen {
    uint32_t pos[3], seed, bits, weapons, mounts, model, phase;
    std::string name;
  } seen{};
  int renders = 0;
  extra = [&](Request& r) {
    if (r.Is(Request::Service, Svc(eq::svcRenderModelAtViewPosition))) {
      const uint32_t rec = r.a[6];
      renders++;
      for (int i = 0; i < 3; i++) seen.pos[i] = AbsL(rec + 20 + 4 * uint32_t(i));
      seen = {{seen.pos[0], seen.pos[1], seen.pos[2]}, AbsL(rec + 118), AbsL(rec + 158), AbsL(rec + 168),
              AbsL(rec + 172), AbsW(rec + 90), AbsW(rec + 114), Str(rec + 246)};
    }
  };
  RunIt(OpenShipOffersPage);
  Pick(0, true);
  const int16_t size = int16_t(AbsW(StatsOf(kMidge) + 12));
  SetL(eq::gameClock, 0x12345678);
  SetW(eq::panelModelAngles, 100);
  SetW(eq::panelModelAngles + 2, 200);
  RunBalanced(DrawPanelModelFrame, "the frame");
  EXPECT_EQ(W(eq::panelModelAngles), 224u);
  EXPECT_EQ(W(eq::panelModelAngles + 2), 262u);
  ASSERT_EQ(renders, 1);
  EXPECT_EQ(int32_t(seen.pos[0]), -371 * size);
  EXPECT_EQ(int32_t(seen.pos[1]), 7 * size);
  EXPECT_EQ(int32_t(seen.pos[2]), 1000 * size);
  EXPECT_EQ(seen.seed, 7u * 18957);
  EXPECT_EQ(seen.bits, 0xFFFFFFFFu);
  EXPECT_EQ(seen.weapons, 0x88888888u);
  EXPECT_EQ(seen.mounts, 0x82828282u);
  EXPECT_EQ(seen.model, uint32_t(kMidge));
  EXPECT_EQ(seen.phase, (0x12345678u >> 10) & 0xFFFF);
  EXPECT_EQ(seen.name, Str(G + uint32_t(eq::shipPageName)));
  EXPECT_EQ(Calls(eq::svcWaitCountdownZero), 1);
  EXPECT_EQ(B(eq::viewFlags) & 1, 0u) << "the page around the picture stays";
  // The scale bar for sizes 1, 45, 46, 4500 and 4501: the marks L apart and the line of L;
  // a bar longer than the picture area (100 from x 10) is cut at its edge, for its lines are
  // drawn unclipped.
  const uint32_t mark = ScaleBarMark.addr, line = ScaleBarLine.addr;
  for (auto [s, len] : {std::pair<uint32_t, int>{1, 100}, {45, 100}, {46, 97}, {4500, 1}, {4501, 0}}) {
    StatWord(kMidge, 12, s);
    RunIt(RefreshShipModelPage);
    EXPECT_EQ(int(W(eq::scaleBarLength)), len) << s;
    RunIt(DrawModelScaleBar);
    const auto lines = OfService(Svc(eq::svcDrawUnclippedLine));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(int16_t(lines[0].d[0]), int16_t(AbsW(mark)));
    EXPECT_EQ(int16_t(lines[1].d[0]), int16_t(AbsW(mark) + len)) << s;
    EXPECT_EQ(int16_t(lines[1].d[2]), int16_t(AbsW(mark + 4) + len)) << s;
    EXPECT_EQ(int16_t(lines[2].d[0]), int16_t(AbsW(line))) << s;
    EXPECT_EQ(int16_t(lines[2].d[2]), int16_t(AbsW(line + 4) + len)) << s;
    EXPECT_LE(int(AbsW(mark)) + len, 119) << "inside the picture area";
  }
}

// The purchase refused while berths are taken or the money is short (money exact), paid
// when it is equal; a negative price pays the player.
TEST_F(ShipPages, ThePurchaseAndItsPrice) {
  RunIt(OpenShipOffersPage);
  struct Case {
    const char* what;
    int32_t price;  // value2, tens
    uint32_t money, used;
    uint32_t window, after;
  } cases[] = {
      {"berths taken", 100, 5000, 1, 0x98D8, 5000},
      {"one short", 100, 999, 0, 0x9939, 999},
      {"the money equal", 100, 1000, 0, 0x98D7, 0},
      {"a negative price", -150, 0, 0, 0x98D7, 1500},
  };
  for (const Case& c : cases) {
    RunIt(OpenShipOffersPage);
    MemWriteLong(G + uint32_t(eq::menuItemList) + 8, uint32_t(c.price));
    SetL(MoneyBalance, c.money);
    SetW(eq::ExtraCapacityUsed, c.used);
    SetW(eq::menuWindowRequest + 2, 0);
    Pick(0, false);
    EXPECT_EQ(Shown(), c.window) << c.what;
    EXPECT_EQ(L(MoneyBalance), c.after) << c.what;
    EXPECT_EQ(RecW(player, modelNumber), c.window == 0x98D7 ? uint32_t(kMidge) : uint32_t(kWren)) << c.what;
    if (c.window == 0x9939) {
      EXPECT_EQ(L(eq::menuWindowRequest + 12), 1000u) << "d3 the price";
    }
    if (c.window == 0x98D7) {
      MemWriteWord(player + modelNumber, kWren);
      MemWriteLong(player + eq::NameSeed, 5 * 18957);
      Offers({{kMidge, 7}, {kSkiff, 65535}, {kWren, 0}});
    }
  }
}

// After a purchase: the old ship in the list where the bought one stood (its registration
// comes back from it), the service state new, the equipment, hold and units gone, a unit of
// fuel, the new model and name, the hold less a fitted drive's space once, the crew limit.
TEST_F(ShipPages, WhatAPurchaseLeaves) {
  SetW(HoldUsed, 12);
  SetW(eq::HeldItemCounts + 2 * 19, 12);
  MemWriteLong(player + stateBits, 0x1234);
  MemWriteLong(player + damagedSystemBits, 0x10);
  MemWriteLong(player + eq::weaponMounts, 0x82820000);
  MemWriteLong(player + mountEffectBytes, 0xA1000000);
  MemWriteWord(player + shieldCapacity, 128);
  SetL(eq::gameClockDay, 1200000);
  RunIt(OpenShipOffersPage);
  const uint32_t price = ItemL(1, 8) * 10;
  SetL(MoneyBalance, price + 5);
  Pick(1, false);  // the Skiff: a standard drive of class 1
  EXPECT_EQ(L(MoneyBalance), 5u);
  EXPECT_EQ(RecW(player, modelNumber), uint32_t(kSkiff));
  EXPECT_EQ(AbsW(record + 420), uint32_t(kWren)) << "the old ship in the Skiff's place";
  EXPECT_EQ(AbsW(record + 422), 5u);
  EXPECT_EQ(AbsW(record + 416), uint32_t(kMidge)) << "the others stay";
  EXPECT_EQ(RecL(player, eq::NameSeed), 65535u * 18957);
  EXPECT_EQ(Str(player + objectName), Str(G + uint32_t(eq::shipPageName)));
  EXPECT_EQ(RecL(player, stateBits), 0u);
  EXPECT_EQ(RecL(player, damagedSystemBits), 0u);
  EXPECT_EQ(RecL(player, mountEffectBytes), 0u);
  EXPECT_EQ(RecL(player, eq::weaponMounts), 0u);
  EXPECT_EQ(RecW(player, shieldCapacity), 0u);
  EXPECT_EQ(RecL(player, fuelLevel), 0x20000000u);
  EXPECT_EQ(W(eq::systemServiceLevel), 500u);
  EXPECT_EQ(W(eq::driveServiceLevel), 500u);
  EXPECT_EQ(L(eq::equipmentServiceDay), 1200000u);
  EXPECT_EQ(L(eq::driveServiceDay), 1200000u);
  EXPECT_EQ(W(HoldUsed), 0u);
  EXPECT_EQ(W(eq::HeldItemCounts + 2 * 19), 0u);
  EXPECT_EQ(RecB(player, driveClass), 1u);
  EXPECT_EQ(W(HoldCapacity), AbsW(StatsOf(kSkiff) + 8) - AbsW(DriveSpaceTable.addr + 2));
  for (int i = 0; i < 6; i++) EXPECT_EQ(W(eq::ShipStatWords + 2 * i), RecW(player, modelStatWords + 2 * i));
  ASSERT_EQ(OfModule(17).size(), 1u);
  EXPECT_EQ(OfModule(17)[0].d[0] & 0xFFFF, 4u) << "the undeployed units removed";
  EXPECT_EQ(B(eq::menuShipChanged), 0xFFu);
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(OfService(Svc(eq::svcAddOffsetToObjectPosition)).empty()) << "not a bit-6 port";
  // Shown again, the old ship's entry gives the old registration.
  RunIt(OpenShipOffersPage);
  Pick(1, true);
  EXPECT_EQ(L(eq::shipPageNameSeed), 5u * 18957);
}

// A built-in drive is fitted by the object's set-up with its space taken once; the crew
// limit is the berths less one, at most 13; at a port that sets ships down the new ship is
// put on its pad again.
TEST_F(ShipPages, DriveCrewAndPad) {
  struct Case {
    uint32_t crew, limit;
  } cases[] = {{2, 1}, {14, 13}, {3000, 13}};
  for (const Case& c : cases) {
    MemWriteWord(player + modelNumber, kWren);
    MemWriteByte(port + objectFlags, 0x50);
    StatWord(kMidge, 16, c.crew);
    Offers({{kMidge, 7}});
    RunIt(OpenShipOffersPage);
    SetL(MoneyBalance, 0);
    MemWriteLong(G + uint32_t(eq::menuItemList) + 8, 0);
    Pick(0, false);
    EXPECT_EQ(W(eq::PaymentsDue), c.limit) << c.crew;
    EXPECT_EQ(RecB(player, driveClass), 2u);
    EXPECT_EQ(W(HoldCapacity), AbsW(StatsOf(kMidge) + 8) - AbsW(DriveSpaceTable.addr + 4)) << "taken once";
    const auto moved = OfService(Svc(eq::svcAddOffsetToObjectPosition));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].d[0], uint32_t(-int32_t(int16_t(RecW(player, 2)))));
    EXPECT_EQ(moved[0].d[1], uint32_t(-int32_t(int16_t(RecW(player, 8)))));
    EXPECT_EQ(moved[0].d[2], uint32_t(-int32_t(int16_t(RecW(player, 14)))));
    EXPECT_EQ(moved[0].a[1], player);
    EXPECT_EQ(OfService(Svc(eq::svcTestObjectCollision)).size(), 1u);
  }
}

}  // namespace
}  // namespace menu
