// Loading a program image for the benchmarks, which run it without the loader's checks.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "machine/machine.h"

inline void LoadBenchImage(const char* path) {
  FILE* f = fopen(path, "rb");
  if (!f || fread(m68kram, 1, sizeof m68kram, f) < 32) {
    fprintf(stderr, "cannot load %s\n", path);
    exit(1);
  }
  fclose(f);
  STRam = m68kram;
}
