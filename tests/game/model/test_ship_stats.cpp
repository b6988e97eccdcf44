// The stats records of the game's image: every ship type (models 20 to 78) and every other
// object the target read-out shows (80 to 88) has one, and the words the game's code reads
// lie in the ranges that code allows: the limits' signs and the steering classes, the
// weapon positions, a hull that can be divided by and quadrupled, a hold that takes its
// drive, a page distance that the scale bar can be divided by and that fills the picture,
// a type name that is a text, at most eight mounts, drive classes of the drive tables, and
// eyes and mounts inside the ship.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "harness.h"
#include "machine/body.h"
#include "zt3_symbols.h"

namespace {

using namespace zt3_sym;

constexpr int kDriveClasses = 15;  // DriveSpaceTable: classes 0 to 14

uint32_t Header(int model) { return DefaultModelTable.addr + (MemReadWord(DefaultModelTable.addr + uint32_t(model)) & 0xFFFF); }
int Word(uint32_t at) { return int16_t(MemReadWord(at)); }

// The text of a built-in text id, as CopyString finds it: "" past the table's texts.
std::string BuiltinText(int id) {
  const uint32_t table = BuiltinTextTable.addr;
  if (id < 0 || 2 * id >= (MemReadWord(table - 2) & 0xFFFF)) return "";
  std::string s;
  for (uint32_t at = table + uint32_t(int16_t(MemReadWord(table + 2 * uint32_t(id)))); MemReadByte(at) > 0 && s.size() < 64; at++)
    s += char(MemReadByte(at));
  return s;
}

TEST(ShipStats, EveryShipTypeHasARecordWithinTheRangesTheGameReads) {
  Harness_Reset();
  ASSERT_TRUE(Harness_Load(ZT3_IMAGE));
  const uint32_t empty = Header(0);
  std::set<std::string> names;
  int records = 0;
  const uint32_t tableEnd = [] {
    uint32_t end = 0xFFFFFFFF;
    for (const Sym& s : all)
      if (s.addr > DefaultModelTable.addr && s.addr < end) end = s.addr;
    return end;
  }();
  for (int model = 20; model <= 88; model += 2) {
    ASSERT_LT(DefaultModelTable.addr + uint32_t(model), tableEnd) << "model " << model << " is in the table";
    const uint32_t h = Header(model);
    const std::string what = "model " + std::to_string(model);
    // Model 52, the second starting ship, comes with the ship-control branch.
    if (h == empty && model == 52) continue;
    ASSERT_NE(h, empty) << what << ": every number from 20 to 88 is a model";
    ASSERT_NE(Word(h + 28), 0) << what << ": has a stats record";
    const uint32_t s = h + uint32_t(Word(h + 28));
    records++;
    const int e = Word(h + 10) + Word(h + 12), radius = MemReadWord(h + 14) & 0xFFFF;
    const double reach = std::ldexp(double(radius), Word(h + 10));  // the model's radius in position units

    // The limits: the forward one not negative, the sideways one not positive (the ship page
    // divides both by 54 and the set-up negates the second).
    EXPECT_GE(Word(s + 0), 0) << what;
    EXPECT_LE(Word(s + 2), 0) << what;
    EXPECT_GT(Word(s + 2), -32768) << what << ": its negation is a word";
    // The stat byte: 1 to 4 weapon positions, and bit 8 (a fuel scoop fits) only.
    const int statByte = MemReadWord(s + 4) & 0xFFFF;
    EXPECT_GE(statByte & 0xFF, 1) << what;
    EXPECT_LE(statByte & 0xFF, 4) << what;
    EXPECT_EQ(statByte & ~0x1FF, 0) << what;
    // The hull rating divides the read-outs and the jump range; four times it is the hull.
    const int hull = Word(s + 6);
    EXPECT_GT(hull, 0) << what;
    EXPECT_LE(4 * hull, 0xFFFF) << what;
    // The drive: a fitted class with its number twice, or a standard and a better class.
    const int drive = MemReadWord(s + 20) & 0xFFFF;
    int standard = drive & 0xFF;
    if (drive & 0x8000) {
      EXPECT_EQ(drive & 0x7FFF, standard) << what << ": a fitted drive's class in both places";
    } else if (model <= 78) {
      EXPECT_GE(drive >> 8, standard) << what << ": the better class is not below the standard";
      EXPECT_LT(drive >> 8, kDriveClasses) << what;
    }
    ASSERT_LT(standard, kDriveClasses) << what;
    if (model <= 78) {
      EXPECT_GE(standard, 1) << what << ": a ship has a drive";
    }
    // The hold takes the standard drive and leaves room.
    const int capacity = Word(s + 8);
    EXPECT_GT(capacity - Word(DriveSpaceTable.addr + 2 * uint32_t(standard)), 0) << what;
    // The page: 1,000 x the scale view units away, the scale bar 4,500 / it pixels; the
    // model about a third to a sixth of the distance across, so that it fills the picture.
    const int page = Word(s + 12);
    ASSERT_GE(page, 1) << what;
    EXPECT_LE(page, 4500) << what;
    const double across = reach / (1000.0 * page);
    EXPECT_GT(across, 0.12) << what << ": too small on the ship page";
    EXPECT_LT(across, 0.45) << what << ": too large on the ship page";
    // The type's name: a built-in text, one to each model.
    const std::string name = BuiltinText(Word(s + 14));
    EXPECT_FALSE(name.empty()) << what << ": the target line names a text";
    EXPECT_TRUE(names.insert(name).second) << what << ": " << name << " names one type";
    if (model <= 78) {
      EXPECT_GE(Word(s + 16), 1) << what << ": a crew limit of 0 or more";
    }
    EXPECT_GE(Word(s + 18), 0) << what;
    EXPECT_LE(Word(s + 18), 8) << what << ": eight equipment mounts at most";
    // Eyes and mounts, 8 position units a unit, lie within the model.
    for (int at = 24; at < 48; at += 2)
      EXPECT_LE(8.0 * std::abs(Word(s + uint32_t(at))), 1.1 * reach) << what << ": stats word +" << at;
    // The collision radius A is the model's size, not a fraction of it.
    const double radiusA = std::ldexp(double(MemReadWord(h + 22) & 0xFFFF), e - 8);
    EXPECT_GT(radiusA, 0.4 * reach) << what;
    EXPECT_LT(radiusA, 1.1 * reach) << what;
  }
  EXPECT_GE(records, 34);
}

// The Wren is also the escape capsule's replacement, whose fittings take 10 of its hold.
TEST(ShipStats, TheCapsulesReplacementHoldsItsFittings) {
  Harness_Reset();
  ASSERT_TRUE(Harness_Load(ZT3_IMAGE));
  constexpr int kFittings = 10;
  ASSERT_EQ(equ::ReplacementShip, equ::mdlWren);
  const uint32_t h = Header(equ::mdlWren);
  ASSERT_NE(Word(h + 28), 0);
  EXPECT_GE(Word(h + uint32_t(Word(h + 28)) + 8), kFittings) << "the capacity word";
}

}  // namespace
