// The host-call table and the drawing services that need neither palettes nor text.
#include "host/hostcall.h"

#include <array>
#include <cstring>

#include "host/audio.h"
#include "host/gemdos.h"
#include "host/input.h"
#include "host/misc.h"
#include "host/screen.h"
#include "host/zt3.h"

// ---- The table ---------------------------------------------------------------------------------

// Filled from the one list of slots; a slot the list does not name stays empty, and the
// machine reports a call of it.
std::array<HostCall, HCALL_SLOTS> hcalls = [] {
  std::array<HostCall, HCALL_SLOTS> t{};
#define HOSTCALL(slot, name, service) t[slot] = service;
#include "host/hostcall_list.h"
#undef HOSTCALL
  return t;
}();

// ---- Pointer image -----------------------------------------------------------------------------

namespace {
constexpr uint8_t O = 0, F = 15, _ = MOUSE_TRANSPARENT;
}

const uint8_t mouse_bmp[MOUSE_SIZE * MOUSE_SIZE] = {
    O, O, _, _, _, _, _, _, _, _, _, _, _, _, _, _,  //
    O, F, O, _, _, _, _, _, _, _, _, _, _, _, _, _,  //
    O, F, F, O, _, _, _, _, _, _, _, _, _, _, _, _,  //
    O, F, F, F, O, _, _, _, _, _, _, _, _, _, _, _,  //
    O, F, F, F, F, O, _, _, _, _, _, _, _, _, _, _,  //
    O, F, F, F, F, F, O, _, _, _, _, _, _, _, _, _,  //
    O, F, F, F, F, O, _, _, _, _, _, _, _, _, _, _,  //
    O, F, F, F, F, O, _, _, _, _, _, _, _, _, _, _,  //
    O, F, O, F, F, F, O, _, _, _, _, _, _, _, _, _,  //
    O, O, _, O, F, F, O, _, _, _, _, _, _, _, _, _,  //
    _, _, _, O, F, F, F, O, _, _, _, _, _, _, _, _,  //
    _, _, _, _, O, F, F, O, _, _, _, _, _, _, _, _,  //
    _, _, _, _, O, F, F, F, O, _, _, _, _, _, _, _,  //
    _, _, _, _, _, O, F, O, _, _, _, _, _, _, _, _,  //
    _, _, _, _, _, _, O, _, _, _, _, _, _, _, _, _,  //
    _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _,  //
};

uint8_t under_mouse[MOUSE_SIZE * MOUSE_SIZE];

// ---- Screens and positions ---------------------------------------------------------------------

