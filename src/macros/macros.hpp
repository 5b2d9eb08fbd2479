#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "buttons/macro_source.hpp"
#include "image/edit_context.hpp"
#include "macros/input_dialogs.hpp"
#include "macros/macro_code.hpp"
#include "macros/macro_editor.hpp"
#include "macros/macro_stores.hpp"
#include "macros/pc_library.hpp"

namespace quill {

/// What the macros ask of the rest of the editor. Unset hooks do nothing.
struct MacroHooks {
  /// Around every write of the macro store: the presence poll stopped and the busy window
  /// shown, then both restored.
  std::function<void()> beforeWrites;
  std::function<void()> afterWrites;
  /// Before a deletion: the button map notes which buttons of all three profiles run which
  /// device macro (by their codes).
  std::function<void()> noteMacroButtons;
  /// After it: those buttons point at their macro's new place, and the deleted macro's buttons
  /// get their default functions. Writes nothing: the save that follows does.
  std::function<void(int removed)> repointMacroButtons;
  /// The device macro list changed: the button labels name macros anew.
  std::function<void()> listChanged;
};

/// A device macro as the store holds it.
struct DeviceMacro {
  std::string name;
  std::uint16_t address = 0;
  /// Name bytes plus byte code (EEPROM); the slot's byte-code length (Flash).
  std::size_t length = 0;
  std::vector<std::uint8_t> code;  ///< terminator included
};

/// Device macros, the PC macro library, the macro editor, fire macros and gun presets: the Macro
/// and fire-macro pages. Holds the lists the button map names macro and fire-macro codes from.
class Macros : public MacroSource {
 public:
  explicit Macros(EditContext ctx, MacroHooks hooks = {})
      : editor(library, ctx.host, ctx.text, keyDialog, delayDialog),
        ctx_(std::move(ctx)),
        hooks_(std::move(hooks)) {
    wireEditor();
  }
  Macros(const Macros&) = delete;
  Macros& operator=(const Macros&) = delete;

  std::vector<MacroListEntry> deviceMacros() const override { return deviceList; }
  std::optional<std::array<std::string, 10>> customGunCodes() const override { return gunCodes; }
  std::vector<ScriptEntry> fireScripts() const override { return scriptList; }

  /// `LB_Name` and `LB_MacroName`: the device macros in list order.
  std::vector<MacroListEntry> deviceList;
  /// The selected entry of the device list; -1 for none.
  int LB_MacroNameIndex = -1;
  /// `LB_Script`: the fire macros of the engineer page.
  std::vector<ScriptEntry> scriptList;
  /// The custom gun codes of "Fire Macro.bin"; nothing when the custom list is not in use.
  std::optional<std::array<std::string, 10>> gunCodes;

  // The macro editor's small dialogs.
  MacroNameDialog nameDialog;  ///< `TForm3`
  KeyInputDialog keyDialog;    ///< `TForm4`
  DelayDialog delayDialog;     ///< `TForm5`

  // --- the mouse's macro store ------------------------------------------------------------------
  /// Rebuilds the store and the lists from the image's macro blocks of the kind (after a read,
  /// a file load, a preset or restored defaults), and puts the store's packed form back.
  void refreshFromImage(StorageKind kind);
  /// The store's kind as last refreshed.
  StorageKind storeKind() const { return kind_; }
  /// The stored macros in list order.
  std::vector<DeviceMacro> deviceMacroDetails() const;
  /// Bytes of the EEPROM area in use; slots in use for Flash.
  std::size_t storeUsed() const;
  /// 512 bytes (EEPROM) or 32 slots (Flash).
  std::size_t storeCapacity() const;

