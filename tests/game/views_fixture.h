// The renderer's model call of the ship module's outside views, recorded: the record copy
// it was given (a6) and the matrix, before the copy leaves the stack.
#pragma once
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ship_fixture.h"

namespace ship {

struct Drawn {
  uint32_t model, param, depth, x, y, seed;
  uint32_t flag123;  // the pad flag byte
  std::array<int16_t, 9> m;
  std::string name;
  bool restCleared;  // the bytes no field sets are 0
};

inline std::vector<Drawn> drawn;
inline std::function<void(Request&)> alsoOnRequest;  // a test's own results beside the views

// Service 14 (RenderModelAtViewPosition) stood in for and recorded.
inline void RecordViews(ShipTest&) {
  drawn.clear();
  standInServices.insert(14);
  alsoOnRequest = nullptr;
  onRequest = [](Request& c) {
    if (alsoOnRequest) alsoOnRequest(c);
    if (c.kind != Request::Service || c.number != 14) return;
    const uint32_t r = c.a[6];
    Drawn d{};
    d.model = AbsW(r + 90);
    d.param = AbsW(r + 116);
    d.x = AbsL(r + 20);
    d.y = AbsL(r + 24);
    d.depth = AbsL(r + 28);
    d.seed = AbsL(r + 118);
    d.flag123 = uint32_t(MemReadByte(r + 123)) & 0xFF;
    for (int i = 0; i < 9; i++) d.m[size_t(i)] = int16_t(AbsW(r + 2 * uint32_t(i)));
    for (uint32_t a = r + 246; MemReadByte(a) != 0 && a < r + 266; a++) d.name += char(MemReadByte(a));
    d.restCleared = true;
    for (uint32_t i = 0; i < 286; i++) {
      const bool set = i < 18 || (i >= 20 && i < 32) || i == 90 || i == 91 || (i >= 116 && i < 122) || i == 123 ||
                       (i >= 246 && i < 266);
      if (!set && MemReadByte(r + i) != 0) d.restCleared = false;
    }
    drawn.push_back(d);
  };
}

// The matrix of a turn B about the y axis (the first angle 0), as a turn of 65,536: cos B
// at +0 and +16, -sin B at +4, sin B at +12, the axis at +8 (within the Q15 rounding). The
// sine table steps by 16 of the turn.
inline bool TurnedBy(const std::array<int16_t, 9>& m, uint32_t angle) {
  const double b = double(angle & 0xFFF0) * 2 * M_PI / 65536, c = 32767 * std::cos(b), s = 32767 * std::sin(b);
  const double want[9] = {c, 0, -s, 0, 32767, 0, s, 0, c};
  for (int i = 0; i < 9; i++)
    if (std::abs(m[size_t(i)] - want[i]) > 8) return false;
  return true;
}

}  // namespace ship
