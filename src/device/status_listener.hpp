#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "base/host.hpp"
#include "device/device_link.hpp"
#include "image/storage_kind.hpp"

namespace quill {

/// The pending flags of the mouse's own buttons, in the order of their status codes.
enum class StatusButton { Cpi, CpiUp, CpiDown, Profile };

/// What the listener hands to the user-interface thread (through `Host::post`).
struct StatusEffects {
  /// A test box (`cb_CPITest`, `cb_CPIITest`, `cb_CPIDTest`, `cb_ProfileTest`) changes.
  std::function<void(StatusButton, bool checked)> testBox;
  /// The active CPI level as read back from the mouse (0xFF when the read failed); nothing when
  /// no storage kind is known, so nothing could be read: the indicators then show no level.
  std::function<void(std::optional<std::uint8_t> level)> cpiLevel;
  /// User-section byte 0 as read back from the mouse (0xFF when the read failed).
  std::function<void(std::uint8_t profileByte)> profile;
};

/// The status listener (`TPrimeThread`): reads the mouse's status reports from its own thread
/// and, once a button of the mouse is released, reads the active CPI level or profile back.
/// Its device exchanges share the link with the user-interface thread (the link serialises
/// them); every effect on the pages is posted to the user-interface thread. Its 200 ms pauses
/// stay on its own thread, so the window never waits for them. The thread runs one priority
/// step below normal.
class StatusListener {
 public:
  /// `kind` tells the storage kind of the open mouse (read from the listener's thread).
  StatusListener(DeviceLink& link, Host& host, StatusEffects effects,
                 std::function<std::optional<StorageKind>()> kind);
  ~StatusListener();
  StatusListener(const StatusListener&) = delete;
  StatusListener& operator=(const StatusListener&) = delete;

  void start();
  /// Ends the thread (it notices within one read time-out).
  void stop();
  bool running() const { return thread_.joinable(); }

  /// One status report as the loop handles it (byte 0 the report ID, byte 3 the status code).
  void handleReport(std::span<const std::uint8_t> report);
  /// The two one-byte live-setting reads that follow every status report.
  void PollStatusBytes();
  void RefreshCurrentDPIStatus();
  void RefreshCurrentProfileStatus();

  /// The listener's own pause (200 ms before each read-back). Tests replace it.
  std::function<void(int ms)> pause;

 private:
  void loop();
  void waitFor(int ms);

  DeviceLink& link_;
  Host& host_;
  StatusEffects effects_;
  std::function<std::optional<StorageKind>()> kind_;
  std::array<bool, 4> pending_{};
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex waitMutex_;
  std::condition_variable waitCv_;
};

}  // namespace quill
