// The offence module's print (docs/offences.md): "at MS: offences total P count0 C count1 C
// count2 C bits0 B bits1 B bits2 B reporting SLOT hook H subscriptions S": PenaltyTotal, the
// regions' counts and bits, SLOT the ownSlot of reportingObject (0 when none), H and S module
// 15's frame hook and subscriptions bytes.
#include <cstdio>

#include "machine/machine.h"
#include "tests/e2e/steps.h"

namespace {

void PrintOffences(int ms) {
  using e2e::kG;
  const uint32_t object = uint32_t(MemReadLong(kG + 13318));
  const int slot = object ? MemReadByte(object + 93) & 0xFF : 0;
  printf("at %d: offences total %d count0 %d count1 %d count2 %d bits0 %d bits1 %d bits2 %d reporting %d hook %d "
         "subscriptions %d\n", ms,
         int(MemReadLong(kG + 11774)), MemReadWord(kG + 818) & 0xFFFF, MemReadWord(kG + 820) & 0xFFFF,
         MemReadWord(kG + 822) & 0xFFFF, MemReadWord(kG + 13322) & 0xFFFF, MemReadWord(kG + 13324) & 0xFFFF,
         MemReadWord(kG + 13326) & 0xFFFF, slot, MemReadByte(kG + 12 + 8 * 15 + 6) & 0xFF,
         MemReadByte(kG + 12 + 8 * 15 + 5) & 0xFF);
  fflush(stdout);
}

E2E_STEP(offences, [](int ms, const std::string&) { PrintOffences(ms); });

}  // namespace
