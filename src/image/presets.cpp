/*
 * Finds embedded preset images by name, reshapes them to one storage kind's image size, and reads
 * a preset's kind byte, USB identifiers and identity bytes. loadPresetImage chains the name, the
 * resource lookup and presetInForm, returning nothing when the name or resource is missing. The
 * reading functions check the length first and return nothing for input too short.
 */
#include "image/presets.hpp"

#include <algorithm>

#include "image/image_map.hpp"
#include "resources/resource_store.hpp"

#ifndef QUILL_PRESET_KIND_FLASH
// Without the build option the EEPROM preset set is used.
#define QUILL_PRESET_KIND_FLASH 0
#endif

namespace quill {

// n = 2 with the Flash set gives "flash/QUILL4410Data_Cfg2".
std::string presetResourceName(int n, StorageKind set) {
  if (n < 1 || n > kPresetCount) return {};
  std::string name = set == StorageKind::Flash ? "flash/" : "";
  return name + "QUILL4410Data_Cfg" + std::to_string(n);
}

StorageKind builtInPresetKind() {
  return QUILL_PRESET_KIND_FLASH ? StorageKind::Flash : StorageKind::I2C;
}

std::vector<std::uint8_t> presetInForm(std::span<const std::uint8_t> resource, StorageKind form) {
  // The image starts zeroed at the form's size (2048 or 65536); a shorter resource leaves the tail
  // zero, a longer one is cut off.
  std::vector<std::uint8_t> image(imageSize(form), 0);
  if (form == StorageKind::I2C) {
    std::copy_n(resource.begin(), std::min(resource.size(), image.size()), image.begin());
    return image;
  }
  // A 5000-byte resource copies pieces at 0 (2048 bytes), 2048 (2048) and 4096 (904), then stops
  // at 6144.
  for (std::size_t i = 0; i < flash::kBlockCount; ++i) {
    const std::size_t at = i * flash::kBlockSize;
    if (at >= resource.size()) break;  // nothing left to read: the rest stays zero
    const std::size_t n = std::min(flash::kBlockSize, resource.size() - at);
    std::copy_n(resource.begin() + static_cast<std::ptrdiff_t>(at), n,
                image.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return image;
}

std::optional<std::vector<std::uint8_t>> loadPresetImage(int n, StorageKind form, StorageKind set) {
  const std::string name = presetResourceName(n, set);
  if (name.empty()) return std::nullopt;
  const auto resource = findResource(name);
  if (!resource) return std::nullopt;
  return presetInForm(*resource, form);
}

std::optional<StorageKind> presetStorageKind(std::span<const std::uint8_t> image) {
  // The EEPROM offset 0x1EF is read for any image, so the image needs more than 0x1EF bytes; every
  // value other than 0xE0, 0xF0 included, gives Flash.
  if (image.size() <= eeprom::kStorageKindByte) return std::nullopt;
  return image[eeprom::kStorageKindByte] == kStorageKindCodeI2C ? StorageKind::I2C
                                                                : StorageKind::Flash;
}

std::optional<std::array<std::uint8_t, 4>> presetIdentifiers(std::span<const std::uint8_t> image) {
  if (image.size() < 4) return std::nullopt;
  return std::array<std::uint8_t, 4>{image[0], image[1], image[2], image[3]};
}

std::optional<std::array<std::uint8_t, 2>> presetIdentityBytes(std::span<const std::uint8_t> image,
                                                               StorageKind kind) {
  const std::size_t at = idFireRecordAddress(kind);
  // Two bytes from the record are needed: a Flash image must hold at least 0x6002 bytes.
  if (image.size() < at + 2) return std::nullopt;
  return std::array<std::uint8_t, 2>{image[at], image[at + 1]};
}

}  // namespace quill
