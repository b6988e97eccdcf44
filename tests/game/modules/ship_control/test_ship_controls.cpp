// The flight controls (throttle, pointer and stick, the aim), the motion step and the cockpit
// camera of each view.
#include <gtest/gtest.h>

#include <string>

#include "motion_fixture.h"
#include "ship_fixture.h"

namespace ship {
namespace {

class Controls : public ShipTest {
 protected:
  uint32_t ship = 0;
  void SetUp() override {
    ShipTest::SetUp();
    ship = MakeShip();
    SetW(ModuleTable + 24 + 6, 0xFFFF);
    SetL(frameRealTicks, 994);
    SetW(holdCount, 0);
    SetB(eq::PanelFlags, 0);
  }
  void Read() {
    Regs[A0] = ship;
    Run(zt3_sym::ReadFlightControls);
  }
  void Keys(bool up, bool down) {
    SetB(keyStateTable + 28, up ? 0xFF : 0);
    SetB(keyStateTable + 54, down ? 0xFF : 0);
  }
  // ThrottleStep by its definition.
  static int64_t Step(int64_t t, int hold, uint32_t ticks) {
    uint32_t w = t >= 0x04000000 ? 0x7FFF : uint32_t((t >> 11) + 1) & 0xFFFF;
    if (int16_t(hold) > 16) w = std::min<uint32_t>((w * uint32_t(hold & 0xFFFF)) >> 4, 0x7FFF);
    return (int64_t(w) * (ticks & 0xFFFF)) >> 6;
  }
};

TEST_F(Controls, TheThrottleFollowsTheTwoKeys) {
  struct Case {
    const char* what;
    int32_t from;
    bool up, down;
    int guard;
    int hold;
    int64_t want;
    int wantGuard;
  } cases[] = {
      {"raised", 0, true, false, 0, 0, Step(0, 0, 994), 0},
      {"raised fast", 1 << 20, true, false, 0, 40, (1 << 20) + Step(1 << 20, 40, 994), 0},
      {"the largest step", 0x04000000, true, false, 0, 0, 0x04000000 + Step(0x04000000, 0, 994), 0},
      {"at the top", 0x7FFFFFFF, true, false, 0, 0, 0x7FFFFFFF, 0},
      {"from reverse to 0", -5000, true, true, 0, 0, 0, 0},
      {"both, up then down", 100000, true, true, 0, 0,
       100000 + Step(100000, 0, 994) - Step(100000 + Step(100000, 0, 994), 0, 994), 0x80},
      {"lowered", 100000, false, true, 0, 0, 100000 - Step(100000, 0, 994), 0x80},
      {"lowered past 0", 10, false, true, 0, 0, 0, 0x80},
      {"held at 0", 0, false, true, 0x80, 0, 0, 0x80},
      {"reverse builds", 0, false, true, 0, 0, -(994 >> 8), 0},
      {"reverse on", -100, false, true, 0, 0, -100 - (994 >> 8), 0},
      {"at the bottom", int32_t(0x80000000), false, true, 0, 0, int32_t(0x80000000), 0},
      {"released", 5000, false, false, 0x80, 0, 5000, 0},
  };
  for (const Case& c : cases) {
    SetL(eq::ThrottleSetting, uint32_t(c.from));
    SetB(eq::PanelFlags, uint32_t(c.guard));
    SetW(holdCount, uint32_t(c.hold));
    Keys(c.up, c.down);
    Read();
    EXPECT_EQ(int32_t(L(eq::ThrottleSetting)), int32_t(c.want)) << c.what;
    EXPECT_EQ(B(eq::PanelFlags) & 0x80, uint32_t(c.wantGuard)) << c.what;
  }
  // Down from positive: to 0, then held there until the key is let go and pressed again.
  SetL(eq::ThrottleSetting, 50);  // 15 a frame
  SetB(eq::PanelFlags, 0);
  Keys(false, true);
  for (int i = 0; i < 6; i++) Read();
  EXPECT_EQ(L(eq::ThrottleSetting), 0u);
  Keys(false, false);
  Read();
  Keys(false, true);
  Read();
  EXPECT_EQ(int32_t(L(eq::ThrottleSetting)), -(994 >> 8));
  // Manual thrust: the keys are not the throttle's.
  SetL(eq::ThrottleSetting, 0);
  SetB(eq::PanelFlags, 1);
  Keys(true, false);
  Read();
  EXPECT_EQ(L(eq::ThrottleSetting), 0u);
}

TEST_F(Controls, WithoutTheViewNothingChanges) {
  SetB(ModuleTable + 24 + 6, 0x7F);
  SetL(eq::ThrottleSetting, 5);
  Keys(true, false);
  SetW(mouseMotion, 100);
  SetL(eq::PointerMotionBase, 0);
  SetW(stickAxes, 20000);
  Read();
  EXPECT_EQ(L(eq::ThrottleSetting), 5u);
  EXPECT_EQ(L(eq::PointerMotionBase), 0u);
  EXPECT_EQ(RecW(ship, pendingPitch) | RecW(ship, pendingYaw) | RecW(ship, pendingRoll), 0u);
}

// The turns from the pointer's motion since the last read (words, wrapping) and the stick's
// deflection: h = 64 px - high(k t 2), k = -x >> 2 (>> 1 with the roll option); v = -64 py +
// high(k t 2), k = y >> 2; the options' senses; roll near a body or a berth.
TEST_F(Controls, PointerAndStickTurnTheShip) {
  auto high = [](int k, int t) { return int16_t(uint32_t(int32_t(k) * t * 2) >> 16); };
  struct Case {
    const char* what;
    int baseX, baseY, sumX, sumY, stickX, stickY;
    int xOption, yInvert, roll, prox;
    uint32_t distance;
    int16_t pitch, yaw, rollTurn;
  } cases[] = {
      {"still", 100, 200, 100, 200, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
      {"right and up", 0, 0, 3, -2, 0, 0, 1, 0, 0, 0, 0, 128, -192, 0},
      {"turned senses", 0, 0, 3, -2, 0, 0, 0, 1, 0, 0, 0, -128, 192, 0},
      {"a wrapping sum", 0x7FFE, 0x8001, -0x7FFF, 0x7FFF, 0, 0, 1, 0, 0, 0, 0, int16_t(-64 * -2), int16_t(-64 * 3), 0},
      {"the stick", 0, 0, 0, 0, 20000, -12000, 1, 0, 0, 0, 0, high(-3000, 994), high(-5000, 994), 0},
      {"a small deflection", 0, 0, 0, 0, -3, 3, 1, 0, 0, 0, 0, 0, 0, 0},
      {"rolled and turned, near", 0, 0, 2, 0, 0, 0, 1, 0, 1, 0, 40000000, 0, -128, 128},
      {"rolled only, far", 0, 0, 2, 0, 0, 0, 1, 0, 1, 0, 40000001, 0, 0, 128},
      {"at a berth", 0, 0, 2, 0, 0, 0, 1, 0, 1, 0x20, 0, 0, -128, 0},
      {"the stick, roll option", 0, 0, 0, 0, 400, 0, 1, 0, 1, 0, 0xFFFFFFFF, 0, 0, int16_t(-high(-200, 994))},
  };
  for (const Case& c : cases) {
    SetW(eq::PointerMotionBase, uint32_t(c.baseX));
    SetW(eq::PointerMotionBase + 2, uint32_t(c.baseY));
    SetW(mouseMotion, uint32_t(c.sumX));
    SetW(mouseMotion + 2, uint32_t(c.sumY));
    SetW(stickAxes, uint32_t(c.stickX));
    SetW(stickAxes + 2, uint32_t(c.stickY));
    SetB(eq::PointerXOption, uint32_t(c.xOption));
    SetB(eq::PointerYInvertOption, uint32_t(c.yInvert));
    SetB(eq::PointerRollOption, uint32_t(c.roll));
    SetB(eq::ProximityBits, uint32_t(c.prox));
    SetL(eq::NearestObjectDistance, c.distance);
    for (int f : {134, 136, 138}) MemWriteWord(ship + uint32_t(f), 0);
    Keys(false, false);
    Read();
    const std::string what = c.what;
    EXPECT_EQ(int16_t(RecW(ship, pendingPitch)), c.pitch) << what;
    EXPECT_EQ(int16_t(RecW(ship, pendingYaw)), c.yaw) << what;
    EXPECT_EQ(int16_t(RecW(ship, pendingRoll)), c.rollTurn) << what;
    EXPECT_EQ(W(eq::PointerMotionBase), uint32_t(c.sumX) & 0xFFFF) << what;
    EXPECT_EQ(W(eq::PointerMotionBase + 2), uint32_t(c.sumY) & 0xFFFF) << what;
  }
}

// In the aimed views the motion turns the aim; its pitch picks view 2 (negative) or 3 (a
// ship with both aimed views), short of straight up and down.
TEST_F(Controls, TheAimTurnsAndStopsShortOfTheVertical) {
  struct Case {
    const char* what;
    int statByte, view, pitch, py;
    int wantView, wantPitch;
  } cases[] = {
      {"view 2, down to the limit", 4, 2, -0x3F00, -8, 2, -0x3FFF},
      {"view 2, just above it", 4, 2, -0x3F00, -3, 2, -0x3F00 - 192},
      {"up through 0 into view 3", 4, 2, -10, 1, 3, 54},
      {"view 3 to its limit", 4, 3, 0x3F00, 8, 3, 0x3FFF},
      {"no view 3 on this ship", 3, 2, -10, 1, 2, -1},
  };
  for (const Case& c : cases) {
    MemWriteByte(ship + modelStatByte, c.statByte);
    SetB(eq::ViewDirection, uint32_t(c.view));
    SetW(eq::AimPitch, uint32_t(c.pitch));
    SetW(eq::AimYaw, 100);
    SetL(eq::PointerMotionBase, 0);
    SetW(mouseMotion, 1);
    SetW(mouseMotion + 2, uint32_t(c.py));
    SetL(stickAxes, 0);
    for (const zt3_sym::Sym* entry : {&zt3_sym::ReadFlightControls, &zt3_sym::ReadAimViewPointer}) {
      SetW(eq::AimPitch, uint32_t(c.pitch));
      SetW(eq::AimYaw, 100);
      SetB(eq::ViewDirection, uint32_t(c.view));
      SetL(eq::PointerMotionBase, 0);
      Regs[A0] = ship;
      Run(*entry);
      EXPECT_EQ(B(eq::ViewDirection), uint32_t(c.wantView)) << c.what;
      EXPECT_EQ(int16_t(W(eq::AimPitch)), int16_t(c.wantPitch)) << c.what;
      EXPECT_EQ(W(eq::AimYaw), 164u) << c.what;
      EXPECT_EQ(RecW(ship, pendingPitch), 0u) << c.what << ": the ship does not turn";
    }
  }
  // Outside the aimed views the aim's entry does nothing.
  SetB(eq::ViewDirection, 0);
  SetL(eq::PointerMotionBase, 0);
  Regs[A0] = ship;
  Run(zt3_sym::ReadAimViewPointer);
  EXPECT_EQ(L(eq::PointerMotionBase), 0u);
}

// ---- The motion step.

class Motion : public Controls {
 protected:
  void Step() {
    Regs[A0] = ship;
    Run(zt3_sym::ShipMotionStep);
  }
};

TEST_F(Motion, TheThrustAskedForByState) {
  const int16_t up = int16_t(RecW(ship, 150)), zUp = int16_t(RecW(ship, 154)), zDown = int16_t(RecW(ship, 156));
  auto clamp = [](int v, int hi, int lo) { return v > hi ? hi : v < lo ? lo : v; };
  struct Case {
    const char* what;
    int state, flags;
    bool keyUp, keyDown;
    int16_t x, y, z;
  } cases[] = {
      {"rising", 72, 1, true, false, 0, int16_t(clamp(2180, up, -up)), 0},
      {"manual forward", 0, 1, true, false, 0, 0, int16_t(clamp(32767, zUp, zDown))},
      {"manual, both keys", 0, 1, true, true, 0, 0, int16_t(clamp(32767, zUp, zDown))},
      {"manual back", 0, 1, false, true, 0, 0, int16_t(clamp(-32768, zUp, zDown))},
      {"manual, no key", 0, 1, false, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SetB(eq::ShipStateByte, uint32_t(c.state));
    SetB(eq::PanelFlags, uint32_t(c.flags));
    Keys(c.keyUp, c.keyDown);
    for (int f : {140, 142, 144}) MemWriteWord(ship + uint32_t(f), 0x1111);
    SetL(frameGameTicks, 0);
    Step();
    EXPECT_EQ(int16_t(RecW(ship, 140)), c.x) << c.what;
    EXPECT_EQ(int16_t(RecW(ship, 142)), c.y) << c.what;
    EXPECT_EQ(int16_t(RecW(ship, 144)), c.z) << c.what;
  }
  // The throttle: along the facing, limited.
  SetB(eq::ShipStateByte, 0);
  SetB(eq::PanelFlags, 0);
  SetL(eq::ThrottleSetting, 0);
  for (uint32_t i = 0; i < 3; i++) MemWriteLong(ship + objectVelocity + 4 * i, 0);
  Step();
  EXPECT_EQ(RecW(ship, 144), 0u) << "no throttle, at rest";
  SetL(eq::ThrottleSetting, 1000000);
  Step();
  EXPECT_EQ(int16_t(RecW(ship, 144)), zUp) << "full ahead";
}

TEST_F(Motion, TheStepsCadence) {
  // Turning in two half steps: an odd tick is lost, and with no ticks nothing turns.
  const auto before = GetMatrix(ship);
  MemWriteWord(ship + pendingYaw, 5000);
  SetL(frameGameTicks, 0);
  Step();
  EXPECT_EQ(RecW(ship, pendingYaw), 5000u);
  EXPECT_EQ(GetMatrix(ship), before);
  std::vector<uint32_t> left;
  for (uint32_t ticks : {1000u, 1001u}) {
    MemWriteWord(ship + pendingYaw, 5000);
    PutMatrix(ship, kIdentity);
    SetL(frameGameTicks, ticks);
    Step();
    left.push_back(RecW(ship, pendingYaw));
  }
  EXPECT_LT(left[0], 5000u);
  EXPECT_EQ(left[0], left[1]) << "1001 ticks turn as far as 1000";
  // The roll levelled within 40,000,000 of the nearest object.
  SetL(frameGameTicks, 0);
  for (auto [distance, levelled] : {std::pair{40000000u, true}, {40000001u, false}}) {
    MemWriteWord(ship + pendingRoll, 7);
    MemWriteWord(ship + rollTurnTerm, 0x2222);
    SetW(eq::parentUpVector, 0);
    SetW(eq::parentUpVector + 2, 20000);
    SetW(eq::parentUpVector + 4, 0);
    SetL(eq::NearestObjectDistance, distance);
    Step();
    EXPECT_EQ(RecW(ship, pendingRoll), levelled ? RecW(ship, rollTurnTerm) : 7u) << distance;
    if (levelled) EXPECT_NE(RecW(ship, rollTurnTerm), 0x2222u);
  }
  // The parent-frame check: every 14th call.
  MemWriteByte(ship + frameCheckCountdown, 0);
  std::vector<int> counts;
  for (int i = 0; i < 15; i++) {
    Step();
    counts.push_back(int8_t(RecB(ship, frameCheckCountdown)));
  }
  EXPECT_EQ(counts, (std::vector<int>{13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 13}));
}

TEST_F(Motion, StoppingTheShipStopsItsTurnsToo) {
  for (uint32_t f = 98; f < 110; f += 4) MemWriteLong(ship + f, 9);
  for (uint32_t f = 134; f < 146; f += 2) MemWriteWord(ship + f, 9);
  SetL(eq::ThrottleSetting, 9);
  Regs[A0] = ship;
  Run(zt3_sym::StopShipMotion);
  for (uint32_t f = 98; f < 110; f += 4) EXPECT_EQ(RecL(ship, int(f)), 0u) << f;
  for (uint32_t f = 134; f < 146; f += 2) EXPECT_EQ(RecW(ship, int(f)), 0u) << f;
  EXPECT_EQ(L(eq::ThrottleSetting), 0u);
  EXPECT_EQ(Regs[D0], 0u);
}

// The position moves by the velocity over ShipElapsedTime; a hit ship trails smoke.
TEST_F(Motion, TheCommonStepMovesTheShipAndTrailsSmoke) {
  Stub(135);
  Put64(ship + relativePosition, {1000, 2000, 3000});
  MemWriteLong(ship + objectVelocity, 512);
  MemWriteLong(ship + objectVelocity + 4, 0);
  MemWriteLong(ship + objectVelocity + 8, -1024);
  SetL(eq::ShipElapsedTime, 4096);
  SetL(eq::ShipElapsedTime + 4, 0);
  MemWriteByte(ship + hitTimer, 0);
  Regs[A0] = ship;
  Run(zt3_sym::ShipStateCommon);
  EXPECT_EQ(Get64(ship + relativePosition), (V64{1000 + 4096, 2000, 3000 - 8192}));
  EXPECT_TRUE(OfService(135).empty());
  MemWriteByte(ship + hitTimer, 3);
  Regs[A0] = ship;
  Run(zt3_sym::ShipStateCommon);
  const auto smoke = OfService(135);
  ASSERT_EQ(smoke.size(), 1u);
  EXPECT_EQ(smoke[0].d[7], 0u);
  EXPECT_EQ(smoke[0].a[0], ship);
}

// ---- The cockpit camera.

// RotateMatrixAxes by its definition: columns cu and cv of m turned by t (u' = u c + v s,
// v' = v c - u s, each the high word of the doubled sum).
inline void Turn(std::array<int16_t, 9>& a, int cu, int cv, uint16_t t) {
  const int16_t s = SineRef(t), c = CosineRef(t);
  for (int r = 0; r < 3; r++) {
    const int16_t U = a[size_t(3 * r + cu)], V = a[size_t(3 * r + cv)];
    a[size_t(3 * r + cu)] = int16_t(uint32_t(2 * (int32_t(U) * c + int32_t(V) * s)) >> 16);
    a[size_t(3 * r + cv)] = int16_t(uint32_t(2 * (int32_t(V) * c - int32_t(U) * s)) >> 16);
  }
}

class Camera : public Controls {
 protected:
  static constexpr uint32_t kCamera = 0xF0000 - 4 - 96;  // the record below the sentinel
  uint32_t rock = 0;
  void SetUp() override {
    Controls::SetUp();
    Regs[A7] = 0xF0000;
    Call(zt3_sym::SetDrawNodeBuffer.addr);
    Call(zt3_sym::ResetDrawTree.addr);
    SetB(eq::ViewModelOption, 0);
    SetL(eq::lightVectorLocal, 0x7F000000);
    for (uint32_t i = 0; i < 16; i++) SetB(eq::lightRecord + int(i), MemReadByte(zt3_sym::LightRecordTable.addr + i));
    Put64(ship + relativePosition, {1 << 20, 2 << 20, 3 << 20});
    // A tilted ship: turned about its x axis.
    PutMatrix(ship, {32767, 0, 0, 0, 23170, -23170, 0, 23170, 23170});
    rock = Object(50, 0x4F, eq::mdlAsteroid);
    Put64(rock + relativePosition, {1 << 20, 2 << 20, (3 << 20) + 400000});
  }
  void View() {
    Regs[A7] = 0xF0000;
    Run(zt3_sym::UpdateCockpitView);
  }
  V64 CameraAt() { return Get64(kCamera + relativePosition); }
  std::array<int16_t, 9> CameraAxes() { return GetMatrix(kCamera); }
  static int64_t Offset(int16_t fwd, int16_t up, int f, int u) {
    return Asr(int64_t(fwd) * f + int64_t(up) * u, 12);
  }
};

TEST_F(Camera, TheEyeOfEachViewAndItsAxes) {
  const uint32_t stats = StatsOf(eq::mdlWren);
  auto w = [&](int off) { return int16_t(AbsW(stats + uint32_t(off))); };
  const auto m = GetMatrix(ship);
  auto col = [&](int c, int r) { return m[size_t(3 * r + c)]; };
  const V64 at = Get64(ship + relativePosition);
  auto eye = [&](int f, int u) {
    return Plus(at, {Offset(col(2, 0), col(1, 0), f, u), Offset(col(2, 1), col(1, 1), f, u), Offset(col(2, 2), col(1, 2), f, u)});
  };
  // Front: the ship's own axes; the ship is left out.
  SetB(eq::ViewDirection, 0);
  View();
  EXPECT_EQ(CameraAt(), eye(w(24), w(26)));
  EXPECT_EQ(CameraAxes(), m);
  EXPECT_EQ(RecL(ship, screenPosition), 0x80008000u) << "not drawn around its own cockpit";
  EXPECT_EQ(B(eq::HiddenObjectSlot), 0u);
  // Rear: columns 0 and 2 turned round.
  SetB(eq::ViewDirection, 1);
  View();
  std::array<int16_t, 9> rear = m;
  for (int r = 0; r < 3; r++) rear[size_t(3 * r)] = int16_t(-m[size_t(3 * r)]), rear[size_t(3 * r + 2)] = int16_t(-m[size_t(3 * r + 2)]);
  EXPECT_EQ(CameraAxes(), rear);
  {
    V64 want = at;
    for (int r = 0; r < 3; r++) {
      const int64_t d = Offset(int16_t(-col(2, r)), col(1, r), w(28), w(30));
      (r == 0 ? want.x : r == 1 ? want.y : want.z) += d;
    }
    EXPECT_EQ(CameraAt(), want);
  }
  EXPECT_NE(RecL(ship, screenPosition), 0x80008000u) << "the ship is drawn";
  // The aimed views: the eye from the unturned axes, the aim's turn after; AimDirection.
  for (int view : {2, 3}) {
    SetB(eq::ViewDirection, uint32_t(view));
    SetW(eq::AimYaw, 0x1000);
    SetW(eq::AimPitch, uint32_t(view == 2 ? -0x800 : 0x800));
    View();
    const int f = view == 2 ? w(44) : w(40), u = view == 2 ? int16_t(w(46) - 62) : int16_t(w(42) + 62);
    EXPECT_EQ(CameraAt(), eye(f, u)) << "view " << view;
    // The turn: column 2 towards 0 by the yaw, then 1 towards 2 by the pitch.
    std::array<int16_t, 9> a = m;
    Turn(a, 2, 0, 0x1000);
    Turn(a, 1, 2, uint16_t(view == 2 ? -0x800 : 0x800));
    EXPECT_EQ(CameraAxes(), a) << "view " << view;
    EXPECT_EQ(int16_t(W(eq::AimDirection)), a[2]);
    EXPECT_EQ(int16_t(W(eq::AimDirection + 2)), a[5]);
    EXPECT_EQ(int16_t(W(eq::AimDirection + 4)), a[8]);
  }
}

// The outside camera on its own forward axis at the distance's high word (k = -192 at the
// start: -49,151 along a unit axis), fixed in space or turned with the ship; its place is
// its own even while the ship's world position is cached for the frame.
TEST_F(Camera, TheOutsideCameraTakesItsOwnPlace) {
  Stub(137);
  onRequest = [](Request& r) {
    if (r.Is(Request::Service, 137)) Regs[D2] = 10;  // nothing in the way
  };
  SetB(eq::ViewDirection, 4);
  SetL(eq::ExternalViewDistance, 0xFF400000);
  SetW(eq::ExternalViewAngle, 0);
  SetW(eq::ExternalViewPitch, 0);
  SetB(eq::ChaseCameraOption, 0);
  // In a body's frame (not turned), the ship's world position cached for this frame.
  const uint32_t body = Object(111, 0x1D, eq::mdlGasGiant);
  Put64(body + relativePosition, {7 << 20, 0, -(int64_t(5) << 30)});
  MemWriteByte(ship + parentSlot, 111);
  MemWriteByte(ship + inParentFrame, 0);
  Regs[A0] = ship;
  Call(zt3_sym::GetObjectWorldPosition.addr);
  ASSERT_EQ(RecB(ship, worldPositionStamp), 5u);
  View();
  const V64 at = Get64(ship + relativePosition);
  // AnglesToMatrixA of (0, 0): row 0 (cA cB, sA, -cA sB), row 1 (-sA cB, cA, sA sB), row 2
  // (sB, 0, cB).
  EXPECT_EQ(CameraAxes(), (std::array<int16_t, 9>{Q15(32767, 32767), 0, 0, 0, 32767, 0, 0, 0, 32767}));
  EXPECT_EQ(CameraAt(), Plus(at, {0, 0, -49151}));
  EXPECT_EQ(Get64(kCamera + worldPositionCache), Plus(Get64(body + relativePosition), Plus(at, {0, 0, -49151})))
      << "the camera's own world position";
  // The ray: back along the camera's axis from the camera's eye, range 10.
  const auto ray = OfService(137);
  ASSERT_EQ(ray.size(), 1u);
  EXPECT_EQ(int32_t(ray[0].d[2]), -49151);
  EXPECT_EQ(int16_t(ray[0].d[5]), -32767);
  EXPECT_EQ(ray[0].d[7], 10u);
  EXPECT_EQ(ray[0].d[6] & 0xFF, 0u);
  EXPECT_EQ(ray[0].a[2] & 0xFFFF, 0x1A80u);
  // Chasing: the ship's axes turned by the angles.
  SetB(eq::ChaseCameraOption, 1);
  SetW(eq::ExternalViewAngle, 0x2000);
  SetW(eq::ExternalViewPitch, 0x400);
  View();
  std::array<int16_t, 9> chase = GetMatrix(ship);
  Turn(chase, 2, 0, 0x2000);
  Turn(chase, 1, 2, 0x400);
  EXPECT_EQ(CameraAxes(), chase);
}

TEST_F(Camera, AnObstructedOutsideCameraDrawsNothing) {
  Stub(137);
  onRequest = [](Request& r) {
    if (r.Is(Request::Service, 137)) Regs[D2] = 0;
  };
  SetB(eq::ViewDirection, 4);
  SetB(eq::TargetSlot, 50);
  MemWriteLong(rock + screenPosition, 0x12345678);
  View();
  EXPECT_EQ(Regs[D0], 0xFFFFFFFFu);
  EXPECT_NE(nZ, 0u);
  EXPECT_EQ(RecL(rock, screenPosition), 0x12345678u) << "nothing rendered";
  EXPECT_NE(W(eq::BracketColour), 0u) << "the target's colour still taken";
  EXPECT_EQ(Regs[A7], 0xF0000u);
}

// The stars are drawn unless a model coloured the sky in the last frame's render; the flag
// is cleared every frame the option is on.
TEST_F(Camera, TheStarsOnlyWhenNoModelColouredTheSky) {
  SetB(eq::ViewDirection, 0);
  auto nodes = [] {
    std::function<int(uint32_t)> count = [&](uint32_t n) {
      return n ? 1 + count(AbsL(n + 4)) + count(AbsL(n + 8)) : 0;
    };
    return count(AbsL(zt3_sym::drawTreeBase.addr));
  };
  Call(zt3_sym::ResetDrawTree.addr);
  View();
  const int scene = nodes();
  SetB(eq::ViewModelOption, 1);
  for (auto [set, drawn] : {std::pair{0x0000u, true}, {0xFFFFu, false}}) {
    Call(zt3_sym::ResetDrawTree.addr);
    SetW(eq::BackgroundColourSet, set);
    View();
    EXPECT_EQ(W(eq::BackgroundColourSet), 0u);
    EXPECT_EQ(nodes() > scene, drawn) << set;
    EXPECT_EQ(Regs[A7], 0xF0000u);
  }
  SetB(eq::ViewModelOption, 0);
  SetW(eq::BackgroundColourSet, 0xFFFF);
  View();
  EXPECT_EQ(W(eq::BackgroundColourSet), 0xFFFFu) << "kept while the option is off";
}

}  // namespace
}  // namespace ship
