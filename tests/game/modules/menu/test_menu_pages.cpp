// The menus on the screen and their keys: the flight menu's rows by the scene, its keys,
// rows and time; the docked menu, its pages, rows, markers and scrolling; the keys and held
// clicks of the docked pages; the delayed picture; the focus notices.
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace menu {
namespace {

using namespace zt3_sym;

class FlightMenu : public MenuTest {
 protected:
  uint32_t player = 0;
  void SetUp() override {
    MenuTest::SetUp();
    player = L(playerObject);
    MemWriteByte(port + drawSizeClass, 40);  // far off: not a near dock
    SetB(eq::ShipStateByte, 108);
  }
  void Open() { RunIt(OpenTopMenu); }
  static uint32_t Context(int i) { return ItemL(i, 20); }
};

// The flight menu's rows over a table of scenes: the ship's own row always first, the
// selected object's, the parent dock or the docks near it, the penalty, the last contact.
TEST_F(FlightMenu, TheRowsByTheScene) {
  const uint32_t planet = Object(101, 0x4F, 6), dockA = Object(102, 0x4F, 2), pad = Object(103, 0x4F, 3),
                 far = Object(104, 0x4F, 2), other = Object(105, 0x4F, 2), freighter = Object(90, 0x4F, 30),
                 buoy = Object(91, 0x4F, 10);
  for (uint32_t r : {dockA, pad, far, other}) MemWriteByte(r + objectFlags, 0x10);
  MemWriteByte(pad + objectFlags, 0x30);
  for (uint32_t r : {dockA, pad, far}) MemWriteByte(r + parentSlot, 101);
  MemWriteByte(other + parentSlot, 7);
  MemWriteByte(dockA + drawSizeClass, 19);
  MemWriteByte(pad + drawSizeClass, 0);
  MemWriteByte(far + drawSizeClass, 20);
  MemWriteByte(freighter + kindByte, 1);
  MemWriteByte(buoy + kindByte, 1);
  (void)planet;
  struct Case {
    const char* what;
    int target, parent, picked;
    uint32_t penalty;
    std::vector<uint32_t> codes;
    std::vector<uint32_t> contexts;
  } cases[] = {
      {"nothing near", 0, 0, 0, 0, {0x9803}, {player}},
      {"a freighter selected", 90, 0, 0, 0, {0x9803, 0x9802}, {player, freighter}},
      {"a buoy selected (model 10)", 91, 0, 0, 0, {0x9803}, {player}},
      {"a port selected", 100, 0, 0, 0, {0x9803, 0x9802}, {player, port}},
      {"the player's own ship selected", 113, 0, 0, 0, {0x9803}, {player}},
      {"docked-at parent", 0, 100, 0, 0, {0x9803, 0x9800}, {player, port}},
      {"a planet with docks near", 0, 101, 0, 0, {0x9803, 0x9801, 0x9800}, {player, pad, dockA}},
      {"a penalty and a contact", 90, 100, 90, 750, {0x9803, 0x9802, 0x9800, 0x9809, 0x982f},
       {player, freighter, port, 0, 0}},
  };
  for (const Case& c : cases) {
    SetB(eq::TargetSlot, uint32_t(c.target));
    if (c.target == 113) SetB(eq::TargetSlot, B(playerSlot));
    MemWriteByte(player + parentSlot, c.parent);
    SetB(eq::PickedObjectSlot, uint32_t(c.picked));
    SetL(eq::PenaltyTotal, c.penalty);
    SetB(eq::menuFlags, 0);
    Open();
    EXPECT_EQ(Codes(), c.codes) << c.what;
    for (size_t i = 0; i < c.contexts.size() && i < Codes().size(); i++)
      EXPECT_EQ(Context(int(i)), c.contexts[i]) << c.what << " row " << i;
    if (c.penalty) EXPECT_EQ(ItemL(3, 12), c.penalty) << "the penalty row's d3";
    EXPECT_EQ(Flags() & 1, 1u) << c.what;
    EXPECT_EQ(L(eq::flightMenuTimer), 347970u) << c.what;
  }
}

// The hot key twice rebuilds the menu and restarts its time without adding the zones again;
// docked (states 84 and 96) it opens the docked menu instead.
TEST_F(FlightMenu, TheHotKeyTwiceAddsTheZonesOnce) {
  Open();
  EXPECT_EQ(ZonesAdded(), std::vector<uint32_t>{FlightMenuClickZones.addr});
  SetL(eq::flightMenuTimer, 5);
  Open();
  EXPECT_TRUE(ZonesAdded().empty());
  EXPECT_EQ(L(eq::flightMenuTimer), 347970u);
  EXPECT_EQ(Count(), 1);
  for (int state : {84, 96}) {
    SetB(eq::ShipStateByte, uint32_t(state));
    SetB(eq::menuFlags, 0);
    Open();
    EXPECT_EQ(Flags() & 1, 0u) << state;
    EXPECT_EQ(B(eq::menuPageShown), 0xFFu) << state;
  }
}

// The rows drawn every frame, four at a time, with the more-items line when more follow;
// '5' the next four, then from the first again.
TEST_F(FlightMenu, RowsAndTheNextFour) {
  struct Case {
    int items;
    std::vector<int> tops;  // menuTopIndex after each '5', from 0
  } cases[] = {{3, {0, 0}}, {4, {0}}, {9, {4, 8, 0}}};
  for (const Case& c : cases) {
    SetB(eq::menuFlags, 0);
    Open();
    Run(ResetMenu);
    for (int i = 0; i < c.items; i++) Add(0x9900u + uint32_t(i), port);
    for (size_t step = 0; step <= c.tops.size(); step++) {
      const int top = int(W(eq::menuTopIndex));
      RunIt(HandleMenuNumberKeys);
      const auto texts = Drawns();
      const int rows = std::min(4, c.items - top);
      const bool more = top + 4 < c.items;
      ASSERT_EQ(int(texts.size()), rows + (more ? 1 : 0)) << c.items << " at " << top;
      for (int r = 0; r < rows; r++) {
        EXPECT_EQ(texts[r].id, 0x9900u + uint32_t(top + r));
        EXPECT_EQ(texts[r].y, 20 + 30 * r);
        EXPECT_EQ(texts[r].x, 30);
        EXPECT_EQ(texts[r].colour, 15);
        EXPECT_EQ(texts[r].a2, port + objectName) << "the context's name";
      }
      if (more) EXPECT_EQ(texts.back().id, uint32_t(eq::txtFlightMoreItems));
      if (more) EXPECT_EQ(texts.back().y, 140);
      if (step == c.tops.size()) break;
      SetL(eq::flightMenuTimer, 100);
      Press('5');
      RunIt(HandleMenuNumberKeys);
      EXPECT_TRUE(Drawns().empty()) << "nothing else in that frame";
      EXPECT_EQ(int(W(eq::menuTopIndex)), c.tops[step]) << c.items << " step " << step;
      EXPECT_EQ(L(eq::flightMenuTimer), 347970u);
    }
  }
}

// Digits pick the rows from the top (a row that is not there does nothing); other keys go
// back; the menu closes after its time, or when ship control loses the view, its five zones
// taken away; the window's timer runs on after it.
TEST_F(FlightMenu, KeysAndTheEnd) {
  // '1' on the ship's own row: its two signals.
  Open();
  Press('1');
  RunIt(HandleMenuNumberKeys);
  EXPECT_EQ(Codes(), (std::vector<uint32_t>{eq::txtRegistrationItem, eq::txtBeaconItem}));
  ASSERT_FALSE(Sounds().empty());
  EXPECT_EQ(Sounds()[0].d[0] & 0xFFFF, 0u) << "the click of a row";
  EXPECT_TRUE(Drawns().empty()) << "no rows in the frame of a pick";
  // '3' and '4': no row there.
  for (int key : {'3', '4'}) {
    Press(key);
    RunIt(HandleMenuNumberKeys);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Drawns().size(), 2u) << "the rows drawn as usual";
    EXPECT_EQ(B(keyQueueState), 0u) << "consumed";
  }
  for (int key : {int('6'), int('a'), 0x84, 0xE2, 0x1B}) {
    Press(key);
    RunIt(HandleMenuNumberKeys);
    EXPECT_TRUE(PassedOn(key)) << key;
    SetB(keyQueueState, 0);
  }
  // The time: counted in real ticks.
  SetL(eq::flightMenuTimer, 1000);
  SetL(frameRealTicks, 1000);
  RunIt(HandleMenuNumberKeys);
  EXPECT_EQ(Flags() & 1, 1u) << "0 left: still open";
  SetL(frameRealTicks, 1);
  RunIt(HandleMenuNumberKeys);
  EXPECT_EQ(Flags() & 1, 0u);
  std::vector<uint32_t> removed;
  for (const Request& r : OfService(Svc(eq::svcRemoveClickZone))) removed.push_back(r.d[0] & 0xFFFF);
  EXPECT_EQ(removed, (std::vector<uint32_t>{'1', '2', '3', '4', '5'}));
  EXPECT_EQ(Count(), 2) << "the list stays";
  // Ship control lost the view.
  Open();
  SetB(eq::ShipFrameHook, 0x7F);
  Post(eq::txtDockingFeePaid, 24);
  SetL(eq::menuWindowTimer, 10);
  SetL(frameRealTicks, 11);
  Press('1');
  RunIt(HandleMenuNumberKeys);
  EXPECT_EQ(Flags(), 0u) << "the menu closed and the window with it";
  EXPECT_TRUE(PassedOn('1'));
}

class DockedMenu : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    StubPending();
    SetB(eq::ShipStateByte, 96);
  }
  // A page with n items of code `code` (page id set, nothing drawn).
  void Fill(int page, int n, uint32_t code = 0x981E) {
    Run(ResetMenu);
    for (int i = 0; i < n; i++) Add(code, port, uint32_t(i));
    SetW(eq::menuPageId, uint32_t(page));
    SetB(eq::menuPageShown, 0xFF);
  }
  // The item a stood-in action (a port's ship contract, still at its stop) got (its a1), -1
  // for none.
  static int Picked() {
    for (const Request& r : requests)
      if (r.kind == Request::Routine && r.name == "ShowPortShipContractOffer")
        return int((r.a[1] - (G + uint32_t(eq::menuItemList))) / 24);
    return -1;
  }
  static uint32_t PickedD7() {
    for (const Request& r : requests)
      if (r.kind == Request::Routine && r.name == "ShowPortShipContractOffer") return r.d[7] & 0xFF;
    return 0;
  }
};

