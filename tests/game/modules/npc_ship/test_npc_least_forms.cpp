// The jumps the NPC module asks for: module 16's jump fuel against module 2's places.
#include "npc_fixture.h"

namespace npc {
namespace {

class LeastForms : public NpcTest {};

// Module 16 against module 2's places: beside the home system (function 1, mode 1) lie
// places that ships may jump to (area above 3), never the home system itself, within a
// standard drive's range at the distance function 2 gives; the place itself (mode 0) is a
// place of its own cell. (The fuel's arithmetic is the jump module's own tests'.)
TEST_F(LeastForms, ThePlacesAndTheJumpFuel) {
  Regs[D0] = 1;  // a new game at the first start place
  Run(zt3_sym::Module2Init);
  SetL(CurrentPlaceId, uint32_t(eq::BodyListIdKestrane));
  const uint32_t corvid = Npc(61, 0x4F, 28, eq::mdlCorvid);
  int reachable = 0, picked = 0;
  for (int draw = 0; draw < 64; draw++) {
    for (uint32_t mode = 0; mode < 2; mode++) {
      Regs[D0] = 1, Regs[D1] = uint32_t(eq::BodyListIdKestrane), Regs[D2] = mode;
      Run(zt3_sym::Module2Main);
      const uint32_t place = Regs[D0];
      EXPECT_EQ(nZ == 0, place == 0) << "Z for none";
      if (!place) continue;
      EXPECT_NE(place, uint32_t(eq::BodyListIdKestrane)) << "never the place it starts from";
      if (mode == 0) {
        EXPECT_EQ(place & ~0x3Fu, uint32_t(eq::BodyListIdKestrane) & ~0x3Fu) << "in its own cell";
        continue;
      }
      picked++;
      Regs[D1] = place, Regs[D0] = 1;
      Run(zt3_sym::LookupAreaRecord);
      if ((Regs[D0] & 0xFF) <= 3) continue;
      Regs[D0] = 2, Regs[D1] = place;
      Run(zt3_sym::Module2Main);
      const int distance = int16_t(Regs[D0]);
      ASSERT_GT(distance, 0) << std::hex << place;
      MemWriteByte(corvid + driveClass, 4);
      MemWriteByte(corvid + spareFuelUnits, 100);
      Regs[D0] = 2, Regs[D1] = uint32_t(distance), Regs[A0] = corvid;
      Run(zt3_sym::Module16Main);
      if (int16_t(Regs[D0]) >= 0) reachable++;
    }
  }
  EXPECT_GT(picked, 32) << "beside the home system lie places";
  EXPECT_GT(reachable, 8) << "places beside the home system a standard drive reaches";
}

}  // namespace
}  // namespace npc
