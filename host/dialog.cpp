/*
 * Runs the settings menu from static tables of dialog objects; SDLGui_DoDialog returns the index
 * of the object that ended a dialog. Dialog_DoProperty pauses the game, copies the live settings
 * to DialogParams and opens the main dialog. The screen and keyboard dialogs set their buttons
 * from that copy before they run and write the choices back afterwards. Okay copies DialogParams
 * to ConfigureParams and applies the key map and screen mode. A quit sets bQuitProgram, which ends
 * the dialog loops and then the process.
 */
#include "host/dialog.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/file.h"
#include "host/keymap.h"
#include "host/main.h"
#include "host/screen.h"

HostConfiguration DialogParams;

namespace {
using D = DialogObject;

// These are row indices into the dialog tables below, so a row added or moved there must be
// matched here: maindlg[5] is the Okay button.
enum { MAIN_ABOUT = 2, MAIN_SCREEN = 3, MAIN_KEYBOARD = 4, MAIN_OKAY = 5, MAIN_CANCEL = 6, MAIN_QUIT = 7 };
enum { SCREEN_FULLSCREEN = 3, SCREEN_NORMAL = 5, SCREEN_ZOOMED = 6, SCREEN_SCALE2X = 7, SCREEN_BACK = 8 };
enum { KEY_SYMBOLIC = 3, KEY_SCANCODE = 4, KEY_FROMFILE = 5, KEY_FILENAME = 7, KEY_BROWSE = 8, KEY_BACK = 9 };

constexpr int KEY_FILENAME_COLS = 36;
// The keyboard table points at this buffer, so rewriting it changes the shown line without
// touching the table.
char szKeyMapFileLine[KEY_FILENAME_COLS + 1];

// Selects one radio button of a group and clears the others.
void SelectOnly(DialogObject* dlg, int first, int count, int chosen) {
  // objState is a set of flags, so only the selected bit changes. chosen is a table index, not an
  // offset within the group.
  for (int i = 0; i < count; i++) dlg[first + i].objState &= ~D::selected;
  dlg[chosen].objState |= D::selected;
}

}  // namespace

DialogObject maindlg[] = {
    {D::Box, 0, 0, 0, 0, 24, 18, nullptr},
    {D::Text, 0, 0, 2, 1, 16, 1, "Virtual Machine Menu"},
    {D::Button, 0, 0, 6, 4, 12, 1, "About"},
    {D::Button, 0, 0, 6, 6, 12, 1, "Screen"},
    {D::Button, 0, 0, 6, 8, 12, 1, "Keyboard"},
    {D::Button, 0, 0, 3, 13, 8, 1, "Okay"},
    {D::Button, 0, 0, 3, 15, 8, 1, "Cancel"},
    {D::Button, 0, 0, 13, 13, 8, 3, "Quit"},
    {D::End, 0, 0, 0, 0, 0, 0, nullptr},
};

// The result of this dialog is not looked at, so its rows have no index constants and can be moved
// freely.
DialogObject aboutdlg[] = {
    {D::Box, 0, 0, 0, 0, 40, 21, nullptr},
    {D::Text, 0, 0, 12, 1, 16, 1, "Kestrane host"},
    {D::Text, 0, 0, 12, 2, 17, 1, "================="},
    {D::Text, 0, 0, 1, 4, 38, 1, "A space flight and trading game,"},
    {D::Text, 0, 0, 1, 5, 38, 1, "rebuilt from Atari ST code and run"},
    {D::Text, 0, 0, 1, 6, 38, 1, "natively on this host."},
    {D::Text, 0, 0, 1, 7, 38, 1, ""},
    {D::Text, 0, 0, 1, 8, 38, 1, "F12      this menu"},
    {D::Text, 0, 0, 1, 9, 38, 1, "F11      window or full screen"},
    {D::Text, 0, 0, 1, 10, 38, 1, "Ctrl+Q   quit at once"},
    {D::Text, 0, 0, 1, 11, 38, 1, "Ctrl+M   grab or free the mouse"},
    {D::Text, 0, 0, 1, 12, 38, 1, "Ctrl+D   debug dump to the console"},
    {D::Text, 0, 0, 1, 13, 38, 1, ""},
    {D::Text, 0, 0, 1, 14, 38, 1, "Settings made here last until the"},
    {D::Text, 0, 0, 1, 15, 38, 1, "program ends; nothing is saved."},
    {D::Text, 0, 0, 1, 16, 38, 1, ""},
    {D::Text, 0, 0, 1, 17, 38, 1, "Okay applies them, Cancel drops them."},
    {D::Button, 0, 0, 17, 19, 7, 1, "YES"},
    {D::End, 0, 0, 0, 0, 0, 0, nullptr},
};

