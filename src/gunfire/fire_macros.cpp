/*
 * Runs the fire macro page on the shared image in ctx_. Each preset shows up to three parts, one
 * row per fire slot; edits go through fieldChanged and writeField into fireMacroSlots and into the
 * user-section offsets, and colours go to the vendor section. selectPreset rebuilds the rows from
 * the image and runs after every slot change. confirm copies the slots to fireMacroDevice and
 * writes colours, user section, profiles, ID record and slots to the mouse. The same class loads
 * and saves the slot file and the custom gun code file, and drives a recorder that captures the
 * left button into a slot.
 */
#include "gunfire/fire_macros.hpp"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "base/data_folder.hpp"
#include "base/file_io.hpp"
#include "image/image_map.hpp"

namespace quill {

namespace {

// The LED colours are three bytes (red, green, blue) per fire slot, starting here in the vendor
// section.
constexpr std::size_t kColourAt = vendor::kLedColours;
/// Live user byte 0 naming no profile: the mouse takes up the stored codes when the active
/// profile is selected again after it.
constexpr std::uint8_t kNoProfile = 0x0F;
constexpr std::string_view kShortSlotFile = "Loading .bin is error!";
constexpr std::string_view kFireContentError = "Macro Content Error";
constexpr std::string_view kFireSlotFull =
    "This fire macro would not fit its 24 bytes: the step was not added.";

// Only axes and offsets may be negative, and only these accept a leading minus.
bool signedField(FireField f) {
  return f == FireField::X || f == FireField::Y || f == FireField::XOffset ||
         f == FireField::YOffset;
}

// orgPath is joined by plain concatenation, so it must already end in a separator. An empty result
// means no place for the file, which writeCustomFile reports.
std::string slotFilePath(const std::string& orgPath, const std::string& dataDir) {
  // Beside the PC macro library: a folder chosen for this run, else the layout's folder as
  // written, else the user's data folder.
  if (dataDir.empty() && !orgPath.empty()) return orgPath + std::string(kCustomGunFileName);
  const std::string folder = dataDir.empty() ? dataFolder() : dataDir;
  if (folder.empty()) return {};
  return (std::filesystem::path(folder) / kCustomGunFileName).string();
}

}  // namespace

// YOffset leaves the switch and is handled by the final return, which also answers any value
// outside the enumerators.
const std::string& fieldText(const FirePart& p, FireField f) {
  switch (f) {
    case FireField::Count:
      return p.Edt_FireCnt;
    case FireField::X:
      return p.Edt_FireX;
    case FireField::Y:
      return p.Edt_FireY;
    case FireField::Delay:
      return p.Edt_FireTime;
    case FireField::XOffset:
      return p.Edt_FireXOffset;
    case FireField::YOffset:
      break;
  }
  return p.Edt_FireYOffset;
}

std::string& fieldText(FirePart& p, FireField f) {
  // p is non-const here, so the cast only removes the const added by as_const and shares one
  // mapping for both overloads.
  return const_cast<std::string&>(fieldText(std::as_const(p), f));
}

FireMacros::FireMacros(EditContext ctx, FireMacroHooks hooks)
    : ctx_(std::move(ctx)), hooks_(std::move(hooks)) {
  // Offsets show "0" until refreshFromImage reads the image.
  edt_XOffset.fill("0");
  edt_YOffset.fill("0");
  // Only the first part is visible, showing slot 0, until a preset is chosen.
  for (int p = 0; p < 3; ++p) parts[static_cast<std::size_t>(p)].visible = p == 0;
  parts[0].slot = 0;
}

FireMacros::~FireMacros() {
  // Unsubscribes from any capture source still holding link_.
  releaseCapture();
}

void FireMacros::setGunNumbers(int gun6, int gun7) {
  // Values are forced into range: 0 becomes 1, and 5 becomes 2 for gun6 and 3 for gun7.
  gun6Num_ = std::clamp(gun6, 1, 2);
  gun7Num_ = std::clamp(gun7, 1, 3);
}

std::string FireMacros::presetPicture(int preset) const {
  // Preset 3 gives "Gun3_02" when selected, else "Gun3_01".
  return "Gun" + std::to_string(preset) + (preset == selected_ ? "_02" : "_01");
}

std::string FireMacros::presetName(int preset) const {
  return ctx_.text(presetNameKey(preset));
}

const FireSlotBlock& FireMacros::workingSlots() const {
  return ctx_.image.fireMacroSlots;
}

// --- the page ------------------------------------------------------------------------------------

void FireMacros::opened() {
  // Opening the page always starts on preset 1.
  selectPreset(1);
}

void FireMacros::selectPreset(int preset) {
  if (preset < 1 || preset > kGunPresetCount) return;
  // While filling_ is set, fieldChanged updates text without writing to the image. changed() runs
  // once after all rows are rebuilt.
  filling_ = true;
  selected_ = preset;
  const std::vector<int> slots = presetSlots(preset);
  for (std::size_t p = 0; p < parts.size(); ++p) {
    // Every choice starts from empty rows: no value, and no position left from another slot.
    parts[p] = FirePart{};
    // Parts beyond the preset's slot count stay hidden with default contents.
    parts[p].visible = p < slots.size();
    if (parts[p].visible) {
      parts[p].slot = slots[p];
      showPart(static_cast<int>(p) + 1);
    }
  }
  filling_ = false;
  changed();
}

void FireMacros::showPart(int part) {
  // part is 1-based. Values come from the slot bytes as parsed, and offsets from the user section.
  FirePart& p = parts[static_cast<std::size_t>(part - 1)];
  const FireSlot slot = slotOf(ctx_.image.fireMacroSlots, p.slot);
  p.fields = parseFireSlot(slot);
  p.Edt_FireCnt = std::to_string(p.fields.count);
  p.Edt_FireX = std::to_string(p.fields.x);
  p.Edt_FireY = std::to_string(p.fields.y);
  p.Edt_FireTime = std::to_string(p.fields.delay);
  p.Edt_FireXOffset = std::to_string(offsetOf(p.slot, false));
  p.Edt_FireYOffset = std::to_string(offsetOf(p.slot, true));
}

int FireMacros::offsetOf(int slot, bool y) const {
  const std::size_t at = (y ? user::kYOffsets : user::kXOffsets) + static_cast<std::size_t>(slot);
  // The stored byte is signed, so 0xFB reads as -5.
  return static_cast<std::int8_t>(ctx_.image.UserSection[at]);
}

bool FireMacros::fieldKeyAccepted(FireField field, char c) {
  // Backspace passes so editing can delete.
  return (c >= '0' && c <= '9') || c == '\b' || (c == '-' && signedField(field));
}

void FireMacros::fieldChanged(int part, FireField field, std::string_view text) {
  if (part < 1 || part > 3) return;
  FirePart& p = parts[static_cast<std::size_t>(part - 1)];
  if (!p.visible) return;
  std::string& shown = fieldText(p, field);
  // A lone minus is kept as typed so a negative number can be finished. Nothing is written yet.
  if (signedField(field) && text == "-") {
    shown = "-";  // the user is typing a negative number
    return;
  }
  const std::optional<long long> typed = fieldNumber(text);
  // Text that is not a number, or a negative for count or delay, redraws the field from its value.
  if (!typed || (!signedField(field) && *typed < 0)) {
    changed();  // not a number: the field shows its value again
    return;
  }
  int value = 0;
  switch (field) {
    case FireField::Count:
      value = clampFireCount(*typed);
      break;
    case FireField::Delay:
      value = clampFireDelay(*typed);
      break;
    // Each axis value is clamped with its partner on the same axis: the move with the slot's
    // offset, the offset with the slot's move.
    case FireField::X:
      value = clampAxis(*typed, offsetOf(p.slot, false));
      break;
    case FireField::Y:
      value = clampAxis(*typed, offsetOf(p.slot, true));
      break;
    case FireField::XOffset:
      value = clampAxis(*typed, p.fields.x);
      break;
    case FireField::YOffset:
      value = clampAxis(*typed, p.fields.y);
      break;
  }
  shown = std::to_string(value);
  // The clamped value is shown even while filling, but only written to the image outside it.
  if (!filling_) writeField(part, field, value);
  changed();
}

void FireMacros::writeField(int part, FireField field, int value) {
  FirePart& p = parts[static_cast<std::size_t>(part - 1)];
  // base is the slot's first byte in the slot block. Positions are optional: a slot without such a
  // step only updates the parsed fields.
  const std::size_t base = static_cast<std::size_t>(p.slot) * kFireMacroSlotSize;
  auto& block = ctx_.image.fireMacroSlots;
  // Keeps the low eight bits, so -5 is stored as 0xFB.
  const auto byte = [](int v) { return static_cast<std::uint8_t>(v & 0xFF); };
  switch (field) {
    case FireField::Count:
      if (p.fields.countAt) block[base + *p.fields.countAt] = byte(value);
      p.fields.count = value;
      break;
    case FireField::X:
      if (p.fields.moveAt) block[base + *p.fields.moveAt] = byte(value);
      p.fields.x = value;
      break;
    case FireField::Y:
      if (p.fields.moveAt) block[base + *p.fields.moveAt + 1] = byte(value);
      p.fields.y = value;
      break;
    case FireField::Delay:
      if (p.fields.delayAt) {
        // The delay is stored high byte first: 300 is stored as 0x01, 0x2C.
        block[base + *p.fields.delayAt] = byte(value >> 8);
        block[base + *p.fields.delayAt + 1] = byte(value);
      }
      p.fields.delay = value;
      break;
    case FireField::XOffset:
    case FireField::YOffset: {
      const bool y = field == FireField::YOffset;
      const std::size_t at =
          (y ? user::kYOffsets : user::kXOffsets) + static_cast<std::size_t>(p.slot);
      // The user section's checksum is recomputed after each offset, and the engineer tab's text
      // follows.
      ctx_.image.UserSection[at] = byte(value);
      ctx_.image.SetUserChecksum();
      (y ? edt_YOffset : edt_XOffset)[static_cast<std::size_t>(p.slot)] = std::to_string(value);
      break;
    }
  }
}

void FireMacros::lbl_FireSelLeftClick() {
  // keepLeft feeds presetCode, so the next confirm stores a code with the new setting.
  keepLeft = !keepLeft;
  changed();
}

std::array<std::uint8_t, 3> FireMacros::partColour(int part) const {
  // Zeros come back for a part outside 1 to 3 or a negative slot. Slot 2 reads bytes kColourAt+6
  // to +8.
  if (part < 1 || part > 3) return {};
  const int slot = parts[static_cast<std::size_t>(part - 1)].slot;
  if (slot < 0) return {};
  const std::size_t at = kColourAt + 3 * static_cast<std::size_t>(slot);
  const auto& v = ctx_.image.VendorSection;
  return {v[at], v[at + 1], v[at + 2]};
}

void FireMacros::setPartColour(int part, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  // Hidden parts are ignored, since their slot is not shown.
  if (part < 1 || part > 3 || !parts[static_cast<std::size_t>(part - 1)].visible) return;
  const int slot = parts[static_cast<std::size_t>(part - 1)].slot;
  const std::size_t at = kColourAt + 3 * static_cast<std::size_t>(slot);
  auto& v = ctx_.image.VendorSection;
  v[at] = r;
  v[at + 1] = g;
  v[at + 2] = b;
  // The vendor checksum is kept current with every colour change.
  ctx_.image.SetVendorChecksum();
  if (hooks_.coloursChanged) hooks_.coloursChanged();
  changed();
}

// --- Confirm and Cancel --------------------------------------------------------------------------

std::array<std::uint8_t, 4> FireMacros::presetCode(std::uint8_t lastByte) const {
  return gunCode(selected_, keepLeft, gun6Num_, gun7Num_, lastByte);
}

bool FireMacros::Btn_FireConfirmClick() {
  // Without an editedButton hook the button is 0, and confirm stores no code. A code is stored
  // only in mode 2.
  const int button = hooks_.editedButton ? hooks_.editedButton() : 0;
  return confirm(button, ctx_.state.mode == 2);
}

bool FireMacros::confirmOntoGameButton(int button) {
  // Game buttons are 1 to 12. Any other number is refused before the page is left.
  if (button < 1 || button > 12) return false;
  return confirm(button, true);
}

bool FireMacros::confirm(int button, bool storeCode) {
  // A running recording is stored first, so confirm writes the recorded slot.
  if (recorder_.recording()) stopRecording();
  if (hooks_.leavePage) hooks_.leavePage();
  // Only Game Mode buttons take gun codes; the label changes only with the code, so a button
  // of another mode never shows a preset it does not run.
  if (storeCode && button >= 1 && button <= 12) {
    const auto& game = ctx_.image.profileSection(1);
    const std::size_t at = 4 * static_cast<std::size_t>(button - 1);
    // A button already holding a code that starts with 0x0B keeps its fourth byte in the new code.
    // Any other button passes 0.
    const std::uint8_t last = game[at] == 0x0B ? game[at + 3] : 0x00;
    const std::array<std::uint8_t, 4> code = presetCode(last);
    if (hooks_.storeGunCode) {
      hooks_.storeGunCode(button, code, presetName(selected_));
    } else {
      std::copy(code.begin(), code.end(), ctx_.image.profileSection(1).begin() + at);
    }
  }
  // The device copy is made before the reading check, so it matches the slots even when nothing is
  // written.
  ctx_.image.fireMacroDevice = ctx_.image.fireMacroSlots;
  changed();
  // While a read is in progress, confirm reports success without writing.
  if (hooks_.reading && hooks_.reading()) return true;
  if (!ctx_.state.storageKind || !ctx_.state.mouseOpen()) {
    lastWriteOk_ = false;
    return false;
  }
  const StorageKind kind = *ctx_.state.storageKind;
  bool ok = true;
  const auto& v = ctx_.image.VendorSection;
  for (std::size_t i = 0; i < vendor::kLedColourCount; ++i) {
    const std::size_t at = kColourAt + 3 * i;
    // The write sits left of && ok, so every write is tried even after an earlier one failed, and
    // ok ends false if any failed.
    ok = ctx_.live.writeVendorTriple(at, v[at], v[at + 1], v[at + 2]) && ok;
  }
  ok = ctx_.live.writeUserSection() && ok;
  // Profile checksums are set before the profile block is taken.
  ctx_.image.SetProfileChecksums();
  if (kind == StorageKind::I2C) {
    const auto block = ctx_.image.profileBlock();
    ok = ctx_.io.writeBlock(eeprom::kProfileBlock, block).complete() && ok;
  } else {
    const auto page = ctx_.image.flashProfilePage();
    ok = ctx_.io.writeBlock(flash::kProfilePage, page).complete() && ok;
  }
  ok = ctx_.io
           .writeBlock(static_cast<std::uint16_t>(idFireRecordAddress(kind)),
                       ctx_.image.IdFireRecord)
           .complete() &&
       ok;
  ok = ctx_.io
           .writeBlock(static_cast<std::uint16_t>(fireMacroBlockAddress(kind)),
                       ctx_.image.fireMacroDevice)
           .complete() &&
       ok;
  // As after every profile store: the live user section read back, then no profile and the
  // active one again, so the mouse takes up the stored codes.
  ctx_.live.readUserSection();
  const std::uint8_t active = ctx_.image.UserSection[user::kProfile];
  // Writing kNoProfile and then the active profile makes the mouse take up the stored codes.
  ok = ctx_.live.writeUserByte(user::kProfile, kNoProfile) && ok;
  ok = ctx_.live.writeUserByte(user::kProfile, active) && ok;
  lastWriteOk_ = ok;
  changed();
  return ok;
}

void FireMacros::Btn_FireExitClick() {
  if (recorder_.recording()) stopRecording();
  // Leaving the page keeps every edit in the image. Only confirm writes to the mouse.
  if (hooks_.leavePage) hooks_.leavePage();
  changed();
}

// --- the slot file -------------------------------------------------------------------------------

bool FireMacros::Btn_ImportGunMacroClick() {
  const std::optional<std::string> path = ctx_.host.openFile("LoadFile(*.bin)|*.bin");
  if (!path) return false;
  return importSlots(*path);
}

bool FireMacros::importSlots(const std::string& path) {
  // Import needs an open mouse of known kind, because the slots are written straight away.
  if (!ctx_.state.storageKind || !ctx_.state.mouseOpen()) {
    ctx_.host.message(ctx_.text("Str022"));
    return false;
  }
  std::vector<std::uint8_t> bytes;
  const FileResult read = readRegularFile(path, kFireMacroBlockSize, bytes);
  if (!read) {
    ctx_.host.message(read.error);
    return false;
  }
  // A shorter file is rejected. Only the first kFireMacroBlockSize bytes are used.
  if (bytes.size() < kFireMacroBlockSize) {
    ctx_.host.message(kShortSlotFile);
    return false;
  }
  std::copy_n(bytes.begin(), kFireMacroBlockSize, ctx_.image.fireMacroSlots.begin());
  ctx_.image.fireMacroDevice = ctx_.image.fireMacroSlots;
  // The beforeWrites and afterWrites hooks bracket the single block write.
  if (hooks_.beforeWrites) hooks_.beforeWrites();
  const StorageKind kind = *ctx_.state.storageKind;
  lastWriteOk_ = ctx_.io
                     .writeBlock(static_cast<std::uint16_t>(fireMacroBlockAddress(kind)),
                                 ctx_.image.fireMacroDevice)
                     .complete();
  if (hooks_.afterWrites) hooks_.afterWrites();
  // The rows are rebuilt from the imported slots whether or not the write succeeded.
  selectPreset(selected_);
  return lastWriteOk_;
}

bool FireMacros::exportSlots(const std::string& path) {
  const auto& s = ctx_.image.fireMacroSlots;
  // Export needs no mouse: it writes the page's slots as they are.
  const FileResult r = writeWholeFile(path, std::vector<std::uint8_t>(s.begin(), s.end()));
  if (!r) ctx_.host.message(r.error);
  return r.ok;
}

// --- custom gun codes ----------------------------------------------------------------------------

void FireMacros::loadCustomGunCodes(const std::string& orgPath, const std::string& dataDir) {
  // A missing file leaves no codes and customInUse_ false. A file that cannot be read is reported
  // and leaves the same state.
  custom_ = {};
  customInUse_ = false;
  customPath_ = slotFilePath(orgPath, dataDir);
  std::error_code ec;
  if (!customPath_.empty() && std::filesystem::exists(customPath_, ec)) {
    std::vector<std::uint8_t> bytes;
    const FileResult r = readRegularFile(customPath_, kCustomGunFileSize, bytes);
    if (r) {
      custom_ = gunCodesFromFile(bytes);
      customInUse_ = true;
    } else {
      ctx_.host.message(r.error);
    }
  }
  LB_ScriptNameIndex = -1;
  if (hooks_.gunCodesChanged) hooks_.gunCodesChanged();
  changed();
}

// Empty codes are skipped. Deleting keeps the codes at the front, so list positions match
// positions in custom_.
std::vector<std::array<std::uint8_t, 4>> FireMacros::customList() const {
  std::vector<std::array<std::uint8_t, 4>> out;
  for (const auto& c : custom_)
    if (!isEmptyCode(c)) out.push_back(c);
  return out;
}

bool FireMacros::writeCustomFile() {
  if (customPath_.empty()) {
    ctx_.host.message("No folder for the gun codes: neither XDG_DATA_HOME nor HOME is set.");
    return false;
  }
  // The data folder is made by the first change kept in it.
  if (const std::filesystem::path folder = std::filesystem::path(customPath_).parent_path();
      !folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);  // a failure shows in the write below
  }
  const FileResult r = writeWholeFile(customPath_, gunCodesFile(custom_));
  if (!r) ctx_.host.message("The gun codes could not be saved (" + r.error + ").");
  return r.ok;
}

