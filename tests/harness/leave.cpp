// The way in and out of Start680x0 for tests and benchmarks. The program leaves through a
// jump back to the caller (Harness_Leave never returns into Start680x0), so that the compiler
// need not keep the program's registers for a return path. The jump passes over no object
// with a destructor: Start680x0 has none.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "harness.h"
#include "machine/body.h"

uint32_t harness_entry;
uint32_t (*harness_dispatch_hook)(uint32_t target);

namespace {
std::jmp_buf* g_leave = nullptr;  // innermost Harness_Run
}

void Harness_Run(void (*start)()) {
  std::jmp_buf here;
  std::jmp_buf* outer = g_leave;
  g_leave = &here;
  if (setjmp(here) == 0) start();
  g_leave = outer;
}

void Harness_Leave() {
  if (!g_leave) {
    fprintf(stderr, "The program returned to the harness, which did not call it.\n");
    abort();
  }
  std::longjmp(*g_leave, 1);
}
