/*
 * Holds the button-editing state behind the user and engineer pages. Button codes live in the
 * working image: four bytes per button, twelve buttons per profile section, and the combo slots in
 * the vendor section. Captions are kept in Key (the shown profile), btn_Key (the engineer grid)
 * and btn_ComboKey. The picker records which button opened it in source_, button_ and comboSlot_.
 * Every assignment then goes through assignToPickerButton or assign, which updates the captions
 * and the image and saves the profiles when writes are allowed. InitKeysParameters must run before
 * a device macro is deleted, and RefreshKeysParameters after, so that macro buttons can be moved
 * to their new list entry or back to a default.
 */
#include "buttons/button_map.hpp"

#include <algorithm>

namespace quill {

namespace {

// The interval, in milliseconds, of the timer that scrolls a hovered button's caption.
constexpr int kLabelRunMs = 200;
/// The Game Mode offset the mode buttons write (the engineer page's selector writes its own).
constexpr std::uint8_t kModeButtonGameOffset = 24;

/// The function a button of profile 1 or 2 falls back to when its macro is gone: a picker item,
/// or a code with its own label (button 8).
struct DefaultFunction {
  // When `code` is set it is used instead of `item`, and a non-null `label` replaces the caption
  // the code's name would give.
  int item;
  const char* code;
  const char* label;
};
// Indexed by button number minus one. Buttons 11 and 12 share the same default.
constexpr DefaultFunction kDefaults[12] = {
    {item::Left, nullptr, nullptr},      {item::Backward, nullptr, nullptr},
    {item::CpiUp, nullptr, nullptr},     {item::WwwHome, nullptr, nullptr},
    {item::Right, nullptr, nullptr},     {item::Forward, nullptr, nullptr},
    {item::CpiDown, nullptr, nullptr},   {0, "02080700", "Win+D"},
    {item::Middle, nullptr, nullptr},    {item::CpiLoop, nullptr, nullptr},
    {item::LedSwitch, nullptr, nullptr}, {item::LedSwitch, nullptr, nullptr},
};

/// The code of a button that runs the device macro at `address`.
KeyCode macroCode(std::uint16_t address) {
  // The address is split high byte first, and the last byte is 00. For example, address 0x0123
  // gives 10 01 23 00.
  return {0x10, static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF),
          0x00};
}

constexpr KeyCode kLeftKeyCode{0x01, 0x01, 0x00, 0x00};

}  // namespace

/// The naming rules' view of the editor.
class ButtonMap::Naming : public KeyNamingContext {
 public:
  explicit Naming(ButtonMap& map) : map_(map) {}
  std::string text(std::string_view key) const override { return map_.text(key); }
  FireKeySetting fireKey(int n) const override { return map_.fireKey(n); }
  void setFireContinuous(int n, bool on) override { map_.src_.fire.setFireContinuous(n, on); }
  // A profile number outside 1..3 is ignored.
  void setProfileColourChoice(int p, int choice) override {
    if (p >= 1 && p <= 3) map_.profileSwitch.colourChoice[static_cast<std::size_t>(p - 1)] = choice;
  }
  const std::array<std::string, 10>* customGunCodes() const override {
    // Asked for only when a fire-macro code is named.
    if (!gunCodesRead_) gunCodes_ = map_.src_.macros.customGunCodes();
    // The flag is set even when no codes were read, so a missing set is not asked for again during
    // this naming pass. Each Naming object keeps its own cache.
    gunCodesRead_ = true;
    return gunCodes_ ? &*gunCodes_ : nullptr;
  }
  std::string macroNameAt(std::uint16_t address) const override {
    // Returns the first macro at that address, or an empty name when none matches.
    for (const MacroListEntry& m : map_.src_.macros.deviceMacros())
      if (m.address == address) return m.name;
    return {};
  }

 private:
  ButtonMap& map_;
  mutable bool gunCodesRead_ = false;
  mutable std::optional<std::array<std::string, 10>> gunCodes_;
};

ButtonMap::ButtonMap(EditContext ctx, ButtonMapSources sources)
    : ctx_(std::move(ctx)), src_(sources) {
  keyPicture.fill("KeyS_01");
  keyEnabled.fill(true);
  // A mark of -1 means the button holds no known device macro.
  for (auto& row : macroMarks_) row.fill(-1);
  assembly.onConfirmed = [this] { applyAssemblyKey(); };
  assembly.onClosed = [this] {
    // Undoes the Disable_All_1 that Key_AssemblyClick sets in Office Mode; this runs on every
    // close, including after Confirm.
    Disable_All_1 = false;
    changed();
  };
  applyPickerLayout(1);
}

