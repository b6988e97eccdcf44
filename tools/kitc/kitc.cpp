// kitc SOURCE ARTDIR OUTPUT: compiles a picture kit (docs/pictures.md) into the game source
// of its part tables and records. Every part's bitmap is a source ARTDIR/NAME.art, which the
// build compiles with bitmapc into bitmaps/NAME.bin. Writes nothing on an error.
#include <cstdio>
#include <string>

#include "kit_source.h"
#include "output_set.h"
#include "whole_file.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: kitc SOURCE ARTDIR OUTPUT\n");
    return 2;
  }
  std::string text;
  if (!tools::ReadWholeFile(argv[1], text)) {
    fprintf(stderr, "kitc: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string dir = argv[2];
  auto load = [&](const std::string& name, PlanarBitmap& bmp, std::string& error) {
    const std::string path = dir + "/" + name + ".art";
    std::string source;
    if (!tools::ReadWholeFile(path, source)) {
      error = "no bitmap source " + path;
      return false;
    }
    if (!CompileBitmapSource(source, bmp, error)) {
      error = path + ": " + error;
      return false;
    }
    return true;
  };
  kit::Kit k;
  std::string assembly, error;
  if (!kit::CompileKit(text, load, k, assembly, error)) {
    fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  tools::OutputSet files("kitc");
  files.Add(argv[3], assembly, true);
  return files.Commit() ? 0 : 1;
}
