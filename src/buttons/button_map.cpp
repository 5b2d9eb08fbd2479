#include "buttons/button_map.hpp"

#include <algorithm>

#include "app/editor.hpp"

namespace quill {

namespace {

constexpr int kLabelRunMs = 200;
constexpr std::uint8_t kUserProfileAddress = 0xA4;
constexpr std::uint8_t kVendorComboSlots = 127;

/// The function a button of profile 1 or 2 falls back to when its macro is gone: a picker item,
/// or a code with its own label (button 8).
struct DefaultFunction {
  int item;
  const char* code;
  const char* label;
};
constexpr DefaultFunction kDefaults[12] = {
    {item::Left, nullptr, nullptr},      {item::Backward, nullptr, nullptr},
    {item::CpiUp, nullptr, nullptr},     {item::WwwHome, nullptr, nullptr},
    {item::Right, nullptr, nullptr},     {item::Forward, nullptr, nullptr},
    {item::CpiDown, nullptr, nullptr},   {0, "02080700", "Win+D"},
    {item::Middle, nullptr, nullptr},    {item::CpiLoop, nullptr, nullptr},
    {item::LedSwitch, nullptr, nullptr}, {item::LedSwitch, nullptr, nullptr},
};

std::string hex4Text(std::uint16_t v) {
  return hex2(static_cast<std::uint8_t>(v >> 8)) + hex2(static_cast<std::uint8_t>(v & 0xFF));
}

}  // namespace

/// The naming rules' view of the editor.
class ButtonMap::Naming : public KeyNamingContext {
 public:
  explicit Naming(ButtonMap& map) : map_(map) {}
  std::string text(std::string_view key) const override { return map_.text(key); }
  FireKeySetting fireKey(int n) const override { return map_.fireKey(n); }
  void setFireContinuous(int n, bool on) override {
    if (map_.sources.setFireContinuous)
      map_.sources.setFireContinuous(n, on);
    else if (n >= 1 && n <= 3)
      map_.fireContinuous_[static_cast<std::size_t>(n - 1)] = on;
  }
  void setProfileColourChoice(int p, int choice) override {
    if (p >= 1 && p <= 3) map_.profileSwitch.colourChoice[static_cast<std::size_t>(p - 1)] = choice;
  }
  const std::array<std::string, 10>* customGunCodes() const override {
    // Asked for only when a fire-macro code is named.
    if (!gunCodesRead_ && map_.sources.customGunCodes) gunCodes_ = map_.sources.customGunCodes();
    gunCodesRead_ = true;
    return gunCodes_ ? &*gunCodes_ : nullptr;
  }
  std::string macroNameAt(std::uint16_t address) const override {
    if (!map_.sources.deviceMacros) return {};
    for (const MacroListEntry& m : map_.sources.deviceMacros())
      if (m.address == address) return m.name;
    return {};
  }

