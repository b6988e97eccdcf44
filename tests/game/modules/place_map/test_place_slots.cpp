// Module 2's slots: a new game at each start choice, the map screen on and off, the messages
// of a jump, the position and fuel lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "modules/place_map/place_fixture.h"

namespace place {
namespace {

class PlaceSlots : public PlaceMap {
 protected:
  void SetUp() override {
    PlaceMap::SetUp();
    Probe(5, 1);
    Probe(3, 8);
    blits.clear();
    hcalls[zt3_sym::equ::hcBlitBmp] = [] { blits.push_back({Regs[D0] & 0xFFFF, Regs[D1] & 0xFFFF, Regs[A0]}); };
  }
  struct Blit {
    uint32_t x, y, bitmap;
    bool operator==(const Blit& o) const { return x == o.x && y == o.y && bitmap == o.bitmap; }
  };
  static inline std::vector<Blit> blits;
  static uint32_t Start(int c, int field) { return AbsL(Sym("StartPlaceTable") + 20 * uint32_t(c) + 4 * uint32_t(field)); }
};

TEST_F(PlaceSlots, InitAtEachStartChoiceOnPhaseOneOnly) {
  for (uint32_t choice = 0; choice <= 6; choice++) {
    SetL(eq::mapViewDistance, 1), SetW(eq::mapOptions, 0), SetW(eq::mapViewZoom, 9), SetB(eq::mapOptionsPanelOpen, 1);
    SetL(eq::destinationPlaceId, 0);
    Regs[D0] = choice << 8 | 2;
    Slot(0);
    EXPECT_EQ(L(eq::mapViewDistance), 1u) << "phase 2 changes nothing";
    EXPECT_EQ(L(eq::destinationPlaceId), 0u);
    Regs[D0] = choice << 8 | 1;
    Slot(0);
    const int c = choice < 6 ? int(choice) : 0;
    for (int k = 0; k < 3; k++) {
      EXPECT_EQ(L(eq::playerMapPosition + 4 * k), Start(c, k));
      EXPECT_EQ(L(eq::destinationPosition + 4 * k), Start(c, k));
    }
    EXPECT_EQ(L(eq::mapX), Start(c, 0));
    EXPECT_EQ(L(eq::mapY), Start(c, 1));
    EXPECT_EQ(L(eq::mapViewDistance), 140000u);
    EXPECT_EQ(W(eq::mapOptions), 97u);
    EXPECT_EQ(W(eq::mapViewZoom), 1u);
    EXPECT_EQ(B(eq::mapOptionsPanelOpen), 0u);
    EXPECT_EQ(L(eq::destinationPlaceId), 0xA90DC701u) << "Kestrane, every start's";
    EXPECT_EQ(Text(G + eq::destinationName), "Kestrane");
    EXPECT_EQ(W(eq::destinationWord), Start(c, 4) & 0xFFFF);
    EXPECT_EQ(L(eq::JumpDistance), 0u);
    EXPECT_EQ(W(eq::destinationJumpWord), 0u);
    EXPECT_EQ(L(eq::destinationSeed), 0u) << "its predefined list";
    EXPECT_TRUE(OfModule(16).empty());
  }
}

// Slot 1 with the map off: its icon, the gauges page under its label, the focus, colour 14,
// the map screen mode; with any map mode on, the orbit view's slot 1 instead.
TEST_F(PlaceSlots, Slot1TurnsTheMapOnOrHandsOverToTheOrbitView) {
  SetW(eq::focusModuleOffset, 24);
  SetB(eq::JumpDestinationSet, 0x80);
  Regs[D0] = 0xF2, Regs[D1] = 16;
  Slot(1);
  EXPECT_EQ(B(eq::MapScreenMode), 0xFFu);
  EXPECT_EQ(B(eq::MapOverlayMode), 0xFFu);
  EXPECT_EQ(W(eq::focusModuleOffset), 16u);
  EXPECT_EQ(B(eq::JumpDestinationSet), 0u);
  EXPECT_EQ(B(eq::mapRefreshFlag), 0xFFu);
  ASSERT_EQ(OfModule(4).size(), 1u);
  EXPECT_EQ(OfModule(4)[0].d[0] & 0xFFFF, 4u);
  EXPECT_EQ(OfModule(4)[0].d[2] & 0xFFFF, uint32_t(eq::txtMapGaugesLabel));
  EXPECT_EQ(uint32_t(eq::txtMapGaugesLabel), 0x84B2u);
  // Module 3's slot 8 is entered by a jump from the focus service: heard as that service.
  ASSERT_EQ(OfService(11).size(), 1u) << "module 3 lost the focus";
  EXPECT_EQ(OfService(11)[0].d[0], 0u);
  EXPECT_TRUE(std::find(blits.begin(), blits.end(), Blit{16, 188, Sym("MapOnIcon")}) != blits.end());
  EXPECT_TRUE(std::find(blits.begin(), blits.end(), Blit{256, 188, Sym("MapPanelRightPicture")}) != blits.end());
  for (uint32_t mode : {0xFFu, 1u, 2u}) {
    requests.clear();
    SetB(eq::MapScreenMode, mode);
    Regs[D0] = 0xF2, Regs[D1] = 16;
    Slot(1);
    ASSERT_EQ(requests.size(), 1u) << "mode " << mode;
    EXPECT_EQ(requests[0].d[0], 0xF2u) << "the registers as they came";
    EXPECT_EQ(requests[0].d[1], 16u);
    EXPECT_EQ(B(eq::MapScreenMode), mode);
  }
}

// Slot 8: 0 turns the map off; 1 gives the panel up (Z clear) when a mode is on, with the
// mode's icon, else nothing (Z set); negative nothing.
TEST_F(PlaceSlots, Slot8InEachMode) {
  SetB(eq::MapScreenMode, 0xFF), SetB(eq::MapOverlayMode, 0xFF);
  Regs[D0] = 0;
  Slot(8);
  EXPECT_EQ(B(eq::MapScreenMode), 0u);
  EXPECT_EQ(B(eq::MapOverlayMode), 0u);
  EXPECT_TRUE(std::find(blits.begin(), blits.end(), Blit{16, 188, Sym("MapOffIcon")}) != blits.end());
  ASSERT_EQ(OfModule(4).size(), 1u);
  EXPECT_EQ(OfModule(4)[0].d[0] & 0xFFFF, 0u);
  EXPECT_EQ(OfModule(4)[0].d[1] & 0xFFFF, 16u);
  struct Case {
    uint32_t mode;
    uint32_t icon;  // 0: nothing
  } cases[] = {{0, 0}, {0xFF, Sym("MapScreenModeIcon")}, {1, Sym("MapSubScreenModeIcon")}, {2, Sym("MapSubScreenModeIcon")}};
  for (const Case& c : cases) {
    blits.clear();
    requests.clear();
    SetB(eq::MapScreenMode, c.mode);
    SetB(eq::JumpDestinationSet, 0x80), SetB(eq::mapRefreshFlag, 0);
    Regs[D0] = 1;
    Slot(8);
    EXPECT_EQ(B(eq::MapScreenMode), c.mode);
    if (!c.icon) {
      EXPECT_EQ(nZ, 0u) << "Z set: nothing done";
      EXPECT_EQ(Regs[D0], 1u);
      EXPECT_TRUE(blits.empty());
      EXPECT_EQ(B(eq::JumpDestinationSet), 0x80u);
      continue;
    }
    EXPECT_NE(nZ, 0u);
    EXPECT_EQ(Regs[D0], 1u);
    EXPECT_EQ(B(eq::JumpDestinationSet), 0u);
    EXPECT_EQ(B(eq::mapRefreshFlag), 0xFFu);
    ASSERT_EQ(blits.size(), 2u) << "both screens";
    EXPECT_EQ(blits[0], (Blit{240, 186, c.icon}));
  }
  blits.clear();
  SetB(eq::MapScreenMode, 0xFF);
  Regs[D0] = 0xFFFF;
  Slot(8);
  EXPECT_TRUE(blits.empty());
  EXPECT_EQ(B(eq::MapScreenMode), 0xFFu);
}

TEST_F(PlaceSlots, JumpStartedMovesThePlayerToTheDestination) {
  SetDestination(1, 2, 3);
  SetL(eq::JumpDistance, 99), SetW(eq::destinationJumpWord, 5);
  Regs[D0] = 1, Regs[D1] = 0x1234;
  Slot(2);
  EXPECT_EQ(L(eq::playerMapPosition), 1u);
  EXPECT_EQ(L(eq::playerMapPosition + 4), 2u);
  EXPECT_EQ(L(eq::playerMapPosition + 8), 3u);
  EXPECT_EQ(L(eq::JumpDistance), 0u);
  EXPECT_EQ(W(eq::destinationJumpWord), 0u);
  EXPECT_EQ(B(eq::mapRefreshFlag), 0xFFu);
  EXPECT_EQ(Regs[D0], 1u);
  Regs[D0] = 2, Regs[D1] = 0;
  SetDestination(7, 8, 9);
  Slot(2);
  EXPECT_EQ(L(eq::playerMapPosition), 1u) << "other messages do nothing";
}

// Message 20: outcomes below 4 stay in the cell and pick a place within 80; 4 and up move
// up to 128 cells; the distance to the current place is the destination's; d0, d1 kept.
TEST_F(PlaceSlots, DivertedJumpsDisplaceThePlayer) {
  // A generated cell of many places, so that a place lies within 80 of some displacements.
  uint32_t x = 0, y = 5412;
  for (uint32_t c = 5800; c < 6000 && !x; c++)
    if (PredefinedIndex(c, y) < 0 && RefPlaces(c, y).size() >= 30) x = c;
  ASSERT_NE(x, 0u);
  const auto places = RefPlaces(x, y);
  for (uint32_t outcome : {0u, 3u, 4u, 9u}) {
    int picked = 0;
    for (int i = 0; i < 200; i++) {
      SetRandom(Rng{0x1000u + uint32_t(i) * 0x9E3779B9u, 0x5555u + uint32_t(i) * 0x85EBCA77u});
      SetL(eq::CurrentPlaceId, PlaceId(x, y, 1));
      SetPlayer(PosX(x, places[1]), PosY(y, places[1]), PosZ(places[1]));
      SetL(eq::destinationPlaceId, 0x11111111);
      Regs[D0] = 20, Regs[D1] = outcome | 0xABCD0000;
      Slot(2);
      EXPECT_EQ(Regs[D0], 20u);
      EXPECT_EQ(Regs[D1], outcome) << "kept as a word, sign-extended";
      const uint32_t px = L(eq::playerMapPosition), py = L(eq::playerMapPosition + 4);
      if (outcome < 4) {
        EXPECT_EQ(px >> 16, x);
        EXPECT_EQ(py >> 16, y);
      } else {
        EXPECT_LE(std::abs(int(px >> 16) - int(x)), 129);
        EXPECT_LE(std::abs(int(py >> 16) - int(y)), 129);
      }
      Regs[D1] = PlaceId(x, y, 1);
      const uint32_t mapX = L(eq::mapX);
      Run(zt3_sym::GetPlaceDistanceFor);
      const uint32_t toCurrent = Regs[D0];
      EXPECT_EQ(L(eq::mapX), mapX);
      if (L(eq::destinationPlaceId) != 0x11111111) {
        picked++;
        EXPECT_LT(outcome, 4u);
        // The picked place is the first within 80 of the new position.
        const uint32_t s = L(eq::destinationPlaceId) & 63;
        EXPECT_EQ(L(eq::destinationPlaceId) & ~63u, PlaceId(x, y, 0));
        EXPECT_EQ(L(eq::destinationPosition), PosX(x, places[s]));
        EXPECT_LE(L(eq::JumpDistance), 80u);
        for (uint32_t t = 0; t < s; t++) {
          Regs[D1] = PlaceId(x, y, t);
          Run(zt3_sym::GetPlaceDistanceFor);
          EXPECT_GT(Regs[D0], 80u) << "an earlier place within 80";
        }
      } else {
        EXPECT_EQ(L(eq::JumpDistance), toCurrent) << "the distance to the current place";
      }
    }
    if (outcome < 4) EXPECT_GT(picked, 0) << "outcome " << outcome;
  }
  // A cell with none within 80: the destination stays, the distance is the current place's.
  const uint32_t empty = CellWith(0);
  SetL(eq::CurrentPlaceId, PlaceId(empty, 5420, 0));
  SetPlayer(empty << 16, 5420u << 16, 0);
  SetL(eq::destinationPlaceId, 0x11111111);
  Regs[D0] = 20, Regs[D1] = 2;
  Slot(2);
  EXPECT_EQ(L(eq::destinationPlaceId), 0x11111111u);
  EXPECT_EQ(L(eq::JumpDistance), 0xFFFFFFFFu) << "no such place";
}

// The position line from the centre cell and, with a verdict, the fuel line.
TEST_F(PlaceSlots, PositionAndFuelLines) {
  static std::vector<std::pair<uint32_t, std::string>> lines;
  lines.clear();
  hcalls[zt3_sym::equ::hcDrawStrShadowed] = [] { lines.push_back({Regs[D0], Text(Regs[A0])}); };
  SetL(eq::mapX, 0x17180000 | 0xFFFF), SetL(eq::mapY, 0);
  struct Case {
    uint16_t word;
    std::string fuel;
  } cases[] = {{0, ""}, {0x0005, "Jump fuel 5"}, {0x8005, "Short of fuel: 5 needed"}, {0xFFFF, "Beyond the drive's range"}};
  for (const Case& c : cases) {
    lines.clear();
    SetW(eq::destinationJumpWord, c.word);
    Slot(4);
    ASSERT_EQ(lines.size(), c.fuel.empty() ? 1u : 2u);
    EXPECT_EQ(lines[0].second, "Map 0,-5412");
    if (!c.fuel.empty()) {
      EXPECT_EQ(lines[1].second, c.fuel);
      EXPECT_EQ(lines[1].first, 15u);
    }
  }
}

}  // namespace
}  // namespace place
