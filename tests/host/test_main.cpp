// Start-up module: command line, timer callback, crash handler, messages; the helpers and the
// debug dumps of misc; the allocation failure of memAlloc.
// The entry's own file is compiled in here with its main renamed, so its globals and
// functions are the real ones; the whole process is tested by the scripts in tests/e2e.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/audio.h"
#include "host/configuration.h"
#include "host/gemdos.h"
#include "host/main.h"
#include "host/memAlloc.h"
#include "host/misc.h"
#include "host/screen.h"
#include "machine/machine.h"

#define main kestrane_main
#include "host/main.cpp"
#undef main

// Modules that this test binary does not link; weak so that real ones win when present.
__attribute__((weak)) int SDLGui_Init() { return 0; }
__attribute__((weak)) int SDLGui_UnInit() { return 0; }
__attribute__((weak)) void Keymap_Init() {}
__attribute__((weak)) void Start680x0() {}

namespace {

// Runs Main_ReadParameters on a copy of the arguments, as the process would get them.
void ReadParams(std::vector<std::string> args) {
  args.insert(args.begin(), "kestrane");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Main_ReadParameters(int(args.size()), argv.data());
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuration_SetDefault();
    bUseFullscreen = bDisableSound = 0;
  }
};

struct ParamCase {
  std::vector<std::string> args;
  int fullscreen;
  int sound;  // 1: sound stays enabled
  const char* stderrText;
};

TEST_F(CommandLine, OptionsSetFlagsAndOthersAreReportedInOrder) {
  const ParamCase cases[] = {
      {{}, 0, 1, ""},
      {{""}, 0, 1, ""},
      {{"-f"}, 1, 1, ""},
      {{"--fullscreen"}, 1, 1, ""},
      {{"--nosound", "-f"}, 1, 0, ""},
      {{"-x", "", "--nosound"}, 0, 0, "Illegal parameter: -x\n"},
      // Only the exact short forms count; case matters.
      {{"-fx", "-hx", "-F", "--FULLSCREEN", "-nosound", "--fullscreenx"},
       0,
       1,
       "Illegal parameter: -fx\nIllegal parameter: -hx\nIllegal parameter: -F\n"
       "Illegal parameter: --FULLSCREEN\nIllegal parameter: -nosound\n"
       "Illegal parameter: --fullscreenx\n"},
  };
  for (const auto& c : cases) {
    SetUp();
    ::testing::internal::CaptureStderr();
    ReadParams(c.args);
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::string label;
    for (const auto& a : c.args) label += "[" + a + "]";
    EXPECT_EQ(bUseFullscreen, c.fullscreen) << label;
    EXPECT_EQ(bDisableSound, c.sound ? 0 : 1) << label;
    EXPECT_EQ(ConfigureParams.soundEnabled, c.sound) << label;
    EXPECT_EQ(err, c.stderrText) << label;
  }
}

TEST_F(CommandLine, HelpPrintsUsageAndEndsAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Standard output goes to the checked stream; an option after the help is never looked at.
  const char* expected =
      "^Illegal parameter: -x\nUsage:\n kestrane \\[options\\]\nWhere options are:\n"
      "  --help or -h          Print this help text and exit\\.\n"
      "  --fullscreen or -f    Try to use fullscreen mode\\.\n"
      "  --nosound             Disable sound \\(faster!\\)\\.\n$";
  for (const char* help : {"--help", "-h"}) {
    EXPECT_EXIT(
        {
          fflush(stdout);  // what the test runner printed stays out of the checked stream
          dup2(2, 1);
          ReadParams({"-x", help, "-y"});
          fflush(stdout);
        },
        ::testing::ExitedWithCode(0), expected)
        << help;
  }
}

TEST(MainMessages, TitleComesFirst) {
  ::testing::internal::CaptureStderr();
  Main_SysError("disc full", "Kestrane");
  Main_Message("saved", "Kestrane");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Kestrane : disc full\nKestrane: saved\n");
}

// ---- Initialisation ------------------------------------------------------------------------

TEST(MainInit, QuitRequestedDuringStartUpEndsWithMinusTwo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Run in the directory the build fills with the image and the assets.
  const std::string runDir = std::string(KESTRANE_BINARY_DIR) + "/run";
  if (access((runDir + "/zt3.s.bin").c_str(), R_OK) != 0) GTEST_SKIP() << "no image in " << runDir;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const struct {
    int quit;
    int code;
  } cases[] = {{1, 254}, {0, 7}};  // 7: Main_Init returned
  for (auto c : cases) {
    EXPECT_EXIT(
        {
          if (chdir(runDir.c_str()) != 0) exit(3);
          Configuration_SetDefault();
          bDisableSound = 1;
          bQuitProgram = c.quit;
          Main_Init();
          exit(m68kram[0] || m68kram[1] ? 7 : 4);  // the image was loaded
        },
        ::testing::ExitedWithCode(c.code), "")
        << "quit " << c.quit;
  }
}

// ---- Timer ---------------------------------------------------------------------------------

class Timer : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() {
    for (auto& h : exception_handlers) h.store(0);
    memset(exceptions_pending_nums, 0, sizeof exceptions_pending_nums);
    exceptions_pending.store(0);
  }
};

