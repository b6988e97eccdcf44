/*
 * Calls a module entry while docked, with a model, a time and a slot in the registers, then
 * searches the object table for the matching record and prints its bytes over up to 3,000 frames.
 * The one assertion, that a record was found, guards the prints, which are for reading by eye.
 */
#include "game_loop_fixture.h"
namespace kt { namespace {
class Diag : public GameLoopRuns {};
TEST_F(Diag, Trace) {
  Docked();
  // The clock is two longs, the low one first, so the long at +4 is shifted up before they are
  // joined.
  const uint64_t clock = uint64_t(L(gameClock + 4)) << 32 | L(gameClock);
  const uint64_t leaves = clock + 2 * 49710;
  Regs[14] = G; Regs[13] = zt3_sym::ServiceJumpTable.addr; Regs[15] = L(savedStackLevel);
  Regs[7] = 6; Regs[1] = eq::mdlCorvid; Regs[2] = 110; Regs[3] = uint32_t(leaves); Regs[4] = uint32_t(leaves >> 32); Regs[5] = 123;
  Harness_Call(zt3_sym::ModuleHeader11.addr + 32);
  int slot = 0;
  // Searched from the highest slot down; 0 stays for none found and stops the test below.
  for (int s = 114; s > 0; s--) { uint32_t r = Rec(s, L(mainObjectAreaBase)); if (MemReadByte(L(mainObjectAreaBase)+s) && MemReadByte(r+94)==11 && (MemReadByte(r+211)&0xff)==132 && MemReadByte(r+236)==12) { slot = s; break; } }
  ASSERT_NE(slot, 0);
  const uint32_t r = Rec(slot, L(mainObjectAreaBase));
  V64 p0 = Get64(r + relativePosition);
  printf("slot %d parent %d inframe %d pos %lld %lld %lld hull %u radB %u\n", slot, MemReadByte(r+68), MemReadByte(r+69), (long long)p0.x,(long long)p0.y,(long long)p0.z, AbsW(r+184), AbsL(r+272));
  for (int i = 0; i < 3000; i++) {
    Frame();
    // Read again after every frame, since the record means nothing once its slot is empty.
    int st = MemReadByte(L(mainObjectAreaBase)+slot);
    if (!st || MemReadByte(r+94) != 11) { printf("gone at %d\n", i); break; }
    if (i % 20 == 0 || i >= 270) {
      V64 p = Get64(r + relativePosition);
      printf("%d: state %d status %d pos %lld %lld %lld v %d %d %d hull %u port %d off %d %d %d shift %d\n", i, MemReadByte(r+211)&0xff, st, (long long)p.x,(long long)p.y,(long long)p.z,
        (int)AbsL(r+98),(int)AbsL(r+102),(int)AbsL(r+106), AbsW(r+184), MemReadByte(Rec(110, L(mainObjectAreaBase))+159)&0xff,
        (int16_t)AbsW(r+214),(int16_t)AbsW(r+216),(int16_t)AbsW(r+218),(int16_t)AbsW(r+226));
      printf("   up %d %d %d fwd %d %d %d steer %d %d %d contact %02x slot %d\n", (int16_t)AbsW(r+2),(int16_t)AbsW(r+8),(int16_t)AbsW(r+14),(int16_t)AbsW(r+4),(int16_t)AbsW(r+10),(int16_t)AbsW(r+16),(int16_t)AbsW(r+140),(int16_t)AbsW(r+142),(int16_t)AbsW(r+144), B(16014)|B(16015), B(16017));
    }
  }
}
}}
