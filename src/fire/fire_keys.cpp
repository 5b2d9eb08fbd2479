/*
 * Keeps the three fire keys' settings (count, interval and continuous flag) consistent across the
 * image's IdFire record, the four-byte codes in the three profile sections, and the edit state of
 * two pages (user-page `Edt_*` and engineer-page `cb_FireCount`/`edt_FireTime`). A handler on
 * either page normalises its text and then rebuilds all three settings from that page's state.
 * `apply` writes the record, rewrites every button code that matched the old settings, and saves
 * the profiles; the other page's fields are mirrored first so both show the same values.
 * `refreshFromImage` reads and clamps the record, then takes the continuous flags from the
 * matching codes in the profiles. Every edit handler does nothing while `UpdatingUI` is set.
 */
#include "fire/fire_keys.hpp"

#include <algorithm>
#include <limits>

#include "image/image_map.hpp"

namespace quill {

namespace {

/// Fire key n's count byte in the fire record; its interval follows, high byte first.
constexpr std::size_t fireKeyAt(int n) {
  // Key 1 sits at bytes 2-4, key 2 at 5-7 and key 3 at 8-10: the count byte, then the interval's
  // high and low bytes.
  return 2 + 3 * static_cast<std::size_t>(n - 1);
}

// `n` is not checked here; callers keep it in 1..3 or check it first.
constexpr std::size_t index(int n) {
  return static_cast<std::size_t>(n - 1);
}

/// A decimal edit's value: -1 for empty text or text that is no number; a number too large for
/// an int reads as the largest int, so the upper limit applies.
long long editValue(std::string_view text) {
  // -1, unlike 0, marks text that is not a number, so callers can choose a default.
  if (text.empty()) return -1;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    // Clamping after each digit keeps a long digit string from overflowing: "99999999999" ends as
    // the largest int.
    v = std::min<long long>(v * 10 + (c - '0'), std::numeric_limits<int>::max());
  }
  return v;
}

/// A count read from the record or a code, through the user page's limits.
int limitedCount(int count) {
  // A record byte of 0xFF gives a count of 256 here, which clamps to `kFireCountMax`.
  return std::clamp(count, kFireCountMin, kFireCountMax);
}

int limitedInterval(int interval) {
  return std::clamp(interval, kFireIntervalMin, kFireIntervalMax);
}

}  // namespace

// For count 3, interval 300 and continuous, the code is {0x06, 0x92, 0x01, 0x2C}: the second byte
// is 3-1+0x10+0x80, and 300 is 0x012C.
std::array<std::uint8_t, 4> fireKeyCode(const FireKeySetting& f) {
  const int count = limitedCount(f.count);
  const int interval = limitedInterval(f.interval);
  return {0x06, static_cast<std::uint8_t>(count - 1 + 0x10 + (f.continuous ? 0x80 : 0x00)),
          static_cast<std::uint8_t>(interval >> 8), static_cast<std::uint8_t>(interval & 0xFF)};
}

int fireKeyOfCode(const std::array<std::uint8_t, 4>& code,
                  const std::array<FireKeySetting, 3>& settings) {
  // Only the low nibble of byte 1 is read, so the continuous bit never affects matching. The first
  // key whose count and interval both match wins, so two keys with equal settings both resolve to
  // key 1. 0 means no fire key.
  if (code[0] != 0x06) return 0;
  const int count = (code[1] & 0x0F) + 1;
  const int interval = code[2] * 256 + code[3];
  for (int n = 1; n <= 3; ++n) {
    const FireKeySetting& f = settings[index(n)];
    if (f.count == count && f.interval == interval) return n;
  }
  return 0;
}

// "" and "0" both give 2, "1" stays 1 until `Edt_RepeatExit` raises it, and anything above
// `kFireCountMax` is capped.
int userFireCount(std::string_view text) {
  const long long v = editValue(text);
  // An empty edit, and a 0 that would store the record byte 0xFF, both give the default.
  if (v <= 0) return 2;
  return static_cast<int>(std::min<long long>(v, kFireCountMax));
}

