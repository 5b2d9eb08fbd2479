/*
 * Turns captured key and mouse-button events into step lines of the macro editor while a recording
 * runs, appended to a cleared macro (Start) or inserted after the selected step (Insert Start).
 * capture sends button events straight to mouseEvent and key events through KeyCallAdapter, which
 * drops repeats and gives KeyboardHook1Receive the kinds 0 (first press), 2 (further press) and 1
 * (release). Before each accepted step stampDelay may write a delay line, and used_ adds up step
 * costs, against which steps are refused and the recording stopped near kBudget. begin must
 * subscribe before events arrive; stop flushes pending events, unsubscribes and, for a new
 * recording, applies the lines to the entry.
 */
#include "macros/recorder.hpp"

#include <algorithm>
#include <cstdlib>

#include "base/hex_text.hpp"
#include "buttons/key_table.hpp"

namespace quill {

namespace {

/// Key steps cost two bytes, mouse-button steps one, delays three.
constexpr int kKeyStep = 2;
constexpr int kButtonStep = 1;
constexpr int kDelayStep = 3;

/// Modifier keys are played by their bit, not their usage.
struct ModifierCode {
  int virtualKey;
  std::uint8_t bit;
};
// Keys listed here are written with the prefixes 81 and 01 and their bit; every other key with 82
// and 02 and its usage.
constexpr ModifierCode kModifierCodes[] = {
    {16, 0x02}, {17, 0x01}, {18, 0x04}, {91, 0x08}, {92, 0x80}};

/// The press or release line of a key; nothing for a key the mouse cannot play (outside the
/// table, the placeholder "255", or without a usage).
std::optional<std::string> keyLine(int virtualKey, bool press) {
  const int index = keyIndexOfVirtualKey(virtualKey);
  const std::string_view name = keyIndexName(index);
  const std::uint8_t usage = keyIndexUsage(index);
  if (index == 0 || name == "255" || usage == 0) return std::nullopt;
  std::string code;
  for (const ModifierCode& m : kModifierCodes)
    if (m.virtualKey == virtualKey) code = (press ? "81" : "01") + hex2(m.bit);
  if (code.empty()) code = (press ? "82" : "02") + hex2(usage);
  return std::string(press ? "1 " : "2 ") + std::string(name) + " CODE:" + code;
}

}  // namespace

MouseEvent mouseEventOf(CaptureButton button, bool down) {
  // Each button owns two neighbouring events, down then up: button 2 released gives 2 × 2 + 1 = 5,
  // the sixth line of mouseStepLine's table.
  return static_cast<MouseEvent>(static_cast<int>(button) * 2 + (down ? 0 : 1));
}

const char* mouseStepLine(MouseEvent event) {
  static constexpr const char* kLines[] = {"1 LeftKey CODE:00A1",   "2 LeftKey CODE:0021",
                                           "1 RightKey CODE:00A2",  "2 RightKey CODE:0022",
                                           "1 MiddleKey CODE:00A4", "2 MiddleKey CODE:0024",
                                           "1 Forward CODE:00A8",   "2 Forward CODE:0028",
                                           "1 Backward CODE:00B0",  "2 Backward CODE:0030"};
  return kLines[static_cast<int>(event)];
}

// --- the keyboard component's calls -------------------------------------------------------------

std::optional<KeyCall> KeyCallAdapter::take(const CaptureEvent& event) {
  if (event.source != CaptureEvent::Source::Key) return std::nullopt;
  const int key = event.virtualKey;
  if (event.down) {
    // Auto-repeats and a second down of a key already held are dropped: one press per hold.
    if (event.autoRepeat || held_.count(key)) return std::nullopt;
    held_.insert(key);
    ++downs_;
    // The first down since the last release is kind 0, later ones kind 2: A down gives (A, 1, 0),
    // then B down while A is held gives (B, 2, 2).
    return KeyCall{key, downs_, downs_ == 1 ? 0 : 2};
  }
  if (!held_.erase(key)) return std::nullopt;
  // Any release resets the count, so C pressed while A is still held comes as (C, 1, 0).
  downs_ = 0;
  return KeyCall{key, 0, 1};
}

void KeyCallAdapter::reset() {
  downs_ = 0;
  held_.clear();
}

// --- starting and stopping ----------------------------------------------------------------------

Recorder::~Recorder() {
  if (recording_ && source_) source_->unsubscribe(*this);
}

std::string Recorder::Btn_StartCaption() const {
  return text(recording_ && !insert_ ? "Str401" : "Str400");
}

std::string Recorder::Btn_InsertStartCaption() const {
  return text(recording_ && insert_ ? "Str401" : "Str400");
}

void Recorder::changed() {
  if (onChanged) onChanged();
}

DelayOption Recorder::option() const {
  return insert_ ? editor_.insert.delayOption : editor_.Gb_Delay;
}

int Recorder::delayCost() const {
  // The next step costs a delay line too while delays are on and an earlier step exists; the first
  // step gets none.
  return option() != DelayOption::None && previous_ ? kDelayStep : 0;
}

bool Recorder::begin(bool insert) {
  if (source_ && !source_->subscribe(*this)) {
    host_.message(source_->error());
    return false;
  }
  recording_ = true;
  insert_ = insert;
  previous_.reset();
  lastKey_.reset();
  held_ = 0;
  pressRefused_ = false;
  stopFlag_ = false;
  stoppedByItself_ = false;
  adapter_.reset();
  return true;
}

void Recorder::end() {
  if (source_) source_->unsubscribe(*this);
  recording_ = false;
  previous_.reset();
}

bool Recorder::Btn_StartClick() {
  if (recording_) {
    if (insert_) return false;
    stop();
    return true;
  }
  if (!editor_.editable() || editor_.insert.visible) return false;
  if (!begin(false)) return false;
  used_ = 0;
  editor_.mmo_macro.clear();
  editor_.mmo_wrscript.clear();
  editor_.LB_macroIndex = -1;
  editor_.LB_macroTopIndex = 0;
  ensureFirstLine();
  changed();
  return true;
}

bool Recorder::Btn_InsertStartClick() {
  if (recording_) {
    if (!insert_) return false;
    stop();
    return true;
  }
  if (!editor_.editable() || !editor_.insert.visible ||
      editor_.insert.panel() != InsertGroup::Panel::Key || editor_.LB_macroIndex < 0)
    return false;
  // The budget holds for the whole entry: the steps it has and those inserted.
  const std::optional<std::vector<std::uint8_t>> code = encodeMacro(editor_.mmo_macro);
  // The code's length without its terminator must stay under kBudget; a macro that does not encode
  // cannot be extended.
  if (!code || static_cast<int>(code->size()) - 1 >= kBudget) return false;
  if (!begin(true)) return false;
  used_ = static_cast<int>(code->size()) - 1;
  insertLine_ = std::min(editor_.recordedStepsLine(), editor_.mmo_macro.size());
  changed();
  return true;
}

void Recorder::stop() {
  // stopping_ makes a stop reached from an event handled in the flush return at once, leaving this
  // call to finish.
  if (!recording_ || stopping_) return;
  // Events that happened before the stop, still on their way from another thread, belong to
  // the recording (the release of a button just before the click on Stop).
  if (source_) {
    stopping_ = true;
    source_->flush();
    stopping_ = false;
    // An event in the flush may have ended the recording already because its entry went away;
    // nothing is left to apply.
    if (!recording_) return;
  }
  const bool insert = insert_;
  end();
  insert_ = false;
  // A new recording replaces the entry's code and the library file; inserted steps wait for
  // the insert group's OK.
  if (!insert && editor_.editable()) editor_.apply(editor_.mmo_macro, editor_.LB_macroIndex);
  changed();
}

// --- writing steps ------------------------------------------------------------------------------

void Recorder::ensureFirstLine() {
  if (!editor_.mmo_macro.empty()) return;
  switch (option()) {
    case DelayOption::Record:
      editor_.mmo_macro.push_back("10");
      break;
    case DelayOption::Default:
      editor_.mmo_macro.push_back("01" + editor_.Edt_Delay);
      break;
    case DelayOption::None:
      editor_.mmo_macro.push_back("00");
      break;
  }
}

void Recorder::writeLine(std::string line) {
  MacroLines& lines = editor_.mmo_macro;
  if (insert_) {
    // Clamped in case the list got shorter; the position then advances so the next step follows
    // this one.
    const std::size_t at = std::min(insertLine_, lines.size());
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    insertLine_ = at + 1;
  } else {
    lines.push_back(std::move(line));
    // The first line is not a step: with it and three steps (size 4) the last step, index 2, is
    // selected.
    editor_.LB_macroIndex = static_cast<int>(lines.size()) - 2;
  }
  editor_.mmo_wrscript = encodeHexText(lines);
}

void Recorder::stampDelay(std::int64_t timeMs) {
  const DelayOption o = option();
  if (o == DelayOption::None) return;
  if (previous_) {
    std::int64_t ms = 0;
    // With previous_ at 1000 and timeMs 1250 the line is "0 250"; waits past 65535 ms are written
    // as 65535.
    if (o == DelayOption::Record) {
      // Times that run backwards (another clock, a wrapped counter) count as no wait.
      ms = std::clamp<std::int64_t>(timeMs - *previous_, 0, 65535);
    } else {
      const std::string& field = insert_ ? editor_.insert.Edt_InsertDelay : editor_.Edt_Delay;
      ms = std::clamp<std::int64_t>(std::atoll(field.c_str()), 1, 65535);
    }
    writeLine("0 " + std::to_string(ms));
    used_ += kDelayStep;
  }
  previous_ = timeMs;
}

void Recorder::capture(const CaptureEvent& event) {
  if (!recording_ || stopDue()) return;  // after a refusal nothing more is recorded
  if (event.source == CaptureEvent::Source::Button) {
    mouseEvent(mouseEventOf(event.button, event.down), event.timeMs);
    return;
  }
  if (const std::optional<KeyCall> call = adapter_.take(event))
    KeyboardHook1Receive(call->key, call->count, call->kind, event.timeMs);
}

void Recorder::KeyboardHook1Receive(int key, int /*count*/, int kind, std::int64_t timeMs) {
  if (!recording_ || stopDue()) return;
  if (!editor_.editable()) {  // the entry went away under the recording
    end();
    changed();
    return;
  }
  const std::optional<std::string> line = keyLine(key, kind != 1);
  if (!line) return;
  ensureFirstLine();
  // Presses must leave reserve bytes under kBudget (4, or 10 with delays) while releases need only
  // stay under it, so room is left to release keys written as pressed.
  const int reserve = option() == DelayOption::None ? 4 : 10;
  bool accepted = false;
  switch (kind) {
    case 0:
      if (lastKey_ == key && held_ > 0) return;
      accepted = used_ < kBudget - reserve && fits(kKeyStep);
      // A refused press sets the stop flag and is remembered, so its release is dropped below.
      if (!accepted) pressRefused_ = stopFlag_ = true;
      lastKey_ = key;
      ++held_;
      break;
    case 2:
      if (lastKey_ == key) return;  // the held key repeating
      ++held_;
      accepted = used_ < kBudget - reserve && fits(kKeyStep);
      if (!accepted) pressRefused_ = stopFlag_ = true;
      lastKey_ = key;
      break;
    case 1:
      // The release of the key whose press was refused is not written, so no release appears
      // without its press.
      accepted = (!pressRefused_ || lastKey_ != key) && used_ < kBudget && fits(kKeyStep);
      if (!accepted) stopFlag_ = true;
      lastKey_ = key;
      held_ = std::max(held_ - 1, 0);
      break;
    default:
      return;
  }
  if (accepted) {
    stampDelay(timeMs);
    writeLine(*line);
    used_ += kKeyStep;
  }
  if (stopDue()) {
    // A stop due to the budget is marked as made by the recording itself, then stop() ends it.
    stoppedByItself_ = true;
    stop();
    return;
  }
  changed();
}

void Recorder::mouseEvent(MouseEvent event, std::int64_t timeMs) {
  if (!recording_ || stopDue()) return;
  if (!editor_.editable()) {
    end();
    changed();
    return;
  }
  // The click that stops (or started) the recording is no part of it.
  if ((event == MouseEvent::LeftDown || event == MouseEvent::LeftUp) && overRecordButton_) return;
  ensureFirstLine();
  // A button step that does not fit is not written; the stop flag is set instead.
  if (!fits(kButtonStep)) {
    stopFlag_ = true;
  } else {
    stampDelay(timeMs);
    writeLine(mouseStepLine(event));
    used_ += kButtonStep;
  }
  if (stopDue()) {
    stoppedByItself_ = true;
    stop();
    return;
  }
  changed();
}

}  // namespace quill
