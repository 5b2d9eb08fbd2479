#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "resources/ini_items.hpp"

namespace quill {

/// Languages of the skinned pages are numbered 1 to 3: Portuguese, Chinese, English as shipped.
inline constexpr int kLanguageCount = 3;

/// The three language resources "lang1" … "lang3", parsed once. Resource N holds the section
/// "langN" with FontName, Title and the texts Str001 … Str707.
class LanguageTexts {
 public:
  LanguageTexts() = default;
  /// documents[n - 1] is the parsed resource of language n.
  explicit LanguageTexts(std::array<IniDocument, kLanguageCount> documents);

  /// Parses the embedded resources lang1 … lang3; a missing resource reads as empty.
  static LanguageTexts fromResourceStore();
  /// Parses UTF-16LE resource bytes; resources[n - 1] is language n.
  static LanguageTexts fromResources(
      const std::array<std::span<const std::uint8_t>, kLanguageCount>& resources);

  /// The text of key in section "langN" of language N; empty when the language is not 1..3 or
  /// the key is missing.
  std::string LanguageText(int language, std::string_view key) const;

  /// The reverse lookup used to re-label captions: for languages 1, 2, 3 in turn and numbers
  /// i = 0 … 800, the key "Str" + i in decimal without leading zeros ("Str5", "Str213") whose
  /// text equals text; the last match wins (latest language, highest number), empty when none.
  /// Keys below Str100 are never found ("Str1" is not "Str001"). A missing key reads as the empty
  /// text, so the empty text finds Str800, which no language has.
  std::string FindTextKey(std::string_view text) const;

  /// A caption in the given language: the text of FindTextKey(caption) when a key is found,
  /// otherwise the caption unchanged (a macro name, a key combination).
  std::string relabel(std::string_view caption, int language) const;

  std::string fontName(int language) const { return LanguageText(language, "FontName"); }
  std::string title(int language) const { return LanguageText(language, "Title"); }

  /// The parsed resource of a language, for checks over all its entries; null outside 1..3.
  const IniDocument* document(int language) const;

 private:
  std::array<IniDocument, kLanguageCount> documents_;
};

/// The section name of a language's resource, "lang1" … "lang3" (also the resource's name).
std::string languageSectionName(int language);

}  // namespace quill
