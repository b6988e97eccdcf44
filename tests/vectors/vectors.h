// The instruction vectors: one file of single-instruction tests per instruction group.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct VecState {
  uint32_t regs[16] = {};
  uint32_t ccr = 0;  // X 0x10, N 0x08, Z 0x04, V 0x02, C 0x01
  std::vector<std::pair<uint32_t, uint8_t>> ram;
};

struct Vector {
  std::string name;
  uint32_t pc = 0;
  uint16_t code[5] = {};
  VecState before, after;
};

// Reads a vector file; false with a message on a malformed file.
bool ReadVectors(const std::string& path, std::vector<Vector>& out, std::string& err);
