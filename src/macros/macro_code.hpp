#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/image_map.hpp"

namespace quill {

/// Opcodes of the macro byte code the mouse plays. Every value is big-endian.
namespace op {
inline constexpr std::uint8_t kEnd = 0x00;
inline constexpr std::uint8_t kModifierPress = 0x81;    ///< + one modifier bit
inline constexpr std::uint8_t kModifierRelease = 0x01;  ///< + one modifier bit
inline constexpr std::uint8_t kKeyPress = 0x82;         ///< + HID keyboard usage
inline constexpr std::uint8_t kKeyRelease = 0x02;       ///< + HID keyboard usage
inline constexpr std::uint8_t kMove = 0x04;             ///< + signed X, signed Y
inline constexpr std::uint8_t kDelay = 0xFE;            ///< + milliseconds, high byte first
inline constexpr std::uint8_t kRepeatStart = 0xFD;      ///< + count
inline constexpr std::uint8_t kRepeatEnd = 0xFC;        ///< also the page filler
/// Mouse buttons: the button bit + 0x20, + 0x80 for a press.
inline constexpr std::uint8_t kButtonRelease = 0x20;
inline constexpr std::uint8_t kButtonPressFlag = 0x80;
}  // namespace op

/// Longest byte code of one macro, terminator included.
inline constexpr std::size_t kMaxMacroCodeSize = 256;

/// Bytes a step of this opcode takes, operands included; nothing for a byte that is no opcode.
std::optional<std::size_t> opcodeSize(std::uint8_t opcode);

/// Length of the byte code at the start of `code`, terminator included, found by stepping
/// opcode by opcode. Nothing when a byte is no opcode, a step runs past the end of `code` or
/// past `limit` bytes, or no terminator comes first.
std::optional<std::size_t> byteCodeLength(std::span<const std::uint8_t> code,
                                          std::size_t limit = kMaxMacroCodeSize);

/// Length of the byte code of a Flash slot: the first offset that starts three zero bytes, plus
/// one. The slot's end counts as zeros, so the length is at most the slot's size.
std::size_t flashCodeLength(std::span<const std::uint8_t> slot);

/// One step of a byte code.
struct MacroStep {
  std::uint8_t opcode = 0;
  std::uint8_t a = 0;  ///< first operand (modifier, usage, X, delay high byte, count)
  std::uint8_t b = 0;  ///< second operand (Y, delay low byte)
};

/// The steps of a byte code up to its terminator (not included). Nothing for a code that
/// `byteCodeLength` refuses.
std::optional<std::vector<MacroStep>> decodeSteps(std::span<const std::uint8_t> code);

/// A step as a line of text: "press Ctrl", "release A", "press Left Button", "move 5 -3",
/// "delay 100", "repeat 3", "endrepeat".
std::string stepText(const MacroStep& step);

// --- names -------------------------------------------------------------------------------------

/// A stored name: eight UTF-16 code units, high byte first, zero-filled.
using MacroName = std::array<std::uint8_t, kMacroNameSize>;

/// The name of UTF-8 text, cut after eight UTF-16 units and never inside a surrogate pair.
/// Text that is no valid UTF-8 gives U+FFFD for each bad byte.
MacroName encodeMacroName(std::string_view utf8);
/// The name as shown: one character per unit up to the first zero unit (pairs joined).
std::string decodeMacroName(const MacroName& name);
/// A name of all zeros.
bool macroNameEmpty(const MacroName& name);
/// Whether the first unit holds an FF byte: the EEPROM store reads such a record as absent,
/// so the mouse cannot keep the name.
bool macroNameUnstorable(const MacroName& name);

/// A macro as a value: what the mouse's store keeps of it, and what a library or an editor
/// hands it.
struct MacroValue {
  MacroName name{};
  /// The byte code; bytes after the terminator are ignored.
  std::vector<std::uint8_t> code;
};

/// The function code of a button that runs the macro whose byte code starts at `address`.
std::array<std::uint8_t, 4> macroFunctionCode(std::uint16_t address);
/// The address a macro function code points at (`10 hh ll 00`); nothing for any other code,
/// the fire-macro codes `10 .. .. FF` included.
std::optional<std::uint16_t> macroCodeAddress(std::span<const std::uint8_t> code);

}  // namespace quill
