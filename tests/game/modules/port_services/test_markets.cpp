// Module 7's markets: the prices and stocks of the 31 item kinds, their daily step, the item
// names and the price list. A model of both formulas written from their definition checks
// the routines over every level, trade row and flags byte; the content's limits are proved
// over the whole table.
#include <algorithm>
#include <array>
#include <string>

#include "ship_fixture.h"
#include "scratch_memory.h"

namespace markets {
namespace {

using namespace ship;

constexpr int kRecordBytes = 474;
constexpr uint32_t kRow = scratch::kWords + 0x100;     // a fixture row of itemMarketTable
constexpr uint32_t kBuffer = scratch::kWords + 0x200;  // a text buffer (512 bytes)

uint32_t RecordAt(int k) { return eq::GVB + uint32_t(eq::portRecords + kRecordBytes * k); }
int16_t Word(uint32_t a) { return int16_t(AbsW(a)); }

int Q(int f, int v) { return (f * v * 2) >> 16; }  // arithmetic: floored
bool Fits(int v) { return v >= -32768 && v <= 32767; }
int16_t W16(int v) { return int16_t(uint16_t(v)); }

struct Tables {
  std::array<int, 8> flag{}, priceTrade{}, stockTrade{};
  std::array<int, 10> priceLevel{}, stockLevel{};
  static Tables Read() {
    Tables t;
    for (int i = 0; i < 8; i++) {
      t.flag[size_t(i)] = Word(zt3_sym::itemFlagFactors.addr + 2 * uint32_t(i));
      t.priceTrade[size_t(i)] = Word(zt3_sym::priceTradeFactors.addr + 2 * uint32_t(i));
      t.stockTrade[size_t(i)] = Word(zt3_sym::stockTradeFactors.addr + 2 * uint32_t(i));
    }
    for (int i = 0; i < 10; i++) {
      t.priceLevel[size_t(i)] = Word(zt3_sym::priceLevelFactors.addr + 2 * uint32_t(i));
      t.stockLevel[size_t(i)] = Word(zt3_sym::stockLevelFactors.addr + 2 * uint32_t(i));
    }
    return t;
  }
};
struct Row {
  int base, swing, stock, stockSwing;
};
Row RowAt(uint32_t a) { return {Word(a), Word(a + 2), Word(a + 4), Word(a + 6)}; }

// The price with the draw's factor r (15,872 to 16,895); `wrapped` tells whether a 16-bit
// step other than the two that saturate wrapped.
int Price(const Tables& t, const Row& row, int level, int trade, int flags, int r, bool* wrapped = nullptr) {
  bool w = false;
  int v = Q(t.flag[size_t(flags & 7)], Q(t.priceLevel[size_t(level)], row.swing));
  if (flags & 8) v = -v;
  v += row.base;
  w |= !Fits(v);
  v = W16(v);
  if (flags & 0x80) {
    v *= 2;
    w |= !Fits(v);
    v = W16(v);
  }
  v = Q(t.priceTrade[size_t(trade)], v) * 2;
  if (!Fits(v)) v = 32767;
  const int64_t p = int64_t(r) * v * 4;
  if (wrapped) *wrapped = w;
  if (p > INT32_MAX || p < INT32_MIN) return 32767;
  return int(p >> 16);
}
// The stock with the draw's factor r (16,384 to 32,767); an unlawful item's term an eighth,
// shifted arithmetically (a shortfall stays one).
int Stock(const Tables& t, const Row& row, int level, int trade, int flags, int r, bool* wrapped = nullptr) {
  bool w = false;
  int u = Q(t.flag[size_t(flags & 7)], row.stockSwing);
  if (!(flags & 8)) u = -u;
  u += row.stock;
  w |= !Fits(u);
  u = Q(t.stockLevel[size_t(level)], W16(u));
  if (flags & 0x80) u >>= 3;
  u = Q(t.stockTrade[size_t(trade)], u);
  const int m = Q(r, u < 0 ? -u : u);
  const int s = u + m;
  w |= !Fits(s) || u == -32768;
  if (wrapped) *wrapped = w;
  return W16(s) < 0 ? 0 : W16(s);
}

class Markets : public ShipTest {
 protected:
  Tables t;
  void SetUp() override {
    ShipTest::SetUp();
    const uint32_t h = zt3_sym::ModuleHeader7.addr;
    SetModule(7, h, uint32_t(MemReadLong(h)));
    t = Tables::Read();
  }
  // ComputeItemEntry or ComputeItemStock on `row` with the random state `rng` (advanced as
  // the routine's draw advances it): d2.w, and the registers it must keep.
  int Compute(const zt3_sym::Sym& s, uint32_t row, int level, int trade, int flags, Rng& rng) {
    const uint32_t keep[] = {uint32_t(2 * level), uint32_t(2 * trade), 0xD3D30000u | uint32_t(2 * (flags & 7)),
                             0xD4D4D400u | uint32_t(flags)};
    Regs[D0] = keep[0], Regs[D1] = keep[1], Regs[D3] = keep[2], Regs[D4] = keep[3];
    Regs[D5] = 0xD5D5D5D5, Regs[D6] = 0xD6D6D6D6, Regs[D7] = 0xD7D7D7D7;
    Regs[A0] = 0xA0A0A0A0, Regs[A1] = 0xA1A1A1A1, Regs[A2] = 0xA2A2A2A2, Regs[A3] = 0xA3A3A3A3;
    Regs[A4] = row;
    SetRandom(rng);
    Call(s.addr);
    rng.Next();
    EXPECT_EQ(Regs[D0], keep[0]);
    EXPECT_EQ(Regs[D1], keep[1]);
    EXPECT_EQ(Regs[D3], keep[2]);
    EXPECT_EQ(Regs[D4], keep[3]);
    EXPECT_EQ(Regs[D5], 0xD5D5D5D5u);
    EXPECT_EQ(Regs[D7], 0xD7D7D7D7u);
    EXPECT_EQ(Regs[A1], 0xA1A1A1A1u);
    EXPECT_EQ(Regs[A4], row);
    return int16_t(Regs[D2]);
  }
  void WriteRow(const Row& r) {
    MemWriteWord(kRow, r.base), MemWriteWord(kRow + 2, r.swing);
    MemWriteWord(kRow + 4, r.stock), MemWriteWord(kRow + 6, r.stockSwing);
  }
  // A state whose next NextRandom has (d0 & mask) == want.
  static Rng StateDrawing(uint32_t mask, uint32_t want) {
    for (uint32_t s = 1;; s++) {
      Rng r{s * 0x9E3779B9u, 0x2545F491u};
      Rng probe = r;
      if ((probe.Next().first & mask) == want) return r;
    }
  }
  std::string Text(int string) {
    Regs[D0] = uint32_t((0x8E00 + string) << 1) & 0xFFFF;
    Regs[A0] = kBuffer;
    Regs[A2] = RecordAt(0);
    Run(zt3_sym::ModuleHeader7.addr + 4 + 4 * 9);
    std::string out;
    for (uint32_t a = kBuffer;; a++) {
      const int c = MemReadByte(a) & 0xFF;
      out.push_back(char(c));
      if (c == 0 && a >= Regs[A0] - 1) break;
      if (a > kBuffer + 600) break;
    }
    return out;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> n;
    for (int i = 0; i < 31; i++) {
      std::string s = Text(i);
      s.pop_back();
      n.push_back(s);
    }
    return n;
  }
};

// ---- Prices and stocks -------------------------------------------------------------------

// The routines against the model, over every level, trade row and flags byte, on a market
// row and a fixture that reaches the saturations and a negative stock term.
TEST_F(Markets, PricesAndStocksAreTheModelsForEveryLevelTradeAndFlags) {
  const uint32_t rows[] = {zt3_sym::itemMarketTable.addr + 8 * 14, kRow};
  WriteRow({15000, 9000, 300, 2000});
  Rng rng{0x600DF00D, 0x0BADCAFE};
  for (uint32_t row : rows)
    for (int level = 0; level <= 9; level++)
      for (int trade = 0; trade <= 7; trade++)
        for (int flags = 0; flags < 256; flags += (row == kRow ? 1 : 7)) {
          Rng before = rng;
          const int price = Compute(zt3_sym::ComputeItemEntry, row, level, trade, flags, rng);
          const int r = int((before.Next().first & 0x3FF) + 0x3E00);
          ASSERT_EQ(price, Price(t, RowAt(row), level, trade, flags, r)) << level << " " << trade << " " << flags;
          before = rng;
          const int stock = Compute(zt3_sym::ComputeItemStock, row, level, trade, flags, rng);
          const int rs = int((before.Next().first & 0x3FFF) + 0x4000);
          ASSERT_EQ(stock, Stock(t, RowAt(row), level, trade, flags, rs)) << level << " " << trade << " " << flags;
          ASSERT_GE(stock, 0);
        }
}

struct Case {
  const char* what;
  Row row;
  int level, trade, flags;
  int price, stock;  // -1: not checked
};

// Worked cases: the unlawful doubling and eighth, the saturated doubling, a negative stock.
TEST_F(Markets, UnlawfulItemsOverflowsAndShortfallsTakeTheirLimits) {
  const Rng state = StateDrawing(0x3FF, 0x200);  // r = 16,384 exactly for the price
  const Case cases[] = {
      // v = 1000 x 2 (trade row 4 is 1.0): 2,000; the stock 800 x 1.0 x 1.0 raised by 50 %+.
      {"lawful", {1000, 0, 800, 0}, 9, 7, 0x00, -1, -1},
      {"unlawful: the price doubled", {1000, 0, 800, 0}, 0, 4, 0x80, 2000, -1},
      {"unlawful: a shortfall stays one (stock 0)", {1000, 0, -800, 0}, 9, 7, 0x80, -1, 0},
      {"a shortfall", {1000, 0, -800, 0}, 9, 7, 0x00, -1, 0},
      {"the doubling overflows", {30000, 0, 10, 0}, 0, 0, 0x00, 32767, -1},
      {"unlawful and dear: saturated", {16000, 0, 10, 0}, 0, 3, 0x80, 32767, -1},
  };
  for (const Case& c : cases) {
    WriteRow(c.row);
    Rng rng = state;
    const int price = Compute(zt3_sym::ComputeItemEntry, kRow, c.level, c.trade, c.flags, rng);
    rng = state;
    const int stock = Compute(zt3_sym::ComputeItemStock, kRow, c.level, c.trade, c.flags, rng);
    if (c.price >= 0) EXPECT_EQ(price, c.price) << c.what;
    if (c.stock >= 0) EXPECT_EQ(stock, c.stock) << c.what;
  }
  // The eighth, and doubled price, against the same item lawful.
  WriteRow({1000, 0, 800, 0});
  Rng a = state, b = state;
  const int lawful = Compute(zt3_sym::ComputeItemStock, kRow, 9, 7, 0x00, a);
  const int unlawful = Compute(zt3_sym::ComputeItemStock, kRow, 9, 7, 0x80, b);
  EXPECT_NEAR(unlawful, lawful / 8, 4) << "an eighth, each step floored";
  a = state, b = state;
  EXPECT_EQ(Compute(zt3_sym::ComputeItemEntry, kRow, 4, 4, 0x80, b), 2 * Compute(zt3_sym::ComputeItemEntry, kRow, 4, 4, 0x00, a));
}

// Both ends of the draws' bands: 15,872 / 16,384 and 16,895 / 16,384 of the price; 50 % and
// just under 100 % added to the stock.
TEST_F(Markets, TheDrawsSpanTheirBands) {
  WriteRow({1600, 0, 1000, 0});
  struct End {
    uint32_t mask, want;
    bool price;
    int expect;
  } ends[] = {
      // Level 9 and trade row 4 leave the price at 1,600; level 9 and trade row 7 the stock at 998.
      {0x3FF, 0x000, true, 1600 * 15872 / 16384},
      {0x3FF, 0x3FF, true, 1600 * 16895 / 16384},
      {0x3FFF, 0x0000, false, 998 + 499},
      {0x3FFF, 0x3FFF, false, 998 + 997},
  };
  for (const End& e : ends) {
    Rng rng = StateDrawing(e.mask, e.want);
    const int got = e.price ? Compute(zt3_sym::ComputeItemEntry, kRow, 9, 4, 0, rng)
                            : Compute(zt3_sym::ComputeItemStock, kRow, 9, 7, 0, rng);
    EXPECT_EQ(got, e.expect) << e.mask << " " << e.want;
  }
}

// The content: no 16-bit step wraps and every price lies in 1..32,767, for every item, level,
// trade row, flags byte and either end of the draws.
TEST_F(Markets, TheMarketTableKeepsEveryStepInItsWord) {
  for (int i = 0; i < 31; i++) {
    const Row row = RowAt(zt3_sym::itemMarketTable.addr + 8 * uint32_t(i));
    for (int level = 0; level <= 9; level++)
      for (int trade = 0; trade <= 7; trade++)
        for (int flags = 0; flags < 256; flags++)
          for (int end = 0; end < 2; end++) {
            bool wrapped = true;
            const int p = Price(t, row, level, trade, flags, end ? 16895 : 15872, &wrapped);
            ASSERT_FALSE(wrapped) << "item " << i;
            // The doubling of step 4 must not saturate either.
            ASSERT_LT(p, 32767) << "item " << i << " level " << level << " trade " << trade << " flags " << flags;
            ASSERT_GE(p, 1) << "item " << i << " level " << level << " trade " << trade << " flags " << flags;
            Stock(t, row, level, trade, flags, end ? 32767 : 16384, &wrapped);
            ASSERT_FALSE(wrapped) << "item " << i;
          }
  }
}

// A day's step: each word (fresh + 3 x old) / 4 on longs, floored; the fresh ones as the set-up
// would make them from the same state.
TEST_F(Markets, ADaysStepMovesEachWordAQuarterOfTheWay) {
  SetW(eq::areaLevel, 6), SetW(eq::areaTradeIndex, 2);
  for (int i = 0; i < 31; i++) SetB(eq::AreaItemFlags + i, i == 14 ? 0x87 : (i % 3 == 0 ? 0x0B : i % 8));
  const uint32_t r = RecordAt(0);
  const int olds[] = {100, 101, -3, 0, 32767, -32768, 7};
  for (int i = 0; i < 31; i++) {
    MemWriteWord(r + 4 * uint32_t(i), olds[i % 7]);
    MemWriteWord(r + 4 * uint32_t(i) + 2, olds[(i + 3) % 7]);
  }
  Rng rng{0x1234, 0x5678};
  SetRandom(rng);
  Regs[A0] = r, Regs[D7] = 0xFFFFFFFF;
  Run(zt3_sym::PortItemsStep);
  for (int i = 0; i < 31; i++) {
    const Row row = RowAt(zt3_sym::itemMarketTable.addr + 8 * uint32_t(i));
    const int f = int(B(eq::AreaItemFlags + i));
    const int price = Price(t, row, 6, 2, f, int((rng.Next().first & 0x3FF) + 0x3E00));
    const int stock = Stock(t, row, 6, 2, f, int((rng.Next().first & 0x3FFF) + 0x4000));
    const auto blend = [](int fresh, int old) {
      const int64_t s = int64_t(fresh) + 3 * int64_t(old);
      return int16_t(uint16_t(s >= 0 ? s / 4 : -((-s + 3) / 4)));
    };
    EXPECT_EQ(Word(r + 4 * uint32_t(i)), blend(stock, olds[i % 7])) << "stock " << i;
    EXPECT_EQ(Word(r + 4 * uint32_t(i) + 2), blend(price, olds[(i + 3) % 7])) << "price " << i;
  }
  // The worked steps on kinds whose fresh stock is 0 (spent fuel and damaged cargo, which no
  // port keeps): 101 gives 75 and -3 stays -3.
  EXPECT_EQ(Word(r + 4 * 29), 75);
  MemWriteWord(r + 4 * 29, 101), MemWriteWord(r + 4 * 30, -3);
  SetB(eq::AreaItemFlags + 29, 0), SetB(eq::AreaItemFlags + 30, 0);
  Run(zt3_sym::PortItemsStep);
  EXPECT_EQ(Word(r + 4 * 29), 75);
  EXPECT_EQ(Word(r + 4 * 30), -3);
}

// ---- Names and the price list ------------------------------------------------------------

TEST_F(Markets, TheNamesFitTheirFieldsTheListAndTheirColumns) {
  const auto names = Names();
  const uint32_t widths = zt3_sym::CharWidthTable.addr;
  size_t total = 0;
  for (const std::string& n : names) {
    ASSERT_FALSE(n.empty());
    EXPECT_LE(n.size(), 19u) << n << ": a canister's objectName";
    total += n.size();
    int w = 0;
    for (char c : n) w += int8_t(MemReadByte(widths + uint8_t(c)));
    EXPECT_LE(w + 4, 90) << n << ": the left price at x 90";
    EXPECT_LE(180 + w + 4, 250) << n << ": the right price at x 250";
  }
  EXPECT_LE(total, 232u) << "the longest list with room for its last price's formatter";
  // Every kind its own name.
  auto sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
}

// The list as its definition makes it, from the names: two lawful items a line, the column
// code 30 and the column before each price and before the right-hand name.
std::string ExpectedList(const std::vector<std::string>& names, const std::vector<bool>& lawful,
                         const std::vector<int>& prices) {
  std::string out;
  int i = 0;
  const auto next = [&]() {
    while (i < 31 && !lawful[size_t(i)]) i++;
    return i < 31;
  };
  const auto item = [&](int column) {
    out += names[size_t(i)];
    out.push_back(char(30)), out.push_back(char(column));
    out += std::to_string(prices[size_t(i)]);
    i++;
  };
  while (true) {
    if (!next()) break;
    item(45);
    if (i == 31) {
      out.push_back(0);  // the price's own 0
      break;
    }
    out.push_back(char(30)), out.push_back(char(90));
    if (next()) {
      item(125);
      out.push_back(13);
    } else {
      out.back() = 13;  // the line ends where the right name would stand
    }
    if (i == 31) break;
  }
  out.push_back(0);
  return out;
}

TEST_F(Markets, ThePriceListShowsTheLawfulItemsTwoALine) {
  const auto names = Names();
  std::vector<int> prices;
  for (int i = 0; i < 31; i++) prices.push_back(i == 3 ? 32767 : 5 + 997 * i % 20000);
  for (int i = 0; i < 31; i++) MemWriteWord(RecordAt(0) + 4 * uint32_t(i) + 2, prices[size_t(i)]);
  struct Layout {
    const char* what;
    std::vector<int> lawful;  // empty: every kind but `unlawful`
    std::vector<int> unlawful;
    int lines;
  } layouts[] = {
      {"every item lawful: kind 30 alone on the last line", {}, {}, 16},
      {"none lawful: a single 0", {-1}, {}, 0},
      {"29 lawful: 15 lines, the last with one item", {}, {4, 17}, 15},
      {"kind 30 the last, in the right column", {}, {0}, 15},
      {"the last lawful in the right column, more kinds after it", {}, {0, 29, 30}, 14},
      {"the last lawful in the left column: the right finds none", {}, {29, 30}, 15},
      {"one item", {7}, {}, 1},
  };
  for (const Layout& l : layouts) {
    std::vector<bool> lawful(31, l.lawful.empty());
    for (int k : l.lawful)
      if (k >= 0) lawful[size_t(k)] = true;
    for (int u : l.unlawful) lawful[size_t(u)] = false;
    for (int i = 0; i < 31; i++) SetB(eq::AreaItemFlags + i, lawful[size_t(i)] ? (i & 0x0F) : 0x80 | (i & 7));
    const std::string want = ExpectedList(names, lawful, prices);
    const std::string got = Text(31);
    EXPECT_EQ(got, want) << l.what;
    EXPECT_EQ(Regs[A0], kBuffer + uint32_t(want.size())) << l.what << ": a0 one past the final 0";
    const bool endsOnTheLeft = want.size() > 1 && want[want.size() - 2] == 0;
    EXPECT_EQ(int(std::count(want.begin(), want.end(), char(13))) + (endsOnTheLeft ? 1 : 0), l.lines) << l.what;
  }
}

// The longest list, every item lawful at 32,767, fits a text, whole.
TEST_F(Markets, TheLongestPriceListFitsAText) {
  const auto names = Names();
  for (int i = 0; i < 31; i++) MemWriteWord(RecordAt(0) + 4 * uint32_t(i) + 2, 32767), SetB(eq::AreaItemFlags + i, 0);
  const std::string want = ExpectedList(names, std::vector<bool>(31, true), std::vector<int>(31, 32767));
  EXPECT_LE(want.size(), 512u);
  Regs[D0] = 0x8E1F, Regs[A0] = kBuffer, Regs[A2] = RecordAt(0);
  Regs[D1] = 0xD1D1D1D1, Regs[D6] = 0xD6D6D6D6, Regs[A3] = 0xA3A3A3A3;
  Run(zt3_sym::GetTextById);
  std::string got;
  for (uint32_t a = kBuffer; a < Regs[A0]; a++) got.push_back(char(MemReadByte(a)));
  // Through GetTextById, whole: the last price's formatter still had its room.
  EXPECT_EQ(got, want) << got.size() << " of " << want.size();
  EXPECT_EQ(Regs[D1], 0xD1D1D1D1u);
  EXPECT_EQ(Regs[D6], 0xD6D6D6D6u);
  EXPECT_EQ(Regs[A3], 0xA3A3A3A3u);
}

}  // namespace
}  // namespace markets
