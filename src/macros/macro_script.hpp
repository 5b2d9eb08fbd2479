#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "macros/macro_code.hpp"

namespace quill {

/// A macro as text, one step a line:
///   press KEY | release KEY | delay MS | move X Y | repeat N | endrepeat
/// KEY is a key name as the key picker shows it (compared without case), one of the mouse
/// buttons LeftKey, RightKey, MiddleKey, Forward, Backward, or a HID usage written 0xNN.
/// Ctrl, Shift, Alt, Left Windows and Right Windows are the modifier steps. Blank lines and
/// lines starting with "#" are skipped.

/// Why a script was refused: the line number (1 for the first) and what is wrong there.
struct ScriptError {
  std::size_t line = 0;
  std::string what;
};

/// The steps of a script, or the first error.
struct ParsedScript {
  std::vector<MacroStep> steps;
  std::optional<ScriptError> error;
};
ParsedScript parseMacroScript(std::string_view text);

/// The script of a byte code (its steps up to the terminator). Nothing when a byte is no
/// opcode or a modifier step holds no single known modifier.
std::optional<std::string> macroScript(std::span<const std::uint8_t> code);

}  // namespace quill
