// The menu module's spine: the item list, the message service with its queue and timer, the
// fees of messages 5 and 15, the refresh, message 3 after a load, slot 0 and the save check.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "scratch_memory.h"

namespace menu {
namespace {

using namespace zt3_sym;

class MenuList : public MenuTest {};

// 45 items fill the list and leave the end long zero; the 46th changes nothing. AddMenuItem
// gives back the first long and keeps every other register.
TEST_F(MenuList, FortyFiveItemsFillTheListAndTheFortySixthIsDropped) {
  Run(ResetMenu);
  SetL(eq::menuItemList + 45 * 24, 0);
  for (int i = 0; i < 46; i++) {
    Regs[D0] = 0x9800u + uint32_t(i);
    Regs[D1] = 0x11110000u + uint32_t(i);
    Regs[D2] = 2, Regs[D3] = 3, Regs[D4] = 0xFFFE0004u, Regs[D5] = 0xABCD0007u, Regs[D6] = 0x66;
    Regs[A0] = 0x5000u + uint32_t(i), Regs[A1] = 0x1234, Regs[A2] = 0x2222;
    Run(AddMenuItem);
    EXPECT_EQ(Regs[D0], 0x00079800u + uint32_t(i)) << i;
    EXPECT_EQ(Regs[D1], 0x11110000u + uint32_t(i));
    EXPECT_EQ(Regs[D5], 0xABCD0007u);
    EXPECT_EQ(Regs[D6], 0x66u);
    EXPECT_EQ(Regs[A1], 0x1234u);
    EXPECT_EQ(Regs[A0], 0x5000u + uint32_t(i));
  }
  EXPECT_EQ(Count(), 45);
  EXPECT_EQ(ItemL(44), 0x00079800u + 44);
  EXPECT_EQ(ItemL(44, 4), 0x11110000u + 44);
  EXPECT_EQ(ItemL(44, 16), 0xFFFE0004u);
  EXPECT_EQ(ItemL(44, 20), 0x5000u + 44);
  EXPECT_EQ(ItemL(45), 0u) << "the end long";
}

// A slot whose first long is zero ends the list where it stands: the next item goes there
// and clears the slot after it.
TEST_F(MenuList, AZeroFirstLongEndsTheListWhereItStands) {
  Run(ResetMenu);
  for (int i = 0; i < 5; i++) Add(0x9800u + uint32_t(i));
  SetL(eq::menuItemList + 2 * 24, 0);
  Add(0x9830);
  EXPECT_EQ(Code(2), 0x9830u);
  EXPECT_EQ(ItemL(3), 0u);
  EXPECT_EQ(Count(), 6) << "the count only counts";
}

// Slot 0 at every phase: no list, no hooks, no window, no queue, no penalty; ResetMenu
// empties the list and drops a click waiting.
TEST_F(MenuList, ClearMenuStateAndResetMenu) {
  for (int phase : {0, 1, 2, 3}) {
    SetL(eq::menuItemList, 0x98009800);
    SetW(eq::menuPageShown, 0xFF03);
    SetW(eq::menuWindowRequest + 2, 0x9940);
    SetW(eq::menuQueueBytes, 56);
    SetW(eq::savedPage4Top, 9);
    SetL(eq::PenaltyTotal, 400);
    Regs[D0] = uint32_t(phase);
    Run(ClearMenuState);
    EXPECT_EQ(L(eq::menuItemList), 0u) << phase;
    EXPECT_EQ(W(eq::menuPageShown), 0u) << phase;
    EXPECT_EQ(Shown(), 0u);
    EXPECT_EQ(W(eq::menuQueueBytes), 0u);
    EXPECT_EQ(W(eq::savedPage4Top), 0u);
    EXPECT_EQ(L(eq::PenaltyTotal), 0u);
  }
  SetW(eq::menuItemCount, 7);
  SetW(eq::menuTopIndex, 4);
  SetB(heldKey, 0x84);
  SetL(eq::menuItemList, 1);
  Run(ResetMenu);
  EXPECT_EQ(W(eq::menuItemCount), 0u);
  EXPECT_EQ(W(eq::menuTopIndex), 0u);
  EXPECT_EQ(B(heldKey), 0u);
  EXPECT_EQ(L(eq::menuItemList), 0u);
}

class MenuWindow : public MenuTest {
 protected:
  void Tick(uint32_t real) {
    SetL(frameRealTicks, real);
    RunIt(TickMenuWindow);
  }
};

// Six messages in one frame: the first shows at once, four wait, the sixth is dropped; each
// waiting one comes when the one before has run down, at twice the pace while others wait,
// the last at the normal pace; then the window closes and gives the console's middle back.
TEST_F(MenuWindow, SixMessagesInOneFrame) {
  requests.clear();
  for (uint32_t i = 0; i < 6; i++) {
    Regs[D0] = 0x9940 + i, Regs[D1] = 10 + i, Regs[D2] = 20 + i, Regs[D3] = 30 + i, Regs[D7] = 24;
    Regs[A0] = port, Regs[A2] = 40 + i;
    Run(MenuServiceEntry);
  }
  EXPECT_EQ(Shown(), 0x9940u);
  EXPECT_EQ(W(eq::menuQueueBytes), 112u);
  EXPECT_EQ(L(eq::menuWindowTimer), 193869u);
  EXPECT_EQ(Flags(), 2u);
  EXPECT_EQ(Sounds().size(), 6u) << "every message sounds, the dropped one too";
  EXPECT_EQ(L(eq::menuMessageQueue + 3 * 28), 0x9944u) << "the fifth waits last";
  EXPECT_EQ(L(eq::menuMessageQueue + 3 * 28 + 24), 44u) << "with its a2";
  // 193,869 ticks at twice 1,000 a frame: 97 frames each while others wait.
  for (uint32_t want = 0x9941; want <= 0x9944; want++) {
    int frames = 0;
    while (Shown() != want && frames < 400) Tick(1000), frames++;
    EXPECT_EQ(frames, 97) << std::hex << want;
    EXPECT_EQ(L(eq::menuWindowRequest + 4), 10 + (want - 0x9940)) << "its d1";
    EXPECT_EQ(L(eq::menuWindowRequest + 24), 40 + (want - 0x9940)) << "its a2";
  }
  EXPECT_EQ(W(eq::menuQueueBytes), 0u);
  int frames = 0;
  while (Flags() && frames < 400) Tick(1000), frames++;
  EXPECT_EQ(frames, 194) << "the last at the normal pace";
  EXPECT_EQ(Shown(), 0u);
  const auto pages = OfModule(4);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].d[0] & 0xFFFF, 0u) << "the scanner's page back";
  EXPECT_EQ(pages[0].d[1] & 0xFFFF, 96u);
}

