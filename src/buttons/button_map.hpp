#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "buttons/assembly_key.hpp"
#include "buttons/button_pages.hpp"
#include "buttons/key_codes.hpp"
#include "buttons/key_picker.hpp"
#include "buttons/macro_source.hpp"
#include "fire/fire_source.hpp"
#include "image/edit_context.hpp"
#include "lighting/lighting_source.hpp"
#include "resources/language.hpp"
#include "resources/layout_language.hpp"
#include "resources/layout_options.hpp"
#include "tracking/tracking_source.hpp"

namespace quill {

/// The read interfaces of the subsystems the button map names codes from.
struct ButtonMapSources {
  const TrackingSource& tracking;
  FireKeySource& fire;
  const MacroSource& macros;
  const LightingSource& lighting;
  ButtonPages& pages;
};

/// What an assignment did.
struct AssignResult {
  bool ok = false;
  std::string name;     ///< the label the button shows
  std::string code;     ///< the code it holds, eight hex digits
  std::string message;  ///< why it failed
};

/// Entries of the key code table: twelve buttons of three profiles, then the nine combo slots.
inline constexpr int kKeyCodeTextCount = 45;

/// Where the picker was opened from.
enum class PickerSource { UserPage, EngineerPage };

/// Where an engineer-page key button sits, for placing the picker beside it.
struct EngineerButtonPlace {
  Rect button;       ///< the button inside its group box
  Rect group;        ///< `gbProfile1` ... `gbProfile3`, or `gbComboKey` for combo slots
  Rect pageControl;  ///< `Pg_Parameter`
};

/// The button map: the key function codes of the three profiles and the combo slots, the
/// user-page button labels and the engineer-page key buttons, the key picker, profile switching,
/// the profile-switch settings, the assembly-key dialog and the combination switches. Owned by
/// the Editor; every change is written to the mouse at once unless `UpdatingUI` is set.
class ButtonMap {
 public:
  ButtonMap(EditContext ctx, ButtonMapSources sources);
  ButtonMap(const ButtonMap&) = delete;
  ButtonMap& operator=(const ButtonMap&) = delete;

  // --- configuration ----------------------------------------------------------------------------
  /// The `[org]` options (BE_Enable and GD_Enable shape the picker and the profile writes).
  void setLayoutOptions(const LayoutOptions& options);
  const LayoutOptions& layoutOptions() const { return options_; }
  /// The stored values of the current language's layout: the Game and Third Mode button flags,
  /// the gun-key switch flag, the picker widths and the list item height.
  void setLayoutValues(const LayoutStoredValues& values);
  void setPickerWidths(int main, int special, int other) { picker.setWidths(main, special, other); }

  /// A text of the current language by key; empty when missing.
  std::string languageText(std::string_view key) const { return text(key); }

  // --- codes ------------------------------------------------------------------------------------
  std::string ItemToKeyCode(int item);
  std::string KeyCodeToName(std::string_view code);
  /// The state `ItemToKeyCode` reads, as it stands now.
  ItemCodeInputs itemCodeInputs() const;
  /// Fire key n (1..3) as the naming rules see it.
  FireKeySetting fireKey(int n) const;
  /// The names of the image's codes of the three profiles, entry 12(p-1) + k - 1.
  std::array<std::string, 36> profileNames();
  /// Whether a name is that of a key of the kind in the current language.
  bool isKeyOfKind(std::string_view name, KeyKind kind) const;
  /// The code text of button k (1..12) of profile p (1..3) as the image holds it.
  std::string imageCode(int p, int k) const;
  /// The key code table as the image holds it: entry 0..44 (buttons of profiles 1-3, then the
  /// combo slots), eight hex digits; empty for another entry.
  std::string codeText(int entry) const;
  /// Puts a code into the image for button k of profile p. Writes nothing to the mouse.
  void storeButtonCode(int p, int k, const KeyCode& code);

  /// Gives button `button` (1..12) of profile `profile` (1..3) a code and stores the profiles in
  /// the mouse, as a picker click would, without the picker. The label shows `name`, or the
  /// code's own name. The last Left Key of Office Mode keeps its function: refused, nothing
  /// written.
  AssignResult assign(int profile, int button, const KeyCode& code, std::string_view name = {});

  // --- showing the image ------------------------------------------------------------------------
  /// After the key code table was rebuilt from the image: the profile settings, the engineer
  /// key buttons and combo buttons, the combination settings and the shown profile's labels.
  void refreshFromImage();
  /// The twelve user-page labels from profile p's table entries (1..3).
  void RefreshProfileKeys(int p);
  void RefreshProfile1Keys() { RefreshProfileKeys(1); }
  void RefreshProfile2Keys() { RefreshProfileKeys(2); }
  void RefreshProfile3Keys() { RefreshProfileKeys(3); }
  /// The twelve engineer-page buttons of profile p from its table entries.
  void TLRefreshProfileKeys(int p);
  void TLRefreshProfile1Keys() { TLRefreshProfileKeys(1); }
  void TLRefreshProfile2Keys() { TLRefreshProfileKeys(2); }
  void TLRefreshProfile3Keys() { TLRefreshProfileKeys(3); }
  /// Makes profile p (1..3) the shown one without writing: labels, picker heights, switch 8.
  void showProfile(int p);
  /// A language change: every label that shows a known text shows it in `language`; a label
  /// showing something no language has (a macro name) keeps it.
  void relabelKeys(const LanguageTexts& texts, int language);

