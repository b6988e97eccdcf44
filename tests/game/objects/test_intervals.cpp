// The interval list of the model ray test: the initial list, the cases of each operation,
// random sequences of the three operations against a model of their rules kept key by key,
// the guard of the full pool, and the turn of a sub-model's vectors into its parent's axes.
#include <map>
#include <random>

#include "ray_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

constexpr uint32_t kCtx = 0xA0000;
constexpr uint16_t kClosed = 0x101F;
constexpr int16_t kMark = 0x5A5A;  // what fresh pool memory holds in these tests

struct Vec {
  int16_t x, y, z;
};

class Intervals : public Maths {
 protected:
  void SetUp() override {
    Maths::SetUp();
    Fresh();
  }
  // A context whose initial list SetUpRayContext wrote, the rest of the pool marked.
  void Fresh(uint32_t ctx = kCtx) {
    for (uint32_t a = ctx; a < ctx + kContextSize; a += 2) MemWriteWord(a, kMark);
    const uint32_t header = 0x90000;
    for (uint32_t a = header; a < header + 30; a += 2) MemWriteWord(a, 0);
    Regs[A2] = header;
    Regs[A4] = ctx;
    Call(SetUpRayContext.addr);
  }
  // One operation; the registers it must keep are checked.
  void Op(const Sym& s, int d0, int d1, int a0, Vec v = {1, 2, 3}, uint32_t ctx = kCtx) {
    Scribble({});
    Regs[D0] = 0x77770000u | uint16_t(d0);
    Regs[D1] = 0x66660000u | uint16_t(d1);
    Regs[A0] = 0xFFFF0000u | uint16_t(a0);
    Regs[D3] = 0x33330000u | uint16_t(v.x);
    Regs[D4] = 0x44440000u | uint16_t(v.y);
    Regs[D5] = 0x55550000u | uint16_t(v.z);
    Regs[A4] = ctx;
    const uint32_t changed = &s == &InsertStopNode ? Mask({D2, D6}) : Mask({D2, D6, D7});
    CallKeeping(s.addr, changed);
  }
  static void ExpectNode(const Node& n, uint32_t at, int key, uint16_t flags, const char* what) {
    EXPECT_EQ(n.at, at) << what;
    EXPECT_EQ(n.key, key) << what;
    EXPECT_EQ(Flags(n), flags) << what;
  }
  static void ExpectVector(const Node& n, Vec v, const char* what) {
    EXPECT_EQ(n.v[0], v.x) << what;
    EXPECT_EQ(n.v[1], v.y) << what;
    EXPECT_EQ(n.v[2], v.z) << what;
  }
};

TEST_F(Intervals, TheInitialList) {
  const auto l = ReadList(kCtx);
  ASSERT_EQ(l.size(), 2u);
  ExpectNode(l[0], 0, 0, 0x021F, "head");
  EXPECT_EQ(l[0].next, 12);
  ExpectNode(l[1], 12, 0xFFFF, 0x151D, "end");
  EXPECT_EQ(FreeNode(kCtx), 24u);
  ExpectVector(l[0], {kMark, kMark, kMark}, "the head's vector is not set");
}