std::string ButtonMap::text(std::string_view key) const {
  return ctx_.text ? ctx_.text(key) : std::string();
}

void ButtonMap::changed() {
  ctx_.changed(ViewPart::Buttons);
}

bool ButtonMap::writesAllowed() const {
  return !ctx_.state.UpdatingUI;
}

void ButtonMap::saveProfiles() {
  // Without a storage kind nothing is saved and the write counts as failed.
  lastWriteOk_ = ctx_.state.storageKind && ctx_.io.saveProfiles(*ctx_.state.storageKind, false);
}

void ButtonMap::setLayoutOptions(const LayoutOptions& options) {
  options_ = options;
  applyPickerLayout(ctx_.state.mode);
}

void ButtonMap::setLayoutValues(const LayoutStoredValues& values) {
  layoutValues_ = values;
  picker.listItemHeight = values.MacroNameHeight;
  applyPickerLayout(ctx_.state.mode);
  changed();
}

// --- codes ---------------------------------------------------------------------------------------

FireKeySetting ButtonMap::fireKey(int n) const {
  return src_.fire.fireKey(n);
}

// Gathers everything the item-code rules need. syncLed is true only when the lighting type is
// exactly "Sync".
ItemCodeInputs ButtonMap::itemCodeInputs() const {
  ItemCodeInputs in;
  in.comboEnable = comboEnable;
  in.aimPosition = src_.tracking.aimPosition();
  in.storageKind = ctx_.state.storageKind;
  for (int n = 1; n <= 3; ++n) in.fireKeys[static_cast<std::size_t>(n - 1)] = fireKey(n);
  in.profiles = profileSwitch;
  in.profiles.syncLed = src_.lighting.ledType() == "Sync";
  in.fromComboSlot = comboSlot_;
  return in;
}

std::string ButtonMap::ItemToKeyCode(int number) {
  return quill::ItemToKeyCode(number, itemCodeInputs());
}

std::string ButtonMap::KeyCodeToName(std::string_view code) {
  Naming naming(*this);
  return quill::KeyCodeToName(code, naming);
}

bool ButtonMap::isKeyOfKind(std::string_view name, KeyKind kind) const {
  Naming naming(const_cast<ButtonMap&>(*this));
  return quill::isKeyOfKind(name, kind, naming);
}

std::string ButtonMap::imageCode(int p, int k) const {
  // A profile or button out of range gives an empty string.
  if (p < 1 || p > 3 || k < 1 || k > 12) return {};
  // Button k of profile p is bytes 4*(k-1) .. 4*(k-1)+3 of section p-1. For example, profile 2,
  // button 3 is bytes 8..11 of section 1.
  return keyCodeText(
      std::span(ctx_.image.profileSection(p - 1)).subspan(4 * static_cast<std::size_t>(k - 1), 4));
}

std::string ButtonMap::codeText(int entry) const {
  if (entry < 0 || entry >= kKeyCodeTextCount) return {};
  // Entries 0..35 are the profile buttons: entry 14 is profile 2, button 3. Entries from 36 onward
  // are combo slots: entry 38 starts at vendor offset kComboKeys + 8.
  if (entry < 36) return imageCode(entry / 12 + 1, entry % 12 + 1);
  const std::size_t at = vendor::kComboKeys + 4 * static_cast<std::size_t>(entry - 36);
  return keyCodeText(std::span(ctx_.image.VendorSection).subspan(at, 4));
}

std::array<std::string, 36> ButtonMap::profileNames() {
  std::array<std::string, 36> names;
  Naming naming(*this);
  for (int p = 1; p <= 3; ++p)
    for (int k = 1; k <= 12; ++k)
      names[static_cast<std::size_t>(12 * (p - 1) + k - 1)] =
          quill::KeyCodeToName(imageCode(p, k), naming);
  return names;
}

void ButtonMap::setImageCode(int p, int k, const KeyCode& code) {
  auto& section = ctx_.image.profileSection(p - 1);
  // There is no range check here; callers keep p in 1..3 and k in 1..12.
  std::copy(code.begin(), code.end(), section.begin() + 4 * (k - 1));
}

