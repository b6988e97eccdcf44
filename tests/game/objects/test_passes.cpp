// The per-frame and per-second object passes and the two iterators: which objects each one
// visits and how often, the registers their callees get, what a controller that removes and
// makes objects during a pass sees, and ClearObjectMarks.
#include <map>

#include "objects_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

class Passes : public ObjectTable {
 protected:
  // Every module a probe whose slot k lands on the recorder.
  void Probes(int k) {
    for (int n = 0; n < 18; n++) SetModule(n, ProbeHeader(k), 0);
  }
  void Object(int slot, int status, int module, int period = 0, int countdown = 0) {
    Live(slot, status);
    MemWriteByte(Rec(slot) + controllerModule, module);
    MemWriteByte(Rec(slot) + updatePeriod, period);
    MemWriteByte(Rec(slot) + updateCountdown, countdown);
  }
  // The slots of the records the calls heard were made for, in order.
  static std::vector<int> Visited() {
    std::vector<int> v;
    for (const Heard& h : heard) v.push_back(int((h.a[0] - kObjectArea - kFirstRecord) / kRecordSize));
    return v;
  }
  void Update(uint32_t d2 = 0x11112222, uint32_t d3 = 0x33334444) {
    Scribble({A4, D2, D3});
    Regs[12] = kObjectArea;
    Regs[2] = d2, Regs[3] = d3;
    CallKeeping(UpdateAllObjects.addr, Mask({D0, D1, D2, D3, A0, A1}));
  }
  void Iterate(const Sym& entry, uint32_t base = kObjectArea) {
    Scribble({A3, A4});
    Regs[11] = kProbeTarget;
    Regs[12] = base;
    CallKeeping(entry.addr, Mask({D0, D1, D2, A0}));
  }
};

