// Process entry: start-up, command line, the 20 ms timer, the crash handler and shutdown.
#pragma once
#include <SDL.h>

constexpr int WORKING_DIR_SIZE = 256;
// The program's title in messages.
constexpr char PROG_NAME[] = "Kestrane";

extern int bUseFullscreen;   // "--fullscreen" / "-f" was given
extern int bDisableSound;    // "--nosound" was given
extern int bQuitProgram;     // a quit was requested
extern int bEmulationActive; // running, not paused
extern int bFullScreenHold;  // frames are held back while in full screen
// The mouse grab wanted (start-up state); the display applies it when it sets a window mode.
extern int bGrabMouse;
extern char szWorkingDir[WORKING_DIR_SIZE];  // the directory the process was started in

extern const char kUsageText[];

// Applies the command-line options; "--help" / "-h" prints the usage and ends the process.
void Main_ReadParameters(int argc, char* argv[]);
// Brings up SDL and the host modules in their order; ends the process on failure.
void Main_Init();
void Main_UnInit();
void Main_PauseEmulation();
void Main_UnPauseEmulation();
// One tick of the vertical blank: raises the game's exception 0; the result is the period
// in ms (20, whatever interval is passed in).
Uint32 vbl_callback(Uint32 interval, void* param);
// Starts the thread of the vertical blank, which calls vbl_callback every 20 ms from now on,
// on absolute deadlines; it runs until the process ends.
void Main_StartVblTimer();
// The SIGSEGV handler: prints the crash line and the debug dump, then aborts.
void sig_handler(int signum);
// "title : message" and "title: message" on standard error.
void Main_SysError(const char* message, const char* title);
void Main_Message(const char* message, const char* title);
