// The 68000 machine the translated game program runs on: one set of globals per process.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>

constexpr uint32_t M68K_RAM_SIZE = 0x110000;

extern "C++" {
extern uint32_t Regs[16];  // d0..d7, a0..a7
// Flags: N and V are 0 or 1; C and X are zero or not; Z is set when nZ == 0.
extern uint32_t N, nZ, C, V, X;
extern uint32_t bN, bnZ, bC, bV, bX;
extern int32_t line_no;
extern uint32_t rdest;
extern std::atomic<uint32_t> exceptions_pending;
extern int32_t exceptions_pending_nums[32];
extern std::atomic<uint32_t> exception_handlers[32];
extern uint8_t m68kram[M68K_RAM_SIZE];
extern uint8_t* STRam;

// Host-call table: 81 slots of argument-less services.
typedef void (*HostCall)();
constexpr int HCALL_SLOTS = 81;
extern std::array<HostCall, HCALL_SLOTS> hcalls;
}

// Byte-order helpers on host pointers: big-endian values at any alignment.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
inline uint32_t do_get_mem_long(const uint8_t* p) {
  uint32_t v;
  __builtin_memcpy(&v, p, 4);
  return __builtin_bswap32(v);
}
inline uint32_t do_get_mem_word(const uint8_t* p) {
  uint16_t v;
  __builtin_memcpy(&v, p, 2);
  return __builtin_bswap16(v);
}
inline void do_put_mem_long(uint8_t* p, uint32_t v) {
  v = __builtin_bswap32(v);
  __builtin_memcpy(p, &v, 4);
}
#else
inline uint32_t do_get_mem_long(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline uint32_t do_get_mem_word(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
inline void do_put_mem_long(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}
#endif
inline uint32_t do_get_mem_byte(const uint8_t* p) { return p[0]; }

// Stops the process: game code touched memory outside the image at the given line. It is
// handed all it reports and reads no machine state.
extern "C" [[noreturn, gnu::cold]] void MemFault(uint32_t addr, uint32_t size, int32_t line);

// True when [addr, addr+size) lies inside m68kram.
inline bool MemInImage(uint32_t addr, uint32_t size) {
  return size <= M68K_RAM_SIZE && addr <= M68K_RAM_SIZE - size;
}

// The checked access (size 1, 2 or 4): the host pointer of [addr, addr+size), or MemFault.
//
// A plain call of MemFault would let it read any global, so the compiler would have to store
// every register, flag and line_no before each access of a translated body; and a path that
// visibly ends the program is a loop exit, which keeps the compiler from holding machine
// registers in host registers across loop iterations. So on x86-64 the whole check is one asm
// statement with register and constant operands only and no memory clobber: to the optimiser
// it reads and writes nothing and passes the offset through, so that the access depends on it
// and cannot move before it. The fault path sits in the cold section; it never comes back, so
// it may realign the stack, overwrite the red zone and clobber any register. In a translated
// body line_no is the value that the line's store has just written, so the compiler passes it
// as a constant. Other hosts (and M68K_PLAIN_MEMFAULT) get the plain call.
inline uint8_t* MemCheck(uint32_t addr, uint32_t size) {
#if defined(__x86_64__) && defined(__ELF__) && !defined(M68K_PLAIN_MEMFAULT)
  uint64_t offset = addr;
  asm volatile(
      "cmp %[last], %k[offset]\n\t"
      "ja .Lm68k_memfault%=\n\t"
      ".pushsection .text.unlikely,\"ax\",@progbits\n"
      ".Lm68k_memfault%=:\n\t"
      "push %q[offset]\n\t"
      "push %q[size]\n\t"
      "push %q[line]\n\t"
      "pop %%rdx\n\t"
      "pop %%rsi\n\t"
      "pop %%rdi\n\t"
      "and $-16, %%rsp\n\t"
      "call MemFault\n\t"
      ".popsection"
      : [offset] "+r"(offset)
      : [last] "ri"(M68K_RAM_SIZE - size), [size] "ri"(uint64_t(size)),
        [line] "ri"(int64_t(line_no))
      : "cc");
  return m68kram + offset;
#else
  if (__builtin_expect(!MemInImage(addr, size), 0)) MemFault(addr, size, line_no);
  return m68kram + addr;
#endif
}

// Accessors of the control flow and the loader (checked: an address outside the image stops).
inline int32_t rdlong(uint32_t a) { return int32_t(do_get_mem_long(MemCheck(a, 4))); }
inline int32_t rdword(uint32_t a) { return int16_t(do_get_mem_word(MemCheck(a, 2))); }
inline int32_t rdbyte(uint32_t a) { return int8_t(do_get_mem_byte(MemCheck(a, 1))); }
inline void wrlong(uint32_t a, uint32_t v) { do_put_mem_long(MemCheck(a, 4), v); }

// Host-service side: registers, flags and memory.
inline int GetReg(int r) { return int(Regs[r & 15]); }
inline void SetReg(int r, int v) { Regs[r & 15] = uint32_t(v); }
inline int GetZFlag() { return nZ == 0 ? 1 : 0; }
inline int GetNFlag() { return int(N); }
inline int GetCFlag() { return int(C); }
inline int GetVFlag() { return int(V); }
inline int GetXFlag() { return int(X); }
inline void SetZFlag(int z) { nZ = (z & 0xFF) == 0 ? 1 : 0; }

// Host accessors never fault the process: outside the image reads give 0 and writes are dropped.
// Services that move blocks check whole ranges with MemInImage first.
inline int MemReadByte(uint32_t a) { return MemInImage(a, 1) ? int8_t(m68kram[a]) : 0; }
inline int MemReadWord(uint32_t a) {
  return MemInImage(a, 2) ? int16_t(do_get_mem_word(m68kram + a)) : 0;
}
inline int MemReadLong(uint32_t a) {
  return MemInImage(a, 4) ? int32_t(do_get_mem_long(m68kram + a)) : 0;
}
inline void MemWriteByte(uint32_t a, int v) {
  if (MemInImage(a, 1)) m68kram[a] = uint8_t(v);
}
inline void MemWriteWord(uint32_t a, int v) {
  if (MemInImage(a, 2)) {
    m68kram[a] = uint8_t(v >> 8);
    m68kram[a + 1] = uint8_t(v);
  }
}
inline void MemWriteLong(uint32_t a, int v) {
  if (MemInImage(a, 4)) do_put_mem_long(m68kram + a, uint32_t(v));
}

// Loader.
void Init680x0();
void load_binfile(const char* path);
uint32_t get_fixup(uint32_t previous, uint32_t codeEnd);
void m68k_print_line_no();

// Exceptions (raised from the timer thread).
void FlagException(int n);
// Blocks the program's thread until an exception can be entered at the next taken branch:
// returns at once outside the handler when one is pending or a handler has been entered since
// the last wait, else at the next raise of any number (with a handler or not). No raise is
// missed between the program's last look and the wait, because a raise leaves its number
// pending; and a raise that ended the last wait and was served at the branch back into the
// waiting loop is not waited for a second time.
void WaitForException();
// Set by each entry of a handler, cleared by the wait that returns for it.
extern bool exception_entered_since_wait;
// Bookkeeping of an exception entry: takes one raise of the lowest pending number,
// saves the flags and returns the handler address.
uint32_t EnterPendingExceptionCore();
// Restores the flags and returns the resume address, clearing rdest.
uint32_t ReturnFromExceptionCore();
// Host-call slot 0.
void SetExceptionHandler();

[[noreturn]] void ReportBadJumpTarget(uint32_t target);
// A branch to itself: nothing can ever change the machine again.
[[noreturn]] void Machine_Halted();
// Host-call slot 33: a service entry whose routine is not written yet (d0.w the entry, a0
// its name) ends the process with a failure status.
[[noreturn]] void Call_ServiceNotWritten();
// A host call to an empty slot.
[[noreturn]] void Machine_NullHostCall(int slot);

// The translated program.
void Start680x0();
