// Frames of the orbit view through the real host drawing and display conversion, compared
// pixel for pixel with the reference pictures kept beside this file (checked by eye when they
// were made): the place view of a developed star pair (its planets, moons and ports) after the
// docked start, from three angles at two zooms with the rings, markers, names and the clock
// line; with the rings and markers hidden, the names hidden, and the option row open. The
// player's ship is drawn in the view too (the live view's copy, its green marker).
// KESTRANE_WRITE_REFERENCE=dir writes the pictures (BMP and PNG) there instead of comparing; a
// mismatch leaves the picture drawn in the build tree.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host_picture.h"
#include "ship_fixture.h"

namespace {

using picture::Rgb;
using namespace ship;

struct View {
  int motionX, motionY;
  uint32_t mantissa;
  int exponent;
  uint32_t flags;  // orbitViewFlags before the frame (bit 4 the live view)
  uint32_t key;    // the frame's key, 0 none
  int focus = 114;
};

void CallGame(uint32_t addr) {
  Regs[14] = 0x148;
  Regs[13] = zt3_sym::ServiceJumpTable.addr;
  Regs[15] = 0xF0000;
  Regs[12] = 0xD148;
  Harness_Call(addr);
}
void Slot(int k) {
  Regs[9] = zt3_sym::ModuleHeader5.addr;
  CallGame(zt3_sym::ModuleHeader5.addr + 4 + 4 * uint32_t(k));
}
void Set(int off, int bytes, uint32_t v) {
  if (bytes == 1) MemWriteByte(0x148 + uint32_t(off), int(v));
  if (bytes == 2) MemWriteWord(0x148 + uint32_t(off), int(v));
  if (bytes == 4) MemWriteLong(0x148 + uint32_t(off), int(v));
}

// The docked start (kind 0), then the live view of a developed pair made the ship's place: the
// pair generated into the live table about the ship, the view opened on it and one frame.
void Frame(const View& v) {
  using namespace zt3_sym;
  hcalls[33] = StandIn;
  harness_dispatch_hook = StandInForService;
  standInServices = {131, 132, 137};
  onRequest = nullptr;
  CallGame(ResetModelAndTextTables.addr);
  CallGame(InitModuleTable.addr);
  MemWriteLong(0x148 + eq::mainObjectAreaBase, 0xD148);
  CallGame(InitObjectSlots.addr);
  CallGame(SetDrawNodeBuffer.addr);
  CallGame(SetDefaultPalettes.addr);
  Set(eq::gameClock, 4, 0x80000000u);
  Set(eq::gameClockDay, 4, 0x11d5a0);
  Set(eq::frameCounter, 1, 1);
  Regs[0] = 0x0001;
  CallGame(Module2Init.addr);
  Regs[0] = 0x0001;
  CallGame(Module5Init.addr);
  Regs[0] = 0x0001;
  CallGame(ShipControlStart.addr);
  // The pair at the ship's place: module 2's destination, generated into the live table with
  // the ship kept (its parent the pair's first star).
  Set(eq::destinationSeed, 4, 0x3A51C0DE), Set(eq::destinationSeed + 4, 4, 0x0BADF00D);
  Set(eq::destinationAreaByte, 1, 255), Set(eq::destinationWord, 1, 2);
  const uint32_t ship = uint32_t(MemReadLong(0x148 + eq::playerObject));
  const int shipSlot = MemReadByte(ship + 93) & 0xFF;
  for (int s = 1; s <= 114; s++)
    if (s != shipSlot) MemWriteByte(0xD148 + uint32_t(s), 0);
  CallGame(GetDestinationBodyParams.addr);
  constexpr uint32_t kList = 0x80000;
  Regs[2] = 0, Regs[8] = kList, Regs[9] = ModuleHeader0.addr;
  Regs[4] = 0x80000000u, Regs[5] = 0x11d5a0;
  const uint32_t inputs[8] = {Regs[0], Regs[1], Regs[2], Regs[3], Regs[4], Regs[5], Regs[6], Regs[7]};
  const uint32_t name = Regs[10];
  CallGame(GenerateBodies.addr);
  for (int i = 0; i < 8; i++) Regs[i] = inputs[i];
  Regs[2] = 1, Regs[8] = kList, Regs[9] = ModuleHeader0.addr, Regs[10] = name;
  CallGame(GenerateBodies.addr);
  MemWriteByte(ship + 68, 113);
  MemWriteLong(ship + 44, 900000000), MemWriteLong(ship + 48, 0), MemWriteLong(ship + 52, -2000000000);
  MemWriteLong(ship + 56, 3), MemWriteLong(ship + 60, 0), MemWriteLong(ship + 64, -2);
  Set(eq::savedOrbitFocus, 1, uint32_t(v.focus));
  Set(eq::savedOrbitViewZoom, 2, v.mantissa), Set(eq::savedOrbitViewZoom + 2, 2, uint32_t(v.exponent));
  Slot(1);
  Set(eq::orbitViewFlags, 1, v.flags);
  Set(eq::mouseMotion, 2, uint32_t(v.motionX) & 0xFFFF), Set(eq::mouseMotion + 2, 2, uint32_t(v.motionY) & 0xFFFF);
  Set(eq::keyQueueState, 1, v.key ? 0xFF : 0), Set(eq::pendingKey, 1, v.key), Set(eq::heldKey, 1, 0);
  CallGame(ResetDrawTree.addr);
  Set(eq::frameCounter, 1, 2);
  Set(eq::frameGameTicks, 4, 994), Set(eq::frameRealTicks, 4, 994);
  Slot(3);
  Regs[9] = 0x148 + eq::pendingPalettes;
  CallGame(CommitExtPalette.addr);
  if (MemReadByte(0x148 + eq::viewFlags) & 1) CallGame(FillViewAreaBlue.addr);
  CallGame(RenderDrawTree.addr);
  Slot(4);
  for (uint32_t i = 0; i < 16; i++)
    MemWriteWord(picture::kMainPal + 2 * i, MemReadWord(0x148 + eq::pendingPalettes + 2 * i));
  if (MemReadByte(0x148 + eq::panelPaletteFlag))
    for (uint32_t i = 0; i < 16; i++)
      MemWriteWord(picture::kCtrlPal + 2 * i, MemReadWord(0x148 + eq::panelPalette + 2 * i));
  harness_dispatch_hook = nullptr;
}

void Check(const std::string& name, const View& v) {
  uint16_t palette[16];
  for (uint32_t i = 0; i < 16; i++) palette[i] = uint16_t(MemReadWord(zt3_sym::DefaultPalettePair.addr + 2 * i));
  std::vector<Rgb> got;
  std::string error;
  ASSERT_TRUE(picture::DrawThroughHost(ZT3_IMAGE, palette, [&] { Frame(v); }, got, error)) << error;
  picture::CheckReference(got, name, REFERENCE_DIR, DRAWN_DIR, true);
}

// Three angles of the camera about the pair's centre, at the whole system's zoom and nearer in.
TEST(OrbitImage, ThePairFromThreeAnglesAtTwoZooms) {
  const struct {
    const char* name;
    int x, y;
  } angles[] = {{"a", 256, 256}, {"b", 256, 200}, {"c", 330, 120}};
  for (const auto& a : angles) {
    Check(std::string("orbit_far_") + a.name, {a.x, a.y, 0x7FFF, 58, 0x10, 0});
    Check(std::string("orbit_near_") + a.name, {a.x, a.y, 0x6000, 54, 0x10, 0});
  }
}

TEST(OrbitImage, RingsAndMarkersHiddenThenTheNames) {
  Check("orbit_no_rings", {256, 200, 0x7FFF, 58, 0x14, 0});
  Check("orbit_no_names", {256, 200, 0x7FFF, 58, 0x12, 0});
}

// F9 opens the option row over F7 to F10, its F9 mark showing the rings hidden.
TEST(OrbitImage, TheOptionRowOpen) {
  Check("orbit_option_row", {256, 200, 0x7FFF, 58, 0x14, 0xF9});
}

}  // namespace
