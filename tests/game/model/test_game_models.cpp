// Every model of the game's tables drawn as the game draws an object (model_scene.h): from
// six directions at three distances, each run with no machine stop, within the bound of
// opcodes, the stack as it was, the draw buffer with room (and a model's nodes within its
// share of it), and the tree then drawn by the real walk and fillers; and each at its far
// disc's and its hidden size class.
#include <gtest/gtest.h>

#include <cmath>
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

// The draw buffer holds 65,434 bytes, the interpreter's guard keeps 23,912 of them free:
// about 41 KB for a frame's nodes. A busy scene (a port, ten ships, two bodies, effects)
// must fit, so no model's draw may take more than a tenth of that.
constexpr int kModelBufferShare = 4096;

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

// The image loaded; the fillers' host calls draw nothing here; a stop names the draw it ended.
bool LoadWithNamedStops() {
  Harness_Reset();
  if (!Harness_Load(ZT3_IMAGE)) return false;
  for (int i = 1; i < HCALL_SLOTS; i++)
    if (i != 33) hcalls[i] = [] {};
  stopCall = hcalls[33];
  hcalls[33] = [] {
    fprintf(stderr, "stopped while drawing %s\n", currentCase.c_str());
    stopCall();
  };
  return true;
}

TEST(GameModels, EachFromSixDirectionsAtThreeDistances) {
  ASSERT_TRUE(LoadWithNamedStops());
  const std::vector<GameModel> models = TableModels();
  ASSERT_GE(models.size(), 3u);
  struct Direction {
    const char* name;
    double yaw, pitch;
  } directions[] = {{"front", 180, 0}, {"rear", 0, 0}, {"left", 90, 0}, {"right", -90, 0}, {"above", 0, 90}, {"below", 0, -90}};
  int drawn = 0;
  for (const GameModel& m : models) {
    const int radius = MemReadWord(m.header + 14) & 0xFFFF;
    int opcodesMost = 0, bufferMost = 0;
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
        bufferMost = std::max(bufferMost, got.bufferBytes);
        scene::Show(Harness_Call);
        EXPECT_EQ(Regs[15], scene::kStack) << currentCase << ": the walk keeps the stack";
      }
    EXPECT_LT(opcodesMost, 2000) << m.name << ": a model's program runs a few hundred opcodes at most";
    EXPECT_LE(bufferMost, kModelBufferShare) << m.name << ": a model's nodes leave room for a busy scene";
  }
  EXPECT_GT(drawn, 0);
}

// The distance (model units) at which RenderObject's size class of the model is c: the
// position's bit length L gives the shift s = L - 13 below 2^31 and L - 14 above.
double DistanceOfClass(uint32_t header, int c) {
  const int e = int16_t(MemReadWord(header + 10)), ds = int16_t(MemReadWord(header + 12));
  const int bits = c + 13 <= 31 ? c + 13 : c + 14;
  return 1.5 * std::ldexp(1.0, bits - 1) / std::ldexp(1.0, e + ds);
}

// At its disc size class a model is one far disc, its program not run; from its hide class
// it is nothing at all; either way the draw keeps the stack and the tree is drawn.
TEST(GameModels, EachAtItsFarDiscAndHiddenSizeClasses) {
  ASSERT_TRUE(LoadWithNamedStops());
  int far = 0;
  for (const GameModel& m : TableModels()) {
    const int hide = MemReadWord(m.header + 16) & 0xFFFF, disc = MemReadWord(m.header + 20) & 0xFFFF;
    if (hide != 0x7FFF && disc != 0x7FFF) {  // a model may go from drawn to hidden
      EXPECT_LT(disc, hide) << m.name << ": a disc before it is hidden";
    }
    for (const auto& [cls, what] : {std::pair{disc, "disc"}, {hide, "hidden"}}) {
      if (cls == 0x7FFF) continue;
      for (double yaw : {180.0, 60.0}) {
        scene::View v;
        v.yaw = yaw, v.pitch = 10;
        v.distance = DistanceOfClass(m.header, cls);
        currentCase = m.name + " at its " + what + " size class " + std::to_string(cls);
        const scene::Drawn got = scene::Draw(m.header, v, Harness_Call);
        EXPECT_EQ(MemReadByte(scene::Record(2) + scene::fDrawSizeClass), cls) << currentCase;
        EXPECT_EQ(got.stackAfter, scene::kStack) << currentCase;
        EXPECT_FALSE(got.modelRun) << currentCase << ": its program is not run";
        EXPECT_LE(got.nodes, std::string(what) == "disc" ? 1 : 0) << currentCase;
        far += got.nodes;
        scene::Show(Harness_Call);
        EXPECT_EQ(Regs[15], scene::kStack) << currentCase;
      }
    }
  }
  EXPECT_GT(far, 0) << "some far discs are drawn";
}

}  // namespace
