#include "machine/machine.h"

HostCall hcalls[HCALL_SLOTS] = {SetExceptionHandler};
