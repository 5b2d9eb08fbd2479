#include "firmware/patch_file.hpp"

#include <algorithm>
#include <filesystem>

#include "base/file_io.hpp"
#include "image/checksum.hpp"
#include "image/image_map.hpp"

namespace quill {

namespace {

// Where the kind's bytes sit in a patch file.
constexpr std::size_t kEepromFileHeader = 0;
constexpr std::size_t kEepromFileCode = kPatchHeaderSize;  // 16
constexpr std::size_t kFlashFileCode = 0x8000;

// The fixed fields of the EEPROM header and the patch fields of the Flash header.
constexpr std::array<std::pair<std::size_t, std::uint8_t>, 4> kEepromFixed{
    {{0, 0x04}, {1, 0x00}, {4, 0x00}, {5, 0x1A}}};
constexpr std::size_t kEepromChecksumAt = 6;
constexpr std::size_t kFlashPatchFieldsAt = 8;
constexpr std::array<std::uint8_t, 6> kFlashPatchFields{0xC0, 0x00, 0x04, 0x00, 0x00, 0x1A};
constexpr std::size_t kFlashChecksumAt = 14;

std::string sizeText(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

void putChecksum(std::vector<std::uint8_t>& header, std::size_t at, std::uint16_t checksum) {
  header[at] = static_cast<std::uint8_t>(checksum >> 8);
  header[at + 1] = static_cast<std::uint8_t>(checksum & 0xFF);
}

}  // namespace

std::size_t patchFileSizeNeeded(StorageKind kind) {
  return kind == StorageKind::I2C ? kEepromFileCode + kEepromPatchCodeSize
                                  : kFlashFileCode + kFlashPatchCodeSize;
}

PatchFileRead readPatchFile(const std::string& path) {
  PatchFileRead result;
  std::vector<std::uint8_t> bytes;
  // One byte past the limit tells a file that is too large without reading all of it.
  FileResult r = readRegularFile(path, kMaxPatchFileSize + 1, bytes);
  if (!r) {
    result.error = "The patch file cannot be used: " + r.error + ".";
    return result;
  }
  if (bytes.size() > kMaxPatchFileSize) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    result.error = "\"" + path + "\" is not a patch file: it is " +
                   (ec ? "larger than " + sizeText(kMaxPatchFileSize)
                       : sizeText(static_cast<std::size_t>(size))) +
                   " long, and a patch file is at most " + sizeText(kMaxPatchFileSize) + ".";
    return result;
  }
  result.file = PatchFile{path, std::move(bytes)};
  return result;
}

std::optional<std::string> patchFileRefusal(const PatchFile& file, StorageKind kind) {
  const std::size_t needed = patchFileSizeNeeded(kind);
  if (file.bytes.size() >= needed) return std::nullopt;
  return "\"" + file.path + "\" is too short for a mouse with " +
         (kind == StorageKind::I2C ? std::string("EEPROM") : std::string("Flash")) +
         " storage: it is " + sizeText(file.bytes.size()) + " long and needs at least " +
         sizeText(needed) + ". Nothing was written.";
}

PatchPlanResult planPatchWrite(const PatchFile& file, const ConfigImage& mouse, StorageKind kind) {
  PatchPlanResult result;
  if (auto refusal = patchFileRefusal(file, kind)) {
    result.refusal = *refusal;
    return result;
  }
  if (kind == StorageKind::Flash && mouse.FlashHeader[0] == kPatchLockedMark) {
    result.refusal = kPatchLockedMessage;
    return result;
  }
  PatchPlan plan;
  plan.kind = kind;
  const auto& bytes = file.bytes;
  if (kind == StorageKind::I2C) {
    std::vector<std::uint8_t> code(bytes.begin() + kEepromFileCode,
                                   bytes.begin() + kEepromFileCode + kEepromPatchCodeSize);
    plan.checksum = patchCodeChecksum(code);
    plan.header.assign(bytes.begin() + kEepromFileHeader,
                       bytes.begin() + kEepromFileHeader + kPatchHeaderSize);
    // The mouse's LED strip settings live in the header's second half: they stay the mouse's.
    std::copy(mouse.PatchHeader.begin() + ledstrip::kInPatchHeader, mouse.PatchHeader.end(),
              plan.header.begin() + ledstrip::kInPatchHeader);
    for (auto [at, value] : kEepromFixed) plan.header[at] = value;
    putChecksum(plan.header, kEepromChecksumAt, plan.checksum);
    plan.codeSize = code.size();
    plan.writes.push_back({static_cast<std::uint16_t>(eeprom::kPatchHeader), plan.header});
    plan.writes.push_back({static_cast<std::uint16_t>(eeprom::kPatchCode), std::move(code)});
  } else {
    std::vector<std::uint8_t> code(bytes.begin() + kFlashFileCode,
                                   bytes.begin() + kFlashFileCode + kFlashPatchCodeSize);
    plan.checksum = patchCodeChecksum(code);
    plan.header.assign(mouse.FlashHeader.begin(), mouse.FlashHeader.end());
    std::copy(kFlashPatchFields.begin(), kFlashPatchFields.end(),
              plan.header.begin() + kFlashPatchFieldsAt);
    putChecksum(plan.header, kFlashChecksumAt, plan.checksum);
    // The page that carries the header also carries the profiles: they go back with valid
    // checksums, as every write of that page sends them.
    auto page = mouse.flashProfilePage();
    std::copy(plan.header.begin(), plan.header.end(), page.begin());
    for (std::size_t i = 0; i < kProfileCount; ++i)
      setSectionChecksum(
          std::span(page).subspan(kFlashHeaderSize + i * kProfileSectionSize, kProfileSectionSize));
    plan.codeSize = code.size();
    plan.writes.push_back({static_cast<std::uint16_t>(flash::kPatchCode), std::move(code)});
    plan.writes.push_back(
        {static_cast<std::uint16_t>(flash::kProfilePage), {page.begin(), page.end()}});
  }
  result.plan = std::move(plan);
  return result;
}

std::size_t differingBytes(DevicePort& port, const PatchPlan& plan) {
  std::size_t differ = 0;
  for (const MemoryWrite& w : plan.writes) {
    std::vector<std::uint8_t> back(w.bytes.size());
    const BlockResult r = port.readMemory(w.address, back, true);
    if (!r.sent) {
      differ += w.bytes.size();
      continue;
    }
    // A refused piece reads as 0xFF; a block that was not read whole counts as not matching
    // even where 0xFF happens to be what was written.
    std::size_t here = 0;
    for (std::size_t i = 0; i < back.size(); ++i)
      if (back[i] != w.bytes[i]) ++here;
    differ += (r.refused > 0 && here == 0) ? 1 : here;
  }
  return differ;
}

PatchWriteReport writeAndVerify(DevicePort& port, const PatchPlan& plan) {
  PatchWriteReport report;
  for (int attempt = 1; attempt <= 2; ++attempt) {
    report.attempts = attempt;
    // Refused writes show up in the read-back; the read-back is what decides.
    for (const MemoryWrite& w : plan.writes) (void)port.writeMemory(w.address, w.bytes);
    report.differingBytes = differingBytes(port, plan);
    if (report.differingBytes == 0) {
      report.verified = true;
      return report;
    }
  }
  return report;
}

}  // namespace quill
