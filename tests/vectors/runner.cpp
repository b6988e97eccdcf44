// Runs every instruction vector through the translated code on a 16 MiB memory reached
// through the 24-bit mask, and compares registers, the five flags and memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "machine/body.h"
#include "vector_table.h"
#include "vectors.h"

// All zero at the start, and the bytes a vector lists are cleared after it, so one vector's listed
// memory does not carry over into the next.
uint8_t vecram[1u << 24];

struct VectorFile {
  const char* id;
  const char* file;
  const VectorCode* table;
};
extern const VectorFile kVectorFiles[];
extern const int kVectorFileCount;

namespace {

// Flags the 68000 leaves undefined where the machine defines them its own way: each is
// left out of the comparison for the cases it names, and for nothing else.
struct Exemption {
  // Compared with the vector file's name up to its first dot.
  const char* group;
  bool (*applies)(const Vector&);
  uint32_t ignoredFlags;  // ccr bits not compared
  const char* reason;
};

// Reads V from the reference's result, not from the machine's, so a wrong V in the translated code
// cannot win itself an exemption.
bool DivideOverflow(const Vector& v) { return (v.after.ccr & 0x02) != 0; }

const Exemption kExemptions[] = {
    {"DIVU", DivideOverflow, 0x0C,
     "after a divide overflow the 68000 leaves N and Z undefined; the machine sets N and keeps Z"},
    {"DIVS", DivideOverflow, 0x0C,
     "after a divide overflow the 68000 leaves N and Z undefined; the machine sets N and keeps Z"},
};

uint32_t Ccr() {
  // `nZ` is inverted: zero means that the Z flag is set. The loading code below follows the same
  // rule, storing 0 when bit 0x04 is on.
  return (X ? 0x10 : 0) | (N ? 0x08 : 0) | (nZ == 0 ? 0x04 : 0) | (V ? 0x02 : 0) | (C ? 0x01 : 0);
}

std::string Dir() {
  // An empty variable counts as unset and gives the default folder.
  const char* e = getenv("M68K_VECTORS");
  return e && *e ? e : M68K_VECTORS_DEFAULT;
}

class Vectors : public ::testing::TestWithParam<int> {};

TEST_P(Vectors, MatchTheReference) {
  const VectorFile& vf = kVectorFiles[GetParam()];
  std::string path = Dir() + "/" + vf.file;
  std::vector<Vector> vs;
  std::string err;
  ASSERT_TRUE(ReadVectors(path, vs, err)) << err;
  std::string group = std::string(vf.file).substr(0, std::string(vf.file).find('.'));
  int failures = 0, exempted = 0;
  size_t i = 0;
  // The table ends at an entry with a null name. It is walked in step with the file, and the
  // checks on the index, the names and the final count together catch a file that has grown,
  // shrunk or changed its order since the build.
  for (; vf.table[i].name; i++) {
    ASSERT_LT(i, vs.size()) << "the vectors changed since the build was configured";
    const Vector& v = vs[i];
    const VectorCode& c = vf.table[i];
    ASSERT_EQ(v.name, c.name) << "the vectors changed since the build was configured";
    std::string fail;
    // A vector that could not be translated counts as a failure, and its code is not run.
    if (c.problem[0]) {
      fail = c.problem;
    } else {
      for (int r = 0; r < 16; r++) Regs[r] = v.before.regs[r];
      X = (v.before.ccr >> 4) & 1;
      N = (v.before.ccr >> 3) & 1;
      nZ = (v.before.ccr & 4) ? 0 : 1;
      V = (v.before.ccr >> 1) & 1;
      C = v.before.ccr & 1;
      for (auto& [a, b] : v.before.ram) vecram[a & 0xFFFFFF] = b;
      c.run();
      uint32_t ignore = 0;
      for (const Exemption& e : kExemptions)
        if (group == e.group && e.applies(v)) ignore |= e.ignoredFlags;
      if (ignore) exempted++;
      char buf[160];
      for (int r = 0; r < 16; r++)
        if (Regs[r] != v.after.regs[r]) {
          snprintf(buf, sizeof buf, " %c%d=%08x want %08x", r < 8 ? 'd' : 'a', r & 7, Regs[r], v.after.regs[r]);
          fail += buf;
        }
      // The exempt bits are masked out of both sides. With 0x0C ignored, X, V and C are still
      // compared, and so are the registers and memory.
      if ((Ccr() & ~ignore) != (v.after.ccr & ~ignore)) {
        snprintf(buf, sizeof buf, " ccr=%02x want %02x", Ccr(), v.after.ccr);
        fail += buf;
      }
      for (auto& [a, b] : v.after.ram)
        if (vecram[a & 0xFFFFFF] != b) {
          snprintf(buf, sizeof buf, " [%06x]=%02x want %02x", a, vecram[a & 0xFFFFFF], b);
          fail += buf;
        }
      for (auto& [a, b] : v.before.ram) vecram[a & 0xFFFFFF] = 0;
      for (auto& [a, b] : v.after.ram) vecram[a & 0xFFFFFF] = 0;
    }
    if (!fail.empty()) {
      // Only the first five failures of a file are printed in full, but all are counted for the
      // total below.
      if (++failures <= 5) ADD_FAILURE() << v.name << " (" << c.text << "):" << fail;
    }
  }
  EXPECT_EQ(i, vs.size()) << "the vectors changed since the build was configured";
  EXPECT_EQ(failures, 0) << vf.file << ": " << failures << " of " << vs.size() << " failed";
  RecordProperty("exempted", exempted);
}

std::string Name(const ::testing::TestParamInfo<int>& p) {
  // GoogleTest allows only letters, digits and underscores in a parameterized test's name, so the
  // id serves here and not the file name with its dot.
  std::string n = kVectorFiles[p.param].id;
  return n;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Vectors);
INSTANTIATE_TEST_SUITE_P(Files, Vectors, ::testing::Range(0, kVectorFileCount), Name);

TEST(VectorFolder, Present) {
  // A build configured without vectors skips this test; one configured with them fails here if the
  // folder has since gone.
  if (kVectorFileCount == 0)
    GTEST_SKIP() << "no instruction vectors: the folder " << Dir()
                 << " was absent when the build was configured";
  EXPECT_TRUE(std::filesystem::is_directory(Dir())) << Dir();
}

}  // namespace
