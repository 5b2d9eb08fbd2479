/*
 * Parses a layout resource into named sections of key/value entries and answers lookups on them,
 * comparing names without regard to ASCII case. parse splits and trims lines, merges a repeated
 * section into its first occurrence and keeps a repeated key's first entry. value and keys find
 * the section through findSection. LayoutKeyReader reads keys through lookUp, with readInt adding
 * parseLayoutInt, and keeps the first missing key or non-number as its error.
 */
#include "resources/layout_text.hpp"

#include <algorithm>
#include <limits>

#include "resources/resource_store.hpp"

namespace quill {

namespace {

std::string_view trim(std::string_view s) {
  // Every byte at or below 0x20 is blank, tab, CR and NUL included; the unsigned cast keeps bytes
  // above 0x7F, which are negative as char, from counting as blank.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

char lowerAscii(char c) {
  // Only A to Z fold, so 8-bit letters must match byte for byte.
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowerAscii(x) == lowerAscii(y);
         });
}

}  // namespace

std::string LayoutError::message() const {
  const std::string where = "layout resource \"" + resource + "\", section [" + section + "]";
  switch (kind) {
    case Kind::MissingResource:
      return "The layout resource \"" + resource + "\" is missing.";
    case Kind::MissingKey:
      return "Error in " + where + ": the key \"" + key + "\" is missing (value \"\").";
    case Kind::NotANumber:
      return "Error in " + where + ": the key \"" + key + "\" has the value \"" + value +
             "\", which is not a whole number.";
  }
  return {};
}

LayoutText LayoutText::parse(std::span<const std::uint8_t> bytes, std::string name) {
  // The bytes are viewed as chars, not copied or decoded; parse copies what it keeps into its own
  // strings.
  return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
               std::move(name));
}

LayoutText LayoutText::parse(std::string_view text, std::string name) {
  LayoutText doc;
  doc.name_ = std::move(name);
  Section* current = nullptr;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trim(text.substr(pos, end - pos));
    pos = end;
    // One CR and then one LF are consumed, so CR LF ends a single line, while LF CR leaves an
    // empty line between them that is then skipped.
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;

    if (line.empty() || line.front() == ';') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      // "[ org ]" names section org, and "[]" gives a section with an empty name.
      const std::string_view sectionName = trim(line.substr(1, line.size() - 2));
      auto it = std::find_if(doc.sections_.begin(), doc.sections_.end(),
                             [&](const Section& s) { return sameName(s.name, sectionName); });
      if (it == doc.sections_.end()) {
        doc.sections_.push_back(Section{std::string(sectionName), {}});
        // current points into sections_ but is set anew at every header, the only place sections_
        // grows, so it is never used across a reallocation.
        current = &doc.sections_.back();
      } else {
        current = &*it;
      }
      continue;
    }
    const std::size_t eq = line.find('=');
    // Lines without "=" and entries before the first section are dropped here.
    if (eq == std::string_view::npos || current == nullptr) continue;
    const std::string_view key = trim(line.substr(0, eq));
    // Only the first "=" splits: "a = b=c" gives key a and value b=c.
    const std::string_view value = trim(line.substr(eq + 1));
    const bool known = std::any_of(current->entries.begin(), current->entries.end(),
                                   [&](const Entry& e) { return sameName(e.key, key); });
    // A repeated key, in any ASCII case, keeps its first value.
    if (!known) current->entries.push_back(Entry{std::string(key), std::string(value)});
  }
  return doc;
}

const LayoutText::Section* LayoutText::findSection(std::string_view section) const {
  for (const Section& s : sections_)
    if (sameName(s.name, section)) return &s;
  return nullptr;
}

std::optional<std::string_view> LayoutText::value(std::string_view section,
                                                  std::string_view key) const {
  const Section* s = findSection(section);
  if (s == nullptr) return std::nullopt;
  for (const Entry& e : s->entries)
    if (sameName(e.key, key)) return std::string_view(e.value);
  return std::nullopt;
}

bool LayoutText::hasSection(std::string_view section) const {
  return findSection(section) != nullptr;
}

std::vector<std::string_view> LayoutText::keys(std::string_view section) const {
  std::vector<std::string_view> out;
  if (const Section* s = findSection(section))
    for (const Entry& e : s->entries) out.emplace_back(e.key);
  return out;
}

std::optional<LayoutText> loadLayoutText(std::string_view resourceName) {
  const auto bytes = findResource(resourceName);
  if (!bytes) return std::nullopt;
  return LayoutText::parse(*bytes, std::string(resourceName));
}

std::optional<int> parseLayoutInt(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Accumulate as a negative number so that the most negative int is reachable.
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Worked: "2147483648" reaches -2147483648, then negates past the int maximum and gives
    // nothing, while "-2147483648" is returned as it is.
    v = v * 10 - (c - '0');
    // Checking after each digit keeps v within long long range before the next multiply.
    if (v < std::numeric_limits<int>::min()) return std::nullopt;
  }
  if (!negative) {
    v = -v;
    if (v > std::numeric_limits<int>::max()) return std::nullopt;
  }
  return static_cast<int>(v);
}

LayoutKeyReader::LayoutKeyReader(const LayoutText& text, std::string section)
    : text_(text), section_(std::move(section)) {}

std::optional<std::string_view> LayoutKeyReader::lookUp(std::string_view key) {
  // Once an error is held, no lookup happens and the first error stays.
  if (error_) return std::nullopt;
  auto v = text_.value(section_, key);
  if (!v)
    error_ =
        LayoutError{LayoutError::Kind::MissingKey, text_.name(), section_, std::string(key), {}};
  return v;
}

std::optional<int> LayoutKeyReader::readInt(std::string_view key) {
  const auto v = lookUp(key);
  if (!v) return std::nullopt;
  const auto n = parseLayoutInt(*v);
  if (!n)
    error_ = LayoutError{LayoutError::Kind::NotANumber, text_.name(), section_, std::string(key),
                         std::string(*v)};
  return n;
}

std::optional<std::string> LayoutKeyReader::readText(std::string_view key) {
  const auto v = lookUp(key);
  if (!v) return std::nullopt;
  return std::string(*v);
}

}  // namespace quill
