// The equipment page: the factor and the records offered by the place's development, each
// kind bought and sold, every refusal changing nothing but menuShipChanged, the money and
// hold limits, and the position page with the registers kept across it.
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace menu {
namespace {

using namespace zt3_sym;

constexpr uint32_t kRecord = 12;

class EquipmentPage : public MenuTest {
 protected:
  uint32_t player = 0;
  void SetUp() override {
    MenuTest::SetUp();
    StubPending();
    Probe(17, 7);
    player = L(playerObject);
    SetW(eq::areaDevelopment, 255);
    SetL(MoneyBalance, 1000000);
    SetW(HoldCapacity, 500);
    SetW(HoldUsed, 0);
  }
  static uint32_t Rec(int k) { return EquipmentTable.addr + kRecord * uint32_t(k); }
  static int Kind(int k) { return int(int8_t(MemReadByte(Rec(k) + 8))); }
  static uint32_t Fit(int k) { return MemReadByte(Rec(k) + 10) & 0xFF; }
  static int Mass(int k) { return int16_t(AbsW(Rec(k) + 4)); }
  // The first record of a kind (offset 0, 2, ... 12), or with that fitParameter.
  static int FirstOf(int kind, int fit = -1) {
    for (int k = 0; k < 45; k++)
      if (Kind(k) == kind && (fit < 0 || int(Fit(k)) == fit)) return k;
    ADD_FAILURE() << "no record of kind " << kind;
    return 0;
  }
  // Record k picked on a page of every record: buy or sell.
  void Pick(int k, bool sell) {
    RunIt(OpenEquipmentPage);
    Regs[D0] = uint32_t(k);
    Regs[D7] = sell ? 0x90u : 0x80u;
    RunIt(SelectMenuItem);
  }
  // What a refusal must leave alone.
  struct Snapshot {
    std::vector<uint8_t> ship;
    uint32_t money, hold, extra;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take() const {
    Snapshot s;
    for (uint32_t i = 0; i < 286; i++) s.ship.push_back(MemReadByte(player + i));
    s.money = L(MoneyBalance);
    s.hold = W(HoldCapacity);
    s.extra = W(eq::ExtraCapacity);
    return s;
  }
};

// The factor steps down at 179, 204 and 238; the rows are the records whose offer level
// the development's low byte reaches, in table order, priced by the factor.
TEST_F(EquipmentPage, TheFactorAndTheOffers) {
  struct Case {
    uint32_t development, factor;
  } cases[] = {{178, 12}, {179, 11}, {203, 11}, {204, 10}, {237, 10}, {238, 9}, {0, 12}, {0x1FF, 9}};
  for (const Case& c : cases) {
    SetW(eq::areaDevelopment, c.development);
    RunIt(OpenEquipmentPage);
    EXPECT_EQ(W(eq::equipmentPriceFactor), c.factor) << c.development;
    std::vector<uint32_t> want;
    for (uint32_t k = 0; k < 45; k++)
      if ((MemReadByte(Rec(int(k)) + 11) & 0xFF) <= (c.development & 0xFF)) want.push_back(0x9873 + k);
    std::vector<uint32_t> got;
    for (int i = 0; i < Count(); i++) got.push_back(ItemL(i, 20) & 0xFFFF);
    EXPECT_EQ(got, want) << c.development;
    const int k = int(want.front() - 0x9873);
    EXPECT_EQ(ItemL(0, 4), AbsW(Rec(k)) * c.factor);
    EXPECT_EQ(ItemL(0, 8), AbsW(Rec(k) + 2) * c.factor);
    EXPECT_EQ(ItemL(0, 12), uint32_t(Mass(k)));
    EXPECT_EQ(ItemL(0, 20) >> 16, 0xFFFFu) << "the name's id sign-extended";
  }
  // A record at the development itself is offered, one above it is not.
  SetW(eq::areaDevelopment, 40);
  RunIt(OpenEquipmentPage);
  bool at = false, above = false;
  for (int i = 0; i < Count(); i++) {
    const uint32_t lvl = MemReadByte(Rec(int((ItemL(i, 20) & 0xFFFF) - 0x9873)) + 11);
    at |= lvl == 40;
    above |= lvl > 40;
  }
  EXPECT_TRUE(at);
  EXPECT_FALSE(above);
  EXPECT_EQ(W(eq::menuPageId), 8u);
  EXPECT_EQ(Shown(), 0x98D4u);
}

// Each of the seven kinds bought, then sold: what it changes, the money by ten times the
// row's prices, the hold by its mass.
TEST_F(EquipmentPage, EachKindBoughtAndSold) {
  SetW(eq::areaDevelopment, 255);  // factor 9
  MemWriteByte(player + driveClass, 0);
  MemWriteByte(player + modelStatByte, 1);
  MemWriteLong(player + mountEffectBytes, 0);
  for (uint32_t i = 0; i < 8; i++) MemWriteByte(player + eq::weaponMounts + i, 0);
  MemWriteLong(player + stateBits, 0);
  MemWriteWord(player + shieldCapacity, 0);
  SetW(eq::ExtraCapacity, 0);
  SetW(eq::DeployedUnitCount, 0);
  onRequest = [](Request& r) {
    if (r.Is(Request::Module, 17)) Regs[D0] = (r.d[0] & 0xFFFF) == 3 ? 0xFFFFFFFFu : 0u;
  };
  struct Case {
    const char* what;
    int kind, fit;
    std::function<uint32_t()> field;
    uint32_t bought, sold;
  } cases[] = {
      {"a system bit", 0, 2, [this] { return RecL(player, stateBits); }, 4, 0},
      {"a passenger cabin", 2, -1, [] { return W(eq::ExtraCapacity); }, 1, 0},
      {"a weapon", 4, 0x88, [this] { return RecB(player, mountEffectBytes); }, 0x88, 0},
      {"a drive", 6, 3, [this] { return RecB(player, driveClass); }, 3, 0},
      {"a shield step", 8, -1, [this] { return RecW(player, shieldCapacity); }, 64, 0},
      {"a missile", 10, 0x81, [this] { return RecB(player, eq::weaponMounts + 1); }, 0x81, 0},
  };
  for (const Case& c : cases) {
    const int k = FirstOf(c.kind, c.fit);
    const uint32_t buy = AbsW(Rec(k)) * 90, sell = AbsW(Rec(k) + 2) * 90;
    Pick(k, false);
    EXPECT_EQ(c.field(), c.bought) << c.what;
    EXPECT_EQ(L(MoneyBalance), 1000000 - buy) << c.what;
    EXPECT_EQ(W(HoldCapacity), uint32_t(500 - Mass(k))) << c.what;
    EXPECT_EQ(Shown(), 0x98E9u) << c.what;
    EXPECT_EQ(W(eq::menuPageId), 8u) << c.what;
    Pick(k, true);
    EXPECT_EQ(c.field(), c.sold) << c.what;
    EXPECT_EQ(L(MoneyBalance), 1000000 - buy + sell) << c.what;
    EXPECT_EQ(W(HoldCapacity), 500u) << c.what;
    EXPECT_EQ(Shown(), 0x98EAu) << c.what;
    SetL(MoneyBalance, 1000000);
  }
  // A deployable unit: module 17's function 2 adds it, 3 takes it back (d0 negative: one was).
  const int unit = FirstOf(12);
  Pick(unit, false);
  ASSERT_EQ(OfModule(17).size(), 1u);
  EXPECT_EQ(OfModule(17)[0].d[0] & 0xFFFF, 2u);
  Pick(unit, true);
  ASSERT_EQ(OfModule(17).size(), 1u);
  EXPECT_EQ(OfModule(17)[0].d[0] & 0xFFFF, 3u);
  EXPECT_EQ(Shown(), 0x98EAu);
  // Selling a drive takes the fuel with it.
  const int drive = FirstOf(6, 2);
  MemWriteByte(player + driveClass, 2);
  MemWriteLong(player + fuelLevel, 0x40000000);
  Pick(drive, true);
  EXPECT_EQ(RecB(player, driveClass), 0u);
  EXPECT_EQ(RecL(player, fuelLevel), 0u);
}

// Every refusal shows its text and changes nothing of the ship, the money or the hold;
// only menuShipChanged is set.
TEST_F(EquipmentPage, EveryRefusalChangesNothing) {
  const uint32_t wren = StatsOf(32);
  struct Case {
    const char* what;
    int kind, fit;
    bool sell;
    std::function<void()> setup;
    uint32_t window;
  } cases[] = {
      {"a system already fitted", 0, 2, false, [this] { MemWriteLong(player + stateBits, 4); }, 0x98E0},
      {"a fuel scoop the model cannot take", 0, 4, false,
       [wren] { MemWriteWord(wren + 4, AbsW(wren + 4) & ~0x100u); }, 0x98EC},
      {"a cargo scoop without a fuel scoop", 0, 13, false, [] {}, 0x98ED},
      {"a system not fitted", 0, 2, true, [] {}, 0x98E3},
      {"a cabin with none fitted", 2, -1, true, [] {}, 0x98E3},
      {"every cabin in use", 2, -1, true,
       [] { SetW(eq::ExtraCapacity, 40), SetW(eq::ExtraCapacityUsed, 40); }, 0x98E5},
      {"a cabin past the word's top", 2, -1, false, [] { SetW(eq::ExtraCapacity, 0xFFFF); }, 0x98F5},
      {"a drive already fitted", 6, 3, false, [this] { MemWriteByte(player + driveClass, 2); }, 0x98E2},
      {"a drive not fitted", 6, 3, true, [this] { MemWriteByte(player + driveClass, 2); }, 0x98E3},
      {"a built-in drive", 6, 3, true,
       [this, wren] {
         MemWriteByte(player + driveClass, 3);
         MemWriteWord(wren + 20, 0x8003);
       },
       0x98E4},
      {"a shield step below 64", 8, -1, true, [this] { MemWriteWord(player + shieldCapacity, 63); }, 0x98E3},
      {"a shield step past the word's top", 8, -1, false,
       [this] { MemWriteWord(player + shieldCapacity, 0xFFC0); }, 0x98F5},
      {"every mount full", 10, 0x81, false,
       [this] {
         MemWriteByte(player + eq::weaponMounts, 0x82);
         MemWriteByte(player + eq::weaponMounts + 1, 0x82);
       },
       0x98E1},
      {"a model without mounts", 10, 0x81, false, [wren] { MemWriteWord(wren + 18, 0); }, 0x98E1},
      {"a missile not held", 10, 0x81, true, [] {}, 0x98E3},
      {"ten deployable units", 12, -1, false, [] { SetW(eq::DeployedUnitCount, 10); }, 0x99BF},
      {"no undeployed unit", 12, -1, true, [] {}, 0x98E3},
      {"no weapon position", 4, 0x88, false, [this] { MemWriteByte(player + modelStatByte, 0); }, 0x98E8},
      {"the position taken", 4, 0x88, false,
       [this] {
         MemWriteByte(player + modelStatByte, 1);
         MemWriteByte(player + mountEffectBytes, 0xA1);
       },
       0x98E6},
      {"another weapon at the position", 4, 0x88, true,
       [this] {
         MemWriteByte(player + modelStatByte, 1);
         MemWriteByte(player + mountEffectBytes, 0xA1);
       },
       0x98E3},
      {"the money short", 0, 2, false, [] { SetL(MoneyBalance, 10); }, 0x99CD},
      {"the hold short", 0, 2, false, [] { SetW(HoldUsed, 500); }, 0x98E7},
  };
  const std::vector<uint8_t> stats = [&] {
    std::vector<uint8_t> v;
    for (uint32_t i = 0; i < 24; i++) v.push_back(MemReadByte(wren + i));
    return v;
  }();
  onRequest = [](Request& r) {
    if (r.Is(Request::Module, 17)) Regs[D0] = 0;
  };
  for (const Case& c : cases) {
    MemWriteLong(player + stateBits, 0);
    MemWriteByte(player + driveClass, 0);
    MemWriteByte(player + modelStatByte, 1);
    MemWriteLong(player + mountEffectBytes, 0);
    MemWriteLong(player + eq::weaponMounts, 0);
    MemWriteLong(player + eq::weaponMounts + 4, 0);
    MemWriteWord(player + shieldCapacity, 0);
    SetW(eq::ExtraCapacity, 0), SetW(eq::ExtraCapacityUsed, 0), SetW(eq::DeployedUnitCount, 0), SetW(HoldUsed, 0);
    SetL(MoneyBalance, 1000000);
    c.setup();
    const int k = FirstOf(c.kind, c.fit);
    RunIt(OpenEquipmentPage);
    SetB(eq::menuShipChanged, 0);
    const Snapshot before = Take();
    Regs[D0] = 0;
    for (int i = 0; i < Count(); i++)
      if ((ItemL(i, 20) & 0xFFFF) == 0x9873u + uint32_t(k)) Regs[D0] = uint32_t(i);
    Regs[D7] = c.sell ? 0x90u : 0x80u;
    RunIt(SelectMenuItem);
    EXPECT_EQ(Shown(), c.window) << c.what;
    EXPECT_TRUE(Take() == before) << c.what;
    EXPECT_EQ(B(eq::menuShipChanged), 0xFFu) << c.what;
    if (c.window == 0x98E6) {
      EXPECT_EQ(L(eq::menuWindowRequest + 4), 0x8600u) << "d1 names the position";
    }
    for (uint32_t i = 0; i < 24; i++) MemWriteByte(wren + i, stats[i]);
  }
}

// A price equal to the money and free hold equal to the mass are enough; one more refuses.
// A purchase that needs both at their limits leaves 0 money and 0 free hold.
TEST_F(EquipmentPage, TheLimitsOfMoneyAndHold) {
  SetW(eq::areaDevelopment, 255);
  const int k = FirstOf(0, 2);
  const uint32_t price = AbsW(Rec(k)) * 90;
  struct Case {
    uint32_t money, used, window;
  } cases[] = {{price, 500u - uint32_t(Mass(k)), 0x98E9},
               {price - 1, 0, 0x99CD},
               {price, 501u - uint32_t(Mass(k)), 0x98E7}};
  for (const Case& c : cases) {
    MemWriteLong(player + stateBits, 0);
    SetW(HoldCapacity, 500);
    SetL(MoneyBalance, c.money);
    SetW(HoldUsed, c.used);
    Pick(k, false);
    EXPECT_EQ(Shown(), c.window) << c.money << " " << c.used;
    if (c.window == 0x98E9) {
      EXPECT_EQ(L(MoneyBalance), 0u);
      EXPECT_EQ(W(HoldCapacity), W(HoldUsed));
    }
  }
  // A sale raises the capacity by the mass with no upper bound (the hold is not checked).
  SetW(HoldCapacity, 0xFFFF);
  MemWriteLong(player + stateBits, 4);
  Pick(k, true);
  EXPECT_EQ(W(HoldCapacity), uint32_t(0xFFFF + Mass(k)) & 0xFFFF);
}

// The system rules: the cargo scoop over a fuel scoop; the fuel scoop sold leaves it.
TEST_F(EquipmentPage, TheScoops) {
  MemWriteLong(player + stateBits, 0);
  const int fuel = FirstOf(0, 4), cargo = FirstOf(0, 13);
  Pick(fuel, false);
  Pick(cargo, false);
  EXPECT_EQ(RecL(player, stateBits), 0x2010u);
  Pick(fuel, true);
  EXPECT_EQ(RecL(player, stateBits), 0x2000u) << "the cargo scoop stays";
}

// Missiles fill the mounts below the model's count from the highest down; a sale takes the
// highest that holds the item among all eight.
TEST_F(EquipmentPage, TheMountsFromTheTop) {
  const uint32_t wren = StatsOf(32);
  const uint32_t mounts = AbsW(wren + 18);
  MemWriteWord(wren + 18, 3);
  for (uint32_t i = 0; i < 8; i++) MemWriteByte(player + eq::weaponMounts + i, 0);
  const int wasp = FirstOf(10, 0x81);
  for (int n = 0; n < 3; n++) Pick(wasp, false);
  EXPECT_EQ(RecL(player, eq::weaponMounts), 0x81818100u);
  EXPECT_EQ(RecL(player, eq::weaponMounts + 4), 0u);
  Pick(wasp, false);
  EXPECT_EQ(Shown(), 0x98E1u);
  MemWriteByte(player + eq::weaponMounts + 7, 0x81);
  Pick(wasp, true);
  EXPECT_EQ(RecB(player, eq::weaponMounts + 7), 0u);
  Pick(wasp, true);
  EXPECT_EQ(RecL(player, eq::weaponMounts), 0x81810000u);
  MemWriteWord(wren + 18, mounts);
}

// A ship of two or more positions shows the position page (two, three or four rows); the
// pick opens the page again and completes the purchase or sale with the registers of the
// first selection, kept in the save area. One position needs no page.
TEST_F(EquipmentPage, ThePositionPage) {
  const int laser = FirstOf(4, 0x88);
  const uint32_t buy = AbsW(Rec(laser)) * 90;
  for (int positions = 1; positions <= 4; positions++) {
    for (int q = 0; q < positions; q++) {
      MemWriteByte(player + modelStatByte, positions);
      MemWriteLong(player + mountEffectBytes, 0);
      SetL(MoneyBalance, 1000000);
      SetW(HoldCapacity, 500);
      Pick(laser, false);
      if (positions == 1) {
        EXPECT_EQ(RecB(player, mountEffectBytes), 0x88u);
        continue;
      }
      std::vector<uint32_t> rows;
      for (int r = 0; r < positions; r++) rows.push_back(0x986F + uint32_t(r));
      EXPECT_EQ(Codes(), rows) << positions;
      EXPECT_EQ(Shown(), 0x98EBu);
      EXPECT_EQ(W(eq::menuPageId), 0u);
      EXPECT_EQ(L(MoneyBalance), 1000000u) << "nothing paid yet";
      EXPECT_EQ(L(eq::viewWorldArea + 7 * 4), player) << "a0 saved";
      // The registers are scrambled before the pick; the save area brings them back.
      for (int r = 0; r < 7; r++) Regs[r] = 0xDEAD0000u + uint32_t(r);
      Regs[D0] = uint32_t(q);
      Regs[D7] = 0x80u + uint32_t(q);
      RunIt(SelectMenuItem);
      EXPECT_EQ(RecB(player, mountEffectBytes + q), 0x88u) << positions << " at " << q;
      EXPECT_EQ(L(MoneyBalance), 1000000 - buy);
      EXPECT_EQ(W(HoldCapacity), uint32_t(500 - Mass(laser)));
      EXPECT_EQ(W(eq::menuPageId), 8u);
      // And sold from the same position.
      RunIt(OpenEquipmentPage);
      Regs[D0] = uint32_t(laser);
      Regs[D7] = 0x90;
      RunIt(SelectMenuItem);
      Regs[D0] = uint32_t(q);
      Regs[D7] = 0x80u + uint32_t(q);
      RunIt(SelectMenuItem);
      EXPECT_EQ(RecB(player, mountEffectBytes + q), 0u) << positions << " at " << q;
      EXPECT_EQ(Shown(), 0x98EAu);
    }
  }
}

}  // namespace
}  // namespace menu
