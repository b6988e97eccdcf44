// What the generated code of the game program includes: memory access for the instruction
// bodies, the operation helpers and the control-flow macros.
#pragma once
#include <cstdint>

#include "machine/machine.h"

#ifdef M68K_VECTOR_MEMORY
// The instruction vectors run on a 16 MiB memory reached through the 24-bit address mask.
extern uint8_t vecram[1u << 24];
inline uint32_t rd8(uint32_t a) { return vecram[a & 0xFFFFFF]; }
inline uint32_t rd16(uint32_t a) { return uint32_t(vecram[a & 0xFFFFFF]) << 8 | vecram[(a + 1) & 0xFFFFFF]; }
inline uint32_t rd32(uint32_t a) { return rd16(a) << 16 | rd16(a + 2); }
inline void wr8(uint32_t a, uint32_t v) { vecram[a & 0xFFFFFF] = uint8_t(v); }
inline void wr16(uint32_t a, uint32_t v) {
  wr8(a, v >> 8);
  wr8(a + 1, v);
}
inline void wr32(uint32_t a, uint32_t v) {
  wr16(a, v >> 16);
  wr16(a + 2, v);
}
#define M68K_RDLONG(a) rd32(a)
#define M68K_RDWORD(a) uint32_t(int32_t(int16_t(rd16(a))))
#define M68K_WRLONG(a, v) wr32(a, v)
#else
inline uint32_t rd8(uint32_t a) { return *MemCheck(a, 1); }
inline uint32_t rd16(uint32_t a) { return do_get_mem_word(MemCheck(a, 2)); }
inline uint32_t rd32(uint32_t a) { return do_get_mem_long(MemCheck(a, 4)); }
inline void wr8(uint32_t a, uint32_t v) { *MemCheck(a, 1) = uint8_t(v); }
inline void wr16(uint32_t a, uint32_t v) {
  uint8_t* p = MemCheck(a, 2);
  uint16_t w = __builtin_bswap16(uint16_t(v));
  __builtin_memcpy(p, &w, 2);
}
inline void wr32(uint32_t a, uint32_t v) { do_put_mem_long(MemCheck(a, 4), v); }
#define M68K_RDLONG(a) uint32_t(rdlong(a))
#define M68K_RDWORD(a) uint32_t(rdword(a))
#define M68K_WRLONG(a, v) wrlong(a, v)
#endif

#include "machine/ops.h"

// The line store that opens every line: the line within the routine, whose first line is
// `lines`; a counting build also counts the instructions and the dispatches, for the
// benchmarks.
#ifdef M68K_COUNT
extern uint64_t m68k_icount, m68k_dcount;
#define M68K_LINE(n) (line_no = lines + (n), ++m68k_icount)
#define M68K_COUNT_DISPATCH() (++m68k_dcount)
#else
#define M68K_LINE(n) (line_no = lines + (n))
#define M68K_COUNT_DISPATCH() ((void)0)
#endif

#define M68K_HCALL(n)                        \
  do {                                       \
    if (HostCall f_ = hcalls[n]) f_();       \
    else Machine_NullHostCall(n);            \
  } while (0)

#ifdef M68K_TEST_HARNESS
// Tests enter the program at any routine and get control back at this return address.
constexpr uint32_t HARNESS_SENTINEL = 0xFFFFFFF0u;
extern uint32_t harness_entry;
// When set, sees every target of a computed transfer (and the entry) first: a test stands in
// for a written routine by giving another address (for example the caller's return address,
// popped), where the program then goes on.
extern uint32_t (*harness_dispatch_hook)(uint32_t target);
// A transfer to the sentinel: back to the harness's caller without returning through
// Start680x0 (tests/harness).
[[noreturn]] void Harness_Leave();
#endif

