// The weapon, launch and blast services: a mount's shot (the ray along the mount, the charge
// of pulse and beam weapons, the hit and the spark, mining), items launched at a target,
// sparks, and the two devices; the offence and menu modules reached through probe headers.
#include <cmath>

#include "motion_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

constexpr int kShooter = 3, kTarget = 50, kNpc = 60;
enum WeaponGlobal : int {
  lastWeaponByteG = 599,
  shipAlertBitsG = 673,
  aimedMountDirectionG = 886,
  rayHitPointG = 16282,
};
enum WeaponField : uint32_t {
  weaponMountsF = 172,
  lastShotRangeF = 186,
  weaponCooldownF = 188,
  aiTargetSlotF = 210,
  aiPortIdF = 212,
  targetOffsetF = 214,
};

class Weapons : public Motion {
 protected:
  void SetUp() override {
    Motion::SetUp();
    for (int s = 0; s < 115; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
    SetModule(15, ProbeHeader(7), 0);  // the offence module
    SetModule(12, ProbeHeader(7), 0);  // the menus' message window
    Model ship;
    ship.hasStats = true;
    ship.stats.hullRating = 5000;
    ship.stats.mounts = {800, 0, -600, 0, 0, 160, 0, -120};
    AddModel(2, ship);
    AddModel(40, ship);
    Model plain;
    plain.radiusMantissaA = 100;
    for (int m : {6, 8, 10, 12, 14, 16, 18, 20, 124, 184, 194}) AddModel(m, m == 124 ? ship : plain);
    SetB(playerSlot, kShooter);
    SetL(gameTicksPerVbl, 994);
    SetL(frameGameTicks, 994);
    shooter = Ship(kShooter, 2);
    target = Ship(kTarget, 40);
    Put64(target + relativePosition, {0, 0, 60000});
    SetRadius(target, kt::radiusA, 5000);
    MemWriteByte(shooter + mountEffectBytes, 0x08);  // class 1, pulse
  }
  uint32_t Ship(int slot, int model) {
    const uint32_t r = Object(slot);
    SetMat(r, Mat{{32767, 0, 0, 0, 32767, 0, 0, 0, 32767}});
    MemWriteWord(r + modelNumber, model);
    MemWriteWord(r + hullStrength, 60000);
    MemWriteLong(r + fuelLevel, 0x40000000);
    MemWriteByte(r + ownSlot, slot);
    return r;
  }
  static void SetRadius(uint32_t r, uint32_t field, int64_t v) {
    MemWriteLong(r + field, Wrap32(v));
    MemWriteWord(r + field + 4, int(uint64_t(v) >> 32));
  }
  void Fire(int mount) {
    heard.clear();
    Scribble({});
    Regs[A0] = shooter;
    Regs[A4] = kObjectArea;
    Regs[D0] = 0xFFFFFF00u | uint8_t(mount);
    CallKeeping(Entry(133), Mask({D0, D1, D2, D3, D4, D5, D6, D7, A1, A2, A3}));
  }
  uint32_t Amount(int weapon, uint32_t ticks) {
    MemWriteByte(shooter + mountEffectBytes, weapon);
    MemWriteWord(shooter + weaponCooldownF, 0);
    MemWriteWord(shooter + decayLevel, 0);
    SetL(frameGameTicks, ticks);
    Fire(0);
    return Regs[D0];
  }
  static int Table(int c) { return int(AbsW(WeaponAmountTable.addr + 2 * uint32_t(c))); }
  uint32_t shooter = 0, target = 0;
};

TEST_F(Weapons, TheCasesOfAShot) {
  // Mount 4 fires like mount 0 (forward, column 2, the shooter skipped); 1 rear; the others
  // aimed, where the ray may meet the shooter itself.
  for (int mount : {0, 4}) {
    Amount(0x08, 994);
    MemWriteWord(shooter + weaponCooldownF, 0);
    Fire(mount);
    EXPECT_EQ(RecB(shooter, effectFlags) & 0x1E, 0x06u) << mount;
    EXPECT_NE(AbsW(shooter + lastShotRangeF), 0xFFFFu) << mount << ": a hit";
  }
  for (int mount : {2, 3, 5}) {
    MemWriteByte(shooter + mountEffectBytes + uint32_t(mount), 0x08);
    MemWriteByte(shooter + effectFlags, 0);
    MemWriteWord(shooter + weaponCooldownF, 0);
    SetW(aimedMountDirectionG, 0), SetW(aimedMountDirectionG + 2, 10000), SetW(aimedMountDirectionG + 4, uint16_t(-31000));
    SetRadius(shooter, kt::radiusA, 3000);
    Fire(mount);
    EXPECT_EQ(RecB(shooter, effectFlags) & 0x1E, 0x12u) << mount;
    EXPECT_EQ(AbsW(shooter + lastShotRangeF), 0u) << "backwards from inside itself: the shooter, at 0";
  }
  SetRadius(shooter, kt::radiusA, 0);
  // The heat: $f000 still fires, $f001 does not; nor a running refire time, an empty tank,
  // an empty mount.
  struct Refusal {
    const char* what;
    int weapon, heat, cooldown;
    uint32_t fuel;
    bool fires;
  } refusals[] = {{"heat $f000", 0x08, 0xF000, 0, 1, true},  {"heat $f001", 0x08, 0xF001, 0, 1, false},
                  {"refire time", 0x08, 0, 5, 1, false},      {"no energy", 0x08, 0, 0, 0, false},
                  {"no weapon", 0x00, 0, 0, 1, false}};
  for (const Refusal& r : refusals) {
    MemWriteByte(shooter + mountEffectBytes, r.weapon);
    MemWriteWord(shooter + decayLevel, r.heat);
    MemWriteWord(shooter + weaponCooldownF, r.cooldown);
    MemWriteLong(shooter + fuelLevel, r.fuel);
    MemWriteWord(shooter + lastShotRangeF, 0x1234);
    Fire(0);
    EXPECT_EQ(AbsW(shooter + lastShotRangeF) != 0x1234u, r.fires) << r.what;
    if (!r.fires) EXPECT_EQ(Wd(Regs[D2]) & 0xFF, r.weapon) << r.what << ": d2.b the weapon byte";
  }
}

TEST_F(Weapons, ThePulseAndBeamCharges) {
  const int a0 = Table(0), a3 = Table(3);
  // A pulse costs its amount once a refire time, and a whole number of times in a long frame.
  EXPECT_EQ(Amount(0x80, 994), uint32_t(a0));
  EXPECT_EQ(AbsW(shooter + decayLevel), uint32_t(8 * a0));
  EXPECT_EQ(AbsW(shooter + weaponCooldownF), 31068u);
  EXPECT_EQ(Amount(0x80, 99420), uint32_t(3 * a0));
  EXPECT_EQ(Amount(0x9A, 99420), uint32_t(a3)) << "the mining class: 65,535 ticks a shot";
  EXPECT_EQ(AbsW(shooter + weaponCooldownF), 65535u);
  // A beam with amount 300: 3 x 300 at the normal step; the product past $ffff drains the
  // tank and deals $0fffffff.
  MemWriteWord(WeaponAmountTable.addr + 8, 300);
  EXPECT_EQ(Amount(0x20, 994), 900u);
  EXPECT_EQ(AbsW(shooter + decayLevel), uint32_t((900 * 8) >> AbsW(BeamHeatShiftTable.addr)));
  MemWriteLong(shooter + fuelLevel, 0x40000000);
  EXPECT_EQ(Amount(0x20, 9942000), 0x0FFFFFFFu);
  EXPECT_EQ(AbsW(shooter + decayLevel), (0xFFFFFFF8u >> AbsW(BeamHeatShiftTable.addr)) & 0xFFFF);
  MemWriteWord(shooter + decayLevel, 0x8000);
  MemWriteWord(shooter + weaponCooldownF, 0);
  MemWriteLong(shooter + fuelLevel, 0x40000000);
  SetL(frameGameTicks, 9942000);
  Fire(0);
  EXPECT_EQ(AbsW(shooter + decayLevel), 0xFFFFu) << "the heat saturates";
  // The sounds: 1 a pulse, 2 a beam, on channel 1.
  MemWriteLong(shooter + fuelLevel, 0x40000000);
  Amount(0x80, 994);
  ASSERT_FALSE(Samples().empty());
  EXPECT_EQ(Samples().front(), (std::pair<int, int>{1, 1}));
  Amount(0x20, 994);
  EXPECT_EQ(Samples().front(), (std::pair<int, int>{2, 1}));
}

// Every pulse amount keeps a shot allowed at $f000 below $10000 (the build refuses more).
TEST_F(Weapons, PulseAmountsKeepTheHeatInItsWord) {
  for (int c = 0; c < 4; c++) EXPECT_LE(Table(c), 511) << c;
}

TEST_F(Weapons, TheHitTheSparkAndTheOffenceModule) {
  // The player's first shot tells the offence module (slot 7, event 3); the second does not.
  SetB(shipAlertBitsG, 0);
  MemWriteWord(target + hullStrength, 60000);
  Fire(0);
  auto calls = SlotCalls(7);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].d[0] & 0xFF, 3u);
  EXPECT_EQ(calls[0].header, ProbeHeader(7));
  EXPECT_EQ(B(shipAlertBitsG) & 4, 4u);
  // The hit: the range word, the damage to the object struck, a spark at the hit point.
  const uint32_t range = AbsW(shooter + lastShotRangeF);
  const int mount = (800 * 32767) >> 12;  // the forward mount's place along column 2
  EXPECT_NEAR(double(range), (60000 - 5000 - mount) / 128.0, 1);
  EXPECT_EQ(AbsW(target + hullStrength), uint32_t(60000 - Table(1)));
  int sparks = 0;
  for (int s = 1; s < 115; s++)
    if (Status(s) == 41 && RecW(Rec(s), modelNumber) == 194) {
      sparks++;
      EXPECT_EQ(Get64(Rec(s) + relativePosition), Get64(G + rayHitPointG));
      EXPECT_EQ(RecB(Rec(s), aiState), 92u);
      EXPECT_EQ(RecB(Rec(s), controllerModule), 11u);
      EXPECT_EQ(RecW(Rec(s), modelParamWords + 8) & 0x8000, 0x8000u);
    }
  EXPECT_EQ(sparks, 1);
  MemWriteWord(shooter + weaponCooldownF, 0);
  Fire(0);
  EXPECT_TRUE(SlotCalls(7).empty()) << "not the second time";
  // Not the player's ship: no report.
  SetB(playerSlot, 9);
  SetB(shipAlertBitsG, 0);
  MemWriteWord(shooter + weaponCooldownF, 0);
  Fire(0);
  EXPECT_TRUE(SlotCalls(7).empty());
}