// The cases of the operations, each from a fresh list; a row's list is given as (pool
// offset, key, flags) from the head to the end node.
TEST_F(Intervals, TheCasesOfTheOperations) {
  struct Step {
    const Sym* op;
    int d0, d1, a0;
    Vec v;
  };
  struct Want {
    uint32_t at;
    int key;
    uint16_t flags;
    bool checkVector;
    Vec v;
  };
  const Vec v{100, -200, 300}, u{-7, 8, -9};
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<Want> list;
    uint32_t freeNode;
  } cases[] = {
      {"a hole in the open list", {{&InsertIntervalNode, 100, 200, 5, v}},
       {{0, 0, 0x021F, false, {}}, {36, 100, 0x0805, false, {}}, {24, 200, 0x021F, true, v}, {12, 0xFFFF, 0x151D, false, {}}},
       48},
      {"a region in the open list", {{&InsertStopNode, 100, 200, 5, v}},
       {{0, 0, 0x021F, false, {}}, {24, 100, 0x0D05, true, v}, {12, 0xFFFF, 0x151D, false, {}}},
       36},
      {"a solid in the open list", {{&RestrictToInterval, 100, 200, 5, v}},
       {{0, 0, 0x021F, false, {}}, {24, 100, 0x0705, true, v}, {36, 200, kClosed, false, {}}, {12, 0xFFFF, 0x151D, false, {}}},
       48},
      {"a solid from 0 claims the head", {{&RestrictToInterval, 0, 200, 5, v}},
       {{0, 0, 0x0705, true, v}, {24, 200, kClosed, false, {}}, {12, 0xFFFF, 0x151D, false, {}}},
       36},
      {"a hole across a solid's entry: the entry node moves back, the rest of the solid starts at 150",
       {{&RestrictToInterval, 100, 200, 5, v}, {&InsertIntervalNode, 50, 150, 6, u}},
       {{0, 0, 0x021F, false, {}}, {24, 50, 0x0806, true, v}, {48, 150, 0x0705, true, u}, {36, 200, kClosed, false, {}},
        {12, 0xFFFF, 0x151D, false, {}}},
       60},
      {"a hole inside a covered segment changes nothing",
       {{&InsertIntervalNode, 100, 200, 5, v}, {&InsertIntervalNode, 120, 180, 6, u}},
       {{0, 0, 0x021F, false, {}}, {36, 100, 0x0805, false, {}}, {24, 200, 0x021F, true, v}, {12, 0xFFFF, 0x151D, false, {}}},
       48},
      {"a hole inside a closed segment changes nothing",
       {{&RestrictToInterval, 100, 200, 5, v}, {&InsertIntervalNode, 220, 300, 6, u}},
       {{0, 0, 0x021F, false, {}}, {24, 100, 0x0705, true, v}, {36, 200, kClosed, false, {}}, {12, 0xFFFF, 0x151D, false, {}}},
       48},
      {"a hole from an open node's key claims that node",
       {{&InsertIntervalNode, 100, 200, 5, v}, {&InsertIntervalNode, 200, 250, 6, u}},
       {{0, 0, 0x021F, false, {}}, {36, 100, 0x0805, false, {}}, {24, 200, 0x0806, true, v}, {48, 250, 0x021F, true, u},
        {12, 0xFFFF, 0x151D, false, {}}},
       60},
      {"a hole from an open node's key into a covered segment leaves that node of length 0",
       {{&InsertIntervalNode, 100, 200, 5, v}, {&InsertIntervalNode, 0, 150, 6, u}},
       {{0, 0, 0x021F, false, {}}, {48, 0, 0x0806, false, {}}, {36, 100, 0x0805, false, {}}, {24, 200, 0x021F, true, v},
        {12, 0xFFFF, 0x151D, false, {}}},
       60},
      {"a hole that ends at a node's key gives that node the vector",
       {{&InsertIntervalNode, 100, 200, 5, v}, {&InsertIntervalNode, 20, 100, 6, u}},
       {{0, 0, 0x021F, false, {}}, {48, 20, 0x0806, false, {}}, {36, 100, 0x0805, true, u}, {24, 200, 0x021F, true, v},
        {12, 0xFFFF, 0x151D, false, {}}},
       60},
      {"a region that starts in a covered segment covers the next open one and ends the list",
       {{&InsertIntervalNode, 100, 200, 5, v}, {&InsertStopNode, 150, 300, 6, u}},
       {{0, 0, 0x021F, false, {}}, {36, 100, 0x0805, false, {}}, {24, 200, 0x0806, true, v}, {12, 0xFFFF, 0x151D, false, {}}},
       48},
      {"a solid whose exit lies before its entry (1, 0)", {{&RestrictToInterval, 1, 0, 5, v}},
       {{0, 0, 0x021F, false, {}}, {24, 1, 0x0705, true, v}, {36, 0, kClosed, false, {}}, {12, 0xFFFF, 0x151D, false, {}}},
       48},
      {"a region from 0 stops the ray at the head", {{&InsertStopNode, 0, 10, 5, v}},
       {{0, 0, 0x0D05, true, v}, {12, 0xFFFF, 0x151D, false, {}}},
       24},
      {"a solid across another's exit merges the open parts and closes what follows",
       {{&RestrictToInterval, 100, 200, 5, v}, {&RestrictToInterval, 150, 300, 6, u}},
       {{0, 0, kClosed, false, {}}, {24, 100, 0x0705, true, v}, {48, 150, 0x0706, true, u}, {36, 200, kClosed, false, {}},
        {12, 0xFFFF, 0x151D, false, {}}},
       60},
  };
  for (const Case& c : cases) {
    Fresh();
    for (const Step& s : c.steps) Op(*s.op, s.d0, s.d1, s.a0, s.v);
    const auto l = ReadList(kCtx);
    ASSERT_EQ(l.size(), c.list.size()) << c.what;
    for (size_t i = 0; i < l.size(); i++) {
      ExpectNode(l[i], c.list[i].at, c.list[i].key, c.list[i].flags, c.what);
      if (c.list[i].checkVector) ExpectVector(l[i], c.list[i].v, c.what);
    }
    EXPECT_EQ(FreeNode(kCtx), c.freeNode) << c.what;
    ExpectVector(l.back(), {kMark, kMark, kMark}, c.what);
  }
}

