#pragma once

#include <cstdint>
#include <string_view>

namespace quill {

/// The keyboard key table: key index 0..143, each with the Windows virtual-key codes that give
/// it, its name and the HID keyboard usage the mouse plays for it. The assembly-key dialog and
/// the key dialogs of the macro editor take pressed keys through it.
inline constexpr int kKeyIndexCount = 144;

/// Key index of a Windows virtual-key code; 0 ("None") for a code not in the table.
int keyIndexOfVirtualKey(int virtualKey);
/// Name of a key index ("A", "Left Shift"); empty outside 0..143.
std::string_view keyIndexName(int index);
/// HID keyboard usage of a key index; 0 when the index has none.
std::uint8_t keyIndexUsage(int index);
/// The first virtual-key code of a key index; 0 when it has none.
int virtualKeyOfIndex(int index);
/// Key index whose name equals `name` without regard to case; -1 when none does.
int keyIndexByName(std::string_view name);

/// Modifier flags of a toolkit key event, as plain numbers so the table needs no toolkit header.
/// They are the values of Qt::KeyboardModifier.
namespace qtmod {
inline constexpr std::uint32_t Shift = 0x02000000;
inline constexpr std::uint32_t Control = 0x04000000;
inline constexpr std::uint32_t Alt = 0x08000000;
inline constexpr std::uint32_t Meta = 0x10000000;
inline constexpr std::uint32_t Keypad = 0x20000000;
}  // namespace qtmod

/// The Windows virtual-key code of a toolkit key event (a Qt::Key value and its modifier flags),
/// the same on every platform. Keys of the numeric pad come with the Keypad flag and map to the
/// numeric-pad codes; printable keys map by the US layout's key caps, so shifted symbols give
/// the code of the key that carries them ('!' gives '1'). Returns 0 for a key with no code.
int virtualKeyFromQtKey(int qtKey, std::uint32_t qtModifiers);

}  // namespace quill
