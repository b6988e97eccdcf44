// Joystick buttons to key events and pointer motion, the key ring, the pointer records of the
// game, key mapping and the remap file, short-cuts and the PC keyboard stand-in.
// Runs headless on SDL's dummy video driver; events are injected with SDL_PushEvent.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/main.h"
#include "host/configuration.h"
#include "host/input.h"
#include "host/keymap.h"
#include "host/platform.h"
#include "host/screen.h"
#include "host/shortcut.h"
#include "host_input_state.h"
#include "machine/machine.h"

// The settings menu ends the process when a quit is pending; the stand-in only does that, so
// a test can see the menu was reached whichever is linked.
__attribute__((weak)) int Dialog_DoProperty() {
  if (bQuitProgram) exit(0);
  return 0;
}

namespace {

using Events = std::vector<int>;

class InputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  static void Reset() {
    ResetHostInput();
    memset(Regs, 0, sizeof Regs);
  }

  static void PushJoy(int button, int press, int which = 0) {
    SDL_Event e = {};
    e.type = press ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.type = e.type;
    e.jbutton.which = Uint8(which);
    e.jbutton.button = Uint8(button);
    e.jbutton.state = press ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
  }
  static void PushKey(SDLKey sym, int press, int mod = KMOD_NONE) {
    SDL_Event e = {};
    e.type = press ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.state = press ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = SDLMod(mod);
    ASSERT_EQ(SDL_PushEvent(&e), 0);
  }
  static void Push(const SDL_Event& event) {
    SDL_Event e = event;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
  }
  static int QueuedEvents() {
    SDL_Event e[8];
    return SDL_PeepEvents(e, 8, SDL_PEEKEVENT, SDL_ALLEVENTS);
  }

  // Every waiting key event, through host call 20.
  static Events Drain() {
    Events out;
    for (int i = 0; i < 32; i++) {
      Regs[0] = 0xDEADBEEF;
      Call_GetKeyboardEvent();
      if (Regs[0] == 0) break;
      out.push_back(int(Regs[0]));
    }
    return out;
  }

  static SDL_keysym Key(int sym, int scancode = 0, int mod = KMOD_NONE) {
    SDL_keysym k = {};
    k.sym = SDLKey(sym);
    k.scancode = Uint8(scancode);
    k.mod = SDLMod(mod);
    return k;
  }
  static int Map(int sym, int scancode = 0) {
    SDL_keysym k = Key(sym, scancode);
    return Keymap_RemapKeyToSTScanCode(&k);
  }
  static void Down(int sym, int mod = KMOD_NONE) {
    SDL_keysym k = Key(sym, 0, mod);
    Keymap_KeyDown(&k);
  }
  static void Up(int sym) {
    SDL_keysym k = Key(sym);
    Keymap_KeyUp(&k);
  }

  static void PlacePointer(int x, int y) {
    VirtualPointer.ratonx = input.pointerX = x;
    VirtualPointer.ratony = input.pointerY = y;
  }
};

class InputDeathTest : public InputTest {};

// ---- Joystick buttons -------------------------------------------------------------------------

struct KeyButtonCase {
  int button;
  int code;
};
const KeyButtonCase kKeyButtons[] = {
    {0, 0x48},  {2, 0x4b},  {4, 0x50},  {6, 0x4d},  {8, 0x02},  {9, 0x01},  {10, 0x41},
    {11, 0x42}, {13, 0x3d}, {14, 0x3b}, {16, 0x1c}, {17, 0x36}, {18, 0x19},
};

TEST_F(InputTest, KeyButtonsQueueOnePressAndOneRelease) {
  for (const KeyButtonCase& c : kKeyButtons) {
    SCOPED_TRACE(c.button);
    Reset();
    PushJoy(c.button, 1);
    Main_EventHandler();
    EXPECT_EQ(Drain(), Events({c.code}));
    // A second press while held sends nothing.
    PushJoy(c.button, 1);
    Main_EventHandler();
    EXPECT_EQ(Drain(), Events{});
    PushJoy(c.button, 0);
    Main_EventHandler();
    EXPECT_EQ(Drain(), Events({c.code | 0x80}));
    // A release of a key not held sends nothing either.
    PushJoy(c.button, 0);
    Main_EventHandler();
    EXPECT_EQ(Drain(), Events{});
    // A press and its release in one poll: the press now, the release at the next poll.
    PushJoy(c.button, 1);
    PushJoy(c.button, 0);
    Main_EventHandler();
    EXPECT_EQ(Drain(), Events({c.code}));
    Main_EventHandler();
    EXPECT_EQ(Drain(), Events({c.code | 0x80}));
    // Two clicks in one poll arrive in order, a press a poll.
    PushJoy(c.button, 1);
    PushJoy(c.button, 0);
    PushJoy(c.button, 1);
    PushJoy(c.button, 0);
    Events got;
    for (int poll = 0; poll < 3; poll++) {
      Main_EventHandler();
      const Events e = Drain();
      got.insert(got.end(), e.begin(), e.end());
      EXPECT_EQ(e.size(), poll == 1 ? 2u : 1u) << "poll " << poll;
    }
    EXPECT_EQ(got, Events({c.code, c.code | 0x80, c.code, c.code | 0x80}));
    Main_EventHandler();
    EXPECT_EQ(Drain(), Events{});
  }
}

