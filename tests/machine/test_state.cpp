// Machine state accessors: byte order, sign extension, the flag forms, and the host side's
// refusal to touch anything outside the image.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

TEST(State, BigEndianAccessors) {
  Harness_Reset();
  m68kram[0x100] = 0x80;
  m68kram[0x101] = 0x00;
  EXPECT_EQ(uint32_t(rdword(0x100)), 0xFFFF8000u);
  m68kram[0x102] = 0xFF;
  EXPECT_EQ(rdbyte(0x102), -1);
  wrlong(0x1001, 0x12345678);  // odd addresses are fine
  EXPECT_EQ(m68kram[0x1001], 0x12);
  EXPECT_EQ(m68kram[0x1004], 0x78);
  EXPECT_EQ(uint32_t(rdlong(0x1001)), 0x12345678u);
}

TEST(State, HostAccessors) {
  Harness_Reset();
  m68kram[0x200] = 0x80;
  EXPECT_EQ(MemReadByte(0x200), -128);
  m68kram[0x202] = 0xFF;
  m68kram[0x203] = 0xFE;
  EXPECT_EQ(MemReadWord(0x202), -2);
  MemWriteWord(0x300, 0x125678);
  EXPECT_EQ(m68kram[0x300], 0x56);
  EXPECT_EQ(m68kram[0x301], 0x78);
  EXPECT_EQ(m68kram[0x302], 0);
  MemWriteByte(0x304, 0x1FF);
  EXPECT_EQ(m68kram[0x304], 0xFF);
  MemWriteLong(0x305, 0x12345678);
  EXPECT_EQ(uint32_t(MemReadLong(0x305)), 0x12345678u);
  // Outside the image: reads give 0, writes go nowhere, nothing crashes.
  EXPECT_EQ(MemReadLong(0x10FFFE), 0);
  EXPECT_EQ(MemReadByte(0xFFFFFFFF), 0);
  MemWriteLong(0x10FFFD, -1);
  EXPECT_EQ(m68kram[0x10FFFD], 0);
  EXPECT_FALSE(MemInImage(0xFFFFFFF0, 0x20));  // no wrap-around
  EXPECT_TRUE(MemInImage(0x10FFFC, 4));
}

TEST(State, RegistersAndFlags) {
  Harness_Reset();
  SetReg(15, 0x1234);
  EXPECT_EQ(Regs[15], 0x1234u);
  EXPECT_EQ(GetReg(15), 0x1234);
  struct {
    int in;
    uint32_t nz;
  } z[] = {{0x100, 1}, {1, 0}, {-1, 0}, {0, 1}};
  for (auto& c : z) {
    SetZFlag(c.in);
    EXPECT_EQ(nZ, c.nz) << c.in;
  }
  nZ = 5;
  EXPECT_EQ(GetZFlag(), 0);
  nZ = 0;
  EXPECT_EQ(GetZFlag(), 1);
  X = 0x80000000u;
  EXPECT_EQ(uint32_t(GetXFlag()), 0x80000000u);
}

}  // namespace