bool FireMacros::btn_AddScriptClick() {
  // Deleting moves the later codes down, so the listed ones fill the front of the ten.
  const auto free =
      std::find_if(custom_.begin(), custom_.end(), [](const auto& c) { return isEmptyCode(c); });
  // When no empty code is left, nothing is added or written.
  if (free == custom_.end()) return false;
  *free = customGunCode(sos);
  // The new code is the last listed, so the selection moves to it.
  LB_ScriptNameIndex = static_cast<int>(customList().size()) - 1;
  if (hooks_.gunCodesChanged) hooks_.gunCodesChanged();
  const bool ok = writeCustomFile();
  changed();
  return ok;
}

void FireMacros::LB_ScriptNameClick(int index) {
  const auto list = customList();
  // Indexes outside the listed codes are ignored. A choice loads that code into sos for editing.
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  LB_ScriptNameIndex = index;
  sos = customGunChoice(list[static_cast<std::size_t>(index)]);
  changed();
}

bool FireMacros::btn_DelScriptClick(int index) {
  if (index < 0 || index >= static_cast<int>(kCustomGunCodeCount)) return false;
  if (isEmptyCode(custom_[static_cast<std::size_t>(index)])) return false;
  // Later codes move down one place and the last place is emptied. Deleting index 3 of five leaves
  // the selection on 2, and deleting the last code leaves -1.
  std::move(custom_.begin() + index + 1, custom_.end(), custom_.begin() + index);
  custom_.back() = {};
  LB_ScriptNameIndex = customList().empty() ? -1 : std::max(index - 1, 0);
  if (hooks_.gunCodesChanged) hooks_.gunCodesChanged();
  const bool ok = writeCustomFile();
  changed();
  return ok;
}

