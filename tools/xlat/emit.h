// The one interface that writes the native code of a statement, from the operation records of
// semantics.h. The code names the registers (Regs[A6]) and the flag groups (WNVC|WZ), so the
// file that includes it says `using namespace m68k;`.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "xlat.h"

namespace xlat {

class Emitter {
 public:
  explicit Emitter(Diagnostics& diags) : diags_(diags) {}

  // The C++ statements of a body: a straight-line instruction that computes the flag groups
  // `flags` (m68k::FlagGroup bits) of those it defines. With `args`, the addresses that come
  // from labels are the body's parameters k0, k1, ... and their values are appended to args.
  std::string Body(const Stmt& st, unsigned flags, std::vector<uint32_t>* args = nullptr);
  // The C++ statements of an inline operation (address-register arithmetic, no flags).
  std::string Inline(const Stmt& st);
  // The line code of a control operation: gotos to the labels L<address> of direct
  // transfers, a store to dispatchTarget and a jump to the dispatcher for computed ones.
  std::string Control(const Stmt& st);

 private:
  Diagnostics& diags_;
};

// The register's name in the generated code: D0..D7, A0..A7.
std::string RegName(int reg);
// A flag-group mask by name: "WNVC|WZ", "WNONE".
std::string FlagNames(unsigned flags);
// The C++ condition of a condition code over N, nZ, C and V.
std::string Cond(int cc);
// An address or value as an unsigned C++ literal, cut to 32 bits.
std::string U(uint64_t v);
// An instruction's text for a comment: without label or assembler comment, spaces folded.
std::string InstructionText(const std::string& line);

}  // namespace xlat
