// Module 10's saved-game image: the zero-run coder against a reference written here from the
// format, the scramble and check value, the whole image packed and read back, the refusals
// (sizes, tag, check value, streams, the owners' checks) leaving the game byte for byte as it
// was, the options' and the objects' checks as tables, and a seeded fuzz of files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>

#include "options_fixture.h"
#include "scratch_memory.h"

namespace options {
namespace {

using namespace zt3_sym;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kKept = 14446, kTable = 33006, kPlain = 524;

// The format's coder, written from its description: a zero, then the count of the zeros
// after it, at most 255.
Bytes RefEncode(const Bytes& in) {
  Bytes out;
  for (size_t i = 0; i < in.size();) {
    const uint8_t b = in[i++];
    out.push_back(b);
    if (b) continue;
    unsigned c = 0;
    while (i < in.size() && in[i] == 0) {
      i++;
      if (c == 255) {
        out.push_back(255);
        out.push_back(0);
        c = 0;
      } else {
        c++;
      }
    }
    out.push_back(uint8_t(c));
  }
  return out;
}

uint32_t RefScramble(Bytes& payload, uint32_t start) {
  uint32_t sum = start;
  for (size_t i = 0; i + 1 < payload.size(); i += 2) {
    const uint16_t w = uint16_t(payload[i] << 8 | payload[i + 1]);
    const uint16_t s = uint16_t(w ^ sum);
    payload[i] = uint8_t(s >> 8);
    payload[i + 1] = uint8_t(s);
    sum += uint32_t(int32_t(int16_t(w)));
    sum = sum << 1 | sum >> 31;
  }
  return sum;
}

// A file from a plain payload: the tag, the payload scrambled from start, the check value.
Bytes Seal(Bytes payload, uint32_t start = uint32_t(equ::checkStart)) {
  if (payload.size() % 2) payload.push_back(0);
  const uint32_t sum = RefScramble(payload, start);
  Bytes f = {0, 17};
  f.insert(f.end(), payload.begin(), payload.end());
  for (int s = 24; s >= 0; s -= 8) f.push_back(uint8_t(sum >> s));
  return f;
}

Bytes Read(uint32_t a, uint32_t n) {
  Bytes b(n);
  for (uint32_t i = 0; i < n; i++) b[i] = uint8_t(MemReadByte(a + i));
  return b;
}
void Write(uint32_t a, const Bytes& b) {
  for (uint32_t i = 0; i < b.size(); i++) MemWriteByte(a + i, b[i]);
}

class SaveImage : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    Stub(75);  // the broadcast of message 4
    // A state every owner's check takes: the defaults, the name, time stopped, the map's
    // zoom, and a few live objects with random records.
    Write(G + uint32_t(eq::optionSettings), Read(OptionDefaults.addr, 33));
    SetName("VOYAGE");
    Write(G + uint32_t(eq::saveSuffix), {'.', 'A', '0', '5', 0});
    SetL(eq::GameTimeStep, 0);
    SetW(eq::gameTimeStepShift, 0);
    SetW(eq::mapViewZoom, 1);
    SetB(eq::ReferenceSlot, B(eq::playerSlot));  // a live object, as the ship's check wants
    SetW(focusModuleOffset, 80);
    SetW(currentModuleOffset, 0);
    std::mt19937 rng(7);
    for (int slot : {20, 21, 40, 77}) {
      const uint32_t r = Object(slot, 0x0F);
      for (uint32_t i = 120; i < 286; i++) MemWriteByte(r + i, (rng() % 3) ? 0 : int(rng() & 0xFF));
    }
    MemWriteByte(Rec(21) + uint32_t(eq::parentSlot), 20);
  }
  void SetName(const char* s) {
    Write(G + uint32_t(eq::savedNameText), Bytes(s, s + strlen(s) + 1));
    Call(CopySaveNameUpper.addr);
  }
  // The object table and a6+0 to +14445, as a load would take them.
  static Bytes State() {
    Bytes s = Read(kObjectArea, kTable), g = Read(G, kKept);
    s.insert(s.end(), g.begin(), g.end());
    for (uint32_t a : {DefaultPalettePair.addr + 28, DefaultPalettePair.addr + 60, SpaceColour.addr}) {
      s.push_back(uint8_t(MemReadByte(a)));
      s.push_back(uint8_t(MemReadByte(a + 1)));
    }
    const Bytes last = Read(G + uint32_t(eq::lastGameName), 34);
    s.insert(s.end(), last.begin(), last.end());
    return s;
  }
  Bytes Pack() {
    Regs[A4] = uint32_t(equ::SaveFileBuffer);
    Call(PackSaveImage.addr);
    EXPECT_EQ(Regs[A4], uint32_t(equ::SaveFileBuffer));
    return Read(uint32_t(equ::SaveFileBuffer), Regs[D1]);
  }
  bool Unpack(const Bytes& f) {
    Write(uint32_t(equ::SaveFileBuffer), f);
    Regs[A4] = uint32_t(equ::SaveFileBuffer);
    Regs[D1] = uint32_t(f.size());
    Call(UnpackSaveImage.addr);
    return Regs[D0] != 0;
  }
  // The plain payload of a file this state packs to, by the reference coder.
  static Bytes PlainPayload() {
    Bytes p = RefEncode(Read(kObjectArea, kTable));
    const Bytes plain = Read(G, kPlain), rest = RefEncode(Read(G + kPlain, kKept - kPlain));
    p.insert(p.end(), plain.begin(), plain.end());
    p.insert(p.end(), rest.begin(), rest.end());
    return p;
  }
};

