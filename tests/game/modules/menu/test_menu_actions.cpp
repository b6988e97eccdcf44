// The actions of the rows: the selection and the table, the flight menu's and the docked
// menu's actions, the departure, the penalty desk with its bribes, and the end notice.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "scratch_memory.h"

namespace menu {
namespace {

using namespace zt3_sym;

int idles = 0;  // the idle calls of a wait for a key

class MenuActions : public MenuTest {
 protected:
  uint32_t player = 0;
  void SetUp() override {
    MenuTest::SetUp();
    StubPending();
    player = L(playerObject);
    MemWriteByte(port + drawSizeClass, 40);
  }
  // The action of `code` run with a2 = context, as SelectMenuItem runs it.
  void Action(uint32_t code, uint32_t context = 0) {
    Regs[D0] = code;
    Regs[D1] = Regs[D2] = Regs[D3] = Regs[D4] = 0;
    Regs[A2] = context;
    RunIt(RunMenuAction);
  }
  // Module 7's answers: its probe sets Z (1: set) for every call.
  void PortAnswers(bool z) {
    onRequest = [z](Request& r) {
      if (r.Is(Request::Module, 7)) nZ = z ? 0 : 1;
    };
  }
  static std::vector<uint32_t> PortCalls() {
    std::vector<uint32_t> out;
    for (const Request& r : OfModule(7)) out.push_back(r.d[1] & 0xFFFF);
    return out;
  }
};

// Every code of the table, run as a row's action, comes back with a7 where it was: the
// pending pages at their stops, the rest to the end.
TEST_F(MenuActions, EveryActionKeepsTheStackBalanced) {
  SetB(eq::ShipStateByte, 96);
  MemWriteByte(player + driveClass, 2);
  for (uint32_t code = 0x9800; code <= 0x9872; code++)
    for (uint32_t penalty : {0u, 300u}) {
      if (penalty && code == 0x9810) continue;  // the end notice: below
      SetL(eq::PenaltyTotal, penalty);
      SetL(MoneyBalance, 1000);
      // A ship row's purchase runs ship control's slot 7 (the real module 3) on a row of the
      // player's own model.
      if (code == 0x9811) SetModule(3, ModuleHeader3.addr, MemReadLong(ModuleHeader3.addr));
      MemWriteLong(G + uint32_t(eq::menuItemList) + 16, RecW(player, modelNumber));
      Regs[A1] = G + uint32_t(eq::menuItemList);
      Regs[D0] = code;
      Regs[D1] = Regs[D2] = Regs[D3] = Regs[D4] = 0;
      Regs[A2] = port;
      RunBalanced(RunMenuAction, "code " + std::to_string(code));
      if (code == 0x9811) Probe(3, 1);
    }
  // Codes outside the table do nothing, the ports module's price row among them.
  for (uint32_t code : {0x8E1Fu, 0x97FFu, 0x9873u, 0x99FFu}) {
    RunBalanced(RunMenuAction, "outside");
    Regs[D0] = code;
    RunBalanced(RunMenuAction, "outside");
    EXPECT_TRUE(requests.empty()) << code;
  }
}

// SelectMenuItem: the time step back to normal first (unless it is), the click, the item in
// the registers (a1 the item), d7 kept.
TEST_F(MenuActions, SelectionLoadsTheItemAndResetsTheTime) {
  Run(ResetMenu);
  Add(0x981E);
  Regs[D0] = 0x981E, Regs[D1] = 11, Regs[D2] = 22, Regs[D3] = 33, Regs[D4] = 44, Regs[D5] = 0x55, Regs[A0] = port;
  Run(AddMenuItem);
  for (uint32_t step : {994u, 9942u, 0u}) {
    SetL(gameTicksPerVbl, step);
    Regs[D0] = 1;
    Regs[D7] = 0x93;
    RunIt(SelectMenuItem);
    EXPECT_EQ(OfModule(10).size(), step == 994 ? 0u : 1u) << step;
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(Sounds()[0].d[0] & 0xFFFF, 0u);
    EXPECT_EQ(Sounds()[0].d[1] & 0xFFFF, 0u);
    const auto got = OfRoutine("ShowPortShipContractOffer");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].d[0] >> 16, 0x55u) << "the extra word";
    EXPECT_EQ(got[0].d[1], 11u);
    EXPECT_EQ(got[0].d[4], 44u);
    EXPECT_EQ(got[0].a[2], port);
    EXPECT_EQ(got[0].a[1], G + uint32_t(eq::menuItemList) + 24);
    EXPECT_EQ(got[0].d[7], 0x93u);
  }
}

