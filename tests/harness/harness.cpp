/*
 * Puts the emulated machine into a known state and runs translated code by handing Start680x0 to
 * Harness_Run, with harness_entry naming the routine, or 0 for the program's entry; a called
 * routine finds the sentinel as its return address.
 */
#include "harness.h"

#include <cstdio>
#include <cstring>

#include "machine/body.h"

void Harness_Reset() {
  memset(Regs, 0, sizeof Regs);
  N = nZ = C = V = X = 0;
  bN = bnZ = bC = bV = bX = 0;
  line_no = 0;
  rdest = 0;
  exceptions_pending.store(0);
  exception_entered_since_wait = false;
  for (int i = 0; i < 32; i++) {
    exceptions_pending_nums[i] = 0;
    exception_handlers[i].store(0);
  }
  memset(m68kram, 0, sizeof m68kram);
  STRam = m68kram;
  for (int i = 1; i < HCALL_SLOTS; i++) hcalls[i] = nullptr;
  hcalls[0] = SetExceptionHandler;
  hcalls[33] = Call_ServiceNotWritten;
  Regs[15] = 0xF0000;
}

bool Harness_Load(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  size_t n = fread(m68kram, 1, sizeof m68kram - 1, f);
  fclose(f);
  // A file of 28 bytes or fewer counts as a failed load, though its bytes are already in memory.
  return n > 28;
}

void Harness_Call(uint32_t addr) {
  Regs[15] -= 4;
  wrlong(Regs[15], HARNESS_SENTINEL);
  harness_entry = addr;
  Harness_Run(Start680x0);
}

void Harness_RunFromEntry() {
  harness_entry = 0;
  Harness_Run(Start680x0);
}
