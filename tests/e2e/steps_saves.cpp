// The saved games' print for the end-to-end runs: "MS saves" prints "at MS: saves name N
// suffix S entries C" (savedNameText, saveSuffix, fileListCount) and then "entry K NAME" for
// each entry of the file pages' list.
#include <cstdio>
#include <string>

#include "machine/machine.h"
#include "steps.h"

namespace {

constexpr uint32_t kSavedName = 14400, kSuffix = 14428, kCount = 17448, kList = 17454;

E2E_STEP(saves, [](int ms, const std::string&) {
  const int count = MemReadWord(e2e::kG + kCount) & 0xFFFF;
  std::printf("at %d: saves name %s suffix %s entries %d\n", ms, e2e::ReadText(e2e::kG + kSavedName, 28).c_str(),
              e2e::ReadText(e2e::kG + kSuffix, 5).c_str(), count);
  for (int k = 0; k < count && k < 63; k++)
    std::printf("entry %d %s\n", k, e2e::ReadText(e2e::kG + kList + 28u * uint32_t(k) + 6u, 22).c_str());
  std::fflush(stdout);
});

}  // namespace
