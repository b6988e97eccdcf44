// The body generator as its description states it, in C++: the list a seed gives (the star
// groups, the placement of the orbiting bodies level by level, the classification with its
// names, orbits, periods, angles and temperatures, the class handlers and the template
// bodies) and the copy of a predefined list, with the mends of docs/bodies.md (room before
// every record, a level that cannot grow ends, the class search ends at the last class,
// every record cleared before it is written, a rejected member of a group left out, names
// cut to their fields). Tables and names come from outside: the image's content and a name
// function, so that the routine's algorithm is what is compared.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "maths_fixture.h"

namespace bodyref {

// Generates a list of 64-byte big-endian records in one buffer and closes it with a zero long.
// Generator::Generate writes a first body or star group, then Place walks outward, classifies each
// body and calls itself for that body's satellites; Copy expands a ready list into the same
// layout. Globals carries the draw state, the counts and the naming levels through all of these
// calls, so the order of draws and writes decides the result. Tables and the name function supply
// all content. The buffer holds kRoom records and the end long: 61 * 64 + 4 = 3908 bytes.
constexpr int kRecord = 64, kRoom = 61, kListBytes = kRoom * kRecord + 4;
// The least mass that is treated as a star: Classify letters such a body, and Place checks
// starsToPlace before it keeps one.
constexpr uint32_t kStarMass = 17000000;

// A class's branch in RunHandler. TemperatureBand ends in Cold for the temperatures it does not
// take itself, and ChanceTwoDraws falls into ChanceOneDraw, so these pairs share their last steps.
enum Handler { None, TemperatureBand, Cold, Warm, Hot, Massless, ChanceTwoDraws, ChanceOneDraw };

// The 23 mass classes as parallel arrays. below[i] is the first mass too great for class i, and
// class 22 takes whatever is left; a model of 0 rejects the body. templateModels is indexed by
// half of a byte offset worked out in Templates.
struct Tables {
  uint16_t code[23], model[23], childSlot[23], kelvin[23];
  Handler handler[23];
  uint32_t below[23], heat[23];
  uint16_t curve[256];
  uint16_t placement[16][2];  // tilt, phase
  uint8_t templ[64], sized[3][64];
  uint16_t templateModels[48];
  // The models and codes the handlers give.
  uint16_t desert, ocean, settled, temperate, earthlike, greyMoon, frozenMoon, whiteDwarf;
};

// kind, seed -> the name module 9 writes.
using NameFn = std::function<std::string(int, uint32_t)>;

// Reset at the start of each list. parentIndex counts records from 1, with 0 for no parent. Around
// a satellite level Place puts back only s0, s1 and the four level counters; the other counts run
// on through the whole list.
struct Globals {
  uint32_t s0 = 0, s1 = 0;
  uint16_t bodyCount = 0;
  uint8_t classified = 0, starLetters = 0, levelZero = 0, levelOne = 0, deeper = 0, level = 0;
  uint16_t classifyingIndex = 0, parentIndex = 0;
  uint8_t starCount = 0, starsToPlace = 0;
  uint32_t systemMass = 0;
  uint16_t development = 0, templateParent = 0;
  uint8_t templates = 0, sized = 0;
};

// The test for 0 keeps the right shift below 32, which C++ leaves undefined.
inline uint32_t Rol(uint32_t v, int n) { return n ? v << n | v >> (32 - n) : v; }
inline uint16_t Ror16(uint16_t v, int n) { return uint16_t(v >> n | v << (16 - n)); }

// Turns an integer into a mantissa with bit 14 set (0x4000 to 0x7FFF, so positive as a signed
// word) and an exponent, dropping the bits below the top 15. With bias 25, x = 1 gives 0x4000 and
// 26.
inline void Pair(uint32_t x, int bias, uint16_t& m, int16_t& e) {
  if (!x) {
    // Zero has no top bit for the search below to find. It becomes mantissa 0, which Period and
    // Heat test before they divide.
    m = 0, e = int16_t(bias - 7);
    return;
  }
  int p = 31;
  while (!(x >> p)) p--;
  m = uint16_t(uint32_t(x << (31 - p)) >> 17);
  e = int16_t(p + 1 + bias);
}

// FloatSquareRootWord on d0 (its high word goes below the mantissa) and d1.w.
inline void FloatSqrt(uint32_t& d0, uint16_t& d1) {
  uint16_t lo = uint16_t(d0), hi = uint16_t(d0 >> 16);
  lo = uint16_t(lo + lo);
  int16_t e = int16_t(d1);
  const bool odd = e & 1;
  e = int16_t(kt::Asr(e, 1));
  // An odd exponent has no whole half, so the mantissa is halved and the exponent rounded up: 5
  // becomes 3, the half of 6. The arithmetic shift rounds down, so this holds for negative
  // exponents too: -3 gives -2, then -1.
  if (odd) lo = uint16_t(lo >> 1), e = int16_t(e + 1);
  d1 = uint16_t(e);
  const kt::Root r = kt::SquareRootRef(uint32_t(lo) << 16 | hi);
  d0 = uint32_t(r.high) << 16 | uint16_t(r.root >> 1);
}

// Set base before Generate, then read buf, g and limits. The tables are held by reference and must
// outlive the generator. Nothing in the class resizes buf, so record pointers stay valid while
// later records are added.
class Generator {
 public:
  Generator(const Tables& t, NameFn names) : t_(t), names_(std::move(names)) {}

