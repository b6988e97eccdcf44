// Lines: the node of a line on the view, the clipping of its ends off the view and behind the
// near plane, the outcode rejections, the part list's call, and the entry in an open list;
// the expected ends worked by the definition over the clippers' models.
#include <optional>

#include "model_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;
using pt::Pt;

bool OnView(Pt p) { return uint16_t(p.x) < 320 && uint16_t(p.y) < 168; }
int Outcode(int v, int limit) {
  if (uint16_t(v) == 0x8002) return 0x10;
  if (uint16_t(v) < limit) return 0x04;
  return int16_t(v) < 0 ? 0x02 : 0x08;
}
bool Rejected(int set) { return set == 0x02 || set == 0x08 || set == 0x10; }


// TestSegmentNearZ: the end e (its view position and point) brought onto the view along the
// line to o; nothing when both lie behind or the end stays off.
std::optional<Pt> SegmentRef(const View& e, Pt ep, const View& o, Pt op) {
  if (e.z < 64) {
    if (o.z < 64) return std::nullopt;
    const int32_t b[3] = {e.x, e.y, e.z}, f[3] = {o.x, o.y, o.z};
    ep = pt::RefNearPlane(b, f);
  }
  const Pt c = pt::RefClipLine(ep, op);
  if (!OnView(c)) return std::nullopt;
  return c;
}

// The line of vertex word (A, B): the node's two ends (B's first but where said) and its key
// vertex, or nothing.
struct LineOut {
  Pt first, second;
  bool keyA;
};
std::optional<LineOut> LineRef(const View& a, const View& b) {
  Pt pa = ScreenOf(a), pb = ScreenOf(b);
  const bool onA = OnView(pa), onB = OnView(pb);
  if (onA && onB) return LineOut{pb, pa, false};
  if (!onB && onA) {
    const auto c = SegmentRef(b, pb, a, pa);
    if (!c) return std::nullopt;
    return LineOut{*c, pa, false};
  }
  if (onB && !onA) {
    const auto c = SegmentRef(a, pa, b, pb);
    if (!c) return std::nullopt;
    return LineOut{pb, *c, false};
  }
  if (Rejected(Outcode(pb.x, 320) | Outcode(pa.x, 320)) || Rejected(Outcode(pb.y, 168) | Outcode(pa.y, 168)))
    return std::nullopt;
  if (a.z >= 64) {
    const auto cb = SegmentRef(b, pb, a, pa);
    if (!cb) return std::nullopt;
    const auto ca = SegmentRef(a, pa, b, *cb);
    if (!ca) return std::nullopt;
    return LineOut{*cb, *ca, false};
  }
  const auto ca = SegmentRef(a, pa, b, pb);
  if (!ca) return std::nullopt;
  const auto cb = SegmentRef(b, pb, a, *ca);
  if (!cb) return std::nullopt;
  return LineOut{*ca, *cb, true};
}

class ModelLines : public ModelDraw {
 protected:
  void SetUp() override {
    ModelDraw::SetUp();
    standin::Model m;
    m.entries.assign(8, Vertex{0, 0, 0, 0});
    Begin(m);
    SetFW(mShade + 6, 0x0020);  // shadeColours 3: every line's shade word
  }
  void Put(int n, const View& v) { PutView(n, {v.x, v.y, v.z}); }
  // The line opcode from vertex a to vertex b; returns the kind word's address or 0.
  uint32_t Line(int a, int b, int word = 0x2460) {
    const uint32_t before = Alloc();
    EXPECT_EQ(Run(LineOpcode, word, {uint16_t((b & 0xFF) << 8 | (a & 0xFF))}), 4u);
    return Alloc() == before ? 0 : before + (AbsW(openListCode.addr) ? 0 : 12);
  }
};

