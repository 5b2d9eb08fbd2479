/*
 * Holds the three parsed language resources and answers text lookups in both directions.
 * LanguageText reads a key of section langN in language N's document. FindTextKey scans the
 * numbered Str keys of every language for a given text, so relabel can swap a caption for another
 * language's text under the same key.
 */
#include "resources/language.hpp"

#include <charconv>

#include "resources/resource_store.hpp"

namespace quill {

namespace {
bool validLanguage(int language) {
  return language >= 1 && language <= kLanguageCount;
}

// FindTextKey walks these numbers; the keys it can find are Str100 … Str800.
constexpr int kLastFindableNumber = 800;
}  // namespace

std::string languageSectionName(int language) {
  return "lang" + std::to_string(language);
}

LanguageTexts::LanguageTexts(std::array<IniDocument, kLanguageCount> documents)
    : documents_(std::move(documents)) {}

LanguageTexts LanguageTexts::fromResources(
    const std::array<std::span<const std::uint8_t>, kLanguageCount>& resources) {
  std::array<IniDocument, kLanguageCount> documents;
  // Documents are stored from index 0 while languages count from 1; an empty span is still passed
  // to fromUtf16.
  for (int n = 0; n < kLanguageCount; ++n) documents[n] = IniDocument::fromUtf16(resources[n]);
  return LanguageTexts(std::move(documents));
}

LanguageTexts LanguageTexts::fromResourceStore() {
  std::array<std::span<const std::uint8_t>, kLanguageCount> resources;
  for (int n = 1; n <= kLanguageCount; ++n) {
    if (auto bytes = findResource(languageSectionName(n))) resources[n - 1] = *bytes;
  }
  return fromResources(resources);
}

const IniDocument* LanguageTexts::document(int language) const {
  return validLanguage(language) ? &documents_[language - 1] : nullptr;
}

std::string LanguageTexts::LanguageText(int language, std::string_view key) const {
  if (!validLanguage(language)) return {};
  // Each document is queried only under its own langN section, so a resource's other sections are
  // never read here.
  return std::string(documents_[language - 1]
                         .value(languageSectionName(language), key)
                         .value_or(std::string_view{}));
}

std::string LanguageTexts::FindTextKey(std::string_view text) const {
  std::string found;
  // The "Str" prefix is written once, and each pass overwrites only the digits. The view's length
  // comes from to_chars' end pointer, so a shorter number leaves no stale digits in the name.
  char key[8] = {'S', 't', 'r'};
  for (int language = 1; language <= kLanguageCount; ++language) {
    const IniDocument& doc = documents_[language - 1];
    const std::string section = languageSectionName(language);
    for (int i = 0; i <= kLastFindableNumber; ++i) {
      const char* end = std::to_chars(key + 3, key + sizeof key, i).ptr;
      const std::string_view name(key, static_cast<std::size_t>(end - key));
      // There is no early exit: every language and number is compared, so a later match overwrites
      // an earlier one.
      if (doc.value(section, name).value_or(std::string_view{}) == text) found = name;
    }
  }
  return found;
}

std::string LanguageTexts::relabel(std::string_view caption, int language) const {
  const std::string key = FindTextKey(caption);
  if (key.empty()) return std::string(caption);
  return LanguageText(language, key);
}

}  // namespace quill
