// The scene passes through the real RenderObject: which objects are drawn (RenderObject
// writes their size class and screen position), the phase word, the skipped updates, the
// hidden slot, the flash, shield and mount effects (their temporary records are read from
// the stack after the pass), the screen marks, and the model ahead of the viewer. The model
// interpreter does not exist yet, so nothing reaches the draw tree.
#include "objects_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

constexpr uint32_t kStack = 0xF0000, kStackArea = kStack - 0x1000;
constexpr int kUnset = 0x77;  // a size class RenderObject never writes here
constexpr V64 kAhead = {0, 0, 1 << 20};
constexpr int kScale = 3;     // the object's model's scale exponent: the shield's bias

class Scene : public ObjectTable {
 protected:
  void SetUp() override {
    ObjectTable::SetUp();
    Model ship;
    ship.scaleExponent = kScale;
    ship.hasStats = true;
    ship.stats.mounts = {4000, -800, -3000, 0, 1200, 600, 2000, -1000};
    AddModel(2, ship);
    for (int m : {176, 190, 192, 200}) AddModel(m, Model{});
    SetL(gameClock, 0x00ABCDEF);
    SetState({0x12345678, 0x9ABCDEF0});
    Place(1, {0, 0, 0}, 0x47);  // the viewer, not drawn
    Place(5, kAhead);
    Put64(Rec(114) + worldPositionCache, {0, 0, -(int64_t(1) << 30)});
    MemWriteByte(Rec(114) + objectFlags, 0x08);
    SetB(hiddenObjectSlot, 0);
    SetB(modeFlags, 0);
  }
  void Place(int slot, V64 at, int status = 0x4F, const std::array<int, 9>& m = kIdentity) {
    const uint32_t r = Rec(slot);
    for (uint32_t i = 0; i < 286; i++) MemWriteByte(r + i, 0);
    Live(slot, status);
    Put64(r + relativePosition, at);
    PutMatrix(r, m);
    MemWriteWord(r + modelNumber, 2);
    MemWriteByte(r + drawSizeClass, kUnset);
    MemWriteLong(r + screenPosition, 0x12345678);
    MemWriteWord(r + drawSizeBias, 0);
  }
  // A pass with the viewer in slot 1 over the main table, the stack blank first.
  void Pass(const Sym& entry) {
    for (uint32_t a = kStackArea; a < kStack; a += 2) MemWriteWord(a, 0xEEEE);
    Scribble({A3, A4});
    Regs[11] = Rec(1);
    Regs[12] = kObjectArea;
    Regs[15] = kStack;
    const uint32_t a5 = Regs[13];
    Harness_Call(entry.addr);
    EXPECT_EQ(Regs[11], Rec(1)) << "a3 kept";
    EXPECT_EQ(Regs[12], kObjectArea) << "a4 kept";
    EXPECT_EQ(Regs[13], a5) << "a5 kept";
    EXPECT_EQ(Regs[14], G) << "a6 kept";
    EXPECT_EQ(Regs[15], kStack) << "a7 kept";
  }
  // The temporary record of model `model` the pass left on the stack (0 when none): the
  // shallowest place that holds one, since the calls made with it lie below it. A later
  // RenderObject call of the pass would reuse its bytes, so the tests that read a copy hide
  // the object itself (its own drawing is checked in a run of its own).
  static uint32_t Copy(int model, int slot = 5) {
    for (uint32_t a = kStack - 286; a >= kStackArea; a -= 2)
      if (AbsW(a + modelNumber) == uint32_t(model) && RecB(a, ownSlot) == uint32_t(slot)) return a;
    return 0;
  }
  static int SizeClass(uint32_t r) { return int(RecB(r, drawSizeClass)); }
  static int Reduced(V64 v) { return Reduce(v).s; }
  uint16_t Phase() const { return uint16_t(L(gameClock) >> 10); }
};