// The replies of a hailed or queried object by its kind, state and size; the object
// becomes the last contact and its answer is framed in its name.
TEST_F(MenuActions, HailsAndQueries) {
  const uint32_t ship = Object(90, 0x4F, 48);
  Object(95, 0x4F, 2);
  WriteName(Rec(95), "Cray's Landing");
  struct Case {
    uint32_t code;
    int kind, state, model, bound;
    uint32_t reply;
  } cases[] = {
      {0x9804, 10, 0, 30, 0, eq::txtPatrolReply},   {0x9804, 9, 0, 48, 0, eq::txtSmallShipReply},
      {0x9804, 9, 0, 49, 0, eq::txtLargeShipReply},  {0x9804, 1, 132, 48, 0, eq::txtSmallShipDockedReply},
      {0x9804, 12, 132, 90, 0, eq::txtLargeShipDockedReply}, {0x9804, 8, 0, 30, 0, eq::txtNoReply},
      {0x9805, 10, 0, 30, 95, eq::txtPatrolReply},  {0x9805, 8, 0, 30, 95, eq::txtNoReply},
      {0x9805, 251, 0, 30, 95, eq::txtNoReply},     {0x9805, 1, 0, 30, 95, eq::txtBoundReply},
      {0x9805, 1, 0, 30, 0, eq::txtUnboundReply},   {0x9805, 1, 132, 30, 0, eq::txtStayingReply},
      {0x9806, 1, 0, 30, 0, eq::txtThreatReply},
  };
  for (const Case& c : cases) {
    MemWriteByte(ship + kindByte, c.kind);
    MemWriteByte(ship + aiState, c.state);
    MemWriteWord(ship + modelNumber, c.model);
    MemWriteByte(ship + 212, c.bound);
    MemWriteLong(ship + eq::NameSeed, 0x600D);
    SetB(eq::PickedObjectSlot, 0);
    SetB(eq::menuFlags, 0);
    Action(c.code, ship);
    const std::string what = std::to_string(c.code) + " kind " + std::to_string(c.kind);
    EXPECT_EQ(Shown(), c.reply) << what;
    EXPECT_EQ(B(eq::PickedObjectSlot), 90u) << what;
    EXPECT_EQ(L(eq::menuWindowRequest + 12), 0x600Du) << what << ": d3 the seed";
    EXPECT_EQ(L(eq::menuWindowRequest + 16), 0u) << what << ": framed";
    EXPECT_EQ(L(eq::menuWindowRequest + 20), ship) << what;
    if (c.reply == eq::txtBoundReply) EXPECT_EQ(L(eq::menuWindowRequest + 24), Rec(95) + objectName);
    ASSERT_FALSE(Sounds().empty());
    EXPECT_EQ(Sounds()[0].d[0] & 0xFFFF, 21u) << what;
    EXPECT_EQ(Sounds()[0].d[1] & 0xFFFF, 1u) << what;
  }
  // A port threatened: offence event 10, no answer.
  SetB(eq::menuFlags, 0);
  SetW(eq::menuWindowRequest + 2, 0);
  Action(0x9806, port);
  ASSERT_EQ(OfModule(15).size(), 1u);
  EXPECT_EQ(OfModule(15)[0].d[0] & 0xFFFF, 10u);
  EXPECT_EQ(Shown(), 0u);
}

