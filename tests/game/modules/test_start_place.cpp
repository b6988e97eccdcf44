// The least forms of modules 16 and 7 that the ship module's start needs (docs/kernel.md):
// ArriveAtPlace's fixed place and the one berth a port keeps.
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
      {95, 0x4D, eq::mdlGroundPort, 96, 255, 0x50, 7},
      {96, 0x1D, eq::mdlRockyPlanet, 0, 0, 0, 1},
      {110, 0x4D, eq::mdlOrbitalStation, 111, 0, 0x10, 7},  // orbiting out of the giant's axes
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

TEST_F(StartPlace, APortKeepsOneBerth) {
  Regs[D0] = 0;
  Run(zt3_sym::Module16Main);
  const uint32_t port = Rec(110);
  SetB(eq::playerSlot, 114);
  SetB(eq::DockingBay, 9);
  auto ask = [&](int code, int slot) {
    Regs[D1] = uint32_t(code);
    Regs[D0] = uint32_t(slot);
    Regs[A1] = port;
    Run(zt3_sym::Module7Main);
  };
  // 1: the berth to the player, its offset from the place's table.
  ask(1, 114);
  EXPECT_EQ(RecB(port, 166), 114u);
  EXPECT_EQ(Regs[D7], 0u);
  EXPECT_EQ(B(eq::DockingBay), 0u);
  EXPECT_EQ(Regs64(), (V64{0, 2600, 6000}));
  EXPECT_EQ(Regs[A1], port);
  // 7: the berth's holder holds the port; another ship does not.
  ask(7, 114);
  EXPECT_EQ(Regs[D1], 0xFFFFFFFFu);
  EXPECT_NE(nZ, 0u);
  ask(7, 50);
  EXPECT_EQ(Regs[D1], 0u);
  EXPECT_EQ(nZ, 0u);
  // Another ship finds the berth taken.
  ask(1, 50);
  EXPECT_EQ(RecB(port, 166), 114u);
  // 3 holds the permission only for its holder; 4 clears it; 2 frees the berth.
  MemWriteByte(port + 160, 114);
  ask(3, 50);
  EXPECT_EQ(RecB(port, 159), 0u);
  ask(3, 114);
  EXPECT_EQ(RecB(port, 159), 3u);
  EXPECT_EQ(RecW(port, 174), 3600u);
  EXPECT_EQ(Regs[D1], 0u);
  ask(4, 114);
  EXPECT_EQ(RecB(port, 159), 0u);
  EXPECT_EQ(RecB(port, 160), 0u);
  EXPECT_EQ(RecW(port, 174), 0u);
  ask(2, 114);
  EXPECT_EQ(RecB(port, 166), 0u);
  EXPECT_EQ(RecB(port, 159), 1u);
}

// The ground port stands on its planet's surface (its y the planet's radiusA, as the body
// generator places a surface port), and its one berth is berth 1 of the four-berth ports.
TEST_F(StartPlace, TheGroundPortStandsOnItsPlanetWithItsBerthOnPadOne) {
  Regs[D0] = 0;
  Run(zt3_sym::Module16Main);
  const uint32_t port = Rec(95);
  EXPECT_EQ(Get64(port + relativePosition), (V64{0, int64_t(RecL(Rec(96), radiusA)), 0}));
  SetB(eq::playerSlot, 114);
  Regs[D1] = 1, Regs[D0] = 114, Regs[A1] = port;
  Run(zt3_sym::Module7Main);
  auto word = [](uint32_t i) { return 1024 * int64_t(int16_t(AbsW(zt3_sym::PortSlotsFour.addr + 2 * i))); };
  EXPECT_EQ(Regs64(), (V64{word(0), word(1), word(2)}));
}

}  // namespace
}  // namespace ship
