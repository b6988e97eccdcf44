// Vertices and normals (docs/models.md): the names of a model's vertices and normals, the
// vertex entries of every rule with the checks of their operands, the places the rules give,
// the normal entries, and the hit section compiled against them (hit_section.cpp).
#include <cmath>
#include <functional>

#include "model_compiler.h"

namespace modelc {

// ---- Names: vertices (NAME and its mirror NAME'), normals, labels.

void ModelCompiler::Names() {
  for (size_t k = 0; k < m_.vertices.size(); k++) {
    const VertexDef& v = m_.vertices[k];
    if (!vertexByName_.insert({v.name, int(k)}).second) Report(v.line, "the vertex " + v.name + " is defined twice");
  }
  for (size_t k = 0; k < m_.normals.size(); k++) {
    const NormalDef& d = m_.normals[k];
    if (d.name == "always" || !normalByName_.insert({d.name, int(k)}).second)
      Report(d.line, "the normal " + d.name + " is defined twice");
  }
}

// Record R = 2 x entry (+ 1 for NAME') of a vertex name; parent1 to parent5 are refused.
int ModelCompiler::Record(int line, const std::string& tok) {
  if (tok.rfind("parent", 0) == 0 && tok.size() == 7 && tok[6] >= '1' && tok[6] <= '5')
    Fail(line, tok + ": a parent's vertex is an operand of a statement (of a model drawn as a child), not of a rule");
  std::string name = tok;
  int mirror = 0;
  if (!name.empty() && name.back() == '\'') name.pop_back(), mirror = 1;
  auto it = vertexByName_.find(name);
  if (it == vertexByName_.end()) Fail(line, "unknown name: no vertex is called " + name);
  return 2 * it->second + mirror;
}

// Normal number of a name (NAME' its mirror); always and always' are the head's 0 and 1.
int ModelCompiler::NormalNumber(int line, const std::string& tok) {
  std::string name = tok;
  int mirror = 0;
  if (!name.empty() && name.back() == '\'') name.pop_back(), mirror = 1;
  if (name == "always") return mirror;
  auto it = normalByName_.find(name);
  if (it == normalByName_.end()) Fail(line, "unknown name: no normal is called " + name);
  return 2 * (it->second + 1) + mirror;
}

// ---- Vertices and their entries.

// A plain vertex named berth<N> (N from 1, no leading 0) places berth N.
void ModelCompiler::AddBerth(Model& out, const VertexDef& v) {
  const std::string digits = v.name.size() > 5 && v.name.compare(0, 5, "berth") == 0 ? v.name.substr(5) : "";
  if (digits.empty() || digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 2)
    return;
  out.berths.push_back({std::stoi(digits), {v.x, v.y, v.z}});
}

void ModelCompiler::Vertices(Model& out) {
  const int n = int(m_.vertices.size());
  kinds_.assign(size_t(n), VKind::Plain);
  for (int k = 0; k < n; k++) kinds_[size_t(k)] = m_.vertices[size_t(k)].kind;
  // Operands: vertex numbers relative to the window at the draw's start (no window may be
  // moved by a model with derived vertices, see Layout).
  deps_.assign(size_t(2 * n), {});
  for (int k = 0; k < n; k++) {
    const VertexDef& v = m_.vertices[size_t(k)];
    const VKindInfo& info = InfoOf(v.kind);
    uint8_t e[4] = {uint8_t(info.entryKind), uint8_t(v.x), uint8_t(v.y), uint8_t(v.z)};
    std::vector<int> ops;
    for (const std::string& o : v.operands) ops.push_back(Record(v.line, o));
    for (int r : ops) {
      if (info.rotated && InfoOf(kinds_[size_t(r / 2)]).screen)
        Report(v.line, "the rule " + std::string(info.word) + " takes rotated vertices: " + m_.vertices[size_t(r / 2)].name +
                           " is a screen-space one");
      if (v.kind != VKind::Negate && v.kind != VKind::Jitter && r > 127)
        Report(v.line, "a vertex operand is a byte: record " + std::to_string(r) + " is too far (127 at most)");
    }
    switch (v.kind) {
      case VKind::Plain:
      case VKind::Foot:
      case VKind::Radial:
        break;
      case VKind::Negate:
      case VKind::Jitter:
        e[1] = v.kind == VKind::Jitter ? uint8_t(v.shift) : 0;
        e[2] = uint8_t(ops[0] >> 8), e[3] = uint8_t(ops[0]);
        break;
      case VKind::Parallelogram:
        e[1] = uint8_t(ops[0]), e[2] = uint8_t(ops[1]), e[3] = uint8_t(ops[2]);
        break;
      case VKind::Lerp:
        e[1] = v.spec, e[2] = uint8_t(ops[0]), e[3] = uint8_t(ops[1]);
        break;
      default:
        e[1] = 0, e[2] = uint8_t(ops[0]), e[3] = uint8_t(ops[1]);
        break;
    }
    out.vertices.insert(out.vertices.end(), e, e + 4);
    if (v.kind == VKind::Plain) AddBerth(out, v);
    // The records each record needs first: a pair built at once fetches the operands of both.
    for (int r : ops) {
      deps_[size_t(2 * k)].push_back(r);
      deps_[size_t(2 * k + 1)].push_back(r ^ 1);
      if (info.both) deps_[size_t(2 * k)].push_back(r ^ 1), deps_[size_t(2 * k + 1)].push_back(r);
    }
  }
  // No chain of operands may come back to the record being built.
  std::vector<int> state(deps_.size(), 0);
  std::function<bool(int)> visit = [&](int r) {
    state[size_t(r)] = 1;
    for (int d : deps_[size_t(r)]) {
      if (d < 0 || d >= int(deps_.size())) continue;
      if (state[size_t(d)] == 1 || (state[size_t(d)] == 0 && visit(d))) return true;
    }
    state[size_t(r)] = 2;
    return false;
  };
  for (int r = 0; r < int(deps_.size()); r++)
    if (state[size_t(r)] == 0 && visit(r)) {
      const VertexDef& v = m_.vertices[size_t(r / 2)];
      Report(v.line, "the operands of " + v.name + " come back to it");
      break;
    }
  entries_ = n;
}

// A vertex's position in model units where the rules give one (for the radius).
bool ModelCompiler::Position(int r, double p[3], int depth) {
  if (depth > 64) return false;
  const VertexDef& v = m_.vertices[size_t(r / 2)];
  const int mirror = r & 1;
  auto operand = [&](int i, double q[3]) {
    const int o = Record(v.line, v.operands[size_t(i)]);
    return Position(mirror ? o ^ 1 : o, q, depth + 1);
  };
  double a[3], b[3], c[3];
  switch (v.kind) {
    case VKind::Plain:
      p[0] = mirror ? -v.x : v.x, p[1] = v.y, p[2] = v.z;
      return true;
    case VKind::Foot:
      p[0] = mirror ? 0 : v.x, p[1] = v.y, p[2] = v.z;
      return true;
    case VKind::Negate:
    case VKind::Jitter:
      if (!operand(0, a)) return false;
      for (int i = 0; i < 3; i++) p[i] = v.kind == VKind::Negate ? -a[i] : a[i];
      return true;
    case VKind::Midpoint:
    case VKind::Sum:
      if (!operand(0, a) || !operand(1, b)) return false;
      for (int i = 0; i < 3; i++) p[i] = v.kind == VKind::Sum ? a[i] + b[i] : (a[i] + b[i]) / 2;
      return true;
    case VKind::Parallelogram:
      if (!operand(0, c) || !operand(1, a) || !operand(2, b)) return false;
      for (int i = 0; i < 3; i++) p[i] = c[i] + a[i] - b[i];
      return true;
    case VKind::Lerp:  // somewhere from A to B: the farther end counts
      if (!operand(0, a) || !operand(1, b)) return false;
      for (int i = 0; i < 3; i++) p[i] = a[i];
      if (std::hypot(b[0], b[1], b[2]) > std::hypot(a[0], a[1], a[2]))
        for (int i = 0; i < 3; i++) p[i] = b[i];
      return true;
    default:
      return false;
  }
}

// ---- Normals.

void ModelCompiler::Normals(Model& out) {
  for (const NormalDef& d : m_.normals) {
    const int anchor = Record(d.line, d.anchor);
    const VertexDef& av = m_.vertices[size_t(anchor / 2)];
    if (av.kind != VKind::Plain) Fail(d.line, "a normal's point is a plain vertex: " + av.name + " is derived");
    if (anchor > 255) Fail(d.line, "a normal's point is a vertex 0 to 255");
    double n[3];
    NormalDirection(d, n);
    const double l = std::hypot(n[0], n[1], n[2]);
    if (l == 0) Fail(d.line, "the plane's three vertices lie on one line");
    out.normals.push_back(uint8_t(anchor));
    for (double c : n) out.normals.push_back(uint8_t(int8_t(std::lround(127 * c / l))));
  }
}

// The direction of a normal as the source gives it (not of unit length).
void ModelCompiler::NormalDirection(const NormalDef& d, double n[3]) {
  if (!d.plane.empty()) {
    double p[3][3];
    for (int i = 0; i < 3; i++) {
      const int r = Record(d.line, d.plane[size_t(i)]);
      if (!Position(r, p[i])) Fail(d.line, "the plane's vertex " + d.plane[size_t(i)] + " has no fixed place in the model");
    }
    const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const double w[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    // A, B, C anticlockwise seen from the side the face looks to (x right, y up, z away
    // from the eye): the normal is (C - A) x (B - A).
    n[0] = w[1] * u[2] - w[2] * u[1], n[1] = w[2] * u[0] - w[0] * u[2], n[2] = w[0] * u[1] - w[1] * u[0];
  } else {
    n[0] = d.dx, n[1] = d.dy, n[2] = d.dz;
  }
}

// ---- The hit section, against the vertices and normals (hit_section.cpp).

void ModelCompiler::HitData(Model& out) {
  if (!m_.hit.present) return;
  hit::ModelView view;
  view.record = [&](int line, const std::string& tok) {
    std::string name = tok;
    int mirror = 0;
    if (!name.empty() && name.back() == '\'') name.pop_back(), mirror = 1;
    auto it = vertexByName_.find(name);
    if (it == vertexByName_.end()) throw hit::Fault{line, "unknown name: no vertex is called " + name};
    return 2 * it->second + mirror;
  };
  view.plainPosition = [&](int r, std::array<double, 3>& p) {
    if (r < 0 || r / 2 >= int(m_.vertices.size())) return false;
    const VertexDef& v = m_.vertices[size_t(r / 2)];
    if (v.kind != VKind::Plain) return false;
    p = {double((r & 1) ? -v.x : v.x), double(v.y), double(v.z)};
    return true;
  };
  for (const NormalDef& d : m_.normals) {
    hit::ModelView::Normal n;
    n.name = d.name;
    // A normal at a vertex that a faulty line left out has been reported already.
    std::string anchor = d.anchor;
    if (!anchor.empty() && anchor.back() == '\'') anchor.pop_back();
    if (!vertexByName_.count(anchor)) return;
    n.anchor = view.record(d.line, d.anchor);
    double dir[3];
    NormalDirection(d, dir);
    n.direction = {dir[0], dir[1], dir[2]};
    view.normals.push_back(n);
  }
  view.entries = &out.normals;
  std::vector<hit::Fault> faults;
  out.hit = hit::Compile(m_.hit, view, faults);
  for (const hit::Fault& f : faults) Report(f.line, f.message);
}

}  // namespace modelc