// The object menus: a port's rows, another object's, the player's own two.
TEST_F(MenuActions, ObjectMenus) {
  const uint32_t ship = Object(90, 0x4F, 30);
  Action(0x9802, ship);
  EXPECT_EQ(Codes(), (std::vector<uint32_t>{0x9804, 0x9805, 0x9807, 0x9808, 0x9806}));
  Action(0x9802, port);
  EXPECT_EQ(Codes(), (std::vector<uint32_t>{0x9806, 0x9830}));
  for (int i = 0; i < 2; i++) EXPECT_EQ(ItemL(i, 20), port);
  Action(0x9803);
  EXPECT_EQ(Codes(), (std::vector<uint32_t>{0x9807, 0x9808}));
  EXPECT_EQ(ItemL(0, 20), player);
  EXPECT_EQ(Flags() & 1, 1u);
  // The signals only sound; the last contact becomes the target (none: no target).
  Action(0x9807, player);
  ASSERT_EQ(Sounds().size(), 1u);
  EXPECT_EQ(Sounds()[0].d[0] & 0xFFFF, 21u);
  for (uint32_t picked : {90u, 0u}) {
    SetB(eq::TargetSlot, 7);
    SetB(eq::PickedObjectSlot, picked);
    Action(0x982F);
    EXPECT_EQ(B(eq::TargetSlot), picked);
    EXPECT_EQ(Sounds()[0].d[0] & 0xFFFF, 28u);
  }
}

// Money against a price: the penalty in flight and the port's price list, exactly enough
// and one short.
TEST_F(MenuActions, PenaltyInFlightAndThePriceList) {
  for (uint32_t money : {750u, 749u}) {
    SetL(eq::PenaltyTotal, 750);
    SetL(MoneyBalance, money);
    SetB(eq::menuFlags, 1);
    Action(0x9809);
    const bool paid = money == 750;
    EXPECT_EQ(L(MoneyBalance), paid ? 0u : money);
    EXPECT_EQ(L(eq::PenaltyTotal), paid ? 0u : 750u);
    EXPECT_EQ(Shown(), paid ? eq::txtPenaltyPaidInFlight : eq::txtMoneyShort);
    if (paid) EXPECT_EQ(L(eq::menuWindowRequest + 12), 750u);
    EXPECT_EQ(Flags() & 1, 0u) << "the flight menu closes";
  }
  const uint32_t record = G + uint32_t(eq::portRecordList);
  onRequest = [record](Request& r) {
    if (r.Is(Request::Module, 7)) Regs[A1] = record;
  };
  for (uint32_t money : {10u, 9u}) {
    SetL(MoneyBalance, money);
    SetB(eq::menuFlags, 0);
    SetW(eq::menuWindowRequest + 2, 0);
    Action(0x9830, port);
    const bool bought = money == 10;
    EXPECT_EQ(L(MoneyBalance), bought ? 0u : money);
    if (bought) {
      EXPECT_EQ(Codes(), std::vector<uint32_t>{0x8E1F});
      EXPECT_EQ(ItemL(0, 20), record - 246) << "the row's a2 is the record";
      EXPECT_EQ(L(eq::flightMenuTimer), 1491300u);
      EXPECT_EQ(PortCalls(), std::vector<uint32_t>{0});
      EXPECT_EQ(OfModule(7)[0].d[0] & 0xFF, 100u);
      EXPECT_EQ(Flags() & 1, 1u);
      // The price row picked does nothing; it stays for its time.
      Regs[D0] = 0;
      Regs[D7] = 0;
      RunIt(SelectMenuItem);
      EXPECT_EQ(Codes(), std::vector<uint32_t>{0x8E1F});
      EXPECT_EQ(Flags() & 1, 1u);
      EXPECT_EQ(L(eq::flightMenuTimer), 1491300u);
    } else {
      EXPECT_EQ(Shown(), uint32_t(eq::txtMoneyShort));
      EXPECT_EQ(Flags() & 1, 0u);
    }
  }
}

