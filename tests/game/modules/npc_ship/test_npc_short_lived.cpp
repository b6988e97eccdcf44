// The short-lived objects the module drives (shortlived.s): sparks and flashes ageing by the
// frame's ticks, canisters and fittings taken in by the player's ship, and the counts and
// distances that end asteroids, canisters thrown out and dust. Removals and sparks are stood
// in for, so that a test sees each one asked for.
#include "npc_fixture.h"

namespace npc {
namespace {

constexpr int kRemove = 78, kRemoveSilently = 79, kSpark = 135, kCollisionMarked = 131, kBroadcast = 75;
constexpr uint32_t kFastTicks = 9942000;

class ShortLived : public NpcTest {
 protected:
  void SetUp() override {
    NpcTest::SetUp();
    Probe(12, 7);
    for (int k : {kRemove, kRemoveSilently, kSpark, kCollisionMarked, kBroadcast}) Stub(k);
    onRequest = [this](Request& r) {
      if (r.Is(Request::Service, kCollisionMarked)) {
        Regs[D0] = uint32_t(contact);
        Regs[D1] = uint32_t(toucher);
        SetNZ(contact, 1);
      }
      Answer(r);
    };
    SetL(gameTicksPerVbl, 994);
    SetL(frameGameTicks, 994);
    obj = Npc(70, 0x29, 92, 194);
  }
  void Update(const zt3_sym::Sym& handler) {
    requests.clear();
    Regs[A0] = obj;
    Regs[D2] = 994;
    Regs[D3] = 0;
    Run(handler);
  }
  void Second(const zt3_sym::Sym& handler, uint32_t seconds = 1) {
    requests.clear();
    Regs[A0] = obj;
    Regs[D1] = seconds;
    Run(handler);
  }
  static bool Removed() { return !OfService(kRemove).empty(); }
  static bool RemovedSilently() { return !OfService(kRemoveSilently).empty(); }

