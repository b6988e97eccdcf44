// Shared set-up for the tests of the NPC module (module 11): the ship fixture's image, tables
// and recorders, module 11's own header, and the modules it calls as probes whose answers a
// test sets: module 7 (port services and ship types), 6 (area values), 2 (places), 16 (jump
// fuel) and 9 (names). Records are built in the main table by slot. The fitting of a ship is
// modelled from its definition (Fitting), the random generator as the kernel's (Rng).
#pragma once
#include <array>
#include <string>

#include "ship_fixture.h"

namespace npc {

using namespace ship;

// Record fields of the module (besides objects_fixture.h's).
enum NpcField : int {
  modelLevelWord = 116,
  nameSeed = 118,
  lifetimeCounter = 122,
  pendingYaw = 138,
  lastShotRange = 186,
  weaponCooldown = 188,
  velocityCorrection = 198,
  jumpPlaceId = 198,
  jumpRange = 202,
  resumeState = 204,
  jumpDuration = 206,
  aiTargetSlot = 210,
  aiPortId = 212,
  targetOffset = 214,
  steerDirectionShift = 226,
  weaponMounts = 172,
  portPermission = 159,
  portHolder = 160,
  portBerths = 166,
  portTimer = 174,
  frameCheckCountdown = 281,
};
// Globals of the module and of those it reads.
enum NpcGlobal : int {
  areaDevelopment = 1244,
  portRecordCount = 1248,
  portRecordList = 1254,
  flaggedPortCount = 10414,
  npcTickSeconds = 10472,
  ContractCount = 12924,
  ContractList = 12926,
  CurrentPlaceId = 726,
};
constexpr int kNpc = 11, kPortRecordSize = 474, kWren = 32;
constexpr uint32_t kDay = 0;

// What the probed modules answer. A test changes the fields before it runs a routine.
struct Answers {
  int type = kWren;                                   // module 7, function 8
  bool berth = true;                                  // function 1: a berth free
  std::array<int32_t, 3> berthOffset{0, 1000, 2000};  // its offset (sign-extended)
  bool grant = true;                                  // functions 5 and 6
  std::array<int32_t, 3> bayOffset{0, 2048, 5120};    // function 6's berth
  bool holder = true;                                 // function 3
  std::array<uint32_t, 8> area{176, 0, 0, 2, 3, 6, 0, 0};  // module 6, mode 0 (d0-d7)
  int areaValue = 5;                                  // mode 1
  bool place = true;                                  // module 2, function 1
  uint32_t neighbour = 0x10000;
  int distance = 12;                                  // function 2
  bool jump = true;                                   // module 16, function 2
  uint32_t duration = 5000, range = 200;
};

class NpcTest : public ShipTest {
 protected:
  void SetUp() override {
    ShipTest::SetUp();
    SetModule(kNpc, zt3_sym::ModuleHeader11.addr, MemReadLong(zt3_sym::ModuleHeader11.addr));
    for (int n : {2, 6, 7, 9, 16}) Probe(n, 7);
    answers = Answers{};
    onRequest = [this](Request& c) { Answer(c); };
    SetL(eq::playerSlot, 0);
    SetB(eq::playerSlot, 100);
  }
  // The probes' answers, by the module and the function the call names.
  void Answer(Request& c) {
    if (c.kind != Request::Module) return;
    const int f = int(c.number == 7 ? c.d[1] & 0xFFFF : c.d[0] & 0xFFFF);
    switch (c.number) {
      case 7:
        if (f == 8) {
          Regs[D1] = uint32_t(answers.type);
        } else if (f == 1) {
          if (answers.berth) Offset(answers.berthOffset);
          SetNZ(answers.berth ? 0 : 1);
        } else if (f == 3) {
          if (!answers.holder) Regs[D1] = 0;
          SetNZ(answers.holder ? 1 : 0);
        } else if (f == 5) {
          if (!answers.grant) Regs[D1] = 0;
          SetNZ(answers.grant ? 1 : 0);
        } else if (f == 6) {
          if (answers.grant) Offset(answers.bayOffset);
          else Regs[D1] = uint32_t(-1);
          SetNZ(answers.grant ? 0 : 1);
        }
        break;
      case 6:
        if ((c.d[0] & 0xFF) == 0)
          for (int i = 0; i < 8; i++) Regs[i] = answers.area[size_t(i)];
        else
          Regs[D0] = uint32_t(answers.areaValue);
        break;
      case 2:
        if (f == 1) {
          Regs[D0] = answers.place ? answers.neighbour : 0;
          SetNZ(Regs[D0]);
        } else {
          Regs[D0] = uint32_t(answers.distance);
        }
        break;
      case 16:
        Regs[D0] = answers.jump ? 2 : 0xFFFFFFFF;
        Regs[D1] = answers.duration;
        Regs[D2] = answers.range;
        break;
      case 9:  // GenerateName: "N" and the kind's letter, then the end
        MemWriteByte(Regs[A0], 'N');
        MemWriteByte(Regs[A0] + 1, 'A' + int(c.d[0] & 15));
        MemWriteByte(Regs[A0] + 2, 0);
        break;
    }
  }
  static void Offset(const std::array<int32_t, 3>& o) {
    for (int i = 0; i < 3; i++) {
      Regs[i] = uint32_t(o[size_t(i)]);
      Regs[i + 3] = o[size_t(i)] < 0 ? 0xFFFFFFFF : 0;
    }
  }
  // The calls of module n with function f (module 7's in d1, the others' in d0).
  static std::vector<Request> Calls(int n, int f) {
    std::vector<Request> out;
    for (const Request& c : OfModule(n))
      if (int((n == 7 ? c.d[1] : c.d[0]) & 0xFFFF) == f) out.push_back(c);
    return out;
  }

