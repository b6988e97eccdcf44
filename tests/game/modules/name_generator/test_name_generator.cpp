// Module 9, the name generator: GenerateName (slot 7) called directly, and Module9GetText
// (slot 9) through text tokens, against the worked values, a fixture table whose texts are
// their own numbers, and the C++ rules of reference_names.h with the game's own table.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <set>

#include "reference_names.h"
#include "text_fixture.h"

namespace kt {
namespace {

constexpr int kSlotService = 32;
constexpr uint32_t kSentinelRegs[] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};

class Names : public Text {
 protected:
  void SetUp() override {
    Text::SetUp();
    SetModule(9, zt3_sym::ModuleHeader9.addr, 0);
  }
  // GenerateName through slot 7 of the module's header, as another module calls it.
  std::string Generate(uint16_t kind, uint32_t seed, uint32_t out = kTextBuffer) {
    Regs[0] = kind;
    Regs[1] = seed;
    Regs[8] = out;
    for (int i = 0; i < 4; i++) Regs[9 + i] = kSentinelRegs[i];  // a1 to a4
    Call(zt3_sym::ModuleHeader9.addr + kSlotService);
    return Str(ReadText(out, 64));
  }
  // The game's own table, as the image holds it.
  static names_ref::NameTable Authored() {
    return names_ref::FromImage(m68kram, zt3_sym::NameTextTable.addr, zt3_sym::NamePatternFirst.addr,
                                zt3_sym::NamePatternCount.addr);
  }
  // The image's table replaced by one whose text i is the number i (and a pattern "i:" and the
  // surname), so that the output shows every index drawn.
  void NumberedTable() {
    std::vector<Bytes> texts;
    const int n = int(AbsW(zt3_sym::NameTextTable.addr - 2)) / 2;
    for (int i = 0; i < n; i++) {
      Bytes b = B_(std::to_string(i));
      if (i >= 284) b.insert(b.end(), {':', 255, 0x30, 0x01});
      texts.push_back(b);
    }
    WriteTable(zt3_sym::NameTextTable.addr, texts);
  }
};

TEST_F(Names, TheWorkedCodesOfKinds15To17) {
  const struct {
    uint16_t kind;
    uint32_t seed;
    const char* name;
  } cases[] = {
      {15, 0, "AA-000"},          {15, 1, "BA-005"},     {15, 1000, "MA-918"},
      {15, 0xFFFFFFFF, "ZZ-999"}, {16, 1000, "+ 409D"}, {17, 1000, "MA * 9"},
  };
  const names_ref::NameTable table = Authored();
  for (const auto& c : cases) {
    EXPECT_EQ(Generate(c.kind, c.seed), c.name) << "kind " << c.kind << " seed " << c.seed;
    EXPECT_EQ(names_ref::Name(table, c.kind, c.seed), c.name) << "the reference, kind " << c.kind;
  }
}

TEST_F(Names, TheWorkedIndicesOfPersonsAndOfTheScratchSurname) {
  NumberedTable();
  const struct {
    uint16_t kind;
    uint32_t seed;
    const char* name;
  } persons[] = {
      {3, 0, "0 79son"}, {3, 1, "227 106"}, {3, 1000, "47 89"}, {3, 0xFFFFFFFF, "283 218"}, {4, 1, "106"},
  };
  for (const auto& c : persons) EXPECT_EQ(Generate(c.kind, c.seed), c.name) << "kind " << c.kind << " seed " << c.seed;
  // Kinds 6 to 14: "pattern index:surname", the pattern one of the kind's range.
  const struct {
    uint32_t seed;
    const char* surname;
  } scratch[] = {{1, "79son"}, {1000, "83son"}, {0xFFFFFFFF, "226"}};
  const names_ref::NameTable table = Authored();
  for (const auto& c : scratch)
    for (uint16_t kind = 6; kind <= 14; kind++) {
      const std::string name = Generate(kind, c.seed);
      const size_t colon = name.find(':');
      ASSERT_NE(colon, std::string::npos) << name;
      EXPECT_EQ(name.substr(colon + 1), c.surname) << "kind " << kind << " seed " << c.seed;
      const int pattern = std::stoi(name.substr(0, colon));
      EXPECT_GE(pattern, table.patternFirst[kind - 6]);
      EXPECT_LT(pattern, table.patternFirst[kind - 6] + table.patternCount[kind - 6]);
      EXPECT_EQ(name, names_ref::Name(table, kind, c.seed)) << "the reference, kind " << kind;
    }
}

// Every kind 0 to 20 and $FFFF over 100,000 seeds: the same bytes as the reference, a0 just
// past the 0, a1 to a4 and d4 to d7 kept, and randomState never touched.
TEST_F(Names, EveryKindAgreesWithTheReferenceOverManySeeds) {
  const names_ref::NameTable table = Authored();
  SetL(randomState, 0x0BADF00D);
  SetL(randomState + 4, 0xFEEDFACE);
  std::vector<uint16_t> kinds;
  for (uint16_t k = 0; k <= 20; k++) kinds.push_back(k);
  kinds.push_back(0xFFFF);
  std::mt19937 rng(9);
  size_t longest = 0;
  for (uint16_t kind : kinds) {
    int faults = 0;
    for (int i = 0; i < 100000 && faults < 5; i++) {
      const uint32_t seed = uint32_t(rng());
      for (int d = 4; d < 8; d++) Regs[d] = 0xD0D0D000u + uint32_t(d);
      const std::string got = Generate(kind, seed);
      const std::string want = names_ref::Name(table, kind, seed);
      longest = std::max(longest, got.size());
      bool kept = Regs[8] == kTextBuffer + want.size() + 1;
      for (int a = 0; a < 4; a++) kept = kept && Regs[9 + a] == kSentinelRegs[a];
      for (int d = 4; d < 8; d++) kept = kept && Regs[d] == 0xD0D0D000u + uint32_t(d);
      if (got != want || !kept) {
        ADD_FAILURE() << "kind " << kind << " seed " << seed << ": \"" << got << "\", the reference \"" << want
                      << "\"; a0 " << std::hex << Regs[8] << (kept ? "" : ", registers changed");
        faults++;
      }
    }
  }
  EXPECT_LE(longest, 19u);
  EXPECT_EQ(L(randomState), 0x0BADF00Du);
  EXPECT_EQ(L(randomState + 4), 0xFEEDFACEu);
}

TEST_F(Names, ANameDependsOnItsSeedAndKindAlone) {
  for (uint16_t kind : {3, 8, 11, 15}) {
    const std::string first = Generate(kind, 0x5EED1234);
    SetL(randomState, 0x13579BDF);
    CallEntry(4);  // NextRandom
    Generate(uint16_t(kind + 1), 0x5EED1234);
    Generate(kind, 77);
    Regs[2] = 0xFFFFFFFF;
    Regs[3] = 0x12345678;
    EXPECT_EQ(Generate(kind, 0x5EED1234), first) << "kind " << kind;
  }
}

// A module-9 token drawn with the seed in a2 gives the kind's name, inside a text too.
TEST_F(Names, ATokenGivesTheNameOfItsKindForTheSeedInA2) {
  const names_ref::NameTable table = Authored();
  for (uint32_t seed : {0u, 1u, 1000u, 0x9E3779B9u, 0xFFFFFFFFu})
    for (uint16_t kind = 0; kind <= 20; kind++) {
      const std::string want = names_ref::Name(table, kind, seed);
      EXPECT_EQ(Str(Id(0x9200u + kind, 0xD1, 0xD2, 0xD3, seed)), want) << "kind " << kind << " seed " << seed;
      EXPECT_EQ(Regs[1], 0xD1u);
      EXPECT_EQ(Regs[2], 0xD2u);
      EXPECT_EQ(Regs[3], 0xD3u);
    }
  EXPECT_EQ(Str(Id(0x93FF, 0, 0, 0, 1000)), "MA * 9") << "bits 8 to 0: kind 511";
  // In the middle of a text: what follows the name goes on after it.
  Loadable({{'S', 'h', 'i', 'p', ' ', 255, 0x92, 0x0F, ' ', 'a', 'n', 'd', ' ', 255, 0x92, 0x08, '.'}});
  EXPECT_EQ(Str(Id(0x4000, 0, 0, 0, 1000)),
            "Ship MA-918 and " + names_ref::Name(table, 8, 1000) + ".");
}

// A name starts only when the room its kind can need lies before the text's limit: else the
// text ends there, terminated, and nothing is written past the limit.
TEST_F(Names, ANameNearTheEndOfATextFitsWholeOrEndsTheText) {
  const names_ref::NameTable table = Authored();
  for (uint16_t kind : {3, 4, 6, 11, 13, 15}) {
    const int room = int(uint8_t(rdbyte(zt3_sym::NameRoomTable.addr + kind)));
    ASSERT_GT(room, 0);
    for (int before : {kTextMaxLength - 1 - room, kTextMaxLength - room}) {
      Bytes text(size_t(before), 'x');
      text.insert(text.end(), {255, 0x92, uint8_t(kind), '!', '!'});
      Loadable({text});
      for (uint32_t i = 0; i < 1200; i++) MemWriteByte(kTextBuffer + i, 0xEE);
      const std::string got = Str(Id(0x4000, 0, 0, 0, 0xFFFFFFFF));
      const std::string name = names_ref::Name(table, kind, 0xFFFFFFFF);
      if (before + room <= kTextMaxLength - 1) {
        EXPECT_EQ(got.substr(size_t(before), name.size()), name) << "kind " << kind << " after " << before;
      } else {
        EXPECT_EQ(got, std::string(size_t(before), 'x')) << "kind " << kind << ": the text ends before the name";
      }
      EXPECT_LE(got.size(), size_t(kTextMaxLength - 1));
      for (uint32_t i = uint32_t(got.size()) + 1; i < 1200; i++)
        ASSERT_EQ(uint8_t(rdbyte(kTextBuffer + i)), 0xEE) << "kind " << kind << ": a byte written at " << i;
    }
  }
}

// The build's figures (texts/namekinds.s): the longest name of each kind 0 to 17, and the
// longest text before the surname of each pattern kind 6 to 14.
const int32_t kLongest[] = {zt3_sym::equ::NameLongest0,  zt3_sym::equ::NameLongest1,  zt3_sym::equ::NameLongest2,
                            zt3_sym::equ::NameLongest3,  zt3_sym::equ::NameLongest4,  zt3_sym::equ::NameLongest5,
                            zt3_sym::equ::NameLongest6,  zt3_sym::equ::NameLongest7,  zt3_sym::equ::NameLongest8,
                            zt3_sym::equ::NameLongest9,  zt3_sym::equ::NameLongest10, zt3_sym::equ::NameLongest11,
                            zt3_sym::equ::NameLongest12, zt3_sym::equ::NameLongest13, zt3_sym::equ::NameLongest14,
                            zt3_sym::equ::NameLongest15, zt3_sym::equ::NameLongest16, zt3_sym::equ::NameLongest17};
const int32_t kLead[] = {zt3_sym::equ::NameLead6,  zt3_sym::equ::NameLead7,  zt3_sym::equ::NameLead8,
                         zt3_sym::equ::NameLead9,  zt3_sym::equ::NameLead10, zt3_sym::equ::NameLead11,
                         zt3_sym::equ::NameLead12, zt3_sym::equ::NameLead13, zt3_sym::equ::NameLead14};

// The room of a kind: its longest name, or for a pattern the formatter's room after the text
// before the surname when that is more.
TEST_F(Names, TheRoomTableFollowsTheMeasuredLongestNames) {
  for (int k = 0; k <= 17; k++) {
    int room = kLongest[k];
    if (k >= 6 && k <= 14) room = std::max(room, kLead[k - 6] + zt3_sym::equ::FormatRoom);
    EXPECT_EQ(int(uint8_t(rdbyte(zt3_sym::NameRoomTable.addr + uint32_t(k)))), room) << "kind " << k;
    EXPECT_LE(kLongest[k], k >= 6 && k <= 10 ? 16 : 19) << "kind " << k;
  }
}

// docs/naming.md's table of the kinds gives the build's longest names (its last column).
TEST_F(Names, TheDocsGiveTheMeasuredLongestNames) {
  std::ifstream doc(std::string(KESTRANE_SOURCE_DIR) + "/docs/naming.md");
  ASSERT_TRUE(doc) << "docs/naming.md";
  std::set<int> rows;
  bool inKinds = false;
  for (std::string line; std::getline(doc, line);) {
    if (line.rfind("## ", 0) == 0) inKinds = line == "## The kinds";
    if (!inKinds || line.rfind("| ", 0) != 0 || !std::isdigit(uint8_t(line[2]))) continue;
    const int kind = std::stoi(line.substr(2));
    const size_t last = line.find_last_of('|', line.size() - 2);
    ASSERT_LE(kind, 17) << line;
    EXPECT_EQ(std::stoi(line.substr(last + 1)), kLongest[kind]) << line;
    rows.insert(kind);
  }
  EXPECT_EQ(rows.size(), 18u) << "a row for every kind 0 to 17";
}

}  // namespace
}  // namespace kt