  // Not cleared between lists: what lies past the end long may be left from an earlier one.
  std::vector<uint8_t> buf = std::vector<uint8_t>(kListBytes, 0);
  Globals g;
  std::string base;
  // Which of a list's limits the last list reached: a writer found no room, a star group
  // began with under three records of room, the 18 template bodies, a level that could not
  // grow.
  struct Limits {
    bool noRoom = false, groupLate = false, cap = false, stall = false;
  } limits;

  // GenerateBodies with d2 = 0 and d0 != 0.
  void Generate(uint32_t d0, uint32_t d1, uint8_t stars, uint8_t development, uint32_t d3Scale) {
    g = Globals();
    limits = Limits();
    g.development = development;
    g.systemMass = d1;
    g.s0 = d0, g.s1 = d1;
    g.starCount = g.starsToPlace = stars;
    const uint32_t S = d1;
    int a0 = 0;
    // With no star the first body needs a parent record to take its name from, so a temporary one
    // outside buf supplies base and a space. parentIndex is still 0 here, which keeps Complete
    // from working out a period, and a distance between the two buffers, for it.
    if (stars == 0) {
      uint8_t standIn[kRecord] = {};
      std::string n = base.substr(0, 21) + " ";
      for (size_t i = 0; i < n.size(); i++) standIn[34 + i] = uint8_t(n[i]);
      int last;
      uint16_t first;
      if (!Classify(S, uint16_t(S), d3Scale, a0, standIn, last, first)) {
        End(a0);
        return;
      }
      g.parentIndex = 1;
      a0 = last + kRecord;
      const uint32_t w = Next().first;
      Place(uint16_t(w), S, S >> 8, first, a0, &buf[0]);
      End(a0);
      return;
    }
    uint32_t scale, budget;
    uint16_t firstSlot, w;
    // A count of 128 or more is negative as a byte and takes this path too.
    if (stars == 1 || int8_t(stars) < 0) {
      g.starsToPlace = uint8_t(stars - 1);
      const uint16_t gg = uint16_t(Next().second) >> 3;
      scale = S;
      bool over = false;
      // Eight times the mass, held at the greatest long once a set top bit would be shifted out:
      // 100,000,000 gives 800,000,000, and 0x20000000 or more gives 0xFFFFFFFF.
      for (int i = 0; i < 3; i++) {
        if (scale & 0x80000000u) over = true;
        scale <<= 1;
      }
      if (over) scale = 0xFFFFFFFFu;
      Group(S, 0, gg, scale, a0, &buf[0]);
      g.parentIndex = 1;
      firstSlot = uint16_t(gg << 3);
      budget = S >> 6;
      w = uint16_t(Next().first);
    } else {
      const uint16_t gg = uint16_t(Next().second) >> 8;
      scale = 0xFFFFFFFFu;
      Group(S, 0, gg, scale, a0, &buf[0]);
      g.parentIndex = 1;
      firstSlot = uint16_t(gg << 4);
      g.starsToPlace--;
      budget = g.starsToPlace > 2 ? 0xFFFFFFFFu : S + 136000000u;
      // Setting the top bit before the signed shift leaves w between 0xE000 and 0xFFFF, so Place
      // stretches each gap by at least about 7/8 of the slot.
      w = uint16_t(Next().first | 0x8000);
      w = uint16_t(int16_t(w) >> 2);
    }
    Place(w, scale, budget, firstSlot, a0, &buf[0]);
    End(a0);
  }

