#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fire/fire_source.hpp"
#include "image/edit_context.hpp"

namespace quill {

/// Limits of a fire key's settings as the pages accept them.
inline constexpr int kFireCountMin = 1, kFireCountMax = 15;
inline constexpr int kFireIntervalMin = 1, kFireIntervalMax = 4094;

/// The four bytes of a button that runs a fire key with these settings: 06, count - 1 + 0x10
/// (+ 0x80 in continuous mode), the interval high and low.
std::array<std::uint8_t, 4> fireKeyCode(const FireKeySetting& f);

/// Which fire key (1..3) a code runs, by its count and interval, the first that matches; 0 for
/// none (not a fire-key code, or settings no fire key has). Fire keys with equal settings cannot
/// be told apart, so such a code is fire key 1's.
int fireKeyOfCode(const std::array<std::uint8_t, 4>& code,
                  const std::array<FireKeySetting, 3>& settings);

/// A count as the user page takes it: empty or 0 gives 2, above 15 gives 15. Text that is not a
/// number counts as empty; an overflowing number as the largest.
int userFireCount(std::string_view text);
/// An interval as both pages take it: empty or 0 gives 1, above 4094 gives 4094.
int fireInterval(std::string_view text);

/// A button of a profile: profile 1..3, button 1..12.
struct ProfileButton {
  int profile = 0;
  int button = 0;
  friend bool operator==(const ProfileButton&, const ProfileButton&) = default;
};

/// The three rapid-fire keys. Their counts and intervals live twice in the image: in the fire
/// record and in the code of every button that runs them; the continuous choice only in the
/// codes and the boxes. Every change rewrites both and stores them with one profile save. Setting
/// the view state from code runs no handler, so one user action gives one save.
class FireKeys : public FireKeySource {
 public:
  explicit FireKeys(EditContext ctx);

  FireKeySetting fireKey(int n) const override;
  void setFireContinuous(int n, bool on) override;

  /// The settings as the key picker's Fire Key items take them.
  std::array<FireKeySetting, 3> settings() const { return settings_; }
  /// The code a button given fire key n (1..3) gets now.
  std::array<std::uint8_t, 4> code(int n) const;
  /// The buttons of the three profiles whose codes run fire key n (1..3), profile by profile.
  std::vector<ProfileButton> buttonsOf(int n) const;

  // --- the user page (Advanced page), index n - 1 -----------------------------------------------
  std::array<std::string, 3> Edt_Repeat{"2", "2", "2"};        ///< shots
  std::array<std::string, 3> Edt_DelayTime{"16", "16", "16"};  ///< interval in milliseconds
  /// `cb_Fire1Continue` ... `cb_Fire3Continue`; the user page's `Img_FireNContinue` follows.
  std::array<bool, 3> continuous{};
  /// "CbS_E" when fire key n (1..3) fires continuously, "CbS_D" when not.
  std::string continuousPicture(int n) const;
  /// Only digits and Backspace reach the page's number edits.
  static bool Edt_Repeat1KeyPress(char c);

  /// The count edit of fire key n took `text`: corrected by the page's rules, then stored.
  void Edt_RepeatChange(int n, std::string_view text);
  /// The count edit of fire key n lost the focus: a count of 1 becomes 2, and is stored.
  void Edt_RepeatExit(int n);
  /// The interval edit of fire key n took `text`: corrected, then stored.
  void Edt_DelayTimeChange(int n, std::string_view text);
  /// `lbl_Fire1ContinueClick` ...: flips continuous mode of fire key n, then stored.
  void lbl_FireContinueClick(int n);
  /// Sets fire key n as typed on the user page (its limits apply; `continuous` unset keeps the
  /// choice) and stores it with one save. False when n is no fire key or a write failed.
  bool setFireKey(int n, std::string_view count, std::string_view interval,
                  std::optional<bool> continuous);
  /// Puts the user page's settings into the record and every fire-key button, and stores them.
  void SettingFireKey();

  // --- the engineer page, index n - 1 -----------------------------------------------------------
  std::array<int, 3> cb_FireCount{1, 1, 1};  ///< choice 0..14 for "1" ... "15"
  std::array<std::string, 3> edt_FireTime{"60", "60", "60"};

  void cb_FireCountChange(int n, int choice);
  void edt_FireTimeChange(int n, std::string_view text);
  void cb_FireContinueClick(int n, bool checked);
  /// As `SettingFireKey`, with the settings of the engineer page.
  void TLSettingFireKey();

  // --- showing the image ------------------------------------------------------------------------
  /// After a read: the settings from the record (through the page's limits), then both pages.
  void refreshFromImage();
  /// The user page from the shown profile's fire-key buttons.
  void RefreshFireKey();
  /// The engineer page from the fire-key buttons of profiles 1, 2 and 3.
  void TLRefreshFireKey();

  /// Whether every write of the last change reached the mouse.
  bool lastWriteOk() const { return lastWriteOk_; }

 private:
  /// Record, codes and store from `next`; the buttons are found by the settings before it.
  void apply(const std::array<FireKeySetting, 3>& next);
  void showUserPage(int n);
  void showEngineerPage(int n);
  void refreshFromProfile(int p, bool engineer);
  bool writable(int n) const;

  EditContext ctx_;
  std::array<FireKeySetting, 3> settings_{};
  bool lastWriteOk_ = true;
};

}  // namespace quill
