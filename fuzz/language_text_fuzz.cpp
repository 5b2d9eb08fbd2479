// Feeds arbitrary bytes through the language resource reader: UTF-16LE decoding, the item
// splitter and the INI reader, then the look-ups the pages make.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "resources/ini_items.hpp"
#include "resources/language.hpp"
#include "resources/utf16_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::string text = quill::decodeUtf16Le(bytes);
  const auto items = quill::splitItems(text);
  const quill::IniDocument doc = quill::IniDocument::fromItems(items);
  for (std::string_view section : doc.sectionNames()) {
    for (const quill::IniEntry& e : doc.entries(section)) (void)doc.value(section, e.key);
  }
  // The same bytes as all three languages, so the reverse lookup walks real sections.
  const auto texts = quill::LanguageTexts::fromResources({bytes, bytes, bytes});
  (void)texts.FindTextKey(items.empty() ? std::string() : items.front());
  return 0;
}
