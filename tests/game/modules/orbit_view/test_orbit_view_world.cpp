// Module 5's world: a new game's set-up, the two openings (the place generated afresh, the
// live table copied and its ships taken over), leaving, the taken-over ships' coasting and
// the saved game's check.
#include "modules/orbit_view/orbit_fixture.h"
#include "scratch_memory.h"

namespace orbit {
namespace {

constexpr int kSetPalette14 = 55, kDefaultZones = 27, kAddZones = 24, kDefaultPalettes = 49;

class OrbitWorld : public OrbitView {
 protected:
  void SetUp() override {
    OrbitView::SetUp();
    for (int k : {kSetPalette14, kDefaultZones, kAddZones, kDefaultPalettes, 22}) Stub(k);
  }
  // A ship of the live table in `slot`: its controller, state, model and word +116.
  static uint32_t LiveShip(int slot, int controller, int state, int model, int param, int status = 0x4F) {
    const uint32_t r = Object(slot, status, model);
    MemWriteByte(r + controllerModule, controller);
    MemWriteByte(r + aiState, state);
    MemWriteWord(r + modelParamWords + 2, param);
    MemWriteByte(r + inParentFrame, 0xFF);
    MemWriteByte(r + parentSlot, 113);
    return r;
  }
};

TEST_F(OrbitWorld, NewGameSetsTheSavedFocusByStartKindOnPhaseOne) {
  const struct {
    uint32_t kind, focus;
  } cases[] = {{0, 111}, {1, 96}, {2, 112}, {3, 111}, {9, 111}};
  for (const auto& c : cases) {
    SetB(eq::orbitViewFlags, 0x1F), SetB(eq::savedOrbitFocus, 7), SetL(eq::savedOrbitViewZoom, 0);
    Regs[D0] = c.kind << 8 | 2;
    Slot(0);
    EXPECT_EQ(B(eq::savedOrbitFocus), 7u) << "phase 2 changes nothing";
    EXPECT_EQ(B(eq::orbitViewFlags), 0x1Fu);
    Regs[D0] = c.kind << 8 | 1;
    Slot(0);
    EXPECT_EQ(B(eq::savedOrbitFocus), c.focus) << "kind " << c.kind;
    EXPECT_EQ(B(eq::orbitViewFlags), 0u);
    EXPECT_EQ(L(eq::savedOrbitViewZoom), 0x7FFF002Au) << "$7fff, 42";
    EXPECT_EQ(ViewClock(), uint64_t(L(eq::gameClockDay)) << 32 | L(eq::gameClock));
  }
}

// The place view: the place module 2 gives, generated into the view table at the game clock
// exactly as into the live one; the live table and the current table untouched; the focus
// past the pair centre in 114.
TEST_F(OrbitWorld, PlaceViewGeneratesThePickedPlaceIntoTheViewTable) {
  MakeLivePlace();
  ASSERT_EQ(LiveStatus(114) & 8, 0) << "the fixture's place starts with a pair centre";
  ASSERT_NE(LiveStatus(113) & 8, 0);
  // What the generator made in the live table, kept aside; then a live table of other things.
  std::vector<uint8_t> generated(static_cast<size_t>(kTableBytes));
  for (int i = 0; i < kTableBytes; i++) generated[size_t(i)] = uint8_t(MemReadByte(kObjectArea + uint32_t(i)));
  for (int s = 1; s <= 114; s++) MemWriteByte(kObjectArea + uint32_t(s), s % 3 ? 0 : 0x4F);
  SnapLive();
  SetB(eq::orbitViewFlags, 0x10 | 0x01);
  SetZoom(0x5000, 20);
  requests.clear();
  Slot(7);
  ASSERT_EQ(OfModule(2).size(), 1u);
  EXPECT_EQ(OfModule(2)[0].d[0] & 0xFFFF, 0u) << "function 0";
  EXPECT_EQ(LiveChangedAt(), -1) << "the live table as it was";
  EXPECT_EQ(L(eq::objectAreaBase), uint32_t(kObjectArea)) << "the live table current again";
  EXPECT_EQ(W(eq::focusModuleOffset), 40u);
  // Module 3's slot 8 is entered by a jump from the focus service: heard as that service.
  ASSERT_EQ(OfService(11).size(), 1u) << "module 3 hears it lost the focus";
  EXPECT_EQ(OfService(11)[0].d[0], 0u);
  EXPECT_EQ(B(eq::orbitViewFlags), 0u) << "the place flavour, no pick armed";
  EXPECT_EQ(Zoom(), 0x7FFF0033u);
  EXPECT_EQ(W(eq::mouseMotion), 256u);
  EXPECT_EQ(W(eq::mouseMotion + 2), 256u);
  EXPECT_EQ(B(eq::ModuleTable + 8 * 5 + 6), 0xFFu);
  EXPECT_EQ(B(eq::ModuleTable + 8 * 5 + 7), 0xFFu);
  EXPECT_EQ(OfService(kDefaultZones).size(), 1u);
  ASSERT_EQ(OfService(kAddZones).size(), 1u);
  EXPECT_EQ(OfService(kAddZones)[0].a[0], SymAddr("OrbitViewZones"));
  ASSERT_EQ(OfService(kSetPalette14).size(), 1u);
  EXPECT_EQ(OfService(kSetPalette14)[0].d[0] & 0xFFFF, 0x300u);
  EXPECT_EQ(B(eq::orbitViewFocus), 113u) << "stepped down past the pair centre";
  ASSERT_EQ(OfService(22).size(), 1u) << "the strip alone in the place view";
  EXPECT_EQ(OfService(22)[0].a[0], SymAddr("OrbitViewStrip"));
  EXPECT_EQ(OfService(22)[0].d[0] & 0xFFFF, 256u);
  EXPECT_EQ(OfService(22)[0].d[1] & 0xFFFF, 178u);
  // Made at the same game clock as the live table's were: the same records, byte for byte.
  int bodies = 0;
  for (int s = 1; s <= 114; s++) {
    EXPECT_EQ(ViewStatus(s), generated[size_t(s)]) << "slot " << s;
    if (!generated[size_t(s)]) continue;
    bodies++;
    const uint32_t r = View(s);
    for (int i = 0; i < kRecordSize; i++)
      ASSERT_EQ(MemReadByte(r + uint32_t(i)) & 0xFF, generated[size_t(116 + 286 * s + i)]) << "slot " << s << " byte " << i;
    EXPECT_EQ(RecL(r, creationTime), L(eq::gameClock));
  }
  EXPECT_GT(bodies, 3);
}

// The live view: the whole table copied (the record in slot 114 to its last byte), bodies and
// the kept objects unchanged, ships taken over or removed by the rules.
TEST_F(OrbitWorld, LiveViewCopiesTheTableAndTakesTheShipsOver) {
  MakeLivePlace();
  struct Case {
    int slot, controller, state, model, param;
    bool kept;
    int controllerAfter;
    bool inParentFrameKept;
  } cases[] = {
      {30, 3, 0, 32, 0, true, 5, false},      // the player's ship
      {31, 3, 132, 32, 0, true, 5, true},     // held in its parent's axes
      {32, 11, 0, 40, 0, true, 5, false},     // an NPC ship
      {33, 11, 60, 40, 0, false, 0, false},   // leaving the place
      {34, 11, 132, 40, 0, false, 0, false},  // held: gone in the view
      {35, 11, 0, 186, 1, true, 11, true},    // the jump trace that stays
      {36, 11, 0, 186, 0, false, 0, false},
      {37, 0, 0, 40, 0, false, 0, false},     // no controller
      {38, 7, 0, 40, 0, false, 0, false},
  };
  for (const Case& c : cases) LiveShip(c.slot, c.controller, c.state, c.model, c.param);
  LiveShip(39, 7, 0, 40, 0, 0x20 | 0x4F);  // transient: stays as copied
  MemWriteLong(Rec(114) + objectVelocity, 0x7E57);  // the last record's far bytes
  MemWriteByte(Rec(114) + kRecordSize - 1, 0x5A);
  SnapLive();
  SetB(eq::savedOrbitFocus, 113);
  SetL(eq::savedOrbitViewZoom, 0x60000025);
  Slot(1);
  EXPECT_EQ(LiveChangedAt(), -1);
  EXPECT_EQ(L(eq::objectAreaBase), uint32_t(kObjectArea));
  EXPECT_EQ(B(eq::orbitViewFlags), 0x10u);
  EXPECT_EQ(B(eq::orbitViewFocus), 113u);
  EXPECT_EQ(Zoom(), 0x60000025u) << "the last live view's zoom";
  ASSERT_EQ(OfService(kSetPalette14).size(), 1u);
  EXPECT_EQ(OfService(kSetPalette14)[0].d[0] & 0xFFFF, 0x030u);
  ASSERT_EQ(OfService(22).size(), 2u) << "the strip and the live view's mark";
  EXPECT_EQ(OfService(22)[1].a[0], SymAddr("OrbitLiveViewMark"));
  EXPECT_EQ(OfService(22)[1].d[0] & 0xFFFF, 304u);
  EXPECT_EQ(OfService(22)[1].d[1] & 0xFFFF, 188u);
  for (int s = 40; s <= 114; s++) {
    EXPECT_EQ(ViewStatus(s), LiveStatus(s)) << s;
    EXPECT_TRUE(SameRecord(View(s), Rec(s))) << "slot " << s << " copied whole";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(ViewStatus(c.slot) != 0, c.kept);
    if (!c.kept) continue;
    EXPECT_EQ(RecB(View(c.slot), controllerModule), uint32_t(c.controllerAfter));
    EXPECT_EQ(RecB(View(c.slot), inParentFrame), c.inParentFrameKept ? 0xFFu : 0u);
    EXPECT_TRUE(SameRecord(View(c.slot), Rec(c.slot), 96, kRecordSize)) << "the rest as it was";
  }
  EXPECT_EQ(ViewStatus(39), LiveStatus(39));
  EXPECT_EQ(RecB(View(39), controllerModule), 7u) << "a transient slot is left as copied";
}

// The focus when its slot holds no drawn body: the next drawn body below, else from 114 down;
// an empty table leaves it.
TEST_F(OrbitWorld, FocusStepsDownToADrawnBody) {
  const struct {
    int focus;
    std::vector<int> drawn, undrawn;
    int want;
  } cases[] = {
      {96, {114, 113, 90}, {}, 90},
      {96, {114, 113}, {}, 114},
      {111, {111}, {}, 111},
      {112, {114, 100}, {112}, 100},   // a body that is not drawn: passed over
      {0, {114, 113}, {}, 114},
      {50, {}, {}, 50},
  };
  for (const auto& c : cases) {
    for (int s = 0; s <= 114; s++) MemWriteByte(kObjectArea + uint32_t(s), 0);
    for (int s : c.drawn) MemWriteByte(Object(s, 0x1D, 124) + controllerModule, 1);
    for (int s : c.undrawn) MemWriteByte(Object(s, 0x11, 124) + controllerModule, 1);
    Object(c.focus ? 60 : 61, 0x4F, 32);  // a ship: drawn, not a body
    SetB(eq::savedOrbitFocus, uint32_t(c.focus));
    Slot(1);
    EXPECT_EQ(B(eq::orbitViewFocus), uint32_t(c.want)) << "from " << c.focus;
  }
}

// Opening the live view again rebuilds the view from the live table and restarts the clock;
// the first view's zoom is kept for it through module 5's own slot 8, and the focus is the
// saved one it was opened with.
TEST_F(OrbitWorld, EachLiveOpeningRebuildsTheViewAndTheClock) {
  MakeLivePlace();
  SetB(eq::savedOrbitFocus, 113);
  SetL(eq::savedOrbitViewZoom, 0x7FFF002A);
  Slot(1);
  MemWriteLong(View(112) + relativePosition, 0x0BAD0BAD);
  MemWriteByte(kView + 20, 0x4F);
  SetViewClock(0x123456789ull);
  SetZoom(0x4800, 44);
  SetB(eq::orbitViewFocus, 110);
  SetL(eq::gameClock, L(eq::gameClock) + 5000);
  Slot(1);
  EXPECT_EQ(L(eq::savedOrbitViewZoom), 0x4800002Cu);
  EXPECT_EQ(Zoom(), 0x4800002Cu);
  EXPECT_EQ(B(eq::orbitViewFocus), 113u);
  EXPECT_EQ(ViewClock(), uint64_t(L(eq::gameClockDay)) << 32 | L(eq::gameClock));
  EXPECT_TRUE(SameRecord(View(112), Rec(112)));
  EXPECT_EQ(ViewStatus(20), 0);
  EXPECT_EQ(B(eq::ModuleTable + 8 * 5 + 6), 0xFFu) << "open again after its own slot 8";
}

TEST_F(OrbitWorld, LeavingClosesTheViewAndKeepsTheLiveFocusAndZoom) {
  for (uint32_t flags : {0x10u, 0x00u}) {
    SetB(eq::ModuleTable + 8 * 5 + 6, 0xFF), SetB(eq::ModuleTable + 8 * 5 + 7, 0xFF);
    SetB(eq::orbitViewFlags, flags), SetB(eq::orbitViewFocus, 100), SetZoom(0x5555, 33);
    SetB(eq::savedOrbitFocus, 7), SetL(eq::savedOrbitViewZoom, 0x7FFF002A);
    requests.clear();
    Regs[D0] = 0;
    Slot(8);
    EXPECT_EQ(B(eq::ModuleTable + 8 * 5 + 6), 0u);
    EXPECT_EQ(B(eq::ModuleTable + 8 * 5 + 7), 0u);
    EXPECT_EQ(OfService(kDefaultZones).size(), 1u);
    EXPECT_EQ(OfService(kDefaultPalettes).size(), 1u);
    EXPECT_EQ(B(eq::savedOrbitFocus), flags ? 100u : 7u);
    EXPECT_EQ(L(eq::savedOrbitViewZoom), flags ? 0x55550021u : 0x7FFF002Au);
  }
}

// A taken-over ship coasts by its velocity over the clock's step, forwards and back, and a
// parent with mass pulls it; one held in its parent's axes only takes the clock.
TEST_F(OrbitWorld, TakenOverShipsCoastUnderTheViewClock) {
  const uint32_t r = Object(40, 0x4F, 32);
  MemWriteByte(r + controllerModule, 5);
  MemWriteLong(r + objectVelocity, 2048), MemWriteLong(r + objectVelocity + 4, -1024);
  MemWriteByte(r + updatePeriod, 3), MemWriteByte(r + updateCountdown, 2);
  MemWriteLong(r + creationTime, 1000), MemWriteLong(r + creationTime + 4, 0);
  auto update = [&](uint64_t t) {
    Regs[A0] = r, Regs[D2] = uint32_t(t), Regs[D3] = uint32_t(t >> 32);
    Slot(5);
  };
  auto x = [&] { return int64_t(uint64_t(RecL(r, relativePosition + 12)) << 32 | RecL(r, relativePosition)); };
  auto y = [&] { return int64_t(uint64_t(RecL(r, relativePosition + 16)) << 32 | RecL(r, relativePosition + 4)); };
  update(1000 + 5120);
  EXPECT_EQ(RecL(r, creationTime), 6120u);
  EXPECT_EQ(RecB(r, updatePeriod), 0u);
  EXPECT_EQ(RecB(r, updateCountdown), 0u);
  EXPECT_GT(x(), 0);
  EXPECT_LT(y(), 0);
  EXPECT_EQ(x(), -2 * y()) << "along the velocity";
  update(1000);
  EXPECT_EQ(x(), 0) << "and back again";
  EXPECT_EQ(y(), 0);
  // Across the day: the clock's high long counts.
  update(uint64_t(1) << 32 | 1000);
  EXPECT_EQ(RecL(r, creationTime + 4), 1u);
  EXPECT_GT(x(), int64_t(1) << 30);
  // A parent with mass: the pull changes the velocity.
  const uint32_t p = Object(41, 0x1D, 124);
  MemWriteByte(p + controllerModule, 1);
  MemWriteWord(p + eq::massMantissa, 0x4000), MemWriteWord(p + eq::massExponent, 30);
  MemWriteByte(r + parentSlot, 41);
  MemWriteLong(r + relativePosition, 100000);
  update((uint64_t(1) << 32) + 1000 + 50000);
  EXPECT_NE(RecL(r, objectVelocity), 2048u);
  // Held: nothing but the clock.
  MemWriteByte(r + aiState, 132);
  const std::vector<uint32_t> before = {RecL(r, relativePosition), RecL(r, objectVelocity)};
  update(77);
  EXPECT_EQ(RecL(r, creationTime), 77u);
  EXPECT_EQ(RecL(r, relativePosition), before[0]);
  EXPECT_EQ(RecL(r, objectVelocity), before[1]);
}

// The saved game's check, field by field.
TEST_F(OrbitWorld, SavedGameCheckRefusesWhatTheViewCannotTake) {
  constexpr uint32_t kSaved = scratch::kBlock;  // clear of the image
  auto fresh = [&] {
    for (uint32_t i = 0; i < 1300; i++) MemWriteByte(kSaved + i, 0);
    MemWriteByte(kSaved + eq::orbitViewFocus, 114), MemWriteByte(kSaved + eq::savedOrbitFocus, 111);
    MemWriteWord(kSaved + eq::savedOrbitViewZoom, 0x7FFF), MemWriteWord(kSaved + eq::savedOrbitViewZoom + 2, 42);
    MemWriteByte(kSaved + eq::orbitViewFlags, 0x1F);
  };
  const struct {
    uint32_t field;
    int bytes;
    uint32_t value;
    bool refused;
  } cases[] = {
      {eq::orbitViewFocus, 1, 115, true},          {eq::orbitViewFocus, 1, 0, false},
      {eq::savedOrbitFocus, 1, 255, true},         {eq::savedOrbitFocus, 1, 114, false},
      {eq::savedOrbitViewZoom, 2, 0x3FFF, true},   {eq::savedOrbitViewZoom, 2, 0x4000, false},
      {eq::savedOrbitViewZoom, 2, 0x8000, true},   {eq::savedOrbitViewZoom + 2, 2, 64, true},
      {eq::savedOrbitViewZoom + 2, 2, 63, false},  {eq::orbitViewFlags, 1, 0x20, true},
      {eq::orbitViewFlags, 1, 0x80, true},         {eq::ModuleTable + 8 * 5 + 6, 1, 0xFF, true},
      {eq::ModuleTable + 8 * 5 + 7, 1, 1, true},
  };
  for (const auto& c : cases) {
    fresh();
    if (c.bytes == 1) MemWriteByte(kSaved + c.field, int(c.value));
    if (c.bytes == 2) MemWriteWord(kSaved + c.field, int(c.value));
    Regs[A0] = kSaved, Regs[D1] = 0xD1, Regs[A1] = 0xA1;
    Run(zt3_sym::CheckOrbitViewSaveState);
    EXPECT_EQ(Regs[D0], c.refused ? c.field : 0u) << c.field << " = " << c.value;
    EXPECT_EQ(nZ == 0, !c.refused);
    EXPECT_EQ(Regs[D1], 0xD1u);
    EXPECT_EQ(Regs[A1], 0xA1u);
  }
}

}  // namespace
}  // namespace orbit
