#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image/edit_context.hpp"
#include "tracking/tracking_source.hpp"

namespace quill {

/// A CPI level's LED colour.
struct CpiColour {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const CpiColour&, const CpiColour&) = default;
};

/// What the tracking settings ask of the rest of the editor.
struct TrackingHooks {
  /// The report rate changed: the mouse restarts, is searched for and read again.
  std::function<void()> resetMouse;
  /// The key picker closes before the level count or the AIM CPI changes.
  std::function<void()> closePicker;
};

/// What one action did.
struct TrackingResult {
  bool ok = true;          ///< accepted, and every write reached the mouse
  std::string message;     ///< why not, when not
  bool told = false;       ///< the message was already shown to the user
  bool restarted = false;  ///< the mouse was restarted (a new report rate)
};

/// CPI levels, the AIM CPI and the report rate: the Advanced page's left half and the engineer
/// page's CPI controls. The fields below are the view state both pages draw; the actions write
/// the mouse's live settings (and the working copy with them) unless `UpdatingUI` is set.
/// Levels are numbered 1..8, value positions 0..11 index `kCpiValueList`.
class Tracking : public TrackingSource {
 public:
  static constexpr int kLevels = 8;
  static constexpr int kPositions = 12;

  explicit Tracking(EditContext ctx, TrackingHooks hooks = {})
      : ctx_(std::move(ctx)), hooks_(std::move(hooks)) {}

  /// The AIM position (1..12) new AIM Key codes carry: that of the shown profile's AIM keys when
  /// it has any, else the one the Advanced page last showed.
  int aimPosition() const override;

  // --- showing the image ------------------------------------------------------------------------
  /// Everything from the working copies: level count, values, colours, current level, AIM CPI
  /// of the shown profile and of the engineer page, report rate.
  void refreshFromImage();
  /// No mouse: the values a fresh window shows.
  void clear();
  /// The AIM CPI position (1..12) the Advanced page shows.
  void showAimPosition(int position);
  /// The mouse reported its active CPI level: a level in use selects its indicator, anything
  /// else (a failed read, 0xFF) selects none; nothing (no storage kind known) returns every
  /// indicator to its normal look. The reported value is kept as it came.
  void levelReported(std::optional<std::uint8_t> level);
  /// The AIM bar and value text from the AIM keys of profile 1..3 (the last one found wins).
  void RefreshAIMKey(int profile);
  /// `cb_AIM` from the AIM keys of every profile, then of `profile` again.
  void TLRefreshAIMKey(int profile);

  // --- actions: values in, results out ----------------------------------------------------------
  /// Levels in use (1..8), as the engineer selector chooses them.
  TrackingResult setLevelCount(int count);
  /// A click on level n's label: level n joins (after the last in use) or leaves (the last).
  TrackingResult toggleLevel(int n);
  /// Makes level n (in use) the current level.
  TrackingResult selectLevel(int n);
  /// Level n (in use) gets value position 0..11.
  TrackingResult setLevelValue(int n, int position);
  /// One colour component (0 red, 1 green, 2 blue) of level n; above 255 counts as 255.
  TrackingResult setLevelColourComponent(int n, int component, int value);
  /// Level n's whole colour, as the colour dialog gives it.
  TrackingResult setLevelColour(int n, CpiColour colour);
  /// The AIM bar: every AIM key of the three profiles gets position 0..11.
  TrackingResult setAimFromBar(int position);
  /// The engineer AIM selector: the same, refused with a message when there is no AIM key.
  TrackingResult setAimFromSelector(int position);
  /// Report rate choice 0..3 (125, 250, 500, 1000 Hz).
  TrackingResult setReportRate(int choice);

