// The drive classes against the ship types (modelc --drives): every ship type of the default
// table, models 20 to 78, must have a hull (stats word +6) the jump module can divide by, and
// each class it can carry (its built-in drive, or its two classes) a range constant R with R /
// the hull below 65,536 and R below 20,001 x 65,536, where the fuel and range arithmetic stays
// within its words (docs/jump.md).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model_source.h"

namespace modelc {

struct DriveClass {
  uint32_t space = 0, range = 0, rating = 0;
};

// The 15 classes of the drive source (game/objects/drives.s): its "Drive \1,SPACE,R,RATING"
// lines in order. A fault (a line it cannot read, a count other than 15) goes to `errors`.
std::vector<DriveClass> ReadDriveClasses(const std::string& file, const std::string& text, std::vector<Error>& errors);

// The check: each fault at the ship's model, named with its class.
void CheckDrives(const Compiled& c, const std::vector<DriveClass>& drives, std::vector<Error>& errors);

}  // namespace modelc
