// Module 6: the record of a place by its id, the keyed table first, else its zone by its
// distance from the map's centre (with the 16-bit wrap of S), and what each function gives.
#include <gtest/gtest.h>

#include "modules/body_generator/generator_fixture.h"
#include "scratch_memory.h"

namespace gen {
namespace {

constexpr int kCentreX = 5912, kCentreY = 5412;
inline uint32_t PlaceId(int x, int y, int sub) { return uint32_t(y) << 19 | uint32_t(x) << 6 | uint32_t(sub); }

class AreaRecords : public Generator {
 protected:
  // Function f of the id; out: a0, the record found.
  uint32_t Lookup(uint32_t id, int f) {
    Regs[D0] = uint32_t(f), Regs[D1] = id;
    Regs[D3] = 0xD3D3D3D3, Regs[D4] = 0xD4D4D4D4, Regs[D5] = 0xD5D5D5D5;
    Regs[A1] = 0xA1A1A1A1, Regs[A2] = 0xA2A2A2A2, Regs[A3] = 0xA3A3A3A3, Regs[A4] = 0xA4A4A4A4;
    Call(zt3_sym::ModuleHeader6.addr + 32);
    EXPECT_EQ(Regs[A1], 0xA1A1A1A1u);
    EXPECT_EQ(Regs[A2], 0xA2A2A2A2u);
    EXPECT_EQ(Regs[A4], 0xA4A4A4A4u);
    return Regs[A0] - (f == 1 ? 12 : 0);
  }
  static uint32_t Zone(int z) { return zt3_sym::AreaZoneRecords.addr + 48 * uint32_t(z); }
  static uint32_t Keyed(uint32_t key) {
    for (uint32_t a = zt3_sym::AreaKeyedRecords.addr; AbsL(a); a += 48)
      if (AbsL(a) == key) return a;
    return 0;
  }
};

// At the centre S = 2k^2: k = 0 to 2 zone 6, 3 zone 5, 4 zone 4, 5 to 7 zone 3; a sub-place
// with bits 3 to 5 set so that no key is met.
TEST_F(AreaRecords, TheZonesAtTheCentreByTheIdsLowBits) {
  const int want[8] = {6, 6, 6, 5, 4, 3, 3, 3};
  for (int k = 0; k < 8; k++) EXPECT_EQ(Lookup(PlaceId(kCentreX, kCentreY, 8 + k), 0), Zone(want[k])) << k;
}

TEST_F(AreaRecords, TheZonesByTheDistance) {
  struct Case {
    int dx, dy, zone;
  } cases[] = {
      {90, 0, 0},   {89, 0, 1},  {0, -90, 0}, {15, 0, 1},  {14, 0, 2},  {10, 0, 2},  {9, 0, 3},
      {7, 0, 3},    {6, 0, 4},   {5, 0, 4},   {4, 0, 5},   {3, 0, 5},   {2, 0, 6},   {-2, -2, 6},
      {256, 0, 6},  {0, 256, 6}, {-256, 0, 6}, {256, 256, 6}, {181, 0, 0}, {257, 0, 1},  // 257^2 = 66,049: S 513
  };
  for (const Case& c : cases)
    EXPECT_EQ(Lookup(PlaceId(kCentreX + c.dx, kCentreY + c.dy, 8), 0), Zone(c.zone)) << c.dx << ", " << c.dy;
  // The id 0 is never a key: its zone, (0, 0) from the centre.
  const int64_t dx = kCentreX, dy = kCentreY;
  const uint32_t s = uint32_t((dx * dx) & 0xFFFF) + uint32_t((dy * dy) & 0xFFFF) & 0xFFFF;
  int zone = 6;
  const uint32_t bounds[6] = {8100, 225, 100, 49, 25, 9};
  for (int z = 5; z >= 0; z--)
    if (s >= bounds[z]) zone = z;
  EXPECT_EQ(Lookup(0, 0), Zone(zone));
}

// A place with a record of its own gets it, whatever its zone; function 0's values, zero-
// extended, and its texts module 6's.
TEST_F(AreaRecords, AKeyedPlaceGetsItsOwnRecord) {
  const uint32_t home = Keyed(eq::BodyListIdKestrane);
  ASSERT_NE(home, 0u);
  EXPECT_EQ(Lookup(eq::BodyListIdKestrane, 0), home);
  EXPECT_EQ(Regs[D0], uint32_t(MemReadByte(home + 5) & 0xFF));
  EXPECT_EQ(Regs[D0], 160u);
  EXPECT_EQ(Regs[D1], AbsW(home + 44));
  EXPECT_EQ(Regs[D2], AbsW(home + 46));
  EXPECT_EQ(Regs[D3], uint32_t(MemReadByte(home + 6) & 0xFF));
  EXPECT_EQ(Regs[D4], uint32_t(MemReadByte(home + 7) & 0xFF));
  EXPECT_EQ(Regs[D5], uint32_t(MemReadByte(home + 8) & 0xFF));
  EXPECT_EQ(Regs[D6], uint32_t(MemReadByte(home + 9) & 0xFF));
  EXPECT_EQ(Regs[D7], uint32_t(MemReadByte(home + 10) & 0xFF));
  EXPECT_EQ(Regs[D1] >> 9, 0x8C00u >> 9) << "module 6's texts";
  // Its short description through the text system.
  Regs[D0] = Regs[D1], Regs[A0] = scratch::kWords;
  CallEntry(30);  // GetTextById
  EXPECT_EQ(NameAt(scratch::kWords, 64), "Kestrane, home system");
  // The three places where an arrival is an offence have theirs.
  for (uint32_t id : {0xA925C605u, 0xA92DC602u, 0xA925C682u}) {
    EXPECT_NE(Keyed(id), 0u) << std::hex << id;
    EXPECT_EQ(Lookup(id, 0), Keyed(id));
  }
}

// Function 1: the level, the trade row, the type, a0 at the item flags; the keyed search
// keeps d3 to d7.
TEST_F(AreaRecords, FunctionOneGivesTheTrade) {
  const uint32_t home = Keyed(eq::BodyListIdKestrane);
  Regs[D6] = 0xD6D6D6D6, Regs[D7] = 0xD7D7D7D7;
  EXPECT_EQ(Lookup(eq::BodyListIdKestrane, 1), home);
  EXPECT_EQ(Regs[A0], home + 12);
  EXPECT_EQ(Regs[D0], uint32_t(MemReadByte(home + 4)));
  EXPECT_EQ(Regs[D1], uint32_t(MemReadByte(home + 11)));
  EXPECT_EQ(Regs[D2], uint32_t(MemReadByte(home + 10) & 0xFF));
  EXPECT_EQ(Regs[D3], 0xD3D3D3D3u);
  EXPECT_EQ(Regs[D5], 0xD5D5D5D5u);
  EXPECT_EQ(Regs[D6], 0xD6D6D6D6u);
  EXPECT_EQ(Regs[D7], 0xD7D7D7D7u);
  EXPECT_EQ(Lookup(PlaceId(kCentreX + 500, kCentreY, 8), 1), Zone(0)) << "a zone's record too";
}

// Function 2: the dominant power by its presence; a tie goes to the first power in region 2,
// to the second elsewhere.
TEST_F(AreaRecords, FunctionTwoGivesThePowers) {
  SetW(eq::PowerStandings, 1111);
  SetW(eq::PowerStandings + 2, 2222);
  struct Case {
    uint32_t record;
    uint32_t standing;  // d7: the dominant power's
  } cases[] = {
      {Keyed(eq::BodyListIdKestrane), 1111},  // 8 against 5
      {Keyed(0xA8EDC444), 2222},              // Lyra: 6 against 12
      {Keyed(0xAA05C081), 1111},              // Vesper: 4 and 4, region 2
      {Zone(2), 2222},                        // 6 and 6, region 1
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.record, 0u);
    const uint32_t id = c.record >= zt3_sym::AreaKeyedRecords.addr ? AbsL(c.record) : PlaceId(kCentreX + 12, kCentreY, 8);
    EXPECT_EQ(Lookup(id, 2), c.record);
    const uint32_t p = uint32_t(MemReadByte(c.record + 43) & 0xFF);
    EXPECT_EQ(Regs[D0] & 0xFFFF, p & 15);
    EXPECT_EQ(Regs[D1] & 0xFFFF, p >> 4);
    EXPECT_EQ(Regs[D2] & 0xFFFF, std::max(p & 15, p >> 4));
    EXPECT_EQ(Regs[D3] & 0xFFFF, uint32_t(MemReadByte(c.record + 10) & 0xFF) >> 6);
    EXPECT_EQ(Regs[D7] & 0xFFFF, c.standing);
    EXPECT_EQ(Regs[D6] & 0xFFFF, 3333 - c.standing);
  }
}

// The content: every record's region, level, trade row and item flags within what the
// modules' tables hold.
TEST_F(AreaRecords, EveryRecordWithinItsFields) {
  std::vector<uint32_t> records;
  for (int z = 0; z < 7; z++) records.push_back(Zone(z));
  for (uint32_t a = zt3_sym::AreaKeyedRecords.addr; AbsL(a); a += 48) records.push_back(a);
  EXPECT_EQ(records.size(), 7u + 11u);
  for (uint32_t r : records) {
    EXPECT_LE(MemReadByte(r + 4), 9);
    EXPECT_LE((MemReadByte(r + 10) & 0xFF) >> 6, 2);
    EXPECT_LE(MemReadByte(r + 11), 7);
    for (uint32_t i = 0; i < 31; i++) EXPECT_EQ(MemReadByte(r + 12 + i) & 0x70, 0) << r << " item " << i;
    EXPECT_NE(AbsW(r + 44), 0u);
    EXPECT_NE(AbsW(r + 46), 0u);
  }
}

}  // namespace
}  // namespace gen