// Asking a port: from the climb (states 72 and 76, a berth held) the old berth is given
// back first, granted or not; granted, the port becomes the reference.
TEST_F(MenuActions, AskingAPortForPermission) {
  const uint32_t next = Object(102, 0x4F, 2);
  struct Case {
    int state, noBerth;
    bool granted;
    std::vector<uint32_t> calls;
  } cases[] = {{72, 0, false, {2, 6}}, {76, 0, true, {2, 6}}, {76, 1, true, {6}}, {108, 0, true, {6}},
               {108, 0, false, {6}}};
  for (const Case& c : cases) {
    SetL(eq::ReferenceObject, port);
    SetB(eq::ReferenceSlot, 100);
    SetB(eq::ShipStateByte, uint32_t(c.state));
    SetB(eq::NoBerthToRelease, uint32_t(c.noBerth));
    SetB(eq::ShipSecondsCounter, 9);
    SetB(eq::menuFlags, 1);
    PortAnswers(c.granted);
    Action(0x9800, next);
    EXPECT_EQ(PortCalls(), c.calls) << c.state;
    if (c.calls.size() == 2) EXPECT_EQ(OfModule(7)[0].a[1], port) << "the old port";
    EXPECT_EQ(OfModule(7).back().a[1], next);
    EXPECT_EQ(OfModule(7).back().a[0], player);
    EXPECT_EQ(L(eq::ReferenceObject), c.granted ? next : port) << c.state;
    EXPECT_EQ(B(eq::ReferenceSlot), c.granted ? 102u : 100u);
    EXPECT_EQ(B(eq::ShipSecondsCounter), c.granted ? 0u : 9u);
    EXPECT_EQ(Flags() & 1, 0u);
  }
}

// The departure: refused for want of a drive, for payments due, by the port; granted, the
// launch (unless the port sets the ship down), message 7, the port's status, ship control
// and the answer. Its messages keep the time step and the stack as they are.
TEST_F(MenuActions, TheDeparture) {
  struct Case {
    const char* what;
    int drive, entries;
    bool granted, setDown;
    uint32_t text;
  } cases[] = {
      {"no drive", 0, 3, true, false, eq::txtNoDriveToDepart},
      {"payments due", 2, 2, true, false, eq::txtPaymentsOutstanding},
      {"refused", 2, 3, false, false, eq::txtPermissionRefused},
      {"granted", 2, 3, true, false, eq::txtDepartureGranted},
      {"granted, set down", 2, 3, true, true, eq::txtDepartureGranted},
  };
  for (const Case& c : cases) {
    SetB(eq::ShipStateByte, 96);
    SetL(eq::StateTimer, 7);
    SetB(eq::RestingEntryFlag, 0);
    SetB(eq::NoBerthToRelease, 1);
    SetL(gameTicksPerVbl, 9942);
    MemWriteByte(player + driveClass, c.drive);
    MemWriteByte(port + objectFlags, c.setDown ? 0x50 : 0x10);
    SetW(eq::PaymentsDue, 3);
    SetW(eq::PaymentEntries, uint32_t(c.entries));
    SetB(eq::menuFlags, 0);
    SetW(eq::menuWindowRequest + 2, 0);
    PortAnswers(!c.granted);  // function 5: Z set, refused
    RunBalanced(RequestDeparture, c.what);
    EXPECT_EQ(Shown(), c.text) << c.what;
    EXPECT_EQ(L(eq::menuWindowRequest + 16), 24u) << c.what;
    EXPECT_EQ(L(eq::menuWindowRequest + 20), port) << c.what;
    EXPECT_EQ(L(eq::menuWindowRequest + 12), 0x12345678u) << c.what << ": the port's seed";
    EXPECT_TRUE(OfModule(10).empty()) << c.what << ": the time step untouched";
    const bool asked = c.drive && c.entries == 3;
    EXPECT_EQ(PortCalls(), asked ? std::vector<uint32_t>{5} : std::vector<uint32_t>{}) << c.what;
    const bool gone = asked && c.granted;
    EXPECT_EQ(B(eq::ShipStateByte), gone && !c.setDown ? 52u : 96u) << c.what;
    EXPECT_EQ(L(eq::StateTimer), gone && !c.setDown ? 95536u : 7u) << c.what;
    EXPECT_EQ(B(eq::RestingEntryFlag), gone ? 1u : 0u) << c.what;
    EXPECT_EQ(B(eq::NoBerthToRelease), gone ? 0u : 1u) << c.what;
    const auto told = OfService(Svc(eq::svcBroadcastModuleMessage));
    ASSERT_EQ(told.size(), gone ? 1u : 0u) << c.what;
    if (gone) {
      EXPECT_EQ(told[0].d[0] & 0xFFFF, 7u);
      const auto status = OfService(Svc(eq::svcSetObjectSlotStatus));
      ASSERT_EQ(status.size(), 1u);
      EXPECT_EQ(status[0].a[0], port);
      EXPECT_EQ(status[0].d[0] & 0xFF, 79u);
      EXPECT_EQ(OfModule(3, 1).size(), 1u);
    }
  }
}

