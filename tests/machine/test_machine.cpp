// The translated machine: calls, returns, computed transfers, stack tricks, exceptions,
// host calls and the fatal paths, run through the routines of tests/asm/machine.s.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "machine/body.h"
#include "machine_symbols.h"

namespace sym = machine_sym;

namespace {

class Machine : public ::testing::Test {
 protected:
  void SetUp() override {
    Harness_Reset();
    ASSERT_TRUE(Harness_Load(MACHINE_IMAGE));
    hcalls[31] = [] {};
  }
  static uint32_t Long(uint32_t a) { return uint32_t(rdlong(a)); }
};

TEST_F(Machine, ProgramEntryRunsFromTheFirstStubWithInterrupts) {
  static int idles;
  idles = 0;
  hcalls[31] = [] {
    // The waiting loop's host call stands in for time passing: three raises, outside the
    // handler, while the loop waits.
    if (rdest == 0 && idles++ < 3) FlagException(0);
  };
  Harness_RunFromEntry();
  EXPECT_EQ(Long(sym::Result.addr), 14u);
  EXPECT_EQ(Long(sym::HandlerRuns.addr), 3u);
  EXPECT_EQ(Regs[15], 0xF0000u);
}

TEST_F(Machine, CallsOfEveryLengthReturnToTheirNextInstruction) {
  Harness_Call(sym::CallForms.addr);
  // bsr.s, bsr.w, jsr abs.l, jsr (a0), jsr 0(a0) each add 1; jsr d8(pc,d0.w) adds 10.
  EXPECT_EQ(Regs[7], 15u);
  EXPECT_EQ(Regs[15], 0xF0000u);
}

TEST_F(Machine, PushedLoopHeadDrivesATableDispatchLoop) {
  Harness_Call(sym::RunCommands.addr);
  EXPECT_EQ(Regs[5], 30u);  // ((3 + 3) * 2 + 3) * 2
  EXPECT_EQ(Regs[15], 0xF0000u);
}

TEST_F(Machine, ReturnThroughARegisterLeavesTheWorkAreaReserved) {
  Harness_Call(sym::UseArea.addr);
  const uint32_t atEntry = 0xF0000 - 4;
  EXPECT_EQ(Regs[3], atEntry - 1000);  // a7 while the area was reserved
  EXPECT_EQ(Regs[2], 0x12345678u);     // written through a6 by the reserving routine
  EXPECT_EQ(Regs[4], 0u);              // balanced after the release
  EXPECT_EQ(Regs[15], 0xF0000u);
}

TEST_F(Machine, DroppedReturnAddressReturnsToTheCallersCaller) {
  Harness_Call(sym::Outer.addr);
  EXPECT_EQ(Regs[0], 42u);
  EXPECT_EQ(Regs[15], 0xF0000u);
}

// Every miss of a computed jump or call is reported with the line of the transfer and aborts:
// the middle of an instruction, an odd address, past the code, beyond the memory, nothing.
TEST_F(Machine, BadJumpTargetsAreReportedAndAbort) {
  const uint32_t targets[] = {0x1e, 0x1d, sym::codeEnd + 2, 0x80000000u, 0x8000001cu, 0x0100001cu, 0};
  for (const machine_sym::Sym* via : {&sym::JumpVia, &sym::CallVia})
    for (uint32_t t : targets) {
      char re[128];
      snprintf(re, sizeof re, "Bad jump target at line %d: \\$%x \\(rdest=\\$0\\)\\.", via->line + 1, t);
      EXPECT_DEATH(
          {
            dup2(2, 1);  // the report goes to standard output
            Regs[8] = t;
            Harness_Call(via->addr);
          },
          re)
          << via->name << " " << std::hex << t;
    }
}

TEST_F(Machine, DispatchToAnyLabelSucceeds) {
  // The first stub at 0x1c is a label reached only by the entry; the rts stubs are labels too.
  Regs[8] = sym::Double.addr;
  Regs[0] = 5;
  Harness_Call(sym::JumpVia.addr);  // a jump, so Double returns to the sentinel
  EXPECT_EQ(Regs[0], 10u);
}

// Every kind of label is a target of a computed jump (JumpVia) and call (CallVia, which adds
// 100 after the return).
TEST_F(Machine, ComputedTransfersReachEveryKindOfLabel) {
  struct {
    const char* what;
    uint32_t target, d7;
  } cases[] = {
      {"a routine's start", sym::KindStart.addr, 1},
      {"code after a return", sym::KindStart.addr + 4, 2},
      {"a local label", sym::KindStart_local.addr, 3},
      {"a return point", sym::KindCaller_back.addr, 4},
      {"a label fallen into", sym::KindEntry.addr, 5},
      {"the routine that falls into it", sym::KindFallen.addr, 5},
  };
  for (auto& c : cases)
    for (uint32_t via : {sym::JumpVia.addr, sym::CallVia.addr}) {
      Regs[7] = 0;
      Regs[8] = c.target;
      Harness_Call(via);
      EXPECT_EQ(Regs[7], c.d7 + (via == sym::CallVia.addr ? 100 : 0)) << c.what;
      EXPECT_EQ(Regs[15], 0xF0000u) << c.what;
    }
  // Computed jumps to the routine's own labels.
  Harness_Call(sym::JumpInside.addr);
  EXPECT_EQ(Regs[7], 2u);
}

// What a program does with its return addresses runs as on a 68000: replaced, dropped two
// calls down (back to the caller's caller), pushed as the states of a chain of returns.
TEST_F(Machine, ReturnAddressesThatTheProgramChangesRunAsOnA68000) {
  struct {
    const char* what;
    uint32_t routine, d0;
  } cases[] = {
      {"replaced", sym::ReplaceReturn.addr, 7},
      {"dropped", sym::Outer.addr, 42},
      {"dropped two calls down", sym::Deep.addr, 42},
      {"pushed", sym::PushedStates.addr, 3},
  };
  for (auto& c : cases) {
    Regs[0] = 0;
    Harness_Call(c.routine);
    EXPECT_EQ(Regs[0], c.d0) << c.what;
    EXPECT_EQ(Regs[15], 0xF0000u) << c.what;
  }
}

std::vector<uint32_t> seen;  // the targets that went through the label table

// Calls that name their routine, and returns to the address the call pushed, go on natively:
// the label table sees only the computed transfers. A return past a frame goes down to it.
TEST_F(Machine, OnlyComputedTransfersGoThroughTheTable) {
  harness_dispatch_hook = [](uint32_t t) {
    seen.push_back(t);
    return t;
  };
  const uint32_t base = sym::AddOne.addr;  // CallForms's computed calls: AddOne twice, AddTen
  struct {
    uint32_t routine;
    std::vector<uint32_t> want;
  } cases[] = {
      {sym::Deep.addr, {sym::Deep.addr, HARNESS_SENTINEL}},
      {sym::CallForms.addr, {sym::CallForms.addr, base, base, sym::AddTen.addr, HARNESS_SENTINEL}},
      {sym::FallInto.addr, {sym::FallInto.addr, HARNESS_SENTINEL}},
  };
  for (auto& c : cases) {
    seen.clear();
    Harness_Call(c.routine);
    EXPECT_EQ(seen, c.want) << std::hex << c.routine;
  }
  harness_dispatch_hook = nullptr;
}

// A label that is called and fallen into: the call starts there, the fall-through goes on.
TEST_F(Machine, ACallIntoALabelThatIsFallenInto) {
  Harness_Call(sym::FallInto.addr);
  EXPECT_EQ(Regs[1], 2u);  // once called, once fallen into
  EXPECT_EQ(Regs[2], 10u);
  Harness_Call(sym::CallMid.addr);
  EXPECT_EQ(Regs[1], 1u);
  EXPECT_EQ(Regs[2], 0u);
  EXPECT_EQ(Regs[15], 0xF0000u);
}

// Millions of calls that never return, and states that go round through rts, in a bounded
// host stack: no 68000 program can overflow it.
TEST_F(Machine, CallsThatNeverReturnKeepTheHostStackBounded) {
  static uintptr_t first, deepest;
  static uint32_t passes;
  hcalls[2] = [] {
    char here;
    const uintptr_t sp = uintptr_t(&here);
    if (!first) first = sp;
    deepest = std::min(deepest, sp);
    passes++;
  };
  for (uint32_t routine : {sym::Unbounded.addr, sym::UnboundedAt.addr}) {
    first = 0;
    deepest = UINTPTR_MAX;
    passes = 0;
    Regs[0] = 2000000;
    Harness_Call(routine);
    EXPECT_EQ(passes, 1999999u);
    EXPECT_EQ(Regs[0], 0u);
    EXPECT_EQ(Regs[15], 0xF0000u);
    EXPECT_LT(first - deepest, size_t(2) << 20) << "host stack bytes";
  }
}

TEST_F(Machine, MemoryOutsideTheImageStopsTheProcess) {
  char re[128];
  snprintf(re, sizeof re, "Memory access outside the image at line %d: \\$110000", sym::ReadVia.line + 1);
  EXPECT_DEATH(
      {
        Regs[8] = 0x110000;
        Harness_Call(sym::ReadVia.addr);
      },
      re);
  // The last byte of the image can be read, one byte further cannot.
  Regs[8] = 0x10FFFC;
  Harness_Call(sym::ReadVia.addr);
  EXPECT_EQ(Regs[0], 0u);
  EXPECT_DEATH(
      {
        Regs[8] = 0x10FFFD;
        Harness_Call(sym::ReadVia.addr);
      },
      "outside the image");
}

TEST_F(Machine, LoopRunningOutOfTheImageNamesTheFailingAccess) {
  struct Case {
    uint32_t from, to;
    int line;  // after the label
    uint32_t addr;
  } cases[] = {
      {0x10FFF0, 0x80000, 1, 0x110000},   // the read runs out after four longs
      {0x80000, 0x10FFF8, 2, 0x110000},   // the write runs out after two
      {0x10FFFE, 0x80000, 1, 0x10FFFE},   // a long across the end
      {0x80000, 0xFFFFFFF0, 2, 0xFFFFFFF0},  // far beyond
  };
  for (const Case& c : cases) {
    char re[160];
    snprintf(re, sizeof re,
             "Memory access outside the image at line %d: \\$%x \\(4 bytes\\)\\.",
             sym::CopyUntilFault.line + c.line, c.addr);
    EXPECT_DEATH(
        {
          Regs[8] = c.from;
          Regs[9] = c.to;
          Harness_Call(sym::CopyUntilFault.addr);
        },
        re)
        << std::hex << c.from << " to " << c.to;
  }
}

TEST_F(Machine, DivideByZeroHasADefinedResult) {
  Regs[0] = 1234;
  Regs[1] = 0;
  testing::internal::CaptureStderr();
  Harness_Call(sym::DivVia.addr);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Regs[0], 1234u);
  EXPECT_EQ(V, 1u);
  EXPECT_NE(err.find("Divide by zero at line"), std::string::npos);
}

