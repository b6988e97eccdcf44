// Module 1, the orbit motion: body objects made by CreateBodyObjects from small lists, moved
// through module 1's slots 5 and 6 as the object passes call them, modules 7 and 12 probes.
// Expected values come from the motion's own formulas: the angle exactly, the positions as
// the exact circle of the radius with the bound that 4,096 chords and Q15 words allow.
#include <cmath>
#include <random>

#include "modules/body_generator/generator_fixture.h"
#include "scratch_memory.h"

namespace gen {
namespace {

constexpr uint32_t kFrame = 994;  // the clock's advance in a frame at the normal step

// The service entries a call reached, in order; each goes on to its entry as before.
inline std::vector<int> servicesReached;
uint32_t NoteService(uint32_t target) {
  const uint32_t table = zt3_sym::ServiceJumpTable.addr;
  if (target >= table && target < table + 6 * 145 && (target - table) % 6 == 0)
    servicesReached.push_back(int((target - table) / 6));
  return StandInForService(target);
}
int Reached(int entry) { return int(std::count(servicesReached.begin(), servicesReached.end(), entry)); }
constexpr int kAnglesToMatrixA = 91, kPlace = 96, kStep = 97;

struct Clock {
  uint64_t t;
  uint32_t lo() const { return uint32_t(t); }
  uint32_t hi() const { return uint32_t(t >> 32); }
};

class Orbits : public Generator {
 protected:
  // The small list's objects: a star, a world about it, an orbiting port and a moon about
  // the world, a port on the world's surface.
  uint32_t star = 0, world = 0, port = 0, moon = 0, ground = 0;

  void SetUp() override {
    Generator::SetUp();
    const uint32_t h = zt3_sym::ModuleHeader1.addr;
    SetModule(1, h, uint32_t(MemReadLong(h)));
    Probe(7, 7);
    Probe(12, 7);
    harness_dispatch_hook = NoteService;
    servicesReached.clear();
    SetL(eq::frameGameTicks, kFrame);
  }

  static void SetRecW(int n, int off, uint32_t v) { MemWriteWord(Record(n) + uint32_t(off), int(v)); }
  void MakeList(Clock c) {
    FillBuffer(0);
    for (int slot = 1; slot <= 114; slot++) MemWriteByte(kObjectArea + uint32_t(slot), 0);
    struct Body {
      int parent, code, model, radiusM, radiusE, phase, periodM, periodE, tilt, spin, axis;
    } bodies[] = {
        {0, 44, eq::mdlStarYellow, 0, 0, 0, 0, 0, 0, 1, 0},
        {1, 20, eq::mdlRockyPlanet, 0x5A00, 40, 0x2000, 0x4000, 16, 0x1800, 2, 0x0900},
        {2, 64, eq::mdlOrbitalStation, 0x4C00, 27, 0x9000, 0x4000, 8, 0x3000, 3, 0x0400},
        {2, 20, eq::mdlGreyMoon, 0x7000, 30, 0xC000, 0x4000, 10, 0xE000, 0, 0},
        {2, 70, eq::mdlGroundPort, 0x4000, 26, 49152, 0, 0, 16384, 0, 0},
    };
    int n = 1;
    for (const Body& b : bodies) {
      SetRecW(n, 0, 0x4000), SetRecW(n, 2, b.code == 44 ? 90 : 56);
      SetRecW(n, 8, uint32_t(b.parent)), SetRecW(n, 10, uint32_t(b.code)), SetRecW(n, 12, uint32_t(b.model));
      SetRecW(n, 14, uint32_t(b.radiusM)), SetRecW(n, 16, uint32_t(b.radiusE)), SetRecW(n, 18, uint32_t(b.phase));
      SetRecW(n, 20, uint32_t(b.periodM)), SetRecW(n, 22, uint32_t(b.periodE)), SetRecW(n, 30, uint32_t(b.tilt));
      MemWriteByte(Record(n) + 58, b.spin), SetRecW(n, 62, uint32_t(b.axis));
      MemWriteLong(Record(n) + 4, int(0x51D00000u + uint32_t(n)));
      n++;
    }
    MakeObjects(c.lo(), c.hi());
    star = Rec(114), world = Rec(113), port = Rec(112), moon = Rec(111), ground = Rec(110);
    requests.clear();
    servicesReached.clear();
  }

