// Key values against click-zone codes: the key tables, the key handling with them (queue,
// shift, pending key, hot keys), the console panel's buttons and every zone list of the image.
#include <set>

#include "key_codes.h"
#include "kernel_fixture.h"

namespace kt {
namespace {

using Keys = Kernel;

constexpr uint8_t kLeftShift = 0x2A, kRightShift = 0x36;

uint8_t nextEvent;
void OneKeyEvent() {
  Regs[0] = (Regs[0] & ~0xFFu) | nextEvent;
  nextEvent = 0;
}

struct Read {
  uint32_t d0;
  bool z;
};

class KeyHandling : public Kernel {
 protected:
  void SetUp() override {
    Kernel::SetUp();
    hcalls[20] = OneKeyEvent;
  }
  void Poll(uint8_t event) {
    nextEvent = event;
    Call(zt3_sym::PollHostInput.addr);
  }
  Read ReadKey() {
    Regs[0] = 0;
    CallEntry(7);
    return {Regs[0] & 0xFFFF, nZ == 0};
  }
};

TEST_F(Keys, NoKeyOfTheTablesGivesAClickCode) {
  for (const uint32_t table : {zt3_sym::KeyTableUnshifted.addr, zt3_sym::KeyTableShifted.addr})
    for (int code = 0; code < 128; code++)
      EXPECT_FALSE(IsRowOrItemCode(m68kram[table + uint32_t(code)]))
          << std::hex << "raw code 0x" << code << " gives 0x" << int(m68kram[table + uint32_t(code)]);
}

// Raw codes of the keys the buttons send, and what they must read as.
struct KeyCase {
  const char* name;
  uint8_t raw;
  int plain, shifted;
};
std::vector<KeyCase> KeyCases() {
  std::vector<KeyCase> cases;
  for (int n = 1; n <= 10; n++)
    cases.push_back({"function key", uint8_t(0x3A + n), FunctionKey(n), ShiftedFunctionKey(n)});
  const KeyCase more[] = {
      {"up", 0x48, 0xD0, 0xD0},     {"down", 0x50, 0xD1, 0xD1},  {"left", 0x4B, 0xD2, 0xD2},
      {"right", 0x4D, 0xD3, 0xD3},  {"1", 0x02, '1', '!'},       {"Esc", 0x01, 0x1B, 0x1B},
      {"Return", 0x1C, 13, 13},     {"p", 0x19, 'p', 'P'},
  };
  cases.insert(cases.end(), std::begin(more), std::end(more));
  return cases;
}

TEST_F(KeyHandling, QueueShiftAndPendingKeyOnATableOfKeys) {
  for (const KeyCase& c : KeyCases()) {
    const std::string what = std::string(c.name) + " raw " + std::to_string(c.raw);
    // The queue: read once, then empty.
    SetUp();
    Poll(c.raw);
    Read r = ReadKey();
    EXPECT_EQ(r.d0, uint32_t(c.plain)) << what;
    EXPECT_FALSE(r.z) << what;
    EXPECT_TRUE(ReadKey().z) << what;
    // Either shift key held at the read.
    for (uint8_t shift : {kLeftShift, kRightShift}) {
      SetUp();
      Poll(shift);
      Poll(c.raw);
      r = ReadKey();
      EXPECT_EQ(r.d0, uint32_t(c.shifted)) << what << " with shift " << int(shift);
      // Shift let go before the read: the plain value, as the read decides.
      SetUp();
      Poll(shift);
      Poll(c.raw);
      SetB(keyStateTable + shift, 0);
      EXPECT_EQ(ReadKey().d0, uint32_t(c.plain)) << what;
    }
    // A value handed back comes out as it went in, with $ff above it.
    SetUp();
    Regs[0] = uint32_t(c.shifted);
    CallEntry(8);
    r = ReadKey();
    EXPECT_EQ(r.d0, 0xFF00u | uint32_t(c.shifted)) << what;
    EXPECT_FALSE(r.z) << what;
  }
}

// With the image's module flags, F1 runs module 3's slot 1, F2 module 2's, Esc module 12's
// and 'p' module 10's; every other key, the shifted F1 and 'P' among them, goes back to the
// queue for the modules' own readers.
TEST_F(KeyHandling, HotKeyDispatchOnATableOfKeys) {
  for (const KeyCase& c : KeyCases())
    for (bool shifted : {false, true}) {
      const int value = shifted ? c.shifted : c.plain;
      const std::string what = std::string(c.name) + (shifted ? " shifted" : "");
      SetUp();
      InitModules();
      SetModule(2, ProbeHeader(1), L(ModuleTable + 8 * 2 + 4));
      SetModule(3, ProbeHeader(1), L(ModuleTable + 8 * 3 + 4));
      SetModule(12, ProbeHeader(1), L(ModuleTable + 8 * 12 + 4));
      SetModule(10, ProbeHeader(1), L(ModuleTable + 8 * 10 + 4));
      if (shifted) Poll(kRightShift);
      Poll(c.raw);
      probeCalls.clear();
      Call(zt3_sym::DispatchModuleHotKey.addr);
      if (value == FunctionKey(1) || value == FunctionKey(2) || value == 0x1B || value == 'p') {
        ASSERT_EQ(probeCalls.size(), 1u) << what;
        EXPECT_EQ(probeCalls[0].d[0] & 0xFF, uint32_t(value)) << what;
        EXPECT_EQ(probeCalls[0].d[1] & 0xFFFF, value == 0x1B ? 96u : value == 'p' ? 80u : value == FunctionKey(2) ? 16u : 24u)
            << what;
        EXPECT_EQ(B(keyQueueState), 0u) << what << ": used up";
      } else {
        EXPECT_TRUE(probeCalls.empty()) << what;
        EXPECT_EQ(B(keyQueueState), 0xFFu) << what;
        EXPECT_EQ(B(pendingKey), uint32_t(value)) << what;
      }
    }
}

struct Zone {
  int x1, y1, x2, y2, key;
};
std::vector<Zone> ZonesAt(uint32_t a) {
  std::vector<Zone> out;
  for (int n = 0; n <= 128 && int16_t(AbsW(a)) >= 0; n++, a += 10)
    out.push_back({int16_t(AbsW(a)), int16_t(AbsW(a + 2)), int16_t(AbsW(a + 4)),
                   int16_t(AbsW(a + 6)), int(AbsW(a + 8))});
  return out;
}

// The panel's buttons stand for the ten function keys and the five time steps, each once,
// inside the panel's lines and without overlapping, so one click gives one key.
TEST_F(Keys, ThePanelButtonsGiveEachFunctionKeyAndTimeStepOnce) {
  const std::vector<Zone> zones = ZonesAt(zt3_sym::DefaultClickZones.addr);
  std::multiset<int> keys;
  for (const Zone& z : zones) {
    keys.insert(z.key);
    EXPECT_TRUE(z.x1 >= 0 && z.x1 <= z.x2 && z.x2 <= 319) << z.key;
    EXPECT_TRUE(z.y1 >= 168 && z.y1 <= z.y2 && z.y2 <= 199) << z.key;
  }
  std::multiset<int> want;
  for (int n = 1; n <= 10; n++) want.insert(FunctionKey(n));
  for (int n = 1; n <= 5; n++) want.insert(ShiftedFunctionKey(n));
  EXPECT_EQ(keys, want);
  for (size_t i = 0; i < zones.size(); i++)
    for (size_t j = i + 1; j < zones.size(); j++) {
      const Zone &a = zones[i], &b = zones[j];
      EXPECT_TRUE(a.x2 < b.x1 || b.x2 < a.x1 || a.y2 < b.y1 || b.y2 < a.y1)
          << std::hex << a.key << " overlaps " << b.key;
    }
}

// A click on a panel button is read as its key, and the F1 and F2 buttons reach the slot 1
// of modules 3 and 2 as their keys do.
TEST_F(KeyHandling, APanelClickIsReadAsItsKey) {
  for (const Zone& z : ZonesAt(zt3_sym::DefaultClickZones.addr)) {
    SetUp();
    InitModules();
    SetModule(2, ProbeHeader(1), L(ModuleTable + 8 * 2 + 4));
    SetModule(3, ProbeHeader(1), L(ModuleTable + 8 * 3 + 4));
    CallEntry(27);
    SetW(pointerPosition, uint32_t((z.x1 + z.x2) / 2));
    SetW(pointerPosition + 2, uint32_t((z.y1 + z.y2) / 2));
    SetB(pointerFlags, 2);  // leave the pointer image alone
    Regs[0] = 0, Regs[1] = 0, Regs[2] = 2;
    Call(zt3_sym::UpdatePointerFromMouse.addr);
    EXPECT_EQ(B(pendingKey), uint32_t(z.key));
    probeCalls.clear();
    Call(zt3_sym::DispatchModuleHotKey.addr);
    if (z.key == FunctionKey(1) || z.key == FunctionKey(2)) {
      ASSERT_EQ(probeCalls.size(), 1u);
      EXPECT_EQ(probeCalls[0].d[0] & 0xFF, uint32_t(z.key));
    } else {
      EXPECT_TRUE(probeCalls.empty()) << std::hex << z.key;
      const Read r = ReadKey();
      EXPECT_EQ(r.d0, 0xFF00u | uint32_t(z.key));
    }
  }
}

// Every label after ContentStart whose name ends in Zones is a zone list; each carries only
// the codes of its owner, and none a code outside every owner's.
TEST_F(Keys, EveryZoneListCarriesOnlyItsOwnersCodes) {
  const uint32_t content = zt3_sym::ContentStart.addr;
  std::set<std::string> checked;
  for (const auto& s : zt3_sym::all) {
    const std::string name = s.name;
    if (s.addr < content || !EndsWith(name, "Zones")) continue;
    const ZoneList* list = nullptr;
    for (const ZoneList& l : ZoneLists())
      if (name == l.label) list = &l;
    if (!list) {
      ADD_FAILURE() << name << ": a zone list with no owner in the table (docs/kernel.md)";
      continue;
    }
    const std::vector<Zone> zones = ZonesAt(s.addr);
    EXPECT_TRUE(!zones.empty() || list->mayBeEmpty) << name;
    EXPECT_LE(zones.size(), 128u) << name << " has no end word";
    for (const Zone& z : zones) {
      EXPECT_TRUE(list->owner.Allows(z.key))
          << name << " (" << list->owner.owner << ") carries 0x" << std::hex << z.key;
      EXPECT_EQ(z.key >> 8, 0) << name << ": the key is a byte";
    }
    checked.insert(name);
  }
  EXPECT_TRUE(checked.count("DefaultClickZones"));
  EXPECT_TRUE(checked.count("TitleClickZones"));
}

// Two owners whose lists stand on the list in the same view never share a code, so that a
// click is read by the module whose picture is under it: the outside camera's $e0 to $e3
// and the docked pages' scroll and default action live in different views.
TEST(ZoneOwners, ListsThatStandTogetherShareNoCode) {
  const std::vector<ZoneList>& lists = ZoneLists();
  for (size_t i = 0; i < lists.size(); i++)
    for (size_t j = i + 1; j < lists.size(); j++) {
      const ZoneList &a = lists[i], &b = lists[j];
      if (!StandTogether(a, b) || std::string(a.owner.owner) == b.owner.owner) continue;
      for (int v = 0; v < 256; v++)
        EXPECT_FALSE(a.owner.Allows(v) && b.owner.Allows(v))
            << a.label << " and " << b.label << " both give 0x" << std::hex << v;
    }
  // The camera's codes are the docked pages' too: they must never stand together.
  auto list = [&](const char* label) {
    for (const ZoneList& l : lists)
      if (std::string(l.label) == label) return l;
    return ZoneList{};
  };
  EXPECT_FALSE(StandTogether(list("OutsideCameraZones"), list("DockedMenuClickZones")));
  EXPECT_TRUE(StandTogether(list("OutsideCameraZones"), list("DefaultClickZones")));
}

}  // namespace
}  // namespace kt
