// Spheres against a model's hit script: the plane test, the point brought into the model's
// scale and axes, the steps of the script (solid, hole, region, sub-model, conditions), the
// nesting limit and the radius that must fit, each against the definitions.
#include <random>

#include "collision_fixture.h"

namespace kt {
namespace {

using namespace zt3_sym;

constexpr int kBoxModel = 2, kSubModel = 4, kOtherModel = 6;
constexpr int kTested = 2, kPartner = 3;

class Contact : public Collision {
 protected:
  uint32_t tested = 0, partner = 0;
  void SetUp() override {
    Collision::SetUp();
    tested = Body(kTested, kOtherModel, 100, 100, false);
    partner = Body(kPartner, kBoxModel, 1000, 1000, true);
  }
  // TestSphereAgainstModel with the sphere at (x, y, z) from the partner, radius r.
  struct Got {
    int32_t d0;
    uint32_t d1;
    int codes;
  };
  Got Sphere(int32_t x, int32_t y, int32_t z, uint32_t r) {
    SetB(hitScriptCodes, 0);
    Scribble({A0, A1});
    Regs[A0] = tested, Regs[A1] = partner;
    Regs[D0] = uint32_t(x), Regs[D1] = uint32_t(y), Regs[D2] = uint32_t(z), Regs[D7] = r;
    CallKeeping(TestSphereAgainstModel.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A2}));
    return {int32_t(Regs[D0]), Regs[D1], int(B(hitScriptCodes))};
  }
  ContactRef Ref() {
    ContactRef r;
    r.modelTable = kModelTable;
    return r;
  }
  // The machine against the definition, d1.b compared where the result is -1 or 0.
  void Agrees(int32_t x, int32_t y, int32_t z, uint32_t r, const std::string& what) {
    ContactRef ref = Ref();
    const ContactRef::Out want = ref.Sphere(tested, partner, x, y, z, r);
    const Got got = Sphere(x, y, z, r);
    ASSERT_EQ(got.d0, want.result) << what << " at (" << x << ", " << y << ", " << z << ") r " << r;
    if (want.result <= 0) EXPECT_EQ(got.d1 & 0xFF, uint32_t(want.stepByte)) << what;
    else EXPECT_EQ(got.d1, 0u) << what;
    EXPECT_EQ(got.codes, ref.codes) << what;
  }
};

TEST_F(Contact, ThePlaneTestsCases) {
  // Entry 0: vertex v, normal (0, 0, 127); vertex entries 0 (10, 20, 30) and 1 (-5, 7, 127).
  const uint32_t h = AddHitModel(kBoxModel, [] {
    HitModel m;
    m.vertices = {{10, 20, 30}, {-5, 7, 127}};
    m.normals = {{0, 0, 0, 127}, {1, 127, 0, 0}, {2, 0, 0, 127}};
    m.script = {0};
    return m;
  }());
  struct Case {
    const char* what;
    int i;
    int16_t p[3];
    int mse, pe;
    int32_t d7;
    bool front;
    int32_t s;  // the separation when in front
  };
  // s = 2 n . (p - q) with n the bytes times 256.
  const int32_t n = 127 * 256;
  const Case cases[] = {
      {"a point on the plane, threshold 0: touching", 2, {0, 0, 30}, 0, 0, 0, false, 0},
      {"s equal to the threshold touches", 2, {0, 0, 31}, 0, 0, 2 * n, false, 0},
      {"s one above the threshold is in front", 2, {0, 0, 31}, 0, 0, 2 * n - 1, true, 2 * n},
      {"a negative threshold: behind by less than it counts as in front", 2, {0, 0, 29}, 0, 0, -2 * n - 1, true, -2 * n},
      {"number 2: entry 0 as stored (the vertex (10, 20, 30))", 2, {0, 0, 40}, 0, 0, 0, true, 2 * n * 10},
      // Number 3: x negated (the normal (0, 0, 127) keeps its z), the vertex's partner 1:
      // (-10, 20, 30), so the plane is the same z = 30 here.
      {"number 3: the mirror partner of the entry's vertex", 3, {0, 0, 40}, 0, 0, 0, true, 2 * n * 10},
      // Entry 1: vertex 1 (odd), normal +x: number 5 is vertex 0 as stored (x = 10), normal -x.
      {"odd number, odd vertex: vertex v - 1 as stored", 5, {5, 0, 0}, 0, 0, 0, true, 2 * n * 5},
      // Entry 2: vertex 2 (even), normal +z: number 7 is vertex 3, (5, 7, 127) with x negated.
      {"odd number, even vertex: vertex v + 1, x negated", 7, {0, 0, 130}, 0, 0, 0, true, 2 * n * 3},
      {"k = 8: the byte 127 becomes 32512", 6, {0, 0, 32512}, 8, 0, 0, false, 0},
      {"k = 8, one past the plane", 6, {0, 0, 32513}, 8, 0, 0, true, 2 * n},
      {"k = -20: every byte 0 or -1", 6, {0, 0, 1}, 0, 20, 0, true, 2 * n * 1},
  };
  for (const Case& c : cases) {
    ContactCtx ctx = ContextOf(h, c.p, c.pe);
    ctx.mse = int16_t(c.mse);
    Context(ctx);
    Regs[A4] = kContext;
    Regs[D0] = uint32_t(c.i);
    Regs[D7] = uint32_t(c.d7);
    Scribble({D0, D7, A4});
    CallKeeping(TestModelFacePlane.addr, Mask({D0, D1, D2, D3, D4, D5, D6, A2}));
    EXPECT_EQ(GetZFlag(), c.front ? 0 : 1) << c.what;
    EXPECT_EQ(int32_t(Regs[D4]), c.front ? c.s : 0) << c.what;
    EXPECT_EQ(SeparationRef(ctx, c.i) > c.d7, c.front) << c.what;
    EXPECT_EQ(Wd(Regs[D3]), int16_t(MemReadByte(ctx.normals + 4 * uint32_t(c.i >> 1) - 1) * 256)) << c.what;
  }
}

