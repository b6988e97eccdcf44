// The picture-kit compiler: the part sets laid out round their bases (every table at its
// displacement, every offset the distance from the base to its record) and the faults it
// refuses, each at its line.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "kit_source.h"

namespace {

// Bitmap sources by name: a solid block of w x h pixels.
std::string Block(int w, int h) {
  std::string s = "key # 6\nart\n";
  for (int y = 0; y < h; y++) s += std::string(size_t(w), '#') + "\n";
  return s;
}

struct Fixture {
  std::map<std::string, std::string> arts;
  kit::ArtLoader Loader() const {
    return [this](const std::string& name, PlanarBitmap& out, std::string& error) {
      auto it = arts.find(name);
      if (it == arts.end()) {
        error = "no bitmap source " + name + ".art";
        return false;
      }
      return CompileBitmapSource(it->second, out, error);
    };
  }
};

// A kit of one or two sets: table t's part i the art "s<set>t<t>p<i>", 16 x 8 at (16 + i,
// 40 + 8t); the overlays 32 x 4.
std::string KitSource(Fixture& f, int sets = 1, const std::string& area = "area 4 30 119 132") {
  std::ostringstream s;
  s << "; a kit\n" << area << "\n";
  for (int set = 0; set < sets; set++) {
    s << "set Set" << set << "\n";
    for (int t = 1; t <= 9; t++) {
      s << "table " << t << "\n";
      for (int i = 0; i < 8; i++) {
        const std::string name = "s" + std::to_string(set) + "t" + std::to_string(t) + "p" + std::to_string(i);
        f.arts[name] = Block(16, 8 + i);
        s << "  part " << name << " " << 16 + i << " " << 30 + 10 * (t - 1) << "\n";
      }
    }
    s << "overlay\n";
    for (int i = 0; i < 3; i++) {
      const std::string name = "s" + std::to_string(set) + "ov" + std::to_string(i);
      f.arts[name] = Block(32, 4);
      s << "  part " << name << " 8 " << 100 + 5 * i << "\n";
    }
  }
  return s.str();
}

// The assembly read back: each label's address from the first line, and each word written.
struct Assembled {
  std::map<std::string, int> labels;
  std::map<int, std::string> words;  // address -> the expression
};
Assembled Assemble(const std::string& text, const Fixture& f) {
  Assembled a;
  std::istringstream in(text);
  std::string line;
  int at = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == ';') continue;
    if (line[0] != ' ') {
      a.labels[line.substr(0, line.find(':'))] = at;
      continue;
    }
    std::istringstream w(line);
    std::string op, args;
    w >> op >> args;
    if (op == "dc.w") {
      std::istringstream items(args);
      std::string item;
      while (std::getline(items, item, ',')) {
        a.words[at] = item;
        at += 2;
      }
    } else if (op == "incbin") {
      const std::string name = args.substr(args.find('/') + 1, args.find(".bin") - args.find('/') - 1);
      PlanarBitmap b;
      std::string error;
      EXPECT_TRUE(CompileBitmapSource(f.arts.at(name), b, error)) << name;
      at += int(b.image.size());
    } else {
      ADD_FAILURE() << "unexpected line: " << line;
    }
  }
  return a;
}

TEST(Kitc, EveryTableLiesAtItsDisplacementAndEveryOffsetReachesItsRecord) {
  Fixture f;
  kit::Kit k;
  std::string out, error;
  ASSERT_TRUE(kit::CompileKit(KitSource(f, 2), f.Loader(), k, out, error)) << error;
  ASSERT_EQ(k.sets.size(), 2u);
  const Assembled a = Assemble(out, f);
  for (const kit::Set& set : k.sets) {
    ASSERT_TRUE(a.labels.count(set.label));
    const int base = a.labels.at(set.label);
    int before = 0, after = 0;
    auto check = [&](const kit::Part& p, int disp, int index) {
      const int at = base + disp + index;
      ASSERT_TRUE(a.words.count(at)) << p.art;
      // The word is the label difference of the part's record, and the record is the part's.
      EXPECT_EQ(a.words.at(at), p.label + "-" + set.label);
      ASSERT_TRUE(a.labels.count(p.label));
      EXPECT_EQ(a.labels.at(p.label) - base, p.offset) << p.art;
      (p.offset < 0 ? before : after)++;
    };
    for (int t = 0; t < kit::kPartTables; t++)
      for (int i = 0; i < kit::kPartsPerTable; i++) check(set.parts[t][i], kit::kTableDisplacement[t], 2 * i);
    for (int i = 0; i < kit::kOverlays; i++) check(set.overlays[i], kit::kOverlayDisplacement, kit::kOverlayIndex[i]);
    EXPECT_GT(before, 20) << "the records lie round the base";
    EXPECT_GT(after, 20);
  }
  // The part's size as compiled: 16-pixel groups.
  EXPECT_EQ(k.sets[0].parts[0][3].width, 16);
  EXPECT_EQ(k.sets[0].parts[0][3].height, 11);
}

