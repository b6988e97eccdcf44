// bodyc --out DIR [--models IDS] SOURCE...: compiles the body sources (*.bodies) and the area
// sources (*.areas) into DIR/bodies.s, DIR/areas.s and DIR/area_descriptions.texts. A fault
// names its file and line and writes nothing.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "body_source.h"
#include "output_set.h"
#include "whole_file.h"

// Exit status 2 means no output folder or no source was given; 1 means a file could not be read, a
// source has a fault or the outputs could not be committed.
int main(int argc, char** argv) {
  std::string out, modelsPath;
  std::vector<bodyc::Source> sources;
  for (int i = 1; i < argc; i++) {
    // An option counts only with a value after it: when --out is the last argument, i + 1 equals
    // argc and the word is taken as a source path.
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      out = argv[++i];
    } else if (!std::strcmp(argv[i], "--models") && i + 1 < argc) {
      modelsPath = argv[++i];
    } else {
      bodyc::Source s;
      s.path = argv[i];
      if (!tools::ReadWholeFile(s.path, s.text)) {
        std::fprintf(stderr, "bodyc: cannot read %s\n", argv[i]);
        return 1;
      }
      sources.push_back(s);
    }
  }
  if (out.empty() || sources.empty()) {
    std::fprintf(stderr, "usage: bodyc --out DIR [--models IDS] SOURCE...\n");
    return 2;
  }
  bodyc::ModelIds models;
  if (!modelsPath.empty()) {
    std::string text;
    if (!tools::ReadWholeFile(modelsPath, text)) {
      std::fprintf(stderr, "bodyc: cannot read %s\n", modelsPath.c_str());
      return 1;
    }
    models = bodyc::ReadModelIds(text);
  }
  bodyc::Content content;
  std::string error;
  if (!bodyc::Compile(sources, models, content, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Both kinds of output go into one set, so they succeed or fail together; the argument true
  // leaves a file with the same contents alone.
  tools::OutputSet files("bodyc");
  if (content.haveBodies) files.Add(out + "/bodies.s", bodyc::BodiesAssembly(content), true);
  if (content.haveAreas) {
    files.Add(out + "/areas.s", bodyc::AreasAssembly(content), true);
    files.Add(out + "/area_descriptions.texts", bodyc::AreaTexts(content), true);
  }
  return files.Commit() ? 0 : 1;
}
