// Writes a 68000 program of a given number of lines, shaped like the game program: routines
// of straight-line code with conditional branches, loops, calls, table jumps and returns.
// Used to measure how long the translated code takes to compile.
// Usage: stress_gen LINES                (the program on standard output)
//        stress_gen LINES DIR FILES      (DIR/main.s, which includes DIR/part_K.s, K < FILES)
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

int main(int argc, char** argv) {
  long lines = argc > 1 ? atol(argv[1]) : 40000;
  const char* dir = argc > 3 ? argv[2] : nullptr;
  int files = argc > 3 ? atoi(argv[3]) : 1;
  if (files < 1) files = 1;
  int part = 0;
  FILE* top = stdout;
  if (dir) {
    top = fopen((std::string(dir) + "/main.s").c_str(), "w");
    if (!top) return 1;
  }
  // The routines go to the parts in turn, about as many lines to each.
  auto nextPart = [&](long n) {
    if (!dir || part >= files || n < lines * part / files) return;
    std::string name = "part_" + std::to_string(part++) + ".s";
    fprintf(top, "\tinclude\t\"%s\"\n", name.c_str());
    if (!freopen((std::string(dir) + "/" + name).c_str(), "w", stdout)) exit(1);
  };
  std::mt19937 rng(12345);
  auto r = [&](int n) { return int(rng() % unsigned(n)); };
  const char* body[] = {
      "move.l d%d,d%d", "add.w d%d,d%d",  "sub.l d%d,d%d",   "and.w d%d,d%d", "or.l d%d,d%d",
      "eor.w d%d,d%d",  "cmp.l d%d,d%d",  "move.w 4(a%d),d%d", "move.l d%d,8(a%d)",
      "addx.l d%d,d%d", "muls d%d,d%d",   "lsl.l #3,d%d ; %d", "asr.w #2,d%d ; %d", "tst.l d%d ; %d",
      "swap d%d ; %d",   "ext.l d%d ; %d",  "neg.w d%d ; %d",    "clr.b d%d ; %d",  "move.b (a%d)+,d%d",
      "btst #%d,d%d",   "moveq #%d,d%d",  "addq.l #1,d%d ; %d", "move.w d%d,-(a%d)"};
  const char* cond[] = {"beq", "bne", "bpl", "bmi", "bcc", "bcs", "bgt", "ble", "bge", "blt", "bhi", "bls"};
  long n = 0;
  int routine = 0;
  fprintf(top, "Entry:\tjmp\tR0\n");
  n++;
  if (dir) fflush(top);
  while (n < lines) {
    nextPart(n);
    int len = 20 + r(60);
    printf("R%d:\n", routine);
    printf("\tmovem.l\td0-d7/a0-a4,-(a7)\n");
    n += 2;
    int i = 0;
    for (; i < len && n < lines - 14; i++, n++) {
      int k = r(100);
      // Only every fifth line carries a label, as in real code most lines are no target.
      if (i % 5 == 0) printf(".l%d:\n", i);
      if (k < 12) {
        printf("\t%s\t.l%d\n", cond[r(12)], (i / 5 + 1 + r(2)) * 5);
      } else if (k < 14 && routine > 0) {
        printf("\tjsr\tR%d\n", r(routine));
      } else if (k < 15) {
        printf("\tdbf\td%d,.l%d\n", r(8), (i / 5) * 5);
      } else if (k < 16 && routine > 0) {
        printf("\tmovea.l\t#R%d,a2\n", r(routine));
        printf("\tjsr\t(a2)\n");
        n++;
      } else if (k < 20) {
        printf("\tlea\t%d(a%d),a%d\n", r(64), r(5), r(5));
      } else {
        const char* f = body[r(sizeof body / sizeof *body)];
        printf("\t");
        printf(f, r(8), r(5));
        printf("\n");
      }
    }
    // Branches near the end land in this tail.
    for (int t = (i + 4) / 5 * 5; t <= i + 15; t += 5) printf(".l%d:\tnop\n", t);
    n += 4;
    printf("\tmovem.l\t(a7)+,d0-d7/a0-a4\n\trts\n");
    n += 2;
    routine++;
  }
  return 0;
}
