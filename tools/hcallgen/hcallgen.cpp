// Writes the game program's host-call equates, hc<name> equ <slot>, from the host's one list
// of slots, so that the program and the host's table cannot disagree.
// Usage: hcallgen OUT.s
#include <cstdio>
#include <sstream>
#include <string>

#include "output_set.h"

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
  tools::OutputSet files("hcallgen");
  files.Add(argv[1], o.str(), true);  // unchanged, the game is not rebuilt
  return files.Commit() ? 0 : 1;
}
