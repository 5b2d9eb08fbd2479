#include "resources/layout_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

// A small resource in the shape of the shipped ones: banner lines, a title line inside the
// section, comments, blanks around "=", CR LF line ends.
const char* const kSample =
    "//************************************\r\n"
    "// layout of language 1\r\n"
    "//************************************\r\n"
    "[Org1]\r\n"
    "Section title without an equals sign\r\n"
    "; a comment = with an equals sign\r\n"
    "\r\n"
    "   M_L_W = 190   \r\n"
    "Btn_A2_Enable=1 \r\n"
    "\tSize_A\t=\t11\r\n"
    "Empty=\r\n"
    "Web = https://www.example.com/a=b \r\n"
    "M_L_W=999\r\n"
    "[other]\r\n"
    "Size_A=3\r\n"
    "[ORG1]\r\n"
    "Later=7\r\n";

TEST(LayoutText, ReadsEntriesWithTheLineRules) {
  const LayoutText t = LayoutText::parse(std::string_view(kSample), "org1");
  EXPECT_EQ(t.value("org1", "M_L_W"), "190");        // blanks around "=" and after the value
  EXPECT_EQ(t.value("ORG1", "m_l_w"), "190");        // names without regard to case
  EXPECT_EQ(t.value("org1", "Btn_A2_Enable"), "1");  // trailing blank vanishes
  EXPECT_EQ(t.value("org1", "Size_A"), "11");        // tabs count as blanks
  EXPECT_EQ(t.value("org1", "Empty"), "");           // present, empty
  EXPECT_EQ(t.value("org1", "Web"), "https://www.example.com/a=b");  // split at the first "="
  EXPECT_EQ(t.value("other", "Size_A"), "3");
  EXPECT_EQ(t.value("org1", "Later"), "7");  // a section named again continues the first
  EXPECT_FALSE(t.value("org1", "Missing"));
  EXPECT_FALSE(t.value("nowhere", "M_L_W"));
  // Banners, titles and comments match no key.
  EXPECT_FALSE(t.value("org1", "Section title without an equals sign"));
  EXPECT_FALSE(t.value("org1", "; a comment"));
  // The first of two entries with one key counts.
  EXPECT_EQ(t.keys("org1"), (std::vector<std::string_view>{"M_L_W", "Btn_A2_Enable", "Size_A",
                                                           "Empty", "Web", "Later"}));
}

TEST(LayoutText, LineEndsOtherThanCrLfAndEntriesBeforeAnySection) {
  const LayoutText t = LayoutText::parse(std::string_view("A=0\n[s]\nB=1\rC=2\r\n\nD=3"));
  EXPECT_FALSE(t.value("", "A"));
  EXPECT_EQ(t.value("s", "B"), "1");
  EXPECT_EQ(t.value("s", "C"), "2");
  EXPECT_EQ(t.value("s", "D"), "3");  // last line without an end
}

TEST(LayoutText, EightBitBytesAreKeptAsTheyAre) {
  const std::string text = "[org]\r\nPath=C:\\Macros\xE7\xE3o\\\r\n";
  const LayoutText t = LayoutText::parse(std::string_view(text));
  EXPECT_EQ(t.value("org", "Path"), "C:\\Macros\xE7\xE3o\\");
}

TEST(LayoutText, ParseIntAcceptsOnlySignedDecimals) {
  struct Case {
    const char* text;
    std::optional<int> want;
  };
  const Case cases[] = {
      {"190", 190},
      {"-1", -1},
      {"+5", 5},
      {"007", 7},
      {"0", 0},
      {"-0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"1 0", std::nullopt},
      {"0x10", std::nullopt},
      {"$10", std::nullopt},
      {"1.5", std::nullopt},
      {"abc", std::nullopt},
      {"12a", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseLayoutInt(c.text), c.want) << '"' << c.text << '"';
}

TEST(LayoutKeyReader, StopsAtTheFirstBadKeyAndNamesKeyAndValue) {
  const LayoutText t = LayoutText::parse(
      std::string_view("[org2]\r\nSize_A=11\r\nColor_A_R=12x\r\nColor_A_G=5\r\n"), "org2");
  LayoutKeyReader r(t, "org2");
  EXPECT_EQ(r.readInt("Size_A"), 11);
  EXPECT_FALSE(r.readInt("Color_A_R"));
  ASSERT_TRUE(r.failed());
  EXPECT_FALSE(r.readInt("Color_A_G"));  // present and numeric, but reading has stopped
  const LayoutError& e = *r.error();
  EXPECT_EQ(e.kind, LayoutError::Kind::NotANumber);
  EXPECT_EQ(e.key, "Color_A_R");
  EXPECT_EQ(e.value, "12x");
  const std::string msg = e.message();
  EXPECT_NE(msg.find("\"Color_A_R\""), std::string::npos) << msg;
  EXPECT_NE(msg.find("\"12x\""), std::string::npos) << msg;
  EXPECT_NE(msg.find("org2"), std::string::npos) << msg;
}

TEST(LayoutKeyReader, MissingKeyAndMissingSectionNameTheKey) {
  const LayoutText t = LayoutText::parse(std::string_view("[org]\r\nWeb=\r\n"), "org");
  {
    LayoutKeyReader r(t, "org");
    EXPECT_EQ(r.readText("Web"), "");  // present and empty is fine for text
    EXPECT_FALSE(r.readText("Path"));
    ASSERT_TRUE(r.failed());
    EXPECT_EQ(r.error()->kind, LayoutError::Kind::MissingKey);
    EXPECT_EQ(r.error()->key, "Path");
    EXPECT_NE(r.error()->message().find("\"Path\""), std::string::npos);
  }
  {
    LayoutKeyReader r(t, "org7");
    EXPECT_FALSE(r.readInt("Size_A"));
    ASSERT_TRUE(r.failed());
    EXPECT_EQ(r.error()->key, "Size_A");
    EXPECT_EQ(r.error()->section, "org7");
  }
  {
    // An empty value is present but not a number.
    LayoutKeyReader r(t, "org");
    EXPECT_FALSE(r.readInt("Web"));
    EXPECT_EQ(r.error()->kind, LayoutError::Kind::NotANumber);
    EXPECT_EQ(r.error()->value, "");
  }
}

TEST(LayoutText, ArbitraryBytesNeverBreakTheParser) {
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk.push_back(static_cast<char>((i * 131 + 7) % 256));
  junk += "\r\n[x\r\n]=\r\n[\r\n=\r\n[]\r\n=v\r\n[zz_tail]\r\nk = -3\r\n";
  const LayoutText t = LayoutText::parse(std::string_view(junk));
  EXPECT_EQ(t.value("zz_tail", "k"), "-3");
  LayoutKeyReader r(t, "zz_tail");
  EXPECT_EQ(r.readInt("k"), -3);
}

}  // namespace
}  // namespace quill
