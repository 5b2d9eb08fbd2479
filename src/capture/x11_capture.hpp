#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "macros/input_capture.hpp"

namespace quill {

/// Captures keys and mouse buttons on the whole X11 display, whichever window has the focus,
/// from the XInput 2 raw events any client of the display may ask for (no root, no input
/// group). A thread reads them and hands them, in arrival order, to the user-interface thread
/// through `post`; nothing is swallowed. Times are the server's time stamps. `flush` fetches
/// what the server sent up to that moment, so the release of a button just before a click on
/// Stop is not lost to that click.
class X11Capture : public CaptureHub {
 public:
  /// Runs a function on the user-interface thread (the host's post).
  using Post = std::function<void(std::function<void()>)>;
  /// `display` as DISPLAY names it; empty for DISPLAY itself.
  explicit X11Capture(Post post, std::string display = {});
  ~X11Capture() override;
  X11Capture(const X11Capture&) = delete;
  X11Capture& operator=(const X11Capture&) = delete;

 protected:
  bool begin() override;
  void end() override;

 public:
  void flush() override;

 private:
  void run();
  void startThread();
  void stopThread();
  /// Queues the events the display holds; on the reading thread (which then has them pumped on
  /// the user-interface thread), or on the user-interface thread while the reader is stopped.
  void readPending(bool onReader);

  Post post_;
  std::string displayName_;
  void* display_ = nullptr;  ///< the Display, used only by the reading thread while it runs
  int xiOpcode_ = 0;
  int wake_[2] = {-1, -1};  ///< written to end the reading thread
  std::thread reader_;
  /// False once this capture is gone, for pumps still on their way.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quill
