#include "machine/machine.h"
#include "machine/body.h"

#include <cstdio>
#include <cstdlib>

uint32_t Regs[16];
uint32_t N, nZ, C, V, X;
uint32_t bN, bnZ, bC, bV, bX;
int32_t line_no;
uint32_t rdest;
uint8_t m68kram[M68K_RAM_SIZE];
uint8_t* STRam;
uint32_t m68k::frames[m68k::kDepthLimit];

void MemFault(uint32_t addr, uint32_t size, int32_t line) {
  fflush(stdout);
  fprintf(stderr, "Memory access outside the image at line %d: $%x (%u bytes).\n", line, addr,
          size);
  abort();
}

void ReportBadJumpTarget(uint32_t target) {
  printf("Bad jump target at line %d: $%x (rdest=$%x).\n", line_no, target, rdest);
  fflush(stdout);
  abort();
}

void Machine_Halted() {
  // The game program branched to itself: no interrupt, input or frame can come any more.
  fflush(stdout);
  fprintf(stderr, "Game program stopped at line %d.\n", line_no);
  exit(0);
}

void Call_ServiceNotWritten() {
  // d0.w the entry (-1: a routine of a table, no service; -2: a stop of the program's own),
  // a0 its name: read through the checked accessors, bounded, so a wrong pointer still gives a
  // line.
  char name[96];
  uint32_t a = Regs[8];
  size_t n = 0;
  while (n + 1 < sizeof name && MemInImage(a + uint32_t(n), 1) && m68kram[a + n] >= 32 &&
         m68kram[a + n] < 127) {
    name[n] = char(m68kram[a + n]);
    n++;
  }
  name[n] = 0;
  fflush(stdout);
  if ((Regs[0] & 0xFFFF) == 0xFFFE)  // a stop the program cannot go on from
    fprintf(stderr, "Game program stopped at %s (line %d).\n", name, line_no);
  else if ((Regs[0] & 0xFFFF) == 0xFFFF)
    fprintf(stderr, "Routine %s is not written yet.\n", name);
  else
    fprintf(stderr, "Service %d (%s) is not written yet.\n", int(Regs[0] & 0xFFFF), name);
  exit(EXIT_FAILURE);
}

void Machine_NullHostCall(int slot) {
  fflush(stdout);
  fprintf(stderr, "Host call %d has no service (line %d).\n", slot, line_no);
  abort();
}

void DivideByZero() {
  // Reported a limited number of times: a game loop dividing by zero would flood the terminal.
  static int reported;
  if (reported < 20) {
    reported++;
    fprintf(stderr, "Divide by zero at line %d: the register is left as it was.\n", line_no);
  }
}
