// Input: the key queue and its tables, the held key, click zones, the pointer and the stick.
#include "kernel_fixture.h"

namespace kt {
namespace {

using Input = Kernel;

// The raw key events that HostKeyEvent has still to hand out, and the index of the next. They
// stand outside the fixture because a host-call slot takes a plain function, which cannot reach
// the fixture's members.
std::vector<uint8_t> events;
size_t nextEvent;
// Stands in for host call 20. It replaces the low byte of d0 with the next event, or with 0 for no
// event once the list is used up, and keeps the other three bytes.
void HostKeyEvent() {
  Regs[0] = (Regs[0] & ~0xFFu) | (nextEvent < events.size() ? events[nextEvent++] : 0);
}

// The outcome of one read: the low word of d0, and z true when the read left the Z condition set,
// as it must for an empty queue.
struct Read {
  uint32_t d0;
  bool z;
};

class KeyQueue : public Kernel {
 protected:
  void SetUp() override {
    Kernel::SetUp();
    hcalls[20] = HostKeyEvent;
    events.clear();
    nextEvent = 0;
  }
  // One vertical blank's poll per event.
  void Poll(std::initializer_list<uint8_t> evs) {
    // The list is cut to one event for each poll, so a second fetch within the same poll would get
    // 0. The marker in d0 shows that the poll restores the register in which the host call hands
    // over its event.
    for (uint8_t e : evs) {
      events = {e};
      nextEvent = 0;
      Regs[0] = 0x5555AAAA;
      Call(zt3_sym::PollHostInput.addr);
      EXPECT_EQ(Regs[0], 0x5555AAAAu) << "PollHostInput keeps d0";
    }
  }
  Read ReadKey() {
    Regs[0] = 0x12340000;
    CallEntry(7);
    EXPECT_EQ(Regs[0] >> 16, 0x1234u) << "the upper word is kept";
    return {Regs[0] & 0xFFFF, nZ == 0};
  }
};

// A release is the press code with bit 7 set: 0x02 presses the '1' key and 0x82 lets it go. In the
// last row the release of shift, 0xAA, empties the queue, so the letter is lost and not read as a
// plain 'a'.
TEST_F(KeyQueue, PressesReleasesAndReadsFollowTheOneKeyQueue) {
  struct {
    const char* what;
    std::vector<uint8_t> events;
    std::vector<Read> reads;
  } cases[] = {
      {"a press is read once", {0x02}, {{'1', false}, {0, true}}},
      {"pressed and released before the read: lost", {0x02, 0x82}, {{0, true}}},
      {"a second press without a release empties the queue", {0x10, 0x10}, {{0, true}}},
      {"a later press replaces an unread one", {0x10, 0x11}, {{'w', false}}},
      {"left shift down at the read", {0x2A, 0x1E}, {{'A', false}}},
      {"right shift down at the read", {0x36, 0x30}, {{'B', false}}},
      {"shift released before the read", {0x2A, 0x1E, 0xAA}, {{0, true}}},
  };
  for (const auto& c : cases) {
    // Set up again for each row, since some rows end with a key or a shift still down.
    SetUp();
    for (uint8_t e : c.events) Poll({e});
    for (const auto& r : c.reads) {
      const Read got = ReadKey();
      EXPECT_EQ(got.d0, r.d0) << c.what;
      EXPECT_EQ(got.z, r.z) << c.what;
    }
  }
}

TEST_F(KeyQueue, KeyStateAndHeldKeyTrackPressesAndReleases) {
  // Values from before the press: the press must move them to previousHoldCount and
  // previousPendingKey and start the new hold count at 0.
  SetW(holdCount, 9);
  SetB(pendingKey, 0x44);
  Poll({0x39});
  EXPECT_EQ(B(keyStateTable + 0x39), 0xFFu);
  EXPECT_EQ(B(heldKey), 0x39u);
  EXPECT_EQ(B(lastPressedKey), 0x39u);
  EXPECT_EQ(W(holdCount), 0u);
  EXPECT_EQ(W(previousHoldCount), 9u);
  EXPECT_EQ(B(previousPendingKey), 0x44u);
  Poll({0xB9});
  EXPECT_EQ(B(keyStateTable + 0x39), 0u);
  EXPECT_EQ(B(heldKey), 0u);
  EXPECT_EQ(B(lastPressedKey), 0u);
  // A press of key code $21 toggles the frame-rate figure.
  Poll({0x21});
  EXPECT_EQ(AbsW(zt3_sym::frameRateFlag.addr), 0x00FFu);
}

TEST_F(KeyQueue, UngetKeyComesBackUntranslated) {
  Regs[0] = 0x41;
  CallEntry(8);
  const Read r = ReadKey();
  // The 0xFF in the upper byte tells a value handed back from a raw code looked up in a key table.
  EXPECT_EQ(r.d0, 0xFF41u);
  EXPECT_FALSE(r.z);
  EXPECT_TRUE(ReadKey().z);
}

TEST_F(KeyQueue, KeyTablesGiveWhatTheTitleAndTheLineEditorNeed) {
  const uint8_t* un = m68kram + zt3_sym::KeyTableUnshifted.addr;
  const uint8_t* sh = m68kram + zt3_sym::KeyTableShifted.addr;
  for (int i = 0; i < 5; i++) EXPECT_EQ(un[2 + i], '1' + i);
  for (const uint8_t* t : {un, sh}) {
    EXPECT_EQ(t[0x0E], 8);
    EXPECT_EQ(t[0x1C], 13);
    EXPECT_EQ(t[0x53], 127);
    EXPECT_EQ(t[0x39], 32);
  }
  const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  // Raw codes run on along a letter row, so letter i of row r is at starts[r] + i: 's' is at 0x1E
  // + 1 = 0x1F.
  const int starts[] = {0x10, 0x1E, 0x2C};
  std::string seen;
  for (int r = 0; r < 3; r++)
    for (int i = 0; rows[r][i]; i++) {
      EXPECT_EQ(un[starts[r] + i], rows[r][i]);
      EXPECT_EQ(sh[starts[r] + i], rows[r][i] - 'a' + 'A');
      seen += rows[r][i];
    }
  EXPECT_EQ(seen.size(), 26u);
}

TEST_F(KeyQueue, ReadClickEventReportsTheHeldKeyWithItsHoldTime) {
  SetW(holdCount, 33);
  // The held byte picks the case: 0 is nothing held, 0xFF a click whose value is in pendingKey,
  // and 0x02 a raw code that the key table turns into '1'.
  struct {
    uint8_t held, pending;
    uint32_t d0;
    bool z;
  } cases[] = {{0, 0x55, 0, true}, {0xFF, 0x61, 0xFF61, false}, {0x02, 0, '1', false}};
  for (const auto& c : cases) {
    SetB(heldKey, c.held);
    SetB(pendingKey, c.pending);
    SetB(keyQueueState, 0x07);
    Regs[0] = 0;
    CallEntry(9);
    EXPECT_EQ(Regs[0] & 0xFFFF, c.d0);
    EXPECT_EQ(nZ == 0, c.z);
    EXPECT_EQ(Regs[1] & 0xFFFF, 33u);
    // Only a translated key empties the queue.
    EXPECT_EQ(B(keyQueueState), c.held == 0x02 ? 0u : 0x07u);
  }
  // The last case left 0x02 held; entry 10 must let it go.
  CallEntry(10);
  EXPECT_EQ(B(heldKey), 0u);
}

// ---- Click zones -----------------------------------------------------------------------

std::vector<uint32_t> Zones() {
  // A zone is five words: left, top, right, bottom and key. The walk stops at a first word with
  // its sign bit set, so the list must have its 0xFFFF end word before this is called.
  std::vector<uint32_t> z;
  for (uint32_t a = G + clickZoneList; int16_t(AbsW(a)) >= 0; a += 10)
    for (int i = 0; i < 5; i++) z.push_back(AbsW(a + 2 * i));
  return z;
}

TEST_F(Input, AddClickZoneClipsAtZeroAndKeepsItsInputs) {
  CallEntry(29);
  // Entry 26 takes a centre in d0 and d1, half sizes in d2 and d4 and the key in d3. Here 3 - 10
  // and 4 - 10 are negative and become 0, while the far corner is 13, 14.
  Regs[0] = 3, Regs[1] = 4, Regs[2] = 10, Regs[4] = 10, Regs[3] = 'q';
  CallEntry(26);
  EXPECT_EQ(Zones(), (std::vector<uint32_t>{0, 0, 13, 14, 'q'}));
  // Entry 25 takes one half size, d2, for both directions: 100 and 50 with 5 give 95, 45, 105, 55.
  // The marker in d4 must survive, although entry 26 reads its second half size there.
  Regs[0] = 100, Regs[1] = 50, Regs[2] = 5, Regs[3] = 'r', Regs[4] = 0x77777777;
  CallEntry(25);
  EXPECT_EQ(Regs[0], 100u);
  EXPECT_EQ(Regs[1], 50u);
  EXPECT_EQ(Regs[4], 0x77777777u);
  EXPECT_EQ(Zones(), (std::vector<uint32_t>{0, 0, 13, 14, 'q', 95, 45, 105, 55, 'r'}));
}

TEST_F(Input, AddAndRemoveZoneLists) {
  // Two of the three zones share the key 'a', which lets the removal below show that the later one
  // stays.
  const uint16_t list[] = {1, 2, 3, 4, 'a', 5, 6, 7, 8, 'b', 9, 9, 9, 9, 'a', 0xFFFF};
  const uint32_t at = 0x60000;
  for (size_t i = 0; i < 16; i++) MemWriteWord(at + 2 * uint32_t(i), list[i]);
  CallEntry(29);
  Regs[8] = at;
  CallEntry(24);
  EXPECT_EQ(Zones().size(), 15u);
  Regs[0] = 'a';
  CallEntry(28);  // only the first zone with the key goes
  EXPECT_EQ(Zones(), (std::vector<uint32_t>{5, 6, 7, 8, 'b', 9, 9, 9, 9, 'a'}));
  // No zone has this key, so the two zones left, ten words, must remain.
  Regs[0] = 'z';
  CallEntry(28);
  EXPECT_EQ(Zones().size(), 10u);
  CallEntry(27);  // the built-in list afresh
  const auto z = Zones();
  size_t builtIn = 0;
  while (int16_t(AbsW(zt3_sym::DefaultClickZones.addr + 10 * uint32_t(builtIn))) >= 0) builtIn++;
  EXPECT_EQ(z.size(), builtIn * 5);
  for (size_t i = 0; i < z.size(); i++)
    EXPECT_EQ(z[i], AbsW(zt3_sym::DefaultClickZones.addr + 2 * uint32_t(i)));
}

TEST_F(Input, TheZoneListRefusesZonesPastItsCapacity) {
  SetW(vblCount, 0x1234);  // the word right after the list area
  CallEntry(29);
  // Two more than the 128 zones that fit. These take 1280 bytes, with the end word right behind
  // them, so a zone too many would overwrite vblCount.
  for (int i = 0; i < 130; i++) {
    Regs[0] = 50, Regs[1] = 50, Regs[2] = 1, Regs[4] = 1, Regs[3] = uint32_t(i);
    CallEntry(26);
  }
  EXPECT_EQ(Zones().size(), 128u * 5);
  EXPECT_EQ(W(clickZoneList + 1280), 0xFFFFu);
  EXPECT_EQ(W(vblCount), 0x1234u);
  // A list that does not fit is cut off at the capacity too.
  CallEntry(29);
  // With 126 zones in place there is room for two more, fewer than the built-in list holds, so the
  // copy has to stop partway.
  for (int i = 0; i < 126; i++) {
    Regs[0] = 50, Regs[1] = 50, Regs[2] = 1, Regs[4] = 1, Regs[3] = uint32_t(i);
    CallEntry(26);
  }
  Regs[8] = zt3_sym::DefaultClickZones.addr;
  CallEntry(24);
  EXPECT_EQ(Zones().size(), 128u * 5);
  EXPECT_EQ(W(vblCount), 0x1234u);
}

// ---- Pointer and clicks ----------------------------------------------------------------

void MouseFrame(uint32_t buttons) {
  // A frame without mouse motion: d0 and d1 are the movement and d2 the buttons, 2 for the left
  // and 1 for the right.
  Regs[0] = 0, Regs[1] = 0, Regs[2] = buttons;
  Regs[14] = G;
  Regs[13] = zt3_sym::ServiceJumpTable.addr;
  Harness_Call(zt3_sym::UpdatePointerFromMouse.addr);
}

TEST_F(Input, ALeftClickQueuesTheLastZoneHitAndHoldsIt) {
  // The two zones overlap from 30 to 50, and the click at 40, 40 is in both; the one later in the
  // list, 'y', must win.
  const uint16_t list[] = {10, 10, 50, 50, 'x', 30, 30, 80, 80, 'y', 0xFFFF};
  for (size_t i = 0; i < 11; i++) MemWriteWord(G + clickZoneList + 2 * uint32_t(i), list[i]);
  SetW(pointerPosition, 40);
  SetW(pointerPosition + 2, 40);
  MouseFrame(2);
  EXPECT_EQ(W(clickPosition), 40u);
  EXPECT_EQ(W(clickPosition + 2), 40u);
  EXPECT_EQ(B(pendingKey), 'y');
  EXPECT_EQ(B(heldKey), 0xFFu);
  // The press itself set the hold count to 0, so these two frames with the button still down make
  // it 2.
  MouseFrame(2);
  MouseFrame(2);
  CallEntry(9);
  EXPECT_EQ(Regs[0] & 0xFFFF, 0xFF00u | 'y');
  EXPECT_EQ(Regs[1] & 0xFFFF, 2u) << "hold count since the press";
  MouseFrame(0);
  CallEntry(9);
  EXPECT_EQ(nZ, 0u) << "nothing held after the release";

  // Outside every zone: the click is $ff and the held key stays as it was.
  SetW(pointerPosition, 200);
  // A held value other than 0 and 0xFF, so that a change made by the missed click would show.
  SetB(heldKey, 0x12);
  MouseFrame(2);
  EXPECT_EQ(B(keyQueueState), 0xFFu);
  EXPECT_EQ(B(pendingKey), 0xFFu);
  EXPECT_EQ(B(heldKey), 0x12u);
}

TEST_F(Input, PointerPositionIsClampedToTheScreen) {
  static uint32_t drawn[2];
  // Host call 3 draws the pointer; at the call x is the long at a7 and y the long above it.
  hcalls[3] = [] {
    drawn[0] = AbsL(Regs[15]);
    drawn[1] = AbsL(Regs[15] + 4);
  };
  // The word holds 0xFFFB, which has to be taken as signed to be clamped to 0 and not to the right
  // edge. The 250 below goes to 199, the last line.
  SetW(pointerPosition, uint32_t(-5) & 0xFFFF);
  SetW(pointerPosition + 2, 250);
  MemWriteLong(0x34, 0xF0000);
  MouseFrame(0);
  EXPECT_EQ(W(pointerPosition), 0u);
  EXPECT_EQ(W(pointerPosition + 2), 199u);
  EXPECT_EQ(drawn[0], 0u);
  EXPECT_EQ(drawn[1], 199u);
  EXPECT_EQ(AbsL(0x3c), 0xF0000u) << "the pointer is drawn on the shown buffer";
}

TEST_F(Input, ClickOnlyModeQueuesOnlyNewLeftPresses) {
  SetB(modeFlags, 0x20);
  MouseFrame(2);
  EXPECT_EQ(B(keyQueueState), 0xFFu);
  EXPECT_EQ(B(pendingKey), 0xFFu);
  // The queue is emptied while the button stays down, so a click queued again by the next frame
  // would be seen.
  SetB(keyQueueState, 0);
  MouseFrame(2);
  EXPECT_EQ(B(keyQueueState), 0u) << "the button was already down";
}

TEST_F(Input, RightButtonSteersInsteadOfPointing) {
  // Motion adds up until it is read: 10 waiting and 5 new come back from entry 89 as 15 in d0,
  // with -3 in d1 and the buttons in d2.
  SetW(mouseMotion, 10);
  Regs[0] = 5, Regs[1] = uint32_t(-3), Regs[2] = 1;
  Call(zt3_sym::UpdatePointerFromMouse.addr);
  CallEntry(89);
  EXPECT_EQ(Regs[0], 15u);
  EXPECT_EQ(Regs[1], uint32_t(-3));
  EXPECT_EQ(Regs[2] & 0xFFFF, 1u);
}

// ---- Pointer image ---------------------------------------------------------------------

std::vector<std::string> pointerLog;
// Draws and restores go into one log, because their order matters: the old image must be taken
// away before the new one is drawn.
void LogBlit() {
  pointerLog.push_back("draw " + std::to_string(AbsL(Regs[15])) + "," +
                       std::to_string(AbsL(Regs[15] + 4)));
}
void LogRestore() {
  pointerLog.push_back("restore " + std::to_string(AbsL(Regs[15])) + "," +
                       std::to_string(AbsL(Regs[15] + 4)));
}

TEST_F(Input, PointerImageFollowsHideShowAndTheBusyBit) {
  hcalls[3] = LogBlit;
  hcalls[4] = LogRestore;
  pointerLog.clear();
  const auto drawAt = [&](uint32_t x, uint32_t y) {
    Regs[0] = x, Regs[1] = y;
    Call(zt3_sym::DrawPointerAt.addr);
  };
  drawAt(10, 20);
  drawAt(10, 20);  // already there
  drawAt(30, 40);
  Call(zt3_sym::HidePointer.addr);
  Call(zt3_sym::HidePointer.addr);  // once hidden, nothing more
  drawAt(50, 60);                   // hidden: only remembered
  for (int i = 0; i < 8; i++) Regs[i] = 0x1000 + uint32_t(i);
  Call(zt3_sym::ShowPointer.addr);
  for (int i = 0; i < 8; i++)
    EXPECT_EQ(Regs[i], 0x1000 + uint32_t(i)) << "ShowPointer keeps d" << i;
  SetB(pointerFlags, B(pointerFlags) | 2);  // busy: the handler keeps out
  drawAt(70, 80);
  Call(zt3_sym::ErasePointer.addr);
  SetB(pointerFlags, B(pointerFlags) & ~2u);
  Call(zt3_sym::ErasePointer.addr);
  Call(zt3_sym::ErasePointer.addr);  // no longer placed
  // The repeated draw at 10, 20 logs nothing, and the move to 30, 40 restores first. Hiding
  // restores once, and showing draws at the remembered 50, 60. The calls made under the busy bit
  // leave no trace, so the last restore is still at 50, 60 and not at 70, 80.
  EXPECT_EQ(pointerLog, (std::vector<std::string>{"draw 10,20", "restore 10,20", "draw 30,40",
                                                  "restore 30,40", "draw 50,60", "restore 50,60"}));
  EXPECT_EQ(B(pointerFlags), 0u);
}

// ---- Stick axes ------------------------------------------------------------------------

TEST_F(Input, StickAxesGrowWithHeldKeysAndDecay) {
  auto frames = [&](int n) {
    for (int i = 0; i < n; i++) Call(zt3_sym::UpdateStickAxes.addr);
  };
  SetB(keyStateTable + 0x34, 0xFF);
  frames(1);
  EXPECT_EQ(W(stickAxes), 700u);
  // At 700 a frame, 82 frames would come to 57400, so the axis has to stop at 0x7FFF and not wrap
  // to a negative value.
  frames(81);
  EXPECT_EQ(W(stickAxes), 0x7FFFu);
  SetB(keyStateTable + 0x34, 0);
  frames(1);
  EXPECT_EQ(W(stickAxes), 0x7FFFu - 300);
  // Both keys: the second resets the first.
  SetB(keyStateTable + 0x34, 0xFF);
  SetB(keyStateTable + 0x33, 0xFF);
  // With both keys down the axis starts from 0 in each frame, so three frames give -700 and not
  // -2100.
  frames(3);
  EXPECT_EQ(int16_t(W(stickAxes)), -700);
  // Down to the floor, which is -32767.
  SetB(keyStateTable + 0x34, 0);
  // Key 0x33 is still down and drives the first axis, while 0x2C drives the second. Ninety frames
  // are far more than either needs to reach the floor.
  SetB(keyStateTable + 0x2C, 0xFF);
  frames(90);
  EXPECT_EQ(int16_t(W(stickAxes)), -32767);
  EXPECT_EQ(int16_t(W(stickAxes + 2)), -32767);
  EXPECT_EQ(W(stickAxes + 4), 0u);
  SetB(keyStateTable + 0x39, 0xFF);
  frames(1);
  EXPECT_EQ(W(stickAxes + 4), 1u);
  // The right button fires when the option says so.
  SetB(keyStateTable + 0x39, 0);
  // The fire key is up again, so a 1 in the third word has to come from the right button in
  // mousePacket.
  SetB(rightButtonFires, 1);
  SetW(mousePacket + 4, 1);
  frames(1);
  EXPECT_EQ(W(stickAxes + 4), 1u);
}

}  // namespace
}  // namespace kt
