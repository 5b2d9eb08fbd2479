#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/hex_text.hpp"
#include "image/image_map.hpp"
#include "image/section_defaults.hpp"
#include "image/storage_kind.hpp"

namespace quill {

/// The sections that carry a checksum, in the order the EEPROM unpack checks them.
enum class CheckedSection { Vendor, User, Profile1, Profile2, Profile3 };
inline constexpr std::size_t kCheckedSectionCount = 5;

/// "VendorSection", "UserSection", "Profile1Section", "Profile2Section", "Profile3Section".
std::string_view checkedSectionName(CheckedSection section);

/// Which checked sections held a valid checksum when last checked. A section that failed was
/// rebuilt from the built-in defaults.
struct SectionChecks {
  std::array<bool, kCheckedSectionCount> passed{};
  bool passedCheck(CheckedSection s) const { return passed[static_cast<std::size_t>(s)]; }
  bool allPassed() const;
  /// Names of the sections that were rebuilt: Vendor, User, Profile1, 2, 3 order.
  std::vector<std::string_view> rebuilt() const;
};

/// The mouse's configuration image: `DataBuf` of both storage kinds (offset = device address),
/// the working copies of its sections, the side tables and the raw blocks the macro and fire
/// parts own, the built-in defaults and the preset images. Pure data and byte rules: it never
/// talks to the mouse.
class ConfigImage {
 public:
  using VendorBytes = std::array<std::uint8_t, kVendorSectionSize>;
  using UserBytes = std::array<std::uint8_t, kUserSectionSize>;
  using ProfileBytes = std::array<std::uint8_t, kProfileSectionSize>;
  using IdFireBytes = std::array<std::uint8_t, kIdFireRecordSize>;
  using ReservedBytes = std::array<std::uint8_t, kReservedBlockSize>;
  using FlashHeaderBytes = std::array<std::uint8_t, kFlashHeaderSize>;
  using PatchHeaderBytes = std::array<std::uint8_t, kPatchHeaderSize>;
  using FireMacroBytes = std::array<std::uint8_t, kFireMacroBlockSize>;

  /// `defaultIdentifiers`: bytes 0-3 of preset image 1, the USB identifiers the built-in
  /// VendorSection default carries. Also settable later through `defaults.identifiers`.
  explicit ConfigImage(std::array<std::uint8_t, 4> defaultIdentifiers = {});

  /// What the built-in defaults depend on; the caller keeps it up to date (kind of the open
  /// mouse, LED type text, package selection, identifiers).
  DefaultsInputs defaults;

  // --- DataBuf ----------------------------------------------------------------------------------
  /// The image of the kind: 2048 bytes for "I2C", 65536 for "Flash". Zero-filled at first.
  std::span<std::uint8_t> DataBuf(StorageKind kind);
  std::span<const std::uint8_t> DataBuf(StorageKind kind) const;
  /// Copies `bytes` into `DataBuf` of the kind from offset 0, as far as they go and at most the
  /// image size; the rest keeps its content. Returns the number of bytes copied.
  std::size_t setDataBuf(StorageKind kind, std::span<const std::uint8_t> bytes);

  // --- working copies (checked sections and IdFireRecord) ---------------------------------------
  VendorBytes VendorSection{};
  UserBytes UserSection{};
  ProfileBytes Profile1Section{};
  ProfileBytes Profile2Section{};
  ProfileBytes Profile3Section{};
  IdFireBytes IdFireRecord{};

  /// Profile section by index 0..2 (Office Mode, Game Mode, Third Mode); other indexes are
  /// clamped into 0..2.
  ProfileBytes& profileSection(int index);
  const ProfileBytes& profileSection(int index) const;

  // --- side tables ------------------------------------------------------------------------------
  ReservedBytes ReservedBlock{};
  FlashHeaderBytes FlashHeader{};  ///< Flash only
  PatchHeaderBytes PatchHeader{};  ///< EEPROM only
  /// Patch code: the first 784 bytes are used for "I2C", all 1024 for "Flash".
  std::array<std::uint8_t, kMaxPatchCodeSize> PatchCode{};
  /// `FlashHeader` byte 0 was 0x80 at the last Flash unpack.
  bool PatchLocked = false;

