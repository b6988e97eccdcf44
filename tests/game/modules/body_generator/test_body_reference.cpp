// The lists GenerateBodies writes against the reference generator (body_reference.h), byte for
// byte with the counts it leaves, over many seeds of every star count and development; and
// the seeds that reach each limit of a list end it within its buffer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "modules/body_generator/generator_fixture.h"

namespace gen {
namespace {

class BodyReference : public Generator {
 protected:
  bodyref::Tables tables;
  void SetUp() override {
    Generator::SetUp();
    tables = ImageTables();
  }
  // The seeds each case runs: fewer under the sanitizers, where the generated code runs slowly.
  static int Seeds() {
    if (const char* s = std::getenv("BODY_REFERENCE_SEEDS")) return std::atoi(s);
#if defined(__SANITIZE_ADDRESS__)
    return 250;
#else
    return 5000;
#endif
  }
  // One list by the routine and by the reference; false (with a message) when they differ.
  ::testing::AssertionResult Same(uint32_t s0, uint32_t s1, int stars, int development, const std::string& base,
                                  uint8_t fill = 0) {
    FillBuffer(fill);
    SetBaseName(base);
    Generate(s0, s1, uint32_t(stars), uint32_t(development));
    bodyref::Generator ref(tables, ProbeName);
    ref.base = base;
    ref.Generate(s0, s1, uint8_t(stars), uint8_t(development), uint32_t(stars));
    const std::vector<uint8_t> got = ListBytes();
    std::vector<uint8_t> want;
    for (size_t a = 0;; a += 64) {
      const uint32_t first = bodyref::Generator::L(&ref.buf[a], 0);
      for (size_t i = 0; i < (first ? 64u : 4u); i++) want.push_back(ref.buf[a + i]);
      if (!first) break;
    }
    auto where = [&] {
      return "seed " + std::to_string(s0) + "," + std::to_string(s1) + " stars " + std::to_string(stars) + " D " +
             std::to_string(development);
    };
    if (!GuardKept(fill)) return ::testing::AssertionFailure() << where() << ": written past the buffer";
    if (got.size() != want.size())
      return ::testing::AssertionFailure() << where() << ": " << got.size() / 64 << " records, the reference "
                                           << want.size() / 64;
    for (size_t i = 0; i < got.size(); i++)
      if (got[i] != want[i])
        return ::testing::AssertionFailure() << where() << ": record " << i / 64 + 1 << " byte " << i % 64 << " is "
                                             << int(got[i]) << ", the reference " << int(want[i]);
    const bodyref::Globals& g = ref.g;
    if (L(eq::bodySeed) != g.s0 || L(eq::bodySeed + 4) != g.s1 || W(eq::bodyCount) != g.bodyCount ||
        B(eq::classifiedBodyCount) != g.classified || B(eq::starLetterCount) != g.starLetters ||
        B(eq::templateCount) != g.templates || B(eq::sizedTemplateCount) != g.sized)
      return ::testing::AssertionFailure() << where() << ": the counts differ (bodyCount " << W(eq::bodyCount)
                                           << " / " << g.bodyCount << ", templates " << B(eq::templateCount) << " / "
                                           << int(g.templates) << ")";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(BodyReference, EveryStarCountAndDevelopmentGivesTheReferencesList) {
  std::mt19937 rng(20240601);
  const int seeds = Seeds();
  const char* bases[] = {"Vel", "Kestrane", "Aldebaranta", "Ostrovaskaya-Hel"};
  int failures = 0;
  for (int stars = 0; stars <= 7; stars++)
    for (int development : {0, 16, 120, 255})
      for (int i = 0; i < seeds && failures < 5; i++) {
        uint32_t s0 = uint32_t(rng()) | 1, s1 = uint32_t(rng());
        if (!Same(s0, s1, stars, development, bases[i & 3])) {
          failures++;
          ADD_FAILURE() << Same(s0, s1, stars, development, bases[i & 3]).message();
        }
      }
}

}  // namespace
}  // namespace gen
