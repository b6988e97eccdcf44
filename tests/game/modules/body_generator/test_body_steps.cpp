// The body generator's steps one at a time, each behaviour a table of cases: the number
// pairs, the star groups' shapes, the classification's bound and names, the class handlers,
// the template bodies, the predefined lists, the curve and the generator, and the objects a
// list becomes.
#include <gtest/gtest.h>

#include "maths_fixture.h"
#include "modules/body_generator/generator_fixture.h"
#include "scratch_memory.h"

namespace gen {
namespace {

using bodyref::Generator;

class BodySteps : public gen::Generator {
 protected:
  void SetUp() override {
    gen::Generator::SetUp();
    FillBuffer(0);
    SetL(eq::bodyListBase, kList);
    SetBaseName("Vel");
    SetL(eq::bodyBaseName, kBaseName);
  }
  static uint32_t Sym(const char* s) { return SymAddr(s); }
  static void SetRecordW(int n, int off, uint32_t v) { MemWriteWord(Record(n) + uint32_t(off), int(v)); }
  static void SetRecordL(int n, int off, uint32_t v) { MemWriteLong(Record(n) + uint32_t(off), int(v)); }
  static uint32_t RW(int n, int off) { return AbsW(Record(n) + uint32_t(off)); }
  static uint32_t RL(int n, int off) { return AbsL(Record(n) + uint32_t(off)); }
  static void SetName(uint32_t at, const std::string& s) {
    for (size_t i = 0; i <= s.size(); i++) MemWriteByte(at + uint32_t(i), i < s.size() ? uint8_t(s[i]) : 0);
  }
  // CompleteBodyRecord on record n (its class and model written) with mass d0, slot d1 and
  // scale d3, its parent record p.
  void Complete(int n, uint32_t mass, uint32_t slot, uint32_t scale, int parent) {
    Regs[D0] = mass, Regs[D1] = slot, Regs[D3] = scale, Regs[A0] = Record(n), Regs[A1] = Record(parent);
    Regs[A3] = 0;
    Run(Sym("CompleteBodyRecord"));
  }
  void Classify(int n, uint32_t mass, int parent) {
    Regs[D0] = mass, Regs[D1] = 0x100, Regs[D3] = 0x10000, Regs[A0] = Record(n), Regs[A1] = Record(parent);
    Run(Sym("ClassifyBodyRecord"));
  }
};

// The pairs: a mass value and a radius as mantissa and exponent.
TEST_F(BodySteps, PairsOfMassesAndRadii) {
  struct Case {
    uint32_t mass, mantissa;
    int exponent;
  } masses[] = {{1, 0x4000, 64}, {17000000, 0x40D9, 88}, {0xFFFFFFFF, 0x7FFF, 95}, {0, 0, 56}, {3, 0x6000, 65}};
  for (const Case& c : masses) {
    SetRecordW(1, 10, 20), SetRecordW(1, 12, eq::mdlRockyPlanet);
    Complete(1, c.mass, 0, 0, 1);
    EXPECT_EQ(RW(1, 0), c.mantissa) << c.mass;
    EXPECT_EQ(int16_t(RW(1, 2)), c.exponent) << c.mass;
    EXPECT_NE(RL(1, 0), 0u) << c.mass << ": a real record never starts with a zero long";
  }
  // Radius = slot x scale / 65,536, bias 25; none at all: the long 0, and no phase or period.
  struct Radius {
    uint32_t slot, scale, mantissa;
    int exponent;
  } radii[] = {{0x8000, 2, 0x4000, 26}, {0xFFFF, 0xFFFFFFFF, 0x7FFF, 57}, {0x10, 0x1000, 0x4000, 26}};
  for (const Radius& c : radii) {
    Complete(1, 1, c.slot, c.scale, 1);
    EXPECT_EQ(RW(1, 14), c.mantissa) << c.slot;
    EXPECT_EQ(int16_t(RW(1, 16)), c.exponent) << c.slot;
  }
  SetRecordL(1, 18, 0xDEADBEEF);
  Complete(1, 1, 0, 0x12345678, 1);
  EXPECT_EQ(RL(1, 14), 0u);
  EXPECT_EQ(RL(1, 18), 0xDEADBEEFu) << "phase and period not written without a radius";
}

// The groups' shapes by the mass, the second star always a star, the stars'
// slot and phases, the centre's mass and name.
TEST_F(BodySteps, StarGroupsByTheirMass) {
  struct Case {
    uint32_t mass;
    int records;
  } cases[] = {{169999999, 3}, {170000000, 2}, {174999999, 2}, {175000000, 3},
               {0xFFFFFFEE, 3}, {0xFFFFFFEF, 2}, {5000000, 3}, {0xFFFFFFFF, 2}};
  for (const Case& c : cases) {
    FillBuffer(0xFF);
    SetL(eq::bodySeed, 0x13579BDF), SetL(eq::bodySeed + 4, 0x2468ACE0);
    SetW(eq::bodyCount, 0), SetW(eq::parentIndex, 0), SetB(eq::starLetterCount, 0);
    Regs[D0] = c.mass, Regs[D1] = 0, Regs[D2] = 9, Regs[D3] = 0xFFFFFFFF, Regs[A0] = kList, Regs[A1] = kList;
    Regs[D5] = 0xD5D5D5D5, Regs[D7] = 0xD7D7D7D7;
    Run(Sym("AddBodyRecord"));
    EXPECT_EQ((Regs[A0] - kList) / 64, uint32_t(c.records)) << c.mass;
    EXPECT_EQ(Regs[D1], 0u);
    EXPECT_EQ(Regs[D2], 9u);
    EXPECT_EQ(Regs[D5], 0xD5D5D5D5u);
    EXPECT_EQ(W(eq::parentIndex), 0u);
    EXPECT_EQ(Regs[D0], c.records == 3 ? c.mass : c.mass >> 2) << c.mass;
    if (c.records == 3) {
      EXPECT_EQ(RW(1, 10), 0u) << "the centre";
      EXPECT_EQ(RW(1, 12), 32u);
      EXPECT_EQ(BodyName(1), "Vel A,B");
      EXPECT_EQ(RW(2, 8), 1u);
      EXPECT_EQ(RW(3, 8), 1u);
      EXPECT_EQ(RL(2, 14), RL(3, 14)) << "the same slot about the centre";
      EXPECT_EQ(RW(2, 18), 0u);
      EXPECT_EQ(RW(3, 18), 32767u);
      EXPECT_EQ(RL(1, 24), RL(2, 24)) << "the centre's heat the first star's";
      EXPECT_GE(RW(3, 0), 0x40D9u) << "the second star a star";
      EXPECT_GE(int16_t(RW(3, 2)), 88);
    } else {
      EXPECT_EQ(RW(2, 8), 1u) << "the companion about the star";
    }
  }
  // A sum past 32 bits: the centre's mass is the pair of $ffffffff.
  SetW(eq::bodyCount, 0);
  Regs[D0] = 0xF0000000, Regs[D1] = 0, Regs[D2] = 9, Regs[D3] = 0xFFFFFFFF, Regs[A0] = kList, Regs[A1] = kList;
  Run(Sym("AddBodyRecord"));
  EXPECT_EQ(RW(1, 0), 0x7FFFu);
  EXPECT_EQ(RW(1, 2), 95u);
  // A long base name: 12 characters, a full stop, the letters.
  SetBaseName("Ostrovaskaya-Hel");
  SetB(eq::starLetterCount, 0);
  Regs[D0] = 500000000, Regs[A0] = kList, Regs[A1] = kList;
  Run(Sym("AddBodyRecord"));
  EXPECT_EQ(BodyName(1), "Ostrovaskaya.A,B");
}

// The class by the mass, a threshold belonging to the next class, the last
// class taking every mass above (the search stops there), and a class with no body. The
// classes whose handler keeps their code show it; the others give it by their temperature.
TEST_F(BodySteps, TheClassSearch) {
  const bodyref::Tables t = ImageTables();
  for (int i = 1; i < 22; i++) {
    if (t.handler[i] != bodyref::None && t.handler[i] != bodyref::Hot && t.handler[i] != bodyref::Warm &&
        t.handler[i] != bodyref::Massless)
      continue;
    SetW(eq::parentIndex, 0);
    Classify(1, t.below[i - 1], 2);
    EXPECT_EQ(RW(1, 10), t.code[i]) << "a mass equal to class " << i - 1 << "'s bound is class " << i;
    EXPECT_EQ(RW(1, 12), t.model[i]) << i;
    Classify(1, t.below[i] - 1, 2);
    EXPECT_EQ(RW(1, 10), t.code[i]) << i;
  }
  Classify(1, 0xFFFFFFFF, 2);
  EXPECT_EQ(RW(1, 10), t.code[22]) << "the largest mass: the last class";
  EXPECT_NE(nZ, 0u) << "Z clear: a body";
  // Dust has no body: Z set, no counts, no name.
  SetB(eq::classifiedBodyCount, 0), SetW(eq::bodyCount, 0);
  SetName(Record(1) + 34, "old");
  Classify(1, 8, 2);
  EXPECT_EQ(nZ, 0u) << "Z set: rejected";
  EXPECT_EQ(Regs[D2], 0u);
  EXPECT_EQ(B(eq::classifiedBodyCount), 0u);
  EXPECT_EQ(W(eq::bodyCount), 0u);
  EXPECT_EQ(BodyName(1), "") << "the record cleared";
}

// The names the classification derives, cut to the 23 characters of bodyName.
TEST_F(BodySteps, DerivedNames) {
  SetName(Record(2) + 34, "Vel 3");
  MemWriteByte(Record(2) + 59, 0);
  struct Case {
    int level, count;
    const char* parent;
    const char* want;
  } cases[] = {
      {0, 8, "Vel ", "Vel 9"},      {0, 9, "Vel ", "Vel 10"},    {0, 10, "Vel ", "Vel 11"},
      {1, 0, "Vel 3", "Vel 3a"},    {1, 1, "Vel 3", "Vel 3b"},   {2, 4, "Vel 3a", "Vel 3a5"},
      {0, 0, "Twenty-three letters ab", "Twenty-three letters a1"},
      {0, 12, "Twenty-three letters ab", "Twenty-three letters 13"},
  };
  for (const Case& c : cases) {
    SetName(Record(2) + 34, c.parent);
    SetB(eq::bodyLevel, uint32_t(c.level));
    SetB(eq::levelZeroCount, uint32_t(c.count)), SetB(eq::levelOneCount, uint32_t(c.count));
    SetB(eq::deeperLevelCount, uint32_t(c.count));
    Classify(1, 300, 2);  // a rocky moon
    EXPECT_EQ(BodyName(1), c.want) << c.parent << " " << c.count;
  }
  // A star: the base name, a space and its letter when it has a parent; cut to fit.
  SetB(eq::starLetterCount, 0), SetW(eq::parentIndex, 0);
  Classify(1, 500000000, 2);
  EXPECT_EQ(BodyName(1), "Vel ");
  EXPECT_EQ(B(eq::starLetterCount), 1u);
  SetW(eq::parentIndex, 1);
  Classify(1, 500000000, 2);
  EXPECT_EQ(BodyName(1), "Vel B");
  SetBaseName("A base name of thirty letters!");
  Classify(1, 500000000, 2);
  EXPECT_EQ(BodyName(1), "A base name of thirty C") << "21 characters, a space, the letter";
  // A child of a body with a generated name: a generated name of kind 10 from s1, its own
  // levelFlags without bit 7 (the level written after the name).
  MemWriteByte(Record(2) + 59, 0x80);
  SetW(eq::parentIndex, 2);  // record 2 the parent, before it
  SetL(eq::bodySeed + 4, 0x0BADF00D);
  names.clear();
  Classify(1, 300, 2);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], (std::pair<int, uint32_t>{10, 0x0BADF00D}));
  EXPECT_EQ(BodyName(1), ProbeName(10, 0x0BADF00D));
  EXPECT_EQ(RL(1, 4), 0x0BADF00Du);
}

