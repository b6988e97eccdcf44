// The game executable for end-to-end tests: the real game program and host, with input played
// from a script instead of the PC keys. KESTRANE_INPUT_SCRIPT holds steps separated by ';',
// each "MS button N down|up", "MS tab down|up", "MS key C down|up" (C a digit or a small
// letter) or a named step "MS word ARGS" (steps.h: the prints and test-build steps, each
// module's in its own file), MS counted from start-up. Buttons arrive as joystick-button events, as on the
// console; Tab and the keys, which no button gives, go to the key handler as keys of the ST
// keyboard. "MS state" prints, on the game's own thread, the
// player's ship as it stands: "state S throttle T distance D up U shots N" (ShipStateByte,
// ThrottleSetting, the distance to the port it refers to (in their parent's frame or in the
// port's own), the ship's forward axis's up
// component, the shots fired), then its view, speed and target slot, the frame-rate figure
// the game shows (flips in the last second, "fps F"), the clock (the game seconds of the day)
// the game-time step in force and the options menu's page ("page P", optionsPageState); and
// every flip notes a
// change of ShipStateByte ("state A -> B"). "MS ship ahead" puts a copy of the player's ship
// in slot 60, 8,000 units ahead of it and a little up and to the right; "MS pointer ship"
// moves the pointer onto that ship where the last frame drew it, "MS pointer X Y" to (X, Y):
// the game's own pointer, as the stick would move it. "MS name" prints the player's ship's
// name and seed: "name N seed S" (objectName, NameSeed). "MS bodies" prints every object of
// module 1 (the bodies and ports): "body SLOT model M parent P flags F screen X Y name N"
// (objectFlags, the screen position the last frame drew it at) and its motion "orbit SLOT angle
// A rate R radius M E tilt T position X Y Z last C" (orbitAngle as a signed 64-bit number,
// orbitRate, the radius pair, orbitTilt, relativePosition in 64 bits, creationTime: the clock
// of its last update), then module 7's "ports N ID..." (portCount, the records' ids), each
// port body's "port SLOT state S holder H timer T berths B..." (its permission and its
// berth bytes), "bay B player P" (DockingBay, playerSlot), "clock C" (gameClock, signed 64
// bits), "reference R" (the slot the ship refers to) and "its first berth B" (that object's
// first berth byte). "MS menu" prints the menu module's state: "menu page P flags F
// shown S text T money M penalty X items N first R" (menuPageId, menuFlags, menuPageShown,
// the text id on show in the window, MoneyBalance, PenaltyTotal, the items of the list and
// the first one's code), then "code C variant V wait W": the page's picture
// (menuPictureCode, menuPictureFlags, menuPictureCountdown). "MS place" prints the map's
// destination and the current place: "place ID name N distance D current C colour14 V map M"
// (destinationPlaceId, destinationName, JumpDistance, CurrentPlaceId, colour14Value,
// MapScreenMode).
//
// A service whose routine is not written stops the program in host call 33
// (game/kernel/stops.s); every one of them is written now. Should one come back to its stop,
// it is stood in for as if nothing were near (no contact, nothing in range, no ray hit,
// nothing launched; a shot is counted) and named once on standard output ("stand-in:
// service N").
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/input.h"
#include "host/keymap.h"
#include "host/platform.h"
#include "machine/machine.h"
#include "tests/e2e/steps.h"
#include "zt3_symbols.h"

