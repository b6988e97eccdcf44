// Shared set-up for the tests of the place map (module 2): the real modules 2 and 6, modules
// 4, 5 and 16 probes, and references of the height, the map generator, the names and the
// cells' places written from the module's rules over the image's tables.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "ship_fixture.h"

namespace place {

using namespace ship;

// A symbol's address, looked up once.
inline uint32_t Sym(const char* name) {
  static std::map<std::string, uint32_t> known;
  auto it = known.find(name);
  if (it == known.end()) it = known.emplace(name, SymAddr(name)).first;
  return it->second;
}
inline uint32_t PlaceId(uint32_t x, uint32_t y, uint32_t s) { return y << 19 | x << 6 | s; }

struct MapRng {
  uint32_t a, b;
  void Next() {
    b += a;
    a = (a << 3 | a >> 29) + b;
    b = b << 5 | b >> 27;
  }
};

// The height at (x, y), level L, from the grid, the detail factors and the scale words of the
// image (memory, so a patched grid counts).
inline uint32_t RefHeight(uint32_t x, uint32_t y, int level) {
  if (x >= 8192 || y >= 8192) return 0;
  const uint32_t grid = Sym("MapHeightGrid") + 128 * (y >> 6) + (x >> 6);
  const int64_t h00 = MemReadByte(grid) & 0xFF, h10 = MemReadByte(grid + 1) & 0xFF,
                h01 = MemReadByte(grid + 128) & 0xFF, h11 = MemReadByte(grid + 129) & 0xFF;
  const int64_t a = x & 63, b = y & 63;
  const int64_t v = 16 * (h00 * (64 - a) * (64 - b) + h10 * a * (64 - b) + h01 * (64 - a) * b + h11 * a * b);
  const uint32_t h = uint32_t(v >> 8);
  if (level >= 18) return h;
  const uint32_t i = ((((512 * a) + h) & 0xFFFF) ^ uint32_t(8 * a * b)) >> 5 & 127;
  const uint32_t t = AbsW(Sym("MapDetailTable") + 2 * i);
  const uint32_t f = level == 0 ? t : ~((t * AbsW(Sym("MapDetailScaleTable") + 2 * uint32_t(level))) >> 16) & 0xFFFF;
  return (h * f) >> 16;
}

inline int PredefinedIndex(uint32_t x, uint32_t y) {
  for (int i = 46; i >= 0; i--)
    if (AbsL(Sym("PredefinedCellList") + 4 * uint32_t(i)) == (x << 16 | y)) return i;
  return -1;
}

struct SubPlace {
  int8_t z, y, x;
  uint16_t word;
};

// The places of a cell as the module's rules make them.
inline std::vector<SubPlace> RefPlaces(uint32_t x, uint32_t y) {
  std::vector<SubPlace> out;
  const int i = PredefinedIndex(x, y);
  if (i >= 0) {
    const uint32_t o = AbsW(Sym("PredefinedCellOffsets") + 2 * uint32_t(i));
    const uint32_t n = (AbsW(Sym("PredefinedCellOffsets") + 2 * uint32_t(i) + 2) - o) >> 1 & 0x7FFF;
    for (uint32_t s = 0; s < n; s++) {
      const uint32_t e = AbsL(Sym("PredefinedSubPlaceEntries") + 2 * o + 4 * s);
      out.push_back({int8_t(e >> 16), int8_t(e >> 8), int8_t(e), uint16_t(AbsW(Sym("PredefinedSubPlaceWords") + o + 2 * s))});
    }
    return out;
  }
  uint32_t n = (RefHeight(x, y, 0) & 0xFFFF) >> 10;
  if (n > 62) n = 62;
  MapRng r{x << 16 | y, y << 16 | x};
  for (int k = 0; k < 3; k++) r.Next();
  for (uint32_t s = 0; s < n; s++) {
    r.Next();
    const uint32_t hi = MemReadByte(Sym("SubPlaceWordHighTable") + (r.b & 31)) & 0xFF;
    const uint32_t lo = MemReadByte(Sym("SubPlaceWordLowTable") + (r.b >> 16 & 31)) & 0xFF;
    out.push_back({int8_t(r.a >> 16), int8_t(int8_t(r.a >> 8) >> 1), int8_t(int8_t(r.a >> 1) >> 1), uint16_t(hi << 8 | lo)});
  }
  return out;
}

inline std::string Syllable(uint32_t hash) {
  std::string s;
  for (uint32_t a = Sym("NameSyllableTable") + (hash & 0x7C); MemReadByte(a); a++) s += char(MemReadByte(a));
  return s;
}
inline uint16_t Rol(uint16_t v, int n) {
  n &= 15;
  return uint16_t(v << n | v >> (16 - n));
}
// A generated cell's place name: the hash of the cell and the sub-place, three syllables.
inline std::string RefGeneratedName(uint16_t x, uint16_t y, uint16_t s) {
  uint16_t a = uint16_t(x + s), b = uint16_t(y + a);
  a = uint16_t(Rol(a, 3) + b);
  b = uint16_t(Rol(b, 5) + a);
  b = Rol(b, 4);
  a = uint16_t(Rol(a, s) + b);
  std::string n = Syllable(a);
  if (!n.empty()) n[0] = char(n[0] - 32);
  a = Rol(a, 11);
  n += Syllable(a);
  a = Rol(a, 11);
  return n + Syllable(a);
}

inline std::string Text(uint32_t a, int max = 80) {
  std::string s;
  for (int i = 0; i < max && MemReadByte(a + uint32_t(i)); i++) s += char(MemReadByte(a + uint32_t(i)));
  return s;
}

class PlaceMap : public ShipTest {
 protected:
  void SetUp() override {
    ShipTest::SetUp();
    for (int n : {2, 6}) {
      const uint32_t h = SymAddr("ModuleHeader" + std::to_string(n));
      SetModule(n, h, uint32_t(MemReadLong(h)));
    }
    Probe(4, 7);
    Probe(16, 7);
    onRequest = [this](Request& c) {
      if (c.Is(Request::Module, 16, 7)) {
        Regs[D0] = fuelD0;
        Regs[D4] = fuelD4;
      }
    };
    SetL(eq::playerObject, kObjectArea + 0x1000);
  }
  uint32_t fuelD0 = 1, fuelD4 = 0;

