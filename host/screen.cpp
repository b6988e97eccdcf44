/*
 * Takes palettes and the screen address from the emulated game and shows its 320x200 picture
 * through an SDL surface. The Call_ functions store what the game passes on its stack;
 * Screen_DrawFrame later turns that state into pixels. Setting a mode, windowed or full screen,
 * replaces sdlscrn and picks the matching conversion in ScreenDraw, so the two must change
 * together. A frame rebuilds the RGB palettes, passes the surface to the conversion through the
 * globals of screenConvert, and flips. Screen_Init must run before frames can be shown.
 */
#include "host/screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/configuration.h"
#include "host/main.h"
#include "host/screenConvert.h"
#include "machine/machine.h"

namespace {
const char kWindowTitle[] = "Kestrane - space flight and trade";
const char kIconTitle[] = "Kestrane";
const char kBottomBarFile[] = "kestrane.bmp";
constexpr int BAR_Y = 200, BAR_WIDTH = 320, BAR_HEIGHT = 40;
}  // namespace

// ---- Palettes, extended palette and screen base -------------------------------------------

uint16_t MainPalette[MAIN_PALETTE_SIZE];
int len_main_palette;
uint16_t CtrlPalette[CTRL_PALETTE_SIZE];
uint16_t working_ext_pal[EXT_PALETTE_SIZE];
int len_working_ext_pal;
uint32_t MainRGBPalette[MAIN_PALETTE_SIZE];
uint32_t CtrlRGBPalette[CTRL_PALETTE_SIZE];
uint32_t VideoBase;
uint8_t* VideoRaster;
uint32_t physcreen2, logscreen2, physcreen, logscreen;
int bScreenContentsChanged;

void BuildRGBPalette(uint32_t* pRGBPalette, const uint16_t* pColourWords, int n) {
  if (!sdlscrn) return;
  for (int i = 0; i < n; i++) {
    // For example 0x0F80 becomes red 240, green 128, blue 0.
    const unsigned w = pColourWords[i];
    // 4 bits a component in the high half of the byte: 15 gives 240.
    const Uint8 r = Uint8(((w >> 8) & 15) * 16);
    const Uint8 g = Uint8(((w >> 4) & 15) * 16);
    const Uint8 b = Uint8((w & 15) * 16);
    pRGBPalette[i] = SDL_MapRGB(sdlscrn->format, r, g, b);
  }
}

static void ReadPalette16(uint16_t* pPalette) {
  const uint32_t addr = uint32_t(MemReadLong(uint32_t(GetReg(15))));
  if (!MemInImage(addr, 2 * 16)) return;
  for (int i = 0; i < 16; i++) pPalette[i] = uint16_t(MemReadWord(addr + 2 * i));
}

void Call_SetMainPalette() { ReadPalette16(MainPalette); }

void Call_SetCtrlPalette() { ReadPalette16(CtrlPalette); }

void Call_MakeExtPalette() {
  const uint32_t list = uint32_t(MemReadLong(uint32_t(GetReg(15))));
  if (!MemInImage(list, 2)) return;
  // The list opens with a word holding four times the entry count, then has four bytes an entry:
  // colour word, slot word. A first word of 40 gives 10 entries and a list of 42 bytes.
  int n = MemReadWord(list) >> 2;
  // Only 240 palette indices follow the 16 fixed ones; further entries get none.
  if (n > EXT_PALETTE_SIZE) n = EXT_PALETTE_SIZE;
  if (n > 0 && !MemInImage(list, 2 + 4 * uint32_t(n))) return;
  len_working_ext_pal = n;
  for (int i = 0; i < n; i++) {
    const uint32_t entry = list + 2 + 4 * uint32_t(i);
    working_ext_pal[i] = uint16_t(MemReadWord(entry));
    // This changes the game's own list, moving its slots past the 16 fixed colours; a second call
    // on the same list adds 64 again.
    MemWriteWord(entry + 2, MemReadWord(entry + 2) + EXT_SLOT_WORD_OFFSET);
  }
}

void Call_SetScreenBase() {
  const uint32_t base = uint32_t(MemReadLong(uint32_t(GetReg(15))));
  if (!MemInImage(base, ST_SCREEN_BYTES)) return;
  VideoBase = base;
  VideoRaster = m68kram + base;
  // The extended colours wait in working_ext_pal until a screen is shown, so that the new picture
  // and its colours take effect together. With 10 of them the palette length becomes 26.
  for (int i = 0; i < len_working_ext_pal; i++)
    MainPalette[EXT_PALETTE_FIRST + i] = working_ext_pal[i];
  len_main_palette = EXT_PALETTE_FIRST + len_working_ext_pal;
}