// The curve's ends and the generator's zero state.
TEST_F(BodySteps, TheCurveAndTheGenerator) {
  const uint32_t curve = Sym("BodyCurveTable");
  struct Case {
    uint32_t position, want;
  } cases[] = {{0, AbsW(curve)}, {0x3F, AbsW(curve)}, {0x40, AbsW(curve + 2)}, {0x3FFF, AbsW(curve + 510)},
               {0x4000, 0xFFFF}, {0x7FFF, 0xFFFF}, {0x8000, 0xFFFF}, {0xFFFF, 0xFFFF}};
  for (const Case& c : cases) {
    Regs[D0] = 0xABCD0000 | c.position;
    Run(Sym("LookupBodyCurve"));
    EXPECT_EQ(Regs[D0], 0xABCD0000 | c.want) << c.position << ": the high word kept";
    EXPECT_EQ(N, c.want >> 15);
  }
  for (uint32_t k = 1; k < 256; k++) EXPECT_GE(AbsW(curve + 2 * k), AbsW(curve + 2 * k - 2)) << "never falls: " << k;
  EXPECT_EQ(AbsW(curve + 510), 0xFFFFu);
  SetL(eq::bodySeed, 0), SetL(eq::bodySeed + 4, 0);
  for (int i = 0; i < 3; i++) Run(Sym("NextBodyRandom"));
  EXPECT_EQ(L(eq::bodySeed), 0u);
  EXPECT_EQ(L(eq::bodySeed + 4), 0u);
  SetL(eq::bodySeed, 1), SetL(eq::bodySeed + 4, 2);
  Run(Sym("NextBodyRandom"));
  // s1' = 3, s0' = 8 + 3 = 11, s1'' = 96, s0'' = 107.
  EXPECT_EQ(Regs[D0], 107u);
  EXPECT_EQ(Regs[D1], 96u);
}

