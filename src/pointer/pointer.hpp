#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "image/edit_context.hpp"

namespace quill {

/// The two places the pointer settings are kept: the mouse values and the desktop's wheel.
enum class PointerKey { Mouse, Desktop };

/// Names of the stored values, as decimal text.
namespace pointer_value {
inline constexpr std::string_view MouseSensitivity = "MouseSensitivity";
inline constexpr std::string_view MouseSpeed = "MouseSpeed";
inline constexpr std::string_view MouseThreshold1 = "MouseThreshold1";
inline constexpr std::string_view MouseThreshold2 = "MouseThreshold2";
inline constexpr std::string_view DoubleClickSpeed = "DoubleClickSpeed";
inline constexpr std::string_view WheelScrollLines = "WheelScrollLines";
}  // namespace pointer_value

/// A key's values by name, as text.
using PointerValues = std::map<std::string, std::string, std::less<>>;

/// Where the user's pointer settings are kept between runs (the registry on Windows, a file on
/// Linux). Keys are opened, never created by reading.
class PointerStore {
 public:
  virtual ~PointerStore() = default;
  /// The key's values; nothing when the key does not open.
  virtual std::optional<PointerValues> read(PointerKey key) = 0;
  /// Writes the values into the key, leaving its other values as they are. False when the key
  /// does not open or the values could not be kept; then nothing was written.
  virtual bool write(PointerKey key,
                     const std::vector<std::pair<std::string, std::string>>& values) = 0;
  /// Why the last read or write failed; empty when it did not.
  virtual std::string lastError() const { return {}; }
};

/// What the desktop reports of its pointer now; unset what it does not know.
struct DesktopPointer {
  std::optional<int> sensitivity;                  ///< 1..20
  std::optional<std::array<int, 3>> acceleration;  ///< MouseSpeed, MouseThreshold1, MouseThreshold2
  std::optional<int> doubleClickMs;
  std::optional<int> wheelLines;
};

/// Pushes the settings to the running desktop: the four actions, in the order they are called.
/// Each returns false when the desktop did not take the value (or cannot hold it).
class PointerApplier {
 public:
  virtual ~PointerApplier() = default;
  /// A short name for messages ("GNOME", "X11").
  virtual std::string name() const = 0;
  virtual DesktopPointer current() = 0;
  /// Pointer speed, 1..20 (10 is the desktop's middle).
  virtual bool setMouseSpeed(int sensitivity) = 0;
  /// Acceleration: the two thresholds, then the acceleration (0 off).
  virtual bool setMouse(int threshold1, int threshold2, int acceleration) = 0;
  virtual bool setDoubleClickTime(int ms) = 0;
  /// Lines a wheel notch scrolls; -1 one screen.
  virtual bool setWheelScrollLines(int lines) = 0;
  /// Why the last action failed; empty when it did not.
  virtual std::string lastError() const { return {}; }
};

// --- levels and values -------------------------------------------------------------------------
/// Value written for slider level 1..11; nothing for another level.
std::optional<int> sensitivityOfLevel(int level);
std::optional<int> doubleClickOfLevel(int level);
std::optional<int> wheelLinesOfLevel(int level);
/// Level a stored value shows.
int speedLevelOf(int sensitivity);
int doubleClickLevelOf(int ms);
/// Wheel level of a number of lines other than -1.
int wheelLevelOf(int lines);
/// A stored value as a number: decimal, optionally negative, surrounding blanks ignored. Text
/// that is no number, or a number too large for an int, is missing.
std::optional<int> storedNumber(std::string_view text);
/// Whether segment `segment` (1..11) of a slider at `level` is lit: only the level's own with
/// `singleLit` (the layout's `DPILED_Status`), otherwise 1..level.
bool segmentLit(int level, int segment, bool singleLit);

/// Values used when the store and the desktop say nothing.
inline constexpr int kFallbackSensitivity = 20, kFallbackDoubleClickMs = 480,
                     kFallbackWheelLines = 2;
inline constexpr std::array<int, 3> kPrecisionOn{1, 6, 10}, kPrecisionOff{0, 0, 0};

/// The user's pointer settings of the operating system, as the Advanced page's sliders show
/// them: levels 1..11; the wheel level is -1 for one screen at a time.
struct PointerSettings {
  int speedLevel = 11;
  int doubleClickLevel = 7;
  int wheelLevel = 2;             ///< -1 one screen
  bool enhancePrecision = false;  ///< `cb_IsControl`
};

/// The values the settings are kept and applied as.
struct PointerHeld {
  int sensitivity = kFallbackSensitivity;
  std::array<int, 3> acceleration = kPrecisionOff;  ///< MouseSpeed, MouseThreshold1, 2
  int doubleClickMs = kFallbackDoubleClickMs;
  int wheelLines = kFallbackWheelLines;
  friend bool operator==(const PointerHeld&, const PointerHeld&) = default;
};

/// What one change did.
struct PointerChange {
  bool stored = false;   ///< both keys written
  bool applied = false;  ///< every action taken by the desktop
  std::vector<std::string> messages;
};

/// The pointer settings of the Advanced page's right half. They change the operating system,
/// never the mouse. A change writes the setting touched from its level and every other value
/// exactly as it was read, then applies them all.
class Pointer {
 public:
  explicit Pointer(EditContext ctx) : ctx_(std::move(ctx)) {}

  /// The store and the applier (either may be null: nothing kept, or nothing applied).
  /// `unavailable` says why no applier is there, when one was asked for.
  void setBackends(PointerStore* store, PointerApplier* applier, std::string unavailable = {});

  /// What the sliders and boxes show.
  PointerSettings shown;
  bool cb_IsScreen = false;      ///< one screen at a time
  bool wheelEnabled = true;      ///< the wheel slider's segments and labels
  int rememberedWheelLevel = 2;  ///< where the wheel returns when one screen is switched off
  /// Said on the page and by the tool when no applier is there; empty when one is.
  std::string applyNotice() const;
  const PointerHeld& held() const { return held_; }
  /// "CbS_E" or "CbS_D" for the precision box and the one-screen box.
  std::string precisionPicture() const { return shown.enhancePrecision ? "CbS_E" : "CbS_D"; }
  std::string screenPicture() const { return cb_IsScreen ? "CbS_E" : "CbS_D"; }

  // --- reading ----------------------------------------------------------------------------------
  /// The speed and double-click sliders and the precision box from the mouse key.
  void RefreshMouseSystemParameterA();
  /// The wheel slider and the one-screen box from the desktop key.
  void RefreshMouseSystemParameterB();
  /// Both, at start-up and after every full read of the mouse.
  void refresh();

  // --- changes ----------------------------------------------------------------------------------
  PointerChange MseSpd_OnClick(int level);
  PointerChange MseDbSpd_OnClick(int level);
  PointerChange MseScrSpd_OnClick(int level);
  PointerChange lbl_IsControlClick();
  PointerChange lbl_IsScreenClick();
  /// Switches precision or one screen to `on`; unchanged when it is already.
  PointerChange setPrecision(bool on);
  PointerChange setOneScreen(bool on);

 private:
  enum class Touched { Speed, Precision, DoubleClick, Wheel };
  PointerChange change(Touched touched);
  bool ChangedMouseSystemParameterA();
  bool ChangedMouseSystemParameterB();
  bool apply(PointerChange& result);
  const DesktopPointer& desktop();

  EditContext ctx_;
  PointerStore* store_ = nullptr;
  PointerApplier* applier_ = nullptr;
  PointerHeld held_;
  std::optional<DesktopPointer> desktop_;
  std::string unavailable_;
};

}  // namespace quill
