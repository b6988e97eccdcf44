// The object hierarchy: world positions through the parent chain with the offset turned by
// the parent's orientation where asked, the per-frame caches, positions relative to another
// object by the three paths, a chain that loops, and composed orientations.
#include "objects_fixture.h"

namespace kt {
namespace {

using zt3_sym::ComputeObjectViewMatrix;
using zt3_sym::GetObjectWorldPosition;
using zt3_sym::GetRelativePosition;
using zt3_sym::GetRelativePositionOfA4;


class Hierarchy : public Maths {
 protected:
  void SetUp() override {
    Maths::SetUp();
    SetL(objectAreaBase, kObjectArea);
    SetB(frameCounter, 9);
  }
  // The object in `slot`: its offset from the parent, the parent, its frame byte, matrix.
  void Place(int slot, V64 offset, int parent = 0, int inFrame = 0, const std::array<int, 9>& m = kIdentity) {
    const uint32_t r = Rec(slot);
    Put64(r + relativePosition, offset);
    MemWriteByte(r + parentSlot, parent);
    MemWriteByte(r + inParentFrame, inFrame);
    MemWriteByte(r + ownSlot, slot);
    MemWriteByte(r + worldPositionStamp, 0);
    MemWriteByte(r + viewMatrixStamp, 0);
    PutMatrix(r + orientationMatrix, m);
  }
  V64 World(int slot) {
    Scribble({A0});
    Regs[8] = Rec(slot);
    CallKeeping(GetObjectWorldPosition.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A2}));
    return Regs64();
  }
  V64 Relative(int a, int b, bool viaA4 = false) {
    Scribble({A0, A3, A4});
    Regs[viaA4 ? 12 : 8] = Rec(a);
    Regs[11] = Rec(b);
    CallKeeping(viaA4 ? GetRelativePositionOfA4.addr : GetRelativePosition.addr,
                Mask({D0, D1, D2, D3, D4, D5, D6, D7}) | (viaA4 ? Mask({A0}) : 0));
    if (viaA4) EXPECT_EQ(Regs[8], Rec(a));
    return Regs64();
  }
};

TEST_F(Hierarchy, WorldPositionsThroughTheParentChain) {
  const int64_t big = int64_t(1) << 40;
  const std::array<int, 9> quarter = {0, 32767, 0, -32767, 0, 0, 0, 0, 32767};  // x to y, y to -x
  const std::array<int, 9> tilted = {23170, -23170, 0, 23170, 23170, 0, 0, 0, 32767};
  struct Case {
    V64 parent;
    std::array<int, 9> matrix;
    V64 offset;
    int inFrame;
    V64 want;  // 0 0 0 when the model gives it
    const char* what;
  } cases[] = {
      {{(int64_t(1) << 32) + 5, -1, 0}, kIdentity, {-6, 1, int64_t(1) << 31}, 0,
       {(int64_t(1) << 32) - 1, 0, int64_t(1) << 31}, "carries and borrows across the long boundary"},
      {{-7, 0, -(int64_t(1) << 33)}, quarter, {5, -8, 1}, 0, {-2, -8, -(int64_t(1) << 33) + 1}, "not in the frame"},
      {{0, 0, 0}, kIdentity, {1000, 0, 0}, 1, {999, 0, 0}, "the Q15 diagonal rounds down"},
      {{0, 0, 0}, kIdentity, {big, 0, 0}, 1, {big / 32768 * 32767, 0, 0}, "2^40 exactly, by the high-long path"},
      {{3, 4, 5}, kIdentity, {-1000, 0, 0}, 1, {3 - 1000, 4, 5}, "negative offsets floor"},
      {{100, 200, 300}, quarter, {1000, 2000, 3000}, 1, {}, "a quarter turn"},
      {{0, 0, 0}, tilted, {-big, 12345678901, 77}, 1, {}, "an eighth turn, large"},
      {{1, 2, 3}, tilted, {int64_t(1) << 61, -(int64_t(1) << 61), 5}, 1, {}, "near the limit"},
  };
  for (const Case& c : cases) {
    Place(1, c.parent, 0, 0, c.matrix);
    Place(2, c.offset, 1, c.inFrame);
    const V64 want = c.want == V64{0, 0, 0} ? Plus(c.parent, Turned(c.matrix, c.offset)) : c.want;
    EXPECT_EQ(World(2), want) << c.what;
    EXPECT_EQ(Regs[10], Rec(1)) << "a2 at the parent";
    EXPECT_EQ(Get64(Rec(2) + worldPositionCache), want) << c.what;
    EXPECT_EQ(MemReadByte(Rec(2) + worldPositionStamp), 9);
    EXPECT_EQ(Get64(Rec(1) + worldPositionCache), c.parent) << "the parent's cached too";
  }
  EXPECT_EQ(Turned(kIdentity, {big, 0, 0}).x, big / 32768 * 32767) << "the model on the worked example";
  // Three levels, each turned by the one above.
  Place(1, {1 << 20, 0, 0}, 0, 0, quarter);
  Place(2, {0, 5000, 0}, 1, 1, tilted);
  Place(3, {70000, -3, 12}, 2, 1);
  const V64 w2 = Plus({1 << 20, 0, 0}, Turned(quarter, {0, 5000, 0}));
  EXPECT_EQ(World(3), Plus(w2, Turned(tilted, {70000, -3, 12})));
}

