#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "image/edit_context.hpp"

namespace quill {

/// The safety around writing a whole image (a preset, the defaults, a loaded file): a snapshot
/// of what the mouse held before, saved where loading a profile restores it, and a comparison
/// of what the mouse holds after its restart with what was sent.
class WholeWriteGuard {
 public:
  explicit WholeWriteGuard(EditContext ctx) : ctx_(std::move(ctx)) {}

  /// Saves the mouse's current image as a snapshot; DataBuf keeps what it held. False, after
  /// saying why, when it cannot be read whole or saved: the write must not go ahead.
  bool takeSnapshot(StorageKind kind);
  /// After the restart that follows the write: says when the mouse holds something else than
  /// `written`, or did not come back. `back`: the mouse is open again with the same kind;
  /// `readComplete`: its read after the restart was whole.
  void compareAfterRestart(std::span<const std::uint8_t> written, std::span<const std::uint8_t> now,
                           bool back, bool readComplete);

  /// Where the last snapshot was saved; empty when none was taken.
  const std::string& snapshotPath() const { return snapshot_; }
  /// Whether the last whole-image write went ahead.
  bool started() const { return started_; }
  /// Whether the mouse held something else after its restart than the last write sent.
  bool differed() const { return differed_; }

 private:
  EditContext ctx_;
  bool started_ = true;
  bool differed_ = false;
  std::string snapshot_;
};

}  // namespace quill