// The end notice: a penalty outstanding at departure or at a new day in port. The port is
// never asked; the notice is drawn with the picture at once (no wait label left running),
// a key is waited for, the clock goes 365 to 11,314 days on, and the closing sequence runs.
TEST_F(MenuActions, AnUnpaidPenaltyEndsTheGame) {
  for (int how : {0, 1, 2}) {
    SetL(eq::PenaltyTotal, 1);
    SetB(eq::ShipStateByte, 96);
    SetW(eq::menuPictureCountdown, 0x4000);
    SetL(gameClockDay, 1000);
    SetRandom(Rng{0x1234u + uint32_t(how), 0x99u});
    idles = 0;
    hcalls[31] = [] {
      MemWriteWord(kFrameCountdown, 0);
      if (++idles == 3) Press('q');
    };
    if (how == 0) {
      RunBalanced(RequestDeparture, "departure");
    } else {
      Regs[D0] = 15;
      RunIt(HandleMenuMessage);
    }
    EXPECT_TRUE(OfModule(7).empty()) << how;
    EXPECT_EQ(idles, 3) << "it idles while it waits";
    const auto texts = Drawns();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].id, uint32_t(eq::txtEndNotice));
    EXPECT_EQ(texts[0].a2, port + objectName);
    for (const Drawn& t : texts) EXPECT_NE(t.id, uint32_t(eq::txtPictureWait)) << "no wait label";
    EXPECT_EQ(OfModule(13).size(), 1u) << "the picture at once";
    EXPECT_EQ(L(eq::menuPictureCode), 0x12345678u >> 6 | 0x12345678u << 26);
    const uint32_t days = L(gameClockDay) - 1000;
    EXPECT_GE(days, 365u);
    EXPECT_LE(days, 11314u);
    const auto seq = OfService(Svc(eq::svcRunTimedSequence));
    ASSERT_EQ(seq.size(), 1u);
    EXPECT_EQ(seq[0].d[0] & 0xFFFF, 1u);
    EXPECT_EQ(L(MoneyBalance), 1000u) << "no fee";
    EXPECT_EQ(OfModule(10).size(), 1u) << "the time step back to normal";
  }
}

class PenaltyDesk : public MenuActions {
 protected:
  void Desk() {
    SetB(eq::menuFlags, 0);
    SetW(eq::menuWindowRequest + 2, 0);
    RunIt(ShowPenaltyDesk);
  }
};

