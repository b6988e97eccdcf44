// The module manager: the table, start-up and new-game phases, per-frame hooks, hot keys,
// messages and the focus. Probe modules stand in for the slots (see kernel_fixture.h).
#include "kernel_fixture.h"

namespace kt {
namespace {

using Modules = Kernel;

// The image's own headers in table order: number n belongs to the table entry at offset 8 * n,
// which is also the value currentModuleOffset takes while that module is called.
const uint32_t kHeaders[18] = {
    zt3_sym::ModuleHeader0.addr,  zt3_sym::ModuleHeader1.addr,  zt3_sym::ModuleHeader2.addr,
    zt3_sym::ModuleHeader3.addr,  zt3_sym::ModuleHeader4.addr,  zt3_sym::ModuleHeader5.addr,
    zt3_sym::ModuleHeader6.addr,  zt3_sym::ModuleHeader7.addr,  zt3_sym::ModuleHeader8.addr,
    zt3_sym::ModuleHeader9.addr,  zt3_sym::ModuleHeader10.addr, zt3_sym::ModuleHeader11.addr,
    zt3_sym::ModuleHeader12.addr, zt3_sym::ModuleHeader13.addr, zt3_sym::ModuleHeader14.addr,
    zt3_sym::ModuleHeader15.addr, zt3_sym::ModuleHeader16.addr, zt3_sym::ModuleHeader17.addr};

TEST_F(Modules, InitModuleTableFillsTheTableAndRunsEverySlot0Once) {
  // An offset other than 0, so that the 0 found after the call must have been written by it.
  SetW(focusModuleOffset, 40);
  Call(zt3_sym::InitModuleTable.addr);
  EXPECT_EQ(Regs[15], 0xF0000u);
  EXPECT_EQ(W(focusModuleOffset), 0u);
  EXPECT_EQ(L(randomState), 0x12345678u);
  EXPECT_EQ(L(randomState + 4), 0x89ABCDEFu);
  EXPECT_EQ(W(lastModuleOffset), 136u);
  EXPECT_EQ(W(currentModuleOffset), 136u);
  // A table entry is eight bytes: the address of the header, then a copy of the header's first
  // long, which holds the flags. The last of the 18 starts at 17 * 8 = 136.
  for (int n = 0; n < 18; n++) {
    EXPECT_EQ(L(ModuleTable + 8 * n), kHeaders[n]) << n;
    EXPECT_EQ(L(ModuleTable + 8 * n + 4), AbsL(kHeaders[n])) << n;
  }

  // Phase 0 reaches slot 0 of every module with the start word 0: the real entry, with the
  // image's list of headers pointing at probes.
  for (int n = 0; n < 18; n++) MemWriteLong(zt3_sym::ModuleHeaderList.addr + 4 * n, int(ProbeHeader(0)));
  probeCalls.clear();
  // The caller's d0 is set to something else, so the start word 0 seen by the probes must come
  // from InitModuleTable.
  Regs[0] = 0xFFFF;
  Call(zt3_sym::InitModuleTable.addr);
  ASSERT_EQ(probeCalls.size(), 18u);
  for (int n = 0; n < 18; n++) {
    EXPECT_EQ(probeCalls[n].d[0] & 0xFFFF, 0u) << "the start word of phase 0";
    EXPECT_EQ(probeCalls[n].current, 8u * n);
    EXPECT_EQ(probeCalls[n].a[4], ProbeHeader(0));
  }
  EXPECT_EQ(Regs[15], 0xF0000u) << "the start word is taken off the stack";
}

// Hot keys are data; the rest of the flags must agree with the slots each module has.
TEST_F(Modules, ModuleFlagsAgreeWithTheSlotsOfEachModule) {
  // The expected bytes 1 to 3 of each header: subscriptions, frame hook and overlay hook. A module
  // that takes on a new message or hook needs its row changed here too.
  struct {
    int subs, frame, overlay;
  } want[18] = {{0, 0, 0},    {0, 0, 0},    {0x02, 0, 0}, {0x67, 1, 1}, {0x0B, 1, 0}, {0, 0, 0},
                {0, 0, 0},    {0x0A, 0, 0}, {0, 0, 0},    {0, 0, 0},    {0, 1, 0},    {0x16, 0, 0},
                {0x0A, 0, 0}, {0, 0, 0},    {0x3B, 1, 0}, {0x02, 0, 0}, {0x02, 0, 0}, {0x16, 0, 0}};
  for (int n = 0; n < 18; n++) {
    const uint32_t h = kHeaders[n];
    EXPECT_EQ(m68kram[h + 1], want[n].subs) << "module " << n;
    // Compared as yes or no, since the hook bytes count as set whatever value other than 0 they
    // hold; the subscription byte must match bit for bit.
    EXPECT_EQ(m68kram[h + 2] != 0, want[n].frame != 0) << "module " << n;
    EXPECT_EQ(m68kram[h + 3] != 0, want[n].overlay != 0) << "module " << n;
    // Bit 2 of the subscriptions. Modules 3 (0x67), 11 (0x16) and 17 (0x16) have it, so these
    // three need a slot 11 and the others must not have one.
    const bool objectEvents = (want[n].subs & 4) != 0;
    const std::string slot11 = "ModuleHeader" + std::to_string(n) + ".slot11";
    bool has11 = false;
    // Looks for the label in the list of all symbols, so the check rests on the label being named
    // "ModuleHeader" plus number plus ".slot11".
    for (const auto& s : zt3_sym::all) has11 |= slot11 == s.name;
    EXPECT_EQ(has11, objectEvents) << "module " << n << ": slot 11 only with object events";
  }
}

TEST_F(Modules, ResetModulesRunsPhasesOneToFourOverAllModules) {
  InitModules();
  for (int n = 0; n < 18; n++) SetModule(n, ProbeHeader(0), 0);
  // The focus, the mark and the target day get stray values first, to show that the reset writes
  // them.
  SetW(focusModuleOffset, 96);
  SetL(lastSecondMark, 77);
  SetL(targetClockDay, 5);
  Regs[0] = 0x0101;
  Call(zt3_sym::ResetModules.addr);
  EXPECT_EQ(Regs[15], 0xF0000u);
  // Four phases of 18 modules are 72 calls. All modules finish one phase before the next begins,
  // so one can rely on what the others did in an earlier phase.
  ASSERT_EQ(probeCalls.size(), 72u);
  for (int i = 0; i < 72; i++) {
    // The low byte counts the phase and the high byte stays as it was. Call 35, for example, is 35
    // / 18 = 1, so the word is 0x0102, and 35 % 18 = 17, so the module offset is 136.
    EXPECT_EQ(probeCalls[i].d[0] & 0xFFFF, 0x0101u + uint32_t(i / 18)) << i;
    EXPECT_EQ(probeCalls[i].current, 8u * uint32_t(i % 18)) << i;
  }
  EXPECT_EQ(W(focusModuleOffset), 0u);
  EXPECT_EQ(L(gameClock), 0x80000000u);
  EXPECT_EQ(L(gameClockDay), 0x0011D5A0u);
  EXPECT_EQ(L(targetClockDay), 0xFFFFFFFFu);
  // With the mark at 0 and the clock at 0x80000000, a clock pass hands out 43200 seconds, as a row
  // of the tick test below shows.
  EXPECT_EQ(L(lastSecondMark), 0u);
  // flagsCopy is taken again from the header in every pass.
  EXPECT_EQ(L(ModuleTable + 4), AbsL(ProbeHeader(0)));
}

TEST_F(Modules, ResetModulesStartWordDecidesPassesAndReseeding) {
  struct {
    // The low byte is the first phase, read with its sign, and phases run up to 4: 0x0501 gives 1
    // to 4, four passes. A first phase beyond 4 still makes one pass, as 0x0005 and 0x007F show.
    // The rows with 0x0400 set keep the random state.
    uint32_t word;
    size_t passes;
    bool reseeds;
  } cases[] = {{0x03FF, 6, true},  // low byte -1: phases -1 to 4
               {0x0400, 5, false}, {0x0501, 4, false}, {0x0201, 4, true},
               {0x0004, 1, true},  {0x0005, 1, true},  {0x007F, 1, true}};
  for (const auto& c : cases) {
    InitModules();
    for (int n = 0; n < 18; n++) SetModule(n, ProbeHeader(0), 0);
    probeCalls.clear();
    // Neither half equals its start value, so a reseed can be told from a state left alone.
    SetL(randomState, 1);
    SetL(randomState + 4, 2);
    Regs[0] = c.word;
    Regs[15] = 0xF0000;
    Call(zt3_sym::ResetModules.addr);
    EXPECT_EQ(probeCalls.size(), 18 * c.passes) << std::hex << c.word;
    if (!probeCalls.empty()) {
      EXPECT_EQ(probeCalls[0].d[0] & 0xFFFF, c.word);
    }
    // Both sides are yes or no, so a row fails if the state is reseeded when it should be kept as
    // well as the other way round.
    EXPECT_EQ(L(randomState) == 0x12345678u, c.reseeds) << std::hex << c.word;
    EXPECT_EQ(L(randomState + 4) == 0x89ABCDEFu, c.reseeds) << std::hex << c.word;
  }
}

// One second is 49710 ticks. The mark moves by whole seconds and the rest stays for later frames:
// 99419 ticks give 1 second, and the 49709 left over are still due because the mark moved by 49710
// alone.
TEST_F(Modules, TickModuleClocksHandsOutWholeSecondsExactly) {
  struct {
    // All are unsigned 32-bit values, so the difference holds when the clock has wrapped: 26414 -
    // 4294944000 is 49710, exactly one second. The mark after it wraps in the same way, to 26414.
    uint32_t mark, clock, seconds, markAfter;
  } cases[] = {
      {0, 49709, 0, 0},
      {0, 49710, 1, 49710},
      {100, 100 + 99419, 1, 100 + 49710},
      {0, 0x80000000u, 43200, 2147472000u},
      {0, 4294944000u, 86400, 4294944000u},           // more than 65,535 seconds in one frame
      {4294944000u, 26414, 1, 4294944000u + 49710u},  // across midnight
  };
  for (const auto& c : cases) {
    InitModules();
    SetModule(2, ProbeHeader(10), Flags(0, 0x01, 0, 0));  // clock-tick subscriber
    SetModule(5, ProbeHeader(3), Flags(0, 0, 1, 0));      // frame hook
    SetB(modeFlags, 0xFF);
    SetL(lastSecondMark, c.mark);
    SetL(gameClock, c.clock);
    probeCalls.clear();
    Regs[15] = 0xF0000;
    Call(zt3_sym::TickModuleClocks.addr);
    // 0xFF becomes 0xE3, so bits 2, 3 and 4 are cleared and the rest are kept.
    EXPECT_EQ(B(modeFlags), 0xE3u);
    ASSERT_GE(probeCalls.size(), 1u);
    // The frame hook of module 5 is called before the tick of module 2: hooks go first over all
    // modules, and the order isn't by module number.
    EXPECT_EQ(probeCalls[0].a[4], ProbeHeader(3));
    EXPECT_EQ(probeCalls[0].d[0] & 0xFFFF, 40u);
    EXPECT_EQ(probeCalls[0].current, 40u);
    EXPECT_EQ(L(lastSecondMark), c.markAfter) << c.clock;
    // With less than a second gone, the tick slot isn't called at all, rather than called with 0.
    if (c.seconds == 0) {
      EXPECT_EQ(probeCalls.size(), 1u) << c.clock;
      continue;
    }
    ASSERT_EQ(probeCalls.size(), 2u) << c.clock;
    // Compared as a full long, since 86400 seconds don't fit in 16 bits.
    EXPECT_EQ(probeCalls[1].d[0], c.seconds);
    EXPECT_EQ(probeCalls[1].d[1] & 0xFFFF, 16u);
    EXPECT_EQ(probeCalls[1].current, 16u);
    // Then the object pass gets the same count and the object area.
    EXPECT_EQ(Regs[1], c.seconds);
    EXPECT_EQ(Regs[12], 0xD148u);
    EXPECT_EQ(Regs[15], 0xF0000u);
  }
}

TEST_F(Modules, BroadcastModuleSlot4CallsOnlyOverlayHooks) {
  InitModules();
  // Modules 3 and 17 have the overlay byte set. Module 9 has all subscriptions and a frame hook
  // but no overlay, so a mix-up of the flag bytes would bring in a third call.
  SetModule(3, ProbeHeader(4), Flags(0, 0xFF, 0, 1));
  SetModule(9, ProbeHeader(4), Flags(0, 0xFF, 1, 0));
  SetModule(17, ProbeHeader(4), Flags(0, 0, 0, 1));
  Call(zt3_sym::BroadcastModuleSlot4.addr);
  ASSERT_EQ(probeCalls.size(), 2u);
  EXPECT_EQ(probeCalls[0].d[0] & 0xFFFF, 24u);
  EXPECT_EQ(probeCalls[0].current, 24u);
  EXPECT_EQ(probeCalls[1].d[0] & 0xFFFF, 136u);
}

TEST_F(Modules, HotKeyGoesToTheLowestModuleWithItOrBackToTheQueue) {
  const uint32_t k = 'k';  // raw code 0x25
  struct {
    bool click, claimed, blocked;
  } cases[] = {
      {false, true, false}, {true, true, false}, {false, false, false}, {false, true, true}};
  for (const auto& c : cases) {
    InitModules();
    if (c.claimed) {
      // Two modules claim the same key; the search runs from the low end of the table and stops at
      // the first match, so module 7 must not be called.
      SetModule(3, ProbeHeader(1), Flags(k, 0, 0, 0));
      SetModule(7, ProbeHeader(1), Flags(k, 0, 0, 0));
    }
    SetB(keyClickEnabled, c.click ? 1 : 0);
    SetB(modeFlags, c.blocked ? 1 : 0);
    SetB(keyQueueState, 0x25);
    probeCalls.clear();
    Regs[15] = 0xF0000;
    Call(zt3_sym::DispatchModuleHotKey.addr);
    EXPECT_EQ(Regs[15], 0xF0000u);
    if (c.blocked) {
      EXPECT_TRUE(probeCalls.empty());
      EXPECT_EQ(B(keyQueueState), 0x25u) << "the key stays unread";
      continue;
    }
    if (!c.claimed) {
      EXPECT_TRUE(probeCalls.empty());
      // A key that nobody claims has been taken from the queue and turned from its raw code into a
      // character. It goes to pendingKey in that form, so a later reader can still get it, while
      // the raw state holds 0xFF.
      EXPECT_EQ(B(keyQueueState), 0xFFu);
      EXPECT_EQ(B(pendingKey), k);
      continue;
    }
    ASSERT_EQ(probeCalls.size(), c.click ? 2u : 1u);
    if (c.click) {  // the click first: sample 0 on channel 0
      EXPECT_EQ(probeCalls[0].d[0] & 0xFFFF, 0u);
      EXPECT_EQ(probeCalls[0].d[1] & 0xFFFF, 0u);
    }
    // With the click on, the first call is the sound, so the key's own call is the last one in
    // both cases.
    const SlotCall& s = probeCalls.back();
    EXPECT_EQ(s.d[0] & 0xFF, k);
    EXPECT_EQ(s.d[1] & 0xFFFF, 24u) << "module 3, not 7";
    EXPECT_EQ(s.d[2], 0u);
    EXPECT_EQ(s.a[4], ProbeHeader(1));
  }
}

// Module n subscribes with the bits of mask[n]; the slot adds 0x10000 to d0, which the
// next receiver must see.
TEST_F(Modules, MessagesReachTheirSubscribersInOrderWithD0HandedOn) {
  // Index n is the module, the value its subscriptions. Module 6 has every bit and so hears each
  // message after the receiver under test; module 0 has none.
  const int mask[7] = {0, 1 << 1, 1 << 3, 1 << 4, 1 << 5, 1 << 6, 0xFF};
  hcalls[18] = [] {
    RecordSlot();
    Regs[0] += 0x10000;
  };
  struct {
    // Messages 15, 16, 23 and 18 have bits of their own, 3 to 6; the other numbers tried, 2 and
    // 99, go to the general subscribers of bit 1.
    uint32_t message;
    uint32_t bit;
    int receiver;  // besides module 6
  } cases[] = {{15, 3, 2}, {16, 4, 3}, {23, 5, 4}, {18, 6, 5}, {2, 1, 1}, {99, 1, 1}};
  for (const auto& c : cases) {
    InitModules();
    for (int n = 1; n < 7; n++) SetModule(n, ProbeHeader(2), Flags(0, mask[n], 0, 0));
    for (int n = 7; n < 18; n++) SetModule(n, ProbeHeader(2), 0);  // the written modules hear none here
    probeCalls.clear();
    // Marks a0 to a4, to show at the end that the broadcast hands them back unchanged.
    for (int i = 8; i < 13; i++) Regs[i] = 0xA000 + uint32_t(i);
    Regs[0] = c.message;
    Regs[3] = 0x3333;
    Regs[15] = 0xF0000;
    Call(zt3_sym::BroadcastModuleMessage.addr);
    ASSERT_EQ(probeCalls.size(), 2u) << c.message;
    EXPECT_EQ(probeCalls[0].d[7] & 0xFFFF, 8u * uint32_t(c.receiver));
    EXPECT_EQ(probeCalls[1].d[7] & 0xFFFF, 48u);
    for (const auto& p : probeCalls) {
      EXPECT_EQ(p.d[6], c.bit);
      EXPECT_EQ(p.d[3], 0x3333u);
      EXPECT_EQ(p.current, 136u) << "the broadcast leaves currentModuleOffset";
    }
    EXPECT_EQ(probeCalls[0].d[0], c.message);
    // The second receiver sees the 0x10000 added by the first, so d0 is not reloaded between
    // calls. A slot that changes d0 therefore changes what later modules get.
    EXPECT_EQ(probeCalls[1].d[0], c.message + 0x10000);
    EXPECT_EQ(Regs[0], c.message + 0x20000);
    // 144 is 18 * 8, one entry past the last: the broadcast goes through the whole table and
    // doesn't stop at a receiver.
    EXPECT_EQ(Regs[7], 144u);
    EXPECT_EQ(Regs[6], c.bit);
    for (int i = 8; i < 13; i++) EXPECT_EQ(Regs[i], 0xA000 + uint32_t(i));
    EXPECT_EQ(Regs[15], 0xF0000u);
  }
}

TEST_F(Modules, SetFocusModuleTellsTheOldHolderOnly) {
  InitModules();
  SetModule(5, ProbeHeader(8), 0);
  Regs[0] = 96;
  Call(zt3_sym::SetFocusModule.addr);  // nobody held it
  EXPECT_TRUE(probeCalls.empty());
  EXPECT_EQ(W(focusModuleOffset), 96u);

  SetW(focusModuleOffset, 40);
  // The stray high word must not matter: the offset is a word, and 96 is what ends up stored.
  Regs[0] = 0xFFFF0000u | 96u;
  Call(zt3_sym::SetFocusModule.addr);
  ASSERT_EQ(probeCalls.size(), 1u);
  // The old holder is called in its slot 8 with d0 cleared and its header's address in a0, not
  // with the offset of the new holder.
  EXPECT_EQ(probeCalls[0].d[0], 0u);
  EXPECT_EQ(probeCalls[0].a[0], ProbeHeader(8));
  EXPECT_EQ(W(focusModuleOffset), 96u);
  EXPECT_EQ(Regs[15], 0xF0000u);

  // A holder that takes the focus again hears of it too.
  probeCalls.clear();
  SetW(focusModuleOffset, 40);
  Regs[0] = 40;
  // Goes through service entry 11, which jumps to the same routine called directly above.
  CallEntry(11);
  EXPECT_EQ(probeCalls.size(), 1u);
}

}  // namespace
}  // namespace kt
