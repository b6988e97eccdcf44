// Module 7's dated offers: the list and its end long, the rating, the generators' places,
// deadlines and values, the fill at a place and a day's expiry and draws. Modules 2 and 6 are
// probes: module 2 answers with a place near (or refuses), module 6 with its level and region.
#include <algorithm>
#include <vector>

#include "ship_fixture.h"

namespace offers {
namespace {

using namespace ship;

constexpr int kOfferBytes = 24;
constexpr uint32_t kNear = 0xA0000180;  // the place module 2 names
constexpr uint32_t kToday = 0x11d5a0;

struct Offer {
  uint32_t token, place, deadline, value, description, seed;
};

class Offers : public ShipTest {
 protected:
  bool refuse = false;
  int level = 5, areaType = 0x45;  // region 1
  int presence = 2, ratingA = 500, ratingB = 100;
  std::vector<Request> nearAsks;
  void SetUp() override {
    ShipTest::SetUp();
    const uint32_t h = zt3_sym::ModuleHeader7.addr;
    SetModule(7, h, uint32_t(MemReadLong(h)));
    Probe(2, 7);
    Probe(6, 7);
    SetW(eq::currentRegion, 1);
    SetL(eq::CurrentPlaceId, 0xA0000040);
    onRequest = [this](Request& c) {
      if (c.Is(Request::Module, 2, 7)) {
        nearAsks.push_back(c);
        Regs[D0] = refuse ? 0 : kNear;
        nZ = refuse ? 0 : 1;
      } else if (c.Is(Request::Module, 6, 7)) {
        if ((c.d[0] & 0xFF) == 2) {
          Regs[D2] = uint32_t(presence), Regs[D6] = uint32_t(ratingB), Regs[D7] = uint32_t(ratingA);
        } else {
          Regs[D0] = uint32_t(level), Regs[D1] = 3, Regs[D2] = uint32_t(areaType);
        }
      }
    };
  }
  static uint32_t At(int j) { return eq::GVB + uint32_t(eq::offerList + kOfferBytes * j); }
  std::vector<Offer> List() {
    std::vector<Offer> out;
    for (int j = 0; j < 25 && L(eq::offerList + kOfferBytes * j) != 0; j++) {
      const uint32_t r = At(j);
      out.push_back({AbsL(r), AbsL(r + 4), AbsL(r + 8), AbsL(r + 12), AbsL(r + 16), AbsL(r + 20)});
    }
    return out;
  }
  void Fill(int n, uint32_t deadline = kToday + 30) {
    for (int j = 0; j < n; j++) {
      MemWriteLong(At(j), 0x9853), MemWriteLong(At(j) + 4, int(kNear)), MemWriteLong(At(j) + 8, int(deadline));
      MemWriteLong(At(j) + 12, 100 + j), MemWriteLong(At(j) + 16, 0x9957), MemWriteLong(At(j) + 20, j);
    }
    MemWriteLong(At(n), 0);
  }
  void Generator(const zt3_sym::Sym& g, int r) {
    Regs[D7] = uint32_t(r);
    Run(g);
  }
  static uint16_t Word(uint32_t a) { return uint16_t(AbsW(a)); }
};

// ---- The list ------------------------------------------------------------------------------

TEST_F(Offers, AppendAddsBeforeTheEndUntil25AndThenDropsTheOffer) {
  for (int n : {0, 7, 24, 25}) {
    Fill(n);
    if (n == 25) MemWriteLong(eq::GVB + 10392, 0);
    Regs[D0] = 0xFFFF9854, Regs[D1] = 0x1234, Regs[D2] = kToday + 9, Regs[D3] = 700, Regs[D4] = 0x9958;
    Regs[A0] = 0xCAFE;
    Run(zt3_sym::AppendOffer);
    EXPECT_EQ(Regs[D4], 0x9958u) << n;
    const auto l = List();
    if (n == 25) {
      EXPECT_TRUE(nZ != 0) << "full: Z clear";
      EXPECT_EQ(l.size(), 25u);
      EXPECT_EQ(L(10392), 0u) << "the end long stays 0";
      continue;
    }
    EXPECT_TRUE(nZ == 0) << n << ": stored, Z set";
    ASSERT_EQ(l.size(), size_t(n + 1));
    const Offer& o = l.back();
    EXPECT_EQ(o.token, 0x9854u) << "the first word 0";
    EXPECT_EQ(o.place, 0x1234u);
    EXPECT_EQ(o.deadline, kToday + 9);
    EXPECT_EQ(o.value, 700u);
    EXPECT_EQ(o.description, 0x9958u);
    EXPECT_EQ(o.seed, 0xCAFEu);
    EXPECT_EQ(L(eq::offerList + kOfferBytes * (n + 1)), 0u);
  }
}

// ---- Generators ----------------------------------------------------------------------------

// G1: above 256 only; the place near the region's base, its level 3 or more; i from the first
// draw, the deadline 14 + (second draw & 63) days on, entry i of its values.
TEST_F(Offers, TheRegionalOfferNeedsItsRatingAndAPlaceOfItsLevel) {
  Fill(0);
  Generator(zt3_sym::OfferG1, 256);
  EXPECT_TRUE(List().empty());
  EXPECT_TRUE(nearAsks.empty()) << "r = 256: not asked";
  for (int lv : {2, 3}) {
    Fill(0);
    level = lv;
    Rng rng{0x600DF00D, 0x0BADCAFE};
    SetRandom(rng);
    nearAsks.clear();
    Generator(zt3_sym::OfferG1, 257);
    const int k = rng.Below(3);
    ASSERT_EQ(nearAsks.size(), 1u);
    EXPECT_EQ(nearAsks[0].d[1], AbsL(zt3_sym::OfferBasePlaces.addr + 4)) << "region 1's base place";
    EXPECT_EQ(nearAsks[0].d[2] & 0xFFFF, uint32_t(k));
    const auto l = List();
    if (lv < 3) {
      EXPECT_TRUE(l.empty()) << "level 2";
      continue;
    }
    const auto [seed, r1] = rng.Next();
    const auto [d0, r2] = rng.Next();
    (void)d0;
    const int i = int(r1 & 14) / 2;
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].token, 38998u);
    EXPECT_EQ(l[0].place, kNear);
    EXPECT_EQ(l[0].seed, seed);
    EXPECT_EQ(l[0].deadline, kToday + 14 + (r2 & 63));
    EXPECT_EQ(l[0].description, uint32_t(39333 + i));
    EXPECT_EQ(l[0].value, Word(AbsL(zt3_sym::RegionalOfferG1.addr + 4) + 2 * uint32_t(i)));
  }
  // Region 3 has no base place: nothing asked.
  Fill(0);
  SetW(eq::currentRegion, 3);
  nearAsks.clear();
  Generator(zt3_sym::OfferG1, 5000);
  EXPECT_TRUE(nearAsks.empty());
  EXPECT_TRUE(List().empty());
}

