// The place map viewer: its passes frame by frame, the samples of each block, the zoom and its
// bounds, the keys that close it, and the labels.
#include <gtest/gtest.h>

#include "modules/place_map/screen_fixture.h"

namespace place {
namespace {

class Viewer : public MapScreen {
 protected:
  static constexpr int kFlip = 56, kSetPalettes = 48, kDefaultPalettes = 49;
  void SetUp() override {
    MapScreen::SetUp();
    for (int k : {kFlip, kSetPalettes, kDefaultPalettes}) Stub(k);
    spans = 0;
    for (auto& line : picture) line.fill(0xEE);
    hcalls[eq::hcHLine] = [] {
      spans++;
      const uint32_t at = Regs[A3] - AbsL(zt3_sym::equ::drawTarget);
      const uint32_t line = at / 320, x = Regs[D4] & 0xFFFF, n = Regs[D5] & 0xFFFF;
      for (uint32_t i = 0; i < n; i++)
        if (line < 168 && x + i < 320) picture[line][x + i] = uint8_t(Regs[D1] / 4);
    };
  }
  static inline int spans;
  static inline std::array<std::array<uint8_t, 320>, 168> picture;
  static uint8_t ClassColour(uint32_t height) { return uint8_t(MemReadByte(Sym("MapColourTable") + ((height & 0xFFFF) >> 10))); }
  void Open(uint32_t x, uint32_t y, uint32_t zoom) {
    MapOn(x, y);
    SetW(eq::mapViewZoom, zoom);
    Frame(0xFA);
  }
  int Flips() { return int(OfService(kFlip).size()); }
};

// F10 draws the coarse pass at once; the next idle frames the medium and the fine; then
// nothing. Each closing with the overlay and a flip.
TEST_F(Viewer, PassesFrameByFrame) {
  Open(5912, 5412, 3);
  EXPECT_EQ(B(eq::MapScreenMode), 2u);
  EXPECT_EQ(B(eq::MapOverlayMode), 0u);
  EXPECT_EQ(OfService(kSetPalettes).size(), 1u);
  EXPECT_EQ(OfService(kSetPalettes)[0].a[0], Sym("PlaceMapViewPalette"));
  EXPECT_EQ(spans, 13440);
  EXPECT_EQ(B(eq::mapViewPassesLeft), 2u);
  EXPECT_EQ(L(eq::mapRandomState), 0x12345678u);
  EXPECT_EQ(L(eq::mapRandomState + 4), 0x87654321u);
  EXPECT_EQ(Flips(), 1);
  spans = 0;
  Frame();
  EXPECT_EQ(spans, 26880);
  EXPECT_EQ(B(eq::mapViewPassesLeft), 1u);
  spans = 0;
  Frame();
  EXPECT_EQ(spans, 53760);
  EXPECT_EQ(B(eq::mapViewPassesLeft), 0u);
  EXPECT_EQ(Flips(), 3);
  spans = 0;
  Frame();
  EXPECT_EQ(spans, 0) << "complete: nothing drawn";
  EXPECT_EQ(Flips(), 3);
  EXPECT_EQ(B(eq::MapScreenMode), 2u);
}

// Every block shows the class colour of the height at its centre: at zoom 1 the fine pass
// samples whole cells, x = X + column - 159, y = Y + 83 - line; the coarse and medium by their
// own offsets.
TEST_F(Viewer, EachBlockSamplesItsCentre) {
  const uint32_t X = 5900, Y = 5400;
  Open(X, Y, 1);
  auto check = [&](int k, int zoom, const char* what) {
    int wrong = 0;
    for (int l = 0; l < 168; l += k)
      for (int c = 0; c < 320; c += k) {
        const int off = k == 1 ? 159 : k == 2 ? 159 : 158, offy = k == 4 ? 82 : 83;
        const int half = k == 1 ? (zoom >> 1) : 0;
        const uint16_t x = uint16_t(int(X) + (c - off) * zoom - half), y = uint16_t(int(Y) + (offy - l) * zoom + half);
        if (picture[size_t(l)][size_t(c)] != ClassColour(RefHeight(x, y, zoom - 1)) && wrong++ < 3)
          ADD_FAILURE() << what << " column " << c << " line " << l;
      }
    EXPECT_EQ(wrong, 0) << what;
  };
  check(4, 1, "coarse, zoom 1");
  Frame();
  check(2, 1, "medium, zoom 1");
  Frame();
  check(1, 1, "fine, zoom 1");
  Frame(0xF8), Frame(0xF8), Frame(0xF8), Frame(0xF8), Frame(0xF8);
  EXPECT_EQ(W(eq::mapViewZoom), 6u);
  Frame(), Frame();
  check(1, 6, "fine, zoom 6");
  // Zoom 300: the picture wider than the map wraps; the off-map samples are class 0.
  SetW(eq::mapViewZoom, 299);
  Frame(0xF8);
  Frame(), Frame();
  check(1, 300, "fine, zoom 300");
}

// The zoom keys and held clicks restart from the coarse pass; the bounds ignore a step; F9
// is used up; another click lets the next pass come.
TEST_F(Viewer, ZoomBoundsAndClicks) {
  Open(5912, 5412, 1);
  Frame();
  ASSERT_EQ(B(eq::mapViewPassesLeft), 1u);
  spans = 0;
  Frame(0xF7);
  EXPECT_EQ(W(eq::mapViewZoom), 1u) << "not below 1";
  EXPECT_EQ(spans, 0);
  EXPECT_EQ(B(eq::mapViewPassesLeft), 1u);
  Frame(0xF8);
  EXPECT_EQ(W(eq::mapViewZoom), 2u);
  EXPECT_EQ(B(eq::mapViewPassesLeft), 2u) << "a zoom during the fine pass's turn restarts";
  EXPECT_EQ(spans, 13440);
  spans = 0;
  Frame(0, 0xF8);
  EXPECT_EQ(W(eq::mapViewZoom), 3u) << "a held click zooms too";
  EXPECT_EQ(spans, 13440);
  Frame(0, 0xF7);
  EXPECT_EQ(W(eq::mapViewZoom), 2u);
  spans = 0;
  Frame(0, 0xFF);
  EXPECT_EQ(spans, 26880) << "another click: the next pass";
  EXPECT_EQ(B(eq::MapScreenMode), 2u);
  spans = 0;
  Frame(0xF9);
  EXPECT_EQ(spans, 0);
  EXPECT_EQ(B(eq::MapScreenMode), 2u);
  SetW(eq::mapViewZoom, 32767);
  Frame(0xF8);
  EXPECT_EQ(W(eq::mapViewZoom), 32767u) << "not past 32,767";
  EXPECT_EQ(spans, 0);
}

// F10 closes; any other key closes and is handed to the map screen in the same frame.
TEST_F(Viewer, ClosingKeys) {
  for (uint32_t k : {0xFAu, 0xFFu, uint32_t('c')}) {
    requests.clear();
    Open(5912, 5412, 4);
    Frame();
    requests.clear();
    SetB(eq::mapOptionsPanelOpen, 1);
    Frame(k);
    EXPECT_EQ(B(eq::MapScreenMode), 0xFFu) << k;
    EXPECT_EQ(B(eq::MapOverlayMode), 0xFFu);
    EXPECT_EQ(B(eq::mapOptionsPanelOpen), 0u);
    EXPECT_EQ(OfService(kDefaultPalettes).size(), 1u);
    EXPECT_EQ(W(eq::mapViewZoom), 4u) << "kept for the next time";
    EXPECT_EQ(B(eq::mapViewPassesLeft), 1u);
    const auto back = OfService(kUngetKey);
    if (k == 0xFA) {
      EXPECT_TRUE(back.empty());
    } else {
      ASSERT_EQ(back.size(), 1u);
      EXPECT_EQ(back[0].d[0] & 0xFF, k);
    }
    EXPECT_EQ(OfService(kReadKey).size(), 2u) << "the map screen's frame reads again";
  }
}

// The labels the zoom shows, at dx / zoom + 162 and 81 - dy / zoom; a label at y 160 is
// left out, at 159 drawn; the scan ends at the first entry below the zoom.
TEST_F(Viewer, LabelsAndTheScale) {
  const uint32_t kx = 5916, ky = 5409;  // Kestrane's label
  for (auto [dy, shown] : {std::pair{78, true}, {79, false}, {-500, true}}) {
    texts.clear();
    Open(kx - 10, uint32_t(int(ky) + dy), 1);
    const Shown* t = Find("Kestrane");
    ASSERT_EQ(t != nullptr, shown) << dy;
    if (t) {
      EXPECT_EQ(t->x, 172u);
      EXPECT_EQ(int16_t(t->y), int16_t(81 + dy));
      EXPECT_EQ(t->colour, 12u);
    }
  }
  texts.clear();
  Open(5912, 5412, 20);
  EXPECT_TRUE(Find("THE CORE"));
  EXPECT_TRUE(Find("West Marches"));
  EXPECT_FALSE(Find("Old Colonies")) << "below the picture";
  EXPECT_FALSE(Find("The Hollow")) << "limit 16";
  EXPECT_FALSE(Find("Kestrane"));
  const Shown* scale = Find("10000 light years");
  ASSERT_TRUE(scale);
  EXPECT_EQ(scale->x, 19u);
  EXPECT_EQ(scale->y, 141u);
  EXPECT_EQ(scale->colour, 13u);
  // The scan stops at the first entry below the zoom even when a later one would do.
  const uint32_t last = Sym("MapLabelTable") + 8 * 13;
  const uint32_t keep = AbsW(last);
  MemWriteWord(last, 32767);
  texts.clear();
  SetW(eq::mapViewZoom, 19);
  Frame(0xF8);
  EXPECT_FALSE(Find("Kestrane"));
  MemWriteWord(last, int(keep));
  EXPECT_EQ(AbsW(last + 8), 0u) << "the end word";
  EXPECT_EQ(last + 10, Sym("PlaceMapViewPalette")) << "the palette right after it";
}

}  // namespace
}  // namespace place
