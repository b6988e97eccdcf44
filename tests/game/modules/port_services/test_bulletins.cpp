// Module 7's notices: the store and its limit of 18, the draw of a generator, the ten
// generators' records against models of their draws, the place pick and its four tries, the
// notices that stand once a port, the day's turnover that refills a full port, and a place's
// life from one state. Modules 2 and 6 are probes: module 2 names a place near (or refuses),
// module 6 gives levels in turn.
#include <algorithm>
#include <array>
#include <functional>
#include <tuple>
#include <vector>

#include "ship_fixture.h"

namespace bulletins {
namespace {

using namespace ship;

constexpr int kRecordBytes = 474, kNotices = 126, kFlagsOff = 125, kCountOff = 414;
constexpr uint32_t kHere = 0xA0000040, kNear = 0xA0000180;
constexpr uint32_t kItemFlags = 0x7E000;  // where module 6's probe points a0
constexpr uint32_t kToday = 0x11d5a0 + 100;
constexpr uint32_t kJunk = 0xDEADBEEF;
constexpr int kPortSlot = 110;
constexpr uint32_t kPortSeed = 0x80C0FFEE;

struct Notice {
  uint32_t code, w2, w4, w6, place, seed;
  bool operator==(const Notice& o) const {
    return code == o.code && w2 == o.w2 && w4 == o.w4 && w6 == o.w6 && place == o.place && seed == o.seed;
  }
};
std::ostream& operator<<(std::ostream& o, const Notice& n) {
  return o << std::hex << "{" << n.code << " " << n.w2 << " " << n.w4 << " " << n.w6 << " " << n.place << " "
           << n.seed << "}" << std::dec;
}

// A random state of its own for each number (both longs mixed, so every draw varies).
Rng StateOf(uint32_t s) {
  auto mix = [](uint32_t v) {
    v ^= v >> 16, v *= 0x7FEB352D, v ^= v >> 15, v *= 0x846CA68B, v ^= v >> 16;
    return v;
  };
  return Rng{mix(s * 2 + 1), mix(s * 2 + 2)};
}

uint32_t Record(int k = 0) { return eq::GVB + uint32_t(eq::portRecords + kRecordBytes * k); }
uint16_t Word(uint32_t a) { return uint16_t(AbsW(a)); }

class Bulletins : public ShipTest {
 protected:
  bool refuse = false;
  std::vector<int> levels{5};  // module 6's levels in turn, the last one repeated
  size_t levelAsks = 0;
  std::vector<Request> nearAsks;
  void SetUp() override {
    ShipTest::SetUp();
    const uint32_t h = zt3_sym::ModuleHeader7.addr;
    SetModule(7, h, uint32_t(MemReadLong(h)));
    Probe(2, 7);
    Probe(6, 7);
    Probe(12, 7);
    SetL(eq::CurrentPlaceId, kHere);
    SetL(eq::gameClockDay, kToday);
    SetW(eq::areaTradeIndex, 4);
    SetW(eq::areaLevel, 5);
    SetW(eq::currentRegion, 1);
    for (int i = 0; i < 31; i++) SetB(eq::AreaItemFlags + i, 0x0A), MemWriteByte(kItemFlags + uint32_t(i), 0x0A);
    for (int i = 0; i < 4; i++) SetL(eq::followUpSeeds + 4 * i, 0);
    for (int s = 0; s <= 114; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
    const uint32_t p = Object(kPortSlot, 0x4D, eq::mdlOrbitalStation);
    MemWriteByte(p + controllerModule, 1);
    MemWriteByte(p + objectFlags, 1 << 4);
    MemWriteWord(p + eq::PortLastBerth, 7);
    MemWriteLong(p + eq::NameSeed, int(kPortSeed));
    SetB(eq::playerSlot, 100);
    SetW(eq::portCount, 1);
    SetB(eq::portRecords + 124, kPortSlot);
    Empty();
    onRequest = [this](Request& c) {
      if (c.Is(Request::Module, 2, 7)) {
        nearAsks.push_back(c);
        Regs[D0] = refuse ? 0 : kNear;
        nZ = refuse ? 0 : 1;
        // Module 2 keeps d3 to d7 and a0 alone (its real pick moves a1 through its tables).
        Regs[D1] = Regs[D2] = Regs[A1] = Regs[A2] = Regs[A3] = kJunk;
      } else if (c.Is(Request::Module, 6, 7)) {
        const int f = int(c.d[0] & 0xFF);
        if (f == 1) {
          Regs[D0] = uint32_t(levels[std::min(levelAsks++, levels.size() - 1)]);
          Regs[D1] = 4, Regs[D2] = 0x45, Regs[A0] = kItemFlags;
        } else if (f == 2) {
          Regs[D2] = 1, Regs[D6] = 100, Regs[D7] = 100;
          return;
        } else {
          Regs[D0] = 120, Regs[D3] = 2, Regs[D4] = 5, Regs[D5] = 3, Regs[D7] = 0x45;
          return;
        }
        Regs[D6] = Regs[D7] = kJunk;  // a zone's record changes them
        Regs[A1] = Regs[A2] = Regs[A3] = kJunk;
      }
    };
  }
  // Record 0 without notices: stock 10 and price 100 of every kind.
  static void Empty() {
    const uint32_t r = Record();
    for (int i = 0; i < 31; i++) MemWriteWord(r + 4 * uint32_t(i), 10), MemWriteWord(r + 4 * uint32_t(i) + 2, 100);
    MemWriteWord(r + kCountOff, 0);
    MemWriteByte(r + kFlagsOff, 0);
    for (uint32_t a = r + kNotices; a < r + kCountOff; a++) MemWriteByte(a, 0);
  }
  static uint32_t Count() { return RecW(Record(), kCountOff); }
  static Notice At(int j) {
    const uint32_t a = Record() + kNotices + 16 * uint32_t(j);
    return {Word(a), Word(a + 2), Word(a + 4), Word(a + 6), AbsL(a + 8), AbsL(a + 12)};
  }
  // A generator (or GenerateBulletin) on record 0, its next notice after the count, junk in the
  // registers a notice must not show. Out: the notices it wrote.
  std::vector<Notice> Generate(const zt3_sym::Sym& g) {
    const uint32_t before = Count();
    nearAsks.clear();
    levelAsks = 0;
    Regs[A0] = Record();
    Regs[A1] = Record() + kNotices + 16 * before;
    Regs[D2] = Regs[D3] = Regs[D4] = Regs[A2] = kJunk;
    Run(g);
    std::vector<Notice> out;
    for (uint32_t j = before; j < Count(); j++) out.push_back(At(int(j)));
    EXPECT_EQ(Regs[A1], Record() + kNotices + 16 * Count()) << "a1 past the notices written";
    return out;
  }
  // bulletinGeneratorTable's entry j is `pick(j)` until the scope's end.
  struct Table {
    std::vector<uint32_t> saved;
    Table(const std::function<uint32_t(uint32_t)>& pick) {
      for (uint32_t j = 0; j < 32; j++) saved.push_back(AbsL(Entry(j))), MemWriteLong(Entry(j), int(pick(j)));
    }
    ~Table() {
      for (uint32_t j = 0; j < 32; j++) MemWriteLong(Entry(j), int(saved[j]));
    }
    static uint32_t Entry(uint32_t j) { return zt3_sym::bulletinGeneratorTable.addr + 4 * j; }
  };
};

// ---- The store and the draw ----------------------------------------------------------------

TEST_F(Bulletins, AStoreWritesSixteenBytesUntilThePortHolds18) {
  for (int count : {0, 5, 17, 18, 19}) {
    Empty();
    MemWriteWord(Record() + kCountOff, count);
    const uint32_t at = Record() + kNotices + 16 * uint32_t(std::min(count, 17));
    Regs[A0] = Record(), Regs[A1] = at;
    Regs[D0] = 0x9829, Regs[D1] = 0x11112222, Regs[D2] = 0x8E05, Regs[D3] = 0xFFFF8000, Regs[D4] = 7;
    Regs[A2] = 0x33334444;
    Run(zt3_sym::StoreBulletin);
    const bool stored = count < 18;
    EXPECT_EQ(Count(), uint32_t(count + (stored ? 1 : 0))) << count;
    EXPECT_EQ(Regs[A1], at + (stored ? 16u : 0u)) << count;
    const Notice want = stored ? Notice{0x9829, 0x8E05, 0x8000, 7, 0x11112222, 0x33334444} : Notice{0, 0, 0, 0, 0, 0};
    EXPECT_EQ(At(std::min(count, 17)), want) << count;
    EXPECT_EQ(Regs[D0], 0x9829u);
    EXPECT_EQ(Regs[A2], 0x33334444u);
  }
}

// Every entry names one of the ten generators, each at least once.
TEST_F(Bulletins, TheTableNamesEveryGeneratorAndNothingElse) {
  const std::vector<uint32_t> generators = {
      zt3_sym::BulletinFollowUp.addr,    zt3_sym::BulletinNewSeed.addr,     zt3_sym::BulletinPlaceValue.addr,
      zt3_sym::BulletinContrabandA.addr, zt3_sym::BulletinContrabandB.addr, zt3_sym::BulletinWantedItem.addr,
      zt3_sym::BulletinRegional.addr,    zt3_sym::BulletinDeadline.addr,    zt3_sym::BulletinSeedOnly.addr,
      zt3_sym::BulletinSeedText.addr};
  std::vector<int> weight(generators.size(), 0);
  for (uint32_t j = 0; j < 32; j++) {
    const auto it = std::find(generators.begin(), generators.end(), AbsL(Table::Entry(j)));
    ASSERT_NE(it, generators.end()) << "entry " << j;
    weight[size_t(it - generators.begin())]++;
  }
  for (size_t g = 0; g < generators.size(); g++) EXPECT_GT(weight[g], 0) << "generator " << g;
}

// Bits 1 to 5 of the draw's first long pick the entry; the generator runs after it, and
// GenerateBulletin keeps d5 to d7, a0 and a4 (the set-up's and the refresh's counters).
TEST_F(Bulletins, TheDrawPicksTheEntryAndTheCallersRegistersAreKept) {
  for (uint32_t s = 1; s <= 12; s++) {
    Rng rng = StateOf(s);
    Rng model = rng;
    const uint32_t entry = (model.Next().first & 62) / 2;
    const auto [seed, other] = model.Next();
    Table t([&](uint32_t j) { return j == entry ? zt3_sym::BulletinSeedOnly.addr : zt3_sym::BulletinFollowUp.addr; });
    SetRandom(rng);
    Regs[D5] = 0x55555555, Regs[D6] = 0x66666666, Regs[D7] = 0x77777777;
    const auto got = Generate(zt3_sym::GenerateBulletin);
    ASSERT_EQ(got.size(), 1u) << "entry " << entry;
    EXPECT_EQ(got[0], (Notice{0x9822 + ((seed >> 16) & 3), 0, 0, 0, other, seed}));
    EXPECT_EQ(Regs[D5], 0x55555555u);
    EXPECT_EQ(Regs[D6], 0x66666666u);
    EXPECT_EQ(Regs[D7], 0x77777777u);
    EXPECT_EQ(Regs[A0], Record());
    EXPECT_EQ(Regs[A4], kObjectArea);
    Empty();
  }
}

TEST_F(Bulletins, AFullPortTakesNoNoticeWhateverTheDraws) {
  for (int i = 0; i < 18; i++) MemWriteWord(Record() + kNotices + 16 * uint32_t(i), 0x9822);
  MemWriteWord(Record() + kCountOff, 18);
  SetW(eq::currentRegion, 2);
  SetB(eq::AreaItemFlags + 3, 0x80);
  const std::vector<uint8_t> before = [] {
    std::vector<uint8_t> b;
    for (uint32_t a = Record(); a < Record() + kRecordBytes; a++) b.push_back(uint8_t(MemReadByte(a)));
    return b;
  }();
  SetRandom(Rng{0x0DDBA11, 0xC0FFEE});
  for (int n = 0; n < 200; n++) {
    Regs[A0] = Record(), Regs[A1] = Record() + kNotices + 16 * 18;
    Run(zt3_sym::GenerateBulletin);
    EXPECT_EQ(Regs[A1], Record() + kNotices + 16 * 18);
  }
  for (uint32_t a = Record(); a < Record() + kRecordBytes; a++)
    ASSERT_EQ(uint8_t(MemReadByte(a)), before[a - Record()]) << "offset " << a - Record() << ": flags too stay clear";
}

// ---- The person asked after ----------------------------------------------------------------

// The oldest seed kept is taken (word +6 = 1 for the newest, the last place's, else 2) and
// stays where it is; a place near here by step 1; the reward by the seed's low bits.
TEST_F(Bulletins, AFollowUpTakesTheOldestSeedAndKeepsIt) {
  struct Case {
    const char* what;
    std::array<uint32_t, 4> seeds;
    uint32_t taken, w6;
  };
  const Case cases[] = {
      {"the newest alone", {0x12345671, 0, 0, 0}, 0x12345671, 1},
      {"the newest and the oldest", {0x12345671, 0, 0, 0x80000002}, 0x80000002, 2},
      {"the second", {0, 0x00ABCDE3, 0, 0}, 0x00ABCDE3, 2},
      {"none", {0, 0, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Empty();
    for (int i = 0; i < 4; i++) SetL(eq::followUpSeeds + 4 * i, c.seeds[size_t(i)]);
    const auto got = Generate(zt3_sym::BulletinFollowUp);
    for (int i = 0; i < 4; i++) EXPECT_EQ(L(eq::followUpSeeds + 4 * i), c.seeds[size_t(i)]) << "kept " << i;
    if (!c.taken) {
      EXPECT_TRUE(got.empty());
      EXPECT_TRUE(nearAsks.empty());
      continue;
    }
    ASSERT_EQ(nearAsks.size(), 1u);
    EXPECT_EQ(nearAsks[0].d[1], kHere);
    EXPECT_EQ(nearAsks[0].d[2] & 0xFFFF, 1u);
    const uint32_t code = int32_t(c.taken) < 0 ? 0x981D : 0x981C;
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Notice{code, 0, (2 + (c.taken & 3)) * 40, c.w6, kNear, c.taken}));
  }
  // A refused place: nothing, the seed still kept.
  Empty();
  refuse = true;
  SetL(eq::followUpSeeds, 0x777);
  EXPECT_TRUE(Generate(zt3_sym::BulletinFollowUp).empty());
  EXPECT_EQ(L(eq::followUpSeeds), 0x777u);
}

TEST_F(Bulletins, ANewPersonIsADrawnSeedWithWordSix0) {
  bool seen[2] = {false, false};
  for (uint32_t s = 1; s < 40 && !(seen[0] && seen[1]); s++) {
    Empty();
    Rng rng = StateOf(s);
    SetRandom(rng);
    const uint32_t seed = rng.Next().first;
    const auto got = Generate(zt3_sym::BulletinNewSeed);
    const bool negative = int32_t(seed) < 0;
    seen[negative] = true;
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Notice{negative ? 0x981Du : 0x981Cu, 0, (2 + (seed & 3)) * 40, 0, kNear, seed}));
  }
  EXPECT_TRUE(seen[0] && seen[1]) << "both codes";
}

// ---- The place pick --------------------------------------------------------------------------

// Four tries, each a step of RandomBelow(3) and module 2's pick near here; a refusal or a
// level below 3 tries again; after four nothing is written, the generator stepped each time.
TEST_F(Bulletins, ThePlacePickTriesFourTimesForALevelOf3) {
  struct Case {
    const char* what;
    bool refused;
    std::vector<int> levels;
    size_t tries;
    bool found;
  };
  const Case cases[] = {
      {"four refusals", true, {5}, 4, false},
      {"four places of level 2", false, {2}, 4, false},
      {"levels 0, 1, then 3", false, {0, 1, 3}, 3, true},
      {"level 255 (unsigned)", false, {255}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Empty();
    refuse = c.refused;
    levels = c.levels;
    Rng rng{0xA5A5A5A5, 0x5A5A5A5A};
    SetRandom(rng);
    const auto got = Generate(zt3_sym::BulletinDeadline);
    ASSERT_EQ(nearAsks.size(), c.tries);
    for (size_t i = 0; i < c.tries; i++) {
      EXPECT_EQ(nearAsks[i].d[1], kHere);
      EXPECT_EQ(nearAsks[i].d[2], uint32_t(rng.Below(3))) << "try " << i;
    }
    EXPECT_EQ(got.size(), c.found ? 1u : 0u);
    if (!c.found) {
      EXPECT_EQ(L(eq::randomState), rng.s0) << "stepped four times";
      EXPECT_EQ(L(eq::randomState + 4), rng.s1);
    }
  }
}

// ---- The notices of a place ------------------------------------------------------------------

struct PlaceTables {
  static uint16_t W(const zt3_sym::Sym& t, uint32_t i) { return Word(t.addr + 2 * i); }
};

// The client to carry: every field from the model of its draws.
TEST_F(Bulletins, ATransportIsValuedByItsEntryBonusAndFactor) {
  bool followed = false, courier = false, charter = false;
  for (uint32_t s = 1; s <= 400; s++) {
    Empty();
    SetL(eq::followUpSeeds, 0);
    Rng rng = StateOf(s);
    SetRandom(rng);
    const auto got = Generate(zt3_sym::BulletinPlaceValue);
    const uint32_t step = rng.Below(3);
    const auto [seed, r] = rng.Next();
    const uint32_t e = (r & 28) / 4;
    const uint32_t x = ((r & 0xFFFF) * (r & 0xFFFF)) >> 16;
    const uint32_t k = ((x * x) >> 16) >> 12;
    uint32_t value = (PlaceTables::W(zt3_sym::PlaceValueEntries, 2 * e + 1) * (step + 3)) & 0xFFFF;
    value = (value + PlaceTables::W(zt3_sym::PlaceValueBonus, k)) & 0xFFFF;
    value = (value * PlaceTables::W(zt3_sym::PlaceValueFactors, (seed & 7) + 4)) & 0xFFFF;
    const uint32_t w6 = 4 * e + (k << 9) + (e == 7 ? 0x2000 : 0);
    const uint32_t code = 0x9819 + ((seed >> 12) & 1);
    ASSERT_EQ(got.size(), 1u) << s;
    EXPECT_EQ(got[0], (Notice{code, PlaceTables::W(zt3_sym::PlaceValueEntries, 2 * e), value, w6, kNear, seed})) << s;
    EXPECT_LE(value, 32767u) << "a fare a word shows";
    const bool kept = k >= 8 && e != 7;
    EXPECT_EQ(L(eq::followUpSeeds), kept ? seed : 0u) << s;
    followed |= kept, courier |= e == 7, charter |= code == 0x981A;
  }
  EXPECT_TRUE(followed && courier && charter) << "the draws reach every branch";
}

// The ship contract: the entry by bits 2 to 5 of the seed's draw, the code and the deadline
// by a second draw, the pay 1,000 a step more.
TEST_F(Bulletins, AShipContractTakesItsEntryCodeAndDeadlineFromTwoDraws) {
  for (uint32_t s = 1; s <= 100; s++) {
    Empty();
    Rng rng = StateOf(s);
    SetRandom(rng);
    const auto got = Generate(zt3_sym::BulletinDeadline);
    const uint32_t step = rng.Below(3);
    const auto [seed, r1] = rng.Next();
    const auto [c, r2] = rng.Next();
    const uint32_t j = (r1 >> 2) & 15;
    const uint32_t pay = 1000 * step + PlaceTables::W(zt3_sym::DeadlineEntries, 2 * j);
    const uint32_t description = 0x999D + PlaceTables::W(zt3_sym::DeadlineEntries, 2 * j + 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Notice{0x981E + ((c >> 16) & 3), description, pay & 0xFFFF,
                              (kToday - 0x11d5a0 + 7 + (r2 & 63)) & 0xFFFF, kNear, seed}))
        << s;
    EXPECT_LE(description, 0x99ACu);
  }
}

// The dealers: A once a port, blocked even where nothing is banned; B only where something
// is, and once.
TEST_F(Bulletins, TheDealersStandOnceAPortAndOnlyWhereGoodsAreBanned) {
  // Nothing banned.
  EXPECT_TRUE(Generate(zt3_sym::BulletinContrabandA).empty());
  EXPECT_EQ(RecB(Record(), kFlagsOff), 1u) << "A blocked until the next place";
  EXPECT_TRUE(Generate(zt3_sym::BulletinContrabandB).empty());
  EXPECT_EQ(RecB(Record(), kFlagsOff), 1u) << "B still free";
  SetB(eq::AreaItemFlags + 17, 0x8A);  // kind 17 banned here
  EXPECT_TRUE(Generate(zt3_sym::BulletinContrabandA).empty()) << "A already drawn at this port";
  Rng rng{0x13572468, 0x24681357};
  SetRandom(rng);
  auto got = Generate(zt3_sym::BulletinContrabandB);
  const uint32_t r = rng.Next().first;
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], (Notice{0x9828, 0xFFFF, 0, 0, r, r}));
  EXPECT_EQ(RecB(Record(), kFlagsOff), 3u);
  EXPECT_TRUE(Generate(zt3_sym::BulletinContrabandB).empty()) << "once";
  // At a fresh port with something banned, A names the port's own seed.
  MemWriteByte(Record() + kFlagsOff, 0);
  got = Generate(zt3_sym::BulletinContrabandA);
  const uint32_t rolled = kPortSeed << 1 | kPortSeed >> 31;
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], (Notice{0x9828, 0, 0, 0, rolled, rolled}));
  EXPECT_EQ(RecB(Record(), kFlagsOff), 1u);
}

