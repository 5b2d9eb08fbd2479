/*
 * Ties the mouse's macro store to the device image, the device and the editor's lists. The store
 * of the image's storage kind is rebuilt from the image. Every change goes through storeToImage,
 * which copies the store's bytes into the image's macro fields and its data buffer and then
 * refills deviceList. Changes for the mouse are made only while a mouse of that kind is open, and
 * writeStore then sends the whole store, optionally with the profile block. The page handlers keep
 * a single macro selection across the library list and the mouse list, and they turn store and
 * library results into messages.
 */
#include "macros/macros.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/data_folder.hpp"
#include "base/file_io.hpp"

namespace quill {

namespace {

constexpr const char* kBadFileText = "Loading .bin is error!";
constexpr const char* kNameRefusedText =
    "The mouse cannot keep this macro name: it must not be empty or begin with this character.";

}  // namespace

void Macros::refreshFromImage(StorageKind kind) {
  // Writing back at once puts the normalised store into the image, such as a repacked EEPROM area
  // or a Flash name table zeroed after its first gap.
  kind_ = kind;
  if (kind == StorageKind::I2C)
    eeprom_ = EepromMacroStore::unpack(ctx_.image.macroArea);
  else
    flash_ = FlashMacroStore(ctx_.image.flashMacroNames, ctx_.image.flashMacroContents);
  storeToImage();
}

void Macros::fillLists() {
  deviceList.clear();
  if (kind_ == StorageKind::I2C) {
    for (std::size_t k = 0; k < eeprom_.count(); ++k)
      deviceList.push_back({decodeMacroName(eeprom_.records()[k].name), eeprom_.address(k)});
  } else {
    for (std::size_t i = 0; i < flash_.count(); ++i)
      deviceList.push_back({decodeMacroName(flash_.name(i)), FlashMacroStore::address(i)});
  }
  // A selection past the new list's end is dropped.
  if (LB_MacroNameIndex >= static_cast<int>(deviceList.size())) LB_MacroNameIndex = -1;
  if (hooks_.listChanged) hooks_.listChanged();
  changed();
}

void Macros::storeToImage() {
  // The image keeps the macro bytes twice, in its own fields and in the raw buffer of this kind,
  // and both are written here.
  const auto buf = ctx_.image.DataBuf(kind_);
  if (kind_ == StorageKind::I2C) {
    ctx_.image.macroArea = eeprom_.area();
    std::copy(eeprom_.area().begin(), eeprom_.area().end(), buf.begin() + eeprom::kMacroArea);
  } else {
    ctx_.image.flashMacroNames = flash_.names();
    ctx_.image.flashMacroContents = flash_.contents();
    std::copy(flash_.names().begin(), flash_.names().end(), buf.begin() + flash::kMacroNames);
    std::copy(flash_.contents().begin(), flash_.contents().end(),
              buf.begin() + flash::kMacroContents);
  }
  fillLists();
}

std::vector<DeviceMacro> Macros::deviceMacroDetails() const {
  std::vector<DeviceMacro> out;
  if (kind_ == StorageKind::I2C) {
    for (std::size_t k = 0; k < eeprom_.count(); ++k) {
      const MacroRecord& r = eeprom_.records()[k];
      out.push_back({decodeMacroName(r.name), eeprom_.address(k), eeprom_.recordLength(k), r.code});
    }
  } else {
    for (std::size_t i = 0; i < flash_.count(); ++i) {
      const auto slot = flash_.slot(i);
      // EEPROM rows give name plus code as their length. Flash rows give the code length from
      // flashCodeLength, and their code is cut to it.
      const std::size_t length = flashCodeLength(slot);
      out.push_back({decodeMacroName(flash_.name(i)), FlashMacroStore::address(i), length,
                     std::vector<std::uint8_t>(
                         slot.begin(), slot.begin() + static_cast<std::ptrdiff_t>(length))});
    }
  }
  return out;
}

std::size_t Macros::storeUsed() const {
  // The units differ: bytes of the area for EEPROM, slots for Flash, matching storeCapacity.
  return kind_ == StorageKind::I2C ? eeprom_.total() : flash_.count();
}

std::size_t Macros::storeCapacity() const {
  return kind_ == StorageKind::I2C ? kEepromMacroAreaSize : kFlashMacroSlotCount;
}

std::string Macros::addResultText(MacroAddResult result) const {
  switch (result) {
    case MacroAddResult::Exists:
      return ctx_.text("Str106");
    case MacroAddResult::TooLong:
    case MacroAddResult::NoTerminator:
      return ctx_.text("Str103");
    case MacroAddResult::NameRefused:
      return kNameRefusedText;
    case MacroAddResult::Added:
    case MacroAddResult::Full:
      break;
  }
  // Added and Full give no text, so no message is shown for them.
  return {};
}

void Macros::CheckPCMacro(const std::string& layoutPath, const std::string& dataDir) {
  // A folder chosen for this run wins over the layout's and the user's.
  const std::string orgPath = dataDir.empty() ? layoutPath : std::string();
  const std::string folder = !dataDir.empty() ? dataDir : orgPath.empty() ? dataFolder() : "";
  if (orgPath.empty() && folder.empty()) {
    // No home folder: the built-in library stays in memory; changes say they cannot be saved.
    ctx_.host.message("No folder for the macro library: neither XDG_DATA_HOME nor HOME is set.");
    return;
  }
  // The user's data folder is made when something is first saved in it, not by starting up.
  std::error_code ec;
  // With a layout path the folder counts as present; otherwise an error from the check counts as
  // no folder.
  const bool folderThere = !orgPath.empty() || std::filesystem::is_directory(folder, ec);
  const LibraryResult r = library.load(libraryPath(orgPath, folder), folderThere);
  if (const std::string text = libraryResultText(r); !text.empty()) ctx_.host.message(text);
  changed();
}

std::string Macros::libraryResultText(LibraryResult result) const {
  switch (result) {
    case LibraryResult::Exists:
      return ctx_.text("Str106");
    case LibraryResult::NameRefused:
      return kNameRefusedText;
    case LibraryResult::BadFile:
      return kBadFileText;
    case LibraryResult::ReadFailed:
      return library.error();
    case LibraryResult::WriteFailed:
      return "The macro library could not be saved (" + library.error() +
             "). It is kept until the program ends.";
    case LibraryResult::Done:
    case LibraryResult::Full:
    case LibraryResult::EmptyName:
    case LibraryResult::NoEntry:
      break;
  }
  return {};
}

bool Macros::mouseWritable() const {
  // Both the storage kind and an open mouse are needed; the image may hold a store of a kind the
  // connected mouse does not use.
  return ctx_.state.storageKind == kind_ && ctx_.state.mouseOpen();
}

MacroAddResult Macros::addToMouse(const MacroValue& macro) {
  // Without a mouse of the store's kind there is nothing to add to.
  if (!mouseWritable()) return MacroAddResult::Full;
  popups.hide();
  editor.clear();
  const MacroAddResult result = kind_ == StorageKind::I2C ? eeprom_.add(macro) : flash_.add(macro);
  if (result == MacroAddResult::Added) {
    storeToImage();
    // The new macro is the last in the list for both kinds, so it becomes the selection; then the
    // store and the profiles go to the mouse.
    LB_MacroNameIndex = static_cast<int>(deviceList.size()) - 1;
    Btn_SaveMacroClick();
  } else if (const std::string text = addResultText(result); !text.empty()) {
    ctx_.host.message(text);
  }
  changed();
  return result;
}

bool Macros::deleteFromMouse(int index) {
  if (!mouseWritable() || index < 0 || index >= static_cast<int>(deviceList.size())) return false;
  popups.hide();
  editor.clear();
  // This hook runs before the removal, while the indexes still name the old records;
  // repointMacroButtons runs after the list has been rebuilt.
  if (hooks_.noteMacroButtons) hooks_.noteMacroButtons();
  const auto i = static_cast<std::size_t>(index);
  if (kind_ == StorageKind::I2C)
    eeprom_.remove(i);
  else
    flash_.remove(i);
  storeToImage();
  if (hooks_.repointMacroButtons) hooks_.repointMacroButtons(index);
  const bool ok = Btn_SaveMacroClick();
  // The selection moves to the previous row, to row 0 when the first was removed, or to none when
  // the list is empty.
  LB_MacroNameIndex = deviceList.empty() ? -1 : std::max(index - 1, 0);
  changed();
  return ok;
}

bool Macros::Btn_SaveMacroClick() {
  if (!mouseWritable()) return false;
  return writeStore(true);
}

bool Macros::writeBlock(std::size_t address, std::span<const std::uint8_t> bytes) {
  return ctx_.io.writeBlock(static_cast<std::uint16_t>(address), bytes).complete();
}

bool Macros::writeStore(bool withProfiles) {
  if (hooks_.beforeWrites) hooks_.beforeWrites();
  // Each write is evaluated before "&& ok", so a failed write does not skip the later ones, and ok
  // ends false if any one failed.
  bool ok = true;
  // Check bytes are set before the profile block is sent, so the mouse and the image get the same
  // ones.
  if (withProfiles) ctx_.image.SetProfileChecksums();
  if (kind_ == StorageKind::I2C) {
    if (withProfiles) ok = writeBlock(eeprom::kProfileBlock, ctx_.image.profileBlock()) && ok;
    const auto area = std::span(eeprom_.area());
    // The EEPROM area goes out in two writes split at offset 256, the page edge that packing keeps
    // steps from crossing.
    ok = writeBlock(eeprom::kMacroArea, area.first(256)) && ok;
    ok = writeBlock(eeprom::kMacroArea + 256, area.subspan(256)) && ok;
  } else {
    if (withProfiles) ok = writeBlock(flash::kProfilePage, ctx_.image.flashProfilePage()) && ok;
    ok = writeBlock(flash::kMacroNames, flash_.names()) && ok;
    // Every slot is written, free ones included, so slots cleared by a removal are cleared on the
    // mouse too.
    for (std::size_t i = 0; i < kFlashMacroSlotCount; ++i)
      ok = writeBlock(FlashMacroStore::address(i), flash_.slot(i)) && ok;
  }
  if (withProfiles) {
    // The profile sections went out with fresh check bytes: the image keeps them too.
    const auto buf = ctx_.image.DataBuf(kind_);
    const auto block = ctx_.image.profileBlock();
    std::copy(block.begin(), block.end(),
              buf.begin() + static_cast<std::ptrdiff_t>(kind_ == StorageKind::I2C
                                                            ? eeprom::kProfileBlock
                                                            : flash::kProfileBlock));
  }
  if (hooks_.afterWrites) hooks_.afterWrites();
  return ok;
}

bool Macros::Btn_DevExportClick() {
  const std::optional<std::string> chosen = ctx_.host.saveFile("SaveFile(*.bin)|*.bin");
  if (!chosen) return false;
  return exportDeviceMacros(deviceMacroFileName(*chosen));
}

bool Macros::exportDeviceMacros(const std::string& path) {
  std::vector<std::uint8_t> file;
  if (kind_ == StorageKind::I2C) {
    // The file layout is the one importDeviceMacros reads back and deviceMacroFileSize measures.
    file.assign(eeprom_.area().begin(), eeprom_.area().end());
  } else {
    file.assign(flash_.names().begin(), flash_.names().end());
    file.insert(file.end(), flash_.contents().begin(), flash_.contents().end());
  }
  const FileResult r = writeWholeFile(path, file);
  if (!r) ctx_.host.message(r.error);
  return r.ok;
}

bool Macros::Btn_ImportBaseMacroClick() {
  const std::optional<std::string> chosen = ctx_.host.openFile("LoadFile(*.bin)|*.bin");
  if (!chosen) return false;
  return importDeviceMacros(*chosen);
}

bool Macros::importDeviceMacros(const std::string& path) {
  if (!mouseWritable()) return false;
  const std::size_t size = deviceMacroFileSize(kind_);
  std::vector<std::uint8_t> file;
  const FileResult r = readRegularFile(path, size, file);
  // A file read without error but shorter than the store is rejected with the bad-file text; a
  // read error shows its own text.
  if (!r || file.size() < size) {
    ctx_.host.message(r ? std::string(kBadFileText) : r.error);
    return false;
  }
  const auto bytes = std::span<const std::uint8_t>(file);
  // unpack drops records it cannot read, and the Flash constructor drops names after the first
  // gap, so the store written next may differ from the file.
  if (kind_ == StorageKind::I2C)
    eeprom_ = EepromMacroStore::unpack(bytes);
  else
    flash_ =
        FlashMacroStore(bytes.first(kFlashMacroNamesSize), bytes.subspan(kFlashMacroNamesSize));
  storeToImage();
  LB_MacroNameIndex = -1;
  // The file holds no profiles, so only the macro store is written.
  const bool ok = writeStore(false);
  changed();
  return ok;
}

// --- the Macro page ------------------------------------------------------------------------------

void Macros::wireEditor() {
  editor.onChanged = [this] { changed(); };
  editor.onLibraryResult = [this](LibraryResult r) { reportLibrary(r); };
}

void Macros::reportLibrary(LibraryResult result) {
  if (const std::string text = libraryResultText(result); !text.empty()) ctx_.host.message(text);
}

void Macros::librarySelect(int index) {
  // Any index outside the library, -1 included, clears the library selection.
  LB_PCMacroNameIndex =
      index >= 0 && static_cast<std::size_t>(index) < library.count() ? index : -1;
  if (LB_PCMacroNameIndex >= 0) editor.showLibraryEntry(LB_PCMacroNameIndex);
  changed();
}

void Macros::LB_PCMacroNameClick(int index) {
  popups.hide();
  // Selecting a library entry ends the mouse-list selection, since the editor shows one macro at a
  // time.
  LB_MacroNameIndex = -1;
  editor.clear();
  librarySelect(index);
}

void Macros::LB_MacroNameClick(int index) {
  popups.hide();
  LB_PCMacroNameIndex = -1;
  editor.clear();
  const std::vector<DeviceMacro> list = deviceMacroDetails();
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    LB_MacroNameIndex = -1;
    changed();
    return;
  }
  LB_MacroNameIndex = index;
  const DeviceMacro& m = list[static_cast<std::size_t>(index)];
  // The code holds the record's byte code (EEPROM) or the slot's up to its length (Flash); a
  // lone terminator shows nothing.
  editor.showMouseMacro(m.code);
  changed();
}

