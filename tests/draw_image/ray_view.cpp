// The ray-cast views (one TraceRayFromObject a pixel through the translated code, shown
// through the host's display conversion) of the Octagon and of the rubble field, whose 48
// rocks stand in the 48 orientations a sub-model's axis code can give, against the reference
// pictures ray_view_station.bmp and ray_view_rubble.bmp (checked by eye: the Octagon's drum in
// gold with its doors (red and green) and its mast (grey) lit from the upper left; the
// rubble's rocks each turned its own way, none of them missing a face). KESTRANE_WRITE_REFERENCE
// =dir writes them there instead; a mismatch leaves the picture drawn in the build directory.
#include <gtest/gtest.h>

#include "host_picture.h"
#include "ray_view.h"

namespace {

void Check(const char* model, const char* file, rayview::Scene s, int wantHits) {
  std::vector<picture::Rgb> got;
  std::string error;
  rayview::Counts c;
  ASSERT_TRUE(picture::DrawThroughHost(ZT3_IMAGE, rayview::kPalette, [&] {
    uint32_t header = 0;
    for (const zt3_sym::Sym& sym : zt3_sym::all)
      if (std::string(sym.name) == std::string(model) + "Model") header = sym.addr;
    c = rayview::Draw(rayview::NumberOf(header), s, Harness_Call, picture::kBack);
  }, got, error)) << error;
  EXPECT_GT(c.hits, wantHits) << model;
  got.resize(size_t(320 * rayview::kViewLines));
  if (const char* dir = getenv("KESTRANE_WRITE_REFERENCE")) {
    const std::string out = std::string(dir) + "/" + file;
    ASSERT_TRUE(picture::WriteBmp8(out, got, 320, rayview::kViewLines));
    GTEST_SKIP() << "reference written to " << out;
  }
  std::vector<picture::Rgb> want;
  int w = 0, h = 0;
  const std::string reference = std::string(REFERENCE_DIR) + "/" + file;
  ASSERT_TRUE(picture::ReadBmp(reference, want, w, h)) << reference;
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, rayview::kViewLines);
  int bad = 0, first = -1;
  for (size_t i = 0; i < got.size(); i++)
    if (!(got[i] == want[i]) && bad++ == 0) first = int(i);
  const std::string drawn = std::string(DRAWN_DIR) + "/drawn_" + file;
  if (bad) picture::WriteBmp8(drawn, got, 320, rayview::kViewLines);
  EXPECT_EQ(bad, 0) << "first at x " << first % 320 << " y " << first / 320 << "; drawn picture in " << drawn;
}

TEST(RayView, TheOctagonMatchesTheReference) {
  rayview::Scene s;
  Check("Station", "ray_view_station.bmp", s, 8000);
}

TEST(RayView, TheRubbleFieldMatchesTheReference) {
  rayview::Scene s;
  s.yaw = 20, s.pitch = 25, s.distance = 150;
  Check("Rubble", "ray_view_rubble.bmp", s, 5000);
}

}  // namespace
