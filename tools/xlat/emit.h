// The one interface that writes the native code of a statement, from the operation records of
// semantics.h. The code names the registers (Regs[A6]) and the flag groups (WNVC|WZ), so the
// file that includes it says `using namespace m68k;`.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "xlat.h"

namespace xlat {

// A body's parameter: an address that comes from a label, and the operand that names it.
struct BodyArg {
  uint32_t value;
  const Operand* op;
};

// How the line code of a transfer goes where it goes, as the routine's writer (native.cpp)
// words it: the statements and expressions it fills in.
struct Flow {
  Route route = Route::None;
  std::string target;  // a direct transfer's target, as an address expression
  std::string go;      // the statement that goes there: a goto or M68K_GO
  std::string callee;  // a direct call's routine and entry: "Routine_X, 0"
  std::string ret;     // a call's return address, as an expression
  std::string after;   // the statement that goes on at the return address
  std::string self;    // the routine's own function
};

class Emitter {
 public:
  explicit Emitter(Diagnostics& diags) : diags_(diags) {}

  // Writes an address that comes from a label (or the pc) as an expression of the routine's
  // place; without it, addresses are written as numbers.
  using AddressWriter = std::function<std::string(const Operand& op, uint32_t value)>;
  void SetAddressWriter(AddressWriter w) { addr_ = std::move(w); }

  // The C++ statements of a body: a straight-line instruction that computes the flag groups
  // `flags` (m68k::FlagGroup bits) of those it defines. With `args`, the addresses that come
  // from labels are the body's parameters k0, k1, ... and their values are appended to args.
  std::string Body(const Stmt& st, unsigned flags, std::vector<BodyArg>* args = nullptr);
  // The C++ statements of an inline operation (address-register arithmetic, no flags).
  std::string Inline(const Stmt& st);
  // The line code of a control operation: the statements of `flow` for direct transfers, the
  // macros of machine/body.h for the computed ones, returns and calls.
  std::string Control(const Stmt& st, const Flow& flow);

 private:
  Diagnostics& diags_;
  AddressWriter addr_;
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
