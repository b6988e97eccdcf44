// Module 8's slot 7, StepTitleSequence: the window the clock falls in, the phase written into
// its record and the record handed to the renderer (RenderModelAtViewPosition stood in for and
// recorded), the title's tables current only for the render, the light and shade words, window
// 2's swinging light against a double-precision sine, and the reset past the last window.
#include <cmath>

#include "title_fixture.h"

namespace title_test {
namespace {

using namespace zt3_sym;

// The windows as the timeline defines them: start and end on the clock, the phase divisor
// (0: window 2's shift) and the phase's offset.
struct Window {
  uint32_t start, end;
  int divisor, offset;
};
constexpr Window kWindows[23] = {
    {0, 381760, 11953, 0},           {381760, 1428288, 0, 0},         {1428288, 1619168, 11976, 0},
    {1619168, 2000928, 11953, 0},    {2000928, 2382688, 5970, 0},     {2382688, 3337088, 14927, 0},
    {3337088, 3527968, 15906, 0},    {3527968, 3718848, 15906, 0},    {3718848, 3909728, 15906, 0},
    {3909728, 4100608, 15906, 0},    {4100608, 4673248, 17930, 0},    {4673248, 4959568, 13634, 112},
    {4959568, 5723088, 27329, 64},   {5723088, 6104848, 5970, 0},     {6104848, 6486608, 5970, 0},
    {6486608, 6868368, 5970, 0},     {6868368, 7250128, 5970, 0},     {7250128, 7727328, 14941, 0},
    {7727328, 7918208, 5976, 0},     {7918208, 8490848, 17930, 0},    {8490848, 8777168, 8965, 0},
    {8777168, 9874728, 17166, 0},    {9874728, 10733688, 13434, 1024},
};
constexpr uint32_t kSequenceEnd = 10733688, kRestart = 1024;

uint32_t Record(int k) { return SymAddr("TitleScene" + std::to_string(k)); }
int Phase(int k, uint32_t clock) {
  const Window& w = kWindows[k - 1];
  const uint32_t t = clock - w.start;
  return w.divisor ? w.offset + int(16 * uint64_t(t) / uint32_t(w.divisor)) : int(t >> 10);
}

class Timeline : public TitleTest {
 protected:
  // The clock stepped: the one record drawn, with its phase; the registers the step keeps.
  void ExpectWindow(uint32_t clock, int k, const std::string& what) {
    Step(clock);
    const auto renders = CallsOf(kRenderAtViewPosition);
    ASSERT_EQ(renders.size(), 1u) << what;
    EXPECT_EQ(renders[0].a[6], Record(k)) << what << ": window " << k << "'s record";
    EXPECT_EQ(AbsW(Record(k) + 114), uint32_t(Phase(k, clock))) << what << ": its phase";
    EXPECT_EQ(Regs[11], 0x33330000u) << what << ": a3 kept";
    EXPECT_EQ(Regs[12], 0x44440000u) << what << ": a4 kept";
    EXPECT_EQ(Regs[13], ServiceJumpTable.addr) << what << ": a5 kept";
    EXPECT_EQ(Regs[14], G) << what << ": a6 kept";
    EXPECT_EQ(Regs[15], 0xF0000u) << what << ": the stack as it was";
  }
};

TEST_F(Timeline, EachWindowFromItsStartToOneBeforeItsEnd) {
  for (int k = 1; k <= 23; k++) {
    const Window& w = kWindows[k - 1];
    ExpectWindow(w.start, k, "window " + std::to_string(k) + " at its start");
    ExpectWindow(w.end - 1, k, "window " + std::to_string(k) + " one before its end");
    if (k < 23) ExpectWindow(w.end, k + 1, "window " + std::to_string(k) + "'s end");
  }
  // The edges the timeline names: the highest phases, the offsets of windows 12, 13, 23.
  EXPECT_EQ(Phase(1, 381759), 511);
  EXPECT_EQ(Phase(2, 1428287), 1021);
  EXPECT_EQ(Phase(12, 4673248), 112);
  EXPECT_EQ(Phase(13, 4959568), 64);
  EXPECT_EQ(Phase(23, 10733687), 2047);
}

// Every window's phases stay within 0 to 2,047 (the build refuses a table that breaks it; here
// the image's own table is read back).
TEST_F(Timeline, TheImagesWindowTableIsTheTimelines) {
  for (uint32_t k = 0; k < 23; k++) {
    const uint32_t at = TitleTimeWindows.addr + 16 * k;
    EXPECT_EQ(AbsL(at), kWindows[k].start) << k + 1;
    EXPECT_EQ(AbsL(at + 4), kWindows[k].end) << k + 1;
    EXPECT_EQ(AbsW(at + 8), uint32_t(kWindows[k].divisor)) << k + 1;
    EXPECT_EQ(AbsW(at + 10), uint32_t(kWindows[k].offset)) << k + 1;
    EXPECT_EQ(AbsL(at + 12), Record(int(k) + 1)) << k + 1;
  }
  EXPECT_EQ(TitleTimeWindowsEnd.addr - TitleTimeWindows.addr, 23u * 16);
}

// A key moves the clock to the kernel's skip point, caption 4's start: window 23, phase 1,450.
TEST_F(Timeline, TheSkipLandsInWindow23AtPhase1450) {
  ExpectWindow(10232628, 23, "the skip point");
  EXPECT_EQ(AbsW(Record(23) + 114), 1450u);
}

// The title's model and text tables are current while the scene is drawn, the game's after.
TEST_F(Timeline, TheTitlesTablesAreCurrentOnlyForTheRender) {
  for (const uint32_t clock : {0u, 700000u, 5000000u, 10000000u}) {
    Step(clock);
    const auto renders = CallsOf(kRenderAtViewPosition);
    ASSERT_EQ(renders.size(), 1u);
    EXPECT_EQ(renders[0].modelTable, titleModelTable.addr) << clock;
    EXPECT_EQ(renders[0].textTable, titleTextTable.addr) << clock;
    EXPECT_EQ(L(modelTableBase), DefaultModelTable.addr) << clock << ": put back";
    EXPECT_EQ(L(textTableBase), DefaultTextTable.addr) << clock << ": put back";
  }
}

// Outside window 2 the scene is lit by titleLightDefault; in every window the shade words
// are titleShadeWords.
TEST_F(Timeline, TheLightAndTheShadeWords) {
  for (const uint32_t clock : {0u, 381760u, 1428288u, 6000000u, 10733687u}) {
    SetW(lightVectorLocal, 0x1111);
    for (int i = 0; i < 8; i++) SetW(lightRecord + 2 * i, 0x2222);
    Step(clock);
    const auto renders = CallsOf(kRenderAtViewPosition);
    ASSERT_EQ(renders.size(), 1u);
    if (clock < 381760 || clock >= 1428288)
      for (uint32_t i = 0; i < 3; i++)
        EXPECT_EQ(uint16_t(renders[0].light[i]), AbsW(titleLightDefault.addr + 2 * i)) << clock << " light " << i;
    for (uint32_t i = 0; i < 8; i++)
      EXPECT_EQ(renders[0].shade[i], AbsW(titleShadeWords.addr + 2 * i)) << clock << " shade " << i;
  }
}

// Window 2: the light comes from above (y -23,170), its angle -12,288 until clock 1,037,120,
// stepping by 384 every 2,048 units, 11,904 from 1,166,144 on; x and z are 23,170 / 65,536 of
// its sine and cosine.
TEST_F(Timeline, Window2sLightSwingsOnceAcrossTheBody) {
  struct Case {
    uint32_t clock;
    int angle;
  } cases[] = {{381760, -12288}, {1037119, -12288}, {1037120, -12288}, {1039167, -12288}, {1039168, -11904},
               {1102655, -384},  {1102656, 0},      {1104704, 384},    {1166143, 11520},  {1166144, 11904},
               {1428287, 11904}};
  for (const Case& c : cases) {
    Step(c.clock);
    const auto renders = CallsOf(kRenderAtViewPosition);
    ASSERT_EQ(renders.size(), 1u) << c.clock;
    EXPECT_EQ(renders[0].a[6], Record(2));
    const double a = c.angle * 2 * M_PI / 65536;
    EXPECT_NEAR(renders[0].light[0], 23170.0 / 65536 * 32767 * std::sin(a), 1.5) << c.clock << ": x";
    EXPECT_EQ(renders[0].light[1], -23170) << c.clock << ": y";
    EXPECT_NEAR(renders[0].light[2], 23170.0 / 65536 * 32767 * std::cos(a), 1.5) << c.clock << ": z";
    EXPECT_EQ(AbsW(Record(2) + 114), (c.clock - 381760) >> 10) << c.clock << ": the phase";
  }
}

// At the end of window 23 (or any clock past it) the clock goes back to 1,024: both screens
// cleared (and with them the panel's palette flag), the pointer held still again, and window 1
// drawn in the same frame at phase 1.
TEST_F(Timeline, PastTheLastWindowTheSequenceStartsAgain) {
  static std::vector<uint32_t> cleared;
  hcalls[1] = [] {
    if (AbsL(Regs[15]) == 64000) cleared.push_back(AbsL(Regs[15] + 4));
  };
  for (const uint32_t clock : {kSequenceEnd, 0xFFFFFFFFu}) {
    cleared.clear();
    SetB(panelPaletteFlag, 0xFF);
    SetB(modeFlags, 0x01);
    Step(clock);
    EXPECT_EQ(L(gameClock), kRestart) << clock;
    EXPECT_EQ(std::set<uint32_t>(cleared.begin(), cleared.end()), (std::set<uint32_t>{kBackScreen, kFrontScreen})) << clock;
    EXPECT_EQ(B(panelPaletteFlag), 0u) << clock;
    EXPECT_EQ(B(modeFlags), 0x21u) << clock << ": bit 5 set, the others kept";
    const auto renders = CallsOf(kRenderAtViewPosition);
    ASSERT_EQ(renders.size(), 1u) << clock;
    EXPECT_EQ(renders[0].a[6], Record(1)) << clock;
    EXPECT_EQ(AbsW(Record(1) + 114), 1u) << clock;
    EXPECT_EQ(Regs[15], 0xF0000u) << clock;
  }
  // One before the end is still window 23, and nothing is cleared.
  cleared.clear();
  ExpectWindow(kSequenceEnd - 1, 23, "one before the end");
  EXPECT_TRUE(cleared.empty());
}

}  // namespace
}  // namespace title_test
