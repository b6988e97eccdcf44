// The place map's content as a player meets it: names and kind texts that fit their fields
// over 100,000 cells of the real grid, the places other modules name, the start places, and
// the saved-game check.
#include <gtest/gtest.h>

#include "modules/place_map/place_fixture.h"

namespace place {
namespace {

using PlaceContent = PlaceMap;

// Checks the limits twice: first from the tables alone, pairing entries that may never meet on the
// map, then on the places of sampled cells. The limits leave one byte for the end 0 in the 17-byte
// name field and the 64-byte kind field that SavedGameCheck tests.
TEST_F(PlaceContent, NamesAndKindTextsFitOverTheMap) {
  const uint32_t table = Sym("ModuleTexts2");
  // Text numbers start at 1: word n - 1 of the table holds the text's offset from the table's own
  // start.
  auto str = [&](uint32_t n) { return Text(table + AbsW(table + 2 * (n - 1))); };
  size_t longestKind = 0;
  for (uint32_t i = 0; i < 32; i++) {
    const uint32_t hi = MemReadByte(Sym("SubPlaceWordHighTable") + i) & 0xFF;
    const uint32_t lo = MemReadByte(Sym("SubPlaceWordLowTable") + i) & 0xFF;
    EXPECT_LE(hi & 7, 5u) << "stars 0 to 5";
    EXPECT_EQ(lo & 0x81, 0u) << "bits 0 and 7 clear";
    EXPECT_LE(lo >> 1, 13u);
    for (uint32_t j = 0; j < 32; j++) {
      const uint32_t k = MemReadByte(Sym("SubPlaceWordHighTable") + j) & 7;
      // Kind 0 has no text of its own; kinds 1 to 5 put text 153 to 157 in front of the class
      // text. Classes 0 to 13 are texts 136 to 149.
      const std::string text = (k ? str(152 + k) : "") + str(136 + (lo >> 1));
      longestKind = std::max(longestKind, text.size());
    }
  }
  EXPECT_LE(longestKind, 63u);
  int cells = 0, places = 0;
  size_t longestName = 0;
  // Each row starts at a shifted column, so the samples don't line up: row 0 starts at column 0,
  // row 23 at 38 (23 * 7 = 161, less 3 * 41).
  for (uint32_t y = 0; y < 8192 && cells < 100000; y += 23)
    for (uint32_t x = (y * 7) % 41; x < 8192 && cells < 100000; x += 41, cells++) {
      const auto p = RefPlaces(x, y);
      for (uint32_t s = 0; s < p.size(); s++, places++) {
        // A predefined cell has no generated name, so it counts as empty here; the hand-made names
        // are measured by text number at the end.
        const std::string n = PredefinedIndex(x, y) >= 0 ? "" : RefGeneratedName(uint16_t(x), uint16_t(y), uint16_t(s));
        longestName = std::max(longestName, n.size());
        const uint32_t k = p[s].word >> 8 & 7;
        // The mask drops bit 7, which listed places carry, so that it can't be read as part of the
        // class.
        const std::string kind = (k ? str(152 + k) : "") + str(136 + ((p[s].word & 0x7E) >> 1));
        ASSERT_LE(kind.size(), 63u);
      }
      if (x == 0 || y == 0) EXPECT_TRUE(p.empty()) << "the map's edge";
    }
  EXPECT_LE(longestName, 16u);
  // Without this floor the length checks would also pass on a map that yields no places at all.
  EXPECT_GT(places, 5000) << "the map has places";
  for (uint32_t i = 0; i < 32; i++) {
    // An entry is 4 bytes wide, so 3 letters is the longest syllable that still leaves room for
    // its end 0.
    const std::string s = Text(Sym("NameSyllableTable") + 4 * i, 4);
    EXPECT_GE(s.size(), 1u);
    EXPECT_LE(s.size(), 3u);
  }
  // The hand-made names fit too.
  for (uint32_t n = 1; n <= 117; n++) EXPECT_LE(str(n).size(), 16u) << n;
}

TEST_F(PlaceContent, SpecialAndStartPlacesExist) {
  for (uint32_t id : {0xA92DC602u, 0xA925C605u, 0xA925C682u, 0xA90DC701u}) {
    // An id packs the row in its top 13 bits, the column in the next 13 and the place's index in
    // the low 6: 0xA90DC701 is row 5409, column 5916, place 1.
    const auto p = RefPlaces(id >> 6 & 0x1FFF, id >> 19);
    EXPECT_LT(id & 63, p.size()) << std::hex << id;
    if ((id & 63) < p.size()) EXPECT_TRUE(p[id & 63].word & 0x80) << "its list";
  }
  for (uint32_t c = 0; c < 6; c++) {
    // An entry is five longs: x, y, z, the index in the cell, and the place's word in the low half
    // of the last. The cell number is the high word of x and of y.
    const uint32_t e = Sym("StartPlaceTable") + 20 * c;
    const uint32_t x = AbsL(e) >> 16, y = AbsL(e + 4) >> 16, s = AbsL(e + 12);
    const auto p = RefPlaces(x, y);
    ASSERT_LT(s, p.size());
    EXPECT_EQ(AbsL(e + 16) & 0xFFFF, p[s].word);
    EXPECT_TRUE(p[s].word & 0x80);
    // The stored position must equal the one worked out from the cell's record to the last bit.
    EXPECT_EQ(AbsL(e), PosX(x, p[s]));
    EXPECT_EQ(AbsL(e + 4), PosY(y, p[s]));
    EXPECT_EQ(AbsL(e + 8), PosZ(p[s]));
  }
}

// A saved block the map's check refuses names its first refused field; one it takes gives 0.
TEST_F(PlaceContent, SavedGameCheck) {
  constexpr uint32_t kSaved = 0xA0000;
  auto fresh = [&] {
    // Zeros alone would be refused, since zoom 0 and a distance below 20000 are out of range; the
    // writes after this make the block one that passes.
    for (uint32_t i = 0; i < 14446; i++) MemWriteByte(kSaved + i, 0);
    MemWriteWord(kSaved + eq::mapViewZoom, 1);
    MemWriteLong(kSaved + eq::mapViewDistance, 140000);
    MemWriteByte(kSaved + eq::destinationName, 'K');
  };
  // The field's offset is also the expected answer. The first row has 0 bytes and writes nothing,
  // so it tests the fresh block itself; the others change one field to a value at or beyond an
  // edge of its range.
  struct Case {
    int field;
    uint32_t value, bytes;
    bool refused;
  } cases[] = {
      {0, 0, 0, false},
      {eq::MapScreenMode, 0xFF, 1, true},
      {eq::MapOverlayMode, 0xFF, 1, true},
      {eq::mapViewZoom, 0, 2, true},
      {eq::mapViewZoom, 0x8000, 2, true},
      {eq::mapViewZoom, 32767, 2, false},
      {eq::mapViewPassesLeft, 2, 1, false},
      {eq::mapViewPassesLeft, 3, 1, true},
      {eq::mapOptionsPanelOpen, 1, 1, false},
      {eq::mapOptionsPanelOpen, 2, 1, true},
      {eq::mapViewDistance, 19999, 4, true},
      {eq::mapViewDistance, 20000, 4, false},
      {eq::mapViewDistance, 400000, 4, false},
      {eq::mapViewDistance, 400001, 4, true},
      {eq::mapViewDistance, 0x80000000, 4, true},
  };
  for (const Case& c : cases) {
    fresh();
    if (c.bytes == 1) MemWriteByte(kSaved + uint32_t(c.field), int(c.value));
    if (c.bytes == 2) MemWriteWord(kSaved + uint32_t(c.field), int(c.value));
    if (c.bytes == 4) MemWriteLong(kSaved + uint32_t(c.field), c.value);
    Regs[A0] = kSaved, Regs[D1] = 0xD1, Regs[A1] = 0xA1;
    Run(zt3_sym::CheckPlaceMapSaveState);
    EXPECT_EQ(Regs[D0], c.refused ? uint32_t(c.field) : 0u) << c.field << "=" << c.value;
    // nZ is 0 when the Z flag is set, so the flag must agree with d0: set for a block that is
    // taken.
    EXPECT_EQ(nZ == 0, !c.refused);
    EXPECT_EQ(Regs[D1], 0xD1u);
    EXPECT_EQ(Regs[A1], 0xA1u);
  }
  // The texts end inside their fields: a name of 16 letters and its 0 is taken, 17 not.
  for (auto [field, size] : {std::pair{int(eq::destinationName), 17u}, {int(eq::destinationKindText), 64u}}) {
    fresh();
    // Stops one byte short, so the last byte of the field keeps the 0 from fresh().
    for (uint32_t i = 0; i + 1 < size; i++) MemWriteByte(kSaved + uint32_t(field) + i, 'a');
    Regs[A0] = kSaved;
    Run(zt3_sym::CheckPlaceMapSaveState);
    EXPECT_EQ(Regs[D0], 0u) << field;
    MemWriteByte(kSaved + uint32_t(field) + size - 1, 'a');
    // A0 is not loaded again, so this run relies on the first one having kept it.
    Run(zt3_sym::CheckPlaceMapSaveState);
    EXPECT_EQ(Regs[D0], uint32_t(field));
  }
}

}  // namespace
}  // namespace place
