#pragma once

#include <QKeyEvent>

#include "buttons/assembly_key.hpp"

namespace quill {

/// A key as the key dialogs take it: its Windows virtual-key code (0 for a key the table does
/// not know, which the dialogs enter as "None") and the modifiers held with it.
struct KeyPress {
  int virtualKey = 0;
  HeldModifiers held;
};

/// Reads a toolkit key event. AltGr, and every key composed with it, arrives held with Ctrl and
/// Alt, as the system reports it to programs that read virtual keys.
KeyPress keyPressOf(const QKeyEvent& event);

}  // namespace quill
