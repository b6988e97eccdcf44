// The outside views of the docking and launch sequences: the record copy each frame draws,
// the two timelines state by state, the ends of both sequences and the waits after a launch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "views_fixture.h"

namespace ship {
namespace {

constexpr uint32_t kTicks = 1000;
constexpr int kPortSlot = 110;
const char kPortName[] = "Kestrel Ring";

class Views : public ShipTest {
 protected:
  uint32_t ship = 0, port = 0;
  void SetUp() override {
    ShipTest::SetUp();
    ship = MakeShip();
    for (int n : {7, 10, 12, 15, 16, 17}) Probe(n, 7);
    RecordViews(*this);
    port = Object(kPortSlot, 0x4D, eq::mdlOrbitalStation);
    for (int i = 0; kPortName[i]; i++) MemWriteByte(port + 246 + uint32_t(i), kPortName[i]);
    MemWriteLong(port + 118, 0x12345678);
    SetL(eq::ReferenceObject, port);
    SetB(eq::ReferenceSlot, kPortSlot);
    SetB(eq::DockingBay, 2);
    SetL(frameGameTicks, kTicks);
    View(true);
  }
  void TearDown() override {
    alsoOnRequest = nullptr;
    ShipTest::TearDown();
  }
  static void View(bool held) { SetB(ModuleTable + 24 + 6, held ? 0xFF : 0x7F); }
  void Frame(int state, uint32_t timer) {
    SetB(eq::ShipStateByte, uint32_t(state));
    SetL(eq::StateTimer, timer);
    drawn.clear();
    requests.clear();
    Run(zt3_sym::ShipControlTick);
  }
};

struct Model {
  uint32_t model, depth, angle, param;
};

// What the sequences draw in state s with r ticks left, from the timelines: the models with
// their depth, turn and parameter.
std::vector<Model> Expected(int s, uint32_t r) {
  const uint32_t half = r >> 1, quarter = r >> 2, twice = 2 * r, shut = 0xFFFF;
  const uint32_t opening = ~half & 0xFFFF;
  switch (s) {
    case 24: return {{290, 0x30000, 0x8000, half & 0xFFFF}};
    case 28: return {{290, twice, 0x8000, 0}};
    case 32: return {{290, 0, quarter, quarter & 0xFFFF}};
    case 36: return {{290, 0, 0, opening}};
    case 40: return {{294, 0, 0, shut}};
    case 44: return {{294, 0, 0, half & 0xFFFF}, {288, 190048, 0, 0}};
    case 48: return {{288, twice, 0, twice & 0xFFFF}};
    case 52: return {{288, 190048 - twice, 0, twice & 0xFFFF}};
    case 56: return {{294, 0, 0, opening}, {288, 190048, 0, 0}};
    case 60: return {{294, 0, 0, shut}};
    case 64: return {{290, 0, 0, half & 0xFFFF}};
  }
  return {};
}

// Each timed state's first frame, a middle frame and the frame of the switch (r = 0): the
// models drawn, the next state and its timer.
TEST_F(Views, TheTwoTimelinesStateByState) {
  struct Step {
    int state;
    uint32_t timer;  // the timer the state starts with
    int next;
    uint32_t nextTimer;
  } steps[] = {{24, 0x1FFFF, 28, 0x18000}, {28, 0x18000, 32, 0x1FFFF}, {32, 0x1FFFF, 36, 0x1FFFF},
               {36, 0x1FFFF, 40, 0x1FFFF}, {40, 0x1FFFF, 44, 0x1FFFF}, {44, 0x1FFFF, 48, 95536},
               {48, 95536, 80, 0x1FFFF},   {52, 95536, 56, 0x1FFFF},   {56, 0x1FFFF, 60, 0x1FFFF},
               {60, 0x1FFFF, 64, 0x1FFFF}, {64, 0x1FFFF, 68, 0x18000}};
  for (const Step& st : steps) {
    for (uint32_t before : {st.timer, st.timer / 2, 999u}) {
      const bool switches = before < kTicks;
      const uint32_t r = switches ? 0 : before - kTicks;
      Frame(st.state, before);
      const std::string at = "state " + std::to_string(st.state) + " timer " + std::to_string(before);
      EXPECT_EQ(B(eq::ShipStateByte), uint32_t(switches ? st.next : st.state)) << at;
      EXPECT_EQ(L(eq::StateTimer), switches ? st.nextTimer : r) << at;
      const auto want = Expected(st.state, r);
      ASSERT_EQ(drawn.size(), want.size()) << at;
      for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(drawn[i].model, want[i].model) << at;
        EXPECT_EQ(drawn[i].depth, want[i].depth) << at;
        EXPECT_TRUE(TurnedBy(drawn[i].m, want[i].angle)) << at << " angle " << want[i].angle;
        EXPECT_EQ(drawn[i].param, want[i].param) << at;
        EXPECT_EQ(drawn[i].x | drawn[i].y, 0u) << at;
        EXPECT_EQ(drawn[i].name, want[i].model == 290 ? std::string(kPortName) : std::string("3")) << at;
      }
    }
  }
}

// Where one state leaves its model the next takes it up.
TEST_F(Views, TheStatesJoin) {
  SetL(frameGameTicks, 1);
  Frame(24, 1);  // the last frame of 24
  const Drawn end24 = drawn.at(0);
  Frame(28, 0x18000);
  EXPECT_EQ(end24.depth, 0x30000u);
  EXPECT_EQ(drawn.at(0).depth, 2 * (0x18000u - 1));
  EXPECT_TRUE(TurnedBy(drawn.at(0).m, 0x8000));
  Frame(32, 0x1FFFF);
  EXPECT_TRUE(TurnedBy(drawn.at(0).m, 0x7FFF)) << "32 starts where 28 ended, a tick short";
  Frame(44, 0);
  EXPECT_EQ(drawn.at(1).depth, 190048u);
  Frame(48, 95536);
  EXPECT_EQ(drawn.at(0).depth, 2 * (95536u - 1)) << "within 1,024 of 190,048";
  Frame(52, 95536);
  EXPECT_EQ(int32_t(drawn.at(0).depth), 190048 - 2 * (95536 - 1));
}

// The copy: cleared but for its fields, the port's seed and pad flag, the bay digit.
TEST_F(Views, TheRecordCopy) {
  for (uint32_t a = 0xF0000 - 400; a < 0xF0000; a++) MemWriteByte(a, 0xA5);
  for (int pad : {0, 1}) {
    MemWriteByte(port + 280, pad ? 0x20 : 0);
    for (int bay : {0, 8}) {
      SetB(eq::DockingBay, uint32_t(bay));
      Regs[A7] = 0xF0000;
      Frame(40, 0x1FFFF);
      ASSERT_EQ(drawn.size(), 1u);
      EXPECT_EQ(drawn[0].seed, 0x12345678u);
      EXPECT_EQ(drawn[0].flag123, pad ? 0u : 0xFFu);
      EXPECT_EQ(drawn[0].name, std::string(1, char('1' + bay)));
      EXPECT_TRUE(drawn[0].restCleared) << "the bytes no field sets are 0, whatever the stack held";
      EXPECT_EQ(B(eq::viewFlags) & 1, 0u) << "no view fill this frame";
    }
  }
}

// The target markers' colour is reserved only with a target.
TEST_F(Views, TheMarkersColourWithATarget) {
  Stub(43);
  alsoOnRequest = [](Request& c) {
    if (c.kind == Request::Service && c.number == 43) Regs[D0] = 0x1234;
  };
  SetW(eq::BracketColour, 7);
  SetB(eq::TargetSlot, 0);
  Frame(40, 0x1FFFF);
  EXPECT_TRUE(OfService(43).empty());
  EXPECT_EQ(W(eq::BracketColour), 7u);
  SetB(eq::TargetSlot, 5);
  Frame(40, 0x1FFFF);
  ASSERT_EQ(OfService(43).size(), 1u);
  EXPECT_EQ(OfService(43)[0].d[0] & 0xFFFF, 658u);
  EXPECT_EQ(W(eq::BracketColour), 0x1234u);
}

// Out of view the states still advance and nothing is drawn (the fill bit left alone).
TEST_F(Views, WithoutTheViewNothingIsDrawn) {
  View(false);
  SetB(eq::viewFlags, 1);
  for (int s = 24; s <= 64; s += 4) {
    Frame(s, 999);
    EXPECT_EQ(B(eq::ShipStateByte), uint32_t(s == 48 ? 80 : s + 4)) << s;
    EXPECT_TRUE(drawn.empty()) << s;
  }
  Frame(68, 0);
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(B(eq::viewFlags) & 1, 1u);
}

// State 68 draws the port falling behind until 65,536 ticks past zero.
TEST_F(Views, CompleteLaunchDrawsPastZero) {
  struct Case {
    uint32_t timer;
    int32_t depth;
  } cases[] = {{50000, 2 * 49000 - 0x30000}, {1000, -0x30000}, {0, -0x30000}, {uint32_t(-64535), -0x30000}};
  for (const Case& c : cases) {
    Frame(68, c.timer);
    EXPECT_EQ(B(eq::ShipStateByte), 68u) << c.timer;
    EXPECT_EQ(L(eq::StateTimer), c.timer - kTicks);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].model, 290u);
    EXPECT_EQ(int32_t(drawn[0].depth), c.depth) << c.timer;
    EXPECT_EQ(drawn[0].param, 0u);
    EXPECT_TRUE(TurnedBy(drawn[0].m, 0));
    EXPECT_TRUE(Sounds().empty());
  }
}

