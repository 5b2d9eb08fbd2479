#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace quill {

/// A font family the resources name, with the families to use instead where it is not installed,
/// best first. The stand-ins come from Debian packages: Liberation Sans Narrow from
/// fonts-liberation (fonts-liberation2 has no Narrow), Nimbus Sans Narrow from fonts-urw-base35,
/// DejaVu Sans Condensed from fonts-dejavu-extra, DejaVu Sans from fonts-dejavu-core, Liberation
/// Sans from fonts-liberation2, Noto Sans CJK SC from fonts-noto-cjk, WenQuanYi Micro Hei from
/// fonts-wqy-microhei.
struct FontSubstitution {
  std::string_view family;
  std::span<const std::string_view> substitutes;
};

/// Every family with stand-ins: the FontName values of the language resources and the engineer
/// page's font.
std::span<const FontSubstitution> fontSubstitutionTable();

/// The stand-ins of a family, best first (family names compared without regard to ASCII case);
/// empty for a family the table does not know.
std::span<const std::string_view> fontSubstitutes(std::string_view family);

/// The order in which to try fonts for a family: the family itself, then its stand-ins.
std::vector<std::string_view> fontCandidates(std::string_view family);

}  // namespace quill
