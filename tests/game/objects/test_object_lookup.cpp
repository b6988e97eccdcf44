// The slot-to-record lookup of the renderer: each slot's record in the table objectAreaBase
// names, at the same offsets in every table, with d0 doubled and nothing else changed.
#include "objects_fixture.h"

namespace kt {
namespace {

class ObjectLookup : public Maths {};

TEST_F(ObjectLookup, EverySlotHasItsOwnRecordInTheTableTheBaseNames) {
  const uint32_t second = G + 17348;  // the menus' and orbit view's table
  for (uint32_t base : {kObjectArea, second}) {
    SetL(objectAreaBase, base);
    for (int slot = 0; slot < 115; slot++) {
      Scribble({D0});
      Regs[0] = 0xABCD0000u | uint32_t(slot);
      CallKeeping(zt3_sym::ObjectAddressToA0FromBase.addr, 1u << D0 | 1u << A0);
      EXPECT_EQ(Regs[8], Rec(slot, base)) << "slot " << slot;
      EXPECT_EQ(Regs[0], 0xABCD0000u | uint32_t(2 * slot)) << "slot " << slot;
      EXPECT_EQ(GetZFlag(), slot == 0 ? 1 : 0) << "slot " << slot;
    }
  }
  // The records fill the table after its status bytes and pad, without overlapping.
  EXPECT_EQ(Rec(114) + kRecordSize, kObjectArea + 33006);
}

TEST_F(ObjectLookup, TheBaseIsReadAtItsAbsoluteAddress) {
  SetL(objectAreaBase, kObjectArea);
  Regs[0] = 3;
  Regs[14] = 0x70000;  // a render frame, not the global block
  Harness_Call(zt3_sym::ObjectAddressToA0FromBase.addr);
  EXPECT_EQ(Regs[8], Rec(3));
}

}  // namespace
}  // namespace kt
