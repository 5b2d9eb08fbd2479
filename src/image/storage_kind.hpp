#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quill {

/// Where the mouse keeps its configuration image: an I2C EEPROM or the controller's Flash.
enum class StorageKind { I2C, Flash };

inline constexpr std::size_t kEepromImageSize = 2048;
inline constexpr std::size_t kFlashImageSize = 65536;

/// The kind's own text, as the editor shows it: "I2C" or "Flash".
constexpr std::string_view storageKindText(StorageKind kind) {
  return kind == StorageKind::I2C ? "I2C" : "Flash";
}

constexpr std::size_t imageSize(StorageKind kind) {
  return kind == StorageKind::I2C ? kEepromImageSize : kFlashImageSize;
}

/// Storage-kind byte of the identify reply: 0xC0 EEPROM, 0x80 Flash.
constexpr std::optional<StorageKind> storageKindFromIdentifyByte(unsigned char b) {
  if (b == 0xC0) return StorageKind::I2C;
  if (b == 0x80) return StorageKind::Flash;
  return std::nullopt;
}

/// Address of the user section in the persistent image.
constexpr std::size_t userSectionAddress(StorageKind kind) {
  return kind == StorageKind::I2C ? 0x0A4 : 0x2000;
}

inline constexpr std::size_t kVendorSectionSize = 164;
inline constexpr std::size_t kUserSectionSize = 28;
/// Live-settings address of user-section byte 0.
inline constexpr std::size_t kLiveUserBase = 0xA4;
inline constexpr std::size_t kLiveSettingsSize = kLiveUserBase + kUserSectionSize;  // 0xC0

}  // namespace quill
