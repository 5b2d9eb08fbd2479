#include "app/edit_values.hpp"

#include <gtest/gtest.h>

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
  EXPECT_EQ(hexEditValue("ff"), 255);
}

TEST(HexEdit, PastedTextThatIsNoNumberReadsZero) {
  for (const char* pasted : {"xyz", "12 34", "-5", "0x10", "FFFFFFFFFFFFFFFFFFFF"})
    EXPECT_EQ(hexEditValue(pasted), 0) << pasted;
  EXPECT_EQ(intEditValue("12a"), 0);
  EXPECT_EQ(intEditValue("99999999999999999999999"), 0);
}

TEST(IntEdit, WritesAndReadsValues) {
  EXPECT_EQ(intEditText(-5), "");
  EXPECT_EQ(intEditValue(intEditText(-5)), 0);
  EXPECT_EQ(intEditText(1200), "1200");
  EXPECT_EQ(intEditValue("1200"), 1200);
  EXPECT_EQ(intEditValue("007"), 7);
}

TEST(Edits, TypedCharactersAreFiltered) {
  for (char c : std::string("0123456789abcdefABCDEF\b")) EXPECT_TRUE(hexEditAccepts(c)) << c;
  for (char c : std::string("gG-x .")) EXPECT_FALSE(hexEditAccepts(c)) << c;
  for (char c : std::string("0123456789\b")) EXPECT_TRUE(intEditAccepts(c)) << c;
  for (char c : std::string("aF-.")) EXPECT_FALSE(intEditAccepts(c)) << c;
}

}  // namespace
}  // namespace quill
