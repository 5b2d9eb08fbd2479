/*
 * Translates between the LED mode byte and the effect list shown for each LED type. kTerms tells
 * which of the seven positions a type offers and which term names each one. positionCode gives the
 * effect code stored for a position. List entries count only offered positions, so entry, position
 * and code are converted through entryPosition, positionEntry and entryOfCode. The file also holds
 * the step-level, strip-count and strip-checksum arithmetic and the six-digit colour text
 * conversion.
 */
#include "lighting/led_codec.hpp"

#include <cstdio>

namespace quill {

namespace {

// Indexed by the LedType value, so the order must follow the enumeration.
constexpr std::string_view kIds[kLedTypeCount] = {"RGB", "Sync", "NT", "MCULED"};

/// Engineer terms of the effect names, per type and position; -1: the type has no effect there.
constexpr int kTerms[kLedTypeCount][kEffectPositions] = {
    {26, 27, 28, 29, 30, 31, -1},  // RGB: Off, Random, Sequence, Fixed, Blend, CPI Breath
    {26, 32, 33, -1, -1, -1, -1},  // Sync: Off, Sync Breath, Sync No-breath
    {26, 34, 35, -1, 36, 37, -1},  // NT: Off, Random, Blend, -, Fixed, CPI Breath
    {38, 39, 40, 41, 42, 43, 26},  // MCU LED: CPI Breath ... 4-Seasons, Off
};

// These are list entries, not positions: MCU LED entry 4 is position 4 and so effect code 5.
constexpr int kDefaultEntries[kLedTypeCount] = {5, 2, 3, 4};

constexpr int index(LedType t) {
  return static_cast<int>(t);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string_view ledTypeId(LedType type) {
  return kIds[index(type)];
}

std::optional<LedType> ledTypeFromId(std::string_view id) {
  for (int t = 0; t < kLedTypeCount; ++t)
    if (kIds[t] == id) return static_cast<LedType>(t);
  return std::nullopt;
}

LedType decodeLedType(std::uint8_t b) {
  // Example: 0x81 has top bits 10 and bits 6-4 clear, so it is MCU LED; 0x95 has bit 4 set and
  // reads as NT; 0xF5 has top bits 11 and is NT.
  switch (b >> 6) {
    case 0:
      return LedType::RGB;
    case 1:
      return LedType::Sync;
    case 3:
      return LedType::NT;
    default:
      return (b & 0x70) == 0 ? LedType::MCULED : LedType::NT;
  }
}

std::uint8_t encodeLedMode(LedType type, int code, int countIndex) {
  // Only the low nibble of the code is kept, so a code above 15 wraps rather than spilling into
  // the type bits.
  const int x = code & 0x0F;
  switch (type) {
    case LedType::RGB:
      return static_cast<std::uint8_t>(x);
    case LedType::Sync:
      return static_cast<std::uint8_t>(0x40 + x);
    case LedType::NT:
      // Count index 2 with code 5 gives 0x80 + 32 + 5 = 0xA5; only the low three bits of the count
      // index are used.
      return static_cast<std::uint8_t>(0x80 + 16 * (countIndex & 0x07) + x);
    case LedType::MCULED:
      return static_cast<std::uint8_t>(0x80 + x);
  }
  // Reached only for a value outside the four enumerators.
  return static_cast<std::uint8_t>(x);
}

bool hasPosition(LedType type, int k) {
  return effectTerm(type, k) >= 0;
}

int positionCode(LedType type, int k) {
  // MCU LED codes run one higher than positions, so its last position, Off, stores code 7.
  return type == LedType::MCULED ? k + 1 : k;
}

int effectTerm(LedType type, int k) {
  if (k < 0 || k >= kEffectPositions) return -1;
  return kTerms[index(type)][k];
}

int effectEntryCount(LedType type) {
  int n = 0;
  for (int k = 0; k < kEffectPositions; ++k) n += hasPosition(type, k) ? 1 : 0;
  return n;
}

int entryPosition(LedType type, int entry) {
  if (entry < 0) return -1;
  int e = 0;
  // Counts only offered positions; NT offers positions 0, 1, 2, 4 and 5, so entry 3 is position 4.
  for (int k = 0; k < kEffectPositions; ++k) {
    if (!hasPosition(type, k)) continue;
    if (e == entry) return k;
    ++e;
  }
  return -1;
}

int positionEntry(LedType type, int k) {
  if (!hasPosition(type, k)) return -1;
  int e = 0;
  // Example: NT position 5 skips the missing position 3 and becomes entry 4.
  for (int j = 0; j < k; ++j) e += hasPosition(type, j) ? 1 : 0;
  return e;
}

int entryOfCode(LedType type, int code) {
  // Gives -1 when no offered position stores that code, e.g. code 0 for MCU LED.
  for (int k = 0; k < kEffectPositions; ++k)
    if (hasPosition(type, k) && positionCode(type, k) == code) return positionEntry(type, k);
  return -1;
}

int entryCode(LedType type, int entry) {
  const int k = entryPosition(type, entry);
  return k < 0 ? -1 : positionCode(type, k);
}

int defaultEntry(LedType type) {
  return kDefaultEntries[index(type)];
}

int stepLevel(int s) {
  // Examples: 0 or less gives 1, 12 gives (12 + 4) / 5 = 3, 45 gives 9 and 46 gives 10.
  if (s <= 5) return 1;
  if (s > 45) return 10;
  return (s + 4) / 5;
}

int stripCountEntry(std::uint8_t control) {
  const int nibble = control & 0x0F;
  // Nibble 9 is entry 0 ("4" LEDs) and nibble 0 is entry 9 ("13").
  return nibble <= 9 ? 9 - nibble : -1;
}

std::uint8_t stripChecksum(std::span<const std::uint8_t> section) {
  unsigned sum = 0;
  // A span shorter than seven bytes is summed as far as it goes.
  for (std::size_t i = 0; i < 7 && i < section.size(); ++i) sum += section[i];
  return static_cast<std::uint8_t>((sum & 0xFF) ^ 0x5A);
}

std::optional<Rgb> parseRgb(std::string_view text) {
  // A leading '#' is accepted only on a seven-character text; "#FF8000" gives red 255, green 128,
  // blue 0.
  if (text.size() == 7 && text[0] == '#') text.remove_prefix(1);
  if (text.size() != 6) return std::nullopt;
  std::uint8_t v[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = hexDigit(text[2 * i]), lo = hexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    v[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Rgb{v[0], v[1], v[2]};
}

std::string rgbText(const Rgb& c) {
  char buf[8];
  // Uppercase digits without '#'; the buffer holds the six digits plus the terminator.
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.r, c.g, c.b);
  return buf;
}

}  // namespace quill
