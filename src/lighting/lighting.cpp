/*
 * Drives the lighting page. refreshFromImage copies the LED type, effect mask, breathing fields,
 * step time, colours and LED strip settings from the working image in ctx_ into the page fields.
 * Each handler then changes one field and writes it. When writing() is true the bytes go to the
 * mouse through ctx_.live. When it is false, mode and effect changes are not written and return
 * false, while colour, breathing and step-time changes go into ctx_.image with the vendor checksum
 * recomputed. Most handlers need type_, which refreshFromImage, showType or cb_LEDModeChange sets
 * and clear() empties. Each visible change is announced through ctx_.changed(ViewPart::Lighting).
 */
#include "lighting/lighting.hpp"

#include <algorithm>

namespace quill {

namespace {

// Out-of-range input saturates: -5 stores 0 and 300 stores 255.
std::uint8_t clampByte(long v) {
  return static_cast<std::uint8_t>(std::clamp<long>(v, 0, 255));
}

}  // namespace

std::string Lighting::effectName(LedType t, int k) const {
  const int term = effectTerm(t, k);
  // A position the type does not offer gets an empty name; the others are looked up in
  // termLanguage.
  return term < 0 ? std::string() : std::string(Term(term, termLanguage));
}

std::span<std::uint8_t, ledstrip::kSize> Lighting::stripSection() {
  // With both extents fixed, the compile-time subspan rejects a strip window that would run past
  // the patch header.
  return std::span<std::uint8_t, kPatchHeaderSize>(ctx_.image.PatchHeader)
      .subspan<ledstrip::kInPatchHeader, ledstrip::kSize>();
}

// --- showing the image ---------------------------------------------------------------------------

void Lighting::refreshFromImage() {
  const std::uint8_t modeByte = ctx_.image.UserSection[user::kLedMode];
  const LedType t = decodeLedType(modeByte);
  // type_ is set before the refresh calls because each returns early without a type. The mask
  // fills cb_Mode before the effect list is built from it.
  type_ = t;
  cb_LEDMode = static_cast<int>(t);
  TLRefreshLEDTypeMode();
  boxesFromMask(ctx_.image.VendorSection[vendor::kLedEffectMask]);
  TLRefreshBreathParameter();
  // Other types leave cb_LEDNum as it was; cb_BreModeChange still passes it to encodeLedMode,
  // where only NT reads it.
  if (t == LedType::NT) cb_LEDNum = ntCountIndex(modeByte);

  // The strip section exists in EEPROM images only.
  const bool strip = t == LedType::MCULED && ctx_.state.storageKind == StorageKind::I2C;
  const auto section = stripSection();
  // Without a strip every strip field is -1, so stripSpeedShown becomes 0.
  cb_MCULEDStep = strip ? stripSpeedEntry(section[ledstrip::kSpeed]) : -1;
  cb_MCULEDNum = strip ? stripCountEntry(section[ledstrip::kControl]) : -1;
  // The all-light flag is one bit of the control byte; the LED count shares the same byte in bits
  // 3-0.
  cb_MCULEDLight = strip ? ((section[ledstrip::kControl] & ledstrip::kAllLight) ? 1 : 0) : -1;
  stripSpeedShown = cb_MCULEDStep + 1;

  // A code with no list entry leaves the selection at -1, e.g. code 0 on an MCU LED mouse.
  selectEntryOfCode(effectCode(modeByte));

  const auto& v = ctx_.image.VendorSection;
  // Each breathing field is a big-endian pair: bytes 01 2C read as 300.
  for (std::size_t f = 0; f < breath.size(); ++f)
    breath[f] = v[vendor::kBreathLower + 2 * f] * 256 + v[vendor::kBreathLower + 2 * f + 1];
  edt_StepTime = v[vendor::kBreathStepTime];
  coloursFromImage();

  // The page's pictures follow the fields, so the two never disagree after a read.
  const int position = entryPosition(t, cb_BreModeIndex);
  markButton(position);
  // The step slider is enabled only for positions below 5.
  stepSliderEnabled = position < 5;
  stepLevelShown = stepLevel(edt_StepTime);
  ctx_.changed(ViewPart::Lighting);
}

// Only the type is forgotten; the other fields keep their values. Handlers that need type_ return
// false until a refresh or type change.
void Lighting::clear() {
  ledType_.clear();
  type_.reset();
  cb_LEDMode = -1;
  ctx_.changed(ViewPart::Lighting);
}

void Lighting::showType(LedType t) {
  type_ = t;
  cb_LEDMode = static_cast<int>(t);
  TLRefreshLEDTypeMode();
}

void Lighting::TLRefreshLEDTypeMode() {
  if (!type_) return;
  const LedType t = *type_;
  ledType_ = std::string(ledTypeId(t));
  for (int k = 0; k < kEffectPositions; ++k) {
    const auto i = static_cast<std::size_t>(k);
    modeBoxShown[i] = hasPosition(t, k);
    modeBoxCaption[i] = effectName(t, k);
  }
  showLedCount = t == LedType::NT;
  showStrip = t == LedType::MCULED;
  showPalette = showCpiColours = showProfileColours = t != LedType::Sync;
  // packageEntry is handed to onTypeSwitched after a type change; RGB selects item 1, every other
  // type item 0.
  packageEntry = t == LedType::RGB ? 1 : 0;
  ctx_.changed(ViewPart::Lighting);
}

void Lighting::boxesFromMask(std::uint8_t mask) {
  if (!type_) return;
  // The bit tested is the effect code, not the position. With mask 0x7F an MCU LED mouse has
  // positions 0-5 on (codes 1-6) and position 6 off, because its code 7 is bit 7.
  for (int k = 0; k < kEffectPositions; ++k)
    cb_Mode[static_cast<std::size_t>(k)] =
        hasPosition(*type_, k) && ((mask >> positionCode(*type_, k)) & 1) != 0;
}

void Lighting::TLRefreshBreathParameter() {
  if (!type_) return;
  cb_BreMode.clear();
  for (int k = 0; k < kEffectPositions; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const bool has = hasPosition(*type_, k);
    // Unchecked boxes still get a "------" entry, so entry indices keep matching positionEntry.
    if (has)
      cb_BreMode.push_back(cb_Mode[i] ? effectName(*type_, k) : std::string(kDisabledEffect));
    ledButtonShown[i] = has && cb_Mode[i];
  }
  ctx_.changed(ViewPart::Lighting);
}

void Lighting::selectEntryOfCode(int code) {
  // Gives -1 when no type is set or the code has no entry.
  cb_BreModeIndex = type_ ? entryOfCode(*type_, code) : -1;
}

void Lighting::markButton(int position) {
  // Position -1, or any value outside 0-6, unmarks every button.
  for (int k = 0; k < kEffectPositions; ++k)
    ledButtonSelected[static_cast<std::size_t>(k)] = k == position;
}

void Lighting::coloursFromImage() {
  const auto& v = ctx_.image.VendorSection;
  for (std::size_t n = 0; n < palette.size(); ++n) {
    // Colour n occupies three bytes, red first, counted from the start of its table.
    const std::size_t at = vendor::kLedColours + 3 * n;
    palette[n] = {v[at], v[at + 1], v[at + 2]};
  }
  for (std::size_t n = 0; n < cpiColours.size(); ++n) {
    const std::size_t at = vendor::kCpiColours + 3 * n;
    cpiColours[n] = {v[at], v[at + 1], v[at + 2]};
  }
}

// --- effects -------------------------------------------------------------------------------------

bool Lighting::writeModeByte(std::uint8_t value) {
  // The mode byte goes to the mouse only; callers check writing() first.
  return ctx_.live.writeUserByte(user::kLedMode, value);
}

bool Lighting::cb_ModeClick(int box, bool checked) {
  // Out-of-range boxes are refused. A valid box is stored before the mask is rebuilt, even when
  // the rebuild then refuses to write.
  if (box < 0 || box >= kEffectPositions) return false;
  cb_Mode[static_cast<std::size_t>(box)] = checked;
  return TLRefreshBreathMode();
}

bool Lighting::TLRefreshBreathMode() {
  // Without a type, or outside writing mode, nothing is rebuilt or written and false comes back.
  if (!type_ || !writing()) return false;
  const LedType t = *type_;
  const int remembered = cb_BreModeIndex;
  std::uint8_t mask = 0;
  cb_BreMode.clear();
  for (int k = 0; k < kEffectPositions; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (!hasPosition(t, k)) {
      // Positions the type lacks are forced off so they never add a mask bit.
      cb_Mode[i] = false;
      ledButtonShown[i] = false;
      continue;
    }
    if (cb_Mode[i]) {
      cb_BreMode.push_back(effectName(t, k));
      // Bits follow effect codes, as in boxesFromMask: RGB with positions 0-5 on builds 0x3F.
      mask = static_cast<std::uint8_t>(mask | (1u << positionCode(t, k)));
    } else {
      cb_BreMode.push_back(std::string(kDisabledEffect));
    }
    ledButtonShown[i] = cb_Mode[i];
  }
  bool ok = ctx_.live.writeVendorByte(vendor::kLedEffectMask, mask);
  // The list length depends only on the type, so a valid selection survives; an index past the
  // list falls back to -1.
  cb_BreModeIndex = remembered < static_cast<int>(cb_BreMode.size()) ? remembered : -1;
  ctx_.changed(ViewPart::Lighting);
  // The active effect was switched off: the first effect still on takes its place. With every
  // effect off the selection stays.
  if (cb_BreModeIndex >= 0 &&
      cb_BreMode[static_cast<std::size_t>(cb_BreModeIndex)] == kDisabledEffect) {
    const auto first = std::find_if(cb_BreMode.begin(), cb_BreMode.end(),
                                    [](const std::string& s) { return s != kDisabledEffect; });
    // Switching through cb_BreModeChange also writes the mode byte for the new effect, and its
    // result joins ok.
    if (first != cb_BreMode.end())
      ok = cb_BreModeChange(static_cast<int>(first - cb_BreMode.begin())) && ok;
  }
  return ok;
}

bool Lighting::cb_BreModeChange(int entry) {
  // Entries showing "------" cannot be selected.
  if (!type_ || entry < 0 || entry >= static_cast<int>(cb_BreMode.size())) return false;
  if (cb_BreMode[static_cast<std::size_t>(entry)] == kDisabledEffect) return false;
  const LedType t = *type_;
  cb_BreModeIndex = entry;
  // Only MCU LED marks a button here.
  if (t == LedType::MCULED) markButton(entryPosition(t, entry));
  ctx_.changed(ViewPart::Lighting);
  // The selection changes even when writing is off, but nothing is written then and false is
  // returned.
  if (!writing()) return false;
  // Example: NT entry 3 is position 4, code 4; with cb_LEDNum 2 the byte is 0xA4.
  return writeModeByte(encodeLedMode(t, entryCode(t, entry), cb_LEDNum));
}

bool Lighting::RGBMode_OnClick(int n) {
  // n is a 1-based button number.
  if (!type_ || n < 1 || n > kEffectPositions) return false;
  const LedType t = *type_;
  markButton(n - 1);
  // A button whose position the type lacks sets the selection to -1.
  cb_BreModeIndex = positionEntry(t, n - 1);
  stepSliderEnabled = n <= 5;
  ctx_.changed(ViewPart::Lighting);
  if (!writing()) return false;
  // The type (and an NT count) as the working copy holds it; every mode write is kept there.
  const int code = t == LedType::MCULED ? n : n - 1;
  // Keeping the high nibble preserves the type bits and NT count: a stored 0xA3 with button 5 on
  // NT writes 0xA4.
  const auto high = static_cast<std::uint8_t>(ctx_.image.UserSection[user::kLedMode] & 0xF0);
  return writeModeByte(static_cast<std::uint8_t>(high | code));
}

bool Lighting::cb_LEDNumChange(int countIndex) {
  // Only an NT type accepts a count, and only indices 0-7.
  if (type_ != LedType::NT || countIndex < 0 || countIndex >= kNtMaxCount) return false;
  cb_LEDNum = countIndex;
  ctx_.changed(ViewPart::Lighting);
  if (!writing()) return false;
  // With no effect selected the effect stays as the working copy holds it.
  const int code = cb_BreModeIndex >= 0 ? entryCode(LedType::NT, cb_BreModeIndex)
                                        : effectCode(ctx_.image.UserSection[user::kLedMode]);
  // Count index 0 encodes as 0x80 plus the code, which decodeLedType reads back as MCU LED.
  return writeModeByte(encodeLedMode(LedType::NT, code, countIndex));
}

bool Lighting::cb_LEDModeChange(int typeIndex) {
  // Type changes are refused outside writing mode, before any field changes.
  if (!writing() || typeIndex < 0 || typeIndex >= kLedTypeCount) return false;
  // engineerTabsEnabled stays false for the whole switch and is set again at the end, even when a
  // write fails.
  engineerTabsEnabled = false;
  const auto t = static_cast<LedType>(typeIndex);
  showType(t);
  bool ok = true;
  // Every effect of the new type on, the others off; each box that changes rebuilds the mask.
  for (int k = 0; k < kEffectPositions; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (cb_Mode[i] == hasPosition(t, k)) continue;
    cb_Mode[i] = hasPosition(t, k);
    // Each changed box writes the mask again.
    ok = TLRefreshBreathMode() && ok;
  }
  // This call writes the mask even when no box changed. Any mode byte it writes while reselecting
  // is replaced by the default-entry write below.
  ok = TLRefreshBreathMode() && ok;
  const int entry = defaultEntry(t);
  cb_BreModeIndex = entry;
  // Example: switching to NT with cb_LEDNum 0 selects entry 3, position 4, code 4, so 0x84 is
  // written.
  ok = writeModeByte(encodeLedMode(t, entryCode(t, entry), cb_LEDNum)) && ok;
  ctx_.changed(ViewPart::Lighting);
  // Called only when set, after the mode byte write.
  if (onTypeSwitched) onTypeSwitched(packageEntry);
  engineerTabsEnabled = true;
  ctx_.changed(ViewPart::Lighting);
  return ok;
}

// --- colours -------------------------------------------------------------------------------------

bool Lighting::storeColourByte(std::size_t offset, long value) {
  // Open pop-ups are closed before the colour changes.
  if (onClosePopups) onClosePopups();
  const std::uint8_t v = clampByte(value);
  bool ok = false;
  if (writing()) {
    // In writing mode only the mouse is written here. Otherwise the image byte changes, the vendor
    // checksum is recomputed and false is returned.
    ok = ctx_.live.writeVendorByte(offset, v);
  } else {
    ctx_.image.VendorSection[offset] = v;
    ctx_.image.SetVendorChecksum();
  }
  // The palette fields are reread from the image in both cases.
  coloursFromImage();
  ctx_.changed(ViewPart::Lighting);
  return ok;
}

bool Lighting::edt_ColChange(int n, int component, long value) {
  // n is 1-based and component is 0 red, 1 green, 2 blue: colour 2 green is kLedColours + 4.
  if (n < 1 || n > static_cast<int>(vendor::kLedColourCount) || component < 0 || component > 2)
    return false;
  return storeColourByte(vendor::kLedColours + 3 * static_cast<std::size_t>(n - 1) +
                             static_cast<std::size_t>(component),
                         value);
}

bool Lighting::edt_CPIColChange(int n, int component, long value) {
  // Same layout for CPI colours: level 3 blue is kCpiColours + 8.
  if (n < 1 || n > static_cast<int>(vendor::kCpiLevelCount) || component < 0 || component > 2)
    return false;
  return storeColourByte(vendor::kCpiColours + 3 * static_cast<std::size_t>(n - 1) +
                             static_cast<std::size_t>(component),
                         value);
}

bool Lighting::lbl_ColClick(int n, std::optional<Rgb> chosen) {
  // An empty choice writes nothing.
  if (!writing() || !chosen || n < 1 || n > static_cast<int>(vendor::kLedColourCount)) return false;
  const std::size_t at = vendor::kLedColours + 3 * static_cast<std::size_t>(n - 1);
  const std::uint8_t parts[3] = {chosen->r, chosen->g, chosen->b};
  bool ok = true;
  // Each number field that changes writes its own byte, as typing into it would.
  for (int c = 0; c < 3; ++c)
    if (ctx_.image.VendorSection[at + static_cast<std::size_t>(c)] != parts[c])
      ok = edt_ColChange(n, c, parts[c]) && ok;
  // The whole colour is then written once more as a triple, even when no component changed.
  ok = ctx_.live.writeVendorTriple(at, chosen->r, chosen->g, chosen->b) && ok;
  coloursFromImage();
  ctx_.changed(ViewPart::Lighting);
  return ok;
}

// --- breathing -----------------------------------------------------------------------------------

bool Lighting::edt_BreathChange(int field, long value) {
  if (field < 0 || field >= static_cast<int>(vendor::kBreathFieldCount)) return false;
  // Clamped to 16 bits and stored high byte first: 300 becomes 01 2C.
  const auto v = static_cast<std::uint16_t>(std::clamp<long>(value, 0, 65535));
  const std::size_t at = vendor::kBreathLower + 2 * static_cast<std::size_t>(field);
  breath[static_cast<std::size_t>(field)] = v;
  ctx_.changed(ViewPart::Lighting);
  // Offline the image is updated and checksummed, and false is returned as with the other offline
  // edits.
  if (!writing()) {
    ctx_.image.VendorSection[at] = static_cast<std::uint8_t>(v >> 8);
    ctx_.image.VendorSection[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
    ctx_.image.SetVendorChecksum();
    return false;
  }
  return ctx_.live.writeVendorPair(at, v);
}

bool Lighting::edt_StepTimeChange(long value) {
  const std::uint8_t v = clampByte(value);
  edt_StepTime = v;
  // Offline the slider level is not recomputed; only the field and the image byte change.
  if (!writing()) {
    ctx_.changed(ViewPart::Lighting);
    ctx_.image.VendorSection[vendor::kBreathStepTime] = v;
    ctx_.image.SetVendorChecksum();
    return false;
  }
  // The slider's level is part of what the change shows.
  stepLevelShown = stepLevel(v);
  ctx_.changed(ViewPart::Lighting);
  return ctx_.live.writeVendorByte(vendor::kBreathStepTime, v);
}

bool Lighting::FallTime_OnClick(int level) {
  // Levels 1-10 map to step times 5-50; level 3 writes 15, which stepLevel maps back to 3.
  if (level < 1 || level > 10 || !writing()) return false;
  stepLevelShown = level;
  edt_StepTime = 5 * level;
  ctx_.changed(ViewPart::Lighting);
  return ctx_.live.writeVendorByte(vendor::kBreathStepTime, static_cast<std::uint8_t>(5 * level));
}

// --- the LED strip -------------------------------------------------------------------------------

StripResult Lighting::MCULEDStep_OnClick(int p) {
  // p is the 1-based speed button; the stored speed is p - 1, so buttons 1-8 cover speeds 0-7.
  if (p < 1 || p > 8) return StripResult::NotStored;
  stripSpeedShown = p;
  return changeStrip({{}, p - 1, {}});
}

StripResult Lighting::changeStrip(const StripChange& change) {
  // Out-of-range requests are ignored and the field keeps its value.
  if (change.countEntry && *change.countEntry >= 0 && *change.countEntry <= 9)
    cb_MCULEDNum = *change.countEntry;
  if (change.speed && *change.speed >= 0 && *change.speed <= 7) cb_MCULEDStep = *change.speed;
  if (change.allLight) cb_MCULEDLight = *change.allLight ? 1 : 0;
  // Every return path below hides the busy indicator again.
  ctx_.host.showBusy();
  // The fields change even when nothing is stored: a Flash image or offline mode returns NotStored
  // after the page update.
  if (ctx_.state.storageKind != StorageKind::I2C || !writing()) {
    ctx_.host.hideBusy();
    ctx_.changed(ViewPart::Lighting);
    return StripResult::NotStored;
  }
  auto section = stripSection();
  // A stored speed or count that no list entry stands for is kept as it is.
  if (cb_MCULEDStep >= 0) {
    section[ledstrip::kSpeed] = static_cast<std::uint8_t>(cb_MCULEDStep);
    stripSpeedShown = cb_MCULEDStep + 1;
  }
  const std::uint8_t old = section[ledstrip::kControl];
  const bool allLight = cb_MCULEDLight < 0 ? (old & ledstrip::kAllLight) != 0 : cb_MCULEDLight == 1;
  // A count entry of 2 stores nibble 7; with all-light on, the control byte is kAllLight | 7.
  const int nibble = cb_MCULEDNum >= 0 ? 9 - cb_MCULEDNum : old & ledstrip::kCountMask;
  section[ledstrip::kControl] = static_cast<std::uint8_t>((allLight ? ledstrip::kAllLight : 0) |
                                                          (nibble & ledstrip::kCountMask));
  // The checksum covers bytes 0-6, so it is recomputed after both speed and control change.
  section[ledstrip::kChecksum] = stripChecksum(section);
  // The patch header and both live values are each attempted even if an earlier write fails; any
  // failure gives WriteFailed.
  bool ok = ctx_.io.writePatchHeader();
  ok = ctx_.live.writeXData(ledstrip::kXDataSpeed, section[ledstrip::kSpeed]) && ok;
  ok = ctx_.live.writeXData(ledstrip::kXDataControl, section[ledstrip::kControl]) && ok;
  ctx_.host.hideBusy();
  ctx_.changed(ViewPart::Lighting);
  return ok ? StripResult::Written : StripResult::WriteFailed;
}

}  // namespace quill
