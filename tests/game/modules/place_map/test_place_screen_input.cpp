// The map screen's input: the held arrows, one key a frame, the options panel's switches, the
// held clicks on F7 and F8, and the camera's bounds.
#include <gtest/gtest.h>

#include "modules/place_map/screen_fixture.h"

namespace place {
namespace {

class ScreenInput : public MapScreen {};

constexpr uint32_t kCellX = 20, kCellY = 20;  // the map's empty edge: no places to pick

struct InputCase {
  const char* what;
  std::vector<int> held;  // scan codes
  uint32_t key, click;
  bool panelOpen;
  uint32_t distance = 140000;
  bool picked = false;
  // expected
  int32_t dx = 0, dy = 0;
  uint32_t refresh = 0;
  uint32_t distanceAfter = 140000;
  uint32_t options = 97;
  bool panelAfter = false;
  uint32_t putBack = 0;  // the key handed back (0 none)
  uint32_t mode = 0xFF;
};

TEST_F(ScreenInput, FramesOfKeysAndClicks) {
  const InputCase cases[] = {
      {"left and right together", {0x4B, 0x4D}, 0, 0, false, 140000, false, 0, 0, 1},
      {"right", {0x4D}, 0, 0, false, 140000, false, 2048, 0, 1},
      {"right shift and up", {0x36, 0x48}, 0, 0, false, 140000, false, 0, 0xE000, 1},
      {"down and left", {0x50, 0x4B}, 0, 0, false, 140000, false, -2048, -2048, 1},
      {"F7 nearer", {}, 0xF7, 0, false, 140000, false, 0, 0, 0, 136000},
      {"F8 farther", {}, 0xF8, 0, false, 140000, false, 0, 0, 0, 144000},
      {"F7 at the least distance", {}, 0xF7, 0, false, 22000, false, 0, 0, 0, 20000},
      {"F8 at the most", {}, 0xF8, 0, false, 398000, false, 0, 0, 0, 400000},
      {"a held F7 click alone", {}, 0, 0xF7, false, 140000, false, 0, 0, 0, 136000},
      {"a held F8 click alone", {}, 0, 0xF8, false, 140000, false, 0, 0, 0, 144000},
      {"another click alone", {}, 0, 0xFF, false, 140000, false, 0, 0, 0, 140000},
      {"F9 opens the panel", {}, 0xF9, 0, false, 140000, false, 0, 0, 0, 140000, 97, true},
      {"F6 without a destination", {}, 0xF6, 0, false, 140000, false, 0, 0, 0, 140000, 97, false, 0xF6},
      {"F6 with one: the body view", {}, 0xF6, 0, false, 140000, true, 0, 0, 0, 140000, 97, false, 0, 1},
      {"F10: the viewer", {}, 0xFA, 0, false, 140000, false, 0, 0, 0, 140000, 97, false, 0, 2},
      {"another key handed back", {}, 'q', 0, false, 140000, false, 0, 0, 0, 140000, 97, false, 'q'},
      {"panel: F7 the stalks", {}, 0xF7, 0, true, 140000, false, 0, 0, 0, 140000, 97 ^ 0x20},
      {"panel: F8 the cursor", {}, 0xF8, 0, true, 140000, false, 0, 0, 0, 140000, 97 ^ 0x01},
      {"panel: F9 the range", {}, 0xF9, 0, true, 140000, false, 0, 0, 0, 140000, 97 ^ 0x08},
      {"panel: F10 the names", {}, 0xFA, 0, true, 140000, false, 0, 0, 0, 140000, 97 ^ 0x40},
      {"panel: F6 used up", {}, 0xF6, 0, true, 140000, true, 0, 0, 0, 140000, 97},
      {"panel: 'c' used up", {}, 'c', 0, true, 140000, false, 0, 0, 0, 140000, 97},
      {"panel: another key used up", {}, 'q', 0, true, 140000, false, 0, 0, 0, 140000, 97},
      {"panel: a held F7 click still moves the camera", {}, 0, 0xF7, true, 140000, false, 0, 0, 0, 136000, 97, true},
  };
  for (const InputCase& c : cases) {
    requests.clear();
    MapOn(kCellX, kCellY);
    for (int s = 0; s < 128; s++) SetB(eq::keyStateTable + uint32_t(s), 0);
    for (int s : c.held) SetB(eq::keyStateTable + uint32_t(s), 1);
    SetB(eq::mapOptionsPanelOpen, c.panelOpen ? 1 : 0);
    SetL(eq::mapViewDistance, c.distance);
    // A picked destination shows whether the pick ran: the empty cell drops it.
    SetB(eq::JumpDestinationSet, c.picked || c.refresh ? 0x80 : 0);
    SetB(eq::destinationAreaByte, 0);
    const uint32_t x0 = L(eq::mapX), y0 = L(eq::mapY);
    Frame(c.key, c.click);
    EXPECT_EQ(int32_t(L(eq::mapX) - x0), c.dx) << c.what;
    EXPECT_EQ(int32_t(L(eq::mapY) - y0), c.dy) << c.what;
    if (c.mode == 0xFF) {
      EXPECT_EQ(B(eq::mapRefreshFlag), 0u) << c.what << ": the view consumed it";
      if (c.refresh) EXPECT_EQ(B(eq::JumpDestinationSet), 0u) << c.what << ": moved, so picked again";
      if (c.picked && !c.refresh) EXPECT_EQ(B(eq::JumpDestinationSet), 0x80u) << c.what;
    }
    EXPECT_EQ(L(eq::mapViewDistance), c.distanceAfter) << c.what;
    EXPECT_EQ(W(eq::mapOptions) & 0x7FFF, c.options) << c.what;
    EXPECT_EQ(B(eq::mapOptionsPanelOpen), c.panelAfter ? 1u : 0u) << c.what;
    const auto back = OfService(kUngetKey);
    if (c.putBack) {
      ASSERT_EQ(back.size(), 1u) << c.what;
      EXPECT_EQ(back[0].d[0] & 0xFF, c.putBack) << c.what;
    } else {
      EXPECT_TRUE(back.empty()) << c.what;
    }
    EXPECT_EQ(B(eq::MapScreenMode), c.mode) << c.what;
    if (c.panelOpen && c.key) EXPECT_EQ(OfService(kClearClick).size(), 1u) << c.what << ": the click cleared";
  }
}

// Movement sets the refresh flag to 1 and a pending request stays until the view takes it:
// the view half runs and clears it in the same frame, so the pick sees both.
TEST_F(ScreenInput, MovementAsksForAPickAndTheCellWordCarries) {
  MapOn(kCellX, kCellY);
  SetL(eq::mapY, kCellY << 16 | 0x3000);
  SetB(eq::keyStateTable + 0x36, 1), SetB(eq::keyStateTable + 0x48, 1);
  Frame();
  EXPECT_EQ(L(eq::mapY), (kCellY << 16 | 0x3000) + 0xE000) << "the fraction carries into the cell";
  EXPECT_EQ(W(eq::mapY), kCellY + 1);
  SetB(eq::keyStateTable + 0x48, 0), SetB(eq::keyStateTable + 0x36, 0), SetB(eq::keyStateTable + 0x4B, 1);
  SetL(eq::mapX, 0x00000400);
  Frame();
  EXPECT_EQ(W(eq::mapX), 0xFFFFu) << "left from cell 0: no limit";
  SetB(eq::keyStateTable + 0x4B, 0);
}

// 'c': the map back on the player, the destination there, the camera home and level; the
// old destination dropped so that the pick names the player's place anew.
TEST_F(ScreenInput, CentreOnThePlayer) {
  MapOn(kCellX, kCellY);
  SetB(eq::JumpDestinationSet, 0x80);
  SetPlayer(0x12345678, 0x23456789, 0xFFFF0000);
  SetW(eq::mouseMotion, 300), SetW(eq::mouseMotion + 2, 0xFF00);
  SetL(eq::mapViewDistance, 300000);
  Frame('c');
  EXPECT_EQ(L(eq::mapX), 0x12345678u);
  EXPECT_EQ(L(eq::mapY), 0x23456789u);
  for (int k = 0; k < 3; k++) EXPECT_EQ(L(eq::destinationPosition + 4 * k), L(eq::playerMapPosition + 4 * k));
  EXPECT_EQ(W(eq::mouseMotion), 0u);
  EXPECT_EQ(W(eq::mouseMotion + 2), 0u);
  EXPECT_EQ(L(eq::mapViewDistance), 140000u);
  EXPECT_TRUE(OfService(kUngetKey).empty());
  EXPECT_EQ(B(eq::JumpDestinationSet), 0u) << "nothing by the player: no destination";
  ASSERT_EQ(OfModule(4).size(), 1u) << "the old one's panel given up";
  EXPECT_EQ(OfModule(4)[0].d[0] & 0xFFFF, 0u);
  // Back at the start place, its place is picked again though the destination's position
  // is already the player's.
  const uint32_t y = 5420, x = CellWith(1, y);
  const SubPlace p = RefPlaces(x, y)[0];
  SetPlayer(PosX(x, p), PosY(y, p), PosZ(p));
  SetDestination(PosX(x, p), PosY(y, p), PosZ(p));
  SetL(eq::destinationPlaceId, 0x12345678);
  SetB(eq::JumpDestinationSet, 0x80);
  Frame('c');
  EXPECT_EQ(L(eq::destinationPlaceId), PlaceId(x, y, 0));
  EXPECT_EQ(B(eq::JumpDestinationSet) & 0x80, 0x80u);
}

// F9 draws the panel and a mark over each switch that is off; a key then closes it with the
// map's own right panel.
TEST_F(ScreenInput, TheOptionsPanelMarksTheSwitchesThatAreOff) {
  MapOn(kCellX, kCellY);
  SetW(eq::mapOptions, 0x21);  // stalks and cursor on, range and names off
  Frame(0xF9);
  std::vector<std::pair<uint32_t, uint32_t>> drawn;
  for (const Blit& b : blits) drawn.push_back({b.x, b.bitmap});
  const std::vector<std::pair<uint32_t, uint32_t>> want = {
      {256, Sym("MapOptionsPanelPicture")}, {256, Sym("MapOptionsPanelPicture")},
      {288, Sym("MapOptionOffRange")},      {288, Sym("MapOptionOffRange")},
      {304, Sym("MapOptionOffNames")},      {304, Sym("MapOptionOffNames")}};
  EXPECT_EQ(drawn, want) << "both screens each";
  blits.clear();
  Frame(0xF9);
  EXPECT_EQ(W(eq::mapOptions) & 0x7FFF, 0x29u);
  ASSERT_FALSE(blits.empty());
  EXPECT_EQ(blits[0].bitmap, Sym("MapPanelRightPicture"));
  EXPECT_EQ(B(eq::mapOptionsPanelOpen), 0u);
}

// The camera's height is kept within its bounds however often F7 is held.
TEST_F(ScreenInput, TheCameraNeverPassesTheMapPlane) {
  MapOn(kCellX, kCellY);
  for (int i = 0; i < 40; i++) Frame(0, 0xF7);
  EXPECT_EQ(L(eq::mapViewDistance), 20000u);
  for (int i = 0; i < 100; i++) Frame(0xF8);
  EXPECT_EQ(L(eq::mapViewDistance), 400000u);
}

}  // namespace
}  // namespace place
