// The least forms the NPC module calls (game/modules/interim.s, its block): module 7's port
// services, port records and ship types, module 6's area values and module 16's jump fuel
// (against module 2's places).
#include <set>

#include "npc_fixture.h"

namespace npc {
namespace {

class LeastForms : public NpcTest {
 protected:
  void SetUp() override {
    NpcTest::SetUp();
    Probe(12, 7);  // module 12's messages
    station = Port(110, 0, 0, eq::mdlOrbitalStation);
    ground = Port(95, 0x60, 0, eq::mdlGroundPort);
  }
  // Module 7's function f for the asker `slot` (a0 its record) at `port`.
  void Ask(int f, int slot, uint32_t port) {
    Regs[D1] = uint32_t(f);
    Regs[D0] = uint32_t(slot);
    Regs[A0] = Rec(slot);
    Regs[A1] = port;
    Run(zt3_sym::Module7Main);
  }
  static int Berth(uint32_t port, int b) { return MemReadByte(port + portBerths + uint32_t(b)) & 0xFF; }
  uint32_t station = 0, ground = 0;
};

// Function 1: the player's ship its own berth or the lowest free one (berth 0, the station's
// lit pad, at the start); any other from the last down to the first it may take (1 at the
// station, 0 at the ground port), its own or the first free; the place turned by the port's
// axes; d6 -1 for a berth newly taken, 0 for one held; Z clear, d7 -1 when none is free.
TEST_F(LeastForms, BerthsForThePlayerAndTheOthers) {
  const int player = int(B(eq::playerSlot));
  Ask(1, player, station);
  EXPECT_NE(nZ, 1u) << "Z set";
  EXPECT_EQ(Regs[D7], 0u);
  EXPECT_EQ(Regs[D6], 0xFFFFFFFFu);
  EXPECT_EQ(B(eq::DockingBay), 0u);
  EXPECT_EQ(Berth(station, 0), player);
  EXPECT_EQ(Regs64(), (V64{0, 2599, 5999})) << "2,600 up, 6,000 out: the unit matrix's 32,767";
  Ask(1, player, station);
  EXPECT_EQ(Regs[D6], 0u) << "held already";
  std::vector<int> given;
  for (int slot = 20; slot < 28; slot++) {
    Ask(1, slot, station);
    if (!nZ) given.push_back(int(Regs[D7]));
    else EXPECT_EQ(Regs[D7], 0xFFFFFFFFu);
  }
  EXPECT_EQ(given, (std::vector<int>{7, 6, 5, 4, 3, 2, 1})) << "from the last down, never the player's pad";
  Ask(1, 22, station);
  EXPECT_EQ(Regs[D7], 5u) << "its own";
  EXPECT_EQ(B(eq::DockingBay), 0u) << "another ship's berth is not the player's";
  PutMatrix(ground, {0, 0, 32767, 0, 32767, 0, -32767, 0, 0});
  Ask(1, 40, ground);
  EXPECT_EQ(Regs[D7], 3u);
  const uint32_t slots = zt3_sym::PortSlotsFour.addr + 3 * 8;
  const int64_t x = 1024 * int16_t(AbsW(slots)), y = 1024 * int16_t(AbsW(slots + 2)), z = 1024 * int16_t(AbsW(slots + 4));
  EXPECT_EQ(Regs64(), (V64{(2 * 32767 * (z / 8)) >> 13, (2 * 32767 * (y / 8)) >> 13, (-2 * 32767 * (x / 8)) >> 13}))
      << "its pad, turned by the port's axes";
  EXPECT_EQ(Regs[A1], ground);
  EXPECT_EQ(Regs[A0], Rec(40));
}

// Functions 2 to 5 and 7: the berth freed and the permission released; held for its holder
// alone; cleared; granted when free or released or the asker's; the asker's berth.
TEST_F(LeastForms, ThePermission) {
  Ask(1, 30, station);
  Ask(7, 30, station);
  EXPECT_EQ(Regs[D1], 0xFFFFFFFFu);
  EXPECT_NE(nZ, 0u);
  Ask(7, 31, station);
  EXPECT_EQ(Regs[D1], 0u);
  EXPECT_EQ(nZ, 0u);
  struct Step {
    int f, asker;
    int state, holder, timer;
    bool zClear;
  } steps[] = {
      {5, 30, 255, 30, 3600, true},   // granted from free
      {5, 31, 255, 30, 3600, false},  // held by another
      {3, 31, 255, 30, 3600, false},  // not the holder
      {3, 30, 3, 30, 3600, true},     // held for its holder
      {5, 30, 255, 30, 3600, true},   // the holder again
      {2, 30, 1, 0, 0, false},        // released, the berth freed
      {5, 31, 255, 31, 3600, true},   // granted from released
      {4, 31, 0, 0, 0, false},        // cleared
  };
  for (const Step& s : steps) {
    Ask(s.f, s.asker, station);
    EXPECT_EQ(RecB(station, portPermission), uint32_t(s.state)) << s.f << " " << s.asker;
    EXPECT_EQ(RecB(station, portHolder), uint32_t(s.holder)) << s.f;
    EXPECT_EQ(RecW(station, portTimer), uint32_t(s.timer)) << s.f;
    EXPECT_EQ(nZ != 0, s.zClear) << s.f << " " << s.asker;
  }
  for (int b = 0; b < 8; b++) EXPECT_NE(Berth(station, b), 30) << "released";
}

// Function 6: the player with penalties of 10,000 or more is refused (text 162); granted and
// given a berth (163, or 165 for the one held, the berth's number in d2); refused for a port
// held by another (160); no berth free: the grant taken back (161). Another ship hears nothing.
TEST_F(LeastForms, ThePlayersRequestAndItsMessages) {
  const int player = int(B(eq::playerSlot));
  Npc(player, 0x4F, 4);
  struct Step {
    const char* what;
    int asker;
    uint32_t penalty;
    int text;  // -1 none
    bool granted;
  } steps[] = {
      {"penalties of 10,000", player, 10000, 0x98A2, false},
      {"penalties of 9,999", player, 9999, 0x98A3, true},
      {"the berth it holds", player, 0, 0x98A5, true},
      {"another ship, the port held", 20, 0, -1, false},
  };
  for (const Step& s : steps) {
    requests.clear();
    SetL(eq::PenaltyTotal, s.penalty);
    Ask(6, s.asker, station);
    EXPECT_EQ(nZ == 0, s.granted) << s.what;
    const std::vector<Request> shown = OfModule(12);
    if (s.text < 0) {
      EXPECT_TRUE(shown.empty()) << s.what;
    } else {
      ASSERT_EQ(shown.size(), 1u) << s.what;
      EXPECT_EQ(shown[0].d[0] & 0xFFFF, uint32_t(s.text)) << s.what;
      EXPECT_EQ(shown[0].d[7], 24u);
      EXPECT_EQ(shown[0].a[0], station);
      if (s.granted) EXPECT_EQ(shown[0].d[2], 1u) << "berth 0's number";
    }
  }
  Ask(4, player, station);
  for (int slot = 20; slot < 27; slot++) Ask(1, slot, station);
  Ask(2, player, station);  // the player's pad free, the other seven taken
  requests.clear();
  Ask(6, 40, station);
  EXPECT_NE(nZ, 0u) << "no berth another ship may take";
  EXPECT_EQ(Regs[D1], 1u);
  EXPECT_EQ(RecB(station, portPermission), 0u) << "the grant taken back";
  EXPECT_TRUE(OfModule(12).empty());
  Ask(5, 41, station);
  requests.clear();
  Ask(6, player, station);
  EXPECT_EQ(Regs[D1], 0xFFFFFFFFu);
  ASSERT_EQ(OfModule(12).size(), 1u);
  EXPECT_EQ(OfModule(12)[0].d[0] & 0xFFFF, 0x98A0u) << "refused: another is cleared";
}

// Function 8: a type of the kind's list, at random; kind 12's by the fraction d4; a kind past
// the lists takes the traders'. d2 to d5 and a2 kept.
TEST_F(LeastForms, TheShipTypesByKind) {
  SetRandom({0xABCDEF01, 0x23456789});
  const uint32_t table = zt3_sym::InterimShipTypes.addr;
  auto list = [&](int kind) {
    std::set<uint32_t> v;
    const uint32_t at = table + AbsW(table + 2 * uint32_t(kind));
    for (uint32_t i = 0; i < AbsW(at); i++) v.insert(AbsW(at + 2 + 2 * i));
    return v;
  };
  for (int kind : {1, 2, 4, 6, 7, 8, 10, 11, 40}) {
    std::set<uint32_t> seen;
    for (int i = 0; i < 80; i++) {
      Regs[D2] = 2, Regs[D3] = 3, Regs[D4] = 4, Regs[D5] = 5, Regs[A2] = 0x1234;
      Regs[D0] = uint32_t(kind);
      Regs[D1] = 8;
      Run(zt3_sym::Module7Main);
      seen.insert(Regs[D1] & 0xFFFF);
      EXPECT_EQ(Regs[D2] + Regs[D3] + Regs[D4] + Regs[D5], 14u);
      EXPECT_EQ(Regs[A2], 0x1234u);
    }
    EXPECT_EQ(seen, list(kind == 40 ? 1 : kind)) << kind;
  }
  const std::set<uint32_t> contracts = list(12);
  for (uint32_t d4 : {0u, 0x4000u, 0xC000u, 0xFFFFu}) {
    Regs[D0] = 12, Regs[D1] = 8, Regs[D4] = d4;
    Run(zt3_sym::Module7Main);
    const uint32_t at = table + AbsW(table + 24);
    EXPECT_EQ(Regs[D1] & 0xFFFF, AbsW(at + 2 + 2 * ((d4 * AbsW(at)) >> 16))) << d4;
  }
}

// Slot 0 at phase 1: a record for each live port of the main table, in slot order, the orbital
// ones (no objectFlags bit 6) flagged and counted; the place's development from module 6; at
// most 18 records; other phases nothing.
TEST_F(LeastForms, ThePortRecordsOfAPlace) {
  Object(60, 0x4F, 32);  // a ship: no port
  MemWriteByte(Rec(96) + objectFlags, 0x10);
  MemWriteByte(kObjectArea + 96, 0);  // a free slot with a port's record
  answers.area[0] = 150;
  Regs[D0] = 2;
  Run(zt3_sym::Module7Init);
  EXPECT_EQ(W(portRecordCount), 0u) << "phase 2: nothing";
  Regs[D0] = 0x0101;
  Run(zt3_sym::Module7Init);
  EXPECT_EQ(W(portRecordCount), 2u);
  EXPECT_EQ(W(flaggedPortCount), 1u);
  EXPECT_EQ(W(areaDevelopment), 150u);
  EXPECT_EQ(MemReadByte(G + portRecordList + 124), 95);
  EXPECT_EQ(MemReadByte(G + portRecordList + 125), 0) << "a port that sets ships down";
  EXPECT_EQ(MemReadByte(G + portRecordList + 474 + 124), 110);
  EXPECT_EQ(MemReadByte(G + portRecordList + 474 + 125), 0x10) << "orbital: flagged";
  for (int s = 20; s < 40; s++) Port(s);
  Regs[D0] = 1;
  Run(zt3_sym::Module7Init);
  EXPECT_EQ(W(portRecordCount), 18u) << "at most 18";
}

// Module 16's least form against module 2's places: beside the home system (function 1,
// mode 1) lie places that ships may jump to (area above 3), never the home system itself,
// within a standard drive's range at the distance function 2 gives; the place itself (mode 0)
// is a place of its own cell. Then the jump's range, fuel and duration by the drive's rating
// and the hull rating, refused for a distance of 0, beyond the range or short of fuel
// (nothing taken).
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
      if (mode == 0) EXPECT_EQ(place & ~0x3Fu, uint32_t(eq::BodyListIdKestrane) & ~0x3Fu) << "in its own cell";
      if (mode == 0) continue;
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
  const uint32_t ship = Npc(60, 0x4F, 28, eq::mdlCorvid);  // hull rating 60
  MemWriteByte(ship + driveClass, 4);                     // rated 14: 140,000 / 60 = 2,333
  struct Case {
    int distance, fuel;
    bool made;
    int fuelAfter;
  } cases[] = {{0, 10, false, 10}, {2334, 10, false, 10}, {2333, 10, true, 3},  // 60 x 2,333 / 20,001 + 1 = 7
               {12, 1, true, 0}, {12, 0, false, 0}, {2333, 6, false, 6}};
  for (const Case& c : cases) {
    MemWriteByte(ship + spareFuelUnits, c.fuel);
    Regs[D0] = 2;
    Regs[D1] = uint32_t(c.distance);
    Regs[A0] = ship;
    Run(zt3_sym::Module16Main);
    EXPECT_EQ(int16_t(Regs[D0]) >= 0, c.made) << c.distance;
    EXPECT_EQ(int(RecB(ship, spareFuelUnits)), c.fuelAfter) << c.distance;
    if (c.made) {
      EXPECT_EQ(Regs[D2], 2333u);
      EXPECT_EQ(Regs[D1], 7u * ((65536u * uint32_t(c.distance) - 1) / 2333)) << c.distance;
    }
  }
}

}  // namespace
}  // namespace npc