TEST_F(Hierarchy, WorldPositionsAreCachedOnceAFrame) {
  Place(1, {10, 20, 30});
  Place(2, {1, 1, 1}, 1);
  EXPECT_EQ(World(1), (V64{10, 20, 30})) << "no parent: the offset itself";
  EXPECT_EQ(Get64(Rec(1) + worldPositionCache), (V64{10, 20, 30}));
  EXPECT_EQ(MemReadByte(Rec(1) + worldPositionStamp), 9);
  EXPECT_EQ(World(2), (V64{11, 21, 31}));
  Put64(Rec(2) + relativePosition, {5, 5, 5});
  Put64(Rec(1) + relativePosition, {100, 100, 100});
  EXPECT_EQ(World(2), (V64{11, 21, 31})) << "the same frame: the cache";
  EXPECT_EQ(World(1), (V64{100, 100, 100})) << "without a parent: afresh on every call";
  SetB(frameCounter, 10);
  EXPECT_EQ(World(2), (V64{105, 105, 105})) << "the next frame sees the change";
}

TEST_F(Hierarchy, AChainThatLoopsEndsAfter114Parents) {
  // Slots 1 and 2 each the other's parent: 114 parents followed, the 115th level taken as
  // having none, so the position sums the offsets of 58 visits of slot 1 and 57 of slot 2.
  Place(1, {3, -2, 1}, 2);
  Place(2, {10, 0, -100}, 1);
  EXPECT_EQ(World(1), (V64{58 * 3 + 57 * 10, 58 * -2, 58 * 1 + 57 * -100}));
  // Its own parent: 115 times its offset.
  Place(5, {7, int64_t(1) << 32, -1}, 5);
  EXPECT_EQ(World(5), (V64{115 * 7, 115 * (int64_t(1) << 32), -115}));
  // A real chain of 113 parents (every slot in use) is followed whole.
  for (int s = 1; s <= 114; s++) Place(s, {s, 0, 1}, s == 1 ? 0 : s - 1);
  EXPECT_EQ(World(114), (V64{114 * 115 / 2, 0, 114}));
}

