// Writes the game program's host-call equates, hc<name> equ <slot>, from the host's one list
// of slots, so that the program and the host's table cannot disagree.
// Usage: hcallgen OUT.s
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hcallgen OUT.s\n");
    return 2;
  }
  std::ostringstream o;
  o << "; Made by hcallgen from host/hostcall_list.h: the host-call slots by name.\n\n";
#define HOSTCALL(slot, name, service) o << "hc" #name " equ " << (slot) << "\n";
#include "host/hostcall_list.h"
#undef HOSTCALL
  const std::string path = argv[1];
  {
    std::ifstream old(path, std::ios::binary);
    std::ostringstream s;
    if (old && (s << old.rdbuf()) && s.str() == o.str()) return 0;  // unchanged
  }
  const std::string tmp = path + ".tmp";
  std::ofstream out(tmp, std::ios::binary);
  out << o.str();
  out.close();
  if (!out || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    std::fprintf(stderr, "hcallgen: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
