// The least forms of modules 16 and 7 that the ship module's start needs (docs/kernel.md):
// ArriveAtPlace's fixed place and the berth a port gives the player (the rest of module 7's
// least form: tests/game/modules/npc_ship/test_npc_least_forms.cpp).
#include <gtest/gtest.h>

#include <cmath>

#include "ship_fixture.h"

namespace ship {
namespace {

class StartPlace : public ShipTest {};

TEST_F(StartPlace, ArriveAtPlaceMakesTheFixedPlaceInAnEmptyTable) {
  Object(7, 0x4F, 32);  // an object of an earlier place
  Regs[D0] = 0;
  Run(zt3_sym::Module16Main);
  struct Want {
    int slot, status, model, parent, inFrame, flags, controller;
  };
  const Want want[] = {
      {95, 0x4D, eq::mdlGroundPort, 96, 255, 0x70, 1},
      {96, 0x1D, eq::mdlRockyPlanet, 0, 0, 0, 1},
      {110, 0x4D, eq::mdlOrbitalStation, 111, 0, 0x10, 1},  // orbiting out of the giant's axes
      {111, 0x1D, eq::mdlGasGiant, 0, 0, 0, 1},
      {112, 0x1D, eq::mdlGreyMoon, 111, 255, 0, 1},
  };
  int live = 0;
  for (int slot = 1; slot <= 114; slot++) live += MemReadByte(kObjectArea + uint32_t(slot)) != 0;
  EXPECT_EQ(live, 5);
  for (const Want& w : want) {
    const uint32_t r = Rec(w.slot);
    EXPECT_EQ(MemReadByte(kObjectArea + uint32_t(w.slot)) & 0xFF, w.status) << w.slot;
    EXPECT_EQ(RecB(r, ownSlot), uint32_t(w.slot));
    EXPECT_EQ(RecW(r, modelNumber), uint32_t(w.model)) << w.slot;
    EXPECT_EQ(RecB(r, parentSlot), uint32_t(w.parent)) << w.slot;
    EXPECT_EQ(RecB(r, inParentFrame), uint32_t(w.inFrame)) << w.slot;
    EXPECT_EQ(RecB(r, objectFlags) & 0x70, uint32_t(w.flags)) << w.slot;
    EXPECT_EQ(RecB(r, controllerModule), uint32_t(w.controller)) << w.slot;
    EXPECT_EQ(GetMatrix(r), (std::array<int16_t, 9>{32767, 0, 0, 0, 32767, 0, 0, 0, 32767})) << w.slot;
    // The radii come from the model.
    const uint32_t h = HeaderOf(w.model);
    EXPECT_EQ(RecL(r, radiusA), uint32_t(std::ldexp(double(AbsW(h + 22)), int16_t(AbsW(h + 10)) - 8))) << w.slot;
  }
  // Each body has a surface seed of its own (its coastlines); the ports have none.
  const uint32_t giantSeed = RecL(Rec(111), 118), moon = RecL(Rec(112), 118), planet = RecL(Rec(96), 118);
  EXPECT_NE(giantSeed, 0u);
  EXPECT_NE(moon, 0u);
  EXPECT_NE(planet, 0u);
  EXPECT_TRUE(giantSeed != moon && moon != planet && planet != giantSeed);
  EXPECT_EQ(RecL(Rec(110), 118), 0u);
  EXPECT_EQ(RecL(Rec(95), 118), 0u);
  EXPECT_EQ(Get64(Rec(110) + relativePosition), (V64{0, 0, -90000000}));
  EXPECT_EQ(Get64(Rec(96) + relativePosition), (V64{int64_t(1) << 36, 0, 0}));
  // The station's deck and the moon lie outside their parents' surfaces.
  const double giant = double(RecL(Rec(111), radiusA));
  EXPECT_GT(90000000.0, giant + double(RecL(Rec(110), radiusA)));
  EXPECT_GT(std::hypot(75000000.0, 30000000.0), giant + double(RecL(Rec(112), radiusA)));
}

// The ground port stands on its planet's surface (its y the planet's radiusA, as the body
// generator places a surface port), and the player's berth is berth 1 of the four-berth ports.
TEST_F(StartPlace, TheGroundPortStandsOnItsPlanetWithItsBerthOnPadOne) {
  Regs[D0] = 0;
  Run(zt3_sym::Module16Main);
  const uint32_t port = Rec(95);
  EXPECT_EQ(Get64(port + relativePosition), (V64{0, int64_t(RecL(Rec(96), radiusA)), 0}));
  SetB(eq::playerSlot, 114);
  Regs[D1] = 1, Regs[D0] = 114, Regs[A1] = port;
  Run(zt3_sym::Module7Main);
  // The place in eighths of units, turned by the port's matrix (Q15, the doubled products).
  const auto m = GetMatrix(port);
  auto word = [](uint32_t i) { return 1024 * int64_t(int16_t(AbsW(zt3_sym::PortSlotsFour.addr + 2 * i))); };
  auto turned = [&](int r) {
    return Asr(2 * (int64_t(m[size_t(3 * r)]) * (word(0) / 8) + int64_t(m[size_t(3 * r + 1)]) * (word(1) / 8) +
                    int64_t(m[size_t(3 * r + 2)]) * (word(2) / 8)),
               13);
  };
  EXPECT_EQ(Regs64(), (V64{turned(0), turned(1), turned(2)}));
}

}  // namespace
}  // namespace ship
