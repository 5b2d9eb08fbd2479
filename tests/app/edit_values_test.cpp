/*
 * Checks the hexadecimal and decimal edit helpers: turning values into text and back, reading
 * pasted text, and filtering typed characters.
 */
#include "app/edit_values.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace quill {
namespace {

TEST(HexEdit, WritesAndReadsValues) {
  struct Case {
    long long v;
    const char* text;
  } cases[] = {{255, "FF"}, {256, "100"}, {10, "A"}, {15, "F"},
               {16, "10"},  {0, ""},      {-3, ""},  {0xBEEF, "BEEF"}};
  for (const Case& c : cases) {
    EXPECT_EQ(hexEditText(c.v), c.text) << c.v;
    EXPECT_EQ(hexEditValue(c.text), c.v < 0 ? 0 : c.v) << c.text;
  }
  // Lower-case hex digits read the same as upper case.
  EXPECT_EQ(hexEditValue("ff"), 255);
}

// Pasted text reads as 0 unless all of it is digits in the edit's base. Signs, spaces and a 0x
// prefix all read 0. "12a" is valid hexadecimal (0x12A) but reads 0 as decimal. Values that are
// too large stop at the long long maximum, and leading zeros are accepted.
TEST(Edits, PastedTextReadsZeroUnlessItIsANumberAndOverflowSaturates) {
  constexpr long long kMax = std::numeric_limits<long long>::max();
  struct Case {
    const char* pasted;
    long long hex;  // what THexEdit reads
    long long dec;  // what TIntEdit reads
  } cases[] = {
      {"xyz", 0, 0},
      {"12 34", 0, 0},
      {"-5", 0, 0},
      {"0x10", 0, 0},
      {"12a", 0x12A, 0},
      {"", 0, 0},
      {"99999999999999999999", kMax, kMax},
      {"99999999999999999999999", kMax, kMax},
      {"FFFFFFFFFFFFFFFFFFFF", kMax, 0},
      {"7FFFFFFFFFFFFFFF", kMax, 0},
      {"9223372036854775807", kMax, kMax},
      {"9223372036854775808", kMax, kMax},
      {"00000000000000000000000042", 0x42, 42},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hexEditValue(c.pasted), c.hex) << c.pasted;
    EXPECT_EQ(intEditValue(c.pasted), c.dec) << c.pasted;
  }
}

TEST(IntEdit, WritesAndReadsValues) {
  EXPECT_EQ(intEditText(-5), "");
  EXPECT_EQ(intEditValue(intEditText(-5)), 0);
  EXPECT_EQ(intEditText(1200), "1200");
  EXPECT_EQ(intEditValue("1200"), 1200);
  EXPECT_EQ(intEditValue("007"), 7);
}

TEST(Edits, TypedCharactersAreFiltered) {
  // Backspace is accepted by both edits. Hexadecimal takes both letter cases, and decimal takes
  // only digits.
  for (char c : std::string("0123456789abcdefABCDEF\b")) EXPECT_TRUE(hexEditAccepts(c)) << c;
  for (char c : std::string("gG-x .")) EXPECT_FALSE(hexEditAccepts(c)) << c;
  for (char c : std::string("0123456789\b")) EXPECT_TRUE(intEditAccepts(c)) << c;
  for (char c : std::string("aF-.")) EXPECT_FALSE(intEditAccepts(c)) << c;
}

}  // namespace
}  // namespace quill
