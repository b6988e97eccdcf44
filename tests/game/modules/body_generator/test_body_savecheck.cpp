// The body generator's part of a saved game's check: counts no list can have are refused,
// naming the field, and nothing of the block is changed.
#include <gtest/gtest.h>

#include "scratch_memory.h"
#include "modules/body_generator/generator_fixture.h"
#include "scratch_memory.h"

namespace gen {
namespace {

class BodySaveCheck : public Generator {
 protected:
  static constexpr uint32_t kSaved = scratch::kBlock;  // a saved block read into memory
  uint32_t Check() {
    Regs[A0] = kSaved;
    Regs[D1] = 0xD1D1D1D1;
    Run(zt3_sym::CheckBodySaveState);
    EXPECT_EQ(Regs[A0], kSaved);
    EXPECT_EQ(Regs[D1], 0xD1D1D1D1u);
    return Regs[D0];
  }
  static void Field(int off, int v) { MemWriteByte(kSaved + uint32_t(off), v); }
};

TEST_F(BodySaveCheck, CountsNoListCanHaveAreRefused) {
  for (uint32_t a = kSaved; a < kSaved + 14446; a++) MemWriteByte(a, 0);
  EXPECT_EQ(Check(), 0u);
  EXPECT_EQ(nZ, 0u) << "Z set: taken";
  struct Case {
    int templates, sized, classified;
    uint32_t refused;  // the field named, 0 taken
  } cases[] = {
      {18, 18, 61, 0},
      {0, 0, 0, 0},
      {19, 0, 0, uint32_t(eq::templateCount)},
      {255, 0, 0, uint32_t(eq::templateCount)},
      {5, 6, 0, uint32_t(eq::sizedTemplateCount)},
      {18, 19, 0, uint32_t(eq::sizedTemplateCount)},
      {6, 6, 62, uint32_t(eq::classifiedBodyCount)},
      {6, 2, 255, uint32_t(eq::classifiedBodyCount)},
  };
  for (const Case& c : cases) {
    Field(eq::templateCount, c.templates);
    Field(eq::sizedTemplateCount, c.sized);
    Field(eq::classifiedBodyCount, c.classified);
    EXPECT_EQ(Check(), c.refused) << c.templates << " " << c.sized << " " << c.classified;
    EXPECT_EQ(nZ != 0, c.refused != 0);
    EXPECT_EQ(MemReadByte(kSaved + uint32_t(eq::templateCount)) & 0xFF, c.templates) << "the block unchanged";
  }
}

}  // namespace
}  // namespace gen
