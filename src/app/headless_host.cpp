/*
 * Implements the windowless Host. With virtual time, sleeps and short waits only add to a counter
 * that nowUs returns; with real time they read the steady clock and wait for real. Work posted
 * from other threads queues under the mutex and runs on whichever thread calls pumpEvents, which
 * sleepMs and showBusy both do. Dialog answers come from queues a caller fills beforehand, and an
 * empty queue answers like a cancelled dialog.
 */
#include "app/headless_host.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace quill {

namespace {
// Microseconds since the steady clock's epoch; only differences between two calls mean anything.
std::uint64_t steadyUs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}
}  // namespace

void waitAtLeastUs(int us) {
  using Clock = std::chrono::steady_clock;
  using std::chrono::microseconds;
  using std::chrono::nanoseconds;
  // The deadline is fixed before the one-time setup below, so time spent setting the timer slack
  // counts toward the wait.
  const Clock::time_point end = Clock::now() + microseconds(us);
  // How late this thread's sleeps wake up, learnt as it goes; the spun stretch covers it.
  thread_local nanoseconds lateness = microseconds(60);
  thread_local bool slackSet = false;
  if (!slackSet) {
    slackSet = true;
#if defined(__linux__)
    // The default timer slack (50 us) would make every short sleep end late; a failure only
    // means a longer spun stretch.
    (void)::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
  }
  // The spun stretch is twice the learnt lateness plus 20 us: with the starting 60 us that is 140
  // us, so a 1000 us wait sleeps until 860 us and spins the rest. A wait shorter than the stretch
  // never sleeps.
  const nanoseconds stretch = 2 * lateness + microseconds(20);
  const Clock::time_point wake = end - stretch;
  if (Clock::now() < wake) {
    std::this_thread::sleep_until(wake);
    // Learn from this sleep; a rare long delay (the processor taken away) counts only a little.
    const nanoseconds late =
        std::clamp<nanoseconds>(Clock::now() - wake, nanoseconds(0), microseconds(200));
    // An average that moves one eighth of the way toward each new sample: from 60 us, a wake-up
    // 100 us late moves it to 65 us.
    lateness += (late - lateness) / 8;
  }
  // Spins up to the exact deadline, so the wait never ends early even when the sleep woke on time.
  while (Clock::now() < end) {
  }
}

HeadlessHost::HeadlessHost(Time time) : time_(time) {}

std::uint64_t HeadlessHost::nowUs() {
  // Real time ignores virtualNowUs_, so advanceUs has no effect on what is returned.
  if (time_ == Time::Real) return steadyUs();
  std::lock_guard lock(mutex_);
  return virtualNowUs_;
}

void HeadlessHost::advanceUs(std::uint64_t us) {
  std::lock_guard lock(mutex_);
  virtualNowUs_ += us;
}

void HeadlessHost::sleepMs(int ms) {
  if (time_ == Time::Real)
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  else
    advanceUs(static_cast<std::uint64_t>(ms) * 1000);
  // Posted work and the onWait hook run after every sleep in both time modes, so a caller can act
  // while the editor waits.
  pumpEvents();
  if (onWait_) onWait_();
}

void HeadlessHost::busyWaitUs(int us) {
  // Virtual busy waits only move the clock: unlike sleepMs they neither pump events nor call
  // onWait.
  if (time_ == Time::Virtual) {
    advanceUs(static_cast<std::uint64_t>(us));
    return;
  }
  waitAtLeastUs(us);
}

void HeadlessHost::pumpEvents() {
  // Takes one function at a time and releases the lock before calling it, so a function may post
  // more work, which this same loop then runs; it returns only once the queue is empty.
  for (;;) {
    std::function<void()> f;
    {
      std::lock_guard lock(mutex_);
      if (posted_.empty()) return;
      f = std::move(posted_.front());
      posted_.pop_front();
    }
    f();
  }
}

void HeadlessHost::showBusy() {
  // busyShown_ counts the current nesting depth, busyShows_ counts every show ever made.
  ++busyShown_;
  ++busyShows_;
  pumpEvents();  // showing the busy window lets pending messages run
}
void HeadlessHost::hideBusy() {
  // Drops the depth to zero in one call, however many shows came before.
  busyShown_ = 0;
}

void HeadlessHost::message(std::string_view text) {
  std::string t(text);
  {
    std::lock_guard lock(mutex_);
    // Stored under the lock because messages() may be read from another thread; the sink is called
    // after the lock is released.
    messages_.push_back(t);
  }
  if (sink_) sink_(t);
}

bool HeadlessHost::messageBoxOk(std::string_view text) {
  message(text);
  // Recorded and passed to the sink like any message; answers with the set value, true unless
  // changed.
  return messageBoxAnswer_;
}

bool HeadlessHost::askYesNo(std::string_view text) {
  // Questions are recorded apart from messages and never reach the sink.
  questions_.emplace_back(text);
  return yesNoAnswer_;
}

std::optional<std::string> HeadlessHost::openFile(std::string_view) {
  // An empty queue and a queued nullopt both read as a cancelled dialog.
  if (openAnswers_.empty()) return std::nullopt;
  auto a = openAnswers_.front();
  openAnswers_.pop_front();
  return a;
}

std::optional<std::string> HeadlessHost::saveFile(std::string_view) {
  if (saveAnswers_.empty()) return std::nullopt;
  auto a = saveAnswers_.front();
  saveAnswers_.pop_front();
  return a;
}

std::optional<std::string> HeadlessHost::passwordBox(std::string_view, std::string_view) {
  // Counted even when no answer is queued.
  ++passwordBoxes_;
  if (passwordAnswers_.empty()) return std::nullopt;
  auto a = passwordAnswers_.front();
  passwordAnswers_.pop_front();
  return a;
}

void HeadlessHost::openUrl(std::string_view url) {
  urls_.emplace_back(url);
}

void HeadlessHost::startTimer(TimerId id, int ms) {
  // Only records the interval: nothing here ever fires the timer. Starting it again replaces the
  // interval.
  timers_[id] = ms;
}
void HeadlessHost::stopTimer(TimerId id) {
  timers_.erase(id);
}
bool HeadlessHost::timerRunning(TimerId id) const {
  return timers_.count(id) != 0;
}
int HeadlessHost::timerInterval(TimerId id) const {
  auto it = timers_.find(id);
  // A timer that is not running reports 0.
  return it == timers_.end() ? 0 : it->second;
}

void HeadlessHost::post(std::function<void()> onUiThread) {
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(onUiThread));
}

std::vector<std::string> HeadlessHost::messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

void HeadlessHost::clearMessages() {
  std::lock_guard lock(mutex_);
  messages_.clear();
}

}  // namespace quill
