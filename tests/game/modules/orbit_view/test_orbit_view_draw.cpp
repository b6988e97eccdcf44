// Module 5's aids: the rings on records of their own, the markers on lent records, the clock
// line and the labels, on the place view of the fixture's place; the renderer and the text
// drawing stood in for and recorded.
#include "modules/orbit_view/orbit_fixture.h"

namespace orbit {
namespace {

constexpr int kRenderObject = 13, kDrawString = 35, kDrawShadowed = 36;

struct Drawn {
  std::vector<uint8_t> record;
  uint32_t at, viewer;
};
struct Label {
  std::string text;
  int colour, x, y;
  bool shadowed;
};

class OrbitDraw : public OrbitView {
 protected:
  std::vector<Drawn> drawn;
  std::vector<Label> labels;

  void SetUp() override {
    OrbitView::SetUp();
    for (int k : {55, 27, 24, 49, 22, 100, kRenderObject, kDrawString, kDrawShadowed}) Stub(k);
    Slot(7);
    onCall = [this](Request& c) {
      if (c.Is(Request::Service, kRenderObject)) {
        Drawn d{std::vector<uint8_t>(size_t(kRecordSize)), c.a[6], c.a[3]};
        for (int i = 0; i < kRecordSize; i++) d.record[size_t(i)] = uint8_t(MemReadByte(c.a[6] + uint32_t(i)));
        drawn.push_back(d);
      }
      if (c.Is(Request::Service, kDrawString) || c.Is(Request::Service, kDrawShadowed))
        labels.push_back({NameAt(c.a[0], 60), int(c.d[0] & 0xFF), int(int32_t(c.d[1])), int(int32_t(c.d[2])), c.number == kDrawShadowed});  // whole longs, as the host reads them
    };
    requests.clear();
  }
  void Rings() {
    drawn.clear();
    Regs[A3] = SymAddr("DrawOrbitRingOrMarker");
    Regs[A4] = kView;
    Call(Entry(103));
  }
  void Overlay() {
    labels.clear();
    Slot(4);
  }
  static uint16_t W16(const std::vector<uint8_t>& r, int at) { return uint16_t(r[size_t(at)] << 8 | r[size_t(at + 1)]); }
};

// Every orbiting body's ring: a cleared record centred on the parent (its parent, its offset),
// model 178 with the radius mantissa and its exponent less 25, turned by the orbit's tilt and
// angle; no ring for a body without a parent or fixed on a surface.
TEST_F(OrbitDraw, RingsOfOrbitingBodiesOnClearedRecords) {
  // A stale stack under the records the rings are built on.
  for (uint32_t a = Regs[15] - 2048; a < Regs[15]; a++) MemWriteByte(a, 0xEE);
  MemWriteByte(View(110) + objectFlags, MemReadByte(View(110) + objectFlags) | 0x20);
  Rings();
  // The walk goes from slot 114 down: the rings come in that order.
  std::vector<const Drawn*> ringDraws;
  for (const Drawn& d : drawn)
    if (W16(d.record, modelNumber) == eq::mdlOrbitRing) ringDraws.push_back(&d);
  size_t rings = 0;
  for (int s = 114; s >= 1; s--) {
    if (!ViewStatus(s) || RecB(View(s), controllerModule) != 1) continue;
    const uint32_t body = View(s);
    const int parent = int(RecB(body, parentSlot));
    const bool ringed = parent && !(RecB(body, objectFlags) & 0x20);
    if (s == 110) EXPECT_FALSE(ringed) << "on a surface";
    if (!ringed) continue;
    SCOPED_TRACE(s);
    ASSERT_LT(rings, ringDraws.size());
    const Drawn& d = *ringDraws[rings++];
    const std::vector<uint8_t>& r = d.record;
    EXPECT_TRUE(d.at < kView || d.at >= kView + uint32_t(kTableBytes)) << "a record of its own";
    EXPECT_EQ(d.viewer, G + eq::orbitViewCamera);
    const uint32_t p = View(parent);
    EXPECT_EQ(r[parentSlot], RecB(p, parentSlot));
    for (int i = 0; i < 24; i++) EXPECT_EQ(r[size_t(relativePosition + i)], MemReadByte(p + relativePosition + uint32_t(i)) & 0xFF);
    EXPECT_EQ(W16(r, eq::orbitRadius), RecW(body, eq::orbitRadius));
    const int exponent = int16_t(RecW(body, eq::orbitRadius + 2)) - 25;
    EXPECT_EQ(int16_t(W16(r, eq::orbitRadius + 2)), exponent);
    EXPECT_EQ(int16_t(W16(r, drawSizeBias)), exponent);
    // The matrix AnglesToMatrixA makes of the tilt and the angle's top word.
    Regs[D0] = RecW(body, eq::orbitTilt), Regs[D1] = RecW(body, eq::orbitAngle + 4), Regs[A1] = kScratch;
    Call(Entry(91));
    for (int i = 0; i < 18; i++) EXPECT_EQ(r[size_t(i)], MemReadByte(kScratch + uint32_t(i)) & 0xFF) << "matrix byte " << i;
    // Everything else 0.
    for (int i = 18; i < kRecordSize; i++) {
      if (i == parentSlot || (i >= relativePosition && i < relativePosition + 24) || i == modelNumber || i == modelNumber + 1 ||
          (i >= int(eq::orbitRadius) && i < int(eq::orbitRadius) + 4) || i == drawSizeBias || i == drawSizeBias + 1)
        continue;
      EXPECT_EQ(r[size_t(i)], 0) << "byte " << i;
    }
  }
  EXPECT_EQ(rings, ringDraws.size());
  EXPECT_GT(rings, 2u);
  // A body about the star at the top: the ring's parent is the star's, 0.
  bool topRing = false;
  for (const Drawn& d : drawn) topRing |= W16(d.record, modelNumber) == eq::mdlOrbitRing && d.record[parentSlot] == 0;
  EXPECT_TRUE(topRing);
}

// Markers: the jump trace's and the player's own model 182 (word +116 1 and 0), every other
// object model 180 sized by its hull in 16s (7 without statistics or from 288 up); the lent
// words put back.
TEST_F(OrbitDraw, MarkersOnLentRecords) {
  for (int s = 1; s <= 114; s++)
    if (ViewStatus(s) && RecB(View(s), controllerModule) == 1) MemWriteByte(kView + uint32_t(s), 0);
  // A model with statistics, and one without (the body models have none).
  const uint32_t table = L(eq::modelTableBase);
  uint32_t withStats = 0, noStats = 0;
  for (uint32_t m = 2; m < 240 && (!withStats || !noStats); m += 2) {
    const uint32_t off = AbsW(table + m);
    if (!off || m == uint32_t(eq::mdlJumpTunnel)) continue;
    if (AbsW(table + off + 28)) {
      if (!withStats) withStats = m;
    } else if (!noStats) {
      noStats = m;
    }
  }
  ASSERT_TRUE(withStats && noStats);
  const uint32_t header = table + AbsW(table + withStats), stats = header + AbsW(header + 28);
  const struct {
    int model, kind;
    uint32_t hull;  // written into the model's statistics
    int wantModel, wantParam;
  } cases[] = {
      {eq::mdlJumpTunnel, 0, 0, eq::mdlOrbitShipMarker, 1}, {int(withStats), 0xFF, 0, eq::mdlOrbitShipMarker, 0},
      {int(noStats), 0, 0, eq::mdlOrbitMarker, 7},          {int(withStats), 0, 0, eq::mdlOrbitMarker, -1},
      {int(withStats), 0, 100, eq::mdlOrbitMarker, -1},     {int(withStats), 0, 287, eq::mdlOrbitMarker, -1},
      {int(withStats), 0, 288, eq::mdlOrbitMarker, 7},      {int(withStats), 0, 0xFFFF, eq::mdlOrbitMarker, 7},
  };
  const uint32_t hullBefore = AbsW(stats + 6);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hull);
    MemWriteWord(stats + 6, int(c.hull));
    const uint32_t r = View(50);
    for (int i = 0; i < kRecordSize; i++) MemWriteByte(r + uint32_t(i), 0);
    MemWriteByte(kView + 50, 0x4F);
    MemWriteWord(r + modelNumber, c.model), MemWriteWord(r + modelParamWords + 2, 0x1234);
    MemWriteByte(r + kindByte, c.kind), MemWriteByte(r + controllerModule, 5), MemWriteByte(r + ownSlot, 50);
    Rings();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].at, r) << "drawn on its own record";
    EXPECT_EQ(W16(drawn[0].record, modelNumber), c.wantModel);
    const int want = c.wantParam >= 0 ? c.wantParam : MemReadByte(SymAddr("MarkerSizeTable") + (c.hull >> 4));
    EXPECT_EQ(W16(drawn[0].record, modelParamWords + 2), want);
    EXPECT_EQ(RecW(r, modelNumber), uint32_t(c.model)) << "put back";
    EXPECT_EQ(RecW(r, modelParamWords + 2), 0x1234u);
  }
  MemWriteWord(stats + 6, int(hullBefore));
  // The size table grows with the hull.
  for (uint32_t i = 1; i < 18; i++)
    EXPECT_GE(MemReadByte(SymAddr("MarkerSizeTable") + i), MemReadByte(SymAddr("MarkerSizeTable") + i - 1));
}

