// Whole programs run by the real interpreter: a test model of vertex entries and normals
// (model_standin.h's tables) with a program of words built here from the opcode layouts and
// the numbers of tools/modelc/opcodes.h, drawn by the real view-position entry into a frame
// at kFrame; what a program did is read back from the frame's variables, the draw tree and
// the recorders. Markers (variable 6 or 5 set to a value) show which way a program went.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "model_fixture.h"
#include "tools/modelc/opcodes.h"

namespace kt {

using modeldef::Arith;
using modeldef::Opcode;

constexpr uint16_t kUnset = 0x5555;  // a variable no statement of the program set

// An opcode word of a conditional: the number and the signed word count in bits 15 to 5.
inline uint16_t CondWord(Opcode op, int words) {
  return uint16_t((words & 0x7FF) << 5 | modeldef::Number(op));
}
// The arithmetic word: operation k in bits 7 to 4 (its low bit the number's bit 4), the
// destination in bits 10 to 8.
inline uint16_t ArithWord(Arith op, int dest) {
  const int k = modeldef::OperationNumber(op);
  return uint16_t(dest << 8 | k << 4 | (modeldef::Number(Opcode::Arithmetic, k & 1) & 31));
}
// The words of "variable dest = A op B" (operand bytes: A low, B high).
inline std::vector<uint16_t> Let(int dest, Arith op, int a, int b = 0) {
  return {ArithWord(op, dest), uint16_t(b << 8 | a)};
}
// Variable v := the immediate n (0 to 63): a marker.
inline std::vector<uint16_t> Mark(int v, int n) { return Let(v, Arith::Copy, n); }
// The end: the bit test of the immediate 0, always true, with a count of 0.
inline std::vector<uint16_t> End() { return {CondWord(Opcode::SkipUnlessBitSet, 0), 0}; }
inline std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class Program : public ModelDraw {
 protected:
  void SetUp() override {
    ModelDraw::SetUp();
    model = {};
    model.entries = {{0, 0, 0, 0}, {0, 10, 0, 0}, {0, 0, 10, 0}, {0, 0, 0, 10}};
    model.normals = {{0, 0, 0, -127}, {0, 0, 0, 127}};  // normal 2 faces the eye, 4 away
    model.scale = 4;
  }
  // `words` as the program of `model`, drawn by RenderModelAtViewPosition at `origin`; the
  // variables 1 to 7 start as kUnset but those in `vars`.
  void DrawProgram(const std::vector<uint16_t>& words, std::array<int32_t, 3> origin = {0, 0, 4096},
                   std::vector<std::pair<int, int>> vars = {}) {
    standin::WriteModel(model, kModelHeader);
    const uint32_t program = kModelHeader + AbsW(kModelHeader);
    for (size_t i = 0; i < words.size(); i++) MemWriteWord(program + 2 * uint32_t(i), words[i]);
    standin::WriteRecord(kRecord, kIdentityQ15, origin.data(), 2);
    MemWriteWord(kRecord + 114 + 2 * 5, 124);  // object word 5 (the record's +124)
    for (int v = 1; v < 8; v++) SetFW(mVariables + 2 * v, kUnset);
    for (auto [v, x] : vars) SetFW(mVariables + 2 * v, x);
    Regs[14] = kRecord;
    Regs[15] = kEntryStack;
    Harness_Call(zt3_sym::RenderModelAtViewPosition.addr);
    EXPECT_EQ(Regs[15], kEntryStack) << "the entry keeps a7";
    EXPECT_EQ(Regs[14], kRecord) << "the entry keeps a6";
  }
  static uint16_t Var(int v) { return uint16_t(FW(mVariables + 2 * v)); }
  // The program's address in the model as written.
  static uint32_t ProgramAt() { return kModelHeader + AbsW(kModelHeader); }
  // The NormalShadeCache's base in a draw of `model`: below the vertex cache and the shared
  // records, right above the interpreter's return.
  uint32_t CacheBase() const {
    const int entries = std::max(int(model.entries.size()), model.cacheEntries);
    return kFrame - 224 - uint32_t(64 * std::max(entries, 1)) - 192 - uint32_t(4 + 4 * model.normals.size());
  }
  // The nodes of the draw tree in the order they were made (by their addresses).
  std::vector<uint32_t> TreeNodes() const {
    std::vector<uint32_t> nodes;
    std::vector<uint32_t> pending = {Ptr(zt3_sym::drawTreeBase)};
    while (!pending.empty()) {
      const uint32_t n = pending.back();
      pending.pop_back();
      if (!n) continue;
      nodes.push_back(n);
      pending.push_back(AbsL(n + 4)), pending.push_back(AbsL(n + 8));
    }
    std::sort(nodes.begin(), nodes.end());
    return nodes;
  }
  standin::Model model;
};

}  // namespace kt
