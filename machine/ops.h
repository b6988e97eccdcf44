// The operations of the instruction bodies, one template per operation (tools/xlat/semantics.h
// names the one each operation uses). S is the operand size in bits; W says which flag groups
// the body computes (the others are dead). Operands come in cut to S bits and results go out
// the same way.
#pragma once
#include <cstdint>

#include "machine/machine.h"
#include "machine/names.h"

// A divide by zero: a diagnostic, then the register is left as it was.
void DivideByZero();

namespace m68k {

template <int S>
constexpr uint32_t Mask = S == 8 ? 0xFFu : S == 16 ? 0xFFFFu : 0xFFFFFFFFu;

template <int S>
inline uint32_t Msb(uint32_t v) {
  return (v >> (S - 1)) & 1;
}

template <int S>
inline uint32_t Sext(uint32_t v) {
  if constexpr (S == 8) return uint32_t(int32_t(int8_t(v)));
  if constexpr (S == 16) return uint32_t(int32_t(int16_t(v)));
  return v;
}

// N and Z from the result, V and C as given; each group only when it is wanted.
template <int S, unsigned W>
inline void SetNVCZ(uint32_t r, uint32_t v, uint32_t c) {
  if constexpr ((W & WNVC) != 0) {
    N = Msb<S>(r);
    V = v;
    C = c;
  }
  if constexpr ((W & WZ) != 0) nZ = r;
}

template <int S, unsigned W>
inline uint32_t Logic(uint32_t r) {
  SetNVCZ<S, W>(r, 0, 0);
  return r;
}

template <int S, unsigned W>
inline uint32_t And(uint32_t d, uint32_t s) {
  return Logic<S, W>(d & s);
}

template <int S, unsigned W>
inline uint32_t Or(uint32_t d, uint32_t s) {
  return Logic<S, W>(d | s);
}

template <int S, unsigned W>
inline uint32_t Eor(uint32_t d, uint32_t s) {
  return Logic<S, W>(d ^ s);
}

template <int S, unsigned W>
inline uint32_t Not(uint32_t d) {
  return Logic<S, W>(~d & Mask<S>);
}

// ext.w takes the low byte to a word, ext.l the low word to a long.
template <int S, unsigned W>
inline uint32_t Ext(uint32_t d) {
  if constexpr (S == 16) return Logic<16, W>(Sext<8>(d) & 0xFFFFu);
  return Logic<32, W>(Sext<16>(d));
}

template <int S, unsigned W>
inline uint32_t Swap(uint32_t d) {
  return Logic<32, W>(d << 16 | d >> 16);
}

template <int S, unsigned W>
inline uint32_t Add(uint32_t d, uint32_t s) {
  uint32_t r = (d + s) & Mask<S>;
  uint32_t c = S == 32 ? r < d : ((d + s) >> S) & 1;
  SetNVCZ<S, W>(r, Msb<S>((s ^ r) & (d ^ r)), c);
  if constexpr ((W & WX) != 0) X = c;
  return r;
}

template <int S, unsigned W>
inline uint32_t Sub(uint32_t d, uint32_t s) {
  uint32_t r = (d - s) & Mask<S>;
  uint32_t c = s > d;
  SetNVCZ<S, W>(r, Msb<S>((s ^ d) & (r ^ d)), c);
  if constexpr ((W & WX) != 0) X = c;
  return r;
}

template <int S, unsigned W>
inline void Cmp(uint32_t d, uint32_t s) {
  Sub<S, W & ~WX>(d, s);
}

template <int S, unsigned W>
inline uint32_t Neg(uint32_t d) {
  uint32_t r = (0u - d) & Mask<S>;
  SetNVCZ<S, W>(r, Msb<S>(d & r), r != 0);
  if constexpr ((W & WX) != 0) X = r != 0;
  return r;
}

// The operations with extend: X in, X out, and Z only ever cleared.
template <int S, unsigned W>
inline uint32_t WithExtend(uint32_t r, uint32_t v, uint32_t c) {
  SetNVCZ<S, W & ~WZ>(r, v, c);
  if constexpr ((W & WX) != 0) X = c;
  if constexpr ((W & WZ) != 0) nZ |= r;
  return r;
}

template <int S, unsigned W>
inline uint32_t Addx(uint32_t d, uint32_t s) {
  uint64_t t = uint64_t(d) + s + (X != 0);
  uint32_t r = uint32_t(t) & Mask<S>;
  return WithExtend<S, W>(r, Msb<S>((s ^ r) & (d ^ r)), uint32_t(t >> S) & 1);
}

template <int S, unsigned W>
inline uint32_t Subx(uint32_t d, uint32_t s) {
  uint32_t x = X != 0;
  uint32_t r = (d - s - x) & Mask<S>;
  return WithExtend<S, W>(r, Msb<S>((s ^ d) & (r ^ d)), uint64_t(s) + x > d);
}

template <int S, unsigned W>
inline uint32_t Negx(uint32_t d) {
  uint32_t x = X != 0;
  uint32_t r = (0u - d - x) & Mask<S>;
  return WithExtend<S, W>(r, Msb<S>(d & r), (uint64_t(d) + x) != 0);
}

// Multiplies and divides work on a data register in place: a divide that overflows leaves it.
template <unsigned W>
inline void Mulu(uint32_t& reg, uint32_t s) {
  reg = Logic<32, W>((reg & 0xFFFF) * (s & 0xFFFF));
}

template <unsigned W>
inline void Muls(uint32_t& reg, uint32_t s) {
  reg = Logic<32, W>(uint32_t(int32_t(int16_t(reg)) * int32_t(int16_t(s))));
}

template <unsigned W>
inline void DivOverflow() {
  if constexpr ((W & WNVC) != 0) {
    N = 1;
    V = 1;
    C = 0;
  }
}

template <unsigned W>
inline void Divu(uint32_t& reg, uint32_t s) {
  s &= 0xFFFF;
  if (s == 0) {
    DivideByZero();
    DivOverflow<W>();
    return;
  }
  uint32_t q = reg / s, rem = reg % s;
  if (q > 0xFFFF) {
    DivOverflow<W>();
    return;
  }
  reg = rem << 16 | q;
  if constexpr ((W & WNVC) != 0) {
    N = (q >> 15) & 1;
    V = 0;
    C = 0;
  }
  if constexpr ((W & WZ) != 0) nZ = q;
}

template <unsigned W>
inline void Divs(uint32_t& reg, uint32_t s) {
  int32_t dv = int16_t(s);
  int32_t dd = int32_t(reg);
  if (dv == 0) {
    DivideByZero();
    DivOverflow<W>();
    return;
  }
  if (dd == INT32_MIN && dv == -1) {
    DivOverflow<W>();
    return;
  }
  int32_t q = dd / dv, rem = dd % dv;
  if (q < -32768 || q > 32767) {
    DivOverflow<W>();
    return;
  }
  reg = uint32_t(rem & 0xFFFF) << 16 | uint32_t(q & 0xFFFF);
  if constexpr ((W & WNVC) != 0) {
    N = q < 0;
    V = 0;
    C = 0;
  }
  if constexpr ((W & WZ) != 0) nZ = uint32_t(q & 0xFFFF);
}

// Shifts and rotates: n is the count (1 to 8 written, or a register's low six bits).
template <int S, unsigned W>
inline uint32_t Asl(uint32_t d, uint32_t n) {
  uint32_t r, c, v;
  if (n == 0) {
    r = d;
    c = 0;
    v = 0;
  } else if (n < uint32_t(S)) {
    r = (d << n) & Mask<S>;
    c = (d >> (S - n)) & 1;
    uint64_t top = uint64_t(d) >> (S - 1 - n);  // bits S-1 .. S-1-n
    uint64_t all = (uint64_t(1) << (n + 1)) - 1;
    top &= all;
    v = top != 0 && top != all;
  } else {
    r = 0;
    c = n == uint32_t(S) ? d & 1 : 0;
    v = d != 0;
  }
  SetNVCZ<S, W>(r, v, c);
  if constexpr ((W & WX) != 0)
    if (n) X = c;
  return r;
}

template <int S, unsigned W>
inline uint32_t Lsl(uint32_t d, uint32_t n) {
  uint32_t r, c;
  if (n == 0) {
    r = d;
    c = 0;
  } else if (n < uint32_t(S)) {
    r = (d << n) & Mask<S>;
    c = (d >> (S - n)) & 1;
  } else {
    r = 0;
    c = n == uint32_t(S) ? d & 1 : 0;
  }
  SetNVCZ<S, W>(r, 0, c);
  if constexpr ((W & WX) != 0)
    if (n) X = c;
  return r;
}

template <int S, unsigned W>
inline uint32_t Asr(uint32_t d, uint32_t n) {
  uint32_t r, c;
  uint32_t sign = Msb<S>(d);
  if (n == 0) {
    r = d;
    c = 0;
  } else if (n < uint32_t(S)) {
    r = uint32_t(int32_t(Sext<S>(d)) >> n) & Mask<S>;
    c = (d >> (n - 1)) & 1;
  } else {
    r = sign ? Mask<S> : 0;
    c = sign;
  }
  SetNVCZ<S, W>(r, 0, c);
  if constexpr ((W & WX) != 0)
    if (n) X = c;
  return r;
}

template <int S, unsigned W>
inline uint32_t Lsr(uint32_t d, uint32_t n) {
  uint32_t r, c;
  if (n == 0) {
    r = d;
    c = 0;
  } else if (n < uint32_t(S)) {
    r = d >> n;
    c = (d >> (n - 1)) & 1;
  } else {
    r = 0;
    c = n == uint32_t(S) ? Msb<S>(d) : 0;
  }
  SetNVCZ<S, W>(r, 0, c);
  if constexpr ((W & WX) != 0)
    if (n) X = c;
  return r;
}

template <int S, unsigned W>
inline uint32_t Rol(uint32_t d, uint32_t n) {
  uint32_t k = n % S;
  uint32_t r = k ? ((d << k) | (d >> (S - k))) & Mask<S> : d;
  SetNVCZ<S, W>(r, 0, n ? r & 1 : 0);
  return r;
}

template <int S, unsigned W>
inline uint32_t Ror(uint32_t d, uint32_t n) {
  uint32_t k = n % S;
  uint32_t r = k ? ((d >> k) | (d << (S - k))) & Mask<S> : d;
  SetNVCZ<S, W>(r, 0, n ? Msb<S>(r) : 0);
  return r;
}

// Rotations through X work on the S+1 bits of X and the operand.
template <int S, unsigned W>
inline uint32_t Roxl(uint32_t d, uint32_t n) {
  uint64_t x = X != 0;
  uint32_t k = n % (S + 1);
  uint64_t v = x << S | d;
  uint64_t all = (uint64_t(1) << (S + 1)) - 1;
  if (k) v = ((v << k) | (v >> (S + 1 - k))) & all;
  uint32_t r = uint32_t(v) & Mask<S>;
  uint32_t nx = uint32_t(v >> S) & 1;
  SetNVCZ<S, W>(r, 0, nx);
  if constexpr ((W & WX) != 0) X = nx;
  return r;
}

template <int S, unsigned W>
inline uint32_t Roxr(uint32_t d, uint32_t n) {
  uint64_t x = X != 0;
  uint32_t k = n % (S + 1);
  uint64_t v = x << S | d;
  uint64_t all = (uint64_t(1) << (S + 1)) - 1;
  if (k) v = ((v >> k) | (v << (S + 1 - k))) & all;
  uint32_t r = uint32_t(v) & Mask<S>;
  uint32_t nx = uint32_t(v >> S) & 1;
  SetNVCZ<S, W>(r, 0, nx);
  if constexpr ((W & WX) != 0) X = nx;
  return r;
}

// Bit operations: Z tells whether the bit was 0; the others return the changed value.
template <unsigned W>
inline void Btst(uint32_t v, uint32_t bit) {
  if constexpr ((W & WZ) != 0) nZ = (v >> bit) & 1;
}

template <unsigned W>
inline uint32_t Bchg(uint32_t v, uint32_t bit) {
  Btst<W>(v, bit);
  return v ^ (1u << bit);
}

template <unsigned W>
inline uint32_t Bclr(uint32_t v, uint32_t bit) {
  Btst<W>(v, bit);
  return v & ~(1u << bit);
}

template <unsigned W>
inline uint32_t Bset(uint32_t v, uint32_t bit) {
  Btst<W>(v, bit);
  return v | (1u << bit);
}

}  // namespace m68k
