// Verbs about patch code and the images the program saves on its own.
#include <iomanip>
#include <ostream>
#include <sstream>

#include "base/data_folder.hpp"
#include "base/hex_text.hpp"
#include "cli/verb.hpp"
#include "firmware/patch_file.hpp"
#include "firmware/saved_images.hpp"

namespace quill {

namespace {

constexpr std::string_view kFirmwareUsage = "check FILE | program FILE [--dry-run] [--backup=FILE]";

// Only I2C storage is named EEPROM; every other kind prints as Flash.
std::string kindName(StorageKind kind) {
  return kind == StorageKind::I2C ? "EEPROM" : "Flash";
}

// Each byte is written as two upper-case hex digits, and setw is set again for each byte because
// it applies to one output only. For example, {0x05, 0xAB} gives "05 AB"; the format flags stay on
// the local stream.
std::string bytesText(std::span<const std::uint8_t> bytes) {
  std::ostringstream s;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    s << (i ? " " : "") << std::uppercase << std::hex << std::setw(2) << std::setfill('0')
      << static_cast<int>(bytes[i]);
  return s.str();
}

void printPlan(std::ostream& out, const PatchPlan& plan) {
  out << "Writes, in this order:\n";
  for (const MemoryWrite& w : plan.writes)
    out << "  " << w.bytes.size() << " bytes at 0x" << hex4(w.address) << "\n";
  out << "Header as written:   " << bytesText(plan.header) << "\n"
      << "Patch-code checksum: " << checksumText(plan.checksum) << " (over " << plan.codeSize
      << " bytes)\n";
}

// Reads the file and plans the write without writing anything. An unreadable file or a refused
// plan gives exit 1, with the reason among the messages.
int checkFile(VerbContext& c, const std::string& path) {
  Editor& e = c.editor;
  // The verb needs the mouse, so the storage kind is taken as known here.
  const StorageKind kind = *e.storageKind();
  PatchFileRead read = readPatchFile(path);
  if (!read.file) {
    c.messages.push_back(read.error);
    return 1;
  }
  // The locked state is reported only for Flash storage; EEPROM mice always show "not locked".
  c.out << "File:                " << path << " (" << read.file->bytes.size() << " bytes)\n"
        << "Mouse:               " << kindName(kind) << " storage, needs at least "
        << patchFileSizeNeeded(kind) << " bytes; patch code "
        << (kind == StorageKind::Flash && e.image.PatchLocked ? "locked" : "not locked")
        << "; stored checksum " << e.image.PatCodeCkText(kind) << "\n";
  PatchPlanResult planned = planPatchWrite(*read.file, e.image, kind);
  if (!planned.plan) {
    c.messages.push_back(planned.refusal);
    c.out << "This mouse cannot take the file.\n";
    return 1;
  }
  printPlan(c.out, *planned.plan);
  c.out << "This mouse can take the file.\n";
  return 0;
}

int programFile(VerbContext& c, const std::string& path, const FirmwareProgramOptions& options) {
  PatchFileRead read = readPatchFile(path);
  if (!read.file) {
    c.messages.push_back(read.error);
    return 1;
  }
  const FirmwareOutcome outcome = c.editor.programPatchFile(*read.file, options);
  // Faults were said through the editor and are already among the messages.
  if (!outcome.ok()) {
    // A failure at the NoMouse stage adds a message only when none was given, so exit 1 always
    // comes with some reason.
    if (outcome.stage == FirmwareStage::NoMouse && c.messages.empty())
      c.messages.push_back("No mouse found.");
    return 1;
  }
  // The report below says it; it is not a message about something that went wrong.
  if (!c.messages.empty() && c.messages.back() == outcome.message) c.messages.pop_back();
  // The plan and the backup path are printed only when the outcome carries them.
  if (outcome.plan) printPlan(c.out, *outcome.plan);
  if (!outcome.backupPath.empty()) c.out << "Backup:              " << outcome.backupPath << "\n";
  c.out << outcome.message << "\n";
  return 0;
}

// "check" takes exactly one file; "program" takes one file plus options in any order.
VerbPlan planFirmware(const VerbArgs& a) {
  if (a.args.size() < 2) return usageError("firmware", kFirmwareUsage);
  const std::string& what = a.args[0];
  if (what == "check") {
    if (a.args.size() != 2) return usageError("firmware", kFirmwareUsage);
    return VerbPlan{[file = a.args[1]](VerbContext& c) { return checkFile(c, file); }, {}};
  }
  if (what != "program") return usageError("firmware", kFirmwareUsage);
  FirmwareProgramOptions options;
  std::optional<std::string> file;
  for (std::size_t i = 1; i < a.args.size(); ++i) {
    const std::string& arg = a.args[i];
    if (arg == "--dry-run") {
      options.dryRun = true;
    } else if (arg.rfind("--backup=", 0) == 0) {
      // A size of 9 means nothing follows "--backup=". A second --backup is refused, while
      // --dry-run may repeat. For example, "program a.bin --backup=b.bin --dry-run" gives file
      // a.bin, backup b.bin and a dry run.
      if (arg.size() == 9 || options.backupPath) return usageError("firmware", kFirmwareUsage);
      options.backupPath = arg.substr(9);
    } else if (!file && (arg.empty() || arg[0] != '-')) {
      file = arg;
    } else {
      return usageError("firmware", kFirmwareUsage);
    }
  }
  if (!file) return usageError("firmware", kFirmwareUsage);
  return VerbPlan{[file = *file, options](VerbContext& c) { return programFile(c, file, options); },
                  {}};
}

int listSnapshots(VerbContext& c) {
  const std::string folder = dataFolder();
  // An empty folder name is treated as having no place to look, so the verb fails with exit 1.
  if (folder.empty()) {
    c.messages.push_back(
        "No folder for the program's own files: neither XDG_DATA_HOME nor HOME "
        "is set.");
    return 1;
  }
  bool any = false;
  // Snapshots are listed before backups, and "backup  " is padded to the width of "snapshot" so
  // that the columns line up.
  for (SavedImageUse use : {SavedImageUse::Snapshot, SavedImageUse::Backup}) {
    for (const SavedImageEntry& s : listSavedImages(folder, use)) {
      // The kind is left-aligned in six characters, and std::right is restored on the shared
      // stream before the size, which is right-aligned in five.
      c.out << (use == SavedImageUse::Snapshot ? "snapshot" : "backup  ") << "  " << s.taken << "  "
            << std::left << std::setw(6) << kindName(s.kind) << std::right << "  " << std::setw(5)
            << s.size << " bytes  " << s.path << "\n";
      any = true;
    }
  }
  // Finding nothing is not a failure; the exit status stays 0.
  if (!any) c.out << "No snapshots or backups in " << folder << ".\n";
  return 0;
}

}  // namespace

std::vector<Verb> firmwareVerbs() {
  return {
      {"firmware", kFirmwareUsage,
       "check: show what programming the patch file FILE would write into this mouse (sizes, "
       "header, checksum) and whether it can take it (exit 1 when it cannot); program: back up "
       "the mouse's configuration, write the patch code, read it back, restart the mouse and "
       "read it again (--dry-run checks and writes nothing; --backup=FILE names the backup)",
       VerbNeeds::Mouse, planFirmware},
      {"snapshots", "",
       "list the configurations saved before whole-image writes (snapshots, the last 20) and "
       "before patch-code updates (backups), oldest first; load restores any of them",
       VerbNeeds::Nothing,
       [](const VerbArgs& a) {
         if (!a.args.empty()) return usageError("snapshots", "");
         return VerbPlan{listSnapshots, {}};
       }},
  };
}

}  // namespace quill