void Call_NotifyOfScrFlip() { bScreenContentsChanged = 1; }

void Call_InformScreens() {
  const uint32_t sp = uint32_t(GetReg(15));
  physcreen2 = uint32_t(MemReadLong(sp));
  logscreen2 = uint32_t(MemReadLong(sp + 4));
  physcreen = uint32_t(MemReadLong(sp + 8));
  logscreen = uint32_t(MemReadLong(sp + 12));
}

// ---- Display modes and frames --------------------------------------------------------------

SDL_Surface* sdlscrn;
void* pScreenBitmap;
SCREENDRAW ScreenDraw;
// A row per pixel size in bytes, from 0 to 4, and a column per screenSize; nothing converts to
// surfaces below 2 bytes a pixel.
const ScreenDrawFunc screendrawfuncs[SCREENDRAW_FUNCS] = {
    nullptr,        nullptr,        nullptr,
    nullptr,        nullptr,        nullptr,
    Draw_320x16Bit, Draw_640x16Bit, Draw_Scale2x16Bit,
    Draw_320x24Bit, Draw_640x24Bit, Draw_Scale2x24Bit,
    Draw_320x32Bit, Draw_640x32Bit, Draw_Scale2x32Bit,
};
int prevChosenDisplayMode = -1;
int bInFullScreen;
int DisplayBitsPerPixel;
int STScreenLineOffset[200];
SDL_Surface* BottomBarBitmap;

// The conversion for the surface's format and the current size.
static void ChooseDrawFunction(SDL_Surface* surface) {
  const int size = ConfigureParams.screenSize;
  const int bytes = surface->format->BytesPerPixel;
  // Pixels of 4 bytes with size 2 give 4 * 3 + 2 = 14, the last entry. The size is tested too,
  // since a value of 3 would otherwise slip into the next row.
  const int index = bytes * 3 + size;
  ScreenDraw.pDrawFunction =
      (size >= 0 && size <= 2 && index < SCREENDRAW_FUNCS) ? screendrawfuncs[index] : nullptr;
  ScreenDraw.BitDepth = surface->format->BitsPerPixel;
  ScreenDraw.Width = size == 0 ? ST_SCREEN_WIDTH : SCALE2X_WIDTH;
  ScreenDraw.Height = size == 0 ? ST_SCREEN_HEIGHT : SCALE2X_HEIGHT;
}

// The display's own depth; once a mode is set SDL describes that mode instead.
static int WindowBitsPerPixel() {
  if (DisplayBitsPerPixel == 0) {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    DisplayBitsPerPixel = info && info->vfmt ? info->vfmt->BitsPerPixel : 0;
  }
  // An unknown depth, left as 0, also ends up as 16.
  return DisplayBitsPerPixel > 8 ? DisplayBitsPerPixel : 16;
}

void Screen_SetWindowRes() {
  // Recorded so that Screen_DrawFrame asks for a new mode only after screenSize changes again.
  prevChosenDisplayMode = ConfigureParams.screenSize;
  // Any format: where the display cannot take the depth asked for, SDL gives its own rather
  // than a shadow surface that it would convert at every flip.
  const int bpp = WindowBitsPerPixel();
  if (ConfigureParams.screenSize == 0)
    sdlscrn = SDL_SetVideoMode(320, 240, bpp, SDL_HWSURFACE | SDL_ASYNCBLIT | SDL_ANYFORMAT);
  else
    sdlscrn = SDL_SetVideoMode(640, 400, bpp, SDL_DOUBLEBUF | SDL_ANYFORMAT);
  if (!sdlscrn || sdlscrn->format->BytesPerPixel <= 1) {
    fprintf(stderr, "Could not set video mode:\n %s\n", SDL_GetError());
    SDL_Quit();
    exit(-2);
  }

  if (BottomBarBitmap) SDL_FreeSurface(BottomBarBitmap);
  BottomBarBitmap = SDL_LoadBMP(kBottomBarFile);
  if (BottomBarBitmap) {
    // In the 320x240 window the bar fills the 40 lines under the game's 200; at 640x400 the
    // enlarged picture is drawn over it.
    SDL_Rect r = {0, BAR_Y, BAR_WIDTH, BAR_HEIGHT};
    SDL_BlitSurface(BottomBarBitmap, nullptr, sdlscrn, &r);
  }

  pScreenBitmap = sdlscrn->pixels;
  // Only a release happens here: with bGrabMouse set, a grab made for full screen stays on.
  if (!bGrabMouse) SDL_WM_GrabInput(SDL_GRAB_OFF);
  ChooseDrawFunction(sdlscrn);
}

