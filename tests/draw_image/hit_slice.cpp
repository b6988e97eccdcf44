// The Octagon's hit data sliced through its middle (z = 0), its doors shut, tested point by
// point by the real contact test and shown through the host's display conversion, against
// the reference picture hit_slice_station.bmp (checked by eye: the drum's octagon in grey,
// each of the eight hollows in its own dark colour with its docking part green at the back,
// and each door a bright bar across its mouth). KESTRANE_WRITE_REFERENCE=dir writes it
// there instead; a mismatch leaves the picture drawn in the build directory.
#include <gtest/gtest.h>

#include "hit_slice.h"
#include "host_picture.h"

namespace {

TEST(HitSlice, TheOctagonsSliceMatchesTheReference) {
  std::vector<picture::Rgb> got;
  std::string error;
  slice::Counts c;
  ASSERT_TRUE(picture::DrawThroughHost(ZT3_IMAGE, slice::kPalette, [&] {
    uint32_t header = 0;
    for (const zt3_sym::Sym& s : zt3_sym::all)
      if (std::string(s.name) == "StationModel") header = s.addr;
    slice::Plane p;
    p.span = 260;
    c = slice::Draw(slice::NumberOf(header), p, Harness_Call, picture::kBack);
  }, got, error)) << error;
  EXPECT_GT(c.apart, 0);
  EXPECT_GT(c.hollow, 0);
  EXPECT_GT(c.dock, 0);
  EXPECT_GT(c.solid, 0);
  EXPECT_GT(c.final, 0);
  // Only the 3-D view is the slice's.
  got.resize(size_t(320 * slice::kViewLines));
  if (const char* dir = getenv("KESTRANE_WRITE_REFERENCE")) {
    const std::string out = std::string(dir) + "/hit_slice_station.bmp";
    ASSERT_TRUE(picture::WriteBmp8(out, got, 320, slice::kViewLines));
    GTEST_SKIP() << "reference written to " << out;
  }
  std::vector<picture::Rgb> want;
  int w = 0, h = 0;
  const std::string reference = std::string(REFERENCE_DIR) + "/hit_slice_station.bmp";
  ASSERT_TRUE(picture::ReadBmp(reference, want, w, h)) << reference;
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, slice::kViewLines);
  int bad = 0, first = -1;
  for (size_t i = 0; i < got.size(); i++)
    if (!(got[i] == want[i]) && bad++ == 0) first = int(i);
  const std::string drawn = std::string(DRAWN_DIR) + "/hit_slice_station_drawn.bmp";
  if (bad) picture::WriteBmp8(drawn, got, 320, slice::kViewLines);
  EXPECT_EQ(bad, 0) << "first at x " << first % 320 << " y " << first / 320 << "; drawn picture in " << drawn;
}

}  // namespace
