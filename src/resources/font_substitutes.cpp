#include "resources/font_substitutes.hpp"

#include "resources/ini_items.hpp"

namespace quill {

namespace {
using namespace std::string_view_literals;

// The Portuguese font is a condensed display face; a condensed sans keeps the captions inside
// their buttons.
constexpr std::string_view kSinclair[] = {"DejaVu Sans Condensed"sv, "Liberation Sans Narrow"sv,
                                          "DejaVu Sans"sv};
// "Microsoft YaHei" is the English family name of the same font.
constexpr std::string_view kYaHei[] = {"Microsoft YaHei"sv, "Noto Sans CJK SC"sv,
                                       "WenQuanYi Micro Hei"sv};
constexpr std::string_view kArialNarrow[] = {"Liberation Sans Narrow"sv, "Nimbus Sans Narrow"sv,
                                             "DejaVu Sans Condensed"sv};
constexpr std::string_view kMsSansSerif[] = {"Microsoft Sans Serif"sv, "DejaVu Sans"sv,
                                             "Liberation Sans"sv};

constexpr FontSubstitution kTable[] = {
    {"FSSinclair"sv, kSinclair},
    {"微软雅黑"sv, kYaHei},
    {"Arial Narrow"sv, kArialNarrow},
    {"MS Sans Serif"sv, kMsSansSerif},
};
}  // namespace

std::span<const FontSubstitution> fontSubstitutionTable() {
  return kTable;
}

std::span<const std::string_view> fontSubstitutes(std::string_view family) {
  for (const FontSubstitution& s : kTable) {
    if (equalNoCase(s.family, family)) return s.substitutes;
  }
  return {};
}

std::vector<std::string_view> fontCandidates(std::string_view family) {
  std::vector<std::string_view> out{family};
  for (std::string_view s : fontSubstitutes(family)) out.push_back(s);
  return out;
}

}  // namespace quill