// Empty or non-digit text reads as -1 and so falls to the minimum interval.
int fireInterval(std::string_view text) {
  const long long v = editValue(text);
  if (v < kFireIntervalMin) return kFireIntervalMin;
  return static_cast<int>(std::min<long long>(v, kFireIntervalMax));
}

// Settings start at their defaults, and the edit texts stay empty until `refreshFromImage` fills
// them.
FireKeys::FireKeys(EditContext ctx) : ctx_(std::move(ctx)) {
  for (FireKeySetting& f : settings_) f = FireKeySetting{};
}

// The continuous flag is taken from `continuous` rather than from the stored setting. Out of
// range, the default setting is returned.
FireKeySetting FireKeys::fireKey(int n) const {
  if (n < 1 || n > 3) return FireKeySetting{};
  FireKeySetting f = settings_[index(n)];
  f.continuous = continuous[index(n)];
  return f;
}

// Only records the flag and marks the Fire view changed. The record, button codes and storage are
// left untouched until the next `apply`.
void FireKeys::setFireContinuous(int n, bool on) {
  if (n < 1 || n > 3) return;
  continuous[index(n)] = on;
  settings_[index(n)].continuous = on;
  ctx_.changed(ViewPart::Fire);
}

std::array<std::uint8_t, 4> FireKeys::code(int n) const {
  return fireKeyCode(fireKey(n));
}

// Returns every profile and button whose code matches key `n` under the current settings. With `n`
// 0 it lists every slot that matches no fire key.
std::vector<ProfileButton> FireKeys::buttonsOf(int n) const {
  std::vector<ProfileButton> out;
  for (int p = 1; p <= 3; ++p) {
    const auto& section = ctx_.image.profileSection(p - 1);
    for (int k = 1; k <= 12; ++k) {
      std::array<std::uint8_t, 4> c{};
      std::copy_n(section.begin() + 4 * (k - 1), 4, c.begin());
      if (fireKeyOfCode(c, settings_) == n) out.push_back({p, k});
    }
  }
  return out;
}

std::string FireKeys::continuousPicture(int n) const {
  return n >= 1 && n <= 3 && continuous[index(n)] ? "CbS_E" : "CbS_D";
}

// Lets digits and backspace through to the edit; all other keys are refused.
bool FireKeys::Edt_Repeat1KeyPress(char c) {
  return (c >= '0' && c <= '9') || c == '\b';
}

// Also refuses while the program itself is filling the view, so refreshes never write back.
bool FireKeys::writable(int n) const {
  return n >= 1 && n <= 3 && !ctx_.state.UpdatingUI;
}

// --- the user page -------------------------------------------------------------------------------

void FireKeys::Edt_RepeatChange(int n, std::string_view text) {
  if (!writable(n)) return;
  // The count is stored in normalised form, so an empty edit becomes "2".
  Edt_Repeat[index(n)] = std::to_string(userFireCount(text));
  SettingFireKey();
}

void FireKeys::Edt_RepeatExit(int n) {
  if (!writable(n)) return;
  // One shot is no burst: leaving the edit with 1 makes it 2.
  if (editValue(Edt_Repeat[index(n)]) != 1) return;
  Edt_Repeat[index(n)] = "2";
  SettingFireKey();
}

void FireKeys::Edt_DelayTimeChange(int n, std::string_view text) {
  if (!writable(n)) return;
  Edt_DelayTime[index(n)] = std::to_string(fireInterval(text));
  SettingFireKey();
}

void FireKeys::lbl_FireContinueClick(int n) {
  if (!writable(n)) return;
  continuous[index(n)] = !continuous[index(n)];
  SettingFireKey();
}

