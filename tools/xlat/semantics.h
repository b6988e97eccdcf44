// What each operation does, as data: one record per operation of isa.h. The emitters of
// emit.cpp write the native code from these records (one emitter per shape), and the
// analysis reads the flag groups from them for the omission rule.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "isa.h"
#include "machine/names.h"

namespace xlat {

using m68k::WALL;
using m68k::WNONE;
using m68k::WNVC;
using m68k::WX;
using m68k::WZ;

// How an operation uses its operands; each shape has one emitter.
enum class Shape : uint8_t {
  Move,     // writes a value formed from its source to the last operand (move, moveq, clr, scc)
  Unary,    // reads, changes and writes back its one operand (not, neg, negx, ext, swap)
  Binary,   // destination = helper(destination, source) (add, sub, and, or, eor, addx, subx)
  Compare,  // flags of destination - source (cmp, cmpa, cmpm)
  Test,     // flags of its operand (tst)
  Shift,    // shifts and rotates: by an immediate, by a register, or a memory word by one
  Bit,      // tests one bit and, but for btst, writes the operand back with it changed
  MulDiv,   // a data register in place with a word source
  Address,  // address-register arithmetic: no flags, written inline in the line code
  Movem,    // a register list to or from memory
  Exg,      // two registers exchanged
  Link,     // a frame made on the stack
  Unlk,     // a frame taken off
  Control,  // transfers, nop and host calls: written in the line code
};

// The value a Move, Compare or Address operation takes from its first operand.
enum class Source : uint8_t {
  Operand,      // the operand read at the operation's size
  Zero,         // no operand: the value 0 (clr)
  SignedByte,   // the immediate byte, sign-extended to a long (moveq)
  Condition,    // 0xFF when the condition holds, else 0 (scc)
  Effective,    // the effective address itself, not what it points at (lea, pea)
  AddressWord,  // a word is sign-extended to a long (movea, adda, suba, cmpa)
};

// What an Address operation does with the value, and what add and sub do when their
// destination is an address register (addq/subq to An: no flags, all 32 bits).
enum class Assign : uint8_t { None, Set, Add, Sub, Push };

enum class Transfer : uint8_t {
  None,             // nop
  Branch,           // bcc: to the target when the condition holds
  Jump,             // bra, jmp
  Call,             // bsr, jsr: the return address pushed
  Return,           // rts
  ExceptionReturn,  // rte
  DecrementBranch,  // dbcc
  HostCall,         // hcall
};

struct OpRecord {
  Op op;
  Shape shape;
  const char* helper = nullptr;  // template of machine/ops.h; none when the shape writes it out
  unsigned defines = WNONE;      // flag groups it always overwrites
  unsigned reads = WNONE;        // flag groups it reads
  unsigned sets = WNONE;         // groups it may write beyond those (a divide's Z)
  bool writesBack = false;       // stores a result into an operand
  Source source = Source::Operand;
  uint8_t bits = 0;              // operand size when not the instruction's own (swap)
  Assign assign = Assign::None;
  Transfer transfer = Transfer::None;
};

constexpr unsigned NVCZ = WNVC | WZ;

// In the order of Op.
inline constexpr OpRecord kOps[] = {
    {.op = Op::MOVE, .shape = Shape::Move, .helper = "Logic", .defines = NVCZ, .writesBack = true},
    {.op = Op::MOVEA, .shape = Shape::Address, .source = Source::AddressWord, .assign = Assign::Set},
    {.op = Op::MOVEQ, .shape = Shape::Move, .helper = "Logic", .defines = NVCZ, .writesBack = true,
     .source = Source::SignedByte},
    {.op = Op::MOVEM, .shape = Shape::Movem, .writesBack = true},
    {.op = Op::LEA, .shape = Shape::Address, .source = Source::Effective, .assign = Assign::Set},
    {.op = Op::PEA, .shape = Shape::Address, .source = Source::Effective, .assign = Assign::Push},
    {.op = Op::CLR, .shape = Shape::Move, .helper = "Logic", .defines = NVCZ, .writesBack = true,
     .source = Source::Zero},
    {.op = Op::TST, .shape = Shape::Test, .helper = "Logic", .defines = NVCZ},
    {.op = Op::NOT, .shape = Shape::Unary, .helper = "Not", .defines = NVCZ, .writesBack = true},
    {.op = Op::NEG, .shape = Shape::Unary, .helper = "Neg", .defines = WALL, .writesBack = true},
    {.op = Op::NEGX, .shape = Shape::Unary, .helper = "Negx", .defines = WALL, .reads = WX | WZ,
     .writesBack = true},
    {.op = Op::EXT, .shape = Shape::Unary, .helper = "Ext", .defines = NVCZ, .writesBack = true},
    {.op = Op::SWAP, .shape = Shape::Unary, .helper = "Swap", .defines = NVCZ, .writesBack = true,
     .bits = 32},
    {.op = Op::EXG, .shape = Shape::Exg, .writesBack = true},
    {.op = Op::LINK, .shape = Shape::Link, .writesBack = true},
    {.op = Op::UNLK, .shape = Shape::Unlk, .writesBack = true},
    {.op = Op::NOP, .shape = Shape::Control},
    {.op = Op::RTS, .shape = Shape::Control, .transfer = Transfer::Return},
    {.op = Op::RTE, .shape = Shape::Control, .transfer = Transfer::ExceptionReturn},
    {.op = Op::ADD, .shape = Shape::Binary, .helper = "Add", .defines = WALL, .writesBack = true,
     .assign = Assign::Add},
    {.op = Op::ADDA, .shape = Shape::Address, .source = Source::AddressWord, .assign = Assign::Add},
    {.op = Op::ADDX, .shape = Shape::Binary, .helper = "Addx", .defines = WALL, .reads = WX | WZ,
     .writesBack = true},
    {.op = Op::SUB, .shape = Shape::Binary, .helper = "Sub", .defines = WALL, .writesBack = true,
     .assign = Assign::Sub},
    {.op = Op::SUBA, .shape = Shape::Address, .source = Source::AddressWord, .assign = Assign::Sub},
    {.op = Op::SUBX, .shape = Shape::Binary, .helper = "Subx", .defines = WALL, .reads = WX | WZ,
     .writesBack = true},
    {.op = Op::CMP, .shape = Shape::Compare, .helper = "Cmp", .defines = NVCZ},
    {.op = Op::CMPA, .shape = Shape::Compare, .helper = "Cmp", .defines = NVCZ,
     .source = Source::AddressWord},
    {.op = Op::CMPM, .shape = Shape::Compare, .helper = "Cmp", .defines = NVCZ},
    {.op = Op::AND, .shape = Shape::Binary, .helper = "And", .defines = NVCZ, .writesBack = true},
    {.op = Op::OR, .shape = Shape::Binary, .helper = "Or", .defines = NVCZ, .writesBack = true},
    {.op = Op::EOR, .shape = Shape::Binary, .helper = "Eor", .defines = NVCZ, .writesBack = true},
    {.op = Op::MULU, .shape = Shape::MulDiv, .helper = "Mulu", .defines = NVCZ, .writesBack = true},
    {.op = Op::MULS, .shape = Shape::MulDiv, .helper = "Muls", .defines = NVCZ, .writesBack = true},
    // A divide that overflows leaves Z alone, so it does not count as defining it.
    {.op = Op::DIVU, .shape = Shape::MulDiv, .helper = "Divu", .defines = WNVC, .sets = WZ,
     .writesBack = true},
    {.op = Op::DIVS, .shape = Shape::MulDiv, .helper = "Divs", .defines = WNVC, .sets = WZ,
     .writesBack = true},
    {.op = Op::ASL, .shape = Shape::Shift, .helper = "Asl", .defines = WALL, .writesBack = true},
    {.op = Op::ASR, .shape = Shape::Shift, .helper = "Asr", .defines = WALL, .writesBack = true},
    {.op = Op::LSL, .shape = Shape::Shift, .helper = "Lsl", .defines = WALL, .writesBack = true},
    {.op = Op::LSR, .shape = Shape::Shift, .helper = "Lsr", .defines = WALL, .writesBack = true},
    {.op = Op::ROL, .shape = Shape::Shift, .helper = "Rol", .defines = NVCZ, .writesBack = true},
    {.op = Op::ROR, .shape = Shape::Shift, .helper = "Ror", .defines = NVCZ, .writesBack = true},
    {.op = Op::ROXL, .shape = Shape::Shift, .helper = "Roxl", .defines = WALL, .reads = WX,
     .writesBack = true},
    {.op = Op::ROXR, .shape = Shape::Shift, .helper = "Roxr", .defines = WALL, .reads = WX,
     .writesBack = true},
    {.op = Op::BTST, .shape = Shape::Bit, .helper = "Btst", .defines = WZ},
    {.op = Op::BCHG, .shape = Shape::Bit, .helper = "Bchg", .defines = WZ, .writesBack = true},
    {.op = Op::BCLR, .shape = Shape::Bit, .helper = "Bclr", .defines = WZ, .writesBack = true},
    {.op = Op::BSET, .shape = Shape::Bit, .helper = "Bset", .defines = WZ, .writesBack = true},
    {.op = Op::SCC, .shape = Shape::Move, .reads = NVCZ, .writesBack = true,
     .source = Source::Condition},
    {.op = Op::BCC, .shape = Shape::Control, .reads = NVCZ, .transfer = Transfer::Branch},
    {.op = Op::BRA, .shape = Shape::Control, .transfer = Transfer::Jump},
    {.op = Op::BSR, .shape = Shape::Control, .transfer = Transfer::Call},
    {.op = Op::DBCC, .shape = Shape::Control, .reads = NVCZ, .transfer = Transfer::DecrementBranch},
    {.op = Op::JMP, .shape = Shape::Control, .transfer = Transfer::Jump},
    {.op = Op::JSR, .shape = Shape::Control, .transfer = Transfer::Call},
    {.op = Op::HCALL, .shape = Shape::Control, .transfer = Transfer::HostCall},
};

// An operation added to Op without its record stops the build here.
constexpr bool EveryOpHasItsRecord() {
  if (std::size(kOps) != size_t(Op::Count)) return false;
  for (size_t i = 0; i < std::size(kOps); i++)
    if (kOps[i].op != Op(i)) return false;
  return true;
}
static_assert(EveryOpHasItsRecord(), "kOps needs one record per operation, in the order of Op");

constexpr const OpRecord& Record(Op op) { return kOps[size_t(op)]; }

// The flag groups a statement always overwrites and those it reads. An inline operation
// (addq/subq to an address register) touches none, whatever its operation's record says.
unsigned FlagsDefined(const Stmt& st);
unsigned FlagsRead(const Stmt& st);

}  // namespace xlat
