// The ship and trade pages' print: "MS trade K" prints "trade money M used U held H model D
// page P window W" (MoneyBalance, HoldUsed, HeldItemCounts[K], the player's ship's model,
// menuPageId and the text on show in the window).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "machine/machine.h"
#include "tests/e2e/steps.h"
#include "zt3_symbols.h"

namespace {

namespace eq = zt3_sym::equ;
using e2e::kG;

E2E_STEP(trade, [](int ms, const std::string& args) {
  const uint32_t kind = uint32_t(atoi(args.c_str())) % 31;
  const uint32_t ship = uint32_t(MemReadLong(kG + eq::playerObject));
  printf("at %d: trade money %d used %d held %d model %d page %d window %d\n", ms,
         int32_t(MemReadLong(kG + eq::MoneyBalance)), int16_t(MemReadWord(kG + eq::HoldUsed)),
         int(MemReadWord(kG + eq::HeldItemCounts + 2 * kind) & 0xFFFF), ship ? int(MemReadWord(ship + 90) & 0xFFFF) : -1,
         int(MemReadWord(kG + eq::menuPageId) & 0xFFFF), int(MemReadWord(kG + eq::menuWindowRequest + 2) & 0xFFFF));
  fflush(stdout);
});

}  // namespace
