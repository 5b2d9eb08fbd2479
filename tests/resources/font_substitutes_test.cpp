// Stand-in fonts for the families the language resources and the engineer page name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/engineer_terms.hpp"
#include "resources/font_substitutes.hpp"
#include "resources/language.hpp"

namespace quill {
namespace {

// Candidates are the family followed by its substitutes, so there is exactly one more candidate
// than substitutes, and the first is the family itself.
TEST(FontSubstitutes, EveryFontTheProgramNamesHasStandIns) {
  const LanguageTexts texts = LanguageTexts::fromResourceStore();
  std::vector<std::string> families = {std::string(kEngineerFontName)};
  for (int n = 1; n <= kLanguageCount; ++n) families.push_back(texts.fontName(n));
  for (const std::string& family : families) {
    const auto substitutes = fontSubstitutes(family);
    EXPECT_GE(substitutes.size(), 2u) << family;
    for (std::string_view s : substitutes) EXPECT_NE(s, family);
    const auto candidates = fontCandidates(family);
    ASSERT_EQ(candidates.size(), substitutes.size() + 1) << family;
    EXPECT_EQ(candidates.front(), family);
  }
}

// Family names are matched without regard to case. A family with no known substitutes yields
// itself as its only candidate.
TEST(FontSubstitutes, OrderAndCaseOfFamilyNames) {
  EXPECT_EQ(fontSubstitutes("arial narrow").front(), "Liberation Sans Narrow");
  EXPECT_EQ(fontSubstitutes("ARIAL NARROW").size(), fontSubstitutes("Arial Narrow").size());
  const auto cjk = fontCandidates("微软雅黑");
  const auto noto = std::find(cjk.begin(), cjk.end(), "Noto Sans CJK SC");
  const auto wqy = std::find(cjk.begin(), cjk.end(), "WenQuanYi Micro Hei");
  ASSERT_NE(noto, cjk.end());
  // When WenQuanYi is not listed, wqy is end(), so the check passes; only Noto has to be present.
  EXPECT_LT(noto, wqy);
  EXPECT_TRUE(fontSubstitutes("Comic Sans").empty());
  EXPECT_EQ(fontCandidates("Comic Sans"), (std::vector<std::string_view>{"Comic Sans"}));
}

}  // namespace
}  // namespace quill
