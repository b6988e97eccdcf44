/*
 * Gives the host layer string, number and random helpers and prints the emulated machine's state
 * for debugging. The random functions share RandomNum, so the sequence depends on the seed and on
 * how often Misc_GetRandom ran. PrevRegs links the change dumps: DumpRegsChanged prints against
 * that snapshot and renews it, while RegsChanged only compares.
 */
#include "host/misc.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "host/file.h"
#include "host/main.h"
#include "machine/machine.h"

int RandomNum;
uint32_t PrevRegs[16 + 5];

void Misc_RemoveWhiteSpace(char* s, int size) {
  if (size < 1) return;
  while (s[0] == ' ' || s[0] == '\t') memmove(s, s + 1, size_t(size - 1));
}

void Misc_strupr(char* s) {
  for (; *s; s++) *s = char(toupper(static_cast<unsigned char>(*s)));
}

void Misc_FindWorkingDirectory(const char* path) {
  // A longer path is cut: every buffer below holds 256 bytes.
  char full[MAX_FILENAME_LENGTH];
  char dir[MAX_FILENAME_LENGTH];
  char name[MAX_FILENAME_LENGTH];
  snprintf(full, sizeof full, "%s", path);
  File_splitpath(full, dir, name, nullptr);
  File_makepath(szWorkingDir, dir, "", nullptr);
  const size_t len = strlen(szWorkingDir);
  // Only one slash goes, so a bare "/" becomes the empty string.
  if (len > 0 && szWorkingDir[len - 1] == '/') szWorkingDir[len - 1] = '\0';
}

void Misc_PadStringWithSpaces(char* s, int n) {
  for (int i = int(strlen(s)); i < n; i++) s[i] = ' ';
  s[n] = '\0';
}

void Misc_RemoveSpacesFromString(const char* src, char* dst) {
  for (; *src; src++)
    if (*src != ' ') *dst++ = *src;
  *dst = '\0';
}

int Misc_LimitInt(int v, int min, int max) {
  if (v < min) return min;
  if (v >= max) return max;
  return v;
}

uint8_t Misc_ConvertToBCD(unsigned int v) {
  const unsigned int w = v & 0xFFFF;
  // The tens go to the high four bits: 42 gives 2 + 16 * 4 = 66, which is 0x42. The byte has room
  // for two digits, so v should be 0 to 99.
  return uint8_t((w % 10) + 16 * (w / 10));
}

void Misc_SeedRandom(unsigned long seed) { RandomNum = int(seed); }

long Misc_NextLongRand(long v) {
  // x * 16807 mod (2^31 - 1) in 32 bits: the product's halves are folded back at bit 31.
  const uint32_t x = uint32_t(v);
  uint32_t lo = 16807u * (x & 0xFFFF);
  const uint32_t hi = 16807u * (x >> 16);
  // The product is lo + hi * 65536. The low 15 bits of hi land in bits 16 to 30; those above stand
  // for multiples of 2^31, which is 1 modulo 2^31 - 1, so hi >> 15 is simply added below. A state
  // of 0 stays 0, and 1 gives 16807.
  lo += (hi & 0x7FFF) << 16;
  if (lo > 0x7FFFFFFFu) lo = (lo & 0x7FFFFFFFu) + 1;
  lo += hi >> 15;
  if (lo > 0x7FFFFFFFu) lo = (lo & 0x7FFFFFFFu) + 1;
  return long(lo);
}

long Misc_GetRandom() {
  RandomNum = int(Misc_NextLongRand(RandomNum));
  return RandomNum;
}

// ---- Debug dumps -------------------------------------------------------------------------------

void Call_DumpRegs() {
  printf("D: ");
  for (int i = 0; i < 8; i++) printf("$%x ", unsigned(GetReg(i)));
  printf("\nA: ");
  for (int i = 8; i < 16; i++) printf("$%x ", unsigned(GetReg(i)));
  printf("\n");
}

void Call_DumpDebug() {
  printf("Debug info. PC @ 68k line %d.\n", line_no);
  Call_DumpRegs();
  printf("Stack:");
  const uint32_t sp = uint32_t(GetReg(15));
  // Starts one long above a7, so the long at a7 itself is not printed.
  for (uint32_t k = 4; k <= 32; k += 4) printf(" $%x", unsigned(MemReadLong(sp + k)));
  printf("\n");
}

// The flags as 0 or 1, in the order X Z N V C.
static void ReadFlags(uint32_t* f) {
  f[0] = GetXFlag() != 0;
  f[1] = GetZFlag() != 0;
  f[2] = GetNFlag() != 0;
  f[3] = GetVFlag() != 0;
  f[4] = GetCFlag() != 0;
}

void DumpFlags() {
  static const char kLetters[] = "XZNVC";
  uint32_t f[5];
  ReadFlags(f);
  for (int i = 0; i < 5; i++)
    if (f[i]) putchar(kLetters[i]);
}

void DumpRegsChanged() {
  DumpFlags();
  for (int r = 0; r < 16; r++) {
    const uint32_t v = uint32_t(GetReg(r));
    if (v != PrevRegs[r]) {
      printf(" %c%d:%x->%x", r < 8 ? 'd' : 'a', r & 7, unsigned(PrevRegs[r]), unsigned(v));
      PrevRegs[r] = v;
    }
  }
  // DumpFlags printed whichever flags are set, changed or not; this stores them for RegsChanged.
  ReadFlags(PrevRegs + 16);
  printf(" @%d\n", line_no);
}

int RegsChanged() {
  for (int r = 0; r < 16; r++)
    if (uint32_t(GetReg(r)) != PrevRegs[r]) return 1;
  uint32_t f[5];
  ReadFlags(f);
  return memcmp(f, PrevRegs + 16, sizeof f) != 0;
}
