// textc on the name table: a made-up table that compiles, with the figures it measures, and
// one bad source a fault, each refused at its file and line with nothing written.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Names of five letters, the index in base 26 behind "Na": Naaaa, Naaab, ...
std::string NameOf(int i) {
  std::string s = "Na";
  // The expression divides first and then takes the remainder, which picks one base-26 digit for
  // each `d`. Index 79 is 0, 3, 1 and gives Naadb; index 89 is 0, 3, 11 and gives Naadl, both of
  // which the expected figures below name.
  for (int d : {26 * 26, 26, 1}) s += char('a' + i / d % 26);
  return s;
}

// The source as lines (line n is lines[n - 1]): the table line, the 284 names, then two
// patterns a kind, told apart by a letter.
std::vector<std::string> GoodTable() {
  std::vector<std::string> l = {"table named NameTextTable"};
  for (int i = 0; i < 284; i++) l.push_back(NameOf(i) + " \"" + NameOf(i) + "\"");
  for (int k = 6; k <= 14; k++) {
    l.push_back("patterns " + std::to_string(k));
    const char letter = char('A' + k - 6);
    l.push_back("Port" + std::to_string(k) + " \"{str a2} Port " + letter + "\"");
    l.push_back("Old" + std::to_string(k) + " \"Old {str a2} " + letter + "\"");
  }
  return l;
}
// The line of name i, and the `patterns` line of kind k (its two patterns follow it).
int NameLine(int i) { return 2 + i; }
int PatternsLine(int k) { return 286 + 3 * (k - 6); }

struct Result {
  // The status as std::system returns it, not a plain exit code; the tests only ask whether it is
  // zero.
  int rc;
  std::string err;
  bool wrote;
};

// Runs the real textc program on a source written to disk. Each stem has a directory of its own,
// and `path_` keeps the source of the latest Compile, so an expected message must be built after
// the call it belongs to.
class TextcNames : public ::testing::Test {
 protected:
  Result Compile(const std::string& stem, const std::vector<std::string>& lines) {
    const fs::path dir = fs::path(TEXTC_NAMES_OUT) / stem;
    // Output left by an earlier run would make `wrote` true for a refused source, so the directory
    // starts empty.
    fs::remove_all(dir);
    fs::create_directories(dir);
    path_ = (dir / "names.texts").string();
    // The stream is a temporary: it is closed at the end of this statement, so the whole source is
    // on disk before textc starts.
    std::ofstream(path_) << [&] {
      std::string s;
      for (const auto& x : lines) s += x + "\n";
      return s;
    }();
    const fs::path out = dir / "out";
    const std::string cmd = std::string(TEXTC) + " --out " + out.string() + " " + path_ + " 2>" + (dir / "err").string();
    const int rc = std::system(cmd.c_str());
    std::stringstream err;
    err << std::ifstream(dir / "err").rdbuf();
    return {rc, err.str(), fs::exists(out)};
  }
  std::string path_;
};

TEST_F(TextcNames, AGoodTableGivesItsPatternRangesAndLongestNames) {
  const Result r = Compile("good", GoodTable());
  ASSERT_EQ(r.rc, 0) << r.err;
  std::stringstream kinds;
  kinds << std::ifstream(fs::path(TEXTC_NAMES_OUT) / "good" / "out" / "namekinds.s").rdbuf();
  const std::string s = kinds.str();
  // The lengths count the spaces: "Naaaa Naadbson" is 5 + 1 + 8 = 14. For kind 6, "Naadbson Port
  // A" has 15 characters and beats "Old Naadbson A" with 14. Pattern indices carry on after names
  // 0 to 283, two to a kind, so kind 6 begins at 284 and kind 7 at 286.
  for (const char* want : {
           "NameLongest1 equ 14  ; Naaaa Naadbson",  // a stem with son: 8 characters
           "NameLongest4 equ 5  ; Naadl",           // kind 4 takes only plain surnames
           "NameLongest6 equ 15  ; Naadbson Port A", "NameLongest15 equ 6", "NameLongest17 equ 6",
           "NameLead6 equ 4", "NamePatternFirst:\n        dc.w    284\t\t; kind 6\n        dc.w    286",
           "NamePatternCount:\n        dc.w    2\t\t; kind 6"})
    EXPECT_NE(s.find(want), std::string::npos) << want << " in\n" << s;
  std::stringstream ids;
  ids << std::ifstream(fs::path(TEXTC_NAMES_OUT) / "good" / "out" / "ids.s").rdbuf();
  EXPECT_EQ(ids.str().find("txtNa"), std::string::npos) << "a named table's texts take no ids";
}