TEST_F(Timer, RaisesExceptionZeroOnlyOnceAHandlerIsInstalledAndKeeps20ms) {
  // Ticks before the game installs its handler are lost.
  EXPECT_EQ(vbl_callback(20, nullptr), 20u);
  EXPECT_EQ(exceptions_pending.load(), 0u);
  EXPECT_EQ(exceptions_pending_nums[0], 0);

  exception_handlers[0].store(0x1234);
  // Whatever interval is passed in, the next call is asked for 20 ms later.
  for (Uint32 interval : {20u, 1u, 1000u}) EXPECT_EQ(vbl_callback(interval, nullptr), 20u);
  EXPECT_EQ(exceptions_pending.load(), 1u);
  EXPECT_EQ(exceptions_pending_nums[0], 3);
  for (int i = 1; i < 32; i++) EXPECT_EQ(exceptions_pending_nums[i], 0) << i;
}

// The thread of the vertical blank raises 500 ticks in 10 s within a tick, counted half a
// tick after the 500th is due: its deadlines are absolute, so no wake-up's lateness adds up.
// In a process of its own, since the thread is never stopped.
TEST(TimerThread, Raises500TicksInTenSeconds) {
  EXPECT_EXIT(
      {
        exception_handlers[0].store(0x1234);
        const auto start = std::chrono::steady_clock::now();
        Main_StartVblTimer();
        std::this_thread::sleep_until(start + std::chrono::milliseconds(10010));
        int ticks = 0;
        while (exceptions_pending.load() != 0) {
          EnterPendingExceptionCore();
          ticks++;
        }
        fprintf(stderr, "%d ticks\n", ticks);
        exit(ticks >= 499 && ticks <= 501 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "ticks");
}

// ---- Debug dumps ---------------------------------------------------------------------------

class Dumps : public ::testing::Test {
 protected:
  void SetUp() override {
    memset(Regs, 0, sizeof Regs);
    memset(PrevRegs, 0, sizeof PrevRegs);
    N = V = C = X = 0;
    nZ = 1;
    line_no = 0;
  }
  void TearDown() override { SetUp(); }
  static std::string Capture(void (*f)()) {
    ::testing::internal::CaptureStdout();
    f();
    return ::testing::internal::GetCapturedStdout();
  }
};

TEST_F(Dumps, DebugDumpShowsLineRegistersAndEightLongsAboveA7) {
  line_no = 22421;
  const uint32_t sp = 0xEFF00;
  Regs[15] = sp;
  MemWriteLong(sp, 0x55555555);  // the top long itself is not shown
  for (int k = 1; k <= 9; k++) MemWriteLong(sp + 4 * k, k);
  const std::string once = Capture(Call_DumpDebug);
  EXPECT_EQ(once,
            "Debug info. PC @ 68k line 22421.\n"
            "D: $0 $0 $0 $0 $0 $0 $0 $0 \n"
            "A: $0 $0 $0 $0 $0 $0 $0 $eff00 \n"
            "Stack: $1 $2 $3 $4 $5 $6 $7 $8\n");
  // The dump changes nothing.
  EXPECT_EQ(Capture(Call_DumpDebug), once);
  for (int k = 0; k <= 9; k++) MemWriteLong(sp + 4 * k, 0);
}

TEST_F(Dumps, RegisterLinesAreUnpaddedLowerCaseHex) {
  const uint32_t values[16] = {0x80000000, 10,         0xFFFFFFFF, 0xABCDEF, 1, 0, 0, 0,
                               0,          0x7FFFFFFF, 0,          0,        0, 0, 0, 0xF0000};
  memcpy(Regs, values, sizeof Regs);
  EXPECT_EQ(Capture(Call_DumpRegs),
            "D: $80000000 $a $ffffffff $abcdef $1 $0 $0 $0 \n"
            "A: $0 $7fffffff $0 $0 $0 $0 $0 $f0000 \n");
}

TEST_F(Dumps, ChangedRegistersArePrintedOnceWithFlagsAndLine) {
  line_no = 12;
  X = 0x80000000;  // any non-zero X counts as set
  nZ = 0;
  C = 1;
  Regs[3] = 5;
  Regs[15] = 0xF0000;
  EXPECT_TRUE(RegsChanged());
  EXPECT_EQ(Capture(DumpRegsChanged), "XZC d3:0->5 a7:0->f0000 @12\n");
  EXPECT_FALSE(RegsChanged());
  EXPECT_EQ(Capture(DumpRegsChanged), "XZC @12\n");

  // A flag alone is a change too.
  N = 1;
  EXPECT_TRUE(RegsChanged());
  Regs[3] = 4;
  EXPECT_EQ(Capture(DumpRegsChanged), "XZNC d3:5->4 @12\n");
  EXPECT_FALSE(RegsChanged());
}

TEST_F(Dumps, CrashHandlerPrintsDumpAndAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  line_no = 77;
  Regs[0] = 0xA;
  Regs[15] = 0xEFF00;
  EXPECT_EXIT(
      {
        fflush(stdout);
        dup2(2, 1);
        sig_handler(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGABRT),
      "^Segfault! All is lost! Abandon ship!\n"
      "Debug info\\. PC @ 68k line 77\\.\n"
      "D: \\$a \\$0 \\$0 \\$0 \\$0 \\$0 \\$0 \\$0 \n"
      "A: \\$0 \\$0 \\$0 \\$0 \\$0 \\$0 \\$0 \\$eff00 \n"
      "Stack:( \\$0){8}\n");
  // Any other signal is ignored.
  ::testing::internal::CaptureStdout();
  sig_handler(SIGINT);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// ---- Helpers -------------------------------------------------------------------------------

TEST(MiscRandom, ParkMillerMinimalStandard) {
  // The published sequence from seed 1.
  Misc_SeedRandom(1);
  EXPECT_EQ(Misc_GetRandom(), 16807);
  EXPECT_EQ(Misc_GetRandom(), 282475249);
  EXPECT_EQ(Misc_GetRandom(), 1622650073);
  EXPECT_EQ(RandomNum, 1622650073);
  // Against plain 64-bit arithmetic where the halves and the folds matter.
  for (long v : {1L, 2L, 65535L, 65536L, 127773L, 1043618L, 0x7FFFFFFEL, 0x40000000L, 0x7FFF0000L,
                 0x12345678L}) {
    const long expected = long((int64_t(v) * 16807) % 0x7FFFFFFF);
    EXPECT_EQ(Misc_NextLongRand(v), expected) << v;
  }
  EXPECT_EQ(RandomNum, 1622650073);  // untouched by the pure step
}

TEST(MiscNumbers, LimitAndBCD) {
  struct {
    int v, min, max, want;
  } limits[] = {{5, 0, 10, 5}, {-1, 0, 10, 0}, {10, 0, 10, 10}, {11, 0, 10, 10}, {0, 0, 10, 0}};
  for (auto c : limits) EXPECT_EQ(Misc_LimitInt(c.v, c.min, c.max), c.want) << c.v;
  struct {
    unsigned v, want;
  } bcd[] = {{0, 0x00}, {9, 0x09}, {10, 0x10}, {42, 0x42}, {99, 0x99}, {100, 0xA0},
             {0x10000 + 42, 0x42}};
  for (auto c : bcd) EXPECT_EQ(Misc_ConvertToBCD(c.v), c.want) << c.v;
}

TEST(MiscStrings, EditInPlace) {
  char s[16] = " \t key = 1";
  Misc_RemoveWhiteSpace(s, sizeof s);
  EXPECT_STREQ(s, "key = 1");
  char blank[4] = "  ";
  Misc_RemoveWhiteSpace(blank, sizeof blank);  // stops at the terminator
  EXPECT_STREQ(blank, "");

  char up[] = "Abc-9z";
  Misc_strupr(up);
  EXPECT_STREQ(up, "ABC-9Z");

  char pad[8] = "ab";
  memset(pad + 3, 'x', 5);
  Misc_PadStringWithSpaces(pad, 6);
  EXPECT_STREQ(pad, "ab    ");

  char dst[16];
  Misc_RemoveSpacesFromString(" a b  c ", dst);
  EXPECT_STREQ(dst, "abc");
}

TEST(MiscWorkingDirectory, DirectoryPartOfProgramPath) {
  const struct {
    const char* path;
    const char* dir;
  } cases[] = {
      {"/usr/local/bin/kestrane", "/usr/local/bin"},
      {"./run/kestrane", "./run"},
      {"kestrane", "."},
  };
  for (auto c : cases) {
    Misc_FindWorkingDirectory(c.path);
    EXPECT_STREQ(szWorkingDir, c.dir) << c.path;
  }
}

TEST(MiscWorkingDirectory, LongPathIsCutToTheBuffer) {
  // A directory path longer than the 256-byte buffer.
  std::string path;
  while (path.size() < 600) path += "/some_rather_long_directory_name";
  path += "/kestrane";
  memset(szWorkingDir, 'z', sizeof szWorkingDir);
  Misc_FindWorkingDirectory(path.c_str());
  const size_t len = strnlen(szWorkingDir, sizeof szWorkingDir);
  ASSERT_LT(len, sizeof szWorkingDir);
  EXPECT_GT(len, 200u);
  EXPECT_EQ(path.compare(0, len, szWorkingDir), 0);
}

TEST(MemAlloc, FailureReportsAndExitsNonZero) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator reports a huge request itself";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(Memory_Alloc(SIZE_MAX / 2), ::testing::ExitedWithCode(EXIT_FAILURE),
              "^Kestrane : Out of Memory!\n\nPlease close all running applications and\n"
              "check you are not running low on disc space\\.\n\n$");
  void* p = Memory_Alloc(16);
  ASSERT_NE(p, nullptr);
  Memory_Set(p, 0xAB, 16);
  Memory_Clear(p, 8);
  EXPECT_EQ(static_cast<unsigned char*>(p)[7], 0);
  EXPECT_EQ(static_cast<unsigned char*>(p)[8], 0xAB);
  Memory_Free(p);
#endif
}

}  // namespace