  // --- handlers of the two pages ----------------------------------------------------------------
  void cb_CPIStepsChange(int choice) { setLevelCount(choice + 1); }
  void cb_CurrentCPIChange(int choice) { selectLevel(choice + 1); }
  void CurrentDPI_OnClick(int n) { selectLevel(n); }
  /// `cb_CPI1Change` ... `cb_CPI8Change`.
  void cb_CPInChange(int n, int position) { setLevelValue(n, position); }
  /// `edt_CPI1RChange` ... `edt_CPI8BChange`; return the value the edit shows afterwards.
  int edt_CPInRChange(int n, int value);
  int edt_CPInGChange(int n, int value);
  int edt_CPInBChange(int n, int value);
  /// `lbl_DPI1ColClick` ... : the colour dialog's answer (nothing when it was cancelled).
  void lbl_DPInColClick(int n, std::optional<CpiColour> chosen);
  void cb_AIMChange(int position) { setAimFromSelector(position); }
  void DPILevel_OnClick(int n) { toggleLevel(n); }
  /// `DPI1Vlaue_OnClick` ... : segment k (1..12) of level n's bar.
  void DPInVlaue_OnClick(int n, int k) { setLevelValue(n, k - 1); }
  /// Segment k (1..12) of the AIM bar.
  void AIMDPIVlaue_OnClick(int k) { setAimFromBar(k - 1); }
  /// Every AIM key of the three profiles gets `position`; true when there was one.
  bool SettingAIMKey(int position);
  void ReportRate_OnClick(int choice) { setReportRate(choice); }
  void cb_RepRateChange(int choice) { setReportRate(choice); }

  // --- view state -------------------------------------------------------------------------------
  int cpiLevelCount = 8;  ///< levels in use, 1..8 (`cb_CPISteps` + 1)
  /// Each level's stored value position; 12-15 name no value (an empty selector, no text).
  std::array<std::uint8_t, kLevels> levelNibble{};
  std::array<CpiColour, kLevels> levelColour{};
  /// The current level on both pages (0-7, `rb_DPI`, `cb_CurrentCPI`); -1 shows none.
  int currentCpiLevel = -1;
  /// The active CPI level exactly as the mouse last reported it (0xFF for a failed read); -1
  /// before any report.
  int reportedCpiLevel = -1;
  int aimBarPosition = 1;    ///< the AIM bar's chosen segment 1..12; 0 none
  int aimValuePosition = 0;  ///< the position `lbl_AIMDPIValue` names; -1 empty
  int cb_AIM = 2;            ///< the engineer AIM selector, position 0..11 ("600"); -1 empty
  int reportRate = 0;        ///< reports per second; 0 while unknown
  /// The layout's bar rule: only the chosen segment is lit (else all up to it).
  bool DPILED_Status = true;

  // --- what the pages draw, derived -------------------------------------------------------------
  bool levelInUse(int n) const { return n >= 1 && n <= cpiLevelCount; }
  /// Level n's value position, -1 when the stored one names none.
  int levelPosition(int n) const;
  /// `lbl_DPInValue`: the value text (Str300-Str311), empty when it names none.
  std::string levelValueText(int n) const;
  /// Whether segment k (1..12) of level n's bar is lit ("Bar2_E").
  bool levelSegmentLit(int n, int k) const;
  bool aimSegmentLit(int k) const { return segmentLit(aimBarPosition, k); }
  std::string aimValueText() const;
  /// "CbS_E" for the current level's picture, "CbS_D" for the others.
  std::string levelPicture(int n) const;
  /// The report-rate choice 0..3 shown; -1 while unknown.
  int reportRateChoice() const;
  /// "RdS_E" for the chosen report rate, "RdS_D" for the others.
  std::string reportRatePicture(int choice) const;
  /// `cb_CurrentCPI`'s choices: "CPI1" ... for the levels in use.
  std::vector<std::string> currentLevelChoices() const;
  /// The text of value position 0..11 in the current language.
  std::string valueText(int position) const;

 private:
  bool writesAllowed() const { return !ctx_.state.UpdatingUI; }
  bool segmentLit(int chosen, int k) const;
  /// The level count on both pages; the last level in use becomes current on screen.
  void showLevelCount(int count);
  /// The count's writes; `twice` for a label click. Pulls the mouse's current level back when
  /// it was among the levels removed.
  bool writeLevelCount(int count, int countBefore, bool twice);
  /// The current level written again (twice), so the mouse takes up a changed value.
  bool reapplyCurrentLevel();
  bool saveProfiles();
  void closePicker();
  void changed() { ctx_.changed(ViewPart::Tracking); }

  EditContext ctx_;
  TrackingHooks hooks_;
  int aimPosition_ = 1;
  int lastStoredAim_ = 2;  ///< the last AIM position found in the stored keys, -1 none
};

}  // namespace quill
