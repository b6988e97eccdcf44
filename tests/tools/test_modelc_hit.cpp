// The hit section of the model compiler: what a step's bytes are, and every fault of the
// validator refused at its file and line.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model_source.h"

namespace {

// A box model with a hit section, and a second model for the sub-model steps. Lines:
// 1 model Box, ... the hit statements from line 16.
const char* kBase = R"(model Empty in default 0
  end
model Box in default 2
  vertex a 20 10 30
  vertex b 20 -10 -30
  vertex o 0 0 0
  vertex d = negate a
  normal right at a 1 0 0
  normal top at a 0 1 0
  normal bottom at b 0 -1 0
  normal front at a 0 0 1
  normal back at b 0 0 -1
  mirrored face $666 a a' b right
  end
  hit
    plane mid at o 0 0 1
    solid box part 1 code frame faces right right' top bottom front back
    region core part 2 code dock faces right right' top bottom front -mid
    submodel arm model Arm at a axes -x z y final
  probe axis +z distance 40 radius 12
model Arm in default 4
  vertex p 5 5 5
  vertex q -5 -5 -5
  normal px at p 1 0 0
  normal py at p 0 1 0
  normal pz at p 0 0 1
  normal nx at q -1 0 0
  normal ny at q 0 -1 0
  normal nz at q 0 0 -1
  end
  hit
    region arm final faces p? n?
)";

const std::string kSolid = "    solid box part 1 code frame faces right right' top bottom front back";
const std::string kSteps = kSolid +
                           "\n    region core part 2 code dock faces right right' top bottom front -mid"
                           "\n    submodel arm model Arm at a axes -x z y final";

struct Result {
  bool ok;
  std::vector<modelc::Error> errors;
  modelc::Compiled out;
};
// Compiles one source under the name ships.models, the name the fault table expects in an error's
// file.
Result Compile(const std::string& text) {
  Result r;
  r.ok = modelc::Compile({{"ships.models", text}}, r.out, r.errors);
  return r;
}
// Swaps the first occurrence of `from` and leaves later ones alone. A missing `from` marks the
// test as failed and returns the text unchanged, so a case that no longer matches kBase is
// reported by its own text.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // The guard matters: std::string::replace throws out_of_range when given npos as its position.
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}
// Looks a model up by name and returns a reference into r, so r has to outlive it. The callers
// check r.ok first, because the fallback for a missing name reads models[0] and needs at least one
// model.
const modelc::Model& Named(const Result& r, const std::string& name) {
  for (const auto& m : r.out.models)
    if (m.name == name) return m;
  // ADD_FAILURE records the failure without returning, which FAIL could not do in a function that
  // returns a value.
  ADD_FAILURE() << name;
  return r.out.models[0];
}