// What each temperature band makes, by the development; the chance conversion.
TEST_F(BodySteps, TheClassHandlers) {
  // A seed whose draw fails the temperate band's test (x > y) and one whose draw passes.
  auto draw = [](uint32_t s0, uint32_t s1) {
    s1 += s0;
    s0 = bodyref::Rol(s0, 3) + s1;
    s1 = bodyref::Rol(s1, 5);
    return s0 + s1;
  };
  uint32_t failing = 1, passing = 1;
  while (((draw(failing, 7) & 0xFF) >> 2) <= uint8_t(285 - 250)) failing++;
  while (((draw(passing, 7) & 0xFF) >> 2) > uint8_t(285 - 250) || (draw(passing, 7) & 15) == 0) passing++;
  struct Case {
    const char* handler;
    int kelvin, development;
    uint32_t seed;
    uint32_t model, code;
    int after;
    bool named;
  } cases[] = {
      {"TemperatureBandHandler", 320, 255, 1, eq::mdlWorldDesert, 24, 320 + 500, false},  // mass 1000: + 500
      {"TemperatureBandHandler", 250, 100, failing, eq::mdlWorldOcean, 16, 285, false},
      {"TemperatureBandHandler", 250, 120, failing, eq::mdlWorldSettled, 22, 295, true},
      {"TemperatureBandHandler", 250, 3, passing, eq::mdlRockyPlanet, 20, 285, false},
      {"TemperatureBandHandler", 250, 10, passing, eq::mdlRockyPlanet, 20, 285, true},
      {"TemperatureBandHandler", 190, 100, 1, eq::mdlWorldDesert, 12, 215, false},
      {"TemperatureBandHandler", 190, 200, 1, eq::mdlWorldSettled, 22, 295, true},
      {"TemperatureBandHandler", 100, 255, 1, eq::mdlWorldEarthlike, 14, 122, false},
      {"TemperatureBandHandler", 150, 0, 1, eq::mdlMoonFrozen, 8, 170, false},
      {"ColdBodyHandler", 260, 150, 1, eq::mdlGreyMoon, 18, 295, true},
      {"ColdBodyHandler", 260, 149, 1, eq::mdlMoonFrozen, 8, 280, true},
      {"ColdBodyHandler", 150, 7, 1, eq::mdlMoonFrozen, 8, 170, false},
      {"ColdBodyHandler", 160, 7, 1, eq::mdlMoonFrozen, 8, 180, true},
      {"ColdBodyHandler", 520, 255, 1, eq::mdlMoonFrozen, 8, 540, false},
      {"WarmBodyHandler", 190, 181, 1, eq::mdlRockyPlanet, 20, 190, true},
      {"WarmBodyHandler", 190, 180, 1, eq::mdlRockyPlanet, 20, 190, false},
      {"WarmBodyHandler", 501, 255, 1, eq::mdlRockyPlanet, 20, 501, false},
      {"HotBodyHandler", 220, 51, 1, eq::mdlRockyPlanet, 20, 220, true},
      {"HotBodyHandler", 220, 50, 1, eq::mdlRockyPlanet, 20, 220, false},
      {"HotBodyHandler", 219, 255, 1, eq::mdlRockyPlanet, 20, 219, false},
  };
  for (const Case& c : cases) {
    FillBuffer(0);
    SetRecordW(2, 10, 20), SetRecordW(2, 12, eq::mdlRockyPlanet), SetRecordW(2, 32, uint32_t(c.kelvin));
    SetRecordW(2, 2, 74);
    SetW(eq::developmentLevel, uint32_t(c.development));
    SetL(eq::bodySeed, c.seed), SetL(eq::bodySeed + 4, 7);
    SetW(eq::bodyCount, 2), SetW(eq::templateParentIndex, 2), SetB(eq::templateCount, 18);  // no ports here
    Regs[D0] = 1000, Regs[A0] = Record(2);
    Run(Sym(c.handler));
    const std::string what = std::string(c.handler) + " " + std::to_string(c.kelvin) + " D " + std::to_string(c.development);
    EXPECT_EQ(RW(2, 12), c.model) << what;
    EXPECT_EQ(RW(2, 10), c.code) << what;
    EXPECT_EQ(int(int16_t(RW(2, 32))), c.after) << what;
    EXPECT_EQ((MemReadByte(Record(2) + 59) & 0x80) != 0, c.named) << what;
  }
  // A named cold body heavier than 2^8 keeps an exponent of 71; an unnamed one its own.
  for (int kelvin : {170, 100}) {
    SetRecordW(2, 2, 75), SetRecordW(2, 32, uint32_t(kelvin));
    SetW(eq::developmentLevel, 100);
    Regs[A0] = Record(2);
    Run(Sym("ColdBodyHandler"));
    EXPECT_EQ(RW(2, 2), kelvin == 170 ? 71u : 75u) << kelvin;
  }
  // The massless handler zeroes the mass.
  SetRecordL(2, 0, 0x40000050);
  Regs[A0] = Record(2);
  Run(Sym("MasslessBodyHandler"));
  EXPECT_EQ(RL(2, 0), 56u);
  // The chance conversion: never among the first two records; after two negative draws (one
  // for the one-draw entry) a small hot star of half the mass.
  uint32_t twice = 1, once = 1;
  auto negatives = [&](uint32_t s0, int n) {
    uint32_t a = s0, b = 7;
    for (int i = 0; i < n; i++) {
      b += a;
      a = bodyref::Rol(a, 3) + b;
      b = bodyref::Rol(b, 5);
      a += b;
      if (!(a & 0x80000000u)) return false;
    }
    return true;
  };
  while (!negatives(twice, 2)) twice++;
  while (!negatives(once, 1) || negatives(once, 2)) once++;
  struct Chance {
    const char* entry;
    uint32_t seed;
    int bodyCount;
    bool converted;
  } chances[] = {{"ChanceConversionHandler", twice, 3, true},  {"ChanceConversionHandler", twice, 2, false},
                 {"ChanceConversionHandler", once, 3, false},  {"ChanceConversionOnce", once, 3, true},
                 {"ChanceConversionOnce", once, 2, false}};
  for (const Chance& c : chances) {
    SetRecordW(2, 10, 34), SetRecordW(2, 12, eq::mdlGasGiantBanded), SetRecordW(2, 2, 86), SetRecordL(2, 24, 800);
    SetRecordW(2, 32, 90);
    SetL(eq::bodySeed, c.seed), SetL(eq::bodySeed + 4, 7), SetW(eq::bodyCount, uint32_t(c.bodyCount));
    Regs[A0] = Record(2);
    Run(Sym(c.entry));
    EXPECT_EQ(RW(2, 12), c.converted ? uint32_t(eq::mdlStarWhiteDwarf) : uint32_t(eq::mdlGasGiantBanded)) << c.entry;
    if (c.converted) {
      EXPECT_EQ(RW(2, 10), 50u);
      EXPECT_EQ(RL(2, 24), 994u);
      EXPECT_EQ(RW(2, 32), 11273u);
      EXPECT_EQ(RW(2, 2), 85u);
    }
  }
}

