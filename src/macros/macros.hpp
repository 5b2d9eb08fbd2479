#pragma once

#include <vector>

#include "image/edit_context.hpp"
#include "macros/input_dialogs.hpp"
#include "macros/macro_source.hpp"

namespace quill {

/// Device macros, the PC macro library, the macro editor, fire macros and gun presets: the Macro
/// and fire-macro pages. Holds the lists the button map names macro and fire-macro codes from.
class Macros : public MacroSource {
 public:
  explicit Macros(EditContext ctx) : ctx_(std::move(ctx)) {}

  std::vector<MacroListEntry> deviceMacros() const override { return deviceList; }
  std::optional<std::array<std::string, 10>> customGunCodes() const override { return gunCodes; }
  std::vector<ScriptEntry> fireScripts() const override { return scriptList; }

  /// `LB_Name`: the device macros in list order.
  std::vector<MacroListEntry> deviceList;
  /// `LB_Script`: the fire macros of the engineer page.
  std::vector<ScriptEntry> scriptList;
  /// The custom gun codes of "Fire Macro.bin"; nothing when the custom list is not in use.
  std::optional<std::array<std::string, 10>> gunCodes;

  // The macro editor's small dialogs.
  MacroNameDialog nameDialog;  ///< `TForm3`
  KeyInputDialog keyDialog;    ///< `TForm4`
  DelayDialog delayDialog;     ///< `TForm5`

  /// Tells the window that the macros' view state (the dialogs included) changed.
  void changed() { ctx_.changed(ViewPart::Macros); }

 private:
  EditContext ctx_;
};

}  // namespace quill