TEST(ModelcHit, TheStepsBytesAndTheProbeList) {
  const Result r = Compile(kBase);
  ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0].message);
  const modelc::Model& box = Named(r, "Box");
  // Normal numbers: right 2, right' 3, top 4, bottom 6, front 8, back 10; -mid a hit-only
  // entry (the sixth, number 12) through o facing -z.
  const std::vector<uint8_t> script = {0x01, 0x02, 2, 3, 4, 6, 8, 10, 0,        // solid, part 1, frame
                                       0xC2, 0x40, 2, 3, 4, 6, 8, 12, 0,        // region, part 2, dock
                                       0x80, 0x80, 0x00, 0x02, 0x21, 0x00,      // Arm (number 4: M = 2), -x z y, at a
                                       0};
  // The 25 bytes are nine for the solid, nine for the region, six for the sub-model and a last 0
  // for the script. The two face lists also close with a 0 of their own, so the 0 after 10 does
  // not end the script.
  EXPECT_EQ(box.hit.script, script);
  // Six entries of four bytes: the five normals of the source, then the one made for -mid. Entry
  // i, counted from 0, has number 2 * (i + 1), so right is 2 and -mid is 12.
  ASSERT_EQ(box.normals.size(), 6u * 4);
  // The sixth entry starts at byte 20. Its 4 is the record of vertex o, as a takes 0 and 1 for
  // itself and its mirror and b takes 2 and 3. The direction 0 0 -1 becomes signed bytes with -127
  // for -1.
  EXPECT_EQ(std::vector<uint8_t>(box.normals.begin() + 20, box.normals.end()), (std::vector<uint8_t>{4, 0, 0, uint8_t(-127)}));
  // The probe list from low to high: the end word, then the axis word and the distance:
  // radius 12 (3072) with axis z (k = 2: 4), distance 40 (10240).
  EXPECT_EQ(box.hit.probeWords, (std::vector<uint16_t>{0, 0x0C04, 0x2800}));
  // Header +26: the script, last, after the program and the probe list.
  const int at = box.header[13];
  // Nothing follows the script, not even a padding byte after its odd length.
  EXPECT_EQ(at + int(box.hit.script.size()), box.size);
  int programWords = 0;
  for (const auto& st : box.program) programWords += int(st.words.size());
  // header[0] is where the program starts and a word takes two bytes, so the program's end plus
  // the six bytes of the probe list has to be the script's offset.
  EXPECT_EQ(box.header[0] + 2 * programWords + 2 * 3 /* the probe list */, at);
  // The shape as the source gives it: the mirror plane right' through a' facing -x.
  const auto& solid = box.hit.steps[0];
  EXPECT_EQ(solid.planes[1].point, (std::array<double, 3>{-20, 10, 30}));
  EXPECT_EQ(solid.planes[1].normal, (std::array<double, 3>{-1, 0, 0}));
  const auto& sub = box.hit.steps[2];
  // For axes -x z y, the sub-model's axis 0 takes the caller's x (0), axis 1 takes z (2) and axis
  // 2 takes y (1). The sign belongs to the sub-model's axis, so -1 stands first.
  EXPECT_EQ(sub.axisOf, (std::array<int, 3>{0, 2, 1}));
  EXPECT_EQ(sub.axisSign, (std::array<int, 3>{-1, 1, 1}));
  // $21 is order 1 in the low three bits plus bit 5, the sign bit of the caller's x.
  EXPECT_EQ(sub.axisCode, 0x21);
  // A model without a hit section: +26 is 0.
  EXPECT_EQ(Named(r, "Empty").header[13], 0);
  // The model's bytes as the content lays them out: the probe list's words below +26, the
  // script from it to the model's end.
  std::vector<uint8_t> bytes;
  std::string error;
  // The lookup passed in answers false for any name, so it supplies no symbol's value to the bytes
  // of Box.
  ASSERT_TRUE(modelc::ModelBytes(box, [](const std::string&, uint16_t&) { return false; }, bytes, error)) << error;
  ASSERT_EQ(int(bytes.size()), box.size);
  // Words are laid out high byte first: $0C04 gives 0C 04 and $2800 gives 28 00. The three probe
  // words fill the six bytes just below the script.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + at - 6, bytes.begin() + at), (std::vector<uint8_t>{0, 0, 0x0C, 0x04, 0x28, 0}));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + at, bytes.end()), script);
}

TEST(ModelcHit, AxisCodesOfEveryOrderAndSign) {
  // Each of the 48: the code places the caller's component j at the sub-model's axis i with
  // the sign the axes give.
  const char* perms[6] = {"x y z", "x z y", "y x z", "y z x", "z x y", "z y x"};
  std::set<int> codes;
  for (int p = 0; p < 6; p++)
    for (int s = 0; s < 8; s++) {
      std::string axes;
      const char* c = perms[p];
      // i walks the characters of the permutation while k counts its letters, so the spaces do not
      // use up a sign bit.
      for (int i = 0, k = 0; c[i]; i++) {
        if (c[i] == ' ') {
          axes += ' ';
          continue;
        }
        // Bit 2 of s negates the first letter and bit 0 the last. With "x z y" and s = 5 (binary
        // 101) the result is "-x z -y".
        if (s >> (2 - k) & 1) axes += '-';
        axes += c[i];
        k++;
      }
      const Result r = Compile(Replace(kBase, "axes -x z y", "axes " + axes));
      ASSERT_TRUE(r.ok) << axes;
      const auto& st = Named(r, "Box").hit.steps[2];
      codes.insert(st.axisCode);
      for (int j = 0; j < 3; j++) {
        const int e = st.axisCode & 7;
        // Has to stop the test here, since e is the row index into kAxisTable on the next line and
        // orders 6 and 7 are no orders.
        ASSERT_LT(e, 6) << axes;
        // Halving the table's entry gives the sub-model axis where the caller's component j lands.
        // For x z y, j = 2 (z) must give i = 1, which agrees with axisOf[1] = 2.
        const int i = modelc::hit::kAxisTable[size_t(e)][size_t(j)] / 2;
        EXPECT_EQ(st.axisOf[size_t(i)], j) << axes;
        // Sign bits go by the caller's component and not by the sub-model's axis: x is bit 5, y
        // bit 4, z bit 3. For "x z -y" the negated y sits at axis 2 but sets bit 4, so the code is
        // $11.
        const bool negated = st.axisCode != 0 && (st.axisCode >> (5 - j) & 1);
        EXPECT_EQ(st.axisSign[size_t(i)], negated ? -1 : 1) << axes;
      }
    }
  // A set drops duplicates, so 48 entries mean that no two ways of writing the axes share a code.
  EXPECT_EQ(codes.size(), 48u);
  EXPECT_TRUE(codes.count(0)) << "x y z is code 0";
}