// One to four copies, the limit of 18 over both routines, the placement by the
// record's number, the sized record's fixed radius.
TEST_F(BodySteps, TemplateBodies) {
  struct Case {
    int range, templatesBefore;
    uint32_t s1;
    int added;
  } cases[] = {{0, 0, 0xFFFF, 1}, {255, 0, 0xFFFF, 4}, {3, 0, 0x8000, 2}, {255, 17, 0xFFFF, 1}, {255, 18, 0xFFFF, 0}};
  for (const Case& c : cases) {
    FillBuffer(0);
    SetRecordW(1, 10, 20);
    SetW(eq::bodyCount, 1), SetW(eq::templateParentIndex, 1), SetB(eq::templateCount, uint32_t(c.templatesBefore));
    SetL(eq::bodySeed, 0x12345678), SetL(eq::bodySeed + 4, c.s1);
    Regs[A0] = Record(1), Regs[D1] = uint32_t(c.range), Regs[D2] = 255, Regs[D3] = 0;
    Regs[D4] = 0xD4D4D4D4;
    Run(Sym("AddTemplateBodyRecords"));
    EXPECT_EQ((Regs[A0] - Record(1)) / 64, uint32_t(c.added)) << c.range << " " << c.templatesBefore;
    EXPECT_EQ(Regs[D4], 0xD4D4D4D4u);
    EXPECT_EQ(B(eq::templateCount), uint32_t(std::min(18, c.templatesBefore + c.added)));
    for (int k = 0; k < c.added; k++) {
      EXPECT_EQ(RL(2 + k, 0), 57u) << "the mass (0, 57)";
      EXPECT_EQ(RW(2 + k, 8), 1u);
      EXPECT_EQ(RW(2 + k, 10), 64u);
      const uint32_t place = Sym("TemplatePlacementTable") + 4 * uint32_t((2 + k) & 15);
      EXPECT_EQ(RW(2 + k, 30), AbsW(place));
      EXPECT_EQ(RW(2 + k, 18), AbsW(place + 2));
    }
    if (c.templatesBefore == 17) {
      Regs[D0] = 1;
      Run(Sym("AddSizedTemplateBody"));
      EXPECT_EQ(Regs[A0], Record(2)) << "nothing past the limit";
    }
  }
  // The sized record: s0 its seed, radius (32767, 34), its period from the parent's mass.
  FillBuffer(0);
  SetRecordW(1, 0, 0x4000), SetRecordW(1, 2, 80);
  SetW(eq::bodyCount, 1), SetW(eq::templateParentIndex, 1), SetB(eq::templateCount, 0), SetB(eq::sizedTemplateCount, 0);
  SetL(eq::bodySeed, 0xCAFEF00D);
  for (uint32_t size : {0u, 1u, 7u}) {
    Regs[A0] = Record(1), Regs[D0] = size;
    Run(Sym("AddSizedTemplateBody"));
    const int n = int((Regs[A0] - kList) / 64) + 1;
    EXPECT_EQ(RL(n, 4), 0xCAFEF00Du);
    EXPECT_EQ(RW(n, 14), 32767u);
    EXPECT_EQ(RW(n, 16), 34u);
    const char* label = size == 0 ? "SizedTemplateRecord0" : size == 1 ? "SizedTemplateRecord1" : "SizedTemplateRecord2";
    EXPECT_EQ(RW(n, 12), AbsW(Sym(label) + 12)) << size;
    EXPECT_NE(RW(n, 20), 0u) << "a period";
  }
  EXPECT_EQ(B(eq::sizedTemplateCount), 3u);
}

