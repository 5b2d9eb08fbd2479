#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/block_result.hpp"
#include "image/config_image.hpp"
#include "image/device_port.hpp"

namespace quill {

/// The profile selection the mode buttons and the profile selector write live.
struct ProfileSelection {
  std::uint8_t buttonEffect = 0;  ///< user byte 3
  bool gameMode = false;          ///< user bytes 4 and 6 carry the Game Mode values
  std::uint8_t gameOffset = 0;    ///< user byte 6 in Game Mode
  std::uint8_t profileByte = 0;   ///< user byte 0: profile colour (high nibble) and profile
};

/// Typed writes to the mouse's live settings: the working copy of the vendor section at live
/// addresses 0x00-0xA3 and of the user section at 0xA4-0xBF. Every value written live is also
/// stored in the image's working copy (with its checksum), so a later whole-section write never
/// takes it back.
class LiveSettings {
 public:
  LiveSettings(DevicePort& port, ConfigImage& image) : port_(port), image_(image) {}

  /// One vendor-section byte at `offset` (0..162).
  bool writeVendorByte(std::size_t offset, std::uint8_t value);
  /// One to three vendor-section bytes from `offset` in one command (a level's colour).
  bool writeVendorBytes(std::size_t offset, std::span<const std::uint8_t> bytes);
  /// A 16-bit vendor value at `offset` and `offset` + 1, high byte first.
  bool writeVendorPair(std::size_t offset, std::uint16_t value);
  /// Three vendor bytes from `offset` in one command (a colour: red, green, blue).
  bool writeVendorTriple(std::size_t offset, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2);
  /// A four-byte key function code at vendor `offset` (a combo slot).
  bool writeVendorCode(std::size_t offset, const std::array<std::uint8_t, 4>& code);
  /// The whole working vendor section, three bytes a command (the combination switches).
  bool writeVendorSection();
  /// The whole working user section with its checksum, three bytes a command.
  bool writeUserSection();
  /// One user-section byte at `offset` (0..26).
  bool writeUserByte(std::size_t offset, std::uint8_t value);
  /// The profile selection: with `withModeBytes` the button effect and the Game Mode bytes go
  /// first, then the profile byte.
  bool selectProfile(const ProfileSelection& selection, bool withModeBytes);
  /// One byte of the controller's XDATA memory (the running firmware's copies of settings kept
  /// elsewhere in the image; nothing of the working copy changes).
  bool writeXData(std::uint16_t address, std::uint8_t value);
  /// Reads the live user section into the working copy. False when any piece was missing;
  /// the working copy is then left as it was.
  bool readUserSection();

 private:
  DevicePort& port_;
  ConfigImage& image_;
};

/// Whole-image transfers and the profile store, for the open mouse's storage kind.
class ImageIo {
 public:
  ImageIo(DevicePort& port, ConfigImage& image, LiveSettings& live)
      : port_(port), image_(image), live_(live) {}

  /// Reads the whole image of the kind into `DataBuf`; true when every piece arrived.
  bool readWholeImage(StorageKind kind);
  /// Writes `DataBuf` of the kind whole; true when every piece was accepted.
  bool writeWholeImage(StorageKind kind);
  /// Stores the three profile sections (and with `withFireKeys` the fire record) in the
  /// persistent image, reads the live user section back, then selects no profile and the active
  /// one again, so the mouse takes up the stored codes.
  bool saveProfiles(StorageKind kind, bool withFireKeys);
  /// Stores the working `PatchHeader` (with the LED strip section) in the EEPROM image.
  bool writePatchHeader();
  /// Writes one block of the persistent image at a device address (the macro store's pieces).
  BlockResult writeBlock(std::uint16_t address, std::span<const std::uint8_t> data) {
    return port_.writeMemory(address, data);
  }
  /// Reads the mouse's `IdFireRecord` (identity bytes and fire keys).
  BlockResult readIdFireRecord(StorageKind kind, std::array<std::uint8_t, kIdFireRecordSize>& out);

 private:
  DevicePort& port_;
  ConfigImage& image_;
  LiveSettings& live_;
};

}  // namespace quill