// --- offsets on the engineer tab -----------------------------------------------------------------

void FireMacros::edt_OffsetChange(bool y, int n, std::string_view text) {
  // n is 1-based, matching the engineer tab's rows.
  if (n < 1 || n > static_cast<int>(kFireMacroSlotCount)) return;
  std::string& shown = (y ? edt_YOffset : edt_XOffset)[static_cast<std::size_t>(n - 1)];
  if (text == "-") {
    shown = "-";
    return;
  }
  const std::optional<long long> typed = fieldNumber(text);
  if (!typed) {
    changed();
    return;
  }
  // The value is held to one signed byte: 200 becomes 127, -300 becomes -128.
  const int value = static_cast<int>(std::clamp<long long>(*typed, -128, 127));
  shown = std::to_string(value);
  const std::size_t at = (y ? user::kYOffsets : user::kXOffsets) + static_cast<std::size_t>(n - 1);
  // While the page is filled or a read runs, the text changes but nothing is written.
  const bool reading = ctx_.state.UpdatingUI || (hooks_.reading && hooks_.reading());
  if (!reading) {
    if (ctx_.state.mouseOpen()) {
      // With the mouse open the byte goes to the mouse through live. Otherwise only the image
      // changes, and its checksum is recomputed.
      lastWriteOk_ = ctx_.live.writeUserByte(at, static_cast<std::uint8_t>(value & 0xFF));
    } else {
      ctx_.image.UserSection[at] = static_cast<std::uint8_t>(value & 0xFF);
      ctx_.image.SetUserChecksum();
    }
  }
  // The page's row of that slot follows.
  for (FirePart& p : parts)
    if (p.visible && p.slot == n - 1) (y ? p.Edt_FireYOffset : p.Edt_FireXOffset) = shown;
  changed();
}