void Screen_Init() {
  Screen_SetWindowRes();
  for (int y = 0; y < 200; y++) STScreenLineOffset[y] = y * ST_SCREEN_WIDTH;
  SDL_WM_SetCaption(kWindowTitle, kIconTitle);
  SDL_EventState(SDL_MOUSEMOTION, SDL_ENABLE);
  SDL_EventState(SDL_MOUSEBUTTONDOWN, SDL_ENABLE);
  SDL_EventState(SDL_MOUSEBUTTONUP, SDL_ENABLE);
  SDL_ShowCursor(SDL_DISABLE);
}

void Screen_UnInit() {}

void Screen_EnterFullScreen() {
  if (bInFullScreen || !sdlscrn) return;
  Main_PauseEmulation();
  SDL_Delay(20);
  // Read first, because SDL_SetVideoMode may free the surface sdlscrn points to.
  const int w = sdlscrn->w, h = sdlscrn->h;
  SDL_Surface* s =
      SDL_SetVideoMode(w, h, ScreenDraw.BitDepth, SDL_FULLSCREEN | SDL_DOUBLEBUF | SDL_ANYFORMAT);
  if (s) {
    ChooseDrawFunction(s);
    bInFullScreen = 1;
    sdlscrn = s;
    pScreenBitmap = s->pixels;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
  } else {
    fprintf(stderr, "Could not set video mode:\n %s\n", SDL_GetError());
    // The failed set may have dropped the old surface: keep whatever SDL still has.
    sdlscrn = SDL_GetVideoSurface();
  }
  Main_UnPauseEmulation();
  SDL_WM_GrabInput(SDL_GRAB_ON);
}

void Screen_ReturnFromFullScreen() {
  if (!bInFullScreen) return;
  Main_PauseEmulation();
  SDL_Delay(20);
  bInFullScreen = 0;
  // Also picks up a screenSize that changed during full screen, and ends the process when no mode
  // can be set.
  Screen_SetWindowRes();
  Main_UnPauseEmulation();
}

void Screen_Draw() {
  // Screen_DrawFrame does not repeat these tests, so a direct call draws even while full screen is
  // on hold.
  if ((bInFullScreen && bFullScreenHold) || bQuitProgram || VideoBase == 0) return;
  Screen_DrawFrame();
}

void Screen_DrawFrame() {
  if (!ConfigureParams.fullScreen && ConfigureParams.screenSize != prevChosenDisplayMode)
    Screen_SetWindowRes();
  // Null after a failed switch to full screen in which SDL kept no surface.
  if (!sdlscrn) return;

  int locked = 0;
  if (SDL_MUSTLOCK(sdlscrn)) {
    if (SDL_LockSurface(sdlscrn) != 0) {
      Screen_ReturnFromFullScreen();
      return;
    }
    locked = 1;
  }

  bScreenContentsChanged = 0;
  // The pixels as the surface gives them now: a double-buffered surface swaps them at each flip.
  pPCScreenDest = static_cast<uint8_t*>(sdlscrn->pixels);
  PCScreenBytesPerLine = sdlscrn->pitch;
  STScreenWidthBytes = ST_SCREEN_WIDTH;
  STScreenStartHorizLine = 0;
  STScreenEndHorizLine = ST_SCREEN_HEIGHT;

  const int nMain = len_main_palette < MAIN_PALETTE_SIZE ? len_main_palette : MAIN_PALETTE_SIZE;
  // Done per frame, so a palette call or a new surface format shows up in the next picture.
  BuildRGBPalette(MainRGBPalette, MainPalette, nMain);
  BuildRGBPalette(CtrlRGBPalette, CtrlPalette, CTRL_PALETTE_SIZE);

  // Convert only into a surface that holds the whole picture in the format chosen for it.
  const int bytes = (ScreenDraw.BitDepth + 7) / 8;
  // BitDepth is rounded up to whole bytes, so 15 bits count as 2.
  if (ScreenDraw.pDrawFunction && pPCScreenDest && VideoRaster &&
      sdlscrn->format->BytesPerPixel == bytes && sdlscrn->w >= ScreenDraw.Width &&
      sdlscrn->h >= ScreenDraw.Height && sdlscrn->pitch >= ScreenDraw.Width * bytes)
    ScreenDraw.pDrawFunction();

  // The lock must be gone before the flip, which happens even when no conversion ran.
  if (locked) SDL_UnlockSurface(sdlscrn);
  SDL_Flip(sdlscrn);
}
