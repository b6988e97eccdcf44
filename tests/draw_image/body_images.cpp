// The bodies of the game drawn as a frame of the game draws them (model_scene.h: the real
// render entry, interpreter, body opcode, draw tree, fillers and host), compared pixel for
// pixel with the reference pictures body_*.bmp beside this file: the four bodies far off,
// the earth-like world from orbit at three sun angles and two detail settings and from just
// above its surface under its sky, the moon near, the gas giant from orbit and the star near;
// and every other planet, moon and star of the places, ten to a frame.
// KESTRANE_WRITE_REFERENCE=dir writes the pictures there (and a PNG at 2x beside each, for a
// look) instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness.h"
#include "host_picture.h"
#include "model_scene.h"
#include "zt3_symbols.h"

namespace {

using picture::Rgb;

constexpr uint16_t kPalette[16] = {0x000, 0x222, 0x444, 0x666, 0x888, 0xAAA, 0xCCC, 0xEEE,
                                   0x700, 0x070, 0x007, 0x770, 0x077, 0x707, 0x001, 0xFFF};

uint32_t ModelHeader(const std::string& name) {
  for (const zt3_sym::Sym& s : zt3_sym::all)
    if (s.name == name + "Model" && s.addr >= zt3_sym::ContentStart.addr) return s.addr;
  return 0;
}

// One body of a picture: the model, the view of it, and the seed of its surface.
struct Shot {
  std::string model;
  scene::View view;
};

scene::View View(double distance, double right, double up, std::array<double, 3> light, int detail = 1, double yaw = 150,
                 double pitch = 20) {
  scene::View v;
  v.distance = distance, v.right = right, v.up = up, v.yaw = yaw, v.pitch = pitch, v.detail = detail;
  for (int i = 0; i < 3; i++) v.light[i] = light[size_t(i)];
  v.words = {{2, 0x2A5E}, {3, 0x71C3}};  // the object's long +118: the seed of its coastlines
  return v;
}

// The shots drawn into one frame, the view cleared to palette colour 14 first (the sky), whose
// value is then what the frame left in the pending palette.
void DrawShots(const std::vector<Shot>& shots) {
  using namespace zt3_sym;
  Regs[14] = scene::kGvb;
  Regs[15] = scene::kStack;
  Harness_Call(ResetDrawTree.addr);
  MemWriteWord(scene::kGvb + 546, 0);  // skyColourFlag
  for (const Shot& s : shots) {
    const uint32_t header = ModelHeader(s.model);
    ASSERT_NE(header, 0u) << s.model;
    scene::SetUp(header, s.view);
    // The detail setting's third word, the halo bands' threshold, as the options set it.
    static const int kThreshold[4] = {0x4200, 0x4100, 0x4030, 0};
    MemWriteWord(scene::kGvb + 544, kThreshold[s.view.detail + 2]);
    Regs[11] = scene::Record(1);
    Regs[14] = scene::Record(2);
    Regs[15] = scene::kStack;
    Harness_Call(RenderObject.addr);
    ASSERT_EQ(Regs[15], scene::kStack) << s.model;
    ASSERT_EQ(MemReadByte(drawBufferFullFlag.addr), 0) << s.model;
  }
  for (uint32_t i = 0; i < 320 * 168; i++) MemWriteByte(picture::kBack + i, 14);
  MemWriteWord(picture::kMainPal + 28, int(MemReadWord(scene::kGvb + 15876 + 28)));
  scene::Show(Harness_Call);
}

std::vector<Rgb> Draw(const std::vector<Shot>& shots) {
  std::vector<Rgb> got;
  std::string error;
  uint16_t palette[16];
  for (int i = 0; i < 16; i++) palette[i] = kPalette[i];
  EXPECT_TRUE(picture::DrawThroughHost(ZT3_IMAGE, palette, [&] { DrawShots(shots); }, got, error)) << error;
  return got;
}

void Check(const std::vector<Shot>& shots, const std::string& name) {
  const std::vector<Rgb> got = Draw(shots);
  ASSERT_EQ(got.size(), size_t(320 * 200));
  if (const char* dir = getenv("KESTRANE_WRITE_REFERENCE")) {
    ASSERT_TRUE(picture::WriteBmp8(std::string(dir) + "/" + name + ".bmp", got, 320, 200));
    std::vector<Rgb> big(640 * 336);
    for (int y = 0; y < 336; y++)
      for (int x = 0; x < 640; x++) big[size_t(y * 640 + x)] = got[size_t((y / 2) * 320 + x / 2)];
    picture::WritePng(std::string(dir) + "/" + name + ".png", big, 640, 336);
    GTEST_SKIP() << "reference written";
  }
  const std::string reference = std::string(REFERENCE_DIR) + "/" + name + ".bmp";
  std::vector<Rgb> want;
  int w = 0, h = 0;
  ASSERT_TRUE(picture::ReadBmp(reference, want, w, h)) << reference;
  ASSERT_EQ(w * h, 320 * 200);
  int bad = 0, first = -1;
  for (size_t i = 0; i < got.size(); i++)
    if (!(got[i] == want[i]) && bad++ == 0) first = int(i);
  const std::string drawn = std::string(DRAWN_DIR) + "/" + name + "_drawn.bmp";
  if (bad) picture::WriteBmp8(drawn, got, 320, 200);
  EXPECT_EQ(bad, 0) << name << ": first at x " << first % 320 << " y " << first / 320 << "; drawn picture in " << drawn;
}

const std::array<double, 3> kSunBehindLeft = {0.5, -0.45, 0.74}, kSunRight = {-0.95, -0.1, 0.3},
                            kSunAcross = {0.3, 0.9, 0.3}, kSunBeyond = {-0.3, 0.2, -0.93};

TEST(BodyImages, TheFourBodiesFarOff) {
  Check({{"StarYellow", View(1500, -700, 150, kSunBehindLeft)},
         {"GasGiantBanded", View(1500, -200, -60, kSunBehindLeft)},
         {"MoonRocky", View(1500, 250, 120, kSunBehindLeft)},
         {"WorldEarthlike", View(1500, 650, -80, kSunBehindLeft)}},
        "body_far");
}

TEST(BodyImages, TheEarthlikeWorldFromOrbitAtThreeSunAnglesAndTwoDetails) {
  Check({{"WorldEarthlike", View(50, 100, -20, kSunBehindLeft, 1, 270, 10)}}, "body_earth_day");
  Check({{"WorldEarthlike", View(50, 100, -20, kSunAcross, 1, 270, 10)}}, "body_earth_dusk");
  Check({{"WorldEarthlike", View(50, 100, -20, kSunAcross, -2, 270, 10)}}, "body_earth_dusk_coarse");
  Check({{"WorldEarthlike", View(50, 100, -20, kSunBeyond, 1, 270, 10)}}, "body_earth_night");
}

TEST(BodyImages, TheEarthlikeWorldFromJustAboveItsSurfaceUnderItsSky) {
  Check({{"WorldEarthlike", View(9, 0, -100, {0.3, -0.9, 0.3}, 1, 250, -80)}}, "body_earth_surface");
}

TEST(BodyImages, TheMoonNearTheGiantFromOrbitAndTheStar) {
  Check({{"MoonRocky", View(300, 20, 0, kSunRight, 1, 150, 20)}}, "body_moon_near");
  Check({{"GasGiantBanded", View(80, 110, -40, kSunBehindLeft, 1, 120, 25)}}, "body_giant_orbit");
  Check({{"StarYellow", View(100, -110, 40, {110, -40, -100}, 1, 60, 0)}}, "body_star_near");  // its own light
}

// Four bodies of the places in one frame, as a frame of the game holds a few (their colours
// share its sixteen slots), each at ten of its radii, in a row across the view.
void CheckRow(const std::vector<std::pair<std::string, double>>& bodies, const std::string& name) {
  std::vector<Shot> shots;
  for (size_t i = 0; i < bodies.size(); i++) {
    const double r = bodies[i].second, column = double(i) - 1.5;
    shots.push_back({bodies[i].first, View(10 * r, 3.3 * r * column, 0, kSunBehindLeft)});
  }
  Check(shots, name);
}

TEST(BodyImages, ThePlanetsMoonsAndGiantsOfThePlaces) {
  CheckRow({{"MoonFrozen", 95}, {"MoonCratered", 125}, {"WorldDesert", 104}, {"WorldIce", 68.5}}, "body_moons_dry");
  CheckRow({{"RockyPlanet", 92}, {"WorldSettled", 98}, {"WorldTemperate", 90}, {"WorldOcean", 106}}, "body_worlds_wet");
  CheckRow({{"GreyMoon", 92}, {"GasGiant", 58.5}, {"GasGiantIce", 94}}, "body_start_and_ice_giant");
}

TEST(BodyImages, TheStarsOfThePlaces) {
  CheckRow({{"BrownDwarf", 70}, {"StarRedDwarf", 48}, {"StarRedOrange", 64}, {"StarOrange", 60}}, "body_stars_cool");
  CheckRow({{"StarYellowWhite", 96}, {"StarWhite", 104}, {"StarBlueWhite", 112}, {"StarBlueGiant", 127}}, "body_stars_hot");
  CheckRow({{"StarOrangeGiant", 127}, {"StarRedGiant", 127}, {"StarWhiteDwarf", 64}}, "body_stars_giant");
}

}  // namespace