void ButtonMap::storeButtonCode(int p, int k, const KeyCode& code) {
  if (p < 1 || p > 3 || k < 1 || k > 12) return;
  setImageCode(p, k, code);
}

// --- showing the image ---------------------------------------------------------------------------

void ButtonMap::refreshFromImage() {
  const std::uint8_t user0 = ctx_.image.UserSection[user::kProfile];
  // The low nibble is the profile index. Values above 2 leave the selector as it was.
  if ((user0 & 0x0F) <= 2) cb_Profile = user0 & 0x0F;
  const int nibble = user0 >> 4;
  // High nibble 0..9 is the colour choice itself and 15 maps to 10; any other value keeps the
  // current choice. For example, 0xF1 gives profile 1 and colour 10.
  cb_ProfileColor = nibble <= 9 ? nibble : nibble == 15 ? 10 : cb_ProfileColor;
  cb_BtnEFT = ctx_.image.UserSection[user::kButtonEffect] & 0x01;
  // Combo slots first: the profile buttons' switch codes then set the colour selectors.
  for (std::size_t i = 0; i < btn_ComboKey.size(); ++i)
    btn_ComboKey[i] = KeyCodeToName(codeText(36 + static_cast<int>(i)));
  // The shown profile's captions are refreshed last, after the engineer grid and the fire
  // settings.
  for (int p = 1; p <= 3; ++p) TLRefreshProfileKeys(p);
  RefreshFireFun();
  TLRefreshFireFun();
  RefreshProfileKeys(ctx_.state.mode);
  changed();
}

void ButtonMap::RefreshProfileKeys(int p) {
  if (p < 1 || p > 3) return;
  for (std::size_t k = 0; k < 12; ++k)
    Key[k] = KeyCodeToName(imageCode(p, static_cast<int>(k) + 1));
  changed();
}

void ButtonMap::TLRefreshProfileKeys(int p) {
  if (p < 1 || p > 3) return;
  auto& row = btn_Key[static_cast<std::size_t>(p - 1)];
  for (std::size_t k = 0; k < 12; ++k)
    row[k] = KeyCodeToName(imageCode(p, static_cast<int>(k) + 1));
  changed();
}

void ButtonMap::applyPickerLayout(int shownProfile) {
  PickerLayout l;
  // The picker's Game Mode layout goes with profile 2.
  l.gameMode = shownProfile == 2;
  l.gunDisplay = options_.GD_Enable;
  l.buttonEffect = options_.BE_Enable;
  l.gameButton = layoutValues_.Btn_B2_Enable;
  l.thirdButton = layoutValues_.Btn_B3_Enable;
  picker.applyLayout(l);
}

void ButtonMap::relabelKeys(const LanguageTexts& texts, int language) {
  for (std::string& caption : Key) caption = texts.relabel(caption, language);
  changed();
}

void ButtonMap::showProfile(int p) {
  // Showing a profile never writes to the mouse.
  switchProfile(p, false);
}

void ButtonMap::engineerShown() {
  // Only the engineer flag changes; the rest of the current layout is kept.
  PickerLayout l = picker.layout();
  l.engineer = true;
  picker.applyLayout(l);
  for (int p = 1; p <= 3; ++p) TLRefreshProfileKeys(p);
  changed();
}

// --- labels: hover and caption scroll ------------------------------------------------------------

std::string ButtonMap::keyCaption(int n) const {
  if (n < 1 || n > 12) return {};
  const CaptionHover& hover = src_.pages.captionHover();
  // While a button is hovered, its scrolled caption is shown instead of the stored one.
  if (hover.hoverControl == "Key" + std::to_string(n)) return hover.scrolledCaption;
  return Key[static_cast<std::size_t>(n - 1)];
}

void ButtonMap::ButtonTypeCMouseEnter(int n) {
  if (n < 1 || n > 12) return;
  const std::size_t i = static_cast<std::size_t>(n - 1);
  keyPicture[i] = "KeyS_02";
  CaptionHover& pages = src_.pages.captionHover();
  pages.hoverControl = "Key" + std::to_string(n);
  pages.hoverCaption = Key[i];
  pages.scrolledCaption = Key[i];
  pages.scrollTicks = 0;
  // The caption scrolls only on an enabled button and only when TR_Enable is set.
  if (keyEnabled[i] && options_.TR_Enable) ctx_.host.startTimer(TimerId::LabelRun, kLabelRunMs);
  changed();
}