// The three size buttons must stay adjacent and in the order of screenSize 0, 1, 2, because they
// are read back as SCREEN_NORMAL + n.
DialogObject screendlg[] = {
    {D::Box, 0, 0, 0, 0, 24, 20, nullptr},
    {D::Box, 0, 0, 1, 1, 21, 15, nullptr},
    {D::Text, 0, 0, 5, 2, 14, 1, "Screen options"},
    {D::CheckBox, 0, 0, 4, 6, 12, 1, "Fullscreen"},
    {D::Text, 0, 0, 2, 8, 12, 1, "Screen size:"},
    {D::RadioButton, 0, 0, 4, 10, 8, 1, "Normal"},
    {D::RadioButton, 0, 0, 4, 12, 8, 1, "Zoomed"},
    {D::RadioButton, 0, 0, 4, 14, 8, 1, "Scale2x"},
    {D::Button, 0, 0, 2, 17, 20, 1, "Back to main menu"},
    {D::End, 0, 0, 0, 0, 0, 0, nullptr},
};

// The three mapping buttons must stay in the order of keyMapping, which is added to KEY_SYMBOLIC
// to select one: 2 gives row 5, From file.
DialogObject keyboarddlg[] = {
    {D::Box, 0, 0, 0, 0, 40, 12, nullptr},
    {D::Text, 0, 0, 13, 1, 14, 1, "Keyboard setup"},
    {D::Text, 0, 0, 2, 3, 17, 1, "Keyboard mapping:"},
    {D::RadioButton, 0, 0, 3, 5, 10, 1, "Symbolic"},
    {D::RadioButton, 0, 0, 15, 5, 10, 1, "Scancode"},
    {D::RadioButton, 0, 0, 27, 5, 11, 1, "From file"},
    {D::Text, 0, 0, 2, 7, 13, 1, "Mapping file:"},
    {D::Text, 0, 0, 2, 8, 36, 1, szKeyMapFileLine},
    {D::Button, 0, 0, 32, 7, 6, 1, "Browse"},
    {D::Button, 0, 0, 10, 10, 20, 1, "Back to main menu"},
    {D::End, 0, 0, 0, 0, 0, 0, nullptr},
};

void Dialog_ScreenDlg() {
  SDLGui_CenterDlg(screendlg);
  // The table keeps its state between openings, so the flag has to be cleared as well as set.
  if (DialogParams.fullScreen)
    screendlg[SCREEN_FULLSCREEN].objState |= D::selected;
  else
    screendlg[SCREEN_FULLSCREEN].objState &= ~D::selected;
  const int size = DialogParams.screenSize;
  SelectOnly(screendlg, SCREEN_NORMAL, 3,
             size == 0 ? SCREEN_NORMAL : size == 1 ? SCREEN_ZOOMED : SCREEN_SCALE2X);

  // Another result than the back button runs the dialog again; the quit flag is tested too, so
  // that a quit can leave the loop.
  while (SDLGui_DoDialog(screendlg) != SCREEN_BACK && !bQuitProgram) {
  }

  // The choices go to the working copy however the loop ended; dropping them is left to the main
  // dialog.
  DialogParams.fullScreen = (screendlg[SCREEN_FULLSCREEN].objState & D::selected) ? 1 : 0;
  for (int n = 0; n < 3; n++) {
    if (screendlg[SCREEN_NORMAL + n].objState & D::selected) {
      DialogParams.screenSize = n;
      break;
    }
  }
}

