// Outline polygons: the node words the edge programs write, read from the draw buffer and
// held against a small model of the pen (the contour's state at the near plane) written
// here from the rules of the edge commands; the cull and its cancel; circles; the colour,
// the depth key, the palette slot and the open list.
#include <functional>

#include "model_fixture.h"
#include "tools/modelc/opcodes.h"

namespace kt {
namespace {

using namespace zt3_sym;
using modeldef::CommandByte;
using modeldef::EdgeCommand;
using pt::Pt;

// ---- The edge program, as bytes.
struct Edges {
  std::vector<uint8_t> b;
  Edges& Cmd(EdgeCommand c, std::initializer_list<int> ops) {
    b.push_back(uint8_t(CommandByte(c)));
    for (int o : ops) b.push_back(uint8_t(o));
    return *this;
  }
  Edges& StartLine(int a, int v) { return Cmd(EdgeCommand::StartLine, {a, 0x55, v}); }
  Edges& LineTo(int v) { return Cmd(EdgeCommand::LineTo, {v}); }
  Edges& CurveTo(int c1, int c2, int e) { return Cmd(EdgeCommand::CurveTo, {c1, c2, e}); }
  Edges& StartCurve(int k, int f, int c1, int c2, int e) { return Cmd(EdgeCommand::StartCurve, {k, f, c1, c2, e}); }
  Edges& Circle(int v, int r, int n) { return Cmd(EdgeCommand::Circle, {v, r, n}); }
  Edges& Close() { return Cmd(EdgeCommand::CloseContour, {0xAA}); }
  Edges& End() { return Cmd(EdgeCommand::End, {0xAA}); }
  // The parameter word (normal, cull, length) and the program, as the operand words.
  std::vector<uint16_t> Words(int normal, bool cull) const {
    std::vector<uint16_t> w = {uint16_t(b.size() << 8 | (cull ? 0x80 : 0) | normal)};
    for (size_t i = 0; i < b.size(); i += 2) w.push_back(uint16_t(b[i] << 8 | (i + 1 < b.size() ? b[i + 1] : 0)));
    return w;
  }
};

// ---- The pen of the rules: what each command appends, from the vertices' view positions.
class Pen {
 public:
  Pen(const std::vector<View>& v, bool cull) : v_(v), cull_(cull) {}
  void StartLine(int a, int b) {
    first_ = a;
    StartRecords(a, b);
  }
  void LineTo(int n) {
    const int p = prev_;
    prev_ = n;
    if (!behind_) {
      if (Front(n)) return Put(kTo, {Screen(n)});
      if (cull_) return Cull();
      behind_ = true;
      return Put(kTo, {Cross(n, p)});
    }
    if (!Front(n)) return;
    ComesOut(p, n);
  }
  void CurveTo(int c1, int c2, int e) {
    const int p = prev_;
    if (!Front(p)) {
      prev_ = e;
      if (Front(e)) ComesOut(p, e);
      return;
    }
    Curve(p, c1, c2, e);
  }
  void StartCurve(int f, int c1, int c2, int e) {
    first_ = f;
    Curve(f, c1, c2, e);
  }
  void Close() {
    if (!started_) return;
    LineTo(first_);
    if (behind_ && !culled_) Put(kTo, {entry_});
  }
  // A circle's words are appended by the caller; the pen only forgets its contour.
  void CircleWords(const std::vector<int>& w) {
    if (culled_) return;
    words_.insert(words_.end(), w.begin(), w.end());
    started_ = false;
  }
  // The node's words after the kind word, the fill's slot left out; a culled polygon: none.
  std::vector<int> Words() const { return culled_ ? std::vector<int>{} : words_; }
  bool Culled() const { return culled_; }

