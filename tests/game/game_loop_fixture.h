// The game loop run headless, frame by frame, from the game the title's key '1' starts: the
// start-up, the title, the module passes, then one game-loop frame at a time (the frame's
// clock, the object pass, the modules' hooks, the draw tree) until its flip. One vertical
// blank comes before each game frame (through the kernel's own wait and handler), so each
// takes a blank's game ticks; the title and the closing sequence get theirs in their frame
// waits. Between frames a test sets only what a player's deeds or another module would set;
// everything else is the program's own, with the least forms of the modules not written yet
// (docs/kernel.md) in their places. Each test file that includes it has its own copy.
#pragma once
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


}  // namespace
}  // namespace kt
