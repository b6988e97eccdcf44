// Bitmap sources: text art with a palette key, compiled to the four-plane format of the
// bitmap host call (docs/drawing.md).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PlanarBitmap {
  int width = 0;                // pixels, a multiple of 16
  int height = 0;               // lines
  std::vector<uint8_t> pixels;  // width x height palette indices, line by line
  std::vector<uint8_t> image;   // the record: W (groups) and H as big-endian words, 4 planes
};

// Compiles a source text. On an error returns false with "line N: what" in error.
bool CompileBitmapSource(const std::string& text, PlanarBitmap& out, std::string& error);
