// Module 7, the ports: the port list, the docking slots and their places, the permission,
// the ship types and lists, the set-up and the daily refresh, the saved game's check.
// Modules 6 and 12 are probes (module 6 answers with the area values a test gives); module 1
// is the real one where the timer's lapse is tested.
#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <cmath>
#include <map>

#include "ship_fixture.h"
#include "scratch_memory.h"

namespace ports {
namespace {

using namespace ship;

// A port record is 474 bytes. Bytes 0 to 123 are 31 pairs of a stock word and a price word, then
// come the id at 124 and the flags at 125. 18 notices of 16 bytes start at 126, so their count is
// at 126 + 288 = 414. 14 ship pairs of 4 bytes start at 416, so their count is at 416 + 56 = 472.
// A change to one size moves all the offsets after it.
constexpr int kRecordBytes = 474;
constexpr int kIdOff = 124, kFlagsOff = 125, kBulletinCountOff = 414, kShipListOff = 416, kShipCountOff = 472;
// Bits of a body's objectFlags, not of the flags byte in a port record.
constexpr int kPortBit = 1 << 4, kSurfaceBit = 1 << 5, kPlacesBit = 1 << 6;
constexpr uint32_t kItemFlags = 0x7E000;  // where module 6's probe points a0

// The absolute address of record k, for RecB, RecW and MemWrite. W, L and B take offsets from
// eq::GVB instead, so the two kinds must not be mixed. k is not checked; the list has room for 0
// to 17.
uint32_t RecordAt(int k) { return eq::GVB + uint32_t(eq::portRecords + kRecordBytes * k); }

// What module 6's probe answers. The probe reads these fields at the time of the call, so a test
// can change them before a message and the next lookup sees the new values.
struct Area {
  int development = 120, supply0 = 2, enforcement = 5, supply1 = 3, areaType = 0x45;  // region 1
  int level = 5, trade = 4;
};

// Runs the real module 7 against probes of modules 2, 6 and 12, with an empty object table. Tests
// place ports with Port, call the module through Ask or its header entries, and read the results
// from the registers, the global block and the object records.
class Ports : public ShipTest {
 protected:
  Area area;
  std::vector<uint32_t> seedsAtLookup;  // followUpSeeds as module 6 saw them
  void SetUp() override {
    ShipTest::SetUp();
    const uint32_t h = zt3_sym::ModuleHeader7.addr;
    SetModule(7, h, uint32_t(MemReadLong(h)));
    Probe(6, 7);
    Probe(12, 7);
    Probe(2, 7);  // module 2 answers nothing: no place near, no offer
    // 31 different bytes, so that a copy that is shifted or cut short shows.
    for (int i = 0; i < 31; i++) MemWriteByte(kItemFlags + uint32_t(i), 0x10 + i);
    onRequest = [this](Request& c) {
      if (c.Is(Request::Module, 2, 7)) {
        // nZ holds the Z flag the other way round: 0 means Z set, anything else Z clear. The tests
        // below read it the same way.
        Regs[D0] = 0, nZ = 0;  // refused
        return;
      }
      if (!c.Is(Request::Module, 6, 7)) return;
      // Cleared at each lookup, so the vector holds the seeds as they stood at the latest one.
      seedsAtLookup.clear();
      for (int i = 0; i < 4; i++) seedsAtLookup.push_back(L(eq::followUpSeeds + 4 * i));
      // The low byte of d0 chooses the answer: 2 gives the powers, 0 the area values in d0, d3,
      // d4, d5 and d7, and any other value the level, the trade and the address of the item flags.
      if ((c.d[0] & 0xFF) == 2) {  // the powers: presence 1, the standings even
        Regs[D2] = 1, Regs[D6] = 100, Regs[D7] = 100;
      } else if ((c.d[0] & 0xFF) == 0) {
        Regs[D0] = uint32_t(area.development), Regs[D3] = uint32_t(area.supply0), Regs[D4] = uint32_t(area.enforcement);
        Regs[D5] = uint32_t(area.supply1), Regs[D7] = uint32_t(area.areaType);
      } else {
        Regs[D0] = uint32_t(area.level), Regs[D1] = uint32_t(area.trade), Regs[A0] = kItemFlags;
      }
    };
    // The object table starts with one byte for each of its 115 slots. Zero marks a slot as empty,
    // so each test starts with no bodies but its own.
    for (int s = 0; s <= 114; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
    // Id 100 is the player in all the tests below; other ids are NPCs.
    SetB(eq::playerSlot, 100);
  }

  // A port body in `slot`: controller 1, objectFlags bit 4 and `flags`, `slots` berths.
  static uint32_t Port(int slot, int slots, int flags = 0, int model = 0) {
    // The last berth is stored, not the number of berths: 4 berths give 3. The name seed carries
    // the slot, so slot 40 gives 0x5EED0028 and a message can be traced to its port. The case
    // loops rebuild slot 40 again and again and count on its berths being free each time.
    const uint32_t r = Object(slot, 0x4D, model);
    MemWriteByte(r + controllerModule, 1);
    MemWriteByte(r + objectFlags, kPortBit | flags);
    MemWriteWord(r + eq::PortLastBerth, slots - 1);
    MemWriteLong(r + eq::NameSeed, int(0x5EED0000u + uint32_t(slot)));
    return r;
  }
  // Calls the module's main entry with the function code in d1, a ship's slot in d0 and the port's
  // record in a1, and returns d1. Other results stay in nZ, d6, d7 and a1. The values put in a0,
  // a2 and a3 are there to show whether a call keeps them. Code 6 takes the ship's record in a0,
  // so its test loads the registers itself.
  uint32_t Ask(int code, int id, uint32_t port) {
    Regs[D1] = uint32_t(code), Regs[D0] = uint32_t(id), Regs[A1] = port;
    Regs[A0] = 0xA0A0A0A0, Regs[A2] = 0xA2A2A2A2, Regs[A3] = 0xA3A3A3A3;
    Run(zt3_sym::Module7Main);
    return Regs[D1];
  }
  void Rebuild() { Run(zt3_sym::RebuildPortList); }
  // The range is half open: the byte at `to` is not included.
  std::vector<uint8_t> Bytes(uint32_t from, uint32_t to) {
    std::vector<uint8_t> out;
    for (uint32_t a = from; a < to; a++) out.push_back(uint8_t(MemReadByte(a)));
    return out;
  }
  // The whole global block and the whole object table (115 slot bytes, then 115 records), for
  // tests that expect a call to write nothing. Take it after the test's own writes, or these count
  // as changes.
  std::vector<uint8_t> State() {
    std::vector<uint8_t> s = Bytes(eq::GVB, eq::GVB + 14446);
    const std::vector<uint8_t> o = Bytes(kObjectArea, kObjectArea + 115 + 115 * uint32_t(kRecordSize));
    s.insert(s.end(), o.begin(), o.end());
    return s;
  }
  // Reads one list from the type index. Each entry is 4 bytes: a word with the count, then a
  // signed word with the list's offset from the start of the index. The count is read afresh on
  // each call, so a test that changes it sees the changed list. The argument is the entry's
  // number, which for kinds 0 and 1 depends on the region.
  static std::vector<uint16_t> List(int kind) {
    const uint32_t index = zt3_sym::RegionalTypeIndex.addr;
    const uint32_t n = AbsW(index + 4 * uint32_t(kind)), at = index + uint32_t(int16_t(AbsW(index + 4 * uint32_t(kind) + 2)));
    std::vector<uint16_t> out;
    for (uint32_t i = 0; i < n; i++) out.push_back(uint16_t(AbsW(at + 2 * i)));
    return out;
  }
};

// ---- The port list ------------------------------------------------------------------------

TEST_F(Ports, TheListHoldsThePortsFromTheHighestSlotDownAtMost18) {
  // None, exactly as many as there are records, and one too many.
  for (int ports : {0, 18, 19}) {
    // The ports of the pass before must go, or they would be listed again.
    for (int s = 0; s <= 114; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
    // A known byte over all 18 records and 64 bytes beyond, so that a stray write shows, also one
    // past the end.
    for (uint32_t a = eq::GVB + eq::portRecords; a < eq::GVB + eq::portRecords + 18 * kRecordBytes + 64; a++) MemWriteByte(a, 0xA5);
    std::vector<int> slots;
    // Slots 20, 24 and so on to 92 for 19 ports, which leaves 21 and 99 free for the two bodies
    // that must not be listed.
    for (int i = 0; i < ports; i++) slots.push_back(20 + 4 * i);
    for (int s : slots) Port(s, 4);
    Object(21, 0x4D);  // a body that is no port
    Object(99, 0x21);  // a transient port is not listed
    MemWriteByte(Rec(99) + objectFlags, kPortBit);
    Rebuild();
    const int listed = std::min(ports, 18);
    EXPECT_EQ(W(eq::portCount), uint32_t(listed)) << ports;
    // The slots were made in rising order and are listed in falling order. With 19 ports record 0
    // has slot 92 and record 17 has slot 24; slot 20 finds no room.
    for (int k = 0; k < listed; k++) EXPECT_EQ(RecB(RecordAt(k), kIdOff), uint32_t(slots[size_t(ports - 1 - k)])) << k;
    // Nothing but the ids written: every other byte of the area and round it as it was.
    for (uint32_t a = eq::GVB + eq::portRecords; a < eq::GVB + eq::portRecords + 18 * kRecordBytes + 64; a++) {
      const uint32_t off = a - (eq::GVB + eq::portRecords);
      // The one byte that may differ is byte 124 of a record in use. Records past the count must
      // keep even that byte.
      const bool id = a >= eq::GVB + eq::portRecords && off % kRecordBytes == kIdOff && int(off / kRecordBytes) < listed;
      if (!id) ASSERT_EQ(MemReadByte(a) & 0xFF, 0xA5) << ports << " ports: byte " << int(off);
    }
    // Lookups: each listed id its record (Z set), an unlisted port and a stranger not found.
    for (int k = 0; k < listed; k++) {
      // Function 0 turns an id into its record's address in a1, with Z set when it is found.
      Ask(0, slots[size_t(ports - 1 - k)], 0);
      EXPECT_EQ(nZ, 0u);
      EXPECT_EQ(Regs[A1], RecordAt(k));
    }
    Ask(0, 21, 0);
    EXPECT_NE(nZ, 0u) << "not a port";
    if (ports == 19) {
      Ask(0, slots[0], 0);
      EXPECT_NE(nZ, 0u) << "the 19th port has no record";
    }
  }
}

// ---- Docking slots and their places ---------------------------------------------------------

// The places of a table entry as the module works them out: 2 x the matrix rows dotted with
// the words, shifted right (6: units of 1,024; 13: of 8).
V64 Turned(uint32_t port, uint32_t entry, int shift) {
  // The matrix is nine words from the start of the port's record, row by row. The sum is doubled
  // as an unsigned number, where overflow wraps as in a 32-bit register, and then shifted with its
  // sign. A word of 1,000 on an element of 32,767 gives 65,534,000 after doubling: shifted by 6
  // that is 1,023,968, just under 1,000 x 1,024, and shifted by 13 it is 7,999.
  int64_t out[3];
  for (uint32_t row = 0; row < 3; row++) {
    int32_t sum = 0;
    for (uint32_t c = 0; c < 3; c++)
      sum += int32_t(int16_t(AbsW(port + 6 * row + 2 * c))) * int32_t(int16_t(AbsW(entry + 2 * c)));
    out[row] = int64_t(int32_t(uint32_t(sum) * 2) >> shift);
  }
  return {out[0], out[1], out[2]};
}
// A turned port: a quarter turn about y, a little tilted.
void TurnPort(uint32_t port) {
  // The rows have a length of about 32,767, as 3,000 and 32,630 squared add up to nearly its
  // square. The matrix is neither the identity nor symmetric, so a place left unturned, or turned
  // with rows and columns exchanged, comes out different.
  const int16_t m[9] = {0, 3000, -32630, 0, 32630, 3000, 32767, 0, 0};
  for (uint32_t i = 0; i < 9; i++) MemWriteWord(port + 2 * i, m[i]);
}

// One kind of port and the table its berths' places should come from. The table is given by name
// and looked up with SymAddr. The test needs at least 2 slots, as it fills the two highest with
// different ships.
struct SlotCase {
  const char* what;
  int slots, flags, model;
  const char* table;  // the slot table by definition, or null for the middle
  int shift;
};

TEST_F(Ports, SlotsAreTakenOwnFirstThenTheHighestFreeWithTheirPlaces) {
  // The surface tables are in units of 1,024 (shift 6), the orbital ones in units of 8 (shift 13).
  // The last two rows have no table and expect the fixed place {0, 0, -1}, whatever the matrix.
  const SlotCase cases[] = {
      {"2 slot places", 2, kPlacesBit | kSurfaceBit, eq::mdlMiningOutpost, "PortSlotsTwo", 6},
      {"4 slot places", 4, kPlacesBit | kSurfaceBit, eq::mdlGroundPort, "PortSlotsFour", 6},
      {"6 slot places", 6, kPlacesBit | kSurfaceBit, eq::mdlNavyBase, "PortSlotsSix", 6},
      {"8 orbital berths", 8, 0, eq::mdlOrbitalStation, "PortSlotsOrbitalStation", 13},
      {"4 orbital core berths", 4, 0, eq::mdlRelayPost, "PortSlotsOrbitalCore", 13},
      {"a surface port without places", 4, kSurfaceBit, eq::mdlGroundPort, nullptr, 0},
      {"an orbital port without berths", 2, 0, eq::mdlPortContainer, nullptr, 0},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t port = Port(40, c.slots, c.flags, c.model);
    TurnPort(port);
    const int top = c.slots - 1;
    // A mark that no berth number here equals. It must survive NPC 30's request, since only the
    // player's berth is stored.
    SetB(eq::DockingBay, 0x77);
    // Free: the highest slot, newly taken, its place.
    Ask(1, 30, port);
    EXPECT_EQ(nZ, 0u);
    EXPECT_EQ(Regs[D7] & 0xFFFF, uint32_t(top));
    // d6 tells a berth newly taken (all ones) from one the ship already held (0).
    EXPECT_EQ(Regs[D6], 0xFFFFFFFFu);
    EXPECT_EQ(RecB(port, eq::PortBerthBytes + top), 30u);
    EXPECT_EQ(B(eq::DockingBay), 0x77u) << "not the player";
    // Table entries are 8 bytes, one for each berth. With 4 slots the highest is 3, at offset 24.
    const V64 want = c.table ? Turned(port, SymAddr(c.table) + 8 * uint32_t(top), c.shift) : V64{0, 0, -1};
    EXPECT_EQ(Regs64(), want);
    EXPECT_EQ(Regs[A0], 0xA0A0A0A0u);
    EXPECT_EQ(Regs[A2], 0xA2A2A2A2u);
    EXPECT_EQ(Regs[A3], 0xA3A3A3A3u);
    // Another ship the next one down, the player's stored; the first again: held, d6 = 0.
    Ask(1, 100, port);
    EXPECT_EQ(Regs[D7] & 0xFFFF, uint32_t(top - 1));
    EXPECT_EQ(B(eq::DockingBay), uint32_t(top - 1));
    // Asking twice must not take a second berth, although others may still be free.
    Ask(1, 30, port);
    EXPECT_EQ(nZ, 0u);
    EXPECT_EQ(Regs[D7] & 0xFFFF, uint32_t(top));
    // Fills the berths below the two already taken. With 2 slots the loop does nothing, as the
    // port is full by then.
    EXPECT_EQ(Regs[D6], 0u);
    // Full: Z clear, d6 = 0, d7 = -1, nothing changed.
    for (int s = 0; s < top - 1; s++) MemWriteByte(port + uint32_t(eq::PortBerthBytes + s), 60 + s);
    // The whole record is compared, so a refusal may not touch the permission or the timer either.
    const auto before = Bytes(port, port + uint32_t(kRecordSize));
    SetB(eq::DockingBay, 0x55);
    Ask(1, 101, port);
    EXPECT_NE(nZ, 0u);
    EXPECT_EQ(Regs[D6], 0u);
    EXPECT_EQ(Regs[D7], 0xFFFFFFFFu);
    EXPECT_EQ(Bytes(port, port + uint32_t(kRecordSize)), before);
    EXPECT_EQ(B(eq::DockingBay), 0x55u);
    // Release: the holder's byte freed and the permission released; a stranger's release
    // frees nothing but releases the permission all the same.
    MemWriteByte(port + eq::PortPermission, 255), MemWriteByte(port + eq::PortHolderSlot, 30);
    MemWriteWord(port + eq::PortTimer, 1234);
    // The holder's release takes the state from 255 to 1, not to 0, and clears the holder and the
    // timer.
    Ask(2, 30, port);
    EXPECT_EQ(nZ, 0u);
    EXPECT_EQ(RecB(port, eq::PortBerthBytes + top), 0u);
    EXPECT_EQ(RecB(port, eq::PortPermission), 1u);
    EXPECT_EQ(RecB(port, eq::PortHolderSlot), 0u);
    EXPECT_EQ(RecW(port, eq::PortTimer), 0u);
    // A state other than 1, so that the stranger's release can be seen to change it while the
    // berths stay as they are.
    MemWriteByte(port + eq::PortPermission, 3);
    const auto held = Bytes(port + eq::PortBerthBytes, port + eq::PortBerthBytes + 8);
    Ask(2, 31, port);
    EXPECT_EQ(Bytes(port + eq::PortBerthBytes, port + eq::PortBerthBytes + 8), held);
    EXPECT_EQ(RecB(port, eq::PortPermission), 1u);
  }
}

// The mend: a ship holding a low slot while a higher one is free asks again: it gets its own,
// so its release leaves no slot taken.
TEST_F(Ports, AShipHoldingALowSlotKeepsItAndItsReleaseFreesIt) {
  const uint32_t port = Port(40, 4, kPlacesBit | kSurfaceBit, eq::mdlGroundPort);
  // Berth 0 is held while 1 to 3 are free. A search that took the highest free berth before
  // looking for the ship's own would answer 3 and leave the ship in two berths.
  MemWriteByte(port + eq::PortBerthBytes + 0, 30);
  Ask(1, 30, port);
  EXPECT_EQ(Regs[D7] & 0xFFFF, 0u);
  EXPECT_EQ(Regs[D6], 0u);
  for (int s = 1; s < 4; s++) EXPECT_EQ(RecB(port, eq::PortBerthBytes + s), 0u) << s;
  Ask(2, 30, port);
  for (int s = 0; s < 4; s++) EXPECT_EQ(RecB(port, eq::PortBerthBytes + s), 0u) << s;
}

// `turned` says how the expected place is worked out from the table: through the port's matrix
// with shift 6, or straight from the words with the third one times 4.
struct LaunchCase {
  const char* what;
  int slots, flags;
  const char* table;
  bool turned;
};

TEST_F(Ports, LaunchPlacesByTheirTablesAndEveryOtherCodeIsFunction9) {
  // The five surface rows share one model, so their tables differ by the flags and the number of
  // berths alone.
  const LaunchCase cases[] = {
      {"orbital", 8, 0, "PortLaunchOrbital", false},
      {"surface without places", 4, kSurfaceBit, "PortLaunchSurface", true},
      {"places, 2", 2, kPlacesBit | kSurfaceBit, "PortLaunchTwo", true},
      {"places, 4", 4, kPlacesBit | kSurfaceBit, "PortLaunchFour", true},
      {"places, 6", 6, kPlacesBit | kSurfaceBit, "PortLaunchSix", true},
      {"places, one berth", 1, kPlacesBit | kSurfaceBit, "PortLaunchOne", true},
  };
  for (const LaunchCase& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t port = Port(40, c.slots, c.flags, eq::mdlGroundPort);
    TurnPort(port);
    // 9 itself, a negative code, two codes above it and the largest positive word must all give
    // the same answer.
    for (int code : {9, -1, 10, 12, 0x7FFF}) {
      for (uint32_t i = 0; i < 4; i++) {
        // d7 goes in as the number of the place, 0 to 3, and must come back unchanged. d6 must be
        // kept too, unlike function 1, which answers in it.
        Regs[D7] = i, Regs[D6] = 0xD6D6D6D6;
        Ask(code, 30, port);
        const uint32_t e = SymAddr(c.table) + 8 * i;
        // Without turning, an entry of 10, 20, 100 gives the place 10, 20, 400.
        V64 want = c.turned ? Turned(port, e, 6)
                            : V64{int16_t(AbsW(e)), int16_t(AbsW(e + 2)), 4 * int64_t(int16_t(AbsW(e + 4)))};
        EXPECT_EQ(Regs64(), want) << "code " << code << " place " << i;
        EXPECT_EQ(nZ, 0u);
        EXPECT_EQ(Regs[D6], 0xD6D6D6D6u);
        EXPECT_EQ(Regs[D7], i);
        EXPECT_EQ(Regs[A0], 0xA0A0A0A0u);
        EXPECT_EQ(Regs[A3], 0xA3A3A3A3u);
      }
    }
  }
}

// ---- Permission ----------------------------------------------------------------------------

TEST_F(Ports, PermissionIsGrantedHeldAndClearedByTheHolderAlone) {
  const uint32_t port = Port(40, 4, kPlacesBit | kSurfaceBit, eq::mdlGroundPort);
  // One call on a port prepared with the given state and holder. Z is the other way round from
  // function 1: for codes 3, 5 and 7 Z clear is a yes and Z set a no. d1 alone can't tell them
  // apart for code 5, since a grant from state 0 and a refusal both return 0.
  struct Step {
    int code, id, state, holder;  // before
    uint32_t d1;
    bool zSet;
    int stateAfter, holderAfter, timerAfter;
  } steps[] = {
      {5, 7, 0, 0, 0, false, 255, 7, 3600},     // free: granted, d1 the state before
      {5, 7, 1, 0, 1, false, 255, 7, 3600},     // released: granted
      {5, 9, 255, 7, 0, true, 255, 7, 100},     // held by 7: refused
      {5, 7, 254, 7, 254, false, 255, 7, 3600}, // the holder again, in any state
      {5, 7, 2, 7, 2, false, 255, 7, 3600},
      {3, 7, 254, 7, 3, false, 3, 7, 3600},     // in use by the holder, d1 kept
      {3, 9, 255, 7, 0, true, 255, 7, 100},     // not by another
      {4, 9, 3, 7, 4, true, 0, 0, 0},           // cleared by anyone, d1 kept
      {7, 7, 3, 7, 0xFFFFFFFF, false, 3, 7, 100},
      {7, 9, 3, 7, 0, true, 3, 7, 100},
  };
  for (const Step& s : steps) {
    MemWriteByte(port + eq::PortPermission, s.state), MemWriteByte(port + eq::PortHolderSlot, s.holder);
    // 100 is neither 0 nor 3,600, so the three outcomes can be told apart: timer started again,
    // cleared or left alone.
    MemWriteWord(port + eq::PortTimer, 100);
    Ask(s.code, s.id, port);
    const std::string at = "code " + std::to_string(s.code) + " id " + std::to_string(s.id) + " state " + std::to_string(s.state);
    EXPECT_EQ(Regs[D1], s.d1) << at;
    EXPECT_EQ(nZ == 0, s.zSet) << at;
    EXPECT_EQ(RecB(port, eq::PortPermission), uint32_t(s.stateAfter)) << at;
    EXPECT_EQ(RecB(port, eq::PortHolderSlot), uint32_t(s.holderAfter)) << at;
    EXPECT_EQ(RecW(port, eq::PortTimer), uint32_t(s.timerAfter)) << at;
  }
}

// One request through function 6, which joins the permission, the berth and the message to the
// player. `d1` is checked on a refusal only, and `token` is the message expected in module 12's
// probe.
struct RequestCase {
  const char* what;
  int asker;       // its slot (100 the player)
  int32_t penalties;
  int state, holder;
  int takenSlots;  // slots held by others from the highest down
  bool ownSlot;    // the asker holds slot 0 already
  uint32_t d1;     // for a refusal
  bool granted;
  int token;       // 0: silent
  int stateAfter;
};

TEST_F(Ports, RequestsAreGrantedWithASlotOrRefusedAndThePlayerIsTold) {
  // For the player 9,999 passes and 10,000 is refused, while an NPC with 20,000 is let in. d1
  // tells the refusals apart: -1 when another ship holds the port, whose state then stays as it
  // was, and 1 for penalties or no free berth, which leave state 0. A player who already has a
  // berth gets a message of its own, 0x98A5.
  const RequestCase cases[] = {
      {"penalties 9,999", 100, 9999, 0, 0, 0, false, 0, true, 0x98A3, 255},
      {"penalties 10,000", 100, 10000, 0, 0, 0, false, 1, false, 0x98A2, 0},
      {"a credit of 1", 100, -1, 0, 0, 0, false, 0, true, 0x98A3, 255},
      {"an NPC with penalties standing", 50, 20000, 0, 0, 0, false, 0, true, 0, 255},
      {"held by another", 100, 0, 255, 7, 0, false, 0xFFFFFFFF, false, 0x98A0, 255},
      {"held by another, an NPC asks", 50, 0, 3, 7, 0, false, 0xFFFFFFFF, false, 0, 3},
      {"released, held by nobody", 100, 0, 1, 0, 0, false, 0, true, 0x98A3, 255},
      {"no slot free", 100, 0, 0, 0, 4, false, 1, false, 0x98A1, 0},
      {"the asker's slot again", 100, 0, 255, 100, 0, true, 0, true, 0x98A5, 255},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the messages of earlier cases would be counted with this one's.
    requests.clear();
    const uint32_t port = Port(40, 4, kPlacesBit | kSurfaceBit, eq::mdlGroundPort);
    const uint32_t ship = Object(c.asker, 0x4D, 32);
    SetL(eq::PenaltyTotal, uint32_t(c.penalties));
    MemWriteByte(port + eq::PortPermission, c.state), MemWriteByte(port + eq::PortHolderSlot, c.holder);
    MemWriteWord(port + eq::PortTimer, 100);
    // Takes berths 3, 2, 1 and 0 in that order, so 4 fills the port.
    for (int s = 0; s < c.takenSlots; s++) MemWriteByte(port + uint32_t(eq::PortBerthBytes + 3 - s), 60 + s);
    if (c.ownSlot) MemWriteByte(port + eq::PortBerthBytes, c.asker);
    // Here the ship is given by its record in a0, not by its slot in d0.
    Regs[D1] = 6, Regs[A0] = ship, Regs[A1] = port, Regs[A2] = 0xA2A2A2A2, Regs[A3] = 0xA3A3A3A3;
    Run(zt3_sym::Module7Main);
    const auto shown = OfModule(12);
    if (c.granted) {
      EXPECT_EQ(nZ, 0u);
      // A ship's own berth goes before the highest free one, as with function 1.
      const int slot = c.ownSlot ? 0 : 3;
      EXPECT_EQ(Regs[D7] & 0xFFFF, uint32_t(slot));
      EXPECT_EQ(Regs[D6], c.ownSlot ? 0u : 0xFFFFFFFFu);
      EXPECT_EQ(Regs64(), Turned(port, SymAddr("PortSlotsFour") + 8 * uint32_t(slot), 6));
      EXPECT_EQ(RecB(port, eq::PortHolderSlot), uint32_t(c.asker));
      EXPECT_EQ(RecW(port, eq::PortTimer), 3600u);
    } else {
      EXPECT_NE(nZ, 0u);
      EXPECT_EQ(Regs[D1], c.d1);
    }
    EXPECT_EQ(RecB(port, eq::PortPermission), uint32_t(c.stateAfter));
    // State 0 must never keep a holder.
    if (c.stateAfter == 0) EXPECT_EQ(RecB(port, eq::PortHolderSlot), 0u);
    EXPECT_EQ(Regs[A0], ship);
    EXPECT_EQ(Regs[A1], port);
    if (!c.token) {
      // An NPC's request gives no message, whether granted or refused.
      EXPECT_TRUE(shown.empty());
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].d[0] & 0xFFFF, uint32_t(c.token));
    EXPECT_EQ(shown[0].d[3], 0x5EED0000u + 40) << "the port's seed names it";
    EXPECT_EQ(shown[0].d[7], 24u);
    EXPECT_EQ(shown[0].a[0], port);
    // Berths are counted from 0 in the record but from 1 in the message: berth 3 is shown as 4.
    if (c.granted) EXPECT_EQ(shown[0].d[2], (c.ownSlot ? 0u : 3u) + 1) << "the berth's number";
  }
}

// The body's tick counts the timer out and module 7 releases the holder's slot.
TEST_F(Ports, ALapsedTimerReachesFunction2ThroughModule1) {
  // Puts the real module 1 in place for this test, so that the call goes from its tick into module
  // 7 as in the game.
  const uint32_t h1 = zt3_sym::ModuleHeader1.addr;
  SetModule(1, h1, uint32_t(MemReadLong(h1)));
  const uint32_t port = Port(40, 4, kPlacesBit | kSurfaceBit, eq::mdlGroundPort);
  MemWriteByte(port + eq::PortPermission, 255), MemWriteByte(port + eq::PortHolderSlot, 50);
  // Berth 2 is neither the lowest nor the highest, so it is freed only if the holder is really
  // looked for.
  MemWriteByte(port + eq::PortBerthBytes + 2, 50);
  MemWriteWord(port + eq::PortTimer, 5);
  SetB(eq::HomePortSlot, 40);
  // The timer stands at 5 and d1 brings 8, so one tick is enough to run it out.
  Regs[A0] = port, Regs[D1] = 8;
  // A module's entries start 4 bytes into its header and are 4 bytes each; this is entry 6.
  Run(h1 + 4 + 4 * 6);
  EXPECT_EQ(RecB(port, eq::PortPermission), 1u);
  EXPECT_EQ(RecB(port, eq::PortHolderSlot), 0u);
  EXPECT_EQ(RecB(port, eq::PortBerthBytes + 2), 0u);
  EXPECT_EQ(RecW(port, eq::PortTimer), 0u);
  EXPECT_TRUE(OfModule(12).empty()) << "an NPC's lapse is silent";
}

// ---- Ship types and lists -------------------------------------------------------------------

TEST_F(Ports, TheTypesOfAKindComeFromItsListByRegionAndLevel) {
  Rng rng{0x12345678, 0x9ABCDEF0};
  // Draws one type through function 8 and returns the model from d1 and the random word that chose
  // it from d0. The test's own generator steps along with the module's, so each pick goes on from
  // the last one. It also checks that d2, d3 and d5 are kept.
  auto pick = [&](int kind, uint32_t seed = 0) {
    SetRandom(rng);
    Regs[D0] = uint32_t(kind), Regs[D4] = seed, Regs[D2] = 0xD2, Regs[D3] = 0xD3, Regs[D5] = 0xD5, Regs[A2] = 0xA2A2A2A2;
    Ask(8, kind, 0);
    Regs[A1] = 0;
    EXPECT_EQ(Regs[D2], 0xD2u);
    EXPECT_EQ(Regs[D3], 0xD3u);
    EXPECT_EQ(Regs[D5], 0xD5u);
    rng.Next();
    EXPECT_EQ(L(eq::randomState), rng.s0) << "the generator stepped once";
    return std::pair<uint16_t, uint16_t>{uint16_t(Regs[D1]), uint16_t(Regs[D0])};
  };
  // Kind 0 by region: entry 2 x region; kind 4 reads entry 4, kind 0's list in region 2.
  for (int region = 0; region < 3; region++) {
    SetW(eq::currentRegion, uint32_t(region));
    for (int n = 0; n < 40; n++) {
      const auto [model, r] = pick(0);
      const auto list = List(2 * region);
      // The word is scaled to the list's length: with 10 entries 0x8000 gives index 5 and 0xFFFF
      // gives 9, so the index can't run past the end.
      EXPECT_EQ(model, list[size_t((uint32_t(r) * list.size()) >> 16)]);
    }
  }
  SetW(eq::currentRegion, 2);
  for (int n = 0; n < 20; n++) {
    const auto [model, r] = pick(4);
    const auto list = List(4);
    EXPECT_EQ(model, list[size_t((uint32_t(r) * list.size()) >> 16)]) << "kind 4 and kind 0 in region 2 share a list";
  }
  // Kind 1: below level 4 the first half only.
  SetW(eq::currentRegion, 0);
  for (int level : {3, 4}) {
    SetW(eq::areaLevel, uint32_t(level));
    const auto list = List(1);
    // Collects the places in the list that were drawn. 200 picks are enough to reach the upper
    // half when the level allows it.
    std::set<size_t> seen;
    for (int n = 0; n < 200; n++) {
      const auto [model, r] = pick(1);
      (void)r;
      seen.insert(size_t(std::find(list.begin(), list.end(), model) - list.begin()));
    }
    const size_t highest = *seen.rbegin();
    if (level == 3) EXPECT_LT(highest, list.size() / 2);
    if (level == 4) EXPECT_GE(highest, list.size() / 2);
  }
  // Kind 12: the seed picks, the generator steps all the same; d0 is the seed's word.
  const auto [a, ra] = pick(12, 0x0000C000);
  // The same seed after the generator has moved on must give the same type.
  const auto [b, rb] = pick(12, 0x0000C000);
  EXPECT_EQ(a, b);
  EXPECT_EQ(ra, 0xC000);
  const auto list = List(12);
  // 0xC000 is three quarters of the range: a list of 8 would give index 6.
  EXPECT_EQ(a, list[size_t((0xC000u * list.size()) >> 16)]);
  // A list of one word: always it.
  const uint32_t index = zt3_sym::RegionalTypeIndex.addr;
  // The count is kept and put back at the end, because the test changes the module's own table.
  const uint32_t words = AbsW(index + 4 * 10);
  MemWriteWord(index + 4 * 10, 1);
  for (int n = 0; n < 10; n++) EXPECT_EQ(pick(10).first, List(10)[0]);
  MemWriteWord(index + 4 * 10, int(words));
}

TEST_F(Ports, EveryListedTypeIsAShipWithAStatsRecord) {
  // The index has 13 entries, 0 to 12. Every word is checked, since a bad one would show up in the
  // random tests only when it happened to be drawn.
  for (int kind = 0; kind < 13; kind++) {
    const auto list = List(kind);
    EXPECT_FALSE(list.empty()) << kind;
    for (uint16_t m : list) {
      EXPECT_GE(m, 20) << kind;
      EXPECT_LE(m, 78) << kind;
      EXPECT_EQ(m % 2, 0) << kind;
      EXPECT_NE(AbsW(HeaderOf(m) + 28), 0u) << "kind " << kind << " model " << m << " has no stats record";
    }
  }
}

TEST_F(Ports, AShipListTakesAShipOneTimeInTwoAndNoMoreThan14) {
  const uint32_t rec = RecordAt(0);
  Rng rng{0x31415926, 0x27182818};
  // An empty list, one partly filled, the last free place and a full list.
  for (int count : {0, 5, 13, 14}) {
    MemWriteWord(rec + kShipCountOff, count);
    // The helper takes the record in a0, the address of the next free pair in a1 and the kind in
    // d5. a1 must agree with the count.
    const uint32_t next = rec + kShipListOff + 4 * uint32_t(count);
    SetRandom(rng);
    Regs[A0] = rec, Regs[A1] = next, Regs[D5] = 9;
    Run(zt3_sym::Module7Helper);
    Rng copy = rng;
    // Bit 3 of the first draw decides: clear adds a ship, set does not. A copy of the generator is
    // used so that `rng` can move on by its own single step to the next case.
    const bool added = !(copy.Next().first & 8) && count < 14;
    EXPECT_EQ(RecW(rec, kShipCountOff), uint32_t(count + (added ? 1 : 0))) << count;
    EXPECT_EQ(Regs[A1], next + (added ? 4u : 0u)) << count;
    rng.Next();
  }
  // Drawn many times the list stops at 14.
  MemWriteWord(rec + kShipCountOff, 0);
  // a1 is set once and carried from call to call by the helper itself, while a0 and d5 are loaded
  // again each time.
  Regs[A1] = rec + kShipListOff;
  for (int n = 0; n < 100; n++) {
    Regs[A0] = rec, Regs[D5] = 9;
    Run(zt3_sym::Module7Helper);
  }
  EXPECT_EQ(RecW(rec, kShipCountOff), 14u);
  // 14 pairs of 4 bytes: the address must stop with the count.
  EXPECT_EQ(Regs[A1], rec + kShipListOff + 56);
}

// ---- Set-up, refresh, messages --------------------------------------------------------------

class PortPlace : public Ports {
 protected:
  // The higher slot comes first in the list, so the orbital port at 110 has record 0 and the
  // surface port at 95 record 1. The body made at slot 60 is no port, and slot 61 stays empty; the
  // saved game's test uses both as bad ids.
  uint32_t orbital = 0, surface = 0;
  void SetUp() override {
    Ports::SetUp();
    orbital = Port(110, 8, 0, eq::mdlOrbitalStation);
    surface = Port(95, 4, kPlacesBit | kSurfaceBit, eq::mdlGroundPort);
    Object(60, 0x4D);
    SetL(eq::CurrentPlaceId, 0xA0000040);
    // Tests that follow the draws start their own generator from these two numbers, so both must
    // be changed together.
    SetRandom(Rng{0x600DF00D, 0x0BADCAFE});
  }
  // Sends message m to header entry 2 and checks that d0 to d7 and a0 to a3 come back unchanged,
  // so each test that sends a message checks this too.
  void Message(int m) {
    Regs[D0] = uint32_t(m);
    for (int r = 1; r < 8; r++) Regs[r] = 0xD0D0D0D0u + uint32_t(r);
    for (int r = 0; r < 5; r++) Regs[8 + r] = 0xA0A0A0A0u + uint32_t(r);
    Run(zt3_sym::ModuleHeader7.addr + 4 + 4 * 2);
    EXPECT_EQ(Regs[D0], uint32_t(m));
    for (int r = 1; r < 8; r++) EXPECT_EQ(Regs[r], 0xD0D0D0D0u + uint32_t(r)) << "d" << r;
    for (int r = 0; r < 4; r++) EXPECT_EQ(Regs[8 + r], 0xA0A0A0A0u + uint32_t(r)) << "a" << r;
  }
};

TEST_F(PortPlace, ANewPlaceListsItsPortsAgesTheSeedsAndSetsUpTheRecords) {
  for (int i = 0; i < 4; i++) SetL(eq::followUpSeeds + 4 * i, 0x1111u * uint32_t(i + 1));
  // Stale bytes in both records. If a set-up left a count alone it would read 0x5A5A = 23,130, far
  // above either limit.
  for (uint32_t a = RecordAt(0); a < RecordAt(2); a++) MemWriteByte(a, 0x5A);
  Message(2);
  // Aged before module 6 is asked (the set-up's first step).
  EXPECT_EQ(seedsAtLookup, (std::vector<uint32_t>{0, 0x1111, 0x2222, 0x3333}));
  EXPECT_EQ(W(eq::portCount), 2u);
  EXPECT_EQ(RecB(RecordAt(0), kIdOff), 110u);
  EXPECT_EQ(RecB(RecordAt(1), kIdOff), 95u);
  // The area values.
  EXPECT_EQ(W(eq::areaDevelopment), 120u);
  EXPECT_EQ(W(eq::shipSupplyKind0), 2u);
  EXPECT_EQ(W(eq::watchLevel), 5u);
  EXPECT_EQ(W(eq::shipSupplyKind1), 3u);
  EXPECT_EQ(W(eq::currentRegion), 1u);
  EXPECT_EQ(W(eq::areaLevel), 5u);
  EXPECT_EQ(W(eq::areaTradeIndex), 4u);
  for (int i = 0; i < 31; i++) EXPECT_EQ(B(eq::AreaItemFlags + i), uint32_t(0x10 + i));
  // The records: the items, the notices that need no place (module 2 refuses every pick),
  // the orbit's flag, ship lists of listed types.
  for (int k = 0; k < 2; k++) {
    const uint32_t r = RecordAt(k);
    for (int i = 0; i < 31; i++) {
      // Read as signed words, so that a stock that fell below 0 is not taken for a large one.
      EXPECT_GE(int16_t(RecW(r, 4 * i)), 0) << k << " stock " << i;
      EXPECT_GE(int16_t(RecW(r, 4 * i + 2)), 1) << k << " price " << i;
    }
    const uint32_t notices = RecW(r, kBulletinCountOff);
    EXPECT_GE(notices, 1u) << "21 draws";
    EXPECT_LE(notices, 18u);
    for (uint32_t j = 0; j < notices; j++) {
      // A notice is 16 bytes and starts with its code. 0x982A is left out of the codes accepted
      // here.
      const uint32_t code = RecW(r, 126 + 16 * int(j));
      EXPECT_TRUE((code >= 0x9822 && code <= 0x9829) || code == 0x982B || code == 0x982C) << k << " " << std::hex << code;
    }
    // The mask leaves bits 0, 1 and 3 of the flags unchecked.
    EXPECT_EQ(RecB(r, kFlagsOff) & 0xF4u, k == 0 ? 0x10u : 0u) << "the orbit's flag; no region-2 board in region 1";
    const uint32_t n = RecW(r, kShipCountOff);
    EXPECT_LE(n, 14u);
    EXPECT_GT(n, 0u);
    for (uint32_t j = 0; j < n; j++) {
      const uint16_t m = uint16_t(RecW(r, kShipListOff + 4 * int(j)));
      bool listed = false;
      // The numbers are entries of the index: in region 1 kind 0 uses entry 2 and kind 1 entry 3.
      for (int kind : {9, 2, 3}) {  // traders, kinds 0 and 1 in region 1
        const auto l = List(kind);
        listed |= std::find(l.begin(), l.end(), m) != l.end();
      }
      EXPECT_TRUE(listed) << m;
    }
  }
}

// The draws: per port, (portCount - 1) / 2 + 1 of kind 9, 2 x supply0 + 1 of kind 0 and 2 x
// supply1 + 1 of kind 1, each pick one NextRandom after the one that let it in; before them
// the port's 31 prices and stocks (a NextRandom each).
TEST_F(PortPlace, TheShipListsAreTheDrawsOfTheReference) {
  Rng rng{0x600DF00D, 0x0BADCAFE};
  // Every notice drawn is a follow-up, and no seed is kept: one draw a notice, none written.
  const uint32_t table = zt3_sym::bulletinGeneratorTable.addr;
  std::vector<uint32_t> generators;
  for (uint32_t j = 0; j < 32; j++) generators.push_back(AbsL(table + 4 * j));
  // The real generators use differing numbers of draws, which the test could not follow. With the
  // same one in all 32 places each notice costs exactly one.
  for (uint32_t j = 0; j < 32; j++) MemWriteLong(table + 4 * j, int(zt3_sym::BulletinFollowUp.addr));
  Message(2);
  // Put back before the first ASSERT, which would leave the test early and let later tests run
  // with the changed table.
  for (uint32_t j = 0; j < 32; j++) MemWriteLong(table + 4 * j, int(generators[j]));
  for (int k = 0; k < 2; k++) {
    // 31 prices, 31 stocks and 4 x 5 + 1 = 21 notices: 83 draws before the first ship of each
    // port.
    for (int i = 0; i < 62 + 4 * 5 + 1; i++) rng.Next();
    std::vector<std::pair<uint16_t, uint16_t>> want;
    auto draws = [&](int kind, int n) {
      for (int i = 0; i < n; i++) {
        if (rng.Next().first & 8) continue;
        // The draw that lets a ship in is taken even when the list is full; the one that picks the
        // type is not. The order of these two lines keeps the count of draws right.
        if (want.size() >= 14) continue;
        const uint16_t r = uint16_t(rng.Next().first);
        const auto list = List(kind < 2 ? kind + 2 : kind);
        want.push_back({list[size_t((uint32_t(r) * list.size()) >> 16)], r});
      }
    };
    // 1, 5 and 7 tries, in this order: at most 13 ships a port, so the limit of 14 is not reached
    // here. Another order would give the same draws to other kinds.
    draws(9, (2 - 1) / 2 + 1);
    draws(0, 2 * 2 + 1);
    draws(1, 2 * 3 + 1);
    ASSERT_EQ(RecW(RecordAt(k), kShipCountOff), want.size()) << k;
    for (size_t j = 0; j < want.size(); j++) {
      EXPECT_EQ(RecW(RecordAt(k), kShipListOff + 4 * int(j)), want[j].first) << k << " " << j;
      // The second word of a pair is the random word that picked the type.
      EXPECT_EQ(RecW(RecordAt(k), kShipListOff + 4 * int(j) + 2), want[j].second) << k << " " << j;
    }
  }
}

// What a set-up leaves that means anything: the globals before the records, the records in
// use to their counts (the bytes past a list's count are stale by design), the rest.
std::vector<uint8_t> Meaningful() {
  std::vector<uint8_t> out;
  auto add = [&](uint32_t from, uint32_t to) {
    for (uint32_t a = from; a < to; a++) out.push_back(uint8_t(MemReadByte(a)));
  };
  add(eq::GVB, eq::GVB + eq::portRecords);
  for (uint32_t k = 0; k < AbsW(eq::GVB + eq::portCount); k++) {
    const uint32_t r = RecordAt(int(k));
    // All 18 notices are taken, also those past their count; of the ships only the pairs in use
    // are.
    add(r, r + kBulletinCountOff + 2);
    add(r + kShipListOff, r + kShipListOff + 4 * AbsW(r + kShipCountOff));
    add(r + kShipCountOff, r + kShipCountOff + 2);
  }
  // Records past portCount are skipped, so this goes on after all 18.
  add(eq::GVB + eq::portRecords + 18 * kRecordBytes, eq::GVB + 14446);
  return out;
}

TEST_F(PortPlace, TwoSetUpsFromOneStateAreAlike) {
  const Rng start{0x600DF00D, 0x0BADCAFE};
  SetRandom(start);
  Message(2);
  const auto first = Meaningful();
  for (int day = 0; day < 5; day++) Message(15);  // the lists turned over, the state moved on
  // The same start for the generator, but over records that five days have changed. Anything the
  // set-up fails to write again shows as a difference.
  SetRandom(start);
  Message(2);
  const auto second = Meaningful();
  ASSERT_EQ(second.size(), first.size());
  for (size_t i = 0; i < first.size(); i++) ASSERT_EQ(second[i], first[i]) << "byte " << i;
}

TEST_F(PortPlace, ANewDayTurnsTheShipsOverOutsideAJumpOnly) {
  Message(2);
  SetB(eq::ShipStateByte, 8);
  // Taken after the state byte is set, so that the test's own write is not counted.
  const auto before = State();
  Message(15);
  EXPECT_EQ(State(), before) << "a jump under way: nothing changes";
  SetB(eq::ShipStateByte, 0);
  bool changed = false;
  // One day may leave a list as it was, so a change on any of 20 days is enough.
  for (int day = 0; day < 20; day++) {
    const auto lists = Bytes(RecordAt(0) + kShipListOff, RecordAt(0) + kShipCountOff + 2);
    Message(15);
    changed |= Bytes(RecordAt(0) + kShipListOff, RecordAt(0) + kShipCountOff + 2) != lists;
    for (int k = 0; k < 2; k++) EXPECT_LE(RecW(RecordAt(k), kShipCountOff), 14u);
  }
  EXPECT_TRUE(changed);
  for (int i = 0; i < 31; i++) {
    EXPECT_GE(int16_t(RecW(RecordAt(0), 4 * i)), 0) << "stock " << i;
    EXPECT_GE(int16_t(RecW(RecordAt(0), 4 * i + 2)), 1) << "price " << i;
  }
  // Other messages change nothing.
  const auto after = State();
  Message(3);
  EXPECT_EQ(State(), after);
}

// The day's ship turnover: a pair drawn from 14 places leaves when there is one there.
TEST_F(PortPlace, ADaysTurnoverRemovesThePairDrawnAndAddsByTheSupplies) {
  Message(2);
  const uint32_t r = RecordAt(0);
  // With 3 pairs most of the 14 places are empty and a draw may remove nothing; with 14 each draw
  // hits a ship.
  for (int n : {3, 14}) {
    MemWriteWord(r + kShipCountOff, n);
    // Models 100 and up in order, so the result shows which pair left and that the others kept
    // their order.
    for (int j = 0; j < n; j++) MemWriteWord(r + uint32_t(kShipListOff + 4 * j), 100 + j), MemWriteWord(r + uint32_t(kShipListOff + 4 * j + 2), j);
    SetW(eq::shipSupplyKind0, 0), SetW(eq::shipSupplyKind1, 0), SetW(eq::portCount, 0);  // nothing added
    Rng rng{0x1000 + uint32_t(n), 0x2000};
    SetRandom(rng);
    Regs[A0] = r;
    Run(zt3_sym::TurnOverPortShips);
    const int j = rng.Below(14);
    std::vector<uint32_t> want;
    // If j is n or more the condition holds for each pair and all of them stay.
    for (int i = 0; i < n; i++)
      if (i != j) want.push_back(uint32_t(100 + i));
    std::vector<uint32_t> got;
    for (uint32_t i = 0; i < RecW(r, kShipCountOff); i++) got.push_back(RecW(r, kShipListOff + 4 * int(i)));
    EXPECT_EQ(got, want) << n << " pairs, j " << j;
    // Put back, as the next pass sets it to 0 again only after the list is built.
    SetW(eq::portCount, 2);
  }
}

TEST_F(PortPlace, ANewGameSetsUpPhaseOneOnly) {
  for (int i = 0; i < 4; i++) SetL(eq::followUpSeeds + 4 * i, 7);
  const auto before = State();
  // Header entry 0 with 0x0002 in d0 must change nothing; 0x0101 does the set-up.
  Regs[D0] = 0x0002;
  Run(zt3_sym::ModuleHeader7.addr + 4);
  EXPECT_EQ(State(), before);
  Regs[D0] = 0x0101;
  Run(zt3_sym::ModuleHeader7.addr + 4);
  // All four seeds were 7. Moving them up by one, as a new place does, would leave three of them,
  // so here they have to be cleared.
  for (int i = 0; i < 4; i++) EXPECT_EQ(L(eq::followUpSeeds + 4 * i), 0u);
  EXPECT_EQ(W(eq::portCount), 2u);
  EXPECT_EQ(W(eq::areaLevel), 5u);
}

TEST_F(PortPlace, ObjectUpdateStampsTheClock) {
  const uint32_t o = Object(70, 0x4D);
  Regs[A0] = o, Regs[D2] = 0x12345678, Regs[D3] = 0x9ABC;
  // Entry 5 writes d2 and d3 to the two longs from creationTime of the object in a0.
  Run(zt3_sym::ModuleHeader7.addr + 4 + 4 * 5);
  EXPECT_EQ(RecL(o, creationTime), 0x12345678u);
  EXPECT_EQ(RecL(o, creationTime + 4), 0x9ABCu);
}

// ---- The saved game's check -----------------------------------------------------------------

constexpr uint32_t kSavedGlobals = scratch::kBlock;  // clear of the image
// The copy of the global block must fit in the scratch block.
static_assert(14446 <= scratch::kBlockBytes);

// One saved game with a single thing spoiled and the offset the check should report in d0. A field
// of 0 means that the game must be accepted. A slot other than 0 means the field belongs to that
// port's object and d1 must name it.
struct Hostile {
  const char* what;
  std::function<void(uint32_t globals, uint32_t objects)> spoil;
  int field;  // the offset refused: of the global block, or of the port object (slot in d1)
  int slot;
};

TEST_F(PortPlace, ASavedGameWithBadPortsIsRefused) {
  Message(2);
  const auto g = [](uint32_t globals, int off) { return globals + uint32_t(off); };
  // The first row proves that the base state passes, so that the refusals after it come from what
  // each row spoils.
  const Hostile cases[] = {
      {"sound", [](uint32_t, uint32_t) {}, 0, 0},
      {"portCount 19", [&](uint32_t gl, uint32_t) { MemWriteWord(g(gl, eq::portCount), 19); }, eq::portCount, 0},
      {"an id of no object", [&](uint32_t gl, uint32_t) { MemWriteByte(g(gl, eq::portRecords + kIdOff), 61); },
       eq::portRecords + kIdOff, 0},
      {"an id of no port", [&](uint32_t gl, uint32_t) { MemWriteByte(g(gl, eq::portRecords + kIdOff), 60); },
       eq::portRecords + kIdOff, 0},
      {"an id listed twice",
       [&](uint32_t gl, uint32_t) { MemWriteByte(g(gl, eq::portRecords + kRecordBytes + kIdOff), 110); },
       eq::portRecords + kRecordBytes + kIdOff, 0},
      {"19 notices", [&](uint32_t gl, uint32_t) { MemWriteWord(g(gl, eq::portRecords + kBulletinCountOff), 19); },
       eq::portRecords + kBulletinCountOff, 0},
      {"an offer list without its end",
       [&](uint32_t gl, uint32_t) {
         // 25 offers and the end long after them: with all 26 tokens set there is no 0 where the
         // end must be.
         for (int j = 0; j < 26; j++) MemWriteLong(g(gl, eq::offerList + 24 * j), 0x9853);
       },
       eq::offerList, 0},
      {"a negative stock", [&](uint32_t gl, uint32_t) { MemWriteWord(g(gl, eq::portRecords + 4 * 7), -1); },
       eq::portRecords + 4 * 7, 0},
      {"a price 0", [&](uint32_t gl, uint32_t) { MemWriteWord(g(gl, eq::portRecords + kRecordBytes + 4 * 30 + 2), 0); },
       eq::portRecords + kRecordBytes + 4 * 30 + 2, 0},
      {"a negative price", [&](uint32_t gl, uint32_t) { MemWriteWord(g(gl, eq::portRecords + 2), -5); },
       eq::portRecords + 2, 0},
      {"a buyer, a cause and a contract at their ranges' ends",
       [&](uint32_t gl, uint32_t) {
         // Four notices, 16 bytes apart. Buyer 0x8E1E goes with kind 30 = 0x1E in the long 8 bytes
         // into the notice, 0x99C7 is the last cause and 0x99AC the last contract. The fourth has
         // code 0, so its other word may be anything.
         MemWriteWord(g(gl, eq::portRecords + 126), 0x9829), MemWriteWord(g(gl, eq::portRecords + 128), 0x8E1E);
         MemWriteLong(g(gl, eq::portRecords + 134), 30);
         MemWriteWord(g(gl, eq::portRecords + 142), 0x982B), MemWriteWord(g(gl, eq::portRecords + 144), 0x99C7);
         MemWriteWord(g(gl, eq::portRecords + 158), 0x981E), MemWriteWord(g(gl, eq::portRecords + 160), 0x99AC);
         MemWriteWord(g(gl, eq::portRecords + 174), 0), MemWriteWord(g(gl, eq::portRecords + 176), 0x1234);
       },
       0, 0},
      {"a notice code no generator writes", [&](uint32_t gl, uint32_t) { MemWriteWord(g(gl, eq::portRecords + 126), 0x981B); },
       eq::portRecords + 126, 0},
      {"a code below the notices, past the count",
       [&](uint32_t gl, uint32_t) { MemWriteWord(g(gl, eq::portRecords + kRecordBytes + 126 + 16 * 17), 0x9818); },
       eq::portRecords + kRecordBytes + 126 + 16 * 17, 0},
      {"a code above the notices", [&](uint32_t gl, uint32_t) { MemWriteWord(g(gl, eq::portRecords + 126 + 16), 0x982D); },
       eq::portRecords + 126 + 16, 0},
      {"a buyer of kind 31",
       [&](uint32_t gl, uint32_t) {
         // Name and kind agree at 31, one past the end, so it is the name word that is refused.
         MemWriteWord(g(gl, eq::portRecords + 126), 0x9829), MemWriteWord(g(gl, eq::portRecords + 128), 0x8E1F);
         MemWriteLong(g(gl, eq::portRecords + 134), 31);
       },
       eq::portRecords + 128, 0},
      {"a buyer whose kind is not its name's",
       [&](uint32_t gl, uint32_t) {
         // The name stands for kind 5 but the low word of the long is 6. The name is in range, so
         // the refusal names the long.
         MemWriteWord(g(gl, eq::portRecords + 126), 0x9829), MemWriteWord(g(gl, eq::portRecords + 128), 0x8E05);
         MemWriteLong(g(gl, eq::portRecords + 134), 0x10006);
       },
       eq::portRecords + 134, 0},
      {"a cause past the eight",
       [&](uint32_t gl, uint32_t) {
         MemWriteWord(g(gl, eq::portRecords + 126), 0x982C), MemWriteWord(g(gl, eq::portRecords + 128), 0x99C8);
       },
       eq::portRecords + 128, 0},
      {"a contract of no description",
       [&](uint32_t gl, uint32_t) {
         MemWriteWord(g(gl, eq::portRecords + 126), 0x9821), MemWriteWord(g(gl, eq::portRecords + 128), 0x99AD);
       },
       eq::portRecords + 128, 0},
      {"15 ships", [&](uint32_t gl, uint32_t) { MemWriteWord(g(gl, eq::portRecords + kShipCountOff), 15); },
       eq::portRecords + kShipCountOff, 0},
      {"a ship that is no listed type",
       [&](uint32_t gl, uint32_t) {
         // The count is set to 1 so that the first pair is in use and its type is looked at.
         MemWriteWord(g(gl, eq::portRecords + kShipCountOff), 1);
         MemWriteWord(g(gl, eq::portRecords + kShipListOff), 102);
       },
       eq::portRecords + kShipListOff, 0},
      {"level 10", [&](uint32_t gl, uint32_t) { MemWriteWord(g(gl, eq::areaLevel), 10); }, eq::areaLevel, 0},
      {"trade 8", [&](uint32_t gl, uint32_t) { MemWriteWord(g(gl, eq::areaTradeIndex), 8); }, eq::areaTradeIndex, 0},
      {"region 3", [&](uint32_t gl, uint32_t) { MemWriteWord(g(gl, eq::currentRegion), 3); }, eq::currentRegion, 0},
      {"last berth 4", [&](uint32_t, uint32_t) { MemWriteWord(Rec(95) + eq::PortLastBerth, 4); }, eq::PortLastBerth, 95},
      {"last berth 9", [&](uint32_t, uint32_t) { MemWriteWord(Rec(95) + eq::PortLastBerth, 9); }, eq::PortLastBerth, 95},
      {"a berth byte of no object", [&](uint32_t, uint32_t) { MemWriteByte(Rec(110) + eq::PortBerthBytes + 7, 61); },
       eq::PortBerthBytes + 7, 110},
      {"a berth byte past the table", [&](uint32_t, uint32_t) { MemWriteByte(Rec(110) + eq::PortBerthBytes + 2, 200); },
       eq::PortBerthBytes + 2, 110},
      {"state 4", [&](uint32_t, uint32_t) { MemWriteByte(Rec(95) + eq::PortPermission, 4); }, eq::PortPermission, 95},
      {"state 253", [&](uint32_t, uint32_t) { MemWriteByte(Rec(95) + eq::PortPermission, 253); }, eq::PortPermission, 95},
      {"timer 3,601", [&](uint32_t, uint32_t) { MemWriteWord(Rec(95) + eq::PortTimer, 3601); }, eq::PortTimer, 95},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    // The saved copy: the global block at kSavedGlobals, the object table the main one.
    for (uint32_t i = 0; i < 14446; i++) MemWriteByte(kSavedGlobals + i, MemReadByte(eq::GVB + i));
    // The player's slot in a berth is sound as long as the player's object exists, which the next
    // line sees to. This also undoes the row that puts 61 here.
    MemWriteByte(Rec(110) + eq::PortBerthBytes + 7, 100);  // the player, live
    Object(100, 0x4D);
    // The highest state and the longest timer that are still sound: 253 and 3,601 are refused in
    // the rows above.
    MemWriteByte(Rec(95) + eq::PortPermission, 254), MemWriteWord(Rec(95) + eq::PortTimer, 3600);
    // The object table is not copied, so what a row spoils in a live port must be set right here
    // before the next one.
    MemWriteWord(Rec(95) + eq::PortLastBerth, 3);
    MemWriteByte(Rec(110) + eq::PortBerthBytes + 2, 0);
    c.spoil(kSavedGlobals, kObjectArea);
    // Taken after the spoiling, as some rows write to the live ports; from here on the check may
    // only read.
    const auto before = State();
    Regs[A0] = kSavedGlobals, Regs[A1] = kObjectArea, Regs[A2] = 0xA2A2A2A2;
    Run(zt3_sym::CheckPortSaveState);
    EXPECT_EQ(State(), before) << "nothing changed";
    EXPECT_EQ(Regs[A0], kSavedGlobals);
    EXPECT_EQ(Regs[A2], 0xA2A2A2A2u);
    if (!c.field) {
      EXPECT_EQ(Regs[D0], 0u);
      EXPECT_EQ(nZ, 0u);
      continue;
    }
    EXPECT_EQ(Regs[D0], uint32_t(c.field));
    EXPECT_NE(nZ, 0u);
    if (c.slot) EXPECT_EQ(Regs[D1] & 0xFFFF, uint32_t(c.slot));
  }
}

}  // namespace
}  // namespace ports
