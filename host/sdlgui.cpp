/*
 * Draws dialogs from arrays of objects laid out in font cells, turns mouse presses and releases
 * into object states and results, and runs a folder browser on top. After SDLGui_Init has loaded
 * the font image, SDLGui_PrepareFont must succeed before anything is placed, drawn or hit-tested,
 * because the rest shares its cell size and glyph surface. The drawing routines change the display
 * surface, and a separate refresh makes the change visible. SDLGui_FileSelect calls
 * SDLGui_DoDialog in a loop and edits the text buffers its objects point to, so each new call
 * shows the new content.
 */
#include "host/sdlgui.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/file.h"
#include "host/main.h"
#include "host/memAlloc.h"
#include "host/screen.h"

SDL_Surface* stdfontgfx;
SDL_Surface* fontgfx;
// Cell size in pixels. Both are 0 until SDLGui_PrepareFont succeeds, and centring and hit-testing
// divide by them.
int fontwidth, fontheight;

namespace {

const char kFontFile[] = "font8.bmp";

struct Rgb {
  Uint8 r, g, b;
};
constexpr Rgb kFace = {192, 192, 192};
constexpr Rgb kLight = {255, 255, 255};
constexpr Rgb kShadow = {128, 128, 128};

// Mapped at each call, so the value follows the format the display surface has at that moment.
Uint32 Colour(Rgb c) { return SDL_MapRGB(sdlscrn->format, c.r, c.g, c.b); }

void Fill(int x, int y, int w, int h, Uint32 colour) {
  SDL_Rect r = {Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
  SDL_FillRect(sdlscrn, &r, colour);
}

// Refreshes a pixel rectangle, cut to the display so that SDL is never handed one outside it.
void Refresh(int x, int y, int w, int h) {
  // The part left of the display is taken off the width: x = -2 with w = 20 becomes x = 0 with w =
  // 18. The top edge works the same way.
  if (x < 0) {
    w += x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    y = 0;
  }
  if (x + w > sdlscrn->w) w = sdlscrn->w - x;
  if (y + h > sdlscrn->h) h = sdlscrn->h - y;
  // An empty rectangle must stop here, because SDL_UpdateRect takes four zeros as a request to
  // refresh the whole surface.
  if (w <= 0 || h <= 0) return;
  SDL_UpdateRect(sdlscrn, x, y, Uint32(w), Uint32(h));
}

// Pixel position of an object's top left corner.
int ObjPixelX(const DialogObject* dlg, int objnum) {
  // With the frame at column 20, an object at column 3 and cells 8 pixels wide, the result is (20
  // + 3) * 8 = 184.
  return objnum == 0 ? dlg[0].objX * fontwidth : (dlg[0].objX + dlg[objnum].objX) * fontwidth;
}
int ObjPixelY(const DialogObject* dlg, int objnum) {
  return objnum == 0 ? dlg[0].objY * fontheight : (dlg[0].objY + dlg[objnum].objY) * fontheight;
}

// A radio button or check box: its glyph, a space and its text.
void DrawMarked(const DialogObject* dlg, int objnum, char glyph) {
  // The glyph, the space and the terminator leave room for 253 characters of text; snprintf cuts
  // the rest.
  char buf[256];
  snprintf(buf, sizeof buf, "%c %s", glyph, dlg[objnum].objText ? dlg[objnum].objText : "");
  SDLGui_Text(ObjPixelX(dlg, objnum), ObjPixelY(dlg, objnum), buf);
}

// Refreshes an object with a margin of 2 pixels on each side, because SDLGui_DrawBox puts its edge
// lines one pixel outside the cells. A button 8 cells wide with 8-pixel cells is refreshed over 68
// pixels.
void RefreshBevelled(const DialogObject* dlg, int objnum) {
  Refresh(ObjPixelX(dlg, objnum) - 2, ObjPixelY(dlg, objnum) - 2,
          dlg[objnum].objW * fontwidth + 4, dlg[objnum].objH * fontheight + 4);
}

// Redraws a radio button or check box in place: only its glyph cell changes.
void RedrawMarked(const DialogObject* dlg, int objnum) {
  const int x = ObjPixelX(dlg, objnum), y = ObjPixelY(dlg, objnum);
  // The cell is cleared first because glyphs are blitted with a transparent background, so the old
  // mark would show through the new one. The text is drawn again over itself with no visible
  // change.
  Fill(x, y, fontwidth, fontheight, Colour(kFace));
  if (dlg[objnum].objType == DialogObject::RadioButton)
    SDLGui_DrawRadioButton(dlg, objnum);
  else
    SDLGui_DrawCheckBox(dlg, objnum);
  Refresh(x, y, fontwidth, fontheight);
}

// Sets or clears the pressed look and shows it at once. The whole button is redrawn, since both
// the bevel colours and the text position depend on the state.
void SetButtonState(DialogObject* dlg, int objnum, int selected) {
  if (selected)
    dlg[objnum].objState |= DialogObject::selected;
  else
    dlg[objnum].objState &= ~DialogObject::selected;
  SDLGui_DrawButton(dlg, objnum);
  RefreshBevelled(dlg, objnum);
}

// Choosing a radio button clears the others of its group: the unbroken run of radio buttons
// around it in the array.
void SelectRadio(DialogObject* dlg, int objnum) {
  // Stops before object 0, which is the frame.
  for (int i = objnum - 1; i > 0 && dlg[i].objType == DialogObject::RadioButton; i--) {
    dlg[i].objState &= ~DialogObject::selected;
    RedrawMarked(dlg, i);
  }
  // Needs no bound of its own: the End object is not a radio button and stops the run.
  for (int i = objnum + 1; dlg[i].objType == DialogObject::RadioButton; i++) {
    dlg[i].objState &= ~DialogObject::selected;
    RedrawMarked(dlg, i);
  }
  dlg[objnum].objState |= DialogObject::selected;
  RedrawMarked(dlg, objnum);
}

}  // namespace

int SDLGui_Init() {
  stdfontgfx = SDL_LoadBMP(kFontFile);
  if (!stdfontgfx) {
    fprintf(stderr, "Error: Can't load image %s: %s\n", kFontFile, SDL_GetError());
    return -1;
  }
  return 0;
}

// The pointers are cleared after freeing, so a second call does nothing and SDLGui_PrepareFont
// reports a missing font instead of using a freed one.
int SDLGui_UnInit() {
  if (stdfontgfx) {
    SDL_FreeSurface(stdfontgfx);
    stdfontgfx = nullptr;
  }
  if (fontgfx) {
    SDL_FreeSurface(fontgfx);
    fontgfx = nullptr;
  }
  return 0;
}

// Must run again whenever the display surface changes format, and before a dialog is centred or
// drawn. On failure fontgfx is null and the cell size keeps its former values.
int SDLGui_PrepareFont() {
  if (!stdfontgfx) {
    fprintf(stderr, "Error: The font has not been loaded!\n");
    return -1;
  }
  // The display's format may have changed since the last opening.
  if (fontgfx) {
    SDL_FreeSurface(fontgfx);
    fontgfx = nullptr;
  }
  fontgfx = SDL_DisplayFormat(stdfontgfx);
  if (!fontgfx) {
    fprintf(stderr, "Could not convert font:\n %s\n", SDL_GetError());
    return -1;
  }
  // White pixels are left out of later blits, so text keeps the background it is drawn on. The key
  // is mapped in the converted surface's format, which is the one the blit compares.
  SDL_SetColorKey(fontgfx, SDL_SRCCOLORKEY, SDL_MapRGB(fontgfx->format, 255, 255, 255));
  // The image is a grid of 16 by 16 glyphs, so a width of 128 pixels gives cells 8 pixels wide.
  fontwidth = fontgfx->w / 16;
  fontheight = fontgfx->h / 16;
  return 0;
}

// Works in whole cells: a display 640 pixels wide with 8-pixel cells has 80 columns, so a dialog
// of 40 starts at column 20. One larger than the display gets a negative position.
void SDLGui_CenterDlg(DialogObject* dlg) {
  dlg[0].objX = (sdlscrn->w / fontwidth - dlg[0].objW) / 2;
  dlg[0].objY = (sdlscrn->h / fontheight - dlg[0].objH) / 2;
}

// Draws one cell per byte, with no wrapping and no refresh; the caller makes the text visible.
void SDLGui_Text(int x, int y, const char* txt) {
  for (int i = 0; txt[i]; i++) {
    // Through unsigned char, bytes above 127 select the lower half of the font instead of a
    // negative cell. 'A' (65) is column 1 of row 4.
    const unsigned c = static_cast<unsigned char>(txt[i]);
    SDL_Rect src = {Sint16((c % 16) * fontwidth), Sint16((c / 16) * fontheight),
                    Uint16(fontwidth), Uint16(fontheight)};
    SDL_Rect dst = {Sint16(x + i * fontwidth), Sint16(y), 0, 0};
    SDL_BlitSurface(fontgfx, &src, sdlscrn, &dst);
  }
}

// The face fills the object's cells and the four edge lines lie just outside them. Light above and
// shadow below make it look raised; the selected state swaps the two, which makes it look pressed
// in.
void SDLGui_DrawBox(const DialogObject* dlg, int objnum) {
  const int x = ObjPixelX(dlg, objnum), y = ObjPixelY(dlg, objnum);
  const int w = dlg[objnum].objW * fontwidth, h = dlg[objnum].objH * fontheight;
  const bool sel = dlg[objnum].objState & DialogObject::selected;
  const Uint32 upper = Colour(sel ? kShadow : kLight), lower = Colour(sel ? kLight : kShadow);
  Fill(x, y, w, h, Colour(kFace));
  Fill(x, y - 1, w, 1, upper);
  Fill(x - 1, y, 1, h, upper);
  Fill(x, y + h, w, 1, lower);
  Fill(x + w, y, 1, h, lower);
}

void SDLGui_DrawText(const DialogObject* dlg, int objnum) {
  if (dlg[objnum].objText) SDLGui_Text(ObjPixelX(dlg, objnum), ObjPixelY(dlg, objnum), dlg[objnum].objText);
}

void SDLGui_DrawButton(const DialogObject* dlg, int objnum) {
  SDLGui_DrawBox(dlg, objnum);
  const char* txt = dlg[objnum].objText ? dlg[objnum].objText : "";
  // Centres the text in whole cells: "Okay" in a button of 8 columns starts at column 2, "Cancel"
  // at column 1.
  const int col = (dlg[objnum].objW - int(strlen(txt))) / 2;
  const int row = (dlg[objnum].objH - 1) / 2;
  // A pressed button's text moves one pixel right and down along with the swapped bevel.
  const int shift = (dlg[objnum].objState & DialogObject::selected) ? 1 : 0;
  SDLGui_Text(ObjPixelX(dlg, objnum) + col * fontwidth + shift,
              ObjPixelY(dlg, objnum) + row * fontheight + shift, txt);
}

void SDLGui_DrawRadioButton(const DialogObject* dlg, int objnum) {
  DrawMarked(dlg, objnum,
             (dlg[objnum].objState & DialogObject::selected) ? GLYPH_RADIO_ON : GLYPH_RADIO_OFF);
}

void SDLGui_DrawCheckBox(const DialogObject* dlg, int objnum) {
  DrawMarked(dlg, objnum,
             (dlg[objnum].objState & DialogObject::selected) ? GLYPH_CHECK_ON : GLYPH_CHECK_OFF);
}

void SDLGui_DrawPopupButton(const DialogObject* dlg, int objnum) {
  SDLGui_DrawBox(dlg, objnum);
  const int x = ObjPixelX(dlg, objnum), y = ObjPixelY(dlg, objnum);
  if (dlg[objnum].objText) SDLGui_Text(x, y, dlg[objnum].objText);
  const char arrow[2] = {GLYPH_ARROW_DOWN, '\0'};
  // The arrow takes the last column and is drawn over any text that reaches it.
  SDLGui_Text(x + (dlg[objnum].objW - 1) * fontwidth, y, arrow);
}

// Draws in array order, so later objects cover earlier ones, which is the order SDLGui_FindObj
// relies on when it searches from the end.
void SDLGui_DrawDialog(const DialogObject* dlg) {
  for (int i = 0; dlg[i].objType != DialogObject::End; i++) {
    switch (dlg[i].objType) {
      case DialogObject::Box: SDLGui_DrawBox(dlg, i); break;
      case DialogObject::Text: SDLGui_DrawText(dlg, i); break;
      case DialogObject::Button: SDLGui_DrawButton(dlg, i); break;
      case DialogObject::RadioButton: SDLGui_DrawRadioButton(dlg, i); break;
      case DialogObject::CheckBox: SDLGui_DrawCheckBox(dlg, i); break;
      case DialogObject::PopupButton: SDLGui_DrawPopupButton(dlg, i); break;
      default: break;
    }
  }
  // Four zeros refresh the whole surface, which covers everything drawn above in one go.
  SDL_UpdateRect(sdlscrn, 0, 0, 0, 0);
}

int SDLGui_FindObj(const DialogObject* dlg, int fx, int fy) {
  const int col = fx / fontwidth, row = fy / fontheight;
  int last = 0;
  while (dlg[last + 1].objType != DialogObject::End) last++;
  // From the end, so that later objects lie on top of earlier ones.
  for (int i = last; i > 0; i--) {
    const int x = dlg[0].objX + dlg[i].objX, y = dlg[0].objY + dlg[i].objY;
    // The right and bottom bounds are exclusive: an object at column 5 with width 3 covers columns
    // 5 to 7. The bevel lines outside the cells do not count as part of it.
    if (col >= x && col < x + dlg[i].objW && row >= y && row < y + dlg[i].objH) return i;
  }
  return -1;
}

// Touch-exit objects end the dialog on the press, the others on the release. The variable pressed
// carries the button from its press to its release, so that the release can be matched and the
// pressed look undone.
int SDLGui_DoDialog(DialogObject* dlg) {
  SDLGui_DrawDialog(dlg);

  // A held button on a touch-exit object repeats without waiting for an event.
  int mx, my;
  // SDL_GetMouseState reports what the last event pump saw, so pumping first gives the current
  // buttons.
  SDL_PumpEvents();
  const Uint8 buttons = SDL_GetMouseState(&mx, &my);
  int pressed = -1;
  const int under = SDLGui_FindObj(dlg, mx, my);
  if (under > 0 && (dlg[under].objFlags & DialogObject::touchExit)) {
    if (buttons & SDL_BUTTON(1)) {
      dlg[under].objState |= DialogObject::selected;
      return under;
    }
    // A touch-exit return leaves the object selected. If the button has come up since then, its
    // release event may still be queued; naming the object here lets the loop below handle that
    // release and clear the pressed look.
    if (buttons == 0) pressed = under;
  }

  for (;;) {
    SDL_Event ev;
    if (SDL_WaitEvent(&ev)) {
      int result = -1;
      switch (ev.type) {
        case SDL_QUIT:
          bQuitProgram = 1;
          break;
        case SDL_MOUSEBUTTONDOWN: {
          const int obj = SDLGui_FindObj(dlg, ev.button.x, ev.button.y);
          if (obj > 0) {
            if (dlg[obj].objType == DialogObject::Button) {
              SetButtonState(dlg, obj, 1);
              pressed = obj;
            }
            if (dlg[obj].objFlags & DialogObject::touchExit) {
              dlg[obj].objState |= DialogObject::selected;
              return bQuitProgram ? -1 : obj;
            }
          }
          break;
        }
        case SDL_MOUSEBUTTONUP: {
          const int obj = SDLGui_FindObj(dlg, ev.button.x, ev.button.y);
          if (obj > 0) {
            switch (dlg[obj].objType) {
              case DialogObject::Button:
                // A button counts only when the press began on it as well. Sliding onto another
                // button before letting go chooses nothing.
                if (obj == pressed) result = obj;
                break;
              case DialogObject::RadioButton:
                SelectRadio(dlg, obj);
                break;
              case DialogObject::CheckBox:
                dlg[obj].objState ^= DialogObject::selected;
                RedrawMarked(dlg, obj);
                break;
              case DialogObject::PopupButton:
                // The selected bit stays set on return; nothing in this loop clears it for a popup
                // button.
                dlg[obj].objState |= DialogObject::selected;
                SDLGui_DrawPopupButton(dlg, obj);
                RefreshBevelled(dlg, obj);
                result = obj;
                break;
              default:
                break;
            }
          }
          // The pressed button is raised again wherever the release happened, and before any
          // return, so it does not stay pressed on the display.
          if (pressed > 0) {
            SetButtonState(dlg, pressed, 0);
            pressed = -1;
          }
          // The exit flag ends the dialog for any object type and needs no earlier press on the
          // object.
          if (obj > 0 && (dlg[obj].objFlags & DialogObject::exit)) result = obj;
          if (result != -1) return bQuitProgram ? -1 : result;
          break;
        }
        default:
          // The dialogs are worked with the mouse alone.
          break;
      }
    }
    // Tested after every wait, so a quit request ends the dialog even when the event itself chose
    // nothing.
    if (bQuitProgram) return -1;
  }
}

// ---- File selector ---------------------------------------------------------------------------

namespace {

constexpr int FS_FOLDER_SIZE = MAX_FILENAME_LENGTH;  // at most 255 characters
constexpr int FS_NAME_SIZE = 128;                    // at most 127 characters
constexpr int FS_LINES = 16;
constexpr int FS_LINE_COLS = 35;
constexpr int FS_FOLDER_COLS = 38;
constexpr int FS_FILE_COLS = 32;
// A folder joined with an entry name before its length is checked.
constexpr int FS_JOIN_SIZE = FS_FOLDER_SIZE + 256 + 2;

// Positions in FileSelector::dlg. They must match the order in which Build fills the array; 10 to
// 25 are the 16 list lines.
enum {
  FS_FOLDERLINE = 3,
  FS_FILELINE = 5,
  FS_PARENT = 6,
  FS_ROOT = 7,
  FS_FIRSTLINE = 10,
  FS_LASTLINE = 25,
  FS_UP = 26,
  FS_DOWN = 27,
  FS_OKAY = 28,
  FS_CANCEL = 29,
};

const char kArrowUp[] = {GLYPH_ARROW_UP, '\0'};
const char kArrowDown[] = {GLYPH_ARROW_DOWN, '\0'};

// stat follows symbolic links, so a link to a folder counts as a folder. A path that cannot be
// examined counts as none.
int IsDirectory(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Adds no separator, so folder has to end in a slash already. The output must hold FS_JOIN_SIZE
// bytes.
void Join(char* out, const char* folder, const char* name) {
  snprintf(out, FS_JOIN_SIZE, "%s%s", folder, name);
}

// The folder reached through a list entry: "/." and "/.." at the end are resolved.
void TidyFolder(char* path) {
  size_t len = strlen(path);
  if (len > 2) {
    if (strcmp(path + len - 2, "/.") == 0) path[len -= 2] = '\0';
    if (strcmp(path, "/..") == 0) {
      strcpy(path, "/");
      len = 1;
    } else if (len >= 3 && strcmp(path + len - 3, "/..") == 0) {
      // Only when a folder to step out of remains: "./.." stays as it is and names the parent.
      path[len - 3] = '\0';
      // "/home/user/.." was cut to "/home/user" and now becomes "/home/", ending just after the
      // last slash.
      char* slash = strrchr(path, '/');
      if (slash) {
        slash[1] = '\0';
        len = strlen(path);
      } else {
        path[len - 3] = '/';
      }
    }
  }
  // Appending the slash makes the path one character longer, so the buffer needs a spare byte.
  // FS_JOIN_SIZE includes it.
  if (len > 0 && path[len - 1] != '/') {
    path[len] = '/';
    path[len + 1] = '\0';
  }
}

// The selector's dialog together with the text it shows. The objects in dlg hold pointers into
// this same struct's line buffers, so a copy would still show the text of the original.
struct FileSelector {
  DialogObject dlg[31];
  char folder[FS_FOLDER_SIZE];
  char name[FS_NAME_SIZE];
  char folderLine[FS_FOLDER_COLS + 1];
  char fileLine[FS_FILE_COLS + 1];
  char lines[FS_LINES][FS_LINE_COLS + 1];
  // Allocated by scandir, the array and each entry separately. FreeEntries releases both.
  struct dirent** entries = nullptr;
  int count = 0;
  // Index of the entry on the top list line.
  int first = 0;

  // Only the displayed copy is shortened; the full path stays in folder and is the one used for
  // reading and for the result.
  void SetFolderLine() { File_ShrinkName(folderLine, folder, FS_FOLDER_COLS); }
  void SetFileLine() { File_ShrinkName(fileLine, name, FS_FILE_COLS); }

  void FreeEntries() {
    if (!entries) return;
    for (int i = 0; i < count; i++) free(entries[i]);
    free(entries);
    entries = nullptr;
    count = 0;
  }

  // 0 when the folder cannot be read.
  int ReadFolder() {
    FreeEntries();
    errno = 0;
    int n = scandir(folder, &entries, nullptr, alphasort);
    if (n < 0) {
      // Set back to null so that a later FreeEntries does not touch whatever the failed scan left
      // here.
      entries = nullptr;
      if (errno == ENOMEM) {
        Main_SysError(kOutOfMemoryMessage, PROG_NAME);
        exit(EXIT_FAILURE);
      }
      fprintf(stderr, "SDLGui_FileSelect: Path not found.\n");
      return 0;
    }
    count = n;
    return 1;
  }

  // Fills the visible lines from the entry at first onwards and blanks those past the end. Must
  // run after each change of first or entries.
  void BuildLines() {
    for (int k = 0; k < FS_LINES; k++) {
      const int e = first + k;
      if (e >= count) {
        lines[k][0] = '\0';
        continue;
      }
      const char* entry = entries[e]->d_name;
      // Two leading blanks keep the names aligned: the first is replaced by the folder glyph for
      // folders and zip files, the second separates it from the name.
      char text[2 + 256 + 1];
      snprintf(text, sizeof text, "  %s", entry);
      File_ShrinkName(lines[k], text, FS_LINE_COLS);
      char joined[FS_JOIN_SIZE];
      Join(joined, folder, entry);
      if (IsDirectory(joined) || File_FileNameIsZIP(entry)) lines[k][0] = GLYPH_FOLDER;
    }
  }

  void ClearName() {
    name[0] = '\0';
    SetFileLine();
  }

  void Build() {
    const int x0 = (sdlscrn->w / fontwidth - 40) / 2, y0 = (sdlscrn->h / fontheight - 25) / 2;
    // The order here fixes the object indices: the folder text is number 3, the file text number
    // 5, ".." number 6 and "/" number 7.
    const DialogObject head[] = {
        {DialogObject::Box, 0, 0, x0, y0, 40, 25, nullptr},
        {DialogObject::Text, 0, 0, 13, 1, 13, 1, "Choose a file"},
        {DialogObject::Text, 0, 0, 1, 2, 7, 1, "Folder:"},
        {DialogObject::Text, 0, 0, 1, 3, 38, 1, folderLine},
        {DialogObject::Text, 0, 0, 1, 4, 6, 1, "File:"},
        {DialogObject::Text, 0, 0, 7, 4, 31, 1, fileLine},
        {DialogObject::Button, 0, 0, 31, 1, 4, 1, ".."},
        {DialogObject::Button, 0, 0, 36, 1, 3, 1, "/"},
        {DialogObject::Box, 0, 0, 1, 6, 38, 16, nullptr},
        {DialogObject::Box, 0, 0, 38, 7, 1, 14, nullptr},
    };
    for (int i = 0; i < 10; i++) dlg[i] = head[i];
    // List lines end the dialog on release, while the arrows below use touchExit so that holding
    // one keeps scrolling.
    for (int k = 0; k < FS_LINES; k++)
      dlg[FS_FIRSTLINE + k] = {DialogObject::Text, DialogObject::exit, 0, 2, 6 + k, 35, 1, lines[k]};
    dlg[FS_UP] = {DialogObject::Button, DialogObject::touchExit, 0, 38, 6, 1, 1, kArrowUp};
    dlg[FS_DOWN] = {DialogObject::Button, DialogObject::touchExit, 0, 38, 21, 1, 1, kArrowDown};
    dlg[FS_OKAY] = {DialogObject::Button, 0, 0, 10, 23, 8, 1, "Okay"};
    dlg[FS_CANCEL] = {DialogObject::Button, 0, 0, 24, 23, 8, 1, "Cancel"};
    dlg[30] = {DialogObject::End, 0, 0, 0, 0, 0, 0, nullptr};
  }
};

}  // namespace

int SDLGui_FileSelect(char* path, int zipFlag) {
  FileSelector fs;
  {
    char dir[MAX_FILENAME_LENGTH], file[MAX_FILENAME_LENGTH];
    File_splitpath(path, dir, file, nullptr);
    // Copies the whole array, which works because both have MAX_FILENAME_LENGTH bytes.
    memcpy(fs.folder, dir, sizeof fs.folder);
    // A name longer than the selector holds is not taken: a cut name would name another file.
    if (strlen(file) < sizeof fs.name)
      memcpy(fs.name, file, strlen(file) + 1);
    else
      fs.name[0] = '\0';
  }
  fs.SetFolderLine();
  fs.SetFileLine();
  fs.Build();

  // The pointer is shown while the selector runs, and each return below hides it again if it was
  // hidden before.
  const int wasHidden = SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE;
  if (wasHidden) SDL_ShowCursor(SDL_ENABLE);

  int result = 0;
  bool reload = true;
  for (;;) {
    if (reload) {
      reload = false;
      // The folder buffer cannot hold more than 255 characters; longer folders are refused
      // where they are formed.
      if (!fs.ReadFolder()) {
        if (wasHidden) SDL_ShowCursor(SDL_DISABLE);
        return 0;
      }
      fs.BuildLines();
    }

    const int obj = SDLGui_DoDialog(fs.dlg);
    if (obj >= FS_FIRSTLINE && obj <= FS_LASTLINE) {
      // With first at 5, a click on object 12 means entry 5 + 12 - 10 = 7. Blank lines below the
      // last entry give an index past count and are ignored.
      const int e = fs.first + obj - FS_FIRSTLINE;
      if (e >= fs.count) continue;
      const char* entry = fs.entries[e]->d_name;
      char joined[FS_JOIN_SIZE];
      Join(joined, fs.folder, entry);
      if (IsDirectory(joined)) {
        TidyFolder(joined);
        // A folder that does not fit ends the selector with 0, and nothing is written to path.
        if (strlen(joined) >= sizeof fs.folder) {
          fprintf(stderr, "SDLGui_FileSelect: Path name too long!\n");
          fs.FreeEntries();
          if (wasHidden) SDL_ShowCursor(SDL_DISABLE);
          return 0;
        }
        memcpy(fs.folder, joined, strlen(joined) + 1);
        fs.SetFolderLine();
        fs.first = 0;
        fs.ClearName();
        reload = true;
      } else if (!(zipFlag && File_FileNameIsZIP(entry))) {
        // The chosen file must fit the name and, joined with the folder, the caller's buffer.
        const size_t len = strlen(entry);
        // The sum must stay below the buffer size to leave room for the terminator. The name is
        // cleared on each folder change, so a chosen name has been checked against the folder it
        // is joined with.
        if (len < sizeof fs.name && strlen(fs.folder) + len < size_t(MAX_FILENAME_LENGTH)) {
          memcpy(fs.name, entry, len + 1);
          fs.SetFileLine();
        }
      }
    } else if (obj == FS_PARENT) {
      if (strlen(fs.folder) < 3) continue;
      File_CleanFileName(fs.folder);
      char* slash = strrchr(fs.folder, '/');
      // Cuts just after the last slash. A slash still at the end would make this change nothing,
      // so the clean-up has to come first.
      if (slash) slash[1] = '\0';
      File_AddSlashToEndFileName(fs.folder);
      fs.SetFolderLine();
      fs.first = 0;
      fs.ClearName();
      reload = true;
    } else if (obj == FS_ROOT) {
      strcpy(fs.folder, "/");
      fs.SetFolderLine();
      fs.first = 0;
      fs.ClearName();
      reload = true;
    } else if (obj == FS_UP) {
      if (fs.first > 0) {
        fs.first--;
        fs.BuildLines();
      }
      // While an arrow is held SDLGui_DoDialog returns at once, so this pause sets the scrolling
      // speed.
      SDL_Delay(20);
    } else if (obj == FS_DOWN) {
      // Scrolls only while an entry lies below the last line: with 20 entries, first can go from 3
      // to 4 (3 + 17 = 20) and then stops, showing entries 4 to 19.
      if (fs.first + 17 <= fs.count) {
        fs.first++;
        fs.BuildLines();
      }
      SDL_Delay(20);
    } else if (obj == FS_OKAY || obj == FS_CANCEL || bQuitProgram) {
      if (wasHidden) SDL_ShowCursor(SDL_DISABLE);
      File_makepath(path, fs.folder, fs.name, nullptr);
      fs.FreeEntries();
      result = obj == FS_OKAY ? 1 : 0;
      break;
    }
  }
  return result;
}
