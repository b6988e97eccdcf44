// The model compiler's body description: the opcode's words laid out from the named parts,
// the length N in its word, directions as bytes, the model's bound, and every refusal the
// validator makes of what the body opcode could not read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model_source.h"
#include "opcodes.h"

namespace {

// Each test feeds a fragment of body text to CompileText, which wraps it in a one-vertex model and
// runs the real compiler on it in memory. From there the path splits: BodyWords hands back the
// emitted words for an exact comparison, Fault hands back the first error, and tests that need the
// header or one particular word read the compiled model directly. Expected words are worked out by
// hand from the same scales and roundings, so a change to the encoding has to be matched here. The
// tests share no mutable state and can run in any order.
struct Result {
  bool ok = false;
  std::vector<modelc::Error> errors;
  modelc::Compiled out;
};

// The wrapper declares centre first, so it is vertex 0 and a vertex declared in the body text
// becomes vertex 1. It also supplies the closing end, so a fragment must finish its own body with
// endbody unless that omission is what is being tested.
Result CompileText(const std::string& body) {
  const std::string text = "model Test in default 0\n  scale 8\n  vertex centre 0 0 0\n" + body + "  end\n";
  Result r;
  r.ok = modelc::Compile({{"test.models", text}}, r.out, r.errors);
  return r;
}

// The body statement's words (the program's first statement).
std::vector<uint16_t> BodyWords(const std::string& body) {
  const Result r = CompileText(body);
  // This is EXPECT, not ASSERT, because ASSERT can only be used in a function returning void. A
  // failed compile therefore yields an empty vector, and the conditional avoids indexing an empty
  // error list.
  EXPECT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0].message);
  std::vector<uint16_t> w;
  if (!r.ok) return w;
  for (const modelc::Word& x : r.out.models[0].program[0].words) w.push_back(x.value);
  return w;
}

// The message of the first fault, and its line.
std::pair<int, std::string> Fault(const std::string& body) {
  const Result r = CompileText(body);
  EXPECT_FALSE(r.ok) << body;
  if (r.errors.empty()) return {0, ""};
  return {r.errors[0].line, r.errors[0].message};
}

// Rounds to nearest, as the expected bytes need: 127 / sqrt(2) is 89.8 and becomes 90, where a
// plain cast would give 89.
int8_t Byte(double v) { return int8_t(std::lround(v)); }

// The opcode fills the low 5 bits of the first word; the length N sits in the 11 bits above it.
const int kOp = modeldef::Number(modeldef::Opcode::SphereBody);

TEST(ModelcBody, ThePartsLayOutTheOpcodesWords) {
  const std::vector<uint16_t> w = BodyWords(
      "  body centre 12.5 daynight\n"
      "    colours $123 $234 $345 $456\n"
      "    second $567 $678 $789 $89a\n"
      "    halo $012\n"
      "    band 1.25 $111\n"
      "    band 1.5 $222\n"
      "    region 4 rough 3\n"
      "      ref 0 0 -1 0.5\n"
      "      point 1 0 0\n"
      "      point 1 1 0\n"
      "      point -1 0 -1\n"
      "    cap 8 0 90 30 opposite\n"
      "  endbody\n");
  const int d = Byte(127 / std::sqrt(2.0));
  // Each direction is a unit vector scaled to 127, so 1 1 0 becomes 90, 90, 0. The cap's 30
  // degrees are stored in units of 360/1024 degree: 30 * 1024 / 360 = 85.3, hence 85.
  const std::vector<uint8_t> regions = {4, uint8_t(-3),                           // mask, roughness byte -3
                                        0, 0, uint8_t(-127), 0, 64,               // the reference point, reach 64/128
                                        127, 0, 0, uint8_t(d), uint8_t(d), 0, uint8_t(-d), 0, uint8_t(-d),
                                        0,                                        // the boundary's end
                                        0x80 | 0x40 | 8, 127, 0, 0, uint8_t(std::lround(30 * 1024 / 360.0)),
                                        0, 0};                                    // the list's end, the pad
  // The radius is in 1/256 units, so 12.5 gives 3200. Daynight sets $8000 on the first colour.
  // Band scales are in 1/16384 units, so 1.25 gives 20480, and a zero word closes the bands.
  std::vector<uint16_t> want = {0, 12 * 256 + 128, 0, 0x8123, 0x234, 0x345, 0x456, 0x567, 0x678, 0x789, 0x89A,
                                0x012, 20480, 0x111, 24576, 0x222, 0};
  // Bytes pack in pairs, high byte first. The list must have an even length, which is why the pad
  // is part of it.
  for (size_t k = 0; k < regions.size(); k += 2) want.push_back(uint16_t(regions[k] << 8 | regions[k + 1]));
  // Filled in last because N depends on the finished size. It leaves out the first three words: 29
  // words in all give N = 26.
  want[0] = uint16_t((want.size() - 3) << 5 | kOp);
  EXPECT_EQ(w, want);
}

