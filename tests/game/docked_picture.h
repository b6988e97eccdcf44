// Pictures of the docked start through the real host: the game's docked start (kind 0) as
// the title's key '1' makes it, module 3's start drawing the console's pages, then a test's
// drawing, shown with the palettes the game left and compared with a reference picture.
// Shared by the console's pictures (tests/panel_image), the options menu's
// (tests/options_image) and the menus' (tests/menu_image).
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "host_picture.h"
#include "ship_fixture.h"

namespace docked {

using namespace ship;
namespace sym = zt3_sym;

constexpr uint32_t kG = 0x148;

inline void Set(int off, int bytes, uint32_t v) {
  if (bytes == 1) MemWriteByte(kG + uint32_t(off), int(v));
  if (bytes == 2) MemWriteWord(kG + uint32_t(off), int(v));
  if (bytes == 4) MemWriteLong(kG + uint32_t(off), int(v));
}
inline uint32_t Get(int off) { return uint32_t(MemReadLong(kG + uint32_t(off))); }

inline void CallGame(uint32_t addr) {
  Regs[14] = kG;
  Regs[13] = sym::ServiceJumpTable.addr;
  Regs[15] = 0xF0000;
  Regs[12] = 0xD148;
  Harness_Call(addr);
}

// The docked start (kind 0) as the title's key '1' makes it: module 3's start draws the
// console's pages; the collision and ray services not written yet are stood in for, and
// `quiet`: further service entries that come back at once.
inline void Start(std::initializer_list<int> quiet = {}) {
  hcalls[33] = StandIn;
  harness_dispatch_hook = StandInForService;
  standInServices = {131, 132, 137};
  for (int k : quiet) standInServices.insert(k);
  onRequest = [](Request& r) {
    if (r.Is(Request::Service, 131) || r.Is(Request::Service, 132)) {
      Regs[0] = 0, Regs[1] = 0, Regs[2] = 0xFFFFFFFF, Regs[3] = 0;
      N = 0, nZ = 0;
    } else if (r.Is(Request::Service, 137)) {
      Regs[2] = Regs[7], Regs[3] = 0, Regs[0] = 0;
      N = 0, nZ = 1;
    }
  };
  CallGame(sym::ResetModelAndTextTables.addr);
  CallGame(sym::InitModuleTable.addr);
  Set(eq::mainObjectAreaBase, 4, 0xD148);
  CallGame(sym::InitObjectSlots.addr);
  CallGame(sym::SetDrawNodeBuffer.addr);
  CallGame(sym::SetDefaultPalettes.addr);
  Set(eq::gameClock, 4, 0x80000000);
  Set(eq::gameClockDay, 4, 0x11d5a0);
  Set(eq::frameCounter, 1, 1);
  // Module 2 first, as ResetModules takes them: the start place becomes the destination.
  Regs[0] = 0x0001;
  CallGame(sym::Module2Init.addr);
  Regs[0] = 0x0001;
  CallGame(sym::ShipControlStart.addr);
}
// The console's palette as its pages stored it; the view's as the flip would make it current,
// or the console's too (for pictures of the console's pieces drawn in the view).
inline void Finish(bool consoleColoursInView) {
  for (uint32_t i = 0; i < 16; i++) {
    MemWriteWord(picture::kCtrlPal + 2 * i, MemReadWord(kG + eq::panelPalette + 2 * i));
    MemWriteWord(picture::kMainPal + 2 * i, MemReadWord(kG + (consoleColoursInView ? eq::panelPalette : eq::pendingPalettes) + 2 * i));
  }
  onRequest = nullptr;
  harness_dispatch_hook = nullptr;
}

// `draw` after the docked start, against the reference `name` in `references` (a mismatch
// drawn into `drawnDir`).
inline void Check(const std::string& name, const std::function<void()>& draw, const std::string& references,
                  const std::string& drawnDir, bool consoleColoursInView = false) {
  const uint16_t palette[16] = {};
  std::vector<picture::Rgb> got;
  std::string error;
  ASSERT_TRUE(picture::DrawThroughHost(
      ZT3_IMAGE, palette,
      [&] {
        Start();
        draw();
        Finish(consoleColoursInView);
      },
      got, error))
      << error;
  picture::CheckReference(got, name, references, drawnDir, true);
}

}  // namespace docked
