// The title preview: a frame of the title at a clock of its timeline, made by module 8's own
// slots through the real renderer, draw tree, fillers, host drawing and display conversion,
// written as a PNG of the whole 320 x 200 picture (the view, the logo and the captions).
//
// Usage: title_preview WHEN OUT.png [--zoom Z]
//   WHEN  a clock value (0 to 10,733,687), or wK (the start of window K, 1 to 23), or wK:S
//         (the share S of window K, 0 its start and 1 its last clock unit)
// Prints the window, its phase, the nodes the scene made and the colours it took.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "host_picture.h"
#include "preview.h"
#include "title_frame.h"
#include "zt3_symbols.h"

namespace {

int Usage(const std::string& why = "") {
  if (!why.empty()) std::fprintf(stderr, "title_preview: %s\n", why.c_str());
  std::fprintf(stderr, "usage: title_preview CLOCK|wK|wK:SHARE OUT.png [--zoom Z]\n");
  return 2;
}

bool When(const std::string& s, uint32_t& clock) {
  double v;
  if (s.size() > 1 && s[0] == 'w') {
    const size_t colon = s.find(':');
    double k, share = 0;
    if (!preview::Number(s.substr(1, colon - 1).c_str(), k) || k < 1 || k > 23 || k != int(k)) return false;
    if (colon != std::string::npos && (!preview::Number(s.c_str() + colon + 1, share) || share < 0 || share > 1)) return false;
    clock = title::ClockIn(int(k), share);
    return true;
  }
  if (!preview::Number(s.c_str(), v) || v < 0 || v >= 4294967296.0) return false;
  clock = uint32_t(v);
  return true;
}

int Nodes(uint32_t node) {
  if (!node) return 0;
  return 1 + Nodes(uint32_t(MemReadLong(node + 4))) + Nodes(uint32_t(MemReadLong(node + 8)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  uint32_t clock = 0;
  if (!When(argv[1], clock)) return Usage(std::string("not a clock or a window: ") + argv[1]);
  const std::string out = argv[2];
  double zoom = 1;
  for (int i = 3; i < argc; i++) {
    if (!std::strcmp(argv[i], "--zoom") && i + 1 < argc && preview::Number(argv[i + 1], zoom) && zoom >= 1 && zoom <= 8)
      i++;
    else
      return Usage(std::string("bad option ") + argv[i]);
  }
  int window = 0, phase = 0, nodes = 0, colours = 0;
  std::vector<picture::Rgb> px;
  std::string error;
  uint16_t palette[16] = {};
  const bool ok = picture::DrawThroughHost(ZT3_IMAGE, palette, [&] {
    using namespace zt3_sym;
    title::Start(Harness_Call);
    title::Frame(Harness_Call, clock, false);  // the logo's frame when it is due
    title::Step(Harness_Call, clock);
    nodes = Nodes(uint32_t(MemReadLong(drawTreeBase.addr))) - 1;
    colours = (int(MemReadWord(0x40) & 0xFFFF) - 4) / 4;
    title::Finish(Harness_Call);
    const uint32_t c = uint32_t(MemReadLong(title::kGvb + title::gGameClock));
    for (window = 1; window < 23 && c >= title::kWindowStart[window]; window++) {
    }
    const uint32_t record = uint32_t(MemReadLong(TitleTimeWindows.addr + 16 * uint32_t(window - 1) + 12));
    phase = MemReadWord(record + 114) & 0xFFFF;
    for (uint32_t i = 0; i < 16; i++) {
      MemWriteWord(picture::kMainPal + 2 * i, MemReadWord(title::kGvb + title::gPendingPalettes + 2 * i));
      MemWriteWord(picture::kCtrlPal + 2 * i, MemReadWord(title::kGvb + title::gPanelPalette + 2 * i));
    }
  }, px, error);
  if (!ok) {
    std::fprintf(stderr, "title_preview: %s\n", error.c_str());
    return 1;
  }
  std::printf("clock %u: window %d, phase %d; %d nodes, %d colours\n", clock, window, phase, nodes, colours);
  if (!preview::WriteView(out, px, picture::kHeight, int(zoom))) {
    std::fprintf(stderr, "title_preview: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