// The time step and the sound by the ship's state and the layout: back to normal but in a
// jump; nothing at all while the ship is lost; sample 29 on channel 0 unless plain.
TEST_F(MenuWindow, TimeStepSoundAndTheLostShip) {
  struct Case {
    int state, d7;
    bool reset, sound, shown;
  } cases[] = {
      {96, 24, true, true, true}, {108, 0, true, true, true},  {108, -1, true, false, true},
      {8, 1, false, true, true},  {88, 24, true, false, false}, {88, -1, true, false, false},
  };
  for (const Case& c : cases) {
    SetB(eq::menuFlags, 0);
    SetW(eq::menuQueueBytes, 0);
    SetW(eq::menuWindowRequest + 2, 0);
    SetB(eq::ShipStateByte, uint32_t(c.state));
    Regs[A1] = 0x1111, Regs[A3] = 0x3333, Regs[A4] = 0x4444;
    Regs[D0] = 0x9940, Regs[D7] = uint32_t(c.d7), Regs[A0] = port, Regs[A2] = 0x2222;
    requests.clear();
    Call(MenuServiceEntry.addr);
    const std::string what = "state " + std::to_string(c.state) + " d7 " + std::to_string(c.d7);
    EXPECT_EQ(OfModule(10).size(), c.reset ? 1u : 0u) << what;
    ASSERT_EQ(Sounds().size(), c.sound ? 1u : 0u) << what;
    if (c.sound) EXPECT_EQ(Sounds()[0].d[0] & 0xFFFF, 29u);
    if (c.sound) EXPECT_EQ(Sounds()[0].d[1] & 0xFFFF, 0u);
    EXPECT_EQ(Shown(), c.shown ? 0x9940u : 0u) << what;
    EXPECT_EQ(Regs[A0], port) << what;
    EXPECT_EQ(Regs[A1], 0x1111u) << what;
    EXPECT_EQ(Regs[A2], 0x2222u) << what;
    EXPECT_EQ(Regs[A3], 0x3333u) << what;
    EXPECT_EQ(Regs[A4], 0x4444u) << what;
  }
}

