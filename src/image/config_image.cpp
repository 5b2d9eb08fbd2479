/*
 * Holds the two storage images and moves bytes between them and the section working copies.
 * UnpackImage copies each region out of `DataBuf` at the kind's addresses and checks each
 * checksummed section, rebuilding any that fails from `defaults`; PackImage copies the same
 * regions back. Check results build up in `checks_`, which UnpackImage returns and `lastChecks`
 * exposes. RestoreDefaults rebuilds the working copies and ends by packing them, so `DataBuf`
 * changes only at that last step. The class also keeps the three preset images, assembles the
 * profile blocks the writers send, and reads the stored patch checksum from the header of either
 * kind.
 */
#include "image/config_image.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "image/checksum.hpp"
#include "image/presets.hpp"

namespace quill {
namespace {

// Copies `min(length, N)` bytes from `buf` at `at` into the front of `to`, and leaves the array's
// tail as it was. `copy_n` does no bounds checking, so `at` plus that count must lie within `buf`.
template <std::size_t N>
void copyIn(std::array<std::uint8_t, N>& to, std::span<const std::uint8_t> buf, std::size_t at,
            std::size_t length = N) {
  std::copy_n(buf.begin() + static_cast<std::ptrdiff_t>(at), std::min(length, N), to.begin());
}

// The reverse of `copyIn`: writes the first `min(length, N)` bytes of `from` into `buf` at `at`,
// with the same bounds requirement.
template <std::size_t N>
void copyOut(const std::array<std::uint8_t, N>& from, std::span<std::uint8_t> buf, std::size_t at,
             std::size_t length = N) {
  std::copy_n(from.begin(), std::min(length, N), buf.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::string_view checkedSectionName(CheckedSection section) {
  switch (section) {
    case CheckedSection::Vendor:
      return "VendorSection";
    case CheckedSection::User:
      return "UserSection";
    case CheckedSection::Profile1:
      return "Profile1Section";
    case CheckedSection::Profile2:
      return "Profile2Section";
    case CheckedSection::Profile3:
      return "Profile3Section";
  }
  // Reached only for a value outside the five enumerators.
  return "";
}

bool SectionChecks::allPassed() const {
  return std::all_of(passed.begin(), passed.end(), [](bool p) { return p; });
}

// Each index is cast back to `CheckedSection`, so the names follow the enum order.
std::vector<std::string_view> SectionChecks::rebuilt() const {
  std::vector<std::string_view> names;
  for (std::size_t i = 0; i < kCheckedSectionCount; ++i) {
    if (!passed[i]) names.push_back(checkedSectionName(static_cast<CheckedSection>(i)));
  }
  return names;
}

// Both images exist from construction, zero-filled at full size.
ConfigImage::ConfigImage(std::array<std::uint8_t, 4> defaultIdentifiers)
    : eepromBuf_(kEepromImageSize, 0), flashBuf_(kFlashImageSize, 0) {
  defaults.identifiers = defaultIdentifiers;
}

std::span<std::uint8_t> ConfigImage::DataBuf(StorageKind kind) {
  // Any kind other than I2C selects the Flash buffer.
  return kind == StorageKind::I2C ? std::span<std::uint8_t>(eepromBuf_)
                                  : std::span<std::uint8_t>(flashBuf_);
}

std::span<const std::uint8_t> ConfigImage::DataBuf(StorageKind kind) const {
  return kind == StorageKind::I2C ? std::span<const std::uint8_t>(eepromBuf_)
                                  : std::span<const std::uint8_t>(flashBuf_);
}

std::size_t ConfigImage::setDataBuf(StorageKind kind, std::span<const std::uint8_t> bytes) {
  auto buf = DataBuf(kind);
  // A longer input is cut at the image size. A shorter one leaves the tail as it was: a 1000-byte
  // file put into the 2048-byte EEPROM image keeps bytes 1000-2047.
  const std::size_t n = std::min(bytes.size(), buf.size());
  std::copy_n(bytes.begin(), n, buf.begin());
  return n;
}

// Clamps the index: any negative index gives profile 1, and any index above 1 gives profile 3.
ConfigImage::ProfileBytes& ConfigImage::profileSection(int index) {
  if (index <= 0) return Profile1Section;
  if (index == 1) return Profile2Section;
  return Profile3Section;
}

const ConfigImage::ProfileBytes& ConfigImage::profileSection(int index) const {
  // The const overload reuses the mutable one; the cast only selects that function, and nothing is
  // written through it.
  return const_cast<ConfigImage*>(this)->profileSection(index);
}

// --- checks
// ---------------------------------------------------------------------------------------

bool ConfigImage::check(CheckedSection which) {
  bool ok = false;
  switch (which) {
    case CheckedSection::Vendor:
      // On a mismatch the default is built and its checksum set, so the working copy passes the
      // next check.
      ok = sectionChecksumValid(VendorSection);
      if (!ok) {
        BuildDefaultVendorSection();
        SetVendorChecksum();
      }
      break;
    case CheckedSection::User:
      ok = sectionChecksumValid(UserSection);
      if (!ok) {
        BuildDefaultUserSection();
        SetUserChecksum();
      }
      break;
    case CheckedSection::Profile1:
    case CheckedSection::Profile2:
    case CheckedSection::Profile3: {
      // Profile1 is the third enumerator, so Profile1, Profile2 and Profile3 map to indexes 0, 1
      // and 2.
      const int index = static_cast<int>(which) - static_cast<int>(CheckedSection::Profile1);
      ok = sectionChecksumValid(profileSection(index));
      if (!ok) {
        BuildDefaultProfileSection(index);
        SetProfileChecksum(index);
      }
      break;
    }
  }
  // Stored for every check, passed or not, so `checks_` holds the latest result of each section,
  // including from single Check calls.
  checks_.passed[static_cast<std::size_t>(which)] = ok;
  return ok;
}

bool ConfigImage::CheckVendorSection() {
  return check(CheckedSection::Vendor);
}
bool ConfigImage::CheckUserSection() {
  return check(CheckedSection::User);
}
bool ConfigImage::CheckProfile1Section() {
  return check(CheckedSection::Profile1);
}
bool ConfigImage::CheckProfile2Section() {
  return check(CheckedSection::Profile2);
}
bool ConfigImage::CheckProfile3Section() {
  return check(CheckedSection::Profile3);
}

void ConfigImage::SetVendorChecksum() {
  setSectionChecksum(VendorSection);
}
void ConfigImage::SetUserChecksum() {
  setSectionChecksum(UserSection);
}
void ConfigImage::SetProfileChecksum(int index) {
  setSectionChecksum(profileSection(index));
}
void ConfigImage::SetProfileChecksums() {
  for (int i = 0; i < static_cast<int>(kProfileCount); ++i) SetProfileChecksum(i);
}

void ConfigImage::BuildDefaultVendorSection() {
  buildDefaultVendorSection(VendorSection, defaults);
}
void ConfigImage::BuildDefaultUserSection() {
  buildDefaultUserSection(UserSection, defaults);
}
void ConfigImage::BuildDefaultProfileSection(int index) {
  buildDefaultProfileSection(profileSection(index));
}
void ConfigImage::BuildDefaultIdFireRecord() {
  buildDefaultIdFireRecord(IdFireRecord, defaults.storageKind);
}

// --- whole image
// ----------------------------------------------------------------------------------

SectionChecks ConfigImage::UnpackImage(StorageKind kind) {
  // A const view, because unpacking only reads `DataBuf`.
  const auto buf = std::as_const(*this).DataBuf(kind);
  if (kind == StorageKind::I2C) {
    copyIn(VendorSection, buf, eeprom::kVendorSection);
    // Each check runs right after its copy, so a broken section is rebuilt before the next region
    // is read. EEPROM checks Vendor, User, then the three profiles.
    CheckVendorSection();
    copyIn(UserSection, buf, eeprom::kUserSection);
    CheckUserSection();
    copyIn(Profile1Section, buf, eeprom::kProfile1Section);
    CheckProfile1Section();
    copyIn(Profile2Section, buf, eeprom::kProfile2Section);
    CheckProfile2Section();
    copyIn(Profile3Section, buf, eeprom::kProfile3Section);
    CheckProfile3Section();
    copyIn(ReservedBlock, buf, eeprom::kReservedBlock);
    copyIn(IdFireRecord, buf, eeprom::kIdFireRecord);
    copyIn(macroArea, buf, eeprom::kMacroArea);
    copyIn(PatchHeader, buf, eeprom::kPatchHeader);
    // Bytes past the EEPROM patch length belong to no image: keep them zero, not stale.
    PatchCode.fill(0);
    copyIn(PatchCode, buf, eeprom::kPatchCode, eeprom::kPatchCodeSize);
    copyIn(fireMacroSlots, buf, eeprom::kFireMacroBlock);
    // After an unpack the device copy equals the working copy.
    fireMacroDevice = fireMacroSlots;
  } else {
    copyIn(VendorSection, buf, flash::kVendorSection);
    CheckVendorSection();
    copyIn(FlashHeader, buf, flash::kFlashHeader);
    copyIn(Profile1Section, buf, flash::kProfile1Section);
    // Flash checks the profiles before the User section, following where each region is copied
    // from in this branch.
    CheckProfile1Section();
    copyIn(Profile2Section, buf, flash::kProfile2Section);
    CheckProfile2Section();
    copyIn(Profile3Section, buf, flash::kProfile3Section);
    CheckProfile3Section();
    copyIn(ReservedBlock, buf, flash::kReservedBlock);
    copyIn(UserSection, buf, flash::kUserSection);
    CheckUserSection();
    copyIn(flashMacroNames, buf, flash::kMacroNames);
    copyIn(flashMacroContents, buf, flash::kMacroContents);
    copyIn(IdFireRecord, buf, flash::kIdFireRecord);
    copyIn(fireMacroSlots, buf, flash::kFireMacroBlock);
    fireMacroDevice = fireMacroSlots;
    copyIn(PatchCode, buf, flash::kPatchCode);
    // Recomputed only on a Flash unpack; an I2C unpack leaves `PatchLocked` as it was.
    PatchLocked = FlashHeader[0] == kPatchLockedMark;
  }
  return checks_;
}

void ConfigImage::PackImage(StorageKind kind) {
  // Only the listed regions are written; any byte of `DataBuf` outside them keeps its content.
  auto buf = DataBuf(kind);
  if (kind == StorageKind::I2C) {
    copyOut(VendorSection, buf, eeprom::kVendorSection);
    copyOut(UserSection, buf, eeprom::kUserSection);
    copyOut(Profile1Section, buf, eeprom::kProfile1Section);
    copyOut(Profile2Section, buf, eeprom::kProfile2Section);
    copyOut(Profile3Section, buf, eeprom::kProfile3Section);
    copyOut(ReservedBlock, buf, eeprom::kReservedBlock);
    copyOut(IdFireRecord, buf, eeprom::kIdFireRecord);
    copyOut(macroArea, buf, eeprom::kMacroArea);
    copyOut(PatchHeader, buf, eeprom::kPatchHeader);
    // For I2C only the used length of `PatchCode` is written back.
    copyOut(PatchCode, buf, eeprom::kPatchCode, eeprom::kPatchCodeSize);
    // The device copy is packed rather than `fireMacroSlots`, so fire-page edits reach the image
    // only once they have been copied into it.
    copyOut(fireMacroDevice, buf, eeprom::kFireMacroBlock);
  } else {
    copyOut(VendorSection, buf, flash::kVendorSection);
    copyOut(FlashHeader, buf, flash::kFlashHeader);
    copyOut(Profile1Section, buf, flash::kProfile1Section);
    copyOut(Profile2Section, buf, flash::kProfile2Section);
    copyOut(Profile3Section, buf, flash::kProfile3Section);
    copyOut(ReservedBlock, buf, flash::kReservedBlock);
    copyOut(UserSection, buf, flash::kUserSection);
    copyOut(flashMacroNames, buf, flash::kMacroNames);
    copyOut(flashMacroContents, buf, flash::kMacroContents);
    copyOut(IdFireRecord, buf, flash::kIdFireRecord);
    copyOut(fireMacroDevice, buf, flash::kFireMacroBlock);
    copyOut(PatchCode, buf, flash::kPatchCode);
  }
}

// Each Build is followed by its Set, so every checksum covers the freshly built bytes.
void ConfigImage::RestoreDefaults(StorageKind kind) {
  BuildDefaultVendorSection();
  SetVendorChecksum();
  BuildDefaultUserSection();
  SetUserChecksum();
  for (int i = 0; i < static_cast<int>(kProfileCount); ++i) {
    BuildDefaultProfileSection(i);
    SetProfileChecksum(i);
  }
  BuildDefaultIdFireRecord();
  if (kind == StorageKind::I2C) {
    macroArea.fill(0);
  } else {
    for (std::size_t i = 0; i < kFlashMacroSlotCount; ++i) {
      const auto name = defaultFlashMacroName(i);
      // Slot i starts at i * `kMacroNameSize`; only `name.size()` bytes are written there, and the
      // rest of the slot keeps its bytes.
      std::copy(name.begin(), name.end(), flashMacroNames.begin() + i * kMacroNameSize);
    }
    flashMacroContents.fill(0);
  }
  // Only the working fire slots are cleared; the block written is the device copy as it stands,
  // so the mouse keeps its fire macros.
  fireMacroSlots.fill(0);
  // Packing last moves the rebuilt copies into `DataBuf`, together with the untouched side tables
  // as they stand.
  PackImage(kind);
}

// --- presets
// --------------------------------------------------------------------------------------

bool ConfigImage::LoadPresetImages(StorageKind form, StorageKind resourceSet) {
  bool all = true;
  for (int n = 1; n <= kPresetCount; ++n) {
    auto image = loadPresetImage(n, form, resourceSet);
    if (!image) {
      all = false;
      // A missing resource is replaced by a zero image of the form's size, so loading still fills
      // every preset slot and reports false.
      image = std::vector<std::uint8_t>(imageSize(form), 0);
    }
    presets_[static_cast<std::size_t>(n - 1)] = std::move(*image);
  }
  // Set even when some resources were missing.
  presetForm_ = form;
  return all;
}

bool ConfigImage::LoadPresetImages(StorageKind form) {
  return LoadPresetImages(form, builtInPresetKind());
}

std::span<const std::uint8_t> ConfigImage::presetImage(int n) const {
  // Numbers outside 1 to `kPresetCount` give an empty span.
  if (n < 1 || n > kPresetCount) return {};
  return presets_[static_cast<std::size_t>(n - 1)];
}

// --- blocks for the writers
// -----------------------------------------------------------------------

std::array<std::uint8_t, kProfileBlockSize> ConfigImage::profileBlock() const {
  std::array<std::uint8_t, kProfileBlockSize> block{};
  for (int i = 0; i < static_cast<int>(kProfileCount); ++i) {
    const auto& p = profileSection(i);
    // Profile i starts at i * `kProfileSectionSize`; in the 147-byte block, index 1 starts at byte
    // 49.
    std::copy(p.begin(), p.end(), block.begin() + i * kProfileSectionSize);
  }
  return block;
}

std::array<std::uint8_t, flash::kProfilePageSize> ConfigImage::flashProfilePage() const {
  // Zero-initialised, so the bytes after `ReservedBlock` up to the page size stay zero. Layout:
  // header at 0, profiles after the header, reserved block after the profiles.
  std::array<std::uint8_t, flash::kProfilePageSize> page{};
  std::copy(FlashHeader.begin(), FlashHeader.end(), page.begin());
  const auto block = profileBlock();
  std::copy(block.begin(), block.end(), page.begin() + kFlashHeaderSize);
  std::copy(ReservedBlock.begin(), ReservedBlock.end(),
            page.begin() + kFlashHeaderSize + kProfileBlockSize);
  return page;
}

// --- patch code
// -----------------------------------------------------------------------------------

std::span<const std::uint8_t> ConfigImage::patchCode(StorageKind kind) const {
  // `first` takes the kind's used length from the front of the 1024-byte array: 784 bytes for I2C,
  // all 1024 for Flash.
  return std::span<const std::uint8_t>(PatchCode).first(quill::patchCodeSize(kind));
}

std::uint16_t ConfigImage::storedPatchChecksum(StorageKind kind) const {
  // Big-endian: bytes 6 and 7 of the header, so 0x12 then 0x34 gives 0x1234; Flash uses bytes 14
  // and 15.
  if (kind == StorageKind::I2C)
    return static_cast<std::uint16_t>(PatchHeader[6] << 8 | PatchHeader[7]);
  return static_cast<std::uint16_t>(FlashHeader[14] << 8 | FlashHeader[15]);
}

std::string ConfigImage::PatCodeCkText(StorageKind kind) const {
  return hex4(storedPatchChecksum(kind));
}

}  // namespace quill
