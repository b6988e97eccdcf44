// Pixel-art enlargement with the Scale2x rule.
#pragma once

// Enlarges a width x height picture by `scale` into dst. Slices are the line strides in bytes;
// the destination needs 2 x height lines of 2 x width pixels. Only factor 2 with one byte a pixel
// is supported: anything else writes nothing and returns -1; otherwise 0.
// Pixels beyond the picture's edges count as the edge pixel itself.
int scale(unsigned scale, void* void_dst, unsigned dst_slice, const void* void_src,
          unsigned src_slice, unsigned pixel, unsigned width, unsigned height);
