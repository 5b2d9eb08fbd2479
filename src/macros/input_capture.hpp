#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace quill {

/// The five mouse buttons a recording knows.
enum class CaptureButton { Left, Right, Middle, Forward, Backward };

/// One key or mouse-button event as a capture backend sees it. Backends deliver them on the
/// user-interface thread, in the order they happened.
struct CaptureEvent {
  enum class Source { Key, Button };
  Source source = Source::Key;
  bool down = true;
  /// Keys: the Windows virtual-key code (0x41 for A, 0x10 for either Shift); the recorder takes
  /// keys by these codes on every platform. 0 for a key that has none.
  int virtualKey = 0;
  CaptureButton button = CaptureButton::Left;
  /// When it happened, in milliseconds on the backend's own clock (the event's time stamp).
  /// Only differences matter; 0 is a time like any other.
  std::int64_t timeMs = 0;
  /// A key-down the keyboard repeats while the key is held. Backends drop repeated key-ups.
  bool autoRepeat = false;

  static CaptureEvent key(int virtualKey, bool down, std::int64_t timeMs, bool repeat = false) {
    CaptureEvent e;
    e.source = Source::Key;
    e.virtualKey = virtualKey;
    e.down = down;
    e.timeMs = timeMs;
    e.autoRepeat = repeat;
    return e;
  }
  static CaptureEvent mouse(CaptureButton button, bool down, std::int64_t timeMs) {
    CaptureEvent e;
    e.source = Source::Button;
    e.button = button;
    e.down = down;
    e.timeMs = timeMs;
    return e;
  }
};

/// Who takes captured events: the macro recorder, the fire-macro recorder.
class CaptureSink {
 public:
  virtual ~CaptureSink() = default;
  /// Called on the user-interface thread, one event at a time, in the order they happened. The
  /// sink may unsubscribe from inside the call.
  virtual void capture(const CaptureEvent& event) = 0;
};

/// A source of captured events that several sinks can subscribe to while they record. The
/// backend captures only while at least one sink is subscribed.
class CaptureSource {
 public:
  virtual ~CaptureSource() = default;
  /// Adds the sink; starts capturing when it is the first. False, with `error()` saying why,
  /// when capturing cannot start; the sink is then not subscribed.
  virtual bool subscribe(CaptureSink& sink) = 0;
  /// Removes the sink (nothing when it is not subscribed); stops capturing after the last.
  virtual void unsubscribe(CaptureSink& sink) = 0;
  /// Why the last start failed.
  virtual std::string error() const = 0;
  /// Delivers now every event that happened before this call and is still on its way (a
  /// backend reading on another thread); called on the user-interface thread.
  virtual void flush() {}
};

/// The bookkeeping every backend shares: the subscribed sinks and the fan-out. A backend says how
/// it starts and stops and calls `deliver` on the user-interface thread for each event.
class CaptureHub : public CaptureSource {
 public:
  bool subscribe(CaptureSink& sink) override;
  void unsubscribe(CaptureSink& sink) override;
  std::string error() const override { return error_; }
  bool capturing() const { return !sinks_.empty(); }

  /// Hands one event to every sink subscribed when it arrives and still subscribed when its
  /// turn comes.
  void deliver(const CaptureEvent& event);
  /// Delivers the queued events in the order they were queued (the user-interface thread).
  void pump();

 protected:
  /// Starts the platform's capture; false with `error_` set when it cannot.
  virtual bool begin() { return true; }
  virtual void end() {}
  std::string error_;
  /// Queues an event from the backend's own thread; the backend then has `pump` run on the
  /// user-interface thread.
  void enqueue(const CaptureEvent& event);
  /// Forgets queued events (their capture ended).
  void clearQueue();

 private:
  std::vector<CaptureSink*> sinks_;
  std::mutex queueMutex_;
  std::deque<CaptureEvent> queue_;
};

}  // namespace quill
