// The body description (docs/models.md, "Bodies"): parts read and checked against what the
// body opcode reads (game/model/body.s), then laid out as its operand words:
//   the long     radius word, spare byte, centre vertex byte
//   colours      W0 (the option bits 12 to 15 over colour 0), colours 1 to 3
//   variants     a selector word and seven groups of four          (option bit 12)
//   second       four colours                      (unless variants or graded shading)
//   halo         the sky colour, band pairs (Q14 scale, colour), a scale word 0; or 0 alone
//   regions      bytes: outline regions and caps, a 0, padded even
#include "body_source.h"

#include <cmath>
#include <cstdlib>

#include "opcodes.h"

namespace modelc {
namespace {

// Colours run from 0 to $fff, twelve bits, so these four bits can be ORed over colour 0 without
// touching it. Three come from the 'body' line; the variants bit is set in Finish when a selector
// was given.
constexpr int kVariantsBit = 1 << 12, kExtraBandBit = 1 << 13, kGradedBit = 1 << 14, kDayNightBit = 1 << 15;
constexpr int kMaxRadiusWord = 0x7FFF;  // the opcode normalises words below $8000 only
constexpr int kMaxOperandWords = 2047;  // N, bits 5 to 15 of the opcode word
constexpr double kDirectionLength = 127;  // bytes times 256 stay within a word when turned
constexpr int kMaxRoughness = 8;

// The whole token must be a finite number. strtod alone would skip leading blanks and take words
// such as inf or nan, so the first character is tested too, and a value that overflows is refused
// by isfinite.
bool Real(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end && *end == 0 && std::isfinite(v) && (isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-' || s[0] == '.' || s[0] == '+');
}

// The parts in the order they stand, sorted by what they are.
struct Parsed {
  bool variants = false, second = false, halo = false;
  int bands = 0;
  // Starts at 1 because the closing 0 is there even when the body has no regions or caps.
  int regionBytes = 1;  // the list's end
};

// A tally by part name with no checks, so it can run on a description that CompileBody would
// refuse. Each part must have at least its name token. The byte counts mirror what Part and
// CloseRegion push: a region with two points takes 3 + 3 + 3 bytes, and the list's end makes 10.
Parsed Count(const BodyDescription& d) {
  Parsed p;
  bool graded = false;
  for (const std::string& t : d.head) graded |= t == "graded";
  for (const BodyPart& part : d.parts) {
    const std::string& w = part.toks[0];
    if (w == "variants") p.variants = true;
    else if (w == "halo") p.halo = !(part.toks.size() == 2 && part.toks[1] == "none");
    else if (w == "band") p.bands++;
    else if (w == "region") p.regionBytes += 3;  // mask, roughness, and the boundary's end
    else if (w == "ref") p.regionBytes += 5;
    else if (w == "point") p.regionBytes += 3;
    else if (w == "cap") p.regionBytes += 5;
  }
  p.second = !p.variants && !graded;  // read exactly when neither replaces it
  return p;
}

// Compiles one description in a single pass: Head and Part check and collect into the members, and
// Finish writes the words in the opcode's order, so parts may mostly stand in another order in the
// source. Nothing resets the members, so an object serves for one Run.
class BodyCompiler {
 public:
  BodyCompiler(const BodyDescription& d, const BodyServices& s, BodyOperands& out) : d_(d), s_(s), out_(out) {}

  void Run() {
    // The head goes first because the parts depend on its options: daynight raises the region
    // mask's limit and graded forbids a second group.
    Head();
    for (const BodyPart& part : d_.parts) Part(part);
    Finish();
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& m) {
    s_.fail(line, m);
    // Keeps the noreturn promise even if the callback does come back; the code after each check
    // relies on it.
    std::abort();  // fail does not return
  }
  int Colour(int line, const std::string& tok) { return s_.colour(line, tok); }
  double Number(int line, const std::string& tok, const std::string& what) {
    double v;
    if (!Real(tok, v)) Fail(line, what + " is a number: " + tok);
    return v;
  }
  // n counts the part's name as well, so four colours need 5.
  void Need(const BodyPart& p, size_t n, const char* form) {
    if (p.toks.size() != n) Fail(p.line, form);
  }

  // body CENTRE RADIUS [daynight] [graded] [extraband]
  void Head() {
    const auto& t = d_.head;
    if (t.size() < 2) Fail(d_.line, "body CENTRE RADIUS [daynight] [graded] [extraband]");
    out_.centre = t[0];
    const double r = Number(d_.line, t[1], "a body's radius in model units");
    // The radius in 1/256 units: 10.5 gives 2688. Anything that rounds to 0, and any negative
    // radius, is refused below.
    const long word = std::lround(256 * r);
    if (word > kMaxRadiusWord)
      Fail(d_.line, "a body's radius word is 256 x the radius and below $8000: " + t[1] + " model units is too large (127.99 at most)");
    if (word < 1) Fail(d_.line, "a body's radius of " + t[1] + " draws nothing");
    radiusWord_ = int(word);
    // Taken back from the rounded word, so the caller gets the radius that is encoded: 10.001
    // becomes word 2560 and so 10.0.
    out_.radius = word / 256.0;
    for (size_t i = 2; i < t.size(); i++) {
      int bit = 0;
      if (t[i] == "daynight") bit = kDayNightBit;
      else if (t[i] == "graded") bit = kGradedBit;
      else if (t[i] == "extraband") bit = kExtraBandBit;
      else Fail(d_.line, "a body's options are daynight, graded and extraband: " + t[i]);
      if (flags_ & bit) Fail(d_.line, t[i] + " is given twice");
      flags_ |= bit;
    }
    // Tested after the loop so that the options may stand in any order. Together the two tests
    // mean extraband needs daynight as well.
    if ((flags_ & kGradedBit) && !(flags_ & kDayNightBit)) Fail(d_.line, "graded shading bands the day side: it needs daynight");
    if ((flags_ & kExtraBandBit) && !(flags_ & kGradedBit)) Fail(d_.line, "extraband is a band of graded shading: it needs graded");
  }

  // Returns four colours or fails, so an empty group_ or second_ can stand for "not given yet".
  std::vector<int> Group(const BodyPart& p, const char* form) {
    Need(p, 5, form);
    std::vector<int> g;
    for (size_t i = 1; i < 5; i++) g.push_back(Colour(p.line, p.toks[i]));
    return g;
  }

  // A direction from `count` numbers at `at`: X Y Z (any length but 0), or LATITUDE LONGITUDE
  // in degrees (y the axis, longitude 0 towards +z and 90 towards +x); as bytes of length 127.
  void Direction(const BodyPart& p, size_t at, size_t count, int b[3]) {
    // The count comes from the caller's token arithmetic, so this test also keeps the indexing
    // below within the tokens.
    if ((count != 2 && count != 3) || p.toks.size() < at + count)
      Fail(p.line, "a direction is X Y Z, or LATITUDE LONGITUDE in degrees");
    double v[3];
    if (count == 3) {
      for (int i = 0; i < 3; i++) v[i] = Number(p.line, p.toks[at + size_t(i)], "a direction's component");
    } else {
      const double lat = Number(p.line, p.toks[at], "a latitude"), lon = Number(p.line, p.toks[at + 1], "a longitude");
      if (lat < -90 || lat > 90) Fail(p.line, "a latitude lies from -90 to 90 degrees: " + p.toks[at]);
      const double a = lat * M_PI / 180, o = lon * M_PI / 180;
      // A unit vector: latitude 0, longitude 90 gives (1, 0, 0) and so the bytes 127, 0, 0. The
      // longitude has no range check, since the sine and cosine wrap it.
      v[0] = std::cos(a) * std::sin(o), v[1] = std::sin(a), v[2] = std::cos(a) * std::cos(o);
    }
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l == 0) Fail(p.line, "a direction has a length");
    // For example 1 2 2 has length 3 and becomes 42, 85, 85. Each component stays from -127 to
    // 127, so it fits a signed byte.
    for (int i = 0; i < 3; i++) b[i] = int(std::lround(v[i] * kDirectionLength / l));
  }

  // Refuses here what can be judged from the head and the parts already seen. What depends on
  // later parts, such as the number of variants or a second group beside them, waits for Finish.
  void Part(const BodyPart& p) {
    const std::string& w = p.toks[0];
    if (w == "colours") {
      if (!group_.empty()) Fail(p.line, "colours is given twice");
      group_ = Group(p, "colours C0 C1 C2 C3: the plain surface and the masks 4, 8 and 12");
    } else if (w == "second") {
      if (!second_.empty()) Fail(p.line, "second is given twice");
      if (flags_ & kGradedBit) Fail(p.line, "a graded body makes its other colours from its first: no second group is read");
      second_ = Group(p, "second C0 C1 C2 C3: the colours of the masks 16 to 28");
    } else if (w == "variants") {
      if (selectorGiven_) Fail(p.line, "variants is given twice");
      size_t at = 1;
      // The operand reader moves `at` past what it took; tokens left over mean more than one
      // operand.
      selector_ = s_.operand(p.line, p.toks, at);
      if (at != p.toks.size()) Fail(p.line, "variants OPERAND: one operand");
      if (selector_ == 0) Fail(p.line, "the selector #0 would always pick the first group");
      selectorGiven_ = true;
    } else if (w == "variant") {
      if (!selectorGiven_) Fail(p.line, "a variant group follows 'variants OPERAND'");
      if (variants_.size() == 7) Fail(p.line, "seven variant groups follow the selector, no more");
      variants_.push_back(Group(p, "variant C0 C1 C2 C3"));
    } else if (w == "halo") {
      if (haloGiven_) Fail(p.line, "halo is given twice");
      // Kept apart from sky_, which is 0 both before any halo and after 'halo none'; without it a
      // second halo line could not be told from the first.
      haloGiven_ = true;
      Need(p, 2, "halo SKY, or halo none: the sky colour added to the body's shade");
      if (p.toks[1] != "none") {
        sky_ = Colour(p.line, p.toks[1]);
        if (sky_ == 0) Fail(p.line, "a sky colour of 0 would end the halo list before its bands: say 'halo none'");
      }
    } else if (w == "band") {
      Need(p, 3, "band SCALE COLOUR: the curve scaled by SCALE (above 1) about the apex");
      if (!haloGiven_ || sky_ == 0) Fail(p.line, "a band belongs to a halo: give 'halo SKY' first");
      const double f = Number(p.line, p.toks[1], "a band's scale");
      // Q14, so 1.25 becomes 20480. The test is on the rounded word: a scale so close to 1 that it
      // rounds to 16384 is refused as well.
      const long q = std::lround(16384 * f);
      if (q <= 16384 || q > 32767) Fail(p.line, "a band's scale lies above 1 and below 2 (a scale word 0 would end the halo list): " + p.toks[1]);
      halo_.push_back(uint16_t(q));
      halo_.push_back(uint16_t(Colour(p.line, p.toks[2])));
    } else if (w == "region") {
      // A region has no closing word in the source: the next region or cap, or the end of the
      // body, closes it.
      CloseRegion();
      // region MASK [rough R]
      if (p.toks.size() != 2 && !(p.toks.size() == 4 && p.toks[2] == "rough")) Fail(p.line, "region MASK [rough R]");
      const int mask = Mask(p, p.toks[1], (flags_ & kDayNightBit) ? 60 : 28);
      int rough = 0;
      if (p.toks.size() == 4) {
        const double r = Number(p.line, p.toks[3], "a roughness");
        if (r != std::floor(r) || r < 1 || r > kMaxRoughness) Fail(p.line, "a roughness is 1 (faint) to 8 (wild): " + p.toks[3]);
        // Stored negated as a signed byte: rough 3 becomes $FD, and a region without roughness has
        // 0.
        rough = -int(r);
      }
      regions_.push_back(uint8_t(mask));
      regions_.push_back(uint8_t(rough));
      // Serves both as the mark that a region is open and as the line blamed if its boundary
      // proves too short, so part lines must not be numbered 0.
      regionLine_ = p.line;
      points_ = 0;
    } else if (w == "ref") {
      // ref X Y Z REACH
      if (regionLine_ == 0) Fail(p.line, "a reference point belongs to a region");
      if (points_) Fail(p.line, "a reference point comes before the region's boundary points");
      if (p.toks.size() != 4 && p.toks.size() != 5)
        Fail(p.line, "ref DIRECTION REACH: a point inside the region, and how near the eye must come to it (a share of the radius, below 1)");
      int b[3];
      // The name and the reach are not part of the direction: 4 tokens leave a latitude and
      // longitude, 5 leave X Y Z.
      Direction(p, 1, p.toks.size() - 2, b);
      const std::string& reachTok = p.toks.back();
      const double reach = Number(p.line, reachTok, "a reach");
      // In 1/128 of the radius: 0.5 becomes 64. The upper limit keeps it a positive signed byte.
      const long z = std::lround(128 * reach);
      if (reach < 0 || z > 127) Fail(p.line, "a reach lies from 0 to 0.99 of the radius: " + reachTok);
      for (int c : b) regions_.push_back(uint8_t(c));
      regions_.push_back(0);
      regions_.push_back(uint8_t(z));
    } else if (w == "point") {
      if (regionLine_ == 0) Fail(p.line, "a boundary point belongs to a region");
      if (p.toks.size() != 3 && p.toks.size() != 4) Fail(p.line, "point DIRECTION: X Y Z, or LATITUDE LONGITUDE");
      int b[3];
      Direction(p, 1, p.toks.size() - 1, b);
      // The test is on the rounded byte, so a small x can fail too: 0.003 0 1 gives 0.38, which
      // rounds to 0.
      if (points_ && b[0] == 0)
        Fail(p.line, "a boundary point after the first needs an x byte not 0 (a 0 ends the boundary): turn it a little");
      for (int c : b) regions_.push_back(uint8_t(c));
      points_++;
    } else if (w == "cap") {
      CloseRegion();
      // cap MASK DIRECTION ANGLE [opposite]
      const bool opposite = p.toks.back() == "opposite";
      // With too few tokens this unsigned subtraction can wrap, but the next test refuses such a
      // count before it is used. 'cap 8 0 1 0 45 opposite' has 7 tokens, so 3 are the direction
      // and the angle is token 5.
      const size_t count = p.toks.size() - (opposite ? 4 : 3);
      if (p.toks.size() < 5 || (count != 2 && count != 3))
        Fail(p.line, "cap MASK DIRECTION ANGLE [opposite]: a circle of ANGLE degrees about the direction");
      const int mask = Mask(p, p.toks[1], 28);
      int b[3];
      Direction(p, 2, count, b);
      const std::string& angleTok = p.toks[2 + count];
      const double deg = Number(p.line, angleTok, "a cap's angle in degrees");
      // 1024 units to a turn: 45 degrees is 128, and 90 would be 256, one more than a byte holds.
      const long a = std::lround(deg * 1024 / 360);
      if (a < 1 || a > 255) Fail(p.line, "a cap's angle lies from 0.36 to 89.6 degrees: " + angleTok);
      // Bit 7 tells a cap from a region, whose mask is at most 60. Mask 8 with opposite gives $C8.
      regions_.push_back(uint8_t(0x80 | (opposite ? 0x40 : 0) | mask));
      for (int c : b) regions_.push_back(uint8_t(c));
      regions_.push_back(uint8_t(a));
    } else {
      Fail(p.line, "unknown name: no part of a body is called " + w);
    }
  }

  // The least mask is 4, so the first byte of a region or cap is never the 0 that ends the list.
  // The range is tested before the conversion to int, which is therefore always in range.
  int Mask(const BodyPart& p, const std::string& tok, int most) {
    const double m = Number(p.line, tok, "a mask");
    if (m != std::floor(m) || m < 4 || m > most || int(m) % 4)
      Fail(p.line, "a mask is a multiple of 4 from 4 to " + std::to_string(most) +
                       (most == 28 && p.toks[0] == "region" ? " (to 60 with daynight)" : "") + ": " + tok);
    return int(m);
  }

  void CloseRegion() {
    // Makes the call harmless when no region is open, as at the first region or after a cap.
    if (regionLine_ == 0) return;
    if (points_ < 2) Fail(regionLine_, "a region's boundary has at least two points");
    regions_.push_back(0);
    regionLine_ = 0;
  }

  void Finish() {
    // The last region has nothing after it to close it, and its end byte must be in place before
    // the bytes are packed.
    CloseRegion();
    if (group_.empty()) Fail(d_.line, "a body has its colours: colours C0 C1 C2 C3");
    if (selectorGiven_ && variants_.size() != 7) Fail(d_.line, "seven variant groups follow the selector");
    const bool graded = flags_ & kGradedBit;
    // This test and the next leave exactly one source for the other colours: the variants, the
    // second group, or graded shading, which has no words of its own.
    if (!selectorGiven_ && !graded && second_.empty()) Fail(d_.line, "a body without variants or graded shading has a second group");
    if (selectorGiven_ && !second_.empty()) Fail(d_.line, "with variants the second group is the chosen one: no second group is read");
    if (haloGiven_ && sky_ != 0 && halo_.empty()) Fail(d_.line, "a halo with a sky colour has at least one band");
    std::vector<uint16_t>& w = out_.words;
    w.push_back(0);  // the opcode word, when the length is known
    w.push_back(uint16_t(radiusWord_));
    w.push_back(0);  // the spare byte and the centre
    const int variantsBit = selectorGiven_ ? kVariantsBit : 0;
    // For example daynight and graded over colour $345 give $C345.
    w.push_back(uint16_t(flags_ | variantsBit | group_[0]));
    for (int k = 1; k < 4; k++) w.push_back(uint16_t(group_[size_t(k)]));
    if (selectorGiven_) {
      w.push_back(selector_);
      for (const auto& g : variants_)
        for (int c : g) w.push_back(uint16_t(c));
    } else if (!graded) {
      for (int c : second_) w.push_back(uint16_t(c));
    }
    // One 0 word serves both for no halo line and for 'halo none'.
    w.push_back(uint16_t(sky_));
    if (sky_) {
      w.insert(w.end(), halo_.begin(), halo_.end());
      w.push_back(0);
    }
    std::vector<uint8_t> bytes = regions_;
    // The list's end, then a pad byte if the count is odd; a body without regions still gets one
    // word of 0. The earlier byte of each pair goes in the high half of its word.
    bytes.push_back(0);
    if (bytes.size() & 1) bytes.push_back(0);
    for (size_t k = 0; k < bytes.size(); k += 2) w.push_back(uint16_t(bytes[k] << 8 | bytes[k + 1]));
    // Leaves out the opcode word and the two words of the long. The smallest body, with two colour
    // groups and neither halo nor regions, has 13 words, so N is 10.
    const int n = int(w.size()) - 3;
    if (n > kMaxOperandWords) Fail(d_.line, "the body takes " + std::to_string(n) + " words after its first long: at most 2047");
    w[0] = uint16_t(n << 5 | modeldef::Number(modeldef::Opcode::SphereBody));
    // The bound: the body, and its halo's bands just beyond the limb.
    out_.bound = out_.radius * (sky_ ? 1.0625 : 1.0);
  }

  // Held by reference: the description, the services and the output must outlive the compiler.
  const BodyDescription& d_;
  const BodyServices& s_;
  BodyOperands& out_;
  int radiusWord_ = 0, flags_ = 0, sky_ = 0, points_ = 0, regionLine_ = 0;
  bool selectorGiven_ = false, haloGiven_ = false;
  uint16_t selector_ = 0;
  std::vector<int> group_, second_;
  std::vector<std::vector<int>> variants_;
  std::vector<uint16_t> halo_;
  // The region and cap bytes as they will be written, without the list's end.
  std::vector<uint8_t> regions_;
};

}  // namespace

// Needs no services and checks nothing, so the size can be had without compiling. It repeats the
// layout of Finish by arithmetic: a change to what Part or Finish writes must be made here and in
// Count as well.
int BodyWords(const BodyDescription& d) {
  const Parsed p = Count(d);
  int words = 3 + 4;  // the opcode word, the long, the colours
  if (p.variants) words += 1 + 28;
  if (p.second) words += 4;
  words += 1 + (p.halo && p.bands ? 2 * p.bands + 1 : 0);
  // Rounded up to whole words, as the pad byte does: one cap makes 5 + 1 bytes, 3 words.
  return words + (p.regionBytes + 1) / 2;
}

void CompileBody(const BodyDescription& d, const BodyServices& services, BodyOperands& out) {
  // Finish appends to the words, so results from an earlier call must go first. If services.fail
  // throws, out may already hold the centre and radius but is not complete.
  out = {};
  BodyCompiler(d, services, out).Run();
}

}  // namespace modelc