TEST_F(Scene, EveryDrawnObjectGoesToRenderObjectWithThePassesPhaseWord) {
  const V64 at[] = {{0, 0, 1 << 20}, {-5000, 300, 70000}, {1 << 30, 0, int64_t(1) << 33}};
  for (const Sym* entry : {&RenderObjectsWithEffects, &RenderAllObjects}) {
    SetUp();
    for (int i = 0; i < 3; i++) Place(10 + 20 * i, at[i]);
    Place(90, kAhead, 0x07);  // not drawn: no bit 3
    MemWriteWord(Rec(90) + modelParamWords, 0x4444);
    Pass(*entry);
    for (int i = 0; i < 3; i++) {
      const uint32_t r = Rec(10 + 20 * i);
      EXPECT_EQ(SizeClass(r), Reduced(at[i])) << entry->name << " " << i;
      EXPECT_EQ(RecW(r, modelParamWords), Phase()) << entry->name << " " << i;
    }
    EXPECT_EQ(RecL(Rec(10), screenPosition), uint32_t(160 << 16 | 84)) << "straight ahead: the centre";
    EXPECT_EQ(SizeClass(Rec(90)), kUnset);
    EXPECT_EQ(RecW(Rec(90), modelParamWords), 0x4444u);
    EXPECT_EQ(Regs[0] & 0xFFFF, 0xFFFFu);
    EXPECT_EQ(L(objectAreaBase), kObjectArea);
    EXPECT_EQ(B(modeFlags), entry == &RenderObjectsWithEffects ? 2u : 0u) << "only the flight view marks the frame";
  }
}

TEST_F(Scene, AnObjectWhoseUpdatesAreSkippedIsNotDrawn) {
  for (const Sym* entry : {&RenderObjectsWithEffects, &RenderAllObjects}) {
    SetUp();
    MemWriteByte(Rec(5) + updateCountdown, 3);
    MemWriteByte(Rec(5) + effectFlags, 0x03);
    MemWriteByte(Rec(5) + effectTimer, 4);
    Pass(*entry);
    const bool flight = entry == &RenderObjectsWithEffects;
    EXPECT_EQ(SizeClass(Rec(5)), kUnset) << entry->name;
    EXPECT_EQ(RecL(Rec(5), screenPosition), 0x12345678u) << entry->name;
    EXPECT_EQ(RecB(Rec(5), updateCountdown), flight ? 3u : 2u) << entry->name << ": only entry 100 counts it down";
    EXPECT_EQ(RecB(Rec(5), effectFlags), 0x03u) << entry->name << ": its effects wait";
    EXPECT_EQ(RecW(Rec(5), modelParamWords), 0u);
    EXPECT_EQ(State().s0, 0x12345678u) << "no flash";
  }
}

TEST_F(Scene, TheHiddenObjectIsOffTheScreenButItsEffectsAreDrawn) {
  SetB(hiddenObjectSlot, 5);
  Pass(RenderObjectsWithEffects);
  EXPECT_EQ(RecL(Rec(5), screenPosition), 0x80008000u);
  EXPECT_EQ(SizeClass(Rec(5)), kUnset);
  // Its shield and mount effect are made all the same; the shield takes the model's place.
  SetUp();
  SetB(hiddenObjectSlot, 5);
  MemWriteByte(Rec(5) + effectFlags, 0x01);
  Pass(RenderObjectsWithEffects);
  EXPECT_EQ(SizeClass(Rec(5)), Reduced(kAhead) - kScale) << "the shield";
  EXPECT_EQ(RecL(Rec(5), screenPosition), uint32_t(160 << 16 | 84));
  SetUp();
  SetB(hiddenObjectSlot, 5);
  MemWriteByte(Rec(5) + effectFlags, 0x02);
  Pass(RenderObjectsWithEffects);
  const uint32_t mount = Copy(190);
  ASSERT_NE(mount, 0u);
  EXPECT_NE(SizeClass(mount), kUnset) << "the mount effect drawn";
  EXPECT_EQ(RecL(Rec(5), screenPosition), 0x80008000u);
}