TEST_F(TextcNames, EachFaultIsRefusedAtItsLineAndNothingIsWritten) {
  using Lines = std::vector<std::string>;
  const auto set = [](int line, const std::string& text) {
    // Capturing by value copies `text`, which the change needs because it runs in the loop, after
    // the argument is gone. The line is replaced in place, so the numbers of the other lines hold.
    return [=](Lines& l) { l[size_t(line - 1)] = text; };
  };
  const struct {
    const char* stem;
    std::function<void(Lines&)> change;
    int line;
    std::string message;
  } cases[] = {
      {"long_first", set(NameLine(7), "Long \"Bartholomew\""), NameLine(7),
       "kind 1 makes \"Bartholomew Naadbson\", 20 characters: objectName holds 19"},
      {"long_group_b", set(NameLine(250), "Long \"Wilhelminas\""), NameLine(250),
       "kind 2 makes \"Wilhelminas Naadbson\", 20 characters: objectName holds 19"},
      {"long_body", set(PatternsLine(9) + 1, "Port9 \"{str a2} Spaceport\""), PatternsLine(9) + 1,
       "kind 9 makes \"Naadbson Spaceport\", 18 characters: bodyName leaves 16 for it"},
      {"long_company", set(PatternsLine(13) + 2, "Old13 \"{str a2} Manufactory\""), PatternsLine(13) + 2,
       "kind 13 makes \"Naadbson Manufactory\", 20 characters: objectName holds 19"},
      {"long_surname", set(NameLine(150), "Long \"Abcdefghijklmnopqrstuvwxyzabcd\""), NameLine(150),
       "the surname \"Abcdefghijklmnopqrstuvwxyzabcd\" has 30 characters: its scratch area holds 29"},
      {"range_leaves", [](Lines& l) { l.resize(size_t(PatternsLine(14))); }, PatternsLine(14),
       "the patterns of kind 14 leave the table: no text follows this line"},
      {"no_kind", [](Lines& l) { l.erase(l.begin() + PatternsLine(8) - 1); }, 1,
       "kind 8 has no patterns ('patterns 8')"},
      {"patterns_twice", set(PatternsLine(12), "patterns 11"), PatternsLine(12),
       "the patterns of kind 11 were begun at line " + std::to_string(PatternsLine(11))},
      {"patterns_early", [](Lines& l) { l.insert(l.begin() + 100, "patterns 6"); }, 101,
       "the patterns of kind 6 begin at index 99, among the names (0 to 283)"},
      {"patterns_kind", set(PatternsLine(10), "patterns 15"), PatternsLine(10),
       "expected 'patterns K' (K 6 to 14)"},
      {"missing_name", set(NameLine(3), "Skip @4 \"Skip\""), 1,
       "index 3 has no text: indices 0 to 283 are all names"},
      {"escape_in_name", set(NameLine(5), "Odd \"Na{nl}me\""), NameLine(5),
       "a name is plain text, without escapes"},
      {"no_surname", set(PatternsLine(7) + 1, "Port7 \"The Port\""), PatternsLine(7) + 1,
       "a pattern places the surname once, by {str a2}"},
      {"two_surnames", set(PatternsLine(7) + 1, "Port7 \"{str a2} and {str a2}\""), PatternsLine(7) + 1,
       "a pattern places the surname once, by {str a2}"},
      {"other_escape", set(PatternsLine(7) + 2, "Old7 \"{str a2} {dec d1}\""), PatternsLine(7) + 2,
       "a pattern holds only text and {str a2}"},
      {"alike", set(NameLine(40), "Again \"Naaab\""), NameLine(40),
       "\"Naaab\" is at index 1 already (line 3)"},
      {"stem_form", set(NameLine(120), "Stem \"" + NameOf(80) + "son\""), NameLine(120),
       "\"" + NameOf(80) + "son\" is stem " + NameOf(80) + " with son already"},
  };
  for (const auto& c : cases) {
    Lines l = GoodTable();
    c.change(l);
    const Result r = Compile(c.stem, l);
    EXPECT_NE(r.rc, 0) << c.stem << ": accepted";
    // `path_` was set by the Compile just above. The file, the line and the start of the message
    // are matched as one string, so the right message at the wrong line still fails.
    const std::string want = path_ + ":" + std::to_string(c.line) + ": " + c.message;
    EXPECT_NE(r.err.find(want), std::string::npos) << c.stem << ": expected \"" << want << "\", got:\n" << r.err;
    EXPECT_FALSE(r.wrote) << c.stem << ": wrote output for a faulty source";
  }
}

// `patterns` belongs to the name table, and a named table's names are its own.
TEST_F(TextcNames, PatternsOnlyInTheNameTableAndNamedTablesKeepTheirNames) {
  const Result outside = Compile("outside", {"table named OtherTable", "A \"a\"", "patterns 6"});
  EXPECT_NE(outside.err.find(path_ + ":3: 'patterns' belongs to the name table (table named NameTextTable)"),
            std::string::npos)
      << outside.err;
  // The name Same stands in two named tables and in the builtin one; a clash between any two of
  // them would make the compile fail.
  const Result own = Compile("own", {"table named OtherTable", "Same \"a\"", "table named ThirdTable", "Same \"b\"",
                                  "table builtin", "Same \"c\""});
  EXPECT_EQ(own.rc, 0) << own.err;
}

}  // namespace
