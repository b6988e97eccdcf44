// Key values and click-zone codes as docs/kernel.md fixes them: the codes that only clicks
// give, the owners of the zone lists and the codes each owner's lists may carry.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kt {

// The rows and items of pages, the scroll, default-action and step zones, and the mounts of
// the equipment panel. No key may give one of these.
inline bool IsRowOrItemCode(int v) {
  return (v >= 0x10 && v <= 0x17) || (v >= 0x80 && v <= 0xBF) || (v >= 0xE0 && v <= 0xE3);
}

// Key values by definition.
inline int FunctionKey(int n) { return 0xF0 + n; }       // F1 .. F10
inline int ShiftedFunctionKey(int n) { return 0xC0 + n; }

struct CodeRange {
  int lo, hi;
};
struct ZoneOwner {
  const char* owner;
  std::vector<CodeRange> codes;
  bool Allows(int v) const {
    for (const CodeRange& r : codes)
      if (v >= r.lo && v <= r.hi) return true;
    return false;
  }
};

inline std::vector<CodeRange> Chars(const char* s) {
  std::vector<CodeRange> out;
  for (; *s; s++) out.push_back({*s, *s});
  return out;
}

// Every zone list of the image, by its label, with what its owner may put in it and the views
// in which it stands on the list. A list that is not here fails the check until it is added
// (and to the table in docs/kernel.md). Each page that takes the view starts from the
// default list, so only the lists of one view stand together: the flight's (module 3 holding
// the view, the flight menu added over it), the docked pages' (module 12 holding it: module 3
// takes its camera pad's zones away when the focus goes), the contracts panel's, the options
// page's, the title's.
struct ZoneList {
  const char* label;
  ZoneOwner owner;
  std::vector<std::string> views;  // empty: every view (the default list)
  bool mayBeEmpty = false;         // a list that stays empty until its page is drawn
};
inline const std::vector<ZoneList>& ZoneLists() {
  static const ZoneOwner panel{"kernel: console panel buttons", {{0xC1, 0xCA}, {0xF1, 0xFA}}};
  static const ZoneOwner title{"kernel: title", Chars("12345")};
  static const ZoneOwner equipment{"module 3: equipment panel",
                                   [] {
                                     auto c = Chars("mexbr/d");
                                     c.push_back({0x10, 0x17});
                                     return c;
                                   }()};
  static const ZoneOwner camera{"module 3: the outside camera's pad",
                                [] {
                                  auto c = Chars("+-");
                                  c.push_back({0xE0, 0xE3});
                                  return c;
                                }()};
  static const ZoneOwner flightMenu{"module 12: flight menu", Chars("12345")};
  // The docked menu's first four rows give the digits that pick them (page 0 puts the row
  // codes back).
  static const ZoneOwner dockedPages{"module 12: docked pages", {{0x80, 0x9F}, {0xE0, 0xE2}, {'1', '4'}}};
  static const ZoneOwner contracts{"module 14: contracts panel", {{0x80, 0x99}}};
  static const ZoneOwner options{
      "module 10: options page",
      {{0x81, 0x8E}, {0x91, 0x94}, {0x9A, 0x9C}, {0xA0, 0xA1}, {0xA4, 0xA9}}};
  static const ZoneOwner question{"module 10: the menu's questions, yes and no", Chars("yn")};
  static const ZoneOwner orbitView{"module 5: the orbit view's slider and clock arrows", {{0x80, 0x80}, {0xE2, 0xE3}}};
  static const ZoneOwner savePage{"module 10: the save page's name box", {{0xE0, 0xE0}}};
  static const ZoneOwner mapScreen{"module 2: the map screen's position line", Chars("c")};
  static const std::vector<ZoneList> lists = {
      {"DefaultClickZones", panel, {}},
      {"TitleClickZones", title, {"title"}},
      {"EquipmentPanelZones", equipment, {"flight"}},
      {"OutsideCameraZones", camera, {"flight"}},
      {"FlightMenuClickZones", flightMenu, {"flight"}},
      {"DockedMenuClickZones", dockedPages, {"docked pages"}},
      {"ListPageClickZones", dockedPages, {"docked pages"}},
      {"DetailPageClickZones", dockedPages, {"docked pages"}},
      {"PanelRowZones", contracts, {"contracts"}},
      {"OptionsPageZones", options, {"options"}},
      {"QuestionZones", question, {"options", "file pages"}},
      {"SavePageZones", savePage, {"file pages"}},
      {"OrbitViewZones", orbitView, {"orbit view"}},
      {"MapScreenZones", mapScreen, {"map"}},
  };
  return lists;
}

inline bool StandTogether(const ZoneList& a, const ZoneList& b) {
  if (a.views.empty() || b.views.empty()) return true;
  for (const std::string& v : a.views)
    for (const std::string& w : b.views)
      if (v == w) return true;
  return false;
}

inline bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace kt
