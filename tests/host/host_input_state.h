// The host's input state as at start-up, for tests that inject events: no queued SDL event,
// an empty key ring, the pointer at 0, 0, no short-cut, the default settings and key map.
#pragma once
#include <SDL.h>

#include <cstring>

#include "host/configuration.h"
#include "host/input.h"
#include "host/keymap.h"
#include "host/main.h"
#include "host/shortcut.h"

inline void ResetHostInput() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  memset(&input, 0, sizeof input);
  VirtualPointer = VirtualPointerState{};
  VirtualPointer.incraton = 2;
  ShortCutKey = ShortCutState{};
  bGrabMouse = 0;
  bQuitProgram = 0;
  Configuration_SetDefault();
  Keymap_Init();
  offset = -1;
  SDL_SetModState(KMOD_NONE);
}
