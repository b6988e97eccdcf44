// The bodies of the default table, 122 to 174, against what the game reads of them by their
// numbers: the collision test takes an object as a body only when its two radii differ (the
// proximity bit that heat, drag, scooping and surface objects wait for), and its radiusA is
// the surface a ship meets, so it must be the globe that is drawn; the stars, 152 to 174,
// light their places and heat the hull (a quarter as much below 158: the small cool dwarfs
// with their red lights), while the planets, moons and gas giants below them are lit; and
// the body that a place's chance turns into a small hot star is smaller than the gas
// giants whose mass it takes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "harness.h"
#include "machine/body.h"
#include "zt3_symbols.h"

namespace {

using namespace zt3_sym;

constexpr int kFirstBody = 122, kLastBody = 174, kFirstStar = 152, kQuarterHeatBelow = 158;
constexpr int kMinable = 124;  // the minable rock at rest, no body
constexpr int kFirstGiant = 146;  // the gas giants, 146 to 150: scooped, never heating
constexpr int kRinged = 148;   // the ringed giant: its ring reaches past the globe
constexpr int kFaintLight = 7;  // far starlight, for a light source with no star of its own

uint32_t Header(int model) { return DefaultModelTable.addr + (MemReadWord(DefaultModelTable.addr + uint32_t(model)) & 0xFFFF); }
int Word(uint32_t at) { return int16_t(MemReadWord(at)); }

struct Body {
  int model;
  uint32_t h;
  bool light;
  int record;
  double radiusA, radiusB, bound;  // model units
  double reach;                     // the drawn radius in position units
};

Body Read(int model) {
  Body b;
  b.model = model;
  b.h = Header(model);
  const int nibble = (MemReadWord(b.h + 18) >> 12) & 15;
  b.light = nibble & 8;
  b.record = nibble & 7;
  const int e = Word(b.h + 10), ds = Word(b.h + 12);
  // The radius mantissas are 256 a model unit at the header's scale and depth shift.
  b.radiusA = std::ldexp(Word(b.h + 22) / 256.0, ds);
  b.radiusB = std::ldexp(Word(b.h + 24) / 256.0, ds);
  b.bound = MemReadWord(b.h + 14) & 0xFFFF;
  b.reach = std::ldexp(b.radiusA, e);
  return b;
}

// The components of a light record's first shade word, the one a face turned straight at
// the light gains: red, green, blue.
std::array<int, 3> LightColour(int record) {
  const int w = MemReadWord(LightRecordTable.addr + 16 * uint32_t(record)) & 0xFFFF;
  return {w >> 8 & 15, w >> 4 & 15, w & 15};
}

class BodyModels : public ::testing::Test {
 protected:
  void SetUp() override {
    Harness_Reset();
    ASSERT_TRUE(Harness_Load(ZT3_IMAGE));
  }
};

TEST_F(BodyModels, EveryNumberIsABodyTheCollisionTestKnowsWithItsSurfaceWhereItIsDrawn) {
  const uint32_t empty = Header(0);
  for (int m = kFirstBody; m <= kLastBody; m += 2) {
    if (m == kMinable) continue;
    const Body b = Read(m);
    const std::string what = "model " + std::to_string(m);
    ASSERT_NE(b.h, empty) << what << ": every body number is a model";
    EXPECT_NE(Word(b.h + 22), Word(b.h + 24)) << what << ": radii that differ mark a body";
    EXPECT_GT(b.radiusB, 0.0) << what;
    // The collision sphere is the globe: within the model's bound (a halo adds a sixteenth)
    // and, but for a ring, no smaller than the globe's part of it.
    EXPECT_LE(b.radiusA, b.bound + 0.5) << what << ": a ship meets nothing beyond the drawn body";
    if (m != kRinged) EXPECT_GE(b.radiusA * 17 / 16 + 1, b.bound) << what << ": a ship meets the surface, not sinks in";
    EXPECT_EQ(MemReadWord(b.h + 16) & 0xFFFF, 0x7FFFu) << what << ": a body is never hidden";
  }
}

TEST_F(BodyModels, StarsLightTheirPlacesAndThoseThatHeatAQuarterAreTheCoolDwarfs) {
  double largestDwarf = 0, smallestFullHeat = 1e30, giants = 0, converted = 0;
  for (int m = kFirstBody; m <= kLastBody; m += 2) {
    if (m == kMinable) continue;
    const Body b = Read(m);
    const std::string what = "model " + std::to_string(m);
    if (m < kFirstStar) {
      EXPECT_FALSE(b.light) << what << ": a planet, moon or gas giant is lit, not a light";
      if (m >= kFirstGiant) giants = std::max(giants, b.reach);
      continue;
    }
    ASSERT_TRUE(b.light) << what << ": a star carries the light-source bit";
    EXPECT_NE(b.record, kFaintLight) << what << ": a star has a light record of its own";
    EXPECT_TRUE(MemReadWord(b.h + 18) & 0x8000) << what << ": its far disc drawn as shapes";
    if (m < kQuarterHeatBelow) {
      const std::array<int, 3> c = LightColour(b.record);
      EXPECT_TRUE(c[0] > c[1] && c[1] >= c[2]) << what << ": a cool dwarf gives a red light";
      largestDwarf = std::max(largestDwarf, b.reach);
    } else if (m == kLastBody) {
      converted = b.reach;
    } else {
      smallestFullHeat = std::min(smallestFullHeat, b.reach);
    }
  }
  EXPECT_LT(largestDwarf, smallestFullHeat) << "the stars that heat a quarter are the small ones";
  EXPECT_LT(converted, smallestFullHeat) << "the body turned into a star is a small one";
  EXPECT_LE(converted, giants) << "no larger than the gas giants whose mass it takes";
}

}  // namespace
