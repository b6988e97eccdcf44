#include <condition_variable>
#include <mutex>

#include "machine/machine.h"

std::atomic<uint32_t> exceptions_pending;
int32_t exceptions_pending_nums[32];
std::atomic<uint32_t> exception_handlers[32];
bool exception_entered_since_wait;  // main thread only, under exception_lock

// Guards the pending counts together with their bits, and the count of raises.
static std::mutex exception_lock;
// Signalled at every raise; raise_count tells a waiter that one came.
static std::condition_variable exception_raised;
static uint64_t raise_count;

void FlagException(int n) {
  n &= 31;
  {
    std::lock_guard<std::mutex> hold(exception_lock);
    raise_count++;
    if (exception_handlers[n].load(std::memory_order_acquire) != 0) {
      exceptions_pending_nums[n]++;
      exceptions_pending.fetch_or(1u << n, std::memory_order_relaxed);
    }
  }
  exception_raised.notify_all();
}

void WaitForException() {
  std::unique_lock<std::mutex> hold(exception_lock);
  // A raise that came before the wait, since the program last looked, is pending already. A
  // handler entered since the last wait (at the branch back into the waiting loop, as a rule)
  // may have given the program what it waits for: it must look again before sleeping.
  if (rdest == 0 &&
      (exception_entered_since_wait || exceptions_pending.load(std::memory_order_relaxed) != 0)) {
    exception_entered_since_wait = false;
    return;
  }
  const uint64_t seen = raise_count;
  exception_raised.wait(hold, [seen] { return raise_count != seen; });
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
    exception_entered_since_wait = true;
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
