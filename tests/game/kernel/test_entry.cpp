// The game program's entry stubs, called by symbol through the harness.
#include <gtest/gtest.h>

#include "harness.h"
#include "zt3_symbols.h"

namespace {

// Each test starts from a reset machine with the program image loaded, sets registers, calls a
// stub at its low address and checks which registers and stack pointer come back.
class GameEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    Harness_Reset();
    ASSERT_TRUE(Harness_Load(ZT3_IMAGE));
  }
};

TEST_F(GameEntry, PlaySoundEffectMakesHostCall18AndReturns) {
  static int calls, sample, channel;
  // The recorder is a lambda without captures, so what it notes is static and the count must be
  // cleared by hand.
  calls = 0;
  hcalls[18] = [] {
    calls++;
    sample = GetReg(0) & 0xFFFF;
    channel = GetReg(1) & 0xFFFF;
  };
  Regs[0] = 7;
  Regs[1] = 2;
  EXPECT_EQ(zt3_sym::PlaySoundEffect.addr, 0x22u);
  Harness_Call(zt3_sym::PlaySoundEffect.addr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sample, 7);
  EXPECT_EQ(channel, 2);
  EXPECT_EQ(Regs[15], 0xF0000u);
}

TEST_F(GameEntry, ReturnAtOnceStubsAreBareReturns) {
  for (uint32_t a : {0x28u, 0x2au, 0x2cu, 0x2eu}) {
    Regs[0] = 0x1234;
    Harness_Call(a);
    EXPECT_EQ(Regs[15], 0xF0000u) << std::hex << a;
    EXPECT_EQ(Regs[0], 0x1234u);
  }
  EXPECT_EQ(zt3_sym::ReturnAtOnce.addr, 0x28u);
}

TEST_F(GameEntry, TheFirstStubIsTheProgramEntry) {
  EXPECT_EQ(zt3_sym::LowEntryStubs.addr, 0x1cu);
  EXPECT_EQ(zt3_sym::screenPointers.addr, 0x30u);
  // The image's header announces the text up to the code end.
  EXPECT_EQ(m68kram[0], 0x60);
  // The long at offset 2 is the text length; adding the 28 header bytes gives the end address, as
  // the text starts at 0x1C.
  EXPECT_EQ(uint32_t(rdlong(2)) + 28, zt3_sym::codeEnd);
}

}  // namespace
