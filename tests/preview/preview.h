// What the previews share: a number from the command line, a model of the game found by
// its name, and the 3-D view of a picture written as a PNG with each pixel zoom x zoom.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host_picture.h"
#include "zt3_symbols.h"

namespace preview {

inline bool Number(const char* s, double& v) {
  char* end;
  v = std::strtod(s, &end);
  return *s && !*end;
}

// The header of the model called `name` (the label <name>Model of the content), or 0.
inline uint32_t ModelHeader(const std::string& name) {
  for (const zt3_sym::Sym& s : zt3_sym::all)
    if (s.name == name + "Model" && s.addr >= zt3_sym::ContentStart.addr) return s.addr;
  return 0;
}
// The models' names, for a message.
inline std::string ModelNames() {
  std::string names;
  for (const zt3_sym::Sym& s : zt3_sym::all) {
    const std::string n = s.name;
    if (s.addr >= zt3_sym::ContentStart.addr && n.size() > 5 && n.compare(n.size() - 5, 5, "Model") == 0)
      names += " " + n.substr(0, n.size() - 5);
  }
  return names;
}

// Lines 0 to `lines` - 1 of a 320-pixel picture as a PNG, each pixel zoom x zoom.
inline bool WriteView(const std::string& out, const std::vector<picture::Rgb>& px, int lines, int zoom) {
  const int w = picture::kWidth * zoom, h = lines * zoom;
  std::vector<picture::Rgb> view(size_t(w * h));
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) view[size_t(y * w + x)] = px[size_t((y / zoom) * picture::kWidth + x / zoom)];
  return picture::WritePng(out, view, w, h);
}

}  // namespace preview
