// Text and polygon rasterisers.
#include "host/zt3.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "host/hostcall.h"
#include "host/screen.h"

// ---- Font --------------------------------------------------------------------------------------
// Each glyph: a line "<code> <advance> <name>", then its rows top first, '#' set, '.' clear,
// leftmost pixel first. Rows 0..7 are drawn; a ninth row, when given, holds the lower part of a
// descender and is kept but never drawn. Capitals and digits use rows 0..6, small letters 2..6.

namespace {

// The line break right after the opening delimiter makes an empty first line, which the parser
// skips. A line starting with a digit opens a glyph; the name after the two numbers is not read.
constexpr std::string_view kFontArt = R"art(
32 2 space
..
..
..
..
..
..
..
..
33 2 !
#
#
#
#
#
.
#
.
34 4 "
#.#
#.#
...
...
...
...
...
...
35 6 #
.#.#.
.#.#.
#####
.#.#.
#####
.#.#.
.#.#.
.....
36 5 $
.#..
####
#...
####
...#
####
.#..
....
37 6 %
##..#
##.#.
...#.
..#..
.#...
.#.##
#..##
.....
38 4 a with two dots
#.#
...
###
..#
###
#.#
###
...
39 2 '
#
#
.
.
.
.
.
.
40 3 (
.#
#.
#.
#.
#.
#.
.#
..
41 3 )
#.
.#
.#
.#
.#
.#
#.
..
42 6 *
.....
#.#.#
.###.
#####
.###.
#.#.#
.....
.....
43 4 +
...
...
.#.
###
.#.
...
...
...
44 2 ,
.
.
.
.
.
.
#
#
45 3 -
..
..
..
##
..
..
..
..
46 2 .
.
.
.
.
.
.
#
.
47 6 /
....#
...#.
...#.
..#..
.#...
.#...
#....
.....
48 4 0
###
#.#
#.#
#.#
#.#
#.#
###
...
49 4 1
.#.
##.
.#.
.#.
.#.
.#.
###
...
50 4 2
###
..#
..#
###
#..
#..
###
...
51 4 3
###
..#
..#
###
..#
..#
###
...
52 4 4
#.#
#.#
#.#
###
..#
..#
..#
...
53 4 5
###
#..
#..
###
..#
..#
###
...
54 4 6
###
#..
#..
###
#.#
#.#
###
...
55 4 7
###
..#
..#
..#
..#
..#
..#
...
56 4 8
###
#.#
#.#
###
#.#
#.#
###
...
57 4 9
###
#.#
#.#
###
..#
..#
###
...
58 2 :
.
.
.
#
.
.
#
.
59 2 ;
.
.
.
#
.
.
#
#
60 4 <
...
..#
.#.
#..
.#.
..#
...
...
61 4 =
...
...
###
...
###
...
...
...
62 4 >
...
#..
.#.
..#
.#.
#..
...
...
63 4 ?
###
..#
..#
.##
.#.
...
.#.
...
64 8 @
.#####.
#.....#
#.###.#
#.#.#.#
#.####.
#......
.######
.......
65 5 A
####
#..#
#..#
#..#
####
#..#
#..#
....
66 6 B
####.
#..#.
#..#.
#####
#...#
#...#
#####
.....
67 4 C
###
#..
#..
#..
#..
#..
###
...
68 6 D
####.
#...#
#...#
#...#
#...#
#...#
####.
.....
69 5 E
####
#...
#...
###.
#...
#...
####
....
70 4 F
###
#..
#..
##.
#..
#..
#..
...
71 5 G
####
#...
#...
#.##
#..#
#..#
####
....
72 5 H
#..#
#..#
#..#
####
#..#
#..#
#..#
....
73 4 I
###
.#.
.#.
.#.
.#.
.#.
###
...
74 4 J
..#
..#
..#
..#
..#
#.#
###
...
75 5 K
#..#
#..#
#.#.
##..
#.#.
#..#
#..#
....
76 4 L
#..
#..
#..
#..
#..
#..
###
...
77 6 M
#...#
##.##
#.#.#
#.#.#
#...#
#...#
#...#
.....
78 5 N
#..#
##.#
##.#
#.##
#.##
#..#
#..#
....
79 5 O
####
#..#
#..#
#..#
#..#
#..#
####
....
80 5 P
####
#..#
#..#
####
#...
#...
#...
....
81 5 Q
####
#..#
#..#
#..#
#..#
#.##
####
...#
82 5 R
####
#..#
#..#
####
#.#.
#..#
#..#
....
83 5 S
####
#...
#...
####
...#
...#
####
....
84 3 T
###
.#.
.#.
.#.
.#.
.#.
.#.
...
85 5 U
#..#
#..#
#..#
#..#
#..#
#..#
####
....
86 5 V
#..#
#..#
#..#
#..#
#..#
.##.
.##.
....
87 6 W
#...#
#...#
#...#
#.#.#
#.#.#
#.#.#
.#.#.
.....
88 6 X
#...#
#...#
.#.#.
..#..
.#.#.
#...#
#...#
.....
89 5 Y
#..#
#..#
#..#
.##.
.##.
.##.
.##.
....
90 5 Z
####
...#
..#.
..#.
.#..
#...
####
....
91 4 o with two dots
#.#
...
###
#.#
#.#
#.#
###
...
92 6 \
#....
.#...
.#...
..#..
...#.
...#.
....#
.....
93 4 ]
###
..#
..#
..#
..#
..#
###
...
94 4 small ring
.#.
#.#
.#.
...
...
...
...
...
95 6 _
.....
.....
.....
.....
.....
.....
.....
#####
96 4 u with two dots
#.#
...
#.#
#.#
#.#
#.#
###
...
97 4 a
...
...
###
..#
###
#.#
###
...
98 4 b
#..
#..
###
#.#
#.#
#.#
###
...
99 3 c
..
..
##
#.
#.
#.
##
..
100 4 d
..#
..#
###
#.#
#.#
#.#
###
...
101 4 e
...
...
###
#.#
###
#..
###
...
102 3 f
##
#.
##
#.
#.
#.
#.
..
103 4 g
...
...
###
#.#
#.#
#.#
###
..#
###
104 4 h
#..
#..
###
#.#
#.#
#.#
#.#
...
105 2 i
#
.
#
#
#
#
#
.
106 3 j
.#
..
.#
.#
.#
.#
.#
.#
##
107 5 k
#...
#...
#..#
#.#.
##..
#.#.
#..#
....
108 2 l
#
#
#
#
#
#
#
.
109 6 m
.....
.....
#####
#.#.#
#.#.#
#.#.#
#.#.#
.....
110 4 n
...
...
###
#.#
#.#
#.#
#.#
...
111 4 o
...
...
###
#.#
#.#
#.#
###
...
112 4 p
...
...
###
#.#
#.#
#.#
###
#..
#..
113 4 q
...
...
###
#.#
#.#
#.#
###
..#
..#
114 3 r
..
..
##
#.
#.
#.
#.
..
115 3 s
..
..
##
#.
##
.#
##
..
116 3 t
#.
#.
##
#.
#.
#.
##
..
117 4 u
...
...
#.#
#.#
#.#
#.#
###
...
118 4 v
...
...
#.#
#.#
#.#
#.#
.#.
...
119 6 w
.....
.....
#.#.#
#.#.#
#.#.#
#.#.#
#####
.....
120 4 x
...
...
#.#
#.#
.#.
#.#
#.#
...
121 4 y
...
...
#.#
#.#
#.#
#.#
###
..#
###
122 5 z
....
....
####
..#.
.#..
#...
####
....
123 9 solid box
########
########
########
########
########
########
########
########
124 8 diamond
...#...
..###..
.#####.
#######
.#####.
..###..
...#...
.......
125 7 arrow up and left
#######.
######..
#####...
######..
#######.
##.#####
#...###.
.....#..
126 8 arrow up and right
.#######
..######
...#####
..######
.#######
#####.##
.###...#
..#.....
127 8 arrow down and right
..#.....
.###...#
#####.##
.#######
..######
...#####
..######
.#######
128 7 arrow down and left
.....#..
#...###.
##.#####
#######.
######..
#####...
######..
#######.
129 9 hollow box
########
#......#
#......#
#......#
#......#
#......#
#......#
########
130 4 e acute
..#
.#.
###
#.#
###
#..
###
...
131 4 e grave
#..
.#.
###
#.#
###
#..
###
...
132 4 e circumflex
.#.
#.#
###
#.#
###
#..
###
...
133 4 a grave
#..
.#.
###
..#
###
#.#
###
...
134 4 a circumflex
.#.
#.#
###
..#
###
#.#
###
...
135 4 u grave
#..
.#.
#.#
#.#
#.#
#.#
###
...
136 4 u circumflex
.#.
#.#
#.#
#.#
#.#
#.#
###
...
137 4 o circumflex
.#.
#.#
###
#.#
#.#
#.#
###
...
138 4 i circumflex
.#.
#.#
.#.
.#.
.#.
.#.
.#.
...
139 4 small capital A
...
...
###
#.#
###
#.#
#.#
...
140 4 small capital B
...
...
##.
#.#
###
#.#
###
...
141 4 small capital C
...
...
###
#..
#..
#..
###
...
142 4 small capital D
...
...
##.
#.#
#.#
#.#
##.
...
143 4 small capital E
...
...
###
#..
##.
#..
###
...
144 4 small capital F
...
...
###
#..
##.
#..
#..
...
)art";

