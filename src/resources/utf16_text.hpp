#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quill {

/// Decodes UTF-16LE bytes (two bytes per code unit, low byte first) into UTF-8.
/// Leading bytes FF FE are a byte-order mark and are dropped; without them every byte is text.
/// An odd trailing byte is ignored. A surrogate without its partner becomes U+FFFD, so any
/// input decodes to valid UTF-8.
std::string decodeUtf16Le(std::span<const std::uint8_t> bytes);

/// Appends the UTF-8 form of a code point; a surrogate or a value above U+10FFFF appends U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace quill