class PortLaunch : public Views {
 protected:
  void SetUp() override {
    Views::SetUp();
    for (int k : {89, 127, 132}) Stub(k);
    alsoOnRequest = [](Request& c) {
      if (c.kind == Request::Service && c.number == 89) {
        Regs[D0] = 0x0011;
        Regs[D1] = 0xFF22;
      }
    };
    SetL(eq::gameClock, 0x01020304);
    SetL(eq::gameClockDay, 77);
    MemWriteLong(ship + 98, 5000);
    MemWriteByte(ship + 211, 9);
    MemWriteByte(ship + 19, 5);
    SetL(eq::ThrottleSetting, 777);
    MemWriteWord(port + 116, 0);
    for (int i = 0; i < 6; i++) MemWriteLong(port + 44 + 4 * uint32_t(i), 0x1000 * uint32_t(i + 1));
    PutMatrix(port, {0, 32767, 0, -32767, 0, 0, 0, 0, 32767});
    MemWriteByte(port + 69, 0xFF);  // the port in its parent's axes
  }
  void Launched() {
    Frame(68, uint32_t(-64536));  // 65,536 ticks past zero after this frame
  }
  void Common() {
    EXPECT_EQ(RecB(ship, 211), 0u);
    EXPECT_EQ(RecB(ship, 69), 0xFFu);
    EXPECT_EQ(RecL(ship, 98) | RecL(ship, 102) | RecL(ship, 106), 0u) << "at rest";
    ASSERT_EQ(Sounds().size(), 2u);
    EXPECT_EQ(Sounds()[0].d[0] & 0xFFFF, 0u);
    EXPECT_EQ(Sounds()[0].d[1] & 0xFFFF, 1u);
    EXPECT_EQ(Sounds()[1].d[0] & 0xFFFF, 5u);
    EXPECT_EQ(Sounds()[1].d[1] & 0xFFFF, 2u);
    EXPECT_EQ(W(eq::PointerMotionBase), 0x11u);
    EXPECT_EQ(W(eq::PointerMotionBase + 2), 0xFF22u);
    EXPECT_EQ(RecB(port, 159), 0xFFu);
    EXPECT_EQ(RecW(port, 116), 0xFFFFu);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(int32_t(drawn[0].depth), -0x30000);
    ASSERT_EQ(OfService(132).size(), 1u);
    EXPECT_EQ(OfService(132)[0].a[0], ship);
    EXPECT_EQ(OfService(132)[0].a[4], kObjectArea);
    EXPECT_EQ(B(eq::viewFlags) & 1, 1u) << "the view fill back on";
  }
};