  // GenerateBodies with d0 = 0: the predefined list at `list` (its elements, then its end).
  void Copy(const uint8_t* list) {
    // The list needs at least one element, at most 61, and each parent before its children,
    // because the period is worked out from the parent's record already in buf. g.bodyCount stays
    // 0.
    g = Globals();
    int out = 0;
    const uint8_t* e = list;
    do {
      uint8_t* r = &buf[size_t(out)];
      for (int i = 0; i < kRecord; i++) r[i] = 0;
      // Code 70 marks an element already in the record's layout, so it is copied byte for byte.
      if (W(e, 10) == 70) {
        for (int i = 0; i < kRecord; i++) r[i] = e[i];
      } else {
        uint16_t m;
        int16_t x;
        // The source holds the mass plus one, since a zero long ends the list: 1 stands for mass
        // 0.
        Pair(L(e, 0) - 1, 63, m, x);
        SetW(r, 0, m), SetW(r, 2, uint16_t(x));
        SetL(r, 4, L(e, 4));
        SetW(r, 8, W(e, 8)), SetW(r, 10, W(e, 10)), SetW(r, 12, W(e, 12));
        Pair(L(e, 14), 25, m, x);
        SetW(r, 14, m), SetW(r, 16, uint16_t(x));
        SetW(r, 18, W(e, 18));
        SetL(r, 28, L(e, 28)), SetL(r, 32, L(e, 32)), SetL(r, 56, L(e, 56));
        SetW(r, 62, W(e, 62));
        if (W(r, 8)) {
          const int parent = (W(r, 8) - 1) * kRecord;
          uint16_t pm, pe;
          Period(W(r, 14), W(r, 16), &buf[size_t(parent)], out - parent, true, pm, pe);
          SetW(r, 20, pm), SetW(r, 22, pe);
        }
        for (int i = 0; i < 24; i++) {
          r[34 + i] = e[34 + i];
          if (!e[34 + i]) break;
        }
      }
      out += kRecord;
      e += kRecord;
    } while (L(e, 0));
    SetL(&buf[size_t(out)], 0, 0);
    // The six bytes after the end long hold the counts that Generate would have gathered itself.
    g.classified = e[4], g.starLetters = e[5], g.levelZero = e[6], g.levelOne = e[7];
    g.templates = e[8], g.sized = e[9];
  }

  // High byte first whatever the host's order, so that records and list elements can be read and
  // written as plain bytes.
  static uint16_t W(const uint8_t* p, int o) { return uint16_t(p[o] << 8 | p[o + 1]); }
  static uint32_t L(const uint8_t* p, int o) { return uint32_t(W(p, o)) << 16 | W(p, o + 2); }
  static void SetW(uint8_t* p, int o, uint16_t v) { p[o] = uint8_t(v >> 8), p[o + 1] = uint8_t(v); }
  static void SetL(uint8_t* p, int o, uint32_t v) { SetW(p, o, uint16_t(v >> 16)), SetW(p, o + 2, uint16_t(v)); }

 private:
  const Tables& t_;
  NameFn names_;

  // Moves the shared pair on and returns both new halves. From s0 = 1, s1 = 0 it gives 41 and 32.
  // An added or dropped call changes every later draw at that level.
  std::pair<uint32_t, uint32_t> Next() {
    uint32_t s1 = g.s1 + g.s0;
    uint32_t s0 = Rol(g.s0, 3) + s1;
    s1 = Rol(s1, 5);
    s0 += s1;
    g.s0 = s0, g.s1 = s1;
    return {s0, s1};
  }
  // The table covers slots below 0x4000 in steps of 64, so 0x3FFF reads entry 255; beyond that the
  // curve is full.
  uint16_t Curve(uint16_t p) const { return p >= 0x4000 ? 0xFFFF : t_.curve[p >> 6]; }
  // The last start allowed is 3840, record 61; the end long then goes at 3904, the last four bytes
  // of buf.
  bool Room(int a0) {
    if (a0 <= (kRoom - 1) * kRecord) return true;
    limits.noRoom = true;
    return false;
  }
  void End(int a0) { SetL(&buf[size_t(a0)], 0, 0); }
  uint8_t* Rec(int a0) { return &buf[size_t(a0)]; }

  // The seed at offset 4 must be written first. Bit 7 of byte 59 marks a body with a name of its
  // own, and Classify gives the children of such a body names of their own as well. The name is
  // not cut here, so the function must return at most 23 characters.
  void Name(uint8_t* r, int kind) {
    r[59] |= 0x80;
    const std::string n = names_(kind, L(r, 4));
    for (size_t i = 0; i < n.size(); i++) r[34 + i] = uint8_t(n[i]);
    r[34 + n.size()] = 0;
  }
  // The text s cut to n characters, then `tail`, at the record's name.
  static void Derived(uint8_t* r, const std::string& s, size_t n, const std::string& tail) {
    // Callers cut to 22 characters for a tail of one and to 21 for a tail of two, so that the name
    // and its zero fill the 24 bytes from 34 to 57 at most.
    const std::string name = s.substr(0, std::min(n, s.size())) + tail;
    for (size_t i = 0; i < name.size(); i++) r[34 + i] = uint8_t(name[i]);
    r[34 + name.size()] = 0;
  }
  static std::string NameOf(const uint8_t* r) {
    std::string s;
    for (int i = 34; i < 58 && r[i]; i++) s += char(r[i]);
    return s;
  }

