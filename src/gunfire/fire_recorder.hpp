#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "gunfire/fire_slots.hpp"

namespace quill {

/// Where a capture hands the left button's presses and releases, with the time each happened
/// in milliseconds (any clock that only goes forward). Called on the interface thread, in the
/// order the events happened: a capture that reads them elsewhere posts them there.
struct LeftButtonSink {
  virtual ~LeftButtonSink() = default;
  virtual void leftButton(bool down, std::uint64_t ms) = 0;
};

/// How recorded steps are spaced: the time between the presses as it was (`IB_FireRecDelay`),
/// one fixed pause (`IB_FireDelayTime` with `Edt_FireDelay`), or no pause (`IB_FireNoDelay`).
enum class FireDelayMode { Recorded, Fixed, None };

/// Records left-button presses and releases into one fire slot. Every step but the first is
/// preceded by its pause as the mode says. A step that would not fit the slot with its pause and
/// the closing 0x00 is refused, and recording stops there: a slot never holds more than 24 bytes.
class FireRecorder : public LeftButtonSink {
 public:
  void start(FireDelayMode mode, int fixedDelayMs = 0);
  void leftButton(bool down, std::uint64_t ms) override;
  void stop() { recording_ = false; }
  bool recording() const { return recording_; }
  /// Whether recording stopped because a step did not fit.
  bool overflowed() const { return overflowed_; }
  /// The steps so far, without the closing 0x00.
  const std::vector<std::uint8_t>& code() const { return code_; }
  /// The steps as a slot: closed by 0x00, the rest zero.
  FireSlot slot() const;

 private:
  FireDelayMode mode_ = FireDelayMode::Recorded;
  int fixedDelay_ = 0;
  bool recording_ = false;
  bool overflowed_ = false;
  /// Time of the last recorded step; none before the first (a clock may well start at 0).
  std::optional<std::uint64_t> previous_;
  std::vector<std::uint8_t> code_;
};

}  // namespace quill
