/*
 * Fills the vendor, user, profile and ID-fire sections of a configuration image with built-in
 * default values, and provides the four-byte key-code read and write helpers. The vendor and user
 * defaults are chosen from DefaultsInputs. The LED type text selects among fixed byte sets. A
 * known storage kind sets bytes that otherwise keep their old value. The package value picks one
 * of two LED init pairs. The builders write into caller-owned spans.
 */
#include "image/section_defaults.hpp"

#include <algorithm>
#include <string>

namespace quill {
namespace {

// Groups the LED type text for the fields where NT and MCU LED share values; the effect mask and
// the user LED mode still tell all four texts apart.
enum class LedFamily { Rgb, Sync, NtOrMcu };

// "NT" and "MCULED" share every default; any text that is not a known type gets the RGB values.
LedFamily ledFamily(std::string_view ledType) {
  // The comparison is exact and case-sensitive, so "sync" or "nt" falls through to the RGB values.
  if (ledType == "Sync") return LedFamily::Sync;
  if (ledType == "NT" || ledType == "MCULED") return LedFamily::NtOrMcu;
  return LedFamily::Rgb;
}

template <std::size_t N>
void put(std::span<std::uint8_t> section, std::size_t at, const std::array<std::uint8_t, N>& v) {
  // Copies all N bytes starting at offset at; the caller must keep at + N within the section.
  std::copy(v.begin(), v.end(), section.begin() + static_cast<std::ptrdiff_t>(at));
}

void putColours(std::span<std::uint8_t> section, std::size_t at,
                std::span<const std::uint32_t> rgb) {
  // Each colour 0xRRGGBB becomes three bytes, red first, so 0xFF8000 is written FF 80 00 and ten
  // colours take thirty bytes.
  for (std::uint32_t c : rgb) {
    section[at++] = static_cast<std::uint8_t>(c >> 16);
    section[at++] = static_cast<std::uint8_t>(c >> 8);
    section[at++] = static_cast<std::uint8_t>(c);
  }
}

constexpr std::array<std::uint8_t, 32> kSensorDefaults = {
    0xAF, 0x20, 0x35, 0x29, 0x10, 0x30, 0x1A, 0x00, 0x00, 0x45, 0x02, 0xEF, 0x10, 0xEF, 0x10, 0xEF,
    0x10, 0xFF, 0x10, 0x50, 0x03, 0x01, 0x02, 0x48, 0x96, 0xFA, 0x20, 0x1E, 0x02, 0x01, 0x20, 0x00};

constexpr std::array<std::uint32_t, 10> kDefaultLedColours = {
    0xFF0000, 0xFF8000, 0xFFFF00, 0x00FF00, 0x0000FF,
    0x00FF80, 0x00FFFF, 0x8000FF, 0xFF00FF, 0xFFFFFF};
constexpr std::array<std::uint32_t, 8> kDefaultCpiColours = {
    0x00FF00, 0xFFFF00, 0xFF8000, 0xFF0000, 0xFF0080, 0xFF00FF, 0x8000FF, 0x0000FF};

}  // namespace

// Stores the code most significant byte first; a span shorter than four bytes is left untouched.
void putKeyCode(std::span<std::uint8_t> at, std::uint32_t code) {
  if (at.size() < 4) return;
  at[0] = static_cast<std::uint8_t>(code >> 24);
  at[1] = static_cast<std::uint8_t>(code >> 16);
  at[2] = static_cast<std::uint8_t>(code >> 8);
  at[3] = static_cast<std::uint8_t>(code);
}

// Inverse of putKeyCode; a span shorter than four bytes reads as 0, the same as a stored zero
// code.
std::uint32_t keyCodeAt(std::span<const std::uint8_t> at) {
  if (at.size() < 4) return 0;
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) |
         std::uint32_t{at[3]};
}

