// The start of a game as module 2 and module 16 make it (docs/jump.md):
// ArriveAtPlace on module 2's destination, the start place of the start choice, the home
// system Kestrane, whose list puts the bodies and ports where the ship module's start and the
// orbit view expect them; and the berth module 7's least form gives the player first (the
// rest of it: tests/game/modules/npc_ship/test_npc_least_forms.cpp).
#include <gtest/gtest.h>

#include <cmath>

#include "maths_fixture.h"
#include "modules/body_generator/generator_fixture.h"

namespace gen {
namespace {

constexpr uint32_t kStartLow = 0x80000000, kStartDay = 0x0011d5a0;  // ResetModules: noon, year 3200

class StartPlace : public Generator {
 protected:
  void Arrive(int kind) {
    SetL(eq::gameClock, kStartLow);
    SetL(eq::gameClockDay, kStartDay);
    SetB(eq::GameStartWord, uint32_t(kind));
    Regs[D0] = uint32_t(kind << 8 | 1);  // module 2's new game makes the start place its destination
    Run(zt3_sym::Module2Init);
    Regs[D0] = 0;
    Run(zt3_sym::Module16Main);
  }
  static uint32_t Slot(int slot) { return uint32_t(MemReadByte(kObjectArea + uint32_t(slot))) & 0xFF; }
  // The compiled list of Kestrane: element n (1 up).
  static uint32_t Element(int n) {
    uint32_t index = zt3_sym::PredefinedListIndex.addr;
    while (AbsL(index) != uint32_t(eq::BodyListIdKestrane)) index += 8;
    return zt3_sym::PredefinedListIndex.addr + AbsL(index + 4) + 64 * uint32_t(n - 1);
  }
};

// Every body of the list is an object of module 1 in slot 115 - n, with the list's model and
// name, its parent's slot, and a port's fields; the start's slots hold what the ship module
// and the orbit view expect.
TEST_F(StartPlace, ArriveAtPlaceMakesTheHomeSystemBesideWhatTheTableHolds) {
  Object(7, 0x4F, 32);  // the ship a jump keeps (a new game starts in the table the title emptied)
  SetL(eq::CurrentPlaceId, 0x11111111);
  SetL(eq::PreviousPlaceId, 0x22222222);
  SetL(eq::PlaceHistory + 4, 0x33333333);
  SetB(eq::HomePortSlot, 44);
  Arrive(0);
  EXPECT_EQ(Slot(7), 0x4Fu) << "the arrival keeps what the table holds";
  EXPECT_EQ(L(eq::CurrentPlaceId), uint32_t(eq::BodyListIdKestrane));
  EXPECT_EQ(L(eq::PreviousPlaceId), 0x11111111u);
  EXPECT_EQ(L(eq::PlaceHistory + 4), 0x22222222u);
  EXPECT_EQ(L(eq::PlaceHistory), 0x33333333u);
  EXPECT_EQ(B(eq::HomePortSlot), 0u);
  int n = 1;
  for (; AbsL(Element(n)); n++) {
    const uint32_t e = Element(n), r = Rec(115 - n);
    EXPECT_NE(Slot(115 - n), 0u) << n;
    EXPECT_EQ(RecW(r, modelNumber), AbsW(e + 12)) << n;
    EXPECT_EQ(RecB(r, controllerModule), 1u) << n;
    EXPECT_EQ(ObjectName(115 - n), NameAt(e + 34)) << n;
    EXPECT_EQ(RecL(r, 118), AbsL(e + 4)) << n << ": the seed";
    const int parent = int(AbsW(e + 8));
    EXPECT_EQ(RecB(r, parentSlot), parent ? uint32_t(115 - parent) : 0u) << n;
  }
  EXPECT_EQ(n - 1, 23);
  int live = 0;
  for (int slot = 1; slot <= 114; slot++) live += Slot(slot) != 0;
  EXPECT_EQ(live, 24);
  struct Want {
    int slot, model, parent, status, flags, lastBerth, inFrame;
  } want[] = {
      {112, eq::mdlGreyMoon, 113, 0x1D, 0x00, -1, 0},        // the parked start's moon
      {111, eq::mdlWorldEarthlike, 114, 0x1D, 0x00, -1, 0},  // the station's world
      {110, eq::mdlOrbitalStation, 111, 31, 0x10, 7, 0},     // eight berths
      {96, eq::mdlRockyPlanet, 114, 0x1D, 0x00, -1, 0},      // the ground port's planet
      {95, eq::mdlGroundPort, 96, 15, 0x70, 3, 255},         // on its surface, its pads
  };
  for (const Want& w : want) {
    const uint32_t r = Rec(w.slot);
    EXPECT_EQ(RecW(r, modelNumber), uint32_t(w.model)) << w.slot;
    EXPECT_EQ(RecB(r, parentSlot), uint32_t(w.parent)) << w.slot;
    EXPECT_EQ(Slot(w.slot), uint32_t(w.status)) << w.slot;
    EXPECT_EQ(RecB(r, objectFlags) & 0x70, uint32_t(w.flags)) << w.slot;
    EXPECT_EQ(RecB(r, inParentFrame), uint32_t(w.inFrame)) << w.slot;
    if (w.lastBerth >= 0) {
      EXPECT_EQ(RecW(r, eq::PortLastBerth), uint32_t(w.lastBerth)) << w.slot;
      EXPECT_EQ(RecW(r, eq::responseShips), uint32_t(8 * (w.lastBerth + 1))) << w.slot;
      EXPECT_EQ(RecB(r, eq::PortPermission), 0u);
      EXPECT_EQ(RecB(r, eq::PortHolderSlot), 0u);
    }
    // The radii come from the model.
    const uint32_t h = HeaderOf(w.model);
    EXPECT_EQ(RecL(r, radiusA), uint32_t(std::ldexp(double(AbsW(h + 22)), int16_t(AbsW(h + 10)) - 8))) << w.slot;
  }
  // The bodies keep the surface seeds (their coastlines) the start has always had.
  EXPECT_EQ(RecL(Rec(113), 118), 0x6B1F43D9u);
  EXPECT_EQ(RecL(Rec(112), 118), 0x2E97C05Bu);
  EXPECT_EQ(RecL(Rec(96), 118), 0xA4D3168Eu);
  // The ground port on Brannock's surface, up its axis, in its axes: at its radius.
  EXPECT_EQ(Get64(Rec(95) + relativePosition), (V64{0, int64_t(RecL(Rec(96), radiusA)), 0}));
  EXPECT_EQ(GetMatrix(Rec(95)), (std::array<int16_t, 9>{32767, 0, 0, 0, 32767, 0, 0, 0, 32767}));
  // The station on Halden's -z side at the start's clock, its pads facing out as the berth
  // expects (no spin): a ship on them looks at Halden.
  const V64 s = Get64(Rec(110) + relativePosition);
  EXPECT_LT(s.z, -30000000);
  EXPECT_LT(std::abs(double(s.x)), 0.05 * -double(s.z));
  EXPECT_EQ(s.y, 0);
  EXPECT_EQ(GetMatrix(Rec(110)), (std::array<int16_t, 9>{32766, 0, 0, 0, 32767, 0, 0, 0, 32767})) << "spin 0: the axes";
  EXPECT_GT(-double(s.z), double(RecL(Rec(111), radiusA)) + double(RecL(Rec(110), radiusA)));
  // The grey moon outside its giant.
  const V64 m = Get64(Rec(112) + relativePosition);
  EXPECT_GT(std::hypot(double(m.x), double(m.y), double(m.z)), double(RecL(Rec(113), radiusA)) + double(RecL(Rec(112), radiusA)));
  // What module 16 keeps from the list: the orbital ports, and the chance of the objects module
  // 3 adds (none from 12 classified bodies up).
  EXPECT_EQ(W(eq::flaggedPortCount), B(eq::sizedTemplateCount));
  EXPECT_EQ(B(eq::sizedTemplateCount), 5u) << "the station, the mining post, the relay, the yards, the watch";
}

// The other start kinds arrive at the same place; the kinds past the table take kind 0's.
TEST_F(StartPlace, EveryStartKindArrivesAtKestrane) {
  for (int kind : {0, 1, 2, 3, 4, 5, 200}) {
    Arrive(kind);
    EXPECT_EQ(L(eq::CurrentPlaceId), uint32_t(eq::BodyListIdKestrane)) << kind;
    EXPECT_EQ(RecW(Rec(95), modelNumber), uint32_t(eq::mdlGroundPort)) << kind;
    EXPECT_EQ(RecW(Rec(110), modelNumber), uint32_t(eq::mdlOrbitalStation)) << kind;
    EXPECT_EQ(RecW(Rec(112), modelNumber), uint32_t(eq::mdlGreyMoon)) << kind;
  }
}

// Module 16's counts from a generated place (module 2 a probe giving it): the orbital ports
// and the quota, t = (12 - n) x 8, t x w / 65,536 twice, from n the classified bodies and w the
// high word of the generator's first long.
TEST_F(StartPlace, ArrivalAtAGeneratedPlaceKeepsItsCounts) {
  Probe(2, 7);
  uint32_t seed = 0x1234567;
  const auto chained = onRequest;
  onRequest = [&](Request& c) {
    chained(c);
    if (!c.Is(Request::Module, 2, 7)) return;
    Regs[D0] = seed, Regs[D1] = seed * 2654435761u, Regs[D3] = seed % 5, Regs[D6] = 0xA0000040 + seed % 64;
    Regs[D7] = 200, Regs[A2] = kBaseName;
  };
  SetBaseName("Vel");
  int quotas = 0, none = 0;
  for (int i = 0; i < 60; i++) {
    seed = 0x9E3779B9u * uint32_t(i + 1) | 1;
    Arrive(0);
    const uint32_t n = B(eq::classifiedBodyCount), w = W(eq::bodySeed);
    uint32_t q = 0;
    if (n < 12) q = (((12 - n) * 8 * w) >> 16) * w >> 16;
    EXPECT_EQ(B(eq::NearbySpawnLimit), q) << "n " << n << " w " << w;
    EXPECT_EQ(W(eq::flaggedPortCount), B(eq::sizedTemplateCount));
    EXPECT_EQ(L(eq::CurrentPlaceId), 0xA0000040 + seed % 64);
    quotas += q > 0, none += n >= 12;
  }
  EXPECT_GT(quotas, 0);
  EXPECT_GT(none, 0);
}

// Module 7's berths at the start place: the highest free one, its place from the port's
// table turned by the port's matrix: the station's lit pad (its eighth berth, in units of 8),
// the ground port's fourth (PortSlotsFour, units of 1,024), the mining station's core's.
TEST_F(StartPlace, ThePortsOfTheStartGiveTheirHighestFreeBerths) {
  Arrive(0);
  SetB(eq::playerSlot, 114);
  auto turned = [](uint32_t port, uint32_t entry, int shift) {
    int64_t out[3];
    for (uint32_t row = 0; row < 3; row++) {
      int32_t sum = 0;
      for (uint32_t c = 0; c < 3; c++)
        sum += int32_t(int16_t(AbsW(port + 6 * row + 2 * c))) * int32_t(int16_t(AbsW(entry + 2 * c)));
      out[row] = int64_t(int32_t(uint32_t(sum) * 2) >> shift);
    }
    return V64{out[0], out[1], out[2]};
  };
  struct Case {
    int slot, model, berth;
    uint32_t table;
    int shift;
  } cases[] = {
      {110, eq::mdlOrbitalStation, 7, zt3_sym::PortSlotsOrbitalStation.addr, 13},
      {95, eq::mdlGroundPort, 3, zt3_sym::PortSlotsFour.addr, 6},
      {107, eq::mdlMiningStation, 3, zt3_sym::PortSlotsOrbitalCore.addr, 13},
  };
  for (const Case& c : cases) {
    const uint32_t port = Rec(c.slot);
    ASSERT_EQ(RecW(port, modelNumber), uint32_t(c.model)) << c.slot;
    Regs[D1] = 1, Regs[D0] = 114, Regs[A1] = port;
    Run(zt3_sym::Module7Main);
    EXPECT_EQ(nZ, 0u) << c.slot;
    EXPECT_EQ(Regs[D7] & 0xFFFF, uint32_t(c.berth)) << c.slot;
    EXPECT_EQ(B(eq::DockingBay), uint32_t(c.berth)) << c.slot;
    EXPECT_EQ(RecB(port, 166 + c.berth), 114u) << c.slot;
    EXPECT_EQ(Regs64(), turned(port, c.table + 8 * uint32_t(c.berth), c.shift)) << c.slot;
  }
}

}  // namespace
}  // namespace gen
