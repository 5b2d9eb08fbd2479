#pragma once

#include <cstdint>
#include <string>

namespace quill {

/// Two upper-case hexadecimal digits ("0F").
std::string hex2(std::uint8_t value);
/// Four upper-case hexadecimal digits, high byte first ("1E4F").
std::string hex4(std::uint16_t value);

}  // namespace quill
