// Ship upkeep with the passing of time: the shield recharging, the hull repairing itself,
// the timers, the fuel thrust burns and the refills, and the wear that makes systems and
// drives fail.
#include "objects_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

// Runs three module entries on ship records in emulated memory: 82 for the passing of time, 136
// for burning fuel and 83 for wear. A case rebuilds the whole fixture by calling SetUp itself,
// sets a few record fields and globals, makes the call and compares the fields afterwards.
// Messages to the player are caught by a probe module and read back from the list of heard calls.
// For wear, the Rng model starts from the same state as the emulated generator and predicts which
// system or drive fails.
constexpr int kPlayer = 3, kOther = 40;

class Upkeep : public ObjectTable {
 protected:
  void SetUp() override {
    ObjectTable::SetUp();
    SetModule(12, ProbeHeader(7), 0);  // the menus' status line
    Model ship;
    ship.hasStats = true;
    ship.stats.hullRating = 300;
    AddModel(2, ship);
    AddModel(4, Model{});  // no stats record
    SetB(playerSlot, kPlayer);
    for (int s : {kPlayer, kOther}) Ship(s);
  }
  // The record is zeroed first, since Live then writes the slot number inside it. The nearly full
  // tank keeps the burn in Step from emptying it, and the six words of 900 show later whether
  // steering and thrust were taken away.
  void Ship(int slot, int model = 2) {
    const uint32_t r = Rec(slot);
    for (uint32_t i = 0; i < 286; i++) MemWriteByte(r + i, 0);
    Live(slot, 0x4F);
    MemWriteWord(r + modelNumber, model);
    MemWriteLong(r + fuelLevel, 0x7FFFFFFF);
    for (int i = 0; i < 6; i++) MemWriteWord(r + modelStatWords + 2 * uint32_t(i), 900);
  }
  void Step(int slot, int t) {
    Scribble({A0, D1});
    Regs[8] = Rec(slot);
    // The time is passed in the low word; the high word holds junk that must not affect the
    // result.
    Regs[1] = 0xABCD0000u | uint32_t(t);
    CallKeeping(Entry(82), Mask({D0, D2, D3, D4, D5, D7, A3}));
  }
  void Burn(int slot, uint32_t amount) {
    Scribble({A0, D0});
    Regs[8] = Rec(slot);
    Regs[0] = amount;
    CallKeeping(Entry(136), Mask({D0, D1, D3, D4, D5, D6, A2}));
  }
  static std::vector<uint32_t> Messages() {
    std::vector<uint32_t> v;
    for (const Heard& h : SlotCalls(7)) v.push_back(h.d[0] & 0xFFFF);
    return v;
  }
  static void Set(int slot, int field, int width, uint32_t v) {
    const uint32_t a = Rec(slot) + uint32_t(field);
    width == 1 ? MemWriteByte(a, int(v)) : width == 2 ? MemWriteWord(a, int(v)) : MemWriteLong(a, int(v));
  }
};

TEST_F(Upkeep, TheShieldRechargesTowardsItsCapacity) {
  struct Case {
    int capacity, level, t;
    bool fast;
    int after;
  } cases[] = {
      {100, 0, 1, false, 1},    {100, 0, 1, true, 3},        {100, 99, 1, true, 100},
      {3000, 0, 30, true, 764}, {3000, 0, 30, false, 382},   // 90,000 keeps its low 16 bits
      {100, 150, 1, false, 100}, {100, 100, 40, true, 100},  // above the capacity: brought down
  };
  // The gain is capacity x t, cut to 16 bits, then divided by 64, or by 32 with bit 12 set. For
  // 3000 and 30 the product 90,000 becomes 24,464, which gives 382 or 764. The result is held to
  // the capacity, so 99 + 3 ends at 100.
  for (const Case& c : cases) {
    SetUp();
    Set(kOther, shieldCapacity, 2, uint32_t(c.capacity));
    Set(kOther, shieldLevel, 2, uint32_t(c.level));
    Set(kOther, stateBits, 4, c.fast ? 1u << 12 : 0);
    Step(kOther, c.t);
    EXPECT_EQ(int(RecW(Rec(kOther), shieldLevel)), c.after) << c.capacity << " " << c.level << " " << c.t;
  }
  // From 0 to 100 in 100 seconds at the slow rate.
  SetUp();
  Set(kOther, shieldCapacity, 2, 100);
  int seconds = 0;
  // One second gives 100 / 64, cut to 1, so the lost fractions stretch the recharge to 100 steps.
  // The limit of 1000 ends the loop if the level stops rising.
  while (RecW(Rec(kOther), shieldLevel) < 100 && seconds < 1000) {
    Step(kOther, 1);
    seconds++;
  }
  EXPECT_EQ(seconds, 100);
}

