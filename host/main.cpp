// Process entry: brings up the host modules in their order, loads the game's memory image,
// starts the 20 ms timer and hands the main thread to the game program for good.
#include "host/main.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "host/audio.h"
#include "host/configuration.h"
#include "host/gemdos.h"
#include "host/keymap.h"
#include "host/misc.h"
#include "host/screen.h"
#include "host/sdlgui.h"
#include "machine/machine.h"

int bUseFullscreen = 0;
int bDisableSound = 0;
int bQuitProgram = 0;
int bEmulationActive = 1;
int bFullScreenHold = 0;
int bGrabMouse = 0;
char szWorkingDir[WORKING_DIR_SIZE];

const char kUsageText[] =
    "Usage:\n kestrane [options]\n"
    "Where options are:\n"
    "  --help or -h          Print this help text and exit.\n"
    "  --fullscreen or -f    Try to use fullscreen mode.\n"
    "  --nosound             Disable sound (faster!).";

void Main_SysError(const char* message, const char* title) {
  fprintf(stderr, "%s : %s\n", title, message);
}

void Main_Message(const char* message, const char* title) {
  fprintf(stderr, "%s: %s\n", title, message);
}

void Main_PauseEmulation() {
  if (!bEmulationActive) return;
  Audio_EnableAudio(0);
  bEmulationActive = 0;
}

void Main_UnPauseEmulation() {
  if (bEmulationActive) return;
  Audio_EnableAudio(ConfigureParams.soundEnabled);
  bFullScreenHold = 0;
  bEmulationActive = 1;
}

void Main_ReadParameters(int argc, char* argv[]) {
  for (int i = 1; i < argc; i++) {
    const char* arg = argv[i];
    if (arg[0] == '\0') continue;
    if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
      puts(kUsageText);
      exit(0);
    }
    if (strcmp(arg, "--fullscreen") == 0 || strcmp(arg, "-f") == 0) {
      bUseFullscreen = 1;
    } else if (strcmp(arg, "--nosound") == 0) {
      bDisableSound = 1;
      ConfigureParams.soundEnabled = 0;
    } else {
      fprintf(stderr, "Illegal parameter: %s\n", arg);
    }
  }
}

void Main_Init() {
  // No SDL timer: its thread wakes every millisecond; the vertical blank has a thread of its own.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
    fprintf(stderr, "Could not initialize the SDL library:\n %s\n", SDL_GetError());
    exit(-1);
  }
  // The joystick's buttons are the only input; without one the game gets none.
  SDL_JoystickOpen(0);
  Misc_SeedRandom(1043618);
  SDLGui_Init();  // without the font the menus only lack their text
  Screen_Init();
  Init680x0();
  Audio_Init(!bDisableSound);
  Keymap_Init();
  GemDOS_Init();
  GemDOS_InitDrives();
  if (bQuitProgram) {
    SDL_Quit();
    exit(-2);
  }
}

void Main_UnInit() {
  Screen_ReturnFromFullScreen();
  GemDOS_UnInitDrives();
  Audio_UnInit();
  SDLGui_UnInit();
  Screen_UnInit();
  SDL_Quit();
}

Uint32 vbl_callback(Uint32 /*interval*/, void* /*param*/) {
  FlagException(0);
  return 20;  // the period stays 20 ms whatever was passed in
}

namespace {
constexpr long kNsPerMs = 1000000, kNsPerS = 1000000000;
// Further behind than this the process was stopped: the ticks it slept through are dropped.
constexpr long kCatchUpNs = kNsPerS;

long NsAfter(const timespec& a, const timespec& b) {
  return (b.tv_sec - a.tv_sec) * kNsPerS + (b.tv_nsec - a.tv_nsec);
}

void AddNs(timespec& t, long ns) {
  t.tv_nsec += ns;
  t.tv_sec += t.tv_nsec / kNsPerS;
  t.tv_nsec %= kNsPerS;
}

// Each tick sleeps to an absolute deadline 20 ms after the last one, so a late wake-up takes
// nothing from the next period and the ticks never drift; a tick woken late is raised at once.
[[noreturn]] void VblTimerLoop() {
  timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  Uint32 period = 20;
  for (;;) {
    AddNs(deadline, long(period) * kNsPerMs);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
    period = vbl_callback(period, nullptr);
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (NsAfter(deadline, now) > kCatchUpNs) deadline = now;
  }
}
}  // namespace

void Main_StartVblTimer() { std::thread(VblTimerLoop).detach(); }

void sig_handler(int signum) {
  if (signum != SIGSEGV) return;
  puts("Segfault! All is lost! Abandon ship!");
  Call_DumpDebug();
  fflush(stdout);  // abort does not flush: the dump must reach a pipe or file too
  abort();
}

static void Main_InstallCrashHandler() {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = sig_handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(SIGSEGV, &sa, nullptr);
}

static void Main_FindWorkingDirectory(const char* argv0) {
  Misc_FindWorkingDirectory(argv0);
  char fromArgv[WORKING_DIR_SIZE];
  memcpy(fromArgv, szWorkingDir, sizeof fromArgv);
  // A current directory longer than the buffer leaves the one found from argv[0].
  if (!getcwd(szWorkingDir, sizeof szWorkingDir)) memcpy(szWorkingDir, fromArgv, sizeof fromArgv);
}

int main(int argc, char* argv[]) {
  Main_InstallCrashHandler();
  srandom(unsigned(time(nullptr)));
  Main_FindWorkingDirectory(argc > 0 ? argv[0] : "");
  Configuration_SetDefault();
  Main_ReadParameters(argc, argv);
  Main_Init();
  if (bUseFullscreen) Screen_EnterFullScreen();
  Main_StartVblTimer();  // never stopped
  Main_UnPauseEmulation();
  Start680x0();  // the game program never returns in this system
  Main_UnInit();
  return 0;
}