void ButtonMap::ButtonTypeCMouseLeave(int n) {
  if (n < 1 || n > 12) return;
  ctx_.host.stopTimer(TimerId::LabelRun);
  keyPicture[static_cast<std::size_t>(n - 1)] = "KeyS_01";
  CaptionHover& pages = src_.pages.captionHover();
  // The caption is restored only if this button still owns the hover.
  if (pages.hoverControl == "Key" + std::to_string(n)) {
    pages.scrolledCaption = pages.hoverCaption;
    pages.hoverControl.clear();
  }
  changed();
}

// --- the picker ----------------------------------------------------------------------------------

std::string ButtonMap::rowCaption(const PickerRow& row) const {
  return " " + text("Str200") + " " + text(row.textKey);
}

void ButtonMap::fillPickerLists() {
  auto& macros = picker.panel(PickerPanel::MacroList).items;
  macros.clear();
  for (const MacroListEntry& m : src_.macros.deviceMacros()) macros.push_back(m.name);
  auto& scripts = picker.panel(PickerPanel::ScriptList).items;
  scripts.clear();
  for (const ScriptEntry& s : src_.macros.fireScripts()) scripts.push_back(s.name);
  picker.windowWidth = src_.pages.windowWidth();
  picker.windowHeight = src_.pages.windowHeight();
}

// Opens the picker for user-page button n. The panel goes at the label's centre and moves left or
// up by its own size if it would cross the window edge. For example, with label left 500, width
// 80, panel width 200 and window width 700, 500+80+200 >= 700, so left = 540 - 200 = 340.
void ButtonMap::ShowPnlMain_OnClick(int n, Rect label) {
  if (n < 1 || n > 12) return;
  comboSlot_ = false;
  ctx_.host.stopTimer(TimerId::LabelRun);
  button_ = n;
  keyPicture[static_cast<std::size_t>(n - 1)] = "KeyS_01";
  CaptionHover& pages = src_.pages.captionHover();
  if (pages.hoverControl == "Key" + std::to_string(n)) {
    pages.scrolledCaption = pages.hoverCaption;
    pages.hoverControl.clear();
  }
  source_ = PickerSource::UserPage;
  fillPickerLists();
  const Rect& panel = picker.panel(PickerPanel::Main).rect;
  int left = label.left + label.width / 2;
  if (label.left + label.width + panel.width >= picker.windowWidth) left -= panel.width;
  int top = label.top + label.height / 2;
  if (label.top + label.height + panel.height >= picker.windowHeight) top -= panel.height;
  picker.openMain(false, left, top);
  changed();
}

void ButtonMap::TLShowPnlMain_OnClick(int number, const EngineerButtonPlace& place) {
  // Numbers 1..9 are combo slots. Any other number is 100*profile + button, so 203 is profile 2,
  // button 3.
  const bool combo = number >= 1 && number <= 9;
  const int p = number / 100, k = number % 100;
  if (!combo && (p < 1 || p > 3 || k < 1 || k > 12)) return;
  comboSlot_ = false;
  button_ = number;
  source_ = PickerSource::EngineerPage;
  fillPickerLists();
  const Rect& panel = picker.panel(PickerPanel::Main).rect;
  const int x = place.button.left + (combo ? place.group.left : 0);
  // If the panel would pass the page control's right edge, it lines up with the button's right
  // side; otherwise it starts 10 to the right of the button.
  const int left = place.pageControl.width < x + panel.width
                       ? x + place.button.width - panel.width + 10
                       : x + 10;
  const int top = place.pageControl.top + place.group.top + place.button.top + 38 - panel.height;
  picker.openMain(true, left, top);
  // comboSlot_ is set only after the panel has opened.
  comboSlot_ = combo;
  changed();
}

void ButtonMap::HideAllMenu() {
  picker.closeAll();
  changed();
}

bool ButtonMap::lastLeftKeyBlocks(int n) const {
  // Only on the user page in Office Mode: true when button n shows the Left Key caption and no
  // other button does.
  if (source_ != PickerSource::UserPage || ctx_.state.mode != 1 || n < 1 || n > 12) return false;
  const std::string left = text("Str210");
  if (Key[static_cast<std::size_t>(n - 1)] != left) return false;
  return std::count(Key.begin(), Key.end(), left) == 1;
}

