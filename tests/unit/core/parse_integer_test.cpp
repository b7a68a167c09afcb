// ParseInteger: decimal and "$" hexadecimal numbers that fill the whole text, the position of
// the first character not accepted, and the profile's lower bound of decimals.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/profile.h"
#include "core/short_text.h"

namespace {

ShortText T(const std::string& s) { return MakeText(s.data(), s.size()); }

// Positions count from 1 and include leading blanks and the sign: "   2147483648" fails at 13,
// three blanks plus the tenth digit. When the text ends before any digit, the position is one past
// its end, so "" gives 1 and "-$" gives 3.
struct Case {
  std::string text;
  int32_t value;
  int errorPosition;
};

// Position 0 is success; a failure always gives the value 0.
const Case kCases[] = {
    {"12", 12, 0},
    {"   12", 12, 0},
    {"12 ", 0, 3},
    {"\t5", 0, 1},
    {"", 0, 1},
    {"   ", 0, 4},
    {"+", 0, 2},
    {"-", 0, 2},
    {"   -", 0, 5},
    {"-7", -7, 0},
    {"+7", 7, 0},
    {"  -5", -5, 0},
    {"-0", 0, 0},
    {"+-7", 0, 2},
    {"- 5", 0, 2},
    {"5x", 0, 2},
    {"1 2", 0, 2},
    {"$1F", 31, 0},
    {"$1f", 31, 0},
    {"$", 0, 2},
    {"-$", 0, 3},
    {"$G", 0, 2},
    {"$-1", 0, 2},
    {"$ff ", 0, 4},
    {"$1G", 0, 3},
    {"-$10", -16, 0},
    {"$FFFFFFFF", -1, 0},
    {"$80000000", INT32_MIN, 0},
    {"-$80000000", INT32_MIN, 0},
    {"$7fffffff", INT32_MAX, 0},
    {"$00000000FF", 255, 0},
    {"$100000000", 0, 10},
    {"$FFFFFFFFF", 0, 10},
    {"2147483647", 2147483647, 0},
    {"+2147483647", 2147483647, 0},
    {"0002147483647", 2147483647, 0},
    {"-2147483647", -2147483647, 0},
    // Out of range: the digit that left the range is reported.
    {"2147483648", 0, 10},
    {"9999999999", 0, 10},
    {"   2147483648", 0, 13},
    {"12345678901", 0, 11},
    {"-2147483649", 0, 11},
    {"99999999999999999999999", 0, 10},
};

TEST(ParseInteger, Table) {
  for (const Case& c : kCases) {
    ParsedInteger parsed = ParseInteger(T(c.text));
    EXPECT_EQ(parsed.value, c.value) << "text '" << c.text << "'";
    EXPECT_EQ(parsed.errorPosition, c.errorPosition) << "text '" << c.text << "'";
  }
}

// 4294967296 is 2 to the 32nd and would wrap to 0 in 32 bits, so the value 0 alone cannot tell a
// refusal from a wrong success. The nonzero position does.
TEST(ParseInteger, OutOfRangeDecimalsFailWithANonzeroPosition) {
  for (const char* text : {"2147483648", "9999999999", "-2147483649", "4294967296"}) {
    ParsedInteger parsed = ParseInteger(T(text));
    EXPECT_NE(parsed.errorPosition, 0) << text;
    EXPECT_EQ(parsed.value, 0) << text;
  }
}

TEST(ParseInteger, CharactersBehindTheLengthAreNotRead) {
  ShortText text = T("12x");
  // Only the length changes; the "x" still stands in the character array. A parser that ran past
  // the length would report position 3 instead of 0.
  text.length = 2;
  ParsedInteger parsed = ParseInteger(text);
  EXPECT_EQ(parsed.value, 12);
  EXPECT_EQ(parsed.errorPosition, 0);
}

TEST(ParseInteger, LowestNegativeDecimalAcceptedInDos) {
  // The limit is the largest magnitude allowed after a minus sign. 2147483648 is the magnitude of
  // INT32_MIN, one more than a positive decimal may reach.
  if (kNegativeDecimalLimit != 2147483648u) GTEST_SKIP() << "dos profile only";
  // Blanks and leading zeros must not count toward the range, so all three forms give the same
  // value.
  for (const char* text : {"-2147483648", "  -2147483648", "-002147483648"}) {
    ParsedInteger parsed = ParseInteger(T(text));
    EXPECT_EQ(parsed.value, INT32_MIN) << text;
    EXPECT_EQ(parsed.errorPosition, 0) << text;
  }
}

TEST(ParseInteger, LowestNegativeDecimalRefusedInOs2) {
  if (kNegativeDecimalLimit == 2147483648u) GTEST_SKIP() << "os2 profile only";
  // The last digit is the one that leaves the range.
  struct {
    const char* text;
    // The sign and ten digits put the last digit at 11; two leading blanks move it to 13.
    int position;
  } cases[] = {{"-2147483648", 11}, {"  -2147483648", 13}};
  for (const auto& c : cases) {
    ParsedInteger parsed = ParseInteger(T(c.text));
    EXPECT_EQ(parsed.value, 0) << c.text;
    EXPECT_EQ(parsed.errorPosition, c.position) << c.text;
  }
}

}  // namespace
