// 68000 disassembler: a debugging aid that turns code of the memory image into text.
#pragma once
#include <cstddef>
#include <cstdint>

// Prints one line per instruction of [start, start + length) on stdout; the last
// instruction is printed whole even when it runs past the end.
void dump_code(uint32_t start, uint32_t length);

// Decodes the instruction at addr into buf (the text dump_code prints after the
// first word, e.g. "movea.l\td0,a0"); returns the number of bytes it takes.
// A word that is no instruction gives "dc.w\t$<word>" and 2.
int Disasm_One(uint32_t addr, char* buf, size_t bufsize);

// Replaces the readers of the instruction stream (same results as MemReadByte,
// MemReadWord, MemReadLong), so that code outside the image can be decoded.
// A null pointer restores the image reader for that width.
void Disasm_SetReader(int (*rd_byte)(uint32_t), int (*rd_word)(uint32_t),
                      int (*rd_long)(uint32_t));
