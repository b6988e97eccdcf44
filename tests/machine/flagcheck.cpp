// Runs the workout routine and prints the whole machine state it leaves.
#include <cstdio>

#include "harness.h"
#include "machine_symbols.h"

int main() {
  Harness_Reset();
  if (!Harness_Load(MACHINE_IMAGE)) return 2;
  Harness_Call(machine_sym::Workout.addr);
  for (int i = 0; i < 16; i++) printf("r%d=%08x\n", i, Regs[i]);
  printf("N=%d Z=%d V=%d C=%d X=%d\n", N != 0, nZ == 0, V != 0, C != 0, X != 0);
  uint64_t h = 1469598103934665603ull;
  for (uint32_t a = 0; a < M68K_RAM_SIZE; a++) h = (h ^ m68kram[a]) * 1099511628211ull;
  printf("memory=%016llx\n", (unsigned long long)h);
  return 0;
}