TEST(ModelcHit, EveryFaultIsRefusedAtItsLine) {
  // One edit of kBase, the line where the error must be reported and a part of its message. `from`
  // has to occur in kBase, and its first occurrence is the one changed.
  struct Case {
    const char* what;
    std::string from, to;
    int line;
    const char* says;
  };
  const std::string& solid = kSolid;
  const Case cases[] = {
      {"an unknown face", solid, "    solid box part 1 faces right nowhere", 17, "unknown name: no normal or plane is called nowhere"},
      {"a glob that matches nothing", solid, "    solid box part 1 faces zz*", 17, "unknown name: no face matches zz*"},
      {"an unknown vertex", "    plane mid at o 0 0 1", "    plane mid at nowhere 0 0 1", 16, "unknown name: no vertex is called nowhere"},
      {"an unknown model", "model Arm at a", "model Leg at a", 19, "unknown name: no model is called Leg"},
      {"an unknown statement", "    plane mid at o 0 0 1", "    plain mid at o 0 0 1", 16, "unknown name"},
      {"an unknown code", solid, "    solid box part 1 code berths faces right", 17, "unknown name: no code is called berths"},
      {"an unknown clause", solid, "    solid box part 1 colour 3 faces right", 17, "'colour' is not expected"},
      {"an empty solid", solid, "    solid box part 1 faces right -right top bottom front back", 17, "solid box is empty"},
      {"an unbounded solid", solid, "    solid box part 1 faces right right' top bottom front", 17, "solid box is unbounded"},
      {"a solid with a face turned in", solid, "    solid box part 1 faces right -right' top bottom front back", 17,
       "solid box faces inwards: its face -right' faces the wrong way"},
      {"a solid turned inside out", solid, "    solid box part 1 faces -right -right' -top -bottom -front -back", 17,
       "every face of it faces the wrong way"},
      {"a hole facing out of its hollow", solid, "    hole box faces right right' top bottom front back", 17,
       "the hollow of hole box faces out of it"},
      {"an unbounded hole", solid, "    hole box faces -right -right' -top", 17, "the hollow of hole box is unbounded"},
      {"an empty hole", solid, "    hole box part 3", 17, "hole box has no faces"},
      {"a region with no faces", "    region core part 2 code dock faces right right' top bottom front -mid",
       "    region core part 2", 18, "region core has no faces: its volume is unbounded"},
      {"a part code above 31", solid, "    solid box part 32 faces right right' top bottom front back", 17, "a part code is 0 to 31"},
      {"an unconditional solid of part 0", solid, "    solid box faces right right' top bottom front back", 17,
       "part 0 would make its step byte 0"},
      {"final on a solid", solid, "    solid box part 1 final faces right right' top bottom front back", 17, "takes no 'final'"},
      {"bit 7 on a hole's code", solid, "    hole box code 200 faces -right -right' -top -bottom -front -back", 17,
       "codes are 0 to 127"},
      {"a condition's index above 85", solid, "    solid box part 1 faces right right' top bottom front back if param 86 bit 1 set",
       17, "a condition reads the object's words 0 to 85"},
      {"a condition's bit above 15", solid, "    solid box part 1 faces right right' top bottom front back if param 1 bit 16 set",
       17, "a condition tests a word's bits 0 to 15"},
      {"axis order 6", "axes -x z y", "axes 6", 19, "axis order 6"},
      {"axis order 7", "axes -x z y", "axes $2f", 19, "axis order 7"},
      {"axis code bits 6 and 7", "axes -x z y", "axes 64", 19, "bits 6 and 7 of an axis code are not used"},
      {"axes that are no order", "axes -x z y", "axes x x y", 19, "each of x, y and z once"},
      {"an axis that is none", "axes -x z y", "axes x w y", 19, "an axis is x, y or z"},
      {"a derived attach vertex", "model Arm at a", "model Arm at d", 19, "a sub-model's attach vertex is a plain vertex"},
      {"a sub-model without hit data", "    region arm final faces p? n?", "", 19, "has no hit section with a step"},
      {"a sub-model missing from a table of its caller", "model Box in default 2", "model Box in default 2, builtin 2", 19,
       "is not at one number in every table"},
      {"a sub-model beyond a signed word's index", "model Arm in default 4", "model Arm in default 40000", 19,
       "a sub-model step reaches numbers below 32768"},
      {"a probe of distance 0", "distance 40 radius 12", "distance 0 radius 12", 20, "a probe's distance is not 0"},
      {"a probe 128 out", "distance 40 radius 12", "distance 128 radius 12", 20, "within 128 model units"},
      {"a probe of radius 256", "distance 40 radius 12", "distance 40 radius 256", 20, "a probe's radius is 0 to 255.96"},
      {"a probe on no axis", "probe axis +z", "probe axis +w", 20, "a probe's axis is"},
      {"probes without steps", kSteps, "", 18, "probes are read only for models whose hit script has a step"},
  };
  for (const Case& c : cases) {
    const Result r = Compile(Replace(kBase, c.from, c.to));
    EXPECT_FALSE(r.ok) << c.what;
    // The message printed below reads errors[0], so an empty list has to end the test first.
    ASSERT_FALSE(r.errors.empty()) << c.what;
    bool found = false;
    // Searches the whole list, because one edit may raise further errors and the expected one need
    // not come first. File, line and text must match in the same error.
    for (const auto& e : r.errors) found = found || (e.file == "ships.models" && e.line == c.line && e.message.find(c.says) != std::string::npos);
    EXPECT_TRUE(found) << c.what << ": " << r.errors[0].file << ":" << r.errors[0].line << ": " << r.errors[0].message;
    EXPECT_TRUE(r.out.models.empty() || !r.ok) << c.what;
  }
}