// The coder on the format's examples and its edges, against the reference: a section of the
// given bytes at the start of the buffer.
TEST_F(SaveImage, TheCoderOnTheFormatsExamples) {
  const struct {
    const char* what;
    Bytes in, out;  // out empty: the reference's
    size_t size;    // 0: out's
  } cases[] = {
      {"a run of three", {0x41, 0, 0, 0, 0x42}, {0x41, 0, 2, 0x42}, 0},
      {"300 zeros", Bytes(300, 0), {0, 255, 0, 0x2B}, 0},
      {"a final lone zero", {0x41, 0}, {0x41, 0, 0}, 0},
      {"256 zeros", Bytes(256, 0), {0, 255}, 0},
      {"257 zeros", Bytes(257, 0), {0, 255, 0, 0}, 0},
      {"257 zeros then a byte", [] { Bytes b(257, 0); b.push_back(9); return b; }(), {0, 255, 0, 0, 9}, 0},
      {"no zero", {1, 2, 3}, {1, 2, 3}, 0},
      {"the object table's zeros", Bytes(kTable, 0), {}, 258},
      {"alternating", [] { Bytes b; for (int i = 0; i < 1000; i++) b.push_back(i % 2 ? 7 : 0); return b; }(), {}, 1500},
  };
  for (const auto& c : cases) {
    const uint32_t src = scratch::kContent, out = scratch::kContent + 0x20000;  // clear of the image
    Write(src, c.in);
    Regs[A0] = src;
    Regs[A1] = out;
    Regs[D2] = uint32_t(c.in.size());
    Call(ZeroRunEncode.addr);
    const Bytes got = Read(out, Regs[A1] - out);
    const Bytes want = c.out.empty() ? RefEncode(c.in) : c.out;
    EXPECT_EQ(got, want) << c.what;
    if (c.size) EXPECT_EQ(got.size(), c.size) << c.what;
    // And back: the decoder takes the stream whole and ends exactly at the section's end.
    const Bytes stream = got;
    Write(out, stream);
    for (uint32_t i = 0; i < c.in.size(); i++) MemWriteByte(src + i, 0x5A);
    MemWriteByte(src + uint32_t(c.in.size()), 0xEE);
    Regs[A0] = out;
    Regs[A2] = out + uint32_t(stream.size());
    Regs[A1] = src;
    Regs[D2] = uint32_t(c.in.size());
    Call(ZeroRunDecode.addr);
    EXPECT_TRUE(nZ == 0) << c.what << ": refused";
    EXPECT_EQ(Regs[A0], out + uint32_t(stream.size())) << c.what;
    EXPECT_EQ(Read(src, uint32_t(c.in.size())), c.in) << c.what;
    EXPECT_EQ(MemReadByte(src + uint32_t(c.in.size())) & 0xFF, 0xEE) << c.what << ": written past";
  }
}

