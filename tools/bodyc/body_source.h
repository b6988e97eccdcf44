// The body generator's content and the area records, from their readable sources
// (docs/bodies.md): the class table, the body curve, the template records and their
// placements, the predefined body lists (game/data/bodies/*.bodies), and the area records
// with their descriptions (game/modules/area_record/*.areas). Every value is checked against
// the field that holds it; a fault names its file and line and nothing is written.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bodyc {

constexpr int kClassCount = 23;
constexpr int kCurveWords = 256;
constexpr int kPlacements = 16;
constexpr int kListRecords = 61;       // a body list's room, before its end long
constexpr int kNameCharacters = 19;    // what objectName holds before its zero
constexpr int kItemKinds = 31;
constexpr int kZones = 7;
constexpr uint32_t kStarMass = 17000000;  // from this mass on a body is a star
constexpr int kSurfacePortClass = 70;
constexpr int kFirstPortClass = 64;
constexpr int kMaxTemplates = 18;

// The handlers a class may name, in the order of their labels' names.
extern const char* const kHandlerNames[];
extern const char* const kHandlerLabels[];
constexpr int kHandlerCount = 8;  // none first

struct Source {
  std::string path, text;
};

struct BodyClass {
  std::string name;
  int line = 0;
  int code = 0;
  std::string model;  // "" for none
  uint32_t below = 0;
  int childSlot = 0, kelvin = 0, handler = 0;
  uint32_t heat = 0;
};

// A BodyRecord image (the template records and the surface ports of the lists) or a
// PredefinedBodyElement, as its 64 bytes.
using Record = std::vector<uint8_t>;

struct ListBody {
  std::string name;
  int line = 0;
  int parent = 0;  // 1-based, 0 none
  int code = 0;
  std::string model;
  uint32_t mass = 0, radius = 0, seed = 0;
  int phase = 0, tilt = 0, kelvin = 0, spin = 0, axis = 0, extra = 0, level = 0;
};

struct BodyList {
  std::string name;
  int line = 0;
  bool isDefault = false;
  uint32_t id = 0;
  std::vector<ListBody> bodies;
  // The end marker's counts.
  int classified = 0, stars = 0, levelZero = 0, levelOne = 0, ports = 0, orbitalPorts = 0;
};

struct AreaRecord {
  std::string name;  // the texts' stem: Area<name>Short, Area<name>Long
  int line = 0;
  int zone = -1;     // 0 to 6 for a zone's record, else keyed
  uint32_t key = 0;
  int level = 0, development = 0, supply0 = 0, enforcement = 0, supply1 = 0, further = 0;
  int type = 0, region = 0, trade = 0, powerFirst = 0, powerSecond = 0;
  std::vector<uint8_t> items;
  std::string shortText, longText;  // as written, quotes and escapes included
  int shortLine = 0, longLine = 0;
  std::string shortPath;
};

struct Content {
  std::vector<BodyClass> classes;
  double curvePower = 0;
  int curveLine = 0;
  std::vector<uint16_t> curve;
  std::vector<std::pair<int, int>> placements;  // tilt, phase
  std::map<std::string, std::pair<Record, std::string>> templates;  // by label: the image, its model
  std::vector<BodyList> lists;
  std::vector<AreaRecord> areas;
  bool haveBodies = false, haveAreas = false;
};

// The known model names (modelc's ids.s: "mdlName equ N"); empty: not checked.
using ModelIds = std::map<std::string, int>;
ModelIds ReadModelIds(const std::string& text);

// Compiles the sources; on a fault returns false with "file:line: what" in error.
bool Compile(const std::vector<Source>& sources, const ModelIds& models, Content& out,
             std::string& error);

// The outputs: the body generator's tables, the area records, and the area descriptions as
// a text source of module 6.
std::string BodiesAssembly(const Content& c);
std::string AreasAssembly(const Content& c);
std::string AreaTexts(const Content& c);

// The conversion every pair of the lists is made with: x as mantissa and exponent, bias b.
void NormalisedPair(uint32_t x, int bias, uint16_t& mantissa, int16_t& exponent);
// A list body's element (or a surface port's BodyRecord) as its 64 bytes.
Record ElementBytes(const ListBody& b, int levelFlags);

}  // namespace bodyc