// Hidden rings hide the markers too: the frame draws neither.
TEST_F(OrbitDraw, HiddenRingsHideTheMarkers) {
  Object(40, 0x4F, 32);
  for (uint32_t flags : {0u, 4u}) {
    SetB(eq::orbitViewFlags, flags);
    drawn.clear();
    NoInput();
    Slot(3);
    EXPECT_EQ(drawn.empty(), flags != 0);
  }
}

// The overlay: the clock line at (10, 158) in colour 15; the bodies' names where they are
// drawn, but a body within 10 pixels of its parent; the target's mark blinking; none of it
// but the clock while names are hidden.
TEST_F(OrbitDraw, ClockLineNamesAndTheTargetMark) {
  for (int s = 1; s <= 114; s++) MemWriteWord(View(s) + screenPosition, 0x8000), MemWriteWord(View(s) + screenPosition + 2, 0x8000);
  SetViewClock(uint64_t(0x11D5A0) << 32 | 0x80000000u);
  Overlay();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].colour, 15);
  EXPECT_EQ(labels[0].x, 10);
  EXPECT_EQ(labels[0].y, 158);
  EXPECT_FALSE(labels[0].shadowed);
  EXPECT_EQ(labels[0].text.rfind("View clock ", 0), 0u) << labels[0].text;
  // The same clock through the kernel's own formatters.
  const uint32_t text = kScratch;
  Regs[D0] = 0, Regs[D1] = 0x80000000u, Regs[D2] = 0x11D5A0, Regs[A0] = text;
  Slot(9);
  EXPECT_EQ(labels[0].text, NameAt(text, 60));
  // A planet and its moon on the screen; the moon 9 pixels (across and down) from the planet
  // as the walk passes it (x + 3, y - 4), then 10.
  int moon = 0, parent = 0;
  for (int s = 114; s >= 1 && !moon; s--) {
    const int p = int(RecB(View(s), parentSlot));
    if (ViewStatus(s) && p && RecB(View(s), controllerModule) == 1 && RecB(View(p), parentSlot)) moon = s, parent = p;
  }
  ASSERT_NE(moon, 0) << "the fixture's place has a body about a body about a star";
  for (auto [dx, named] : {std::pair{9, false}, {10, true}, {-10, true}, {0, false}}) {
    MemWriteWord(View(parent) + screenPosition, 100), MemWriteWord(View(parent) + screenPosition + 2, 60);
    MemWriteWord(View(moon) + screenPosition, uint32_t(100 + dx - 3)), MemWriteWord(View(moon) + screenPosition + 2, 64);
    Overlay();
    bool moonNamed = false, parentNamed = false;
    for (const Label& l : labels) {
      moonNamed |= l.shadowed && l.text == NameAt(View(moon) + objectName, 20);
      parentNamed |= l.shadowed && l.text == NameAt(View(parent) + objectName, 20);
    }
    EXPECT_EQ(moonNamed, named) << dx;
    EXPECT_TRUE(parentNamed) << "the parent stands off its own parent";
  }
  // The target's mark left of its name, on while bit 8 of the game clock is clear.
  SetB(eq::TargetSlot, parent);
  for (uint32_t clock : {0x80000000u, 0x80000100u}) {
    SetL(eq::gameClock, clock);
    Overlay();
    bool mark = false;
    for (const Label& l : labels) mark |= !l.shadowed && l.text == ">" && l.x == 103 - 8 && l.y == 56;
    EXPECT_EQ(mark, clock == 0x80000000u);
  }
  SetL(eq::gameClock, 0x80000000u);
  SetB(eq::orbitViewFlags, 2);
  Overlay();
  EXPECT_EQ(labels.size(), 1u) << "names hidden: the mark too";
}

}  // namespace
}  // namespace orbit
