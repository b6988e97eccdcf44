// Shared set-up for the draw tree, node handler and render entry tests: nodes built in the
// draw buffer through the game's InsertDrawNode, kind and command words as the distances of
// their handlers from DrawNodeHandlers, colour slots with known value words, and recorders
// for the span and string host calls.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "maths_fixture.h"

namespace kt {

constexpr uint32_t kListEndBytes = 2;

// The kind or command word of the handler at `handler`.
inline int Kind(const zt3_sym::Sym& handler) {
  return int(handler.addr) - int(zt3_sym::DrawNodeHandlers.addr);
}

// The colour value word a slot offset is given in these tests, so that spans show the slot.
inline int SlotValue(int slot) {
  return 0x100 + slot;
}

struct DrawnString {
  std::string text;
  int x, y, colour;
};
inline std::vector<DrawnString> strings;

class Tree : public Draw {
 protected:
  void SetUp() override {
    Draw::SetUp();
    strings.clear();
    // The span-list drawing's plain-address line call.
    hcalls[22] = [] {
      hostCalls++;
      const int64_t off = int64_t(Regs[11]) - kScreenA;
      spans.push_back({int(off / 320), int(Regs[4] & 0xFFFF), int(Regs[5] & 0xFFFF), int(Regs[1] & 0xFFFF), kScreenA});
    };
    hcalls[28] = [] {
      std::string s;
      for (uint32_t a = Regs[8]; MemReadByte(a); a++) s += char(MemReadByte(a));
      strings.push_back({s, int(int16_t(Regs[1])), int(int16_t(Regs[2])), int(Regs[0] & 0xFFFF)});
    };
    SetDrawNodeBufferAt(0xF0000);
    ResetTree();
  }
  // SetDrawNodeBuffer as the kernel calls it, with a7 at `stack` before the call.
  void SetDrawNodeBufferAt(uint32_t stack) {
    Regs[15] = stack;
    Call(zt3_sym::SetDrawNodeBuffer.addr);
    Regs[15] = 0xF0000;
  }
  // ResetDrawTree, then every slot offset given its test value word.
  void ResetTree() {
    Call(zt3_sym::ResetDrawTree.addr);
    for (int slot = 0; slot < 248; slot += 4) MemWriteWord(0x44 + uint32_t(slot), SlotValue(slot));
  }
  static uint32_t Ptr(const zt3_sym::Sym& s) { return AbsL(s.addr); }
  static void SetPtr(const zt3_sym::Sym& s, uint32_t v) { MemWriteLong(s.addr, int(v)); }
  // Writes words at a and returns the address after them.
  static uint32_t Words(uint32_t a, const std::vector<int>& w) {
    for (int v : w) {
      MemWriteWord(a, v);
      a += 2;
    }
    return a;
  }
  // A tree node keyed `key`: InsertDrawNode at drawNodeAllocPtr, then the kind word and the
  // payload written after it, as an emitter does. Returns the node.
  uint32_t Node(uint32_t key, const std::vector<int>& kindAndPayload) {
    const uint32_t node = Ptr(zt3_sym::drawNodeAllocPtr);
    Regs[9] = node;
    Regs[4] = key;
    Call(zt3_sym::InsertDrawNode.addr);
    SetPtr(zt3_sym::drawNodeAllocPtr, Words(node + 12, kindAndPayload));
    return node;
  }
  // A list entry appended at drawNodeAllocPtr (no key, no links).
  void Append(const std::vector<int>& kindAndPayload) {
    SetPtr(zt3_sym::drawNodeAllocPtr, Words(Ptr(zt3_sym::drawNodeAllocPtr), kindAndPayload));
  }
  // A SubTreeNode keyed `key`, made the tree that insertions go into; Close() goes back.
  uint32_t OpenSubTree(uint32_t key) {
    const uint32_t node = Node(key, {Kind(zt3_sym::SubTreeNodeHandler), 0, 0, 0, 0, 0, 0,
                                     Kind(zt3_sym::RootSentinelHandler)});
    outerRoot = Ptr(zt3_sym::drawTreeRoot);
    SetPtr(zt3_sym::drawTreeRoot, node + 14);
    return node;
  }
  void CloseSubTree() { SetPtr(zt3_sym::drawTreeRoot, outerRoot); }
  // A disc of diameter 0 (one pixel) at (x, y): what the order tests draw.
  std::vector<int> Dot(int x, int y = 20, int slot = 8) { return {Kind(zt3_sym::DiscNodeHandler), slot, x, y, 0}; }
  // Walks the tree and returns the spans it drew.
  std::vector<Span> Render() {
    spans.clear();
    const uint32_t sp = Regs[15];
    Call(zt3_sym::RenderDrawTree.addr);
    EXPECT_EQ(Regs[15], sp) << "the walk leaves the stack as it found it";
    return spans;
  }
  // The x of each one-pixel span, in drawing order.
  static std::vector<int> Xs(const std::vector<Span>& ss) {
    std::vector<int> v;
    for (const Span& s : ss) v.push_back(s.x);
    return v;
  }
  uint32_t outerRoot = 0;
};

}  // namespace kt
