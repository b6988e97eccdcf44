// Orientations of children and texts and the auxiliary matrix: the permutation table, the
// child's matrix and parity from the parent's, the auxiliary matrix built by permutation and
// turns, reset and turned towards the light, each worked here from the definitions.
#include <set>

#include "model_fixture.h"
#include "tools/modelc/opcodes.h"

namespace kt {
namespace {

using namespace zt3_sym;

constexpr uint32_t kChild = 0xC8000;  // a child frame's a6, well away from the draw's stack

uint32_t kGvbLight() { return 0x148 + uint32_t(kLightRecord); }  // the light's shade words

int16_t Q(int32_t sum2) { return int16_t(uint32_t(int64_t(sum2) * 2) >> 16); }  // high word of twice

// The sine word of an angle, by the table's rule.
int16_t Sin(uint16_t a) {
  const int16_t s = int16_t(AbsW(SineTable.addr + 2 * ((a & 0x7FFF) >> 4)));
  return a & 0x8000 ? int16_t(-s) : s;
}
int16_t Cos(uint16_t a) { return Sin(uint16_t(a + 0x4000)); }

const int16_t kParent[9] = {30000, -8000, 9000, 7000, 29000, -10000, -10000, 7000, 28000};

class Orient : public ModelDraw {
 protected:
  void SetUp() override {
    ModelDraw::SetUp();
    standin::Model m;
    m.entries.assign(2, Vertex{0, 0, 0, 0});
    m.scale = 6;
    Begin(m);
    for (int i = 0; i < 9; i++) SetFW(mMatrix + 2 * i, kParent[i]);
  }
  static int16_t CW(int off) { return int16_t(AbsW(kChild + uint32_t(off))); }
  // SelectAxisPermutation for a child frame at kChild of the frame at kFrame.
  void Select(int param) {
    MemWriteLong(kChild - 16, 1000), MemWriteLong(kChild - 12, -2000), MemWriteLong(kChild - 8, 50000);
    MemWriteWord(kChild - 208, 6);
    for (int off = -50; off < -36; off += 2) MemWriteWord(kChild + uint32_t(off), 0x5A5A);
    MemWriteWord(kChild - 198, 0x5A5A);
    Regs[7] = uint32_t(param);
    Regs[11] = kFrame;
    Regs[14] = kChild;
    Regs[15] = 0xC0000;
    Harness_Call(SelectAxisPermutation.addr);
  }
  std::array<int16_t, 9> Aux() const {
    std::array<int16_t, 9> a{};
    for (int i = 0; i < 9; i++) a[size_t(i)] = FW(mAuxMatrix + 2 * i);
    return a;
  }
  void SetAux(const std::array<int16_t, 9>& a) {
    for (int i = 0; i < 9; i++) SetFW(mAuxMatrix + 2 * i, a[size_t(i)]);
  }
  // Rows A and B (0 to 2) of m turned by (c, s) by the definition.
  static std::array<int16_t, 9> Turn(std::array<int16_t, 9> m, int A, int B, int16_t c, int16_t s) {
    for (int k = 0; k < 3; k++) {
      const int16_t a = m[size_t(3 * A + k)], b = m[size_t(3 * B + k)];
      m[size_t(3 * A + k)] = Q(c * a + s * b);
      m[size_t(3 * B + k)] = Q(c * b - s * a);
    }
    return m;
  }
  // The rows of the pair of opcode bits 5 and 6, by the table.
  static std::pair<int, int> Pair(int p) {
    const int a = int16_t(AbsW(AuxRowPairTable.addr + uint32_t(p))), b = int16_t(AbsW(AuxRowPairTable.addr + uint32_t(p) + 2));
    return {a / 6, b / 6};
  }
};

TEST_F(Orient, EveryEntryIsAPermutationWithItsParity) {
  for (int e = 0; e < 8; e++) {
    const uint32_t at = AxisPermutationTable.addr + 8 * uint32_t(e);
    std::vector<int> to;
    for (int k = 1; k <= 3; k++) to.push_back(int16_t(AbsW(at + 2 * uint32_t(k))));
    EXPECT_EQ(std::set<int>(to.begin(), to.end()), (std::set<int>{0, 6, 12})) << "entry " << e;
    int inversions = 0;
    for (int i = 0; i < 3; i++)
      for (int j = i + 1; j < 3; j++) inversions += to[size_t(i)] > to[size_t(j)];
    EXPECT_EQ(int16_t(AbsW(at)) < 0, inversions % 2 == 1) << "entry " << e << ": the sign marks an odd order";
  }
  // The pair tables: each pair two different rows, and the light's components the pair's.
  for (int p : {0, 2, 4}) {
    const auto [a, b] = Pair(p);
    EXPECT_NE(a, b);
    const int o1 = int16_t(AbsW(LightComponentOrder.addr + uint32_t(p)));
    const int o2 = int16_t(AbsW(LightComponentOrder.addr + uint32_t(o1)));
    EXPECT_EQ(o1 / 2, a) << "the component of row A";
    EXPECT_EQ(o2 / 2, b) << "the component of row B";
  }
}

TEST_F(Orient, AChildsMatrixAndParityFromTheParent) {
  SetFW(-156, 0);
  for (int e = 0; e < 8; e++) {
    if (e == 6) continue;
    for (int rev = 0; rev < 8; rev++) {
      const int param = e << 8 | rev << 11;  // bits 13, 12, 11: rows 0, 1, 2
      Select(param);
      const uint32_t at = AxisPermutationTable.addr + 8 * uint32_t(e);
      int parity = int16_t(AbsW(at)) < 0;
      for (int k = 0; k < 3; k++) {
        const bool neg = param >> (13 - k) & 1;
        parity ^= neg;
        const int to = int16_t(AbsW(at + 2 + 2 * uint32_t(k)));
        for (int c = 0; c < 3; c++)
          EXPECT_EQ(CW(-36 + to + 2 * c), int16_t(neg ? -kParent[3 * k + c] : kParent[3 * k + c])) << e << " " << rev;
      }
      EXPECT_EQ(CW(-156) < 0, parity == 1) << e << " " << rev;
    }
  }
  // From a parity of 0 and entry 0: one row reversed gives $FFFF, two 0, three $FFFF.
  Select(1 << 13);
  EXPECT_EQ(uint16_t(CW(-156)), 0xFFFF);
  Select(3 << 12);
  EXPECT_EQ(CW(-156), 0);
  Select(7 << 11);
  EXPECT_EQ(uint16_t(CW(-156)), 0xFFFF);
  // The light, the shades, and the eye and light in the child's axes.
  SetFW(mLightView, 1000), SetFW(mLightView + 2, -20000), SetFW(mLightView + 4, 25000);
  Select(1 << 8);
  EXPECT_EQ(CW(-198), 1000);
  for (int i = 0; i < 8; i++) EXPECT_EQ(CW(-104 + 2 * i), int16_t(AbsW(kGvbLight() + 2 * uint32_t(i))));
  for (int r = 0; r < 3; r++) {
    const int32_t dot = CW(-36 + 6 * r) * 1000 + CW(-34 + 6 * r) * -20000 + CW(-32 + 6 * r) * 25000;
    EXPECT_EQ(CW(-42 + 2 * r), Q(dot)) << "lightInModel row " << r;
  }
  EXPECT_NE(CW(-50), 0x5A5A) << "the eye computed";
  // Bit 14: no light and no eye.
  Select(1 << 8 | 1 << 14);
  EXPECT_EQ(CW(-198), 0x5A5A);
  EXPECT_EQ(CW(-50), 0x5A5A);
  EXPECT_EQ(CW(-42), 0x5A5A);
}

TEST_F(Orient, EntrySixTakesTheParentsAuxiliaryMatrix) {
  const std::array<int16_t, 9> aux = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  SetAux(aux);
  SetFW(-158, int16_t(0xFFFF));
  SetFW(-156, 0);
  SetFW(mLightView, 111), SetFW(mLightView + 2, 222), SetFW(mLightView + 4, 333);
  Select(6 << 8 | 1 << 14 | 7 << 11);  // reversals ignored
  for (int i = 0; i < 9; i++) EXPECT_EQ(CW(-36 + 2 * i), aux[size_t(i)]);
  EXPECT_EQ(uint16_t(CW(-156)), 0xFFFF) << "the aux parity";
  EXPECT_EQ(CW(-198), 111) << "the light copied even with bit 14";
  EXPECT_EQ(CW(-194), 333);
  for (int i = 0; i < 8; i++) EXPECT_EQ(CW(-104 + 2 * i), int16_t(AbsW(kGvbLight() + 2 * uint32_t(i))));
  EXPECT_EQ(CW(-50), 0x5A5A) << "no eye with bit 14";
}

TEST_F(Orient, PermuteAndTurnTheAuxiliaryMatrix) {
  const int op = modeldef::Number(modeldef::Opcode::PermuteAuxMatrix);
  SetFW(-156, 0);
  // Entry 4, row 1 reversed, no turn.
  EXPECT_EQ(Run(PermuteAuxMatrixOp, 4 << 7 | 1 << 11 | op, {0}), 4u);
  const uint32_t at = AxisPermutationTable.addr + 8 * 4;
  std::array<int16_t, 9> want{};
  for (int k = 0; k < 3; k++) {
    const int to = int16_t(AbsW(at + 2 + 2 * uint32_t(k))) / 2;
    for (int c = 0; c < 3; c++) want[size_t(to + c)] = int16_t(k == 1 ? -kParent[3 * k + c] : kParent[3 * k + c]);
  }
  EXPECT_EQ(Aux(), want);
  EXPECT_EQ(uint16_t(FW(-158)), 0xFFFF) << "an even entry, one reversal";
  // The immediate angles: $0040 is half a turn, $0100 is 2 units.
  for (auto [operand, angle] : {std::pair<uint16_t, uint16_t>{0x0040, 0x8000}, {0x0100, 0x0002}, {0x1234, 0x6824}}) {
    for (int p : {0, 2, 4}) {
      EXPECT_EQ(Run(PermuteAuxMatrixOp, p << 4 | op, {operand}), 4u);
      std::array<int16_t, 9> m{};
      for (int i = 0; i < 9; i++) m[size_t(i)] = kParent[i];
      const auto [a, b] = Pair(p);
      EXPECT_EQ(Aux(), Turn(m, a, b, Cos(angle), Sin(angle))) << std::hex << operand << " pair " << p;
    }
  }
  // Bit 15: no permutation, and an operand of 0 is a turn by 0 (which rounds the rows down).
  SetAux(want);
  EXPECT_EQ(Run(PermuteAuxMatrixOp, 0x8000 | op, {0}), 4u);
  EXPECT_EQ(Aux(), Turn(want, Pair(0).first, Pair(0).second, Cos(0), Sin(0)));
  EXPECT_NE(Aux(), want);
  // The angle from a variable or an object word.
  SetAux(want);
  SetFW(mVariables + 2 * 5, 0x2000);
  EXPECT_EQ(Run(PermuteAuxMatrixOp, 0x8000 | 2 << 4 | op, {0x00C5}), 4u);
  EXPECT_EQ(Aux(), Turn(want, Pair(2).first, Pair(2).second, Cos(0x2000), Sin(0x2000)));
  SetAux(want);
  MemWriteWord(kRecord + 114 + 2 * 3, 0xE000);
  EXPECT_EQ(Run(PermuteAuxMatrixOp, 0x8000 | 4 << 4 | op, {0x0083}), 4u);
  EXPECT_EQ(Aux(), Turn(want, Pair(4).first, Pair(4).second, Cos(0xE000), Sin(0xE000)));
}

TEST_F(Orient, ResetAndTurnTowardsTheLight) {
  const int op = modeldef::Number(modeldef::Opcode::AlignAuxMatrix);
  SetFW(-158, 0x1234);
  EXPECT_EQ(Run(AlignAuxMatrixOp, 0x8000 | op), 2u);
  const std::array<int16_t, 9> reset = {0x7FFF, 0, 0, 0, 0x7FFF, 0, 0, 0, 0x7FFF};
  EXPECT_EQ(Aux(), reset);
  EXPECT_EQ(FW(-158), 0x1234) << "the parity as it was";
  // Towards the light: c, s = 16384 u / q, 16384 v / q, q = len x $8101 >> 16, the
  // quotients held within a word; a light along the third row (u = v = 0) is a turn by 0.
  struct Case {
    int16_t light[3];
  } cases[] = {{{12000, -20000, 15000}}, {{0, 0, 32000}}, {{0, 0, -32000}}, {{-30000, 5000, 100}}, {{100, 0, 0}}, {{0, -70, 30}}};
  for (const Case& c : cases) {
    for (int p : {0, 2, 4}) {
      SetAux(reset);
      for (int i = 0; i < 3; i++) SetFW(mLightInModel + 2 * i, c.light[i]);
      EXPECT_EQ(Run(AlignAuxMatrixOp, p << 4 | op), 2u);
      const int o1 = int16_t(AbsW(LightComponentOrder.addr + uint32_t(p)));
      const int o2 = int16_t(AbsW(LightComponentOrder.addr + uint32_t(o1)));
      const int16_t u = c.light[o1 / 2], v = c.light[o2 / 2];
      const int len = SquareRootRef(uint32_t(u * u + v * v)).root;
      const int q = int((uint32_t(len) * 0x8101u) >> 16);
      auto held = [&](int x) {
        const int r = x * 16384 / q;
        return int16_t(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
      };
      const int16_t cc = q ? held(u) : Cos(uint16_t(u)), ss = q ? held(v) : Sin(uint16_t(v));
      const auto [a, b] = Pair(p);
      EXPECT_EQ(Aux(), Turn(reset, a, b, cc, ss)) << c.light[0] << " " << c.light[1] << " " << c.light[2] << " pair " << p;
    }
  }
}

}  // namespace
}  // namespace kt
