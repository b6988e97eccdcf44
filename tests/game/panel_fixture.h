// Shared set-up for the tests of the console panel (module 4) and the game-time step (module
// 10): the ship fixture's recorders, with the bitmap, text, line, palette and screen services
// the console calls stood in for and recorded, and the calls read back as what they drew.
#pragma once
#include <string>
#include <vector>

#include "ship_fixture.h"

namespace panel {

using namespace ship;

// Service entries the console and the step call.
enum Svc : int {
  kUnget = 8,
  kStalk = 20,
  kBlit = 21,
  kBlitBoth = 22,
  kText = 31,
  kTextBoth = 33,
  kLine = 41,
  kPalette = 53,
  kCopyPanel = 54,
  kToFront = 57,
  kToBack = 58,
  kSoundEntry = 63,
};

struct Blit {
  uint32_t bitmap;
  int x, y;
  bool both;
};
struct Text {
  uint32_t id, d1, d2;
  int colour, x, y, wrap;
  bool both;
};

class PanelTest : public ShipTest {
 protected:
  uint32_t ship = 0;
  void SetUp() override {
    ShipTest::SetUp();
    ship = MakeShip();
    for (int k : {kStalk, kBlit, kBlitBoth, kText, kTextBoth, kLine, kPalette, kCopyPanel, kToFront, kToBack,
                  kSoundEntry})
      Stub(k);
    SetModule(4, zt3_sym::ModuleHeader4.addr, MemReadLong(zt3_sym::ModuleHeader4.addr));
    SetModule(10, zt3_sym::ModuleHeader10.addr, MemReadLong(zt3_sym::ModuleHeader10.addr));
    SetB(eq::panelPaletteFlag, 0xFF);
    SetB(eq::viewFlags, 0xFF);
  }
  void RunIt(const zt3_sym::Sym& s) {
    requests.clear();
    Run(s);
  }
  // ShowPanelPage with d0 = page, d1 = the caller's offset, d2 = the flag or the item.
  void Page(int page, int caller = 0, uint32_t d2 = 0) {
    Regs[D0] = uint32_t(page);
    Regs[D1] = uint32_t(caller);
    Regs[D2] = d2;
    RunIt(zt3_sym::ShowPanelPage);
  }
  static std::vector<Blit> Blits() {
    std::vector<Blit> out;
    for (const Request& r : requests)
      if (r.Is(Request::Service, kBlit) || r.Is(Request::Service, kBlitBoth))
        out.push_back({r.a[0], int16_t(r.d[0]), int16_t(r.d[1]), r.number == kBlitBoth});
    return out;
  }
  static bool Blitted(uint32_t bitmap, int x, int y, bool both = true) {
    for (const Blit& b : Blits())
      if (b.bitmap == bitmap && b.x == x && b.y == y && b.both == both) return true;
    return false;
  }
  static std::vector<Text> Texts() {
    std::vector<Text> out;
    for (const Request& r : requests)
      if (r.Is(Request::Service, kText) || r.Is(Request::Service, kTextBoth))
        out.push_back({r.d[0] & 0xFFFF, r.d[1], r.d[2], int16_t(r.d[4]), int16_t(r.d[5]), int16_t(r.d[6]),
                       int(r.d[7]), r.number == kTextBoth});
    return out;
  }
  // The 16 colour words of each StorePaletteRegisters call.
  static std::vector<std::vector<uint32_t>> Palettes() {
    std::vector<std::vector<uint32_t>> out;
    for (const Request& r : OfService(kPalette)) {
      std::vector<uint32_t> p;
      for (int i = 0; i < 8; i++) p.push_back(r.d[i] >> 16), p.push_back(r.d[i] & 0xFFFF);
      out.push_back(p);
    }
    return out;
  }
  static std::vector<uint32_t> PaletteAt(uint32_t addr) {
    std::vector<uint32_t> p;
    for (uint32_t i = 0; i < 16; i++) p.push_back(AbsW(addr + 2 * i));
    return p;
  }
  // The notices holders heard in their slot 8 (a probe header, entered by a jump): d0.
  static std::vector<int32_t> Notices() {
    std::vector<int32_t> out;
    for (const Request& r : requests)
      if (r.kind == Request::Other && r.a[0] == ProbeHeader(8)) out.push_back(int32_t(r.d[0]));
    return out;
  }
  // A record's word or long, as the routines read them.
  static int16_t Word(uint32_t a) { return int16_t(AbsW(a)); }
};

}  // namespace panel