TEST(Kitc, OneRecordServesAPartUsedTwiceInOnePlace) {
  Fixture f;
  std::string src = KitSource(f);
  // Table 5 the same parts as table 4, as the two halves of a face might not be.
  const size_t t5 = src.find("table 5\n"), t6 = src.find("table 6\n");
  std::string t4 = src.substr(src.find("table 4\n"), t5 - src.find("table 4\n"));
  t4.replace(0, 7, "table 5");
  src.replace(t5, t6 - t5, t4);
  kit::Kit k;
  std::string out, error;
  ASSERT_TRUE(kit::CompileKit(src, f.Loader(), k, out, error)) << error;
  for (int i = 0; i < 8; i++) EXPECT_EQ(k.sets[0].parts[3][i].offset, k.sets[0].parts[4][i].offset);
  EXPECT_EQ(Assemble(out, f).labels.size(), 9u * 8 - 8 + 3 + 2);  // the records, the base, the tables
}

TEST(Kitc, RefusesEachFaultAtItsLine) {
  struct Case {
    const char* what;
    std::string from, to;  // a change to the good source
    std::string message;   // "line N: ..." begins with this
  } cases[] = {
      {"a part left of the area", "part s0t3p0 16 50", "part s0t3p0 3 50", "line 23: part s0t3p0 (16 x 8 at 3, 50) passes the picture area"},
      {"a part whose whole groups pass the right edge", "part s0t3p0 16 50", "part s0t3p0 105 50",
       "line 23: part s0t3p0 (16 x 8 at 105, 50) passes the picture area"},
      {"a part below the area", "part s0t9p7 23 110", "part s0t9p7 23 119", "line 84: part s0t9p7 (16 x 15 at 23, 119) passes"},
      {"a table of seven parts", "  part s0t2p7 23 40\n", "", "line 13: table 2 has 7 parts, it takes 8"},
      {"a ninth part", "  part s0t2p7 23 40\n", "  part s0t2p7 23 40\n  part s0t2p6 22 40\n", "line 22: more than 8 parts"},
      {"an overlay table of two", "  part s0ov2 8 110\n", "", "line 85: the overlay table has 2 parts, it takes 3"},
      {"a table left out", "table 7\n", "table 6\n", "line 58: table 6 given twice"},
      {"a part outside a table", "set Set0\ntable 1\n", "set Set0\n  part s0t1p0 16 30\ntable 1\n", "line 4: a part outside a table"},
      {"a bitmap no source makes", "part s0t4p2 18 60", "part s0t4p9 18 60", "line 34: part s0t4p9: no bitmap source"},
      {"a part before the area", "; a kit\narea 4 30 119 132\n", "set Set0\n", "line 1: a set before the area"},
      {"an unknown word", "overlay\n", "overlays\n", "line 85: unknown word 'overlays'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    std::string src = KitSource(f);
    const size_t at = src.find(c.from);
    ASSERT_NE(at, std::string::npos);
    src.replace(at, c.from.size(), c.to);
    kit::Kit k;
    std::string out = "untouched", error;
    EXPECT_FALSE(kit::CompileKit(src, f.Loader(), k, out, error));
    EXPECT_EQ(error.compare(0, c.message.size(), c.message), 0) << error;
    EXPECT_EQ(out, "untouched");
  }
}

TEST(Kitc, RefusesABitmapSourceThatDoesNotCompile) {
  Fixture f;
  const std::string src = KitSource(f);
  f.arts["s0t1p3"] = "key # 6\nart\n################\n#######\n";
  kit::Kit k;
  std::string out, error;
  EXPECT_FALSE(kit::CompileKit(src, f.Loader(), k, out, error));
  EXPECT_NE(error.find("line 8: part s0t1p3: line 4: row of 7 pixels"), std::string::npos) << error;
}

// A set too big for its base's signed words: 75 full-screen parts (32 KB each).
TEST(Kitc, RefusesAnOffsetBeyondASignedWord) {
  Fixture f;
  std::string src = KitSource(f, 1, "area 0 0 319 199");
  for (auto& [name, art] : f.arts) art = Block(320, 200);
  std::string fixed;
  std::istringstream in(src);
  std::string line;
  while (std::getline(in, line)) {  // every part at the corner
    if (line.find("part ") != std::string::npos) line = line.substr(0, line.find(' ', line.find("part ") + 5)) + " 0 0";
    fixed += line + "\n";
  }
  kit::Kit k;
  std::string out, error;
  EXPECT_FALSE(kit::CompileKit(fixed, f.Loader(), k, out, error));
  EXPECT_NE(error.find("beyond a signed word"), std::string::npos) << error;
  EXPECT_EQ(error.compare(0, 5, "line "), 0) << error;
}

}  // namespace
