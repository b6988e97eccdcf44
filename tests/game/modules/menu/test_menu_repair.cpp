// The repair yard: its rows by the ship's state (the services, the hull, the lost limits
// with a drive, each broken system highest first), the prices, the refund when the money
// is short, and what each row mends.
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace menu {
namespace {

using namespace zt3_sym;

class RepairYard : public MenuTest {
 protected:
  uint32_t player = 0, stats = 0;
  void SetUp() override {
    MenuTest::SetUp();
    StubPending();
    player = L(playerObject);
    stats = StatsOf(RecW(player, modelNumber));
    MemWriteWord(player + hullStrength, 4 * AbsW(stats + 6));
    for (int i = 0; i < 6; i++) MemWriteWord(player + modelStatWords + 2 * uint32_t(i), 1000);
    MemWriteLong(player + damagedSystemBits, 0);
    MemWriteByte(player + driveClass, 2);
    SetL(MoneyBalance, 10000000);
    SetL(eq::gameClockDay, 1170000);
  }
  static uint32_t Price(int row) { return ItemL(row, 12) * 10; }
  void Choose(int row) {
    Regs[D0] = uint32_t(row);
    Regs[D7] = 0x80u + uint32_t(row);
    RunIt(SelectMenuItem);
  }
};

// The rows in their order for each state of the ship, with their values.
TEST_F(RepairYard, TheRowsByTheShip) {
  const uint32_t s10 = AbsW(stats + 10);
  struct Case {
    const char* what;
    int hullShort, drive;
    std::vector<int> zeroLimits;
    uint32_t broken;
    std::vector<uint32_t> codes;
  } cases[] = {
      {"a whole ship", 0, 2, {}, 0, {0x9815, 0x9816, 0x9817}},
      {"the hull 3 short", 3, 2, {}, 0, {0x9815, 0x9816, 0x9817, 0x9813}},
      {"two limits lost, a drive", 0, 2, {1, 4}, 0, {0x9815, 0x9816, 0x9817, 0x9814, 0x9814}},
      {"two limits lost, no drive", 0, 0, {1, 4}, 0, {0x9815, 0x9816, 0x9817}},
      {"systems 2, 9 and 18 broken", 0, 2, {}, (1u << 2) | (1u << 9) | (1u << 18),
       {0x9815, 0x9816, 0x9817, 0x9812, 0x9812, 0x9812}},
      {"bits above 18 are no systems", 0, 2, {}, 0xFFF80000u, {0x9815, 0x9816, 0x9817}},
  };
  for (const Case& c : cases) {
    MemWriteWord(player + hullStrength, 4 * AbsW(stats + 6) - uint32_t(c.hullShort));
    MemWriteByte(player + driveClass, c.drive);
    for (int i = 0; i < 6; i++) MemWriteWord(player + modelStatWords + 2 * uint32_t(i), 1000);
    for (int i : c.zeroLimits) MemWriteWord(player + modelStatWords + 2 * uint32_t(i), 0);
    MemWriteLong(player + damagedSystemBits, c.broken);
    SetL(eq::driveServiceDay, 1169000);
    SetL(eq::equipmentServiceDay, 1168000);
    RunIt(OpenRepairYard);
    EXPECT_EQ(Codes(), c.codes) << c.what;
    EXPECT_EQ(W(eq::menuPageId), 16u);
    EXPECT_EQ(Price(0), s10 * 800) << c.what;
    EXPECT_EQ(Price(1), s10 * 500) << c.what;
    EXPECT_EQ(Price(2), s10 * 500) << c.what;
    EXPECT_EQ(ItemL(1, 8), 1169000u);
    EXPECT_EQ(ItemL(2, 8), 1168000u);
    for (int i = 0; i < Count(); i++) EXPECT_EQ(ItemL(i, 20), player) << "the context";
    if (c.hullShort) {
      EXPECT_EQ(ItemL(3, 4), 75u);
    }
    if (c.hullShort) {
      EXPECT_EQ(Price(3), 100u);
    }
    if (c.zeroLimits.size() && c.drive) {
      EXPECT_EQ(ItemL(3, 4), 0x9998u);
      EXPECT_EQ(ItemL(3, 8), 4u);
      EXPECT_EQ(ItemL(4, 4), 0x999Bu);
      EXPECT_EQ(ItemL(4, 8), 1u);
      EXPECT_EQ(Price(3), 1000u);
    }
    if (c.broken == ((1u << 2) | (1u << 9) | (1u << 18))) {
      const uint32_t bits[] = {18, 9, 2};
      for (int i = 0; i < 3; i++) {
        EXPECT_EQ(ItemL(3 + i, 4), bits[i]);
        EXPECT_EQ(ItemL(3 + i, 8), AbsW(EquipmentRepairTable.addr + 4 * bits[i]));
        EXPECT_EQ(ItemL(3 + i, 12), AbsW(EquipmentRepairTable.addr + 4 * bits[i] + 2));
        EXPECT_EQ(ItemL(3 + i, 8), AbsW(SystemNameTable.addr + 2 * bits[i])) << "the system's name";
      }
    }
  }
}

// Each row charges its price exactly and mends its part; the page is built again. With the
// money one short the price comes back exactly, the window says so, and nothing is mended.
TEST_F(RepairYard, EachRowMendsAndCharges) {
  MemWriteWord(player + hullStrength, 4 * AbsW(stats + 6) - 3);
  MemWriteWord(player + modelStatWords, 0);
  MemWriteWord(player + modelStatWords + 8, 0);
  MemWriteLong(player + damagedSystemBits, 1u << 9);
  MemWriteLong(player + stateBits, 0);
  SetW(eq::systemServiceLevel, 3);
  SetW(eq::driveServiceLevel, 4);
  RunIt(OpenRepairYard);
  ASSERT_EQ(Codes(), (std::vector<uint32_t>{0x9815, 0x9816, 0x9817, 0x9813, 0x9814, 0x9814, 0x9812}));
  // One short of each row's price: nothing changes.
  for (int row = 0; row < Count(); row++) {
    RunIt(OpenRepairYard);
    const uint32_t price = Price(row);
    SetL(MoneyBalance, price - 1);
    Choose(row);
    EXPECT_EQ(L(MoneyBalance), price - 1) << row;
    EXPECT_EQ(Shown(), 0x9939u) << row;
    EXPECT_EQ(L(eq::menuWindowRequest + 12), price) << row << ": d3 the price";
    EXPECT_EQ(Count(), 7) << row << ": not rebuilt";
  }
  EXPECT_EQ(W(eq::systemServiceLevel), 3u);
  // With the money: the hull a point each, three times, and its row goes.
  SetL(MoneyBalance, 10000000);
  for (int n = 0; n < 3; n++) {
    ASSERT_EQ(Code(3), 0x9813u);
    Choose(3);
  }
  EXPECT_EQ(L(MoneyBalance), 10000000u - 300);
  EXPECT_EQ(RecW(player, hullStrength), 4 * AbsW(stats + 6));
  EXPECT_EQ(Codes(), (std::vector<uint32_t>{0x9815, 0x9816, 0x9817, 0x9814, 0x9814, 0x9812}));
  // The limits: word 0 gets -S+2, word 4 S+0, in the ship and the player's copy.
  Choose(3);
  Choose(3);
  EXPECT_EQ(int16_t(RecW(player, modelStatWords)), int16_t(-int16_t(AbsW(stats + 2))));
  EXPECT_EQ(RecW(player, modelStatWords + 8), AbsW(stats));
  EXPECT_EQ(W(eq::ShipStatWords), RecW(player, modelStatWords));
  EXPECT_EQ(W(eq::ShipStatWords + 8), AbsW(stats));
  // The broken system works again.
  ASSERT_EQ(Code(3), 0x9812u);
  Choose(3);
  EXPECT_EQ(RecL(player, stateBits), 1u << 9);
  EXPECT_EQ(RecL(player, damagedSystemBits), 0u);
  EXPECT_EQ(Shown(), 0x98DAu);
  // The services: the counters back to 500 and their days today, for their prices.
  const uint32_t s10 = AbsW(stats + 10);
  struct Service {
    int row;
    uint32_t price, system, drive, window;
  } services[] = {{1, s10 * 500, 3, 500, 0x98DC}, {2, s10 * 500, 500, 500, 0x98DC}, {0, s10 * 800, 500, 500, 0x98DB}};
  SetL(eq::driveServiceDay, 0);
  SetL(eq::equipmentServiceDay, 0);
  for (const Service& s : services) {
    if (s.row == 0) SetW(eq::systemServiceLevel, 3), SetW(eq::driveServiceLevel, 4);
    SetL(MoneyBalance, s.price);
    Choose(s.row);
    EXPECT_EQ(L(MoneyBalance), 0u) << s.row;
    EXPECT_EQ(W(eq::systemServiceLevel), s.system) << s.row;
    EXPECT_EQ(W(eq::driveServiceLevel), s.drive) << s.row;
    EXPECT_EQ(Shown(), s.window) << s.row;
  }
  EXPECT_EQ(L(eq::driveServiceDay), 1170000u);
  EXPECT_EQ(L(eq::equipmentServiceDay), 1170000u);
}

}  // namespace
}  // namespace menu
