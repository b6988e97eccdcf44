// The models of the renderer's second half drawn from the game's own model table by the real
// view-position entry, interpreter, draw tree, fillers and host, compared pixel for pixel with
// outline_scene.bmp: the station at its docking face (an outline polygon with a round hole,
// its name in 3-D text, its labels, tubes lit from the side, the turret child in its eight
// orientations) and the Kite seen from the side and from behind (a hull curved in plan, tube
// nacelles from the side and end on, teardrop flames).
// (In draw_image_tests; reference.h says how the references are written anew.)
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "host_picture.h"
#include "model_standin.h"
#include "model_scene.h"
#include "reference.h"
#include "zt3_symbols.h"

namespace {

constexpr uint32_t kGvb = 0x148, kRecords = 0xC0000;

// The model of the default table at number `number` placed in view space: turned by yaw and
// pitch (degrees), its origin at `origin`, named `name`, its phase word `phase`; drawn into the
// tree that is being built.
void Place(int slot, int number, double yaw, double pitch, std::array<int32_t, 3> origin, const char* name, int phase) {
  const uint32_t record = kRecords + 0x200 * uint32_t(slot);
  for (uint32_t i = 0; i < 286; i++) MemWriteByte(record + i, 0);
  int16_t m[9];
  standin::TurnedMatrix(yaw * M_PI / 180, pitch * M_PI / 180, m);
  standin::WriteRecord(record, m, origin.data(), number);
  for (size_t i = 0; name[i]; i++) MemWriteByte(record + 246 + uint32_t(i), name[i]);
  MemWriteWord(record + 114, phase);
  Regs[14] = record;
  Regs[15] = 0xF0000;
  Harness_Call(zt3_sym::RenderModelAtViewPosition.addr);
  ASSERT_EQ(Regs[15], 0xF0000u);
}

// A frame begun: the tree emptied, the game's own model table, the light from above, to the
// left and behind the eye, and the white light's shades.
void BeginFrame() {
  using namespace zt3_sym;
  Regs[14] = kGvb;
  Regs[15] = 0xF0000;
  Harness_Call(ResetDrawTree.addr);
  MemWriteLong(kGvb + 14470, int(DefaultModelTable.addr));
  const int light[3] = {12000, -22000, 20000};
  for (uint32_t i = 0; i < 3; i++) MemWriteWord(kGvb + 556 + 2 * i, light[i]);
  for (uint32_t i = 0; i < 16; i++) MemWriteByte(kGvb + 576 + i, MemReadByte(LightRecordTable.addr + i));
}

// The frame's colours committed and its tree drawn into the back screen.
void ShowFrame() {
  using namespace zt3_sym;
  Regs[9] = picture::kMainPal;
  Regs[13] = ServiceJumpTable.addr;
  Regs[14] = kGvb;
  Regs[15] = 0xF0000;
  Harness_Call(CommitExtPalette.addr);
  Regs[15] = 0xF0000;
  Harness_Call(RenderDrawTree.addr);
  ASSERT_EQ(Regs[15], 0xF0000u);
  EXPECT_EQ(MemReadByte(zt3_sym::drawBufferFullFlag.addr), 0);
}

void DrawScene() {
  BeginFrame();
  const int station = scene::DefaultNumber(zt3_sym::HubModel.addr), kite = scene::DefaultNumber(zt3_sym::KiteModel.addr);
  ASSERT_GE(station, 0);
  ASSERT_GE(kite, 0);
  Place(0, station, 125, 38, {-5600, 1300, 44000}, "Halcyon Orbital", 32);
  Place(1, kite, 110, -35, {2100, 1250, 7000}, "", 4);
  Place(2, kite, -12, 12, {1900, -1350, 7600}, "", 0);
  ShowFrame();
}

// The station's docking face near: the bay's round opening, the name above it, the labels.
void DrawDock() {
  BeginFrame();
  Place(0, scene::DefaultNumber(zt3_sym::HubModel.addr), 8, 6, {-300, -900, 18000}, "Halcyon Orbital", 32);
  ShowFrame();
}

void CheckPicture(void (*draw)(), const std::string& name) {
  static const uint16_t palette[16] = {0x000, 0x222, 0x444, 0x666, 0x888, 0xAAA, 0xCCC, 0xEEE,
                                       0x700, 0x070, 0x007, 0x770, 0x077, 0x707, 0x333, 0xFFF};
  std::vector<picture::Rgb> got;
  std::string error;
  ASSERT_TRUE(picture::DrawThroughHost(ZT3_IMAGE, palette, draw, got, error)) << error;
  CompareWithReference(got, name);
}

TEST(OutlineImage, TheStationAndTheKiteMatchTheReference) { CheckPicture(DrawScene, "outline_scene"); }

TEST(OutlineImage, TheDockingFaceMatchesTheReference) { CheckPicture(DrawDock, "outline_dock"); }

}  // namespace
