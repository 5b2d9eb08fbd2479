#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quill {

/// A resource built into the program from the files under resources/.
struct EmbeddedResource {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

/// Every embedded resource is of this one type.
inline constexpr std::string_view kResourceType = "RC_DATA";

extern const EmbeddedResource kEmbeddedResources[];
extern const std::size_t kEmbeddedResourceCount;

/// The bytes of the resource with this name, compared without regard to case.
std::optional<std::span<const std::uint8_t>> findResource(std::string_view name);

/// The names of all embedded resources.
std::vector<std::string_view> resourceNames();

}  // namespace quill