void ButtonMap::assignComboSlot(int n, const std::string& name, const KeyCode& code) {
  if (n < 1 || n > 9) return;
  btn_ComboKey[static_cast<std::size_t>(n - 1)] = name;
  const std::size_t at = vendor::kComboKeys + 4 * static_cast<std::size_t>(n - 1);
  // A live write updates the mouse directly. Otherwise the working image is patched and its
  // checksum renewed.
  if (writesAllowed()) {
    lastWriteOk_ = ctx_.live.writeVendorCode(at, code);
  } else {
    // The working copy stays consistent for a later whole-section write.
    std::copy(code.begin(), code.end(), ctx_.image.VendorSection.begin() + static_cast<long>(at));
    ctx_.image.SetVendorChecksum();
  }
}

// Puts a function on the button that opened the picker and returns whether its code was stored.
// Engineer-page grid buttons store to their own profile. User-page buttons store to the shown
// profile and also update its engineer row.
bool ButtonMap::assignToPickerButton(const std::string& name, const KeyCode& code) {
  bool stored = false;
  if (source_ == PickerSource::EngineerPage) {
    if (comboSlot_) {
      // A combo slot is written live on its own; the profiles are not stored for it.
      assignComboSlot(button_, name, code);
      return true;
    }
    const int p = button_ / 100, k = button_ % 100;
    btn_Key[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(k - 1)] = name;
    storeButtonCode(p, k, code);
    stored = true;
  } else {
    const int n = button_;
    const int p = ctx_.state.mode;
    const std::size_t i = static_cast<std::size_t>(n - 1);
    Key[i] = name;
    btn_Key[static_cast<std::size_t>(p - 1)][i] = name;
    if (p == 1) {
      // Office Mode keeps at least one Left Key: without one the mouse could not be driven.
      const std::string left = text("Str210");
      // The caption was changed first, so a Left Key is found here only if one remains. If none
      // remains, the replaced button was the only one: its Left Key caption is put back and the
      // image is left untouched.
      if (std::find(Key.begin(), Key.end(), left) != Key.end()) {
        storeButtonCode(1, n, code);
        stored = true;
      } else {
        Key[i] = left;
        btn_Key[0][i] = left;
      }
    } else {
      storeButtonCode(p, n, code);
      stored = true;
    }
  }
  // A refused assignment changed nothing, so nothing is written.
  if (stored && writesAllowed()) saveProfiles();
  return stored;
}

bool ButtonMap::KeyStatusOnClick(int number) {
  HideAllMenu();
  const PickerItem* it = findPickerItem(number);
  if (!it) return false;
  // An item whose code does not parse stores nothing and returns false.
  const std::optional<KeyCode> code = parseKeyCode(ItemToKeyCode(number));
  const bool stored = code && assignToPickerButton(text(it->nameKey), *code);
  changed();
  return stored;
}

bool ButtonMap::assignCode(std::string_view code, std::string_view name) {
  HideAllMenu();
  const std::optional<KeyCode> bytes = parseKeyCode(code);
  if (!bytes) return false;
  const bool stored = assignToPickerButton(
      name.empty() ? KeyCodeToName(keyCodeText(*bytes)) : std::string(name), *bytes);
  changed();
  return stored;
}

// Checks the stored bytes of profile 1, not the captions. For example, if only button 1 holds 01
// 01 00 00, giving button 1 any other code returns true. Giving it the left key itself never does.
bool ButtonMap::leavesNoLeftKey(int p, int k, const KeyCode& code) const {
  if (p != 1 || k < 1 || k > 12 || code == kLeftKeyCode) return false;
  const auto& section = ctx_.image.profileSection(0);
  for (int b = 1; b <= 12; ++b)
    if (b != k &&
        std::equal(kLeftKeyCode.begin(), kLeftKeyCode.end(), section.begin() + 4 * (b - 1)))
      return false;
  return true;
}