TEST(ModelcHit, SubModelCyclesNestingAndTheRayNodes) {
  // Arm naming Box back: a cycle, at Arm's step.
  std::string cycle = Replace(kBase, "    region arm final faces p? n?", "    submodel back model Box at p final");
  Result r = Compile(cycle);
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(r.errors[0].line, 32);
  EXPECT_NE(r.errors[0].message.find("a cycle of sub-models"), std::string::npos) << r.errors[0].message;
  // A chain Box -> A1 -> A2 -> A3 -> Arm is four levels: refused at Box's step; three pass.
  auto chain = [&](int levels) {
    std::string s = Replace(kBase, "model Arm at a", "model A1 at a");
    for (int k = 1; k <= levels - 1; k++) {
      // The last added model calls Arm and the others call the next one. For four levels, A1 calls
      // A2, A2 calls A3 and A3 calls Arm.
      const std::string next = k + 1 == levels ? "Arm" : "A" + std::to_string(k + 1);
      // The numbers run 12, 14, 16, clear of the 0, 2 and 4 that Empty, Box and Arm hold in the
      // default table.
      s += "model A" + std::to_string(k) + " in default " + std::to_string(10 + 2 * k) +
           "\n  vertex p 5 5 5\n  end\n  hit\n    submodel s model " + next + " at p final\n";
    }
    return s;
  };
  EXPECT_TRUE(Compile(chain(3)).ok);
  r = Compile(chain(4));
  ASSERT_FALSE(r.ok);
  bool deep = false;
  for (const auto& e : r.errors) deep = deep || (e.line == 19 && e.message.find("at most 3") != std::string::npos);
  EXPECT_TRUE(deep) << r.errors[0].line << ": " << r.errors[0].message;
  // 99 solids take 198 nodes of a ray context; 100 are too many.
  auto solids = [&](int n) {
    std::string steps;
    for (int k = 0; k < n; k++) steps += "    solid s" + std::to_string(k) + " part 1 faces right right' top bottom front back\n";
    // The region and the sub-model go too, so the solids alone account for the nodes. The newline
    // is removed with them because each new line brings its own.
    return Replace(kBase, kSteps + "\n", steps);
  };
  EXPECT_TRUE(Compile(solids(99)).ok);
  r = Compile(solids(100));
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.errors[0].message.find("can need 200 interval nodes"), std::string::npos) << r.errors[0].message;
}

}  // namespace