// The list of the id, the default for any other id and for 0, a surface port's
// record copied whole, the counts from the end marker, the generator left as it was.
TEST_F(BodySteps, PredefinedLists) {
  SetL(eq::bodySeed, 0x11112222), SetL(eq::bodySeed + 4, 0x33334444);
  for (uint32_t id : {0u, 0x12345678u}) {
    FillBuffer(0xFF);
    Generate(0, 0, 0, 0, id);
    EXPECT_EQ(BodyName(1), "Dim Star") << id;
    EXPECT_EQ(Records(), 3);
  }
  FillBuffer(0xFF);
  Generate(0, 0, 0, 0, eq::BodyListIdKestrane);
  EXPECT_EQ(Records(), 23);
  EXPECT_EQ(L(eq::bodySeed), 0x11112222u) << "the generator untouched";
  EXPECT_EQ(W(eq::bodyCount), 0u);
  // Record 20, the ground port: its element whole.
  uint32_t index = zt3_sym::PredefinedListIndex.addr;
  while (AbsL(index) != uint32_t(eq::BodyListIdKestrane)) index += 8;
  const uint32_t list = zt3_sym::PredefinedListIndex.addr + AbsL(index + 4);
  for (uint32_t i = 0; i < 64; i++) EXPECT_EQ(MemReadByte(Record(20) + i), MemReadByte(list + 19 * 64 + i)) << i;
  // A converted element: mass + 1 of 1 is the zero mass; heat and +60 cleared, whatever the
  // buffer held; a period from its parent.
  EXPECT_EQ(RL(2, 0), 56u);
  EXPECT_EQ(RL(2, 24), 0u);
  EXPECT_EQ(RW(2, 60), 0u);
  EXPECT_NE(RW(2, 20), 0u);
  EXPECT_EQ(RL(1, 20), 0u) << "no parent: the period (0, 0)";
  const uint32_t end = list + 23 * 64;
  EXPECT_EQ(B(eq::classifiedBodyCount), uint32_t(MemReadByte(end + 4)));
  EXPECT_EQ(B(eq::classifiedBodyCount), 17u);
  EXPECT_EQ(B(eq::starLetterCount), 1u);
  EXPECT_EQ(B(eq::templateCount), 6u);
  EXPECT_EQ(B(eq::sizedTemplateCount), 5u);
}

