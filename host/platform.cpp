// Keys of a PC keyboard standing in for the handheld's 19 joystick buttons (README, Keys).
#include "host/platform.h"

#include "host/input.h"
#include "host/keymap.h"
#include "host/shortcut.h"

namespace {

struct KeyButton {
  SDLKey sym;
  int button;
};

constexpr KeyButton kKeyButtons[] = {
    {SDLK_UP, JOY_UP},          {SDLK_KP8, JOY_UP},
    {SDLK_KP7, JOY_UPLEFT},
    {SDLK_LEFT, JOY_LEFT},      {SDLK_KP4, JOY_LEFT},
    {SDLK_KP1, JOY_DOWNLEFT},
    {SDLK_DOWN, JOY_DOWN},      {SDLK_KP2, JOY_DOWN},
    {SDLK_KP3, JOY_DOWNRIGHT},
    {SDLK_RIGHT, JOY_RIGHT},    {SDLK_KP6, JOY_RIGHT},
    {SDLK_KP9, JOY_UPRIGHT},
    {SDLK_1, 8},                // key 1
    {SDLK_ESCAPE, 9},           // Esc
    {SDLK_F7, 10},              // F7
    {SDLK_F8, 11},              // F8
    {SDLK_x, 12},               // right mouse button, free pointer
    {SDLK_F3, 13},              // F3
    {SDLK_F1, 14},              // F1
    {SDLK_z, 15},               // left mouse button
    {SDLK_RETURN, 16},          // Return
    {SDLK_RSHIFT, 17},          // right Shift
    {SDLK_p, 18},               // p
};

int ButtonOfKey(SDLKey sym) {
  for (const KeyButton& k : kKeyButtons)
    if (k.sym == sym) return k.button;
  return -1;
}

int IsControlShortCut(SDLKey sym) { return sym == SDLK_d || sym == SDLK_m || sym == SDLK_q; }

}  // namespace

void Platform_TranslateEvent(SDL_Event* pEvent) {
  if (pEvent->type != SDL_KEYDOWN && pEvent->type != SDL_KEYUP) return;
  const int press = pEvent->type == SDL_KEYDOWN;
  const SDL_keysym keysym = pEvent->key.keysym;

  if (keysym.sym == SDLK_F11 || keysym.sym == SDLK_F12) {
    if (press) {
      SDL_keysym key = {};
      key.sym = keysym.sym;
      Keymap_KeyDown(&key);  // the key handler makes them short-cuts
    }
    return;
  }
  if (keysym.mod & KMOD_CTRL) {
    if (IsControlShortCut(keysym.sym)) {
      // Set here rather than through the key handler, which would leave the key marked held.
      if (press) {
        ShortCutKey.key = uint16_t(keysym.sym);
        ShortCutKey.control = 1;
        ShortCutKey.shift = (keysym.mod & KMOD_SHIFT) ? 1 : 0;
      }
      return;
    }
  }

  const int button = ButtonOfKey(keysym.sym);
  if (button < 0) return;
  SDL_Event joy = {};
  joy.type = press ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
  joy.jbutton.type = joy.type;
  joy.jbutton.which = 0;
  joy.jbutton.button = Uint8(button);
  joy.jbutton.state = press ? SDL_PRESSED : SDL_RELEASED;
  *pEvent = joy;
}
