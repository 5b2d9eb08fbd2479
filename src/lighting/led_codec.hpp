#pragma once

// The LED mode byte, the effect tables of each LED type, the step level and the LED strip
// section: pure functions over bytes, shared by the Breathing Light page, the engineer page's LED
// controls and the command line.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quill {

/// The LED hardware, in the order of the engineer page's type list.
enum class LedType { RGB = 0, Sync = 1, NT = 2, MCULED = 3 };

inline constexpr int kLedTypeCount = 4;
/// Effect positions: the effect boxes `cb_Mode0` ... `cb_Mode6` and the buttons LED1 ... LED7.
inline constexpr int kEffectPositions = 7;
/// NT mice drive one to eight LEDs.
inline constexpr int kNtMaxCount = 8;
/// What a disabled effect shows in the effect list.
inline constexpr std::string_view kDisabledEffect = "------";

/// The identifier other parts of the program read ("RGB", "Sync", "NT", "MCULED").
std::string_view ledTypeId(LedType type);
std::optional<LedType> ledTypeFromId(std::string_view id);

/// Bits 7-6 of the mode byte: 00 RGB, 01 Sync, 11 NT; 10 MCU LED when bits 6-4 are clear,
/// otherwise NT. A one-LED NT setting therefore reads back as MCU LED.
LedType decodeLedType(std::uint8_t modeByte);
/// NT: the LED count - 1 (0..7) held in bits 6-4.
inline int ntCountIndex(std::uint8_t modeByte) {
  return (modeByte & 0x70) >> 4;
}
/// The effect code, bits 3-0.
inline int effectCode(std::uint8_t modeByte) {
  return modeByte & 0x0F;
}
/// The mode byte for an effect code; `countIndex` (0..7) is used by NT only.
std::uint8_t encodeLedMode(LedType type, int code, int countIndex = 0);

/// Whether the type offers an effect at position k (0..6).
bool hasPosition(LedType type, int k);
/// The effect code of position k: k, or k + 1 for MCU LED.
int positionCode(LedType type, int k);
/// The engineer term that names the effect at position k; -1 where the type has none.
int effectTerm(LedType type, int k);

/// The effect list has one entry per position the type offers, in order.
int effectEntryCount(LedType type);
/// The position of effect-list entry e; -1 outside the list.
int entryPosition(LedType type, int entry);
/// The list entry of position k; -1 where the type has none.
int positionEntry(LedType type, int k);
/// The list entry that plays effect code x; -1 for a code without an entry.
int entryOfCode(LedType type, int code);
/// The effect code of list entry e; -1 outside the list.
int entryCode(LedType type, int entry);

/// The entry a type change selects: RGB "CPI Breath", Sync "Sync No-breath", NT "Fixed", MCU LED
/// "Waltz Light".
int defaultEntry(LedType type);

/// Step Delay as a level of the ten-position slider: 1 up to 5, L for 5(L-1) < s <= 5L, 10 above
/// 45.
int stepLevel(int stepDelay);
/// Whether slider position p (1-based) shows lit for `level`: only the level itself in the
/// one-knob style, every position up to it in the filled style.
inline bool sliderPositionLit(int position, int level, bool oneKnob) {
  return oneKnob ? position == level : position <= level;
}

/// The strip's LED count list holds "4" ... "13"; entry i stores 9 - i in bits 3-0 of the
/// control byte (13 - count). A nibble of 10-15 has no entry (-1).
int stripCountEntry(std::uint8_t control);
/// The speed list holds "0" ... "7"; a stored speed above 7 has no entry (-1).
inline int stripSpeedEntry(std::uint8_t speed) {
  return speed <= 7 ? speed : -1;
}
/// Checksum of the eight-byte strip section: the sum of bytes 0-6 modulo 256, XOR 0x5A.
std::uint8_t stripChecksum(std::span<const std::uint8_t> section);

/// A colour of the palette or of a CPI level.
struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
  /// As the screen composes it: red + green * 256 + blue * 65536.
  std::uint32_t composed() const { return r + g * 256u + b * 65536u; }
};

/// "RRGGBB" in hexadecimal digits, either case; nothing for anything else.
std::optional<Rgb> parseRgb(std::string_view text);
std::string rgbText(const Rgb& c);

}  // namespace quill