// The decoder refuses a stream that ends inside its section or a count that runs past it,
// and writes nothing past the section.
TEST_F(SaveImage, TheDecoderRefusesStreamsThatDoNotFit) {
  const struct {
    const char* what;
    Bytes stream;
    uint32_t length;
  } cases[] = {
      {"a count past the section", {1, 0, 9}, 5},
      {"a zero without its count", {1, 2, 0}, 5},
      {"the stream ends early", {1, 2}, 5},
      {"nothing at all", {}, 1},
  };
  for (const auto& c : cases) {
    const uint32_t in = scratch::kContent + 0x20000, out = scratch::kContent;  // clear of the image
    Write(in, c.stream);
    for (uint32_t i = 0; i < 16; i++) MemWriteByte(out + i, 0xEE);
    Regs[A0] = in;
    Regs[A2] = in + uint32_t(c.stream.size());
    Regs[A1] = out;
    Regs[D2] = c.length;
    Call(ZeroRunDecode.addr);
    EXPECT_TRUE(nZ != 0) << c.what;
    for (uint32_t i = c.length; i < 16; i++) EXPECT_EQ(MemReadByte(out + i) & 0xFF, 0xEE) << c.what;
  }
}

// The whole image: the tag, the sections by the reference coder, the pad to an even length,
// the words scrambled from checkStart and the check value; read back over another state it
// brings every byte back, but the running module headers, and sets colour 14 again.
TEST_F(SaveImage, PackedAndReadBack) {
  for (bool odd : {false, true}) {
    SetUp();
    if (odd) MemWriteByte(Rec(40) + 200, 0x33);  // one byte more either way: the pad's parity
    const Bytes file = Pack();
    Bytes plain = PlainPayload();
    EXPECT_EQ(file, Seal(plain)) << odd;
    EXPECT_EQ(Regs[D0], AbsL(uint32_t(equ::SaveFileBuffer) + uint32_t(file.size()) - 4));
    EXPECT_EQ(file.size() % 2, 0u);

    const Bytes before = State();
    const uint32_t flags3 = L(ModuleTable + 8 * 3 + 4);
    // Another state: the objects, the clock, a flags copy, the colour choice.
    for (uint32_t i = 200; i < 286; i++) MemWriteByte(Rec(20) + i, 0x77);
    SetL(gameClock, 12345);
    SetL(ModuleTable + 8 * 3 + 4, 0);
    SetL(ModuleTable + 8 * 5, 0x1234);  // a header address that the load keeps
    MemWriteWord(SpaceColour.addr, 0x777);
    ASSERT_TRUE(Unpack(file));
    Bytes after = State();
    EXPECT_EQ(L(ModuleTable + 8 * 5), 0x1234u);
    EXPECT_EQ(L(ModuleTable + 8 * 3 + 4), flags3);
    // Byte for byte but the kept header address.
    for (size_t i = 0; i < before.size(); i++) {
      if (i >= kTable + ModuleTable + 8 * 5 && i < kTable + ModuleTable + 8 * 5 + 4) continue;
      ASSERT_EQ(after[i], before[i]) << odd << " at " << i;
    }
  }
}

// Colour 14 follows the file's colour choice: deep blue $002 with byte 10438 on, else $005.
TEST_F(SaveImage, TheColourFollowsTheFile) {
  for (uint32_t deep : {0xFFu, 0u}) {
    SetUp();
    SetB(eq::ColourOptions, deep);
    SetB(eq::ColourOptions + 1, deep ^ 0xFF);
    const Bytes file = Pack();
    MemWriteWord(SpaceColour.addr, 0x777);
    MemWriteWord(DefaultPalettePair.addr + 28, 0x777);
    ASSERT_TRUE(Unpack(file));
    const uint32_t want = deep ? 2 : 5;
    EXPECT_EQ(AbsW(SpaceColour.addr), want);
    EXPECT_EQ(AbsW(DefaultPalettePair.addr + 28), want);
    EXPECT_EQ(AbsW(DefaultPalettePair.addr + 60), want);
  }
}

