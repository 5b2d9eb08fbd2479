// The engineer term table and the choice of its language from the system locale.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "resources/engineer_terms.hpp"

namespace quill {
namespace {

TEST(EngineerTerms, EveryEntryHasATextInBothLanguages) {
  for (int i = 0; i < kTermCount; ++i) {
    EXPECT_FALSE(Term(i, EngineerLanguage::English).empty()) << i;
    EXPECT_FALSE(Term(i, EngineerLanguage::Chinese).empty()) << i;
  }
  for (int i : {-1, kTermCount, 1000}) {
    EXPECT_EQ(Term(i, EngineerLanguage::English), "") << i;
    EXPECT_EQ(Term(i, EngineerLanguage::Chinese), "") << i;
  }
}

TEST(EngineerTerms, NumberedRowsFollowTheirPattern) {
  // The colour rows are addressed by arithmetic on the engineer page, so their order matters.
  const char components[] = {'R', 'G', 'B'};
  for (int n = 1; n <= 10; ++n) {
    for (int k = 0; k < 3; ++k) {
      const std::string english =
          "Color" + std::to_string(n) + " " + std::string(1, components[k]) + ":";
      EXPECT_EQ(Term(67 + 3 * n + k, EngineerLanguage::English), english);
      EXPECT_TRUE(std::string(Term(67 + 3 * n + k, EngineerLanguage::Chinese))
                      .find(std::to_string(n) + " " + std::string(1, components[k])) !=
                  std::string::npos)
          << 67 + 3 * n + k;
    }
    EXPECT_EQ(Term(125 + n, EngineerLanguage::English), "Color " + std::to_string(n));
  }
  for (int n = 1; n <= 8; ++n)
    EXPECT_EQ(Term(47 + n, EngineerLanguage::English), "CPI " + std::to_string(n) + ":");
}

TEST(EngineerTerms, LightingEffectNamesOfEachLedType) {
  // Entries 26-43 name the effects of the four LED types.
  // NT offers Off, Random, Blend, Fixed and CPI Breath under their own numbers; each reads as
  // the RGB entry of the same effect.
  const std::vector<std::pair<int, int>> ntToRgb = {{34, 27}, {35, 30}, {36, 29}, {37, 31}};
  for (const auto& [nt, rgb] : ntToRgb) {
    for (EngineerLanguage l : {EngineerLanguage::English, EngineerLanguage::Chinese})
      EXPECT_EQ(Term(nt, l), Term(rgb, l)) << nt;
  }
  EXPECT_EQ(Term(38, EngineerLanguage::Chinese), Term(31, EngineerLanguage::Chinese));
  EXPECT_EQ(Term(26, EngineerLanguage::Chinese), "关灯");
  EXPECT_EQ(Term(43, EngineerLanguage::Chinese), "四季幻变");
  EXPECT_EQ(Term(118, EngineerLanguage::English), "Enable Gun Key Switch Gaimg Mode");
}

TEST(EngineerLanguage, ChineseOnlyForThePrcLocale) {
  EXPECT_EQ(engineerLanguageForLocale(0x0804), EngineerLanguage::Chinese);
  for (std::uint32_t id : {0x0000u, 0x0409u, 0x0404u, 0x0C04u, 0x1004u, 0x10804u})
    EXPECT_EQ(engineerLanguageForLocale(id), EngineerLanguage::English) << std::hex << id;
}

TEST(EngineerLanguage, LocaleFromEnvironmentVariables) {
  struct Case {
    std::map<std::string, std::string> env;
    std::uint32_t id;
  };
  const std::vector<Case> cases = {
      {{}, 0},
      {{{"LANG", "zh_CN.UTF-8"}}, 0x0804},
      {{{"LANG", "zh_CN"}}, 0x0804},
      {{{"LANG", "zh_TW.UTF-8"}}, 0},
      {{{"LANG", "zh"}}, 0},
      {{{"LANG", "en_US.UTF-8"}}, 0},
      {{{"LC_MESSAGES", "zh_CN.GB18030"}, {"LANG", "en_US.UTF-8"}}, 0x0804},
      {{{"LC_ALL", "en_GB.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}}, 0},
      {{{"LC_ALL", "zh_CN.UTF-8"}, {"LANG", "C"}}, 0x0804},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "zh_CN.UTF-8"}}, 0x0804},  // empty = unset
      {{{"LC_CTYPE", "zh_CN.UTF-8"}}, 0},  // only the three variables count
  };
  for (const Case& c : cases) {
    std::vector<std::string> asked;
    const auto id = localeIdFromEnvironment([&](const char* name) -> std::optional<std::string> {
      asked.emplace_back(name);
      const auto it = c.env.find(name);
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    });
    EXPECT_EQ(id, c.id) << (c.env.empty() ? "(none)" : c.env.begin()->second);
    if (c.env.empty()) {
      EXPECT_EQ(asked, (std::vector<std::string>{"LC_ALL", "LC_MESSAGES", "LANG"}));
    }
  }
}

}  // namespace
}  // namespace quill
