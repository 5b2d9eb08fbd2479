/*
 * Keeps the page view state: which picture each button image shows, the shown page and selected
 * radio, the window size, the language, the scrolling hover caption and the hidden mode. The
 * window's clicks and hover events arrive as calls; each updates the picture map and fields, then
 * calls onChanged so the window redraws. Page buttons map through a fixed table to a radio number
 * and a page number, and button names sort into families that choose which pictures swap on hover.
 * Optional callbacks let other controllers react when a mode or page is shown.
 */
#include "app/pages.hpp"

namespace quill {

namespace {

struct PageInfo {
  const char* name;
  int radio;
  int page;
};

// The index is the PageButton value. Radios 1..3 are the mode buttons and all show page 1; radio 8
// opens page 7, the engineer page.
constexpr PageInfo kPageButtons[] = {
    {"Main", 1, 1},   {"Switch", 2, 1}, {"Fixed", 3, 1},  {"Adv", 4, 2},
    {"Breath", 5, 3}, {"Macro", 6, 4},  {"Update", 7, 5}, {"Engineer", 8, 7},
};

/// The ten buttons that carry the page pictures "SetS_0x" on every page.
constexpr const char* kNavigationButtons[] = {"Main",  "Switch", "Fixed",    "Adv",  "Breath",
                                              "Macro", "Update", "Engineer", "Save", "Load"};

// The engineer page's window size; every other page uses the size given to setPageSize.
constexpr int kEngineerWidth = 1256;
constexpr int kEngineerHeight = 680;
// The shorter code only turns hidden mode on; the longer one also opens the factory controls, see
// passwordAccepted.
constexpr const char* kHiddenCode = "VondramEK";
constexpr const char* kFactoryCode = "VondramEKRTQ";

/// "Btn_Main_3" -> "Main"; "Btn_LoadBIN" -> "LoadBIN".
std::string baseName(std::string_view control) {
  std::string_view s = control;
  if (s.rfind("Btn_", 0) == 0 || s.rfind("Img_", 0) == 0) s.remove_prefix(4);
  const std::size_t us = s.rfind('_');
  // A trailing _1 to _5 is a copy suffix and is dropped only when it is one digit at the very end:
  // "Btn_Key12" stays "Key12", "Img_Lang2_3" becomes "Lang2".
  if (us != std::string_view::npos && us + 2 == s.size() && s[us + 1] >= '1' && s[us + 1] <= '5')
    s = s.substr(0, us);
  return std::string(s);
}

enum class Family { A, B, D, E, I, J, Web, None };

// Any base not listed is None, which buttonEnter and buttonLeave ignore without redrawing.
Family familyOf(const std::string& base) {
  if (base == "Confirm1" || base == "Confirm2" || base == "Confirm3") return Family::A;
  for (const char* b : kNavigationButtons)
    if (base == b) return Family::B;
  if (base == "Lang1" || base == "Lang2" || base == "Lang3") return Family::D;
  if (base == "LoadBIN" || base == "Program") return Family::E;
  if (base == "Exit") return Family::I;
  if (base == "Mini") return Family::J;
  if (base == "Web") return Family::Web;
  return Family::None;
}

}  // namespace

std::optional<PageButton> pageButtonNamed(std::string_view name) {
  // Finds the name by position, so the enum order must follow kPageButtons.
  for (int i = 0; i < static_cast<int>(std::size(kPageButtons)); ++i)
    if (name == kPageButtons[i].name) return static_cast<PageButton>(i);
  return std::nullopt;
}

std::span<const char* const> navigationButtons() {
  return kNavigationButtons;
}

std::string pictureControlOf(std::string_view captionControl) {
  // Only a Btn_ prefix is replaced; any other name gets Img_ put in front as it is.
  if (captionControl.rfind("Btn_", 0) == 0) captionControl.remove_prefix(4);
  return "Img_" + std::string(captionControl);
}

Pages::Pages(EditingState& state, Host& host, TextLookup text)
    : state_(state), host_(host), text_(std::move(text)) {}

void Pages::changed() {
  if (onChanged) onChanged();
}

std::string Pages::picture(std::string_view control) const {
  auto it = pictures_.find(control);
  return it == pictures_.end() ? std::string() : it->second;
}

std::string Pages::panelPicture(int page) const {
  // Page 5 has a fixed picture and page 6 reuses panel 5; page 7 or out of range gives empty.
  // Language 2, page 3 gives "L2_Back3".
  if (page == 5) return "Update";
  const int panel = page == 6 ? 5 : page;
  if (page < 1 || page > 6) return {};
  return "L" + std::to_string(language_) + "_Back" + std::to_string(panel);
}

void Pages::setPageSize(int w, int h) {
  pageWidth_ = w;
  pageHeight_ = h;
  // While the engineer page is shown the window keeps its own size; the new size takes effect at
  // the next change of page.
  if (page_ != 7) {
    windowWidth_ = w;
    windowHeight_ = h;
  }
}

void Pages::setAllCopies(std::string_view button, std::string_view picture) {
  // Each button exists in five copies, Img_<name>_1 to _5, and all get the same picture.
  for (int copy = 1; copy <= 5; ++copy)
    pictures_["Img_" + std::string(button) + "_" + std::to_string(copy)] = std::string(picture);
}

void Pages::ButtonTypeB_1IconInit() {
  // Also clears NoDevice in the shared state, so every showPage does too.
  state_.NoDevice = false;
  for (const char* b : kNavigationButtons) setAllCopies(b, "SetS_01");
}

void Pages::LoadSkinPictures() {
  for (const char* b : {"Confirm1", "Confirm2", "Confirm3"}) setAllCopies(b, "BtnS_01");
  pictures_["Img_FireConfirm"] = pictures_["Img_FireExit"] = "BtnS_01";
  setAllCopies("Exit", "ExitS_01");
  setAllCopies("Mini", "MiniS_01");
  for (const char* b : kNavigationButtons) setAllCopies(b, "SetS_01");
  setAllCopies("Main", "SetS_03");
  setAllCopies("Lang1", "SetS_03");
  setAllCopies("Lang2", "SetS_01");
  setAllCopies("Lang3", "SetS_01");
  for (int k = 1; k <= 12; ++k) pictures_["Img_Key" + std::to_string(k)] = "KeyS_01";
  pictures_["Img_LoadBIN"] = pictures_["Img_Program"] = "KeyS_01";
  setAllCopies("Web", "WebS_01");
  for (int c = 1; c <= 8; ++c) pictures_["Img_ComboKey" + std::to_string(c)] = "CbS_D";
  changed();
}

void Pages::initialTabs() {
  for (const char* b : kNavigationButtons) setAllCopies(b, "SetS_01");
  setAllCopies("Main", "SetS_03");
  pageRadio_ = 1;
  page_ = 1;
  windowWidth_ = pageWidth_;
  windowHeight_ = pageHeight_;
  changed();
}

bool Pages::pageButtonClick(PageButton button) {
  const PageInfo& info = kPageButtons[static_cast<int>(button)];
  // Without an open mouse the click only shows a message. Mode buttons are also refused while
  // UpdatingUI is set; other page buttons are not.
  if (!state_.mouseOpen()) {
    host_.message(text_("Str022"));
    return false;
  }
  const bool modeButton = info.radio <= 3;
  if (state_.NoDevice || (modeButton && state_.UpdatingUI)) return false;
  showPage(button);
  return true;
}

void Pages::showPage(PageButton button) {
  const PageInfo& info = kPageButtons[static_cast<int>(button)];
  const bool modeButton = info.radio <= 3;
  // Menus close and all navigation pictures reset before the radio changes. The mode callback sees
  // the new radio but the old page_, and the chosen button gets its selected picture last so the
  // reset cannot undo it.
  if (onHideAllMenu) onHideAllMenu();
  ButtonTypeB_1IconInit();
  pageRadio_ = info.radio;
  if (modeButton && onModeSelected) onModeSelected(info.radio);
  if (button == PageButton::Engineer && onEngineerShown) onEngineerShown();
  if (button == PageButton::Update && onUpdateShown) onUpdateShown();
  page_ = info.page;
  if (button == PageButton::Engineer) {
    windowWidth_ = kEngineerWidth;
    windowHeight_ = kEngineerHeight;
  } else {
    windowWidth_ = pageWidth_;
    windowHeight_ = pageHeight_;
  }
  setAllCopies(info.name, "SetS_03");
  changed();
}

void Pages::markMode(int mode) {
  // Only modes 1..3 are marked; any other value changes nothing and does not redraw.
  if (mode < 1 || mode > 3) return;
  for (const char* b : kNavigationButtons) setAllCopies(b, "SetS_01");
  setAllCopies(kPageButtons[mode - 1].name, "SetS_03");
  pageRadio_ = mode;
  changed();
}

void Pages::showMainPage() {
  if (onHideAllMenu) onHideAllMenu();
  page_ = 1;
  windowWidth_ = pageWidth_;
  windowHeight_ = pageHeight_;
  changed();
}

void Pages::showFireMacroPage() {
  if (onFireMacroShown) onFireMacroShown();
  page_ = 6;
  windowWidth_ = pageWidth_;
  windowHeight_ = pageHeight_;
  changed();
}

void Pages::RefreshAPPage() {
  if (state_.NoDevice) {
    page_ = 1;
  } else if (pageRadio_ <= 3) {
    page_ = 1;
  } else if (pageRadio_ <= 7) {
    page_ = pageRadio_ - 2;
  }  // the engineer page stays as it is
  changed();
}

void Pages::languageButtonClick(int language) {
  if (language < 1 || language > 3) return;
  for (int l = 1; l <= 3; ++l)
    setAllCopies("Lang" + std::to_string(l), l == language ? "SetS_03" : "SetS_01");
  language_ = language;
  if (onApplyLanguage) onApplyLanguage(language);
  RefreshAPPage();
  // Restarts the scroll count, so the next tick pads the caption with spaces again.
  scrollTicks = 0;
  changed();
}

void Pages::buttonEnter(std::string_view control, std::string_view caption) {
  const std::string base = baseName(control);
  const Family f = familyOf(base);
  const std::string img = pictureControlOf(control);
  // Families B and D change only the hovered copy, so the selected picture on the other copies
  // stays; the others change every copy.
  switch (f) {
    case Family::A:
      setAllCopies(base, "BtnS_02");
      break;
    case Family::B:
    case Family::D:
      pictures_[img] = "SetS_02";
      break;
    case Family::E:
      pictures_[img] = "KeyS_02";
      break;
    case Family::I:
      setAllCopies(base, "ExitS_02");
      break;
    case Family::J:
      setAllCopies(base, "MiniS_02");
      break;
    case Family::Web:
      setAllCopies(base, "WebS_02");
      break;
    case Family::None:
      return;
  }
  if (f != Family::Web) {
    hoverControl = std::string(control);
    hoverCaption = std::string(caption);
    scrolledCaption = hoverCaption;
    scrollTicks = 0;
    // The scroll timer starts only when scrollCaptions is set; Web buttons never get a caption.
    if (scrollCaptions) host_.startTimer(TimerId::LabelRun, 200);
  }
  changed();
}

void Pages::buttonLeave(std::string_view control) {
  const std::string base = baseName(control);
  const Family f = familyOf(base);
  const std::string img = pictureControlOf(control);
  switch (f) {
    case Family::A:
      setAllCopies(base, "BtnS_01");
      break;
    case Family::B:
      pictures_[img] = "SetS_01";
      // Puts back the selected picture of the current radio's button, which the hovered copy may
      // have been. pageRadio_ must be 1..8 here.
      setAllCopies(kPageButtons[pageRadio_ - 1].name, "SetS_03");
      break;
    case Family::D:
      pictures_[img] = "SetS_01";
      // Puts back the selected language button's picture the same way; language_ must be 1..3.
      setAllCopies("Lang" + std::to_string(language_), "SetS_03");
      break;
    case Family::E:
      pictures_[img] = "KeyS_01";
      break;
    case Family::I:
      setAllCopies(base, "ExitS_01");
      break;
    case Family::J:
      setAllCopies(base, "MiniS_01");
      break;
    case Family::Web:
      setAllCopies(base, "WebS_01");
      break;
    case Family::None:
      return;
  }
  if (f != Family::Web) {
    // The caption returns to its unscrolled text when the pointer leaves.
    host_.stopTimer(TimerId::LabelRun);
    scrolledCaption = hoverCaption;
    hoverControl.clear();
  }
  changed();
}

void Pages::LabelRunTimer() {
  if (hoverControl.empty() || scrolledCaption.empty()) return;
  // The tick counter runs 1 ... 20 and then from 2 again, so the spaces go in once per hover.
  scrollTicks = scrollTicks >= 20 ? 2 : scrollTicks + 1;
  // Four spaces go in front on tick 1 only, leaving a gap between repeats of the turning text.
  if (scrollTicks == 1) scrolledCaption.insert(0, "    ");
  // Turn by one whole character: a UTF-8 sequence moves as one.
  std::size_t n = 1;
  // UTF-8 continuation bytes have the top bits 10, so they are skipped to find the next character
  // start.
  while (n < scrolledCaption.size() &&
         (static_cast<unsigned char>(scrolledCaption[n]) & 0xC0) == 0x80)
    ++n;
  // Rotates left by one character: "abc" becomes "bca", and a two-byte character at the front
  // moves as both bytes.
  scrolledCaption = scrolledCaption.substr(n) + scrolledCaption.substr(0, n);
  changed();
}

void Pages::webButtonClick(bool webEnable, std::string_view address) {
  setAllCopies("Web", "WebS_03");
  // The pressed picture is set whether or not an address is opened.
  if (webEnable && !address.empty()) host_.openUrl(address);
  changed();
}

bool Pages::passwordAccepted(bool longCodeAllowed) {
  // Only every fifth call asks; the other four just count. A cancelled box or a wrong code returns
  // false.
  ++LogoClickCount;
  if (LogoClickCount % 5 != 0) return false;
  std::optional<std::string> text = host_.passwordBox("Password", "PASSWORD:");
  if (!text) return false;
  // The shorter code sets hidden mode yet returns false, so callers do not open their extra
  // controls; the longer code counts only when longCodeAllowed.
  if (*text == kHiddenCode) {
    HiddenMode = true;
    return false;
  }
  if (longCodeAllowed && *text == kFactoryCode) {
    HiddenMode = true;
    return true;
  }
  return false;
}

void Pages::logoDoubleClick() {
  // A double-click while hidden leaves hidden mode and hides every extra control; otherwise the
  // controls appear only after the longer code.
  if (HiddenMode) {
    HiddenMode = false;
    gunTabVisible = engineerTabVisible = false;
    factoryButtonsVisible = false;
    ledModeEnabled = false;
    changed();
    return;
  }
  if (passwordAccepted(true)) {
    gunTabVisible = engineerTabVisible = true;
    factoryButtonsVisible = true;
    ledModeEnabled = true;
  }
  changed();
}

void Pages::fireBaseDoubleClick() {
  if (HiddenMode)
    HiddenMode = false;
  else
    passwordAccepted(false);
  // Follows HiddenMode, so the shorter code entered here shows the recording control and the next
  // double-click hides it.
  fireRecordingVisible = HiddenMode;
  changed();
}

}  // namespace quill
