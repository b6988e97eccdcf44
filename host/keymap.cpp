// Key symbols to Atari ST scan codes, press and release handling, automatic key release.
#include "host/keymap.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "host/configuration.h"
#include "host/input.h"
#include "host/misc.h"
#include "host/shortcut.h"

// The symbol as a plain number: an event may carry a value that names no SDLKey, and reading
// it through the enum type would be undefined.
static int Keymap_Symbol(const SDL_keysym* pKeySym) {
  int sym;
  // The memcpy takes its length from the int, so a symbol field of another size would be read past
  // its end or copied only in part.
  static_assert(sizeof sym == sizeof pKeySym->sym, "SDLKey is an int");
  memcpy(&sym, &pKeySym->sym, sizeof sym);
  return sym;
}

namespace {

// One row of the key tables. The symbol is an int so that it compares directly with what
// Keymap_Symbol returns.
struct KeyCode {
  int sym;
  uint8_t st;
};

// German ST keyboard layout.
constexpr KeyCode kSymbolicKeys[] = {
    {SDLK_a, 0x1e}, {SDLK_b, 0x30}, {SDLK_c, 0x2e}, {SDLK_d, 0x20}, {SDLK_e, 0x12},
    {SDLK_f, 0x21}, {SDLK_g, 0x22}, {SDLK_h, 0x23}, {SDLK_i, 0x17}, {SDLK_j, 0x24},
    {SDLK_k, 0x25}, {SDLK_l, 0x26}, {SDLK_m, 0x32}, {SDLK_n, 0x31}, {SDLK_o, 0x18},
    {SDLK_p, 0x19}, {SDLK_q, 0x10}, {SDLK_r, 0x13}, {SDLK_s, 0x1f}, {SDLK_t, 0x14},
    {SDLK_u, 0x16}, {SDLK_v, 0x2f}, {SDLK_w, 0x11}, {SDLK_x, 0x2d}, {SDLK_y, 0x15},
    {SDLK_z, 0x2c},
    {SDLK_1, 0x02}, {SDLK_2, 0x03}, {SDLK_3, 0x04}, {SDLK_4, 0x05}, {SDLK_5, 0x06},
    {SDLK_6, 0x07}, {SDLK_7, 0x08}, {SDLK_8, 0x09}, {SDLK_9, 0x0a}, {SDLK_0, 0x0b},
    {SDLK_BACKSPACE, 0x0e}, {SDLK_TAB, 0x0f}, {SDLK_CLEAR, 0x47}, {SDLK_RETURN, 0x1c},
    {SDLK_ESCAPE, 0x01}, {SDLK_SPACE, 0x39},
    {SDLK_HASH, 0x29}, {SDLK_LEFTPAREN, 0x63}, {SDLK_RIGHTPAREN, 0x64}, {SDLK_PLUS, 0x1b},
    {SDLK_COMMA, 0x33}, {SDLK_MINUS, 0x4a}, {SDLK_PERIOD, 0x34},
    {SDLK_LESS, 0x60}, {SDLK_EQUALS, 0x4e}, {SDLK_LEFTBRACKET, 0x63},
    {SDLK_RIGHTBRACKET, 0x64}, {SDLK_CARET, 0x2b}, {SDLK_DELETE, 0x53},
    {SDLK_WORLD_20, 0x0d}, {SDLK_WORLD_68, 0x28}, {SDLK_WORLD_86, 0x27}, {SDLK_WORLD_92, 0x1a},
    {SDLK_KP0, 0x70}, {SDLK_KP1, 0x6d}, {SDLK_KP2, 0x6e}, {SDLK_KP3, 0x6f}, {SDLK_KP4, 0x6a},
    {SDLK_KP5, 0x6b}, {SDLK_KP6, 0x6c}, {SDLK_KP7, 0x67}, {SDLK_KP8, 0x68}, {SDLK_KP9, 0x69},
    {SDLK_KP_PERIOD, 0x71}, {SDLK_KP_DIVIDE, 0x65}, {SDLK_KP_MULTIPLY, 0x66},
    {SDLK_KP_MINUS, 0x4a}, {SDLK_KP_PLUS, 0x4e}, {SDLK_KP_ENTER, 0x72},
    {SDLK_UP, 0x48}, {SDLK_DOWN, 0x50}, {SDLK_RIGHT, 0x4d}, {SDLK_LEFT, 0x4b},
    {SDLK_INSERT, 0x52}, {SDLK_HOME, 0x47}, {SDLK_END, 0x61}, {SDLK_PAGEUP, 0x63},
    {SDLK_PAGEDOWN, 0x64},
    {SDLK_F1, 0x3b}, {SDLK_F2, 0x3c}, {SDLK_F3, 0x3d}, {SDLK_F4, 0x3e}, {SDLK_F5, 0x3f},
    {SDLK_F6, 0x40}, {SDLK_F7, 0x41}, {SDLK_F8, 0x42}, {SDLK_F9, 0x43}, {SDLK_F10, 0x44},
    {SDLK_CAPSLOCK, 0x3a}, {SDLK_SCROLLOCK, 0x61}, {SDLK_RSHIFT, 0x36}, {SDLK_LSHIFT, 0x2a},
    {SDLK_RCTRL, 0x1d}, {SDLK_LCTRL, 0x1d}, {SDLK_RALT, 0x38}, {SDLK_LALT, 0x38},
    {SDLK_HELP, 0x62}, {SDLK_PRINT, 0x62}, {SDLK_UNDO, 0x61},
};

constexpr KeymapTable BuildSymbolicTable() {
  KeymapTable t{};
  // Symbols without a row must read as ST_NO_KEY, because a zero left here would be queued as a
  // key code. If a symbol has two rows, the later one wins.
  for (auto& e : t) e = ST_NO_KEY;
  for (const KeyCode& k : kSymbolicKeys) t[size_t(k.sym)] = k.st;
  return t;
}

// Keypad digits KP0..KP9 outside mapping 2, by NumLock.
constexpr uint8_t kKeypadNumLockOn[10] = {0x70, 0x6d, 0x6e, 0x6f, 0x6a,
                                          0x6b, 0x6c, 0x67, 0x68, 0x69};
constexpr uint8_t kKeypadNumLockOff[10] = {0x70, 0x6d, 0x50, 0x6f, 0x4b,
                                           0x50, 0x4d, 0x52, 0x48, 0x47};

// Mapping 1: keys whose ST code does not follow from the hardware scan code.
constexpr KeyCode kFixedScanKeys[] = {
    {SDLK_LESS, 0x60},        {SDLK_END, 0x60},         {SDLK_DELETE, 0x53},
    {SDLK_KP_PERIOD, 0x71},   {SDLK_KP_DIVIDE, 0x65},   {SDLK_KP_MULTIPLY, 0x66},
    {SDLK_KP_MINUS, 0x4a},    {SDLK_KP_PLUS, 0x4e},     {SDLK_KP_ENTER, 0x72},
    {SDLK_UP, 0x48},          {SDLK_DOWN, 0x50},        {SDLK_RIGHT, 0x4d},
    {SDLK_LEFT, 0x4b},        {SDLK_INSERT, 0x52},      {SDLK_HOME, 0x47},
    {SDLK_RCTRL, 0x1d},       {SDLK_RALT, 0x38},
};

// Mapping 1: keys whose hardware scan code teaches the offset.
bool IsLearningKey(int sym) {
  // A key accepted here needs a real code in kSymbolicKeys, since ScanCodeKey subtracts that code
  // to learn the offset. A key without a row would teach an offset computed from 255 and shift the
  // codes that depend on it.
  if ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9) ||
      (sym >= SDLK_F1 && sym <= SDLK_F10))
    return true;
  switch (sym) {
    case SDLK_BACKSPACE: case SDLK_TAB: case SDLK_RETURN: case SDLK_ESCAPE: case SDLK_SPACE:
    case SDLK_CAPSLOCK: case SDLK_LSHIFT: case SDLK_LCTRL: case SDLK_LALT:
      return true;
    default:
      return false;
  }
}