TEST_F(Weapons, MiningBreaksARockAndAFullTableHitsTheRockAlone) {
  MemWriteWord(target + modelNumber, 124);
  MemWriteWord(target + modelParamWords + 4, 5);  // the kind of rock
  SetState({0x11111111, 0x22222222});
  const int before = [] {
    int n = 0;
    for (int s = 1; s < 115; s++) n += Status(s) != 0;
    return n;
  }();
  MemWriteWord(target + hullStrength, 60000);
  Amount(0x9A, 994);
  int fragments = 0;
  for (int s = 1; s < 115; s++) {
    if (Status(s) != 0x0F) continue;
    fragments++;
    EXPECT_EQ(Get64(Rec(s) + relativePosition), Get64(G + rayHitPointG));
  }
  EXPECT_GE(fragments, 1);
  EXPECT_LE(fragments, 3);
  // The first fragment (the highest slot) is of the rock's kind; the next of the word +118
  // of the one made before it (a copy of the shooter's, 0).
  auto kinds = [](int i) { return uint32_t(MemReadByte(FragmentKindTable.addr + uint32_t(i)) & 0xFF); };
  EXPECT_EQ(Status(114), 0x0F);
  EXPECT_EQ(RecW(Rec(114), modelParamWords + 2), kinds(5));
  if (fragments > 1) EXPECT_EQ(RecW(Rec(113), modelParamWords + 2), kinds(0));
  EXPECT_EQ(before + fragments + 1, [] {
    int n = 0;
    for (int s = 1; s < 115; s++) n += Status(s) != 0;
    return n;
  }()) << "the fragments and a spark";
  EXPECT_EQ(RecW(target, hullStrength), uint32_t(60000 - Table(3))) << "the rock takes the hit";
  // A full table: no fragment, nothing written to slot 0's record, the rock still hit.
  for (int s = 1; s < 115; s++)
    if (!Status(s)) Live(s, 0x4B);
  for (uint32_t a = Rec(0); a < Rec(0) + kRecordSize; a++) MemWriteByte(a, 0);
  MemWriteWord(target + hullStrength, 60000);
  Amount(0x9A, 994);
  for (uint32_t a = kObjectArea + 115; a < Rec(0) + kRecordSize; a++) ASSERT_EQ(MemReadByte(a), 0) << std::hex << a;
  EXPECT_EQ(RecW(target, hullStrength), uint32_t(60000 - Table(3)));
}