// The docked menu: the focus, the gauge page, the frame hook, the zones, the port's
// picture, the four rows and the title window, then page 0 drawn.
TEST_F(DockedMenu, TheDockedMenuOpens) {
  SetB(eq::menuShipChanged, 1);
  RunIt(OpenTopMenu);
  ASSERT_EQ(OfService(Svc(eq::svcSetFocusModule)).size(), 1u);
  EXPECT_EQ(OfService(Svc(eq::svcSetFocusModule))[0].d[0] & 0xFFFF, 96u);
  const auto pages = OfModule(4);
  ASSERT_GE(pages.size(), 1u);
  EXPECT_EQ(pages[0].d[0] & 0xFFFF, 4u);
  EXPECT_EQ(pages[0].d[2] & 0xFFFF, uint32_t(eq::txtDockedGauges));
  EXPECT_EQ(B(eq::menuPageShown), 0xFFu);
  EXPECT_EQ(B(eq::menuShipChanged), 0u);
  EXPECT_EQ(ZonesAdded(), std::vector<uint32_t>{DockedMenuClickZones.addr});
  EXPECT_EQ(W(eq::menuTitleText), uint32_t(eq::txtDockedTitle));
  EXPECT_EQ(L(eq::menuPictureCode), 0x12345678u);
  EXPECT_EQ(W(eq::menuPictureFlags), 28u);
  EXPECT_EQ(W(eq::menuPictureCountdown), 0x8000u);
  EXPECT_EQ(Codes(), (std::vector<uint32_t>{0x9818, 0x980A, 0x980B, 0x980C}));
  for (int i = 0; i < 4; i++) EXPECT_EQ(ItemL(i, 20), port);
  EXPECT_EQ(Shown(), uint32_t(eq::txtDockedWindow));
  EXPECT_EQ(W(eq::menuPageId), 0u);
  const auto texts = Drawns();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0].id, uint32_t(eq::txtDockedWindow)) << "the title window first";
  EXPECT_EQ(texts[1].id, uint32_t(eq::txtDockedTitle));
  EXPECT_EQ(texts[1].a3, port + objectName);
  EXPECT_EQ(Calls(eq::svcFlipScreensHidingPointer), 1);
  // The sub-menu's four rows, the same zones.
  Regs[D0] = 3;
  Regs[D7] = 0;
  RunIt(SelectMenuItem);
  EXPECT_EQ(Codes(), (std::vector<uint32_t>{0x980D, 0x980E, 0x980F, 0x9810}));
  EXPECT_EQ(W(eq::menuTitleText), uint32_t(eq::txtSubMenuTitle));
  EXPECT_EQ(ZonesAdded(), std::vector<uint32_t>{DockedMenuClickZones.addr});
}