TEST_F(Hierarchy, RelativePositionsTakeTheCheapestPath) {
  // Siblings with the same frame byte: the difference of their offsets, whatever the caches.
  Place(3, {0, 0, 0});
  Place(1, {(int64_t(1) << 32), 5, -(int64_t(1) << 40)}, 3, 1);
  Place(2, {1, 10, 7}, 3, 1);
  Put64(Rec(1) + worldPositionCache, {999, 999, 999});
  EXPECT_EQ(Relative(1, 2), (V64{(int64_t(1) << 32) - 1, -5, -(int64_t(1) << 40) - 7}));
  // Two objects without a parent.
  Place(4, {100, 200, 300});
  Place(5, {-100, 0, 1});
  EXPECT_EQ(Relative(4, 5), (V64{200, 200, 299}));
  EXPECT_EQ(Relative(4, 5, true), (V64{200, 200, 299})) << "the a4 entry";
  // B the child of A: B's offset negated, in B's offset's axes.
  Place(6, {123, 456, 789}, 3, 0, {0, 32767, 0, -32767, 0, 0, 0, 0, 32767});
  Place(7, {-(int64_t(1) << 35), 1, 0}, 6, 1);
  EXPECT_EQ(Relative(6, 7), (V64{int64_t(1) << 35, -1, 0}));
  // Siblings with different frame bytes: world positions, B's from its cache as it is.
  Place(8, {1000, 0, 0}, 3, 0);
  Place(9, {0, 0, 0}, 3, 1);
  Put64(Rec(9) + worldPositionCache, {10, 20, (int64_t(1) << 33)});
  EXPECT_EQ(Relative(8, 9), (V64{990, -20, -(int64_t(1) << 33)}));
  // Unrelated objects: the same.
  Place(10, {50, 50, 50}, 4);
  Put64(Rec(5) + worldPositionCache, {1, 2, 3});
  EXPECT_EQ(Relative(10, 5), (V64{149, 248, 347}));
}

TEST_F(Hierarchy, ComposedMatricesAreTheParentsTimesTheObjects) {
  const std::array<int, 9> m = {1000, -2000, 32767, -32768, 5, 7, 12345, -1, 0};
  Place(1, {0, 0, 0}, 0, 0, kIdentity);
  Place(2, {0, 0, 0}, 1, 1, m);
  Scribble({A0});
  Regs[8] = Rec(2);
  CallKeeping(ComputeObjectViewMatrix.addr, Mask({D0, D1, D2, D3, D4, D5, D6, A1, A2}));
  EXPECT_EQ(Regs[9], Rec(1)) << "a1 the parent";
  const auto got = GetMatrix(Rec(2) + viewMatrixCache);
  for (int i = 0; i < 9; i++) EXPECT_EQ(got[size_t(i)], Q15(m[size_t(i)], 32767)) << "element " << i;
  EXPECT_EQ(MemReadByte(Rec(2) + viewMatrixStamp), 9);
  // Current: nothing recomputed, only d6.b changed.
  PutMatrix(Rec(2), kIdentity);
  Scribble({A0});
  Regs[8] = Rec(2);
  const uint32_t d6 = Regs[6];
  CallKeeping(ComputeObjectViewMatrix.addr, Mask({D6}));
  EXPECT_EQ(Regs[6], (d6 & 0xFFFFFF00u) | 9u);
  EXPECT_EQ(GetMatrix(Rec(2) + viewMatrixCache), got);
  // A turned parent: row i of P times M.
  const std::array<int, 9> p = {23170, -23170, 0, 23170, 23170, 0, 0, 0, 32767};
  Place(1, {0, 0, 0}, 0, 0, p);
  Place(2, {0, 0, 0}, 1, 1, m);
  SetB(frameCounter, 11);
  Regs[8] = Rec(2);
  Harness_Call(ComputeObjectViewMatrix.addr);
  const auto composed = GetMatrix(Rec(2) + viewMatrixCache);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      const int64_t sum = int64_t(p[size_t(3 * i)]) * m[size_t(j)] + int64_t(p[size_t(3 * i + 1)]) * m[size_t(3 + j)] +
                          int64_t(p[size_t(3 * i + 2)]) * m[size_t(6 + j)];
      EXPECT_EQ(composed[size_t(3 * i + j)], int16_t(uint32_t(uint64_t(2 * sum)) >> 16)) << i << "," << j;
    }
}

}  // namespace
}  // namespace kt
