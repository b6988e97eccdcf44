// The orbit view's steps of the scripted-input executable:
//   "MS view" prints the view's state, "view holder H flags F focus S zoom M E clock C hooks
//   A B motion X Y" (the focus holder, the view's globals, its hook bytes, the pointer's
//   sums), the clock line's text "view text T", then every drawn body of the view's table,
//   "vbody SLOT parent P flags F screen X Y name N" (the screen position the last frame left)
//   and "vorbit SLOT angle A rate R radius M E tilt T position X Y Z last C", and the same
//   "lorbit" line for every drawn body of the live table;
//   "MS viewpointer SLOT" moves the game's pointer onto that body of the view where the last
//   frame drew it.
#include <cstdio>
#include <string>

#include "host/input.h"
#include "machine/machine.h"
#include "tests/e2e/steps.h"
#include "zt3_symbols.h"

namespace {

namespace eq = zt3_sym::equ;
const uint32_t kView = e2e::kG + uint32_t(eq::viewWorldArea);

uint32_t Record(uint32_t table, uint32_t slot) { return table + 116 + 286 * slot; }
long long Long64(uint32_t lo, uint32_t hi) {
  return (long long)(int64_t(uint64_t(uint32_t(MemReadLong(hi))) << 32 | uint32_t(MemReadLong(lo))));
}
long long Position(uint32_t r, uint32_t axis) { return Long64(r + 44 + 4 * axis, r + 56 + 4 * axis); }

// As the orbits' print: the angle, rate, radius, tilt, the offset from the parent and the clock
// of the last update.
void PrintOrbit(const char* tag, uint32_t slot, uint32_t r) {
  printf("%s %u angle %lld rate %u radius %d %d tilt %d position %lld %lld %lld last %lld\n", tag, slot,
         Long64(r + 144, r + 148), uint32_t(MemReadLong(r + 152)), MemReadWord(r + 134) & 0xFFFF, int16_t(MemReadWord(r + 136)),
         MemReadWord(r + 156) & 0xFFFF, Position(r, 0), Position(r, 1), Position(r, 2), Long64(r + 126, r + 130));
}

void PrintView() {
  const uint32_t g = e2e::kG;
  printf("view holder %d flags %d focus %d zoom %d %d clock %lld hooks %d %d motion %d %d\n", MemReadWord(g + 6) & 0xFFFF,
         MemReadByte(g + eq::orbitViewFlags) & 0xFF,
         MemReadByte(g + eq::orbitViewFocus) & 0xFF, MemReadWord(g + eq::orbitViewZoom) & 0xFFFF,
         int16_t(MemReadWord(g + eq::orbitViewZoom + 2)), Long64(g + eq::orbitViewClock, g + eq::orbitViewClock + 4),
         MemReadByte(g + eq::ModuleTable + 8 * 5 + 6) & 0xFF, MemReadByte(g + eq::ModuleTable + 8 * 5 + 7) & 0xFF,
         int16_t(MemReadWord(g + eq::mouseMotion)), int16_t(MemReadWord(g + eq::mouseMotion + 2)));
  std::string line;
  for (uint32_t i = 0; i < 60 && MemReadByte(g + eq::textDrawBuffer + i); i++) {
    const int c = MemReadByte(g + eq::textDrawBuffer + i) & 0xFF;
    line += c >= 32 && c < 127 ? char(c) : '.';
  }
  printf("view text %s\n", line.c_str());
  for (uint32_t slot = 114; slot >= 1; slot--) {
    const uint32_t r = Record(kView, slot);
    if (!(MemReadByte(kView + slot) & 8) || MemReadByte(r + 94) != 1) continue;
    printf("vbody %u parent %d flags %d screen %d %d name %s\n", slot, MemReadByte(r + 68) & 0xFF, MemReadByte(r + 280) & 0xFF,
           int16_t(MemReadWord(r + 110)), int16_t(MemReadWord(r + 112)), e2e::ReadText(r + 246, 20).c_str());
    PrintOrbit("vorbit", slot, r);
  }
  const uint32_t live = uint32_t(MemReadLong(g + eq::mainObjectAreaBase));
  for (uint32_t slot = 114; slot >= 1; slot--) {
    const uint32_t r = Record(live, slot);
    if (!(MemReadByte(live + slot) & 8) || MemReadByte(r + 94) != 1) continue;
    PrintOrbit("lorbit", slot, r);
  }
  fflush(stdout);
}

void PointAtViewBody(const std::string& args) {
  const uint32_t slot = uint32_t(std::stoul(args));
  const uint32_t r = Record(kView, slot);
  const int x = int16_t(MemReadWord(r + 110)), y = int16_t(MemReadWord(r + 112));
  printf("pointer %d %d\n", x, y);
  fflush(stdout);
  VirtualPointer.ratonx = input.pointerX = x;
  VirtualPointer.ratony = input.pointerY = y;
}

}  // namespace

E2E_STEP(view, [](int, const std::string&) { PrintView(); });
E2E_STEP(viewpointer, [](int, const std::string& args) { PointAtViewBody(args); });