// Keys that never produce an event of their own.
bool IsIgnoredKey(int sym) { return sym == SDLK_LMETA || sym == SDLK_MODE || sym == SDLK_NUMLOCK; }

// Works in three stages: settle the hardware scan code, try the fixed keys, then subtract the
// learnt offset. It indexes SdlSymToSdlScan unchecked and relies on Keymap_RemapKeyToSTScanCode
// having checked the symbol's range.
int ScanCodeKey(SDL_keysym* pKeySym) {
  const int sym = Keymap_Symbol(pKeySym);
  int scan = pKeySym->scancode;
  if (scan != 0) {
    SdlSymToSdlScan[sym] = uint8_t(scan);
  } else {
    // Records built from a symbol alone, as Keymap_DebounceAllKeys makes them, carry no scan code.
    // The last one seen for the symbol gives the release the same code as the press.
    scan = SdlSymToSdlScan[sym];
    pKeySym->scancode = uint8_t(scan);
    if (scan == 0) fprintf(stderr, "Warning: Key scancode is 0!\n");
  }

  // The fixed keys come before the learning step and return at once, so they neither use the
  // offset nor change it.
  for (const KeyCode& k : kFixedScanKeys)
    if (k.sym == sym) return k.st;

  if (offset == -1 && scan != 0 && IsLearningKey(sym)) {
    // If SDLK_a arrives with scan code 38, its table code 0x1e (30) gives an offset of 8. Scan
    // code 39 then yields 31, which is 0x1f, the code of SDLK_s.
    offset = scan - SymbolicKeyToSTScanCode[size_t(sym)];
    // A difference of exactly -1 equals the mark for not learnt, so the next learning key tries
    // again.
    if (offset != -1)
      fprintf(stderr, "Detected scancode offset = %d (key: '%s' with scancode $%02x)\n", offset,
              SDL_GetKeyName(SDLKey(sym)), scan);
  }
  // The mask keeps the result within a byte: scan code 5 with offset 8 gives 253, not -3.
  if (offset >= 0) return (scan - offset) & 0xff;
  fprintf(stderr, "Unknown key: scancode = %d ($%02x), keycode = '%s' ($%02x)\n", scan, scan,
          SDL_GetKeyName(SDLKey(sym)), sym);
  fprintf(stderr, "trying offset 8 (the most likely !)\n");
  // The guessed 8 is not stored in offset, so a later learning key can still set the real value.
  return (scan - 8) & 0xff;
}

}  // namespace