TEST_F(Scene, TheShieldIsDrawnAtTheModelsScaleInItsPlace) {
  MemWriteByte(Rec(5) + effectFlags, 0x01);
  MemWriteWord(Rec(5) + drawSizeBias, 9);
  Pass(RenderObjectsWithEffects);
  const uint32_t r = Rec(5);
  EXPECT_EQ(SizeClass(r), Reduced(kAhead) - kScale) << "drawn once, with the bias of header +10; not again";
  EXPECT_EQ(RecW(r, drawSizeBias), 0u) << "0 afterwards, not what it was";
  EXPECT_EQ(RecW(r, modelNumber), 2u);
  EXPECT_EQ(RecB(r, effectFlags), 0u);
}

// The copy's matrix turned as RotateMatrixAxes defines: element by element, u' = u cos t +
// v sin t and v' = v cos t - u sin t as Q15 (columns at byte offsets cu and cv).
void Turn(std::array<int16_t, 9>& m, int cu, int cv, uint16_t t) {
  const int s = SineRef(t), c = CosineRef(t);
  for (int row = 0; row < 3; row++) {
    int16_t& u = m[size_t(3 * row + cu / 2)];
    int16_t& v = m[size_t(3 * row + cv / 2)];
    const int16_t nu = int16_t(uint32_t(2 * (int32_t(u) * c + int32_t(v) * s)) >> 16);
    const int16_t nv = int16_t(uint32_t(2 * (int32_t(v) * c - int32_t(u) * s)) >> 16);
    u = nu, v = nv;
  }
}

TEST_F(Scene, TheMountEffectIsDrawnAtItsMountFromAMovedCopy) {
  const std::array<int, 9> turned = {23170, 0, 23170, 0, 32767, 0, -23170, 0, 23170};
  struct Case {
    const char* what;
    int flags;      // effectFlags
    int pitch;      // aimPitchAngle
    int mount;      // index of the (a, b) pair
    int byte;       // of mountEffectBytes
    bool aimed, rear;
  } cases[] = {
      {"forward", 0x06, 0, 0, 0, false, false},
      {"rear", 0x0A, 0, 1, 1, false, true},
      {"aimed A", 0x02, -100, 2, 2, true, false},
      {"aimed B", 0x12, 100, 3, 3, true, false},
  };
  const int mounts[8] = {4000, -800, -3000, 0, 1200, 600, 2000, -1000};
  for (const Case& c : cases) {
    SetUp();
    Place(5, kAhead, 0x4F, turned);
    MemWriteByte(Rec(5) + effectFlags, c.flags);
    for (int i = 0; i < 4; i++) MemWriteByte(Rec(5) + mountEffectBytes + uint32_t(i), 0x81 + i);
    SetW(aimYawAngle, 0x1800);
    SetW(aimPitchAngle, uint32_t(c.pitch) & 0xFFFF);
    Pass(RenderObjectsWithEffects);
    EXPECT_EQ(RecB(Rec(5), effectFlags), 0u) << c.what << ": bits 1 to 4 end clear";
    EXPECT_EQ(SizeClass(Rec(5)), Reduced(kAhead)) << c.what << ": the object drawn as well";
    MemWriteByte(Rec(5) + effectFlags, c.flags);
    SetB(hiddenObjectSlot, 5);
    Pass(RenderObjectsWithEffects);
    const uint32_t copy = Copy(190);
    ASSERT_NE(copy, 0u) << c.what;
    EXPECT_NE(SizeClass(copy), kUnset) << c.what << ": drawn";
    EXPECT_EQ(RecW(copy, vertexEntryCount), uint32_t(0x81 + c.byte)) << c.what << ": the mount's byte, nothing above it";
    // The offset along the object's (unreversed) z and y axes, in 1/4096 units.
    const int a = mounts[2 * c.mount], b = mounts[2 * c.mount + 1];
    V64 want = kAhead;
    int64_t* w[3] = {&want.x, &want.y, &want.z};
    for (int row = 0; row < 3; row++)
      *w[row] += Asr(int64_t(turned[size_t(3 * row + 2)]) * a + int64_t(turned[size_t(3 * row + 1)]) * b, 12);
    EXPECT_EQ(Get64(copy + relativePosition), want) << c.what;
    std::array<int16_t, 9> m;
    for (int i = 0; i < 9; i++) m[size_t(i)] = int16_t(turned[size_t(i)]);
    for (int row = 0; row < 3 && c.rear; row++) m[size_t(3 * row + 2)] = int16_t(-m[size_t(3 * row + 2)]);
    if (c.aimed) {
      Turn(m, 4, 0, 0x1800);
      Turn(m, 2, 4, uint16_t(c.pitch));
    }
    EXPECT_EQ(GetMatrix(copy), m) << c.what;
  }
}

