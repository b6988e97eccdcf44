// Module 10's game-time step: the speed keys by the ship's state and the NPC module's
// refusal, the tail with an options page open, ResetTimeStep, StopGameTime, and the clock
// standing still over frames of the real vertical blank.
#include <gtest/gtest.h>

#include "panel_fixture.h"

namespace panel {
namespace {

using namespace zt3_sym;

constexpr uint32_t kOldStep = 4321, kOldInForce = 1234, kMark = 1000000;

class TimeStep : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    Probe(12, 7);
    Probe(3, 1);
    SetL(eq::GameTimeStep, kOldStep);
    SetW(eq::gameTimeStepShift, 5);
    SetL(eq::gameTicksPerVbl, kOldInForce);
    SetW(eq::activeTimeStepShift, 6);
    SetL(eq::lastSecondMark, kMark);
    SetB(eq::ShipStateByte, 96);
    SetB(eq::optionsPageState, 0);
  }
  static void Press(uint32_t key) {
    SetB(eq::pendingKey, key);
    SetB(eq::keyQueueState, 0xFF);
  }
  static bool HandedBack(uint32_t key) { return B(eq::keyQueueState) == 0xFF && B(eq::pendingKey) == key; }
};

// One table: the key by the ship's state (a jump or not), the refusal and its message on
// show, giving the step chosen, its shift, the step in force, lastSecondMark, the icon, the
// sound, the message and the key handed back.
TEST_F(TimeStep, SpeedKeysByJumpAndRefusal) {
  struct Step {
    uint32_t step, shift;
    uint32_t icon;
  };
  const Step table[5] = {{994, 0, StepIconNormal.addr},
                         {9942, 3, StepIcon10.addr},
                         {99420, 7, StepIcon100.addr},
                         {994200, 10, StepIcon1000.addr},
                         {9942000, 12, StepIcon10000.addr}};
  for (uint32_t key : {0xC1u, 0xC2u, 0xC3u, 0xC4u, 0xC5u, 0xC0u, 0xC6u, 0x41u, 0xF5u})
    for (bool jump : {false, true})
      for (bool refused : {false, true})
        for (bool shown : {false, true}) {
          SetUp();
          SetB(eq::ShipStateByte, jump ? 8 : 96);
          SetB(eq::npcModuleFlags, refused ? 0x02 : 0xFD);
          SetW(eq::menuWindowRequest + 2, shown ? uint32_t(eq::txtFasterTimeRefused) : 0x98ABu);
          Press(key);
          RunIt(HandleTimeStepKeys);
          const std::string what = "key " + std::to_string(key) + (jump ? " jump" : "") +
                                   (refused ? " refused" : "") + (shown ? " shown" : "");
          const bool speed = key >= 0xC1 && key <= 0xC5;
          const bool refusal = !jump && refused && key >= 0xC2 && key <= 0xC5;
          uint32_t step = kOldStep, shift = 5, inForce = kOldInForce, inForceShift = 6, mark = kMark, icon = 0;
          if (speed && jump) step = inForce = 0xF880000, shift = inForceShift = 18, icon = StepIconNormal.addr;
          if (speed && !jump && !refusal) {
            const Step& s = table[key - 0xC1];
            step = inForce = s.step, shift = inForceShift = s.shift, icon = s.icon;
            if (key != 0xC1) mark = kMark - 49710;
          }
          EXPECT_EQ(L(eq::GameTimeStep), step) << what;
          EXPECT_EQ(W(eq::gameTimeStepShift), shift) << what;
          EXPECT_EQ(L(eq::gameTicksPerVbl), inForce) << what;
          EXPECT_EQ(W(eq::activeTimeStepShift), inForceShift) << what;
          EXPECT_EQ(L(eq::lastSecondMark), mark) << what;
          const auto blits = Blits();
          if (icon) {
            ASSERT_EQ(blits.size(), 1u) << what;
            EXPECT_TRUE(Blitted(icon, 0, 179)) << what;
          } else {
            EXPECT_TRUE(blits.empty()) << what;
          }
          const auto sounds = Sounds();
          const auto message = OfModule(12);
          if (icon) {
            ASSERT_EQ(sounds.size(), 1u) << what;
            EXPECT_EQ(sounds[0].d[0] & 0xFFFF, 0u);
            EXPECT_EQ(sounds[0].d[1] & 0xFFFF, 0u);
          } else if (refusal && !shown) {
            ASSERT_EQ(sounds.size(), 1u) << what;
            EXPECT_EQ(sounds[0].d[0] & 0xFFFF, 25u);
            EXPECT_EQ(sounds[0].d[1] & 0xFFFF, 1u);
          } else {
            EXPECT_TRUE(sounds.empty()) << what;
          }
          if (refusal && !shown) {
            ASSERT_EQ(message.size(), 1u) << what;
            EXPECT_EQ(message[0].d[0] & 0xFFFF, 0x98ACu);
            EXPECT_EQ(message[0].d[7], 0xFFFFFFFFu) << "no sound of the window's own";
          } else {
            EXPECT_TRUE(message.empty()) << what;
          }
          EXPECT_EQ(HandedBack(key), !speed) << what;
        }
}

