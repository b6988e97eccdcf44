// Display conversion, palettes, screen base, Scale2x and the settings record.
// Runs headless on SDL's dummy video driver. Expected pixels are computed here from the colour
// words directly (4-bit components placed into 5-6-5 or 8-8-8), never through the host's own
// palette code, and the expected Scale2x picture from the rule as published.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "host/main.h"
#include "host/configuration.h"
#include "host/scalebit.h"
#include "host/screen.h"
#include "host/screenConvert.h"
#include "machine/machine.h"

namespace {

// ---- Independent expectations ---------------------------------------------------------------

// A colour word on the 5-6-5 display: red bits 12-15, green bits 7-10, blue bits 1-4.
uint32_t Expect565(uint16_t w) {
  return ((w >> 8) & 15) * 4096u + ((w >> 4) & 15) * 128u + (w & 15) * 2u;
}
// A colour word on an 8-8-8 display with red in bits 16-23: each component times 16.
uint32_t Expect888(uint16_t w) {
  return (((w >> 8) & 15) * 16u << 16) | (((w >> 4) & 15) * 16u << 8) | ((w & 15) * 16u);
}
uint32_t ExpectPixel(int bpp, uint16_t w) { return bpp == 16 ? Expect565(w) : Expect888(w); }

uint32_t ReadPixel(SDL_Surface* s, int x, int y) {
  const uint8_t* p =
      static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  switch (s->format->BytesPerPixel) {
    case 2: {
      uint16_t v;
      memcpy(&v, p, 2);
      return v;
    }
    case 3:
      return p[0] | (p[1] << 8) | (p[2] << 16);
    default: {
      uint32_t v;
      memcpy(&v, p, 4);
      return v;
    }
  }
}

// Scale2x as published: E0..E3 from the neighbours B (up), D (left), F (right), H (down), with
// pixels beyond the edges taken as the nearest edge pixel.
std::vector<uint8_t> RefScale2x(const uint8_t* src, int w, int h) {
  std::vector<uint8_t> out(size_t(4 * w * h));
  auto P = [&](int x, int y) {
    return src[std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1)];
  };
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const uint8_t B = P(x, y - 1), D = P(x - 1, y), E = P(x, y), F = P(x + 1, y),
                    H = P(x, y + 1);
      uint8_t* o = out.data() + (2 * y) * (2 * w) + 2 * x;
      o[0] = (D == B && B != F && D != H) ? D : E;
      o[1] = (B == F && B != D && F != H) ? F : E;
      o[2 * w] = (D == H && D != B && H != F) ? D : E;
      o[2 * w + 1] = (H == F && D != H && B != F) ? F : E;
    }
  return out;
}

// ---- Fixture ---------------------------------------------------------------------------------

constexpr uint32_t kStack = 0xE0000;
constexpr uint32_t kScreen = 0xF0000;
constexpr uint32_t kMainPal = 0x2000, kCtrlPal = 0x2040, kExtList = 0x40;

// Stack arguments for a host call: longs from [a7] on.
void PushArgs(std::initializer_list<uint32_t> longs) {
  uint32_t a = kStack;
  for (uint32_t v : longs) {
    MemWriteLong(a, int(v));
    a += 4;
  }
  SetReg(15, int(kStack));
}

class ScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  void SetUp() override {
    memset(m68kram, 0, sizeof m68kram);
    STRam = m68kram;
    memset(Regs, 0, sizeof Regs);
    memset(MainPalette, 0, sizeof MainPalette);
    memset(CtrlPalette, 0, sizeof CtrlPalette);
    memset(working_ext_pal, 0, sizeof working_ext_pal);
    memset(MainRGBPalette, 0, sizeof MainRGBPalette);
    memset(CtrlRGBPalette, 0, sizeof CtrlRGBPalette);
    len_main_palette = len_working_ext_pal = 0;
    VideoBase = 0;
    VideoRaster = nullptr;
    bScreenContentsChanged = 0;
    bQuitProgram = bFullScreenHold = bGrabMouse = 0;
    DisplayBitsPerPixel = 16;
    Configuration_SetDefault();
    ConfigureParams.fullScreen = 0;
  }
  void TearDown() override {
    if (bInFullScreen) Screen_ReturnFromFullScreen();
    ConfigureParams.screenSize = 0;
  }

  // Opens the window for a size on a display of bpp bits (the dummy driver takes any depth),
  // and from it full screen when asked.
  void OpenDisplay(int size, int bpp, bool fullScreen = false) {
    ConfigureParams.screenSize = size;
    DisplayBitsPerPixel = bpp;
    Screen_SetWindowRes();
    if (fullScreen) {
      Screen_EnterFullScreen();
      ASSERT_EQ(bInFullScreen, 1);
    }
    ASSERT_NE(sdlscrn, nullptr);
    ASSERT_EQ(sdlscrn->format->BitsPerPixel, bpp);
    if (bpp == 16) {
      ASSERT_EQ(sdlscrn->format->Rmask, 0xF800u);
      ASSERT_EQ(sdlscrn->format->Gmask, 0x07E0u);
      ASSERT_EQ(sdlscrn->format->Bmask, 0x001Fu);
    } else {
      ASSERT_EQ(sdlscrn->format->Rmask, 0xFF0000u);
      ASSERT_EQ(sdlscrn->format->Gmask, 0x00FF00u);
      ASSERT_EQ(sdlscrn->format->Bmask, 0x0000FFu);
    }
  }

  // Sixteen picture colours, four extended ones (indices 16 to 19) and sixteen panel colours,
  // all different, handed over through the host calls as the game does.
  void SendPalettes() {
    for (int i = 0; i < 16; i++) {
      mainWords[i] = uint16_t(0x0100 * (i & 15) + 0x0010 * (15 - i) + (i * 7 & 15));
      ctrlWords[i] = uint16_t(0x0100 * (15 - i) + 0x0010 * (i * 3 & 15) + (i | 8));
      MemWriteWord(kMainPal + 2 * i, mainWords[i]);
      MemWriteWord(kCtrlPal + 2 * i, ctrlWords[i]);
    }
    const uint16_t ext[4] = {0x0F0F, 0x00FF, 0x0FF0, 0x0888};
    MemWriteWord(kExtList, 4 * 4);
    for (int i = 0; i < 4; i++) {
      mainWords[16 + i] = ext[i];
      MemWriteWord(kExtList + 2 + 4 * i, ext[i]);
      MemWriteWord(kExtList + 4 + 4 * i, 4 * i);
    }
    PushArgs({kMainPal});
    Call_SetMainPalette();
    PushArgs({kCtrlPal});
    Call_SetCtrlPalette();
    PushArgs({kExtList});
    Call_MakeExtPalette();
    PushArgs({kScreen});
    Call_SetScreenBase();
    ASSERT_EQ(len_main_palette, 20);
  }

  uint8_t* Source() { return m68kram + kScreen; }

  uint16_t mainWords[20] = {};
  uint16_t ctrlWords[16] = {};
};

// ---- Settings record -------------------------------------------------------------------------

TEST(ConfigurationTest, SetDefaultClearsTheRecordThenSetsDefaults) {
  memset(&ConfigureParams, 0xAB, sizeof ConfigureParams);
  Configuration_SetDefault();
  EXPECT_EQ(ConfigureParams.fullScreen, 1);
  EXPECT_EQ(ConfigureParams.screenSize, 0);
  EXPECT_EQ(ConfigureParams.keyReleaseEnable, 0);
  EXPECT_EQ(ConfigureParams.keyMapping, 0);
  EXPECT_EQ(ConfigureParams.soundEnabled, 1);
  EXPECT_EQ(ConfigureParams.keyReleaseGate, 0);
  for (char c : ConfigureParams.keyMapFile) ASSERT_EQ(c, 0);
}

// ---- Colour words to display pixels ----------------------------------------------------------

struct ColourCase {
  uint16_t word;
  uint32_t rgb565;
  uint32_t rgb888;
};

const ColourCase kColours[] = {
    {0x0000, 0x0000, 0x000000}, {0x0FFF, 0xF79E, 0xF0F0F0}, {0x0F00, 0xF000, 0xF00000},
    {0x00F0, 0x0780, 0x00F000}, {0x000F, 0x001E, 0x0000F0}, {0x0123, 0x1106, 0x102030},
    {0xF123, 0x1106, 0x102030},  // bits 12 to 15 are ignored
};

