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

namespace {

// "MS offers" prints the rows of the list on show: "offer R code C model M price P after A"
// (the row's text id, value4's low word, value1 and value2).
E2E_STEP(offers, [](int ms, const std::string&) {
  const uint32_t list = kG + eq::menuItemList;
  const int n = int(MemReadWord(kG + eq::menuItemCount) & 0xFFFF);
  for (int r = 0; r < n && r < 45; r++) {
    const uint32_t item = list + 24 * uint32_t(r);
    printf("at %d: offer %d code %d model %d price %d after %d\n", ms, r, int(MemReadWord(item + 2) & 0xFFFF),
           int(MemReadWord(item + 18) & 0xFFFF), int32_t(MemReadLong(item + 4)), int32_t(MemReadLong(item + 8)));
  }
  fflush(stdout);
});

}  // namespace

namespace {

// "MS crew" (a test-build step): the weekly payments entered as the crew limit asks, as the
// crew page (not written yet) would leave them after hiring, so that a bought ship may leave.
E2E_STEP(crew, [](int ms, const std::string&) {
  MemWriteWord(kG + eq::PaymentEntries, MemReadWord(kG + eq::PaymentsDue));
  printf("at %d: crew %d\n", ms, int(MemReadWord(kG + eq::PaymentsDue) & 0xFFFF));
  fflush(stdout);
});

}  // namespace