TEST_F(Contact, ThePlaneTestAgreesWithItsDefinition) {
  // Random entries, points, exponents and thresholds, wrapping included.
  HitModel m;
  for (int k = 0; k < 16; k++) m.vertices.push_back({Between(-128, 127), Between(-128, 127), Between(-128, 127)});
  for (int k = 0; k < 16; k++) m.normals.push_back({Between(0, 31), Between(-128, 127), Between(-128, 127), Between(-128, 127)});
  m.script = {0};
  const uint32_t h = AddHitModel(kBoxModel, m);
  for (int t = 0; t < 3000; t++) {
    const int16_t p[3] = {int16_t(Between(-32768, 32767)), int16_t(Between(-32768, 32767)), int16_t(Between(-32768, 32767))};
    ContactCtx ctx = ContextOf(h, p, Between(-4, 30));
    ctx.mse = int16_t(Between(0, 23));
    Context(ctx);
    const int i = Between(2, 33);
    const int32_t d7 = t % 3 ? Between(-1 << 30, 1 << 30) : 0;
    Regs[A4] = kContext, Regs[D0] = uint32_t(i), Regs[D7] = uint32_t(d7);
    Harness_Call(TestModelFacePlane.addr);
    const int32_t s = SeparationRef(ctx, i);
    ASSERT_EQ(GetZFlag(), s > d7 ? 0 : 1) << t;
    ASSERT_EQ(int32_t(Regs[D4]), s > d7 ? s : 0) << t;
  }
}