TEST(ModelcBody, TheOptionsDecideWhichGroupsAreRead) {
  // Graded: no second group; variants: a selector and seven groups instead.
  std::vector<uint16_t> w = BodyWords("  body centre 1 daynight graded extraband\n    colours $100 $200 $300 $400\n  endbody\n");
  // Daynight, graded and extraband together put $E000 over colour $100. The two closing zeros
  // stand for no halo and an empty region list.
  EXPECT_EQ(w, (std::vector<uint16_t>{uint16_t(6 << 5 | kOp), 256, 0, 0xE100, 0x200, 0x300, 0x400, 0, 0}));
  std::string v = "  body centre 1\n    colours $100 $200 $300 $400\n    variants obj 3\n";
  for (int k = 1; k <= 7; k++) v += "    variant $" + std::to_string(k) + "00 $010 $020 $030\n";
  w = BodyWords(v + "  endbody\n");
  // Three leading words, four colours, the selector, seven groups of four, no halo and no regions
  // make 38. ASSERT stops here on a short result, before the indexing below.
  ASSERT_EQ(w.size(), 3u + 4 + 1 + 28 + 1 + 1);
  EXPECT_EQ(w[3], 0x1100) << "the variants bit";
  EXPECT_EQ(w[7], 0x83) << "the selector's operand";
  EXPECT_EQ(w[8], 0x100);
  EXPECT_EQ(w[8 + 24], 0x700);
  // The centre's vertex in the long's low byte.
  const Result r = CompileText("  vertex other 0 10 0\n  body other' 1\n    colours $1 $2 $3 $4\n    second $5 $6 $7 $8\n  endbody\n");
  ASSERT_TRUE(r.ok) << r.errors[0].message;
  // The index is doubled and the mirror adds one: 1 * 2 + 1 = 3.
  EXPECT_EQ(r.out.models[0].program[0].words[2].value, 3) << "the mirror of vertex 1";
}

TEST(ModelcBody, DirectionsByLatitudeAndLongitude) {
  const std::vector<uint16_t> w = BodyWords(
      "  body centre 1\n    colours $1 $2 $3 $4\n    second $5 $6 $7 $8\n"
      "    region 4\n      point 90 0\n      point 0 90\n      point 0 45\n  endbody\n");
  // (90, 0) = +y (the first point may have x 0); (lat 0, lon 90) = +x; (0, 45) between +x and +z.
  const int d = Byte(127 / std::sqrt(2.0));
  const std::vector<uint8_t> b = {4, 0, 0, 127, 0, 127, 0, 0, uint8_t(d), 0, uint8_t(d), 0, 0, 0};
  std::vector<uint16_t> want;
  for (size_t k = 0; k < b.size(); k += 2) want.push_back(uint16_t(b[k] << 8 | b[k + 1]));
  // Only the tail is compared, since the words before the region are covered by the first test.
  EXPECT_EQ(std::vector<uint16_t>(w.end() - long(want.size()), w.end()), want);
}

TEST(ModelcBody, TheBoundReachesTheBodyAndItsHalo) {
  Result r = CompileText("  vertex c 10 0 0\n  body c 100\n    colours $1 $2 $3 $4\n    second $5 $6 $7 $8\n  endbody\n");
  ASSERT_TRUE(r.ok) << r.errors[0].message;
  EXPECT_EQ(r.out.models[0].header[7], 110) << "the centre's distance and the radius";
  r = CompileText("  body centre 100\n    colours $1 $2 $3 $4\n    second $5 $6 $7 $8\n    halo $111\n    band 1.01 $1\n  endbody\n");
  ASSERT_TRUE(r.ok);
  // 100 + 100 / 16 = 106.25, rounded up to 107. The margin does not follow the band, whose scale
  // of 1.01 would reach only 101.
  EXPECT_EQ(r.out.models[0].header[7], 107) << "a sixteenth more for the halo";
}