TEST_F(Machine, BranchToItselfEndsTheProcess) {
  char re[64];
  snprintf(re, sizeof re, "Game program stopped at line %d", sym::HaltHere.line + 1);
  EXPECT_EXIT(Harness_Call(sym::HaltHere.addr), ::testing::ExitedWithCode(0), re);
}

TEST_F(Machine, HostCallSeesItsArgumentsAndLine) {
  static uint32_t arg, seenLine, seenA7;
  hcalls[1] = [] {
    seenA7 = uint32_t(GetReg(15));
    arg = uint32_t(MemReadLong(seenA7));
    seenLine = uint32_t(line_no);
    // What the service leaves is what the program sees next: d1 cleared, Z cleared.
    SetReg(1, 0);
    SetZFlag(0);
  };
  Harness_Call(sym::CallHost.addr);
  EXPECT_EQ(arg, 0x11112222u);
  EXPECT_EQ(seenA7, 0xF0000u - 8);
  EXPECT_EQ(seenLine, uint32_t(sym::CallHost.line + 3));
  EXPECT_EQ(Regs[15], 0xF0000u);
  // The tst after the call read the d1 the service left and set Z; the service had cleared it.
  EXPECT_EQ(Regs[1], 0u);
  EXPECT_EQ(GetZFlag(), 1);
}

