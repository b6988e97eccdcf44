// Module 17, the deployed units: the record list, deployment and the site survey, the weekly
// yield, collection and taking back, the units made again on arrival, a unit's loss, the
// authored tables and texts and the saved game's check. Modules 6, 12 and 15 are probes (the
// area lookup answers with the development a test sets); module 3 is real; the collision
// test and the broadcast are stood in for and recorded.
#include <functional>
#include <string>

#include "scratch_memory.h"
#include "ship_fixture.h"
#include "text_fixture.h"

namespace units {
namespace {

using namespace ship;

// Byte 5 of module 17's eight-byte entry, kept as an offset into the globals and not as an
// address: B and SetB take it as it stands, and the saved-game test adds it to the start of its
// own copy.
const uint32_t kSubs = eq::ModuleTable + 8 * 17 + 5;
// The value the byte at kSubs holds while a unit is out. It goes back to 0 when the last one is
// taken back or lost, and the saved-game cases accept 0 and 22 but refuse 2 and 23.
constexpr int kListening = 22;
constexpr int kCollision = 132, kBroadcast = 75;
constexpr uint32_t kPlace = 0x00123456, kOtherPlace = 0x00654321;
constexpr int kBodySlot = 30;
constexpr int kUnitModel = 120;
constexpr uint32_t kNearBit = 1 << 4;
// An absolute address, unlike the eq:: offsets that W, SetW and SetL take, so records are reached
// through At with the MemRead and MemWrite calls, U8, AbsL and Mem.
const uint32_t kList = eq::GVB + eq::DeployedUnitList;
constexpr int kRecord = 52;

// The mask keeps a stored 255 comparing as 255, whatever the sign of what MemReadByte returns.
int U8(uint32_t a) { return MemReadByte(a) & 0xFF; }

// A test writes records and objects, runs an entry of module 17 through Main, Frame or Run, then
// reads the list, the counts and the recorded requests. Tables of cases call SetUp again for each
// case, so a case must do its own preparation after that call and before the first run.
class Units : public ShipTest {
 protected:
  uint32_t ship = 0, body = 0;
  // Read when module 6 is asked, not when the handler is set, so a test may change it at any time
  // before deploying. SetUp does not put it back to 0, so a value stays through the repeated calls
  // within one test.
  int development = 0;
  void SetUp() override {
    ShipTest::SetUp();
    // The layout the contracts panel reads.
    EXPECT_EQ(eq::DeployedUnitListCount, 13354);
    EXPECT_EQ(eq::UnitsInHoldCount, 13356);
    EXPECT_EQ(eq::DeployedUnitList, 13358);
    // The list has room for ten records: 13358 + 10 * 52 = 13878, where this byte begins. An
    // eleventh record would run over it.
    EXPECT_EQ(eq::NearUnitSlot, 13878);
    EXPECT_EQ(eq::DeployedUnitRecordSize, kRecord);
    // The fields fill the record without a gap: a long, two bytes, 24 bytes of position from 6 to
    // 29, the slot at 30, the kind at 31 and 20 bytes of name from 32 to 51.
    EXPECT_EQ(std::vector<int>({eq::unitPlaceId, eq::unitReadyItems, eq::unitStockLeft, eq::unitSitePosition, eq::unitObjectSlot,
                                eq::unitKind, eq::unitSiteName}),
              std::vector<int>({0, 4, 5, 6, 30, 31, 32}));
    const uint32_t h = zt3_sym::ModuleHeader17.addr;
    SetModule(17, h, uint32_t(MemReadLong(h)));
    Probe(6, 7);
    Probe(12, 7);
    Probe(15, 7);
    Stub(kCollision);
    Stub(kBroadcast);
    // Every slot is freed before the ship and the body are made, since clearing the bytes later
    // would free theirs too. Deployment and arrival take the highest free slot, so leftovers would
    // also change which slots the units get.
    for (int s = 0; s <= 114; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
    ship = MakeShip();
    body = Body(kBodySlot, 300, 132, "Tessaly");
    // The ship's parent is the body that a deployment surveys, names the site after and gives the
    // unit as its parent.
    MemWriteByte(ship + parentSlot, kBodySlot);
    // 104 is the state the near report needs; with 0 the same unit at the same size is not
    // reported.
    SetB(eq::ShipStateByte, 104);
    SetL(eq::CurrentPlaceId, kPlace);
    SetW(eq::HoldCapacity, 100);
    SetW(eq::HoldUsed, 20);
    // One long write clears two words, the list's count at 13354 and the number in the hold at
    // 13356.
    SetL(eq::DeployedUnitListCount, 0);
    SetB(eq::ShipAlertBits, 0);
    for (int k = 0; k < 31; k++) SetW(eq::HeldItemCounts + 2 * k, 0);
    onRequest = [this](Request& c) {
      if (c.Is(Request::Module, 6, 7)) Regs[D0] = uint32_t(development);
    };
  }

  // The defaults matter to the survey: exponent 20 gives the pick's factor 2, which becomes 3 at
  // 29. Only one zero is written after the name, so bytes beyond it keep what they held.
  static uint32_t Body(int slot, int kelvin, int model, const std::string& name, int exponent = 20) {
    const uint32_t r = Object(slot, 0x1D, model);
    MemWriteWord(r + eq::bodyTemperature, kelvin);
    MemWriteWord(r + eq::massExponent, exponent);
    for (size_t i = 0; i < name.size(); i++) MemWriteByte(r + objectName + uint32_t(i), name[i]);
    MemWriteByte(r + objectName + uint32_t(name.size()), 0);
    return r;
  }
  // Record i's absolute address, with no check of i against the count: At(2) is kList + 104.
  static uint32_t At(int i) { return kList + uint32_t(kRecord * i); }
  static int Count() { return int(W(eq::DeployedUnitListCount)); }
  static int Held() { return int(W(eq::UnitsInHoldCount)); }
  // Reads at most the field's 20 bytes, so a name that filled the field would not run on into the
  // next record.
  static std::string SiteName(int i) { return kt::Str(kt::ReadText(At(i) + eq::unitSiteName, 20)); }
  // A record i written whole: place, ready, stock, slot, kind, name; a position from i.
  static void Record(int i, uint32_t place, int ready = 0, int stock = 0, int slot = 0, int kind = 0, const std::string& name = "") {
    const uint32_t r = At(i);
    MemWriteLong(r + eq::unitPlaceId, place);
    MemWriteByte(r + eq::unitReadyItems, ready);
    MemWriteByte(r + eq::unitStockLeft, stock);
    // Each record gets bytes of its own, 1 to 24 for record 0 and 25 to 48 for record 1, so a
    // record moved wrongly or in part shows up in a comparison. The highest index written here is
    // 5, which ends at 144 and still fits a byte.
    for (uint32_t k = 0; k < 24; k++) MemWriteByte(r + eq::unitSitePosition + k, int(i * 24 + k + 1));
    MemWriteByte(r + eq::unitObjectSlot, slot);
    MemWriteByte(r + eq::unitKind, kind);
    // All 20 bytes are written, zeros after the name, so no piece of a longer earlier name is left
    // behind.
    for (uint32_t k = 0; k < 20; k++) MemWriteByte(r + eq::unitSiteName + k, k < name.size() ? name[k] : 0);
  }
  // The caller keeps the two in step: `held` has to be the number of records below `count` whose
  // place is 0.
  static void Counts(int count, int held) {
    SetW(eq::DeployedUnitListCount, count);
    SetW(eq::UnitsInHoldCount, held);
  }
  // A copy of the bytes, so that a record or a whole area can be compared before and after a run.
  static std::vector<uint8_t> Mem(uint32_t a, uint32_t n) {
    std::vector<uint8_t> v;
    for (uint32_t i = 0; i < n; i++) v.push_back(uint8_t(U8(a + i)));
    return v;
  }
  // The code in d0 picks the action: 0 deploys a carried unit, 1 collects from the near unit or
  // begins taking it back, 2 adds a carried unit, 3 removes one carried unit and 4 removes them
  // all.
  void Main(int code) {
    Regs[D0] = uint32_t(code);
    Run(zt3_sym::Module17Main);
  }
  // A unit object of model 120 in `slot`, in place, drawn at `size`.
  static uint32_t UnitObject(int slot, int size = 9, int state = 0) {
    const uint32_t r = Object(slot, 13, kUnitModel);
    // The controlling module and the kind byte mark the object as a unit. A plain Object in the
    // slot is passed over by collection and refused by the saved game's check.
    MemWriteByte(r + controllerModule, 17);
    MemWriteByte(r + kindByte, 249);
    // State 0 is a unit standing in place or still unfolding, 255 one being taken back.
    MemWriteByte(r + aiState, state);
    // The default of 9 is beyond the near report's limit of 5, so a test that wants the unit near
    // has to pass a smaller size.
    MemWriteByte(r + drawSizeClass, size);
    return r;
  }
  // One frame of the unit's own handler. The ticks set how far its phase at offset 116 moves: a
  // quarter of them is added, or taken off in state 255.
  void Frame(uint32_t unit, uint32_t ticks) {
    SetL(eq::frameGameTicks, ticks);
    Regs[A0] = unit;
    Run(zt3_sym::Module17Slot5);
  }
  // The text ids of the notices sent to module 12 since the requests were last cleared, in the
  // order sent. Only the low word of d0 is the id.
  static std::vector<int> Notices() {
    std::vector<int> out;
    for (const Request& c : OfModule(12)) out.push_back(int(c.d[0] & 0xFFFF));
    return out;
  }
  // Counts only message 23 among the recorded broadcasts; the comparison adds 1 or 0 for each.
  static int Broadcasts23() {
    int n = 0;
    for (const Request& c : OfService(kBroadcast)) n += (c.d[0] & 0xFFFF) == 23;
    return n;
  }
  // The unit made by a deployment (the highest free slot, below the ship's).
  static uint32_t Deployed() { return Rec(int(U8(At(0) + eq::unitObjectSlot))); }
  // Rows are six bytes, three words each: the kind, the remark's text id and the stock. Row 26's
  // stock is thus at 6 * 26 + 4 = 160.
  static int YieldWord(int row, int w) { return int(AbsW(zt3_sym::UnitYieldTable.addr + uint32_t(6 * row + 2 * w))); }
};

// ---- The record list --------------------------------------------------------------------

TEST_F(Units, TheListAddsRemovesOneAndRemovesEveryCarriedUnitKeepingTheRestInOrder) {
  struct Case {
    const char* what;
    std::vector<uint32_t> before;  // places, 0 carried
    int code;
    std::vector<uint32_t> after;   // the records left, by their first place
    bool removed;                  // code 3: Z clear
  };
  // Place 0 marks a carried unit, and removal looks from the front. With kPlace, 0, kOtherPlace,
  // 0, code 3 drops the second record, the two behind it move up, and the last carried one stays.
  const Case cases[] = {
      {"add to an empty list", {}, 2, {0}, false},
      {"add behind deployed ones", {kPlace, kOtherPlace}, 2, {kPlace, kOtherPlace, 0}, false},
      {"remove the carried unit in front of deployed ones", {0, kPlace, kOtherPlace}, 3, {kPlace, kOtherPlace}, true},
      {"remove the first carried of two", {kPlace, 0, kOtherPlace, 0}, 3, {kPlace, kOtherPlace, 0}, true},
      {"remove with none carried", {kPlace, kOtherPlace}, 3, {kPlace, kOtherPlace}, false},
      {"remove from an empty list", {}, 3, {}, false},
      {"remove every carried unit of a mixed list", {0, kPlace, 0, 0, kOtherPlace, 0}, 4, {kPlace, kOtherPlace}, false},
      {"remove every carried unit, none carried", {kPlace}, 4, {kPlace}, false},
      {"any other code removes every carried one", {0, 0}, 9, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int held = 0;
    for (size_t i = 0; i < c.before.size(); i++) {
      // Ready items, slot and kind differ from record to record, so two deployed records cannot be
      // mistaken for each other after the move.
      Record(int(i), c.before[i], int(i), 7, int(i + 40), int(i % 9), c.before[i] ? "Site" + std::to_string(i) : "");
      held += c.before[i] == 0;
    }
    Counts(int(c.before.size()), held);
    // The deployed records as they stood, to be found whole after the move.
    std::vector<std::vector<uint8_t>> kept;
    // Only deployed records are kept for comparison; of a carried one the test checks just the
    // place and the count.
    for (size_t i = 0; i < c.before.size(); i++)
      if (c.before[i]) kept.push_back(Mem(At(int(i)), kRecord));
    // Marker values in registers the module must hand back unchanged whichever code is run.
    Regs[A1] = 0xA1A1A1A1, Regs[D1] = 0xD1D1D1D1, Regs[D5] = 0xD5D5D5D5;
    Main(c.code);
    ASSERT_EQ(Count(), int(c.after.size()));
    int heldAfter = 0;
    size_t k = 0;
    for (size_t i = 0; i < c.after.size(); i++) {
      EXPECT_EQ(AbsL(At(int(i))), c.after[i]) << i;
      heldAfter += c.after[i] == 0;
      // `k` moves on only at deployed records, so the n-th one left is held against the n-th one
      // before, which proves the order as well as the bytes. An add is left out here and has a
      // test of its own.
      if (c.after[i] && c.code != 2) EXPECT_EQ(Mem(At(int(i)), kRecord), kept[k++]) << "record " << i << " whole";
    }
    EXPECT_EQ(Held(), heldAfter);
    // Code 3 tells its caller whether a unit was found: d0 is all ones with Z clear, or 0 with Z
    // set.
    if (c.code == 3) {
      EXPECT_EQ(Regs[D0], c.removed ? 0xFFFFFFFFu : 0u);
      EXPECT_EQ(nZ != 0, c.removed);
    }
    EXPECT_EQ(Regs[A1], 0xA1A1A1A1u);
    EXPECT_EQ(Regs[D1], 0xD1D1D1D1u);
    EXPECT_EQ(Regs[D5], 0xD5D5D5D5u);
    Counts(0, 0);
  }
}

TEST_F(Units, AnAddWritesOnlyThePlaceAndTheStartClearsTheCounts) {
  // The count is still 0, so this is an unused slot with old bytes in it. The add takes that slot
  // and clears only the place, which leaves ready items, stock and name stale until a deployment
  // fills them.
  Record(0, kPlace, 3, 40, 50, 4, "Old");
  const auto before = Mem(At(0) + 4, kRecord - 4);
  Main(2);
  EXPECT_EQ(AbsL(At(0)), 0u);
  EXPECT_EQ(Mem(At(0) + 4, kRecord - 4), before);
  Regs[D0] = 0x0104;
  Run(zt3_sym::Module17Init);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Held(), 0);
  EXPECT_EQ(Mem(At(0) + 4, kRecord - 4), before) << "the slots keep their bytes";
}

TEST_F(Units, TheTextsComeFromTheModulesTable) {
  struct Case {
    int token;
    const char* text;
  };
  const Case cases[] = {{0xA205, "Copper mine"}, {0xA202, "Iron ore mine"}, {0xA214, "Poor ground: little or nothing to take."}};
  constexpr uint32_t kOut = scratch::kBlock;
  for (const Case& c : cases) {
    // The module's own routine takes the token doubled, 0xA205 as 0x1440A, while GetTextById
    // further down takes it plain.
    Regs[D0] = uint32_t(c.token) << 1;
    Regs[A0] = kOut;
    Run(zt3_sym::Module17GetText);
    EXPECT_EQ(kt::Str(kt::ReadText(kOut)), c.text);
  }
  // The units page's lines: the kind by d2, the place through the place map, the site by a2.
  Regs[D0] = 0xA201;
  Regs[D2] = 0xA204;
  Regs[A0] = kOut;
  Call(zt3_sym::GetTextById.addr);
  EXPECT_EQ(kt::Str(kt::ReadText(kOut)), "Volatiles plant: in the hold");
}

// ---- Deployment -------------------------------------------------------------------------

TEST_F(Units, ADeploymentSetsTheUnitDownAndFillsItsRecord) {
  // A unit must be in the hold before it can be deployed, so nearly every deployment in these
  // tests is this pair: add, then deploy.
  Main(2);
  Main(0);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Held(), 0);
  const int slot = int(U8(At(0) + eq::unitObjectSlot));
  // Slot 0 in a record means no object, so the checks below would read the wrong record if this
  // were let through.
  ASSERT_NE(slot, 0);
  const uint32_t u = Rec(slot);
  EXPECT_EQ(U8(kObjectArea + uint32_t(slot)), 13);
  EXPECT_EQ(RecW(u, modelNumber), uint32_t(kUnitModel));
  EXPECT_EQ(RecB(u, controllerModule), 17u);
  EXPECT_EQ(RecB(u, kindByte), 249u);
  EXPECT_EQ(RecB(u, aiState), 0u);
  EXPECT_EQ(RecW(u, 116), 0u) << "folded";
  EXPECT_EQ(RecB(u, parentSlot), uint32_t(kBodySlot));
  EXPECT_EQ(AbsL(At(0)), kPlace);
  // The site is saved as the unit's 24 bytes of position relative to its parent; arrival copies
  // them back to make the unit again.
  EXPECT_EQ(Mem(At(0) + eq::unitSitePosition, 24), Mem(u + relativePosition, 24));
  EXPECT_EQ(U8(At(0) + eq::unitReadyItems), 0);
  EXPECT_EQ(SiteName(0), "Tessaly");
  // The unit's 30 go back to the hold: 100 + 30 = 130. Taking it back lowers the capacity by 30
  // again.
  EXPECT_EQ(W(eq::HoldCapacity), 130u);
  // The first unit out sets the module listening; without that the weekly message would not reach
  // it.
  EXPECT_EQ(B(kSubs), uint32_t(kListening));
  ASSERT_EQ(OfService(kCollision).size(), 1u);
  EXPECT_EQ(OfService(kCollision)[0].a[0], u);
  // Two notices, plain: the stock, then the temperature in Celsius with the remark.
  const auto n = OfModule(12);
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[0].d[0] & 0xFFFF, 0xA20Cu);
  EXPECT_EQ(n[0].d[3], uint32_t(U8(At(0) + eq::unitStockLeft)));
  EXPECT_EQ(n[1].d[0] & 0xFFFF, 0xA211u);
  EXPECT_EQ(int32_t(n[1].d[1]), 300 - 273);
  EXPECT_EQ(n[1].d[7], 0xFFFFFFFFu);
  // Offence event 4, with no object of its own.
  const auto o = OfModule(15);
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0].d[0] & 0xFFFF, 4u);
  EXPECT_EQ(o[0].a[1], 0u);
}

