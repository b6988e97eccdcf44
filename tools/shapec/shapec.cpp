// shapec SOURCE OUTPUT: compiles the shape source into the assembler source of ShapeTable.
// An error names its line and writes nothing.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "output_set.h"
#include "shape_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: shapec SOURCE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "shapec: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  ShapeTableImage image;
  std::string error;
  if (!CompileShapeSource(text.str(), image, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::string name = argv[1];
  const size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  tools::OutputSet files("shapec");
  files.Add(argv[2], ShapeTableAssembly(image, name));
  if (!files.Commit()) return 1;
  return 0;
}
