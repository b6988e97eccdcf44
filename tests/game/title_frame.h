// A frame of the title as the title loop makes it, at a given clock: the draw tree emptied,
// module 8's slot 7 (the scene), the frame's colours committed, the view filled with colour
// 14, the tree drawn, and slot 4 (the logo or a caption). Shared by the reference pictures,
// the title preview and the benchmark, each with its own way of calling a game routine.
#pragma once
#include <cstdint>
#include <string>

#include "machine/body.h"
#include "zt3_symbols.h"

namespace title {

using CallFn = void (*)(uint32_t addr);

constexpr uint32_t kGvb = 0x148, kStack = 0xF0000;
// Fields of the global block the frame sets or reads.
enum : uint32_t {
  gGameClock = 524, gPanelPaletteFlag = 537, gFrameCounter = 538, gDetail = 540, gModeFlags = 598,
  gModelTableBase = 14470, gTextTableBase = 14474, gPendingPalettes = 15876, gPanelPalette = 15940,
};

// The windows' starts on the clock (window k from kWindowStart[k - 1] to kWindowStart[k]).
inline constexpr uint32_t kWindowStart[24] = {
    0,       381760,  1428288, 1619168, 2000928, 2382688, 3337088, 3527968, 3718848, 3909728, 4100608, 4673248,
    4959568, 5723088, 6104848, 6486608, 6868368, 7250128, 7727328, 7918208, 8490848, 8777168, 9874728, 10733688};

// The clock at a share (0 the start, 1 the last unit) of window k (1 to 23).
inline uint32_t ClockIn(int k, double share) {
  const uint32_t a = kWindowStart[k - 1], b = kWindowStart[k] - 1;
  return a + uint32_t(share * double(b - a) + 0.5);
}

inline void Call(CallFn call, uint32_t addr) {
  Regs[14] = kGvb;
  Regs[13] = zt3_sym::ServiceJumpTable.addr;
  Regs[15] = kStack;
  call(addr);
}

// What the title's start leaves that the frames need: the game's tables current, the draw
// buffer, the default palettes, the detail setting the title runs at (0).
inline void Start(CallFn call) {
  using namespace zt3_sym;
  Call(call, ResetModelAndTextTables.addr);
  Call(call, SetDrawNodeBuffer.addr);
  Call(call, SetDefaultPalettes.addr);
  for (uint32_t i = 0; i < 3; i++) MemWriteWord(kGvb + gDetail + 2 * i, 0);
  MemWriteByte(kGvb + gFrameCounter, 1);
}

// The scene of the clock into a fresh draw tree (slot 7), the tree not drawn.
inline void Step(CallFn call, uint32_t clock) {
  using namespace zt3_sym;
  Call(call, ResetDrawTree.addr);
  MemWriteLong(kGvb + gGameClock, int(clock));
  Call(call, StepTitleSequence.addr);
}

// The rest of the frame: colours, the view's fill, the tree, slot 4.
inline void Finish(CallFn call) {
  using namespace zt3_sym;
  Regs[9] = kGvb + gPendingPalettes;
  Regs[14] = kGvb;
  Regs[13] = ServiceJumpTable.addr;
  Regs[15] = kStack;
  call(CommitExtPalette.addr);
  Call(call, FillViewAreaBlue.addr);
  Call(call, RenderDrawTree.addr);
  Call(call, DrawTitleOverlay.addr);
}

// A whole frame at `clock`. With `logoFirst`, from window 3 on the frame before it has drawn
// the logo (as the title loop's first frame there does), so that this one shows the caption.
inline void Frame(CallFn call, uint32_t clock, bool logoFirst = true) {
  if (logoFirst && clock >= kWindowStart[2]) {
    MemWriteByte(kGvb + gPanelPaletteFlag, 0);
    MemWriteLong(kGvb + gGameClock, int(clock));
    Call(call, zt3_sym::DrawTitleOverlay.addr);
  }
  Step(call, clock);
  Finish(call);
}

}  // namespace title
