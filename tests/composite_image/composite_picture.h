// Module 13's picture drawn through the real host (host_picture.h), for the reference pictures
// and the contact sheet: the menu page's palettes set, the picture drawn by slot 7 with a code
// and flags, and the pending view palette shown.
#pragma once
#include <string>
#include <vector>

#include "host_picture.h"
#include "zt3_symbols.h"

namespace composite {

// The picture area: the menu page's backdrop quad, corners 0 and 3, inclusive.
struct Area {
  int x1, y1, x2, y2;
  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
};
inline Area PictureArea() {
  const uint32_t q = zt3_sym::PictureBackdrop.addr;
  auto w = [](uint32_t a) { return int(int16_t(MemReadWord(a))); };
  return {w(q), w(q + 2), w(q + 12), w(q + 14)};
}

constexpr uint32_t kG = 0x148;

inline bool DrawThroughHost(const char* image, uint32_t code, int flags, std::vector<picture::Rgb>& got,
                            std::string& error) {
  const uint16_t unused[16] = {};
  return picture::DrawThroughHost(
      image, unused,
      [&] {
        namespace sym = zt3_sym;
        namespace eq = zt3_sym::equ;
        // The page's palettes as SetPalettePair leaves them, then the picture.
        for (uint32_t i = 0; i < 32; i++)
          MemWriteWord(kG + uint32_t(eq::pendingPalettes) + 2 * i, MemReadWord(sym::MenuPalettePair.addr + 2 * i));
        Regs[0] = code;
        Regs[1] = uint32_t(flags);
        Regs[14] = kG;
        Regs[13] = sym::ServiceJumpTable.addr;
        Regs[15] = 0xF0000;
        Harness_Call(sym::DrawCompositePicture.addr);
        for (uint32_t i = 0; i < 16; i++)
          MemWriteWord(picture::kMainPal + 2 * i, MemReadWord(kG + uint32_t(eq::pendingPalettes) + 2 * i));
      },
      got, error);
}

}  // namespace composite