// An empty `continuousMode` keeps the current flag. The result is the storage save's outcome, or
// false without any write when `n` is out of range or the UI is updating.
bool FireKeys::setFireKey(int n, std::string_view count, std::string_view interval,
                          std::optional<bool> continuousMode) {
  if (!writable(n)) return false;
  Edt_Repeat[index(n)] = std::to_string(userFireCount(count));
  Edt_DelayTime[index(n)] = std::to_string(fireInterval(interval));
  if (continuousMode) continuous[index(n)] = *continuousMode;
  SettingFireKey();
  return lastWriteOk_;
}

// Each of the three keys is rebuilt from its user-page text, so a change to one key also
// re-normalises the other two before `apply`.
void FireKeys::SettingFireKey() {
  if (ctx_.state.UpdatingUI) return;
  std::array<FireKeySetting, 3> next{};
  for (int n = 1; n <= 3; ++n)
    next[index(n)] = {userFireCount(Edt_Repeat[index(n)]), fireInterval(Edt_DelayTime[index(n)]),
                      continuous[index(n)]};
  // The engineer page follows without running its own handlers.
  for (int n = 1; n <= 3; ++n) {
    // The engineer selector holds the entry index, which is count - 1.
    cb_FireCount[index(n)] = next[index(n)].count - 1;
    edt_FireTime[index(n)] = std::to_string(next[index(n)].interval);
  }
  apply(next);
}

// --- the engineer page ---------------------------------------------------------------------------

void FireKeys::cb_FireCountChange(int n, int choice) {
  if (!writable(n)) return;
  // The index is clamped to count limits minus one, so the count in `TLSettingFireKey` stays
  // within the user page's limits.
  cb_FireCount[index(n)] = std::clamp(choice, kFireCountMin - 1, kFireCountMax - 1);
  TLSettingFireKey();
}

void FireKeys::edt_FireTimeChange(int n, std::string_view text) {
  if (!writable(n)) return;
  edt_FireTime[index(n)] = std::to_string(fireInterval(text));
  TLSettingFireKey();
}

void FireKeys::cb_FireContinueClick(int n, bool checked) {
  if (!writable(n)) return;
  continuous[index(n)] = checked;
  TLSettingFireKey();
}

// The engineer-page counterpart of `SettingFireKey`: it builds all three settings from the
// selectors and interval texts, then mirrors them to the user page.
void FireKeys::TLSettingFireKey() {
  if (ctx_.state.UpdatingUI) return;
  std::array<FireKeySetting, 3> next{};
  for (int n = 1; n <= 3; ++n) {
    const int choice = std::clamp(cb_FireCount[index(n)], kFireCountMin - 1, kFireCountMax - 1);
    next[index(n)] = {choice + 1, fireInterval(edt_FireTime[index(n)]), continuous[index(n)]};
    // The user page follows without running its own handlers.
    Edt_Repeat[index(n)] = std::to_string(next[index(n)].count);
    Edt_DelayTime[index(n)] = std::to_string(next[index(n)].interval);
  }
  apply(next);
}

// --- both ----------------------------------------------------------------------------------------

void FireKeys::apply(const std::array<FireKeySetting, 3>& next) {
  // The buttons are found by the settings they were given, before this change.
  const std::array<FireKeySetting, 3> before = settings_;
  // Each key's three record bytes are written from `next` and follow the `fireKeyAt` layout.
  auto& record = ctx_.image.IdFireRecord;
  for (int n = 1; n <= 3; ++n) {
    const FireKeySetting& f = next[index(n)];
    const std::size_t at = fireKeyAt(n);
    record[at] = static_cast<std::uint8_t>(f.count - 1);
    record[at + 1] = static_cast<std::uint8_t>(f.interval >> 8);
    record[at + 2] = static_cast<std::uint8_t>(f.interval & 0xFF);
  }
  for (int p = 1; p <= 3; ++p) {
    auto& section = ctx_.image.profileSection(p - 1);
    for (int k = 1; k <= 12; ++k) {
      const auto at = section.begin() + 4 * (k - 1);
      std::array<std::uint8_t, 4> c{};
      std::copy_n(at, 4, c.begin());
      // Matching against `before` finds the codes that still carry the old count and interval;
      // matching against `next` would miss every button whose key just changed. The fresh code
      // also takes its continuous bit from `next`.
      const int n = fireKeyOfCode(c, before);
      if (n == 0) continue;
      const auto fresh = fireKeyCode(next[index(n)]);
      std::copy(fresh.begin(), fresh.end(), at);
    }
  }
  // This is set only after the codes are rewritten, because the loop above relies on the old
  // settings.
  settings_ = next;
  ctx_.changed(ViewPart::Fire);
  ctx_.changed(ViewPart::Buttons);
  // With no `storageKind` the save is never attempted and the write counts as failed.
  lastWriteOk_ = ctx_.state.storageKind && ctx_.io.saveProfiles(*ctx_.state.storageKind, true);
}