void buildDefaultVendorSection(std::span<std::uint8_t, kVendorSectionSize> s,
                               const DefaultsInputs& in) {
  const LedFamily led = ledFamily(in.ledType);
  // Bytes 0-3 take the four USB identifiers as given.
  std::copy(in.identifiers.begin(), in.identifiers.end(), s.begin());
  // With no known storage kind, byte 4 keeps its previous value; Flash gets 0xFF.
  if (in.storageKind) s[4] = *in.storageKind == StorageKind::I2C ? 0xBF : 0xFF;
  switch (led) {
    case LedFamily::Sync:
      put<3>(s, 5, {0x3F, 0x7F, 0xBF});
      break;
    case LedFamily::NtOrMcu:
      put<3>(s, 5, {0x3F, 0x7F, 0xCF});
      break;
    case LedFamily::Rgb:
      put<3>(s, 5, {0xFF, 0x7F, 0x7F});
      break;
  }
  put(s, 8, kSensorDefaults);
  // Only package 0 selects the first pair; 1, -1 or any other value gets the second.
  if (in.package == 0) {
    put<2>(s, vendor::kLedInit0, {0x06, 0x87});
  } else {
    put<2>(s, vendor::kLedInit0, {0x10, 0xE0});
  }
  // Unlike the switches above, this chooses by the exact text, so NT and MCU LED get different
  // effect masks.
  if (in.ledType == "Sync") {
    s[vendor::kLedEffectMask] = 0x05;
  } else if (in.ledType == "NT") {
    s[vendor::kLedEffectMask] = 0x37;
  } else if (in.ledType == "MCULED") {
    s[vendor::kLedEffectMask] = 0x7F;
  } else {
    s[vendor::kLedEffectMask] = 0x3F;
  }
  put<5>(s, vendor::kCpiSteps, {0x03, 0x64, 0x98, 0x00, 0x00});
  switch (led) {
    case LedFamily::Rgb:
      // The Lighting page reads this area back as big-endian 16-bit fields starting at
      // kBreathLower.
      put<9>(s, vendor::kBreathLower, {0x01, 0x00, 0x80, 0x00, 0x00, 0x64, 0x00, 0x64, 0x08});
      break;
    case LedFamily::Sync:
      put<9>(s, vendor::kBreathLower, {0x00, 0x00, 0x00, 0xFF, 0x00, 0x64, 0x6D, 0x60, 0x08});
      break;
    case LedFamily::NtOrMcu:
      put<9>(s, vendor::kBreathLower, {0x00, 0x00, 0x00, 0xFF, 0x00, 0x64, 0x00, 0x64, 0x08});
      break;
  }
  // A synchronised LED has no colours of its own: the palette is left as it was.
  if (led != LedFamily::Sync) {
    putColours(s, vendor::kLedColours, kDefaultLedColours);
    putColours(s, vendor::kCpiColours, kDefaultCpiColours);
  }
  // Zeroing the whole field first leaves every byte after the sixteen-character text at zero.
  std::fill_n(s.begin() + vendor::kUsbText, vendor::kUsbTextSize, 0);
  std::copy(kDefaultUsbText.begin(), kDefaultUsbText.end(), s.begin() + vendor::kUsbText);
  // Every combo key is cleared to code 0 before the one default is set.
  std::fill_n(s.begin() + vendor::kComboKeys, kComboKeyCount * 4, 0);
  // Slot index 2 begins eight bytes into the combo area.
  putKeyCode(s.subspan(vendor::kComboKeys + 2 * 4, 4), 0x08010000);  // combo key 3
}

void buildDefaultUserSection(std::span<std::uint8_t, kUserSectionSize> s,
                             const DefaultsInputs& in) {
  // Everything except the last byte is zeroed before the three fields are set, so no earlier user
  // setting survives in that range.
  std::fill(s.begin(), s.end() - 1, 0);
  // Same exact-text choice as the vendor effect mask; any unknown text gets the RGB mode byte.
  if (in.ledType == "Sync") {
    s[user::kLedMode] = 0x42;
  } else if (in.ledType == "NT") {
    s[user::kLedMode] = 0xF5;
  } else if (in.ledType == "MCULED") {
    s[user::kLedMode] = 0x81;
  } else {
    s[user::kLedMode] = 0x05;
  }
  s[user::kCurrentCpi] = 0x01;
  s[user::kButtonEffect] = 0x01;
}

void buildDefaultProfileSection(std::span<std::uint8_t, kProfileSectionSize> s) {
  for (std::size_t k = 0; k < kProfileButtonCount; ++k) {
    // Button k occupies bytes 4k to 4k+3, written byte 0 first.
    putKeyCode(s.subspan(4 * k, 4), kDefaultButtonCodes[k]);
  }
}

void buildDefaultIdFireRecord(std::span<std::uint8_t, kIdFireRecordSize> r,
                              std::optional<StorageKind> kind) {
  constexpr std::array<std::uint8_t, 11> kRecord = {0xFF, 0xFF, 0x01, 0x00, 0x3C, 0x03,
                                                    0x00, 0x78, 0x07, 0x00, 0xC8};
  // Bytes 0-10 are fixed.
  std::copy(kRecord.begin(), kRecord.end(), r.begin());
  // Byte 11 is set only when the kind is known; otherwise it keeps what the record held.
  if (kind) r[11] = storageKindCode(*kind);
}

std::array<std::uint8_t, kMacroNameSize> defaultFlashMacroName(std::size_t index) {
  std::array<std::uint8_t, kMacroNameSize> name{};
  const std::string text = "Macro" + std::to_string(index + 1);
  // Each character takes two bytes, and the loop stops when the name is full, so a long text is
  // cut. For example, index 0 gives "Macro1" as 00 'M' 00 'a' ... 00 '1'. The remaining bytes stay
  // zero from the value initialisation.
  for (std::size_t i = 0; i < text.size() && 2 * i + 1 < name.size(); ++i) {
    name[2 * i] = 0x00;  // every character is ASCII: the high byte of its code unit is zero
    name[2 * i + 1] = static_cast<std::uint8_t>(text[i]);
  }
  return name;
}

}  // namespace quill
