// The name generator's table (module 9, docs/naming.md): the source's `table named
// NameTextTable`. The generator fixes its layout (first names, surname stems, plain surnames
// at set indices, then the patterns of kinds 6 to 14, each run begun by `patterns K`) and
// writes most of a name without a bound, so textc checks the layout, measures the longest
// name of every kind and refuses a table whose names could overrun their callers' buffers.
// What it writes, namekinds.s:
//   NameLongest<k> equ n      the longest name of kind k (0 to 17; 17 stands for all above)
//   NameLead<k> equ n         kinds 6 to 14: the longest text of a pattern before its surname
//   NamePatternFirst, NamePatternCount: a word per kind 6 to 14, its patterns' first index
//                             and their number
#pragma once
#include <string>

#include "text_source.h"

namespace textc {

constexpr const char* kNameTableLabel = "NameTextTable";
constexpr const char* kNameKindsFile = "namekinds.s";
constexpr int kFirstPatternKind = 6;
constexpr int kLastPatternKind = 14;

// Checks the name table `t` of source `s`, reporting each fault with Error; the text of
// namekinds.s (meaningful only when nothing was reported).
std::string NameKindsSource(const Source& s, const Table& t);

}  // namespace textc