// G4 with i = 7 and k = 2: (7 + 4 + 3) x 50 = 700 and description 39262; a place of another
// region or below level 3 makes none.
TEST_F(Offers, ALocalOfferIsValuedByItsDescriptionAndStep) {
  Rng start{0, 0};
  for (uint32_t s = 1;; s++) {
    Rng r{s * 0x9E3779B9u, 0x7F4A7C15u};
    Rng p = r;
    if (p.Below(8) == 7 && p.Below(3) == 2) {
      start = r;
      break;
    }
  }
  struct Case {
    const char* what;
    int level, areaType;
    bool made;
  } cases[] = {{"level 5, region 1", 5, 0x45, true}, {"level 2", 2, 0x45, false}, {"region 2", 5, 0x85, false}};
  for (const Case& c : cases) {
    Fill(0);
    level = c.level, areaType = c.areaType;
    Rng rng = start;
    SetRandom(rng);
    nearAsks.clear();
    Generator(zt3_sym::OfferG4, 0);
    rng.Below(8), rng.Below(3);
    ASSERT_EQ(nearAsks.size(), 1u);
    EXPECT_EQ(nearAsks[0].d[1], 0xA0000040u) << "near this place";
    EXPECT_EQ(nearAsks[0].d[2] & 0xFFFF, 2u);
    const auto l = List();
    if (!c.made) {
      EXPECT_TRUE(l.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(l.size(), 1u);
    const uint32_t seed = rng.Next().first;
    const int days = rng.Below(14);
    EXPECT_EQ(l[0].token, 38995u);
    EXPECT_EQ(l[0].value, 700u);
    EXPECT_EQ(l[0].description, 39262u);
    EXPECT_EQ(l[0].seed, seed);
    EXPECT_EQ(l[0].deadline, kToday + 10 + uint32_t(days));
  }
}

// offerRatingA below offerRatingB: r = 0, so only G4 makes offers.
TEST_F(Offers, ALowStandingGetsOnlyTheLocalOffers) {
  Fill(0);
  SetW(eq::offerRatingA, 100), SetW(eq::offerRatingB, 900);
  SetRandom(Rng{0x12345678, 0x9ABCDEF0});
  for (int n = 0; n < 60; n++) Run(zt3_sym::GenerateOffer);
  const auto l = List();
  EXPECT_GT(l.size(), 5u);
  for (const Offer& o : l) {
    EXPECT_EQ(o.token, 38995u);
    EXPECT_GE(o.description, 39255u);
    EXPECT_LE(o.description, 39262u);
  }
  // Above 1,296 every kind comes up.
  SetW(eq::offerRatingA, 2000), SetW(eq::offerRatingB, 0);
  std::vector<uint32_t> tokens;
  for (int board = 0; board < 5; board++) {
    Fill(0);
    for (int n = 0; n < 20; n++) Run(zt3_sym::GenerateOffer);
    for (const Offer& o : List()) tokens.push_back(o.token);
  }
  for (uint32_t t : {38995u, 38996u, 38997u, 38998u}) EXPECT_NE(std::find(tokens.begin(), tokens.end(), t), tokens.end()) << t;
}

// ---- The fill and the days -----------------------------------------------------------------

// At a place: the list emptied, the ratings and limit from module 6, limit + 1 draws (with r
// = 0 and every place refused only G4 draws: RandomBelow(8) and RandomBelow(3)).
TEST_F(Offers, APlaceEmptiesTheListAndDrawsTheLimitAndOneMore) {
  Fill(10);
  refuse = true;
  ratingA = 100, ratingB = 300, presence = 3;
  Rng rng{0x0F0F0F0F, 0x31415926};
  SetRandom(rng);
  Regs[D1] = 0xA0000040;
  Run(zt3_sym::SetUpOffers);
  EXPECT_EQ(L(eq::offerList), 0u);
  EXPECT_EQ(W(eq::offerDrawLimit), 32u);
  EXPECT_EQ(W(eq::offerRatingA), 100u);
  EXPECT_EQ(W(eq::offerRatingB), 300u);
  const uint32_t table = zt3_sym::OfferGeneratorTable.addr;
  size_t asks = 0;
  for (int n = 0; n < 33; n++) {
    const uint32_t g = rng.Next().first & 30;
    if (AbsL(table + 2 * g) == zt3_sym::OfferG4.addr) rng.Below(8), rng.Below(3), asks++;
  }
  EXPECT_EQ(nearAsks.size(), asks);
  EXPECT_EQ(L(eq::randomState), rng.s0);
  EXPECT_EQ(L(eq::randomState + 4), rng.s1);
}

// A day: the first offer due by today + 4 goes, the later ones move down; one a day.
TEST_F(Offers, ADayWithdrawsOneOfferDueAndDrawsThree) {
  refuse = true;  // the draws make nothing
  SetW(eq::offerDrawLimit, 24);
  Fill(4);
  MemWriteLong(At(1) + 8, int(kToday + 3));
  MemWriteLong(At(3) + 8, int(kToday + 2));
  MemWriteLong(At(0) + 8, int(kToday + 5));
  Run(zt3_sym::RefreshOffers);
  auto l = List();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0].value, 100u);
  EXPECT_EQ(l[1].value, 102u) << "the first due gone, the later moved down";
  EXPECT_EQ(l[2].value, 103u);
  EXPECT_EQ(L(eq::offerList + kOfferBytes * 3), 0u);
  Run(zt3_sym::RefreshOffers);
  l = List();
  ASSERT_EQ(l.size(), 2u) << "the second the next day";
  EXPECT_EQ(l[1].value, 102u);
  // Today + 4 goes, today + 5 stays.
  Fill(2);
  MemWriteLong(At(0) + 8, int(kToday + 5));
  MemWriteLong(At(1) + 8, int(kToday + 4));
  Run(zt3_sym::RefreshOffers);
  l = List();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].deadline, kToday + 5);
  // 25 offers, the last due: the end long moves down too.
  Fill(25);
  MemWriteLong(eq::GVB + 10392, 0);
  MemWriteLong(At(24) + 8, int(kToday));
  Run(zt3_sym::RefreshOffers);
  EXPECT_EQ(List().size(), 24u);
  EXPECT_EQ(L(eq::offerList + kOfferBytes * 24), 0u);
  // Three draws: each RandomBelow(25) at or below the limit makes a GenerateOffer.
  Fill(0);
  SetW(eq::offerDrawLimit, 10);
  SetW(eq::offerRatingA, 0), SetW(eq::offerRatingB, 0);
  Rng rng{0xABCDEF01, 0x10FEDCBA};
  SetRandom(rng);
  Run(zt3_sym::RefreshOffers);
  const uint32_t table = zt3_sym::OfferGeneratorTable.addr;
  for (int d = 0; d < 3; d++) {
    if (rng.Below(25) > 10) continue;
    const uint32_t g = rng.Next().first & 30;
    if (AbsL(table + 2 * g) == zt3_sym::OfferG4.addr) rng.Below(8), rng.Below(3);
  }
  EXPECT_EQ(L(eq::randomState), rng.s0);
  EXPECT_EQ(L(eq::randomState + 4), rng.s1);
}

}  // namespace
}  // namespace offers
