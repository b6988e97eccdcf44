// The title's scenes through the real renderer: each window at its first, middle and last
// phase drawn by StepTitleSequence with no machine stop, within the bound of opcodes, the
// stack as it was, the draw buffer with room, and the tree then drawn by the real walk and
// fillers; and every model of the title's table reached by some window's scene.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "model_source.h"
#include "title_fixture.h"

namespace title_test {
namespace {

using namespace zt3_sym;

std::string currentCase;
HostCall stopCall;

class TitleModels : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    stoodIn.clear();
    stopCall = hcalls[33];
    hcalls[33] = [] {
      fprintf(stderr, "stopped while drawing %s\n", currentCase.c_str());
      stopCall();
    };
  }
};

uint32_t WindowClock(int k, double share) {
  static const uint32_t start[24] = {0,       381760,  1428288, 1619168, 2000928, 2382688, 3337088, 3527968,
                                     3718848, 3909728, 4100608, 4673248, 4959568, 5723088, 6104848, 6486608,
                                     6868368, 7250128, 7727328, 7918208, 8490848, 8777168, 9874728, 10733688};
  return start[k - 1] + uint32_t(share * double(start[k] - 1 - start[k - 1]));
}

TEST_F(TitleModels, EachWindowAtItsFirstMiddleAndLastPhase) {
  for (int k = 1; k <= 23; k++)
    for (const double share : {0.0, 0.5, 1.0}) {
      currentCase = "window " + std::to_string(k) + " at " + std::to_string(share);
      MemWriteLong(modelOpcodeBudget.addr, 0x77777777);
      Step(WindowClock(k, share));
      EXPECT_EQ(Regs[15], 0xF0000u) << currentCase << ": the stack as it was";
      const uint32_t budget = AbsL(modelOpcodeBudget.addr);
      EXPECT_NE(budget, 0x77777777u) << currentCase << ": the scene is drawn";
      EXPECT_LT(65536 - int(budget), 3000) << currentCase << ": a scene runs a few thousand opcodes at most";
      EXPECT_EQ(MemReadByte(drawBufferFullFlag.addr), 0) << currentCase;
      const uint32_t bytes = AbsL(drawNodeAllocPtr.addr) - AbsL(drawTreeBase.addr);
      EXPECT_LT(bytes, 24000u) << currentCase << ": the nodes leave the buffer room";
      Regs[9] = G + pendingPalettes;
      Regs[15] = 0xF0000;
      Call(CommitExtPalette.addr);
      Regs[15] = 0xF0000;
      Call(RenderDrawTree.addr);
      EXPECT_EQ(Regs[15], 0xF0000u) << currentCase << ": the walk keeps the stack";
    }
}

// The game's model sources as the build compiles them (the font it traces included).
const modelc::Compiled& GameModels() {
  static modelc::Compiled c = [] {
    std::vector<modelc::Source> sources;
    std::vector<std::filesystem::path> paths{GAME_FONT_MODELS};
    for (const auto& e : std::filesystem::directory_iterator(std::string(KESTRANE_SOURCE_DIR) + "/game/data/models"))
      if (e.path().extension() == ".models") paths.push_back(e.path());
    for (const auto& path : paths) {
      std::ifstream in(path);
      std::ostringstream t;
      t << in.rdbuf();
      sources.push_back({path.string(), t.str()});
    }
    modelc::Compiled out;
    std::vector<modelc::Error> errors;
    EXPECT_TRUE(modelc::Compile(sources, out, errors));
    return out;
  }();
  return c;
}

// Every model the title's table names but model 0 is drawn by a scene: a record's model, or a
// child of one (at any depth). The records name their models through the table.
TEST_F(TitleModels, EveryModelOfTheTitlesTableIsInAScene) {
  const modelc::Compiled& c = GameModels();
  std::map<std::string, const modelc::Model*> byName;
  std::map<int, std::string> titleNumbers;
  for (const modelc::Model& m : c.models) {
    byName[m.name] = &m;
    for (const auto& [table, number] : m.placements)
      if (table == "title") titleNumbers[number] = m.name;
  }
  ASSERT_TRUE(titleNumbers.count(0)) << "the title's table has a model 0";
  std::set<std::string> reached;
  std::vector<std::string> todo;
  for (int k = 1; k <= 23; k++) {
    const uint32_t number = AbsW(SymAddr("TitleScene" + std::to_string(k)) + 90);
    ASSERT_TRUE(titleNumbers.count(int(number))) << "window " << k << " names model " << number;
    todo.push_back(titleNumbers[int(number)]);
  }
  while (!todo.empty()) {
    const std::string n = todo.back();
    todo.pop_back();
    if (!reached.insert(n).second || !byName.count(n)) continue;
    for (const auto& u : byName[n]->children) todo.push_back(u.name);
  }
  for (const auto& [number, name] : titleNumbers)
    if (number) EXPECT_TRUE(reached.count(name)) << name << " (title " << number << ") is in no scene";
}

}  // namespace
}  // namespace title_test
