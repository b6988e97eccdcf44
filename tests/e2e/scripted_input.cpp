// The game executable for end-to-end tests: the real game program and host, with input played
// from a script instead of the PC keys. KESTRANE_INPUT_SCRIPT holds steps separated by ';',
// each "MS button N down|up", "MS tab down|up" or "MS key C down|up" (C a digit or a small
// letter), MS counted from start-up. Buttons arrive as joystick-button events, as on the
// console; Tab and the keys, which no button gives, go to the key handler as keys of the ST
// keyboard. "MS state" prints, on the game's own thread, the
// player's ship as it stands: "state S throttle T distance D up U shots N" (ShipStateByte,
// ThrottleSetting, the distance to the port it refers to (in their parent's frame or in the
// port's own), the ship's forward axis's up
// component, the shots fired), then its view, speed and target slot, the frame-rate figure
// the game shows (flips in the last second, "fps F"), the clock (the game seconds of the day)
// and the game-time step in force; and every flip notes a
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
// the first one's code).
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
#include "zt3_symbols.h"

namespace {

constexpr int kTabEvent = SDL_USEREVENT;
constexpr int kStateEvent = SDL_USEREVENT + 1;
constexpr int kShipAheadEvent = SDL_USEREVENT + 2;
constexpr int kPointerEvent = SDL_USEREVENT + 3;
constexpr int kNameEvent = SDL_USEREVENT + 4;
constexpr int kBodiesEvent = SDL_USEREVENT + 5;
constexpr int kMenuEvent = SDL_USEREVENT + 6;
constexpr int kAheadSlot = 60;

struct Step {
  int ms;
  int button;  // -1 for Tab or a key, -2 for a state print, -3 a ship ahead, -4 a pointer move,
               // -5 a name print, -6 the bodies' print, -7 a menu print
  bool down;
  int x = -1, y = -1;  // the pointer's place; -1: onto the ship ahead
  int key = SDLK_TAB;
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
    int ms = 0, n = 0, x = 0, y = 0;
    char what[16] = {}, dir[8] = {}, c = 0;
    if (sscanf(item.c_str(), "%d pointer %d %d", &ms, &x, &y) == 3)
      steps.push_back({ms, -4, false, x, y});
    else if (sscanf(item.c_str(), "%d pointer %7s", &ms, dir) == 2 && strcmp(dir, "ship") == 0)
      steps.push_back({ms, -4, false, -1, -1});
    else if (sscanf(item.c_str(), "%d ship %7s", &ms, dir) == 2 && strcmp(dir, "ahead") == 0)
      steps.push_back({ms, -3, false});
    else if (sscanf(item.c_str(), "%d button %d %7s", &ms, &n, dir) == 3)
      steps.push_back({ms, n, strcmp(dir, "down") == 0});
    else if (sscanf(item.c_str(), "%d key %c %7s", &ms, &c, dir) == 3 && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
      steps.push_back({ms, -1, strcmp(dir, "down") == 0, -1, -1, c});
    else if (sscanf(item.c_str(), "%d %15s %7s", &ms, what, dir) == 3 && strcmp(what, "tab") == 0)
      steps.push_back({ms, -1, strcmp(dir, "down") == 0});
    else if (sscanf(item.c_str(), "%d %15s", &ms, what) == 2 && strcmp(what, "state") == 0)
      steps.push_back({ms, -2, false});
    else if (sscanf(item.c_str(), "%d %15s", &ms, what) == 2 && strcmp(what, "name") == 0)
      steps.push_back({ms, -5, false});
    else if (sscanf(item.c_str(), "%d %15s", &ms, what) == 2 && strcmp(what, "bodies") == 0)
      steps.push_back({ms, -6, false});
    else if (sscanf(item.c_str(), "%d %15s", &ms, what) == 2 && strcmp(what, "menu") == 0)
      steps.push_back({ms, -7, false});
    else if (!item.empty())
      fprintf(stderr, "input script: cannot read \"%s\"\n", item.c_str());
  }
  return steps;
}

void Play(std::vector<Step> steps) {
  const auto start = std::chrono::steady_clock::now();
  for (const Step& st : steps) {
    std::this_thread::sleep_until(start + std::chrono::milliseconds(st.ms));
    SDL_Event e = {};
    if (st.button == -5 || st.button == -6 || st.button == -7) {
      e.type = st.button == -5 ? kNameEvent : st.button == -6 ? kBodiesEvent : kMenuEvent;
      e.user.type = Uint8(e.type);
      e.user.code = st.ms;
    } else if (st.button == -2 || st.button == -3 || st.button == -4) {
      e.type = st.button == -2 ? kStateEvent : st.button == -3 ? kShipAheadEvent : kPointerEvent;
      e.user.type = Uint8(e.type);
      e.user.code = st.button == -4 ? (st.x < 0 ? -1 : st.x << 16 | st.y) : st.ms;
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
  printf("at %d: state %d throttle %d distance %.0f up %d shots %d view %d speed %d target %d fps %d clock %u step %u\n",
         ms, MemReadByte(G + 704) & 0xFF, MemReadLong(G + 848), d, ship ? int16_t(MemReadWord(ship + 10)) : 0,
         shotsFired, MemReadByte(G + 706) & 0xFF, MemReadLong(G + 688), MemReadByte(G + 708) & 0xFF,
         MemReadWord(zt3_sym::frameRateFigure.addr) & 0xFFFF, uint32_t(MemReadLong(G + 524)) / 49710u,
         uint32_t(MemReadLong(G + 14482)));
  fflush(stdout);
}

constexpr uint32_t kG = 0x148;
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

// The host's pointer to (x, y), or (code -1) onto the ship ahead where the last frame drew it.
void MovePointer(int code) {
  int x = code >> 16, y = code & 0xFFFF;
  if (code < 0) {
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
  printf("at %d: menu page %d flags %d shown %d text %d money %d penalty %d items %d first %d\n", ms,
         MemReadWord(kG + 11732) & 0xFFFF, MemReadByte(kG + 115) & 0xFF, MemReadByte(kG + 114) & 0xFF,
         MemReadWord(kG + 11692) & 0xFFFF, MemReadLong(kG + 734), MemReadLong(kG + 11774),
         MemReadWord(kG + 11724) & 0xFFFF, MemReadWord(kG + 10604) & 0xFFFF);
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

}  // namespace

// Takes the place of the PC-key stand-in: scripted buttons pass unchanged, Tab and the scripted
// keys are handed to the key handler on the main thread, and real keys are dropped so that
// nothing but the script acts.
void Platform_TranslateEvent(SDL_Event* pEvent) {
  hcalls[33] = StandIn;
  if (hcalls[23] != FlipNotice) realFlipNotice = hcalls[23], hcalls[23] = FlipNotice;
  if (pEvent->type == kStateEvent) {
    PrintShip(pEvent->user.code);
    pEvent->type = SDL_NOEVENT;
  } else if (pEvent->type == kShipAheadEvent) {
    PlaceShipAhead();
    pEvent->type = SDL_NOEVENT;
  } else if (pEvent->type == kNameEvent) {
    PrintShipName();
    pEvent->type = SDL_NOEVENT;
  } else if (pEvent->type == kBodiesEvent) {
    PrintBodies();
    pEvent->type = SDL_NOEVENT;
  } else if (pEvent->type == kMenuEvent) {
    PrintMenu(pEvent->user.code);
    pEvent->type = SDL_NOEVENT;
  } else if (pEvent->type == kPointerEvent) {
    MovePointer(pEvent->user.code);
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
