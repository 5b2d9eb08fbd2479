/*
 * Runs a background thread that reads the mouse's status reports and turns its button presses and
 * releases into effects posted to the user-interface thread. loop reads through the link with a
 * 100 ms time-out and hands each data report to handleReport. A press code marks its button
 * pending and checks its test box. The release code 0 waits 200 ms, reads back the CPI level or
 * profile for each pending button, then unchecks the box. Every report with the status ID ends
 * with two one-byte live-setting reads. stop sets the flag, wakes any wait and joins.
 */
#include "device/status_listener.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace quill {

namespace {
// Bounds how long stop waits for the loop to notice, and is also the back-off after a read error.
constexpr int kReadTimeoutMs = 100;
constexpr int kRefreshPauseMs = 200;
}  // namespace

StatusListener::StatusListener(DeviceLink& link, Host& host, StatusEffects effects,
                               std::function<std::optional<StorageKind>()> kind)
    : link_(link), host_(host), effects_(std::move(effects)), kind_(std::move(kind)) {
  // The default pause is the interruptible wait, so a stop during a read-back pause ends it at
  // once.
  pause = [this](int ms) { waitFor(ms); };
}

StatusListener::~StatusListener() {
  stop();
}

void StatusListener::start() {
  // A second start while the thread runs does nothing; after stop has joined, the thread is no
  // longer joinable and start launches a new one.
  if (thread_.joinable()) return;
  stop_ = false;
  thread_ = std::thread([this] { loop(); });
}

void StatusListener::stop() {
  // The flag is set before notifying, so a waitFor in progress sees it through its predicate; a
  // read in progress ends within its time-out.
  stop_ = true;
  waitCv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void StatusListener::waitFor(int ms) {
  std::unique_lock lock(waitMutex_);
  // Returns early once stop_ is set; the predicate also absorbs spurious wake-ups.
  waitCv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_.load(); });
}

namespace {
/// One step below normal for the calling thread (on Linux a nice value one higher for this
/// thread alone), so the window's thread is served first when both want the processor.
void lowerThisThreadsPriority() {
#if defined(__linux__)
  const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
  // getpriority may legitimately return -1, so only errno tells a failure apart.
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, tid);
  if (errno != 0) return;
  // A failure leaves the thread at normal priority, which only costs a little responsiveness.
  (void)::setpriority(PRIO_PROCESS, tid, nice + 1);
#endif
}
}  // namespace

void StatusListener::loop() {
  lowerThisThreadsPriority();
  while (!stop_) {
    std::array<std::uint8_t, 8> report{};
    // The clamp keeps the span inside the 8-byte buffer and long enough to hold byte 3: a link
    // reporting 9 reads 8 bytes, one reporting 0 reads 4.
    const int length = std::clamp(link_.inputReportLength(), 4, 8);
    switch (link_.readStatus(std::span(report).first(static_cast<std::size_t>(length)),
                             kReadTimeoutMs)) {
      case ReadResult::Data:
        // The whole buffer is passed; bytes past the read length stay zero from its
        // initialisation.
        handleReport(report);
        break;
      case ReadResult::Timeout:
        break;
      case ReadResult::Error:
        // No mouse, or it went away: look again a little later.
        waitFor(kReadTimeoutMs);
        break;
    }
  }
}

void StatusListener::handleReport(std::span<const std::uint8_t> report) {
  // Codes 1, 2, 4 and 8 match the MouseButton values the simulated mouse sends.
  if (report.size() < 4 || report[0] != kStatusReportId) return;
  const std::uint8_t code = report[3];
  auto post = [this](StatusButton b, bool checked) {
    if (effects_.testBox) host_.post([f = effects_.testBox, b, checked] { f(b, checked); });
  };
  switch (code) {
    case 1:
    case 2:
    case 4:
    case 8: {
      const StatusButton b = code == 1   ? StatusButton::Cpi
                             : code == 2 ? StatusButton::CpiUp
                             : code == 4 ? StatusButton::CpiDown
                                         : StatusButton::Profile;
      // The flag outlives this report so the later release (code 0) knows what to read back.
      pending_[static_cast<int>(b)] = true;
      post(b, true);
      break;
    }
    case 0:
      // Each pending CPI button gets its own pause and read-back, so releasing after CPI and CpiUp
      // were both pressed reads the level twice, with 400 ms of pauses.
      for (StatusButton b : {StatusButton::Cpi, StatusButton::CpiUp, StatusButton::CpiDown}) {
        if (!pending_[static_cast<int>(b)]) continue;
        pause(kRefreshPauseMs);
        RefreshCurrentDPIStatus();
        pending_[static_cast<int>(b)] = false;
        post(b, false);
      }
      if (pending_[static_cast<int>(StatusButton::Profile)]) {
        pause(kRefreshPauseMs);
        RefreshCurrentProfileStatus();
        pending_[static_cast<int>(StatusButton::Profile)] = false;
        post(StatusButton::Profile, false);
      }
      break;
    default:
      break;
  }
  // Also runs for unknown codes, as long as the report ID matched.
  PollStatusBytes();
}

void StatusListener::PollStatusBytes() {
  std::array<std::uint8_t, 1> value{};
  link_.ReadSettings(0x0016, value);  // the values are not used
  link_.ReadSettings(0x0018, value);
}

void StatusListener::RefreshCurrentDPIStatus() {
  // Without a kind callback or a known kind, nothing is read and an empty level is posted; the
  // level sits at user-section byte 2.
  const std::optional<StorageKind> kind = kind_ ? kind_() : std::nullopt;
  std::optional<std::uint8_t> reported;
  if (kind) {
    std::array<std::uint8_t, 1> level{};  // 0xFF when the read fails
    link_.ReadMemory(static_cast<std::uint16_t>(userSectionAddress(*kind) + 2), level, false);
    reported = level[0];
  }
  if (effects_.cpiLevel) host_.post([f = effects_.cpiLevel, reported] { f(reported); });
}

void StatusListener::RefreshCurrentProfileStatus() {
  const std::optional<StorageKind> kind = kind_ ? kind_() : std::nullopt;
  // Unlike the CPI read-back, an unknown kind posts nothing at all.
  if (!kind) return;
  std::array<std::uint8_t, 1> byte0{};
  link_.ReadMemory(static_cast<std::uint16_t>(userSectionAddress(*kind)), byte0, false);
  if (effects_.profile) host_.post([f = effects_.profile, v = byte0[0]] { f(v); });
}

}  // namespace quill
