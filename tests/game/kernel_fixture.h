// Shared set-up for the kernel's tests: the image loaded, a6/a5 as the kernel has them, host
// calls replaced by quiet recorders, and probes that stand in for module slots.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "machine/body.h"
#include "zt3_symbols.h"

namespace kt {

constexpr uint32_t G = 0x148;  // the global block, a6

// Offsets in the global block, as saved games and every module use them.
enum Field : int {
  focusModuleOffset = 6,
  currentModuleOffset = 8,
  lastModuleOffset = 10,
  ModuleTable = 12,
  gameClock = 524,
  gameClockDay = 528,
  lastSecondMark = 532,
  viewFlags = 536,
  panelPaletteFlag = 537,
  frameCounter = 538,
  detailThresholds = 540,
  randomState = 548,
  sceneLightBlock = 556,
  clickPosition = 592,
  objectsReusableCount = 596,
  modeFlags = 598,
  targetClock = 600,
  targetClockDay = 604,
  realTimeCounter = 666,
  consoleOwnerOffset = 906,
  titleKeyMask = 1081,
  rightButtonFires = 10451,
  keyClickEnabled = 10453,
  contractsFlagByte = 11959,
  shipActivateWord = 13880,
  frameGameTicks = 14446,
  gameTickAccumulator = 14450,
  frameRealTicks = 14454,
  realTickAccumulator = 14458,
  objectAreaBase = 14462,
  mainObjectAreaBase = 14466,
  savedStackLevel = 14478,
  gameTicksPerVbl = 14482,
  mouseMotion = 14488,
  mouseMotionButtons = 14492,
  pointerPosition = 14494,
  pointerButtons = 14498,
  previousButtons = 14499,
  mousePacket = 14500,
  stickDirectionBits = 14506,
  stickAxes = 14508,
  clickZoneList = 14514,
  vblCount = 15796,
  activePalettes = 15812,
  pendingPalettes = 15876,
  panelPalette = 15940,
  panelPaletteCopy = 15972,
  colour14Value = 16004,
  extPaletteLimit = 16006,
  previousHoldCount = 16332,
  previousPendingKey = 16334,
  keyQueueState = 16336,
  pendingKey = 16337,
  lastPressedKey = 16338,
  heldKey = 16339,
  holdCount = 16340,
  keyStateTable = 16342,
  pointerFlags = 16478,
  pointerImagePosition = 16736,
};

constexpr uint32_t kFrameCountdown = 0x144;

inline uint32_t L(int off) {
  return uint32_t(MemReadLong(G + off));
}
inline uint32_t W(int off) {
  return uint32_t(MemReadWord(G + off)) & 0xFFFF;
}
inline uint32_t B(int off) {
  return uint32_t(MemReadByte(G + off)) & 0xFF;
}
inline void SetL(int off, uint32_t v) {
  MemWriteLong(G + off, int(v));
}
inline void SetW(int off, uint32_t v) {
  MemWriteWord(G + off, int(v));
}
inline void SetB(int off, uint32_t v) {
  MemWriteByte(G + off, int(v));
}
inline uint32_t AbsL(uint32_t a) {
  return uint32_t(MemReadLong(a));
}
inline uint32_t AbsW(uint32_t a) {
  return uint32_t(MemReadWord(a)) & 0xFFFF;
}

inline uint32_t Entry(int k) {
  return zt3_sym::ServiceJumpTable.addr + 6u * uint32_t(k);
}
inline uint32_t SymAddr(const std::string& name) {
  for (const auto& s : zt3_sym::all)
    if (name == s.name) return s.addr;
  ADD_FAILURE() << "no symbol " << name;
  return 0;
}

// A probe module: its slot k lands on PlaySoundEffect, whose host call 18 records the call
// and whose rts goes back to the kernel. The header address wraps below 0 for high slots.
constexpr uint32_t kProbeTarget = 0x22;
inline uint32_t ProbeHeader(int slot) {
  return kProbeTarget - 4u - 4u * uint32_t(slot);
}
inline void SetModule(int n, uint32_t header, uint32_t flags) {
  SetL(ModuleTable + 8 * n, header);
  SetL(ModuleTable + 8 * n + 4, flags);
}
inline uint32_t Flags(int hotKey, int subs, int frame, int overlay) {
  return uint32_t(hotKey) << 24 | uint32_t(subs) << 16 | uint32_t(frame) << 8 | uint32_t(overlay);
}

struct SlotCall {
  uint32_t d[8], a[7];
  uint32_t current;
};
inline std::vector<SlotCall> probeCalls;
inline void RecordSlot() {
  SlotCall c;
  for (int i = 0; i < 8; i++) c.d[i] = Regs[i];
  for (int i = 0; i < 7; i++) c.a[i] = Regs[8 + i];
  c.current = W(currentModuleOffset);
  probeCalls.push_back(c);
}

// Ends the harness call early: the routine whose host call is running returns to the
// sentinel instead of to its caller, when that caller lies in [lo, hi).
inline bool EscapeIfReturningInto(uint32_t lo, uint32_t hi) {
  const uint32_t ret = AbsL(Regs[15]);
  if (ret < lo || ret >= hi) return false;
  wrlong(Regs[15], HARNESS_SENTINEL);
  return true;
}

class Kernel : public ::testing::Test {
 protected:
  void SetUp() override {
    Harness_Reset();
    ASSERT_TRUE(Harness_Load(ZT3_IMAGE));
    for (int i = 1; i < HCALL_SLOTS; i++) hcalls[i] = [] {};
    hcalls[31] = [] { MemWriteWord(kFrameCountdown, 0); };  // idle: a vertical blank passes
    hcalls[18] = RecordSlot;
    probeCalls.clear();
    // The model table as the start leaves it: a frame that draws looks its models up there
    // (with none, model 0's bytes would be read from the image's header).
    MemWriteLong(G + uint32_t(zt3_sym::equ::modelTableBase), int(zt3_sym::DefaultModelTable.addr));
  }
  // Calls a kernel routine with a6 and a5 as the kernel keeps them.
  void Call(uint32_t addr) {
    Regs[14] = G;
    Regs[13] = zt3_sym::ServiceJumpTable.addr;
    Harness_Call(addr);
  }
  void CallEntry(int k) { Call(Entry(k)); }
  // The module table as start-up leaves it.
  void InitModules() {
    Call(zt3_sym::InitModuleTable.addr);
    probeCalls.clear();
  }
};

}  // namespace kt
