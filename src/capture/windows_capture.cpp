#include "capture/windows_capture.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace quill {

/// The capture thread tells `begin` whether its window, raw input and hook are in place.
struct StartSignal {
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  std::string error;
};

namespace {

/// The capture running now: the hook procedure has no other way to reach it.
std::atomic<WindowsCapture*> g_active{nullptr};

LRESULT CALLBACK mouseHook(int code, WPARAM wParam, LPARAM lParam) {
  WindowsCapture* capture = g_active.load();
  if (code == HC_ACTION && capture) {
    const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
    const auto time = static_cast<std::int64_t>(info->time);
    const auto send = [&](CaptureButton b, bool down) {
      capture->fromThread(CaptureEvent::mouse(b, down, time));
    };
    switch (wParam) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
        send(CaptureButton::Left, wParam == WM_LBUTTONDOWN);
        break;
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
        send(CaptureButton::Right, wParam == WM_RBUTTONDOWN);
        break;
      case WM_MBUTTONDOWN:
      case WM_MBUTTONUP:
        send(CaptureButton::Middle, wParam == WM_MBUTTONDOWN);
        break;
      case WM_XBUTTONDOWN:
      case WM_XBUTTONUP: {
        const WORD which = HIWORD(info->mouseData);
        if (which == XBUTTON1) send(CaptureButton::Backward, wParam == WM_XBUTTONDOWN);
        if (which == XBUTTON2) send(CaptureButton::Forward, wParam == WM_XBUTTONDOWN);
        break;
      }
      default:
        break;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowsCapture* capture = g_active.load();
  if (msg == WM_INPUT && capture) {
    UINT size = 0;
    // A record that cannot be read is skipped.
    if (GetRawInputData(reinterpret_cast<HRAWINPUT>(lParam), RID_INPUT, nullptr, &size,
                        sizeof(RAWINPUTHEADER)) == 0 &&
        size >= sizeof(RAWINPUTHEADER) && size <= 1024) {
      alignas(RAWINPUT) unsigned char buffer[1024];
      if (GetRawInputData(reinterpret_cast<HRAWINPUT>(lParam), RID_INPUT, buffer, &size,
                          sizeof(RAWINPUTHEADER)) == size) {
        const auto* in = reinterpret_cast<const RAWINPUT*>(buffer);
        if (in->header.dwType == RIM_TYPEKEYBOARD) {
          const RAWKEYBOARD& k = in->data.keyboard;
          const bool down = k.Message == WM_KEYDOWN || k.Message == WM_SYSKEYDOWN;
          const bool up = k.Message == WM_KEYUP || k.Message == WM_SYSKEYUP;
          if ((down || up) && k.VKey < 256)
            capture->fromThread(CaptureEvent::key(
                k.VKey, down, static_cast<std::int64_t>(static_cast<DWORD>(GetMessageTime()))));
        }
      }
    }
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

WindowsCapture::WindowsCapture(Post post) : post_(std::move(post)) {}

WindowsCapture::~WindowsCapture() {
  *alive_ = false;
  stopThread();
}

void WindowsCapture::fromThread(const CaptureEvent& event) {
  enqueue(event);
  post_([this, alive = alive_] {
    if (*alive) pump();
  });
}

void WindowsCapture::flush() {
  // The mouse hook runs before a click reaches any window, so the buttons pressed before the
  // click on Stop are queued already.
  pump();
}

bool WindowsCapture::begin() {
  WindowsCapture* none = nullptr;
  if (!g_active.compare_exchange_strong(none, this)) {
    error_ = "Another recording holds the keyboard and the mouse.";
    return false;
  }
  clearQueue();
  auto started = std::make_shared<StartSignal>();
  thread_ = std::thread([this, started] { run(started); });
  std::unique_lock<std::mutex> lock(started->mutex);
  started->cv.wait(lock, [&] { return started->done; });
  if (!started->error.empty()) {
    lock.unlock();
    thread_.join();
    g_active.store(nullptr);
    error_ = started->error;
    return false;
  }
  return true;
}

void WindowsCapture::end() {
  stopThread();
  clearQueue();
}

void WindowsCapture::stopThread() {
  if (thread_.joinable()) {
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  WindowsCapture* self = this;
  g_active.compare_exchange_strong(self, nullptr);
}

void WindowsCapture::run(std::shared_ptr<StartSignal> started) {
  threadId_ = GetCurrentThreadId();
  const auto finish = [&](std::string error) {
    std::lock_guard<std::mutex> lock(started->mutex);
    started->error = std::move(error);
    started->done = true;
    started->cv.notify_one();
  };
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  wc.lpfnWndProc = windowProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"Quill4410Capture";
  RegisterClassW(&wc);  // already registered by an earlier recording: that class serves
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                instance, nullptr);
  if (!window) {
    finish("Recording could not make its message window.");
    return;
  }
  RAWINPUTDEVICE keyboard{0x01, 0x06, RIDEV_INPUTSINK, window};
  if (!RegisterRawInputDevices(&keyboard, 1, sizeof keyboard)) {
    DestroyWindow(window);
    finish("Recording could not read the keyboard.");
    return;
  }
  HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, mouseHook, instance, 0);
  if (!hook) {
    DestroyWindow(window);
    finish("Recording could not watch the mouse buttons.");
    return;
  }
  finish({});
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  UnhookWindowsHookEx(hook);
  RAWINPUTDEVICE off{0x01, 0x06, RIDEV_REMOVE, nullptr};
  RegisterRawInputDevices(&off, 1, sizeof off);
  DestroyWindow(window);
}

}  // namespace quill
