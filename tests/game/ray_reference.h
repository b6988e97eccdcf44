// The model ray test as its rules state it, in double precision: each step's face list
// clipped exactly (the planes of the model's byte normals through its vertices), the
// interval kept as segments of real keys (a hole covers what is open, a region ends the ray
// at its surface, a solid keeps the open part inside it), sub-models in their own axes and
// merged, and the first segment that stops the ray. It reads the model's bytes from memory,
// so it serves hand-written and compiled models alike.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "kernel_fixture.h"

namespace kt {

struct RefSeg {
  double key;
  int state, tag;
};

// The list of one context, the rules of the three operations on real keys.
class RefList {
 public:
  RefList() { segs = {{0, 2, 31}}; }
  static bool Open(int s) { return s & 2; }
  // The index of the segment holding key k (the last that starts at or before it).
  size_t At(double k) const {
    size_t i = 0;
    while (i + 1 < segs.size() && segs[i + 1].key <= k) i++;
    return i;
  }
  void Hole(double d0, double d1, int tag) {
    Split(d0), Split(d1);
    for (RefSeg& s : segs)
      if (s.key >= d0 && s.key < d1 && Open(s.state)) s.state = 8, s.tag = tag;
  }
  void Stop(double d0, double d1, int tag) {
    const size_t i = At(d0);
    if (Open(segs[i].state)) {
      Split(d0);
      segs.resize(At(d0) + 1);
      segs.back().state = 13, segs.back().tag = tag;
      return;
    }
    for (size_t j = i + 1; j < segs.size() && segs[j].key < d1; j++) {
      if (Open(segs[j].state)) {
        segs.resize(j + 1);
        segs.back().state = 8, segs.back().tag = tag;
        return;
      }
    }
  }
  void Solid(double d0, double d1, int tag) {
    const size_t i = At(d0);
    const bool inOpen = Open(segs[i].state);
    for (size_t j = 0; j < segs.size() && segs[j].key < d0; j++)
      if (Open(segs[j].state) && !(inOpen && j == i)) segs[j].state = 16, segs[j].tag = 31;
    Split(d0), Split(d1);
    // The open parts of [d0, d1) become one segment a run; the open ones from d1 on close.
    bool run = false;
    for (size_t j = 0; j < segs.size(); j++) {
      RefSeg& s = segs[j];
      if (s.key >= d0 && s.key < d1) {
        if (!Open(s.state)) {
          run = false;
          continue;
        }
        if (run) {
          segs.erase(segs.begin() + long(j--));
          continue;
        }
        s.state = 7, s.tag = tag, run = true;
      } else if (s.key >= d1 && Open(s.state)) {
        s.state = 16, s.tag = 31;
      }
    }
  }
  // The first segment that stops the ray: its key, tag and the tag before it (30 for the
  // first); key -1 when none does.
  void Hit(double& key, int& tag, int& prev) const {
    for (size_t i = 0; i < segs.size(); i++) {
      if (segs[i].state & 1) {
        key = segs[i].key, tag = segs[i].tag, prev = i ? segs[i - 1].tag : 30;
        return;
      }
    }
    key = -1, tag = prev = 0;
  }
  std::vector<RefSeg> segs;

 private:
  void Split(double k) {
    if (k <= 0 || std::isinf(k)) return;
    const size_t i = At(k);
    if (segs[i].key == k) return;
    segs.insert(segs.begin() + long(i) + 1, RefSeg{k, segs[i].state, segs[i].tag});
  }
};

// The model test of one model, in the context units of the routine (origin o and unit
// direction d in those units, the point scale 2^s from model to context units).
struct RefModelTest {
  uint32_t modelTable = 0;
  uint32_t paramRecord = 0;  // the candidate, whose modelParamWords the conditions read
  double worstGrazing = 1;   // the smallest |n . d| of a face that bounded an interval used

  uint32_t Header(int number) const { return modelTable + (AbsW(modelTable + uint32_t(number)) & 0xFFFF); }