  void Update(uint32_t body, Clock c) {
    Regs[A0] = body, Regs[D2] = c.lo(), Regs[D3] = c.hi(), Regs[A2] = 0xA2A2A2A2, Regs[A3] = 0xA3A3A3A3;
    Run(zt3_sym::ModuleHeader1.addr + 4 + 4 * 5);
    EXPECT_EQ(Regs[A0], body) << "a0 kept";
    EXPECT_EQ(Regs[A2], 0xA2A2A2A2u);
    EXPECT_EQ(Regs[A3], 0xA3A3A3A3u);
    EXPECT_EQ(Regs[A4], uint32_t(kObjectArea)) << "the pass's table kept";
  }
  void Tick(uint32_t body, uint32_t seconds) {
    Regs[A0] = body, Regs[D1] = seconds;
    Run(zt3_sym::ModuleHeader1.addr + 4 + 4 * 6);
  }

  static uint64_t Angle(uint32_t r) { return uint64_t(RecL(r, eq::orbitAngle + 4)) << 32 | RecL(r, eq::orbitAngle); }
  static void SetAngle(uint32_t r, uint64_t a) {
    MemWriteLong(r + eq::orbitAngle, int(uint32_t(a)));
    MemWriteLong(r + eq::orbitAngle + 4, int(uint32_t(a >> 32)));
  }
  static Clock Last(uint32_t r) { return {uint64_t(RecL(r, creationTime + 4)) << 32 | RecL(r, creationTime)}; }
  static void SetLast(uint32_t r, Clock c) {
    MemWriteLong(r + creationTime, int(c.lo()));
    MemWriteLong(r + creationTime + 4, int(c.hi()));
  }