// The three layouts on the console's pop-up page (module 4's page 1, owner 96): framed, the
// frame text with the sender's name over the message; bare, the message on the face; plain,
// no face, the whole middle. The face follows d3 bit 0, the icon d7 bits 1 and 2.
TEST_F(MenuWindow, TheThreeLayouts) {
  struct Case {
    const char* what;
    int d7;
    uint32_t d3;
    bool face;
    uint32_t faceBitmap, icon;
    uint32_t text;
    int colour, x, y, width;
  } cases[] = {
      {"framed", 24, 0, true, WindowFace.addr, 0, eq::txtMessageFrame, 15, 108, 170, 122},
      {"framed, the other grille, a call", 2, 1, true, WindowFaceAlt.addr, CallIcon.addr, eq::txtMessageFrame, 15, 108,
       170, 122},
      {"bare, an alarm", 7, 0, true, WindowFace.addr, AlarmIcon.addr, eq::txtDockingFeePaid, 15, 108, 170, 122},
      {"plain", -1, 1, false, 0, 0, eq::txtDockingFeePaid, 3, 82, 170, 150},
  };
  for (const Case& c : cases) {
    SetB(eq::menuFlags, 0);
    SetB(eq::menuPanelFlags, 1);
    requests.clear();
    Regs[D0] = eq::txtDockingFeePaid, Regs[D1] = 5, Regs[D3] = c.d3, Regs[D7] = uint32_t(c.d7);
    Regs[A0] = port, Regs[A2] = 0x2222;
    Run(MenuServiceEntry);
    const auto pages = OfModule(4);
    ASSERT_EQ(pages.size(), 1u) << c.what;
    EXPECT_EQ(pages[0].d[0] & 0xFFFF, 1u) << c.what;
    EXPECT_EQ(pages[0].d[1] & 0xFFFF, 96u) << c.what;
    EXPECT_EQ(B(eq::menuPanelFlags), 0u) << c.what << ": the panel is ours again";
    std::vector<uint32_t> want;
    if (c.face) want.push_back(c.faceBitmap);
    if (c.icon) want.push_back(c.icon);
    std::vector<uint32_t> got;
    for (const Blit& b : Bitmaps()) {
      got.push_back(b.bitmap);
      EXPECT_TRUE(b.both) << c.what;
      EXPECT_GE(b.x, 80) << c.what;
    }
    EXPECT_EQ(got, want) << c.what;
    const auto texts = Drawns();
    ASSERT_EQ(texts.size(), 1u) << c.what;
    const Drawn& t = texts[0];
    EXPECT_EQ(t.id, c.text) << c.what;
    EXPECT_EQ(t.service, Svc(eq::svcDrawFormattedTextBothBuffers)) << c.what;
    EXPECT_EQ(t.colour, c.colour) << c.what;
    EXPECT_EQ(t.x, c.x) << c.what;
    EXPECT_EQ(t.y, c.y) << c.what;
    EXPECT_EQ(t.width, c.width) << c.what;
    EXPECT_LE(t.x + t.width, 234) << c.what << ": inside the lent middle";
    if (c.text == eq::txtMessageFrame) {
      EXPECT_EQ(t.d1 & 0xFFFF, uint32_t(eq::txtDockingFeePaid)) << "the message inside the frame";
      EXPECT_EQ(t.a3, port + objectName) << "the sender's name";
      EXPECT_EQ(t.a2, 0x2222u);
    } else {
      EXPECT_EQ(t.a2, port) << c.what;
      EXPECT_EQ(t.a3, 0x2222u) << c.what;
    }
  }
}

// Nothing is drawn while the ship is lost; a window's end leaves the console alone once
// another module has taken it (slot 8 with d0 negative).
TEST_F(MenuWindow, ThePanelTakenOrTheShipLost) {
  Post(eq::txtDockingFeePaid, 24);
  Regs[D0] = uint32_t(-1);
  RunIt(FinishMenuInput);
  EXPECT_EQ(B(eq::menuPanelFlags) & 1, 1u);
  SetL(eq::menuWindowTimer, 1);
  Tick(1000);
  EXPECT_EQ(Flags(), 0u);
  EXPECT_TRUE(OfModule(4).empty()) << "the panel is another's";
  SetB(eq::ShipStateByte, 88);
  requests.clear();
  Run(RedrawMenuWindow);
  Run(ReleaseMenuPanel);
  EXPECT_TRUE(requests.empty());
}