TEST_F(Machine, EmptyHostCallSlotIsAFatalError) {
  EXPECT_DEATH(Harness_Call(sym::CallHost.addr), "Host call 1 has no service");
}

// ------------------------------------------------------------------ exceptions

void Install() { Harness_Call(sym::InstallHandler.addr); }
uint32_t Runs() { return uint32_t(rdlong(sym::HandlerRuns.addr)); }

TEST_F(Machine, RaisesBeforeInstallationAreDropped) {
  FlagException(0);
  FlagException(0);
  EXPECT_EQ(exceptions_pending.load(), 0u);
  EXPECT_EQ(exceptions_pending_nums[0], 0);
  Install();
  EXPECT_EQ(exception_handlers[0].load(), sym::Handler.addr);
  Regs[0] = 10;
  Harness_Call(sym::CountLoop.addr);
  EXPECT_EQ(Runs(), 0u);
  FlagException(0);
  EXPECT_EQ(exceptions_pending_nums[0], 1);
  EXPECT_EQ(exceptions_pending.load(), 1u);
}

TEST_F(Machine, EachRaiseIsOneEntryAtATakenBranch) {
  Install();
  for (int i = 0; i < 3; i++) FlagException(0);
  Regs[0] = 10;
  Harness_Call(sym::CountLoop.addr);
  EXPECT_EQ(Runs(), 3u);
  EXPECT_EQ(Regs[0], 0u);  // the loop resumed at its head each time
  EXPECT_EQ(exceptions_pending.load(), 0u);
  EXPECT_EQ(rdest, 0u);
  EXPECT_EQ(Regs[15], 0xF0000u);
}