  // --- raw blocks, kept byte for byte until their owners take them over -------------------------
  std::array<std::uint8_t, kEepromMacroAreaSize> macroArea{};              ///< EEPROM 0x1F0
  std::array<std::uint8_t, kFlashMacroNamesSize> flashMacroNames{};        ///< Flash 0x3000
  std::array<std::uint8_t, kFlashMacroContentsSize> flashMacroContents{};  ///< Flash 0x4000
  /// Fire-macro slots: the working copy the fire page edits, and the device copy that is packed
  /// into the image (Confirm copies the first into the second). Unpack fills both.
  FireMacroBytes fireMacroSlots{};
  FireMacroBytes fireMacroDevice{};

  // --- checks -----------------------------------------------------------------------------------
  // Each verifies the working copy's checksum; on a mismatch it rebuilds the built-in default
  // (with `defaults` as they stand) and sets the checksum. Returns whether the check passed and
  // records it in `lastChecks()`.
  bool CheckVendorSection();
  bool CheckUserSection();
  bool CheckProfile1Section();
  bool CheckProfile2Section();
  bool CheckProfile3Section();
  const SectionChecks& lastChecks() const { return checks_; }

  void SetVendorChecksum();
  void SetUserChecksum();
  /// Profile index 0..2.
  void SetProfileChecksum(int index);
  void SetProfileChecksums();

  // --- built-in defaults into the working copies (checksum byte not touched) ---------------------
  void BuildDefaultVendorSection();
  void BuildDefaultUserSection();
  void BuildDefaultProfileSection(int index);
  void BuildDefaultIdFireRecord();

  // --- whole image ------------------------------------------------------------------------------
  /// Copies `DataBuf` of the kind into the working copies, side tables and raw blocks, checking
  /// each checked section in the kind's order. Returns which checks passed.
  SectionChecks UnpackImage(StorageKind kind);
  /// Copies the working copies, side tables and raw blocks (the fire block from its device copy)
  /// into `DataBuf` of the kind, at the same places, without checks. Other bytes stay.
  void PackImage(StorageKind kind);

  /// The image part of restoring all defaults: every checked section and `IdFireRecord` rebuilt
  /// from the defaults with its checksum; the macros emptied ("I2C": the 512-byte area zeroed;
  /// "Flash": slots named Macro1 ... Macro32, contents zeroed); the working fire-macro slots
  /// cleared. `ReservedBlock`, `PatchHeader`, `FlashHeader`, `PatchCode` and the device copy of
  /// the fire block stay. Ends with `PackImage(kind)`.
  void RestoreDefaults(StorageKind kind);

  // --- preset images ----------------------------------------------------------------------------
  /// Reads the three preset resources of the set `resourceSet` in the form of `form` (see
  /// `presetInForm`). False when a resource is missing; that image is then all zero.
  bool LoadPresetImages(StorageKind form, StorageKind resourceSet);
  /// The same from the build's own preset set (`builtInPresetKind()`).
  bool LoadPresetImages(StorageKind form);
  /// Preset image n (1..3) as last loaded; empty before loading or for another n.
  std::span<const std::uint8_t> presetImage(int n) const;
  /// Storage form of the last loaded preset images.
  StorageKind presetForm() const { return presetForm_; }

  // --- blocks the writers need ------------------------------------------------------------------
  /// The three profile sections back to back (147 bytes), as they stand.
  std::array<std::uint8_t, kProfileBlockSize> profileBlock() const;
  /// The Flash page of 0x1000: FlashHeader, three profiles, ReservedBlock, zero filling.
  std::array<std::uint8_t, flash::kProfilePageSize> flashProfilePage() const;

  // --- patch code -------------------------------------------------------------------------------
  /// The used part of `PatchCode` for the kind (784 or 1024 bytes).
  std::span<const std::uint8_t> patchCode(StorageKind kind) const;
  /// Checksum as stored in the header of the kind (PatchHeader 6-7 or FlashHeader 14-15).
  std::uint16_t storedPatchChecksum(StorageKind kind) const;
  /// The text for `edt_PatCodeCk`: the stored checksum as four upper-case hex digits.
  std::string PatCodeCkText(StorageKind kind) const;

 private:
  bool check(CheckedSection which);

  std::vector<std::uint8_t> eepromBuf_;
  std::vector<std::uint8_t> flashBuf_;
  SectionChecks checks_;
  std::array<std::vector<std::uint8_t>, 3> presets_;
  StorageKind presetForm_ = StorageKind::I2C;
};


}  // namespace quill
