// Removal and hits: the notices to the modules that follow objects, the shield and the hull,
// the damage effects and their chances (random states chosen from the generator's
// definition), a destroyed object's reward, wreck and cargo, and the cargo canisters.
#include <algorithm>
#include <cmath>
#include <set>

#include "objects_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

// Object slots and module slots are numbered separately: the 3 in kPlayer is the player's object
// slot, the 3 in kFollowers a module slot, so the two never clash. Slot 50 leaves plenty of free
// slots above it for the wreck and canisters, which are placed from slot 114 down.
constexpr int kPlayer = 3, kTarget = 50, kFollowers[] = {3, 11, 17};
// Bits 0 to 18, 0x7FFFF: the same 19 bits that the system draw picks from and that SystemNameTable
// is checked for.
constexpr uint32_t kAllSystems = (1u << 19) - 1;

// Builds a small world of recording modules, models and two ships, so that a test can call one
// routine and then read both the object records and the calls the modules received. Tests that
// loop over cases call SetUp again for each one, because a hit or removal leaves records, counters
// and the random state changed.
class Hits : public ObjectTable {
 protected:
  void SetUp() override {
    ObjectTable::SetUp();
    // The number given to ProbeHeader, not the module slot, is what SlotCalls filters by. The
    // three followers share header 11, so a single notice to all of them shows up as three entries
    // under SlotCalls(11).
    for (int n : kFollowers) SetModule(n, ProbeHeader(11), Flags(0, 0x04, 0, 0));
    SetModule(12, ProbeHeader(7), 0);                  // the menus' status line
    SetModule(5, ProbeHeader(2), Flags(0, 0x20, 0, 0));  // hears message 23
    SetModule(7, ProbeHeader(9), 0);                   // the item names
    Model ship;
    ship.hasStats = true;
    ship.stats.hullRating = 50;
    ship.stats.capacity = 40;
    ship.stats.score = 0x20;
    // The numbers matter later: a hull rating of 50 leaves the wreck's drawing size unchanged,
    // capacity 40 is the range of the hold draw, and 0x20 is added to the combat score. Models 20
    // and 78 are the ends of the range that leaves cargo, 18 and 80 lie just outside it.
    for (int m : {2, 20, 78, 80, 18}) AddModel(m, ship);
    Model body;  // no stats record
    AddModel(4, body);
    // 188 is the model a wreck gets and 184 the model of a canister.
    for (int m : {184, 188}) AddModel(m, Model{});
    // playerSlot and playerObject have to name the same ship, or the routines would disagree about
    // which object is the player's.
    SetB(playerSlot, kPlayer);
    SetL(playerObject, Rec(kPlayer));
    Ship(kPlayer, 0x4F, KindPlayer);
    Ship(kTarget, 0x4F, 0);
    SetState({0x2468ACE0, 0x13579BDF});
    // The port module's text slot (entered by a jump, its header in a4) names an item "Item k".
    onHeard = [](const Heard& h) {
      if (h.a[4] != ProbeHeader(9)) return;
      // The item number sits doubled in bits 1 to 9 of d0, so a low word of 24 gives "Item 12".
      // The loop below runs one step past the last letter to write the closing zero byte.
      const std::string name = "Item " + std::to_string((h.d[0] & 0x3FE) / 2);
      for (size_t i = 0; i <= name.size(); i++) MemWriteByte(h.a[0] + uint32_t(i), i < name.size() ? name[i] : 0);
    };
  }
  static constexpr int KindPlayer = 255;
  // Fills a slot with a ship in a known condition. The record is cleared first, so nothing from an
  // earlier ship remains; for the same reason a test that wants other values must write them after
  // this call. With shield 30 and hull 200, a hit of 31 is the smallest to reach the hull.
  void Ship(int slot, int status, int kind, int model = 2) {
    const uint32_t r = Rec(slot);
    for (uint32_t i = 0; i < 286; i++) MemWriteByte(r + i, 0);
    Live(slot, status);
    MemWriteByte(r + kindByte, kind);
    MemWriteWord(r + modelNumber, model);
    MemWriteWord(r + shieldLevel, 30);
    MemWriteWord(r + shieldCapacity, 100);
    MemWriteWord(r + hullStrength, 200);
    MemWriteLong(r + stateBits, kAllSystems);
    MemWriteByte(r + driveClass, 5);
    MemWriteWord(r + cargoCapacity, 0);
    // Each word differs (1000 to 1005) and none is zero, so a limit that an effect clears can be
    // told from the others.
    for (int i = 0; i < 6; i++) MemWriteWord(r + modelStatWords + 2 * uint32_t(i), 1000 + i);
    MemWriteLong(r + fuelLevel, 0x40000000);
    Put64(r + relativePosition, {1000, 2000, 3000});
  }
  // ApplyObjectHit; d0 (1 or 0) back.
  uint32_t Hit(int slot, int damage, int by = 0, uint32_t d3 = 0) {
    Scribble({A1, D0, D7, D3});
    Regs[9] = Rec(slot);
    Regs[0] = 0xFFFF0000u | uint32_t(damage);
    Regs[7] = 0x12345600u | uint32_t(by);
    Regs[3] = d3;
    CallKeeping(Entry(81), Mask({D0, D1, D2, D3, D4, D5, D6, D7, A1}));
    return Regs[0];
  }
  static std::vector<Heard> Notices() { return SlotCalls(11); }
  // The message numbers sent to the status line, in order; only the low word of d0 carries the
  // number.
  static std::vector<uint32_t> Messages() {
    std::vector<uint32_t> v;
    for (const Heard& h : SlotCalls(7)) v.push_back(h.d[0] & 0xFFFF);
    return v;
  }
  static bool Message23() {
    for (const Heard& h : SlotCalls(2))
      if ((h.d[0] & 0xFFFF) == 23) return true;
    return false;
  }
  // The table holds signed 16-bit words, one per drive class, hence the cast before widening.
  static int DriveSpace(int c) { return int(int16_t(AbsW(DriveSpaceTable.addr + 2 * uint32_t(c)))); }
  static int Held(int kind) { return int(W(HeldItemCounts + 2 * kind)); }
};

