// A stand-in for the model interpreter, until it exists: a model written as readable tables
// (vertex entries, face normals, a program of opcodes by handler symbol), the stack laid out
// below a render frame as DrawModelWithVertexData lays it out (vertex cache, shared-vertex
// records, NormalShadeCache), reset by the game's own routines, and each opcode's handler
// called as the interpreter calls it. Shared by the model tests, the reference pictures and
// the benchmark, each with its own way of calling a game routine.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "machine/body.h"
#include "zt3_symbols.h"

namespace standin {

// Calls the routine at addr with the registers as they are, a return address pushed below a7.
using CallFn = void (*)(uint32_t addr);

// A vertex entry: a plain vertex (kind 0, x, y, z; its odd vertex is the x mirror) or a
// derived one (kind 3 to 127 and its three operand bytes).
struct Vertex {
  int kind, x, y, z;
};
// A FaceNormalEntry: the vertex of a point on the face and the normal (127 = unit).
struct Normal {
  int vertex, x, y, z;
};
// One instruction: the handler that the interpreter's table would name, the opcode word and
// the words that follow it in the byte code.
struct Op {
  zt3_sym::Sym handler;
  uint16_t word;
  std::vector<uint16_t> operands;
};

struct Model {
  std::vector<Vertex> entries;
  std::vector<Normal> normals;  // FaceNormalEntry 1, 2, ...: normals 2 and 3, 4 and 5, ...
  int scale = 0;                // ModelHeader +10
  int unit = 0;                 // +12
  int radius = 0x7FFF;          // +14: the sphere test passes wherever the model lies
  int radiusFactor = 0;         // +22
  int cacheEntries = 0;         // +4 / 64 when more than the entries
  std::vector<Op> program;
};

constexpr uint32_t kDummy = 0xD0D0D0D0;  // the interpreter's own return address in a handler

// The ModelHeader and its data at `at`.
inline uint32_t WriteModel(const Model& m, uint32_t at) {
  const uint32_t vertices = at + 32, normals = vertices + 4 * uint32_t(m.entries.size() + 1);
  const uint32_t end = normals + 4 * uint32_t(m.normals.size());
  const int entries = int(m.entries.size()) > m.cacheEntries ? int(m.entries.size()) : m.cacheEntries;
  const int header[15] = {int(end - at),     int(vertices - at), 64 * (entries > 0 ? entries : 1),
                          int(normals - at), 4 + 4 * int(m.normals.size()), m.scale, m.unit,
                          m.radius,          0x7FFF,             0,
                          0x7FFF,            m.radiusFactor,     0,
                          0,                 0};
  for (uint32_t i = 0; i < 15; i++) MemWriteWord(at + 2 * i, header[i]);
  for (size_t k = 0; k < m.entries.size(); k++) {
    const Vertex& e = m.entries[k];
    const uint32_t a = vertices + 4 * uint32_t(k);
    MemWriteByte(a, e.kind), MemWriteByte(a + 1, e.x), MemWriteByte(a + 2, e.y), MemWriteByte(a + 3, e.z);
  }
  for (size_t k = 0; k < m.normals.size(); k++) {
    const Normal& n = m.normals[k];
    const uint32_t a = normals + 4 * uint32_t(k);
    MemWriteByte(a, n.vertex), MemWriteByte(a + 1, n.x), MemWriteByte(a + 2, n.y), MemWriteByte(a + 3, n.z);
  }
  MemWriteWord(end, 0);
  return at;
}

// The buffers of one model draw below its frame.
struct Draw {
  uint32_t frame = 0, header = 0;
  uint32_t a4 = 0;     // the vertex cache base (moved by the window opcodes)
  uint32_t cache = 0;  // the NormalShadeCache: 8(a7) in a handler
};

inline int16_t FrameWord(uint32_t frame, int off) {
  return int16_t(MemReadWord(frame + uint32_t(off)));
}

// What DrawModelWithVertexData does with the frame at `frame` (a6) for the model at
// `header`, with the caller's vertex entries when `vertices` is not 0: vertexDataPtr,
// savedModelPtr and normalTablePtr set, eyeExponent raised to modelScaleExponent - 8, the
// vertex cache, the shared records and the shade cache reserved below a6 - 224 and reset by
// ResetVertexCacheWithPrefix and ResetNormalShadeCache, vertexStamp 2.
inline Draw Prepare(uint32_t frame, uint32_t header, CallFn call, uint32_t vertices = 0) {
  using namespace zt3_sym;
  Draw d;
  d.frame = frame, d.header = header;
  const int cacheBytes = uint16_t(MemReadWord(header + 4)), shadeBytes = uint16_t(MemReadWord(header + 8));
  const uint32_t data = vertices ? vertices : header + uint32_t(int16_t(MemReadWord(header + 2)));
  MemWriteLong(frame - 216, int(data));
  MemWriteLong(frame - 4, int(header));
  MemWriteLong(frame - 220, int(header + uint32_t(int16_t(MemReadWord(header + 6)))));
  const int k = FrameWord(frame, -208) - 8 - FrameWord(frame, -44);
  if (k > 0) {
    MemWriteWord(frame - 44, FrameWord(frame, -44) + k);
    for (int i = 0; i < 3; i++) MemWriteWord(frame - 50 + 2 * uint32_t(i), FrameWord(frame, -50 + 2 * i) >> (k > 15 ? 15 : k));
  }
  d.a4 = frame - 224 - uint32_t(cacheBytes);
  d.cache = d.a4 - 192 - uint32_t(shadeBytes);
  Regs[12] = d.a4;
  Regs[0] = uint32_t(cacheBytes);
  Regs[14] = frame;
  Regs[15] = d.cache;
  call(ResetVertexCacheWithPrefix.addr);
  Regs[13] = header;
  Regs[14] = frame;
  Regs[15] = d.cache;
  call(ResetNormalShadeCache.addr);
  MemWriteByte(frame - 152, 2);
  return d;
}

// One instruction written at `at` and its handler called as the interpreter calls it: d6 =
// the opcode word, a5 just past it, a4, a6, and (a7) the return, 4(a7) the interpreter's
// own, 8(a7) the shade cache. Returns a5 as the handler leaves it; d.a4 follows a window
// move.
inline uint32_t Run(Draw& d, const Op& op, uint32_t at, CallFn call) {
  MemWriteWord(at, op.word);
  for (size_t i = 0; i < op.operands.size(); i++) MemWriteWord(at + 2 + 2 * uint32_t(i), op.operands[i]);
  MemWriteLong(d.cache - 4, int(kDummy));
  Regs[6] = op.word;
  Regs[12] = d.a4;
  Regs[13] = at + 2;
  Regs[14] = d.frame;
  Regs[15] = d.cache - 4;
  call(op.handler.addr);
  d.a4 = Regs[12];
  return Regs[13];
}

// The whole program in turn, then what the render entry does after the model: a list left
// open closed with one ListEnd entry.
inline void RunProgram(Draw& d, const std::vector<Op>& program, uint32_t at, CallFn call) {
  for (const Op& op : program) Run(d, op, at, call);
  if (MemReadWord(zt3_sym::openListCode.addr)) {
    const uint32_t p = uint32_t(MemReadLong(zt3_sym::drawNodeAllocPtr.addr));
    MemWriteWord(p, int(zt3_sym::ListEndHandler.addr - zt3_sym::DrawNodeHandlers.addr));
    MemWriteLong(zt3_sym::drawNodeAllocPtr.addr, int(p + 2));
    MemWriteWord(zt3_sym::openListCode.addr, 0);
  }
}

// A model record for the view-position entries: the matrix (Q15 rows: model axis i in view
// axes), the model origin in view space and the model number.
inline void WriteRecord(uint32_t record, const int16_t matrix[9], const int32_t origin[3], int model) {
  for (uint32_t i = 0; i < 9; i++) MemWriteWord(record + 2 * i, matrix[i]);
  for (uint32_t i = 0; i < 3; i++) MemWriteLong(record + 20 + 4 * i, origin[i]);
  MemWriteWord(record + 90, model);
}

// The matrix of a model turned by `yaw` about y, then tilted by `pitch` about x (radians): row
// i is model axis i in view axes, for v = Rx(pitch) Ry(yaw) v.
inline void TurnedMatrix(double yaw, double pitch, int16_t m[9]) {
  const double a = yaw, b = pitch;
  const double r[3][3] = {{std::cos(a), 0, std::sin(a)},
                          {std::sin(a) * std::sin(b), std::cos(b), -std::cos(a) * std::sin(b)},
                          {-std::sin(a) * std::cos(b), std::sin(b), std::cos(a) * std::cos(b)}};
  for (int row = 0; row < 3; row++)
    for (int c = 0; c < 3; c++) m[3 * row + c] = int16_t(std::lround(32767 * r[c][row]));
}

}  // namespace standin
