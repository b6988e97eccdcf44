// Shared set-up for the tests of the options menu (module 10): the console panel's fixture,
// with the page's drawing services (the view's fill, the texts, the flip), the timed
// sequence, the music services and the file pages' stops stood in for and recorded; the
// console (module 4) a probe; the keys as the queue gives them.
#pragma once
#include <string>
#include <vector>

#include "panel_fixture.h"

namespace options {

using namespace panel;

enum OptionSvc : int {
  kFillView = 50,
  kFlip = 56,
  kTextShadowed = 37,
  kTimedSequence = 141,
  kMusicTrackOff = 68,
  kMusicOff = 69,
  kMusicOn = 70,
  kWarningsOff = 71,
};

constexpr uint32_t kSwitches = 29, kOptionBytes = 33;

// The page's switches by zone: the code of zone k (switch byte optionSettings + k) and
// whether it shows on the page.
struct SwitchCode {
  int code;
  bool shown;
};
inline const SwitchCode kSwitchCodes[kSwitches] = {
    {0x81, true},  {0x82, true},  {0x83, true},  {0x84, true},  {0xA0, true},  {0xA1, true},
    {0x85, true},  {0x86, true},  {0x87, true},  {0x88, true},  {0x89, true},  {0xA9, true},
    {0x9A, true},  {0x9B, true},  {0x9C, true},  {0x8A, true},  {0x8D, false}, {0xA8, true},
    {0xA4, true},  {0x8E, true},  {0x8B, false}, {0xA5, false}, {0xA6, false}, {0xA7, false},
    {0x8C, false}, {0x91, false}, {0x92, false}, {0x93, false}, {0x94, false}};

inline int ByteOfCode(int code) {
  for (uint32_t k = 0; k < kSwitches; k++)
    if (kSwitchCodes[k].code == code) return int(k);
  return -1;
}

// The zero-terminated text at a.
inline std::string StringAt(uint32_t a) {
  std::string s;
  for (; MemReadByte(a); a++) s += char(MemReadByte(a));
  return s;
}

struct Zone {
  int x1, y1, x2, y2, code;
};
inline std::vector<Zone> ZonesAt(uint32_t a) {
  std::vector<Zone> out;
  for (int n = 0; n <= 128 && int16_t(AbsW(a)) >= 0; n++, a += 10)
    out.push_back({int16_t(AbsW(a)), int16_t(AbsW(a + 2)), int16_t(AbsW(a + 4)), int16_t(AbsW(a + 6)),
                   int(AbsW(a + 8))});
  return out;
}

class OptionsTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    for (int k : {kFillView, kFlip, kTextShadowed, kTimedSequence, kMusicTrackOff, kMusicOff, kMusicOn, kWarningsOff})
      Stub(k);
    // The file calls find nothing: no file opens, no search lists a name.
    for (int k : {60, 61, 65, 78, 79}) hcalls[k] = [] { Regs[0] = uint32_t(-33); };
    // Module 15's subscriptions as its header gives them, as the offence check of a saved
    // game wants them.
    MemWriteByte(G + uint32_t(zt3_sym::equ::OffenceSubscriptions), int(zt3_sym::equ::OffenceHeaderSubs));
    // The orbit view's saved zoom and the map's camera distance as a new game leaves them.
    MemWriteWord(G + uint32_t(zt3_sym::equ::savedOrbitViewZoom), 0x7FFF);
    MemWriteWord(G + uint32_t(zt3_sym::equ::savedOrbitViewZoom) + 2, 51);
    MemWriteLong(G + uint32_t(zt3_sym::equ::mapViewDistance), int(zt3_sym::equ::MapDistanceLeast));
    // Module 17: no unit records, and its header's subscriptions.
    MemWriteLong(G + uint32_t(zt3_sym::equ::DeployedUnitListCount), 0);
    MemWriteByte(G + uint32_t(zt3_sym::equ::UnitSubscriptions), 0);
    Probe(4, 7);
    SetW(eq::focusModuleOffset, 0);
    SetB(eq::optionsPageState, 1);
    SetL(eq::GameTimeStep, 0);
    SetL(eq::gameTicksPerVbl, 0);
    Call(zt3_sym::SetDefaultClickZones.addr);
  }
  static void Press(uint32_t key) {
    SetB(eq::pendingKey, key);
    SetB(eq::keyQueueState, 0xFF);
  }
  static bool HandedBack(uint32_t key) { return B(eq::keyQueueState) == 0xFF && B(eq::pendingKey) == key; }
  static void SetSwitches(uint32_t v) {
    for (uint32_t k = 0; k < kOptionBytes; k++) SetB(eq::optionSettings + int(k), v);
  }
  static std::vector<uint32_t> Switches() {
    std::vector<uint32_t> out;
    for (uint32_t k = 0; k < kOptionBytes; k++) out.push_back(B(eq::optionSettings + int(k)));
    return out;
  }
  // The text ids drawn, in order.
  static std::vector<uint32_t> TextIds() {
    std::vector<uint32_t> out;
    for (const Request& r : OfService(kTextShadowed)) out.push_back(r.d[0] & 0xFFFF);
    return out;
  }
  // The file page whose heading was drawn last: 2 load, 3 save, 4 delete, 0 none.
  static int FilePageDrawn() {
    int page = 0;
    for (uint32_t id : TextIds()) {
      if (id == uint32_t(eq::txtLoadPageHeading)) page = 2;
      if (id == uint32_t(eq::txtSavePageHeading)) page = 3;
      if (id == uint32_t(eq::txtDeletePageHeading)) page = 4;
    }
    return page;
  }
  static bool Redrawn() { return !OfService(kFillView).empty() && !OfService(kFlip).empty(); }
  static std::vector<Zone> ZoneList() { return ZonesAt(G + eq::clickZoneList); }
  static bool ZoneListHas(int code) {
    for (const Zone& z : ZoneList())
      if (z.code == code) return true;
    return false;
  }
  static std::vector<std::string> Routines() {
    std::vector<std::string> out;
    for (const Request& r : requests)
      if (r.kind == Request::Routine) out.push_back(r.name);
    return out;
  }
};

}  // namespace options
