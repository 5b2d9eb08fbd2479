/*
 * Holds the state and handlers of three macro dialogs: a name edit cut to eight characters, a key
 * picker that keeps the last key pressed and builds a press or release code line, and a delay edit
 * held to 1..65535. Each FormCreate resets its edit and opens the dialog. Confirm hands the text
 * to onConfirm once and closes, so a second confirm does nothing until FormCreate runs again.
 */
#include "macros/input_dialogs.hpp"

#include <cctype>

#include "buttons/key_codes.hpp"
#include "buttons/key_table.hpp"

namespace quill {

namespace {

/// Byte length of the first `n` characters of UTF-8 text (all of it when it has fewer).
std::size_t prefixOfCharacters(std::string_view s, std::size_t n) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and every other byte starts one; the offset
    // where the (n+1)th start appears is the cut, so "abcdefghij" with n 8 gives 8.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == n) return i;
      ++chars;
    }
  }
  return s.size();
}

}  // namespace

// --- name dialog -----------------------------------------------------------------------------

void MacroNameDialog::FormCreate() {
  Edt_MacroName.clear();
  open_ = true;
}

void MacroNameDialog::setText(std::string_view utf8) {
  Edt_MacroName = std::string(utf8.substr(0, prefixOfCharacters(utf8, kMaxCharacters)));
}

void MacroNameDialog::IB_ConfirmClick() {
  if (!open_) return;
  open_ = false;
  if (onConfirm) onConfirm(Edt_MacroName);
}

void MacroNameDialog::IB_CancelClick() {
  Edt_MacroName.clear();
}

// --- key dialog ------------------------------------------------------------------------------

void KeyInputDialog::FormCreate(bool pressMode) {
  pressMode_ = pressMode;
  Edt_EditKey.clear();
  usage_ = 0;
  taken_ = false;
  open_ = true;
}

void KeyInputDialog::keyDown(int virtualKey, HeldModifiers held) {
  // Ctrl with Alt leaves any key taken earlier as it was.
  if (!open_ || (held.ctrl && held.alt)) return;
  const int index = keyIndexOfVirtualKey(virtualKey);
  Edt_EditKey = std::string(keyIndexName(index));
  usage_ = keyIndexUsage(index);
  taken_ = true;
}

std::string KeyInputDialog::resultText() const {
  if (!taken_) return {};
  return Edt_EditKey + " CODE:" + (pressMode_ ? "82" : "02") + hex2(usage_);
}

void KeyInputDialog::IB_ConfirmClick() {
  if (!open_ || !taken_) return;
  open_ = false;
  if (onConfirm) onConfirm(Edt_EditKey, resultText());
}

void KeyInputDialog::IB_CancelClick() {
  Edt_EditKey.clear();
  usage_ = 0;
  taken_ = false;
}

// --- delay dialog ----------------------------------------------------------------------------

void DelayDialog::FormCreate() {
  Edt_EditTime = "1";
  open_ = true;
}

bool DelayDialog::acceptsTypedCharacter(char32_t c) {
  return (c >= U'0' && c <= U'9') || c == 0x08;
}

void DelayDialog::setText(std::string_view text) {
  // Read as a whole number; digits past what any delay needs only make it larger.
  long long value = 0;
  bool number = !text.empty();
  bool negative = false;
  std::size_t i = 0;
  if (number && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    i = 1;
    number = text.size() > 1;
  }
  for (; number && i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      number = false;
      break;
    }
    // Accumulation stops once past 65535, so a long run of digits cannot overflow and still reads
    // as too large, giving "65535".
    if (value <= 65535) value = value * 10 + (text[i] - '0');
  }
  // A lone sign, "-5", "0" and "12a" all become "1"; accepted text is kept as typed, so "+12" and
  // "007" stay unchanged.
  if (!number || negative || value <= 0)
    Edt_EditTime = "1";
  else if (value > 65535)
    Edt_EditTime = "65535";
  else
    Edt_EditTime = std::string(text);
}

void DelayDialog::IB_ConfirmClick() {
  if (!open_) return;
  open_ = false;
  if (onConfirm) onConfirm(Edt_EditTime);
}

}  // namespace quill