TEST_F(Contact, TheStepsCases) {
  // Model 2: a box 200 x 100 x 240 (half 100, 50, 120), scale 0. The partner's matrix is
  // 0x7fff on the diagonal, so a point p is taken as floor(p * 32767 / 32768).
  struct Case {
    const char* what;
    std::vector<uint8_t> script;
    int32_t x, y, z;
    uint32_t r;
    int result, stepByte, codes;
  };
  const Case cases[] = {
      // 200 is taken as 199: 99 past the plane, which the byte normal reads as 98.2.
      {"solid box: in front of +x by more than r", {kSolid | 1, 0x02, 2, 3, 4, 6, 8, 10, 0, 0}, 200, 0, 0, 98, -1, 1, 0x02},
      {"solid box: touching +x", {kSolid | 1, 0x02, 2, 3, 4, 6, 8, 10, 0, 0}, 200, 0, 0, 101, 1, 0, 0},
      {"solid box: inside", {kSolid | 1, 0x02, 2, 3, 4, 6, 8, 10, 0, 0}, 10, 10, 10, 5, 1, 0, 0},
      // Beside the edge (+x, +y): 30 out along both axes, 42.4 from the edge, radius 35:
      // within its radius of both planes, so it touches.
      {"solid box: just outside an edge, within r of both faces", {kSolid | 1, 0, 2, 3, 4, 6, 8, 10, 0, 0}, 131, 81, 0, 35, 1, 0, 0},
      {"an empty hole separates at once", {kHole | 4, 0x11, 0, 0}, 0, 0, 0, 5, -1, 0x44, 0x11},
      {"an empty region marks at once, final", {kRegion | 5, 0x83, 0, 0}, 0, 0, 0, 5, 0, 0xC5, 0x83},
      {"an empty solid does nothing", {kSolid | 1, 0x04, 0, 0}, 5000, 0, 0, 5, 1, 0, 0},
      {"a region without bit 7 only adds its code", {kRegion | 5, 0x03, 2, 3, 4, 6, 8, 10, 0, kHole | 1, 0x08, 0, 0},
       0, 0, 0, 5, -1, 0x41, 0x0B},
      {"a hole the sphere lies wholly in", {kHole | 6, 0x20, 3, 0, 0}, -300, 0, 0, 5, -1, 0x46, 0x20},
      {"a hole the sphere reaches out of", {kHole | 6, 0x20, 3, 0, 0}, -300, 0, 0, 400, 1, 0, 0},
      {"a region the sphere is in front of", {kRegion | 7, 0x81, 2, 0, 0}, 300, 0, 0, 5, 1, 0, 0},
  };
  for (const Case& c : cases) {
    HitModel m = Box(100, 50, 120);
    m.script = c.script;
    modelAt = kModelTable + 0x200;
    AddHitModel(kBoxModel, m);
    const Got got = Sphere(c.x, c.y, c.z, c.r);
    EXPECT_EQ(got.d0, c.result) << c.what;
    if (c.result <= 0) EXPECT_EQ(got.d1 & 0xFF, uint32_t(c.stepByte)) << c.what;
    else EXPECT_EQ(got.d1, 0u) << c.what;
    EXPECT_EQ(got.codes, c.codes) << c.what;
    Agrees(c.x, c.y, c.z, c.r, c.what);
  }
}

TEST_F(Contact, ConditionsReadThePartnersWords) {
  // A hole that separates everything, run only while bit 5 of word 3 is set (B = $85), or
  // only while it is clear (B = $05).
  for (int b : {0x85, 0x05})
    for (int word : {0x0020, 0xFFDF, 0x0000, 0x8020}) {
      HitModel m = Box(100, 50, 120);
      m.script = {kHole | kCondition | 2, 0x10, 3, uint8_t(b), 0, 0};
      modelAt = kModelTable + 0x200;
      AddHitModel(kBoxModel, m);
      MemWriteWord(partner + modelParamWords + 6, word);
      const bool set = (word >> 5) & 1, runs = (b & 0x80) ? set : !set;
      const Got got = Sphere(0, 0, 0, 10);
      EXPECT_EQ(got.d0, runs ? -1 : 1) << std::hex << b << " " << word;
      // A skipped step's operands are passed over: the script ends after it.
    }
  // A skipped sub-model step passes over exactly its four bytes.
  HitModel m = Box(100, 50, 120);
  m.script = {kSubModel | kCondition | 1, 0x80, 0, 0x80, 0, 2, 0, 0, kHole | 3, 0x01, 0, 0};
  modelAt = kModelTable + 0x200;
  AddHitModel(kBoxModel, m);
  MemWriteWord(partner + modelParamWords, 0);
  EXPECT_EQ(Sphere(0, 0, 0, 10).d0, -1);
  EXPECT_EQ(Sphere(0, 0, 0, 10).d1 & 0xFF, 0x43u);
}

