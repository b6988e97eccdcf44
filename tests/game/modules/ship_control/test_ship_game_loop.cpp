// The game loop run headless, frame by frame, from the game the title's key '1' starts: the
// start-up, the title, the module passes, then one game-loop frame at a time (the frame's
// clock, the object pass, the modules' hooks, the draw tree) until its flip. One vertical
// blank comes before each game frame (through the kernel's own wait and handler), so each
// takes a blank's 994 ticks; the title and the closing sequence get theirs in their frame
// waits. Between frames the test sets only what a player's deeds or another module would
// set; everything else is the program's own, with the least forms of the modules not
// written yet (docs/kernel.md) in their places.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "objects_fixture.h"

namespace kt {
namespace {

namespace eq = zt3_sym::equ;

// What one frame showed: the state and its timer after it, the ticks it took, and the
// models the outside view drew (the record copy's model, depth and parameter).
struct Model {
  uint32_t model, depth, param;
};
struct Seen {
  int state;
  int32_t timer;
  uint32_t ticks;
  std::vector<Model> models;
};

enum class Stop { Game, Title };

std::deque<uint8_t> keyEvents;
uint8_t startKey = 0x02;  // the title's key: '1' a game of kind 0, '2' (0x03) one of kind 1
int titleFlips;
bool inGame;
Stop stop;
std::vector<Model> models;
int timedSequences;
uint32_t timedSequenceKind;

// Ends the harness call where a loop's own frame ends: at its flip (a drawn frame) or at its
// frame wait (a page frame).
bool EndOfLoopFrame() {
  const uint32_t ret = AbsL(Regs[15]);
  if (ret >= zt3_sym::GameLoop.addr && ret < zt3_sym::HaltForever.addr) {
    stop = Stop::Game;
    wrlong(Regs[15], HARNESS_SENTINEL);
    return true;
  }
  if (ret >= zt3_sym::TitleLoop.addr && ret < zt3_sym::GameLoop.addr) {
    titleFlips++;
    if (inGame) {
      stop = Stop::Title;
      wrlong(Regs[15], HARNESS_SENTINEL);
      return true;
    }
    if (titleFlips == 3) keyEvents = {startKey, uint8_t(startKey | 0x80)};  // pressed and let go
  }
  return false;
}

void OnFlip() { EndOfLoopFrame(); }
void OnIdle() {
  if (AbsW(kFrameCountdown) != 0 && exceptions_pending.load() == 0) FlagException(0);  // a wait's blank
  EndOfLoopFrame();
}
void OnKeyboardEvent() {
  Regs[0] = 0;
  if (!keyEvents.empty()) {
    Regs[0] = keyEvents.front();
    keyEvents.pop_front();
  }
}

// Sees the service calls on their way: the outside view's models and the timed sequence.
uint32_t Watch(uint32_t target) {
  const uint32_t table = zt3_sym::ServiceJumpTable.addr;
  if (target == table + uint32_t(eq::svcRenderModelAtViewPosition)) {
    const uint32_t r = Regs[14];
    models.push_back({AbsW(r + modelNumber), AbsL(r + worldPositionCache + 8), AbsW(r + modelParamWords + 2)});
  } else if (target == table + uint32_t(eq::svcRunTimedSequence)) {
    timedSequences++;
    timedSequenceKind = Regs[0] & 0xFFFF;
  }
  return target;
}

class GameLoopRun : public Kernel {
 protected:
  void SetUp() override {
    Kernel::SetUp();
    hcalls[20] = OnKeyboardEvent;
    hcalls[23] = OnFlip;
    hcalls[31] = OnIdle;
    harness_dispatch_hook = Watch;
    keyEvents.clear();
    titleFlips = 0;
    inGame = false;
    timedSequences = 0;
    // Start-up, the title and its key, the new game's passes, the first game frame.
    Harness_RunFromEntry();
    ASSERT_EQ(stop, Stop::Game) << "the title started no game";
    inGame = true;
  }
  void TearDown() override { harness_dispatch_hook = nullptr; }

