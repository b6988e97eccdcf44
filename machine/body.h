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

// The line store that opens every line; a counting build also counts the instructions
// and the dispatches, for the benchmarks.
#ifdef M68K_COUNT
extern uint64_t m68k_icount, m68k_dcount;
#define M68K_LINE(n) (line_no = (n), ++m68k_icount)
#define M68K_COUNT_DISPATCH() (++m68k_dcount)
#else
#define M68K_LINE(n) (line_no = (n))
#define M68K_COUNT_DISPATCH() ((void)0)
#endif

// A taken conditional branch: the one place a pending exception is entered.
#define M68K_TAKEN(addr, label)                                                         \
  do {                                                                                  \
    if (__builtin_expect(exceptions_pending.load(std::memory_order_relaxed) != 0, 0) && \
        rdest == 0) {                                                                   \
      rdest = (addr);                                                                   \
      goto m68k_except;                                                                 \
    }                                                                                   \
    goto label;                                                                         \
  } while (0)

#define M68K_HCALL(n)                        \
  do {                                       \
    if (HostCall f_ = hcalls[n]) f_();       \
    else Machine_NullHostCall(n);            \
  } while (0)

#ifdef M68K_TEST_HARNESS
// Tests enter the program at any routine and get control back at this return address.
constexpr uint32_t HARNESS_SENTINEL = 0xFFFFFFF0u;
extern uint32_t harness_entry;
// When set, sees every dispatch target first and gives the one to take: a test stands in for
// a written routine this way (for example by returning the caller's return address).
extern uint32_t (*harness_dispatch_hook)(uint32_t target);
// A dispatch to the sentinel: back to the harness's caller without returning through
// Start680x0 (tests/harness).
[[noreturn]] void Harness_Leave();
#endif
