// Input as the game program expects it of an Atari ST: a ring of key events, two mouse buttons
// and mouse motion with an absolute position. Joystick 0's buttons make all of it; eight of
// them also drive a virtual pointer that stands in for the mouse.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "host/keymap.h"

constexpr int KEYRING_SIZE = 16;  // holds KEYRING_SIZE - 1 events: equal indices mean empty
constexpr int ST_KEY_RELEASE = 0x80;
constexpr int HELD_OVER_SIZE = 128;  // button events a poll holds over to the next: as many
                                     // as SDL's queue holds (past them they are taken at once)

struct InputState {
  uint8_t keyDown[KEYMAP_SYMBOLS];  // 1 while that key symbol is held
  uint8_t keyRing[KEYRING_SIZE];    // ST scan codes; bit 7 set for a release
  int keyRingRead;                  // next entry to hand out
  int keyRingWrite;                 // next entry to fill
  int buttons;                      // bit 0 right, bit 1 left mouse button
  int deltaX, deltaY;               // motion since the last Call_GetMouseInput
  int pointerX, pointerY;           // absolute position, in game screen units
  SDL_Event heldOver[HELD_OVER_SIZE];  // button events for the next poll (Main_EventHandler)
  int heldOverCount;
};
extern InputState input;

// The pointer the stick's directions move. Position in game screen units (320 x 200).
struct VirtualPointerState {
  int ratonx, ratony;
  int incraton;  // step per held direction and call
  int raton;     // 1 while button 12 (right mouse button) is held: moves are unbounded
  int u, ul, l, dl, d, dr, r, ur;  // direction flags, 1 while the button is held
};
extern VirtualPointerState VirtualPointer;

// Joystick buttons of the console.
enum {
  JOY_UP = 0, JOY_UPLEFT = 1, JOY_LEFT = 2, JOY_DOWNLEFT = 3, JOY_DOWN = 4, JOY_DOWNRIGHT = 5,
  JOY_RIGHT = 6, JOY_UPRIGHT = 7, JOY_BUTTONS = 19
};

// What one joystick button does: the key it sends (SDLK_UNKNOWN for none), the pointer
// direction it holds (null for none) and the mouse button it is (SDL's number, 0 for none).
// Button 12, the right mouse button, also frees the pointer while it is held.
struct JoystickButtonAction {
  SDLKey key;
  int VirtualPointerState::*direction;
  int mouseButton;
};
extern const JoystickButtonAction JoystickButtonMap[JOY_BUTTONS];

// Queues a key event (press 1, release 0). A full ring drops the new event.
void Input_PressSTKey(int stScanCode, int press);
// SDL mouse button numbers: 1 left, 3 right; 2 toggles the mouse grab on a press.
void Input_MousePress(int sdlButton);
void Input_MouseRelease(int sdlButton);

// Moves the virtual pointer, then handles the button events held over from the last call and
// every queued SDL event. A button's release that follows its press in the same call is held
// over to the next (with whatever follows it for that button), so that every press is seen
// for one poll at least. A quit event ends the process with exit code 0.
void Main_EventHandler();

// Host calls.
void Call_HostUpdate();        // slot 7: automatic key release, short-cuts, then events
void Call_GetMouseInput();     // slot 19: [a7] motion record (3 words), [a7+4] position (2)
void Call_GetKeyboardEvent();  // slot 20: d0 = next key event, 0 when none
void Call_NotifyMousePos();    // slot 24: nothing to do
