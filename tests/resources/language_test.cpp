// Language texts, the reverse lookup and re-labelling, on small made-up resources and on the
// shipped ones.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "resources/language.hpp"

namespace quill {
namespace {

std::vector<std::uint8_t> utf16le(std::u16string_view text) {
  std::vector<std::uint8_t> out = {0xFF, 0xFE};
  for (char16_t u : text) {
    out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  return out;
}

// Three small resources; each test below is about one thing they hold.
class MadeUpLanguages : public ::testing::Test {
 protected:
  MadeUpLanguages()
      : lang1_(utf16le(u"[lang1]\r\n"
                       u"\"Str210=Botão Esquerdo\"\r\n"
                       u"Str271=Parar\r\nStr401=Parar\r\n"
                       u"Str300=Shared\r\n"
                       u"Str001=Confirm 1\r\n"  // unquoted: only "Confirm" is kept
                       u"Str5=Five\r\nStr050=Fifty\r\nStr801=Beyond\r\n")),
        lang2_(utf16le(u"[lang1]\r\nStr210=wrong section\r\n[lang2]\r\nStr210=左键\r\n")),
        lang3_(utf16le(u"[lang3]\r\n\"Str210=Left Key\"\r\nStr271=Stop\r\nStr401=Stop\r\n"
                       u"Str250=Shared\r\n\"Str009=Save Profile\"\r\n")),
        texts_(LanguageTexts::fromResources({lang1_, lang2_, lang3_})) {}

  std::vector<std::uint8_t> lang1_, lang2_, lang3_;
  LanguageTexts texts_;
};

TEST_F(MadeUpLanguages, LanguageTextReadsOnlyTheLanguagesOwnSection) {
  EXPECT_EQ(texts_.LanguageText(1, "Str210"), "Botão Esquerdo");
  EXPECT_EQ(texts_.LanguageText(2, "Str210"), "左键") << "not the [lang1] section of lang2";
  EXPECT_EQ(texts_.LanguageText(3, "str210"), "Left Key");
  EXPECT_EQ(texts_.LanguageText(1, "Str001"), "Confirm");
}

TEST_F(MadeUpLanguages, MissingKeyOrLanguageGivesTheEmptyText) {
  EXPECT_EQ(texts_.LanguageText(3, "Str009"), "Save Profile");
  EXPECT_EQ(texts_.LanguageText(1, "Str009"), "") << "a section without Str009";
  EXPECT_EQ(texts_.LanguageText(0, "Str210"), "");
  EXPECT_EQ(texts_.LanguageText(4, "Str210"), "");
  EXPECT_EQ(LanguageTexts().LanguageText(1, "Str210"), "");
}

TEST_F(MadeUpLanguages, FindTextKeyFollowsItsWalk) {
  struct Case {
    const char* text;
    const char* key;
  };
  const std::vector<Case> cases = {
      {"Botão Esquerdo", "Str210"},
      {"左键", "Str210"},
      {"Stop", "Str401"},  // Str271 and Str401: the higher number wins
      {"Parar", "Str401"},
      {"Shared", "Str250"},  // lang1 Str300 and lang3 Str250: the later language wins
      {"Five", "Str5"},      // the walk writes numbers without leading zeros
      {"Fifty", ""},         // "Str050" is never read: the walk reads "Str50"
      {"Confirm", ""},       // "Str001" is never read either
      {"Beyond", ""},        // past 800
      {"wrong section", ""},
      {"My Macro", ""},
      {"left key", ""},  // texts compare exactly
      {"", "Str800"},    // a missing key reads as empty, and Str800 is read last
  };
  for (const Case& c : cases) EXPECT_EQ(texts_.FindTextKey(c.text), c.key) << c.text;
}

TEST_F(MadeUpLanguages, RelabelTranslatesFoundTextsAndKeepsOthers) {
  EXPECT_EQ(texts_.relabel("Left Key", 1), "Botão Esquerdo");
  EXPECT_EQ(texts_.relabel("Botão Esquerdo", 2), "左键");
  EXPECT_EQ(texts_.relabel("Stop", 1), "Parar");
  EXPECT_EQ(texts_.relabel("My Macro", 1), "My Macro");
  EXPECT_EQ(texts_.relabel("", 3), "");
  EXPECT_EQ(texts_.relabel("Shared", 2), "") << "found, but language 2 lacks Str250";
}

// The shipped resources, as the pages use them.
class ShippedLanguages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { texts_ = new LanguageTexts(LanguageTexts::fromResourceStore()); }
  static void TearDownTestSuite() {
    delete texts_;
    texts_ = nullptr;
  }
  static LanguageTexts* texts_;
};
LanguageTexts* ShippedLanguages::texts_ = nullptr;

TEST_F(ShippedLanguages, FindTextKeyOnTheShippedTexts) {
  EXPECT_EQ(texts_->FindTextKey("Stop"), "Str401");
  EXPECT_EQ(texts_->FindTextKey("Left Key"), "Str210");
  EXPECT_EQ(texts_->FindTextKey("Confirm 1"), "") << "page-button texts are never found";
  EXPECT_EQ(texts_->FindTextKey("Office Mode"), "Str251") << "Str004 is never read";
  EXPECT_EQ(texts_->FindTextKey("Ctrl+Shift+A"), "");
}

TEST_F(ShippedLanguages, SwitchingLanguageRelabelsButtonCaptions) {
  const std::string portugueseLeft = texts_->LanguageText(1, "Str210");
  ASSERT_FALSE(portugueseLeft.empty());
  EXPECT_NE(portugueseLeft, "Left Key");
  EXPECT_EQ(texts_->relabel("Left Key", 1), portugueseLeft);
  EXPECT_EQ(texts_->relabel(portugueseLeft, 3), "Left Key");
  EXPECT_EQ(texts_->relabel("Stop", 2), texts_->LanguageText(2, "Str401"));
  EXPECT_EQ(texts_->relabel("Macro 7", 1), "Macro 7");
}

}  // namespace
}  // namespace quill
