#include "gunfire/fire_recorder.hpp"

#include <algorithm>

namespace quill {

void FireRecorder::start(FireDelayMode mode, int fixedDelayMs) {
  mode_ = mode;
  fixedDelay_ = std::clamp(fixedDelayMs, 0, 65535);
  recording_ = true;
  overflowed_ = false;
  previous_.reset();
  code_.clear();
}

void FireRecorder::leftButton(bool down, std::uint64_t ms) {
  if (!recording_) return;
  std::optional<int> delay;
  if (previous_ && mode_ != FireDelayMode::None) {
    delay = mode_ == FireDelayMode::Fixed
                ? fixedDelay_
                : static_cast<int>(std::min<std::uint64_t>(ms - std::min(ms, *previous_), 65535));
  }
  // The step, its pause and the closing 0x00 must all fit the slot.
  const std::size_t need = (delay ? 3 : 0) + 1 + 1;
  if (code_.size() + need > kFireMacroSlotSize) {
    overflowed_ = true;
    recording_ = false;
    return;
  }
  if (delay) {
    code_.push_back(fireop::kDelay);
    code_.push_back(static_cast<std::uint8_t>(*delay >> 8));
    code_.push_back(static_cast<std::uint8_t>(*delay & 0xFF));
  }
  code_.push_back(down ? fireop::kLeftDown : fireop::kLeftUp);
  previous_ = ms;
}

FireSlot FireRecorder::slot() const {
  FireSlot s{};
  std::copy_n(code_.begin(), std::min(code_.size(), s.size() - 1), s.begin());
  return s;
}

}  // namespace quill
