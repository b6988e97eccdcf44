// The deployed units' print and steps (docs/units.md). "units" prints "at MS: units count C
// held H used U capacity K near N bit B subscriptions S", then a line a record: "unit I place P
// ready R stock S slot O kind K model M phase F site NAME" (M and F of its object, 0 when it
// has none). "unithold N" gives the ship a hold of N units (a larger ship's); "unitbuy" puts
// a unit in the hold as a purchase does (a record carried, the hold 30 units smaller); "unitrest" sets the ship touching the body it flies by (state 100, which
// the ship module makes resting, 104, on its next frame); "unitweek" takes the clock to the
// last moments of a week's last day, so that the next frames begin a new week.
#include <cstdio>
#include <cstdlib>

#include "machine/machine.h"
#include "tests/e2e/steps.h"

namespace {

using e2e::kG;
constexpr uint32_t kCount = 13354, kHeld = 13356, kList = 13358, kNear = 13878, kRecord = 52;
constexpr uint32_t kCapacity = 738, kUsed = 742, kAlert = 673, kState = 704;
constexpr uint32_t kSubs = 12 + 8 * 17 + 5;
constexpr uint32_t kClock = 524, kDay = 528, kMainTable = 14466;

uint32_t ObjectOf(int slot) {
  const uint32_t table = uint32_t(MemReadLong(kG + kMainTable));
  return table + 116 + 286 * uint32_t(slot);
}

void PrintUnits(int ms) {
  const int count = MemReadWord(kG + kCount) & 0xFFFF;
  printf("at %d: units count %d held %d used %d capacity %d near %d bit %d subscriptions %d\n", ms, count,
         MemReadWord(kG + kHeld) & 0xFFFF, int16_t(MemReadWord(kG + kUsed)), int16_t(MemReadWord(kG + kCapacity)),
         MemReadByte(kG + kNear) & 0xFF, (MemReadByte(kG + kAlert) >> 4) & 1, MemReadByte(kG + kSubs) & 0xFF);
  for (int i = 0; i < count && i < 10; i++) {
    const uint32_t r = kG + kList + kRecord * uint32_t(i);
    const int slot = MemReadByte(r + 30) & 0xFF;
    const uint32_t table = uint32_t(MemReadLong(kG + kMainTable));
    const bool live = slot && (MemReadByte(table + uint32_t(slot)) & 0xFF);
    const uint32_t o = ObjectOf(slot);
    printf("unit %d place %u ready %d stock %d slot %d kind %d model %d phase %d site %s\n", i, uint32_t(MemReadLong(r)),
           MemReadByte(r + 4) & 0xFF, MemReadByte(r + 5) & 0xFF, slot, MemReadByte(r + 31) & 0xFF,
           live ? MemReadWord(o + 90) & 0xFFFF : 0, live ? MemReadWord(o + 116) & 0xFFFF : 0,
           e2e::ReadText(r + 32, 20).c_str());
  }
  fflush(stdout);
}

void BuyUnit() {
  const uint32_t count = MemReadWord(kG + kCount) & 0xFFFF;
  if (count >= 10) return;
  MemWriteLong(kG + kList + kRecord * count, 0);
  MemWriteWord(kG + kCount, int(count + 1));
  MemWriteWord(kG + kHeld, (MemReadWord(kG + kHeld) & 0xFFFF) + 1);
  MemWriteWord(kG + kCapacity, MemReadWord(kG + kCapacity) - 30);
}

void EndOfWeek() {
  const uint32_t day = uint32_t(MemReadLong(kG + kDay));
  const uint32_t low = day & 0xFFFF;
  MemWriteLong(kG + kDay, int((day & 0xFFFF0000u) | ((low + 6) / 7 * 7)));
  MemWriteLong(kG + kClock, int(0xFFFFF000u));
}

E2E_STEP(units, [](int ms, const std::string&) { PrintUnits(ms); });
E2E_STEP(unithold, [](int, const std::string& args) { MemWriteWord(kG + kCapacity, std::atoi(args.c_str())); });
E2E_STEP(unitbuy, [](int, const std::string&) { BuyUnit(); });
E2E_STEP(unitrest, [](int, const std::string&) { MemWriteByte(kG + kState, 100); });
E2E_STEP(unitweek, [](int, const std::string&) { EndOfWeek(); });

}  // namespace
