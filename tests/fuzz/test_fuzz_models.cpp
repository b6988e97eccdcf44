// The model path of the fuzz runs: the game's model sources mutated (numbers, names,
// statement words, whole sections) and compiled by modelc among the game's other sources;
// every mutant it refuses names a file and a line, and every one it accepts is laid out with
// the game's content and its models drawn through the game's interpreter from a few views,
// then run through the contact test (spheres over planes through the model) and the ray test,
// each case in a child under a time limit. A stop of the machine, a crash, a sanitizer report
// or a hang fails the case; its source is kept in the build tree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_case.h"
#include "harness.h"
#include "hit_slice.h"
#include "machine/body.h"
#include "model_content.h"
#include "model_scene.h"
#include "ray_view.h"
#include "zt3_symbols.h"

namespace fs = std::filesystem;

namespace {

using namespace fuzz;

// Statement words of the language, to put in the place of a line's first word.
const char* const kWords[] = {
    "vertex", "normal", "face", "quad", "mirrored", "line", "sphere", "points", "list", "subtree", "endsubtree",
    "window", "partlist", "restorematrix", "label", "body", "endbody", "polygon", "endpolygon", "start", "close",
    "circle", "curve", "curveline", "teardrop", "tube", "aux", "child", "text", "glyph", "advance", "font", "if",
    "unless", "goto", "end", "let", "sound", "colour", "hit", "solid", "region", "hole", "submodel", "probe",
    "model", "stat", "stats", "about", "scale", "depthshift", "radius", "cache", "hide", "disc", "far", "light"};
// Numbers at the edges of the fields they stand in.
const char* const kNumbers[] = {"0", "-1", "1", "2", "7", "8", "15", "16", "23", "24", "31", "32", "63", "64",
                                "127", "128", "-128", "-129", "255", "256", "1023", "1024", "-1024", "4094",
                                "4096", "32766", "32767", "32768", "65535", "65536", "#0", "#63", "#64",
                                "$fff", "$1000", "var", "obj", "0.5", "1e9"};

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}
std::vector<std::string> Words(const std::string& l) {
  std::vector<std::string> v;
  std::istringstream in(l);
  for (std::string w; in >> w;) v.push_back(w);
  return v;
}
bool IsNumber(const std::string& w) {
  return !w.empty() && (isdigit(uint8_t(w[0])) || ((w[0] == '-' || w[0] == '#' || w[0] == '$') && w.size() > 1));
}
bool IsName(const std::string& w) { return !w.empty() && (isalpha(uint8_t(w[0])) || w[0] == '_'); }