TEST_F(Machine, UntakenBranchesEnterNothing) {
  Install();
  FlagException(0);
  Regs[0] = 1;  // the bne falls through at once
  Harness_Call(sym::CountLoop.addr);
  EXPECT_EQ(Runs(), 0u);
  EXPECT_EQ(exceptions_pending_nums[0], 1);
}

TEST_F(Machine, RaiseDuringTheHandlerIsServedAfterItsReturn) {
  static int raised;
  raised = 0;
  hcalls[31] = [] {
    if (!raised++) FlagException(0);
    EXPECT_NE(rdest, 0u);  // inside the handler
  };
  Install();
  FlagException(0);
  Regs[0] = 10;
  Harness_Call(sym::CountLoop.addr);
  EXPECT_EQ(Runs(), 2u);
}

TEST_F(Machine, DbfLoopServesNoExceptionUntilTheNextTakenBranch) {
  Install();
  FlagException(0);
  Regs[2] = 0;
  Harness_Call(sym::DbfLoop.addr);
  EXPECT_EQ(Regs[2], 100u);  // 100 passes
  EXPECT_EQ(Regs[3], 0u);    // none served inside the loop
  EXPECT_EQ(Runs(), 1u);     // served at the bne after it
}

TEST_F(Machine, RteRestoresTheFlagsTheBranchSaw) {
  Install();
  FlagException(0);
  Harness_Call(sym::FlagsKept.addr);
  EXPECT_EQ(Runs(), 1u);
  EXPECT_EQ(Regs[2] & 0xFF, 0xFFu);  // smi after the handler still sees N
}

TEST_F(Machine, LowerExceptionNumberIsServedFirst) {
  exception_handlers[3].store(sym::Handler.addr);
  Install();
  FlagException(3);
  FlagException(0);
  EXPECT_EQ(EnterPendingExceptionCore(), sym::Handler.addr);
  EXPECT_EQ(exceptions_pending.load(), 1u << 3);  // number 0 went first
  EXPECT_EQ(exceptions_pending_nums[3], 1);
}

// The wait of the idle host call, with a second thread that raises exception 0 if the wait
// has not ended 300 ms after it began: true when the wait ended before that raise.
bool WaitEndsBeforeTheNextRaise() {
  std::atomic<bool> done{false}, raised{false};
  std::thread timer([&] {
    for (int i = 0; i < 30 && !done; i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done) return;
    raised = true;
    FlagException(0);
  });
  WaitForException();
  done = true;
  const bool early = !raised;
  timer.join();
  return early;
}

TEST_F(Machine, IdleWaitBlocksUntilAnExceptionCanBeEntered) {
  struct Case {
    const char* what;
    bool installed, raisedBefore, entered, inHandler, returnsAtOnce;
  } cases[] = {
      // A raise between the program's last test and the wait is not slept through.
      {"pending", true, true, false, false, true},
      {"nothing pending", true, false, false, false, false},
      // The raise that ended the last wait, served at the branch back into the waiting loop:
      // what the loop waits for may have come, so it looks again before sleeping.
      {"a handler entered since the last wait", true, true, true, false, true},
      // Inside the handler a pending raise waits for its rte: the next tick is worth waiting for.
      {"pending inside the handler", true, true, false, true, false},
      {"entered, and the wait inside the handler", true, true, true, true, false},
      // Before the handler is installed the raises are dropped, but each still ends a wait.
      {"no handler", false, true, false, false, false},
  };
  for (const Case& c : cases) {
    Harness_Reset();
    ASSERT_TRUE(Harness_Load(MACHINE_IMAGE));
    if (c.installed) Install();
    if (c.raisedBefore) FlagException(0);
    if (c.entered) {
      EnterPendingExceptionCore();
      ReturnFromExceptionCore();
    }
    rdest = c.inHandler ? 0x1234 : 0;
    EXPECT_EQ(WaitEndsBeforeTheNextRaise(), c.returnsAtOnce) << c.what;
    rdest = 0;
    // One entry ends one wait: the next one sleeps until a raise.
    if (c.entered && c.returnsAtOnce) EXPECT_FALSE(WaitEndsBeforeTheNextRaise()) << c.what << ", the wait after";
  }
}

TEST_F(Machine, RaisesFromAnotherThreadAreNeverLost) {
  Install();
  std::atomic<bool> go{true};
  const int kRaises = 2000;
  std::thread timer([&] {
    for (int i = 0; i < kRaises; i++) FlagException(0);
    go = false;
  });
  while (go) {
    Regs[0] = 50;
    Harness_Call(sym::CountLoop.addr);
  }
  timer.join();
  while (exceptions_pending.load()) {
    Regs[0] = 50;
    Harness_Call(sym::CountLoop.addr);
  }
  EXPECT_EQ(Runs(), uint32_t(kRaises));
  EXPECT_EQ(exceptions_pending_nums[0], 0);
}

}  // namespace
