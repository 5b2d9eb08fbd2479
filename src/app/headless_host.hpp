#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/host.hpp"

namespace quill {

/// Waits at least `us` microseconds of real time. Most of the wait is slept on the
/// high-resolution timer and only the last stretch, about as long as a sleep tends to overrun on
/// this thread, is spun on the steady clock: a read of thousands of fetches, each followed by a
/// short pause, then leaves the processor mostly free. Never returns early.
void waitAtLeastUs(int us);

/// A Host without a window, for the command-line tool, benchmarks and tests.
///
/// With virtual time, waits only move a clock forward, so a 5100 ms reset wait costs nothing.
/// With real time, sleeps sleep and the short wait is `waitAtLeastUs`.
/// Messages are recorded and handed to an optional callback; file dialogs and message boxes
/// answer from queues a caller fills.
class HeadlessHost : public Host {
 public:
  enum class Time { Virtual, Real };
  explicit HeadlessHost(Time time = Time::Virtual);

  void sleepMs(int ms) override;
  void busyWaitUs(int us) override;
  std::uint64_t nowUs() override;
  void pumpEvents() override;
  void showBusy() override;
  void hideBusy() override;
  void message(std::string_view text) override;
  bool messageBoxOk(std::string_view text) override;
  bool askYesNo(std::string_view text) override;
  std::optional<std::string> openFile(std::string_view filter) override;
  std::optional<std::string> saveFile(std::string_view filter) override;
  std::optional<std::string> passwordBox(std::string_view caption,
                                         std::string_view prompt) override;
  void openUrl(std::string_view url) override;
  void startTimer(TimerId id, int ms) override;
  void stopTimer(TimerId id) override;
  void post(std::function<void()> onUiThread) override;

  // --- for callers and tests -------------------------------------------------------------------
  /// Called for every message and message box text.
  void setMessageSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }
  /// Called after every step of virtual or real waiting (a test can act "meanwhile").
  void setOnWait(std::function<void()> onWait) { onWait_ = std::move(onWait); }
  std::vector<std::string> messages() const;
  void clearMessages();
  void queueOpenFile(std::optional<std::string> answer) { openAnswers_.push_back(answer); }
  void queueSaveFile(std::optional<std::string> answer) { saveAnswers_.push_back(answer); }
  void setMessageBoxAnswer(bool ok) { messageBoxAnswer_ = ok; }
  /// What the next questions are answered (Yes by default); every question is recorded.
  void setYesNoAnswer(bool yes) { yesNoAnswer_ = yes; }
  const std::vector<std::string>& questions() const { return questions_; }
  void queuePassword(std::optional<std::string> answer) { passwordAnswers_.push_back(answer); }
  int passwordBoxesShown() const { return passwordBoxes_; }
  const std::vector<std::string>& openedUrls() const { return urls_; }
  bool timerRunning(TimerId id) const;
  int timerInterval(TimerId id) const;
  int busyDepth() const { return busyShown_; }
  int busyShowCount() const { return busyShows_; }
  /// Advances virtual time (no effect on real time).
  void advanceUs(std::uint64_t us);

 private:
  Time time_;
  std::uint64_t virtualNowUs_ = 0;
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> posted_;
  std::vector<std::string> messages_;
  std::function<void(const std::string&)> sink_;
  std::function<void()> onWait_;
  std::deque<std::optional<std::string>> openAnswers_;
  std::deque<std::optional<std::string>> saveAnswers_;
  bool messageBoxAnswer_ = true;
  bool yesNoAnswer_ = true;
  std::vector<std::string> questions_;
  std::deque<std::optional<std::string>> passwordAnswers_;
  int passwordBoxes_ = 0;
  std::vector<std::string> urls_;
  std::map<TimerId, int> timers_;
  int busyShown_ = 0;
  int busyShows_ = 0;
};

}  // namespace quill