// The rows of a page: the marker, a second on the list pages 6 to 12, the text at the
// page's x; exactly rows + 1 items need no more-items row; one more does, its more-below
// marker while rows lie below, its more-above marker once the list is scrolled.
TEST_F(DockedMenu, RowsMarkersAndTheMoreItemsRow) {
  struct Case {
    int page, items, top;
    bool more, below, above;
  } cases[] = {
      {0, 8, 0, false, false, false}, {0, 9, 0, true, true, false}, {0, 9, 1, true, false, true},
      {4, 20, 5, true, true, true},   {6, 10, 0, false, false, false}, {6, 11, 0, true, true, false},
      {8, 11, 1, true, false, true},  {16, 3, 0, false, false, false}, {2, 0, 0, false, false, false},
  };
  const int rowsTable[] = {7, 7, 7, 9, 9, 9, 0, 7, 7}, stepTable[] = {14, 14, 14, 12, 12, 12, 14, 14, 14};
  const int xTable[] = {138, 138, 138, 150, 150, 150, 150, 138, 138};
  for (const Case& c : cases) {
    Fill(c.page, c.items);
    SetW(eq::menuTopIndex, uint32_t(c.top));
    requests.clear();
    Regs[D0] = uint32_t(c.page);
    Run(DrawMenuPage);
    const std::string what = "page " + std::to_string(c.page) + " items " + std::to_string(c.items) + " top " +
                             std::to_string(c.top);
    const int p = c.page / 2;
    const int rows = std::min(rowsTable[p] + 1, c.items - c.top);
    const bool two = c.page >= 6 && c.page <= 12;
    const auto texts = Drawns();
    ASSERT_EQ(int(texts.size()), 1 + rows + (c.more ? 1 : 0)) << what;
    for (int r = 0; r < rows; r++) {
      const Drawn& t = texts[1 + r];
      EXPECT_EQ(t.d3, uint32_t(c.top + r)) << what << " row " << r;
      EXPECT_EQ(t.y, 15 + stepTable[p] * r) << what;
      EXPECT_EQ(t.x, xTable[p]) << what;
      EXPECT_EQ(t.width, 177) << what;
      EXPECT_EQ(t.colour, 12) << what;
      EXPECT_EQ(t.a2, port) << what;
      EXPECT_LE(t.y + 10, 157) << what << ": above the more-items row";
    }
    std::vector<std::pair<uint32_t, int>> want;
    for (int r = 0; r < rows; r++) {
      want.push_back({RowMarker.addr, 124});
      if (two) want.push_back({RowMarker.addr, 136});
    }
    if (c.below) want.push_back({MoreBelowMarker.addr, 124});
    if (c.above) want.push_back({MoreAboveMarker.addr, 136});
    std::vector<std::pair<uint32_t, int>> got;
    for (const Blit& b : Bitmaps()) got.push_back({b.bitmap, b.x});
    EXPECT_EQ(got, want) << what;
    if (c.more) {
      EXPECT_EQ(texts.back().id, uint32_t(eq::txtMoreItems)) << what;
      EXPECT_EQ(texts.back().y, 157) << what;
      EXPECT_EQ(texts.back().x, 152) << what;
    }
  }
}

