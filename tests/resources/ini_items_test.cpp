// UTF-16LE decoding, the item splitter and the INI reader of the language resources.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "resources/ini_items.hpp"
#include "resources/utf16_text.hpp"

namespace quill {
namespace {

// Each code unit is written low byte first, e.g. u'A' (0x0041) becomes 41 00, optionally after the
// mark FF FE.
std::vector<std::uint8_t> utf16le(std::u16string_view text, bool bom) {
  std::vector<std::uint8_t> out;
  if (bom) out = {0xFF, 0xFE};
  for (char16_t u : text) {
    out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  return out;
}

struct DecodeCase {
  // what labels the case in the failure message.
  const char* what;
  std::vector<std::uint8_t> bytes;
  std::string utf8;
};

// A mark is dropped only once and only at the start. An odd trailing byte is ignored. Each
// unpaired or reversed surrogate yields one replacement sequence, and the letter after it is still
// decoded. A NUL unit is kept in the output rather than ending the text.
TEST(Utf16Decode, KnownAnswersAndDamagedInput) {
  const std::vector<DecodeCase> cases = {
      {"empty", {}, ""},
      {"byte-order mark only", {0xFF, 0xFE}, ""},
      {"ASCII with mark", {0xFF, 0xFE, 'O', 0, 'K', 0}, "OK"},
      {"ASCII without mark", {'O', 0, 'K', 0}, "OK"},
      {"CJK: 左键", {0xE6, 0x5D, 0x2E, 0x95}, "\xE5\xB7\xA6\xE9\x94\xAE"},
      {"Latin-1: ã", {0xE3, 0x00}, "\xC3\xA3"},
      {"pair D83D DE00 is U+1F600", {0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
      {"odd trailing byte ignored", {'A', 0, 'B'}, "A"},
      {"mark then a single byte", {0xFF, 0xFE, 0x41}, ""},
      {"lone high surrogate at end", {'A', 0, 0x00, 0xD8}, "A\xEF\xBF\xBD"},
      {"high surrogate before a letter",
       {0x00, 0xD8, 'A', 0},
       "\xEF\xBF\xBD"
       "A"},
      {"lone low surrogate",
       {0x00, 0xDC, 'A', 0},
       "\xEF\xBF\xBD"
       "A"},
      {"reversed pair", {0x00, 0xDC, 0x00, 0xD8}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"FE FF is text, not a mark", {0xFE, 0xFF}, "\xEF\xBF\xBE"},
      {"a second mark is text", {0xFF, 0xFE, 0xFF, 0xFE}, "\xEF\xBB\xBF"},
      {"NUL is kept as a character", {0, 0, 'A', 0}, std::string("\0A", 2)},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(decodeUtf16Le(c.bytes), c.utf8) << c.what;
  }
}

struct SplitCase {
  const char* text;
  std::vector<std::string> items;
};

// Blanks, tabs, CR and LF split items. A quote groups an item only when it opens that item. Inside
// a group a doubled quote stands for one quote, and the closing quote ends the item even with no
// blank after it. An unclosed group runs to the end of the text. A quote in the middle of an item
// is kept as a plain character.
TEST(SplitItems, BlanksQuotesAndDoubledQuotes) {
  const std::vector<SplitCase> cases = {
      {"", {}},
      {" \t\r\n ", {}},
      {"a b\tc\r\nd", {"a", "b", "c", "d"}},
      {"Str001=Confirm 1", {"Str001=Confirm", "1"}},
      {"\"Str001=Confirm 1\"\r\nStr014=Macro", {"Str001=Confirm 1", "Str014=Macro"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"\"\"", {""}},
      {"\"\"\"\"", {"\""}},
      {"\"open to the end", {"open to the end"}},
      {"\"ends in a doubled quote\"\"", {"ends in a doubled quote\""}},
      {"\"a\"b c", {"a", "b", "c"}},
      {"ab\"cd ef\"", {"ab\"cd", "ef\""}},
      {"x=\"quoted value\"", {"x=\"quoted", "value\""}},
      {"\"tab\tand\nbreak\"", {"tab\tand\nbreak"}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(splitItems(c.text), c.items) << c.text;
  }
  // A NUL inside the text separates like a blank.
  EXPECT_EQ(splitItems(std::string_view("a\0b", 3)), (std::vector<std::string>{"a", "b"}));
}

// Entries before the first section are dropped. Section and key names match without regard to
// case. A ';' item is a comment even when quoted. "stray" has no '=' and is not an entry. The
// quoted "[ other ]" is trimmed to "other".
TEST(IniDocument, SectionsEntriesAndComments) {
  const IniDocument doc = IniDocument::fromText(
      "before=ignored\r\n"
      "[Lang3]\r\n"
      "\"FontName=Arial Narrow\"\r\n"
      "\" Str001 = Confirm 1 \"\r\n"
      "Str002=a=b\r\n"
      ";Str003=commented\r\n"
      "\";Str004=quoted comment\"\r\n"
      "stray\r\n"
      "Str005=\r\n"
      "Str006=first\r\n"
      "STR006=second\r\n"
      "\"[ other ]\"\r\n"
      "Str001=elsewhere\r\n"
      "[lang3]\r\n"
      "Str007=continued\r\n");

  EXPECT_EQ(doc.value("lang3", "FontName"), "Arial Narrow");
  EXPECT_EQ(doc.value("LANG3", "fontname"), "Arial Narrow");
  EXPECT_EQ(doc.value("lang3", "Str001"), "Confirm 1") << "key and value trimmed inside quotes";
  EXPECT_EQ(doc.value("lang3", "Str002"), "a=b") << "split at the first '='";
  EXPECT_EQ(doc.value("lang3", "Str003"), std::nullopt);
  EXPECT_EQ(doc.value("lang3", "Str004"), std::nullopt);
  EXPECT_EQ(doc.value("lang3", "Str005"), "") << "present but empty";
  EXPECT_EQ(doc.value("lang3", "Str006"), "first") << "the first of two entries counts";
  EXPECT_EQ(doc.value("lang3", "Str007"), "continued") << "a repeated section continues";
  EXPECT_EQ(doc.value("other", "Str001"), "elsewhere");
  EXPECT_EQ(doc.value("lang3", "before"), std::nullopt);
  EXPECT_EQ(doc.value("missing", "Str001"), std::nullopt);
  // Each section name is listed once, spelled as it first appeared.
  EXPECT_EQ(doc.sectionNames(), (std::vector<std::string_view>{"Lang3", "other"}));
  // Both Str006 entries are counted: FontName, Str001, Str002, Str005, Str006, STR006 and Str007
  // make 7, even though value returns only the first.
  EXPECT_EQ(doc.entries("lang3").size(), 7u);
  EXPECT_TRUE(doc.entries("missing").empty());
}

TEST(IniDocument, UnquotedBlanksBreakAnEntry) {
  // Blanks outside quotes split items, so these entries lose what follows the blank.
  const IniDocument doc = IniDocument::fromText(
      "[s]\r\nStr001=Confirm 1\r\nStr002 = spaced\r\nStr003= after\r\nStr004 =before\r\n");
  // The item "1" has no '=' and is dropped.
  EXPECT_EQ(doc.value("s", "Str001"), "Confirm");
  EXPECT_EQ(doc.value("s", "Str002"), std::nullopt);
  // "Str002 = spaced" gives the lone "=" entry first. The later "=before" also has the empty key,
  // but the first entry wins, so the value is "" and not "before".
  EXPECT_EQ(doc.value("s", ""), "") << "the lone '=' item is an entry with an empty key";
  EXPECT_EQ(doc.value("s", "Str003"), "");
  EXPECT_EQ(doc.value("s", "Str004"), std::nullopt);
  EXPECT_EQ(doc.value("s", "before"), std::nullopt) << "'=before' has the empty key";
}

// The items are "[a]", "x=1", "[", "b=2", "[]", "y=3", "[c]]" and "z=4". "[]" opens a section with
// an empty name, and "[c]]" loses only its outer brackets.
TEST(IniDocument, SectionItemNeedsBothBrackets) {
  const IniDocument doc = IniDocument::fromText("[a] x=1 [ b=2 [] y=3 [c]] z=4");
  EXPECT_EQ(doc.value("a", "x"), "1");
  EXPECT_EQ(doc.value("a", "b"), "2") << "'[' alone opens no section";
  EXPECT_EQ(doc.value("", "y"), "3");
  EXPECT_EQ(doc.value("c]", "z"), "4");
}

TEST(IniDocument, ReadsTheSameWithAndWithoutByteOrderMark) {
  const std::u16string text = u"[lang2]\r\nStr210=左键\r\n\"Title=Corvane 游戏鼠标\"\r\n";
  // Both texts must decode to the same document, because the decoder drops a leading mark.
  const IniDocument withMark = IniDocument::fromUtf16(utf16le(text, true));
  const IniDocument without = IniDocument::fromUtf16(utf16le(text, false));
  for (const IniDocument* doc : {&withMark, &without}) {
    EXPECT_EQ(doc->value("lang2", "Str210"), "左键");
    EXPECT_EQ(doc->value("lang2", "Title"), "Corvane 游戏鼠标");
    EXPECT_EQ(doc->sectionNames(), (std::vector<std::string_view>{"lang2"}));
  }
}

}  // namespace
}  // namespace quill
