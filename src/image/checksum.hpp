#pragma once

#include <cstdint>
#include <numeric>
#include <span>

namespace quill {

/// Checksum of a checked section: the sum of all bytes but the last, modulo 256, XOR 0x5A.
inline std::uint8_t sectionChecksum(std::span<const std::uint8_t> section) {
  if (section.empty()) return 0x5A;
  unsigned sum = std::accumulate(section.begin(), section.end() - 1, 0u);
  return static_cast<std::uint8_t>((sum & 0xFF) ^ 0x5A);
}

/// Stores the checksum in the section's last byte.
inline void setSectionChecksum(std::span<std::uint8_t> section) {
  if (!section.empty()) section.back() = sectionChecksum(section);
}

inline bool sectionChecksumValid(std::span<const std::uint8_t> section) {
  return !section.empty() && section.back() == sectionChecksum(section);
}

}  // namespace quill

namespace quill {

/// Checksum of the patch code: (sum of all bytes modulo 65536) XOR 0x015A, stored big-endian.
inline std::uint16_t patchCodeChecksum(std::span<const std::uint8_t> code) {
  unsigned sum = std::accumulate(code.begin(), code.end(), 0u);
  return static_cast<std::uint16_t>((sum & 0xFFFF) ^ 0x015A);
}

}  // namespace quill
