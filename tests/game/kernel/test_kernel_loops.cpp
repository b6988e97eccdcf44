// Start-up, the title loop, the game loop and the re-entries. The loops never return, so a
// recorder in a host call sends the routine that makes it back to the harness instead
// (EscapeIfReturningInto).
#include "kernel_fixture.h"

namespace kt {
namespace {

// Bounds of the loop code a test wants to leave: GameLoop to HaltForever for the game, TitleLoop
// to GameLoop for the title. They are globals because the host-call handlers take no arguments,
// and must be set before the routine is called.
uint32_t escLo, escHi;
int titleFlips;
// Low words of d0 in the order RecordMessage saw them. Cleared for each case, since the comparison
// is with the whole list.
std::vector<uint32_t> messages;

void EscapeAtFlip() {
  EscapeIfReturningInto(escLo, escHi);
}
// The countdown is zeroed before the escape is tried, so a wait made from outside the range can
// still run out and the program goes on to the loop under test.
void EscapeAtWait() {
  MemWriteWord(kFrameCountdown, 0);
  EscapeIfReturningInto(escLo, escHi);
}

// Base for the tests that enter a loop. Its handlers end a run at the first flip or frame wait
// that returns into the range in escLo and escHi; a test may replace them after SetUp, but then
// needs some other way out of the loop.
class Loops : public Kernel {
 protected:
  void SetUp() override {
    Kernel::SetUp();
    // Host call 23 comes with the flip and 31 with the frame wait. They are set after the base
    // SetUp so that they take the place of whatever it installed.
    hcalls[23] = EscapeAtFlip;
    hcalls[31] = EscapeAtWait;
    messages.clear();
    titleFlips = 0;
    InitModules();
  }
  // One frame of the game loop, back at its frame wait (page frame) or flip (3-D frame).
  void GameFrame() {
    escLo = zt3_sym::GameLoop.addr;
    escHi = zt3_sym::HaltForever.addr;
    // A countdown of 1 gives the frame something to wait for; EscapeAtWait then clears it and
    // leaves the loop.
    MemWriteWord(kFrameCountdown, 1);
    // Tests run several frames in a row, so each one starts from the same stack level, whatever
    // the escape from the frame before left behind.
    Regs[15] = 0xF0000;
    Call(zt3_sym::GameLoop.addr);
  }
};

// RecordSlot keeps the full registers in probeCalls; the message number is also kept by itself so
// that the order can be compared as a plain list.
void RecordMessage() {
  RecordSlot();
  messages.push_back(Regs[0] & 0xFFFF);
}

// Each row runs one frame from a set clock. Passing the target stops the clock on it: 1000 + 994
// is 1994, beyond 1500, so it ends at 1500. Past the top of 32 bits the day goes up: 0xFFFFFF00 +
// 0x200 leaves 0x100 and day 14 becomes 15.
TEST_F(Loops, GameFrameTakesTicksReachesTargetsAndAnnouncesDays) {
  struct {
    const char* what;
    // A targetDay of 0xFFFFFFFF means no target is set. Day and time count together: day 3 lies
    // before day 9, so that target is already passed and the clock goes back to it.
    uint32_t time, day, ticks, targetTime, targetDay;
    uint32_t wantTime, wantDay;
    // Order matters: 21 for the target comes before 15 for the new day, and 16 for the new week
    // before 15. The week test looks at the day being left: 0x10007 has the low word 7 and sends
    // 16, though the full number, 65543, is not divisible by 7.
    std::vector<uint32_t> messages;
  } cases[] = {
      {"no target, same day", 1000, 20, 994, 0, 0xFFFFFFFF, 1994, 20, {}},
      {"clock equal to the target", 1000, 5, 0, 1000, 5, 1000, 5, {21}},
      {"passing the target clamps to it", 1000, 5, 994, 1500, 5, 1500, 5, {21}},
      {"a target day before the clock's", 500, 9, 0, 7000, 3, 7000, 3, {21, 15}},
      {"a new day after a day divisible by 7",
       0xFFFFFF00u,
       14,
       0x200,
       0,
       0xFFFFFFFF,
       0x100,
       15,
       {16, 15}},
      {"a new day after another day", 0xFFFFFF00u, 15, 0x200, 0, 0xFFFFFFFF, 0x100, 16, {15}},
      {"the week test reads the low 16 bits",
       0xFFFFFF00u,
       0x10007,
       0x200,
       0,
       0xFFFFFFFF,
       0x100,
       0x10008,
       {16, 15}},
  };
  for (const auto& c : cases) {
    InitModules();
    // 0x1A is bits 1, 3 and 4 of the subscription byte. A bit missing here would drop its message
    // from the list without any other sign.
    SetModule(1, ProbeHeader(2), Flags(0, 0x1A, 0, 0));  // general, new-day, new-week
    hcalls[18] = RecordMessage;
    messages.clear();
    SetB(viewFlags, 0);
    SetL(gameClock, c.time);
    SetL(gameClockDay, c.day);
    // The mark starts level with the clock. The largest step in the table is 6500 ticks, from 500
    // to 7000, well below the 49710 of a second, so no second falls due in these frames.
    SetL(lastSecondMark, c.time);
    SetL(gameTickAccumulator, c.ticks);
    SetL(targetClock, c.targetTime);
    SetL(targetClockDay, c.targetDay);
    // Chosen to differ from the game ticks of every row, so a mix-up of the two accumulators would
    // show.
    SetL(realTickAccumulator, 3 * 994);
    GameFrame();
    EXPECT_EQ(L(gameClock), c.wantTime) << c.what;
    EXPECT_EQ(L(gameClockDay), c.wantDay) << c.what;
    EXPECT_EQ(messages, c.messages) << c.what;
    // A target that has been reached is used up: its day goes back to the no-target value, so that
    // the next frame does not announce it again.
    if (!c.messages.empty() && c.messages[0] == 21) {
      EXPECT_EQ(L(targetClockDay), 0xFFFFFFFFu) << c.what;
    }
    // The frame keeps the ticks it took from the accumulator, not the distance the clock moved: in
    // the clamped row it is 994 although the clock went on by 500.
    EXPECT_EQ(L(frameGameTicks), c.ticks) << c.what;
    EXPECT_EQ(L(gameTickAccumulator), 0u) << c.what;
    EXPECT_EQ(L(frameRealTicks), 3u * 994) << c.what;
    EXPECT_EQ(L(realTickAccumulator), 0u) << c.what;
  }
}

TEST_F(Loops, TwoFramesInOneVerticalBlankMoveTheClockOnce) {
  SetB(viewFlags, 0);
  SetL(gameClock, 5000);
  SetL(lastSecondMark, 5000);
  SetL(gameTickAccumulator, 994);
  // 255 + 1 would wrap to 0 in a byte, so the count must go to 1.
  SetB(frameCounter, 255);
  GameFrame();
  EXPECT_EQ(L(gameClock), 5994u);
  EXPECT_EQ(B(frameCounter), 1u) << "the counter skips 0";
  // Nothing refills the accumulator between the two calls, as happens when no vertical blank comes
  // in between. The second frame takes 0 ticks and leaves the clock alone, yet still counts as a
  // frame.
  GameFrame();
  EXPECT_EQ(L(frameGameTicks), 0u);
  EXPECT_EQ(L(gameClock), 5994u);
  EXPECT_EQ(B(frameCounter), 2u);
}

TEST_F(Loops, A3DFrameFlipsAndAPageFrameDoesNot) {
  // Static because a handler without captures can't reach a local variable; set to 0 in the body
  // since a static keeps its value if the test is repeated.
  static int flips;
  flips = 0;
  // The new handler must still call EscapeAtFlip, or the 3-D frame would go on past its flip.
  hcalls[23] = [] {
    flips++;
    EscapeAtFlip();
  };
  SetB(viewFlags, 0);
  GameFrame();
  EXPECT_EQ(flips, 0);
  SetB(viewFlags, 0x80);
  GameFrame();
  EXPECT_EQ(flips, 1);
}

TEST_F(Loops, TabHeldStopsTheProgramAtHaltForever) {
  SetB(keyStateTable + 0x0F, 0xFF);
  // Clears the countdown but doesn't escape: the loop has to run on until it sees the key and
  // reaches HaltForever by itself.
  hcalls[31] = [] { MemWriteWord(kFrameCountdown, 0); };
  const auto stop = [this] {
    Regs[15] = 0xF0000;
    Call(zt3_sym::GameLoop.addr);
  };
  EXPECT_EXIT(
      stop(), ::testing::ExitedWithCode(0),
      "Game program stopped at line " + std::to_string(zt3_sym::HaltForever.line + 1) + "\\.");
}

// ---- The title -------------------------------------------------------------------------

uint32_t startWord;
bool started;
// Runs at the first slot call of the module start, so it sees the start word before any later
// phase has raised it, then leaves the pass. The flag is needed because startWord alone could be
// left over from an earlier key.
void CatchStart() {
  startWord = Regs[0] & 0xFFFF;
  started = true;
  EscapeIfReturningInto(zt3_sym::InitModulePass.addr, zt3_sym::ResetModules.addr);
}

class Title : public Loops {
 protected:
  void SetUp() override {
    Loops::SetUp();
    SetModule(0, ProbeHeader(0), 0);  // slot 0 shows the start word of ResetModules
    hcalls[18] = CatchStart;
    started = false;
    escLo = zt3_sym::TitleLoop.addr;  // the title's own flip
    escHi = zt3_sym::GameLoop.addr;
  }
  // Puts one raw key code in the queue and enters the title. The call comes back by one of two
  // ways: through CatchStart if the key starts the game, or through the title's flip if it
  // doesn't, so tests look at started first.
  void Enter(uint8_t code) {
    SetB(keyQueueState, code);
    Regs[15] = 0xF0000;
    Call(zt3_sym::EnterTitle.addr);
  }
};

TEST_F(Title, DigitKeysPickTheirStartOptions) {
  const uint32_t want[] = {0x0001, 0x0101, 0x0201, 0x0501, 0x0401};
  for (int i = 0; i < 5; i++) {
    // Called again for each key, so that modules, flags and handlers are fresh and started is
    // false.
    SetUp();
    // The word is 0xFFFB. EnterTitle puts 0 in its place while the title runs, as the next test
    // shows, so finding 0xFFFB again proves it was restored before the modules started.
    SetW(detailThresholds, uint32_t(-5) & 0xFFFF);
    Enter(uint8_t(2 + i));
    ASSERT_TRUE(started) << i;
    EXPECT_EQ(startWord, want[i]) << "key " << i + 1;
    EXPECT_EQ(W(detailThresholds), uint32_t(-5) & 0xFFFF) << "given back at the start";
    EXPECT_EQ(B(modeFlags) & 0x20, 0u);
  }
}

TEST_F(Title, EnterTitleSetsUpTheTitle) {
  // These values are wrong on purpose, so that each one found right afterwards must have been
  // written by EnterTitle. The click zones are emptied for the same reason.
  SetB(modeFlags, 0xFF);
  SetL(gameTicksPerVbl, 0);
  SetW(detailThresholds, uint32_t(-5) & 0xFFFF);
  CallEntry(29);
  Enter(0);
  EXPECT_FALSE(started);
  EXPECT_EQ(B(modeFlags), 0x20u) << "click-only input";
  EXPECT_EQ(B(frameCounter), 1u);
  EXPECT_EQ(L(mainObjectAreaBase), 0xD148u);
  EXPECT_EQ(L(gameTicksPerVbl), 994u);
  EXPECT_EQ(L(gameClock), 0x400u);
  EXPECT_EQ(W(detailThresholds), 0u) << "kept from being negative while the title runs";
  EXPECT_EQ(B(viewFlags), 0xFFu);
  for (int i = 0; i < 26; i++)
    EXPECT_EQ(W(clickZoneList + 2 * i), AbsW(zt3_sym::TitleClickZones.addr + 2 * uint32_t(i)));
}

TEST_F(Title, OtherKeysSkipTheTimelineThenStart) {
  hcalls[23] = [] {
    // Flips that don't return into the title are left to run on; the checks below hold for the
    // title's own flip.
    if (!EscapeIfReturningInto(escLo, escHi)) return;
    titleFlips++;
    EXPECT_EQ(L(gameClock), 10232628u);
    EXPECT_EQ(B(modeFlags) & 0x20, 0u) << "the pointer comes on";
    wrlong(Regs[15], escLo + 0);  // undo the escape: play on
    // The long on top of the stack is where the flip returns to. With TitleLoop there, the title
    // begins another frame instead of going back to the harness.
    wrlong(Regs[15], zt3_sym::TitleLoop.addr);
    SetB(keyQueueState, 0x10);  // a second key after the skip point starts the game
  };
  Enter(0x10);
  EXPECT_EQ(titleFlips, 1);
  ASSERT_TRUE(started);
  EXPECT_EQ(startWord, 0x0001u);
}

TEST_F(Title, AZeroKeyMaskIgnoresEveryKey) {
  SetB(titleKeyMask, 0);
  // Code 0x02 starts the game in the digit test, so here the mask alone keeps it from doing so.
  // The clock still at 0x400 shows that the key did not skip the timeline either.
  Enter(0x02);
  EXPECT_FALSE(started);
  EXPECT_EQ(L(gameClock), 0x400u);
}

TEST_F(Title, AStartWithSpaceHeldWaitsForItsRelease) {
  static int polls, pollsAtStart;
  polls = 0;
  pollsAtStart = -1;
  Call(zt3_sym::InstallVblHandler.addr);
  SetB(keyStateTable + 0x39, 0xFF);
  // Vertical blanks one after another, at every taken branch; space is let go at the 200th
  // that comes while the title waits for it (those of the frame's scene before it not counted).
  hcalls[15] = [] { FlagException(0); };
  hcalls[20] = [] {
    // rdest is the target of the branch just taken. Only branches to TitleLoop_start count, so
    // polls measures the wait for the key and not the whole frame.
    polls += rdest == zt3_sym::TitleLoop_start.addr;
    // 0xB9 is the code of the space key, 0x39, with bit 7 set for its release. All other polls get
    // 0.
    Regs[0] = polls == 200 && rdest == zt3_sym::TitleLoop_start.addr ? 0xB9 : 0;
  };
  hcalls[18] = [] {
    // Saved before CatchStart leaves the pass. A start that ignored the held key would come with
    // fewer than 200 polls and fail the last check.
    pollsAtStart = polls;
    CatchStart();
  };
  FlagException(0);
  Enter(0x03);
  ASSERT_TRUE(started);
  EXPECT_EQ(startWord, 0x0101u);
  EXPECT_GE(pollsAtStart, 200);
}

// ---- Re-entries ------------------------------------------------------------------------

TEST_F(Loops, RestartGameLoopResetsTimingAndWakesTheShip) {
  // Module 1 hears general messages and module 3 answers in slot 1, so the calls show both effects
  // in order: first message 3 to all, then the ship's slot with shipActivateWord in d0.
  SetModule(1, ProbeHeader(2), Flags(0, 0x02, 0, 0));
  SetModule(3, ProbeHeader(1), 0);
  hcalls[18] = RecordSlot;
  SetW(shipActivateWord, 0x4242);
  for (int f : {frameGameTicks, gameTickAccumulator, frameRealTicks, realTickAccumulator})
    SetL(f, 77);
  SetW(consoleOwnerOffset, 24);
  SetB(contractsFlagByte, 9);
  SetB(modeFlags, 0xFF);
  SetL(targetClockDay, 3);
  SetB(viewFlags, 0);
  escLo = zt3_sym::GameLoop.addr;
  escHi = zt3_sym::HaltForever.addr;
  MemWriteWord(kFrameCountdown, 1);
  Regs[15] = 0xE0000;  // whatever the caller had is dropped
  CallEntry(142);
  EXPECT_EQ(Regs[15], 0xF0000u);
  // At least two, because the game frame that follows may call further slots; the first two are
  // the ones that belong to the restart.
  ASSERT_GE(probeCalls.size(), 2u);
  EXPECT_EQ(probeCalls[0].a[4], ProbeHeader(2));
  EXPECT_EQ(probeCalls[0].d[0] & 0xFFFF, 3u);
  EXPECT_EQ(probeCalls[1].a[4], ProbeHeader(1));
  EXPECT_EQ(probeCalls[1].d[0] & 0xFFFF, 0x4242u);
  for (int f : {frameGameTicks, gameTickAccumulator, frameRealTicks, realTickAccumulator})
    EXPECT_EQ(L(f), 0u);
  EXPECT_EQ(W(consoleOwnerOffset), 0u);
  EXPECT_EQ(B(contractsFlagByte), 0u);
  EXPECT_EQ(B(modeFlags), 0u);
  EXPECT_EQ(L(targetClockDay), 0xFFFFFFFFu);
}

TEST_F(Loops, RunTimedSequenceWithZeroGoesStraightBackToTheTitle) {
  static int clears;
  clears = 0;
  // Counts the host calls whose first long on the stack is 64000, the size cleared for one buffer.
  // Two buffers here and two in the title make 4.
  hcalls[1] = [] { clears += AbsL(Regs[15]) == 64000; };
  SetW(consoleOwnerOffset, 24);
  SetL(realTickAccumulator, 5);
  SetB(keyQueueState, 0x02);  // read and dropped, so the title does not start
  escLo = zt3_sym::TitleLoop.addr;
  escHi = zt3_sym::GameLoop.addr;
  // The low word is 0 and the high word is not, so the routine must judge the word alone to take
  // the short way back.
  Regs[0] = 0xFFFF0000u;
  Regs[15] = 0xE0000;
  CallEntry(141);
  EXPECT_EQ(clears, 4) << "both buffers here, and again by the title";
  EXPECT_EQ(W(consoleOwnerOffset), 0u);
  EXPECT_EQ(L(realTickAccumulator), 0u);
  EXPECT_EQ(L(gameClock), 0x400u);
  EXPECT_EQ(Regs[15], 0xF0000u - 2) << "only the title's saved word on the stack";
}

// ---- Start-up --------------------------------------------------------------------------

TEST(StartUp, StartProgramSetsScreensInstallsTheHandlerAndReachesTheTitle) {
  // Each host call of interest prints what it was given to stderr, so the text holds the order of
  // the start-up steps as well as their values. It runs in a child process because the title would
  // not return.
  const auto run = [] {
    Harness_Reset();
    Harness_Load(ZT3_IMAGE);
    // Calls that don't matter here do nothing; slot 0 and the ones below are then given handlers
    // that print.
    for (int i = 1; i < HCALL_SLOTS; i++) hcalls[i] = [] {};
    hcalls[0] = [] {
      fprintf(stderr, "handler %x ", unsigned(Regs[8]));
      SetExceptionHandler();
    };
    hcalls[14] = [] { fprintf(stderr, "shown %x ", unsigned(AbsL(Regs[15]))); };
    // The four longs are addresses of the pointers, not of screens, so the pointers themselves are
    // printed next to show what they hold at that moment.
    hcalls[25] = [] {
      fprintf(stderr, "screens %x,%x,%x,%x ", unsigned(AbsL(Regs[15])),
              unsigned(AbsL(Regs[15] + 4)), unsigned(AbsL(Regs[15] + 8)),
              unsigned(AbsL(Regs[15] + 12)));
      fprintf(stderr, "pointers %x,%x,%x,%x ", unsigned(AbsL(0x30)), unsigned(AbsL(0x34)),
              unsigned(AbsL(0x38)), unsigned(AbsL(0x3c)));
    };
    // The first frame wait of the title loop: start-up is complete.
    hcalls[31] = [] {
      fprintf(stderr, "title frame");
      exit(0);
    };
    // Above both screen buffers, at 0xF0000 and 0x100000, so that the stack and the screens don't
    // overlap at the start.
    Regs[15] = 0x110000;
    Harness_RunFromEntry();
  };
  char want[200];
  // The handler's address comes from the symbol, so the text follows when the code moves. The gap
  // before the last words allows further output on the way to the title.
  snprintf(want, sizeof want,
           "shown f0000 screens 3c,38,34,30 pointers 100000,f0000,100000,f0000 handler %x "
           "shown 100000 .*title frame",
           zt3_sym::VblInterruptHandler.addr);
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), want);
}

}  // namespace
}  // namespace kt