// Slot 8 with d0 > 0: the console asks whether module 12 keeps its middle: yes while a
// window is up (drawn again), else no.
TEST_F(MenuWindow, TheConsoleAsksWhetherTheMiddleIsKept) {
  for (bool up : {true, false}) {
    SetB(eq::menuFlags, up ? 2 : 0);
    SetW(eq::menuWindowRequest + 2, up ? eq::txtDockingFeePaid : 0);
    Regs[D0] = 1;
    RunIt(FinishMenuInput);
    EXPECT_EQ(Regs[D0], up ? 1u : 0u) << up;
    EXPECT_EQ(nZ != 0, up) << up;
    EXPECT_EQ(Drawns().size(), up ? 1u : 0u) << up;
  }
}

// A page title over a message: it replaces the message at once and counts down like one;
// the queue goes on after it.
TEST_F(MenuWindow, APageTitleReplacesTheMessageOnShow) {
  Post(eq::txtDockingFeePaid, 24);
  Post(eq::txtDailyFeePaid, 24);
  SetL(eq::menuWindowTimer, 5000);
  Regs[D0] = eq::txtDockedWindow;
  Run(OpenMenuPage);
  EXPECT_EQ(Shown(), uint32_t(eq::txtDockedWindow));
  EXPECT_EQ(L(eq::menuWindowTimer), 193869u);
  EXPECT_EQ(L(eq::menuWindowRequest + 16), 0xFFFFFFFFu) << "plain";
  EXPECT_EQ(W(eq::menuQueueBytes), 28u);
  SetL(eq::menuWindowTimer, 1);
  Tick(1);
  EXPECT_EQ(Shown(), uint32_t(eq::txtDailyFeePaid));
}

class MenuFees : public MenuTest {
 protected:
  void Message(int n) {
    Regs[D0] = uint32_t(n);
    Regs[A0] = 0x1234, Regs[A1] = 0x5678, Regs[A2] = 0x9ABC, Regs[A3] = 0xDEF0;
    RunIt(HandleMenuMessage);
    EXPECT_EQ(Regs[D0], uint32_t(n)) << "the broadcast hands d0 on";
    EXPECT_EQ(Regs[A0], 0x1234u);
    EXPECT_EQ(Regs[A1], 0x5678u);
    EXPECT_EQ(Regs[A2], 0x9ABCu);
    EXPECT_EQ(Regs[A3], 0xDEF0u);
  }
};

// The fees by the place's development at each step's edge, with the money enough and short:
// paid, the money goes; short, the money stays and the fee is owed.
TEST_F(MenuFees, DockingAndDailyFeesByDevelopment) {
  struct Step {
    int development, docking, daily;
  } steps[] = {{-5, 10, 5},   {178, 10, 5},  {179, 20, 10}, {203, 20, 10},
               {204, 30, 20}, {237, 30, 20}, {238, 40, 30}, {32767, 40, 30}};
  for (const Step& s : steps)
    for (int message : {5, 15})
      for (bool short_ : {false, true}) {
        const int fee = message == 5 ? s.docking : s.daily;
        SetW(eq::areaDevelopment, uint32_t(s.development));
        SetB(eq::ShipStateByte, 96);
        SetB(eq::menuFlags, 0);
        SetW(eq::menuQueueBytes, 0);
        SetL(eq::PenaltyTotal, 0);
        const uint32_t money = short_ ? uint32_t(fee - 1) : 1000u;
        SetL(MoneyBalance, money);
        Message(message);
        const std::string what = "development " + std::to_string(s.development) + " message " +
                                 std::to_string(message) + (short_ ? " short" : "");
        EXPECT_EQ(L(MoneyBalance), short_ ? money : money - uint32_t(fee)) << what;
        EXPECT_EQ(L(eq::PenaltyTotal), short_ ? uint32_t(fee) : 0u) << what;
        const uint32_t text = message == 5 ? (short_ ? eq::txtDockingFeeOwed : eq::txtDockingFeePaid)
                                           : (short_ ? eq::txtDailyFeeOwed : eq::txtDailyFeePaid);
        EXPECT_EQ(Shown(), text) << what;
        EXPECT_EQ(L(eq::menuWindowRequest + 12), uint32_t(fee)) << what << ": d3 the fee";
        EXPECT_EQ(L(eq::menuWindowRequest + 16), 24u) << what << ": framed";
        EXPECT_EQ(L(eq::menuWindowRequest + 20), port) << what << ": in the port's name";
      }
}