// ---- A model of the rules, key by key: each key k of 0 to kKeys - 1 has the state and tag
// of the segment it lies in and that segment's identity (so that the solid's rule, which
// closes the open segments that end at or before its entry, can be told); the last key
// stands for every key from kKeys - 1 to the end node.

constexpr int kKeys = 48;
constexpr int kEnd = kKeys - 1;

struct KeyModel {
  int state[kKeys], tag[kKeys], seg[kKeys];
  int next = 1;
  std::map<int, Vec> vec;  // the vectors the rules say the node at a key holds
  KeyModel() {
    for (int k = 0; k < kKeys; k++) state[k] = 2, tag[k] = 31, seg[k] = 0;
  }
  static bool Open(int s) { return s & 2; }
  bool Starts(int k) const { return k == 0 || seg[k] != seg[k - 1]; }
  // A new segment from key k on, as far as the segment k lay in reaches.
  void Renumber(int k) {
    const int old = seg[k], id = next++;
    for (int j = k; j < kKeys && seg[j] == old; j++) seg[j] = id;
  }
  // The keys the model cannot describe: an operation that would leave an open segment of
  // length 0 (a hole or solid from an open segment's first key past its end).
  bool LeavesEmptySegment(int d0, int d1) const {
    if (!Open(state[d0]) || !Starts(d0)) return false;
    int end = d0;
    while (end < kKeys && seg[end] == seg[d0]) end++;
    return d1 > end;
  }
  // Forgets the vectors of nodes in [lo, hi): those nodes may be gone, moved or new.
  void Forget(int lo, int hi) {
    for (auto it = vec.begin(); it != vec.end();) it = it->first >= lo && it->first < hi ? vec.erase(it) : std::next(it);
  }
  void Hole(int d0, int d1, int t, Vec v) {
    const bool openBefore = Open(state[d1 - 1]);
    if (Open(state[d1]) && seg[d1] == seg[d1 - 1]) Renumber(d1);
    const int id = next++;
    for (int k = d0; k < d1; k++)
      if (Open(state[k])) state[k] = 8, tag[k] = t, seg[k] = id;
    Forget(d0, d1);
    if (openBefore) vec[d1] = v;
  }
  void Stop(int d0, int d1, int t, Vec v) {
    if (Open(state[d0])) {
      const int id = next++;
      for (int k = d0; k < kKeys; k++) state[k] = 13, tag[k] = t, seg[k] = id;
      for (auto it = vec.begin(); it != vec.end();) it = it->first > d0 ? vec.erase(it) : std::next(it);
      vec[d0] = v;
      return;
    }
    for (int k = d0 + 1; k < d1; k++) {
      if (Starts(k) && Open(state[k])) {
        const int id = next++;
        for (int j = k; j < kKeys; j++) state[j] = 8, tag[j] = t, seg[j] = id;
        for (auto it = vec.begin(); it != vec.end();) it = it->first > k ? vec.erase(it) : std::next(it);
        return;
      }
    }
  }
  void Solid(int d0, int d1, int t, Vec v) {
    const bool inOpen = Open(state[d0]);
    for (int k = 0; k < d0; k++)
      if (Open(state[k]) && !(inOpen && seg[k] == seg[d0])) state[k] = 16, tag[k] = 31;
    int id = -1;  // each run of open keys in [d0, d1) becomes one segment
    for (int k = d0; k < d1; k++) {
      if (Open(state[k])) {
        if (id < 0) id = next++;
        state[k] = 7, tag[k] = t, seg[k] = id;
      } else {
        id = -1;
      }
    }
    for (int k = d1; k < kKeys; k++)
      if (Open(state[k])) state[k] = 16, tag[k] = 31;
    Forget(d0, d1);
    if (inOpen) vec[d0] = v;
  }
};

