// Shared set-up for the tests of the jump module (module 16): the real modules 16 and 3, the
// other modules it meets as probes (0, 2, 6, 7, 11, 12, 15), the broadcasts heard by a stand-in
// that logs each message with what the table and the place held when it went out, and C++
// models of the fuel, range and clock arithmetic.
#pragma once
#include <algorithm>
#include <vector>

#include "ship_fixture.h"

namespace jump {

using namespace ship;

constexpr int kBroadcast = 75, kPlaceByAngles = 96;
constexpr uint32_t kJumpStep = 0x0F880000;

// A drive class's JumpDriveTable entry, as the image holds it.
inline uint32_t DriveRange(int c) { return AbsL(zt3_sym::JumpDriveTable.addr + 8 * uint32_t(c)); }
inline uint32_t DriveSecond(int c) { return AbsL(zt3_sym::JumpDriveTable.addr + 8 * uint32_t(c) + 4); }
inline uint16_t DriveSpace(int c) { return uint16_t(AbsW(zt3_sym::JumpDriveTable.addr + 8 * uint32_t(c) + 4)); }

// What the fuel check gives, and the counts it leaves.
struct FuelResult {
  int32_t d0;
  uint32_t d1, d2, d3, d4;
  uint16_t d5;
  uint16_t held19, held20, held29, holdUsed, spare;
  bool operator==(const FuelResult&) const = default;
};
struct FuelInput {
  uint16_t m;  // the hull, stats word +6
  int drive;   // driveClass
  uint16_t dist;
  bool player;
  int code;
  uint16_t held19, held20, held29, holdUsed, spare;
};

// The fuel check as the module's rules give it.
inline FuelResult RefFuel(const FuelInput& in) {
  FuelResult r{-1, 0, 0, 0, 0xFFFFFFFF, 0, in.held19, in.held20, in.held29, in.holdUsed, in.spare};
  if (in.drive > 14 || in.m == 0) return r;
  const uint32_t R = DriveRange(in.drive);
  r.d3 = DriveSecond(in.drive);
  const uint32_t maxRange = std::min<uint32_t>(R / in.m, 0xFFFF);
  r.d2 = uint32_t(int32_t(int16_t(maxRange)));
  if (in.dist == 0 || in.dist > maxRange) return r;
  const uint16_t fuel = uint16_t(uint32_t(in.m) * in.dist / 20001 + 1);
  const uint32_t n = in.dist < 32768 ? (uint32_t(in.dist) << 16) - 1 : (uint32_t(in.dist) << 16) + 65534;
  uint32_t q = n / maxRange;
  if (q > 0xFFFF) q = 65534;
  const uint32_t D = 7 * q;
  r.d4 = uint32_t(int32_t(int16_t(fuel)));
  r.d1 = D;
  if (in.player) {
    const bool military = in.drive >= 10;
    uint16_t held = military ? in.held20 : in.held19;
    if (fuel > held) return r;
    if (in.code == 2) {
      held = uint16_t(held - fuel);
      if (military) {
        r.held20 = held;
        r.held29 = uint16_t(in.held29 + fuel);
      } else {
        r.held19 = held;
        r.holdUsed = uint16_t(in.holdUsed - fuel);
      }
    }
    r.d5 = uint16_t(std::min<uint32_t>(uint32_t(held) * 20001 / in.m, maxRange));
  } else {
    if (fuel > in.spare) return r;
    if (in.code == 2) r.spare = uint16_t(in.spare - fuel);
  }
  r.d0 = in.code;
  return r;
}

// targetClock from the clock (low long, day) and D.
inline std::pair<uint32_t, uint32_t> RefTarget(uint32_t low, uint32_t day, uint32_t D) {
  const uint64_t t = (uint64_t(day) << 32 | low) + uint64_t(D) * 65536 + D / 65536;
  return {uint32_t(t), uint32_t(t >> 32)};
}

class JumpTest : public ShipTest {
 protected:
  static constexpr uint32_t kDestination = 0xA0010203, kHere = 0xA0B0C0D0;
  static constexpr int kOldObject = 50;