TEST_F(Units, ADeploymentWithNothingCarriedOrNoSlotChangesNothing) {
  Record(0, kPlace);
  Counts(1, 0);
  // One record, but a deployed one: the search is for place 0, so a count above 0 is not enough.
  Main(0);
  EXPECT_EQ(Regs[D0], 0u);
  EXPECT_EQ(nZ, 0);
  EXPECT_TRUE(OfModule(15).empty());
  Main(2);
  // Fills every free slot and leaves the ship and the body alone. The loop starts at 1 because
  // slot 0 stands for none.
  for (int s = 1; s <= 114; s++)
    if (!U8(kObjectArea + uint32_t(s))) Object(s, 0x4D);
  Main(0);
  EXPECT_EQ(Regs[D0], 0u);
  // A deployment that finds no slot must fail before it touches anything: the unit is still
  // carried, the capacity is still 100, and there is neither a notice nor a subscription.
  EXPECT_EQ(Held(), 1);
  EXPECT_EQ(W(eq::HoldCapacity), 100u);
  EXPECT_TRUE(OfModule(12).empty());
  EXPECT_EQ(B(kSubs), 0u);
}

TEST_F(Units, TheUnitStandsOutAlongTheThirdColumnAndBackAlongTheSecond) {
  // Columns of length 32,768: a permutation with signs, and a turn whose words round.
  struct Case {
    const char* what;
    // Row by row, so the second column is elements 1, 4 and 7 and the third is 2, 5 and 8.
    std::array<int, 9> m;
  };
  const int c = 28378, s = -16384;  // 30 degrees about x, as Q15 words
  const Case cases[] = {
      {"permutation", {0, -32768, 0, 0, 0, -32768, -32768, 0, 0}},
      {"turn about x", {32767, 0, 0, 0, c, -s, 0, s, c}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SetUp();
    // Has to come after SetUp, which makes the ship again, and before the deployment, which reads
    // the matrix.
    PutMatrix(ship + orientationMatrix, k.m);
    Main(2);
    Main(0);
    // The two positions can be subtracted because the unit is given the ship's own parent.
    const V64 d = Minus(Get64(Deployed() + relativePosition), Get64(ship + relativePosition));
    const double along3 = (double(d.x) * k.m[2] + double(d.y) * k.m[5] + double(d.z) * k.m[8]) / 32768.0;
    const double along2 = (double(d.x) * k.m[1] + double(d.y) * k.m[4] + double(d.z) * k.m[7]) / 32768.0;
    // Projecting on the columns shows the geometry, 131072 out and 32768 back. The turn's rounded
    // words make a column slightly longer than 32768, hence the tolerance.
    EXPECT_NEAR(along3, 131072, 16);
    EXPECT_NEAR(along2, -32768, 16);
    // The exact sum is four times the third column less the second. For the turn, y is 4 * 16384 -
    // 28378 = 37158 and z is 4 * 28378 + 16384 = 129896.
    EXPECT_EQ(d.x, 4 * int64_t(k.m[2]) - k.m[1]);
    EXPECT_EQ(d.y, 4 * int64_t(k.m[5]) - k.m[4]);
    EXPECT_EQ(d.z, 4 * int64_t(k.m[8]) - k.m[7]);
  }
}

// A remark of 0 marks a case that reaches the yield table; its kind and stock of -1 are then
// replaced by the table's row before the checks.
struct SurveyCase {
  const char* what;
  int kelvin, model;
  int coldDraw;  // 1: NextRandom negative, 0: not, -1: no draw expected to matter
  int kind, stock, remark;  // remark 0: from the table
};

TEST_F(Units, TheSurveyFollowsTheParentsTemperatureAndModel) {
  // The cases sit on both sides of each limit: above 473 and below 50 nothing is found, and at 263
  // or less a random draw may give the rich site. Temperature is decided before the table, so 474
  // and 49 never reach it.
  const SurveyCase cases[] = {
      {"473 is not too hot", 473, 132, -1, -1, -1, 0},
      {"474 is too hot", 474, 132, -1, 0, 0, 0xA212},
      {"50 is not too cold", 50, 132, 0, -1, -1, 0},
      {"49 is too cold", 49, 132, -1, 0, 0, 0xA213},
      {"a bare rocky planet", 300, 130, -1, 0, 0, 0xA214},
      {"a temperate world", 300, 140, -1, 2, 255, 0xA215},
      {"an ocean world", 300, 142, -1, 2, 255, 0xA216},
      {"a settled world", 300, 138, -1, 2, 255, 0xA216},
      {"the grey moon", 300, 136, -1, 2, 255, 0xA216},
      {"an ice world", 300, 144, -1, 2, 255, 0xA216},
      {"263, the cold draw negative", 263, 132, 1, 2, 255, 0xA215},
      {"263, the cold draw not", 263, 132, 0, -1, -1, 0},
      {"264 draws nothing for the cold", 264, 132, 1, -1, -1, 0},
  };
  for (const SurveyCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    MemWriteWord(body + eq::bodyTemperature, c.kelvin);
    MemWriteWord(body + modelNumber, c.model);
    // The first draw's sign as the case wants; the table's pick (RandomBelow of 8 x 2) gives
    // its largest r after it, so the table's row is known.
    const Rng r = StateWhere([&](Rng g) {
      // At 263 or below the survey uses up one draw before the table's pick, so the search must
      // use one too or it would settle on the wrong state. At 264 and above the pick is the first
      // draw.
      if (c.kelvin <= 263) {
        const bool neg = int32_t(g.Next().first) < 0;
        if (c.coldDraw >= 0 && neg != (c.coldDraw == 1)) return false;
      }
      // 15 is the largest result of a draw below 16, the span 8 times the factor 2 of exponent 20.
      return g.Below(16) == 15;
    });
    SetRandom(r);
    development = 13;  // span 8
    Main(2);
    Main(0);
    int kind = c.kind, stock = c.stock, remark = c.remark;
    if (!remark) {
      // The draw is squared and divided by 32, 225 >> 5 = 7, which crowds the picks towards the
      // early rows.
      const int index = 15 * 15 >> 5;
      kind = YieldWord(index, 0), remark = YieldWord(index, 1), stock = YieldWord(index, 2);
      EXPECT_EQ(OfModule(6).size(), 1u) << "the table's pick asks for the development";
    } else {
      // A site settled by temperature or model is known without the table, so module 6 must not be
      // asked.
      EXPECT_TRUE(OfModule(6).empty());
    }
    EXPECT_EQ(U8(At(0) + eq::unitKind), kind);
    EXPECT_EQ(U8(At(0) + eq::unitStockLeft), stock);
    ASSERT_EQ(OfModule(12).size(), 2u);
    EXPECT_EQ(OfModule(12)[1].d[2] & 0xFFFF, uint32_t(remark));
    EXPECT_EQ(int32_t(OfModule(12)[1].d[1]), c.kelvin - 273);
  }
}

TEST_F(Units, ThePicksReachGrowsWithAWilderPlaceAndALargerBody) {
  struct Case {
    int development, exponent, span, factor;
  };
  // The span falls from 10 to 4 as the development rises, and the factor is 3 at exponent 29 but 2
  // at 28 and for a negative one. The widest reach is 10 * 3 = 30, whose top draw gives 29 * 29 >>
  // 5 = 26, the last row of the table.
  const Case cases[] = {
      {0, 20, 10, 2}, {2, 20, 9, 2}, {13, 20, 8, 2}, {26, 20, 6, 2}, {27, 20, 4, 2},
      {0, 29, 10, 3}, {27, 29, 4, 3}, {13, 28, 8, 2}, {13, -5, 8, 2},
  };
  for (const Case& c : cases) {
    // The lowest and the highest draw together fix the range: 0 gives row 0, and n - 1 would give
    // another row in most cases if the span or the factor were off.
    for (bool top : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "development " << c.development << ", exponent " << c.exponent << (top ? ", top" : ", bottom"));
      SetUp();
      MemWriteWord(body + eq::massExponent, c.exponent);
      development = c.development;
      const int n = c.span * c.factor;
      // At 300 degrees there is no draw for the cold, so the state is chosen on its very first
      // draw.
      const Rng r = StateWhere([&](Rng g) { return g.Below(uint16_t(n)) == (top ? n - 1 : 0); });
      SetRandom(r);
      Main(2);
      Main(0);
      const int index = top ? (n - 1) * (n - 1) >> 5 : 0;
      ASSERT_EQ(OfModule(6).size(), 1u);
      EXPECT_EQ(OfModule(6)[0].d[0], 0u);
      EXPECT_EQ(OfModule(6)[0].d[1], kPlace);
      EXPECT_EQ(U8(At(0) + eq::unitKind), YieldWord(index, 0));
      EXPECT_EQ(U8(At(0) + eq::unitStockLeft), YieldWord(index, 2));
      EXPECT_EQ(OfModule(12)[1].d[2] & 0xFFFF, uint32_t(YieldWord(index, 1)));
    }
  }
}

