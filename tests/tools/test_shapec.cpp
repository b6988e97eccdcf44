// The shape compiler: the rows of each shape as half-widths in two runs, the table's order,
// and every fault a source can have, named with its line.
#include <gtest/gtest.h>

#include "shape_source.h"

namespace {

const std::string kEmpty = "...............\n";

// A shape of 15 rows: `rows` first, the rest empty.
std::string Shape(int n, std::vector<std::string> rows) {
  std::string s = "shape " + std::to_string(n) + "\n";
  for (int r = 0; r < kShapeRows; r++) s += r < int(rows.size()) ? rows[size_t(r)] + "\n" : kEmpty;
  return s;
}
// Every shape, the one numbered `special` given its own text.
std::string Source(int special = 100, const std::string& text = "") {
  std::string s = "; a comment\n\n";
  for (int n = kShapeFirst; n <= kShapeLast; n++) s += (n == special ? text : Shape(n, {".......#......."})) + "\n";
  return s;
}

TEST(Shapec, RowsBecomeHalfWidthsInAnOuterAndAnInnerRun) {
  ShapeTableImage img;
  std::string err;
  const std::string art = Shape(3, {kEmpty.substr(0, 15), ".......+.......", "......+#+......", "..+++#####+++..",
                                    "......###......", ".......#......."});
  ASSERT_TRUE(CompileShapeSource(Source(3, art), img, err)) << err;
  ASSERT_EQ(img.records.size(), size_t(kShapeCount * kShapeRecordBytes));
  const uint8_t* rec = &img.records[size_t((3 - kShapeFirst) * kShapeRecordBytes)];
  // Outer: rows with a '+' take the width of all they mark; a row of '#' alone is empty.
  const std::vector<uint8_t> want = {0, 1, 2, 6, 0x80, 0, 0, 1, 3, 2, 1, 0x80};
  for (size_t i = 0; i < want.size(); i++) EXPECT_EQ(rec[i], want[i]) << "byte " << i;
  for (size_t i = want.size(); i < size_t(kShapeRecordBytes); i++) EXPECT_EQ(rec[i], 0) << "byte " << i;
  // The smallest and the largest shapes fit their 32 bytes.
  std::vector<std::string> rows(15, "+++++++#+++++++");
  ASSERT_TRUE(CompileShapeSource(Source(-7, Shape(-7, rows)), img, err)) << err;
  EXPECT_EQ(img.records[15], 0x80);
  EXPECT_EQ(img.records[31], 0x80);
  ASSERT_TRUE(CompileShapeSource(Source(0, Shape(0, {})), img, err)) << err;
  EXPECT_EQ(img.records[size_t(-kShapeFirst * kShapeRecordBytes)], 0x80);
  EXPECT_EQ(img.records[size_t(-kShapeFirst * kShapeRecordBytes + 1)], 0x80);
}

TEST(Shapec, TheTableIsLabelledAtShapeZero) {
  ShapeTableImage img;
  std::string err;
  ASSERT_TRUE(CompileShapeSource(Source(), img, err)) << err;
  const std::string s = ShapeTableAssembly(img, "x.art");
  const size_t label = s.find("ShapeTable:\n");
  ASSERT_NE(label, std::string::npos);
  size_t before = 0;
  for (size_t at = s.find("dc.b"); at < label; at = s.find("dc.b", at + 1)) before++;
  EXPECT_EQ(before, size_t(2 * -kShapeFirst)) << "seven shapes of two lines before it";
}

TEST(Shapec, FaultsAreNamedWithTheirLine) {
  struct Case {
    std::string source;
    const char* error;
  } cases[] = {
      {Source(2, Shape(2, {"......++.......", ""})), "not one run centred"},
      {Source(2, Shape(2, {"......+.+......"})), "not one run centred"},
      {Source(2, Shape(2, {"......#+#......"})), "'#' pixels are not one run"},
      {Source(2, Shape(2, {".......x......."})), "'x' is not one of"},
      {Source(2, Shape(2, {"......"})), "a row has 15 columns"},
      {Source(2, "shape 2\n" + kEmpty + "\n"), "only 1 of its 15 rows"},
      {Source(2, Shape(2, {}) + kEmpty), "more than 15 rows"},
      {Source(2, Shape(14, {})), "run from -7 to 13"},
      {Source(2, Shape(3, {})), "shape 3 again"},
      {Source(2, ""), "shape 2 is missing"},
      {Source(2, "shape two\n"), "expected 'shape N'"},
      {Source() + "shape 1 extra\n", "expected 'shape N'"},
      {Source() + "shape 5\n" + kEmpty, "shape 5 again"},
  };
  for (const Case& c : cases) {
    ShapeTableImage img;
    std::string err;
    EXPECT_FALSE(CompileShapeSource(c.source, img, err)) << c.error;
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
    EXPECT_EQ(err.rfind("line ", 0), 0u) << err;
  }
}

}  // namespace