TEST_F(Intervals, RandomSequencesFollowTheRulesKeyByKey) {
  std::mt19937 gen(20);
  int operations = 0;
  for (int seq = 0; seq < 300; seq++) {
    Fresh();
    KeyModel m;
    for (int step = 0; step < 12; step++) {
      const int kind = int(gen() % 3);
      const int d0 = int(gen() % (kEnd - 1)), d1 = d0 + 1 + int(gen() % uint32_t(kEnd - d0));
      if (kind == 0 && m.LeavesEmptySegment(d0, d1)) continue;
      const int tag = int(gen() % 32);
      const Vec v{int16_t(gen()), int16_t(gen()), int16_t(gen())};
      const uint32_t before = FreeNode(kCtx);
      const Sym& op = kind == 0 ? InsertIntervalNode : kind == 1 ? InsertStopNode : RestrictToInterval;
      Op(op, d0, d1, tag | 0x4000, v);
      if (kind == 0) m.Hole(d0, d1, tag, v);
      if (kind == 1) m.Stop(d0, d1, tag, v);
      if (kind == 2) m.Solid(d0, d1, tag, v);
      operations++;
      const auto l = ReadList(kCtx);
      const std::string what = "sequence " + std::to_string(seq) + " step " + std::to_string(step);
      ASSERT_LE(FreeNode(kCtx) - before, 2 * kNodeSize) << what << ": at most two nodes";
      ASSERT_GE(l.size(), 2u);
      ASSERT_EQ(l.back().at, 12u) << what;
      ExpectNode(l.back(), 12, 0xFFFF, 0x151D, what.c_str());
      ExpectVector(l.back(), {kMark, kMark, kMark}, what.c_str());
      EXPECT_EQ(l[0].at, 0u) << what;
      for (size_t i = 1; i < l.size(); i++) ASSERT_LE(l[i - 1].key, l[i].key) << what << ": keys in order";
      // Each key's state and tag: those of the last node whose key is at most it.
      for (int k = 0; k < kKeys; k++) {
        size_t i = 0;
        while (i + 1 < l.size() && l[i + 1].key <= k) i++;
        ASSERT_EQ(l[i].state, m.state[k]) << what << " key " << k;
        ASSERT_EQ(l[i].tag, m.tag[k]) << what << " key " << k;
      }
      // Where a segment starts the list has a node; the vectors the rules write are there.
      for (const auto& [k, vec] : m.vec) {
        if (k >= kKeys) continue;
        const Node* n = nullptr;
        for (const Node& x : l)
          if (x.key == k && x.next != 0) n = &x;
        ASSERT_NE(n, nullptr) << what << " a node at " << k;
        ExpectVector(*n, vec, (what + " key " + std::to_string(k)).c_str());
      }
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(operations, 3000);
}

// The list in order with the pool offsets renumbered: head, then the middle nodes from 24 on
// in the order of the list, then the end node; as a second context at ctx.
void Compact(const std::vector<Node>& l, uint32_t ctx) {
  for (uint32_t a = ctx; a < ctx + kContextSize; a += 2) MemWriteWord(a, kMark);
  uint32_t at = 24;
  std::vector<uint32_t> place;
  for (size_t i = 0; i < l.size(); i++) place.push_back(i == 0 ? 0 : i + 1 == l.size() ? 12 : (at += 12) - 12);
  for (size_t i = 0; i < l.size(); i++) {
    const uint32_t a = ctx + rhcNodes + place[i];
    MemWriteWord(a, l[i].key);
    MemWriteWord(a + 2, i + 1 < l.size() ? int(place[i + 1]) : 0);
    MemWriteByte(a + 4, l[i].state);
    MemWriteByte(a + 5, l[i].tag);
    for (int j = 0; j < 3; j++) MemWriteWord(a + 6 + 2 * uint32_t(j), l[i].v[j]);
  }
  MemWriteWord(ctx + rhcFreeNode, int(at));
}

bool SameList(const std::vector<Node>& a, const std::vector<Node>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (a[i].key != b[i].key || Flags(a[i]) != Flags(b[i])) return false;
  return true;
}

// Operations on a pool with two nodes or fewer left: each one that fits comes out as on a
// list with room to spare (the same list compacted into a second context), each one that
// would pass the pool's end changes nothing, and nothing is written past the context.
TEST_F(Intervals, AFullPoolRefusesWhatWouldPassItsEnd) {
  constexpr uint32_t kSpare = 0xA2000, kGuard = kCtx + kContextSize;
  std::mt19937 gen(7);
  int refused = 0, fitted = 0;
  auto random = [&](uint32_t ctx, int& kindOut, int& d0, int& d1, int& tag) {
    kindOut = int(gen() % 3);
    d0 = int(gen() % 400), d1 = d0 + 1 + int(gen() % 100);
    tag = 0x4000 | int(gen() % 32);
    (void)ctx;
  };
  const Sym* ops[3] = {&InsertIntervalNode, &InsertStopNode, &RestrictToInterval};
  for (int round = 0; round < 400; round++) {
    Fresh();
    for (uint32_t a = kGuard; a < kGuard + 64; a++) MemWriteByte(a, 0xEE);
    int kind, d0, d1, tag;
    // A list of a few segments, then the pool used up but for 0, 1 or 2 nodes.
    for (int i = 0, n = int(gen() % 6); i < n; i++) {
      random(kCtx, kind, d0, d1, tag);
      Op(*ops[kind == 1 ? 0 : kind], d0, d1, tag);
    }
    MemWriteWord(kCtx + rhcFreeNode, int(kPoolSize - kNodeSize * (gen() % 3)));
    for (int step = 0; step < 6; step++) {
      random(kCtx, kind, d0, d1, tag);
      const auto before = ReadList(kCtx);
      const uint32_t free = FreeNode(kCtx);
      Compact(before, kSpare);
      const uint32_t spareFree = FreeNode(kSpare);
      Op(*ops[kind], d0, d1, tag, {1, 2, 3}, kSpare);
      const uint32_t needs = FreeNode(kSpare) - spareFree;
      const auto roomy = ReadList(kSpare);
      Op(*ops[kind], d0, d1, tag);
      const auto l = ReadList(kCtx);
      const std::string what = "round " + std::to_string(round) + " step " + std::to_string(step);
      if (free + needs <= kPoolSize) {
        ASSERT_TRUE(SameList(l, roomy)) << what;
        ASSERT_EQ(FreeNode(kCtx), free + needs) << what;
        fitted += needs > 0;
      } else {
        ASSERT_TRUE(SameList(l, before)) << what << ": refused, unchanged";
        ASSERT_EQ(FreeNode(kCtx), free) << what;
        refused++;
      }
      for (uint32_t a = kGuard; a < kGuard + 64; a++) ASSERT_EQ(MemReadByte(a) & 0xFF, 0xEE) << what;
    }
  }
  EXPECT_GT(refused, 100);
  EXPECT_GT(fitted, 100) << "operations that took the last nodes";
}

TEST_F(Intervals, PermuteVectorAxesUndoesThePlacement) {
  const uint32_t table = SubModelAxisTable.addr;
  // Code 0: untouched, d2.w = a2.w.
  Scribble({});
  Regs[A2] = 0x12340000;
  Regs[D3] = 0xAAAA1111;
  Regs[D4] = 0xBBBB2222;
  Regs[D5] = 0xCCCC3333;
  CallKeeping(PermuteVectorAxes.addr, Mask({D2, D7}));
  EXPECT_EQ(Regs[D3], 0xAAAA1111u);
  EXPECT_EQ(Regs[D5], 0xCCCC3333u);
  EXPECT_EQ(Wd(Regs[D2]), 0);
  // Every code: the inverse of the set-up (negate by bits 5, 4, 3, then component i to the
  // offset of word i), upper words 0, a2 its low word sign-extended.
  for (int code = 1; code < 256; code++) {
    if ((code & 7) > 5) continue;
    const int16_t v[3] = {1234, -2345, 32767};
    int16_t placed[3];
    int16_t p[3] = {v[0], v[1], v[2]};
    if (code & 0x20) p[0] = int16_t(-p[0]);
    if (code & 0x10) p[1] = int16_t(-p[1]);
    if (code & 0x08) p[2] = int16_t(-p[2]);
    for (int i = 0; i < 3; i++) placed[AbsW(table + 8 * uint32_t(code & 7) + 2 * uint32_t(i)) / 2] = p[i];
    Scribble({});
    Regs[A2] = 0x99990000u | uint32_t(code);
    Regs[D3] = 0xFFFF0000u | uint16_t(placed[0]);
    Regs[D4] = 0xFFFF0000u | uint16_t(placed[1]);
    Regs[D5] = 0xFFFF0000u | uint16_t(placed[2]);
    CallKeeping(PermuteVectorAxes.addr, Mask({D2, D3, D4, D5, D7, A2}));
    EXPECT_EQ(Regs[D3], uint32_t(uint16_t(v[0]))) << code;
    EXPECT_EQ(Regs[D4], uint32_t(uint16_t(v[1]))) << code;
    EXPECT_EQ(Regs[D5], uint32_t(uint16_t(v[2]))) << code;
    EXPECT_EQ(Regs[A2], uint32_t(int32_t(int16_t(code)))) << code;
  }
  // Code $38 with entry 0 the identity negates all three; -32768 stays.
  ASSERT_EQ(AbsW(table), 0u);
  ASSERT_EQ(AbsW(table + 2), 2u);
  ASSERT_EQ(AbsW(table + 4), 4u);
  Regs[A2] = 0x38;
  Regs[D3] = 5;
  Regs[D4] = 0x8000;
  Regs[D5] = uint16_t(-6);
  Call(PermuteVectorAxes.addr);
  EXPECT_EQ(Regs[D3], 0xFFFBu);
  EXPECT_EQ(Regs[D4], 0x8000u);
  EXPECT_EQ(Regs[D5], 6u);
}

TEST_F(Intervals, EveryAxisEntryAPlacementCodeCanNameIsAnOrderOfTheAxes) {
  for (uint32_t e = 0; e < 8; e++) {
    int seen = 0;
    for (uint32_t i = 0; i < 3; i++) {
      const uint32_t o = AbsW(SubModelAxisTable.addr + 8 * e + 2 * i);
      ASSERT_TRUE(o == 0 || o == 2 || o == 4) << e;
      seen |= 1 << (o / 2);
    }
    EXPECT_EQ(seen, 7) << "entry " << e;
  }
}

}  // namespace
}  // namespace kt
