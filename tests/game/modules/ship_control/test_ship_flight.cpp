// Flight near bodies and in open space: the near-body effects (heat, alarm, drag) and the
// surface objects, the proximity test (the far flag, the scoop, the heat, the cargo), the
// random traffic and its placement, and the state changes of the flight handlers.
#include <gtest/gtest.h>

#include <string>

#include "ship_fixture.h"

namespace ship {
namespace {

constexpr int kCollisionMarked = 131, kCollision = 132, kRay = 137, kLaunchEffect = 135;

class Flight : public ShipTest {
 protected:
  uint32_t ship = 0, body = 0;
  void SetUp() override {
    ShipTest::SetUp();
    body = Object(111, 0x1D, eq::mdlGreyMoon);
    ship = MakeShip();
    MemWriteByte(ship + parentSlot, 111);
    Probe(12, 7);
    SetW(ModuleTable + 24 + 6, 0xFFFF);  // the module holds the view
    SetB(eq::TrafficOption, 0);          // no surface objects unless a test asks
  }
  void Near() {
    Regs[A0] = ship;
    Run(zt3_sym::NearBodyEffects);
  }
  // The collision test stood in for: flags d0, distance d2, object a1, part d3.
  void Contact(uint32_t flags, uint32_t distance, uint32_t object, uint32_t part = 0) {
    Stub(kCollisionMarked);
    onRequest = [=](Request& r) {
      if (r.Is(Request::Service, kCollisionMarked)) {
        Regs[D0] = flags;
        Regs[D2] = distance;
        Regs[A1] = object;
        Regs[D3] = part | 0xABCD0000u;
        SetNZ(flags, 1);
      }
    };
  }
  void Proximity() {
    Regs[A0] = ship;
    Run(zt3_sym::CheckShipProximity);
  }
  int Live() {
    int n = 0;
    for (int s = 1; s <= 114; s++) n += MemReadByte(kObjectArea + uint32_t(s)) != 0;
    return n;
  }
};

// ---- Near-body effects.

TEST_F(Flight, NearBodyEffectsRunWithinTwentyMillion) {
  MemWriteLong(ship + stateBits, 0);
  SetL(eq::ShipSpeed, 1 << 10);
  for (auto [distance, runs] : {std::pair{20000000u, true}, {20000001u, false}, {0u, true}, {0xFFFFFFFFu, false}}) {
    SetW(eq::HullHeat, 0);
    SetL(eq::NearestObjectDistance, distance);
    Near();
    EXPECT_EQ(W(eq::HullHeat), runs ? 64u : 0u) << distance;
  }
}

// The heat rises by ShipSpeed / 16 and the hull takes ShipSpeed / 1024 a frame; a heat that
// runs over takes the most (-1) and keeps the wrapped heat; a hull of stateBits bit 14 never
// heats here.
TEST_F(Flight, SpeedHeatsTheHullAndHarmsIt) {
  const uint32_t hull = RecW(ship, hullStrength);
  ASSERT_GT(hull, 10u);
  struct Case {
    uint32_t stateBits, speed, heat, wantHeat, wantHull;
  } cases[] = {
      {0, 1023, 100, 163, hull},
      {0, 1024, 100, 164, hull - 1},
      {0, 4096, 0, 256, hull - 4},
      {0x4000, 50000, 100, 100, hull},
  };
  for (const Case& c : cases) {
    MemWriteWord(ship + hullStrength, int(hull));
    MemWriteWord(ship + shieldLevel, 0);
    MemWriteLong(ship + stateBits, int(c.stateBits));
    SetL(eq::ShipSpeed, c.speed);
    SetW(eq::HullHeat, c.heat);
    SetL(eq::NearestObjectDistance, 100);
    SetL(frameGameTicks, 0);  // no drag above 3000
    Near();
    EXPECT_EQ(W(eq::HullHeat), c.wantHeat) << c.speed;
    EXPECT_EQ(RecW(ship, hullStrength), c.wantHull) << c.speed;
  }
  // Run over: the largest damage destroys the ship.
  MemWriteLong(ship + stateBits, 0);
  SetL(eq::ShipSpeed, 0x100);
  SetW(eq::HullHeat, 0xFFFF);
  Near();
  EXPECT_EQ(W(eq::HullHeat), 0xFu);
  EXPECT_EQ(MemReadByte(kObjectArea + 114), 0) << "the ship is gone";
}

TEST_F(Flight, TheAlarmSoundsOnceNearALightBody) {
  MemWriteLong(ship + stateBits, 0x4000);
  SetL(eq::NearestObjectDistance, 100);
  SetL(eq::ShipSpeed, 0);
  struct Case {
    int optionA, optionB, word, shield;
    bool sounds;
  } cases[] = {{1, 1, 0x8000, 278, true}, {1, 1, 0x8000, 279, false}, {0, 1, 0x8000, 0, false},
               {1, 0, 0x8000, 0, false},  {1, 1, 0x7FFF, 0, false}};
  for (const Case& c : cases) {
    SetB(modeFlags, 0);
    SetB(eq::AlarmOptionA, uint32_t(c.optionA));
    SetB(eq::AlarmOptionB, uint32_t(c.optionB));
    SetW(eq::shipActivateWord, uint32_t(c.word));
    MemWriteWord(body + shieldCapacity, c.shield);
    requests.clear();
    Near();
    Near();
    const auto s = Sounds();
    if (c.sounds) {
      ASSERT_EQ(s.size(), 2u);
      EXPECT_EQ(s[0].d[0] & 0xFFFF, 0u);
      EXPECT_EQ(s[0].d[1] & 0xFFFF, 0u);
      EXPECT_EQ(s[1].d[1] & 0xFFFF, 1u);
      EXPECT_EQ(B(modeFlags) & 0x40, 0x40u);
    } else {
      EXPECT_TRUE(s.empty()) << c.shield;
    }
  }
}

// From a speed of 3000 each velocity long loses (w x t) >> 9, w its bits 10 to 25 as a
// signed word and t the frame's ticks up to $7fff.
TEST_F(Flight, FastFlightIsSlowedByDrag) {
  MemWriteLong(ship + stateBits, 0x4000);
  SetL(eq::NearestObjectDistance, 100);
  SetB(eq::TrafficOption, 0);
  auto drag = [](int32_t v, uint32_t ticks) {
    const int16_t w = int16_t(uint32_t(v) << 6 >> 16);
    const int64_t t = ticks > 0x7FFF ? 0x7FFF : ticks;
    return int32_t(v - Asr(int64_t(w) * t, 9));
  };
  struct Case {
    uint32_t speed, ticks;
    int32_t v[3];
  } cases[] = {{2999, 994, {1 << 24, 0, 0}},
               {3000, 994, {1 << 24, -(1 << 22), 123456789}},
               {50000, 0x12345, {-(1 << 26), 0x7FFFFFFF, -1}}};
  for (const Case& c : cases) {
    SetL(eq::ShipSpeed, c.speed);
    SetL(frameGameTicks, c.ticks);
    for (uint32_t i = 0; i < 3; i++) MemWriteLong(ship + objectVelocity + 4 * i, c.v[i]);
    Near();
    for (uint32_t i = 0; i < 3; i++)
      EXPECT_EQ(int32_t(RecL(ship, objectVelocity + 4 * i)), c.speed < 3000 ? c.v[i] : drag(c.v[i], c.ticks))
          << c.speed << ", axis " << i;
  }
}

// ---- Surface objects.

class Surface : public Flight {
 protected:
  // A state whose first draw lets the spawn run, and whose pair draw (the fourth) picks
  // pair k of the group and fifth (the placement) is negative or not.
  void Draws(int pair, bool negative = false) {
    SetRandom(StateWhere([&](Rng r) {
      if ((r.Next().first & 0xFFFF) > 13106) return false;
      r.Next();
      r.Next();
      if (((r.Next().first & 0x1C) >> 2) != uint32_t(pair)) return false;
      r.Next();
      r.Next();
      return (int32_t(r.Next().first) < 0) == negative;
    }));
  }
  // The ray meets the object at distance d (N set), its normal (0, 32767, 0).
  void Ray(uint32_t hit, uint32_t d = 5000) {
    Stub(kRay);
    onRequest = [=](Request& r) {
      if (!r.Is(Request::Service, kRay)) return;
      for (uint32_t i = 0; i < 6; i++) SetL(eq::RayHitPoint + 4 * int(i), 0x1000 * (i + 1));
      SetW(eq::RayHitSurfaceNormal, 0);
      SetW(eq::RayHitSurfaceNormal + 2, 32767);
      SetW(eq::RayHitSurfaceNormal + 4, 0);
      Regs[A1] = hit;
      Regs[D2] = d;
      N = hit ? 1 : 0;
      nZ = 1;
    };
  }
  void Spawn() {
    Regs[A0] = ship;
    Run(zt3_sym::SurfaceObjectSpawn);
  }
  void SetUp() override {
    Flight::SetUp();
    SetB(eq::TrafficOption, 1);
    SetL(eq::NearestObjectDistance, 1000);
    SetB(eq::HomePortSlot, 0);
    SetB(eq::ProximityBits, 0);
  }
  uint32_t Pair(int model, int k, int word) {
    const uint32_t t = zt3_sym::SurfaceObjectTable.addr;
    const uint32_t g = t + uint32_t(int16_t(AbsW(t + uint32_t(model - 122))));
    return AbsW(g + 4 * uint32_t(k) + 2 * uint32_t(word));
  }
};

TEST_F(Surface, EachEvenBodyModelHasItsGroupOfEightAndOthersNone) {
  for (int model : {120, 121, 122, 123, 130, 136, 146, 151, 152, 153, 154}) {
    for (int k : {0, 7}) {
      SetUp();
      MemWriteWord(body + modelNumber, model);
      Draws(k);
      Ray(body);
      const int before = Live();
      Spawn();
      const bool table = model >= 122 && model <= 152 && model % 2 == 0;
      ASSERT_EQ(Live(), before + (table ? 1 : 0)) << "model " << model;
      if (!table) continue;
      const uint32_t made = Rec(113);
      ASSERT_EQ(MemReadByte(kObjectArea + 113) & 0xFF, 42) << model;
      EXPECT_EQ(RecW(made, modelNumber), Pair(model, k, 0)) << model << ", pair " << k;
      EXPECT_EQ(RecW(made, drawSizeBias), Pair(model, k, 1)) << model << ", pair " << k;
      EXPECT_EQ(RecB(made, controllerModule), 11u);
      EXPECT_EQ(RecB(made, aiState), 84u);
      EXPECT_EQ(RecW(made, 122), 0xFFFFu);
      // On the hit point, standing on the normal: column 1 is the normal.
      for (uint32_t i = 0; i < 6; i++) EXPECT_EQ(RecL(made, relativePosition + 4 * i), 0x1000u * (i + 1));
      EXPECT_EQ(RecB(made, worldPositionStamp), 0u);
      EXPECT_GT(int16_t(RecW(made, 8)), 32000);
    }
  }
}

TEST_F(Surface, TheSpawnWaitsForItsChancesAndLimits) {
  MemWriteWord(body + modelNumber, 130);
  struct Case {
    const char* what;
    uint32_t distance;
    int transients, traffic, hook;
    uint32_t hitDistance;
    bool toParent, spawns;
  } cases[] = {
      {"all met", 20000000, 14, 1, 0xFF, 5000, true, true},
      {"too far", 20000001, 0, 1, 0xFF, 5000, true, false},
      {"15 transients", 100, 15, 1, 0xFF, 5000, true, false},
      {"traffic off", 100, 0, 0, 0xFF, 5000, true, false},
      {"no view", 100, 0, 1, 0x7F, 5000, true, false},
      {"a hit at distance 0", 100, 0, 1, 0xFF, 0, true, false},
      {"not the parent", 100, 0, 1, 0xFF, 5000, false, false},
  };
  const uint32_t other = Object(100, 0x1D, 130);
  for (const Case& c : cases) {
    SetL(eq::NearestObjectDistance, c.distance);
    SetW(eq::objectsReusableCount, uint32_t(c.transients));
    SetB(eq::TrafficOption, uint32_t(c.traffic));
    SetB(ModuleTable + 24 + 6, uint32_t(c.hook));
    Draws(0);
    Ray(c.toParent ? body : other, c.hitDistance);
    const int before = Live();
    Spawn();
    EXPECT_EQ(Live(), before + (c.spawns ? 1 : 0)) << c.what;
    if (c.spawns) MemWriteByte(kObjectArea + 113, 0);
  }
  // The chance: the first draw's low word at most 13106.
  SetL(eq::NearestObjectDistance, 100);
  SetW(eq::objectsReusableCount, 0);
  SetB(ModuleTable + 24 + 6, 0xFF);
  SetB(eq::TrafficOption, 1);
  Ray(body);
  for (auto [word, spawns] : {std::pair{13106u, true}, {13107u, false}}) {
    SetRandom(StateWhere([&](Rng r) { return (r.Next().first & 0xFFFF) == word; }));
    const int before = Live();
    Spawn();
    EXPECT_EQ(Live(), before + (spawns ? 1 : 0)) << word;
    if (spawns) MemWriteByte(kObjectArea + 113, 0);
  }
}

// Near the home port (every component of the offset within 2^27) only boulders survive, and
// only where the ship touches the body; without a home port the test is skipped.
TEST_F(Surface, NearTheHomePortOnlyBouldersWhereTheShipTouches) {
  MemWriteWord(body + modelNumber, 130);
  const uint32_t port = Object(95, 0x4D, eq::mdlGroundPort);
  MemWriteByte(port + parentSlot, 111);
  MemWriteByte(ship + parentSlot, 111);
  struct Case {
    int64_t offset;
    int home, touching;
    bool negative;
    int want;  // 0 none, -1 the table's model, 198 a boulder
  } cases[] = {
      {134217727, 95, 0, false, 0},        {134217727, 95, 1, false, 198},
      {134217728, 95, 0, false, -1},       {-134217728, 95, 0, false, 0},
      {-134217729, 95, 0, false, -1},      {100, 0, 0, false, -1},
      {134217727 * 64, 95, 1, true, 198},
  };
  for (const Case& c : cases) {
    Put64(port + relativePosition, {0, 0, 0});
    // The new object starts where the ship is (a copy of its record).
    Put64(ship + relativePosition, {c.offset, 0, 0});
    SetB(eq::HomePortSlot, uint32_t(c.home));
    SetB(eq::ProximityBits, uint32_t(c.touching));
    Draws(0, c.negative);
    Ray(body);
    const int before = Live();
    Spawn();
    const std::string what = std::to_string(c.offset) + (c.touching ? ", touching" : "");
    EXPECT_EQ(Live(), before + (c.want ? 1 : 0)) << what;
    if (!c.want) continue;
    EXPECT_EQ(RecW(Rec(113), modelNumber), c.want == 198 ? uint32_t(eq::mdlBoulder) : Pair(130, 0, 0)) << what;
    EXPECT_EQ(RecL(Rec(113), relativePosition), 0x1000u) << what << ": at the hit point";
    MemWriteByte(kObjectArea + 113, 0);
  }
}

// ---- The proximity test.

TEST_F(Flight, TheFarFlagFollowsTheNearestDistance) {
  SetB(eq::ShipAlertBits, 0);
  struct Case {
    uint32_t distance;
    int state;
    bool set;
  } cases[] = {{12000000, 0, true}, {12000000, 0, true}, {11999999, 0, false}, {11999999, 0, false},
               {12000000, 88, false}, {0xFFFFFFFF, 0, true}, {11999999, 88, false}};
  for (const Case& c : cases) {
    SetB(eq::ShipStateByte, uint32_t(c.state));
    Contact(0, c.distance, body);
    Proximity();
    EXPECT_EQ(B(eq::ShipAlertBits) & 0x40, c.set ? 0x40u : 0u) << c.distance << " in state " << c.state;
    EXPECT_EQ(L(eq::NearestObjectDistance), c.distance);
  }
  // The results go back as the test gave them.
  Contact(0xA1, 5, body, 7);
  Proximity();
  EXPECT_EQ(B(eq::ProximityBits), 0xA1u);
  EXPECT_EQ(Regs[D0] & 0xFF, 0xA1u);
  EXPECT_EQ(Regs[D2], 5u);
  EXPECT_EQ(Regs[A1], body);
  EXPECT_EQ(Regs[D3] & 0xFFFF, 7u);
}

// Near a body of models 146 to 174 with a scoop: a unit of fuel every 3 seconds while near
// and fast enough (the limits inclusive), unless the hold is full; the heat of models 152 up
// whenever the scoop's timer is reloaded (every call without a scoop).
TEST_F(Flight, TheScoopTakesFuelAndHotBodiesHeatTheHull) {
  struct Case {
    const char* what;
    int model;
    bool scoop;
    uint32_t distance, speed, timer;
    int used, capacity;
    bool scoops;
    uint32_t heat;       // the heat added
    uint32_t wantTimer;  // the timer after the call (149,130 reloaded)
  } cases[] = {
      {"at the limits", 146, true, 30000000, 9000, 100, 0, 10, true, 0, 149130},
      {"too slow", 146, true, 30000000, 8999, 100, 0, 10, false, 0, 100},
      {"too far", 146, true, 30000001, 9000, 100, 0, 10, false, 0, 100},
      {"the timer running", 146, true, 1000, 9000, 5000, 0, 10, false, 0, 5000 - 2048},
      {"the timer at the frame's ticks", 146, true, 1000, 9000, 2048, 0, 10, false, 0, 0},
      {"the hold full", 152, true, 1000, 9000, 100, 10, 10, false, 2048 >> 10, 149130},
      {"no scoop, cool", 150, false, 1000, 0, 100, 0, 10, false, 0, 149130},
      {"no scoop, hot", 157, false, 1000, 0, 100, 0, 10, false, 2048 >> 10, 149130},
      {"no scoop, hotter", 158, false, 1000, 0, 100, 0, 10, false, 2048 >> 8, 149130},
      {"below the range", 145, true, 1000, 9000, 100, 0, 10, false, 0, 100},
      {"above the range", 176, true, 1000, 9000, 100, 0, 10, false, 0, 100},
  };
  for (const Case& c : cases) {
    MemWriteWord(body + modelNumber, c.model);
    MemWriteLong(ship + stateBits, c.scoop ? 0x10 : 0);
    SetL(eq::ShipSpeed, c.speed);
    SetL(eq::ScoopTimer, c.timer);
    SetL(frameGameTicks, 2048);
    SetW(eq::HoldUsed, uint32_t(c.used));
    SetW(eq::HoldCapacity, uint32_t(c.capacity));
    SetW(eq::HeldItemCounts + 38, 3);
    SetW(eq::HullHeat, 1000);
    requests.clear();
    Contact(1, c.distance, body, 9);
    Proximity();
    const std::string what = c.what;
    EXPECT_EQ(W(eq::HeldItemCounts + 38), c.scoops ? 4u : 3u) << what;
    EXPECT_EQ(W(eq::HoldUsed), uint32_t(c.used + (c.scoops ? 1 : 0))) << what;
    EXPECT_EQ(W(eq::HullHeat), 1000u + c.heat) << what;
    EXPECT_EQ(L(eq::ScoopTimer), c.wantTimer) << what;
    EXPECT_EQ(Regs[D3] & 0xFFFF, 9u) << what << ": the part survives";
    EXPECT_EQ(Regs[D0] & 0xFF, 1u) << what;
    EXPECT_EQ(Regs[D2], c.distance) << what;
    const auto m = OfModule(12);
    if (c.scoops) {
      ASSERT_EQ(m.size(), 1u) << what;
      EXPECT_EQ(m[0].d[0] & 0xFFFF, 0x98EFu);
      EXPECT_EQ(m[0].d[1], 4u);
      ASSERT_EQ(Sounds().size(), 1u);
      EXPECT_EQ(Sounds()[0].d[0] & 0xFFFF, 32u);
    } else {
      EXPECT_TRUE(m.empty()) << what;
    }
  }
}

TEST_F(Flight, HeatRunningOverDestroysTheShip) {
  MemWriteWord(body + modelNumber, 160);
  MemWriteLong(ship + stateBits, 0);
  SetW(eq::HullHeat, 0xFFFF);
  SetL(frameGameTicks, 256);
  Contact(1, 1000, body, 4);
  Proximity();
  EXPECT_EQ(W(eq::HullHeat), 0u);
  EXPECT_EQ(MemReadByte(kObjectArea + 114), 0) << "destroyed";
  EXPECT_EQ(Regs[D0], 0xFFFFFFFFu);
  EXPECT_EQ(Regs[A1], ship);
  EXPECT_EQ(Regs[D3] & 0xFFFF, 4u);
}

TEST_F(Flight, AwayFromBodiesTwoCargoKindsChangeAUnitACall) {
  struct Case {
    uint32_t bits;
    int i12, i11;
    int w12, w9, w11, w4;
  } cases[] = {{0, 1, 0, 0, 1, 0, 0}, {0, 2, 3, 1, 1, 2, 1}, {0, 0, 0, 0, 0, 0, 0}, {2, 1, 1, 1, 0, 1, 0}};
  for (const Case& c : cases) {
    MemWriteLong(ship + stateBits, int(c.bits));
    for (int i : {4, 9, 11, 12}) SetW(eq::HeldItemCounts + 2 * i, 0);
    SetW(eq::HeldItemCounts + 24, uint32_t(c.i12));
    SetW(eq::HeldItemCounts + 22, uint32_t(c.i11));
    SetW(eq::HoldUsed, 5);
    Contact(0, 50000000, body);
    Proximity();
    EXPECT_EQ(W(eq::HeldItemCounts + 24), uint32_t(c.w12));
    EXPECT_EQ(W(eq::HeldItemCounts + 18), uint32_t(c.w9));
    EXPECT_EQ(W(eq::HeldItemCounts + 22), uint32_t(c.w11));
    EXPECT_EQ(W(eq::HeldItemCounts + 8), uint32_t(c.w4));
    EXPECT_EQ(W(eq::HoldUsed), 5u);
  }
}

// ---- Traffic.

class Traffic : public Flight {
 protected:
  void SetUp() override {
    Flight::SetUp();
    MemWriteByte(ship + parentSlot, 114);
    SetL(eq::NearestObjectDistance, 20000000);
    SetB(eq::TrafficOption, 1);
    SetL(eq::gameTicksPerVbl, 994);
    SetB(eq::NearbySpawnLimit, 5);
    SetB(eq::NearbySpawnCount, 0);
    Stub(kRay);
  }
  void Spawn() {
    Regs[A0] = ship;
    Run(zt3_sym::SpawnRandomTraffic);
  }
  int CountModel(int model) {
    int n = 0;
    for (int s = 1; s <= 114; s++)
      if (MemReadByte(kObjectArea + uint32_t(s)) && RecW(Rec(s), modelNumber) == uint32_t(model) && Rec(s) != ship) n++;
    return n;
  }
  // The next draws: the asteroid's chance word, then (when it is drawn) its three, then the
  // dust's chance word; each a given word, or drawn (-1) or not (-2). An asteroid drawn but
  // not made (its limits) draws nothing more.
  void Words(int asteroid, int dust, bool made = true) {
    auto meets = [](uint32_t w, int want, uint32_t last) {
      return want == -1 ? w <= last : want == -2 ? w > last : w == uint32_t(want);
    };
    SetRandom(StateWhere([&](Rng r) {
      const uint32_t a = r.Next().first & 0xFFFF;
      if (!meets(a, asteroid, 6553)) return false;
      if (a <= 6553 && made) r.Next(), r.Next();
      return meets(r.Next().first & 0xFFFF, dust, 13106);
    }));
  }
};

TEST_F(Traffic, NearABodyTheSurfaceSpawnRunsInstead) {
  SetL(eq::NearestObjectDistance, 19999999);
  Words(-1, -1);
  SetB(modeFlags, 0x40);
  Spawn();
  EXPECT_EQ(CountModel(eq::mdlAsteroid) + CountModel(eq::mdlSpaceDust), 0);
  EXPECT_EQ(B(modeFlags) & 0x40, 0u) << "the surface spawn cleared the alarm";
  ASSERT_EQ(OfService(kRay).size(), 1u) << "the surface spawn's ray";
  SetL(eq::NearestObjectDistance, 20000000);
  Words(-1, -1);
  requests.clear();
  Spawn();
  EXPECT_TRUE(OfService(kRay).empty());
  EXPECT_EQ(CountModel(eq::mdlAsteroid), 1);
  EXPECT_EQ(CountModel(eq::mdlSpaceDust), 1);
}

TEST_F(Traffic, TheChancesAndLimitsOfTheTwoKinds) {
  struct Case {
    const char* what;
    int asteroidWord, dustWord;
    int limit, count, parent, traffic, hook;
    uint32_t ticksPerVbl;
    int asteroids, dust;
  } cases[] = {
      {"the asteroid's last word", 6553, -1, 5, 0, 114, 1, 0xFF, 994, 1, 1},
      {"the dust's last word", -1, 13106, 5, 0, 114, 1, 0xFF, 994, 1, 1},
      {"past the asteroid's words", 6554, -1, 5, 0, 114, 1, 0xFF, 994, 0, 1},
      {"past the dust's words", -1, 13107, 5, 0, 114, 1, 0xFF, 994, 1, 0},
      {"a limit of 0", -1, -1, 0, 0, 114, 1, 0xFF, 994, 0, 1},
      {"the count at the limit", -1, -1, 3, 3, 114, 1, 0xFF, 994, 0, 1},
      {"another parent", -1, -1, 5, 0, 111, 1, 0xFF, 994, 0, 1},
      {"traffic off", -1, -1, 5, 0, 114, 0, 0xFF, 994, 1, 0},
      {"no view", -1, -1, 5, 0, 114, 1, 0x7F, 994, 1, 0},
      {"game time stopped", -1, -1, 5, 0, 114, 1, 0xFF, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    SetB(eq::NearbySpawnLimit, uint32_t(c.limit));
    SetB(eq::NearbySpawnCount, uint32_t(c.count));
    MemWriteByte(ship + parentSlot, c.parent);
    SetB(eq::TrafficOption, uint32_t(c.traffic));
    SetB(ModuleTable + 24 + 6, uint32_t(c.hook));
    SetL(eq::gameTicksPerVbl, c.ticksPerVbl);
    Words(c.asteroidWord, c.traffic && c.hook == 0xFF ? c.dustWord : -2, c.asteroids == 1);
    Spawn();
    const std::string what = c.what;
    EXPECT_EQ(CountModel(eq::mdlAsteroid), c.asteroids) << what;
    EXPECT_EQ(CountModel(eq::mdlSpaceDust), c.dust) << what;
    EXPECT_EQ(B(eq::NearbySpawnCount), uint32_t(c.count + c.asteroids)) << what;
  }
}

// The offsets: v x 2^(32 - n), n = 25 - the time-step shift for the dust (moving with the
// ship) and 21 - the shift for an asteroid (v + r, at rest), for n below, at and above 32.
TEST_F(Traffic, PlacementScalesTheVelocityByTheTimeStep) {
  auto scaled = [](int64_t v, int n) {
    // v x 2^(32 - n) as the two longs make it: for n >= 32 the low long is v >> (n - 32).
    if (n < 32) return v * (int64_t(1) << (32 - n));
    return Asr(v, n - 32);
  };
  const int32_t vel[3] = {1000, -3000, 123456};
  for (int shift : {18, 0, -7, -11}) {
    SetUp();
    SetW(eq::activeTimeStepShift, uint32_t(uint16_t(shift)));
    for (uint32_t i = 0; i < 3; i++) MemWriteLong(ship + objectVelocity + 4 * i, vel[i]);
    const V64 at{5000000000LL, -7, 1 << 20};
    Put64(ship + relativePosition, at);
    Rng first{};
    SetRandom(StateWhere([&](Rng r) {
      if ((r.Next().first & 0xFFFF) > 6553) return false;
      r.Next(), r.Next();
      return (r.Next().first & 0xFFFF) <= 13106;
    }));
    first = Rng{L(eq::randomState), L(eq::randomState + 4)};
    Spawn();
    // The asteroid: its draws r (the low words of the second and third, each halved).
    first.Next();
    const uint32_t rz = first.Next().first;
    const auto [rx, ry] = first.Next();
    const int64_t r[3] = {int16_t(rx) >> 1, int16_t(ry) >> 1, int16_t(rz) >> 1};
    int found = 0;
    for (int s = 20; s <= 114; s++) {
      if (!MemReadByte(kObjectArea + uint32_t(s)) || Rec(s) == ship) continue;
      const uint32_t o = Rec(s);
      if (RecW(o, modelNumber) != uint32_t(eq::mdlAsteroid) && RecW(o, modelNumber) != uint32_t(eq::mdlSpaceDust))
        continue;
      const V64 p = Get64(o + relativePosition);
      const bool asteroid = RecW(o, modelNumber) == uint32_t(eq::mdlAsteroid);
      const int n = (asteroid ? 21 : 25) - shift;
      V64 want = at;
      const int64_t d[3] = {scaled(vel[0] + (asteroid ? r[0] : 0), n), scaled(vel[1] + (asteroid ? r[1] : 0), n),
                            scaled(vel[2] + (asteroid ? r[2] : 0), n)};
      want = Plus(want, {d[0], d[1], d[2]});
      EXPECT_EQ(p, want) << (asteroid ? "asteroid" : "dust") << ", n " << n;
      for (uint32_t i = 0; i < 3; i++)
        EXPECT_EQ(int32_t(RecL(o, objectVelocity + 4 * i)), asteroid ? 0 : vel[i]);
      found++;
    }
    EXPECT_EQ(found, 2) << shift;
  }
}

// ---- The handlers' state changes.

TEST_F(Flight, PilotedFlightReactsToItsContacts) {
  const uint32_t port = Object(110, 0x4D, eq::mdlOrbitalStation);
  Probe(7, 7);
  struct Case {
    const char* what;
    uint32_t flags;
    int portFlags;
    bool holds;
    int want;
    bool warned, stopped;
  } cases[] = {
      {"berth and docking part, held", 0x60, 0x10, true, 12, false, false},
      {"berth and docking part, not held", 0x60, 0x10, false, 72, true, false},
      {"berth only, held", 0x20, 0x10, true, 12, false, false},
      {"berth, no permissions", 0x20, 0x00, false, 0, false, false},
      {"docking part alone", 0x40, 0x10, false, 100, false, true},
      {"open space", 0x00, 0x10, false, 0, false, false},
  };
  for (const Case& c : cases) {
    SetB(eq::ShipStateByte, 0);
    SetB(eq::ShipSecondsCounter, 0);
    SetB(eq::NoBerthToRelease, 0);
    SetB(eq::ReferenceSlot, 0);
    SetB(eq::TrafficOption, 0);
    MemWriteByte(port + objectFlags, c.portFlags);
    MemWriteLong(ship + objectVelocity, 1000);
    requests.clear();
    Contact(c.flags, 1000, port);
    auto contact = onRequest;
    onRequest = [&](Request& r) {
      contact(r);
      if (r.Is(Request::Module, 7)) {
        Regs[D1] = c.holds ? 0xFFFFFFFF : 0;
        SetNZ(Regs[D1]);
      }
    };
    Stub(kLaunchEffect);
    Regs[A0] = ship;
    Run(zt3_sym::PilotedFlightStep);
    const std::string what = c.what;
    EXPECT_EQ(B(eq::ShipStateByte), uint32_t(c.want)) << what;
    EXPECT_EQ(B(eq::ShipSecondsCounter) != 0, c.warned) << what;
    if (c.stopped) {
      EXPECT_EQ(L(eq::ReferenceObject), port) << what;
      EXPECT_EQ(B(eq::NoBerthToRelease), 0xFFu) << what;
      EXPECT_EQ(RecL(ship, objectVelocity), 0u) << what;
    }
    // In a berth of a port that gives permissions, the port is asked once whether the ship
    // holds it (held or not); nowhere else.
    const auto asked = OfModule(7);
    const bool asks = (c.portFlags & 0x10) && (c.flags & 0x20);
    ASSERT_EQ(asked.size(), asks ? 1u : 0u) << what;
    if (asks) EXPECT_EQ(asked[0].d[1] & 0xFFFF, 7u) << what;
  }
}

TEST_F(Flight, HoveringClimbsAwayWhenFarOrThrottled) {
  Stub(kRay);
  Stub(kLaunchEffect);
  SetB(eq::TrafficOption, 0);
  struct Case {
    uint32_t nearest;
    int32_t throttle;
    int want;
  } cases[] = {{200000, 0, 72}, {200001, 0, 76}, {0, 1, 76}, {0xFFFFFFFF, 0, 72}};
  for (const Case& c : cases) {
    SetB(eq::ShipStateByte, 72);
    SetL(eq::NearestObjectDistance, c.nearest);
    SetL(eq::ThrottleSetting, uint32_t(c.throttle));
    SetB(eq::PanelFlags, 1);  // manual thrust: the throttle keys are not read
    Contact(0, c.nearest, body);
    Regs[A0] = ship;
    Run(zt3_sym::SurfaceHoverStep);
    EXPECT_EQ(B(eq::ShipStateByte), uint32_t(c.want)) << c.nearest << ", " << c.throttle;
  }
  // The ray straight down and the dust where it meets something.
  requests.clear();
  SetB(eq::ShipStateByte, 72);
  SetL(eq::NearestObjectDistance, 0);
  SetL(eq::ThrottleSetting, 0);
  Contact(0, 0, body);
  auto contact = onRequest;
  onRequest = [&](Request& r) {
    contact(r);
    if (r.Is(Request::Service, kRay)) {
      for (uint32_t i = 0; i < 6; i++) SetL(eq::RayHitPoint + 4 * int(i), 0x100 * (i + 1));
      N = 1;
    }
  };
  Regs[A0] = ship;
  Run(zt3_sym::SurfaceHoverStep);
  const auto ray = OfService(kRay);
  ASSERT_EQ(ray.size(), 1u);
  EXPECT_EQ(int16_t(ray[0].d[4]), int16_t(-int16_t(RecW(ship, 8))));
  EXPECT_EQ(ray[0].d[6] & 0xFF, 114u);
  EXPECT_EQ(ray[0].d[7], 0x7FFFu);
  EXPECT_EQ(ray[0].a[2] & 0xFFFF, 0x1A80u);
  EXPECT_EQ(ray[0].a[3], 0u);
  const auto puff = OfService(kLaunchEffect);
  ASSERT_EQ(puff.size(), 1u);
  EXPECT_EQ(puff[0].d[0], 0x100u);
  EXPECT_EQ(puff[0].d[5], 0x600u);
  EXPECT_EQ(puff[0].d[7], 2u);
  EXPECT_EQ(puff[0].a[0], ship);
}

// The autopilot's frame: the contact first (a port's berth and docking part begin the
// docking, unless the collision response answered it), then the near-body work or the
// traffic, then the ship's free motion; nothing more once the contact lost the ship.
TEST_F(Flight, UnpilotedFlightDocksOrFliesOnByItsContacts) {
  const uint32_t port = Object(110, 0x4D, eq::mdlOrbitalStation);
  Probe(7, 7);
  constexpr int kRotations = 112, kLimitedThrust = 122, kGravity = 125;
  struct Case {
    const char* what;
    uint32_t flags;
    int portFlags;
    bool lost;
    int want;
    bool docking, heats, moves;
  } cases[] = {
      {"berth and docking part of a bay port", 0x60, 0x00, false, 20, true, false, false},
      {"berth and docking part of a pad port", 0x60, 0x20, false, 16, true, false, false},
      {"berth and docking part of a set-down port", 0x60, 0x40, false, 92, true, false, false},
      {"the collision response answered it", 0xE0, 0x00, false, 4, false, false, false},
      {"a berth alone", 0x20, 0x00, false, 4, false, false, true},
      {"a body in range", 0x01, 0x00, false, 4, false, true, true},
      {"open space", 0x00, 0x00, false, 4, false, false, true},
      {"lost in the contact", 0x01, 0x00, true, 88, false, false, false},
  };
  for (const Case& c : cases) {
    SetB(eq::ShipStateByte, 4);
    SetB(eq::ReferenceSlot, 0);
    SetL(eq::ReferenceObject, 0);
    SetW(eq::HullHeat, 0);
    SetL(eq::ShipSpeed, 1023);  // heats by 63 near a body, no harm
    MemWriteLong(ship + stateBits, 0);
    MemWriteByte(port + objectFlags, c.portFlags);
    requests.clear();
    Contact(c.flags, 1000, port);
    auto contact = onRequest;
    onRequest = [&](Request& r) {
      contact(r);
      if (c.lost && r.Is(Request::Service, kCollisionMarked)) SetB(eq::ShipStateByte, 88);
    };
    for (int k : {kRotations, kLimitedThrust, kGravity}) Stub(k);
    Regs[A0] = ship;
    Run(zt3_sym::UnpilotedFlightStep);
    const std::string what = c.what;
    EXPECT_EQ(B(eq::ShipStateByte), uint32_t(c.want)) << what;
    const auto asked = OfModule(7);
    EXPECT_EQ(asked.size(), c.docking ? 1u : 0u) << what;
    if (c.docking) {
      EXPECT_EQ(asked[0].d[1] & 0xFFFF, 3u) << what << ": the port holds its permission";
      EXPECT_EQ(L(eq::ReferenceObject), port) << what;
      EXPECT_EQ(B(eq::ReferenceSlot), 110u) << what;
    }
    EXPECT_EQ(W(eq::HullHeat), c.heats ? 63u : 0u) << what;
    for (int k : {kGravity, kLimitedThrust, kRotations}) EXPECT_EQ(OfService(k).size(), c.moves ? 1u : 0u) << what << ", service " << k;
  }
}

// Parked at a port: nothing moves, the nearest distance is 0, and only a port set down on a
// body does the near-body work.
TEST_F(Flight, ParkedAtAPortOnlyASetDownPortHeatsTheHull) {
  const uint32_t port = Object(110, 0x4D, eq::mdlOrbitalStation);
  struct Case {
    int portFlags;
    bool heats;
  } cases[] = {{0x40, true}, {0x00, false}, {0x20, false}, {0x10, false}};
  for (const Case& c : cases) {
    SetL(eq::ReferenceObject, port);
    MemWriteByte(port + objectFlags, c.portFlags);
    SetL(eq::NearestObjectDistance, 30000000);
    SetW(eq::HullHeat, 0);
    SetL(eq::ShipSpeed, 1023);
    MemWriteLong(ship + stateBits, 0);
    const V64 before = Get64(ship + relativePosition);
    requests.clear();
    Regs[A0] = ship;
    Run(zt3_sym::ParkedOnBodyStep);
    EXPECT_EQ(L(eq::NearestObjectDistance), 0u) << c.portFlags;
    EXPECT_EQ(W(eq::HullHeat), c.heats ? 63u : 0u) << c.portFlags;
    EXPECT_EQ(Get64(ship + relativePosition), before) << c.portFlags;
  }
}

// Parked beside a port that orbits (objectFlags bit 4 without bit 5), the ship keeps its place
// by it as the port moves and turns: docked (84, 96) on the berth module 7 gives, in the
// port's axes; launched out of a bay (108) 65,536 before it, on a pad (112) at its place. A
// surface port, a port's own child, another state leave the ship where it is.
TEST_F(Flight, ParkedByAMovingPortTheShipKeepsItsPlace) {
  const uint32_t port = Object(110, 0x1F, eq::mdlOrbitalStation);
  MemWriteByte(port + parentSlot, 111);
  MemWriteByte(port + controllerModule, 1);
  const V64 berth{-3000, 2600, 6000};
  Probe(7, 7);
  onRequest = [&](Request& r) {
    if (!r.Is(Request::Module, 7, 7)) return;
    EXPECT_EQ(r.d[1] & 0xFFFF, 1u) << "AssignPortSlot";
    EXPECT_EQ(r.d[0] & 0xFF, RecB(ship, ownSlot));
    EXPECT_EQ(r.a[1], port);
    SetRegs64(berth);
  };
  struct Case {
    const char* what;
    int state, portFlags, shipParent;
    bool docked;
    V64 offset;  // from the port's place; none: the ship stays
    bool moves;
  } cases[] = {
      {"docked after the sequence", 84, 0x10, 111, true, berth, true},
      {"docked", 96, 0x10, 111, true, berth, true},
      {"out of a bay", 108, 0x10, 111, false, {0, 0, 0x10000}, true},
      {"off a pad", 112, 0x10, 111, false, {0, 0, 0}, true},
      {"set down", 92, 0x10, 111, false, {}, false},
      {"in flight", 0, 0x10, 111, false, {}, false},
      {"a surface port", 96, 0x30, 111, false, {}, false},
      {"a body, no port", 84, 0x00, 111, false, {}, false},
      {"the port's child", 96, 0x10, 110, false, {}, false},
  };
  const std::array<int, 9> axes = {0x7000, 0x1000, -0x2000, 0, 0x7F00, 0x300, 0x2000, -0x400, 0x7000};
  int step = 0;
  for (const Case& c : cases) {
    // The port has moved on since the frame before, far out in 64 bits.
    const V64 at{0x123456789ll + 1000 * step, -0x98765432ll, (int64_t(-5) << 32) + 77 * step};
    step++;
    Put64(port + relativePosition, at);
    PutMatrix(port, axes);
    MemWriteByte(port + objectFlags, c.portFlags);
    MemWriteByte(ship + parentSlot, c.shipParent);
    PutMatrix(ship, {0x7FFF, 0, 0, 0, 0x7FFF, 0, 0, 0, 0x7FFF});
    Put64(ship + relativePosition, {5, 6, 7});
    MemWriteByte(ship + worldPositionStamp, 9);
    SetL(eq::ReferenceObject, port);
    SetB(eq::ShipStateByte, uint32_t(c.state));
    requests.clear();
    Regs[A0] = ship;
    Run(zt3_sym::ParkedOnBodyStep);
    EXPECT_EQ(OfModule(7).size(), c.docked ? 1u : 0u) << c.what;
    if (c.moves) {
      EXPECT_EQ(Get64(ship + relativePosition), Plus(at, c.offset)) << c.what;
      EXPECT_EQ(RecB(ship, worldPositionStamp), 0u) << c.what << ": its world place made afresh";
    } else {
      EXPECT_EQ(Get64(ship + relativePosition), (V64{5, 6, 7})) << c.what;
    }
    const auto m = GetMatrix(ship);
    for (size_t i = 0; i < 9; i++)
      EXPECT_EQ(m[i], c.docked ? axes[i] : (i % 4 ? 0 : 0x7FFF)) << c.what << " " << i;
  }
}

// Resting against an object: the near-body work when the last contact had a body in range
// (the heat, then the surface spawn), else the surface spawn alone.
TEST_F(Flight, RestingNearABodyHeatsTheHullBeforeTheSurfaceSpawn) {
  Stub(kRay);
  SetB(eq::TrafficOption, 1);
  SetW(eq::objectsReusableCount, 0);
  MemWriteWord(body + modelNumber, 130);  // a body with surface objects
  struct Case {
    int proximity;
    bool heats;
  } cases[] = {{1, true}, {0x41, true}, {0, false}, {0x40, false}};
  for (const Case& c : cases) {
    SetB(eq::ProximityBits, uint32_t(c.proximity));
    SetL(eq::NearestObjectDistance, 30000000);
    SetW(eq::HullHeat, 0);
    SetL(eq::ShipSpeed, 1023);
    MemWriteLong(ship + stateBits, 0);
    SetRandom(StateWhere([](Rng r) { return (r.Next().first & 0xFFFF) <= 13106; }));
    requests.clear();
    Regs[A0] = ship;
    Run(zt3_sym::ParkedNearBodyStep);
    EXPECT_EQ(L(eq::NearestObjectDistance), 0u) << c.proximity;
    EXPECT_EQ(W(eq::HullHeat), c.heats ? 63u : 0u) << c.proximity;
    EXPECT_EQ(OfService(kRay).size(), 1u) << c.proximity << ": the surface spawn's ray";
  }
}

}  // namespace
}  // namespace ship
