// The place map's content compiler: the real sources compile; a source that breaks one of
// module 2's limits is refused with its file and line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "place_source.h"

namespace {

// A file that does not open gives empty text and no error of its own, so a wrong path is first
// noticed when a test edits or compiles the text.
std::string Read(const std::string& name) {
  std::ifstream in(std::string(KESTRANE_SOURCE_DIR) + "/game/modules/place_map/" + name);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The source with its first line that begins with `from` replaced by `to` (or `to` added).
std::string Edit(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text + to + "\n";
  // The newline in front ties the match to the start of a line, so the same words further along a
  // line do not count; the very first line of the text cannot be matched either.
  const size_t at = text.find("\n" + from);
  EXPECT_NE(at, std::string::npos) << from;
  const size_t end = text.find('\n', at + 1);
  // The newline before the old line and the one that ended it both stay, so `to` needs no newline
  // at its end and may itself hold several lines.
  return text.substr(0, at + 1) + to + text.substr(end);
}

int LineOf(const std::string& text, const std::string& from) {
  const size_t at = text.find("\n" + from);
  // `at` is the newline just before the line sought, and the loop leaves it out, hence the start
  // at 2. For "c" in "a\nb\nc", `at` is 3, one newline lies before it, and the result is 3.
  int n = 2;
  for (size_t i = 0; i < at; i++) n += text[i] == '\n';
  return n;
}

TEST(Placec, TheGameSourcesCompile) {
  placec::Places p;
  placec::Map m;
  std::string error;
  ASSERT_TRUE(placec::ReadPlaces("places.places", Read("places.places"), p, error)) << error;
  ASSERT_TRUE(placec::ReadRecipe("map.recipe", Read("map.recipe"), m, error)) << error;
  EXPECT_EQ(p.cells.size(), 47u);
  // The 129 entries past the 128 x 128 cells allow a read one row down and one column right of the
  // last cell: 16383 + 129 = 16512, the last index.
  ASSERT_EQ(m.grid.size(), 128u * 128 + 129);
  for (int i = 0; i < 128; i++) {
    EXPECT_EQ(m.grid[size_t(i)], 0) << "the outer ring";
    EXPECT_EQ(m.grid[size_t(128 * i)], 0);
    EXPECT_EQ(m.grid[size_t(128 * i + 127)], 0);
    EXPECT_EQ(m.grid[size_t(127 * 128 + i)], 0);
  }
  for (size_t i = 128 * 128; i < m.grid.size(); i++) EXPECT_EQ(m.grid[i], 0) << "row 127's lower neighbours";
  // Integer division by 64 turns the coordinates into a row and a column: 5412 gives row 84 and
  // 5912 column 92, so the entry read is 128 * 84 + 92 = 10844.
  EXPECT_GT(m.grid[size_t(128 * (5412 / 64) + 5912 / 64)], 100) << "the settled core";
  const std::string png = placec::MapPreviewPng(m, 1);
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

// The module's own strings below the class names' numbers go before them, with the comment
// that heads them; the rest after, so that the numbers rise through the whole table.
TEST(Placec, OwnStringsAroundTheClassNames) {
  placec::Places p;
  std::string error;
  ASSERT_TRUE(placec::ReadPlaces("places.places", Read("places.places"), p, error)) << error;
  const std::string strings = "# low\nLow @120 \"a\"\n\n# high\n# two lines\nHigh @150 \"b\"\nHigher @200 \"c\"\n";
  const std::string t = placec::PlaceTexts(p, "s", strings);
  const size_t low = t.find("# low\nLow @120"), cls = t.find("PlaceClass0 @136"), high = t.find("# high\n# two lines\nHigh @150");
  ASSERT_NE(low, std::string::npos);
  ASSERT_NE(cls, std::string::npos);
  ASSERT_NE(high, std::string::npos);
  EXPECT_LT(low, cls);
  EXPECT_LT(cls, high);
  // The space after the name keeps PlaceName10 and its like from matching.
  EXPECT_LT(t.find("PlaceName1 "), low);
  // The 14 classes take the numbers 136 to 149, so 140 falls among them. It is not below the first
  // class's number and therefore goes after the last class.
  const std::string none = placec::PlaceTexts(p, "s", "Only @140 \"x\"\n");
  EXPECT_LT(none.find("PlaceClass13 @149"), none.find("Only @140")) << "no low strings: all after";
}

TEST(Placec, BrokenPlacesAreRefusedWithTheirLine) {
  const std::string real = Read("places.places");
  std::string sixtyThree = "cell 100 100 none";
  // One place more than the limit of 62, so the fault lies at a line well below the cell line that
  // was replaced.
  for (int i = 0; i < 63; i++) sixtyThree += "\n  place \"P\" 0 0 0 class 1";
  struct Case {
    std::string from, to, message;
    bool atEnd;  // the fault is found when the whole source is read
  } cases[] = {
      {"cell 5920 5405", sixtyThree, "a cell has at most 62 places", false},
      {"  place \"Wickham\"", "  place \"Wick{nl}ham\" 1 1 1 class 9", "no escapes", false},
      {"  place \"Wickham\"", "  place \"Wickhamsteadvillage\" 1 1 1 class 9", "at most 16 letters", false},
      {"  place \"Wickham\"", "  place \"Wickham\" 64 1 1 class 9", "an x offset from -64 to 63", false},
      {"  place \"Wickham\"", "  place \"Wickham\" 1 1 1 class 14", "a class from 0 to 13", false},
      {"  place \"Wickham\"", "  place \"Wickham\" 1 1 1 stars 2", "names its class", false},
      {"start 3 ", "start 3 5916 5409 0", "does not have a predefined list", true},
      {"start 3 ", "start 3 5916 5409 9", "not a place of a cell", true},
      {"start 3 ", "# no start 3", "start 3 is missing", true},
      {"special 5912 5413 2", "special 5912 5413 3", "not a place of a cell", false},
      {"cell 5920 5405", "cell 5916 5409 none", "the cell is given twice", false},
      {"cell 5920 5405", "cell 5920 5405 lighthouse", "the marker is", false},
      {"syllables ka", "syllables ka ren dor vi sal mo tha lin e ar bel cor no ri vas", "not 32", true},
      {"syllables ka", "syllables Ka ren dor vi sal mo tha lin e ar bel cor no ri vas um", "lower-case", false},
      {"stars ", "stars 0:2 1:17 2:8 3:3 4:1", "sum to 31", false},
      {"class 8 ", "class 8 \"Red-orange dwarf\" 16000000", "do not rise at class 7", true},
      {"bound ", "waypoint 3", "unknown line", false},
  };
  for (const Case& c : cases) {
    const std::string text = Edit(real, c.from, c.to);
    placec::Places p;
    std::string error;
    EXPECT_FALSE(placec::ReadPlaces("places.places", text, p, error)) << c.to;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // The reported line can be compared only where it is the edited line. Faults found at the end
    // are left out, and so are the edits of this cell line: with 63 places the fault is further
    // down, and the first 12 characters of a repeated cell, "cell 5916 54", also begin the cell's
    // earlier line.
    if (!c.atEnd && c.from != "cell 5920 5405")
      EXPECT_EQ(error.substr(0, error.find(": ")), "places.places:" + std::to_string(LineOf(text, c.to.substr(0, 12))))
          << error;
    EXPECT_EQ(error.rfind("places.places:", 0), 0u) << error;
  }
}

TEST(Placec, BrokenRecipesAreRefusedWithTheirLine) {
  const std::string real = Read("map.recipe");
  struct Case {
    std::string from, to, message;
  } cases[] = {
      {"core 2300", "core 2300 2100 radius 500", "expected 'core X Y radius R height H'"},
      {"core 2300", "hill 2300 2100", "unknown recipe line"},
      {"core 2300", "core 9000 2100 radius 500 height 50", "lies on the map"},
      {"void 4600", "void 4600 3600 radius -4", "lies on the map"},
      {"detail ", "# no detail", "no 'detail'"},
      {"scale ", "scale from 2", "0 <= F <= 1"},
  };
  // Each case starts again from the real recipe and so holds a single fault. Putting a `#` line in
  // place of a required one tests its absence.
  for (const Case& c : cases) {
    const std::string text = Edit(real, c.from, c.to);
    placec::Map m;
    std::string error;
    EXPECT_FALSE(placec::ReadRecipe("map.recipe", text, m, error)) << c.to;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(error.rfind("map.recipe:", 0), 0u) << error;
  }
}

}  // namespace
