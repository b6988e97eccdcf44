#include "machine/machine.h"
#include "machine/ops.h"

#include <cstdio>
#include <cstdlib>

uint32_t Regs[16];
uint32_t N, nZ, C, V, X;
uint32_t bN, bnZ, bC, bV, bX;
int32_t line_no;
uint32_t rdest;
uint8_t m68kram[M68K_RAM_SIZE];
uint8_t* STRam;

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