TEST_F(TimeStep, NoKeyAndNoInput) {
  RunIt(HandleTimeStepKeys);
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(L(eq::GameTimeStep), kOldStep);
  // Bit 0 of the mode flags: no key is read at all.
  SetB(eq::modeFlags, 1);
  Press(0xC3);
  RunIt(HandleTimeStepKeys);
  EXPECT_TRUE(HandedBack(0xC3));
  EXPECT_EQ(L(eq::GameTimeStep), kOldStep);
  EXPECT_TRUE(requests.empty());
}

// The key 0xc3 at the normal step hands the modules one more whole second in the next frame.
TEST_F(TimeStep, AFasterKeyGivesTheNextFrameOneMoreSecond) {
  for (int n = 0; n < 18; n++) SetModule(n, L(ModuleTable + 8 * n), 0);
  SetModule(4, ProbeHeader(10), Flags(0, 1, 0, 0));  // a module that counts clock ticks
  for (uint32_t s = 1; s < 115; s++) MemWriteByte(kObjectArea + s, 0);
  SetL(eq::gameClock, 10 * 49710);
  SetL(eq::lastSecondMark, 10 * 49710);
  SetL(eq::gameTicksPerVbl, 994);
  Press(0xC3);
  RunIt(HandleTimeStepKeys);
  EXPECT_EQ(L(eq::gameTicksPerVbl), 99420u) << "in force from the same frame";
  requests.clear();
  Call(TickModuleClocks.addr);
  bool found = false;
  for (const Request& r : requests)
    if (r.kind == Request::Module && r.slot == 10) {
      EXPECT_EQ(r.d[0], 1u) << "one whole second more than the clock gives";
      found = true;
    }
  EXPECT_TRUE(found);
}

// With an options page open the tail has module 3 take the view back, which closes the menu,
// whose close sets the normal step: the key's step stays chosen and goes into force.
TEST_F(TimeStep, TheTailWithAnOptionsPageOpen) {
  onRequest = [](Request& r) {
    if (r.Is(Request::Module, 3, 1)) {
      SetL(eq::GameTimeStep, 994);
      SetW(eq::gameTimeStepShift, 0);
      SetB(eq::optionsPageState, 0);
    }
  };
  SetB(eq::optionsPageState, 1);
  Press(0xC4);
  RunIt(HandleTimeStepKeys);
  const auto ship = OfModule(3, 1);
  ASSERT_EQ(ship.size(), 1u);
  EXPECT_EQ(ship[0].d[0] & 0xFF, 0xC4u) << "module 3 gets the key";
  EXPECT_EQ(L(eq::GameTimeStep), 994200u);
  EXPECT_EQ(W(eq::gameTimeStepShift), 10u);
  EXPECT_EQ(L(eq::gameTicksPerVbl), 994200u);
  EXPECT_EQ(W(eq::activeTimeStepShift), 10u);
  EXPECT_TRUE(Blitted(StepIcon1000.addr, 0, 179));
  // The sound comes first, then the call, then the icon.
  ASSERT_GE(requests.size(), 3u);
  EXPECT_TRUE(requests[0].Is(Request::Service, kSoundEntry));
  EXPECT_TRUE(requests[1].Is(Request::Module, 3, 1));
  // Without a page open, module 3 is not called.
  onRequest = nullptr;
  SetB(eq::optionsPageState, 0);
  Press(0xC2);
  RunIt(HandleTimeStepKeys);
  EXPECT_TRUE(OfModule(3, 1).empty());
}