extern const KeymapTable SymbolicKeyToSTScanCode = BuildSymbolicTable();
uint8_t LoadedKeyToSTScanCode[KEYMAP_SYMBOLS];
uint8_t SdlSymToSdlScan[KEYMAP_SYMBOLS];
int offset = -1;
// The codes are those of Control, left Shift, Escape, Alt and right Shift in the tables above.
// Keymap_DebounceSTKey stops at the 0, so new codes go before it.
const uint8_t DebounceExtendedKeys[] = {0x1d, 0x2a, 0x01, 0x38, 0x36, 0};

// Reads ConfigureParams, so the settings must be filled in first; main does this with
// Configuration_SetDefault.
void Keymap_Init() {
  memset(SdlSymToSdlScan, 0, sizeof SdlSymToSdlScan);
  Keymap_LoadRemapFile(ConfigureParams.keyMapFile);
}

void Keymap_LoadRemapFile(const char* pszFileName) {
  // The copy comes before the early returns, so mapping 2 has a complete table even without a
  // file.
  memcpy(LoadedKeyToSTScanCode, SymbolicKeyToSTScanCode.data(), sizeof LoadedKeyToSTScanCode);
  if (!pszFileName || pszFileName[0] == '\0') return;
  FILE* f = fopen(pszFileName, "r");
  if (!f) return;

  char line[KEYMAP_LINE_SIZE];
  while (fgets(line, sizeof line, f)) {
    // A line longer than the buffer counts with its first part only: the rest is skipped, not
    // read as a line of its own.
    if (!strchr(line, '\n')) {
      // A last line without a newline also gets here; the loop then meets the end of the file at
      // once and the line still counts.
      int c;
      while ((c = fgetc(f)) != EOF && c != '\n') {
      }
    }
    Misc_RemoveWhiteSpace(line, sizeof line);
    if (line[0] == '\0' || line[0] == '\n' || line[0] == '\r' || line[0] == '#' ||
        line[0] == ';')
      continue;
    int sym, code;
    if (sscanf(line, "%d,%d", &sym, &code) != 2) continue;
    // The unsigned casts reject negative numbers along with those too large. The line "97,30"
    // gives symbol 97 the code 0x1e, and "97,255" leaves it without an ST key, because 255 is
    // ST_NO_KEY.
    if (unsigned(sym) <= unsigned(KEYMAP_LAST_SYMBOL) && unsigned(code) <= 255u)
      LoadedKeyToSTScanCode[sym] = uint8_t(code);
  }
  fclose(f);
}