// The buyer: the (n + 1)-th sold-out kind from kind 30 down, n = RandomBelow(12).
TEST_F(Bulletins, ABuyerWantsTheNthSoldOutKind) {
  const int soldOut[] = {30, 17, 4};
  std::vector<bool> seen(12, false);
  for (uint32_t s = 1; s < 400; s++) {
    Empty();
    for (int kind : soldOut) MemWriteWord(Record() + 4 * uint32_t(kind), 0);
    MemWriteWord(Record() + 4 * 17 + 2, 16383);
    Rng rng = StateOf(s);
    SetRandom(rng);
    const auto got = Generate(zt3_sym::BulletinWantedItem);
    const int n = rng.Below(12);
    seen[size_t(n)] = true;
    if (n >= 3) {
      EXPECT_TRUE(got.empty()) << "n = " << n << ", three sold out";
      continue;
    }
    const int kind = soldOut[n];
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Notice{0x9829, 0x8E00u + uint32_t(kind), kind == 17 ? 32766u : 200u, 0, uint32_t(kind),
                              L(eq::randomState)}));
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[5]);
  // A price that would pass 32,767 when doubled: nothing.
  int tried = 0;
  for (uint32_t s = 1; s < 200; s++) {
    Empty();
    MemWriteWord(Record() + 4 * 9, 0);
    MemWriteWord(Record() + 4 * 9 + 2, 16384);
    Rng rng = StateOf(s);
    SetRandom(rng);
    if (rng.Below(12) != 0) continue;
    tried++;
    EXPECT_TRUE(Generate(zt3_sym::BulletinWantedItem).empty());
  }
  EXPECT_GT(tried, 0);
}

