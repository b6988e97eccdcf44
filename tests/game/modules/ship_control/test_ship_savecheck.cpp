// The ship module's part of a saved game's check: states outside the 29, views beyond the
// outside camera and slots beyond the table are refused, naming the field.
#include <gtest/gtest.h>

#include "scratch_memory.h"
#include "ship_fixture.h"
#include "scratch_memory.h"

namespace ship {
namespace {

class SaveCheck : public ShipTest {
 protected:
  static constexpr uint32_t kSaved = scratch::kBlock;   // a saved block read into memory
  static constexpr uint32_t kTable = scratch::kContent;  // and its object table
  uint32_t Check() {
    Regs[A0] = kSaved;
    Regs[A1] = kTable;
    Regs[A2] = 0xA2A2A2A2;
    Regs[D1] = 0xD1D1D1D1;
    Run(zt3_sym::CheckShipSaveState);
    EXPECT_EQ(Regs[A0], kSaved);
    EXPECT_EQ(Regs[A1], kTable);
    EXPECT_EQ(Regs[A2], 0xA2A2A2A2u);
    EXPECT_EQ(Regs[D1], 0xD1D1D1D1u);
    return Regs[D0];
  }
  static void Live(int slot, int status) { MemWriteByte(kTable + uint32_t(slot), status); }
  static void Field(int off, int v) { MemWriteByte(kSaved + uint32_t(off), v); }
};

TEST_F(SaveCheck, RefusesWhatTheModuleCouldNotTake) {
  for (uint32_t a = kSaved; a < kSaved + 14446; a++) MemWriteByte(a, 0);
  for (uint32_t a = kTable; a < kTable + 115; a++) MemWriteByte(a, 0x4F);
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

namespace ship {
namespace {

// The ship's slot and the slot it refers to must hold live objects in the saved table.
TEST_F(SaveCheck, TheShipAndItsReferenceMustBeLive) {
  for (uint32_t a = kSaved; a < kSaved + 14446; a++) MemWriteByte(a, 0);
  for (uint32_t a = kTable; a < kTable + 115; a++) MemWriteByte(a, 0);
  Field(eq::playerSlot, 100);
  Field(eq::ReferenceSlot, 40);
  struct Case {
    int ship, reference;
    uint32_t want;
  } cases[] = {{0x4F, 0x4D, 0}, {0, 0x4D, uint32_t(eq::playerSlot)}, {0x4F, 0, uint32_t(eq::ReferenceSlot)},
               {0, 0, uint32_t(eq::playerSlot)}};
  for (const Case& c : cases) {
    Live(100, c.ship);
    Live(40, c.reference);
    EXPECT_EQ(Check(), c.want) << c.ship << " " << c.reference;
    EXPECT_EQ(nZ != 0, c.want != 0);
  }
  // Both naming the same live slot is no fault; slot 0 free is refused like any other.
  Live(100, 0x4F);
  Field(eq::ReferenceSlot, 100);
  EXPECT_EQ(Check(), 0u);
  Field(eq::ReferenceSlot, 0);
  EXPECT_EQ(Check(), uint32_t(eq::ReferenceSlot));
}

}  // namespace
}  // namespace ship
