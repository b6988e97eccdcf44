/*
 * Turns the text of a vector file into Vector records, one line at a time, with the first word of
 * a line choosing how the rest is read. A record opens at `test` and joins the output at `end`;
 * outside a record, any line but `test` or a blank one is malformed.
 */
#include "vectors.h"

#include <fstream>
#include <sstream>

namespace {

bool ReadState(std::istringstream& in, VecState& s) {
  for (uint32_t& r : s.regs)
    if (!(in >> std::hex >> r)) return false;
  return bool(in >> std::hex >> s.ccr);
}

bool ReadRam(std::istringstream& in, VecState& s) {
  uint32_t a, b;
  while (in >> std::hex >> a >> b) s.ram.push_back({a, uint8_t(b)});
  return true;
}

}  // namespace

bool ReadVectors(const std::string& path, std::vector<Vector>& out, std::string& err) {
  std::ifstream f(path);
  if (!f) {
    err = "cannot open " + path;
    return false;
  }
  std::string line;
  Vector v;
  bool inTest = false, afterSeen = false;
  int n = 0;
  while (std::getline(f, line)) {
    n++;
    std::istringstream in(line);
    std::string key;
    if (!(in >> key)) continue;
    bool ok = true;
    if (key == "test") {
      v = Vector{};
      ok = bool(in >> v.name);
      inTest = true;
      afterSeen = false;
    } else if (!inTest) {
      ok = false;
    } else if (key == "pc") {
      ok = bool(in >> std::hex >> v.pc);
    } else if (key == "code") {
      for (uint16_t& w : v.code) {
        uint32_t x;
        if (!(in >> std::hex >> x)) ok = false;
        w = uint16_t(x);
      }
    } else if (key == "before") {
      ok = ReadState(in, v.before);
    } else if (key == "after") {
      ok = ReadState(in, v.after);
      afterSeen = true;
    } else if (key == "ram") {
      // Memory belongs to the state line above it: until `after` is seen it goes to `before`.
      ok = ReadRam(in, afterSeen ? v.after : v.before);
    } else if (key == "end") {
      out.push_back(v);
      inTest = false;
    } else {
      ok = false;
    }
    if (!ok) {
      // Reading stops at the first bad line, and records already completed stay in `out`.
      err = path + ":" + std::to_string(n) + ": malformed line";
      return false;
    }
  }
  return true;
}