TEST_F(Units, AShipWithoutAParentSurveysNothing) {
  // With no body there is nothing to read a temperature, model or name from. The unit is still
  // deployed, with kind 0, no stock and an empty name, and the remark is the one for poor ground.
  MemWriteByte(ship + parentSlot, 0);
  Main(2);
  Main(0);
  EXPECT_EQ(U8(At(0) + eq::unitKind), 0);
  EXPECT_EQ(U8(At(0) + eq::unitStockLeft), 0);
  EXPECT_EQ(SiteName(0), "");
  EXPECT_EQ(OfModule(12)[1].d[2] & 0xFFFF, 0xA214u);
}

// ---- The week, collection and taking back -----------------------------------------------

TEST_F(Units, TheWeekMakesAnItemWhileTheSiteHasStockUpToTen) {
  struct Case {
    int ready, stock, readyAfter, stockAfter;
  };
  // An item is made only with fewer than ten waiting and stock left, and each takes one from the
  // stock. At ten waiting the stock stays at 5, and a stock of 255 falls to 254 like any other.
  const Case cases[] = {{0, 5, 1, 4}, {9, 5, 10, 4}, {10, 5, 10, 5}, {3, 0, 3, 0}, {0, 255, 1, 254}};
  int i = 0;
  for (const Case& c : cases) {
    // Records 1 and 3 are given place 0, and record 1 is still expected to go from 9 to 10: the
    // weekly step does not look at the place.
    Record(i, i % 2 ? 0 : kPlace, c.ready, c.stock);
    i++;
  }
  Counts(i, 2);
  SetB(kSubs, kListening);
  Regs[D0] = 16;
  Run(zt3_sym::Module17Message);
  // The message number comes back in d0 as it was sent, here and on arrival.
  EXPECT_EQ(Regs[D0], 16u);
  i = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(U8(At(i) + eq::unitReadyItems), c.readyAfter) << i;
    EXPECT_EQ(U8(At(i) + eq::unitStockLeft), c.stockAfter) << i;
    i++;
  }
}

