// xlat: assembles the game program into its data image and translates it into native code.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "output_set.h"
#include "xlat.h"

namespace {

void Usage() {
  fprintf(stderr,
          "usage: xlat SOURCE.s --out PREFIX [--units LIST] [--all-flags] [--namespace NS] [-I DIR] [--depfile F]\n"
          "writes PREFIX.s.bin, PREFIX.s (flattened), PREFIX.cpp, PREFIX_symbols.h,\n"
          "PREFIX_symbols.cpp, PREFIX.lst and, for each line \"UNIT<tab>FILE\" of LIST, the\n"
          "routines of source FILE in PREFIX_units/UNIT.cpp; a file whose content is unchanged\n"
          "is not written again\n");
}

// The list of units: "UNIT<tab>FILE" a line.
bool ReadUnits(const std::string& list, std::map<std::string, std::string>& units) {
  // Fills units from source file to unit name. Blank lines are skipped; the first bad line stops
  // the reading with a message, and main then exits with 2.
  std::ifstream in(list);
  if (!in) {
    fprintf(stderr, "xlat: cannot read the unit list %s\n", list.c_str());
    return false;
  }
  // Unit names already taken. Each one becomes an output path, so two lines with the same unit
  // would claim one file.
  std::set<std::string> paths;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    size_t tab = line.find('\t');
    // A line without a tab gives an empty unit and is rejected below, so tab + 1 is a real
    // position by the time it is used.
    std::string unit = tab == std::string::npos ? "" : line.substr(0, tab);
    // A unit's path stays inside PREFIX_units/: no absolute path, no "..", no empty part.
    bool bad = unit.empty() || unit[0] == '/' || unit.back() == '/';
    // Checks the path part by part: "game/ai" yields "game" and "ai" and passes, while "a//b" has
    // an empty part and "a/../b" a "..", so both are refused.
    for (size_t at = 0; !bad && at <= unit.size();) {
      size_t slash = unit.find('/', at);
      std::string part = unit.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
      bad = part.empty() || part == "." || part == "..";
      if (slash == std::string::npos) break;
      at = slash + 1;
    }
    if (bad || !paths.insert(unit).second) {
      fprintf(stderr, "xlat: %s: bad or repeated unit in \"%s\"\n", list.c_str(), line.c_str());
      return false;
    }
    units[line.substr(tab + 1)] = unit;
  }
  return true;
}

}  // namespace

// Exits with 0 on success or help, 1 when translating or writing fails, and 2 for a bad command
// line or unit list.
int main(int argc, char** argv) {
  std::string src, out, depfile, unitList;
  xlat::GenOptions gen;
  xlat::AsmOptions as;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    // Takes the value that follows an option. It advances the loop's own i, captured by reference,
    // so the value is not read again as an argument.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        Usage();
        exit(2);
      }
      return argv[++i];
    };
    if (a == "--out") out = next();
    else if (a == "--units") unitList = next();
    else if (a == "--all-flags") gen.allFlags = true;
    else if (a == "--namespace") gen.nameSpace = next();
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
  if (src.empty() || out.empty()) {
    Usage();
    return 2;
  }
  if (!unitList.empty() && !ReadUnits(unitList, gen.units)) return 2;
  // Only the last path component: for "out/game" the name is "game".
  gen.name = std::filesystem::path(out).filename().string();
  xlat::Diagnostics diags;
  std::vector<std::string> deps;
  xlat::Program prog;
  // Each stage works on what the one before left in prog, so each runs only while no error has
  // been recorded. Preprocess also collects the files for the depfile.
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
  // Comment lines get a "; " in front again, so the flattened source still reads them as comments.
  for (auto& l : prog.src) flat += l.comment ? "; " + l.text + "\n" : l.text + "\n";
  // All or nothing: an image beside generated code of another run would not agree with it.
  // A file whose content would not change is left alone, so that its dependents are not
  // rebuilt.
  tools::OutputSet files("xlat");
  // These calls register the whole set with its contents; Commit below comes last and decides the
  // exit code.
  files.Add(out + ".s.bin", std::string(image.begin(), image.end()), true);
  files.Add(out + ".s", flat, true);
  files.Add(out + ".cpp", g.native.main, true);
  files.Add(out + "_symbols.h", g.symbols.header, true);
  files.Add(out + "_symbols.cpp", g.symbols.source, true);
  files.Add(out + ".lst", g.listing, true);
  // The units' folders mirror the source tree.
  for (const auto& [path, code] : g.native.units) files.Add(out + "_units/" + path + ".cpp", code, true);
  if (!depfile.empty()) {
    // A make rule with the main C++ file as its target, such as "out/game.cpp: a.s b.s".
    std::string d = out + ".cpp:";
    for (auto& p : deps) d += " " + p;
    files.Add(depfile, d + "\n", true);
  }
  if (!files.Commit()) return 1;
  // The count of units has 1 added for the main file, which is not in the units list.
  fprintf(stderr, "xlat: %s: %zu lines, 0x%x bytes, %d labels, %d routines in %zu units, %d bodies, %zu fixups\n",
          src.c_str(), prog.src.size(), unsigned(image.size()), g.labels, g.native.routines,
          g.native.units.size() + 1, g.native.bodies, prog.relocs.size());
  return 0;
}
