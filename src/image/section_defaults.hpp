#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "image/image_map.hpp"
#include "image/storage_kind.hpp"

namespace quill {

/// What the built-in defaults depend on, as it stands when a default is built.
struct DefaultsInputs {
  /// Kind of the open mouse. Unknown: VendorSection byte 4 and IdFireRecord byte 11 are left as
  /// they are.
  std::optional<StorageKind> storageKind;
  /// LED type text: "RGB", "Sync", "NT", "MCULED" or empty (any other text counts as "RGB").
  std::string ledType;
  /// Package selection, item 0 or 1 (any other value counts as 1).
  int package = 0;
  /// The mouse's USB identifiers (vendor high, low, product high, low): bytes 0-3 of preset
  /// image 1.
  std::array<std::uint8_t, 4> identifiers{};
};

/// Text of the default USB product string (VendorSection bytes 111-126).
inline constexpr std::string_view kDefaultUsbText = "HID Gaming mouse";

/// Default button codes 1-12 of every profile section.
inline constexpr std::array<std::uint32_t, kProfileButtonCount> kDefaultButtonCodes = {
    0x01010000, 0x01080000, 0x06120010, 0x01020000, 0x01100000, 0x02080700,
    0x01040000, 0x09000000, 0x08000000, 0x00000000, 0x00000000, 0x00000000};

// The builders write the default values of bytes 0 .. size-2; the checksum byte is left alone.
// Fields that the defaults leave unchanged for some inputs keep the bytes they had.
void buildDefaultVendorSection(std::span<std::uint8_t, kVendorSectionSize> section,
                               const DefaultsInputs& inputs);
void buildDefaultUserSection(std::span<std::uint8_t, kUserSectionSize> section,
                             const DefaultsInputs& inputs);
void buildDefaultProfileSection(std::span<std::uint8_t, kProfileSectionSize> section);
void buildDefaultIdFireRecord(std::span<std::uint8_t, kIdFireRecordSize> record,
                              std::optional<StorageKind> kind);

/// The default name of Flash macro slot `index` (0..31): "Macro" + (index + 1) as 16 bytes of
/// UTF-16BE, zero-padded.
std::array<std::uint8_t, kMacroNameSize> defaultFlashMacroName(std::size_t index);

/// Four bytes of a key function code, byte 0 first (0x01010000 -> 01 01 00 00).
void putKeyCode(std::span<std::uint8_t> at, std::uint32_t code);
std::uint32_t keyCodeAt(std::span<const std::uint8_t> at);

}  // namespace quill
