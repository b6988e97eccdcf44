#include "host/scalebit.h"

#include <cstddef>
#include <cstdint>

namespace {

// One source line (src1, with the lines above and below) into two destination lines.
// B above, H below, D left and F right of each pixel E. Where B != H and D != F the rule
// reduces to plain equality tests; elsewhere every quarter keeps E.
void scale2x_8_line(uint8_t* dst0, uint8_t* dst1, const uint8_t* src0, const uint8_t* src1,
                    const uint8_t* src2, unsigned width) {
  for (unsigned x = 0; x < width; x++) {
    const uint8_t e = src1[x];
    const uint8_t b = src0[x];
    const uint8_t h = src2[x];
    const uint8_t d = x > 0 ? src1[x - 1] : e;
    const uint8_t f = x + 1 < width ? src1[x + 1] : e;
    uint8_t* o0 = dst0 + 2 * x;
    uint8_t* o1 = dst1 + 2 * x;
    if (b != h && d != f) {
      o0[0] = d == b ? d : e;
      o0[1] = b == f ? f : e;
      o1[0] = d == h ? d : e;
      o1[1] = h == f ? f : e;
    } else {
      o0[0] = o0[1] = o1[0] = o1[1] = e;
    }
  }
}

}  // namespace

int scale(unsigned scale, void* void_dst, unsigned dst_slice, const void* void_src,
          unsigned src_slice, unsigned pixel, unsigned width, unsigned height) {
  if (scale != 2 || pixel != 1) return -1;
  uint8_t* dst = static_cast<uint8_t*>(void_dst);
  const uint8_t* src = static_cast<const uint8_t*>(void_src);
  for (unsigned y = 0; y < height; y++) {
    const uint8_t* row = src + size_t(y) * src_slice;
    const uint8_t* above = y > 0 ? row - src_slice : row;
    const uint8_t* below = y + 1 < height ? row + src_slice : row;
    uint8_t* out = dst + size_t(2 * y) * dst_slice;
    scale2x_8_line(out, out + dst_slice, above, row, below, width);
  }
  return 0;
}