TEST_F(ScreenTest, ColourWordsMapToTheDisplayFormat) {
  for (int bpp : {16, 32}) {
    SCOPED_TRACE(bpp);
    OpenDisplay(0, bpp);
    for (const ColourCase& c : kColours) {
      uint32_t v = 0xDEADBEEF;
      BuildRGBPalette(&v, &c.word, 1);
      EXPECT_EQ(v, bpp == 16 ? c.rgb565 : c.rgb888) << std::hex << c.word;
    }
    Screen_ReturnFromFullScreen();
  }
}

TEST_F(ScreenTest, BuildRGBPaletteConvertsOnlyTheFirstN) {
  OpenDisplay(0, 16);
  const uint16_t words[4] = {0x0FFF, 0x0F00, 0x00F0, 0x000F};
  for (int n : {-1, 0, 3}) {
    SCOPED_TRACE(n);
    uint32_t out[4] = {7, 7, 7, 7};
    BuildRGBPalette(out, words, n);
    for (int i = 0; i < 4; i++) EXPECT_EQ(out[i], i < n ? Expect565(words[i]) : 7u) << i;
  }
}

// ---- Palette services and screen base --------------------------------------------------------

TEST_F(ScreenTest, PaletteCallsCopySixteenWordsAndLeaveTheExtendedEntries) {
  MainPalette[16] = 0x0777;
  for (int i = 0; i < 16; i++) {
    MemWriteWord(kMainPal + 2 * i, 0x0100 + i);
    MemWriteWord(kCtrlPal + 2 * i, 0x0200 + i);
  }
  MemWriteWord(kMainPal + 32, 0x0AAA);  // one past the sixteen: must not be taken
  PushArgs({kMainPal});
  Call_SetMainPalette();
  PushArgs({kCtrlPal});
  Call_SetCtrlPalette();
  for (int i = 0; i < 16; i++) {
    EXPECT_EQ(MainPalette[i], 0x0100 + i);
    EXPECT_EQ(CtrlPalette[i], 0x0200 + i);
  }
  EXPECT_EQ(MainPalette[16], 0x0777);
}

TEST_F(ScreenTest, PaletteAddressesOutsideTheImageAreIgnored) {
  struct {
    uint32_t addr;
    bool taken;
  } const cases[] = {
      {M68K_RAM_SIZE - 32, true},  // the last 16 words of the image
      {M68K_RAM_SIZE - 30, false},
      {M68K_RAM_SIZE, false},
      {0xFFFFFFF0u, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.addr);
    memset(MainPalette, 0, sizeof MainPalette);
    memset(CtrlPalette, 0, sizeof CtrlPalette);
    for (uint32_t a = M68K_RAM_SIZE - 64; a < M68K_RAM_SIZE; a += 2) MemWriteWord(a, 0x0333);
    PushArgs({c.addr});
    Call_SetMainPalette();
    PushArgs({c.addr});
    Call_SetCtrlPalette();
    const uint16_t want = c.taken ? 0x0333 : 0;
    for (int i = 0; i < 16; i++) {
      EXPECT_EQ(MainPalette[i], want) << i;
      EXPECT_EQ(CtrlPalette[i], want) << i;
    }
  }
}

TEST_F(ScreenTest, ExtendedListTakesEffectAtTheNextScreenBase) {
  MemWriteWord(kExtList, 12);
  const uint16_t colours[3] = {0x0F00, 0x00F0, 0x000F};
  for (int i = 0; i < 3; i++) {
    MemWriteWord(kExtList + 2 + 4 * i, colours[i]);
    MemWriteWord(kExtList + 4 + 4 * i, 4 * i);
  }
  MemWriteWord(kExtList + 14, 0x0ABC);  // a fourth entry beyond the length
  MemWriteWord(kExtList + 16, 12);
  PushArgs({kExtList});
  Call_MakeExtPalette();

  EXPECT_EQ(len_working_ext_pal, 3);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(working_ext_pal[i], colours[i]);
    EXPECT_EQ(MemReadWord(kExtList + 4 + 4 * i), 64 + 4 * i) << "slot word " << i;
    EXPECT_EQ(MainPalette[16 + i], 0) << "nothing reaches the palette before the flip";
  }
  EXPECT_EQ(MemReadWord(kExtList + 16), 12);

  PushArgs({kScreen});
  Call_SetScreenBase();
  EXPECT_EQ(VideoBase, kScreen);
  EXPECT_EQ(VideoRaster, m68kram + kScreen);
  EXPECT_EQ(len_main_palette, 19);
  for (int i = 0; i < 3; i++) EXPECT_EQ(MainPalette[16 + i], colours[i]);
  EXPECT_EQ(MainPalette[19], 0);

  // A second flip without a new list copies the same colours again.
  MainPalette[16] = 0x0555;
  PushArgs({kScreen + 0x10000});
  Call_SetScreenBase();
  EXPECT_EQ(MainPalette[16], 0x0F00);
  EXPECT_EQ(len_main_palette, 19);
  EXPECT_EQ(VideoRaster, m68kram + kScreen + 0x10000);
}

