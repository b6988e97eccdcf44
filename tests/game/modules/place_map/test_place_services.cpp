// Module 2's slot 7: the destination's body inputs, a place near a place, a place's distance
// and any place's body inputs, with the map fields put back on every path.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "modules/place_map/place_fixture.h"

namespace place {
namespace {

class PlaceServices : public PlaceMap {
 protected:
  void SetUp() override {
    PlaceMap::SetUp();
    SetL(eq::mapX, 0x12345678), SetL(eq::mapY, 0x23456789), SetL(eq::mapViewDistance, 140000);
    SetW(eq::mapOptions, 0x8061);
    SetPlayer(0x17188000, 0x15248000, 0);
  }
  static void ExpectMapKept() {
    EXPECT_EQ(L(eq::mapX), 0x12345678u);
    EXPECT_EQ(L(eq::mapY), 0x23456789u);
    EXPECT_EQ(L(eq::mapViewDistance), 140000u);
  }
  static void SetAddressRegisters() {
    for (int i = 0; i < 5; i++) Regs[A0 + i] = 0xA0A0A0A0 + uint32_t(i);
  }
  // a1 and a4 come as the kernel gives them (module 2's header, the object area).
  static void ExpectAddressRegisters(bool a2 = true) {
    for (int i = 0; i < 5; i++) {
      const uint32_t want = i == 1 ? zt3_sym::ModuleHeader2.addr : i == 4 ? kObjectArea : 0xA0A0A0A0 + uint32_t(i);
      if (a2 || i != 2) EXPECT_EQ(Regs[A0 + i], want) << "a" << i;
    }
  }
};

TEST_F(PlaceServices, DestinationBodyParamsAreTheDestinationsFields) {
  SetL(eq::destinationSeed, 0x11112222), SetL(eq::destinationSeed + 4, 0x33334444);
  SetL(eq::destinationPlaceId, 0xA90DC701);
  SetB(eq::destinationAreaByte, 0x5A);
  for (auto [word, kind] : {std::pair{0x0A92u, 2u}, {0x0092u, 0u}, {0xFF00u, 7u}}) {
    SetW(eq::destinationWord, word);
    Regs[D3] = 0xABCD0000, Regs[D7] = 0x12345600, Regs[D2] = 0xD2, Regs[D4] = 0xD4, Regs[D5] = 0xD5;
    Service(0);
    EXPECT_EQ(Regs[D0], 0x11112222u);
    EXPECT_EQ(Regs[D1], 0x33334444u);
    EXPECT_EQ(Regs[D3], 0xABCD0000u | kind) << "d3's high word kept";
    EXPECT_EQ(Regs[D6], 0xA90DC701u);
    EXPECT_EQ(Regs[D7], 0x1234565Au);
    EXPECT_EQ(Regs[A2], G + eq::destinationName);
    EXPECT_EQ(nZ == 0, kind == 0);
    EXPECT_EQ(Regs[D2] + Regs[D4] + Regs[D5], 0xD2u + 0xD4u + 0xD5u);
  }
}

// Function 2: each sub-place of a generated and a hand-made cell, the first index past them
// refused, a cell with no places refused, and the fields and registers put back either way.
TEST_F(PlaceServices, PlaceDistanceForEverySubPlace) {
  const uint32_t gx = CellWith(7);
  for (auto [x, y] : {std::pair{gx, 5420u}, {5912u, 5412u}}) {
    const auto places = RefPlaces(x, y);
    ASSERT_FALSE(places.empty());
    for (uint32_t s = 0; s <= places.size(); s++) {
      SetAddressRegisters();
      Regs[D1] = PlaceId(x, y, s);
      Service(2);
      ExpectMapKept();
      ExpectAddressRegisters();
      EXPECT_EQ(W(eq::mapOptions), 0x0061u) << "bit 15 left clear";
      if (s == places.size()) {
        EXPECT_EQ(Regs[D0], 0xFFFFFFFFu) << "past the last";
        EXPECT_EQ(N, 1u);
        EXPECT_EQ(Regs[D1], PlaceId(x, y, s));
        EXPECT_EQ(Regs[D3], 0x12345678u);
        EXPECT_EQ(Regs[D4], 0x23456789u);
        EXPECT_EQ(Regs[D5], 140000u);
        continue;
      }
      const SubPlace& p = places[s];
      EXPECT_EQ(Regs[D1], PosX(x, p)) << s;
      EXPECT_EQ(Regs[D2], PosY(y, p));
      EXPECT_EQ(Regs[D3], PosZ(p));
      EXPECT_EQ(Regs[D6] & 0xFFFF, p.word);
      EXPECT_EQ(Regs[D7], s);
      // The distance is MapDistance's from the player's map position.
      const uint32_t got = Regs[D0];
      Regs[D0] = PosX(x, p), Regs[D1] = PosY(y, p), Regs[D2] = PosZ(p);
      Regs[D3] = 0x17188000, Regs[D4] = 0x15248000, Regs[D5] = 0;
      Run(zt3_sym::MapDistance);
      EXPECT_EQ(got, Regs[D0]) << s;
    }
  }
  SetAddressRegisters();
  const uint32_t empty = CellWith(0);
  Regs[D1] = PlaceId(empty, 5420, 0);
  Service(2);
  EXPECT_EQ(Regs[D0], 0xFFFFFFFFu);
  ExpectMapKept();
  ExpectAddressRegisters();
  // The second entry for module 2's own use sets the code itself.
  Regs[D0] = 77, Regs[D1] = PlaceId(5916, 5409, 1);
  Run(zt3_sym::GetPlaceDistanceFor);
  EXPECT_EQ(Regs[D7], 1u);
  EXPECT_EQ(Regs[D1], PosX(5916, RefPlaces(5916, 5409)[1]));
}

// Function 3 (any code above 2): the seed pair by the position and the class's masses, the
// kind, the name, the area byte; 0 for a place with a predefined list; refused as function 2.
TEST_F(PlaceServices, PlaceBodyParams) {
  const uint32_t gx = CellWith(4);
  for (auto [x, y, s] : {std::tuple{gx, 5420u, 2u}, {5916u, 5409u, 1u}, {5916u, 5409u, 0u}}) {
    const SubPlace p = RefPlaces(x, y)[s];
    for (uint32_t code : {3u, 4u, 0xFFFFu}) {
      SetAddressRegisters();
      Regs[D1] = PlaceId(x, y, s);
      Service(code);
      ExpectMapKept();
      ExpectAddressRegisters(false);
      const uint32_t px = PosX(x, p), py = PosY(y, p), pz = PosZ(p);
      const uint32_t seed0 = (p.word & 0x80) ? 0 : px + (py << 16 | py >> 16) - pz;
      const int k = int8_t(uint8_t(p.word << 1));
      const uint32_t lo = AbsL(uint32_t(int32_t(Sym("BodySeedTable")) + k)), hi = AbsL(uint32_t(int32_t(Sym("BodySeedTable")) + k + 4));
      const uint32_t seed1 = lo + ((hi - lo) >> 16) * (uint32_t((p.word >> 8) & 0xF8) << 8);
      EXPECT_EQ(Regs[D0], seed0) << x << "," << s;
      EXPECT_EQ(Regs[D1], seed1);
      EXPECT_EQ(Regs[D3] & 0xFFFF, uint32_t(p.word >> 8 & 7));
      EXPECT_EQ(Regs[D6], PlaceId(x, y, s));
      EXPECT_EQ(Regs[D5], 0u);
      EXPECT_EQ(nZ, 0u);
      EXPECT_EQ(N, 0u);
      EXPECT_EQ(Regs[A2], G + eq::noticeNameBuffer);
      EXPECT_EQ(Text(G + eq::noticeNameBuffer), x != 5916 ? RefGeneratedName(uint16_t(x), uint16_t(y), uint16_t(s))
                                                : s ? "Kestrane" : "Tamsin Reach");
      EXPECT_LE(Regs[D7], 255u);
    }
  }
  // Kestrane's area byte is its own record's.
  Regs[D1] = 0xA90DC701;
  Service(3);
  const uint32_t d7 = Regs[D7];
  Regs[D0] = 0, Regs[D1] = 0xA90DC701;
  Regs[A1] = zt3_sym::ModuleHeader6.addr;
  Run(zt3_sym::LookupAreaRecord);
  EXPECT_EQ(d7, Regs[D0]);
  Regs[D1] = PlaceId(CellWith(0), 5420, 0);
  Service(3);
  EXPECT_EQ(Regs[D0], 0xFFFFFFFFu);
  EXPECT_EQ(N, 1u);
  EXPECT_NE(nZ, 0u);
  ExpectMapKept();
}

// Function 1: the base cell or one of the tables' neighbours, a sub-place of it at random;
// refused for an empty cell and for a pick that is the base place; d3-d7 and a0 kept.
TEST_F(PlaceServices, NearbyPlaces) {
  const uint32_t one = CellWith(1), five = CellWith(5), empty = CellWith(0);
  struct Case {
    uint32_t base, d2;
    bool always;  // never refused
  } cases[] = {{PlaceId(one, 5420, 0), 0, false}, {PlaceId(one, 5420, 3), 0, true},
               {PlaceId(five, 5420, 2), 0, false}, {PlaceId(empty, 5420, 0), 0, false}};
  for (const Case& c : cases) {
    std::set<uint32_t> picks;
    for (int i = 0; i < 60; i++) {
      SetRandom(Rng{0x1234567u + uint32_t(i) * 0x9E3779B9u, 0x89ABCDEu + uint32_t(i) * 0x85EBCA77u});
      for (int r = 3; r < 8; r++) Regs[r] = 0xD0D0D000u + uint32_t(r);
      Regs[A0] = 0xA0A0A0A0;
      Regs[D1] = c.base, Regs[D2] = c.d2;
      Service(1);
      for (int r = 3; r < 8; r++) EXPECT_EQ(Regs[r], 0xD0D0D000u + uint32_t(r));
      EXPECT_EQ(Regs[A0], 0xA0A0A0A0u);
      if (nZ == 0) {
        EXPECT_EQ(Regs[D0], 0u);
        EXPECT_FALSE(c.always);
        continue;
      }
      EXPECT_NE(Regs[D0], c.base);
      EXPECT_EQ(Regs[D0] & ~63u, c.base & ~63u) << "the base cell";
      picks.insert(Regs[D0] & 63);
    }
    const uint32_t x = c.base >> 6 & 0x1FFF;
    const size_t n = RefPlaces(x, 5420).size();
    for (uint32_t s : picks) EXPECT_LT(s, n);
    if (x == one) EXPECT_EQ(picks.size(), (c.base & 63) ? 1u : 0u) << "only sub-place 0, refused when it is the base";
    if (x == empty) EXPECT_TRUE(picks.empty());
    if (x == five) EXPECT_EQ(picks.size(), 4u) << "every other sub-place";
  }
  // The tables: the pick's cell is the base's moved by an entry of the table asked for.
  for (uint32_t d2 : {1u, 2u, 0x8000u}) {
    const uint32_t table = Sym(d2 == 1 ? "NearbyCellTableA" : "NearbyCellTableB");
    std::set<uint32_t> cells;
    for (int k = 0; k < 12; k++) cells.insert(PlaceId(5912, 5412, 7) + uint32_t(int32_t(int16_t(AbsW(table + 2 * uint32_t(k)))) * 64));
    for (int i = 0; i < 200; i++) {
      SetRandom(Rng{0x51ED270Bu + uint32_t(i) * 0x9E3779B9u, 0x2545F491u + uint32_t(i) * 0xC2B2AE3Du});
      Regs[D1] = PlaceId(5912, 5412, 7), Regs[D2] = d2;
      Service(1);
      if (nZ == 0) continue;
      EXPECT_TRUE(cells.count((Regs[D0] & ~63u) | 7)) << std::hex << Regs[D0];
      const uint32_t px = Regs[D0] >> 6 & 0x1FFF, py = Regs[D0] >> 19;
      EXPECT_LT(Regs[D0] & 63, RefPlaces(px, py).size());
    }
  }
}

TEST_F(PlaceServices, SubPlacePositionFractions) {
  struct Case {
    uint8_t b;
    uint32_t fraction;
  } cases[] = {{0x00, 0x8000}, {0x40, 0x0000}, {0x3F, 0xFE00}, {0xC0, 0x0000}, {0x7F, 0x7E00}, {0x01, 0x8200}};
  SetW(eq::mapX, 5912), SetW(eq::mapY, 5412);
  for (const Case& c : cases) {
    MemWriteByte(0xC0000, 0x80);  // z -128
    MemWriteByte(0xC0001, c.b);
    MemWriteByte(0xC0002, c.b);
    Regs[A1] = 0xC0000, Regs[D3] = 0xD3;
    Run(zt3_sym::SubPlacePosition);
    EXPECT_EQ(Regs[D0], 5912u << 16 | c.fraction);
    EXPECT_EQ(Regs[D1], 5412u << 16 | c.fraction);
    EXPECT_EQ(Regs[D2], uint32_t(-65536)) << "z = -128 x 512";
    EXPECT_EQ(Regs[A1], 0xC0003u);
    EXPECT_EQ(Regs[D3], 0xD3u);
  }
}

}  // namespace
}  // namespace place
