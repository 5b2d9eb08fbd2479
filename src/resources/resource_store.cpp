/*
 * Finds an embedded resource by a linear scan of kEmbeddedResources, comparing names with
 * equalNoCase, and gives the first match's bytes as a span over the table's data; resourceNames
 * lists every name in table order.
 */
#include "resources/resource_store.hpp"

#include "base/text.hpp"

namespace quill {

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