  struct Clip {
    bool miss;
    double entry, exit;
  };
  // The exact clip against a face list at a (its bytes up to the 0); entering faces are
  // those the ray goes into the volume through (n . d < 0), the other way for a hole.
  Clip Faces(uint32_t h, uint32_t& a, const double o[3], const double d[3], double s, bool reversed) {
    const uint32_t faces = h + uint32_t(int16_t(AbsW(h + 6))), points = h + uint32_t(int16_t(AbsW(h + 2)));
    Clip c{false, -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    double entryN = 1, exitN = 1;
    for (;;) {
      const int f = MemReadByte(a++) & 0xFF;
      if (!f) break;
      const uint32_t e = faces + 4 * uint32_t(f >> 1) - 4;
      const int v = MemReadByte(e) & 0xFF;
      double n[3] = {double(int8_t(MemReadByte(e + 1))), double(int8_t(MemReadByte(e + 2))), double(int8_t(MemReadByte(e + 3)))};
      if (f & 1) n[0] = -n[0];
      const uint32_t pe = points + 4 * uint32_t(v >> 1);
      double p[3] = {double(int8_t(MemReadByte(pe + 1))), double(int8_t(MemReadByte(pe + 2))), double(int8_t(MemReadByte(pe + 3)))};
      if (((v & 1) != 0) != ((f & 1) != 0)) p[0] = -p[0];
      double num = 0, den = 0, nn = 0;
      for (int i = 0; i < 3; i++) num += n[i] * (p[i] * s - o[i]), den += n[i] * d[i], nn += n[i] * n[i];
      const double t = den != 0 ? num / den : (num >= 0 ? 1e300 : -1e300);
      const bool entering = reversed ? den >= 0 : den < 0;
      const double g = std::fabs(den) / std::sqrt(nn);
      if (entering) {
        if (t > c.entry) c.entry = t, entryN = g;
      } else if (t < c.exit) {
        c.exit = t, exitN = g;
      }
    }
    if (c.entry > c.exit || c.exit < 0) c.miss = true;
    if (!c.miss) worstGrazing = std::min(worstGrazing, std::min(c.entry > -1e299 ? entryN : 1, c.exit < 1e299 ? exitN : 1));
    return c;
  }
  // The script of the model at h on the list, the ray o, d in context units, s = 2^(the
  // model's exponent - the context's shift); depth = the nesting level.
  void Run(uint32_t h, RefList& list, const double o[3], const double d[3], double s, int depth) {
    uint32_t a = h + uint32_t(int16_t(AbsW(h + 26)));
    for (;;) {
      const int op = MemReadByte(a++) & 0xFF;
      if (!op) return;
      a++;  // the code byte
      const int kind = op >> 6;
      if (op & 0x20) {
        const int p = MemReadByte(a++) & 0xFF, b = MemReadByte(a++) & 0xFF;
        const uint32_t w = AbsW(paramRecord + 114 + 2 * uint32_t(p));
        const bool set = (w >> (b & 31)) & 1;
        if (set != ((b & 0x80) != 0)) {
          if (kind == 2) a += 4;
          else while (MemReadByte(a++)) {}
          continue;
        }
      }
      if (kind == 2) {
        const int index = (MemReadByte(a) & 0xFF) << 8 | (MemReadByte(a + 1) & 0xFF);
        const int code = MemReadByte(a + 2) & 0xFF, v = MemReadByte(a + 3) & 0xFF;
        a += 4;
        if (depth >= 3) continue;
        Sub(h, Header(2 * index), code, v, list, o, d, s, depth);
        continue;
      }
      const Clip c = Faces(h, a, o, d, s, kind == 1);
      if (kind == 0) {
        if (c.miss) return;
        const double entry = c.entry < 0 ? 1 : c.entry;
        if (c.exit > entry) list.Solid(entry, c.exit, op);
      } else if (kind == 1) {
        if (c.miss) continue;
        const double entry = std::max(0.0, c.entry - 2);
        if (entry != c.exit) list.Hole(entry, c.exit, op);
      } else {
        if (c.miss) continue;
        const double entry = std::max(0.0, c.entry);
        if (entry != c.exit) list.Stop(entry, c.exit, op);
      }
    }
  }
  static void Place(int code, double v[3]) {
    static const int order[8][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}, {0, 1, 2}, {0, 2, 1}};
    if (!code) return;
    double p[3] = {v[0], v[1], v[2]};
    if (code & 0x20) p[0] = -p[0];
    if (code & 0x10) p[1] = -p[1];
    if (code & 0x08) p[2] = -p[2];
    for (int i = 0; i < 3; i++) v[order[code & 7][i]] = p[i];
  }
  void Sub(uint32_t h, uint32_t child, int code, int v, RefList& list, const double o[3], const double d[3], double s, int depth) {
    const uint32_t points = h + uint32_t(int16_t(AbsW(h + 2)));
    const uint32_t pe = points + 4 * uint32_t(v >> 1);
    double p[3] = {double(int8_t(MemReadByte(pe + 1))), double(int8_t(MemReadByte(pe + 2))), double(int8_t(MemReadByte(pe + 3)))};
    if (v & 1) p[0] = -p[0];
    double co[3], cd[3];
    for (int i = 0; i < 3; i++) co[i] = o[i] - p[i] * s, cd[i] = d[i];
    Place(code, co), Place(code, cd);
    RefList sub;
    const double cs = s * std::ldexp(1.0, int16_t(AbsW(child + 10)) - int16_t(AbsW(h + 10)));
    Run(child, sub, co, cd, cs, depth + 1);
    for (size_t i = 0; i < sub.segs.size(); i++) {
      const RefSeg& n = sub.segs[i];
      const double next = i + 1 < sub.segs.size() ? sub.segs[i + 1].key : 65535;
      if (n.state == 8) {
        if (next != n.key) list.Hole(n.key, next, n.tag);
      } else if (n.state == 7 || n.state == 13) {
        if (next != n.key) list.Stop(n.key, next, n.tag);
        return;
      }
    }
  }
};

}  // namespace kt