// ---- Launching.

class Launch : public Weapons {
 protected:
  void SetUp() override {
    Weapons::SetUp();
    MemWriteByte(shooter + weaponMountsF, 0x01);       // item 1: model 8, homing
    MemWriteByte(shooter + weaponMountsF + 1, 0x01);   // item 2: the same
    MemWriteByte(shooter + weaponMountsF + 2, 0x40);   // item 3: model 6, second kind: drifting
    MemWriteByte(shooter + weaponMountsF + 3, 0x42);   // item 4: model 10, coasting
    MemWriteWord(shooter + radiusB + 2, 1000);
    SetMat(shooter, Orientation(0.9, 0.1, 0.3, -0.2, 32767));
  }
  static std::string Name(uint32_t r) {
    std::string out;
    for (uint32_t a = r + objectName; MemReadByte(a); a++) out += char(MemReadByte(a));
    return out;
  }
  uint32_t Created(int item, int targetSlot) {
    heard.clear();
    Scribble({});
    Regs[A0] = shooter;
    Regs[A4] = kObjectArea;
    Regs[D0] = 0xFFFF0000u | uint16_t(item);
    Regs[D7] = 0xFFFFFF00u | uint8_t(targetSlot);
    CallKeeping(Entry(134), Mask({D0, D1, D2, D3, D4, D5, D6, D7, A1, A2, A3}));
    return nZ ? Regs[A1] : 0;
  }
};