  // One more frame of the game loop, entered where its last frame went round.
  Seen Frame() {
    models.clear();
    Regs[14] = G;
    Regs[13] = zt3_sym::ServiceJumpTable.addr;
    Regs[15] = L(savedStackLevel);
    Harness_Call(zt3_sym::WaitNextVerticalBlank.addr);  // the frame's vertical blank
    Regs[15] = L(savedStackLevel);
    Harness_Call(zt3_sym::GameLoop.addr);
    return {int(B(eq::ShipStateByte)), int32_t(L(eq::StateTimer)), L(frameGameTicks), models};
  }
  // A service of the kernel called between two frames, as another part of the game would.
  void Service(int32_t entry) {
    Regs[14] = G;
    Regs[13] = zt3_sym::ServiceJumpTable.addr;
    Regs[15] = L(savedStackLevel);
    Regs[12] = L(mainObjectAreaBase);
    Harness_Call(zt3_sym::ServiceJumpTable.addr + uint32_t(entry));
  }
  static uint32_t Ship() { return L(eq::playerObject); }
  static uint32_t Port() { return L(eq::ReferenceObject); }
};

// The states a run went through, each with the frames it was seen after, and the frames
// themselves.
struct Trace {
  std::vector<std::pair<int, int>> states;  // state, frames
  std::vector<Seen> frames;
};

constexpr uint32_t kTicks = 994;  // a vertical blank's game ticks
// Frames a timed state is seen after, from its timer T: it loses 994 ticks a frame and
// changes in the frame that leaves it negative. A state entered in the ship's update (slot
// 5) and counted in the tick (slot 3) is counted in the frame that entered it; the others
// wait for the next frame.
int TimedFrames(uint32_t timer, bool countedOnEntry) { return int(timer / kTicks) + (countedOnEntry ? 0 : 1); }

class GameLoopRuns : public GameLoopRun {
 protected:
  // Frames until `until` is seen (or `limit` frames), the states in order.
  Trace RunUntil(int until, int limit) {
    Trace run;
    for (int i = 0; i < limit; i++) {
      const Seen s = Frame();
      run.frames.push_back(s);
      if (stop != Stop::Game) break;
      if (run.states.empty() || run.states.back().first != s.state)
        run.states.push_back({s.state, 1});
      else
        run.states.back().second++;
      if (s.state == until) break;
    }
    return run;
  }
  static std::vector<int> States(const Trace& r) {
    std::vector<int> out;
    for (const auto& [state, n] : r.states) out.push_back(state);
    return out;
  }
  static int FramesOf(const Trace& r, int state) {
    for (const auto& [s, n] : r.states)
      if (s == state) return n;
    return 0;
  }
  // The models the outside view drew in the frames that ended in `state`, but its first (the
  // frame that switched to it drew the state before).
  static std::vector<std::vector<uint32_t>> ModelsOf(const Trace& r, int state) {
    std::vector<std::vector<uint32_t>> out;
    for (size_t i = 1; i < r.frames.size(); i++)
      if (const Seen& s = r.frames[i]; s.state == state && r.frames[i - 1].state == state) {
        std::vector<uint32_t> m;
        for (const Model& d : s.models) m.push_back(d.model);
        out.push_back(m);
      }
    return out;
  }
  // The depths (view z) of the first model those frames drew.
  static std::vector<int32_t> DepthsOf(const Trace& r, int state) {
    std::vector<int32_t> out;
    for (size_t i = 1; i < r.frames.size(); i++)
      if (const Seen& s = r.frames[i]; s.state == state && r.frames[i - 1].state == state && !s.models.empty())
        out.push_back(int32_t(s.models[0].depth));
    return out;
  }
  // Each depth less than the one before (`falling`) or more.
  static bool Steps(const std::vector<int32_t>& d, bool falling) {
    for (size_t i = 1; i < d.size(); i++)
      if (falling ? d[i] >= d[i - 1] : d[i] <= d[i - 1]) return false;
    return d.size() > 1;
  }
  // Departure as module 12 grants it to the docked ship: state 52 with 95,536 ticks, the
  // resting flag 1, a berth to release, the port's status 79; `pad` makes the port a pad
  // port (objectFlags bit 5).
  void GrantLaunch(bool pad) {
    if (pad) MemWriteByte(Port() + objectFlags, MemReadByte(Port() + objectFlags) | 0x20);
    SetB(eq::ShipStateByte, 52);
    SetL(eq::StateTimer, 95536);
    SetB(eq::RestingEntryFlag, 1);
    SetB(eq::NoBerthToRelease, 0);
    Regs[8] = Port();
    Regs[0] = 79;
    Service(eq::svcSetObjectSlotStatus);
  }
  // The docked start as the title's game gives it: docked (96) at the station, the port the
  // ship refers to.
  void Docked() {
    const Seen s = Frame();
    ASSERT_EQ(s.state, 96);
    ASSERT_EQ(B(eq::ReferenceSlot), 110u);
    ASSERT_EQ(s.ticks, kTicks);
  }
};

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
  void DockedAtTheGroundPort() {
    const Seen s = Frame();
    ASSERT_EQ(s.state, 96);
    ASSERT_EQ(B(eq::ReferenceSlot), 95u);
    ASSERT_EQ(s.ticks, kTicks);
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
