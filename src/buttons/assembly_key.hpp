#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quill {

/// Modifier keys held while a key is pressed.
struct HeldModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

/// The assembly-key dialog (`TForm2`, title Str500 "Assembly Key"): builds a keyboard
/// combination code from up to four modifier boxes and up to two keys typed into its edit.
/// Modifiers come only from the boxes; held modifier keys and the Windows keys add nothing.
class AssemblyKeyDialog {
 public:
  /// `FormCreate`: an empty dialog, opened. The handed-over results are left alone; the
  /// opener clears them.
  void FormCreate();
  bool open() const { return open_; }

  /// `Edt_AssemblyKeyDown`: a key went down in the edit (Windows virtual-key code).
  void Edt_AssemblyKeyDown(int virtualKey, HeldModifiers held);
  /// The four modifier boxes; `checked` is the box's new state.
  void CB_CtrlClick(bool checked) { modifierClick(CB_Ctrl, "Ctrl", checked); }
  void CB_ShiftClick(bool checked) { modifierClick(CB_Shift, "Shift", checked); }
  void CB_AltClick(bool checked) { modifierClick(CB_Alt, "Alt", checked); }
  void CB_WinClick(bool checked) { modifierClick(CB_Win, "Win", checked); }
  /// Modifier bits of the checked boxes: Ctrl 0x01, Shift 0x02, Alt 0x04, Win 0x08.
  std::uint8_t RefreshModify() const;
  /// Rebuilds the modifier text from the boxes.
  void RefreshControl();

  /// Str501 "Confirm": hands the edit text and the code over, sets the confirmed flag, runs
  /// `onConfirmed` and closes.
  void IB_ConfirmClick();
  /// Str502 "Clear": empties everything and stays open.
  void IB_CancelClick();
  /// Closes without handing anything over.
  void IB_CloseClick();

  // --- view state -------------------------------------------------------------------------------
  bool CB_Ctrl = false, CB_Shift = false, CB_Alt = false, CB_Win = false;
  std::string Edt_Assembly;  ///< the text the edit shows
  bool editFocused = false;  ///< the edit has the focus (given back after every box click)
  int keyCount() const { return keyCount_; }
  std::uint8_t firstUsage() const { return usage1_; }
  std::uint8_t secondUsage() const { return usage2_; }
  const std::string& modifierText() const { return modifierText_; }
  const std::string& keyText() const { return keyText_; }

  // --- results handed to the main window ------------------------------------------------------
  bool confirmed = false;
  std::string displayText;
  std::string codeText;

  /// Run on Confirm (after the results are set) and on every close, Confirm included.
  std::function<void()> onConfirmed;
  std::function<void()> onClosed;

 private:
  void modifierClick(bool& box, const char* name, bool checked);
  void clearEntry();

  bool open_ = false;
  int keyCount_ = 0;
  std::uint8_t usage1_ = 0, usage2_ = 0;
  std::string modifierText_, keyText_, lastKeyName_;
};

}  // namespace quill
