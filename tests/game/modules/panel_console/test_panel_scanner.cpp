// The console's scanner: which objects get a marker, where (against the scanner's formula in
// integers and in double precision), its stalk and colour, the matrix that turns it into the
// player's axes, and the panel key made pending for a ship without a scanner. The markers
// are recorded at DrawStalkMarker.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "panel_fixture.h"
#include "scratch_memory.h"

namespace panel {
namespace {

using namespace zt3_sym;

constexpr int kPlayer = 50, kParent = 100;
constexpr uint32_t kModels = scratch::kContent;  // a model table of the test's own, for the stats
static_assert(scratch::Holds(kModels, 0x100 + 0x40 * 16));

struct Matrix {
  int16_t m[3][3];
};
constexpr Matrix kIdentity{{{32767, 0, 0}, {0, 32767, 0}, {0, 0, 32767}}};
// Turned 45 degrees about y: forward mixes the x and z axes.
constexpr Matrix kTurned{{{23170, 0, -23170}, {0, 32767, 0}, {23170, 0, 23170}}};
// A quarter turn about y.
constexpr Matrix kQuarter{{{0, 0, -32767}, {0, 32767, 0}, {32767, 0, 0}}};

struct Marker {
  bool drawn = false;
  int x = 0, y = 0, h = 0;  // screen x, the foot's line, the stalk
};

// The scanner's formula in integers: one shift e for the three axes from the doubled bound,
// the turn by the matrix's columns, the marker's place and its limits.
Marker Formula(const int64_t p[3], const Matrix& m) {
  uint64_t bound = 0;
  for (int i = 0; i < 3; i++) bound |= uint64_t(p[i] < 0 ? ~p[i] : p[i]);
  bound <<= 1;
  if (bound >> 32) return {};
  int e = 0;
  for (uint32_t b = uint32_t(bound); b >= 16384; b >>= 1) e++;
  if (e > 12) return {};
  const int E = e < 9 ? 9 : e;
  int32_t v[3], c[3];
  for (int i = 0; i < 3; i++) v[i] = int32_t(uint32_t(p[i])) >> e;
  for (int k = 0; k < 3; k++) c[k] = (2 * (v[0] * m.m[0][k] + v[1] * m.m[1][k] + v[2] * m.m[2][k])) >> (34 - E);
  Marker r;
  r.x = int16_t(c[0]);
  r.h = int16_t(c[1]) >> 2;
  r.y = -(int16_t(c[2]) >> 3);
  r.drawn = r.h <= 18 && r.h >= -18 && r.x >= -78 && r.x <= 77 && r.y + 180 > 168 && r.y + 180 < 199;
  r.x += 160;
  r.y += 180;
  return r;
}

// The same in double precision: the position in the player's axes over 2^18 (over 2^(9 + e)
// for the near ones).
void Real(const int64_t p[3], const Matrix& m, double out[3]) {
  uint64_t bound = 0;
  for (int i = 0; i < 3; i++) bound |= uint64_t(p[i] < 0 ? ~p[i] : p[i]);
  int e = 0;
  for (uint64_t b = bound << 1; b >= 16384; b >>= 1) e++;
  const double scale = std::ldexp(1.0, e < 9 ? 9 + e : 18);
  for (int k = 0; k < 3; k++) {
    double s = 0;
    for (int i = 0; i < 3; i++) s += double(p[i]) * m.m[i][k] / 32768.0;
    out[k] = s / scale;
  }
}

class Scanner : public PanelTest {
 protected:
  uint32_t player = 0;
  void SetUp() override {
    PanelTest::SetUp();
    for (int s = 1; s < 115; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
    Object(kParent, 0x15, 2);  // a body not drawn: no marker of its own unless a test wants it
    player = Object(kPlayer, 0x4F, 2);
    MemWriteByte(player + parentSlot, kParent);
    MemWriteLong(player + stateBits, 4);  // the scanner fitted
    SetL(eq::playerObject, player);
    SetB(eq::playerSlot, kPlayer);
    SetMatrix(player + orientationMatrix, kIdentity);
    SetW(ModuleTable + 24 + 6, 0xFFFF);  // module 3 holds the view
    // The test's model table: model 2k has the hull word hulls[k]; model 2 has no stats.
    SetL(eq::modelTableBase, kModels);
    for (uint32_t k = 0; k < 16; k++) {
      const uint32_t header = 0x100 + 0x40 * k;
      MemWriteWord(kModels + 2 * k, int(header));
      MemWriteWord(kModels + header + 28, k == 1 ? 0 : 0x20);
      MemWriteWord(kModels + header + 0x20 + 6, int(Hull(int(k))));
    }
  }
  static uint32_t Hull(int k) {
    static const uint32_t hulls[16] = {0, 0, 15, 16, 47, 48, 95, 96, 159, 160, 223, 224, 299, 300, 4000, 0xFFFF};
    return hulls[k];
  }
  static void SetMatrix(uint32_t at, const Matrix& m) {
    for (uint32_t r = 0; r < 3; r++)
      for (uint32_t c = 0; c < 3; c++) MemWriteWord(at + 6 * r + 2 * c, m.m[r][c]);
  }
  static void SetPosition(uint32_t rec, const int64_t p[3]) {
    for (uint32_t i = 0; i < 3; i++) {
      MemWriteLong(rec + relativePosition + 4 * i, int(uint32_t(uint64_t(p[i]))));
      MemWriteLong(rec + relativePosition + 12 + 4 * i, int(uint32_t(uint64_t(p[i]) >> 32)));
    }
  }
  // An object of the player's parent at p from the player (which stands at the parent's origin).
  uint32_t Near(int slot, const int64_t p[3], int model = 4, int status = 0x4F) {
    const uint32_t r = Object(slot, status, model);
    MemWriteByte(r + parentSlot, kParent);
    SetPosition(r, p);
    return r;
  }
  struct Drawn {
    int x, y, h, flag, colour;
  };
  bool composedCurrent = false;  // the player's composed matrix stands for this frame
  // One frame's scanner: the frame counted on (the world positions made afresh).
  std::vector<Drawn> Scan() {
    SetB(eq::frameCounter, B(eq::frameCounter) == 255 ? 1 : B(eq::frameCounter) + 1);
    if (composedCurrent) MemWriteByte(player + viewMatrixStamp, B(eq::frameCounter));
    RunIt(DrawScanner);
    std::vector<Drawn> out;
    for (const Request& r : OfService(kStalk))
      out.push_back({int16_t(r.d[0]), int16_t(r.d[1]), int16_t(r.d[2]), int16_t(r.d[3]), int16_t(r.a[0])});
    return out;
  }
  // The first point along `dir` (steps of 256 units) where the formula meets `want`.
  static bool Find(const double dir[3], const Matrix& m, const std::function<bool(const Marker&)>& want,
                   int64_t out[3]) {
    for (int64_t s = 0; s < (int64_t(1) << 26); s += 256) {
      for (int i = 0; i < 3; i++) out[i] = int64_t(std::llround(dir[i] * double(s)));
      if (want(Formula(out, m))) return true;
    }
    return false;
  }
  static void Floored(int got, double real, const std::string& what) {
    EXPECT_LE(got, real + 0.05) << what;
    EXPECT_GT(got, real - 1.05) << what;
  }
  // One object at p: the scanner's marker against the formula, and against the real position.
  void ExpectMarker(const int64_t p[3], const Matrix& m, const std::string& what) {
    SetMatrix(player + orientationMatrix, m);
    Near(60, p);
    const Marker want = Formula(p, m);
    const auto got = Scan();
    ASSERT_EQ(got.size(), want.drawn ? 1u : 0u) << what;
    if (!want.drawn) return;
    EXPECT_EQ(got[0].x, want.x) << what;
    EXPECT_EQ(got[0].y, want.y) << what;
    EXPECT_EQ(got[0].h, want.h) << what;
    // The shifts round down: x and the stalk lie at most one under the real value (and a
    // little for the bits the one shift drops), the line, negated, at most one over it.
    double real[3];
    Real(p, m, real);
    Floored(got[0].x - 160, real[0], what + " x");
    Floored(got[0].h, real[1] / 4, what + " stalk");
    Floored(180 - got[0].y, real[2] / 8, what + " line");
  }
};

// The edges of the scanner, each met exactly along a line out from the player: x -78 and 77
// drawn, 78 not; the foot's lines 169 and 198 drawn, 168 and 199 not; stalks of 18 drawn, 19
// not, either way.
TEST_F(Scanner, TheEdgesOfTheScanner) {
  struct Case {
    const char* what;
    double dir[3];
    const Matrix* m;
    std::function<bool(const Marker&)> want;
    bool drawn;
  } cases[] = {
      {"x -78", {-1, 0, 0}, &kIdentity, [](const Marker& k) { return k.x == 160 - 78; }, true},
      {"x 77", {1, 0, 0}, &kIdentity, [](const Marker& k) { return k.x == 160 + 77; }, true},
      {"x 78", {1, 0, 0}, &kIdentity, [](const Marker& k) { return k.x == 160 + 78; }, false},
      {"line 169", {0, 0, 1}, &kIdentity, [](const Marker& k) { return k.y == 169; }, true},
      {"line 168", {0, 0, 1}, &kIdentity, [](const Marker& k) { return k.y == 168; }, false},
      {"line 198", {0.7, 0, -0.7}, &kTurned, [](const Marker& k) { return k.y == 198; }, true},
      {"line 199", {0.7, 0, -0.7}, &kTurned, [](const Marker& k) { return k.y == 199; }, false},
      {"stalk 18", {0, 1, 0}, &kIdentity, [](const Marker& k) { return k.h == 18; }, true},
      {"stalk 19", {0, 1, 0}, &kIdentity, [](const Marker& k) { return k.h == 19; }, false},
      {"stalk -18", {0, -1, 0}, &kIdentity, [](const Marker& k) { return k.h == -18; }, true},
      {"stalk -19", {0, -1, 0}, &kIdentity, [](const Marker& k) { return k.h == -19; }, false},
  };
  for (const Case& c : cases) {
    int64_t p[3];
    ASSERT_TRUE(Find(c.dir, *c.m, c.want, p)) << c.what;
    EXPECT_EQ(Formula(p, *c.m).drawn, c.drawn) << c.what;
    ExpectMarker(p, *c.m, c.what);
  }
  // x -78 is drawn at screen x 82.
  int64_t p[3];
  const double left[3] = {-1, 0, 0};
  ASSERT_TRUE(Find(left, kIdentity, [](const Marker& k) { return k.x == 82; }, p));
  Near(60, p);
  ASSERT_EQ(Scan().size(), 1u);
  EXPECT_EQ(Scan()[0].x, 82);
}

// Positions anywhere in range, near and far, turned by several matrices; and the positions
// the scanner cannot show: beyond the 12 steps, past 31 bits, a high long set.
TEST_F(Scanner, PositionsAgainstTheFormulaAndTheRealPosition) {
  const int64_t points[][3] = {{5000, 0, 0},          {-3000, 1200, 9000},    {100, -50, 30},
                               {1 << 20, 1 << 18, -(1 << 21)}, {-9000000, 2500000, 4000000},
                               {12000000, -4000000, -20000000}, {30000000, 0, 1000},
                               {1 << 25, 0, 0},       {-(1 << 25), 0, 0},      {int64_t(1) << 30, 0, 0},
                               {int64_t(1) << 31, 0, 0}, {0, 0, -(int64_t(1) << 31)}, {int64_t(1) << 40, 5, 5},
                               {-(int64_t(1) << 36), 0, 0}};
  for (const Matrix* m : {&kIdentity, &kTurned, &kQuarter})
    for (const auto& p : points) ExpectMarker(p, *m, std::to_string(p[0]) + "," + std::to_string(p[2]));
  // Past 31 bits on any axis: never drawn, whatever the low long holds.
  const int64_t far[3] = {int64_t(0x1'0000'0100), 0, 0};
  Near(60, far);
  EXPECT_TRUE(Scan().empty());
}

// Which objects: the player's parent and its other children, drawn and not fixed to a
// surface; not the player, nor the children of another parent, nor a transient.
TEST_F(Scanner, WhichObjectsGetAMarker) {
  const int64_t p[3] = {4000, 0, 2000};
  Near(70, p);                                     // a sibling: drawn
  Near(71, p, 4, 0x47);                            // not drawn (status bit 3 clear)
  MemWriteByte(Near(72, p) + objectFlags, 0x20);   // fixed to its body's surface
  MemWriteByte(Near(73, p) + parentSlot, 99);      // another parent's child
  Near(74, p, 4, 0x6F);                            // transient
  Object(99, 0x1D, 4);                             // another body, no parent: not ours
  MemWriteByte(kObjectArea + kParent, 0x1D);       // the parent, drawn
  const int64_t offset[3] = {0, 0, -8000};
  SetPosition(player, offset);                     // the parent 8,000 ahead of the player
  const auto got = Scan();
  ASSERT_EQ(got.size(), 2u);
  // Slots from the highest down: the parent (100) first, ahead; then the sibling.
  EXPECT_EQ(got[0].x, 160);
  EXPECT_LT(got[0].y, 180);
  int64_t rel[3] = {4000, 0, 2000 + 8000};
  EXPECT_EQ(got[1].x, Formula(rel, kIdentity).x);
  EXPECT_EQ(got[1].y, Formula(rel, kIdentity).y);
}

// The colour by the model's hull word / 16 through scannerColourTable; the plain colour (4)
// without stats or from 300 on.
TEST_F(Scanner, ColoursByTheHullWord) {
  for (int k = 1; k < 16; k++) {
    const int64_t p[3] = {1000, 0, 1000};
    for (int s = 60; s < 115; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
    Near(60, p, 2 * k);
    const auto got = Scan();
    ASSERT_EQ(got.size(), 1u) << k;
    const uint32_t hull = Hull(k);
    const int want = k == 1 || hull >= 300 ? 4 : Word(scannerColourTable.addr + 2 * (hull / 16));
    EXPECT_EQ(got[0].colour, want) << "hull " << hull;
  }
  // The table: 19 colour values (palette index x 4), brighter for the strong.
  EXPECT_EQ(AbsW(scannerColourTable.addr), 13u * 4);
  EXPECT_EQ(AbsW(scannerColourTable.addr + 2 * 18), 15u * 4);
  for (uint32_t i = 0; i < 19; i++) EXPECT_EQ(AbsW(scannerColourTable.addr + 2 * i) % 4, 0u) << i;
}

// The matrix: the player's composed one (+70) when the player's position is in its parent's
// turned frame and the object's is not, unless the object is that parent; else its own.
TEST_F(Scanner, TheMatrixChoice) {
  SetMatrix(player + orientationMatrix, kIdentity);
  SetMatrix(player + viewMatrixCache, kQuarter);
  composedCurrent = true;
  const int64_t p[3] = {2000000, 0, 6000000};
  struct Case {
    bool playerInFrame, objectInFrame, parent;
    const Matrix* m;
  } cases[] = {{true, false, false, &kQuarter}, {true, true, false, &kIdentity}, {false, false, false, &kIdentity},
               {false, true, false, &kIdentity}, {true, false, true, &kIdentity}};
  for (const Case& c : cases) {
    for (int s = 60; s < 115; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
    Object(kParent, c.parent ? 0x1D : 0x15, 2);
    MemWriteByte(player + inParentFrame, c.playerInFrame ? 0xFF : 0);
    const int64_t zero[3] = {0, 0, 0}, back[3] = {-p[0], -p[1], -p[2]};
    SetPosition(player, c.parent ? back : zero);  // the parent, or the object, at p from the player
    if (!c.parent) MemWriteByte(Near(60, p) + inParentFrame, c.objectInFrame ? 0xFF : 0);
    const auto got = Scan();
    const std::string what = std::to_string(c.playerInFrame) + std::to_string(c.objectInFrame) + std::to_string(c.parent);
    ASSERT_EQ(got.size(), 1u) << what;
    // Through world positions the offset is turned by the parent's axes, within a unit.
    EXPECT_NEAR(got[0].x, Formula(p, *c.m).x, 1) << what;
    EXPECT_NEAR(got[0].y, Formula(p, *c.m).y, 1) << what;
  }
  // The two matrices put the object apart, so the choice shows.
  EXPECT_GT(std::abs(Formula(p, kQuarter).x - Formula(p, kIdentity).x), 4);
}

// The stalk goes on into the view (flag 0) while module 3 holds it, else stops at the panel.
TEST_F(Scanner, TheStalkIntoTheViewWhileModule3HoldsIt) {
  const int64_t p[3] = {100000, 2000000, 3000000};
  Near(60, p);
  for (uint32_t hook : {0xFFu, 0x7Fu, 0u}) {
    SetB(ModuleTable + 24 + 6, hook);
    const auto got = Scan();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].flag, hook & 0x80 ? 0 : -1) << hook;
  }
}

// A ship without the scanner (stateBits bit 2 clear): the panel key is made pending, and the
// scanner is still drawn in that frame.
TEST_F(Scanner, KeyF5PendingWithoutTheScanner) {
  const int64_t p[3] = {4000, 0, 2000};
  Near(60, p);
  for (uint32_t bits : {0u, 4u, 0xFFFFFFFBu}) {
    MemWriteLong(player + stateBits, int(bits));
    SetB(eq::pendingKey, 0);
    SetB(eq::keyQueueState, 0);
    const auto got = Scan();
    EXPECT_TRUE(Blitted(ScannerPicture.addr, 80, 168, false));
    EXPECT_EQ(got.size(), 1u);
    const bool pending = !(bits & 4);
    EXPECT_EQ(B(eq::pendingKey), pending ? 0xF5u : 0u) << bits;
    EXPECT_EQ(B(eq::keyQueueState), pending ? 0xFFu : 0u) << bits;
  }
}

}  // namespace
}  // namespace panel
