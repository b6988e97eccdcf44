// The port services page and the dialogues its rows open: the rows from the port's notices,
// each notice code's page, the gifts, the crew page and its wages, the enquiry and its
// answers, and the way out of a dialogue.
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace menu {
namespace {

using namespace zt3_sym;

constexpr uint32_t kNotices = 126, kNoticeCount = 414;
const uint32_t kContext = uint32_t(eq::menuPageContext);

class ServicesPage : public MenuTest {
 protected:
  uint32_t record = 0;
  void SetUp() override {
    MenuTest::SetUp();
    StubPending();
    record = G + uint32_t(eq::portRecordList);
    SetW(eq::portRecordCount, 1);
    for (uint32_t i = 0; i < 474; i++) MemWriteByte(record + i, 0);
    const uint32_t rec = record;
    onRequest = [rec](Request& r) {
      if (r.Is(Request::Module, 7)) Regs[A1] = rec;
    };
    SetL(eq::menuPortRecord, record);
    SetW(eq::PlayerStanding, 0);
    SetW(eq::savedPage4Top, 0);
    SetB(eq::menuPanelFlags, 0);
  }
  struct Notice {
    uint32_t code, w2, w4, w6, l8, context;
  };
  void Post(int index, const Notice& n) {
    const uint32_t e = record + kNotices + 16 * uint32_t(index);
    MemWriteWord(e, n.code), MemWriteWord(e + 2, n.w2), MemWriteWord(e + 4, n.w4), MemWriteWord(e + 6, n.w6);
    MemWriteLong(e + 8, n.l8), MemWriteLong(e + 12, n.context);
  }
  uint32_t NoticeCode(int index) const { return AbsW(record + kNotices + 16 * uint32_t(index)); }
  void Build(int count) {
    MemWriteWord(record + kNoticeCount, uint32_t(count));
    RunIt(BuildPortServicesPage);
  }
  // Row `row` picked as its number key picks it.
  void Pick(int row) {
    Regs[D0] = uint32_t(row);
    Regs[D7] = 0x80u + uint32_t(row);
    RunIt(SelectMenuItem);
  }
  // The row with code `code` picked.
  void PickCode(uint32_t code) {
    const auto codes = Codes();
    for (size_t i = 0; i < codes.size(); i++)
      if (codes[i] == code) return Pick(int(i));
    ADD_FAILURE() << "no row " << std::hex << code;
  }
  // A one-notice page, its row picked.
  void Answer(const Notice& n) {
    Post(0, n);
    Build(1);
    Pick(0);
  }
  // The message a value message shows (its a3), else 0.
  static uint32_t Message() { return Shown() == 0x9916 ? L(eq::menuWindowRequest + 24) & 0xFFFF : 0; }
  static int16_t Standing() { return int16_t(W(eq::PlayerStanding)); }
};

// ---- The services page ---------------------------------------------------------------------

// A row per notice in the port's record, in order, its index the extra word and its words
// as the values (word +2 unsigned, +4 and +6 signed); removed notices take no row.
TEST_F(ServicesPage, ThePageListsThePortsNotices) {
  Post(0, {0x9822, 0xFFFF, 0xFFFF, 0xFFFF, 0x11223344, 0xCAFEF00D});
  Post(1, {0, 1, 2, 3, 4, 5});
  Post(2, {0x982B, 0x99C3, 7, 8, 9, 10});
  Build(3);
  EXPECT_EQ(Codes(), (std::vector<uint32_t>{0x9822, 0x982B}));
  EXPECT_EQ(ItemL(0) >> 16, 0u);
  EXPECT_EQ(ItemL(1) >> 16, 2u) << "the removed notice keeps the others' indexes";
  EXPECT_EQ(ItemL(0, 4), 0x11223344u);
  EXPECT_EQ(ItemL(0, 8), 65535u);
  EXPECT_EQ(ItemL(0, 12), 0xFFFFFFFFu);
  EXPECT_EQ(ItemL(0, 16), 0xFFFFFFFFu);
  EXPECT_EQ(ItemL(0, 20), 0xCAFEF00Du);
  EXPECT_EQ(Shown(), 0x98C6u);
  EXPECT_EQ(W(eq::menuPageId), 4u);
  EXPECT_EQ(W(eq::menuTitleText), 0x98BEu);
  EXPECT_EQ(L(eq::menuPictureCode), 0x02468ACFu) << "the port's seed turned right by 3";
  EXPECT_EQ(W(eq::menuPictureFlags), 28u);
  EXPECT_EQ(L(eq::menuPortRecord), record);
  ASSERT_EQ(OfModule(7).size(), 1u);
  EXPECT_EQ(OfModule(7)[0].d[0] & 0xFF, 100u);
}

// The count: none posted shows its own window; a count past the 18 notices reads 18; the
// kept top lowered (and the page's top with it) when the list is shorter.
TEST_F(ServicesPage, TheCountAndTheTop) {
  struct Case {
    const char* what;
    int count, top;
    int rows, savedTop, shownTop;
    uint32_t window;
  } cases[] = {
      {"none posted", 0, 0, 0, 0, 0, 0x98C7},
      {"five rows under a top of 8", 5, 8, 5, 5, 5, 0x98C6},
      {"a top inside the list", 5, 3, 5, 3, 3, 0x98C6},
      {"a count of 200", 200, 0, 18, 0, 0, 0x98C6},
  };
  for (int i = 0; i < 20; i++) Post(i, {0x982A, 0, 0, 0, 0, 0});
  for (const Case& c : cases) {
    SetW(eq::savedPage4Top, uint32_t(c.top));
    Build(c.count);
    EXPECT_EQ(Count(), c.rows) << c.what;
    EXPECT_EQ(W(eq::savedPage4Top), uint32_t(c.savedTop)) << c.what;
    EXPECT_EQ(W(eq::menuTopIndex), uint32_t(c.shownTop)) << c.what;
    EXPECT_EQ(Shown(), c.window) << c.what;
  }
}

// Each notice code opens its page with the row's registers.
TEST_F(ServicesPage, EachNoticeReachesItsPage) {
  struct Case {
    uint32_t code;
    uint32_t window;      // the window text after the pick (0: none)
    const char* routine;  // a stop reached, or nullptr
    uint32_t page;
  } cases[] = {
      {0x981C, 0x992A, nullptr, 2}, {0x981D, 0x992A, nullptr, 2},
      {0x981E, 0x98C6, "ShowPortShipContractOffer", 4}, {0x9821, 0x98C6, "ShowPortShipContractOffer", 4},
      {0x9822, 0x991A, nullptr, 2}, {0x9823, 0x991A, nullptr, 2},
      {0x9824, 0x991A, nullptr, 2}, {0x9825, 0x991A, nullptr, 2},
      {0x9826, 0x98C6, "OpenOfferBoardA", 4}, {0x9827, 0x98C6, "OpenOfferBoardB", 4},
      {0x9828, 0x98C8, nullptr, 6}, {0x9829, 0x9917, nullptr, 0},
      {0x981B, 0x98C6, nullptr, 4}, {0x982A, 0x98C6, nullptr, 4},
      {0x982B, 0x99C8, nullptr, 2}, {0x982C, 0x99C8, nullptr, 2},
  };
  for (const Case& c : cases) {
    SetW(eq::HeldItemCounts + 2 * 3, 4);
    Answer({c.code, c.code == 0x9829 ? 0x8E03u : 0x99C2u, 25, 1, 0x1234, 0x40001234});
    const std::string what = "code " + std::to_string(c.code - 0x9800);
    EXPECT_EQ(Shown(), c.window) << what;
    EXPECT_EQ(W(eq::menuPageId), c.page) << what;
    if (c.routine) {
      ASSERT_EQ(OfRoutine(c.routine).size(), 1u) << what;
      EXPECT_EQ(OfRoutine(c.routine)[0].a[2], 0x40001234u) << what << ": the context in a2";
      EXPECT_EQ(OfRoutine(c.routine)[0].d[1], 0x1234u) << what;
    } else {
      EXPECT_EQ(Routines(), std::vector<std::string>{}) << what;
    }
  }
}

// The dealer: flagged goods only, its word +2's low byte the trap, its context the picture.
TEST_F(ServicesPage, TheDealersPage) {
  for (uint32_t k = 0; k < 31; k++) SetB(eq::AreaItemFlags + k, k == 17 ? 0x80 : 0);
  for (uint32_t trap : {0u, 0xFFFFu}) {
    Answer({0x9828, trap, 0, 0, 0, 0x600D});
    EXPECT_EQ(Codes(), std::vector<uint32_t>{0x9831});
    EXPECT_EQ(W(eq::menuTitleText), 0x98C0u);
    EXPECT_EQ(B(eq::tradeMode), trap & 0xFF);
    EXPECT_EQ(W(eq::tradeKindMask), 0x80u);
    EXPECT_EQ(L(eq::menuPictureCode), 0x600Du);
  }
}

// ---- The way out ------------------------------------------------------------------------------

// A dialogue of a services row goes back to the services page; the penalty desk's to the
// docked menu's second page.
TEST_F(ServicesPage, TheWayOutGoesBackWhereTheDialogueCameFrom) {
  Post(0, {0x982B, 0x99C2, 0, 0, 0, 0x77});
  Post(1, {0x982A, 0, 0, 0, 0, 0});
  MemWriteWord(record + kNoticeCount, 2);
  RunIt(BuildPortServicesPage);
  Pick(0);
  ASSERT_EQ(W(eq::menuPageId), 2u);
  PickCode(0x983E);
  EXPECT_EQ(W(eq::menuPageId), 4u);
  EXPECT_EQ(Codes(), (std::vector<uint32_t>{0x982B, 0x982A}));
  EXPECT_EQ(ZonesAdded(), std::vector<uint32_t>{DockedMenuClickZones.addr});
  SetL(eq::PenaltyTotal, 100);
  RunIt(ShowPenaltyDesk);
  PickCode(0x984A);
  ASSERT_EQ(Codes(), std::vector<uint32_t>{0x983E}) << "paid: the way out alone";
  PickCode(0x983E);
  ASSERT_FALSE(Codes().empty());
  EXPECT_EQ(Codes()[0], 0x980Du) << "the second page of the docked menu";
}

// ---- Gifts --------------------------------------------------------------------------------

TEST_F(ServicesPage, TheGiftsPage) {
  Answer({0x982B, 0x99C5, 3, 4, 0x51, 0xBEEF});
  EXPECT_EQ(Codes(), (std::vector<uint32_t>{0x986D, 0x986D, 0x986D, 0x986D, 0x986D, 0x986D, 0x983E}));
  const uint32_t amounts[] = {1, 10, 100, 1000, 10000, 100000};
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(ItemL(i, 12), amounts[i]);
    EXPECT_EQ(ItemL(i, 4), 0x51u);
    EXPECT_EQ(ItemL(i, 8), 0x99C5u);
  }
  EXPECT_EQ(Shown(), 0x99C8u);
  EXPECT_EQ(L(eq::menuWindowRequest + 8), 0x99C5u) << "the cause in d2";
  EXPECT_EQ(L(eq::menuWindowRequest + 12), 100000u);
  EXPECT_EQ(L(eq::menuPictureCode), 0xBEEFu);
  EXPECT_EQ(W(eq::menuTitleText), 0x98C1u);
  EXPECT_EQ(W(eq::menuPageId), 2u);
}

// A gift paid from the money moves the standing (by one from 1,000, to the top from 10,000,
// never past 5); the money short refuses and changes nothing; the rows stay.
TEST_F(ServicesPage, AGiftAndTheStanding) {
  struct Case {
    int16_t standing;
    int row;  // 0 to 5: 1 to 100,000
    uint32_t money;
    int16_t after;
    uint32_t paid, window, message;
  } cases[] = {
      {-3, 3, 5000, -2, 1000, 0x9916, 0x99C9},  {5, 3, 5000, 5, 1000, 0x9916, 0x99C9},
      {7, 3, 5000, 5, 1000, 0x9916, 0x99C9},    {-20, 4, 10000, 5, 10000, 0x9916, 0x99C9},
      {0, 2, 5000, 0, 100, 0x9916, 0x99C9},     {2, 5, 100000, 5, 100000, 0x9916, 0x99CA},
      {32767, 3, 5000, 5, 1000, 0x9916, 0x99C9}, {-3, 3, 999, -3, 0, 0x9939, 0},
  };
  for (const auto& c : cases) {
    SetW(eq::PlayerStanding, uint16_t(c.standing));
    SetL(MoneyBalance, c.money);
    Answer({0x982B, 0x99C5, 0, 0, 0, 0});
    Pick(c.row);
    const std::string what = std::to_string(c.standing) + " row " + std::to_string(c.row);
    EXPECT_EQ(Standing(), c.after) << what;
    EXPECT_EQ(L(MoneyBalance), c.money - c.paid) << what;
    EXPECT_EQ(Shown(), c.window) << what;
    EXPECT_EQ(Message(), c.message) << what;
    EXPECT_EQ(Count(), 7) << what << ": the rows stay";
  }
}

// ---- Crew -----------------------------------------------------------------------------------

// The two openers by the standing; the page's rows, the person's messages by the seed.
TEST_F(ServicesPage, TheCrewPageOpensByTheStanding) {
  struct Case {
    uint32_t code;
    int16_t standing;
    bool open;
  } cases[] = {{0x9822, 0, true}, {0x9822, -1, false}, {0x9824, -9, true}, {0x9824, -10, false},
               {0x9825, -32768, false}, {0x9823, 5, true}};
  for (const Case& c : cases) {
    SetW(eq::PlayerStanding, uint16_t(c.standing));
    Answer({c.code, 1, 2, 3, 4, 0x8000A000});
    const std::string what = std::to_string(c.code - 0x9800) + " at " + std::to_string(c.standing);
    EXPECT_EQ(Shown(), c.open ? 0x991Au : 0x991Bu) << what;
    EXPECT_EQ(Codes(), c.open ? (std::vector<uint32_t>{0x9840, 0x9841, 0x9842, 0x9843, 0x9844, 0x9845, 0x983E})
                              : std::vector<uint32_t>{0x983E})
        << what;
    EXPECT_EQ(W(eq::menuPageId), 2u) << what;
  }
  // The window's values, the picture, the context kept.
  EXPECT_EQ(L(eq::menuWindowRequest + 4), 4u) << "d1 the notice's long";
  EXPECT_EQ(L(eq::menuWindowRequest + 8), 1u);
  EXPECT_EQ(L(eq::menuWindowRequest + 20), 0x8000A000u) << "a2 the seed";
  EXPECT_EQ(L(eq::menuPictureCode), 0x8000A000u);
  EXPECT_EQ(L(kContext + 20), 0x8000A000u);
  PickCode(0x9840);
  EXPECT_EQ(Message(), 0x991Fu) << "bit 15 of the seed";
  EXPECT_EQ(L(eq::menuWindowRequest + 4), 0x8000A000u) << "the seed in d1";
  PickCode(0x9841);
  EXPECT_EQ(Message(), 0x9927u) << "bits 13 to 15: 5";
}

// The wages against the seed's low word; a full ship, or a full list of 20, refuses every
// offer; a hire appends the seed and wage, and the notice leaves the port's list.
TEST_F(ServicesPage, OffersOfAWage) {
  struct Case {
    uint32_t seedWord;
    uint32_t code;
    int16_t limit, count;
    uint32_t window, message;
  } cases[] = {
      {0x3FFF, 0x9842, 13, 0, 0x9916, 0x991C}, {0x4000, 0x9842, 13, 0, 0x9916, 0x991D},
      {0x4000, 0x9843, 13, 0, 0x9916, 0x991C}, {0xDFFF, 0x9844, 13, 2, 0x9916, 0x991C},
      {0xE000, 0x9844, 13, 2, 0x9916, 0x991D}, {0xFFFE, 0x9845, 13, 2, 0x9916, 0x991C},
      {0xFFFF, 0x9845, 13, 2, 0x9916, 0x991D}, {0x0000, 0x9842, 0, 0, 0x9920, 0},
      {0x0000, 0x9842, 3, 3, 0x9920, 0},       {0x0000, 0x9845, 30, 20, 0x9920, 0},
  };
  const uint32_t wages[] = {50, 100, 150, 200};
  for (const Case& c : cases) {
    SetW(eq::PaymentsDue, uint16_t(c.limit));
    SetW(eq::PaymentEntries, uint16_t(c.count));
    const uint32_t seed = 0x12340000 | c.seedWord;
    Answer({0x9822, 0, 0, 0, 0, seed});
    PickCode(c.code);
    const bool hired = c.message == 0x991C;
    const std::string what = std::to_string(c.code - 0x9840) + " for " + std::to_string(c.seedWord);
    EXPECT_EQ(Shown(), c.window) << what;
    EXPECT_EQ(Message(), c.message) << what;
    EXPECT_EQ(W(eq::PaymentEntries), uint32_t(c.count + (hired ? 1 : 0))) << what;
    EXPECT_EQ(NoticeCode(0), hired ? 0u : 0x9822u) << what;
    if (hired) {
      const uint32_t entry = uint32_t(eq::WeeklyPaymentList) + 6 * uint32_t(c.count);
      EXPECT_EQ(L(entry), seed) << what;
      EXPECT_EQ(W(entry + 4), wages[c.code - 0x9842]) << what;
      EXPECT_EQ(Codes(), std::vector<uint32_t>{0x983E}) << what << ": only the way out";
    } else {
      EXPECT_EQ(Count(), 7) << what << ": the page stays";
    }
  }
}

// ---- Enquiries -------------------------------------------------------------------------------

// The answers offered: the hand-over, a row for each place left to the first that is none
// (with the seed noted there), from here, nothing known, the way out; refused at a negative
// standing.
TEST_F(ServicesPage, TheEnquiryOffersThePlacesLeft) {
  struct Case {
    uint32_t p840, p836, p832;
    int places;
  } cases[] = {{0x111, 0x222, 0, 2}, {0, 0x222, 0x333, 0}, {0x111, 0x222, 0x333, 3}};
  SetL(eq::followUpSeeds + 4, 0xA1), SetL(eq::followUpSeeds + 8, 0xA2), SetL(eq::followUpSeeds + 12, 0xA3);
  for (const Case& c : cases) {
    SetL(eq::PreviousPlaceId, c.p840), SetL(eq::PlaceHistory + 4, c.p836), SetL(eq::PlaceHistory, c.p832);
    Answer({0x981C, 0, 30, 1, 0x77, 0x5E5E0001});
    std::vector<uint32_t> want{0x9846};
    for (int i = 0; i < c.places; i++) want.push_back(0x9847);
    want.insert(want.end(), {0x9848, 0x9849, 0x983E});
    EXPECT_EQ(Codes(), want) << c.places;
    for (int i = 0; i < c.places; i++) {
      EXPECT_EQ(ItemL(1 + i, 4), (std::vector<uint32_t>{c.p840, c.p836, c.p832})[i]);
      EXPECT_EQ(ItemL(1 + i, 8), 0xA1u + uint32_t(i)) << "the seed noted there";
      EXPECT_EQ(ItemL(1 + i, 20), 0x5E5E0001u);
    }
    EXPECT_EQ(Shown(), 0x992Au);
    EXPECT_EQ(L(eq::menuPictureCode), 0x15E5E000u) << "the seed turned right by 4";
  }
  SetW(eq::PlayerStanding, 0xFFFF);
  Answer({0x981C, 0, 30, 1, 0x77, 0x5E5E0001});
  EXPECT_EQ(Shown(), 0x9908u);
  EXPECT_EQ(Codes(), std::vector<uint32_t>{0x983E});
}

// Each answer: right pays the reward x 10 and takes the notice off; wrong costs a point of
// standing (never below -32,768) and keeps the notice; declining only answers.
TEST_F(ServicesPage, TheEnquirysAnswers) {
  struct Case {
    const char* what;
    int row;  // 0 hand over, 1 the first place, then from here, decline
    uint32_t noted, word6;
    int16_t standing, after;
    uint32_t message, paid;
    bool removed;
  } cases[] = {
      {"the place right", 1, 0x5E5E0001, 0, 0, 0, 0x992B, 300, true},
      {"the place wrong", 1, 0x5E5E0002, 0, 0, -1, 0x992D, 0, false},
      {"from here, right", 2, 0, 1, 3, 3, 0x9931, 300, true},
      {"from here, wrong", 2, 0, 2, 3, 2, 0x992E, 0, false},
      {"wrong at the floor", 2, 0, 0, 0, 0, 0x992E, 0, false},
      {"declined", 3, 0, 1, 2, 2, 0x9930, 0, false},
      {"no such passenger", 0, 0, 1, 4, 3, 0x992F, 0, false},
  };
  SetL(eq::PreviousPlaceId, 0x111), SetL(eq::PlaceHistory + 4, 0), SetL(eq::PlaceHistory, 0);
  for (const Case& c : cases) {
    SetL(eq::followUpSeeds + 4, c.noted);
    SetW(eq::DeliveryCount, 0);
    SetW(eq::PlayerStanding, uint16_t(c.standing));
    SetL(MoneyBalance, 1000);
    Answer({0x981C, 0, 30, c.word6, 0x77, 0x5E5E0001});
    if (std::string(c.what) == "wrong at the floor") SetW(eq::PlayerStanding, 0x8000);
    Pick(c.row);
    const int16_t after = std::string(c.what) == "wrong at the floor" ? int16_t(-32768) : c.after;
    EXPECT_EQ(Message(), c.message) << c.what;
    EXPECT_EQ(Standing(), after) << c.what;
    EXPECT_EQ(L(MoneyBalance), 1000 + c.paid) << c.what;
    EXPECT_EQ(NoticeCode(0), c.removed ? 0u : 0x981Cu) << c.what;
    if (c.row != 3) EXPECT_EQ(Codes(), std::vector<uint32_t>{0x983E}) << c.what << ": the enquiry closed";
  }
}

// The hand-over: the first record of the person's seed, unless it may not be handed over
// (then no later record is looked at); its places given back (never below 0), the record
// removed, 8 points of standing lost, the reward paid. At most 60 records are walked.
TEST_F(ServicesPage, APassengerHandedOver) {
  struct Record {
    uint16_t flags;
    uint32_t seed;
  };
  struct Case {
    const char* what;
    std::vector<Record> records;
    int count;
    int16_t used;
    bool handed;
    int removed;       // the record that went
    int16_t usedAfter;
  } cases[] = {
      {"low byte 8: three places", {{0x0001, 0x99}, {0x0008, 0x5E5E0001}, {0x0004, 0x5E5E0001}}, 3, 5, true, 1, 2},
      {"a later record of the same seed", {{0x0004, 0x5E5E0001}, {0x0008, 0x5E5E0001}}, 2, 5, true, 0, 3},
      {"bit 13: not handed over", {{0x2008, 0x5E5E0001}, {0x0008, 0x5E5E0001}}, 2, 5, false, -1, 5},
      {"low byte 28 holds no places", {{0x001C, 0x5E5E0001}}, 1, 5, true, 0, 5},
      {"places never below 0", {{0x0010, 0x5E5E0001}}, 1, 2, true, 0, 0},
      {"past the 60th", {}, 61, 5, false, -1, 5},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 61; i++) {
      const uint32_t r = uint32_t(eq::DeliveryList) + 16 * uint32_t(i);
      const Record rec = i < int(c.records.size()) ? c.records[size_t(i)] : Record{0, uint32_t(0x1000 + i)};
      SetW(r, 0x4000u + uint32_t(i)), SetW(r + 2, rec.flags), SetL(r + 12, rec.seed);
    }
    if (c.records.empty()) SetL(uint32_t(eq::DeliveryList) + 16 * 60, 0x5E5E0001);
    SetW(eq::DeliveryCount, uint16_t(c.count));
    SetW(eq::ExtraCapacityUsed, uint16_t(c.used));
    SetW(eq::PlayerStanding, 2);
    SetL(MoneyBalance, 1000);
    Answer({0x981C, 0, 30, 1, 0x77, 0x5E5E0001});
    Pick(0);
    EXPECT_EQ(Message(), c.handed ? 0x992Cu : 0x992Fu) << c.what;
    EXPECT_EQ(Standing(), c.handed ? -6 : 1) << c.what;
    EXPECT_EQ(int16_t(W(eq::ExtraCapacityUsed)), c.usedAfter) << c.what;
    EXPECT_EQ(L(MoneyBalance), c.handed ? 1300u : 1000u) << c.what;
    EXPECT_EQ(W(eq::DeliveryCount), uint32_t(c.count - (c.handed ? 1 : 0))) << c.what;
    if (c.handed) {
      for (int i = c.removed; i < c.count - 1; i++)
        EXPECT_EQ(W(uint32_t(eq::DeliveryList) + 16 * uint32_t(i)), 0x4000u + uint32_t(i + 1)) << c.what << " " << i;
      for (int i = 0; i < c.removed; i++)
        EXPECT_EQ(W(uint32_t(eq::DeliveryList) + 16 * uint32_t(i)), 0x4000u + uint32_t(i)) << c.what << " " << i;
    }
  }
}

}  // namespace
}  // namespace menu
