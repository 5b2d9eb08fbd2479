#pragma once

#include <cstddef>
#include <cstdint>

#include "image/storage_kind.hpp"

namespace quill {

// --- block lengths, the same in both storage kinds ----------------------------------------------
// kVendorSectionSize (164) and kUserSectionSize (28) live in storage_kind.hpp.
inline constexpr std::size_t kProfileSectionSize = 49;  ///< twelve 4-byte codes and a checksum
inline constexpr std::size_t kProfileButtonCount = 12;
inline constexpr std::size_t kProfileCount = 3;
inline constexpr std::size_t kProfileBlockSize = kProfileCount * kProfileSectionSize;  // 147
inline constexpr std::size_t kIdFireRecordSize = 12;
inline constexpr std::size_t kReservedBlockSize = 41;
inline constexpr std::size_t kFlashHeaderSize = 24;
inline constexpr std::size_t kPatchHeaderSize = 16;
inline constexpr std::size_t kEepromPatchCodeSize = 784;
inline constexpr std::size_t kFlashPatchCodeSize = 1024;
inline constexpr std::size_t kMaxPatchCodeSize = kFlashPatchCodeSize;
inline constexpr std::size_t kEepromMacroAreaSize = 512;
inline constexpr std::size_t kMacroNameSize = 16;  ///< eight UTF-16BE code units
inline constexpr std::size_t kFlashMacroSlotCount = 32;
inline constexpr std::size_t kFlashMacroSlotSize = 256;
inline constexpr std::size_t kFlashMacroNamesSize = kFlashMacroSlotCount * kMacroNameSize;  // 512
inline constexpr std::size_t kFlashMacroContentsSize =
    kFlashMacroSlotCount * kFlashMacroSlotSize;  // 8192
inline constexpr std::size_t kFireMacroSlotCount = 10;
inline constexpr std::size_t kFireMacroSlotSize = 24;
inline constexpr std::size_t kFireMacroBlockSize = kFireMacroSlotCount * kFireMacroSlotSize;  // 240
inline constexpr std::size_t kComboKeyCount = 9;

/// Byte 11 of `IdFireRecord`: which kind of storage the image was made for.
inline constexpr std::uint8_t kStorageKindCodeI2C = 0xE0;
inline constexpr std::uint8_t kStorageKindCodeFlash = 0xF0;
constexpr std::uint8_t storageKindCode(StorageKind kind) {
  return kind == StorageKind::I2C ? kStorageKindCodeI2C : kStorageKindCodeFlash;
}

/// `FlashHeader` byte 0 with this value: the patch code is locked.
inline constexpr std::uint8_t kPatchLockedMark = 0x80;

/// Where each block lies in the 2048-byte EEPROM image (offset = device address).
namespace eeprom {
inline constexpr std::size_t kVendorSection = 0x000;
inline constexpr std::size_t kUserSection = 0x0A4;
inline constexpr std::size_t kProfile1Section = 0x0C0;
inline constexpr std::size_t kProfile2Section = 0x0F1;
inline constexpr std::size_t kProfile3Section = 0x122;
inline constexpr std::size_t kProfileBlock = kProfile1Section;  ///< the three profiles, 147 bytes
inline constexpr std::size_t kReservedBlock = 0x153;
inline constexpr std::size_t kUnused = 0x17C;  ///< 104 bytes up to 0x1E3, never interpreted
inline constexpr std::size_t kUnusedSize = 104;
inline constexpr std::size_t kIdFireRecord = 0x1E4;
inline constexpr std::size_t kStorageKindByte = kIdFireRecord + 11;  // 0x1EF
inline constexpr std::size_t kMacroArea = 0x1F0;
inline constexpr std::size_t kPatchHeader = 0x3F0;
inline constexpr std::size_t kPatchCode = 0x400;
inline constexpr std::size_t kPatchCodeSize = kEepromPatchCodeSize;
inline constexpr std::size_t kFireMacroBlock = 0x710;
inline constexpr std::size_t kImageSize = kEepromImageSize;
}  // namespace eeprom

/// The LED strip's settings: the last eight bytes of `PatchHeader` (EEPROM 0x3F8-0x3FF), only in
/// EEPROM images. Byte 0 speed step, byte 1 brightness (bit 7) and 13 - LED count (bits 3-0),
/// bytes 2-6 carried unchanged, byte 7 the section checksum.
namespace ledstrip {
inline constexpr std::size_t kInPatchHeader = 8;  ///< offset of the section in `PatchHeader`
inline constexpr std::size_t kSize = 8;
inline constexpr std::size_t kSpeed = 0, kControl = 1, kChecksum = 7;
inline constexpr std::uint8_t kAllLight = 0x80;  ///< brightness bit of the control byte
inline constexpr std::uint8_t kCountMask = 0x0F;
/// The running firmware's copies of bytes 0 and 1 in its XDATA memory.
inline constexpr std::uint16_t kXDataSpeed = 0x07C4;
inline constexpr std::uint16_t kXDataControl = 0x07C5;
}  // namespace ledstrip

/// Where each block lies in the 65536-byte Flash image (offset = device address).
namespace flash {
inline constexpr std::size_t kVendorSection = 0x0000;
/// The 256-byte page written whole: header, three profiles, reserved block, zero filling.
inline constexpr std::size_t kProfilePage = 0x1000;
inline constexpr std::size_t kProfilePageSize = 256;
inline constexpr std::size_t kFlashHeader = 0x1000;
inline constexpr std::size_t kProfile1Section = 0x1018;
inline constexpr std::size_t kProfile2Section = 0x1049;
inline constexpr std::size_t kProfile3Section = 0x107A;
inline constexpr std::size_t kProfileBlock = kProfile1Section;
inline constexpr std::size_t kReservedBlock = 0x10AB;
inline constexpr std::size_t kProfilePageUsed = 0x10D4 - kProfilePage;  // 212
inline constexpr std::size_t kUserSection = 0x2000;
inline constexpr std::size_t kMacroNames = 0x3000;
inline constexpr std::size_t kMacroContents = 0x4000;
inline constexpr std::size_t kIdFireRecord = 0x6000;
inline constexpr std::size_t kStorageKindByte = kIdFireRecord + 11;  // 0x600B
inline constexpr std::size_t kFireMacroBlock = 0x7000;
inline constexpr std::size_t kPatchCode = 0xC000;
inline constexpr std::size_t kPatchCodeSize = kFlashPatchCodeSize;
inline constexpr std::size_t kImageSize = kFlashImageSize;
/// Whole-image transfers move the Flash image in 32 blocks of 2048 bytes.
inline constexpr std::size_t kBlockSize = 2048;
inline constexpr std::size_t kBlockCount = kImageSize / kBlockSize;
}  // namespace flash

/// The addresses of the blocks both kinds have.
struct ImageMap {
  std::size_t vendorSection;
  std::size_t userSection;
  std::size_t profileSection[kProfileCount];
  std::size_t reservedBlock;
  std::size_t idFireRecord;
  std::size_t fireMacroBlock;
  std::size_t patchCode;
  std::size_t patchCodeSize;
  std::size_t imageSize;
};

constexpr ImageMap imageMap(StorageKind kind) {
  if (kind == StorageKind::I2C) {
    return {eeprom::kVendorSection,
            eeprom::kUserSection,
            {eeprom::kProfile1Section, eeprom::kProfile2Section, eeprom::kProfile3Section},
            eeprom::kReservedBlock,
            eeprom::kIdFireRecord,
            eeprom::kFireMacroBlock,
            eeprom::kPatchCode,
            eeprom::kPatchCodeSize,
            eeprom::kImageSize};
  }
  return {flash::kVendorSection,
          flash::kUserSection,
          {flash::kProfile1Section, flash::kProfile2Section, flash::kProfile3Section},
          flash::kReservedBlock,
          flash::kIdFireRecord,
          flash::kFireMacroBlock,
          flash::kPatchCode,
          flash::kPatchCodeSize,
          flash::kImageSize};
}

constexpr std::size_t idFireRecordAddress(StorageKind kind) {
  return imageMap(kind).idFireRecord;
}
constexpr std::size_t fireMacroBlockAddress(StorageKind kind) {
  return imageMap(kind).fireMacroBlock;
}
constexpr std::size_t patchCodeSize(StorageKind kind) {
  return imageMap(kind).patchCodeSize;
}
/// Image offset of the kind byte (`IdFireRecord` byte 11): 0x1EF or 0x600B.
constexpr std::size_t storageKindByteAddress(StorageKind kind) {
  return idFireRecordAddress(kind) + 11;
}

// --- VendorSection fields used across the program -----------------------------------------------
namespace vendor {
inline constexpr std::size_t kVendorIdHigh = 0, kProductIdHigh = 2;
inline constexpr std::size_t kChipOptions = 4;   ///< controller type, report rate, enhancement
inline constexpr unsigned kReportRateShift = 4;  ///< the report rate is bits 5-4 of kChipOptions
inline constexpr std::uint8_t kReportRateMask = 0x30;
inline constexpr std::size_t kPackageOptions = 5;
inline constexpr std::size_t kSensorOptions = 6;
inline constexpr std::size_t kLedOptions = 7;
inline constexpr std::size_t kMiscOptions = 8;
inline constexpr std::size_t kSensorRegisters = 9;  ///< 31 bytes
inline constexpr std::size_t kSensorRegisterCount = 31;
inline constexpr std::size_t kLedInit0 = 40, kLedInit1 = 41;
inline constexpr std::size_t kLedEffectMask = 42;
inline constexpr std::size_t kCpiSteps = 43;     ///< number of CPI levels - 1
inline constexpr std::size_t kCpiValues = 44;    ///< 4 bytes, two 4-bit positions each
inline constexpr std::size_t kBreathLower = 48;  ///< then upper, lower time, upper time (16-bit)
inline constexpr std::size_t kBreathUpper = 50;
inline constexpr std::size_t kBreathLowerTime = 52;
inline constexpr std::size_t kBreathUpperTime = 54;
inline constexpr std::size_t kBreathStepTime = 56;
inline constexpr std::size_t kBreathFieldCount = 4;  ///< the four 16-bit values from 48
inline constexpr std::size_t kLedColours = 57;       ///< 10 x RGB
inline constexpr std::size_t kLedColourCount = 10;
inline constexpr std::size_t kCpiColours = 87;  ///< 8 x RGB
inline constexpr std::size_t kCpiLevelCount = 8;
inline constexpr std::size_t kUsbText = 111;
inline constexpr std::size_t kUsbTextSize = 16;
inline constexpr std::size_t kComboKeys = 127;  ///< 9 x 4-byte key function codes
inline constexpr std::size_t kChecksum = 163;
}  // namespace vendor

/// `IdFireRecord` bytes: the identity bytes that tell mice of different hardware designs apart.
namespace idfire {
inline constexpr std::size_t kVendorIdentity = 0, kProductIdentity = 1;
}  // namespace idfire

namespace user {
inline constexpr std::size_t kProfile = 0;  ///< bits 3-0 active profile, bits 7-4 profile colour
inline constexpr std::size_t kLedMode = 1;
inline constexpr std::size_t kCurrentCpi = 2;
inline constexpr std::size_t kButtonEffect = 3;
/// Three bytes the mode buttons write: Game Mode flags, a reserved byte, the Game Mode offset.
inline constexpr std::size_t kModeBytes = 4;
inline constexpr std::size_t kModeOffset = 6;
inline constexpr std::size_t kXOffsets = 7;   ///< 10 signed bytes
inline constexpr std::size_t kYOffsets = 17;  ///< 10 signed bytes
inline constexpr std::size_t kChecksum = 27;
}  // namespace user

/// The CPI value list: every stored CPI value is a position 0..11 in it.
inline constexpr int kCpiValueList[12] = {200,  400,  600,  800,  1000, 1200,
                                          1600, 2000, 2400, 3200, 4800, 6400};
/// Reports per second of the report-rate field 0..3 (VendorSection byte 4, bits 5-4).
inline constexpr int kReportRates[4] = {125, 250, 500, 1000};

}  // namespace quill
