// Module 5's frame: the option row, the picks, the zoom, the view clock and the camera, on
// the place view of the fixture's place; the scene's drawing stood in for.
#include <cmath>

#include "modules/orbit_view/orbit_fixture.h"

namespace orbit {
namespace {

constexpr int kRenderAll = 100, kRenderObject = 13, kBlit = 22, kForEach = 103;

class OrbitFrame : public OrbitView {
 protected:
  void SetUp() override {
    OrbitView::SetUp();
    for (int k : {55, 27, 24, 49, kBlit, kRenderAll, kRenderObject}) Stub(k);
    Slot(7);
    requests.clear();
    SetL(eq::frameRealTicks, 3);
  }
  void Frame() {
    requests.clear();
    Slot(3);
  }
  void Live() {
    SetB(eq::orbitViewFlags, B(eq::orbitViewFlags) | 0x10);
  }
  static std::vector<uint32_t> Blitted() {
    std::vector<uint32_t> out;
    for (const Request& c : OfService(kBlit)) out.push_back(c.a[0]);
    return out;
  }
  // A drawn body of the view table at a screen position.
  static void OnScreen(int slot, int x, int y) {
    MemWriteWord(View(slot) + screenPosition, x), MemWriteWord(View(slot) + screenPosition + 2, y);
  }
};

// Zoom in by about 7/8, refused below the focus's least exponent; out by 8/7 up to $7fff/63.
TEST_F(OrbitFrame, ZoomInAndOutWithTheirLimits) {
  const int least = FocusMinimum();
  const struct {
    uint32_t key, m;
    int e;
    uint32_t wantM;
    int wantE;
  } cases[] = {
      {0xF7, 0x7FFF, least + 5, 0x6FFE, least + 5},   // (m x $6fff x 2) >> 16
      {0xF7, 0x4000, least + 5, 0x6FFE, least + 4},   // normalised down an exponent
      {0xF7, 0x4000, least, 0x4000, least},           // refused: nothing changes
      {0xF7, 0x7FFF, least - 3, 0x7FFF, least - 3},   // below already: still refused
      {0xF8, 0x6FFE, 40, 0x7FFC, 40},                 // x 4/7, then one exponent up
      {0xF8, 0x7FFF, 62, 0x4923, 63},
      {0xF8, 0x7FFF, 63, 0x7FFF, 63},                 // the cap
      {0xF8, 0x4000, 63, 0x4924, 63},               // normalised back under the cap
  };
  for (const auto& c : cases) {
    SetZoom(c.m, c.e);
    Key(c.key);
    Frame();
    EXPECT_EQ(Zoom(), c.wantM << 16 | (uint32_t(c.wantE) & 0xFFFF)) << std::hex << c.key << " " << c.m << std::dec << " " << c.e;
  }
}

// F7 twice within 20 vertical blanks: the nearest zoom the focus allows (and the zoom-in after
// it refused); at 20, or after another code, an ordinary zoom-in.
TEST_F(OrbitFrame, DoubleF7ResetsTheZoomWithin20Blanks) {
  const int least = FocusMinimum();
  const struct {
    uint32_t previous, interval;
    bool reset;
  } cases[] = {{0xF7, 0, true}, {0xF7, 19, true}, {0xF7, 20, false}, {0xF8, 5, false}, {0xF7, 0xFFFF, false}};
  for (const auto& c : cases) {
    SetZoom(0x7FFF, least + 8);
    SetB(eq::previousPendingKey, c.previous), SetW(eq::previousHoldCount, c.interval);
    Key(0xF7);
    Frame();
    EXPECT_EQ(Zoom(), c.reset ? 0x40000000u | uint32_t(least) : 0x6FFE0000u | uint32_t(least + 8)) << c.previous << " " << c.interval;
  }
}

// The slider: v = x - 291 moves the clock by v^2 (live) or v^4 (place) x 2^18, signed by v;
// outside its box nothing; the view's world follows the new clock.
TEST_F(OrbitFrame, SliderMovesTheClockByTheFlavoursAmounts) {
  const struct {
    int x, y;
    bool live;
    int64_t steps;
  } cases[] = {
      {291, 182, false, 0},         {262, 182, false, -707281},  {320, 188, false, 707281},
      {262, 178, true, -841},       {301, 182, true, 100},       {261, 182, false, 0},
      {321, 182, true, 0},          {300, 177, false, 0},        {300, 189, false, 0},
  };
  for (const auto& c : cases) {
    SetB(eq::orbitViewFlags, c.live ? 0x10 : 0);
    SetViewClock(0x0000000280000000ull);
    SetW(eq::pointerPosition, uint32_t(c.x)), SetW(eq::pointerPosition + 2, uint32_t(c.y));
    Key(0x80);
    Frame();
    const uint64_t want = 0x0000000280000000ull + uint64_t(c.steps * (int64_t(1) << 18));
    EXPECT_EQ(ViewClock(), want) << c.x << "," << c.y << (c.live ? " live" : " place");
    if (want != 0x0000000280000000ull) {
      EXPECT_EQ(RecL(View(113), creationTime), uint32_t(want)) << "the bodies at the new clock";
      EXPECT_EQ(RecL(View(113), creationTime + 4), uint32_t(want >> 32));
    }
  }
}

// The clock's arrows: the frame's real ticks x 8,192 back or forward, held or clicked.
TEST_F(OrbitFrame, ClockArrowsStepByTheRealTicks) {
  SetL(eq::frameRealTicks, 0x90000);  // x 8,192 crosses into the high long
  SetViewClock(0x100000000ull);
  Key(0xE3);
  Frame();
  EXPECT_EQ(ViewClock(), 0x100000000ull + 0x90000ull * 8192);
  Held(0xE2, 7);
  Frame();
  Held(0xE2, 8);
  Frame();
  EXPECT_EQ(ViewClock(), 0x100000000ull - 0x90000ull * 8192);
  EXPECT_EQ(B(eq::keyQueueState), 0u) << "nothing handed back";
}

// The option row's codes one by one: F9 opens it (with the marks of what is hidden), F9 and
// F10 on it switch rings and names and close it (the icons again); the clock's codes leave
// it open; F10 without it arms a target pick in the live view only.
TEST_F(OrbitFrame, OptionRowCodesOneByOne) {
  const uint32_t row = SymAddr("OrbitOptionRow"), rings = SymAddr("OrbitRingsHiddenMark"),
                 names = SymAddr("OrbitNamesHiddenMark"), strip = SymAddr("OrbitViewStrip");
  Key(0xF9);
  Frame();
  EXPECT_EQ(B(eq::orbitViewFlags), 0x08u);
  EXPECT_EQ(Blitted(), std::vector<uint32_t>{row});
  SetW(eq::pointerPosition, 291), SetW(eq::pointerPosition + 2, 180);
  for (uint32_t code : {0x80u, 0xE2u, 0xE3u}) {
    Key(code);
    Frame();
    EXPECT_EQ(B(eq::orbitViewFlags), 0x08u) << code << " leaves the row open";
  }
  Key(0xF9);
  Frame();
  EXPECT_EQ(B(eq::orbitViewFlags), 0x04u) << "rings hidden, the row closed";
  EXPECT_EQ(Blitted(), std::vector<uint32_t>{strip});
  Key(0xF9);
  Frame();
  EXPECT_EQ(Blitted(), (std::vector<uint32_t>{row, rings}));
  Key(0xFA);
  Frame();
  EXPECT_EQ(B(eq::orbitViewFlags), 0x06u) << "names hidden too";
  Key(0xF9);
  Frame();
  EXPECT_EQ(Blitted(), (std::vector<uint32_t>{row, rings, names}));
  Key(0xF8);
  Frame();
  EXPECT_EQ(B(eq::orbitViewFlags), 0x06u) << "F8 zooms and closes the row";
  EXPECT_EQ(Blitted(), std::vector<uint32_t>{strip});
  // F10 with the row closed: nothing in the place view, a pick armed in the live view.
  Key(0xFA);
  Frame();
  EXPECT_EQ(B(eq::orbitViewFlags), 0x06u);
  EXPECT_TRUE(OfModule(12).empty());
  Live();
  Key(0xFA);
  Frame();
  EXPECT_EQ(B(eq::orbitViewFlags), 0x17u);
  ASSERT_EQ(OfModule(12).size(), 1u);
  EXPECT_EQ(OfModule(12)[0].d[0] & 0xFFFF, 0x8A01u);
  EXPECT_EQ(OfModule(12)[0].d[7], 0xFFFFFFFFu);
}

// Codes the view does not use go back for the next reader; a held one does not.
TEST_F(OrbitFrame, OtherCodesAreHandedBack) {
  for (uint32_t code : {0x70u, 0xF1u, 0xF5u, 0x1Bu}) {
    Key(code);
    Frame();
    EXPECT_EQ(B(eq::keyQueueState), 0xFFu) << code;
    EXPECT_EQ(B(eq::pendingKey), code);
  }
  for (uint32_t count : {3u, 0u}) {
    Held(0xF2, count);
    Frame();
    EXPECT_EQ(B(eq::keyQueueState), 0u) << "a held code is never handed back, even at a count of " << count;
  }
  NoInput();
  Frame();
  EXPECT_EQ(B(eq::keyQueueState), 0u) << "no code, nothing handed back";
}

// A click: the higher slot within 8 pixels becomes the focus (bodies only, none fixed on a
// surface); the zoom exponent raised to the focus's least, never lowered; a miss disarms a
// pick and picks nothing; an armed pick makes any object the target.
TEST_F(OrbitFrame, ClicksPickTheFocusOrTheTarget) {
  for (int s = 1; s <= 114; s++) OnScreen(s, -5000, -5000);
  ASSERT_NE(ViewStatus(112) & 8, 0);
  ASSERT_NE(ViewStatus(111) & 8, 0);
  OnScreen(112, 100, 50), OnScreen(111, 104, 53);
  SetW(eq::clickPosition, 102), SetW(eq::clickPosition + 2, 52);
  SetZoom(0x7FFF, 0);
  Key(0xFF);
  Frame();
  EXPECT_EQ(B(eq::orbitViewFocus), 112u) << "the higher slot";
  EXPECT_EQ(W(eq::orbitViewZoom + 2), uint32_t(FocusMinimum())) << "raised to the new focus's least";
  SetZoom(0x7FFF, 60);
  SetW(eq::clickPosition, 108), SetW(eq::clickPosition + 2, 57);  // 8 from 111, 15 from 112
  Key(0xFF);
  Frame();
  EXPECT_EQ(B(eq::orbitViewFocus), 111u);
  EXPECT_EQ(W(eq::orbitViewZoom + 2), 60u) << "never lowered";
  // A body fixed on a surface, and an object that is no body, cannot be the focus.
  MemWriteByte(View(111) + objectFlags, 0x20);
  SetB(eq::orbitViewFocus, 113);
  Key(0xFF);
  Frame();
  EXPECT_EQ(B(eq::orbitViewFocus), 113u);
  MemWriteByte(View(111) + objectFlags, 0), MemWriteByte(View(111) + controllerModule, 5);
  Key(0xFF);
  Frame();
  EXPECT_EQ(B(eq::orbitViewFocus), 113u);
  // Armed: a miss disarms and picks nothing.
  Live();
  SetB(eq::orbitViewFlags, 0x11), SetB(eq::TargetSlot, 9);
  SetW(eq::clickPosition, 200);
  Key(0xFF);
  Frame();
  EXPECT_EQ(B(eq::orbitViewFlags), 0x10u);
  EXPECT_EQ(B(eq::TargetSlot), 9u);
  EXPECT_TRUE(Sounds().empty());
  // Armed: a hit is the target, with the pick's sound; on the autopilot, its target too.
  const uint32_t player = Object(3, 0x4F, 32);
  SetL(eq::playerObject, player);
  for (uint32_t state : {0u, 4u}) {
    SetB(eq::ShipStateByte, state);
    MemWriteByte(player + aiState, 7), MemWriteByte(player + 212, 0);
    SetB(eq::orbitViewFlags, 0x11), SetB(eq::orbitViewFocus, 113);
    SetW(eq::clickPosition, 105);
    Key(0xFF);
    Frame();
    EXPECT_EQ(B(eq::TargetSlot), 111u) << "a ship can be the target";
    EXPECT_EQ(B(eq::orbitViewFocus), 113u);
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(Sounds()[0].d[0] & 0xFF, 28u);
    EXPECT_EQ(RecB(player, aiState), state == 4 ? 32u : 7u);
    EXPECT_EQ(RecB(player, 212), state == 4 ? 111u : 0u);
  }
}

// The camera: the pointer's sums turn it (1,024 units a whole turn), and it stands
// m x 2^(e - 16) from the focus along its third axis, for e below, at and above 31.
TEST_F(OrbitFrame, CameraCirclesTheFocusAtTheZoomsDistance) {
  const uint32_t cam = G + eq::orbitViewCamera;
  auto matrix = [&] {
    std::vector<uint32_t> m;
    for (uint32_t i = 0; i < 9; i++) m.push_back(AbsW(cam + 2 * i));
    return m;
  };
  auto motion = [&](int x, int y) { SetW(eq::mouseMotion, uint32_t(x) & 0xFFFF), SetW(eq::mouseMotion + 2, uint32_t(y) & 0xFFFF); };
  motion(300, 100);
  NoInput();
  Frame();
  const auto turned = matrix();
  for (auto [x, y] : {std::pair{300 + 1024, 100}, {300, 100 - 1024}, {300 - 2048, 100 + 1024}}) {
    motion(x, y);
    Frame();
    EXPECT_EQ(matrix(), turned) << x << "," << y;
  }
  motion(300 + 512, 100);
  Frame();
  EXPECT_NE(matrix(), turned);
  for (int e : {20, 31, 31 + 1, 45, 63}) {
    SetZoom(0x6000, e);
    motion(77, 401);
    Frame();
    double d2 = 0;
    for (uint32_t k = 0; k < 3; k++) {
      const int16_t c = int16_t(AbsW(cam + 4 + 6 * k));
      const int64_t p = -int64_t(0x6000) * c;
      const int64_t want = e >= 31 ? int64_t(uint64_t(p) << (e - 31)) : p >> (31 - e);
      const int64_t got = int64_t(uint64_t(AbsL(cam + relativePosition + 12 + 4 * k)) << 32 | AbsL(cam + relativePosition + 4 * k));
      EXPECT_EQ(got, want) << "e " << e << " axis " << k;
      d2 += std::ldexp(double(got), -e) * std::ldexp(double(got), -e);
    }
    EXPECT_NEAR(std::sqrt(d2), 0x6000 * std::ldexp(1.0, -16), 0x6000 * std::ldexp(1.0, -16) * 1e-3) << e;
    EXPECT_EQ(MemReadByte(cam + parentSlot) & 0xFF, B(eq::orbitViewFocus));
    EXPECT_EQ(MemReadByte(cam + worldPositionStamp), 0);
  }
  ASSERT_EQ(OfService(kRenderAll).size(), 1u);
  EXPECT_EQ(OfService(kRenderAll)[0].a[3], cam);
  EXPECT_EQ(OfService(kRenderAll)[0].a[4], kView);
  EXPECT_EQ(L(eq::objectAreaBase), uint32_t(kObjectArea)) << "the live table current again";
}

}  // namespace
}  // namespace orbit