  // A module-11 object of `model` in `slot`, in `state`.
  static uint32_t Npc(int slot, int status, int state, int model = kWren) {
    const uint32_t r = Object(slot, status, model);
    MemWriteByte(r + controllerModule, kNpc);
    MemWriteByte(r + aiState, state);
    return r;
  }
  // A port in `slot`: objectFlags bit 4 and `flags`, its permission state.
  static uint32_t Port(int slot, int flags = 0, int permission = 0, int model = 102) {
    const uint32_t r = Object(slot, 0x4D, model);
    MemWriteByte(r + controllerModule, 1);
    MemWriteByte(r + objectFlags, 0x10 | flags);
    MemWriteByte(r + portPermission, permission);
    return r;
  }
  // PortRecord k: its port's slot and flags.
  static void PortRecord(int k, int slot, int flags) {
    const uint32_t r = G + portRecordList + uint32_t(kPortRecordSize * k);
    MemWriteByte(r + 124, slot);
    MemWriteByte(r + 125, flags);
  }
  static void SetClock(uint64_t t) {
    SetL(gameClock, uint32_t(t));
    SetL(gameClockDay, uint32_t(t >> 32));
  }
  static uint64_t Clock() { return uint64_t(L(gameClockDay)) << 32 | L(gameClock); }
  static uint64_t Time64(uint32_t a) { return uint64_t(AbsL(a + 4)) << 32 | AbsL(a); }
  static void SetTime64(uint32_t a, uint64_t t) {
    MemWriteLong(a, int(uint32_t(t)));
    MemWriteLong(a + 4, int(uint32_t(t >> 32)));
  }
  static int Status(int slot) { return MemReadByte(kObjectArea + uint32_t(slot)) & 0xFF; }
  static uint32_t Header11(int slot) { return zt3_sym::ModuleHeader11.addr + 4 + 4 * uint32_t(slot); }
  Rng State() const { return {L(eq::randomState), L(eq::randomState + 4)}; }