TEST_F(Launch, TheCasesOfALaunch) {
  const Mat m = GetMat(shooter);
  const V64 at = Get64(shooter + relativePosition);
  // Items 1 and 2: either side by a quarter of column 0, and -r along column 1.
  for (int item : {1, 2}) {
    const uint32_t n = Created(item, kTarget);
    ASSERT_NE(n, 0u) << item;
    EXPECT_EQ(Regs[D0], 0xFFFFFFFFu);
    EXPECT_EQ(RecW(n, modelNumber), 8u);
    EXPECT_EQ(RecB(n, aiState), 68u);
    EXPECT_EQ(RecB(n, kindByte), 253u);
    EXPECT_EQ(RecB(n, controllerModule), 11u);
    EXPECT_EQ(RecB(n, aiTargetSlotF), uint32_t(kTarget));
    EXPECT_EQ(RecB(n, aiPortIdF), uint32_t(kShooter));
    EXPECT_EQ(RecW(n, targetOffsetF + 4), 8u);
    EXPECT_EQ(RecW(n, localSteerVector + 4), 0x0442u);
    EXPECT_EQ(Name(n), "Missile");
    EXPECT_EQ(RecB(shooter, weaponMountsF + uint32_t(item) - 1), 0u) << "the item is used";
    const V64 p = Get64(n + relativePosition);
    for (int i = 0; i < 3; i++) {
      const int16_t along = int16_t(uint32_t(int32_t(m.at(i, 1)) * -1000 * 2) >> 16);
      const int16_t side = int16_t(m.at(i, 0) >> 2);
      const int64_t want = (i == 0 ? at.x : i == 1 ? at.y : at.z) + int16_t(along + (item % 2 ? side : -side));
      EXPECT_EQ(i == 0 ? p.x : i == 1 ? p.y : p.z, want) << item << " axis " << i;
    }
  }
  EXPECT_EQ(W(HoldCapacity), 2u) << "the player's hold gains the items' space";
  // The second kind: drifting as model 6, coasting otherwise; no thrust.
  uint32_t n = Created(3, kTarget);
  EXPECT_EQ(RecB(n, aiState), 80u);
  EXPECT_EQ(RecW(n, localSteerVector + 4), 0u);
  EXPECT_EQ(Name(n), "Mine");
  n = Created(4, kTarget);
  EXPECT_EQ(RecW(n, modelNumber), 10u);
  EXPECT_EQ(RecB(n, aiState), 72u);
  // An empty item, a full table: Z set, nothing used.
  EXPECT_EQ(Created(1, kTarget), 0u);
  MemWriteByte(shooter + weaponMountsF, 0x03);
  for (int s = 1; s < 115; s++)
    if (!Status(s)) Live(s, 0x4B);
  EXPECT_EQ(Created(1, kTarget), 0u);
  EXPECT_EQ(RecB(shooter, weaponMountsF), 3u);
}

