/*
 * Wraps the C library's memory calls for the host layer; a failed allocation ends the process, so
 * callers of Memory_Alloc need no null test.
 */
#include "host/memAlloc.h"

#include <cstdlib>
#include <cstring>

#include "host/main.h"

const char kOutOfMemoryMessage[] =
    "Out of Memory!\n\nPlease close all running applications and\n"
    "check you are not running low on disc space.\n";

void Memory_Clear(void* p, size_t n) { memset(p, 0, n); }

void Memory_Set(void* p, int value, size_t n) { memset(p, value, n); }

void* Memory_Alloc(size_t n) {
  void* p = malloc(n);
  if (!p) {
    Main_SysError(kOutOfMemoryMessage, PROG_NAME);
    exit(EXIT_FAILURE);  // a failure, so the parent must not see success
  }
  return p;
}

// A null p is allowed and does nothing.
void Memory_Free(void* p) { free(p); }