// The mass in the objects' units, the size exponent of a pair and its stars, the
// rate of a period, the spin, and a port's fields by its class and model.
TEST_F(BodySteps, ObjectsFromRecords) {
  struct Mass {
    uint32_t mantissa;
    int exponent;
    uint32_t objectMantissa;
    int objectExponent;
  } masses[] = {{0x4000, 64, 0x4082, 20}, {0x7FFF, 95, 0x4081, 52}, {0, 56, 0, 13}, {0, 57, 0, 14}};
  FillBuffer(0);
  for (int i = 0; i < 4; i++) {
    SetRecordW(i + 1, 0, masses[i].mantissa), SetRecordW(i + 1, 2, uint32_t(masses[i].exponent));
    SetRecordW(i + 1, 10, 20), SetRecordW(i + 1, 12, eq::mdlRockyPlanet);
    SetName(Record(i + 1) + 34, "A name of twenty-three");
  }
  MakeObjects(0, 0);
  for (int i = 0; i < 4; i++) {
    const uint32_t r = Rec(114 - i);
    EXPECT_EQ(RecW(r, eq::massMantissa), masses[i].objectMantissa) << i;
    EXPECT_EQ(int16_t(RecW(r, eq::massExponent)), masses[i].objectExponent) << i;
    EXPECT_EQ(RecL(Record(i + 1), 24), r) << "the record's heat now its object";
    EXPECT_EQ(ObjectName(114 - i), "A name of twenty-th") << "cut to 19 characters";
  }
  // A pair's centre and its two stars, a third body about it: +16 and -10 for the stars only.
  for (int slot = 1; slot <= 114; slot++) MemWriteByte(kObjectArea + uint32_t(slot), 0);
  FillBuffer(0);
  for (int n = 1; n <= 4; n++) {
    SetRecordW(n, 0, 0x4000), SetRecordW(n, 2, 80);
    SetRecordW(n, 10, n == 1 ? 0 : 44), SetRecordW(n, 12, n == 1 ? 32 : eq::mdlStarYellow);
    if (n > 1) SetRecordW(n, 8, 1), SetRecordW(n, 14, 0x4000), SetRecordW(n, 16, 30);
  }
  MakeObjects(0x80000000, 5);
  const int base = 80 - 43 - 1;  // (0x4000, 80) in the objects' units: (0x4082, 36)
  EXPECT_EQ(int16_t(RecW(Rec(114), eq::frameSizeExponent)), base + 16);
  EXPECT_EQ(MemReadByte(kObjectArea + 114), 17);
  EXPECT_EQ(int16_t(RecW(Rec(113), eq::frameSizeExponent)), base - 10);
  EXPECT_EQ(int16_t(RecW(Rec(112), eq::frameSizeExponent)), base - 10);
  EXPECT_EQ(int16_t(RecW(Rec(111), eq::frameSizeExponent)), base);
  EXPECT_EQ(RecB(Rec(113), parentSlot), 114u);
  EXPECT_EQ(RecL(Rec(113), creationTime), 0x80000000u);
  EXPECT_EQ(RecL(Rec(113), creationTime + 4), 5u);
}