// ---- Removal.

TEST_F(Hits, RemovalTellsTheModulesThatFollowObjectsThenFreesTheSlot) {
  for (const bool notify : {false, true}) {
    SetUp();
    // A module that spoils a0 and d7: each one gets them again.
    onHeard = [](const Heard& h) {
      if (h.slot == 11) Regs[8] = Regs[7] = 0;
    };
    heard.clear();
    Scribble({A0, D7});
    Regs[8] = Rec(kTarget);
    Regs[7] = 0x00000077;
    // a0 and d7 are left out of the mask, so they must come back intact even though the module
    // above zeroes both.
    CallKeeping(notify ? RemoveObjectNotify.addr : Entry(78), Mask({D0, D1, D2, D3, D4, D5, D6}));
    const auto notices = Notices();
    ASSERT_EQ(notices.size(), 3u);
    for (size_t i = 0; i < 3; i++) {
      EXPECT_EQ(notices[i].a[0], Rec(kTarget));
      EXPECT_EQ(notices[i].d[0] & 0xFFFF, uint32_t(kTarget));
      EXPECT_EQ(notices[i].d[1], 0u);
      EXPECT_EQ(notices[i].d[7], notify ? 0x77u : 0u) << "RemoveObject hands the modules d7 = 0";
      EXPECT_EQ(notices[i].a[3], ProbeHeader(11));
    }
    EXPECT_EQ(Status(kTarget), 0);
    EXPECT_EQ(Regs[0], uint32_t(kTarget));
    EXPECT_EQ(GetZFlag(), notify ? 1 : 0) << "RemoveObject: the flags of d7 (0x77)";
  }
  // RemoveObject returns the flags of the caller's d7.
  SetUp();
  Regs[8] = Rec(kTarget);
  // A negative value sets N and clears Z, which the positive 0x77 of the loop could not show.
  Regs[7] = 0x80000000u;
  Call(Entry(78));
  EXPECT_EQ(N, 1u);
  EXPECT_EQ(GetZFlag(), 0);
}

// The transient statuses used here and in the next test, 0x29, 0x2A and 0x20, share bit 5, which
// the ordinary 0x4F lacks. For such an object all three entries behave alike: no notices, slot
// freed, and one taken off objectsReusableCount.
TEST_F(Hits, ATransientObjectGoesWithoutNotices) {
  for (const Sym* entry : {&RemoveObject, &RemoveObjectSilently, &RemoveObjectNotify}) {
    SetUp();
    Ship(60, 0x29, 0);
    SetW(objectsReusableCount, 4);
    Scribble({A0});
    Regs[8] = Rec(60);
    CallKeeping(entry->addr, Mask({D0, D1, D2, D3, D4, D5, D6}));
    EXPECT_TRUE(Notices().empty()) << entry->name;
    EXPECT_EQ(W(objectsReusableCount), 3u) << entry->name;
    EXPECT_EQ(Status(60), 0) << entry->name;
  }
  // Silently, a live object goes without notices too, and the count stays.
  SetUp();
  SetW(objectsReusableCount, 4);
  Regs[8] = Rec(kTarget);
  Call(Entry(79));
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(W(objectsReusableCount), 4u);
  EXPECT_EQ(Status(kTarget), 0);
  EXPECT_EQ(Regs[0], uint32_t(kTarget));
}

TEST_F(Hits, RemoveTransientObjectsEmptiesTheMainTablesTransientSlots) {
  for (int s : {100, 40, 21}) Ship(s, s == 40 ? 0x2A : 0x29, 0);
  MemWriteByte(kObjectArea + 0, 0x20);  // even slot 0
  SetL(objectAreaBase, G + 17348);      // another table current: the main one all the same
  // Four slots are emptied below but the count starts at 3: taking one off per slot would leave
  // 0xFFFF, so the final 0 shows that the count is not simply lowered for each.
  SetW(objectsReusableCount, 3);
  Regs[12] = 0;
  Call(Entry(80));
  for (int s : {100, 40, 21, 0}) EXPECT_EQ(Status(s), 0) << s;
  EXPECT_EQ(Status(kTarget), 0x4F);
  EXPECT_EQ(Status(kPlayer), 0x4F);
  EXPECT_EQ(W(objectsReusableCount), 0u);
  // a4 went in as zero and comes out pointing at the main table, and the low word of d0 ends at
  // -1, as a count down through slot 0 leaves it.
  EXPECT_EQ(Regs[12], kObjectArea);
  EXPECT_EQ(Regs[0] & 0xFFFF, 0xFFFFu);
  EXPECT_TRUE(Notices().empty());
}