// Every refusal leaves the game byte for byte: the object table, a6+0 to +14445, the
// colour-14 words and the last-game record.
TEST_F(SaveImage, RefusedFilesChangeNothing) {
  const Bytes good = Pack();
  const Bytes plain = PlainPayload();
  auto withPlain = [&](auto edit) {
    Bytes p = plain;
    edit(p);
    return Seal(p);
  };
  auto flip = [&](size_t at, uint8_t bits) {
    Bytes f = good;
    f[at] ^= bits;
    return f;
  };
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"two bytes", {0, 17}},
      {"five bytes", {0, 17, 1, 2, 3}},
      {"one below the least", Bytes(897, 0)},
      {"odd", [&] { Bytes f = good; f.push_back(0); return f; }()},
      {"past the bound", Bytes(uint32_t(equ::SaveImageBound) + 2, 0)},
      {"another tag", flip(1, 0x02)},
      {"a bit of the check value", flip(good.size() - 1, 0x01)},
      {"a bit of the payload", flip(100, 0x10)},
      {"another checkStart", [&] { Bytes p = plain; return Seal(p, uint32_t(equ::checkStart) ^ 1); }()},
      {"bytes left over", withPlain([](Bytes& p) { p.push_back(1); p.push_back(2); p.push_back(3); })},
      {"the last section cut", withPlain([](Bytes& p) { p.resize(p.size() - 40); })},
      {"a count past its section", withPlain([](Bytes& p) { p[p.size() - 1] = 0xFF; })},
  };
  for (const auto& c : cases) {
    SetL(eq::lastGameSize, 4321);
    const Bytes before = State();
    EXPECT_FALSE(Unpack(c.file)) << c.what;
    EXPECT_TRUE(State() == before) << c.what;
  }
}

// Fields out of range, packed into a file with a good check value: the owners' checks refuse
// it before anything changes.
TEST_F(SaveImage, FieldsOutOfRangeAreRefusedByTheirOwners) {
  const struct {
    const char* what;
    int off;
    Bytes value;
  } cases[] = {
      {"the last module offset", lastModuleOffset, {0, 144}},
      {"the focus off the eights", focusModuleOffset, {0, 81}},
      {"the current module past the table", currentModuleOffset, {0, 144}},
      {"a switch neither off nor on", eq::optionSettings + 10, {0x5A}},
      {"two detail levels", eq::optionSettings, {0xFF}},
      {"no colour", eq::ColourOptions, {0}},
      {"numbered saves against the suffix", eq::SaveSuffixOption, {0}},
      {"a step of no speed key", eq::GameTimeStep, {0, 0, 0, 100}},
      {"a shift without a step", eq::gameTimeStepShift, {0, 3}},
      {"an empty name", eq::savedNameText, {0}},
      {"a name of nine", eq::savedNameText, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 0}},
      {"a name with a mark", eq::savedNameText, {'A', '*', 0}},
      {"a suffix without its mark", eq::saveSuffix, {',', 'A', '0', '5', 0}},
      {"a suffix of a digit", eq::saveSuffix + 1, {'7'}},
      {"the capitals disagreeing", eq::saveNameUpper, {'V', 'O', 'Y', 'A', 'G', 'X'}},
      {"the ship's state", eq::ShipStateByte, {0x7F}},
  };
  for (const auto& c : cases) {
    SetUp();
    Write(G + uint32_t(c.off), c.value);
    const Bytes file = Pack();
    SetUp();
    const Bytes before = State();
    EXPECT_FALSE(Unpack(file)) << c.what;
    EXPECT_TRUE(State() == before) << c.what;
  }
}

