// The model preview: draws a model of the game by its name through the real render entry,
// draw tree, fillers, host drawing and display conversion, and writes the 3-D view as a PNG.
//
// Usage: model_preview NAME OUT.png [options]     (NAME as in the model source, e.g. PlayerShip)
//   --distance D   model units from the eye (default 4 radii)     --yaw A --pitch A --roll A (degrees)
//   --right X --up Y  the origin moved across the view (model units)
//   --light X,Y,Z  the direction the light travels (view axes: x right, y up, z away)
//   --word N=V     object word N (modelParamWords; 0 is the phase word)   --var N=V  a variable
//   --detail K     the detail setting (detailShift K, detailShiftDouble 2K: 1 high to -2 low)
//   --zoom Z       each pixel Z x Z in the PNG      --name TEXT  the object's name (texts may show it)
// Prints the opcodes the draw ran, the nodes and buffer bytes it made and the colours it took.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "host_picture.h"
#include "model_scene.h"
#include "zt3_symbols.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: model_preview NAME OUT.png [--distance D] [--yaw A] [--pitch A] [--roll A] [--right X]\n"
               "       [--up Y] [--light X,Y,Z] [--word N=V]... [--var N=V]... [--detail K] [--zoom Z] [--name TEXT]\n");
  return 2;
}

bool Pair(const char* s, std::pair<int, int>& p) {
  char* end;
  const long n = std::strtol(s, &end, 0);
  if (*end != '=') return false;
  const long v = std::strtol(end + 1, &end, 0);
  if (*end || n < 0 || n > 85 || v < -32768 || v > 65535) return false;
  p = {int(n), int(v)};
  return true;
}

bool Number(const char* s, double& v) {
  char* end;
  v = std::strtod(s, &end);
  return *s && !*end;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string name = argv[1], out = argv[2];
  scene::View view;
  int zoom = 1;
  for (int i = 3; i < argc; i++) {
    const std::string o = argv[i];
    if (i + 1 >= argc) return Usage();
    const char* a = argv[++i];
    double v;
    std::pair<int, int> p;
    if (o == "--distance" && Number(a, v) && v > 0) view.distance = v;
    else if (o == "--yaw" && Number(a, v)) view.yaw = v;
    else if (o == "--pitch" && Number(a, v)) view.pitch = v;
    else if (o == "--roll" && Number(a, v)) view.roll = v;
    else if (o == "--right" && Number(a, v)) view.right = v;
    else if (o == "--up" && Number(a, v)) view.up = v;
    else if (o == "--light" && std::sscanf(a, "%lf,%lf,%lf", &view.light[0], &view.light[1], &view.light[2]) == 3 &&
             (view.light[0] || view.light[1] || view.light[2])) {
    } else if (o == "--word" && Pair(a, p) && p.first < 64) view.words.push_back(p);
    else if (o == "--var" && Pair(a, p) && p.first > 0 && p.first < 32) view.variables.push_back(p);
    else if (o == "--detail" && Number(a, v) && v >= -2 && v <= 1 && v == int(v)) view.detail = int(v);
    else if (o == "--zoom" && Number(a, v) && v >= 1 && v <= 8 && v == int(v)) zoom = int(v);
    else if (o == "--name" && std::strlen(a) < 20) view.name = a;
    else return Usage();
  }
  // The model's header: the label <Name>Model of the content.
  uint32_t header = 0;
  for (const zt3_sym::Sym& s : zt3_sym::all)
    if (s.name == name + "Model" && s.addr >= zt3_sym::ContentStart.addr) header = s.addr;
  if (!header) {
    std::fprintf(stderr, "model_preview: no model is called %s; the models are:", name.c_str());
    for (const zt3_sym::Sym& s : zt3_sym::all) {
      const std::string n = s.name;
      if (s.addr >= zt3_sym::ContentStart.addr && n.size() > 5 && n.compare(n.size() - 5, 5, "Model") == 0)
        std::fprintf(stderr, " %s", n.substr(0, n.size() - 5).c_str());
    }
    std::fprintf(stderr, "\n");
    return 1;
  }
  static const uint16_t palette[16] = {0x000, 0x222, 0x444, 0x666, 0x888, 0xAAA, 0xCCC, 0xEEE,
                                       0x700, 0x070, 0x007, 0x770, 0x077, 0x707, 0x333, 0xFFF};
  scene::Drawn d;
  std::vector<picture::Rgb> px;
  std::string error;
  const bool ok = picture::DrawThroughHost(ZT3_IMAGE, palette, [&] {
    d = scene::Draw(header, view, Harness_Call);
    scene::Show(Harness_Call);
  }, px, error);
  if (!ok) {
    std::fprintf(stderr, "model_preview: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %s, %d opcodes%s, %d nodes, %d buffer bytes, %d colours, screen (%d, %d)%s\n", name.c_str(),
              d.modelRun ? "drawn" : "not drawn as a model (beyond range, outside the view or a far disc)",
              d.opcodes, d.budgetSpent ? " (the budget spent)" : "", d.nodes, d.bufferBytes, d.colours, d.screenX,
              d.screenY, d.bufferFull ? ", the draw buffer full" : "");
  // The 3-D view (lines 0 to 167), each pixel zoom x zoom.
  const int w = picture::kWidth * zoom, h = 168 * zoom;
  std::vector<picture::Rgb> view3d(size_t(w * h));
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) view3d[size_t(y * w + x)] = px[size_t((y / zoom) * picture::kWidth + x / zoom)];
  if (!picture::WritePng(out, view3d, w, h)) {
    std::fprintf(stderr, "model_preview: cannot write %s\n", out.c_str());
    return 1;
  }
  return d.stackAfter == scene::kStack ? 0 : 1;
}
