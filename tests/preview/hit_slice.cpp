// The slice preview: a plane through a model of the game, each point tested as a small sphere
// by the translated contact test (TestSphereAgainstModel), painted by its outcome and part
// code into the 3-D view and shown through the real host conversion, written as a PNG.
//
// Usage: hit_slice NAME OUT.png [options]      (NAME as in the model source, e.g. Station)
//   --plane AB     the axes across and up the picture (xy, xz, zy ...; default xy)
//   --at C         the third coordinate, model units (default 0)
//   --span S       model units across the picture (default 256)
//   --radius R     the spheres' radius, model units (default 0.5)
//   --word N=V     object word N (modelParamWords) of the model   --zoom Z  pixels Z x Z
// Colours: black apart, dark by part a hollow, green a docking part, grey the solid, bright
// by part a final region (door, mast, body). Prints how many points of each it found.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "hit_slice.h"
#include "host_picture.h"
#include "preview.h"
#include "zt3_symbols.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: hit_slice NAME OUT.png [--plane AB] [--at C] [--span S] [--radius R] [--word N=V]... [--zoom Z]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string name = argv[1], out = argv[2];
  slice::Plane plane;
  int zoom = 1;
  for (int i = 3; i < argc; i++) {
    const std::string o = argv[i];
    if (i + 1 >= argc) return Usage();
    const char* a = argv[++i];
    double v;
    if (o == "--plane" && std::strlen(a) == 2 && std::strchr("xyz", a[0]) && std::strchr("xyz", a[1]) && a[0] != a[1]) {
      plane.across = a[0] - 'x', plane.up = a[1] - 'x';
    } else if (o == "--at" && preview::Number(a, v)) plane.at = v;
    else if (o == "--span" && preview::Number(a, v) && v > 0) plane.span = v;
    else if (o == "--radius" && preview::Number(a, v) && v >= 0) plane.radius = v;
    else if (o == "--word") {
      char* end;
      const long n = std::strtol(a, &end, 0);
      if (*end != '=' || n < 0 || n > 85) return Usage();
      const long w = std::strtol(end + 1, &end, 0);
      if (*end || w < -32768 || w > 65535) return Usage();
      plane.words.push_back({int(n), int(w)});
    } else if (o == "--zoom" && preview::Number(a, v) && v >= 1 && v <= 8 && v == int(v)) zoom = int(v);
    else return Usage();
  }
  const uint32_t header = preview::ModelHeader(name);
  if (!header) {
    std::fprintf(stderr, "hit_slice: no model is called %s; the models are:%s\n", name.c_str(), preview::ModelNames().c_str());
    return 1;
  }
  slice::Counts c;
  int number = -1;
  std::vector<picture::Rgb> px;
  std::string error;
  const bool ok = picture::DrawThroughHost(ZT3_IMAGE, slice::kPalette, [&] {
    number = slice::NumberOf(header);  // the image is loaded now
    if (number >= 0) c = slice::Draw(number, plane, Harness_Call, picture::kBack);
  }, px, error);
  if (!ok || number < 0) {
    std::fprintf(stderr, "hit_slice: %s\n", ok ? (name + " is in no number of the default table").c_str() : error.c_str());
    return 1;
  }
  std::printf("%s (model %d): %d apart, %d in hollows, %d in docking parts, %d solid, %d in final regions\n", name.c_str(),
              number, c.apart, c.hollow, c.dock, c.solid, c.final);
  if (!preview::WriteView(out, px, slice::kViewLines, zoom)) {
    std::fprintf(stderr, "hit_slice: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
