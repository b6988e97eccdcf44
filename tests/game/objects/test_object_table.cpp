// The object table: emptying a table, the two allocators with their take-over of transient
// slots, the template copy and the model set-up (radii, flags, the stats record's limits,
// hull, drive and capacity), and the status change.
#include "objects_fixture.h"
#include "scratch_memory.h"

namespace kt {
namespace {

using namespace zt3_sym;

constexpr int kShipStatus = 0x4F, kTransientStatus = 0x29;

class Table : public ObjectTable {
 protected:
  // A recognisable template on the stack's side of memory.
  static constexpr uint32_t kTemplate = scratch::kWords;
  void Template(int own = 7) {
    for (uint32_t i = 0; i < 286; i++) MemWriteByte(kTemplate + i, int((i * 7 + 3) & 0xFF));
    MemWriteByte(kTemplate + ownSlot, own);
  }
  // d0.b status, d1.w model, a0 template: the allocator's registers come back but d0, a1.
  void Allocate(const Sym& entry, int status, int model = 0) {
    Scribble({D0, D1, A0});
    Regs[0] = 0x12340000u | uint32_t(status);
    Regs[1] = 0x55550000u | uint32_t(model);
    Regs[8] = kTemplate;
    CallKeeping(entry.addr, Mask({D0, A1}));
  }
};

TEST_F(Table, InitObjectSlotsFreesEverySlotOfTheTableItMakesCurrent) {
  const uint32_t second = G + 17348;
  for (int i = 0; i < 116; i++) MemWriteByte(second + uint32_t(i), 0x5A);
  MemWriteByte(Rec(3, second), 0x77);
  SetW(objectsReusableCount, 9);
  Scribble({A4});
  Regs[12] = second;
  CallKeeping(Entry(85), Mask({D0, D1, A0}));
  EXPECT_EQ(L(objectAreaBase), second);
  for (int i = 0; i < 115; i++) EXPECT_EQ(Status(i, second), 0) << i;
  EXPECT_EQ(MemReadByte(second + 115), 0x5A) << "the pad byte";
  EXPECT_EQ(MemReadByte(Rec(3, second)), 0x77) << "records stay";
  EXPECT_EQ(W(objectsReusableCount), 9u);
  EXPECT_EQ(Regs[0], 0u);
  EXPECT_EQ(Regs[1] & 0xFFFF, 0xFFFFu);
  EXPECT_EQ(Regs[8], second + 115);
}

TEST_F(Table, TheAllocatorsTakeTheHighestFreeSlotOrTakeOverATransientOne) {
  struct Case {
    const char* what;
    std::vector<int> free, transient;
    int status;
    int low, high;  // the slot each allocator gives, 0 for none
    int countLow, countHigh;  // objectsReusableCount after each, from 10
  } cases[] = {
      {"all live, none transient", {}, {}, kShipStatus, 0, 0, 10, 10},
      {"7 and 30 transient", {}, {7, 30}, kShipStatus, 30, 30, 9, 9},
      {"only 7 transient", {}, {7}, kShipStatus, 7, 0, 9, 10},
      {"slot 5 free, 25 transient", {5}, {25}, kShipStatus, 5, 25, 10, 9},
      {"slot 5 free, none transient", {5}, {}, kShipStatus, 5, 0, 10, 10},
      {"slots 3 and 60 free", {3, 60}, {90}, kShipStatus, 60, 60, 10, 10},
      {"a transient status counts", {40}, {}, kTransientStatus, 40, 40, 11, 11},
      {"taking over with one leaves the count", {}, {50}, kTransientStatus, 50, 50, 10, 10},
      {"slot 20 is the lowest high slot", {20}, {}, kShipStatus, 20, 20, 10, 10},
      {"slot 19 is not", {19}, {}, kShipStatus, 19, 0, 10, 10},
  };
  for (const Case& c : cases) {
    for (const bool high : {false, true}) {
      SetUp();
      Template();
      for (int s = 1; s < 115; s++) Live(s, kShipStatus);
      for (int s : c.free) MemWriteByte(kObjectArea + uint32_t(s), 0);
      for (int s : c.transient) MemWriteByte(kObjectArea + uint32_t(s), kTransientStatus);
      SetW(objectsReusableCount, 10);
      std::vector<int> before;
      for (int s = 0; s < 115; s++) before.push_back(Status(s));
      Allocate(high ? AllocateObjectHighSlot : AllocateObject, c.status);
      const int want = high ? c.high : c.low;
      const std::string what = std::string(c.what) + (high ? " (high)" : "");
      EXPECT_EQ(int(W(objectsReusableCount)), high ? c.countHigh : c.countLow) << what;
      if (want == 0) {
        EXPECT_EQ(GetZFlag(), 1) << what;
        EXPECT_EQ(Regs[0], 0u) << what;
        EXPECT_EQ(Regs[9], kObjectArea + 115) << what;
        for (int s = 0; s < 115; s++) {
          EXPECT_EQ(Status(s), before[size_t(s)]) << what << " slot " << s;
        }
        continue;
      }
      EXPECT_EQ(GetZFlag(), 0) << what;
      EXPECT_EQ(Regs[0], 0x12340000u | uint32_t(want)) << what;
      EXPECT_EQ(Regs[9], Rec(want)) << what;
      EXPECT_EQ(Status(want), c.status) << what;
      EXPECT_EQ(RecB(Rec(want), ownSlot), uint32_t(want)) << what << ": its own slot, not the template's";
      for (int s = 0; s < 115; s++) {
        if (s == want) continue;
        EXPECT_EQ(Status(s), before[size_t(s)]) << what << " slot " << s;
      }
    }
  }
}

TEST_F(Table, AnAllocationCopiesTheTemplateWhole) {
  Template(7);
  Allocate(AllocateObject, kShipStatus);
  const int slot = int(Regs[0] & 0xFFFF);
  ASSERT_EQ(slot, 114);
  for (uint32_t i = 0; i < 286; i++) {
    if (i == ownSlot) continue;
    ASSERT_EQ(RecB(Rec(slot), int(i)), RecB(kTemplate, int(i))) << "byte " << i;
  }
  // A direct initialisation copies the template's own slot as well, and reports it.
  Scribble({A0, A1, D1});
  Regs[0] = 0xCAFEBA00u;
  Regs[1] = 0;
  Regs[8] = kTemplate;
  Regs[9] = Rec(3);
  CallKeeping(InitObjectFromTemplate.addr, Mask({D0}));
  EXPECT_EQ(Regs[0], 0xCAFEBA07u);
  EXPECT_EQ(GetZFlag(), 0);
  for (uint32_t i = 0; i < 286; i++) ASSERT_EQ(RecB(Rec(3), int(i)), RecB(kTemplate, int(i))) << "byte " << i;
}

// The radius of a mantissa m and exponent sum e by its definition: m x 2^(e - 8), rounded
// towards minus infinity, the low 48 bits kept.
uint64_t RadiusRef(int m, int e) {
  const __int128 v = e >= 8 ? (__int128)m << std::min(e - 8, 100) : Asr(m, std::min(8 - e, 63));
  return uint64_t(v) & 0xFFFFFFFFFFFFull;
}

TEST_F(Table, TheModelGivesTheRadii) {
  struct Case {
    int e10, e12, m;
  } cases[] = {
      {4, 4, 1234},      // e = 8: the mantissa itself
      {8, 0, -1},        // all ones in 48 bits
      {5, 4, 1234},      // e = 9 doubles
      {0, 0, 1234},      // e = 0 divides by 256, rounding down
      {0, 0, -1234},
      {-3, 1, 32767},
      {20, 20, 32767},   // high bits past the 48 dropped
      {30, 25, 1},       // e = 55: bit 47
      {30, 26, 5},       // e = 56: past the 48 bits (the data's limits refuse it)
      {40, 40, 5},       // far past: counted only to its end, not over 65,536 steps
      {-200, 0, -5},     // far below: the sign
      {-200, 0, 5},
  };
  AddModel(6, Model{});
  for (const Case& c : cases) {
    Model m;
    m.scaleExponent = c.e10;
    m.depthShift = c.e12;
    m.radiusMantissaA = c.m;
    m.radiusMantissaB = -c.m / 2;
    modelAt = kModelTable + 0x200;
    AddModel(6, m);
    Template();
    Scribble({A0, A1, D1});
    Regs[8] = kTemplate;
    Regs[9] = Rec(9);
    Regs[1] = 6;
    CallKeeping(InitObjectFromTemplate.addr, Mask({D0}));
    const int e = c.e10 + c.e12;
    const uint32_t r = Rec(9);
    const uint64_t a = uint64_t(RecW(r, radiusA + 4)) << 32 | RecL(r, radiusA);
    const uint64_t b = uint64_t(RecW(r, radiusB + 4)) << 32 | RecL(r, radiusB);
    EXPECT_EQ(a, RadiusRef(c.m, e)) << "m " << c.m << " e " << e;
    EXPECT_EQ(b, RadiusRef(-c.m / 2, e)) << "m " << -c.m / 2 << " e " << e;
  }
}

TEST_F(Table, TheModelSetUpFromTheHeaderAndTheStatsRecord) {
  // Drive class 3 fitted, whose space comes off the capacity.
  Model m;
  m.farAppearance = 0xB4C0;  // upper nibble of the high byte: light record 3, light source
  m.hitScript = 9;
  m.hasStats = true;
  m.stats = {3000, -2800, 0x1207, 0x4123, 500, 0x8003, 0};
  AddModel(6, m);
  Model plain;  // no stats record, a hit script that is empty
  plain.hitScript = 0;
  AddModel(8, plain);
  SetL(gameClock, 0x11223344);
  SetL(gameClockDay, 0x00055667);
  Template(7);
  MemWriteByte(kTemplate + effectFlags, 0xFF);
  MemWriteByte(kTemplate + worldPositionStamp, 9);
  MemWriteByte(kTemplate + objectName, 'X');
  MemWriteByte(kTemplate + objectFlags, 0x70);
  Allocate(AllocateObject, kShipStatus, 6);
  const uint32_t r = Regs[9];
  EXPECT_EQ(RecL(r, creationTime), 0x11223344u);
  EXPECT_EQ(RecL(r, creationTime + 4), 0x00055667u);
  EXPECT_EQ(RecW(r, modelNumber), 6u);
  EXPECT_EQ(RecB(r, effectFlags), 0u);
  EXPECT_EQ(RecB(r, worldPositionStamp), 0u);
  EXPECT_EQ(RecB(r, objectName), 0u);
  EXPECT_EQ(RecB(r, objectFlags), 0x8Bu) << "a hit script, and the header's nibble; bits 4-6 clear";
  EXPECT_EQ(RecB(r, drawSizeClass), 255u);
  const int16_t words[6] = {2800, -2800, 2800, -2800, 3000, -2800};  // -s1, s1, -s1, s1, s0, s1
  for (int i = 0; i < 6; i++) EXPECT_EQ(int16_t(RecW(r, modelStatWords + 2 * i)), words[i]) << i;
  EXPECT_EQ(RecB(r, steerLimitClass), 1u);
  EXPECT_EQ(RecB(r, modelStatByte), 0x07u);
  EXPECT_EQ(RecW(r, hullStrength), (0x4123u * 4) & 0xFFFF);
  EXPECT_EQ(RecB(r, driveClass), 3u);
  EXPECT_EQ(RecW(r, cargoCapacity), 500 - AbsW(DriveSpaceTable.addr + 6));
  EXPECT_EQ(RecL(r, shieldLevel), 0u) << "shield and capacity 0";
  // Without a stats record those fields keep the template's values.
  Allocate(AllocateObject, kShipStatus, 8);
  const uint32_t q = Regs[9];
  EXPECT_EQ(RecB(q, objectFlags), 0u) << "a script whose first byte is 0 is none";
  for (int f : {int(modelStatWords), int(modelStatWords + 10), int(shieldLevel), int(hullStrength), int(cargoCapacity)})
    EXPECT_EQ(RecW(q, f), RecW(kTemplate, f)) << f;
  for (int f : {int(steerLimitClass), int(modelStatByte), int(driveClass)})
    EXPECT_EQ(RecB(q, f), RecB(kTemplate, f)) << f;
  // A stats record without a drive leaves the template's drive class and the whole capacity.
  Model nodrive = m;
  nodrive.stats.drive = 0x0005;
  AddModel(10, nodrive);
  Allocate(AllocateObject, kShipStatus, 10);
  EXPECT_EQ(RecB(Regs[9], driveClass), RecB(kTemplate, driveClass));
  EXPECT_EQ(RecW(Regs[9], cargoCapacity), 500u);
}

TEST_F(Table, TheSidewaysLimitGivesTheSteeringClass) {
  const std::pair<int, int> cases[] = {{2724, 0}, {2725, 1}, {4904, 1}, {4905, 2}, {-3000, 0}, {32767, 2}};
  for (auto [limit, cls] : cases) {
    Model m;
    m.hasStats = true;
    m.stats.side = -limit;
    modelAt = kModelTable + 0x200;
    AddModel(6, m);
    Template();
    Allocate(AllocateObject, kShipStatus, 6);
    EXPECT_EQ(RecB(Regs[9], steerLimitClass), uint32_t(cls)) << limit;
  }
}

TEST_F(Table, InPlaceTheModelSetUpRunsAgainAndTheSlotStays) {
  Model m;
  m.hasStats = true;
  AddModel(6, m);
  const uint32_t r = Rec(12);
  MemWriteByte(r + ownSlot, 12);
  MemWriteWord(r + hullStrength, 3);
  MemWriteWord(r + modelStatWords, 1);
  Scribble({A0, A1, D1});
  Regs[8] = Regs[9] = r;
  Regs[1] = 6;
  CallKeeping(InitObjectFromTemplate.addr, Mask({D0}));
  EXPECT_EQ(RecB(r, ownSlot), 12u);
  EXPECT_EQ(Regs[0] & 0xFF, 12u);
  EXPECT_EQ(RecW(r, hullStrength), 400u);
  EXPECT_EQ(int16_t(RecW(r, modelStatWords)), 2000);
}

TEST_F(Table, SetObjectSlotStatusWritesTheCurrentTable) {
  const uint32_t second = G + 17348;
  SetL(objectAreaBase, second);
  MemWriteByte(Rec(44) + ownSlot, 44);
  for (int status : {0x4B, 0x80, 0}) {
    Scribble({D0, A0});
    Regs[0] = 0x12345600u | uint32_t(status);
    Regs[8] = Rec(44);
    CallKeeping(SetObjectSlotStatus.addr, Mask({D1}));
    EXPECT_EQ(Status(44, second), status);
    EXPECT_EQ(Status(44), 0) << "not the main table";
    EXPECT_EQ(Regs[1], 44u);
    EXPECT_EQ(GetZFlag(), status == 0 ? 1 : 0);
    EXPECT_EQ(N, status >= 0x80 ? 1u : 0u);
  }
}

}  // namespace
}  // namespace kt
