// Short seeded fuzz runs: the game's own sources mutated through the assembler and
// translator, and the game's image mutated through the loader. Each case runs in a child
// process under a time limit, so that a crash, a sanitizer report or a hang fails the test
// and names the case; its input is kept in the build tree to be run again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_case.h"
#include "machine/machine.h"
#include "xlat.h"

namespace fs = std::filesystem;

namespace {

using namespace fuzz;

// Lines that the findings were made of: openers without closers, runaway counts, values
// at the edges, addresses outside the memory.
const char* const kHostileLines[] = {
    " rept 3", " rept 100000", " endr", " if 1", " if 0", " else", " endif", " macro m",
    " endm", " m", " m \\1\\1,\\2", " include \"zt3.s\"", " incbin \"zt3.s\"", " dcb.w 5",
    " dcb.w", " dcb.b 3,1", " org $ffffffff", " org *+16", " ds.l $7fffffff", " ds.b 3",
    " even", " dc.l *", " dc.w (((1)))", " dc.l 1<<63", " dc.l -$7fffffffffffffff-1",
    " dc.l $ffffffffffffffff", " bra *", " bsr.s *+200", " hcall 99", "x equ x+1",
    "y set y*y", ".l: rts", " movem.l d0-d7/a0-a6,-(a7)", " move.w 2(a0,d1.w),d2"};
const char* const kNumbers[] = {"0", "-1", "$ffffffff", "$7fffffffffffffff", "$10000000000000000",
                                "65536", "99999999999999999999", "(1<<63)", "%1", "'ABCD'"};
const char kJunk[] = "()+-*/#$%,.;:'\"\\@ad0x7(";

std::string MutateSource(std::string s, Rng& r) {
  for (size_t k = 0, n = 1 + r.below(4); k < n; k++) {
    size_t at = r.below(s.size() + 1);
    switch (r.below(6)) {
      case 0: s.erase(std::min(at, s.size()), 1 + r.below(8)); break;
      case 1: s.insert(at, 1, kJunk[r.below(sizeof kJunk - 1)]); break;
      case 2: s.insert(at, s.substr(r.below(s.size() + 1), r.below(40))); break;
      case 3: {  // a whole line from elsewhere, or a hostile one
        size_t bol = s.rfind('\n', at == 0 ? 0 : at - 1);
        bol = bol == std::string::npos ? 0 : bol + 1;
        std::string line = kHostileLines[r.below(std::size(kHostileLines))];
        if (r.below(2)) {
          size_t from = s.rfind('\n', r.below(s.size() + 1));
          from = from == std::string::npos ? 0 : from + 1;
          line = s.substr(from, s.find('\n', from) - from);
        }
        s.insert(bol, line + "\n");
        break;
      }
      case 4: {  // a number replaced
        size_t d = s.find_first_of("0123456789", at);
        if (d == std::string::npos) break;
        size_t e = s.find_first_not_of("0123456789abcdefABCDEF", d);
        s.replace(d, (e == std::string::npos ? s.size() : e) - d, kNumbers[r.below(std::size(kNumbers))]);
        break;
      }
      default: {  // a line removed
        size_t bol = s.rfind('\n', at == 0 ? 0 : at - 1);
        bol = bol == std::string::npos ? 0 : bol + 1;
        size_t eol = s.find('\n', bol);
        s.erase(bol, eol == std::string::npos ? std::string::npos : eol - bol + 1);
        break;
      }
    }
  }
  return s;
}

// The sources of the game as the build assembles them: its own files and the generated ones.
std::vector<fs::path> GameSources() {
  std::vector<fs::path> v;
  for (const char* dir : {GAME_DIR, GAME_GEN_DIR})
    for (auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file() && e.path().extension() == ".s") v.push_back(e.path());
  std::sort(v.begin(), v.end());
  return v;
}

// Every mutated source ends with a result or with errors that each name a file and a line.
TEST(Fuzz, XlatOnMutatedGameSources) {
  std::vector<fs::path> files = GameSources();
  ASSERT_GT(files.size(), 20u);
  CaseDirs dirs("xlat");
  // The case alone in its directory, under a name that no source includes.
  fs::create_directories(dirs.work / "src");
  fs::path src = dirs.work / "src" / "fuzzcase.s";
  const int cases = Cases("XLAT_FUZZ_CASES", 300);
  int refused = 0, accepted = 0, failures = 0;
  for (int i = 0; i < cases && failures < 5; i++) {
    Rng r(uint64_t(i) + 1);
    const fs::path& from = files[r.below(files.size())];
    WriteFile(src, MutateSource(ReadFile(from), r));
    int status = 0;
    std::string what = RunChild(
        [&] {
          xlat::Diagnostics diags;
          xlat::Program prog;
          xlat::AsmOptions as;
          as.incdirs = {GAME_DIR, GAME_GEN_DIR};
          prog.src = xlat::Preprocess(src.string(), as.incdirs, diags, nullptr);
          if (!diags.failed()) xlat::Assemble(prog, as, diags);
          if (!diags.failed()) xlat::BuildImageFile(prog, diags);
          xlat::GenOutput g;
          if (!diags.failed()) xlat::Translate(prog, xlat::GenOptions{}, g, diags);
          for (const auto& e : diags.errors())
            if (e.file.empty() || e.line <= 0) {
              fprintf(stderr, "an error without its place: %s\n", e.msg.c_str());
              return 4;
            }
          return diags.failed() ? 3 : 0;
        },
        dirs.work / "stderr.txt", {0, 3}, status);
    if (what.empty()) {
      (status == 0 ? accepted : refused)++;
      continue;
    }
    failures++;
    fs::path keep = dirs.keep / ("case" + std::to_string(i) + "_" + from.filename().string());
    fs::copy_file(src, keep, fs::copy_options::overwrite_existing);
    ADD_FAILURE() << "case " << i << " (" << from.filename().string() << ", kept as " << keep.string()
                  << "): " << what;
  }
  // The mutations reach the checks, and some leave a program that still assembles.
  EXPECT_GT(refused, cases / 3);
  EXPECT_GT(accepted, 0);
}

// Every mutated image is loaded or refused with a message, never read or written outside.
TEST(Fuzz, LoaderOnMutatedGameImage) {
  const std::string image = ReadFile(GAME_IMAGE);
  ASSERT_GT(image.size(), 1000u);
  CaseDirs dirs("loader");
  const int cases = Cases("LOADER_FUZZ_CASES", 300);
  int failures = 0, loaded = 0;
  const uint32_t text = uint32_t(uint8_t(image[2])) << 24 | uint32_t(uint8_t(image[3])) << 16 |
                        uint32_t(uint8_t(image[4])) << 8 | uint8_t(image[5]);
  for (int i = 0; i < cases && failures < 5; i++) {
    Rng r(uint64_t(i) + 1000001);
    std::string b = image;
    for (size_t k = 0, n = 1 + r.below(4); k < n; k++) {
      // Most faults sit in the header and the relocation list: aim there more often.
      size_t at = r.below(3) == 0 ? r.below(b.size() + 1)
                  : r.below(2)    ? r.below(std::min<size_t>(b.size(), 32) + 1)
                                  : std::min(b.size(), 28 + text + r.below(b.size() - std::min<size_t>(b.size(), 28 + text) + 1));
      switch (r.below(5)) {
        case 0: if (at < b.size()) b[at] = char(r.next()); break;
        case 1: b.resize(at); break;
        case 2: b.insert(at, std::string(1 + r.below(64), char(r.next()))); break;
        case 3: if (at < b.size()) b.erase(at, 1 + r.below(16)); break;
        default: {  // the text length at an edge
          static const uint32_t edges[] = {0, 1, 3, 4, text - 1, text + 1, text + 4, 0x10FFE0, 0xFFFFFFE4, 0xFFFFFFFF};
          uint32_t v = edges[r.below(std::size(edges))];
          if (b.size() >= 6)
            for (int j = 0; j < 4; j++) b[size_t(2 + j)] = char(v >> (24 - 8 * j));
        }
      }
    }
    fs::path img = dirs.work / "zt3.s.bin";
    WriteFile(img, b);
    // The loader refuses with exit status -2.
    int status = 0;
    std::string what = RunChild(
        [&] {
          load_binfile(img.c_str());
          return 0;
        },
        dirs.work / "stderr.txt", {0, 254}, status);
    if (what.empty()) {
      loaded += status == 0;
      continue;
    }
    failures++;
    fs::path keep = dirs.keep / ("case" + std::to_string(i) + ".bin");
    fs::copy_file(img, keep, fs::copy_options::overwrite_existing);
    ADD_FAILURE() << "case " << i << " (kept as " << keep.string() << "): " << what;
  }
  EXPECT_GT(loaded, 0);
  EXPECT_LT(loaded, cases);
}

}  // namespace