 private:
  static constexpr int kLine = 0, kTo = 1, kCurve = 2;
  bool Front(int n) const { return v_[size_t(n)].z >= 64; }
  Pt Screen(int n) const { return ScreenOf(v_[size_t(n)]); }
  Pt Cross(int behind, int front) const {
    const View& b = v_[size_t(behind)];
    const View& f = v_[size_t(front)];
    const int32_t bb[3] = {b.x, b.y, b.z}, ff[3] = {f.x, f.y, f.z};
    return pt::RefNearPlane(bb, ff);
  }
  void Put(int kind, std::initializer_list<Pt> pts) {
    if (culled_) return;
    words_.push_back(kind == kLine ? Kind(EdgeCommandHandler) : kind == kTo ? Kind(EdgeToCommandHandler)
                                                                            : Kind(BezierEdgeCommandHandler));
    for (const Pt& p : pts) words_.push_back(p.x), words_.push_back(p.y);
  }
  void Cull() { culled_ = true; }
  void StartRecords(int a, int b) {
    prev_ = b;
    started_ = true;
    if (Front(a) && Front(b)) {
      behind_ = false;
      return Put(kLine, {Screen(a), Screen(b)});
    }
    if (!Front(a)) {
      if (cull_) return Cull();
      if (!Front(b)) {
        started_ = false, behind_ = true;
        return;
      }
      entry_ = Cross(a, b);
      behind_ = false;
      return Put(kLine, {entry_, Screen(b)});
    }
    if (cull_) return Cull();
    Put(kLine, {Screen(a), Cross(b, a)});
    behind_ = true;
  }
  void ComesOut(int p, int n) {
    const Pt x = Cross(p, n);
    behind_ = false;
    if (started_) {
      Put(kTo, {x});
      Put(kTo, {Screen(n)});
    } else {
      started_ = true;
      entry_ = x;
      Put(kLine, {x, Screen(n)});
    }
  }
  void Curve(int p, int c1, int c2, int e) {
    if (!Front(p) || !Front(c1) || !Front(c2) || !Front(e)) return StartRecords(p, e);
    prev_ = e;
    behind_ = false, started_ = true;
    Put(kCurve, {Screen(p), Screen(c1), Screen(c2), Screen(e)});
  }

