// The ship module's answers to the rest of the game: the end of a jump, the object events,
// the messages, the text slot, and the loss of the ship.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ship_fixture.h"

namespace ship {
namespace {

// Shared fixture for the tests of what the module does when called from outside. A test sets
// globals and record fields, runs one entry through Event, Message or a direct Run, then checks
// both memory and the recorded requests. Player() reads the slot afresh on each use, because the
// player's object can be replaced during a test.
class Events : public ShipTest {
 protected:
  uint32_t ship = 0;
  void SetUp() override {
    ShipTest::SetUp();
    ship = MakeShip();
    for (int n : {7, 10, 12, 15, 16, 17}) Probe(n, 7);
    SetL(frameGameTicks, 1000);
    Regs[A7] = 0xF0000;
  }
  uint32_t Player() const { return B(eq::playerSlot); }
  // Slot 11 for the object in `slot`; d1 = 0 removed, else hit.
  void Event(int slot, bool hit) {
    // The entry takes the object's record in a0, its slot in d0 and the hit flag in d1. Clearing
    // the requests first makes later counts cover this call alone.
    Regs[A0] = Rec(slot);
    Regs[D0] = uint32_t(slot);
    Regs[D1] = hit ? 0xFFFF : 0;
    requests.clear();
    Run(zt3_sym::ShipControlSlot11);
  }
  // Slot 2: the message, returned as it came.
  void Message(uint32_t m, uint32_t d2 = 0) {
    Regs[D0] = m;
    // The two halves of this marker differ so that a test can tell whether d1 comes back as a long
    // or only as a word; TheMessages relies on it.
    Regs[D1] = 0xAAAA5555;
    Regs[D2] = d2;
    requests.clear();
    Run(zt3_sym::ShipControlMessage);
    EXPECT_EQ(Regs[D0] & 0xFFFF, m) << "message " << m << " passed on unchanged";
  }
  int TextsShown(uint32_t id) {
    int n = 0;
    // Compares the low word of d0 only, so whatever the upper half holds does not affect the
    // count.
    for (const Request& r : OfModule(12))
      if ((r.d[0] & 0xFFFF) == id) n++;
    return n;
  }
};

// ---- The jump's arrival.

TEST_F(Events, TheJumpArrives) {
  // State 8 is what makes message 21 complete a jump. The clock's low long is set just below its
  // wrap, so that the date given to the trace has to carry into the high long.
  SetB(eq::ShipStateByte, 8);
  SetL(eq::gameClock, 0xFFFFFFF0);
  SetL(eq::gameClockDay, 7);
  SetL(eq::PreviousPlaceId, 0xCAFEF00D);
  // These fields start non-zero so that the checks below can tell a real reset from a field that
  // was never touched.
  MemWriteLong(ship + 98, 123);
  MemWriteLong(ship + 198, 9);
  MemWriteByte(ship + 69, 0xFF);
  Message(21);
  EXPECT_EQ(B(eq::ShipStateByte), 0u);
  ASSERT_EQ(Sounds().size(), 1u);
  EXPECT_EQ(Sounds()[0].d[0] & 0xFFFF, 20u);
  EXPECT_EQ(Sounds()[0].d[1] & 0xFFFF, 2u);
  EXPECT_EQ(OfModule(10).size(), 1u) << "the time step reset";
  EXPECT_EQ(RecL(ship, 126), 0xFFFFFFF0u);
  EXPECT_EQ(RecL(ship, 130), 7u);
  EXPECT_EQ(RecB(ship, 69), 0u);
  // The OR of the longs is zero only if each of them is zero, so one check covers them all.
  EXPECT_EQ(RecL(ship, 98) | RecL(ship, 102), 0u);
  EXPECT_EQ(RecL(ship, 106), 29111u);
  EXPECT_EQ(RecL(ship, 198) | RecL(ship, 202) | RecL(ship, 206), 0u);
  EXPECT_EQ(GetMatrix(ship), (std::array<int16_t, 9>{0x7F00, 0, 0, 0, 0x7F00, 0, 0, 0, 0x7F00}));
  // The trace: the one other live object, in status 10.
  int trace = -1;
  // Skips the player's own slot and keeps the last match. If nothing is found, -1 stays and the
  // assertion stops the test before a record is looked up.
  for (int s = 1; s <= 114; s++)
    if (MemReadByte(kObjectArea + uint32_t(s)) && uint32_t(s) != Player()) trace = s;
  ASSERT_GE(trace, 0);
  const uint32_t t = Rec(trace);
  EXPECT_EQ(MemReadByte(kObjectArea + uint32_t(trace)) & 0xFF, 10);
  EXPECT_EQ(RecW(t, 90), 186u);
  EXPECT_EQ(RecW(t, 88), 8u);
  EXPECT_EQ(RecW(t, 122), 0xFFFFu);
  EXPECT_EQ(RecB(t, 211), 108u);
  EXPECT_EQ(RecB(t, 94), 11u);
  EXPECT_EQ(RecW(t, 116), 1u);
  EXPECT_EQ(RecL(t, 198), 0xCAFEF00Du);
  EXPECT_EQ(RecB(t, 236), 0xFEu);
  // Worked in 64 bits: 0xFFFFFFF0 + 16752270 overflows the low long, leaving 16752254 there and
  // raising the high long from 7 to 8.
  const uint64_t made = (uint64_t(7) << 32) + 0xFFFFFFF0u + 16752270u;
  EXPECT_EQ(RecL(t, 126), uint32_t(made));
  EXPECT_EQ(RecL(t, 130), uint32_t(made >> 32)) << "the carry into the high long";
  // Message 21 outside a jump does nothing.
  Message(21);
  // The first arrival left the state at 0, so the same message now finds no jump to complete.
  // Message cleared the earlier sound from the list.
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(Events, AFullTableLeavesNoTrace) {
  // Marks each free slot as taken, so no slot is left for the trace.
  for (int s = 1; s <= 114; s++)
    if (!MemReadByte(kObjectArea + uint32_t(s))) MemWriteByte(kObjectArea + uint32_t(s), 0x4F);
  SetB(eq::ShipStateByte, 8);
  // Position and matrix get recognisable values because they must survive here: without a trace
  // the ship is not moved or turned, while the state, the sound and the time step reset still
  // happen.
  MemWriteLong(ship + 106, 555);
  PutMatrix(ship, {0, 32767, 0, -32767, 0, 0, 0, 0, 32767});
  Run(zt3_sym::CompleteJumpArrival);
  EXPECT_EQ(B(eq::ShipStateByte), 0u);
  EXPECT_EQ(RecL(ship, 106), 555u);
  EXPECT_EQ(GetMatrix(ship), (std::array<int16_t, 9>{0, 32767, 0, -32767, 0, 0, 0, 0, 32767}));
  EXPECT_EQ(Sounds().size(), 1u);
  EXPECT_EQ(OfModule(10).size(), 1u);
}

TEST_F(Events, TheArrivalOffences) {
  // Each of the three places has its own mask bit that silences the report: 13, 12 and 14 in the
  // order listed. The masks 0x5000 and 0x3000 set just the other two bits, which must not silence
  // it. The last place reports nothing even with an empty mask.
  struct Case {
    uint32_t place, mask;
    bool offence;
  } cases[] = {{0xA92DC602, 0, true},      {0xA92DC602, 1 << 13, false}, {0xA92DC602, 0x5000, true},
               {0xA925C605, 0, true},      {0xA925C605, 1 << 12, false}, {0xA925C682, 0, true},
               {0xA925C682, 1 << 14, false}, {0xA925C682, 0x3000, true}, {0x12345678, 0, false}};
  for (const Case& c : cases) {
    // Set again for each case, since an arrival leaves the state at 0.
    SetB(eq::ShipStateByte, 8);
    SetL(eq::CurrentPlaceId, c.place);
    SetL(eq::OnceEventMask, c.mask);
    requests.clear();
    Run(zt3_sym::CompleteJumpArrival);
    const auto reports = OfModule(15);
    ASSERT_EQ(reports.size(), c.offence ? 1u : 0u) << std::hex << c.place << " " << c.mask;
    if (c.offence) EXPECT_EQ(reports[0].d[0] & 0xFFFF, 9u);
  }
}

// Out of view the background and the icon row are left alone.
TEST_F(Events, TheArrivalOutOfView) {
  SetW(eq::colour14Value, 0x777);
  // 0x7F and 0xFF differ only in bit 7, so this pair shows that the sign of the byte decides
  // whether the colour is written.
  SetB(ModuleTable + 24 + 6, 0x7F);
  Run(zt3_sym::CompleteJumpArrival);
  EXPECT_EQ(W(eq::colour14Value), 0x777u);
  SetB(ModuleTable + 24 + 6, 0xFF);
  Run(zt3_sym::CompleteJumpArrival);
  EXPECT_EQ(W(eq::colour14Value), 0x002u);
}

// ---- Slot 11.

TEST_F(Events, HitsAndRemovals) {
  // Two live objects, so that the picked slot and the target slot can name different ones.
  Object(20, 0x4F, 32);
  Object(21, 0x4F, 32);
  struct Case {
    const char* what;
    // A slot of -1 stands for the ship itself and is replaced by Player() when the case runs. For
    // example, "targeted, flying by hand" removes slot 20 with 21 picked: 21 stays picked, the
    // target becomes 0 and one text appears. The state falls from 4 to 0 only when the removed
    // object was the target.
    int slot;
    bool hit;
    int picked, target, state;
    int wantPicked, wantTarget, wantState, wantTexts;
    uint32_t wantCountdown;
  } cases[] = {
      {"a hit on the ship", -1, true, 20, 20, 0, 20, 20, 0, 0, 30},
      {"a hit on another", 20, true, 20, 20, 0, 20, 20, 0, 0, 5},
      {"picked and targeted", 20, false, 20, 20, 4, 0, 0, 0, 1, 5},
      {"targeted, flying by hand", 20, false, 21, 20, 0, 21, 0, 0, 1, 5},
      {"targeted in the autopilot", 20, false, 0, 20, 4, 0, 0, 0, 1, 5},
      {"picked only", 20, false, 20, 21, 4, 0, 21, 4, 0, 5},
      {"neither", 20, false, 21, 21, 4, 21, 21, 4, 0, 5},
  };
  for (const Case& c : cases) {
    SetB(eq::PickedObjectSlot, uint32_t(c.picked));
    SetB(eq::TargetSlot, uint32_t(c.target));
    SetB(eq::ShipStateByte, uint32_t(c.state));
    // Starts at 5, so a hit on the ship shows as 30 and any other event must leave 5.
    SetW(eq::HitCountdown, 5);
    Event(c.slot < 0 ? int(Player()) : c.slot, c.hit);
    EXPECT_EQ(B(eq::PickedObjectSlot), uint32_t(c.wantPicked)) << c.what;
    EXPECT_EQ(B(eq::TargetSlot), uint32_t(c.wantTarget)) << c.what;
    EXPECT_EQ(B(eq::ShipStateByte), uint32_t(c.wantState)) << c.what;
    EXPECT_EQ(TextsShown(0x98AB), c.wantTexts) << c.what;
    EXPECT_EQ(W(eq::HitCountdown), c.wantCountdown) << c.what;
    for (const Request& r : OfModule(12)) EXPECT_EQ(r.d[7], 0xFFFFFFFFu) << "without the message sound";
  }
}

// Adds stubs for the services that the loss of the ship calls, so that its steps run under test
// and the calls can be counted.
class Loss : public Events {
 protected:
  void SetUp() override {
    Events::SetUp();
    for (int k : {29, 52, 56}) Stub(k);
  }
};

// The ship removed while targeted: the target forgotten without the message, and lost.
TEST_F(Loss, WithoutACapsule) {
  SetB(eq::TargetSlot, Player());
  SetB(eq::PickedObjectSlot, Player());
  SetB(eq::ShipStateByte, 0);
  // A bit already set must survive: 0x40 becomes 0x61, which is the old bit plus 0x21.
  SetB(eq::modeFlags, 0x40);
  SetB(ModuleTable + 24 + 7, 0xFF);
  // Bit 0x800 of this long is the capsule. With it clear, the removal leads to state 88 instead of
  // the escape in state 72.
  MemWriteLong(ship + 158, 0);
  Event(int(Player()), false);
  EXPECT_EQ(B(eq::ShipStateByte), 88u);
  EXPECT_EQ(B(eq::TargetSlot), 0u);
  EXPECT_EQ(B(eq::PickedObjectSlot), 0u);
  EXPECT_EQ(TextsShown(0x98AB), 0);
  EXPECT_EQ(B(eq::ViewDirection), 4u);
  EXPECT_EQ(L(eq::ExternalViewDistance), 0xF9000000u);
  EXPECT_EQ(L(eq::StateTimer), 248550u);
  EXPECT_EQ(B(ModuleTable + 24 + 7), 0u) << "the overlay off";
  EXPECT_EQ(B(eq::modeFlags), 0x61u) << "hot keys off, the loss's bit";
  EXPECT_EQ(OfService(29).size(), 1u) << "the zones emptied";
  EXPECT_EQ(OfService(52).size(), 2u);
  EXPECT_EQ(OfService(56).size(), 1u);
  EXPECT_EQ(OfModule(10).size(), 1u);
  ASSERT_FALSE(Sounds().empty());
  EXPECT_EQ(Sounds()[0].d[0] & 0xFFFF, 10u);
  EXPECT_EQ(Sounds()[0].d[1] & 0xFFFF, 2u);
  EXPECT_EQ(L(eq::playerObject), ship) << "no wreck: the camera follows the lost ship";
  // Once lost, a second removal changes nothing but the picked and targeted slots.
  SetL(eq::StateTimer, 5);
  // The state is already 88, so the sequence must not restart: the timer keeps its 5 and no sound
  // is played, yet the slot that named the ship is still cleared.
  SetB(eq::TargetSlot, Player());
  Event(int(Player()), false);
  EXPECT_EQ(L(eq::StateTimer), 5u);
  EXPECT_EQ(B(eq::TargetSlot), 0u);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(Loss, WithACapsule) {
  // With the capsule bit set the player's object becomes a new record of model 18, and service 29
  // is not asked to empty the zones.
  MemWriteLong(ship + 158, 0x800);
  Event(int(Player()), false);
  EXPECT_EQ(B(eq::ShipStateByte), 72u);
  EXPECT_EQ(RecW(L(eq::playerObject), 90), 18u);
  EXPECT_TRUE(OfService(29).empty());
}

// The last matching wreck (ForEachObject goes down from slot 114) is adopted and shrunk.
TEST_F(Loss, TheWreckIsAdopted) {
  MemWriteLong(ship + 158, 0);
  // A wreck matches on three fields together: 11 at +94, 0xFF at +236 and the model 188.
  auto wreck = [](int slot, int module, int kind, int model) {
    const uint32_t r = Object(slot, 0x4F, model);
    MemWriteByte(r + 94, module);
    MemWriteByte(r + 236, kind);
    PutMatrix(r, {32767, -32768, 100, -1, 0, 1, 2, -3, 255});
    return r;
  };
  wreck(60, 11, 0xFF, 188);
  const uint32_t adopted = wreck(30, 11, 0xFF, 188);
  // Three decoys, each wrong in one field: the kind, the module, the model. They lie below slot 30
  // and so are visited after it; if one of those fields were not tested, a decoy would be adopted
  // instead.
  wreck(20, 11, 0xFE, 188);
  wreck(25, 10, 0xFF, 188);
  wreck(26, 11, 0xFF, 186);
  Event(int(Player()), false);
  EXPECT_EQ(L(eq::playerObject), adopted);
  std::array<int16_t, 9> want{};
  const int words[9] = {32767, -32768, 100, -1, 0, 1, 2, -3, 255};
  // The shift rounds down, not towards zero: 32767 becomes 32511, 100 becomes 99 and 1 becomes 0,
  // but -1 stays -1.
  for (int i = 0; i < 9; i++) want[size_t(i)] = int16_t((int64_t(words[i]) * 254) >> 8);
  EXPECT_EQ(GetMatrix(adopted), want);
  EXPECT_EQ(GetMatrix(Rec(60))[0], 32767) << "the others untouched";
}

TEST_F(Events, ShrinkMatrixWordByWord) {
  const int words[9] = {32767, -32768, 0, 1, -1, 256, -256, 12345, -12345};
  const uint32_t r = Rec(40);
  std::array<int, 9> m{};
  for (int i = 0; i < 9; i++) m[size_t(i)] = words[i];
  PutMatrix(r, m);
  Regs[A1] = r;
  Run(zt3_sym::ShrinkMatrix);
  // The routine leaves a1 just past the matrix, nine words of two bytes on.
  EXPECT_EQ(Regs[A1], r + 18);
  for (int i = 0; i < 9; i++)
    EXPECT_EQ(int16_t(AbsW(r + 2 * uint32_t(i))), int16_t((int64_t(words[i]) * 254) >> 8)) << words[i];
}

// Each frame of the loss: the camera turns by a quarter of the ticks; an obstructed camera
// tries 0x2000, 0x8000 and 0x9000 further; the end (the timer below the ticks) runs the
// closing sequence.
TEST_F(Loss, TheLossSequence) {
  Stub(137);
  Stub(141);
  SetB(eq::ViewDirection, 4);
  SetB(eq::ShipStateByte, 88);
  // Counts down with each ray. A blocked ray answers 0 in d2 and a clear one returns d7, so a
  // start of 2 blocks two rays and clears the third.
  int obstructedTries = 0;
  onRequest = [&obstructedTries](Request& r) {
    if (r.Is(Request::Service, 137)) {
      Regs[D2] = obstructedTries > 0 ? 0 : Regs[D7];
      obstructedTries--;
    }
  };
  // A quarter of the 1000 ticks is 250. The rays are tried at that angle, then 0x2000 and 0x8000
  // further. If the third is blocked too, 0x9000 is taken without another ray, which is why the
  // last two cases both count three.
  struct Case {
    int obstructed;
    uint16_t turned, rays;
  } cases[] = {{0, 250, 1}, {1, 250 + 0x2000, 2}, {2, 250 + 0x8000, 3}, {3, 250 + 0x9000, 3}};
  for (const Case& c : cases) {
    obstructedTries = c.obstructed;
    SetW(eq::ExternalViewAngle, 0x100);
    SetL(eq::StateTimer, 1000);
    requests.clear();
    Regs[A7] = 0xF0000;
    Run(zt3_sym::ShipLossStep);
    EXPECT_EQ(L(eq::StateTimer), 0u) << "the timer equal to the ticks is not yet spent";
    // The angle is a word and wraps at 0x10000, hence the cast. With a clear view it goes from 256
    // to 506.
    EXPECT_EQ(W(eq::ExternalViewAngle), uint32_t(uint16_t(0x100 + c.turned))) << c.obstructed;
    EXPECT_EQ(OfService(137).size(), c.rays);
    EXPECT_TRUE(OfService(141).empty());
  }
  // One tick less than the frame takes, so the timer drops to -1 and the closing service runs with
  // d0 = 1.
  SetL(eq::StateTimer, 999);
  Run(zt3_sym::ShipLossStep);
  ASSERT_EQ(OfService(141).size(), 1u);
  EXPECT_EQ(OfService(141)[0].d[0], 1u);
}

// ---- The messages.

TEST_F(Events, TheMessages) {
  Probe(16, 7);
  // The answer in d5 is what the module must store as the jump range, so 4321 there shows that the
  // result was used.
  onRequest = [](Request& r) {
    if (r.Is(Request::Module, 16, 7)) Regs[D5] = 4321;
  };
  // 3: the records found again from the slots after a load moved them.
  const uint32_t port = Object(77, 0x4D, eq::mdlOrbitalStation);
  SetB(eq::ReferenceSlot, 77);
  // Both pointers are cleared, so correct values afterwards can only have been looked up from the
  // slots.
  SetL(eq::ReferenceObject, 0);
  SetL(eq::playerObject, 0);
  Message(3);
  EXPECT_EQ(L(eq::playerObject), ship);
  EXPECT_EQ(L(eq::ReferenceObject), port);
  // The fuel check, for 18, 22, 23 and 17 naming the ship.
  struct Case {
    uint32_t m, d2;
    bool checked;
  } cases[] = {{18, 0, true}, {22, 0, true}, {23, 0, true}, {17, Player(), true}, {17, 5, false}, {19, 0, false}};
  for (const Case& c : cases) {
    SetW(eq::JumpRange, 1);
    Message(c.m, c.d2);
    const auto checks = OfModule(16);
    ASSERT_EQ(checks.size(), c.checked ? 1u : 0u) << c.m;
    EXPECT_EQ(W(eq::JumpRange), c.checked ? 4321u : 1u) << c.m;
    if (!c.checked) continue;
    EXPECT_EQ(checks[0].d[0] & 0xFFFF, 1u);
    EXPECT_EQ(checks[0].d[1] & 0xFFFF, 1u);
    EXPECT_EQ(checks[0].a[0], ship);
    // 0xAAAA5555 comes back as 0x00005555: the upper half is lost, and bit 15 of the word is
    // clear, so the sign extension fills it with zeros.
    EXPECT_EQ(Regs[D1], 0x5555u) << "d1 back as a word, sign-extended";
    EXPECT_EQ(Regs[D2], c.d2);
  }
}

TEST_F(Events, MessageFiveReplacesTheCapsule) {
  Stub(132);
  // Read while the ship is still the original one, as the base for the check at the end.
  const uint32_t hold = W(eq::HoldCapacity);
  // Without the capsule nothing happens.
  Message(5);
  EXPECT_EQ(L(eq::playerObject), ship);
  EXPECT_TRUE(OfService(132).empty());
  // The capsule: the pilot's escape, then message 5 at the port.
  MemWriteLong(ship + 158, 0x800);
  Regs[A0] = ship;
  Run(zt3_sym::LaunchShipObject);
  // The escape puts a new record in place of the ship, so the pointer is read again here and once
  // more after message 5.
  const uint32_t capsule = L(eq::playerObject);
  ASSERT_EQ(RecW(capsule, 90), 18u);
  // Six different longs, so a copy that is short or out of order shows up in the replacement ship.
  for (int i = 0; i < 6; i++) MemWriteLong(capsule + 44 + 4 * uint32_t(i), 0x100 * uint32_t(i + 1));
  MemWriteLong(capsule + 98, 77);
  const int capsuleSlot = int(B(eq::playerSlot));
  Message(5);
  const uint32_t fresh = L(eq::playerObject);
  EXPECT_EQ(RecW(fresh, 90), 32u);
  EXPECT_EQ(RecB(fresh, 166), 2u);
  EXPECT_EQ(RecL(fresh, 158), 0u);
  EXPECT_EQ(RecL(fresh, 162), 0u);
  EXPECT_EQ(RecL(fresh, 242), 0x20000000u);
  for (int i = 0; i < 6; i++) EXPECT_EQ(RecL(fresh, 44 + 4 * i), 0x100u * uint32_t(i + 1)) << "where the capsule lay";
  EXPECT_EQ(RecL(fresh, 98), 77u);
  // Both outcomes are right: the capsule's slot is empty, or the new ship has taken it over.
  EXPECT_EQ(MemReadByte(kObjectArea + uint32_t(capsuleSlot)) == 0 || B(eq::playerSlot) == uint32_t(capsuleSlot), true);
  EXPECT_EQ(W(eq::HoldCapacity), hold - 10) << "the Wren's hold less the fittings";
  ASSERT_EQ(OfService(132).size(), 1u);
  EXPECT_EQ(OfService(132)[0].a[0], fresh);
}

// ---- The text slot.

TEST_F(Events, TheTextSlot) {
  auto text = [this](uint32_t number) {
    constexpr uint32_t kBuf = 0xE0000;
    // Filled with non-zero bytes, so an empty text passes only if the routine writes a terminator
    // itself. The limit of 64 ends the read if none was written.
    for (uint32_t i = 0; i < 64; i++) MemWriteByte(kBuf + i, 0x5A);
    // The slot takes twice the text's number.
    Regs[D0] = 2 * number;
    Regs[A0] = kBuf;
    Regs[A7] = 0xF0000;
    Call(zt3_sym::ShipControlGetText.addr);
    std::string s;
    for (uint32_t a = kBuf; MemReadByte(a) && s.size() < 64; a++) s += char(MemReadByte(a));
    return s;
  };
  EXPECT_EQ(text(0), "Front");
  EXPECT_EQ(text(55), "Autopilot off: journey complete");
  EXPECT_EQ(text(54), "");
  // The word just before the table holds its size in bytes, and halving it gives the number of
  // entries. As numbers start at 0, that count is the first invalid one.
  const uint32_t count = AbsW(zt3_sym::ModuleTexts3.addr - 2) / 2;
  EXPECT_EQ(text(count), "") << "the first number past the table";
  // The largest number that fits the nine low bits of a text id.
  EXPECT_EQ(text(511), "");
}

// Every text the module names (txtName in its sources) is a module 3 or module 12 text that
// exists and is not empty; the two of the module's events have their fixed ids.
TEST_F(Events, EveryTextTheModuleNamesExists) {
  EXPECT_EQ(eq::txtTargetLost, 0x98AB);
  EXPECT_EQ(eq::txtBountyPaid, 0x8635);
  namespace fs = std::filesystem;
  std::map<std::string, uint32_t> ids;
  {
    std::ifstream in(fs::path(ZT3_IMAGE).parent_path().parent_path() / "gen/texts/ids.s");
    std::string line;
    // Captures the name without its txt prefix, and the hexadecimal value.
    const std::regex def(R"(^txt(\w+) equ \$([0-9a-fA-F]+))");
    std::smatch m;
    while (std::getline(in, line))
      if (std::regex_search(line, m, def)) ids[m[1]] = uint32_t(std::stoul(m[2], nullptr, 16));
  }
  // A file that could not be opened yields no lines and no error, so an empty map has to fail
  // here.
  ASSERT_FALSE(ids.empty());
  std::map<std::string, int> named;
  for (const auto& f : fs::directory_iterator(fs::path(KESTRANE_SOURCE_DIR) / "game/modules/ship_control")) {
    if (f.path().extension() != ".s") continue;
    std::ifstream in(f.path());
    std::stringstream all;
    all << in.rdbuf();
    const std::string src = all.str();
    // Matches a text id used as an immediate operand; each name is gathered once, with a count of
    // its uses.
    const std::regex use(R"(#txt(\w+))");
    for (std::sregex_iterator i(src.begin(), src.end(), use), e; i != e; ++i) named[(*i)[1]]++;
  }
  // Added by hand, so this text is checked even if no source names it in the form searched for.
  named["BountyPaid"]++;
  ASSERT_GE(named.size(), 5u);
  // Module 12 has to be entered in the table before GetTextById can reach its texts.
  SetModule(12, zt3_sym::ModuleHeader12.addr, 0);
  for (const auto& [name, uses] : named) {
    ASSERT_TRUE(ids.count(name)) << name;
    // The module number sits above the nine bits of the text number: 0x98AB gives 12 and 0x8635
    // gives 3.
    const uint32_t id = ids[name], module = (id >> 9) & 0x3F;
    EXPECT_TRUE(module == 3 || module == 12) << name;
    Regs[D0] = id;
    Regs[A0] = G + eq::textDrawBuffer;
    Regs[A7] = 0xF0000;
    Run(zt3_sym::GetTextById);
    EXPECT_NE(MemReadByte(G + eq::textDrawBuffer), 0) << name << " is empty";
  }
}

// The texts of module 3 that other modules show by id: the console's status line (the ship's
// state, both ids of the flying state) and its view names. Each exists, is not empty, and
// reads the same whatever d1 and d2 hold: the status line's caller puts the text's own id in
// d1 and its item in d2, so a text that read either would show a number or itself.
TEST_F(Events, TheTextsTheConsoleShowsByIdExistAndTakeNoValue) {
  struct Shown {
    uint32_t id;
    const char* what;
  };
  const Shown shown[] = {
      {0x8612, "flying"},       {0x8613, "flying, its second id"}, {0x8614, "state 72"},
      {0x8615, "state 104"},    {0x8616, "state 84"},              {0x8617, "state 96"},
      {0x8618, "state 4"},      {0x8619, "manual thrust"},         {0x861A, "view 0"},
      {0x861B, "view 1"},       {0x861C, "view 2"},                {0x861D, "view 3"},
      {0x861E, "view 4"},
  };
  // Expands a text with chosen values in d1 and d2. Comparing the results for different values
  // reveals a text that depends on either register.
  auto expand = [this](uint32_t id, uint32_t d1, uint32_t d2) {
    Regs[D0] = id, Regs[D1] = d1, Regs[D2] = d2, Regs[D3] = 0;
    Regs[A0] = G + eq::textDrawBuffer;
    Regs[A7] = 0xF0000;
    Run(zt3_sym::GetTextById);
    std::string s;
    for (uint32_t a = G + eq::textDrawBuffer; MemReadByte(a) && s.size() < 200; a++) s += char(MemReadByte(a));
    return s;
  };
  std::set<std::string> states;
  for (const Shown& t : shown) {
    const std::string text = expand(t.id, t.id, 0x861A);
    EXPECT_FALSE(text.empty()) << std::hex << t.id << " (" << t.what << ") is empty";
    EXPECT_LT(text.size(), 20u) << t.what << ": the status line is short";
    EXPECT_EQ(expand(t.id, 12345, 0x8600), text) << t.what << " reads a register";
    EXPECT_EQ(expand(t.id, 0, 0), text) << t.what << " reads a register";
    // Only the ids of the states are gathered, not those of the views. That makes eight ids, two
    // of which share their words, so seven different texts are expected below.
    if (t.id <= 0x8619) states.insert(text);
  }
  EXPECT_EQ(expand(0x8612, 0, 0), expand(0x8613, 0, 0)) << "the flying state's two ids";
  EXPECT_EQ(states.size(), 7u) << "each state its own words";
}

}  // namespace
}  // namespace ship
