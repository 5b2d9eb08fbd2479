#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "base/host.hpp"
#include "base/text_lookup.hpp"
#include "macros/input_dialogs.hpp"
#include "macros/macro_steps.hpp"
#include "macros/pc_library.hpp"

namespace quill {

/// The insert group's choices (`CB_Insert`), in list order.
enum class InsertChoice {
  DelayFront,
  DelayBack,
  KeyFront,
  KeyBack,
  AxisFront,
  AxisBack,
  RepeatStart,
  RepeatStop
};
inline constexpr int kInsertChoiceCount = 8;

/// The insert group (`Gb_Insert`) while it is open: the chosen insertion and its fields.
struct InsertGroup {
  /// Which fields the group shows for a choice.
  enum class Panel { Delay, Key, Axis, Repeat };

  bool visible = false;
  int CB_Insert = 0;
  std::string Edt_InsertDelay = "50";  ///< 1 ... 65535
  std::string edt_XAxisValue = "12";   ///< -128 ... 127
  std::string edt_YAxisValue = "12";
  std::string edt_Repeat = "10";  ///< 0 ... 255
  /// `IB_InsertRecDelay` / `IB_InsertDelayTime` / `IB_InsertNoDelay` for recorded keys.
  DelayOption delayOption = DelayOption::Record;
  /// The step list's top entry and selection when the group opened; Cancel restores them.
  int rememberedTop = 0;
  int rememberedSelection = -1;

  InsertChoice choice() const { return static_cast<InsertChoice>(CB_Insert); }
  Panel panel() const;
  /// The group's background picture for the choice.
  const char* background() const;
  /// The repeat field is shown but cannot be changed for the stop marker.
  bool repeatEnabled() const { return choice() != InsertChoice::RepeatStop; }
};

/// The three lists of the Macro page that have a pop-up panel.
enum class MacroList { Library, Mouse, Steps };
/// The pop-up panel shown, if any: `Pnl_PCMacro`, the mouse list's panel, `Pnl_DevContent`.
enum class PopupPanel { None, Library, Mouse, Steps };

/// The shown pop-up and where it stands in the window.
struct MacroPopups {
  PopupPanel shown = PopupPanel::None;
  int x = 0;
  int y = 0;

  void hide() { shown = PopupPanel::None; }
  /// Shows `panel` at the pointer, or above the pointer when it would reach past the bottom of
  /// the window.
  void showAt(PopupPanel panel, int pointerX, int pointerY, int panelHeight, int windowHeight);
};

/// The macro editor: the model of the macro shown on the Macro page, its hex view, its step
/// list and the operations that change a library entry through the model. Every change is
/// encoded into the entry and the library file is written; a change that would pass the
/// entry's 256 bytes is refused with Str103 and leaves everything as it was.
class MacroEditor {
 public:
  /// Where the shown macro comes from.
  enum class Source { None, Library, Mouse };

  MacroEditor(PcMacroLibrary& library, Host& host, TextLookup text, KeyInputDialog& keyDialog,
              DelayDialog& delayDialog)
      : library_(library),
        host_(host),
        text_(std::move(text)),
        keyDialog_(keyDialog),
        delayDialog_(delayDialog) {}

  /// Told after every change of the editor's view state.
  std::function<void()> onChanged;
  /// Told when writing the library file went wrong (or any other library result to show).
  std::function<void(LibraryResult)> onLibraryResult;

  // --- view state -------------------------------------------------------------------------------
  /// `mmo_macro`: line 0 the delay option, then one line per step; empty when nothing is shown.
  MacroLines mmo_macro;
  /// `mmo_wrscript`: the shown byte code as hex.
  std::string mmo_wrscript;
  /// `LB_macro`: the selected step (-1 for none) and the first step in view.
  int LB_macroIndex = -1;
  int LB_macroTopIndex = 0;
  /// Counts the times `LB_macroTopIndex` was set back (Cancel): the list then scrolls to it.
  int topIndexRestores = 0;
  /// `Gb_Delay`: the delay option recordings use, and `Edt_Delay` for the Default option.
  DelayOption Gb_Delay = DelayOption::Record;
  std::string Edt_Delay = "50";
  InsertGroup insert;

  Source source() const { return source_; }
  /// The library entry shown; -1 when the shown macro is not a library entry.
  int libraryEntry() const { return source_ == Source::Library ? entry_ : -1; }
  bool editable() const { return source_ == Source::Library && entry_ >= 0; }
  std::size_t stepCount() const { return mmo_macro.empty() ? 0 : mmo_macro.size() - 1; }
  /// What the step list draws for step `i`.
  StepLook step(std::size_t i) const { return stepLook(mmo_macro.at(i + 1)); }

  // --- showing a macro --------------------------------------------------------------------------
  /// Empties the memo, the step list and the hex view; nothing is shown afterwards.
  void clear();
  /// Shows library entry `index` (a click on `LB_PCMacroName`).
  void showLibraryEntry(int index);
  /// Shows a macro of the mouse, its byte code up to its length (a click on `LB_MacroName`).
  /// It can be looked at, not edited.
  void showMouseMacro(std::span<const std::uint8_t> code);
  /// Selects step `index` (-1 for none).
  void selectStep(int index);

  // --- the delay options ------------------------------------------------------------------------
  void chooseDelayOption(DelayOption option);
  /// `Edt_Delay` changes; only the Default option lets it be changed. Clamped to 1 ... 65535.
  void setDelayText(std::string_view text);

  // --- changing the steps -----------------------------------------------------------------------
  /// `Btn_DelClick`: removes the selected step, a key's press and release together. A press or
  /// release without its partner shows "Macro Content Error" and removes nothing.
  bool Btn_DelClick();
  /// `Btn_EditClick`: a delay opens the delay dialog, a key step the key dialog; their
  /// confirmation replaces the step.
  void Btn_EditClick();
  /// `Btn_InsertClick`: opens the insert group on its first choice.
  void Btn_InsertClick();
  void CB_InsertChange(int choice);
  void setInsertDelayText(std::string_view text);
  void setAxisText(bool x, std::string_view text);
  void setRepeatText(std::string_view text);
  void chooseInsertDelayOption(DelayOption option);
  /// Where steps recorded into the open insert group go in `mmo_macro` (a line index).
  std::size_t recordedStepsLine() const;
  /// Puts recorded step lines where the open insert group's choice says; OK then keeps them.
  void insertRecordedLines(const MacroLines& lines);
  /// `Btn_OK`: inserts the chosen step and closes the group.
  bool Btn_OKClick();
  /// `Btn_Cancel`: closes the group, throws away steps recorded into it and restores the view.
  void Btn_CancelClick();

  /// Encodes `lines` into the shown library entry and writes the library file; the selection
  /// becomes `selection`. Refused with Str103 when the code would not fit; the recorder ends a
  /// recording through this too.
  bool apply(MacroLines lines, int selection);

 private:
  void changed() {
    if (onChanged) onChanged();
  }
  void showCode(std::span<const std::uint8_t> code);
  /// The shown entry's stored byte code decoded again.
  void reloadEntry();
  std::string text(std::string_view key) const { return text_ ? text_(key) : std::string(); }

  PcMacroLibrary& library_;
  Host& host_;
  TextLookup text_;
  KeyInputDialog& keyDialog_;
  DelayDialog& delayDialog_;
  Source source_ = Source::None;
  int entry_ = -1;
};

}  // namespace quill