AssignResult ButtonMap::assign(int profile, int button, const KeyCode& code,
                               std::string_view name) {
  AssignResult r;
  // Bad arguments return before the menus are closed.
  if (profile < 1 || profile > 3 || button < 1 || button > 12) {
    r.message = "no such profile or button";
    return r;
  }
  HideAllMenu();
  if (leavesNoLeftKey(profile, button, code)) {
    r.message = "Office Mode keeps a \"" + text("Str210") +
                "\": give another button of profile 1 the left key first";
    return r;
  }
  const std::string label = name.empty() ? KeyCodeToName(keyCodeText(code)) : std::string(name);
  storeButtonCode(profile, button, code);
  const std::size_t i = static_cast<std::size_t>(button - 1);
  btn_Key[static_cast<std::size_t>(profile - 1)][i] = label;
  if (profile == ctx_.state.mode) Key[i] = label;
  // Set to true so that, while writes are held back, the result still counts as a success.
  // saveProfiles replaces it when it runs.
  lastWriteOk_ = true;
  if (writesAllowed()) saveProfiles();
  changed();
  r.name = label;
  r.code = keyCodeText(code);
  r.ok = lastWriteOk_;
  if (!r.ok) r.message = "the mouse did not take the new function";
  return r;
}

void ButtonMap::rowClick(std::string_view name) {
  const PickerRow* row = picker.findRow(name);
  if (!row) return;
  // A heading row does nothing.
  switch (row->kind) {
    case RowKind::Item:
      KeyStatusOnClick(row->item);
      break;
    case RowKind::Assembly:
      Key_AssemblyClick();
      break;
    case RowKind::FireMacro:
      Key_FireMacroClick();
      break;
    case RowKind::Heading:
      break;
  }
}

bool ButtonMap::LB_NameClick(int index) {
  HideAllMenu();
  const std::vector<MacroListEntry> macros = src_.macros.deviceMacros();
  if (index < 0 || index >= static_cast<int>(macros.size())) return false;
  // Refused here before anything else happens. Scripts rely instead on the caption restore in
  // assignToPickerButton.
  if (lastLeftKeyBlocks(button_)) return false;
  const MacroListEntry& m = macros[static_cast<std::size_t>(index)];
  const bool stored = assignToPickerButton(m.name, macroCode(m.address));
  changed();
  return stored;
}

bool ButtonMap::LB_ScriptClick(int index) {
  HideAllMenu();
  const std::vector<ScriptEntry> scripts = src_.macros.fireScripts();
  if (index < 0 || index >= static_cast<int>(scripts.size())) return false;
  const ScriptEntry& s = scripts[static_cast<std::size_t>(index)];
  const std::optional<KeyCode> code = parseKeyCode(s.code);
  const bool stored = code && assignToPickerButton(s.name, *code);
  changed();
  return stored;
}

void ButtonMap::Key_FireMacroClick() {
  HideAllMenu();
  src_.pages.showFireMacroPage();
}

// --- assembly key --------------------------------------------------------------------------------

void ButtonMap::Key_AssemblyClick() {
  HideAllMenu();
  // In Office Mode on the user page, the dialog does not open for the last Left Key, and
  // Disable_All_1 stays set until the dialog closes.
  if (source_ == PickerSource::UserPage && ctx_.state.mode == 1) {
    if (lastLeftKeyBlocks(button_)) return;
    Disable_All_1 = true;
  }
  // FormCreate leaves the handed-over results alone, so they are cleared here first. A stale
  // Confirm could otherwise be applied again.
  assembly.confirmed = false;
  assembly.displayText.clear();
  assembly.codeText.clear();
  assembly.FormCreate();
  changed();
}

void ButtonMap::applyAssemblyKey() {
  // Runs from onConfirmed. A code that does not parse is dropped without storing anything.
  if (!assembly.confirmed) return;
  if (const std::optional<KeyCode> code = parseKeyCode(assembly.codeText))
    assignToPickerButton(assembly.displayText, *code);
  changed();
}

// --- profile switching ---------------------------------------------------------------------------

void ButtonMap::modeSelected(int mode) {
  const EditingState& st = ctx_.state;
  // Writes to the mouse only when no UI update is running, a device is present and the mouse is
  // open.
  switchProfile(mode, !st.UpdatingUI && !st.NoDevice && st.mouseOpen());
}