TEST_F(TimeStep, ResetTimeStepZAndRegisters) {
  struct Case {
    uint32_t inForce;
    bool resets;
  } cases[] = {{994, false}, {9942000, true}, {0, true}, {0xF880000, true}, {993, true}};
  for (const Case& c : cases) {
    SetUp();
    SetL(eq::gameTicksPerVbl, c.inForce);
    SetL(eq::gameTickAccumulator, 777777);
    SetL(eq::frameGameTicks, 5555);
    for (int i = 0; i < 13; i++) Regs[i] = 0x11111111u * uint32_t(i + 1);
    requests.clear();
    Call(ResetTimeStep.addr);
    for (int i = 0; i < 13; i++) EXPECT_EQ(Regs[i], 0x11111111u * uint32_t(i + 1)) << "register " << i;
    EXPECT_EQ(nZ != 0, c.resets) << c.inForce;
    if (!c.resets) {
      EXPECT_TRUE(requests.empty());
      EXPECT_EQ(L(eq::GameTimeStep), kOldStep);
      EXPECT_EQ(L(eq::gameTickAccumulator), 777777u);
      continue;
    }
    EXPECT_EQ(L(eq::GameTimeStep), 994u);
    EXPECT_EQ(W(eq::gameTimeStepShift), 0u);
    EXPECT_EQ(L(eq::gameTicksPerVbl), 994u);
    EXPECT_EQ(W(eq::activeTimeStepShift), 0u);
    EXPECT_EQ(L(eq::gameTickAccumulator), 0u) << "the fast ticks dropped";
    EXPECT_EQ(L(eq::frameGameTicks), 0u);
    EXPECT_EQ(L(eq::lastSecondMark), kMark);
    ASSERT_EQ(Blits().size(), 1u);
    EXPECT_TRUE(Blitted(StepIconNormal.addr, 0, 179));
  }
}

TEST_F(TimeStep, StopAndReactivate) {
  SetL(eq::gameTickAccumulator, 3000);
  SetL(eq::frameGameTicks, 994);
  RunIt(StopGameTime);
  EXPECT_EQ(L(eq::GameTimeStep), 0u);
  EXPECT_EQ(W(eq::gameTimeStepShift), 0u);
  EXPECT_EQ(L(eq::gameTicksPerVbl), 0u);
  EXPECT_EQ(W(eq::activeTimeStepShift), 0u);
  EXPECT_EQ(L(eq::frameGameTicks), 0u);
  EXPECT_EQ(L(eq::gameTickAccumulator), 3000u) << "the ticks counted stay for the next frame";
  EXPECT_TRUE(Blitted(StepIconStopped.addr, 0, 179));
  SetL(eq::GameTimeStep, 994);
  RunIt(ReactivateShipAndStop);
  ASSERT_EQ(OfModule(3, 1).size(), 1u);
  EXPECT_TRUE(requests[0].Is(Request::Module, 3, 1)) << "module 3 first";
  EXPECT_EQ(L(eq::gameTicksPerVbl), 0u);
  EXPECT_TRUE(Blitted(StepIconStopped.addr, 0, 179));
  // The icon alone.
  Regs[A0] = StepIconOptionsStopped.addr;
  RunIt(DrawTimeStepIcon);
  EXPECT_TRUE(Blitted(StepIconOptionsStopped.addr, 0, 179));
  EXPECT_EQ(L(eq::gameTicksPerVbl), 0u);
}

// A hundred frames of the real vertical blank with game time stopped: the clock stands; reset,
// it runs at 994 ticks a blank again.
TEST_F(TimeStep, AStoppedClockOverAHundredFrames) {
  hcalls[31] = [] { FlagException(0); };
  Call(InstallVblHandler.addr);
  SetL(eq::gameClock, 0x10000000);
  SetL(eq::gameClockDay, 7);
  SetL(eq::gameTickAccumulator, 0);
  RunIt(StopGameTime);
  Call(TakeGameTicks.addr);
  const uint32_t stood = L(eq::gameClock);
  for (int i = 0; i < 100; i++) {
    Harness_Call(WaitNextVerticalBlank.addr);
    Call(TakeGameTicks.addr);
  }
  EXPECT_EQ(L(eq::gameClock), stood);
  EXPECT_EQ(L(eq::gameClockDay), 7u);
  RunIt(ResetTimeStep);
  for (int i = 0; i < 10; i++) {
    Harness_Call(WaitNextVerticalBlank.addr);
    Call(TakeGameTicks.addr);
  }
  EXPECT_GE(L(eq::gameClock) - stood, 10u * 994);
}

}  // namespace
}  // namespace panel
