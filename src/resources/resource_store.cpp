#include "resources/resource_store.hpp"

#include <algorithm>
#include <cctype>

namespace quill {

namespace {
bool equalNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

std::optional<std::span<const std::uint8_t>> findResource(std::string_view name) {
  for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
    const EmbeddedResource& r = kEmbeddedResources[i];
    if (equalNoCase(r.name, name)) return std::span<const std::uint8_t>(r.data, r.size);
  }
  return std::nullopt;
}

std::vector<std::string_view> resourceNames() {
  std::vector<std::string_view> names;
  for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i)
    names.emplace_back(kEmbeddedResources[i].name);
  return names;
}

}  // namespace quill