// `choice` is the profile index 0..2. The button effect counts only with BE_Enable, and 4 is added
// for Game Mode with the gun display. The profile byte is the index plus the colour code.
ProfileSelection ButtonMap::profileSelection(int choice, std::uint8_t gameOffset) const {
  ProfileSelection s;
  s.gameMode = choice == 1;
  s.buttonEffect = options_.BE_Enable ? static_cast<std::uint8_t>(cb_BtnEFT) : 0;
  if (s.gameMode && options_.GD_Enable)
    s.buttonEffect = static_cast<std::uint8_t>(s.buttonEffect + 4);
  s.gameOffset = gameOffset;
  s.profileByte = static_cast<std::uint8_t>(choice + profileColourCode(cb_ProfileColor));
  return s;
}

void ButtonMap::switchProfile(int mode, bool write) {
  if (mode < 1 || mode > 3) return;
  ctx_.state.mode = mode;
  cb_Profile = mode - 1;
  applyPickerLayout(mode);
  if (write) {
    ProfileSelection sel = profileSelection(mode - 1, kModeButtonGameOffset);
    // With the gun display, Game Mode runs in the gun colour.
    if (sel.gameMode && options_.GD_Enable) sel.profileByte = 0xF1;
    lastWriteOk_ = ctx_.live.selectProfile(sel, true);
  }
  // Captions are refreshed after the live selection. The working image's profile byte is set
  // afterwards, and only when the mouse was written.
  RefreshProfileKeys(mode);
  if (write) {
    // Indexed by mode minus one. Read back by refreshFromImage, 0xF1 gives profile 1 with colour
    // choice 10.
    static constexpr std::uint8_t kWorkingUser0[3] = {0x00, 0xF1, 0x02};
    ctx_.image.UserSection[user::kProfile] = kWorkingUser0[mode - 1];
    ctx_.image.SetUserChecksum();
  }
  changed();
}

void ButtonMap::writeProfileSelection(int choice, bool profileChanged) {
  if (!writesAllowed()) return;
  lastWriteOk_ = ctx_.live.selectProfile(
      profileSelection(choice, static_cast<std::uint8_t>(profileSwitch.offset)), profileChanged);
}

void ButtonMap::cb_ProfileChange(int choice) {
  if (choice < 0 || choice > 2) return;
  HideAllMenu();
  // Compared before cb_Profile is overwritten.
  const bool profileChanged = choice != cb_Profile;
  cb_Profile = choice;
  writeProfileSelection(choice, profileChanged);
  changed();
}

void ButtonMap::cb_ProfileColorChange(int choice) {
  if (choice < 0 || choice > 10) return;
  HideAllMenu();
  cb_ProfileColor = choice;
  writeProfileSelection(cb_Profile, false);
  changed();
}

void ButtonMap::cb_BtnEFTChange(int choice) {
  if (choice < 0 || choice > 1) return;
  HideAllMenu();
  cb_BtnEFT = choice;
  if (writesAllowed())
    lastWriteOk_ = ctx_.live.writeUserByte(user::kButtonEffect, static_cast<std::uint8_t>(choice));
  changed();
}

// Rebuilds each profile-switch code as 07, switch byte, colour code plus offset/256, offset%256.
// With the offset clamped to 0..255, offset/256 is 0; for example, offset 24 gives a last byte of
// 0x18. onlyProfile 0 rewrites all three profiles.
void ButtonMap::rewriteProfileSwitchKeys(int onlyProfile) {
  const ProfileSwitchSettings& s = profileSwitch;
  for (int p = 1; p <= 3; ++p) {
    if (onlyProfile != 0 && p != onlyProfile) continue;
    const std::string name = text(p == 1 ? "Str251" : p == 2 ? "Str252" : "Str253");
    // An empty caption is skipped so that it cannot match every empty engineer caption.
    if (name.empty()) continue;
    const KeyCode code{
        0x07, profileSwitchByte(p - 1, s),
        static_cast<std::uint8_t>(
            profileColourCode(s.colourChoice[static_cast<std::size_t>(p - 1)]) + s.offset / 256),
        static_cast<std::uint8_t>(s.offset % 256)};
    // The engineer buttons' captions say which buttons are profile switches; naming the stored
    // codes again would reset the colour selectors from the old codes.
    for (int q = 1; q <= 3; ++q)
      for (int k = 1; k <= 12; ++k)
        if (btn_Key[static_cast<std::size_t>(q - 1)][static_cast<std::size_t>(k - 1)] == name)
          setImageCode(q, k, code);
  }
}