// The desk with nothing owed offers only the way out; with a penalty its eight rows, each
// with the port's name as its context; the trap adds its fine and offers no way out.
TEST_F(PenaltyDesk, RowsAndTheTrap) {
  SetL(eq::PenaltyTotal, 0);
  Desk();
  EXPECT_EQ(Codes(), std::vector<uint32_t>{0x9851});
  EXPECT_EQ(Shown(), uint32_t(eq::txtNothingOwed));
  EXPECT_EQ(W(eq::menuPageId), 2u);
  EXPECT_EQ(ZonesAdded(), std::vector<uint32_t>{DetailPageClickZones.addr});
  EXPECT_EQ(Calls(eq::svcClearClickZones), 1);
  SetL(eq::PenaltyTotal, 400);
  Desk();
  EXPECT_EQ(Codes(), (std::vector<uint32_t>{0x984A, 0x984B, 0x984C, 0x984D, 0x984E, 0x984F, 0x9850, 0x9851}));
  for (int i = 0; i < 8; i++) EXPECT_EQ(ItemL(i, 20), port + objectName);
  EXPECT_EQ(Shown(), uint32_t(eq::txtPenaltyDue));
  EXPECT_EQ(L(eq::menuWindowRequest + 12), 400u);
  EXPECT_EQ(L(eq::menuPictureCode), 0x12345678u >> 4 | 0x12345678u << 28);
  EXPECT_EQ(W(eq::menuPictureCountdown), 0x4000u);
  EXPECT_EQ(W(eq::menuPictureFlags), 58u);
  for (uint32_t total : {400u, 0x7FFFFFFFu - 5000u, 0x7FFFFFFFu - 4999u}) {
    SetL(eq::PenaltyTotal, total);
    SetB(eq::menuFlags, 0);
    RunIt(CatchIllegalTrade);
    ASSERT_EQ(OfModule(15).size(), 1u);
    EXPECT_EQ(OfModule(15)[0].d[0] & 0xFFFF, 5u);
    EXPECT_EQ(Codes(), (std::vector<uint32_t>{0x984A, 0x984B, 0x984C, 0x984D, 0x984E, 0x984F, 0x9850}));
    const bool fits = total != 0x7FFFFFFFu - 4999u;
    EXPECT_EQ(L(eq::PenaltyTotal), fits ? total + 5000 : total) << std::hex << total;
    EXPECT_EQ(L(eq::menuWindowRequest + 12), total + 5000) << "the sum shown either way";
  }
}

// Paying, protesting, appealing and leaving.
TEST_F(PenaltyDesk, PayProtestAppealLeave) {
  for (uint32_t money : {400u, 399u}) {
    SetL(eq::PenaltyTotal, 400);
    SetL(MoneyBalance, money);
    Desk();
    Action(0x984A, port + objectName);
    const bool paid = money == 400;
    EXPECT_EQ(L(MoneyBalance), paid ? 0u : money);
    EXPECT_EQ(L(eq::PenaltyTotal), paid ? 0u : 400u);
    EXPECT_EQ(Shown(), uint32_t(eq::txtValueFrame));
    EXPECT_EQ((L(eq::menuWindowRequest + 24) & 0xFFFF), paid ? eq::txtPenaltyPaid : eq::txtPenaltyUnpaid) << "the message a3";
    EXPECT_EQ(L(eq::menuWindowRequest + 12), 400u);
    EXPECT_EQ(Codes(), std::vector<uint32_t>{0x983E}) << "the dialogue ends";
  }
  for (uint32_t total : {400u, 0x7FFFFFFFu - 2500u + 1u}) {
    SetL(eq::PenaltyTotal, total);
    Desk();
    SetW(eq::menuWindowRequest + 2, 0);
    Action(0x984C, port + objectName);
    const bool added = total == 400;
    EXPECT_EQ(L(eq::PenaltyTotal), added ? 2900u : total);
    EXPECT_EQ(Shown(), added ? uint32_t(eq::txtValueFrame) : 0u);
    EXPECT_EQ(Count(), 8) << "the rows stay";
  }
  for (uint32_t code : {0x984Bu, 0x9850u}) {
    SetL(eq::PenaltyTotal, 400);
    Desk();
    Action(code, port + objectName);
    EXPECT_EQ((L(eq::menuWindowRequest + 24) & 0xFFFF), uint32_t(eq::txtPenaltyStands));
    EXPECT_EQ(L(eq::menuWindowRequest + 12), 400u);
    EXPECT_EQ(Count(), 8);
  }
  Action(0x9851, port + objectName);
  EXPECT_EQ(Codes(), (std::vector<uint32_t>{0x980D, 0x980E, 0x980F, 0x9810}));
  EXPECT_EQ(Calls(eq::svcSetDefaultClickZones), 2) << "the desk's and the sub-menu's";
}

