// The host-call table with only the machine's own slots filled: for tests of the machine alone.
#include "machine/machine.h"

std::array<HostCall, HCALL_SLOTS> hcalls = [] {
  std::array<HostCall, HCALL_SLOTS> t{};
  t[0] = SetExceptionHandler;
  t[33] = Call_ServiceNotWritten;
  return t;
}();