  // --- user-page labels `Key1` ... `Key12` (index n - 1) ----------------------------------------
  std::array<std::string, 12> Key;         ///< the caption each label holds
  std::array<std::string, 12> keyPicture;  ///< "KeyS_01", or "KeyS_02" under the pointer
  std::array<bool, 12> keyEnabled{};
  /// The caption label n (1..12) shows now: its own, or turned by the caption scroll.
  std::string keyCaption(int n) const;
  /// The pointer enters or leaves label n (1..12): its picture, and the hover state and caption
  /// scroll it shares with the skinned buttons (the pages turn the caption on `LabelRun`).
  void ButtonTypeCMouseEnter(int n);
  void ButtonTypeCMouseLeave(int n);

  // --- engineer page ----------------------------------------------------------------------------
  /// `btn_Key101` ... `btn_Key312`: [profile - 1][button - 1].
  std::array<std::array<std::string, 12>, 3> btn_Key;
  /// `btn_ComboKey001` ... `btn_ComboKey009`.
  std::array<std::string, 9> btn_ComboKey;
  int cb_Profile = 0;       ///< active profile choice 0..2
  int cb_ProfileColor = 0;  ///< 0..9 colours 1..10, 10 the specified colour
  int cb_BtnEFT = 0;        ///< button effect 0 off, 1 on
  /// `cb_Profile1Color` ... `cb_Profile3Color`, `cb_RTZ`, `cb_AXY`, `cb_CC`, `edt_OffSet`.
  ProfileSwitchSettings profileSwitch;
  /// The Engineer page button shows the page: every picker row shows; the key buttons refresh.
  void engineerShown();

  // --- key picker -------------------------------------------------------------------------------
  KeyPicker picker;
  PickerSource pickerSource() const { return source_; }
  /// The picker's button: 1..12 on the user page; 101..312 or 1..9 (combo slots) on the
  /// engineer page.
  int pickerButton() const { return button_; }
  bool pickerFromComboSlot() const { return comboSlot_; }
  /// The caption of a picker row: a blank, Str200, a blank and its text.
  std::string rowCaption(const PickerRow& row) const;

  /// A user-page label (1..12) was clicked; `label` is where it sits in the window.
  void ShowPnlMain_OnClick(int n, Rect label);
  /// An engineer-page profile button (101..312) or combo-slot button (1..9) was clicked.
  void TLShowPnlMain_OnClick(int number, const EngineerButtonPlace& place);
  /// Closes the picker.
  void HideAllMenu();
  /// An item row was clicked. False when nothing was assigned (the last Left Key of Office Mode
  /// keeps its function).
  bool KeyStatusOnClick(int item);
  /// A click on a row by its control name: item rows assign, User-defined opens the assembly-key
  /// dialog, Fire Macro opens the fire-macro page; headings do nothing.
  void rowClick(std::string_view row);
  /// `LB_NameClick`: the device macro at `index` of the macro list for the picker's button.
  bool LB_NameClick(int index);
  /// The fire macro at `index` of the script list for the picker's button.
  bool LB_ScriptClick(int index);
  /// Gives the picker's button a code that no picker item offers (a macro, a key combination
  /// built elsewhere, a code typed on the command line), with the same rules and writes as an
  /// item click. The label shows `name`, or the code's own name when `name` is empty.
  bool assignCode(std::string_view code, std::string_view name = {});
  /// Whether user-page button n (1..12) is the only one showing "Left Key" in Office Mode.
  bool lastLeftKeyBlocks(int n) const;
  /// Whether giving button k (1..12) of profile p `code` would leave Office Mode without a
  /// Left Key, so the mouse could not be driven.
  bool leavesNoLeftKey(int p, int k, const KeyCode& code) const;
  /// `Key_FireMacroClick`: the fire-macro page opens for the picker's button.
  void Key_FireMacroClick();

  // --- profile switching ------------------------------------------------------------------------
  /// A mode button chose profile `mode` (1..3): the shown profile, the live user-section writes
  /// (unless `UpdatingUI` or `NoDevice` is set or no mouse is open), labels and the working user
  /// byte 0.
  void modeSelected(int mode);
  /// `cb_ProfileChange` for the profile selector (choice 0..2).
  void cb_ProfileChange(int choice);
  /// `cb_ProfileChange` for the profile colour selector (choice 0..10).
  void cb_ProfileColorChange(int choice);
  void cb_BtnEFTChange(int choice);
  /// `cb_Profile1ColorChange` ... for profile p (1..3), choice 0..10.
  void cb_ProfileNColorChange(int p, int choice);
  void cb_RTZChange(bool enabled);
  void cb_AXYChange(bool enabled);
  void cb_CCChange(bool enabled);
  /// `edt_OffSetChange`: the offset 0..255 (typed as two hex digits).
  void edt_OffSetChange(int value);

