// The jump start with the real ports module (module 7) and area records (module 6) hearing
// message 2: the region of the place arrived at is the one module 7 sets from its area record,
// and its saved penalty is the one in force after the jump.
#include <gtest/gtest.h>

#include <set>

#include "modules/jump_travel/jump_fixture.h"

namespace jump {
namespace {

class JumpRegion : public JumpTest {
 protected:
  void SetUp() override {
    JumpTest::SetUp();
    standInServices.erase(kBroadcast);  // the real broadcast
    for (int n : {6, 7}) {
      const uint32_t h = SymAddr("ModuleHeader" + std::to_string(n));
      SetModule(n, h, uint32_t(MemReadLong(h)));
    }
  }
  // The region module 6's area record gives a place (its byte +10's top two bits).
  uint32_t RegionOf(uint32_t place) {
    Regs[D0] = 0, Regs[D1] = place;
    Call(zt3_sym::ModuleHeader6.addr + 32);
    return (Regs[D7] & 0xFF) >> 6;
  }
};

TEST_F(JumpRegion, TheNewPlacesRegionIsModuleSevensAndItsPenaltyComesIn) {
  // Hand-made places of the map about the home system and beyond, and their regions.
  const uint32_t places[] = {0xA90DC701, 0xA925C682, 0xA8B5CA83, 0xA825BB82, 0xAA05C081, 0xA965CF81};
  std::set<uint32_t> regions;
  for (uint32_t place : places) {
    SetUp();
    const uint32_t region = RegionOf(place);
    ASSERT_LE(region, 2u) << std::hex << place;
    regions.insert(region);
    SetL(eq::destinationPlaceId, place);
    SetW(eq::currentRegion, 1);
    SetL(eq::PenaltyTotal, 777);
    SetL(eq::savedPenaltyTotals, 100), SetL(eq::savedPenaltyTotals + 4, 200), SetL(eq::savedPenaltyTotals + 8, 300);
    SetRandom({0x1234ABCD, 0x0F0F0F0F});  // a normal jump
    Slot(1);
    ASSERT_EQ(B(eq::ShipStateByte), 8u) << std::hex << place;
    EXPECT_EQ(L(eq::CurrentPlaceId), place);
    EXPECT_EQ(W(eq::currentRegion), region) << std::hex << place;
    EXPECT_EQ(L(eq::savedPenaltyTotals + 4), 777u) << "the region left keeps its penalty";
    EXPECT_EQ(L(eq::PenaltyTotal), region == 1 ? 777u : 100u * (region + 1)) << std::hex << place;
  }
  EXPECT_GE(regions.size(), 2u) << "the places lie in more than one region";
}

}  // namespace
}  // namespace jump