// AnglesToMatrixA's matrix by its definition.
std::array<int16_t, 9> AnglesMatrix(uint16_t A, uint16_t B) {
  const int sa = SineRef(A), ca = CosineRef(A), sb = SineRef(B), cb = CosineRef(B);
  return {Q15(ca, cb), int16_t(sa), int16_t(-Q15(ca, sb)), int16_t(-Q15(sa, cb)), int16_t(ca),
          Q15(sa, sb),  int16_t(sb), 0,                      int16_t(cb)};
}

TEST_F(Scene, AFlashIsTwoTurnedCopiesThenTheObjectItself) {
  MemWriteByte(Rec(5) + effectFlags, 0x20);
  MemWriteByte(Rec(5) + effectTimer, 2);
  MemWriteByte(Rec(5) + rayCheckCountdown, 0x5C);
  SetB(hiddenObjectSlot, 5);
  Rng rng = State();
  Pass(RenderObjectsWithEffects);
  rng.Next();
  const auto [d0, d1] = rng.Next();
  EXPECT_EQ(State().s0, rng.s0) << "two random orientations";
  EXPECT_EQ(State().s1, rng.s1);
  const uint32_t flash = Copy(200);
  ASSERT_NE(flash, 0u);

  EXPECT_NE(SizeClass(flash), kUnset) << "drawn";
  EXPECT_EQ(RecW(flash, modelParamWords + 2), 0x5C20u) << "the word at +284";
  EXPECT_EQ(RecW(flash, modelParamWords), Phase());
  EXPECT_EQ(GetMatrix(flash), AnglesMatrix(uint16_t(d0), uint16_t(d1))) << "the second orientation";
  EXPECT_EQ(Get64(flash + relativePosition), kAhead);
  EXPECT_EQ(RecB(Rec(5), effectFlags), 0x20u) << "bit 5 stays";
  // Not hidden, the object is drawn after its flash.
  SetB(hiddenObjectSlot, 0);
  Pass(RenderObjectsWithEffects);
  EXPECT_EQ(SizeClass(Rec(5)), Reduced(kAhead)) << "then the object";
  // With no effect flags the timer is not looked at.
  SetUp();
  MemWriteByte(Rec(5) + effectTimer, 2);
  Pass(RenderObjectsWithEffects);
  EXPECT_EQ(State().s0, 0x12345678u);
  EXPECT_EQ(Copy(200), 0u);
}

TEST_F(Scene, TheScreenMarksOfAFrameTheFlightViewDidNotDraw) {
  Place(7, kAhead, 0x0F);  // no bit 6
  for (int s : {5, 7}) {
    MemWriteByte(Rec(s) + effectFlags, 0x13);
    MemWriteLong(Rec(s) + screenPosition, 0x00500060);
  }
  // The flight view ran: only its mark is cleared.
  SetB(modeFlags, 0x82);
  Scribble({A4});
  Regs[12] = kObjectArea;
  Call(ResetObjectScreenMarks.addr);
  EXPECT_EQ(B(modeFlags), 0x80u);
  EXPECT_EQ(RecB(Rec(5), effectFlags), 0x13u);
  EXPECT_EQ(RecL(Rec(5), screenPosition), 0x00500060u);
  // It did not: every object with status bit 6 is off the screen, its effects dropped.
  Scribble({A4});
  Regs[12] = kObjectArea;
  CallKeeping(ResetObjectScreenMarks.addr, Mask({D0, A0}));
  EXPECT_EQ(RecB(Rec(5), effectFlags), 0u);
  EXPECT_EQ(RecL(Rec(5), screenPosition), 0x80008000u);
  EXPECT_EQ(RecB(Rec(7), effectFlags), 0x13u);
  EXPECT_EQ(RecL(Rec(7), screenPosition), 0x00500060u);
  EXPECT_EQ(Regs[0] & 0xFFFF, 0xFFFFu);
  EXPECT_EQ(Regs[8], Rec(1)) << "the last record reset, slot 1 (the viewer, status 0x47)";
}