namespace {

constexpr int kTabEvent = SDL_USEREVENT;
constexpr int kStepEvent = SDL_USEREVENT + 1;  // a named step (steps.h); data1 its PendingStep

struct Step {
  int ms;
  int button;  // -1 for Tab or a key, -2 a named step
  bool down;
  int key = SDLK_TAB;
  std::string word, args;
};

// Looked up when it runs: by then every file's steps have registered.
struct PendingStep {
  std::string word;
  int ms;
  std::string args;
};

std::vector<Step> ParseScript(const char* text) {
  std::vector<Step> steps;
  std::string s(text);
  size_t pos = 0;
  while (pos < s.size()) {
    size_t end = s.find(';', pos);
    if (end == std::string::npos) end = s.size();
    const std::string item = s.substr(pos, end - pos);
    pos = end + 1;
    int ms = 0, n = 0, used = 0;
    char what[32] = {}, dir[8] = {}, c = 0;
    if (sscanf(item.c_str(), "%d button %d %7s", &ms, &n, dir) == 3)
      steps.push_back({ms, n, strcmp(dir, "down") == 0});
    else if (sscanf(item.c_str(), "%d key %c %7s", &ms, &c, dir) == 3 && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
      steps.push_back({ms, -1, strcmp(dir, "down") == 0, c});
    else if (sscanf(item.c_str(), "%d tab %7s", &ms, dir) == 2)
      steps.push_back({ms, -1, strcmp(dir, "down") == 0});
    else if (sscanf(item.c_str(), "%d %31s %n", &ms, what, &used) >= 2 && used > 0) {
      std::string args = item.substr(size_t(used));
      while (!args.empty() && (args.back() == ' ' || args.back() == '\n')) args.pop_back();
      steps.push_back({ms, -2, false, 0, what, args});
    } else if (item.find_first_not_of(" \n") != std::string::npos)
      fprintf(stderr, "input script: cannot read \"%s\"\n", item.c_str());
  }
  return steps;
}

void Play(std::vector<Step> steps) {
  const auto start = std::chrono::steady_clock::now();
  for (const Step& st : steps) {
    std::this_thread::sleep_until(start + std::chrono::milliseconds(st.ms));
    SDL_Event e = {};
    if (st.button == -2) {
      e.type = kStepEvent;
      e.user.type = kStepEvent;
      e.user.code = st.ms;
      e.user.data1 = new PendingStep{st.word, st.ms, st.args};
    } else if (st.button >= 0) {
      e.type = st.down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
      e.jbutton.type = e.type;
      e.jbutton.button = Uint8(st.button);
      e.jbutton.state = st.down ? SDL_PRESSED : SDL_RELEASED;
    } else {
      e.type = kTabEvent;
      e.user.type = kTabEvent;
      e.user.code = st.key << 1 | (st.down ? 1 : 0);
    }
    // The queue may be full for a moment; the event must not be lost.
    while (SDL_PushEvent(&e) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int shotsFired;

HostCall realFlipNotice;
int lastState = -1;

// Host call 23 at every flip: the real service, and a change of the ship's state noted.
void FlipNotice() {
  if (realFlipNotice) realFlipNotice();
  const int state = MemReadByte(0x148 + 704) & 0xFF;
  if (lastState >= 0 && state != lastState) {
    printf("state %d -> %d\n", lastState, state);
    fflush(stdout);
  }
  lastState = state;
  // A shot of the player's ship: the weapon service sets its refire time or writes the shot's
  // range (kept as the record's words +188 and +186).
  static uint32_t lastShip;
  static int lastCooldown, lastRange;
  const uint32_t ship = uint32_t(MemReadLong(0x148 + 674));
  if (ship) {
    const int cooldown = MemReadWord(ship + 188) & 0xFFFF, range = MemReadWord(ship + 186) & 0xFFFF;
    if (ship == lastShip && ((cooldown && !lastCooldown) || range != lastRange)) shotsFired++;
    lastShip = ship, lastCooldown = cooldown, lastRange = range;
  }
}

// The ship's state, read on the game's thread between two of its instructions.
void PrintShip(int ms) {
  constexpr uint32_t G = 0x148;
  const uint32_t ship = uint32_t(MemReadLong(G + 674)), port = uint32_t(MemReadLong(G + 678));
  auto pos = [](uint32_t r, int axis) {
    return int64_t(uint64_t(uint32_t(MemReadLong(r + 56 + 4 * uint32_t(axis)))) << 32 |
                   uint32_t(MemReadLong(r + 44 + 4 * uint32_t(axis))));
  };
  double d = -1;
  if (ship && port && MemReadByte(ship + 68) == MemReadByte(port + 68)) {
    double s = 0;
    for (int a = 0; a < 3; a++) {
      const double c = double(pos(ship, a) - pos(port, a));
      s += c * c;
    }
    d = sqrt(s);
  } else if (ship && port && MemReadByte(ship + 68) == MemReadByte(port + 93)) {
    // In the port's own frame (a port is a body that ships near it orbit).
    double s = 0;
    for (int a = 0; a < 3; a++) s += double(pos(ship, a)) * double(pos(ship, a));
    d = sqrt(s);
  }
  printf("at %d: state %d throttle %d distance %.0f up %d shots %d view %d speed %d target %d fps %d clock %u step %u page %u\n",
         ms, MemReadByte(G + 704) & 0xFF, MemReadLong(G + 848), d, ship ? int16_t(MemReadWord(ship + 10)) : 0,
         shotsFired, MemReadByte(G + 706) & 0xFF, MemReadLong(G + 688), MemReadByte(G + 708) & 0xFF,
         MemReadWord(zt3_sym::frameRateFigure.addr) & 0xFFFF, uint32_t(MemReadLong(G + 524)) / 49710u,
         uint32_t(MemReadLong(G + 14482)), MemReadByte(G + 10469) & 0xFFu);
  fflush(stdout);
}

using e2e::kG;
constexpr int kAheadSlot = 60;
uint32_t AheadRecord() { return uint32_t(MemReadLong(kG + 14466)) + 116 + 286 * kAheadSlot; }

// A copy of the player's ship in slot 60, ahead of it along its own axes (column 2 forward,
// 0 right, 1 up, Q15 words), in its frame.
void PlaceShipAhead() {
  const uint32_t ship = uint32_t(MemReadLong(kG + 674)), other = AheadRecord();
  if (!ship) return;
  for (uint32_t i = 0; i < 286; i++) MemWriteByte(other + i, MemReadByte(ship + i));
  MemWriteByte(other + 93, kAheadSlot);
  MemWriteByte(uint32_t(MemReadLong(kG + 14466)) + kAheadSlot, 0x4F);
  constexpr int64_t ahead = 8000, right = 2000, up = 1300;
  for (uint32_t axis = 0; axis < 3; axis++) {
    auto column = [&](uint32_t c) { return int64_t(int16_t(MemReadWord(ship + 2 * c + 6 * axis))); };
    const uint32_t lo = other + 44 + 4 * axis, hi = other + 56 + 4 * axis;
    int64_t p = int64_t(uint64_t(uint32_t(MemReadLong(hi))) << 32 | uint32_t(MemReadLong(lo)));
    p += (column(2) * ahead + column(0) * right + column(1) * up) >> 15;
    MemWriteLong(lo, int(uint32_t(p)));
    MemWriteLong(hi, int(uint32_t(uint64_t(p) >> 32)));
  }
}

// The host's pointer to "X Y", or ("ship") onto the ship ahead where the last frame drew it.
void MovePointer(const std::string& args) {
  int x = 0, y = 0;
  if (sscanf(args.c_str(), "%d %d", &x, &y) != 2) {
    x = int16_t(MemReadWord(AheadRecord() + 110));
    y = int16_t(MemReadWord(AheadRecord() + 112));
  }
  printf("pointer %d %d\n", x, y);
  fflush(stdout);
  VirtualPointer.ratonx = input.pointerX = x;
  VirtualPointer.ratony = input.pointerY = y;
}

// The player's ship's name (objectName, +246) and its seed (NameSeed, +118).
void PrintShipName() {
  const uint32_t ship = uint32_t(MemReadLong(kG + 674));
  std::string name;
  for (uint32_t i = 0; ship && i < 20 && MemReadByte(ship + 246 + i); i++) name += char(MemReadByte(ship + 246 + i));
  printf("name %s seed %u\n", name.c_str(), ship ? uint32_t(MemReadLong(ship + 118)) : 0u);
  fflush(stdout);
}

// The map's destination, its name and distance, the current place, colour 14, the map's mode.
void PrintPlace() {
  namespace eq = zt3_sym::equ;
  std::string name;
  for (uint32_t i = 0; i < 17 && MemReadByte(kG + eq::destinationName + i); i++)
    name += char(MemReadByte(kG + eq::destinationName + i));
  printf("place %08X name %s distance %u current %08X colour14 %03X map %d\n",
         uint32_t(MemReadLong(kG + eq::destinationPlaceId)), name.c_str(), uint32_t(MemReadLong(kG + eq::JumpDistance)),
         uint32_t(MemReadLong(kG + eq::CurrentPlaceId)), MemReadWord(kG + eq::colour14Value) & 0xFFF,
         MemReadByte(kG + eq::MapScreenMode) & 0xFF);
  fflush(stdout);
}

// Every object of module 1 in the main table, from slot 114 down, and the ship's reference.
void PrintBodies() {
  const uint32_t table = uint32_t(MemReadLong(kG + 14466));
  for (uint32_t slot = 114; slot >= 1; slot--) {
    const uint32_t r = table + 116 + 286 * slot;
    if (!MemReadByte(table + slot) || MemReadByte(r + 94) != 1) continue;
    std::string name;
    for (uint32_t i = 0; i < 20 && MemReadByte(r + 246 + i); i++) name += char(MemReadByte(r + 246 + i));
    printf("body %u model %d parent %d flags %d screen %d %d name %s\n", slot, MemReadWord(r + 90) & 0xFFFF,
           MemReadByte(r + 68) & 0xFF, MemReadByte(r + 280) & 0xFF, int16_t(MemReadWord(r + 110)),
           int16_t(MemReadWord(r + 112)), name.c_str());
    auto p64 = [&](uint32_t axis) {
      return (long long)(int64_t(uint64_t(uint32_t(MemReadLong(r + 56 + 4 * axis))) << 32 |
                                 uint32_t(MemReadLong(r + 44 + 4 * axis))));
    };
    printf("orbit %u angle %lld rate %u radius %d %d tilt %d position %lld %lld %lld last %lld\n", slot,
           (long long)(int64_t(uint64_t(uint32_t(MemReadLong(r + 148))) << 32 | uint32_t(MemReadLong(r + 144)))),
           uint32_t(MemReadLong(r + 152)), MemReadWord(r + 134) & 0xFFFF, int16_t(MemReadWord(r + 136)),
           MemReadWord(r + 156) & 0xFFFF, p64(0), p64(1), p64(2),
           (long long)(int64_t(uint64_t(uint32_t(MemReadLong(r + 130))) << 32 | uint32_t(MemReadLong(r + 126)))));
  }
  // Module 7's list (portCount, the records' ids) and each port body's berths and permission.
  const int ports = MemReadWord(kG + 1248) & 0xFFFF;
  printf("ports %d", ports);
  for (int k = 0; k < ports && k < 18; k++) printf(" %d", MemReadByte(kG + 1254 + 474 * uint32_t(k) + 124) & 0xFF);
  printf("\n");
  for (uint32_t slot = 114; slot >= 1; slot--) {
    const uint32_t r = table + 116 + 286 * slot;
    if (!MemReadByte(table + slot) || MemReadByte(r + 94) != 1 || !(MemReadByte(r + 280) & 0x10)) continue;
    const int last = MemReadWord(r + 164) & 0xFFFF;
    printf("port %u state %d holder %d timer %d berths", slot, MemReadByte(r + 159) & 0xFF, MemReadByte(r + 160) & 0xFF,
           MemReadWord(r + 174) & 0xFFFF);
    for (int b = 0; b <= last && b < 8; b++) printf(" %d", MemReadByte(r + 166 + uint32_t(b)) & 0xFF);
    printf("\n");
  }
  printf("bay %d player %d\n", MemReadByte(kG + 712) & 0xFF, MemReadByte(kG + 670) & 0xFF);
  printf("clock %lld\n",
         (long long)(int64_t(uint64_t(uint32_t(MemReadLong(kG + 528))) << 32 | uint32_t(MemReadLong(kG + 524)))));
  const uint32_t reference = MemReadByte(kG + 672) & 0xFF;
  printf("reference %d\n", reference);
  printf("its first berth %d\n", MemReadByte(table + 116 + 286 * reference + 166) & 0xFF);
  fflush(stdout);
}

// The menu module's state (docs/menus.md): its page, flags, the text on show, the money.
void PrintMenu(int ms) {
  printf("at %d: menu page %d flags %d shown %d text %d money %d penalty %d items %d first %d "
         "code %u variant %d wait %d\n", ms,
         MemReadWord(kG + 11732) & 0xFFFF, MemReadByte(kG + 115) & 0xFF, MemReadByte(kG + 114) & 0xFF,
         MemReadWord(kG + 11692) & 0xFFFF, MemReadLong(kG + 734), MemReadLong(kG + 11774),
         MemReadWord(kG + 11724) & 0xFFFF, MemReadWord(kG + 10604) & 0xFFFF, uint32_t(MemReadLong(kG + 11736)),
         MemReadWord(kG + 11740) & 0xFFFF, MemReadWord(kG + 11780) & 0xFFFF);
  fflush(stdout);
}

// Host call 33 of a stop: d0.w the service, the caller's d0 and a0 at a7, its return after.
void StandIn() {
  const int n = int16_t(Regs[0] & 0xFFFF);
  static bool named[145];
  auto back = [] {
    Regs[0] = uint32_t(MemReadLong(Regs[15]));
    Regs[8] = uint32_t(MemReadLong(Regs[15] + 4));
  };
  switch (n) {
    case 131:  // TestObjectCollisionMarked, TestObjectCollision: nothing touched or in range
    case 132:
      back();
      Regs[0] = 0, Regs[1] = 0, Regs[2] = 0xFFFFFFFF, Regs[3] = 0;
      nZ = 0, N = 0;
      break;
    case 137:  // TraceRayFromObject: nothing hit within the range d7 / a3
      back();
      Regs[2] = Regs[7], Regs[3] = Regs[11], Regs[0] = 0;
      nZ = 0, N = 0;
      break;
    case 133:  // FireObjectWeapon: nothing fired
      back();
      Regs[0] = 0;
      break;
    case 134:  // CreateObjectForObject, LaunchObjectFromObject, MarkObjectState2 and 7
    case 135:
    case 143:
    case 144:
      back();
      break;
    default:
      Call_ServiceNotWritten();
  }
  if (!named[n]) {
    named[n] = true;
    printf("stand-in: service %d\n", n);
    fflush(stdout);
  }
}

struct Starter {
  Starter() {
    const char* script = getenv("KESTRANE_INPUT_SCRIPT");
    if (script) std::thread(Play, ParseScript(script)).detach();
  }
} starter;

// The steps of this file; a module's own steps live in its own file (steps.h).
E2E_STEP(state, [](int ms, const std::string&) { PrintShip(ms); });
E2E_STEP(ship, [](int, const std::string& args) {
  if (args == "ahead") PlaceShipAhead();
});
E2E_STEP(pointer, [](int, const std::string& args) { MovePointer(args); });
E2E_STEP(name, [](int, const std::string&) { PrintShipName(); });
E2E_STEP(place, [](int, const std::string&) { PrintPlace(); });
E2E_STEP(bodies, [](int, const std::string&) { PrintBodies(); });
E2E_STEP(menu, [](int ms, const std::string&) { PrintMenu(ms); });

}  // namespace

namespace e2e {

namespace {
struct Entry {
  const char* word;
  StepFn fn;
};
std::vector<Entry>& Registry() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

StepRegistrar::StepRegistrar(const char* word, StepFn fn) { Registry().push_back({word, fn}); }

StepFn FindStep(const std::string& word) {
  for (const Entry& e : Registry())
    if (word == e.word) return e.fn;
  return nullptr;
}

std::string ReadText(uint32_t addr, uint32_t max) {
  std::string t;
  for (uint32_t i = 0; i < max && MemReadByte(addr + i); i++) t += char(MemReadByte(addr + i));
  return t;
}

}  // namespace e2e

// Takes the place of the PC-key stand-in: scripted buttons pass unchanged, Tab and the scripted
// keys are handed to the key handler on the main thread, and real keys are dropped so that
// nothing but the script acts.
void Platform_TranslateEvent(SDL_Event* pEvent) {
  hcalls[33] = StandIn;
  if (hcalls[23] != FlipNotice) realFlipNotice = hcalls[23], hcalls[23] = FlipNotice;
  if (pEvent->type == kStepEvent) {
    auto* step = static_cast<PendingStep*>(pEvent->user.data1);
    if (const e2e::StepFn fn = e2e::FindStep(step->word))
      fn(step->ms, step->args);
    else
      fprintf(stderr, "input script: no step \"%s\"\n", step->word.c_str());
    delete step;
    pEvent->type = SDL_NOEVENT;
  } else if (pEvent->type == kTabEvent) {
    SDL_keysym key = {};
    key.sym = SDLKey(pEvent->user.code >> 1);
    if (pEvent->user.code & 1)
      Keymap_KeyDown(&key);
    else
      Keymap_KeyUp(&key);
    pEvent->type = SDL_NOEVENT;
  } else if (pEvent->type == SDL_KEYDOWN || pEvent->type == SDL_KEYUP) {
    pEvent->type = SDL_NOEVENT;
  }
}
