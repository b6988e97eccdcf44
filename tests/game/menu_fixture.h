// Shared set-up for the tests of the menu module (module 12): the console fixture's recorders
// with every drawing, zone, palette and screen service the menus call stood in for, modules
// 3 (slot 1), 4, 7, 10, 13 and 15 (slot 7) as probes, and module 12's own header in its
// table entry. Keys go through the kernel's own queue; the click event is stood in for.
#pragma once
#include <string>
#include <vector>

#include "panel_fixture.h"
#include "scratch_memory.h"

namespace menu {

using namespace panel;
namespace sym = zt3_sym;

inline int Svc(int32_t offset) { return offset / 6; }

// A text drawn: the id, the values, the placement.
struct Drawn {
  uint32_t id, d1, d2, d3, a2, a3;
  int colour, x, y, width;
  int service;
};

class MenuTest : public PanelTest {
 protected:
  uint32_t port = 0;
  void SetUp() override {
    PanelTest::SetUp();
    for (int32_t s : {eq::svcDrawFormattedTextShadowed, eq::svcDrawFormattedText, eq::svcDrawFormattedTextBothBuffers,
                      eq::svcBlitBitmap, eq::svcBlitBitmapBothBuffers, eq::svcFillQuad, eq::svcSetPalettePair,
                      eq::svcFillViewAreaBlue, eq::svcFlipScreensHidingPointer, eq::svcCopyFrontToBackScreen,
                      eq::svcClearScreenHidingPointer, eq::svcAddClickZones, eq::svcRemoveClickZone,
                      eq::svcClearClickZones, eq::svcSetDefaultClickZones, eq::svcSetFocusModule,
                      eq::svcSetDefaultPalettes, eq::svcBroadcastModuleMessage, eq::svcSetObjectSlotStatus,
                      eq::svcRunTimedSequence, eq::svcReadClickEvent})
      Stub(Svc(s));
    SetModule(12, sym::ModuleHeader12.addr, MemReadLong(sym::ModuleHeader12.addr));
    for (int n : {4, 7, 10, 13, 15}) Probe(n, 7);
    Probe(3, 1);
    SetB(eq::ShipFrameHook, 0xFF);
    SetL(frameRealTicks, 994);
    SetL(frameGameTicks, 994);
    SetL(gameTicksPerVbl, 994);
    port = Object(100, 0x4F, 2);
    MemWriteByte(port + objectFlags, 0x10);
    MemWriteLong(port + eq::NameSeed, 0x12345678);
    WriteName(port, "Harrow Deep");
    SetL(eq::ReferenceObject, port);
    SetB(eq::ReferenceSlot, 100);
    SetL(MoneyBalance, 1000);
  }
  static void WriteName(uint32_t rec, const std::string& name) {
    for (size_t i = 0; i <= name.size(); i++) MemWriteByte(rec + objectName + uint32_t(i), i < name.size() ? name[i] : 0);
  }
  void RunIt(const sym::Sym& s) {
    requests.clear();
    Run(s);
  }
  // Runs s and expects a7 back where it was.
  void RunBalanced(const sym::Sym& s, const std::string& what) {
    requests.clear();
    Regs[A4] = kObjectArea;
    Regs[15] = scratch::kEnd;
    Regs[14] = G;
    Regs[13] = sym::ServiceJumpTable.addr;
    Harness_Call(s.addr);
    EXPECT_EQ(Regs[15], scratch::kEnd) << what << ": a7 moved";
  }
  // The menu's fields.
  static int Count() { return int(W(eq::menuItemCount)); }
  static uint32_t ItemL(int i, int off = 0) { return L(eq::menuItemList + 24 * i + off); }
  static uint32_t Code(int i) { return ItemL(i) & 0xFFFF; }
  static std::vector<uint32_t> Codes() {
    std::vector<uint32_t> out;
    for (int i = 0; i < 45 && ItemL(i); i++) out.push_back(Code(i));
    return out;
  }
  static uint32_t Shown() { return W(eq::menuWindowRequest + 2); }
  static uint32_t Flags() { return B(eq::menuFlags); }
  // An item as AddMenuItem takes it.
  void Add(uint32_t code, uint32_t context = 0, uint32_t d3 = 0, uint32_t extra = 0) {
    Regs[D0] = code;
    Regs[D1] = 0;
    Regs[D2] = 0;
    Regs[D3] = d3;
    Regs[D4] = 0;
    Regs[D5] = extra;
    Regs[A0] = context;
    Run(sym::AddMenuItem);
  }
  // A message through slot 7.
  void Post(uint32_t id, int d7 = 0, uint32_t d3 = 0) {
    Regs[D0] = id;
    Regs[D1] = 0;
    Regs[D2] = 0;
    Regs[D3] = d3;
    Regs[D7] = uint32_t(d7);
    Regs[A0] = port;
    Regs[A2] = 0;
    Run(sym::MenuServiceEntry);
  }
  static void Press(int code) {
    SetB(keyQueueState, 0xFF);
    SetB(pendingKey, uint32_t(code));
  }
  static bool PassedOn(int code) { return B(keyQueueState) == 0xFF && B(pendingKey) == uint32_t(code); }
  // The texts the services drew, in order.
  static std::vector<Drawn> Drawns() {
    std::vector<Drawn> out;
    for (const Request& r : requests)
      for (int32_t s : {eq::svcDrawFormattedTextShadowed, eq::svcDrawFormattedText, eq::svcDrawFormattedTextBothBuffers})
        if (r.Is(Request::Service, Svc(s)))
          out.push_back({r.d[0] & 0xFFFF, r.d[1], r.d[2], r.d[3], r.a[2], r.a[3], int16_t(r.d[4]), int16_t(r.d[5]),
                         int16_t(r.d[6]), int16_t(r.d[7]), Svc(s)});
    return out;
  }
  static std::vector<Blit> Bitmaps() {
    std::vector<Blit> out;
    for (const Request& r : requests)
      for (int32_t s : {eq::svcBlitBitmap, eq::svcBlitBitmapBothBuffers})
        if (r.Is(Request::Service, Svc(s)))
          out.push_back({r.a[0], int16_t(r.d[0]), int16_t(r.d[1]), s == eq::svcBlitBitmapBothBuffers});
    return out;
  }
  static int Calls(int32_t svc) { return int(OfService(Svc(svc)).size()); }
  // The click-zone lists added, by address.
  static std::vector<uint32_t> ZonesAdded() {
    std::vector<uint32_t> out;
    for (const Request& r : OfService(Svc(eq::svcAddClickZones))) out.push_back(r.a[0]);
    return out;
  }
  // The routines at their stops that the test stands in for, by name.
  static std::vector<std::string> Routines() {
    std::vector<std::string> out;
    for (const Request& r : requests)
      if (r.kind == Request::Routine) out.push_back(r.name);
    return out;
  }
  static void StubPending() {
    for (const char* n : {"OpenPortTradePage", "BuildTradePage", "RedrawTradePage", "TradeItem", "SellHeldItemUnit",
                          "OpenEquipmentPage", "RedrawEquipmentPage", "BuildPortServicesPage", "OpenShipOffersPage",
                          "RefreshShipOffersPage", "RedrawShipOffersPage", "SelectShipOffer", "ShowShipModelPage",
                          "DrawPanelModelFrame", "OpenRepairYard", "ShowRepairYardPage", "RepairEquipmentBit",
                          "RepairHullPoint", "RestoreLimitWord", "ServiceShip", "ServiceDrive", "ServiceEquipment",
                          "ShowOfferBoard", "ShowPortShipContractOffer", "OpenOfferBoardA", "OpenOfferBoardB"})
      Stub(n);
  }
};

}  // namespace menu
