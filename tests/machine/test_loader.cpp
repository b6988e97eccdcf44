// The data-image loader: the relocation walk, its messages and the refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"

namespace {

// Builds small program files byte by byte and feeds them to load_binfile. An Image begins as a
// 28-byte header and zeroed text; a test adds the longs to relocate, then after the text a long
// giving the first fix-up and the step bytes. Load resets the harness, loads the file and returns
// what was printed, and the test then looks at m68kram. The header is loaded too, at address 0, so
// file offsets equal memory addresses.
struct Image {
  std::vector<uint8_t> b;
  explicit Image(uint32_t textLen) : b(28 + textLen, 0) {
    b[0] = 0x60;
    b[1] = 0x1a;
    put32(2, textLen);
  }
  // Writes the long high byte first and grows the file if needed, so a write at the end of the
  // text appends.
  void put32(size_t at, uint32_t v) {
    if (b.size() < at + 4) b.resize(at + 4, 0);
    b[at] = uint8_t(v >> 24);
    b[at + 1] = uint8_t(v >> 16);
    b[at + 2] = uint8_t(v >> 8);
    b[at + 3] = uint8_t(v);
  }
  void add(std::initializer_list<uint8_t> bytes) { b.insert(b.end(), bytes); }
  std::string write() const {
    char path[] = "/tmp/kestrane-imageXXXXXX";
    int fd = mkstemp(path);
    FILE* f = fdopen(fd, "wb");
    fwrite(b.data(), 1, b.size(), f);
    fclose(f);
    return path;
  }
};

std::string Load(const Image& img) {
  Harness_Reset();
  std::string p = img.write();
  testing::internal::CaptureStderr();
  load_binfile(p.c_str());
  std::string err = testing::internal::GetCapturedStderr();
  remove(p.c_str());
  return err;
}

TEST(Loader, NoFixups) {
  Image img(0x20);
  img.put32(28 + 0x20, 0);
  std::string p = img.write();
  std::string err = Load(img);
  // The code ends at 28 + 0x20 = 0x3c, and the zero long after it, meaning no fix-ups, brings the
  // file to 0x40.
  EXPECT_NE(err.find("0x40 bytes (code end 0x3c), 0 fixups; loaded at 0x0."), std::string::npos) << err;
  EXPECT_EQ(m68kram[0], 0x60);
}

TEST(Loader, StepsOfTheRelocationList) {
  // First fix-up at 0x22; steps 1, 1, 10 put the next 518 bytes further on; 0xFF and 0x80
  // add their own value; an odd step is taken like an even one.
  Image img(0x800);
  uint32_t end = 28 + 0x800;
  // A step of 1 moves on 254 bytes without a fix-up, so 1, 1, 10 adds 254 + 254 + 10 = 518.
  uint32_t p1 = 0x22, p2 = p1 + 518, p3 = p2 + 255, p4 = p3 + 128, p5 = p4 + 5;
  for (uint32_t p : {p1, p2, p3, p4, p5}) img.put32(p, 0x100);
  // The first position counts from the end of the header: 6 + 28 = 0x22.
  img.put32(end, 6);
  img.b.resize(end + 4);
  img.add({1, 1, 10, 0xFF, 0x80, 5, 0});
  std::string err = Load(img);
  EXPECT_NE(err.find("5 fixups"), std::string::npos) << err;
  EXPECT_EQ(err.find("out of range"), std::string::npos) << err;
  // get_fixup walks the same positions.
  std::vector<uint32_t> seen;
  for (uint32_t p = get_fixup(0, end); p; p = get_fixup(p, end)) seen.push_back(p);
  EXPECT_EQ(seen, (std::vector<uint32_t>{p1, p2, p3, p4, p5}));
}

TEST(Loader, OutOfRangeLongsAreReportedAndCounted) {
  Image img(0x40);
  uint32_t end = 28 + 0x40;
  img.put32(0x20, end);      // equal to the code end: fine
  img.put32(0x30, end + 1);  // one more: reported
  img.put32(end, 0x20 - 28);
  img.b.resize(end + 4);
  img.add({0x10, 0});
  std::string err = Load(img);
  char want[80];
  snprintf(want, sizeof want, "Reloc 0x%x (0x30) out of range..\n", end + 1);
  EXPECT_NE(err.find(want), std::string::npos) << err;
  EXPECT_EQ(err.find("(0x20) out of range"), std::string::npos) << err;
  EXPECT_NE(err.find("2 fixups"), std::string::npos) << err;
  EXPECT_EQ(uint32_t(rdlong(0x30)), end + 1);  // left as it was
}

TEST(Loader, TheLargestImageLoadsAndTheRestOfMemoryIsZero) {
  // With the header and the closing long the file is 0x10FFFF bytes, one less than memory.
  Image img(0x10FFFF - 28 - 4);
  img.put32(0x10FFFF - 4, 0);
  ASSERT_EQ(img.b.size(), 0x10FFFFu);
  img.b[0x10FFFE - 8] = 0xAB;
  std::string err = Load(img);
  EXPECT_NE(err.find("0x10ffff bytes"), std::string::npos) << err;
  EXPECT_EQ(m68kram[0x10FFFE - 8], 0xAB);
  EXPECT_EQ(m68kram[0x10FFFF], 0);
}

TEST(LoaderDeath, Refusals) {
  EXPECT_EXIT(load_binfile("/nonexistent/zt3.s.bin"), ::testing::ExitedWithCode(254),
              "Error opening 68k-binary '/nonexistent/zt3.s.bin'");
  {
    // One byte more, exactly the size of memory, is already refused.
    Image img(0x110000 - 28 - 4);
    img.put32(0x110000 - 4, 0);
    std::string p = img.write();
    EXPECT_EXIT(load_binfile(p.c_str()), ::testing::ExitedWithCode(254), "too large");
    // The loader exits in a child process, so the test itself goes on and can delete the file.
    remove(p.c_str());
  }
  {
    Image img(0x100);  // the header claims more text than the file holds
    img.b.resize(60);
    std::string p = img.write();
    EXPECT_EXIT(load_binfile(p.c_str()), ::testing::ExitedWithCode(254), "truncated");
    remove(p.c_str());
  }
  {
    Image img(0x20);  // a fix-up position that walks off the image
    img.put32(28 + 0x20, 0x200000);
    std::string p = img.write();
    EXPECT_EXIT(load_binfile(p.c_str()), ::testing::ExitedWithCode(254), "outside the image");
    remove(p.c_str());
  }
}

}  // namespace
