#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "image/storage_kind.hpp"

namespace quill {

inline constexpr int kPresetCount = 3;

/// Name of the embedded preset resource n (1..3) of a set: "QUILL4410Data_Cfg1" for the EEPROM
/// set, "flash/QUILL4410Data_Cfg1" for the Flash set. Empty for an n outside 1..3.
std::string presetResourceName(int n, StorageKind set);

/// Which preset set this build uses (the QUILL_PRESET_KIND build option).
StorageKind builtInPresetKind();

/// A preset resource in the form of a storage kind. "I2C": the first 2048 bytes. "Flash": a
/// 65536-byte image built from the resource in 32 pieces of 2048 bytes at the same offsets; what
/// the resource does not reach stays zero.
std::vector<std::uint8_t> presetInForm(std::span<const std::uint8_t> resource, StorageKind form);

/// The embedded preset n of `set` in the form of `form`; nothing when the resource is missing.
std::optional<std::vector<std::uint8_t>> loadPresetImage(int n, StorageKind form, StorageKind set);

/// The kind a preset image was made for, from its byte 0x1EF: 0xE0 is "I2C", anything else
/// "Flash". Nothing when the image is too short to hold the byte.
std::optional<StorageKind> presetStorageKind(std::span<const std::uint8_t> image);

/// USB identifiers of a preset image: its bytes 0-3 (vendor high, low, product high, low).
std::optional<std::array<std::uint8_t, 4>> presetIdentifiers(std::span<const std::uint8_t> image);

/// Identity bytes of a preset image made for `kind`: IdFireRecord bytes 0 and 1 (at 0x1E4 or
/// 0x6000). Nothing when the image is too short.
std::optional<std::array<std::uint8_t, 2>> presetIdentityBytes(std::span<const std::uint8_t> image,
                                                               StorageKind kind);

}  // namespace quill
