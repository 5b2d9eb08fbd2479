/*
 * Reads and writes the pointer settings kept as values of a key under HKEY_CURRENT_USER, handing
 * every value over as text. read opens the key for query, sizes its buffers from RegQueryInfoKeyA
 * and enumerates each value into a name-to-text map. write opens the key for query and set,
 * records what each named value held, then writes them in order as REG_SZ and restores the earlier
 * ones when one write fails. Both clear error_ on entry and fill it with a message built by
 * systemMessage when Windows refuses, so lastError describes only the latest call.
 */
#include "pointer/registry_store.hpp"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace quill {

namespace {

/// Closes a registry key when it goes out of scope.
struct Key {
  // Filled by RegOpenKeyExA through &key; it stays null when the open fails, so the destructor
  // closes only keys that were actually opened.
  HKEY key = nullptr;
  ~Key() {
    if (key) RegCloseKey(key);
  }
};

// Windows' text for a registry error code, with trailing CR, LF and spaces cut; when
// FormatMessageA finds no text it returns 0, s stays empty and the result is "error " plus the
// code, e.g. "error 1234".
std::string systemMessage(LONG code) {
  char text[256] = {};
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, static_cast<DWORD>(code), 0, text, sizeof text, nullptr);
  std::string s(text, n);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s.empty() ? "error " + std::to_string(code) : s;
}

/// A value as text: strings as they are (up to their first zero), DWORDs in decimal; nothing for
/// other kinds, which no pointer setting is kept as.
std::optional<std::string> valueText(DWORD type, const std::vector<BYTE>& data, DWORD size) {
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    // size counts bytes including any terminating zero, so "10" stored as 3 bytes arrives here as
    // "10\0" and is cut back to "10" below.
    std::string s(reinterpret_cast<const char*>(data.data()), size);
    if (const std::size_t zero = s.find('\0'); zero != std::string::npos) s.resize(zero);
    return s;
  }
  if (type == REG_DWORD && size == sizeof(DWORD)) {
    DWORD v = 0;
    std::memcpy(&v, data.data(), sizeof v);
    // Read as signed, so a stored 0xFFFFFFFF comes back as "-1" rather than "4294967295".
    return std::to_string(static_cast<std::int32_t>(v));
  }
  return std::nullopt;
}

LONG setText(HKEY key, const std::string& name, const std::string& text) {
  // The byte count includes the terminating zero, e.g. "20" is written as 3 bytes.
  return RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>(text.size() + 1));
}

}  // namespace

std::string RegistryPointerStore::keyPath(PointerKey key) const {
  return root_ + (key == PointerKey::Mouse ? "\\Mouse" : "\\Desktop");
}

std::optional<PointerValues> RegistryPointerStore::read(PointerKey key) {
  error_.clear();
  const std::string path = keyPath(key);
  Key k;
  if (LONG rc = RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &k.key);
      rc != ERROR_SUCCESS) {
    error_ = "cannot open HKEY_CURRENT_USER\\" + path + ": " + systemMessage(rc);
    return std::nullopt;
  }
  DWORD count = 0, longestName = 0, longestData = 0;
  if (LONG rc = RegQueryInfoKeyA(k.key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 &count, &longestName, &longestData, nullptr, nullptr);
      rc != ERROR_SUCCESS) {
    error_ = "cannot read HKEY_CURRENT_USER\\" + path + ": " + systemMessage(rc);
    return std::nullopt;
  }
  PointerValues values;
  // The longest name and data reported by RegQueryInfoKeyA exclude a terminating zero, hence the
  // extra element in each buffer.
  std::vector<char> name(longestName + 1);
  std::vector<BYTE> data(longestData + 1);
  for (DWORD i = 0; i < count; ++i) {
    // Both sizes are reset on every pass because RegEnumValueA overwrites them: nameSize goes in
    // as the buffer size in characters and comes back as the name's length without its zero, which
    // is what the map key below is cut to.
    DWORD nameSize = static_cast<DWORD>(name.size());
    DWORD dataSize = static_cast<DWORD>(data.size());
    DWORD type = 0;
    // A value that grew or vanished since the key was measured is skipped.
    if (RegEnumValueA(k.key, i, name.data(), &nameSize, nullptr, &type, data.data(), &dataSize) !=
        ERROR_SUCCESS)
      continue;
    // Values whose kind valueText does not handle give nothing and are left out of the map.
    if (std::optional<std::string> text = valueText(type, data, dataSize))
      values[std::string(name.data(), nameSize)] = std::move(*text);
  }
  return values;
}

bool RegistryPointerStore::write(PointerKey key,
                                 const std::vector<std::pair<std::string, std::string>>& values) {
  error_.clear();
  const std::string path = keyPath(key);
  Key k;
  if (LONG rc = RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                              &k.key);
      rc != ERROR_SUCCESS) {
    error_ = "cannot open HKEY_CURRENT_USER\\" + path + ": " + systemMessage(rc);
    return false;
  }
  // What each value held before, so a failure part-way leaves the key as it was.
  std::vector<std::optional<std::string>> before;
  // before gets exactly one entry per element of values, in the same order, so before[j] belongs
  // to values[j] during rollback.
  for (const auto& [name, text] : values) {
    DWORD type = 0, size = 0;
    // This first query passes no buffer and only learns the size; a value that does not exist
    // records nothing, which rollback turns into a delete.
    if (RegQueryValueExA(k.key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
      before.emplace_back();
      continue;
    }
    std::vector<BYTE> data(size + 1);
    if (RegQueryValueExA(k.key, name.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
      before.emplace_back();
    else
      before.push_back(valueText(type, data, size));
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Values are written in the caller's order; when index i fails only entries 0 … i-1 were
    // changed, so only those are put back, and the results of those restoring calls are not
    // checked.
    if (LONG rc = setText(k.key, values[i].first, values[i].second); rc != ERROR_SUCCESS) {
      error_ = "cannot write " + values[i].first + " in HKEY_CURRENT_USER\\" + path + ": " +
               systemMessage(rc);
      for (std::size_t j = 0; j < i; ++j) {
        if (before[j])
          setText(k.key, values[j].first, *before[j]);
        else
          RegDeleteValueA(k.key, values[j].first.c_str());
      }
      return false;
    }
  }
  return true;
}

}  // namespace quill
