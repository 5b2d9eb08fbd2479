// Keys and buttons of the whole-screen X11 capture: keysyms to the virtual keys the recorder
// takes, and X11 button numbers to mouse buttons.
#include "capture/x11_keys.hpp"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

#include "buttons/key_table.hpp"

namespace quill {
namespace {

TEST(X11Keys, KeysymsGiveTheVirtualKeysOfTheKeyTable) {
  struct Case {
    unsigned long keysym;
    const char* name;  // the key table's name of the virtual key; "None" for no key
  };
  const Case cases[] = {
      {XK_a, "A"},
      {XK_Z, "Z"},
      {XK_0, "0"},
      {XK_9, "9"},
      {XK_KP_0, "0 (numeric pad)"},
      {XK_KP_9, "9 (numeric pad)"},
      {XK_KP_Add, "Add (numeric pad)"},
      {XK_KP_End, "End"},  // the pad without Num Lock
      {XK_F1, "F1"},
      {XK_F24, "F24"},
      {XK_Shift_L, "Shift"},
      {XK_Shift_R, "Shift"},
      {XK_Control_R, "Ctrl"},
      {XK_Alt_L, "Alt"},
      {XK_Super_L, "Left Windows"},
      {XK_Super_R, "Right Windows"},
      {XK_ISO_Level3_Shift, "Right Alt"},
      {XK_space, "Space bar"},
      {XK_Return, "Enter"},
      {XK_KP_Enter, "Enter"},
      {XK_BackSpace, "Backspace"},
      {XK_Escape, "Esc"},
      {XK_Prior, "Page Up"},
      {XK_Print, "Print Screen"},
      {XK_semicolon, "OEM_1"},
      {XK_grave, "OEM_3"},
      {XK_apostrophe, "OEM_7"},
      {XK_minus, "OEM_Minus"},
      {XK_eacute, "None"},
      {XK_dead_acute, "None"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int vk = virtualKeyOfKeysym(c.keysym);
    EXPECT_EQ(std::string(keyIndexName(keyIndexOfVirtualKey(vk))), c.name);
  }
}

TEST(X11Keys, ButtonNumbersGiveTheFiveButtonsAndNotTheWheel) {
  const std::optional<CaptureButton> expected[] = {
      std::nullopt,           CaptureButton::Left, CaptureButton::Middle,
      CaptureButton::Right,   std::nullopt,        std::nullopt,
      std::nullopt,           std::nullopt,        CaptureButton::Backward,
      CaptureButton::Forward, std::nullopt};
  for (int button = 0; button <= 10; ++button)
    EXPECT_EQ(captureButtonOfX11(button), expected[button]) << button;
}

}  // namespace
}  // namespace quill