// The parser's result. ok stays false until the last check has passed. bytes starts as zeros, so a
// glyph given with eight rows has an empty ninth.
struct FONTBUILD {
  bool ok;
  std::array<uint8_t, FONT_GLYPHS * FONT_GLYPH_BYTES> bytes;
};

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the number at the start of s, moving s past it and one following space.
constexpr int TakeNumber(std::string_view& s) {
  // "65 5 A" gives 65 and leaves "5 A"; the next call gives 5 and leaves "A". Without a digit the
  // result is 0, which the caller's code and advance checks reject.
  int v = 0;
  size_t i = 0;
  while (i < s.size() && IsDigit(s[i])) v = 10 * v + (s[i++] - '0');
  if (i < s.size() && s[i] == ' ') i++;
  s.remove_prefix(i);
  return v;
}

// Fails on anything but consecutive codes from 32, advances 1..9 and 8 or 9 rows of at most
// 8 pixels: the font is checked when the host is compiled.
constexpr FONTBUILD Font_Build(std::string_view art) {
  FONTBUILD f{false, {}};
  int glyph = -1, rows = 0;
  // True before the first glyph, or when the current one has a full set of rows. Tested at every
  // header and once more at the end.
  auto closeGlyph = [&]() { return glyph < 0 || rows == 8 || rows == 9; };
  while (!art.empty()) {
    const size_t end = art.find('\n');
    std::string_view line = art.substr(0, end);
    // The last line may lack a line break; then everything left is consumed and the loop ends.
    art.remove_prefix(end == std::string_view::npos ? art.size() : end + 1);
    if (line.empty()) continue;
    if (IsDigit(line[0])) {
      if (!closeGlyph()) return f;
      const int code = TakeNumber(line);
      const int advance = TakeNumber(line);
      glyph++;
      // The code has to equal 32 plus the glyph's position, because DrawStr finds a glyph by
      // subtracting the first code. A gap or a swapped pair would make later characters show the
      // wrong shape.
      if (glyph >= FONT_GLYPHS || code != FONT_FIRST_CODE + glyph || advance < 1 || advance > 9)
        return f;
      f.bytes[size_t(glyph) * FONT_GLYPH_BYTES + FONT_ADVANCE_BYTE] = uint8_t(advance);
      rows = 0;
      continue;
    }
    // Rejects a row before the first header, a tenth row and a row wider than the byte it is
    // packed into.
    if (glyph < 0 || rows >= 9 || line.size() > 8) return f;
    uint8_t bits = 0;
    for (size_t k = 0; k < line.size(); k++) {
      // The leftmost pixel goes to the highest bit: "#.#" becomes 0xA0. Narrow rows leave the low
      // bits clear.
      if (line[k] == '#')
        bits |= uint8_t(0x80 >> k);
      else if (line[k] != '.')
        return f;
    }
    f.bytes[size_t(glyph) * FONT_GLYPH_BYTES + size_t(rows++)] = bits;
  }
  // No header follows the last glyph, so its row count is checked here, along with the number of
  // glyphs.
  f.ok = glyph == FONT_GLYPHS - 1 && closeGlyph();
  return f;
}

