// name_reference KIND SEED: the name of that kind for that seed by the rules of
// reference_names.h, with the game's table from the test build's image, on standard output.
// The end-to-end runs hold the names the running game gives to it.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "reference_names.h"
#include "zt3_symbols.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: name_reference KIND SEED\n");
    return 2;
  }
  std::vector<uint8_t> image(1 << 20);
  FILE* f = std::fopen(ZT3_IMAGE, "rb");
  if (!f) {
    std::fprintf(stderr, "name_reference: cannot read %s\n", ZT3_IMAGE);
    return 1;
  }
  image.resize(std::fread(image.data(), 1, image.size(), f));
  std::fclose(f);
  if (image.size() <= zt3_sym::NamePatternCount.addr + 18) {
    std::fprintf(stderr, "name_reference: %s is too short\n", ZT3_IMAGE);
    return 1;
  }
  const names_ref::NameTable table = names_ref::FromImage(image.data(), zt3_sym::NameTextTable.addr,
                                                          zt3_sym::NamePatternFirst.addr, zt3_sym::NamePatternCount.addr);
  std::printf("%s\n", names_ref::Name(table, uint16_t(std::strtoul(argv[1], nullptr, 0)),
                                      uint32_t(std::strtoul(argv[2], nullptr, 0))).c_str());
  return 0;
}
