// The menu module's content held to its layouts: every text a row or a caller names exists,
// is not empty, and with its callers' largest values fits its row or its window; every
// drawn row lies on a zone that gives its key; the pictures fit where they are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "menu_fixture.h"
#include "text_fixture.h"

namespace menu {
namespace {

using namespace zt3_sym;

constexpr uint32_t kBuffer = 0x4308;
const char* const kLongName = "Westerhavn Crossing";  // 19 letters, the longest a name has

class MenuContent : public MenuTest {
 protected:
  uint32_t name = 0;
  void SetUp() override {
    MenuTest::SetUp();
    WriteName(port, kLongName);
    name = port + objectName;
  }
  // The text as the formatter makes it, then wrapped at `width` by the kernel's own wrap: its
  // lines.
  std::vector<std::string> Lines(uint32_t id, int width, uint32_t d1 = 0, uint32_t d2 = 0, uint32_t d3 = 0,
                                 uint32_t a2 = 0, uint32_t a3 = 0) {
    Regs[D0] = id;
    Regs[D1] = d1, Regs[D2] = d2, Regs[D3] = d3;
    Regs[A2] = a2, Regs[A3] = a3;
    Regs[D7] = uint32_t(width);
    Regs[A0] = kBuffer;
    CallEntry(32);
    std::vector<std::string> lines(1);
    for (uint8_t c : kt::ReadText(kBuffer)) {
      if (c == 13) lines.emplace_back();
      else if (c >= 32 && c < 127) lines.back() += char(c);
    }
    return lines;
  }
  std::string Plain(uint32_t id, uint32_t d1 = 0, uint32_t d2 = 0, uint32_t d3 = 0, uint32_t a2 = 0,
                    uint32_t a3 = 0) {
    Regs[D0] = id;
    Regs[D1] = d1, Regs[D2] = d2, Regs[D3] = d3;
    Regs[A2] = a2, Regs[A3] = a3;
    Regs[A0] = kBuffer;
    CallEntry(30);
    return kt::Str(kt::ReadText(kBuffer));
  }
  // A line that does not fit stays whole after the wrap: every line must be no wider than
  // the width, which the wrap at that width leaves without a break only when it fits.
  bool OneLine(uint32_t id, int width, uint32_t d1 = 0, uint32_t d2 = 0, uint32_t d3 = 0, uint32_t a2 = 0,
               uint32_t a3 = 0) {
    return Lines(id, width, d1, d2, d3, a2, a3).size() == 1;
  }
};

// The rows: the docked pages' at 177 pixels, the flight menu's over the view (x 30 to the
// view's right edge) with the longest name in a2.
TEST_F(MenuContent, EveryRowFitsItsRow) {
  const uint32_t docked[] = {0x980A, 0x980B, 0x980C, 0x980D, 0x980E, 0x980F, 0x9810, 0x9818, 0x983E,
                             0x984A, 0x984B, 0x984C, 0x984D, 0x984E, 0x984F, 0x9850, 0x9851, 0x98D2};
  for (uint32_t id : docked) {
    EXPECT_FALSE(Plain(id).empty()) << std::hex << id;
    EXPECT_TRUE(OneLine(id, 177, 0, 0, 99999999, name)) << std::hex << id << ": " << Plain(id);
  }
  const uint32_t flight[] = {0x9800, 0x9801, 0x9802, 0x9803, 0x9804, 0x9805, 0x9806,
                             0x9807, 0x9808, 0x9809, 0x982F, 0x9830, 0x98BA};
  for (uint32_t id : flight) {
    EXPECT_FALSE(Plain(id, 0, 0, 0, name).empty()) << std::hex << id;
    EXPECT_TRUE(OneLine(id, 320 - 30, 0, 0, 99999999, name)) << std::hex << id << ": " << Plain(id, 0, 0, 0, name);
  }
  // The default-action label beside its button, the page titles in the title area (two
  // lines above the picture), the status line left of the rows, the wait label in the
  // picture area, the end notice on the page.
  EXPECT_TRUE(OneLine(eq::txtDefaultActionLabel, 320 - 212));
  for (uint32_t id : {eq::txtDockedTitle, eq::txtSubMenuTitle}) EXPECT_LE(Lines(id, 121, 0, 0, 0, 0, name).size(), 2u);
  EXPECT_TRUE(OneLine(eq::txtDialogueHeading, 320 - 120));
  EXPECT_EQ(Lines(eq::txtStatusLine, 120, 2147483647, 32767, 32767).size(), 3u);
  EXPECT_LE(Lines(eq::txtPictureWait, 96).size(), 2u);
  EXPECT_LE(Lines(eq::txtEndNotice, 184, 0, 0, 0, name).size(), 14u) << "(168 - 24) / 10 lines";
  EXPECT_EQ(Lines(eq::txtDockedGauges, 64).size(), 1u) << "the console's gauge page";
}

// The window's messages with their callers' largest values: framed (the sender's name over
// the message, 122 pixels) or plain (150), three lines at most.
TEST_F(MenuContent, EveryMessageFitsTheWindow) {
  struct Case {
    uint32_t id;
    bool framed;
    std::vector<uint32_t> d1s;
  };
  std::vector<uint32_t> systems, cargo, limits;
  for (uint32_t i = 0; i < 19; i++) systems.push_back(AbsW(SystemNameTable.addr + 2 * i));
  for (uint32_t i = 0; i <= 30; i++) cargo.push_back(0x8E00 + i);
  for (uint32_t id = 0x9997; id <= 0x999C; id++) limits.push_back(id);
  std::vector<Case> cases = {
      // The ports' and the departure's, the fees, the replies: framed in the sender's name.
      {0x98A0, true, {}}, {0x98A1, true, {}}, {0x98A2, true, {}}, {0x98A3, true, {}}, {0x98A4, true, {}},
      {0x98A5, true, {}}, {0x98A6, true, {}}, {0x98A7, true, {}}, {0x98A8, true, {}}, {0x98A9, true, {}},
      {0x9921, true, {}}, {0x993D, true, {}}, {0x993E, true, {}}, {0x993F, true, {}}, {0x9940, true, {}},
      {0x99B5, true, {}}, {0x99B6, true, {}}, {0x99B7, true, {}}, {0x99B8, true, {}}, {0x99B9, true, {}},
      {0x99BA, true, {}}, {0x99BB, true, {}}, {0x99BC, true, {}}, {0x99BD, true, {}}, {0x99BE, true, {}},
      // Ship control's and the jump's, framed as the strictest.
      {0x98AA, true, {}}, {0x98AB, true, {}}, {0x98AC, true, {}}, {0x98AE, true, {}}, {0x98AF, true, {}},
      {0x98B0, true, {}}, {0x98B7, true, {}}, {0x98EF, true, {}}, {0x99CC, true, {}},
      // The hits', the wear's, the weapons' and the pages': plain.
      {0x98AD, false, {}}, {0x98B1, false, cargo}, {0x98B2, false, systems}, {0x98B3, false, {}},
      {0x98B4, false, limits}, {0x98B5, false, {}}, {0x98B6, false, systems}, {0x98B8, false, {}},
      {0x98F0, false, {}}, {0x98C5, false, {}}, {0x9939, false, {}}, {0x993A, false, {}}, {0x993C, false, {}},
  };
  for (uint32_t id = 0x9932; id <= 0x9938; id++) cases.push_back({id, false, {}});
  for (const Case& c : cases) {
    std::vector<uint32_t> d1s = c.d1s;
    if (d1s.empty()) d1s.push_back(0);
    for (uint32_t d1 : d1s) {
      // The value frame's messages (a3) and the rest alike: d2 and d3 the largest amounts.
      const bool valued = c.id >= 0x9932 && c.id <= 0x9938;
      const bool fee = c.id >= 0x993D && c.id <= 0x9940;
      const uint32_t d3 = fee ? 40 : 99999999;  // the largest fee, else a penalty of millions
      std::vector<std::string> lines;
      std::string text;
      if (c.framed) {
        text = Plain(c.id, 65535, 65535, d3, name);
        lines = Lines(eq::txtMessageFrame, 122, c.id, 65535, d3, name, name);
      } else if (valued) {
        text = Plain(eq::txtValueFrame, 0, 0, d3, 0, c.id);
        lines = Lines(eq::txtValueFrame, 150, 0, 0, d3, 0, c.id);
      } else {
        text = Plain(c.id, d1, 65535, d3);
        lines = Lines(c.id, 150, d1, 65535, d3);
      }
      EXPECT_FALSE(text.empty()) << std::hex << c.id;
      EXPECT_LE(lines.size(), 3u) << std::hex << c.id << " d1 " << d1 << ": " << text;
      for (const std::string& l : lines) EXPECT_FALSE(l.find_first_not_of(' ') == std::string::npos && !l.empty());
    }
  }
  // The frame's first line is the sender's name alone.
  const auto framed = Lines(eq::txtMessageFrame, 122, 0x993D, 0, 40, 0, name);
  ASSERT_GE(framed.size(), 2u);
  EXPECT_EQ(framed[0], kLongName);
  // Slot 9 past the module's texts reads as the empty text.
  EXPECT_EQ(Plain(0x99FF), "");
}

// The fee and notice texts warn that an unpaid penalty ends the game.
TEST_F(MenuContent, TheFeesWarnOfTheEnd) {
  for (uint32_t id : {0x993Eu, 0x993Fu}) {
    const std::string t = Plain(id, 0, 0, 40);
    EXPECT_NE(t.find("40"), std::string::npos) << t;
    EXPECT_NE(t.find("departure"), std::string::npos) << t;
  }
  const std::string notice = Plain(eq::txtEndNotice, 0, 0, 0, name);
  EXPECT_NE(notice.find(kLongName), std::string::npos);
  EXPECT_NE(notice.find("key"), std::string::npos);
}

struct Zone {
  int x1, y1, x2, y2, key;
};
std::vector<Zone> ZonesAt(uint32_t list) {
  std::vector<Zone> out;
  for (uint32_t a = list; int16_t(AbsW(a)) != -1; a += 10)
    out.push_back({int16_t(AbsW(a)), int16_t(AbsW(a + 2)), int16_t(AbsW(a + 4)), int16_t(AbsW(a + 6)),
                   int(AbsW(a + 8))});
  return out;
}
int KeyAt(const std::vector<Zone>& zones, int x, int y) {
  for (const Zone& z : zones)
    if (x >= z.x1 && x <= z.x2 && y >= z.y1 && y <= z.y2) return z.key;
  return -1;
}

// Every row a page draws lies on a zone of its page's list that gives that row's key (the
// docked menu's first four the digits), both buttons of a list row their columns; the
// more-items markers and the default-action button give the scroll and default codes; the
// flight menu's rows give the digits and its more-items line '5'.
TEST_F(MenuContent, EveryDrawnRowHasItsZone) {
  struct Page {
    int page;
    uint32_t zones;
    int rows, step, textX;
    bool digits, two;
  } pages[] = {
      {0, DockedMenuClickZones.addr, 8, 14, 138, true, false},
      {14, DockedMenuClickZones.addr, 8, 14, 138, true, false},
      {2, DetailPageClickZones.addr, 8, 14, 138, false, false},
      {4, DetailPageClickZones.addr, 8, 14, 138, false, false},
      {16, DetailPageClickZones.addr, 8, 14, 138, false, false},
      {6, ListPageClickZones.addr, 10, 12, 150, false, true},
      {8, ListPageClickZones.addr, 10, 12, 150, false, true},
      {10, ListPageClickZones.addr, 10, 12, 150, false, true},
  };
  const uint32_t rowsTable = MenuPageRowsTable.addr, stepTable = MenuPageRowStepTable.addr;
  for (const Page& p : pages) {
    EXPECT_EQ(int(AbsW(rowsTable + uint32_t(p.page))) + 1, p.rows) << p.page;
    EXPECT_EQ(int(AbsW(stepTable + uint32_t(p.page))), p.step) << p.page;
    const auto zones = ZonesAt(p.zones);
    for (int r = 0; r < p.rows; r++) {
      const int y = 15 + p.step * r;
      const int want = p.digits && r < 4 ? '1' + r : 0x80 + r;
      for (int dy : {0, 4, 8}) {
        EXPECT_EQ(KeyAt(zones, 124 + 4, y - 1 + dy), want) << "page " << p.page << " row " << r << " marker";
        EXPECT_EQ(KeyAt(zones, p.textX + 20, y + dy), p.two ? 0x90 + r : want) << "page " << p.page << " row " << r;
        if (p.two) {
          EXPECT_EQ(KeyAt(zones, 136 + 4, y - 1 + dy), 0x90 + r) << "the second button";
        }
      }
    }
    EXPECT_EQ(KeyAt(zones, 124 + 6, 157 + 4), 0xE1) << "more below, page " << p.page;
    EXPECT_EQ(KeyAt(zones, 136 + 6, 157 + 4), 0xE0) << "more above, page " << p.page;
    EXPECT_EQ(KeyAt(zones, 200 + 6, 157 + 4), 0xE2) << "the default action, page " << p.page;
    EXPECT_EQ(KeyAt(zones, 230, 157 + 4), 0xE2) << "its label, page " << p.page;
  }
  const auto flight = ZonesAt(FlightMenuClickZones.addr);
  for (int r = 0; r < 4; r++) EXPECT_EQ(KeyAt(flight, 40, 20 + 30 * r + 4), '1' + r) << r;
  EXPECT_EQ(KeyAt(flight, 40, 144), '5');
}

// The pictures: the markers 16 x 10 (two side by side at 124 and 136 read as two buttons),
// the faces inside the middle the console lends (x 80 to 233, lines 168 to 199), the icons
// at its left.
TEST_F(MenuContent, PicturesFitWhereTheyAreDrawn) {
  struct Case {
    uint32_t addr;
    int x, y, w, h;
  } cases[] = {{RowMarker.addr, 124, 14, 16, 10},   {MoreBelowMarker.addr, 124, 156, 16, 10},
               {MoreAboveMarker.addr, 136, 156, 16, 10}, {WindowFace.addr, 89, 169, 144, 30},
               {WindowFaceAlt.addr, 89, 169, 144, 30},   {CallIcon.addr, 88, 169, 16, 12},
               {AlarmIcon.addr, 88, 169, 16, 12}};
  for (const Case& c : cases) {
    EXPECT_EQ(16 * int(AbsW(c.addr)), c.w) << std::hex << c.addr;
    EXPECT_EQ(int(AbsW(c.addr + 2)), c.h) << std::hex << c.addr;
    if (c.y >= 168) {
      EXPECT_GE(c.x, 80);
      EXPECT_LE(c.x + c.w, 234);
      EXPECT_LE(c.y + c.h, 200);
    }
  }
  // The vertical blank shows a palette pair's halves on alternate frames: the pages' two are
  // one, or the pages blink.
  for (uint32_t i = 0; i < 16; i++)
    EXPECT_EQ(AbsW(MenuPalettePair.addr + 2 * i), AbsW(MenuPalettePair.addr + 32 + 2 * i)) << "colour " << i;
  EXPECT_EQ(AbsW(MenuPalettePair.addr + 28), 0x124u) << "colour 14, the pages' blue";
  // The window's texts start right of the face's emblem and end inside the middle.
  const uint32_t layout = MenuWindowLayout.addr;
  for (uint32_t off : {2u, 10u}) EXPECT_LE(int(AbsW(layout + off + 2)) + int(AbsW(layout + off + 6)), 234);
  EXPECT_GE(int(AbsW(layout + 2 + 2)), 88 + 16) << "the messages right of the icons";
}

// The ship and trade pages' texts with their largest values: the rows in their row, the
// messages in a plain window of three lines, the headings beside the title, the ship page's
// figures right of the picture.
TEST_F(MenuContent, TheShipAndTradeTextsFit) {
  // The item kinds' names are module 7's texts, the positions' module 3's.
  SetModule(3, ModuleHeader3.addr, MemReadLong(ModuleHeader3.addr));
  SetModule(7, ModuleHeader7.addr, MemReadLong(ModuleHeader7.addr));
  std::vector<uint32_t> names, kinds;
  for (uint32_t id = 0x9873; id <= 0x989F; id++) names.push_back(id);
  for (uint32_t i = 0; i <= 30; i++) kinds.push_back(0x8E00 + i);
  for (uint32_t id : names) {
    EXPECT_FALSE(Plain(id).empty()) << std::hex << id;
    EXPECT_TRUE(OneLine(0x986E, 177, 65535 * 12, 65535 * 12, 0, id)) << std::hex << id << ": " << Plain(0x986E, 0, 0, 0, id);
    EXPECT_LE(Lines(0x98E9, 150, 99999999, 0, 0, id).size(), 3u) << std::hex << id;
    EXPECT_LE(Lines(0x98EA, 150, 0, 99999999, 0, id).size(), 3u) << std::hex << id;
  }
  for (uint32_t id : kinds) EXPECT_TRUE(OneLine(0x9831, 177, uint32_t(-32768), 65535, 65535, id)) << std::hex << id;
  for (uint32_t t = 0; t < 60; t += 2) {
    const uint32_t type = AbsW(StatsOf(20 + int(t)) + 14);
    EXPECT_TRUE(OneLine(0x9811, 177, 8000000, uint32_t(-8000000), 0, type)) << Plain(0x9811, 8000000, uint32_t(-8000000), 0, type);
  }
  for (uint32_t i = 0; i < 19; i++)
    EXPECT_TRUE(OneLine(0x9812, 177, i, AbsW(EquipmentRepairTable.addr + 4 * i), 65535)) << i;
  for (uint32_t id = 0x9997; id <= 0x999C; id++) EXPECT_TRUE(OneLine(0x9814, 177, id, 0, 100)) << std::hex << id;
  EXPECT_TRUE(OneLine(0x9813, 177, 65535 * 25));
  for (uint32_t id : {0x9815u, 0x9816u, 0x9817u}) EXPECT_TRUE(OneLine(id, 177, 0, 1200000, 65535 * 80)) << std::hex << id;
  for (uint32_t id = 0x986F; id <= 0x9872; id++) EXPECT_TRUE(OneLine(id, 177)) << std::hex << id;
  EXPECT_TRUE(OneLine(0x983F, 177, 65535, 0x8E00, 99999));
  for (uint32_t id : {0x98C9u, 0x98DDu, 0x98DEu, 0x98DFu}) EXPECT_TRUE(OneLine(id, 320 - 120)) << std::hex << id;
  for (uint32_t id : {0x98BFu, 0x98C0u, 0x98C1u}) EXPECT_LE(Lines(id, 121, 0, 0, 0, 0, name).size(), 2u);
  std::vector<uint32_t> windows = {0x98C8, 0x98CA, 0x98CB, 0x98CC, 0x98CD, 0x98CE, 0x98CF, 0x98D0, 0x98D4,
                                   0x98D5, 0x98D6, 0x98D7, 0x98D8, 0x98D9, 0x98DA, 0x98DB, 0x98DC, 0x9917,
                                   0x99BF, 0x99CD, 0x98D3, 0x98EE, 0x98EB};
  for (uint32_t id = 0x98E0; id <= 0x98ED; id++) windows.push_back(id);
  for (uint32_t id : windows) {
    EXPECT_FALSE(Plain(id, 0x8600, 0, 0, 0x9873).empty()) << std::hex << id;
    for (uint32_t q = 0; q < 4; q++)
      EXPECT_LE(Lines(id, 150, 0x8600 + q, 99999999, 99999999, 0x9879).size(), 3u) << std::hex << id;
  }
  // The ship page's four texts right of the picture (x 128), above the status line.
  const uint32_t recs = ShipPageTextRecords.addr;
  for (uint32_t i = 0; i < 4; i++) {
    const uint32_t id = AbsW(recs + 10 * i);
    const int x = int16_t(AbsW(recs + 10 * i + 4)), y = int16_t(AbsW(recs + 10 * i + 6));
    const auto lines = Lines(id, 320 - x, 32767, 32767, 32767, 32767, name);
    EXPECT_LE(y + 10 * int(lines.size()), 138) << std::hex << id;
    EXPECT_GE(x, 120) << std::hex << id;
  }
}

// The services page's and its dialogues' texts with their largest values: the rows in their
// row, the windows and messages in three lines of the plain window, the title beside the
// picture.
TEST_F(MenuContent, TheServicesTextsFit) {
  for (uint32_t id = 0x9840; id <= 0x9849; id++) {
    EXPECT_FALSE(Plain(id).empty()) << std::hex << id;
    if (id != 0x9847) EXPECT_TRUE(OneLine(id, 177, 0, 0, 0, 0x5E5E0001)) << std::hex << id << ": " << Plain(id);
  }
  SetModule(2, ModuleHeader2.addr, MemReadLong(ModuleHeader2.addr));
  for (uint32_t place : {0x00000001u, 0x7FFF7FFFu, 0x12345678u})
    EXPECT_TRUE(OneLine(0x9847, 177, place)) << std::hex << place << ": " << Plain(0x9847, place);
  EXPECT_TRUE(OneLine(0x986D, 177, 0, 0, 100000));
  EXPECT_LE(Lines(0x98BE, 121, 0, 0, 0, 0, name).size(), 2u);
  std::vector<uint32_t> windows = {0x98C6, 0x98C7, 0x9908, 0x99C9, 0x99CA};
  for (uint32_t id = 0x991A; id <= 0x9920; id++) windows.push_back(id);
  for (uint32_t id = 0x9922; id <= 0x9931; id++) windows.push_back(id);
  for (uint32_t id : windows) {
    EXPECT_FALSE(Plain(id).empty()) << std::hex << id;
    EXPECT_LE(Lines(id, 150, 0x5E5E0001, 0x99C8, 65535, 0x5E5E0001).size(), 3u) << std::hex << id << ": " << Plain(id);
  }
  EXPECT_LE(Lines(0x99C8, 150, 0, 0x98C2, 100000).size(), 3u) << "a collection, a cause of the title's length";
}

}  // namespace
}  // namespace menu
