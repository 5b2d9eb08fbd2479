#pragma once

#include <algorithm>
#include <string_view>

namespace quill {

/// Lower case for ASCII letters only: names, keys and file endings are compared this way,
/// whatever the system's locale.
constexpr char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Equal but for the case of ASCII letters.
constexpr bool equalNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowerAscii(x) == lowerAscii(y);
         });
}

/// `text` ends in `suffix`, but for the case of ASCII letters.
constexpr bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         equalNoCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace quill
