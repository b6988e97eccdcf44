// Runs translated game routines one at a time: set registers and memory, call a routine by
// its address, get control back when it returns.
#pragma once
#include <cstdint>
#include <string>

#include "machine/machine.h"

// Clears the whole machine: registers, flags, memory, exception state, host calls but slot 0.
void Harness_Reset();
// Loads an image file into the memory as the start-up does (quietly).
bool Harness_Load(const std::string& path);
// Calls the routine at addr with the current registers; returns when it returns.
// a7 must point at usable stack (Harness_Reset sets it to 0xF0000).
void Harness_Call(uint32_t addr);
// Runs the program from its entry, as Start680x0 does; returns when it jumps to the sentinel.
void Harness_RunFromEntry();
// Runs a build's Start680x0 (harness_entry set, or 0 for the program's entry) until the
// program jumps to the sentinel; for the benchmarks, which hold more than one build.
void Harness_Run(void (*start)());