// --- the hidden recorder -------------------------------------------------------------------------

void FireMacros::Btn_FireStartClick() {
  // The same button starts and stops. A second press stores what was recorded.
  if (recorder_.recording()) {
    stopRecording();
    return;
  }
  // Nothing starts without a valid slot or while another recording runs.
  if (recordSlot < 0 || recordSlot >= static_cast<int>(kFireMacroSlotCount)) return;
  if (hooks_.recordingElsewhere && hooks_.recordingElsewhere()) return;
  // The capture first: a recording that cannot hear the button would only clear the slot.
  if (CaptureSource* source = hooks_.captureSource ? hooks_.captureSource() : nullptr) {
    // A failed subscription is reported and the slot is left as it was.
    if (!source->subscribe(link_)) {
      ctx_.host.message(source->error());
      return;
    }
    subscribedTo_ = source;
  }
  // The slot is emptied before recording starts, and the step selection is cleared.
  setSlot(ctx_.image.fireMacroSlots, recordSlot, FireSlot{});
  LB_FireMacroIndex = -1;
  const std::optional<long long> fixed = fieldNumber(Edt_FireDelay);
  // Text in Edt_FireDelay that is not a number counts as 0 before clamping.
  recorder_.start(fireDelayMode, clampFireDelay(fixed.value_or(0)));
  selectPreset(selected_);
}

