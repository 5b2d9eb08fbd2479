#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "buttons/assembly_key.hpp"

namespace quill {

/// The macro name dialog (`TForm3`, title Str510 "Macro Name", buttons Str511 "OK" and Str512
/// "Cancel"). The name takes at most eight characters.
class MacroNameDialog {
 public:
  static constexpr std::size_t kMaxCharacters = 8;

  void FormCreate();
  bool open() const { return open_; }
  /// The edit's text changes (typing or pasting); text past eight characters is cut off.
  void setText(std::string_view utf8);
  /// Hands the text to `onConfirm` and closes.
  void IB_ConfirmClick();
  /// Empties the edit; the dialog stays open.
  void IB_CancelClick();
  void IB_CloseClick() { open_ = false; }

  std::string Edt_MacroName;
  std::function<void(const std::string& name)> onConfirm;

 private:
  bool open_ = false;
};

/// The key dialog (`TForm4`, title Str520 "Input One Key"): the last key pressed wins. Its
/// result line is the key name, " CODE:", then "82" (press) or "02" (release) and the usage.
class KeyInputDialog {
 public:
  /// `pressMode`: the macro editor inserts a key press (else a key release).
  void FormCreate(bool pressMode);
  bool open() const { return open_; }
  /// A key went down (Windows virtual-key code); a code the key table lacks enters "None".
  /// A key that arrives with Ctrl and Alt held together (AltGr and what it composes) is
  /// swallowed: it is no key of its own.
  void keyDown(int virtualKey, HeldModifiers held = {});
  /// "A CODE:8204" for A in press mode; empty before a key was taken.
  std::string resultText() const;
  /// Hands the shown name and the result line to `onConfirm` and closes; nothing without a key.
  void IB_ConfirmClick();
  /// Str512 "Cancel": forgets the key taken; the dialog stays open.
  void IB_CancelClick();
  void IB_CloseClick() { open_ = false; }

  std::string Edt_EditKey;
  std::uint8_t usage() const { return usage_; }
  bool pressMode() const { return pressMode_; }
  std::function<void(const std::string& name, const std::string& result)> onConfirm;

 private:
  bool open_ = false;
  bool pressMode_ = true;
  bool taken_ = false;
  std::uint8_t usage_ = 0;
};

/// The delay dialog (`TForm5`, title Str521 "Input Delay Time"): 1 to 65535 ms.
class DelayDialog {
 public:
  void FormCreate();
  bool open() const { return open_; }
  /// Whether a typed character is taken: the digits 0-9 and Backspace (0x08) only.
  static bool acceptsTypedCharacter(char32_t c);
  /// The edit's text changes: an empty text or a value of 0 or below becomes "1", a value
  /// above 65535 becomes "65535". Text that is no number (pasted) becomes "1".
  void setText(std::string_view text);
  void IB_ConfirmClick();
  /// Str512 "Cancel": empties the edit, which holds the shortest delay then; stays open.
  void IB_CancelClick() { setText({}); }
  void IB_CloseClick() { open_ = false; }

  std::string Edt_EditTime = "1";
  std::function<void(const std::string& text)> onConfirm;

 private:
  bool open_ = false;
};

}  // namespace quill