// Keys by page: digits pick from the top (0x80 + row as the code; 0x90 + row on the ship
// pages 10 and 12); zone codes on pages other than 0 (bit 4 the second column); a row that
// is not there does nothing; every other key goes back.
TEST_F(DockedMenu, KeysByPage) {
  struct Case {
    int page, top, key;
    int picked;  // -1 none
    uint32_t d7;
    bool back;
  } cases[] = {
      {0, 0, '1', 0, 0x80, false},  {0, 2, '4', 5, 0x83, false},  {0, 0, 0x84, -1, 0, true},
      {0, 0, '5', -1, 0, true},     {0, 0, 'q', -1, 0, true},      {2, 1, 0x83, 4, 0x83, false},
      {6, 0, 0x83, 3, 0x83, false}, {6, 0, 0x93, 3, 0x93, false},  {10, 0, '2', 1, 0x91, false},
      {12, 1, '1', 1, 0x90, false}, {2, 0, 0x8F, -1, 0, false},    {2, 0, 0x9F, -1, 0, false},
      {2, 0, 0xA0, -1, 0, true},    {2, 0, 0x7F, -1, 0, true},     {4, 0, '5', -1, 0, true},
      {4, 0, 0xF1, -1, 0, true},    {8, 0, 0x1B, -1, 0, true},     {16, 0, '4', 3, 0x83, false},
  };
  for (const Case& c : cases) {
    Fill(c.page, 12);
    SetW(eq::menuTopIndex, uint32_t(c.top));
    Press(c.key);
    RunIt(HandleMenuModuleKeys);
    const std::string what = "page " + std::to_string(c.page) + " key " + std::to_string(c.key);
    EXPECT_EQ(Picked(), c.picked) << what;
    if (c.picked >= 0) EXPECT_EQ(PickedD7(), c.d7) << what;
    EXPECT_EQ(PassedOn(c.key), c.back) << what;
    SetB(keyQueueState, 0);
  }
}

