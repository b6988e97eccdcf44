// Short-cut keys: a pending key set by the key handler, acted on once per host update.
#include "host/shortcut.h"

#include <SDL.h>

#include <cstdlib>

#include "host/dialog.h"
#include "host/main.h"
#include "host/misc.h"
#include "host/screen.h"

ShortCutState ShortCutKey;

void ShortCut_MouseMode() {
  bGrabMouse = bGrabMouse == 0 ? 1 : 0;
  // In full screen the input stays grabbed whatever the wish.
  if (!bInFullScreen) SDL_WM_GrabInput(bGrabMouse ? SDL_GRAB_ON : SDL_GRAB_OFF);
}

void ShortCut_FullScreen() {
  if (bInFullScreen)
    Screen_ReturnFromFullScreen();
  else
    Screen_EnterFullScreen();
}

void ShortCut_ClearKeys() { ShortCutKey = ShortCutState{}; }

void ShortCut_CheckKeys() {
  switch (ShortCutKey.key) {
    case SDLK_d:
      Call_DumpDebug();
      break;
    case SDLK_m:
      ShortCut_MouseMode();
      break;
    case SDLK_q:
      SDL_Quit();
      exit(0);
    case SDLK_F11:
      ShortCut_FullScreen();
      break;
    case SDLK_F12:
      Dialog_DoProperty();
      break;
    default:
      break;
  }
  ShortCut_ClearKeys();
}