TEST_F(ScreenTest, ExtendedListLengthWord) {
  struct {
    int16_t length;
    int entries;
    int lenMain;
  } const cases[] = {
      {6, 1, 17},   // 6 >> 2
      {0, 0, 16},
      {3, 0, 16},
      {-4, -1, 15},  // taken as it is: one picture colour fewer is converted
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    MainPalette[16] = MainPalette[17] = 0x0777;
    MemWriteWord(kExtList, c.length);
    MemWriteWord(kExtList + 2, 0x0F00);
    MemWriteWord(kExtList + 4, 0);
    MemWriteWord(kExtList + 6, 0x00F0);
    MemWriteWord(kExtList + 8, 4);
    PushArgs({kExtList});
    Call_MakeExtPalette();
    EXPECT_EQ(len_working_ext_pal, c.entries);
    EXPECT_EQ(MemReadWord(kExtList + 4), c.entries >= 1 ? 64 : 0);
    EXPECT_EQ(MemReadWord(kExtList + 8), 4);
    PushArgs({kScreen});
    Call_SetScreenBase();
    EXPECT_EQ(len_main_palette, c.lenMain);
    EXPECT_EQ(MainPalette[16], c.entries >= 1 ? 0x0F00 : 0x0777);
    EXPECT_EQ(MainPalette[17], 0x0777);
  }
}

TEST_F(ScreenTest, ExtendedListLongerThan240EntriesFillsIndicesUpTo255Only) {
  const uint32_t list = 0x1000;
  MemWriteWord(list, 4 * 250);
  for (int i = 0; i < 250; i++) {
    MemWriteWord(list + 2 + 4 * i, i);
    MemWriteWord(list + 4 + 4 * i, 4 * i);
  }
  MemWriteWord(list + 2 + 4 * 250, 0x7777);  // what lies after the list stays untouched
  PushArgs({list});
  Call_MakeExtPalette();
  EXPECT_EQ(len_working_ext_pal, 240);
  EXPECT_EQ(working_ext_pal[239], 239);
  EXPECT_EQ(MemReadWord(list + 4 + 4 * 239), 4 * 239 + 64);
  EXPECT_EQ(MemReadWord(list + 4 + 4 * 240), 4 * 240) << "entry 240 gets no palette index";
  EXPECT_EQ(MemReadWord(list + 2 + 4 * 250), 0x7777);
  PushArgs({kScreen});
  Call_SetScreenBase();
  EXPECT_EQ(len_main_palette, 256);
  EXPECT_EQ(MainPalette[255], 239);
}

TEST_F(ScreenTest, ExtendedListOutsideTheImageIsIgnored) {
  // An in-image list whose entries run past the end of the image.
  const uint32_t nearEnd = M68K_RAM_SIZE - 16;
  MemWriteWord(nearEnd, 4 * 4);  // 2 + 16 bytes needed, 16 there
  for (int i = 0; i < 3; i++) MemWriteWord(nearEnd + 4 + 4 * i, 4 * i);
  for (uint32_t list : {nearEnd, M68K_RAM_SIZE - 1, M68K_RAM_SIZE, 0xFFFFFFFEu}) {
    SCOPED_TRACE(list);
    len_working_ext_pal = 5;
    working_ext_pal[0] = 0x0123;
    PushArgs({list});
    Call_MakeExtPalette();
    EXPECT_EQ(len_working_ext_pal, 5);
    EXPECT_EQ(working_ext_pal[0], 0x0123);
    for (int i = 0; i < 3; i++) EXPECT_EQ(MemReadWord(nearEnd + 4 + 4 * i), 4 * i);
  }
}