// One to three mutations of a model source, by the units of the language.
std::string MutateModels(const std::string& text, Rng& r) {
  std::vector<std::string> lines = Lines(text);
  std::vector<std::string> names;  // every name the source uses, to put in another's place
  for (const std::string& l : lines)
    for (const std::string& w : Words(l))
      if (IsName(w)) names.push_back(w);
  for (size_t k = 0, n = 1 + r.below(2) * r.below(3); k < n && !lines.empty(); k++) {
    const size_t at = r.below(lines.size());
    std::vector<std::string> w = Words(lines[at]);
    const size_t i = r.below(w.size());
    switch (r.below(8)) {
      case 0:  // a number to one at an edge, or moved a little
      case 1:
      case 2: {
        std::vector<size_t> numbers;
        for (size_t j = 0; j < w.size(); j++)
          if (IsNumber(w[j]) && isdigit(uint8_t(w[j].back()))) numbers.push_back(j);
        if (numbers.empty()) break;
        std::string& x = w[numbers[r.below(numbers.size())]];
        if (r.below(2)) {
          x = kNumbers[r.below(std::size(kNumbers))];
        } else {
          const size_t digits = x.find_first_of("0123456789");
          const long long v = std::atoll(x.c_str() + digits) * (x[0] == '-' ? -1 : 1);
          const long long moved = v + (long long)(r.below(2001)) - 1000;
          x = (x[0] == '#' ? "#" : "") + std::to_string(x[0] == '#' ? std::llabs(moved) % 64 : (r.below(2) ? v * 2 : moved));
        }
        break;
      }
      case 3:  // a name to another the source uses, or to its mirror
        if (w.empty() || names.empty() || !IsName(w[i])) break;
        w[i] = r.below(4) ? names[r.below(names.size())] : w[i] + "'";
        break;
      case 4:  // a statement's word to another
        if (w.empty()) break;
        w[0] = kWords[r.below(std::size(kWords))];
        break;
      case 5:  // a word left out, or one put in twice
        if (w.empty()) break;
        if (r.below(2)) w.erase(w.begin() + long(i));
        else w.insert(w.begin() + long(i), w[i]);
        break;
      case 6: {  // a section of lines left out, or put in again elsewhere
        const size_t len = 1 + r.below(24), end = std::min(lines.size(), at + len);
        std::vector<std::string> section(lines.begin() + long(at), lines.begin() + long(end));
        if (r.below(2)) {
          lines.erase(lines.begin() + long(at), lines.begin() + long(end));
        } else {
          const size_t to = r.below(lines.size() + 1);
          lines.insert(lines.begin() + long(to), section.begin(), section.end());
        }
        continue;
      }
      default:  // a line put in again elsewhere
        lines.insert(lines.begin() + long(r.below(lines.size() + 1)), lines[at]);
        continue;
    }
    std::string l = "  ";
    for (const std::string& x : w) l += x + " ";
    lines[at] = l;
  }
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// What a child did, written for the parent to add up.
struct Counts {
  int draws = 0, spheres = 0, rays = 0;
};

// The sources `list` with the mutant `path` among them, compiled; refused (3) with every
// fault at a file and a line, or laid out and each of the mutant's models drawn from three
// views and, when it is in the default table, tested by spheres over three planes and by
// rays (10).
int RunMutant(const std::string& list, const std::string& path, const fs::path& countsFile) {
  content::Laid laid;
  if (!content::CompileOver(list, TEXT_IDS, "", laid)) {
    if (!laid.error.empty()) return std::fprintf(stderr, "not compiled: %s\n", laid.error.c_str()), 4;
    for (const modelc::Error& e : laid.errors)
      if (e.file.empty() || e.line <= 0) return std::fprintf(stderr, "a fault without its place: %s\n", e.message.c_str()), 4;
    return laid.errors.empty() ? 4 : 3;
  }
  Harness_Reset();
  if (!Harness_Load(ZT3_IMAGE)) return 5;
  for (int i = 1; i < HCALL_SLOTS; i++)
    if (i != 33) hcalls[i] = [] {};  // the fillers and the sound do nothing here
  content::Put(laid);
  const scene::Table table = content::DefaultTable(laid);
  Counts c;
  for (const modelc::Model& m : laid.compiled.models) {
    if (m.file != path) continue;
    const uint32_t header = content::Header(laid, m.name);
    for (const auto& [yaw, pitch] : {std::pair{200.0, 25.0}, {20.0, -40.0}, {90.0, 85.0}}) {
      scene::View v;
      v.yaw = yaw, v.pitch = pitch;
      const scene::Drawn d = scene::Draw(header, v, Harness_Call, table);
      scene::Show(Harness_Call);
      if (d.stackAfter != scene::kStack) return std::fprintf(stderr, "%s: the stack not kept\n", m.name.c_str()), 6;
      c.draws++;
    }
    const int number = scene::DefaultNumber(header, table);
    if (number < 0) continue;
    const int radius = std::max(1, int(MemReadWord(header + 14) & 0x7FFF));
    for (int axis = 0; axis < 3; axis++) {
      slice::Plane p;
      p.across = (axis + 1) % 3, p.up = (axis + 2) % 3, p.at = 0.2 * radius, p.span = 3.0 * radius;
      p.radius = std::max(0.5, 0.05 * radius), p.step = 20;
      slice::Draw(number, p, Harness_Call, slice::kStack + 0x100, table.at);
      c.spheres += (319 / p.step + 1) * ((slice::kViewLines - 1) / p.step + 1);
    }
    rayview::Scene s;
    s.yaw = 30, s.pitch = 20, s.step = 16;
    c.rays += rayview::Draw(number, s, Harness_Call, scene::kStack, table.at).rays;
  }
  WriteFile(countsFile, std::to_string(c.draws) + " " + std::to_string(c.spheres) + " " + std::to_string(c.rays));
  return 10;
}

TEST(Fuzz, ModelcAndTheModelsOnMutatedGameModelSources) {
  const std::vector<std::string> files = content::Paths(GAME_MODEL_SOURCES);
  ASSERT_GT(files.size(), 20u);
  CaseDirs dirs("models");
  const int cases = Cases("MODEL_FUZZ_CASES", 40);
  int refused = 0, accepted = 0, failures = 0;
  Counts total;
  for (int i = 0; i < cases && failures < 5; i++) {
    Rng r(uint64_t(i) + 2000001);
    const std::string from = files[r.below(files.size())];
    // The mutant in the place of the file among the game's sources.
    const fs::path mutant = dirs.work / fs::path(from).filename();
    WriteFile(mutant, MutateModels(ReadFile(from), r));
    std::string list;
    for (const std::string& f : files) list += (list.empty() ? "" : "|") + (f == from ? mutant.string() : f);
    const fs::path counts = dirs.work / "counts.txt";
    fs::remove(counts);
    int status = 0;
    const std::string what =
        RunChild([&] { return RunMutant(list, mutant.string(), counts); }, dirs.work / "stderr.txt", {3, 10}, status);
    if (what.empty()) {
      if (status == 3) {
        refused++;
      } else {
        accepted++;
        std::istringstream in(ReadFile(counts));
        Counts c;
        in >> c.draws >> c.spheres >> c.rays;
        total.draws += c.draws, total.spheres += c.spheres, total.rays += c.rays;
      }
      continue;
    }
    failures++;
    const fs::path keep = dirs.keep / ("case" + std::to_string(i) + "_" + fs::path(from).filename().string());
    fs::copy_file(mutant, keep, fs::copy_options::overwrite_existing);
    ADD_FAILURE() << "case " << i << " (" << fs::path(from).filename().string() << ", kept as " << keep.string()
                  << "): " << what;
  }
  std::printf("%d mutated model sources: %d refused, %d accepted; %d draws, %d contact tests, %d rays\n", cases, refused,
              accepted, total.draws, total.spheres, total.rays);
  // The mutations reach the checks, and some leave sources that still compile and draw.
  EXPECT_GT(refused, cases / 4);
  EXPECT_GT(accepted, 0);
  EXPECT_GT(total.draws, 0);
}

}  // namespace
