// Module 13's pictures through the real host: the background quad, the parts and the page's
// palette drawn by the game's own services and shown by the host's display conversion. For
// every flags value the pages pass, two codes of each part set, the picture areas side by side
// in one reference (composite_<flags>.bmp beside this file, checked by eye when made).
// KESTRANE_WRITE_REFERENCE=dir writes them there (BMP and PNG) instead of comparing; a
// mismatch leaves the picture drawn in the build tree.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composite_picture.h"
#include "host_picture.h"

namespace {

using picture::Rgb;

// The two codes of each set: the ports' and persons' seeds are spread over all bits.
const uint32_t kCodes[4] = {0x6B1F43D8, 0x2E97C05A, 0xA4D3168F, 0x13C5E2B7};

void CheckFlags(int flags) {
  std::vector<Rgb> frames[4];
  for (int k = 0; k < 4; k++) {
    std::string error;
    ASSERT_TRUE(composite::DrawThroughHost(ZT3_IMAGE, kCodes[k], flags, frames[k], error)) << error;
  }
  const composite::Area area = composite::PictureArea();  // from the image now loaded
  std::vector<Rgb> strip(size_t(4 * area.Width() * area.Height()));
  for (int k = 0; k < 4; k++) {
    const std::vector<Rgb>& got = frames[k];
    for (int y = 0; y < area.Height(); y++)
      for (int x = 0; x < area.Width(); x++)
        strip[size_t(y * 4 * area.Width() + k * area.Width() + x)] =
            got[size_t((area.y1 + y) * picture::kWidth + area.x1 + x)];
  }
  const int w = 4 * area.Width(), h = area.Height();
  const std::string name = "composite_" + std::to_string(flags);
  if (const char* dir = getenv("KESTRANE_WRITE_REFERENCE")) {
    ASSERT_TRUE(picture::WriteBmp8(std::string(dir) + "/" + name + ".bmp", strip, w, h));
    picture::WritePng(std::string(dir) + "/" + name + ".png", strip, w, h);
    GTEST_SKIP() << "reference written to " << dir;
  }
  std::vector<Rgb> want;
  int ww = 0, wh = 0;
  const std::string reference = std::string(REFERENCE_DIR) + "/" + name + ".bmp";
  ASSERT_TRUE(picture::ReadBmp(reference, want, ww, wh)) << reference;
  ASSERT_EQ(ww, w);
  ASSERT_EQ(wh, h);
  int bad = 0, first = -1;
  for (size_t i = 0; i < strip.size(); i++)
    if (!(strip[i] == want[i]) && bad++ == 0) first = int(i);
  const std::string drawn = std::string(DRAWN_DIR) + "/" + name + "_drawn.bmp";
  if (bad) picture::WriteBmp8(drawn, strip, w, h);
  EXPECT_EQ(bad, 0) << "first at x " << first % w << " y " << first / w << "; drawn picture in " << drawn;
}

TEST(CompositeImage, TheDialoguesRoomAndPerson) { CheckFlags(0); }
TEST(CompositeImage, TheDockedMenusClerkBehindTheCounter) { CheckFlags(28); }
TEST(CompositeImage, TheSubMenusClerkBehindTheCounter) { CheckFlags(12); }
TEST(CompositeImage, TheOfferBoard) { CheckFlags(38); }
TEST(CompositeImage, TheOtherOfferBoard) { CheckFlags(54); }
TEST(CompositeImage, ThePenaltyDeskBehindItsGrille) { CheckFlags(58); }

}  // namespace