TEST_F(ScreenTest, ScreenBaseMustHoldAWholeScreenInTheImage) {
  struct {
    uint32_t base;
    bool taken;
  } const cases[] = {
      {0x100000, true},
      {M68K_RAM_SIZE - ST_SCREEN_BYTES, true},
      {M68K_RAM_SIZE - ST_SCREEN_BYTES + 1, false},
      {0xFFFFFF00u, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    VideoBase = kScreen;
    VideoRaster = m68kram + kScreen;
    len_working_ext_pal = 2;
    len_main_palette = 0;
    PushArgs({c.base});
    Call_SetScreenBase();
    EXPECT_EQ(VideoBase, c.taken ? c.base : kScreen);
    EXPECT_EQ(VideoRaster, m68kram + (c.taken ? c.base : kScreen));
    EXPECT_EQ(len_main_palette, c.taken ? 18 : 0);
  }
}

TEST_F(ScreenTest, InformScreensAndFlipNotice) {
  PushArgs({0x3c, 0x38, 0x34, 0x30});
  Call_InformScreens();
  EXPECT_EQ(physcreen2, 0x3cu);
  EXPECT_EQ(logscreen2, 0x38u);
  EXPECT_EQ(physcreen, 0x34u);
  EXPECT_EQ(logscreen, 0x30u);

  OpenDisplay(0, 16);
  SendPalettes();
  Call_NotifyOfScrFlip();
  EXPECT_EQ(bScreenContentsChanged, 1);
  Screen_Draw();
  EXPECT_EQ(bScreenContentsChanged, 0);
}

// ---- Scale2x ---------------------------------------------------------------------------------

TEST(ScalebitTest, Scale2xRoundsAStaircaseAndHonoursLineStrides) {
  // Worked by hand from the rule: the inner corner of the 1s gains a quarter, the outer corners
  // of the step lose one.
  const uint8_t src[3][3] = {{1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
  const uint8_t want[6][6] = {
      {1, 1, 1, 1, 0, 0}, {1, 1, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 0},
      {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
  };
  for (unsigned pad : {0u, 3u}) {
    SCOPED_TRACE(pad);
    const unsigned srcSlice = 3 + pad, dstSlice = 6 + pad;
    std::vector<uint8_t> s(srcSlice * 3, 9), d(dstSlice * 6, 0xEE);
    for (int y = 0; y < 3; y++) memcpy(&s[y * srcSlice], src[y], 3);
    ASSERT_EQ(scale(2, d.data(), dstSlice, s.data(), srcSlice, 1, 3, 3), 0);
    for (unsigned y = 0; y < 6; y++)
      for (unsigned x = 0; x < dstSlice; x++)
        EXPECT_EQ(d[y * dstSlice + x], x < 6 ? want[y][x] : 0xEE) << x << "," << y;
  }
}

TEST(ScalebitTest, Scale2xMatchesThePublishedRuleOnAPattern) {
  // Lone pixels stay square; diagonal edges and 1-pixel lines exercise every quarter.
  constexpr int w = 23, h = 17;
  uint8_t src[w * h];
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      src[y * w + x] = uint8_t(((x + 2 * y) / 5) % 3 + ((x * 7 + y * 3) % 11 == 0 ? 3 : 0));
  std::vector<uint8_t> d(4 * w * h, 0xEE);
  ASSERT_EQ(scale(2, d.data(), 2 * w, src, w, 1, w, h), 0);
  EXPECT_EQ(d, RefScale2x(src, w, h));
}

TEST(ScalebitTest, OnlyFactorTwoOnBytesIsSupported) {
  const uint8_t src[4] = {1, 2, 3, 4};
  uint8_t d[64];
  memset(d, 0xEE, sizeof d);
  EXPECT_EQ(scale(3, d, 6, src, 2, 1, 2, 2), -1);
  EXPECT_EQ(scale(2, d, 8, src, 4, 2, 1, 2), -1);
  for (uint8_t b : d) ASSERT_EQ(b, 0xEE);
}

// ---- Frames ----------------------------------------------------------------------------------

struct FrameCase {
  int size;
  int bpp;
  bool fullScreen = false;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << "size " << c.size << ", " << c.bpp << " bits" << (c.fullScreen ? ", full screen" : "");
}

class FrameTest : public ScreenTest, public ::testing::WithParamInterface<FrameCase> {};

// Every display pixel of one frame against its expectation: the source picture with structure
// that Scale2x reshapes on both sides of line 168, and panel pixels of 16 and more.
TEST_P(FrameTest, EveryPixelThroughTheRightPalette) {
  const FrameCase fc = GetParam();
  OpenDisplay(fc.size, fc.bpp, fc.fullScreen);
  SendPalettes();
  uint8_t* src = Source();
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++)
      src[y * 320 + x] = uint8_t(((x + 2 * y) / 6) % 4 + ((x * 7 + y * 3) % 13 == 0 ? 16 : 0) +
                                 (y >= 168 && x % 50 == 7 ? 8 : 0));

  // The expected index picture at display size; Scale2x of each half on its own.
  const int W = fc.size == 0 ? 320 : 640, H = fc.size == 0 ? 200 : 400;
  std::vector<uint8_t> idx(size_t(W) * H);
  if (fc.size == 2) {
    const std::vector<uint8_t> top = RefScale2x(src, 320, 168);
    const std::vector<uint8_t> bottom = RefScale2x(src + 168 * 320, 320, 32);
    std::copy(top.begin(), top.end(), idx.begin());
    std::copy(bottom.begin(), bottom.end(), idx.begin() + top.size());
    // The picture must be one where scaling the whole would give another result.
    ASSERT_NE(RefScale2x(src, 320, 200), idx);
  } else {
    const int f = fc.size == 0 ? 1 : 2;
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) idx[y * W + x] = src[(y / f) * 320 + x / f];
  }

  Screen_Draw();

  const int panelFrom = fc.size == 0 ? 168 : 336;
  int bad = 0;
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      const uint8_t v = idx[y * W + x];
      const uint16_t word = y >= panelFrom ? ctrlWords[v & 15] : mainWords[v];
      const uint32_t want = ExpectPixel(fc.bpp, word);
      const uint32_t got = ReadPixel(sdlscrn, x, y);
      if (got != want && bad++ < 5)
        ADD_FAILURE() << "pixel (" << x << "," << y << ") index " << int(v) << ": got 0x"
                      << std::hex << got << ", want 0x" << want;
    }
  EXPECT_EQ(bad, 0);
}

INSTANTIATE_TEST_SUITE_P(SizesAndDepths, FrameTest,
                         ::testing::Values(FrameCase{0, 16}, FrameCase{1, 16}, FrameCase{2, 16},
                                           FrameCase{0, 24}, FrameCase{1, 24}, FrameCase{2, 24},
                                           FrameCase{0, 32}, FrameCase{1, 32},
                                           FrameCase{2, 32}, FrameCase{0, 16, true},
                                           FrameCase{0, 24, true}, FrameCase{2, 32, true}),
                         [](const auto& info) {
                           return "size" + std::to_string(info.param.size) + "_" +
                                  std::to_string(info.param.bpp) + "bit" +
                                  (info.param.fullScreen ? "_full" : "");
                         });

// The window takes the display's own depth, read from SDL before the first mode set; a display
// of 8 bits or fewer gets 16. Each depth converts with its own function.
TEST_F(ScreenTest, TheWindowTakesTheDisplaysDepth) {
  struct Case {
    int display, size, bpp;
    ScreenDrawFunc draw;
  } cases[] = {
      {8, 0, 16, Draw_320x16Bit},   {16, 0, 16, Draw_320x16Bit},  {16, 2, 16, Draw_Scale2x16Bit},
      {24, 0, 24, Draw_320x24Bit},  {32, 0, 32, Draw_320x32Bit}, {32, 1, 32, Draw_640x32Bit},
      {24, 2, 24, Draw_Scale2x24Bit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.display) + " bits, size " + std::to_string(c.size));
    ConfigureParams.screenSize = c.size;
    DisplayBitsPerPixel = c.display;
    Screen_SetWindowRes();
    ASSERT_NE(sdlscrn, nullptr);
    EXPECT_EQ(sdlscrn->format->BitsPerPixel, c.bpp);
    EXPECT_EQ(ScreenDraw.BitDepth, c.bpp);
    EXPECT_EQ(ScreenDraw.pDrawFunction, c.draw);
    // Full screen keeps the depth.
    Screen_EnterFullScreen();
    ASSERT_EQ(bInFullScreen, 1);
    EXPECT_EQ(sdlscrn->format->BitsPerPixel, c.bpp);
    Screen_ReturnFromFullScreen();
  }
  // Not known yet: read from the display, which the dummy driver gives as 8 bits until a mode
  // is set; the depth read stays for the next mode set.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  DisplayBitsPerPixel = 0;
  ConfigureParams.screenSize = 0;
  Screen_SetWindowRes();
  EXPECT_EQ(DisplayBitsPerPixel, 8);
  EXPECT_EQ(sdlscrn->format->BitsPerPixel, 16);
  ConfigureParams.screenSize = 1;
  Screen_SetWindowRes();
  EXPECT_EQ(sdlscrn->format->BitsPerPixel, 16);
}

