// The key-event ring, the mouse buttons and motion, the virtual pointer and the event handler
// that turns joystick button events into all of them.
#include "host/input.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "host/main.h"
#include "host/platform.h"
#include "host/shortcut.h"
#include "machine/machine.h"

InputState input;
VirtualPointerState VirtualPointer = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The pointer's bounds: one past the last column and line of the 320 x 200 screen.
constexpr int POINTER_MAX_X = 320;
constexpr int POINTER_MAX_Y = 200;

void Input_PressSTKey(int stScanCode, int press) {
  const int next = (input.keyRingWrite + 1) % KEYRING_SIZE;
  // Filling the last entry would make the ring read as empty and lose every waiting event.
  if (next == input.keyRingRead) return;
  input.keyRing[input.keyRingWrite] = uint8_t((stScanCode & 0xff) | (press ? 0 : ST_KEY_RELEASE));
  input.keyRingWrite = next;
}

void Input_MousePress(int sdlButton) {
  if (sdlButton == 3)
    input.buttons |= 1;
  else if (sdlButton == 1)
    input.buttons |= 2;
  else if (sdlButton == 2)
    ShortCut_MouseMode();
}

void Input_MouseRelease(int sdlButton) {
  if (sdlButton == 3)
    input.buttons &= ~1;
  else if (sdlButton == 1)
    input.buttons &= ~2;
}

// The console's 19 buttons. The stick's diagonals move the pointer and send no key.
const JoystickButtonAction JoystickButtonMap[JOY_BUTTONS] = {
    {SDLK_UP, &VirtualPointerState::u, 0},         // 0
    {SDLK_UNKNOWN, &VirtualPointerState::ul, 0},   // 1
    {SDLK_LEFT, &VirtualPointerState::l, 0},       // 2
    {SDLK_UNKNOWN, &VirtualPointerState::dl, 0},   // 3
    {SDLK_DOWN, &VirtualPointerState::d, 0},       // 4
    {SDLK_UNKNOWN, &VirtualPointerState::dr, 0},   // 5
    {SDLK_RIGHT, &VirtualPointerState::r, 0},      // 6
    {SDLK_UNKNOWN, &VirtualPointerState::ur, 0},   // 7
    {SDLK_1, nullptr, 0},                          // 8
    {SDLK_ESCAPE, nullptr, 0},                     // 9
    {SDLK_F7, nullptr, 0},                         // 10
    {SDLK_F8, nullptr, 0},                         // 11
    {SDLK_UNKNOWN, nullptr, 3},                    // 12: right mouse button, frees the pointer
    {SDLK_F3, nullptr, 0},                         // 13
    {SDLK_F1, nullptr, 0},                         // 14
    {SDLK_UNKNOWN, nullptr, 1},                    // 15: left mouse button
    {SDLK_RETURN, nullptr, 0},                     // 16
    {SDLK_RSHIFT, nullptr, 0},                     // 17
    {SDLK_p, nullptr, 0},                          // 18
};