namespace {

constexpr uint32_t SCREEN_BYTES = uint32_t(ST_LINE_BYTES) * ST_LINES;

uint32_t ScreenOf(uint32_t address) { return (address & 0x100000) ? ST_SCREEN_B : ST_SCREEN_A; }

// Bits 2..9 of a colour value: the palette index it stands for.
uint8_t PixelOf(uint32_t colourValue) { return uint8_t(colourValue >> 2); }

// The stack arguments of a service, or null when they do not lie inside the image.
const uint8_t* StackArgs(uint32_t size) {
  const uint32_t sp = uint32_t(GetReg(15));
  return MemInImage(sp, size) ? m68kram + sp : nullptr;
}

int ArgWord(const uint8_t* args, int offset) { return int16_t(do_get_mem_word(args + offset)); }
uint32_t ArgLong(const uint8_t* args, int offset) { return do_get_mem_long(args + offset); }

// The host pointer of a span of n bytes starting x pixels after pos, with n cut to the end of its
// line; null when nothing of it lies on the screen.
uint8_t* ClipSpan(SCREENPOS pos, int64_t x, int64_t& n) {
  if (n <= 0 || pos.offset < 0) return nullptr;
  const int64_t row = pos.offset / ST_LINE_BYTES;
  const int64_t col = pos.offset % ST_LINE_BYTES + x;
  if (row >= ST_LINES || col < 0 || col >= ST_LINE_BYTES) return nullptr;
  if (n > ST_LINE_BYTES - col) n = ST_LINE_BYTES - col;
  uint8_t* screen = HostCall_ScreenPtr(pos.base);
  return screen ? screen + row * ST_LINE_BYTES + col : nullptr;
}

void FillSpan(SCREENPOS pos, int64_t x, int64_t n, uint8_t c) {
  if (uint8_t* p = ClipSpan(pos, x, n)) HostCall_FillBytes(p, size_t(n), c);
}

void MemsetWith(uint8_t value) {
  const uint8_t* args = StackArgs(8);
  if (!args) return;
  const uint32_t count = ArgLong(args, 0), address = ArgLong(args, 4);
  if (!MemInImage(address, count)) return;
  memset(m68kram + address, value, count);
}

// The pointer's rectangle clipped to the screen: rows i0..i1-1, columns j0..j1-1 of the image.
struct CURSORCLIP {
  uint8_t* screen;
  int64_t x, y;
  int i0, i1, j0, j1;
};

bool CursorArgs(CURSORCLIP& clip) {
  const uint8_t* args = StackArgs(12);
  if (!args) return false;
  clip.x = int32_t(ArgLong(args, 0));
  clip.y = int32_t(ArgLong(args, 4));
  clip.screen = HostCall_ScreenPtr(ArgLong(args, 8));
  if (!clip.screen) return false;
  auto clamp = [](int64_t v) { return int(v < 0 ? 0 : v > MOUSE_SIZE ? MOUSE_SIZE : v); };
  clip.i0 = clamp(-clip.y);
  clip.i1 = clamp(ST_LINES - clip.y);
  clip.j0 = clamp(-clip.x);
  clip.j1 = clamp(ST_LINE_BYTES - clip.x);
  return true;
}

uint8_t* CursorByte(const CURSORCLIP& clip, int i, int j) {
  return clip.screen + (clip.y + i) * ST_LINE_BYTES + clip.x + j;
}

}  // namespace

uint8_t* HostCall_ScreenPtr(uint32_t base) {
  return MemInImage(base, SCREEN_BYTES) ? m68kram + base : nullptr;
}

SCREENPOS HostCall_MapSTLine(uint32_t stLineAddress) {
  const uint32_t base = ScreenOf(stLineAddress);
  return {base, 2 * (int64_t(stLineAddress) - int64_t(base))};
}

SCREENPOS HostCall_MapChunky(uint32_t address) {
  const uint32_t base = ScreenOf(address);
  return {base, int64_t(address) - int64_t(base)};
}

// ---- Memory ------------------------------------------------------------------------------------

void Call_Memset() { MemsetWith(0); }

void Call_MemsetBlue() { MemsetWith(14); }

void Call_Memcpy() {
  const uint8_t* args = StackArgs(12);
  if (!args) return;
  const uint32_t dst = ArgLong(args, 0), src = ArgLong(args, 4), count = ArgLong(args, 8);
  if (!MemInImage(dst, count) || !MemInImage(src, count)) return;
  memmove(m68kram + dst, m68kram + src, count);
}

// ---- Pointer -----------------------------------------------------------------------------------

void Call_BlitCursor() {
  CURSORCLIP clip;
  if (!CursorArgs(clip)) return;
  for (int i = clip.i0; i < clip.i1; i++)
    for (int j = clip.j0; j < clip.j1; j++) {
      uint8_t* p = CursorByte(clip, i, j);
      under_mouse[MOUSE_SIZE * i + j] = *p;
      const uint8_t m = mouse_bmp[MOUSE_SIZE * i + j];
      if (m != MOUSE_TRANSPARENT) *p = m;
    }
}

void Call_RestoreUnderCursor() {
  CURSORCLIP clip;
  if (!CursorArgs(clip)) return;
  for (int i = clip.i0; i < clip.i1; i++)
    for (int j = clip.j0; j < clip.j1; j++) {
      // A saved 255 reads as transparent and is not put back.
      const uint8_t saved = under_mouse[MOUSE_SIZE * i + j];
      if (saved != MOUSE_TRANSPARENT) *CursorByte(clip, i, j) = saved;
    }
}