  // OrbitPeriodStep: the radius (m, e), the parent P; `distance` = the record's bytes after P.
  void Period(uint16_t m, uint16_t e, const uint8_t* P, int distance, bool pairRule, uint16_t& pm, uint16_t& pe) {
    // The period is the root of the radius cubed over the parent's mass, times 24283/32768. The
    // mantissa is multiplied twice as a Q15 fraction while the exponent is tripled; a parent of
    // mantissa 0 leaves the division out.
    int16_t E = int16_t(e);
    // Records 64 and 128 bytes after a centre (code 0) are the two members of its pair; one more
    // on the exponent doubles their radius.
    if (pairRule && W(P, 10) == 0 && distance >= 0 && distance <= 129) E = int16_t(E + 1);
    int16_t c = int16_t(uint32_t(2 * int32_t(int16_t(m)) * int16_t(m)) >> 16);
    c = int16_t(uint32_t(2 * int32_t(int16_t(m)) * c) >> 16);
    E = int16_t(3 * E);
    const uint16_t pmant = W(P, 0);
    if (pmant) {
      E = int16_t(E - int16_t(W(P, 2)));
      int16_t q = int16_t(int32_t(c) * 16384 / int16_t(pmant));
      if (q > -16384 && q < 16384) q = int16_t(q * 2), E = int16_t(E - 1);
      c = q;
    }
    E = int16_t(E + 1);
    uint32_t d0 = uint16_t(c);
    uint16_t d1 = uint16_t(E);
    FloatSqrt(d0, d1);
    pm = uint16_t(uint32_t(2 * int32_t(int16_t(uint16_t(d0))) * 24283) >> 16);
    pe = d1;
  }

  // The warming from the ancestors of the record r.
  uint16_t Heat(const uint8_t* r) {
    // Climbs the parent numbers to the root and adds up (heat / orbit radius) squared, using at
    // each step the radius of the body just left. Two square roots then give the fourth root of
    // the sum. The record's parent and radius must be written before this runs.
    uint16_t A = 0;
    int16_t X = 0;
    const uint8_t* K = r;
    while (W(K, 8)) {
      const uint8_t* P = &buf[size_t((W(K, 8) - 1) * kRecord)];
      if (L(P, 24)) {
        uint16_t q;
        int16_t x;
        Pair(L(P, 24), 50, q, x);
        int16_t qs = int16_t(q);
        if (W(K, 14)) {
          x = int16_t(x - int16_t(W(K, 16)));
          qs = int16_t(int32_t(qs) * 16384 / int16_t(W(K, 14)));
          if (qs > -16384 && qs < 16384) qs = int16_t(qs * 2), x = int16_t(x - 1);
        }
        x = int16_t(x + 1);
        qs = int16_t(uint32_t(2 * int32_t(qs) * qs) >> 16);
        x = int16_t(2 * x);
        uint16_t qq = uint16_t(qs);
        // Two terms add only at one exponent, so the smaller is shifted down to the larger; a gap
        // of 16 or more leaves nothing of it.
        if (x > X) {
          const int d = x - X;
          A = d >= 16 ? 0 : uint16_t(A >> d);
          X = x;
        } else {
          const int d = X - x;
          qq = d >= 16 ? 0 : uint16_t(qq >> d);
        }
        A = uint16_t(A + qq);
        // A sum that reaches bit 15 is halved, so the mantissa stays positive as a signed word for
        // the next term.
        if (A & 0x8000) A = uint16_t(A >> 1), X = int16_t(X + 1);
      }
      K = P;
    }
    uint32_t d0 = A;
    uint16_t d1 = uint16_t(X);
    FloatSqrt(d0, d1);
    FloatSqrt(d0, d1);
    const int16_t E = int16_t(d1);
    // Turns the pair into whole degrees: mantissa 0x4000 with exponent 10 gives 0x40000000 >> 21 =
    // 512. Too great an exponent gives 0xFFFF.
    if (E > 31) return 0xFFFF;
    const int s = 31 - E;
    if (s >= 32) return 0;
    return uint16_t((uint32_t(uint16_t(d0)) << 16) >> s);
  }

  // ClassifyBodyRecord: false when rejected (or no room). `last` = the last record written.
  bool Classify(uint32_t mass, uint16_t slot, uint32_t scale, int a0, const uint8_t* parent, int& last,
                uint16_t& childSlot) {
    childSlot = 0;
    if (!Room(a0)) return false;
    uint8_t* r = Rec(a0);
    for (int i = 0; i < kRecord; i++) r[i] = 0;
    int i = 0;
    while (i < 22 && mass >= t_.below[i]) i++;
    SetW(r, 10, t_.code[i]);
    SetW(r, 32, t_.kelvin[i]);
    SetL(r, 24, t_.heat[i]);
    childSlot = t_.childSlot[i];
    SetW(r, 12, t_.model[i]);
    // The record is partly written by now, but the caller leaves a0 where it is, so the next body
    // clears and reuses it.
    if (!t_.model[i]) return false;
    g.classified++;
    // The name.
    if (mass >= kStarMass) {
      // The count rises even for a body with no parent, which gets base and a space but no letter.
      g.starLetters++;
      Derived(r, base, 21, g.parentIndex ? std::string(" ") + char(64 + g.starLetters) : " ");
    } else if (parent[59] & 0x80) {
      SetL(r, 4, g.s1);
      Name(r, 10);
    } else if (g.level == 0) {
      // The parent's name with a number: 1 to 9 as one digit, then 10 as "1" and "0". The next
      // level adds letters from a, deeper ones digits again.
      const int c = ++g.levelZero;
      if (c < 10) Derived(r, NameOf(parent), 22, std::string(1, char('0' + c)));
      else Derived(r, NameOf(parent), 21, std::string("1") + char('0' + c - 10));
    } else if (g.level == 1) {
      Derived(r, NameOf(parent), 22, std::string(1, char(96 + ++g.levelOne)));
    } else {
      Derived(r, NameOf(parent), 22, std::string(1, char('0' + ++g.deeper)));
    }
    last = Complete(mass, slot, scale, a0, parent, t_.handler[i]);
    return true;
  }

