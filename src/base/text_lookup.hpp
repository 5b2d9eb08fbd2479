#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quill {

/// Looks up a language text by key ("Str022"); a missing key reads as the empty text.
using TextLookup = std::function<std::string(std::string_view key)>;

}  // namespace quill