  uint32_t obj = 0;
  int contact = 0, toucher = 0;
};

// Sparks (drifting) and flashes (fading) age by the frame's ticks x 2^14 and 2^15: a borrow
// ends them silently, and so does a frame whose product does not fit 32 bits (the fast
// steps); a drifting spark in the middle of its life sheds another; a flash drawn larger than
// class 13 is gone.
TEST_F(ShortLived, SparksAndFlashesAgeByTheFramesTicks) {
  struct Case {
    const char* what;
    bool fading;
    uint32_t life, ticks;
    int sizeClass;
    bool gone, shed;
  } cases[] = {
      {"young", false, 0xF0000000, 994, -1, false, false},
      {"mid-life sheds", false, 0xC0000000, 994, -1, false, true},
      {"just past the shedding", false, 0xC9000000, 994, -1, false, false},
      {"at the shedding's start", false, 0xBC000000 + (994u << 14), 994, -1, false, true},
      {"spent: a borrow", false, 1000, 994, -1, true, false},
      {"exactly spent", false, 994u << 14, 994, -1, false, false},
      {"at 100 times", false, 0xF0000000, 99420, -1, false, false},
      {"at 10,000 times the product overflows", false, 0xFFFFFFFF, kFastTicks, -1, true, false},
      {"a flash", true, 0xF0000000, 994, 13, false, false},
      {"a flash twice as fast", true, (994u << 15) - 1, 994, -1, true, false},
      {"a flash drawn large", true, 0xF0000000, 994, 14, true, false},
      {"a flash never drawn", true, 0xF0000000, 994, -1, false, false},
      {"a flash at 10,000 times", true, 0xFFFFFFFF, kFastTicks, -1, true, false},
  };
  for (const Case& c : cases) {
    SetL(frameGameTicks, c.ticks);
    MemWriteLong(obj + lifetimeCounter, int(c.life));
    MemWriteByte(obj + drawSizeClass, c.sizeClass);
    Update(c.fading ? zt3_sym::UpdateFadingParticle : zt3_sym::UpdateDriftingParticle);
    EXPECT_EQ(RemovedSilently(), c.gone) << c.what;
    EXPECT_FALSE(Removed()) << c.what << ": no notices";
    EXPECT_EQ(!OfService(kSpark).empty(), c.shed) << c.what;
    if (!c.gone) EXPECT_EQ(RecL(obj, lifetimeCounter), c.life - (c.ticks << (c.fading ? 15 : 14))) << c.what;
  }
}

// An asteroid spins by the clock alone: angles A and B are the upper words of the clock's low
// long shifted by 6 + seed bits 16 to 18 and by 6 + seed bits 0 to 2, plus the seed's low
// and high words; the same clock gives the same axes.
TEST_F(ShortLived, AnAsteroidsSpinFollowsTheClock) {
  const uint32_t seed = 0xA5051234;  // shifts 11 and 10
  MemWriteLong(obj + nameSeed, int(seed));
  const uint32_t other = Object(71, 0x0F, 124);
  for (uint32_t clock : {0x12345678u, 0x12355678u, 0xFFFFFFFFu, 0u}) {
    SetL(eq::gameClock, clock);
    Update(zt3_sym::SpinObjectFromClock);
    const uint32_t a = ((clock << 11) >> 16) + (seed & 0xFFFF), b = ((clock << 10) >> 16) + (seed >> 16);
    Regs[D0] = a & 0xFFFF, Regs[D1] = b & 0xFFFF, Regs[A1] = other;
    Run(zt3_sym::AnglesToMatrixA);
    EXPECT_EQ(GetMatrix(obj), GetMatrix(other)) << std::hex << clock;
  }
  SetL(eq::gameClock, 0x12345678);
  Update(zt3_sym::SpinObjectFromClock);
  const auto first = GetMatrix(obj);
  SetL(eq::gameClock, 0x12355678);
  Update(zt3_sym::SpinObjectFromClock);
  EXPECT_NE(GetMatrix(obj), first) << "turned on with the clock";
}

// Pickups touched with contact bit 4: by another object lost with notices; by the player's
// ship taken in while the hold has room: a canister of kind 0 to 30 into the hold with its
// message, sound and message 22; a kind past 30 left; a fitting into the highest empty mount
// below the ship's count.
TEST_F(ShortLived, APickupIsTakenInByThePlayersShipAlone) {
  const uint32_t player = Object(100, 0x4F, kWren);
  SetL(eq::playerObject, player);
  struct Case {
    const char* what;
    int model, kind, contact, toucher, used;
    bool taken, lost;
  } cases[] = {
      {"a canister", eq::mdlCanister, 3, 0x10, 100, 5, true, false},
      {"the last kind", eq::mdlCanister, 30, 0x10, 100, 5, true, false},
      {"a kind past the hold's", eq::mdlCanister, 31, 0x10, 100, 5, false, false},
      {"the hold full", eq::mdlCanister, 3, 0x10, 100, 20, false, false},
      {"touched by another ship", eq::mdlCanister, 3, 0x10, 60, 5, false, true},
      {"a contact without bit 4", eq::mdlCanister, 3, 0x80, 100, 5, false, false},
      {"a fitting", kWren, 0, 0x10, 100, 5, true, false},
  };
  for (const Case& c : cases) {
    obj = Npc(70, 0x4F, 80, c.model);
    MemWriteWord(obj + modelLevelWord, c.kind);
    contact = c.contact, toucher = c.toucher;
    SetW(eq::HoldCapacity, 20);
    SetW(eq::HoldUsed, uint32_t(c.used));
    for (int k = 0; k < 31; k++) SetW(eq::HeldItemCounts + 2 * k, 0);
    for (int m = 0; m < 8; m++) MemWriteByte(player + weaponMounts + m, m < 1 ? 9 : 0);
    Update(zt3_sym::UpdateDriftingPickup);
    const bool canister = c.model == eq::mdlCanister;
    EXPECT_EQ(Removed(), c.taken || c.lost) << c.what;
    EXPECT_FALSE(RemovedSilently()) << c.what;
    EXPECT_EQ(W(eq::HoldUsed), uint32_t(c.used + (c.taken && canister))) << c.what;
    EXPECT_EQ(W(eq::HoldCapacity), uint32_t(20 - (c.taken && !canister))) << c.what;
    const std::vector<Request> shown = OfModule(12);
    const std::vector<Request> told = OfService(kBroadcast);
    if (c.taken && canister) {
      EXPECT_EQ(W(eq::HeldItemCounts + 2 * c.kind), 1u) << c.what;
      ASSERT_EQ(shown.size(), 1u) << c.what;
      EXPECT_EQ(shown[0].d[0] & 0xFFFF, 0x98EEu);
      EXPECT_EQ(shown[0].d[1] & 0xFFFF, uint32_t(0x8E00 + c.kind));
      EXPECT_EQ(shown[0].d[7], 0xFFFFFFFFu) << "a plain window";
      ASSERT_EQ(Sounds().size(), 1u);
      EXPECT_EQ(Sounds()[0].d[0] & 0xFFFF, 32u);
      EXPECT_EQ(Sounds()[0].d[1] & 0xFFFF, 1u);
      ASSERT_EQ(told.size(), 1u) << c.what;
      EXPECT_EQ(told[0].d[0] & 0xFFFF, 22u);
      EXPECT_EQ(told[0].d[1] & 0xFFFF, uint32_t(c.kind));
    } else {
      EXPECT_TRUE(shown.empty() && told.empty() && Sounds().empty()) << c.what;
      for (int k = 0; k < 31; k++) EXPECT_EQ(W(eq::HeldItemCounts + 2 * k), 0u) << c.what;
    }
    if (c.taken && !canister) {
      int fitted = 0;
      for (int m = 0; m < 8; m++) fitted += RecB(player, weaponMounts + m) == 192;
      EXPECT_EQ(fitted, 1) << c.what;
    }
  }
}

// The ends by count and distance: an asteroid drawn at class 16 or more is gone and the
// nearby count falls, never below 0; a canister thrown out counts its word down to drift; dust
// lasts about four real seconds at either step.
TEST_F(ShortLived, CountsAndDistancesEndShortLivedObjects) {
  struct Far {
    int sizeClass, count;
    bool gone;
    int after;
  } far[] = {{15, 3, false, 3}, {16, 3, true, 2}, {-1, 3, false, 3}, {16, 0, true, 0}, {100, 1, true, 0}};
  for (const Far& f : far) {
    MemWriteByte(obj + drawSizeClass, f.sizeClass);
    SetB(eq::NearbySpawnCount, uint32_t(f.count));
    Second(zt3_sym::ExpireNearbyObjectWhenFar);
    EXPECT_EQ(Removed(), f.gone) << f.sizeClass << " " << f.count;
    EXPECT_EQ(B(eq::NearbySpawnCount), uint32_t(f.after)) << f.sizeClass << " " << f.count;
  }
  for (int start : {6, 0}) {
    MemWriteByte(obj + aiState, 76);
    MemWriteWord(obj + hitTimer, start);
    int calls = 0;
    while (RecB(obj, aiState) == 76 && calls < 20) {
      Second(zt3_sym::CountDownToDrift);
      calls++;
    }
    EXPECT_EQ(RecB(obj, aiState), 80u);
    EXPECT_EQ(calls, start + 1) << "from " << start;
  }
  struct Dust {
    uint32_t step, seconds;
    int ticks;  // the tick that ends it
  } dust[] = {{994, 1, 4}, {994, 2, 2}, {kFastTicks, 200, 195}};
  for (const Dust& d : dust) {
    SetL(gameTicksPerVbl, d.step);
    MemWriteLong(obj + 134, 0);
    MemWriteByte(obj + drawSizeClass, 20);
    MemWriteByte(obj + updateCountdown, 0);
    int ticks = 0;
    do {
      Second(zt3_sym::ExpireAfterRealSeconds, d.seconds);
      ticks++;
    } while (!RemovedSilently() && ticks < 1000);
    EXPECT_EQ(ticks, d.ticks) << d.step;
  }
  MemWriteLong(obj + 134, 0);
  MemWriteByte(obj + drawSizeClass, 21);
  Second(zt3_sym::ExpireAfterRealSeconds);
  EXPECT_TRUE(RemovedSilently()) << "drawn very far";
  MemWriteByte(obj + drawSizeClass, 0);
  MemWriteByte(obj + updateCountdown, 1);
  Second(zt3_sym::ExpireAfterRealSeconds);
  EXPECT_TRUE(RemovedSilently()) << "skipped by the updates";
}

}  // namespace
}  // namespace npc