void Macros::LB_macroClick(int step) {
  popups.hide();
  editor.selectStep(step);
}

void Macros::listRightPress(MacroList list, int row) {
  if (row < 0) {
    popups.hide();
    if (list == MacroList::Steps) {
      editor.selectStep(-1);
    } else {
      // A press in either macro list ends the selection of both.
      LB_PCMacroNameIndex = -1;
      LB_MacroNameIndex = -1;
      editor.clear();
    }
    changed();
    return;
  }
  if (list == MacroList::Library)
    LB_PCMacroNameClick(row);
  else if (list == MacroList::Mouse)
    LB_MacroNameClick(row);
  else
    editor.selectStep(row);
}

void Macros::listRightRelease(MacroList list, int x, int y, int panelHeight, int windowHeight) {
  PopupPanel panel = PopupPanel::None;
  switch (list) {
    case MacroList::Library:
      panel = PopupPanel::Library;
      break;
    case MacroList::Mouse:
      panel = PopupPanel::Mouse;
      break;
    case MacroList::Steps:
      // Only library entries are edited.
      if (LB_PCMacroNameIndex >= 0 && editor.editable() && editor.LB_macroIndex >= 0)
        panel = PopupPanel::Steps;
      break;
  }
  // No menu opens while the insert panel is shown.
  if (panel == PopupPanel::None || editor.insert.visible) return;
  popups.showAt(panel, x, y, panelHeight, windowHeight);
  changed();
}