void ButtonMap::cb_ProfileNColorChange(int p, int choice) {
  if (p < 1 || p > 3 || choice < 0 || choice > 10) return;
  HideAllMenu();
  profileSwitch.colourChoice[static_cast<std::size_t>(p - 1)] = choice;
  rewriteProfileSwitchKeys(p);
  if (writesAllowed()) saveProfiles();
  changed();
}

void ButtonMap::profileSwitchOptionChanged() {
  // Nothing is written while the UI is being filled. Otherwise the profiles are saved, which is
  // the same condition writesAllowed checks.
  if (ctx_.state.UpdatingUI) return;
  HideAllMenu();
  rewriteProfileSwitchKeys(0);
  saveProfiles();
  changed();
}

void ButtonMap::cb_RTZChange(bool enabled) {
  profileSwitch.returnToZero = enabled;
  profileSwitchOptionChanged();
}

void ButtonMap::cb_AXYChange(bool enabled) {
  profileSwitch.adjustXY = enabled;
  profileSwitchOptionChanged();
}

void ButtonMap::cb_CCChange(bool enabled) {
  profileSwitch.changeColour = enabled;
  profileSwitchOptionChanged();
}

void ButtonMap::edt_OffSetChange(int value) {
  // For example, a value of 300 is stored as 255.
  profileSwitch.offset = std::clamp(value, 0, 255);
  profileSwitchOptionChanged();
}

// --- macro buttons around a deletion -------------------------------------------------------------

void ButtonMap::InitKeysParameters() {
  const std::vector<MacroListEntry> macros = src_.macros.deviceMacros();
  for (int p = 1; p <= 3; ++p) {
    for (int k = 1; k <= 12; ++k) {
      int& mark = macroMarks_[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(k - 1)];
      mark = -1;
      const std::optional<KeyCode> code = parseKeyCode(imageCode(p, k));
      // A macro code carries 00 last; 10 .. .. FF is a fire macro.
      if (!code || (*code)[0] != 0x10 || (*code)[3] != 0x00) continue;
      // High byte first, the reverse of macroCode.
      const std::uint16_t address = static_cast<std::uint16_t>((*code)[1] << 8 | (*code)[2]);
      const auto found = std::find_if(macros.begin(), macros.end(), [&](const MacroListEntry& m) {
        return m.address == address;
      });
      // An index is stored rather than the address, because deleting a macro shifts the later
      // entries down by one.
      if (found != macros.end()) mark = static_cast<int>(found - macros.begin());
    }
  }
}

// Only marked buttons are touched. For example, with removed = 1, a mark of 1 falls back to its
// default, a mark of 3 becomes entry 2 and a mark of 0 stays 0.
void ButtonMap::RefreshKeysParameters(int removed) {
  const std::vector<MacroListEntry> macros = src_.macros.deviceMacros();
  // Defaults with a label of their own, which the code's name would not give.
  std::vector<std::pair<int, int>> ownLabels;
  for (int p = 1; p <= 3; ++p) {
    for (int k = 1; k <= 12; ++k) {
      int& mark = macroMarks_[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(k - 1)];
      if (mark < 0) continue;
      const int entry = mark == removed ? -1 : mark > removed ? mark - 1 : mark;
      // Marks are cleared, so a second call changes nothing until InitKeysParameters runs again.
      mark = -1;
      std::optional<KeyCode> code;
      if (entry >= 0 && entry < static_cast<int>(macros.size())) {
        code = macroCode(macros[static_cast<std::size_t>(entry)].address);
      } else {
        const DefaultFunction& d = kDefaults[static_cast<std::size_t>(k - 1)];
        // An unparsable default leaves the button's bytes as they were.
        code = parseKeyCode(d.code ? std::string(d.code) : ItemToKeyCode(d.item));
        if (d.label) ownLabels.emplace_back(p, k);
      }
      if (code) storeButtonCode(p, k, *code);
    }
  }
  RefreshProfileKeys(ctx_.state.mode);
  for (int p = 1; p <= 3; ++p) TLRefreshProfileKeys(p);
  // Own labels are applied after the captions are rebuilt from the image; otherwise the refresh
  // would overwrite them with the code's name.
  for (const auto& [p, k] : ownLabels) {
    const auto i = static_cast<std::size_t>(k - 1);
    btn_Key[static_cast<std::size_t>(p - 1)][i] = kDefaults[i].label;
    if (p == ctx_.state.mode) Key[i] = kDefaults[i].label;
  }
  changed();
}

}  // namespace quill
