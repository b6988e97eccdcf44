// Small helpers used across the host layer, and the debug dumps of the machine state.
// Strings are NUL-terminated byte strings.
#pragma once
#include <cstdint>

// The host's own random generator state (Park-Miller minimal standard).
extern int RandomNum;
// Registers and flags as the last DumpRegsChanged printed them: d0..d7, a0..a7, then X Z N V C.
extern uint32_t PrevRegs[16 + 5];

// While s begins with a blank or a tab, moves the size - 1 bytes after the first one place to
// the front. s must be size bytes long.
void Misc_RemoveWhiteSpace(char* s, int size);
void Misc_strupr(char* s);
// Leaves the directory part of path (at most 256 bytes of it) in szWorkingDir, without one
// trailing "/".
void Misc_FindWorkingDirectory(const char* path);
// Fills s with blanks from its end up to position n - 1 and ends it at n: s needs n + 1 bytes.
void Misc_PadStringWithSpaces(char* s, int n);
// Copies src to dst without its blanks.
void Misc_RemoveSpacesFromString(const char* src, char* dst);
// min when v < min, else max when v >= max, else v.
int Misc_LimitInt(int v, int min, int max);
// The low 16 bits of v as packed decimal, low 8 bits kept.
uint8_t Misc_ConvertToBCD(unsigned int v);
void Misc_SeedRandom(unsigned long seed);
// One step of the generator on RandomNum; returns the new value.
long Misc_GetRandom();
// The same step applied to v, leaving RandomNum alone.
long Misc_NextLongRand(long v);

// Debug dumps, all to standard output.
// Host call 32: "Debug info. PC @ 68k line N.", the registers and eight longs of the stack.
void Call_DumpDebug();
// Host call 16: the two register lines "D: $.. " and "A: $.. ".
void Call_DumpRegs();
// The letters of the set condition flags, in the order X Z N V C.
void DumpFlags();
// The flag letters, then every register changed since the previous call and the line number.
void DumpRegsChanged();
// 1 when a register or flag differs from what DumpRegsChanged last printed.
int RegsChanged();