TEST_F(Contact, SubModelsRunInTheirOwnAxes) {
  // The sub-model: a box 20 x 40 x 60 (half 10, 20, 30) whose script is a final region,
  // attached at vertex 0 of the box (100, 50, 120).
  HitModel sub = Box(10, 20, 30);
  sub.script = {kRegion | 2, 0x84, 2, 3, 4, 6, 8, 10, 0, 0};
  HitModel box = Box(100, 50, 120);
  for (int code : {0x00, 0x20, 0x01, 0x09, 0x3D, 0x2A, 0x13, 0x04, 0x35}) {
    box.script = {kSubModel | 1, 0x80, 0, kSubModel / 2, uint8_t(code), 0, 0};
    modelAt = kModelTable + 0x200;
    AddHitModel(kBoxModel, box);
    AddHitModel(kSubModel, sub);
    // Spheres about the attach point, in every direction: the definition places each.
    for (int t = 0; t < 300; t++) {
      const int32_t x = 100 + Between(-80, 80), y = 50 + Between(-80, 80), z = 120 + Between(-80, 80);
      Agrees(x, y, z, uint32_t(Between(0, 20)), "axis code " + std::to_string(code));
    }
  }
  // The sub-model ran out (result 1): the calling script goes on, its step byte unchanged.
  sub.script = {kSolid | 1, 0, 0, 0};
  box.script = {kSubModel | 1, 0x80, 0, 2, 0, 0, kHole | 3, 0x05, 0, 0};
  modelAt = kModelTable + 0x200;
  AddHitModel(kBoxModel, box);
  AddHitModel(kSubModel, sub);
  const Got got = Sphere(0, 0, 0, 10);
  EXPECT_EQ(got.d0, -1);
  EXPECT_EQ(got.d1 & 0xFF, 0x43u);
}

TEST_F(Contact, AxesAndScaleOfThePoint) {
  HitModel box = Box(100, 50, 120);
  box.script = {kSolid | 1, 0, 2, 3, 4, 6, 8, 10, 0, 0};
  AddHitModel(kBoxModel, box);
  const uint32_t stack = Regs[15];
  const uint32_t ctx = stack - 4 - 8 - 26;
  auto point = [&] { return std::array<int16_t, 3>{int16_t(MemReadWord(ctx)), int16_t(MemReadWord(ctx + 2)), int16_t(MemReadWord(ctx + 4))}; };
  // A sibling partner: turned by its matrix (here a quarter turn about y: x' = -z, z' = x).
  Mat quarter;
  quarter.m = {0, 0, 0x7fff, 0, 0x7fff, 0, -0x7fff, 0, 0};
  SetMat(partner, quarter);
  Sphere(1000, 2000, 3000, 1);
  EXPECT_EQ(point(), (std::array<int16_t, 3>{Q15(-0x7fff, 3000), Q15(0x7fff, 2000), Q15(0x7fff, 1000)}));
  // a0 in its parent's turning axes, a1 that parent: not turned.
  MemWriteByte(tested + parentSlot, kPartner);
  MemWriteByte(tested + inParentFrame, 0xFF);
  Sphere(1000, 2000, 3000, 1);
  EXPECT_EQ(point(), (std::array<int16_t, 3>{1000, 2000, 3000}));
  // The parent's axes but a1 not its parent: turned.
  MemWriteByte(tested + parentSlot, 9);
  Sphere(1000, 2000, 3000, 1);
  EXPECT_EQ(point()[0], Q15(-0x7fff, 3000));
  MemWriteByte(tested + parentSlot, kPartner);
  // 0x3fff on every axis keeps n = 0; 0x4000 on one makes it 1.
  Sphere(0x3FFF, -0x3FFF, 0x3FFF, 1);
  EXPECT_EQ(int16_t(MemReadWord(ctx + 16)), 0);
  EXPECT_EQ(point(), (std::array<int16_t, 3>{0x3FFF, -0x3FFF, 0x3FFF}));
  Sphere(0x3FFF, 0x4000, 0, 1);
  EXPECT_EQ(int16_t(MemReadWord(ctx + 16)), 1);
  EXPECT_EQ(point(), (std::array<int16_t, 3>{0x1FFF, 0x2000, 0}));
  // No finer than 7 bits below the model's unit: scale 12 takes the exponent to 5.
  box.scale = 12;
  modelAt = kModelTable + 0x200;
  AddHitModel(kBoxModel, box);
  Sphere(640, 0, 0, 1);
  EXPECT_EQ(int16_t(MemReadWord(ctx + 16)), 5);
  EXPECT_EQ(point()[0], 20);
}

