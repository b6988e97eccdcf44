// Compiles the game's model sources (*.models) into 68000 source that the game includes, and
// writes the renderer's tables from the one definition of the byte code's numbers.
//
// Usage: modelc --tables FILE              the words of ModelOpcodeTable, EdgeCommandTable,
//                                          EdgeSkipTable and ModelArithmeticTable, as macros
//        modelc --out DIR [--texts IDS] [--drives DRIVES] FILE.models...
//                                          DIR/content.s (the model tables and the models)
//                                          and DIR/ids.s (mdl<Name> equates)
//        modelc --report [--texts IDS] FILE.models...
//                                          a table of every model on standard output
//   --texts IDS  the text compiler's ids (txtNAME equ $hhhh): a text a model names that is
//                not among them is a fault of the model's line
//   --drives DRIVES  the drive classes (game/objects/drives.s): every ship type's drives must
//                keep the jump arithmetic within its words (drive_check.h)
//
// Every fault of a source is reported as "file:line: message"; nothing is written unless
// all sources compile. docs/models.md describes the language.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "drive_check.h"
#include "model_source.h"
#include "output_set.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--tables") == 0) {
    tools::OutputSet files("modelc");
    files.Add(argv[2], modelc::CodeTablesAssembly(), true);
    return files.Commit() ? 0 : 1;
  }
  const bool report = argc >= 3 && std::strcmp(argv[1], "--report") == 0;
  if (!report && (argc < 4 || std::strcmp(argv[1], "--out") != 0)) {
    std::fprintf(stderr,
                 "usage: modelc --tables FILE | modelc --out DIR [--texts IDS] FILE.models... | "
                 "modelc --report [--texts IDS] FILE.models...\n");
    return 2;
  }
  const fs::path outDir = report ? "" : argv[2];
  auto read = [](const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::fprintf(stderr, "%s: cannot read it\n", path), false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
  };
  modelc::Input input;
  std::map<std::string, uint16_t> texts;
  std::string drivesFile, drivesText;
  for (int i = report ? 2 : 3; i < argc; i++) {
    std::string text;
    if (std::strcmp(argv[i], "--texts") == 0 && i + 1 < argc) {
      if (!read(argv[++i], text)) return 1;
      texts = modelc::TextIds(text);
      input.texts = &texts;
      continue;
    }
    if (std::strcmp(argv[i], "--drives") == 0 && i + 1 < argc) {
      drivesFile = argv[++i];
      if (!read(argv[i], drivesText)) return 1;
      continue;
    }
    if (!read(argv[i], text)) return 1;
    input.sources.push_back({argv[i], text});
  }
  modelc::Compiled compiled;
  std::vector<modelc::Error> errors;
  bool ok = modelc::Compile(input, compiled, errors);
  if (ok && !drivesFile.empty()) {
    modelc::CheckDrives(compiled, modelc::ReadDriveClasses(drivesFile, drivesText, errors), errors);
    ok = errors.empty();
  }
  if (!ok) {
    for (const modelc::Error& e : errors) std::fprintf(stderr, "%s:%d: %s\n", e.file.c_str(), e.line, e.message.c_str());
    return 1;
  }
  if (report) {
    std::fputs(modelc::ModelReport(compiled).c_str(), stdout);
    return 0;
  }
  std::error_code ec;
  fs::create_directories(outDir, ec);
  // All the outputs or none; an unchanged file is left alone, so that it rebuilds nothing.
  tools::OutputSet files("modelc");
  files.Add((outDir / "content.s").string(), modelc::ContentAssembly(compiled), true);
  files.Add((outDir / "ids.s").string(), modelc::IdsAssembly(compiled), true);
  return files.Commit() ? 0 : 1;
}
