// Fuzz target for layout text: the line reader, the number rule, the product options of [org]
// and the per-language layouts with their dialog families, as read from one resource.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "resources/layout_language.hpp"
#include "resources/layout_options.hpp"
#include "resources/layout_text.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void checkRead(const quill::LanguageLayout& layout) {
  for (const quill::LayoutEntry& e : layout.entries) check(e.spec != nullptr);
  if (layout.error) check(!layout.error->message().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const quill::LayoutText text = quill::LayoutText::parse(bytes, "fuzz");

  for (const char* section : {"org", "org1", "org2", "org3"}) {
    if (!text.hasSection(section)) continue;
    for (std::string_view key : text.keys(section)) {
      const auto value = text.value(section, key);
      check(value.has_value());  // every key listed is found
      if (const auto n = quill::parseLayoutInt(*value)) {
        // A number reads back as itself once its sign and leading zeros are dropped.
        check(quill::parseLayoutInt(std::to_string(*n)) == n);
      }
    }
  }

  const quill::LayoutOptionsRead options = quill::ReadLayoutOptions(text);
  if (options.error) check(!options.error->message().empty());
  check(options.options.Gun6_Num >= 1 && options.options.Gun6_Num <= 2);
  check(options.options.Gun7_Num >= 1 && options.options.Gun7_Num <= 3);
  check(options.options.Num_Order >= 0 && options.options.Num_Order <= 1);

  for (int language = 1; language <= 3; ++language) {
    checkRead(quill::ReadLanguageLayout(text, language));
    checkRead(quill::ReadDialogLayout(text, language, quill::LayoutFamily::K));
    checkRead(quill::ReadDialogLayout(text, language, quill::LayoutFamily::L));
  }
  // Also the parse as text, which the tests and tools use.
  const quill::LayoutText again =
      quill::LayoutText::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  check(again.hasSection("org") == text.hasSection("org"));
  return 0;
}