// A fee owed never turns the total negative (it could never be paid): the fee is dropped.
// The daily fee goes through the same test.
TEST_F(MenuFees, AnOwedFeeNeverTurnsTheTotalNegative) {
  SetW(eq::areaDevelopment, 0);
  SetB(eq::ShipStateByte, 96);
  SetL(MoneyBalance, 0);
  SetL(eq::PenaltyTotal, 0x7FFFFFFC);
  Message(5);
  EXPECT_EQ(L(eq::PenaltyTotal), 0x7FFFFFFCu);
  EXPECT_EQ(Shown(), uint32_t(eq::txtDockingFeeOwed));
  for (uint32_t total : {0x7FFFFFFBu, 0x7FFFFFFAu, 0x7FFFFFFFu}) {
    SetL(eq::PenaltyTotal, total);
    Regs[D3] = 5;
    Run(AddUnpaidFee);
    EXPECT_EQ(L(eq::PenaltyTotal), total == 0x7FFFFFFAu ? 0x7FFFFFFFu : total) << std::hex << total;
  }
}

// Docking closes a flight menu (its five zones go).
TEST_F(MenuFees, DockingClosesTheFlightMenu) {
  SetB(eq::menuFlags, 1);
  Message(5);
  EXPECT_EQ(Flags() & 1, 0u);
  EXPECT_EQ(Calls(eq::svcRemoveClickZone), 5);
}

// Message 15 only in port (states 84 and 96); there the services page's top goes back to 0,
// and a page on show is drawn again; elsewhere nothing.
TEST_F(MenuFees, TheDailyFeeOnlyInPort) {
  StubPending();
  const uint32_t record = G + uint32_t(eq::portRecordList);
  MemWriteWord(record + 414, 0);  // no notices
  onRequest = [record](Request& r) {
    if (r.Is(Request::Module, 7)) Regs[A1] = record;
  };
  for (int state : {0, 52, 76, 84, 88, 96, 108}) {
    SetW(eq::menuTitleText, 0);
    SetB(eq::ShipStateByte, uint32_t(state));
    SetL(MoneyBalance, 1000);
    SetW(eq::savedPage4Top, 3);
    SetB(eq::menuFlags, 0);
    SetB(eq::menuPageShown, 0xFF);
    SetW(eq::menuPageId, 4);
    Message(15);
    const bool docked = state == 84 || state == 96;
    EXPECT_EQ(L(MoneyBalance), docked ? 995u : 1000u) << state;
    EXPECT_EQ(W(eq::savedPage4Top), docked ? 0u : 3u) << state;
    EXPECT_EQ(W(eq::menuTitleText), docked ? 0x98BEu : 0u) << state << ": the services page built again";
    EXPECT_EQ(Flags(), docked ? 2u : 0u) << state;
  }
}

// Message 25 draws the page on show again as itself, only while a page shows.
TEST_F(MenuFees, TheRefreshDrawsThePageOnShowAgain) {
  StubPending();
  struct Case {
    int page;
    bool shown;
    std::vector<std::string> routines;  // a page still at its stop
    uint32_t heading;                   // else the page's own heading, drawn again
    bool rebuilt;                       // from the port's record (module 7), or drawn as it stands
  } cases[] = {{6, true, {}, 0x98C9, true},      {8, true, {}, 0x98DE, false},
               {10, true, {}, 0x98DF, true},     {12, true, {}, 0x98DF, false},
               {14, true, {"ShowOfferBoard"}, 0, false}, {16, true, {}, 0x98DD, false},
               {8, false, {}, 0, false}};
  for (const Case& c : cases) {
    SetB(eq::menuPageShown, c.shown ? 0xFF : 0);
    SetW(eq::menuPageId, uint32_t(c.page));
    Message(25);
    EXPECT_EQ(Routines(), c.routines) << c.page;
    bool own = false;
    for (const Drawn& d : Drawns()) own |= d.id == c.heading && d.x == 120 && d.y == 2;
    EXPECT_EQ(own, c.heading != 0) << c.page;
    EXPECT_EQ(!OfModule(7).empty(), c.rebuilt) << c.page;
    if (c.heading) {
      EXPECT_EQ(W(eq::menuPageId), uint32_t(c.page)) << c.page;
    }
  }
  // The docked menu and any id past the pages: the docked page drawn again.
  for (int page : {0, 18, 0x7FFE}) {
    SetB(eq::menuPageShown, 0xFF);
    SetW(eq::menuPageId, uint32_t(page));
    Message(25);
    EXPECT_TRUE(Routines().empty());
    EXPECT_EQ(Calls(eq::svcFlipScreensHidingPointer), 1) << page;
    EXPECT_EQ(W(eq::menuPageId), 0u) << page;
  }
}

