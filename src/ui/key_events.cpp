/*
 * Turns a Qt key event into a KeyPress: the key table gives the virtual key from the key and
 * modifier bits, and Shift, Ctrl and Alt come from the modifiers.
 */
#include "ui/key_events.hpp"

#include "buttons/key_table.hpp"

namespace quill {

KeyPress keyPressOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  KeyPress k;
  k.virtualKey = virtualKeyFromQtKey(event.key(), static_cast<std::uint32_t>(mods));
  k.held.shift = (mods & Qt::ShiftModifier) != 0;
  k.held.ctrl = (mods & Qt::ControlModifier) != 0;
  k.held.alt = (mods & Qt::AltModifier) != 0;
  if (event.key() == Qt::Key_AltGr || (mods & Qt::GroupSwitchModifier) != 0)
    k.held.ctrl = k.held.alt = true;
  return k;
}

}  // namespace quill
