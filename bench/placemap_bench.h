// The place map's benchmarks' shared set-up: a generated cell whose grid points are raised
// to the top, so that it and its neighbours have the most places, and a build of a cell.
#pragma once
#include <cstdint>

#include "game_bench.h"
#include "zt3_symbols.h"

namespace placemap_bench {

namespace eq = zt3_sym::equ;
constexpr uint32_t G = 0x148, kRecord = 0xC0000;
constexpr uint32_t kFullX = 64 * 30 + 20, kFullY = 64 * 30 + 20;  // a generated cell, its grid raised

// The grid points about the full cell at the top, no detail factor below 1.
inline void RaiseFullCells() {
  for (uint32_t r = 29; r < 32; r++)
    for (uint32_t c = 29; c < 32; c++) MemWriteByte(zt3_sym::MapHeightGrid.addr + 128 * r + c, 255);
  for (uint32_t i = 0; i < 128; i++) MemWriteWord(zt3_sym::MapDetailTable.addr + 2 * i, 65535);
}

// BuildMapPlaceRecord of cell (x, y) into the record at kRecord.
inline void Build(void (*start)(), uint32_t x, uint32_t y) {
  MemWriteWord(G + eq::mapX, x);
  MemWriteWord(G + eq::mapY, y);
  Regs[0] = Regs[1] = Regs[2] = 0;
  Regs[11] = kRecord;
  game_bench::Enter(start, zt3_sym::BuildMapPlaceRecord.addr);
}

}  // namespace placemap_bench
