// Module 8's slot 4, DrawTitleOverlay: nothing before window 3; the logo once a cycle while
// the panel shows no palette of its own (its palette stored, the bitmap into both screens,
// nothing else that frame); the four captions by the clock, the last of which brings the
// pointer and the start zones on. The three services are stood in for and recorded; the logo
// frame is also run through the real ones.
#include "title_fixture.h"

namespace title_test {
namespace {

using namespace zt3_sym;

constexpr uint32_t kLogoFrom = 1428288;
constexpr uint32_t kCaptionStart[4] = {9659988, 9850868, 10041748, 10232628};

class TitleOverlay : public TitleTest {
 protected:
  // The caption drawn (1 to 4), 0 for none; fails when anything else was drawn.
  int Caption(uint32_t clock) {
    Overlay(clock);
    EXPECT_TRUE(CallsOf(kStorePalette).empty()) << clock;
    EXPECT_TRUE(CallsOf(kBlitBothBuffers).empty()) << clock;
    const auto texts = CallsOf(kTextShadowed);
    if (texts.empty()) return 0;
    EXPECT_EQ(texts.size(), 1u) << clock;
    for (int k = 0; k < 4; k++) {
      const uint32_t record = TitleCaptionRecords.addr + 10 * uint32_t(k);
      // The record's five words, sign-extended into d0 and d4 to d7.
      const uint32_t want[5] = {AbsW(record), AbsW(record + 2), AbsW(record + 4), AbsW(record + 6), AbsW(record + 8)};
      const uint32_t got[5] = {texts[0].d[0], texts[0].d[4], texts[0].d[5], texts[0].d[6], texts[0].d[7]};
      bool same = true;
      for (int i = 0; i < 5; i++) same &= got[i] == uint32_t(int32_t(int16_t(want[i])));
      if (same) return k + 1;
    }
    ADD_FAILURE() << clock << ": a text that is no caption, id " << texts[0].d[0];
    return -1;
  }
};

TEST_F(TitleOverlay, NothingBeforeWindow3) {
  for (const uint32_t clock : {0u, 1024u, 381760u, kLogoFrom - 1}) {
    SetB(panelPaletteFlag, 0);
    Overlay(clock);
    EXPECT_TRUE(serviceCalls.empty()) << clock;
    EXPECT_EQ(B(panelPaletteFlag), 0u) << clock;
  }
}

// From window 3 on, with the panel's flag clear: the logo's palette as the panel's, the logo
// at (64, 169) in both screens, and no caption, even at a caption's time (after a skip).
TEST_F(TitleOverlay, TheLogoFrameDrawsTheLogoAndNothingElse) {
  for (const uint32_t clock : {kLogoFrom, 5000000u, kCaptionStart[0], kCaptionStart[3] + 1000}) {
    SetB(panelPaletteFlag, 0);
    Overlay(clock);
    const auto palettes = CallsOf(kStorePalette), blits = CallsOf(kBlitBothBuffers);
    ASSERT_EQ(palettes.size(), 1u) << clock;
    for (uint32_t i = 0; i < 8; i++)
      EXPECT_EQ(palettes[0].d[i], AbsL(titleLogoPalette.addr + 4 * i)) << clock << ": d" << i;
    ASSERT_EQ(blits.size(), 1u) << clock;
    EXPECT_EQ(blits[0].a[0], titleLogoBitmap.addr) << clock;
    EXPECT_EQ(blits[0].d[0] & 0xFFFF, 64u) << clock;
    EXPECT_EQ(blits[0].d[1] & 0xFFFF, 169u) << clock;
    EXPECT_TRUE(CallsOf(kTextShadowed).empty()) << clock;
  }
  // The logo is 192 x 30: 12 groups of 16 pixels, 30 lines, four planes.
  EXPECT_EQ(AbsW(titleLogoBitmap.addr), 12u);
  EXPECT_EQ(AbsW(titleLogoBitmap.addr + 2), 30u);
  EXPECT_EQ(titleLogoPalette.addr - titleLogoBitmap.addr, 4u + 4 * 12 * 2 * 30);
}

// Through the real services: the palette stored and the flag set, so the next frame draws no
// logo; the host's blit (host call 5) made into the front screen and the back one.
TEST_F(TitleOverlay, TheLogoOnceACycleThroughTheRealServices) {
  struct Blit {
    uint32_t groups, lines, x, y, bitmap, screen;
  };
  static std::vector<Blit> blits;
  blits.clear();
  hcalls[5] = [] {
    const uint32_t sp = Regs[15];
    blits.push_back({AbsW(sp), AbsW(sp + 2), AbsW(sp + 4), AbsW(sp + 6), AbsL(sp + 8), AbsL(sp + 12)});
  };
  stoodIn.clear();
  SetB(panelPaletteFlag, 0);
  Overlay(kLogoFrom);
  EXPECT_EQ(B(panelPaletteFlag), 0xFFu);
  for (uint32_t i = 0; i < 16; i++) EXPECT_EQ(W(panelPalette + 2 * int(i)), AbsW(titleLogoPalette.addr + 2 * i)) << i;
  ASSERT_EQ(blits.size(), 2u);
  std::set<uint32_t> screens;
  for (const Blit& b : blits) {
    EXPECT_EQ(b.groups, 12u);
    EXPECT_EQ(b.lines, 30u);
    EXPECT_EQ(b.x, 64u);
    EXPECT_EQ(b.y, 169u);
    EXPECT_EQ(b.bitmap, titleLogoBitmap.addr);
    screens.insert(b.screen);
  }
  EXPECT_EQ(screens, (std::set<uint32_t>{kBackScreen, kFrontScreen}));
  stoodIn = {kBlitBothBuffers, kStorePalette, kTextShadowed};
  EXPECT_EQ(Caption(kLogoFrom), 0) << "with the flag set, no logo and no caption";
}

TEST_F(TitleOverlay, EachCaptionFromItsStart) {
  SetB(panelPaletteFlag, 0xFF);
  EXPECT_EQ(Caption(kCaptionStart[0] - 1), 0);
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(Caption(kCaptionStart[k]), k + 1) << "caption " << k + 1 << " at its start";
    if (k < 3) EXPECT_EQ(Caption(kCaptionStart[k + 1] - 1), k + 1) << "caption " << k + 1 << " to its end";
  }
  EXPECT_EQ(Caption(10733687), 4) << "the start choices to the end of the sequence";
  // The fourth starts where the kernel's skip puts the clock.
  EXPECT_EQ(AbsL(TitleCaptionStarts.addr + 12), 10232628u);
}

// Caption 4 clears bit 5 of modeFlags (the pointer and clicks on) every frame it shows;
// caption 3 leaves it as it is.
TEST_F(TitleOverlay, TheStartChoicesBringThePointerOn) {
  SetB(panelPaletteFlag, 0xFF);
  SetB(modeFlags, 0x21);
  EXPECT_EQ(Caption(10232627), 3);
  EXPECT_EQ(B(modeFlags), 0x21u);
  EXPECT_EQ(Caption(10232628), 4);
  EXPECT_EQ(B(modeFlags), 0x01u);
  SetB(modeFlags, 0x20);
  EXPECT_EQ(Caption(10500000), 4);
  EXPECT_EQ(B(modeFlags), 0x00u) << "again the next frame";
}

}  // namespace
}  // namespace title_test
