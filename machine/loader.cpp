#include <cstdio>
#include <cstdlib>

#include "machine/machine.h"

static uint32_t reloc_pos;

// Without this check a list that runs off the image would make the walk read past m68kram.
static bool InImage(uint32_t a, uint32_t n) { return MemInImage(a, n); }

uint32_t get_fixup(uint32_t previous, uint32_t codeEnd) {
  if (previous == 0) {
    if (!InImage(codeEnd, 4)) return 0;
    uint32_t first = uint32_t(rdlong(codeEnd));
    reloc_pos = codeEnd + 4;
    return first == 0 ? 0 : first + 28;
  }
  for (;;) {
    if (!InImage(reloc_pos, 1)) return 0;
    uint32_t step = uint32_t(rdbyte(reloc_pos)) & 0xFF;
    if (step == 0) return 0;
    reloc_pos++;
    if (step == 1) {
      previous += 254;
      continue;
    }
    return previous + step;
  }
}

void load_binfile(const char* path) {
  FILE* f = fopen(path, "rb");
  if (!f) {
    fprintf(stderr, "Error opening 68k-binary '%s'\n", path);
    exit(-2);
  }
  fseek(f, 0, SEEK_END);
  long size = ftell(f);
  fseek(f, 0, SEEK_SET);
  const uint32_t base = 0;
  if (size < 0 || uint64_t(size) + base >= M68K_RAM_SIZE) {
    fprintf(stderr, "68k-binary '%s' is too large: 0x%lx bytes, the memory image holds 0x%x.\n",
            path, size, M68K_RAM_SIZE);
    fclose(f);
    exit(-2);
  }
  // What was read is the image: a file that shrank after its size was taken is checked as the
  // bytes that came, not as the zeros after them.
  size = long(fread(m68kram + base, 1, size_t(size), f));
  fclose(f);

  // The header, the text it announces and the first relocation long must all be in the file.
  uint32_t codeEnd = size >= 6 ? uint32_t(rdlong(2)) + 28 : 0;
  if (size < 32 || codeEnd < 28 || uint64_t(codeEnd) + 4 > uint64_t(size)) {
    fprintf(stderr, "68k-binary '%s' is truncated: 0x%lx bytes, code end 0x%x.\n", path, size,
            codeEnd);
    exit(-2);
  }
  int fixups = 0;
  for (uint32_t p = get_fixup(0, codeEnd); p != 0; p = get_fixup(p, codeEnd)) {
    if (!InImage(p, 4)) {
      fprintf(stderr, "Reloc position 0x%x lies outside the image.\n", p);
      exit(-2);
    }
    fixups++;
    uint32_t v = uint32_t(rdlong(p));
    wrlong(p, v + base);
    if (v > codeEnd) fprintf(stderr, "Reloc 0x%x (0x%x) out of range..\n", v, p);
  }
  fprintf(stderr, "%s: 0x%lx bytes (code end 0x%x), %d fixups; loaded at 0x%x.\n", path, size,
          codeEnd, fixups, base);
}

void Init680x0() {
  STRam = m68kram;
  load_binfile("zt3.s.bin");
}

void m68k_print_line_no() {
  printf("Hello. At zt3.s line %d.\n", line_no);
  fflush(stdout);
}
