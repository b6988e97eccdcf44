// The vertical blank, frame waits, flips and palettes.
#include <atomic>
#include <chrono>
#include <thread>

#include "kernel_fixture.h"

namespace kt {
namespace {

int idles, draws, notices;
uint32_t mainPalettes[8];
int mainSent;
uint32_t shownBase;

class Vbl : public Kernel {
 protected:
  void SetUp() override {
    Kernel::SetUp();
    idles = draws = notices = mainSent = 0;
    hcalls[12] = [] {
      if (mainSent < 8) mainPalettes[mainSent] = AbsL(Regs[15]);
      mainSent++;
    };
    hcalls[15] = [] { draws++; };
    hcalls[14] = [] { shownBase = AbsL(Regs[15]); };
    hcalls[23] = [] { notices++; };
    Call(zt3_sym::InstallVblHandler.addr);
    EXPECT_EQ(exception_handlers[0].load(), zt3_sym::VblInterruptHandler.addr);
  }
};

// Each idle call lets one vertical blank come in at the wait's next taken branch.
void IdleWithVbl() {
  idles++;
  FlagException(0);
}

TEST_F(Vbl, TheHandlerKeepsEveryRegisterAndCountsTime) {
  hcalls[31] = IdleWithVbl;
  SetL(gameTicksPerVbl, 1000);
  SetL(gameTickAccumulator, 5);
  SetL(realTickAccumulator, 7);
  SetL(realTimeCounter, 0xFFFFFFFF);
  for (int i = 0; i < 15; i++) Regs[i] = 0x01010101u * uint32_t(i + 1);
  Harness_Call(zt3_sym::WaitNextVerticalBlank.addr);
  for (int i = 0; i < 15; i++) EXPECT_EQ(Regs[i], 0x01010101u * uint32_t(i + 1)) << "reg " << i;
  EXPECT_EQ(Regs[15], 0xF0000u);
  EXPECT_GE(idles, 1);
  EXPECT_EQ(draws, 1) << "one vertical blank";
  EXPECT_EQ(W(vblCount), 1u);
  EXPECT_EQ(AbsW(kFrameCountdown), 1u) << "counted down, then set again by the wait";
  EXPECT_EQ(L(gameTickAccumulator), 1005u);
  EXPECT_EQ(L(realTickAccumulator), 1001u);
  EXPECT_EQ(L(realTimeCounter), 993u) << "wraps";
}

TEST_F(Vbl, PicturePalettesAlternateAndThePanelPaletteIsSentWhileFlagged) {
  static int panels;
  panels = 0;
  hcalls[13] = [] {
    EXPECT_EQ(AbsL(Regs[15]), 0x3F8Cu);
    panels++;
  };
  hcalls[31] = IdleWithVbl;
  for (int i = 0; i < 4; i++) Call(zt3_sym::WaitNextVerticalBlank.addr);
  ASSERT_EQ(mainSent, 4);
  EXPECT_EQ(mainPalettes[0], G + activePalettes + 32);  // vblCount 1: B
  EXPECT_EQ(mainPalettes[1], G + activePalettes);
  EXPECT_EQ(mainPalettes[2], G + activePalettes + 32);
  EXPECT_EQ(panels, 0);
  Regs[0] = 0x07770000;
  CallEntry(53);  // StorePaletteRegisters
  EXPECT_EQ(W(panelPalette), 0x0777u);
  EXPECT_EQ(W(panelPaletteCopy), 0x0777u);
  Call(zt3_sym::WaitNextVerticalBlank.addr);
  EXPECT_EQ(panels, 1);
  CallEntry(52);  // ClearScreenHidingPointer stops it
  Call(zt3_sym::WaitNextVerticalBlank.addr);
  EXPECT_EQ(panels, 1);
}

TEST_F(Vbl, FrameRateFigureIsTakenEveryFiftyBlanks) {
  hcalls[31] = IdleWithVbl;
  MemWriteWord(zt3_sym::frameRateDivider.addr, 2);
  MemWriteWord(zt3_sym::flipCount.addr, 7);
  Call(zt3_sym::WaitNextVerticalBlank.addr);
  EXPECT_EQ(AbsW(zt3_sym::frameRateFigure.addr), 0u);
  Call(zt3_sym::WaitNextVerticalBlank.addr);
  EXPECT_EQ(AbsW(zt3_sym::frameRateFigure.addr), 7u);
  EXPECT_EQ(AbsW(zt3_sym::flipCount.addr), 0u);
  EXPECT_EQ(AbsW(zt3_sym::frameRateDivider.addr), 50u);
}

TEST_F(Vbl, FrameWaitsWaitOnlyWhenNoBlankHasPassed) {
  hcalls[31] = IdleWithVbl;
  struct {
    uint32_t routine;
    uint16_t countdown;
    bool waits;
    uint16_t after;
  } cases[] = {
      {zt3_sym::WaitFrameTimer.addr, 0, false, 1},  // a blank already passed
      {zt3_sym::WaitFrameTimer.addr, 1, true, 1},   // a second call in one blank waits
      {zt3_sym::WaitCountdownZero.addr, 0, false, 0},
      {zt3_sym::WaitCountdownZero.addr, 1, true, 0},
      {zt3_sym::WaitNextVerticalBlank.addr, 0, true, 1},  // always waits
  };
  for (const auto& c : cases) {
    idles = draws = 0;
    MemWriteWord(kFrameCountdown, c.countdown);
    Call(c.routine);
    EXPECT_EQ(idles > 0, c.waits) << std::hex << c.routine;
    EXPECT_EQ(draws, c.waits ? 1 : 0) << std::hex << c.routine;
    EXPECT_EQ(AbsW(kFrameCountdown), c.after) << std::hex << c.routine;
  }
  EXPECT_EQ(AbsL(Entry(59) + 2), zt3_sym::WaitCountdownZero.addr);
}

// The idle call as the host makes it (it sleeps until a raise can be served), with a blank
// raised by a second thread only when the wait has not ended on its own within 100 ms.
int blanksWaitedFor;
void IdleUntilABlank() {
  idles++;
  std::atomic<bool> done{false};
  std::thread timer([&] {
    for (int i = 0; i < 10 && !done; i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done) return;
    blanksWaitedFor++;
    FlagException(0);
  });
  WaitForException();
  done = true;
  timer.join();
}

// A frame done before the next blank waits for that blank and no other: the blank that ends
// the sleep is served at the wait loop's branch back to the idle call, and the idle call then
// lets the loop see the counted-down timer instead of sleeping through a second blank.
TEST_F(Vbl, AFrameDoneEarlyWaitsForOneBlank) {
  hcalls[31] = IdleUntilABlank;
  for (int frame = 0; frame < 3; frame++) {
    blanksWaitedFor = draws = 0;
    MemWriteWord(kFrameCountdown, 1);  // flipped, and no blank since
    Call(zt3_sym::WaitFrameTimer.addr);
    EXPECT_EQ(blanksWaitedFor, 1) << "frame " << frame;
    EXPECT_EQ(draws, 1) << "frame " << frame;
    EXPECT_EQ(exceptions_pending.load(), 0u) << "frame " << frame << ": no blank left waiting";
  }
}

TEST_F(Vbl, FlipShowsTheDrawnBufferAndMakesPendingPalettesActive) {
  MemWriteLong(0x30, 0x100000);
  MemWriteLong(0x34, 0xF0000);
  MemWriteLong(0x3c, 0x12345);
  CallEntry(57);  // draw to the front buffer first
  EXPECT_EQ(AbsL(0x38), 0xF0000u);
  for (int i = 0; i < 32; i++) SetW(pendingPalettes + 2 * i, 0x100u + uint32_t(i));
  Call(zt3_sym::FlipScreens.addr);
  EXPECT_EQ(shownBase, 0x100000u);
  EXPECT_EQ(AbsL(0x30), 0xF0000u);
  EXPECT_EQ(AbsL(0x34), 0x100000u);
  EXPECT_EQ(AbsL(0x38), 0xF0000u) << "drawing goes to the new back buffer";
  EXPECT_EQ(AbsL(0x3c), 0x12345u);
  for (int i = 0; i < 32; i++) EXPECT_EQ(W(activePalettes + 2 * i), 0x100u + uint32_t(i));
  EXPECT_EQ(AbsW(zt3_sym::flipCount.addr), 1u);
  EXPECT_EQ(notices, 1);
  CallEntry(58);
  EXPECT_EQ(AbsL(0x38), 0xF0000u);
}

TEST_F(Vbl, PaletteRoutinesPrepareTheNextFlip) {
  const uint32_t block = 0x60000;
  for (int i = 0; i < 32; i++) MemWriteWord(block + 2 * uint32_t(i), 0x200 + i);
  SetB(viewFlags, 0xFF);
  Regs[8] = block;
  CallEntry(48);
  for (int i = 0; i < 32; i++) EXPECT_EQ(W(pendingPalettes + 2 * i), 0x200u + uint32_t(i));
  EXPECT_EQ(W(colour14Value), 0x20Eu);
  EXPECT_EQ(B(viewFlags), 0u);
  EXPECT_EQ(W(activePalettes), 0u) << "nothing active before the flip";

  CallEntry(49);
  for (int i = 0; i < 32; i++)
    EXPECT_EQ(W(pendingPalettes + 2 * i), AbsW(zt3_sym::DefaultPalettePair.addr + 2 * uint32_t(i)));
  EXPECT_EQ(W(colour14Value), AbsW(zt3_sym::DefaultPalettePair.addr + 28));
  EXPECT_EQ(W(extPaletteLimit), 0x34u);
  EXPECT_EQ(B(viewFlags), 0xFFu);

  Regs[0] = 0x0123;
  CallEntry(55);
  EXPECT_EQ(AbsW(0x3F68), 0x0123u);
  EXPECT_EQ(AbsW(0x3F88), 0x0123u);
  EXPECT_EQ(W(colour14Value), 0x0123u);
}

TEST_F(Vbl, ScreenCopiesMoveTheWholeScreenOrThePanel) {
  static uint32_t args[3];
  hcalls[8] = [] {
    for (int i = 0; i < 3; i++) args[i] = AbsL(Regs[15] + 4 * uint32_t(i));
  };
  MemWriteLong(0x30, 0x100000);
  MemWriteLong(0x34, 0xF0000);
  CallEntry(60);
  EXPECT_EQ(args[0], 0x100000u);
  EXPECT_EQ(args[1], 0xF0000u);
  EXPECT_EQ(args[2], 64000u);
  CallEntry(54);
  EXPECT_EQ(args[0], 0xF0000u + 53760);
  EXPECT_EQ(args[1], 0x100000u + 53760);
  EXPECT_EQ(args[2], 10240u);
  EXPECT_EQ(Regs[8], 0x100000u + 53760);
  EXPECT_EQ(Regs[9], 0xF0000u + 53760);
}

}  // namespace
}  // namespace kt