void FireMacros::leftButton(bool down, std::uint64_t ms) {
  if (!recorder_.recording()) return;
  recorder_.leftButton(down, ms);
  // The recorder stops itself when the slot is full, and the slot is then stored as after a manual
  // stop.
  if (!recorder_.recording()) stopRecording();  // the slot is full
}

void FireMacros::chooseRecordSlot(int slot) {
  // The slot cannot change while recording, since the recording belongs to recordSlot.
  if (recorder_.recording() || slot < 0 || slot >= static_cast<int>(kFireMacroSlotCount)) return;
  recordSlot = slot;
  LB_FireMacroIndex = -1;
  changed();
}

MacroLines FireMacros::recordSlotLines() const {
  // An out-of-range slot gives no lines.
  if (recordSlot < 0 || recordSlot >= static_cast<int>(kFireMacroSlotCount)) return {};
  return fireSlotLines(slotOf(ctx_.image.fireMacroSlots, recordSlot));
}

void FireMacros::selectFireStep(int index) {
  const MacroLines lines = recordSlotLines();
  // The last line can never be selected: with 5 lines, only indexes 0 to 3 are kept, and anything
  // else becomes -1.
  LB_FireMacroIndex = index >= 0 && static_cast<std::size_t>(index) + 1 < lines.size() ? index : -1;
  changed();
}

