/*
 * Records left-button presses and releases into a fire slot, and turns slot bytes into the step
 * lines the lists show and back again. LeftButtonCapture passes on only left-button events that
 * are not clicks on Record/Stop. It hands them to a sink such as FireRecorder, which adds each
 * step's pause as the mode says and stops once a step would not fit. start() must come before the
 * events, since leftButton ignores everything while not recording. fireSlotLines decodes the fire
 * opcodes of a slot, fireSlotOf encodes lines back into a slot, and withFireStep adds one new step
 * line.
 */
#include "gunfire/fire_recorder.hpp"

#include <algorithm>
#include <cstdio>

#include "macros/macro_code.hpp"

namespace quill {

void FireRecorder::start(FireDelayMode mode, int fixedDelayMs) {
  mode_ = mode;
  fixedDelay_ = std::clamp(fixedDelayMs, 0, 65535);
  recording_ = true;
  overflowed_ = false;
  // Clearing the last time means the first step after start gets no pause.
  previous_.reset();
  code_.clear();
}

void FireRecorder::leftButton(bool down, std::uint64_t ms) {
  if (!recording_) return;
  std::optional<int> delay;
  if (previous_ && mode_ != FireDelayMode::None) {
    // In Recorded mode the pause is the time since the last step, capped at 65535. Taking the
    // smaller of the two times first makes a clock that went back give 0 rather than wrap.
    // Example: previous 1000, now 1250 gives 250, stored as FE 00 FA.
    delay = mode_ == FireDelayMode::Fixed
                ? fixedDelay_
                : static_cast<int>(std::min<std::uint64_t>(ms - std::min(ms, *previous_), 65535));
  }
  // The step, its pause and the closing 0x00 must all fit the slot.
  const std::size_t need = (delay ? 3 : 0) + 1 + 1;
  // Example: 20 bytes recorded and a step with a pause needs 3 + 1 + 1 = 5, and 25 > 24, so the
  // step is dropped and recording ends.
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
  // Only recorded steps move the reference time, so a refused step leaves it unchanged.
  previous_ = ms;
}

FireSlot FireRecorder::slot() const {
  FireSlot s{};
  // At most size - 1 bytes are copied, so the last byte stays the 0x00 terminator.
  std::copy_n(code_.begin(), std::min(code_.size(), s.size() - 1), s.begin());
  return s;
}

void LeftButtonCapture::capture(const CaptureEvent& event) {
  if (event.source != CaptureEvent::Source::Button || event.button != CaptureButton::Left) return;
  // A press over the button is swallowed and remembered. Its release is then swallowed wherever
  // the pointer is, and that clears the mark.
  if (event.down ? overRecordButton_ : pressOnRecordButton_) {
    pressOnRecordButton_ = event.down;
    return;
  }
  // Only differences of the times count; a clock before its zero counts from there.
  sink_.leftButton(event.down, static_cast<std::uint64_t>(std::max<std::int64_t>(event.timeMs, 0)));
  // Called after the sink has seen the event, so the owner can notice that recording has just
  // stopped.
  if (afterEvent) afterEvent();
}

namespace {

bool isFireOpcode(std::uint8_t op) {
  switch (op) {
    case fireop::kLeftDown:
    case fireop::kLeftUp:
    case fireop::kRepeatEnd:
    case fireop::kRepeatStart:
    case fireop::kMove:
    case fireop::kDelay:
      return true;
    default:
      return false;
  }
}

std::string hex2(int v) {
  char buf[3];
  // Only the low byte is printed, so a clamped -5 becomes "FB".
  std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(v) & 0xFF);
  return buf;
}

}  // namespace

MacroLines fireSlotLines(std::span<const std::uint8_t> slot) {
  // The fire steps up to the first byte that is none, then closed as the decoder expects.
  std::vector<std::uint8_t> code;
  std::size_t at = 0;
  // Opcodes of unknown size count as one byte. A step whose operands would run past the slot's end
  // is dropped with everything after it.
  while (at < slot.size() && isFireOpcode(slot[at])) {
    const std::size_t size = opcodeSize(slot[at]).value_or(1);
    if (at + size > slot.size()) break;
    code.insert(code.end(), slot.begin() + static_cast<std::ptrdiff_t>(at),
                slot.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  }
  // A slot's own terminator is never copied, so one is appended here.
  code.push_back(fireop::kEnd);
  return decodeMacro(code).lines;
}

std::optional<FireSlot> fireSlotOf(const MacroLines& lines) {
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (stepType(lines[i]) < 0) return std::nullopt;
  const std::optional<std::vector<std::uint8_t>> code = encodeMacro(lines);
  if (!code || code->size() > kFireMacroSlotSize) return std::nullopt;
  // The last byte is the terminator, so it is left out of the opcode check.
  for (std::size_t at = 0; at + 1 < code->size();) {
    if (!isFireOpcode((*code)[at])) return std::nullopt;
    at += opcodeSize((*code)[at]).value_or(1);
  }
  FireSlot s{};
  std::copy(code->begin(), code->end(), s.begin());
  return s;
}

std::optional<MacroLines> withFireStep(const MacroLines& lines, std::size_t step, FireInsert what,
                                       int delay, int x, int y, int count) {
  // Step n sits on line n + 1, so that line must exist.
  if (step + 1 >= lines.size()) return std::nullopt;
  std::string line;
  bool after = false;
  switch (what) {
    case FireInsert::DelayFront:
    case FireInsert::DelayBack:
      line = "0 " + std::to_string(std::clamp(delay, 1, 65535));
      after = what == FireInsert::DelayBack;
      break;
    case FireInsert::AxisFront:
    case FireInsert::AxisBack:
      line = "3 04" + hex2(std::clamp(x, -128, 127)) + hex2(std::clamp(y, -128, 127));
      after = what == FireInsert::AxisBack;
      break;
    case FireInsert::RepeatStart:
      // A repeat start always goes before the step, and a repeat stop always goes after it.
      line = "7 FD" + hex2(std::clamp(count, 0, 255));
      break;
    case FireInsert::RepeatStop:
      line = "8 FC";
      after = true;
      break;
  }
  MacroLines out = lines;
  // Inserting at the step's own line puts the new line before the step; inserting one line later
  // puts it after.
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(step + (after ? 2 : 1)), line);
  return out;
}

}  // namespace quill
