// Models drawn as the game draws an object (model_scene.h: the real render entry,
// interpreter, handlers, draw tree and fillers), through the real host's drawing and display
// conversion, against reference pictures: the opcode fixture (fixtures.models, compiled here
// by modelc and put into memory) from two views with different object words, and the game's
// Wren, escape capsule and two surface ports. The references were checked by eye; write them anew as
// docs/drawing.md says.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "host_picture.h"
#include "machine/body.h"
#include "model_scene.h"
#include "model_source.h"
#include "reference.h"
#include "zt3_symbols.h"

namespace {

constexpr uint32_t kFixtureAt = 0x90000;
const uint16_t kPalette[16] = {0x000, 0x222, 0x444, 0x666, 0x888, 0xAAA, 0xCCC, 0xEEE,
                               0x700, 0x070, 0x007, 0x770, 0x077, 0x707, 0x333, 0xFFF};

// The fixture's bytes, compiled from its source.
std::vector<uint8_t> FixtureBytes(const std::string& name) {
  std::ifstream in(FIXTURE_MODELS);
  std::ostringstream text;
  text << in.rdbuf();
  modelc::Compiled c;
  std::vector<modelc::Error> errors;
  const bool ok = modelc::Compile({{FIXTURE_MODELS, text.str()}}, c, errors);
  for (const modelc::Error& e : errors) ADD_FAILURE() << e.file << ":" << e.line << ": " << e.message;
  std::vector<uint8_t> bytes;
  if (!ok) return bytes;
  for (const modelc::Model& m : c.models)
    if (m.name == name) {
      std::string error;
      auto symbol = [](const std::string& s, uint16_t& v) {
        if (s != "txtSystemEscapeCapsule") return false;
        v = uint16_t(zt3_sym::equ::txtSystemEscapeCapsule);
        return true;
      };
      EXPECT_TRUE(modelc::ModelBytes(m, symbol, bytes, error)) << error;
    }
  EXPECT_FALSE(bytes.empty()) << "no fixture " << name;
  return bytes;
}

// The model (a game model by its label, or fixture bytes put at kFixtureAt) drawn in `v`
// through the host; the picture against the reference `name`.
void CheckModel(const std::string& name, const zt3_sym::Sym* label, const std::vector<uint8_t>& fixture,
                const scene::View& v, int wantNodesAtLeast) {
  std::vector<picture::Rgb> got;
  std::string error;
  scene::Drawn d;
  ASSERT_TRUE(picture::DrawThroughHost(ZT3_IMAGE, kPalette, [&] {
    hcalls[18] = [] {};  // no sound here
    uint32_t header = kFixtureAt;
    if (label) header = label->addr;
    for (size_t i = 0; i < fixture.size(); i++) MemWriteByte(kFixtureAt + uint32_t(i), fixture[i]);
    d = scene::Draw(header, v, Harness_Call);
    scene::Show(Harness_Call);
  }, got, error)) << error;
  EXPECT_TRUE(d.modelRun) << name;
  EXPECT_EQ(d.stackAfter, scene::kStack) << name;
  EXPECT_GE(d.nodes, wantNodesAtLeast) << name;
  CompareWithReference(got, name);
}

TEST(ModelPictures, TheOpcodeFixtureFromTwoViews) {
  const std::vector<uint8_t> fixture = FixtureBytes("OpcodeFixture");
  ASSERT_FALSE(fixture.empty());
  scene::View v;
  v.yaw = 150, v.pitch = 20, v.distance = 300, v.up = -18;
  v.words = {{0, 0x0000}, {1, 2}};
  CheckModel("opcode_fixture_front", nullptr, fixture, v, 10);
  // From behind and below, the mast light off (bit 4 of the phase), the globe at its
  // smallest, another plinth colour, the light from the left.
  v.yaw = 40, v.pitch = -25;
  v.words = {{0, 0xC010}, {1, 5}};
  v.light[0] = -0.7, v.light[1] = -0.3, v.light[2] = 0.6;
  CheckModel("opcode_fixture_rear", nullptr, fixture, v, 10);
}

TEST(ModelPictures, TheWrenAndTheEscapeCapsule) {
  scene::View v;
  v.yaw = 200, v.pitch = 25, v.distance = 250;
  CheckModel("wren_front", &zt3_sym::WrenModel, {}, v, 15);
  v.yaw = 20, v.pitch = 30, v.words = {{0, 0x20}};  // the fin's beacon on
  CheckModel("wren_rear", &zt3_sym::WrenModel, {}, v, 15);
  v = {};
  v.yaw = 130, v.pitch = 25, v.distance = 90, v.words = {{0, 0x10}};
  CheckModel("escape_capsule", &zt3_sym::EscapeCapsuleModel, {}, v, 15);
}

// Two surface ports as a ship on its approach sees them, the beacons lit: the ground port
// (its field, pads, tower, hangar and tanks) and the navy base (its rampart, turrets, pads
// and bunker).
TEST(ModelPictures, TwoSurfacePortsOnTheApproach) {
  scene::View v;
  v.yaw = 25, v.pitch = 28, v.distance = 200, v.words = {{0, 0x10}};
  CheckModel("port_ground", &zt3_sym::GroundPortModel, {}, v, 15);
  v.yaw = 200, v.pitch = 24, v.distance = 230;
  CheckModel("port_navy", &zt3_sym::NavyBaseModel, {}, v, 20);
}

}  // namespace
