#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/text.hpp"

namespace quill {

/// Splits text into items. Runs of characters at or below the space character (blanks, tabs,
/// line breaks, NUL) separate items. An item that starts with a double quote runs to its closing
/// quote, may hold blanks and loses its quotes; two double quotes inside stand for one; a quote
/// that is never closed runs to the end of the text. What follows a closing quote directly starts
/// the next item ("a"b gives a and b). A quote inside an unquoted item is an ordinary character.
std::vector<std::string> splitItems(std::string_view text);

/// Trims characters at or below the space character from both ends.
std::string_view trimBlanks(std::string_view s);

struct IniEntry {
  std::string key;  ///< trimmed, as written
  std::string value;
};

/// Items read as the lines of an INI file. An item "[name]" opens the section name (trimmed);
/// an item starting with ";" is a comment; an item with "=" is an entry of the current section,
/// split at the first "=", key and value trimmed; any other item, and entries before the first
/// section, are ignored. Section and key names are compared without regard to ASCII case. A
/// section named twice continues the first; of two entries with one key the first counts.
class IniDocument {
  // Hash and equality of names without regard to ASCII case, usable with string_view keys.
  struct NoCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const;
  };
  struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return equalNoCase(a, b); }
  };
  using NameIndex = std::unordered_map<std::string, std::size_t, NoCaseHash, NoCaseEqual>;

 public:
  IniDocument() = default;

  static IniDocument fromItems(std::span<const std::string> items);
  /// splitItems, then fromItems.
  static IniDocument fromText(std::string_view utf8);
  /// decodeUtf16Le, then fromText.
  static IniDocument fromUtf16(std::span<const std::uint8_t> bytes);

  /// The value of key in section; nullopt when the section or the key is missing.
  std::optional<std::string_view> value(std::string_view section, std::string_view key) const;
  bool hasSection(std::string_view section) const;
  /// Section names as first written, in order of appearance.
  std::vector<std::string_view> sectionNames() const;
  /// The entries of a section in file order, repeated keys included; empty when it is missing.
  std::span<const IniEntry> entries(std::string_view section) const;

 private:
  struct Section {
    std::string name;
    std::vector<IniEntry> entries;
    NameIndex index;  // key -> its first entry
  };
  const Section* findSection(std::string_view name) const;

  std::vector<Section> sections_;
  NameIndex sectionIndex_;  // name -> section
};

}  // namespace quill