TEST_F(Upkeep, TheHullRepairsItselfWithTheRepairSystem) {
  struct Case {
    uint32_t bits;
    int hull, t, after;
  } cases[] = {{1u << 15, 1000, 30, 1030}, {1u << 15, 1190, 30, 1200}, {1u << 15, 1200, 30, 1200},
               {1u << 15, 1300, 5, 1200},   // above the rating's 4 x 300: down to it
               {0, 1000, 30, 1000}};
  // With bit 15 set the hull gains one point per unit of t, up to 4 x 300 = 1200; without it the
  // hull stays as it is.
  for (const Case& c : cases) {
    SetUp();
    Set(kOther, stateBits, 4, c.bits);
    Set(kOther, hullStrength, 2, uint32_t(c.hull));
    Step(kOther, c.t);
    EXPECT_EQ(int(RecW(Rec(kOther), hullStrength)), c.after) << c.hull;
  }
}

TEST_F(Upkeep, TheTimersAndTheDecayRunDown) {
  struct Case {
    int hit, effect, t, hitAfter, effectAfter;
    bool effectsEnd;
  } cases[] = {
      {3, 6, 3, 0, 3, false}, {3, 6, 4, 0, 2, false}, {5, 6, 6, 0, 0, true},
      {5, 6, 5, 0, 1, false}, {0, 0, 9, 0, 0, false}, {200, 1, 1, 199, 0, true},
  };
  // Both timers stop at 0 instead of wrapping. The two effect bits, 0x60, are cleared only when
  // the effect timer reaches 0 in this step: 6 less 6 clears them, but a timer already at 0 leaves
  // the flags alone.
  for (const Case& c : cases) {
    SetUp();
    Set(kOther, hitTimer, 1, uint32_t(c.hit));
    Set(kOther, effectTimer, 1, uint32_t(c.effect));
    Set(kOther, effectFlags, 1, 0x7F);
    Step(kOther, c.t);
    EXPECT_EQ(int(RecB(Rec(kOther), hitTimer)), c.hitAfter) << c.hit << " " << c.t;
    EXPECT_EQ(int(RecB(Rec(kOther), effectTimer)), c.effectAfter) << c.effect << " " << c.t;
    EXPECT_EQ(RecB(Rec(kOther), effectFlags), c.effectsEnd ? 0x1Fu : 0x7Fu) << c.effect << " " << c.t;
  }
  // The decay: t x 1024 a step, four times that with the cooling booster, not below 0.
  const struct {
    uint32_t bits;
    int level, t, after;
  } decay[] = {{0, 50000, 10, 50000 - 10240}, {1u << 16, 50000, 10, 50000 - 40960}, {0, 5000, 10, 0}, {1u << 16, 0, 3, 0}};
  for (const auto& d : decay) {
    SetUp();
    Set(kOther, stateBits, 4, d.bits);
    Set(kOther, decayLevel, 2, uint32_t(d.level));
    Step(kOther, d.t);
    EXPECT_EQ(int(RecW(Rec(kOther), decayLevel)), d.after) << d.level;
  }
}