// The scroll codes: one row at a time inside the list, the page drawn again as itself; page
// 4's top kept for its next opening; the default action of a page with one.
TEST_F(DockedMenu, ScrollingAndTheDefaultAction) {
  struct Case {
    int page;
    uint32_t heading;  // the heading of a page drawn by its own routine, 0 for one drawn here
  } cases[] = {{6, 0x98C9}, {8, 0x98DE}, {10, 0x98DF}, {16, 0x98DD},
               {2, 0},      {0, 0},      {4, 0},       {14, 0}};
  Stub(Svc(eq::svcWaitCountdownZero));
  Stub(Svc(eq::svcRenderModelAtViewPosition));
  const int visible[] = {8, 8, 8, 10, 10, 10, 1, 8, 8};
  for (const Case& c : cases) {
    const int v = visible[c.page / 2];
    Fill(c.page, v + 2);
    int steps = 0;
    for (int i = 0; i < 5; i++) {
      Press(0xE1);
      RunIt(HandleMenuModuleKeys);
      if (int(W(eq::menuTopIndex)) == steps + 1) steps++;
    }
    EXPECT_EQ(steps, 2) << "page " << c.page;
    EXPECT_EQ(W(eq::menuTopIndex), 2u);
    Press(0xE0);
    RunIt(HandleMenuModuleKeys);
    EXPECT_EQ(W(eq::menuTopIndex), 1u) << c.page;
    if (c.heading) {
      bool own = false;
      for (const Drawn& d : Drawns()) own |= d.id == c.heading && d.x == 120 && d.y == 2;
      EXPECT_TRUE(own) << c.page << ": its own heading";
      EXPECT_EQ(W(eq::menuPageId), uint32_t(c.page)) << "drawn again as itself";
    } else {
      EXPECT_TRUE(Routines().empty()) << c.page;
      EXPECT_EQ(W(eq::menuPageId), uint32_t(c.page)) << "drawn again as itself";
    }
    if (c.page == 4) EXPECT_EQ(W(eq::savedPage4Top), 1u);
    SetW(eq::menuTopIndex, 0);
    Press(0xE0);
    RunIt(HandleMenuModuleKeys);
    EXPECT_EQ(W(eq::menuTopIndex), 0u);
    EXPECT_TRUE(Routines().empty() && Drawns().empty()) << "nothing above the first row";
  }
  // Page 12 shows one ship: a scroll draws it again from its first row, alone.
  Fill(12, 3);
  Press(0xE1);
  RunIt(HandleMenuModuleKeys);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(W(eq::menuPageId), 12u);
  bool own = false;
  for (const Drawn& d : Drawns()) own |= d.id == 0x98DF && d.x == 120 && d.y == 2;
  EXPECT_TRUE(own) << "page 12's heading";
  // The dialogue's default action leaves (the docked menu's second page); page 0 has none.
  Fill(2, 3);
  Press(0xE2);
  RunIt(HandleMenuModuleKeys);
  EXPECT_EQ(Codes(), (std::vector<uint32_t>{0x980D, 0x980E, 0x980F, 0x9810}));
  Fill(0, 3);
  Press(0xE2);
  RunIt(HandleMenuModuleKeys);
  EXPECT_EQ(Count(), 3);
  EXPECT_TRUE(Drawns().empty());
}

