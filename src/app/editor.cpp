#include "app/editor.hpp"

#include <algorithm>
#include <cstdio>

#include "buttons/key_codes.hpp"
#include "image/presets.hpp"
#include "lighting/led_type.hpp"
#include "resources/language.hpp"
#include "base/file_io.hpp"
#include "base/text.hpp"

namespace quill {

namespace {

constexpr int kDevTimerMs = 3500;
constexpr std::size_t kBlock = 2048;

/// The built-in English texts, for an editor that was given no language of its own.
std::string englishText(std::string_view key) {
  static const LanguageTexts texts = LanguageTexts::fromResourceStore();
  return texts.LanguageText(3, key);
}

}  // namespace

Editor::Editor(HidBackend& hid, Host& host, EditorConfig config)
    : hid_(hid), host_(host), link_(hid, host), config_(std::move(config)) {
  pages.onChanged = [this] { viewChanged(ViewPart::Pages); };
  buttons.onChanged = [this] { viewChanged(ViewPart::Buttons); };
}

std::string Editor::text(std::string_view key) const {
  return config_.text ? config_.text(key) : englishText(key);
}

void Editor::viewChanged(ViewPart part) {
  if (onViewChanged) onViewChanged(part);
}

bool Editor::handlesValid() const {
  return link_.commandHandle().valid() && link_.dataHandle().valid();
}

bool Editor::mouseOpen() const {
  return handlesValid();
}

EditorState Editor::state() const {
  if (!started_) return EditorState::Starting;
  if (resetting_) return EditorState::Resetting;
  if (reading_) return EditorState::Reading;
  if (NoDevice) return handlesValid() ? EditorState::Identifying : EditorState::NoDevice;
  return EditorState::Ready;
}

void Editor::syncDefaultsInputs() {
  image.defaults.storageKind = storageKind_;
  image.defaults.ledType = ledType;
  image.defaults.package = package;
}

// --- start-up
// --------------------------------------------------------------------------------------

void Editor::setStorageKind(std::optional<StorageKind> kind) {
  storageKind_ = kind;
  kindForListener_ = !kind ? -1 : *kind == StorageKind::I2C ? 0 : 1;
}

StatusEffects Editor::statusEffects() {
  StatusEffects e;
  e.testBox = [this](StatusButton b, bool checked) {
    statusTest[static_cast<std::size_t>(b)] = checked;
    viewChanged();
  };
  e.cpiLevel = [this](std::optional<std::uint8_t> level) {
    // Levels 0-7 select their indicator; anything else (a failed read, or nothing read) none.
    if (level) currentCpiLevel = *level;
    cpiIndicator = level && *level <= 7 ? *level : -1;
    viewChanged();
  };
  e.profile = [this](std::uint8_t byte0) {
    const int profile = byte0 & 0x0F;
    if (profile > 2 || NoDevice) return;
    mode = profile + 1;
    // On a page other than the modes' (Advanced, say) that page stays the one a language
    // change returns to.
    if (pages.pageRadio() <= 3) pages.markMode(mode);
    buttons.showProfile(mode);
    viewChanged();
  };
  return e;
}

void Editor::FormCreate() {
  // Controller state as a fresh window has it.
  cpiLevelCount = 8;
  reportRate = 0;
  defaultStorageKind_.reset();
  setStorageKind(std::nullopt);
  ledType.clear();
  UpdatingUI = false;
  NoDevice = false;
  link_.invalidateHandles();
  LockPages();
  // The built-in options are part of the program; a broken one keeps the product's defaults.
  layoutOptions = ReadLayoutOptions().options;
  if (config_.revManuId) layoutOptions.Rev_Manu_ID = *config_.revManuId;
  if (config_.revProId) layoutOptions.Rev_Pro_ID = *config_.revProId;

  // The preset images fix the storage kind this editor serves and the mouse's identifiers.
  std::optional<std::vector<std::uint8_t>> preset1 =
      loadPresetImage(1, StorageKind::I2C, config_.presetSet);
  std::vector<std::uint8_t> first = preset1 ? *preset1 : std::vector<std::uint8_t>(kBlock, 0);
  const std::uint32_t vid = first[0] * 256u + first[1];
  const std::uint32_t pid = first[2] * 256u + first[3];
  image.defaults.identifiers = {first[0], first[1], first[2], first[3]};
  if (first[0x1EF] == 0xE0) {
    defaultStorageKind_ = StorageKind::I2C;
    defaultIdentity_ = {first[0x1E4], first[0x1E5]};
  } else {
    defaultStorageKind_ = StorageKind::Flash;
    image.LoadPresetImages(StorageKind::Flash, config_.presetSet);
    image.setDataBuf(StorageKind::Flash, image.presetImage(1));
    auto identity = presetIdentityBytes(image.presetImage(1), StorageKind::Flash);
    defaultIdentity_ = identity.value_or(std::array<std::uint8_t, 2>{0, 0});
  }
  started_ = true;
  RefreshErrorAP();
  CandidateIds[0] = {vid, pid};
  CandidateIds[1] = {0, 0};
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
  pollGuard_ = true;
  int n = 0;
  int stable = 0;
  for (int pair = 0; pair < 5; ++pair) {
    const int a = link_.CountHidInterfaces();
    const int b = link_.CountHidInterfaces();
    n = a;
    if (a == b) ++stable;
  }
  if (n == lastInterfaceCount_ || stable < 2) {
    pollGuard_ = false;
    return;
  }
  if (n < lastInterfaceCount_) {
    // Some HID interface went away. Only a mouse that is really gone is a removal: unplugging
    // a keyboard must not throw away the mouse that is still attached.
    const std::uint32_t vid = link_.currentVendorId(), pid = link_.currentProductId();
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
    for (int step = 0; step < 21; ++step) host_.sleepMs(100);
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
  lastInterfaceCount_ = n;
  pollGuard_ = false;
}

void Editor::ReFindDev() {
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
  host_.stopTimer(TimerId::DevTimer);
  host_.sleepMs(500);
  resetting_ = true;
  link_.SendReset();
  DeviceRemoved();
  host_.pumpEvents();
  for (int step = 0; step < 51; ++step) host_.sleepMs(100);
  ReFindDev();
  resetting_ = false;
  // Where the mouse came back, its read counted it; otherwise the next poll must see it arrive.
  lastInterfaceCount_ = mouseOpen() ? link_.CountHidInterfaces() : 0;
  viewChanged();
}

void Editor::DeviceRemoved() {
  closePopups();
  NoDevice = false;
  host_.stopTimer(TimerId::LabelRun);
  host_.pumpEvents();
  RefreshErrorAP();
  setStorageKind(std::nullopt);
  ledType.clear();
  reportRate = 0;
  LockPages();
  viewChanged();
  host_.message(text("Str100") + "\r" + text("Str101"));
}

void Editor::RefreshErrorAP() {
  InitNoDevice();
  NoDevice = true;
  mode = 1;
  pages.initialTabs();
  buttons.showProfile(1);
  viewChanged();
}

void Editor::InitNoDevice() {
  UpdatingUI = true;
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
  const int active = image.UserSection[0] & 0x0F;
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
  if (r[0] < 0x40 || r[1] != 0x3A) return;
  std::optional<StorageKind> kind = storageKindFromIdentifyByte(r[2]);
  if (!kind) return;
  setStorageKind(kind);
  if (defaultStorageKind_ && *defaultStorageKind_ != *kind) {
    host_.message(text("Str102"));
    RefreshErrorAP();
    return;
  }
  std::array<std::uint8_t, 12> record{};
  link_.ReadMemory(static_cast<std::uint16_t>(*kind == StorageKind::I2C ? 0x1E4 : 0x6000), record,
                   false);
  vendorIdRead = record[0];
  productIdRead = record[1];
  const bool accepted =
      (record[0] == defaultIdentity_[0] && record[1] == defaultIdentity_[1]) ||
      (record[0] == layoutOptions.Rev_Manu_ID && record[1] == layoutOptions.Rev_Pro_ID);
  if (accepted) {
    Btn_Read();
    return;
  }
  host_.stopTimer(TimerId::DevTimer);
  if (host_.messageBoxOk(text("Str107"))) host_.startTimer(TimerId::DevTimer, kDevTimerMs);
}

bool Editor::readWholeImage(StorageKind kind) {
  std::span<std::uint8_t> buf = image.DataBuf(kind);
  bool complete = true;
  for (std::size_t at = 0; at < buf.size(); at += kBlock) {
    complete = link_.ReadMemory(static_cast<std::uint16_t>(at), buf.subspan(at, kBlock), true)
                   .complete() &&
               complete;
  }
  return complete;
}

bool Editor::Btn_Read() {
  if (!storageKind_) return false;
  reading_ = true;
  UpdatingUI = true;
  host_.stopTimer(TimerId::DevTimer);
  LockPages();
  host_.showBusy();
  const StorageKind kind = *storageKind_;
  lastReadComplete_ = readWholeImage(kind);
  syncDefaultsInputs();
  image.UnpackImage(kind);
  PatCodeCk = image.PatCodeCkText(kind);
  DataBufToUI();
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
  for (auto& t : keyCodeTexts) t.clear();
  for (int p = 0; p < 3; ++p)
    for (int k = 0; k < 12; ++k)
      keyCodeTexts[p * 12 + k] = keyCodeText(std::span(image.profileSection(p)).subspan(4 * k, 4));
  for (int k = 0; k < 9; ++k)
    keyCodeTexts[36 + k] = keyCodeText(std::span(image.VendorSection).subspan(127 + 4 * k, 4));
  RefreshUI();
  buttons.refreshFromImage();
}

void Editor::RefreshUI() {
  reportRate = kReportRates[(image.VendorSection[4] >> 4) & 0x03];
  cpiLevelCount = image.VendorSection[43] + 1;
  ledType = ledTypeFromModeByte(image.UserSection[1]);
  package = (image.VendorSection[5] >> 7) & 1;
  viewChanged();
}

// --- writing -------------------------------------------------------------------------------------

bool Editor::SaveProfiles() {
  return saveProfiles(false);
}

bool Editor::SaveProfilesAndFireKeys() {
  return saveProfiles(true);
}

bool Editor::saveProfiles(bool withFireKeys) {
  if (!storageKind_) return false;
  image.SetProfileChecksums();
  const bool eeprom = *storageKind_ == StorageKind::I2C;
  bool ok;
  if (eeprom) {
    auto block = image.profileBlock();
    ok = link_.WriteMemory(0x0C0, block).complete();
  } else {
    auto page0 = image.flashProfilePage();
    ok = link_.WriteMemory(0x1000, page0).complete();
  }
  if (withFireKeys)
    ok = link_.WriteMemory(eeprom ? 0x1E4 : 0x6000, image.IdFireRecord).complete() && ok;
  RefreshProfileParameter();
  // A profile number that names none first, then the active one: the mouse takes up the
  // stored codes of the active profile.
  ok = link_.WriteSetting(0xA4, 0x0F, 0, 0, 1) && ok;
  ok = link_.WriteSetting(0xA4, image.UserSection[0], 0, 0, 1) && ok;
  return ok;
}

void Editor::RefreshProfileParameter() {
  std::array<std::uint8_t, kUserSectionSize> live{};
  link_.ReadSettings(0x00A4, live);
  image.UserSection = live;
}

bool Editor::writeWholeImage(StorageKind kind) {
  std::span<const std::uint8_t> buf = image.DataBuf(kind);
  bool complete = true;
  for (std::size_t at = 0; at < buf.size(); at += kBlock) {
    complete =
        link_.WriteMemory(static_cast<std::uint16_t>(at), buf.subspan(at, kBlock)).complete() &&
        complete;
  }
  lastWriteComplete_ = complete;
  return complete;
}

bool Editor::presetButtonClick(int n) {
  if (n < 1 || n > 3) return false;
  closePopups();
  if (!handlesValid()) {
    host_.message(text("Str022"));
    return false;
  }
  DefaultParameterConfirm(n);
  return lastWriteComplete_;
}

void Editor::DefaultParameterConfirm(int n) {
  if (!storageKind_) return;
  UpdatingUI = true;
  pages.showMainPage();
  host_.stopTimer(TimerId::DevTimer);
  LockPages();
  host_.showBusy();
  const StorageKind kind = *storageKind_;
  // The mouse's patch code as last read: a preset that carries none must not erase it.
  const auto patchHeader = image.PatchHeader;
  const auto flashHeader = image.FlashHeader;
  const auto patchCode = image.PatchCode;
  image.LoadPresetImages(defaultStorageKind_.value_or(kind), config_.presetSet);
  image.setDataBuf(kind, image.presetImage(n));
  syncDefaultsInputs();
  image.UnpackImage(kind);
  const auto presetPatch = image.patchCode(kind);
  if (std::all_of(presetPatch.begin(), presetPatch.end(),
                  [](std::uint8_t b) { return b == 0xFF; })) {
    image.PatchHeader = patchHeader;
    image.FlashHeader = flashHeader;
    image.PatchCode = patchCode;
    image.PatchLocked = kind == StorageKind::Flash && flashHeader[0] == 0x80;
  }
  host_.showBusy();
  DataBufToUI();
  // What is written is the image as unpacked: a preset section that failed its check goes out
  // as its rebuilt default.
  image.PackImage(kind);
  writeWholeImage(kind);
  host_.hideBusy();
  host_.startTimer(TimerId::DevTimer, kDevTimerMs);
  UpdatingUI = false;
  ResetMouse();
}

bool Editor::Btn_DefaultClick() {
  resultShown = false;
  if (!handlesValid()) return false;
  TLDefaultParameter();
  resultShown = true;
  viewChanged();
  return lastWriteComplete_;
}

void Editor::TLDefaultParameter() {
  if (!storageKind_) return;
  host_.stopTimer(TimerId::DevTimer);
  UpdatingUI = true;
  closePopups();
  host_.showBusy();
  const StorageKind kind = *storageKind_;
  syncDefaultsInputs();
  image.RestoreDefaults(kind);
  DataBufToUI();
  writeWholeImage(kind);
  host_.hideBusy();
  UpdatingUI = false;
  host_.startTimer(TimerId::DevTimer, kDevTimerMs);
  ResetMouse();
}

// --- configuration files
// ---------------------------------------------------------------------------

std::string Editor::configurationFileName(std::string typed) {
  // A name typed with its ".bin" keeps it; anything else gets one.
  if (!endsWithNoCase(typed, ".bin")) typed += ".bin";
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
  return saveConfigurationFile(configurationFileName(*chosen));
}

bool Editor::saveConfigurationFile(const std::string& path) {
  if (!handlesValid() || !storageKind_) {
    host_.message(text("Str022"));
    return false;
  }
  if (!Btn_Read() || !storageKind_) {
    // A file must hold what the mouse holds: a read with missing pieces is not saved.
    host_.message("The mouse could not be read completely. Nothing was saved.");
    return false;
  }
  std::span<const std::uint8_t> buf = image.DataBuf(*storageKind_);
  FileResult r = writeWholeFile(path, std::vector<std::uint8_t>(buf.begin(), buf.end()));
  if (!r) {
    host_.message(r.error);
    return false;
  }
  return true;
}

bool Editor::loadProfileClick() {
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

bool Editor::loadConfigurationFile(const std::string& path) {
  if (!handlesValid() || !storageKind_) {
    host_.message(text("Str022"));
    return false;
  }
  const StorageKind kind = *storageKind_;
  std::vector<std::uint8_t> file;
  FileResult r = readWholeFile(path, file);
  if (!r) {
    host_.message(r.error);
    return false;
  }
  const std::size_t kindAt = kind == StorageKind::I2C ? 0x1EF : 0x600B;
  const std::uint8_t kindByte = kind == StorageKind::I2C ? 0xE0 : 0xF0;
  if (file.size() <= kindAt || file[kindAt] != kindByte) {
    host_.message("Loading .bin is error!");
    return false;
  }
  // A file shorter than the image fills it as far as it goes; the rest keeps what was read.
  image.setDataBuf(kind, file);
  MemoToDataBuf();
  return lastWriteComplete_;
}

void Editor::MemoToDataBuf() {
  if (!storageKind_) return;
  const StorageKind kind = *storageKind_;
  closePopups();
  host_.stopTimer(TimerId::DevTimer);
  LockPages();
  syncDefaultsInputs();
  image.UnpackImage(kind);
  DataBufToUI();
  host_.showBusy();
  // Sections that failed their checks go out as their rebuilt defaults.
  image.PackImage(kind);
  writeWholeImage(kind);
  host_.hideBusy();
  host_.startTimer(TimerId::DevTimer, kDevTimerMs);
  ResetMouse();
}

}  // namespace quill
