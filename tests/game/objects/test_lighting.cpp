// The scene's light: which object lights the viewer, the unit vector from it in world axes
// against a double-precision reference, the same in the viewer's axes, the light records,
// the countdown and the phase word.
#include <cmath>

#include "objects_fixture.h"

namespace kt {
namespace {

using zt3_sym::SetUpSceneLighting;

class Lighting : public ObjectTable {
 protected:
  void SetUp() override {
    ObjectTable::SetUp();
    SetW(lightCountdown, 0);
  }
  // An object at a world position (its cache current for this frame as well).
  void Place(int slot, V64 world, int parent = 0, int flags = 0, int model = 0,
             const std::array<int, 9>& m = kIdentity) {
    const uint32_t r = Rec(slot);
    Live(slot, 0x4F);
    Put64(r + relativePosition, world);
    Put64(r + worldPositionCache, world);
    MemWriteByte(r + worldPositionStamp, 0);
    MemWriteByte(r + viewMatrixStamp, 0);
    MemWriteByte(r + parentSlot, parent);
    MemWriteByte(r + inParentFrame, 0);
    MemWriteByte(r + objectFlags, flags);
    MemWriteWord(r + modelNumber, model);
    PutMatrix(r, m);
  }
  // SetUpSceneLighting for the viewer at a3 with the main table; the phase word returned.
  uint16_t Light(uint32_t viewer) {
    Scribble({A3, A4});
    Regs[11] = viewer;
    Regs[12] = kObjectArea;
    CallKeeping(SetUpSceneLighting.addr, Mask({D0, D1, D2, D3, D4, D5, D6, D7, A0, A1, A2}));
    EXPECT_EQ(L(objectAreaBase), kObjectArea);
    return uint16_t(Regs[0]);
  }
  static std::array<int16_t, 3> Words(int off) {
    return {int16_t(W(off)), int16_t(W(off + 2)), int16_t(W(off + 4))};
  }
  // The record lightRecord must hold: record k of the table.
  static bool RecordIs(int k) {
    for (int i = 0; i < 16; i += 4)
      if (L(lightRecord + i) != AbsL(zt3_sym::LightRecordTable.addr + 16u * uint32_t(k) + uint32_t(i))) return false;
    return true;
  }
  // The unit vector from `from` to `to` in world axes, by the definition's words.
  static std::array<double, 3> Unit(V64 to, V64 from) {
    const double d[3] = {double(to.x - from.x), double(to.y - from.y), double(to.z - from.z)};
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    return {32513 * d[0] / len, 32513 * d[1] / len, 32513 * d[2] / len};
  }
};

// The Q15 product of column j of m with v, as the definition forms it.
int16_t ColumnQ15(const std::array<int16_t, 9>& m, int j, const std::array<int16_t, 3>& v) {
  const int64_t sum = int64_t(m[size_t(6 + j)]) * v[2] + int64_t(m[size_t(3 + j)]) * v[1] + int64_t(m[size_t(j)]) * v[0];
  return int16_t(uint32_t(uint64_t(2 * sum)) >> 16);
}

TEST_F(Lighting, TheNearestLightSourceUpTheChainLightsTheViewer) {
  struct Case {
    const char* what;
    int viewerParent, viewerFlags;
    int want;        // the slot whose position and record light the viewer
    int wantRecord;
  } cases[] = {
      {"no parent: slot 114", 0, 0, 114, 5},
      {"the viewer's own flag does not count", 0, 0x0B, 114, 5},
      {"a parent that is no light: its light-source parent", 20, 0, 30, 3},
      {"the parent that is one", 30, 0x0A, 30, 3},
      {"model 32 gives way to the slot below", 40, 0, 39, 6},
      {"no light in the chain: slot 114", 50, 0, 114, 5},
  };
  for (const Case& c : cases) {
    SetUp();
    Place(114, {-4000000, 0, 0}, 0, 0x05);
    Place(20, {0, 0, 0}, 30, 0);            // no light
    Place(30, {1000000, 0, 0}, 0, 0x0B);    // a light, record 3
    Place(40, {0, 50000, 0}, 0, 0x08, 32);  // a light of model 32: slot 39 lights instead
    Place(39, {0, 0, -900000}, 0, 0x0E);    // (bit 3 not needed: it lights for slot 40)
    Place(50, {0, 0, 0}, 51, 0);
    Place(51, {7, 7, 7}, 0, 0);
    // The viewer sits at its parent's position plus (100000, 200000, 300000).
    Place(2, {100000, 200000, 300000}, c.viewerParent, c.viewerFlags);
    Light(Rec(2));
    V64 viewer = {100000, 200000, 300000};
    if (c.viewerParent) viewer = Plus(viewer, Get64(Rec(c.viewerParent) + worldPositionCache));
    const auto want = Unit(viewer, Get64(Rec(c.want) + worldPositionCache));
    const auto got = Words(lightVectorWorld);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(got[size_t(i)], want[size_t(i)], 40) << c.what << " " << i;
    EXPECT_TRUE(RecordIs(c.wantRecord)) << c.what;
  }
}

TEST_F(Lighting, TheLightVectorAgainstADoublePrecisionReference) {
  for (int n = 0; n < 300; n++) {
    SetUp();
    const int64_t scale = int64_t(1) << (R32() % 31);
    const V64 light = {int64_t(int32_t(R32())) * scale / 4, int64_t(int32_t(R32())) * scale / 4, int64_t(int32_t(R32())) * scale / 4};
    const V64 eye = {int64_t(int32_t(R32())) * scale / 4, int64_t(int32_t(R32())) * scale / 4, int64_t(int32_t(R32())) * scale / 4};
    if (light == eye) continue;
    // A viewer turned by random angles: a rotation's columns in Q15 words.
    const double a = R32() * 1e-9, b = R32() * 1e-9;
    const double rot[9] = {std::cos(b), 0, std::sin(b), std::sin(a) * std::sin(b), std::cos(a), -std::sin(a) * std::cos(b),
                           -std::cos(a) * std::sin(b), std::sin(a), std::cos(a) * std::cos(b)};
    std::array<int, 9> m;
    for (int i = 0; i < 9; i++) m[size_t(i)] = int(std::lround(32513 * rot[i]));
    Place(114, light, 0, 0x08);
    Place(1, eye, 0, 0, 0, m);
    Light(Rec(1));
    const auto unit = Unit(eye, light);
    const auto world = Words(lightVectorWorld);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(world[size_t(i)], unit[size_t(i)], 40) << n << " " << i;
    // In the viewer's axes: each column's Q15 product with the world vector, exactly, and so
    // the reference turned into the viewer's axes within the words' rounding.
    const auto local = Words(lightVectorLocal);
    const std::array<int16_t, 9> mw = GetMatrix(Rec(1));
    for (int j = 0; j < 3; j++) {
      EXPECT_EQ(local[size_t(j)], ColumnQ15(mw, j, world)) << n << " " << j;
      const double ref = (rot[j] * unit[0] + rot[3 + j] * unit[1] + rot[6 + j] * unit[2]) * 32513 / 32768;
      EXPECT_NEAR(local[size_t(j)], ref, 60) << n << " " << j;
    }
  }
}

TEST_F(Lighting, AViewerInItsParentsAxesGetsTheLightInItsComposedAxesToo) {
  const std::array<int, 9> parentM = {0, 32767, 0, -32767, 0, 0, 0, 0, 32767};
  const std::array<int, 9> own = {23170, 0, -23170, 0, 32767, 0, 23170, 0, 23170};
  Place(114, {0, 0, 5000000}, 0, 0x08);
  Place(10, {0, 0, 0}, 0, 0, 0, parentM);
  Place(11, {0, 0, 100}, 10, 0, 0, own);
  MemWriteByte(Rec(11) + inParentFrame, 1);
  for (int i = 0; i < 3; i++) SetW(lightVectorView + 2 * i, 0x1111);
  Light(Rec(11));
  const auto world = Words(lightVectorWorld);
  const std::array<int16_t, 9> composed = GetMatrix(Rec(11) + viewMatrixCache);
  EXPECT_EQ(MemReadByte(Rec(11) + viewMatrixStamp), 5) << "composed this frame";
  const auto view = Words(lightVectorView), local = Words(lightVectorLocal);
  const std::array<int16_t, 9> ownW = GetMatrix(Rec(11));
  for (int j = 0; j < 3; j++) {
    EXPECT_EQ(view[size_t(j)], ColumnQ15(composed, j, world)) << j;
    EXPECT_EQ(local[size_t(j)], ColumnQ15(ownW, j, world)) << j;
  }
  // A viewer in its own axes leaves lightVectorView as it was.
  MemWriteByte(Rec(11) + inParentFrame, 0);
  for (int i = 0; i < 3; i++) SetW(lightVectorView + 2 * i, 0x2222);
  Light(Rec(11));
  for (int i = 0; i < 3; i++) EXPECT_EQ(W(lightVectorView + 2 * i), 0x2222u);
}

TEST_F(Lighting, ACameraRecordOfNinetySixBytesIsEnough) {
  // The orbit view's viewer lies in the global block; nothing past its +96 may count.
  const uint32_t camera = G + 1082;
  const std::array<int, 9> m = {32513, 0, 0, 0, 0, -32513, 0, 32513, 0};
  Place(114, {-700000, 300000, 20}, 0, 0x0C);
  std::array<int16_t, 3> first{}, firstLocal{};
  for (int fill : {0x00, 0xFF, 0x5A}) {
    for (uint32_t i = 0; i < 286; i++) MemWriteByte(camera + i, i < 96 ? 0 : fill);
    Put64(camera + relativePosition, {1234567, -89, 4});
    PutMatrix(camera, m);
    Light(camera);
    if (fill == 0) {
      first = Words(lightVectorWorld), firstLocal = Words(lightVectorLocal);
      EXPECT_TRUE(RecordIs(4));
      continue;
    }
    EXPECT_EQ(Words(lightVectorWorld), first) << fill;
    EXPECT_EQ(Words(lightVectorLocal), firstLocal) << fill;
  }
}

TEST_F(Lighting, EightLightRecordsOneForEachIndexTheFlagsCanName) {
  // The table holds eight records of 16 bytes and ends where the next table begins.
  EXPECT_EQ(zt3_sym::DriveSpaceTable.addr, zt3_sym::LightRecordTable.addr + 8 * 16);
  for (int k = 0; k < 8; k++) {
    SetUp();
    Place(114, {0, 0, 0}, 0, 0x08 | k);
    Place(1, {5, 0, 0});
    Light(Rec(1));
    EXPECT_TRUE(RecordIs(k)) << k;
    // Shade words are increments: bit 15 clear, each no larger than the one before.
    for (int i = 0; i < 8; i++) {
      const uint32_t w = W(lightRecord + 2 * i);
      EXPECT_EQ(w & 0xF000, 0u) << k << " " << i;
      if (i) {
        const uint32_t p = W(lightRecord + 2 * i - 2);
        for (int sh : {0, 4, 8}) EXPECT_LE((w >> sh) & 15, (p >> sh) & 15) << k << " " << i;
      }
    }
  }
}

TEST_F(Lighting, TheCountdownKeepsTheLightAndTheLoopsOfAChainEnd) {
  Place(114, {0, 0, 0}, 0, 0x09);
  Place(1, {0, 1000, 0});
  SetW(lightCountdown, 5);
  for (int i = 0; i < 3; i++) SetW(lightVectorWorld + 2 * i, uint32_t(i == 2 ? 32513 : 0));
  for (int i = 0; i < 16; i += 2) SetW(lightRecord + i, 0x0123);
  PutMatrix(Rec(1), {0, 0, 32767, 0, 32767, 0, -32767, 0, 0});
  Light(Rec(1));
  EXPECT_EQ(W(lightCountdown), 4u);
  EXPECT_EQ(Words(lightVectorWorld), (std::array<int16_t, 3>{0, 0, 32513})) << "kept";
  EXPECT_EQ(W(lightRecord), 0x0123u) << "kept";
  EXPECT_EQ(Words(lightVectorLocal), (std::array<int16_t, 3>{Q15(-32767, 32513), 0, 0}))
      << "recomputed from the kept vector";
  // At 0 the light is chosen again and the countdown stays 0.
  SetW(lightCountdown, 0);
  Light(Rec(1));
  EXPECT_EQ(W(lightCountdown), 0u);
  EXPECT_TRUE(RecordIs(1));
  // A parent chain that loops and holds no light ends after 115 parents at slot 114.
  Place(60, {0, 0, 0}, 61);
  Place(61, {0, 0, 0}, 60);
  Place(1, {0, 1000, 0}, 60);
  MemWriteByte(Rec(114) + objectFlags, 0x02);
  Light(Rec(1));
  EXPECT_TRUE(RecordIs(2));
}

TEST_F(Lighting, ThePhaseWordIsTheDayFractionOverOneThousandAndTwentyFour) {
  const std::pair<uint32_t, uint16_t> cases[] = {
      {0x00ABCDEF, 0x2AF3}, {0xFFFFFFFF, 0xFFFF}, {0x000003FF, 0}, {0x80000000, 0}, {0x00400400, 0x1001}};
  Place(114, {0, 0, 0}, 0, 0x08);
  Place(1, {1, 2, 3});
  for (auto [clock, phase] : cases) {
    SetL(gameClock, clock);
    SetL(gameClockDay, 0x12345);
    EXPECT_EQ(Light(Rec(1)), phase) << std::hex << clock;
    EXPECT_EQ(GetZFlag(), phase == 0 ? 1 : 0);
    EXPECT_EQ(N, phase >> 15);
  }
}

}  // namespace
}  // namespace kt