// The offer boards: region 2's and region 1's, once a port; region 0 has none.
TEST_F(Bulletins, TheRegionsBoardStandsOnceAPort) {
  struct Case {
    int region;
    uint32_t code, bit;
  };
  for (const Case c : {Case{0, 0, 0}, Case{1, 0x9827, 8}, Case{2, 0x9826, 4}}) {
    Empty();
    SetW(eq::currentRegion, c.region);
    Rng rng{0xFACE0000u + uint32_t(c.region), 0xB00C};
    SetRandom(rng);
    const auto got = Generate(zt3_sym::BulletinRegional);
    if (!c.code) {
      EXPECT_TRUE(got.empty());
      EXPECT_EQ(RecB(Record(), kFlagsOff), 0u);
      continue;
    }
    ASSERT_EQ(got.size(), 1u) << c.region;
    EXPECT_EQ(got[0], (Notice{c.code, 0, 0, 0, rng.Next().first, 0}));
    EXPECT_EQ(RecB(Record(), kFlagsOff), c.bit);
    EXPECT_TRUE(Generate(zt3_sym::BulletinRegional).empty()) << "the next draws at this port";
  }
}

// The people who want a post and the causes: a new seed's bits give the code and the cause.
TEST_F(Bulletins, TheCrewAndTheCausesComeFromANewSeed) {
  for (uint32_t s = 1; s <= 20; s++) {
    Empty();
    Rng rng = StateOf(s);
    SetRandom(rng);
    auto got = Generate(zt3_sym::BulletinSeedOnly);
    auto [seed, other] = rng.Next();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Notice{0x9822 + ((seed >> 16) & 3), 0, 0, 0, other, seed}));
    Empty();
    got = Generate(zt3_sym::BulletinSeedText);
    std::tie(seed, other) = rng.Next();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Notice{0x982B + ((seed >> 16) & 1), 0x99C0 + (seed & 7), 0, 0, other, seed}));
  }
}

