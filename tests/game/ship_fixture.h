// Shared set-up for the tests of the ship module (module 3): the image with the game's own
// model and text tables, the main object table, and recorders in place of what the module
// calls. Other modules' slots land on PlaySoundEffect (host call 18), whose recorder names
// the call from the instruction that made it (movea.l ModuleTable+8n(a6),a3 and jsr d(a3);
// jsr d(a5) for a service, which names the sounds). A test names the services it stands in
// for: their dispatch is caught before the entry, and the recorder gives them back with the
// results the test sets. A routine not written would stop in host call 33 with the caller's
// d0 and a0 on the stack and a return after it (kernel/stops.s), where it is stood in for by
// name; every service is written now.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "objects_fixture.h"

namespace ship {

using namespace kt;
namespace eq = zt3_sym::equ;

constexpr uint32_t kLanding = 0x22;  // PlaySoundEffect: host call 18, then rts

// A call the recorder heard.
struct Request {
  enum Kind { Service, Module, Routine, Other } kind;
  int number;  // the service entry, or the module
  int slot;    // the module's slot (-1 for a service)
  std::string name;  // a routine that is not written yet
  uint32_t d[8], a[8];
  uint32_t ret;
  bool Is(Kind k, int n, int s = -1) const { return kind == k && number == n && (s < 0 || slot == s); }
};

inline std::vector<Request> requests;
inline std::function<void(Request&)> onRequest;
inline std::set<int> standInServices;
inline std::set<std::string> standInRoutines;

// N and Z of a result, as the routine's last instruction would leave them.
inline void SetNZ(uint32_t v, int bytes = 4) {
  const uint32_t sign = 1u << (8 * bytes - 1), mask = bytes == 4 ? 0xFFFFFFFFu : (sign << 1) - 1;
  N = (v & sign) ? 1 : 0;
  nZ = (v & mask) ? 1 : 0;
}

inline void RecordRequest() {
  Request c{};
  c.ret = AbsL(Regs[15]);
  const uint32_t op = AbsW(c.ret - 4), disp = AbsW(c.ret - 2);
  c.kind = Request::Other;
  c.slot = -1;
  if (op == 0x4EAD) {
    c.kind = Request::Service;
    c.number = int(disp / 6);
  } else if ((op & 0xFFF8) == 0x4EA8) {
    // A module's slot: the module is named when the header came from its table entry just
    // before (CallModule); a kernel loop's call names the slot alone (module -1).
    c.kind = Request::Module;
    c.slot = int(disp - 4) / 4;
    const uint32_t load = AbsW(c.ret - 8);
    c.number = (load & 0xF1FF) == 0x206E && ((load >> 9) & 7) == (op & 7) ? int((AbsW(c.ret - 6) - 12) / 8) : -1;
  }
  for (int i = 0; i < 8; i++) c.d[i] = Regs[i];
  for (int i = 0; i < 8; i++) c.a[i] = Regs[8 + i];
  if (onRequest) onRequest(c);
  requests.push_back(c);
}

// Host call 33 of a stop: a stand-in for the routines the test named, else the real stop.
inline void StandIn() {
  const int n = int16_t(Regs[0] & 0xFFFF);
  std::string name;
  for (uint32_t a = Regs[8]; MemReadByte(a) >= 32; a++) name += char(MemReadByte(a));
  const bool routine = n == -1;
  if (routine ? !standInRoutines.count(name) : (n < 0 || !standInServices.count(n))) Call_ServiceNotWritten();
  Regs[0] = AbsL(Regs[15]);
  Regs[8] = AbsL(Regs[15] + 4);
  Request c{};
  c.kind = routine ? Request::Routine : Request::Service;
  c.number = n;
  c.slot = -1;
  c.name = name;
  c.ret = AbsL(Regs[15] + 8);
  for (int i = 0; i < 8; i++) c.d[i] = Regs[i];
  for (int i = 0; i < 8; i++) c.a[i] = Regs[8 + i];
  c.a[7] += 8;
  if (onRequest) onRequest(c);
  requests.push_back(c);
}

// A dispatch to a service entry the test stands in for, written or not: the recorder gives
// it back with the results onRequest sets, and the dispatch goes on at the caller's return.
inline uint32_t StandInForService(uint32_t target) {
  const uint32_t table = zt3_sym::ServiceJumpTable.addr;
  if (target < table || (target - table) % 6 || !standInServices.count(int((target - table) / 6))) return target;
  Request c{};
  c.kind = Request::Service;
  c.number = int((target - table) / 6);
  c.slot = -1;
  c.ret = AbsL(Regs[15]);
  for (int i = 0; i < 8; i++) c.d[i] = Regs[i];
  for (int i = 0; i < 8; i++) c.a[i] = Regs[8 + i];
  if (onRequest) onRequest(c);
  requests.push_back(c);
  Regs[15] += 4;
  return c.ret;
}

// A random state whose next draws meet `want` (tried from a fixed sequence of states).
template <typename F>
Rng StateWhere(F want) {
  Rng seeds{0x1234ABCD, 0x0F0F0F0F};
  for (int i = 0; i < 4000000; i++) {
    const auto [a, b] = seeds.Next();
    Rng r{a, b};
    if (want(r)) return Rng{a, b};
  }
  ADD_FAILURE() << "no state found";
  return {};
}

class ShipTest : public Kernel {
 protected:
  static constexpr int kSound = 63;  // PlaySoundEffect's entry
  void SetUp() override {
    Kernel::SetUp();
    hcalls[18] = RecordRequest;
    hcalls[33] = StandIn;
    harness_dispatch_hook = StandInForService;
    standInServices.clear();
    standInRoutines.clear();
    requests.clear();
    onRequest = nullptr;
    SetL(eq::objectAreaBase, kObjectArea);
    SetL(eq::mainObjectAreaBase, kObjectArea);
    SetL(eq::modelTableBase, zt3_sym::DefaultModelTable.addr);
    SetL(eq::textTableBase, zt3_sym::DefaultTextTable.addr);
    SetB(eq::frameCounter, 5);
    SetL(eq::gameClock, 0x80000000);
    SetL(eq::gameClockDay, 0x11d5a0);
    // Every module quiet.
    for (int n = 0; n < 18; n++) SetModule(n, zt3_sym::QuietModuleHeader.addr, 0);
    SetModule(3, zt3_sym::ModuleHeader3.addr, MemReadLong(zt3_sym::ModuleHeader3.addr));
  }
  void TearDown() override {
    onRequest = nullptr;
    harness_dispatch_hook = nullptr;
  }

