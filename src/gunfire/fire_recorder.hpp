#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "gunfire/fire_slots.hpp"
#include "macros/input_capture.hpp"
#include "macros/macro_steps.hpp"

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

/// Hands the left button's presses and releases of a capture to a sink; keys and the other
/// buttons go nowhere. Left clicks while the pointer is over the Record/Stop button stay
/// theirs. After each event `afterEvent` is told, so the owner can end the subscription when
/// the sink stopped recording.
class LeftButtonCapture : public CaptureSink {
 public:
  explicit LeftButtonCapture(LeftButtonSink& sink) : sink_(sink) {}
  void capture(const CaptureEvent& event) override;
  void setOverRecordButton(bool over) { overRecordButton_ = over; }
  std::function<void()> afterEvent;

 private:
  LeftButtonSink& sink_;
  bool overRecordButton_ = false;
  /// A left press over Record/Stop: its release is not recorded either.
  bool pressOnRecordButton_ = false;
};

// --- the steps of a fire slot as the step lists show them ------------------------------------

/// The step lines of a slot (line 0 the delay option, as for library macros). The walk knows
/// only the fire opcodes and ends at the first byte that is none, or at the slot's end.
MacroLines fireSlotLines(std::span<const std::uint8_t> slot);
/// The slot the lines make, closed by 0x00. Nothing when a line is no fire step or the steps
/// with their 0x00 need more than the slot's 24 bytes.
std::optional<FireSlot> fireSlotOf(const MacroLines& lines);

/// The insertions a fire slot offers (`CB_InsertFire`), in list order.
enum class FireInsert { DelayFront, DelayBack, AxisFront, AxisBack, RepeatStart, RepeatStop };
inline constexpr int kFireInsertCount = 6;
/// The lines with the chosen step put before or after step `step` (the fields are clamped:
/// delay 1..65535, X and Y -128..127, count 0..255); nothing when there is no such step.
std::optional<MacroLines> withFireStep(const MacroLines& lines, std::size_t step, FireInsert what,
                                       int delay, int x, int y, int count);

}  // namespace quill