  // --- macro buttons around a device-macro deletion ---------------------------------------------
  /// Notes, for every button of all three profiles whose code runs a device macro
  /// (`10 hh ll 00`), which entry of the macro list it runs. Labels play no part: a macro may
  /// be named like a key.
  void InitKeysParameters();
  /// After entry `removed` left the macro list: every noted button points at its macro's new
  /// address; those of the removed macro get their default functions. Writes nothing to the
  /// mouse (the macro save that follows writes the profiles).
  void RefreshKeysParameters(int removed);

  // --- assembly key
  // ---------------------------------------------------------
  AssemblyKeyDialog assembly;
  /// `Disable_All_1`: the user page is covered while the assembly dialog is open in Office Mode.
  bool Disable_All_1 = false;
  /// `Key_AssemblyClick`: the User-defined row opens the assembly-key dialog.
  void Key_AssemblyClick();

  // --- combination switches and combo-enable bytes
  // ------------------------------------------------
  int cb_ChangeFireFun = 0;     ///< Game Mode switching method 0..6
  int cb_ChangeLEDModeFun = 0;  ///< LED-mode switching method 0..1
  bool cb_IsGunFireMode = false;
  /// Selector choices 0..8 ("0x00" ... "0x80") in `ComboKind` order.
  std::array<int, kComboKindCount> comboEnableChoice{};
  /// The combo-enable byte of each kind, read by `ItemToKeyCode`.
  std::array<std::uint8_t, kComboKindCount> comboEnable{};
  static constexpr std::array<std::uint8_t, 9> kComboEnableValues{0x00, 0x01, 0x02, 0x04, 0x08,
                                                                  0x10, 0x20, 0x40, 0x80};

  void cb_ChangeFireFunChange(int x);
  void cb_ChangeLEDModeFunChange(int y);
  void cb_IsGunFireModeClick(bool checked);
  /// A click on one of the seven combo-enable selectors.
  void TLRefreshComboEn(ComboKind kind, int choice);
  /// `IB_ComboKey1Click` ... `IB_ComboKey8Click` (n = 1..8).
  void IB_ComboKeyClick(int n);
  void RefreshComboKey8();
  /// "CbS_E" when switch n (1..8) is on, "CbS_D" when off.
  std::string comboSwitchPicture(int n) const;
  /// Str700 ... Str707.
  std::string comboSwitchCaption(int n) const;
  /// Switch 8 shows only in Game Mode with the gun display and the layout's gun-key switch.
  bool comboSwitchVisible(int n) const;
  void RefreshFireFun();
  void TLRefreshFireFun();

  /// Tells the window that the button map's view state changed.
  void changed();

  /// Whether every write of the last action that wrote reached the mouse.
  bool lastWriteOk() const { return lastWriteOk_; }

 private:
  class Naming;
  friend class Naming;

  std::string text(std::string_view key) const;
  bool writesAllowed() const;
  void saveProfiles();
  void writeVendorAndProfiles();
  void setImageCode(int p, int k, const KeyCode& code);
  /// Gives the picker's button a code; false when refused (nothing is then written).
  bool assignToPickerButton(const std::string& name, const KeyCode& code);
  void assignComboSlot(int n, const std::string& name, const KeyCode& code);
  void applyAssemblyKey();
  void fillPickerLists();
  void applyPickerLayout(int shownProfile);
  void switchProfile(int mode, bool write);
  void writeProfileSelection(int choice, bool profileChanged);
  void rewriteProfileSwitchKeys(int onlyProfile);
  void profileSwitchOptionChanged();
  void setKindLastByte(const std::array<std::string, 36>& names, ComboKind kind, std::uint8_t value,
                       int onlyProfile = 0);
  std::uint8_t gunFireValue() const;
  void setComboEnable(ComboKind kind, std::uint8_t value);
  void setSlot(int slot, const KeyCode& code);
  ProfileSelection profileSelection(int choice, std::uint8_t gameOffset) const;
  KeyCode gameModeAction() const;
  bool shownProfileHasKind(KeyKind kind);

  EditContext ctx_;
  ButtonMapSources src_;
  LayoutOptions options_;
  LayoutStoredValues layoutValues_;
  PickerSource source_ = PickerSource::UserPage;
  int button_ = 1;
  bool comboSlot_ = false;
  /// Macro list entry each button ran when noted; -1 for none.
  std::array<std::array<int, 12>, 3> macroMarks_{};
  bool switch8Changing_ = false;
  bool lastWriteOk_ = true;
};

}  // namespace quill