TEST_F(Units, CollectionTakesWhatTheHoldHasRoomFor) {
  struct Case {
    const char* what;
    int ready, capacity, used;
    int taken, notice;
  };
  // What is taken is the smaller of the items waiting and the free space, and never less than 0:
  // with 25 - 20 = 5 free, 5 of 7 go and 2 stay. A capacity of 10 with 20 used gives -10, which
  // counts as no room.
  const Case cases[] = {
      {"all of it", 7, 100, 20, 7, 0xA20F},
      {"exactly the room", 7, 27, 20, 7, 0xA20F},
      {"7 waiting and 5 free", 7, 25, 20, 5, 0xA210},
      {"no room", 7, 20, 20, 0, 0xA210},
      {"an overfull hold", 7, 10, 20, 0, 0xA210},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    UnitObject(60);
    // The record and the object are tied by the slot number alone, 60 in both and in NearUnitSlot.
    Record(0, kPlace, c.ready, 9, 60, 3);
    Counts(1, 0);
    SetB(eq::NearUnitSlot, 60);
    SetW(eq::HoldCapacity, c.capacity);
    SetW(eq::HoldUsed, c.used);
    Main(1);
    EXPECT_EQ(int(W(eq::HoldUsed)), c.used + c.taken);
    EXPECT_EQ(U8(At(0) + eq::unitReadyItems), c.ready - c.taken);
    // The kind is not the item itself: byte 3 of this table gives the item for kind 3, which
    // indexes the hold's counts and, added to 0x8E00, names it in the notice.
    const int item = int(U8(zt3_sym::UnitKindItemTable.addr + 3));
    EXPECT_EQ(int(W(eq::HeldItemCounts + 2 * item)), c.taken);
    ASSERT_EQ(Notices(), std::vector<int>{c.notice});
    EXPECT_EQ(OfModule(12)[0].d[1], uint32_t(c.taken));
    EXPECT_EQ(OfModule(12)[0].d[3], 0x8E00u + uint32_t(item));
    // Sent even when nothing could be taken.
    EXPECT_EQ(Broadcasts23(), 1);
  }
}

