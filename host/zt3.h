// The host's text and polygon rasterisers: strings in the host's own 8-pixel proportional font
// and filled triangles and quadrilaterals, drawn into the game's current drawing screen (the
// screen whose address is the long at logscreen2). Everything is clipped to that 320x200 screen.
#pragma once
#include <array>
#include <cstdint>

// The font: glyphs for the codes 32 to 144, 10 bytes each: rows 0..7 (bit 7 leftmost), a ninth
// row that is not drawn (the lower part of descenders), and the advance in pixels.
constexpr int FONT_FIRST_CODE = 32;
constexpr int FONT_GLYPHS = 113;
constexpr int FONT_GLYPH_BYTES = 10;
constexpr int FONT_ADVANCE_BYTE = 9;
extern const std::array<uint8_t, FONT_GLYPHS * FONT_GLYPH_BYTES> font_bmp;

// String control codes.
constexpr uint8_t TEXT_END = 0;
constexpr uint8_t TEXT_COLOUR = 1;   // next byte: palette index
constexpr uint8_t TEXT_NEWLINE = 13;  // back to the starting x, 10 lines down
constexpr uint8_t TEXT_SETX = 30;     // next byte x 2: new x
constexpr uint8_t TEXT_SETXY = 31;    // next byte x 2: new x; the byte after: new y
constexpr int TEXT_LINE_HEIGHT = 10;
constexpr int TEXT_LAST_Y = 192;      // strings starting below this line are refused
constexpr int TEXT_LAST_X = 316;      // glyphs starting right of this column are skipped
constexpr uint8_t TEXT_SHADOW_COLOUR = 0;

// Draws the zero-terminated string str (a pointer into m68kram; reading stops at the end of the
// image) at (x, y) in palette index colour, each glyph over a shadow one pixel right and down
// when shadow is set. Returns the x after the text.
int DrawStr(int x, int y, int colour, const uint8_t* str, int shadow);

// Fills the triangle with palette index colour.
void DrawTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int colour);

struct POLYPOINT {
  double x, y;
};
// Fills the strip of triangles (i - 1, i, i + 1), i = 1 .. n - 2, each point truncated toward
// zero; fewer than three points draw nothing.
void DrawPoly(const POLYPOINT* points, int n, int colour);

// Slot services.
void Call_DrawStrShadowed();  // 27: d0 colour, d1 x, d2 y, a0 string; out d1 x after the text
void Call_DrawStr();          // 28: as 27, without shadow
void Call_DrawTriangle();     // 29: d0.w..d5.w three points, a0.w colour value
void Call_DrawQuad();         // 30: d0..d7 four points, a0 colour value
