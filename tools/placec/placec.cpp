// placec --out DIR --strings TEXTS PLACES RECIPE: compiles the places source into DIR/places.s
// and DIR/placemap.texts (the names and classes, then the module's own texts TEXTS), and the
// map recipe into DIR/mapgrid.s and the preview DIR/mapgrid.png. A fault names its file and
// line and writes nothing.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "output_set.h"
#include "whole_file.h"
#include "place_source.h"

int main(int argc, char** argv) {
  std::string out, stringsPath;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; i++) {
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
    else if (!std::strcmp(argv[i], "--strings") && i + 1 < argc) stringsPath = argv[++i];
    else inputs.push_back(argv[i]);
  }
  if (out.empty() || stringsPath.empty() || inputs.size() != 2) {
    std::fprintf(stderr, "usage: placec --out DIR --strings TEXTS PLACES RECIPE\n");
    return 2;
  }
  std::string placesText, recipeText, strings;
  for (auto [path, text] : {std::pair{&inputs[0], &placesText}, {&inputs[1], &recipeText}, {&stringsPath, &strings}})
    if (!tools::ReadWholeFile(*path, *text)) {
      std::fprintf(stderr, "placec: cannot read %s\n", path->c_str());
      return 1;
    }
  placec::Places places;
  placec::Map map;
  std::string error;
  if (!placec::ReadPlaces(inputs[0], placesText, places, error) ||
      !placec::ReadRecipe(inputs[1], recipeText, map, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  tools::OutputSet files("placec");
  files.Add(out + "/places.s", placec::PlacesAssembly(places), true);
  files.Add(out + "/placemap.texts", placec::PlaceTexts(places, stringsPath, strings), true);
  files.Add(out + "/mapgrid.s", placec::MapAssembly(map), true);
  files.Add(out + "/mapgrid.png", placec::MapPreviewPng(map, 4), true);
  return files.Commit() ? 0 : 1;
}
