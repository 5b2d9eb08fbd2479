#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "firmware/patch_file.hpp"
#include "image/device_port.hpp"
#include "image/edit_context.hpp"

namespace quill {

/// How a patch-code update is run.
struct FirmwareProgramOptions {
  /// Check, read and plan, but write nothing: neither the mouse nor a backup.
  bool dryRun = false;
  /// Where the backup goes; a fresh name in the data folder when unset.
  std::optional<std::string> backupPath;
};

/// How far a patch-code update got.
enum class FirmwareStage {
  NoMouse,          ///< no open mouse (or nothing loaded): nothing happened
  Refused,          ///< the file does not fit the mouse, or its patch code is locked
  ReadFailed,       ///< the fresh read before the backup was incomplete
  BackupFailed,     ///< the backup could not be saved
  Planned,          ///< a dry run: everything checked, nothing written
  NotVerified,      ///< written, but it did not read back right twice; the mouse was not restarted
  NotBack,          ///< written and verified, but the mouse did not come back after its restart
  ChecksumDiffers,  ///< back, but its stored checksum is not the one written
  Done              ///< written, verified, restarted, read and its checksum confirmed
};

/// What a patch-code update did, for the page and the command line.
struct FirmwareOutcome {
  FirmwareStage stage = FirmwareStage::NoMouse;
  std::optional<PatchPlan> plan;
  std::string backupPath;
  PatchWriteReport write;
  /// The checksum the mouse stores after its restart and read.
  std::optional<std::uint16_t> checksumAfter;
  /// One paragraph for the user.
  std::string message;
  bool ok() const { return stage == FirmwareStage::Done || stage == FirmwareStage::Planned; }
};

/// What an update needs of the editor around it.
struct FirmwareSession {
  /// Keeps everything else off the mouse and the pages until the restart.
  std::function<void()> hold;
  /// Gives the mouse and the pages back when the update stops before the restart.
  std::function<void()> release;
  /// A fresh read of the whole image, unpacked and shown; false when it was incomplete.
  std::function<bool(StorageKind)> read;
  /// Restarts the mouse and reads it; true when it is back, with the same kind.
  std::function<bool(StorageKind)> restart;
  /// Starts the presence poll again.
  std::function<void()> resumePoll;
};

/// Patch code: the Update page (`Btn_LoadBIN`, `Btn_Program`, the file label and the result),
/// the file the page loaded, the engineer page's checksum field, and the update itself. It holds
/// the loaded file, so that nothing a read of the mouse does can replace or half-apply it; the
/// bytes for the mouse are only cut out of it when it is programmed.
class Firmware {
 public:
  explicit Firmware(EditContext ctx) : ctx_(std::move(ctx)) {}

  /// The stored checksum of the image's patch code, after a read.
  void refreshFromImage(StorageKind kind);

  /// `Btn_LoadBIN`: asks for a file and loads it. False when cancelled or refused.
  bool Btn_LoadBINClick();
  /// Loads the patch file at `path` for `Btn_Program`. A file that cannot be read, is too large,
  /// or is too short for the open mouse's kind is refused with a message, and nothing stays
  /// loaded.
  bool loadFile(const std::string& path);
  /// The Update page was opened with its page button: nothing is loaded any more.
  void updatePageOpened();
  /// The loaded file; nothing before a load.
  const std::optional<PatchFile>& loadedFile() const { return loaded_; }

  /// The whole update of one file on an open mouse of `kind`: checks, a fresh read, the backup,
  /// the write with its read-back, the restart and the read that shows the new checksum. Every
  /// fault stops it before the mouse is harmed, and says why.
  FirmwareOutcome program(const PatchFile& file, StorageKind kind, DevicePort& port,
                          const FirmwareSession& session,
                          const FirmwareProgramOptions& options = {});

  /// Shows how an update ended on the page.
  void showOutcome(const FirmwareOutcome& outcome);

  /// `edt_PatCodeCk`: the stored patch checksum as four hex digits; empty before a read.
  std::string PatCodeCk;
  /// A file is loaded for `Btn_Program`.
  bool FirmwareLoaded = false;
  /// `lbl_LoadBIN`: the loaded file's full path.
  std::string lbl_LoadBIN;
  /// The result of the last load or update, as the page shows it.
  std::string result;

 private:
  EditContext ctx_;
  std::optional<PatchFile> loaded_;
};

/// "the patch code ... XXXX" helpers for reports: four upper-case hex digits.
std::string checksumText(std::uint16_t checksum);

}  // namespace quill
