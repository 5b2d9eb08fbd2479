/*
 * Sends setting changes to the mouse through a DevicePort while keeping the shared ConfigImage
 * working copy in step. Each LiveSettings write first changes the image's vendor or user bytes and
 * recomputes that section's checksum, then issues the setting command. ImageIo moves whole images
 * in 2048-byte pieces and stores the profile block or the Flash profile page. After a profile
 * store it calls back into LiveSettings to reread the live user section and reselect the active
 * profile.
 */
#include "image/live_settings.hpp"

#include <algorithm>

namespace quill {

namespace {
// Largest piece one readMemory or writeMemory call moves in the whole-image loops: one piece for a
// 2048-byte EEPROM image, 32 for a 65536-byte Flash image.
constexpr std::size_t kWholeImageBlock = 2048;
// Live address of user byte 0, narrowed to one byte because setting commands carry one-byte
// addresses.
constexpr auto kUserLiveAddress = static_cast<std::uint8_t>(kLiveUserBase);
/// A profile number that names no profile: selecting it first makes the mouse load the
/// active profile's stored codes when it is selected again.
constexpr std::uint8_t kNoProfile = 0x0F;

// userAddress(2) is the base plus 2, for example 0xA6 when the base is 0xA4.
constexpr std::uint8_t userAddress(std::size_t offset) {
  return static_cast<std::uint8_t>(kUserLiveAddress + offset);
}
}  // namespace

bool LiveSettings::writeVendorByte(std::size_t offset, std::uint8_t value) {
  // The checksum byte and anything past it are refused; SetVendorChecksum sets that byte instead.
  if (offset >= vendor::kChecksum) return false;
  image_.VendorSection[offset] = value;
  image_.SetVendorChecksum();
  return port_.writeSetting(static_cast<std::uint8_t>(offset), value, 0, 0, 1);
}

bool LiveSettings::writeVendorBytes(std::size_t offset, std::span<const std::uint8_t> bytes) {
  // One setting command carries at most three bytes, ending before the checksum: offset 160 with
  // three bytes (160-162) passes, offset 161 with three is refused.
  if (bytes.empty() || bytes.size() > 3 || offset + bytes.size() > vendor::kChecksum) return false;
  std::copy(bytes.begin(), bytes.end(), image_.VendorSection.begin() + static_cast<long>(offset));
  image_.SetVendorChecksum();
  // Slots beyond the given bytes go out as zero; the last argument is the count actually given.
  std::array<std::uint8_t, 3> b{};
  std::copy(bytes.begin(), bytes.end(), b.begin());
  return port_.writeSetting(static_cast<std::uint8_t>(offset), b[0], b[1], b[2],
                            static_cast<std::uint8_t>(bytes.size()));
}

bool LiveSettings::writeVendorPair(std::size_t offset, std::uint16_t value) {
  // High byte first: 0x1234 at offset 48 stores 0x12 at 48 and 0x34 at 49.
  const std::array<std::uint8_t, 2> bytes{static_cast<std::uint8_t>(value >> 8),
                                          static_cast<std::uint8_t>(value & 0xFF)};
  return writeVendorBytes(offset, bytes);
}

bool LiveSettings::writeVendorTriple(std::size_t offset, std::uint8_t b0, std::uint8_t b1,
                                     std::uint8_t b2) {
  const std::array<std::uint8_t, 3> bytes{b0, b1, b2};
  return writeVendorBytes(offset, bytes);
}

bool LiveSettings::writeVendorCode(std::size_t offset, const std::array<std::uint8_t, 4>& code) {
  // Four bytes exceed the three-byte command, so writeSetting4 is used; offset 159 is the last
  // accepted, covering 159-162.
  if (offset + 4 > vendor::kChecksum) return false;
  std::copy(code.begin(), code.end(), image_.VendorSection.begin() + static_cast<long>(offset));
  image_.SetVendorChecksum();
  return port_.writeSetting4(static_cast<std::uint8_t>(offset), code[0], code[1], code[2], code[3]);
}

bool LiveSettings::writeVendorSection() {
  image_.SetVendorChecksum();
  return port_.writeSettingBlock(0, image_.VendorSection);
}

bool LiveSettings::writeUserSection() {
  image_.SetUserChecksum();
  return port_.writeSettingBlock(kUserLiveAddress, image_.UserSection);
}

bool LiveSettings::writeUserByte(std::size_t offset, std::uint8_t value) {
  if (offset >= user::kChecksum) return false;
  image_.UserSection[offset] = value;
  image_.SetUserChecksum();
  return port_.writeSetting(userAddress(offset), value, 0, 0, 1);
}

// Each write sits left of && so it runs even after an earlier failure; ok only collects the
// results. In Game Mode bytes 4, 5 and 6 become 15, 0 and gameOffset, otherwise all zero.
bool LiveSettings::selectProfile(const ProfileSelection& s, bool withModeBytes) {
  bool ok = true;
  if (withModeBytes) {
    ok = writeUserByte(user::kButtonEffect, s.buttonEffect) && ok;
    ok = writeUserByte(user::kModeBytes, s.gameMode ? 15 : 0) && ok;
    ok = writeUserByte(user::kModeBytes + 1, 0) && ok;
    ok = writeUserByte(user::kModeOffset, s.gameMode ? s.gameOffset : 0) && ok;
  }
  return writeUserByte(user::kProfile, s.profileByte) && ok;
}

bool LiveSettings::writeXData(std::uint16_t address, std::uint8_t value) {
  return port_.writeXData(address, value);
}

bool LiveSettings::readUserSection() {
  // A scratch array receives the read, so an incomplete read never touches the working copy.
  std::array<std::uint8_t, kUserSectionSize> live{};
  const BlockResult r = port_.readSettings(kUserLiveAddress, live);
  if (!r.complete()) return false;
  image_.UserSection = live;
  return true;
}

// --- whole images and the profile store ------------------------------------------------------

bool ImageIo::readWholeImage(StorageKind kind) {
  // Pieces start at 0, 2048, 4096 and so on; a failed piece does not stop the loop, and the result
  // is false if any piece was incomplete. The last Flash piece starts at 63488, which still fits
  // the 16-bit address.
  std::span<std::uint8_t> buf = image_.DataBuf(kind);
  bool complete = true;
  for (std::size_t at = 0; at < buf.size(); at += kWholeImageBlock)
    complete =
        port_.readMemory(static_cast<std::uint16_t>(at), buf.subspan(at, kWholeImageBlock), true)
            .complete() &&
        complete;
  return complete;
}

bool ImageIo::writeWholeImage(StorageKind kind) {
  std::span<const std::uint8_t> buf = image_.DataBuf(kind);
  bool complete = true;
  for (std::size_t at = 0; at < buf.size(); at += kWholeImageBlock)
    complete = port_.writeMemory(static_cast<std::uint16_t>(at), buf.subspan(at, kWholeImageBlock))
                   .complete() &&
               complete;
  return complete;
}

bool ImageIo::saveProfiles(StorageKind kind, bool withFireKeys) {
  // Checksums are set before copying out. EEPROM gets only the 147-byte profile block at 0x0C0;
  // Flash gets the whole 256-byte page at 0x1000, header and reserved block included.
  image_.SetProfileChecksums();
  bool ok;
  if (kind == StorageKind::I2C) {
    const auto block = image_.profileBlock();
    ok = port_.writeMemory(eeprom::kProfileBlock, block).complete();
  } else {
    const auto page = image_.flashProfilePage();
    ok = port_.writeMemory(flash::kProfilePage, page).complete();
  }
  // The 12-byte fire record goes to 0x1E4 or 0x6000 depending on the kind.
  if (withFireKeys)
    ok =
        port_
            .writeMemory(static_cast<std::uint16_t>(idFireRecordAddress(kind)), image_.IdFireRecord)
            .complete() &&
        ok;
  // The live user section is what the mouse now runs with; a failed read keeps the working copy.
  live_.readUserSection();
  // Taken after the reread, so it is the live active profile when that read succeeded.
  const std::uint8_t active = image_.UserSection[user::kProfile];
  ok = live_.writeUserByte(user::kProfile, kNoProfile) && ok;
  // Each writeUserByte also updates working byte 0, so after both writes it holds the active value
  // again.
  ok = live_.writeUserByte(user::kProfile, active) && ok;
  return ok;
}

// Always written at the EEPROM address 0x3F0, whatever kind is open.
bool ImageIo::writePatchHeader() {
  return port_.writeMemory(static_cast<std::uint16_t>(eeprom::kPatchHeader), image_.PatchHeader)
      .complete();
}

BlockResult ImageIo::readIdFireRecord(StorageKind kind,
                                      std::array<std::uint8_t, kIdFireRecordSize>& out) {
  // The caller gets the BlockResult to judge completeness; `out` is filled from 0x1E4 or 0x6000.
  return port_.readMemory(static_cast<std::uint16_t>(idFireRecordAddress(kind)), out, false);
}

}  // namespace quill
