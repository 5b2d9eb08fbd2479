/*
 * Maps the pointer sliders' levels 1..11 to stored values and back, and drives the Pointer
 * controller between a PointerStore and a PointerApplier. Refreshing reads both keys into held_
 * and derives the shown levels, filling missing values from what the desktop reports and then from
 * fixed fallbacks. Each click updates shown, converts only the touched setting into held_, writes
 * both keys whole and then applies all four settings, collecting messages in a PointerChange.
 * desktop_ caches the applier's report and is cleared when the backends change, on refresh and
 * after applying.
 */
#include "pointer/pointer.hpp"

#include <charconv>

namespace quill {

namespace {

// Level 6 is the middle sensitivity 10; levels climb by 2, except from level 1 to level 2.
constexpr std::array<int, 11> kSensitivity{1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
// Double-click times fall by 70 ms per level, from 900 at level 1 to 200 at level 11.
constexpr std::array<int, 11> kDoubleClick{900, 830, 760, 690, 620, 550, 480, 410, 340, 270, 200};

std::optional<int> ofLevel(const std::array<int, 11>& table, int level) {
  // Levels outside 1..11 give nothing instead of indexing out of range.
  if (level < 1 || level > 11) return std::nullopt;
  return table[static_cast<std::size_t>(level - 1)];
}

std::optional<int> number(const PointerValues& values, std::string_view name) {
  const auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  // A value that is present but is no number counts as missing.
  return storedNumber(it->second);
}

}  // namespace

std::optional<int> sensitivityOfLevel(int level) {
  return ofLevel(kSensitivity, level);
}

std::optional<int> doubleClickOfLevel(int level) {
  return ofLevel(kDoubleClick, level);
}

std::optional<int> wheelLinesOfLevel(int level) {
  // -1 passes through as one screen at a time; levels 1..11 scroll that many lines.
  if (level == -1) return -1;
  if (level < 1 || level > 11) return std::nullopt;
  return level;
}

int speedLevelOf(int v) {
  // Sensitivities pair onto levels: 0 and 1 show level 1, 10 and 11 show 6, 19 shows 10 and 20
  // shows 11; anything outside 0..20 shows the middle level 6.
  if (v >= 0 && v <= 19) return v / 2 + 1;
  return v == 20 ? 11 : 6;
}

int doubleClickLevelOf(int t) {
  // Times of 900 or more show level 1 and times below 270 show level 11. Between them the division
  // rounds up: 480 gives (970-480+69)/70 = 7, 899 gives 2 and 270 gives 10.
  if (t >= 900) return 1;
  if (t < 270) return 11;
  return (970 - t + 69) / 70;  // the k with 970 - 70k <= t < 1040 - 70k
}

int wheelLevelOf(int n) {
  if (n >= 1 && n <= 10) return n;
  // 0 lines shows level 3; any other count outside 1..10, such as 12, shows 11.
  return n == 0 ? 3 : 11;
}

std::optional<int> storedNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  int v = 0;
  // from_chars rejects a leading '+', stops at the first non-digit and reports overflow as out of
  // range; requiring all the text to be used makes "12a" missing, while " 12 " gives 12.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

bool segmentLit(int level, int segment, bool singleLit) {
  // At level 4, only segment 4 is lit with singleLit, otherwise segments 1..4.
  return singleLit ? segment == level : segment <= level;
}

// --- the controller ------------------------------------------------------------------------------

void Pointer::setBackends(PointerStore* store, PointerApplier* applier, std::string unavailable) {
  store_ = store;
  applier_ = applier;
  unavailable_ = std::move(unavailable);
  // Drops what the previous applier reported, so the next read asks the new one.
  desktop_.reset();
}

std::string Pointer::applyNotice() const {
  if (applier_) return {};
  return (unavailable_.empty() ? std::string() : unavailable_ + " ") +
         "No way to apply pointer settings on this desktop was found: the values are kept and "
         "not applied.";
}

const DesktopPointer& Pointer::desktop() {
  // Asked once and then cached; with no applier every field stays unset.
  if (!desktop_) desktop_ = applier_ ? applier_->current() : DesktopPointer{};
  return *desktop_;
}

void Pointer::RefreshMouseSystemParameterA() {
  std::optional<PointerValues> values = store_ ? store_->read(PointerKey::Mouse) : std::nullopt;
  // When the key does not open, held_ and the shown levels keep their values and no change is
  // announced.
  if (!values) return;
  // A value the store lacks comes from what the desktop runs with, so a fresh system's first
  // change pushes nothing extreme; only then from the fixed fallbacks.
  const DesktopPointer& now = desktop();
  held_.sensitivity = number(*values, pointer_value::MouseSensitivity)
                          .value_or(now.sensitivity.value_or(kFallbackSensitivity));
  shown.speedLevel = speedLevelOf(held_.sensitivity);

  const std::optional<int> speed = number(*values, pointer_value::MouseSpeed);
  const std::optional<int> t1 = number(*values, pointer_value::MouseThreshold1);
  const std::optional<int> t2 = number(*values, pointer_value::MouseThreshold2);
  // The desktop's acceleration is used only when none of the three numbers is stored; otherwise
  // missing ones are 0, so a lone MouseSpeed=1 gives {1,0,0}.
  if (!speed && !t1 && !t2 && now.acceleration)
    held_.acceleration = *now.acceleration;
  else
    held_.acceleration = {speed.value_or(0), t1.value_or(0), t2.value_or(0)};
  // Any non-zero triple shows precision on, not only kPrecisionOn.
  shown.enhancePrecision = held_.acceleration != kPrecisionOff;

  held_.doubleClickMs = number(*values, pointer_value::DoubleClickSpeed)
                            .value_or(now.doubleClickMs.value_or(kFallbackDoubleClickMs));
  shown.doubleClickLevel = doubleClickLevelOf(held_.doubleClickMs);
  ctx_.changed(ViewPart::Pointer);
}

void Pointer::RefreshMouseSystemParameterB() {
  std::optional<PointerValues> values = store_ ? store_->read(PointerKey::Desktop) : std::nullopt;
  if (!values) return;
  held_.wheelLines = number(*values, pointer_value::WheelScrollLines)
                         .value_or(desktop().wheelLines.value_or(kFallbackWheelLines));
  // -1 means one screen at a time: the slider is disabled and returns to level 1 when this is
  // switched off.
  if (held_.wheelLines == -1) {
    cb_IsScreen = true;
    wheelEnabled = false;
    shown.wheelLevel = -1;
    rememberedWheelLevel = 1;
  } else {
    cb_IsScreen = false;
    wheelEnabled = true;
    // A count of 0 shows level 3, while held_.wheelLines stays 0 until the wheel is changed.
    shown.wheelLevel = wheelLevelOf(held_.wheelLines);
    rememberedWheelLevel = shown.wheelLevel;
  }
  ctx_.changed(ViewPart::Pointer);
}

void Pointer::refresh() {
  desktop_.reset();  // what the desktop runs with may have changed since the last reading
  RefreshMouseSystemParameterA();
  RefreshMouseSystemParameterB();
}

PointerChange Pointer::MseSpd_OnClick(int level) {
  // An out-of-range level changes nothing and returns a PointerChange with stored and applied both
  // false.
  if (!sensitivityOfLevel(level)) return {};
  shown.speedLevel = level;
  return change(Touched::Speed);
}

PointerChange Pointer::MseDbSpd_OnClick(int level) {
  if (!doubleClickOfLevel(level)) return {};
  shown.doubleClickLevel = level;
  return change(Touched::DoubleClick);
}

PointerChange Pointer::MseScrSpd_OnClick(int level) {
  // The segments are disabled while one screen at a time is on.
  if (level < 1 || level > 11 || !wheelEnabled) return {};
  shown.wheelLevel = level;
  rememberedWheelLevel = level;
  return change(Touched::Wheel);
}

PointerChange Pointer::lbl_IsControlClick() {
  shown.enhancePrecision = !shown.enhancePrecision;
  return change(Touched::Precision);
}

PointerChange Pointer::lbl_IsScreenClick() {
  cb_IsScreen = !cb_IsScreen;
  wheelEnabled = !cb_IsScreen;
  // Switching one screen off restores the last slider level chosen or read.
  shown.wheelLevel = cb_IsScreen ? -1 : rememberedWheelLevel;
  return change(Touched::Wheel);
}

PointerChange Pointer::setPrecision(bool on) {
  // Already in the asked state: reported as stored and applied, without writing or applying
  // anything.
  if (shown.enhancePrecision == on) return PointerChange{true, true, {}};
  return lbl_IsControlClick();
}

PointerChange Pointer::setOneScreen(bool on) {
  if (cb_IsScreen == on) return PointerChange{true, true, {}};
  return lbl_IsScreenClick();
}

PointerChange Pointer::change(Touched touched) {
  // Only the setting touched takes its value from its level.
  switch (touched) {
    case Touched::Speed:
      // The dereference needs shown.speedLevel in 1..11, as MseSpd_OnClick and speedLevelOf keep
      // it; the double-click level below is the same.
      held_.sensitivity = *sensitivityOfLevel(shown.speedLevel);
      break;
    case Touched::Precision:
      held_.acceleration = shown.enhancePrecision ? kPrecisionOn : kPrecisionOff;
      break;
    case Touched::DoubleClick:
      held_.doubleClickMs = *doubleClickOfLevel(shown.doubleClickLevel);
      break;
    case Touched::Wheel:
      // A wheel level outside -1 and 1..11 leaves the line count as it was.
      held_.wheelLines = wheelLinesOfLevel(shown.wheelLevel).value_or(held_.wheelLines);
      break;
  }
  ctx_.changed(ViewPart::Pointer);
  PointerChange result;
  // Both keys are written every time, whichever setting changed, and both writes run even when the
  // first fails.
  const bool a = ChangedMouseSystemParameterA();
  const bool b = ChangedMouseSystemParameterB();
  result.stored = a && b;
  if (!result.stored) {
    // The reason is the store's last error after both writes.
    std::string why = store_ ? store_->lastError() : "no place to keep them";
    result.messages.push_back("The pointer settings were not kept" +
                              (why.empty() ? std::string(".") : ": " + why));
  }
  // Applying goes ahead even when storing failed.
  result.applied = apply(result);
  return result;
}

bool Pointer::ChangedMouseSystemParameterA() {
  if (!store_) return false;
  const auto& acc = held_.acceleration;
  // All five mouse values are written, the untouched ones exactly as held_ holds them from the
  // last read.
  return store_->write(
      PointerKey::Mouse,
      {{std::string(pointer_value::MouseSensitivity), std::to_string(held_.sensitivity)},
       {std::string(pointer_value::MouseSpeed), std::to_string(acc[0])},
       {std::string(pointer_value::MouseThreshold1), std::to_string(acc[1])},
       {std::string(pointer_value::MouseThreshold2), std::to_string(acc[2])},
       {std::string(pointer_value::DoubleClickSpeed), std::to_string(held_.doubleClickMs)}});
}

bool Pointer::ChangedMouseSystemParameterB() {
  if (!store_) return false;
  return store_->write(PointerKey::Desktop, {{std::string(pointer_value::WheelScrollLines),
                                              std::to_string(held_.wheelLines)}});
}

bool Pointer::apply(PointerChange& result) {
  if (!applier_) {
    result.messages.push_back(applyNotice());
    return false;
  }
  // The desktop's own order: speed, acceleration, double click, wheel.
  const auto& acc = held_.acceleration;
  bool ok = true;
  // Each failed action clears ok and adds the applier's reason; the remaining actions still run.
  auto note = [&](bool done) {
    if (done) return;
    ok = false;
    const std::string why = applier_->lastError();
    result.messages.push_back(applier_->name() + " did not take a pointer setting" +
                              (why.empty() ? std::string(".") : ": " + why));
  };
  note(applier_->setMouseSpeed(held_.sensitivity));
  // Thresholds first, then acceleration: acc[0], the MouseSpeed value, decides whether
  // acceleration is on.
  note(applier_->setMouse(acc[1], acc[2], acc[0]));
  note(applier_->setDoubleClickTime(held_.doubleClickMs));
  note(applier_->setWheelScrollLines(held_.wheelLines));
  // What the desktop runs with has changed, so the next desktop() call asks again.
  desktop_.reset();
  return ok;
}

}  // namespace quill
