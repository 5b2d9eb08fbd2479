/*
 * Tracks the subscribed sinks and fans each event out to them: the first subscribe calls begin and
 * the last unsubscribe calls end. Backend threads queue events under a mutex, and pump, on the
 * user-interface thread, takes them one at a time and delivers each with the lock released.
 */
#include "macros/input_capture.hpp"

#include <algorithm>

namespace quill {

bool CaptureHub::subscribe(CaptureSink& sink) {
  if (std::find(sinks_.begin(), sinks_.end(), &sink) != sinks_.end()) return true;
  if (sinks_.empty()) {
    error_.clear();
    // On failure the sink is not added, so the list stays empty and the next subscribe tries begin
    // again.
    if (!begin()) return false;
  }
  sinks_.push_back(&sink);
  return true;
}

void CaptureHub::unsubscribe(CaptureSink& sink) {
  const auto it = std::find(sinks_.begin(), sinks_.end(), &sink);
  if (it == sinks_.end()) return;
  sinks_.erase(it);
  if (sinks_.empty()) end();
}

void CaptureHub::deliver(const CaptureEvent& event) {
  // A sink may stop (and unsubscribe) or another may subscribe while it takes the event.
  const std::vector<CaptureSink*> now = sinks_;
  for (CaptureSink* sink : now)
    if (std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end()) sink->capture(event);
}

void CaptureHub::enqueue(const CaptureEvent& event) {
  const std::lock_guard<std::mutex> lock(queueMutex_);
  queue_.push_back(event);
}

void CaptureHub::clearQueue() {
  const std::lock_guard<std::mutex> lock(queueMutex_);
  queue_.clear();
}

void CaptureHub::pump() {
  for (;;) {
    CaptureEvent e;
    {
      const std::lock_guard<std::mutex> lock(queueMutex_);
      // The lock covers only the take; delivery runs unlocked, so a sink's work can reach enqueue
      // or clearQueue without blocking on the same mutex.
      if (queue_.empty()) return;
      e = queue_.front();
      queue_.pop_front();
    }
    deliver(e);
  }
}

}  // namespace quill
