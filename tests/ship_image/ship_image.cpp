// Frames of the flight view made by the ship module at the start place, through the real host
// drawing and display conversion, compared pixel for pixel with the reference pictures kept
// beside this file (checked by eye when they were made): the docked start, the rear, aimed
// and outside views (at the ground port too), an obstructed outside camera, the jump's effect
// ahead and behind, and the rocky planet seen from high over the ground port.
// The pictures stand in for services 131, 132 and 137 (the collision tests and the ray):
// nothing near, nothing hit (or, for the obstructed camera, a hit at once), so that each shows
// its view alone, whatever the contact or the ray test would make of the scene. KESTRANE_WRITE_REFERENCE=dir writes the
// pictures (BMP and PNG) there instead of comparing; a mismatch leaves the picture drawn in
// the build tree.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host_picture.h"
#include "ship_fixture.h"

namespace {

using picture::Rgb;
using namespace ship;

constexpr uint32_t kMainPal = picture::kMainPal;

// The game's start as the title's key '1', '2' or '3' (kind 0, 1 or 2) makes it, and one
// frame of the flight view: the state's slot-3 handler, the colours committed, the view
// filled when asked and the draw tree drawn. `before` changes the state between the start
// and the frame.
std::function<void()> afterDraw;  // drawn over the frame (the overlay, the panel)

void Frame(int kind, const std::function<void()>& before, bool obstructed = false) {
  using namespace zt3_sym;
  hcalls[33] = StandIn;
  harness_dispatch_hook = StandInForService;
  standInServices = {131, 132, 137};
  standInRoutines = {};
  onRequest = [obstructed](Request& r) {
    if (r.Is(Request::Service, 131) || r.Is(Request::Service, 132)) {
      Regs[0] = 0, Regs[1] = 0, Regs[2] = 0xFFFFFFFF, Regs[3] = 0;
      N = 0, nZ = 0;
    } else if (r.Is(Request::Service, 137)) {
      Regs[2] = obstructed ? 0 : Regs[7];
      Regs[3] = 0, Regs[0] = 0;
      N = 0, nZ = 1;
    }
  };
  auto call = [](uint32_t addr) {
    Regs[14] = 0x148;
    Regs[13] = ServiceJumpTable.addr;
    Regs[15] = 0xF0000;
    Harness_Call(addr);
  };
  call(ResetModelAndTextTables.addr);
  call(InitModuleTable.addr);
  MemWriteLong(0x148 + eq::mainObjectAreaBase, 0xD148);
  Regs[12] = 0xD148;
  call(InitObjectSlots.addr);
  call(SetDrawNodeBuffer.addr);
  call(SetDefaultPalettes.addr);
  MemWriteLong(0x148 + eq::gameClock, 0x80000000);
  MemWriteLong(0x148 + eq::gameClockDay, 0x11d5a0);
  MemWriteByte(0x148 + eq::frameCounter, 1);
  Regs[0] = uint32_t(kind << 8 | 1);
  call(Module2Init.addr);  // module 2 first, as ResetModules takes them
  Regs[0] = uint32_t(kind << 8 | 1);
  call(ShipControlStart.addr);
  before();
  call(ResetDrawTree.addr);
  MemWriteByte(0x148 + eq::frameCounter, 2);
  MemWriteLong(0x148 + eq::frameGameTicks, 994);
  MemWriteLong(0x148 + eq::frameRealTicks, 994);
  call(ShipControlTick.addr);
  Regs[9] = 0x148 + eq::pendingPalettes;
  call(CommitExtPalette.addr);
  if (MemReadByte(0x148 + eq::viewFlags) & 1) call(FillViewAreaBlue.addr);
  call(RenderDrawTree.addr);
  if (afterDraw) afterDraw();
  // The frame's palette as the flip would make it current, and the console's as its pages
  // stored it.
  for (uint32_t i = 0; i < 16; i++) MemWriteWord(kMainPal + 2 * i, MemReadWord(0x148 + eq::pendingPalettes + 2 * i));
  if (MemReadByte(0x148 + eq::panelPaletteFlag))
    for (uint32_t i = 0; i < 16; i++)
      MemWriteWord(picture::kCtrlPal + 2 * i, MemReadWord(0x148 + eq::panelPalette + 2 * i));
  onRequest = nullptr;
  harness_dispatch_hook = nullptr;
}

void Check(const std::string& name, int kind, const std::function<void()>& before, bool obstructed = false) {
  uint16_t palette[16];
  for (uint32_t i = 0; i < 16; i++) palette[i] = uint16_t(MemReadWord(zt3_sym::DefaultPalettePair.addr + 2 * i));
  std::vector<Rgb> got;
  std::string error;
  ASSERT_TRUE(picture::DrawThroughHost(ZT3_IMAGE, palette, [&] { Frame(kind, before, obstructed); }, got, error))
      << error;
  picture::CheckReference(got, name, REFERENCE_DIR, DRAWN_DIR, true);
}

void Set(int off, int bytes, uint32_t v) {
  if (bytes == 1) MemWriteByte(0x148 + uint32_t(off), int(v));
  if (bytes == 2) MemWriteWord(0x148 + uint32_t(off), int(v));
  if (bytes == 4) MemWriteLong(0x148 + uint32_t(off), int(v));
}

TEST(ShipImage, TheDockedStartLooksOutOfTheStation) {
  Check("ship_docked", 0, [] {});
}

TEST(ShipImage, TheRearViewLooksBackOverTheShip) {
  Check("ship_rear", 0, [] { Set(eq::ViewDirection, 1, 1); });
}

TEST(ShipImage, TheAimedViewLooksDownFromTheHeronsMast) {
  Check("ship_aimed", 2, [] {
    Set(eq::ViewDirection, 1, 3);
    Set(eq::AimYaw, 2, 0x7000);
    Set(eq::AimPitch, 2, 0x1800);
  });
}

// The outside camera behind the ship, while the ship's world position is current for the
// frame (as the proximity test or another ship's steering leaves it in flight): the camera
// stands at its own place, not at the ship's centre. An asteroid drifting by in no body's
// frame is placed from the camera's world position, and shows it.
TEST(ShipImage, TheOutsideViewSeesTheShipFromBehind) {
  Check("ship_outside", 0, [] {
    Set(eq::ViewDirection, 1, 4);
    Set(eq::ExternalViewAngle, 2, 0x2000);
    Set(eq::ExternalViewPitch, 2, uint32_t(-0x1800));
    const uint32_t rock = 0xD148 + 116 + 286 * 50;
    for (uint32_t i = 0; i < 286; i++) MemWriteByte(rock + i, 0);
    for (uint32_t i = 0; i < 3; i++) MemWriteWord(rock + 8 * i, 32767);
    MemWriteByte(rock + 93, 50);
    MemWriteLong(rock + 44, 9000);
    MemWriteLong(rock + 48, 6000);
    MemWriteLong(rock + 52, -90000000 - 12000);
    MemWriteLong(rock + 64, -1);
    MemWriteByte(0xD148 + 50, 0x4F);
    auto call = [](uint32_t addr) {
      Regs[14] = 0x148;
      Regs[13] = zt3_sym::ServiceJumpTable.addr;
      Regs[15] = 0xF0000;
      Harness_Call(addr);
    };
    Regs[8] = Regs[9] = rock;
    Regs[1] = uint32_t(eq::mdlAsteroid);
    call(zt3_sym::InitObjectFromTemplate.addr);
    MemWriteByte(0x148 + eq::frameCounter, 2);
    Regs[8] = uint32_t(MemReadLong(0x148 + eq::playerObject));
    call(zt3_sym::GetObjectWorldPosition.addr);
  });
}

// The outside camera over the ship in the ground port (kind 1): a few thousand units above a
// planet of 12 million, the ground fills the view below a near-flat horizon.
TEST(ShipImage, TheOutsideViewAtTheGroundPortSeesTheGround) {
  Check("ship_outside_ground", 1, [] { Set(eq::ViewDirection, 1, 4); });
}

TEST(ShipImage, AnObstructedOutsideCameraShowsNothing) {
  Check("ship_obstructed", 0, [] { Set(eq::ViewDirection, 1, 4); }, true);
}

// The jump (state 8): the tunnel ahead on blue coming nearer, or behind on red going away.
TEST(ShipImage, TheJumpsEffectAheadAndBehind) {
  for (int view : {0, 1}) {
    Check(view ? "ship_jump_rear" : "ship_jump_ahead", 0, [view] {
      Set(eq::ShipStateByte, 1, 8);
      Set(eq::ViewDirection, 1, uint32_t(view));
      Set(eq::jumpDurationFactor, 4, 400000);
      Set(eq::StateTimer, 4, 150000);
    });
  }
}

void Name(int slot, const char* name) {
  const uint32_t r = 0xD148 + 116 + 286 * uint32_t(slot);
  for (uint32_t i = 0; name[i - (i ? 1 : 0)] || !i; i++) MemWriteByte(r + 246 + i, uint8_t(name[i]));
}
void CallGame(uint32_t addr) {
  Regs[14] = 0x148;
  Regs[13] = zt3_sym::ServiceJumpTable.addr;
  Regs[15] = 0xF0000;
  Regs[12] = 0xD148;
  Harness_Call(addr);
}

// The overlay over the docked start with Halden, the station's world, as the target: its
// squares closing on it and its distance, its name (the start list's), the gunsight, the
// speed line;
// and the equipment panel open with mount 2 selected.
TEST(ShipImage, TheOverlayWithATargetAndThePanel) {
  afterDraw = [] {
    hcalls[33] = StandIn;
    harness_dispatch_hook = StandInForService;
    CallGame(zt3_sym::DrawCockpitOverlay.addr);
    const uint32_t ship = uint32_t(MemReadLong(0x148 + eq::playerObject));
    for (uint32_t m = 0; m < 8; m++) MemWriteByte(ship + 172 + m, m < 6 ? m + 1 : 0);
    MemWriteLong(ship + 158, (1u << 3) | (1u << 6) | (1u << 11) | (1u << 18));
    Set(eq::SelectedMount, 1, 2);
    CallGame(zt3_sym::ShowEquipmentPanel.addr);
    harness_dispatch_hook = nullptr;
  };
  Check("ship_overlay", 0, [] {
    Set(eq::TargetSlot, 1, 111);
    Set(eq::PanelFlags, 1, 0x04);
    Set(eq::TargetSquaresAllOption, 1, 1);
    MemWriteByte(uint32_t(MemReadLong(0x148 + eq::playerObject)) + 168, 1);
  });
  afterDraw = nullptr;
}

// The outside view with the camera's pad on the icon row beside the view icon: the four
// arrows that turn the camera about the ship, + and - for its distance.
TEST(ShipImage, TheOutsideViewWithTheCameraPad) {
  Check("ship_outside_pad", 0, [] {
    Set(eq::ViewDirection, 1, 4);
    hcalls[33] = StandIn;
    harness_dispatch_hook = StandInForService;
    CallGame(zt3_sym::DrawShipStatusIcons.addr);
  });
}

// A click of the pointer (button 15, Z) through the kernel's pointer handling and the ship's
// frame: on another ship ahead it picks the ship, whose squares the overlay then draws round
// it; on empty space it drops the target.
struct PickRun {
  int slot = 0, x = 0, y = 0;
  int picked = -1, dropped = -1;
};
PickRun pick;
void ClickAndRunTheFrame(int x, int y) {
  using namespace zt3_sym;
  MemWriteWord(0x148 + kt::pointerPosition, x);
  MemWriteWord(0x148 + kt::pointerPosition + 2, y);
  MemWriteByte(0x148 + kt::pointerFlags, 2);  // the pointer's picture left alone
  for (uint32_t buttons : {2u, 0u}) {
    Regs[0] = 0, Regs[1] = 0, Regs[2] = buttons;
    CallGame(UpdatePointerFromMouse.addr);
  }
  CallGame(ResetDrawTree.addr);
  MemWriteByte(0x148 + eq::frameCounter, 3);
  CallGame(ShipControlTick.addr);
}

TEST(ShipImage, AClickOnAShipPicksItAndOnSpaceDropsIt) {
  constexpr int kSlot = 60;
  pick = {};
  afterDraw = [] {
    hcalls[33] = StandIn;
    harness_dispatch_hook = StandInForService;
    const uint32_t other = 0xD148 + 116 + 286 * kSlot;
    pick.x = int16_t(MemReadWord(other + 110));
    pick.y = int16_t(MemReadWord(other + 112));
    ClickAndRunTheFrame(pick.x, pick.y);
    pick.picked = MemReadByte(0x148 + eq::TargetSlot);
    // The frame's colours committed as the game loop commits them before the overlay: the
    // target squares' colour, taken once a target is picked, among them.
    Regs[9] = 0x148 + eq::pendingPalettes;
    CallGame(zt3_sym::CommitExtPalette.addr);
    CallGame(zt3_sym::DrawCockpitOverlay.addr);
    ClickAndRunTheFrame(pick.x + 40, pick.y - 30);
    pick.dropped = MemReadByte(0x148 + eq::TargetSlot);
    harness_dispatch_hook = nullptr;
  };
  Check("ship_picked", 0, [] {
    // A Wren ahead of the docked ship, up and to the right of the giant behind it (so that the
    // click is the Wren's alone), in the ship's frame.
    const uint32_t ship = uint32_t(MemReadLong(0x148 + eq::playerObject));
    const uint32_t other = 0xD148 + 116 + 286 * kSlot;
    for (uint32_t i = 0; i < 286; i++) MemWriteByte(other + i, MemReadByte(ship + i));
    MemWriteByte(other + 93, kSlot);
    MemWriteByte(0xD148 + kSlot, 0x4F);
    constexpr int64_t ahead = 8000, right = 2000, up = 1300;  // units along its axes
    for (int axis = 0; axis < 3; axis++) {
      auto column = [&](int c) { return int64_t(int16_t(MemReadWord(ship + 2 * uint32_t(c) + 6 * uint32_t(axis)))); };
      const int64_t f = (column(2) * ahead + column(0) * right + column(1) * up) >> 15;
      const uint32_t lo = other + 44 + 4 * uint32_t(axis), hi = other + 56 + 4 * uint32_t(axis);
      int64_t p = int64_t(uint64_t(uint32_t(MemReadLong(hi))) << 32 | uint32_t(MemReadLong(lo)));
      p += f;
      MemWriteLong(lo, int(uint32_t(p)));
      MemWriteLong(hi, int(uint32_t(uint64_t(p) >> 32)));
    }
    Name(kSlot, "Kestrel");
    Set(eq::TargetSquaresAllOption, 1, 1);
  });
  afterDraw = nullptr;
  EXPECT_TRUE(pick.x >= 0 && pick.x < 320 && pick.y >= 0 && pick.y < 168) << pick.x << "," << pick.y << ": the ship is not in view";
  EXPECT_EQ(pick.dropped, 0) << "a click on empty space drops the target";
  EXPECT_EQ(pick.picked, kSlot) << "a click on the ship picks it";
}

// A target off the view: its distance blinks at the edge nearest it (the moon, from the
// rear view).
TEST(ShipImage, AnEdgeLabelPointsAtATargetOffTheView) {
  afterDraw = [] {
    hcalls[33] = StandIn;
    harness_dispatch_hook = StandInForService;
    CallGame(zt3_sym::DrawCockpitOverlay.addr);
    harness_dispatch_hook = nullptr;
  };
  Check("ship_overlay_edge", 0, [] {
    Set(eq::ViewDirection, 1, 1);
    Set(eq::TargetSlot, 1, 112);
  });
  afterDraw = nullptr;
}

}  // namespace

