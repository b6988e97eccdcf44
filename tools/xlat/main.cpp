// xlat: assembles the game program into its data image and translates it into native code.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "output_set.h"
#include "xlat.h"

namespace {

void Usage() {
  fprintf(stderr,
          "usage: xlat SOURCE.s --out PREFIX [--shards N] [--all-flags] [--namespace NS] [--inline-bodies] [-I DIR] [--depfile F]\n"
          "writes PREFIX.s.bin, PREFIX.s (flattened), PREFIX.cpp, PREFIX_bodies_K.cpp,\n"
          "PREFIX_symbols.h, PREFIX_symbols.cpp and PREFIX.lst; a file whose content is\n"
          "unchanged is not written again\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string src, out, depfile;
  xlat::GenOptions gen;
  xlat::AsmOptions as;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        Usage();
        exit(2);
      }
      return argv[++i];
    };
    if (a == "--out") out = next();
    else if (a == "--shards") gen.shards = atoi(next().c_str());
    else if (a == "--all-flags") gen.allFlags = true;
    else if (a == "--namespace") gen.nameSpace = next();
    else if (a == "--inline-bodies") gen.inlineBodies = true;
    else if (a == "-I") as.incdirs.push_back(next());
    else if (a == "--depfile") depfile = next();
    else if (a == "-h" || a == "--help") {
      Usage();
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      fprintf(stderr, "xlat: unknown option %s\n", a.c_str());
      Usage();
      return 2;
    } else src = a;
  }
  if (src.empty() || out.empty() || gen.shards < 1 || gen.shards > 256) {
    Usage();
    return 2;
  }
  gen.name = std::filesystem::path(out).filename().string();
  xlat::Diagnostics diags;
  std::vector<std::string> deps;
  xlat::Program prog;
  prog.src = xlat::Preprocess(src, as.incdirs, diags, &deps);
  if (!diags.failed()) xlat::Assemble(prog, as, diags);
  xlat::GenOutput g;
  std::vector<uint8_t> image;
  if (!diags.failed()) image = xlat::BuildImageFile(prog, diags);
  if (!diags.failed() && image.size() >= 0x110000)
    diags.error(src, 0, "the image is 0x" + xlat::Hex(image.size()) + " bytes; the memory holds 0x110000");
  if (!diags.failed()) xlat::Translate(prog, gen, g, diags);
  if (diags.failed()) {
    diags.print();
    fprintf(stderr, "xlat: %zu error(s); nothing written\n", diags.errors().size());
    return 1;
  }
  std::string flat;
  for (auto& l : prog.src) flat += l.comment ? "; " + l.text + "\n" : l.text + "\n";
  // All or nothing: an image beside generated code of another run would not agree with it.
  // A file whose content would not change is left alone, so that its dependents are not
  // rebuilt.
  tools::OutputSet files("xlat");
  files.Add(out + ".s.bin", std::string(image.begin(), image.end()), true);
  files.Add(out + ".s", flat, true);
  files.Add(out + ".cpp", g.native.main, true);
  files.Add(out + "_symbols.h", g.symbols.header, true);
  files.Add(out + "_symbols.cpp", g.symbols.source, true);
  files.Add(out + ".lst", g.listing, true);
  for (size_t k = 0; k < g.native.shards.size(); k++)
    files.Add(out + "_bodies_" + std::to_string(k) + ".cpp", g.native.shards[k], true);
  if (!depfile.empty()) {
    std::string d = out + ".cpp:";
    for (auto& p : deps) d += " " + p;
    files.Add(depfile, d + "\n", true);
  }
  if (!files.Commit()) return 1;
  fprintf(stderr, "xlat: %s: %zu lines, 0x%x bytes, %d labels (dispatch <= %d compares), %d bodies, %zu fixups\n",
          src.c_str(), prog.src.size(), unsigned(image.size()), g.labels, g.native.maxCompares, g.native.bodies,
          prog.relocs.size());
  return 0;
}
