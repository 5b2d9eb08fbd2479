/*
 * Parses INI-style text in two passes. splitItems cuts the text into blank-separated items,
 * honouring double quotes. IniDocument::fromItems then reads those items as section headers,
 * comments and key=value entries. Sections sit in a vector in order of appearance, and
 * case-insensitive hash maps give the position of each name's first occurrence. Queries return
 * views into the document's own strings, valid only while the document lives.
 */
#include "resources/ini_items.hpp"

#include <algorithm>

#include "resources/utf16_text.hpp"

namespace quill {

namespace {
bool isSeparator(char c) {
  // The cast keeps bytes of 0x80 and above, such as the bytes of UTF-8 sequences, from counting as
  // separators where char is signed.
  return static_cast<unsigned char>(c) <= 0x20;
}
}  // namespace

std::size_t IniDocument::NoCaseHash::operator()(std::string_view s) const {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a over the lower-cased bytes
  // Each byte is lowered before it is hashed, so names that NoCaseEqual finds equal get the same
  // hash, as the map requires.
  for (char c : s) h = (h ^ static_cast<unsigned char>(lowerAscii(c))) * 1099511628211ull;
  return static_cast<std::size_t>(h);
}

std::vector<std::string> splitItems(std::string_view text) {
  std::vector<std::string> items;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    if (isSeparator(text[i])) {
      ++i;
      continue;
    }
    std::string item;
    if (text[i] == '"') {
      ++i;
      while (i < n) {
        if (text[i] == '"') {
          // Two quotes in a row add one quote and the item goes on, so "a""b" gives a"b.
          if (i + 1 < n && text[i + 1] == '"') {
            item += '"';
            i += 2;
            continue;
          }
          ++i;  // the closing quote
          break;
        }
        item += text[i++];
      }
    } else {
      const std::size_t start = i;
      while (i < n && !isSeparator(text[i])) ++i;
      item.assign(text.substr(start, i - start));
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isSeparator(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSeparator(s.back())) s.remove_suffix(1);
  return s;
}

IniDocument IniDocument::fromItems(std::span<const std::string> items) {
  IniDocument doc;
  Section* current = nullptr;
  for (const std::string& item : items) {
    if (item.empty() || item.front() == ';') continue;
    if (item.size() >= 2 && item.front() == '[' && item.back() == ']') {
      const std::string_view name = trimBlanks(std::string_view(item).substr(1, item.size() - 2));
      // The position is taken before the push_back, so it is the index the new section gets.
      // current is re-pointed after every push, since a push may move the vector's sections.
      auto [it, added] = doc.sectionIndex_.try_emplace(std::string(name), doc.sections_.size());
      if (added) doc.sections_.push_back(Section{std::string(name), {}, {}});
      current = &doc.sections_[it->second];
      continue;
    }
    const std::size_t eq = item.find('=');
    if (eq == std::string::npos || current == nullptr) continue;
    // Because items split at blanks, "Title = X" gives three items. Only "=" holds an equals sign,
    // and it becomes an entry with an empty key and an empty value.
    IniEntry entry{std::string(trimBlanks(std::string_view(item).substr(0, eq))),
                   std::string(trimBlanks(std::string_view(item).substr(eq + 1)))};
    current->index.try_emplace(entry.key, current->entries.size());
    current->entries.push_back(std::move(entry));
  }
  return doc;
}

IniDocument IniDocument::fromText(std::string_view utf8) {
  const std::vector<std::string> items = splitItems(utf8);
  return fromItems(items);
}

IniDocument IniDocument::fromUtf16(std::span<const std::uint8_t> bytes) {
  return fromText(decodeUtf16Le(bytes));
}

const IniDocument::Section* IniDocument::findSection(std::string_view name) const {
  const auto it = sectionIndex_.find(name);
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

std::optional<std::string_view> IniDocument::value(std::string_view section,
                                                   std::string_view key) const {
  const Section* s = findSection(section);
  if (s == nullptr) return std::nullopt;
  const auto it = s->index.find(key);
  if (it == s->index.end()) return std::nullopt;
  return std::string_view(s->entries[it->second].value);
}

bool IniDocument::hasSection(std::string_view section) const {
  return findSection(section) != nullptr;
}

std::vector<std::string_view> IniDocument::sectionNames() const {
  std::vector<std::string_view> names;
  names.reserve(sections_.size());
  for (const Section& s : sections_) names.emplace_back(s.name);
  return names;
}

std::span<const IniEntry> IniDocument::entries(std::string_view section) const {
  const Section* s = findSection(section);
  if (s == nullptr) return {};
  return s->entries;
}

}  // namespace quill
