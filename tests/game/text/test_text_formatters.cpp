// Value formatters and the number routines under them.
#include "text_fixture.h"

namespace kt {
namespace {

using Formatters = Text;

// Formatter codes of the escapes (textc's table): the ones modules name by number are fixed.
enum Code : uint32_t {
  // The ending names the register a formatter takes its value from. After the code, Id takes the
  // registers in the order d1, d2, d3, a2, a3, so kDecA2 reads the fifth argument.
  kNothing = 0x3000,
  kStrA2 = 0x3001,
  kStrA3 = 0x3002,
  kDecA2 = 0x3003,
  kDecD1 = 0x3004,
  kDecD2 = 0x3005,
  kDecD3 = 0x3006,
  kDecA3 = 0x3007,
  kTextA2 = 0x3008,
  kTextA3 = 0x3009,
  kTextD1 = 0x300A,
  kTextD2 = 0x300B,
  kTextD3 = 0x300C,
  kDateYearD1 = 0x300D,
  kDateYearD2 = 0x300E,
  kDateYearD3 = 0x300F,
  kTimeD1 = 0x3010,
  kTimeD2 = 0x3011,
  kTimeD3 = 0x3012,
  kDateYearToday = 0x3013,
  kDateD1 = 0x3014,
  kDateD2 = 0x3015,
  kDateD3 = 0x3016,
  kWrappedA2 = 0x3017,
  kScaledD1 = 0x3018,
  kScaledD2 = 0x3019,
  kScaledD3 = 0x301A,
  kHexD1 = 0x301B,
  kHexD2 = 0x301C,
  kHexD3 = 0x301D,
  kTenthsD1 = 0x301E,
  kTenthsD2 = 0x301F,
  kTenthsD3 = 0x3020,
  kHundredthsD1 = 0x3021,
  kHundredthsD2 = 0x3022,
  kHundredthsD3 = 0x3023,
  kThousandthsD1 = 0x3024,
  kThousandthsD2 = 0x3025,
  kThousandthsD3 = 0x3026,
  kAmountD1 = 0x3027,
  kAmountD2 = 0x3028,
  kAmountD3 = 0x3029,
};

// The font's small capitals A to F, as hexadecimal digits.
std::string Hex(const std::string& digits) {
  std::string s;
  // A becomes 139 and F becomes 144, while 0 to 9 stay as they are, so "000000FF" turns into six
  // zeros and two bytes of 144.
  for (char c : digits) s += c >= 'A' ? char(139 + (c - 'A')) : c;
  return s;
}

TEST_F(Formatters, GameDatesAcrossMonthYearAndLeapBoundaries) {
  // Day 0 is 1 January of year 0, and every fourth year is long with no exception for centuries:
  // 3200 x 365.25 = 1168800, and four years take 1461 days. The last day that prints, 95748095, is
  // one short of 262144 such years.
  struct {
    uint32_t code, day;
    const char* out;
  } cases[] = {
      {kDateYearD1, 1168800, "1-Jan-3200"},  // a new game's first day
      {kDateYearD1, 1168800 + 30, "31-Jan-3200"},
      {kDateYearD1, 1168800 + 31, "1-Feb-3200"},
      {kDateYearD1, 1168800 + 59, "29-Feb-3200"},  // 3200 is a long year
      {kDateYearD1, 1168800 + 60, "1-Mar-3200"},
      {kDateYearD1, 1169165, "31-Dec-3200"},
      {kDateYearD1, 1169166, "1-Jan-3201"},
      {kDateYearD1, 1169166 + 58, "28-Feb-3201"},
      {kDateYearD1, 1169225, "1-Mar-3201"},  // index 59 of a short year is read at 60
      {kDateYearD1, 1168800 + 1460, "31-Dec-3203"},
      {kDateYearD1, 1168800 + 1461, "1-Jan-3204"},
      {kDateD1, 0, "1-Jan"},
      {kDateD1, 59, "29-Feb"},
      {kDateYearD1, 366 + 365 + 365 + 364, "31-Dec-3"},
      {kDateYearD1, 95748095, "31-Dec-262143"},
      {kDateYearD1, 95748096, ""},  // past what the calendar counts: an empty text
      {kDateYearD1, 0xFFFFFFFF, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(Id(c.code, c.day)), c.out) << c.day;
  // This looks at the last case of the loop, so a case with an empty text has to stay at the end
  // of the table: a0 then stands just past the lone zero byte.
  EXPECT_EQ(Regs[8], kTextBuffer + 1) << "the empty date is terminated";
}

TEST_F(Formatters, EveryDateEntryReadsItsRegister) {
  // The other registers hold 1 and 2, which would print as 2 and 3 January, so an entry that reads
  // the wrong register fails.
  const uint32_t day = 1169166;
  EXPECT_EQ(Str(Id(kDateD1, day, 1, 2)), "1-Jan");
  EXPECT_EQ(Str(Id(kDateD2, 1, day, 2)), "1-Jan");
  EXPECT_EQ(Str(Id(kDateD3, 1, 2, day)), "1-Jan");
  EXPECT_EQ(Str(Id(kDateYearD2, 1, day, 2)), "1-Jan-3201");
  EXPECT_EQ(Str(Id(kDateYearD3, 1, 2, day)), "1-Jan-3201");
  // Today's date comes from gameClockDay and not from a register; the day set here is one before
  // the day used above, which moves the year back to 3200.
  SetL(gameClockDay, 1169165);
  EXPECT_EQ(Str(Id(kDateYearToday, 1, 2, 3)), "31-Dec-3200");
}

TEST_F(Formatters, TimesOfDay) {
  // A day is the full 32-bit range, and a second is taken as 49710 units, the whole part of 2^32 /
  // 86400. 86400 such seconds make 4294944000, so the 23296 units left over at the end of the
  // range print as 24:00:00.
  struct {
    uint32_t t;
    const char* out;
  } cases[] = {
      {0, "0:00:00"},
      {49709, "0:00:00"},
      {49710, "0:00:01"},
      {99420, "0:00:02"},
      {49710u * 3599, "0:59:59"},
      {49710u * 3600, "1:00:00"},
      {0x80000000u, "12:00:00"},
      {49710u * 86399, "23:59:59"},
      {49710u * 86400 - 1, "23:59:59"},
      {49710u * 86400, "24:00:00"},  // the last units of a day
      {0xFFFFFFFFu, "24:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(Id(kTimeD1, c.t)), c.out) << c.t;
  EXPECT_EQ(Str(Id(kTimeD2, 7, 99420, 7)), "0:00:02");
  EXPECT_EQ(Str(Id(kTimeD3, 7, 7, 99420)), "0:00:02");
}

TEST_F(Formatters, ScaledNumbersTakeTheSmallUnitUpTo290909) {
  // The small unit fits 3v + v/2 - v/16 tenths with each quotient cut: 290909 gives 872727 +
  // 145454 - 18181 = 1000000, the largest that still prints in km. Above it the values fit 390 Mkm
  // for 4096000, cut after two places and not rounded: 290910 gives 27.699 and prints 27.69.
  struct {
    int32_t v;
    const char* out;
  } cases[] = {
      {0, "0.0 km"},
      {-1, "-0.3 km"},
      {1, "0.3 km"},
      {16, "5.5 km"},  // 48 + 8 - 1 = 55 tenths
      {290909, "100000.0 km"},
      {290910, "27.69 Mkm"},
      {4096000, "390.00 Mkm"},
      {0x7FFFFFFF, "204472.31 Mkm"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(Id(kScaledD1, uint32_t(c.v))), c.out) << c.v;
  EXPECT_EQ(Str(Id(kScaledD2, 0, 16)), "5.5 km");
  EXPECT_EQ(Str(Id(kScaledD3, 0, 0, 290910)), "27.69 Mkm");
}

TEST_F(Formatters, DecimalsWithAFixedNumberOfPlaces) {
  // The lowest 32-bit value is written as -2147483647 - 1 because 2147483648 does not fit an int.
  // It has no positive counterpart in 32 bits, so it tries the sign handling at its limit.
  struct {
    uint32_t code;
    int32_t v;
    const char* out;
  } cases[] = {
      {kTenthsD1, 5, "0.5"},          {kHundredthsD1, 5, "0.05"},   {kThousandthsD1, 5, "0.005"},
      {kTenthsD1, 1234, "123.4"},     {kHundredthsD1, 1234, "12.34"}, {kThousandthsD1, 1234, "1.234"},
      {kTenthsD1, -5, "-0.5"},        {kTenthsD1, 0, "0.0"},        {kThousandthsD1, -1234, "-1.234"},
      {kHundredthsD1, -2147483647 - 1, "-21474836.48"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(Id(c.code, uint32_t(c.v))), c.out) << c.v;
  EXPECT_EQ(Str(Id(kTenthsD2, 0, 15)), "1.5");
  EXPECT_EQ(Str(Id(kTenthsD3, 0, 0, 15)), "1.5");
  EXPECT_EQ(Str(Id(kHundredthsD2, 0, 15)), "0.15");
  EXPECT_EQ(Str(Id(kHundredthsD3, 0, 0, 15)), "0.15");
  EXPECT_EQ(Str(Id(kThousandthsD2, 0, 15)), "0.015");
  EXPECT_EQ(Str(Id(kThousandthsD3, 0, 0, 15)), "0.015");
}

TEST_F(Formatters, AmountsDecimalsAndHexFromEachRegister) {
  // The fields follow the argument order of Id. An amount of zero prints a bare dash without the
  // unit, and a hexadecimal value always has eight digits.
  struct {
    uint32_t code, d1, d2, d3, a2, a3;
    std::string out;
  } cases[] = {
      {kAmountD1, 0, 9, 9, 9, 9, "-"},
      {kAmountD1, 12, 0, 0, 0, 0, "12t"},
      {kAmountD1, uint32_t(-3), 0, 0, 0, 0, "-3t"},
      {kAmountD2, 0, 4, 0, 0, 0, "4t"},
      {kAmountD3, 0, 0, 5, 0, 0, "5t"},
      {kDecD1, uint32_t(-42), 1, 2, 3, 4, "-42"},
      {kDecD2, 1, uint32_t(-42), 2, 3, 4, "-42"},
      {kDecD3, 1, 2, uint32_t(-42), 3, 4, "-42"},
      {kDecA2, 1, 2, 3, uint32_t(-42), 4, "-42"},
      {kDecA3, 1, 2, 3, 4, uint32_t(-42), "-42"},
      {kHexD1, 255, 0, 0, 0, 0, Hex("000000FF")},
      {kHexD2, 0, 0x12AB34CD, 0, 0, 0, Hex("12AB34CD")},
      {kHexD3, 0, 0, 0xFFFFFFFF, 0, 0, Hex("FFFFFFFF")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Str(Id(c.code, c.d1, c.d2, c.d3, c.a2, c.a3)), c.out) << std::hex << c.code;
    // A text can hold several escapes that read these registers, as "50 fps 2 col" does in the
    // next test, so a formatter that changed one would spoil the values printed after it.
    EXPECT_EQ(Regs[1], c.d1) << "d1 given back";
    EXPECT_EQ(Regs[2], c.d2) << "d2 given back";
    EXPECT_EQ(Regs[3], c.d3) << "d3 given back";
  }
}

TEST_F(Formatters, StringAndTextArguments) {
  // The pair 253, 8 comes out as 30, 8, so a string argument is not copied byte for byte. The
  // closing zero ends it and is not part of the result.
  Poke(kScratch + 0x400, {'h', 'i', 253, 8, '!', 0});
  Poke(kScratch + 0x500, B_("ab ab ab ab"));
  // The zero goes right behind the 11 characters, at offset 0x0B; the longer string below has 19,
  // hence 0x13.
  MemWriteByte(kScratch + 0x50B, 0);
  EXPECT_EQ(Id(kStrA2, 0, 0, 0, kScratch + 0x400), (Bytes{'h', 'i', 30, 8, '!'}));
  EXPECT_EQ(Id(kStrA3, 0, 0, 0, 0, kScratch + 0x400), (Bytes{'h', 'i', 30, 8, '!'}));
  // 40 pixels: "ab ab ab ab" is 38 wide and fits.
  EXPECT_EQ(Id(kWrappedA2, 0, 0, 0, kScratch + 0x500),
            (Bytes{'a', 'b', ' ', 'a', 'b', ' ', 'a', 'b', ' ', 'a', 'b'}));
  // Three of these words do not fit in 40 pixels, so the line breaks after the second. The 13
  // takes the place of the space there, and the length stays 19.
  Poke(kScratch + 0x500, B_("abab abab abab abab"));
  MemWriteByte(kScratch + 0x513, 0);
  EXPECT_EQ(Id(kWrappedA2, 0, 0, 0, kScratch + 0x500),
            (Bytes{'a', 'b', 'a', 'b', ' ', 'a', 'b', 'a', 'b', 13, 'a', 'b', 'a', 'b', ' ', 'a', 'b',
                   'a', 'b'}));
  EXPECT_EQ(Regs[7] & 0xFFFF, 40u) << "d7 = 40 after the wrapped argument";
  // The inserted text sees the same registers: $3010 formats d1 = $3010 as a time.
  EXPECT_EQ(Str(Id(kTextD1, 0x3010)), "0:00:00");
  // Text 2 prints d1 and d2. Here d2 is both the number of the text and its second value; in the
  // next three lines the number comes from d3, a2 or a3, and d2 is free to be 7.
  EXPECT_EQ(Str(Id(kTextD2, 50, 2, 7)), "50 fps 2 col");
  EXPECT_EQ(Str(Id(kTextD3, 50, 7, 2)), "50 fps 7 col");
  EXPECT_EQ(Str(Id(kTextA2, 50, 7, 0, 2)), "50 fps 7 col");
  EXPECT_EQ(Str(Id(kTextA3, 50, 7, 0, 0, 2)), "50 fps 7 col");
  Id(kNothing);
  EXPECT_EQ(rdbyte(kTextBuffer), 0) << "nothing, terminated";
  EXPECT_EQ(Regs[8], kTextBuffer + 1);
}

// The number routines called directly.
class Numbers : public Text {
 protected:
  // A negative pad picks the routine without padding, which must leave d1 at zero whatever it
  // held. Otherwise the pad goes in the low word of d1, and the 0x7777 above it shows that the
  // high word is neither used nor changed.
  std::string Decimal(int32_t v, int pad = -1) {
    Regs[0] = uint32_t(v);
    Regs[8] = kTextBuffer;
    if (pad < 0) {
      Regs[1] = 0x77777777;
      Regs[2] = 0x55555555;
      Call(zt3_sym::FormatSignedDecimal.addr);
      EXPECT_EQ(Regs[1], 0u);
    } else {
      Regs[1] = 0x77770000u | uint32_t(pad);
      Call(zt3_sym::FormatSignedDecimalPadded.addr);
      EXPECT_EQ(Regs[1], 0x77770000u | uint32_t(pad)) << "d1 kept";
    }
    EXPECT_EQ(Regs[2], 0u);
    const std::string s = Str(ReadText(kTextBuffer));
    // a0 ends one past the terminating zero, so the distance is the length of the text plus one.
    EXPECT_EQ(Regs[8], kTextBuffer + s.size() + 1);
    return s;
  }
};

TEST_F(Numbers, SignedDecimals) {
  // A pad of 1, 2 or 3 asks for at least pad + 1 digits, not counting the sign: 999 with pad 3
  // becomes 0999, while 1000 already has its four. The -1 selects the unpadded routine.
  struct {
    int32_t v;
    int pad;
    const char* out;
  } cases[] = {
      {0, -1, "0"},
      {7, -1, "7"},
      {-7, -1, "-7"},
      {100, -1, "100"},
      {1000000000, -1, "1000000000"},
      {2147483647, -1, "2147483647"},
      {-2147483647 - 1, -1, "-2147483648"},
      {5, 1, "05"},
      {5, 2, "005"},
      {5, 3, "0005"},
      {-5, 1, "-05"},
      {12345, 3, "12345"},
      {50, 2, "050"},
      {5, 4, "5"},  // no minimum for other values
      {5, 0, "5"},
      {999, 3, "0999"},
      {1000, 3, "1000"},
  };
  for (const auto& c : cases) EXPECT_EQ(Decimal(c.v, c.pad), c.out) << c.v << " pad " << c.pad;
}

TEST_F(Numbers, HexKeepsD0) {
  Regs[0] = 0x12AB34CD;
  Regs[8] = kTextBuffer;
  Call(zt3_sym::FormatHex32.addr);
  EXPECT_EQ(Str(ReadText(kTextBuffer)), Hex("12AB34CD"));
  EXPECT_EQ(Regs[0], 0x12AB34CDu);
  // The last digit is D, whose code is 139 + 3 = 142.
  EXPECT_EQ(Regs[1] & 0xFFFF, 141u + 1) << "the last digit's code";
  EXPECT_EQ(Regs[2] & 0xFFFF, 0xFFFFu);
  EXPECT_EQ(Regs[8], kTextBuffer + 9);
}

TEST_F(Numbers, ParseSignedDecimal) {
  // Only a leading minus counts as a sign, so "+5" stops at once with value 0. The stopping
  // character is consumed too, the closing zero included: "-12" moves a0 by 4 and a lone "-" by 2.
  // Values wrap at 32 bits, so 4294967296 gives 0.
  struct {
    const char* text;
    int32_t value;
    uint32_t consumed;  // a0 moves past the first character that is no digit
    uint8_t stop;
  } cases[] = {
      {"-12", -12, 4, 0}, {"007x", 7, 4, 'x'},         {"4294967296", 0, 11, 0},
      {"+5", 0, 1, '+'},  {" 5", 0, 1, ' '},           {"-", 0, 2, 0},
      {"12a", 12, 3, 'a'}, {"2147483648", -2147483647 - 1, 11, 0},
  };
  for (const auto& c : cases) {
    Poke(kScratch, B_(c.text));
    MemWriteByte(kScratch + uint32_t(strlen(c.text)), 0);
    Regs[8] = kScratch;
    Regs[1] = 0x12345678;
    Regs[3] = 0x33333333;
    // The parser is reached by its entry number, not by a symbol's address as the formatting
    // routines are, so the number here must follow the entry.
    CallEntry(109);
    EXPECT_EQ(int32_t(Regs[0]), c.value) << c.text;
    EXPECT_EQ(Regs[8], kScratch + c.consumed) << c.text;
    EXPECT_EQ(Regs[1] & 0xFF, c.stop) << c.text;
    EXPECT_EQ(Regs[3], 0x33333333u) << c.text;
  }
}

}  // namespace
}  // namespace kt