  // One broadcast as it went out.
  struct Heard {
    uint32_t message, d1;
    uint32_t oldObjectStatus, playerStatus, place;
    uint16_t distanceWord;
    uint32_t destinationId;
  };
  std::vector<Heard> heard;
  // What the region word becomes at message 2 (module 7's part), and the distance module 2
  // leaves at message 20.
  uint16_t newRegion = 2;
  uint32_t divertedDistance = 100;
  uint32_t bodyN = 12, bodyW = 0, sizedCount = 3;

  void SetUp() override {
    ShipTest::SetUp();
    const uint32_t h = zt3_sym::ModuleHeader16.addr;
    SetModule(16, h, MemReadLong(h));
    for (int n : {0, 2, 6, 7, 11, 12, 15}) Probe(n, 7);
    Stub(kBroadcast);
    onRequest = [this](Request& c) { Answer(c); };
    player = MakeShip(eq::mdlTern);
    MemWriteByte(player + driveClass, 4);
    SetB(eq::ShipStateByte, 0);
    SetB(eq::JumpDestinationSet, 0x80);
    SetL(eq::NearestObjectDistance, 12000000);
    SetL(eq::JumpDistance, 1000);
    SetL(eq::destinationPlaceId, kDestination);
    SetL(eq::CurrentPlaceId, kHere);
    SetW(eq::HeldItemCounts + 2 * 19, 40);
    SetW(eq::HoldUsed, 60);
    SetW(eq::currentRegion, 1);
    SetL(eq::PenaltyTotal, 777);
    SetL(eq::savedPenaltyTotals, 100), SetL(eq::savedPenaltyTotals + 4, 200), SetL(eq::savedPenaltyTotals + 8, 300);
    Object(kOldObject, 0x4F, eq::mdlTern);
    requests.clear();
  }
  uint32_t player = 0;

  virtual void Answer(Request& c) {
    if (c.Is(Request::Service, kBroadcast)) {
      const uint32_t m = c.d[0] & 0xFFFF;
      heard.push_back({m, c.d[1], Status(kOldObject), Status(RecB(player, ownSlot)), L(eq::CurrentPlaceId),
                       uint16_t(W(eq::jumpDistanceWord)), L(eq::jumpDestinationId)});
      if (m == 2) SetW(eq::currentRegion, newRegion);
      if (m == 20) SetL(eq::JumpDistance, divertedDistance);
    } else if (c.Is(Request::Module, 2, 7)) {
      Regs[D0] = 0x11, Regs[D1] = 0x22, Regs[D3] = 3, Regs[D6] = L(eq::destinationPlaceId), Regs[D7] = 5;
    } else if (c.Is(Request::Module, 0, 7) && (c.d[2] & 0xFF) == 0) {
      SetB(eq::classifiedBodyCount, bodyN);
      SetW(eq::bodySeed, bodyW);
      SetB(eq::sizedTemplateCount, sizedCount);
    }
  }

  static uint32_t Status(int slot) { return uint32_t(MemReadByte(kObjectArea + uint32_t(slot))) & 0xFF; }
  std::vector<uint32_t> Messages() const {
    std::vector<uint32_t> out;
    for (const Heard& h : heard) out.push_back(h.message);
    return out;
  }
  static std::vector<uint32_t> Notices() {
    std::vector<uint32_t> out;
    for (const Request& c : OfModule(12)) out.push_back(c.d[0] & 0xFFFF);
    return out;
  }

  // Slot k of module 16 as the kernel enters it.
  void Slot(int k) {
    Regs[A3] = zt3_sym::ModuleHeader16.addr;
    Run(zt3_sym::ModuleHeader16.addr + 4 + 4 * uint32_t(k));
  }
  void Service(uint32_t code) {
    Regs[D0] = code;
    Slot(7);
  }
  // The random state whose draws after the start's placement give the diversion word w and
  // then the outcome index i (any when i < 0).
  static Rng StateFor(uint16_t w, int i = -1) {
    return StateWhere([&](Rng& r) {
      r.Below(8192);
      r.Next();
      if ((r.Next().first & 0xFFFF) != w) return false;
      return i < 0 || int(r.Next().first & 15) == i;
    });
  }
};

}  // namespace jump
