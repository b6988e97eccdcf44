// The place map's content compilers: the places source (the hand-made cells, their names and
// markers, the start places, the places that must exist, the generation tables, the name
// syllables, the classes and their masses) and the map recipe (the height grid and its
// detail tables). Each reads a readable source, checks it against the limits of module 2's
// tables and writes assembly; a fault is "file:line: message" and nothing is written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace placec {

constexpr int kCells = 47;           // PredefinedCellList
constexpr int kMostPlaces = 62;      // sub-places a cell can have
constexpr int kMostNames = 117;      // strings 1 to 117 of module 2; the body kinds start at 118
constexpr int kNameLetters = 16;     // destinationName holds 16 and its 0
constexpr int kClasses = 14;         // classes 0 to 13, strings 136 to 149
constexpr int kFirstClassString = 136;
constexpr int kStarts = 6;
constexpr int kSyllables = 32;

struct Place {
  std::string name;
  int dx = 0, dy = 0, dz = 0;  // 1/128 cell from the centre
  int cls = 0, stars = 0, fraction = 0;
  bool list = false;  // the place's bodies are a predefined list
  int line = 0;
  uint16_t Word() const;
  uint32_t Entry() const;
};

struct Cell {
  int x = 0, y = 0;
  int marker = 0;  // built-in model, 0 none
  std::vector<Place> places;
  int line = 0;
};

struct Places {
  std::vector<Cell> cells;
  int starts[kStarts][3];  // cell x, y, sub-place
  bool startGiven[kStarts] = {};
  std::vector<uint32_t> specials;  // PlaceIds that must be places
  std::vector<std::string> syllables;
  uint8_t high[32] = {}, low[32] = {};
  std::string classNames[kClasses];
  uint32_t masses[kClasses + 1] = {};
};

// False with "file:line: message" in `error` when the source breaks a rule.
bool ReadPlaces(const std::string& path, const std::string& text, Places& out, std::string& error);
// The tables (places.s) and module 2's texts: the names, the class names, then `strings`,
// the module's own texts source, as it stands.
std::string PlacesAssembly(const Places& p);
std::string PlaceTexts(const Places& p, const std::string& stringsPath, const std::string& strings);

// The height grid of 128 x 128 points with the 129 bytes after it, the detail factors and
// the detail levels' scale words.
struct Map {
  std::vector<uint8_t> grid;  // 128 x 128, row-major
  uint16_t detail[128] = {};
  uint16_t scale[16] = {};    // levels 1 to 16
};
bool ReadRecipe(const std::string& path, const std::string& text, Map& out, std::string& error);
std::string MapAssembly(const Map& m);
// A preview of the grid: a PNG of 128 x 128 (times `zoom`), heights as colours.
std::string MapPreviewPng(const Map& m, int zoom);

}  // namespace placec
