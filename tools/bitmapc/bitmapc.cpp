// bitmapc SOURCE OUTPUT: compiles a text-art bitmap source into the four-plane record that
// the game's bitmap services draw (docs/drawing.md). Writes nothing on an error.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "bitmap_source.h"
#include "output_set.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: bitmapc SOURCE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    fprintf(stderr, "bitmapc: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  PlanarBitmap bmp;
  std::string error;
  if (!CompileBitmapSource(text.str(), bmp, error)) {
    fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  tools::OutputSet files("bitmapc");
  files.Add(argv[2], std::string(bmp.image.begin(), bmp.image.end()));
  return files.Commit() ? 0 : 1;
}
