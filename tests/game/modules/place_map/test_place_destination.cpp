// The destination: SelectMapDestination's fields, MapDistance's unit and range, the fuel
// verdicts, and the destination panel.
#include <gtest/gtest.h>

#include <tuple>

#include "modules/place_map/place_fixture.h"

namespace place {
namespace {

// Calls the routines through their registers. Select passes only the place's index and word, so a
// test has to set the player and the destination's position before it.
class PlaceDestination : public PlaceMap {
 protected:
  void Select(uint32_t s, uint32_t word) {
    Regs[D5] = s, Regs[D6] = word;
    Run(zt3_sym::SelectMapDestination);
  }
  uint32_t Distance(uint32_t ax, uint32_t ay, uint32_t az, uint32_t bx, uint32_t by, uint32_t bz) {
    Regs[D0] = ax, Regs[D1] = ay, Regs[D2] = az, Regs[D3] = bx, Regs[D4] = by, Regs[D5] = bz;
    Regs[D6] = 0xD6, Regs[D7] = 0xD7;
    Run(zt3_sym::MapDistance);
    // The second point's z must survive the call, although d0 to d2 carry the first point and d0
    // comes back as the result.
    EXPECT_EQ(Regs[D5], bz) << "d5 kept";
    EXPECT_EQ(Regs[D6], 0xD6u);
    return Regs[D0];
  }
};

// A cell is 0x10000 units. The root is approximate: 3 by 4 cells gives 4014 where 5 * 802 is 4010,
// and 128 cells give 102760 rather than 102656.
TEST_F(PlaceDestination, MapDistanceIs802ACell) {
  struct Case {
    int32_t dx, dy, dz;
    uint32_t want;
  } cases[] = {{0, 0, 0, 0},           {0x10000, 0, 0, 802},          {0, -0x10000, 0, 802},
               {0, 0, 0x10000, 802},   {0x800000, 0, 0, 102760},      {0x7FFFFFFF, 0, 0, 0},
               {0x30000, 0x40000, 0, 4014}};
  for (const Case& c : cases) {
    const uint32_t d = Distance(0x17180000 + uint32_t(c.dx), 0x15240000 + uint32_t(c.dy), uint32_t(c.dz), 0x17180000,
                                0x15240000, 0);
    // Skips the 0x7FFFFFFF row, whose 0 is no expected result; that length is checked below with a
    // tolerance.
    if (c.want || !c.dx) EXPECT_EQ(d, c.want) << c.dx << "," << c.dy;
  }
  // Any difference up to 2^31 units stays in range: the halving keeps the components words.
  const uint32_t far = Distance(0x7FFFFFFF, 0, 0, 0, 0, 0);
  // Nearly 32768 cells, so about 26,279,936, give or take 0.2 percent for the approximate root.
  EXPECT_NEAR(double(far), 802.0 * 32768, 802.0 * 32768 * 0.002);
  // A difference of 0x80000000 negated in 32 bits is itself again, so swapping the points must not
  // change the distance.
  EXPECT_EQ(Distance(0, 0, 0, 0x80000000, 0x80000000, 0), Distance(0x80000000, 0x80000000, 0, 0, 0, 0));
}

// A generated place: its name, kind text, distance, seeds, id, area fields and fuel verdict.
TEST_F(PlaceDestination, SelectingAGeneratedPlaceFillsItsFields) {
  const uint32_t x = CellWith(6);
  const auto places = RefPlaces(x, 5420);
  SetPlayer(x << 16, 5420u << 16, 0);
  for (uint32_t s = 0; s < places.size(); s++) {
    const SubPlace& p = places[s];
    SetDestination(PosX(x, p), PosY(5420, p), PosZ(p));
    // Cleared for each place, so that the single jump module request counted below belongs to this
    // selection.
    requests.clear();
    Select(s, p.word);
    EXPECT_EQ(Text(G + eq::destinationName), RefGeneratedName(uint16_t(x), 5420, uint16_t(s)));
    const uint32_t kind = p.word >> 8 & 7, cls = (p.word & 0x7E) / 2;
    const uint32_t table = Sym("ModuleTexts2");
    auto str = [&](uint32_t n) { return Text(table + AbsW(table + 2 * (n - 1))); };
    EXPECT_EQ(Text(G + eq::destinationKindText), (kind ? str(152 + kind) : "") + str(136 + cls));
    EXPECT_EQ(L(eq::destinationPlaceId), PlaceId(x, 5420, s));
    EXPECT_EQ(W(eq::destinationWord), p.word);
    const uint32_t py = PosY(5420, p);
    // The first seed is x plus y with its words swapped, less z, all modulo 2^32. The swap brings
    // y's cell number into the low word, while x's stays in the high word.
    EXPECT_EQ(L(eq::destinationSeed), PosX(x, p) + (py << 16 | py >> 16) - PosZ(p));
    Regs[D0] = PosX(x, p), Regs[D1] = PosY(5420, p), Regs[D2] = PosZ(p);
    Regs[D3] = x << 16, Regs[D4] = 5420u << 16, Regs[D5] = 0;
    // The expected distance comes from MapDistance itself, so this checks that the right two
    // points were passed; its values have their own test.
    Run(zt3_sym::MapDistance);
    EXPECT_EQ(L(eq::JumpDistance), Regs[D0]);
    ASSERT_EQ(OfModule(16).size(), 1u) << "the jump module asked";
    EXPECT_EQ(OfModule(16)[0].d[0] & 0xFFFF, 1u);
    EXPECT_EQ(OfModule(16)[0].d[1], L(eq::JumpDistance));
    EXPECT_EQ(OfModule(16)[0].a[0], L(eq::playerObject));
    // The area fields must match a direct lookup by the place's id: the byte from d0, the two
    // token words from d1 and d2.
    Regs[D0] = 0, Regs[D1] = PlaceId(x, 5420, s);
    Run(zt3_sym::LookupAreaRecord);
    EXPECT_EQ(B(eq::destinationAreaByte), Regs[D0] & 0xFF);
    EXPECT_EQ(W(eq::destinationAreaTokens), Regs[D1] & 0xFFFF);
    EXPECT_EQ(W(eq::destinationAreaTokens + 2), Regs[D2] & 0xFFFF);
  }
}

// Bit 7 of the word: the first seed 0, the second still from the pair; k = -128 and 126
// read the pairs before and far into the table; kind 0 leaves the class alone.
TEST_F(PlaceDestination, SeedsByTheWord) {
  SetPlayer(0, 0, 0);
  SetDestination(0x17188000, 0x15248000, 0x200);
  struct Case {
    uint16_t word;
    // k is the word's low byte doubled and kept as a signed byte, so bit 7 falls out: 0x92 and
    // 0x12 both give 0x24 = 36, and 0x40 gives 0x80 = -128.
    int k;
  } cases[] = {{0x0A92, 36}, {0x0A12, 36}, {0xF840, -128}, {0x003F, 126}, {0x80BF, 126}, {0x0000, 0}};
  for (const Case& c : cases) {
    Select(0, c.word);
    const uint32_t base = Sym("BodySeedTable");
    const uint32_t lo = AbsL(uint32_t(int32_t(base) + c.k)), hi = AbsL(uint32_t(int32_t(base) + c.k + 4));
    // The top five bits of the word say how far to go from one bound to the next, in 32nds: 0x0A
    // gives 0x800 of 0x10000, or 1/32, and 0xF8 gives 31/32. The upper bound itself is never
    // reached.
    EXPECT_EQ(L(eq::destinationSeed + 4), lo + ((hi - lo) >> 16) * (uint32_t(c.word >> 8 & 0xF8) << 8)) << c.word;
    EXPECT_EQ(L(eq::destinationSeed), (c.word & 0x80) ? 0u : 0x17188000u + 0x80001524u - 0x200u);
  }
  Select(0, 0x0014);
  const uint32_t table = Sym("ModuleTexts2");
  EXPECT_EQ(Text(G + eq::destinationKindText), Text(table + AbsW(table + 2 * (136 + 10 - 1)))) << "class 10 alone";
  // The mass pairs rise, so a class's seed lies between its bounds.
  for (uint32_t c = 0; c < 14; c++)
    EXPECT_LT(AbsL(Sym("BodySeedTable") + 4 * c), AbsL(Sym("BodySeedTable") + 4 * c + 4)) << c;
}

// The fuel verdict: none at distance 0 (the jump module not asked); the range refused; the
// fuel short; the fuel needed.
TEST_F(PlaceDestination, FuelVerdicts) {
  SetPlayer(0x17188000, 0x15248000, 0);
  SetDestination(0x17188000, 0x15248000, 0);
  Select(1, 0x0112);
  EXPECT_EQ(L(eq::JumpDistance), 0u);
  EXPECT_EQ(W(eq::destinationJumpWord), 0u);
  EXPECT_TRUE(OfModule(16).empty());
  // One cell away in x, so the distance is 802 and the jump module is asked.
  SetDestination(0x17198000, 0x15248000, 0);
  // d0 and d4 are the jump module's answers. A negative d4 means out of range whatever d0 says,
  // and gives 0xFFFF. Otherwise d4 is the fuel, and a negative d0 sets bit 15 to mark it short: 5
  // becomes 0x8005. A d0 of 0 still counts as enough.
  struct Case {
    uint32_t d0, d4, word;
  } cases[] = {{1, 0x8000, 0xFFFF}, {0xFFFF, 0xFFF0, 0xFFFF}, {0xFFFF, 5, 0x8005}, {1, 5, 5}, {0, 0x3FFF, 0x3FFF}};
  for (const Case& c : cases) {
    // Set before Select, because the verdict is worked out during that call.
    fuelD0 = c.d0, fuelD4 = c.d4;
    Select(1, 0x0112);
    EXPECT_EQ(L(eq::JumpDistance), 802u);
    EXPECT_EQ(W(eq::destinationJumpWord), c.word) << c.d0 << "," << c.d4;
  }
}

TEST_F(PlaceDestination, ThePanelDrawsTheDestinationsLines) {
  // Static because the drawing hook captures nothing; cleared because it would otherwise keep its
  // lines if the test ran again in the same process.
  static std::vector<std::tuple<uint32_t, uint32_t, uint32_t, std::string>> lines;
  lines.clear();
  hcalls[zt3_sym::equ::hcDrawStr] = [] { lines.push_back({Regs[D0], Regs[D1], Regs[D2], Text(Regs[A0])}); };
  SetPlayer(0x17188000, 0x15248000, 0);
  // Column 0x171C, row 0x1521, 4 and 3 cells from the player. With index 1 this is place
  // 0xA90DC701, which has the hand-made name expected below.
  SetDestination(0x171C0000 | 0x8000, 0x15210000 | 0x8000, 0);
  Select(1, 0x0194);
  // Drops what Select asked for, leaving just the panel's own requests.
  requests.clear();
  Run(zt3_sym::DrawDestinationPanel);
  ASSERT_EQ(OfModule(4).size(), 1u) << "the pop-up page opened";
  EXPECT_EQ(OfModule(4)[0].d[0] & 0xFFFF, 1u);
  EXPECT_EQ(OfModule(4)[0].d[1] & 0xFFFF, 16u);
  EXPECT_EQ(OfModule(4)[0].d[2] & 0xFFFF, 0u);
  // Each line on both screens.
  ASSERT_EQ(lines.size(), 8u);
  const std::string distance = "Distance " + std::to_string(L(eq::JumpDistance));
  // Four lines drawn twice make the eight, so the checks read the even entries: name, kind text,
  // distance and area text.
  EXPECT_EQ(lines[0], std::make_tuple(4u, 89u, 170u, std::string("Kestrane")));
  EXPECT_EQ(std::get<3>(lines[2]), Text(G + eq::destinationKindText));
  EXPECT_EQ(std::get<1>(lines[2]), 80u);
  EXPECT_EQ(lines[4], std::make_tuple(5u, 151u, 170u, distance));
  EXPECT_EQ(std::get<1>(lines[6]), 67u);
  EXPECT_EQ(std::get<2>(lines[6]), 190u);
  EXPECT_FALSE(std::get<3>(lines[6]).empty()) << "the area's text";
}

}  // namespace
}  // namespace place