TEST_F(Units, TakingBackNeedsThirtyFreeCountedSigned) {
  struct Case {
    const char* what;
    int capacity, used;
    bool begins;
  };
  // The free space is capacity less used as a signed number. Read unsigned, 20 - 50 would look
  // like a very large space and the unit would be taken into a full hold.
  const Case cases[] = {
      {"29 free", 49, 20, false},
      {"30 free", 50, 20, true},
      {"plenty", 200, 0, true},
      {"a negative free space", 20, 50, false},
      {"the most negative", 0, 32767, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const uint32_t u = UnitObject(60, 3);
    // Nothing is waiting, and that is what turns code 1 from collecting into taking back.
    Record(0, kPlace, 0, 9, 60, 3);
    Counts(1, 0);
    SetB(eq::NearUnitSlot, 60);
    // Set beforehand so that its clearing can be seen: once taking back begins the unit is no
    // longer reported as near.
    SetB(eq::ShipAlertBits, kNearBit);
    SetW(eq::HoldCapacity, c.capacity);
    SetW(eq::HoldUsed, c.used);
    Main(1);
    EXPECT_EQ(RecB(u, aiState) != 0, c.begins);
    EXPECT_EQ((B(eq::ShipAlertBits) & kNearBit) == 0, c.begins);
    EXPECT_EQ(Notices(), std::vector<int>{c.begins ? 0xA20D : 0x98CC});
    // Beginning changes neither number; the capacity falls only when the unit is aboard.
    EXPECT_EQ(int(W(eq::HoldCapacity)), c.capacity);
    EXPECT_EQ(int(W(eq::HoldUsed)), c.used);
  }
}

TEST_F(Units, CollectionIgnoresASlotThatHoldsNoUnitOrOneWithoutARecord) {
  // Slot 60 holds an object that is no unit. Slot 61 holds a unit, but the one record names slot
  // 62. Both must be passed over without a notice.
  Object(60, 0x4D, 32);
  UnitObject(61);
  Record(0, kPlace, 5, 9, 62, 3);
  Counts(1, 0);
  for (int slot : {60, 61}) {
    SetB(eq::NearUnitSlot, slot);
    Main(1);
  }
  EXPECT_TRUE(OfModule(12).empty());
  EXPECT_EQ(W(eq::HoldUsed), 20u);
}

TEST_F(Units, TheNearReportBroadcastsOnItsFirstFrameOnly) {
  struct Case {
    const char* what;
    int size, state;
    bool near;
  };
  // Near means a size of 5 or less with the ship in state 104. A size of 255 has to count as far,
  // which a signed comparison would get wrong.
  const Case cases[] = {
      {"size 5 at rest", 5, 104, true}, {"size 0 at rest", 0, 104, true}, {"size 6", 6, 104, false},
      {"never drawn (255)", 255, 104, false}, {"in flight", 3, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const uint32_t u = UnitObject(60, c.size);
    SetB(eq::ShipStateByte, c.state);
    SetB(eq::NearUnitSlot, 0);
    // The same frame twice: the second finds the unit already reported and must not broadcast
    // again. No ticks pass, so the phase stays out of it.
    Frame(u, 0);
    Frame(u, 0);
    EXPECT_EQ((B(eq::ShipAlertBits) & kNearBit) != 0, c.near);
    EXPECT_EQ(int(B(eq::NearUnitSlot)), c.near ? 60 : 0);
    EXPECT_EQ(Broadcasts23(), c.near ? 1 : 0);
  }
}

TEST_F(Units, ThePhaseRisesToFullInPlaceAndRunsDownBeingTakenBack) {
  const uint32_t u = UnitObject(60);
  Frame(u, 0x20000);  // a quarter: 0x8000
  EXPECT_EQ(RecW(u, 116), 0x8000u);
  // A quarter of 0x24000 is 0x9000, and 0x8000 + 0x9000 = 0x11000 no longer fits the word. Without
  // the hold at 0xFFFF the unit would fold up again.
  Frame(u, 0x24000);
  EXPECT_EQ(RecW(u, 116), 0xFFFFu) << "held at full on the carry";
  Record(0, kPlace, 0, 9, 60, 3);
  Counts(1, 0);
  MemWriteByte(u + aiState, 255);
  // Takes off exactly 0xFFFF and lands on 0. The unit counts as aboard only when the subtraction
  // goes below 0, so it is still there after this frame.
  Frame(u, 0x3FFFC);
  EXPECT_EQ(RecW(u, 116), 0x0000u);
  EXPECT_EQ(AbsL(At(0)), kPlace) << "no borrow yet";
  EXPECT_EQ(U8(kObjectArea + 60), 13);
}

TEST_F(Units, AUnitTakenBackIsInTheHoldAndItsRemovalKeepsTheRecord) {
  const uint32_t u = UnitObject(60, 3, 255);
  // A phase of 10 less the frame's 0x100 / 4 = 64 goes below 0, so this one frame finishes the
  // taking back.
  MemWriteWord(u + 116, 10);
  Record(0, kPlace, 0, 9, 60, 3);
  Record(1, kOtherPlace, 0, 9, 0, 3);
  Counts(2, 0);
  SetB(kSubs, kListening);
  SetW(eq::HoldCapacity, 130);
  Frame(u, 0x100);
  // The record stays and becomes a carried one, place 0. Any other removal of the object drops the
  // record, as the next test shows.
  EXPECT_EQ(AbsL(At(0)), 0u);
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(Held(), 1);
  EXPECT_EQ(W(eq::HoldCapacity), 100u);
  EXPECT_EQ(U8(kObjectArea + 60), 0) << "its object removed";
  EXPECT_EQ(RecW(u, modelNumber), 194u);
  EXPECT_EQ(Notices(), std::vector<int>{0xA20E});
  EXPECT_EQ(Broadcasts23(), 1);
  EXPECT_EQ(B(kSubs), uint32_t(kListening)) << "one unit is still out";
  // The last one back: the module stops listening.
  const uint32_t v = UnitObject(61, 3, 255);
  // Ties the second record to the new object; it had slot 0, as a unit at another place has.
  MemWriteByte(At(1) + eq::unitObjectSlot, 61);
  Frame(v, 0x100);
  EXPECT_EQ(Held(), 2);
  EXPECT_EQ(B(kSubs), 0u);
}

TEST_F(Units, AUnitDestroyedInPlaceLosesItsRecord) {
  const uint32_t u = UnitObject(60);
  // One carried and two deployed, so the loss of record 1 has a neighbour on each side to disturb.
  Record(0, 0);
  Record(1, kPlace, 4, 9, 60, 3, "Lost");
  Record(2, kOtherPlace, 1, 2, 0, 5, "Far");
  const auto far = Mem(At(2), kRecord);
  Counts(3, 1);
  SetB(kSubs, kListening);
  SetW(eq::HoldCapacity, 130);
  // A hit is nothing to it; a removal by anything else is its loss.
  Regs[A0] = u, Regs[D1] = 0xFFFFFFFF, Regs[D0] = 60;
  Run(zt3_sym::Module17Slot11);
  EXPECT_EQ(Count(), 3);
  Regs[A0] = u;
  Run(zt3_sym::RemoveObject);
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(Held(), 1);
  // The record behind has moved up whole from index 2 to 1.
  EXPECT_EQ(Mem(At(1), kRecord), far);
  EXPECT_EQ(W(eq::HoldCapacity), 130u) << "the hold keeps the room";
  EXPECT_EQ(Broadcasts23(), 1);
  EXPECT_EQ(B(kSubs), uint32_t(kListening));
  // The other deployed one lost too: every unit left is carried.
  const uint32_t v = UnitObject(61);
  // The far unit's record is now at index 1 after the move, so it is there that the object's slot
  // is written.
  MemWriteByte(At(1) + eq::unitObjectSlot, 61);
  Regs[A0] = v;
  Run(zt3_sym::RemoveObject);
  EXPECT_EQ(Count(), 1);
  // The listening depends on units being out, not on the list being empty: one carried unit
  // remains.
  EXPECT_EQ(B(kSubs), 0u);
}

// ---- Arrival ----------------------------------------------------------------------------

TEST_F(Units, ArrivalMakesTheUnitsOfThisPlaceAgainEachBesideItsSite) {
  Body(31, 300, 132, "Corvan");
  Body(25, 300, 132, "Corvan");  // the lower slot of two of the name wins
  // The old slots 77 to 81 belong to an earlier visit. Arrival must replace them all, with a new
  // slot for this place's units and 0 for record 1, which is elsewhere, and record 2, which is
  // carried.
  Record(0, kPlace, 0, 9, 77, 3, "Tessaly");
  Record(1, kOtherPlace, 0, 9, 78, 3, "Tessaly");
  Record(2, 0, 0, 0, 79);
  Record(3, kPlace, 0, 9, 80, 3, "Corvan");
  Record(4, kPlace, 0, 9, 81, 3, "Nowhere");
  Counts(5, 1);
  SetB(kSubs, kListening);
  // Slot 44 is neither Tessaly nor Corvan, so a parent of 30 or 25 can only come from the name,
  // and 44 only from falling back to the ship's parent, as "Nowhere" does.
  MemWriteByte(ship + parentSlot, 44);
  Regs[D0] = 2;
  Run(zt3_sym::Module17Message);
  EXPECT_EQ(Regs[D0], 2u);
  EXPECT_EQ(U8(At(1) + eq::unitObjectSlot), 0);
  EXPECT_EQ(U8(At(2) + eq::unitObjectSlot), 0);
  const struct {
    int record, parent;
  } made[] = {{0, kBodySlot}, {3, 25}, {4, 44}};
  // One above the highest slot, 114, so the first unit's slot passes the comparison.
  int last = 115;
  for (const auto& m : made) {
    const int slot = int(U8(At(m.record) + eq::unitObjectSlot));
    SCOPED_TRACE(m.record);
    ASSERT_NE(slot, 0);
    EXPECT_LT(slot, last) << "in list order, each in the highest free slot";
    last = slot;
    const uint32_t u = Rec(slot);
    EXPECT_EQ(RecW(u, modelNumber), uint32_t(kUnitModel));
    EXPECT_EQ(RecB(u, controllerModule), 17u);
    // Full from the start: a unit made again already stands and does not unfold a second time.
    EXPECT_EQ(RecW(u, 116), 0xFFFFu);
    EXPECT_EQ(RecB(u, inParentFrame), 255u);
    EXPECT_EQ(RecB(u, parentSlot), uint32_t(m.parent));
    EXPECT_EQ(Mem(u + relativePosition, 24), Mem(At(m.record) + eq::unitSitePosition, 24));
  }
  EXPECT_EQ(OfService(kCollision).size(), 3u);
}

TEST_F(Units, AnEmptySiteNameNamesNoBody) {
  // An empty site name would match an object without a name if the two were simply compared; the
  // unit must get the ship's parent instead.
  Object(40, 0x4D);  // unnamed
  Record(0, kPlace, 0, 9, 0, 3, "");
  Counts(1, 0);
  MemWriteByte(ship + parentSlot, kBodySlot);
  Regs[D0] = 2;
  Run(zt3_sym::Module17Message);
  const uint32_t u = Rec(int(U8(At(0) + eq::unitObjectSlot)));
  EXPECT_EQ(RecB(u, parentSlot), uint32_t(kBodySlot));
}

// ---- One life -------------------------------------------------------------------------

TEST_F(Units, OneUnitsLife) {
  SetW(eq::HoldCapacity, 70);  // 30 of them the unit's, bought
  SetW(eq::HoldUsed, 0);
  Main(2);
  Main(0);
  EXPECT_EQ(B(kSubs), uint32_t(kListening));
  ASSERT_EQ(OfModule(15).size(), 1u);
  EXPECT_EQ(OfModule(15)[0].a[1], 0u);
  const uint32_t u = Deployed();
  const int slot = int(RecB(u, ownSlot));
  // The survey's result is random, so the stock is fixed here to be enough for the four weeks.
  MemWriteByte(At(0) + eq::unitStockLeft, 12);
  // Four weeks: four waiting.
  for (int w = 0; w < 4; w++) {
    // Goes through the broadcast and not straight to the module, so the subscription decides
    // whether the week is heard.
    Regs[D0] = 16;
    Call(zt3_sym::BroadcastModuleMessage.addr);
  }
  EXPECT_EQ(U8(At(0) + eq::unitReadyItems), 4);
  // The ship near: the report and its broadcast.
  requests.clear();
  MemWriteByte(u + drawSizeClass, 2);
  Frame(u, 0x1000);
  EXPECT_EQ(int(B(eq::NearUnitSlot)), slot);
  EXPECT_EQ(Broadcasts23(), 1);
  // Room for three: a partial collection.
  SetW(eq::HoldUsed, 97);
  // 100 - 97 leaves room for 3 of the 4 waiting, and one stays behind.
  Main(1);
  EXPECT_EQ(W(eq::HoldUsed), 100u);
  EXPECT_EQ(U8(At(0) + eq::unitReadyItems), 1);
  // Cargo sold, the last item collected, then taking back begins.
  SetW(eq::HoldUsed, 0);
  Main(1);
  EXPECT_EQ(U8(At(0) + eq::unitReadyItems), 0);
  // The same code as the line before, but with nothing waiting now it starts taking the unit back.
  Main(1);
  EXPECT_EQ(RecB(u, aiState), 255u);
  // Bounded, so a unit that never folds up fails the next check and does not hang the test.
  for (int f = 0; f < 8 && U8(kObjectArea + uint32_t(slot)); f++) Frame(u, 0x3FFFC);
  EXPECT_EQ(U8(kObjectArea + uint32_t(slot)), 0);
  EXPECT_EQ(AbsL(At(0)), 0u);
  EXPECT_EQ(Held(), 1);
  EXPECT_EQ(W(eq::HoldCapacity), 70u);
  EXPECT_EQ(B(kSubs), 0u);
  // Listening no more: a week changes nothing.
  MemWriteByte(At(0) + eq::unitReadyItems, 0);
  Regs[D0] = 16;
  Call(zt3_sym::BroadcastModuleMessage.addr);
  EXPECT_EQ(U8(At(0) + eq::unitReadyItems), 0);
  // Deployed again and then lost.
  Main(0);
  const uint32_t again = Deployed();
  Regs[A0] = again;
  Run(zt3_sym::RemoveObject);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Held(), 0);
  // The room freed by the deployment, 70 + 30, stays with the hold when the unit is lost.
  EXPECT_EQ(W(eq::HoldCapacity), 100u);
  EXPECT_EQ(B(kSubs), 0u);
}

// ---- The authored tables ----------------------------------------------------------------

TEST_F(Units, TheYieldTableGrowsRicherAlongItsRowsAndEveryKindMakesAnOre) {
  // 27 rows because the largest pick is row 26. Kinds stop at 8 to stay within the nine-entry item
  // table checked below.
  for (int row = 0; row < 27; row++) {
    SCOPED_TRACE(row);
    EXPECT_LE(YieldWord(row, 0), 8);
    EXPECT_GE(YieldWord(row, 1), 0xA212);
    EXPECT_LE(YieldWord(row, 1), 0xA216);
    EXPECT_LE(YieldWord(row, 2), 255);
  }
  // The common finds are poor, the furthest rich.
  EXPECT_EQ(YieldWord(0, 1), 0xA214);
  EXPECT_EQ(YieldWord(26, 1), 0xA216);
  const std::string items[9] = {"Iron ore", "Bauxite", "Chemicals", "Copper", "Nickel", "Titanium", "Uranium", "Gold", "Platinum"};
  constexpr uint32_t kOut = scratch::kBlock;
  for (int k = 0; k < 9; k++) {
    const int item = int(U8(zt3_sym::UnitKindItemTable.addr + uint32_t(k)));
    // The hold has 31 counts, 0 to 30, so a larger item would be counted outside them.
    ASSERT_LE(item, 30);
    Regs[D0] = 0x8E00u + uint32_t(item);
    Regs[A0] = kOut;
    // The item names are module 7's texts, so it has to be in place before GetTextById is called.
    SetModule(7, zt3_sym::ModuleHeader7.addr, MemReadLong(zt3_sym::ModuleHeader7.addr));
    Call(zt3_sym::GetTextById.addr);
    EXPECT_EQ(kt::Str(kt::ReadText(kOut)), items[k]) << k;
  }
}

// ---- The saved game's check -------------------------------------------------------------

constexpr uint32_t kSavedGlobals = scratch::kBlock;
// The test copies 14446 bytes of globals into the scratch block, which must be able to hold them.
static_assert(14446 <= scratch::kBlockBytes);

TEST_F(Units, ASavedGameWithBadUnitRecordsIsRefused) {
  // The object table is real while the globals are a copy: slot 60 is a proper unit, 61 another
  // object and 62 a unit whose type byte is changed to a transient one.
  UnitObject(60);
  Object(61, 0x4D, 32);  // not a unit
  UnitObject(62);
  MemWriteByte(kObjectArea + 62, 0x21);  // transient
  const uint32_t g = kSavedGlobals;
  // `spoil` edits the copy after a valid state has been laid down. `field` is the offset the check
  // must report, 0 where the state is to be accepted.
  struct Hostile {
    const char* what;
    std::function<void()> spoil;
    int field;
  };
  // The offset of field f of record i from the start of the globals: off(1, 30) is 13358 + 52 + 30
  // = 13440.
  const auto off = [](int i, int f) { return int(eq::DeployedUnitList) + kRecord * i + f; };
  const Hostile cases[] = {
      {"as saved", [] {}, 0},
      {"listening", [&] { MemWriteByte(g + kSubs, 22); }, 0},
      {"ten records", [&] {
         // Records 2 to 9 are filled before the count is raised, so that only the number ten is on
         // trial. They are deployed with slot 0, which is allowed for a unit elsewhere or not yet
         // made.
         for (int i = 2; i < 10; i++) MemWriteLong(g + uint32_t(off(i, 0)), kPlace), MemWriteByte(g + uint32_t(off(i, 30)), 0),
             MemWriteByte(g + uint32_t(off(i, 31)), 0), MemWriteByte(g + uint32_t(off(i, 4)), 0);
         MemWriteWord(g + eq::DeployedUnitListCount, 10);
       }, 0},
      {"eleven records", [&] { MemWriteWord(g + eq::DeployedUnitListCount, 11); }, int(eq::DeployedUnitListCount)},
      {"a negative count", [&] { MemWriteWord(g + eq::DeployedUnitListCount, 0xFFFF); }, int(eq::DeployedUnitListCount)},
      {"too many carried", [&] { MemWriteWord(g + eq::UnitsInHoldCount, 2); }, int(eq::UnitsInHoldCount)},
      {"too few carried", [&] { MemWriteWord(g + eq::UnitsInHoldCount, 0); }, int(eq::UnitsInHoldCount)},
      {"kind 9", [&] { MemWriteByte(g + uint32_t(off(1, 31)), 9); }, off(1, 31)},
      {"11 waiting", [&] { MemWriteByte(g + uint32_t(off(0, 4)), 11); }, off(0, 4)},
      {"an object that is no unit", [&] { MemWriteByte(g + uint32_t(off(1, 30)), 61); }, off(1, 30)},
      {"a free slot", [&] { MemWriteByte(g + uint32_t(off(1, 30)), 70); }, off(1, 30)},
      {"a transient slot", [&] { MemWriteByte(g + uint32_t(off(1, 30)), 62); }, off(1, 30)},
      {"past the table", [&] { MemWriteByte(g + uint32_t(off(1, 30)), 115); }, off(1, 30)},
      {"subscriptions 2", [&] { MemWriteByte(g + kSubs, 2); }, int(kSubs)},
      {"subscriptions 23", [&] { MemWriteByte(g + kSubs, 23); }, int(kSubs)},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh copy with two valid records, one carried and one deployed, so
    // no earlier case's change is carried over.
    for (uint32_t i = 0; i < 14446; i++) MemWriteByte(g + i, U8(eq::GVB + i));
    MemWriteByte(g + kSubs, 0);
    MemWriteWord(g + eq::DeployedUnitListCount, 2);
    MemWriteWord(g + eq::UnitsInHoldCount, 1);
    MemWriteLong(g + uint32_t(off(0, 0)), 0);
    // Ten waiting and kind 8 are the highest values allowed, so the "as saved" case also tests
    // that the limits themselves pass.
    MemWriteByte(g + uint32_t(off(0, 4)), 10);
    MemWriteByte(g + uint32_t(off(0, 30)), 0);
    MemWriteByte(g + uint32_t(off(0, 31)), 8);
    MemWriteLong(g + uint32_t(off(1, 0)), kPlace);
    MemWriteByte(g + uint32_t(off(1, 4)), 0);
    MemWriteByte(g + uint32_t(off(1, 30)), 60);
    MemWriteByte(g + uint32_t(off(1, 31)), 0);
    c.spoil();
    // Taken after the spoiling, to show that the check only reads: neither the running game's
    // globals nor the object table may change, even when the save is refused.
    const auto before = Mem(eq::GVB, 14446);
    const auto table = Mem(kObjectArea, 116 + 115 * kRecordSize);
    Regs[A0] = g, Regs[A1] = kObjectArea, Regs[A2] = 0xA2A2A2A2, Regs[D2] = 0xD2D2D2D2;
    Run(zt3_sym::CheckUnitSaveState);
    EXPECT_EQ(Mem(eq::GVB, 14446), before) << "nothing changed";
    EXPECT_EQ(Mem(kObjectArea, 116 + 115 * kRecordSize), table);
    EXPECT_EQ(Regs[A0], g);
    EXPECT_EQ(Regs[A1], kObjectArea);
    EXPECT_EQ(Regs[A2], 0xA2A2A2A2u);
    EXPECT_EQ(Regs[D2], 0xD2D2D2D2u);
    EXPECT_EQ(Regs[D0], uint32_t(c.field));
    // Z is set only for an accepted state, so a caller can branch on the flag and still find the
    // offending offset in d0.
    EXPECT_EQ(nZ != 0, c.field != 0);
  }
}

}  // namespace
}  // namespace units
