// The making of a ship (CreateNpcShip) and the helpers the spawners place ships with: the
// fitting against its definition (npc_fixture.h's ReferenceFitting) for the kinds with rules
// of their own across the quality's bands, what holds over 10,000 seeds, and the choice of
// ports and of the place a ship jumps from.
#include <set>

#include "npc_fixture.h"

namespace npc {
namespace {

class Creation : public NpcTest {
 protected:
  // CreateNpcShip of `kind` (the type answers.type). Out: the ship's record, 0 for none.
  uint32_t Create(int kind) {
    Regs[D0] = uint32_t(kind);
    Run(zt3_sym::CreateNpcShip);
    return nZ ? Regs[A1] : 0;
  }
  // A state whose second draw (the quality's, after the name's) is q.
  static Rng QualityState(uint16_t q) {
    return StateWhere([q](Rng r) {
      r.Next();
      return uint16_t(r.Next().first) == q;
    });
  }
  static void ExpectFitting(uint32_t ship, const Fitting& f, const std::string& what) {
    EXPECT_EQ(RecB(ship, driveClass), uint32_t(f.driveClass)) << what;
    EXPECT_EQ(RecL(ship, fuelLevel), f.reserve) << what;
    EXPECT_EQ(RecB(ship, spareFuelUnits), uint32_t(f.tank)) << what;
    EXPECT_EQ(RecB(ship, mountEffectBytes), uint32_t(f.weapon)) << what;
    EXPECT_EQ(RecW(ship, shieldCapacity), uint32_t(f.shield)) << what;
    EXPECT_EQ(RecL(ship, stateBits), f.bits) << what;
    EXPECT_EQ(RecW(ship, cargoCapacity), uint32_t(f.capacity)) << what;
    for (uint32_t i = 0; i < 8; i++) EXPECT_EQ(RecB(ship, weaponMounts + int(i)), uint32_t(f.mounts[i])) << what << " mount " << i;
    EXPECT_EQ(RecL(ship, nameSeed), f.seed) << what;
  }
};

// The drive by kind and quality, on a ship of two classes (the Reaver: 6 or 8): below $c000
// the standard class; from it the better one; from $f000 with bit 8 and a unit of the budget,
// but for traders; pursuers always so. A kind-10 ship's quality is the area's development x
// 256, a kind-12 ship's $ffff. The rest of the fitting as its definition gives it.
TEST_F(Creation, TheDriveAndTheFittingByKindAndQuality) {
  struct Case {
    int kind;
    uint16_t q;
    int cls;
    bool extra;
  } cases[] = {
      {1, 0xBFFF, 6, false}, {1, 0xC000, 8, false}, {1, 0xEFFF, 8, false}, {1, 0xF000, 8, false}, {1, 0xFC00, 8, false},
      {8, 0xBFFF, 8, true},  {8, 0xC000, 8, true},  {8, 0xEFFF, 8, true},  {8, 0xF000, 8, true},  {8, 0xFC00, 8, true},
      {10, 0xBF00, 6, false}, {10, 0xC000, 8, false}, {10, 0xEF00, 8, false}, {10, 0xF000, 8, true}, {10, 0xFC00, 8, true},
      {12, 0x0000, 8, true},  {2, 0xFC00, 8, true},  {11, 0x1234, 6, false},
  };
  answers.type = eq::mdlReaver;
  const uint32_t stats = StatsOf(eq::mdlReaver);
  for (const Case& c : cases) {
    const std::string what = "kind " + std::to_string(c.kind) + " q " + std::to_string(c.q);
    SetW(areaDevelopment, c.q >> 8);
    Rng r = QualityState(c.kind == 10 ? 0x5555 : c.q);
    SetRandom(r);
    const uint32_t ship = Create(c.kind);
    ASSERT_NE(ship, 0u) << what;
    EXPECT_EQ(RecB(ship, kindByte), uint32_t(c.kind)) << what;
    EXPECT_EQ(RecB(ship, controllerModule), uint32_t(kNpc));
    EXPECT_EQ(Status(int(RecB(ship, ownSlot))), 0x4F);
    EXPECT_EQ(RecB(ship, driveClass), uint32_t(c.cls)) << what;
    EXPECT_EQ((RecL(ship, stateBits) >> 8) & 1, uint32_t(c.extra)) << what << ": bit 8";
    const Fitting f = ReferenceFitting(r, c.kind, stats, int(c.q >> 8));
    ExpectFitting(ship, f, what);
    EXPECT_EQ(State().s0, r.s0) << what << ": the draws as the definition makes them";
    if (c.kind == 10) EXPECT_EQ(RecL(ship, nameSeed), 0u) << "a kind-10 ship's seed; its name stays";
    EXPECT_EQ(MemReadByte(ship + objectName), 'N') << what << ": named";
    MemWriteByte(kObjectArea + RecB(ship, ownSlot), 0);
  }
}

// A model with a fitted drive (the Midge's class 2) keeps it; its tank and reserve are still
// those of its class. A model without mounts (the Midge has two, the Skiff one) is not
// touched beyond them. The last free slot goes from 114 down, none below 20.
TEST_F(Creation, AFittedDriveStaysAndTheSlotsGoFromTheTop) {
  answers.type = eq::mdlMidge;
  Rng r{0x2468ACE0, 0x13579BDF};
  SetRandom(r);
  const uint32_t ship = Create(2);
  ASSERT_NE(ship, 0u);
  EXPECT_EQ(RecB(ship, ownSlot), 114u);
  EXPECT_EQ(RecB(ship, driveClass), 2u);
  EXPECT_EQ(RecL(ship, fuelLevel), TableByte(zt3_sym::DriveReserveTable, 2) << 24);
  ExpectFitting(ship, ReferenceFitting(r, 2, StatsOf(eq::mdlMidge), 0), "the Midge");
  for (int s = 20; s <= 114; s++) MemWriteByte(kObjectArea + uint32_t(s), 0x4F);
  EXPECT_EQ(Create(1), 0u) << "no slot from 20 up: nothing made";
  EXPECT_EQ(Regs[D0], 0u);
}

// Every ship type of module 7's lists (PickRegionalType's, RegionalTypeIndex: a count word
// and the list's offset from the index, a kind each).
std::vector<int> ListedTypes() {
  std::vector<int> types;
  const uint32_t index = zt3_sym::RegionalTypeIndex.addr;
  for (uint32_t k = 0; k < 13; k++) {
    const uint32_t at = index + AbsW(index + 4 * k + 2);
    for (uint32_t i = 0; i < AbsW(index + 4 * k); i++) types.push_back(int(AbsW(at + 2 * i)));
  }
  return types;
}

// A ship on sale whose drive the making of NPC ships may raise (bit 15 of stats word +20
// clear) fits its better class with the budget's extra unit in its hold.
TEST_F(Creation, EveryListedTypeTakesItsBetterDrive) {
  const std::vector<int> types = ListedTypes();
  ASSERT_GT(types.size(), 13u);
  for (int type : types) {
    const uint32_t stats = StatsOf(type);
    const uint16_t w = uint16_t(AbsW(stats + 20));
    if (w & 0x8000) continue;
    const int better = (w >> 8) & 0xFF;
    ASSERT_LT(better, 15) << type << ": a drive class past the tables";
    EXPECT_LE(int(TableWord(zt3_sym::DriveSpaceTable, better)) + 1, int(AbsW(stats + 8))) << "model " << type;
  }
}

// Over 10,000 seeds, kinds and module 7's types: the shield is 64 n with n at most M - 2, the
// tank within the budget left for it, the extra fuel at most 175, and the budget never wraps
// (what is left is at most the hold).
TEST_F(Creation, OverTenThousandSeedsTheBudgetHolds) {
  const int kinds[] = {1, 2, 4, 6, 7, 8, 10, 11, 12};
  const std::vector<int> types = ListedTypes();
  Rng seeds{0x9E3779B9, 0x7F4A7C15};
  int checked = 0;
  for (int i = 0; i < 10000; i++) {
    const auto [a, b] = seeds.Next();
    const int kind = kinds[a % 9], type = types[b % types.size()];
    answers.type = type;
    SetW(areaDevelopment, (a >> 8) & 0xFF);
    SetRandom({a, b});
    Rng r{a, b};
    const uint32_t ship = Create(kind);
    ASSERT_NE(ship, 0u);
    const uint32_t stats = StatsOf(type);
    const Fitting f = ReferenceFitting(r, kind, stats, int((a >> 8) & 0xFF));
    const int hold = int(AbsW(stats + 8));
    ASSERT_EQ(RecW(ship, shieldCapacity) % 64, 0u);
    ASSERT_EQ(RecW(ship, shieldCapacity), uint32_t(f.shield)) << i;
    ASSERT_LE(int(RecW(ship, cargoCapacity)), hold) << i << ": the budget wrapped";
    ASSERT_EQ(RecW(ship, cargoCapacity), uint32_t(f.capacity)) << i;
    ASSERT_EQ(RecB(ship, spareFuelUnits), uint32_t(f.tank)) << i;
    ASSERT_LE(int(RecB(ship, spareFuelUnits)), int(TableByte(zt3_sym::DriveTankTable, RecB(ship, driveClass))) + 175);
    ASSERT_EQ(RecL(ship, stateBits), f.bits) << i;
    MemWriteByte(kObjectArea + RecB(ship, ownSlot), 0);
    checked++;
  }
  EXPECT_EQ(checked, 10000);
}

// The quarter of the budget M of a trader's shield and the n of at most M - 2: a budget that
// gives M of 2 or less makes no shield.
TEST_F(Creation, NoShieldFromASmallBudget) {
  answers.type = eq::mdlSkiff;  // a hold of 30 less its drive: M = 0 or 1 for a trader
  for (int i = 0; i < 200; i++) {
    SetRandom({uint32_t(0x1000 + i), uint32_t(0x7777 * i + 1)});
    const uint32_t ship = Create(1);
    ASSERT_NE(ship, 0u);
    EXPECT_EQ(RecW(ship, shieldCapacity), 0u);
    MemWriteByte(kObjectArea + RecB(ship, ownSlot), 0);
  }
}

// RandomiseNpcShipOrientation: the orientation of the two random angles, the place along
// its facing at the distance mantissa x 2^(exponent - 15), no turn or thrust pending.
TEST_F(Creation, ARandomOrientationAndAPlaceAlongIt) {
  const uint32_t ship = Npc(60, 0x4F, 44);
  MemWriteWord(ship + pendingYaw, 77);
  MemWriteWord(ship + localSteerVector, 88);
  MemWriteWord(ship + localSteerVector + 2, 99);
  Rng r{0x12345678, 0x9ABCDEF0};
  SetRandom(r);
  Regs[A1] = ship;
  Regs[D6] = 0x5000;
  Regs[D7] = 24;
  Run(zt3_sym::RandomiseNpcShipOrientation);
  EXPECT_EQ(RecW(ship, pendingYaw), 0u);
  EXPECT_EQ(RecW(ship, localSteerVector), 0u);
  EXPECT_EQ(RecW(ship, localSteerVector + 2), 0u);
  const auto m = GetMatrix(ship);
  const V64 p = Get64(ship + relativePosition);
  const double len = std::sqrt(double(p.x) * double(p.x) + double(p.y) * double(p.y) + double(p.z) * double(p.z));
  EXPECT_NEAR(len, 0x5000 * 512.0, 0x5000 * 512.0 * 0.01) << "20,480 x 2^9";
  EXPECT_NEAR(double(p.x) / len, m[2] / 32767.0, 0.01) << "along the facing";
  EXPECT_NEAR(double(p.y) / len, m[5] / 32767.0, 0.01);
  EXPECT_NEAR(double(p.z) / len, m[8] / 32767.0, 0.01);
  r.Next();
  EXPECT_EQ(State().s0, r.s0) << "one draw";
}

// A random port of the records (none without records), and a random flagged one, the walk
// passing the records without bit 4; a flagged count above the flagged records finds none
// rather than walking past the last record.
TEST_F(Creation, ThePortsARandomOneIsDrawnFrom) {
  SetRandom({0x01234567, 0x89ABCDEF});
  Run(zt3_sym::PickRandomListedObject);
  EXPECT_EQ(nZ, 0u) << "no port";
  Port(110);
  Port(95, 0x40);
  SetW(portRecordCount, 2);
  PortRecord(0, 95, 0);
  PortRecord(1, 110, 0x10);
  std::set<uint32_t> seen;
  for (int i = 0; i < 50; i++) {
    Run(zt3_sym::PickRandomListedObject);
    ASSERT_NE(nZ, 0u);
    seen.insert(Regs[A0]);
    EXPECT_EQ(MemReadByte(Regs[A2] + 124), RecB(Regs[A0], ownSlot));
  }
  EXPECT_EQ(seen, (std::set<uint32_t>{Rec(95), Rec(110)}));
  SetW(flaggedPortCount, 1);
  for (int i = 0; i < 20; i++) {
    Run(zt3_sym::PickRandomFlaggedPort);
    ASSERT_NE(nZ, 0u);
    EXPECT_EQ(Regs[A2], G + portRecordList + 474u) << "the flagged one";
  }
  SetW(flaggedPortCount, 0);
  Run(zt3_sym::PickRandomFlaggedPort);
  EXPECT_EQ(nZ, 0u);
}

TEST_F(Creation, AFlaggedCountAboveTheRecordsFindsNone) {
  SetRandom({0x01234567, 0x89ABCDEF});
  SetW(portRecordCount, 2);
  PortRecord(0, 95, 0);
  PortRecord(1, 110, 0x10);
  PortRecord(2, 50, 0x10);  // beyond the count: never walked into
  SetW(flaggedPortCount, 3);
  int none = 0;
  for (int i = 0; i < 60; i++) {
    Run(zt3_sym::PickRandomFlaggedPort);
    if (!nZ) {
      none++;
    } else {
      EXPECT_EQ(Regs[A2], G + portRecordList + 474u) << "only the flagged record of the count";
    }
  }
  EXPECT_GT(none, 0) << "the draws beyond the flagged records find none";
  SetW(portRecordCount, 500);  // a count past the list: at most 18 records are walked
  SetW(flaggedPortCount, 500);
  for (int i = 0; i < 20; i++) {
    Run(zt3_sym::PickRandomFlaggedPort);
    if (nZ) EXPECT_LT(Regs[A2], G + portRecordList + 18u * 474u);
  }
}

// PickArrivalOrigin: two tries of the places beside the current one (mode 1), then two of the
// current one (0); a place in an area of 3 or less fails its try; the jump service's refusal
// fails it too. The first try that succeeds sets the jump fields.
TEST_F(Creation, TheArrivalsOriginByFourTries) {
  const uint32_t ship = Npc(60, 2, 60);
  SetL(CurrentPlaceId, 0x1234);
  struct Case {
    const char* what;
    int area;
    bool jump;
    bool found;
    std::vector<int> modes;
  } cases[] = {
      {"the first try", 5, true, true, {1}},
      {"an area of 3 fails every try", 3, true, false, {1, 1, 0, 0}},
      {"an area of 4 is enough", 4, true, true, {1}},
      {"the drive or fuel short", 5, false, false, {1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    requests.clear();
    answers.areaValue = c.area;
    answers.jump = c.jump;
    MemWriteLong(ship + jumpPlaceId, 0);
    Regs[A0] = ship;
    Run(zt3_sym::PickArrivalOrigin);
    EXPECT_EQ(nZ != 0, c.found) << c.what;
    EXPECT_EQ(Regs[D1], c.found ? 0xFFFFFFFFu : 0u) << c.what;
    std::vector<int> modes;
    for (const Request& r : Calls(2, 1)) {
      modes.push_back(int(r.d[2] & 0xFFFF));
      EXPECT_EQ(r.d[1], 0x1234u) << "from the current place";
    }
    EXPECT_EQ(modes, c.modes) << c.what;
    EXPECT_EQ(RecL(ship, jumpPlaceId), answers.neighbour) << c.what << ": the last place a try found";
    if (c.found) {
      EXPECT_EQ(RecW(ship, jumpRange), answers.range);
      EXPECT_EQ(RecL(ship, jumpDuration), answers.duration);
      ASSERT_EQ(Calls(16, 2).size(), 1u);
      EXPECT_EQ(Calls(16, 2)[0].d[1] & 0xFFFF, uint32_t(answers.distance)) << "the distance module 2 gave";
      EXPECT_EQ(Calls(16, 2)[0].a[0], ship);
    }
  }
}

}  // namespace
}  // namespace npc