// Frames of the docking and launch sequences at the orbital station's berth 3 (the bay
// digit '3'): the bay with its inner doors half open and the berth beyond, then the berth
// close up; the launch's bay with its doors shut.
TEST(ShipImage, TheDockingBayAndItsBerth) {
  Check("ship_dock_bay", 0, [] {
    Set(eq::ShipStateByte, 1, 44);
    Set(eq::StateTimer, 4, 0x10000);
    Set(eq::DockingBay, 1, 2);
  });
}

TEST(ShipImage, TheBerthCloseUp) {
  Check("ship_dock_berth", 0, [] {
    Set(eq::ShipStateByte, 1, 48);
    Set(eq::StateTimer, 4, 30000);
    Set(eq::DockingBay, 1, 2);
  });
}

TEST(ShipImage, TheLaunchBayShut) {
  Check("ship_launch_bay", 0, [] {
    Set(eq::ShipStateByte, 1, 60);
    Set(eq::StateTimer, 4, 0x10000);
  });
}

// The outside camera during the ship's loss: behind the ship, turned by the frame.
TEST(ShipImage, TheLossSeenFromOutside) {
  Check("ship_loss", 0, [] {
    Set(eq::ShipStateByte, 1, 88);
    Set(eq::StateTimer, 4, 200000);
    Set(eq::ViewDirection, 1, 4);
    Set(eq::ExternalViewDistance, 4, 0xF9000000);
    Set(eq::ExternalViewAngle, 2, 0x3000);
  });
}

