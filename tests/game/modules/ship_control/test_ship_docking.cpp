// At a port: the port's warning call by call, the berth parts of the docking contact, the
// start of docking, the timed approach, leaving the berth and the states' sounds.
#include <gtest/gtest.h>

#include <string>

#include "ship_fixture.h"

namespace ship {
namespace {

constexpr int kCollisionMarked = 131, kCollision = 132;

class Docking : public ShipTest {
 protected:
  uint32_t ship = 0, port = 0;
  void SetUp() override {
    ShipTest::SetUp();
    Object(111, 0x1D, eq::mdlGasGiant);
    port = Object(110, 0x4D, eq::mdlOrbitalStation);
    MemWriteByte(port + parentSlot, 111);
    MemWriteLong(port + NameSeedOffset, 0x5EED5EED);
    ship = MakeShip();
    MemWriteByte(ship + parentSlot, 111);
    for (int n : {7, 12, 15}) Probe(n, 7);
    SetW(ModuleTable + 24 + 6, 0xFFFF);
    Stub(kCollision);
  }
  static constexpr int NameSeedOffset = 118;
  void Seconds() { Run(zt3_sym::ShipControlSeconds); }
  void Contact(uint32_t flags, uint32_t part, int state88 = 0) {
    Stub(kCollisionMarked);
    onRequest = [=](Request& r) {
      if (r.Is(Request::Service, kCollisionMarked)) {
        Regs[D0] = flags;
        Regs[D2] = 1000;
        Regs[A1] = port;
        Regs[D3] = part;
        SetNZ(flags, 1);
        if (state88) SetB(eq::ShipStateByte, 88);
      }
    };
  }
  void Step(const zt3_sym::Sym& s) {
    Regs[A0] = ship;
    Run(s);
  }
};

// The warning: its message at once (the counter 5), the last warning five calls later (the
// counter -2), the offence six calls after that; then the counter runs on and wraps.
TEST_F(Docking, ThePortWarningCallByCall) {
  Regs[A1] = port;
  Run(zt3_sym::StartPortWarning);
  ASSERT_EQ(OfModule(12).size(), 1u);
  EXPECT_EQ(OfModule(12)[0].d[0] & 0xFFFF, 0x98A7u);
  EXPECT_EQ(OfModule(12)[0].d[7] & 0xFFFF, 24u);
  EXPECT_EQ(OfModule(12)[0].d[3], 0x5EED5EEDu);
  EXPECT_EQ(OfModule(12)[0].a[0], port);
  EXPECT_EQ(L(eq::ReferenceObject), port);
  EXPECT_EQ(B(eq::ReferenceSlot), 110u);
  EXPECT_EQ(int8_t(B(eq::ShipSecondsCounter)), 5);
  const int8_t want[] = {4, 3, 2, 1, -2, -3, -4, -5, -6, -7, -8, -9};
  for (int call = 0; call < 12; call++) {
    requests.clear();
    Seconds();
    const int8_t c = int8_t(B(eq::ShipSecondsCounter));
    EXPECT_EQ(c, want[call]) << "call " << call + 1;
    EXPECT_EQ(OfModule(12).size(), c == -2 ? 1u : 0u) << "call " << call + 1;
    if (c == -2) EXPECT_EQ(OfModule(12)[0].d[0] & 0xFFFF, 0x98A8u);
    const auto offence = OfModule(15);
    EXPECT_EQ(offence.size(), c == -8 ? 1u : 0u) << "call " << call + 1;
    if (c == -8) {
      EXPECT_EQ(offence[0].d[0], 0u);
      EXPECT_EQ(offence[0].a[1], port);
    }
  }
  // Left alone it wraps from -128 to 127 and warns again 248 calls after the offence, and
  // reports again 254 calls after it.
  int messages = 0, offences = 0, lastMessage = 0, lastOffence = 0;
  for (int call = 13; call <= 12 + 260; call++) {
    requests.clear();
    Seconds();
    if (!OfModule(12).empty()) messages++, lastMessage = call;
    if (!OfModule(15).empty()) offences++, lastOffence = call;
  }
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(lastMessage, 11 + 248);
  EXPECT_EQ(offences, 1);
  EXPECT_EQ(lastOffence, 11 + 254);
}

TEST_F(Docking, AWarningThatRunsIsNotStartedAgainAndTheAutopilotPausesIt) {
  const uint32_t other = Object(95, 0x4D, eq::mdlGroundPort);
  for (int running : {3, -5}) {
    SetB(eq::ShipSecondsCounter, uint32_t(running));
    SetL(eq::ReferenceObject, port);
    requests.clear();
    Regs[A1] = other;
    Run(zt3_sym::StartPortWarning);
    EXPECT_EQ(int8_t(B(eq::ShipSecondsCounter)), running);
    EXPECT_EQ(L(eq::ReferenceObject), port);
    EXPECT_TRUE(OfModule(12).empty());
  }
  SetB(eq::ShipSecondsCounter, 3);
  SetB(eq::ShipStateByte, 4);
  Seconds();
  EXPECT_EQ(B(eq::ShipSecondsCounter), 3u);
  SetB(eq::ShipStateByte, 0);
  Seconds();
  EXPECT_EQ(B(eq::ShipSecondsCounter), 2u);
  SetB(eq::ShipSecondsCounter, 0);
  Seconds();
  EXPECT_EQ(B(eq::ShipSecondsCounter), 0u) << "idle";
}

// The berth parts (DockingBay 0): part 1 is the ship's berth, parts 2 to 8 other ships'
// (the warning, never docking), parts 0 and 9 to 31 no berth (like the ship's own). The roll
// follows the port touched unless docking begins.
TEST_F(Docking, TheDockingContactByBerthPart) {
  SetB(eq::DockingBay, 0);
  struct Case {
    uint32_t part, flags;
    bool warned, docks;
  } cases[] = {
      {1, 0x20, false, false}, {1, 0x60, false, true},  {2, 0x20, true, false}, {2, 0x60, true, false},
      {8, 0x60, true, false},  {0, 0x20, false, false}, {0, 0x60, false, true}, {9, 0x60, false, true},
      {31, 0x20, false, false},
  };
  for (const Case& c : cases) {
    SetB(eq::ShipStateByte, 12);
    SetB(eq::ShipSecondsCounter, 3);  // a warning that runs, cleared on the ship's berth
    Stub(135);
    Contact(c.flags, c.part);
    MemWriteWord(ship + 230, 0x1234);
    MemWriteWord(ship + 136, 0);
    MemWriteByte(port + objectFlags, 0x10);
    requests.clear();
    Step(zt3_sym::DockingContactStep);
    const std::string what = "part " + std::to_string(c.part) + (c.flags & 0x40 ? " with the docking part" : "");
    EXPECT_EQ(int8_t(B(eq::ShipSecondsCounter)), c.warned ? 3 : 0) << what << ": a running warning";
    EXPECT_EQ(B(eq::ShipStateByte), c.docks ? 20u : 12u) << what;
    if (!c.docks) EXPECT_EQ(RecW(ship, 136), RecW(ship, 230)) << what << ": the roll";
  }
  // A warning that starts in this update: its first message.
  SetB(eq::ShipSecondsCounter, 0);
  Contact(0x60, 2);
  requests.clear();
  Step(zt3_sym::DockingContactStep);
  EXPECT_EQ(int8_t(B(eq::ShipSecondsCounter)), 5);
  ASSERT_EQ(OfModule(12).size(), 1u);
  EXPECT_EQ(RecW(ship, 136), RecW(ship, 230));
  // Out of the area: free flight. Lost in the update: nothing.
  Contact(0x00, 1);
  Step(zt3_sym::DockingContactStep);
  EXPECT_EQ(B(eq::ShipStateByte), 0u);
  SetB(eq::ShipStateByte, 12);
  Contact(0x00, 1, 1);
  Step(zt3_sym::DockingContactStep);
  EXPECT_EQ(B(eq::ShipStateByte), 88u);
}

TEST_F(Docking, DockingBeginsByThePortsKind) {
  struct Case {
    uint32_t flags;
    int portFlags, want;
  } cases[] = {{0x60, 0x40, 92}, {0x60, 0x20, 16}, {0x60, 0x00, 20}, {0xE0, 0x00, 7}};
  for (const Case& c : cases) {
    SetB(eq::ShipStateByte, 7);
    SetB(eq::PanelFlags, 0xFF);
    SetL(eq::StateTimer, 1);
    SetL(eq::NearestObjectDistance, 99);
    SetB(eq::NoBerthToRelease, 5);
    MemWriteByte(port + objectFlags, c.portFlags);
    MemWriteLong(ship + objectVelocity, 77);
    requests.clear();
    Regs[A0] = ship;
    Regs[A1] = port;
    Regs[D0] = c.flags;
    Run(zt3_sym::BeginDockingOnContact);
    EXPECT_EQ(B(eq::ShipStateByte), uint32_t(c.want)) << c.portFlags;
    if (c.want == 7) {
      EXPECT_TRUE(requests.empty()) << "a crash begins nothing";
      continue;
    }
    EXPECT_EQ(L(eq::ReferenceObject), port);
    EXPECT_EQ(B(eq::NoBerthToRelease), 0u);
    EXPECT_EQ(RecL(ship, objectVelocity), 0u);
    ASSERT_EQ(OfModule(7).size(), 1u);
    EXPECT_EQ(OfModule(7)[0].d[1] & 0xFFFF, 3u);
    const bool sequence = c.want != 92;
    EXPECT_EQ(L(eq::StateTimer), sequence ? 0x70000u : 1u);
    EXPECT_EQ(Sounds().size(), sequence ? 1u : 0u);
    EXPECT_EQ(B(eq::PanelFlags), sequence ? 0xDBu : 0xFFu);
    EXPECT_EQ(L(eq::NearestObjectDistance), c.want == 16 ? 0u : 99u);
  }
}

// The approach: drawn to the port (to the bay's mouth in state 20) for its time; a timer of
// exactly 0 stays one more update, below it the docking sequence (24).
TEST_F(Docking, TheApproachRunsItsTimeThenTheSequenceBegins) {
  SetL(eq::ReferenceObject, port);
  Put64(ship + relativePosition, {0, 0, 0});
  Put64(port + relativePosition, {int64_t(64) << 20, 0, -(int64_t(64) << 10)});
  MemWriteByte(ship + inParentFrame, 0);
  MemWriteByte(port + inParentFrame, 0);
  SetL(frameGameTicks, 1000);
  SetL(eq::ShipElapsedTime, 0);
  struct Case {
    int state;
    uint32_t timer;
    bool ends;
  } cases[] = {{16, 1001, false}, {20, 1000, false}, {20, 999, true}};
  for (const Case& c : cases) {
    SetB(eq::ShipStateByte, uint32_t(c.state));
    SetL(eq::StateTimer, c.timer);
    SetL(eq::ThrottleSetting, 5);
    SetB(eq::TargetSlot, 9);
    SetB(eq::ViewDirection, 3);
    MemWriteByte(port + 159, 0);
    requests.clear();
    Step(zt3_sym::DockingApproachStep);
    EXPECT_EQ(L(eq::ThrottleSetting), 0u);
    EXPECT_EQ(B(eq::TargetSlot), 0u);
    EXPECT_EQ(RecB(ship, aiState), 132u);
    EXPECT_EQ(RecL(ship, objectVelocity), 0u) << "cleared after the move";
    ASSERT_EQ(OfService(kCollision).size(), 1u);
    EXPECT_EQ(B(eq::ShipStateByte), c.ends ? 24u : uint32_t(c.state)) << c.timer;
    EXPECT_EQ(L(eq::StateTimer), c.ends ? 0x1FFFFu : c.timer - 1000) << c.timer;
    EXPECT_EQ(B(eq::ViewDirection), c.ends ? 0u : 3u);
    EXPECT_EQ(OfModule(7).size(), c.ends ? 1u : 0u);
    if (c.ends) EXPECT_EQ(OfModule(7)[0].d[1] & 0xFFFF, 4u);
  }
  // The ship moves by (port - ship) / 64 over the elapsed time (the velocity of the step),
  // and in state 20 towards the bay's mouth 65,536 along z.
  for (int state : {16, 20}) {
    Put64(ship + relativePosition, {0, 0, 0});
    SetB(eq::ShipStateByte, uint32_t(state));
    SetL(eq::StateTimer, 100000);
    SetL(eq::ShipElapsedTime, 512);  // velocity x 512 / 512
    Step(zt3_sym::DockingApproachStep);
    const V64 p = Get64(ship + relativePosition);
    EXPECT_EQ(p.x, (int64_t(64) << 20) >> 6) << state;
    EXPECT_EQ(p.z, Asr(-(int64_t(64) << 10) + (state == 20 ? 0x10000 : 0), 6)) << state;
  }
  // The sound, once an approach, while the port awaits the ship (+159 = 2).
  SetB(eq::PanelFlags, 0);
  MemWriteByte(port + 159, 2);
  SetL(eq::StateTimer, 100000);
  requests.clear();
  Step(zt3_sym::DockingApproachStep);
  Step(zt3_sym::DockingApproachStep);
  ASSERT_EQ(Sounds().size(), 1u);
  EXPECT_EQ(Sounds()[0].d[0] & 0xFFFF, 0u);
  EXPECT_EQ(Sounds()[0].d[1] & 0xFFFF, 1u);
}

TEST_F(Docking, LeavingTheBerthGivesItBack) {
  SetL(eq::ReferenceObject, port);
  struct Case {
    uint32_t flags;
    int portFlags, noBerth, want;
    bool released;
  } cases[] = {{0x00, 0, 0, 0, true},     {0x00, 0, 255, 0, false}, {0x20, 0, 0, 76, false},
               {0x60, 0x00, 0, 76, false}, {0x60, 0x20, 0, 72, false}};
  for (const Case& c : cases) {
    SetB(eq::ShipStateByte, 76);
    SetB(eq::NoBerthToRelease, uint32_t(c.noBerth));
    SetL(eq::ThrottleSetting, 3000);
    MemWriteByte(port + objectFlags, c.portFlags);
    Stub(135);
    Contact(c.flags, 0);
    requests.clear();
    Step(zt3_sym::UndockingContactStep);
    EXPECT_EQ(B(eq::ShipStateByte), uint32_t(c.want)) << c.flags;
    const auto released = OfModule(7);
    ASSERT_EQ(released.size(), c.released ? 1u : 0u) << c.flags;
    if (c.released) {
      EXPECT_EQ(released[0].d[1] & 0xFFFF, 2u);
      EXPECT_EQ(released[0].a[1], port);
      EXPECT_EQ(released[0].d[0] & 0xFF, 114u);
    }
    EXPECT_EQ(L(eq::ThrottleSetting), c.want == 72 ? 0u : 3000u);
  }
}

TEST_F(Docking, TheStatesSoundsPlayOnce) {
  SetB(eq::PanelFlags, 0);
  Run(zt3_sym::StateSoundStep);
  Run(zt3_sym::StateSoundStep);
  EXPECT_EQ(Sounds().size(), 1u);
  EXPECT_EQ(B(eq::PanelFlags), 0x20u);
  // StateTimerSoundStep: the guard cleared while the timer runs, the sound once it is negative.
  requests.clear();
  SetL(eq::StateTimer, 0);
  Run(zt3_sym::StateTimerSoundStep);
  EXPECT_EQ(B(eq::PanelFlags), 0u);
  SetL(eq::StateTimer, 0xFFFFFFFF);
  Run(zt3_sym::StateTimerSoundStep);
  Run(zt3_sym::StateTimerSoundStep);
  ASSERT_EQ(Sounds().size(), 1u);
  EXPECT_EQ(Sounds()[0].d[0] & 0xFFFF, 5u);
  EXPECT_EQ(Sounds()[0].d[1] & 0xFFFF, 2u);
}

}  // namespace
}  // namespace ship
