// The hit section (docs/hitdata.md): its statements, the planes and their normal entries,
// the steps' bytes, the probe list, and the checks that keep both interpreters within their
// data: bounded volumes that face the right way, byte normals of length 127, the condition's
// word and bit, the part codes, the axis codes, and across models the sub-model numbers,
// cycles, nesting and the nodes of a ray context.
#include "hit_section.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "model_source.h"

namespace modelc {
namespace hit {
namespace {

using Vec = std::array<double, 3>;

// The plane tests build on this product: for a half-space with normal n and limit c, Dot(n, x) - c
// is the signed distance times the length of n, negative behind the plane.
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Length(const Vec& a) { return std::sqrt(Dot(a, a)); }

// Throws instead of returning, so the rest of a statement is skipped. Compile catches the Fault
// statement by statement and goes on, which lets one run report several bad statements.
[[noreturn]] void Fail(int line, const std::string& m) { throw Fault{line, m}; }

bool Int(const std::string& s, long long& v) { return ParseNumber(s, v); }
bool Real(const std::string& s, double& v) { return ParseRealNumber(s, v); }
// The range is checked on the long long before the cast, so a huge number is refused and not cut
// down to an int that happens to fit. Some callers pass a wide range and then test the real limit
// themselves, to give a message that says why it exists.
int Number(int line, const std::string& tok, long long lo, long long hi, const std::string& what) {
  long long v;
  if (!Int(tok, v)) Fail(line, what + " is a whole number: " + tok);
  if (v < lo || v > hi) Fail(line, what + " " + tok + ": from " + std::to_string(lo) + " to " + std::to_string(hi));
  return int(v);
}

// Matches a whole name by recursion: '*' either stands for nothing and is passed over, or swallows
// one character of s and stays, and '?' needs exactly one character. With p "a*b" and s "axxb" the
// star swallows both x before the b matches.
bool Glob(const char* p, const char* s) {
  if (!*p) return !*s;
  if (*p == '*') return Glob(p + 1, s) || (*s && Glob(p, s + 1));
  if (*s && (*p == '?' || *p == *s)) return Glob(p + 1, s + 1);
  return false;
}

// ---- Volumes: n . x <= c for every plane (n . (x - q) <= 0: behind the plane).

struct HalfSpace {
  // The normal need not have length 1; byte normals are about 127 long. The tests on planes
  // therefore scale their tolerances by Length(n), and c is in the same scaled units.
  Vec n;
  double c;
};

// The volume's feasible corners (the meeting points of three planes that lie behind every
// plane); none when it is empty or has no corner.
std::vector<Vec> Corners(const std::vector<HalfSpace>& h) {
  std::vector<Vec> out;
  const size_t k = h.size();
  // Each triple a < b < c is tried once. Where more than three planes meet in one point, that
  // point is found by several triples and stands in the result several times.
  for (size_t a = 0; a < k; a++)
    for (size_t b = a + 1; b < k; b++)
      for (size_t c = b + 1; c < k; c++) {
        const Vec bc = Cross(h[b].n, h[c].n);
        const double det = Dot(h[a].n, bc);
        // A determinant near 0 means that the three planes have no single meeting point, as when
        // two are parallel. Dividing by the three lengths' product makes the limit independent of
        // how long the normals are.
        if (std::fabs(det) < 1e-9 * Length(h[a].n) * Length(h[b].n) * Length(h[c].n)) continue;
        const Vec ca = Cross(h[c].n, h[a].n), ab = Cross(h[a].n, h[b].n);
        Vec x;
        // Cramer's rule in vector form: each plane's c times the cross product of the other two
        // normals, over the determinant. For x <= 2, y <= 3 and z <= 4 the determinant is 1 and
        // the corner is (2, 3, 4).
        for (int i = 0; i < 3; i++) x[size_t(i)] = (h[a].c * bc[size_t(i)] + h[b].c * ca[size_t(i)] + h[c].c * ab[size_t(i)]) / det;
        bool inside = true;
        // The slack lets a corner pass against its own three planes, where rounding can leave it
        // slightly in front.
        for (const HalfSpace& s : h) inside = inside && Dot(s.n, x) <= s.c + 1e-6 * Length(s.n);
        if (inside) out.push_back(x);
      }
  return out;
}

// True when some direction d != 0 has n . d <= 0 for every plane: the volume runs off to
// infinity (or is a slab or a wedge). Such a direction lies along the crossing of two planes,
// or along the one plane, or anywhere.
bool Unbounded(const std::vector<HalfSpace>& h) {
  // The limits c play no part here, only the normals: planes that contradict each other can pass
  // as bounded, and it is the lack of corners that shows them to be empty. The fixed axes cover a
  // list without planes.
  std::vector<Vec> candidates = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (size_t a = 0; a < h.size(); a++) {
    // Crossing a normal with each axis gives directions lying in that plane. They are needed for a
    // slab, whose two parallel normals have a zero cross product and so give no candidate of their
    // own.
    for (const Vec& e : std::vector<Vec>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}) candidates.push_back(Cross(h[a].n, e));
    for (size_t b = a + 1; b < h.size(); b++) candidates.push_back(Cross(h[a].n, h[b].n));
  }
  for (Vec d : candidates) {
    const double l = Length(d);
    // Parallel vectors cross to zero, which is no direction and could not be normalised.
    if (l < 1e-9) continue;
    for (double& v : d) v /= l;
    // A cross product fixes a line but not which way along it, so both ways are tested.
    for (int sign : {1, -1}) {
      bool open = true;
      for (const HalfSpace& s : h) open = open && sign * Dot(s.n, d) <= 1e-9 * Length(s.n);
      if (open) return true;
    }
  }
  return false;
}

// What is wrong with a volume, or "": it must be bounded and have room inside (its corners'
// centre half a model unit behind every plane).
std::string VolumeFault(const std::vector<HalfSpace>& h) {
  // The order of the tests matters: a wedge has no corners either, so it must be found unbounded
  // before the empty test could give it the wrong name.
  if (h.empty()) return "unbounded";
  if (Unbounded(h)) return "unbounded";
  const std::vector<Vec> corners = Corners(h);
  if (corners.empty()) return "empty";
  // The centre is the mean of the corners as listed, so a corner listed twice weighs double. A box
  // 0.8 units thick has its centre 0.4 behind two faces and counts as empty.
  Vec mid{0, 0, 0};
  for (const Vec& c : corners)
    for (int i = 0; i < 3; i++) mid[size_t(i)] += c[size_t(i)] / double(corners.size());
  for (const HalfSpace& s : h)
    if ((s.c - Dot(s.n, mid)) / Length(s.n) < 0.5) return "empty";
  return "";
}

// Negating both n and c keeps the plane where it is and swaps its sides: x <= 2 becomes -x <= -2,
// that is x >= 2. With 'only' left out every plane turns, else just that one; the list is a copy,
// so the caller's stays as it was.
std::vector<HalfSpace> Flipped(std::vector<HalfSpace> h, size_t only = SIZE_MAX) {
  for (size_t i = 0; i < h.size(); i++)
    if (only == SIZE_MAX || i == only) {
      for (double& v : h[i].n) v = -v;
      h[i].c = -h[i].c;
    }
  return h;
}

// ---- One statement's clauses.

const std::set<std::string> kClauses = {"part", "code", "final", "faces", "if", "model", "at", "axes"};

// A clause that takes no words, such as final, still has an entry in values with an empty list, so
// its presence is tested by the key and not by the list's size.
struct Clauses {
  std::map<std::string, std::vector<std::string>> values;
  std::map<std::string, int> seen;
};

// Splits the words after the step's name into clauses, checking which are allowed and that none
// comes twice. It does not check that a clause got enough words: a line that ends early leaves a
// short list, and Compile tests the sizes.
Clauses ReadClauses(const Statement& s, size_t from, const std::set<std::string>& allowed) {
  Clauses c;
  size_t i = from;
  while (i < s.toks.size()) {
    const std::string& k = s.toks[i];
    if (!kClauses.count(k)) Fail(s.line, "'" + k + "' is not expected here (the clauses are part, code, final, faces, if, model, at and axes)");
    if (!allowed.count(k)) Fail(s.line, "a " + s.toks[0] + " step takes no '" + k + "'");
    if (c.seen.count(k)) Fail(s.line, "'" + k + "' is given twice");
    c.seen[k] = 1;
    std::vector<std::string>& v = c.values[k];
    i++;
    // part, model and at take one word, final none, if five; faces, code and axes run to
    // the next clause.
    const int arity = k == "part" || k == "model" || k == "at" ? 1 : k == "final" ? 0 : k == "if" ? 5 : -1;
    while (i < s.toks.size() && (arity < 0 ? !kClauses.count(s.toks[i]) : int(v.size()) < arity)) v.push_back(s.toks[i++]);
  }
  return c;
}

// The axis code of 'axes A B C' or 'axes N', with the shape's axes.
void Axes(int line, const std::vector<std::string>& v, Step& st) {
  // The numeric form reads the code's bits: 0 to 2 choose the row of the axis table, and bits 5, 4
  // and 3 are the signs of the caller's x, y and z. Code 0 leaves the step's axes at their initial
  // values.
  if (v.size() == 1) {
    const int code = Number(line, v[0], 0, 255, "an axis code");
    if (code > 63) Fail(line, "axes " + v[0] + ": bits 6 and 7 of an axis code are not used (0 to 63)");
    if ((code & 7) >= 6) Fail(line, "axes " + v[0] + ": axis order " + std::to_string(code & 7) + " names no order of the axis table (0 to 5)");
    st.axisCode = code;
    if (code == 0) return;
    for (int j = 0; j < 3; j++) {
      // The table holds twice the sub-model's component for each component j of the caller, hence
      // the halving. axisOf goes the other way, from the sub-model's component i to the caller's
      // j.
      const int i = kAxisTable[size_t(code & 7)][size_t(j)] / 2;
      st.axisOf[size_t(i)] = j;
      st.axisSign[size_t(i)] = (code >> (5 - j)) & 1 ? -1 : 1;
    }
    return;
  }
  if (v.size() != 3) Fail(line, "axes A B C (each x, y or z with a sign), or axes N");
  // Builds the table row that the three letters describe and looks it up. For 'axes y -z x', o
  // becomes {4, 0, 2}, and the minus at the caller's z sets bit 3, so the code is 8 plus the row's
  // number.
  std::array<int, 3> o{};
  int neg = 0;
  std::set<int> used;
  for (int i = 0; i < 3; i++) {
    std::string a = v[size_t(i)];
    int sign = 1;
    if (!a.empty() && (a[0] == '-' || a[0] == '+')) sign = a[0] == '-' ? -1 : 1, a = a.substr(1);
    if (a != "x" && a != "y" && a != "z") Fail(line, "unknown name: an axis is x, y or z with a sign: " + v[size_t(i)]);
    const int j = a[0] - 'x';
    // Refusing a repeated letter makes o a permutation of 0, 2 and 4; otherwise one component
    // would be unset and the row would describe no turn of the axes.
    if (!used.insert(j).second) Fail(line, "axes " + v[0] + " " + v[1] + " " + v[2] + ": each of x, y and z once");
    st.axisOf[size_t(i)] = j;
    st.axisSign[size_t(i)] = sign;
    o[size_t(j)] = 2 * i;  // the caller's component j goes to the sub-model's component i
    if (sign < 0) neg |= 1 << (5 - j);
  }
  int entry = -1;
  for (int e = 0; e < 6 && entry < 0; e++)
    if (kAxisTable[size_t(e)] == o) entry = e;
  st.axisCode = neg | entry;
}

}  // namespace

// Only stores the statement; its words are judged in Compile. The text is kept for the listing,
// without its indent, its comment and trailing spaces or carriage returns.
void Read(Source& s, int line, const std::string& raw, const std::vector<std::string>& toks) {
  Statement st;
  st.line = line;
  const size_t a = raw.find_first_not_of(" \t");
  st.text = a == std::string::npos ? "" : raw.substr(a);
  // A comment is cut only where a space stands before the '#', so a '#' inside a word stays in the
  // listed text.
  const size_t hash = st.text.find(" #");
  if (hash != std::string::npos) st.text = st.text.substr(0, hash);
  while (!st.text.empty() && (st.text.back() == ' ' || st.text.back() == '\r')) st.text.pop_back();
  st.toks = toks;
  s.statements.push_back(st);
}

// Works in two passes: the first defines the planes and sets the steps and probes aside, the
// second turns those into bytes. A step may therefore name a plane defined further down. Faults
// are collected, new normal entries are appended to the view's own list, and the sub-model indexes
// stay 0 until Link.
Data Compile(const Source& src, const ModelView& view, std::vector<Fault>& faults) {
  Data d;
  d.present = true;
  // The hit planes, by name; a normal entry is made for a plane only when a step uses it.
  struct PlaneDef {
    std::string name;
    int line, anchor;
    Vec direction;
  };
  std::vector<PlaneDef> planes;
  // The offset of 1 keeps plane 0 apart from drawn normal 0: plane 0 is stored as -1 and plane 2
  // as -3, and -1 - h gives the plane's index back.
  std::map<std::string, int> names;  // every face name: >= 0 a drawn normal, < 0 -1 - plane
  for (size_t k = 0; k < view.normals.size(); k++) names[view.normals[k].name] = int(k);
  auto position = [&](int line, int record) {
    Vec p;
    if (!view.plainPosition(record, p)) Fail(line, "a plane's point is a plain vertex (its entry holds x, y and z)");
    return p;
  };
  // Normal entries: (anchor, bytes) to entry index, those the drawing made included.
  std::map<std::array<int, 4>, int> entryOf;
  // insert keeps the first of two equal entries, so a later match gives the lowest index. The
  // three direction bytes are read as signed, to compare equal with the rounded values that
  // 'entry' makes.
  for (size_t k = 0; k * 4 < view.entries->size(); k++) {
    const uint8_t* e = view.entries->data() + 4 * k;
    entryOf.insert({{e[0], int8_t(e[1]), int8_t(e[2]), int8_t(e[3])}, int(k)});
  }
  // Scales the direction to length 127, rounds it to whole numbers and reuses an entry with the
  // same anchor and bytes. Direction (1, 1, 0) gives 90, 90, 0, whose length 127.28 is within one
  // of 127.
  auto entry = [&](int line, int anchor, const Vec& dir) {
    const double l = Length(dir);
    std::array<int, 4> key{anchor, 0, 0, 0};
    for (int i = 0; i < 3; i++) key[size_t(i + 1)] = int(std::lround(127 * dir[size_t(i)] / l));
    const double bl = std::sqrt(double(key[1] * key[1] + key[2] * key[2] + key[3] * key[3]));
    if (std::fabs(bl - 127) > 1) Fail(line, "the byte normal's length is " + std::to_string(bl) + ", more than one from 127");
    auto it = entryOf.find(key);
    if (it != entryOf.end()) return it->second;
    const int k = int(view.entries->size() / 4);
    // A face's number is 2k + 2, or 2k + 3 when mirrored, and must fit a byte: entry 126 gives 254
    // and 255, and the next one would overflow.
    if (k >= kMaxNormalEntries)
      Fail(line, "more than 127 normal entries: the hit planes need normal numbers above 255");
    for (int v : key) view.entries->push_back(uint8_t(v));
    entryOf[key] = k;
    return k;
  };

  // The pointers lead into src.statements, which is const here and so does not move while they are
  // in use.
  std::vector<const Statement*> steps;
  for (const Statement& s : src.statements) {
    try {
      const std::string& w = s.toks[0];
      if (w == "plane") {
        const auto& t = s.toks;
        if (t.size() < 2) Fail(s.line, "plane NAME A B C, or plane NAME at V X Y Z");
        PlaneDef p;
        p.name = t[1], p.line = s.line;
        if (names.count(p.name)) Fail(s.line, "the face name " + p.name + " is defined twice");
        if (t.size() == 5) {
          const Vec a = position(s.line, view.record(s.line, t[2])), b = position(s.line, view.record(s.line, t[3])),
                    c = position(s.line, view.record(s.line, t[4]));
          p.anchor = view.record(s.line, t[2]);
          const Vec u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
          // The order of the vertices decides which way the plane faces. A (0, 0, 0), B (1, 0, 0)
          // and C (0, 1, 0) give (0, 0, -1); swapping B and C turns it round.
          p.direction = Cross(v, u);  // as a drawn normal: (C - A) x (B - A)
          if (Length(p.direction) == 0) Fail(s.line, "the plane's three vertices lie on one line");
        } else if (t.size() == 7 && t[2] == "at") {
          p.anchor = view.record(s.line, t[3]);
          // Called for its check alone: it faults when the vertex is not a plain one, and the
          // position is not needed yet.
          position(s.line, p.anchor);
          for (int i = 0; i < 3; i++)
            if (!Real(t[size_t(4 + i)], p.direction[size_t(i)])) Fail(s.line, "a plane's direction is three numbers");
          if (Length(p.direction) == 0) Fail(s.line, "a plane has a direction");
        } else {
          Fail(s.line, "plane NAME A B C, or plane NAME at V X Y Z");
        }
        // The anchor becomes the first byte of a normal entry, so it must fit one.
        if (p.anchor > 255) Fail(s.line, "a plane's point is a vertex 0 to 255");
        // The index is taken before push_back, while the size is still the new plane's place. A
        // plane that faulted above never gets here, so steps that name it report an unknown name
        // as well.
        names[p.name] = -1 - int(planes.size());
        planes.push_back(p);
      } else if (w == "solid" || w == "hole" || w == "region" || w == "submodel" || w == "probe") {
        steps.push_back(&s);
      } else {
        Fail(s.line, "unknown name: no statement of a hit section is called " + w);
      }
    } catch (Fault& f) {
      faults.push_back(f);
    }
  }

  // A face reference: its normal number and its plane as the source gives it.
  auto face = [&](int line, const std::string& tok, std::vector<int>& numbers, std::vector<Plane>& shape,
                  std::vector<HalfSpace>& compiled, std::vector<std::string>& labels) {
    // A leading '-' turns the face round and a trailing ' takes its mirror image; both are
    // stripped before the name is looked up, so they also apply to every face a pattern matches.
    std::string n = tok;
    bool reversed = false, mirror = false;
    if (!n.empty() && n[0] == '-') reversed = true, n = n.substr(1);
    if (!n.empty() && n.back() == '\'') mirror = true, n.pop_back();
    std::vector<int> hits;
    if (n.find_first_of("*?") != std::string::npos) {
      // A pattern collects the drawn normals first and then the planes, each in order of
      // definition, and that is the order of the numbers in the script.
      for (size_t k = 0; k < view.normals.size(); k++)
        if (Glob(n.c_str(), view.normals[k].name.c_str())) hits.push_back(int(k));
      for (size_t k = 0; k < planes.size(); k++)
        if (Glob(n.c_str(), planes[k].name.c_str())) hits.push_back(-1 - int(k));
      if (hits.empty()) Fail(line, "unknown name: no face matches " + n);
    } else {
      auto it = names.find(n);
      if (it == names.end()) Fail(line, "unknown name: no normal or plane is called " + n);
      hits.push_back(it->second);
    }
    for (int h : hits) {
      // One label goes with each compiled plane, in the same order, so that a volume's fault can
      // name the face at index i.
      labels.push_back((reversed ? "-" : "") + (h >= 0 ? view.normals[size_t(h)].name : planes[size_t(-1 - h)].name) +
                       (mirror ? "'" : ""));
      int anchor;
      Vec dir;
      int k;
      if (h >= 0) {
        anchor = view.normals[size_t(h)].anchor, dir = view.normals[size_t(h)].direction;
      } else {
        anchor = planes[size_t(-1 - h)].anchor, dir = planes[size_t(-1 - h)].direction;
      }
      if (reversed)
        for (double& v : dir) v = -v;
      // A drawn normal has the entry of its own index, and its mirror image uses that entry too,
      // through the odd number. A reversed one needs other bytes, so it goes through 'entry' like
      // a hit plane.
      if (h >= 0 && !reversed) {
        // The drawn normal's own entry.
        k = h;
      } else {
        k = entry(line, anchor, dir);
      }
      // Numbers start at 2, which leaves 0 free to end the face list. Entry 3 is number 8, and 9
      // when mirrored.
      numbers.push_back(2 * k + 2 + (mirror ? 1 : 0));
      // The plane as the game reads it: the entry's vertex (its mirror partner for an odd
      // number) and its bytes (x negated for an odd number).
      const uint8_t* e = view.entries->data() + 4 * k;
      int rec = e[0];
      // Mirror partners are the even and odd record of a pair, such as 6 and 7, so flipping the
      // lowest bit goes from either to the other.
      if (mirror) rec ^= 1;
      Vec q;
      view.plainPosition(rec, q);
      Vec bn{double(int8_t(e[1])), double(int8_t(e[2])), double(int8_t(e[3]))};
      if (mirror) bn[0] = -bn[0];
      // Two versions of the plane are kept: this one with the rounded bytes, which the volume
      // checks use so that they judge what is stored, and the exact one in 'shape', which goes to
      // the step.
      compiled.push_back({bn, Dot(bn, q)});
      Vec exactQ;
      view.plainPosition(anchor ^ (mirror ? 1 : 0), exactQ);
      // The mirroring waits until here because the entry must hold the unmirrored direction; the
      // odd number alone stands for the change of x.
      if (mirror) dir[0] = -dir[0];
      shape.push_back({exactQ, dir});
    }
  };

  for (const Statement* sp : steps) {
    const Statement& s = *sp;
    try {
      const std::string& w = s.toks[0];
      if (w == "probe") {
        // probe axis +z distance L radius R
        const auto& t = s.toks;
        if (t.size() != 7 || t[1] != "axis" || t[3] != "distance" || t[5] != "radius")
          Fail(s.line, "probe axis A distance L radius R");
        Probe p;
        p.line = s.line;
        std::string a = t[2];
        if (a.size() == 2 && (a[0] == '+' || a[0] == '-')) p.reversed = a[0] == '-', a = a.substr(1);
        if (a != "x" && a != "y" && a != "z") Fail(s.line, "unknown name: a probe's axis is +x, -x, +y, -y, +z or -z: " + t[2]);
        p.axis = a[0] - 'x';
        if (!Real(t[4], p.distance) || !Real(t[6], p.radius)) Fail(s.line, "a probe's distance and radius are numbers of model units");
        // Distances are in 1/256 of a unit: 1.5 becomes 384. The test for 0 comes after the
        // rounding, so a distance too small for the word is refused too.
        const long dw = std::lround(256 * p.distance);
        if (dw == 0) Fail(s.line, "a probe's distance is not 0 (a distance word of 0 ends the list)");
        if (dw < -32768 || dw > 32767) Fail(s.line, "a probe's distance lies within 128 model units");
        const long rw = long(std::floor(256 * p.radius));
        if (p.radius < 0 || rw > 65535) Fail(s.line, "a probe's radius is 0 to 255.96 model units (the axis word holds it)");
        p.distanceWord = uint16_t(dw);
        // The axis word shares its low three bits with the axis and the reversed flag, so the
        // radius is rounded down to 1/32 of a unit. Radius 2.1 along -z: 537 is cut to 536, plus 4
        // for z and 1 for reversed, makes 541.
        p.axisWord = uint16_t((rw & ~7L) | (p.axis << 1) | (p.reversed ? 1 : 0));
        d.probes.push_back(p);
        continue;
      }
      Step st;
      st.line = s.line;
      if (s.toks.size() < 2 || kClauses.count(s.toks[1])) Fail(s.line, w + " NAME ... (a step is named)");
      st.name = s.toks[1];
      st.kind = w == "solid" ? Kind::Solid : w == "hole" ? Kind::Hole : w == "region" ? Kind::Region : Kind::SubModel;
      const bool sub = st.kind == Kind::SubModel;
      std::set<std::string> allowed = {"part", "code", "if"};
      if (sub) allowed.insert({"model", "at", "axes", "final"});
      else allowed.insert("faces");
      if (st.kind == Kind::Region) allowed.insert("final");
      const Clauses c = ReadClauses(s, 2, allowed);
      auto has = [&](const char* k) { return c.values.count(k) > 0; };
      auto vals = [&](const char* k) -> const std::vector<std::string>& { return c.values.at(k); };
      if (has("part")) {
        if (vals("part").size() != 1) Fail(s.line, "part P");
        st.part = Number(s.line, vals("part")[0], 0, 1 << 20, "a part code");
        if (st.part > 31) Fail(s.line, "part " + vals("part")[0] + ": a part code is 0 to 31 (the step byte's five bits)");
      }
      if (has("code")) {
        if (vals("code").empty()) Fail(s.line, "code C... (frame, berth, dock or numbers 0 to 127)");
        for (const std::string& k : vals("code")) {
          // The codes are joined bit by bit, so 'code frame berth' gives 0x22 and naming one twice
          // changes nothing.
          if (k == "frame") st.code |= 0x02;
          else if (k == "berth") st.code |= 0x20;
          else if (k == "dock") st.code |= 0x40;
          else if (k == "final") Fail(s.line, "final is a clause of its own: write 'final', not 'code final'");
          else {
            long long v;
            if (!Int(k, v)) Fail(s.line, "unknown name: no code is called " + k + " (frame, berth, dock or a number)");
            if (v < 0 || v > 127) Fail(s.line, "code " + k + ": codes are 0 to 127 (bit 7 is 'final')");
            st.code |= int(v);
          }
        }
      }
      if (has("final")) {
        if (!vals("final").empty()) Fail(s.line, "final takes nothing");
        st.code |= 0x80;
      }
      if (has("if")) {
        const auto& v = vals("if");
        if (v.size() != 5 || v[0] != "param" || v[2] != "bit" || (v[4] != "set" && v[4] != "clear"))
          Fail(s.line, "if param I bit B set, or if param I bit B clear");
        st.conditionIndex = Number(s.line, v[1], 0, 1 << 20, "a condition's word");
        if (st.conditionIndex > kMaxConditionIndex)
          Fail(s.line, "param " + v[1] + ": a condition reads the object's words 0 to 85");
        st.conditionBit = Number(s.line, v[3], 0, 1 << 20, "a condition's bit");
        if (st.conditionBit > 15) Fail(s.line, "bit " + v[3] + ": a condition tests a word's bits 0 to 15");
        st.conditionSet = v[4] == "set";
      }
      // A condition sets bit 5 of the step byte, so a solid with one may keep part 0 without the
      // byte becoming 0.
      if (st.kind == Kind::Solid && st.part == 0 && st.conditionIndex < 0)
        Fail(s.line, "solid " + st.name + ": part 0 would make its step byte 0, the script's end: give it a part of 1 to 31");
      std::vector<uint8_t> operands;
      if (!sub) {
        if (!has("faces") || vals("faces").empty()) {
          if (st.kind == Kind::Hole) Fail(s.line, "hole " + st.name + " has no faces: an empty hole would separate every sphere");
          Fail(s.line, w + " " + st.name + " has no faces: its volume is unbounded");
        }
        std::vector<int> numbers;
        std::vector<HalfSpace> compiled;
        std::vector<std::string> labels;
        for (const std::string& f : vals("faces")) face(s.line, f, numbers, st.planes, compiled, labels);
        // The volume: behind every plane (solids, regions), in front of every plane (holes).
        const bool hollow = st.kind == Kind::Hole;
        // A hole's faces look into the hollow, so their half-spaces are turned first; the same
        // test for a bounded volume with room inside then serves every kind.
        const std::vector<HalfSpace> h = hollow ? Flipped(compiled) : compiled;
        const std::string fault = VolumeFault(h);
        if (!fault.empty()) {
          const std::string what = hollow ? "the hollow of hole " + st.name : w + " " + st.name;
          const std::string wrong = hollow ? " faces out of it" : " faces inwards";
          // Finds the culprit by trial: turns one face at a time, and if that alone mends the
          // volume, names it. Failing that, it tries all faces turned at once, and only then
          // reports the plain fault.
          for (size_t i = 0; i < h.size(); i++)
            if (VolumeFault(Flipped(h, i)).empty()) Fail(s.line, what + wrong + ": its face " + labels[i] + " faces the wrong way");
          if (VolumeFault(Flipped(h)).empty()) Fail(s.line, what + wrong + ": every face of it faces the wrong way");
          Fail(s.line, what + " is " + fault);
        }
        for (int n : numbers) operands.push_back(uint8_t(n));
        operands.push_back(0);
      } else {
        if (!has("model") || vals("model").size() != 1) Fail(s.line, "submodel NAME model M at V [axes A B C]");
        if (!has("at") || vals("at").size() != 1) Fail(s.line, "submodel " + st.name + " is attached at a vertex: give 'at V'");
        st.model = vals("model")[0];
        const int v = view.record(s.line, vals("at")[0]);
        if (v > 255) Fail(s.line, "a sub-model's attach vertex is a vertex 0 to 255");
        if (!view.plainPosition(v, st.attach)) Fail(s.line, "a sub-model's attach vertex is a plain vertex (its entry holds x, y and z)");
        if (has("axes")) Axes(s.line, vals("axes"), st);
        // The first two bytes keep the place of the model's index, which Link writes once every
        // model's number is known.
        operands = {0, 0, uint8_t(st.axisCode), uint8_t(v)};  // the model's index comes with the link
      }
      if ((st.code & 0x80) && (st.kind == Kind::Solid || st.kind == Kind::Hole))
        Fail(s.line, "bit 7 of a code means 'final', which a solid or hole does not read");
      // Bytes, listing and step are added only after the last check, so a faulty statement leaves
      // none of them behind and stepAt[i] stays the start of steps[i].
      d.stepAt.push_back(d.script.size());
      // Kind in bits 6 and 7, the condition flag in bit 5, the part in bits 0 to 4. The flag tells
      // a reader whether two condition bytes follow the code byte.
      const int stepByte = int(st.kind) << 6 | (st.conditionIndex >= 0 ? 0x20 : 0) | st.part;
      d.script.push_back(uint8_t(stepByte));
      d.script.push_back(uint8_t(st.code));
      if (st.conditionIndex >= 0) {
        d.script.push_back(uint8_t(st.conditionIndex));
        // Bit 7 says which state passes, and the low bits give the bit to test: 'bit 3 set' is
        // 0x83 and 'bit 3 clear' is 0x03.
        d.script.push_back(uint8_t((st.conditionSet ? 0x80 : 0) | st.conditionBit));
      }
      d.script.insert(d.script.end(), operands.begin(), operands.end());
      d.listing.push_back(std::to_string(s.line) + ": " + s.text);
      d.steps.push_back(st);
    } catch (Fault& f) {
      faults.push_back(f);
    }
  }
  d.script.push_back(0);
  if (!d.probes.empty() && d.steps.empty())
    faults.push_back({d.probes[0].line, "probes are read only for models whose hit script has a step: give it one"});
  // The list is laid out to be read from its end backwards: probes P and Q give 0, Q's axis, Q's
  // distance, P's axis, P's distance. Read that way, P comes first, each distance before its axis,
  // and the 0 stands where a distance is expected.
  d.probeWords.push_back(0);
  for (size_t i = d.probes.size(); i-- > 0;) {
    d.probeWords.push_back(d.probes[i].axisWord);
    d.probeWords.push_back(d.probes[i].distanceWord);
  }
  return d;
}

// Needs the compiled data of all the models. First it finds each sub-model and writes its index
// into the caller's script, then it walks the sub-models depth first to check cycles, nesting and
// node counts.
void Link(std::vector<LinkModel>& models, std::vector<Error>& errors) {
  std::map<std::string, size_t> byName;
  for (size_t k = 0; k < models.size(); k++) byName[models[k].name] = k;
  auto report = [&](size_t m, int line, const std::string& msg) { errors.push_back({models[m].file, line, msg}); };
  // Numbers: the sub-model at one number in every table of its caller.
  bool linked = true;
  for (size_t m = 0; m < models.size(); m++) {
    Data& d = *models[m].data;
    if (!d.present) continue;
    for (size_t s = 0; s < d.steps.size(); s++) {
      Step& st = d.steps[s];
      if (st.kind != Kind::SubModel) continue;
      auto it = byName.find(st.model);
      if (it == byName.end()) {
        report(m, st.line, "unknown name: no model is called " + st.model);
        linked = false;
        continue;
      }
      const size_t c = it->second;
      if (!models[c].data->present || models[c].data->steps.empty()) {
        report(m, st.line, "the sub-model " + st.model + " has no hit section with a step");
        linked = false;
        continue;
      }
      int number = -1;
      bool same = true;
      // The step holds a single index, whichever table the caller was reached through, so the
      // sub-model's number must agree in each. At 12 in both of the caller's tables it passes; at
      // 12 and 14, or absent from one, it does not. A caller in no table leaves the number at -1
      // and is refused.
      for (const auto& [table, n] : *models[m].placements) {
        int found = -1;
        for (const auto& [t2, n2] : *models[c].placements)
          if (t2 == table) found = found < 0 ? n2 : found;
        if (found < 0 || (number >= 0 && found != number)) same = false;
        if (found >= 0 && number < 0) number = found;
      }
      if (!same || number < 0) {
        report(m, st.line, "the sub-model " + st.model + " is not at one number in every table that holds " + models[m].name);
        linked = false;
        continue;
      }
      if (number >= 32768) {
        report(m, st.line, "the sub-model " + st.model + " is number " + std::to_string(number) +
                               ": a sub-model step reaches numbers below 32768 (its index is a signed word)");
        linked = false;
        continue;
      }
      st.subModel = int(c);
      // The index is half the number and is stored high byte first: number 600 gives 300, bytes 1
      // and 44. It follows the step and code bytes, and the two condition bytes if there are any.
      const int index = number / 2;
      d.script[d.stepAt[s] + 2 + (st.conditionIndex >= 0 ? 2 : 0)] = uint8_t(index >> 8);
      d.script[d.stepAt[s] + 3 + (st.conditionIndex >= 0 ? 2 : 0)] = uint8_t(index);
    }
  }
  // The walk below uses each step's subModel as an index into the models, and a step that failed
  // to link has none.
  if (!linked) return;
  // Cycles and nesting, and the nodes of a ray context: per model its own context's
  // allocations, whether its list can hand up cuts of every node, and its depth.
  struct Count {
    int state = 0;  // 0 not yet, 1 in progress, 2 done
    int allocations = 0, cutsHandedUp = 0, depth = 0;
  };
  std::vector<Count> count(models.size());
  std::function<bool(size_t)> visit = [&](size_t m) -> bool {
    Count& c = count[m];
    if (c.state == 2) return true;
    c.state = 1;
    const Data& d = *models[m].data;
    int regions = 0;
    bool everyNode = false;
    for (const Step& st : d.steps) {
      switch (st.kind) {
        case Kind::Solid: c.allocations += 2; break;
        case Kind::Hole: c.allocations += 2, everyNode = true; break;
        case Kind::Region: c.allocations += 1, regions++; break;
        case Kind::SubModel: {
          const size_t sub = size_t(st.subModel);
          // State 1 means that the sub-model is still being counted further up the calls, so
          // reaching it again closes a cycle; without this test the recursion would not end. A
          // model naming itself is caught the same way.
          if (count[sub].state == 1) {
            report(m, st.line, "the sub-model " + st.model + " comes back to " + models[m].name + " (a cycle of sub-models)");
            return false;
          }
          if (!visit(sub)) return false;
          // A sub-model costs its caller two nodes for each cut handed up, and one more. One with
          // a hole and a region allocates 3 and can hand up 4, which adds 9 here.
          c.allocations += 2 * count[sub].cutsHandedUp + 1;
          // A model without sub-models has depth 0, and each caller is one deeper than its deepest
          // sub-model.
          c.depth = std::max(c.depth, count[sub].depth + 1);
          everyNode = true;
          if (c.depth > kMaxNesting) {
            report(m, st.line, "sub-models nest " + std::to_string(c.depth) + " levels deep here: at most " +
                                   std::to_string(kMaxNesting));
            return false;
          }
          break;
        }
      }
    }
    // The cuts a list can hand up: one a region without holes and sub-models, else every
    // node but the end node.
    c.cutsHandedUp = everyNode ? c.allocations + 1 : regions;
    // Too many nodes is reported without stopping the walk: the model still counts as done, and
    // its callers are checked with its full figures.
    if (c.allocations > kMaxRayNodes)
      report(m, models[m].data->steps.back().line,
             "the hit script of " + models[m].name + " can need " + std::to_string(c.allocations) +
                 " interval nodes in one ray context: at most " + std::to_string(kMaxRayNodes));
    c.state = 2;
    return true;
  };
  // Models already counted as someone's sub-model are passed over, so each is counted once and its
  // errors are not repeated.
  for (size_t m = 0; m < models.size(); m++)
    if (models[m].data->present && count[m].state == 0) visit(m);
}

}  // namespace hit
}  // namespace modelc