constexpr FONTBUILD kFont = Font_Build(kFontArt);
// A mistake in the art stops the build here, so the running program needs no check of its own.
static_assert(kFont.ok, "the font art is malformed");

}  // namespace

const std::array<uint8_t, FONT_GLYPHS * FONT_GLYPH_BYTES> font_bmp = kFont.bytes;

// ---- Text --------------------------------------------------------------------------------------

namespace {

// The drawing screen: the long at logscreen2 names it.
uint8_t* DrawingScreen() { return HostCall_ScreenPtr(uint32_t(MemReadLong(logscreen2))); }

// Sets the glyph's pixels with their top-left corner at (x, y), x >= 0 and y >= 0; pixels right of
// the screen or below it are dropped.
void DrawGlyph(uint8_t* screen, const uint8_t* glyph, int x, int y, uint8_t colour) {
  // Draws eight rows, so a ninth row in the font is not shown.
  for (int r = 0; r < 8 && y + r < ST_LINES; r++) {
    const unsigned bits = glyph[r];
    if (!bits) continue;
    uint8_t* line = screen + (y + r) * ST_LINE_BYTES;
    // The column bound matters beyond the picture's edge: one byte is one pixel, so a write past
    // the end of a line would land at the start of the next.
    for (int k = 0; k < 8 && x + k < ST_LINE_BYTES; k++)
      if (bits & (0x80u >> k)) line[x + k] = colour;
  }
}

// Takes x, y and colour from registers 1, 2 and 0 and the string's address from register 8. The x
// after the text goes back into register 1, so a following call can continue the line. With an
// address outside the image, register 1 is left as it was.
void DrawStrCall(int shadow) {
  const uint32_t str = uint32_t(GetReg(8));
  // Only the first byte is checked here; DrawStr stops by itself at the end of the image.
  if (!MemInImage(str, 1)) return;
  SetReg(1, DrawStr(GetReg(1), GetReg(2), GetReg(0) & 0xFF, m68kram + str, shadow));
}

}  // namespace