  Answers answers;
};

// ---- CreateNpcShip by its definition, over the image's tables.

inline uint32_t TableByte(const zt3_sym::Sym& t, int i) { return uint32_t(MemReadByte(t.addr + uint32_t(i))) & 0xFF; }
inline uint32_t TableWord(const zt3_sym::Sym& t, int i) { return AbsW(t.addr + 2 * uint32_t(i)); }

struct Fitting {
  int driveClass = 0, tank = 0, weapon = 0, shield = 0, capacity = 0;
  uint32_t reserve = 0, bits = 0;
  std::array<int, 8> mounts{};
  uint16_t quality = 0;
  uint32_t seed = 0;
};

// The fitting of a ship of `kind` and of the model whose stats are `stats` (its drive word,
// hold and mounts; `fitted` the class a fitted drive gives), from the generator r as
// CreateNpcShip finds it after the allocation, and `development` the area's.
inline Fitting ReferenceFitting(Rng& r, int kind, uint32_t stats, int development) {
  Fitting f;
  f.seed = r.Next().first;  // the name's seed
  uint16_t q = uint16_t(r.Next().first);
  if (kind == 10) q = uint16_t(development << 8), f.seed = 0;
  if (kind == 12) q = 0xFFFF;
  f.quality = q;
  const uint16_t w = uint16_t(AbsW(stats + 20));
  uint16_t b = uint16_t(AbsW(stats + 8));
  if (w & 0x8000) {
    f.driveClass = w & 0xFF;
    b = uint16_t(b - TableWord(zt3_sym::DriveSpaceTable, w & 0x7FFF));
  } else {
    bool better = false, extra = false;
    if (kind == 8) better = extra = true;
    else if (q < 0xC000) better = false;
    else if (q < 0xF000) better = true;
    else better = true, extra = kind != 1;
    if (extra) b--, f.bits |= 1u << 8;
    f.driveClass = better ? w >> 8 : w & 0xFF;
    b = uint16_t(b - TableWord(zt3_sym::DriveSpaceTable, int(int8_t(f.driveClass))));
  }
  f.reserve = TableByte(zt3_sym::DriveReserveTable, f.driveClass) << 24;
  f.tank = std::min<int>(int(TableByte(zt3_sym::DriveTankTable, f.driveClass)), b);
  b = uint16_t(b - f.tank);
  const int s = int((r.Below(51) + TableByte(zt3_sym::KindWeaponBiasTable, kind)) & 0xFF);
  const uint32_t share = uint32_t(s) * b >> 8;
  int k = 1;
  while (share > TableWord(zt3_sym::WeaponCostLadder, k + 1)) k++;
  b = uint16_t(b - TableWord(zt3_sym::WeaponCostLadder, k));
  f.weapon = int(TableByte(zt3_sym::WeaponClassTable, k));
  uint16_t m = int16_t(b) > 300 ? 300 : b;
  if (kind == 1) m >>= 2;
  m >>= 2;
  m = uint16_t(uint32_t(m) * q >> 16);
  const uint16_t n = r.Below(r.Below(m));
  b = uint16_t(b - 4 * n);
  f.shield = 64 * n;
  if (b >= 2) {
    const uint16_t x = r.Below(q);
    if (x >= 0xC000) f.bits |= 1u << 7, b -= 2;
    else if (x >= 0x4000) f.bits |= 1u << 3, b -= 2;
  }
  if (b != 0) {
    const int mounts = r.Below(uint16_t(AbsW(stats + 18) + 1));
    bool spent = false;
    for (int i = mounts - 1; i >= 0; i--) {
      f.mounts[size_t(i)] = int(TableByte(zt3_sym::MountWeaponTable, q >> 12));
      if (--b == 0) {
        spent = true;
        break;
      }
    }
    if (!spent) {
      if (r.Below(q) >= 2048) b--, f.bits |= 1u << 2;
      if (q >= 0xFC00 && b >= 4 && kind != 10) b -= 4, f.bits |= 1u << 10;
    }
    f.bits |= 1u << 14;
    const uint16_t x = uint16_t(std::min<uint32_t>(TableWord(zt3_sym::KindFuelShareTable, kind) * uint32_t(b) >> 16, 175));
    b = uint16_t(b - x);
    f.tank += x;
  }
  f.capacity = b;
  return f;
}

}  // namespace npc