// A bribe's answer is drawn from the row's context, the port's name address: the same port
// answers an amount alike every time; over many ports each amount is taken at its odds (1 in
// 20, 6 and 2). Taken, it is paid and the penalty goes; short, nothing is paid; refused,
// 20,000 more and the offence reported.
TEST_F(PenaltyDesk, BribesAnswerAlikeAtOnePort) {
  const uint32_t codes[] = {0x984D, 0x984E, 0x984F};
  const uint32_t amounts[] = {100, 500, 2500};
  const int odds[] = {20, 6, 2};
  for (int k = 0; k < 3; k++) {
    int taken = 0;
    const int ports = 600;
    for (int p = 0; p < ports; p++) {
      const uint32_t name = scratch::kContent + 286u * uint32_t(p);
      bool first = false;
      for (int again = 0; again < 2; again++) {
        SetL(eq::PenaltyTotal, 3000);
        SetL(MoneyBalance, 10000);
        requests.clear();
        Action(codes[k], name);
        const bool took = L(eq::PenaltyTotal) == 0;
        if (again == 0) first = took;
        EXPECT_EQ(took, first) << "port " << p << " amount " << amounts[k] << ": the same answer twice";
        if (took) {
          EXPECT_EQ(L(MoneyBalance), 10000 - amounts[k]);
          EXPECT_EQ((L(eq::menuWindowRequest + 24) & 0xFFFF), uint32_t(eq::txtBribeTaken));
          EXPECT_EQ(Codes(), std::vector<uint32_t>{0x983E});
        } else {
          EXPECT_EQ(L(eq::PenaltyTotal), 23000u);
          EXPECT_EQ(L(MoneyBalance), 10000u);
          EXPECT_EQ((L(eq::menuWindowRequest + 24) & 0xFFFF), uint32_t(eq::txtBribeRefused));
          ASSERT_EQ(OfModule(15).size(), 1u);
          EXPECT_EQ(OfModule(15)[0].d[0] & 0xFFFF, 6u);
        }
      }
      taken += first;
    }
    const double share = double(taken) / ports, want = 1.0 / odds[k];
    EXPECT_NEAR(share, want, want * 0.35 + 0.01) << "amount " << amounts[k];
  }
  // A taken bribe the money does not cover costs nothing; a refusal that would turn the
  // total negative does nothing at all.
  for (int p = 0; p < 50; p++) {
    const uint32_t name = scratch::kContent + 286u * uint32_t(p);
    SetL(eq::PenaltyTotal, 3000);
    SetL(MoneyBalance, 10000);
    Action(0x984F, name);
    if (L(eq::PenaltyTotal) != 0) continue;
    SetL(eq::PenaltyTotal, 3000);
    SetL(MoneyBalance, 2499);
    Action(0x984F, name);
    EXPECT_EQ(L(MoneyBalance), 2499u);
    EXPECT_EQ(L(eq::PenaltyTotal), 3000u);
    EXPECT_EQ(Shown(), uint32_t(eq::txtMoneyShort));
    break;
  }
  for (int p = 0; p < 50; p++) {
    const uint32_t name = scratch::kContent + 286u * uint32_t(p);
    SetL(eq::PenaltyTotal, 3000);
    SetL(MoneyBalance, 10000);
    Action(0x984F, name);
    if (L(eq::PenaltyTotal) == 0) continue;
    SetL(eq::PenaltyTotal, 0x7FFFFFFFu - 19999u);
    SetW(eq::menuWindowRequest + 2, 0);
    SetB(eq::menuFlags, 0);
    Action(0x984F, name);
    EXPECT_EQ(L(eq::PenaltyTotal), 0x7FFFFFFFu - 19999u);
    EXPECT_TRUE(OfModule(15).empty());
    EXPECT_EQ(Shown(), 0u);
    break;
  }
}

}  // namespace
}  // namespace menu
