// Module 2's texts: the names of generated and hand-made places, the coordinates of a
// PlaceId, the string table from string 1, and DrawPlaceMapText.
#include <gtest/gtest.h>

#include <cctype>

#include "modules/place_map/place_fixture.h"

namespace place {
namespace {

constexpr uint32_t kBuffer = 0xC0000;

class PlaceNames : public PlaceMap {
 protected:
  std::string Get(uint32_t selector, uint32_t d1 = 0, uint32_t d3 = 0, uint32_t d4 = 0, uint32_t d5 = 0) {
    for (uint32_t i = 0; i < 80; i++) MemWriteByte(kBuffer + i, 0xEE);
    Regs[D0] = selector, Regs[D1] = d1, Regs[D3] = d3, Regs[D4] = d4, Regs[D5] = d5, Regs[A0] = kBuffer;
    Regs[D2] = 0xD2D2D2D2, Regs[A2] = 0xA2A2A2A2, Regs[A3] = 0xA3A3A3A3;
    Slot(9);
    const std::string s = Text(kBuffer);
    EXPECT_EQ(Regs[A0], kBuffer + s.size() + 1) << "a0 past the 0";
    return s;
  }
  static std::string TableString(int s) {
    const uint32_t table = Sym("ModuleTexts2");
    return Text(table + AbsW(table + 2 * uint32_t(s - 1)));
  }
};

// Generated names by the hash, for cells off the predefined list and sub-places whose
// rotation differs (0, 15, 16, 17, 63); the same three always give the same name.
TEST_F(PlaceNames, GeneratedNamesFollowTheHash) {
  for (uint32_t x : {0u, 1u, 5000u, 5913u, 8191u})
    for (uint32_t y : {0u, 7u, 5411u, 8191u})
      for (uint32_t s : {0u, 1u, 15u, 16u, 17u, 63u}) {
        if (PredefinedIndex(x, y) >= 0) continue;
        const std::string want = RefGeneratedName(uint16_t(x), uint16_t(y), uint16_t(s));
        EXPECT_EQ(Get(0, 0, x, y, s), want) << x << "," << y << "," << s;
        EXPECT_EQ(Get(1022, PlaceId(x, y, s)), want);
        EXPECT_EQ(Regs[D1], PlaceId(x, y, s)) << "kept";
        EXPECT_EQ(Regs[D2], 0xD2D2D2D2u);
        EXPECT_EQ(Regs[A2], 0xA2A2A2A2u);
        EXPECT_EQ(Regs[A3], 0xA3A3A3A3u);
        EXPECT_GE(want.size(), 3u);
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(want[0])));
      }
  EXPECT_NE(Get(0, 0, 100, 100, 0), Get(0, 0, 100, 100, 16)) << "the same rotation, another sum";
}

// An empty first syllable: the capital falls on its 0, which the second overwrites.
TEST_F(PlaceNames, AnEmptyFirstSyllableLeavesTheNameInLowerCase) {
  const uint32_t x = 100, y = 100, s = 3;
  uint16_t a = uint16_t(x + s), b = uint16_t(y + a);
  a = uint16_t(Rol(a, 3) + b), b = uint16_t(Rol(b, 5) + a), b = Rol(b, 4), a = uint16_t(Rol(a, s) + b);
  MemWriteByte(Sym("NameSyllableTable") + (a & 0x7C), 0);
  const std::string n = Get(0, 0, x, y, s);
  EXPECT_EQ(n, Syllable(Rol(a, 11)) + Syllable(Rol(a, 6)));
  EXPECT_TRUE(std::islower(static_cast<unsigned char>(n[0])));
}

// Hand-made cells take their names from strings 1 on, whatever the height.
TEST_F(PlaceNames, HandMadePlacesAreNamedFromTheTable) {
  int named = 0;
  for (int i = 0; i < 47; i++) {
    const uint32_t key = AbsL(Sym("PredefinedCellList") + 4 * uint32_t(i));
    const uint32_t o = AbsW(Sym("PredefinedCellOffsets") + 2 * uint32_t(i));
    const uint32_t n = (AbsW(Sym("PredefinedCellOffsets") + 2 * uint32_t(i) + 2) - o) / 2;
    for (uint32_t s = 0; s < n; s++, named++) {
      EXPECT_EQ(Get(0, 0, key >> 16, key & 0xFFFF, s), TableString(int(o / 2 + s + 1)));
      EXPECT_EQ(Get(0, 0, key >> 16, key & 0xFFFF, s), TableString(named + 1)) << "in the order of the cells";
    }
  }
  EXPECT_EQ(Get(0, 0, 5916, 5409, 1), "Kestrane");
  EXPECT_EQ(Get(1022, 0xA925C605), "Meridian");
}

// Coordinates from the centre cell, the sub-place not shown; the string table from 1.
TEST_F(PlaceNames, CoordinatesAndTableStrings) {
  struct Case {
    uint32_t id;
    const char* text;
  } cases[] = {{PlaceId(5912, 5412, 0), " (0,0)"},          {PlaceId(0, 0, 0), " (-5912,-5412)"},
               {PlaceId(5912, 5412, 63), " (0,0)"},         {PlaceId(8191, 8191, 5), " (2279,2779)"},
               {PlaceId(5916, 5409, 1), " (4,-3)"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Get(1020, c.id), c.text);
    EXPECT_EQ(Regs[D1], c.id);
    EXPECT_EQ(Regs[D3], 0u) << "kept";
  }
  EXPECT_EQ(Get(2), TableString(1)) << "string 1 is the table's entry 0";
  EXPECT_EQ(Get(2 | 1 | 0xFC00), TableString(1)) << "bit 0 and bits 10 to 15 ignored";
  EXPECT_EQ(Get(2 * 153), "Single star, ");
  EXPECT_EQ(Get(2 * 158, 802), "Distance 802");
  EXPECT_EQ(uint32_t(eq::txtDistanceLine), 0x8400u + 158) << "a text's id is its token";
}

// DrawPlaceMapText expands into the work buffer and draws it shadowed at (d5, d6), colour d4.
TEST_F(PlaceNames, DrawPlaceMapTextDrawsTheText) {
  static std::vector<uint32_t> drawn;
  drawn.clear();
  hcalls[zt3_sym::equ::hcDrawStrShadowed] = [] { drawn = {Regs[D0], Regs[D1], Regs[D2], Regs[A0]}; };
  Regs[D0] = 2 * 158, Regs[D1] = 1604, Regs[D4] = 5, Regs[D5] = 151, Regs[D6] = 170;
  Run(zt3_sym::DrawPlaceMapText);
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[0], 5u);
  EXPECT_EQ(drawn[1], 151u);
  EXPECT_EQ(drawn[2], 170u);
  EXPECT_EQ(Text(drawn[3]), "Distance 1604");
}

}  // namespace
}  // namespace place