 private:
  ButtonMap& map_;
  mutable bool gunCodesRead_ = false;
  mutable std::optional<std::array<std::string, 10>> gunCodes_;
};

ButtonMap::ButtonMap(Editor& editor, Host& host) : editor_(editor), host_(host) {
  keyPicture.fill("KeyS_01");
  keyEnabled.fill(true);
  editor_.pages.onHideAllMenu = [this] { HideAllMenu(); };
  editor_.pages.onModeSelected = [this](int mode) { modeSelected(mode); };
  editor_.pages.onEngineerShown = [this] { engineerShown(); };
  assembly.onConfirmed = [this] { applyAssemblyKey(); };
  assembly.onClosed = [this] {
    Disable_All_1 = false;
    changed();
  };
  applyPickerLayout(1);
}

std::string ButtonMap::text(std::string_view key) const {
  return editor_.languageText(key);
}

void ButtonMap::changed() {
  if (onChanged) onChanged();
}

bool ButtonMap::writesAllowed() const {
  return !editor_.UpdatingUI;
}

void ButtonMap::saveProfiles() {
  lastWriteOk_ = editor_.SaveProfiles();
}

void ButtonMap::setLayoutOptions(const LayoutOptions& options) {
  options_ = options;
  applyPickerLayout(editor_.mode);
}

void ButtonMap::setLayoutValues(const LayoutStoredValues& values) {
  layoutValues_ = values;
  picker.listItemHeight = values.MacroNameHeight;
  applyPickerLayout(editor_.mode);
  changed();
}

// --- codes ---------------------------------------------------------------------------------------

FireKeySetting ButtonMap::fireKey(int n) const {
  if (sources.fireKey) return sources.fireKey(n);
  FireKeySetting f;
  if (n < 1 || n > 3) return f;
  const auto& rec = editor_.image.IdFireRecord;
  const std::size_t at = 2 + 3 * static_cast<std::size_t>(n - 1);
  f.count = rec[at] + 1;
  f.interval = rec[at + 1] * 256 + rec[at + 2];
  f.continuous = fireContinuous_[static_cast<std::size_t>(n - 1)];
  return f;
}

ItemCodeInputs ButtonMap::itemCodeInputs() const {
  ItemCodeInputs in;
  in.comboEnable = comboEnable;
  in.aimPosition = sources.aimPosition ? sources.aimPosition() : 1;
  in.storageKind = editor_.storageKind();
  for (int n = 1; n <= 3; ++n) in.fireKeys[static_cast<std::size_t>(n - 1)] = fireKey(n);
  in.profiles = profileSwitch;
  in.profiles.syncLed = editor_.ledType == "Sync";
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
  if (p < 1 || p > 3 || k < 1 || k > 12) return {};
  return keyCodeText(std::span(editor_.image.profileSection(p - 1))
                         .subspan(4 * static_cast<std::size_t>(k - 1), 4));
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
  auto& section = editor_.image.profileSection(p - 1);
  std::copy(code.begin(), code.end(), section.begin() + 4 * (k - 1));
}

void ButtonMap::storeButtonCode(int p, int k, const std::string& code) {
  const std::optional<KeyCode> bytes = parseKeyCode(code);
  if (!bytes || p < 1 || p > 3 || k < 1 || k > 12) return;
  editor_.keyCodeTexts[static_cast<std::size_t>(12 * (p - 1) + k - 1)] = keyCodeText(*bytes);
  setImageCode(p, k, *bytes);
}

// --- showing the image ---------------------------------------------------------------------------

void ButtonMap::refreshFromImage() {
  const std::uint8_t user0 = editor_.image.UserSection[0];
  if ((user0 & 0x0F) <= 2) cb_Profile = user0 & 0x0F;
  const int nibble = user0 >> 4;
  cb_ProfileColor = nibble <= 9 ? nibble : nibble == 15 ? 10 : cb_ProfileColor;
  cb_BtnEFT = editor_.image.UserSection[3] & 0x01;
  // Combo slots first: the profile buttons' switch codes then set the colour selectors.
  for (std::size_t i = 0; i < btn_ComboKey.size(); ++i)
    btn_ComboKey[i] = KeyCodeToName(editor_.keyCodeTexts[36 + i]);
  for (int p = 1; p <= 3; ++p) TLRefreshProfileKeys(p);
  RefreshFireFun();
  TLRefreshFireFun();
  RefreshProfileKeys(editor_.mode);
  changed();
}

void ButtonMap::RefreshProfileKeys(int p) {
  if (p < 1 || p > 3) return;
  for (std::size_t k = 0; k < 12; ++k)
    Key[k] = KeyCodeToName(editor_.keyCodeTexts[12 * static_cast<std::size_t>(p - 1) + k]);
  changed();
}

void ButtonMap::TLRefreshProfileKeys(int p) {
  if (p < 1 || p > 3) return;
  auto& row = btn_Key[static_cast<std::size_t>(p - 1)];
  for (std::size_t k = 0; k < 12; ++k)
    row[k] = KeyCodeToName(editor_.keyCodeTexts[12 * static_cast<std::size_t>(p - 1) + k]);
  changed();
}

void ButtonMap::applyPickerLayout(int shownProfile) {
  PickerLayout l;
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
  switchProfile(p, false);
}

void ButtonMap::engineerShown() {
  PickerLayout l = picker.layout();
  l.engineer = true;
  picker.applyLayout(l);
  for (int p = 1; p <= 3; ++p) TLRefreshProfileKeys(p);
  changed();
}

// --- labels: hover and caption scroll ------------------------------------------------------------

std::string ButtonMap::keyCaption(int n) const {
  if (n < 1 || n > 12) return {};
  if (editor_.pages.hoverControl == "Key" + std::to_string(n)) return editor_.pages.scrolledCaption;
  return Key[static_cast<std::size_t>(n - 1)];
}

void ButtonMap::ButtonTypeCMouseEnter(int n) {
  if (n < 1 || n > 12) return;
  const std::size_t i = static_cast<std::size_t>(n - 1);
  keyPicture[i] = "KeyS_02";
  Pages& pages = editor_.pages;
  pages.hoverControl = "Key" + std::to_string(n);
  pages.hoverCaption = Key[i];
  pages.scrolledCaption = Key[i];
  pages.scrollTicks = 0;
  if (keyEnabled[i] && pages.scrollCaptions) host_.startTimer(TimerId::LabelRun, kLabelRunMs);
  changed();
}

void ButtonMap::ButtonTypeCMouseLeave(int n) {
  if (n < 1 || n > 12) return;
  host_.stopTimer(TimerId::LabelRun);
  keyPicture[static_cast<std::size_t>(n - 1)] = "KeyS_01";
  Pages& pages = editor_.pages;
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
  if (sources.deviceMacros)
    for (const MacroListEntry& m : sources.deviceMacros()) macros.push_back(m.name);
  auto& scripts = picker.panel(PickerPanel::ScriptList).items;
  scripts.clear();
  if (sources.fireScripts)
    for (const ScriptEntry& s : sources.fireScripts()) scripts.push_back(s.name);
  picker.windowWidth = editor_.pages.windowWidth();
  picker.windowHeight = editor_.pages.windowHeight();
}

void ButtonMap::ShowPnlMain_OnClick(int n, Rect label) {
  if (n < 1 || n > 12) return;
  comboSlot_ = false;
  host_.stopTimer(TimerId::LabelRun);
  button_ = n;
  keyPicture[static_cast<std::size_t>(n - 1)] = "KeyS_01";
  Pages& pages = editor_.pages;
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
  const bool combo = number >= 1 && number <= 9;
  const int p = number / 100, k = number % 100;
  if (!combo && (p < 1 || p > 3 || k < 1 || k > 12)) return;
  comboSlot_ = false;
  button_ = number;
  source_ = PickerSource::EngineerPage;
  fillPickerLists();
  const Rect& panel = picker.panel(PickerPanel::Main).rect;
  const int x = place.button.left + (combo ? place.group.left : 0);
  const int left = place.pageControl.width < x + panel.width
                       ? x + place.button.width - panel.width + 10
                       : x + 10;
  const int top = place.pageControl.top + place.group.top + place.button.top + 38 - panel.height;
  picker.openMain(true, left, top);
  comboSlot_ = combo;
  changed();
}

void ButtonMap::HideAllMenu() {
  picker.closeAll();
  changed();
}

bool ButtonMap::lastLeftKeyBlocks(int n) const {
  if (source_ != PickerSource::UserPage || editor_.mode != 1 || n < 1 || n > 12) return false;
  const std::string left = text("Str210");
  if (Key[static_cast<std::size_t>(n - 1)] != left) return false;
  return std::count(Key.begin(), Key.end(), left) == 1;
}

void ButtonMap::assignComboSlot(int n, const std::string& name, const std::string& code) {
  const std::optional<KeyCode> bytes = parseKeyCode(code);
  if (!bytes || n < 1 || n > 9) return;
  btn_ComboKey[static_cast<std::size_t>(n - 1)] = name;
  const std::size_t at = kVendorComboSlots + 4 * static_cast<std::size_t>(n - 1);
  std::copy(bytes->begin(), bytes->end(), editor_.image.VendorSection.begin() + at);
  // The working copy stays consistent for a later whole-section write; the live write below
  // changes the slot alone.
  editor_.image.SetVendorChecksum();
  if (writesAllowed()) {
    const KeyCode& b = *bytes;
    lastWriteOk_ =
        editor_.link().WriteSetting4(static_cast<std::uint8_t>(at), b[0], b[1], b[2], b[3]);
  }
}

void ButtonMap::assignToPickerButton(const std::string& name, const std::string& code,
                                     bool* stored) {
  *stored = false;
  if (!parseKeyCode(code)) return;
  if (source_ == PickerSource::EngineerPage) {
    if (comboSlot_) {
      assignComboSlot(button_, name, code);
    } else {
      const int p = button_ / 100, k = button_ % 100;
      btn_Key[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(k - 1)] = name;
      storeButtonCode(p, k, code);
    }
    *stored = true;
  } else {
    const int n = button_;
    const int p = editor_.mode;
    const std::size_t i = static_cast<std::size_t>(n - 1);
    Key[i] = name;
    btn_Key[static_cast<std::size_t>(p - 1)][i] = name;
    if (p == 1) {
      // Office Mode keeps at least one Left Key: without one the mouse could not be driven.
      const std::string left = text("Str210");
      if (std::find(Key.begin(), Key.end(), left) != Key.end()) {
        storeButtonCode(1, n, code);
        *stored = true;
      } else {
        Key[i] = left;
        btn_Key[0][i] = left;
      }
    } else {
      storeButtonCode(p, n, code);
      *stored = true;
    }
  }
  if (writesAllowed()) saveProfiles();
}

bool ButtonMap::KeyStatusOnClick(int number) {
  HideAllMenu();
  const PickerItem* it = findPickerItem(number);
  if (!it) return false;
  bool stored = false;
  assignToPickerButton(text(it->nameKey), ItemToKeyCode(number), &stored);
  changed();
  return stored;
}

bool ButtonMap::assignCode(std::string_view code, std::string_view name) {
  HideAllMenu();
  const std::optional<KeyCode> bytes = parseKeyCode(code);
  if (!bytes) return false;
  const std::string text = keyCodeText(*bytes);
  bool stored = false;
  assignToPickerButton(name.empty() ? KeyCodeToName(text) : std::string(name), text, &stored);
  changed();
  return stored;
}

void ButtonMap::rowClick(std::string_view name) {
  const PickerRow* row = picker.findRow(name);
  if (!row) return;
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
  if (!sources.deviceMacros) return false;
  const std::vector<MacroListEntry> macros = sources.deviceMacros();
  if (index < 0 || index >= static_cast<int>(macros.size())) return false;
  if (lastLeftKeyBlocks(button_)) return false;
  const MacroListEntry& m = macros[static_cast<std::size_t>(index)];
  bool stored = false;
  assignToPickerButton(m.name, "10" + hex4Text(m.address) + "00", &stored);
  changed();
  return stored;
}

bool ButtonMap::LB_ScriptClick(int index) {
  HideAllMenu();
  if (!sources.fireScripts) return false;
  const std::vector<ScriptEntry> scripts = sources.fireScripts();
  if (index < 0 || index >= static_cast<int>(scripts.size())) return false;
  const ScriptEntry& s = scripts[static_cast<std::size_t>(index)];
  bool stored = false;
  assignToPickerButton(s.name, s.code, &stored);
  changed();
  return stored;
}

void ButtonMap::Key_FireMacroClick() {
  HideAllMenu();
  editor_.pages.showFireMacroPage();
  if (sources.onFireMacroPage) sources.onFireMacroPage();
}

// --- assembly key --------------------------------------------------------------------------------

void ButtonMap::Key_AssemblyClick() {
  HideAllMenu();
  if (source_ == PickerSource::UserPage && editor_.mode == 1) {
    if (lastLeftKeyBlocks(button_)) return;
    Disable_All_1 = true;
  }
  assembly.confirmed = false;
  assembly.displayText.clear();
  assembly.codeText.clear();
  assembly.FormCreate();
  changed();
}

void ButtonMap::applyAssemblyKey() {
  if (!assembly.confirmed) return;
  bool stored = false;
  assignToPickerButton(assembly.displayText, assembly.codeText, &stored);
  changed();
}

// --- profile switching ---------------------------------------------------------------------------

void ButtonMap::modeSelected(int mode) {
  switchProfile(mode, !editor_.UpdatingUI && !editor_.NoDevice && editor_.mouseOpen());
}

void ButtonMap::switchProfile(int mode, bool write) {
  if (mode < 1 || mode > 3) return;
  editor_.mode = mode;
  cb_Profile = mode - 1;
  applyPickerLayout(mode);
  if (write) {
    DeviceLink& link = editor_.link();
    const bool game = mode == 2;
    std::uint8_t effect = options_.BE_Enable ? static_cast<std::uint8_t>(cb_BtnEFT) : 0;
    if (game && options_.GD_Enable) effect = static_cast<std::uint8_t>(effect + 4);
    std::uint8_t user0 = static_cast<std::uint8_t>(profileColourCode(cb_ProfileColor) + mode - 1);
    if (game && options_.GD_Enable) user0 = 0xF1;
    bool ok = link.WriteSetting(0xA7, effect, 0, 0, 1);
    ok = link.WriteSetting(0xA8, game ? 15 : 0, 0, 0, 1) && ok;
    ok = link.WriteSetting(0xA9, 0, 0, 0, 1) && ok;
    ok = link.WriteSetting(0xAA, game ? 24 : 0, 0, 0, 1) && ok;
    ok = link.WriteSetting(kUserProfileAddress, user0, 0, 0, 1) && ok;
    lastWriteOk_ = ok;
  }
  RefreshProfileKeys(mode);
  if (write) {
    static constexpr std::uint8_t kWorkingUser0[3] = {0x00, 0xF1, 0x02};
    editor_.image.UserSection[0] = kWorkingUser0[mode - 1];
  }
  if (sources.onProfileShown) sources.onProfileShown();
  changed();
}

void ButtonMap::writeProfileSelection(int choice, bool profileChanged) {
  if (!writesAllowed()) return;
  DeviceLink& link = editor_.link();
  bool ok = true;
  if (profileChanged) {
    const bool game = choice == 1;
    std::uint8_t effect = options_.BE_Enable ? static_cast<std::uint8_t>(cb_BtnEFT) : 0;
    if (game && options_.GD_Enable) effect = static_cast<std::uint8_t>(effect + 4);
    ok = link.WriteSetting(0xA7, effect, 0, 0, 1);
    ok = link.WriteSetting(0xA8, game ? 15 : 0, 0, 0, 1) && ok;
    ok = link.WriteSetting(0xA9, 0, 0, 0, 1) && ok;
    ok = link.WriteSetting(0xAA, game ? static_cast<std::uint8_t>(profileSwitch.offset) : 0, 0, 0,
                           1) &&
         ok;
  }
  const auto user0 = static_cast<std::uint8_t>(choice + profileColourCode(cb_ProfileColor));
  lastWriteOk_ = link.WriteSetting(kUserProfileAddress, user0, 0, 0, 1) && ok;
}

void ButtonMap::cb_ProfileChange(int choice) {
  if (choice < 0 || choice > 2) return;
  HideAllMenu();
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
    lastWriteOk_ = editor_.link().WriteSetting(0xA7, static_cast<std::uint8_t>(choice), 0, 0, 1);
  changed();
}

void ButtonMap::rewriteProfileSwitchKeys(int onlyProfile) {
  const ProfileSwitchSettings& s = profileSwitch;
  for (int p = 1; p <= 3; ++p) {
    if (onlyProfile != 0 && p != onlyProfile) continue;
    const std::string name = text(p == 1 ? "Str251" : p == 2 ? "Str252" : "Str253");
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
  if (editor_.UpdatingUI) return;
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
  profileSwitch.offset = std::clamp(value, 0, 255);
  profileSwitchOptionChanged();
}

// --- macro buttons around a deletion -------------------------------------------------------------

void ButtonMap::InitKeysParameters() {
  for (auto& row : macroMarks_) row.fill(false);
  if (!sources.deviceMacros) return;
  const std::vector<MacroListEntry> macros = sources.deviceMacros();
  for (std::size_t k = 0; k < 12; ++k) {
    for (const MacroListEntry& m : macros) {
      if (Key[k] != m.name) continue;
      // The label shows one profile; the first profile whose code names the macro is marked.
      for (std::size_t p = 0; p < 3; ++p) {
        if (KeyCodeToName(editor_.keyCodeTexts[12 * p + k]) == m.name) {
          macroMarks_[p][k] = true;
          break;
        }
      }
    }
  }
}

void ButtonMap::RefreshKeysParameters() {
  const std::vector<MacroListEntry> macros =
      sources.deviceMacros ? sources.deviceMacros() : std::vector<MacroListEntry>{};
  for (int p = 1; p <= 3; ++p) {
    for (int k = 1; k <= 12; ++k) {
      bool& mark = macroMarks_[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(k - 1)];
      if (!mark) continue;
      mark = false;
      const std::size_t i = static_cast<std::size_t>(k - 1);
      const auto found = std::find_if(macros.begin(), macros.end(),
                                      [&](const MacroListEntry& m) { return m.name == Key[i]; });
      std::string code;
      if (found != macros.end()) {
        code = "10" + hex4Text(found->address) + "00";
      } else {
        const DefaultFunction& d = kDefaults[i];
        if (d.code) {
          code = d.code;
          Key[i] = d.label;
        } else {
          code = ItemToKeyCode(d.item);
          Key[i] = text(findPickerItem(d.item)->nameKey);
        }
        btn_Key[static_cast<std::size_t>(p - 1)][i] = Key[i];
      }
      storeButtonCode(p, k, code);
    }
  }
  if (writesAllowed()) saveProfiles();
  changed();
}

}  // namespace quill