TEST_F(Contact, ARadiusThatWouldNotFitRaisesTheExponent) {
  // Point exponent 0 takes the radius times 65536: from 2^15 it would pass 31 bits. The
  // exponent is raised until it fits: a sphere of radius 2^16 just past the +x face of a box
  // touches it (the unmended steps wrapped the radius to 0 and found it apart), one 2^17
  // past it is apart.
  HitModel box = Box(100, 50, 120);
  box.script = {kSolid | 1, 0, 2, 3, 4, 6, 8, 10, 0, 0};
  AddHitModel(kBoxModel, box);
  EXPECT_EQ(Sphere(110, 0, 0, 1u << 16).d0, 1);
  EXPECT_EQ(Sphere(100 + (1 << 17), 0, 0, 1u << 16).d0, -1);
  // The definition with the mended scaling agrees everywhere, radii that fit included.
  for (int t = 0; t < 400; t++) {
    const int shift = Between(0, 20);
    Agrees(Between(-3000, 3000) << (shift / 2), Between(-3000, 3000), Between(-3000, 3000), uint32_t(R32() >> Between(0, 31)),
           "random radius");
  }
  // A radius of 2^32 - 1 at a point exponent of 16 or more fits once halved.
  Agrees(0x3FFF0000, 0, 0, 0xFFFFFFFFu, "the largest radius");
}

TEST_F(Contact, NestingStopsAtThreeLevels) {
  // A model that names itself: after three sub-model levels the step goes on as if its
  // script had run out; the stack is as it was.
  HitModel box = Box(100, 50, 120);
  box.script = {kRegion | 1, 0x01, 0, kSubModel | 2, 0x02, 0, 1, 0, 0, 0};
  AddHitModel(kBoxModel, box);
  const Got got = Sphere(0, 0, 0, 10);
  EXPECT_EQ(got.d0, 1);
  EXPECT_EQ(got.codes, 0x01) << "every level marked its region; no sub-model decided";
  Agrees(0, 0, 0, 10, "self-naming");
}

TEST_F(Contact, RandomScriptsAgreeWithTheDefinition) {
  // Three models of random vertices and planes with random scripts: every kind, conditions
  // on random words, sub-models in random axes naming each other (nesting stopped at three
  // levels); random spheres, orientations and frames.
  const int numbers[3] = {kBoxModel, kSubModel, kOtherModel};
  for (int round = 0; round < 60; round++) {
    modelAt = kModelTable + 0x200;
    for (int number : numbers) {
      HitModel m;
      m.scale = Between(0, 6);
      for (int k = 0; k < 8; k++) m.vertices.push_back({Between(-100, 100), Between(-100, 100), Between(-100, 100)});
      for (int k = 0; k < 12; k++) {
        const int a = Between(-127, 127), b = Between(-127, 127), c = Between(-127, 127);
        m.normals.push_back({Between(0, 15), a, b, c});
      }
      const int steps = Between(1, 6);
      for (int s = 0; s < steps; s++) {
        const int kind = Between(0, 3), part = Between(0, 31);
        const bool cond = Between(0, 3) == 0;
        int stepByte = kind << 6 | (cond ? 0x20 : 0) | part;
        if (stepByte == 0) stepByte = 1;
        m.script.push_back(uint8_t(stepByte));
        m.script.push_back(uint8_t(Between(0, 255)));
        if (cond) {
          m.script.push_back(uint8_t(Between(0, 5)));
          m.script.push_back(uint8_t((Between(0, 1) << 7) | Between(0, 15)));
        }
        if (kind == 2) {
          int x = Between(0, 63);
          if ((x & 7) >= 6) x &= ~7;
          m.script.insert(m.script.end(), {0, uint8_t(numbers[Between(0, 2)] / 2), uint8_t(x), uint8_t(Between(0, 15))});
        } else {
          for (int k = Between(0, 5); k > 0; k--) m.script.push_back(uint8_t(Between(2, 25)));
          m.script.push_back(0);
        }
      }
      m.script.push_back(0);
      AddHitModel(number, m);
    }
    Mat o = Orientation(Between(-9, 9), Between(-9, 9), Between(-9, 9), Between(-9, 9), 32767);
    SetMat(partner, o);
    for (uint32_t w = 0; w < 6; w++) MemWriteWord(partner + modelParamWords + 2 * w, int(R32()));
    MemWriteByte(tested + inParentFrame, Between(0, 1) ? 0xFF : 0);
    MemWriteByte(tested + parentSlot, Between(0, 1) ? kPartner : 0);
    for (int t = 0; t < 40; t++) {
      const int e = Between(0, 24);
      const int32_t x = Between(-(1 << 14), 1 << 14) << (e / 3), y = Between(-(1 << 14), 1 << 14) << (e / 3),
                    z = Between(-(1 << 14), 1 << 14) << (e / 3);
      Agrees(x, y, z, uint32_t(Between(0, 1 << 14)) << (e / 2), "round " + std::to_string(round));
    }
  }
}

}  // namespace
}  // namespace kt