  int Complete(uint32_t mass, uint16_t slot, uint32_t scale, int a0, const uint8_t* parent, Handler h) {
    uint8_t* r = Rec(a0);
    // scale * slot / 65536 in two halves, so the slot is a fraction of the scale: 0x20000 with
    // slot 0x8000 gives 0x10000. The sum cannot overflow 32 bits.
    const uint32_t rad = uint32_t((uint64_t(scale & 0xFFFF) * slot) >> 16) + (scale >> 16) * slot;
    SetL(r, 14, rad);
    if (rad) {
      uint16_t m;
      int16_t e;
      Pair(rad, 25, m, e);
      SetW(r, 14, m), SetW(r, 16, uint16_t(e));
      uint16_t pm = 0, pe = 0;
      if (g.parentIndex) Period(m, uint16_t(e), parent, int(r - parent), true, pm, pe);
      SetW(r, 20, pm), SetW(r, 22, pe);
      SetW(r, 18, uint16_t(g.s0));
    }
    SetL(r, 4, g.s1);
    g.bodyCount++;
    SetW(r, 8, g.parentIndex);
    uint16_t m;
    int16_t e;
    Pair(mass, 63, m, e);
    SetW(r, 0, m), SetW(r, 2, uint16_t(e));
    const uint16_t hw = uint16_t(g.s0 >> 16);
    SetW(r, 28, uint16_t((uint32_t(hw) * hw) >> 24));
    const uint16_t gw = Ror16(hw, 3);
    SetW(r, 30, uint16_t(W(parent, 62) + ((uint32_t(gw) * gw) >> 20)));
    const uint16_t k = W(r, 4);
    const uint16_t v = uint16_t((uint32_t(k) * k) >> 17);
    SetW(r, 62, v);
    r[58] = uint8_t(v & 3);
    // Overwrites byte 59, so the mark set by a name from Classify is lost here; only a handler's
    // name leaves it on.
    r[59] = g.level;
    // Heat follows the parent number and radius written above, and RunHandler below chooses by the
    // warmed temperature, so this step has to stay between them.
    if (int16_t(W(r, 32)) <= 1000) SetW(r, 32, uint16_t(W(r, 32) + Heat(r)));
    SetW(r, 60, 0);
    g.templateParent = g.bodyCount;
    return RunHandler(h, mass, a0);
  }

  // Templates(n, group) and Sized(size): `a0` the last record, returned as the new last.
  int Templates(int a0, uint16_t n, int group) {
    if (g.templates >= 18) return a0;
    // Works on a copy of the draw state, so the number of template bodies does not shift later
    // draws.
    uint32_t x = g.s0, y = g.s1;
    // One to four bodies. With n = 6 and a low word of 0xC000 the product gives 4, cut to 3, so
    // four passes; n = 0 always gives one.
    uint32_t c = (uint32_t(uint16_t(g.s1)) * n) >> 16;
    if (c >= 4) c = 3;
    for (uint32_t pass = 0; pass <= c; pass++) {
      y += x;
      x = Rol(x, 5) + y;
      x = x << 16 | x >> 16;
      x += y;
      if (!Room(a0 + kRecord)) return a0;
      a0 += kRecord;
      uint8_t* r = Rec(a0);
      for (int i = 0; i < kRecord; i++) r[i] = t_.templ[i];
      SetL(r, 0, 57);
      SetW(r, 8, g.templateParent);
      SetL(r, 4, x);
      g.bodyCount++;
      const int k = g.bodyCount & 15;
      SetW(r, 30, t_.placement[k][0]);
      SetW(r, 18, t_.placement[k][1]);
      Name(r, 6);
      // A byte offset into the models: the group, a step by development and two bits of the seed.
      // Group 24, development 100 and bits worth 4 give 24 + 6 + 4 = 34, entry 17. The greatest,
      // 72 + 14 + 6 = 92, is entry 46 of 48.
      const int off = group + ((g.development >> 4) & 30) + (W(r, 4) & 6);
      SetW(r, 12, t_.templateModels[off / 2]);
      if (++g.templates >= 18) {
        limits.cap = true;
        break;
      }
    }
    return a0;
  }
  int Sized(int a0, int size) {
    if (g.templates >= 18) return a0;
    if (!Room(a0 + kRecord)) return a0;
    g.templates++, g.sized++;
    a0 += kRecord;
    uint8_t* r = Rec(a0);
    const uint8_t* src = t_.sized[size == 0 ? 0 : size == 1 ? 1 : 2];
    for (int i = 0; i < kRecord; i++) r[i] = src[i];
    SetL(r, 0, 57);
    SetL(r, 4, g.s0);
    SetW(r, 8, g.templateParent);
    g.bodyCount++;
    SetW(r, 14, 32767), SetW(r, 16, 34);
    uint16_t pm, pe;
    // bodyCount is now this record's own number, so the difference steps back to the parent:
    // number 5 with parent 3 goes back two records.
    Period(32767, 34, Rec(a0 + (int(g.templateParent) - int(g.bodyCount)) * kRecord), 0, false, pm, pe);
    SetW(r, 20, pm), SetW(r, 22, pe);
    Name(r, 7);
    return a0;
  }
  int SizedBySettlement(int a0, uint16_t D) {
    if (D < 30) return a0;
    return Sized(a0, D < 50 ? 0 : D < 242 ? 1 : 2);
  }
  int Settled(int a0, uint16_t D) {
    uint8_t* r = Rec(a0);
    SetW(r, 32, 295), SetW(r, 12, t_.settled), SetW(r, 10, 22);
    Name(r, 8);
    a0 = Templates(a0, uint16_t(D >> 5), 0);
    return SizedBySettlement(a0, D);
  }

