// Shared set-up for the tests of the orbit view (module 5): the real modules 0, 1, 5 and 6,
// module 2's function 0 a probe that hands out one place's generation inputs, module 12's
// slot 7 and module 3's slot 8 probes, and the place's bodies made in the live table too, so
// that the view table can be set beside what the generator makes.
#pragma once
#include <string>
#include <vector>

#include "modules/body_generator/generator_fixture.h"

namespace orbit {

using namespace gen;

constexpr uint32_t kView = G + 17348;  // viewWorldArea
constexpr int kTableBytes = 33006;
constexpr uint32_t kScratch = 0x8C000;  // a copy of a table, for comparisons

// The place module 2's probe gives: a generated place of two stars (a pair centre in 114).
struct Place {
  uint32_t seedA = 0x3A51C0DE, seedB = 0x0BADF00D, stars = 2, development = 3, id = 0x00A1B2C3;
};

class OrbitView : public Generator {
 protected:
  Place place;
  std::function<void(Request&)> names;  // the generator's module 9 probe

  void SetUp() override {
    Generator::SetUp();
    for (int n : {1, 5}) {
      const uint32_t h = SymAddr("ModuleHeader" + std::to_string(n));
      SetModule(n, h, uint32_t(MemReadLong(h)));
    }
    Probe(2, 7);
    Probe(12, 7);
    Probe(3, 8);
    names = onRequest;
    onRequest = [this](Request& c) {
      names(c);
      if (c.Is(Request::Module, 2, 7)) {
        Regs[D0] = place.seedA, Regs[D1] = place.seedB, Regs[D3] = place.stars;
        Regs[D6] = place.id, Regs[D7] = place.development, Regs[A2] = kBaseName;
      }
      if (onCall) onCall(c);
    };
    SetBaseName("Tessaly");
    SetW(eq::focusModuleOffset, 24);
    for (uint32_t a = kView; a < kView + uint32_t(kTableBytes); a++) MemWriteByte(a, 0xA5);
  }
  std::function<void(Request&)> onCall;

  void Slot(int k) {
    Regs[A1] = zt3_sym::ModuleHeader5.addr;
    Run(zt3_sym::ModuleHeader5.addr + 4 + 4 * uint32_t(k));
  }
  // The place's bodies made in the live table at the game clock, as an arrival makes them.
  void MakeLivePlace() {
    for (int s = 0; s <= 114; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
    Generate(place.seedA, place.seedB, place.stars, place.development, place.id);
    MakeObjects(L(eq::gameClock), L(eq::gameClockDay));
    requests.clear();
  }
  static uint32_t View(int slot) { return Rec(slot, kView); }
  static int ViewStatus(int slot) { return MemReadByte(kView + uint32_t(slot)) & 0xFF; }
  static int LiveStatus(int slot) { return MemReadByte(kObjectArea + uint32_t(slot)) & 0xFF; }
  static void SnapLive() {
    for (int i = 0; i < kTableBytes; i++) MemWriteByte(kScratch + uint32_t(i), MemReadByte(kObjectArea + uint32_t(i)));
  }
  // The first byte where the live table differs from the snapshot, -1 when none does.
  static int LiveChangedAt() {
    for (int i = 0; i < kTableBytes; i++)
      if (MemReadByte(kScratch + uint32_t(i)) != MemReadByte(kObjectArea + uint32_t(i))) return i;
    return -1;
  }
  static bool SameRecord(uint32_t a, uint32_t b, int from = 0, int to = kRecordSize) {
    for (int i = from; i < to; i++)
      if (MemReadByte(a + uint32_t(i)) != MemReadByte(b + uint32_t(i))) return false;
    return true;
  }
  // A key from the queue (as a pending value), or a held click with its hold count.
  static void Key(uint32_t code) {
    SetB(eq::keyQueueState, 0xFF), SetB(eq::pendingKey, code), SetB(eq::heldKey, 0);
  }
  static void Held(uint32_t code, uint32_t count) {
    SetB(eq::keyQueueState, 0), SetB(eq::heldKey, 0xFF), SetB(eq::pendingKey, code), SetW(eq::holdCount, count);
  }
  static void NoInput() { SetB(eq::keyQueueState, 0), SetB(eq::heldKey, 0); }
  static uint64_t ViewClock() { return uint64_t(L(eq::orbitViewClock + 4)) << 32 | L(eq::orbitViewClock); }
  static void SetViewClock(uint64_t t) { SetL(eq::orbitViewClock, uint32_t(t)), SetL(eq::orbitViewClock + 4, uint32_t(t >> 32)); }
  static uint32_t Zoom() { return L(eq::orbitViewZoom); }
  static void SetZoom(uint32_t m, int e) { SetW(eq::orbitViewZoom, m), SetW(eq::orbitViewZoom + 2, uint32_t(e) & 0xFFFF); }
  // The least exponent the focus allows: its model header's words +10 and +12, and 10.
  static int FocusMinimum() {
    const uint32_t r = View(int(B(eq::orbitViewFocus)));
    const uint32_t table = L(eq::modelTableBase);
    const uint32_t header = table + AbsW(table + AbsW(r + modelNumber));
    return int16_t(AbsW(header + 10)) + int16_t(AbsW(header + 12)) + 10;
  }
};

}  // namespace orbit
