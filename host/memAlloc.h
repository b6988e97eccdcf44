// Memory helpers of the host layer.
#pragma once
#include <cstddef>

extern const char kOutOfMemoryMessage[];

void Memory_Clear(void* p, size_t n);
void Memory_Set(void* p, int value, size_t n);
// malloc(n); when that fails the process reports it and ends with a non-zero exit code.
void* Memory_Alloc(size_t n);
void Memory_Free(void* p);