  /// `Btn_AddMacroClick` for a macro handed over by the library or the editor: stores it and
  /// saves. A refused one changes nothing and writes nothing; the window hears why (a full
  /// store is ignored without a message).
  MacroAddResult addToMouse(const MacroValue& macro);
  /// `Btn_DelMacroClick` for the selected entry of the device list.
  bool Btn_DelMacroClick() { return deleteFromMouse(LB_MacroNameIndex); }
  /// Deletes device macro `index`, re-points the buttons and saves.
  bool deleteFromMouse(int index);
  /// `Btn_SaveMacroClick`: the profiles and the macro store, written to the mouse.
  bool Btn_SaveMacroClick();
  /// `Btn_DevExportClick`: asks for a file name and writes the device macro file.
  bool Btn_DevExportClick();
  bool exportDeviceMacros(const std::string& path);
  /// `Btn_ImportBaseMacroClick`: asks for a file and loads it into the mouse.
  bool Btn_ImportBaseMacroClick();
  /// Replaces the mouse's macros by a device macro file and writes them (not the profiles).
  /// A short or unreadable file changes nothing.
  bool importDeviceMacros(const std::string& path);

  /// The message shown for a refusal; empty for none.
  std::string addResultText(MacroAddResult result) const;

  // --- the PC macro library ---------------------------------------------------------------------
  /// The library the window lists and the editor works on.
  PcMacroLibrary library;
  /// `CheckPCMacro`: loads the library from `dataDir` when one is chosen (the programs'
  /// --data-dir), else from the layout's folder when one is named, else from the user's data
  /// folder; a missing file is made from the built-in library.
  void CheckPCMacro(const std::string& orgPath, const std::string& dataDir = {});
  /// The message for a library result; empty for none.
  std::string libraryResultText(LibraryResult result) const;

  // --- the Macro page's lists, pop-ups and editor ------------------------------------------------
  /// The macro editor: the model of the shown macro and the step operations.
  MacroEditor editor;
  /// The selected entry of the library list (`LB_PCMacroName`); -1 for none.
  int LB_PCMacroNameIndex = -1;
  /// The pop-up panel shown over the lists.
  MacroPopups popups;

  /// A click on the library list: shows that entry in the editor.
  void LB_PCMacroNameClick(int index);
  /// A click on the mouse's list: shows that macro (not editable).
  void LB_MacroNameClick(int index);
  /// A left click on the step list selects the step and hides the pop-ups.
  void LB_macroClick(int step);
  /// A right press on a list selects the entry under the pointer as a left click would; a
  /// press below the last entry (`row` -1) clears the list's selection and hides the pop-ups.
  void listRightPress(MacroList list, int row);
  /// Releasing the right button opens that list's panel at the pointer; the step panel only
  /// while a library entry and a step are selected.
  void listRightRelease(MacroList list, int x, int y, int panelHeight, int windowHeight);

  // The library panel (`Pnl_PCMacro`) and the mouse list's panel. Each hides the pop-ups.
  /// `Btn_NewMacroClick` (and the page's `Btn_New`): the name dialog for a new entry.
  void Btn_NewMacroClick();
  /// `Btn_NewNameClick`: the name dialog renames the selected entry.
  void Btn_NewNameClick();
  void Btn_DelPCMacroClick();
  void Btn_ImportOneClick();
  void Btn_ImportClick();
  void Btn_ExportOneClick();
  void Btn_ExportClick();
  /// `Btn_AddMacroClick`: the selected library entry into the mouse.
  void Btn_AddMacroClick();
  /// The library's result told to the user when there is something to tell.
  void reportLibrary(LibraryResult result);

  /// Tells the window that the macros' view state (the dialogs included) changed.
  void changed() { ctx_.changed(ViewPart::Macros); }

 private:
  bool mouseWritable() const;
  void wireEditor();
  /// After the library list changed: the selection on `index` (or none) and the editor on it.
  void librarySelect(int index);
  /// The store into the image's raw blocks and `DataBuf`, and the lists from the store.
  void storeToImage();
  void fillLists();
  bool writeStore(bool withProfiles);
  bool writeBlock(std::size_t address, std::span<const std::uint8_t> bytes);

  EditContext ctx_;
  MacroHooks hooks_;
  StorageKind kind_ = StorageKind::I2C;
  EepromMacroStore eeprom_;
  FlashMacroStore flash_;
};

}  // namespace quill
