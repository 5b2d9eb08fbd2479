#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "macros/input_capture.hpp"

namespace quill {

struct StartSignal;

/// Captures keys (raw input, received even when another window has the focus) and mouse
/// buttons (the low-level mouse hook) on Windows. A thread owns a message-only window and the
/// hook and runs their message loop; each event goes to the user-interface thread through
/// `post`, in arrival order. The hook passes every event on. Times are the system's message
/// times in milliseconds.
class WindowsCapture : public CaptureHub {
 public:
  using Post = std::function<void(std::function<void()>)>;
  explicit WindowsCapture(Post post);
  ~WindowsCapture() override;
  WindowsCapture(const WindowsCapture&) = delete;
  WindowsCapture& operator=(const WindowsCapture&) = delete;

  /// Hands one event to the user-interface thread; called from the capture thread.
  void fromThread(const CaptureEvent& event);
  void flush() override;

 protected:
  bool begin() override;
  void end() override;

 private:
  void run(std::shared_ptr<StartSignal> started);
  void stopThread();

  Post post_;
  std::thread thread_;
  unsigned long threadId_ = 0;
  /// False once this capture is gone, for pumps still on their way.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quill