void Macros::Btn_NewMacroClick() {
  popups.hide();
  if (!library.canCreate()) return;
  editor.clear();
  // The dialog's confirm callback does the creation later; an empty name is ignored.
  nameDialog.onConfirm = [this](const std::string& name) {
    if (name.empty()) return;
    const LibraryResult r = library.create(name);
    reportLibrary(r);
    // A failed write keeps the new entry in memory: it is listed all the same.
    if (r == LibraryResult::Done || r == LibraryResult::WriteFailed)
      librarySelect(static_cast<int>(library.count()) - 1);
    changed();
  };
  nameDialog.FormCreate();
  changed();
}

void Macros::Btn_NewNameClick() {
  popups.hide();
  if (LB_PCMacroNameIndex < 0) return;
  const int index = LB_PCMacroNameIndex;
  // The index is captured when the dialog opens, so the rename goes to that entry even if the
  // selection moves in the meantime.
  nameDialog.onConfirm = [this, index](const std::string& name) {
    if (name.empty()) return;
    reportLibrary(library.rename(static_cast<std::size_t>(index), name));
    changed();
  };
  nameDialog.FormCreate();
  changed();
}

void Macros::Btn_DelPCMacroClick() {
  popups.hide();
  if (LB_PCMacroNameIndex < 0) return;
  const int index = LB_PCMacroNameIndex;
  editor.clear();
  reportLibrary(library.remove(static_cast<std::size_t>(index)));
  // As for mouse macros, the selection moves to the previous entry, to entry 0, or to none when
  // the library is empty.
  LB_PCMacroNameIndex = library.count() == 0 ? -1 : std::max(index - 1, 0);
  changed();
}

