// Checks on the shipped language resources: they match their readable sources, every entry
// survives the item splitter whole, and every key the program uses has a text in every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "resources/language.hpp"
#include "resources/resource_store.hpp"
#include "resources/utf16_text.hpp"

namespace quill {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = QUILL_SOURCE_DIR;

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string sourceOf(int language) {
  return readText(kSourceDir / "tools" / "lang" /
                  ("lang" + std::to_string(language) + ".utf8.ini"));
}

std::vector<std::string> committedKeys() {
  std::istringstream in(readText(kSourceDir / "tools" / "lang" / "keys.txt"));
  std::vector<std::string> keys;
  for (std::string k; in >> k;) keys.push_back(k);
  return keys;
}

// Every "Str" + three digits string literal in the program's sources.
std::set<std::string> keysUsedInSources() {
  std::set<std::string> keys;
  for (const auto& entry : fs::recursive_directory_iterator(kSourceDir / "src")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".h")) continue;
    const std::string text = readText(entry.path());
    // "Str" and three digits between double quotes.
    for (std::size_t at = text.find("\"Str"); at != std::string::npos;
         at = text.find("\"Str", at + 1)) {
      if (at + 8 >= text.size() || text[at + 7] != '"') continue;
      const std::string digits = text.substr(at + 4, 3);
      if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        keys.insert(text.substr(at + 1, 6));
    }
  }
  return keys;
}

class LanguageData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { texts_ = new LanguageTexts(LanguageTexts::fromResourceStore()); }
  static void TearDownTestSuite() {
    delete texts_;
    texts_ = nullptr;
  }
  static LanguageTexts* texts_;
};
LanguageTexts* LanguageData::texts_ = nullptr;

TEST_F(LanguageData, ResourcesMatchTheirSources) {
  for (int n = 1; n <= kLanguageCount; ++n) {
    SCOPED_TRACE("lang" + std::to_string(n));
    const auto bytes = findResource(languageSectionName(n));
    ASSERT_TRUE(bytes.has_value());
    ASSERT_GE(bytes->size(), 2u);
    EXPECT_EQ((*bytes)[0], 0xFF);
    EXPECT_EQ((*bytes)[1], 0xFE);
    EXPECT_EQ(bytes->size() % 2, 0u);

    const std::string source = sourceOf(n);
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(source.find('\r'), std::string::npos) << "sources use LF line ends";
    std::string expected;
    for (char c : source) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(decodeUtf16Le(*bytes), expected)
        << "run tools/lang/make_lang.py after editing tools/lang/lang" << n << ".utf8.ini";
  }
}

TEST_F(LanguageData, EveryLineIsOneEntryOfTheLanguagesSection) {
  // A value with an unquoted blank would split into two items and lose its tail; that shows
  // up here as fewer entries than lines.
  for (int n = 1; n <= kLanguageCount; ++n) {
    SCOPED_TRACE("lang" + std::to_string(n));
    const IniDocument* doc = texts_->document(n);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->sectionNames(), (std::vector<std::string_view>{languageSectionName(n)}));
    std::istringstream lines(sourceOf(n));
    std::size_t entryLines = 0;
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.front() != '[') ++entryLines;
    }
    EXPECT_EQ(doc->entries(languageSectionName(n)).size(), entryLines);
    for (const IniEntry& e : doc->entries(languageSectionName(n))) {
      EXPECT_EQ(doc->value(languageSectionName(n), e.key), e.value) << e.key << " repeats";
    }
  }
}

TEST_F(LanguageData, EveryUsedKeyHasATextInEveryLanguage) {
  const std::vector<std::string> listed = committedKeys();
  ASSERT_GE(listed.size(), 150u);
  std::set<std::string> keys(listed.begin(), listed.end());
  const std::set<std::string> used = keysUsedInSources();
  // The editor's own messages are among them: the scan must see the sources.
  EXPECT_TRUE(used.count("Str022") && used.count("Str101") && used.count("Str004"));
  keys.insert(used.begin(), used.end());
  keys.insert("FontName");
  keys.insert("Title");
  for (const std::string& key : keys) {
    for (int n = 1; n <= kLanguageCount; ++n) {
      EXPECT_FALSE(texts_->LanguageText(n, key).empty()) << key << " in lang" << n;
    }
  }
}

TEST_F(LanguageData, ShippedFontsAndTitles) {
  EXPECT_EQ(texts_->fontName(1), "FSSinclair");
  EXPECT_EQ(texts_->fontName(2), "微软雅黑");
  EXPECT_EQ(texts_->fontName(3), "Arial Narrow");
  EXPECT_EQ(texts_->title(3), "Corvane Gaming Mouse");
  for (int n = 1; n <= kLanguageCount; ++n) {
    EXPECT_TRUE(texts_->title(n).starts_with("Corvane ")) << "the brand stays in lang" << n;
  }
}

TEST_F(LanguageData, ButtonNamesRelabelToTheSameKeyInEveryLanguage) {
  // A button label re-labelled on a language switch must come out as the text its function has
  // in the new language. The lookup searches all three languages, so a name shared with another
  // key (in any language) must have the same texts as that key everywhere ("Stop": Str271, Str401).
  const std::vector<std::string> labelKeys = {
      "Str205", "Str210", "Str211", "Str212", "Str213", "Str214", "Str221", "Str222", "Str223",
      "Str231", "Str232", "Str233", "Str241", "Str242", "Str243", "Str251", "Str252", "Str253",
      "Str254", "Str260", "Str261", "Str262", "Str263", "Str264", "Str265", "Str266", "Str268",
      "Str269", "Str270", "Str271", "Str272", "Str273", "Str274", "Str275", "Str276", "Str277",
      "Str280", "Str281", "Str282", "Str283", "Str284", "Str285", "Str286", "Str290", "Str291",
      "Str292", "Str293", "Str600", "Str601", "Str602", "Str603", "Str604", "Str605", "Str606"};
  for (const std::string& key : labelKeys) {
    for (int from = 1; from <= kLanguageCount; ++from) {
      const std::string caption = texts_->LanguageText(from, key);
      for (int to = 1; to <= kLanguageCount; ++to) {
        EXPECT_EQ(texts_->relabel(caption, to), texts_->LanguageText(to, key))
            << key << " from lang" << from << " to lang" << to << " (found as "
            << texts_->FindTextKey(caption) << ")";
      }
    }
  }
}

}  // namespace
}  // namespace quill