  // Where the orbit puts the body at its angle: radius m x 2^(e - 15) along
  // (-(cos A sin B), sin A sin B, cos B), A the tilt (to the sine table's 16 units), B the
  // angle's turn.
  static std::array<double, 3> Exact(uint32_t r) {
    const double m = RecW(r, eq::orbitRadius), e = int16_t(RecW(r, eq::orbitRadius + 2));
    const double radius = m * std::ldexp(1.0, int(e) - 15);
    const double a = (RecW(r, eq::orbitTilt) & ~15u) * (2 * M_PI / 65536.0);  // the sine table's step
    const double b = double(Angle(r)) * (2 * M_PI / 18446744073709551616.0);
    return {-radius * std::cos(a) * std::sin(b), radius * std::sin(a) * std::sin(b), radius * std::cos(b)};
  }
  // The bound on each component: the chord's sagitta (4,096 sides), the Q15 words of the
  // directions (each sine within 2 of its value, each product of two truncated: 5 units,
  // the step a difference of two: 10, the interpolated point at most 15 units of R / 32,768),
  // the fraction's truncation (one sixteenth of a side's step), the shifts' truncation.
  static double Bound(uint32_t r) {
    const double m = RecW(r, eq::orbitRadius), e = int16_t(RecW(r, eq::orbitRadius + 2));
    const double radius = m * std::ldexp(1.0, int(e) - 15);
    const double sagitta = radius * (1 - std::cos(M_PI / 4096));
    const double words = radius * 15.0 / 32768.0;
    const double fraction = 64.0 * std::ldexp(1.0, int(e) - 30);
    return sagitta + words + fraction + 4;
  }
  static void ExpectOnOrbit(uint32_t r, const std::string& what) {
    const auto want = Exact(r);
    const V64 got = Get64(r + relativePosition);
    const double bound = Bound(r);
    const double c[3] = {double(got.x), double(got.y), double(got.z)};
    for (int i = 0; i < 3; i++) ASSERT_LE(std::fabs(c[i] - want[i]), bound) << what << " component " << i << " " << got;
  }
  // AnglesToMatrixA of (p, q), from the entry itself on a scratch matrix.
  std::array<int16_t, 9> MatrixA(uint32_t p, uint32_t q) {
    const auto saved = servicesReached;
    Regs[D0] = p, Regs[D1] = q, Regs[A1] = scratch::kWords;
    CallEntry(kAnglesToMatrixA);
    servicesReached = saved;
    return GetMatrix(scratch::kWords);
  }
  static uint32_t SpinAngle(uint32_t r, Clock c) {
    const int code = int(RecB(r, eq::spinCode));
    return code ? (c.lo() << (code - 1)) >> 16 : 0;
  }
};

// The angle after any clock difference, of either sign and of many turns, is exactly the
// difference x the rate x 8 modulo 2^64, and the body stands where that angle puts it.
TEST_F(Orbits, TheAngleIsTheClockTimesTheRate) {
  MakeList({0x11D5A0ull << 32 | 0x80000000u});
  std::mt19937_64 rng(34);
  for (uint32_t rate : {0u, 1u, 88473600u, 0xFFFFFFFFu}) {
    MemWriteLong(world + eq::orbitRate, int(rate));
    for (int i = 0; i < 300; i++) {
      const int shift = int(rng() % 64);
      int64_t d = int64_t(rng() >> shift);
      if (rng() & 1) d = -d;
      const Clock t0 = Last(world), t1{t0.t + uint64_t(d)};
      const uint64_t a0 = Angle(world);
      const V64 p0 = Get64(world + relativePosition);
      Update(world, t1);
      EXPECT_EQ(Angle(world), a0 + uint64_t(d) * rate * 8) << "rate " << rate << " difference " << d;
      EXPECT_EQ(Last(world).t, t1.t) << "the clock kept";
      if (rate == 0) ASSERT_EQ(Get64(world + relativePosition), p0) << "a fixed body never moves";
      else ExpectOnOrbit(world, "after a jump");
    }
  }
  // One jump of the clock gives the angle that frame steps to the same clock give.
  MemWriteLong(world + eq::orbitRate, int(88473600u));
  MemWriteLong(moon + eq::orbitRate, int(88473600u));
  SetAngle(moon, Angle(world));
  SetLast(moon, Last(world));
  const Clock start = Last(world);
  for (int f = 1; f <= 3000; f++) Update(moon, {start.t + uint64_t(f) * kFrame});
  Update(world, {start.t + 3000ull * kFrame});
  EXPECT_EQ(Angle(moon), Angle(world));
}

// Over a turn in frame steps every position lies within the chord bound of the exact circle
// in the orbit's plane, for both scalings: exponents up to 61 shift the product down, 62 (a
// record built by hand: no list has it) shifts it up.
TEST_F(Orbits, OneTurnInFrameStepsStaysOnTheCircle) {
  const uint32_t step = 9942;  // a frame at ten times the normal step
  for (int e : {26, 40, 57, 62}) {
    MakeList({0x11D5A0ull << 32});
    MemWriteWord(moon + eq::orbitRadius + 2, e);
    MemWriteLong(moon + eq::orbitRate, int(0xFFFFFFFFu));
    Update(moon, {Last(moon).t + 0x123456789ull});  // placed afresh at the new radius
    const uint64_t turn = (1ull << 61) / 0xFFFFFFFFull;  // clock units of one turn
    const Clock start = Last(moon);
    int steps = 0, places = 0;
    for (uint64_t t = step; t <= turn + step; t += step) {
      servicesReached.clear();
      Update(moon, {start.t + t});
      steps += Reached(kStep), places += Reached(kPlace);
      ExpectOnOrbit(moon, "e " + std::to_string(e) + " at " + std::to_string(t));
      if (HasFatalFailure()) return;
    }
    EXPECT_GT(steps, 10 * places) << "most frames step along the chord";
    EXPECT_GE(places, 4096) << "each of the 4,096 sides is placed afresh";
    // The plane of the tilt: the position is a multiple of (-cos A, sin A) in x, y.
    const double a = RecW(moon, eq::orbitTilt) * (2 * M_PI / 65536.0);
    const V64 p = Get64(moon + relativePosition);
    EXPECT_LE(std::fabs(double(p.x) * std::sin(a) + double(p.y) * std::cos(a)), 2 * Bound(moon)) << e;
  }
}

// The steps and the placements: a body steps along the chord only while its angle goes
// forward on one side of the polygon; a clock that goes back, or a new side, places it
// afresh; an angle whose 28 bits stay leaves the position as it was.
TEST_F(Orbits, StepsForwardPlacesOtherwise) {
  MakeList({0x11D5A0ull << 32});
  MemWriteLong(moon + eq::orbitRate, int(1u << 20));  // 2^23 of the angle a clock unit
  struct Case {
    const char* what;
    uint64_t angle;  // before
    int64_t clock;   // the clock's difference
    int steps, places;
  } cases[] = {
      {"forward on the side", 0x1230000000000000ull, 1 << 16, 1, 0},
      {"back on the side", 0x1238000000000000ull, -(1 << 16), 0, 1},
      {"forward onto the next side", 0x123FFFF000000000ull, 1 << 16, 0, 1},
      {"forward within 16 units of the angle: the position stays", 0x1230000000000000ull, 1, 0, 0},
      {"back within them", 0x1230000080000000ull, -1, 0, 0},
      {"no time", 0x1230000000000000ull, 0, 0, 0},
      {"a whole turn forward: the angle as it was, the position stays", 0x1230000000000000ull, int64_t(1) << 41, 0, 0},
  };
  for (const Case& c : cases) {
    SetAngle(moon, c.angle ^ 1ull << 63);
    Update(moon, {Last(moon).t + (1ull << 40)});  // half a turn: placed at c.angle
    ASSERT_EQ(Angle(moon), c.angle);
    const V64 before = Get64(moon + relativePosition);
    servicesReached.clear();
    Update(moon, {Last(moon).t + uint64_t(c.clock)});
    EXPECT_EQ(Reached(kStep), c.steps) << c.what;
    EXPECT_EQ(Reached(kPlace), c.places) << c.what;
    if (!c.steps && !c.places) EXPECT_EQ(Get64(moon + relativePosition), before) << c.what;
    ExpectOnOrbit(moon, c.what);
  }
  // A clock that runs back frame by frame places the body at every change, never steps it.
  servicesReached.clear();
  const Clock t = Last(moon);
  for (int f = 1; f <= 200; f++) {
    Update(moon, {t.t - uint64_t(f) * kFrame});
    ExpectOnOrbit(moon, "running back");
  }
  EXPECT_EQ(Reached(kStep), 0);
  EXPECT_GT(Reached(kPlace), 0);
}

// The spin matrix is AnglesToMatrixA of the clock's spin angle (a port's two angles the other
// way round), rebuilt only when the angle's 12 bits change; no spin, no rebuild.
TEST_F(Orbits, TheSpinFollowsTheClock) {
  MakeList({0x11D5A0ull << 32});
  MemWriteLong(world + eq::orbitRate, 0);
  MemWriteLong(port + eq::orbitRate, 0);
  const std::array<int, 9> marker = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (uint32_t body : {world, port, moon}) {
    for (int code : {0, 1, 2, 3}) {
      MemWriteByte(body + eq::spinCode, code);
      for (uint32_t lo : {0x00000000u, 0x00010000u, 0x00100000u, 0x00100FFFu, 0x40000000u, 0xFFFF0000u}) {
        SetLast(body, {0x500000000ull | 0x13570000u});
        PutMatrix(body, marker);
        servicesReached.clear();
        const Clock c{0x500000000ull | lo};
        const bool rebuilt = code && (SpinAngle(body, c) >> 4) != (SpinAngle(body, Last(body)) >> 4);
        const uint32_t axis = RecW(body, eq::axisTilt), angle = SpinAngle(body, c);
        Update(body, c);
        EXPECT_EQ(Reached(kAnglesToMatrixA), rebuilt ? 1 : 0) << code << " " << std::hex << lo;
        const bool isPort = body == port;
        std::array<int16_t, 9> want;
        if (!rebuilt) for (int i = 0; i < 9; i++) want[size_t(i)] = int16_t(marker[size_t(i)]);
        else want = isPort ? MatrixA(angle, axis) : MatrixA(axis, angle);
        EXPECT_EQ(GetMatrix(body), want) << (isPort ? "port " : "body ") << code << " " << std::hex << lo;
      }
    }
  }
}

// A spinning port is made with the axes its updates give it: its first rebuild turns it on
// by the clock, not onto other axes (the angles are exchanged for a port at both).
TEST_F(Orbits, APortIsMadeWithTheAxesItsUpdatesKeep) {
  MakeList({0x11D5A0ull << 32 | 0x12345678u});
  ASSERT_NE(RecB(port, eq::spinCode), 0u);
  const uint32_t axis = RecW(port, eq::axisTilt);
  EXPECT_EQ(GetMatrix(port), MatrixA(SpinAngle(port, Last(port)), axis)) << "made";
  EXPECT_EQ(GetMatrix(world), MatrixA(RecW(world, eq::axisTilt), SpinAngle(world, Last(world)))) << "a body";
  Update(port, {Last(port).t + 0x100000});  // past a 12-bit step of the spin
  EXPECT_EQ(GetMatrix(port), MatrixA(SpinAngle(port, Last(port)), axis)) << "updated";
}

// The doors of a port (its word +116) by its permission's state, at every update of a port;
// a body that is not a port never ramps.
TEST_F(Orbits, TheDoorsFollowThePermission) {
  MakeList({0x11D5A0ull << 32});
  struct Case {
    const char* what;
    uint32_t body;  // 0 port, 1 ground, 2 world
    int spin, state;
    uint32_t doors, ticks;
    uint32_t doorsAfter;
    int stateAfter;
  } cases[] = {
      {"no spin, a state 1: the doors still move", 0, 0, 1, 0, 1000, 500, 1},
      {"no spin, a state -1", 0, 0, 0xFF, 4000, 1000, 3500, 0xFF},
      {"spinning, between rebuilds", 0, 3, 3, 100, 994, 597, 3},
      {"on a surface", 1, 0, 1, 1000, 2000, 2000, 1},
      {"state 0: nothing", 0, 2, 0, 1234, 1000, 1234, 0},
      {"shut: 65,535 clears bit 0 of 1", 0, 0, 1, 65000, 1070, 65535, 0},
      {"shut: and of 3", 1, 0, 3, 65534, 2, 65535, 2},
      {"past the top", 0, 0, 3, 65500, 0x30000, 65535, 2},
      {"shut and staying", 0, 0, 2, 65535, 1000, 65535, 2},
      {"open to 0 exactly: no borrow", 0, 0, 0xFF, 100, 200, 0, 0xFF},
      {"the borrow: 0 and 254", 1, 0, 0xFF, 100, 202, 0, 0xFE},
      {"254 keeps opening", 0, 0, 0xFE, 0, 1000, 0, 0xFE},
      {"not a port", 2, 0, 1, 1234, 1000, 1234, 1},
  };
  for (const Case& c : cases) {
    const uint32_t r = c.body == 0 ? port : c.body == 1 ? ground : world;
    MemWriteByte(r + eq::spinCode, c.spin);
    MemWriteByte(r + eq::PortPermission, c.state);
    MemWriteWord(r + 116, int(c.doors));
    SetL(eq::frameGameTicks, c.ticks);
    SetLast(r, {0x500000000ull});
    Update(r, {0x500000000ull + 5});  // too little for the spin to turn
    EXPECT_EQ(RecW(r, 116), c.doorsAfter) << c.what;
    EXPECT_EQ(RecB(r, eq::PortPermission), uint32_t(c.stateAfter)) << c.what;
  }
  // A surface object keeps its place and its axes whatever the clock does.
  const V64 at = Get64(ground + relativePosition);
  const auto axes = GetMatrix(ground);
  Update(ground, {0x123456789ABCull});
  EXPECT_EQ(Get64(ground + relativePosition), at);
  EXPECT_EQ(GetMatrix(ground), axes);
  EXPECT_EQ(Last(ground).t, 0x123456789ABCull);
}

// The permission's timer: lowered by the seconds; at its lapse module 12's message for the
// player's permission alone, module 7's ReleasePortSlot for the holder.
TEST_F(Orbits, ThePermissionLapses) {
  MakeList({0x11D5A0ull << 32});
  const int player = 30;
  SetB(eq::playerSlot, player);
  struct Case {
    const char* what;
    uint32_t timer, seconds;
    int holder, shipState;
    uint32_t timerAfter;
    bool lapses, told;
    uint32_t aiStateAfter;
  } cases[] = {
      {"running", 10, 3, player, 0, 7, false, false, 0},
      {"5 with 7 elapsed: at once", 5, 7, player, 0, 0xFFFE, true, true, 0},
      {"exactly out", 3, 3, 40, 0, 0, true, false, 0},
      {"another's", 5, 7, 40, 0, 0xFFFE, true, false, 0},
      {"the player's while leaving: +211 32", 1, 1, player, 4, 0, true, true, 32},
      {"another's while leaving: +211 as it was", 1, 1, 40, 4, 0, true, false, 0},
      {"no timer", 0, 5, player, 0, 0, false, false, 0},
  };
  for (const Case& c : cases) {
    requests.clear();
    MemWriteWord(port + eq::PortTimer, int(c.timer));
    MemWriteByte(port + eq::PortHolderSlot, c.holder);
    MemWriteByte(port + eq::aiState, 0);
    SetB(eq::ShipStateByte, uint32_t(c.shipState));
    Tick(port, c.seconds);
    // The probes change nothing: the timer is what the count left.
    EXPECT_EQ(RecW(port, eq::PortTimer), c.timerAfter) << c.what;
    const auto released = OfModule(7), told = OfModule(12);
    ASSERT_EQ(released.size(), c.lapses ? 1u : 0u) << c.what;
    ASSERT_EQ(told.size(), c.told ? 1u : 0u) << c.what;
    if (c.lapses) {
      EXPECT_EQ(released[0].d[1] & 0xFFFF, 2u) << "ReleasePortSlot";
      EXPECT_EQ(released[0].d[0] & 0xFF, uint32_t(c.holder));
      EXPECT_EQ(released[0].a[1], port);
    }
    if (c.told) {
      EXPECT_EQ(told[0].d[0] & 0xFFFF, 0x98A6u);
      EXPECT_EQ(told[0].d[3], RecL(port, eq::NameSeed));
      EXPECT_EQ(told[0].d[7] & 0xFF, 24u);
      EXPECT_EQ(told[0].a[0], port);
      if (c.lapses) EXPECT_LT(told[0].ret, released[0].ret) << "told before the release";
    }
    EXPECT_EQ(RecB(port, eq::aiState), c.aiStateAfter) << c.what;
    EXPECT_EQ(B(eq::ShipStateByte), uint32_t(c.shipState)) << "the player's state as it was";
  }
  EXPECT_EQ(eq::txtPermissionLapsed, 0x98A6) << "the message the menus' table holds";
}

// The nearest surface object: the smaller drawSizeClass, compared as signed bytes, takes
// HomePortSlot; a tie keeps it; an orbiting port never bids.
TEST_F(Orbits, TheNearestSurfacePort) {
  MakeList({0x11D5A0ull << 32});
  const int home = 50;
  Object(home, 15);
  struct Case {
    uint32_t body;
    int homeClass, ownClass;
    bool taken;
  } cases[] = {
      {ground, 255, 128, true}, {ground, 255, 254, true},  {ground, 255, 0, false}, {ground, 255, 127, false},
      {ground, 255, 255, false}, {ground, 0, 255, true},   {ground, 127, 126, true}, {ground, 128, 127, false},
      {port, 255, 128, false},
  };
  for (const Case& c : cases) {
    SetB(eq::HomePortSlot, home);
    MemWriteByte(Rec(home) + drawSizeClass, c.homeClass);
    MemWriteByte(c.body + drawSizeClass, c.ownClass);
    MemWriteWord(c.body + eq::PortTimer, 0);
    Tick(c.body, 1);
    EXPECT_EQ(B(eq::HomePortSlot), c.taken ? RecB(c.body, ownSlot) : uint32_t(home)) << c.homeClass << " " << c.ownClass;
  }
}

// A saved object table's body objects: a spin code past 3, a radius whose mantissa is not
// normalised or whose exponent lies outside 26 to 57, a holder that is no live object are
// refused, naming the field and the slot, and nothing of the block is changed.
TEST_F(Orbits, HostileBodiesInASavedGame) {
  MakeList({0x11D5A0ull << 32});
  constexpr uint32_t kSaved = scratch::kContent, kAreaBytes = 33006;  // clear of the image
  static_assert(kAreaBytes <= scratch::kContentBytes);
  const int player = 30;
  Object(player, 0x1F);
  auto check = [&](uint32_t field, uint32_t value, int width) -> std::pair<uint32_t, uint32_t> {
    for (uint32_t i = 0; i < kAreaBytes; i++) MemWriteByte(kSaved + i, MemReadByte(kObjectArea + i));
    const uint32_t r = kSaved + (port - kObjectArea);
    if (width == 1) MemWriteByte(r + field, int(value));
    if (width == 2) MemWriteWord(r + field, int(value));
    std::vector<uint8_t> before(kAreaBytes);
    for (uint32_t i = 0; i < kAreaBytes; i++) before[i] = uint8_t(MemReadByte(kSaved + i));
    Regs[A1] = kSaved, Regs[D2] = 0xD2D2D2D2;
    Run(zt3_sym::CheckOrbitSaveState);
    EXPECT_EQ(Regs[A1], kSaved);
    EXPECT_EQ(Regs[D2], 0xD2D2D2D2u);
    EXPECT_EQ(nZ != 0, Regs[D0] != 0);
    for (uint32_t i = 0; i < kAreaBytes; i++) EXPECT_EQ(uint8_t(MemReadByte(kSaved + i)), before[i]) << "byte " << i;
    return {Regs[D0], Regs[D0] ? Regs[D1] & 0xFF : 0};
  };
  const uint32_t slot = RecB(port, ownSlot);
  struct Case {
    const char* what;
    uint32_t field, value;
    int width;
    uint32_t refused;
  } cases[] = {
      {"as made", eq::spinCode, 3, 1, 0},
      {"spin 4", eq::spinCode, 4, 1, eq::spinCode},
      {"spin -1", eq::spinCode, 0xFF, 1, eq::spinCode},
      {"no radius", eq::orbitRadius, 0, 2, 0},
      {"a mantissa below $4000", eq::orbitRadius, 0x3FFF, 2, eq::orbitRadius},
      {"a mantissa from $8000", eq::orbitRadius, 0x8000, 2, eq::orbitRadius},
      {"the largest mantissa", eq::orbitRadius, 0x7FFF, 2, 0},
      {"exponent 25", eq::orbitRadius + 2, 25, 2, eq::orbitRadius + 2},
      {"exponent 26", eq::orbitRadius + 2, 26, 2, 0},
      {"exponent 57", eq::orbitRadius + 2, 57, 2, 0},
      {"exponent 58", eq::orbitRadius + 2, 58, 2, eq::orbitRadius + 2},
      {"exponent -1", eq::orbitRadius + 2, 0xFFFF, 2, eq::orbitRadius + 2},
      {"the player holds it", eq::PortHolderSlot, uint32_t(player), 1, 0},
      {"a free slot holds it", eq::PortHolderSlot, 60, 1, eq::PortHolderSlot},
      {"a slot past the table", eq::PortHolderSlot, 200, 1, eq::PortHolderSlot},
  };
  for (const Case& c : cases) {
    const auto [field, at] = check(c.field, c.value, c.width);
    EXPECT_EQ(field, c.refused) << c.what;
    if (c.refused) EXPECT_EQ(at, slot) << c.what;
  }
  // The same fields of an object another module controls are its own.
  MemWriteByte(port + controllerModule, 7);
  EXPECT_EQ(check(eq::spinCode, 9, 1).first, 0u);
}

}  // namespace
}  // namespace gen
