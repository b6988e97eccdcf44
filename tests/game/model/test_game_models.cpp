// Every model of the game's tables drawn as the game draws an object (model_scene.h): from
// six directions at three distances, each run with no machine stop, within the bound of
// opcodes, the stack as it was, the draw buffer with room, and the tree then drawn by the
// real walk and fillers.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "machine/body.h"
#include "model_scene.h"
#include "zt3_symbols.h"

namespace {

using namespace zt3_sym;

std::string currentCase;
HostCall stopCall;

struct GameModel {
  std::string name;
  uint32_t header;
};

// The models the two tables name, each once, with the label they are drawn from.
std::vector<GameModel> TableModels() {
  std::vector<GameModel> models;
  std::set<uint32_t> seen;
  for (const Sym* table : {&DefaultModelTable, &BuiltInModelTable}) {
    uint32_t end = 0xFFFFFFFF;
    for (const Sym& s : all)
      if (s.addr > table->addr && s.addr < end) end = s.addr;
    for (uint32_t at = table->addr; at < end; at += 2) {
      const uint32_t header = table->addr + (MemReadWord(at) & 0xFFFF);
      if (!seen.insert(header).second) continue;
      std::string name = "?";
      for (const Sym& s : all)
        if (s.addr == header && std::string(s.name).size() > 5) name = s.name;
      models.push_back({name, header});
    }
  }
  return models;
}

TEST(GameModels, EachFromSixDirectionsAtThreeDistances) {
  Harness_Reset();
  ASSERT_TRUE(Harness_Load(ZT3_IMAGE));
  // The fillers' host calls draw nothing here; a stop names the draw it ended.
  for (int i = 1; i < HCALL_SLOTS; i++)
    if (i != 33) hcalls[i] = [] {};
  stopCall = hcalls[33];
  hcalls[33] = [] {
    fprintf(stderr, "stopped while drawing %s\n", currentCase.c_str());
    stopCall();
  };
  const std::vector<GameModel> models = TableModels();
  ASSERT_GE(models.size(), 3u);
  struct Direction {
    const char* name;
    double yaw, pitch;
  } directions[] = {{"front", 180, 0}, {"rear", 0, 0}, {"left", 90, 0}, {"right", -90, 0}, {"above", 0, 90}, {"below", 0, -90}};
  int drawn = 0;
  for (const GameModel& m : models) {
    const int radius = MemReadWord(m.header + 14) & 0xFFFF;
    int opcodesMost = 0;
    for (const Direction& d : directions)
      for (double radii : {0.8, 3.0, 30.0}) {
        scene::View v;
        v.yaw = d.yaw, v.pitch = d.pitch;
        v.distance = radii * (radius ? radius : 100);
        v.words = {{0, 0x1234}, {1, 0x5678}};
        currentCase = m.name + " from the " + d.name + " at " + std::to_string(radii) + " radii";
        const scene::Drawn got = scene::Draw(m.header, v, Harness_Call);
        EXPECT_EQ(got.stackAfter, scene::kStack) << currentCase << ": the stack as it was";
        EXPECT_FALSE(got.budgetSpent) << currentCase << ": the bound of opcodes";
        EXPECT_FALSE(got.bufferFull) << currentCase;
        if (radius && radii == 3.0) EXPECT_TRUE(got.modelRun) << currentCase << ": in view, its program runs";
        drawn += got.modelRun;
        opcodesMost = std::max(opcodesMost, got.opcodes);
        scene::Show(Harness_Call);
        EXPECT_EQ(Regs[15], scene::kStack) << currentCase << ": the walk keeps the stack";
      }
    EXPECT_LT(opcodesMost, 2000) << m.name << ": a model's program runs a few hundred opcodes at most";
  }
  EXPECT_GT(drawn, 0);
}

}  // namespace
