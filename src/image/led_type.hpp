#pragma once

#include <cstdint>
#include <string>

namespace quill {

/// The LED hardware's identifier text from the LED mode byte (user-section byte 1): bits 7-6
/// 00 "RGB", 01 "Sync", 11 "NT"; 10 is "MCULED" when bits 6-4 are clear, otherwise "NT".
inline std::string ledTypeFromModeByte(std::uint8_t b) {
  switch (b >> 6) {
    case 0:
      return "RGB";
    case 1:
      return "Sync";
    case 3:
      return "NT";
    default:
      return (b & 0x70) == 0 ? "MCULED" : "NT";
  }
}

}  // namespace quill