TEST_F(BodySteps, TheRateOfAPeriod) {
  struct Case {
    uint32_t mantissa;
    int exponent;
    uint32_t rate;
  } cases[] = {{0x4000, 20, 88473600},     {0x7FFF, 15, 1415577600}, {0x7FFF, 14, 2831155200u},
               {0x4000, 14, 0xFFFFFFFF},   {0x7FFF, 13, 0xFFFFFFFF}, {0x4000, 46, 1},
               {0x4000, 47, 0},            {0, 0, 0xFFFFFFFF},       {0x2000, 21, 88473600}};
  for (const Case& c : cases) {
    Regs[D0] = c.mantissa, Regs[D1] = uint32_t(c.exponent), Regs[D2] = 0xD2D2D2D2;
    Run(Sym("OrbitRateOfPeriod"));
    EXPECT_EQ(Regs[D0], c.rate) << std::hex << c.mantissa << " " << std::dec << c.exponent;
    EXPECT_EQ(Regs[D2], 0xD2D2D2D2u);
  }
}

// The spin: no spin is angle 0; one, two, four turns a day; the wheel station's angles taken
// the other way round.
TEST_F(BodySteps, TheSpinMatrix) {
  auto matrix = [this](uint32_t p, uint32_t q) {
    Regs[D0] = p, Regs[D1] = q, Regs[A1] = scratch::kWords;
    CallEntry(91);  // AnglesToMatrixA
    return GetMatrix(scratch::kWords);
  };
  struct Case {
    int spin, model;
    uint32_t clock;
    uint32_t angle;  // the spin angle
  } cases[] = {{0, eq::mdlRockyPlanet, 0x40000000, 0},      {1, eq::mdlRockyPlanet, 0x40000000, 0x4000},
               {2, eq::mdlRockyPlanet, 0x40000000, 0x8000}, {3, eq::mdlRockyPlanet, 0x30000000, 0xC000},
               {1, eq::mdlHabitat, 0x40000000, 0x4000}};
  for (const Case& c : cases) {
    for (int slot = 1; slot <= 114; slot++) MemWriteByte(kObjectArea + uint32_t(slot), 0);
    FillBuffer(0);
    SetRecordW(1, 0, 0x4000), SetRecordW(1, 2, 70), SetRecordW(1, 10, 20), SetRecordW(1, 12, eq::mdlRockyPlanet);
    SetRecordW(2, 0, 0x4000), SetRecordW(2, 2, 60), SetRecordW(2, 8, 1), SetRecordW(2, 10, 20);
    SetRecordW(2, 12, uint32_t(c.model)), SetRecordW(2, 14, 0x4000), SetRecordW(2, 16, 30);
    SetRecordW(2, 62, 0x1234), MemWriteByte(Record(2) + 58, c.spin);
    MakeObjects(c.clock, 9);
    const auto got = GetMatrix(Rec(113));
    const auto want = c.model == eq::mdlHabitat ? matrix(c.angle, 0x1234) : matrix(0x1234, c.angle);
    EXPECT_EQ(got, want) << c.spin << " " << c.model;
  }
}

