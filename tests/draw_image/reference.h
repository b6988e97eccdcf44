// A picture drawn through the host held against the reference picture of its name beside the
// tests, pixel for pixel; KESTRANE_WRITE_REFERENCE=dir writes it there instead (the test is
// then skipped), and a mismatch leaves the picture drawn in the build tree for a look.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host_picture.h"

inline void MatchReference(const std::vector<picture::Rgb>& got, const std::string& name, const std::string& referenceDir,
                           const std::string& drawnDir) {
  if (const char* dir = getenv("KESTRANE_WRITE_REFERENCE")) {
    const std::string out = std::string(dir) + "/" + name + ".bmp";
    ASSERT_TRUE(picture::WriteBmp8(out, got, 320, 200));
    GTEST_SKIP() << "reference written to " << out;
  }
  const std::string reference = referenceDir + "/" + name + ".bmp";
  const std::string drawn = drawnDir + "/" + name + "_drawn.bmp";
  std::vector<picture::Rgb> want;
  int w = 0, h = 0;
  ASSERT_TRUE(picture::ReadBmp(reference, want, w, h)) << reference;
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 200);
  int bad = 0, first = -1;
  for (size_t i = 0; i < got.size(); i++)
    if (!(got[i] == want[i]) && bad++ == 0) first = int(i);
  if (bad) picture::WriteBmp8(drawn, got, 320, 200);
  EXPECT_EQ(bad, 0) << "first at x " << first % 320 << " y " << first / 320 << "; drawn picture in " << drawn;
}