// The objects' check on the decoded table, and the count of reusable slots it makes.
TEST_F(SaveImage, TheObjectsCheck) {
  const struct {
    const char* what;
    std::function<void()> edit;
    bool taken;
  } cases[] = {
      {"as it is", [] {}, true},
      {"slot 0 live", [] { MemWriteByte(kObjectArea, 1); }, false},
      {"a record of another slot", [] { MemWriteByte(Rec(40) + uint32_t(eq::ownSlot), 41); }, false},
      {"a controller past 17", [] { MemWriteByte(Rec(40) + uint32_t(eq::controllerModule), 18); }, false},
      {"an odd model", [] { MemWriteWord(Rec(40) + uint32_t(eq::modelNumber), 3); }, false},
      {"a model past the table",
       [] { MemWriteWord(Rec(40) + uint32_t(eq::modelNumber), int(DefaultModelTableEnd.addr - DefaultModelTable.addr)); },
       false},
      {"a free parent", [] { MemWriteByte(Rec(40) + uint32_t(eq::parentSlot), 60); }, false},
      {"a parent past the slots", [] { MemWriteByte(Rec(40) + uint32_t(eq::parentSlot), 200); }, false},
      {"a cycle", [] { MemWriteByte(Rec(20) + uint32_t(eq::parentSlot), 21); }, false},
  };
  for (const auto& c : cases) {
    SetUp();
    MemWriteByte(kObjectArea + 77, 0x20 | 0x0F);  // transient
    SetW(objectsReusableCount, 9);
    c.edit();
    Regs[A0] = G;
    Regs[A1] = kObjectArea;
    Call(CheckObjectsSaveState.addr);
    EXPECT_EQ(Regs[D0] == 0, c.taken) << c.what;
    if (c.taken) EXPECT_EQ(W(objectsReusableCount), 1u) << c.what;
  }
}

// Raw mutations of a good file, coded streams mutated and resealed, fields set at random and
// repacked: each refused file leaves the game as it was; each taken one leaves a state that
// every check takes again. Seeded; KESTRANE_SAVE_FUZZ sets the rounds for a longer run.
TEST_F(SaveImage, FuzzedFiles) {
  const char* env = getenv("KESTRANE_SAVE_FUZZ");
  const int rounds = env ? atoi(env) : 60;
  std::mt19937 rng(12345);
  const Bytes good = Pack();
  const Bytes plain = PlainPayload();
  int refused = 0, taken = 0;
  for (int r = 0; r < rounds; r++) {
    Bytes f;
    switch (r % 3) {
      case 0: {  // raw: short, odd, long or flipped bits
        f = good;
        const int kind = int(rng() % 4);
        if (kind == 0) f.resize(rng() % f.size());
        if (kind == 1) f.push_back(uint8_t(rng()));
        if (kind == 2) f.resize(f.size() + 2 * (rng() % 100), 0);
        if (kind == 3)
          for (int k = 0; k < 1 + int(rng() % 4); k++) f[rng() % f.size()] ^= uint8_t(1u << (rng() % 8));
        break;
      }
      case 1: {  // the coded stream mutated, with a good check value
        Bytes p = plain;
        for (int k = 0; k < 1 + int(rng() % 3); k++) p[rng() % p.size()] = uint8_t(rng());
        f = Seal(p);
        break;
      }
      default: {  // a field of the kept globals set at random and repacked
        const uint32_t at = rng() % kKept;
        const uint8_t was = uint8_t(MemReadByte(G + at));
        MemWriteByte(G + at, int(rng()));
        f = Pack();
        MemWriteByte(G + at, was);
        break;
      }
    }
    const Bytes before = State();
    if (Unpack(f)) {
      taken++;
      Regs[A0] = G;
      Regs[A1] = kObjectArea;
      Call(RunSaveChecks.addr);
      EXPECT_EQ(Regs[D0], 0u) << "round " << r;
      Unpack(good);
    } else {
      refused++;
      ASSERT_TRUE(State() == before) << "round " << r;
    }
  }
  std::printf("save fuzz: %d rounds, %d refused, %d taken\n", rounds, refused, taken);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace options
