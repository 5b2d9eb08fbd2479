#pragma once

#include <optional>

#include "macros/input_capture.hpp"

namespace quill {

/// The Windows virtual-key code of an X11 keysym as the key's unshifted level gives it (XK_a for
/// the A key, XK_Shift_L for a Shift key); 0 for a keysym with no code. Both Shift keys give the
/// one Shift code, as the recorder takes them, and so do Ctrl and Alt.
int virtualKeyOfKeysym(unsigned long keysym);

/// The mouse button of an X11 button number (1 left, 2 middle, 3 right, 8 back, 9 forward);
/// nothing for the wheel's numbers and others.
std::optional<CaptureButton> captureButtonOfX11(int button);

}  // namespace quill
