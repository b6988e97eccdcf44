// Module 13: the composite picture of a code and the page's flags, with the background quad
// and the blits recorded (FillQuad and BlitBitmap stood in for), and the kit held to its
// grid: every table's parts on one rectangle in the picture area, and no part's edge standing
// out from what lies beneath it in any picture the pages draw (docs/pictures.md).
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "ship_fixture.h"

namespace pictures {
namespace {

using namespace ship;
namespace sym = zt3_sym;

constexpr int kFillQuad = 42, kBlit = 21;

struct Draw {
  uint32_t record;  // the part record: x, y, the bitmap
  bool operator==(const Draw& o) const { return record == o.record; }
};

uint32_t Base(uint32_t code) { return code & 1 ? sym::PictureSet1.addr : sym::PictureSet0.addr; }
// The record of a table's part, as the tables give it: the signed word at base + table + index.
uint32_t Record(uint32_t base, int table, int index) {
  return base + uint32_t(int16_t(AbsW(base + uint32_t(table + index))));
}

// The draws a code and flags make, from the bits as the page's picture takes them: the
// table displacement and the three code bits (times 2) of each part in the order drawn.
std::vector<uint32_t> Expected(uint32_t code, int flags) {
  const uint32_t b = Base(code);
  auto bits = [&](int lo) { return int((code >> lo) & 7) * 2; };
  std::vector<uint32_t> out;
  const int v = flags & 6;
  if (v == 0) {
    out.push_back(Record(b, 64, bits(1)));
    out.push_back(Record(b, -64, bits(5)));
  } else if (v == 6) {
    out.push_back(Record(b, 78, 6));
  }
  const int person[7][2] = {{48, 8}, {-32, 11}, {-16, 11}, {0, 14}, {16, 17}, {32, 20}, {-48, 23}};
  for (const auto& p : person) out.push_back(Record(b, p[0], bits(p[1])));
  if (v == 2 || v == 4) out.push_back(Record(b, 78, v));
  return out;
}
int PaletteEntry(uint32_t code, int flags) { return flags ? (flags & 0x38) >> 3 : int((code >> 25) & 7); }

class Pictures : public ShipTest {
 protected:
  void SetUp() override {
    ShipTest::SetUp();
    Stub(kFillQuad);
    Stub(kBlit);
  }
  // Slot 7 of module 13 with the code and the flags, the other registers marked.
  void Picture(uint32_t code, int flags) {
    requests.clear();
    Regs[D0] = code;
    Regs[D1] = 0xABCD0000u | uint32_t(flags);
    Regs[A5] = sym::ServiceJumpTable.addr;
    Run(sym::ModuleHeader13.addr + 4 + 4 * 7);
  }
};

TEST_F(Pictures, TheCodesBitsPickThePartsInTheirOrder) {
  const uint32_t mixed = 0x9B5E3A6C;  // every field a different index
  struct Case {
    uint32_t code;
    int flags;
    const char* what;
  } cases[] = {
      {mixed, 0, "flags 0: the room and the person, the palette from the code"},
      {mixed | 1, 0, "the same indices from the other set"},
      {0x00000000, 0, "every index 0, palette entry 0"},
      {0xFFFFFFFF, 0, "every index 7, set 1, palette entry 7"},
      {0x0E000000, 0, "bits 25-27 alone: entry 7, the parts of index 0"},
      {mixed, 28, "the docked menu: the counter in front, entry 3"},
      {mixed | 1, 12, "the sub-menu and the yards: the counter, entry 1"},
      {mixed, 38, "an offer board: the board behind, entry 4"},
      {mixed | 1, 54, "the other board: the board behind, entry 6"},
      {mixed, 58, "the penalty desk: the grille in front, entry 7"},
      {0x12345679, 0x38, "flags with no variant: the person alone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture(c.code, c.flags);
    ASSERT_FALSE(requests.empty());
    // The background first, its nine words in FillQuad's registers, sign-extended.
    const Request& quad = requests[0];
    ASSERT_TRUE(quad.Is(Request::Service, kFillQuad));
    for (int i = 0; i < 8; i++)
      EXPECT_EQ(quad.d[i], uint32_t(int32_t(int16_t(AbsW(sym::PictureBackground.addr + 2 * uint32_t(i)))))) << i;
    EXPECT_EQ(quad.a[0], AbsW(sym::PictureBackground.addr + 16));
    // Then the parts, each blitted at its record's place.
    std::vector<uint32_t> got;
    for (size_t k = 1; k < requests.size(); k++) {
      const Request& r = requests[k];
      ASSERT_TRUE(r.Is(Request::Service, kBlit)) << k;
      const uint32_t record = r.a[0] - 4;
      EXPECT_EQ(int16_t(r.d[0]), int16_t(AbsW(record)));
      EXPECT_EQ(int16_t(r.d[1]), int16_t(AbsW(record + 2)));
      got.push_back(record);
    }
    EXPECT_EQ(got, Expected(c.code, c.flags));
    // Colours 1 to 4 of both pending palettes, and nothing else of them.
    const uint32_t entry = sym::PicturePalettes.addr + 8 * uint32_t(PaletteEntry(c.code, c.flags));
    for (uint32_t i = 0; i < 4; i++) {
      EXPECT_EQ(W(eq::pendingPalettes + 2 + 2 * i), AbsW(entry + 2 * i)) << i;
      EXPECT_EQ(W(eq::pendingPalettes + 34 + 2 * i), AbsW(entry + 2 * i)) << i;
    }
    // d1, a5 and a6 kept; a1 the set's base.
    EXPECT_EQ(Regs[D1], 0xABCD0000u | uint32_t(c.flags));
    EXPECT_EQ(Regs[A5], sym::ServiceJumpTable.addr);
    EXPECT_EQ(Regs[A6], 0x148u);
    EXPECT_EQ(Regs[A1], Base(c.code));
  }
}

TEST_F(Pictures, OnlyColoursOneToFourOfThePalettesChange) {
  for (uint32_t i = 0; i < 32; i++) SetW(eq::pendingPalettes + 2 * i, 0x700 + i);
  Picture(0x9B5E3A6C, 28);
  for (uint32_t i = 0; i < 32; i++)
    if (i % 16 < 1 || i % 16 > 4) EXPECT_EQ(W(eq::pendingPalettes + 2 * i), 0x700 + i) << i;
}

// The view shows the pending pair's first palette on even vertical blanks and its second on
// odd ones: on a docked page (the menus' pair) with its picture the two are the same, so the
// picture holds still.
TEST_F(Pictures, TheDockedPagesPictureHoldsStill) {
  for (int flags : {0, 28, 12, 38, 54, 58}) {
    for (uint32_t i = 0; i < 32; i++) SetW(eq::pendingPalettes + 2 * i, AbsW(sym::MenuPalettePair.addr + 2 * i));
    Picture(0x2E97C05A, flags);
    for (uint32_t i = 0; i < 16; i++)
      EXPECT_EQ(W(eq::pendingPalettes + 2 * i), W(eq::pendingPalettes + 32 + 2 * i)) << "flags " << flags << " colour " << i;
  }
}

// ---- The kit -----------------------------------------------------------------------------

struct Part {
  uint32_t record;
  int x, y, w, h;
  int At(int px, int py) const {  // the colour at a screen pixel inside the part
    const uint32_t bmp = record + 4, groups = AbsW(bmp), plane = 2 * groups * uint32_t(h);
    const int cx = px - x, cy = py - y;
    const uint32_t word = bmp + 4 + 2 * (uint32_t(cy) * groups + uint32_t(cx) / 16);
    int v = 0;
    for (uint32_t p = 0; p < 4; p++) v |= int((AbsW(word + p * plane) >> (15 - cx % 16)) & 1) << p;
    return v;
  }
  bool Holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};
Part PartAt(uint32_t record) {
  return {record, int16_t(AbsW(record)), int16_t(AbsW(record + 2)), 16 * int(AbsW(record + 4)),
          int(AbsW(record + 6))};
}

// The picture area: the menu page's backdrop quad, corners 0 and 3.
struct Area {
  int x1, y1, x2, y2;
};
Area PictureArea() {
  const uint32_t q = sym::PictureBackdrop.addr;
  return {int16_t(AbsW(q)), int16_t(AbsW(q + 2)), int16_t(AbsW(q + 12)), int16_t(AbsW(q + 14))};
}

using Kit = Kernel;

TEST_F(Kit, EachTableSharesOneRectangleInsideThePictureArea) {
  const Area area = PictureArea();
  // The background fills the same rectangle as the page's backdrop.
  for (uint32_t i = 0; i < 8; i++) EXPECT_EQ(AbsW(sym::PictureBackground.addr + 2 * i), AbsW(sym::PictureBackdrop.addr + 2 * i)) << i;
  const int tables[9] = {64, -64, 48, -32, -16, 0, 16, 32, -48};
  for (uint32_t base : {sym::PictureSet0.addr, sym::PictureSet1.addr}) {
    for (int t : tables) {
      const Part first = PartAt(Record(base, t, 0));
      for (int i = 0; i < 16; i += 2) {
        const Part p = PartAt(Record(base, t, i));
        SCOPED_TRACE("table " + std::to_string(t) + " index " + std::to_string(i));
        EXPECT_EQ(p.x, first.x);
        EXPECT_EQ(p.y, first.y);
        EXPECT_EQ(p.w, first.w);
        EXPECT_EQ(p.h, first.h);
      }
    }
    for (int t : tables)
      for (int i = 0; i < 16; i += 2) {
        const Part p = PartAt(Record(base, t, i));
        EXPECT_GE(p.x, area.x1);
        EXPECT_GE(p.y, area.y1);
        EXPECT_LE(p.x + p.w - 1, area.x2);
        EXPECT_LE(p.y + p.h - 1, area.y2);
      }
    for (int i : {2, 4, 6}) {
      const Part p = PartAt(Record(base, 78, i));
      EXPECT_GE(p.x, area.x1);
      EXPECT_LE(p.x + p.w - 1, area.x2);
      EXPECT_LE(p.y + p.h - 1, area.y2);
    }
    // The two sets hold different parts.
  }
  EXPECT_NE(Record(sym::PictureSet0.addr, 0, 0), Record(sym::PictureSet1.addr, 0, 0));
}

// Pictures of many codes for every flags value the pages pass, composed as the module draws
// them: where a part's pixel on its rectangle's edge differs from what it covers, the pixel
// beyond that edge must belong to another part (the parts adjoin there), never to the bare
// background: no part shows its rectangle. The overlays in front stand out by design.
TEST_F(Kit, NoPartShowsItsRectangle) {
  const Area area = PictureArea();
  const int background = int(AbsW(sym::PictureBackground.addr + 16)) / 4;
  std::mt19937 rng(7);
  int checked = 0;
  for (int flags : {0, 28, 12, 38, 54, 58})
    for (int n = 0; n < 48; n++) {
      const uint32_t code = rng();
      const std::vector<uint32_t> draws = Expected(code, flags);
      std::vector<Part> parts;
      for (uint32_t r : draws) parts.push_back(PartAt(r));
      const bool frontOverlay = (flags & 6) == 2 || (flags & 6) == 4;
      std::vector<int> screen(320 * 200, -1);
      for (int y = area.y1; y <= area.y2; y++)
        for (int x = area.x1; x <= area.x2; x++) screen[size_t(y * 320 + x)] = background;
      for (size_t k = 0; k < parts.size(); k++) {
        const Part& p = parts[k];
        const bool front = frontOverlay && k + 1 == parts.size();
        for (int y = p.y; y < p.y + p.h; y++)
          for (int x = p.x; x < p.x + p.w; x++) {
            const int c = p.At(x, y);
            const bool edge = x == p.x || y == p.y || x == p.x + p.w - 1 || y == p.y + p.h - 1;
            if (!front && edge && c != screen[size_t(y * 320 + x)]) {
              // The neighbours beyond the edge: each must be another part's.
              const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
              for (int d = 0; d < 4; d++) {
                const int nx = x + dx[d], ny = y + dy[d];
                if (p.Holds(nx, ny)) continue;
                if (nx < area.x1 || nx > area.x2 || ny < area.y1 || ny > area.y2) continue;  // runs out of the picture
                bool other = false;
                for (size_t j = 0; j < parts.size(); j++)
                  if (j != k && parts[j].Holds(nx, ny)) other = true;
                EXPECT_TRUE(other) << "flags " << flags << " code " << std::hex << code << std::dec << ": part "
                                   << k << " at " << x << "," << y << " shows its edge";
                checked++;
              }
            }
            screen[size_t(y * 320 + x)] = c;
          }
      }
    }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace pictures