int Keymap_RemapKeyToSTScanCode(SDL_keysym* pKeySym) {
  const int sym = Keymap_Symbol(pKeySym);
  // This check guards the table lookups below, including those in ScanCodeKey.
  if (sym < 0 || sym > KEYMAP_LAST_SYMBOL) return ST_NO_KEY;

  // Mapping 2 is left out so that the remap file can decide the keypad digits too. Under mapping 1
  // they skip ScanCodeKey and never touch the offset.
  if (ConfigureParams.keyMapping != 2 && sym >= SDLK_KP0 && sym <= SDLK_KP9) {
    const int numLock = (SDL_GetModState() & KMOD_NUM) != 0;
    // The digit is the index: KP8 gives 0x68 with NumLock on and 0x48, the code of SDLK_UP, with
    // it off.
    return (numLock ? kKeypadNumLockOn : kKeypadNumLockOff)[sym - SDLK_KP0];
  }
  switch (ConfigureParams.keyMapping) {
    case 1:
      return ScanCodeKey(pKeySym);
    case 2:
      return LoadedKeyToSTScanCode[sym];
    default:
      return SymbolicKeyToSTScanCode[size_t(sym)];
  }
}

void Keymap_KeyDown(SDL_keysym* pKeySym) {
  const int sym = Keymap_Symbol(pKeySym);
  if (IsIgnoredKey(sym)) return;
  // These two go only to the short-cut record. They never set keyDown, which is why Keymap_KeyUp
  // can return early for them.
  if (sym == SDLK_F11 || sym == SDLK_F12) {
    ShortCutKey.key = uint16_t(sym);
    return;
  }
  if (sym < 0 || sym > KEYMAP_LAST_SYMBOL) return;  // no SDL 1.2 key lies beyond the table

  // The old state is kept so that repeated down events for a held key queue one press only.
  const int wasDown = input.keyDown[sym];
  input.keyDown[sym] = 1;

  const int mod = pKeySym->mod;
  // With one of these modifiers the key becomes a short-cut and no press enters the ring. Keys
  // from joystick buttons come in a zeroed record, so mod is 0 and they pass on to the game.
  if (mod & (KMOD_MODE | KMOD_RMETA | KMOD_CTRL)) {
    ShortCutKey.key = uint16_t(sym);
    if (mod & KMOD_CTRL) ShortCutKey.control = 1;
    if (mod & KMOD_SHIFT) ShortCutKey.shift = 1;
    return;
  }

  const int code = Keymap_RemapKeyToSTScanCode(pKeySym);
  if (code != ST_NO_KEY && !wasDown) Input_PressSTKey(code, 1);
}

void Keymap_KeyUp(SDL_keysym* pKeySym) {
  const int sym = Keymap_Symbol(pKeySym);
  if (IsIgnoredKey(sym)) return;
  if (sym == SDLK_CAPSLOCK) {
    // The host sees Caps Lock change state on the release: the ST gets a press for it first.
    Input_PressSTKey(0x3a, 1);
  } else if (sym == SDLK_F11 || sym == SDLK_F12) {
    return;
  }
  if (sym < 0 || sym > KEYMAP_LAST_SYMBOL) return;

  // A key that Keymap_DebounceAllKeys has already released is no longer marked, so its real
  // release queues nothing more.
  if (input.keyDown[sym]) {
    const int code = Keymap_RemapKeyToSTScanCode(pKeySym);
    if (code != ST_NO_KEY) Input_PressSTKey(code, 0);
  }
  input.keyDown[sym] = 0;
}

int Keymap_DebounceSTKey(int stScanCode) {
  if (!ConfigureParams.keyReleaseEnable || !ConfigureParams.keyReleaseGate) return 0;
  for (int i = 0; DebounceExtendedKeys[i]; i++)
    if (DebounceExtendedKeys[i] == stScanCode) return 0;
  return 1;
}

// Call_HostUpdate runs this before it takes new events, so a key pressed in one call is released
// in the next at the earliest and its press enters the ring first.
void Keymap_DebounceAllKeys() {
  if (!ConfigureParams.keyReleaseEnable || !ConfigureParams.keyReleaseGate) return;
  for (int sym = 0; sym <= KEYMAP_LAST_SYMBOL; sym++) {
    if (!input.keyDown[sym]) continue;
    SDL_keysym key = {};
    key.sym = SDLKey(sym);
    const int code = Keymap_RemapKeyToSTScanCode(&key);
    if (code == ST_NO_KEY || !Keymap_DebounceSTKey(code)) continue;
    // Keymap_KeyUp queues the release and clears keyDown, so the next pass skips this key unless
    // it is pressed again.
    Keymap_KeyUp(&key);
  }
}