  // The service entry k, or the routine of that name (at its stop), comes back with the
  // results onRequest gives.
  static void Stub(int k) { standInServices.insert(k); }
  static void Stub(const std::string& routine) { standInRoutines.insert(routine); }
  // Module n's slot `slot` lands on the recorder (its other slots go elsewhere).
  static void Probe(int n, int slot) { SetL(ModuleTable + 8 * n, ProbeHeader(slot)); }

  static std::vector<Request> Made(Request::Kind k, int n, int slot = -1) {
    std::vector<Request> out;
    for (const Request& c : requests)
      if (c.Is(k, n, slot)) out.push_back(c);
    return out;
  }
  // Module n's slot-7 requests, service k's calls, the sounds.
  static std::vector<Request> OfModule(int n, int slot = 7) { return Made(Request::Module, n, slot); }
  static std::vector<Request> OfService(int k) { return Made(Request::Service, k); }
  static std::vector<Request> OfRoutine(const std::string& name) {
    std::vector<Request> out;
    for (const Request& c : requests)
      if (c.kind == Request::Routine && c.name == name) out.push_back(c);
    return out;
  }
  static std::vector<Request> Sounds() { return OfService(kSound); }

  // A routine of the module called with a6, a5 and a4 as the kernel keeps them.
  void Run(const zt3_sym::Sym& s) {
    Regs[A4] = kObjectArea;
    Call(s.addr);
  }
  void Run(uint32_t addr) {
    Regs[A4] = kObjectArea;
    Call(addr);
  }

  // The player's ship of `model` made by CreateDefaultPlayerShip (module 9 a probe), in the
  // highest free slot. Out: its record.
  uint32_t MakeShip(int model = 32, int seed = 1) {
    Probe(9, 7);
    Regs[D1] = uint32_t(model);
    Regs[D7] = uint32_t(seed);
    Run(zt3_sym::CreateDefaultPlayerShip);
    requests.clear();
    return L(eq::playerObject);
  }
  // A record in `slot` of the main table, cleared, with the axis matrix and the status.
  static uint32_t Object(int slot, int status, int model = 0) {
    const uint32_t r = Rec(slot);
    for (uint32_t i = 0; i < uint32_t(kRecordSize); i++) MemWriteByte(r + i, 0);
    MemWriteByte(kObjectArea + uint32_t(slot), status);
    MemWriteByte(r + ownSlot, slot);
    for (uint32_t i = 0; i < 3; i++) MemWriteWord(r + 8 * i, 32767);
    MemWriteWord(r + modelNumber, model);
    return r;
  }
  static void SetRandom(const Rng& r) {
    SetL(eq::randomState, r.s0);
    SetL(eq::randomState + 4, r.s1);
  }
  static uint32_t RecL(uint32_t r, int f) { return AbsL(r + uint32_t(f)); }
  static uint32_t RecW(uint32_t r, int f) { return AbsW(r + uint32_t(f)); }
  static uint32_t RecB(uint32_t r, int f) { return uint32_t(MemReadByte(r + uint32_t(f))) & 0xFF; }
  // The stats record of a model of the game's table.
  static uint32_t StatsOf(int model) {
    const uint32_t table = zt3_sym::DefaultModelTable.addr;
    const uint32_t header = table + AbsW(table + uint32_t(model));
    return header + AbsW(header + 28);
  }
  static uint32_t HeaderOf(int model) {
    const uint32_t table = zt3_sym::DefaultModelTable.addr;
    return table + AbsW(table + uint32_t(model));
  }
};

}  // namespace ship