// ---- The day's turnover and a place's life ---------------------------------------------------

// A full port loses the notice drawn (its flag cleared) and takes one in its place: the count
// is lowered around the call.
TEST_F(Bulletins, TheDaysTurnoverRefillsAFullPort) {
  SetW(eq::areaLevel, 9);  // RandomBelow(7) < 9: always a turnover
  for (int i = 0; i < 18; i++) MemWriteWord(Record() + kNotices + 16 * uint32_t(i), 0x9827);
  MemWriteWord(Record() + kCountOff, 18);
  MemWriteByte(Record() + kFlagsOff, 0x0F);
  Table t([](uint32_t) { return zt3_sym::BulletinSeedOnly.addr; });
  Rng rng{0x600DF00D, 0x0BADCAFE};
  SetRandom(rng);
  Regs[A0] = Record();
  Run(zt3_sym::TurnOverPortBulletin);
  rng.Below(7);
  const int j = rng.Below(18);
  rng.Next();
  const uint32_t seed = rng.Next().first;
  EXPECT_EQ(Count(), 18u);
  EXPECT_EQ(At(j).code, 0x9822 + ((seed >> 16) & 3)) << "notice " << j << " refilled";
  EXPECT_EQ(RecB(Record(), kFlagsOff), 0x07u) << "region 1's board may come again";
  for (int i = 0; i < 18; i++)
    if (i != j) EXPECT_EQ(At(i).code, 0x9827u) << i;
}

