// The lists GenerateBodies writes against the reference generator (body_reference.h), byte for
// byte with the counts it leaves, over many seeds of every star count and development; and
// the seeds that reach each limit of a list end it within its buffer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "modules/body_generator/generator_fixture.h"
#include "modules/name_generator/reference_names.h"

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
  bodyref::NameFn nameFn = ProbeName;
  bodyref::Generator::Limits lastLimits;
  // Module 9 the game's, and the reference's names its rules over the image's table.
  void RealNames() {
    SetModule(9, zt3_sym::ModuleHeader9.addr, uint32_t(MemReadLong(zt3_sym::ModuleHeader9.addr)));
    const names_ref::NameTable table = names_ref::FromImage(m68kram, zt3_sym::NameTextTable.addr,
                                                            zt3_sym::NamePatternFirst.addr, zt3_sym::NamePatternCount.addr);
    nameFn = [table](int kind, uint32_t seed) { return names_ref::Name(table, uint16_t(kind), seed); };
  }
  ::testing::AssertionResult Same(uint32_t s0, uint32_t s1, int stars, int development, const std::string& base,
                                  uint8_t fill = 0) {
    FillBuffer(fill);
    SetBaseName(base);
    Generate(s0, s1, uint32_t(stars), uint32_t(development));
    bodyref::Generator ref(tables, nameFn);
    ref.base = base;
    ref.Generate(s0, s1, uint8_t(stars), uint8_t(development), uint32_t(stars));
    lastLimits = ref.limits;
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

// With the game's module 9 the names are its own (docs/naming.md), and the lists still the
// reference's.
TEST_F(BodyReference, TheRealNameGeneratorNamesTheBodies) {
  RealNames();
  std::mt19937 rng(77);
  int named = 0;
  for (int stars = 0; stars <= 7; stars++)
    for (int development : {16, 120, 255})
      for (int i = 0; i < Seeds() / 20; i++) {
        const uint32_t s0 = uint32_t(rng()) | 1, s1 = uint32_t(rng());
        ASSERT_TRUE(Same(s0, s1, stars, development, "Kessel"));
        for (int n = 1; n <= Records(); n++) named += (MemReadByte(Record(n) + 59) & 0x80) != 0;
      }
  EXPECT_GT(named, 0);
}

// The seeds that reach each limit of a list, found by the reference: the routine ends the list
// within its 3,908 bytes (its end long at most at 3,904), the bytes after the buffer as they
// were, and the list the reference's.
TEST_F(BodyReference, EveryLimitEndsTheListInItsBuffer) {
  struct Limit {
    const char* what;
    bool bodyref::Generator::Limits::*flag;
    int found = 0;
  } limits[] = {{"a writer with no room left", &bodyref::Generator::Limits::noRoom},
                {"a star group with under three records of room", &bodyref::Generator::Limits::groupLate},
                {"the 18 template bodies", &bodyref::Generator::Limits::cap},
                {"a level that cannot grow", &bodyref::Generator::Limits::stall}};
  std::mt19937 rng(4242);
  bodyref::Generator ref(tables, ProbeName);
  ref.base = "Vel";
  for (int i = 0; i < 400000; i++) {
    bool wanted = false;
    const uint32_t s0 = uint32_t(rng()) | 1, s1 = uint32_t(rng());
    const int stars = int(rng() % 8), development = 255;
    ref.Generate(s0, s1, uint8_t(stars), uint8_t(development), uint32_t(stars));
    for (Limit& l : limits) wanted |= (ref.limits.*l.flag) && l.found < 6;
    if (!wanted) continue;
    for (uint8_t fill : {uint8_t(0x00), uint8_t(0xFF)}) {
      ASSERT_TRUE(Same(s0, s1, stars, development, "Vel", fill));
      ASSERT_TRUE(GuardKept(fill));
      ASSERT_LE(Records(), 61);
    }
    for (Limit& l : limits) l.found += ref.limits.*l.flag;
  }
  for (const Limit& l : limits) EXPECT_GT(l.found, 0) << "no seed reached " << l.what;
  // The largest mass a seed can give: $ffffffff, for every star count.
  for (int stars = 0; stars <= 7; stars++)
    for (uint8_t fill : {uint8_t(0x00), uint8_t(0xFF)}) {
      ASSERT_TRUE(Same(0x89ABCDEF, 0xFFFFFFFF, stars, 255, "Vel", fill)) << stars;
      EXPECT_TRUE(GuardKept(fill));
    }
}

// A buffer filled with $00 and one filled with $FF give the same list and the same objects.
TEST_F(BodyReference, WhatTheBufferHeldChangesNothing) {
  std::mt19937 rng(99);
  for (int i = 0; i < 40; i++) {
    const uint32_t s0 = uint32_t(rng()) | 1, s1 = uint32_t(rng());
    const int stars = i % 8;
    std::vector<uint8_t> lists[2], objects[2];
    for (int f = 0; f < 2; f++) {
      for (uint32_t a = kObjectArea; a < kObjectArea + 33006; a++) MemWriteByte(a, 0);
      FillBuffer(f ? 0xFF : 0x00);
      SetBaseName("Vel");
      Generate(s0, s1, uint32_t(stars), 200);
      MakeObjects(0x80000000, 0x11d5a0);
      for (int n = 1; n <= Records(); n++)
        for (uint32_t b = 0; b < 64; b++)
          if (b < 24 || b >= 28) lists[f].push_back(uint8_t(MemReadByte(Record(n) + b)));  // +24: the objects' addresses
      for (uint32_t a = kObjectArea; a < kObjectArea + 33006; a++) objects[f].push_back(uint8_t(MemReadByte(a)));
    }
    EXPECT_EQ(lists[0], lists[1]) << i;
    EXPECT_EQ(objects[0], objects[1]) << i;
  }
}

}  // namespace
}  // namespace gen
