// Shared set-up for the tests of module 2's screens: the map screen's frame, the body view
// and the viewer, with the key and click services, the renders, the blits, the spans and
// the texts recorded.
#pragma once
#include <string>
#include <vector>

#include "modules/place_map/place_fixture.h"

namespace place {

struct Render {
  int service;  // 15: a record's own vertices, 16: a built-in model
  uint32_t model, x, y, z, options, param, cellKey;
  int16_t matrix[9];
};
struct Blit {
  uint32_t x, y, bitmap;
};
struct Shown {
  uint32_t colour, x, y;
  std::string text;
};

class MapScreen : public PlaceMap {
 protected:
  static constexpr int kReadKey = 7, kUngetKey = 8, kReadClick = 9, kClearClick = 10;
  void SetUp() override {
    PlaceMap::SetUp();
    Probe(0, 7);
    Probe(5, 7);
    for (int k : {kReadKey, kUngetKey, kReadClick, kClearClick, 15, 16}) Stub(k);
    renders.clear(), blits.clear(), texts.clear();
    key = click = 0;
    onRequest = [this](Request& c) {
      if (c.Is(Request::Module, 16, 7)) Regs[D0] = fuelD0, Regs[D4] = fuelD4;
      if (c.Is(Request::Service, kReadKey)) {
        Regs[D0] = key;
        SetNZ(key, 2);
        key = 0;
      }
      if (c.Is(Request::Service, kReadClick)) {
        Regs[D0] = click;
        SetNZ(click, 1);
      }
      if (c.Is(Request::Service, 15) || c.Is(Request::Service, 16)) {
        const uint32_t r = c.a[6];
        Render m{c.number, AbsW(r + 90), AbsL(r + 20), AbsL(r + 24), AbsL(r + 28), AbsW(r + 116), AbsW(r + 122), AbsL(r + 118), {}};
        for (int i = 0; i < 9; i++) m.matrix[i] = int16_t(AbsW(r + 2 * uint32_t(i)));
        renders.push_back(m);
      }
    };
    hcalls[eq::hcBlitBmp] = [] {
      // BlitBitmap pushes its arguments: width, height, x, y, the bitmap, the screen.
      const uint32_t sp = Regs[15];
      blits.push_back({AbsW(sp + 4), AbsW(sp + 6), AbsL(sp + 8)});
    };
    hcalls[eq::hcDrawStrShadowed] = [] {
      const std::string s = Text(Regs[A0], 600);
      texts.push_back({Regs[D0] & 0xFFFF, Regs[D1] & 0xFFFF, Regs[D2] & 0xFFFF, s});
      Regs[D1] = (Regs[D1] + 6 * uint32_t(s.size())) & 0xFFFF;
    };
  }
  uint32_t key, click;
  static inline std::vector<Render> renders;
  static inline std::vector<Blit> blits;
  static inline std::vector<Shown> texts;

  // One frame of slot 3 with `k` waiting (0 none) and the click byte `c`.
  void Frame(uint32_t k = 0, uint32_t c = 0) {
    key = k, click = c;
    Slot(3);
  }
  static std::vector<Render> Models(uint32_t model) {
    std::vector<Render> out;
    for (const Render& r : renders)
      if (r.service == 16 && r.model == model) out.push_back(r);
    return out;
  }
  static std::vector<Render> Cells() {
    std::vector<Render> out;
    for (const Render& r : renders)
      if (r.service == 15) out.push_back(r);
    return out;
  }
  static bool Showed(const std::string& s) {
    for (const Shown& t : texts)
      if (t.text == s) return true;
    return false;
  }
  static const Shown* Find(const std::string& prefix) {
    for (const Shown& t : texts)
      if (t.text.rfind(prefix, 0) == 0) return &t;
    return nullptr;
  }
  // The map screen shown at cell (x, y), the middle of the cell.
  static void MapOn(uint32_t x, uint32_t y) {
    SetB(eq::MapScreenMode, 0xFF), SetB(eq::MapOverlayMode, 0xFF);
    SetMap(x << 16 | 0x8000, y << 16 | 0x8000);
    SetL(eq::mapViewDistance, 140000);
    SetW(eq::mapOptions, 97);
    SetB(eq::mapOptionsPanelOpen, 0);
    SetB(eq::mapRefreshFlag, 0);
  }
};

}  // namespace place
