/*
 * Keeps named decimal values in the [Mouse] and [Desktop] sections of an INI text file under the
 * user's config folder. lines() checks and loads the whole file and splits it into lines. read
 * scans those lines for the wanted section and collects its entries, while write edits the same
 * line list, replacing matching entries and adding new ones, then writes every line back. Section
 * and value names match without regard to case. error_ is cleared by lines() on each call and
 * holds a message after a failure.
 */
#include "pointer/ini_store.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "base/file_io.hpp"
#include "base/text.hpp"

namespace quill {

namespace {

/// Larger than any settings file this program writes by far; a bigger file is not ours.
constexpr std::uintmax_t kLargestFile = 64 * 1024;

std::string_view sectionName(PointerKey key) {
  return key == PointerKey::Mouse ? "Mouse" : "Desktop";
}

// Strips blanks at both ends and a trailing carriage return, so files with CRLF line ends parse
// the same.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

/// The section a line opens ("[Mouse]" -> "Mouse"); nothing for another line.
std::optional<std::string_view> sectionOf(std::string_view line) {
  line = trim(line);
  // "[ Mouse ]" gives "Mouse"; a line shorter than two characters or not bracketed at both ends is
  // no header.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return trim(line.substr(1, line.size() - 2));
}

/// A "name=value" line split; nothing for another line.
std::optional<std::pair<std::string_view, std::string_view>> entryOf(std::string_view line) {
  const std::string_view t = trim(line);
  // Blank lines and lines starting with ';' or '#' are comments.
  if (t.empty() || t.front() == ';' || t.front() == '#') return std::nullopt;
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  // Splits at the first '=', so "A=b=c" gives name "A" and value "b=c".
  return std::pair{trim(t.substr(0, eq)), trim(t.substr(eq + 1))};
}

}  // namespace

std::string IniPointerStore::defaultPath() {
  namespace fs = std::filesystem;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  fs::path base;
  // An empty XDG_CONFIG_HOME counts as unset.
  if (xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".config";
  } else {
    // An empty path makes every later read and write fail with a message.
    return {};
  }
  return (base / "quill4410" / "pointer.ini").string();
}

std::optional<std::vector<std::string>> IniPointerStore::lines() {
  namespace fs = std::filesystem;
  error_.clear();
  if (path_.empty()) {
    error_ = "no file to keep the pointer settings in (set XDG_CONFIG_HOME or HOME)";
    return std::nullopt;
  }
  std::error_code ec;
  const fs::file_status st = fs::status(path_, ec);
  // A missing file is no error: it reads as no lines, and the first write creates it.
  if (st.type() == fs::file_type::not_found) return std::vector<std::string>{};
  if (ec) {
    error_ = "cannot look at \"" + path_ + "\": " + ec.message();
    return std::nullopt;
  }
  if (st.type() != fs::file_type::regular) {
    error_ = "\"" + path_ + "\" is not a regular file";
    return std::nullopt;
  }
  // A failed size query also refuses the file.
  if (fs::file_size(path_, ec) > kLargestFile || ec) {
    error_ = "\"" + path_ + "\" is too large to be a pointer settings file";
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  if (FileResult r = readWholeFile(path_, bytes); !r) {
    error_ = r.error;
    return std::nullopt;
  }
  // A zero byte marks the file as binary, so it is neither read nor overwritten.
  if (std::find(bytes.begin(), bytes.end(), 0) != bytes.end()) {
    error_ = "\"" + path_ + "\" is not a text file";
    return std::nullopt;
  }
  std::vector<std::string> out;
  std::string line;
  for (std::uint8_t b : bytes) {
    // Lines are split at '\n' only. A final newline adds no empty line, and a last line without
    // one is still kept.
    if (b == '\n') {
      out.push_back(std::move(line));
      line.clear();
    } else {
      line += static_cast<char>(b);
    }
  }
  if (!line.empty()) out.push_back(std::move(line));
  return out;
}

std::optional<PointerValues> IniPointerStore::read(PointerKey key) {
  std::optional<std::vector<std::string>> all = lines();
  if (!all) return std::nullopt;
  PointerValues values;
  bool inside = false;
  // Lines before any header and lines in other sections are skipped; a section named twice adds to
  // the same values, and a later duplicate name overwrites the earlier one.
  for (const std::string& l : *all) {
    if (auto s = sectionOf(l)) {
      inside = equalNoCase(*s, sectionName(key));
    } else if (inside) {
      if (auto e = entryOf(l)) values[std::string(e->first)] = std::string(e->second);
    }
  }
  return values;
}

bool IniPointerStore::write(PointerKey key,
                            const std::vector<std::pair<std::string, std::string>>& values) {
  std::optional<std::vector<std::string>> all = lines();
  if (!all) return false;
  std::vector<std::string>& out = *all;
  std::vector<bool> done(values.size(), false);
  // Replace the values where the section has them ...
  bool inside = false;
  std::optional<std::size_t> sectionEnd;
  // sectionEnd is set to the file's end on entering a matching section and pulled back to the next
  // header, so it ends up after the last matching section.
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (auto s = sectionOf(out[i])) {
      if (inside) sectionEnd = i;
      inside = equalNoCase(*s, sectionName(key));
      if (inside) sectionEnd = out.size();
      continue;
    }
    if (!inside) continue;
    if (auto e = entryOf(out[i])) {
      // The name is a view into the line that is about to be replaced: keep a copy.
      const std::string name(e->first);
      // Every entry with a matching name is replaced, in every matching section, with the caller's
      // spelling of the name.
      for (std::size_t v = 0; v < values.size(); ++v) {
        if (!equalNoCase(name, values[v].first)) continue;
        out[i] = values[v].first + "=" + values[v].second;
        done[v] = true;
      }
    }
  }
  // ... and add the others at its end, or in a new section.
  std::vector<std::string> added;
  for (std::size_t v = 0; v < values.size(); ++v)
    if (!done[v]) added.push_back(values[v].first + "=" + values[v].second);
  // With no matching section, a blank line separates the new header from a non-blank last line.
  if (!sectionEnd) {
    if (!out.empty() && !trim(out.back()).empty()) out.emplace_back();
    out.push_back("[" + std::string(sectionName(key)) + "]");
    sectionEnd = out.size();
  }
  // New values go after the section's last entry, not after its trailing blank lines.
  std::size_t at = *sectionEnd;
  while (at > 0 && trim(out[at - 1]).empty()) --at;
  // With "[Mouse]", "A=1", "", "[Desktop]", sectionEnd is 3 and the walk back stops at 2, so new
  // entries follow "A=1"; the header is never blank, so the walk never passes it.
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());

  std::vector<std::uint8_t> bytes;
  for (const std::string& l : out) {
    bytes.insert(bytes.end(), l.begin(), l.end());
    // Every line, kept or new, ends in '\n', so the file always ends in a newline.
    bytes.push_back('\n');
  }
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  // The config folder may not exist yet on a fresh system.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) {
    error_ = "cannot make the folder \"" + folder.string() + "\": " + ec.message();
    return false;
  }
  if (FileResult r = writeWholeFile(path_, bytes); !r) {
    error_ = r.error;
    return false;
  }
  return true;
}

}  // namespace quill