TEST_F(PortLaunch, OutOfABay) {
  MemWriteByte(ship + 68, kPortSlot);  // the port is the ship's parent
  Launched();
  EXPECT_EQ(B(eq::ShipStateByte), 108u);
  EXPECT_EQ(RecL(ship, 126), 0x01020304u);
  EXPECT_EQ(RecL(ship, 130), 77u);
  const uint32_t want[6] = {0, 0, 0x10000, 0, 0, 0};
  for (int i = 0; i < 6; i++) EXPECT_EQ(RecL(ship, 44 + 4 * i), want[i]) << i;
  EXPECT_EQ(RecB(ship, 19), 0u);
  EXPECT_EQ(GetMatrix(ship), (std::array<int16_t, 9>{0x7F00, 0, 0, 0, 0x7F00, 0, 0, 0, 0x7F00}));
  EXPECT_EQ(L(eq::ThrottleSetting), 2909u);
  EXPECT_TRUE(OfService(127).empty());
  Common();
}

// A ship beside the port (both of one parent, as at the start place) is put as far before the
// bay in the axes the port is held in, the carry taken into the high long; not at the
// parent's centre.
TEST_F(PortLaunch, OutOfABayBesideThePort) {
  MemWriteLong(port + 52, int(0xFFFF8000u));
  Launched();
  EXPECT_EQ(B(eq::ShipStateByte), 108u);
  const uint32_t want[6] = {0x1000, 0x2000, 0x8000, 0x4000, 0x5000, 0x6001};
  for (int i = 0; i < 6; i++) EXPECT_EQ(RecL(ship, 44 + 4 * i), want[i]) << i;
  EXPECT_EQ(RecB(ship, 19), 0u);
  EXPECT_EQ(GetMatrix(ship), (std::array<int16_t, 9>{0x7F00, 0, 0, 0, 0x7F00, 0, 0, 0, 0x7F00}));
  Common();
  MemWriteByte(port + 69, 0);
  Launched();
  EXPECT_EQ(RecB(ship, 69), 0u) << "out of the parent's axes with the port";
}