// A click held more than 20 vertical blanks repeats as its zone's key (not on page 0); its
// hold count is kept; any key read clears it.
TEST_F(DockedMenu, HeldClicks) {
  struct Case {
    int page, hold, code;
    int picked;
  } cases[] = {{2, 21, 0x81, 1}, {2, 20, 0x81, -1}, {6, 40, 0x92, 2}, {0, 40, 0x81, -1}, {2, 0, 0, -1}};
  for (const Case& c : cases) {
    Fill(c.page, 5);
    onRequest = [&](Request& r) {
      if (r.Is(Request::Service, Svc(eq::svcReadClickEvent))) {
        Regs[D0] = uint32_t(c.code);
        Regs[D1] = uint32_t(c.hold);
        nZ = c.hold ? 1 : 0;
      }
    };
    SetB(keyQueueState, 0);
    SetW(eq::menuClickWord, 0);
    RunIt(HandleMenuModuleKeys);
    EXPECT_EQ(Picked(), c.picked) << c.page << " " << c.hold;
    EXPECT_EQ(W(eq::menuClickWord), c.page ? uint32_t(c.hold) : 0u) << c.page << " " << c.hold;
    EXPECT_EQ(Calls(eq::svcReadClickEvent), c.page ? 1 : 0);
  }
  onRequest = nullptr;
  Fill(2, 5);
  SetW(eq::menuClickWord, 30);
  Press('q');
  RunIt(HandleMenuModuleKeys);
  EXPECT_EQ(W(eq::menuClickWord), 0u);
}

// The delayed picture: its countdown loses the frame's game ticks (none while time stands
// still); at its end the page becomes the drawing screen's, the backdrop goes down and
// module 13 draws the picture of the page's code and flags. Page 12 steps its model instead.
TEST_F(DockedMenu, TheDelayedPicture) {
  Fill(0, 2);
  SetL(eq::menuPictureCode, 0xCAFE0001);
  SetW(eq::menuPictureFlags, 28);
  SetW(eq::menuPictureCountdown, 2000);
  SetL(frameGameTicks, 0);
  RunIt(HandleMenuModuleKeys);
  EXPECT_EQ(W(eq::menuPictureCountdown), 2000u);
  SetL(frameGameTicks, 994);
  RunIt(HandleMenuModuleKeys);
  EXPECT_EQ(W(eq::menuPictureCountdown), 1006u);
  EXPECT_TRUE(OfModule(13).empty());
  RunIt(HandleMenuModuleKeys);
  RunIt(HandleMenuModuleKeys);
  EXPECT_EQ(W(eq::menuPictureCountdown), 0u);
  EXPECT_EQ(Calls(eq::svcCopyFrontToBackScreen), 1);
  EXPECT_EQ(Calls(eq::svcFillQuad), 1);
  const auto pictures = OfModule(13);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].d[0], 0xCAFE0001u);
  EXPECT_EQ(pictures[0].d[1] & 0xFFFF, 28u);
  EXPECT_EQ(Calls(eq::svcFlipScreensHidingPointer), 1);
  RunIt(HandleMenuModuleKeys);
  EXPECT_TRUE(requests.empty() || OfModule(13).empty()) << "once";
  Stub(Svc(eq::svcWaitCountdownZero));
  Stub(Svc(eq::svcRenderModelAtViewPosition));
  Fill(12, 1);
  RunIt(HandleMenuModuleKeys);
  EXPECT_EQ(Calls(eq::svcRenderModelAtViewPosition), 1) << "page 12's frame draws its model";
  EXPECT_TRUE(OfModule(13).empty());
}

