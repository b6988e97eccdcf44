// A source file read whole, as the content compilers read their inputs.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

namespace tools {

// False when the file cannot be opened; `text` is then left as it was.
inline bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

}  // namespace tools
