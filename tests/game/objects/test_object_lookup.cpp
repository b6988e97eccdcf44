// The slot-to-record lookups: each slot's record in the table a4 (or objectAreaBase) names,
// at the same offsets in every table, with d0 doubled, Z for slot 0 and nothing else changed.
#include "objects_fixture.h"

namespace kt {
namespace {

class ObjectLookup : public Maths {};

TEST_F(ObjectLookup, EverySlotHasItsOwnRecordInTheTableTheBaseNames) {
  struct Lookup {
    const zt3_sym::Sym& sym;
    int out;         // the register that gets the record
    bool byte;       // takes d0.b
    bool fromBase;   // the table objectAreaBase names, not a4
  } lookups[] = {
      {zt3_sym::ObjectAddressToA0, A0, true, false},     {zt3_sym::ObjectAddressToA0Word, A0, false, false},
      {zt3_sym::ObjectAddressToA1, A1, true, false},     {zt3_sym::ObjectAddressToA1Word, A1, false, false},
      {zt3_sym::ObjectAddressToA6, A6, false, false},    {zt3_sym::ObjectAddressToA0FromBase, A0, false, true},
  };
  const uint32_t second = G + 17348;  // the menus' and orbit view's table
  for (const Lookup& l : lookups) {
    for (uint32_t base : {kObjectArea, second}) {
      SetL(objectAreaBase, l.fromBase ? base : kObjectArea + 2);
      for (int slot = 0; slot < 115; slot++) {
        Scribble({D0, A4});
        Regs[12] = l.fromBase ? 0x70000 : base;
        // A byte form ignores the upper byte of d0.w; both keep d0's upper word.
        Regs[0] = 0xABCD0000u | (l.byte ? 0x7700u : 0) | uint32_t(slot);
        CallKeeping(l.sym.addr, 1u << D0 | 1u << l.out);
        EXPECT_EQ(Regs[l.out], Rec(slot, base)) << l.sym.name << " slot " << slot;
        EXPECT_EQ(Regs[0], 0xABCD0000u | uint32_t(2 * slot)) << l.sym.name << " slot " << slot;
        EXPECT_EQ(GetZFlag(), slot == 0 ? 1 : 0) << l.sym.name << " slot " << slot;
      }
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