TEST_F(InputTest, APressAndItsReleaseInOnePollAreSeenOnePollApart) {
  // A quick tap (or a key sent by a tool) gives both events before the next poll: the button
  // counts as held at this poll and released at the next, whatever the game reads; another
  // button's events in the same poll are not held.
  struct Push {
    int button;  // a joystick button, or -1 for the PC key Z (button 15)
    int press;
  };
  struct Case {
    const char* what;
    std::vector<Push> pushes;
    int buttons[2];  // input.buttons after the first and the second poll
    Events keys[2];  // the key events each poll queued
  } cases[] = {
      {"both mouse buttons tapped", {{15, 1}, {15, 0}, {12, 1}, {12, 0}}, {3, 0}, {{}, {}}},
      {"the key Z tapped", {{-1, 1}, {-1, 0}}, {2, 0}, {{}, {}}},
      {"a tap beside a press", {{15, 1}, {15, 0}, {8, 1}}, {2, 0}, {{0x02}, {}}},
      {"a key tapped", {{8, 1}, {8, 0}}, {0, 0}, {{0x02}, {0x82}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    for (const Push& p : c.pushes) p.button < 0 ? PushKey(SDLK_z, p.press) : PushJoy(p.button, p.press);
    for (int poll = 0; poll < 2; poll++) {
      Main_EventHandler();
      EXPECT_EQ(input.buttons, c.buttons[poll]) << "poll " << poll;
      EXPECT_EQ(Drain(), c.keys[poll]) << "poll " << poll;
    }
  }
  // A direction: one step of the pointer, at the next poll's move.
  Reset();
  PlacePointer(100, 100);
  PushJoy(6, 1);
  PushJoy(6, 0);
  Main_EventHandler();
  EXPECT_EQ(VirtualPointer.r, 1);
  Main_EventHandler();
  EXPECT_EQ(VirtualPointer.r, 0);
  Main_EventHandler();
  EXPECT_EQ(VirtualPointer.ratonx, 102);
  EXPECT_EQ(Drain(), Events({0x4d, 0x4d | 0x80}));
}

struct DirectionCase {
  int button;
  int VirtualPointerState::*flag;
  int dx, dy;  // steps of the pointer per call
};
const DirectionCase kDirections[] = {
    {0, &VirtualPointerState::u, 0, -1},   {1, &VirtualPointerState::ul, -1, -1},
    {2, &VirtualPointerState::l, -1, 0},   {3, &VirtualPointerState::dl, -1, 1},
    {4, &VirtualPointerState::d, 0, 1},    {5, &VirtualPointerState::dr, 1, 1},
    {6, &VirtualPointerState::r, 1, 0},    {7, &VirtualPointerState::ur, 1, -1},
};

TEST_F(InputTest, DirectionButtonsMoveThePointerFromTheNextCall) {
  for (const DirectionCase& c : kDirections) {
    SCOPED_TRACE(c.button);
    Reset();
    PlacePointer(100, 100);
    PushJoy(c.button, 1);
    Main_EventHandler();
    EXPECT_EQ(VirtualPointer.*c.flag, 1);
    // The press is seen after this call's move.
    EXPECT_EQ(VirtualPointer.ratonx, 100);
    EXPECT_EQ(input.deltaX, 0);

    Main_EventHandler();
    Main_EventHandler();
    EXPECT_EQ(VirtualPointer.ratonx, 100 + 4 * c.dx);
    EXPECT_EQ(VirtualPointer.ratony, 100 + 4 * c.dy);
    EXPECT_EQ(input.pointerX, VirtualPointer.ratonx);
    EXPECT_EQ(input.pointerY, VirtualPointer.ratony);
    EXPECT_EQ(input.deltaX, 4 * c.dx);
    EXPECT_EQ(input.deltaY, 4 * c.dy);

    PushJoy(c.button, 0);
    Main_EventHandler();
    EXPECT_EQ(VirtualPointer.*c.flag, 0);
    Main_EventHandler();
    EXPECT_EQ(VirtualPointer.ratonx, 100 + 6 * c.dx);  // the releasing call still moved
    EXPECT_EQ(input.buttons, 0);
    // The diagonals send no key; the others their cursor key press and release.
    const Events keys = Drain();
    EXPECT_EQ(keys.size(), (c.dx != 0 && c.dy != 0) ? 0u : 2u);
  }
}

TEST_F(InputTest, BoundedPassStopsOnePastTheScreen) {
  struct Case {
    int button, x, y, endX, endY, deltaX, deltaY;
  } cases[] = {
      {6, 318, 50, 320, 50, 2, 0},     // right: x reaches 320
      {4, 50, 198, 50, 200, 0, 2},     // down: y reaches 200
      {2, 1, 50, -1, 50, -2, 0},       // left moves while x > 0
      {0, 50, 0, 50, 0, 0, 0},         // up at the top stays
      {1, 0, 100, -100, 0, -100, -100},  // up-left: moves while y > 0, x leaves the screen
      {5, 320, 200, 320, 200, 0, 0},   // down-right at the corner stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Reset();
    PlacePointer(c.x, c.y);
    PushJoy(c.button, 1);
    for (int i = 0; i < 80; i++) Main_EventHandler();
    EXPECT_EQ(VirtualPointer.ratonx, c.endX);
    EXPECT_EQ(VirtualPointer.ratony, c.endY);
    EXPECT_EQ(input.deltaX, c.deltaX);
    EXPECT_EQ(input.deltaY, c.deltaY);
  }
}

TEST_F(InputTest, RightButtonFreesThePointerAndClampsOnRelease) {
  PlacePointer(320, 100);
  PushJoy(12, 1);
  PushJoy(6, 1);
  Main_EventHandler();
  EXPECT_EQ(VirtualPointer.raton, 1);
  EXPECT_EQ(input.buttons, 1);
  Main_EventHandler();
  Main_EventHandler();
  EXPECT_EQ(VirtualPointer.ratonx, 324);  // the unbounded pass only
  EXPECT_EQ(input.deltaX, 4);
  PushJoy(12, 0);
  Main_EventHandler();
  EXPECT_EQ(VirtualPointer.raton, 0);
  EXPECT_EQ(input.buttons, 0);
  EXPECT_EQ(VirtualPointer.ratonx, 320);
  EXPECT_EQ(input.pointerX, 326);  // left as the last move put it
  EXPECT_EQ(input.deltaX, 6);

  // Inside the screen both passes move: 4 units a call.
  Reset();
  PlacePointer(100, 100);
  PushJoy(12, 1);
  PushJoy(4, 1);
  Main_EventHandler();
  Main_EventHandler();
  Main_EventHandler();
  EXPECT_EQ(VirtualPointer.ratony, 108);
  // Far outside: the release brings both axes back.
  PlacePointer(-30, 250);
  PushJoy(12, 0);
  PushJoy(4, 0);
  Main_EventHandler();
  EXPECT_EQ(VirtualPointer.ratonx, 0);
  EXPECT_EQ(VirtualPointer.ratony, 200);
}

TEST_F(InputTest, LeftButtonAndOtherJoysticks) {
  PushJoy(15, 1);
  Main_EventHandler();
  EXPECT_EQ(input.buttons, 2);
  PushJoy(12, 1);
  Main_EventHandler();
  EXPECT_EQ(input.buttons, 3);
  PushJoy(15, 0);
  PushJoy(12, 0);
  Main_EventHandler();
  EXPECT_EQ(input.buttons, 0);

  // Any joystick's buttons count; buttons past the 19th do nothing.
  PushJoy(9, 1, 1);
  PushJoy(19, 1);
  PushJoy(31, 1);
  Main_EventHandler();
  EXPECT_EQ(Drain(), Events({0x01}));
  EXPECT_EQ(input.buttons, 0);
  EXPECT_EQ(VirtualPointer.raton, 0);
}

TEST_F(InputTest, OtherEventsAreDropped) {
  PlacePointer(10, 20);
  SDL_Event e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.type = e.type;
  e.button.button = SDL_BUTTON_LEFT;
  Push(e);
  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.type = e.type;
  e.motion.xrel = 40;
  e.motion.yrel = 40;
  Push(e);
  e = {};
  e.type = SDL_JOYAXISMOTION;
  e.jaxis.type = e.type;
  e.jaxis.value = 32767;
  Push(e);
  e = {};
  e.type = SDL_JOYHATMOTION;
  e.jhat.type = e.type;
  e.jhat.value = SDL_HAT_UP;
  Push(e);
  e = {};
  e.type = SDL_ACTIVEEVENT;
  e.active.type = e.type;
  Push(e);
  PushKey(SDLK_a, 1);  // no button stands behind these keys
  PushKey(SDLK_q, 1);
  PushKey(SDLK_LCTRL, 1, KMOD_LCTRL);
  Main_EventHandler();

  EXPECT_EQ(QueuedEvents(), 0);
  EXPECT_EQ(Drain(), Events{});
  EXPECT_EQ(input.buttons, 0);
  EXPECT_EQ(VirtualPointer.ratonx, 10);
  EXPECT_EQ(VirtualPointer.ratony, 20);
  EXPECT_EQ(input.deltaX, 0);
  EXPECT_EQ(ShortCutKey.key, 0);
  EXPECT_EQ(input.keyDown[SDLK_a], 0);
}

TEST_F(InputDeathTest, QuitEventEndsTheProcess) {
  EXPECT_EXIT(
      {
        SDL_Event e = {};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        Main_EventHandler();
        fprintf(stderr, "still running\n");
        exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}

// ---- The key ring and host call 20 ----------------------------------------------------------

TEST_F(InputTest, KeyRingHandsOutOneEventACallInOrder) {
  Regs[0] = 0xFFFFFFFF;
  Call_GetKeyboardEvent();
  EXPECT_EQ(Regs[0], 0u);  // all 32 bits

  Input_PressSTKey(0x1e, 1);
  Input_PressSTKey(0x1e, 0);
  Input_PressSTKey(0x7f, 1);
  Input_PressSTKey(0x1ff, 0);  // low byte only, with the release bit
  Regs[0] = 0xFFFFFFFF;
  Call_GetKeyboardEvent();
  EXPECT_EQ(Regs[0], 0x1eu);
  EXPECT_EQ(Drain(), Events({0x9e, 0x7f, 0xff}));

  // The ring wraps: many more events than entries, read as they come.
  for (int i = 1; i <= 40; i++) {
    Input_PressSTKey(i, 1);
    EXPECT_EQ(Drain(), Events({i}));
  }
}

TEST_F(InputTest, FullKeyRingDropsTheNewEvent) {
  for (int i = 1; i <= KEYRING_SIZE + 2; i++) Input_PressSTKey(i, 1);
  Events expected;
  for (int i = 1; i < KEYRING_SIZE; i++) expected.push_back(i);
  EXPECT_EQ(Drain(), expected);
  // Room again once read.
  Input_PressSTKey(0x39, 0);
  EXPECT_EQ(Drain(), Events({0xb9}));
}

// ---- Host call 19 ---------------------------------------------------------------------------

class MouseInputTest : public InputTest {
 protected:
  static constexpr uint32_t kStack = 0x8000, kMotion = 0x9000, kPosition = 0x9100;
  void SetUp() override {
    InputTest::SetUp();
    memset(m68kram + 0x8000, 0, 0x2000);
    SetArgs(kMotion, kPosition);
  }
  static void SetArgs(uint32_t motion, uint32_t position) {
    Regs[15] = kStack;
    do_put_mem_long(m68kram + kStack, motion);
    do_put_mem_long(m68kram + kStack + 4, position);
  }
  static int Word(uint32_t a) { return int(do_get_mem_word(m68kram + a)); }
};

TEST_F(MouseInputTest, WritesMotionButtonsAndPosition) {
  m68kram[kMotion] = 0x7f;  // dx 0x7fff
  m68kram[kMotion + 1] = 0xff;
  m68kram[kMotion + 2] = 0xff;  // dy -2
  m68kram[kMotion + 3] = 0xfe;
  m68kram[kMotion + 4] = 0x12;
  input.deltaX = 2;
  input.deltaY = -3;
  input.pointerX = 300;
  input.pointerY = 17;
  input.buttons = 3;
  Call_GetMouseInput();
  EXPECT_EQ(Word(kMotion), 0x8001);  // 16-bit wrap
  EXPECT_EQ(Word(kMotion + 2), 0xfffb);
  EXPECT_EQ(Word(kMotion + 4), 0x00fb);
  EXPECT_EQ(Word(kPosition), 300);
  EXPECT_EQ(Word(kPosition + 2), 17);
  EXPECT_EQ(input.deltaX, 0);
  EXPECT_EQ(input.deltaY, 0);

  // Motion adds up between calls only; the position is written every time.
  input.buttons = 0;
  input.pointerX = -100;
  Call_GetMouseInput();
  EXPECT_EQ(Word(kMotion), 0x8001);
  EXPECT_EQ(Word(kMotion + 4), 0x00f8);
  EXPECT_EQ(Word(kPosition), 0xff9c);
}

TEST_F(MouseInputTest, PositionIsInGameUnitsForEveryWindowSize) {
  for (int size = 0; size <= 2; size++) {
    SCOPED_TRACE(size);
    ConfigureParams.screenSize = size;
    input.pointerX = 320;
    input.pointerY = 200;
    Call_GetMouseInput();
    EXPECT_EQ(Word(kPosition), 320);
    EXPECT_EQ(Word(kPosition + 2), 200);
  }
}

TEST_F(MouseInputTest, RecordsOutsideTheImageAreIgnored) {
  struct Case {
    uint32_t stack, motion, position;
  } cases[] = {
      {kStack, M68K_RAM_SIZE - 4, kPosition},  // motion record runs past the end
      {kStack, M68K_RAM_SIZE - 6, kPosition},  // the last six bytes: allowed (control case)
      {kStack, kMotion, M68K_RAM_SIZE - 2},
      {kStack, 0xFFFFFFFE, kPosition},
      {kStack, kMotion, 0xFFFFFFFF},
      {M68K_RAM_SIZE - 4, kMotion, kPosition},  // the second argument lies outside
  };
  static std::vector<uint8_t> before(M68K_RAM_SIZE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.motion);
    SetArgs(c.motion, c.position);
    Regs[15] = c.stack;
    if (c.stack == M68K_RAM_SIZE - 4) do_put_mem_long(m68kram + c.stack, kMotion);
    input.deltaX = 5;
    input.pointerX = 7;
    input.buttons = 1;
    memcpy(before.data(), m68kram, M68K_RAM_SIZE);
    Call_GetMouseInput();
    const bool valid = c.motion == M68K_RAM_SIZE - 6;
    EXPECT_EQ(memcmp(before.data(), m68kram, M68K_RAM_SIZE) == 0, !valid);
    EXPECT_EQ(input.deltaX, valid ? 0 : 5);
    if (valid) {
      EXPECT_EQ(Word(M68K_RAM_SIZE - 2), 0xf9);
    }
  }
}

// ---- Key mapping ----------------------------------------------------------------------------

TEST_F(InputTest, SymbolicTable) {
  struct Case {
    int sym, code;
  } cases[] = {
      {SDLK_a, 0x1e},      {SDLK_z, 0x2c},         {SDLK_y, 0x15},      {SDLK_0, 0x0b},
      {SDLK_9, 0x0a},      {SDLK_BACKSPACE, 0x0e}, {SDLK_SPACE, 0x39},  {SDLK_HASH, 0x29},
      {SDLK_MINUS, 0x4a},  {SDLK_EQUALS, 0x4e},    {SDLK_CARET, 0x2b},  {SDLK_WORLD_20, 0x0d},
      {SDLK_WORLD_92, 0x1a}, {SDLK_KP_ENTER, 0x72}, {SDLK_PAGEDOWN, 0x64}, {SDLK_F10, 0x44},
      {SDLK_LCTRL, 0x1d},  {SDLK_RALT, 0x38},      {SDLK_UNDO, 0x61},   {SDLK_PRINT, 0x62},
      {SDLK_F11, 255},     {SDLK_NUMLOCK, 255},    {SDLK_LMETA, 255},   {SDLK_BACKQUOTE, 255},
      {SDLK_EURO, 255},    {323, 255},             {4000, 255},
  };
  for (const Case& c : cases) EXPECT_EQ(Map(c.sym), c.code) << c.sym;
  int mapped = 0;
  for (int s = 0; s < KEYMAP_SYMBOLS; s++) mapped += SymbolicKeyToSTScanCode[size_t(s)] != 255;
  EXPECT_EQ(mapped, 105);
}

TEST_F(InputTest, KeypadDigitsFollowNumLock) {
  const int on[10] = {0x70, 0x6d, 0x6e, 0x6f, 0x6a, 0x6b, 0x6c, 0x67, 0x68, 0x69};
  const int off[10] = {0x70, 0x6d, 0x50, 0x6f, 0x4b, 0x50, 0x4d, 0x52, 0x48, 0x47};
  for (int mapping = 0; mapping <= 1; mapping++) {
    ConfigureParams.keyMapping = mapping;
    for (int k = 0; k < 10; k++) {
      SDL_SetModState(KMOD_NONE);
      EXPECT_EQ(Map(SDLK_KP0 + k, 90), off[k]) << k;
      SDL_SetModState(KMOD_NUM);
      EXPECT_EQ(Map(SDLK_KP0 + k, 90), on[k]) << k;
    }
  }
}

TEST_F(InputTest, ScanCodeMappingLearnsTheOffsetOnce) {
  ConfigureParams.keyMapping = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(Map(SDLK_UP, 111), 0x48);  // fixed, teaches nothing
  EXPECT_EQ(offset, -1);
  EXPECT_EQ(Map(SDLK_PAGEUP, 112), 104);  // unknown: offset 8 tried
  EXPECT_EQ(Map(SDLK_a, 38), 0x1e);
  EXPECT_EQ(offset, 8);
  EXPECT_EQ(Map(SDLK_b, 56), 0x30);
  EXPECT_EQ(Map(SDLK_a, 40), 0x20);  // a different scan code keeps the learnt offset
  // Without a scan code the one last seen with the symbol is used and written back.
  SDL_keysym k = Key(SDLK_b, 0);
  EXPECT_EQ(Keymap_RemapKeyToSTScanCode(&k), 0x30);
  EXPECT_EQ(k.scancode, 56);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Unknown key: scancode = 112 ($70)"), std::string::npos) << err;
  EXPECT_NE(err.find("trying offset 8 (the most likely !)\n"), std::string::npos);
  EXPECT_NE(err.find("Detected scancode offset = 8 (key: 'a' with scancode $26)\n"),
            std::string::npos);
  EXPECT_EQ(err.find("Detected", err.find("Detected") + 1), std::string::npos);
}

class RemapFileTest : public InputTest {
 protected:
  std::string path_;
  void SetUp() override {
    InputTest::SetUp();
    char name[] = "/tmp/keymapXXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    path_ = name;
  }
  void TearDown() override {
    remove(path_.c_str());
    InputTest::TearDown();
  }
  void Write(const std::string& text) {
    FILE* f = fopen(path_.c_str(), "w");
    ASSERT_TRUE(f);
    fputs(text.c_str(), f);
    fclose(f);
  }
};

TEST_F(RemapFileTest, AppliesGoodLinesOnly) {
  const std::string longComment = "#" + std::string(1100, 'x') + "104,20\n";
  const std::string longMapping = "105,21" + std::string(1100, ' ') + "106,22\n";
  Write("97,16\n"
        " \t 98,17\n"
        "# 99,18\n"
        "; 100,19\n"
        "\n"
        "322,5\n"
        "323,6\n"
        "-1,7\n"
        "101,256\n"
        "102,-1\n"
        "0,255\n"
        "garbage\n"
        "103\n" +
        longComment + longMapping + "107,23");
  strcpy(ConfigureParams.keyMapFile, path_.c_str());
  Keymap_Init();

  uint8_t expected[KEYMAP_SYMBOLS];
  memcpy(expected, SymbolicKeyToSTScanCode.data(), sizeof expected);
  expected[97] = 16;
  expected[98] = 17;
  expected[322] = 5;
  expected[0] = 255;
  expected[105] = 21;  // the first part of an overlong line counts, its tail is not a line
  expected[107] = 23;  // a last line without a newline
  for (int s = 0; s < KEYMAP_SYMBOLS; s++)
    EXPECT_EQ(LoadedKeyToSTScanCode[s], expected[s]) << s;

  // Mapping 2 reads the loaded table, keypad digits included; the other mappings do not.
  ConfigureParams.keyMapping = 2;
  EXPECT_EQ(Map(SDLK_a), 16);
  EXPECT_EQ(Map(SDLK_KP5), 0x6b);
  ConfigureParams.keyMapping = 0;
  EXPECT_EQ(Map(SDLK_a), 0x1e);
}

TEST_F(RemapFileTest, MissingOrUnnamedFileLeavesThePlainTable) {
  Write("97,16\n");
  Keymap_LoadRemapFile(path_.c_str());
  ASSERT_EQ(LoadedKeyToSTScanCode[97], 16);
  for (const char* name : {"", "/tmp/no/such/keymap.txt"}) {
    SCOPED_TRACE(name);
    Keymap_LoadRemapFile(path_.c_str());
    Keymap_LoadRemapFile(name);
    EXPECT_EQ(memcmp(LoadedKeyToSTScanCode, SymbolicKeyToSTScanCode.data(), KEYMAP_SYMBOLS), 0);
  }
}

// ---- Key press and release ------------------------------------------------------------------

TEST_F(InputTest, KeysWithModifiersBecomeShortCuts) {
  Down(SDLK_q, KMOD_LCTRL | KMOD_RSHIFT);
  EXPECT_EQ(ShortCutKey.key, SDLK_q);
  EXPECT_EQ(ShortCutKey.control, 1);
  EXPECT_EQ(ShortCutKey.shift, 1);
  ShortCut_ClearKeys();
  Down(SDLK_m, KMOD_RMETA);
  EXPECT_EQ(ShortCutKey.key, SDLK_m);
  EXPECT_EQ(ShortCutKey.control, 0);
  Down(SDLK_F11);
  EXPECT_EQ(ShortCutKey.key, SDLK_F11);
  Up(SDLK_F11);
  Down(SDLK_LMETA);
  Up(SDLK_LMETA);
  Down(SDLK_NUMLOCK);
  Up(SDLK_NUMLOCK);
  EXPECT_EQ(Drain(), Events{});
}

TEST_F(InputTest, CapsLockReleaseSendsAPressFirst) {
  Down(SDLK_CAPSLOCK);
  EXPECT_EQ(Drain(), Events({0x3a}));
  Up(SDLK_CAPSLOCK);
  EXPECT_EQ(Drain(), Events({0x3a, 0xba}));
  Up(SDLK_CAPSLOCK);  // not held: only the press
  EXPECT_EQ(Drain(), Events({0x3a}));
}

TEST_F(InputTest, AutomaticReleaseNeedsBothSwitches) {
  for (int gate = 0; gate <= 1; gate++) {
    SCOPED_TRACE(gate);
    Reset();
    ConfigureParams.keyReleaseEnable = 1;
    ConfigureParams.keyReleaseGate = gate;
    Down(SDLK_a);
    Down(SDLK_LSHIFT);
    Down(SDLK_ESCAPE);
    Down(SDLK_F1);
    EXPECT_EQ(Drain(), Events({0x1e, 0x2a, 0x01, 0x3b}));
    Keymap_DebounceAllKeys();
    // Ascending symbols: ESC (27) is kept, 'a' (97), then F1 (282); left Shift is kept.
    EXPECT_EQ(Drain(), gate ? Events({0x9e, 0xbb}) : Events{});
    EXPECT_EQ(input.keyDown[SDLK_a], gate ? 0 : 1);
    EXPECT_EQ(input.keyDown[SDLK_LSHIFT], 1);
    EXPECT_EQ(Keymap_DebounceSTKey(0x1e), gate);
    for (int kept : {0x1d, 0x2a, 0x01, 0x38, 0x36}) EXPECT_EQ(Keymap_DebounceSTKey(kept), 0);
  }
}

// ---- Short-cuts -----------------------------------------------------------------------------

TEST_F(InputTest, MouseGrabShortCutToggles) {
  const struct {
    int from, to;
  } cases[] = {{0, 1}, {1, 0}, {5, 0}};
  for (const auto& c : cases) {
    bGrabMouse = c.from;
    ShortCutKey.key = SDLK_m;
    ShortCut_CheckKeys();
    EXPECT_EQ(bGrabMouse, c.to) << c.from;
    EXPECT_EQ(ShortCutKey.key, 0);
  }
  // The middle mouse button does the same.
  Input_MousePress(2);
  EXPECT_EQ(bGrabMouse, 1);
  Input_MouseRelease(2);
  EXPECT_EQ(bGrabMouse, 1);
}

TEST_F(InputTest, ShortCutsReachTheirActionsAndAreCleared) {
  ShortCutKey = {SDLK_a, 1, 1};  // not a short-cut: only cleared
  ShortCut_CheckKeys();
  EXPECT_EQ(ShortCutKey.key, 0);
  EXPECT_EQ(ShortCutKey.shift, 0);
  EXPECT_EQ(ShortCutKey.control, 0);
  ShortCut_CheckKeys();  // nothing pending
  EXPECT_EQ(bGrabMouse, 0);

  line_no = 4321;
  ShortCutKey.key = SDLK_d;
  testing::internal::CaptureStdout();
  ShortCut_CheckKeys();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Debug info. PC @ 68k line 4321."), std::string::npos) << out;
}

TEST_F(InputTest, FullScreenShortCutSwitchesBothWays) {
  sdlscrn = SDL_SetVideoMode(320, 240, 16, 0);
  ASSERT_TRUE(sdlscrn) << SDL_GetError();
  bInFullScreen = 0;
  ShortCutKey.key = SDLK_F11;
  ShortCut_CheckKeys();
  EXPECT_EQ(bInFullScreen, 1);
  ShortCutKey.key = SDLK_F11;
  ShortCut_CheckKeys();
  EXPECT_EQ(bInFullScreen, 0);
  EXPECT_TRUE(sdlscrn);
  sdlscrn = nullptr;
  pScreenBitmap = nullptr;
  prevChosenDisplayMode = -1;
}

TEST_F(InputDeathTest, QuitShortCutEndsTheProcess) {
  EXPECT_EXIT(
      {
        ShortCutKey.key = SDLK_q;
        ShortCut_CheckKeys();
        exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(InputDeathTest, SettingsMenuShortCutOpensTheMenu) {
  // With a quit pending the menu ends the process as soon as it runs.
  EXPECT_EXIT(
      {
        sdlscrn = SDL_SetVideoMode(320, 240, 16, 0);  // somewhere for the menu to draw
        bQuitProgram = 1;
        SDL_Event e = {};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        ShortCutKey.key = SDLK_F12;
        ShortCut_CheckKeys();
        exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(InputTest, HostUpdateActsOnAShortCutAtTheNextCall) {
  PushKey(SDLK_m, 1, KMOD_LCTRL);
  Call_HostUpdate();
  EXPECT_EQ(bGrabMouse, 0);
  EXPECT_EQ(ShortCutKey.key, SDLK_m);
  PushKey(SDLK_m, 0, KMOD_LCTRL);
  Call_HostUpdate();
  EXPECT_EQ(bGrabMouse, 1);
  Call_HostUpdate();
  EXPECT_EQ(bGrabMouse, 1);
}

// ---- The PC keyboard stand-in ---------------------------------------------------------------

// What the game can see of the input after a call of the handler.
std::string Observe() {
  std::string s;
  for (int i = input.keyRingRead; i != input.keyRingWrite; i = (i + 1) % KEYRING_SIZE)
    s += std::to_string(input.keyRing[i]) + ",";
  const VirtualPointerState& v = VirtualPointer;
  for (int f : {v.u, v.ul, v.l, v.dl, v.d, v.dr, v.r, v.ur, v.raton, input.buttons})
    s += " " + std::to_string(f);
  return s;
}

TEST_F(InputTest, EachDefaultKeyActsAsItsButton) {
  const struct {
    SDLKey sym;
    int button;
  } keys[] = {
      {SDLK_UP, 0},     {SDLK_KP8, 0},     {SDLK_KP7, 1},    {SDLK_LEFT, 2},  {SDLK_KP4, 2},
      {SDLK_KP1, 3},    {SDLK_DOWN, 4},    {SDLK_KP2, 4},    {SDLK_KP3, 5},   {SDLK_RIGHT, 6},
      {SDLK_KP6, 6},    {SDLK_KP9, 7},     {SDLK_1, 8},      {SDLK_ESCAPE, 9}, {SDLK_F7, 10},
      {SDLK_F8, 11},    {SDLK_x, 12},      {SDLK_F3, 13},    {SDLK_F1, 14},   {SDLK_z, 15},
      {SDLK_RETURN, 16}, {SDLK_RSHIFT, 17}, {SDLK_p, 18},
  };
  bool seen[JOY_BUTTONS] = {};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.button);
    seen[k.button] = true;
    Reset();
    const std::string idle = Observe();
    PushJoy(k.button, 1);
    Main_EventHandler();
    const std::string joyDown = Observe();
    PushJoy(k.button, 0);
    Main_EventHandler();
    const std::string joyUp = Observe();

    Reset();
    PushKey(k.sym, 1, KMOD_NUM);
    Main_EventHandler();
    EXPECT_EQ(Observe(), joyDown);
    EXPECT_NE(Observe(), idle);
    PushKey(k.sym, 0, KMOD_NUM);
    Main_EventHandler();
    EXPECT_EQ(Observe(), joyUp);
  }
  for (int b = 0; b < JOY_BUTTONS; b++) EXPECT_TRUE(seen[b]) << b;
}

TEST_F(InputTest, PcOnlyKeysReachTheShortCutCode) {
  const struct {
    SDLKey sym;
    int mod;
    int key, control, shift;
  } cases[] = {
      {SDLK_F11, KMOD_NONE, SDLK_F11, 0, 0},
      {SDLK_F12, KMOD_LSHIFT, SDLK_F12, 0, 0},
      {SDLK_q, KMOD_LCTRL, SDLK_q, 1, 0},
      {SDLK_d, KMOD_RCTRL, SDLK_d, 1, 0},
      {SDLK_m, KMOD_LCTRL | KMOD_LSHIFT, SDLK_m, 1, 1},
      {SDLK_q, KMOD_LALT, 0, 0, 0},  // only Control makes the letters short-cuts
      {SDLK_a, KMOD_LCTRL, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sym);
    Reset();
    PushKey(c.sym, 1, c.mod);
    PushKey(c.sym, 0, c.mod);
    Main_EventHandler();
    EXPECT_EQ(ShortCutKey.key, c.key);
    EXPECT_EQ(ShortCutKey.control, c.control);
    EXPECT_EQ(ShortCutKey.shift, c.shift);
    EXPECT_EQ(Drain(), Events{});
    EXPECT_EQ(input.keyDown[c.sym], 0);  // nothing left marked held
  }
}

}  // namespace
