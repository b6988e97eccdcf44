// The host-call slot numbers by name (hc::PlaySfx is 18), from the one list of slots.
#pragma once

namespace hc {
enum Slot : int {
#define HOSTCALL(slot, name, service) name = slot,
#include "host/hostcall_list.h"
#undef HOSTCALL
};
}  // namespace hc
