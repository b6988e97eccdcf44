// Key symbols to Atari ST scan codes: three mappings, the key remap file, press and release
// handling with the short-cut keys, and the automatic release of held keys.
#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>

// Key symbols 0..322 index every table here.
constexpr int KEYMAP_SYMBOLS = 323;
constexpr int KEYMAP_LAST_SYMBOL = KEYMAP_SYMBOLS - 1;
constexpr int ST_NO_KEY = 255;  // a table entry without an ST key
// A remap file line is read up to this many characters.
constexpr int KEYMAP_LINE_SIZE = 1024;

// Fixed table following a German ST keyboard (mapping 0).
typedef std::array<uint8_t, KEYMAP_SYMBOLS> KeymapTable;
extern const KeymapTable SymbolicKeyToSTScanCode;
// The symbolic table with the remap file's lines applied (mapping 2).
extern uint8_t LoadedKeyToSTScanCode[KEYMAP_SYMBOLS];
// The hardware scan code last seen with each key symbol (mapping 1).
extern uint8_t SdlSymToSdlScan[KEYMAP_SYMBOLS];
// Hardware scan code minus ST scan code, learnt once (mapping 1); -1 while not learnt.
extern int offset;
// ST codes that the automatic release leaves alone; ends with 0.
extern const uint8_t DebounceExtendedKeys[];

// Clears SdlSymToSdlScan, then loads the remap file named in the settings.
void Keymap_Init();
// Starts LoadedKeyToSTScanCode from the symbolic table and applies the file's lines. An empty
// name or a file that does not open leaves the plain copy, silently.
void Keymap_LoadRemapFile(const char* pszFileName);
// The ST scan code of a key, or ST_NO_KEY. With mapping 1 a record without a scan code gets
// the one last seen for its symbol.
int Keymap_RemapKeyToSTScanCode(SDL_keysym* pKeySym);
void Keymap_KeyDown(SDL_keysym* pKeySym);
void Keymap_KeyUp(SDL_keysym* pKeySym);
// 1 when automatic release is on and the code is not one of DebounceExtendedKeys.
int Keymap_DebounceSTKey(int stScanCode);
// Releases every held key that may be released automatically (when switched on).
void Keymap_DebounceAllKeys();