TEST_F(Launch, TheTargetHearsOfIt) {
  // At the player: the menu module's message $98ad with d7 = -1, sound 25 then 22.
  SetB(playerSlot, kTarget);
  Created(1, kTarget);
  const auto calls = SlotCalls(7);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].d[0] & 0xFFFF, 0x98ADu);
  EXPECT_EQ(calls[0].d[7], 0xFFFFFFFFu);
  const auto s = Samples();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0], (std::pair<int, int>{25, 1}));
  EXPECT_EQ(s[1], (std::pair<int, int>{22, 1}));
  // At an NPC ship: in state 36 it turns on the item (40, the item its target); in 44 not.
  SetB(playerSlot, kShooter);
  const uint32_t npc = Ship(kNpc, 2);
  MemWriteByte(npc + controllerModule, 11);
  for (int state : {36, 44}) {
    MemWriteByte(npc + aiState, state);
    MemWriteByte(npc + aiTargetSlotF, 0);
    MemWriteByte(shooter + weaponMountsF, 0x01);
    const uint32_t n = Created(1, kNpc);
    EXPECT_EQ(RecB(npc, aiState), state == 36 ? 40u : 44u);
    EXPECT_EQ(RecB(npc, aiTargetSlotF), state == 36 ? RecB(n, ownSlot) : 0u);
  }
  // Launched by an NPC ship: its cargo capacity gains the space, no offence report.
  SetB(shipAlertBitsG, 0);
  MemWriteByte(npc + weaponMountsF, 0x01);
  const uint32_t keep = shooter;
  shooter = npc;
  Created(1, kTarget);
  shooter = keep;
  EXPECT_EQ(RecW(npc, cargoCapacity), 1u);
  EXPECT_TRUE(SlotCalls(7).empty());
}

