#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

/// What went wrong while reading a layout resource. Every error names the resource, the key that
/// was read and the value found for it, so a broken resource can be fixed from the message alone.
struct LayoutError {
  enum class Kind {
    MissingResource,  ///< no resource of that name is built in
    MissingKey,       ///< the key is not in the section (it reads as the empty text)
    NotANumber,       ///< the value is not a signed decimal integer
  };
  Kind kind = Kind::MissingKey;
  std::string resource;  ///< "org", "org1" ...
  std::string section;   ///< "org", "org1" ...
  std::string key;       ///< the key as it was asked for
  std::string value;     ///< the value as found, trimmed; empty for a missing key

  /// One line for the user, naming the resource, the key and the value.
  std::string message() const;
};

/// A layout resource: 8-bit text read as an INI file line by line.
///
/// Each line is trimmed of characters at or below the space character. Empty lines and lines
/// starting with ";" are skipped. "[name]" opens the section name (trimmed). A line holding "="
/// is an entry of the current section: the key is the text before the first "=", the value the
/// text after it, both trimmed. Any other line (banners, titles) belongs to the section but
/// matches no key. Lines end with CR LF; a lone LF or CR ends a line too. Bytes are kept as they
/// are (no decoding), so a value keeps any 8-bit characters it holds.
///
/// Section and key names are compared without regard to ASCII case. A section named twice
/// continues the first; of two entries with one key the first counts. Entries before the first
/// section belong to no section and are never found.
class LayoutText {
 public:
  LayoutText() = default;

  /// Parses the bytes of a layout resource. Never fails: any bytes give some (perhaps empty)
  /// set of sections. `name` is the resource name used in error messages.
  static LayoutText parse(std::span<const std::uint8_t> bytes, std::string name = {});
  static LayoutText parse(std::string_view text, std::string name = {});

  /// The resource name given to parse.
  const std::string& name() const { return name_; }

  /// The trimmed value of key in section; nothing when the section or the key is absent.
  std::optional<std::string_view> value(std::string_view section, std::string_view key) const;
  bool hasSection(std::string_view section) const;
  /// The keys of a section in file order (first occurrences only), as written.
  std::vector<std::string_view> keys(std::string_view section) const;

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const Section* findSection(std::string_view section) const;

  std::string name_;
  std::vector<Section> sections_;
};

/// The built-in layout resource of that name ("org", "org1" ...), parsed; nothing when no
/// such resource exists.
std::optional<LayoutText> loadLayoutText(std::string_view resourceName);

/// A signed decimal integer: an optional "+" or "-" followed by one or more digits 0-9 and
/// nothing else, within the range of int. Anything else (blanks inside, hex, a fraction, an
/// empty text, an overflow) gives nothing.
std::optional<int> parseLayoutInt(std::string_view text);

/// Reads keys of one section in turn. The first key that is missing or not a number stops the
/// reader: it keeps that error and every later read fails without looking, so a caller can read
/// a run of keys in order and apply what was read before the failure.
class LayoutKeyReader {
 public:
  LayoutKeyReader(const LayoutText& text, std::string section);

  /// The key as a signed decimal integer.
  std::optional<int> readInt(std::string_view key);
  /// The key as text; it must be present, but may be empty.
  std::optional<std::string> readText(std::string_view key);

  bool failed() const { return error_.has_value(); }
  const std::optional<LayoutError>& error() const { return error_; }

 private:
  std::optional<std::string_view> lookUp(std::string_view key);

  const LayoutText& text_;
  std::string section_;
  std::optional<LayoutError> error_;
};

}  // namespace quill
