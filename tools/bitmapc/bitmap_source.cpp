/*
 * Turns a text drawing into palette indices and a four-plane image record. One pass over the lines
 * gathers the keys, the pad colour and the art rows; the size checks follow, and only then are the
 * pixels filled in and split into planes. The output is not touched until the last check has
 * passed, so a failed call leaves it as it was.
 */
#include "bitmap_source.h"

#include <sstream>

namespace {

constexpr int kMaxWidth = 320, kMaxHeight = 200;

// Accepts one or two decimal digits up to 15: "07" gives 7, while "16", "-1" and "007" are
// refused. The length limit also keeps the sum from overflowing.
bool Index(const std::string& word, int& v) {
  if (word.empty() || word.size() > 2) return false;
  v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return v <= 15;
}

}  // namespace

bool CompileBitmapSource(const std::string& text, PlanarBitmap& out, std::string& error) {
  int key[256];
  for (int& k : key) k = -1;
  int pad = 0, lineNo = 0, artLine = 0, blankAt = 0;
  bool inArt = false;
  std::vector<std::string> rows;
  std::istringstream in(text);
  std::string line;
  // Reads lineNo at the moment of the call, so setting it beforehand moves the reported position.
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    lineNo++;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (inArt) {
      if (line == "end") {
        if (blankAt) {
          lineNo = blankAt;
          return fail("empty art row");
        }
        inArt = false;
        continue;
      }
      if (line.empty()) {  // only blank lines may end the file
        // A blank line is an error only if a row or "end" follows, so the first one is remembered
        // and reported then.
        if (!blankAt) blankAt = lineNo;
        continue;
      }
      if (blankAt) {
        lineNo = blankAt;
        return fail("empty art row");
      }
      for (char c : line)
        if (key[uint8_t(c)] < 0) return fail(std::string("character '") + c + "' has no key");
      if (!rows.empty() && line.size() != rows[0].size())
        return fail("row of " + std::to_string(line.size()) + " pixels, the first has " +
                    std::to_string(rows[0].size()));
      rows.push_back(line);
      continue;
    }
    std::istringstream words(line);
    std::string cmd;
    if (!(words >> cmd) || cmd[0] == ';') continue;
    std::string a, b, extra;
    if (cmd == "key") {
      // The character is taken as written, so that any printable one can stand for a colour.
      if (line.size() < 6 || line.compare(0, 4, "key ") != 0 || line[5] != ' ')
        return fail("expected: key C N");
      const char c = line[4];
      std::istringstream rest(line.substr(6));
      int v;
      if (!(rest >> a) || !Index(a, v) || (rest >> extra)) return fail("expected: key C N (N 0..15)");
      if (key[uint8_t(c)] >= 0) return fail(std::string("character '") + c + "' given twice");
      key[uint8_t(c)] = v;
    } else if (cmd == "pad") {
      int v;
      if (!(words >> a) || !Index(a, v) || (words >> extra)) return fail("expected: pad N (N 0..15)");
      pad = v;
    } else if (cmd == "art") {
      if (words >> extra) return fail("nothing may follow art");
      if (artLine) return fail("a second art block");
      inArt = true;
      artLine = lineNo;
    } else {
      return fail("unknown word '" + cmd + "'");
    }
  }
  if (inArt && rows.empty()) return fail("art without rows");
  if (!artLine) return fail("no art");
  const int w = int(rows[0].size()), h = int(rows.size());
  // Size errors point at the "art" line, not at the last line read.
  lineNo = artLine;
  if (w > kMaxWidth) return fail("wider than " + std::to_string(kMaxWidth) + " pixels");
  if (h > kMaxHeight) return fail("taller than " + std::to_string(kMaxHeight) + " lines");

  // Rounds up to whole 16-pixel groups: 17 pixels give 2 groups, a width of 32, and the 15 extra
  // columns keep the pad colour.
  const int groups = (w + 15) / 16;
  out.width = 16 * groups;
  out.height = h;
  out.pixels.assign(size_t(out.width * h), uint8_t(pad));
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) out.pixels[size_t(y * out.width + x)] = uint8_t(key[uint8_t(rows[size_t(y)][size_t(x)])]);

  out.image.clear();
  auto word = [&](unsigned v) {
    out.image.push_back(uint8_t(v >> 8));
    out.image.push_back(uint8_t(v));
  };
  word(unsigned(groups));
  word(unsigned(h));
  for (int p = 0; p < 4; p++)
    for (int y = 0; y < h; y++)
      for (int g = 0; g < groups; g++) {
        unsigned v = 0;
        // The leftmost pixel takes the top bit: index 5 at k = 2 sets 0x2000 in planes 0 and 2.
        for (int k = 0; k < 16; k++)
          if ((out.pixels[size_t(y * out.width + 16 * g + k)] >> p) & 1) v |= 0x8000u >> k;
        word(v);
      }
  return true;
}
