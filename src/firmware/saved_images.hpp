#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/storage_kind.hpp"

namespace quill {

/// Whole images the program saves on its own, in its data folder, as configuration files that
/// loading a profile restores: a backup before patch code is programmed, a snapshot before
/// every other whole-image write.
enum class SavedImageUse { Backup, Snapshot };

/// How many snapshots are kept; the oldest go first.
inline constexpr std::size_t kSnapshotsKept = 20;

/// "quill4410-backup-eeprom-20261212-222438.bin"; when an image of the same use (of either kind)
/// was saved in `folder` in the same second, a sequence number follows the time
/// ("...-222438-002.bin"), so names sort by age.
std::string freshSavedImagePath(const std::string& folder, SavedImageUse use, StorageKind kind,
                                std::time_t when);

/// Where an image was saved, or why it was not.
struct SavedImage {
  std::string path;
  std::string error;
  explicit operator bool() const { return error.empty(); }
};

/// Saves `image` whole: at `path` when given, else under a fresh name in the data folder
/// (made when missing). Snapshots beyond `kSnapshotsKept` are removed afterwards, oldest first.
SavedImage saveImage(SavedImageUse use, StorageKind kind, std::span<const std::uint8_t> image,
                     const std::optional<std::string>& path = std::nullopt);

/// One saved image found in a folder.
struct SavedImageEntry {
  std::string path;
  SavedImageUse use = SavedImageUse::Snapshot;
  StorageKind kind = StorageKind::I2C;
  std::size_t size = 0;
  /// "2026-12-12 22:24:38", from the name.
  std::string taken;
};

/// The saved images of one use in `folder`, oldest first. Files of other names are ignored.
std::vector<SavedImageEntry> listSavedImages(const std::string& folder, SavedImageUse use);

/// Removes the oldest snapshots in `folder` until at most `keep` are left. Returns how many were
/// removed.
std::size_t pruneSnapshots(const std::string& folder, std::size_t keep = kSnapshotsKept);

}  // namespace quill