// RedrawMenu: the heading, the page, the status line (the money, the free hold and the free
// berths as 16-bit differences), the default-action button where the page has one, the
// menus' palettes, the picture area (the backdrop and the wait label while the picture
// waits, else the picture at once), then the flip.
TEST_F(DockedMenu, RedrawMenuDrawsTheWholePage) {
  for (int page : {2, 6})
    for (bool waiting : {true, false}) {
      Fill(0, 3);
      SetL(MoneyBalance, 123456);
      SetW(HoldCapacity, 40);
      SetW(HoldUsed, 40);
      SetW(eq::ExtraCapacity, 2);
      SetW(eq::ExtraCapacityUsed, 3);
      SetW(eq::menuPictureCountdown, waiting ? 0x4000 : 0);
      Regs[D0] = eq::txtDialogueHeading;
      Regs[D1] = uint32_t(page);
      RunIt(RedrawMenu);
      const std::string what = "page " + std::to_string(page) + (waiting ? " waiting" : "");
      EXPECT_EQ(W(eq::menuPageId), uint32_t(page)) << what;
      const auto texts = Drawns();
      ASSERT_GE(texts.size(), 5u) << what;
      EXPECT_EQ(texts[0].id, uint32_t(eq::txtDialogueHeading));
      EXPECT_EQ(texts[0].x, 120);
      EXPECT_EQ(texts[0].y, 2);
      bool status = false, button = false, wait = false;
      for (const Drawn& t : texts) {
        if (t.id == uint32_t(eq::txtStatusLine)) {
          status = true;
          EXPECT_EQ(t.d1, 123456u);
          EXPECT_EQ(t.d2, 0u) << "a full hold";
          EXPECT_EQ(t.d3, 0xFFFFFFFFu) << "more berths taken than there are";
          EXPECT_EQ(t.x, 1);
          EXPECT_EQ(t.y, 138);
        }
        button |= t.id == uint32_t(eq::txtDefaultActionLabel);
        wait |= t.id == uint32_t(eq::txtPictureWait);
      }
      EXPECT_TRUE(status) << what;
      EXPECT_EQ(button, page == 2) << what;
      EXPECT_EQ(Blitted(RowMarker.addr, 200, 157, false), page == 2) << what;
      EXPECT_EQ(wait, waiting) << what;
      EXPECT_EQ(Calls(eq::svcFillQuad), 1) << what;
      EXPECT_EQ(OfModule(13).size(), waiting ? 0u : 1u) << what;
      ASSERT_EQ(OfService(Svc(eq::svcSetPalettePair)).size(), 1u);
      EXPECT_EQ(OfService(Svc(eq::svcSetPalettePair))[0].a[0], MenuPalettePair.addr);
      ASSERT_FALSE(requests.empty());
      EXPECT_TRUE(requests.back().Is(Request::Service, Svc(eq::svcFlipScreensHidingPointer))) << "the flip last";
    }
}

// A dialogue's rows: a run of codes, 0x9833 left out while the dialogue's flag says so;
// EndDialogue leaves the way out alone.
TEST_F(DockedMenu, DialogueRows) {
  for (bool skip : {false, true}) {
    SetB(eq::menuPageContext + 14, skip ? 0x20 : 0xDF);
    Regs[D0] = 0x9831;
    Regs[D7] = 4;
    Regs[D1] = Regs[D2] = Regs[D3] = Regs[D4] = Regs[D5] = 0;
    Regs[A0] = port;
    RunIt(ListDialogueItems);
    const std::vector<uint32_t> all = {0x9831, 0x9832, 0x9833, 0x9834, 0x9835}, skipped = {0x9831, 0x9832, 0x9834, 0x9835};
    EXPECT_EQ(Codes(), skip ? skipped : all);
    EXPECT_EQ(W(eq::menuPageId), 2u);
  }
  RunIt(EndDialogue);
  EXPECT_EQ(Codes(), std::vector<uint32_t>{0x983E});
}

// Slot 8 with d0 = 0, another module took the focus: the page goes, the default zones and
// palettes come back, the middle is given back, and a purchase is told by message 18.
TEST_F(DockedMenu, TheFocusLost) {
  for (bool changed : {false, true}) {
    SetB(eq::menuPageShown, 0xFF);
    SetB(eq::menuShipChanged, changed);
    SetB(eq::menuPanelFlags, 0);
    Regs[D0] = 0;
    RunIt(FinishMenuInput);
    EXPECT_EQ(B(eq::menuPageShown), 0u);
    EXPECT_EQ(Calls(eq::svcSetDefaultClickZones), 1);
    EXPECT_EQ(Calls(eq::svcSetDefaultPalettes), 1);
    ASSERT_EQ(OfModule(4).size(), 1u);
    EXPECT_EQ(OfModule(4)[0].d[0] & 0xFFFF, 0u);
    const auto told = OfService(Svc(eq::svcBroadcastModuleMessage));
    ASSERT_EQ(told.size(), changed ? 1u : 0u);
    if (changed) EXPECT_EQ(told[0].d[0] & 0xFFFF, 18u);
  }
}

}  // namespace
}  // namespace menu
