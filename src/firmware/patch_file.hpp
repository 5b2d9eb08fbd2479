#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "image/config_image.hpp"
#include "image/device_port.hpp"
#include "image/storage_kind.hpp"

namespace quill {

/// A patch file is never read past this size: anything larger is not a patch file.
inline constexpr std::size_t kMaxPatchFileSize = 1024 * 1024;

/// How far a patch file must reach for the kind: the EEPROM header and code end at 800 bytes,
/// the Flash code at 0x8400.
std::size_t patchFileSizeNeeded(StorageKind kind);

/// A patch file as loaded: its path and a private copy of every byte in it. Nothing is cut out
/// until it is programmed, so a mouse of the other kind plugged in meanwhile gets its own bytes.
struct PatchFile {
  std::string path;
  std::vector<std::uint8_t> bytes;
};

/// A loaded patch file, or what was wrong with it (and then nothing).
struct PatchFileRead {
  std::optional<PatchFile> file;
  std::string error;
};

/// Reads the file at `path` whole. An unreadable file, something that is not a regular file and
/// a file larger than `kMaxPatchFileSize` are refused with a message naming the file, the fault
/// and, where known, its size.
PatchFileRead readPatchFile(const std::string& path);

/// Why the file cannot be programmed into a mouse of the kind (too short), or nothing.
std::optional<std::string> patchFileRefusal(const PatchFile& file, StorageKind kind);

/// One block for the persistent image.
struct MemoryWrite {
  std::uint16_t address = 0;
  std::vector<std::uint8_t> bytes;
};

/// What programming a patch file into one mouse writes, in the order it is written.
struct PatchPlan {
  StorageKind kind = StorageKind::I2C;
  std::vector<MemoryWrite> writes;
  /// The checksum of the code, as the header then stores it.
  std::uint16_t checksum = 0;
  std::size_t codeSize = 0;
  /// The header as written: `PatchHeader` (EEPROM) or `FlashHeader` (Flash).
  std::vector<std::uint8_t> header;
};

struct PatchPlanResult {
  std::optional<PatchPlan> plan;
  std::string refusal;
};

/// The message for a locked Flash mouse.
inline constexpr const char* kPatchLockedMessage =
    "The patch code of this mouse is locked. Nothing was written.";

/// Builds the writes for the file into `mouse`, the image just read from the mouse (its header
/// bytes and profile sections). EEPROM: the header from the file's bytes 0-15, with the fixed
/// fields and checksum set and the mouse's own bytes 8-15 (its LED strip settings) kept, then the
/// 784 code bytes from file offset 16. Flash: the 1024 code bytes from file offset 0x8000, then
/// the page at 0x1000 with the header's patch fields set and the profile sections' checksums.
/// Refused for a file too short for the kind and for a locked Flash mouse.
PatchPlanResult planPatchWrite(const PatchFile& file, const ConfigImage& mouse, StorageKind kind);

/// How a write of the plan went.
struct PatchWriteReport {
  /// The mouse held every byte of the plan when read back.
  bool verified = false;
  /// 1 when the first write read back right, 2 when it took a second one.
  int attempts = 0;
  /// Bytes that differed (or could not be read) at the last read-back.
  std::size_t differingBytes = 0;
};

/// Writes the plan's blocks in order and reads each back. Where anything differs or cannot be
/// read, the whole plan is written once more and read again; the report says how that ended.
PatchWriteReport writeAndVerify(DevicePort& port, const PatchPlan& plan);

/// The bytes of the plan that differ from what `port` reads back now (unreadable ones count).
std::size_t differingBytes(DevicePort& port, const PatchPlan& plan);

}  // namespace quill
