/*
 * Native workloads returning checkable results, except NativeCopy, whose mem must reach offset
 * 0x98000.
 */
#pragma once
#include <cstdint>

uint32_t NativeFib(uint32_t n);
uint32_t NativeTableCalls(uint32_t n);
void NativeCopy(uint8_t* mem, uint32_t n);
uint32_t NativeMulDiv(uint32_t n);
uint32_t NativeBranches(uint32_t n);
