/*
 * Loads a patch file for the Update page and runs a patch-code update on an open mouse. `loadFile`
 * clears any earlier file before checking the new one, so a refusal leaves nothing loaded.
 * `program` goes through a fixed order: size check, hold, fresh read, plan, optional dry run,
 * backup, write with read-back, restart, then a checksum compare. Every exit goes through `say`,
 * which records the stage and message and puts it on the page. Only exits before the restart call
 * `session.release`; a failed restart restarts the presence poll instead.
 */
#include "firmware/firmware.hpp"

#include "base/hex_text.hpp"
#include "firmware/saved_images.hpp"

namespace quill {

// The text comes from the image for the given kind, so it is only meaningful after that kind was
// read.
void Firmware::refreshFromImage(StorageKind kind) {
  PatCodeCk = ctx_.image.PatCodeCkText(kind);
  ctx_.changed(ViewPart::Firmware);
}

bool Firmware::Btn_LoadBINClick() {
  std::optional<std::string> chosen = ctx_.host.openFile("LoadFile(*.bin)|*.bin");
  if (!chosen) return false;
  return loadFile(*chosen);
}

bool Firmware::loadFile(const std::string& path) {
  // A refused file leaves nothing loaded: Update must never program the file chosen before.
  loaded_.reset();
  FirmwareLoaded = false;
  lbl_LoadBIN.clear();
  PatchFileRead read = readPatchFile(path);
  std::optional<std::string> refusal;
  if (!read.file)
    refusal = read.error;
  else if (ctx_.state.storageKind)
    refusal = patchFileRefusal(*read.file, *ctx_.state.storageKind);
  if (refusal) {
    result = *refusal;
    ctx_.host.message(*refusal);
    ctx_.changed(ViewPart::Firmware);
    return false;
  }
  // The file is kept only after every check passed, together with the flag and label the page
  // shows.
  loaded_ = std::move(read.file);
  FirmwareLoaded = true;
  lbl_LoadBIN = path;
  result.clear();
  ctx_.changed(ViewPart::Firmware);
  return true;
}

void Firmware::updatePageOpened() {
  loaded_.reset();
  FirmwareLoaded = false;
  lbl_LoadBIN.clear();
  result.clear();
  ctx_.changed(ViewPart::Firmware);
}

FirmwareOutcome Firmware::program(const PatchFile& file, StorageKind kind, DevicePort& port,
                                  const FirmwareSession& session,
                                  const FirmwareProgramOptions& options) {
  FirmwareOutcome out;
  // Returns a copy of `out` with the stage and message set, so each early return ends with the
  // page showing that same message.
  auto say = [&](FirmwareStage stage, std::string message) {
    out.stage = stage;
    out.message = std::move(message);
    // Said even when it went well: the read after the restart shows the mode page, not this one.
    if (stage != FirmwareStage::Planned) ctx_.host.message(out.message);
    showOutcome(out);
    return out;
  };
  if (std::optional<std::string> refusal = patchFileRefusal(file, kind))
    return say(FirmwareStage::Refused, *refusal);

  // From here to the restart nothing else may talk to the mouse or change the pages.
  session.hold();
  // Used only for stops before the restart; after it, the session has already been taken up by the
  // restart and read.
  auto stopBeforeRestart = [&](FirmwareStage stage, std::string message) {
    session.release();
    return say(stage, std::move(message));
  };

  // The mouse as it is now: the backup, and the header bytes and profiles the write keeps.
  if (!session.read(kind))
    return stopBeforeRestart(FirmwareStage::ReadFailed,
                             "The mouse could not be read completely, so no backup of its "
                             "configuration could be made. Nothing was written.");
  // Planned from the image the read just above filled, so the header bytes and profiles it keeps
  // are the mouse's current ones, not older ones.
  PatchPlanResult planned = planPatchWrite(file, ctx_.image, kind);
  if (!planned.plan) return stopBeforeRestart(FirmwareStage::Refused, planned.refusal);
  out.plan = planned.plan;
  const PatchPlan& plan = *planned.plan;
  if (options.dryRun)
    return stopBeforeRestart(FirmwareStage::Planned,
                             "Checked: the patch code fits this mouse (checksum " +
                                 checksumText(plan.checksum) + "). Nothing was written.");

  // The backup is taken from that same fresh image, before anything is written.
  const auto current = ctx_.image.DataBuf(kind);
  SavedImage backup = saveImage(SavedImageUse::Backup, kind, current, options.backupPath);
  if (!backup)
    return stopBeforeRestart(FirmwareStage::BackupFailed,
                             "The backup of the mouse's configuration could not be saved: " +
                                 backup.error + " Nothing was written.");
  out.backupPath = backup.path;
  // Appended to every failure after the backup, so the user learns where the old configuration is.
  const std::string where = " Its configuration before the update is saved in " + backup.path +
                            "; Load Profile restores it.";

  // Writes the plan at most twice; `verified` is false when the read-back still differed after the
  // second write.
  out.write = writeAndVerify(port, plan);
  if (!out.write.verified)
    return stopBeforeRestart(
        FirmwareStage::NotVerified,
        "The patch code was not written correctly: " + std::to_string(out.write.differingBytes) +
            " bytes differed when read back, after writing it twice. The mouse was not "
            "restarted." +
            where);

  if (!session.restart(kind)) {
    // The presence poll takes the mouse up again whenever it comes back.
    session.resumePoll();
    return say(FirmwareStage::NotBack,
               "The patch code was written and checked, but the mouse did not come back after "
               "its restart. Unplug it and plug it in again." +
                   where);
  }
  // Read from the image the restart refilled; it is compared with the checksum the plan put in the
  // header.
  out.checksumAfter = ctx_.image.storedPatchChecksum(kind);
  if (*out.checksumAfter != plan.checksum)
    return say(FirmwareStage::ChecksumDiffers,
               "After its restart the mouse reports the patch-code checksum " +
                   checksumText(*out.checksumAfter) + ", but " + checksumText(plan.checksum) +
                   " was written." + where);
  return say(FirmwareStage::Done,
             "The patch code was written and checked, and the mouse was "
             "restarted. Patch-code checksum: " +
                 checksumText(*out.checksumAfter) + ".");
}

void Firmware::showOutcome(const FirmwareOutcome& outcome) {
  result = outcome.message;
  ctx_.changed(ViewPart::Firmware);
}

// Four hex digits, for example 0x00AF gives "00AF".
std::string checksumText(std::uint16_t checksum) {
  return hex4(checksum);
}

}  // namespace quill
