// The display: palettes and the shown screen as the game hands them over, the window and
// full-screen modes, and the conversion of one frame (host call Screen_Draw).
#pragma once
#include <SDL.h>

#include <cstdint>

// ---- Palettes, extended palette and screen base -------------------------------------------

constexpr int MAIN_PALETTE_SIZE = 256;
constexpr int CTRL_PALETTE_SIZE = 16;
constexpr int EXT_PALETTE_SIZE = 240;     // palette indices 16 to 255
constexpr int EXT_PALETTE_FIRST = 16;     // palette index of the first extended colour
constexpr int EXT_SLOT_WORD_OFFSET = 64;  // added to each slot word: 16 palette indices x 4
constexpr uint32_t ST_SCREEN_BYTES = 320 * 200;

// Colour words 0x0RGB as the game stores them.
extern uint16_t MainPalette[MAIN_PALETTE_SIZE];  // picture lines 0 to 167
extern int len_main_palette;                     // entries in use: 16 + extended count
extern uint16_t CtrlPalette[CTRL_PALETTE_SIZE];  // panel lines 168 to 199
extern uint16_t working_ext_pal[EXT_PALETTE_SIZE];
extern int len_working_ext_pal;
// Display pixel values, rebuilt at every frame.
extern uint32_t MainRGBPalette[MAIN_PALETTE_SIZE];
extern uint32_t CtrlRGBPalette[CTRL_PALETTE_SIZE];

extern uint32_t VideoBase;    // game address of the shown screen; 0: nothing shown yet
extern uint8_t* VideoRaster;  // its host pointer
// Game addresses of the four screen-pointer longs. The long at logscreen2 is the screen the
// host's text and polygon services draw into.
extern uint32_t physcreen2, logscreen2, physcreen, logscreen;
extern int bScreenContentsChanged;

// Turns the first n colour words into pixel values of the display surface's format.
void BuildRGBPalette(uint32_t* pRGBPalette, const uint16_t* pColourWords, int n);

// Host calls. Arguments are longs on the game's stack from [a7] on. Addresses that do not lie
// wholly inside the memory image are ignored.
void Call_SetMainPalette();   // slot 12: [a7] address of 16 colour words
void Call_SetCtrlPalette();   // slot 13: [a7] address of 16 colour words
void Call_SetScreenBase();    // slot 14: [a7] address of the 320x200 screen to show
void Call_MakeExtPalette();   // slot 17: [a7] address of the extended-palette list
void Call_NotifyOfScrFlip();  // slot 23
void Call_InformScreens();    // slot 25: [a7]..[a7+12] physcreen2, logscreen2, physcreen, logscreen

// ---- Display modes and frames --------------------------------------------------------------

typedef void (*ScreenDrawFunc)();

struct SCREENDRAW {
  ScreenDrawFunc pDrawFunction;  // null when the surface's format has no conversion
  int BitDepth;                  // the surface's bits per pixel
  int Width, Height;             // size of the picture the conversion writes
};

constexpr int SCREENDRAW_FUNCS = 15;

extern SDL_Surface* sdlscrn;
extern void* pScreenBitmap;  // pixels of the surface at the last mode set
extern SCREENDRAW ScreenDraw;
// Indexed by bytes a pixel x 3 + screenSize.
extern const ScreenDrawFunc screendrawfuncs[SCREENDRAW_FUNCS];
extern int prevChosenDisplayMode;  // screenSize of the window mode in use; -1 before the first
extern int bInFullScreen;
// Bits a pixel of the display, read from SDL before the first mode set (0 until then). The
// window takes this depth, so that SDL shows the surface the host converts into without a
// conversion of its own; a display of 8 bits or fewer gets 16.
extern int DisplayBitsPerPixel;
extern int STScreenLineOffset[200];
extern SDL_Surface* BottomBarBitmap;  // the picture under the game's in the small window

void Screen_Init();
void Screen_UnInit();
// Sets the window mode for ConfigureParams.screenSize; ends the process (-2) without a usable one.
void Screen_SetWindowRes();
void Screen_EnterFullScreen();
void Screen_ReturnFromFullScreen();
// Host call slot 15: converts and presents the shown screen, unless nothing is shown yet, a quit
// is pending or full screen is on hold.
void Screen_Draw();
void Screen_DrawFrame();
