// The game loop run headless, frame by frame, from the game the title's key '1' starts: the
// start-up, the title, the module passes, then one game-loop frame at a time (the frame's
// clock, the object pass, the modules' hooks, the draw tree) until its flip. One vertical
// blank comes before each game frame (through the kernel's own wait and handler), so each
// takes a blank's 994 ticks; the title and the closing sequence get theirs in their frame
// waits. Between frames the test sets only what a player's deeds or another module would
// set; everything else is the program's own, with the least forms of the modules not
// written yet (docs/kernel.md) in their places.
#include "game_loop_fixture.h"

namespace kt {
namespace {

// The ship put on the docking part of its berth (berth 0, 2,600 up and 6,000 along z from the
// station's centre, where module 7 gives it) in state 12, cleared by the port: the approach to
// the bay (20) for its time, the docking sequence 24 to 48 with its models, 80 for a frame,
// 84 for a frame, docked (96).
TEST_F(GameLoopRuns, DockingFromTheBerthsDockingPart) {
  Docked();
  const V64 port = Get64(Port() + relativePosition);
  ASSERT_EQ(MemReadByte(Ship() + parentSlot), MemReadByte(Port() + parentSlot)) << "the ship beside the port";
  Put64(Ship() + relativePosition, {port.x, port.y + 2600, port.z + 6000});
  MemWriteByte(Ship() + worldPositionStamp, 0);
  SetB(eq::ShipStateByte, 12);
  const Trace run = RunUntil(96, 2000);
  EXPECT_EQ(States(run), (std::vector<int>{20, 24, 28, 32, 36, 40, 44, 48, 80, 84, 96}));
  for (const Seen& s : run.frames) EXPECT_EQ(s.ticks, kTicks);
  EXPECT_EQ(FramesOf(run, 20), TimedFrames(0x70000, false));
  EXPECT_EQ(FramesOf(run, 24), TimedFrames(0x1FFFF, true));
  EXPECT_EQ(FramesOf(run, 28), TimedFrames(0x18000, false));
  for (int s : {32, 36, 40, 44}) EXPECT_EQ(FramesOf(run, s), TimedFrames(0x1FFFF, false)) << s;
  EXPECT_EQ(FramesOf(run, 48), TimedFrames(95536, false));
  EXPECT_EQ(FramesOf(run, 80), 1);
  EXPECT_EQ(FramesOf(run, 84), 1);
  // What each state's frames drew in place of the cockpit: the port's outside, its bay, the
  // bay and the berth, the berth.
  const std::vector<std::pair<int, std::vector<uint32_t>>> drawn = {
      {24, {290}}, {28, {290}}, {32, {290}}, {36, {290}}, {40, {294}},
      {44, {294, 288}}, {48, {288}}, {84, {288}}, {96, {}}};
  for (const auto& [state, models] : drawn)
    for (const auto& m : ModelsOf(run, state)) EXPECT_EQ(m, models) << "state " << state;
  // The port's outside comes up to the camera (2r), and then the berth.
  EXPECT_TRUE(Steps(DepthsOf(run, 28), true));
  EXPECT_TRUE(Steps(DepthsOf(run, 48), true));
  EXPECT_EQ(B(eq::ReferenceSlot), 110u);
  EXPECT_EQ(MemReadByte(Ship() + aiState) & 0xFF, 132u) << "held by the module";
}

// Departure as module 12 grants it at a port without bit 6: state 52 with 95,536 ticks, the
// resting flag 1, a berth to release, the port's status 79. The launch sequence 52 to 68, then
// out of the bay (108) before the port or, for a pad port, on it (112); the ship holds until
// the port's doors open (module 1 opens them by the port's state), then climbs away (76, to
// free flight out of the berths) or rises (72).
TEST_F(GameLoopRuns, LaunchToTheBayOrThePad) {
  struct Case {
    const char* what;
    bool pad;
    int launched, after;
  } cases[] = {{"a bay", false, 108, 76}, {"a pad", true, 112, 72}};
  for (const Case& c : cases) {
    SetUp();
    Docked();
    GrantLaunch(c.pad);
    Trace run = RunUntil(c.launched, 2000);
    EXPECT_EQ(States(run), (std::vector<int>{52, 56, 60, 64, 68, c.launched})) << c.what;
    EXPECT_EQ(FramesOf(run, 52), TimedFrames(95536, true)) << c.what;
    for (int s : {56, 60, 64}) EXPECT_EQ(FramesOf(run, s), TimedFrames(0x1FFFF, false)) << c.what << " " << s;
    // 68 runs on until 65,536 ticks past its timer's zero.
    EXPECT_EQ(FramesOf(run, 68), int((0x18000 + 0x10000 + kTicks - 1) / kTicks)) << c.what;
    const std::vector<std::pair<int, std::vector<uint32_t>>> drawn = {
        {52, {288}}, {56, {294, 288}}, {60, {294}}, {64, {290}}, {68, {290}}};
    for (const auto& [state, models] : drawn)
      for (const auto& m : ModelsOf(run, state)) EXPECT_EQ(m, models) << c.what << " state " << state;
    // The berth goes away (190,048 - 2r), and the port's outside falls behind to -$30000.
    EXPECT_TRUE(Steps(DepthsOf(run, 52), false)) << c.what;
    const std::vector<int32_t> exit = DepthsOf(run, 68);
    ASSERT_FALSE(exit.empty());
    EXPECT_EQ(exit.back(), -0x30000) << c.what;
    for (size_t i = 1; i < exit.size(); i++) EXPECT_LE(exit[i], exit[i - 1]) << c.what;
    // Where the launch put the ship: before the bay, 65,536 along z from the port, in the
    // port's axes, straight and at the launch throttle; or on the pad, the port's place and
    // axes.
    const uint32_t ship = Ship(), port = Port();
    const V64 at = Get64(port + relativePosition);
    EXPECT_EQ(MemReadByte(ship + inParentFrame), MemReadByte(port + inParentFrame)) << c.what;
    if (c.pad) {
      EXPECT_EQ(Get64(ship + relativePosition), at);
      const auto m = GetMatrix(ship), p = GetMatrix(port);
      for (size_t i = 0; i < 9; i++) EXPECT_NEAR(m[i], p[i], 600) << "the port's axes, made orthonormal: " << i;
    } else {
      EXPECT_EQ(Get64(ship + relativePosition), (V64{at.x, at.y, at.z + 0x10000}));
      EXPECT_EQ(GetMatrix(ship), (std::array<int16_t, 9>{0x7F00, 0, 0, 0, 0x7F00, 0, 0, 0, 0x7F00}));
      EXPECT_EQ(L(eq::ThrottleSetting), 2909u);
    }
    EXPECT_EQ(AbsW(port + 116), 0xFFFFu) << c.what << ": the doors shut";
    EXPECT_EQ(MemReadByte(port + 159) & 0xFF, 0xFFu);
    // The port's own doors open, half a frame's ticks a frame (its state $FF is negative):
    // the ship holds while the high byte of the port's word is not 0, then goes on, within
    // seconds, in the frame it comes to 0.
    int held = 0;
    for (; held < 200 && B(eq::ShipStateByte) == uint32_t(c.launched); held++) {
      const uint32_t doors = AbsW(port + 116);
      run = RunUntil(-1, 1);
      EXPECT_EQ(AbsW(port + 116), doors > kTicks / 2 ? doors - kTicks / 2 : 0) << c.what << " frame " << held;
      EXPECT_EQ(States(run), std::vector<int>{AbsW(port + 116) >> 8 ? c.launched : c.after}) << c.what << " " << held;
    }
    EXPECT_EQ(held, int((0xFFFF - 0xFF + kTicks / 2 - 1) / (kTicks / 2))) << c.what << ": frames held";
    EXPECT_EQ(B(eq::ShipStateByte), uint32_t(c.after)) << c.what;
    TearDown();
  }
}

// The game of kind 1 (the title's key '2'): docked at the ground port (slot 95) on the
// rocky planet, a port that sets ships down on its pads (objectFlags bit 6).
class GroundPortRuns : public GameLoopRuns {
 protected:
  static constexpr uint32_t kOwnBerthByte = 166 + 3;  // the start's berth: the highest free
  void SetUp() override {
    startKey = 0x03;
    GameLoopRuns::SetUp();
  }
  void TearDown() override {
    GameLoopRuns::TearDown();
    startKey = 0x02;
  }
  // The first frame docked at the ground port, the port's other pads then emptied: these runs
  // are of the port and the ship alone (the NPC module's traffic, whose docked ships may stand
  // on the other pads, has its own runs).
  void DockedAtTheGroundPort() {
    const Seen s = Frame();
    ASSERT_EQ(s.state, 96);
    ASSERT_EQ(B(eq::ReferenceSlot), 95u);
    ASSERT_EQ(s.ticks, kTicks);
    for (int slot = 1; slot <= 114; slot++)
      if (MemReadByte(kObjectArea + uint32_t(slot)) && MemReadByte(Rec(slot) + controllerModule) == 11) {
        MemWriteByte(kObjectArea + uint32_t(slot), 0);
        for (uint32_t b = 0; b < 8; b++)
          if ((MemReadByte(Port() + 166 + b) & 0xFF) == uint32_t(slot)) MemWriteByte(Port() + 166 + b, 0);
      }
  }
  // Berth N's place (1 to 4) in the port's axes: the four-berth ports' slot table, in units
  // of 1,024.
  static V64 BerthPlace(int n) {
    auto word = [n](uint32_t i) { return 1024 * int64_t(int16_t(AbsW(zt3_sym::PortSlotsFour.addr + 8 * uint32_t(n - 1) + 2 * i))); };
    return {word(0), word(1), word(2)};
  }
  static V64 Plus(V64 a, V64 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  // A place in the port's axes as module 7 gives it: in eighths of units, turned by the port's
  // matrix (Q15, the doubled products) and back to units.
  static V64 Turned(V64 v) {
    const auto m = GetMatrix(Port());
    int64_t out[3];
    for (int r = 0; r < 3; r++)
      out[r] = Asr(2 * (int64_t(m[3 * r]) * (v.x / 8) + int64_t(m[3 * r + 1]) * (v.y / 8) + int64_t(m[3 * r + 2]) * (v.z / 8)), 13);
    return {out[0], out[1], out[2]};
  }
  // From the first frame in 72: the ship rises straight up, faster each frame with no
  // throttle, its berth held; the player's throttle takes it climbing away (76) and out of the port's
  // area into free flight (0), the berth given back.
  void RiseAndFlyAway() {
    std::vector<int64_t> rises;
    const V64 from = Get64(Ship() + relativePosition);
    int64_t y = from.y;
    for (int i = 0; i < 100; i++) {
      const Trace run = RunUntil(-1, 1);
      ASSERT_EQ(States(run), std::vector<int>{72});
      rises.push_back(Get64(Ship() + relativePosition).y - y);
      y += rises.back();
    }
    for (int64_t r : rises) EXPECT_GT(r, 0) << "up every frame";
    EXPECT_GT(rises.back(), 10 * rises.front()) << "ever faster, lifted";
    EXPECT_EQ(Get64(Ship() + relativePosition).x, from.x) << "straight up";
    EXPECT_EQ(Get64(Ship() + relativePosition).z, from.z);
    ASSERT_EQ(MemReadByte(Port() + kOwnBerthByte) & 0xFF, B(eq::playerSlot)) << "the berth still held";
    SetL(eq::ThrottleSetting, 2909);
    const Trace run = RunUntil(0, 10);
    EXPECT_EQ(States(run), (std::vector<int>{76, 0}));
    EXPECT_EQ(MemReadByte(Port() + kOwnBerthByte) & 0xFF, 0u) << "the berth given back";
  }
};

// The ship in state 12 (cleared by the port) where its hit data says: on the docking part
// of its own berth (berth 4, the highest, which the port gave it) it is set down there at once, with no
// sequence: 92 and, in the same frame, docked (96); in the berth's column of air over the
// docking part it flies on in the port's area; on another berth's docking part it is warned;
// in the open air over the field it is out of the berths (free flight).
TEST_F(GroundPortRuns, TheGroundPortsHitDataDecidesWhereTheShipDocks) {
  struct Case {
    const char* what;
    V64 at;  // from the port, in its axes
    int state;
  } cases[] = {
      {"berth 4's docking part", BerthPlace(4), 96},
      {"berth 4's column", Plus(BerthPlace(4), {0, 2048, 0}), 12},  // 24 units up, under 40
      {"berth 3's docking part", BerthPlace(3), 12},
      {"over the field's middle", {0, 2048, 0}, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    DockedAtTheGroundPort();
    const V64 at = Plus(Get64(Port() + relativePosition), c.at);
    ASSERT_EQ(MemReadByte(Ship() + parentSlot), MemReadByte(Port() + parentSlot));
    ASSERT_EQ(MemReadByte(Ship() + inParentFrame), MemReadByte(Port() + inParentFrame)) << "in the port's axes";
    Put64(Ship() + relativePosition, at);
    MemWriteByte(Ship() + worldPositionStamp, 0);
    SetB(eq::ShipStateByte, 12);
    const Trace run = RunUntil(-1, 20);
    EXPECT_EQ(States(run), std::vector<int>{c.state}) << c.what;
    for (const Seen& s : run.frames) {
      EXPECT_EQ(s.ticks, kTicks) << c.what;
      for (const Model& m : s.models) EXPECT_TRUE(m.model != 290 && m.model != 294 && m.model != 288) << c.what << ": no sequence";
    }
    EXPECT_EQ(B(eq::ShipSecondsCounter) != 0, c.at == BerthPlace(3)) << c.what << ": the warning";
    if (c.state == 96) {
      EXPECT_EQ(Get64(Ship() + relativePosition), at) << "set down where it touched";
      for (uint32_t i = 0; i < 3; i++) EXPECT_EQ(AbsL(Ship() + objectVelocity + 4 * i), 0u) << "at rest";
      EXPECT_EQ(B(eq::ReferenceSlot), 95u);
      EXPECT_EQ(B(eq::DockingBay), 3u);
      EXPECT_EQ(MemReadByte(Port() + kOwnBerthByte) & 0xFF, B(eq::playerSlot)) << "its berth";
      EXPECT_EQ(MemReadByte(Ship() + aiState) & 0xFF, 132u) << "held by the module";
    }
    TearDown();
  }
}

// The departure a set-down port gives: the launch key (F7) in the docked state lifts the
// ship off its berth at once (72), with no sequence, and it rises up the berth's column.
TEST_F(GroundPortRuns, TheLaunchKeyLiftsTheShipOffItsBerth) {
  DockedAtTheGroundPort();
  const V64 at = Get64(Ship() + relativePosition);
  ASSERT_EQ(at, Plus(Get64(Port() + relativePosition), Turned(BerthPlace(4))));
  keyEvents = {0x41, 0xC1};  // F7 pressed and let go
  const Trace run = RunUntil(-1, 1);
  EXPECT_EQ(States(run), std::vector<int>{72});
  EXPECT_EQ(Get64(Ship() + relativePosition), at) << "still on the berth in the frame of the key";
  RiseAndFlyAway();
}

// A launch from the ground port as from a pad (objectFlags bit 5 added, as module 12 grants
// one): the launch sequence 52 to 68, then on the pad (112), which for a surface port is its
// place on the ground: the collision test sets the ship on the planet's surface there. Once
// the doors open it rises (72) and flies away.
TEST_F(GroundPortRuns, APadLaunchFromTheGroundPortRisesAndFliesAway) {
  DockedAtTheGroundPort();
  const uint32_t hull = AbsW(Ship() + hullStrength);
  GrantLaunch(true);
  Trace run = RunUntil(112, 2000);
  EXPECT_EQ(States(run), (std::vector<int>{52, 56, 60, 64, 68, 112}));
  for (const Seen& s : run.frames) EXPECT_EQ(s.ticks, kTicks);
  const V64 port = Get64(Port() + relativePosition);
  const V64 ship = Get64(Ship() + relativePosition);
  EXPECT_EQ(ship.x, port.x);
  EXPECT_EQ(ship.z, port.z);
  EXPECT_NEAR(double(ship.y - port.y), double(AbsL(Ship() + radiusB)), 2) << "its radius over the ground";
  // Set down on the ground, not into it; at the port's own place it touches the port's
  // buildings, and a port is a body of module 1, off which a ship rebounds with the 10 points
  // a rebound deals at rest.
  EXPECT_EQ(AbsW(Ship() + hullStrength), hull - 10) << "set down, rebounding off the port";
  EXPECT_NE(B(eq::ShipStateByte), 88u);
  // Held while the doors are shut (the port opens them itself); then rising, faster each
  // frame, with no throttle.
  run = RunUntil(-1, 10);
  EXPECT_EQ(States(run), std::vector<int>{112});
  run = RunUntil(72, 200);
  ASSERT_EQ(States(run).back(), 72) << "within seconds";
  EXPECT_EQ(AbsW(Port() + 116) >> 8, 0u) << "in the frame the doors opened";
  RiseAndFlyAway();
}

// A fatal hit on the docked ship, which carries no capsule: the loss (88) for its five
// seconds of game time, the closing sequence, the title.
TEST_F(GameLoopRuns, AFatalHitWithoutACapsuleEndsAtTheTitle) {
  Docked();
  ASSERT_EQ(AbsL(Ship() + stateBits) & (1u << 11), 0u) << "no capsule";
  Regs[9] = Ship();
  Regs[0] = 0xFFFF;
  Regs[7] = 0;
  Service(eq::svcApplyObjectHit);
  ASSERT_EQ(B(eq::ShipStateByte), 88u);
  EXPECT_EQ(MemReadWord(Ship() + modelNumber) & 0xFFFF, 188u) << "the camera on the wreck";
  const Trace run = RunUntil(-1, 400);
  EXPECT_EQ(stop, Stop::Title);
  EXPECT_EQ(States(run), std::vector<int>{88});
  // 248,550 ticks: the frame whose ticks are more than the rest ends it.
  EXPECT_EQ(FramesOf(run, 88), int(248550 / kTicks));
  EXPECT_EQ(timedSequences, 1);
  EXPECT_EQ(timedSequenceKind, 1u);
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

// The game the title's key '2' starts: kind 1, the Wren docked at the ground port on the
// rocky planet.
class GroundStartRun : public GameLoopRuns {
 protected:
  void SetUp() override {
    startKey = 0x03;
    GameLoopRuns::SetUp();
    startKey = 0x02;
  }
};

// The outside camera over the ground port: the port stands on the planet's surface, the
// camera a few thousand units above it, so the planet is drawn whole (not hidden, not its far
// disc) with its centre straight below the view, and its surface fills the ground (the
// picture ship_outside_ground.bmp shows it).
TEST_F(GroundStartRun, TheOutsideCameraSeesThePlanetAsGroundBelowIt) {
  SetB(eq::ViewDirection, 4);
  const Seen s = Frame();
  ASSERT_EQ(s.state, 96);
  ASSERT_EQ(B(eq::ReferenceSlot), 95u);
  const uint32_t base = L(mainObjectAreaBase);
  auto slot = [&](uint32_t n) { return base + 116 + 286 * n; };
  const uint32_t planet = slot(96), port = slot(95);
  ASSERT_EQ(AbsW(planet + modelNumber), 130u);
  const uint32_t table = L(modelTableBase);
  const uint32_t header = table + AbsW(table + 130);
  // The surface's radius: radiusA x 2^(scale - 8) units.
  const int64_t radius = int64_t(AbsW(header + 22)) << (AbsW(header + 10) - 8);
  EXPECT_EQ(radius, 12058624);
  const V64 at = Get64(port + relativePosition);
  EXPECT_EQ(MemReadByte(port + parentSlot), 96u);
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, radius) << "the port on the surface";
  EXPECT_EQ(at.z, 0);
  ASSERT_EQ(MemReadByte(Ship() + parentSlot), 96u);
  const V64 ship = Get64(Ship() + relativePosition);
  const double height = std::sqrt(double(ship.x) * double(ship.x) + double(ship.y) * double(ship.y) + double(ship.z) * double(ship.z)) - double(radius);
  EXPECT_GT(height, 0) << "the ship above the ground";
  EXPECT_LT(height, 10000) << "the ship in the port, just above the ground";
  const int sizeClass = int8_t(MemReadByte(planet + drawSizeClass));
  EXPECT_LT(sizeClass, int16_t(AbsW(header + 20))) << "the planet drawn whole, not as its far disc";
  EXPECT_LT(sizeClass, int16_t(AbsW(header + 16))) << "the planet in range";
  const int x = int16_t(AbsW(planet + screenPosition)), y = int16_t(AbsW(planet + screenPosition + 2));
  EXPECT_TRUE(x >= 0 && x < 320) << x << ": the centre below the camera, not off to a side";
  EXPECT_GE(y, 168) << y << ": the centre below the view, the ground under the horizon";
}

}  // namespace
}  // namespace kt