// Message 3, a game loaded over a crafted state: the flight menu, the window, the queue, any
// page and its picture close, and the list is empty; nothing of the old list is run or drawn.
TEST_F(MenuFees, ALoadedGameClosesEveryMenu) {
  SetW(eq::menuPageShown, 0xFF03);
  SetW(eq::menuWindowRequest + 2, 0x9940);
  SetL(eq::menuWindowRequest + 20, 0xDEADBEEF);
  SetW(eq::menuQueueBytes, 0x7FF0);
  SetW(eq::menuItemCount, 45);
  SetW(eq::menuTopIndex, 44);
  SetW(eq::menuPictureCountdown, 0x8000);
  SetL(eq::menuItemList, 0x9818);
  SetL(eq::menuItemList + 20, 0xDEADBEEF);
  Message(3);
  EXPECT_EQ(W(eq::menuPageShown), 0u);
  EXPECT_EQ(Shown(), 0u);
  EXPECT_EQ(W(eq::menuQueueBytes), 0u);
  EXPECT_EQ(W(eq::menuItemCount), 0u);
  EXPECT_EQ(W(eq::menuTopIndex), 0u);
  EXPECT_EQ(W(eq::menuPictureCountdown), 0u);
  EXPECT_EQ(L(eq::menuItemList), 0u);
  EXPECT_EQ(Calls(eq::svcRemoveClickZone), 5);
  EXPECT_TRUE(Drawns().empty());
  // The frame slots then do nothing with what was there.
  requests.clear();
  Run(HandleMenuNumberKeys);
  EXPECT_TRUE(Drawns().empty());
  // Other messages change nothing.
  for (int n : {0, 1, 7, 14, 18, 24, 26}) {
    SetW(eq::menuItemCount, 3);
    Message(n);
    EXPECT_EQ(W(eq::menuItemCount), 3u) << n;
    EXPECT_TRUE(requests.empty()) << n;
  }
}

// The save check: a negative penalty and a services top past its 18 entries are refused
// with the field's offset; everything else is taken.
TEST(MenuSaveCheck, RefusesANegativePenaltyAndATopPastTheServices) {
  Harness_Reset();
  ASSERT_TRUE(Harness_Load(ZT3_IMAGE));
  constexpr uint32_t kSaved = scratch::kBlock;  // clear of the image
  struct Case {
    int32_t penalty;
    uint16_t top;
    int32_t refused;
  } cases[] = {{0, 0, 0},
               {0x7FFFFFFF, 18, 0},
               {-1, 0, eq::PenaltyTotal},
               {int32_t(0x80000000), 0, eq::PenaltyTotal},
               {5, 19, eq::savedPage4Top},
               {5, 0xFFFF, eq::savedPage4Top}};
  for (const Case& c : cases) {
    MemWriteLong(kSaved + uint32_t(eq::PenaltyTotal), c.penalty);
    MemWriteWord(kSaved + uint32_t(eq::savedPage4Top), c.top);
    Regs[8] = kSaved;
    Regs[9] = 0x50000;
    Regs[2] = 0x2222;
    Regs[15] = scratch::kEnd;
    Harness_Call(CheckMenuSaveState.addr);
    EXPECT_EQ(int32_t(Regs[0]), c.refused) << c.penalty << " " << c.top;
    EXPECT_EQ(nZ != 0, c.refused != 0);
    EXPECT_EQ(Regs[8], kSaved);
    EXPECT_EQ(Regs[2], 0x2222u);
  }
}

}  // namespace
}  // namespace menu