TEST_F(Launch, SparksAreMadeByChanceOrAlwaysAndNotWhileTimeStands) {
  auto sparks = [] {
    int n = 0;
    for (int s = 1; s < 115; s++) n += Status(s) == 41;
    return n;
  };
  auto spark = [&](uint32_t d7) {
    Scribble({});
    Regs[A0] = shooter;
    Regs[A1] = 0x12345678;
    SetRegs64({1, 2, 3});
    Regs[D7] = d7;
    Regs[A4] = kObjectArea;
    CallKeeping(Entry(135), Mask({D6, A2, A3}));
  };
  int made = 0;
  SetState({0x1234, 0x5678});
  for (int i = 0; i < 200; i++) {
    const int before = sparks();
    spark(0);
    made += sparks() > before;
    for (int s = 1; s < 115; s++)
      if (Status(s) == 41) MemWriteByte(kObjectArea + uint32_t(s), 0);
  }
  EXPECT_GT(made, 70);
  EXPECT_LT(made, 130);
  spark(1);
  EXPECT_EQ(sparks(), 1);
  int slot = 0;
  for (int s = 1; s < 115; s++)
    if (Status(s) == 41) slot = s;
  EXPECT_EQ(RecW(Rec(slot), drawSizeBias), 0u);
  MemWriteByte(kObjectArea + uint32_t(slot), 0);
  spark(6 | 1);
  for (int s = 1; s < 115; s++)
    if (Status(s) == 41) EXPECT_EQ(RecW(Rec(s), drawSizeBias), 1u) << "2 - 1";
  MemWriteByte(kObjectArea + uint32_t(slot), 0);
  for (int s = 1; s < 115; s++)
    if (Status(s) == 41) MemWriteByte(kObjectArea + uint32_t(s), 0);
  SetL(gameTicksPerVbl, 0);
  spark(1);
  EXPECT_EQ(sparks(), 0);
}

// ---- The devices.

TEST_F(Weapons, TheCountermeasuresAndTheBlastDevice) {
  struct Device {
    uint32_t bits;
    int signal;
    bool fires;
  } devices[] = {{0x80, 0x0C, true}, {0x88, 0x0C, true}, {0x08, 0x04, true}, {0x00, 0, false}};
  for (const Device& d : devices) {
    SetB(modeFlags, 0);
    MemWriteLong(shooter + stateBits, d.bits);
    MemWriteByte(shooter + effectTimer, 0);
    MemWriteByte(shooter + effectFlags, 0x40);
    heard.clear();
    Scribble({});
    Regs[A0] = shooter;
    Regs[D0] = 0xCAFEF00D;
    Call(Entry(143));
    EXPECT_EQ(Regs[D0], 0xCAFEF00Du);
    EXPECT_EQ(Regs[D1], d.bits);
    EXPECT_EQ(B(modeFlags), uint32_t(d.signal));
    EXPECT_EQ(RecB(shooter, effectTimer), d.fires ? 2u : 0u);
    EXPECT_EQ(RecB(shooter, effectFlags), d.fires ? 0x20u : 0x40u);
    EXPECT_EQ(Samples().size(), d.fires ? 1u : 0u);
  }
  // The blast: once, damage 261 to the objects of models up to 78 within it.
  const uint32_t near = Ship(70, 40), far = Ship(71, 40), big = Ship(72, 2);
  MemWriteWord(big + modelNumber, 80);
  Put64(near + relativePosition, {0, 100000, 0});
  Put64(far + relativePosition, {0, int64_t(1) << 32, 0});
  Put64(big + relativePosition, {0, -100000, 0});
  for (uint32_t r : {near, far, big, shooter}) MemWriteWord(r + hullStrength, 60000);
  MemWriteLong(shooter + stateBits, 1 << 10);
  MemWriteByte(shooter + kindByte, 255);
  SetW(HoldCapacity, 7);
  SetB(modeFlags, 0);
  heard.clear();
  Regs[A0] = shooter;
  Regs[A4] = kObjectArea;
  Call(Entry(144));
  EXPECT_EQ(RecL(shooter, stateBits), 0u);
  EXPECT_EQ(W(HoldCapacity), 11u);
  EXPECT_EQ(RecB(shooter, effectTimer), 7u);
  EXPECT_EQ(B(modeFlags), 0x10u);
  EXPECT_EQ(RecW(near, hullStrength), 60000u - 261);
  EXPECT_EQ(RecW(target, hullStrength), 60000u - 261) << "60,000 away";
  EXPECT_EQ(RecW(far, hullStrength), 60000u);
  EXPECT_EQ(RecW(big, hullStrength), 60000u);
  EXPECT_EQ(RecW(shooter, hullStrength), 60000u);
  // Without the bit: nothing, no sound.
  heard.clear();
  Call(Entry(144));
  EXPECT_TRUE(Samples().empty());
  EXPECT_EQ(RecW(near, hullStrength), 60000u - 261);
}

}  // namespace
}  // namespace kt