  // Returns the last record written, which may be a template body after a0; callers go on from
  // there.
  int RunHandler(Handler h, uint32_t mass, int a0) {
    uint8_t* r = Rec(a0);
    const uint16_t D = g.development;
    const uint16_t T = W(r, 32);
    const int16_t Ts = int16_t(T);
    switch (h) {
      case None:
        return a0;
      case TemperatureBand: {
        if (T > 313) {
          SetW(r, 12, t_.desert), SetW(r, 10, 24), SetW(r, 32, uint16_t(T + (uint16_t(mass) >> 1)));
          return a0;
        }
        if (T > 215) {
          SetW(r, 32, uint16_t(T + 35));
          const uint32_t s0 = Next().first;
          // x runs from 0 to 63 and y from 1 at 216 degrees to 98 at 313, so colder bodies pass
          // more often: 62 of 64 values at 216, none from 278 up.
          const uint8_t x = uint8_t(uint8_t(s0) >> 2), y = uint8_t(uint8_t(T + 35) - 250);
          if (x > y) {
            if (D < 120) {
              SetW(r, 12, t_.ocean), SetW(r, 10, 16);
              return a0;
            }
            return Settled(a0, D);
          }
          if (D < 4) return a0;
          Name(r, 9);
          if (D < 16) return a0;
          if (int16_t(W(r, 32)) <= 280) {
            SetW(r, 12, t_.temperate);
            a0 = Templates(a0, uint16_t(D >> 6), 48);
            if (D >= 40) a0 = Sized(a0, D < 80 ? 0 : 1);
            return a0;
          }
          int group = 0;
          if ((g.s0 & 15) == 0) SetW(r, 12, t_.ocean), group = 72;
          a0 = Templates(a0, uint16_t(D >> 5), group);
          return SizedBySettlement(a0, D);
        }
        if (Ts >= 170) {
          SetW(r, 32, uint16_t(T + 25));
          if (D >= 200) return Settled(a0, D);
          SetW(r, 12, t_.desert), SetW(r, 10, 12);
          return a0;
        }
        if (Ts >= 66 && Ts <= 123) {
          SetW(r, 32, uint16_t(T + 22)), SetW(r, 12, t_.earthlike), SetW(r, 10, 14);
          return a0;
        }
        return RunHandler(Cold, mass, a0);
      }
      case Cold: {
        const int16_t T2 = int16_t(T + 20);
        SetW(r, 32, uint16_t(T2));
        if (D >= 150 && T2 >= 273 && T2 <= 313) {
          SetW(r, 32, 295), SetW(r, 12, t_.greyMoon), SetW(r, 10, 18);
          Name(r, 8);
          a0 = Templates(a0, uint16_t(D >> 6), 0);
          return Sized(a0, D < 180 ? 0 : 1);
        }
        SetW(r, 12, t_.frozenMoon), SetW(r, 10, 8);
        if (T2 > 530) return a0;
        if (!((D >= 200 && T2 >= 160) || (T2 >= 180 && D > 6))) return a0;
        if (int16_t(W(r, 2)) >= 71) SetW(r, 2, 71);
        Name(r, 10);
        if (D < 30) return a0;
        a0 = Templates(a0, 0, 24);
        if (D < 100) return a0;
        return Sized(a0, D < 170 ? 0 : 1);
      }
      case Warm:
        if (Ts > 500 || Ts < 150) return a0;
        // Above development 180 the whole range 150 to 500 passes; otherwise it takes at least 200
        // degrees and development above 8.
        if (D <= 180 && (Ts < 200 || D <= 8)) return a0;
        Name(r, 10);
        if (D < 45) return a0;
        a0 = Templates(a0, 0, 24);
        if (D < 150) return a0;
        return Sized(a0, 0);
      case Hot:
        if (Ts < 220 || D <= 50) return a0;
        Name(r, 10);
        if (D < 80) return a0;
        return Templates(a0, 0, 24);
      case Massless:
        // The pair that Pair gives for mass 0: mantissa 0 and exponent 63 - 7.
        SetL(r, 0, 56);
        if (Ts < 220 || D <= 50) return a0;
        Name(r, 10);
        return a0;
      case ChanceTwoDraws:
        // Both draws must have the top bit set, one chance in four; ChanceOneDraw alone has one in
        // two. The draws move the shared state on even when nothing changes.
        if (!(Next().first & 0x80000000u)) return a0;
        [[fallthrough]];
      case ChanceOneDraw:
        if (!(Next().first & 0x80000000u)) return a0;
        if (int16_t(g.bodyCount) <= 2) return a0;
        SetW(r, 12, t_.whiteDwarf), SetW(r, 10, 50), SetL(r, 24, 994), SetW(r, 32, 11273);
        SetW(r, 2, uint16_t(W(r, 2) - 1));
        return a0;
    }
    return a0;
  }

