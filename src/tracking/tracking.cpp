/*
 * Keeps a page's view of the mouse's tracking settings and applies changes to them: the level
 * count, the current level, each level's value position and colour, the AIM position and the
 * report rate. refreshFromImage and clear rebuild the view. The setters check their input, update
 * view fields and call changed(), then, when writesAllowed(), write vendor or user bytes live,
 * with writeResult turning a failed write into a refusal. The AIM position lives in the AIM key
 * codes of the profile sections and is saved through ctx_.io.
 */
#include "tracking/tracking.hpp"

#include <algorithm>
#include <cstdio>

namespace quill {

namespace {

constexpr std::uint8_t kAimKind = 0x05;  ///< byte 0 of an AIM key code; byte 1 its position
constexpr std::uint8_t kNoAimValue = 0xFF;
constexpr const char* kAimRefused = "Please select a AIM Key in Profile1 to Profile3!";
constexpr const char* kAimMissing = "Please select a AIM Key";

std::size_t levelIndex(int n) {
  return static_cast<std::size_t>(n - 1);
}

/// The byte that holds level n's position: two levels a byte, the odd one in the low nibble.
std::size_t pairByte(int n) {
  // Level 5 has index 4, so it shares byte kCpiValues + 2 with level 6.
  return vendor::kCpiValues + levelIndex(n) / 2;
}

std::size_t colourByte(int n, int component) {
  // Three bytes a level in red, green, blue order: level 3's green is kCpiColours + 7.
  return vendor::kCpiColours + 3 * levelIndex(n) + static_cast<std::size_t>(component);
}

TrackingResult refused(std::string message) {
  return TrackingResult{false, std::move(message), false, false};
}

TrackingResult noSuchLevel(int n) {
  return refused("There is no CPI level " + std::to_string(n) + "; the levels are 1 to 8.");
}

TrackingResult notInUse(int n) {
  return refused("CPI level " + std::to_string(n) + " is not in use.");
}

TrackingResult writeResult(bool ok) {
  if (ok) return {};
  return refused("The mouse did not take the setting.");
}

}  // namespace

// --- derived view ----------------------------------------------------------------------------

int Tracking::levelPosition(int n) const {
  if (n < 1 || n > kLevels) return -1;
  const int nibble = levelNibble[levelIndex(n)];
  // Gives -1 for a level outside 1 ... 8 and for a nibble at or above kPositions, which a nibble
  // of up to 15 can hold.
  return nibble < kPositions ? nibble : -1;
}

std::string Tracking::valueText(int position) const {
  if (position < 0 || position >= kPositions) return {};
  char key[8];
  // Position p reads the text keyed Str plus 300 + p in three digits, so position 4 reads
  // "Str304"; a position out of range gives an empty text without a lookup.
  std::snprintf(key, sizeof key, "Str%03d", 300 + position);
  return ctx_.text(key);
}

std::string Tracking::levelValueText(int n) const {
  return valueText(levelPosition(n));
}

bool Tracking::segmentLit(int chosen, int k) const {
  if (chosen < 1 || k < 1 || k > kPositions) return false;
  // chosen is 1-based, so a level without a position (-1) gives 0 and lights nothing. With
  // DPILED_Status only segment chosen is lit, otherwise segments 1 up to chosen: chosen 3 lights
  // 1, 2 and 3.
  return DPILED_Status ? k == chosen : k <= chosen;
}

bool Tracking::levelSegmentLit(int n, int k) const {
  return segmentLit(levelPosition(n) + 1, k);
}

std::string Tracking::aimValueText() const {
  return valueText(aimValuePosition);
}

std::string Tracking::levelPicture(int n) const {
  // currentCpiLevel is 0-based, so level n is marked when it equals n - 1, and -1 marks none.
  return n - 1 == currentCpiLevel ? "CbS_E" : "CbS_D";
}

int Tracking::reportRateChoice() const {
  for (int r = 0; r < 4; ++r)
    if (kReportRates[r] == reportRate) return r;
  return -1;
}

std::string Tracking::reportRatePicture(int choice) const {
  return choice == reportRateChoice() ? "RdS_E" : "RdS_D";
}

std::vector<std::string> Tracking::currentLevelChoices() const {
  std::vector<std::string> out;
  for (int n = 1; n <= cpiLevelCount; ++n) out.push_back("CPI" + std::to_string(n));
  return out;
}

// --- showing the image -----------------------------------------------------------------------

void Tracking::refreshFromImage() {
  const auto& v = ctx_.image.VendorSection;
  // The shifted bits index kReportRates directly; setReportRate writes its choice 0 ... 3 back
  // into the same bits.
  reportRate =
      kReportRates[(v[vendor::kChipOptions] & vendor::kReportRateMask) >> vendor::kReportRateShift];
  // The byte may hold anything; the pages have eight levels.
  cpiLevelCount = std::clamp(v[vendor::kCpiSteps] + 1, 1, kLevels);
  for (int n = 1; n <= kLevels; ++n) {
    const std::uint8_t b = v[pairByte(n)];
    // Byte 0x53 gives level 1 position 3 and level 2 position 5.
    levelNibble[levelIndex(n)] = static_cast<std::uint8_t>(n % 2 == 1 ? b & 0x0F : b >> 4);
    levelColour[levelIndex(n)] = {v[colourByte(n, 0)], v[colourByte(n, 1)], v[colourByte(n, 2)]};
  }
  const int current = ctx_.image.UserSection[user::kCurrentCpi];
  // A stored current level at or past the count in use shows as none.
  currentCpiLevel = current < cpiLevelCount ? current : -1;
  // The profile the mouse runs; a byte naming no profile leaves the one shown.
  const int active = ctx_.image.UserSection[user::kProfile] & 0x0F;
  const int profile = active < static_cast<int>(kProfileCount) ? active + 1 : ctx_.state.mode;
  RefreshAIMKey(profile);
  TLRefreshAIMKey(profile);
  changed();
}

void Tracking::clear() {
  reportRate = 0;
  cpiLevelCount = kLevels;
  currentCpiLevel = -1;
  aimBarPosition = 1;
  aimValuePosition = 0;
  aimPosition_ = 1;
  cb_AIM = 2;
  lastStoredAim_ = 2;
  changed();
}

void Tracking::showAimPosition(int position) {
  // The bar and aimPosition_ are 1-based while aimValuePosition is 0-based; positions outside 1
  // ... kPositions leave everything as it was.
  if (position < 1 || position > kPositions) return;
  aimPosition_ = position;
  aimBarPosition = position;
  aimValuePosition = position - 1;
  changed();
}

void Tracking::levelReported(std::optional<std::uint8_t> level) {
  if (!level) {
    // Nothing could be read (no storage kind known): every indicator shows its normal look.
    currentCpiLevel = -1;
    changed();
    return;
  }
  reportedCpiLevel = *level;
  if (*level < kLevels) {
    // The working copy follows the mouse, so a later check of the current level sees it.
    ctx_.image.UserSection[user::kCurrentCpi] = *level;
    ctx_.image.SetUserChecksum();
  }
  // A level of eight or more leaves the image alone. A level below eight but at or past the count
  // is written to the image yet shows as none: with four levels, 5 is stored and the view gets -1.
  currentCpiLevel = *level < cpiLevelCount ? *level : -1;
  changed();
}

int Tracking::aimPosition() const {
  const int mode = std::clamp(ctx_.state.mode, 1, static_cast<int>(kProfileCount));
  const auto& section = ctx_.image.profileSection(mode - 1);
  int found = 0;
  for (std::size_t k = 0; k < kProfileButtonCount; ++k)
    if (section[4 * k] == kAimKind && section[4 * k + 1] < kPositions)
      found = section[4 * k + 1] + 1;
  // The last AIM key with a value in range decides; keys without one are skipped, and when none
  // has one the last shown position stays.
  return found != 0 ? found : aimPosition_;
}

void Tracking::RefreshAIMKey(int profile) {
  if (profile < 1 || profile > static_cast<int>(kProfileCount)) return;
  const auto& section = ctx_.image.profileSection(profile - 1);
  bool any = false;
  for (std::size_t k = 0; k < kProfileButtonCount; ++k) {
    if (section[4 * k] != kAimKind) continue;
    any = true;
    const std::uint8_t v = section[4 * k + 1];
    if (v < kPositions) {
      aimBarPosition = v + 1;
      aimPosition_ = v + 1;
      aimValuePosition = v;
    } else {
      // No value (0xFF, or one past the list): an empty text, the bar as it was.
      aimValuePosition = -1;
    }
  }
  if (!any) {
    aimBarPosition = 1;
    aimPosition_ = 1;
    aimValuePosition = 0;
  }
  changed();
}

void Tracking::TLRefreshAIMKey(int profile) {
  auto scan = [this](int p) {
    const auto& section = ctx_.image.profileSection(p - 1);
    for (std::size_t k = 0; k < kProfileButtonCount; ++k) {
      if (section[4 * k] != kAimKind) continue;
      const std::uint8_t v = section[4 * k + 1];
      cb_AIM = v < kPositions ? v : -1;
      lastStoredAim_ = cb_AIM;
    }
  };
  for (int p = 1; p <= static_cast<int>(kProfileCount); ++p) scan(p);
  // Every profile is scanned and then the given one again, so its last AIM key sets cb_AIM when it
  // has one. Otherwise the last AIM key of the highest profile holding one decides, and with none
  // at all cb_AIM stays.
  if (profile >= 1 && profile <= static_cast<int>(kProfileCount)) scan(profile);
  changed();
}

// --- level count ----------------------------------------------------------------------------

void Tracking::closePicker() {
  if (hooks_.closePicker) hooks_.closePicker();
}

void Tracking::showLevelCount(int count) {
  cpiLevelCount = count;
  // The last level in use becomes the one shown as current.
  currentCpiLevel = count - 1;
  changed();
}

bool Tracking::writeLevelCount(int count, int countBefore, bool twice) {
  const auto steps = static_cast<std::uint8_t>(count - 1);
  bool ok = ctx_.live.writeVendorByte(vendor::kCpiSteps, steps);
  // With twice the byte is written again, and both writes must succeed for ok.
  if (twice) ok = ctx_.live.writeVendorByte(vendor::kCpiSteps, steps) && ok;
  // The mouse's own current level was among those removed: it would point past the levels in
  // use, so it moves to the last one left.
  const int mouseCurrent = ctx_.image.UserSection[user::kCurrentCpi];
  // Shrinking from 8 to 3 while the image holds current level 5 moves it to 2; a current level
  // already at or past the old count is left alone.
  if (mouseCurrent < countBefore && mouseCurrent >= count)
    ok = ctx_.live.writeUserByte(user::kCurrentCpi, steps) && ok;
  return ok;
}

TrackingResult Tracking::setLevelCount(int count) {
  if (count < 1 || count > kLevels)
    return refused("The number of CPI levels is 1 to 8, not " + std::to_string(count) + ".");
  closePicker();
  const int before = cpiLevelCount;
  // The picker closes and the view shows the new count before the write check, so without writes
  // only the page changes.
  showLevelCount(count);
  if (!writesAllowed()) return {};
  return writeResult(writeLevelCount(count, before, false));
}

TrackingResult Tracking::toggleLevel(int n) {
  if (n < 1 || n > kLevels) return noSuchLevel(n);
  if (!writesAllowed()) return {};
  const int before = cpiLevelCount;
  if (levelInUse(n) && before == 1) return {};  // the only level stays
  int count = before;
  // An unused level right after one in use adds a level; the in-use level numbered like the count
  // removes it.
  if (!levelInUse(n) && levelInUse(n - 1))
    ++count;
  else if (levelInUse(n) && n == before)
    --count;
  // Any other label still rewrites the count as it is.
  closePicker();
  showLevelCount(count);
  return writeResult(writeLevelCount(count, before, true));
}

// --- current level ---------------------------------------------------------------------------

TrackingResult Tracking::selectLevel(int n) {
  if (n < 1 || n > kLevels) return noSuchLevel(n);
  if (!levelInUse(n)) return notInUse(n);
  currentCpiLevel = n - 1;
  changed();
  if (!writesAllowed()) return {};
  return writeResult(
      ctx_.live.writeUserByte(user::kCurrentCpi, static_cast<std::uint8_t>(currentCpiLevel)));
}

bool Tracking::reapplyCurrentLevel() {
  // A current level past the levels in use shows none; there is nothing to apply.
  if (currentCpiLevel < 0) return true;
  const auto c = static_cast<std::uint8_t>(currentCpiLevel);
  // A different level is written first, then the wanted one, so the byte changes even when it
  // already held that level: current 0 writes 1 then 0, and current 4 writes 3 then 4.
  bool ok = ctx_.live.writeUserByte(user::kCurrentCpi, c != 0 ? c - 1 : 1);
  ok = ctx_.live.writeUserByte(user::kCurrentCpi, c) && ok;
  return ok;
}

// --- level values ----------------------------------------------------------------------------

TrackingResult Tracking::setLevelValue(int n, int position) {
  if (n < 1 || n > kLevels) return noSuchLevel(n);
  if (position < 0 || position >= kPositions)
    return refused("A CPI value position is 0 to 11, not " + std::to_string(position) + ".");
  if (!levelInUse(n)) return notInUse(n);
  // One position per level, whichever page changed it: the other level of the byte keeps its
  // own, even one that names no value.
  levelNibble[levelIndex(n)] = static_cast<std::uint8_t>(position);
  changed();
  if (!writesAllowed()) return {};
  const int odd = n % 2 == 1 ? n : n - 1;
  // Both nibbles are rebuilt from the view: setting level 4 to 7 while level 3 holds 2 writes
  // 0x72.
  const auto pair = static_cast<std::uint8_t>(levelNibble[levelIndex(odd)] |
                                              levelNibble[levelIndex(odd + 1)] << 4);
  bool ok = ctx_.live.writeVendorByte(pairByte(n), pair);
  ok = reapplyCurrentLevel() && ok;
  return writeResult(ok);
}

// --- level colours ---------------------------------------------------------------------------

TrackingResult Tracking::setLevelColourComponent(int n, int component, int value) {
  if (n < 1 || n > kLevels) return noSuchLevel(n);
  if (component < 0 || component > 2) return refused("A colour has three components.");
  if (!levelInUse(n)) return notInUse(n);
  const auto v = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
  CpiColour& c = levelColour[levelIndex(n)];
  (component == 0 ? c.r : component == 1 ? c.g : c.b) = v;
  changed();
  const std::size_t at = colourByte(n, component);
  // Without live writes the colour goes into the image and its vendor checksum; with them only the
  // mouse gets the byte, not the image.
  if (!writesAllowed()) {
    ctx_.image.VendorSection[at] = v;
    ctx_.image.SetVendorChecksum();
    return {};
  }
  return writeResult(ctx_.live.writeVendorByte(at, v));
}

int Tracking::edt_CPInRChange(int n, int value) {
  setLevelColourComponent(n, 0, value);
  // Returns the clamped value for the edit to show, whether or not the setting was refused: 300
  // gives 255.
  return std::clamp(value, 0, 255);
}

int Tracking::edt_CPInGChange(int n, int value) {
  setLevelColourComponent(n, 1, value);
  return std::clamp(value, 0, 255);
}

int Tracking::edt_CPInBChange(int n, int value) {
  setLevelColourComponent(n, 2, value);
  return std::clamp(value, 0, 255);
}

TrackingResult Tracking::setLevelColour(int n, CpiColour colour) {
  if (n < 1 || n > kLevels) return noSuchLevel(n);
  if (!levelInUse(n)) return notInUse(n);
  if (!writesAllowed()) return {};
  levelColour[levelIndex(n)] = colour;
  changed();
  // The swatch and the three edits show the colour; the mouse gets it in one write.
  const std::array<std::uint8_t, 3> rgb{colour.r, colour.g, colour.b};
  return writeResult(ctx_.live.writeVendorBytes(colourByte(n, 0), rgb));
}

void Tracking::lbl_DPInColClick(int n, std::optional<CpiColour> chosen) {
  if (chosen) setLevelColour(n, *chosen);
}

// --- AIM CPI ---------------------------------------------------------------------------------

bool Tracking::SettingAIMKey(int position) {
  bool any = false;
  for (int p = 0; p < static_cast<int>(kProfileCount); ++p) {
    auto& section = ctx_.image.profileSection(p);
    for (std::size_t k = 0; k < kProfileButtonCount; ++k) {
      if (section[4 * k] != kAimKind) continue;
      // Every AIM key in every profile takes the position, and its last two bytes are cleared; the
      // checksums are redone even when no key was found.
      section[4 * k + 1] = static_cast<std::uint8_t>(position);
      section[4 * k + 2] = 0;
      section[4 * k + 3] = 0;
      any = true;
    }
  }
  ctx_.image.SetProfileChecksums();
  // The key code table reads the image: its texts follow.
  if (any) ctx_.changed(ViewPart::Buttons);
  return any;
}

bool Tracking::saveProfiles() {
  return ctx_.state.storageKind && ctx_.io.saveProfiles(*ctx_.state.storageKind, false);
}

TrackingResult Tracking::setAimFromBar(int position) {
  if (position < 0 || position >= kPositions)
    return refused("A CPI value position is 0 to 11, not " + std::to_string(position) + ".");
  if (!writesAllowed()) return {};
  // The view moves before any key is looked for; it goes back to position 1 below when no profile
  // has an AIM key.
  aimPosition_ = position + 1;
  aimBarPosition = position + 1;
  aimValuePosition = position;
  cb_AIM = position;
  const bool any = SettingAIMKey(position);
  changed();
  if (any) return writeResult(saveProfiles());
  aimBarPosition = 1;
  aimPosition_ = 1;
  aimValuePosition = 0;
  cb_AIM = 0;
  changed();
  // The message comes from text Str105, or from the built-in one when that text is empty.
  std::string message = ctx_.text("Str105");
  if (message.empty()) message = kAimMissing;
  ctx_.host.message(message);
  return TrackingResult{false, message, true, false};
}

TrackingResult Tracking::setAimFromSelector(int position) {
  if (position < 0 || position >= kPositions)
    return refused("A CPI value position is 0 to 11, not " + std::to_string(position) + ".");
  closePicker();
  cb_AIM = position;
  // The image changes here even when writes are not allowed; in that case no message is shown and
  // the result stays default.
  const bool any = SettingAIMKey(position);
  TrackingResult result;
  if (any && writesAllowed()) {
    result = writeResult(saveProfiles());
  } else if (!any && writesAllowed()) {
    // A refusal puts back the last AIM value read from the image.
    cb_AIM = lastStoredAim_;
    ctx_.host.message(kAimRefused);
    result = TrackingResult{false, kAimRefused, true, false};
  }
  aimBarPosition = cb_AIM + 1;
  aimValuePosition = cb_AIM;
  // A cb_AIM of -1 (a key without a value) gives bar 0 and an empty value text, while aimPosition_
  // keeps its last position.
  if (cb_AIM >= 0) aimPosition_ = cb_AIM + 1;
  changed();
  return result;
}

// --- report rate -----------------------------------------------------------------------------

TrackingResult Tracking::setReportRate(int choice) {
  if (choice < 0 || choice > 3) return refused("The report rate is 125, 250, 500 or 1000 Hz.");
  const int hz = kReportRates[choice];
  if (!writesAllowed()) {
    reportRate = hz;
    changed();
    return {};
  }
  const std::uint8_t before = ctx_.image.VendorSection[vendor::kChipOptions];
  const auto byte = static_cast<std::uint8_t>((before & ~vendor::kReportRateMask) |
                                              choice << vendor::kReportRateShift);
  const bool ok = ctx_.live.writeVendorByte(vendor::kChipOptions, byte);
  // Compared before reportRate is overwritten, so choosing the same rate again sends no reset.
  const bool newRate = hz != reportRate;
  reportRate = hz;
  changed();
  if (!ok) return writeResult(false);
  if (!newRate) return {};
  // The mouse takes a new rate only when it starts again; it is read again after.
  if (hooks_.resetMouse) hooks_.resetMouse();
  TrackingResult r;
  r.restarted = true;
  return r;
}

}  // namespace quill