// The port's outside with its name over its doors, half open at the camera (36); and far
// off, seen from behind, as the docking sequence begins (24).
TEST(ShipImage, ThePortsDoorsOpen) {
  Check("ship_dock_doors", 0, [] {
    Set(eq::ShipStateByte, 1, 36);
    Set(eq::StateTimer, 4, 0x10000);
    const uint32_t port = uint32_t(MemReadLong(0x148 + eq::ReferenceObject));
    const char name[] = "Halvard Ring";
    for (uint32_t i = 0; i < sizeof name; i++) MemWriteByte(port + 246 + i, name[i]);
  });
}

TEST(ShipImage, ThePortSeenFromBehindFarOff) {
  Check("ship_dock_far", 0, [] {
    Set(eq::ShipStateByte, 1, 24);
    Set(eq::StateTimer, 4, 0x1FFFF);
  });
}

// The game of kind 1, the ship 30,000,000 over the ground port and looking straight down:
// the rocky planet's north, day and night, with the coasts of its seas roughened by its
// surface seed.
TEST(ShipImage, TheRockyPlanetFromHighOverTheGroundPort) {
  Check("ship_planet_below", 1, [] {
    const uint32_t ship = uint32_t(MemReadLong(0x148 + eq::playerObject));
    MemWriteLong(ship + 48, MemReadLong(ship + 48) + 30000000);
    MemWriteByte(ship + 19, 0);
    const int16_t down[9] = {32767, 0, 0, 0, 0, -32767, 0, 32767, 0};
    for (uint32_t k = 0; k < 9; k++) MemWriteWord(ship + 2 * k, down[k]);
    MemWriteByte(ship + 92, 0);
  });
}
