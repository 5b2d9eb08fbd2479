/*
 * Turns numbers into zero-padded upper-case hexadecimal text of fixed width through snprintf.
 */
#include "base/hex_text.hpp"

#include <cstdio>

namespace quill {

std::string hex2(std::uint8_t value) {
  // Two digits and the terminating null.
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(value));
  return buf;
}

std::string hex4(std::uint16_t value) {
  char buf[5];
  std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(value));
  return buf;
}

}  // namespace quill