// ---- Hits that the object survives.

TEST_F(Hits, TheShieldTakesTheHitFirstThenTheHull) {
  struct Case {
    const char* what;
    int damage, shield, hull;
    bool player, body, noStats;
    uint32_t result;
    int shieldAfter, hullAfter, sample;
    bool shieldDrawn, hitTimer, message23;
  } cases[] = {
      {"equal to the shield", 30, 30, 200, false, false, false, 1, 0, 200, 18, true, false, false},
      {"the player's shield", 30, 30, 200, true, false, false, 1, 0, 200, 18, true, false, true},
      {"less than the shield", 29, 30, 200, false, false, false, 1, 1, 200, 18, true, false, false},
      {"past the shield", 40, 30, 200, false, false, false, 1, 0, 190, 17, false, true, false},
      {"the player's hull", 40, 30, 200, true, false, false, 1, 0, 190, 17, false, true, true},
      {"one above the shield, hull 1", 31, 30, 1, false, false, false, 0, 0, 0, 8, false, false, false},
      {"leaves hull 1", 30, 0, 31, false, false, false, 1, 0, 1, 17, false, true, false},
      {"a body", 500, 30, 200, true, true, false, 1, 30, 200, 17, false, false, false},
      {"a model without stats", 500, 30, 200, true, false, true, 1, 30, 200, 17, false, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    const int slot = c.player ? kPlayer : kTarget;
    Ship(slot, c.body ? 0x1D : 0x4F, c.player ? KindPlayer : 0, c.noStats ? 4 : 2);
    MemWriteWord(Rec(slot) + shieldLevel, c.shield);
    MemWriteWord(Rec(slot) + hullStrength, c.hull);
    MemWriteLong(Rec(slot) + stateBits, 0);  // no systems to lose
    // The modules hear of the hit before it is applied.
    onHeard = [slot, shield = c.shield](const Heard& h) {
      if (h.slot != 11 || h.d[1] != 0xFFFFFFFFu) return;
      EXPECT_EQ(RecW(Rec(slot), shieldLevel), uint32_t(shield)) << "seen as it was";
    };
    const uint32_t d0 = Hit(slot, c.damage, 0);
    const auto notices = Notices();
    // At least three, not exactly: the destroyed case adds three removal notices after the hit
    // notices.
    ASSERT_GE(notices.size(), 3u) << c.what;
    for (size_t i = 0; i < 3; i++) {
      EXPECT_EQ(notices[i].a[0], Rec(slot)) << c.what;
      EXPECT_EQ(notices[i].d[0] & 0xFF, uint32_t(slot)) << c.what;
      EXPECT_EQ(notices[i].d[1], 0xFFFFFFFFu) << c.what << ": d1 = -1, a hit";
    }
    EXPECT_EQ(d0, c.result) << c.what;
    EXPECT_EQ(GetZFlag(), c.result == 0 ? 1 : 0) << c.what;
    EXPECT_EQ(int(RecW(Rec(slot), shieldLevel)), c.shieldAfter) << c.what;
    // The hull is compared only for survivors, as a destroyed object's slot has already been
    // freed.
    if (c.result) {
      EXPECT_EQ(int(RecW(Rec(slot), hullStrength)), c.hullAfter) << c.what;
    }
    ASSERT_FALSE(Samples().empty()) << c.what;
    EXPECT_EQ(Samples()[0], (std::pair<int, int>{c.sample, c.sample == 8 ? 2 : 1})) << c.what;
    EXPECT_EQ(RecB(Rec(slot), effectFlags) & 1, c.shieldDrawn ? 1u : 0u) << c.what;
    EXPECT_EQ(RecB(Rec(slot), hitTimer), c.hitTimer ? 10u : 0u) << c.what;
    EXPECT_EQ(Message23(), c.message23) << c.what;
    if (c.result) {
      EXPECT_EQ(Regs[9], Rec(slot)) << c.what << ": a1 kept";
    }
  }
}

// The chance of an effect by its definition: certain when the excess reaches a quarter of
// the hull left, else when (excess << 16 | the high word of d3) / 2 / quarter is at least a
// random word.
TEST_F(Hits, TheChanceOfADamageEffect) {
  int effects = 0;
  for (int n = 0; n < 400; n++) {
    SetUp();
    // The hull left is between 1 and 3000, so no trial destroys the ship and the effect alone is
    // measured.
    const int excess = 1 + int(R32() % 300), hull = excess + 1 + int(R32() % 3000);
    const uint32_t d3 = R32();
    MemWriteWord(Rec(kTarget) + shieldLevel, 0);
    MemWriteWord(Rec(kTarget) + hullStrength, hull);
    Rng rng = {R32(), R32()};
    SetState(rng);
    // With 1 to 3 hull left the quarter is 0, but the excess is at least 1 and the effect counts
    // as certain, so the division below never sees zero. For example, excess 100 with 1000 left
    // gives quarter 250; with d3 zero, q = 3276800 / 250 = 13107, a chance of 13108 in 65536,
    // about one in five.
    const int quarter = (hull - excess) >> 2;
    bool want = excess >= quarter;
    if (!want) {
      const uint32_t q = ((uint32_t(excess) << 16 | d3 >> 16) >> 1) / uint32_t(quarter);
      want = q >= (rng.Next().first & 0xFFFF);
    }
    Hit(kTarget, excess, 0, d3);
    const uint32_t r = Rec(kTarget);
    // The target has all its systems, drive class 5 and nonzero limits, so whichever effect comes
    // leaves a visible mark.
    bool changed = RecL(r, damagedSystemBits) != 0 || RecB(r, driveClass) != 5;
    for (int i = 0; i < 6; i++) changed = changed || RecW(r, modelStatWords + 2 * i) == 0;
    EXPECT_EQ(changed, want) << "excess " << excess << " hull " << hull;
    effects += want;
  }
  EXPECT_GT(effects, 20);
  EXPECT_LT(effects, 380);
}

TEST_F(Hits, OverManyHitsTheFourEffectsComeAtTheirRates) {
  // Hits that always cause an effect, on a ship other than the player's.
  SetState({0xC0FFEE11, 0x5EED5EED});
  int lost = 0, damaged = 0, limit = 0, system = 0;
  const int hits = 100000;
  for (int n = 0; n < hits; n++) {
    const uint32_t r = Rec(kTarget);
    // Only the fields an effect can touch, and those that decide whether it comes, are restored; a
    // full SetUp would also restart the random state and repeat the same hit. The excess of 500
    // against a quarter of (1000 - 500) / 4 = 125 makes an effect certain.
    MemWriteByte(kObjectArea + kTarget, 0x4F);
    MemWriteWord(r + shieldLevel, 0);
    MemWriteWord(r + hullStrength, 1000);
    MemWriteLong(r + stateBits, kAllSystems);
    MemWriteLong(r + damagedSystemBits, 0);
    MemWriteByte(r + driveClass, 5);
    for (int i = 0; i < 6; i++) MemWriteWord(r + modelStatWords + 2 * uint32_t(i), 1000);
    Regs[9] = r;
    Regs[0] = 500;
    Regs[7] = 0;
    // This loop skips Hit and its register checks for speed of repetition, so it has to load the
    // base registers a6 and a5 itself.
    Regs[14] = G;
    Regs[13] = ServiceJumpTable.addr;
    Harness_Call(ApplyObjectHit.addr);
    ASSERT_EQ(Regs[0], 1u);
    const int drive = int(RecB(r, driveClass));
    bool limitLost = false;
    for (int i = 0; i < 6; i++) limitLost = limitLost || RecW(r, modelStatWords + 2 * i) == 0;
    lost += drive == 0;
    damaged += drive == 1;
    limit += limitLost;
    system += RecL(r, damagedSystemBits) != 0;
  }
  EXPECT_EQ(lost + damaged + limit + system, hits) << "one effect a hit";
  // The four shares add up to 65536 and match the ranges of one random word: 0 to 2183, 2184 to
  // 7280, 7281 to 21844, and 21845 upward.
  const std::pair<int, int> rates[] = {{lost, 2184}, {damaged, 5097}, {limit, 14564}, {system, 43691}};
  for (auto [count, in65536] : rates) {
    // The count of a rare outcome is binomial. For a lost drive the mean is about 3333 and sigma
    // about 57, so the test allows some 284 either way.
    const double p = in65536 / 65536.0, mean = hits * p, sigma = std::sqrt(hits * p * (1 - p));
    EXPECT_NEAR(count, mean, 5 * sigma) << in65536 << " in 65536";
  }
}

// ---- The damage effects on the player's ship.

// A random state whose next draws meet `want` (tried from a fixed sequence of states).
template <typename F>
Rng StateWhere(F want) {
  Rng seeds{0x1234ABCD, 0x0F0F0F0F};
  for (int i = 0; i < 2000000; i++) {
    const auto [a, b] = seeds.Next();
    Rng r{a, b};
    if (want(r)) return Rng{a, b};
  }
  ADD_FAILURE() << "no state found";
  return {};
}

class Effects : public Hits {
 protected:
  // A hit on the player's ship that reaches the hull and always causes an effect.
  void HitPlayer(Rng state) {
    const uint32_t r = Rec(kPlayer);
    MemWriteWord(r + shieldLevel, 0);
    MemWriteWord(r + hullStrength, 1000);
    SetState(state);
    heard.clear();
    Hit(kPlayer, 500);
  }
};

// A roll below HoldCapacity lands in the hold, and if it falls on a used unit that unit turns into
// kind 30. Rolls 0 and 1 hit the two units already of kind 30, so the counts stay; 2 to 4 hit kind
// 4, giving 2 and 3. Rolls 5 and 7 land in empty space, which ends the effect with no message. The
// used total never changes, as a ruined unit still takes up room.
TEST_F(Effects, AHitRuinsTheUnitOfTheHoldTheDrawFallsOn) {
  // 3 units of kind 4 and 2 of kind 30: counted from kind 30 down.
  struct Case {
    int r;
    int ruined;  // -1: none
  } cases[] = {{0, 30}, {1, 30}, {2, 4}, {3, 4}, {4, 4}, {5, -1}, {7, -1}};
  for (const Case& c : cases) {
    SetUp();
    SetW(HoldCapacity, 10);
    SetW(HoldUsed, 5);
    SetW(HeldItemCounts + 2 * 4, 3);
    SetW(HeldItemCounts + 2 * 30, 2);
    // The first draw is RandomBelow of the model's capacity (40): it must give r.
    const Rng state = StateWhere([&](Rng s) { return s.Below(40) == c.r; });
    HitPlayer(state);
    EXPECT_EQ(W(HoldUsed), 5u) << c.r;
    EXPECT_EQ(Held(4), c.ruined == 4 ? 2 : 3) << c.r;
    EXPECT_EQ(Held(30), c.ruined == 4 ? 3 : 2) << c.r;
    if (c.ruined < 0) {
      EXPECT_TRUE(Messages().empty()) << c.r;
      continue;
    }
    ASSERT_EQ(Messages(), std::vector<uint32_t>{0x98B1}) << c.r;
    EXPECT_EQ(SlotCalls(7)[0].d[1] & 0xFFFF, uint32_t(0x8E00 + c.ruined)) << c.r;
    EXPECT_EQ(SlotCalls(7)[0].d[7], 0xFFFFFFFFu) << "without a sound";
    EXPECT_EQ(SlotCalls(7)[0].a[2], ProbeHeader(7));
  }
}

TEST_F(Effects, TheDriveLostOrDamagedAndALimitLostOnThePlayersShip) {
  struct Case {
    const char* what;
    // The draws are the hold roll, then this word, then for a limit the index of the one lost.
    uint16_t lo, hi;  // the word the second draw must fall in
    int driveAfter, toHold;
  } cases[] = {
      {"lost", 0, 2183, 0, -1},
      {"damaged", 2184, 7280, 1, -2},
      {"a limit", 7281, 21844, 5, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    SetW(HoldCapacity, 20);  // the hold roll misses: r of 40 at 20 or more
    SetW(HoldUsed, 7);
    SetW(HeldItemCounts + 60, 1);
    for (int i = 0; i < 6; i++) SetW(playerModelStatWords + 2 * i, 500);
    int limitIndex = -1;
    const Rng state = StateWhere([&](Rng s) {
      if (s.Below(40) < 20) return false;
      // The hold roll has to miss first, or the hit would end in the hold and this word would
      // never choose an effect.
      const uint16_t v = uint16_t(s.Next().first);
      if (v < c.lo || v > c.hi) return false;
      limitIndex = s.Below(6);
      return true;
    });
    HitPlayer(state);
    const uint32_t r = Rec(kPlayer);
    EXPECT_EQ(int(RecB(r, driveClass)), c.driveAfter) << c.what;
    // The space the drive gives up becomes hold space filled with kind 30, so capacity, used space
    // and the kind 30 count rise by the same amount and the free space stays at 13. A damaged
    // drive, which drops to class 1, frees 4 less than a lost one.
    const int w = c.toHold == -1 ? DriveSpace(5) : c.toHold == -2 ? DriveSpace(5) - 4 : 0;
    EXPECT_EQ(int(W(HoldCapacity)), 20 + w) << c.what;
    EXPECT_EQ(int(W(HoldUsed)), 7 + w) << c.what;
    EXPECT_EQ(Held(30), 1 + w) << c.what;
    EXPECT_EQ(RecL(r, fuelLevel), c.driveAfter == 0 ? 0u : 0x40000000u) << c.what;
    // A lost limit is cleared both in the ship's record and in the player's own copy of the six
    // words; the two must stay in step.
    for (int i = 0; i < 6; i++) {
      const bool cleared = c.toHold == 0 && i == limitIndex;
      EXPECT_EQ(RecW(r, modelStatWords + 2 * i), cleared ? 0u : uint32_t(1000 + i)) << c.what << " " << i;
      EXPECT_EQ(W(playerModelStatWords + 2 * i), cleared ? 0u : 500u) << c.what << " " << i;
    }
    const uint32_t token = c.toHold == 0 ? 0x98B4 : 0x98B3;
    ASSERT_EQ(Messages(), std::vector<uint32_t>{token}) << c.what;
    if (c.toHold == 0) {
      EXPECT_EQ(SlotCalls(7)[0].d[1] & 0xFFFF, uint32_t(0x9997 + limitIndex));
    }
    EXPECT_TRUE(Message23()) << c.what;
  }
  // A damaged drive with no drive fitted: the message all the same, nothing else.
  SetUp();
  MemWriteByte(Rec(kPlayer) + driveClass, 0);
  SetW(HoldCapacity, 20);
  HitPlayer(StateWhere([](Rng s) {
    if (s.Below(40) < 20) return false;
    const uint16_t v = uint16_t(s.Next().first);
    return v >= 2184 && v < 7281;
  }));
  EXPECT_EQ(RecB(Rec(kPlayer), driveClass), 0u);
  EXPECT_EQ(W(HoldCapacity), 20u);
  EXPECT_EQ(Messages(), std::vector<uint32_t>{0x98B3});
}

// The system draw picks a bit from 0 to 18 and tries again when that system isn't there. With only
// one such bit set, the state must reach it within 19 tries. The bit then moves from stateBits to
// damagedSystemBits.
TEST_F(Effects, ASystemKnockedOutIsNamedEvenBitEighteen) {
  for (int bit : {0, 7, 17, 18}) {
    SetUp();
    SetW(HoldCapacity, 0);
    MemWriteLong(Rec(kPlayer) + stateBits, 1u << bit | 1u << 31);  // bit 31 is never picked
    const Rng state = StateWhere([&](Rng s) {
      // With HoldCapacity 0 every hold roll misses, so its value doesn't matter, but it must still
      // be drawn to keep the later draws in step.
      s.Below(40);
      if (uint16_t(s.Next().first) < 21845) return false;
      for (int i = 0; i < 19; i++)
        if (s.Below(19) == bit) return true;
      return false;
    });
    HitPlayer(state);
    const uint32_t r = Rec(kPlayer);
    EXPECT_EQ(RecL(r, stateBits), 1u << 31) << bit;
    EXPECT_EQ(RecL(r, damagedSystemBits), 1u << bit) << bit;
    ASSERT_EQ(Messages(), std::vector<uint32_t>{0x98B2}) << bit;
    const uint32_t token = SlotCalls(7)[0].d[1] & 0xFFFF;
    EXPECT_EQ(token, AbsW(SystemNameTable.addr + 2 * uint32_t(bit))) << bit;
    EXPECT_NE(token, 0u) << "every bit has a name";
  }
  // With no system left the roll ends without a message.
  SetUp();
  SetW(HoldCapacity, 0);
  MemWriteLong(Rec(kPlayer) + stateBits, 0);
  HitPlayer(StateWhere([](Rng s) {
    s.Below(40);
    return uint16_t(s.Next().first) >= 21845;
  }));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(RecL(Rec(kPlayer), damagedSystemBits), 0u);
}

TEST_F(Effects, EverySystemBitHasADistinctName) {
  std::set<uint32_t> tokens;
  for (uint32_t bit = 0; bit < 19; bit++) tokens.insert(AbsW(SystemNameTable.addr + 2 * bit));
  EXPECT_EQ(tokens.size(), 19u);
  EXPECT_EQ(tokens.count(0), 0u);
}

// ---- Destruction.

// The canisters a destroyed object of capacity c leaves, by the definition, from the state
// after the wreck's orientation: kinds in the order they are made.
std::vector<int> CanistersRef(Rng s, int capacity, bool cargoModel) {
  std::vector<int> kinds;
  if (!cargoModel) return kinds;
  const int n = int(s.Below(6)) - 2;
  for (int i = 0; i <= n; i++) {
    kinds.push_back(15);
    // Each canister spends two draws on its drift; leaving them out would shift every later kind.
    s.Next(), s.Next();
  }
  int m = (capacity & 0xFFFF) >> 1;
  if (m >= 5) m = 4;
  if (m == 0) return kinds;
  const int r = s.Below(uint16_t(m));
  if (r < 2) return kinds;
  for (int i = 0; i <= r; i++) {
    const int index = int(s.Next().first & 31);
    kinds.push_back(MemReadByte(CanisterItemTable.addr + uint32_t(index)));
    s.Next(), s.Next();
  }
  return kinds;
}

TEST_F(Hits, ADestroyedShipLeavesAWreckAndItsCargo) {
  struct Case {
    int model, capacity;
  } cases[] = {{78, 8}, {20, 9}, {78, 3}, {80, 8}, {18, 8}, {20, 0}};  // model numbers are even
  for (const Case& c : cases) {
    for (int seed = 0; seed < 30; seed++) {
      SetUp();
      Ship(kTarget, 0x4F, 0, c.model);
      MemWriteWord(Rec(kTarget) + cargoCapacity, c.capacity);
      MemWriteWord(Rec(kTarget) + drawSizeBias, 4);
      // The copy in s follows the routine's generator: one draw for the wreck's orientation, then
      // the rest handed to CanistersRef. A killing hit takes no draw for an effect beforehand.
      Rng s{0x9E3779B9u * uint32_t(seed + 1), 0x7F4A7C15u + uint32_t(seed)};
      SetState(s);
      const uint32_t d0 = Hit(kTarget, 1000, kTarget + 1);
      ASSERT_EQ(d0, 0u);
      EXPECT_EQ(GetZFlag(), 1);
      // The wreck: the highest free slot, made from the ship, turned at random.
      const uint32_t wreck = Rec(114);
      ASSERT_EQ(Regs[9], wreck);
      EXPECT_EQ(Status(114), 9);
      EXPECT_EQ(RecW(wreck, modelNumber), 188u);
      EXPECT_EQ(RecB(wreck, controllerModule), 11u);
      EXPECT_EQ(RecB(wreck, aiState), 100u);
      EXPECT_EQ(RecL(wreck, vertexEntryCount), 0xFFFFFFFFu);
      EXPECT_EQ(RecW(wreck, modelParamWords + 2), 0xFFFFu);
      EXPECT_EQ(Get64(wreck + relativePosition), (V64{1000, 2000, 3000}));
      EXPECT_EQ(RecW(wreck, drawSizeBias), 4u) << "hull rating 50: one less, one more";
      const auto [a, b] = s.Next();
      const int sa = SineRef(uint16_t(a)), cb = CosineRef(uint16_t(b));
      EXPECT_EQ(int16_t(RecW(wreck, 2)), sa) << "AnglesToMatrixA's row 0, column 1";
      EXPECT_EQ(int16_t(RecW(wreck, 16)), cb);
      // Its cargo, in the slots below it.
      const std::vector<int> want = CanistersRef(s, c.capacity, c.model >= 20 && c.model <= 78);
      std::vector<int> got;
      // Canisters take the highest free slot each time, so reading downward from 113 gives them in
      // the order they were made. At most eight are made, well clear of the ship at 50.
      for (int slot = 113; slot > 0; slot--)
        if (Status(slot) == 15) got.push_back(int(RecW(Rec(slot), modelParamWords + 2)));
      EXPECT_EQ(got, want) << "model " << c.model << " capacity " << c.capacity << " seed " << seed;
      // Then the ship is removed with the modules told who destroyed it.
      EXPECT_EQ(Status(kTarget), 0);
      const auto notices = Notices();
      // Three notices of the hit, then three of the removal; only the latter carry the destroyer's
      // slot as checked below.
      ASSERT_EQ(notices.size(), 6u);
      for (size_t i = 3; i < 6; i++) {
        EXPECT_EQ(notices[i].d[1], 0u);
        EXPECT_EQ(notices[i].d[7] & 0xFF, uint32_t(kTarget + 1));
        EXPECT_EQ(notices[i].a[0], Rec(kTarget));
      }
    }
  }
}

// The shift by 22 turns a random long into a drift from -512 to 511. The same drift is added to
// the object's velocity and to its position, so the canister starts slightly off the object and
// moves away in that direction. z comes from the first draw, x and y from the second.
TEST_F(Hits, ACanisterIsANamedDriftingCopyOfTheObject) {
  Ship(kTarget, 0x4F, 0);
  MemWriteLong(Rec(kTarget) + objectVelocity, 100);
  Rng s = State();
  Scribble({A0, D0});
  Regs[8] = Rec(kTarget);
  Regs[0] = 0xABCD0000u | 12;
  CallKeeping(SpawnCargoCanister.addr, Mask({D0, D1, D2, D3, D4, D5, D6, A1}));
  const uint32_t c = Regs[9];
  ASSERT_EQ(c, Rec(114));
  EXPECT_EQ(Status(114), 15);
  EXPECT_EQ(RecW(c, modelNumber), 184u);
  EXPECT_EQ(RecW(c, modelParamWords + 2), 12u);
  EXPECT_EQ(RecB(c, kindByte), 250u);
  EXPECT_EQ(RecB(c, controllerModule), 11u);
  EXPECT_EQ(RecB(c, aiState), 76u);
  EXPECT_EQ(RecB(c, hitTimer), 0u);
  EXPECT_EQ(RecB(c, effectTimer), 6u);
  std::string name;
  for (uint32_t a = c + objectName; MemReadByte(a); a++) name += char(MemReadByte(a));
  EXPECT_EQ(name, "Item 12") << "the item's text";
  const int32_t z = int32_t(s.Next().first) >> 22;
  const auto [x, y] = s.Next();
  const int32_t dx = int32_t(x) >> 22, dy = int32_t(y) >> 22;
  EXPECT_EQ(int32_t(RecL(c, objectVelocity)), 100 + dx);
  EXPECT_EQ(int32_t(RecL(c, objectVelocity + 4)), dy);
  EXPECT_EQ(int32_t(RecL(c, objectVelocity + 8)), z);
  EXPECT_EQ(Get64(c + relativePosition), (V64{1000 + dx, 2000 + dy, 3000 + z}));
  // A full table leaves it out, d0 as it came.
  for (int slot = 1; slot < 115; slot++) MemWriteByte(kObjectArea + uint32_t(slot), 0x4F);
  Regs[8] = Rec(kTarget);
  Regs[0] = 0xABCD000Cu;
  Call(SpawnCargoCanister.addr);
  EXPECT_EQ(GetZFlag(), 1);
  EXPECT_EQ(Regs[0], 0xABCD000Cu);
}

// With no free slot a1 holds no wreck record: it comes back as kObjectArea + 115, one past the
// status byte of slot 114. The removal and its three notices still follow the three of the hit.
TEST_F(Hits, NoSlotForTheWreckStillRemovesTheShip) {
  for (int slot = 1; slot < 115; slot++)
    if (!Status(slot)) MemWriteByte(kObjectArea + uint32_t(slot), 0x4F);
  MemWriteWord(Rec(kTarget) + cargoCapacity, 8);
  Ship(kTarget, 0x4F, 0, 78);
  EXPECT_EQ(Hit(kTarget, 1000), 0u);
  EXPECT_EQ(Regs[9], kObjectArea + 115);
  EXPECT_EQ(Status(kTarget), 0);
  EXPECT_EQ(Notices().size(), 6u);
}

TEST_F(Hits, ATransientShipDestroyedHearsOfTheHitButGoesWithoutNotices) {
  Ship(60, 0x29, 0, 80);
  SetW(objectsReusableCount, 2);
  EXPECT_EQ(Hit(60, 1000), 0u);
  const auto notices = Notices();
  ASSERT_EQ(notices.size(), 3u);
  for (const Heard& h : notices) EXPECT_EQ(h.d[1], 0xFFFFFFFFu);
  EXPECT_EQ(W(objectsReusableCount), 1u);
}

// Money needs a bounty kind, a nonzero bounty, bit 6 of the player's stateBits and the player as
// destroyer; the score needs only the last. The low word of the bounty is paid tenfold: 0x2345 is
// 9029, so 1000 becomes 91290, while the message gets the full long. The score message comes when
// the high word changes, as in 0xFFF0 + 0x20 = 0x10010.
TEST_F(Hits, ThePlayersRewardForADestroyedShip) {
  struct Case {
    const char* what;
    int kind;
    uint32_t bounty, player6, score, by;
    uint32_t moneyAfter, scoreAfter;
    std::vector<uint32_t> messages;
  } cases[] = {
      {"a bounty", 251, 0x00012345, 0x40, 0x10, kPlayer, 1000 + 0x2345 * 10, 0x30, {0x8635}},
      {"without the target computer", 251, 0x00012345, 0, 0x10, kPlayer, 1000, 0x30, {}},
      {"no bounty on it", 251, 0, 0x40, 0x10, kPlayer, 1000, 0x30, {}},
      {"not a bounty kind", 0, 0x00012345, 0x40, 0x10, kPlayer, 1000, 0x30, {}},
      {"the score crosses up", 0, 0, 0, 0x0000FFF0, kPlayer, 1000, 0x00010010, {0x98B8}},
      {"someone else's kill", 251, 0x00012345, 0x40, 0x0000FFF0, 9, 1000, 0x0000FFF0, {}},
      {"nobody's", 251, 0x00012345, 0x40, 0x0000FFF0, 0, 1000, 0x0000FFF0, {}},
  };
  for (const Case& c : cases) {
    SetUp();
    Ship(kTarget, 0x4F, c.kind);
    MemWriteLong(Rec(kTarget) + bountyValue, c.bounty);
    MemWriteLong(Rec(kPlayer) + stateBits, c.player6);
    SetL(MoneyBalance, 1000);
    SetL(combatScore, c.score);
    Hit(kTarget, 1000, int(c.by));
    EXPECT_EQ(L(MoneyBalance), c.moneyAfter) << c.what;
    EXPECT_EQ(L(combatScore), c.scoreAfter) << c.what;
    EXPECT_EQ(Messages(), c.messages) << c.what;
    for (const Heard& h : SlotCalls(7)) {
      EXPECT_EQ(h.d[7] & 0xFFFF, 57u) << c.what << ": with the message sound";
      if ((h.d[0] & 0xFFFF) == 0x8635) {
        EXPECT_EQ(h.d[3], c.bounty);
      }
      if ((h.d[0] & 0xFFFF) == 0x98B8) {
        // d1 is the score value just added and d2 the high word from before the change, so a
        // reader can tell which way it went.
        EXPECT_EQ(h.d[1], 0x20u);
        EXPECT_EQ(h.d[2], c.score >> 16);
      }
    }
  }
  // A negative score value crossing back down sends the message as well.
  SetUp();
  // Adding model 2 again puts this score in place of the one from SetUp. 0x10010 - 0x20 = 0xFFF0
  // takes the high word from 1 to 0, and d1 holds the value sign-extended to a long.
  AddModel(2, [] {
    Model m;
    m.hasStats = true;
    m.stats.score = -0x20;
    return m;
  }());
  SetL(combatScore, 0x00010010);
  Hit(kTarget, 1000, kPlayer);
  EXPECT_EQ(L(combatScore), 0x0000FFF0u);
  ASSERT_EQ(Messages(), std::vector<uint32_t>{0x98B8});
  EXPECT_EQ(SlotCalls(7)[0].d[1], 0xFFFFFFE0u);
  EXPECT_EQ(SlotCalls(7)[0].d[2], 1u);
}

// The wreck starts one step below the ship's drawing bias and gains a step at hull rating 10 and
// another at 400; the cases sit on both sides of each limit. Sample 10 also starts at rating 10.
TEST_F(Hits, TheWreckIsDrawnBiggerForBiggerShips) {
  const std::pair<int, int> cases[] = {{9, -1}, {10, 0}, {399, 0}, {400, 1}};
  for (auto [rating, change] : cases) {
    SetUp();
    Model m;
    m.hasStats = true;
    m.stats.hullRating = rating;
    AddModel(2, m);
    MemWriteWord(Rec(kTarget) + drawSizeBias, 10);
    // 5000 is far beyond the 230 of shield and hull together, so the ship is destroyed whatever
    // its rating.
    Hit(kTarget, 5000);
    EXPECT_EQ(int(int16_t(RecW(Rec(114), drawSizeBias))), 10 + change) << rating;
    const auto samples = Samples();
    EXPECT_EQ(std::count(samples.begin(), samples.end(), std::pair<int, int>{10, 2}), rating >= 10 ? 1 : 0);
  }
}

}  // namespace
}  // namespace kt