// Walks the string, with control codes moving the cursor or changing the ink and other codes
// drawing glyphs. Returns the x after the last glyph, also when there is no screen to draw on.
int DrawStr(int x0, int y0, int colour, const uint8_t* str, int shadow) {
  // The unsigned comparison refuses negative lines too: -1 becomes 4294967295. Only the starting
  // line is tested; lines reached later are cut row by row in DrawGlyph.
  if (uint32_t(y0) > uint32_t(TEXT_LAST_Y)) return x0;
  const uint8_t* const imageEnd = m68kram + M68K_RAM_SIZE;
  // Past the image's last byte the reader delivers TEXT_END, so a string without a terminator
  // still ends. Operands of control codes go through it as well.
  auto next = [&]() -> int { return str < imageEnd ? *str++ : TEXT_END; };

  int x = x0, y = y0;
  uint8_t ink = uint8_t(colour);
  uint8_t* screen = DrawingScreen();
  for (int c; (c = next()) != TEXT_END;) {
    switch (c) {
      case TEXT_COLOUR:
        ink = uint8_t(next());
        break;
      case TEXT_NEWLINE:
        // Goes back to the x the call started with, not to a column set by a later position code.
        x = x0;
        y += TEXT_LINE_HEIGHT;
        screen = DrawingScreen();
        break;
      case TEXT_SETX:
        // The operand is in steps of two pixels, so one byte can reach the whole line width: 100
        // means x = 200. The y operand of TEXT_SETXY is not doubled.
        x = 2 * next();
        screen = DrawingScreen();
        break;
      case TEXT_SETXY:
        x = 2 * next();
        y = next();
        screen = DrawingScreen();
        break;
      default: {
        // Other control codes and codes past the font are passed over.
        if (c < FONT_FIRST_CODE || c >= FONT_FIRST_CODE + FONT_GLYPHS) break;
        // Past the last column the character is neither drawn nor added to x, so the returned x
        // stops growing there.
        if (x > TEXT_LAST_X) break;
        const uint8_t* glyph = font_bmp.data() + (c - FONT_FIRST_CODE) * FONT_GLYPH_BYTES;
        if (screen) {
          // The shadow goes first, one pixel right and down, so the glyph lies on top of it. At x
          // = -1 the shadow starts in column 0 and is drawn, while the glyph itself is left out,
          // since DrawGlyph needs coordinates of 0 or more.
          if (shadow && x + 1 >= 0) DrawGlyph(screen, glyph, x + 1, y + 1, TEXT_SHADOW_COLOUR);
          if (x >= 0) DrawGlyph(screen, glyph, x, y, ink);
        }
        x += glyph[FONT_ADVANCE_BYTE];
        break;
      }
    }
  }
  return x;
}

