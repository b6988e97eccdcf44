// Host calls: the table the game program's hcall lines index, and the drawing services that
// write straight into the game's screen buffers (fills, copies, spans, pixels, the mouse
// pointer and four-plane bitmaps).
//
// A service takes its register arguments with GetReg and its stack arguments at a7 (the last
// pushed at a7 + 0, no return address in between). It changes no register but its result and
// never a flag. Addresses and lengths the game passes are checked against the memory image: a
// service whose block does not lie wholly inside the image does nothing. Drawing is clipped to
// the 320x200 screen it targets.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "machine/machine.h"

// The two screen buffers, 320 bytes a line, one byte a pixel.
constexpr uint32_t ST_SCREEN_A = 0xF0000;
constexpr uint32_t ST_SCREEN_B = 0x100000;
constexpr int ST_LINE_BYTES = 320;
constexpr int ST_LINES = 200;

// The mouse pointer: 16 x 16 bytes, row by row; 0 outline, 15 fill, 255 transparent.
constexpr int MOUSE_SIZE = 16;
constexpr uint8_t MOUSE_TRANSPARENT = 255;
extern const uint8_t mouse_bmp[MOUSE_SIZE * MOUSE_SIZE];
// The screen bytes the last pointer draw covered, laid out like mouse_bmp.
extern uint8_t under_mouse[MOUSE_SIZE * MOUSE_SIZE];

// n bytes of c from p: the fill of every span. The spans of a filled shape are short, and the
// rep stos that memset becomes there costs more to start than the stores themselves: runs up
// to a whole line are written with plain 32-, 16-, 8- and 4-byte stores, the last one of each
// run overlapping the one before so that no tail is left (a third of memset's time for spans
// of up to 40 bytes, half for whole lines); longer runs by memset.
constexpr size_t HOSTCALL_SHORT_FILL = ST_LINE_BYTES;
inline void HostCall_FillBytes(uint8_t* p, size_t n, uint8_t c) {
  typedef uint8_t Bytes16 __attribute__((vector_size(16)));
  if (n > HOSTCALL_SHORT_FILL) {
    memset(p, c, n);
  } else if (n >= 32) {
    const Bytes16 v = Bytes16{} + c;
    const Bytes16 pair[2] = {v, v};
    uint8_t* const last = p + n - 32;
    for (; p < last; p += 32) memcpy(p, pair, 32);
    memcpy(last, pair, 32);
  } else if (n >= 16) {
    const Bytes16 v = Bytes16{} + c;
    memcpy(p, &v, 16);
    memcpy(p + n - 16, &v, 16);
  } else if (n >= 8) {
    const uint64_t v = 0x0101010101010101ull * c;
    memcpy(p, &v, 8);
    memcpy(p + n - 8, &v, 8);
  } else if (n >= 4) {
    const uint32_t v = 0x01010101u * c;
    memcpy(p, &v, 4);
    memcpy(p + n - 4, &v, 4);
  } else if (n > 0) {
    p[0] = c;
    p[n / 2] = c;
    p[n - 1] = c;
  }
}

// The host pointer of the 320x200 screen at game address base, or null when the buffer does not
// lie wholly inside the memory image.
uint8_t* HostCall_ScreenPtr(uint32_t base);

// Where a span of the game's lands: the screen base and the byte offset into it.
struct SCREENPOS {
  uint32_t base;
  int64_t offset;  // may lie outside 0..63999: the caller clips
};
// The chunky position of a screen address in the game's 160-bytes-a-line form
// (base + 160 y + 8 g maps to base + 320 y + 16 g; bit 20 picks the buffer).
SCREENPOS HostCall_MapSTLine(uint32_t stLineAddress);
// The position of a chunky screen address (bit 20 picks the buffer).
SCREENPOS HostCall_MapChunky(uint32_t address);

// Slot services (the slot is the number the game's hcall names).
void Call_Memset();              // 1: [a7] count, [a7+4] address; bytes set to 0
void Call_MemsetBlue();          // 2: as 1, bytes set to 14
void Call_BlitCursor();          // 3: [a7] x, [a7+4] y, [a7+8] screen; saves, then draws
void Call_RestoreUnderCursor();  // 4: as 3; puts the saved bytes back
void Call_BlitBmp();             // 5: [a7] W, H, x, y words, [a7+8] bitmap, [a7+12] screen
void Call_OldHLine();            // 6: [a7] colour; d4.w x, d5.w length (d5/2 pixels), a3
void Call_Memcpy();              // 8: [a7] destination, [a7+4] source, [a7+8] count
void Call_PutPix();              // 9: [a7] colour; d4.w x, a3
void Call_BackHLine();           // 10: [a7] colour; d7.w mask, a3; paints only zero bytes
void Call_FillLine();            // 11: [a7] colour; a3 line start; 320 pixels
void Call_HLine();               // 22: d1 colour, d4.w x, d5.w count, a3 chunky line address
void Call_Idle();                // 31: blocks until the next vertical-blank tick