TEST_F(Scene, ATableWithNothingToDrawStillSetsUpTheLight) {
  for (const Sym* entry : {&RenderObjectsWithEffects, &RenderAllObjects}) {
    SetUp();
    const uint32_t second = G + 17348;
    for (int i = 0; i < 115; i++) MemWriteByte(second + uint32_t(i), i % 2 ? 0x07 : 0);
    SetL(objectAreaBase, kObjectArea);
    SetW(lightVectorWorld, 0x1234);
    for (uint32_t a = kStackArea; a < kStack; a += 2) MemWriteWord(a, 0xEEEE);
    Scribble({A3, A4});
    Regs[11] = Rec(1);
    Regs[12] = second;
    Regs[15] = kStack;
    Harness_Call(entry->addr);
    EXPECT_EQ(L(objectAreaBase), second) << entry->name;
    EXPECT_NE(W(lightVectorWorld), 0x1234u) << entry->name << ": the light was chosen";
    EXPECT_EQ(Regs[0] & 0xFFFF, 0xFFFFu);
    EXPECT_EQ(SizeClass(Rec(5)), kUnset);
  }
}

TEST_F(Scene, TheModelAheadOfTheViewerFromARecordThatHoldsNothingElse) {
  const std::array<int, 9> own = {0, 32767, 0, -32767, 0, 0, 0, 0, 32767};
  const std::array<int, 9> parent = {23170, 0, 23170, 0, 32767, 0, -23170, 0, 23170};
  for (const bool inFrame : {false, true}) {
    SetUp();
    Place(3, {0, 0, 0}, 0x4F, parent);
    PutMatrix(Rec(1), own);
    MemWriteByte(Rec(1) + parentSlot, inFrame ? 3 : 0);
    MemWriteByte(Rec(1) + inParentFrame, inFrame ? 1 : 0);
    MemWriteByte(Rec(1) + viewMatrixStamp, 0);
    Pass(RenderModelInFrontOfObject);
    uint32_t rec = 0;
    for (uint32_t a = kStackArea; a + 286 <= kStack && !rec; a += 2)
      if (AbsW(a + modelNumber) == 176 && AbsL(a + 28) == 512) rec = a;
    ASSERT_NE(rec, 0u) << inFrame;
    const uint32_t matrix = inFrame ? Rec(1) + viewMatrixCache : Rec(1);
    for (uint32_t i = 0; i < 18; i++) EXPECT_EQ(RecB(rec, int(i)), RecB(matrix, int(i))) << inFrame << " byte " << i;
    for (uint32_t i = 18; i < 286; i++) {
      if (i == 30 || i == 31 || i == 90 || i == 91) continue;  // +28 is 512, +90 the model
      EXPECT_EQ(RecB(rec, int(i)), 0u) << inFrame << " byte " << i << ": cleared, not stale stack";
    }
    // RenderModelAtViewPosition drew it from that record, 512 units ahead.
    const uint32_t frame = rec - 8;
    EXPECT_EQ(AbsL(frame - 212), rec) << "mrfObjectRecordPtr";
    EXPECT_EQ(AbsL(frame - 16 + 8), 512u) << "mrfViewOrigin z";
    EXPECT_EQ(MemReadByte(Rec(1) + viewMatrixStamp), inFrame ? 5 : 0) << "composed only in its parent's axes";
  }
}

}  // namespace
}  // namespace kt
