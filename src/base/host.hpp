#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

/// Timers the editor asks its host to run.
enum class TimerId { DevTimer, LabelRun };

/// Everything the core does "to the window" or "with time" goes through this interface, so the
/// core never sleeps, blocks on a timer or touches a window itself. The Qt shell implements it
/// with real windows; tests use a fake with a virtual clock.
struct Host {
  virtual ~Host() = default;

  /// A wait that lets pending window messages run while it lasts.
  virtual void sleepMs(int ms) = 0;
  /// A precise short wait (a busy wait on a steady clock); never rounded up to a millisecond.
  virtual void busyWaitUs(int us) = 0;
  /// Monotonic time in microseconds; virtual in tests.
  virtual std::uint64_t nowUs() = 0;
  /// Let pending window messages run once.
  virtual void pumpEvents() = 0;

  virtual void showBusy() = 0;
  virtual void hideBusy() = 0;
  /// The modal message dialog with one OK button.
  virtual void message(std::string_view text) = 0;
  /// A standard message box with an OK button; true when it was dismissed with OK.
  virtual bool messageBoxOk(std::string_view text) = 0;
  /// A question with Yes and No; true for Yes.
  virtual bool askYesNo(std::string_view text) = 0;
  virtual std::optional<std::string> openFile(std::string_view filter) = 0;
  /// The save dialog. It does not ask about replacing a file: the caller asks, about the name
  /// it will really write.
  virtual std::optional<std::string> saveFile(std::string_view filter) = 0;

  /// The password box: a masked entry with OK and Cancel; nothing when cancelled.
  virtual std::optional<std::string> passwordBox(std::string_view caption,
                                                 std::string_view prompt) = 0;
  /// Opens an address with the desktop's default handler (the web button).
  virtual void openUrl(std::string_view url) = 0;

  virtual void startTimer(TimerId id, int ms) = 0;
  virtual void stopTimer(TimerId id) = 0;
  /// Run a function on the user-interface thread (from the listener or a recording thread).
  virtual void post(std::function<void()> onUiThread) = 0;
};

}  // namespace quill
