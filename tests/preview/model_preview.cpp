// The model preview: draws a model of the game by its name through the real render entry,
// draw tree, fillers, host drawing and display conversion, and writes the 3-D view as a PNG.
//
// Usage: model_preview NAME OUT.png [options]     (NAME as in the model source, e.g. Wren)
//        model_preview --list                      the models of the game's image
//   --source FILE  take NAME from FILE.models, compiled and checked here among the game's own
//                  model sources (FILE's models in the place of those of their names)
//   --distance D   model units from the eye (default 4 radii)     --yaw A --pitch A --roll A (degrees)
//   --right X --up Y  the origin moved across the view (model units)
//   --light X,Y,Z  the direction the light travels (view axes: x right, y up, z away)
//   --word N=V     object word N (modelParamWords; 0 is the phase word)   --var N=V  a variable
//   --detail K     the detail setting (detailShift K, detailShiftDouble 2K: 1 high to -2 low)
//   --zoom Z       each pixel Z x Z in the PNG      --name TEXT  the object's name (texts may show it)
//   --rays         the ray-cast view: a TraceRayFromObject a pixel, coloured by the hit's part
//                  code and shaded by its normal (the same view, light and words)
// Prints the opcodes the draw ran, the nodes and buffer bytes it made and the colours it took.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fstream>
#include <sstream>

#include "harness.h"
#include "host_picture.h"
#include "model_content.h"
#include "model_scene.h"
#include "model_source.h"
#include "preview.h"
#include "ray_view.h"
#include "zt3_symbols.h"

namespace {

int Usage(const std::string& why = "") {
  if (!why.empty()) std::fprintf(stderr, "model_preview: %s\n", why.c_str());
  std::fprintf(stderr,
               "usage: model_preview NAME OUT.png [--source FILE.models] [--distance D] [--yaw A] [--pitch A]\n"
               "       [--roll A] [--right X] [--up Y] [--light X,Y,Z] [--word N=V]... [--var N=V]...\n"
                "       [--detail K] [--zoom Z] [--name TEXT] [--rays]\n"
               "       model_preview --list\n");
  return 2;
}

// The model `name` of a source file, compiled as the build does among the game's own model
// sources (its models in the place of the game's of their names, so that its children, fonts
// and stats are the game's), with the game's content laid out in memory as the image lays it
// out; text ids by the names the build gave the game's texts.
bool SourceModel(const std::string& path, const std::string& name, content::Laid& laid) {
  if (!content::CompileOver(GAME_MODEL_SOURCES, TEXT_IDS, path, laid)) {
    for (const modelc::Error& e : laid.errors) std::fprintf(stderr, "%s:%d: %s\n", e.file.c_str(), e.line, e.message.c_str());
    if (!laid.error.empty()) std::fprintf(stderr, "model_preview: %s\n", laid.error.c_str());
    return false;
  }
  for (const modelc::Model& m : laid.compiled.models)
    if (m.name == name && m.file == path) return true;
  std::fprintf(stderr, "model_preview: %s has no model called %s; it has:", path.c_str(), name.c_str());
  for (const modelc::Model& m : laid.compiled.models)
    if (m.file == path) std::fprintf(stderr, " %s", m.name.c_str());
  std::fprintf(stderr, "\n");
  return false;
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

using preview::Number;

// The ray-cast view of the model at `header` (in `table`), as the drawn view would show it.
int RayView(const std::string& name, uint32_t header, const scene::View& view, const std::string& out, int zoom,
            const std::function<void()>& put, const scene::Table& table) {
  rayview::Scene s;
  s.yaw = view.yaw, s.pitch = view.pitch, s.roll = view.roll, s.distance = view.distance;
  for (int i = 0; i < 3; i++) s.light[i] = view.light[i];
  s.words = view.words;
  rayview::Counts c;
  int number = -1;
  std::vector<picture::Rgb> px;
  std::string error;
  const bool ok = picture::DrawThroughHost(ZT3_IMAGE, rayview::kPalette, [&] {
    put();
    number = scene::DefaultNumber(header, table);
    if (number >= 0) c = rayview::Draw(number, s, Harness_Call, picture::kBack, table.at);
  }, px, error);
  if (!ok || number < 0) {
    std::fprintf(stderr, "model_preview: %s\n", ok ? (name + " is in no number of the default table").c_str() : error.c_str());
    return 1;
  }
  std::printf("%s (model %d): %d rays, %d hits", name.c_str(), number, c.rays, c.hits);
  for (int t = 0; t < 32; t++)
    if (c.tags[t]) std::printf(", part %d: %d", t, c.tags[t]);
  std::printf("\n");
  if (!preview::WriteView(out, px, rayview::kViewLines, zoom)) {
    std::fprintf(stderr, "model_preview: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    std::printf("the models:%s\n", preview::ModelNames().c_str());
    return 0;
  }
  if (argc < 3 || argv[1][0] == '-') return Usage();
  const std::string name = argv[1], out = argv[2];
  scene::View view;
  int zoom = 1;
  std::string source;
  bool rays = false;
  for (int i = 3; i < argc; i++) {
    const std::string o = argv[i];
    if (o == "--rays") {
      rays = true;
      continue;
    }
    if (i + 1 >= argc) return Usage(o + " needs a value");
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
    else if (o == "--source") source = a;
    else return Usage("not an option, or not a value it takes: " + o + " " + a);
  }
  // The model's header: the label <Name>Model of the image's content, or a source's model in
  // the content laid out after the image is loaded.
  uint32_t header = 0;
  content::Laid laid;
  scene::Table table = scene::GameTable();
  // A model only the title's table names is drawn from that table, as the title draws it.
  if (!source.empty()) {
    if (!SourceModel(source, name, laid)) return 1;
    header = content::Header(laid, name);
    bool title = false;
    for (const modelc::Model& m : laid.compiled.models)
      if (m.name == name) title = !m.placements.empty() && m.placements[0].first == "title";
    table = content::TableNamed(laid, title ? "title" : "default");
  } else {
    header = preview::ModelHeader(name);
    if (!header) {
      std::fprintf(stderr, "model_preview: no model is called %s; the models are:%s\n", name.c_str(),
                   preview::ModelNames().c_str());
      return 1;
    }
  }
  auto put = [&] {
    if (!source.empty()) content::Put(laid);
  };
  if (rays) return RayView(name, header, view, out, zoom, put, table);
  static const uint16_t palette[16] = {0x000, 0x222, 0x444, 0x666, 0x888, 0xAAA, 0xCCC, 0xEEE,
                                       0x700, 0x070, 0x007, 0x770, 0x077, 0x707, 0x333, 0xFFF};
  scene::Drawn d;
  std::vector<picture::Rgb> px;
  std::string error;
  const bool ok = picture::DrawThroughHost(ZT3_IMAGE, palette, [&] {
    hcalls[18] = [] {};  // the sound opcode plays nothing here
    if (source.empty() && scene::DefaultNumber(header) < 0 && scene::DefaultNumber(header, scene::TitleTable()) >= 0)
      table = scene::TitleTable();
    put();
    d = scene::Draw(header, view, Harness_Call, table);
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
  if (!preview::WriteView(out, px, 168, zoom)) {
    std::fprintf(stderr, "model_preview: cannot write %s\n", out.c_str());
    return 1;
  }
  return d.stackAfter == scene::kStack ? 0 : 1;
}
