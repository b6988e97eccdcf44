// Module 16's fuel check (functions 1 and 2, and the codes that act as 1) and its list of drive
// ranges (function 3), against the models of their rules; the content of the drive tables.
#include <gtest/gtest.h>

#include <random>

#include "modules/jump_travel/jump_fixture.h"

namespace jump {
namespace {

class JumpFuel : public JumpTest {
 protected:
  // The fuel check on a ship of `model` (the player's ship, or another in slot 30).
  FuelResult Check(const FuelInput& in, int model) {
    const uint32_t r = in.player ? player : Object(30, 0x4F, model);
    MemWriteWord(r + modelNumber, uint32_t(model));
    MemWriteWord(StatsOf(model) + 6, in.m);
    MemWriteByte(r + driveClass, uint32_t(in.drive));
    MemWriteByte(r + spareFuelUnits, in.spare);
    SetW(eq::HeldItemCounts + 2 * 19, in.held19);
    SetW(eq::HeldItemCounts + 2 * 20, in.held20);
    SetW(eq::HeldItemCounts + 2 * 29, in.held29);
    SetW(eq::HoldUsed, in.holdUsed);
    Regs[A0] = r;
    Regs[D1] = 0xABCD0000u | in.dist;  // the high word is not read
    Regs[D5] = 0x5555AAAA;
    Service(uint32_t(in.code));
    EXPECT_EQ(Regs[A3], zt3_sym::ModuleHeader16.addr) << "a3 kept";
    // D is given with a refusal for the fuel only, the range of the fuel left for the player.
    if (Regs[D4] == 0xFFFFFFFF) Regs[D1] = 0;
    if (!in.player && int32_t(Regs[D0]) >= 0) Regs[D5] = 0;
    return {int32_t(Regs[D0]), Regs[D1], Regs[D2], Regs[D3], Regs[D4], uint16_t(Regs[D5]),
            uint16_t(W(eq::HeldItemCounts + 2 * 19)), uint16_t(W(eq::HeldItemCounts + 2 * 20)),
            uint16_t(W(eq::HeldItemCounts + 2 * 29)), uint16_t(W(eq::HoldUsed)),
            uint16_t(MemReadByte(r + spareFuelUnits) & 0xFF)};
  }
  static std::string Show(const FuelResult& r) {
    char b[200];
    snprintf(b, sizeof b, "d0 %d d1 %u d2 %d d3 %08x d4 %d d5 %u held %u/%u/%u used %u spare %u", r.d0, r.d1,
             int32_t(r.d2), r.d3, int32_t(r.d4), r.d5, r.held19, r.held20, r.held29, r.holdUsed, r.spare);
    return b;
  }
};

// The edges of the check, each against the model and with what it shows named.
TEST_F(JumpFuel, EdgesOfTheCheck) {
  const uint16_t tern = 45;  // 280,000 / 45: class 4 reaches 6,222
  struct Case {
    const char* what;
    FuelInput in;
    int model;
    int32_t d0;
    uint32_t d1;  // 0: not checked beyond the model
  } cases[] = {
      {"distance 0 refused", {tern, 4, 0, true, 2, 40, 0, 0, 60, 0}, eq::mdlTern, -1, 0},
      {"the whole range: q 65,535", {tern, 4, 6222, true, 1, 40, 0, 0, 60, 0}, eq::mdlTern, 1, 458745},
      {"one past the range refused", {tern, 4, 6223, true, 2, 40, 0, 0, 60, 0}, eq::mdlTern, -1, 0},
      {"distance 1", {tern, 4, 1, true, 1, 40, 0, 0, 60, 0}, eq::mdlTern, 1, 0},
      {"no fuel: d5 0", {tern, 4, 1, true, 1, 0, 0, 0, 60, 0}, eq::mdlTern, -1, 0},
      {"the fuel held exactly, taken", {tern, 4, 4445, true, 2, 11, 0, 0, 60, 0}, eq::mdlTern, 2, 0},
      {"one short", {tern, 4, 4445, true, 2, 10, 0, 0, 60, 0}, eq::mdlTern, -1, 0},
      {"class 9 burns item 19", {500, 9, 1500, true, 2, 80, 80, 0, 200, 0}, eq::mdlDrover, 2, 0},
      {"class 10 burns item 20 into 29", {36, 10, 20000, true, 2, 80, 80, 5, 200, 0}, eq::mdlLancet, 2, 0},
      {"distance 32,767", {20, 10, 32767, true, 1, 0, 80, 0, 0, 0}, eq::mdlMidge, 1, 0},
      {"distance 32,768", {20, 10, 32768, true, 1, 0, 80, 0, 0, 0}, eq::mdlMidge, 1, 0},
      {"from 32,768 the whole range: q 65,534", {20, 10, 47000, true, 1, 0, 80, 0, 0, 0}, eq::mdlMidge, 1, 458738},
      {"another ship's spare units", {tern, 4, 4445, false, 2, 0, 0, 0, 60, 11}, eq::mdlTern, 2, 0},
      {"another ship one short", {tern, 4, 4445, false, 2, 0, 0, 0, 60, 10}, eq::mdlTern, -1, 0},
      {"code 7 as code 1", {tern, 4, 100, true, 7, 40, 0, 0, 60, 0}, eq::mdlTern, 7, 0},
      {"class 15 refused", {tern, 15, 100, true, 2, 40, 0, 0, 60, 0}, eq::mdlTern, -1, 0},
      {"a hull of 0 refused", {0, 4, 100, true, 2, 40, 0, 0, 60, 0}, eq::mdlTern, -1, 0},
      {"no drive: no range", {tern, 0, 1, true, 2, 40, 0, 0, 60, 0}, eq::mdlTern, -1, 0},
  };
  for (const Case& c : cases) {
    const FuelResult want = RefFuel(c.in), got = Check(c.in, c.model);
    EXPECT_EQ(got, want) << c.what << "\n got  " << Show(got) << "\n want " << Show(want);
    EXPECT_EQ(got.d0, c.d0) << c.what;
    if (c.d1) EXPECT_EQ(got.d1, c.d1) << c.what;
    if (got.d0 < 0) EXPECT_EQ(got.d5, 0u) << c.what;
  }
  // The fuel exactly held leaves none, and no range.
  const FuelResult exact = Check({tern, 4, 4445, true, 2, 11, 0, 0, 60, 0}, eq::mdlTern);
  EXPECT_EQ(exact.held19, 0u);
  EXPECT_EQ(exact.d5, 0u);
  EXPECT_EQ(exact.holdUsed, 49u);
  // A refusal by the fuel gives the fuel and D; one by the distance -1.
  const FuelResult shortOf = Check({tern, 4, 4445, true, 2, 10, 0, 0, 60, 0}, eq::mdlTern);
  EXPECT_EQ(shortOf.d4, 11u);
  EXPECT_EQ(shortOf.held19, 10u) << "nothing taken";
  EXPECT_EQ(Check({tern, 15, 100, true, 2, 40, 0, 0, 60, 0}, eq::mdlTern).d4, 0xFFFFFFFFu);
}

// Another ship's fuel is a byte: an amount past 255 is compared whole, so it is refused even
// where its low byte would fit (a drive patched to reach that far).
TEST_F(JumpFuel, AnotherShipsAmountPastAByteIsRefused) {
  MemWriteLong(zt3_sym::JumpDriveTable.addr + 8 * 9, 60000000);
  const FuelInput in{1400, 9, 40000, false, 2, 0, 0, 0, 0, 255};  // fuel 2,800: its low byte 240
  const FuelResult got = Check(in, eq::mdlLeviathan);
  EXPECT_EQ(got.d4, 2800u);
  EXPECT_EQ(got.d0, -1);
  EXPECT_EQ(got.spare, 255u);
  EXPECT_EQ(got, RefFuel(in));
}

// 10,000 random cases: any ship type, drive class, distance, fuel and code.
TEST_F(JumpFuel, RandomCasesAgreeWithTheModel) {
  std::mt19937 g(48);
  for (int i = 0; i < 10000; i++) {
    const int model = 20 + 2 * int(g() % 30);
    FuelInput in{};
    in.m = uint16_t(AbsW(StatsOf(model) + 6));
    in.drive = int(g() % 15);
    const uint32_t maxRange = std::min<uint32_t>(DriveRange(in.drive) / in.m, 0xFFFF);
    in.dist = uint16_t(g() % 4 ? g() % (maxRange + 2) : g());
    in.player = g() % 4 != 0;
    in.code = int(g() % 2) + 1 + (g() % 8 == 0 ? 4 : 0);  // 1, 2, or 5 and 6 (as 1)
    in.held19 = uint16_t(g() % 200), in.held20 = uint16_t(g() % 200), in.held29 = uint16_t(g() % 100);
    in.holdUsed = uint16_t(in.held19 + g() % 100), in.spare = uint16_t(g() % 256);
    const FuelResult want = RefFuel(in), got = Check(in, model);
    ASSERT_EQ(got, want) << "case " << i << " model " << model << " class " << in.drive << " distance " << in.dist
                         << "\n got  " << Show(got) << "\n want " << Show(want);
  }
}

// Function 3: the ranges of classes 2 to 8 for a model, 0 for a drive that takes the room or
// for a range below 300.
TEST_F(JumpFuel, ListJumpRangesByTheRoomAndTheLeastRange) {
  auto list = [&](int model) {
    Regs[D1] = uint32_t(model);
    Service(3);
    EXPECT_EQ(Regs[A3], zt3_sym::ModuleHeader16.addr) << "a3 kept";
    return std::vector<uint32_t>{Regs[D1], Regs[D2], Regs[D3], Regs[D4], Regs[D5], Regs[D6], Regs[D7]};
  };
  auto ref = [](uint16_t m, uint16_t k) {
    std::vector<uint32_t> out;
    for (int c = 2; c <= 8; c++) {
      uint32_t r = DriveSpace(c) < k && m ? std::min<uint32_t>(DriveRange(c) / m, 0xFFFF) : 0;
      out.push_back(r < 300 ? 0 : r);
    }
    return out;
  };
  for (int model = 20; model <= 78; model += 2) {
    const uint32_t s = StatsOf(model);
    EXPECT_EQ(list(model), ref(uint16_t(AbsW(s + 6)), uint16_t(AbsW(s + 8)))) << model;
  }
  // A room equal to class 4's space leaves it out; one more lists it.
  const uint32_t s = StatsOf(eq::mdlTern);
  MemWriteWord(s + 6, 45);
  MemWriteWord(s + 8, DriveSpace(4));
  EXPECT_EQ(list(eq::mdlTern)[2], 0u);
  MemWriteWord(s + 8, DriveSpace(4) + 1u);
  EXPECT_EQ(list(eq::mdlTern)[2], 280000u / 45);
  // Ranges of 299 and 300: a hull that puts class 2 (140,000) just under and at 300.
  MemWriteWord(s + 8, 1000);
  MemWriteWord(s + 6, 468);
  EXPECT_EQ(140000u / 468, 299u);
  EXPECT_EQ(list(eq::mdlTern)[0], 0u);
  MemWriteWord(s + 6, 466);
  EXPECT_EQ(140000u / 466, 300u);
  EXPECT_EQ(list(eq::mdlTern)[0], 300u);
  MemWriteWord(s + 6, 0);
  EXPECT_EQ(list(eq::mdlTern), std::vector<uint32_t>(7, 0)) << "a hull of 0 lists nothing";
}

// Function 4 does nothing; function 0 is the arrival (test_jump_arrival.cpp).
TEST_F(JumpFuel, FunctionFourReturnsAtOnce) {
  for (int i = 0; i < 8; i++) Regs[i] = 0x1000u + uint32_t(i);
  Regs[D0] = 4;
  Slot(7);
  for (int i = 1; i < 8; i++) EXPECT_EQ(Regs[i], 0x1000u + uint32_t(i));
  EXPECT_TRUE(requests.empty());
}

// The drive source gives the three tables one list: the space, the jump entry and the rating
// of each class; and every ship type's drives keep the arithmetic within its words.
TEST_F(JumpFuel, DriveTablesAreOneSourceAndFitEveryShip) {
  for (int c = 0; c < 15; c++) {
    EXPECT_EQ(DriveSpace(c), AbsW(zt3_sym::DriveSpaceTable.addr + 2 * uint32_t(c))) << c;
    EXPECT_EQ(AbsW(zt3_sym::JumpDriveTable.addr + 8 * uint32_t(c) + 6), AbsW(zt3_sym::DriveRatingTable.addr + 2 * uint32_t(c))) << c;
    EXPECT_LT(DriveRange(c), 1310785536u) << c;
    if (c > 1) EXPECT_GT(DriveRange(c), DriveRange(c < 10 ? c - 1 : c == 10 ? 1 : c - 1)) << "a better class goes farther";
  }
  EXPECT_EQ(DriveRange(0), 0u) << "no drive, no jump";
  for (int model = 20; model <= 78; model += 2) {
    const uint32_t s = StatsOf(model);
    const uint32_t m = AbsW(s + 6), drive = AbsW(s + 20);
    ASSERT_NE(m, 0u) << model;
    std::vector<int> classes;
    if (drive & 0x8000) classes = {int(drive & 0xFF)};
    else classes = {int(drive >> 8 & 0xFF), int(drive & 0xFF)};
    for (int c : classes) {
      EXPECT_LT(DriveRange(c) / m, 65536u) << "model " << model << " class " << c;
      if (c) EXPECT_GE(DriveRange(c) / m, 300u) << "model " << model << " class " << c << ": a jump worth listing";
    }
  }
}

}  // namespace
}  // namespace jump