TEST_F(ModelLines, EveryCaseByTheDefinition) {
  struct Case {
    View a, b;
    const char* what;
  } cases[] = {
      {{-500, 0, 2000}, {700, 300, 3000}, "both on the view: B first"},
      {{0, 0, 1000}, {9000, 100, 1000}, "B off to the right, A on: only B moves"},
      {{9000, 100, 1000}, {0, 0, 1000}, "A off: only A moves"},
      {{-9000, 10, 1000}, {9000, -10, 1000}, "both off, either side in x: both clipped"},
      {{-9000, 10, 1000}, {-7000, 500, 1000}, "both left: rejected"},
      {{100, 9000, 1000}, {-100, 8000, 2000}, "both above: rejected"},
      {{100, 0, -500}, {-300, 0, -10}, "both behind"},
      {{100, 50, -500}, {-300, -60, 900}, "A behind, B on"},
      {{100, 50, 900}, {-300, -60, -500}, "B behind, A on"},
      {{20000, 50, 10}, {-30000, -60, 900}, "A behind, B off: A's crossing first, keyed by A"},
      {{-30000, -60, 900}, {20000, 50, 10}, "B behind, A off"},
      {{0, 9000, 1000}, {9000, 0, 1000}, "above and right: misses the view's corner"},
      {{-2000, -1100, 1000}, {9000, 700, 1000}, "below-left and right: crosses"},
      {{300, 300, 2000}, {300, 300, 2000}, "A = B: a point"},
      {{12345, -6789, 63}, {-1, 1, 64}, "A just behind the plane"},
  };
  for (const Case& c : cases) {
    NewFrame();
    Put(2, c.a);
    Put(3, c.b);
    const uint32_t kind = Line(2, 3);
    const auto want = LineRef(c.a, c.b);
    ASSERT_EQ(kind != 0, bool(want)) << c.what;
    if (!want) continue;
    EXPECT_EQ(Word(kind), Kind(LineNodeHandler));
    EXPECT_EQ(ReadWords(kind + 2, 4), (std::vector<int>{want->first.x, want->first.y, want->second.x, want->second.y}))
        << c.what;
    const Rec32 key = Record(want->keyA ? 2 : 3);
    EXPECT_EQ(AbsL(kind - 12), DepthKeyRef(key.view, FW(mUnitExponent))) << c.what;
    EXPECT_EQ(SlotColour(Word(kind + 10)), 0x0246 + 0x0020) << "the shade word of shadeColours 3";
    EXPECT_EQ(Alloc(), kind + 12);
  }
}

TEST_F(ModelLines, TheColourAndTheListEntry) {
  Put(0, {0, 0, 1000});
  Put(1, {100, 100, 1000});
  SetFW(mBaseColour, 0x0111);
  for (auto [word, colour] : {std::pair{0x2460, 0x0266}, {0x3460, 0x0246}, {0x2570, 0x0267 + 0x111}, {0x2EE0, 0x030e}}) {
    NewFrame();
    const uint32_t kind = Line(0, 1, word);
    EXPECT_EQ(SlotColour(Word(kind + 10)), colour) << std::hex << word;
  }
  NewFrame();
  MemWriteWord(openListCode.addr, 3);
  const uint32_t before = Alloc();
  EXPECT_EQ(Line(0, 1), before);
  EXPECT_EQ(Alloc(), before + 12) << "a list entry: the kind word and 10 bytes";
  EXPECT_EQ(Word(before), Kind(LineNodeHandler));
  MemWriteWord(openListCode.addr, 0);
}

TEST_F(ModelLines, ThePartListDrawsFromVertex1ToVertex0) {
  Put(0, {-800, 200, 3000});
  Put(1, {800, 200, 3000});
  const uint32_t before = Alloc();
  Regs[6] = 0x2460;
  Regs[7] = 0x0001;
  Call6(DrawLineOp);
  EXPECT_EQ(Regs[15], draw.cache - 4);
  const Pt p0 = ScreenOf({-800, 200, 3000}), p1 = ScreenOf({800, 200, 3000});
  EXPECT_EQ(ReadWords(before + 14, 4), (std::vector<int>{p0.x, p0.y, p1.x, p1.y})) << "vertex 0 first";
  // A lost line returns to the caller all the same, nothing drawn.
  Put(0, {-800, 200, -3000});
  Put(1, {800, 200, -3000});
  const uint32_t after = Alloc();
  Call6(DrawLineOp);
  EXPECT_EQ(Regs[15], draw.cache - 4);
  EXPECT_EQ(Alloc(), after);
}

TEST_F(ModelLines, TheOutcodeClasses) {
  for (auto [v, limit, cls] : {std::tuple{0, 320, 4}, {319, 320, 4}, {320, 320, 8}, {-1, 320, 2}, {0x8002, 320, 0x10},
                               {0x8001, 320, 2}, {167, 168, 4}, {168, 168, 8}, {0x7FFF, 168, 8}, {0x8002, 168, 0x10}}) {
    Regs[6] = uint32_t(v);
    Regs[7] = 0x100;
    for (int i = 0; i < 6; i++) Regs[i] = 0x1110u * uint32_t(i);
    Harness_Call(limit == 320 ? ComputeOutcodeX.addr : ComputeOutcodeY.addr);
    EXPECT_EQ(Regs[7], uint32_t(0x100 | cls)) << v << " against " << limit;
    EXPECT_EQ(Regs[6], uint32_t(v));
    for (int i = 0; i < 6; i++) EXPECT_EQ(Regs[i], 0x1110u * uint32_t(i));
  }
  // The tables: non-zero for all points before, beyond or behind; their word 0 the exit.
  for (const Sym* t : {&LineRejectTable, &FaceRejectTable}) {
    EXPECT_EQ(AbsW(t->addr), 0x4E75u) << "rts";
    for (int set = 2; set <= 30; set += 2) EXPECT_EQ(AbsW(t->addr + uint32_t(set)) != 0, Rejected(set)) << set;
  }
  EXPECT_EQ(LineRejectExit.addr, LineRejectTable.addr);
  EXPECT_EQ(FaceRejectExit.addr, FaceRejectTable.addr);
}

}  // namespace
}  // namespace kt