TEST_F(Upkeep, ThrustBurnsFuelByTheHullRatingAndTheTime) {
  const struct {
    int x, y, z, t;
  } cases[] = {{100, -200, 300, 1}, {-32768, 0, 0, 2}, {0, 0, 0, 60}, {5000, 5000, 5000, 7}};
  for (const auto& c : cases) {
    SetUp();
    for (int i = 0; i < 3; i++) Set(kOther, localSteerVector + 2 * i, 2, uint32_t(i == 0 ? c.x : i == 1 ? c.y : c.z) & 0xFFFF);
    // For (100, -200, 300) the magnitudes add up to 600; 600 x 300 >> 9 = 351 is burnt per unit of
    // t. The sum is kept as an unsigned word, so -32768 counts as 32768.
    const uint16_t s = uint16_t(std::abs(c.x) + std::abs(c.y) + std::abs(c.z));
    const uint32_t u = (uint32_t(s) * 300) >> 9;
    const uint32_t burn = (u & 0xFFFF) * uint32_t(c.t);
    Step(kOther, c.t);
    EXPECT_EQ(RecL(Rec(kOther), fuelLevel), 0x7FFFFFFFu - burn) << c.x;
  }
  // A model without a stats record has no hull rating: no burn and no repair.
  SetUp();
  // This clears the record again, so the fields are set after it. If the missing rating were taken
  // as 0, the repair limit would be 0 and the hull of 10 would be cut down to it; the 10 must
  // survive.
  Ship(kOther, 4);
  Set(kOther, localSteerVector, 2, 30000);
  Set(kOther, stateBits, 4, 1u << 15);
  Set(kOther, hullStrength, 2, 10);
  Set(kOther, fuelLevel, 4, 0);
  Set(kOther, hitTimer, 1, 5);
  Step(kOther, 3);
  const uint32_t r = Rec(kOther);
  EXPECT_EQ(RecL(r, fuelLevel), 0u) << "not burnt, and an empty tank not refilled either";
  EXPECT_EQ(RecW(r, hullStrength), 10u);
  EXPECT_EQ(RecW(r, modelStatWords), 900u);
  EXPECT_EQ(RecB(r, hitTimer), 2u) << "the timers still run";
}

