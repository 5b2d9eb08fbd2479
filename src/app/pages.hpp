#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/host.hpp"
#include "base/text_lookup.hpp"
#include "buttons/button_pages.hpp"
#include "image/editing_state.hpp"

namespace quill {

/// The page buttons, one per page; the first three also pick the mode (profile) they show.
enum class PageButton { Main, Switch, Fixed, Adv, Breath, Macro, Update, Engineer };

/// Pages, navigation, hover pictures, languages and hidden mode: the view state of the skinned
/// pages and the rules of their buttons. The window draws the pictures, visibility and page it
/// holds; tests drive it without a window.
class Pages : public CaptionHover, public ButtonPages {
 public:
  Pages(EditingState& state, Host& host, TextLookup text);

  // --- what the window shows ------------------------------------------------------------------
  /// The page shown: 1-6 the skinned pages, 7 the engineer page.
  int page() const { return page_; }
  /// The current-page radio `rb_1` ... `rb_8`.
  int pageRadio() const { return pageRadio_; }
  /// The current language 1-3 (`rb_Lang1` ... `rb_Lang3`).
  int language() const { return language_; }
  /// The picture a picture control shows ("Img_Main_3" -> "SetS_01"); empty when never set.
  std::string picture(std::string_view control) const;
  /// The panel picture of a page 1-6 ("L1_Back2"), or "Update" for page 5.
  std::string panelPicture(int page) const;
  int windowWidth() const override { return windowWidth_; }
  int windowHeight() const override { return windowHeight_; }
  CaptionHover& captionHover() override { return *this; }
  /// Page size of the skinned pages (from the background picture); 1030 x 662 by default.
  void setPageSize(int w, int h);

  bool HiddenMode = false;
  int LogoClickCount = 0;
  bool gunTabVisible = false;       ///< `ts_Gun`
  bool engineerTabVisible = false;  ///< `ts_Engineer`
  bool factoryButtonsVisible =
      false;                          ///< `Btn_Default`, `Btn_ImportBaseMacro`, ... `Btn_PatchCode`
  bool ledModeEnabled = false;        ///< `lbl_LEDMode`, `cb_LEDMode`
  bool fireRecordingVisible = false;  ///< `Btn_FireStart` ... `Img_FireDelay`

  // --- actions ----------------------------------------------------------------------------------
  /// A page button; any of its five copies. False when it changed nothing.
  bool pageButtonClick(PageButton button);
  /// Shows a page as its button does once the button's checks have passed.
  void showPage(PageButton button);
  /// `ButtonTypeB_1IconInit`.
  void ButtonTypeB_1IconInit();
  /// `LoadSkinPictures`: every skinned button's first picture (Office Mode and language 1 current).
  void LoadSkinPictures();
  /// The mode tabs as the no-device state shows them: mode 1 pressed, the others normal.
  void initialTabs();
  /// A language button (1-3).
  void languageButtonClick(int language);
  /// `RefreshAPPage`, after a language change.
  void RefreshAPPage();
  /// The pointer enters or leaves a skinned button, by its caption control's name ("Btn_Main_3").
  /// `caption` is the text it shows.
  void buttonEnter(std::string_view control, std::string_view caption);
  void buttonLeave(std::string_view control);
  /// One tick of the caption scroll (`LabelRun`, every 200 ms): the hovered caption turns by one
  /// character; the first tick puts four spaces in front.
  void LabelRunTimer();
  /// Gives all five copies of a skinned button a picture ("Confirm1", "BtnS_03").
  void setButtonPicture(std::string_view button, std::string_view picture) {
    setAllCopies(button, picture);
    changed();
  }
  /// Captions scroll while the pointer is on a button (`TR_Enable`).
  bool scrollCaptions = true;
  /// The web button (`Web_Enable` and the address come from the layout options).
  void webButtonClick(bool webEnable, std::string_view address);
  /// Double click on the engineer page's top strip `Img_Logo4`.
  void logoDoubleClick();
  /// Double click on the fire-macro page background `Img_Base_6`.
  void fireBaseDoubleClick();
  /// The mouse switched its profile itself: the tabs and the mode radio follow, nothing is
  /// written and the page shown stays.
  void markMode(int mode);
  /// Back to page 1 without pressing a mode button (before a whole-image write).
  void showMainPage();
  /// Shows the fire-macro page (reached from the button map).
  void showFireMacroPage() override;

  // --- hooks the subsystems fill
  // ------------------------------------------------------------------
  /// Closes the key picker (`HideAllMenu`).
  std::function<void()> onHideAllMenu;
  /// A mode button was pressed: mode 1-3 (the profile switch is written here).
  std::function<void(int mode)> onModeSelected;
  /// Applies a language: layout, then texts.
  std::function<void(int language)> onApplyLanguage;
  /// The engineer page is about to show.
  std::function<void()> onEngineerShown;
  /// The Update page is about to show.
  std::function<void()> onUpdateShown;
  /// The fire-macro page is about to show.
  std::function<void()> onFireMacroShown;
  /// Called after every change the window should draw.
  std::function<void()> onChanged;

 private:
  void setAllCopies(std::string_view button, std::string_view picture);
  void changed();
  bool passwordAccepted(bool longCodeAllowed);

  EditingState& state_;
  Host& host_;
  TextLookup text_;
  int page_ = 1;
  int pageRadio_ = 1;
  int language_ = 1;
  int pageWidth_ = 1030, pageHeight_ = 662;
  int windowWidth_ = 1030, windowHeight_ = 662;
  std::map<std::string, std::string, std::less<>> pictures_;
};

/// The page button a skinned button's name stands for ("Adv" -> Adv); nothing for others.
std::optional<PageButton> pageButtonNamed(std::string_view name);

/// The ten buttons with the page pictures "SetS_0x" on every page: the page buttons, Save, Load.
std::span<const char* const> navigationButtons();

/// The picture control a caption control sits on: "Btn_Main_3" -> "Img_Main_3".
std::string pictureControlOf(std::string_view captionControl);

}  // namespace quill
