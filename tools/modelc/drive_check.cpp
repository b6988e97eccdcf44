// The drive classes against the ship types (drive_check.h).
#include "drive_check.h"

#include <regex>
#include <sstream>

namespace modelc {

namespace {
// Reads the drive classes from their source text, then tests each ship's hull against the range
// constants of the classes it can carry. Faults are added to the caller's list and the work goes
// on, so one run can show several.
constexpr int kDriveClasses = 15, kFirstShip = 20, kLastShip = 78;
constexpr uint32_t kRangeLimit = 20001u * 65536u;
}  // namespace

std::vector<DriveClass> ReadDriveClasses(const std::string& file, const std::string& text, std::vector<Error>& errors) {
  std::vector<DriveClass> out;
  static const std::regex drive(R"(^\s+Drive\s+\\1,\s*(\d+),\s*(\d+),\s*(\d+)\s*(;.*)?$)");
  static const std::regex named(R"(^\s+Drive\s)");
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); n++) {
    std::smatch m;
    if (std::regex_match(line, m, drive))
      out.push_back({uint32_t(std::stoul(m[1])), uint32_t(std::stoul(m[2])), uint32_t(std::stoul(m[3]))});
    else if (std::regex_search(line, named))
      errors.push_back({file, n, "a drive class is Drive \\1,SPACE,R,RATING"});
  }
  if (int(out.size()) != kDriveClasses)
    errors.push_back({file, 0, std::to_string(out.size()) + " drive classes, not " + std::to_string(kDriveClasses)});
  return out;
}

void CheckDrives(const Compiled& c, const std::vector<DriveClass>& drives, std::vector<Error>& errors) {
  // Class numbers index this list below, so a wrong count, already reported by the reader, ends
  // the check.
  if (int(drives.size()) != kDriveClasses) return;
  for (const Table& t : c.tables) {
    if (t.label != "DefaultModelTable") continue;
    for (int number = kFirstShip; number <= kLastShip; number += 2) {
      // Model numbers are even and entries are indexed by half: 20 is entry 10, 78 entry 39.
      if (size_t(number / 2) >= t.entries.size()) break;
      const Model& m = c.models[size_t(t.entries[size_t(number / 2)])];
      bool placed = false;
      for (const auto& [table, n] : m.placements) placed |= table == t.name && n == number;
      if (!placed || m.stats.size() <= 10) continue;
      const uint32_t hull = m.stats[3].value, drive = m.stats[10].value;
      const std::string ship = "ship type " + m.name + " (model " + std::to_string(number) + ")";
      // Must come before the division by the hull below.
      if (hull == 0) {
        errors.push_back({m.file, m.line, ship + ": a hullRating of 0, which no jump can be reckoned by"});
        continue;
      }
      std::vector<uint32_t> classes;
      // Bit 15 set means one built-in class in the low byte: 0x8003 gives 3. Clear, both bytes are
      // classes: 0x0402 gives 2 and 4.
      if (drive & 0x8000)
        classes = {drive & 0xFF};
      else
        classes = {drive & 0xFF, drive >> 8 & 0xFF};
      for (uint32_t k : classes) {
        if (k >= uint32_t(kDriveClasses)) continue;  // the stats reader refuses it
        const uint32_t r = drives[k].range;
        if (r >= kRangeLimit)
          errors.push_back({m.file, m.line, ship + ": drive class " + std::to_string(k) + "'s R " + std::to_string(r) +
                                                " is not below 1,310,785,536"});
        else if (r / hull >= 65536)
          errors.push_back({m.file, m.line, ship + ": drive class " + std::to_string(k) + " reaches " +
                                                std::to_string(r / hull) + " (R / the hull), past a word"});
      }
    }
  }
}

}  // namespace modelc
