// Conversion of the shown 320x200 buffer of palette indices into display pixels, in the three
// display sizes and for 2, 3 and 4 bytes a pixel. Source lines 0 to 167 use MainRGBPalette,
// lines 168 to 199 CtrlRGBPalette (whose 16 entries are indexed by the low 4 bits of a pixel).
#pragma once
#include <cstdint>

constexpr int ST_SCREEN_WIDTH = 320;
constexpr int ST_SCREEN_HEIGHT = 200;
constexpr int ST_PANEL_FIRST_LINE = 168;  // first line of the control panel
constexpr int SCALE2X_WIDTH = 2 * ST_SCREEN_WIDTH;
constexpr int SCALE2X_HEIGHT = 2 * ST_SCREEN_HEIGHT;
constexpr int SCALE2X_BUF_SIZE = SCALE2X_WIDTH * SCALE2X_HEIGHT;

// Parameters of one conversion, set before every frame. The source is VideoRaster.
extern uint8_t* pPCScreenDest;    // first destination pixel
extern int PCScreenBytesPerLine;  // destination line stride (the surface's pitch)
extern int STScreenWidthBytes;    // 320
extern int STScreenStartHorizLine;
extern int STScreenEndHorizLine;  // one past the last line, 200

// The Scale2x result, 640 x 400 palette indices, 640 bytes a line.
extern uint8_t scale2x_buf[SCALE2X_BUF_SIZE];

// 320 x 200 pixels, one destination pixel per source pixel.
void Draw_320x16Bit();
void Draw_320x24Bit();
void Draw_320x32Bit();
// 640 x 400 pixels, every source pixel doubled both ways.
void Draw_640x16Bit();
void Draw_640x24Bit();
void Draw_640x32Bit();
// 640 x 400 pixels enlarged with Scale2x. The picture (lines 0 to 167) and the panel (168 to
// 199) are enlarged separately, so that neither palette's pixels shape the other's.
void Draw_Scale2x16Bit();
void Draw_Scale2x24Bit();
void Draw_Scale2x32Bit();
