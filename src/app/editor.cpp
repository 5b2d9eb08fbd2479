/*
 * Editor ties the mouse link, the image and the page controllers together. FormCreate reads the
 * layout options and preset images, which fix the storage kind and identity this editor serves,
 * then starts a presence poll. Each DevTimer tick counts HID interfaces and, on a settled change,
 * opens a candidate mouse; its Identify reply and identity record decide whether Btn_Read loads
 * its whole image into the controllers. Whole writes (presets, defaults, loaded files) share one
 * order: snapshot, set or rebuild the data buffer, unpack it into the controllers, send it, reset
 * the mouse, then compare what came back with what was sent.
 */
#include "app/editor.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/file_io.hpp"
#include "base/text.hpp"
#include "buttons/key_codes.hpp"
#include "image/presets.hpp"
#include "resources/language.hpp"

namespace quill {

namespace {

// Period of the presence poll in milliseconds; each restart of DevTimer in this file uses it.
constexpr int kDevTimerMs = 3500;
// Size of the zero-filled buffer FormCreate uses when preset 1 does not load; its ids then read 0,
// and the candidate loops skip a zero pair.
constexpr std::size_t kBlock = 2048;

/// Around a run of writes: the presence poll stopped and the busy window shown, then the
/// other way round.
void pollPausedBusy(Host& host) {
  // The poll stops before the busy window shows, so no tick runs during the writes; the macro and
  // fire-macro hooks use this pair as beforeWrites and afterWrites.
  host.stopTimer(TimerId::DevTimer);
  host.showBusy();
}
void busyDonePollResumed(Host& host) {
  // Reverse order of pollPausedBusy: the window hides first, then the poll restarts.
  host.hideBusy();
  host.startTimer(TimerId::DevTimer, kDevTimerMs);
}

/// The built-in English texts, for an editor that was given no language of its own.
std::string englishText(std::string_view key) {
  // Read from the resource store on the first call only, then shared by every later call.
  static const LanguageTexts texts = LanguageTexts::fromResourceStore();
  return texts.LanguageText(3, key);
}

}  // namespace

Editor::Editor(HidBackend& hid, Host& host, EditorConfig config)
    : hid_(hid), host_(host), link_(hid, host), config_(std::move(config)) {
  // Each hook captures this, so the controllers call back into this Editor for as long as they
  // keep the hook.
  edit_.mouseOpen = [this] { return handlesValid(); };
  pages.onChanged = [this] { viewChanged(ViewPart::Pages); };
  pages.onHideAllMenu = [this] { buttons.HideAllMenu(); };
  pages.onModeSelected = [this](int m) { modeSelected(m); };
  pages.onEngineerShown = [this] { buttons.engineerShown(); };
  pages.onUpdateShown = [this] { firmware.updatePageOpened(); };
  pages.onFireMacroShown = [this] { fireMacros.opened(); };
  lighting.onClosePopups = [this] { closePopups(); };
  engineer.setHooks({[this](std::uint16_t address) { return link_.ReadXData(address); },
                     [this] { return acceptedIdentities(); }, [this] { closePopups(); }});
  recorder.onChanged = [this] { viewChanged(ViewPart::Macros); };
  // A new LED type rebuilds every default for it, with the package the type goes with.
  lighting.onTypeSwitched = [this](int package) {
    // Set before TLDefaultParameter, because syncDefaultsInputs copies engineer.package into the
    // defaults the image is rebuilt from.
    engineer.package = package;
    TLDefaultParameter();
  };
}

EditContext Editor::context() {
  // Bundles references to the shared image, live, io, host and edit state, with callbacks that
  // route text lookups and view changes back to this Editor.
  return EditContext{image,
                     live_,
                     io_,
                     host_,
                     edit_,
                     [this](std::string_view key) { return text(key); },
                     [this](ViewPart part) { viewChanged(part); }};
}

void Editor::modeSelected(int m) {
  buttons.modeSelected(m);
  tracking.RefreshAIMKey(mode);
}

std::string Editor::text(std::string_view key) const {
  // The configured lookup when one was given; otherwise the built-in English table.
  return config_.text ? config_.text(key) : englishText(key);
}

void Editor::viewChanged(ViewPart part) {
  if (onViewChanged) onViewChanged(part);
}

bool Editor::handlesValid() const {
  // Both the command and the data handle must be valid; mouseOpen answers the same question.
  return link_.commandHandle().valid() && link_.dataHandle().valid();
}

bool Editor::mouseOpen() const {
  return handlesValid();
}

EditorState Editor::state() const {
  // Checked in precedence order: during ResetMouse resetting_ gives Resetting even while NoDevice
  // is set; NoDevice with open handles gives Identifying.
  if (!started_) return EditorState::Starting;
  if (resetting_) return EditorState::Resetting;
  if (reading_) return EditorState::Reading;
  if (NoDevice) return handlesValid() ? EditorState::Identifying : EditorState::NoDevice;
  return EditorState::Ready;
}

void Editor::syncDefaultsInputs() {
  // Called before each UnpackImage and RestoreDefaults, so sections rebuilt as defaults match the
  // current storage kind, LED type and package.
  image.defaults.storageKind = edit_.storageKind;
  image.defaults.ledType = lighting.ledType();
  image.defaults.package = engineer.package;
}

// --- start-up
// --------------------------------------------------------------------------------------

void Editor::setStorageKind(std::optional<StorageKind> kind) {
  edit_.storageKind = kind;
  // Encodes the kind as -1 for none, 0 for I2C and 1 for Flash.
  kindForListener_ = !kind ? -1 : *kind == StorageKind::I2C ? 0 : 1;
}

StatusEffects Editor::statusEffects() {
  StatusEffects e;
  e.testBox = [this](StatusButton b, bool checked) {
    engineer.testBox(static_cast<int>(b), checked);
  };
  e.cpiLevel = [this](std::optional<std::uint8_t> level) { tracking.levelReported(level); };
  e.profile = [this](std::uint8_t byte0) {
    // Only the low nibble names the profile; values 3 to 15 are ignored. Example: byte0 0x21 gives
    // profile 1, so mode 2.
    const int profile = byte0 & 0x0F;
    if (profile > 2 || NoDevice) return;
    mode = profile + 1;
    // On a page other than the modes' (Advanced, say) that page stays the one a language
    // change returns to.
    if (pages.pageRadio() <= 3) pages.markMode(mode);
    buttons.showProfile(mode);
    tracking.RefreshAIMKey(mode);
    viewChanged();
  };
  return e;
}

void Editor::FormCreate() {
  // Controller state as a fresh window has it.
  tracking.clear();
  defaultStorageKind_.reset();
  setStorageKind(std::nullopt);
  lighting.clear();
  UpdatingUI = false;
  NoDevice = false;
  // With the handles dropped, mouseOpen stays false until the poll opens a mouse.
  link_.invalidateHandles();
  LockPages();
  // The built-in options are part of the program; a broken one keeps the product's defaults,
  // and says what is broken.
  const LayoutOptionsRead read = ReadLayoutOptions();
  layoutOptions = read.options;
  // A read error is reported, but the options it returned are still used.
  if (read.error) host_.message(read.error->message());
  // Configured identity values override those of the layout options.
  if (config_.revManuId) layoutOptions.Rev_Manu_ID = *config_.revManuId;
  if (config_.revProId) layoutOptions.Rev_Pro_ID = *config_.revProId;
  tracking.DPILED_Status = layoutOptions.DPILED_Status;
  macros.CheckPCMacro(layoutOptions.Path, config_.dataDir);
  fireMacros.setGunNumbers(layoutOptions.Gun6_Num, layoutOptions.Gun7_Num);
  fireMacros.loadCustomGunCodes(layoutOptions.Path, config_.dataDir);

  // The preset images fix the storage kind this editor serves and the mouse's identifiers.
  std::optional<std::vector<std::uint8_t>> preset1 =
      loadPresetImage(1, StorageKind::I2C, config_.presetSet);
  std::vector<std::uint8_t> first = preset1 ? *preset1 : std::vector<std::uint8_t>(kBlock, 0);
  // Big-endian from the first two bytes: 0x12 and 0x34 give 0x1234; pid likewise from bytes 2 and
  // 3.
  const std::uint32_t vid = first[0] * 256u + first[1];
  const std::uint32_t pid = first[2] * 256u + first[3];
  image.defaults.identifiers = {first[0], first[1], first[2], first[3]};
  // The preset's storage kind byte chooses the path: I2C takes the identity straight from the
  // preset bytes, Flash loads the Flash presets and takes it through presetIdentityBytes, 0,0
  // where there is none.
  if (first[eeprom::kStorageKindByte] == kStorageKindCodeI2C) {
    defaultStorageKind_ = StorageKind::I2C;
    defaultIdentity_ = {first[eeprom::kIdFireRecord], first[eeprom::kIdFireRecord + 1]};
  } else {
    defaultStorageKind_ = StorageKind::Flash;
    image.LoadPresetImages(StorageKind::Flash, config_.presetSet);
    image.setDataBuf(StorageKind::Flash, image.presetImage(1));
    auto identity = presetIdentityBytes(image.presetImage(1), StorageKind::Flash);
    defaultIdentity_ = identity.value_or(std::array<std::uint8_t, 2>{0, 0});
  }
  // Set before RefreshErrorAP, so state() leaves Starting; RefreshErrorAP then shows preset 1 and
  // sets NoDevice.
  started_ = true;
  RefreshErrorAP();
  pointer.refresh();
  CandidateIds[0] = {vid, pid};
  // A zero pair, which the candidate loops in DevTimerTimer skip.
  CandidateIds[1] = {0, 0};
  // The poll starts only after the defaults and candidates above are in place.
  host_.startTimer(TimerId::DevTimer, kDevTimerMs);
  viewChanged();
}

void Editor::onTimer(TimerId id) {
  if (id == TimerId::DevTimer) DevTimerTimer();
  if (id == TimerId::LabelRun) pages.LabelRunTimer();
}

// --- the presence poll
// -------------------------------------------------------------------------------

void Editor::DevTimerTimer() {
  // Inside an exchange (a tick run from a busy window) a search would be refused and taken for
  // a missing mouse: this tick does nothing and keeps the last count for the next one.
  if (pollGuard_ || link_.inExchangeOnThisThread()) return;
  // A tick reached again while this one runs (DeviceRemoved pumps events) returns at once.
  pollGuard_ = true;
  int n = 0;
  int stable = 0;
  // Five pairs of counts: n keeps the last first count, stable counts the pairs that agreed.
  // Example: 4/4, 4/5, 5/5, 5/5, 5/5 give n 5 and stable 4.
  for (int pair = 0; pair < 5; ++pair) {
    const int a = link_.CountHidInterfaces();
    const int b = link_.CountHidInterfaces();
    n = a;
    if (a == b) ++stable;
  }
  // Nothing is done unless the count changed and at least two pairs agreed; the old count is kept
  // then.
  if (n == lastInterfaceCount_ || stable < 2) {
    pollGuard_ = false;
    return;
  }
  if (n < lastInterfaceCount_) {
    // Some HID interface went away. Only a mouse that is really gone is a removal: unplugging
    // a keyboard must not throw away the mouse that is still attached.
    const std::uint32_t vid = link_.currentVendorId(), pid = link_.currentProductId();
    // A mouse counts as open when its ids are known or its handles are valid.
    const bool mouseWasOpen = vid != 0 || pid != 0 || handlesValid();
    if (!mouseWasOpen || !link_.mousePresent(vid, pid)) {
      DeviceRemoved();
      link_.invalidateHandles();
    } else if (!link_.openHandlesAlive()) {
      // The mouse left and came back between two polls: its old handles reach nothing.
      link_.invalidateHandles();
      if (link_.OpenMouse(vid, pid)) {
        link_.setCurrentIds(vid, pid);
        ReadDevInfo();
      } else {
        DeviceRemoved();
      }
    }
  } else {
    // Waits 21 × 100 ms, 2.1 s in all, before trying the candidates.
    for (int step = 0; step < 21; ++step) host_.sleepMs(100);
    // Zero pairs are skipped; the first candidate that opens is identified and read, and the loop
    // stops.
    for (const auto& [vid, pid] : CandidateIds) {
      if (vid == 0 || pid == 0) continue;
      if (link_.OpenMouse(vid, pid)) {
        link_.setCurrentIds(vid, pid);
        ReadDevInfo();
        break;
      }
      DeviceRemoved();
    }
  }
  // Stored after acting, so the same count on the next tick does nothing.
  lastInterfaceCount_ = n;
  pollGuard_ = false;
}

void Editor::ReFindDev() {
  // The handles are dropped first, so each OpenMouse starts afresh; the first candidate that opens
  // is read and the search ends.
  link_.invalidateHandles();
  for (const auto& [vid, pid] : CandidateIds) {
    if (vid == 0 || pid == 0) {
      DeviceRemoved();
      continue;
    }
    if (link_.OpenMouse(vid, pid)) {
      link_.setCurrentIds(vid, pid);
      ReadDevInfo();
      return;
    }
  }
}

void Editor::ResetMouse() {
  // The poll stops and 500 ms pass before the reset is sent.
  host_.stopTimer(TimerId::DevTimer);
  host_.sleepMs(500);
  // While set, state() reports Resetting.
  resetting_ = true;
  link_.SendReset();
  // The no-device view is shown before the wait, so the controllers hold preset 1 while the mouse
  // restarts.
  DeviceRemoved();
  host_.pumpEvents();
  // Waits 51 × 100 ms, 5.1 s, before looking for the mouse again.
  for (int step = 0; step < 51; ++step) host_.sleepMs(100);
  ReFindDev();
  resetting_ = false;
  // Where the mouse came back, its read counted it; otherwise the next poll must see it arrive.
  lastInterfaceCount_ = mouseOpen() ? link_.CountHidInterfaces() : 0;
  viewChanged();
}

void Editor::DeviceRemoved() {
  closePopups();
  // Cleared here; RefreshErrorAP sets it again after the preset view is rebuilt.
  NoDevice = false;
  host_.stopTimer(TimerId::LabelRun);
  host_.pumpEvents();
  RefreshErrorAP();
  // The storage kind, LED state and report rate are cleared, so writes that need a storage kind
  // return early.
  setStorageKind(std::nullopt);
  lighting.clear();
  tracking.reportRate = 0;
  LockPages();
  viewChanged();
  // The two texts are joined by a carriage return.
  host_.message(text("Str100") + "\r" + text("Str101"));
}

void Editor::RefreshErrorAP() {
  // Loads preset 1 into the controllers, then marks the editor as having no device, in mode 1 with
  // the first tabs.
  InitNoDevice();
  NoDevice = true;
  mode = 1;
  pages.initialTabs();
  buttons.showProfile(1);
  viewChanged();
}

void Editor::InitNoDevice() {
  // UpdatingUI stays true while the preset goes into the controllers.
  UpdatingUI = true;
  // I2C until FormCreate has fixed a default kind.
  const StorageKind kind = defaultStorageKind_.value_or(StorageKind::I2C);
  image.LoadPresetImages(kind, config_.presetSet);
  image.setDataBuf(kind, image.presetImage(1));
  syncDefaultsInputs();
  image.UnpackImage(kind);
  DataBufToUI();
  UpdatingUI = false;
}

void Editor::RefreshAfterRead() {
  NoDevice = false;
  // Low nibble of the profile byte: 0x02 gives mode 3 and the Fixed page; a value above 2 keeps
  // the current mode.
  const int active = image.UserSection[user::kProfile] & 0x0F;
  if (active <= 2) mode = active + 1;
  // Press the tab of the active mode, so its page is built.
  pages.showPage(mode == 1 ? PageButton::Main : mode == 2 ? PageButton::Switch : PageButton::Fixed);
  host_.pumpEvents();
  UnlockPages();
  viewChanged();
}

// --- reading -------------------------------------------------------------------------------------

void Editor::ReadDevInfo() {
  const std::optional<Reply> reply = link_.Identify();
  if (!reply) return;
  const Reply& r = *reply;
  // A reply whose first byte is below 0x40 or whose second byte is not 0x3A is ignored, and
  // nothing is read.
  if (r[0] < 0x40 || r[1] != 0x3A) return;
  std::optional<StorageKind> kind = storageKindFromIdentifyByte(r[2]);
  // An unknown storage kind byte ends identification without changing anything.
  if (!kind) return;
  setStorageKind(kind);
  // A mouse of the other storage kind is refused: a message, the no-device view, and no read.
  if (defaultStorageKind_ && *defaultStorageKind_ != *kind) {
    host_.message(text("Str102"));
    RefreshErrorAP();
    return;
  }
  std::array<std::uint8_t, kIdFireRecordSize> record{};
  io_.readIdFireRecord(*kind, record);
  engineer.identityRead(record[0], record[1]);
  // Accepted when the record matches the preset's identity or the Rev ids of the layout options.
  const bool accepted =
      (record[0] == defaultIdentity_[0] && record[1] == defaultIdentity_[1]) ||
      (record[0] == layoutOptions.Rev_Manu_ID && record[1] == layoutOptions.Rev_Pro_ID);
  if (accepted) {
    Btn_Read();
    return;
  }
  host_.stopTimer(TimerId::DevTimer);
  // The poll restarts only when the box is confirmed; otherwise it stays stopped.
  if (host_.messageBoxOk(text("Str107"))) host_.startTimer(TimerId::DevTimer, kDevTimerMs);
}

bool Editor::Btn_Read() {
  if (!edit_.storageKind) return false;
  reading_ = true;
  UpdatingUI = true;
  host_.stopTimer(TimerId::DevTimer);
  LockPages();
  host_.showBusy();
  const StorageKind kind = *edit_.storageKind;
  // True only for a complete read; the steps below run either way, so the controllers show
  // whatever came back.
  lastReadComplete_ = io_.readWholeImage(kind);
  syncDefaultsInputs();
  image.UnpackImage(kind);
  firmware.refreshFromImage(kind);
  DataBufToUI();
  pointer.refresh();
  // Clears NoDevice, picks the active mode's page and unlocks the pages.
  RefreshAfterRead();
  host_.hideBusy();
  host_.startTimer(TimerId::DevTimer, kDevTimerMs);
  UnlockPages();
  UpdatingUI = false;
  reading_ = false;
  viewChanged();
  return lastReadComplete_;
}

void Editor::DataBufToUI() {
  // Before the button map: the macro list names its macro codes.
  macros.refreshFromImage(
      edit_.storageKind.value_or(defaultStorageKind_.value_or(StorageKind::I2C)));
  RefreshUI();
  buttons.refreshFromImage();
}

void Editor::RefreshUI() {
  tracking.refreshFromImage();
  // Before the button map: the fire keys' settings name its fire-key codes.
  fire.refreshFromImage();
  lighting.refreshFromImage();
  engineer.refreshFromImage();
  fireMacros.refreshFromImage();
  viewChanged();
}

// --- writing -------------------------------------------------------------------------------------

bool Editor::SaveProfiles() {
  // Both save entries go through saveProfiles, which differ only in whether the fire keys go too.
  return saveProfiles(false);
}

bool Editor::SaveProfilesAndFireKeys() {
  return saveProfiles(true);
}

bool Editor::saveProfiles(bool withFireKeys) {
  // Without an identified storage kind nothing is written and false is returned.
  if (!edit_.storageKind) return false;
  return io_.saveProfiles(*edit_.storageKind, withFireKeys);
}

void Editor::RefreshProfileParameter() {
  // Only the user section is read back through live_.
  live_.readUserSection();
}

bool Editor::writeWholeImage(StorageKind kind) {
  // Kept for presetButtonClick, Btn_DefaultClick and loadConfigurationFile, which read it after
  // the mouse restarts.
  lastWriteComplete_ = io_.writeWholeImage(kind);
  return lastWriteComplete_;
}

bool Editor::presetButtonClick(int n) {
  // Only presets 1 to 3 exist.
  if (n < 1 || n > 3) return false;
  closePopups();
  if (!handlesValid()) {
    host_.message(text("Str022"));
    return false;
  }
  DefaultParameterConfirm(n);
  // Success needs a write that started, completed and matched on the read after restart.
  return wholeWrite_.started() && lastWriteComplete_ && !wholeWrite_.differed();
}

void Editor::DefaultParameterConfirm(int n) {
  if (!edit_.storageKind) return;
  UpdatingUI = true;
  pages.showMainPage();
  host_.stopTimer(TimerId::DevTimer);
  LockPages();
  host_.showBusy();
  const StorageKind kind = *edit_.storageKind;
  // A failed snapshot abandons the write before the image changes.
  if (!wholeWrite_.takeSnapshot(kind)) {
    abandonWholeWrite();
    return;
  }
  // The mouse's patch code as last read: a preset that carries none must not erase it.
  const auto patchHeader = image.PatchHeader;
  const auto flashHeader = image.FlashHeader;
  const auto patchCode = image.PatchCode;
  // Presets load for the default kind when one is fixed, else for the mouse's kind.
  image.LoadPresetImages(defaultStorageKind_.value_or(kind), config_.presetSet);
  image.setDataBuf(kind, image.presetImage(n));
  syncDefaultsInputs();
  image.UnpackImage(kind);
  const auto presetPatch = image.patchCode(kind);
  // A patch area of all 0xFF counts as none, so the three saved fields come back; PatchLocked is
  // true only for Flash with kPatchLockedMark as the first header byte.
  if (std::all_of(presetPatch.begin(), presetPatch.end(),
                  [](std::uint8_t b) { return b == 0xFF; })) {
    image.PatchHeader = patchHeader;
    image.FlashHeader = flashHeader;
    image.PatchCode = patchCode;
    image.PatchLocked = kind == StorageKind::Flash && flashHeader[0] == kPatchLockedMark;
  }
  host_.showBusy();
  DataBufToUI();
  // What is written is the image as unpacked: a preset section that failed its check goes out
  // as its rebuilt default.
  image.PackImage(kind);
  const std::vector<std::uint8_t> written = sendWholeImage(kind);
  host_.hideBusy();
  host_.startTimer(TimerId::DevTimer, kDevTimerMs);
  UpdatingUI = false;
  // ResetMouse reads the mouse again when it returns, so the comparison uses the image as the
  // mouse now holds it.
  ResetMouse();
  compareAfterRestart(kind, written);
}

bool Editor::Btn_DefaultClick() {
  // The result is hidden first and shown only when the write started.
  engineer.showResult(false);
  if (!handlesValid()) return false;
  TLDefaultParameter();
  if (!wholeWrite_.started()) return false;
  engineer.showResult(true);
  return lastWriteComplete_ && !wholeWrite_.differed();
}

void Editor::TLDefaultParameter() {
  if (!edit_.storageKind) return;
  host_.stopTimer(TimerId::DevTimer);
  UpdatingUI = true;
  closePopups();
  host_.showBusy();
  const StorageKind kind = *edit_.storageKind;
  if (!wholeWrite_.takeSnapshot(kind)) {
    abandonWholeWrite();
    return;
  }
  syncDefaultsInputs();
  // The whole image is rebuilt from the defaults synced just above.
  image.RestoreDefaults(kind);
  DataBufToUI();
  const std::vector<std::uint8_t> written = sendWholeImage(kind);
  host_.hideBusy();
  UpdatingUI = false;
  host_.startTimer(TimerId::DevTimer, kDevTimerMs);
  ResetMouse();
  compareAfterRestart(kind, written);
}

// --- configuration files
// ---------------------------------------------------------------------------

std::string Editor::configurationFileName(std::string typed) {
  // A name typed with its ".bin" keeps it; anything else gets one.
  if (!endsWithNoCase(typed, ".bin")) typed += ".bin";
  // Example: "cfg" becomes "cfg.bin"; "CFG.BIN" stays as typed.
  return typed;
}

bool Editor::saveProfileClick() {
  closePopups();
  if (!handlesValid()) {
    host_.message(text("Str022"));
    return false;
  }
  std::optional<std::string> chosen = host_.saveFile("SaveFile(*.bin)|*.bin");
  if (!chosen) return false;
  const std::string path = configurationFileName(*chosen);
  // The question is about the name that will really be written, ".bin" and all.
  std::error_code ec;
  // With the error_code overload a failed check reads as absent, so no question is asked.
  if (std::filesystem::exists(path, ec) &&
      !host_.askYesNo(std::filesystem::path(path).filename().string() +
                      " already exists.\nDo you want to replace it?"))
    return false;
  return saveConfigurationFile(path);
}

bool Editor::saveConfigurationFile(const std::string& path) {
  if (!handlesValid() || !edit_.storageKind) {
    host_.message(text("Str022"));
    return false;
  }
  // The kind is checked again after the read before the buffer is taken.
  if (!Btn_Read() || !edit_.storageKind) {
    // A file must hold what the mouse holds: a read with missing pieces is not saved.
    host_.message("The mouse could not be read completely. Nothing was saved.");
    return false;
  }
  std::span<const std::uint8_t> buf = image.DataBuf(*edit_.storageKind);
  // The whole data buffer of the current kind goes to the file.
  FileResult r = writeWholeFile(path, std::vector<std::uint8_t>(buf.begin(), buf.end()));
  if (!r) {
    host_.message(r.error);
    return false;
  }
  return true;
}

bool Editor::loadProfileClick() {
  // UpdatingUI stays set for the whole click, the load included.
  UpdatingUI = true;
  closePopups();
  bool ok = false;
  if (!handlesValid()) {
    host_.message(text("Str022"));
  } else if (std::optional<std::string> chosen = host_.openFile("LoadFile(*.bin)|*.bin")) {
    ok = loadConfigurationFile(*chosen);
  }
  UpdatingUI = false;
  return ok;
}

bool Editor::loadConfigurationFile(const std::string& path, LoadCheck check) {
  if (!handlesValid() || !edit_.storageKind) {
    host_.message(text("Str022"));
    return false;
  }
  const StorageKind kind = *edit_.storageKind;
  std::vector<std::uint8_t> file;
  // At most imageSize(kind) bytes are read.
  FileResult r = readRegularFile(path, imageSize(kind), file);
  // Errors other than a non-regular path show their own message; that case falls to the generic
  // one below.
  if (!r && !r.notRegularFile) {
    host_.message(r.error);
    return false;
  }
  if (!r || !configurationFileFitsKind(file, kind)) {
    host_.message("Loading .bin is error!");
    return false;
  }
  syncDefaultsInputs();
  // The identity is judged on the image as it would be after the load; Enforce refuses, any other
  // check warns and goes on.
  if (auto refusal =
          judgeImageIdentity(imageAsLoaded(image, file, kind), kind, acceptedIdentities())) {
    host_.message(check == LoadCheck::Enforce ? refusal->message()
                                              : refusal->message() + " " + kForcedLoadWarning);
    if (check == LoadCheck::Enforce) return false;
  }
  // A file shorter than the image fills it as far as it goes; the rest keeps what was read.
  image.setDataBuf(kind, file);
  MemoToDataBuf();
  // Same success test as presetButtonClick.
  return wholeWrite_.started() && lastWriteComplete_ && !wholeWrite_.differed();
}

AcceptedIdentities Editor::acceptedIdentities() const {
  // Besides the preset and option identities, every candidate id pair is passed on.
  return {defaultIdentity_,
          layoutOptions.Rev_Manu_ID,
          layoutOptions.Rev_Pro_ID,
          {CandidateIds.begin(), CandidateIds.end()}};
}

void Editor::MemoToDataBuf() {
  if (!edit_.storageKind) return;
  const StorageKind kind = *edit_.storageKind;
  closePopups();
  host_.stopTimer(TimerId::DevTimer);
  LockPages();
  // The snapshot comes before the unpack, so the comparison can tell what the write changed.
  if (!wholeWrite_.takeSnapshot(kind)) {
    abandonWholeWrite();
    return;
  }
  syncDefaultsInputs();
  image.UnpackImage(kind);
  DataBufToUI();
  host_.showBusy();
  // Sections that failed their checks go out as their rebuilt defaults.
  image.PackImage(kind);
  const std::vector<std::uint8_t> written = sendWholeImage(kind);
  host_.hideBusy();
  host_.startTimer(TimerId::DevTimer, kDevTimerMs);
  ResetMouse();
  compareAfterRestart(kind, written);
}

void Editor::abandonWholeWrite() {
  host_.hideBusy();
  host_.startTimer(TimerId::DevTimer, kDevTimerMs);
  // The pages unlock only when a mouse is open and identified.
  if (handlesValid() && !NoDevice) UnlockPages();
  UpdatingUI = false;
  viewChanged();
}

std::vector<std::uint8_t> Editor::sendWholeImage(StorageKind kind) {
  const auto sent = image.DataBuf(kind);
  // Copied before sending, so the comparison uses the bytes as they were sent.
  std::vector<std::uint8_t> written(sent.begin(), sent.end());
  writeWholeImage(kind);
  return written;
}

void Editor::compareAfterRestart(StorageKind kind, const std::vector<std::uint8_t>& written) {
  // The mouse counts as back only when reopened, identified and of the same storage kind.
  const bool back = handlesValid() && !NoDevice && edit_.storageKind == kind;
  wholeWrite_.compareAfterRestart(written, image.DataBuf(kind), back, lastReadComplete_);
}

// --- patch code
// ------------------------------------------------------------------------------------

FirmwareOutcome Editor::Btn_ProgramClick() {
  closePopups();
  if (!handlesValid()) {
    host_.message(text("Str022"));
    return {};
  }
  // With no loaded firmware file an empty outcome is returned and nothing is shown.
  if (!firmware.FirmwareLoaded || !firmware.loadedFile()) return {};
  // A copy: nothing the update reads may change the file that was loaded.
  const PatchFile file = *firmware.loadedFile();
  return programPatchFile(file);
}

FirmwareOutcome Editor::Btn_PatchCodeClick() {
  closePopups();
  if (!handlesValid()) {
    host_.message(text("Str022"));
    return {};
  }
  std::optional<std::string> chosen = host_.openFile("LoadFile(*.bin)|*.bin");
  if (!chosen) return {};
  PatchFileRead read = readPatchFile(*chosen);
  // A file that cannot be read gives a Refused outcome, shown both in a message and on the
  // firmware page.
  if (!read.file) {
    FirmwareOutcome out;
    out.stage = FirmwareStage::Refused;
    out.message = read.error;
    host_.message(out.message);
    firmware.showOutcome(out);
    return out;
  }
  return programPatchFile(*read.file);
}

FirmwareOutcome Editor::programPatchFile(const PatchFile& file,
                                         const FirmwareProgramOptions& options) {
  if (!handlesValid() || !edit_.storageKind) {
    host_.message(text("Str022"));
    return {};
  }
  FirmwareSession session;
  // firmware.program drives the update through these steps: hold locks the editor, release undoes
  // it, read refreshes the image, restart reports whether the same kind came back, resumePoll
  // restarts the poll.
  session.hold = [this] {
    closePopups();
    UpdatingUI = true;
    host_.stopTimer(TimerId::DevTimer);
    LockPages();
    host_.showBusy();
  };
  session.release = [this] { abandonWholeWrite(); };
  session.read = [this](StorageKind kind) {
    // Like Btn_Read without the page, busy-window and timer handling, which hold and release do
    // here.
    lastReadComplete_ = io_.readWholeImage(kind);
    syncDefaultsInputs();
    image.UnpackImage(kind);
    firmware.refreshFromImage(kind);
    DataBufToUI();
    return lastReadComplete_;
  };
  session.restart = [this](StorageKind kind) {
    host_.hideBusy();
    UpdatingUI = false;
    ResetMouse();
    return handlesValid() && !NoDevice && edit_.storageKind == kind;
  };
  session.resumePoll = [this] { host_.startTimer(TimerId::DevTimer, kDevTimerMs); };
  return firmware.program(file, *edit_.storageKind, port_, session, options);
}

MacroHooks Editor::macroHooks() {
  MacroHooks h;
  h.beforeWrites = [this] { pollPausedBusy(host_); };
  h.afterWrites = [this] { busyDonePollResumed(host_); };
  h.noteMacroButtons = [this] { buttons.InitKeysParameters(); };
  h.repointMacroButtons = [this](int removed) { buttons.RefreshKeysParameters(removed); };
  h.listChanged = [this] {
    // The current mode's keys first, then the key lists of all three profiles.
    buttons.RefreshProfileKeys(mode);
    for (int p = 1; p <= 3; ++p) buttons.TLRefreshProfileKeys(p);
  };
  return h;
}

FireMacroHooks Editor::fireMacroHooks() {
  FireMacroHooks h;
  h.editedButton = [this] {
    // Only a picker opened from the user page names a button; otherwise 0.
    return buttons.pickerSource() == PickerSource::UserPage ? buttons.pickerButton() : 0;
  };
  h.storeGunCode = [this](int button, const KeyCode& code, const std::string& name) {
    // Stored in profile 2; the Key text, at index button - 1, changes only while mode 2 is shown.
    buttons.storeButtonCode(2, button, code);
    if (mode == 2) buttons.Key[static_cast<std::size_t>(button - 1)] = name;
    buttons.TLRefreshProfileKeys(2);
    buttons.changed();
  };
  h.reading = [this] { return reading_; };
  h.leavePage = [this] {
    pages.fireRecordingVisible = false;  // Confirm and Cancel put the hidden recorder away
    pages.showMainPage();
  };
  h.captureSource = [this] { return recorder.source(); };
  h.recordingElsewhere = [this] { return recorder.recording(); };
  h.beforeWrites = [this] { pollPausedBusy(host_); };
  h.afterWrites = [this] { busyDonePollResumed(host_); };
  h.gunCodesChanged = [this] {
    // The button map reads the custom codes and the script list through the macros.
    macros.gunCodes.reset();
    if (fireMacros.customInUse()) {
      std::array<std::string, 10> codes;
      for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = keyCodeText(fireMacros.customCodes()[i]);
      macros.gunCodes = codes;
    }
    macros.scriptList.clear();
    const auto list = fireMacros.customList();
    for (std::size_t i = 0; i < list.size(); ++i)
      macros.scriptList.push_back({"Fire Macro" + std::to_string(i + 1), keyCodeText(list[i])});
  };
  h.coloursChanged = [this] {
    // The Breathing Light page's swatches show the same ten colours.
    lighting.coloursFromImage();
    viewChanged(ViewPart::Lighting);
  };
  return h;
}

}  // namespace quill
