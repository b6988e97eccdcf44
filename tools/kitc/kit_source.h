// Picture kits: the part sets of the composite pictures (docs/pictures.md). A kit source
// names, for each part set, the nine part tables of eight parts and the overlay table of
// three, each part a bitmap source and its place; kitc checks every part against the
// picture area and writes the tables (signed word offsets from the set's base, as label
// differences) and the part records (x, y, the bitmap) as game source.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "bitmap_source.h"

namespace kit {

constexpr int kPartTables = 9, kPartsPerTable = 8, kOverlays = 3;

// Each table's displacement from its set's base, part 1 first; the overlay table's.
constexpr int kTableDisplacement[kPartTables] = {64, -64, 48, -32, -16, 0, 16, 32, -48};
constexpr int kOverlayDisplacement = 78;
// The overlays' indices, in the order a table lists them.
constexpr int kOverlayIndex[kOverlays] = {2, 4, 6};

struct Part {
  std::string art;  // the bitmap source's name, without .art
  int x = 0, y = 0;
  int width = 0, height = 0;  // as compiled: the width whole 16-pixel groups
  int offset = 0;             // from the set's base to the record
  std::string label;
};

struct Set {
  std::string label;
  Part parts[kPartTables][kPartsPerTable];
  Part overlays[kOverlays];
};

struct Kit {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // the picture area, inclusive
  std::vector<Set> sets;
};

// Compiles the bitmap source of a name into out; false with a message when there is none or
// it does not compile.
using ArtLoader = std::function<bool(const std::string& name, PlanarBitmap& out, std::string& error)>;

// Compiles a kit source: the kit laid out and its game source in assembly. On an error
// returns false with "line N: what" in error.
bool CompileKit(const std::string& text, const ArtLoader& load, Kit& kit, std::string& assembly,
                std::string& error);

}  // namespace kit