TEST_F(ScreenTest, Scale2xKeepsPictureAndPanelApart) {
  OpenDisplay(2, 16);
  SendPalettes();
  uint8_t* src = Source();
  auto at = [&](int x, int y) -> uint8_t& { return src[y * 320 + x]; };
  // Picture pixel (10,167) = 2 with 2 above, 1 left, 2 right and a panel 1 below: scaled as one
  // picture its lower-left quarter would take the 1 across the boundary.
  at(10, 166) = 2, at(9, 167) = 1, at(10, 167) = 2, at(11, 167) = 2, at(10, 168) = 1;
  // Panel pixel (20,168) = 3 with 4 left, 5 right, 5 below and a picture 4 above: scaled as one
  // picture its upper-left quarter would take the 4.
  at(20, 167) = 4, at(19, 168) = 4, at(20, 168) = 3, at(21, 168) = 5, at(20, 169) = 5;
  Screen_Draw();
  EXPECT_EQ(ReadPixel(sdlscrn, 20, 335), Expect565(mainWords[2]));
  EXPECT_EQ(ReadPixel(sdlscrn, 40, 336), Expect565(ctrlWords[3]));
  EXPECT_EQ(ReadPixel(sdlscrn, 41, 337), Expect565(ctrlWords[5]));  // the rule still works
}

