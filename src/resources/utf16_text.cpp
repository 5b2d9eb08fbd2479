/*
 * Converts UTF-16LE bytes to UTF-8. decodeUtf16Le skips a leading FF FE, builds each code unit low
 * byte first and joins a high surrogate with a following low one. It passes each code point to
 * appendUtf8, which writes one to four bytes and substitutes U+FFFD for surrogates and values
 * above U+10FFFF.
 */
#include "resources/utf16_text.hpp"

namespace quill {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}
}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // Two bytes cover U+0080 to U+07FF: 0xE9 gives C3 A9.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string decodeUtf16Le(std::span<const std::uint8_t> bytes) {
  std::size_t pos = 0;
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) pos = 2;
  const std::size_t units = (bytes.size() - pos) / 2;  // an odd last byte is not a code unit
  auto unitAt = [&](std::size_t i) -> char32_t {
    return static_cast<char32_t>(bytes[pos + 2 * i]) |
           (static_cast<char32_t>(bytes[pos + 2 * i + 1]) << 8);
  };

  std::string out;
  out.reserve(units + units / 2);
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t u = unitAt(i);
    // A high surrogate at the end, or one before a unit that is not a low surrogate, is taken
    // alone.
    if (isHighSurrogate(u) && i + 1 < units && isLowSurrogate(unitAt(i + 1))) {
      const char32_t low = unitAt(++i);
      // Units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
    } else {
      appendUtf8(out, u);  // a lone surrogate turns into U+FFFD here
    }
  }
  return out;
}

}  // namespace quill