void Dialog_KeyboardDlg() {
  SDLGui_CenterDlg(keyboarddlg);
  SelectOnly(keyboarddlg, KEY_SYMBOLIC, 3, KEY_SYMBOLIC + DialogParams.keyMapping);
  File_ShrinkName(szKeyMapFileLine, DialogParams.keyMapFile, KEY_FILENAME_COLS);

  while (!bQuitProgram) {
    const int obj = SDLGui_DoDialog(keyboarddlg);
    if (obj == KEY_BACK) break;
    if (obj != KEY_BROWSE) continue;

    char path[MAX_FILENAME_LENGTH];
    // The file selector starts at the present map file, or else in the working directory.
    if (DialogParams.keyMapFile[0]) {
      snprintf(path, sizeof path, "%s", DialogParams.keyMapFile);
    } else if (getcwd(path, sizeof path - 1)) {
      // getcwd was given one byte less than the buffer, which leaves room for the slash.
      File_AddSlashToEndFileName(path);
    } else {
      strcpy(path, "./");  // a working directory too long for the buffer
    }
    if (SDLGui_FileSelect(path, 0) == 1) {
      snprintf(DialogParams.keyMapFile, sizeof DialogParams.keyMapFile, "%s", path);
      // The path is kept in either case, but it is shown only when it opens as a file; a directory
      // or an unreadable file leaves the line blank.
      szKeyMapFileLine[0] = '\0';
      if (!File_DoesFileNameEndWithSlash(path)) {
        if (FILE* f = fopen(path, "r")) {
          fclose(f);
          File_ShrinkName(szKeyMapFileLine, path, KEY_FILENAME_COLS);
        }
      }
    }
    Screen_Draw();
  }

  // The radio buttons alone decide the mapping: choosing a file with Browse does not by itself
  // select From file.
  if (keyboarddlg[KEY_SYMBOLIC].objState & D::selected)
    DialogParams.keyMapping = 0;
  else if (keyboarddlg[KEY_SCANCODE].objState & D::selected)
    DialogParams.keyMapping = 1;
  else
    DialogParams.keyMapping = 2;
}

int Dialog_MainDlg() {
  // An unusable font returns the same 0 as Cancel, before the cursor is shown, so nothing needs
  // undoing.
  if (SDLGui_PrepareFont() != 0) return 0;
  SDLGui_CenterDlg(maindlg);
  SDL_ShowCursor(SDL_ENABLE);

  int result;
  do {
    result = SDLGui_DoDialog(maindlg);
    switch (result) {
      case MAIN_ABOUT:
        SDLGui_CenterDlg(aboutdlg);
        SDLGui_DoDialog(aboutdlg);
        break;
      case MAIN_SCREEN: Dialog_ScreenDlg(); break;
      case MAIN_KEYBOARD: Dialog_KeyboardDlg(); break;
      case MAIN_QUIT: bQuitProgram = 1; break;
      default: break;
    }
    Screen_Draw();
  } while (result != MAIN_OKAY && result != MAIN_CANCEL && !bQuitProgram);

  SDL_ShowCursor(SDL_DISABLE);
  return result == MAIN_OKAY ? 1 : 0;
}

// The record is replaced first, so the screen calls run with the new settings in force. The wish
// is compared with the actual mode, so a screen already in the wanted mode is not switched.
void Dialog_CopyDialogParamsToConfiguration() {
  ConfigureParams = DialogParams;
  // The file is read again on each Okay with this mapping, even if its name is unchanged.
  if (ConfigureParams.keyMapping == 2) Keymap_LoadRemapFile(ConfigureParams.keyMapFile);
  if (bInFullScreen && !ConfigureParams.fullScreen)
    Screen_ReturnFromFullScreen();
  else if (!bInFullScreen && ConfigureParams.fullScreen)
    Screen_EnterFullScreen();
}

int Dialog_DoProperty() {
  Main_PauseEmulation();
  // Taking over the actual mode first makes the check box show it, and an Okay without changes
  // does not switch the screen.
  ConfigureParams.fullScreen = bInFullScreen;
  // A fresh copy on each opening discards what a cancelled menu left in DialogParams.
  DialogParams = ConfigureParams;

  const int okay = Dialog_MainDlg();
  // Nothing else reads the quit flag while the game runs: a quit from the menu ends the
  // process here, as the window's quit event does.
  if (bQuitProgram) {
    SDL_Quit();
    exit(0);
  }
  // The changes are applied while the game is still paused.
  if (okay) Dialog_CopyDialogParamsToConfiguration();

  Main_UnPauseEmulation();
  return okay;
}