void Call_DrawStrShadowed() { DrawStrCall(1); }

void Call_DrawStr() { DrawStrCall(0); }

// ---- Polygons ----------------------------------------------------------------------------------

namespace {

// 64 bits wide, so the differences of coordinates held to 1e12 by TruncCoord cannot overflow.
struct TRIPOINT {
  int64_t x, y;
};

// Columns trunc(left)..trunc(right) of line y, cut to the screen.
void FillSpan(uint8_t* screen, int64_t y, double left, double right, uint8_t c) {
  if (left > right || y < 0 || y >= ST_LINES) return;
  // Edges 3.7 and 9.2 fill columns 3 to 9, seven bytes. The comparisons with the screen are made
  // on doubles, because a far-off edge would not fit an int; only values already known to be on
  // the screen are converted.
  const double a = std::trunc(left), b = std::trunc(right);
  if (b < 0 || a >= ST_LINE_BYTES) return;
  const int from = a < 0 ? 0 : int(a);
  const int to = b >= ST_LINE_BYTES ? ST_LINE_BYTES - 1 : int(b);
  HostCall_FillBytes(screen + y * ST_LINE_BYTES + from, size_t(to - from + 1), c);
}

// Lines y0..y1-1, the edges moving on by their slopes after each line. Lines above the screen
// are passed in one step and lines below it not at all, so that far-off points cost nothing.
void FillRows(uint8_t* screen, int64_t y0, int64_t y1, double& left, double& right,
              double leftSlope, double rightSlope, uint8_t c) {
  if (y0 < 0 && y1 > y0) {
    const int64_t skip = (y1 < 0 ? y1 : 0) - y0;
    left += leftSlope * double(skip);
    right += rightSlope * double(skip);
    y0 += skip;
  }
  for (int64_t y = y0; y < y1 && y < ST_LINES; y++) {
    FillSpan(screen, y, left, right, c);
    left += leftSlope;
    right += rightSlope;
  }
}

// An edge with no height would divide by zero, so its whole dx is returned instead.
double Slope(int64_t dx, int64_t dy) { return dy < 1 ? double(dx) : double(dx) / double(dy); }

void FillTriangle(TRIPOINT p1, TRIPOINT p2, TRIPOINT p3, uint8_t c) {
  uint8_t* screen = DrawingScreen();
  if (!screen) return;
  // Top, middle and bottom by y; of two top points on one line the top one is the left one.
  TRIPOINT lo = p1, hi = p3;
  if (p1.y > p3.y) std::swap(lo, hi);
  TRIPOINT b = hi, mid = p2;
  if (hi.y < p2.y) std::swap(b, mid);
  TRIPOINT t = lo, m = mid;
  if (mid.y < lo.y) std::swap(t, m);
  if (t.y == m.y && m.x < t.x) std::swap(t, m);

  const double sTM = Slope(m.x - t.x, m.y - t.y);
  const double sTB = Slope(b.x - t.x, b.y - t.y);
  const double sMB = Slope(b.x - m.x, b.y - m.y);
  // The edge with the smaller slope leaves the top point further to the left, so this decides
  // which side bends at the middle point.
  const bool middleOnLeft = sTM <= sTB;
  double left = double(t.x), right = double(t.x);
  double leftSlope = middleOnLeft ? sTM : sTB, rightSlope = middleOnLeft ? sTB : sTM;
  FillRows(screen, t.y, m.y, left, right, leftSlope, rightSlope, c);
  if (middleOnLeft) {
    // The bending side restarts exactly at the middle point, which drops any rounding gathered on
    // the way down.
    left = double(m.x);
    leftSlope = sMB;
  } else {
    right = double(m.x);
    rightSlope = sMB;
  }
  // The first part stopped before the middle line, so that line is drawn once, here. The + 1
  // includes the bottom point's own line.
  FillRows(screen, m.y, b.y + 1, left, right, leftSlope, rightSlope, c);
}

// Toward zero, held to a range where the edge arithmetic stays exact enough and finite.
int64_t TruncCoord(double v) {
  constexpr double kLimit = 1e12;
  // Written as a negation so that NaN, which fails every comparison, also ends up at the limit.
  // Converting NaN or an out-of-range double to an integer is undefined.
  if (!(v > -kLimit)) return int64_t(-kLimit);
  if (!(v < kLimit)) return int64_t(kLimit);
  return int64_t(v);
}

}  // namespace

void DrawTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int colour) {
  FillTriangle({x1, y1}, {x2, y2}, {x3, y3}, uint8_t(colour));
}

// Fills each run of three neighbouring points, as in a triangle strip: four points give 0-1-2 and
// 1-2-3, which share the edge from 1 to 2. The order of the points therefore decides the area
// covered, and fewer than three draw nothing.
void DrawPoly(const POLYPOINT* points, int n, int colour) {
  for (int i = 1; i + 1 < n; i++) {
    const POLYPOINT &a = points[i - 1], &b = points[i], &c = points[i + 1];
    FillTriangle({TruncCoord(a.x), TruncCoord(a.y)}, {TruncCoord(b.x), TruncCoord(b.y)},
                 {TruncCoord(c.x), TruncCoord(c.y)}, uint8_t(colour));
  }
}

// Takes the low 16 bits of registers 0 to 5 as signed coordinates, so 0xFFFF is -1. The colour is
// a quarter of the value in register 8: 40 selects 10.
void Call_DrawTriangle() {
  DrawTriangle(int16_t(GetReg(0)), int16_t(GetReg(1)), int16_t(GetReg(2)), int16_t(GetReg(3)),
               int16_t(GetReg(4)), int16_t(GetReg(5)), int16_t(GetReg(8)) / 4);
}

void Call_DrawQuad() {
  POLYPOINT p[4];
  // Point i comes from registers 2i and 2i + 1, as whole values and not just the low 16 bits.
  for (int i = 0; i < 4; i++) p[i] = {double(GetReg(2 * i)), double(GetReg(2 * i + 1))};
  // When the two lowest points share a line, that bottom edge moves up one line.
  for (int i = 0; i < 4; i++) {
    int above = 0, level = -1;
    for (int j = 0; j < 4; j++) {
      if (j == i) continue;
      if (p[j].y < p[i].y) above++;
      if (p[j].y == p[i].y) level = j;
    }
    if (above == 2 && level >= 0) {
      p[i].y -= 1;
      p[level].y -= 1;
      // Without leaving here, the partner point would meet the same condition and both would move
      // up a second time.
      break;
    }
  }
  DrawPoly(p, 4, GetReg(8) / 4);
}
