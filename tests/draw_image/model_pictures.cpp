// Models drawn as the game draws an object (model_scene.h: the real render entry,
// interpreter, handlers, draw tree and fillers), through the real host's drawing and display
// conversion, against reference pictures: the opcode fixture (fixtures.models, compiled here
// by modelc and put into memory) from two views with different object words, and the game's
// Wren, escape capsule and two surface ports. The references were checked by eye; write them anew as
// docs/drawing.md says.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"
#include "host_picture.h"
#include "machine/body.h"
#include "model_content.h"
#include "model_scene.h"
#include "model_source.h"
#include "reference.h"
#include "zt3_symbols.h"

namespace {

const uint16_t kPalette[16] = {0x000, 0x222, 0x444, 0x666, 0x888, 0xAAA, 0xCCC, 0xEEE,
                               0x700, 0x070, 0x007, 0x770, 0x077, 0x707, 0x333, 0xFFF};

// The fixtures, compiled among the game's model sources and laid out as the image lays out
// its content.
const content::Laid& Fixtures() {
  static const content::Laid laid = [] {
    content::Laid l;
    const bool ok = content::CompileOver(GAME_MODEL_SOURCES, TEXT_IDS, FIXTURE_MODELS, l);
    for (const modelc::Error& e : l.errors) ADD_FAILURE() << e.file << ":" << e.line << ": " << e.message;
    EXPECT_TRUE(ok) << l.error;
    return l;
  }();
  return laid;
}

// The model (a game model by its label, or a fixture by its name) drawn in `v` through the
// host; the picture against the reference `name`.
scene::Drawn DrawModel(const zt3_sym::Sym* label, const std::string& fixture, const scene::View& v,
                       std::vector<picture::Rgb>& got) {
  std::string error;
  scene::Drawn d;
  EXPECT_TRUE(picture::DrawThroughHost(ZT3_IMAGE, kPalette, [&] {
    hcalls[18] = [] {};  // no sound here
    uint32_t header = 0;
    scene::Table table = scene::GameTable();
    if (label) {
      header = label->addr;
    } else {
      content::Put(Fixtures());
      header = content::Header(Fixtures(), fixture);
      table = content::DefaultTable(Fixtures());
    }
    d = scene::Draw(header, v, Harness_Call, table);
    scene::Show(Harness_Call);
  }, got, error)) << error;
  return d;
}
void CheckModel(const std::string& name, const zt3_sym::Sym* label, const std::string& fixture, const scene::View& v,
                int wantNodesAtLeast) {
  std::vector<picture::Rgb> got;
  const scene::Drawn d = DrawModel(label, fixture, v, got);
  EXPECT_TRUE(d.modelRun) << name;
  EXPECT_EQ(d.stackAfter, scene::kStack) << name;
  EXPECT_GE(d.nodes, wantNodesAtLeast) << name;
  CompareWithReference(got, name);
}

TEST(ModelPictures, TheOpcodeFixtureFromTwoViews) {
  const std::string fixture = "OpcodeFixture";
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
  CheckModel("wren_front", &zt3_sym::WrenModel, "", v, 15);
  v.yaw = 20, v.pitch = 30, v.words = {{0, 0x20}};  // the fin's beacon on
  CheckModel("wren_rear", &zt3_sym::WrenModel, "", v, 15);
  v = {};
  v.yaw = 130, v.pitch = 25, v.distance = 90, v.words = {{0, 0x10}};
  CheckModel("escape_capsule", &zt3_sym::EscapeCapsuleModel, "", v, 15);
}

// Two surface ports as a ship on its approach sees them, the beacons lit: the ground port
// (its field, pads, tower, hangar and tanks) and the navy base (its rampart, turrets, pads
// and bunker).
TEST(ModelPictures, TwoSurfacePortsOnTheApproach) {
  scene::View v;
  v.yaw = 25, v.pitch = 28, v.distance = 200, v.words = {{0, 0x10}};
  CheckModel("port_ground", &zt3_sym::GroundPortModel, "", v, 15);
  v.yaw = 200, v.pitch = 24, v.distance = 230;
  CheckModel("port_navy", &zt3_sym::NavyBaseModel, "", v, 20);
}

// A draw tree that fills the whole draw buffer leaves the palettes the frame is shown with
// alone: the frame's colours still go into the main palette, the panel's is as it was, and
// the tree is drawn to its end (a palette inside the buffer was written over by nodes, and
// the colours then written over the nodes).
TEST(ModelPictures, ADrawBufferFilledToItsEndLeavesThePalettesAlone) {
  scene::View v;
  v.yaw = 0, v.pitch = 0, v.distance = 200;
  std::vector<picture::Rgb> got;
  const scene::Drawn d = DrawModel(nullptr, "BufferFiller", v, got);
  EXPECT_TRUE(d.bufferFull) << "the buffer is filled";
  EXPECT_GT(d.bufferBytes, 0xE8000 - 0xE0062) << "past where the palettes lay in the buffer";
  EXPECT_EQ(d.stackAfter, scene::kStack);
  EXPECT_EQ(MemReadWord(picture::kMainPal) & 0xFFF, kPalette[0]);
  EXPECT_EQ(MemReadWord(picture::kMainPal + 30) & 0xFFF, kPalette[15]);
  for (uint32_t i = 0; i < 16; i++) EXPECT_EQ(MemReadWord(picture::kCtrlPal + 2 * i) & 0xFFFF, int(0x111 * i ^ 0x00F)) << i;
  // The line's green in the view.
  int green = 0;
  for (int i = 0; i < 168 * picture::kWidth; i++) green += got[size_t(i)].g > got[size_t(i)].r + 40;
  EXPECT_GT(green, 30) << "the line is drawn";
}

}  // namespace