  // Slot k of module 2 as the kernel enters it.
  void Slot(int k) {
    Regs[A1] = zt3_sym::ModuleHeader2.addr;
    Run(zt3_sym::ModuleHeader2.addr + 4 + 4 * uint32_t(k));
  }
  void Service(uint32_t code) {
    Regs[D0] = code;
    Slot(7);
  }
  static void SetMap(uint32_t x, uint32_t y) {
    SetL(eq::mapX, x);
    SetL(eq::mapY, y);
  }
  static void SetPlayer(uint32_t x, uint32_t y, uint32_t z) {
    SetL(eq::playerMapPosition, x), SetL(eq::playerMapPosition + 4, y), SetL(eq::playerMapPosition + 8, z);
  }
  static void SetDestination(uint32_t x, uint32_t y, uint32_t z) {
    SetL(eq::destinationPosition, x), SetL(eq::destinationPosition + 4, y), SetL(eq::destinationPosition + 8, z);
  }
  // A cell with exactly n generated places (none predefined), searched along a row.
  static uint32_t CellWith(uint32_t n, uint32_t y = 5420, uint32_t from = 5000) {
    for (uint32_t x = from; x < 8000; x++)
      if (PredefinedIndex(x, y) < 0 && RefPlaces(x, y).size() == n) return x;
    ADD_FAILURE() << "no cell with " << n << " places";
    return 0;
  }
  // The position SubPlacePosition gives sub-place p of cell (x, y).
  static uint32_t PosX(uint32_t x, const SubPlace& p) { return x << 16 | ((uint32_t(p.x) & 0x7F) << 9 ^ 0x8000); }
  static uint32_t PosY(uint32_t y, const SubPlace& p) { return y << 16 | ((uint32_t(p.y) & 0x7F) << 9 ^ 0x8000); }
  static uint32_t PosZ(const SubPlace& p) { return uint32_t(int32_t(p.z) * 512); }
};

}  // namespace place
