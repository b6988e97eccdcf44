// The NPC module (module 11) through the translated game program, at the start place made
// 18 ports strong (the station copied into 16 more slots, the ground port): a frame of 30
// ships flying to their ports (slot 5), a tick of 30 traders in the states a place's traffic
// holds (slot 6), a removal walk over 114 module-11 objects (slot 11), and the groups of a
// place with 18 ports (slot 0, phase 3). Each run starts from the same records and clock, so
// the runs are alike. Printed: the median time, its share of the 20 ms frame and the 68000
// instructions and dispatches; for the ships' frame and tick also the share of the time
// spent in module 11's own code (a sampler reads the line being run), and that time.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "bench_image.h"
#include "game_bench.h"
#include "host/hostcall.h"
#include "machine/body.h"
#include "ship_bench.h"
#include "zt3_symbols.h"

uint64_t m68k_icount, m68k_dcount;

namespace {

namespace eq = zt3_sym::equ;
using ship_bench::G, ship_bench::kTable, ship_bench::Call, ship_bench::start;

constexpr int kStation = 110, kGiant = 111, kFirstCopy = 70, kCopies = 16, kShips = 30;
constexpr uint32_t kClockLow = 0x80000000u, kClockDay = 0x11d5a0;
constexpr int kAiState = 211, kTarget = 210, kPortId = 212, kParent = 68, kOwnSlot = 93;
constexpr int kController = 94, kCreationTime = 126;
uint32_t Record(int slot) { return kTable + 116 + 286u * uint32_t(slot); }
void Long(uint32_t a, int64_t v) { MemWriteLong(a, int(uint32_t(uint64_t(v)))); }
void Time(uint32_t a, uint64_t t) {
  Long(a, int64_t(uint32_t(t)));
  Long(a + 4, int64_t(t >> 32));
}
uint64_t Now() { return uint64_t(kClockDay) << 32 | kClockLow; }

// The place and its ports: the start at the station, 16 more stations about the giant, the
// port records made by module 7's start (phase 1).
void Place() {
  uint32_t clockLow = kClockLow;
  ship_bench::StartAtStation(Call, Call_ServiceNotWritten, clockLow);
  const uint32_t station = Record(kStation);
  for (int i = 0; i < kCopies; i++) {
    const int slot = kFirstCopy + i;
    const uint32_t r = Record(slot);
    for (uint32_t k = 0; k < 286; k++) MemWriteByte(r + k, MemReadByte(station + k));
    MemWriteByte(r + kOwnSlot, slot);
    Long(r + 44, int64_t(uint32_t(MemReadLong(station + 44))) + 4000000 * int64_t(i + 1));
    MemWriteByte(kTable + uint32_t(slot), MemReadByte(kTable + kStation));
  }
  Regs[0] = 1;
  Call(zt3_sym::Module7Init.addr);
  if (MemReadWord(G + eq::portRecordCount) != 18) {
    fprintf(stderr, "%d port records, not 18\n", MemReadWord(G + eq::portRecordCount));
    exit(1);
  }
  MemWriteLong(G + eq::gameClock, int(kClockLow));
  MemWriteLong(G + eq::gameClockDay, int(kClockDay));
}

// The i-th port of the 18: the station, its copies, the ground port.
int Port(int i) { return i % 18 == 0 ? kStation : i % 18 == 17 ? 95 : kFirstCopy + i % 18 - 1; }

// A trader (kind 1) in `state`, bound for port `port`, `d` units from it along a direction
// of its own, at rest; the last update a frame ago.
uint32_t Trader(int i, int state, int port, int64_t d) {
  Regs[0] = 1;
  Call(zt3_sym::CreateNpcShip.addr);
  const uint32_t r = Regs[9], p = Record(port);
  MemWriteByte(r + kAiState, state);
  MemWriteByte(r + kTarget, port);
  MemWriteByte(r + kPortId, port);
  MemWriteByte(r + kParent, MemReadByte(p + kParent));
  const int64_t off[3] = {(i % 3 - 1) * d / 2, (i % 5 - 2) * d / 4, d};
  for (uint32_t k = 0; k < 3; k++) {
    const int64_t v = int64_t(uint64_t(uint32_t(MemReadLong(p + 56 + 4 * k))) << 32 |
                              uint32_t(MemReadLong(p + 44 + 4 * k))) +
                      off[k];
    Long(r + 44 + 4 * k, v);
    Long(r + 56 + 4 * k, v >> 32);
  }
  Time(r + kCreationTime, Now() - 994);
  return r;
}

// The table and the globals as a run leaves them, put back before each run.
std::vector<uint8_t> saved;
constexpr uint32_t kSavedFrom = G, kSavedTo = kTable + 116 + 286 * 115;
void Save() { saved.assign(m68kram + kSavedFrom, m68kram + kSavedTo); }
void Restore() { std::memcpy(m68kram + kSavedFrom, saved.data(), saved.size()); }

std::vector<uint32_t> ships;

// 30 ships flying to their ports (0), 200,000 to 1,360,000 units out.
void FlyingShips(int n) {
  ships.clear();
  for (int i = 0; i < n; i++) ships.push_back(Trader(i, 0, Port(i), 200000 + 40000 * int64_t(i)));
  Save();
}
// Slot 5 of each: the flight of a frame.
void Frame() {
  Restore();
  for (uint32_t r : ships) {
    Regs[8] = r;
    Regs[2] = kClockLow;
    Regs[3] = kClockDay;
    Call(zt3_sym::UpdateNpcShipTimed.addr);
  }
}
// Slot 6 of each, a second's tick.
void Tick() {
  Restore();
  for (uint32_t r : ships) {
    Regs[8] = r;
    Regs[1] = 1;
    Call(zt3_sym::UpdateNpcShipFrame.addr);
  }
}
void FrameAndTick() {
  Frame();
  for (uint32_t r : ships) {
    Regs[8] = r;
    Regs[1] = 1;
    Call(zt3_sym::UpdateNpcShipFrame.addr);
  }
}

// A place's traffic of 30: 8 flying to their ports, 6 flying out, 8 docked until tomorrow, 4
// waiting to jump in, 2 in transit, 2 clouds.
void Traders() {
  ships.clear();
  const struct {
    int state, count;
  } mix[] = {{0, 8}, {28, 6}, {132, 8}, {60, 4}, {64, 2}, {108, 2}};
  int i = 0;
  for (const auto& m : mix)
    for (int k = 0; k < m.count; k++, i++) {
      const uint32_t r = Trader(i, m.state, Port(i), 100000 + 30000 * int64_t(i));
      if (m.state >= 60) Time(r + kCreationTime, Now() + (uint64_t(1) << 32));  // their deadlines ahead
      if (m.state == 28) MemWriteWord(r + 218, 5000);  // the departure point along z
      ships.push_back(r);
    }
  Save();
}

// 114 module-11 objects in every slot, the removal of one told to all.
void FullTable() {
  for (int slot = 1; slot <= 114; slot++) {
    const uint32_t r = Record(slot);
    MemWriteByte(kTable + uint32_t(slot), 0x4F);
    MemWriteByte(r + kController, 11);
    MemWriteByte(r + kOwnSlot, slot);
    MemWriteByte(r + kAiState, 0);
  }
}
void RemovalWalk() {
  Regs[8] = Record(57);
  Regs[0] = 57;
  Regs[1] = 0;
  Regs[7] = 0;
  Call(zt3_sym::HandleNpcShipObjectEvent.addr);
}

void Groups() {
  Restore();
  Call(zt3_sym::SpawnNpcShipGroups.addr);
}

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// The share of the time spent in module 11's code over `runs` runs: a second thread reads
// the line being run every few microseconds (a busier reader would slow the runs' stores).
double OwnShare(const std::function<void()>& run, int runs) {
  const int lo = zt3_sym::UpdateNpcShipFrame.line, hi = zt3_sym::Module16Main.line;
  std::atomic<bool> on{true};
  uint64_t in = 0, all = 0;
  std::thread sampler([&] {
    while (on.load(std::memory_order_relaxed)) {
      const int l = __atomic_load_n(&line_no, __ATOMIC_RELAXED);
      all++;
      in += l >= lo && l < hi;
      for (int k = 0; k < 100; k++) Pause();
    }
  });
  for (int i = 0; i < runs; i++) run();
  on = false;
  sampler.join();
  return all ? double(in) / double(all) : 0;
}

constexpr int kWidth = 46;
void OwnRow(const char* name, const game_bench::Figures& f, double share) {
  std::printf("%-*s %10.4f %10.3f %13.1f%%\n", kWidth, name, f.median * share * 1e3, f.median * share / 0.020 * 100,
              share * 100);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
  LoadBenchImage(ZT3_IMAGE);
  Place();
  const std::vector<uint8_t> place(m68kram + kSavedFrom, m68kram + kSavedTo);
  auto fresh = [&] { std::memcpy(m68kram + kSavedFrom, place.data(), place.size()); };
  game_bench::PrintHead(kWidth);
  auto row = [&](const char* name, const std::function<void()>& run) {
    return game_bench::MeasureRow(start, kWidth, runs, name, run);
  };

  FlyingShips(kShips);
  const game_bench::Figures frame = row("a frame of 30 flying ships (slot 5)", Frame);
  const double frameShare = OwnShare(Frame, 4000);
  const game_bench::Figures restore = row("  of which the records put back", Restore);
  fresh();
  Traders();
  const game_bench::Figures tick = row("a tick of 30 traders (slot 6)", Tick);
  const double tickShare = OwnShare(Tick, 4000);
  fresh();
  FlyingShips(10);
  const game_bench::Figures ten = row("10 flying ships: a frame and a tick", FrameAndTick);
  fresh();
  FullTable();
  row("a removal told to 114 NPC objects (slot 11)", RemovalWalk);
  fresh();
  Save();
  row("the groups of a place of 18 ports (slot 0)", Groups);

  std::printf("\nmodule 11's own code (the sampled share of the time):\n");
  std::printf("%-*s %10s %10s %14s\n", kWidth, "workload", "own ms", "% frame", "share of time");
  OwnRow("a frame of 30 flying ships", frame, frameShare);
  OwnRow("a tick of 30 traders", tick, tickShare);
  const double own30 = (frame.median * frameShare + tick.median * tickShare) / 0.020 * 100;
  const double whole10 = (ten.median - restore.median) / 0.020 * 100;
  std::printf("budget: module 11's own work for 30 ships (a frame and a tick) within 1%% of the frame: %.3f%% (%s)\n",
              own30, own30 <= 1 ? "met" : "NOT met");
  std::printf("budget: 10 ships with the services they call within 6%% of the frame: %.3f%% (%s)\n", whole10,
              whole10 <= 6 ? "met" : "NOT met");
  return 0;
}
