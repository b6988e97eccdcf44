// The draw tree: insertion by unsigned key, the walk's order (largest key first, equal keys in
// the order they came, key 0 never), nested trees drawn in their place, the buffer's place,
// the frame's reset, and the deepest tree the buffer can hold drawn whole.
#include <algorithm>
#include <array>

#include "draw3d_fixture.h"

namespace kt {
namespace {

using zt3_sym::drawNodeAllocPtr;
using zt3_sym::drawTreeBase;
using zt3_sym::drawTreeRoot;
using zt3_sym::savedDrawTreeRoots;

TEST_F(Tree, InsertDrawNodeLinksTheNodeAndLeavesItsKindWordToTheCaller) {
  const uint32_t base = Ptr(drawTreeBase);
  const uint32_t first = Ptr(drawNodeAllocPtr);
  EXPECT_EQ(first, base + 14);
  MemWriteLong(first + 4, 0x11111111);  // stale links are cleared
  MemWriteLong(first + 8, 0x22222222);
  Regs[9] = first;
  Regs[4] = 500;
  Regs[5] = 0x5555;
  Call(zt3_sym::InsertDrawNode.addr);
  EXPECT_EQ(Regs[9], first + 12) << "a1 at the kind word";
  EXPECT_EQ(Regs[8], base) << "a0 the node it hangs from";
  EXPECT_EQ(Regs[4], 0u);
  EXPECT_EQ(Regs[5], 0u);
  EXPECT_EQ(GetZFlag(), 1);
  EXPECT_EQ(N, 0u);
  EXPECT_EQ(AbsL(first), 500u);
  EXPECT_EQ(AbsL(first + 4), 0u);
  EXPECT_EQ(AbsL(first + 8), 0u);
  EXPECT_EQ(AbsL(base + 8), first) << "a key above the sentinel's 0 goes right";
  EXPECT_EQ(Ptr(drawNodeAllocPtr), first) << "the caller moves the pointer";
  // Smaller or equal keys go left, larger right, at every level.
  const uint32_t second = first + 14;
  for (auto [at, key, parent, link] : {std::array<uint32_t, 4>{second, 500, first, 4},
                                       {second + 14, 700, first, 8},
                                       {second + 28, 600, second + 14, 4},
                                       {second + 42, 0x80000000u, second + 14, 8}}) {
    Regs[9] = at;
    Regs[4] = key;
    Call(zt3_sym::InsertDrawNode.addr);
    EXPECT_EQ(Regs[8], parent) << "key " << key;
    EXPECT_EQ(AbsL(parent + link), at) << "key " << key;
  }
}

TEST_F(Tree, KeysAreDrawnLargestFirstWhateverOrderTheyCame) {
  const std::array<uint32_t, 4> keys = {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 1u};
  std::array<int, 4> order = {0, 1, 2, 3};
  int orders = 0;
  do {
    ResetTree();
    for (int i : order) Node(keys[size_t(i)], Dot(10 + i));
    EXPECT_EQ(Xs(Render()), (std::vector<int>{10, 11, 12, 13})) << "order " << order[0] << order[1] << order[2] << order[3];
    orders++;
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(orders, 24);
}

TEST_F(Tree, EqualKeysAreDrawnInTheOrderTheyCameAndKeyZeroNever) {
  Node(77, Dot(10));
  Node(0, Dot(99));
  Node(77, Dot(11));
  Node(78, Dot(5));
  Node(77, Dot(12));
  Node(0, Dot(98));
  Node(76, Dot(20));
  EXPECT_EQ(Xs(Render()), (std::vector<int>{5, 10, 11, 12, 20}));
}

TEST_F(Tree, ASubTreeIsDrawnWholeInItsPlace) {
  Node(40, Dot(11));
  Node(10, Dot(12));  // inserted before the sub-tree with its key
  OpenSubTree(10);
  Node(5, Dot(23));
  Node(9, Dot(21));
  Node(7, Dot(22));
  Node(0xFFFFFFFF, Dot(20));  // farthest in the nested tree, not in the frame
  CloseSubTree();
  Node(10, Dot(13));  // after it with the same key
  Node(3, Dot(14));
  Node(60, Dot(16));
  EXPECT_EQ(Xs(Render()), (std::vector<int>{16, 11, 12, 20, 21, 22, 23, 13, 14}));
}

TEST_F(Tree, SubTreesNest) {
  Node(50, Dot(11));
  OpenSubTree(20);
  Node(8, Dot(12));
  const uint32_t outer = outerRoot;
  OpenSubTree(4);
  Node(1, Dot(14));
  Node(2, Dot(13));
  CloseSubTree();
  Node(3, Dot(15));
  outerRoot = outer;
  CloseSubTree();
  Node(10, Dot(16));
  EXPECT_EQ(Xs(Render()), (std::vector<int>{11, 12, 13, 14, 15, 16}));
}

TEST_F(Tree, TheWalkKeepsA5AndA6WhateverTheHandlersDo) {
  auto walk = [] {
    Regs[13] = 0xA5A5A5A5;
    Regs[14] = 0xA6A6A6A6;
    Harness_Call(zt3_sym::RenderDrawTree.addr);
    EXPECT_EQ(Regs[13], 0xA5A5A5A5u);
    EXPECT_EQ(Regs[14], 0xA6A6A6A6u);
    EXPECT_EQ(Regs[15], 0xF0000u);
  };
  walk();  // the sentinel only
  EXPECT_TRUE(spans.empty());
  Node(3, Dot(11));
  OpenSubTree(2);
  Node(1, Dot(12));
  CloseSubTree();
  Node(1, {Kind(zt3_sym::TextNodeHandler), 1, 30, 40, 0, 0, 0});  // sets a5 and a6 itself
  walk();
  EXPECT_EQ(spans.size(), 2u);
  EXPECT_EQ(strings.size(), 1u);
}

TEST_F(Tree, RisingKeysFormAChainThatIsDrawnFromTheLastAndLeftAsItWas) {
  for (int i = 0; i < 60; i++) Node(uint32_t(100 + i), Dot(10 + i));
  // A chain of right links.
  uint32_t n = Ptr(drawTreeBase), depth = 0;
  while (AbsL(n + 8)) n = AbsL(n + 8), depth++;
  EXPECT_EQ(depth, 60u);
  const uint32_t from = Ptr(drawTreeBase), to = Ptr(drawNodeAllocPtr);
  std::vector<uint8_t> before;
  for (uint32_t a = from; a < to; a++) before.push_back(uint8_t(MemReadByte(a)));
  std::vector<int> want;
  for (int i = 59; i >= 0; i--) want.push_back(10 + i);
  EXPECT_EQ(Xs(Render()), want);
  std::vector<uint8_t> after;
  for (uint32_t a = from; a < to; a++) after.push_back(uint8_t(MemReadByte(a)));
  EXPECT_TRUE(before == after) << "every link is as it was";
  EXPECT_EQ(Xs(Render()), want) << "and the tree draws again the same";
}

TEST_F(Tree, ARandomTreeIsDrawnInDescendingKeyOrderAndLeftAsItWas) {
  std::mt19937 rng(7);
  std::vector<std::pair<uint32_t, int>> nodes;
  for (int i = 0; i < 300; i++) {
    const uint32_t key = (rng() % 40) + 1;  // many equal keys
    nodes.push_back({key, 2 + i % 300});
    Node(key, Dot(nodes.back().second, 20 + i / 300));
  }
  std::vector<std::pair<uint32_t, int>> want = nodes;
  std::stable_sort(want.begin(), want.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::vector<int> xs;
  for (auto& [k, x] : want) xs.push_back(x);
  EXPECT_EQ(Xs(Render()), xs);
  EXPECT_EQ(Xs(Render()), xs);
}

TEST_F(Tree, SetDrawNodeBufferPlacesTheBufferBelowTheStack) {
  SetDrawNodeBufferAt(0xF0000);  // a7 = 0xEFFFC at the call, the return address below 0xF0000
  EXPECT_EQ(Regs[8], 0xE0062u);
  EXPECT_EQ(Ptr(drawNodeAllocPtr), 0xE0062u);
  EXPECT_EQ(Ptr(drawTreeBase), 0xE0062u);
  EXPECT_EQ(Ptr(drawTreeRoot), 0xE0062u);
  SetDrawNodeBufferAt(0xC0000);
  EXPECT_EQ(Ptr(drawTreeBase), 0xC0000u - 4 - 65434);
}

TEST_F(Tree, TheImageStartsWithTheBufferWhereTheKernelPutsIt) {
  Harness_Reset();
  ASSERT_TRUE(Harness_Load(ZT3_IMAGE));
  for (const auto& s : {drawNodeAllocPtr, drawTreeBase, drawTreeRoot}) EXPECT_EQ(Ptr(s), 0xE0062u) << s.name;
  for (uint32_t i = 0; i < 3; i++) EXPECT_EQ(AbsL(savedDrawTreeRoots.addr + 4 * i), 0xE0062u);
}

TEST_F(Tree, ResetDrawTreeEmptiesTheTreeAndResetsTheFramesColours) {
  Node(5, Dot(1));
  SetPtr(drawTreeRoot, 0x12345678);
  for (uint32_t i = 0; i < 3; i++) MemWriteLong(savedDrawTreeRoots.addr + 4 * i, 0xDEAD0000 + int(i));
  MemWriteByte(zt3_sym::drawBufferFullFlag.addr, 0xFF);
  MemWriteWord(zt3_sym::openListCode.addr, 7);
  MemWriteWord(zt3_sym::listEntryLength.addr, 9);
  MemWriteLong(zt3_sym::commandListPtr.addr, 0x4444);
  MemWriteWord(0x40, 40);
  MemWriteLong(0x42, -1);
  MemWriteByte(zt3_sym::ColourSlotTable.addr + 0xAAA, 0);
  MemWriteWord(0x140, 0);
  SetW(colour14Value, 0x0765);
  for (int i = 0; i < 8; i++) Regs[i] = 0x1000u + uint32_t(i);
  for (int i = 9; i < 15; i++) Regs[i] = 0x2000u + uint32_t(i);
  Harness_Call(zt3_sym::ResetDrawTree.addr);
  const uint32_t base = Ptr(drawTreeBase);
  EXPECT_EQ(Regs[8], base + 14);
  EXPECT_EQ(Regs[0], 0u);
  EXPECT_EQ(Regs[1], 0u);
  EXPECT_EQ(Regs[2], 0u);
  for (int i = 3; i < 8; i++) EXPECT_EQ(Regs[i], 0x1000u + uint32_t(i));
  for (int i = 9; i < 15; i++) EXPECT_EQ(Regs[i], 0x2000u + uint32_t(i));
  EXPECT_EQ(AbsL(base), 0u);
  EXPECT_EQ(AbsL(base + 4), 0u);
  EXPECT_EQ(AbsL(base + 8), 0u);
  EXPECT_EQ(AbsW(base + 12), uint32_t(Kind(zt3_sym::RootSentinelHandler)) & 0xFFFF);
  EXPECT_EQ(Ptr(drawNodeAllocPtr), base + 14);
  EXPECT_EQ(Ptr(drawTreeRoot), base);
  // A pop without a push falls back to the frame's tree, never to a root of an earlier one.
  for (uint32_t i = 0; i < 3; i++) EXPECT_EQ(AbsL(savedDrawTreeRoots.addr + 4 * i), base);
  EXPECT_EQ(MemReadByte(zt3_sym::drawBufferFullFlag.addr), 0);
  EXPECT_EQ(AbsW(zt3_sym::openListCode.addr), 7u) << "left to the render entries";
  EXPECT_EQ(AbsW(zt3_sym::listEntryLength.addr), 9u);
  EXPECT_EQ(AbsL(zt3_sym::commandListPtr.addr), 0x4444u);
  EXPECT_EQ(AbsW(0x40), 4u);
  EXPECT_EQ(AbsL(0x42), 0u);
  EXPECT_EQ(MemReadByte(zt3_sym::ColourSlotTable.addr + 0xAAA) & 0xFF, 252);
  EXPECT_EQ(AbsW(0x140), 60u);
  EXPECT_EQ(W(pendingPalettes + 28), 0x0765u);
  EXPECT_EQ(W(pendingPalettes + 32 + 28), 0x0765u);
  EXPECT_TRUE(Render().empty());
}

TEST_F(Tree, TheGreyDrawsWithPaletteIndex15AfterTheReset) {
  Call(zt3_sym::ResetDrawTree.addr);
  Regs[6] = 0x0AAA;
  Call(zt3_sym::AllocExtPaletteSlot.addr);
  EXPECT_EQ(Regs[6] & 0xFFFF, 252u);
  EXPECT_EQ(AbsW(0x40), 4u) << "the list holds only entry 0";
  Node(1, Dot(50, 20, int(Regs[6] & 0xFFFF)));
  EXPECT_EQ(Render(), (std::vector<Span>{S(20, 50, 0, 60)}));
}

// The fullest buffer the model interpreter lets a frame make: nodes up to its margin of
// 23,912 bytes below the stack of the walk (the interpreter runs deeper still), every one
// of the smallest kind, with rising keys, so that a walk keeping a stack entry per level
// would need 4 bytes a node; the last and farthest a span list, whose work area is the
// largest any handler takes. Every node is drawn, none is overwritten, and the tree is left
// as it was.
TEST_F(Tree, TheDeepestTreeTheBufferHoldsIsDrawnWhole) {
  const uint32_t walkStack = 0xF0000 - 4;  // the loop's level, less its own return address
  const uint32_t limit = walkStack - 23912;
  const std::vector<int> spanList = {Kind(zt3_sym::SpanListNodeHandler),
                                     Kind(zt3_sym::SpanEdgeCommandHandler), 100, 10, 100, 150, 0,
                                     Kind(zt3_sym::SpanEdgeCommandHandler), 200, 150, 200, 10, 0,
                                     Kind(zt3_sym::SpanDrawShortCommandHandler), 4, 8, 12, 16, 20, 24, 28, 32};
  const uint32_t room = limit - 2 * uint32_t(spanList.size()) - 12;
  uint32_t key = 1;
  int markers = 0;
  while (Ptr(drawNodeAllocPtr) + 22 <= room) {
    if (key % 500 == 1) {
      Node(key++, Dot(2 + markers++, 30));
    } else {
      Node(key++, {Kind(zt3_sym::EmptyEntryHandler)});
    }
  }
  Node(key, spanList);
  ASSERT_LE(Ptr(drawNodeAllocPtr), limit);
  EXPECT_GT(key, 2900u) << "a chain of nearly 3,000 nodes";
  const uint32_t from = Ptr(drawTreeBase), to = Ptr(drawNodeAllocPtr);
  std::vector<uint8_t> before(to - from);
  for (uint32_t a = from; a < to; a++) before[a - from] = uint8_t(MemReadByte(a));

  Regs[15] = walkStack;
  const std::vector<Span> drawn = Render();
  Regs[15] = 0xF0000;
  // The span list first: lines 10 to 149 from 100 to 200 in colour value 1 (mask 0's slot 4).
  ASSERT_EQ(drawn.size(), size_t(140 + markers));
  for (int i = 0; i < 140; i++) EXPECT_EQ(drawn[size_t(i)], S(149 - i, 100, 100, SlotValue(4))) << i;
  for (int m = 0; m < markers; m++) EXPECT_EQ(drawn[size_t(140 + m)].x, 2 + markers - 1 - m);
  std::vector<uint8_t> after(to - from);
  for (uint32_t a = from; a < to; a++) after[a - from] = uint8_t(MemReadByte(a));
  EXPECT_TRUE(before == after) << "no node overwritten, every link as it was";
}

}  // namespace
}  // namespace kt
