// Perspective projection: x * 256 / z from the reciprocal table, by depth class.
#include "maths_fixture.h"

namespace kt {
namespace {

using mathtables::Reciprocal;

class Projection : public Maths {
 protected:
  Projected Project(int32_t x, int32_t y, int32_t z) {
    Scribble({D0, D1, D2});
    Regs[0] = uint32_t(x), Regs[1] = uint32_t(y), Regs[2] = uint32_t(z);
    CallKeeping(zt3_sym::ProjectPoint.addr, Mask({D0, D1, D2}));
    return {Wd(Regs[0]), Wd(Regs[1]), uint16_t(Regs[2])};
  }
  void ExpectAsDefined(int32_t x, int32_t y, int32_t z) {
    const Projected want = ProjectRef(x, y, z), got = Project(x, y, z);
    EXPECT_EQ(got.x, want.x) << x << "," << y << "," << z;
    EXPECT_EQ(got.y, want.y) << x << "," << y << "," << z;
    EXPECT_EQ(got.multiplier, want.multiplier) << x << "," << y << "," << z;
  }
};

TEST_F(Projection, TheImageCarriesTheReciprocalsOfTheScale) {
  for (int k = 0; k < 1024; k++)
    ASSERT_EQ(int16_t(AbsW(zt3_sym::ReciprocalTable.addr + 2 * k)), Reciprocal(k)) << k;
  EXPECT_EQ(Reciprocal(512), 16384);  // 32768 * 256 / 512
  EXPECT_EQ(Reciprocal(1023), 8200);
  for (int k = 0; k <= 256; k++) EXPECT_EQ(Reciprocal(k), 0x7FFF) << "held inside a word";
}

// Inside the view the projection is x * 256 / z within the table's resolution, at every
// depth class, whatever the path.
TEST_F(Projection, PointsInTheViewLandWhereTheScaleSays) {
  const int32_t depths[] = {64,     65,      100,     255,     256,      257,     1000,
                            0x3FF,  0x400,   0xFFF,   0x1000,  0x3FFF,   0x4000,  0x7FFF,
                            0x8000, 100000,  1 << 20, 1 << 24, 0x7FFFFFFF};
  for (int32_t z : depths)
    for (double fx : {-1.0, -0.99, -0.5, -0.1, 0.0, 0.3, 0.625, 1.0})
      for (double fy : {-0.3, 0.0, 0.328, 1.0}) {
        const int32_t x = int32_t(fx * z), y = int32_t(fy * z);
        const Projected p = Project(x, y, z);
        const double ix = double(x) * 256 / z, iy = double(y) * 256 / z;
        EXPECT_NEAR(p.x, ix, 1.5 + std::fabs(ix) / 256) << x << "," << y << "," << z;
        EXPECT_NEAR(p.y, iy, 1.5 + std::fabs(iy) / 256) << x << "," << y << "," << z;
      }
}

// The depth class, seen in the multiplier the routine leaves in d2: its index is z >> 2s.
TEST_F(Projection, DepthClassesPickTheirTableEntry) {
  struct {
    int32_t z;
    int k;
  } cases[] = {{64, 256},    {255, 1020},  {256, 256},    {0x3FF, 1023}, {0x400, 256},
               {0xFFF, 1023}, {0x1000, 256}, {0x3FFF, 1023}, {0x4000, 256}, {0x7FFF, 511},
               {0x8000, 256}, {0xFFFF, 511}};
  for (const auto& c : cases) {
    const Projected p = Project(c.z / 2, -c.z / 3, c.z);
    EXPECT_EQ(p.multiplier, uint16_t(Reciprocal(c.k))) << c.z;
    ExpectAsDefined(c.z / 2, -c.z / 3, c.z);
  }
}

TEST_F(Projection, EdgesOfThePyramidAndTheReductions) {
  // x = z is inside; x = -z takes the reduction path, which reduces only large values.
  ExpectAsDefined(1000, 0, 1000);
  EXPECT_EQ(Project(1000, 0, 1000).x, 256);
  ExpectAsDefined(-1000, 0, 1000);
  ExpectAsDefined(-0x9000, 5, 0x9000);
  // Far outside: x reduced three times (z rounded up to 2), then clamped.
  const Projected far = Project(1000000, 0, 100);
  EXPECT_EQ(far, ProjectRef(1000000, 0, 100));
  EXPECT_LT(far.x, 7936);
  EXPECT_GE(far.x, 3968);
  EXPECT_EQ(far.y, 0);
  // y reduced until z reaches 0: entry 0.
  const Projected up = Project(0, 1 << 22, 64);
  EXPECT_EQ(up.multiplier, uint16_t(Reciprocal(0)));
  EXPECT_EQ(up.x, 0);
  EXPECT_GT(up.y, 3968);
  EXPECT_LT(up.y, 7936);
  // Flooring: the mirror of a point lies one unit further left.
  const Projected right = Project(333, 0, 1000), left = Project(-333, 0, 1000);
  EXPECT_EQ(left.x, -right.x - 1);
}

// Any point at z >= 64 projects as defined, inside the stated bounds, and never onto the
// off-screen marker.
TEST_F(Projection, AnyPointInFrontProjectsAsDefinedWithinBounds) {
  for (int i = 0; i < 20000; i++) {
    const int bitsX = Between(0, 31), bitsY = Between(0, 31), bitsZ = Between(6, 31);
    const int32_t x = int32_t(R32() >> (31 - bitsX)) * (R32() & 1 ? 1 : -1);
    const int32_t y = int32_t(R32() >> (31 - bitsY)) * (R32() & 1 ? 1 : -1);
    const int32_t z = std::max<int32_t>(64, int32_t(R32() >> (32 - bitsZ)));
    const Projected want = ProjectRef(x, y, z), got = Project(x, y, z);
    ASSERT_TRUE(got == want) << x << "," << y << "," << z << ": " << got.x << "," << got.y
                             << " want " << want.x << "," << want.y;
    ASSERT_GT(got.x, -7936);
    ASSERT_LT(got.x, 7936);
    ASSERT_GT(got.y, -7936);
    ASSERT_LT(got.y, 7936);
  }
}

TEST_F(Projection, ProjectToScreenCentresTheViewAndMarksPointsBehind) {
  struct {
    int32_t x, y, z;
  } cases[] = {{0, 0, 64}, {64, 64, 64}, {-100, 50, 1000}, {5000, -7000, 3000}, {1 << 30, 1, 70}};
  for (const auto& c : cases) {
    Scribble({D0, D1, D2});
    Regs[0] = uint32_t(c.x), Regs[1] = uint32_t(c.y), Regs[2] = uint32_t(c.z);
    CallKeeping(Entry(12), Mask({D0, D1, D2}));
    const Projected p = ProjectRef(c.x, c.y, c.z);
    EXPECT_EQ(Wd(Regs[0]), int16_t(160 + p.x));
    EXPECT_EQ(Wd(Regs[1]), int16_t(84 - p.y));
    EXPECT_NE(Wd(Regs[0]), -32768);
  }
  for (int32_t z : {63, 0, -1, -100000, INT32_MIN}) {
    Scribble({D0, D1, D2});
    Regs[0] = 0x00120034, Regs[1] = 0x00560078, Regs[2] = uint32_t(z);
    CallKeeping(Entry(12), Mask({D0, D1}));
    EXPECT_EQ(Regs[0], 0x00128000u) << "only the low word, at " << z;
    EXPECT_EQ(Regs[1], 0x00568000u);
  }
}

}  // namespace
}  // namespace kt
