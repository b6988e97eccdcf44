// Module 8's slots called one at a time: the image loaded, the screens where start-up puts
// them, the game's tables current, and the services the title calls stood in for where the
// test asks (their calls recorded with what the globals held at that moment).
#pragma once
#include <set>
#include <vector>

#include "kernel_fixture.h"

namespace title_test {

using namespace kt;

constexpr uint32_t kBackScreen = 0x100000, kFrontScreen = 0xF0000;
// The service entries the title calls.
enum Service : int {
  kRenderAtViewPosition = 14,
  kBlitBothBuffers = 22,
  kTextShadowed = 37,
  kClearScreen = 52,
  kStorePalette = 53,
  kFlipScreens = 56,
  kSetTables = 73,
  kResetTables = 74,
};
enum : int { lightVectorLocal = 556, lightRecord = 576, modelTableBase = 14470, textTableBase = 14474 };

// A stood-in service call and what it saw.
struct ServiceCall {
  int service;
  uint32_t d[8], a[8];
  uint32_t modelTable, textTable, clock;
  int16_t light[3];
  uint16_t shade[8];
  uint8_t modeFlags, panelFlag;
};
inline std::vector<ServiceCall> serviceCalls;
inline std::set<int> stoodIn;

// A dispatch to a service the test stands in for: recorded, then back at the caller's return.
inline uint32_t StandInForService(uint32_t target) {
  const uint32_t table = zt3_sym::ServiceJumpTable.addr;
  if (target < table || (target - table) % 6 || !stoodIn.count(int((target - table) / 6))) return target;
  ServiceCall c{};
  c.service = int((target - table) / 6);
  for (int i = 0; i < 8; i++) c.d[i] = Regs[i], c.a[i] = Regs[8 + i];
  c.modelTable = L(modelTableBase), c.textTable = L(textTableBase), c.clock = L(gameClock);
  for (int i = 0; i < 3; i++) c.light[i] = int16_t(W(lightVectorLocal + 2 * i));
  for (int i = 0; i < 8; i++) c.shade[i] = uint16_t(W(lightRecord + 2 * i));
  c.modeFlags = uint8_t(B(modeFlags)), c.panelFlag = uint8_t(B(panelPaletteFlag));
  serviceCalls.push_back(c);
  const uint32_t ret = AbsL(Regs[15]);
  Regs[15] += 4;
  return ret;
}

inline std::vector<ServiceCall> CallsOf(int service) {
  std::vector<ServiceCall> out;
  for (const ServiceCall& c : serviceCalls)
    if (c.service == service) out.push_back(c);
  return out;
}

class TitleTest : public Kernel {
 protected:
  void SetUp() override {
    Kernel::SetUp();
    MemWriteLong(0x30, int(kBackScreen));
    MemWriteLong(0x34, int(kFrontScreen));
    MemWriteLong(0x38, int(kBackScreen));
    MemWriteLong(0x3C, int(kFrontScreen));
    Call(zt3_sym::ResetModelAndTextTables.addr);
    Regs[15] = 0xF0000;
    Call(zt3_sym::SetDrawNodeBuffer.addr);
    serviceCalls.clear();
    stoodIn = {kRenderAtViewPosition, kBlitBothBuffers, kTextShadowed, kStorePalette};
    harness_dispatch_hook = StandInForService;
  }
  void TearDown() override { harness_dispatch_hook = nullptr; }

  // Slot 7 or slot 4 at `clock`, from the top of the stack; a3 to a6 are marked to see that
  // the step keeps them.
  void Slot(uint32_t routine, uint32_t clock) {
    SetL(gameClock, clock);
    Regs[15] = 0xF0000;
    Call(zt3_sym::ResetDrawTree.addr);
    Regs[11] = 0x33330000, Regs[12] = 0x44440000;
    Regs[15] = 0xF0000;
    serviceCalls.clear();
    Call(routine);
  }
  void Step(uint32_t clock) { Slot(zt3_sym::StepTitleSequence.addr, clock); }
  void Overlay(uint32_t clock) { Slot(zt3_sym::DrawTitleOverlay.addr, clock); }
};

}  // namespace title_test