// ---------------------------------------------------------------- routines
// The translated program is one C++ function per routine: uint32_t Routine_X(entry, depth)
// runs the routine from its entry (0 its start, then its other labels in address order) and
// returns the 68000 address where the program goes on, when it leaves the routine other than
// by a call. A call is a native call that goes on natively when the routine returns the
// return address that the call pushed; any other address goes through the label table.
// `depth` counts the native frames, which stay below kDepthLimit: a call or transfer that
// would go deeper returns its target to the frames below instead, where it runs.
namespace m68k {

constexpr unsigned kDepthLimit = 128;

using Routine = uint32_t (*)(unsigned entry, unsigned depth);
// Where a routine stands: the address of its first instruction and the line of its first line.
struct Place {
  uint32_t addr;
  int32_t line;
};
struct Entry {
  Routine fn;
  unsigned entry;
};
// The label table: every label's entry, by address. `index` holds, for each even address from
// `origin`, the label's number in `entries` (0: no label).
struct LabelTable {
  uint32_t origin;
  uint32_t span;  // bytes covered from origin
  const uint16_t* index;
  const Entry* entries;
};

// The return address each native call waits for, by its depth (the frames below a frame).
extern uint32_t frames[kDepthLimit];

// The entry of the label at `target`, or nullptr.
static inline const Entry* Find(const LabelTable& t, uint32_t target) {
  uint32_t off = target - t.origin;
  if (off >= t.span || (off & 1)) return nullptr;
  unsigned k = t.index[off >> 1];
  return k ? &t.entries[k] : nullptr;
}

// A transfer to no label: the harness's sentinel ends a test's call, anything else stops the
// program.
[[noreturn]] static inline void Miss(uint32_t target) {
#ifdef M68K_TEST_HARNESS
  if (target == HARNESS_SENTINEL) Harness_Leave();
#endif
  ReportBadJumpTarget(target);
}

// Runs the code at `target` one frame deeper and gives the address where the program goes
// on; at the depth limit it gives the target itself, for the frames below to run.
static inline uint32_t Run(const LabelTable& t, uint32_t target, unsigned depth) {
  M68K_COUNT_DISPATCH();
#ifdef M68K_TEST_HARNESS
  if (__builtin_expect(harness_dispatch_hook != nullptr, 0)) {
    uint32_t s = harness_dispatch_hook(target);
    if (s != target) return s;
  }
#endif
  const Entry* e = Find(t, target);
  if (__builtin_expect(e == nullptr, 0)) Miss(target);
  if (__builtin_expect(depth >= kDepthLimit - 1, 0)) return target;
  return e->fn(e->entry, depth + 1);
}

// After a call that did not return to `ret`: the program goes on at `next`. A frame below
// that waits for it goes on there; anything else runs here until the program comes back to
// `ret`.
[[gnu::noinline, gnu::cold]] static inline uint32_t Resume(const LabelTable& t, uint32_t next, uint32_t ret,
                                                            unsigned depth) {
  do {
    for (unsigned j = depth; j-- > 1;)
      if (frames[j] == next) return next;
    next = Run(t, next, depth);
  } while (next != ret);
  return next;
}

// A call of `fn` from entry `e` (the code at `target`) that pushed `ret`: the address where
// the program goes on, `ret` when the routine returned.
static inline uint32_t Call(const LabelTable& t, Routine fn, unsigned e, uint32_t target, uint32_t ret,
                            unsigned depth) {
  if (__builtin_expect(depth >= kDepthLimit - 1, 0)) return target;
  frames[depth] = ret;
  uint32_t next = fn(e, depth + 1);
  return __builtin_expect(next == ret, 1) ? next : Resume(t, next, ret, depth);
}

// A computed call of the code at `target` that pushed `ret`.
static inline uint32_t CallAt(const LabelTable& t, uint32_t target, uint32_t ret, unsigned depth) {
  if (__builtin_expect(depth >= kDepthLimit - 1, 0)) return target;
  frames[depth] = ret;
  uint32_t next = Run(t, target, depth);
  return __builtin_expect(next == ret, 1) ? next : Resume(t, next, ret, depth);
}

// A computed jump to one of the routine's own labels stays in it; the entry there, or nullptr.
// A test's hook sees every computed target, so with one set none stays.
static inline const Entry* FindOwn(const LabelTable& t, uint32_t target, Routine self) {
#ifdef M68K_TEST_HARNESS
  if (harness_dispatch_hook != nullptr) return nullptr;
#endif
  const Entry* e = Find(t, target);
  return e != nullptr && e->fn == self ? e : nullptr;
}

// A pending exception entered at a taken branch to `resume`: the handler runs as a call whose
// return is the branch's target (rte returns to it).
[[gnu::noinline, gnu::cold]] static inline uint32_t TakeException(const LabelTable& t, uint32_t resume,
                                                                   unsigned depth) {
  rdest = resume;
  return CallAt(t, EnterPendingExceptionCore(), resume, depth);
}

}  // namespace m68k

// The control flow of the line code. Each routine's function has `entry` and `depth` as its
// parameters, `at` and `lines` from its place, and the program's label table `Labels`.
//
// Goes on at another routine's code (`fn` from entry `e`, at address `addr`).
#define M68K_GO(fn, e, addr) return depth < m68k::kDepthLimit - 1 ? fn(e, depth + 1) : (addr)
// A call of another routine's code at `addr` that pushed `ret`; `go` goes on after it.
#define M68K_CALL(fn, e, addr, ret, go)                                  \
  do {                                                                   \
    uint32_t t_ = m68k::Call(Labels, fn, e, addr, ret, depth);           \
    if (__builtin_expect(t_ != (ret), 0)) return t_;                     \
    go;                                                                  \
  } while (0)
// A computed call.
#define M68K_CALL_AT(target, ret, go)                                    \
  do {                                                                   \
    uint32_t t_ = m68k::CallAt(Labels, target, ret, depth);              \
    if (__builtin_expect(t_ != (ret), 0)) return t_;                     \
    go;                                                                  \
  } while (0)
// A computed jump: to the routine's own label in place, elsewhere through the table.
#define M68K_JUMP(target, self)                                          \
  do {                                                                   \
    uint32_t j_ = (target);                                              \
    if (const m68k::Entry* e_ = m68k::FindOwn(Labels, j_, self)) {       \
      entry = e_->entry;                                                 \
      goto m68k_enter;                                                   \
    }                                                                    \
    return m68k::Run(Labels, j_, depth);                                 \
  } while (0)
#define M68K_RETURN()                  \
  do {                                 \
    uint32_t r_ = M68K_RDLONG(Regs[A7]); \
    Regs[A7] += 4;                     \
    return r_;                         \
  } while (0)
// A taken conditional branch to `addr`: the one place a pending exception is entered; `go`
// goes on to the target.
#define M68K_TAKEN(addr, go)                                                                  \
  do {                                                                                        \
    if (__builtin_expect(exceptions_pending.load(std::memory_order_relaxed) != 0, 0) &&       \
        rdest == 0) {                                                                         \
      uint32_t t_ = m68k::TakeException(Labels, addr, depth);                                 \
      if (t_ != (addr)) return t_;                                                            \
    }                                                                                         \
    go;                                                                                       \
  } while (0)
