// Module 15, the offences: the tally over fixture rows, the witness search, both kinds of a
// port's response second by second and frame by frame, the launch of a response ship, the
// messages, the authored table and texts, the saved game's check. Modules 7, 11 and 12 are
// probes (module 11's answers with the ship a test makes, or with none).
#include <functional>
#include <string>

#include "ship_fixture.h"
#include "text_fixture.h"
#include "scratch_memory.h"

namespace offences {
namespace {

using namespace ship;

// Bytes 6 and 5 of module 15's 8-byte row, as offsets that also work in a copied globals block.
// The subscription byte is 2 at rest and 3 with the response armed; the hook byte is 0 at rest, 1
// counting up and 255 counting down.
const uint32_t kHook = eq::ModuleTable + 8 * 15 + 6, kSubs = eq::ModuleTable + 8 * 15 + 5;
constexpr int kPortBit = 1 << 4, kSurfaceBit = 1 << 5, kPlacesBit = 1 << 6;
// Flags of an event's row: kResponds arms the response, kTold opens the window and plays the
// sound, kWitnessed drops the event unless the witness search finds a port, which then replaces
// the object handed in.
constexpr int kResponds = 1, kTold = 2, kWitnessed = 4;
constexpr int kPlayer = 100;

class Offences : public ShipTest {
 protected:
  uint32_t ship = 0;       // what module 11's request 5 gives, 0 none
  int failEvery = 0;       // every n-th request 5 makes no ship (0: never)
  // Counts failed requests too. A test that uses failEvery sets it back to 0 for each case, so
  // that with failEvery 2 it is the 2nd and 4th requests that fail.
  int shipsAsked = 0;
  // The object area that was current at the latest module 7 request.
  uint32_t areaDuringCalls = 0;
  // Module 7's answer for d0 to d5: three low longs, then three high longs. The third axis is
  // 0xFFFFFFFF:0xFFFFFF00, which is -256, so a sum that ignored the high longs would come out
  // wrong.
  struct Offset {
    uint32_t d[6];
  } offset{{0x100, 0x200, 0xFFFFFF00, 0, 0, 0xFFFFFFFF}};

