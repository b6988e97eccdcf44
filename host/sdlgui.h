// The settings menu's toolkit: dialogs made of objects on a grid of font cells, drawn straight
// onto the display surface with the bitmap font "font8.bmp", and a modal mouse-driven loop.
// Also the file selector built on it.
#pragma once
#include <SDL.h>

// One object of a dialog. A dialog is an array of these ended by an object of type End.
// Object 0 is the frame: its position is absolute (in cells), every other one is relative to it.
struct DialogObject {
  // objType
  static constexpr int Box = 0;
  static constexpr int Text = 1;
  static constexpr int Button = 2;
  static constexpr int RadioButton = 3;
  static constexpr int CheckBox = 4;
  static constexpr int PopupButton = 5;
  static constexpr int End = -1;
  // objFlags
  static constexpr int touchExit = 1;  // ends the dialog when pressed
  static constexpr int exit = 2;       // ends the dialog when released over
  // objState
  static constexpr int selected = 1;

  int objType;
  int objFlags;
  int objState;
  int objX, objY;  // position in font cells
  int objW, objH;  // size in font cells
  const char* objText;  // null for boxes
};

// Glyphs with a fixed meaning in the font.
constexpr char GLYPH_ARROW_UP = 1;
constexpr char GLYPH_ARROW_DOWN = 2;
constexpr char GLYPH_FOLDER = 5;
constexpr char GLYPH_RADIO_OFF = 12;
constexpr char GLYPH_RADIO_ON = 13;
constexpr char GLYPH_CHECK_OFF = 14;
constexpr char GLYPH_CHECK_ON = 15;

extern SDL_Surface* stdfontgfx;  // the font as loaded
extern SDL_Surface* fontgfx;     // the font in the display's format, white as colour key
extern int fontwidth, fontheight;

// Loads "font8.bmp"; 0, or -1 with a message when it does not load.
int SDLGui_Init();
int SDLGui_UnInit();
// Converts the font to the display's current format; 0, or -1 with a message.
int SDLGui_PrepareFont();
void SDLGui_CenterDlg(DialogObject* dlg);
void SDLGui_DrawDialog(const DialogObject* dlg);
// Runs the dialog until one of its objects ends it; its index, or -1 when quitting.
int SDLGui_DoDialog(DialogObject* dlg);
// The topmost object (not object 0) under a pixel, or -1.
int SDLGui_FindObj(const DialogObject* dlg, int fx, int fy);
void SDLGui_DrawBox(const DialogObject* dlg, int objnum);
void SDLGui_DrawText(const DialogObject* dlg, int objnum);
void SDLGui_DrawButton(const DialogObject* dlg, int objnum);
void SDLGui_DrawRadioButton(const DialogObject* dlg, int objnum);
void SDLGui_DrawCheckBox(const DialogObject* dlg, int objnum);
void SDLGui_DrawPopupButton(const DialogObject* dlg, int objnum);
void SDLGui_Text(int x, int y, const char* txt);

// Lets the user pick a file. path (MAX_FILENAME_LENGTH bytes) holds the starting folder and
// file and receives the chosen folder and file joined, on Okay, Cancel and quit alike.
// 1 for Okay, 0 for Cancel, a quit or a folder that cannot be read. With zipFlag set, names
// ending in ".zip" cannot be chosen.
int SDLGui_FileSelect(char* path, int zipFlag);
