// The instruction encodings: one table serves the assembler, the translator and the tools.
#pragma once
#include <cstdint>
#include <string>

#include "xlat.h"

namespace xlat {

// What an instruction does, for the translator: semantics.h holds one record for each.
enum class Op : uint8_t {
  MOVE, MOVEA, MOVEQ, MOVEM, LEA, PEA, CLR, TST, NOT, NEG, NEGX, EXT, SWAP, EXG, LINK, UNLK,
  NOP, RTS, RTE, ADD, ADDA, ADDX, SUB, SUBA, SUBX, CMP, CMPA, CMPM, AND, OR, EOR, MULU, MULS,
  DIVU, DIVS, ASL, ASR, LSL, LSR, ROL, ROR, ROXL, ROXR, BTST, BCHG, BCLR, BSET, SCC, BCC, BRA,
  BSR, DBCC, JMP, JSR, HCALL,
  Count  // not an operation: the number of them
};

// How the fields of the first word are placed.
enum class Enc : uint8_t {
  EaDn,      // op ea,Dn: Dn in 9-11, size in 6-7, ea in 0-5
  DnEa,      // op Dn,ea
  EaAn,      // adda/suba/cmpa: An in 9-11, bit 8 = long
  ImmEa,     // addi etc.: immediate words before the ea's
  QuickEa,   // addq/subq: value in 9-11
  RegX,      // addx/subx: Rx in 9-11, Ry in 0-2, bit 3 = -(An) form
  Cmpm,      // cmpm (Ay)+,(Ax)+
  Ea1,       // one operand with size: clr, neg, not, tst
  Move,
  Movea,
  Moveq,
  MovemR2M,
  MovemM2R,
  Lea,
  EaCtrl,    // pea, jmp, jsr: ea only
  Ext,
  Swap,
  Exg,
  Link,
  Unlk,
  Plain,     // no operands
  MulDiv,    // ea,Dn word
  ShiftImm,
  ShiftReg,
  ShiftMem,
  BitReg,
  BitImm,
  Scc,
  Bcc,
  Dbcc,
  Hcall,
};

enum : uint8_t { SZ_B = 1, SZ_W = 2, SZ_L = 4, SZ_NONE = 8 };

struct Form {
  const char* mn;
  uint8_t sizes;
  Size def;       // size when none is written
  uint32_t op1;   // operand classes (0 = no operand)
  uint32_t op2;
  uint16_t opc;
  Enc enc;
  Op op;
  int sub = 0;    // shift type / bit-op type / cc, per encoding
};

// Finds the encoding for a mnemonic, size and operand modes; nullptr when none fits.
const Form* FindForm(const std::string& mn, Size size, const Operand* a, const Operand* b,
                     int nops, std::string& why);

// Splits a mnemonic with a condition (bne, dbeq, sgt) into its family and condition code.
bool CondMnemonic(const std::string& mn, std::string& family, int& cc);
extern const char* const kCondNames[16];

bool IsKnownMnemonic(const std::string& mn);

}  // namespace xlat