  std::vector<View> v_;
  bool cull_, culled_ = false, behind_ = false, started_ = false;
  int first_ = 0, prev_ = 0;
  Pt entry_{0, 0};
  std::vector<int> words_;
};

constexpr int kColour = 0x0468;
constexpr uint16_t kShade = 0x0022;
constexpr int kNormal = 2;

class OutlinePolygon : public ModelDraw {
 protected:
  void SetUp() override {
    ModelDraw::SetUp();
    standin::Model m;
    m.entries.assign(12, Vertex{0, 0, 0, 0});
    // Normal 2: the circles' axis along z (face on); normal 4: tilted, with an x to mirror.
    m.normals = {{0, 0, 0, -127}, {0, 40, 30, -117}, {0, 0, 0, 127}};
    m.scale = 4;
    Begin(m);
    for (int n = 2; n < 8; n++) SetShade(n, kShade);
  }
  void Place(const std::vector<View>& v) {
    views = v;
    for (size_t i = 0; i < v.size(); i++) PutView(int(i), {v[i].x, v[i].y, v[i].z});
  }
  // The polygon run with `e`: returns its kind word's address (0 when nothing was placed) and
  // checks the bytes it read.
  uint32_t Polygon(const Edges& e, bool cull = false, int word = kColour << 4 | 8, int normal = kNormal) {
    const uint32_t before = Alloc();
    const std::vector<uint16_t> ops = e.Words(normal, cull);
    EXPECT_EQ(Run(DrawOutlinePolygonOp, word, ops), 4 + e.b.size()) << "a5 after the edge program";
    return Alloc() == before ? 0 : before + (AbsW(openListCode.addr) ? 0 : 12);
  }
  // The node's words from the kind word to its end.
  std::vector<int> NodeWords(uint32_t kind) const { return ReadWords(kind, int(Alloc() - kind) / 2); }
  // What the pen says, as node words with the fill (its slot as the node has it).
  std::vector<int> Want(const Pen& pen, uint32_t kind) const {
    std::vector<int> w = {Kind(PolygonNodeHandler)};
    if (pen.Culled()) return {Kind(EmptyEntryHandler)};
    const std::vector<int> p = pen.Words();
    w.insert(w.end(), p.begin(), p.end());
    w.push_back(Kind(FillEndCommandHandler));
    w.push_back(Word(Alloc() - 2));
    (void)kind;
    return w;
  }
  std::vector<View> views;
};

// The four corners of a square seen face on, Q1 to Q4.
const std::vector<View> kSquare = {{-600, 400, 2000}, {600, 400, 2000}, {600, -400, 2000}, {-600, -400, 2000}};

TEST_F(OutlinePolygon, TheSquareCasesOfTheNearPlane) {
  struct Case {
    const char* what;
    std::vector<View> v;
  } cases[] = {
      {"all in front", kSquare},
      {"Q3 behind", {kSquare[0], kSquare[1], {600, -400, 30}, kSquare[3]}},
      {"Q1 behind", {{-600, 400, 20}, kSquare[1], kSquare[2], kSquare[3]}},
      {"Q1 and Q2 behind", {{-600, 400, 20}, {600, 400, -500}, kSquare[2], kSquare[3]}},
      {"Q3 at z = 64", {kSquare[0], kSquare[1], {600, -400, 64}, kSquare[3]}},
      {"Q3 at z = 63", {kSquare[0], kSquare[1], {600, -400, 63}, kSquare[3]}},
      {"all behind", {{-600, 400, 20}, {600, 400, 20}, {600, -400, 20}, {-600, -400, 20}}},
  };
  for (const Case& c : cases) {
    NewFrame();
    Place(c.v);
    Pen pen(c.v, false);
    pen.StartLine(0, 1), pen.LineTo(2), pen.LineTo(3), pen.Close();
    const uint32_t k = Polygon(Edges().StartLine(0, 1).LineTo(2).LineTo(3).End());
    ASSERT_NE(k, 0u) << c.what;
    EXPECT_EQ(NodeWords(k), Want(pen, k)) << c.what;
    EXPECT_EQ(SlotColour(Word(Alloc() - 2)), kColour + kShade) << c.what;
  }
  // The worked cases in words: all in front 56 Q1 Q2, 70 Q3, 70 Q4, 70 Q1.
  NewFrame();
  Place(kSquare);
  const uint32_t k = Polygon(Edges().StartLine(0, 1).LineTo(2).LineTo(3).End());
  auto s = [&](int n) { return ScreenOf(kSquare[size_t(n)]); };
  const std::vector<int> front = {Kind(PolygonNodeHandler), Kind(EdgeCommandHandler), s(0).x, s(0).y, s(1).x, s(1).y,
                                  Kind(EdgeToCommandHandler), s(2).x, s(2).y, Kind(EdgeToCommandHandler), s(3).x, s(3).y,
                                  Kind(EdgeToCommandHandler), s(0).x, s(0).y, Kind(FillEndCommandHandler)};
  EXPECT_EQ(ReadWords(k, 16), front);
  // Q3 behind: 56 Q1 Q2, 70 X, 70 Y, 70 Q4, 70 Q1 with X on Q2-Q3 and Y on Q3-Q4.
  NewFrame();
  const View q3{600, -400, 30};
  Place({kSquare[0], kSquare[1], q3, kSquare[3]});
  const uint32_t k3 = Polygon(Edges().StartLine(0, 1).LineTo(2).LineTo(3).End());
  const int32_t b[3] = {q3.x, q3.y, q3.z}, f2[3] = {600, 400, 2000}, f4[3] = {-600, -400, 2000};
  const Pt x = pt::RefNearPlane(b, f2), y = pt::RefNearPlane(b, f4);
  EXPECT_EQ(ReadWords(k3 + 12, 9), (std::vector<int>{Kind(EdgeToCommandHandler), x.x, x.y, Kind(EdgeToCommandHandler), y.x,
                                                     y.y, Kind(EdgeToCommandHandler), s(3).x, s(3).y}));
}

TEST_F(OutlinePolygon, AContourThatStartsBehindClosesAlongTheNearPlane) {
  // Q1 behind: the first visible edge is 56 from the entry crossing; closing comes back to
  // the exit crossing and then along the plane to the entry.
  const std::vector<View> v = {{-600, 400, 20}, kSquare[1], kSquare[2], kSquare[3]};
  Place(v);
  const uint32_t k = Polygon(Edges().StartLine(0, 1).LineTo(2).LineTo(3).End());
  const int32_t b[3] = {-600, 400, 20}, f2[3] = {600, 400, 2000}, f4[3] = {-600, -400, 2000};
  const Pt entry = pt::RefNearPlane(b, f2), exit = pt::RefNearPlane(b, f4);
  auto s = [&](int n) { return ScreenOf(v[size_t(n)]); };
  EXPECT_EQ(NodeWords(k), (std::vector<int>{Kind(PolygonNodeHandler), Kind(EdgeCommandHandler), entry.x, entry.y, s(1).x, s(1).y,
                                           Kind(EdgeToCommandHandler), s(2).x, s(2).y, Kind(EdgeToCommandHandler), s(3).x, s(3).y,
                                           Kind(EdgeToCommandHandler), exit.x, exit.y, Kind(EdgeToCommandHandler), entry.x,
                                           entry.y, Kind(FillEndCommandHandler), Word(Alloc() - 2)}));
}

TEST_F(OutlinePolygon, CurvesAndTheirStraightFallbacks) {
  // 0 to 3 the square, 4 to 7 controls in front, 8 a control behind, 9 behind.
  std::vector<View> v = kSquare;
  v.insert(v.end(), {{-200, 900, 2100}, {200, 900, 2100}, {1100, 200, 2100}, {1100, -200, 2100}, {300, -900, 30},
                     {0, -1200, -400}});
  Place(v);
  struct Case {
    const char* what;
    std::function<void(Edges&, Pen&)> build;
  } cases[] = {
      {"curves in front",
       [](Edges& e, Pen& p) {
         e.StartCurve(0, 0, 4, 5, 1).CurveTo(6, 7, 2).LineTo(3).End();
         p.StartCurve(0, 4, 5, 1), p.CurveTo(6, 7, 2), p.LineTo(3), p.Close();
       }},
      {"a control behind: a straight edge",
       [](Edges& e, Pen& p) {
         e.StartLine(0, 1).CurveTo(6, 8, 2).LineTo(3).End();
         p.StartLine(0, 1), p.CurveTo(6, 8, 2), p.LineTo(3), p.Close();
       }},
      {"a start curve with a control behind",
       [](Edges& e, Pen& p) {
         e.StartCurve(3, 0, 8, 5, 1).LineTo(2).End();
         p.StartCurve(0, 8, 5, 1), p.LineTo(2), p.Close();
       }},
      {"a curve to a vertex behind, then one out of it (controls passed over)",
       [](Edges& e, Pen& p) {
         e.StartLine(0, 1).CurveTo(6, 7, 9).CurveTo(8, 4, 3).End();
         p.StartLine(0, 1), p.CurveTo(6, 7, 9), p.CurveTo(8, 4, 3), p.Close();
       }},
      {"a start curve from behind",
       [](Edges& e, Pen& p) {
         e.StartCurve(1, 9, 4, 5, 1).LineTo(2).End();
         p.StartCurve(9, 4, 5, 1), p.LineTo(2), p.Close();
       }},
  };
  for (const Case& c : cases) {
    NewFrame();
    Edges e;
    Pen pen(v, false);
    c.build(e, pen);
    const uint32_t k = Polygon(e);
    ASSERT_NE(k, 0u) << c.what;
    EXPECT_EQ(NodeWords(k), Want(pen, k)) << c.what;
  }
  // The curve in front, in words: 90 with P, C1, C2, E.
  NewFrame();
  const uint32_t k = Polygon(Edges().StartCurve(0, 0, 4, 5, 1).End());
  std::vector<int> w = {Kind(PolygonNodeHandler), Kind(BezierEdgeCommandHandler)};
  for (int n : {0, 4, 5, 1}) w.push_back(ScreenOf(v[size_t(n)]).x), w.push_back(ScreenOf(v[size_t(n)]).y);
  EXPECT_EQ(ReadWords(k, 10), w);
  EXPECT_EQ(AbsL(k - 12), DepthKeyRef(Record(0).view, FW(mUnitExponent))) << "the start curve's key byte names the vertex";
}

TEST_F(OutlinePolygon, ACulledPolygonLeavesOneEmptyEntryAndTheSameByteCodePointer) {
  std::vector<View> v = kSquare;
  v.insert(v.end(), {{600, -400, 30}, {-200, 900, 2100}, {300, -900, 30}});  // 4 behind, 5 in front, 6 behind
  Place(v);
  struct Case {
    const char* what;
    Edges e;
    bool culled;
  } cases[] = {
      {"a vertex behind in the first contour", Edges().StartLine(0, 1).LineTo(4).LineTo(3).End(), true},
      {"the second contour: the first, complete, is dropped too",
       Edges().StartLine(0, 1).LineTo(2).Close().StartLine(0, 2).LineTo(4).End(), true},
      {"the first vertex behind", Edges().StartLine(4, 1).LineTo(2).End(), true},
      {"only a control behind: straight, not culled", Edges().StartLine(0, 1).CurveTo(5, 6, 2).LineTo(3).End(), false},
      {"a circle after the cut contour", Edges().StartLine(0, 4).LineTo(2).Close().Circle(1, 3, 2).End(), true},
  };
  for (const Case& c : cases) {
    NewFrame();
    const uint32_t k = Polygon(c.e, true);  // Polygon checks a5
    ASSERT_NE(k, 0u) << c.what;
    if (c.culled) {
      EXPECT_EQ(Word(k), Kind(EmptyEntryHandler)) << c.what;
      EXPECT_EQ(Alloc(), k + 2) << c.what << ": everything after the kind word given back";
    } else {
      EXPECT_EQ(Word(k), Kind(PolygonNodeHandler)) << c.what;
      EXPECT_EQ(Word(Alloc() - 4), Kind(FillEndCommandHandler)) << c.what;
    }
  }
}

// The circle by the definitions: the axis rotated into view axes, the face-on outline with
// u = (R, 0, 0), v = (0, 4R/3, 0) (the high word of 2R x 43690), and both halves projected.
std::vector<int> CircleRef(const View& c, int R) {
  const int v = int((uint32_t(R) * 87380u) >> 16);
  auto p = [&](int ux, int vy) {
    const View q{c.x + ux, c.y + vy, c.z};
    const Pt s = ScreenOf(q);
    return std::vector<int>{s.x, s.y};
  };
  std::vector<int> w = {Kind(BezierEdgeCommandHandler)};
  for (auto [a, b] : {std::pair{R, 0}, {R, v}, {-R, v}, {-R, 0}})
    for (int x : p(a, b)) w.push_back(x);
  w.push_back(Kind(BezierEdgeCommandHandler));
  for (auto [a, b] : {std::pair{R, 0}, {R, -v}, {-R, -v}, {-R, 0}})
    for (int x : p(a, b)) w.push_back(x);
  return w;
}

TEST_F(OutlinePolygon, ACircleAloneIsAnEllipseOfTwoHalves) {
  Place({{100, -50, 3000}});
  const uint32_t k = Polygon(Edges().Circle(0, 20, 2).End());
  std::vector<int> want = {Kind(PolygonNodeHandler)};
  const std::vector<int> c = CircleRef({100, -50, 3000}, 20 << 4);  // r model units: 20 x 2^4
  want.insert(want.end(), c.begin(), c.end());
  want.push_back(Kind(FillEndCommandHandler));
  want.push_back(Word(Alloc() - 2));
  EXPECT_EQ(NodeWords(k), want) << "90, 90 and the fill, no closing edge";
  EXPECT_EQ(AbsL(k - 12), DepthKeyRef(Record(0).view, FW(mUnitExponent))) << "keyed by the centre";
  // The centre at 64 counts as behind; at 65 the circle is drawn when all its points are.
  // (Normal 2 is face on: its circle lies at the centre's depth; normal 4 is tilted.)
  struct Case {
    int z, r, n;
    bool drawn;
  } cases[] = {{64, 1, 2, false}, {65, 1, 2, true}, {65, 5, 4, false}, {3000, 5, 4, true}, {3000, 255, 2, true}};
  for (const Case& cc : cases) {
    NewFrame();
    Place({{0, 0, cc.z}});
    const uint32_t kk = Polygon(Edges().Circle(0, cc.r, cc.n).End());
    EXPECT_EQ(Alloc() - kk, cc.drawn ? 2u + 36 + 4 : 2u + 4) << "z " << cc.z << " r " << cc.r;
  }
}

TEST_F(OutlinePolygon, ASquareWithAHoleAndTheAxisCache) {
  std::vector<View> v = kSquare;
  v.push_back({0, 0, 2000});
  Place(v);
  const uint32_t k = Polygon(Edges().StartLine(0, 1).LineTo(2).LineTo(3).Close().Circle(4, 10, 2).End());
  Pen pen(v, false);
  pen.StartLine(0, 1), pen.LineTo(2), pen.LineTo(3), pen.Close();
  pen.CircleWords(CircleRef(v[4], 10 << 4));
  EXPECT_EQ(NodeWords(k), Want(pen, k));
  // The axis: normal 4 rotated into view axes by the definition.
  const int16_t* m = kIdentityQ15;
  auto axis = [&](int x, int y, int z) {
    std::array<int16_t, 3> a{};
    for (int j = 0; j < 3; j++) {
      const int32_t s = int32_t(int16_t(x << 8)) * m[j] + int32_t(int16_t(y << 8)) * m[3 + j] + int32_t(int16_t(z << 8)) * m[6 + j];
      a[size_t(j)] = int16_t(uint32_t(2 * int64_t(s)) >> 16);
    }
    return a;
  };
  NewFrame();
  Polygon(Edges().Circle(4, 10, 4).End());
  EXPECT_EQ(MemReadByte(kFrame - 184), 4);
  const auto a4 = axis(40, 30, -117);
  for (int j = 0; j < 3; j++) EXPECT_EQ(FW(-182 + 2 * j), a4[size_t(j)]) << "component " << j;
  // A later circle of the same normal in the polygon takes the axis from the cache: here a
  // face-on axis left there, which the table does not hold.
  NewFrame();
  SetFW(-182, 0), SetFW(-180, 0), SetFW(-178, 0x7FFF);
  const uint32_t at = Alloc();
  EXPECT_EQ(Run(EdgeCmdCircle, 0, {uint16_t(4 << 8 | 10), uint16_t(4 << 8)}), 5u);
  EXPECT_EQ(ReadWords(at, 18), CircleRef(v[4], 10 << 4)) << "drawn with the cached axis";
  EXPECT_EQ(FW(-178), 0x7FFF) << "the cache kept";
  // Normal 3 is normal 2's mirror: the x negated before the rotation.
  NewFrame();
  Polygon(Edges().Circle(4, 10, 5).End());
  const auto a5 = axis(-40, 30, -117);
  for (int j = 0; j < 3; j++) EXPECT_EQ(FW(-182 + 2 * j), a5[size_t(j)]) << "mirror, component " << j;
}


TEST_F(OutlinePolygon, AHiddenFaceSkipsItsProgramAndWritesNothing) {
  Place(kSquare);
  SetShade(4, 0x8000);
  const uint32_t before = Alloc();
  EXPECT_EQ(Polygon(Edges().StartLine(0, 1).LineTo(2).LineTo(3).End(), false, kColour << 4 | 8, 4), 0u);
  EXPECT_EQ(Alloc(), before);
}

TEST_F(OutlinePolygon, TheColourRuleTheDepthKeyAndThePaletteSlot) {
  Place(kSquare);
  SetFW(mBaseColour, 0x0111);
  const Edges e = Edges().StartLine(0, 1).LineTo(2).End();
  struct Case {
    int field;  // the opcode word's bits 5 to 15 as a colour field (bit 8 unshaded, bit 4 relative)
    uint16_t shade, want;
  } cases[] = {
      {0x0420, 0x0111, 0x0531},
      {0x0520, 0x0111, 0x0420},             // unshaded: the base as it is
      {0x0430, 0x0111, 0x0531 + 0x0111},    // relative: the current colour after the mask
      {0x0EE0, 0x0222, 0x0102},             // the shade's carries masked to 12 bits
      {0x0EF0, 0x0111, 0x0FF1 + 0x0111},    // unmasked past $FFF: the slot of its low 12 bits
  };
  for (const Case& c : cases) {
    NewFrame();
    SetShade(kNormal, c.shade);
    const uint32_t k = Polygon(e, false, c.field << 4 | 8);
    EXPECT_EQ(FW(-160), int16_t(c.want)) << std::hex << c.field;
    EXPECT_EQ(SlotColour(Word(Alloc() - 2)), c.want & 0xFFF) << std::hex << c.field;
    (void)k;
  }
  // The key, by the depth-key rule of the vertex of the program's second byte.
  struct Key {
    int m;
    View v;
    uint32_t want;
  } keys[] = {
      {5, {0, 0, 0x01000000}, 0x80000004u},
      {0, {-800, 160, 1000}, 140},
      {0, {0, 0, 3}, 1},
      {3, {100, 100, -5000}, 1},
  };
  for (const Key& k : keys) {
    NewFrame();
    SetFW(mUnitExponent, k.m);
    std::vector<View> v = kSquare;
    v[0] = k.v;
    Place(v);
    const uint32_t node = Polygon(e);
    EXPECT_EQ(AbsL(node - 12), k.want) << "m " << k.m << " z " << k.v.z;
  }
  SetFW(mUnitExponent, 0);
  // Slots: a colour given a slot this frame keeps it; black keeps slot 0; the 62nd new
  // colour of a frame is drawn with slot 0.
  NewFrame();
  SetShade(kNormal, 0);
  Place(kSquare);
  Polygon(e, false, 0x0246 << 4 | 8);
  const int first = Word(Alloc() - 2);
  Polygon(e, false, 0x0246 << 4 | 8);
  EXPECT_EQ(Word(Alloc() - 2), first);
  Polygon(e, false, 0x0000 << 4 | 8);
  EXPECT_NE(Word(Alloc() - 2), 0) << "black's first use this frame takes an entry";
  Polygon(e, false, 0x0000 << 4 | 8);
  EXPECT_EQ(Word(Alloc() - 2), 0) << "black with a slot: slot 0";
  NewFrame();
  for (int i = 0; i < 61; i++) {
    Polygon(e, false, (0x0200 + 2 * i) << 4 | 8);
    EXPECT_EQ(Word(Alloc() - 2), 4 + 4 * i) << i;
  }
  Polygon(e, false, 0x0EEE << 4 | 8);
  EXPECT_EQ(Word(Alloc() - 2), 0) << "the list full";
}

TEST_F(OutlinePolygon, InAnOpenListThePolygonIsAnEntryWithoutKey) {
  Place(kSquare);
  MemWriteWord(openListCode.addr, 1);
  const uint32_t before = Alloc();
  const uint32_t root = AbsL(drawTreeRoot.addr);
  const uint32_t rootLinks[2] = {AbsL(root + 4), AbsL(root + 8)};
  const uint32_t k = Polygon(Edges().StartLine(0, 1).LineTo(2).End());
  EXPECT_EQ(k, before) << "the kind word at drawNodeAllocPtr";
  EXPECT_EQ(Word(k), Kind(PolygonNodeHandler));
  EXPECT_EQ(AbsL(root + 4), rootLinks[0]) << "nothing inserted";
  EXPECT_EQ(AbsL(root + 8), rootLinks[1]);
  // Culled in the list: its entry is the 2-byte EmptyEntry the list walk steps over.
  std::vector<View> v = kSquare;
  v[2].z = 10;
  Place(v);
  const uint32_t c = Polygon(Edges().StartLine(0, 1).LineTo(2).End(), true);
  EXPECT_EQ(Word(c), Kind(EmptyEntryHandler));
  EXPECT_EQ(Alloc(), c + 2);
  MemWriteWord(openListCode.addr, 0);
}

}  // namespace
}  // namespace kt
