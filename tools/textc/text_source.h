// A text source as textc reads it: its tables and their texts, as bytes. Shared by textc and
// the name table's checks (name_table.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace textc {

enum class Kind { Indexed, Records, Strings };

struct Ref {  // a {text Name} inside a text: three bytes to fill in once every name is known
  size_t at;
  std::string name;
  int line;
};

struct Text {
  std::string name;
  int index = -1;  // position in an indexed table
  int line = 0;
  std::vector<uint8_t> bytes;  // without the terminating 0
  std::vector<Ref> refs;
};

// A `patterns K` line of the name table: the patterns of name kind K start at index `first`.
struct PatternRun {
  int kind;
  int line;
  int first;
};

struct Table {
  Kind kind = Kind::Indexed;
  std::string label;
  bool named = false;  // `table named Label`: no ids, its names its own
  int base = 0;        // id of string 0 (indexed tables with ids)
  int maxIndex = 0;    // highest index allowed
  int first = 0;       // index of the table's entry 0 (module 2's strings start at 1)
  int recordSize = 0;  // records
  int line = 0;
  std::vector<Text> texts;
  std::vector<PatternRun> patterns;
};

struct Source {
  std::string path;
  std::string stem;
  std::vector<Table> tables;
};

// Reports "file:line: message" on standard error and counts it.
void Error(const std::string& file, int line, const std::string& msg);

// The formatter code (0x3000 + the result) that the escape {name reg} stores.
int FormatterIndex(const std::string& name, const std::string& reg);

constexpr uint8_t kEscInsert = 255;  // the first byte of {text Name} and of every formatter

}  // namespace textc