// Ports: the berths and the response ships by the class and model, the flags, the status; a
// surface port stands on its parent at its model's radius.
TEST_F(BodySteps, PortFields) {
  struct Case {
    int code, model;
    int lastBerth, flags, status;
  } cases[] = {
      {64, eq::mdlRelayPost, 3, 0x10, 31},       {68, eq::mdlOrbitalStation, 7, 0x10, 31},
      {70, eq::mdlGroundPort, 3, 0x70, 15},      {70, eq::mdlFrontierStrip, 3, 0x70, 15},
      {70, eq::mdlNavyBase, 5, 0x70, 15},        {70, eq::mdlMiningOutpost, 1, 0x70, 15},
      {70, eq::mdlCommercialPort, 5, 0x70, 15},  {70, eq::mdlDerelict, 3, 0x30, 15},
  };
  for (const Case& c : cases) {
    for (int slot = 1; slot <= 114; slot++) MemWriteByte(kObjectArea + uint32_t(slot), 0);
    FillBuffer(0);
    SetRecordW(1, 0, 0x4000), SetRecordW(1, 2, 70), SetRecordW(1, 10, 20), SetRecordW(1, 12, eq::mdlRockyPlanet);
    SetRecordW(2, 2, 56), SetRecordW(2, 8, 1), SetRecordW(2, 10, uint32_t(c.code)), SetRecordW(2, 12, uint32_t(c.model));
    SetRecordW(2, 18, 49152), SetRecordW(2, 30, 16384), SetRecordW(2, 14, 0x4000), SetRecordW(2, 16, 26);
    MakeObjects(0, 0);
    const uint32_t r = Rec(113);
    EXPECT_EQ(RecW(r, eq::PortLastBerth), uint32_t(c.lastBerth)) << c.model;
    EXPECT_EQ(RecW(r, eq::responseShips), uint32_t(8 * (c.lastBerth + 1))) << c.model;
    EXPECT_EQ(RecB(r, objectFlags) & 0x70, uint32_t(c.flags)) << c.model;
    EXPECT_EQ(MemReadByte(kObjectArea + 113), c.status) << c.model;
    EXPECT_EQ(int16_t(RecW(r, eq::frameSizeExponent)), 13 + 4) << "the zero mass's 13, and 4";
    if (c.code == 70) {
      EXPECT_EQ(RecB(r, inParentFrame), 255u);
      EXPECT_EQ(RecL(r, eq::orbitRate), 0u);
      EXPECT_EQ(Get64(r + relativePosition), (V64{0, int64_t(RecL(Rec(114), radiusA)), 0})) << c.model;
    }
  }
}

// The list's end is read before its record: a list of the end alone makes nothing, and the
// end record's stale parent word (here pointing past the list) is never followed.
TEST_F(BodySteps, TheEndComesFirst) {
  FillBuffer(0xFF);
  SetRecordL(1, 0, 0);
  MakeObjects(0, 0);
  for (int slot = 1; slot <= 114; slot++) EXPECT_EQ(MemReadByte(kObjectArea + uint32_t(slot)), 0) << slot;
}

}  // namespace
}  // namespace gen
