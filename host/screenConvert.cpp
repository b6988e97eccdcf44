/*
 * Converts the game's picture of palette indices into display pixels, at its own size, with
 * doubled pixels or with Scale2x. Screen_DrawFrame first sets the destination, pitch and line
 * range and rebuilds the RGB palettes, then calls one Draw_ function through its table. The
 * templates take the pixel size in bytes, so each depth gets its own inner loop. Nothing here
 * compares the picture with the surface's size; the caller does that before the call.
 */
#include "host/screenConvert.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "host/scalebit.h"
#include "host/screen.h"

uint8_t* pPCScreenDest;
int PCScreenBytesPerLine;
int STScreenWidthBytes = ST_SCREEN_WIDTH;
int STScreenStartHorizLine = 0;
int STScreenEndHorizLine = ST_SCREEN_HEIGHT;

uint8_t scale2x_buf[SCALE2X_BUF_SIZE];

namespace {

template <int BPP>
inline void StorePixel(uint8_t* p, uint32_t v) {
  if constexpr (BPP == 2) {
    // memcpy keeps the store valid at any alignment of p.
    const uint16_t w = uint16_t(v);
    memcpy(p, &w, 2);
  } else if constexpr (BPP == 3) {
    // Low byte first, the order a 24-bit surface has on a little-endian host.
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
  } else {
    memcpy(p, &v, 4);
  }
}

// The panel palette has 16 entries; larger indices there wrap to their low 4 bits.
struct LinePalette {
  const uint32_t* table;
  unsigned mask;
};

inline LinePalette PaletteForLine(bool panel) {
  return panel ? LinePalette{CtrlRGBPalette, 0x0F} : LinePalette{MainRGBPalette, 0xFF};
}

template <int BPP>
void ConvertLine(uint8_t* dst, const uint8_t* src, int n, LinePalette pal) {
  for (int x = 0; x < n; x++) StorePixel<BPP>(dst + x * BPP, pal.table[src[x] & pal.mask]);
}

template <int BPP>
void ConvertLineDoubled(uint8_t* dst, const uint8_t* src, int n, LinePalette pal) {
  for (int x = 0; x < n; x++) {
    const uint32_t v = pal.table[src[x] & pal.mask];
    StorePixel<BPP>(dst + 2 * x * BPP, v);
    StorePixel<BPP>(dst + (2 * x + 1) * BPP, v);
  }
}

// FirstLine and EndLine keep the range within the picture; an empty range draws nothing.
inline int FirstLine() { return std::max(STScreenStartHorizLine, 0); }
inline int EndLine() { return std::min(STScreenEndHorizLine, ST_SCREEN_HEIGHT); }

template <int BPP>
void Draw320() {
  for (int y = FirstLine(); y < EndLine(); y++) {
    ConvertLine<BPP>(pPCScreenDest + size_t(y) * PCScreenBytesPerLine,
                     VideoRaster + size_t(y) * STScreenWidthBytes, ST_SCREEN_WIDTH,
                     PaletteForLine(y >= ST_PANEL_FIRST_LINE));
  }
}

template <int BPP>
void Draw640() {
  for (int y = FirstLine(); y < EndLine(); y++) {
    uint8_t* dst = pPCScreenDest + size_t(2 * y) * PCScreenBytesPerLine;
    ConvertLineDoubled<BPP>(dst, VideoRaster + size_t(y) * STScreenWidthBytes, ST_SCREEN_WIDTH,
                            PaletteForLine(y >= ST_PANEL_FIRST_LINE));
    // Copies the pixels only, since the pitch may be wider than the picture.
    memcpy(dst + PCScreenBytesPerLine, dst, size_t(SCALE2X_WIDTH) * BPP);
  }
}

template <int BPP>
void DrawScale2x() {
  // Both halves are enlarged on their own: at their common edge each counts its own edge line
  // as the neighbour, so no panel colour reaches the picture and none of the picture the panel.
  scale(2, scale2x_buf, SCALE2X_WIDTH, VideoRaster, ST_SCREEN_WIDTH, 1, ST_SCREEN_WIDTH,
        ST_PANEL_FIRST_LINE);
  scale(2, scale2x_buf + 2 * ST_PANEL_FIRST_LINE * SCALE2X_WIDTH, SCALE2X_WIDTH,
        VideoRaster + ST_PANEL_FIRST_LINE * ST_SCREEN_WIDTH, ST_SCREEN_WIDTH, 1, ST_SCREEN_WIDTH,
        ST_SCREEN_HEIGHT - ST_PANEL_FIRST_LINE);
  // Enlarging worked on palette indices, so colours are looked up only now; the line range limits
  // this copy, not the enlargement.
  for (int y = 2 * FirstLine(); y < 2 * EndLine(); y++) {
    ConvertLine<BPP>(pPCScreenDest + size_t(y) * PCScreenBytesPerLine,
                     scale2x_buf + size_t(y) * SCALE2X_WIDTH, SCALE2X_WIDTH,
                     PaletteForLine(y >= 2 * ST_PANEL_FIRST_LINE));
  }
}

}  // namespace

void Draw_320x16Bit() { Draw320<2>(); }
void Draw_320x24Bit() { Draw320<3>(); }
void Draw_320x32Bit() { Draw320<4>(); }
void Draw_640x16Bit() { Draw640<2>(); }
void Draw_640x24Bit() { Draw640<3>(); }
void Draw_640x32Bit() { Draw640<4>(); }
void Draw_Scale2x16Bit() { DrawScale2x<2>(); }
void Draw_Scale2x24Bit() { DrawScale2x<3>(); }
void Draw_Scale2x32Bit() { DrawScale2x<4>(); }
