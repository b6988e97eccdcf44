// Frames of the title made by module 8's slots through the real renderer, draw tree, fillers,
// host drawing and display conversion (tests/game/title_frame.h), compared pixel for pixel
// with the reference pictures kept beside this file (checked by eye when they were made): the
// start and the middle of each of the 23 windows, the frame the logo comes on in, and each
// caption. KESTRANE_WRITE_REFERENCE=dir writes the pictures (BMP and PNG) there instead of
// comparing; a mismatch leaves the picture drawn in the build tree.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host_picture.h"
#include "title_frame.h"

namespace {

using picture::Rgb;

// The frame at `clock`; with `logoBefore`, the logo drawn by an earlier frame of the cycle.
void Check(const std::string& name, uint32_t clock, bool logoBefore = true) {
  uint16_t palette[16] = {};
  std::vector<Rgb> got;
  std::string error;
  ASSERT_TRUE(picture::DrawThroughHost(ZT3_IMAGE, palette, [&] {
    title::Start(Harness_Call);
    title::Frame(Harness_Call, clock, logoBefore);
    // The palettes as the flip and the vertical blank would make them current.
    for (uint32_t i = 0; i < 16; i++) {
      MemWriteWord(picture::kMainPal + 2 * i, MemReadWord(title::kGvb + title::gPendingPalettes + 2 * i));
      MemWriteWord(picture::kCtrlPal + 2 * i, MemReadWord(title::kGvb + title::gPanelPalette + 2 * i));
    }
  }, got, error)) << error;
  picture::CheckReference(got, name, REFERENCE_DIR, DRAWN_DIR, true);
}

std::string Name(const char* what, int k) {
  char s[32];
  snprintf(s, sizeof s, "title_w%02d_%s", k, what);
  return s;
}

class TitleWindow : public ::testing::TestWithParam<int> {};

TEST_P(TitleWindow, ItsStartAndItsMiddle) {
  const int k = GetParam();
  // Window 3's start is the frame the logo comes on in: the logo drawn, no caption.
  Check(Name("start", k), title::ClockIn(k, 0), k != 3);
  Check(Name("middle", k), title::ClockIn(k, 0.5));
}
INSTANTIATE_TEST_SUITE_P(Windows, TitleWindow, ::testing::Range(1, 24));

// Each caption in its middle, over its scene (captions 1 and 2 in window 22, 3 and 4 in 23).
TEST(TitleImage, EachCaption) {
  const uint32_t from[5] = {9659988, 9850868, 10041748, 10232628, 10733688};
  for (int k = 0; k < 4; k++) Check("title_caption" + std::to_string(k + 1), (from[k] + from[k + 1]) / 2);
}

}  // namespace