// ---- Bitmaps -----------------------------------------------------------------------------------

void Call_BlitBmp() {
  const uint8_t* args = StackArgs(16);
  if (!args) return;
  const int w = ArgWord(args, 0), h = ArgWord(args, 2);
  const int x = ArgWord(args, 4), y = ArgWord(args, 6);
  const uint32_t bmp = ArgLong(args, 8);
  uint8_t* screen = HostCall_ScreenPtr(ArgLong(args, 12));
  // Width in 16-pixel groups against the screen's width in pixels.
  if (!screen || x < 0 || y < 0 || w <= 0 || h <= 0 || h > ST_LINES || 16 * w > ST_LINE_BYTES)
    return;
  const uint32_t planeBytes = 2 * uint32_t(w) * uint32_t(h);
  if (!MemInImage(bmp, 4 + 4 * planeBytes)) return;
  const uint8_t* planes = m68kram + bmp + 4;

  const int lines = h < ST_LINES - y ? h : ST_LINES - y;
  for (int i = 0; i < lines; i++) {
    uint8_t* line = screen + (y + i) * ST_LINE_BYTES;
    for (int j = 0; j < w; j++) {
      const uint32_t word = 2 * uint32_t(i * w + j);
      const uint32_t b0 = do_get_mem_word(planes + word);
      const uint32_t b1 = do_get_mem_word(planes + planeBytes + word);
      const uint32_t b2 = do_get_mem_word(planes + 2 * planeBytes + word);
      const uint32_t b3 = do_get_mem_word(planes + 3 * planeBytes + word);
      for (int k = 0; k < 16; k++) {
        const int col = x + 16 * j + k;
        if (col >= ST_LINE_BYTES) break;
        const int bit = 15 - k;
        line[col] = uint8_t(((b0 >> bit) & 1) | (((b1 >> bit) & 1) << 1) |
                            (((b2 >> bit) & 1) << 2) | (((b3 >> bit) & 1) << 3));
      }
    }
  }
}

// ---- Spans and pixels --------------------------------------------------------------------------

void Call_OldHLine() {
  const uint8_t* args = StackArgs(2);
  if (!args) return;
  const int64_t x = uint16_t(GetReg(4)), n = uint16_t(GetReg(5)) / 2;
  FillSpan(HostCall_MapSTLine(uint32_t(GetReg(11))), x, n, PixelOf(ArgWord(args, 0)));
}

void Call_PutPix() {
  const uint8_t* args = StackArgs(2);
  if (!args) return;
  FillSpan(HostCall_MapSTLine(uint32_t(GetReg(11))), uint16_t(GetReg(4)), 1,
           PixelOf(ArgWord(args, 0)));
}

void Call_BackHLine() {
  const uint8_t* args = StackArgs(2);
  if (!args) return;
  const uint8_t c = PixelOf(ArgWord(args, 0));
  const uint32_t mask = uint16_t(GetReg(7));
  int64_t n = 16;
  uint8_t* p = ClipSpan(HostCall_MapSTLine(uint32_t(GetReg(11))), 0, n);
  if (!p) return;
  for (int k = 0; k < n; k++)
    if (((mask >> (15 - k)) & 1) && p[k] == 0) p[k] = c;
}

void Call_FillLine() {
  const uint8_t* args = StackArgs(2);
  if (!args) return;
  FillSpan(HostCall_MapSTLine(uint32_t(GetReg(11))), 0, ST_LINE_BYTES, PixelOf(ArgWord(args, 0)));
}

void Call_HLine() {
  FillSpan(HostCall_MapChunky(uint32_t(GetReg(11))), uint16_t(GetReg(4)), uint16_t(GetReg(5)),
           PixelOf(uint32_t(GetReg(1))));
}

// ---- Waiting -----------------------------------------------------------------------------------

// The game waits for the vertical-blank countdown in loops of this call and a test at a taken
// branch. Its input comes in through the vertical-blank handler too, so the next tick is the
// only thing worth waking for.
void Call_Idle() { WaitForException(); }