TEST_F(PortLaunch, OffAPad) {
  MemWriteByte(port + 280, 0x20);
  Launched();
  EXPECT_EQ(B(eq::ShipStateByte), 112u);
  for (int i = 0; i < 6; i++) EXPECT_EQ(RecL(ship, 44 + 4 * i), 0x1000u * uint32_t(i + 1)) << i;
  EXPECT_EQ(GetMatrix(ship), (std::array<int16_t, 9>{0, 32767, 0, -32767, 0, 0, 0, 0, 32767}));
  ASSERT_EQ(OfService(127).size(), 1u);
  EXPECT_EQ(OfService(127)[0].a[0], ship);
  EXPECT_EQ(L(eq::ThrottleSetting), 0u) << "stopped";
  Common();
}

// 80 runs one frame: docked (84), out of the collisions, the berth drawn at the camera.
TEST_F(Views, CompleteDockingInOneFrame) {
  Stub(88);
  SetModule(5, ProbeHeader(2), Flags(0, 0x02, 0, 0));  // hears the messages
  SetB(eq::TargetSlot, 9);
  MemWriteByte(ship + 211, 0);
  Frame(80, 5);
  EXPECT_EQ(B(eq::ShipStateByte), 84u);
  EXPECT_EQ(B(eq::TargetSlot), 0u);
  EXPECT_EQ(RecB(ship, 211), 132u);
  ASSERT_EQ(OfService(88).size(), 1u);
  EXPECT_EQ(OfService(88)[0].d[0] & 0xFF, 0x4Bu);
  EXPECT_EQ(OfService(88)[0].a[0], ship);
  ASSERT_EQ(Made(Request::Module, -1, 2).size() + Made(Request::Module, 5, 2).size(), 1u) << "message 5 heard";
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].model, 288u);
  EXPECT_EQ(drawn[0].depth, 0u);
  EXPECT_EQ(drawn[0].param, 0u);
  EXPECT_TRUE(TurnedBy(drawn[0].m, 0));
}

// 108 and 112 hold until the high byte of the port's +116 is 0.
TEST_F(Views, TheWaitsForThePortsDoors) {
  View(false);
  struct Case {
    int state;
    uint32_t word;
    int want;
  } cases[] = {{108, 0xFFFF, 108}, {108, 0x0100, 108}, {108, 0x00FF, 76}, {112, 0xFFFF, 112}, {112, 0, 72}};
  for (const Case& c : cases) {
    MemWriteWord(port + 116, c.word);
    Frame(c.state, 0);
    EXPECT_EQ(B(eq::ShipStateByte), uint32_t(c.want)) << c.state << " " << c.word;
    EXPECT_TRUE(drawn.empty());
  }
}

}  // namespace
}  // namespace ship