  // AddBodyRecord: a0 advanced past what it wrote; returns d0.
  uint32_t Group(uint32_t M, uint16_t slot, uint16_t memberSlot, uint32_t scale, int& a0, const uint8_t* parent) {
    const uint16_t keptParent = g.parentIndex;
    uint32_t out = M;
    // In these ranges the group is a star and a companion of a quarter of its mass; otherwise it
    // is a centre record and two stars around it.
    const bool two = (M >= 170000000u && M < 175000000u) || M >= 0xFFFFFFEFu;
    if (a0 > (kRoom - 3) * kRecord) limits.groupLate = true;
    int last;
    uint16_t child;
    if (!two) {
      if (!Room(a0)) {
        g.parentIndex = keptParent;
        return M;
      }
      uint8_t* c = Rec(a0);
      for (int i = 0; i < kRecord; i++) c[i] = 0;
      SetW(c, 10, 0), SetW(c, 12, 32);
      Complete(M, slot, scale, a0, parent, None);
      // The centre's name.
      std::string n;
      size_t i = 0;
      bool zero = false;
      for (; i < 12; i++) {
        if (i >= base.size()) {
          zero = true;
          break;
        }
        n += base[i];
      }
      n += zero ? " " : ".";
      // The letters are those the next two stars will get from Classify, which has not counted
      // them yet. A base of 12 characters or more is cut there and followed by a full stop.
      n += char('A' + g.starLetters);
      n += ',';
      n += char('A' + g.starLetters + 1);
      for (size_t j = 0; j < n.size(); j++) c[34 + j] = uint8_t(n[j]);
      c[34 + n.size()] = 0;
      const int centre = a0;
      a0 += kRecord;
      g.parentIndex = g.bodyCount;
      const uint32_t s0 = Next().first;
      // f lies between 0xE000 and 0xFFFF, so the second star has about 7/8 of M or more: for
      // 200,000,000 at least 3051 * 57344 = 174,956,544. The floor below keeps it a star.
      const uint16_t f = uint16_t(int16_t(uint16_t(s0 | 0x8000)) >> 2);
      uint32_t M2 = (M >> 16) * f;
      if (M2 < kStarMass) M2 = kStarMass;
      const uint64_t sum = uint64_t(M) + M2;
      uint16_t mm;
      int16_t me;
      Pair(sum > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(sum), 63, mm, me);
      // The centre takes the mass of both stars before they are classified, because their periods
      // divide by it.
      SetW(Rec(centre), 0, mm), SetW(Rec(centre), 2, uint16_t(me));
      SetL(Rec(centre), 4, g.s1);
      const int firstStar = a0;
      if (Classify(M, memberSlot, scale, a0, Rec(centre), last, child)) {
        SetW(Rec(firstStar), 18, 0);
        // Bodies around the centre have it as parent, not the stars, so Heat would find no warmth
        // unless the centre carried some.
        SetL(Rec(centre), 24, L(Rec(firstStar), 24));
        a0 = last + kRecord;
      }
      const int secondStar = a0;
      if (Classify(M2, memberSlot, scale, a0, Rec(centre), last, child)) {
        SetW(Rec(secondStar), 18, 32767);
        a0 = last + kRecord;
      }
    } else {
      const uint8_t* companionParent = parent;
      const int star = a0;
      if (Classify(M, slot, scale, a0, parent, last, child)) {
        a0 = last + kRecord;
        g.parentIndex = g.bodyCount;
        companionParent = Rec(star);
      }
      out = M >> 2;
      if (Classify(out, memberSlot, scale, a0, companionParent, last, child)) a0 = last + kRecord;
    }
    g.parentIndex = keptParent;
    return out;
  }

