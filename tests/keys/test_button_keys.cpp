// The keys the console's buttons give, from the host's button map through the game's key
// tables: none is a click-zone code, each is the value the modules test, and every module's
// hot key is one of them. The PC keys that stand in for the buttons give nothing else.
// Runs the host headless on SDL's dummy video driver, events injected with SDL_PushEvent.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../host/host_input_state.h"
#include "host/input.h"
#include "host/shortcut.h"
#include "kernel_fixture.h"
#include "key_codes.h"

namespace kt {
namespace {

constexpr int kRightShiftCode = 0x36;

class ButtonKeys : public Kernel {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  void SetUp() override {
    Kernel::SetUp();
    ResetHostInput();
  }
  void TearDown() override { ResetHostInput(); }

  // The press codes the host queues for one press and release of an event.
  static std::vector<int> PressCodes(SDL_Event down, SDL_Event up) {
    EXPECT_EQ(SDL_PushEvent(&down), 0);
    Main_EventHandler();
    EXPECT_EQ(SDL_PushEvent(&up), 0);
    Main_EventHandler();
    std::vector<int> out;
    for (;;) {
      Regs[0] = 0;
      Call_GetKeyboardEvent();
      if (Regs[0] == 0) break;
      if (!(Regs[0] & 0x80)) out.push_back(int(Regs[0]));
    }
    ShortCutKey = ShortCutState{};
    return out;
  }
  static std::vector<int> ButtonCodes(int button) {
    SDL_Event d = {}, u = {};
    d.type = d.jbutton.type = SDL_JOYBUTTONDOWN;
    d.jbutton.button = Uint8(button);
    d.jbutton.state = SDL_PRESSED;
    u = d;
    u.type = u.jbutton.type = SDL_JOYBUTTONUP;
    u.jbutton.state = SDL_RELEASED;
    return PressCodes(d, u);
  }
  static std::vector<int> PcKeyCodes(int sym) {
    SDL_Event d = {}, u = {};
    d.type = d.key.type = SDL_KEYDOWN;
    d.key.state = SDL_PRESSED;
    d.key.keysym.sym = SDLKey(sym);
    u = d;
    u.type = u.key.type = SDL_KEYUP;
    u.key.state = SDL_RELEASED;
    return PressCodes(d, u);
  }

  // The game's reading of a raw code, with the right shift (button 17) down or not.
  int Value(int raw, bool shifted) {
    SetB(keyStateTable + kRightShiftCode, shifted ? 0xFF : 0);
    SetB(keyQueueState, uint32_t(raw));
    Regs[0] = 0;
    CallEntry(7);
    SetB(keyStateTable + kRightShiftCode, 0);
    return int(Regs[0] & 0xFF);
  }

  // Every key value a button gives, alone or with the shift button held.
  std::set<int> ButtonValues() {
    std::set<int> values;
    for (int b = 0; b < JOY_BUTTONS; b++)
      for (int raw : ButtonCodes(b))
        for (bool shifted : {false, true})
          if (const int v = Value(raw, shifted)) values.insert(v);
    return values;
  }
};

TEST_F(ButtonKeys, EachButtonGivesTheValueTheModulesTestAndNoClickCode) {
  struct Want {
    int plain, shifted;  // 0: the button gives no key value
  };
  std::map<int, Want> want = {
      {0, {0xD0, 0xD0}},  // stick up
      {2, {0xD2, 0xD2}},  // stick left
      {4, {0xD1, 0xD1}},  // stick down
      {6, {0xD3, 0xD3}},  // stick right
      {8, {'1', '!'}},
      {9, {0x1B, 0x1B}},
      {10, {FunctionKey(7), ShiftedFunctionKey(7)}},
      {11, {FunctionKey(8), ShiftedFunctionKey(8)}},
      {13, {FunctionKey(3), ShiftedFunctionKey(3)}},
      {14, {FunctionKey(1), ShiftedFunctionKey(1)}},
      {16, {13, 13}},
      {17, {0, 0}},  // the shift itself
      {18, {'p', 'P'}},
  };
  for (int b = 0; b < JOY_BUTTONS; b++) {
    const std::vector<int> codes = ButtonCodes(b);
    const auto w = want.find(b);
    if (w == want.end()) {
      EXPECT_TRUE(codes.empty()) << "button " << b << " sends no key";
      continue;
    }
    ASSERT_EQ(codes.size(), 1u) << "button " << b;
    for (bool shifted : {false, true}) {
      const int v = Value(codes[0], shifted);
      EXPECT_EQ(v, shifted ? w->second.shifted : w->second.plain)
          << "button " << b << (shifted ? " with shift" : "");
      EXPECT_FALSE(IsRowOrItemCode(v)) << "button " << b << " gives the click code " << v;
    }
  }
}

// Whatever PC key is pressed, the game gets only what some button gives.
TEST_F(ButtonKeys, PcKeysGiveOnlyWhatTheButtonsGive) {
  std::set<int> buttonCodes;
  for (int b = 0; b < JOY_BUTTONS; b++)
    for (int raw : ButtonCodes(b)) buttonCodes.insert(raw);
  for (int sym = 1; sym < KEYMAP_SYMBOLS; sym++)
    for (int raw : PcKeyCodes(sym)) {
      EXPECT_TRUE(buttonCodes.count(raw)) << "PC key " << sym << " gives raw code " << raw;
      for (bool shifted : {false, true})
        EXPECT_FALSE(IsRowOrItemCode(Value(raw, shifted))) << "PC key " << sym;
    }
}

// A hot key no button gives could never be pressed, unless a zone of the console's default
// list gives it (a click on a panel button dispatches as its key does); module 3's is F1,
// module 2's F2, its icon's zone.
TEST_F(ButtonKeys, EveryModulesHotKeyIsAKeySomeButtonGives) {
  std::set<int> values = ButtonValues();
  for (uint32_t z = zt3_sym::DefaultClickZones.addr; int16_t(MemReadWord(z)) >= 0; z += 10)
    values.insert(MemReadWord(z + 8) & 0xFF);
  EXPECT_EQ(int(m68kram[zt3_sym::ModuleHeader2.addr]), FunctionKey(2));
  for (int n = 0; n < 18; n++) {
    const int hot = m68kram[SymAddr("ModuleHeader" + std::to_string(n))];
    if (hot) EXPECT_TRUE(values.count(hot)) << "module " << n << " hot key " << hot;
  }
  EXPECT_EQ(int(m68kram[zt3_sym::ModuleHeader3.addr]), FunctionKey(1));
}

}  // namespace
}  // namespace kt