class BulletinPlace : public Bulletins {
 protected:
  void Message(int m) {
    Regs[D0] = uint32_t(m);
    Run(zt3_sym::ModuleHeader7.addr + 4 + 4 * 2);
  }
  static std::vector<uint8_t> Ports() {
    std::vector<uint8_t> out;
    for (uint32_t a = eq::GVB + eq::portCount; a < eq::GVB + eq::portRecords + kRecordBytes; a++)
      out.push_back(uint8_t(MemReadByte(a)));
    for (uint32_t a = eq::GVB + eq::offerList; a < eq::GVB + eq::offerList + 25 * 24 + 4; a++)
      out.push_back(uint8_t(MemReadByte(a)));
    for (uint32_t a = eq::GVB + eq::followUpSeeds; a < eq::GVB + eq::followUpSeeds + 16; a++)
      out.push_back(uint8_t(MemReadByte(a)));
    return out;
  }
};

// A set-up and 30 days from one state give the same ports twice; a day during a jump changes
// nothing; every notice is a generator's.
TEST_F(BulletinPlace, ASetUpAndThirtyDaysFromOneStateAreAlike) {
  std::vector<uint8_t> runs[2];
  for (auto& run : runs) {
    SetRandom(Rng{0x600DF00D, 0x0BADCAFE});
    SetL(eq::gameClockDay, kToday);
    for (int i = 0; i < 4; i++) SetL(eq::followUpSeeds + 4 * i, 0);
    Message(2);
    for (int day = 0; day < 30; day++) {
      SetL(eq::gameClockDay, kToday + 1 + uint32_t(day));
      Message(15);
      const uint32_t n = Count();
      ASSERT_LE(n, 18u);
      for (uint32_t j = 0; j < n; j++) {
        const uint32_t code = At(int(j)).code;
        EXPECT_TRUE(code == 0 || (code >= 0x9819 && code <= 0x982C && code != 0x981B && code != 0x982A))
            << std::hex << code;
      }
    }
    run = Ports();
  }
  EXPECT_GT(Count(), 0u);
  ASSERT_EQ(runs[0].size(), runs[1].size());
  EXPECT_TRUE(runs[0] == runs[1]);
  SetB(eq::ShipStateByte, 8);
  const auto before = Ports();
  const uint32_t s0 = L(eq::randomState);
  Message(15);
  EXPECT_TRUE(Ports() == before) << "a jump under way";
  EXPECT_EQ(L(eq::randomState), s0);
}

}  // namespace
}  // namespace bulletins