namespace {

VirtualPointerState& vp = VirtualPointer;
constexpr int JOY_FREE_POINTER = 12;  // the right mouse button

// One step of the pointer by (sx, sy) increments.
void MovePointer(int sx, int sy) {
  const int dx = sx * vp.incraton, dy = sy * vp.incraton;
  vp.ratonx += dx;
  input.deltaX += dx;
  vp.ratony += dy;
  input.deltaY += dy;
  input.pointerX = vp.ratonx;
  input.pointerY = vp.ratony;
}

// While the right button is held the pointer moves without bounds.
void MovePointerFree() {
  if (vp.r) MovePointer(1, 0);
  if (vp.l) MovePointer(-1, 0);
  if (vp.u) MovePointer(0, -1);
  if (vp.d) MovePointer(0, 1);
  if (vp.ul) MovePointer(-1, -1);
  if (vp.ur) MovePointer(1, -1);
  if (vp.dl) MovePointer(-1, 1);
  if (vp.dr) MovePointer(1, 1);
}

// Each test sees the position the moves before it have left.
void MovePointerBounded() {
  const auto left = [] { return vp.ratonx > 0; };
  const auto right = [] { return vp.ratonx < POINTER_MAX_X; };
  const auto up = [] { return vp.ratony > 0; };
  const auto down = [] { return vp.ratony <= POINTER_MAX_Y - 1; };
  if (vp.r && right()) MovePointer(1, 0);
  if (vp.l && left()) MovePointer(-1, 0);
  if (vp.u && up()) MovePointer(0, -1);
  if (vp.d && down()) MovePointer(0, 1);
  if (vp.ul && (left() || up())) MovePointer(-1, -1);
  if (vp.ur && (right() || up())) MovePointer(1, -1);
  if (vp.dl && (left() || down())) MovePointer(-1, 1);
  if (vp.dr && (right() || down())) MovePointer(1, 1);
}

void SendKey(SDLKey sym, int press) {
  SDL_keysym key = {};
  key.sym = sym;
  if (press)
    Keymap_KeyDown(&key);
  else
    Keymap_KeyUp(&key);
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

void JoystickButton(int button, int press) {
  if (button < 0 || button >= JOY_BUTTONS) return;
  const JoystickButtonAction& a = JoystickButtonMap[button];
  if (a.direction) vp.*a.direction = press;
  if (a.key != SDLK_UNKNOWN) SendKey(a.key, press);
  if (a.mouseButton) {
    if (press)
      Input_MousePress(a.mouseButton);
    else
      Input_MouseRelease(a.mouseButton);
  }
  if (button == JOY_FREE_POINTER) {
    vp.raton = press;
    if (!press) {
      vp.ratonx = Clamp(vp.ratonx, 0, POINTER_MAX_X);
      vp.ratony = Clamp(vp.ratony, 0, POINTER_MAX_Y);
    }
  }
}

}  // namespace

namespace {

// The game reads the buttons (the mouse buttons, the pointer's directions) as a state at
// each poll, so a press and its release in one poll (a quick tap, a key sent by a tool) would
// never be seen: the release waits for the next poll (input.heldOver), and so does whatever
// follows it for that button.
struct PollButtons {
  bool pressed[JOY_BUTTONS] = {};  // a press taken in this poll
  bool held[JOY_BUTTONS] = {};     // its events held over from here on
};

void TakeEvent(const SDL_Event& event, PollButtons& poll) {
  switch (event.type) {
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      const int button = event.jbutton.button, press = event.type == SDL_JOYBUTTONDOWN;
      if (button < JOY_BUTTONS) {
        if ((poll.held[button] || (!press && poll.pressed[button])) && input.heldOverCount < HELD_OVER_SIZE) {
          poll.held[button] = true;
          input.heldOver[input.heldOverCount++] = event;
          return;
        }
        if (press) poll.pressed[button] = true;
      }
      JoystickButton(button, press);
      break;
    }
    case SDL_QUIT:
      bQuitProgram = 1;
      SDL_Quit();
      exit(0);
    default:
      break;  // the console has no keyboard or mouse
  }
}

}  // namespace

void Main_EventHandler() {
  if (vp.raton == 1) MovePointerFree();
  MovePointerBounded();

  PollButtons poll;
  SDL_Event earlier[HELD_OVER_SIZE];
  const int count = input.heldOverCount;
  std::copy(input.heldOver, input.heldOver + count, earlier);
  input.heldOverCount = 0;
  for (int i = 0; i < count; i++) TakeEvent(earlier[i], poll);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    Platform_TranslateEvent(&event);
    TakeEvent(event, poll);
  }
}

void Call_HostUpdate() {
  Keymap_DebounceAllKeys();
  ShortCut_CheckKeys();
  Main_EventHandler();
}

void Call_GetMouseInput() {
  const uint32_t sp = uint32_t(GetReg(15));
  if (!MemInImage(sp, 8)) return;
  const uint32_t motion = uint32_t(MemReadLong(sp));
  const uint32_t position = uint32_t(MemReadLong(sp + 4));
  if (!MemInImage(motion, 6) || !MemInImage(position, 4)) return;

  MemWriteWord(motion, MemReadWord(motion) + input.deltaX);
  MemWriteWord(motion + 2, MemReadWord(motion + 2) + input.deltaY);
  // The pointer already moves in game screen units, whatever the window's size.
  MemWriteWord(position, input.pointerX);
  MemWriteWord(position + 2, input.pointerY);
  MemWriteWord(motion + 4, input.buttons | 0xF8);
  input.deltaX = input.deltaY = 0;
}

void Call_GetKeyboardEvent() {
  if (input.keyRingRead == input.keyRingWrite) {
    SetReg(0, 0);
    return;
  }
  SetReg(0, input.keyRing[input.keyRingRead]);
  input.keyRingRead = (input.keyRingRead + 1) % KEYRING_SIZE;
}

void Call_NotifyMousePos() {}
