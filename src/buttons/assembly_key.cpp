/*
 * Builds a combination of up to two keys plus Ctrl, Shift, Alt and Win boxes, keeping the edit
 * text, key names and two key usages in step. FormCreate opens the dialog; key presses and box
 * clicks count only while it is open. Confirm encodes the combination as code text, reports it and
 * closes; cancel clears the entry but stays open; close only closes.
 */
#include "buttons/assembly_key.hpp"

#include "buttons/key_codes.hpp"
#include "buttons/key_table.hpp"

namespace quill {

namespace {
constexpr int kLeftWindows = 0x5B, kRightWindows = 0x5C;
}

void AssemblyKeyDialog::clearEntry() {
  Edt_Assembly.clear();
  keyCount_ = 0;
  usage1_ = usage2_ = 0;
  modifierText_.clear();
  keyText_.clear();
  lastKeyName_.clear();
}

void AssemblyKeyDialog::FormCreate() {
  clearEntry();
  CB_Ctrl = CB_Shift = CB_Alt = CB_Win = false;
  open_ = true;
  editFocused = true;
}

std::uint8_t AssemblyKeyDialog::RefreshModify() const {
  // Modifier bits: Ctrl 0x01, Shift 0x02, Alt 0x04, Win 0x08; Ctrl and Alt checked gives 0x05.
  return static_cast<std::uint8_t>((CB_Ctrl ? 0x01 : 0) | (CB_Shift ? 0x02 : 0) |
                                   (CB_Alt ? 0x04 : 0) | (CB_Win ? 0x08 : 0));
}

void AssemblyKeyDialog::RefreshControl() {
  modifierText_.clear();
  auto add = [&](bool on, const char* name) {
    if (!on) return;
    if (!modifierText_.empty()) modifierText_ += "+";
    modifierText_ += name;
  };
  add(CB_Ctrl, "Ctrl");
  add(CB_Shift, "Shift");
  add(CB_Alt, "Alt");
  add(CB_Win, "Win");
}

void AssemblyKeyDialog::Edt_AssemblyKeyDown(int vk, HeldModifiers held) {
  if (!open_) return;
  if (keyCount_ >= 2) {
    // A third key starts a new combination from the boxes that are checked.
    lastKeyName_.clear();
    keyText_.clear();
    codeText.clear();
    RefreshControl();
    Edt_Assembly = modifierText_;
    keyCount_ = 0;
    usage1_ = usage2_ = 0;
  }
  // Windows keys and keys pressed with a held modifier add no key, since modifiers come only from
  // the boxes; the reset above still happens for them.
  if (vk == kLeftWindows || vk == kRightWindows || held.shift || held.alt || held.ctrl) return;
  const int index = keyIndexOfVirtualKey(vk);
  const std::string name(keyIndexName(index));
  lastKeyName_ = name;
  Edt_Assembly = Edt_Assembly.empty() ? name : Edt_Assembly + "+" + name;
  if (keyCount_ == 0) {
    keyText_ = name;
    usage1_ = keyIndexUsage(index);
  } else {
    keyText_ += "+" + name;
    usage2_ = keyIndexUsage(index);
  }
  ++keyCount_;
}

void AssemblyKeyDialog::modifierClick(bool& box, const char* name, bool checked) {
  if (!open_) return;
  box = checked;
  if (checked) {
    RefreshControl();
    // Rebuilding from the boxes always puts the modifiers in the order Ctrl, Shift, Alt, Win,
    // before the keys.
    Edt_Assembly = keyCount_ > 0 ? modifierText_ + "+" + keyText_ : modifierText_;
  } else if (!Edt_Assembly.empty()) {
    // Unchecking removes only that name from the edit text, whether it stands alone, first, or
    // after a plus.
    const std::string m = name;
    if (Edt_Assembly == m) {
      Edt_Assembly.clear();
    } else if (Edt_Assembly.rfind(m + "+", 0) == 0) {
      Edt_Assembly.erase(0, m.size() + 1);
    } else if (std::size_t at = Edt_Assembly.find("+" + m); at != std::string::npos) {
      Edt_Assembly.erase(at, m.size() + 1);
    }
    RefreshControl();
  }
  editFocused = true;
}

void AssemblyKeyDialog::IB_ConfirmClick() {
  if (!open_) return;
  // "02", the modifier byte, then both usages: Ctrl+Shift with one key of usage 0x04 gives
  // "02030400".
  codeText = "02" + hex2(RefreshModify()) + hex2(usage1_) + hex2(usage2_);
  displayText = Edt_Assembly;
  confirmed = true;
  if (onConfirmed) onConfirmed();
  open_ = false;
  if (onClosed) onClosed();
}

void AssemblyKeyDialog::IB_CancelClick() {
  if (!open_) return;
  clearEntry();
  CB_Ctrl = CB_Shift = CB_Alt = CB_Win = false;
  displayText.clear();
  codeText.clear();
  confirmed = false;
  editFocused = true;
}

void AssemblyKeyDialog::IB_CloseClick() {
  if (!open_) return;
  open_ = false;
  if (onClosed) onClosed();
}

}  // namespace quill
