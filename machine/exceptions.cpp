#include <mutex>

#include "machine/machine.h"

std::atomic<uint32_t> exceptions_pending;
int32_t exceptions_pending_nums[32];
std::atomic<uint32_t> exception_handlers[32];

// Guards the pending counts together with their bits.
static std::mutex exception_lock;

void FlagException(int n) {
  n &= 31;
  if (exception_handlers[n].load(std::memory_order_acquire) == 0) return;
  std::lock_guard<std::mutex> hold(exception_lock);
  exceptions_pending_nums[n]++;
  exceptions_pending.fetch_or(1u << n, std::memory_order_relaxed);
}

uint32_t EnterPendingExceptionCore() {
  uint32_t target;
  {
    std::lock_guard<std::mutex> hold(exception_lock);
    uint32_t bits = exceptions_pending.load(std::memory_order_relaxed);
    int i = __builtin_ctz(bits);  // the caller has seen a non-zero word; only we clear bits
    exceptions_pending_nums[i]--;
    target = exception_handlers[i].load(std::memory_order_relaxed);
    if (exceptions_pending_nums[i] == 0) exceptions_pending.fetch_and(~(1u << i));
  }
  bN = N;
  bnZ = nZ;
  bV = V;
  bC = C;
  bX = X;
  return target;
}

uint32_t ReturnFromExceptionCore() {
  N = bN;
  nZ = bnZ;
  V = bV;
  C = bC;
  X = bX;
  uint32_t target = rdest;
  rdest = 0;
  return target;
}

void SetExceptionHandler() {
  exception_handlers[GetReg(0) & 31].store(uint32_t(GetReg(8)), std::memory_order_release);
}