bool FireMacros::Btn_FireDelClick() {
  if (recorder_.recording() || LB_FireMacroIndex < 0) return false;
  const std::optional<MacroLines> lines =
      linesWithoutStep(recordSlotLines(), static_cast<std::size_t>(LB_FireMacroIndex));
  // A step that cannot be removed, or lines that no longer make a slot, leave the slot unchanged
  // with a message.
  const std::optional<FireSlot> code = lines ? fireSlotOf(*lines) : std::nullopt;
  if (!code) {
    ctx_.host.messageBoxOk(kFireContentError);
    return false;
  }
  setSlot(ctx_.image.fireMacroSlots, recordSlot, *code);
  // The selection moves back one line and is cleared when it would reach the last line.
  LB_FireMacroIndex = std::max(LB_FireMacroIndex - 1, 0);
  if (static_cast<std::size_t>(LB_FireMacroIndex) + 1 >= lines->size()) LB_FireMacroIndex = -1;
  selectPreset(selected_);  // the fields follow the slot
  return true;
}

bool FireMacros::insertFireStep(FireInsert what, int delay, int x, int y, int count) {
  if (recorder_.recording() || LB_FireMacroIndex < 0) return false;
  const std::optional<MacroLines> lines = withFireStep(
      recordSlotLines(), static_cast<std::size_t>(LB_FireMacroIndex), what, delay, x, y, count);
  // A null result means no step was inserted, and nothing is shown.
  if (!lines) return false;
  const std::optional<FireSlot> code = fireSlotOf(*lines);
  if (!code) {
    ctx_.host.message(kFireSlotFull);
    return false;
  }
  setSlot(ctx_.image.fireMacroSlots, recordSlot, *code);
  // For these three kinds the selection moves down one line. For the others it keeps its index.
  const bool after = what == FireInsert::DelayBack || what == FireInsert::AxisBack ||
                     what == FireInsert::RepeatStop;
  LB_FireMacroIndex += after ? 1 : 0;
  selectPreset(selected_);
  return true;
}

void FireMacros::releaseCapture() {
  // Can be called repeatedly: once cleared, the pointer stops any second unsubscribe.
  if (subscribedTo_) subscribedTo_->unsubscribe(link_);
  subscribedTo_ = nullptr;
}

void FireMacros::stopRecording() {
  // The recorder is stopped before the capture is released, so no press arrives after the slot is
  // taken.
  recorder_.stop();
  releaseCapture();
  setSlot(ctx_.image.fireMacroSlots, recordSlot, recorder_.slot());
  selectPreset(selected_);
}

// --- showing the image ---------------------------------------------------------------------------

void FireMacros::refreshFromImage() {
  // Rebuilds the engineer tab's offset texts for every slot from the image, then the page rows.
  for (int s = 0; s < static_cast<int>(kFireMacroSlotCount); ++s) {
    edt_XOffset[static_cast<std::size_t>(s)] = std::to_string(offsetOf(s, false));
    edt_YOffset[static_cast<std::size_t>(s)] = std::to_string(offsetOf(s, true));
  }
  selectPreset(selected_);
}

}  // namespace quill