void Macros::Btn_ImportOneClick() {
  popups.hide();
  if (library.count() + 1 >= kLibraryEntries) return;
  const std::optional<std::string> file = ctx_.host.openFile("LoadFile(*.bin)|*.bin");
  if (!file) return;
  editor.clear();
  const LibraryResult r = library.importOne(*file);
  reportLibrary(r);
  if (r == LibraryResult::Done || r == LibraryResult::WriteFailed)
    LB_PCMacroNameIndex = static_cast<int>(library.count()) - 1;
  changed();
}

void Macros::Btn_ImportClick() {
  popups.hide();
  const std::optional<std::string> file = ctx_.host.openFile("LoadFile(*.bin)|*.bin");
  if (!file) return;
  editor.clear();
  reportLibrary(library.importAll(*file));
  // The selection is cleared because after importAll its index may no longer name the same entry.
  LB_PCMacroNameIndex = -1;
  changed();
}

void Macros::Btn_ExportOneClick() {
  popups.hide();
  if (LB_PCMacroNameIndex < 0) return;
  const std::optional<std::string> file = ctx_.host.saveFile("SaveFile(*.bin)|*.bin");
  if (!file) return;
  reportLibrary(
      library.exportOne(static_cast<std::size_t>(LB_PCMacroNameIndex), deviceMacroFileName(*file)));
}

void Macros::Btn_ExportClick() {
  popups.hide();
  const std::optional<std::string> file = ctx_.host.saveFile("SaveFile(*.bin)|*.bin");
  if (!file) return;
  reportLibrary(library.exportAll(deviceMacroFileName(*file)));
}

void Macros::Btn_AddMacroClick() {
  popups.hide();
  if (LB_PCMacroNameIndex < 0) return;
  const LibraryEntry& e = library.entries()[static_cast<std::size_t>(LB_PCMacroNameIndex)];
  // The entry's name and code become a MacroValue; the store's add then refuses names it cannot
  // keep and trims the code at its terminator.
  addToMouse(MacroValue{e.name, {e.code.begin(), e.code.end()}});
}

}  // namespace quill
