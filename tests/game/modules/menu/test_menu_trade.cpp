// The trade page: its rows by the kind mask, buying and selling unit by unit with every
// refusal, the held click's units, the trap dealer, and the sale of one kind to one buyer.
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace menu {
namespace {

using namespace zt3_sym;

class TradePage : public MenuTest {
 protected:
  uint32_t record = 0;
  void SetUp() override {
    MenuTest::SetUp();
    StubPending();
    record = G + uint32_t(eq::portRecordList);
    SetW(eq::portRecordCount, 1);
    for (uint32_t k = 0; k < 31; k++) {
      MemWriteWord(record + 4 * k, 10 + k);         // stock
      MemWriteWord(record + 4 * k + 2, 100 + k);    // price
      SetB(eq::AreaItemFlags + k, 0);
      SetW(eq::HeldItemCounts + 2 * k, 0);
    }
    const uint32_t rec = record;
    onRequest = [rec](Request& r) {
      if (r.Is(Request::Module, 7)) Regs[A1] = rec;
    };
    SetW(HoldCapacity, 50);
    SetW(HoldUsed, 0);
  }
  static uint32_t Stock(int k) { return AbsW(G + uint32_t(eq::portRecordList) + 4 * uint32_t(k)); }
  static uint32_t Held(int k) { return W(eq::HeldItemCounts + 2 * k); }
  void Open(uint32_t mask = 0, uint32_t mode = 0) {
    Regs[D0] = mask;
    Regs[D1] = 0x600D;
    Regs[D2] = 0x98BF;
    Regs[D3] = mode;
    RunIt(OpenTradePageWith);
  }
  // Row `row` picked by its first (buy) or second (sell) button, held `held` blanks.
  void Pick(int row, bool sell, uint32_t held = 0) {
    SetW(eq::menuClickWord, held);
    Regs[D0] = uint32_t(row);
    Regs[D7] = (sell ? 0x90u : 0x80u) + uint32_t(row);
    RunIt(SelectMenuItem);
  }
};

// The ordinary page lists every kind but the flagged goods, a dealer's (mask $80) only
// those; each row carries the port's price (signed), its stock, the hold's count, 2k and
// the kind's name; the port's record is kept for the trades.
TEST_F(TradePage, TheRowsByTheMask) {
  SetB(eq::AreaItemFlags + 3, 0x80);
  SetB(eq::AreaItemFlags + 17, 0xC1);
  MemWriteWord(record + 4 * 5 + 2, 0xFF38);  // -200
  SetW(eq::HeldItemCounts + 2 * 5, 7);
  Open(0);
  EXPECT_EQ(Count(), 29);
  EXPECT_EQ(L(eq::menuPortRecord), record);
  ASSERT_EQ(OfModule(7).size(), 1u);
  EXPECT_EQ(OfModule(7)[0].d[0] & 0xFF, 100u) << "the port's slot";
  EXPECT_EQ(OfModule(7)[0].d[1] & 0xFFFF, 0u) << "function 0";
  // Kinds 0, 1, 2, 4, 5, ...: row 4 is kind 5.
  EXPECT_EQ(Code(4), 0x9831u);
  EXPECT_EQ(ItemL(4, 4), 0xFFFFFF38u) << "the price sign-extended";
  EXPECT_EQ(ItemL(4, 8), 15u);
  EXPECT_EQ(ItemL(4, 12), 7u);
  EXPECT_EQ(ItemL(4, 16), 10u);
  EXPECT_EQ(ItemL(4, 20), 0xFFFF8E05u);
  EXPECT_EQ(W(eq::menuPageId), 6u);
  EXPECT_EQ(W(eq::menuTitleText), 0x98BFu);
  EXPECT_EQ(L(eq::menuPictureCode), 0x600Du);
  EXPECT_EQ(ZonesAdded(), std::vector<uint32_t>{ListPageClickZones.addr});
  Open(0x80);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(ItemL(0, 20) & 0xFFFF, 0x8E03u);
  EXPECT_EQ(ItemL(1, 20) & 0xFFFF, 0x8E11u);
  EXPECT_EQ(ItemL(0) >> 16, 0x80u) << "the extra word is the mask";
}

// Each pick, unit by unit: the money, the port's stock, the hold and the row move together;
// a refusal shows its message and keeps the units already moved; a held click moves
// (count >> 6) + 1 units and shows no message.
TEST_F(TradePage, BuyingAndSelling) {
  struct Case {
    const char* what;
    bool sell;
    int16_t price;
    uint32_t stock, held, used, money, click;
    int moved;        // units into the hold (negative: out of it)
    uint32_t window;  // 0: none
  } cases[] = {
      {"a unit bought", false, 100, 10, 0, 0, 1000, 0, 1, 0x98CF},
      {"the price equal to the money", false, 1000, 10, 0, 0, 1000, 0, 1, 0x98CF},
      {"a unit more than the money", false, 1001, 10, 0, 0, 1000, 0, 0, 0x98CA},
      {"a negative price needs no money", false, -50, 10, 0, 0, 0, 0, 1, 0x98CF},
      {"the hold full", false, 100, 10, 0, 50, 1000, 0, 0, 0x98CC},
      {"no stock", false, 100, 0, 0, 0, 1000, 0, 0, 0x98CD},
      {"held to 128: three units", false, 100, 10, 0, 0, 1000, 128, 3, 0},
      {"held to 128 with two in stock", false, 100, 2, 0, 0, 1000, 128, 2, 0x98CD},
      {"held to 128, money for two", false, 100, 10, 0, 0, 250, 128, 2, 0x98CA},
      {"a unit sold", true, 100, 10, 3, 3, 0, 0, -1, 0x98D0},
      {"sold with the hold full", true, 100, 10, 3, 50, 0, 0, -1, 0x98D0},
      {"none held", true, 100, 10, 0, 0, 0, 0, 0, 0x98CE},
      {"a negative price paid from the money", true, -50, 10, 1, 1, 50, 0, -1, 0x98D0},
      {"a negative price more than the money", true, -50, 10, 1, 1, 49, 0, 0, 0x98CB},
      {"held to 128, two held", true, 100, 10, 2, 2, 0, 128, -2, 0x98CE},
  };
  for (const Case& c : cases) {
    MemWriteWord(record + 2, uint16_t(c.price));
    MemWriteWord(record, c.stock);
    SetW(eq::HeldItemCounts, c.held);
    SetW(HoldUsed, c.used);
    SetL(MoneyBalance, c.money);
    SetB(eq::menuShipChanged, 0);
    Open();
    SetW(eq::menuWindowRequest + 2, 0);
    Pick(0, c.sell, c.click);
    EXPECT_EQ(Held(0), c.held + uint32_t(c.moved)) << c.what;
    EXPECT_EQ(Stock(0), c.stock - uint32_t(c.moved)) << c.what;
    EXPECT_EQ(W(HoldUsed), c.used + uint32_t(c.moved)) << c.what;
    EXPECT_EQ(int32_t(L(MoneyBalance)), int32_t(c.money) - c.moved * c.price) << c.what;
    EXPECT_EQ(ItemL(0, 8), c.stock - uint32_t(c.moved)) << c.what << ": the row's stock";
    EXPECT_EQ(ItemL(0, 12), c.held + uint32_t(c.moved)) << c.what << ": the row's count";
    EXPECT_EQ(Shown(), c.window) << c.what;
    EXPECT_EQ(B(eq::menuShipChanged), 0xFFu) << c.what;
    EXPECT_EQ(W(eq::menuPageId), 6u) << c.what << ": the page drawn again";
  }
}

// On a trap dealer's page the first pick is caught at the desk: 5,000 owed, offence event 5,
// nothing traded.
TEST_F(TradePage, TheTrapDealerCatchesTheTrade) {
  Open(0x80, 1);
  SetB(eq::AreaItemFlags, 0x80);
  Open(0x80, 1);
  ASSERT_EQ(Count(), 1);
  Pick(0, false);
  EXPECT_EQ(Held(0), 0u);
  EXPECT_EQ(Stock(0), 10u);
  EXPECT_EQ(L(MoneyBalance), 1000u);
  EXPECT_EQ(L(eq::PenaltyTotal), 5000u);
  ASSERT_EQ(OfModule(15).size(), 1u);
  EXPECT_EQ(OfModule(15)[0].d[0] & 0xFFFF, 5u);
}

// The sale to one buyer: its two rows, a unit sold at a time at the offered price; none
// left, or a negative price the money cannot meet, sells nothing.
TEST_F(TradePage, TheHeldItemSale) {
  SetW(eq::HeldItemCounts + 2 * 4, 2);
  SetW(HoldUsed, 2);
  Regs[D2] = 0x8E04;
  Regs[D3] = 75;
  Regs[A2] = 0xABCD;
  RunIt(OfferHeldItemSale);
  EXPECT_EQ(Codes(), (std::vector<uint32_t>{0x983F, 0x983E}));
  EXPECT_EQ(ItemL(0, 4), 2u);
  EXPECT_EQ(ItemL(0, 8), 0x8E04u);
  EXPECT_EQ(ItemL(0, 12), 75u);
  EXPECT_EQ(ItemL(0, 16), 8u);
  EXPECT_EQ(L(eq::menuPictureCode), 0xABCDu);
  EXPECT_EQ(Shown(), 0x9917u);
  struct Step {
    uint32_t money;
    int32_t price;
    uint32_t held, window;
  } steps[] = {{0, 75, 1, 0x98D0}, {0, 75, 0, 0x98D0}, {0, 75, 0, 0x98CE}};
  for (const Step& s : steps) {
    SetL(MoneyBalance, s.money);
    Pick(0, false);
    EXPECT_EQ(Held(4), s.held);
    EXPECT_EQ(ItemL(0, 4), s.held) << "the row's count";
    EXPECT_EQ(Shown(), s.window);
  }
  EXPECT_EQ(W(HoldUsed), 0u);
  EXPECT_EQ(L(MoneyBalance), 0u) << "the last pick sold nothing";
  // A buyer who charges (a negative price): only with the money to pay him.
  SetW(eq::HeldItemCounts + 2 * 4, 1);
  MemWriteLong(G + uint32_t(eq::menuItemList) + 12, uint32_t(-40));
  SetL(MoneyBalance, 39);
  Pick(0, false);
  EXPECT_EQ(Held(4), 1u);
  EXPECT_EQ(L(MoneyBalance), 39u);
  EXPECT_EQ(Shown(), 0x98CBu);
  SetL(MoneyBalance, 40);
  Pick(0, false);
  EXPECT_EQ(Held(4), 0u);
  EXPECT_EQ(L(MoneyBalance), 0u);
}

}  // namespace
}  // namespace menu