// With bit 17 set the player's ship takes a unit from the hold: item 19 for a drive class below
// 10, item 20 from 10 up. Other ships use spareFuelUnits and ignore that bit. Without a unit the
// six stat words go to 0, and the player alone gets a message and bit 0 of shipAlertBits.
TEST_F(Upkeep, AnEmptiedTankIsRefilledByAUnitOrTheShipCannotThrust) {
  struct Case {
    const char* what;
    bool player;
    uint32_t bits;
    int drive, fuel19, fuel20, spare;
    bool refilled;
  } cases[] = {
      {"the player, from the hold", true, 1u << 17, 5, 1, 0, 0, true},
      {"the player, military fuel", true, 1u << 17, 10, 0, 2, 0, true},
      {"the player, none of its fuel", true, 1u << 17, 10, 3, 0, 0, false},
      {"the player without the refueller", true, 0, 5, 3, 3, 0, false},
      {"another ship, a spare unit", false, 0, 5, 0, 0, 2, true},
      {"another ship, none", false, 1u << 17, 5, 3, 3, 0, false},
  };
  for (const Case& c : cases) {
    SetUp();
    const int slot = c.player ? kPlayer : kOther;
    Set(slot, stateBits, 4, c.bits);
    Set(slot, driveClass, 1, uint32_t(c.drive));
    Set(slot, spareFuelUnits, 1, uint32_t(c.spare));
    Set(slot, fuelLevel, 4, 0x10000000);
    SetW(HeldItemCounts + 2 * 19, uint32_t(c.fuel19));
    SetW(HeldItemCounts + 2 * 20, uint32_t(c.fuel20));
    SetW(HeldItemCounts + 2 * 29, 4);
    SetW(HoldUsed, 50);
    SetB(shipAlertBits, 0x10);
    Burn(slot, 0x10000000 + (c.refilled ? 0x1234 : 0));  // an overdraft is dropped
    const uint32_t r = Rec(slot);
    EXPECT_EQ(RecL(r, fuelLevel), c.refilled ? 0x20000000u : 0u) << c.what;
    const bool military = c.player && c.refilled && c.drive >= 10, scooped = c.player && c.refilled && c.drive < 10;
    // Using item 19 frees a unit of hold space. Item 20 turns into item 29 instead, so HoldUsed
    // does not change.
    EXPECT_EQ(int(W(HeldItemCounts + 2 * 19)), c.fuel19 - scooped) << c.what;
    EXPECT_EQ(int(W(HoldUsed)), 50 - scooped) << c.what;
    EXPECT_EQ(int(W(HeldItemCounts + 2 * 20)), c.fuel20 - military) << c.what;
    EXPECT_EQ(int(W(HeldItemCounts + 2 * 29)), 4 + military) << c.what << ": the spent unit stays in the hold";
    EXPECT_EQ(int(RecB(r, spareFuelUnits)), c.spare - (!c.player && c.refilled)) << c.what;
    for (int i = 0; i < 6; i++) {
      EXPECT_EQ(RecW(r, modelStatWords + 2 * i), c.refilled ? 900u : 0u) << c.what << ": steering and thrust";
    }
    const bool told = c.player && !c.refilled;
    EXPECT_EQ(Messages(), told ? std::vector<uint32_t>{0x98F0} : std::vector<uint32_t>{}) << c.what;
    if (told) {
      EXPECT_EQ(SlotCalls(7)[0].d[7], 0xFFFFFFFFu);
    }
    EXPECT_EQ(B(shipAlertBits), told ? 0x11u : 0x10u) << c.what;
  }
  // The player is told once, until the flag is cleared.
  heard.clear();
  // The last case left the player with no refueller bit and with bit 0 of shipAlertBits clear. The
  // first emptying therefore sends the message and sets the bit, which silences the second.
  Set(kPlayer, fuelLevel, 4, 5);
  Burn(kPlayer, 5);
  EXPECT_EQ(Messages(), std::vector<uint32_t>{0x98F0});
  heard.clear();
  Set(kPlayer, fuelLevel, 4, 5);
  Burn(kPlayer, 5);
  EXPECT_TRUE(Messages().empty());
  // While the tank holds fuel only the subtraction happens, and its flags come back.
  Set(kOther, fuelLevel, 4, 1000);
  Burn(kOther, 999);
  EXPECT_EQ(RecL(Rec(kOther), fuelLevel), 1u);
  EXPECT_EQ(GetZFlag(), 0);
  EXPECT_EQ(C, 0u);
}

