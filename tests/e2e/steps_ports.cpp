// Module 7's markets and offers in the running game (test build): "markets" prints each listed
// port's "market ID" and its 31 "stock/price" pairs and "notices ID COUNT" with the codes of its
// 18 notices (hex, 0 for an empty one), then "offers N" and each offer's "offer TOKEN DEADLINE
// VALUE"; "lateday" moves the game clock to the last seconds of the day, so that
// the day's refresh comes at once.
#include <cstdio>

#include "machine/machine.h"
#include "tests/e2e/steps.h"

namespace {

constexpr uint32_t kPortCount = 1248, kPortRecords = 1254, kRecordBytes = 474, kOfferList = 9792;
constexpr uint32_t kGameClock = 524;

void PrintMarkets(int ms) {
  using e2e::kG;
  const int ports = MemReadWord(kG + kPortCount) & 0xFFFF;
  for (int k = 0; k < ports && k < 18; k++) {
    const uint32_t r = kG + kPortRecords + kRecordBytes * uint32_t(k);
    std::printf("%d market %d", ms, MemReadByte(r + 124) & 0xFF);
    for (uint32_t i = 0; i < 31; i++)
      std::printf(" %d/%d", int16_t(MemReadWord(r + 4 * i)), int16_t(MemReadWord(r + 4 * i + 2)));
    std::printf("\n%d notices %d %d", ms, MemReadByte(r + 124) & 0xFF, int16_t(MemReadWord(r + 414)));
    for (uint32_t j = 0; j < 18; j++) std::printf(" %x", MemReadWord(r + 126 + 16 * j) & 0xFFFF);
    std::printf("\n");
  }
  int n = 0;
  while (n < 25 && MemReadLong(kG + kOfferList + 24 * uint32_t(n)) != 0) n++;
  std::printf("%d offers %d day %u\n", ms, n, uint32_t(MemReadLong(kG + kGameClock + 4)));
  for (int j = 0; j < n; j++) {
    const uint32_t o = kG + kOfferList + 24 * uint32_t(j);
    std::printf("%d offer %u %u %u\n", ms, uint32_t(MemReadLong(o)), uint32_t(MemReadLong(o + 8)),
                uint32_t(MemReadLong(o + 12)));
  }
  std::fflush(stdout);
}

E2E_STEP(markets, [](int ms, const std::string&) { PrintMarkets(ms); });
E2E_STEP(lateday, [](int, const std::string&) { MemWriteLong(e2e::kG + kGameClock, int(0xFFFFF000u)); });

}  // namespace
