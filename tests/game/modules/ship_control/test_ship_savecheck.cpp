// The ship module's part of a saved game's check: states outside the 29, views beyond the
// outside camera and slots beyond the table are refused, naming the field.
#include <gtest/gtest.h>

#include "ship_fixture.h"

namespace ship {
namespace {

class SaveCheck : public ShipTest {
 protected:
  static constexpr uint32_t kSaved = 0x60000;  // a saved block read into memory
  uint32_t Check() {
    Regs[A0] = kSaved;
    Regs[A1] = 0xA1A1A1A1;
    Run(zt3_sym::CheckShipSaveState);
    EXPECT_EQ(Regs[A0], kSaved);
    EXPECT_EQ(Regs[A1], 0xA1A1A1A1u);
    return Regs[D0];
  }
  static void Field(int off, int v) { MemWriteByte(kSaved + uint32_t(off), v); }
};

TEST_F(SaveCheck, RefusesWhatTheModuleCouldNotTake) {
  for (uint32_t a = kSaved; a < kSaved + 14446; a++) MemWriteByte(a, 0);
  Field(eq::playerSlot, 114);
  EXPECT_EQ(Check(), 0u);
  EXPECT_EQ(nZ, 0u) << "Z set: taken";
  struct Case {
    int field, value;
    bool refused;
  } cases[] = {
      {eq::ShipStateByte, 112, false}, {eq::ShipStateByte, 116, true}, {eq::ShipStateByte, 2, true},
      {eq::ShipStateByte, 255, true},  {eq::ViewDirection, 4, false},  {eq::ViewDirection, 5, true},
      {eq::ViewDirection, 255, true},  {eq::playerSlot, 115, true},    {eq::ReferenceSlot, 114, false},
      {eq::ReferenceSlot, 115, true},  {eq::TargetSlot, 200, true},    {eq::PickedObjectSlot, 255, true},
      {eq::HomePortSlot, 115, true},
  };
  for (const Case& c : cases) {
    const int before = MemReadByte(kSaved + uint32_t(c.field));
    Field(c.field, c.value);
    const uint32_t r = Check();
    EXPECT_EQ(r, c.refused ? uint32_t(c.field) : 0u) << c.field << " = " << c.value;
    EXPECT_EQ(nZ != 0, c.refused);
    Field(c.field, before);
  }
}

}  // namespace
}  // namespace ship