TEST_F(Passes, EachFrameEveryUpdatedObjectGoesToItsControllersSlotFive) {
  Probes(5);
  Object(100, 0x4F, 11);           // period 0: every frame
  Object(60, 0x01, 3, 2);          // every third frame, from the first
  Object(40, 0x4E, 11);            // no bit 0: never
  Object(30, 0x29, 0);             // transient, module 0: still updated
  SetL(objectAreaBase, 0);
  std::map<int, std::vector<int>> frames;
  for (int frame = 1; frame <= 9; frame++) {
    heard.clear();
    Update();
    for (int slot : Visited()) frames[slot].push_back(frame);
    if (frame == 1) {
      ASSERT_EQ(heard.size(), 3u);
      EXPECT_EQ(Visited(), (std::vector<int>{100, 60, 30})) << "from slot 114 down";
      for (const Heard& h : heard) {
        const int module = int(RecB(h.a[0], controllerModule));
        EXPECT_EQ(h.slot, 5);
        EXPECT_EQ(h.d[0] & 0xFFFF, uint32_t(8 * module));
        EXPECT_EQ(h.a[1], ProbeHeader(5)) << "a1 = the header";
        EXPECT_EQ(h.d[2], 0x11112222u);
        EXPECT_EQ(h.d[3], 0x33334444u);
        EXPECT_EQ(h.a[4], kObjectArea);
        EXPECT_EQ(h.a[6], G);
      }
    }
  }
  EXPECT_EQ(L(objectAreaBase), kObjectArea);
  EXPECT_EQ(frames[100], (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(frames[60], (std::vector<int>{1, 4, 7}));
  EXPECT_EQ(frames[40], (std::vector<int>{}));
  EXPECT_EQ(frames[30].size(), 9u);
  // The clock goes to each call as it came, whatever a controller did with the registers.
  heard.clear();
  onHeard = [](const Heard&) { Regs[2] = Regs[3] = 0xDEADBEEF; };
  Update(0x1234, 0x5678);
  ASSERT_GE(heard.size(), 2u);
  for (const Heard& h : heard) {
    EXPECT_EQ(h.d[2], 0x1234u);
    EXPECT_EQ(h.d[3], 0x5678u);
  }
}

TEST_F(Passes, EachSecondEveryTickedObjectGoesToItsControllersSlotSix) {
  Probes(6);
  Object(90, 0x4F, 3);
  Object(70, 0x02, 0);   // module 0: not ticked
  Object(50, 0x2A, 11);  // transient: ticked
  Object(20, 0x1D, 1);   // a body: updated, not ticked
  SetB(npcModuleFlags, 0xFF);
  onHeard = [](const Heard&) { Regs[1] = 0; };  // a controller that spoils d1
  Scribble({A4, D1});
  Regs[12] = kObjectArea;
  Regs[1] = 3600;
  CallKeeping(TickAllObjects.addr, Mask({D0, D1, A0, A1}));
  EXPECT_EQ(Visited(), (std::vector<int>{90, 50}));
  for (const Heard& h : heard) {
    EXPECT_EQ(h.slot, 6);
    EXPECT_EQ(h.d[1], 3600u) << "the seconds, reloaded for each";
    EXPECT_EQ(h.d[0] & 0xFFFF, 8 * RecB(h.a[0], controllerModule));
    EXPECT_EQ(h.a[1], ProbeHeader(6));
  }
  EXPECT_EQ(B(npcModuleFlags), 0xFDu) << "the time-step refusal ends";
  EXPECT_EQ(L(objectAreaBase), kObjectArea);
}

TEST_F(Passes, AControllerThatRemovesAndMakesObjectsMidPass) {
  Probes(5);
  for (int s : {110, 70, 50, 30, 10}) Object(s, 0x01, 11);
  // When slot 70 is updated its controller removes 50 and 110 and makes objects at 90 (above
  // the counter) and 40 (below it).
  onHeard = [](const Heard& h) {
    if (h.a[0] != Rec(70)) return;
    MemWriteByte(kObjectArea + 50, 0);
    MemWriteByte(kObjectArea + 110, 0);
    for (int s : {90, 40}) {
      MemWriteByte(kObjectArea + uint32_t(s), 0x01);
      MemWriteByte(Rec(s) + controllerModule, 11);
    }
  };
  Update();
  EXPECT_EQ(Visited(), (std::vector<int>{110, 70, 40, 30, 10}));
  heard.clear();
  onHeard = nullptr;
  Update();
  EXPECT_EQ(Visited(), (std::vector<int>{90, 70, 40, 30, 10})) << "the next pass sees what was made above";
}

TEST_F(Passes, ForEachObjectVisitsEveryLiveObjectThatIsNotTransient) {
  Live(114, 0x4F);
  Live(80, 0x20);  // bit 5 alone
  Live(60, 0x29);
  Live(33, 0x80);
  Live(2, 0x01);
  Iterate(ForEachObject);
  EXPECT_EQ(Visited(), (std::vector<int>{114, 33, 2}));
  for (const Heard& h : heard) {
    const int slot = int((h.a[0] - kObjectArea - kFirstRecord) / kRecordSize);
    EXPECT_EQ(h.d[0] & 0xFFFF, uint32_t(2 * slot)) << "twice the slot";
    EXPECT_EQ(h.d[1] & 0xFF, uint32_t(Status(slot)));
  }
}

TEST_F(Passes, ForEachObjectOnScreenVisitsWhatLiesOnTheScreen) {
  struct Case {
    int x, y;
    bool visited;
  } cases[] = {{312, 162, true}, {313, 162, false}, {312, 163, false}, {0, 3, false}, {-3, 4, true},
               {-4, 100, false}, {160, 84, true},   {-32768, -32768, false}};
  for (const Case& c : cases) {
    SetUp();
    Live(50, 0x4F);
    MemWriteWord(Rec(50) + screenPosition, c.x);
    MemWriteWord(Rec(50) + screenPosition + 2, c.y);
    Live(40, 0x2F);  // transient: never
    MemWriteLong(Rec(40) + screenPosition, 0x00500050);
    Live(30, 0x47);  // not drawn: never
    MemWriteLong(Rec(30) + screenPosition, 0x00500050);
    Iterate(ForEachObjectOnScreen);
    ASSERT_EQ(heard.size(), c.visited ? 1u : 0u) << c.x << ", " << c.y;
    if (!c.visited) continue;
    EXPECT_EQ(heard[0].a[0], Rec(50));
    EXPECT_EQ(heard[0].d[0] & 0xFFFF, 100u);
    EXPECT_EQ(int16_t(heard[0].d[1]), c.x + 3);
    EXPECT_EQ(int16_t(heard[0].d[2]), c.y - 4);
  }
}

TEST_F(Passes, ClearObjectMarksMakesEveryObjectDue) {
  Object(90, 0x4F, 11, 5, 4);
  Object(60, 0x29, 11, 5, 4);  // transient: not visited, keeps its countdown
  Object(10, 0x01, 11, 5, 1);
  SetW(lightCountdown, 7);
  Scribble({A4});
  Regs[12] = kObjectArea;
  CallKeeping(Entry(105), Mask({D0, D1, A0, A3}));
  EXPECT_EQ(W(lightCountdown), 0u);
  EXPECT_EQ(RecB(Rec(90), updateCountdown), 0u);
  EXPECT_EQ(RecB(Rec(10), updateCountdown), 0u);
  EXPECT_EQ(RecB(Rec(60), updateCountdown), 4u);
  EXPECT_EQ(Regs[11], ClearUpdateCountdown.addr);
}

}  // namespace
}  // namespace kt