  // PlaceOrbitingBodies.
  void Place(uint16_t w, uint32_t scale, uint32_t budget, uint16_t p, int& a0, const uint8_t* parent) {
    // Moves slot p outward while u adds up the share of the curve already used. It ends when u is
    // nearly full, the slot overflows, a gap is 0 or 60 bodies exist. parentIndex is put back on
    // each way out.
    const uint16_t keptParent = g.parentIndex;
    scale = scale & 0x80000000u ? 0xFFFFFFFFu : scale << 1;
    uint16_t u = Curve(p);
    do {
      const uint16_t r = uint16_t(Next().first) >> 3;
      // The gap is 3/8 of p and a drawn part. With p = 800 and f = 36,864 it is 300 + 450 = 750:
      // the body lies at 1175 and the next search starts at 1550.
      uint32_t gap = (p >> 2) + (p >> 3);
      const uint32_t f = uint32_t(r) + w;
      const uint32_t stretch = f > 0xFFFF ? p : (uint32_t(p) * (f & 0xFFFF)) >> 16;
      gap += stretch;
      if (gap == 0) limits.stall = true;
      if (gap > 0xFFFF || gap == 0) break;
      const uint16_t d = uint16_t(Curve(uint16_t(p + gap)) - u);
      const uint16_t r2 = uint16_t(Next().first);
      // The fourth power of a fraction, so small shares are likelier: 0x8000 gives 0x1000, a
      // sixteenth. What is not taken of d stays open to the next body, since u rises only by inc.
      uint32_t tt = (uint32_t(r2) * r2) >> 16;
      tt = (tt * tt) >> 16;
      const uint16_t inc = uint16_t((uint32_t(d) * tt) >> 16);
      u = uint16_t(u + inc);
      uint32_t mass = uint32_t(((budget & 0xFFFF) * inc) >> 16) + (budget >> 16) * inc;
      const uint16_t bodySlot = uint16_t(p + (gap >> 1));
      if (uint32_t(p) + gap > 0xFFFF) break;
      p = uint16_t(p + gap);
      if (mass < 32) continue;
      if (mass < 15000) mass >>= 3;
      uint16_t first = 0;
      bool nested = false;
      if (mass >= kStarMass) {
        if (!g.starsToPlace) {
          // No stars are left to place, so the mass is drawn again; at most 65535 * 259 =
          // 16,973,565, it stays below kStarMass.
          mass = uint16_t(Next().first) * 259u;
        } else {
          const uint32_t half = g.systemMass >> 1;
          if (mass > half) mass = half;
          // A group uses up two of the stars to place, one here and one after it. The last star
          // alone is classified as a single body.
          if (--g.starsToPlace) {
            const uint16_t ms = uint16_t(uint16_t(Next().second) >> 11);
            const uint16_t before = g.bodyCount;
            Group(mass, bodySlot, ms, scale, a0, parent);
            g.parentIndex = uint16_t(before + 1);
            mass >>= 2;
            g.starsToPlace--;
            first = 0x3000;
            nested = true;
          }
        }
      }
      if (!nested) {
        // Classify may add template bodies after this one, so its own number comes from the count
        // before the call.
        g.classifyingIndex = g.bodyCount;
        if (g.bodyCount >= 60) break;
        int last;
        if (!Classify(mass, bodySlot, scale, a0, parent, last, first)) {
          g.parentIndex = keptParent;
          continue;
        }
        g.parentIndex = uint16_t(g.classifyingIndex + 1);
        a0 = last + kRecord;
      }
      // The satellites.
      uint32_t m = mass;
      // Undoes the division by 8 above, so satellites are measured from the undivided mass: 8000
      // was stored as 1000 and is 8000 again.
      if (m < 15000) m <<= 3;
      const uint8_t* np = &buf[size_t((g.parentIndex - 1) * kRecord)];
      const Globals kept = g;
      g.level++;
      if (m >= kStarMass) g.levelZero = g.levelOne = g.deeper = g.level = 0;
      const uint32_t ns = std::min(m, scale >> 6);
      // Each level shares out at most 1/128 of its body's mass, and masses under 32 are skipped,
      // so the recursion comes to an end.
      const uint32_t nb = m >> 7;
      const uint16_t nw = uint16_t(Next().first);
      Place(nw, ns, nb, first, a0, np);
      // Later siblings draw as if the satellites had drawn nothing, and go on with their own
      // numbering.
      g.s0 = kept.s0, g.s1 = kept.s1;
      g.levelZero = kept.levelZero, g.levelOne = kept.levelOne, g.deeper = kept.deeper, g.level = kept.level;
      g.parentIndex = keptParent;
    } while (u < 0xFFE0);
    g.parentIndex = keptParent;
  }
};

}  // namespace bodyref