TEST_F(Upkeep, WearMakesSystemsAndDrivesFail) {
  struct Case {
    const char* what;
    uint32_t clock, seconds;
    int systemLevel, driveLevel;
    uint32_t bits;
    int drive;
  } cases[] = {
      {"no period ends", 5, 5, -100, -100, 0x7FFFF, 5},
      {"a period ends", 5, 6, 300, 300, 0x7FFFF, 5},
      {"a system fails", 5, 6, -1, 300, 0x7FFFF, 5},
      {"no system left, then the drive", 5, 6, -1, -1, 0, 5},
      {"the drive fails", 5, 6, 300, -1, 0x7FFFF, 7},
      {"no drive to fail", 5, 6, 300, -1, 0x7FFFF, 0},
      {"levels by chance", 0, 108000 * 3 + 1, 128, 128, 0x7FFFF, 5},
  };
  // Levels drop by 1 before they are compared with a random byte: -1 becomes -2 and fails on any
  // byte, 300 becomes 299 and on none, and 128 becomes 127 and fails on half of them. The twenty
  // seeds vary the draws.
  for (const Case& c : cases) {
    for (int seed = 0; seed < 20; seed++) {
      SetUp();
      const uint32_t r = Rec(kPlayer);
      Set(kPlayer, stateBits, 4, c.bits);
      Set(kPlayer, driveClass, 1, uint32_t(c.drive));
      Set(kPlayer, fuelLevel, 4, 0x30000000);
      SetL(serviceWearClock, c.clock);
      SetW(systemServiceLevel, uint32_t(c.systemLevel) & 0xFFFF);
      SetW(driveServiceLevel, uint32_t(c.driveLevel) & 0xFFFF);
      SetW(HoldCapacity, 100);
      SetW(HoldUsed, 60);
      SetW(HeldItemCounts + 60, 2);
      Rng s{0x31415926u + uint32_t(seed) * 0x10001u, 0x27182818u ^ uint32_t(seed)};
      SetState(s);
      Scribble({A0, D1});
      Regs[8] = r;
      Regs[1] = c.seconds;
      const uint32_t a1 = Regs[9];
      Call(Entry(83));
      EXPECT_EQ(Regs[1], c.seconds) << c.what;
      EXPECT_EQ(Regs[9], a1) << c.what;
      // The definition: one period at most ends in a call.
      const bool ends = c.seconds > c.clock;
      // A clock of 5 less 5 is 0 and ends nothing; 5 less 6 ends a period and leaves 107,999. The
      // period is added once even when the time covers three, so the last case leaves the clock
      // below 0, wrapped as an unsigned long.
      EXPECT_EQ(L(serviceWearClock), ends ? c.clock - c.seconds + 108000 : c.clock - c.seconds) << c.what;
      const int sys = c.systemLevel - ends, drv = c.driveLevel - ends;
      EXPECT_EQ(int(int16_t(W(systemServiceLevel))), sys) << c.what;
      EXPECT_EQ(int(int16_t(W(driveServiceLevel))), drv) << c.what;
      int systemBit = -1;
      bool driveLost = false;
      if (ends) {
        // The draw stands before the test of c.bits because it is made even with no system fitted,
        // and the drive's draw continues from the state it leaves. Up to 19 picks look for a
        // fitted system; the drive is tried only if none was found.
        if (int(s.Next().first & 0xFF) > sys && c.bits) {
          for (int i = 0; i < 19 && systemBit < 0; i++) {
            const int b = s.Below(19);
            if (c.bits >> b & 1) systemBit = b;
          }
        }
        if (systemBit < 0) driveLost = int(s.Next().first & 0xFF) > drv && c.drive;
      }
      std::vector<uint32_t> want;
      if (systemBit >= 0) want.push_back(0x98B6);
      if (driveLost) want.push_back(0x98B5);
      EXPECT_EQ(Messages(), want) << c.what << " " << seed;
      EXPECT_EQ(RecL(r, damagedSystemBits), systemBit >= 0 ? 1u << systemBit : 0u) << c.what << " " << seed;
      if (systemBit >= 0) {
        EXPECT_EQ(SlotCalls(7)[0].d[1] & 0xFFFF, AbsW(SystemNameTable.addr + 2 * uint32_t(systemBit)));
        EXPECT_EQ(Regs[7], 0xFFFFFFFFu);
      }
      // A lost drive's space is added to the capacity, the space used and the item count alike, so
      // the free space stays at 40. The class and the fuel go to 0.
      const int w = driveLost ? int(AbsW(DriveSpaceTable.addr + 2 * uint32_t(c.drive))) : 0;
      EXPECT_EQ(int(RecB(r, driveClass)), driveLost ? 0 : c.drive) << c.what << " " << seed;
      EXPECT_EQ(RecL(r, fuelLevel), driveLost ? 0u : 0x30000000u) << c.what << " " << seed;
      EXPECT_EQ(int(W(HoldCapacity)), 100 + w) << c.what;
      EXPECT_EQ(int(W(HoldUsed)), 60 + w) << c.what;
      EXPECT_EQ(int(W(HeldItemCounts + 60)), 2 + w) << c.what;
    }
  }
}

TEST_F(Upkeep, TheDriveSpacesFitTheDamagedDrive) {
  // A damaged drive keeps class 1 fitted: every drive takes at least its space.
  EXPECT_EQ(AbsW(DriveSpaceTable.addr), 0u) << "no drive, no space";
  EXPECT_EQ(AbsW(DriveSpaceTable.addr + 2), 4u);
  // A lost drive of class 1 to 14 therefore adds at least 4 to those three counts.
  for (uint32_t c = 2; c < 15; c++) EXPECT_GE(AbsW(DriveSpaceTable.addr + 2 * c), 4u) << c;
}

}  // namespace
}  // namespace kt