  void SetUp() override {
    ShipTest::SetUp();
    const uint32_t h = zt3_sym::ModuleHeader15.addr;
    SetModule(15, h, uint32_t(MemReadLong(h)));
    Probe(7, 7);
    Probe(11, 7);
    Probe(12, 7);
    // A zero byte marks a free slot. With the whole table empty, a test's searches find just the
    // objects it places itself.
    for (int s = 0; s <= 114; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
    SetB(eq::playerSlot, kPlayer);
    SetW(eq::watchLevel, 0);
    SetW(eq::currentRegion, 0);
    SetL(eq::PenaltyTotal, 0);
    // Stands in for the modules the code calls. Both answers end with SetNZ, because the caller
    // reads success from the flags: zero after a failed ship request, with a1 left as it was,
    // nonzero when a1 holds the ship.
    onRequest = [this](Request& c) {
      if (c.Is(Request::Module, 7, 7)) {
        areaDuringCalls = L(eq::objectAreaBase);
        for (int i = 0; i < 6; i++) Regs[i] = offset.d[i];
        SetNZ(0);
      } else if (c.Is(Request::Module, 11, 7)) {
        shipsAsked++;
        if (!ship || (failEvery && shipsAsked % failEvery == 0)) {
          SetNZ(0);
          return;
        }
        // The ship gets the position the caller passed in d0 to d5, low longs first, so a test can
        // read from the record what the launch worked out.
        for (int i = 0; i < 3; i++) {
          MemWriteLong(ship + eq::relativePosition + 4 * uint32_t(i), Regs[i]);
          MemWriteLong(ship + eq::relativePosition + 12 + 4 * uint32_t(i), Regs[3 + i]);
        }
        Regs[A1] = ship;
        SetNZ(1);
      }
    };
  }

  // Overwrites one 8-byte row of the event table: four words for count, points, flags and bias.
  // The points are in tenths of the fine, so 20 points add 200 to the total.
  static void Row(int e, int count, int points, int flags, int bias = 0) {
    const uint32_t r = zt3_sym::OffenceEventTable.addr + 8 * uint32_t(e);
    MemWriteWord(r, count), MemWriteWord(r + 2, points), MemWriteWord(r + 4, flags), MemWriteWord(r + 6, bias);
  }
  // Controller 1 alone makes a plain body; the port bit makes it a port. The size class is read
  // back as a signed byte, so 255 means -1 and ranks nearer than 0.
  static uint32_t Port(int slot, int size, int flags = 0) {
    const uint32_t r = Object(slot, 0x4D);
    MemWriteByte(r + controllerModule, 1);
    MemWriteByte(r + objectFlags, kPortBit | flags);
    MemWriteByte(r + drawSizeClass, size);
    return r;
  }
  // The defaults, kind 10 under controller 11, are what the witness search accepts as a watcher;
  // changing either one gives an object it passes over.
  static uint32_t Ship(int slot, int size, int kind = 10, int controller = 11) {
    const uint32_t r = Object(slot, 0x4D);
    MemWriteByte(r + controllerModule, controller);
    MemWriteByte(r + kindByte, kind);
    MemWriteByte(r + drawSizeClass, size);
    return r;
  }
  // Every register set to a marker (d0 the event), Module15Main called; true when all came
  // back.
  bool Raise(int e, uint32_t a1) {
    // Covers d0 to d7 and a0 to a4. The copy is taken after d0, a1 and a4 get their inputs, so
    // those must come back unchanged as well.
    uint32_t before[13];
    for (int i = 0; i < 8; i++) Regs[i] = 0xD0D0D000u + uint32_t(i);
    for (int i = 0; i < 4; i++) Regs[8 + i] = 0xA0A0A000u + uint32_t(i);
    Regs[A4] = kObjectArea;  // as Run gives it
    Regs[D0] = uint32_t(e);
    Regs[A1] = a1;
    for (int i = 0; i < 13; i++) before[i] = Regs[i];
    Run(zt3_sym::Module15Main);
    bool kept = true;
    for (int i = 0; i < 13; i++) kept &= Regs[i] == before[i];
    return kept;
  }
  void Tick() {
    Regs[D0] = 1;
    Run(zt3_sym::Module15ClockTick);
  }
  // The handlers move the reserve by a quarter of these ticks and drop the remainder: 4 ticks are
  // one step, 3 are none.
  void Frame(uint32_t ticks) {
    SetL(eq::frameGameTicks, ticks);
    Run(zt3_sym::Module15Frame);
  }
  // A snapshot of the 14,446 bytes of globals and the main object area with its 115 records. Two
  // equal snapshots show that a call left both alone; registers and memory elsewhere are not
  // covered.
  std::vector<uint8_t> State() {
    std::vector<uint8_t> s;
    for (uint32_t a = eq::GVB; a < eq::GVB + 14446; a++) s.push_back(uint8_t(MemReadByte(a)));
    for (uint32_t a = kObjectArea; a < kObjectArea + 116 + 115 * uint32_t(kRecordSize); a++) s.push_back(uint8_t(MemReadByte(a)));
    return s;
  }
  // A random state whose next NextRandom gives d0 & 7 == r.
  static Rng DrawOf(int r) {
    // The generator is passed by value, so trying a state does not advance the one that is
    // returned.
    return StateWhere([r](Rng g) { return int(g.Next().first & 7) == r; });
  }
};

// ---- The tally --------------------------------------------------------------------------

struct TallyCase {
  const char* what;
  int event, count, points, region;
  int32_t oldTotal, wantTotal;
  uint32_t oldCount, wantCount;
  uint32_t lead;  // the window's text
};

TEST_F(Offences, AnEventIsTalliedByItsRowAndTold) {
  // The new total is the old plus ten times the points: -50 + 200 = 150. A sum that would overflow
  // leaves the total as it was instead of clamping it: 0x7FFFFFFA + 10 would be 0x80000004, so
  // 0x7FFFFFFA stays. The region's count does clamp: 65,530 + 9 becomes 65,535.
  const TallyCase cases[] = {
      {"points 0: all but the total", 1, 2, 0, 0, 0, 0, 5, 7, 0x9E00},
      {"a first fine", 4, 1, 20, 1, 0, 200, 0, 1, 0x9E00},
      {"a fine on a negative total", 4, 1, 20, 1, -50, 150, 0, 1, 0x9E01},
      {"a fine on a positive total", 10, 3, 7, 0, 1000, 1070, 65530, 65533, 0x9E01},
      {"the largest total less 5, 1 point: unchanged", 0, 1, 1, 0, 0x7FFFFFFA, 0x7FFFFFFA, 0, 1, 0x9E01},
      {"the largest points on the largest total", 2, 1, 65535, 2, 0x7FFFFFFF, 0x7FFFFFFF, 0, 1, 0x9E01},
      {"region 2", 6, 4, 3, 2, 0, 30, 1, 5, 0x9E00},
      {"a count at 65,535 stays", 7, 2, 1, 1, 0, 10, 65535, 65535, 0x9E00},
      {"a count past 65,535 saturates", 7, 9, 1, 2, 0, 10, 65530, 65535, 0x9E00},
  };
  for (const TallyCase& c : cases) {
    SCOPED_TRACE(c.what);
    requests.clear();
    const uint32_t port = Port(40, 10);
    Row(c.event, c.count, c.points, kTold | kResponds);
    SetW(eq::currentRegion, c.region);
    SetL(eq::PenaltyTotal, uint32_t(c.oldTotal));
    // Markers in all three regions show a write to the wrong one. 0x0800 is bit 11, just above the
    // last event's bit, so it has to survive when the event's own bit is added.
    for (int r = 0; r < 3; r++) SetW(eq::ShipCountersA + 2 * r, 0x1111), SetW(eq::regionOffenceBits + 2 * r, 0x0800);
    // Must follow the fill above, which has just put the marker in this region too.
    SetW(eq::ShipCountersA + 2 * c.region, c.oldCount);
    SetB(kSubs, 2);
    EXPECT_TRUE(Raise(c.event, port)) << "every register kept";
    EXPECT_EQ(L(eq::reportingObject), port);
    EXPECT_EQ(int32_t(L(eq::PenaltyTotal)), c.wantTotal);
    for (int r = 0; r < 3; r++) {
      EXPECT_EQ(W(eq::ShipCountersA + 2 * r), r == c.region ? c.wantCount : 0x1111u) << r;
      // The event's bit joins those already there: event 4 turns 0x0800 into 0x0810.
      EXPECT_EQ(W(eq::regionOffenceBits + 2 * r), r == c.region ? 0x0800u | 1u << c.event : 0x0800u) << r;
    }
    EXPECT_EQ(B(kSubs), 3u) << "the response armed";
    const auto window = OfModule(12);
    ASSERT_EQ(window.size(), 1u);
    // The text depends on the total before the fine: 0x9E00 when it was exactly 0, 0x9E01 when it
    // was not, negative totals included.
    EXPECT_EQ(window[0].d[0] & 0xFFFF, c.lead);
    EXPECT_EQ(window[0].d[1], uint32_t(int32_t(int16_t(c.count))));
    EXPECT_EQ(window[0].d[2] & 0xFFFF, 0x9E02u + uint32_t(c.event));
    // Sign-extended on its way to the window, so 65,535 points arrive as 0xFFFFFFFF. The total
    // does not read them as -1, or the case with the largest total would have gone down by 10.
    EXPECT_EQ(window[0].d[3], uint32_t(int32_t(int16_t(c.points))));
    EXPECT_EQ(window[0].d[7], 58u);
    EXPECT_EQ(window[0].a[0], port);
    EXPECT_EQ(B(eq::PickedObjectSlot), 40u);
    const auto sounds = Sounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].d[0] & 0xFFFF, 21u);
    EXPECT_EQ(sounds[0].d[1] & 0xFFFF, 1u);
    EXPECT_EQ(requests.back().kind, Request::Service) << "the sound after the window";
  }
}

// With no flags an event is still tallied: twice 5 points make 100, twice a count of 2 makes 4,
// and the region's bit is simply set again. Window, sound and response stay away.
TEST_F(Offences, TheFlagsChooseTellingAndTheResponseAndTwoEventsCountTwice) {
  const uint32_t object = Object(50, 0x4D);
  Row(3, 2, 5, 0);
  SetB(kSubs, 2);
  EXPECT_TRUE(Raise(3, object));
  EXPECT_TRUE(Raise(3, object));
  EXPECT_EQ(L(eq::reportingObject), object);
  EXPECT_EQ(L(eq::PenaltyTotal), 100u);
  EXPECT_EQ(W(eq::ShipCountersA), 4u);
  EXPECT_EQ(W(eq::regionOffenceBits), 1u << 3);
  EXPECT_TRUE(OfModule(12).empty());
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(B(kSubs), 2u) << "no response";
  // A response already running goes on, on the new object.
  SetB(kSubs, 3), SetB(kHook, 1);
  // Count and points of 0 leave the tally alone, so what this event changes is the reporting
  // object. The hook must stay at 1: raising an event during a count does not restart it.
  Row(3, 0, 0, kResponds);
  const uint32_t other = Port(51, 0);
  Raise(3, other);
  EXPECT_EQ(L(eq::reportingObject), other);
  EXPECT_EQ(B(kSubs), 3u);
  EXPECT_EQ(B(kHook), 1u);
}

TEST_F(Offences, EventsOutsideTheTableAreIgnored) {
  Port(40, 10);
  // 11 is one past the last row, while -1 and 0x8000 are negative when read as a word, so both
  // ends of the range check are tried.
  for (int e : {-1, 11, 255, 0x8000}) {
    const auto before = State();
    EXPECT_TRUE(Raise(e, Rec(40))) << e;
    EXPECT_EQ(State(), before) << e;
    EXPECT_TRUE(requests.empty()) << e;
  }
}

// ---- Witnesses --------------------------------------------------------------------------

struct Watcher {
  // A port counts as a watcher as well as a port, a Patrol as a watcher alone; OtherShip and Body
  // are neither.
  int slot, size;
  enum { PortObject, Patrol, OtherShip, Body } what;
};
struct WitnessCase {
  const char* what;
  std::vector<Watcher> objects;
  int threshold;
  int wantPort;  // the slot of nearestPort, 0 none
  // Sizes are compared as signed bytes, and 127 is what the search leaves when it found none. The
  // watcher's slot is 0 in that case.
  int wantWatcher, wantWatcherSize, wantPortSize;
  bool seen;
};

TEST_F(Offences, TheNearestPortWitnessesAndTheNearestWatcherDecides) {
  using W_ = Watcher;
  // The nearest watcher's size is held against the threshold, but the port is what gets returned:
  // with a patrol ship at 5 and the port at 40, a threshold of 5 is enough. Thresholds above 50
  // see at any distance, so 51 reaches a port at 120 although the gap is 69. At 50 the gap of 70
  // is beyond the largest draw, 7.
  const WitnessCase cases[] = {
      {"no port: none, whatever watchers", {{60, 2, W_::Patrol}, {61, 3, W_::Patrol}}, 100, 0, 60, 2, 127, false},
      {"an empty table", {}, 100, 0, 0, 127, 127, false},
      {"a patrol ship nearer than the port", {{30, 40, W_::PortObject}, {70, 5, W_::Patrol}}, 5, 30, 70, 5, 40, true},
      {"another kind of ship, a plain body: no watchers",
       {{30, 40, W_::PortObject}, {70, 5, W_::OtherShip}, {71, 1, W_::Body}}, 5, 30, 30, 40, 40, false},
      {"a port never drawn (255) is the nearest", {{30, 0, W_::PortObject}, {31, 255, W_::PortObject}}, -1, 31, 31, -1, -1, true},
      {"a tie: the lower slot", {{90, 12, W_::PortObject}, {30, 12, W_::PortObject}}, 12, 30, 30, 12, 12, true},
      {"the watcher at the threshold", {{30, 20, W_::PortObject}}, 20, 30, 30, 20, 20, true},
      {"a threshold of 51 sees a far port", {{30, 120, W_::PortObject}}, 51, 30, 30, 120, 120, true},
      {"a threshold of 200", {{30, 127, W_::PortObject}}, 200, 30, 30, 127, 127, true},
      {"50 does not reach a gap of 70", {{30, 120, W_::PortObject}}, 50, 30, 30, 120, 120, false},
      // Words, not the low byte: -20 is no gap of 140 wrapped to -116, -129 no 127, -200 no 56.
      {"a distant port against -20", {{30, 120, W_::PortObject}}, -20, 30, 30, 120, 120, false},
      {"-129", {{30, 120, W_::PortObject}}, -129, 30, 30, 120, 120, false},
      {"-200", {{30, 50, W_::PortObject}}, -200, 30, 30, 50, 50, false},
  };
  for (const WitnessCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (int s = 0; s <= 114; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
    for (const Watcher& w : c.objects) {
      if (w.what == Watcher::PortObject) Port(w.slot, w.size);
      else if (w.what == Watcher::Patrol) Ship(w.slot, w.size);
      else if (w.what == Watcher::OtherShip) Ship(w.slot, w.size, 9);
      else Ship(w.slot, w.size, 10, 1);  // a body that is no port
    }
    SetRandom(DrawOf(7));  // the draw most likely to see
    // Markers in registers the search has to hand back; the threshold in d5 must survive too.
    Regs[D0] = 0xFFFF8001, Regs[D1] = 0x12345678, Regs[D3] = 0x80, Regs[D4] = 0xFFFFFFFF;
    Regs[D5] = uint32_t(c.threshold);
    Run(zt3_sym::FindReportingObject);
    EXPECT_EQ(Regs[D0], 0xFFFF8001u);
    EXPECT_EQ(Regs[D1], 0x12345678u);
    EXPECT_EQ(Regs[D3], 0x80u);
    EXPECT_EQ(Regs[D4], 0xFFFFFFFFu);
    EXPECT_EQ(Regs[D5], uint32_t(c.threshold));
    EXPECT_EQ(L(eq::nearestPort), c.wantPort ? Rec(c.wantPort) : 0u);
    EXPECT_EQ(int8_t(B(eq::nearestPortSize)), c.wantPortSize);
    EXPECT_EQ(int8_t(B(eq::nearestWatcherSize)), c.wantWatcherSize);
    // Kept even when there is no port: the two searches run independently, and the missing port
    // alone makes the result none.
    EXPECT_EQ(B(eq::nearestWatcherId), uint32_t(c.wantWatcher));
    // The port's record with the flags nonzero, or 0 with the flags zero. Callers can test either.
    EXPECT_EQ(Regs[A1], c.seen ? Rec(c.wantPort) : 0u);
    EXPECT_EQ(nZ != 0, c.seen);
  }
}

// Past the threshold by a gap of 1 to 7, the draw r (0 to 7) sees it when r > gap.
TEST_F(Offences, EachDrawAtEachGap) {
  // The port is the nearest watcher as well, so its size of 10 sets the gap. For a gap of 3 the
  // threshold is 7: draws 4 to 7 see it, 0 to 3 do not. At a gap of 7 no draw does.
  Port(30, 10);
  for (int gap = 1; gap <= 7; gap++)
    for (int r = 0; r < 8; r++) {
      Rng g = DrawOf(r);
      SetRandom(g);
      // Moves the local copy on by one step, so that the comparison below proves the search drew
      // exactly once.
      g.Next();
      Regs[D5] = uint32_t(10 - gap);
      Run(zt3_sym::FindReportingObject);
      EXPECT_EQ(nZ != 0, r > gap) << "gap " << gap << " draw " << r;
      EXPECT_EQ(L(eq::randomState), g.s0) << "one draw";
    }
}

TEST_F(Offences, AWitnessedEventUnseenLeavesNoTrace) {
  Row(9, 2, 20, kWitnessed | kTold | kResponds, 5);
  SetW(eq::watchLevel, 3);
  Ship(60, 0);  // a watcher, but no port
  SetB(kSubs, 2);
  // The object may already hold a value from the setup, so it is compared with itself and not with
  // 0.
  const auto before = L(eq::reportingObject);
  EXPECT_TRUE(Raise(9, Rec(60)));
  EXPECT_EQ(L(eq::reportingObject), before);
  EXPECT_EQ(L(eq::PenaltyTotal), 0u);
  EXPECT_EQ(W(eq::ShipCountersA), 0u);
  EXPECT_EQ(W(eq::regionOffenceBits), 0u);
  EXPECT_EQ(B(kSubs), 2u);
  EXPECT_TRUE(requests.empty());
  // With a port at the threshold (bias 5 + watchLevel 3 = 8) the port is recorded, not a1.
  Port(33, 8);
  EXPECT_TRUE(Raise(9, Rec(60)));
  EXPECT_EQ(L(eq::reportingObject), Rec(33));
  EXPECT_EQ(W(eq::ShipCountersA), 2u);
  EXPECT_EQ(OfModule(12).at(0).a[0], Rec(33));
}

// ---- The response -----------------------------------------------------------------------

class Response : public Offences {
 protected:
  uint32_t port = 0;
  // Puts the response in the state where the next tick acts: subscriptions 3, hook 0, the port as
  // reporting object. The reserve starts at 0x1234 so that clearing it is visible. It also makes a
  // new ship, so a test that wants none must set ship to 0 afterwards.
  void Arm(int ships, int flags, int permission = 0) {
    port = Port(40, 10, flags);
    MemWriteWord(port + eq::responseShips, ships);
    MemWriteByte(port + eq::PortPermission, permission);
    MemWriteWord(port + shieldLevel, 0x1234);
    SetL(eq::reportingObject, port);
    SetB(kSubs, 3);
    SetB(kHook, 0);
    ship = Ship(80, 0);
  }
  // A launch asks module 7 for the offset before module 11 for the ship, so the two request lists
  // match index by index.
  std::vector<Request> Launches() { return OfModule(11); }
};

struct FourCase {
  const char* what;
  int ships, failEvery;
  std::vector<int> indexes;  // of the ships asked for
  int shipsLeft;
};

TEST_F(Response, AnOrbitalPortSendsUpToFourShipsAndTakesThePermission) {
  // Each launch takes one from the port's count, and a failed one puts it back. With 4 ships and
  // the 2nd and 4th requests failing, 4 - 4 + 2 leaves 2. With 2 ships the loop stops after
  // indexes 3 and 2. When every request fails, 3 ships still give four tries, since the count
  // never runs down.
  const FourCase cases[] = {
      {"four of six", 6, 0, {3, 2, 1, 0}, 2},
      {"two left of four", 2, 0, {3, 2}, 0},
      {"a failed ship gives its count back", 4, 2, {3, 2, 1, 0}, 2},
      {"every ship failed", 3, 1, {3, 2, 1, 0}, 3},
  };
  for (const FourCase& c : cases) {
    SCOPED_TRACE(c.what);
    requests.clear();
    shipsAsked = 0;
    failEvery = c.failEvery;
    Arm(c.ships, 0);
    Tick();
    const auto asked = Launches();
    ASSERT_EQ(asked.size(), c.indexes.size());
    for (size_t i = 0; i < asked.size(); i++) {
      EXPECT_EQ(asked[i].d[7], 5u);
      EXPECT_EQ(OfModule(7)[i].d[7] & 0xFFFF, uint32_t(c.indexes[i])) << i;
      EXPECT_EQ(OfModule(7)[i].d[1] & 0xFFFF, 9u);
      EXPECT_EQ(OfModule(7)[i].a[1], port);
    }
    EXPECT_EQ(RecW(port, eq::responseShips), uint32_t(c.shipsLeft));
    EXPECT_EQ(RecB(port, eq::PortPermission), 255u);
    EXPECT_EQ(B(kHook), 1u);
    EXPECT_EQ(RecW(port, shieldLevel), 0u);
    // When every request failed no ship was launched, so there is no state to check.
    if (c.failEvery != 1) {
      EXPECT_EQ(RecB(ship, aiState), 124u);
    }
  }
}

TEST_F(Response, TheReserveCountsUpThenThePlayerLosesThePermissionUntilTheShipsRunOut) {
  Arm(6, 0);
  Tick();
  ASSERT_EQ(B(kHook), 1u);
  // While the hook counts, the tick does nothing, even for a new port.
  requests.clear();
  const uint32_t other = Port(41, 10);
  MemWriteWord(other + eq::responseShips, 4);
  SetL(eq::reportingObject, other);
  // Both directions of counting block the tick, which must look at whether the hook is nonzero and
  // not at one value.
  for (int hook : {1, 255}) {
    SetB(kHook, hook);
    const auto before = State();
    Tick();
    EXPECT_EQ(State(), before) << hook;
  }
  SetL(eq::reportingObject, port);
  SetB(kHook, 1);
  EXPECT_TRUE(requests.empty());
  // Up by a quarter of the frame's ticks: 65,534 keeps counting, the sum 65,535 ends it.
  Frame(4 * 65000 + 3);
  EXPECT_EQ(RecW(port, shieldLevel), 65000u);
  Frame(4 * 534);
  EXPECT_EQ(RecW(port, shieldLevel), 65534u);
  EXPECT_EQ(B(kHook), 1u);
  Frame(4);
  EXPECT_EQ(RecW(port, shieldLevel), 65535u);
  EXPECT_EQ(B(kHook), 0u);
  // Armed again: the permission is taken (255); the player's or nobody's is withdrawn.
  struct {
    // 0 is nobody and kPlayer the player; slot 77 stands for another ship, whose permission and
    // timer must be left alone.
    int holder;
    bool withdrawn;
  } holders[] = {{0, true}, {kPlayer, true}, {77, false}};
  for (const auto& h : holders) {
    // Set again for each holder, because a withdrawal in the pass before has changed it to 1.
    MemWriteByte(port + eq::PortPermission, 255);
    MemWriteByte(port + eq::PortHolderSlot, h.holder);
    MemWriteWord(port + eq::PortTimer, 1200);
    Tick();
    EXPECT_EQ(RecB(port, eq::PortPermission), h.withdrawn ? 1u : 255u) << h.holder;
    EXPECT_EQ(RecB(port, eq::PortHolderSlot), h.withdrawn ? 0u : 77u) << h.holder;
    EXPECT_EQ(RecW(port, eq::PortTimer), h.withdrawn ? 0u : 1200u) << h.holder;
  }
  // Two of the six ships are still there, yet none is sent while the permission is already taken.
  EXPECT_TRUE(Launches().empty());
  // No ships left (0 or fewer): released, the response ends, the count 0.
  for (int left : {0, -3}) {
    // The pass before ended the response, so it is armed again. A count of -3 is 0xFFFD as a word:
    // it has to be compared as signed, or it would look like a large stock of ships.
    SetB(kSubs, 3);
    MemWriteWord(port + eq::responseShips, left);
    MemWriteByte(port + eq::PortPermission, 255);
    Tick();
    EXPECT_EQ(RecB(port, eq::PortPermission), 1u) << left;
    EXPECT_EQ(B(kSubs), 2u) << left;
    EXPECT_EQ(RecW(port, eq::responseShips), 0u) << left;
  }
}

TEST_F(Response, APortWithPlacesCountsUpThenSendsOneShipInFourUntilItsCountRunsOut) {
  Arm(1, kSurfaceBit | kPlacesBit);
  // With the reserve at 0 the tick just starts the count up; Arm's 0x1234 would have led it on to
  // the draw.
  MemWriteWord(port + shieldLevel, 0);
  Rng g{0x1111, 0x2222};
  SetRandom(g);
  Tick();
  EXPECT_EQ(B(kHook), 1u);
  EXPECT_EQ(L(eq::randomState), g.s0) << "no draw";
  // Ends the count by hand and leaves a reserve above 0, so that the following ticks reach the
  // draw.
  SetB(kHook, 0);
  MemWriteWord(port + shieldLevel, 500);
  // A draw of 16,384 or more: nothing.
  SetRandom(StateWhere([](Rng r) { return (r.Next().first & 0xFFFF) == 16384; }));
  Tick();
  EXPECT_TRUE(Launches().empty());
  EXPECT_EQ(RecW(port, eq::responseShips), 1u);
  // Below: one ship, state 4, at the place RandomBelow(4) gives.
  for (int place = 0; place < 4; place++) {
    requests.clear();
    MemWriteWord(port + eq::responseShips, 1);
    // Two draws in the order the code makes them: the first decides whether to send, below 16,384
    // being a quarter of 65,536, and the second picks the place. Swapping them in the code would
    // break this match.
    Rng want = StateWhere([place](Rng r) {
      if ((r.Next().first & 0xFFFF) >= 16384) return false;
      return r.Below(4) == place;
    });
    SetRandom(want);
    Tick();
    ASSERT_EQ(Launches().size(), 1u) << place;
    EXPECT_EQ(OfModule(7)[0].d[7] & 0xFFFF, uint32_t(place));
    EXPECT_EQ(RecB(ship, aiState), 4u);
    EXPECT_EQ(RecW(port, eq::responseShips), 0u);
    EXPECT_EQ(B(kHook), 0u);
  }
  // A failed ship goes back into the count.
  requests.clear();
  ship = 0;
  SetRandom(StateWhere([](Rng r) { return (r.Next().first & 0xFFFF) < 16384; }));
  MemWriteWord(port + eq::responseShips, 1);
  Tick();
  // One is taken off before the request and given back when it fails: 1 - 1 + 1.
  EXPECT_EQ(RecW(port, eq::responseShips), 1u);
  // The count used up: counting down, the response ends.
  MemWriteWord(port + eq::responseShips, 0);
  // The draw has to pass here as well, because the tick looks at the empty count only after it.
  SetRandom(StateWhere([](Rng r) { return (r.Next().first & 0xFFFF) < 16384; }));
  Tick();
  EXPECT_EQ(B(kHook), 255u);
  EXPECT_EQ(B(kSubs), 2u);
  EXPECT_EQ(RecW(port, eq::responseShips), 0u);
  // Down by a quarter of the ticks: 0 is stored first, the next frame that would go below
  // ends it.
  Frame(4 * 400);
  EXPECT_EQ(RecW(port, shieldLevel), 100u);
  // 402 ticks are 100 steps, which take the reserve from 100 to exactly 0. The hook stays at 255,
  // since reaching 0 does not end the count.
  Frame(4 * 100 + 2);
  EXPECT_EQ(RecW(port, shieldLevel), 0u);
  EXPECT_EQ(B(kHook), 255u);
  Frame(3);
  EXPECT_EQ(B(kHook), 255u) << "a step of 0";
  Frame(4);
  EXPECT_EQ(RecW(port, shieldLevel), 0u);
  EXPECT_EQ(B(kHook), 0u);
}

struct LaunchCase {
  const char* what;
  int flags;
  // third and second name the matrix columns that feed the speed. placed means the ship takes over
  // the port's matrix, position and parent; otherwise it becomes a child of the port with its own
  // matrix.
  bool third, second, placed;
};

TEST_F(Response, AShipIsPlacedAndSpedOffByThePortsBits) {
  const LaunchCase cases[] = {
      {"orbital: a child in the port's frame, along its third axis", 0, true, false, false},
      {"orbital with bit 6: the same", kPlacesBit, true, false, false},
      {"on the surface with places: the port's place, both axes", kSurfaceBit | kPlacesBit, true, true, true},
      {"on the surface without places: the second axis", kSurfaceBit, false, true, true},
  };
  // Large values of both signs, so that a shift that lost the sign would show in the speed.
  const int16_t portMatrix[9] = {100, -32000, 7000, 321, 32767, -33, -32768, 5, 31999};
  const int16_t shipMatrix[9] = {1000, -20000, 30000, 4000, 5000, -6000, 7000, 8000, 9000};
  for (const LaunchCase& c : cases) {
    SCOPED_TRACE(c.what);
    Arm(4, c.flags);
    for (uint32_t i = 0; i < 9; i++) MemWriteWord(port + 2 * i, portMatrix[i]), MemWriteWord(ship + 2 * i, shipMatrix[i]);
    // The port's position: carries out of the low longs of x and y.
    const uint32_t low[3] = {0xFFFFFF80, 0xFFFFFE00, 0x00000001}, high[3] = {1, 0xFFFFFFFF, 7};
    for (uint32_t i = 0; i < 3; i++)
      MemWriteLong(port + relativePosition + 4 * i, low[i]), MemWriteLong(port + relativePosition + 12 + 4 * i, high[i]);
    // Port and ship start with different parents and frames, so a copied value can be told from
    // one left alone.
    MemWriteByte(port + parentSlot, 12), MemWriteByte(port + inParentFrame, 0);
    MemWriteByte(ship + parentSlot, 99), MemWriteByte(ship + inParentFrame, 3);
    // The launch may be called while another object area is current. It has to switch to the main
    // one for its calls and put this one back before it returns.
    const uint32_t elsewhere = 0x50000;
    SetL(eq::objectAreaBase, elsewhere);
    areaDuringCalls = 0;
    // The state is d0's low byte, 0x7C; the bits above it check that the whole register is handed
    // back. d7 is the place index.
    Regs[D0] = 0xABCDEF7C, Regs[D7] = 2, Regs[A1] = port;
    Run(zt3_sym::LaunchResponseShip);
    EXPECT_EQ(Regs[D0], 0xABCDEF7Cu);
    EXPECT_EQ(Regs[D7], 2u);
    EXPECT_EQ(Regs[A1], port);
    EXPECT_EQ(areaDuringCalls, kObjectArea) << "the main table current for the calls";
    EXPECT_EQ(L(eq::objectAreaBase), elsewhere) << "the area that was current restored";
    EXPECT_EQ(RecB(ship, aiState), 0x7Cu);
    const int16_t* m = c.placed ? portMatrix : shipMatrix;
    for (uint32_t i = 0; i < 9; i++) EXPECT_EQ(int16_t(RecW(ship, int(2 * i))), m[i]) << i;
    for (uint32_t i = 0; i < 3; i++) {
      const uint64_t given = uint64_t(offset.d[3 + i]) << 32 | offset.d[i];
      const uint64_t at = uint64_t(high[i]) << 32 | low[i];
      // A 64-bit sum, where the carry matters: for x, 0x100 added to 0x1FFFFFF80 gives
      // 0x200000080, so the high long becomes 2. For y, 512 added to -512 gives 0.
      const uint64_t want = c.placed ? given + at : given;
      const uint64_t got = uint64_t(RecL(ship, relativePosition + 12 + 4 * int(i))) << 32 | RecL(ship, relativePosition + 4 * int(i));
      EXPECT_EQ(got, want) << i;
      // Shifts round down, also below zero. For a placed ship with both axes, x is 7000 >> 5 = 218
      // plus -32000 >> 6 = -500, so -282; y is -33 >> 5 = -2 plus 32767 >> 6 = 511, so 509.
      int16_t v = 0;
      if (c.third) v = int16_t(v + (m[3 * i + 2] >> 5));
      if (c.second) v = int16_t(v + (m[3 * i + 1] >> 6));
      EXPECT_EQ(int32_t(RecL(ship, objectVelocity + 4 * int(i))), int32_t(v)) << i;
    }
    // A child of the port has the port's own slot, 40, as parent and 255 as its frame byte; a
    // placed ship shares the port's parent, 12.
    EXPECT_EQ(RecB(ship, parentSlot), c.placed ? 12u : 40u);
    EXPECT_EQ(RecB(ship, inParentFrame), c.placed ? 0u : 255u);
  }
  // No ship: the count grows by one, the area restored all the same.
  ship = 0;
  Arm(4, 0);
  // Needed a second time, because Arm has just made a ship.
  ship = 0;
  SetL(eq::objectAreaBase, 0x50000);
  Regs[D0] = 124, Regs[D7] = 1, Regs[A1] = port;
  Run(zt3_sym::LaunchResponseShip);
  // Called directly, the launch had no ship taken off the count beforehand, so giving one back
  // makes 5 out of 4.
  EXPECT_EQ(RecW(port, eq::responseShips), 5u);
  EXPECT_EQ(L(eq::objectAreaBase), 0x50000u);
  EXPECT_EQ(Regs[A1], port);
}

// ---- Messages ---------------------------------------------------------------------------

class Messages : public Offences {
 protected:
  // Message n through slot 2 with a0 to a3 the sender's; true when d0 and a0 to a3 came back.
  bool Message(int n, uint32_t a1 = 0xA1A1A1A1) {
    Regs[D0] = uint32_t(n);
    Regs[A0] = 0xA0A0A0A0, Regs[A1] = a1, Regs[A2] = 0xA2A2A2A2, Regs[A3] = 0xA3A3A3A3;
    Run(zt3_sym::ModuleHeader15.addr + 12);
    return Regs[D0] == uint32_t(n) && Regs[A0] == 0xA0A0A0A0 && Regs[A1] == a1 && Regs[A2] == 0xA2A2A2A2 &&
           Regs[A3] == 0xA3A3A3A3;
  }
};

TEST_F(Messages, TheInspectionFindsUnlawfulCargoWhenTheDrawIsBelowTheWatch) {
  const uint32_t port = Port(40, 10);
  // The inspection has no sender to record, so the event must be raised on this object.
  SetL(eq::ReferenceObject, port);
  Row(7, 1, 0, 0);
  // Bit 7 marks an unlawful kind, here 17 alone. The other kinds hold 40 units each, which must
  // not count however many there are.
  for (int i = 0; i < 31; i++) SetB(eq::AreaItemFlags + i, i == 17 ? 0x83 : 0x05);
  for (int i = 0; i < 31; i++) SetW(eq::HeldItemCounts + 2 * i, i == 17 ? 0 : 40);
  struct {
    const char* what;
    int watch, unit;  // unit: the unlawful kind's count
    bool inspected;
  } cases[] = {
      {"watchLevel 0: never", 0, 1, false},
      {"watchLevel 8: every time", 8, 1, true},
      {"only lawful cargo", 8, 0, false},
      {"a negative watch", -3, 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetW(eq::watchLevel, c.watch);
    SetW(eq::HeldItemCounts + 2 * 17, c.unit);
    // Every draw is tried: at level 8 each of 0 to 7 is below it, at level 0 none is. -3 must be
    // compared as signed, since as an unsigned word it would be above every draw.
    for (int draw = 0; draw < 8; draw++) {
      SetW(eq::ShipCountersA, 0);
      SetL(eq::reportingObject, 0);
      SetRandom(DrawOf(draw));
      EXPECT_TRUE(Message(5)) << draw;
      EXPECT_EQ(W(eq::ShipCountersA), c.inspected ? 1u : 0u) << draw;
      EXPECT_EQ(L(eq::reportingObject), c.inspected ? port : 0u) << draw;
    }
  }
  // A level between: the draws below it inspect.
  SetW(eq::watchLevel, 3);
  for (int draw = 0; draw < 8; draw++) {
    SetW(eq::ShipCountersA, 0);
    SetRandom(DrawOf(draw));
    Message(5);
    EXPECT_EQ(W(eq::ShipCountersA), draw < 3 ? 1u : 0u) << draw;
  }
  // Counts that would sum to 0 as words are still cargo.
  SetW(eq::watchLevel, 8);
  for (int i = 0; i < 31; i++) SetB(eq::AreaItemFlags + i, i < 2 ? 0x80 : 0);
  // 0x8000 + 0x8000 is 0x10000, whose low word is 0.
  SetW(eq::HeldItemCounts, 0x8000), SetW(eq::HeldItemCounts + 2, 0x8000);
  SetW(eq::ShipCountersA, 0);
  Message(5);
  EXPECT_EQ(W(eq::ShipCountersA), 1u);
}

TEST_F(Messages, DumpedCargoTheJumpAndOtherMessages) {
  Row(8, 1, 3, 0);
  const uint32_t sender = Object(70, 0x4D);
  // Message 17 raises event 8 on the object in the sender's a1. Its 3 points add 30.
  EXPECT_TRUE(Message(17, sender));
  EXPECT_EQ(L(eq::reportingObject), sender) << "event 8 with the sender's a1";
  EXPECT_EQ(W(eq::regionOffenceBits), 1u << 8);
  EXPECT_EQ(L(eq::PenaltyTotal), 30u);
  // Message 1 mid-count: both bytes cleared, the reserve where it stands.
  const uint32_t port = Port(40, 10);
  SetL(eq::reportingObject, port);
  MemWriteWord(port + shieldLevel, 0);
  SetB(kSubs, 3), SetB(kHook, 1);
  // 1,200 ticks bring the reserve to 300, where message 1 must leave it while it clears the hook.
  Frame(4 * 300);
  EXPECT_TRUE(Message(1));
  EXPECT_EQ(B(kSubs), 2u);
  EXPECT_EQ(B(kHook), 0u);
  EXPECT_EQ(RecW(port, shieldLevel), 300u);
  for (int n : {2, 15, 0, 4, 16, 255}) {
    // Armed and counting, so a message wrongly handled like message 1 would change the state.
    SetB(kSubs, 3), SetB(kHook, 1);
    const auto before = State();
    EXPECT_TRUE(Message(n)) << n;
    EXPECT_EQ(State(), before) << n;
  }
}

TEST_F(Offences, TheHeaderSubscribesToMessagesWithTheResponseOff) {
  // The second byte is the subscription value at rest, 2; the others are 0.
  EXPECT_EQ(uint32_t(MemReadLong(zt3_sym::ModuleHeader15.addr)), 0x00020000u);
}

// ---- The authored table and texts -------------------------------------------------------

TEST_F(Offences, EveryAuthoredRowRecordsAPortWhenItAnswersOrTells) {
  const uint32_t t = zt3_sym::OffenceEventTable.addr;
  for (uint32_t e = 0; e < 11; e++) {
    const uint32_t flags = AbsW(t + 8 * e + 4);
    EXPECT_EQ(flags & ~7u, 0u) << e;
    // The events whose callers are taken to hand over a port. A row that responds or tells without
    // needing a witness records the object it was given, and a running response needs that to be a
    // port, so such a row is allowed for these events alone.
    const bool handsThePort = e <= 2 || e == 6 || e == 7;
    if ((flags & 3) && !(flags & 4)) {
      EXPECT_TRUE(handsThePort) << e;
    }
    if (flags & 2) {
      EXPECT_NE(AbsW(t + 8 * e + 2), 0u) << e << ": told of a fine of nothing";
    }
  }
}

class OffenceTexts : public Offences {
 protected:
  // Expands one text at the given width, with d1 to d3 as its arguments, and splits it at
  // character 13. Other control codes and bytes from 127 up are dropped, so the lines hold plain
  // printable text; an empty text still gives one empty line.
  std::vector<std::string> Lines(uint32_t id, int width, uint32_t d1, uint32_t d2, uint32_t d3) {
    constexpr uint32_t kBuffer = 0x4308;
    Regs[D0] = id, Regs[D1] = d1, Regs[D2] = d2, Regs[D3] = d3, Regs[D7] = uint32_t(width);
    Regs[A0] = kBuffer;
    CallEntry(32);
    std::vector<std::string> lines(1);
    for (uint8_t ch : kt::ReadText(kBuffer)) {
      if (ch == 13) lines.emplace_back();
      else if (ch >= 32 && ch < 127) lines.back() += char(ch);
    }
    return lines;
  }
};

TEST_F(OffenceTexts, EventTextsFitTheirColumnAndTheMessageItsTwoLines) {
  for (uint32_t e = 0; e < 11; e++) {
    const auto lines = Lines(0x9E02 + e, 100, 0, 0, 0);
    ASSERT_EQ(lines.size(), 1u) << e;
    EXPECT_GE(lines[0].size(), 6u) << e;
  }
  const uint32_t t = zt3_sym::OffenceEventTable.addr;
  for (uint32_t lead : {0x9E00u, 0x9E01u})
    for (uint32_t e = 0; e < 11; e++) {
      // The message takes the count in d1, the event's own text id in d2 and the points in d3, the
      // same arguments the window receives.
      const auto lines = Lines(lead, 122, AbsW(t + 8 * e), 0x9E02 + e, AbsW(t + 8 * e + 2));
      EXPECT_LE(lines.size(), 2u) << std::hex << lead << " event " << std::dec << e << ": " << lines[0];
      std::string all;
      // A wrap can fall inside the event's name, so the lines are joined with spaces before the
      // search for it.
      for (const auto& l : lines) all += l + " ";
      EXPECT_NE(all.find(Lines(0x9E02 + e, 320, 0, 0, 0)[0]), std::string::npos) << all;
      // The text shows the fine itself, ten times the points, as it was added to the total.
      EXPECT_NE(all.find(std::to_string(AbsW(t + 8 * e + 2) * 10)), std::string::npos) << all << ": the fine";
      // The window's frame puts the message's own id in d1: the lead must not show d1.
      EXPECT_EQ(Lines(lead, 122, 0x99F0, 0x9E02 + e, 5), Lines(lead, 122, 12345, 0x9E02 + e, 5)) << std::hex << lead;
    }
}

// ---- The saved game's check -------------------------------------------------------------

constexpr uint32_t kSavedGlobals = scratch::kBlock;  // clear of the image
static_assert(14446 <= scratch::kBlockBytes);

struct Hostile {
  const char* what;
  // Gets the address of the copied globals and changes the few fields its case is about.
  std::function<void(uint32_t globals)> spoil;
  int field;  // the offset refused, 0 taken
};

TEST_F(Offences, ASavedGameWithABadResponseIsRefused) {
  const uint32_t port = Port(40, 10);
  const uint32_t body = Object(41, 0x4D);
  MemWriteByte(body + controllerModule, 1);
  Object(42, 0x21);  // transient
  const auto subs = [](uint32_t g, int v) { MemWriteByte(g + kSubs, v); };
  const auto hook = [](uint32_t g, int v) { MemWriteByte(g + kHook, v); };
  const auto object = [](uint32_t g, uint32_t v) { MemWriteLong(g + eq::reportingObject, v); };
  // A response that is armed or counting needs a port as its object; one at rest also accepts a
  // plain body or 0. A nonzero object must be the start of a used record that is not transient, so
  // port + 2 is refused even though it lies inside one. The hook may be 0, 1 or 255.
  const Hostile cases[] = {
      {"running on a port", [&](uint32_t g) { subs(g, 3), hook(g, 1), object(g, port); }, 0},
      {"idle, on a body", [&](uint32_t g) { object(g, body); }, 0},
      {"idle, nothing", [&](uint32_t g) { object(g, 0); }, 0},
      {"counting down on a port", [&](uint32_t g) { hook(g, 255), object(g, port); }, 0},
      {"running on a body", [&](uint32_t g) { subs(g, 3), object(g, body); }, eq::reportingObject},
      {"counting on a body", [&](uint32_t g) { hook(g, 1), object(g, body); }, eq::reportingObject},
      {"running on nothing", [&](uint32_t g) { subs(g, 3), object(g, 0); }, eq::reportingObject},
      {"counting on nothing", [&](uint32_t g) { hook(g, 255), object(g, 0); }, eq::reportingObject},
      {"a free slot's record", [&](uint32_t g) { object(g, Rec(43)); }, eq::reportingObject},
      {"a transient record", [&](uint32_t g) { object(g, Rec(42)); }, eq::reportingObject},
      {"inside a record", [&](uint32_t g) { object(g, port + 2); }, eq::reportingObject},
      {"low memory", [&](uint32_t g) { object(g, 0x148); }, eq::reportingObject},
      {"hook 2", [&](uint32_t g) { hook(g, 2), object(g, port); }, int(kHook)},
      {"hook 254", [&](uint32_t g) { hook(g, 254), object(g, port); }, int(kHook)},
      {"subscriptions without messages", [&](uint32_t g) { subs(g, 1); }, int(kSubs)},
      {"subscriptions with the new day", [&](uint32_t g) { subs(g, 0x0A); }, int(kSubs)},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    for (uint32_t i = 0; i < 14446; i++) MemWriteByte(kSavedGlobals + i, MemReadByte(eq::GVB + i));
    // Every case starts from a fresh copy with a valid response at rest on the port, so a refusal
    // comes from what spoil changed.
    subs(kSavedGlobals, 2), hook(kSavedGlobals, 0), object(kSavedGlobals, port);
    c.spoil(kSavedGlobals);
    // Takes in the live globals and objects, not the copy: the check must not touch the running
    // game while it reads a saved one.
    const auto before = State();
    Regs[A0] = kSavedGlobals, Regs[A1] = kObjectArea, Regs[A2] = 0xA2A2A2A2, Regs[D2] = 0xD2D2D2D2;
    Run(zt3_sym::CheckOffenceSaveState);
    EXPECT_EQ(State(), before) << "nothing changed";
    EXPECT_EQ(Regs[A0], kSavedGlobals);
    EXPECT_EQ(Regs[A1], kObjectArea);
    EXPECT_EQ(Regs[A2], 0xA2A2A2A2u);
    EXPECT_EQ(Regs[D2], 0xD2D2D2D2u);
    // d0 holds the offset of the field refused, or 0 when the save is taken, and the flags agree
    // with it.
    EXPECT_EQ(Regs[D0], uint32_t(c.field));
    EXPECT_EQ(nZ != 0, c.field != 0);
  }
}

}  // namespace
}  // namespace offences
