#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "macros/macro_code.hpp"

namespace quill {

/// The editor's text model of one macro (`mmo_macro`). Line 0 says which delay option the macro
/// was made with ("00", "01" + the default delay, or "10"); lines 1 ... n are the steps in
/// playing order, each a type digit, a space and the step's text:
///   "0 50"                     delay of 50 ms            FE 00 32
///   "1 A CODE:8204"            key press (HID usage)      82 04
///   "2 Ctrl CODE:0101"         modifier release (bit)     01 01
///   "1 LeftKey CODE:00A1"      mouse button press         A1
///   "3 04FF05"                 pointer move X -1, Y 5     04 FF 05
///   "7 FD0A" / "8 FC"          repeat 10 times / its end  FD 0A / FC
/// Other parts of the program (the recorder) append and insert lines directly.
using MacroLines = std::vector<std::string>;

/// Which delays a recording keeps (`Gb_Delay`): the recorded ones, one default delay between
/// steps, or none.
enum class DelayOption { Record, Default, None };

/// The first character of a step line as a number; -1 for a line that starts otherwise.
int stepType(std::string_view line);

/// The memo line of one byte-code step.
std::string stepLine(const MacroStep& step);
/// The name a key step shows: modifiers by their virtual key, other keys by their usage.
std::string modifierStepName(std::uint8_t bit);
std::string keyStepName(std::uint8_t usage);

/// The key a press or release line is about: the line without its type prefix and its
/// " CODE:" tail. Press and release of one key share it.
std::string keyIdentity(std::string_view line);

/// The lines without step `step` (memo line step + 1); a key's press goes with its release.
/// Nothing when the step is not there or a press or release has no partner.
std::optional<MacroLines> linesWithoutStep(const MacroLines& lines, std::size_t step);
/// The first step whose line does not start with its type digit; nothing when all do.
std::optional<std::size_t> damagedStep(const MacroLines& lines);

/// A decoded macro: its lines and the delay option read from its first four delays.
struct DecodedMacro {
  MacroLines lines{"00"};
  DelayOption option = DelayOption::None;
  int defaultDelay = 0;  ///< the delay of the Default option; 0 for the others
};

/// The model of a byte code (terminator included or not). The walk stops at the terminator,
/// at a byte that is no opcode, at a step that runs past the code, or after 256 bytes.
DecodedMacro decodeMacro(std::span<const std::uint8_t> code);

/// The byte code of the model's steps as upper-case hex, terminator included ("FE003200").
/// Line 0 and lines that do not start with a step type add nothing.
std::string encodeHexText(const MacroLines& lines);

/// The byte code of the model, terminator included; nothing when it would pass the 256 bytes
/// of a library entry or holds text that is no hex.
std::optional<std::vector<std::uint8_t>> encodeMacro(const MacroLines& lines);

/// What the step list draws for a line: the picture of its type digit and its text.
struct StepLook {
  int type = -1;
  std::string text;
};
StepLook stepLook(std::string_view line);

/// Text entry rules of the editor's number fields, applied as the text changes.
/// The X and Y fields: a lone "-" stays while typing, an empty field reads "0", values are
/// clamped to -128 ... 127. Characters other than digits and "-" are dropped.
std::string clampAxisText(std::string_view text);
/// A field of whole numbers clamped to lo ... hi; an empty or unreadable text gives lo.
std::string clampNumberText(std::string_view text, int lo, int hi);

}  // namespace quill
