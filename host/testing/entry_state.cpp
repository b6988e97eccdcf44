// The start-up module's state and hooks for programs that link the host library without the
// entry (tests and benchmarks): nothing quits, pauses or reports.
#include "host/main.h"

int bQuitProgram;
int bFullScreenHold;
int bGrabMouse;
char szWorkingDir[WORKING_DIR_SIZE];
void Main_PauseEmulation() {}
void Main_UnPauseEmulation() {}
void Main_SysError(const char*, const char*) {}