// There is no range check on `n`; the callers pass only 1..3.
void FireKeys::showUserPage(int n) {
  const FireKeySetting& f = settings_[index(n)];
  Edt_Repeat[index(n)] = std::to_string(f.count);
  Edt_DelayTime[index(n)] = std::to_string(f.interval);
}

void FireKeys::showEngineerPage(int n) {
  const FireKeySetting& f = settings_[index(n)];
  cb_FireCount[index(n)] = f.count - 1;
  edt_FireTime[index(n)] = std::to_string(f.interval);
}

// --- showing the image ---------------------------------------------------------------------------

void FireKeys::refreshFromImage() {
  const auto& record = ctx_.image.IdFireRecord;
  for (int n = 1; n <= 3; ++n) {
    const std::size_t at = fireKeyAt(n);
    FireKeySetting& f = settings_[index(n)];
    // A blank or foreign record must still give codes that name a fire key.
    f.count = limitedCount(record[at] + 1);
    f.interval = limitedInterval(record[at + 1] * 256 + record[at + 2]);
    // The record has no continuous flag, so the value comes from `continuous` until profile codes
    // override it.
    f.continuous = continuous[index(n)];
    showUserPage(n);
    showEngineerPage(n);
  }
  // This must run after `settings_` is filled, since matching the profile codes uses the new
  // counts and intervals.
  RefreshFireKey();
  TLRefreshFireKey();
}

// For each slot that matches a key, the continuous flag comes from bit 0x80 of the code's second
// byte. The matching code's count and interval fill the engineer or user page's fields for that
// key.
void FireKeys::refreshFromProfile(int p, bool engineer) {
  const auto& section = ctx_.image.profileSection(p - 1);
  for (int k = 1; k <= 12; ++k) {
    std::array<std::uint8_t, 4> c{};
    std::copy_n(section.begin() + 4 * (k - 1), 4, c.begin());
    const int n = fireKeyOfCode(c, settings_);
    if (n == 0) continue;
    continuous[index(n)] = (c[1] & 0x80) != 0;
    settings_[index(n)].continuous = continuous[index(n)];
    const int count = (c[1] & 0x0F) + 1;
    const int interval = c[2] * 256 + c[3];
    if (engineer) {
      cb_FireCount[index(n)] = count - 1;
      edt_FireTime[index(n)] = std::to_string(interval);
    } else {
      Edt_Repeat[index(n)] = std::to_string(count);
      Edt_DelayTime[index(n)] = std::to_string(interval);
    }
  }
}

void FireKeys::RefreshFireKey() {
  // The low nibble selects the profile shown, as 0..2; a larger value refreshes no profile and
  // only marks the view changed.
  const int shown = ctx_.image.UserSection[user::kProfile] & 0x0F;
  if (shown <= 2) refreshFromProfile(shown + 1, false);
  ctx_.changed(ViewPart::Fire);
}

void FireKeys::TLRefreshFireKey() {
  // Profiles are read in order 1 to 3, so when several hold codes for one key, the last profile's
  // continuous bit and values are the ones kept.
  for (int p = 1; p <= 3; ++p) refreshFromProfile(p, true);
  ctx_.changed(ViewPart::Fire);
}

}  // namespace quill