TEST_F(ScreenTest, ScreenDrawChangesNothingWhileNothingMayBeShown) {
  enum Block { kNone, kNoVideoBase, kQuit, kFullScreenHold };
  for (Block b : {kNone, kNoVideoBase, kQuit, kFullScreenHold}) {
    SCOPED_TRACE(int(b));
    OpenDisplay(0, 16);
    SendPalettes();
    memset(Source(), 3, ST_SCREEN_BYTES);
    if (b == kNoVideoBase) VideoBase = 0;
    if (b == kQuit) bQuitProgram = 1;
    if (b == kFullScreenHold) {
      Screen_EnterFullScreen();
      ASSERT_EQ(bInFullScreen, 1);
      bFullScreenHold = 1;
    }
    SDL_FillRect(sdlscrn, nullptr, 0x1234);
    bScreenContentsChanged = 1;
    Screen_Draw();
    const uint32_t want = b == kNone ? Expect565(mainWords[3]) : 0x1234;
    EXPECT_EQ(ReadPixel(sdlscrn, 0, 0), want);
    EXPECT_EQ(ReadPixel(sdlscrn, 319, 199), b == kNone ? Expect565(ctrlWords[3]) : 0x1234);
    EXPECT_EQ(bScreenContentsChanged, b == kNone ? 0 : 1);
    bQuitProgram = bFullScreenHold = 0;
    Screen_ReturnFromFullScreen();
  }
}

TEST_F(ScreenTest, SizeChosenInTheSettingsTakesEffectAtTheNextFrameWhenWindowed) {
  OpenDisplay(0, 16);
  SendPalettes();
  ConfigureParams.screenSize = 1;
  Screen_Draw();
  EXPECT_EQ(sdlscrn->w, 640);
  EXPECT_EQ(prevChosenDisplayMode, 1);
  EXPECT_EQ(ScreenDraw.pDrawFunction, &Draw_640x16Bit);

  // With full screen wanted the mode is left to the full-screen switch.
  ConfigureParams.fullScreen = 1;
  ConfigureParams.screenSize = 2;
  Screen_Draw();
  EXPECT_EQ(prevChosenDisplayMode, 1);
  EXPECT_EQ(ScreenDraw.pDrawFunction, &Draw_640x16Bit);
}

