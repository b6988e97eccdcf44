// The destination's body view: the diagram's walk and zones, the keys of the sub-screen, the
// pages and the values of a body's facts.
#include <gtest/gtest.h>

#include <cstring>

#include "modules/place_map/screen_fixture.h"

namespace place {
namespace {

constexpr uint32_t kList = 17348;
constexpr int kBlit = 21, kAddZones = 24, kSquareZone = 25, kDefaultZones = 27, kFormatted = 37, kClearView = 51,
              kFlip = 56, kCopyString = 62;

struct Zone {
  int x, y, half;
  uint32_t key;
};

class BodyView : public MapScreen {
 protected:
  void SetUp() override {
    MapScreen::SetUp();
    for (int k : {kBlit, kSquareZone, kDefaultZones, kClearView, kFlip, kAddZones, 48, 49}) Stub(k);
    for (uint32_t i = 0; i < 62 * 64; i++) MemWriteByte(G + kList + i, 0);
  }
  // Record j: its parent index (1 up, 0 none), class and name.
  static uint32_t Body(int j, int parent, int cls, const char* name = "") {
    const uint32_t r = G + kList + 64 * uint32_t(j);
    MemWriteLong(r, 0x40000040);
    MemWriteWord(r + 8, parent);
    MemWriteWord(r + 10, cls);
    for (size_t i = 0; i <= std::strlen(name); i++) MemWriteByte(r + 34 + uint32_t(i), name[i]);
    return r;
  }
  static void End(int j) { MemWriteLong(G + kList + 64 * uint32_t(j), 0); }
  static int Radius(int cls) {
    const uint32_t area = Sym("BodyIconArea");
    return int16_t(AbsW(area + AbsW(area + uint32_t(cls))));
  }
  static std::vector<Zone> Zones() {
    std::vector<Zone> out;
    for (const Request& c : OfService(kSquareZone))
      out.push_back({int16_t(c.d[0]), int16_t(c.d[1]), int16_t(c.d[2]), c.d[3] & 0xFFFF});
    return out;
  }
  void Diagram() {
    requests.clear();
    Run(Sym("DrawBodyDiagram"));
  }
  void Page(uint32_t k) {
    SetB(eq::MapScreenMode, 1), SetB(eq::MapOverlayMode, 0);
    requests.clear(), texts.clear();
    Frame(k);
  }
};

// The Part's walk: a line down the left, a body's satellites across it, a pair's members
// above and below their centre; every icon its zone, key $80 + its place in the list.
TEST_F(BodyView, TheDiagramsWalk) {
  Diagram();
  EXPECT_EQ(OfService(kDefaultZones).size(), 1u);
  EXPECT_EQ(OfService(kClearView).size(), 1u);
  EXPECT_TRUE(Zones().empty()) << "an empty list";

  const int rs = Radius(44), rw = Radius(20), rm = Radius(6);
  Body(0, 0, 44), Body(1, 0, 20), Body(2, 0, 20), End(3);
  Diagram();
  int y0 = 1 + rs + 3, y1 = y0 + rs + rw + 3, y2 = y1 + rw + rw + 3;
  std::vector<std::pair<int, int>> want = {{25, y0}, {25, y1}, {25, y2}};
  auto zones = Zones();
  ASSERT_EQ(zones.size(), 3u);
  for (size_t i = 0; i < 3; i++) {
    EXPECT_EQ(zones[i].x, want[i].first) << i;
    EXPECT_EQ(zones[i].y, want[i].second) << i;
    EXPECT_EQ(zones[i].key, 0x80 + i);
  }
  EXPECT_EQ(zones[0].half, rs + 1);
  const auto blits = OfService(kBlit);
  ASSERT_EQ(blits.size(), 3u);
  const uint32_t star = Sym("BodyIconArea") + AbsW(Sym("BodyIconArea") + 44);
  EXPECT_EQ(blits[0].a[0], star + 6);
  EXPECT_EQ(int16_t(blits[0].d[0]), 25 - int16_t(AbsW(star + 2)));
  EXPECT_EQ(int16_t(blits[0].d[1]), y0 - int16_t(AbsW(star + 4)));

  // A satellite of record 0 after it: sideways from its centre.
  Body(1, 1, 20), End(2);
  Diagram();
  zones = Zones();
  ASSERT_EQ(zones.size(), 2u);
  EXPECT_EQ(zones[1].x, 25 + rs + rw + 3);
  EXPECT_EQ(zones[1].y, y0);

  // A pair with a moon on each member: the members 29 above and 28 below the centre, the
  // first member's moon on that member's line, the second's across from the centre.
  Body(0, 0, 0), Body(1, 1, 44), Body(2, 1, 44), Body(3, 2, 6), Body(4, 3, 6), End(5);
  Diagram();
  zones = Zones();
  ASSERT_EQ(zones.size(), 5u);
  const int cy = 1 + 12 + 3;
  const std::vector<Zone> pair = {{25, cy, 13, 0x80},
                                  {25, cy - 29, rs + 1, 0x81},
                                  {25, cy + 28, rs + 1, 0x82},
                                  {25 - 25 + 12 + rm + 3, cy - 29, rm + 1, 0x83},
                                  {25 + 12 + rm + 3, cy, rm + 1, 0x84}};
  for (size_t i = 0; i < pair.size(); i++) {
    EXPECT_EQ(zones[i].x, pair[i].x) << i;
    EXPECT_EQ(zones[i].y, pair[i].y) << i;
    EXPECT_EQ(zones[i].half, pair[i].half) << i;
    EXPECT_EQ(zones[i].key, pair[i].key) << i;
  }
  EXPECT_EQ(OfService(kBlit).size(), 4u) << "the centre has no picture";
  // A second member's moon right after the pair goes on that member's line, below.
  Body(3, 3, 6), End(4);
  Diagram();
  zones = Zones();
  ASSERT_EQ(zones.size(), 4u);
  EXPECT_EQ(zones[3].x, 12 + rm + 3);
  EXPECT_EQ(zones[3].y, cy + 28);
  // A record whose parent index is negative ends the diagram.
  Body(0, 0, 44), Body(1, -1, 20), Body(2, 0, 20), End(3);
  Diagram();
  EXPECT_EQ(Zones().size(), 1u);
}

// An icon that would reach below line 167 or past column 319 is not drawn and has no zone;
// the keys after it stay $80 + the list position.
TEST_F(BodyView, IconsThatWouldLeaveTheViewAreLeftOut) {
  const int rs = Radius(44), rw = Radius(20);
  Body(0, 0, 44);
  for (int j = 1; j <= 20; j++) Body(j, 1, 20);
  Body(21, 0, 44), End(22);
  Diagram();
  std::vector<uint32_t> keys;
  for (const Zone& z : Zones()) {
    keys.push_back(z.key);
    EXPECT_LE(z.x + z.half - 1, 319);
    EXPECT_LE(z.y + z.half - 1, 167);
  }
  int last = 0;
  for (int j = 1; j <= 20; j++)
    if (25 + rs + rw + 3 + (j - 1) * (2 * rw + 3) + rw <= 319) last = j;
  ASSERT_GT(last, 5);
  ASSERT_LT(last, 20);
  std::vector<uint32_t> want;
  for (int j = 0; j <= last; j++) want.push_back(0x80 + uint32_t(j));
  want.push_back(0x80 + 21);
  EXPECT_EQ(keys, want);
  EXPECT_EQ(OfService(kBlit).size(), want.size());
  // Down the left: the column stops at the view's bottom.
  for (int j = 0; j < 14; j++) Body(j, 0, 20);
  End(14);
  Diagram();
  for (const Zone& z : Zones()) EXPECT_LE(z.y + rw, 167) << z.key;
  EXPECT_LT(Zones().size(), 14u);
}

// 61 records use the keys $80 to $BC; the walk reads no 62nd record.
TEST_F(BodyView, SixtyOneRecords) {
  Body(0, 0, 44);
  int j = 1;
  for (int planet = 0; planet < 15; planet++) {
    const int p = j;
    Body(j++, 1, 20);
    for (int m = 0; m < 3; m++) Body(j++, p + 1, 6);
  }
  ASSERT_EQ(j, 61);
  Body(61, 0, 44);  // a 62nd record where the list's end long would be
  Diagram();
  const auto zones = Zones();
  ASSERT_EQ(zones.size(), 61u);
  for (size_t i = 0; i < zones.size(); i++) EXPECT_EQ(zones[i].key, 0x80 + i);
  EXPECT_EQ(zones.back().key, 0xBCu);
  // Its last key reaches the last record's page.
  SetB(eq::JumpDestinationSet, 0x80), SetB(eq::destinationAreaByte, 5);
  Page(0xBC);
  EXPECT_EQ(OfService(kFlip).size(), 1u);
}

// The sub-screen's keys: F6 the map again (its zones back), F7 the goods, F8 the area, F10
// the orbit view (module 5's slot 7 with the area byte), the icons, a click elsewhere the
// summary; any other key handed back.
TEST_F(BodyView, EachKey) {
  Body(0, 0, 44, "Kestrane"), Body(1, 1, 22, "Halden"), End(2);
  SetB(eq::destinationAreaByte, 7);
  Page(0xFA);
  auto orbitCalls = [] {
    int n = 0;
    for (const Request& c : requests)
      if (c.a[3] == ProbeHeader(7) && (c.d[7] & 0xFF) == 7) n++;
    return n;
  };
  EXPECT_EQ(orbitCalls(), 1) << "module 5's slot 7 with the area byte";
  for (uint32_t key : {0xBDu, 0xF9u, uint32_t('q')}) {
    Page(key);
    ASSERT_EQ(OfService(kUngetKey).size(), 1u) << key;
    EXPECT_EQ(OfService(kUngetKey)[0].d[0] & 0xFF, key);
    EXPECT_EQ(B(eq::MapScreenMode), 1u);
  }
  SetB(eq::classifiedBodyCount, 2);
  Page(0xFF);
  EXPECT_TRUE(Find("2 bodies charted"));
  EXPECT_EQ(OfService(kFlip).size(), 1u);
  Page(0x81);
  // Its name, the separator and its kind, each after the last.
  const Shown *name = Find("Halden"), *dash = Find(" - "), *kind = Find("Settled world");
  ASSERT_TRUE(name && dash && kind);
  EXPECT_EQ(dash->x, name->x + 6 * 6);
  EXPECT_EQ(kind->x, dash->x + 3 * 6);
  EXPECT_EQ(kind->y, name->y);
  Page(0x82);
  EXPECT_TRUE(OfService(kFlip).empty()) << "past the list's end: nothing";
  Page(0xF6);
  EXPECT_EQ(B(eq::MapScreenMode), 0xFFu);
  EXPECT_EQ(B(eq::MapOverlayMode), 0xFFu);
  EXPECT_EQ(OfService(49).size(), 1u) << "the default palettes";
  ASSERT_EQ(OfService(kAddZones).size(), 1u);
  EXPECT_EQ(OfService(kAddZones)[0].a[0], Sym("MapScreenZones")) << "the map's own zones again";
  EXPECT_EQ(OfService(kDefaultZones).size(), 1u);
  // With no bodies to show the orbit view is not opened.
  SetB(eq::destinationAreaByte, 0);
  Page(0xFA);
  EXPECT_EQ(orbitCalls(), 0);
}

// Opening: the palette, the mode picture, the list made by module 0 for the destination; an
// area of byte 0 shows the message and leaves an empty list.
TEST_F(BodyView, OpeningWithAndWithoutAList) {
  Body(0, 0, 44), End(1);
  MapOn(20, 20);
  SetB(eq::JumpDestinationSet, 0x80), SetB(eq::destinationAreaByte, 0);
  Frame(0xF6);
  EXPECT_EQ(B(eq::MapScreenMode), 1u);
  EXPECT_EQ(B(eq::MapOverlayMode), 0u);
  EXPECT_EQ(AbsL(G + kList), 0u) << "an empty list, not the last user's";
  EXPECT_TRUE(OfModule(0).empty());
  EXPECT_TRUE(Find("No survey of this place"));
  EXPECT_EQ(OfService(48)[0].a[0], Sym("BodyViewPalette"));
  Page(0x80);
  EXPECT_TRUE(OfService(kFlip).empty()) << "no records: an icon key does nothing";
  Page(0xF7);
  EXPECT_TRUE(Zones().empty());
  MapOn(20, 20);
  SetB(eq::JumpDestinationSet, 0x80), SetB(eq::destinationAreaByte, 9);
  SetL(eq::destinationSeed, 0x11112222), SetL(eq::destinationSeed + 4, 0x33334444);
  SetW(eq::destinationWord, 0x0345), SetL(eq::destinationPlaceId, 0xA90DC701);
  requests.clear();
  Frame(0xF6);
  ASSERT_EQ(OfModule(0).size(), 1u);
  const Request g = OfModule(0)[0];
  EXPECT_EQ(g.d[0], 0x11112222u);
  EXPECT_EQ(g.d[1], 0x33334444u);
  EXPECT_EQ(g.d[2] & 0xFF, 0u) << "the list only";
  EXPECT_EQ(g.d[3], 3u);
  EXPECT_EQ(g.d[6], 0xA90DC701u);
  EXPECT_EQ(g.d[7] & 0xFF, 9u);
  EXPECT_EQ(g.a[0], G + kList);
  EXPECT_EQ(g.a[2], G + eq::destinationName);
}

// The goods page: the columns by flag, 11 lines at most a column.
TEST_F(BodyView, GoodsInTheirColumns) {
  Probe(6, 7);
  Stub(kFormatted);
  constexpr uint32_t kFlags = 0xA0000;
  const uint8_t flags[31] = {0x80, 0x05, 0x0D, 0x03, 0x0C, 0x02, 0x0A, 0x87, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05,
                             0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05};
  for (uint32_t i = 0; i < 31; i++) MemWriteByte(kFlags + i, flags[i]);
  auto previous = onRequest;
  onRequest = [previous](Request& c) {
    previous(c);
    if (c.Is(Request::Module, 6, 7)) Regs[A0] = kFlags;
  };
  SetB(eq::destinationAreaByte, 3);
  Page(0xF7);
  std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> lines;
  for (const Request& c : OfService(kFormatted)) lines.push_back({c.d[0] & 0xFFFF, c.d[5] & 0xFFFF, c.d[6] & 0xFFFF});
  std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> want = {
      {0x8E00, 256, 69}, {0x8E01, 2, 69}, {0x8E02, 128, 69}, {0x8E03, 65, 69}, {0x8E04, 193, 69}, {0x8E07, 256, 78}};
  for (uint32_t i = 8, y = 78; y <= 159; i++, y += 9) want.push_back({0x8E00 + i, 2, y});
  EXPECT_EQ(lines, want);
  for (const Request& c : OfService(kFormatted)) EXPECT_EQ(c.d[4] & 0xFFFF, 11u);
  EXPECT_TRUE(Find("Much wanted"));
}

// A body's facts: the mass, the temperature, the orbit and period lines by their pairs, at
// the edges of their shifts; a pair member's span; the unit sets.
TEST_F(BodyView, FactsAndTheirValues) {
  Stub(kCopyString);
  struct Call {
    uint32_t sel, d1, d2, d3;
  };
  auto calls = [] {
    std::vector<Call> out;
    for (const Request& c : OfService(kCopyString)) out.push_back({(c.d[0] & 0xFFFF) + 2, c.d[1], c.d[2], c.d[3]});
    return out;
  };
  auto mass = [](uint32_t m, int e) {
    uint32_t v = 0xFFFFFFFF;
    if (e <= 95) {
      const int n = (95 - e) & 63;
      v = n >= 32 ? 0 : (((2 * m) & 0xFFFF) << 16) >> n;
    }
    return uint32_t(((uint64_t(v & 0xFFFF) * 43866 >> 16) + uint64_t(v >> 16) * 43866) >> 2);
  };
  SetB(eq::destinationAreaByte, 3);
  struct Case {
    uint16_t m, e, m2, e2, a, b;
  } cases[] = {{0x4000, 95, 0x4000, 68, 0x6000, 5}, {0x7FFF, 96, 0x5000, 69, 0x6000, 20},
               {0x5555, 80, 0x4000, 60, 0x6000, 28}, {0x4000, 10, 0x7000, 40, 0x4000, 56},
               {0x4000, 30, 0x4000, 30, 0x4000, 57}, {0x4000, 50, 0xC000, 70, 0, 0}};
  const uint32_t sets = Sym("BodyUnitSets");
  for (const Case& c : cases) {
    const uint32_t r = Body(0, 0, 20, "Rock");
    End(1);
    MemWriteWord(r + 0, c.m), MemWriteWord(r + 2, c.e);
    MemWriteWord(r + 14, c.m2), MemWriteWord(r + 16, c.e2);
    MemWriteWord(r + 20, c.a), MemWriteWord(r + 22, c.b);
    MemWriteWord(r + 28, 77), MemWriteWord(r + 30, 0x4000), MemWriteWord(r + 32, 300);
    Page(0x80);
    const auto got = calls();
    const Call* massLine = nullptr;
    const Call* period = nullptr;
    const Call* orbit = nullptr;
    for (const Call& k : got) {
      if (k.sel == 2 * 161) massLine = &k;
      if (k.sel >= 2 * 164 && k.sel <= 2 * 166) period = &k;
      if (k.sel == 2 * 162) orbit = &k;
    }
    ASSERT_TRUE(massLine);
    EXPECT_EQ(massLine->d2, mass(c.m, int16_t(c.e))) << c.e;
    EXPECT_EQ(int32_t(massLine->d1), 300 - 273);
    ASSERT_TRUE(orbit);
    int32_t span;
    const int32_t p = int32_t(uint32_t(int16_t(c.m2) * 30106 * 2) & 0xFFFF0000);
    if (int16_t(c.e2) > 68) span = p >= 0 ? 0x7FFFFFFF : int32_t(0x80000000);
    else span = ((68 - int16_t(c.e2)) & 63) >= 32 ? (p < 0 ? -1 : 0) : p >> ((68 - int16_t(c.e2)) & 63);
    EXPECT_EQ(int32_t(orbit->d1), span) << c.e2;
    EXPECT_EQ(orbit->d2, 77u);
    EXPECT_EQ(orbit->d3, 0x4000u * 3600 >> 16);
    if (!c.a) {
      EXPECT_FALSE(period) << "no third pair";
      continue;
    }
    ASSERT_TRUE(period);
    const int set = int16_t(c.b) > 27 ? 2 : int16_t(c.b) > 19 ? 1 : 0;
    const int F = int16_t(AbsW(sets + 6 * uint32_t(set))), S = int16_t(AbsW(sets + 6 * uint32_t(set) + 2));
    EXPECT_EQ(period->sel, AbsW(sets + 6 * uint32_t(set) + 4));
    const uint32_t w = ((uint32_t(int32_t(F) * int16_t(c.a) * 2) >> 16) * 2) & 0xFFFF;
    const int sb = S + int16_t(c.b);
    const uint32_t value = sb > 32 ? 0xFFFFFFFF : ((32 - sb) & 63) >= 32 ? 0 : (w << 16) >> ((32 - sb) & 63);
    EXPECT_EQ(period->d2, value) << "S + b " << sb;
    EXPECT_EQ(period->d1, c.b);
  }
  // A pair's member: its span line, the radius doubled.
  Body(0, 0, 0), Body(1, 1, 44), Body(2, 1, 44), Body(3, 2, 20), End(4);
  for (int j : {1, 2, 3}) {
    MemWriteWord(G + kList + 64 * uint32_t(j) + 14, 0x4000), MemWriteWord(G + kList + 64 * uint32_t(j) + 16, 60);
    Page(0x80 + uint32_t(j));
    const uint32_t plain = uint32_t(int32_t(uint32_t(0x4000 * 30106 * 2) & 0xFFFF0000) >> 8);
    bool found = false;
    for (const Call& k : calls())
      if (k.sel == 2 * 162 || k.sel == 2 * 163) {
        found = true;
        EXPECT_EQ(k.sel, j < 3 ? 2u * 163 : 2u * 162) << j;
        EXPECT_EQ(k.d1, j < 3 ? 2 * plain : plain) << j;
      }
    EXPECT_TRUE(found) << j;
  }
}

// The surface ports after a body, joined by commas within the text buffer; a body with none
// shows the text that it has none; a port's name line lies lower.
TEST_F(BodyView, CompanionsAndNameLines) {
  SetB(eq::destinationAreaByte, 3);
  Body(0, 0, 22, "Halden"), Body(1, 1, 70, "Alpha Port"), Body(2, 1, 70, "Beta Field"), Body(3, 1, 6, "Pell"), End(4);
  Page(0x80);
  EXPECT_TRUE(Showed("Alpha Port,Beta Field"));
  const Shown* name = Find("Halden");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->y, 95u);
  EXPECT_EQ(name->x, 10u);
  EXPECT_EQ(name->colour, 11u);
  Page(0x83);
  EXPECT_TRUE(Showed("No surface ports"));
  Page(0x81);
  EXPECT_TRUE(Find("Surface port")) << "the surface port's own kind name";
  const Shown* port = Find("Alpha Port");
  ASSERT_TRUE(port);
  EXPECT_EQ(port->y, 125u);
  // More names than the buffer holds: cut at its 511 letters.
  for (int j = 1; j <= 30; j++) Body(j, 1, 70, "A long surface port nam");
  End(31);
  Page(0x80);
  bool cut = false;
  for (const Shown& t : texts) cut = cut || (t.text.size() == 511 && t.text.rfind("A long", 0) == 0);
  EXPECT_TRUE(cut);
}

}  // namespace
}  // namespace place
