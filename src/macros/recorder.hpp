#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "base/host.hpp"
#include "base/text_lookup.hpp"
#include "macros/input_capture.hpp"
#include "macros/macro_editor.hpp"

namespace quill {

/// The ten mouse-button events a recording takes, in the order the mouse path knows them.
enum class MouseEvent {
  LeftDown,
  LeftUp,
  RightDown,
  RightUp,
  MiddleDown,
  MiddleUp,
  ForwardDown,
  ForwardUp,
  BackwardDown,
  BackwardUp
};
MouseEvent mouseEventOf(CaptureButton button, bool down);
/// The step line a mouse event records ("1 LeftKey CODE:00A1").
const char* mouseStepLine(MouseEvent event);

/// What the keyboard path is handed for each key event: the key, how many key-downs arrived
/// since the last key-up, and the kind of event (0 the first key-down after a key-up, 1 a key-up,
/// 2 any later key-down).
struct KeyCall {
  int key = 0;
  int count = 0;
  int kind = 0;
};

/// Turns captured key events into keyboard calls. It also keeps the keys held since it was
/// reset: a key-down of a held key is the keyboard repeating it and a key-up of a key that was
/// not pressed since (one held before recording began) has no press to pair with; both give
/// nothing.
class KeyCallAdapter {
 public:
  std::optional<KeyCall> take(const CaptureEvent& event);
  void reset();

 private:
  int downs_ = 0;
  std::set<int> held_;
};

/// Recording from the keyboard and the mouse buttons into the macro editor's model: a new
/// recording of the shown library entry (`Btn_Start`), or steps recorded into the open insert
/// group (`Btn_InsertStart`). Every step may be preceded by a delay step as the delay option
/// says, and a byte budget keeps the recorded code within the entry's 256 bytes: every step,
/// with its delay, fits in 255 bytes before the terminator or is refused, and a refusal ends the
/// recording. Events arrive on the user-interface thread, one at a time, with their own times.
class Recorder : public CaptureSink {
 public:
  /// The bytes before the terminator that presses may fill, less the reserve of the delay option.
  static constexpr int kBudget = 254;
  /// The most bytes a recording leaves before its terminator.
  static constexpr int kMaxUsed = 255;

  Recorder(MacroEditor& editor, Host& host, TextLookup text)
      : editor_(editor), host_(host), text_(std::move(text)) {}
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  /// Told after every change the window draws (captions, enabled lists, the model).
  std::function<void()> onChanged;

  /// Where events come from while recording; nothing: they only enter through `capture`.
  void setSource(CaptureSource* source) { source_ = source; }
  /// The window's capture source; other recorders (fire macros) subscribe to it too.
  CaptureSource* source() const { return source_; }

  // --- view state ---------------------------------------------------------------------------
  bool recording() const { return recording_; }
  /// Recording into the insert group.
  bool inserting() const { return recording_ && insert_; }
  /// `Btn_Start`: Str401 "Stop" while a new recording runs, Str400 "Record" otherwise.
  std::string Btn_StartCaption() const;
  /// `Btn_InsertStart`: the same for insert recording.
  std::string Btn_InsertStartCaption() const;
  /// Bytes recorded so far (insert recording: the entry's steps and those inserted).
  int usedBytes() const { return used_; }
  /// Whether the last recording ended by itself on a refused event or a full budget.
  bool stoppedByItself() const { return stoppedByItself_; }

  /// The pointer entered (true) or left (false) a Record/Stop button: left clicks there start or
  /// stop the recording and are not part of it.
  void setOverRecordButton(bool over) { overRecordButton_ = over; }
  bool overRecordButton() const { return overRecordButton_; }

  // --- operations ---------------------------------------------------------------------------
  /// `Btn_StartClick`: starts recording the shown library entry anew, or stops and stores it
  /// in the entry and the library file. False when nothing started or stopped.
  bool Btn_StartClick();
  /// `Btn_InsertStartClick`: starts recording steps into the open insert group, before or after
  /// the selected step as its choice says, or stops. The steps stay in the model; the group's
  /// OK keeps them, Cancel throws them away.
  bool Btn_InsertStartClick();
  /// Ends whichever recording runs.
  void stop();

  void capture(const CaptureEvent& event) override;
  /// `KeyboardHook1Receive`: one keyboard call at `timeMs`.
  void KeyboardHook1Receive(int key, int count, int kind, std::int64_t timeMs);
  /// One mouse-button event at `timeMs`.
  void mouseEvent(MouseEvent event, std::int64_t timeMs);

 private:
  DelayOption option() const;
  /// The cost of the delay step the next event would carry.
  int delayCost() const;
  bool fits(int stepBytes) const { return used_ + delayCost() + stepBytes <= kMaxUsed; }
  void stampDelay(std::int64_t timeMs);
  /// A refusal or a full budget ends the recording.
  bool stopDue() const { return stopFlag_ || used_ > kBudget; }
  void writeLine(std::string line);
  void ensureFirstLine();
  bool begin(bool insert);
  void end();
  void changed();
  std::string text(std::string_view key) const { return text_ ? text_(key) : std::string(); }

  MacroEditor& editor_;
  Host& host_;
  TextLookup text_;
  CaptureSource* source_ = nullptr;
  KeyCallAdapter adapter_;

  bool recording_ = false;
  bool insert_ = false;
  std::size_t insertLine_ = 0;
  bool overRecordButton_ = false;
  int used_ = 0;
  /// When the last recorded event happened; nothing before the first.
  std::optional<std::int64_t> previous_;
  std::optional<int> lastKey_;
  int held_ = 0;
  bool pressRefused_ = false;
  bool stopFlag_ = false;
  bool stoppedByItself_ = false;
  bool stopping_ = false;
};

}  // namespace quill
