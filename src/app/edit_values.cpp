#include "app/edit_values.hpp"

#include <charconv>
#include <cstdio>
#include <limits>

namespace quill {

namespace {
// Called with text of digits of `base` only.
long long parse(std::string_view text, int base) {
  if (text.empty()) return 0;
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
  // A number too large for the value is still a number: it reads as the largest value, so the
  // caller's upper limit applies rather than 0.
  if (ec == std::errc::result_out_of_range) return std::numeric_limits<long long>::max();
  if (ec != std::errc() || end != text.data() + text.size() || v < 0) return 0;
  return v;
}
}  // namespace

std::string hexEditText(long long v) {
  if (v <= 0) return {};
  char buf[24];
  std::snprintf(buf, sizeof buf, "%llX", v);
  return buf;
}

long long hexEditValue(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return 0;
  return parse(text, 16);
}

bool hexEditAccepts(char c) {
  return c == '\b' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string intEditText(long long v) {
  return v <= 0 ? std::string() : std::to_string(v);
}

long long intEditValue(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return 0;
  return parse(text, 10);
}

bool intEditAccepts(char c) {
  return c == '\b' || (c >= '0' && c <= '9');
}

}  // namespace quill