// The bar picture: in lines 200 to 239 of the small window whatever the frames do; black in
// full screen; nothing there when the file is missing.
TEST_F(ScreenTest, BottomBarPictureInTheSmallWindowOnly) {
  char dir[] = "/tmp/screen_bar_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir), 0);

  // Components whose dropped bits are 0 survive 5-6-5 exactly.
  auto barRgb = [](int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) {
    r = uint8_t((x * 8) & 0xF8), g = uint8_t((y * 12) & 0xFC), b = uint8_t(((x + y) * 8) & 0xF8);
  };
  SDL_Surface* bmp = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 40, 24, 0xFF0000, 0xFF00, 0xFF, 0);
  ASSERT_NE(bmp, nullptr);
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 320; x++) {
      uint8_t r, g, b;
      barRgb(x, y, r, g, b);
      uint8_t* p = static_cast<uint8_t*>(bmp->pixels) + y * bmp->pitch + 3 * x;
      p[0] = b, p[1] = g, p[2] = r;
    }
  ASSERT_EQ(SDL_SaveBMP(bmp, "kestrane.bmp"), 0);
  SDL_FreeSurface(bmp);

  auto expectBar = [&](bool shown) {
    int bad = 0;
    for (int y = 0; y < 40; y++)
      for (int x = 0; x < 320; x++) {
        uint8_t r, g, b;
        barRgb(x, y, r, g, b);
        const uint32_t want = shown ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3) : 0;
        if (ReadPixel(sdlscrn, x, 200 + y) != want) bad++;
      }
    EXPECT_EQ(bad, 0) << (shown ? "bar expected" : "black expected");
  };

  OpenDisplay(0, 16);
  SendPalettes();
  memset(Source(), 5, ST_SCREEN_BYTES);
  for (int i = 0; i < 3; i++) Screen_Draw();
  expectBar(true);
  EXPECT_EQ(ReadPixel(sdlscrn, 0, 199), Expect565(ctrlWords[5]));

  Screen_EnterFullScreen();
  ASSERT_EQ(bInFullScreen, 1);
  Screen_Draw();
  expectBar(false);
  EXPECT_EQ(ReadPixel(sdlscrn, 0, 199), Expect565(ctrlWords[5]));

  Screen_ReturnFromFullScreen();
  EXPECT_EQ(bInFullScreen, 0);
  EXPECT_EQ(sdlscrn->w, 320);
  EXPECT_EQ(sdlscrn->h, 240);
  expectBar(true);

  unlink("kestrane.bmp");
  Screen_SetWindowRes();
  expectBar(false);

  ASSERT_EQ(chdir(cwd), 0);
  rmdir(dir);
}

TEST(ScreenDeathTest, NoVideoModeEndsTheProcessWithMinusTwo) {
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ConfigureParams.screenSize = 0;
        Screen_SetWindowRes();
      },
      ::testing::ExitedWithCode(254), "Could not set video mode:\n ");
}

// The picture the build draws for the bar must load as a 320 x 40 BMP in 4-bit colour steps.
TEST(BottomBarFileTest, GeneratedPictureLoads) {
  const std::string path = std::string(KESTRANE_BINARY_DIR) + "/run/kestrane.bmp";
  SDL_Surface* s = SDL_LoadBMP(path.c_str());
  if (!s) GTEST_SKIP() << path << " has not been built";
  EXPECT_EQ(s->w, 320);
  EXPECT_EQ(s->h, 40);
  EXPECT_EQ(s->format->BitsPerPixel, 24);
  int offGrid = 0, distinct = 0;
  uint32_t first = 0;
  for (int y = 0; y < s->h; y++)
    for (int x = 0; x < s->w; x++) {
      const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + 3 * x;
      const uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
      if ((p[0] | p[1] | p[2]) & 15) offGrid++;
      if (x == 0 && y == 0) first = v;
      if (v != first) distinct++;
    }
  EXPECT_EQ(offGrid, 0);
  EXPECT_GT(distinct, 0);
  SDL_FreeSurface(s);
}

}  // namespace
