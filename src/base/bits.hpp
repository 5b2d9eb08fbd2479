#pragma once

#include <cstdint>

namespace quill {

// Bit helpers for the bit fields of the image. A bit number outside 0..31 names no bit: the test
// says false and the value comes back unchanged.

constexpr bool BitIsSet(std::uint32_t value, int bit) {
  return bit >= 0 && bit < 32 && ((value >> bit) & 1u) != 0;
}

constexpr std::uint32_t SetBit(std::uint32_t value, int bit) {
  return (bit >= 0 && bit < 32) ? (value | (1u << bit)) : value;
}

constexpr std::uint32_t ClearBit(std::uint32_t value, int bit) {
  return (bit >= 0 && bit < 32) ? (value & ~(1u << bit)) : value;
}

/// The field of `width` bits whose lowest bit is `low`, as a number (for example bits 5-4).
constexpr std::uint32_t bitField(std::uint32_t value, int low, int width) {
  if (low < 0 || width <= 0 || low + width > 32) return 0;
  const std::uint32_t mask = width == 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
  return (value >> low) & mask;
}

/// `value` with the field of `width` bits at `low` replaced by the low bits of `field`.
constexpr std::uint32_t withBitField(std::uint32_t value, int low, int width, std::uint32_t field) {
  if (low < 0 || width <= 0 || low + width > 32) return value;
  const std::uint32_t mask = (width == 32 ? 0xFFFFFFFFu : ((1u << width) - 1u)) << low;
  return (value & ~mask) | ((field << low) & mask);
}

}  // namespace quill