// Only the first error is looked at, so a new case should hold a single fault, or its intended one
// must be reported first. The expected text is a fragment of the message, which leaves the rest of
// the wording free to change.
TEST(ModelcBody, TheValidatorRefusesWhatTheOpcodeCannotRead) {
  const std::string head = "  body centre 10 daynight\n    colours $1 $2 $3 $4\n    second $5 $6 $7 $8\n";
  const std::string plain = "  body centre 10\n    colours $1 $2 $3 $4\n    second $5 $6 $7 $8\n";
  // Several limits come from the encoding. Radius 128 would be 128 * 256 = $8000. A zero x byte
  // ends a boundary, so only the first point may have one. Cap angles from 0.36 to 89.6 degrees
  // round to 1 to 255, which fits a byte and avoids zero. A reach of 1.0 would be 128, one more
  // than a signed byte holds.
  const struct {
    std::string body, says;
  } cases[] = {
      {"  body centre 128\n    colours $1 $2 $3 $4\n    second $5 $6 $7 $8\n  endbody\n", "below $8000"},
      {"  body centre 0\n    colours $1 $2 $3 $4\n    second $5 $6 $7 $8\n  endbody\n", "draws nothing"},
      {head + "    region 4\n      point 1 0 0\n      point 0 1 0\n      point 0 0 1\n  endbody\n", "x byte not 0"},
      {head + "    region 4\n      point 1 0 0\n  endbody\n", "at least two points"},
      {head + "    region 4\n      point 1 0 0\n      point 1 1 1\n      ref 1 1 1 0.1\n  endbody\n", "before the region's boundary"},
      {head + "    region 6\n      point 1 0 0\n      point 1 1 0\n  endbody\n", "multiple of 4"},
      {head + "    region 64\n      point 1 0 0\n      point 1 1 0\n  endbody\n", "multiple of 4"},
      {plain + "    region 32\n      point 1 0 0\n      point 1 1 0\n  endbody\n", "to 60 with daynight"},
      {plain + "    cap 32 1 0 0 20\n  endbody\n", "from 4 to 28"},
      {plain + "    cap 0 1 0 0 20\n  endbody\n", "from 4 to 28"},
      {plain + "    halo $111\n  endbody\n", "at least one band"},
      {plain + "    halo $111\n    band 0 $222\n  endbody\n", "scale word 0 would end"},
      {plain + "    band 1.1 $222\n  endbody\n", "give 'halo SKY' first"},
      {plain + "    halo $000\n    band 1.1 $222\n  endbody\n", "say 'halo none'"},
      {"  body centre 10\n    colours $1000 $2 $3 $4\n    second $5 $6 $7 $8\n  endbody\n", "0 to $fff"},
      {"  body centre 10\n    colours $1 $2 $3 $4\n  endbody\n", "has a second group"},
      {"  body centre 10 graded\n    colours $1 $2 $3 $4\n  endbody\n", "needs daynight"},
      {"  body centre 10 daynight graded\n    colours $1 $2 $3 $4\n    second $5 $6 $7 $8\n  endbody\n", "no second group"},
      {"  body centre 10\n    colours $1 $2 $3 $4\n    variants obj 2\n    variant $1 $2 $3 $4\n  endbody\n", "seven variant groups"},
      {plain + "    region 4 rough 9\n      point 1 0 0\n      point 0 1 0\n  endbody\n", "1 (faint) to 8"},
      {plain + "    cap 4 1 0 0 90\n  endbody\n", "0.36 to 89.6"},
      {plain + "    region 4\n      ref 1 0 0 1.0\n      point 1 0 0\n      point 0 1 0\n  endbody\n", "0 to 0.99"},
      {plain + "    glow $123\n  endbody\n", "no part of a body"},
      {plain + "    region 4\n      point 0 0 0\n      point 0 1 0\n  endbody\n", "has a length"},
      {plain, "without its endbody"},
  };
  for (const auto& c : cases) {
    const auto [line, message] = Fault(c.body);
    EXPECT_NE(message.find(c.says), std::string::npos) << c.body << "\n -> " << message;
    EXPECT_GT(line, 0) << c.body;
  }
  // N is a field of 11 bits.
  std::string big = plain + "    region 4\n";
  // 1400 points of three bytes take 4200 bytes, or 2100 words, which is past 2047. x stays at 1 or
  // more against small y and z, so no x byte rounds to 0 and the length is the fault reported.
  for (int k = 0; k < 1400; k++) big += "      point " + std::to_string(1 + k % 50) + " " + std::to_string(k % 7) + " 1\n";
  EXPECT_NE(Fault(big + "  endbody\n").second.find("at most 2047"), std::string::npos);
}

}  // namespace
